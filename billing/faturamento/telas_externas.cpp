#include "billing/faturamento/telas_externas.h"

#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/componente_fiscal.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

TF_TelaSubstituta::TF_TelaSubstituta(const std::string& nome, const std::string& titulo,
                                     const std::string& tela, QWidget* owner)
    : TFilter(owner) {
  setObjectName(QString::fromStdString(nome));
  SetCaption(titulo);
  lblAviso = new ui::Label(
      "lblAviso", "A tela de " + tela + " ainda não está disponível neste sistema.", Client());
  lblAviso->setWordWrap(true);
  pnlCampos = new ui::Panel("pnlCampos", Client());
  lstRecebido = new ui::ListBox("lstRecebido", Client());
  ui::Lay(Client(), ui::Column({lblAviso, pnlCampos, ui::Grow(lstRecebido)}));
  resize(520, 220);
}

TF_TelaSubstituta::~TF_TelaSubstituta() {
  DestroyControls();
}

void TF_TelaSubstituta::Recebido(const std::string& legenda, const std::string& valor) {
  lstRecebido->Add(legenda + ": " + valor);
}

void TF_TelaSubstituta::B_OKClick() {
  SetModalResult(ui::ModalResult::Ok);
}

const std::vector<std::string> kCriteriosDocumentos = {"CRITERIO-DATA-SAIDA",
                                                       "CRITERIO-EMISSAO-NORMAL",
                                                       "CRITERIO-AUTORIZADO",
                                                       "CRITERIO-DIGITACAO",
                                                       "CRITERIO-PROCESSAMENTO",
                                                       "CRITERIO-CONTINGENCIA",
                                                       "CRITERIO-EMISSAO-CONTINGENCIA",
                                                       "CRITERIO-CONTINGENCIA-ANTERIORES",
                                                       "CRITERIO-DENEGADO",
                                                       "CRITERIO-CANCELADA",
                                                       "CRITERIO-FATURADO",
                                                       "CRITERIO-FATURADO-02"};

namespace {

// The native manager's NF-e component, configured as the manager configures it: it renders the
// DANFE when the installation has the fiscal components, and says it has not otherwise.
class ComponenteNFeNativo : public TspdNFe {
 public:
  ComponenteNFeNativo() { edoc::configurarNFe(componente_); }
  std::string GetDiretorioTemplates() override { return componente_.DiretorioTemplates; }
  void ExportarDanfe(const std::string& tipo, const std::string& xml, int, const std::string& pdf,
                     int, const std::string& modelo) override {
    componente_.ExportarDanfe(tipo, xml, modelo, pdf);
  }

 private:
  edoc::TspdNFe componente_;
};

FabricaEdoc& Edoc() {
  static FabricaEdoc fabrica;
  return fabrica;
}
FabricaNFe& NFe() {
  static FabricaNFe fabrica;
  return fabrica;
}
PostReclassificacao& Reclassificacao() {
  static PostReclassificacao post;
  return post;
}
ExportacaoTextoNFe& ExportacaoTexto() {
  static ExportacaoTextoNFe exportacao;
  return exportacao;
}

}  // namespace

IImplementsEdoc& TelaEdoc(db::Connection& conn, int tipo, double empresa) {
  if (Edoc()) return Edoc()(conn, tipo, empresa);
  IImplementsEdoc* tela = nullptr;
  obterTelaEdoc(static_cast<unsigned char>(tipo), tela, conn, empresa);
  return *tela;
}

FabricaEdoc DefineFabricaEdoc(FabricaEdoc fabrica) {
  std::swap(Edoc(), fabrica);
  return fabrica;
}

std::unique_ptr<TspdNFe> criarNFe(db::Connection& conn, int empresa) {
  if (NFe()) return NFe()(conn, empresa);
  return std::make_unique<ComponenteNFeNativo>();
}

FabricaNFe DefineFabricaNFe(FabricaNFe fabrica) {
  std::swap(NFe(), fabrica);
  return fabrica;
}

std::string Post_Reclassificacao(const std::string& AId_Reclassificacao,
                                 const std::string& AOperacao,
                                 const std::string& ATipoReclassificacao,
                                 const std::string& AJsonRetorno) {
  if (Reclassificacao())
    return Reclassificacao()(AId_Reclassificacao, AOperacao, ATipoReclassificacao, AJsonRetorno);
  return "O serviço de reclassificação ainda não está disponível neste sistema.";
}

PostReclassificacao DefineReclassificacao(PostReclassificacao post) {
  std::swap(Reclassificacao(), post);
  return post;
}

void ExportaNFe(db::Connection& conn, const std::vector<double>& notas, const std::string& tpnf,
                double nfini, int funcaoEmissor, QWidget* owner) {
  if (ExportacaoTexto()) {
    ExportacaoTexto()(conn, notas, tpnf, nfini, funcaoEmissor, owner);
    return;
  }
  TF_TelaSubstituta F_NFe("F_NFe", "NF-e", "geração das NF-e", owner);
  std::string lista;
  for (double n : notas) lista += (lista.empty() ? "" : ",") + FormatFloat("0", n);
  F_NFe.Recebido("nronf", lista);
  F_NFe.Recebido("qtde", std::to_string(notas.size()));
  F_NFe.Recebido("tpnf", tpnf);
  F_NFe.Recebido("nfini", FormatFloat("0", nfini));
  F_NFe.Recebido("funcaoEmissor", std::to_string(funcaoEmissor));
  F_NFe.ShowModal();
}

ExportacaoTextoNFe DefineExportacaoNFe(ExportacaoTextoNFe exportacao) {
  std::swap(ExportacaoTexto(), exportacao);
  return exportacao;
}

}  // namespace kapro
