// The boleto hand-off of the managers: the remittance type of the titles shown (in-house boleto
// engine or boleto web service) and their registration and fetch at the web service.
#include <chrono>
#include <thread>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/nosso_numero.h"
#include "boleto/issuing/observacao_boleto.h"
#include "collection/webservice/boletos_plugboleto.h"
#include "core/datetime.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/U_eDoc.h"
#include "edoc/texto_edoc.h"
#include "framework/app/session_setup.h"
#include "framework/db/clausula_in.h"
#include "framework/reports/U_KAPRO_Arquivos.h"

namespace kapro {

namespace {

// The open titles of a "CO" species of the titles under key 10 or of the invoices under key 9,
// by invoice number and title.
const char* const kSqlTitulos =
    "SELECT DISTINCT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, NVL(S.NOTA_SAIDA, ' ') NOTA "
    "FROM KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON "
    "EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA LEFT JOIN "
    "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = "
    "R.SEQUENCIAL_NOTA_SAIDA WHERE T.DATA_BAIXA IS NULL AND EC.TIPO = 'CO' AND "
    "(T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 10) OR "
    "R.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 9)) "
    "ORDER BY 3, 2, 1";

// Tells whether the tab is shown in the page control, not whether it is the selected one.
bool AbaVisivel(ui::PageControl* pagina, ui::TabSheet* aba) {
  return pagina->isTabVisible(pagina->indexOf(aba));
}

}  // namespace

// Fills the lists that kSqlTitulos reads, from whichever tab is visible: key 9 with invoices for
// load lists, key 10 with titles for an NF-e. The load-list tab wins if both are visible; with
// neither, the lists stay as they are.
void TF_eDoc::ReabreNotasPlugBoleto() {
  if (AbaVisivel(PageControl1, TabSheetRomaneio)) {
    // The invoices of the listed load lists, or of the master load list they belong to.
    LimpaClausulaIn(conn_, 13);
    LimpaClausulaIn(conn_, 9);
    for (Q_Romaneio.First(); !Q_Romaneio.Eof(); Q_Romaneio.Next())
      InsereClausulaIn(
          conn_, 13,
          Variant(static_cast<int64_t>(Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat())));
    // The loop leaves the screen's own query past its last row, so it is put back on a record.
    Q_Romaneio.First();
    // A load list with a master is matched by the master's number only: if list 30 belongs to
    // master 7, its invoices come in when 7 is under key 13, not when 30 is. A list without a
    // master is matched by its own number.
    conn_.ExecSQL(
        "INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) SELECT DISTINCT 9, S.SEQUENCIAL_NOTA_SAIDA "
        "FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN KAPRO_VEN.ROMANEIO RM ON RM.SEQUENCIAL_ROMANEIO = "
        "S.SEQUENCIAL_ROMANEIO WHERE NVL(RM.SEQUENCIAL_ROMANEIO_MESTRE, S.SEQUENCIAL_ROMANEIO) IN "
        "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 13)");
  } else if (AbaVisivel(PageControl1, TabSheetNFe)) {
    LimpaClausulaIn(conn_, 10);
    // With no current NF-e the parameter is null, the comparison holds for no row and key 10 stays
    // empty.
    conn_.ExecSQL(
        "INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) SELECT DISTINCT 10, "
        "R.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_MAT.NOTA_SAIDA S JOIN "
        "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = "
        "S.SEQUENCIAL_NOTA_SAIDA WHERE S.ID_NOTA_FISCAL = :ID",
        {Q_NFe.Active() && !Q_NFe.IsEmpty() ? Q_NFe.FieldByName("ID_NOTA_FISCAL").AsVariant()
                                            : Variant::Null()});
  }
}

// Rebuilds the lists and queries again on every call, so the result follows the screen and the
// current database values.
std::vector<LinhaTitulo> TF_eDoc::TitulosPlugBoleto() {
  ReabreNotasPlugBoleto();
  data::Query q(&conn_);
  q.SQL.SetText(kSqlTitulos);
  q.Open();
  std::vector<LinhaTitulo> titulos;
  for (q.First(); !q.Eof(); q.Next())
    for (LinhaTitulo& t : DadosBoletoServicoWeb(
             conn_, q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat(), 0, Date()))
      titulos.push_back(std::move(t));
  return titulos;
}

// The account of the first title, in invoice order, decides for the whole set.
std::string TF_eDoc::BuscaTipoRemessa() {
  const std::vector<LinhaTitulo> titulos = TitulosPlugBoleto();
  if (titulos.empty()) return "SM";
  // An account linked to PlugBoleto gives 'PG' whatever its TIPO_REMESSA says.
  const Variant tipo = conn_.SelectValue(
      "SELECT CASE WHEN ID_CONTA_PLUGBOLETO IS NOT NULL THEN 'PG' ELSE TIPO_REMESSA END FROM "
      "KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
      {Variant(titulos.front().Numero("SEQ_CONTA_CORRENTE_DEFAULT"))});
  // A missing account, a null type and a blank one all end as "SM", the same answer as for no
  // titles.
  const std::string texto = tipo.IsNullOrEmpty() ? std::string() : edoc::Trim(tipo.AsString());
  return texto.empty() ? "SM" : texto;
}

// Works in a fixed order: complete the bank numbers, register the titles, then fetch the documents
// and show one. A failed numbering is only logged; a failed registration ends the run.
void TF_eDoc::IncluiBoletosPlugBoletoEdoc() {
  std::vector<LinhaTitulo> titulos = TitulosPlugBoleto();
  // Bank numbers only for the titles without one (null or "."), reserved and committed at once;
  // a title that cannot get one is named in red and goes to the web service without.
  std::vector<double> semNumero;
  for (const LinhaTitulo& t : titulos) {
    const std::string numero = edoc::Trim(t.Texto("NUMERO_TITULO_BANCO"));
    if (numero.empty() || numero == ".") semNumero.push_back(t.Numero("SEQUENCIAL_TITULO_RECEBER"));
  }
  if (!semNumero.empty()) {
    try {
      for (const ReservaNossoNumero& r : GeraNossoNumeros(conn_, semNumero))
        if (!r.Erro.empty()) exibirLog(r.Erro, kCorVermelho);
    } catch (const std::exception& e) {
      exibirLog(e.what(), kCorVermelho);
    }
    // The lines in memory were read before the numbers were reserved, so they are read again to
    // carry them.
    titulos = TitulosPlugBoleto();
  }
  exibirLog("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde...", kCorPreto);
  // One context serves all the titles, so the CNPJ is that of the first title's company, or of the
  // current company when there are no titles.
  const double empresa =
      titulos.empty() ? vCodigoEmpresa : titulos.front().Numero("CODIGO_EMPRESA");
  ContextoPlugBoleto contexto{conn_, {}, {}, CnpjEmpresa(conn_, empresa)};
  // A reader set on the form replaces the stored settings; ReadSetting is used only when there is
  // none.
  contexto.Configuracao = LeConfiguracaoPlugBoleto(
      servicoBoletoWeb.Configuracao
          ? servicoBoletoWeb.Configuracao
          : LeitorConfiguracao(
                [](const char* v, const char* k, const char* s) { return ReadSetting(v, k, s); }));
  if (servicoBoletoWeb.Entrega) contexto.Interacao.Entrega = servicoBoletoWeb.Entrega;
  // The account's message when it keeps its own, else the bank's, with the title's values.
  const ObservacaoBoleto observacao = [this](const LinhaTitulo& t) {
    const std::string texto =
        t.Numero("UTILIZA_OBSERVACAO_BOLETO") == 1 ? t.Texto("OBS_CONTA") : t.Texto("OBS_BANCO");
    ValoresObservacao v;
    v.Titulo = t.Numero("SEQUENCIAL_TITULO_RECEBER");
    MarcasObservacao marcas;
    return SubstituiObservacao(conn_, texto, v, marcas);
  };
  // Declared outside the try so that the lines gathered before a failure can still be shown before
  // it is raised again.
  LogPlugBoleto log;
  try {
    IncluiBoletosPlugBoleto(contexto, titulos, observacao, &log);
  } catch (...) {
    for (const LinhaLogPlugBoleto& l : log)
      exibirLog(l.Texto, l.Cor == CorLogPlugBoleto::Vermelho ? kCorVermelho : kCorVerde);
    throw;
  }
  for (const LinhaLogPlugBoleto& l : log)
    exibirLog(l.Texto, l.Cor == CorLogPlugBoleto::Vermelho ? kCorVermelho : kCorVerde);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // The registered titles' documents fetched and the first one shown.
  LimpaClausulaIn(conn_, 12);
  for (const LinhaTitulo& t : titulos)
    InsereClausulaIn(conn_, 12, Variant(t.Numero("SEQUENCIAL_TITULO_RECEBER")));
  data::Query solicita(&conn_);
  // Reads the titles anew after the registration, since `titulos` was loaded before it and this
  // query also needs ID_INTEGRACAO_PLUGBOLETO.
  solicita.SQL.SetText(
      "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.VALOR, T.ID_INTEGRACAO_PLUGBOLETO, E.CGC AS CNPJ "
      "FROM KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
      "T.CODIGO_EMPRESA WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM "
      "KAPRO.CLAUSULA_IN WHERE CHAVE = 12) ORDER BY T.SEQUENCIAL_TITULO_RECEBER");
  solicita.Open();
  // Without this test, front() below would be called on an empty list.
  if (!solicita.IsEmpty()) {
    const std::vector<LinhaTitulo> pedidos = LinhasTitulos(solicita);
    ImprimeBoletosPlugBoleto(contexto, pedidos, "GESTAO_VENDAS", "E-DOC", "");
    TF_eDocImpressaoBoleto boletos(conn_);
    // The rows are ordered by SEQUENCIAL_TITULO_RECEBER, so the title shown is the one with the
    // lowest number.
    boletos.ImprimeBoletoGerado(pedidos.front().Numero("SEQUENCIAL_TITULO_RECEBER"), true);
  }
  // kSqlTitulos accepts key 9 or key 10, so entries left from one tab would add their titles to a
  // later run on the other.
  for (int chave : {9, 10, 12, 13}) LimpaClausulaIn(conn_, chave);
}

}  // namespace kapro
