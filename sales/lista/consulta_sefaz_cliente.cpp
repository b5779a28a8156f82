/*
 * Asks the tax registry about a customer, records the answer in the database and turns it into a
 * one-letter state. SituacaoSefazRemessa decides whether the remittance customer needs the consult
 * and then uses the same path as ConsultaSituacaoSEFAZCliente. Nothing is committed here.
 */
#include "sales/lista/consulta_sefaz_cliente.h"

#include "core/datetime.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The file name joins the registration number and the local date, so two consults on one day share
// a name; the sequence keeps their rows apart.
void GravaOcorrencia(db::Connection& conn, double cliente, const std::string& cgc,
                     const std::string& xml) {
  conn.ExecSQL(
      "INSERT /*PRG# 0263*/ INTO KAPRO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, "
      "CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, "
      "NOME_ARQUIVO, ARQUIVO) VALUES (KAPRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :C, SYSDATE, 'Z', "
      "0, "
      "'Consulta Automática Sefaz', SYSDATE, :U, :N, :X)",
      {Variant(cliente), Variant(UsuarioBanco(conn)),
       Variant(cgc + FormatDateTime("ddmmyyyy", Now()) + ".xml"), Variant(xml)});
}

// Type 'B' with reason 7 is the pair that the order check in gravacao_pedido.cpp looks for in a
// remittance customer's latest history row, so both values must stay in step with it.
void GravaBloqueio(db::Connection& conn, double cliente) {
  conn.ExecSQL(
      "INSERT /*PRG# 0263*/ INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
      "(ID_HISTORICO_BLOQUEIO_CLIENTE, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO) "
      "VALUES (KAPRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, "
      "'NEGATIVADO - INATIVO NA SEFAZ', 'B', :C, :U, 7)",
      {Variant(cliente), Variant(UsuarioBanco(conn))});
}

}  // namespace

std::string ConsultaSituacaoSEFAZCliente(db::Connection& conn, ConsultaCadastroSefaz& sefaz,
                                         double CodigoCliente, double CodigoEmpresa) {
  auto st = conn.Prepare(
      "SELECT /*PRG# 0263*/ CGC, UF, TIPO_PESSOA FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C");
  st->SetParam("C", Variant(CodigoCliente));
  st->Execute();
  std::string cgc, uf, pessoa;
  // Without a customer row the person type stays empty, which the test below treats like a person
  // customer: "H", with no consult.
  if (st->Next()) {
    cgc = st->IsNull(0) ? "" : st->AsString(0);
    uf = st->IsNull(1) ? "" : st->AsString(1);
    pessoa = st->IsNull(2) ? "" : st->AsString(2);
  }
  st->Close();
  if (pessoa != "J") return "H";
  try {
    std::string xml;
    const int resultado = sefaz.ConsultaCNPJ(CodigoEmpresa, cgc, uf, xml);
    if (resultado == 0 || resultado == 2 || resultado == -1) {
      GravaOcorrencia(conn, CodigoCliente, cgc, xml);
      return "H";
    }
    if (resultado == 1) {
      GravaOcorrencia(conn, CodigoCliente, cgc, xml);
      GravaBloqueio(conn, CodigoCliente);
      return "B";
    }
  } catch (const std::exception&) {
  }
  // Reached by an unlisted result, such as 3, and by an exception swallowed above.
  return "N";
}

std::string SituacaoSefazRemessa(db::Connection& conn, ConsultaCadastroSefaz& sefaz,
                                 double ClienteRemessa, double Categoria, double CodigoEmpresa,
                                 const std::function<bool(double)>& ativaConsulta) {
  // An empty result means that the consult did not apply, unlike "N", which means it was tried
  // without an answer. The tests in memory come before the query.
  if (ClienteRemessa <= 0 || Categoria <= 0) return "";
  const double gera = Num(conn.SelectValue(
      "SELECT /*PRG# 0263*/ NVL(GERAR_NOTA_REMESSA, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
      {Variant(Categoria)}));
  if (gera != 1 || !ativaConsulta(Categoria)) return "";
  return ConsultaSituacaoSEFAZCliente(conn, sefaz, ClienteRemessa, CodigoEmpresa);
}

// "F" is not a result of the consult above. "N" and an empty letter both end in the last text.
std::string DescricaoSituacaoSintegra(const std::string& letra) {
  if (letra == "F") return "HABILITADO PELO USUÁRIO";
  if (letra == "H") return "HABILITADO";
  if (letra == "B") return "NÃO HABILITADO - VENDA BLOQUEADA!";
  return "Não foi possível consultar...";
}

}  // namespace kapro
