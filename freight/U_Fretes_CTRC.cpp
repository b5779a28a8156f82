/*
 * Lists the freight bills of one company for a period and a set of situations, and drives what is
 * done with them: editing, printing, cancelling, release and manifests. FormShow loads the
 * companies, then the parameters, then lets FiltrarTipo open the list. Edits pass through
 * ChecaFrete on post and are stored by the statements in upd_Fretes, while cancelling and
 * reopening write straight to the database and then reload the list. Printing and release both
 * call PedeTitulos, which sets grupo_ and terceiros_, and then GeraNotaFretes, which reads them,
 * so that order has to hold. The detail, title and manifest dialogs are reached through callbacks
 * set in the constructor.
 */
#include "freight/U_Fretes_CTRC.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/exports.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/codigos_campo.h"
#include "freight/U_Fretes_CTRC_Detalhe.h"
#include "freight/U_Fretes_CTRC_Titulo.h"
#include "freight/U_ManifestoCarga.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro::frete {

// Points at the form constructed last and goes back to null when that form is destroyed. Imprime
// hands the address of this variable to a configured print routine, so it must stay a plain
// pointer with a lifetime beyond the form's.
TF_Fretes_CTRC* F_Fretes_CTRC = nullptr;

namespace {

// The bill's columns the update object writes, as the list reads them. UF_PLACA comes from
// UF_PLACA_V; DATA_EMISSAO and the CFOP are stored truncated.
const char* const kColunas[] = {"NUMERO_CTRC",
                                "SERIE",
                                "DATA_EMISSAO",
                                "DATA_RETORNO",
                                "DATA_PREVISAO_ENTREGA",
                                "CODIGO_EMPRESA",
                                "SITUACAO_CTE",
                                "USUARIO_CANCELAMENTO",
                                "ID_ENTIDADE_REMETENTE",
                                "ID_ENTIDADE_DESTINATARIO",
                                "ID_ENTIDADE_CONSIGNATARIO",
                                "PROPRIEDADE_RURAL_REMETENTE",
                                "PROPRIEDADE_RURAL_DESTINATARIO",
                                "ID_PROPRIEDADE_REMETENTE",
                                "ID_PROPRIEDADE_DESTINATARIO",
                                "ENDERECO_DESTINATARIO",
                                "CIDADE_DESTINATARIO",
                                "UF_DESTINATARIO",
                                "ENDERECO_CONSIGNATARIO",
                                "CIDADE_CONSIGNATARIO",
                                "UF_CONSIGNATARIO",
                                "ID_CIDADE_COLETA",
                                "ID_CIDADE_ENTREGA",
                                "QUEMPAGA",
                                "TIPO_PRECO",
                                "ID_PRECO_FRETE",
                                "CODIGO_FRETE",
                                "TIPO_FRETE",
                                "TIPO_VIAGEM",
                                "TIPO_CONHECIMENTO",
                                "TIPO_SERVICO",
                                "ID_NATUREZA_CARGA",
                                "QTDE_VOLUMES",
                                "ESPECIE",
                                "PESO_FATURA",
                                "M3_LITROS",
                                "TOTAL_FATURA",
                                "UNIDADE_MEDIDA",
                                "SEQUENCIAL_NOTA_SAIDA",
                                "NOTA_SAIDA_TRANSPORTADA",
                                "SERIE_NF_TRANSPORTADA",
                                "EMISSAO_NF_TRANSPORTADA",
                                "TOTAL_NF_TRANSPORTADA",
                                "MODELO_NF_TRANSPORTADA",
                                "NOTA_PROPRIA",
                                "EMPRESA_ORIGEM_FRETE",
                                "PESO_FRETE",
                                "VALOR_SUBTOTAL",
                                "VALOR_SEC_CAT",
                                "VALOR_DESPESAS",
                                "VALOR_PEDAGIO",
                                "VALOR_OUTROS",
                                "VALOR_TOTAL",
                                "BASE_CALCULO",
                                "ALIQUOTA",
                                "VALOR_ICMS",
                                "ALIQUOTA_REDUCAO",
                                "SITUACAO_TRIBUTACAO_ICMS",
                                "CODIGO_NATUREZA_OPERACAO",
                                "TRANSPORTADORA",
                                "MARCA_VEICULO",
                                "PLACA",
                                "PLACA_CARRETA",
                                "UF_PLACA",
                                "ID_CIDADE_PLACA",
                                "CODIGO_VEICULO",
                                "CODIGO_MOTORISTA",
                                "ID_VIAGEM_TRANSPORTADORA",
                                "NUMERO_RNTRC",
                                "SEGURADORA",
                                "NUMERO_APOLICE",
                                "AVERBACAO",
                                "RESPONSAVEL_SEGURO",
                                "OBSERVACAO"};

// Amounts and flags an insert stores as 0 when empty.
const char* const kZeroNaInclusao[] = {"VALOR_SUBTOTAL",
                                       "VALOR_SEC_CAT",
                                       "VALOR_DESPESAS",
                                       "VALOR_PEDAGIO",
                                       "VALOR_OUTROS",
                                       "VALOR_TOTAL",
                                       "BASE_CALCULO",
                                       "ALIQUOTA",
                                       "VALOR_ICMS",
                                       "PROPRIEDADE_RURAL_REMETENTE",
                                       "PROPRIEDADE_RURAL_DESTINATARIO",
                                       "CODIGO_FRETE"};

// Gives the value expression for one column in the generated UPDATE or INSERT. VALOR_TOTAL becomes
// "NVL(:VALOR_TOTAL, 0)" in an insert but plain ":VALOR_TOTAL" in an update, so clearing an amount
// on an existing bill stores null. The named columns are tested first and get the same expression
// in both statements.
std::string Parametro(const std::string& coluna, bool inclusao) {
  // The list selects F.UF_PLACA twice, the second time under the alias UF_PLACA_V. The value
  // stored is the one in that second field, so an edit made to the UF_PLACA field alone would not
  // be saved.
  if (coluna == "UF_PLACA") return ":UF_PLACA_V";
  // Drops the time of day, so the stored issue date is a whole day.
  if (coluna == "DATA_EMISSAO") return "TRUNC(:DATA_EMISSAO)";
  if (coluna == "CODIGO_NATUREZA_OPERACAO") return "TRUNC(:CODIGO_NATUREZA_OPERACAO)";
  // Handled before the insert-only list, so this column turns null into 0 on updates as well,
  // although it also appears in kZeroNaInclusao.
  if (coluna == "CODIGO_FRETE") return "NVL(:CODIGO_FRETE, 0)";
  if (inclusao && std::any_of(std::begin(kZeroNaInclusao), std::end(kZeroNaInclusao),
                              [&](const char* c) { return coluna == c; }))
    return "NVL(:" + coluna + ", 0)";
  return ":" + coluna;
}

// The list's statement: the bills with their parties, cities, goods and vehicle, wrapped so
// that a caller can add a WHERE on the outer level.
const char* const kSqlFretes =
    "SELECT * FROM (SELECT /*PRG#5128*/ F.ID_FRETE_CTRC, F.NUMERO_CTRC, F.SERIE, "
    "F.DATA_EMISSAO, F.DATA_RETORNO, F.DATA_PREVISAO_ENTREGA, "
    "F.CODIGO_EMPRESA, F.SITUACAO, F.SITUACAO_CTE, F.LIBERADO, F.ALTERADO, F.USUARIO_ALTERACAO, "
    "F.USUARIO_CANCELAMENTO, F.DATA_INCLUSAO, F.USUARIO_INCLUSAO, F.ID_ENTIDADE_REMETENTE, "
    "F.ID_ENTIDADE_DESTINATARIO, F.ID_ENTIDADE_CONSIGNATARIO, "
    "NVL(F.PROPRIEDADE_RURAL_REMETENTE, 0) PROPRIEDADE_RURAL_REMETENTE, "
    "NVL(F.PROPRIEDADE_RURAL_DESTINATARIO, 0) PROPRIEDADE_RURAL_DESTINATARIO, "
    "F.ID_PROPRIEDADE_REMETENTE, F.ID_PROPRIEDADE_DESTINATARIO, F.ENDERECO_DESTINATARIO, "
    "F.CIDADE_DESTINATARIO, F.UF_DESTINATARIO, F.ENDERECO_CONSIGNATARIO, F.CIDADE_CONSIGNATARIO, "
    "F.UF_CONSIGNATARIO, F.ID_CIDADE_COLETA, F.ID_CIDADE_ENTREGA, F.QUEMPAGA, F.TIPO_PRECO, "
    "F.ID_PRECO_FRETE, F.CODIGO_FRETE, F.TIPO_FRETE, F.TIPO_VIAGEM, F.TIPO_CONHECIMENTO, "
    "F.TIPO_SERVICO, F.ID_NATUREZA_CARGA, F.QTDE_VOLUMES, F.ESPECIE, F.PESO_FATURA, F.M3_LITROS, "
    "F.TOTAL_FATURA, F.UNIDADE_MEDIDA, F.SEQUENCIAL_NOTA_SAIDA, "
    "CASE WHEN F.NOTA_SAIDA_TRANSPORTADA IS NOT NULL THEN F.NOTA_SAIDA_TRANSPORTADA "
    "WHEN NS.NOTA_SAIDA IS NOT NULL THEN TO_NUMBER(NS.NOTA_SAIDA) ELSE 0 END "
    "NOTA_SAIDA_TRANSPORTADA, F.SERIE_NF_TRANSPORTADA, F.EMISSAO_NF_TRANSPORTADA, "
    "F.TOTAL_NF_TRANSPORTADA, F.MODELO_NF_TRANSPORTADA, F.NOTA_PROPRIA, F.EMPRESA_ORIGEM_FRETE, "
    "F.PESO_FRETE, ROUND(F.VALOR_SUBTOTAL, 2) VALOR_SUBTOTAL, F.VALOR_SEC_CAT, F.VALOR_DESPESAS, "
    "F.VALOR_PEDAGIO, F.VALOR_OUTROS, ROUND(F.VALOR_TOTAL, 2) VALOR_TOTAL, "
    "ROUND(F.BASE_CALCULO, 2) BASE_CALCULO, F.ALIQUOTA, F.VALOR_ICMS, F.ALIQUOTA_REDUCAO, "
    "F.SITUACAO_TRIBUTACAO_ICMS, F.CODIGO_NATUREZA_OPERACAO, F.TRANSPORTADORA, F.MARCA_VEICULO, "
    "F.PLACA, F.PLACA_CARRETA, F.UF_PLACA, F.UF_PLACA UF_PLACA_V, F.ID_CIDADE_PLACA, "
    "F.CODIGO_VEICULO, F.CODIGO_MOTORISTA, F.ID_VIAGEM_TRANSPORTADORA, F.NUMERO_RNTRC, "
    "F.SEGURADORA, F.NUMERO_APOLICE, F.AVERBACAO, F.RESPONSAVEL_SEGURO, F.OBSERVACAO, "
    "F.SEQUENCIAL_NOTA_ENTRADA, F.SEQUENCIAL_NOTA_SAIDA_FRETE, "
    "ER.NOME NOME_REMETENTE, ER.ENDERECO || ' ' || ER.NUMERO END_REMETENTE, "
    "ER.CIDADE CID_REMETENTE, ER.UF UF_REMETENTE, ER.CPF_CNPJ CPF_CNPJ_REMETENTE, "
    "ER.RG_INSCRICAO RG_INSC_REMETENTE, ED.NOME NOME_DESTINATARIO, "
    "ED.ENDERECO || ' ' || ED.NUMERO END_DESTIN, ED.CIDADE CID_DESTIN, ED.UF UF_DESTIN, "
    "ED.CPF_CNPJ CPF_CNPJ_DESTINATARIO, ED.RG_INSCRICAO RG_INSC_DESTINATARIO, "
    "EC.NOME NOME_CONSIGNATARIO, EC.CPF_CNPJ CPF_CNPJ_CONSIGNATARIO, "
    "EC.RG_INSCRICAO RG_INSC_CONSIGNATARIO, CC.DESCRICAO CIDADE_COLETA, CC.UF UF_COLETA, "
    "CE.DESCRICAO CIDADE_ENTREGA, CE.UF UF_ENTREGA, CP.DESCRICAO CIDADE_PLACA, "
    "NC.DESCRICAO DESCRICAO_NATUREZA, NS.CODIGO_EMPRESA EMPRESA_NOTA, NS.NOTA_SAIDA, "
    "NS.SEQUENCIAL_ROMANEIO, T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, "
    "T.ENDERECO ENDERECO_TRANSPORTADORA, T.CIDADE CIDADE_TRANSPORTADORA, "
    "T.CGC CGC_TRANSPORTADORA, T.FONE TELEFONE_TRANSPORTADORA, M.NOME NOME_MOTORISTA, "
    "EM.CPF_CNPJ CPF_MOTORISTA, EM.RG_INSCRICAO RG_MOTORISTA, EM.FONE FONE_MOTORISTA, "
    "SUBSTR(V.DESCRICAO_EQUIPAMENTO, 1, 30) DESCRICAO_VEICULO, "
    "CASE F.QUEMPAGA WHEN 0 THEN 'Pago' WHEN 1 THEN 'A Pagar' WHEN 3 THEN 'Pago por' END "
    "PAGO_PAGAR, CASE F.UNIDADE_MEDIDA WHEN 0 THEN 'M3' WHEN 1 THEN 'KG' WHEN 2 THEN 'TON' "
    "WHEN 3 THEN 'UNIDADE' WHEN 4 THEN 'LITROS' END DESCRICAO_UNIDADE "
    "FROM KAPRO_PEC.FRETE_CTRC F "
    "LEFT JOIN KAPRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = F.ID_ENTIDADE_CONSIGNATARIO "
    "LEFT JOIN KAPRO_FIN.CIDADE CC ON CC.ID_CIDADE = F.ID_CIDADE_COLETA "
    "LEFT JOIN KAPRO_FIN.CIDADE CE ON CE.ID_CIDADE = F.ID_CIDADE_ENTREGA "
    "LEFT JOIN KAPRO_FIN.CIDADE CP ON CP.ID_CIDADE = F.ID_CIDADE_PLACA "
    "LEFT JOIN KAPRO_PEC.NATUREZA_CARGA NC ON NC.ID_NATUREZA_CARGA = F.ID_NATUREZA_CARGA "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA "
    "LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = F.TRANSPORTADORA "
    "LEFT JOIN KAPRO_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = F.CODIGO_MOTORISTA "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = M.ID_ENTIDADE "
    "LEFT JOIN KAPRO_FRO.EQUIPAMENTO V ON V.CODIGO_EQUIPAMENTO = F.CODIGO_VEICULO "
    "WHERE F.CODIGO_EMPRESA = :EMPRESA "
    "AND F.SITUACAO IN (:PENDENTES, :IMPRESSOS, :CANCELADOS) "
    "AND TRUNC(F.DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL "
    "ORDER BY F.NUMERO_CTRC, F.DATA_EMISSAO) X";

// The payer's CNPJ (the sender when QUEMPAGA is 0, else the recipient) without punctuation.
const char* const kCnpjPagador =
    "REPLACE(REPLACE(REPLACE((SELECT E.CPF_CNPJ FROM KAPRO_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = "
    "CASE WHEN NVL(F.QUEMPAGA, 0) = 0 THEN F.ID_ENTIDADE_REMETENTE ELSE "
    "F.ID_ENTIDADE_DESTINATARIO END), '.', ''), '/', ''), '-', '')";
// Both CNPJ fragments depend on the aliases of the statement they are pasted into: X must be an
// EMPRESA row here, and F the bill in kCnpjPagador. Stripping points, slashes and hyphens on both
// sides lets a punctuated number match one stored as digits only.
const char* const kCnpjEmpresa = "REPLACE(REPLACE(REPLACE(X.CGC, '.', ''), '/', ''), '-', '')";

// Treats null and 0 alike. ChecaFrete uses it for ids and for the reduction rate, where a stored 0
// means nothing was chosen.
bool Zero(const data::Field& f) {
  return f.IsNull() || f.AsFloat() == 0;
}

// Trims spaces only; tabs and line breaks stay. For "  ABC " the first non-space is at 2 and the
// last at 4, so substr takes 3 characters. A text of spaces alone comes back empty, which Imprime
// reads as no routine configured.
std::string Apara(const std::string& texto) {
  const size_t i = texto.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  return texto.substr(i, texto.find_last_not_of(' ') - i + 1);
}

// A title data text as GERA_NOTA takes a number; a text that is not one stops the pass.
Variant Numero(const std::string& texto) {
  // The callers test for an empty text beforehand and send null or 0 in its place, so only typed
  // text reaches this conversion.
  return Variant(StrToFloat(texto));
}

// True only for an explicit Yes; another way of leaving the dialog counts as a refusal.
bool Sim(const std::string& texto) {
  return ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

void Informa(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Information) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
}

const char* const kSemSelecao = "ATENÇÃO: É necessário selecionar o(s) frete(s) !";

}  // namespace

// Prepares the statements, the callbacks and the controls but opens no query here: the list and
// the parameters need a company, which is chosen later by FormShow or by AbreFretesDoRomaneio.
TF_Fretes_CTRC::TF_Fretes_CTRC(db::Connection& conn, QWidget* owner)
    : TF_EntryGrid2(owner),
      Q_Fretes(&conn),
      Q_Empresa(&conn),
      Q_Parametros(&conn),
      Q_PropriedadeRural(&conn),
      Q_Verifica_Coligada(&conn),
      Q_Terceiros(&conn),
      Q_Relatorio(&conn),
      conn_(conn) {
  setObjectName("F_Fretes_CTRC");
  SetCaption("Conhecimento de Transportes Rodoviário de Cargas");
  resize(1060, 520);
  F_Fretes_CTRC = this;

  Q_Fretes.SQL.SetText(kSqlFretes);
  // With cached updates a posted or deleted row stays in memory until ApplyUpdates runs the
  // matching statement of upd_Fretes. ExcluirFretes depends on this to wrap the write in its own
  // transaction.
  Q_Fretes.SetCachedUpdates(true);
  Q_Fretes.SetUpdateObject(&upd_Fretes);
  // After two columns, sets holds "NUMERO_CTRC = :NUMERO_CTRC, SERIE = :SERIE" and colunas holds
  // ", NUMERO_CTRC, SERIE". The leading comma in colunas and valores is wanted, because
  // ID_FRETE_CTRC precedes them in the INSERT. Both grow in the same pass, which keeps names and
  // values aligned.
  std::string sets, colunas, valores;
  for (const char* c : kColunas) {
    sets += std::string(sets.empty() ? "" : ", ") + c + " = " + Parametro(c, false);
    colunas += std::string(", ") + c;
    valores += ", " + Parametro(c, true);
  }
  // SITUACAO and LIBERADO are left out on purpose of the effect: saving an edited bill cannot
  // change them, and only the direct UPDATEs further down or the package do. ALTERADO and
  // USUARIO_ALTERACAO are written here and not in the INSERT, matching ChecaFrete, which fills
  // them only for an existing bill.
  upd_Fretes.ModifySQL.SetText("UPDATE /*PRG#14960*/ KAPRO_PEC.FRETE_CTRC SET " + sets +
                               ", ALTERADO = :ALTERADO, USUARIO_ALTERACAO = :USUARIO_ALTERACAO "
                               "WHERE ID_FRETE_CTRC = :OLD_ID_FRETE_CTRC");
  // A new bill is pending.
  upd_Fretes.InsertSQL.SetText("INSERT /*PRG#14960*/ INTO KAPRO_PEC.FRETE_CTRC (ID_FRETE_CTRC" +
                               colunas + ", LIBERADO, SITUACAO) VALUES (:ID_FRETE_CTRC" + valores +
                               ", NVL(:LIBERADO, 0), 'P')");
  // The OLD_ parameter carries the key as it was read, so the row is still found after the current
  // record is gone from the dataset.
  upd_Fretes.DeleteSQL.SetText(
      "DELETE /*PRG#14960*/ FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :OLD_ID_FRETE_CTRC");
  // Set in AfterOpen because FiltrarTipo closes and reopens the query; the formats are put on the
  // fields again at each opening.
  Q_Fretes.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"VALOR_TOTAL", "TOTAL_NF_TRANSPORTADA"})
      q.FieldByName(c).DisplayFormat = ",0.00";
    q.FieldByName("PESO_FRETE").DisplayFormat = ",0.000";
    // The bill's amounts shown and typed with two decimals, as money is.
    for (const char* c : {"VALOR_SUBTOTAL", "VALOR_SEC_CAT", "VALOR_DESPESAS", "VALOR_PEDAGIO",
                          "VALOR_OUTROS", "BASE_CALCULO", "VALOR_ICMS", "VALOR_TOTAL"})
      q.FieldByName(c).OnGetText = [](const data::Field& f, std::string& texto, bool exibe) {
        // A null amount shows as blank, not as 0.00. For 1234.5 the displayed text has a thousands
        // separator and two decimals, while the text being edited has the two decimals without the
        // separator, so that it can be converted back to a number.
        texto = f.IsNull() ? std::string() : FormatFloat(exibe ? ",0.00" : "0.00", f.AsFloat());
      };
  };
  // Ties the buttons to the current bill: what is enabled depends on its SITUACAO, LIBERADO and
  // SITUACAO_CTE.
  Q_Fretes.AfterScroll = [this](data::DataSet&) { AtualizaBotoes(); };
  Q_Fretes.AfterInsert = [](data::DataSet& q) {
    // Defaults of a new bill, set in memory so that the detail form shows them. An insert still
    // passes the amounts through NVL, which covers a value the user clears afterwards.
    q.FieldByName("NOTA_PROPRIA").SetAsFloat(1);
    for (const char* c :
         {"PROPRIEDADE_RURAL_REMETENTE", "PROPRIEDADE_RURAL_DESTINATARIO", "TIPO_SERVICO",
          "VALOR_SUBTOTAL", "VALOR_SEC_CAT", "VALOR_DESPESAS", "VALOR_PEDAGIO", "VALOR_OUTROS",
          "VALOR_TOTAL", "BASE_CALCULO", "ALIQUOTA", "VALOR_ICMS", "CODIGO_FRETE", "LIBERADO"})
      q.FieldByName(c).SetAsFloat(0);
    q.FieldByName("TIPO_VIAGEM").SetAsString("I");
    q.FieldByName("TIPO_CONHECIMENTO").SetAsString("N");
    // "D" is the value AtualizaBotoes looks for when it decides whether a released bill may be
    // reopened, and the one GeraNotaFretes writes on release.
    q.FieldByName("SITUACAO_CTE").SetAsString("D");
    q.FieldByName("TIPO_FRETE").SetAsString("P");
  };
  // Runs before the row enters the update cache. A refusal leaves ChecaFrete through Abort, so the
  // post does not happen and the row stays in edit mode.
  Q_Fretes.BeforePost = [this](data::DataSet& q) { ChecaFrete(q); };
  MainTable = &Q_Fretes;
  // The other dialogs are called through these members instead of directly, so a caller can
  // replace them. The handlers test for an empty callback: new, edit and manifest then do nothing,
  // while PedeTitulos counts a missing title dialog as cancelled.
  PedeDadosTitulo = PedeDadosTituloFrete;
  NovoManifesto = NovoManifestoDoFrete;
  AbreDetalhe = AbreDetalheFrete;

  // Restricts the choice to the companies in EMPRESAS_PERMITIDAS. The label starts with the code
  // in two digits, as in "(03) ", so ordering by column 2 puts codes of one and two digits in
  // numeric order.
  Q_Empresa.SQL.SetText(
      "SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL "
      "RAZAO_SOCIAL, UF, CIDADE, RAMO_ATIVIDADE FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN "
      "(SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");
  // The LEFT JOIN keeps the parameter row when no supplier is set up. FORNECEDOR_TITULO_FRETE is
  // then null, which GeraNotaFretes tests before it generates anything.
  Q_Parametros.SQL.SetText(
      "SELECT P.FORNECEDOR_FRETE FORNECEDOR_TITULO_FRETE, P.SERIE, P.OBSERVACAO_CTRC, "
      "P.ICMS_PAGO_TOMADOR, P.ESPECIE_NOTA_FRETE, P.SERIE_NOTA_FRETE, P.CONTROLA_CTRC_EMPRESA, "
      "P.UTILIZA_CTE, P.IDENTIFICACAO_AMBIENTE_CTE, P.SERIE_CTE, FO.CGC CGC_FORNECEDOR "
      "FROM KAPRO_VEN.PARAMETROS P LEFT JOIN KAPRO_MAT.FORNECEDOR FO "
      "ON FO.CODIGO_FORNECEDOR = P.FORNECEDOR_FRETE WHERE P.CODIGO_EMPRESA = :EMPRESA");
  // The quoted aliases are the field names Propriedade reads, so the two must change together. CPF
  // is a typed null that keeps the column present; it reads as an empty text.
  Q_PropriedadeRural.SQL.SetText(
      "SELECT PR.DESCRICAO \"Propriedade\", C.DESCRICAO \"Cidade\", C.UF \"UF\", "
      "PR.ENDERECO || ' ' || PR.NUMERO \"Endereco\", PR.INSCRICAO_PRODUTOR \"Inscricao\", "
      "CAST(NULL AS VARCHAR2(14)) \"CPF\" FROM KAPRO_PEC.PROPRIEDADE_RURAL PR "
      "LEFT JOIN KAPRO_FIN.CEP CEP ON CEP.CEP = PR.CEP "
      "LEFT JOIN KAPRO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE "
      "WHERE PR.ID_PROPRIEDADE_RURAL = :PROPRIEDADE");
  // Returns the bill only if two CNPJs both belong to companies in EMPRESA: the payer's and that
  // of the supplier configured for freight titles. A null supplier CNPJ equals nothing in SQL, so
  // the query then gives no row and grupo_ becomes false.
  Q_Verifica_Coligada.SQL.SetText(std::string("SELECT F.ID_FRETE_CTRC FROM KAPRO_PEC.FRETE_CTRC F "
                                              "WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC AND "
                                              "EXISTS (SELECT 1 FROM KAPRO_FIS.EMPRESA X WHERE ") +
                                  kCnpjEmpresa + " = " + kCnpjPagador +
                                  ") AND EXISTS (SELECT 1 FROM KAPRO_FIS.EMPRESA X WHERE " +
                                  kCnpjEmpresa +
                                  " = REPLACE(REPLACE(REPLACE(:CGC_FORNECEDOR, "
                                  "'.', ''), '/', ''), '-', ''))");
  // Returns the bill only if the company's parameter GERAR_RECEBER_FRETE_TERCEIRO is 1 and the
  // payer is not one of the companies. Q_Verifica_Coligada requires the payer to be one, so for
  // the same bill grupo_ and terceiros_ cannot both be true.
  Q_Terceiros.SQL.SetText(std::string("SELECT F.ID_FRETE_CTRC FROM KAPRO_PEC.FRETE_CTRC F "
                                      "JOIN KAPRO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = "
                                      ":EMPRESA AND P.GERAR_RECEBER_FRETE_TERCEIRO = 1 "
                                      "WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC AND NOT EXISTS "
                                      "(SELECT 1 FROM KAPRO_FIS.EMPRESA X WHERE ") +
                          kCnpjEmpresa + " = " + kCnpjPagador + ")");
  // One row per manifest item. The inner joins leave out a manifest without items, and the
  // ordering keeps the items of one manifest together, in the order of their ids.
  Q_Relatorio.SQL.SetText(
      "SELECT F.NUMERO_CTRC, 'U' SERIE_CONHECIMENTO, NS.NOTA_SAIDA, NS.SERIE SERIE_NOTA, "
      "NS.VALOR_TOTAL, F.PLACA, M.NUMERO_MANIFESTO, M.ID_MANIFESTO_CARGA, C.RAZAO_SOCIAL CLIENTE, "
      "E.RAZAO_SOCIAL EMPRESA, M.OBSERVACAO, E.CIDADE CIDADE_EMPRESA "
      "FROM KAPRO_PEC.MANIFESTO_CARGA M "
      "JOIN KAPRO_PEC.FRETE_CTRC F ON F.ID_FRETE_CTRC = M.ID_FRETE_CTRC "
      "JOIN KAPRO_PEC.ITEM_MANIFESTO_CARGA I ON I.ID_MANIFESTO_CARGA = M.ID_MANIFESTO_CARGA "
      "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
      "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
      "LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA "
      "WHERE M.ID_FRETE_CTRC = :ID_FRETE_CTRC ORDER BY M.ID_MANIFESTO_CARGA, "
      "I.ID_ITEM_MANIFESTO_CARGA");

  GeometriaFreteCTRC(RDprint1);
  GeometriaManifestoCarga(RDprint2);
  // Both forms print in condensed pitches past their declared columns.
  RDprint1.CortaColunas = false;
  RDprint2.CortaColunas = false;
  // The manifest goes to the preview with the print button hidden, unlike the bill, whose preview
  // settings Imprime chooses on each run.
  RDprint2.OpcoesPreview.Preview = true;
  RDprint2.OpcoesPreview.BotaoImprimir = print::TBotaoPreview::Invisivel;

  auto botao = [this](const char* nome, const char* legenda, const char* dica = "") {
    return ToolBar1->AddButton(nome, legenda, dica);
  };
  B_Print->setToolTip("Imprime o Frete");
  B_Visualiza = botao("B_Visualiza", "&Visualiza", "Visualiza o frete");
  B_Cancelar = botao("B_Cancelar", "&Cancelar");
  B_Liberar = botao("B_Liberar", "&Liberar");
  B_Manifesto = botao("B_Manifesto", "&Manifesto");
  B_ImprimeManifesto =
      botao("B_ImprimeManifesto", "&Imprime Manifesto", "Imprime relatório de conferência");
  B_LiberaEmissao = botao("B_LiberaEmissao", "Libera&r p/ Emissão");
  // Both wait for AtualizaBotoes, which enables them only for a bill in situation "I".
  B_Manifesto->setEnabled(false);
  B_ImprimeManifesto->setEnabled(false);
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  B_Print->OnClick = [this] { RunAction([this] { B_ImprimeClick(); }); };
  B_Visualiza->OnClick = [this] { RunAction([this] { B_VisualizaClick(); }); };
  B_Cancelar->OnClick = [this] { RunAction([this] { B_CancelarClick(); }); };
  B_Liberar->OnClick = [this] { RunAction([this] { B_LiberarClick(); }); };
  B_Manifesto->OnClick = [this] { RunAction([this] { B_ManifestoClick(); }); };
  B_ImprimeManifesto->OnClick = [this] { RunAction([this] { B_ImprimeManifestoClick(); }); };
  B_LiberaEmissao->OnClick = [this] { RunAction([this] { B_LiberaEmissaoClick(); }); };

  cbEmpresa = new ui::ComboBox("cbEmpresa", Client());
  DataInicial = new ui::Edit("DataInicial", Client(), ui::cls::TcxDateEdit);
  DataFinal = new ui::Edit("DataFinal", Client(), ui::cls::TcxDateEdit);
  cbPendentes = new ui::CheckBox("cbPendentes", "Pendentes", Client());
  cbImpressos = new ui::CheckBox("cbImpressos", "Impressos", Client());
  cbCancelados = new ui::CheckBox("cbCancelados", "Cancelados", Client());
  cbPendentes->setChecked(true);
  auto cor = [](ui::CheckBox* c, const QColor& cor) {
    QPalette p = c->palette();
    p.setColor(QPalette::WindowText, cor);
    c->setPalette(p);
  };
  cor(cbPendentes, Qt::blue);
  cor(cbCancelados, Qt::red);
  // Qt emits clicked for the user's own clicks and not for setChecked, so AbreFretesDoRomaneio can
  // tick all three boxes without running the query three times.
  for (ui::CheckBox* c : {cbPendentes, cbImpressos, cbCancelados})
    QObject::connect(c, &QCheckBox::clicked, this,
                     [this] { RunAction([this] { FiltrarTipo(); }); });
  // The activated signal comes from a choice by the user, not from code that sets the index, so
  // SelecionaEmpresa does not trigger a reload. The parameters are read before the list because
  // AtualizaBotoes, called at the end of FiltrarTipo, consults them.
  QObject::connect(cbEmpresa, QOverload<int>::of(&QComboBox::activated), cbEmpresa, [this](int) {
    RunAction([this] {
      AbreParametros();
      FiltrarTipo();
    });
  });
  DataFinal->OnExit = [this] { RunAction([this] { FiltrarTipo(); }); };

  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  // Several bills can be marked at once; cancelling, reopening and printing go through all the
  // marked positions.
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_Fretes);
  auto col = [](const char* campo, const char* legenda, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    return c;
  };
  // Hidden, but it must stay among the columns: CoresPorSituacao finds the row's situation through
  // the name colSITUACAO.
  ui::GridColumn situacao = col("SITUACAO", "Situação", 0);
  situacao.Visible = false;
  DBGrid1->SetColumns(
      {col("NUMERO_CTRC", "Número", 70), col("DATA_EMISSAO", "Emissão", 80),
       col("NOME_REMETENTE", "Remetente", 280), col("NOME_DESTINATARIO", "Destinatário", 280),
       col("PESO_FRETE", "Peso Frete", 80), col("VALOR_TOTAL", "Valor Total", 90),
       col("PAGO_PAGAR", "Tipo", 60), col("SEQUENCIAL_ROMANEIO", "Romaneio", 70), situacao});
  DBGrid1->OnTitleClick = [this](int coluna) { OnCliqueTitulo(*DBGrid1, coluna); };
  // Goes through the button, so a double click does nothing while editing is disabled.
  DBGrid1->OnDblClick = [this] {
    if (B_Altera->isEnabled()) B_Altera->Click();
  };
  CoresPorSituacao(DBGrid1, "P");
  Grid = DBGrid1;

  ui::Lay(Client(),
          ui::Column({ui::Row({ui::Caption("lblEmpresa", "Empresa"), ui::Chars(cbEmpresa, 40),
                               ui::Caption("lblPeriodo", "Periodo"), ui::Chars(DataInicial, 10),
                               ui::Caption("lblA", "a"), ui::Chars(DataFinal, 10),
                               ui::Lay(new ui::GroupBox("gbSituacao", "Situação", Client()),
                                       ui::Row({cbPendentes, cbImpressos, cbCancelados})),
                               ui::Stretch()}),
                      ui::Grow(DBGrid1)}));
}

// Takes the form apart while its members still exist. The grid refers to DS_Fretes and MainTable
// points at Q_Fretes, both members that C++ destroys before the base class destructor runs; the
// controls and the pointer therefore have to go here.
TF_Fretes_CTRC::~TF_Fretes_CTRC() {
  // A second form may have taken over the global since; in that case it is left alone.
  if (F_Fretes_CTRC == this) F_Fretes_CTRC = nullptr;
  Q_Fretes.Close();
  MainTable = nullptr;
  DestroyControls();
}

double TF_Fretes_CTRC::EmpresaSelecionada() const {
  return empresas_.Selecionada(*cbEmpresa);
}

// Keeps the combo box and the current row of Q_Empresa on the same company. Printing takes the
// city from that row, so moving only one of them would print another company's city.
void TF_Fretes_CTRC::SelecionaEmpresa(double empresa) {
  if (empresas_.Seleciona(*cbEmpresa, empresa))
    Q_Empresa.Locate("CODIGO_EMPRESA", {Variant(empresa)});
}

// Opens in one of two ways. With editar_frete set, the caller has prepared dates, boxes and an
// extra filter, and these are kept. Otherwise the list starts on today's bills of the current
// company.
void TF_Fretes_CTRC::FormShow() {
  // The framework's show opens the main query with what its parameters hold: the caller's
  // filter when it prepared one.
  if (editar_frete)
    TF_EntryGrid2::FormShow();
  else
    LeRestricoes();
  // Read before CarregaEmpresas refills the combo box, so that the company the caller chose can be
  // selected again afterwards.
  const double escolhida = EmpresaSelecionada();
  CarregaEmpresas();
  if (!editar_frete) {
    SelecionaEmpresa(EmpresaAtual(conn_).IsNullOrEmpty() ? 0 : EmpresaAtual(conn_).AsFloat());
    // Today comes from the database server, so a workstation with a wrong clock still lists the
    // right day.
    const std::string hoje = DateToStr(DateOf(DataServidor(conn_)));
    DataInicial->SetText(hoje);
    DataFinal->SetText(hoje);
  } else {
    SelecionaEmpresa(escolhida);
  }
  // Has to follow the choice of company and come before the next line, which reads UTILIZA_CTE of
  // that company.
  AbreParametros();
  B_LiberaEmissao->setVisible(Q_Parametros.FieldByName("UTILIZA_CTE").AsString() == "1");
  FiltrarTipo();
}

void TF_Fretes_CTRC::CarregaEmpresas() {
  empresas_.Carrega(Q_Empresa, *cbEmpresa);
}

// Reloads the parameters of the company now in the combo box and puts Q_Empresa on it. Callers run
// it again just before they use a parameter, so changed settings take effect without reopening the
// form.
void TF_Fretes_CTRC::AbreParametros() {
  Q_Parametros.Close();
  Q_Parametros.ParamByName("EMPRESA").SetAsFloat(EmpresaSelecionada());
  Q_Parametros.Open();
  Q_Empresa.Locate("CODIGO_EMPRESA", {Variant(EmpresaSelecionada())});
}

// Reopens the list from the controls. An unticked box sends a blank in place of its letter: with
// only Pendentes ticked the statement gets IN ('P', ' ', ' '). Both dates are inclusive, as the
// query compares the issue date without its time.
void TF_Fretes_CTRC::FiltrarTipo() {
  Q_Fretes.Close();
  Q_Fretes.ParamByName("PENDENTES").SetAsString(cbPendentes->isChecked() ? "P" : " ");
  Q_Fretes.ParamByName("IMPRESSOS").SetAsString(cbImpressos->isChecked() ? "I" : " ");
  Q_Fretes.ParamByName("CANCELADOS").SetAsString(cbCancelados->isChecked() ? "C" : " ");
  Q_Fretes.ParamByName("EMPRESA").SetAsFloat(EmpresaSelecionada());
  Q_Fretes.ParamByName("DATA_INICIAL").SetAsDateTime(StrToDate(DataInicial->Text()));
  Q_Fretes.ParamByName("DATA_FINAL").SetAsDateTime(StrToDate(DataFinal->Text()));
  Q_Fretes.Open();
  AtualizaBotoes();
}

// Decides the buttons from the current bill and the company's parameters. Without a row s stays
// empty, so tests such as s == "P" fail and switch their buttons off with no separate check for an
// empty list.
void TF_Fretes_CTRC::AtualizaBotoes() {
  const bool linha = Q_Fretes.Active() && !Q_Fretes.IsEmpty();
  const std::string s = linha ? Q_Fretes.FieldByName("SITUACAO").AsString() : "";
  const bool liberado = linha && Q_Fretes.FieldByName("LIBERADO").AsString() == "1";
  const bool sc_d = linha && Q_Fretes.FieldByName("SITUACAO_CTE").AsString() == "D";
  B_Exclui->setEnabled(s == "P");
  B_LiberaEmissao->setText(liberado ? "Libera&r p/ Alteração" : "Libera&r p/ Emissão");
  // A bill not yet released can be released, and a released one reopened only while SITUACAO_CTE
  // is "D". This holds only when UTILIZA_CTE is off: further down the button is enabled whatever
  // the bill's state, and B_LiberaEmissaoClick itself refuses an authorised bill.
  B_LiberaEmissao->setEnabled(!liberado || sc_d);
  const bool cte =
      Q_Parametros.Active() && Q_Parametros.FieldByName("UTILIZA_CTE").AsString() == "1";
  const bool producao =
      cte && Q_Parametros.FieldByName("IDENTIFICACAO_AMBIENTE_CTE").AsString() == "1";
  if (cte) B_LiberaEmissao->setEnabled(true);
  // In this environment the situation buttons are switched off whatever the bill, and the return
  // keeps the rules below from switching them on again. B_Exclui and B_LiberaEmissao have been
  // settled by this point.
  if (producao) {
    for (ui::SpeedButton* b : {B_Visualiza, B_Cancelar, B_Liberar, B_Manifesto, B_ImprimeManifesto})
      b->setEnabled(false);
    return;
  }
  B_Print->setEnabled(s == "P");
  // The opposite of printing: only a bill that has left the pending situation can be sent back to
  // it.
  B_Liberar->setEnabled(linha && s != "P");
  if (!cte) B_Visualiza->setEnabled(true);
  for (ui::SpeedButton* b : {B_Cancelar, B_Manifesto, B_ImprimeManifesto}) b->setEnabled(s == "I");
}

std::vector<int> TF_Fretes_CTRC::Selecao() const {
  return DBGrid1->SelectedPositions();
}

void TF_Fretes_CTRC::B_NovoClick() {
  if (AbreDetalhe) AbreDetalhe(*this, true);
}

void TF_Fretes_CTRC::B_AlteraClick() {
  // Editing works on the current row, so an open and non-empty list is needed; a new bill needs
  // neither.
  if (AbreDetalhe && Q_Fretes.Active() && !Q_Fretes.IsEmpty()) AbreDetalhe(*this, false);
}

// Shows the message, moves the focus to the field at fault if a form has set FocaCampo, and then
// aborts. Control does not come back to the caller, so ChecaFrete can list its tests one after
// another, each relying on the earlier ones having passed.
void TF_Fretes_CTRC::Recusa(const std::string& mensagem, const std::string& campo, bool erro) {
  Informa(mensagem, erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Information);
  if (!campo.empty() && FocaCampo) FocaCampo(campo);
  Abort();
}

// Completes and checks a bill before it is posted. The order of the tests is the order in which
// the user meets the messages. Most failures refuse the save through Recusa, while the trip and
// Sintegra tests only ask and abort on a No.
void TF_Fretes_CTRC::ChecaFrete(data::DataSet& q) {
  auto vazio = [&q](const char* c) { return q.FieldByName(c).IsNull(); };
  auto zero = [&q](const char* c) { return Zero(q.FieldByName(c)); };
  // Runs before the issue date is checked. If both dates are null, the return date just stays null
  // and the test of DATA_EMISSAO below refuses the bill.
  if (vazio("DATA_RETORNO"))
    q.FieldByName("DATA_RETORNO").SetValue(q.FieldByName("DATA_EMISSAO").Value());
  if (vazio("NUMERO_CTRC")) Recusa("É necessário Informar o número CTRC!", "NUMERO_CTRC");
  if (vazio("DATA_EMISSAO")) Recusa("É necessário Informar a data de Emissão!", "DATA_EMISSAO");
  AbreParametros();
  const bool cte = Q_Parametros.FieldByName("UTILIZA_CTE").AsString() == "1";
  const std::string st = q.FieldByName("SITUACAO_TRIBUTACAO_ICMS").AsString();
  if (cte) {
    // The first empty field in this order is reported and gets the focus. Only null counts here;
    // an id of 0 passes and is caught by the later loop, which uses zero.
    for (auto [campo, texto] :
         {std::pair{"ID_CIDADE_COLETA", "É necessário Informar o Local de Coleta!"},
          std::pair{"TOTAL_FATURA", "É necessário Informar o Valor da Fatura!"},
          std::pair{"ID_CIDADE_ENTREGA", "É necessário Informar o Local da Entrega!"},
          std::pair{"ID_ENTIDADE_REMETENTE", "É necessário Informar dados do Remetente!"},
          std::pair{"ID_ENTIDADE_DESTINATARIO", "É necessário Informar dados do Destinatário!"},
          std::pair{"SITUACAO_TRIBUTACAO_ICMS",
                    "É necessário Informar a Situação Tributária do ICMS!"}})
      if (vazio(campo)) Recusa(texto, campo);
    // The result is null or empty when the tax situation does not exist. The first test below then
    // skips it, and the last one of this block reports the code as nonexistent, after the other
    // fields have been asked for.
    const Variant reducao = conn_.SelectValue(
        "SELECT CODIGO_TIPO_REDUCAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA "
        "WHERE CODIGO_SITUACAO_TRIBUTARIA = :ST",
        {Variant(st)});
    // With a reduction type of 2 and an empty or zero ALIQUOTA_REDUCAO the save is refused; with
    // type 0 the rate may stay empty.
    if (!reducao.IsNullOrEmpty() && reducao.AsFloat() != 0 && zero("ALIQUOTA_REDUCAO"))
      Recusa("É necessário informar o campo Alíquota de Redução!", "ALIQUOTA_REDUCAO");
    if (vazio("CODIGO_NATUREZA_OPERACAO"))
      Recusa("É necessário Informar o CFOP.", "CODIGO_NATUREZA_OPERACAO");
    if (vazio("QUEMPAGA")) Recusa("É necessário Informar o campo Quem Paga do Frete!", "QUEMPAGA");
    if (vazio("CODIGO_VEICULO"))
      Recusa("É necessário Informar o campo Código Veículo!", "CODIGO_VEICULO");
    if (reducao.IsNullOrEmpty())
      Recusa("Situação Tributária ICMS inexistente !", "SITUACAO_TRIBUTACAO_ICMS", true);
  }
  // A number proposed in the homologation environment is taken again inside the save's
  // transaction when another desk stored it meanwhile.
  if (q.State() == data::DataSetState::Insert &&
      Q_Parametros.FieldByName("IDENTIFICACAO_AMBIENTE_CTE").AsString() == "2" &&
      !conn_
           .SelectValue("SELECT 1 FROM KAPRO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = :N AND "
                        "CODIGO_EMPRESA = :E",
                        {q.FieldByName("NUMERO_CTRC").Value(), Variant(EmpresaSelecionada())})
           .IsNullOrEmpty())
    q.FieldByName("NUMERO_CTRC")
        .SetValue(
            ProximoNumeroCTRC(conn_, EmpresaSelecionada(),
                              Q_Parametros.FieldByName("CONTROLA_CTRC_EMPRESA").AsString() == "1"));
  // The database does the upper-casing, so accented letters follow its character set rules and not
  // those of the program.
  const data::Field& obs = q.FieldByName("OBSERVACAO");
  if (!obs.IsNull())
    q.FieldByName("OBSERVACAO")
        .SetAsString(conn_.SelectValue("SELECT UPPER(:T) FROM DUAL", {obs.Value()}).AsString());
  // The bill takes the company selected in the list, whatever the field held before.
  q.FieldByName("CODIGO_EMPRESA").SetAsFloat(EmpresaSelecionada());
  if (q.State() != data::DataSetState::Insert) {
    q.FieldByName("USUARIO_ALTERACAO").SetAsString(UsuarioBanco(conn_));
    q.FieldByName("ALTERADO").SetAsFloat(1);
  }
  // Applies with or without UTILIZA_CTE. Both null and 0 count as not informed, which makes it
  // stricter than the null tests above for the ids they share.
  for (auto [campo, texto] :
       {std::pair{"ID_ENTIDADE_REMETENTE", "O campo Entidade do Remetente não foi informado!"},
        std::pair{"ID_ENTIDADE_DESTINATARIO",
                  "O campo Entidade do Destinatário não foi informado!"},
        std::pair{"ID_NATUREZA_CARGA", "O campo Natureza Carga não foi informado!"},
        std::pair{"ID_CIDADE_COLETA", "O campo Local de Coleta não foi informado!"},
        std::pair{"ID_CIDADE_ENTREGA", "O campo Local de Entrega não foi informado!"}})
    if (zero(campo)) Recusa(texto, campo);
  if (vazio("CODIGO_NATUREZA_OPERACAO"))
    Recusa("O campo CFOP não foi informado!", "CODIGO_NATUREZA_OPERACAO");
  // The code must exist as an outgoing operation, OPERACAO 'S'. It is truncated as the update
  // object does when storing it: 5353.2 is looked up, and saved, as 5353.
  if (conn_
          .SelectValue("SELECT 1 FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
                       "CODIGO_NATUREZA_OPERACAO = TRUNC(:C) AND OPERACAO = 'S'",
                       {q.FieldByName("CODIGO_NATUREZA_OPERACAO").Value()})
          .IsNullOrEmpty())
    Recusa("Natureza de Operação inexistente !", "CODIGO_NATUREZA_OPERACAO", true);
  // Looks for the trip with the same driver and plate. A null driver or plate matches no row in
  // SQL, so a bill that names a trip without them brings up the question as well. The user may go
  // on regardless.
  if (!vazio("ID_VIAGEM_TRANSPORTADORA") &&
      conn_
          .SelectValue("SELECT 1 FROM KAPRO_VEN.VIAGEM_TRANSPORTADORA WHERE "
                       "ID_VIAGEM_TRANSPORTADORA = :V AND CODIGO_MOTORISTA = :M AND "
                       "PLACA_VEICULO = :P",
                       {q.FieldByName("ID_VIAGEM_TRANSPORTADORA").Value(),
                        q.FieldByName("CODIGO_MOTORISTA").Value(), q.FieldByName("PLACA").Value()})
          .IsNullOrEmpty() &&
      !Sim("Esta viagem não possui a mesma placa e motorista informados no CTRC. Deseja "
           "Continuar? "))
    Abort();
  // The vehicle's exit only tells of a code the fleet lacks; the save refuses it.
  if (!vazio("CODIGO_VEICULO") &&
      conn_
          .SelectValue("SELECT 1 FROM KAPRO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :V",
                       {q.FieldByName("CODIGO_VEICULO").Value()})
          .IsNullOrEmpty())
    Recusa(MensagemCodigoNaoCadastrado("Cód. Veículo", q.FieldByName("CODIGO_VEICULO").AsString()),
           "CODIGO_VEICULO", true);
  // Uses a statement of its own because Next separates a vehicle without a row from one whose
  // RNTRC is blank; only the blank is refused here. No field is passed to Recusa, since the
  // missing value belongs to the vehicle's record and not to the bill.
  if (!vazio("CODIGO_VEICULO") && cte) {
    auto v = conn_.Prepare("SELECT RNTRC FROM KAPRO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :V");
    v->SetParam("V", q.FieldByName("CODIGO_VEICULO").Value());
    v->Execute();
    if (v->Next() && v->Value(0).IsNullOrEmpty())
      Recusa(
          "É necessário cadastrar Registro Nacional de Transportadores(RNTRC) no cadastro de "
          "Bens!",
          {}, true);
  }
  const Variant registro70 = conn_.SelectValue(
      "SELECT C.REGISTRO_70 FROM KAPRO_VEN.PARAMETROS P JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON "
      "C.SEQUENCIAL_CATEGORIA_PEDIDO = P.CATEGORIA_FRETE_SAIDA WHERE P.CODIGO_EMPRESA = :E",
      {Variant(EmpresaSelecionada())});
  // Asks only when the category has REGISTRO_70 equal to 1 and at least one of the four invoice
  // fields is null. The conditions short-circuit, so a complete invoice never brings up the
  // question.
  if (!registro70.IsNullOrEmpty() && registro70.AsFloat() == 1 &&
      (vazio("SERIE_NF_TRANSPORTADA") || vazio("EMISSAO_NF_TRANSPORTADA") ||
       vazio("TOTAL_NF_TRANSPORTADA") || vazio("MODELO_NF_TRANSPORTADA")) &&
      !Sim("A Categoria de pedido dos parâmetros de venda referente a saídas de fretes está "
           "parametrizada para gerar o arquivo 70 do Sintegra,e está faltando informar alguns "
           "campos referente a nota fiscal transportada, essas informações são necessárias para "
           "geração do Sintegra. Deseja Continuar? "))
    Abort();
}

void TF_Fretes_CTRC::ExcluirFretes() {
  if (!Sim("Deseja excluir registro?")) return;
  try {
    for (int posicao : Selecao()) {
      Q_Fretes.SetRecNo(posicao + 1);
      Q_Fretes.Delete();
      db::Transaction t(conn_);
      Q_Fretes.ApplyUpdates();
      t.Commit();
    }
  } catch (...) {
    // Discards the deletions still held in the cache, so that a later ApplyUpdates does not try
    // them again, and passes the error on. Deletions already committed are not undone by it.
    Q_Fretes.CancelUpdates();
    throw;
  }
  // Clears the applied changes from the cache once the whole pass has succeeded.
  Q_Fretes.CommitUpdates();
  AtualizaBotoes();
}

// Runs a package procedure on the current bill, so callers position Q_Fretes first. The block
// commits by itself, which means the caller cannot roll it back later. The name is joined into the
// PL/SQL text and must be a fixed one from the code, such as CANCELA_FRETE; only the id is bound.
void TF_Fretes_CTRC::ExecutaPacote(const char* procedimento) {
  conn_.ExecSQL(std::string("BEGIN KAPRO_PEC.PKG_FRETE_CTRC.") + procedimento +
                    "(:id_frete_ctrc); COMMIT; END;",
                {Variant(Q_Fretes.FieldByName("ID_FRETE_CTRC").AsFloat())});
}

void TF_Fretes_CTRC::B_CancelarClick() {
  if (!Sim("Deseja Realmente Cancelar o CTRC ???")) return;
  const std::vector<int> selecao = Selecao();
  if (selecao.empty()) {
    Informa(kSemSelecao);
    return;
  }
  for (int posicao : selecao) {
    // Grid positions count from 0 and record numbers from 1, so the first line of the list,
    // position 0, is record 1.
    Q_Fretes.SetRecNo(posicao + 1);
    ExecutaPacote("CANCELA_FRETE");
  }
  // The package changed the rows in the database, not in the dataset, so the list is read again. A
  // cancelled bill then drops out unless Cancelados is ticked.
  FiltrarTipo();
}

void TF_Fretes_CTRC::B_LiberarClick() {
  const std::vector<int> selecao = Selecao();
  if (selecao.empty()) {
    Informa(kSemSelecao);
    return;
  }
  if (!Sim("Deseja Voltar o Frete para a Situação Pendente ???")) return;
  for (int posicao : selecao) {
    Q_Fretes.SetRecNo(posicao + 1);
    ExecutaPacote("DESFAZER_NOTA");
    // Follows the package call, which has already committed. Setting ALTERADO to 1 marks the bill
    // as changed, as ChecaFrete does for an edited one.
    conn_.ExecSQL(
        "UPDATE KAPRO_PEC.FRETE_CTRC SET SITUACAO = 'P', ALTERADO = 1 WHERE ID_FRETE_CTRC = :ID",
        {Q_Fretes.FieldByName("ID_FRETE_CTRC").Value()});
  }
  FiltrarTipo();
}

// Finds out which titles the current bill calls for and collects their data from the user. False
// means that nothing may be generated. It leaves its findings in grupo_ and terceiros_ for
// GeraNotaFretes, so it has to run before that method.
bool TF_Fretes_CTRC::PedeTitulos() {
  const Variant id = Q_Fretes.FieldByName("ID_FRETE_CTRC").Value();
  AbreParametros();
  Q_Verifica_Coligada.Close();
  Q_Verifica_Coligada.ParamByName("ID_FRETE_CTRC").SetValue(id);
  Q_Verifica_Coligada.ParamByName("CGC_FORNECEDOR")
      .SetValue(Q_Parametros.FieldByName("CGC_FORNECEDOR").Value());
  Q_Verifica_Coligada.Open();
  Q_Terceiros.Close();
  Q_Terceiros.ParamByName("ID_FRETE_CTRC").SetValue(id);
  Q_Terceiros.ParamByName("EMPRESA").SetAsFloat(EmpresaSelecionada());
  Q_Terceiros.Open();
  grupo_ = !Q_Verifica_Coligada.IsEmpty();
  terceiros_ = !Q_Terceiros.IsEmpty();
  const bool titulos = LeConfiguracao(conn_, "gerar_titulo_frete_ctrc").AsString() == "1";
  // No titles are called for: the dialog is skipped and the work goes on with the empty values.
  if (!grupo_ && !titulos && !terceiros_) return true;
  bool incluiPagar = false;
  if (!PedeDadosTitulo || !PedeDadosTitulo(*this, incluiPagar)) {
    Informa("Processo Cancelado!\nO frete não será impresso.");
    return false;
  }
  // The cost object is required only for a payer within the group, and only when the dialog
  // reported through incluiPagar that the payable side is included.
  if (objeto_custo.empty() && grupo_ && incluiPagar) {
    Informa(
        "Objeto de custo do Titulo a Pagar/Nota Entrada não informado!\nO frete não será "
        "impresso.",
        ui::MsgDlgType::Error);
    return false;
  }
  // The collection type is required unless the payer belongs to the group and title generation is
  // off, the one case that reaches this point without a receivable title.
  if ((!grupo_ || titulos) && especie_cobranca_receber.empty()) {
    Informa("Dados para o Titulo a Receber não informados!\nO frete não será impresso.",
            ui::MsgDlgType::Error);
    return false;
  }
  return true;
}

// Runs GERA_NOTA for the selected bills and marks them as released or as printed. The dialog's
// answers and the grupo_ and terceiros_ flags were settled once by PedeTitulos and serve the whole
// selection.
bool TF_Fretes_CTRC::GeraNotaFretes(bool Liberacao) {
  const bool titulos = LeConfiguracao(conn_, "gerar_titulo_frete_ctrc").AsString() == "1";
  // A third-party payer gives a receivable only. With the payer in the group, the payable is
  // always included and the receivable joins it when the setting is on. With the setting on and
  // neither flag set, only the payable remains.
  const bool pagar = (titulos || grupo_) && !terceiros_;
  const bool receber = (grupo_ && titulos) || terceiros_;
  const TDateTime hoje = DataServidor(conn_);
  auto custo = [](const std::string& texto) {
    return texto.empty() ? Variant::Null() : Numero(texto);
  };
  for (int posicao : Selecao()) {
    Q_Fretes.SetRecNo(posicao + 1);
    AbreParametros();
    // Tested ahead of the GERA_NOTA call for the bill. On false, Imprime stops before it prints.
    if (Q_Parametros.IsEmpty() || Q_Parametros.FieldByName("FORNECEDOR_TITULO_FRETE").IsNull()) {
      ui::MessageBox(
          "Fornecedor Nota/Título não Configurado!\nConfigure em Parâmetros Venda -> "
          "Aba Frete -> Entrada - CTRC",
          "Atenção", ui::MsgIcon::Warning);
      return false;
    }
    // The values are bound in the order of the markers in the block below, so the two lists must
    // be changed together. The side that does not apply gets neutral values: 0 for codes, an empty
    // text, and today as the due date. A payable without the title setting also sends today
    // instead of the typed date.
    const std::vector<Variant> args{
        Variant(Q_Fretes.FieldByName("ID_FRETE_CTRC").AsFloat()),
        pagar ? custo(objeto_custo) : Variant(0.0),
        Variant(pagar ? observacao : std::string()),
        Variant(pagar && titulos ? vencimento_pagar : hoje),
        receber ? custo(objeto_custo_receber) : Variant(0.0),
        receber ? Variant(especie_cobranca_receber) : Variant(0.0),
        Variant(receber ? vencimento_receber : hoje),
        Variant(receber ? observacao_receber : std::string()),
        receber ? Variant(empenho_receber) : Variant(0.0),
        pagar && !empenho_pagar.empty() ? Numero(empenho_pagar) : Variant(0.0)};
    conn_.ExecSQL(
        "BEGIN KAPRO_PEC.PKG_FRETE_CTRC.GERA_NOTA(:id_frete_ctrc, :objeto_custo_pagar, "
        ":observacao, :vencimento_pagar, :objeto_custo_receber, :especie_cobranca_receber, "
        ":vencimento_receber, :observacao_receber, :empenho_receber, :empenho_pagar); COMMIT; "
        "END;",
        args);
    // Release sets LIBERADO and SITUACAO_CTE and leaves SITUACAO as it is; printing moves SITUACAO
    // to 'I'. The block above has committed by then, so this update is a separate step.
    if (Liberacao)
      conn_.ExecSQL(
          "UPDATE /*PRG#14960*/ KAPRO_PEC.FRETE_CTRC SET LIBERADO = 1, SITUACAO_CTE = 'D' "
          "WHERE ID_FRETE_CTRC = :ID",
          {args[0]});
    else
      conn_.ExecSQL(
          "UPDATE /*PRG#14960*/ KAPRO_PEC.FRETE_CTRC SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = :ID",
          {args[0]});
  }
  return true;
}

// Has three outcomes: nullopt when the flag is not 1, an empty record when the flag is set but the
// property is not found, and a filled record otherwise. The printing routine can thus tell a party
// without a rural property from one whose data is lacking.
std::optional<PropriedadeImpressa> TF_Fretes_CTRC::Propriedade(const char* flag,
                                                               const char* campo) {
  if (Q_Fretes.FieldByName(flag).AsString() != "1") return std::nullopt;
  if (!AbrePropriedade(Q_Fretes.FieldByName(campo).Value())) return PropriedadeImpressa{};
  auto t = [this](const char* c) { return Q_PropriedadeRural.FieldByName(c).AsString(); };
  return PropriedadeImpressa{t("Propriedade"), t("Cidade"), t("UF"), t("CPF"), t("Inscricao")};
}

// Leaves the query open on the property found, which is where Propriedade reads its texts. A null
// id matches no row and gives false.
bool TF_Fretes_CTRC::AbrePropriedade(const Variant& propriedade) {
  Q_PropriedadeRural.Close();
  Q_PropriedadeRural.ParamByName("PROPRIEDADE").SetValue(propriedade);
  Q_PropriedadeRural.Open();
  return !Q_PropriedadeRural.IsEmpty();
}

// Serves both printing and viewing. Only imprimir true generates invoices and titles and changes
// the bills; viewing goes straight to the layout with the preview on and its print button
// inactive.
void TF_Fretes_CTRC::Imprime(bool imprimir) {
  // Empties the answers left from an earlier run, so that old title data cannot reach other bills.
  // Both due dates start at the server's date.
  objeto_custo.clear();
  observacao.clear();
  empenho_pagar.clear();
  objeto_custo_receber.clear();
  especie_cobranca_receber.clear();
  observacao_receber.clear();
  empenho_receber.clear();
  vencimento_pagar = vencimento_receber = DataServidor(conn_);
  Imprimir = imprimir;
  const std::vector<int> selecao = Selecao();
  if (selecao.empty()) {
    Informa(kSemSelecao);
    return;
  }
  // The configured routine is found before anything is generated, so a name the library does
  // not export changes no bill.
  const std::string rotina = Apara(LeConfiguracao(conn_, "imprime_ctrc").AsString());
  RotinaImprimeCtrc imprime = nullptr;
  if (!rotina.empty()) {
    try {
      imprime = FindExportAs<RotinaImprimeCtrc>(rotina);
    } catch (const ErroCarregandoDll&) {
      Informa(
          "Não foi possível executar a impressão do(s) Conhecimento(s) de Transportes "
          "Rodoviário de Cargas!",
          ui::MsgDlgType::Error);
      return;
    }
  }
  RDprint1.OpcoesPreview.Preview = !imprimir;
  RDprint1.OpcoesPreview.BotaoImprimir =
      imprimir ? print::TBotaoPreview::Ativo : print::TBotaoPreview::Inativo;
  if (imprimir) {
    // The title questions are put for the first selected bill, so the query is moved there before
    // PedeTitulos reads the current row.
    Q_Fretes.SetRecNo(selecao.front() + 1);
    if (!PedeTitulos() || !GeraNotaFretes(false)) {
      // Reloads even though nothing is printed, so the list shows what the database holds after an
      // attempt that stopped halfway.
      FiltrarTipo();
      return;
    }
  }
  // A configured routine takes the place of the built-in layout. It receives the address of the
  // global pointer, not the form itself, and runs after the invoices have been generated.
  if (imprime) {
    imprime(&F_Fretes_CTRC);
    return;
  }
  const std::string cidade = Q_Empresa.FieldByName("CIDADE").AsString();
  RDprint1.Abrir();
  bool primeiro = true;
  for (int posicao : selecao) {
    Q_Fretes.SetRecNo(posicao + 1);
    // Called ahead of each bill except the first: three bills cause two page breaks and leave no
    // blank page at the end.
    if (!primeiro) RDprint1.Novapagina();
    primeiro = false;
    ImprimeFreteCTRC(RDprint1, Q_Fretes, cidade,
                     Propriedade("PROPRIEDADE_RURAL_REMETENTE", "ID_PROPRIEDADE_REMETENTE"),
                     Propriedade("PROPRIEDADE_RURAL_DESTINATARIO", "ID_PROPRIEDADE_DESTINATARIO"));
  }
  RDprint1.Fechar();
  FiltrarTipo();
}

// Works in both directions. The current bill's LIBERADO decides which: a bill not yet released
// goes through the title questions and GeraNotaFretes, and a released one is opened again for
// changes.
void TF_Fretes_CTRC::B_LiberaEmissaoClick() {
  if (Q_Fretes.FieldByName("LIBERADO").AsString() != "1") {
    // A release needs at least one row in FRETE_CTRC_NOTA. The count is taken for the current
    // bill, before the title dialog appears.
    if (conn_
            .SelectValue("SELECT COUNT(*) FROM KAPRO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = "
                         ":ID",
                         {Q_Fretes.FieldByName("ID_FRETE_CTRC").Value()})
            .AsInteger() == 0) {
      Informa(
          "Não é possível liberar o CTRC para emissão, pois não há notas transportadas "
          "cadastradas!",
          ui::MsgDlgType::Error);
      return;
    }
    if (!PedeTitulos() || !GeraNotaFretes(true)) return;
  } else {
    const std::vector<int> selecao = Selecao();
    if (selecao.empty()) {
      Informa(kSemSelecao);
      return;
    }
    if (!Sim("Deseja Liberar o Frete para alteração ???")) return;
    for (int posicao : selecao) {
      Q_Fretes.SetRecNo(posicao + 1);
      const Variant id = Q_Fretes.FieldByName("ID_FRETE_CTRC").Value();
      // Read again from the database, because the status may have changed since the list was
      // loaded. An "A" ends the whole pass; bills handled earlier in the loop stay reopened, which
      // is why the list is refreshed before returning.
      if (conn_
              .SelectValue("SELECT SITUACAO_CTE FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = "
                           ":ID",
                           {id})
              .AsString() == "A") {
        Informa("Não é possível Alterar o CTRC, pois o CTRC já está autorizado!",
                ui::MsgDlgType::Error);
        FiltrarTipo();
        return;
      }
      ExecutaPacote("DESFAZER_NOTA");
      // Also resets LIBERADO, unlike B_LiberarClick, so the button offers the release again after
      // the reload.
      conn_.ExecSQL(
          "UPDATE KAPRO_PEC.FRETE_CTRC SET SITUACAO = 'P', ALTERADO = 1, LIBERADO = 0 "
          "WHERE ID_FRETE_CTRC = :ID",
          {id});
    }
  }
  FiltrarTipo();
}

void TF_Fretes_CTRC::B_ManifestoClick() {
  if (Selecao().empty()) {
    Informa("É necessário selecionar o(s) fretes !");
    DBGrid1->setFocus();
    return;
  }
  // The manifest form receives this form and can read the current bill and the selection from it.
  if (NovoManifesto) NovoManifesto(*this);
}

void TF_Fretes_CTRC::B_ImprimeManifestoClick() {
  if (Selecao().empty()) {
    Informa("É necessário selecionar o frete !");
    DBGrid1->setFocus();
    return;
  }
  // The report covers the current bill. Its id is kept in a variable so that the query and the
  // status update after it refer to the same one.
  const Variant id = Q_Fretes.FieldByName("ID_FRETE_CTRC").Value();
  RDprint2.Abrir();
  try {
    Q_Relatorio.Close();
    Q_Relatorio.ParamByName("ID_FRETE_CTRC").SetValue(id);
    Q_Relatorio.Open();
    ImprimeManifestoCarga(RDprint2, Q_Relatorio, Q_Empresa.FieldByName("CIDADE").AsString(), Now());
  } catch (...) {
    conn_.ExecSQL("UPDATE KAPRO_PEC.MANIFESTO_CARGA SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = :ID",
                  {id});
    RDprint2.Fechar();
    throw;
  }
  conn_.ExecSQL("UPDATE KAPRO_PEC.MANIFESTO_CARGA SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = :ID",
                {id});
  RDprint2.Fechar();
}

// Proposes the highest number plus one, or 1 when there are no bills. With porEmpresa the company
// counts alone; otherwise the sequence is shared by the companies whose CONTROLA_CTRC_EMPRESA is 0
// or null, so a highest number of 40 in one and 57 in another gives 58 for both. Nothing is
// reserved: two desks can be offered the same number until one of them saves.
Variant ProximoNumeroCTRC(db::Connection& conn, double empresa, bool porEmpresa) {
  if (porEmpresa)
    return conn.SelectValue(
        "SELECT NVL(MAX(NUMERO_CTRC), 0) + 1 FROM KAPRO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = :E",
        {Variant(empresa)});
  return conn.SelectValue(
      "SELECT NVL(MAX(F.NUMERO_CTRC), 0) + 1 FROM KAPRO_PEC.FRETE_CTRC F WHERE F.CODIGO_EMPRESA "
      "IN (SELECT P.CODIGO_EMPRESA FROM KAPRO_VEN.PARAMETROS P WHERE "
      "NVL(P.CONTROLA_CTRC_EMPRESA, 0) = 0)");
}

// Colours the rows by situation: blue for the letter passed in azul, black for "I" and red for
// anything else. With "P" as here, a cancelled bill comes out red. The grid must have a column
// named colSITUACAO, visible or not.
void CoresPorSituacao(ui::DBGrid* grid, const std::string& azul) {
  ui::DataSetModel* m = grid->Model();
  m->OnCellColor = [grid, m, azul](int posicao, int, QColor& texto, QColor& fundo) {
    const std::vector<int> marcadas = grid->SelectedPositions();
    // Marked rows keep the usual highlight colours, with white text, and skip the situation
    // colour, which would be hard to read on that background.
    if (std::find(marcadas.begin(), marcadas.end(), posicao) != marcadas.end()) {
      texto = Qt::white;
      fundo = grid->palette().color(QPalette::Highlight);
      return;
    }
    const std::string s = m->Text(m->RowOfPosition(posicao), m->ColumnIndex("colSITUACAO"));
    texto = s == azul ? QColor(Qt::blue) : s == "I" ? QColor(Qt::black) : QColor(Qt::red);
  };
}

// Opens the list restricted to the bills of one romaneio and returns when the window is closed.
// The company and the initial date come from the first bill the query returns; the final date is
// today on the server.
void AbreFretesDoRomaneio(db::Connection& conn, double romaneio, QWidget* owner) {
  auto st = conn.Prepare(
      "SELECT F.CODIGO_EMPRESA, F.DATA_EMISSAO FROM KAPRO_PEC.FRETE_CTRC F JOIN "
      "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA WHERE "
      "NS.SEQUENCIAL_ROMANEIO = :R");
  st->SetParam("R", Variant(romaneio));
  st->Execute();
  Variant empresa, emissao;
  if (st->Next()) {
    empresa = st->Value(0);
    emissao = st->Value(1);
  }
  st->Close();
  TF_Fretes_CTRC f(conn, owner);
  // Makes FormShow keep the company, dates and boxes prepared here instead of resetting them to
  // today's pending bills.
  f.editar_frete = true;
  // Works because kSqlFretes ends with the subquery alias X, so the condition falls on the outer
  // SELECT. It has to be added before the parameter of the same name is set further down.
  f.Q_Fretes.SQL.Add("WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ");
  f.CarregaEmpresas();
  f.SelecionaEmpresa(empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat());
  f.DataInicial->SetText(emissao.IsNullOrEmpty() ? "" : DateToStr(DateOf(emissao.AsDateTime())));
  f.DataFinal->SetText(DateToStr(DateOf(DataServidor(conn))));
  // The romaneio's bills are wanted whatever their situation.
  for (ui::CheckBox* c : {f.cbPendentes, f.cbImpressos, f.cbCancelados}) c->setChecked(true);
  f.Q_Fretes.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  f.FiltrarTipo();
  ui::ShowModal(&f);
}

// Does nothing when run. A reference to it from another unit makes the linker keep this one, and
// with it the static objects below that register the forms.
void VinculaFretesCTRC() {}

namespace {

// Registers at program start how to open the form by name. The form lives on the stack, so it is
// destroyed when the modal loop ends.
const RegistraForm kRegistro("TF_Fretes_CTRC", {}, [](db::Connection& conn, const ArgumentosForm&) {
  TF_Fretes_CTRC f(conn);
  ui::ShowModal(&f);
});

// The title dialog as printing asks it for a pending bill of the list.
const RegistraForm kTitulo(
    "TF_Fretes_CTRC_Titulo", {"ID_FRETE_CTRC"}, [](db::Connection& conn, const ArgumentosForm& a) {
      TF_Fretes_CTRC f(conn);
      // Called directly because the list is never shown here: it loads the company, its parameters
      // and today's pending bills, which the Locate below searches. A bill of another day or
      // situation is therefore reported as not found.
      f.FormShow();
      if (!f.Q_Fretes.Locate("ID_FRETE_CTRC", {Variant(ArgumentoNumero(a, "ID_FRETE_CTRC"))}))
        throw Exception("não há conhecimento pendente de hoje " + a.at("ID_FRETE_CTRC"));
      f.vencimento_pagar = f.vencimento_receber = DataServidor(conn);
      // Only receives the dialog's answer; no title is generated on this path.
      bool incluiPagar = false;
      PedeDadosTituloFrete(f, incluiPagar);
    });

}  // namespace

}  // namespace kapro::frete
