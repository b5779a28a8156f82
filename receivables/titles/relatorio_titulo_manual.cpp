/*
 * Prints one receivable title as a Letter page and stores the PDF in the database as the title's
 * attachment. The query turns codes into ready captions, so the report class only places labels
 * and fields line by line and adds the user to the footer. The storing function runs the query,
 * renders to a temporary file, reads the bytes back and then inserts or updates the attachment
 * row. The query object has to outlive the report, which reads its rows while printing.
 */
#include "receivables/titles/relatorio_titulo_manual.h"

#include <algorithm>
#include <filesystem>

#include "core/Rotinas.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "platform/print/report_output.h"

namespace kapro {

using print::ReportFont;
using print::ReportItem;

// The optional parties come from left joins and are wrapped in CASE because Oracle concatenates
// null as empty text: without it a title with no bank would print a lone " - ". For a title in a
// foreign index the open balance is rounded to 2 places before it is multiplied by the quotation:
// 100 with 40 settled, at a quotation of 5, gives 60 * 5 = 300. A title with a null index fails
// the <> test and takes the ELSE branch. ARQUIVO carries the time to the second and becomes the
// name of the PDF.
const char* const kSqlRelatorioTituloReceber =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER AS CHAVE, T.NUMERO_TITULO,\n"
    " '(' || TO_CHAR(EL.CODIGO_EMPRESA, 'FM00') || ') ' || EL.RAZAO_SOCIAL\n"
    "  AS RAZAO_SOCIAL_EMPRESA_ORIGEM,\n"
    " '(' || TO_CHAR(E.CODIGO_EMPRESA, 'FM00') || ') ' || E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,\n"
    " ES.CODIGO_ESPECIE || ' - ' || ES.DESCRICAO AS DESCRICAO_ESPECIE_TITULO,\n"
    " CASE WHEN C.CODIGO_CLIENTE IS NOT NULL THEN C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL END\n"
    "  AS RAZAO_SOCIAL_CLIENTE,\n"
    " CASE WHEN EMT.CODIGO_CLIENTE IS NOT NULL\n"
    "  THEN EMT.CODIGO_CLIENTE || ' - ' || EMT.RAZAO_SOCIAL END AS RAZAO_SOCIAL_EMITENTE,\n"
    " CASE WHEN R.CODIGO_REPRESENTANTE IS NOT NULL\n"
    "  THEN R.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL END AS RAZAO_SOCIAL_REPRESENTANTE,\n"
    " EM.CODIGO_EMPENHO || ' - ' || EM.DESCRICAO AS DESCRICAO_EMPENHO,\n"
    " CASE WHEN B.CODIGO_BANCO IS NOT NULL THEN B.CODIGO_BANCO || ' - ' || B.NOME END\n"
    "  AS NOME_BANCO,\n"
    " CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL\n"
    "  THEN CC.NUMERO_CONTA || ' - ' || CC.NOME_CONTA_CORRENTE END AS NOME_CONTA_CORRENTE,\n"
    " T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.DATA_DESCONTO,\n"
    " I.DESCRICAO AS DESCRICAO_INDICE, T.VALOR, T.MULTA, T.MORA_DIARIA, T.DESCONTO,\n"
    " T.ABATIMENTO,\n"
    " (SELECT N.CIFRA FROM KAPRO_FIN.INDICE N WHERE N.CODIGO_INDICE =\n"
    "  (SELECT MAX(K.MOEDA_NACIONAL) FROM KAPRO.CONFIG_KAPRO K)) AS CIFRA_MOEDA_NACIONAL,\n"
    // A title in a foreign index: what is still owed in it, at the day's quotation.
    " CASE WHEN T.CODIGO_INDICE <> (SELECT MAX(K.MOEDA_NACIONAL) FROM KAPRO.CONFIG_KAPRO K)\n"
    "  THEN ROUND(T.VALOR - KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(\n"
    "  T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE), T.CODIGO_INDICE), 2)\n"
    "  * KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE))\n"
    "  ELSE KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER) END\n"
    "  AS VALOR_ATUALIZADO,\n"
    " T.USUARIO_CRIACAO || ' ' || TO_CHAR(T.DATA_CRIACAO, 'DD/MM/YYYY') AS CRIACAO,\n"
    " T.OBSERVACAO,\n"
    " 'TR' || T.SEQUENCIAL_TITULO_RECEBER || '_' || TO_CHAR(SYSDATE, 'DDMMYYYY_HH24MISS')\n"
    "  AS ARQUIVO\n"
    "FROM KAPRO_FIN.TITULO_RECEBER T\n"
    "INNER JOIN KAPRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO\n"
    "INNER JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.CODIGO_ESPECIE = T.CODIGO_ESPECIE\n"
    "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    "INNER JOIN KAPRO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "LEFT JOIN KAPRO_FIN.CLIENTE EMT ON EMT.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE\n"
    "LEFT JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
    "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO\n"
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC\n"
    " ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE\n"
    "LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE\n"
    " AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS)";

TRelatorioTituloManual::TRelatorioTituloManual(data::DataSet& titulo, const std::string& usuario,
                                               std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)), linhas_(titulo) {
  Title = "Título a Receber Manual";
  SetTitulo("Título a Receber Manual");
  Pagina(215.9, 279.4);  // Letter
  const double w = BandWidth();
  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  const char* const kValor = "#,0.00;-#,0.00";

  // Label and value lines; a second pair on the same line starts at the middle.
  int linha = 0;
  // Places one label and its value on the current line without advancing it, so two calls can
  // share a line. The value is pushed last, which the callers rely on when they adjust
  // detail.items.back().
  auto par = [&](const char* legenda, const char* campo, double x, const char* formato = "") {
    const double y = 2 + 6.5 * linha;
    detail.items.push_back(
        ReportItem::Label(std::string("ppLabel") + campo, legenda, QRectF(x, y, 34, 5), rotulo));
    // The value starts 35 after x, just past the 34 wide label, and ends at x + w / 2 - 2, leaving
    // a gap of 2 before a pair that starts at the middle.
    ReportItem valor = ReportItem::Field(std::string("ppDB") + campo, campo,
                                         QRectF(x + 35, y, w / 2 - 37, 5), texto);
    valor.format = formato;
    detail.items.push_back(valor);
  };
  // Gives the value the whole rest of the band, w - 35 because it starts at 35, and then moves to
  // the next line.
  auto linhaUnica = [&](const char* legenda, const char* campo, const char* formato = "") {
    par(legenda, campo, 0, formato);
    detail.items.back().rect.setWidth(w - 35);
    ++linha;
  };
  // Two pairs on one line: the second starts at w / 2 and linha advances only after both.
  par("Chave", "CHAVE", 0, "0");
  par("Número", "NUMERO_TITULO", w / 2);
  ++linha;
  linhaUnica("Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM");
  linhaUnica("Empresa", "RAZAO_SOCIAL_EMPRESA");
  linhaUnica("Espécie", "DESCRICAO_ESPECIE_TITULO");
  linhaUnica("Cliente", "RAZAO_SOCIAL_CLIENTE");
  linhaUnica("Emitente", "RAZAO_SOCIAL_EMITENTE");
  linhaUnica("Agente", "RAZAO_SOCIAL_REPRESENTANTE");
  linhaUnica("Conta Contábil", "DESCRICAO_EMPENHO");
  par("Banco", "NOME_BANCO", 0);
  par("Conta Corrente", "NOME_CONTA_CORRENTE", w / 2);
  ++linha;
  linhaUnica("Movimento", "DATA_EMISSAO", "dd/mm/yyyy");
  par("Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", 0, "dd/mm/yyyy");
  par("Vencimento", "DATA_VENCIMENTO", w / 2, "dd/mm/yyyy");
  ++linha;
  linhaUnica("Moeda", "DESCRICAO_INDICE");
  linhaUnica("Valor", "VALOR", kValor);
  linhaUnica("Multa", "MULTA", kValor);
  linhaUnica("Mora Diária", "MORA_DIARIA", kValor);
  par("Desconto", "DESCONTO", 0, kValor);
  // Narrowed to end at 65, so that the "Até" label at 66 and the date at 92 fit on the same line.
  detail.items.back().rect.setWidth(30);
  const double yDesconto = 2 + 6.5 * linha;
  detail.items.push_back(
      ReportItem::Label("ppLabelAte", "%        Até", QRectF(66, yDesconto, 25, 5), texto));
  ReportItem ate =
      ReportItem::Field("ppDBDATA_DESCONTO", "DATA_DESCONTO", QRectF(92, yDesconto, 30, 5), texto);
  ate.format = "dd/mm/yyyy";
  detail.items.push_back(ate);
  ++linha;
  linhaUnica("Abatimento", "ABATIMENTO", kValor);
  linhaUnica("Valor Atualizado", "VALOR_ATUALIZADO", kValor);
  linhaUnica("Criação", "CRIACAO");
  linhaUnica("Observação", "OBSERVACAO");
  // Acts on the value of Observação, the last item pushed; an item added after it would receive
  // the wrapping instead.
  detail.items.back().wordWrap = true;
  // Follows the line count, so a new line enlarges the band by itself: the present 20 lines give 2
  // + 130 + 4 = 136.
  detail.height = 2 + 6.5 * linha + 4;

  // The footer names the system, the user, the print date to the minute and the page.
  pageFooter.Item("QRLabel4").text = "QUORVANE Software";
  pageFooter.Item("QRSysData1").format = "dd/mm/yyyy hh:nn";
  // The user label goes right behind QRLabel4 in the item list. That item must exist in the
  // footer, since sistema + 1 is not a valid position when the search ends at end().
  auto sistema = std::find_if(pageFooter.items.begin(), pageFooter.items.end(),
                              [](const ReportItem& item) { return item.name == "QRLabel4"; });
  pageFooter.items.insert(
      sistema + 1, ReportItem::Label("ppLabelUsuario", "Usuário: " + usuario, QRectF(60, 3, 55, 5),
                                     {"DejaVu Sans", 10}));
  SetRows(&linhas_);
}

void GravaRelatorioTituloManual(db::Connection& conn, double chave, TDateTime hoje,
                                std::function<std::string()> logotipo) {
  (void)hoje;
  // Declared before the report, so it is destroyed after it and the rows stay available during
  // rendering.
  data::Query q(&conn);
  q.SQL.SetText(kSqlRelatorioTituloReceber);
  q.ParamByName("CHAVE").SetAsFloat(chave);
  q.Open();
  // Leaves before any file is written or transaction started, so an attachment stored earlier
  // stays as it is.
  if (q.IsEmpty()) return;
  const std::string nome = q.FieldByName("ARQUIVO").AsString() + ".PDF";
  const std::filesystem::path arquivo = std::filesystem::path(PastaTemporariaPrivada()) / nome;
  TRelatorioTituloManual relatorio(q, RetiraEspacos(UsuarioBanco(conn)), std::move(logotipo));
  print::WritePdf(relatorio, arquivo.string());
  // The PDF is rendered and read completely before the transaction starts, so a failure up to here
  // leaves the database unchanged.
  const std::string bytes = ReadFileBytes(arquivo);
  // Only a transaction started here is committed or rolled back here. When the caller already has
  // one open, the attachment is kept or discarded together with the caller's other changes.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    const Variant existente = conn.SelectValue(
        "SELECT ID_TITULO_RECEBER_ANEXO FROM KAPRO_FIN.TITULO_RECEBER_ANEXO "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
        {Variant(chave)});
    // A null or empty result means the title has no attachment yet. Otherwise the id found is the
    // key of the update, so the row keeps its id while name and contents are replaced.
    if (existente.IsNullOrEmpty()) {
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.TITULO_RECEBER_ANEXO (ID_TITULO_RECEBER_ANEXO, "
          "SEQUENCIAL_TITULO_RECEBER, NOME_RELATORIO, RELATORIO_APROVACAO) VALUES "
          "(KAPRO_FIN.SQ_TITULO_RECEBER_ANEXO.NEXTVAL, :CHAVE, :NOME, :RELATORIO)",
          {Variant(chave), Variant(nome), Variant(bytes)});
    } else {
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.TITULO_RECEBER_ANEXO SET NOME_RELATORIO = :NOME, "
          "RELATORIO_APROVACAO = :RELATORIO WHERE ID_TITULO_RECEBER_ANEXO = :ID",
          {Variant(nome), Variant(bytes), existente});
    }
    if (propria) conn.Commit();
  } catch (...) {
    // The error is passed on in both cases; inside a caller's transaction the rollback is left to
    // the caller.
    if (propria && conn.InTransaction()) conn.Rollback();
    throw;
  }
  // Reached only once the bytes are in the table, so the temporary copy is no longer needed.
  std::filesystem::remove(arquivo);
}

}  // namespace kapro
