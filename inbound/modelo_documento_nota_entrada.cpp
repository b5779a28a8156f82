/*
 * Fills the document references of an invoice header in place: each lookup reads one row and
 * writes it into fields of the caller's dataset, and posting the record is left to the caller. The
 * search for an invoice of origin and the pick of one share a query builder, so a picked key is
 * looked up under the same company and party conditions as the list it came from. The carrier
 * update compares the party with the codes held before the edit, so the caller has to keep those
 * and pass them in. A refused model leaves as an exception, after the old model's data has been
 * cleared.
 */
#include "inbound/modelo_documento_nota_entrada.h"

#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

// The description is upper-cased but the bound text is not, so WordSearch must arrive in upper
// case and carry its own % wildcards.
const char* const kSqlPesquisaModelo =
    "SELECT /*PRG #1498*/ CODIGO_MODELO \"Código\", DESCRICAO \"Descrição\" FROM "
    "KAPRO_FIS.MODELO_DOCUMENTO_EFD WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY "
    "CODIGO_MODELO";

namespace {

// Null reads as 0, which the party tests below take as "no party".
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// The text ends in an open WHERE so that a caller can append " AND ...". Its values are written in
// as numbers, which leaves it without parameters. EscolheNotaOrigem reads columns 0, 1 and 2 by
// position, so number, series and party must stay first.
std::string NotasOrigem(const data::DataSet& n, bool cliente) {
  // The side asked for wins and the other fills in: an invoice with client 7 and supplier 9 is
  // listed under 7 for a client search and under 9 for a supplier search.
  const std::string parte = cliente ? "NVL(N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR)"
                                    : "NVL(N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE)";
  const std::string nome =
      cliente ? "NVL(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL)" : "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL)";
  std::string sql = "SELECT N.NOTA_ENTRADA \"N° NF\", N.SERIE \"Série\", " + parte +
                    (cliente ? " \"Cliente\", " : " \"Fornecedor\", ") + nome +
                    " \"Razão Social\", N.SEQUENCIAL_NOTA_ENTRADA \"Chave NF\"" +
                    (cliente ? "" : ", NVL(F.CGC, C.CGC) \"CGC\"") +
                    " FROM KAPRO_MAT.NOTA_ENTRADA N LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA "
                    "T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA LEFT "
                    "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE LEFT JOIN "
                    "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR WHERE "
                    "N.CODIGO_EMPRESA = " +
                    FloatToStr(Num(n.FieldByName("CODIGO_EMPRESA")));
  // A header without a party code gets no party condition, and the list covers the whole company.
  const double codigo = Num(n.FieldByName(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR"));
  if (codigo != 0) sql += " AND " + parte + " = " + FloatToStr(codigo);
  return sql;
}

}  // namespace

void SaidaModeloDocumento(db::Connection& conn, data::DataSet& n) {
  const std::string modelo = n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString();
  // Cleared before the lookup, so neither an empty nor an unknown model keeps the previous one's
  // description and key.
  n.FieldByName("DESCRICAO_MODELO_DOCUMENTO").SetAsString("");
  n.FieldByName("ID_MODELO_DOCUMENTO_EFD").Clear();
  if (modelo.empty()) return;
  auto st = conn.Prepare(
      "SELECT DESCRICAO, ID_MODELO_DOCUMENTO_EFD FROM KAPRO_FIS.MODELO_DOCUMENTO_EFD WHERE "
      "CODIGO_MODELO = :CODIGO");
  st->SetParam("CODIGO", Variant(modelo));
  st->Execute();
  if (!st->Next())
    throw ERecusaNota("Modelo do Documento inválido ou não cadastrado!", TipoRecusa::Advertencia);
  n.FieldByName("DESCRICAO_MODELO_DOCUMENTO").SetValue(st->Value(0));
  n.FieldByName("ID_MODELO_DOCUMENTO_EFD").SetValue(st->Value(1));
  st->Close();
}

bool ModeloTransporte(const std::string& modelo) {
  return modelo == "57" || modelo == "63" || modelo == "67";
}

void AtualizaTransportadoraCTe(db::Connection& conn, data::DataSet& n,
                               const std::string& fornecedorAntigo,
                               const std::string& clienteAntigo,
                               const std::function<bool(const std::string&)>& confirma) {
  if (n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString() != "57") return;
  // An edit that left both codes alone stops here, which keeps a carrier chosen by hand.
  if (n.FieldByName("CODIGO_FORNECEDOR").AsString() == fornecedorAntigo &&
      n.FieldByName("CODIGO_CLIENTE").AsString() == clienteAntigo)
    return;
  const bool inserindo = n.State() == data::DataSetState::Insert;
  const bool cliente = !n.FieldByName("CODIGO_CLIENTE").IsNull();
  const double parte =
      cliente ? Num(n.FieldByName("CODIGO_CLIENTE")) : Num(n.FieldByName("CODIGO_FORNECEDOR"));
  data::Field& transportadora = n.FieldByName("SEQUENCIAL_TRANSPORTADORA");
  data::Field& razao = n.FieldByName("RAZAO_SOCIAL");
  // Without a party, an invoice being inserted loses its carrier while an existing one keeps what
  // it has.
  if (parte <= 0) {
    if (inserindo && !transportadora.IsNull()) {
      transportadora.Clear();
      razao.Clear();
    }
    return;
  }
  // The carrier of the party's entity: a client's code is its entity's code, a supplier's
  // entity is the supplier register's.
  auto st = conn.Prepare(
      std::string("SELECT T.SEQUENCIAL_TRANSPORTADORA, T.RAZAO_SOCIAL FROM "
                  "KAPRO_VEN.TRANSPORTADORA T JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
                  "T.ID_ENTIDADE WHERE ") +
      (cliente ? "E.CODIGO_ENTIDADE = :PARTE"
               : "E.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR F WHERE "
                 "F.CODIGO_FORNECEDOR = :PARTE)"));
  st->SetParam("PARTE", ValorChave(Variant(parte)));
  st->Execute();
  if (!st->Next()) {
    transportadora.Clear();
  } else {
    const Variant sequencial = st->Value(0), nome = st->Value(1);
    st->Close();
    const bool outra = transportadora.IsNull() || transportadora.AsFloat() != sequencial.AsFloat();
    // The order of the tests decides when the user is asked. With carrier 12 on an edited invoice
    // and 15 found, `confirma` runs; on a new invoice, or one without a carrier, 15 goes in
    // unasked; with 15 already there nothing changes.
    if (outra && (inserindo || transportadora.IsNull() ||
                  confirma("Deseja alterar a Transportadora da aba de Transporte ?"))) {
      transportadora.SetValue(sequencial);
      razao.SetValue(nome);
    }
  }
  // The carrier box's exit: its name, plate and entity check.
  SaidaTransportadora(conn, n);
}

std::string SqlPesquisaNotaOrigem(const data::DataSet& n, bool cliente) {
  return NotasOrigem(n, cliente);
}

void EscolheNotaOrigem(db::Connection& conn, data::DataSet& n, double sequencial, bool cliente) {
  auto st = conn.Prepare("SELECT * FROM (" + NotasOrigem(n, cliente) +
                         " AND N.SEQUENCIAL_NOTA_ENTRADA = :NOTA) X");
  st->SetParam("NOTA", ValorChave(Variant(sequencial)));
  st->Execute();
  // A key outside the header's company or party finds no row, and the header stays as it was.
  if (!st->Next()) return;
  const Variant numero = st->Value(0), serie = st->Value(1), parte = st->Value(2);
  st->Close();
  n.FieldByName("NOTA_COMPLEMENTO").SetValue(numero);
  n.FieldByName("SERIE_COMPLEMENTO").SetValue(serie);
  // Column 2 may hold a supplier's code when the invoice has no client, so the client is read
  // again from the invoice's own column.
  if (cliente) {
    n.FieldByName("CODIGO_CLIENTE")
        .SetValue(BuscaValorCampo(conn, "KAPRO_MAT.NOTA_ENTRADA", "CODIGO_CLIENTE",
                                  "SEQUENCIAL_NOTA_ENTRADA", "", Variant(sequencial)));
  } else {
    n.FieldByName("CODIGO_FORNECEDOR").SetValue(parte);
  }
}

}  // namespace kapro::entrada
