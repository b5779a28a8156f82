/*
 * Prints fuel-order vouchers from one detail band, laid out once in the constructor and filled
 * from one query. Printing first puts the selection's CT-e ids in the list table under key 5,
 * which the query reads in its IN clause, so the list must be filled before the report is issued.
 * The layout and the query meet in the column names: a field on the band names a column of the
 * SELECT, and renaming one means renaming the other.
 */
#include "edoc/ordem_abastecimento.h"

#include <initializer_list>

#include "edoc/bandas_edoc.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"

namespace kapro::edoc {

namespace {

using bandas::Campo;
using bandas::kNegrito;
using bandas::kTitulo;
using bandas::Rotulo;
using print::Align;
using print::Band;
using print::ReportItem;

// The rows are numbered outside the DISTINCT, since a row number inside it would make each row
// unique and let duplicates through. Numbering and final order use the same two columns, so
// PAG_PAR_IMPAR follows the printed order: 1, 0, 1 for three orders. A trip with several drivers
// shows the one with the lowest ID_CTE_VIAGEM_MOTORISTA, which keeps one row per order. The left
// joins keep an order whose supplier, vehicle or driver is missing, and the NVL on
// DOCUMENTO_MANUAL keeps a CT-e without a category.
constexpr const char* kSqlAbastecimento = R"SQL(
SELECT A.*, MOD(ROW_NUMBER() OVER (ORDER BY A.CODIGO_ORDEM_ABASTECIMENTO,
  A.ID_CTE_VIAGEM_ABASTECIMENTO), 2) PAG_PAR_IMPAR, SYSDATE DATA
FROM (SELECT DISTINCT VA.ID_CTE_VIAGEM_ABASTECIMENTO, VA.CODIGO_ORDEM_ABASTECIMENTO,
  EMI.NOME RAZAO_SOCIAL_EMITENTE,
  EMI.ENDERECO || CASE WHEN TRIM(EMI.NUMERO) IS NULL THEN '' ELSE ', ' || EMI.NUMERO END
    || ', ' || EMI.BAIRRO || ', ' || EMI.CIDADE || ' - ' || EMI.UF || '.' P_ENDERECO_EMITENTE,
  'CNPJ: ' || KAPRO.FORMATA_CNPJ(EMI.CPF_CNPJ) || ' ' || 'Insc. Estadual: '
    || KAPRO.FORMATA_RG_INSCRICAO(EMI.RG_INSCRICAO, EMI.TIPO_ENTIDADE, EMI.UF)
    P_CNPJ_INSCRICAO_EMITENTE,
  'Fone: ' || EMI.FONE P_FONE_EMITENTE,
  F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CIDADE || ' - ' || F.UF CIDADE_UF_FORNECEDOR,
  EQ.PLACA NUMERO_PLACA, COMB.DESCRICAO DESCRICAO_COMBUSTIVEL,
  CASE WHEN VA.COMPLETAR_TANQUE = 1 THEN 'COMPLETAR O TANQUE'
    ELSE TO_CHAR(VA.QUANTIDADE) || ' LITROS' END QUANTIDADE,
  MOT.NOME NOME_MOTORISTA, KAPRO.FORMATA_CPF(MOT.CPF) CPF_MOTORISTA,
  'Motorista: ' || MOT.NOME DESC_NOME_MOTORISTA,
  'CPF: ' || KAPRO.FORMATA_CPF(MOT.CPF) DESC_CPF_MOTORISTA, GER.NOME NOME_GERENTE
FROM KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO VA
JOIN KAPRO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = VA.ID_CTE_VIAGEM
JOIN KAPRO_FIS.CTE C ON C.ID_CTE = V.ID_CTE
LEFT JOIN KAPRO_FIS.CATEGORIA_CTE CAT ON CAT.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE
LEFT JOIN KAPRO_VEN.ENTIDADE EMI ON EMI.ID_ENTIDADE = V.ID_EMITENTE
LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = VA.CODIGO_FORNECEDOR
LEFT JOIN KAPRO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = V.CODIGO_VEICULO
LEFT JOIN KAPRO_MAT.MATERIAL COMB ON COMB.CODIGO_MATERIAL = EQ.CODIGO_MATERIAL_COMBUSTIVEL
LEFT JOIN KAPRO_RH.FUNCIONARIO MOT ON MOT.CODIGO_FUNCIONARIO =
  (SELECT M.CODIGO_FUNCIONARIO FROM KAPRO_FIS.CTE_VIAGEM_MOTORISTA M WHERE
   M.ID_CTE_VIAGEM_MOTORISTA = (SELECT MIN(M2.ID_CTE_VIAGEM_MOTORISTA) FROM
   KAPRO_FIS.CTE_VIAGEM_MOTORISTA M2 WHERE M2.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM))
LEFT JOIN KAPRO_VEN.ENTIDADE GER ON GER.ID_ENTIDADE = VA.ID_ENTIDADE_GERENTE
WHERE V.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5)
  AND NVL(CAT.DOCUMENTO_MANUAL, 0) = 0
  AND VA.DATA_CANCELAMENTO IS NULL AND VA.USUARIO_CANCELAMENTO IS NULL
  AND VA.SEQUENCIAL_NOTA_ENTRADA IS NULL) A
ORDER BY A.CODIGO_ORDEM_ABASTECIMENTO, A.ID_CTE_VIAGEM_ABASTECIMENTO)SQL";

// A caption with its field beside it.
void Linha(Band& b, const char* rotulo, double x, double y, double largura, const char* campo,
           double larguraCampo) {
  // The field starts where the caption's width ends: "CPF:" at 130 with width 12 puts its field at
  // 142, hence the w - 142 the constructor passes.
  Rotulo(b, rotulo, x, y, largura);
  Campo(b, campo, x + largura, y, larguraCampo);
}

// A signature line with the signer's fields under it.
void Assinatura(Band& b, double x, double y, double largura,
                std::initializer_list<const char*> campos) {
  // The band's item count goes into the name, so the three signature lines get different names.
  b.items.push_back(ReportItem::Line(b.name + "Assinatura" + std::to_string(b.items.size()),
                                     QRectF(x, y, largura, 0)));
  for (const char* campo : campos) {
    // Fields step down 5 from just under the line: with the line at 108, the first sits at 109 and
    // the second at 114.
    Campo(b, campo, x, y + 1, largura, "", Align::Center);
    y += 5;
  }
}

}  // namespace

OrdemAbastecimento::OrdemAbastecimento(db::Connection& conn)
    : DocumentoAuxiliar(conn), conn_(conn) {
  Consulta.SQL.SetText(kSqlAbastecimento);
  Relatorio.Title = "Ordem de Abastecimento";
  Relatorio.pageWidth = 210;
  // Half the height of an A4 sheet (297 / 2).
  Relatorio.pageHeight = 148.5;
  // Widths further down are what this leaves: a field starting at x 30 gets w - 30.
  const double w = Relatorio.BandWidth();
  Band& d = Relatorio.detail;
  d.name = "ppDetailBand12";
  d.height = 128;

  ReportItem logo;
  logo.name = "ppImage1";
  logo.kind = print::ItemKind::Image;
  logo.rect = QRectF(0, 0, 28, 16);
  d.items.push_back(logo);
  Campo(d, "RAZAO_SOCIAL_EMITENTE", 30, 0, w - 30, "", Align::Left, kNegrito);
  Campo(d, "P_ENDERECO_EMITENTE", 30, 5, w - 30);
  Campo(d, "P_CNPJ_INSCRICAO_EMITENTE", 30, 10, w - 30);
  Campo(d, "P_FONE_EMITENTE", 30, 15, w - 30);
  Rotulo(d, "ORDEM DE ABASTECIMENTO", 0, 24, 140, kTitulo, Align::Center);
  Rotulo(d, "Nº", 140, 24, 10, kTitulo);
  Campo(d, "CODIGO_ORDEM_ABASTECIMENTO", 150, 24, w - 150, "", Align::Left, kTitulo);
  Linha(d, "DATA:", 0, 36, 30, "DATA", 60);
  // Linha adds the caption first and the field last, so the last item is the DATA field. The
  // format has to be set before another item is added.
  d.items.back().format = bandas::kData;
  Linha(d, "POSTO:", 0, 43, 30, "RAZAO_SOCIAL_FORNECEDOR", w - 30);
  Linha(d, "LOCAL:", 0, 50, 30, "CIDADE_UF_FORNECEDOR", w - 30);
  Linha(d, "PLACAS:", 0, 57, 30, "NUMERO_PLACA", w - 30);
  Linha(d, "MOTORISTA:", 0, 64, 30, "NOME_MOTORISTA", 100);
  Linha(d, "CPF:", 130, 64, 12, "CPF_MOTORISTA", w - 142);
  Linha(d, "QUANTIDADE:", 0, 71, 30, "QUANTIDADE", w - 30);
  Linha(d, "COMBUSTÍVEL:", 0, 78, 30, "DESCRICAO_COMBUSTIVEL", w - 30);
  Rotulo(d, "Observação:", 0, 85, 30);
  d.items.push_back(ReportItem::Line("ppLinhaObservacao", QRectF(30, 90, w - 30, 0)));
  // Three columns with two gaps of 10 between them. If w were 190, each would be 56.67 wide,
  // starting at 0, 66.67 and 133.33.
  const double largura = (w - 20) / 3;
  Assinatura(d, 0, 108, largura, {"DESC_NOME_MOTORISTA", "DESC_CPF_MOTORISTA"});
  Assinatura(d, largura + 10, 108, largura, {"RAZAO_SOCIAL_EMITENTE"});
  Assinatura(d, 2 * (largura + 10), 108, largura, {"NOME_GERENTE"});
  d.items.push_back(ReportItem::Line("ppLinhaDivisoria", QRectF(0, 126, w, 0)));
  // Reads the query's current row, so the line shows on orders 1, 3, 5 and is hidden on 2, 4, 6.
  // The line is found by its name, which must match the one given where it is added.
  d.BeforePrint = [this](Band& b) {
    b.Item("ppLinhaDivisoria").visible = Consulta.FieldByName("PAG_PAR_IMPAR").AsInteger() == 1;
  };
}

// Walks `selecao` from first to last, so the caller's cursor does not stay on the row it was on. A
// CT-e selected twice still prints its orders once, because the list is only tested for
// membership.
bool OrdemAbastecimento::Imprime(data::Query& selecao, bool imprimir) {
  try {
    // Emptied before the inserts, otherwise the CT-e of an earlier print under the same key would
    // be printed again.
    LimpaClausulaIn(conn_, 5);
    for (selecao.First(); !selecao.Eof(); selecao.Next())
      InsereClausulaIn(conn_, 5, Variant(selecao.FieldByName("ID_CTE").AsInteger()));
  } catch (const std::exception&) {
    // The orders of whatever the key holds: the selection's errors stop nothing.
  }
  // The flag is inverted: Emite takes whether to show on the screen, `imprimir` whether to go to
  // the printer. A false result is treated as no orders found and leads to the warning.
  if (Emite(!imprimir)) return true;
  ui::MessageDlg("Não foi Encontrado Dados para a Impressão!", ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  return false;
}

}  // namespace kapro::edoc
