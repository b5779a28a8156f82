/*
 * Answers yes/no questions and builds user messages about weighings, access keys, SEFAZ switches
 * and titles, from single-field look-ups and short queries. The functions share no state between
 * calls, and in the two checks that return text an empty string means no problem was found.
 * ValidaPesagemRomaneio puts CR LF between its messages, while ValidaChaveAcesso ends each problem
 * line with it. ConsultaSefazHabilitada takes its last answer from IgnoraConsultaSefaz, so
 * changing that result changes both. The functions for payables and receivables leave the decision
 * to database packages and only pass parameters and result.
 */
#include "framework/db/regras_negocio.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "platform/data/query.h"
#include "platform/data/text.h"

namespace kapro {

namespace {

const char* const kCRLF = "\r\n";

}  // namespace

// An unknown or too old weighing returns at once, since the later checks need its row. After that
// the problems are gathered and reported together, except that a conflict with another load list
// ends the checks early.
std::string ValidaPesagemRomaneio(db::Connection& conn, double IdPesagem,
                                  double SequencialRomaneio) {
  if (BuscaValorCampo(conn, "KAPRO_PEC.PESAGEM", "ID_PESAGEM", "ID_PESAGEM", "", IdPesagem)
          .IsNull())
    return "A Pesagem informada não está cadastrada!";
  // The window starts at midnight three days back, whatever the hour now: on the 13th a weighing
  // created on the 10th at 00:00 still counts, one from the 9th at 23:59 does not.
  auto pesagem = AbreConsulta(
      conn,
      {"SELECT P.CANCELADO, NVL(P.TARA, 0) TARA, C.CONFERE_FATURAMENTO,",
       "       PR.PERMITE_PESAGEM_MULT_ROMANEIO, PR.DESABILITAR_PESAGEM_BALANCAO",
       "  FROM KAPRO_PEC.PESAGEM P",
       "  JOIN KAPRO_PEC.CATEGORIA_PESAGEM C ON C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM",
       "  JOIN KAPRO_VEN.PARAMETROS PR ON PR.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
       " WHERE P.ID_PESAGEM = :ID_PESAGEM",
       // Today's weighings count: the window ends at the end of today.
       "   AND P.DATA_CRIACAO >= TRUNC(SYSDATE) - 3 AND P.DATA_CRIACAO < TRUNC(SYSDATE) + 1"},
      {{"ID_PESAGEM", ValorChave(IdPesagem)}});
  if (pesagem->IsEmpty())
    return "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue "
           "uma nova pesagem!";
  std::vector<std::string> problemas;
  // Joins with a separator only between messages, so one problem gives one line without a trailing
  // CR LF and no problems give an empty string.
  auto texto = [&problemas] {
    std::string linhas;
    for (size_t i = 0; i < problemas.size(); ++i)
      linhas += problemas[i] + (i + 1 < problemas.size() ? kCRLF : "");
    return linhas;
  };
  if (pesagem->FieldByName("CANCELADO").AsInteger() == 1)
    problemas.push_back("Esta Pesagem está cancelada!");
  if (pesagem->FieldByName("PERMITE_PESAGEM_MULT_ROMANEIO").AsInteger() == 0) {
    // ATUAL is the load list being checked and R another one with the same weighing. A master and
    // its direct child may share a weighing, so both directions of that link are excluded. NVL to
    // -1 is needed because a comparison with a Null master is unknown in SQL and would drop the
    // row, hiding a real conflict.
    auto outro = AbreConsulta(
        conn,
        {"SELECT R.NUMERO_ROMANEIO FROM KAPRO_VEN.ROMANEIO R, KAPRO_VEN.ROMANEIO ATUAL",
         " WHERE R.ID_PESAGEM = :ID_PESAGEM",
         "   AND R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO",
         "   AND ATUAL.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
         "   AND NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, -1) <> ATUAL.SEQUENCIAL_ROMANEIO",
         "   AND NVL(ATUAL.SEQUENCIAL_ROMANEIO_MESTRE, -1) <> R.SEQUENCIAL_ROMANEIO"},
        {{"ID_PESAGEM", ValorChave(IdPesagem)},
         {"SEQUENCIAL_ROMANEIO", ValorChave(SequencialRomaneio)}});
    if (!outro->IsEmpty()) {
      // Returns here with the cancellation message, if there was one, in front; the tare and
      // category checks are not run.
      problemas.push_back("A Pesagem informada já está relacionada ao Romaneio: " +
                          outro->Fields(0).AsString() + ". Verifique!");
      return texto();
    }
  }
  // The query turns a Null tare into 0, so a missing tare and a zero one are both reported here.
  if (pesagem->FieldByName("TARA").AsFloat() == 0)
    problemas.push_back("Esta Pesagem não possui a tara informada!");
  // Both flags must be 0 for this message; setting either one to another value suppresses it.
  if (pesagem->FieldByName("CONFERE_FATURAMENTO").AsInteger() == 0 &&
      pesagem->FieldByName("DESABILITAR_PESAGEM_BALANCAO").AsInteger() == 0)
    problemas.push_back(
        "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de "
        "Expedição! Verifique!");
  return texto();
}

std::string RegiaoUFCliente(db::Connection& conn, double CodigoCliente) {
  std::string uf =
      BuscaValorCampo(conn, "KAPRO_FIN.CLIENTE", "UF", "CODIGO_CLIENTE", "", CodigoCliente)
          .AsString();
  // A UF that is empty or only spaces stops here, before the look-up by state.
  if (uf.find_first_not_of(' ') == std::string::npos) return "";
  return BuscaValorCampo(conn, "KAPRO_MAT.ESTADO", "CODIGO_REGIAO_UF", "UF", "", uf).AsString();
}

// The placeholder mask is rejected without a query. For other values only the answer "N" means
// invalid, so any other text from the database function passes.
bool ValidaCNPJ(db::Connection& conn, std::string_view CNPJ) {
  if (CNPJ == "99.999.999/9999-99") return false;
  auto query = AbreConsulta(conn, {"SELECT KAPRO_MAT.CNPJ(:cnpj) \"valido\" FROM DUAL"},
                            {{"cnpj", Variant(CNPJ)}});
  return query->FieldByName("valido").AsString() != "N";
}

// Works from the key alone first, then against the typed document. Length comes before everything
// else because the fixed offsets below rely on 44 characters, and a wrong length or check digit is
// reported alone. An empty CNPJ ends the check there, so the document fields are not compared.
std::string ValidaChaveAcesso(std::string_view Chave, int UF, std::string_view CNPJ,
                              TDateTime DataEmissao, int Modelo, int Serie, int Numero,
                              std::string_view CNPJAlternativo) {
  if (Chave.size() != 44) return std::string("Chave de Acesso deve possuir 44 dígitos") + kCRLF;
  if (Modulo11(Chave.substr(0, 43), 9, false) != Chave.substr(43, 1))
    return std::string("Chave de Acesso Inválida!") + kCRLF;
  if (CNPJ.empty()) return "";
  // Positions count from 1 here, unlike the direct substr calls: numero(23, 3) reads the same
  // three characters as substr(22, 3). Comparing as numbers drops leading zeros, so "001" matches
  // series 1.
  auto numero = [&](size_t start, size_t length) {
    return StrToInt(Chave.substr(start - 1, length));
  };
  std::string linhas;
  if (numero(1, 2) != UF) linhas += std::string("   Estado inválido") + kCRLF;
  // The key holds the year in two digits and then the month, so an issue date in March 2024 needs
  // "24" at offset 2 and "03" at offset 4.
  if (Chave.substr(4, 2) != FormatDateTime("mm", DataEmissao))
    linhas += std::string("   Mês Inválido") + kCRLF;
  if (Chave.substr(2, 2) != FormatDateTime("yy", DataEmissao))
    linhas += std::string("   Ano Inválido") + kCRLF;
  std::string_view emitente = Chave.substr(6, 14);
  int64_t serie = 0;
  // A series from 890 to 899 in the key suppresses the CNPJ/CPF message below, but the series
  // itself is still compared with Serie.
  bool serie_contingencia = TryStrToInt(Chave.substr(22, 3), serie) && serie >= 890 && serie <= 899;
  if (emitente != CompletaZeros(CNPJ, 14) && !CNPJAlternativo.empty() &&
      emitente != CNPJAlternativo && !serie_contingencia)
    linhas += std::string("   CNPJ/CPF inválido") + kCRLF;
  if (numero(21, 2) != Modelo) linhas += std::string("   Modelo inválido") + kCRLF;
  if (numero(23, 3) != Serie) linhas += std::string("   Série inválida") + kCRLF;
  if (numero(26, 9) != Numero) linhas += std::string("   Número inválido") + kCRLF;
  if (linhas.empty()) return "";
  return std::string("Divergencia entre Chave de Acesso e Informação Digitada na Nota: ") + kCRLF +
         linhas + "Por Favor Corrija a Informação e Tente Novamente!";
}

// The API name matches on any part and the resource name only as a whole, both without regard to
// case: "frete" finds an API called "API Frete". COUNT gives one row even when nothing matches, so
// the result needs no empty test.
bool IntegracaoRecursoHabilitado(db::Connection& conn, std::string_view NomeApi,
                                 std::string_view NomeRecurso) {
  auto query =
      AbreConsulta(conn,
                   {"SELECT COUNT(*) QUANTIDADE", "  FROM KAPRO_MAT.INTEGRACAO_API A",
                    "  JOIN KAPRO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_API = "
                    "A.ID_INTEGRACAO_API",
                    " WHERE INSTR(UPPER(A.NOME), UPPER(:NOME_API)) > 0", "   AND A.URL IS NOT NULL",
                    "   AND UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)"},
                   {{"NOME_API", Variant(NomeApi)}, {"NOME_RECURSO", Variant(NomeRecurso)}});
  return query->FieldByName("QUANTIDADE").AsInteger() > 0;
}

// True means the consultation may go ahead, which is how ConsultaSefazHabilitada uses it: no
// entity, no value or a flag of 0 give true.
bool IgnoraConsultaSefaz(db::Connection& conn, double IdEntidade) {
  if (IdEntidade == 0) return true;
  Variant ignora = BuscaValorCampo(conn, "KAPRO_VEN.ENTIDADE", "IGNORAR_CONSULTA_SEFAZ",
                                   "ID_ENTIDADE", "", IdEntidade);
  return ignora.IsNull() || ignora.AsFloat() == 0;
}

// Needs two agreements: the company's switch for this origin must be exactly 1, then the entity
// must not opt out. Null counts as switched off.
bool ConsultaSefazHabilitada(db::Connection& conn, std::string_view Origem, double CodigoEmpresa,
                             double IdEntidade) {
  static const std::pair<const char*, const char*> kSwitches[] = {
      {"ENTIDADE", "CONSULTAR_SEFAZ_CADASTRO"},
      {"PEDIDO", "CONSULTAR_SEFAZ_PEDIDO"},
      {"ROMANEIO", "CONSULTAR_SEFAZ_ROMANEIO"},
      {"EXPEDICAO", "CONSULTAR_SEFAZ_EXPEDICAO"},
      {"FATSAIDA", "CONSULTAR_SEFAZ_FAT_SAIDA"},
      {"OCORIGINACAO", "CONSULTAR_SEFAZ_OC_ORIGINACAO"},
      {"FATORIGINACAO", "CONSULTAR_SEFAZ_FAT_ORIGINACAO"}};
  const char* column = nullptr;
  // The comparison is exact and case-sensitive. An origin outside the table leaves column null and
  // returns false before any query, and the column name used below is a literal from the table,
  // not the caller's text.
  for (auto [origem, coluna] : kSwitches)
    if (Origem == origem) column = coluna;
  if (!column) return false;
  Variant empresa = CodigoEmpresa == 0 ? EmpresaAtual(conn) : ValorChave(Variant(CodigoEmpresa));
  Variant ligado =
      BuscaValorCampo(conn, "KAPRO_VEN.PARAMETROS", column, "CODIGO_EMPRESA", "", empresa);
  if (ligado.IsNull() || ligado.AsFloat() != 1) return false;
  return IgnoraConsultaSefaz(conn, IdEntidade);
}

// The integer is the package function's own result, handed on without interpretation.
int64_t VerificaLiberacaoVencimentoPagar(db::Connection& conn, std::string_view NumeroTitulo,
                                         std::string_view UsuarioLiberado, double CodigoEmpresa,
                                         double CodigoFornecedor, TDateTime DataVencimento) {
  auto query =
      AbreConsulta(conn,
                   {"SELECT KAPRO_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR(",
                    "         :codigo_empresa, :codigo_fornecedor, :numero_titulo,",
                    "         :usuario_liberado, :data_vencimento) liberacao", "  FROM KAPRO.DUAL"},
                   {{"codigo_empresa", ValorChave(CodigoEmpresa)},
                    {"codigo_fornecedor", ValorChave(CodigoFornecedor)},
                    {"numero_titulo", Variant(NumeroTitulo)},
                    {"usuario_liberado", Variant(UsuarioLiberado)},
                    {"data_vencimento", Variant(DataVencimento)}});
  return query->FieldByName("liberacao").AsInteger();
}

std::string FormataNumeroTituloReceber(db::Connection& conn, std::string_view NumeroTitulo,
                                       std::string_view Separador, std::string_view Formato,
                                       double CodigoEmpresa, double Parcela) {
  auto query =
      AbreConsulta(conn,
                   {"SELECT KAPRO_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER(",
                    "         :p_codigo_empresa, :p_numero_titulo, :p_parcela, :p_separador,",
                    "         :p_formato) retorno", "  FROM KAPRO.CONFIG_KAPRO"},
                   {{"p_codigo_empresa", ValorChave(CodigoEmpresa)},
                    {"p_numero_titulo", Variant(NumeroTitulo)},
                    {"p_parcela", ValorChave(Parcela)},
                    {"p_separador", Variant(Separador)},
                    {"p_formato", Variant(Formato)}});
  // The function is selected from a configuration table, which may hold no row; that case gives an
  // empty string instead of a field read.
  return query->IsEmpty() ? "" : query->FieldByName("retorno").AsString();
}

}  // namespace kapro
