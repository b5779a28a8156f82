/*
 * Reads and checks the delivery data of an order: address texts, the SQL text of the search lists,
 * and the rules for the remittance customer, the returned invoice and the purchase order number.
 * Lookups bind their keys as numbers, with null turned into 0, while the search texts have their
 * codes written in. The two invoice statements share the same conditions, so what the search
 * offers and what the check accepts must be changed together. Nothing is kept between calls, and
 * the single write opens no transaction of its own.
 */
#include "sales/pedido_entrega.h"

#include "core/format.h"

namespace kapro::pedido {

namespace {

// "Prefix: " and the parts, or "" when the first part is missing.
std::string Texto(const char* prefixo, const std::string& parte, const std::string& resto = "") {
  // The first part decides: without a street the number is dropped too. Rua A and 12 give
  // "Endereço: Rua A 12", and without a number no trailing blank is left.
  if (parte.empty()) return "";
  return std::string(prefixo) + parte + (resto.empty() ? "" : " " + resto);
}

// Gives the whole number without decimals or separators, so it can stand in SQL text. Taking a
// double means that only a number can get into the statement.
std::string Codigo(double valor) {
  return FormatFloat("0", valor);
}

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

}  // namespace

std::vector<LocalEntrega> LocaisEntrega(db::Connection& conn, const Variant& cliente,
                                        const Variant& local, bool comTextos) {
  // The place filter sits in the ON clause, not in WHERE. Moved to WHERE it would drop the row of
  // a customer whose places do not match, and with it the customer's own address. :LOCAL as 0
  // switches the filter off.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ C.ENDERECO, C.NUMERO, C.BAIRRO, C.CIDADE, C.CEP, C.UF, "
      "L.SEQUENCIAL_LOCAL_ENTREGA, L.ENDERECO, L.NUMERO, L.BAIRRO, L.CIDADE, L.CEP, L.UF "
      "FROM KAPRO_FIN.CLIENTE C LEFT JOIN KAPRO_VEN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = "
      "C.CODIGO_CLIENTE AND (:LOCAL = 0 OR L.SEQUENCIAL_LOCAL_ENTREGA = :LOCAL) "
      "WHERE C.CODIGO_CLIENTE = :CLIENTE ORDER BY L.SEQUENCIAL_LOCAL_ENTREGA");
  st->SetParam("LOCAL", Variant(Num(local)));
  st->SetParam("CLIENTE", Variant(Num(cliente)));
  st->Execute();
  std::vector<LocalEntrega> locais;
  while (st->Next()) {
    auto txt = [&](int i) { return st->IsNull(i) ? std::string() : st->AsString(i); };
    // `i` is the first of six neighbouring columns in the order street, number, district, city,
    // postal code, state. The customer's start at 0 and the place's at 7, with the place key at 6
    // between them, so the select list and these offsets must change together.
    auto endereco = [&](int i) {
      return Endereco{Texto("Endereço: ", txt(i), txt(i + 1)), Texto("Bairro: ", txt(i + 2)),
                      Texto("Cidade: ", txt(i + 3)), Texto("Cep: ", txt(i + 4)),
                      Texto("UF: ", txt(i + 5))};
    };
    LocalEntrega l;
    l.Cliente = endereco(0);
    // A null key means the outer join found no place; Sequencial then stays empty and the row
    // carries the customer's address alone.
    if (!st->IsNull(6)) l.Sequencial = Variant(st->AsFloat(6));
    if (comTextos && !st->IsNull(6)) l.Local = endereco(7);
    locais.push_back(l);
  }
  return locais;
}

// The quoted aliases are the column titles as the result set returns them.
std::string SqlPesquisaLocalEntrega(double cliente) {
  return "SELECT /*PRG#270*/ SEQUENCIAL_LOCAL_ENTREGA \"Local\", ENDERECO \"Endereço\", NUMERO "
         "\"Número\", BAIRRO \"Bairro\", CIDADE \"Cidade\" FROM KAPRO_VEN.LOCAL_ENTREGA WHERE "
         "CODIGO_CLIENTE = " +
         Codigo(cliente) + " ORDER BY SEQUENCIAL_LOCAL_ENTREGA";
}

std::string SqlPesquisaPorto() {
  return "SELECT /*PRG#270*/ SEQUENCIAL_PORTO \"Código\", DESCRICAO \"Descrição\", UF \"UF\" "
         "FROM KAPRO_VEN.PORTO ORDER BY DESCRICAO";
}

std::string SqlPesquisaClienteRemessa(double representante) {
  // DISTINCT is needed because a customer with several representative links would otherwise appear
  // once for each link.
  std::string sql =
      "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", C.NOME_FANTAZIA \"Fantasia\", "
      "E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\" FROM KAPRO_VEN.ENTIDADE E "
      "INNER JOIN KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE "
      "INNER JOIN KAPRO_FIN.CLIENTE_REPRESENTANTE L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE";
  // Links that were ended are left out only here. With 0 or less the list also includes customers
  // whose links have all ended.
  if (representante > 0)
    sql += " WHERE L.CODIGO_REPRESENTANTE = " + Codigo(representante) +
           " AND L.DATA_EXCLUSAO IS NULL AND L.USUARIO_EXCLUSAO IS NULL";
  // Sorts by position, the second column being the trade name; keep that in mind when changing the
  // select list.
  return sql + " ORDER BY 2";
}

// An invoice without a status counts as 'A' and is listed. Without the NVL a null would fail the
// NOT IN test and the invoice would disappear from the search.
std::string SqlPesquisaNotaDevolucao(double empresa) {
  return "SELECT /*PRG#270*/ N.SEQUENCIAL_NOTA_ENTRADA \"Chave\", N.ESPECIE \"Espécie\", N.SERIE "
         "\"Série\", N.NOTA_ENTRADA \"Documento\", N.DATA_EMISSAO \"Data Emissão\", "
         "N.DATA_ENTRADA \"Data Entrada\", C.CODIGO_CLIENTE \"Código Cliente\", C.RAZAO_SOCIAL "
         "\"Razão Social\", C.CGC \"CNPJ\" FROM KAPRO_MAT.NOTA_ENTRADA N "
         "INNER JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
         "INNER JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA G ON G.SEQUENCIAL_CATEGORIA_ENTRADA = "
         "N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE N.CODIGO_EMPRESA = " +
         Codigo(empresa) +
         " AND NVL(N.SITUACAO, 'A') NOT IN ('F', 'C') AND G.SOLICITAR_BOLETIM_OCORRENCIA = 1 "
         "ORDER BY N.DATA_ENTRADA DESC";
}

std::optional<std::string> ClienteRemessaDoRepresentante(db::Connection& conn,
                                                         const Variant& cliente,
                                                         const Variant& representante) {
  // EXISTS keeps the result to one row per customer however many active links there are.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ C.RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :C "
      "AND EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE_REPRESENTANTE L WHERE L.CODIGO_CLIENTE = "
      "C.CODIGO_CLIENTE AND L.CODIGO_REPRESENTANTE = :R AND L.DATA_EXCLUSAO IS NULL AND "
      "L.USUARIO_EXCLUSAO IS NULL)");
  st->SetParam("C", Variant(Num(cliente)));
  st->SetParam("R", Variant(Num(representante)));
  st->Execute();
  if (!st->Next()) return std::nullopt;
  // A linked customer with a null name returns an empty text, so callers must test the optional
  // and not the text to learn whether the link exists.
  return st->IsNull(0) ? std::string() : st->AsString(0);
}

bool ClienteInativoSefaz(db::Connection& conn, const Variant& cliente) {
  // Counts every history row with this reason, whatever its date or later entries.
  return Num(conn.SelectValue(
             "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
             "WHERE CODIGO_CLIENTE = :C AND TIPO_MOTIVO = 7",
             {Variant(Num(cliente))})) > 0;
}

const char* const kNotaDevolucaoRecusada =
    "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste "
    "pedido! Por favor Verifique!";

std::optional<NotaDevolucao> NotaDevolucaoDoCliente(db::Connection& conn, const Variant& nota,
                                                    const Variant& empresa,
                                                    const Variant& cliente) {
  // Repeats the conditions of the search and adds the customer, so a listed invoice of another
  // customer is refused here. A null key is bound as 0.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ N.NOTA_ENTRADA, N.SERIE FROM KAPRO_MAT.NOTA_ENTRADA N "
      "INNER JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA G ON G.SEQUENCIAL_CATEGORIA_ENTRADA = "
      "N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N AND "
      "N.CODIGO_EMPRESA = :E AND NVL(N.SITUACAO, 'A') NOT IN ('F', 'C') AND "
      "G.SOLICITAR_BOLETIM_OCORRENCIA = 1 AND N.CODIGO_CLIENTE = :C");
  st->SetParam("N", Variant(Num(nota)));
  st->SetParam("E", Variant(Num(empresa)));
  st->SetParam("C", Variant(Num(cliente)));
  st->Execute();
  if (!st->Next()) return std::nullopt;
  return NotaDevolucao{st->IsNull(0) ? "" : st->AsString(0), st->IsNull(1) ? "" : st->AsString(1)};
}

bool PedidoClienteEditavel(db::Connection& conn, const Variant& sequencialPedido,
                           const Variant& origem) {
  // An order without an origin is not a child order, so the answer is no before any query runs.
  if (origem.IsNullOrEmpty()) return false;
  // Only invoices that meet both the type and the status condition close the field. An order with
  // no invoice yet counts 0 and stays editable.
  return Num(conn.SelectValue(
             "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA S INNER JOIN "
             "KAPRO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE "
             "S.SEQUENCIAL_PEDIDO = :P AND F.TIPO_DOCUMENTO = 1 AND F.SITUACAO = 'A'",
             {Variant(Num(sequencialPedido))})) == 0;
}

// Does not check whether the number may still be changed; PedidoClienteEditavel answers that and
// has to be asked first.
void GravaPedidoClienteFilho(db::Connection& conn, const Variant& sequencialPedido,
                             const std::string& pedidoCliente) {
  conn.ExecSQL(
      "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO SET PEDIDO_CLIENTE = :T WHERE SEQUENCIAL_PEDIDO = :P",
      {Variant(pedidoCliente), Variant(Num(sequencialPedido))});
}

}  // namespace kapro::pedido
