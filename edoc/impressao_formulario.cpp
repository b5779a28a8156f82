/*
 * Prints one invoice on a paper form, using a layout stored in the database. DadosNotaFormulario
 * holds the header and item queries, the items taking their invoice id from the header row, and
 * offers both to the layout as row sources. ImprimeNotaFormulario opens them, loads the layout the
 * header names, sets the printer's form, settles the page size and only then hands the report to
 * the print dialog. ImprimeNotaEntradaFormulario finds the invoice of an inbound note and goes the
 * same way. The item statement is put together from SQL fragments that work out units and weight.
 */
#include "edoc/impressao_formulario.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/print/paper_forms.h"
#include "platform/print/report_output.h"
#include "platform/ui/dialogs.h"
#include "servicos/modelo_relatorio.h"

namespace kapro::edoc {

// Outgoing invoices (TIPO_DOCUMENTO 1) reach their order, load list, carrier and payment
// condition through the outgoing note; inbound ones (0) take the category of their inbound
// invoice. The amounts in words take the currency index of the order's price table (1 without
// one, and for inbound invoices).
const char* const kSqlNotaFormulario =
    "SELECT N.*, 1 SEL, "
    "CASE WHEN LENGTH(D.CPF_CNPJ) > 1 THEN SUBSTR(D.CPF_CNPJ, 1, LENGTH(D.CPF_CNPJ) - 1) || '-' "
    "|| SUBSTR(D.CPF_CNPJ, LENGTH(D.CPF_CNPJ), 1) ELSE D.CPF_CNPJ END CNPJ_CPF_DEST, "
    "NVL(N.NOME_DEST, D.NOME) NOME_DESTINATARIO, D.ENDERECO || ', ' || D.NUMERO ENDERECO_DEST, "
    "D.BAIRRO BAIRRO_DEST, "
    "TO_CHAR(NVL(N.VALOR_PRODUTOS, 0), 'FM999999999990D00') TOTAL_PRODUTOS, "
    "TO_CHAR(NVL(S.BASE_CALCULO_ICMS, 0), 'FM999999999990D00') BASE_CALCULO_ICMS, "
    "TO_CHAR(NVL(S.VALOR_ICMS, 0), 'FM999999999990D00') VALOR_ICMS, "
    "TO_CHAR(NVL(S.FRETE, 0), 'FM999999999990D00') VALOR_FRETE, "
    "TO_CHAR(NVL(S.DESPESAS_ACESSORIAS, 0), 'FM999999999990D00') DESPESAS_ACESSORIAS, "
    "TO_CHAR(NVL(S.BASE_ICMS_SUBSTITUICAO, 0), 'FM999999999990D00') TRANSP_BASE_ICMS_RETENCAO, "
    "TO_CHAR(NVL(S.VALOR_ICMS_SUBSTITUICAO, 0), 'FM999999999990D00') TRANSP_VALOR_ICMS_RETENCAO, "
    "TO_CHAR(NVL(S.PESO_BRUTO, 0), 'FM999999999990D00') PESO_BRUTO_TEXTO, "
    "TO_CHAR(NVL(S.PESO_LIQUIDO, 0), 'FM999999999990D00') PESO_LIQUIDO_TEXTO, "
    "TO_CHAR(NVL(N.VALOR_TOTAL, 0), 'FM999999999990D00') VALOR_TOTAL_TEXTO, "
    "KAPRO.EXTENSO_ESPANHOL(N.VALOR_TOTAL, CASE WHEN N.TIPO_DOCUMENTO = 1 THEN "
    "NVL(TP.CODIGO_INDICE, 1) ELSE 1 END) VALOR_TOTAL_EXTENSO, "
    "KAPRO.EXTENSO_INGLES(N.VALOR_TOTAL, CASE WHEN N.TIPO_DOCUMENTO = 1 THEN "
    "NVL(TP.CODIGO_INDICE, 1) ELSE 1 END) VALOR_TOTAL_EXTENSO_INGLES, "
    "E.CGC CNPJ_EMIT, CASE WHEN N.TIPO_DOCUMENTO = 1 THEN 'Saída' ELSE 'Entrada' END TIPO, "
    "KAPRO_NFE.DESCRICAO_SITUACAO(N.SITUACAO) SITUACAO_NOTA, "
    "KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO) MODO, "
    "CASE WHEN N.TIPO_DOCUMENTO = 1 THEN CP.ID_LAYOUT_NOTA_FISCAL ELSE CE.ID_LAYOUT_NOTA_FISCAL "
    "END ID_LAYOUT_NOTA_FISCAL, "
    "CASE WHEN N.TIPO_DOCUMENTO = 1 THEN CP.DESCRICAO ELSE CE.DESCRICAO END DESC_CATEGORIA, "
    "CASE WHEN CPG.TIPO_CONDICAO = 0 THEN 'CONTADO' ELSE 'CREDITO' END CONDICAO_VENDA, "
    "CPG.DESCRICAO FORMA_PAGAMENTO, S.SEQUENCIAL_CONDICAO_PAGAMENTO, "
    "(SELECT TO_CHAR(NVL(SUM(ROUND(I.VALOR_TOTAL * I.ALIQUOTA_ICMS / 100, 2)), 0), "
    "'FM999999999990D00') FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "AND I.ALIQUOTA_ICMS = 5) VALOR_IVA_5, "
    "(SELECT TO_CHAR(NVL(SUM(ROUND(I.VALOR_TOTAL * I.ALIQUOTA_ICMS / 100, 2)), 0), "
    "'FM999999999990D00') FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "AND I.ALIQUOTA_ICMS = 10) VALOR_IVA_10, "
    "(SELECT TO_CHAR(NVL(SUM(ROUND(I.VALOR_TOTAL * I.ALIQUOTA_ICMS / 100, 2)), 0), "
    "'FM999999999990D00') FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "AND I.ALIQUOTA_ICMS IN (5, 10)) VALOR_IVA, "
    "T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSP, T.CGC CNPJ_TRANSP, T.ENDERECO XENDER_TRANS, "
    "T.CIDADE XMUN_TRANS, T.UF UF_TRANS, T.INSCRICAO_ESTADUAL IE_TRANS, T.CGC CPF_CNPJ_TRANS, "
    "R.NOME_MOTORISTA, "
    "'EMBARQUE No.: ' || S.SEQUENCIAL_ROMANEIO || ' Pedido: ' || PD.NUMERO_PEDIDO || ' NF: ' || "
    "N.NUMERO_DOCUMENTO RODAPE, "
    "CASE WHEN N.TIPO_DOCUMENTO = 1 THEN S.OBSERVACOES_CORPO END OBSERVACOES_CORPO, "
    "SUBSTR(N.NATUREZA_OPERACAO, 1, 4) CODIGO_NATUREZA_OPERACAO, "
    "SUBSTR(N.NATUREZA_OPERACAO, 5) DESC_NATUREZA_OPERACAO, "
    "TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_EMISSAO, "
    "CASE WHEN N.TIPO_DOCUMENTO = 0 THEN 'X' END ENTRADA, "
    "CASE WHEN N.TIPO_DOCUMENTO = 1 THEN 'X' END SAIDA "
    "FROM KAPRO_NFE.NOTA_FISCAL N "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON N.TIPO_DOCUMENTO = 1 AND S.ID_NOTA_FISCAL = "
    "N.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
    "LEFT JOIN KAPRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = "
    "PD.SEQUENCIAL_TABELA_PRECO "
    "LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "NVL(PD.SEQUENCIAL_CATEGORIA_PEDIDO, N.CATEGORIA) "
    "LEFT JOIN KAPRO_MAT.NOTA_ENTRADA NE ON N.TIPO_DOCUMENTO = 0 AND "
    "NE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA "
    "LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA CE ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "NVL(NE.SEQUENCIAL_CATEGORIA_ENTRADA, N.CATEGORIA) "
    "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CPG ON CPG.CODIGO_CONDICAO_PAGAMENTO = "
    "PD.CODIGO_CONDICAO_PAGAMENTO "
    "LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
    "S.SEQUENCIAL_TRANSPORTADORA "
    "LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO "
    "WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL";

namespace {

// The line an NF-e item was made from: the standalone invoice's item it names, else the
// outgoing invoice's item in its place (the k-th item by its sequence is the NF-e's item k);
// `coluna` of that line.
std::string DaOrigem(const std::string& item, const char* coluna) {
  // `item` is the alias of an ITEM_NOTA row in the enclosing statement, to which both subqueries
  // are tied. The count of lines up to and including S is its rank: sequences 40, 57 and 63 rank
  // 1, 2 and 3, so NUMERO_ITEM 2 finds 57. This needs item numbers that run from 1 without gaps.
  // The order item must agree too, and NVL with -1 lets two nulls match. The IS NULL test keeps an
  // item that names a standalone line from taking a value by rank when that line's column is null.
  return std::string("COALESCE((SELECT V.") + coluna +
         " FROM KAPRO_MAT.ITEM_NOTA_SERVICO V WHERE V.SEQUENCIAL_ITEM_NOTA_SERVICO = " + item +
         ".SEQUENCIAL_ITEM_NOTA_SERVICO), (SELECT S." + coluna +
         " FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO S JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
         "NS.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA WHERE " +
         item + ".SEQUENCIAL_ITEM_NOTA_SERVICO IS NULL AND NS.ID_NOTA_FISCAL = " + item +
         ".ID_NOTA_FISCAL AND NVL(S.SEQUENCIAL_ITEM_PEDIDO, -1) = NVL(" + item +
         ".SEQUENCIAL_ITEM_PEDIDO, -1) AND (SELECT COUNT(*) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO S2 "
         "WHERE S2.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA AND S2.SEQUENCIAL_ITEM_SAIDA <= "
         "S.SEQUENCIAL_ITEM_SAIDA) = " +
         item + ".NUMERO_ITEM))";
}

// An item in KG weighs its quantity and counts the units of its line (its volumes without
// one); any other counts its quantity and weighs its line's weight (0 without one).
std::string Unidades(const std::string& item) {
  // A KG item of quantity 250 whose line has QUANTIDADE 10 gives 10 units; without a line,
  // QUANTIDADE_VOLUMES 4 gives 4, and a null there gives 0. An item with a null UNIDADE falls to
  // the ELSE and counts its own quantity.
  return "CASE WHEN " + item + ".UNIDADE = 'KG' THEN NVL(" + DaOrigem(item, "QUANTIDADE") +
         ", NVL(" + item + ".QUANTIDADE_VOLUMES, 0)) ELSE " + item + ".QUANTIDADE END";
}
std::string Peso(const std::string& item) {
  // The KG item of 250 weighs 250. An item of 12 in another unit whose line has PESO 30 weighs 30:
  // the line's weight is taken whole, not multiplied by the quantity.
  return "CASE WHEN " + item + ".UNIDADE = 'KG' THEN " + item + ".QUANTIDADE ELSE NVL(" +
         DaOrigem(item, "PESO") + ", 0) END";
}

}  // namespace

const std::string& SqlItemNotaFormulario() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. An item of 1000 at rate 10 puts 1000 in BASE_IVA_10 and 0 in the other two bases; a
  // null rate or any rate but 5 and 10 goes to BASE_IVA_ISENTAS. The totals run over the whole
  // invoice under alias X and repeat on each row, so a layout can read them from whichever row it
  // stands on. A TOTAL_IVA column is null, not 0, when no item falls in its group.
  static const std::string sql =
      "SELECT I.CODIGO_PRODUTO, I.NUMERO_ITEM, " + Unidades("I") + " QUANTIDADE, " + Peso("I") +
      " PESO, "
      "I.QUANTIDADE QUANTIDADECOMERCIAL, I.DESCRICAO, I.VALOR_UNITARIO, I.UNIDADE UNIDADE_MEDIDA, "
      "CASE WHEN NVL(I.ALIQUOTA_ICMS, 0) NOT IN (5, 10) THEN I.VALOR_TOTAL ELSE 0 END "
      "BASE_IVA_ISENTAS, "
      "CASE WHEN I.ALIQUOTA_ICMS = 5 THEN I.VALOR_TOTAL ELSE 0 END BASE_IVA_5, "
      "CASE WHEN I.ALIQUOTA_ICMS = 10 THEN I.VALOR_TOTAL ELSE 0 END BASE_IVA_10, "
      "(SELECT SUM(X.VALOR_TOTAL) FROM KAPRO_NFE.ITEM_NOTA X WHERE X.ID_NOTA_FISCAL = "
      "I.ID_NOTA_FISCAL AND NVL(X.ALIQUOTA_ICMS, 0) NOT IN (5, 10)) TOTAL_IVA_ISENTAS, "
      "(SELECT SUM(X.VALOR_TOTAL) FROM KAPRO_NFE.ITEM_NOTA X WHERE X.ID_NOTA_FISCAL = "
      "I.ID_NOTA_FISCAL AND X.ALIQUOTA_ICMS = 5) TOTAL_IVA_5, "
      "(SELECT SUM(X.VALOR_TOTAL) FROM KAPRO_NFE.ITEM_NOTA X WHERE X.ID_NOTA_FISCAL = "
      "I.ID_NOTA_FISCAL AND X.ALIQUOTA_ICMS = 10) TOTAL_IVA_10, " +
      Unidades("I") + " || ' UNID. ' || I.DESCRICAO || ' ' || TO_CHAR(" + Peso("I") +
      ", 'FM999999990D00') || ' KG.' DESC_ITEM, "
      "TO_CHAR(I.VALOR_TOTAL, 'FM999999990D00000') TOTAL_ITEM, I.VALOR_TOTAL VALOR_TOTAL_ITEM, "
      "I.NCM CLASSIFICACAO_FISCAL, LPAD(I.CST_ICMS, 3, '0') SITUACAO_TRIBUTARIA, "
      "(SELECT SUM(" +
      Unidades("X") +
      ") FROM KAPRO_NFE.ITEM_NOTA X WHERE X.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL) "
      "QUANTIDADE_TOTAL, (SELECT SUM(" +
      Peso("X") +
      ") FROM KAPRO_NFE.ITEM_NOTA X WHERE X.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL) PESO_TOTAL "
      "FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM";
  return sql;
}

void DefineFormularioPapel(const std::string& impressora, const std::string& nome, double ax,
                           double ay) {
  // Centimetres become the millimetres in which forms are kept: 18 gives 180.
  print::PaperForms().Define(print::CurrentPrinter(impressora), {nome, ax * 10, ay * 10});
}

void FormularioPadraoImpressora(const std::string& impressora, const std::string& nome) {
  print::PaperForms().SetDefault(print::CurrentPrinter(impressora), nome);
}

// Members are built in the order the class declares them, queries first, so the data source and
// the row sources refer to objects that already exist.
DadosNotaFormulario::DadosNotaFormulario(db::Connection& conn)
    : Q_NotaFiscal(&conn),
      Q_ItemNota(&conn),
      DS_NotaFiscal(&Q_NotaFiscal),
      RBpp_NotaFiscal(Q_NotaFiscal),
      RBpp_ItemNota(Q_ItemNota) {
  // Outgoing and inbound notes are joined on TIPO_DOCUMENTO as well, so only the side that fits
  // the invoice is filled, and the left joins keep the row when order, carrier or load list is
  // absent. The VALOR_IVA columns round each item before adding: two items of 10.05 at 5 give 0.50
  // + 0.50 = 1.00, where rounding the sum would give 1.01.
  Q_NotaFiscal.SQL.SetText(kSqlNotaFormulario);
  Q_ItemNota.SQL.SetText(SqlItemNotaFormulario());
  // The items' ID_NOTA_FISCAL comes from the header field of the same name; Abre never sets it, so
  // the header statement must keep returning that column.
  Q_ItemNota.SetDataSource(&DS_NotaFiscal);
}

DadosNotaFormulario::~DadosNotaFormulario() {
  // Members are destroyed in reverse order, DS_NotaFiscal before Q_ItemNota, so the query is
  // detached first and does not keep a pointer to a source that is gone.
  Q_ItemNota.SetDataSource(nullptr);
}

void DadosNotaFormulario::Abre(int64_t idNota) {
  Q_NotaFiscal.Close();
  // The id travels as a double, exact for whole numbers up to 2^53.
  Q_NotaFiscal.ParamByName("ID_NOTA_FISCAL").SetAsFloat(static_cast<double>(idNota));
  Q_NotaFiscal.Open();
  // Reopened after the header, because its parameter is read from the header's current row;
  // closing first lets the same object serve another invoice.
  Q_ItemNota.Close();
  Q_ItemNota.Open();
}

std::string ImpressoraUsuario(db::Connection& conn) {
  // USER is the database login of the session, matched to the employee's USERNAME without regard
  // to case. Oracle's TRIM turns an all-blank printer name into null, which ends as "" below.
  const Variant impressora = conn.SelectValue(
      "SELECT TRIM(P.IMPRESSORA) FROM KAPRO.USUARIO_PREFERENCIAS P WHERE P.ID_ENTIDADE = "
      "(SELECT F.ID_ENTIDADE FROM KAPRO_RH.FUNCIONARIO F WHERE UPPER(F.USERNAME) = "
      "UPPER(TRIM(USER)))");
  return impressora.IsNullOrEmpty() ? std::string() : impressora.AsString();
}

bool ImprimeNotaFormulario(db::Connection& conn, int64_t idNota, const std::string& impressora) {
  DadosNotaFormulario dados(conn);
  dados.Abre(idNota);
  const Variant idLayout = dados.Q_NotaFiscal.FieldByName("ID_LAYOUT_NOTA_FISCAL").Value();
  auto s = conn.Prepare(
      "SELECT DESCRICAO, LAYOUT FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = "
      ":ID");
  // A missing layout id is bound as 0 so that the statement can still run; the test below then
  // refuses it on the id itself.
  s->SetParam(0, idLayout.IsNullOrEmpty() ? Variant(0) : idLayout);
  s->Execute();
  // The order matters: the id is tested before a row is fetched, and the LAYOUT column is looked
  // at only once Next has found one. Columns count from 0, so 1 is LAYOUT.
  if (idLayout.IsNullOrEmpty() || idLayout.AsFloat() <= 0 || !s->Next() || s->IsNull(1)) {
    ui::MessageDlg("Layout não cadastrado na Categoria " +
                       dados.Q_NotaFiscal.FieldByName("DESC_CATEGORIA").AsString() +
                       "! Por favor, verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // Control must not pass this point, since the code below reads the layout from the fetched
    // row.
    Abort();
  }
  // Description and layout are copied out of the row before the statement is closed.
  const std::string descricao = s->AsString(0);
  const std::string layout = s->AsBlob(1);
  s->Close();
  // Stored layouts find their data by these two names, so renaming one would cut them off. The
  // report keeps pointers into `dados`, which is declared earlier and therefore outlives it.
  servicos::RelatorioModelo relatorio(
      layout, {{"NotaFiscal", &dados.RBpp_NotaFiscal}, {"ItemNota", &dados.RBpp_ItemNota}});
  // A title in the layout wins; the description only fills an empty one.
  if (relatorio.Title.empty()) relatorio.Title = descricao;
  // Comes before the page size is settled, because the form read back below is the one selected
  // here, 180 x 180 mm. It also precedes the dialog, so cancelling the print leaves the form
  // defined.
  DefineFormularioPapel(impressora, "Custom", 18, 18);
  // When the printer reports no current form, the report keeps the page size it was loaded with.
  if (!relatorio.TamanhoProprio())
    if (const auto formulario = print::PaperForms().Current(print::CurrentPrinter(impressora))) {
      relatorio.pageWidth = formulario->widthMm;
      relatorio.pageHeight = formulario->heightMm;
    }
  return print::PrintReport(relatorio, impressora);
}

bool ImprimeNotaEntradaFormulario(db::Connection& conn, double sequencialNotaEntrada,
                                  const std::string& impressora) {
  // MAX returns a row even when nothing matches, with null as its value, and picks the latest id
  // when there are several: 510 and 742 give 742. The filter on TIPO_DOCUMENTO keeps out an
  // outgoing invoice with the same SEQUENCIAL_NOTA.
  const Variant id = conn.SelectValue(
      "SELECT MAX(ID_NOTA_FISCAL) FROM KAPRO_NFE.NOTA_FISCAL WHERE TIPO_DOCUMENTO = 0 AND "
      "SEQUENCIAL_NOTA = :NOTA",
      {Variant(sequencialNotaEntrada)});
  if (id.IsNullOrEmpty())
    throw Exception("A nota de entrada " + FormatFloat("0", sequencialNotaEntrada) +
                    " não tem nota fiscal a imprimir.");
  return ImprimeNotaFormulario(conn, static_cast<int64_t>(id.AsFloat()), impressora);
}

}  // namespace kapro::edoc
