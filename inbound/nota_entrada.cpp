/*
 * Holds the SQL that lists, searches, saves and deletes inbound invoices, with the rules around
 * one record: its starting values, the text of its situation, the check before deletion and the
 * cancel call. The list is a fixed text with markers inside SQL comments; each refresh starts
 * again from that text, puts the search condition at its marker, switches the key and period
 * blocks on or off, and binds the values last. The save commands and the test for a stored column
 * draw on the same column arrays, so a column added to an array reaches both. Apart from constants
 * nothing is kept here between calls: the state lives in the query, dataset and connection that
 * the caller passes.
 */
#include "inbound/nota_entrada.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/Rotinas.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"

namespace kapro::entrada {

// The text of a manifestation event code, in the list and in the history.
#define KAPRO_DESCRICAO_EVENTO                                                                     \
  "CASE WHEN H.EVENTO IN ('1', 'CO') THEN 'Confirmação da Operação' WHEN H.EVENTO IN ('2', "   \
  "'CC') THEN 'Ciência da Operação' WHEN H.EVENTO IN ('3', 'DO') THEN 'Desconhecimento' WHEN "  \
  "H.EVENTO IN ('4', 'OR') THEN 'Operação não Realizada' WHEN H.EVENTO = 'X' THEN 'Desacordo' " \
  "END"

// The text of an inbound invoice's situation letter, the tail of a CASE after its WHEN.
#define KAPRO_SITUACAO_NOTA                                                                    \
  "N.SITUACAO = 'A' THEN 'ABERTA' WHEN N.SITUACAO = 'C' THEN 'CANCELADA' WHEN N.SITUACAO = "   \
  "'R' THEN 'DENEGADA' WHEN N.SITUACAO = 'D' THEN 'DIVERGÊNCIAS' WHEN N.SITUACAO = 'V' THEN " \
  "'ADVERTÊNCIAS' WHEN N.SITUACAO = 'O' THEN 'AG. ANÁLISE' WHEN N.SITUACAO = 'L' THEN "      \
  "'ANALISADO' ELSE 'FECHADA'"

// The markers are part of the contract: FILTRO receives the search condition, and the CHAVE and
// DATA pairs enclose the blocks that ParametrosLista switches. Search columns rely on the aliases
// N, F and C. Company and category are inner joins, so an invoice lacking either is not listed;
// supplier, client and the rest are outer joins. Where the supplier has no CGC, the combined party
// columns show the client. An invoice in situation 'D' with a DATA_BAIXA_DIVERGENCIA matches both
// :DIVERGENTE and :FECHADA. Company 0 lists every permitted company.
const char* const kSqlNotaEntrada =
    "SELECT /* PRG# 1753 */ N.*, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.UF UF_EMPRESA, "
    "E.CGC CGC_EMPRESA, SUBSTR(T.DESCRICAO, 1, 40) NOME_CATEGORIA, "
    "NVL(T.OBRIGATORIO_TITULO_PAGAR, 0) OBRIGATORIO_TITULO_PAGAR, "
    "NVL(T.LIVRO_FISCAL, 0) LIVRO_FISCAL, NVL(T.CONTABILIZAR, 0) CONTABILIZAR, "
    "T.FRETE EH_FRETE, T.IMPRIME_NOTA_DEVOLUCAO IMPRIME_NOTA, T.IMPORTACAO, "
    "T.EXIGE_ORDEM_COMPRA_ANIMAIS, T.NOTA_COMPLEMENTO CATEGORIA_NOTA_COMPLEMENTO, T.DEVOLUCAO, "
    "N.SITUACAO SITUACAO_NOTA, "
    "CASE WHEN N.DATA_BAIXA_DIVERGENCIA IS NOT NULL THEN 'FECHADA' "
    "WHEN " KAPRO_SITUACAO_NOTA
    " END DESCRICAO_SITUACAO, "
    // The company's own NF-e of the invoice (a producer's) tells its situation and issue mode.
    "CASE WHEN NFE.EMITENTE = 0 THEN SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(NFE.SITUACAO, 'NF'), "
    "1, 255) ELSE CASE WHEN " KAPRO_SITUACAO_NOTA
    " END END DESC_SITUACAO, "
    "CASE WHEN NFE.EMITENTE = 0 THEN KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(NVL(NFE.FORMA_EMISSAO, "
    "1)) END DESC_FORMA_EMISSAO, "
    "CASE WHEN NFE.ID_NOTA_FISCAL IS NULL THEN NULL ELSE NFE.USUARIO_CRIACAO || ' ' || "
    "TO_CHAR(NFE.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI') END CRIACAO, "
    "F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CGC CGC_FORNECEDOR, F.UF UF_FORNECEDOR, "
    "C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE, C.SUFRAMA, "
    "C.DATA_VALIDADE_SUFRAMA, NVL(C.ORGAO_PUBLICO, 0) ORGAO_PUBLICO, "
    "CASE WHEN F.CGC IS NULL THEN C.CODIGO_CLIENTE ELSE F.CODIGO_FORNECEDOR END "
    "CODIGO_CLIENTE_FORNECEDOR, "
    "CASE WHEN F.CGC IS NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END "
    "NOME_CLIENTE_FORNECEDOR, "
    "CASE WHEN F.CGC IS NULL THEN C.UF ELSE F.UF END UF_CLIENTE_FORNECEDOR, "
    "I.DESCRICAO DESCRICAO_INDICE, TR.RAZAO_SOCIAL, FU.NOME, "
    "EMP.DESCRICAO DESCRICAO_EMPENHO, OC.DESCRICAO DESCRICAO_OBJETO_CUSTO, "
    "NVL(N.CODIGO_MODELO_DOCUMENTO, T.CODIGO_MODELO_DOCUMENTO) CODIGO_MODELO_DOC, "
    "MD.DESCRICAO DESCRICAO_MODELO_DOCUMENTO, TP.NUMERO_TITULO, TP.VALOR VALOR_TITULO, "
    "CTR.DESCRICAO DESCRICAO_CONTRATO, "
    "CASE WHEN NVL(N.IMPORTADA, 0) = 1 THEN 'Sim' ELSE 'Não' END IMPORTADA_D, "
    "NVL(F.FORMA_CALCULO_DIFAL, 'U') FORMA_DIFAL_FORNECEDOR, F.ID_ENTIDADE, "
    "CO.DESCRICAO CID_ORIG_DESC, CD.DESCRICAO CID_DEST_DESC, MT.CODIGO_MODALIDADE_TRANSPORTE, "
    "MT.DESCRICAO_MODALIDADE_TRANSP, NVL(MT.UTILIZA_PLACA, 0) UTILIZA_PLACA, "
    "F.CGC_MATRIZ, T.EXIGE_OS_MNT_APLICACAO_DIRETA, "
    "NVL(EF.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO, " KAPRO_ENQUADRAMENTO_NOTA
    " ENQUADRAMENTO, NVL(EF.TIPO_ENTIDADE, EC.TIPO_ENTIDADE) TIPO_ENTIDADE, "
    "(SELECT P.CODIGO_PAIS FROM KAPRO_FIS.PAIS P WHERE P.ID_PAIS = E.ID_PAIS) CODIGO_PAIS, "
    "NVL(E.DEDUZ_ICMS_PIS, 0) DEDUZ_ICMS_PIS, NVL(E.DEDUZ_ICMS_COFINS, 0) DEDUZ_ICMS_COFINS, "
    "NVL(E.DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS, "
    "NVL(E.DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS, "
    "CASE WHEN BO.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL THEN 'Pedido: ' || BO.SEQUENCIAL_PEDIDO "
    "|| ' - ' || CASE WHEN BO.OPERACAO = 'I' THEN 'Integral' ELSE 'Parcial' END END DESC_BOLETIM, "
    "(SELECT MAX(X.SITUACAO_NFE) FROM KAPRO_FIS.MDE_CONSULTARETORNO X WHERE X.CHAVE = "
    "N.CHAVE_ACESSO_NFE) SITUACAO_MDE, (SELECT MAX(X.TIPO_CONSULTA) FROM "
    "KAPRO_FIS.MDE_CONSULTARETORNO X WHERE X.CHAVE = N.CHAVE_ACESSO_NFE) ESPECIE_MDE, (SELECT "
    "MAX(X.ARQUIVO_XML_INVALIDO) FROM KAPRO_FIS.MDE_CONSULTARETORNO X WHERE X.CHAVE = "
    "N.CHAVE_ACESSO_NFE) ARQUIVO_XML_INVALIDO_MDE, "
    "CASE WHEN EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_MULTICTE IM WHERE IM.CTE_CHAVE_ACESSO = "
    "N.CHAVE_ACESSO_NFE) THEN 'Sim' ELSE 'Não' END MULTICTE, "
    "(SELECT CASE WHEN H.EVENTO IN ('1', 'CO') THEN 'Sim/Confirmado' END FROM "
    "KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.ID_HISTORICO_MANIFESTO = (SELECT "
    "MAX(H2.ID_HISTORICO_MANIFESTO) FROM KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO "
    "= N.CHAVE_ACESSO_NFE)) MDE, "
    "0 TRANSFERENCIA, (SELECT " KAPRO_DESCRICAO_EVENTO
    " FROM KAPRO_NFE.HISTORICO_MANIFESTO H WHERE "
    "H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO) FROM "
    "KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO = N.CHAVE_ACESSO_NFE)) ULTIMO_EVENTO "
    "FROM KAPRO_MAT.NOTA_ENTRADA N "
    "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "N.SEQUENCIAL_CATEGORIA_ENTRADA "
    "LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = N.CODIGO_INDICE "
    "LEFT JOIN KAPRO_NFE.NOTA_FISCAL NFE ON NFE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = F.ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.BOLETIM_OCORRENCIA_DEV BO ON BO.ID_BOLETIM_OCORRENCIA_DEV = "
    "N.ID_BOLETIM_OCORRENCIA_DEV "
    "LEFT JOIN KAPRO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = "
    "N.SEQUENCIAL_TRANSPORTADORA "
    "LEFT JOIN KAPRO_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = N.CODIGO_FUNCIONARIO "
    "LEFT JOIN KAPRO_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = N.CODIGO_EMPENHO "
    "LEFT JOIN KAPRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = N.CODIGO_OBJETO_CUSTO "
    "LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = "
    "N.ID_MODELO_DOCUMENTO_EFD "
    "LEFT JOIN KAPRO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = "
    "N.SEQUENCIAL_TITULO_PAGAR "
    "LEFT JOIN KAPRO_FIN.CONTRATO CTR ON CTR.ID_CONTRATO = N.ID_CONTRATO "
    "LEFT JOIN KAPRO_FIN.CIDADE CO ON CO.ID_CIDADE = N.ORIGEM_FRETE "
    "LEFT JOIN KAPRO_FIN.CIDADE CD ON CD.ID_CIDADE = N.DESTINO_FRETE "
    "LEFT JOIN KAPRO_MAT.MODALIDADE_TRANSPORTE MT ON MT.ID_MODALIDADE_TRANSPORTE = "
    "N.ID_MODALIDADE_TRANSPORTE "
    "WHERE N.SEQUENCIAL_NOTA_ENTRADA > 0 "
    "AND (N.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0) "
    "AND N.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) "
    "AND N.ORIGEM IN ('M', 'D', 'R', 'A') "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.DEVOLUCAO_CLIENTE DC WHERE "
    "DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
    "AND ((:ABERTA = 'S' AND N.SITUACAO = 'A') OR (:DIVERGENTE = 'S' AND N.SITUACAO = 'D') "
    "OR (:ADVERTENCIA = 'S' AND N.SITUACAO = 'V') OR (:CANCELADA = 'S' AND N.SITUACAO = 'C') "
    "OR (:DENEGADA = 'S' AND N.SITUACAO = 'R') OR (:AG_ANALISE = 'S' AND N.SITUACAO = 'O') "
    "OR (:ANALISADO = 'S' AND N.SITUACAO = 'L') OR (:FECHADA = 'S' AND (N.SITUACAO = 'F' OR "
    "N.DATA_BAIXA_DIVERGENCIA IS NOT NULL))) "
    "AND (NVL(T.UTILIZA_PERMISSAO_USUARIO, 0) = 0 OR EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.CATEGORIA_ENTRADA_USUARIO CU WHERE CU.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "T.SEQUENCIAL_CATEGORIA_ENTRADA AND CU.USUARIO = USER)) "
    "AND N.SEQUENCIAL_NOTA_ENTRADA = NVL(:SEQUENCIAL_NOTA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA) "
    "/*FILTRO*/ "
    "/*CHAVE(I)*/ AND (N.SEQUENCIAL_NOTA_ENTRADA = :CHAVE OR :CHAVE = 0) /*CHAVE(F)*/ "
    "/*DATA(I)*/ AND N.DATA_ENTRADA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*DATA(F)*/";

// The expression reads the alias H, so a query that embeds it must give its history table that
// name. A code outside the listed ones yields NULL, as the CASE has no ELSE.
const char* const kSqlDescricaoEvento = KAPRO_DESCRICAO_EVENTO;

// The position is the value of PesquisaCaixa::Campo and also the index into each ColunasPesquisa.
// AplicaPesquisa treats 0 and 2 as numbers and reduces 1 and 3 to digits, so a new order here
// needs those tests and the three column lists changed with it.
const char* const kCamposPesquisa[5] = {"Documento", "Chave de Acesso", "Código Emitente",
                                        "CPF/CNPJ Emitente", "Nome Emitente"};
// The first three become LIKE patterns. The other six are copied into the SQL as they stand, so an
// entry added here must be a valid comparison operator.
const char* const kOperadoresPesquisa[9] = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                            "<=",       ">",        ">=",         "<>"};

// These expressions go into kSqlNotaEntrada and use its aliases. Code and name choose between
// client and supplier by the same CGC test as the list's own columns, so a search matches what the
// row shows.
const ColunasPesquisa kPesquisaNotas = {
    "N.NOTA_ENTRADA", "N.CHAVE_ACESSO_NFE",
    "CASE WHEN F.CGC IS NULL THEN N.CODIGO_CLIENTE ELSE N.CODIGO_FORNECEDOR END",
    "NVL(F.CGC, C.CGC)", "CASE WHEN F.CGC IS NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END"};
// An XML row carries the issuer's CNPJ and no register code, so the code is looked up: a
// supplier's first, else a client's. MIN keeps each subquery to one row when several registers
// share a CNPJ.
const ColunasPesquisa kPesquisaXml = {
    "MDE.NNF", "MDE.CHAVE",
    "NVL((SELECT MIN(F.CODIGO_FORNECEDOR) FROM KAPRO_MAT.FORNECEDOR F WHERE F.CGC = "
    "MDE.CNPJ_EMITENTE), (SELECT MIN(C.CODIGO_CLIENTE) FROM KAPRO_FIN.CLIENTE C WHERE C.CGC = "
    "MDE.CNPJ_EMITENTE))",
    "MDE.CNPJ_EMITENTE", "MDE.NOME_EMITENTE"};
// The Multi CTe list is searched over its rows (LISTA) and the invoice of each row.
const ColunasPesquisa kPesquisaMultiCTe = {
    "LISTA.CTE_NUMERO", "LISTA.CTE_CHAVE_ACESSO",
    "(SELECT NVL(N2.CODIGO_FORNECEDOR, N2.CODIGO_CLIENTE) FROM KAPRO_MAT.NOTA_ENTRADA N2 WHERE "
    "N2.SEQUENCIAL_NOTA_ENTRADA = LISTA.SEQUENCIAL_NOTA_ENTRADA)",
    "(SELECT NVL(F2.CGC, C2.CGC) FROM KAPRO_MAT.NOTA_ENTRADA N2 LEFT JOIN KAPRO_MAT.FORNECEDOR "
    "F2 ON F2.CODIGO_FORNECEDOR = N2.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.CLIENTE C2 ON "
    "C2.CODIGO_CLIENTE = N2.CODIGO_CLIENTE WHERE N2.SEQUENCIAL_NOTA_ENTRADA = "
    "LISTA.SEQUENCIAL_NOTA_ENTRADA)",
    "(SELECT CASE WHEN F2.CGC IS NULL THEN C2.RAZAO_SOCIAL ELSE F2.RAZAO_SOCIAL END FROM "
    "KAPRO_MAT.NOTA_ENTRADA N2 LEFT JOIN KAPRO_MAT.FORNECEDOR F2 ON F2.CODIGO_FORNECEDOR = "
    "N2.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.CLIENTE C2 ON C2.CODIGO_CLIENTE = "
    "N2.CODIGO_CLIENTE WHERE N2.SEQUENCIAL_NOTA_ENTRADA = LISTA.SEQUENCIAL_NOTA_ENTRADA)"};

// A key box left blank does not count as a search by key, so the list keeps its period and
// situation filters.
bool PesquisaCaixa::PorChave() const {
  return Campo == 1 && !RetiraEspacos(Texto).empty();
}

// Checks only the two numeric fields, 0 and 2: "12" passes and "12A" gets the message. Empty text
// passes, since it means no search. The order of the test also matters for the array below, which
// is indexed only when Campo is 0 or 2.
std::string RecusaPesquisa(const PesquisaCaixa& p) {
  const std::string valor = RetiraEspacos(p.Texto);
  double n = 0;
  if (valor.empty() || (p.Campo != 0 && p.Campo != 2) || TryStrToFloat(valor, n)) return {};
  return std::string("Conteúdo digitado é inválido para pesquisar o campo \"") +
         kCamposPesquisa[p.Campo] + "\".";
}

// Adds at most one condition. Blank text, a field outside 0 to 4, a refused number or an unknown
// operator all leave the query as it was, without a :PESQUISA parameter and without a message; a
// caller that wants to tell the user calls RecusaPesquisa itself.
void AplicaPesquisa(data::Query& q, const ColunasPesquisa& colunas, const PesquisaCaixa& p) {
  std::string valor = RetiraEspacos(p.Texto);
  if (valor.empty() || p.Campo < 0 || p.Campo > 4 || !RecusaPesquisa(p).empty()) return;
  const bool numero = p.Campo == 0 || p.Campo == 2;
  double n = 0;
  if (numero) TryStrToFloat(valor, n);
  // An access key or tax number typed with dots, slashes or dashes is searched by its digits.
  if (p.Campo == 1 || p.Campo == 3) valor = SoNumeros(valor);
  const std::string coluna = colunas[static_cast<size_t>(p.Campo)];
  Variant ligado;
  std::string condicao;
  // For the text 123, "Contendo" binds %123%, "Iniciado" binds 123% and "Finalizado" binds %123.
  // The numeric fields also bind the typed text here, since LIKE compares text.
  if (p.Operador == "Contendo" || p.Operador == "Iniciado" || p.Operador == "Finalizado") {
    condicao = coluna + " LIKE :PESQUISA";
    ligado = Variant((p.Operador == "Iniciado" ? "" : "%") + valor +
                     (p.Operador == "Finalizado" ? "" : "%"));
  } else {
    // The operator becomes part of the SQL text and cannot be bound, so it is used only if it
    // equals an entry of the list.
    const char* const* fim = std::end(kOperadoresPesquisa);
    if (std::find_if(std::begin(kOperadoresPesquisa), fim,
                     [&](const char* o) { return p.Operador == o; }) == fim)
      return;
    // In a numeric field 1500 is bound as an integer and 12.5 as a floating value. The 1e15 limit
    // keeps the cast among whole numbers that a double holds exactly and well inside the range of
    // long long.
    condicao = coluna + " " + p.Operador + " :PESQUISA";
    // A whole number goes as an integer, so a document kept as text compares with it.
    ligado = !numero                                     ? Variant(valor)
             : n == std::floor(n) && std::fabs(n) < 1e15 ? Variant(static_cast<long long>(n))
                                                         : Variant(n);
  }
  // The marker is replaced before the value is set because the parameter :PESQUISA enters the
  // query with this condition.
  SubstituiMarcadorSQL(q, "/*FILTRO*/", " AND " + condicao + " ");
  q.ParamByName("PESQUISA").SetValue(ligado);
}

// Prepares the list but does not open it; that is left to the caller. The steps depend on their
// order: text first, then the search and the switched blocks, and the values last, because
// changing the SQL changes which parameters exist. `original` must be the text with its markers
// intact, such as kSqlNotaEntrada.
void ParametrosLista(data::Query& q, const std::string& original, double empresa,
                     const SituacoesLista& situacoes, TDateTime inicial, TDateTime final,
                     double chave, const PesquisaCaixa& pesquisa) {
  q.Close();
  // The query's current text cannot be reused, since an earlier call may have replaced the search
  // marker and switched blocks off.
  q.SQL.SetText(original);
  AplicaPesquisa(q, kPesquisaNotas, pesquisa);
  // Opened by key (or searched by access key) the invoice is listed whatever the entry period.
  const bool semPeriodo = chave != 0 || pesquisa.PorChave();
  // Three cases follow from these two switches: a plain list uses the period alone, an opening by
  // `chave` uses the key alone, and a search by access key uses neither, as its condition already
  // sits at FILTRO.
  AtivaCriterioSQL(q, {"DATA"}, !semPeriodo);
  AtivaCriterioSQL(q, {"CHAVE"}, chave != 0);
  // Works on a copy so that the caller's check boxes keep their state. A search by access key
  // turns every situation on, so the invoice is found whatever its situation; an opening by
  // `chave` still follows the boxes.
  SituacoesLista s = situacoes;
  if (pesquisa.PorChave())
    s.Aberta = s.Divergente = s.Advertencia = s.AgAnalise = s.Analisado = s.Fechada = s.Cancelada =
        s.Denegada = true;
  auto sn = [](bool b) { return Variant(b ? "S" : "N"); };
  q.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  q.ParamByName("ABERTA").SetValue(sn(s.Aberta));
  q.ParamByName("DIVERGENTE").SetValue(sn(s.Divergente));
  q.ParamByName("ADVERTENCIA").SetValue(sn(s.Advertencia));
  q.ParamByName("CANCELADA").SetValue(sn(s.Cancelada));
  q.ParamByName("DENEGADA").SetValue(sn(s.Denegada));
  q.ParamByName("AG_ANALISE").SetValue(sn(s.AgAnalise));
  q.ParamByName("ANALISADO").SetValue(sn(s.Analisado));
  q.ParamByName("FECHADA").SetValue(sn(s.Fechada));
  // A null here makes the NVL in the list compare each row's key with itself, so the condition
  // lets every row through. The type is set by hand because a null value has none to offer.
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").DataType = data::FieldType::Float;
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").Clear();
  // Values are set only for a block that was switched on above; a search by access key needs
  // neither.
  if (chave != 0) {
    q.ParamByName("CHAVE").SetAsFloat(chave);
  } else if (!semPeriodo) {
    // Both ends lose their time of day: 45000.75 becomes 45000. DefaultsNovaNota also gives a new
    // invoice an entry date without a time, so BETWEEN includes those of the last day.
    q.ParamByName("DATA_INICIAL").SetAsDateTime(TDateTime(std::floor(inicial.Value)));
    q.ParamByName("DATA_FINAL").SetAsDateTime(TDateTime(std::floor(final.Value)));
  }
}

namespace {

// Written by insert and change alike.
const char* const kColunas[] = {"CODIGO_EMPRESA",
                                "NOTA_ENTRADA",
                                "SERIE",
                                "ESPECIE",
                                "DATA_EMISSAO",
                                "DATA_ENTRADA",
                                "NOTA_SAIDA",
                                "ORIGEM",
                                "OBSERVACOES",
                                "SITUACAO",
                                "SEQUENCIAL_CATEGORIA_ENTRADA",
                                "CODIGO_OBJETO_CUSTO",
                                "CODIGO_EMPENHO",
                                "DOCUMENTO",
                                "NUMERO_COMPLEMENTO",
                                "CODIGO_INDICE",
                                "ID_PROPRIEDADE_RURAL",
                                "UF_DESTINO",
                                "NOTA_COMPLEMENTO",
                                "SERIE_COMPLEMENTO",
                                "CODIGO_FUNCIONARIO",
                                "ID_BOLETIM_OCORRENCIA_DEV",
                                "PLACA_VEICULO",
                                "UF_PLACA",
                                "TIPO_FRETE",
                                "ID_RECEPCAO_PRODUTO",
                                "ID_MODALIDADE_TRANSPORTE",
                                "ID_CONTA_CORRENTE_AGENTE",
                                "PESO_BRUTO",
                                "PESO_LIQUIDO",
                                "ID_ORDEM_COMPRA_ANIMAL",
                                "VALOR_IMPOSTO_IMPORTACAO",
                                "ID_MODELO_DOCUMENTO_EFD",
                                "ESPECIE_VOLUMES",
                                "QUANTIDADE_VOLUMES",
                                "ID_CONTROLE_TIMBRADO",
                                "FORMA_PAGAMENTO",
                                "IMPORTADA",
                                "TIPO_DOCUMENTOS_RELACIONADOS",
                                "RATEIO_MANUAL",
                                "ID_CONTRATO",
                                "SEQUENCIAL_TITULO_PAGAR",
                                "VENCIMENTO_PARCELA",
                                "CODIGO_TIPO_LIGACAO",
                                "CODIGO_GRUPO_TENSAO",
                                "ID_CONTA_CORRENTE_ENTIDADE",
                                "ORIGEM_FRETE",
                                "DESTINO_FRETE",
                                "REGRA_FINANCEIRA_DEVOLUCAO",
                                "INFORMACOES_ADICIONAIS_FISCO",
                                "CODIGO_MODELO_DOCUMENTO",
                                "FORMA_CALCULO_DIFAL"};
// Empty amounts are written as 0.
const char* const kZeros[] = {"DESPESAS_ACESSORIAS", "VALOR_TOTAL",   "DESCONTOS",
                              "TOTAL_PRODUTOS",      "VALOR_IPI",     "FRETE",
                              "SUBSTITUICAO_ICMS",   "VALOR_SERVICO", "VALOR_RESSARCIMENTO"};
// Only a change writes them.
const char* const kSoAltera[] = {
    "USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA", "JUSTIFICATIVA_BAIXA_DIVERGEN",
    "SEQUENCIAL_TRANSPORTADORA", "QBCMONORETEN",           "VICMSMONORETEN"};

}  // namespace

// Overwrites the three strings with commands built from the column arrays. Columns whose value
// needs its own expression are written out here by hand, and ColunaDaNota has to know those as
// well.
void ComandosGravacaoNota(std::string& insere, std::string& altera, std::string& exclui) {
  std::string colunas, valores, sets;
  // Adds the column and its value to the insert in the same step, so the two lists match position
  // for position, and adds the same pair to the change. With `insere_` false the column goes to
  // the change alone.
  auto junta = [&](const std::string& coluna, const std::string& valor, bool insere_ = true) {
    if (insere_) {
      colunas += ", " + coluna;
      valores += ", " + valor;
    }
    // The insert's lists start with a comma because fixed columns come before them. This one is
    // joined as a list of its own, so its first entry has none.
    sets += std::string(sets.empty() ? "" : ", ") + coluna + " = " + valor;
  };
  for (const char* c : kColunas) junta(c, std::string(":") + c);
  for (const char* c : kZeros) junta(c, std::string("NVL(:") + c + ", 0)");
  junta("CONFERIDA", "NVL(:CONFERIDA, 'N')");
  // Code 0 stands for "no client" and is stored as NULL.
  junta("CODIGO_CLIENTE", "DECODE(:CODIGO_CLIENTE, 0, NULL, :CODIGO_CLIENTE)");
  for (const char* c : kSoAltera) junta(c, std::string(":") + c, false);
  // The key, SENHA, the voucher columns and DATA_CRIACAO appear in this command and not in the
  // change, so later edits leave them as first written. The creation date comes from the database
  // clock.
  insere =
      "INSERT /*PRG #1753*/ INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_FORNECEDOR, SENHA, VOUCHER, VOUCHER_UTILIZADO, CHAVE_ACESSO_NFE, DATA_CRIACAO" +
      colunas +
      ") VALUES (:SEQUENCIAL_NOTA_ENTRADA, DECODE(:CODIGO_FORNECEDOR, 0, NULL, "
      ":CODIGO_FORNECEDOR), NVL(:SENHA, 0), NVL(:VOUCHER, 0), NVL(:VOUCHER_UTILIZADO, 0), "
      ":CHAVE_ACESSO_NFE, SYSDATE" +
      valores + ")";
  // The stored key stays on an invoice the company numbers itself or one an import wrote.
  altera =
      "UPDATE /*PRG #1753*/ KAPRO_MAT.NOTA_ENTRADA SET CODIGO_FORNECEDOR = "
      ":CODIGO_FORNECEDOR, CHAVE_ACESSO_NFE = CASE WHEN NVL(:IMPRIME_NOTA, 0) = 0 AND "
      "NVL(IMPORTADA, 0) <> 1 THEN :CHAVE_ACESSO_NFE ELSE CHAVE_ACESSO_NFE END, " +
      sets + " WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA";
  // Like the change, the delete finds its row by the OLD_ parameter and not by the key field's
  // current value.
  exclui =
      "DELETE /*PRG #1753*/ FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
      ":OLD_SEQUENCIAL_NOTA_ENTRADA";
}

// Tells whether a field of the joined list is stored in the invoice's own table, as opposed to one
// that comes from a joined register or a calculation. The comparison is exact, so names must come
// in upper case. DATA_CRIACAO is answered with false: the insert writes it from SYSDATE and no
// field supplies it.
bool ColunaDaNota(const std::string& coluna) {
  // The columns that ComandosGravacaoNota writes with their own expressions, outside the arrays.
  // One added there by hand must be added here too.
  static const char* const kProprias[] = {
      "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_FORNECEDOR", "CODIGO_CLIENTE", "SENHA", "VOUCHER",
      "VOUCHER_UTILIZADO",       "CHAVE_ACESSO_NFE",  "CONFERIDA"};
  // The array is taken by reference because std::end needs its size, which would be lost if it
  // decayed to a pointer.
  auto tem = [&](const auto& lista) {
    return std::any_of(std::begin(lista), std::end(lista),
                       [&](const char* c) { return coluna == c; });
  };
  return tem(kProprias) || tem(kColunas) || tem(kZeros) || tem(kSoAltera);
}

// Sets the linked return report to 'I' once the invoice is closed, unless the category prints its
// own note. The situation is read from the dataset's DESCRICAO_SITUACAO and not from the table, so
// that text must be current when this is called. A field missing from the dataset counts as empty,
// which ends the call without an update.
void AposGravarNota(db::Connection& conn, const data::DataSet& q) {
  const auto texto = [&](const char* c) {
    const data::Field* f = q.FindField(c);
    return f == nullptr || f->IsNull() ? std::string() : f->AsString();
  };
  const data::Field* boletim = q.FindField("ID_BOLETIM_OCORRENCIA_DEV");
  const data::Field* imprime = q.FindField("IMPRIME_NOTA");
  const bool propria = imprime != nullptr && !imprime->IsNull() && imprime->AsFloat() != 0;
  if (texto("DESCRICAO_SITUACAO") != "FECHADA" || propria || boletim == nullptr ||
      boletim->IsNull())
    return;
  conn.ExecSQL(
      "UPDATE /*PRG #1753*/ KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET SITUACAO = 'I' WHERE "
      "ID_BOLETIM_OCORRENCIA_DEV = :B",
      {boletim->Value()});
}

// Fills a record already in insertion; it does not post it. A field the dataset lacks is skipped,
// so queries with fewer columns can use it too. Each call draws a number from two sequences, one
// for the key and one for SENHA, so it should run once per new invoice.
void DefaultsNovaNota(db::Connection& conn, data::DataSet& q, double empresa) {
  auto poe = [&](const char* campo, const Variant& v) {
    if (data::Field* f = q.FindField(campo)) f->SetValue(v);
  };
  poe("TIPO_FRETE", Variant("C"));
  for (const char* c : {"TOTAL_PRODUTOS", "VALOR_SERVICO", "VALOR_TOTAL"}) poe(c, Variant(0.0));
  poe("SEQUENCIAL_NOTA_ENTRADA", Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA")));
  // Company 0 means the connection's current company. It is resolved once, so that code, name,
  // state and country all describe the same one.
  const Variant codigo = empresa != 0 ? Variant(empresa) : EmpresaAtual(conn);
  poe("CODIGO_EMPRESA", codigo);
  poe("RAZAO_SOCIAL_EMPRESA",
      BuscaValorCampo(conn, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", codigo));
  poe("UF_EMPRESA", BuscaValorCampo(conn, "KAPRO_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", codigo));
  // The company's own country, not the installation's.
  const Variant pais = conn.SelectValue(
      "SELECT P.CODIGO_PAIS FROM KAPRO_FIS.EMPRESA E JOIN KAPRO_FIS.PAIS P ON P.ID_PAIS = "
      "E.ID_PAIS WHERE E.CODIGO_EMPRESA = :E",
      {codigo});
  poe("CODIGO_PAIS", pais);
  // A company without a country, or with another code, leaves SERIE untouched.
  if (!pais.IsNullOrEmpty() && pais.AsString() == "598") poe("SERIE", Variant("A"));
  poe("CONFERIDA", Variant("N"));
  // The server's clock is used and not the workstation's, with the time cut off as in the period
  // limits of the list.
  poe("DATA_ENTRADA", Variant(TDateTime(std::floor(DataServidor(conn).Value))));
  poe("SENHA", Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_SENHA_NOTA")));
  for (const char* c : {"SUBSTITUICAO_ICMS", "FRETE", "DESCONTOS", "DESPESAS_ACESSORIAS",
                        "VALOR_IPI", "VALOR_SERVICO"})
    poe(c, Variant(0.0));
  // A new record has not come through the list's SELECT, so the copies that the SELECT derives
  // from SITUACAO are set by hand and must agree with it: 'A' goes with "ABERTA".
  poe("SITUACAO", Variant("A"));
  poe("SITUACAO_NOTA", Variant("A"));
  poe("DESCRICAO_SITUACAO", Variant("ABERTA"));
  // The list shows only origins M, D, R and A, so a new invoice needs one of these to appear there
  // after it is saved.
  poe("ORIGEM", Variant("M"));
  poe("TRANSFERENCIA", Variant(0.0));
  poe("CODIGO_INDICE", Variant(1.0));
  poe("IMPORTADA", Variant(0.0));
  poe("TIPO_DOCUMENTOS_RELACIONADOS", Variant("NE"));
  for (const char* c : {"RATEIO_MANUAL", "VOUCHER", "VOUCHER_UTILIZADO", "VALOR_RESSARCIMENTO"})
    poe(c, Variant(0.0));
}

// Repeats in code the CASE behind DESCRICAO_SITUACAO, for a record whose situation changes without
// a new read. A text changed here must change in the SQL as well, since AposGravarNota compares
// that field with "FECHADA".
std::string DescricaoSituacao(const std::string& s, bool baixa) {
  // The settled divergence comes before the letter: "D" gives "DIVERGÊNCIAS" without it and
  // "FECHADA" with it.
  if (baixa) return "FECHADA";
  if (s == "A") return "ABERTA";
  if (s == "C") return "CANCELADA";
  if (s == "R") return "DENEGADA";
  if (s == "D") return "DIVERGÊNCIAS";
  if (s == "V") return "ADVERTÊNCIAS";
  if (s == "O") return "AG. ANÁLISE";
  if (s == "L") return "ANALISADO";
  // Any letter not listed above, an empty one included, reads as closed, like the ELSE of the SQL.
  return "FECHADA";
}

// Only checks, and deletes nothing: an empty string allows the deletion and any other text is the
// message for the user. Deliveries of purchase orders tied to the invoice are the one obstacle
// tested here.
std::string VerificaExclusaoNota(db::Connection& conn, double nota) {
  const Variant v = conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(nota)});
  if (!v.IsNullOrEmpty() && v.AsInteger() > 0)
    return "NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE "
           "COMPRA ANTES DE EXCLUIR A NOTA";
  return "";
}

// The database package does the whole cancellation. If it raises an error, the exception leaves
// before Commit is reached. A dataset already open still shows the old situation until it is read
// again.
void CancelaNota(db::Connection& conn, double nota) {
  db::Transaction t(conn);
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.CANCELA_NOTA_SUPRIMENTOS(:NOTA); END;",
               {Variant(nota)});
  t.Commit();
}

// The letter belongs to the linked electronic invoice, not to the SITUACAO of the inbound invoice,
// so DescricaoSituacao does not apply to it. An invoice without a linked one gives no row and
// returns "D", and so does an empty situation; the result alone does not tell these cases from a
// stored "D".
std::string RetornaSituacaoNfe(db::Connection& conn, double nota) {
  const Variant v = conn.SelectValue(
      "SELECT F.SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_NFE.NOTA_FISCAL F ON "
      "F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(nota)});
  return v.IsNullOrEmpty() ? "D" : v.AsString();
}

// A setting that is absent or empty reads as 0, so a caller cannot tell it from one stored as 0.
int Configuracao(db::Connection& conn, std::string_view campo) {
  const Variant v = LeConfiguracao(conn, campo);
  return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

}  // namespace kapro::entrada
