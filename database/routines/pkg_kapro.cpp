/*
 * Gives routines access to the connection's session state, supplies the helpers that describe a
 * routine for registration, and installs the routine modules on a connection through RegisterAll.
 * The package bodies capture nothing: they work on the Session of the connection that makes the
 * call, so the company stored by SET_EMPRESA is the one GET_EMPRESA reads back there. Funcao
 * builds a routine's description, and SoLeitura wraps it to mark it read only.
 */
#include "database/routines/routines.h"
#include "platform/db/sql_lexer.h"

namespace kapro::database::routines {

namespace {

// A value without a fraction becomes an integer Variant: 3.0 survives the round trip through long
// long and gives 3, while 2.5 truncates to 2, differs and stays a double.
Variant Number(double value) {
  const auto whole = static_cast<long long>(value);
  return static_cast<double>(whole) == value ? Variant(whole) : Variant(value);
}

// Gives 1 or 0, to agree with the Integer type the GET_NO_ routines declare.
Variant Flag(bool value) {
  return Variant(value ? 1 : 0);
}

}  // namespace

void RegisterPkgKapro(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO.PKG_KAPRO.SET_EMPRESA",
                       {[](db::RoutineCall& call) {
                          const Variant& empresa = call.Arg(0);
                          // A null or empty company is stored as 0, so GET_EMPRESA then returns 0
                          // and not null.
                          call.Conn.Session().Company =
                              empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat();
                          return Variant();
                        },
                        1,
                        1,
                        {}});
  conn.RegisterRoutine("KAPRO.PKG_KAPRO.GET_EMPRESA",
                       {[](db::RoutineCall& call) { return Number(call.Conn.Session().Company); },
                        0,
                        0,
                        {},
                        db::FieldType::Float});
  // SET_USUARIO(USER): the user the packages' audit columns record is the session's own, so the
  // only name it takes is that one.
  conn.RegisterRoutine(
      "KAPRO.PKG_KAPRO.SET_USUARIO",
      {[](db::RoutineCall& call) {
         // A null name becomes an empty string and goes through the same comparison; a match
         // changes nothing in the session.
         const std::string nome = call.Arg(0).IsNullOrEmpty() ? "" : call.Arg(0).AsString();
         if (!db::EqualsNoCase(nome, call.Conn.Session().User))
           db::RaiseApplicationError(-20001, "O usuário " + nome + " não é o usuário da sessão.");
         return Variant();
       },
       1,
       1,
       {}});
  conn.RegisterRoutine("KAPRO.PKG_KAPRO.GET_NO_INSERT",
                       {[](db::RoutineCall& call) { return Flag(call.Conn.Session().NoInsert); },
                        0,
                        0,
                        {},
                        db::FieldType::Integer});
  conn.RegisterRoutine("KAPRO.PKG_KAPRO.GET_NO_UPDATE",
                       {[](db::RoutineCall& call) { return Flag(call.Conn.Session().NoUpdate); },
                        0,
                        0,
                        {},
                        db::FieldType::Integer});
  conn.RegisterRoutine("KAPRO.PKG_KAPRO.GET_NO_DELETE",
                       {[](db::RoutineCall& call) { return Flag(call.Conn.Session().NoDelete); },
                        0,
                        0,
                        {},
                        db::FieldType::Integer});
}

// The argument count is exact, since minimum and maximum are both `args`; ReadsOnly keeps its
// RoutineSpec default until SoLeitura sets it.
db::RoutineSpec Funcao(int args, db::RoutineBody body, db::FieldType returns) {
  db::RoutineSpec spec;
  spec.Body = std::move(body);
  spec.MinArgs = args;
  spec.MaxArgs = args;
  spec.Returns = returns;
  return spec;
}

// Takes the spec by value, so it can wrap a Funcao call in place; meant for bodies that do not
// write.
db::RoutineSpec SoLeitura(db::RoutineSpec spec) {
  spec.ReadsOnly = true;
  return spec;
}

// A new module's Register function has to be called here for RegisterAll to install its routines.
void RegisterAll(db::Connection& conn) {
  RegisterPkgKapro(conn);
  RegisterPkgErro(conn);
  RegisterKaproFunctions(conn);
  RegisterPkgInconsistenciaContabil(conn);
  RegisterCobranca(conn);
  RegisterCheques(conn);
  RegisterNotaEntrada(conn);
  RegisterFinanceiro(conn);
  RegisterFaturamento(conn);
  RegisterRomaneio(conn);
  RegisterTituloPagar(conn);
  RegisterCustoTituloPagar(conn);
  RegisterOrdemCompra(conn);
  RegisterPedido(conn);
  RegisterPedidoLista(conn);
  RegisterItemPedido(conn);
  RegisterNotaSaida(conn);
  RegisterNfe(conn);
  RegisterCte(conn);
  RegisterCteFrete(conn);
  RegisterMdfe(conn);
  RegisterBoletoTitulo(conn);
  RegisterLiquidacao(conn);
  RegisterImpressaoSaida(conn);
  RegisterMaterial(conn);
  RegisterNotaAvulsa(conn);
  RegisterNumeracaoNota(conn);
  RegisterDevolucaoPedido(conn);
  RegisterFreteCtrc(conn);
  RegisterReceituario(conn);
  RegisterGeracaoNfe(conn);
  RegisterGeracaoItemNfe(conn);
  RegisterChaveAcesso(conn);
  RegisterNfeNotaSaida(conn);
  RegisterSupplierPay(conn);
  RegisterExtenso(conn);
  RegisterComprovanteRetencaoIva(conn);
}

}  // namespace kapro::database::routines
