/*
 * Fills and clears the import fields of an inbound item and of its additions directly in the
 * datasets, one function for each field left or choice made. The lookups started by a typed code
 * write their two result fields even when nothing is found, so a name does not stay beside a code
 * it does not belong to. Exporter and manufacturer share one supplier lookup, while the
 * intermediary is read from the entities. ChecaAdicao tests the entity that SaidaFabricante
 * stores, so that lookup has to run before an addition is checked.
 */
#include "inbound/importacao_item_entrada.h"

#include <vector>

namespace kapro::entrada {

// The left join keeps an addition whose manufacturer is empty or has no supplier row; its name and
// supplier code are then Null.
const char* const kSqlAdicao =
    "SELECT /*PRG #1757*/ A.ID_ITEM_ENTRADA_ADICAO, A.SEQUENCIAL_ITEM_ENTRADA, A.NUMERO_ADICAO, "
    "A.CODIGO_FABRICANTE, A.DESCONTO, F.RAZAO_SOCIAL RAZAO_SOCIAL_FABRICANTE, F.CODIGO_FORNECEDOR "
    "FROM KAPRO_MAT.ITEM_ENTRADA_ADICAO A LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = "
    "A.CODIGO_FABRICANTE WHERE A.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA ORDER BY "
    "A.ID_ITEM_ENTRADA_ADICAO";

const char* const kSqlPesquisaFornecedorAtivo =
    "SELECT /*PRG #1757*/ CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC "
    "\"CGC\", NOME_FANTASIA \"Fantasia\" FROM KAPRO_MAT.FORNECEDOR WHERE SITUACAO = 'A' ORDER BY "
    "RAZAO_SOCIAL";

const char* const kSqlPesquisaUf =
    "SELECT /*PRG #1757*/ UF \"UF\", NOME \"Descrição\" FROM KAPRO_MAT.ESTADO WHERE UF <> 'EX' "
    "ORDER BY UF";

const char* const kSqlPesquisaEntidade =
    "SELECT /*PRG #1757*/ ID_ENTIDADE \"Id\", NOME \"Nome\" FROM KAPRO_VEN.ENTIDADE ORDER BY NOME";

namespace {

// Outside Edit and Insert the exit functions return at once, and the two choice functions still
// answer but write nothing.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// The active supplier with the code: its name and entity, or two Nulls.
std::vector<Variant> FornecedorAtivo(db::Connection& conn, const Variant& codigo) {
  // A null or empty code skips the query and gives the same two Nulls as an unknown or inactive
  // supplier, so the callers need no case of their own for it.
  if (!codigo.IsNullOrEmpty()) {
    auto st = conn.Prepare(
        "SELECT /*PRG #1757*/ RAZAO_SOCIAL, ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE "
        "CODIGO_FORNECEDOR = :CODIGO AND SITUACAO = 'A'");
    st->SetParam("CODIGO", codigo);
    st->Execute();
    if (st->Next()) {
      std::vector<Variant> r{st->Value(0), st->Value(1)};
      st->Close();
      return r;
    }
    st->Close();
  }
  return {Variant::Null(), Variant::Null()};
}

}  // namespace

void DescricaoUfDesembaraco(db::Connection& conn, data::DataSet& item) {
  const data::Field& uf = item.FieldByName("UF_DESEMBARACO");
  data::Field& nome = item.FieldByName("UF_DESEMBARACO_DESCRICAO");
  if (uf.IsNull()) {
    nome.SetAsString("");
    return;
  }
  nome.SetValue(conn.SelectValue(
      "SELECT /*PRG #1757*/ NOME FROM KAPRO_MAT.ESTADO WHERE UF = :UF AND UF <> 'EX'",
      {uf.AsVariant()}));
}

void SaidaExportador(db::Connection& conn, data::DataSet& item) {
  if (!Editando(item)) return;
  const std::vector<Variant> f =
      FornecedorAtivo(conn, item.FieldByName("CODIGO_FORNECEDOR_EXPORTADOR").AsVariant());
  item.FieldByName("RAZAO_FORNECEDOR_EXPORTADOR").SetValue(f[0]);
  item.FieldByName("ID_ENTIDADE_EXPORTADOR").SetValue(f[1]);
}

void SaidaIntermediador(db::Connection& conn, data::DataSet& item) {
  if (!Editando(item)) return;
  const Variant id = item.FieldByName("IMPORT_ID_ENTIDADE_INTER").AsVariant();
  // Both keep their empty start value when no id was typed or no entity has it, so the two cases
  // clear the fields alike.
  Variant nome, entidade;
  if (!id.IsNullOrEmpty()) {
    auto st = conn.Prepare(
        "SELECT /*PRG #1757*/ NOME, ID_ENTIDADE FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID");
    st->SetParam("ID", id);
    st->Execute();
    if (st->Next()) {
      nome = st->Value(0);
      entidade = st->Value(1);
    }
    st->Close();
  }
  item.FieldByName("NOME_INTERMEDIADOR").SetValue(nome);
  // The typed id is overwritten by the one the query found, so an unknown id does not stay in the
  // item.
  item.FieldByName("IMPORT_ID_ENTIDADE_INTER").SetValue(entidade);
}

bool EscolheViaTransporte(data::DataSet& item) {
  const data::Field& via = item.FieldByName("TPVIA_TRANSPORTE_INTERMEDIARIO");
  // A Null way counts as not maritime, so the surcharge is also zeroed while nothing is chosen.
  const bool maritima = !via.IsNull() && via.AsFloat() == 1;
  if (!maritima && Editando(item)) {
    data::Field& valor = item.FieldByName("IMPORT_VALOR_ADICIONAL_RENOV");
    // An empty value already reads as 0: the item is not changed by it.
    if (valor.IsNull() && item.State() == data::DataSetState::Edit)
      valor.SetAsRead(Variant(0.0));
    else
      valor.SetAsFloat(0);
  }
  return maritima;
}

bool EscolheTipoIntermediador(data::DataSet& item) {
  const data::Field& tipo = item.FieldByName("IMPORT_TIPO_INTERMEDIADOR");
  const bool mostra = !tipo.IsNull() && (tipo.AsFloat() == 2 || tipo.AsFloat() == 3);
  if (!mostra && Editando(item)) {
    item.FieldByName("NOME_INTERMEDIADOR").SetValue(Variant::Null());
    item.FieldByName("IMPORT_ID_ENTIDADE_INTER").SetValue(Variant::Null());
  }
  return mostra;
}

void SaidaFabricante(db::Connection& conn, data::DataSet& adicao) {
  if (!Editando(adicao)) return;
  const std::vector<Variant> f =
      FornecedorAtivo(conn, adicao.FieldByName("CODIGO_FORNECEDOR").AsVariant());
  adicao.FieldByName("RAZAO_SOCIAL_FABRICANTE").SetValue(f[0]);
  // CODIGO_FABRICANTE holds the supplier's entity and not the typed supplier code; kSqlAdicao
  // joins back on ID_ENTIDADE to show the code again.
  adicao.FieldByName("CODIGO_FABRICANTE").SetValue(f[1]);
}

std::string ChecaAdicao(const data::DataSet& adicao) {
  const data::Field& numero = adicao.FieldByName("NUMERO_ADICAO");
  // The number is tested first, so an addition lacking both number and manufacturer gets the
  // number's message.
  if (numero.IsNull() || numero.AsString().empty())
    return "O campo número adição deve ser informado!";
  if (adicao.FieldByName("CODIGO_FABRICANTE").IsNull())
    return "Código do Fabricante inválido ou não informado!";
  return {};
}

}  // namespace kapro::entrada
