/*
 * Lays out and emits the auxiliary paper documents: vouchers, pending stubs, checking copies,
 * delivery receipts and the stub list. Each document's constructor sets its SQL and fills the
 * bands of Relatorio; its Imprime sets what parameters it has and ends in
 * DocumentoAuxiliar::Emite, which opens Consulta, gives up when it is empty, puts in the logo and
 * then previews or prints. While the report runs, BeforePrint callbacks reopen the secondary
 * queries for the current row of Consulta. Several queries take their ids from KAPRO.CLAUSULA_IN
 * by list key, so that list must be filled before Imprime is called.
 */
#include "edoc/documentos_edoc.h"

#include <QByteArray>
#include <QImage>
#include <vector>

#include "core/format.h"
#include "edoc/bandas_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"
#include "platform/print/report_output.h"

namespace kapro::edoc {

namespace {

using print::Align;
using print::Band;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

using bandas::Campo;
using bandas::kData;
using bandas::kMoeda;
using bandas::kNegrito;
using bandas::kNormal;
using bandas::kTitulo;
using bandas::Logo;
using bandas::Rotulo;

// One row, and so one voucher, per occurrence report of the entry note. Reports with another
// OPCAO_DEVOLUCAO and notes whose voucher is marked as used give no row, and then nothing is
// shown; a null mark counts as unused. Customer and company are left joins, so a missing one
// blanks its fields without losing the voucher.
constexpr const char* kSqlVoucher = R"SQL(
SELECT B.ID_BOLETIM_OCORRENCIA_DEV, B.DATA, B.OBSERVACAO, NE.NOTA_ENTRADA, NE.SERIE,
  NE.DATA_EMISSAO, NE.VALOR_TOTAL, CLI.CODIGO_CLIENTE, CLI.RAZAO_SOCIAL CLIENTE, CLI.CGC,
  EMP.RAZAO_SOCIAL EMPRESA
FROM KAPRO_MAT.NOTA_ENTRADA NE
JOIN KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
LEFT JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = B.CODIGO_CLIENTE
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
WHERE NE.ID_NOTA_FISCAL = :ID_NOTAFISCAL
  AND B.OPCAO_DEVOLUCAO = 'C'
  AND NVL(NE.VOUCHER_UTILIZADO, 0) = 0
ORDER BY B.ID_BOLETIM_OCORRENCIA_DEV)SQL";

// List key 14 holds loads, not notes: the inner query turns them into customers, and the outer one
// lists all pending notes of those customers, including notes of other loads. A note is pending
// when it is not cancelled, has no row in NOTA_SAIDA_CANHOTO and its company has the parameter on.
// The customer is the note's own, or else its order's. The customer code follows the name in the
// sort so that two customers with the same name do not mix, which would split the report's groups.
constexpr const char* kSqlCanhotos = R"SQL(
SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL,
  NS.SEQUENCIAL_ROMANEIO, CLI.CODIGO_CLIENTE, CLI.RAZAO_SOCIAL CLIENTE, CLI.CIDADE, CLI.UF,
  EMP.RAZAO_SOCIAL EMPRESA
FROM KAPRO_MAT.NOTA_SAIDA NS
LEFT JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = NVL(NS.CODIGO_CLIENTE, PD.CODIGO_CLIENTE)
JOIN KAPRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
WHERE CLI.CODIGO_CLIENTE IN (
    SELECT NVL(N2.CODIGO_CLIENTE, P2.CODIGO_CLIENTE) FROM KAPRO_MAT.NOTA_SAIDA N2
    LEFT JOIN KAPRO_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = N2.SEQUENCIAL_PEDIDO
    WHERE N2.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14))
  AND NVL(NS.SITUACAO, 'N') <> 'C'
  AND PAR.IMPRIME_CANHOTO_PENDENTE_FAT = 1
  AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA_CANHOTO CAN
                   WHERE CAN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)
ORDER BY CLI.RAZAO_SOCIAL, CLI.CODIGO_CLIENTE, NS.DATA_EMISSAO, NS.NOTA_SAIDA)SQL";

// The order and the load are inner joins, so a note lacking either prints no pallet voucher, nor
// does a cancelled note or an order with no pallets. The carrier written on the note wins over the
// load's.
constexpr const char* kSqlValePallet = R"SQL(
SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO,
  NS.SEQUENCIAL_ROMANEIO, PD.SEQUENCIAL_PEDIDO, PD.QUANTIDADE_PALLET,
  CLI.RAZAO_SOCIAL CLIENTE, CLI.CGC, CLI.CIDADE, CLI.UF, TR.RAZAO_SOCIAL TRANSPORTADORA,
  EMP.RAZAO_SOCIAL EMPRESA
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
JOIN KAPRO_VEN.ROMANEIO ROM ON ROM.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
LEFT JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = PD.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.TRANSPORTADORA TR
  ON TR.SEQUENCIAL_TRANSPORTADORA = NVL(NS.SEQUENCIAL_TRANSPORTADORA, ROM.SEQUENCIAL_TRANSPORTADORA)
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
WHERE NS.ID_NOTA_FISCAL = :P_ID_NOTA_FISCAL
  AND NVL(PD.QUANTIDADE_PALLET, 0) > 0
  AND NVL(NS.SITUACAO, 'N') <> 'C'
ORDER BY NS.NOTA_SAIDA)SQL";

// The notes come from list key 5. Company and recipient are left joins, so a note with an unknown
// one still prints; the recipient's name then falls back to NOME_DEST on the note itself. The id
// ends the sort so that notes sharing a number keep a fixed order.
constexpr const char* kSqlDanfeConferencia = R"SQL(
SELECT N.ID_NOTA_FISCAL, N.NUMERO_DOCUMENTO, N.SERIE, N.CHAVE_ACESSO, N.NATUREZA_OPERACAO,
  N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA, N.VALOR_PRODUTOS, N.VALOR_TOTAL, N.NUMERO_PROTOCOLO,
  CASE WHEN N.TIPO_DOCUMENTO = 0 THEN '0 - Entrada' ELSE '1 - Saída' END TIPO,
  EMP.RAZAO_SOCIAL EMITENTE, EMP.CGC CNPJ_EMITENTE, EMP.ENDERECO ENDERECO_EMITENTE,
  EMP.CIDADE || ' - ' || EMP.UF CIDADE_EMITENTE, NVL(D.NOME, N.NOME_DEST) DESTINATARIO,
  D.CPF_CNPJ CNPJ_DESTINATARIO, D.ENDERECO || ', ' || D.NUMERO ENDERECO_DESTINATARIO,
  D.BAIRRO BAIRRO_DESTINATARIO, D.CEP CEP_DESTINATARIO
FROM KAPRO_NFE.NOTA_FISCAL N
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST
WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5)
ORDER BY N.NUMERO_DOCUMENTO, N.ID_NOTA_FISCAL)SQL";

// Run again for each note, with the parameter that ItensDaNota sets, which is why it has to be
// called ID_NOTA_FISCAL. The item id settles the order of items with equal numbers.
constexpr const char* kSqlDanfeConferenciaItem = R"SQL(
SELECT I.NUMERO_ITEM, I.CODIGO_PRODUTO, I.DESCRICAO, I.NCM, I.CST_ICMS, I.CFOP, I.UNIDADE,
  I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_TOTAL
FROM KAPRO_NFE.ITEM_NOTA I
WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)SQL";

// The instalments as the NF-e's bill numbers them (001... by due date), of a value above 0.
constexpr const char* kSqlDanfeConferenciaFatura = R"SQL(
SELECT T.DATA_VENCIMENTO, T.VALOR VDUP
FROM KAPRO_MAT.NOTA_SAIDA S
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
WHERE S.ID_NOTA_FISCAL = :ID_NOTA_FISCAL AND T.VALOR > 0
ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER)SQL";

// Reads the same list key 5 as the DANFE query, so the two checking copies work on whatever
// selection was last stored there.
constexpr const char* kSqlNFSeConferencia = R"SQL(
SELECT N.ID_NOTA_FISCAL, N.NUMERO_DOCUMENTO, N.SERIE, N.DATA_EMISSAO, N.VALOR_TOTAL, N.SITUACAO,
  EMP.RAZAO_SOCIAL EMITENTE, EMP.CGC CNPJ_EMITENTE, NVL(D.NOME, N.NOME_DEST) TOMADOR,
  D.CPF_CNPJ CNPJ_TOMADOR, D.ENDERECO || ', ' || D.NUMERO ENDERECO_TOMADOR, D.CIDADE CIDADE_TOMADOR
FROM KAPRO_NFE.NOTA_FISCAL N
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST
WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5)
ORDER BY N.NUMERO_DOCUMENTO, N.ID_NOTA_FISCAL)SQL";

// Needs the same parameter name as the DANFE items, since ItensDaNota sets it for both.
constexpr const char* kSqlNFSeConferenciaItem = R"SQL(
SELECT I.DESCRICAO, I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_TOTAL
FROM KAPRO_NFE.ITEM_NOTA I
WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)SQL";

// The list key is a parameter because two documents share this query: DacteConferencia asks for
// key 5 and ConhecimentoManual for key 25. Null totals are read as 0, so the value boxes show a
// figure and not a blank.
constexpr const char* kSqlDacteConferencia = R"SQL(
SELECT C.ID_CTE, C.NUMERO_DOCUMENTO, C.SERIE, C.CHAVE_ACESSO, C.DATA_EMISSAO,
  NVL(C.VALOR_PRESTACAO_SERVICO_TOTAL, 0) VALOR_PRESTACAO_SERVICO_TOTAL,
  NVL(C.VALOR_TOTAL_CARGA, 0) VALOR_TOTAL_CARGA, EMP.RAZAO_SOCIAL EMITENTE, EMP.CGC CNPJ_EMITENTE,
  R.NOME REMETENTE, D.NOME DESTINATARIO
FROM KAPRO_FIS.CTE C
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
LEFT JOIN KAPRO_VEN.ENTIDADE R ON R.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE
LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE
WHERE C.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :CHAVE_LISTA)
ORDER BY C.NUMERO_DOCUMENTO, C.ID_CTE)SQL";

// A document without an access key is shown as series/number, so series 1 and number 123 give
// "1/123". With a key, the invoice number is cut out of it: in the 44-digit NF-e key the nine
// digits from position 26 are the number.
constexpr const char* kSqlDocDacte = R"SQL(
SELECT CASE WHEN D.CHAVE_ACESSO IS NULL THEN 'NF' ELSE 'NFe' END TIPO,
  CASE WHEN D.CHAVE_ACESSO IS NULL THEN NVL(D.SERIE, '') || '/' || NVL(D.NUMERO, '')
    ELSE 'CHAVE: ' || D.CHAVE_ACESSO || ' NF ' || SUBSTR(D.CHAVE_ACESSO, 26, 9) END DOCUMENTO
FROM KAPRO_FIS.CTE_DOCUMENTO D
WHERE D.ID_CTE = :ID_CTE
ORDER BY D.ID_CTE_DOCUMENTO)SQL";

// The service components (ORDEM 1, by name) and the cargo quantities (ORDEM 2) of one CT-e.
constexpr const char* kSqlServicoDacte = R"SQL(
SELECT 1 ORDEM, M.DESCRICAO, S.VALOR
FROM KAPRO_FIS.CTE_SERVICO_COMPONENTE S
JOIN KAPRO_FIS.CTE_COMPONENTE_TRANSPORTE T ON T.ID_COMPONENTE_TRANSPORTE = S.ID_COMPONENTE_TRANSPORTE
JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = T.CODIGO_MATERIAL
WHERE S.ID_CTE = :ID_CTE
UNION ALL
SELECT 2 ORDEM, NVL(Q.TIPO_MEDIDA, V.TIPO_MEDIDA) DESCRICAO, Q.QUANTIDADE VALOR
FROM KAPRO_FIS.CTE_CARGA Q
LEFT JOIN KAPRO_FIS.V_CTE_TIPO_MEDIDA V ON V.CODIGO_UNIDADE = Q.CODIGO_UNIDADE
WHERE Q.ID_CTE = :ID_CTE
ORDER BY 1, 2)SQL";

// The vehicles of one CT-e: a trailer (wheel type 00) or a traction unit, its wheel type, plate,
// state and owner's RNTRC; traction units first.
constexpr const char* kSqlDacteTransportador = R"SQL(
SELECT DISTINCT V.ID_CTE, V.TIPO_RODADO CODIGO_RODADO,
  CASE WHEN V.TIPO_RODADO = '00' THEN 'Reboque' ELSE 'Tração' END TIPO_VEICULO,
  CASE V.TIPO_RODADO WHEN '00' THEN 'Não Aplicável' WHEN '01' THEN 'Truck' WHEN '02' THEN 'Toco'
    WHEN '03' THEN 'Cavalo Mecânico' WHEN '04' THEN 'VAN' WHEN '05' THEN 'Utilitário'
    WHEN '06' THEN 'Outros' END TIPO_RODADO,
  V.PLACA_VEICULO, V.UF, V.RNTRC_PROPRIETARIO
FROM KAPRO_FIS.CTE_VEICULO V
WHERE V.ID_CTE = :ID_CTE
ORDER BY V.ID_CTE, V.TIPO_RODADO DESC, V.PLACA_VEICULO, V.UF, V.RNTRC_PROPRIETARIO)SQL";

// One row per invoice and page of :LINHAS items (items are numbered from 1 per invoice).
constexpr const char* kSqlComprovanteQuebra = R"SQL(
SELECT DISTINCT I.ID_NOTA_FISCAL, CEIL(I.NUMERO_ITEM / (:LINHAS * 1.0)) QUEBRA,
  (SELECT CEIL(COUNT(*) / (:LINHAS * 1.0)) FROM KAPRO_NFE.ITEM_NOTA I2
    WHERE I2.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL) QUEBRA_FINAL,
  I.ID_NOTA_FISCAL * 10000 + CEIL(I.NUMERO_ITEM / (:LINHAS * 1.0)) PAGINA,
  N.NUMERO_DOCUMENTO, N.SERIE, N.DATA_EMISSAO, D.NOME CLIENTE, D.CPF_CNPJ,
  EMP.RAZAO_SOCIAL EMPRESA,
  (SELECT NVL(MAX(PAR.IMPRIME_RECIBO_PGTO_ENTREGA), 0) FROM KAPRO_VEN.PARAMETROS PAR
    WHERE PAR.CODIGO_EMPRESA = N.CODIGO_EMPRESA) IMPRIME_RECIBO_PGTO_ENTREGA
FROM KAPRO_NFE.ITEM_NOTA I
JOIN KAPRO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
WHERE I.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1)
ORDER BY N.NUMERO_DOCUMENTO, I.ID_NOTA_FISCAL, QUEBRA)SQL";

// An item in KG weighs its quantity; the others are valued by their volumes. The ICMS-ST the
// customer pays with the goods is part of what it receives for.
constexpr const char* kColunasComprovante = R"SQL(
  CASE WHEN I.UNIDADE = 'KG' THEN I.QUANTIDADE ELSE 0 END PESO,
  NVL(I.QUANTIDADE_VOLUMES, 0) QUANTIDADE_VOLUMES,
  ROUND(CASE WHEN I.UNIDADE = 'KG' THEN I.QUANTIDADE ELSE NVL(I.QUANTIDADE_VOLUMES, 0) END
    * I.VALOR_UNITARIO + NVL(I.VALOR_ICMS_ST, 0), 2) VALOR_TOTAL)SQL";

// Unlike the instalment query of the checking copies, this one has no filter on the value, so
// titles of value 0 are listed on the receipt as well.
constexpr const char* kSqlComprovanteTitulos = R"SQL(
SELECT T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR
FROM KAPRO_MAT.NOTA_SAIDA S
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
WHERE S.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO)SQL";

// The slaughter traceability of the receipt's orders (list key 13): which animal each order
// item's weight came from.
constexpr const char* kSqlComprovanteRastreabilidade = R"SQL(
SELECT R.ESPECIE, RA.SEQUENCIA_ABATE, LA.DATA DATA_ABATE, PR.NOME PRODUTO, R.PESO,
  R.VALOR_UNITARIO, ROUND(R.PESO * R.VALOR_UNITARIO, 2) VALOR_TOTAL
FROM KAPRO_VEN.ITEM_PEDIDO_RASTREABILIDADE R
JOIN KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM = R.SEQUENCIAL_ITEM
LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO
LEFT JOIN KAPRO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
LEFT JOIN KAPRO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE
WHERE IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 13)
ORDER BY IP.SEQUENCIAL_PEDIDO, IP.SEQUENCIAL_ITEM, LA.DATA, RA.SEQUENCIA_ABATE,
  R.ID_ITEM_PEDIDO_RASTREABILIDADE)SQL";

// Here list key 13 must hold invoice ids, while ComprovanteEntrega fills the same key with orders.
// Just outgoing documents of kind NFE pass, so other kinds in the selection are left out without a
// message. The load, order and customer are left joins: a note without them still gets its stub,
// with those boxes blank.
constexpr const char* kSqlRelacaoCanhotos = R"SQL(
SELECT N.ID_NOTA_FISCAL, N.NUMERO_DOCUMENTO, N.SERIE, N.DATA_EMISSAO, N.VALOR_TOTAL, N.SITUACAO,
  N.CHAVE_ACESSO, D.CPF_CNPJ CNPJ_CLIENTE, D.NOME CLIENTE, R.PLACA_VEICULO, R.NUMERO_ROMANEIO,
  S.SEQUENCIAL_PEDIDO, P.CODIGO_REPRESENTANTE, EMP.RAZAO_SOCIAL EMPRESA,
  'SÉRIE : ' || N.SERIE SERIE_TEXTO, 'No. ' || N.NUMERO_DOCUMENTO NUMERO_TEXTO
FROM KAPRO_NFE.NOTA_FISCAL N
LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST
LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO
LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 13)
  AND UPPER(N.ESPECIE) = 'NFE' AND N.TIPO_DOCUMENTO = 1
ORDER BY N.NUMERO_DOCUMENTO, N.ID_NOTA_FISCAL)SQL";

// One column of an item list: its field, title, format, place and alignment.
struct ColunaItem {
  // The pointers are kept as they are, not copied into strings; the lists below are built from
  // string literals and constants, which outlive the call. An empty formato asks for no special
  // format.
  const char *campo, *titulo, *formato;
  // Millimetres from the left edge of the band. The lists leave a small gap between columns: a
  // column at 128 of width 18 ends at 146 and the next starts at 147.
  double x, largura;
  Align a;
};

// Each column's title in the item list's header and its field in the detail.
void ColunasDosItens(print::SubReport& sub, std::initializer_list<ColunaItem> colunas,
                     const ReportFont& titulo) {
  // Title and field take the same place, width and alignment from one entry, so a column moves as
  // a whole when its entry changes. The bands' heights are the caller's to set.
  for (const ColunaItem& c : colunas) {
    Rotulo(sub.header, c.titulo, c.x, 0, c.largura, titulo, c.a);
    Campo(sub.detail, c.campo, c.x, 0, c.largura, c.formato, c.a, {"Arial", 8});
  }
}

// The detail band of a report of one invoice per group: its title and the invoice's items
// (`itens`, reopened for the current invoice before the band prints) as a sub-report.
void ItensDaNota(print::BandReport& r, data::Query& notas, data::Query& itens,
                 print::DataSetRows& linhas, const char* banda, const std::string& titulo,
                 const char* cabecalho, const char* detalhe,
                 std::initializer_list<ColunaItem> colunas) {
  // This replaces the report's own detail band, its callback and its sub-report, so a report can
  // use the function once. The queries and the row source are kept by reference or address and
  // must live as long as the report; the callers pass members of the same document object.
  Band& d = r.detail;
  d.name = banda;
  d.height = 6;
  Rotulo(d, titulo, 0, 1, 80, {"Arial", 7});
  d.BeforePrint = [&notas, &itens](Band&) {
    // Closing first makes the query run again with the new id. Without this step the sub-report
    // would list the items of the note printed before.
    itens.Close();
    itens.ParamByName("ID_NOTA_FISCAL").SetValue(notas.FieldByName("ID_NOTA_FISCAL").Value());
    itens.Open();
  };
  print::SubReport& sub = r.subReport;
  sub.rows = &linhas;
  sub.header.name = cabecalho;
  sub.header.height = 5;
  sub.header.color = QColor(225, 225, 225);
  sub.detail.name = detalhe;
  sub.detail.height = 4.5;
  ColunasDosItens(sub, colunas, {"Arial", 7});
}

// One copy of the pallet voucher, `y` millimetres from the band's top.
void ViaPallet(Band& b, double y, double w, const std::string& via) {
  // The fields come from the current row of Consulta, so the copies of one voucher show the same
  // data and differ in the `via` text alone. A copy reaches down to its cut line at y + 66, and
  // the caller's step between copies has to be larger than that.
  Logo(b, 0, y);
  Campo(b, "EMPRESA", 30, y, w - 90, "", Align::Left, kNegrito);
  Rotulo(b, "VALE PALLET", 30, y + 6, w - 90, kTitulo);
  Rotulo(b, via, w - 60, y, 60, kNegrito, Align::Right);
  Rotulo(b, "Nota Fiscal:", 0, y + 19, 24);
  Campo(b, "NOTA_SAIDA", 24, y + 19, 25);
  Rotulo(b, "Série:", 50, y + 19, 12);
  Campo(b, "SERIE", 62, y + 19, 12);
  Rotulo(b, "Emissão:", 76, y + 19, 17);
  Campo(b, "DATA_EMISSAO", 93, y + 19, 25, kData);
  Rotulo(b, "Romaneio:", 120, y + 19, 20);
  Campo(b, "SEQUENCIAL_ROMANEIO", 140, y + 19, 20);
  Rotulo(b, "Pedido:", 0, y + 25, 24);
  Campo(b, "SEQUENCIAL_PEDIDO", 24, y + 25, 25);
  Rotulo(b, "Cliente:", 0, y + 31, 24);
  Campo(b, "CLIENTE", 24, y + 31, 100);
  Rotulo(b, "Cidade:", 126, y + 31, 14);
  Campo(b, "CIDADE", 140, y + 31, w - 152);
  Campo(b, "UF", w - 10, y + 31, 10);
  Rotulo(b, "Transportadora:", 0, y + 37, 30);
  Campo(b, "TRANSPORTADORA", 30, y + 37, w - 30);
  Rotulo(b, "Quantidade de Pallets:", 0, y + 44, 45, kTitulo);
  Campo(b, "QUANTIDADE_PALLET", 48, y + 44, 30, "", Align::Left, kTitulo);
  // The line names join the band's name and the copy's text, which keeps them distinct across the
  // copies. The band must therefore have its name before this function is called.
  b.items.push_back(ReportItem::Line(b.name + "Assinatura" + via, QRectF(w - 80, y + 55, 80, 0)));
  Rotulo(b, "Assinatura / Data", w - 80, y + 56, 80, kNormal, Align::Center);
  b.items.push_back(ReportItem::Line(b.name + "Corte" + via, QRectF(0, y + 66, w, 0)));
}

// The instalments of the note of the current row of `notas`, reopened in `faturas`: number,
// due date and value of each, on one line.
std::string TextoFatura(data::Query& faturas, data::Query& notas) {
  // The query stays open after the loop; the next call or the destructor closes it.
  faturas.Close();
  faturas.ParamByName("ID_NOTA_FISCAL").SetValue(notas.FieldByName("ID_NOTA_FISCAL").Value());
  faturas.Open();
  std::string texto;
  int parcela = 0;
  // The number is the position in due-date order, not a stored value: the third row becomes "003".
  // Changing the query's sort would renumber the instalments.
  for (faturas.First(); !faturas.Eof(); faturas.Next()) {
    const Variant vencimento = faturas.FieldByName("DATA_VENCIMENTO").Value();
    // Three spaces part one instalment from the next, two part the fields inside one. A missing
    // due date leaves its place empty and the value still follows. A note without instalments
    // gives an empty text, so the strip prints its caption alone.
    texto += (texto.empty() ? "" : "   ") + FormatFloat("000", ++parcela) + "  " +
             (vencimento.IsNullOrEmpty() ? std::string()
                                         : FormatDateTime("dd/mm/yyyy", vencimento.AsDateTime())) +
             "  " + FormatFloat("#,0.00", faturas.FieldByName("VDUP").AsFloat());
  }
  return texto;
}

// The "FATURA" strip of a note's header from height `y`: a rule named `linha`, the caption and
// the instalments of the note starting (its BeforePrint).
void FaixaFatura(Band& h, const std::string& linha, double y, double w, data::Query& faturas,
                 data::Query& notas) {
  // The strip takes 12 mm: the rule at y, the caption at y + 1 and the text from y + 5 to y + 10.
  // Both callers draw their next rule at y + 12 (64 and 76 on the DANFE, 38 and 50 on the NFS-e),
  // so a taller strip means moving what lies below it.
  h.items.push_back(ReportItem::Line(linha, QRectF(0, y, w, 0)));
  Rotulo(h, "FATURA", 0, y + 1, 30, ReportFont{"Arial", 7});
  ReportItem fatura = ReportItem::Label("lblFatura", "", QRectF(0, y + 5, w, 5), kNormal);
  fatura.wordWrap = true;
  h.items.push_back(fatura);
  // The band is taken from the callback's argument and not captured as `h`, because the callers
  // pass the header of a local group that is later copied into Relatorio.groups. A captured `h`
  // would point to the dead local. The assignment also replaces a BeforePrint set earlier on that
  // header.
  h.BeforePrint = [&faturas, &notas](Band& b) {
    b.Item("lblFatura").text = TextoFatura(faturas, notas);
  };
}

}  // namespace

// linhas_ is built on Consulta and the report is pointed at linhas_, so the derived classes just
// have to give Consulta its SQL to have one detail band per row.
DocumentoAuxiliar::DocumentoAuxiliar(db::Connection& conn)
    : Consulta(&conn), conn_(conn), linhas_(Consulta) {
  // The margins are set in the base constructor so that they are already in place when a derived
  // constructor asks BandWidth() for the width it lays its columns out in.
  Relatorio.marginLeft = Relatorio.marginRight = 10;
  Relatorio.marginTop = Relatorio.marginBottom = 8;
  Relatorio.SetRows(&linhas_);
}

bool DocumentoAuxiliar::Visualiza() {
  return Emite(true);
}

// The one way out for the documents of these classes. False means that the query found no row and
// nothing was shown or printed; true means that there was data, and says nothing of what the user
// did in the preview.
bool DocumentoAuxiliar::Emite(bool visualiza) {
  // Closes Consulta on each way out, the early return and exceptions included, so the methods
  // below need no closing of their own for it.
  struct Fecha {
    data::Query& q;
    ~Fecha() { q.Close(); }
  } fecha{Consulta};
  // An open query is closed first so that the parameters just set, and list rows just written,
  // take effect on the new Open.
  Consulta.Close();
  Consulta.Open();
  if (Consulta.IsEmpty()) return false;
  // The mark is set before the logo is read, so a company without a usable logo costs one attempt
  // and not one per print. Bytes that do not form an image leave a null picture, and the document
  // still goes out without its logo.
  if (!logo_->carregado) {
    logo_->carregado = true;
    const std::string bytes = LogotipoEmpresa(conn_);
    logo_->imagem.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  // These are the bands in which the constructors put a logo. Group footers, page footers and
  // sub-reports are not visited, so a logo placed there would stay blank.
  std::vector<Band*> bandas{&Relatorio.title, &Relatorio.pageHeader, &Relatorio.detail,
                            &Relatorio.summary};
  // Taken by reference, because the addresses collected must be those of the headers inside the
  // report and not of loop copies.
  for (print::ReportGroup& g : Relatorio.groups) bandas.push_back(&g.header);
  for (Band* b : bandas)
    for (ReportItem& i : b->items)
      if (i.kind == ItemKind::Image) i.image = logo_->imagem;
  // Direct printing has to lay the report out with Prepare before its pages exist to be sent. The
  // preview is given the report itself and Execute deals with the rest.
  if (!visualiza) {
    Relatorio.Prepare();
    print::PrintPages(Relatorio, "");
    return true;
  }
  TF_Preview preview;
  preview.setWindowTitle(QString::fromStdString(Relatorio.Title));
  preview.Execute(Relatorio);
  return true;
}

// The whole voucher is one detail band of 80 mm, so several occurrence reports of one note follow
// each other down the page, parted by the cut line at 76.
ValeDevolucao::ValeDevolucao(db::Connection& conn) : DocumentoAuxiliar(conn) {
  Consulta.SQL.SetText(kSqlVoucher);
  Relatorio.Title = "Vale Devolução";
  Band& b = Relatorio.detail;
  b.name = "ppDetailVoucher";
  b.height = 80;
  // Positions on the right are counted back from this width, so the voucher adapts if the margins
  // change; those on the left are fixed millimetres.
  const double w = Relatorio.BandWidth();
  Logo(b, 0, 0);
  Campo(b, "EMPRESA", 30, 0, w - 90, "", Align::Left, kNegrito);
  Rotulo(b, "VALE DEVOLUÇÃO", 30, 6, w - 90, kTitulo);
  Rotulo(b, "Boletim de Ocorrência:", w - 60, 0, 42, kNegrito, Align::Right);
  Campo(b, "ID_BOLETIM_OCORRENCIA_DEV", w - 18, 0, 18, "", Align::Right);
  Rotulo(b, "Data:", w - 60, 6, 42, kNegrito, Align::Right);
  Campo(b, "DATA", w - 18, 6, 18, kData, Align::Right);
  Rotulo(b, "Cliente:", 0, 20, 26);
  Campo(b, "CODIGO_CLIENTE", 26, 20, 18);
  Campo(b, "CLIENTE", 46, 20, w - 46);
  Rotulo(b, "CNPJ/CPF:", 0, 26, 26);
  Campo(b, "CGC", 26, 26, 50);
  Rotulo(b, "Nota de Entrada:", 0, 32, 32);
  Campo(b, "NOTA_ENTRADA", 32, 32, 25);
  Rotulo(b, "Série:", 60, 32, 12);
  Campo(b, "SERIE", 72, 32, 12);
  Rotulo(b, "Emissão:", 86, 32, 17);
  Campo(b, "DATA_EMISSAO", 103, 32, 25, kData);
  Rotulo(b, "Valor do Vale: R$", 0, 40, 40, kTitulo);
  Campo(b, "VALOR_TOTAL", 42, 40, 40, kMoeda, Align::Left, kTitulo);
  Rotulo(b, "Observação:", 0, 48, 26);
  // Built by hand and not through Campo because the text must wrap. The signature rule lies 18 mm
  // below its top, which is the room that a long note has.
  ReportItem observacao =
      ReportItem::Field("ppVoucherObservacao", "OBSERVACAO", QRectF(26, 48, w - 26, 5), kNormal);
  observacao.wordWrap = true;
  b.items.push_back(observacao);
  b.items.push_back(ReportItem::Line("ppVoucherAssinatura", QRectF(w - 80, 66, 80, 0)));
  Rotulo(b, "Assinatura", w - 80, 67, 80, kNormal, Align::Center);
  b.items.push_back(ReportItem::Line("ppVoucherCorte", QRectF(0, 76, w, 0)));
}

// The parameter is spelt ID_NOTAFISCAL in this query, unlike the others. It must be set before
// Visualiza, which opens the query.
bool ValeDevolucao::Imprime(double idNotaFiscal) {
  Consulta.ParamByName("ID_NOTAFISCAL").SetValue(Variant(idNotaFiscal));
  return Visualiza();
}

// The column titles stand in the page header and the values in the detail band, at the same x
// positions, so a column has to be moved in both places.
CanhotosPendentes::CanhotosPendentes(db::Connection& conn) : DocumentoAuxiliar(conn) {
  Consulta.SQL.SetText(kSqlCanhotos);
  Relatorio.Title = "Canhotos Pendentes";
  const double w = Relatorio.BandWidth();
  Band& cabecalho = Relatorio.pageHeader;
  cabecalho.name = "ppHeaderCanhotos";
  cabecalho.height = 30;
  Logo(cabecalho, 0, 0);
  Campo(cabecalho, "EMPRESA", 30, 0, w - 30, "", Align::Left, kNegrito);
  Rotulo(cabecalho, "RELAÇÃO DE CANHOTOS PENDENTES", 30, 7, w - 30, kTitulo);
  Rotulo(cabecalho, "Nota", 0, 24, 25);
  Rotulo(cabecalho, "Série", 27, 24, 12);
  Rotulo(cabecalho, "Emissão", 41, 24, 25);
  Rotulo(cabecalho, "Romaneio", 68, 24, 22, kNegrito, Align::Right);
  Rotulo(cabecalho, "Valor", w - 35, 24, 35, kNegrito, Align::Right);
  cabecalho.items.push_back(ReportItem::Line("ppHeaderCanhotosLinha", QRectF(0, 29, w, 0)));

  // A new customer code starts a new group header. Grouping compares neighbouring rows, so it
  // depends on the query sorting by customer.
  print::ReportGroup cliente;
  cliente.field = "CODIGO_CLIENTE";
  cliente.header.name = "ppGroupCliente";
  cliente.header.height = 7;
  Rotulo(cliente.header, "Cliente:", 0, 1, 16);
  Campo(cliente.header, "CODIGO_CLIENTE", 16, 1, 18, "", Align::Left, kNegrito);
  Campo(cliente.header, "CLIENTE", 36, 1, w - 76, "", Align::Left, kNegrito);
  Campo(cliente.header, "CIDADE", w - 40, 1, 30);
  Campo(cliente.header, "UF", w - 8, 1, 8);
  // The group is added once its header is complete: the report gets a copy, and later changes to
  // `cliente` would not reach it.
  Relatorio.groups.push_back(cliente);

  Band& d = Relatorio.detail;
  d.name = "ppDetailCanhotos";
  d.height = 5;
  Campo(d, "NOTA_SAIDA", 0, 0, 25);
  Campo(d, "SERIE", 27, 0, 12);
  Campo(d, "DATA_EMISSAO", 41, 0, 25, kData);
  Campo(d, "SEQUENCIAL_ROMANEIO", 68, 0, 22, "", Align::Right);
  Campo(d, "VALOR_TOTAL", w - 35, 0, 35, kMoeda, Align::Right);

  Band& s = Relatorio.summary;
  s.name = "ppSummaryCanhotos";
  s.height = 8;
  s.items.push_back(ReportItem::Line("ppSummaryCanhotosLinha", QRectF(0, 1, w, 0)));
  Rotulo(s, "Notas pendentes:", 0, 2, 35);
  // Counts the notes listed over the whole report, as it sits in the summary band; it is a count
  // of rows and not a sum of values.
  ReportItem total;
  total.name = "ppSummaryCanhotosQuantidade";
  total.kind = ItemKind::Summary;
  total.summary = print::SummaryKind::Count;
  total.field = "SEQUENCIAL_NOTA_SAIDA";
  total.rect = QRectF(36, 2, 20, 5);
  total.font = kNegrito;
  s.items.push_back(total);
}

// Has no parameter to set: the loads must already be in list key 14.
bool CanhotosPendentes::Imprime() {
  return Visualiza();
}

// One detail band per note holds four copies of the same voucher, two for the customer and two for
// the carrier.
ValePallet::ValePallet(db::Connection& conn) : DocumentoAuxiliar(conn) {
  Consulta.SQL.SetText(kSqlValePallet);
  Relatorio.Title = "Vale Pallet";
  Band& b = Relatorio.detail;
  b.name = "ppDetailValePallet";
  const double w = Relatorio.BandWidth();
  const char* const vias[] = {"1º Via: Cliente", "2º Via: Cliente", "1º Via: Transportadora",
                              "2º Via: Transportadora"};
  // The copies start at 0, 70, 140 and 210 mm, which leaves 4 mm under each cut line, and the band
  // ends up 280 mm high. Adding a copy to `vias` makes the band 70 mm higher by itself.
  double y = 0;
  for (const char* via : vias) {
    ViaPallet(b, y, w, via);
    y += 70;
  }
  b.height = y;
}

// Sets the parameter before Visualiza opens the query. A false result covers a cancelled note, one
// without pallets and one without a load.
bool ValePallet::Imprime(double idNotaFiscal) {
  Consulta.ParamByName("P_ID_NOTA_FISCAL").SetValue(Variant(idNotaFiscal));
  return Visualiza();
}

// itens_ reads from the item query, which ItensDaNota reopens for each note; the base's rows walk
// Consulta, one note at a time.
DanfeConferencia::DanfeConferencia(db::Connection& conn)
    : DocumentoAuxiliar(conn),
      Q_DanfeConferenciaItem(&conn),
      Q_DanfeConferenciaFatura(&conn),
      itens_(Q_DanfeConferenciaItem) {
  Consulta.SQL.SetText(kSqlDanfeConferencia);
  Q_DanfeConferenciaItem.SQL.SetText(kSqlDanfeConferenciaItem);
  Q_DanfeConferenciaFatura.SQL.SetText(kSqlDanfeConferenciaFatura);
  Relatorio.Title = "DANFE Conferência";
  const double w = Relatorio.BandWidth();
  const ReportFont pequena{"Arial", 7};

  // The group changes with the note's id and not its number, as two series may share a number.
  // Each note starts on a new page.
  print::ReportGroup nota;
  nota.field = "ID_NOTA_FISCAL";
  nota.NewPage = true;
  Band& h = nota.header;
  h.name = "ppGroupHeaderBand2";
  h.height = 86;
  Logo(h, 0, 0);
  Campo(h, "EMITENTE", 30, 0, 80, "", Align::Left, kNegrito);
  Campo(h, "ENDERECO_EMITENTE", 30, 6, 80);
  Campo(h, "CIDADE_EMITENTE", 30, 11, 80);
  Rotulo(h, "CNPJ:", 30, 16, 12);
  Campo(h, "CNPJ_EMITENTE", 42, 16, 60);
  Rotulo(h, "DANFE", 112, 0, 30, kTitulo, Align::Center);
  Campo(h, "TIPO", 112, 7, 30, "", Align::Center);
  Rotulo(h, "Nº", 112, 12, 8);
  Campo(h, "NUMERO_DOCUMENTO", 120, 12, 22);
  Rotulo(h, "Série", 112, 17, 10);
  Campo(h, "SERIE", 122, 17, 20);
  // The stamp, in large letters beside the number.
  for (const char* nome : {"ppLabel75", "ppLabel76", "ppLabel77"}) {
    // The ninth character of the name chooses the height: '5' gives 0, '6' gives 7 and '7' gives
    // 14. Renaming a label without care would move it to the third line.
    const double y = nome[8] == '5' ? 0 : nome[8] == '6' ? 7 : 14;
    // Created without text; Carimbo fills the three labels in, and finds them by these names.
    h.items.push_back(ReportItem::Label(nome, "", QRectF(145, y, w - 145, 7), {"Arial", 16, true},
                                        Align::Center));
    h.items.back().color = QColor(200, 0, 0);
  }
  h.items.push_back(ReportItem::Line("ppLinhaChave", QRectF(0, 23, w, 0)));
  Rotulo(h, "CHAVE DE ACESSO", 0, 24, 60, pequena);
  Campo(h, "CHAVE_ACESSO", 0, 28, w);
  Rotulo(h, "NATUREZA DA OPERAÇÃO", 0, 34, 90, pequena);
  Campo(h, "NATUREZA_OPERACAO", 0, 38, 110);
  Rotulo(h, "PROTOCOLO DE AUTORIZAÇÃO DE USO", 112, 34, w - 112, pequena);
  Campo(h, "NUMERO_PROTOCOLO", 112, 38, w - 112);
  h.items.push_back(ReportItem::Line("ppLinhaDestinatario", QRectF(0, 44, w, 0)));
  Rotulo(h, "DESTINATÁRIO / REMETENTE", 0, 45, 90, pequena);
  Campo(h, "DESTINATARIO", 0, 49, 120);
  Rotulo(h, "CNPJ / CPF", 122, 45, 40, pequena);
  Campo(h, "CNPJ_DESTINATARIO", 122, 49, 40);
  Rotulo(h, "DATA DA EMISSÃO", 164, 45, w - 164, pequena);
  Campo(h, "DATA_EMISSAO", 164, 49, w - 164, kData);
  Campo(h, "ENDERECO_DESTINATARIO", 0, 55, 90);
  Campo(h, "BAIRRO_DESTINATARIO", 92, 55, 40);
  Campo(h, "CEP_DESTINATARIO", 134, 55, 28);
  Rotulo(h, "DATA DA SAÍDA", 164, 54, w - 164, pequena);
  Campo(h, "DATA_SAIDA_ENTRADA", 164, 58, w - 164, kData);
  // ppGroupHeaderBand2BeforePrint: the instalments of the NF-e starting.
  FaixaFatura(h, "ppLinhaFatura", 64, w, Q_DanfeConferenciaFatura, Consulta);
  h.items.push_back(ReportItem::Line("ppLinhaValores", QRectF(0, 76, w, 0)));
  Rotulo(h, "VALOR TOTAL DOS PRODUTOS", 0, 77, 60, pequena);
  Campo(h, "VALOR_PRODUTOS", 0, 81, 60, kMoeda);
  Rotulo(h, "VALOR TOTAL DA NOTA", w - 60, 77, 60, pequena, Align::Right);
  Campo(h, "VALOR_TOTAL", w - 60, 81, 60, kMoeda, Align::Right, kNegrito);
  // The header is finished at this point and is copied into the report. From here on it has to be
  // reached through Relatorio.groups, as Carimbo does.
  Relatorio.groups.push_back(nota);

  // ppDetailBand2BeforePrint: the items of the NF-e printed.
  ItensDaNota(Relatorio, Consulta, Q_DanfeConferenciaItem, itens_, "ppDetailBand2",
              "DADOS DOS PRODUTOS / SERVIÇOS", "ppItensCabecalho", "ppItens",
              {{"CODIGO_PRODUTO", "CÓDIGO", "", 0, 18, Align::Left},
               {"DESCRICAO", "DESCRIÇÃO", "", 19, 62, Align::Left},
               {"NCM", "NCM", "", 82, 16, Align::Left},
               {"CST_ICMS", "CST", "", 99, 8, Align::Left},
               {"CFOP", "CFOP", "", 108, 10, Align::Left},
               {"UNIDADE", "UN", "", 119, 8, Align::Left},
               {"QUANTIDADE", "QUANT.", "#,0.000", 128, 18, Align::Right},
               {"VALOR_UNITARIO", "V. UNIT.", "#,0.0000", 147, 20, Align::Right},
               {"VALOR_TOTAL", "V. TOTAL", kMoeda, 168, w - 168, Align::Right}});
}

// The band callbacks leave these two queries open after the last note, so they are closed here.
// Consulta needs no such care, as Emite closes it.
DanfeConferencia::~DanfeConferencia() {
  Q_DanfeConferenciaItem.Close();
  Q_DanfeConferenciaFatura.Close();
}

// Writes to the header stored in the report, so it has to be called before Imprime to show on the
// pages. The text stays for later prints of the same object, and is the same on all the notes of
// the list.
void DanfeConferencia::Carimbo(const std::string& linha1, const std::string& linha2,
                               const std::string& linha3) {
  Band& h = Relatorio.groups.front().header;
  h.Item("ppLabel75").text = linha1;
  h.Item("ppLabel76").text = linha2;
  h.Item("ppLabel77").text = linha3;
}

bool DanfeConferencia::Imprime(bool visualiza) {
  return Emite(visualiza);
}

// Each CT-e is a group with a page of its own. Its header callback gathers the service and cargo
// lines as text, and its detail callback reopens the originating documents for the sub-report.
// ConhecimentoManual builds on this layout and alters it by captions, field names and band
// positions, so changes here must be checked there too.
DacteConferencia::DacteConferencia(db::Connection& conn)
    : DocumentoAuxiliar(conn), Q_DocDacte(&conn), Q_ServicoDacte(&conn), documentos_(Q_DocDacte) {
  Consulta.SQL.SetText(kSqlDacteConferencia);
  Q_DocDacte.SQL.SetText(kSqlDocDacte);
  Q_ServicoDacte.SQL.SetText(kSqlServicoDacte);
  Relatorio.Title = "DACTE Conferência";
  const double w = Relatorio.BandWidth();
  const ReportFont pequena{"Arial", 7};
  // The counter restarts with each layout, so printing from the preview shows the same page labels
  // as the preview did.
  Relatorio.BeforePrint = [this](print::BandReport&) { paginas_ = 0; };

  print::ReportGroup cte;
  cte.field = "ID_CTE";
  cte.NewPage = true;
  Band& h = cte.header;
  h.name = "ppHeaderBand1";
  h.height = 56;
  Logo(h, 0, 0);
  Campo(h, "EMITENTE", 30, 0, 80, "", Align::Left, kNegrito);
  Rotulo(h, "CNPJ:", 30, 6, 12);
  Campo(h, "CNPJ_EMITENTE", 42, 6, 60);
  Rotulo(h, "DACTE", 112, 0, 30, kTitulo, Align::Center);
  Rotulo(h, "Nº", 112, 7, 8);
  Campo(h, "NUMERO_DOCUMENTO", 120, 7, 22);
  Rotulo(h, "Série", 112, 12, 10);
  Campo(h, "SERIE", 122, 12, 20);
  Rotulo(h, "Documento para Conferência", 145, 0, w - 160, {"Arial", 12, true}, Align::Center);
  h.items.push_back(
      ReportItem::Label("ppLabelPagina", "", QRectF(w - 15, 0, 15, 5), kNormal, Align::Right));
  h.items.push_back(ReportItem::Line("ppLinhaChave", QRectF(0, 18, w, 0)));
  Rotulo(h, "CHAVE DE ACESSO", 0, 19, 60, pequena);
  Campo(h, "CHAVE_ACESSO", 0, 23, 130);
  Rotulo(h, "DATA DA EMISSÃO", 164, 19, w - 164, pequena);
  Campo(h, "DATA_EMISSAO", 164, 23, w - 164, kData);
  h.items.push_back(ReportItem::Line("ppLinhaPartes", QRectF(0, 29, w, 0)));
  Rotulo(h, "REMETENTE", 0, 30, 90, pequena);
  Campo(h, "REMETENTE", 0, 34, 94);
  Rotulo(h, "DESTINATÁRIO", 96, 30, 90, pequena);
  Campo(h, "DESTINATARIO", 96, 34, w - 96);
  h.items.push_back(ReportItem::Line("ppLinhaValores", QRectF(0, 40, w, 0)));
  Rotulo(h, "VALOR TOTAL DA CARGA", 0, 41, 60, pequena);
  Campo(h, "VALOR_TOTAL_CARGA", 0, 45, 60, kMoeda);
  Rotulo(h, "VALOR TOTAL DA PRESTAÇÃO", w - 60, 41, 60, pequena, Align::Right);
  Campo(h, "VALOR_PRESTACAO_SERVICO_TOTAL", w - 60, 45, 60, kMoeda, Align::Right, kNegrito);
  h.items.push_back(ReportItem::Line("ppLinhaServicos", QRectF(0, 51, w, 0)));
  Rotulo(h, "COMPONENTES DO VALOR DA PRESTAÇÃO E QUANTIDADES DA CARGA", 0, 52, w, pequena);
  // Both labels are made at the top left corner and then moved down by name; moveTop keeps their
  // size. They need their own names because the callback writes to them.
  for (const char* nome : {"ppServicos", "ppCarga"})
    h.items.push_back(ReportItem::Label(nome, "", QRectF(0, 0, w, 5), {"Arial", 8}));
  h.Item("ppServicos").rect.moveTop(56);
  h.Item("ppCarga").rect.moveTop(61);
  // Takes the place of the height set above: the two lines lie at 56 and 61 and are 5 mm high, so
  // the header needs more than 66.
  h.height = 67;
  // Captures `this` and works on the band it is given, as `h` belongs to a local group that is
  // copied into the report below. The document object must therefore not go away while its report
  // is in use.
  h.BeforePrint = [this](Band& b) {
    b.Item("ppLabelPagina").text = "1/" + std::to_string(++paginas_);
    Q_ServicoDacte.Close();
    Q_ServicoDacte.ParamByName("ID_CTE").SetValue(Consulta.FieldByName("ID_CTE").Value());
    Q_ServicoDacte.Open();
    std::string servicos, carga;
    for (; !Q_ServicoDacte.Eof(); Q_ServicoDacte.Next()) {
      // ORDEM 1 rows are money and get two decimals, the others are cargo quantities and get
      // three. The two texts grow apart from each other: rows Freight 100 and KG 50 put "Freight:
      // ..." on the first line and "KG: ..." on the second. A CT-e without rows clears both lines,
      // so nothing stays from the CT-e before.
      const bool componente = Q_ServicoDacte.FieldByName("ORDEM").AsInteger() == 1;
      std::string& linha = componente ? servicos : carga;
      linha += (linha.empty() ? "" : "   ") + Q_ServicoDacte.FieldByName("DESCRICAO").AsString() +
               ": " +
               FormatFloat(componente ? "#,0.00" : "#,0.000",
                           Q_ServicoDacte.FieldByName("VALOR").AsFloat());
    }
    // Closed at once since the texts are already built, which is why the destructor does not
    // mention this query.
    Q_ServicoDacte.Close();
    b.Item("ppServicos").text = servicos;
    b.Item("ppCarga").text = carga;
  };
  Relatorio.groups.push_back(cte);

  Band& d = Relatorio.detail;
  d.name = "ppDetailBand6";
  d.height = 6;
  Rotulo(d, "DOCUMENTOS ORIGINÁRIOS", 0, 1, 80, pequena);
  // Runs for each CT-e before the sub-report reads its rows. ConhecimentoManual keeps this
  // callback and calls it from its own.
  d.BeforePrint = [this](Band&) {
    Q_DocDacte.Close();
    Q_DocDacte.ParamByName("ID_CTE").SetValue(Consulta.FieldByName("ID_CTE").Value());
    Q_DocDacte.Open();
  };
  print::SubReport& sub = Relatorio.subReport;
  sub.rows = &documentos_;
  sub.detail.name = "ppDocumentos";
  sub.detail.height = 4.5;
  Campo(sub.detail, "TIPO", 0, 0, 12, "", Align::Left, {"Arial", 8});
  Campo(sub.detail, "DOCUMENTO", 14, 0, w - 14, "", Align::Left, {"Arial", 8});
}

// The document query stays open after the last CT-e, because the sub-report reads it once the
// callback has returned.
DacteConferencia::~DacteConferencia() {
  Q_DocDacte.Close();
}

// The plain form prints the CT-e selection stored under list key 5.
bool DacteConferencia::Imprime() {
  return Imprime(5);
}

// The key must be set before each print, as the query has no value of its own for it.
bool DacteConferencia::Imprime(int chaveLista) {
  Consulta.ParamByName("CHAVE_LISTA").SetValue(Variant(chaveLista));
  return Visualiza();
}

// The base constructor has already built the whole DACTE layout, and this one edits it in place:
// the title, the access key strip, and a vehicle line above the documents.
ConhecimentoManual::ConhecimentoManual(db::Connection& conn)
    : DacteConferencia(conn), Q_DacteTransportador(&conn) {
  Q_DacteTransportador.SQL.SetText(kSqlDacteTransportador);
  Relatorio.Title = "Conhecimento de Transporte";
  const double w = Relatorio.BandWidth();
  // A paper bill: its own title where the DACTE names the access key.
  Band& h = Relatorio.groups.front().header;
  // The items are recognised by their caption or field, so a change of "DACTE", "CHAVE DE ACESSO"
  // or CHAVE_ACESSO in the base constructor would make this loop miss them without an error. The
  // key is hidden and not removed, which leaves the other items where they are.
  for (ReportItem& i : h.items) {
    if (i.text == "DACTE") i.text = "CTRC";
    if (i.text == "CHAVE DE ACESSO" || i.field == "CHAVE_ACESSO") i.visible = false;
  }
  // Takes the strip left free by the hidden key. The width of 160 stops short of the emission
  // date, which starts at 164 and stays visible.
  h.items.push_back(ReportItem::Label("ppLabelRCT",
                                      "CONHECIMENTO DE TRANSPORTE RODOVIÁRIO DE CARGAS",
                                      QRectF(0, 21, 160, 5), kNegrito));
  Band& d = Relatorio.detail;
  d.name = "ppDetailBand15";
  // The vehicles above the documents.
  for (ReportItem& i : d.items) i.rect.translate(0, 10);
  d.height += 10;
  d.items.insert(
      d.items.begin(),
      {ReportItem::Label("ppLabelVeiculos", "VEÍCULOS", QRectF(0, 1, 80, 5), {"Arial", 7}),
       ReportItem::Label("ppVeiculos", "", QRectF(0, 5, w, 5), {"Arial", 8})});
  // The base's callback is copied into the new one before it is replaced, and runs first. Without
  // that call the originating documents would not be reopened for the current CT-e.
  d.BeforePrint = [this, documentos = d.BeforePrint](Band& b) {
    documentos(b);
    Q_DacteTransportador.Close();
    Q_DacteTransportador.ParamByName("ID_CTE").SetValue(Consulta.FieldByName("ID_CTE").Value());
    Q_DacteTransportador.Open();
    std::string veiculos;
    for (; !Q_DacteTransportador.Eof(); Q_DacteTransportador.Next()) {
      // One vehicle reads as type, wheel type and plate/state, as in "Tração Truck" followed by
      // the plate. Traction units come before trailers because the query sorts the wheel type
      // downwards, with '00' last.
      std::string v = Q_DacteTransportador.FieldByName("TIPO_VEICULO").AsString() + " " +
                      Q_DacteTransportador.FieldByName("TIPO_RODADO").AsString() + " " +
                      Q_DacteTransportador.FieldByName("PLACA_VEICULO").AsString() + "/" +
                      Q_DacteTransportador.FieldByName("UF").AsString();
      const std::string rntrc = Q_DacteTransportador.FieldByName("RNTRC_PROPRIETARIO").AsString();
      // The owner's registration is left out with its caption when there is none, so no bare
      // "RNTRC" is printed.
      if (!rntrc.empty()) v += " RNTRC " + rntrc;
      veiculos += (veiculos.empty() ? "" : "   ") + v;
    }
    Q_DacteTransportador.Close();
    b.Item("ppVeiculos").text = veiculos;
  };
}

ConhecimentoManual::~ConhecimentoManual() {
  Q_DacteTransportador.Close();
}

// The base is named because this method hides the base's overloads of Imprime, so a plain
// Imprime(25) would not compile. Manual bills have their own list, key 25.
bool ConhecimentoManual::Imprime() {
  return DacteConferencia::Imprime(25);
}

// Ordinary CT-es come first, then the manual bills, each from its own list. An empty list just
// shows nothing, as the result of Imprime is not looked at. Each report lives in its own block, so
// the first has closed its queries before the second is built. `habilita` is called with false
// before a report and with true after it.
void ConferenciasCTe(db::Connection& conn, bool normais, bool manuais,
                     const std::function<void(bool)>& habilita) {
  if (normais) {
    DacteConferencia relatorio(conn);
    habilita(false);
    relatorio.Imprime();
    habilita(true);
  }
  if (manuais) {
    ConhecimentoManual relatorio(conn);
    habilita(false);
    relatorio.Imprime();
    habilita(true);
  }
}

// One group is one page of an invoice: the detail callback loads that page's items, and the footer
// shows either the totals or a continuation line. Imprime has to run first, as it prepares list
// key 13, the company name and the page size that the callbacks use.
ComprovanteEntrega::ComprovanteEntrega(db::Connection& conn)
    : DocumentoAuxiliar(conn),
      Q_Comprovante(&conn),
      Q_ComprovanteTotal(&conn),
      Q_ComprovanteTitulos(&conn),
      Q_ComprovanteRastreabilidade(&conn),
      itens_(Q_Comprovante),
      rastreabilidade_(Q_ComprovanteRastreabilidade) {
  Consulta.SQL.SetText(kSqlComprovanteQuebra);
  // Fetches one page of items by number range. The computed columns come from the same text as the
  // totals query below, so that the lines on the pages add up to the printed totals.
  Q_Comprovante.SQL.SetText(std::string("SELECT I.NUMERO_ITEM, I.CODIGO_PRODUTO, I.DESCRICAO, "
                                        "I.UNIDADE, I.QUANTIDADE, I.VALOR_UNITARIO,") +
                            kColunasComprovante +
                            " FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL "
                            "AND I.NUMERO_ITEM BETWEEN :INICIO AND :FIM ORDER BY I.NUMERO_ITEM");
  // Sums all the items of the invoice, not those of the last page, since the totals appear once at
  // the end. The rounding is done per item before the sum, as on the printed lines.
  Q_ComprovanteTotal.SQL.SetText(
      std::string("SELECT COUNT(*) ITENS, SUM(C.PESO) PESO, SUM(C.QUANTIDADE_VOLUMES) "
                  "QUANTIDADE_VOLUMES, SUM(C.VALOR_TOTAL) VALOR_TOTAL_GERAL FROM (SELECT") +
      kColunasComprovante +
      " FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL) C");
  Q_ComprovanteTitulos.SQL.SetText(kSqlComprovanteTitulos);
  Q_ComprovanteRastreabilidade.SQL.SetText(kSqlComprovanteRastreabilidade);
  Relatorio.Title = "Comprovante de Entrega";
  const double w = Relatorio.BandWidth();
  const ReportFont pequena{"Arial", 7};

  print::ReportGroup pagina;
  // PAGINA joins the invoice id and the page number: page 2 of invoice 25 gives 25 * 10000 + 2 =
  // 250002. Two invoices thus never share a value as long as none reaches 10000 pages, and a new
  // value starts a new sheet.
  pagina.field = "PAGINA";
  pagina.NewPage = true;
  Band& h = pagina.header;
  h.name = "ppGroupHeaderBand7";
  h.height = 30;
  Logo(h, 0, 0);
  Campo(h, "EMPRESA", 30, 0, 110, "", Align::Left, kNegrito);
  Rotulo(h, "COMPROVANTE DE ENTREGA", 30, 6, 110, kTitulo);
  Rotulo(h, "Página", w - 40, 0, 14);
  Campo(h, "QUEBRA", w - 26, 0, 10, "0", Align::Right);
  Rotulo(h, "de", w - 16, 0, 6);
  Campo(h, "QUEBRA_FINAL", w - 10, 0, 10, "0", Align::Right);
  h.items.push_back(
      ReportItem::Label("lblVia", "", QRectF(w - 40, 6, 40, 5), kNegrito, Align::Right));
  // The first layout of the receipts is their first copy; a later one (printed from the
  // preview) a second.
  Relatorio.BeforePrint = [this](print::BandReport& r) {
    // The label is reached through the report when printing starts, by which time the group has
    // been added. Imprime does not reset the counter, so a second call on the same object goes on
    // with the second copy.
    r.groups.front().header.Item("lblVia").text = execucoes_++ == 0 ? "1a. Via" : "2a. Via";
  };
  Rotulo(h, "Nota Fiscal:", 0, 17, 22);
  Campo(h, "NUMERO_DOCUMENTO", 22, 17, 24);
  Rotulo(h, "Série:", 48, 17, 12);
  Campo(h, "SERIE", 60, 17, 10);
  Rotulo(h, "Emissão:", 72, 17, 16);
  Campo(h, "DATA_EMISSAO", 88, 17, 24, kData);
  Rotulo(h, "Cliente:", 0, 23, 22);
  Campo(h, "CLIENTE", 22, 23, 110);
  Campo(h, "CPF_CNPJ", 134, 23, w - 134);

  // The page's items.
  Band& d = Relatorio.detail;
  d.name = "ppDetailBand8";
  d.height = 1;
  d.BeforePrint = [this](Band&) {
    // What the footer needs is stored in members here, while Consulta stands on this page's row,
    // so the footer does not depend on where Consulta has moved to when it prints.
    const int quebra = Consulta.FieldByName("QUEBRA").AsInteger();
    ultimaPagina_ = quebra == Consulta.FieldByName("QUEBRA_FINAL").AsInteger();
    // The payment receipt needs the company's parameter and no traceability rows. The test relies
    // on Imprime having opened the traceability query before the layout; its answer covers all the
    // selected orders and not just this invoice's.
    recibo_ = Consulta.FieldByName("IMPRIME_RECIBO_PGTO_ENTREGA").AsInteger() == 1 &&
              Q_ComprovanteRastreabilidade.IsEmpty();
    cliente_ = Consulta.FieldByName("CLIENTE").AsString();
    documento_ = Consulta.FieldByName("CPF_CNPJ").AsString();
    Q_Comprovante.Close();
    Q_Comprovante.ParamByName("ID_NOTA_FISCAL")
        .SetValue(Consulta.FieldByName("ID_NOTA_FISCAL").Value());
    // Turns the page number into an item range. With 13 items a page, page 2 asks for 2 * 13 - 12
    // = 14 to 26; an invoice of 30 items has a page 3 that asks for 27 to 39 and gets four. The
    // paging query must have been given the same page size, or the items would not match the
    // pages.
    Q_Comprovante.ParamByName("INICIO").SetValue(Variant(quebra * linhas_ - (linhas_ - 1)));
    Q_Comprovante.ParamByName("FIM").SetValue(Variant(quebra * linhas_));
    Q_Comprovante.Open();
  };
  print::SubReport& sub = Relatorio.subReport;
  sub.rows = &itens_;
  sub.header.name = "ppItensComprovante";
  sub.header.height = 5;
  sub.detail.name = "ppDetailBand10";
  sub.detail.height = 4.5;
  ColunasDosItens(sub,
                  {{"CODIGO_PRODUTO", "CÓDIGO", "", 0, 18, Align::Left},
                   {"DESCRICAO", "DESCRIÇÃO", "", 19, 70, Align::Left},
                   {"UNIDADE", "UN", "", 90, 8, Align::Left},
                   {"QUANTIDADE_VOLUMES", "VOLUMES", "#,0", 99, 16, Align::Right},
                   {"PESO", "PESO", "#,0.000", 116, 20, Align::Right},
                   {"VALOR_UNITARIO", "V. UNIT.", "#,0.0000", 137, 22, Align::Right},
                   {"VALOR_TOTAL", "V. TOTAL", kMoeda, 160, w - 160, Align::Right}},
                  pequena);

  // The last page's totals, titles and receipt; a filler on the others.
  Band& f = pagina.footer;
  f.name = "ppGroupFooterBand4";
  f.height = 30;
  // The five labels start at the same spot and are then moved down by name. The continuation line
  // stays at the top, where it can lie over the others' space because the two sets are not shown
  // together.
  for (const char* nome : {"lblContinua", "lblItens", "lblTotais", "lblTitulos", "lblRecibo"})
    f.items.push_back(ReportItem::Label(nome, "", QRectF(0, 0, w, 5), kNormal));
  f.Item("lblContinua").text =
      "......................................... Continua na próxima "
      "página .........................................";
  f.Item("lblItens").rect.moveTop(2);
  f.Item("lblTotais").rect.moveTop(8);
  f.Item("lblTitulos").rect.moveTop(14);
  f.Item("lblTitulos").wordWrap = true;
  f.Item("lblRecibo").rect.moveTop(22);
  f.Item("lblRecibo").wordWrap = true;
  f.BeforePrint = [this](Band& b) {
    // Visibility is set on each page, in both directions, since the same band serves all the pages
    // of all the invoices. The receipt also depends on the flag set in the detail callback.
    b.Item("lblContinua").visible = !ultimaPagina_;
    for (const char* nome : {"lblItens", "lblTotais", "lblTitulos"})
      b.Item(nome).visible = ultimaPagina_;
    b.Item("lblRecibo").visible = ultimaPagina_ && recibo_;
    // The pages before the last need no totals, so the queries below are skipped. Texts left from
    // an earlier invoice do no harm as their labels have just been hidden.
    if (!ultimaPagina_) return;
    // The id is read from the parameter of the item query, which the detail callback set for this
    // page, and not from Consulta.
    const Variant id = Q_Comprovante.ParamByName("ID_NOTA_FISCAL").Value();
    Q_ComprovanteTotal.Close();
    Q_ComprovanteTotal.ParamByName("ID_NOTA_FISCAL").SetValue(id);
    Q_ComprovanteTotal.Open();
    const double total = Q_ComprovanteTotal.FieldByName("VALOR_TOTAL_GERAL").AsFloat();
    b.Item("lblItens").text =
        "Itens: " + FormatFloat("0", Q_ComprovanteTotal.FieldByName("ITENS").AsFloat());
    b.Item("lblTotais").text =
        "Volumes: " +
        FormatFloat("#,0", Q_ComprovanteTotal.FieldByName("QUANTIDADE_VOLUMES").AsFloat()) +
        "   Peso: " + FormatFloat("#,0.000", Q_ComprovanteTotal.FieldByName("PESO").AsFloat()) +
        "   Valor Total: " + FormatFloat("#,0.00", total);
    Q_ComprovanteTitulos.Close();
    Q_ComprovanteTitulos.ParamByName("ID_NOTA_FISCAL").SetValue(id);
    Q_ComprovanteTitulos.Open();
    std::string titulos;
    for (Q_ComprovanteTitulos.First(); !Q_ComprovanteTitulos.Eof(); Q_ComprovanteTitulos.Next()) {
      const Variant vencimento = Q_ComprovanteTitulos.FieldByName("DATA_VENCIMENTO").Value();
      // The caption goes before the first title alone, so an invoice without titles leaves the
      // line empty, caption included. A title without a due date keeps its number and value.
      titulos += (titulos.empty() ? "Títulos: " : "   ") +
                 Q_ComprovanteTitulos.FieldByName("NUMERO_TITULO").AsString() + "  " +
                 (vencimento.IsNullOrEmpty() ? std::string()
                                             : FormatDateTime(kData, vencimento.AsDateTime())) +
                 "  " + FormatFloat("#,0.00", Q_ComprovanteTitulos.FieldByName("VALOR").AsFloat());
    }
    b.Item("lblTitulos").text = titulos;
    // Uses the customer and document stored by the detail callback, and the same total as the line
    // above. It is filled in even when the receipt is not wanted, as the label is hidden in that
    // case.
    b.Item("lblRecibo").text = "Recebemos de " + cliente_ + " (" + documento_ +
                               ") a importância de R$ " + FormatFloat("#,0.00", total);
  };
  Relatorio.groups.push_back(pagina);

  // The traceability of the receipts' orders on a page of its own after the last receipt.
  Band& r = Relatorio.summary;
  r.name = "ppSummaryBand5";
  r.height = 30;
  Logo(r, 0, 0);
  // Gives a name to the logo just added, so it counts on Logo putting its image last in the band;
  // nothing may be added between the two lines.
  r.items.back().name = "ppImage1SbrCompRast";
  r.items.push_back(
      ReportItem::Label("lblEmpresaRastreabilidade", "", QRectF(30, 0, 110, 5), kNegrito));
  Rotulo(r, "RASTREABILIDADE DO ABATE", 30, 6, 110, kTitulo);
  // The query is opened again so that the sub-report starts from its first row. Without
  // traceability the band is hidden, and with it the new page asked for here would have no
  // content.
  r.BeforePrint = [this](Band& b) {
    Q_ComprovanteRastreabilidade.Close();
    Q_ComprovanteRastreabilidade.Open();
    b.Visible = !Q_ComprovanteRastreabilidade.IsEmpty();
    b.NewPage = true;
    // A stored text and not a field, because this band belongs to no single invoice.
    b.Item("lblEmpresaRastreabilidade").text = empresa_;
  };
  print::SubReport& rast = Relatorio.summaryReport;
  rast.rows = &rastreabilidade_;
  rast.header.name = "ppRastreabilidadeCabecalho";
  rast.header.height = 5;
  rast.header.color = QColor(225, 225, 225);
  rast.detail.name = "ppRastreabilidade";
  rast.detail.height = 4.5;
  ColunasDosItens(rast,
                  {{"ESPECIE", "ESPÉCIE", "", 0, 24, Align::Left},
                   {"SEQUENCIA_ABATE", "SEQ. ABATE", "0", 25, 20, Align::Right},
                   {"DATA_ABATE", "DATA ABATE", kData, 47, 22, Align::Left},
                   {"PRODUTO", "PRODUTO", "", 71, 54, Align::Left},
                   {"PESO", "PESO", "#,0.000", 126, 20, Align::Right},
                   {"VALOR_UNITARIO", "V. UNIT.", "#,0.0000", 147, 20, Align::Right},
                   {"VALOR_TOTAL", "V. TOTAL", kMoeda, 168, w - 168, Align::Right}},
                  pequena);
}

// The callbacks and Imprime leave these four open for the report to read, so they are closed with
// the object.
ComprovanteEntrega::~ComprovanteEntrega() {
  Q_Comprovante.Close();
  Q_ComprovanteTotal.Close();
  Q_ComprovanteTitulos.Close();
  Q_ComprovanteRastreabilidade.Close();
}

// The invoices must already be in list key 1. `linhas` must be above 0, as the paging query
// divides by it. The order of the steps matters: list key 13 is filled, then the traceability
// query is opened from it, and the layout that asks whether it is empty comes last.
bool ComprovanteEntrega::Imprime(int linhas, bool visualiza) {
  // Kept for the detail callback, and the same value goes to the paging query below; the two must
  // agree.
  linhas_ = linhas;
  db::Connection& conn = *Consulta.Connection();
  // The receipts' orders, for their traceability.
  LimpaClausulaIn(conn, 13);
  data::Query pedidos(&conn);
  // DISTINCT because several invoices may come from one order. Invoices without an order are left
  // out and still print; they just add nothing to the traceability.
  pedidos.SQL.SetText(
      "SELECT DISTINCT S.SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL IN "
      "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND S.SEQUENCIAL_PEDIDO IS NOT NULL");
  pedidos.Open();
  for (; !pedidos.Eof(); pedidos.Next())
    InsereClausulaIn(conn, 13, pedidos.FieldByName("SEQUENCIAL_PEDIDO").Value());
  pedidos.Close();
  // Opened again after the list was rewritten, or it would still answer for the orders of an
  // earlier print.
  Q_ComprovanteRastreabilidade.Close();
  Q_ComprovanteRastreabilidade.Open();
  // MIN picks one name when the selection spans several companies; the summary page has room for a
  // single one.
  empresa_ = conn.SelectValue(
                     "SELECT MIN(EMP.RAZAO_SOCIAL) FROM KAPRO_NFE.NOTA_FISCAL N JOIN "
                     "KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                     "WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN "
                     "WHERE CHAVE = 1)")
                 .AsString();
  Consulta.Close();
  Consulta.ParamByName("LINHAS").SetValue(Variant(linhas));
  return Emite(visualiza);
}

// The page header carries the title and the first rows' company, and each invoice is one 42 mm
// detail band, so the stubs run down the page one after another.
RelacaoCanhotos::RelacaoCanhotos(db::Connection& conn) : DocumentoAuxiliar(conn) {
  Consulta.SQL.SetText(kSqlRelacaoCanhotos);
  Relatorio.Title = "Relação de Canhotos";
  const double w = Relatorio.BandWidth();
  const ReportFont pequena{"Arial", 7};
  Band& cabecalho = Relatorio.pageHeader;
  cabecalho.name = "ppHeaderCanhotos";
  cabecalho.height = 20;
  Logo(cabecalho, 0, 0);
  Campo(cabecalho, "EMPRESA", 30, 0, w - 30, "", Align::Left, kNegrito);
  Rotulo(cabecalho, "RELAÇÃO DE CANHOTOS", 30, 7, w - 30, kTitulo);

  // One stub: the receipt text and signature boxes at the left, the invoice at the right.
  Band& d = Relatorio.detail;
  d.name = "ppDetailCanhotos";
  d.height = 42;
  // The dividing rule lies 2 mm above the band's end and parts this stub from the next.
  d.items.push_back(ReportItem::Line("ppLinhaCanhoto", QRectF(0, 40, w, 0)));
  Rotulo(d, "RECEBEMOS DE", 2, 1, 26, pequena);
  Campo(d, "EMPRESA", 28, 1, 120, "", Align::Left, pequena);
  Rotulo(d, "OS PRODUTOS CONSTANTES DA NOTA FISCAL INDICADA AO LADO", 2, 5, 146, pequena);
  // The two captions stand at 10 and the next text at 20, and the space between is left blank for
  // the date and the signature to be written by hand.
  Rotulo(d, "DATA DE RECEBIMENTO", 2, 10, 40, pequena);
  Rotulo(d, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 44, 10, 104, pequena);
  Rotulo(d, "Cliente:", 2, 20, 18);
  Campo(d, "CLIENTE", 20, 20, 90);
  Rotulo(d, "CNPJ/CPF:", 112, 20, 18);
  Campo(d, "CNPJ_CLIENTE", 130, 20, 30);
  Rotulo(d, "Emissão:", 2, 25, 18);
  Campo(d, "DATA_EMISSAO", 20, 25, 30, kData);
  Rotulo(d, "Valor:", 52, 25, 14);
  Campo(d, "VALOR_TOTAL", 66, 25, 30, kMoeda, Align::Right);
  Rotulo(d, "Romaneio:", 2, 30, 18);
  Campo(d, "NUMERO_ROMANEIO", 20, 30, 20);
  Rotulo(d, "Placa:", 42, 30, 14);
  Campo(d, "PLACA_VEICULO", 56, 30, 20);
  Rotulo(d, "Pedido:", 78, 30, 14);
  Campo(d, "SEQUENCIAL_PEDIDO", 92, 30, 20);
  Campo(d, "CHAVE_ACESSO", 2, 35, 146, "", Align::Left, pequena);
  Rotulo(d, "NF-e", 150, 1, w - 152, kTitulo, Align::Center);
  // The number and series come from the query with their prefixes already joined, so each is one
  // centred field and not a caption with a value beside it.
  Campo(d, "NUMERO_TEXTO", 150, 10, w - 152, "", Align::Center, kNegrito);
  Campo(d, "SERIE_TEXTO", 150, 16, w - 152, "", Align::Center, kNegrito);
}

// List key 13 must hold invoice ids when this runs. After a ComprovanteEntrega print it holds
// orders, so it has to be refilled in between.
bool RelacaoCanhotos::Imprime(bool visualiza) {
  return Emite(visualiza);
}

// Built like DanfeConferencia, with the same list key, the same instalment query and strip, and
// the same item function; what differs is the header and the item columns.
NFSeConferencia::NFSeConferencia(db::Connection& conn)
    : DocumentoAuxiliar(conn),
      Q_DanfeConferenciaNFSeItem(&conn),
      Q_DanfeConferenciaFatura(&conn),
      itens_(Q_DanfeConferenciaNFSeItem) {
  Consulta.SQL.SetText(kSqlNFSeConferencia);
  Q_DanfeConferenciaNFSeItem.SQL.SetText(kSqlNFSeConferenciaItem);
  Q_DanfeConferenciaFatura.SQL.SetText(kSqlDanfeConferenciaFatura);
  Relatorio.Title = "NFS-e Conferência";
  const double w = Relatorio.BandWidth();
  const ReportFont pequena{"Arial", 7};

  print::ReportGroup nota;
  // One page per note, told apart by id. The header must be complete, with the strip's callback
  // set, before it is copied into the report further down.
  nota.field = "ID_NOTA_FISCAL";
  nota.NewPage = true;
  Band& h = nota.header;
  h.name = "ppGroupHeaderNFSe";
  h.height = 62;
  Logo(h, 0, 0);
  Campo(h, "EMITENTE", 30, 0, 80, "", Align::Left, kNegrito);
  Rotulo(h, "CNPJ:", 30, 6, 12);
  Campo(h, "CNPJ_EMITENTE", 42, 6, 60);
  Rotulo(h, "NFS-e", 112, 0, w - 112, kTitulo, Align::Center);
  Rotulo(h, "RPS para Conferência", 112, 7, w - 112, kNegrito, Align::Center);
  Rotulo(h, "RPS Nº", 112, 14, 18);
  Campo(h, "NUMERO_DOCUMENTO", 130, 14, 20);
  Rotulo(h, "Série", 150, 14, 12);
  Campo(h, "SERIE", 162, 14, w - 162);
  h.items.push_back(ReportItem::Line("ppLinhaTomador", QRectF(0, 21, w, 0)));
  Rotulo(h, "TOMADOR DO SERVIÇO", 0, 22, 90, pequena);
  Campo(h, "TOMADOR", 0, 26, 120);
  Rotulo(h, "CNPJ / CPF", 122, 22, 40, pequena);
  Campo(h, "CNPJ_TOMADOR", 122, 26, 40);
  Rotulo(h, "DATA DA EMISSÃO", 164, 22, w - 164, pequena);
  Campo(h, "DATA_EMISSAO", 164, 26, w - 164, kData);
  Campo(h, "ENDERECO_TOMADOR", 0, 32, 120);
  Campo(h, "CIDADE_TOMADOR", 122, 32, w - 122);
  // ppGroupHeaderBand9BeforePrint: the instalments of the note starting.
  FaixaFatura(h, "ppLinhaFaturaNFSe", 38, w, Q_DanfeConferenciaFatura, Consulta);
  h.items.push_back(ReportItem::Line("ppLinhaValor", QRectF(0, 50, w, 0)));
  Rotulo(h, "VALOR TOTAL DO SERVIÇO", w - 60, 51, 60, pequena, Align::Right);
  Campo(h, "VALOR_TOTAL", w - 60, 55, 60, kMoeda, Align::Right, kNegrito);
  Relatorio.groups.push_back(nota);

  // Services have no product code, tax code or unit column, which leaves the description 100 mm.
  // The unit value is shown in the money format here, while the DANFE gives it four decimals.
  ItensDaNota(Relatorio, Consulta, Q_DanfeConferenciaNFSeItem, itens_, "ppDetailNFSe",
              "DISCRIMINAÇÃO DOS SERVIÇOS", "ppServicosCabecalho", "ppServicos",
              {{"DESCRICAO", "DESCRIÇÃO", "", 0, 100, Align::Left},
               {"QUANTIDADE", "QUANT.", "#,0.000", 102, 20, Align::Right},
               {"VALOR_UNITARIO", "V. UNIT.", kMoeda, 124, 30, Align::Right},
               {"VALOR_TOTAL", "V. TOTAL", kMoeda, 156, w - 156, Align::Right}});
}

// Both queries are left open by the callbacks of the last note.
NFSeConferencia::~NFSeConferencia() {
  Q_DanfeConferenciaNFSeItem.Close();
  Q_DanfeConferenciaFatura.Close();
}

// Always goes through the preview, whereas DanfeConferencia lets its caller choose.
bool NFSeConferencia::Imprime() {
  return Visualiza();
}

}  // namespace kapro::edoc
