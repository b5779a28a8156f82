#include "libs/vendrix/host_importacao.h"

#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/saida_host.h"
#include "framework/db/helpers.h"
#include "inbound/caixa/caixa_entrada.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/importacao/documento_xml.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

namespace kapro {
namespace {

// The clerk: every question answered Yes (else Ok), every text shown handed on as a line.
class Escriturario : public ui::DialogService {
 public:
  Escriturario(LinhaImportacaoHost linha, void* contexto) : linha_(linha), contexto_(contexto) {}

  void Escreve(const std::string& texto) { linha_(texto.c_str(), contexto_); }

  // Looks for Yes first and Ok second, whatever order the buttons come in: {No, Yes} gives Yes and
  // {Ok, Cancel} gives Ok. With neither, the first button is taken, and an empty list counts as
  // Ok.
  ui::ModalResult Message(const ui::MessageRequest& request) override {
    Escreve("mensagem\t" + request.text);
    for (ui::ModalResult sim : {ui::ModalResult::Yes, ui::ModalResult::Ok})
      if (std::find(request.buttons.begin(), request.buttons.end(), sim) != request.buttons.end())
        return sim;
    return request.buttons.empty() ? ui::ModalResult::Ok : request.buttons.front();
  }
  std::optional<std::string> Input(const std::string&, const std::string&,
                                   const std::string& value) override {
    // The suggested value is accepted as it stands, as if the clerk pressed Enter.
    return value;
  }
  // There is no screen to pick a file on, so a request for one is answered as cancelled; the
  // services below likewise do nothing or report false.
  std::optional<std::string> ChooseFile(const ui::FileRequest&) override { return std::nullopt; }
  std::optional<ui::PrintSettings> Print(const ui::PrintSettings&) override { return std::nullopt; }
  void SetClipboardText(const std::string&) override {}
  std::string ClipboardText() override { return {}; }
  bool OpenDocument(const std::string&) override { return false; }
  bool PrintDocument(const std::string&) override { return false; }

 private:
  LinhaImportacaoHost linha_;
  void* contexto_;
};

// The invoice made for the key and its payable titles, as lines.
bool EscreveNota(db::Connection& conn, double empresa, const std::string& chave,
                 Escriturario& clerk) {
  // The invoice is looked up by company and access key, not by the number the form holds, so false
  // means the database has none for that key.
  auto nota = conn.Prepare(
      "SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_FORNECEDOR, VALOR_TOTAL, "
      "SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = :E AND CHAVE_ACESSO_NFE = :K");
  nota->SetParam("E", Variant(empresa));
  nota->SetParam("K", Variant(chave));
  nota->Execute();
  if (!nota->Next()) return false;
  const Variant sequencial = nota->Value(0);
  std::string linha = "nota";
  // The key is written as a whole number with the "0" format; the five other cells go through
  // CelulaSaida.
  for (int c = 0; c < 6; ++c)
    linha += "\t" + (c == 0 ? FormatFloat("0", nota->AsFloat(0)) : CelulaSaida(*nota, c));
  // The cells and the key are copied out before the query is closed, since the titles query below
  // still needs the key.
  nota->Close();
  clerk.Escreve(
      CabecalhoSaida("nota", {"sequencial", "número", "série", "fornecedor", "total", "situação"}));
  clerk.Escreve(linha);
  auto titulos = conn.Prepare(
      "SELECT SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, CODIGO_ESPECIE FROM "
      "KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY DATA_VENCIMENTO, "
      "NUMERO_TITULO");
  titulos->SetParam("N", sequencial);
  titulos->Execute();
  for (bool primeira = true; titulos->Next(); primeira = false) {
    if (primeira)
      clerk.Escreve(
          CabecalhoSaida("titulo", {"sequencial", "número", "vencimento", "valor", "espécie"}));
    linha = "titulo\t" + FormatFloat("0", titulos->AsFloat(0));
    for (int c = 1; c < 5; ++c) linha += "\t" + CelulaSaida(*titulos, c);
    clerk.Escreve(linha);
  }
  return true;
}

// Any refusal leaves as an exception; a normal return means that an invoice for the key was found
// and written out.
void Importa(const std::string& arquivo, double categoria, bool fechar, Escriturario& clerk) {
  db::Connection& conn = DataModule_Library->Database1;
  const double empresa = conn.Session().Company;
  const std::string texto = ReadFileBytes(arquivo);
  const Variant cnpj =
      BuscaValorCampo(conn, "KAPRO_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "", Variant(empresa));
  // The inbox's registration of a file, then its import command on the row it made.
  entrada::caixa::TResultado log;
  entrada::caixa::RegistraXmlManual(conn, cnpj.IsNullOrEmpty() ? "" : cnpj.AsString(), texto, log);
  for (const entrada::caixa::TLinha& l : log) clerk.Escreve("mensagem\t" + l.Texto);
  // The key is reduced to its digits before it is compared with CHAVE in the inbox.
  const std::string chave = SoNumeros(entrada::importacao::LeDocumentoXml(texto).ChaveAcessoNFe);
  // Several rows may carry the same key, so the highest id with a downloaded XML is taken.
  const Variant id = conn.SelectValue(
      "SELECT MAX(ID_MDECONSULTARETORNO) FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K AND "
      "XML_DOWNLOAD = 'S'",
      {Variant(chave)});
  if (id.IsNullOrEmpty())
    throw Exception("O arquivo não foi registrado na caixa de entrada" +
                    (log.empty() ? std::string(".") : ": " + log.back().Texto));
  const entrada::caixa::TDocumentoCaixa doc = entrada::caixa::LeDocumento(conn, id.AsFloat());
  // Emptied so that the registration's lines, already handed on, are not written a second time
  // after the preparation.
  log.clear();
  const entrada::caixa::TDocumentoImportacao prep =
      entrada::caixa::PreparaImportacao(conn, empresa, doc, log);
  for (const entrada::caixa::TLinha& l : log) clerk.Escreve("mensagem\t" + l.Texto);
  if (prep.Xml.empty()) throw Exception("Importação não realizada.");
  const std::string pergunta = entrada::caixa::PerguntaAssinaturaNaoVerificada(conn, doc);
  if (!pergunta.empty())
    ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                   {ui::ModalResult::Yes, ui::ModalResult::No});
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f = FormImportacaoDoLote(conn);
  f.CodigoEmpresa = empresa;
  f.nChaveAcesso = doc.Chave;
  f.nEspecie = prep.Especie;
  f.ExecutaWS(prep.Xml);
  // The clerk enters the document today.
  f.edt_Data->setText(
      QString::fromStdString(FormatDateTime("dd/mm/yyyy", DateOf(DataServidor(conn)))));
  f.edt_CategoriaEntrada->setText(QString::fromStdString(FormatFloat("0", categoria)));
  f.edt_CategoriaEntradaExit();
  try {
    f.B_GravaClick();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    // After the commit a failure (the confirmation refused) leaves the invoice made.
    if (f.SequenceNotaEntradaImportacao <= 0) throw;
    clerk.Escreve("mensagem\t" + std::string(e.what()));
  }
  const double nota = f.SequenceNotaEntradaImportacao;
  // An invoice whose situation is already "F" is not closed a second time.
  if (nota > 0 && fechar &&
      conn.SelectValue("SELECT SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = :N",
                       {Variant(nota)})
              .AsString() != "F") {
    const entrada::ResultadoFechamento r =
        entrada::FechaNota(conn, nota, entrada::ContextoFechamento());
    clerk.Escreve("mensagem\t" + r.Descricao);
  }
  if (!EscreveNota(conn, empresa, doc.Chave, clerk))
    throw Exception("Nenhuma nota de entrada foi gerada para a chave " + doc.Chave + ".");
}

}  // namespace
}  // namespace kapro

int Ex_Host_ImportaXml(const char* arquivo, double categoria, bool fechar,
                       LinhaImportacaoHost linha, void* contexto) {
  using namespace kapro;
  Escriturario clerk(linha, contexto);
  // From here until the function returns, dialogs reach clerk, so clerk must be declared before
  // this scope and outlive it.
  ui::ScopedDialogs escopo(clerk);
  ui::ModalRunner janelas;
  // A window with no handler of its own is closed at once; otherwise the run would wait for a user
  // who is not there.
  janelas.SetFallback([](QWidget* janela) { ui::CloseWindow(janela); });
  try {
    // A null path becomes an empty string, because building a std::string from null is undefined.
    Importa(arquivo ? arquivo : "", categoria, fechar, clerk);
    return 0;
  } catch (const EAbort&) {
    clerk.Escreve("Importação cancelada.");
  } catch (const std::exception& e) {
    clerk.Escreve(e.what());
  }
  // A refused file leaves nothing of itself to the next one.
  DescartaFormImportacaoDoLote();
  return 1;
}
