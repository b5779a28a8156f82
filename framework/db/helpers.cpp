/*
 * Wraps small database reads in single calls: most functions build a statement, run it through
 * AbreConsulta and take a field of the first row. Table and column names are joined into the SQL
 * as text and must therefore come from the calling code, while values are bound as parameters. The
 * lookups by key share OpenByKey, which passes the key through ValorChave first.
 */
#include "framework/db/helpers.h"

#include <cmath>

#include "core/exceptions.h"
#include "framework/db/sql_text.h"
#include "platform/data/query.h"
#include "platform/data/text.h"
#include "platform/db/oracle_format.h"

namespace kapro {

namespace {

// Text made only of blanks returns early, because substr would throw when given npos as its start.
std::string Trim(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(start, end - start + 1));
}

std::string ValueStatement(std::string_view Tabela, std::string_view Campos,
                           std::string_view CampoChave) {
  return "SELECT " + std::string(Campos) + " FROM " + std::string(Tabela) + " WHERE " +
         std::string(CampoChave) + " = :1";
}

std::unique_ptr<data::Query> OpenByKey(db::Connection& conn, std::string_view Tabela,
                                       std::string_view Campos, std::string_view CampoChave,
                                       std::string_view Condicao, const Variant& Valor) {
  std::vector<std::string> lines{ValueStatement(Tabela, Campos, CampoChave)};
  // The parentheses keep an OR inside Condicao from bypassing the key test: "A = 1 OR B = 2" is
  // added as "AND (A = 1 OR B = 2)".
  if (!Condicao.empty()) lines.push_back("AND (" + std::string(Condicao) + ")");
  return AbreConsulta(conn, lines, {{"1", ValorChave(Valor)}});
}

}  // namespace

Variant ValorChave(const Variant& Valor) {
  if (Valor.Type() == VarType::Double) {
    double value = Valor.AsFloat();
    // Below 9e15 a double holds every whole number exactly and the cast cannot overflow. So 12.0
    // becomes the integer 12, while 12.5, infinities, NaN and values of other types are returned
    // unchanged.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9e15)
      return Variant(static_cast<long long>(value));
  }
  return Valor;
}

Variant LeConfiguracao(db::Connection& conn, std::string_view Campo) {
  auto query =
      AbreConsulta(conn, {"SELECT " + std::string(Campo) + " FROM KAPRO.CONFIG_KAPRO"}, {});
  if (query->IsEmpty()) return Variant::Null();
  return query->Fields(0).Value();
}

TDateTime DataServidor(db::Connection& conn) {
  return AbreConsulta(conn, {"SELECT SYSDATE \"Data\" FROM DUAL"}, {})
      ->FieldByName("Data")
      .AsDateTime();
}

// NEXTVAL is not undone by a rollback, so a number taken here and not used leaves a gap in the
// sequence.
double ProximoSequencial(db::Connection& conn, std::string_view Sequence) {
  std::string name = Trim(Sequence);
  // The name may come from a configuration column: only a name becomes SQL text.
  if (!db::IsSqlName(name)) throw Exception("Sequence " + name + " não existe!");
  try {
    return AbreConsulta(conn, {"SELECT " + name + ".NEXTVAL SEQUENCIAL FROM DUAL"}, {})
        ->FieldByName("SEQUENCIAL")
        .AsFloat();
  } catch (const EDatabaseError& e) {
    // Only a missing sequence is told so; any other failure keeps its own text.
    if (e.Code() == -2289) throw Exception("Sequence " + name + " não existe!");
    // Rethrows the same exception object, so the caller can still read its type and code.
    throw;
  }
}

// The name goes through the same check as in ProximoSequencial, but errors raised by
// db::NextValues reach the caller untranslated.
std::vector<double> ProximosSequenciais(db::Connection& conn, std::string_view Sequence,
                                        size_t quantidade) {
  std::string name = Trim(Sequence);
  if (!db::IsSqlName(name)) throw Exception("Sequence " + name + " não existe!");
  return db::NextValues(conn, name, quantidade);
}

Variant EmpresaAtual(db::Connection& conn) {
  auto query = AbreConsulta(conn, {"select KAPRO.PKG_KAPRO.Get_Empresa EMPRESA from dual"}, {});
  return Variant(static_cast<long long>(query->FieldByName("EMPRESA").AsInteger()));
}

std::string UsuarioBanco(db::Connection& conn) {
  // USER is a reserved word in Oracle, so the alias has to be quoted.
  return AbreConsulta(conn, {"select user \"USER\" from dual"}, {})->FieldByName("USER").AsString();
}

int64_t CodigoUsuarioBanco(db::Connection& conn) {
  return AbreConsulta(conn, {"select uid \"CODIGO_USER\" from dual"}, {})
      ->FieldByName("CODIGO_USER")
      .AsInteger();
}

std::string NomeBaseDados(db::Connection& conn) {
  // The aggregate yields exactly one row, even when the table is empty, in which case NAME is
  // Null.
  return AbreConsulta(conn, {"select UPPER(min(name)) NAME from KAPRO.parameters"}, {})
      ->FieldByName("NAME")
      .AsString();
}

std::string RazaoSocialEmpresa(db::Connection& conn, double CodigoEmpresa) {
  if (CodigoEmpresa <= 0) return "<Todas>";
  auto query = AbreConsulta(
      conn, {"select RAZAO_SOCIAL NOME from KAPRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
      {{"empresa", ValorChave(CodigoEmpresa)}});
  return db::UnicodeUpper(query->FieldByName("NOME").AsString());
}

std::string RamoAtividadeEmpresa(db::Connection& conn, double CodigoEmpresa) {
  auto query = AbreConsulta(
      conn,
      {"SELECT RAMO_ATIVIDADE FROM KAPRO_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
      {{"CODIGO_EMPRESA", ValorChave(CodigoEmpresa)}});
  return query->FieldByName("RAMO_ATIVIDADE").AsString();
}

std::string LogotipoEmpresa(db::Connection& conn) {
  // The field is read inside the try as well, so a failure there also gives an empty result; the
  // caller cannot tell an error from a company without a logo.
  try {
    auto query = AbreConsulta(conn,
                              {"SELECT LOGOTIPO FROM KAPRO_FIS.EMPRESA",
                               " WHERE CODIGO_EMPRESA = KAPRO.PKG_KAPRO.GET_EMPRESA"},
                              {});
    return query->FieldByName("LOGOTIPO").AsString();
  } catch (const std::exception&) {
    return {};
  }
}

int64_t EntidadeAtiva(db::Connection& conn, double IdEntidade) {
  auto query = AbreConsulta(
      conn,
      {" select ativa ", "   from kapro_ven.entidade ", "  where id_entidade = :id_entidade "},
      {{"id_entidade", ValorChave(IdEntidade)}});
  return query->FieldByName("ativa").AsInteger();
}

// Codigo is bound as given, without ValorChave, so its type should suit the key column.
bool EntidadeCadastroInativa(db::Connection& conn, std::string_view Tabela,
                             std::string_view CampoChave, const Variant& Codigo) {
  auto q = conn.Prepare("SELECT ID_ENTIDADE FROM " + std::string(Tabela) + " WHERE " +
                        std::string(CampoChave) + " = :CODIGO");
  q->SetParam("CODIGO", Codigo);
  q->Execute();
  if (!q->Next()) return true;
  // The value is copied out and the statement closed before EntidadeAtiva runs its own query on
  // the same connection.
  const Variant entidade = q->Value(0);
  q->Close();
  // A Null entity ends the test without a second query. An ID_ENTIDADE with no matching entity row
  // counts as inactive, because EntidadeAtiva returns 0 for it.
  return !entidade.IsNullOrEmpty() && EntidadeAtiva(conn, entidade.AsFloat()) == 0;
}

// An error of this query reaches the caller, so a handler that translates a message here can
// itself raise.
std::string TraduzMensagemErro(db::Connection& conn, std::string_view Mensagem) {
  auto query =
      AbreConsulta(conn, {"select KAPRO.pkg_erro.MENSAGEM_PKG(:mensagem) mensagem from dual"},
                   {{"mensagem", Variant(Mensagem)}});
  std::string text = query->FieldByName("mensagem").AsString();
  // Only the test uses the trimmed text; a translation that is not blank is returned with its own
  // spacing.
  return Trim(text).empty() ? std::string(Mensagem) : text;
}

// Null stands for a missing row as well as for a Null column; BuscaValoresCampos tells the two
// apart. When several rows match, no order is set, so the key and Condicao should identify one
// row.
Variant BuscaValorCampo(db::Connection& conn, std::string_view Tabela, std::string_view Campo,
                        std::string_view CampoChave, std::string_view Condicao,
                        const Variant& Valor) {
  auto query = OpenByKey(conn, Tabela, Campo, CampoChave, Condicao, Valor);
  if (query->IsEmpty()) return Variant::Null();
  return query->Fields(0).Value();
}

// The caller owns the result and must test it for nullptr, which means no row, before reading a
// parameter.
std::unique_ptr<data::Params> BuscaValoresCampos(db::Connection& conn, std::string_view Tabela,
                                                 std::string_view Campos,
                                                 std::string_view CampoChave,
                                                 std::string_view Condicao, const Variant& Valor) {
  auto query = OpenByKey(conn, Tabela, Campos, CampoChave, Condicao, Valor);
  if (query->IsEmpty()) return nullptr;
  auto params = std::make_unique<data::Params>();
  for (int i = 0; i < query->FieldCount(); ++i) {
    const data::Field& field = query->Fields(i);
    data::Param& param = params->Add(field.FieldName(), data::ParamDirection::InputOutput);
    param.DataType = field.DataType();
    // The value is stored as text although DataType names the column's type, so a reader has to
    // expect a string.
    param.SetValue(Variant(field.AsString()));
  }
  return params;
}

}  // namespace kapro
