/*
 * Builds and runs the form that edits one payable title, in place, on the current row of the
 * list's data set. Around that row it keeps child queries (cost shares, modalities, payments,
 * occurrences, invoices, conversions), which are closed and reopened by the title's key at each
 * show. The constructor creates the controls, the SQL and the event links once; FormShow then
 * decides for each title what is visible and enabled, through rules whose order matters because
 * later ones override earlier ones. Saving ends in the list's data set, either through the base
 * form or directly when a goods return drives it, and closing can be refused when the shares or
 * the due date do not hold. The registrations at the end let other modules open the title or the
 * list by name.
 */
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/auxiliares_detalhe_pagar.h"
#include "payables/formularios_pagar.h"
#include "payables/regras_modalidade.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

namespace {

// Marks the clerk's own save for its duration.
struct ConfirmaGravacao {
  // The flag is raised on construction and lowered by the destructor, so it also comes down when
  // the save is left by an exception, as Abort does. Code that runs during the save can read the
  // flag to know that the clerk asked for it.
  explicit ConfirmaGravacao(bool& marca) : marca_(marca) { marca_ = true; }
  ~ConfirmaGravacao() { marca_ = false; }
  // Copying is forbidden because the copy's destructor would lower the flag while the original
  // save is still running.
  ConfirmaGravacao(const ConfirmaGravacao&) = delete;
  ConfirmaGravacao& operator=(const ConfirmaGravacao&) = delete;

 private:
  bool& marca_;
};

}  // namespace

using namespace detalhe_pagar;

namespace {

// One row of these tables becomes a label, an edit and, optionally, a search button and a
// description text. The constructor's campo builds them: the row of CODIGO_BANCO gives the edit
// DB_CODIGO_BANCO, the button b_Banco, the text DBText_CODIGO_BANCO and the label lblCODIGO_BANCO.
struct CampoTitulo {
  // Column of the title's data set, and also the key under which the edit and its button are found
  // in Edits and Botoes.
  const char* Coluna;
  const char* Legenda;
  // Width of the edit in characters; the description beside it has a fixed width of 30.
  int Largura;
  // Column of the same data set shown as text after the edit; null when the code has no
  // description to show.
  const char* Descricao = nullptr;
  const char* Botao = nullptr;  // the search button beside the edit
};

// The constructor places these fields by position, cab[0] to cab[6], so a row inserted in the
// middle shifts the fields after it to other places on the header. New rows belong at the end,
// with their own place in the layout.
const CampoTitulo kCabecalho[] = {
    {"CODIGO_EMPRESA", "Empresa", 6, "RAZAO_SOCIAL_EMPRESA", "b_Empresa"},
    {"CODIGO_EMPRESA_LOCAL", "Local", 6, "RAZAO_SOCIAL_LOCAL", "B_Local"},
    {"CODIGO_ESPECIE", "Espécie", 6, "DESCRICAO_ESPECIE_TITULO", "B_Especie"},
    {"NUMERO_TITULO", "Número", 16},
    {"CODIGO_FORNECEDOR", "Fornecedor", 8, "RAZAO_SOCIAL_FORNECEDOR", "b_Fornecedor"},
    {"ID_CONTRATO", "Contrato", 8, nullptr, "B_Contrato"},
    {"DOCUMENTO", "Documento", 16, nullptr, "b_Matricula"},
};

// Placed by position as well: doc[5] is VALOR, doc[14] DESCONTO_DIARIO, doc[18] CODIGO_BANCO and
// doc[25] VALOR_FECHAMENTO_CAMBIO. The order here is not the order on screen. Adding or removing a
// row means revising each index used in the layout of the document page.
const CampoTitulo kDocumento[] = {
    {"SEQUENCIAL_TITULO_PAGAR", "Chave", 10},
    {"DATA_EMISSAO", "Emissão", 10},
    {"DATA_VENCIMENTO_ORIGINAL", "Vencimento Original", 10},
    {"DATA_VENCIMENTO", "Vencimento", 10},
    {"CODIGO_INDICE", "Moeda", 5, "DESCRICAO_INDICE"},
    {"VALOR", "Valor", 14},
    // Captions of fields that share a line with the one before are put between them.
    {"JUROS_MULTA", "%", 8},
    {"MULTA", "Multa", 12},
    {"JUROS_MORA", "%", 8},
    {"MORA_DIARIA", "Mora Diária", 12},
    {"VALOR_JUROS", "Valor Juros", 12},
    {"DESCONTO", "Desconto", 12},
    {"DESC_TIPO_DESCONTO", "", 3},
    {"DATA_DESCONTO", "Até", 10},
    {"DESCONTO_DIARIO", "Desconto Diário", 12},
    {"ABATIMENTO", "Abatimento", 12},
    {"DESPESAS", "Despesas", 12},
    {"TAXA_BOLETO", "Taxa de Boleto", 12},
    {"CODIGO_BANCO", "Banco Portador", 5, "NOME_BANCO", "b_Banco"},
    {"NUMERO_TITULO_BANCO", "Nº Título Banco", 16},
    {"VALOR_ATUALIZADO", "Valor Atualizado", 14},
    {"VALOR_LIQUIDO", "", 14},
    {"SITUACAO", "Situação", 12},
    {"COTACAO_DIA", "Cotação Dia", 22},
    {"DATA_FECHAMENTO_CAMBIO", "Fechamento Câmbio", 10},
    {"VALOR_FECHAMENTO_CAMBIO", "", 12},
};

// The sales order of a title compensated against receivables.
const CampoTitulo kOrdemVenda[] = {{"ID_ORDEM_VENDA", "Ordem Venda", 10, nullptr, "btnOrdemVenda"}};

// Only the payee's code is typed; the other four columns are listed in SoLeitura. The caption of
// CGC_FAVORECIDO is looked up again by its label name, so renaming that column also breaks the
// lookup behind lblCNPJ.
const CampoTitulo kFavorecido[] = {
    {"CODIGO_FAVORECIDO", "Favorecido", 8, "RAZAO_FAVORECIDO", "btnFavorecido"},
    {"CGC_FAVORECIDO", "CNPJ/CPF", 18},
    {"BANCO_FAV", "Banco", 24},
    {"CODIGO_AGENCIA_FAV", "Agência", 10},
    {"CONTA_CORRENTE_FAV", "Conta Corrente", 16},
};

// Computed on screen or read from elsewhere: never typed.
bool SoLeitura(const std::string& coluna) {
  // The match is by exact column name. The constructor uses the answer to make the edit read-only,
  // and FormShow uses it again at each show, both to restore the read-only state and to leave
  // these columns out when it enables or disables the typed ones.
  for (const char* c :
       {"SEQUENCIAL_TITULO_PAGAR", "VALOR_ATUALIZADO", "VALOR_LIQUIDO", "SITUACAO", "COTACAO_DIA",
        "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV", "ABATIMENTO"})
    if (coluna == c) return true;
  return false;
}

// The three descriptive tables are left joined, so a share without a budget account or history
// still shows. The history has two columns here: ID_HISTORICO is what the table stores,
// CODIGO_HISTORICO what BeforePost turns into that id.
const char* const kSqlCusto =
    "SELECT /*PRG #4046*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR, "
    "C.CODIGO_OBJETO_CUSTO, C.CODIGO_EMPENHO, C.VALOR, C.ORIGEM, C.OBSERVACAO, "
    "H.CODIGO_HISTORICO, C.ID_HISTORICO, O.DESCRICAO DESCRICAO_OBJETO_CUSTO, E.DESCRICAO "
    "DESCRICAO_EMPENHO, H.DESCRICAO DESCRICAO_HISTORICO FROM KAPRO_FIN.CUSTO_TITULO_PAGAR C "
    "LEFT JOIN KAPRO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO "
    "LEFT JOIN KAPRO_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO "
    "LEFT JOIN KAPRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO "
    "WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY C.ID_CUSTO_TITULO_PAGAR";

// OBSERVACAO_MOSTRAR is the first 250 characters of the remark, meant for the grid, while
// OBSERVACAO carries the whole text that is written back. ID_OCORRENCIA_LOGISTICA is null for an
// occurrence with no logistics record. Rows come in order of creation, not of the occurrence's
// DATA.
const char* const kSqlOcorrencia =
    "SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA, H.ID_OCORRENCIA_PAGAR, "
    "H.SEQUENCIAL_TITULO_PAGAR, H.DATA, H.USUARIO, H.COMPLEMENTO, H.OBSERVACAO, H.DATA_CRIACAO, "
    "H.ORIGEM, H.SEQUENCIAL_NOTA_ENTRADA, O.DESCRICAO DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO, "
    "SUBSTR(H.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR, L.ID_OCORRENCIA_LOGISTICA FROM "
    "KAPRO_FIN.HISTORICO_OCORRENCIA H "
    "LEFT JOIN KAPRO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR "
    "LEFT JOIN KAPRO_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = "
    "H.ID_HISTORICO_OCORRENCIA WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR "
    "ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR";

// The inbound invoices the title pays: its own invoice when that has no maturities, else the
// invoices whose maturities point to the title.
#define NOTA_ENTRADA_COLUNAS                                                        \
  "N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, " \
  "N.DATA_EMISSAO, CASE WHEN CN.SEQUENCIAL_CATEGORIA_ENTRADA IS NOT NULL THEN "     \
  "CN.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || CN.DESCRICAO END DESC_CATEGORIA, "   \
  "N.VALOR_TOTAL, "
#define NOTA_ENTRADA_ORDEM                                               \
  ", SUBSTR(KAPRO_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(" \
  "N.SEQUENCIAL_NOTA_ENTRADA), 1, 250) ORDEM_COMPRA FROM "
// The two halves cannot return the same invoice: the first demands that it have no maturities, the
// second starts from its maturities. In the first the whole invoice total counts as paid; in the
// second there is one row for each maturity that points to the title, so an invoice with two such
// maturities shows twice, each with its own VALOR_PAGO. ADIANTAMENTO in the second half sums the
// invoice's maturities held by titles of origin "A".
const char* const kSqlNotaEntrada =
    "SELECT /* PRG #7927 */ " NOTA_ENTRADA_COLUNAS
    "N.VALOR_TOTAL VALOR_PAGO, CASE WHEN T.ORIGEM = 'A' THEN T.VALOR ELSE 0 END "
    "ADIANTAMENTO" NOTA_ENTRADA_ORDEM
    "KAPRO_FIN.TITULO_PAGAR T INNER JOIN KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
    "T.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA CN ON "
    "CN.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE "
    "T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND NOT EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
    "UNION ALL SELECT " NOTA_ENTRADA_COLUNAS
    "V.VALOR_PAGO, NVL((SELECT SUM(V2.VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA V2 INNER JOIN "
    "KAPRO_FIN.TITULO_PAGAR TA ON TA.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR WHERE "
    "V2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TA.ORIGEM = 'A'), 0) "
    "ADIANTAMENTO" NOTA_ENTRADA_ORDEM
    "KAPRO_MAT.VENCIMENTOS_NOTA V INNER JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN "
    "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";
#undef NOTA_ENTRADA_COLUNAS
#undef NOTA_ENTRADA_ORDEM

// The payment history: the title's payments (@ESTORNO@ 0), its invoice payments, approved and
// awaiting approval (with the goods return an abatement came from), and its reversed payments,
// on the movement that paid them and, in red, on the movement the reversal generated.
const char* const kSqlBaixaPagamentos =
    "SELECT P.DATA_PAGAMENTO, P.VALOR, NVL(P.ACRESCIMO1, 0) + NVL(P.ACRESCIMO2, 0) ACRESCIMOS, "
    "NVL(P.DESCONTO1, 0) + NVL(P.DESCONTO2, 0) DESCONTOS, P.VALOR_LIQUIDO, 0 ESTORNO, "
    "'Aprovado' SITUACAO, TB.DESCRICAO DESCRICAO_TIPO_BAIXA, IX.CIFRA, CC.CODIGO_BANCO, "
    "AG.CODIGO_AGENCIA, CC.NUMERO_CONTA, '(' || MB.CODIGO_ESPECIE_MOVIMENTO || ') ' || "
    "MB.DOCUMENTO DOCUMENTO, P.USUARIO, CASE WHEN MB.SITUACAO = 'C' THEN '*' END CONCILIADO, "
    "'Pagar' ORIGEM, 1 ORDEM, P.SEQUENCIAL_PAGAMENTO_TITULO CHAVE FROM KAPRO_FIN.PAGAMENTO_TITULO "
    "P "
    "INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR "
    "LEFT JOIN KAPRO_FIN.INDICE IX ON IX.CODIGO_INDICE = T.CODIGO_INDICE "
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA "
    "LEFT JOIN KAPRO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = "
    "P.SEQUENCIAL_MOVIMENTO_BANCARIO LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON "
    "CC.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE LEFT JOIN KAPRO_FIN.AGENCIA AG "
    "ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA WHERE P.SEQUENCIAL_TITULO_PAGAR = "
    ":SEQUENCIAL_TITULO_PAGAR /*FILTRO*/\n";
// An invoice payment of @TABELA@ (@CHAVE@ its key), @SITUACAO@ its state: no bank; the currency
// the first foreign one when the title is in it, else the national one.
const char* const kSqlBaixaFatura =
    "UNION ALL SELECT F.DATA, F.VALOR_BRUTO, NVL(F.ACRESCIMO1, 0) + NVL(F.ACRESCIMO2, 0), "
    "NVL(F.DESCONTO1, 0) + NVL(F.DESCONTO2, 0), F.VALOR_LIQUIDO, 0, @SITUACAO@, TB.DESCRICAO, "
    "IXF.CIFRA, 0, NULL, NULL, @DOCUMENTO@, F.USUARIO, NULL, CASE WHEN "
    "F.ORIGEM_LANCAMENTO = 'LTR' THEN 'Receber' ELSE 'Pagar' END, 2, F.@CHAVE@ "
    "FROM @TABELA@ F INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
    "F.SEQUENCIAL_TITULO_PAGAR CROSS JOIN KAPRO.CONFIG_KAPRO C "
    "LEFT JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = "
    "T.SEQUENCIAL_ESPECIE_TITULO LEFT JOIN KAPRO_FIN.INDICE IXF ON IXF.CODIGO_INDICE = CASE WHEN "
    "T.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1 THEN T.CODIGO_INDICE ELSE C.MOEDA_NACIONAL END "
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA @DEVOLUCAO@"
    "WHERE F.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR @CONDICAO@\n";
// A reversed payment on the movement that paid it (R.N 1) and on the one the reversal generated.
const char* const kSqlBaixaEstorno =
    "UNION ALL SELECT CASE WHEN R.N = 1 THEN E.DATA_PAGAMENTO ELSE EP.DATA END, E.VALOR, "
    "NVL(E.ACRESCIMO1, 0) + NVL(E.ACRESCIMO2, 0), NVL(E.DESCONTO1, 0) + NVL(E.DESCONTO2, 0), "
    "E.VALOR_LIQUIDO, R.N - 1, 'Aprovado', TB.DESCRICAO, IX.CIFRA, CC.CODIGO_BANCO, "
    "AG.CODIGO_AGENCIA, CC.NUMERO_CONTA, '(' || MB.CODIGO_ESPECIE_MOVIMENTO || ') ' || "
    "MB.DOCUMENTO, CASE WHEN R.N = 1 THEN E.USUARIO ELSE EP.USUARIO END, NULL, 'Pagar', 3, "
    "E.ID_ESTORNO_PAGAMENTO_TITULO "
    "FROM KAPRO_FIN.ESTORNO_PAGAMENTO_TITULO E INNER JOIN KAPRO_FIN.ESTORNO_PAGAMENTO EP ON "
    "EP.ID_ESTORNO_PAGAMENTO = E.ID_ESTORNO_PAGAMENTO INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON "
    "T.SEQUENCIAL_TITULO_PAGAR = E.SEQUENCIAL_TITULO_PAGAR "
    "CROSS JOIN (SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL) R "
    "LEFT JOIN KAPRO_FIN.INDICE IX ON IX.CODIGO_INDICE = T.CODIGO_INDICE "
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = E.CODIGO_TIPO_BAIXA "
    "LEFT JOIN KAPRO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = CASE WHEN "
    "R.N = 1 THEN EP.SEQUENCIAL_MOVIMENTO_ORIGINAL ELSE EP.SEQUENCIAL_MOVIMENTO_ESTORNO END "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
    "MB.SEQUENCIAL_CONTA_CORRENTE LEFT JOIN KAPRO_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = "
    "CC.SEQUENCIAL_AGENCIA WHERE E.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n";

const std::string kSqlBaixa = [] {
  // Fills the invoice payment template for one table. Each marker has to be replaced, with an
  // empty text where nothing applies, since one left behind would reach the database as invalid
  // SQL. The texts passed in are SQL fragments, which is why 'Aprovado' carries its own quotes.
  auto fatura = [](const char* tabela, const char* chave, const char* situacao,
                   const char* documento, const char* devolucao, const char* condicao) {
    std::string f = SubstituiTexto(kSqlBaixaFatura, "@TABELA@", tabela);
    f = SubstituiTexto(f, "@CHAVE@", chave);
    f = SubstituiTexto(f, "@SITUACAO@", situacao);
    f = SubstituiTexto(f, "@DOCUMENTO@", documento);
    f = SubstituiTexto(f, "@DEVOLUCAO@", devolucao);
    return SubstituiTexto(f, "@CONDICAO@", condicao);
  };
  // Document shown for an invoice payment: a title 123 of species DP reads "(DP) 123". For an
  // approved payment that came from a goods return with outgoing invoice 45, the CASE below gives
  // "(DEV-NF: 45)" instead.
  const char* const especie = "'(' || ES.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO";
  // The branches are joined by position, so a column added to one must be added to the others at
  // the same place; the names come from the first. On the same date the order is the title's
  // payments (1), invoice payments (2), then reversals (3), and CHAVE keeps rows of one kind in a
  // stable order.
  return std::string("SELECT /*PRG #4044*/ X.* FROM (") + kSqlBaixaPagamentos +
         fatura("KAPRO_FIN.PAGAMENTO_FATURA", "SEQUENCIAL_PAGAMENTO_FATURA", "'Aprovado'",
                // The return an abatement came from names the payment.
                (std::string("CASE WHEN NS.NOTA_SAIDA IS NOT NULL THEN '(DEV-NF: ' || "
                             "NS.NOTA_SAIDA || ')' ELSE ") +
                 especie + " END")
                    .c_str(),
                "LEFT JOIN KAPRO_MAT.NOTA_DEVOLUCAO_ABATIMENTO NDA ON "
                "NDA.SEQUENCIAL_PAGAMENTO_FATURA = F.SEQUENCIAL_PAGAMENTO_FATURA LEFT JOIN "
                "KAPRO_MAT.NOTA_DEVOLUCAO ND ON ND.ID_NOTA_DEVOLUCAO = NDA.ID_NOTA_DEVOLUCAO LEFT "
                "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
                "ND.SEQUENCIAL_NOTA_SAIDA ",
                "") +
         fatura("KAPRO_GER.PAGAMENTO_FATURA_WF", "ID_PAGAMENTO_FATURA_WF", "'Aguardando Aprovação'",
                especie, "", "AND F.SITUACAO = 'P'") +
         kSqlBaixaEstorno + ") X ORDER BY X.DATA_PAGAMENTO, X.ORDEM, X.CHAVE";
}();

// The advances that paid the title, with their total.
const char* const kSqlTitulosAdiantamento =
    "SELECT A.SEQUENCIAL_TITULO_PAGAR, A.NUMERO_TITULO, A.VALOR, A.DATA_BAIXA, "
    "A.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, P.VALOR_PAGO, (SELECT SUM(X.VALOR_PAGO) FROM "
    "KAPRO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO X WHERE X.SEQUENCIAL_TITULO_PAGAR = "
    ":SEQUENCIAL_TITULO_PAGAR) TOTAL_PAGO FROM KAPRO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P "
    "INNER JOIN KAPRO_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = "
    "P.SEQUENCIAL_TITULO_ADIANTAMENTO LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
    "A.CODIGO_FORNECEDOR WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR "
    "ORDER BY A.SEQUENCIAL_TITULO_PAGAR";

// An advance's balance: what each source compensated or reimbursed of it, one row per
// advance value. The sources concern the title as a live advance (@ADIANTAMENTO@) with a
// distribution on budget accounts (@EMPENHO@): the receivables that reimburse it, the invoice
// maturities it paid, the company's advance occurrence on it (with any distribution), its own
// invoice when it has no maturities, the titles paid with it and, without invoices or
// reimbursements, the title itself.
const char* const kSqlTotalAdiantamento =
    "SELECT /*PRG #4044*/ S.VALOR_ADIANTAMENTO, SUM(S.COMPENSADO) T_COMPENSADO,\n"
    " SUM(S.RESARCIDO) T_RESARCIDO,\n"
    " S.VALOR_ADIANTAMENTO - (SUM(S.COMPENSADO) + SUM(S.RESARCIDO)) SALDO FROM (\n"
    "SELECT AF.VALOR_ADIANTAMENTO, 0 COMPENSADO, TR.VALOR -\n"
    " KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE))\n"
    " RESARCIDO FROM KAPRO_FIN.TITULO_PAGAR T INNER JOIN KAPRO_FIN.ADIANTAMENTO_FORNECEDOR AF\n"
    " ON AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
    " INNER JOIN KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO AR\n"
    " ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR\n"
    " INNER JOIN KAPRO_FIN.TITULO_RECEBER TR\n"
    " ON TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND @ADIANTAMENTO@ AND @EMPENHO@\n"
    "UNION ALL SELECT T.VALOR, V.VALOR_PAGO, 0 FROM KAPRO_FIN.TITULO_PAGAR T\n"
    " INNER JOIN KAPRO_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = "
    "T.SEQUENCIAL_TITULO_PAGAR\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND @ADIANTAMENTO@ AND @EMPENHO@\n"
    "UNION ALL SELECT T.VALOR, T.VALOR - NVL((SELECT SUM(V.VALOR_PAGO) FROM\n"
    " KAPRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR),\n"
    " 0), 0 FROM KAPRO_FIN.TITULO_PAGAR T\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND @ADIANTAMENTO@\n"
    " AND EXISTS (SELECT 1 FROM KAPRO_FIN.CUSTO_TITULO_PAGAR CT\n"
    " WHERE CT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    " AND EXISTS (SELECT 1 FROM KAPRO_FIN.HISTORICO_OCORRENCIA H INNER JOIN KAPRO_FIN.PARAMETROS "
    "PA\n"
    " ON PA.OCORRENCIA_ADIANTAMENTO = H.ID_OCORRENCIA_PAGAR AND PA.CODIGO_EMPRESA = "
    "T.CODIGO_EMPRESA\n"
    " WHERE H.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    "UNION ALL SELECT T.VALOR, LEAST(N.VALOR_TOTAL, T.VALOR), 0 FROM KAPRO_FIN.TITULO_PAGAR T\n"
    " INNER JOIN KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
    "T.SEQUENCIAL_NOTA_ENTRADA\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND @ADIANTAMENTO@ AND @EMPENHO@\n"
    " AND NOT @VENCIMENTOS@\n"
    "UNION ALL SELECT T.VALOR, P.VALOR_PAGO, 0 FROM KAPRO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P\n"
    " INNER JOIN KAPRO_FIN.TITULO_PAGAR T\n"
    " ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO\n"
    " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :SEQUENCIAL_TITULO_PAGAR\n"
    "UNION ALL SELECT T.VALOR, 0, 0 FROM KAPRO_FIN.TITULO_PAGAR T\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND @ADIANTAMENTO@ AND @EMPENHO@\n"
    " AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL AND NOT @VENCIMENTOS@\n"
    " AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.ADIANTAMENTO_FORNECEDOR AF\n"
    " INNER JOIN KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO AR\n"
    " ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR\n"
    " WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    ") S GROUP BY S.VALOR_ADIANTAMENTO";

// Each condition recurs in several branches of the balance, so it is written once here and put in
// place of its marker. For an advance of 1000 with 300 and 200 compensated and 100 reimbursed, the
// outer query gives 500, 100 and a balance of 400. An advance nobody has used yet comes from the
// last branch as 1000, 0, 0, which leaves the full 1000 as balance.
const std::string kSqlTotal = [] {
  // NVL matters here: with a null approval state the comparison with 'R' would be unknown and the
  // advance would drop out of the balance. Advances linked to a travel advance are left out by the
  // NOT EXISTS.
  std::string sql = SubstituiTexto(
      kSqlTotalAdiantamento, "@ADIANTAMENTO@",
      "T.ORIGEM = 'A' AND NVL(T.SITUACAO_APROVACAO, 'N') <> 'R' AND NOT EXISTS (SELECT 1\n"
      " FROM KAPRO_VEN.ADIANTAMENTO_VIAGEM AV INNER JOIN KAPRO_FIN.ADIANTAMENTO_FORNECEDOR AV2\n"
      " ON AV2.ID_ADIANTAMENTO_FORNECEDOR = AV.ID_ADIANTAMENTO_FORNECEDOR\n"
      " WHERE AV2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)");
  // A share without a budget account does not satisfy this, because CE is inner joined to EMPENHO.
  // The branch of the advance occurrence does not use the marker and accepts any share.
  sql = SubstituiTexto(sql, "@EMPENHO@",
                       "EXISTS (SELECT 1 FROM KAPRO_FIN.CUSTO_TITULO_PAGAR CE INNER JOIN\n"
                       " KAPRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = CE.CODIGO_EMPENHO\n"
                       " WHERE CE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)");
  return SubstituiTexto(sql, "@VENCIMENTOS@",
                        "EXISTS (SELECT 1 FROM KAPRO_MAT.VENCIMENTOS_NOTA VN\n"
                        " WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)");
}();

// The titles paid with the advance.
const char* const kSqlTipoBaixa =
    "SELECT /*PRG #4044*/ P.*, T.NUMERO_TITULO, T.DATA_BAIXA, F.RAZAO_SOCIAL\n"
    " FROM KAPRO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P\n"
    " LEFT JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"
    " LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = P.CODIGO_FORNECEDOR\n"
    " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :SEQUENCIAL_TITULO_PAGAR\n"
    " ORDER BY P.ID_PAGAMENTO_TIT_ADIANTAMENTO";

// The rows of the currency panels of the payment history, and their legends.
const char* const kLinhasMoeda[] = {"Original",   "Atualizado", "Liquidado",
                                    "Liquidado1", "Liquidado2", "EmAberto"};
// Needs an entry for each name in kLinhasMoeda, since the constructor reads it with at(), which
// throws on a missing key. Three rows share the caption "Liquidado", so the caption cannot serve
// to identify a row; the name does.
const std::map<std::string, std::string> kLegendaMoeda = {
    {"Original", "Original"},    {"Atualizado", "Atualizado"}, {"Liquidado", "Liquidado"},
    {"Liquidado1", "Liquidado"}, {"Liquidado2", "Liquidado"},  {"EmAberto", "Em Aberto"}};

// Titles of a conversion, joined to its items by the column that ends the text.
const char* const kSqlConversao =
    "SELECT /*PRG #4044*/ T.SEQUENCIAL_TITULO_PAGAR, F.RAZAO_SOCIAL, T.DATA_EMISSAO, "
    "T.DATA_VENCIMENTO, I.VALOR, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.NUMERO_TITULO, "
    "C.SEQUENCIAL_CONVERSAO, C.DATA, ES.CODIGO_ESPECIE FROM KAPRO_FIN.CONVERSAO_TITULO_PAGAR C "
    "INNER JOIN KAPRO_FIN.ITEM_CONVERSAO_PAGAR I ON I.SEQUENCIAL_CONVERSAO = "
    "C.SEQUENCIAL_CONVERSAO INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON T.CODIGO_EMPRESA = "
    "C.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
    "T.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = "
    "T.SEQUENCIAL_ESPECIE_TITULO WHERE T.SEQUENCIAL_TITULO_PAGAR = ";

}  // namespace

// ---------------------------------------------------------------- detail form

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(db::Connection& conn, TF_Titulo_Pagar& lista,
                                                 QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_Custo_Titulo_Pagar(&conn),
      Q_Titulo_Modalidade(&conn),
      Q_Baixa(&conn),
      Q_HistoricoOcorrencia(&conn),
      Q_TituloPagarAnexos(&conn),
      Q_NotaEntrada(&conn),
      Q_HistoricoAprovacao(&conn),
      Q_TitulosAdiantamento(&conn),
      Q_Conversao(&conn),
      Q_ConversaoOrigem(&conn),
      Q_ConversaoDestino(&conn),
      Q_HistoricoCancelamento(&conn),
      Q_HistoricoCancelamentoPagFor(&conn),
      Q_Total(&conn),
      Q_TipoBaixa(&conn),
      conn_(conn),
      lista_(lista) {
  setObjectName("F_Titulo_Pagar_Detalhe");
  SetCaption("Título Pagar Detalhe");
  resize(1100, 730);
  b_parcela = ToolBar1->AddButton("b_parcela", "G&erar Parcelas", "Gera as parcelas do título");
  // The edits are bound to the data source of the list, not to a copy of the title: what is typed
  // goes into the list's current row. The list must therefore outlive this form, and moving its
  // cursor while the form is open would change the title being edited.
  data::DataSource* ds = &lista_.DS_TituloPagar;
  // Creates the controls of one field and registers them by column. A button is registered only
  // together with its edit, so each key of Botoes also exists in Edits; FormShow relies on this
  // when it copies the state of the edit to the button.
  auto campo = [&](QWidget* pai, const CampoTitulo& c) {
    auto* e = new ui::DBEdit(std::string("DB_") + c.Coluna, pai);
    e->SetDataSource(ds);
    e->SetDataField(c.Coluna);
    if (SoLeitura(c.Coluna)) e->SetReadOnly(true);
    Edits[c.Coluna] = e;
    std::vector<ui::Item> itens{ui::Chars(e, c.Largura)};
    if (c.Botao != nullptr) {
      auto* b = new ui::SpeedButton(c.Botao, "...", pai);
      Botoes[c.Coluna] = b;
      itens.push_back(b);
    }
    if (c.Descricao != nullptr) {
      auto* t = new ui::DBText(std::string("DBText_") + c.Coluna, pai);
      t->SetDataSource(ds);
      t->SetDataField(c.Descricao);
      itens.push_back(ui::Chars(t, 30));
    }
    // The label's name is built from the column. RegrasFaturamento finds lblDATA_EMISSAO by that
    // name to change its caption, and the payee page finds lblCGC_FAVORECIDO.
    return ui::Field{std::string("lbl") + c.Coluna, c.Legenda, itens};
  };
  // Takes a half-open range, and returns the fields in the order of the table, which is what lets
  // the layouts below pick them by index.
  auto campos = [&](QWidget* pai, const CampoTitulo* inicio, const CampoTitulo* fim) {
    std::vector<ui::Field> f;
    for (const CampoTitulo* c = inicio; c != fim; ++c) f.push_back(campo(pai, *c));
    return f;
  };

  // The name is used later: FormShow and TravaNotaFechadaOuImposto find the header through
  // findChild with "pnlCabecalho" to lock and unlock all of it.
  auto* cabecalho = new ui::Panel("pnlCabecalho", Client());
  RG_Origem = new ui::DBRadioGroup("RG_Origem", "Origem", cabecalho);
  // "Acadêmico" only where the academic origin is used.
  if (Num(LeConfiguracao(conn_, "UTILIZA_ACADEMICO")) == 1) {
    // Captions and Values are parallel lists: the caption at position 5 here stores "C". "Outras
    // Despesas" ("D") is at position 3 in both variants, and the conversion and payroll items are
    // the last two, and other methods depend on these positions. A new origin has to be inserted
    // with them in mind.
    RG_Origem->SetItems({"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas",
                         "Previsões", "Acadêmico", "Conversão", "Folha Pagamento"});
    RG_Origem->Values = {"M", "T", "A", "D", "P", "C", "O", "L"};
  } else {
    RG_Origem->SetItems({"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas",
                         "Previsões", "Conversão", "Folha Pagamento"});
    RG_Origem->Values = {"M", "T", "A", "D", "P", "O", "L"};
  }
  RG_Origem->SetDataSource(ds);
  RG_Origem->SetDataField("ORIGEM");
  const auto cab = campos(cabecalho, std::begin(kCabecalho), std::end(kCabecalho));
  pnlOrdemVenda = new ui::Panel("pnlOrdemVenda", cabecalho);
  const auto ordem = campos(pnlOrdemVenda, std::begin(kOrdemVenda), std::end(kOrdemVenda));
  lblOrdemVenda = new ui::Label("lblOrdemVenda", "", pnlOrdemVenda);
  ui::Lay(pnlOrdemVenda, ui::Row({ui::Fields({ordem[0]}), ui::Chars(lblOrdemVenda, 30)}));
  ui::Lay(cabecalho,
          ui::Row({ui::Fields({cab[0], cab[1], cab[2], cab[3]}),
                   ui::Column({ui::Fields({cab[4], cab[5], cab[6]}), pnlOrdemVenda}), RG_Origem}));

  PageControl1 = new QTabWidget(Client());
  PageControl1->setObjectName("PageControl1");
  // A tab that holds one read-only grid.
  auto AbaGrade = [this](const char* aba, const char* titulo, const char* nome,
                         data::DataSource* ds, std::vector<ui::GridColumn> colunas) {
    // The page is created without a parent; addTab hands it to the tab widget, which then owns it
    // and deletes it. The name given to the page is the one FormShow uses to find its index and
    // hide or show the tab.
    auto* painel = new ui::Panel(aba, nullptr);
    ui::DBGrid* g = Grade(nome, painel, ds, std::move(colunas));
    ui::Lay(painel, ui::Column({ui::Grow(g)}));
    PageControl1->addTab(painel, QString::fromUtf8(titulo));
    return g;
  };

  auto* documento = new ui::Panel("TabDocumento", nullptr);
  const auto doc = campos(documento, std::begin(kDocumento), std::end(kDocumento));
  // The codes whose exit steps only read a name: a code without a row is refused here.
  DeclaraCodigo(conn, lista_.Q_TituloPagar, "CODIGO_BANCO", "Banco", "KAPRO_FIN.BANCO",
                "CODIGO_BANCO", ChaveCodigo::Campo, {"NOME_BANCO"});
  DeclaraCodigo(conn, lista_.Q_TituloPagar, "CODIGO_INDICE", "Moeda", "KAPRO_FIN.INDICE",
                "CODIGO_INDICE", ChaveCodigo::Campo, {"DESCRICAO_INDICE"});
  DBMemo_Observacao = new ui::DBMemo("DBMemo_Observacao", documento);
  DBMemo_Observacao->SetDataSource(ds);
  DBMemo_Observacao->SetDataField("OBSERVACAO");
  DBMemo_ObservacaoPagfor = new ui::DBMemo("DBMemo_ObservacaoPagfor", documento);
  DBMemo_ObservacaoPagfor->SetDataSource(ds);
  DBMemo_ObservacaoPagfor->SetDataField("OBSERVACAO_PAGFOR");
  // Fields of one line: the first one's caption heads it, each other's precedes its controls.
  auto linha = [](std::initializer_list<ui::Field> fs) {
    // Works on a copy of the first field and appends the controls of the others. linha({doc[7],
    // doc[6]}) gives the caption "Multa", the fine's edit, the caption "%" and the percentage's
    // edit. A field with an empty caption, such as DESC_TIPO_DESCONTO, adds its controls with
    // nothing before them.
    ui::Field l = *fs.begin();
    for (auto f = fs.begin() + 1; f != fs.end(); ++f) {
      if (!f->caption.empty()) l.controls.push_back(ui::Caption(f->labelName, f->caption));
      l.controls.insert(l.controls.end(), f->controls.begin(), f->controls.end());
    }
    return l;
  };
  // A copy of DESCONTO_DIARIO's field, so that a caption can follow the edit; the words after it
  // say up to when the daily discount runs.
  ui::Field diario = doc[14];
  diario.controls.push_back(ui::Caption("lblAteVencimento", "Até Vencimento"));
  ui::Lay(documento,
          ui::Column({ui::Row({ui::Fields({doc[0], doc[1], doc[2], doc[3], doc[4], doc[5],
                                           linha({doc[20], doc[21]}), doc[22]}),
                               ui::Fields({linha({doc[7], doc[6]}), linha({doc[9], doc[8]}),
                                           doc[10], doc[15], doc[16], doc[17]}),
                               ui::Fields({linha({doc[11], doc[12], doc[13]}), diario, doc[18],
                                           doc[19], doc[23], linha({doc[24], doc[25]})})}),
                      ui::Fields({{"lblObservacao", "Observação", {ui::Grow(DBMemo_Observacao)}},
                                  {"lblObservacaoPagfor",
                                   "Observação PagFor",
                                   {ui::Grow(DBMemo_ObservacaoPagfor)}}})}));
  // Added before the other pages, so that it has index 0, the page FormShow opens on. The other
  // code looks the pages up by name and does not depend on their order.
  PageControl1->addTab(documento, "Documento");

  auto* custo = new ui::Panel("TabCusto", nullptr);
  DBGrid_Custo = Grade(
      "DBGrid_Custo", custo, &DS_Custo_Titulo_Pagar,
      {Col("ID_CUSTO_TITULO_PAGAR", "Id", 70), Col("CODIGO_OBJETO_CUSTO", "Objeto Custo", 90),
       Col("DESCRICAO_OBJETO_CUSTO", "Descrição Objeto", 200), Col("CODIGO_EMPENHO", "Empenho", 80),
       Col("DESCRICAO_EMPENHO", "Descrição Empenho", 200), Col("VALOR", "Valor", 110, ",0.00"),
       Col("OBSERVACAO", "Observação", 200)});
  b_adiciona = new ui::Button("b_adiciona", "A&diciona", custo);
  b_modifica = new ui::Button("b_modifica", "M&odifica", custo);
  b_exclui = new ui::Button("b_exclui", "E&xclui", custo);
  L_ValorTitulo = new ui::Label("L_ValorTitulo", "", custo);
  L_Distribuido = new ui::Label("L_Distribuido", "", custo);
  L_ADistribuir = new ui::Label("L_ADistribuir", "", custo);
  // FormShow shows this panel only where the setting PLANO_CONTAS_UNIFICADO is 1. Edit2 is not
  // bound to a data set: leaving it runs Edit2Exit, and F3 in it does the same as the search
  // button.
  pnlTabela = new ui::Panel("pnlTabela", custo);
  Edit2 = new ui::Edit("Edit2", pnlTabela);
  SpeedButton4 = new ui::SpeedButton("SpeedButton4", "...", pnlTabela);
  SpeedButton5 = new ui::SpeedButton("SpeedButton5", "Distribuir", pnlTabela);
  Label44 = new ui::Label("Label44", "", pnlTabela);
  ui::Lay(pnlTabela, ui::Row({ui::Fields({{"lblTabela",
                                           "Tabela",
                                           {ui::Chars(Edit2, 8), SpeedButton4, SpeedButton5,
                                            ui::Chars(Label44, 40)}}}),
                              ui::Stretch()}));
  ui::Lay(custo, ui::Column({pnlTabela, ui::Row({b_adiciona, b_modifica, b_exclui, ui::Stretch()}),
                             ui::Grow(DBGrid_Custo),
                             ui::Row({ui::Chars(L_ValorTitulo, 30), ui::Chars(L_Distribuido, 30),
                                      ui::Chars(L_ADistribuir, 30), ui::Stretch()})}));
  PageControl1->addTab(custo, "Distribuição Financeira");

  auto* favorecido = new ui::Panel("TabFavorecido", nullptr);
  const auto fav = campos(favorecido, std::begin(kFavorecido), std::end(kFavorecido));
  ui::Lay(favorecido,
          ui::Column({ui::Fields({fav[0], fav[1], fav[2], fav[3], fav[4]}), ui::Stretch()}));
  PageControl1->addTab(favorecido, "Favorecido");
  // Kept as a pointer because the caption is changed later on. It is found by the name that campo
  // derived from the column, and would be null if the two no longer agreed.
  lblCNPJ = favorecido->findChild<QLabel*>("lblCGC_FAVORECIDO");

  auto* modalidade = new ui::Panel("TabModalidade", nullptr);
  DBGrid_Modalidade = Grade(
      "DBGrid_Modalidade", modalidade, &DS_Titulo_Modalidade,
      {Col("CODIGO_BANCO_MODALIDADE", "Banco", 55), Col("MODALIDADE_PAGAMENTO", "Modalidade", 75),
       Col("DESCRICAO_MODALIDADE", "Descrição", 200), Col("VALOR", "Valor", 100, ",0.00"),
       Col("CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor", 105),
       Col("CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor", 115),
       Col("DIGITO_AGENCIA_FORNECEDOR", "Dígito", 45),
       Col("CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor", 100),
       Col("DIGITO_CONTA_FORNECEDOR", "Dígito", 45)});
  SpeedButton1 = new ui::Button("SpeedButton1", "Ad&iciona", modalidade);
  SpeedButton2 = new ui::Button("SpeedButton2", "&Modifica", modalidade);
  SpeedButton3 = new ui::Button("SpeedButton3", "Excl&ui", modalidade);
  PopupMenu3 = new ui::PopupMenu("PopupMenu3", this);
  MenuItem1 = PopupMenu3->Add("MenuItem1", "Ad&iciona", QKeySequence(Qt::Key_Insert),
                              [this] { RunAction([this] { SpeedButton1Click(); }); });
  MenuItem2 = PopupMenu3->Add("MenuItem2", "&Modifica", QKeySequence(Qt::Key_Return),
                              [this] { RunAction([this] { SpeedButton2Click(); }); });
  MenuItem3 = PopupMenu3->Add("MenuItem3", "Excl&ui", QKeySequence("Ctrl+Del"),
                              [this] { RunAction([this] { SpeedButton3Click(); }); });
  DBGrid_Modalidade->Popup = PopupMenu3;
  DBGrid_Modalidade->OnDblClick = [this] {
    RunAction([this] {
      // A double click reaches the grid even when the button is disabled, so the button's state is
      // tested here. Without the test, a title whose modalities are locked could still have one
      // opened for change.
      if (SpeedButton2->isEnabled()) SpeedButton2Click();
    });
  };
  auto* carteira = new ui::DBText("DBText_ValorCarteira", modalidade);
  carteira->SetDataSource(ds);
  carteira->SetDataField("VALOR_CARTEIRA");
  ui::Lay(
      modalidade,
      ui::Column({ui::Row({SpeedButton1, SpeedButton2, SpeedButton3, ui::Stretch()}),
                  ui::Fields({{"lblValorCarteira", "Valor Carteira", {ui::Chars(carteira, 14)}}}),
                  ui::Grow(DBGrid_Modalidade)}));
  PageControl1->addTab(modalidade, "Modalidade Pagamento");

  auto* baixa = new ui::Panel("TabBaixa", nullptr);
  DBGrid_Baixa = Grade(
      "DBGrid_Baixa", baixa, &DS_Baixa,
      {Col("DATA_PAGAMENTO", "Data", 90), Col("DESCRICAO_TIPO_BAIXA", "Tipo", 140),
       Col("CIFRA", "Moeda", 50), Col("VALOR", "Bruto", 100, ",0.00"),
       Col("ACRESCIMOS", "Acréscimos", 90, ",0.00"), Col("DESCONTOS", "Descontos", 90, ",0.00"),
       Col("VALOR_LIQUIDO", "Líquido", 100, ",0.00"), Col("CODIGO_BANCO", "Banco", 55),
       Col("CODIGO_AGENCIA", "Agência", 65), Col("NUMERO_CONTA", "Conta", 90),
       Col("DOCUMENTO", "Documento", 130), Col("USUARIO", "Usuário", 80)});
  // A reversal in red.
  DBGrid_Baixa->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    // A position without a row gives a negative number and keeps the default colour. A reversal
    // yields two rows: the payment on its original movement has ESTORNO 0 and stays as it is, the
    // generated movement has ESTORNO 1 and turns red.
    ui::DataSetModel* m = DBGrid_Baixa->Model();
    const int linha = m->RowOfPosition(posicao);
    const data::Record* r = linha < 0 ? nullptr : Q_Baixa.VisibleRecord(posicao);
    if (r != nullptr && Num(r->values[Q_Baixa.FieldByName("ESTORNO").Index()]) == 1)
      texto = QColor(Qt::red);
  };
  b_imprimir = new ui::Button("b_imprimir", "Im&prime", baixa);
  // The amounts in the national and in the title's currency, with the day's quotation: a
  // legend column and one column of values per panel, a row per amount.
  auto painel = [&](const char* nome, int largura) {
    auto* p = new ui::Panel(nome, baixa);
    p->setFixedWidth(largura);
    return p;
  };
  pLegenda = painel("pLegenda", 185);
  pMoedaNacional = painel("pMoedaNacional", 409);
  pCotacao = painel("pCotacao", 78);
  pMoedaEstrangeira = painel("pMoedaEstrangeira", 200);
  auto texto = [](const std::string& nome, const std::string& legenda, QWidget* pai, bool valor) {
    auto* l = new ui::Label(nome, legenda, pai);
    if (valor) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  // Stacks one label for each amount under the panel's heading. LinhasMoeda["Original"] collects
  // the labels of that row across the panels, so a row can be handled as a whole, while
  // ValoresMoeda["N_Original"] and ValoresMoeda["E_Original"] hold the labels that receive values.
  // The rows line up across the panels because each panel goes through kLinhasMoeda in the same
  // order.
  auto coluna = [&](QWidget* pai, QLabel* cabecalho, const std::string& prefixo, bool valor) {
    auto* caixa = new QVBoxLayout(pai);
    caixa->setContentsMargins(4, 0, 4, 0);
    caixa->addWidget(cabecalho);
    for (const char* linha : kLinhasMoeda) {
      QLabel* l = texto(prefixo + linha, valor ? "" : kLegendaMoeda.at(linha), pai, valor);
      LinhasMoeda[linha].push_back(l);
      if (valor) ValoresMoeda[prefixo + linha] = l;
      caixa->addWidget(l);
    }
    caixa->addStretch();
  };
  coluna(pLegenda, texto("lbLegenda", "", pLegenda, false), "lbl", false);
  lbMoedaNacional = texto("lbMoedaNacional", "Moeda Nacional", pMoedaNacional, true);
  coluna(pMoedaNacional, lbMoedaNacional, "N_", true);
  // The quotation has one value and not a row for each amount, so its panel is laid out by hand,
  // with the same margins as the others to keep its heading level with theirs.
  auto* cotacao = new QVBoxLayout(pCotacao);
  cotacao->setContentsMargins(4, 0, 4, 0);
  cotacao->addWidget(texto("lbCotacao", "Cotação", pCotacao, true));
  lbCotacaoHoje = texto("lbCotacaoHoje", "", pCotacao, true);
  cotacao->addWidget(lbCotacaoHoje);
  cotacao->addStretch();
  lbMoedaEstrangeira = texto("lbMoedaEstrangeira", "U$", pMoedaEstrangeira, true);
  coluna(pMoedaEstrangeira, lbMoedaEstrangeira, "E_", true);
  ui::Lay(baixa, ui::Column({ui::Row({b_imprimir, ui::Stretch()}), ui::Grow(DBGrid_Baixa),
                             ui::Row({pLegenda, pMoedaNacional, pCotacao, pMoedaEstrangeira,
                                      ui::Stretch()})}));
  PageControl1->addTab(baixa, "Histórico Pagamento");

  auto* ocorrencias = new ui::Panel("TabOcorrencias", nullptr);
  DBGrid4 =
      Grade("DBGrid4", ocorrencias, &DS_HistoricoOcorrencia,
            {Col("ID_HISTORICO_OCORRENCIA", "Id", 60), Col("DATA", "Data", 90),
             Col("USUARIO", "Usuário", 90), Col("ID_OCORRENCIA_PAGAR", "Ocorrência", 80),
             Col("DESCRICAO_OCORRENCIA", "Descrição", 200), Col("COMPLEMENTO", "Complemento", 120),
             Col("OBSERVACAO_MOSTRAR", "Observação", 260)});
  QObject::connect(DBGrid4, &QTableView::clicked, this, [this](const QModelIndex& i) {
    RunAction([this, i] { DBGrid4CellClick(i.column()); });
  });
  b_add_ocorrencia = new ui::Button("b_add_ocorrencia", "Adiciona", ocorrencias);
  b_del_ocorrencia = new ui::Button("b_del_ocorrencia", "Exclui", ocorrencias);
  ui::Lay(ocorrencias, ui::Column({ui::Row({b_add_ocorrencia, b_del_ocorrencia, ui::Stretch()}),
                                   ui::Grow(DBGrid4)}));
  PageControl1->addTab(ocorrencias, "Ocorrências");

  auto* anexos = new ui::Panel("tabAnexos", nullptr);
  cxGridAnexos = Grade("cxGridAnexos", anexos, &DS_TituloPagarAnexos,
                       {Col("DESCRICAO", "Descrição", 380), Col("NOME_ARQUIVO", "Arquivo", 260)});
  B_AdicionaAnexos = new ui::Button("B_AdicionaAnexos", "&Adiciona", anexos);
  B_ModificaAnexos = new ui::Button("B_ModificaAnexos", "&Modifica", anexos);
  B_ExcluiAnexos = new ui::Button("B_ExcluiAnexos", "E&xclui   ", anexos);
  B_AbreAnexo = new ui::Button("B_AbreAnexo", "A&brir", anexos);
  ui::Lay(anexos, ui::Column({ui::Row({B_AdicionaAnexos, B_ModificaAnexos, B_ExcluiAnexos,
                                       B_AbreAnexo, ui::Stretch()}),
                              ui::Grow(cxGridAnexos)}));
  PageControl1->addTab(anexos, "Anexos");

  auto* notas = new ui::Panel("TabNotaEntrada", nullptr);
  DBGrid_NotaEntrada = Grade(
      "DBGrid_NotaEntrada", notas, &DS_NotaEntrada,
      {Col("NOTA_ENTRADA", "Nota", 80), Col("ESPECIE", "Espécie", 55), Col("SERIE", "Série", 45),
       Col("DATA_ENTRADA", "Entrada", 85), Col("DATA_EMISSAO", "Emissão", 85),
       Col("DESC_CATEGORIA", "Categoria", 180), Col("VALOR_TOTAL", "Valor Total", 100, ",0.00"),
       Col("VALOR_PAGO", "Valor Pago", 100, ",0.00"),
       Col("ADIANTAMENTO", "Adiantamento", 100, ",0.00"),
       Col("ORDEM_COMPRA", "Ordem Compra", 160)});
  SpeedButton6 = new ui::Button("SpeedButton6", "&Vencimentos", notas);
  B_AnexosNotaEntrada = new ui::Button("B_AnexosNotaEntrada", " &Anexos", notas);
  // An advance's tab: its balance and the titles paid with it below its invoices.
  p_Total = new ui::Panel("p_Total", notas);
  // The label is registered under a column name of Q_Total, and AbreSubTabelas fills the labels by
  // going through L_Total. A new total thus needs a column of the same name in kSqlTotal, and
  // nothing else to be shown.
  auto total = [this](const char* campo) {
    auto* valor = new ui::Label(std::string("L_") + campo, "", p_Total);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setFrameShape(QFrame::StyledPanel);
    L_Total[campo] = valor;
    return ui::Chars(valor, 14);
  };
  auto rotulo = [this](const char* nome, const char* legenda) {
    return new ui::Label(nome, legenda, p_Total);
  };
  ui::Lay(p_Total, ui::Row({rotulo("lblValorTitulo", "Valor Título"), total("VALOR_ADIANTAMENTO"),
                            rotulo("lblCompensado", "Compensado"), total("T_COMPENSADO"),
                            rotulo("lblRessarcido", "Ressarcido"), total("T_RESARCIDO"),
                            rotulo("lblSaldo", "Saldo"), total("SALDO"), ui::Stretch()}));
  gbTipoBaixa = new ui::GroupBox("gbTipoBaixa", "Tipo Baixa", notas);
  DBGrid_TipoBaixa =
      Grade("DBGrid_TipoBaixa", gbTipoBaixa, &DS_TipoBaixa,
            {Col("SEQUENCIAL_TITULO_PAGAR", "Chave", 70), Col("NUMERO_TITULO", "Número", 120),
             Col("RAZAO_SOCIAL", "Fornecedor", 300), Col("DATA_BAIXA", "Data Baixa", 90),
             Col("VALOR_PAGO", "Valor Pago", 110, ",0.00")});
  ui::Lay(gbTipoBaixa, ui::Column({ui::Grow(DBGrid_TipoBaixa)}));
  ui::Lay(notas, ui::Column({ui::Row({SpeedButton6, B_AnexosNotaEntrada, ui::Stretch()}),
                             ui::Grow(DBGrid_NotaEntrada), p_Total, ui::Grow(gbTipoBaixa)}));
  PageControl1->addTab(notas, "Nota Entrada");
  // Kept as a member because RegrasAprovacao shows or hides this page, depending on whether the
  // title is a forecast.
  TabNotaEntrada = notas;

  DBGrid_Aprovacao =
      AbaGrade("TabAprovacao", "Histórico Aprovação", "DBGrid_Aprovacao", &DS_HistoricoAprovacao,
               {Col("TIPO_DESCRICAO", "Tipo", 120), Col("USUARIO", "Usuário", 120),
                Col("DATA", "Data", 150)});

  auto* adiantamento = new ui::Panel("TabTitulosAdiantamento", nullptr);
  DBGrid_TitulosAdiantamento = Grade(
      "DBGrid_TitulosAdiantamento", adiantamento, &DS_TitulosAdiantamento,
      {Col("SEQUENCIAL_TITULO_PAGAR", "Chave", 70), Col("NUMERO_TITULO", "Número Título", 120),
       Col("VALOR", "Valor Título", 110, ",0.00;-,0.00"), Col("DATA_BAIXA", "Data Baixa", 90),
       Col("RAZAO_SOCIAL", "Fornecedor", 260),
       Col("VALOR_PAGO", "Valor Pago", 110, ",0.00;-,0.00")});
  L_TotalPago = new ui::Label("L_TotalPago", "Total Pago", adiantamento);
  ui::Lay(adiantamento, ui::Column({ui::Grow(DBGrid_TitulosAdiantamento),
                                    ui::Row({ui::Stretch(), ui::Chars(L_TotalPago, 36)})}));
  PageControl1->addTab(adiantamento, "Títulos de Adiantamento");

  auto* conversao = new ui::Panel("TabConversao", nullptr);
  // Returns a new vector for each call, as each grid takes its own set of columns. Origin and
  // destination show the same columns, and the highlight below finds the key through the column
  // name "colSEQUENCIAL_TITULO_PAGAR", so that column has to stay in both.
  auto colunasConversao = [] {
    return std::vector<ui::GridColumn>{Col("SEQUENCIAL_TITULO_PAGAR", "Chave", 70),
                                       Col("RAZAO_SOCIAL", "Fornecedor", 200),
                                       Col("DATA_EMISSAO", "Emissão", 85),
                                       Col("DATA_VENCIMENTO", "Vencimento", 85),
                                       Col("VALOR", "Valor", 100, ",0.00;-,0.00"),
                                       Col("CODIGO_EMPRESA_LOCAL", "Local", 50),
                                       Col("CODIGO_EMPRESA", "Empresa", 60),
                                       Col("NUMERO_TITULO", "Número Título", 110),
                                       Col("SEQUENCIAL_CONVERSAO", "Conversão", 75),
                                       Col("DATA", "Data", 85),
                                       Col("CODIGO_ESPECIE", "Esp", 45)};
  };
  DBGrid_Conversao = Grade(
      "DBGrid_Conversao", conversao, &DS_Conversao,
      {Col("SEQUENCIAL_CONVERSAO", "Conversão", 80), Col("SEQUENCIAL_TITULO_ORIGEM", "Origem", 80),
       Col("SEQUENCIAL_TITULO_DESTINO", "Destino", 80),
       Col("VALOR", "Valor", 100, ",0.00;-,0.00")});
  dbg_Origem = Grade("dbg_Origem", conversao, &DS_ConversaoOrigem, colunasConversao());
  dbg_Destino = Grade("dbg_Destino", conversao, &DS_ConversaoDestino, colunasConversao());
  // The edited title in navy bold.
  for (ui::DBGrid* g : {dbg_Origem, dbg_Destino}) {
    // Compares the key in the row with that of the title being edited at the moment of painting,
    // so the mark follows the title when the form is reused. The grid is captured as a pointer by
    // value, since the loop variable is gone when the function runs.
    g->Model()->OnCellColor = [this, g](int posicao, int, QColor& texto, QColor&) {
      ui::DataSetModel* m = g->Model();
      const int linha = m->RowOfPosition(posicao);
      if (linha >= 0 &&
          Num(m->Value(linha, m->ColumnIndex("colSEQUENCIAL_TITULO_PAGAR"))) == Chave())
        texto = QColor(Qt::darkBlue);
    };
  }
  ui::Lay(conversao,
          ui::Column({ui::Grow(DBGrid_Conversao),
                      ui::Fields({{"lblOrigem", "Origem", {ui::Grow(dbg_Origem)}},
                                  {"lblDestino", "Destino", {ui::Grow(dbg_Destino)}}})}));
  PageControl1->addTab(conversao, "Conversão");

  DBGrid_HistoricoCancelamento =
      AbaGrade("TabHistoricoCancelamento", "Hist. Cancelamento Baixa",
               "DBGrid_HistoricoCancelamento", &DS_HistoricoCancelamento,
               {Col("DATA_CRIACAO", "Cancelamento", 140), Col("USUARIO", "Usuário", 100),
                Col("DATA", "Baixa", 90), Col("VALOR", "Valor", 110, "##,###,##0.00")});

  DBGrid_CancelamentoPagFor = AbaGrade(
      "TabHistoricoCancelamentoPagFor", "Histórico Cancelamento PagFor",
      "DBGrid_CancelamentoPagFor", &DS_HistoricoCancelamentoPagFor,
      {Col("SEQUENCIAL_PAGAMENTO", "Chave", 70), Col("NUMERO_PAGAMENTO", "Número Pagamento", 120),
       Col("DATA_PAGAMENTO", "Data Pagamento", 100), Col("MODALIDADE", "Modalidade", 160),
       Col("RETORNO", "Retorno", 90), Col("DATA_BAIXA", "Data Baixa", 90),
       Col("USUARIO_CANCELAMENTO", "Usuário", 100), Col("DATA_CANCELAMENTO", "Data", 140)});

  ui::Lay(Client(), ui::Column({cabecalho, ui::Grow(PageControl1)}));

  Q_Custo_Titulo_Pagar.SQL.SetText(kSqlCusto);
  // With cached updates a share posted in the grid stays in memory until the updates are applied;
  // the three statements of Upd_Custo then write the inserted, changed and deleted rows.
  Q_Custo_Titulo_Pagar.SetCachedUpdates(true);
  Q_Custo_Titulo_Pagar.SetUpdateObject(&Upd_Custo);
  // ORIGEM is read by the query but written by neither the insert nor the update, so changing a
  // share here leaves its origin as stored. A null amount is stored as 0.
  Upd_Custo.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
      "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, OBSERVACAO, ID_HISTORICO) VALUES "
      "(:ID_CUSTO_TITULO_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO, "
      "NVL(:VALOR, 0), :OBSERVACAO, :ID_HISTORICO)");
  // The row is found by the OLD_ value of its key, the value it had when it was read, and not by
  // the present one.
  Upd_Custo.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.CUSTO_TITULO_PAGAR SET CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, "
      "CODIGO_EMPENHO = :CODIGO_EMPENHO, VALOR = NVL(:VALOR, 0), OBSERVACAO = :OBSERVACAO, "
      "ID_HISTORICO = :ID_HISTORICO WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR");
  Upd_Custo.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = "
      ":OLD_ID_CUSTO_TITULO_PAGAR");
  Q_Custo_Titulo_Pagar.AfterOpen = [](data::DataSet& q) {
    // These columns come from joined tables and do not exist in CUSTO_TITULO_PAGAR; clearing their
    // flags keeps them out of what is written. It has to be done after each opening, when the
    // fields are there.
    for (const char* c :
         {"DESCRICAO_OBJETO_CUSTO", "DESCRICAO_EMPENHO", "CODIGO_HISTORICO", "DESCRICAO_HISTORICO"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("VALOR").DisplayFormat = "##,###,##0.00";
  };
  Q_Custo_Titulo_Pagar.BeforePost = [this](data::DataSet& q) {
    if (const pagar::Recusa r = pagar::VerificaCusto(conn_, lista_.Q_TituloPagar, q))
      RecusaTitulo(r);
    // The share is edited by the history's code, but the table stores its id. The id is looked up
    // at each post, after the rules have accepted the share, so both columns agree in each stored
    // row.
    q.FieldByName("ID_HISTORICO")
        .SetValue(conn_.SelectValue(
            "SELECT ID_HISTORICO FROM KAPRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = :H",
            {q.FieldByName("CODIGO_HISTORICO").Value()}));
  };
  Q_Custo_Titulo_Pagar.BeforeDelete = [this](data::DataSet&) {
    if (const pagar::Recusa r = pagar::VerificaExclusaoCusto(conn_, lista_.Q_TituloPagar))
      RecusaTitulo(r);
  };
  // The key is drawn from the sequence as soon as the share is inserted, so a share that is
  // cancelled leaves a gap in the numbers. The proposed amount is rounded to cents: for a title of
  // 100.00 with 33.33 and 33.33 already distributed, the third share opens with 33.34, without the
  // tiny remainder that binary fractions would leave.
  Q_Custo_Titulo_Pagar.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_CUSTO_TITULO_PAGAR")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_CUSTO_TITULO_PAGAR"));
    q.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
    // A new share has no origin (an origin "A" locks its item and cost object); it proposes
    // what is still to be distributed.
    q.FieldByName("VALOR").SetAsFloat(std::round((ValorTitulo() - Distribuido()) * 100) / 100);
  };

  Q_Titulo_Modalidade.SQL.SetText(
      "SELECT M.* FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = "
      ":SEQUENCIAL_TITULO_PAGAR ORDER BY M.ID_TITULO_PAGAR_MODALIDADE");
  Q_Titulo_Modalidade.AfterOpen = [this](data::DataSet&) { Q_Titulo_ModalidadeAfterOpen(); };
  Q_Baixa.SQL.SetText(kSqlBaixa);
  Q_TitulosAdiantamento.SQL.SetText(kSqlTitulosAdiantamento);
  Q_Total.SQL.SetText(kSqlTotal);
  Q_TipoBaixa.SQL.SetText(kSqlTipoBaixa);
  // Only items that have the title as their destination are listed. The two queries below take the
  // conversion's number and not the title's key, which is why AbreSubTabelas leaves them out of
  // its loop and calls AbreConversao after it.
  Q_Conversao.SQL.SetText(
      "SELECT /*PRG #4044*/ I.ID_ITEM_CONVERSAO_PAGAR, I.SEQUENCIAL_CONVERSAO, "
      "I.SEQUENCIAL_TITULO_ORIGEM, I.SEQUENCIAL_TITULO_DESTINO, I.VALOR FROM "
      "KAPRO_FIN.ITEM_CONVERSAO_PAGAR I WHERE I.SEQUENCIAL_TITULO_DESTINO = "
      ":SEQUENCIAL_TITULO_PAGAR ORDER BY I.ID_ITEM_CONVERSAO_PAGAR");
  // The common text ends in "T.SEQUENCIAL_TITULO_PAGAR = ", and the text appended here starts with
  // the column that completes the comparison. Here each row keeps the amount of its item, the part
  // of the origin title that went into the conversion.
  Q_ConversaoOrigem.SQL.SetText(std::string(kSqlConversao) +
                                "I.SEQUENCIAL_TITULO_ORIGEM AND I.SEQUENCIAL_CONVERSAO = "
                                ":SEQUENCIAL_CONVERSAO ORDER BY T.SEQUENCIAL_TITULO_PAGAR");
  // One destination title can be fed by several items. With the item's amount, two items of 60 and
  // 40 for a title of 100 would give two different rows; with the title's own value both rows read
  // 100 and DISTINCT merges them into one.
  Q_ConversaoDestino.SQL.SetText(
      "SELECT DISTINCT * FROM (" + SubstituiTexto(kSqlConversao, "I.VALOR,", "T.VALOR,") +
      "I.SEQUENCIAL_TITULO_DESTINO AND I.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO) X "
      "ORDER BY SEQUENCIAL_TITULO_PAGAR");
  Q_HistoricoCancelamento.SQL.SetText(
      "SELECT DATA_CRIACAO, USUARIO, DATA, VALOR FROM KAPRO_FIN.HISTORICO_CANCELAMENTO_LIQUIDA "
      "WHERE TIPO = 'P' AND ID_DOCUMENTO = :SEQUENCIAL_TITULO_PAGAR ORDER BY DATA_CRIACAO DESC");
  // Dates before 1900 are shown as empty, and a return code outside the four decoded here also
  // comes out empty. The payment and the modality are left joined, so a cancellation remains
  // listed after either has been deleted.
  Q_HistoricoCancelamentoPagFor.SQL.SetText(
      "SELECT H.SEQUENCIAL_PAGAMENTO, PE.NUMERO_PAGAMENTO, PE.DATA_PAGAMENTO, "
      "M.DESCRICAO_MODALIDADE MODALIDADE, DECODE(H.RETORNO, 'E', 'Enviado', 'O', 'OK', 'R', "
      "'Rejeitado', 'F', 'Finalizado') RETORNO, CASE WHEN H.DATA_BAIXA < TO_DATE('01/01/1900', "
      "'DD/MM/YYYY') THEN NULL ELSE H.DATA_BAIXA END DATA_BAIXA, H.USUARIO_CANCELAMENTO, "
      "H.DATA_CANCELAMENTO FROM KAPRO_FIN.HISTORICO_CANCELAMENTO_PAGFOR H "
      "LEFT JOIN KAPRO_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = "
      "H.SEQUENCIAL_PAGAMENTO LEFT JOIN KAPRO_FIN.TITULO_PAGAR_MODALIDADE M ON "
      "M.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE WHERE "
      "H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY H.DATA_CANCELAMENTO DESC");
  Q_HistoricoOcorrencia.SQL.SetText(kSqlOcorrencia);
  // Occurrences are cached like the shares: what is added or removed in the grid reaches the table
  // when the updates are applied, through the three statements below.
  Q_HistoricoOcorrencia.SetCachedUpdates(true);
  Q_HistoricoOcorrencia.SetUpdateObject(&Upd_HistoricoOcorrencia);
  Upd_HistoricoOcorrencia.InsertSQL.SetText(
      "INSERT /*PRG #4044*/ INTO KAPRO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, "
      "ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, "
      "DATA_CRIACAO) VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, "
      ":SEQUENCIAL_TITULO_PAGAR, :DATA, :USUARIO, :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO)");
  // The creation date and the title's key are not part of the update, so changing an occurrence
  // does not move it in the list, which is ordered by creation.
  Upd_HistoricoOcorrencia.ModifySQL.SetText(
      "UPDATE /*PRG #4044*/ KAPRO_FIN.HISTORICO_OCORRENCIA SET ID_OCORRENCIA_PAGAR = "
      ":ID_OCORRENCIA_PAGAR, DATA = :DATA, USUARIO = :USUARIO, COMPLEMENTO = :COMPLEMENTO, "
      "OBSERVACAO = :OBSERVACAO WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA");
  Upd_HistoricoOcorrencia.DeleteSQL.SetText(
      "DELETE /*PRG #4044*/ FROM KAPRO_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = "
      ":OLD_ID_HISTORICO_OCORRENCIA");
  Q_HistoricoOcorrencia.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"DESCRICAO_OCORRENCIA", "CAMPO_MODIFICACAO", "OBSERVACAO_MOSTRAR",
                          "ID_OCORRENCIA_LOGISTICA"})
      q.FieldByName(c).ProviderFlags = 0;
  };
  Q_HistoricoOcorrencia.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_HISTORICO_OCORRENCIA")
        .SetAsFloat(ProximoSequencial(conn_, "kapro_fin.sq_historico_ocorrencia"));
    q.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
    q.FieldByName("USUARIO").SetAsString(UsuarioBanco(conn_));
    // The server's clock is read once for both dates. DATA keeps the whole day and DATA_CRIACAO
    // the full time, so the two cannot fall on different days when the occurrence is added around
    // midnight, and the clerk's own clock plays no part.
    const TDateTime agora = DataServidor(conn_);
    q.FieldByName("DATA").SetValue(Variant(TDateTime(std::floor(agora.Value))));
    q.FieldByName("DATA_CRIACAO").SetValue(Variant(agora));
  };
  Q_HistoricoOcorrencia.BeforePost = [this](data::DataSet& q) {
    if (const pagar::Recusa r = pagar::VerificaOcorrencia(conn_, q)) RecusaTitulo(r);
  };
  Q_HistoricoOcorrencia.BeforeDelete = [this](data::DataSet& q) {
    if (const pagar::Recusa r = pagar::VerificaExclusaoOcorrencia(conn_, q)) RecusaTitulo(r);
  };
  Q_TituloPagarAnexos.SQL.SetText(
      "SELECT ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO FROM "
      "KAPRO_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR "
      "ORDER BY ID_TITULO_PAGAR_ANEXOS");
  Q_NotaEntrada.SQL.SetText(kSqlNotaEntrada);
  // The creation first, then the approval steps.
  Q_HistoricoAprovacao.SQL.SetText(
      "SELECT TIPO_DESCRICAO, USUARIO, TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS') DATA FROM ("
      "SELECT 1 ORDEM, 0 ID, 'Criação' TIPO_DESCRICAO, T.USUARIO_CRIACAO USUARIO, "
      "T.DATA_CRIACAO DATA FROM KAPRO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = "
      ":SEQUENCIAL_TITULO_PAGAR UNION ALL SELECT 2, A.ID_TITULO_PAGAR_APROVACAO, "
      "DECODE(A.TIPO, 'V', 'Visto', 'A', 'Aprovação', 'R', 'Redirecionada', 'N', 'Não Aprovado', "
      "'Pendente'), A.USUARIO, A.DATA FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO A WHERE "
      "A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) X ORDER BY ORDEM, ID, DATA");

  // The three dialogs receive this form by reference and work on its queries, so they are created
  // after the queries have their SQL and events. As children of the form in Qt they are deleted
  // with it.
  F_Titulo_Pagar_Detalhe_Ocorrencia = new TF_Titulo_Pagar_Detalhe_Ocorrencia(conn_, *this, this);
  F_Titulo_Pagar_Detalhe_Custo = new TF_Titulo_Pagar_Detalhe_Custo(conn_, *this, this);
  F_Titulo_Pagar_Detalhe_Modalidade = new TF_Titulo_Pagar_Detalhe_Modalidade(conn_, *this, this);

  b_parcela->OnClick = [this] { b_parcelaClick(); };
  // Links a button to a method without parameters. The method pointer is captured by value because
  // the connection outlives the constructor, and the call goes through RunAction like the other
  // links made here.
  auto liga = [this](ui::Button* b, void (TF_Titulo_Pagar_Detalhe::*m)()) {
    QObject::connect(b, &QPushButton::clicked, this,
                     [this, m] { RunAction([this, m] { (this->*m)(); }); });
  };
  liga(b_adiciona, &TF_Titulo_Pagar_Detalhe::b_adicionaClick);
  liga(b_modifica, &TF_Titulo_Pagar_Detalhe::b_modificaClick);
  liga(b_exclui, &TF_Titulo_Pagar_Detalhe::b_excluiClick);
  SpeedButton4->OnClick = [this] { RunAction([this] { SpeedButton4Click(); }); };
  SpeedButton5->OnClick = [this] { RunAction([this] { SpeedButton5Click(); }); };
  QObject::connect(Edit2, &QLineEdit::editingFinished, this,
                   [this] { RunAction([this] { Edit2Exit(); }); });
  auto* f3Tabela = new QShortcut(QKeySequence(Qt::Key_F3), Edit2);
  // Limits the key to the moments when Edit2 itself has the focus; with the default context F3
  // would act anywhere in the window.
  f3Tabela->setContext(Qt::WidgetShortcut);
  QObject::connect(f3Tabela, &QShortcut::activated, this,
                   [this] { RunAction([this] { SpeedButton4Click(); }); });
  liga(SpeedButton1, &TF_Titulo_Pagar_Detalhe::SpeedButton1Click);
  liga(SpeedButton2, &TF_Titulo_Pagar_Detalhe::SpeedButton2Click);
  liga(SpeedButton3, &TF_Titulo_Pagar_Detalhe::SpeedButton3Click);
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this] { RunAction([this] { PageControl1Change(); }); });
  liga(b_add_ocorrencia, &TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick);
  liga(b_del_ocorrencia, &TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick);
  liga(B_AdicionaAnexos, &TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick);
  liga(B_ModificaAnexos, &TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick);
  liga(B_ExcluiAnexos, &TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick);
  liga(B_AbreAnexo, &TF_Titulo_Pagar_Detalhe::AbreAnexoCorrente);
  cxGridAnexos->OnDblClick = [this] { RunAction([this] { AbreAnexoCorrente(); }); };
  liga(b_imprimir, &TF_Titulo_Pagar_Detalhe::b_imprimirClick);
  liga(SpeedButton6, &TF_Titulo_Pagar_Detalhe::SpeedButton6Click);
  liga(B_AnexosNotaEntrada, &TF_Titulo_Pagar_Detalhe::B_AnexosNotaEntradaClick);
  // The link is to the selection model that the grid has at this moment. Giving the grid another
  // model later would replace its selection model, and the origin and destination grids would stop
  // following the selected item.
  QObject::connect(DBGrid_Conversao->selectionModel(), &QItemSelectionModel::currentRowChanged,
                   this, [this] { RunAction([this] { AbreConversao(); }); });
  // Leaving one of these fields passes its column name to SaidaValores, which thus knows which
  // amount to work from. The pointer captured is that of a string literal, so it stays valid after
  // the loop. A name that is not in the field tables makes at() throw when the form is created.
  for (const char* c :
       {"JUROS_MULTA", "JUROS_MORA", "VALOR_JUROS", "MORA_DIARIA", "DESCONTO", "DESCONTO_DIARIO",
        "MULTA", "DATA_DESCONTO", "TAXA_BOLETO", "DATA_VENCIMENTO", "DESC_TIPO_DESCONTO"})
    Edits.at(c)->OnExit = [this, c] { RunAction([this, c] { SaidaValores(c); }); };
  // The value and the exchange closing value share one exit step, since both lead to the shares,
  // fine and interest being worked out again.
  for (const char* c : {"VALOR", "VALOR_FECHAMENTO_CAMBIO"})
    Edits.at(c)->OnExit = [this] { RunAction([this] { DBEdit7Exit(); }); };
  Edits.at("NUMERO_TITULO")->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  LigaCampos();
  FirstTabField = Edits.at("CODIGO_EMPRESA");
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() {
  // Members are destroyed before the base class deletes the child widgets, so without this step
  // grids and edits would still be bound to data sources and queries that no longer exist.
  DestroyControls();
}

double TF_Titulo_Pagar_Detalhe::Chave() {
  // Reads the current row of the list at each call. Whoever needs the key after a refresh or a
  // move of the cursor has to keep it beforehand, as RecarregaTitulo does.
  return Num(lista_.Q_TituloPagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
}

bool TF_Titulo_Pagar_Detalhe::TemDistribuicao() {
  // The query may still be closed, before the first show for example, and a closed query counts as
  // having no distribution.
  return Q_Custo_Titulo_Pagar.Active() && !Q_Custo_Titulo_Pagar.IsEmpty();
}

void TF_Titulo_Pagar_Detalhe::FocaCampo(const std::string& coluna) {
  // Does nothing while the form is hidden, as when other code drives it, nor for an unknown column
  // or a disabled edit. Callers can ask for the focus without checking the state first.
  if (!isVisible()) return;
  auto e = Edits.find(coluna);
  if (e != Edits.end() && e->second->isEnabled()) e->second->setFocus();
}

void TF_Titulo_Pagar_Detalhe::FocaDocumento(const std::string& coluna) {
  // The page is brought to the front first, or the focus would go to an edit the clerk cannot see.
  PageControl1->setCurrentIndex(PageControl1->indexOf(findChild<QWidget*>("TabDocumento")));
  FocaCampo(coluna);
}

void TF_Titulo_Pagar_Detalhe::AbreSubTabelas() {
  for (data::Query* q :
       {&Q_Custo_Titulo_Pagar, &Q_Titulo_Modalidade, &Q_Baixa, &Q_HistoricoOcorrencia,
        &Q_TituloPagarAnexos, &Q_NotaEntrada, &Q_HistoricoAprovacao, &Q_TitulosAdiantamento,
        &Q_Conversao, &Q_HistoricoCancelamento, &Q_HistoricoCancelamentoPagFor, &Q_Total,
        &Q_TipoBaixa}) {
    // Each query is closed before its parameter changes, so that opening it reads the rows of the
    // current title and not those of the one shown before. All the queries in the list use the
    // same parameter name; a query added here must declare it too.
    q->Close();
    q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
    q->Open();
  }
  AbreCusto();
  // Has to follow the loop: the origin and destination grids depend on the conversion item that
  // Q_Conversao is positioned on.
  AbreConversao();
  // TOTAL_PAGO comes from a subquery and is the same on each row, so the first row is enough and
  // no sum is needed. Without rows there is nothing to read, and the total is 0.
  const Variant total = Q_TitulosAdiantamento.IsEmpty()
                            ? Variant(0.0)
                            : Q_TitulosAdiantamento.FieldByName("TOTAL_PAGO").Value();
  L_TotalPago->setText(QString::fromStdString("Total Pago: " + FormatFloat(",0.00", Num(total))));
  // For a title that is not an advance Q_Total has no row, and the labels are cleared. Otherwise
  // the figures of an advance shown earlier would remain.
  for (auto& [campo, rotulo] : L_Total)
    rotulo->setText(QString::fromStdString(
        Q_Total.IsEmpty() ? std::string()
                          : FormatFloat("##,###,##0.00", Num(Q_Total.FieldByName(campo)))));
  B_AnexosNotaEntrada->setEnabled(!Q_NotaEntrada.IsEmpty());
  const bool anexos = !Q_TituloPagarAnexos.IsEmpty();
  B_ModificaAnexos->setEnabled(anexos);
  B_ExcluiAnexos->setEnabled(anexos);
  B_AbreAnexo->setEnabled(anexos);
}

// The steps before the base form's "new" settle the title on screen: its shares are generated and,
// when full editing is allowed, must add up, or Abort stops here and no new title is started. The
// installment button is enabled again at the end because the show of an earlier title, an advance
// for example, may have disabled it.
void TF_Titulo_Pagar_Detalhe::B_NovoClick() {
  GeraCustoTituloPagar();
  data::Query& q = lista_.Q_TituloPagar;
  if (AtivaOuDesativa && !RateioConfere()) Abort();
  if (q.State() == data::DataSetState::Browse && q.CanModify()) q.Edit();
  TF_DetailGrid2::B_NovoClick();
  b_parcela->setEnabled(true);
}

// findChildren returns the buttons in the order they were created. The callers address them by
// number, 3 being "Outras Despesas", and rely on that order being the same as in
// RG_Origem->Values.
std::vector<QWidget*> TF_Titulo_Pagar_Detalhe::ItensOrigem() {
  std::vector<QWidget*> itens;
  for (QRadioButton* b : RG_Origem->findChildren<QRadioButton*>()) itens.push_back(b);
  return itens;
}

// Applies to stand-alone and forecast titles while the list is on screen, and leaves "Outras
// Despesas" as the one origin offered. With eight items, number 7 (payroll) keeps the state
// FormShow gave it; with seven items payroll is number 6 and is disabled with the rest.
void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!lista_.isVisible() || !q.Active()) return;
  const std::string origem = q.FieldByName("ORIGEM").AsString();
  if (origem != "D" && origem != "P") return;
  const bool academico = RG_Origem->Values.size() == 8;
  const std::vector<QWidget*> itens = ItensOrigem();
  for (size_t i = 0; i < itens.size(); ++i)
    if (!(academico && i == 7)) itens[i]->setEnabled(i == 3);
}

// Reopens a stored forecast that is pending or only seen. It undoes part of what FormShow has
// locked before, namely the due dates, value, number and species, along with the remarks and the
// share buttons, so it has to run after those locks. Titles of other origins, new ones and
// approved ones leave at the first test.
void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao() {
  data::Query& q = lista_.Q_TituloPagar;
  const std::string situacao = q.FieldByName("SITUACAO_APROVACAO").AsString();
  if (q.State() != data::DataSetState::Edit || q.FieldByName("ORIGEM").AsString() != "P" ||
      (situacao != "N" && situacao != "V"))
    return;
  for (const char* c : {"DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "VALOR", "NUMERO_TITULO",
                        "CODIGO_ESPECIE"}) {
    Edits.at(c)->setEnabled(true);
    Edits.at(c)->SetReadOnly(false);
  }
  Botoes.at("CODIGO_ESPECIE")->setEnabled(true);
  for (ui::DBMemo* m : {DBMemo_Observacao, DBMemo_ObservacaoPagfor}) {
    m->setEnabled(true);
    m->SetReadOnly(false);
  }
  for (ui::Button* b : {b_adiciona, b_modifica, b_exclui}) b->setEnabled(true);
  RG_Origem->setEnabled(true);
  const std::vector<QWidget*> itens = ItensOrigem();
  // Leaves "Outras Despesas" as the choice open to a forecast, which lets it become a real
  // expense. The count stops at seven, so an eighth item keeps its state.
  for (size_t i = 0; i < itens.size() && i < 7; ++i) itens[i]->setEnabled(i == 3);
}

namespace {
// The mark of what the lock of a closed invoice's or a tax title's show disabled.
constexpr int kMarcaTravaNota = 3201;
}  // namespace

// Locks the header and all pages, then opens again the little that remains allowed. What it
// disables is tagged with kMarcaTravaNota, and FormShow passes the same mark to open it at the
// next show; a control disabled for another reason does not carry the mark.
void TF_Titulo_Pagar_Detalhe::TravaNotaFechadaOuImposto() {
  data::Query& q = lista_.Q_TituloPagar;
  const bool imposto = !q.FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA").IsNull();
  if (!v_nota_entrada_fechado && !imposto) return;
  auto trava = [this](bool habilita) {
    HabilitaControlesPorTag(findChild<QWidget*>("pnlCabecalho"), habilita, kMarcaTravaNota);
    for (int i = 0; i < PageControl1->count(); ++i)
      HabilitaControlesPorTag(PageControl1->widget(i), habilita, kMarcaTravaNota);
  };
  trava(false);
  // These two come back in both cases, so shares and modalities can still be opened for change.
  // Adding or deleting a share and generating installments stay closed in both.
  for (QWidget* w : std::initializer_list<QWidget*>{b_modifica, SpeedButton2}) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{b_adiciona, b_parcela, SpeedButton3, b_exclui})
    w->setEnabled(false);
  // From here on only a tax title is left: its remarks, the deletion of modalities and the
  // occurrences page are open again. When both conditions hold, the closed invoice prevails.
  if (v_nota_entrada_fechado) return;
  for (ui::DBMemo* m : {DBMemo_Observacao, DBMemo_ObservacaoPagfor}) {
    m->setEnabled(true);
    m->SetReadOnly(false);
  }
  SpeedButton3->setEnabled(true);
  HabilitaControlesPorTag(findChild<QWidget*>("TabOcorrencias"), true, kMarcaTravaNota);
}

// Prepares the form for the title on the list's current row. The child queries are opened first,
// because the tabs and the currency rule depend on whether they have rows. Then everything is
// enabled, and the rules by origin, approval, billing and state narrow it down. Since each rule
// simply sets the controls, the last one to touch a control wins, and moving a rule changes the
// outcome.
void TF_Titulo_Pagar_Detalhe::FormShow() {
  data::Query& q = lista_.Q_TituloPagar;
  const bool editando =
      q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
  // A title without an origin starts as "M". This is done before the base form's show, and only
  // while the row is being edited, since a field cannot be written while browsing.
  if (editando && q.FieldByName("ORIGEM").IsNull()) q.FieldByName("ORIGEM").SetValue(Variant("M"));
  TF_DetailGrid2::FormShow();
  PageControl1->setCurrentIndex(0);
  AbreSubTabelas();
  PaineisMoeda();
  MostraCotacaoDia();
  VerificaFechamentoCambio();
  pnlOrdemVenda->setVisible(CompensadoComReceber());
  MostraOrdemVenda();
  if (Num(q.FieldByName("PEDIDO_CHEQUE")) == 1)
    ui::MessageDlg("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  // The form is reused: what an earlier title's origin locked is open again.
  HabilitaControlesPorTag(findChild<QWidget*>("pnlCabecalho"), true, kMarcaTravaNota);
  for (int i = 0; i < PageControl1->count(); ++i)
    HabilitaControlesPorTag(PageControl1->widget(i), true, kMarcaTravaNota);
  // Undoes what the rules of the previous title left on the edits. The computed columns only get
  // their read-only state back.
  for (auto& [coluna, e] : Edits) {
    e->SetReadOnly(SoLeitura(coluna));
    if (!SoLeitura(coluna)) e->setEnabled(true);
  }
  // "Conversão" only for a conversion's title, "Adiantamento" only from a supplier advance,
  // "Folha Pagamento" never chosen here.
  {
    const std::vector<QWidget*> itens = ItensOrigem();
    // The conversion item is counted from the end because the academic item shifts it: it is
    // number 6 of 8 or 5 of 7. The advance stands before the academic item and is number 2 in
    // both.
    const size_t conversao = RG_Origem->Values.size() - 2, adiantamento = 2;
    for (size_t i = 0; i < itens.size(); ++i)
      itens[i]->setEnabled(i == conversao      ? q.FieldByName("ORIGEM").AsString() == "O"
                           : i == adiantamento ? AdiantamentoFornecedorDetalhe
                                               : i + 1 != itens.size() || !editando);
  }
  DBMemo_Observacao->setEnabled(true);
  // Restricted editing: only the number, the observations and the distribution.
  for (const char* c : {"CODIGO_EMPRESA_LOCAL", "CODIGO_INDICE", "JUROS_MULTA", "JUROS_MORA",
                        "VALOR_JUROS", "MULTA", "MORA_DIARIA", "DESCONTO_DIARIO", "CODIGO_BANCO",
                        "NUMERO_TITULO_BANCO", "DESPESAS", "TAXA_BOLETO"})
    Edits.at(c)->setEnabled(AtivaOuDesativa);
  RG_Origem->setEnabled(AtivaOuDesativa);
  // Tabs of what happened to the title show when they have something; an advance's invoices
  // are its compensation.
  auto aba = [this](const char* nome) { return PageControl1->indexOf(findChild<QWidget*>(nome)); };
  PageControl1->setTabVisible(aba("TabHistoricoCancelamentoPagFor"),
                              !Q_HistoricoCancelamentoPagFor.IsEmpty());
  PageControl1->setTabVisible(aba("TabConversao"), !Q_ConversaoDestino.IsEmpty());
  PageControl1->setTabVisible(aba("TabTitulosAdiantamento"), !Q_TitulosAdiantamento.IsEmpty());
  // The approval history where payables go through more than one financial approval (every
  // company's parameters for a title without a company).
  const double empresa = Num(q.FieldByName("CODIGO_EMPRESA"));
  const std::string aprovacao =
      "SELECT MAX(NVL(QTDE_APROVACAO_FINANCEIRA, 1)) FROM KAPRO_FIN.PARAMETROS";
  // A null quantity counts as one approval, so the tab stays hidden where nothing was set up. For
  // a new title without a company the highest value decides: with companies set to 1 and 3 the
  // result is 3 and the tab shows; once company 1 is on the title, the next show hides it.
  const double aprovacoes =
      Num(empresa == 0
              ? conn_.SelectValue(aprovacao)
              : conn_.SelectValue(aprovacao + " WHERE CODIGO_EMPRESA = :E", {Variant(empresa)}));
  PageControl1->setTabVisible(aba("TabAprovacao"), aprovacoes > 1);
  const std::string origem = q.FieldByName("ORIGEM").AsString();
  PageControl1->setTabText(aba("TabNotaEntrada"), origem == "A" ? "Compensação" : "Nota Entrada");
  p_Total->setVisible(origem == "A");
  gbTipoBaixa->setVisible(origem == "A");
  RG_OrigemChange();
  // The answer is kept for the issue date further down: true means that the title is approved or
  // seen and that its issue date was closed here.
  const bool aprovado = RegrasAprovacao();
  RegrasFaturamento();
  MascaraFavorecido();
  // A payroll title is read-only but for its electronic-payment remark; an advance keeps its
  // origin and supplier.
  if (origem == "L") {
    for (auto& [coluna, e] : Edits)
      if (!SoLeitura(coluna)) e->setEnabled(false);
    for (auto& [coluna, b] : Botoes) b->setEnabled(false);
    DBMemo_Observacao->setEnabled(false);
    RG_Origem->setEnabled(false);
  } else {
    // A search button follows the state of its edit. This has to come after the approval and
    // billing rules, which change the edits alone; the rules below switch an edit and its button
    // together.
    for (auto& [coluna, b] : Botoes) b->setEnabled(Edits.at(coluna)->isEnabled());
  }
  // A title with payments keeps the currency they were made in.
  if (ui::DBEdit* indice = Edits.at("CODIGO_INDICE"); indice->isEnabled())
    indice->setEnabled(!Q_Baixa.Active() || Q_Baixa.IsEmpty());
  if (q.State() == data::DataSetState::Insert) {
    Edits.at("CODIGO_EMPRESA")->setEnabled(true);
    Edits.at("CODIGO_EMPRESA")->SetReadOnly(false);
    Botoes.at("CODIGO_EMPRESA")->setEnabled(true);
  }
  // A contract's titles come from the contract; a goods return's title is the return's alone.
  Novo1->setVisible(origem != "T");
  B_Novo->setVisible(origem != "T");
  // A new title can be started from here unless the present one comes from a contract, a goods
  // return is driving the form, or editing is restricted. The menu entry and the button get the
  // same state.
  const bool novo = origem != "T" && lista_.utiliza_devolucao != 1 && AtivaOuDesativa;
  B_Novo->setEnabled(novo);
  Novo1->setEnabled(novo);
  if (origem == "A") {
    RG_Origem->setEnabled(false);
    Edits.at("CODIGO_FORNECEDOR")->setEnabled(false);
    Botoes.at("CODIGO_FORNECEDOR")->setEnabled(false);
    b_parcela->setEnabled(false);
  }
  if (origem == "O") RG_Origem->setEnabled(false);
  // An inbound invoice's title keeps the invoice's company and supplier.
  if (origem == "M")
    for (const char* c : {"CODIGO_EMPRESA", "CODIGO_FORNECEDOR"}) {
      Edits.at(c)->setEnabled(false);
      Botoes.at(c)->setEnabled(false);
    }
  // Where data is replicated, the company of a stored title cannot be typed over; a new title may
  // still receive one.
  const bool replicacao = Num(LeConfiguracao(conn_, "UTILIZA_REPLICACAO_DADOS")) == 1;
  Edits.at("CODIGO_EMPRESA")->SetReadOnly(replicacao && q.State() != data::DataSetState::Insert);
  // An approved title is skipped, or the date RegrasAprovacao has just closed would open again.
  // For the others, a stored title's date is open, while a new title's is open only if the list
  // allows it.
  if (!aprovado)
    Edits.at("DATA_EMISSAO")
        ->setEnabled(lista_.habilitarDataEmissao(q) || q.State() != data::DataSetState::Insert);
  HabilitaFavorecido();
  pnlTabela->setVisible(Num(LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO")) == 1);
  desabilita_origem_avulso();
  // A stored title opened from the list screen keeps what identifies it and its amount; the
  // forms that drive a hidden list (the inbound invoice's maturities) change them there.
  if (q.State() == data::DataSetState::Edit && lista_.isVisible()) {
    for (const char* c : {"CODIGO_EMPRESA", "CODIGO_ESPECIE", "NUMERO_TITULO", "CODIGO_FORNECEDOR",
                          "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "CODIGO_INDICE", "VALOR",
                          "NUMERO_TITULO_BANCO", "DESCONTO", "DATA_DESCONTO"}) {
      Edits.at(c)->setEnabled(false);
      if (const auto b = Botoes.find(c); b != Botoes.end()) b->second->setEnabled(false);
    }
    RG_Origem->setEnabled(false);
  }
  // The closed-invoice and tax lock comes after the rules that enable controls, so none of them
  // can open what it closes. The forecast rule comes last because it opens again fields that the
  // stored-title lock above has just disabled.
  TravaNotaFechadaOuImposto();
  habilita_origem_previsao();
}

void TF_Titulo_Pagar_Detalhe::RegrasFaturamento() {
  data::Query& q = lista_.Q_TituloPagar;
  // The caption is set in both directions at each show. The rest of the method concerns METHOD_C
  // alone, and only opens or closes the local company and the supplier.
  const bool metodoC = LeConfiguracao(conn_, "CALCULO_FATURAMENTO").AsString() == "METODO_C";
  if (auto* l = findChild<QLabel*>("lblDATA_EMISSAO"))
    l->setText(metodoC ? "Movimento" : "Emissão");
  if (!metodoC || !q.Active() || q.IsEmpty()) return;
  // What the billing integration stored: an integrated title may change its local company and
  // supplier; one not yet integrated only while its due date is more than a day away, or
  // while it is still pending approval or takes an invoice's new maturities.
  auto st = conn_.Prepare(
      "SELECT NUMERO_RECNO_DATAFLEX, SITUACAO_APROVACAO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T");
  // The stored row is asked, not the one on screen, so unsaved changes do not influence the rule.
  // A title that is not in the table yet gives no row and counts as not integrated, with no
  // approval state.
  st->SetParam("T", Variant(Chave()));
  st->Execute();
  const bool lido = st->Next();
  const bool integrado = lido && !st->Value(0).IsNullOrEmpty();
  const std::string situacao = lido ? st->AsString(1) : "";
  st->Close();
  if (integrado)
    for (const char* c : {"CODIGO_EMPRESA_LOCAL", "CODIGO_FORNECEDOR"})
      Edits.at(c)->setEnabled(true);
  const bool editando = q.State() == data::DataSetState::Edit;
  if (!editando && q.State() != data::DataSetState::Insert) return;
  ui::DBEdit* local = Edits.at("CODIGO_EMPRESA_LOCAL");
  if (integrado) {
    local->setEnabled(true);
  } else if (editando) {
    // Whole days between today and the original due date. With today the 9th, a due date on the
    // 10th gives 1 and the local company is closed; the 11th gives 2 and it is open. A title
    // without a due date counts as 0 and is closed.
    const Variant vencimento = q.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value();
    const double dias = vencimento.IsNullOrEmpty() ? 0
                                                   : std::floor(vencimento.AsDateTime().Value) -
                                                         std::floor(DataServidor(conn_).Value);
    local->setEnabled(dias > 1);
  }
  // Overrides the day count: a title pending approval, or one the list has flagged through titulo,
  // keeps its local company open even when it falls due today.
  if (editando && (lista_.titulo || situacao == "N")) local->setEnabled(true);
}

// Returns true only for a stored title in edit that is approved or seen and is not a forecast,
// where payment approval is in use. In that case the issue date was closed here, and FormShow must
// leave it closed. New titles and installations without approval leave at once, with nothing
// changed.
bool TF_Titulo_Pagar_Detalhe::RegrasAprovacao() {
  data::Query& q = lista_.Q_TituloPagar;
  if (q.State() != data::DataSetState::Edit ||
      Num(LeConfiguracao(conn_, "APROVACAO_PAGAMENTO")) != 1)
    return false;
  auto habilita = [this](std::initializer_list<const char*> colunas, bool sim) {
    for (const char* c : colunas) Edits.at(c)->setEnabled(sim);
  };
  const std::string situacao = q.FieldByName("SITUACAO_APROVACAO").AsString();
  const bool aprovado = situacao == "A" || situacao == "V";
  const bool previsao = q.FieldByName("ORIGEM").AsString() == "P";
  // While an inbound invoice form is open, that form decides the origin, so the origin group is
  // left as it is in all three branches.
  const bool semNota = pagar::NotaEntradaAberta == nullptr;
  const int aba = PageControl1->indexOf(TabNotaEntrada);
  if (!aprovado) {
    if (semNota) RG_Origem->setEnabled(true);
    habilita({"CODIGO_ESPECIE", "NUMERO_TITULO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO",
              "CODIGO_INDICE", "VALOR", "CODIGO_FORNECEDOR", "DESCONTO", "DESC_TIPO_DESCONTO",
              "DATA_DESCONTO"},
             true);
  } else if (!previsao) {
    // What was approved or seen stays as it was; the number and the remarks may still change.
    if (semNota) RG_Origem->setEnabled(false);
    habilita({"CODIGO_EMPRESA_LOCAL", "CODIGO_ESPECIE", "DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL",
              "DATA_VENCIMENTO", "CODIGO_INDICE", "VALOR", "CODIGO_FORNECEDOR", "DESCONTO",
              "DESC_TIPO_DESCONTO", "DATA_DESCONTO"},
             false);
    habilita({"NUMERO_TITULO"}, true);
    // The page is shown explicitly because an earlier approved forecast, shown on the same form,
    // may have hidden it.
    PageControl1->setTabVisible(aba, true);
    for (ui::DBMemo* m : {DBMemo_Observacao, DBMemo_ObservacaoPagfor}) {
      m->setEnabled(true);
      m->SetReadOnly(false);
    }
  } else {
    if (semNota) RG_Origem->setEnabled(true);
    habilita({"CODIGO_ESPECIE", "NUMERO_TITULO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO",
              "CODIGO_INDICE", "VALOR"},
             true);
    PageControl1->setTabVisible(aba, false);
  }
  const bool replicacao = Num(LeConfiguracao(conn_, "UTILIZA_REPLICACAO_DADOS")) == 1;
  // Sets the company field whatever the approval state, and so replaces what FormShow had decided
  // up to here; the rules for origins "A" and "M" and for stored titles come later and can still
  // close it.
  Edits.at("CODIGO_EMPRESA")->setEnabled(!replicacao);
  Edits.at("CODIGO_EMPRESA")->SetReadOnly(replicacao);
  if (!aprovado) return false;
  // The employee's right to change the distribution of what was approved.
  auto st = conn_.Prepare(
      "SELECT NVL(ALTERAR_DISTRIBUICAO, 0) FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = USER");
  st->Execute();
  // The user's row among the employees decides whether the shares of an approved title can be
  // changed. For a user without such a row the three buttons keep the state they had. The locks at
  // the end of FormShow can still change them.
  if (st->Next()) {
    const bool altera = Num(st->Value(0)) != 0;
    for (ui::Button* b : {b_adiciona, b_modifica, b_exclui}) b->setEnabled(altera);
  }
  return !previsao;
}

void TF_Titulo_Pagar_Detalhe::FormClose(ui::CloseAction& action) {
  {
    // The inner block limits the mark to the base form's closing, where the title may be saved.
    // The checks that follow run with the flag lowered.
    const ConfirmaGravacao confirma(confirmando_);
    TF_DetailGrid2::FormClose(action);
  }
  // Nothing more to check when the base form has already refused to close, or when editing was
  // restricted.
  if (action == ui::CloseAction::caNone || !AtivaOuDesativa) return;
  data::Query& q = lista_.Q_TituloPagar;
  // The shares must add up to the title before the form closes. With an inbound invoice form open
  // the check is skipped.
  if (pagar::NotaEntradaAberta == nullptr && !RateioConfere()) {
    action = ui::CloseAction::caNone;
    return;
  }
  // After installments were generated, the row still in edit is given up and the list is read
  // again by the title's number, so that the installments appear together. The filter is reset
  // first, or the conditions of the last search could hide some of them.
  if (gerou_parcela == 1) {
    if (q.Active() && q.State() != data::DataSetState::Browse) q.Cancel();
    lista_.Filtro = pagar::Filtro();
    lista_.Filtro.Texto = numero;
    lista_.AbreTitulos();
  }
  if (!q.Active() || q.IsEmpty()) return;
  // A title converted from others keeps the due date the conversion gave it.
  const int prazo =
      pagar::PrazoVencimentoCurto(conn_, q, q.UpdatesPending() || RegistroAlterado(&q));
  // Zero or less means that no minimum term applies to this title, or that it meets the term.
  if (prazo <= 0) return;
  // Read again for the row the list is on now, since the reload above may have changed it. A title
  // that came from a conversion, or one with changes still open, is let through; otherwise the
  // form stays open with the original due date focused.
  Q_Conversao.Close();
  Q_Conversao.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
  Q_Conversao.Open();
  if (!Q_Conversao.IsEmpty() || q.Modified()) return;
  ui::MessageDlg("O prazo de vencimento deve ser maior que " + std::to_string(prazo) + " dias!",
                 ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  FocaDocumento("DATA_VENCIMENTO_ORIGINAL");
  action = ui::CloseAction::caNone;
}

// Checks the number and the species before saving; a number made only of spaces counts as empty.
// Each refusal shows its message and leaves through Abort, and the mark raised on the first line
// is lowered by its destructor.
void TF_Titulo_Pagar_Detalhe::B_GravaClick() {
  const ConfirmaGravacao confirma(confirmando_);
  data::Query& q = lista_.Q_TituloPagar;
  if (RetiraEspacos(q.FieldByName("NUMERO_TITULO").AsString()).empty()) {
    ui::MessageDlg("Numero do Titulo Precisa Ser Preenchido !", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    Abort();
  }
  if (q.FieldByName("CODIGO_ESPECIE").IsNull()) {
    ui::MessageDlg("Espécie de Título não permitida para o usuário! Por favor, verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  if (q.State() == data::DataSetState::Browse) q.Edit();
  // A goods return takes the short way: the title is written directly, Gravou tells the caller
  // that it was stored, and the form closes. The flag is set before Close, because the closing
  // steps run inside that call.
  if (lista_.utiliza_devolucao == 1) {
    Gravar(q);
    Gravou = true;
    Close();
    return;
  }
  TF_DetailGrid2::B_GravaClick();
}

// Saves a new title, or a stored one in edit that has no write-off date. A title already written
// off is not stored again by this path, and one that is only being browsed has nothing to save.
void TF_Titulo_Pagar_Detalhe::GravaSePreciso() {
  data::Query& q = lista_.Q_TituloPagar;
  if (q.State() == data::DataSetState::Insert ||
      (q.State() == data::DataSetState::Edit && q.FieldByName("DATA_BAIXA").IsNull()))
    SalvaTitulo();
}

// Stores the title and leaves it in edit again, so the clerk can go on with the shares or
// modalities. For a goods return Gravar does both; otherwise the base form saves, and the row is
// put back in edit if that left it browsing.
void TF_Titulo_Pagar_Detalhe::SalvaTitulo() {
  data::Query& q = lista_.Q_TituloPagar;
  if (lista_.utiliza_devolucao != 0) {
    Gravar(q);
    return;
  }
  Grava();
  if (q.State() == data::DataSetState::Browse) q.Edit();
}

void TF_Titulo_Pagar_Detalhe::GravaDireto(data::DataSet& q) {
  // Takes part in the caller's transaction when there is one, and then neither commits nor rolls
  // back, so a failure reaches the caller, who decides over the whole. Only a transaction started
  // here is ended here.
  const bool propria = !conn_.InTransaction();
  if (propria) conn_.StartTransaction();
  try {
    if (q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert) q.Post();
    q.ApplyUpdates();
    if (propria) conn_.Commit();
  } catch (...) {
    // The transaction is tested again because a failed commit may already have ended it; a
    // rollback without one would raise a second error and hide the first.
    if (propria && conn_.InTransaction()) conn_.Rollback();
    throw;
  }
  // The cached changes are dropped only after the database has accepted them. When an error leaves
  // this method earlier, they are still in the data set and a new attempt can send them.
  q.CommitUpdates();
}

void TF_Titulo_Pagar_Detalhe::Gravar(data::DataSet& q) {
  try {
    GravaDireto(q);
  } catch (...) {
    // Post has already put the row back to browsing when the database refuses the updates. It
    // returns to edit so that the clerk can correct what was typed, and the error goes on to the
    // caller. If Post itself was refused, the row is still in edit and is left alone.
    if (q.State() == data::DataSetState::Browse && !q.IsEmpty()) q.Edit();
    throw;
  }
  q.Edit();
}

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo() {
  data::Query& q = lista_.Q_TituloPagar;
  // The key is taken before the refresh, which may leave the cursor on another row. Changes not
  // yet saved are cancelled. If the title no longer matches the list's filter, Locate fails and no
  // row is put in edit.
  const double chave = Chave();
  if (q.State() != data::DataSetState::Browse) q.Cancel();
  q.Refresh();
  if (q.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(chave)}) && q.CanModify()) q.Edit();
}

// Leaving the value adjusts the shares first, then the fine and the daily interest.
void TF_Titulo_Pagar_Detalhe::DBEdit7Exit() {
  GeraCustoTituloPagar();
  // The fine and daily interest follow their percentages of the new value.
  SaidaValores("JUROS_MULTA");
  SaidaValores("JUROS_MORA");
  data::Query& q = lista_.Q_TituloPagar;
  // The currency conversion concerns only a title that is still being inserted; a stored one keeps
  // the amounts it was given.
  if (q.State() == data::DataSetState::Insert) pagar::ConverteValorNovoTitulo(conn_, q);
}

// Adds up the gross amounts of the payment history that are not tied to a modality. A reversed
// payment of 100 appears as two rows, 100 with ESTORNO 0 and 100 with ESTORNO 1, and cancels
// itself out. A separate query is used, so the grid's Q_Baixa keeps its rows and position.
double TF_Titulo_Pagar_Detalhe::ValorBaixadoSemModalidade() {
  data::Query baixas(&conn_);
  // The condition takes the place of the marker in the first branch alone, that of the title's own
  // payments. Invoice payments, those awaiting approval included, are counted whatever their
  // modality.
  baixas.SQL.SetText(
      SubstituiTexto(kSqlBaixa, "/*FILTRO*/", "AND P.ID_TITULO_PAGAR_MODALIDADE IS NULL"));
  baixas.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
  baixas.Open();
  double total = 0;
  for (; !baixas.Eof(); baixas.Next()) {
    const double valor = Num(baixas.FieldByName("VALOR"));
    total += Num(baixas.FieldByName("ESTORNO")) == 0 ? valor : -valor;
  }
  return total;
}

// Cleans the number when the field is left. It is written back only if the cleaning changed
// something, so merely passing through the field does not mark the title as modified. A row that
// is being browsed is not touched.
void TF_Titulo_Pagar_Detalhe::DBEdit1Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (q.State() != data::DataSetState::Edit && q.State() != data::DataSetState::Insert) return;
  const std::string limpo = pagar::LimpaNumeroTitulo(q.FieldByName("NUMERO_TITULO").AsString());
  if (limpo != q.FieldByName("NUMERO_TITULO").AsString())
    q.FieldByName("NUMERO_TITULO").SetValue(Variant(limpo));
}

namespace {

// The list created hidden, as the inbound invoice form drives it: the title opened by its key.
const RegistraForm kDetalhe("TF_Titulo_Pagar_Detalhe", {"SEQUENCIAL_TITULO_PAGAR"},
                            [](db::Connection& conn, const ArgumentosForm& argumentos) {
                              // The list is a local object and is not shown: it opens the one
                              // title, and B_AlteraClick brings up the detail form on it. Since
                              // the detail form works on the list's data set, the list has to stay
                              // alive until that call returns.
                              const double chave =
                                  ArgumentoNumero(argumentos, "SEQUENCIAL_TITULO_PAGAR");
                              TF_Titulo_Pagar lista(conn);
                              lista.Filtro = pagar::Filtro();
                              // Set on a fresh filter, so that the key is the one condition the
                              // caller gives. If the opening still returns nothing, the error
                              // names the title, as in "o título a pagar 1234 não está entre os
                              // títulos que o usuário pode ver".
                              lista.Filtro.Chave = chave;
                              lista.AbreTitulos();
                              if (lista.Q_TituloPagar.IsEmpty())
                                throw Exception(
                                    "o título a pagar " + FormatFloat("0", chave) +
                                    " não está entre os títulos que o usuário pode ver");
                              lista.B_AlteraClick();
                            });
// Opens the list on screen without arguments. The object lives until ShowModal returns, and its
// data sets with it.
const RegistraForm kLista("TF_Titulo_Pagar", {}, [](db::Connection& conn, const ArgumentosForm&) {
  TF_Titulo_Pagar lista(conn);
  lista.ShowModal();
});

}  // namespace

// The registrations above are static objects that nothing refers to by name. A call to this
// function makes the linker keep this object file when it sits in a static library, and the
// registrations with it; the call inside passes the same effect on to the credit limit forms.
void LigaFormsPagar() {
  LigaFormsLimiteCredito();
}

}  // namespace kapro
