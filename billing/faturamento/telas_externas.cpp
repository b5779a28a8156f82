/*
 * Routes the billing form's calls to other areas through four replaceable functions, each held in
 * a static inside its accessor and so shared by the whole program. A call first tests its holder:
 * a set function receives the arguments, an empty one leads to the built-in path, which for the
 * reclassification is just a message. The Define functions swap a new function in and hand back
 * the old one, so a caller can put it back later.
 */
#include "billing/faturamento/telas_externas.h"

#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/componente_fiscal.h"
#include "servicos/U_NFe.h"

namespace kapro {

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
  // The component is configured once, here, so the templates folder and the export below read a
  // component that is already set up.
  ComponenteNFeNativo() { edoc::configurarNFe(componente_); }
  std::string GetDiretorioTemplates() override { return componente_.DiretorioTemplates; }
  void ExportarDanfe(const std::string& tipo, const std::string& xml, int, const std::string& pdf,
                     int, const std::string& modelo) override {
    // The inner component takes the template before the PDF path, the reverse of this interface,
    // and has no place for the two integer arguments, which are dropped. All of these are strings,
    // so a swapped order would still compile.
    componente_.ExportarDanfe(tipo, xml, modelo, pdf);
  }

 private:
  edoc::TspdNFe componente_;
};

// A function-local static is built on first use, so a Define call made during another file's
// static initialization still finds a constructed holder. The reference returned lets the same
// accessor serve both reading and swapping.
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
  // The built-in path answers through the `tela` output parameter. The cast keeps one byte of
  // `tipo`, so only 0 to 255 arrive unchanged.
  obterTelaEdoc(static_cast<unsigned char>(tipo), tela, conn, empresa);
  return *tela;
}

FabricaEdoc DefineFabricaEdoc(FabricaEdoc fabrica) {
  // After the swap the by-value parameter holds the former function, which is what goes back to
  // the caller. The other setters work the same way.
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
  // Anything other than "OK" counts as an error text, so with no function set the caller gets a
  // failure it can show, not an exception.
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
  GeraNFeNotas(conn, notas, tpnf, nfini, funcaoEmissor, owner);
}

ExportacaoTextoNFe DefineExportacaoNFe(ExportacaoTextoNFe exportacao) {
  std::swap(ExportacaoTexto(), exportacao);
  return exportacao;
}

}  // namespace kapro
