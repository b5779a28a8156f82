/*
 * Links an inbound invoice to a contract, one of its parcels, or a sales or purchase commission
 * closing. The SqlPesquisa functions build the queries of the pick lists, and the Saida functions
 * check a value when its field is left and fill or clear the related fields. Both sides share the
 * SQL fragments that say which titles and closings are eligible, so a change there affects the
 * lists and the checks together. The contract comes before the parcel, which is refused without
 * it. Contract and parcel refusals raise ERecusaNota, whereas the commission checks clear the
 * field and return the message; the database is only read.
 */
#include "inbound/contrato_comissao_nota_entrada.h"

#include <optional>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {
namespace {

std::string Num(double v) {
  return FloatToStr(v);
}
// Null counts as 0. For an invoice without a sequence number yet, the fragments below compare with
// 0, so a title or closing held by any invoice with a nonzero number is excluded.
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// The contract and parcel checks change the invoice only in these two situations; in any other
// they return at once.
bool Aberta(const data::DataSet& n) {
  const std::string s = n.FieldByName("SITUACAO").AsString();
  return s == "A" || s == "D";
}

// Uses FindField, so a dataset that lacks one of the listed fields is accepted and that field is
// skipped.
void Limpa(data::DataSet& n, std::initializer_list<const char*> campos) {
  for (const char* c : campos)
    if (data::Field* f = n.FindField(c)) f->Clear();
}

// A title of the contracts that no other invoice holds.
std::string Livre(const std::string& titulo, double nota) {
  // `titulo` is spliced in as an SQL expression, normally a column of the outer query, so it must
  // not be user text. Excluding `nota` itself lets an invoice being edited keep the title it
  // already holds.
  return "NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA X WHERE X.SEQUENCIAL_TITULO_PAGAR = " +
         titulo + " AND X.SEQUENCIAL_NOTA_ENTRADA <> " + Num(nota) + ")";
}

// A subquery with what is still open on a contract: unpaid titles not held by another invoice.
// With titles of 100 already paid, 200 open and 300 open but held by another invoice, the result
// is 200. The outer NVL gives 0 instead of null when no title qualifies.
std::string Pendente(const std::string& contrato, double nota) {
  return "(SELECT NVL(SUM(NVL(T.VALOR, T.VALOR_TITULO)), 0) FROM KAPRO_FIN.TITULO_PAGAR T WHERE "
         "T.ID_CONTRATO = " +
         contrato + " AND T.DATA_BAIXA IS NULL AND " + Livre("T.SEQUENCIAL_TITULO_PAGAR", nota) +
         ")";
}

// The start date of a closing process as SQL, with or without its time.
std::string Inicio(db::Connection& conn, const char* coluna, bool semHora) {
  const Variant v = LeConfiguracao(conn, coluna);
  // A missing start date becomes SQL NULL, and since a comparison with NULL is not true, no
  // closing is eligible until the date is configured.
  if (v.IsNullOrEmpty()) return "NULL";
  const TDateTime d = v.AsDateTime();
  // For a start of 10/05/2024 14:30:00, `semHora` gives midnight and admits closings of that whole
  // day; otherwise only those created from 14:30:00 on count.
  return "TO_DATE('" + FormatDateTime(semHora ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", d) +
         (semHora ? "', 'DD/MM/YYYY')" : "', 'DD/MM/YYYY HH24:MI:SS')");
}

// Returns the query from FROM to the end of its WHERE. Callers put their columns in front and
// append further conditions with AND, relying on the aliases CA, R and F. A closing qualifies when
// it has a calculation history and no other invoice holds it.
std::string FechamentosVenda(db::Connection& conn, double nota, bool semHora) {
  return "FROM KAPRO_FIN.CONTA_CORRENTE_AGENTE CA JOIN KAPRO_FIN.REPRESENTANTE R ON "
         "R.CODIGO_REPRESENTANTE = CA.CODIGO_REPRESENTANTE LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
         "F.ID_ENTIDADE = R.ID_ENTIDADE WHERE CA.DATA_CRIACAO >= " +
         Inicio(conn, "INICIO_FECHAMENTO_COMISSAO", semHora) +
         " AND CA.ID_HISTORICO_CALCULO_COMISSAO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
         "KAPRO_MAT.NOTA_ENTRADA X WHERE X.ID_CONTA_CORRENTE_AGENTE = "
         "CA.ID_CONTA_CORRENTE_AGENTE AND X.SEQUENCIAL_NOTA_ENTRADA <> " +
         Num(nota) + ")";
}

// The purchase counterpart, with the aliases CE, EC, E and F. It leaves out kinds of commission
// that generate their own title and entries that already have one.
std::string FechamentosCompra(db::Connection& conn, double nota, const std::string& tipo,
                              bool semHora) {
  return "FROM KAPRO_VEN.CONTA_CORRENTE_ENTIDADE CE JOIN KAPRO_FIN.ESPECIE_COMISSAO EC ON "
         "EC.SEQUENCIAL_ESPECIE_COMISSAO = CE.SEQUENCIAL_ESPECIE_COMISSAO JOIN KAPRO_VEN.ENTIDADE "
         "E ON E.ID_ENTIDADE = CE.ID_ENTIDADE LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = "
         "CE.ID_ENTIDADE WHERE NVL(EC.GERAR_TITULO, 0) = 0 AND CE.SEQUENCIAL_TITULO_PAGAR IS NULL "
         "AND CE.TIPO = '" +
         std::string(tipo == "CG" ? "CG" : "FG") +
         "' AND CE.DATA_CRIACAO >= " + Inicio(conn, "INI_FECHAMENTO_COMISSAO_COMPRA", semHora) +
         " AND (CE.ID_HISTORICO_COMISSAO_ENTIDADE IS NOT NULL OR CE.ORIGEM = 'E') AND NOT EXISTS "
         "(SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA X WHERE X.ID_CONTA_CORRENTE_ENTIDADE = "
         "CE.ID_CONTA_CORRENTE_ENTIDADE AND X.SEQUENCIAL_NOTA_ENTRADA <> " +
         Num(nota) + ")";
}

// The supplier code of the closing `chave` among the eligible ones (0 for an entity without a
// supplier), or none when it is not eligible.
std::optional<double> Fornecedor(db::Connection& conn, const std::string& sql,
                                 const Variant& chave) {
  // Callers append the :CHAVE condition to the shared fragment, so a closing that breaks an
  // eligibility rule gives no row, the same as one that does not exist.
  auto st = conn.Prepare(sql);
  st->SetParam("CHAVE", ValorChave(chave));
  st->Execute();
  if (!st->Next()) return std::nullopt;
  const double f = st->IsNull(0) ? 0 : st->AsFloat(0);
  st->Close();
  return f;
}

}  // namespace

std::string SqlPesquisaContrato(double fornecedor, double nota) {
  // The same expression is used for the displayed amount and for the filter, so a contract is
  // listed exactly when its pending amount is above zero.
  const std::string p = Pendente("C.ID_CONTRATO", nota);
  return "SELECT /*PRG #1754*/ C.ID_CONTRATO \"Contrato\", C.DESCRICAO \"Descrição\", "
         "C.ID_TIPO_CONTRATO \"Tipo\", TC.DESCRICAO \"Descrição Tipo\", TO_CHAR(" +
         p +
         ", 'FM999G999G990D90') \"Valor Pendente\" FROM KAPRO_FIN.CONTRATO C LEFT JOIN "
         "KAPRO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO WHERE "
         "C.CODIGO_FORNECEDOR = " +
         Num(fornecedor) + " AND " + p + " > 0 ORDER BY C.ID_CONTRATO";
}

// Lists the titles that Pendente adds up for the contract, the latest due date first.
std::string SqlPesquisaParcela(double contrato, double nota) {
  return "SELECT /*PRG #1754*/ T.SEQUENCIAL_TITULO_PAGAR \"Sequencial\", T.NUMERO_TITULO "
         "\"Número Título\", T.DATA_VENCIMENTO \"Data Vencimento\", TO_CHAR(NVL(T.VALOR, "
         "T.VALOR_TITULO), 'FM999G999G990D90') \"Valor\" FROM KAPRO_FIN.TITULO_PAGAR T WHERE "
         "T.ID_CONTRATO = " +
         Num(contrato) + " AND T.DATA_BAIXA IS NULL AND " +
         Livre("T.SEQUENCIAL_TITULO_PAGAR", nota) + " ORDER BY T.DATA_VENCIMENTO DESC";
}

// The supplier condition also drops representatives without a supplier record, although the shared
// fragment keeps them through its LEFT JOIN. The check in SaidaComissaoVenda needs those rows to
// tell a wrong supplier from an invalid closing.
std::string SqlPesquisaComissaoVenda(db::Connection& conn, double fornecedor, double nota) {
  return "SELECT R.CODIGO_REPRESENTANTE \"Código Representante\", R.NOME_FANTASIA \"Nome "
         "Fantasia\", CA.VALOR_COMISSAO \"Valor\", CA.ID_CONTA_CORRENTE_AGENTE \"Código Fechamento "
         "Comissão\" " +
         FechamentosVenda(conn, nota, true) + " AND F.CODIGO_FORNECEDOR = " + Num(fornecedor);
}

std::string SqlPesquisaComissaoCompra(db::Connection& conn, double fornecedor, double nota,
                                      const std::string& tipo) {
  return "SELECT E.CODIGO_ENTIDADE \"Código Entidade\", E.FANTASIA \"Nome Fantasia\", CE.VALOR "
         "\"Valor\", CE.ID_CONTA_CORRENTE_ENTIDADE \"Código Fechamento Comissão\" " +
         FechamentosCompra(conn, nota, tipo, true) +
         " AND F.CODIGO_FORNECEDOR = " + Num(fornecedor);
}

// Gives the `tipo` that the purchase query and check expect, so that the list and the check of one
// invoice look at the same kind of closing.
std::string TipoFechamentoCompra(bool validaComissaoCompra) {
  return validaComissaoCompra ? "CG" : "FG";
}

void SaidaContrato(db::Connection& conn, data::DataSet& n) {
  if (!Aberta(n)) return;
  // Without a contract the parcel has no meaning, so its number, value, due date and key are
  // cleared together with the description.
  if (n.FieldByName("ID_CONTRATO").IsNull()) {
    Limpa(n, {"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO",
              "VENCIMENTO_PARCELA", "SEQUENCIAL_TITULO_PAGAR"});
    return;
  }
  if (n.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
    Limpa(n, {"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO",
              "VENCIMENTO_PARCELA"});
    throw ERecusaNota("É necessário informar o fornecedor!", TipoRecusa::Advertencia);
  }
  const double nota = Num(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
  // The description is found only when the contract still has something pending. Otherwise just
  // the description goes blank; the contract number stays and nothing is raised.
  const Variant descricao = conn.SelectValue(
      "SELECT C.DESCRICAO FROM KAPRO_FIN.CONTRATO C WHERE C.ID_CONTRATO = :ID_CONTRATO AND " +
          Pendente("C.ID_CONTRATO", nota) + " > 0",
      {ValorChave(n.FieldByName("ID_CONTRATO").Value())});
  if (descricao.IsNullOrEmpty())
    n.FieldByName("DESCRICAO_CONTRATO").Clear();
  else
    n.FieldByName("DESCRICAO_CONTRATO").SetValue(descricao);
  // A parcel of another contract is not this contract's.
  const data::Field& titulo = n.FieldByName("SEQUENCIAL_TITULO_PAGAR");
  if (!titulo.IsNull() && conn.SelectValue("SELECT 1 FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                                           "SEQUENCIAL_TITULO_PAGAR = :T AND ID_CONTRATO = :C",
                                           {ValorChave(titulo.Value()),
                                            ValorChave(n.FieldByName("ID_CONTRATO").Value())})
                              .IsNull())
    Limpa(n, {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO", "VENCIMENTO_PARCELA"});
}

void EscolheParcela(db::Connection& conn, data::DataSet& n, double titulo) {
  // The key is written first so that SaidaParcela can find the title by it. The number is needed
  // as well, because SaidaParcela takes an empty number as no parcel and clears the key again.
  n.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(titulo);
  const Variant numero = BuscaValorCampo(conn, "KAPRO_FIN.TITULO_PAGAR", "NUMERO_TITULO",
                                         "SEQUENCIAL_TITULO_PAGAR", "", Variant(titulo));
  if (numero.IsNullOrEmpty())
    n.FieldByName("NUMERO_TITULO").Clear();
  else
    n.FieldByName("NUMERO_TITULO").SetValue(numero);
}

void SaidaParcela(db::Connection& conn, data::DataSet& n) {
  if (!Aberta(n)) return;
  if (n.FieldByName("NUMERO_TITULO").IsNull()) {
    Limpa(n, {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO"});
    return;
  }
  if (n.FieldByName("ID_CONTRATO").IsNull()) {
    Limpa(n, {"NUMERO_TITULO", "SEQUENCIAL_TITULO_PAGAR", "VALOR_TITULO"});
    // The fields are cleared before the exception, so the invoice does not keep a parcel without a
    // contract once the message is closed.
    throw ERecusaNota("É necessário informar o contrato!", TipoRecusa::Advertencia);
  }
  const double nota = Num(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
  // A parcel picked from the list has its key and is looked up by it; a typed one is looked up by
  // contract and number. The SQL text and the parameters set below must follow the same choice.
  const bool porChave = !n.FieldByName("SEQUENCIAL_TITULO_PAGAR").IsNull();
  auto st = conn.Prepare(
      "SELECT NVL(T.VALOR, T.VALOR_TITULO), T.DATA_VENCIMENTO, T.NUMERO_TITULO FROM "
      "KAPRO_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO IS NOT NULL AND T.DATA_BAIXA IS NULL AND " +
      Livre("T.SEQUENCIAL_TITULO_PAGAR", nota) +
      (porChave ? " AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE"
                : " AND T.ID_CONTRATO = :CONTRATO AND T.NUMERO_TITULO = :NUMERO") +
      " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO DESC");
  if (porChave) {
    st->SetParam("CHAVE", ValorChave(n.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()));
  } else {
    st->SetParam("CONTRATO", ValorChave(n.FieldByName("ID_CONTRATO").Value()));
    st->SetParam("NUMERO", Variant(n.FieldByName("NUMERO_TITULO").AsString()));
  }
  st->Execute();
  // When several titles share a number, the ordering makes the one due first win. When none is
  // open and free, the fields stay as they were.
  if (!st->Next()) return;
  const Variant valor = st->Value(0), vencimento = st->Value(1), numero = st->Value(2);
  st->Close();
  n.FieldByName("VENCIMENTO_PARCELA").SetValue(vencimento);
  // The number is written back from the title, so when the lookup went by key the field ends up
  // showing that title's number.
  n.FieldByName("NUMERO_TITULO").SetValue(numero);
  n.FieldByName("VALOR_TITULO").SetValue(valor);
}

void SaidaVencimentoParcela(const data::DataSet& n, bool contratoDespesa) {
  const data::Field& vencimento = n.FieldByName("VENCIMENTO_PARCELA");
  const data::Field& entrada = n.FieldByName("DATA_ENTRADA");
  // Applies to expense contracts alone and needs both dates. An entry on 11/05 for a parcel due on
  // 10/05 is refused; two equal values pass.
  if (contratoDespesa && !vencimento.IsNull() && !entrada.IsNull() &&
      vencimento.AsDateTime().Value < entrada.AsDateTime().Value)
    throw ERecusaNota(
        "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da "
        "parcela do título do contrato!",
        TipoRecusa::Erro);
}

// Returns the refusal text, or an empty string when the closing is accepted, the field is empty or
// the validation is off. The caller has to show the text, since nothing is raised.
std::string SaidaComissaoVenda(db::Connection& conn, data::DataSet& n, bool validaComissao) {
  data::Field& campo = n.FieldByName("ID_CONTA_CORRENTE_AGENTE");
  if (campo.IsNull() || !validaComissao) return {};
  const double nota = Num(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
  const std::optional<double> fornecedor =
      Fornecedor(conn,
                 "SELECT F.CODIGO_FORNECEDOR " + FechamentosVenda(conn, nota, false) +
                     " AND CA.ID_CONTA_CORRENTE_AGENTE = :CHAVE",
                 campo.Value());
  std::string recusa;
  // No row means the closing is not eligible. A row with another supplier is a different error: a
  // closing of supplier 120 on an invoice of supplier 95 gets the second message, and so does a
  // representative without a supplier, who counts as 0.
  if (!fornecedor)
    recusa = "Comissão de Fechamento inválida ou não foi fechada a comissão!";
  else if (*fornecedor != Num(n.FieldByName("CODIGO_FORNECEDOR")))
    recusa =
        "Fornecedor informado na nota diferente do representante informado no fechamento "
        "da comissão!";
  // A refused closing is removed from the invoice, so a later save cannot carry it even if the
  // message is ignored.
  if (!recusa.empty()) campo.Clear();
  return recusa;
}

// Works like SaidaComissaoVenda, with `tipo` choosing both the closings searched and the wording:
// "CG" speaks of commission, any other value of freight, matching how FechamentosCompra reads it.
std::string SaidaComissaoCompra(db::Connection& conn, data::DataSet& n, bool valida,
                                const std::string& tipo) {
  data::Field& campo = n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE");
  if (campo.IsNull() || !valida) return {};
  const double nota = Num(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
  const std::optional<double> fornecedor =
      Fornecedor(conn,
                 "SELECT F.CODIGO_FORNECEDOR " + FechamentosCompra(conn, nota, tipo, false) +
                     " AND CE.ID_CONTA_CORRENTE_ENTIDADE = :CHAVE",
                 campo.Value());
  std::string recusa;
  const bool comissao = tipo == "CG";
  // One empty result covers several causes, so the message lists the conditions of
  // FechamentosCompra for the user to go through: not closed, held by another invoice, no start
  // date, or a kind that generates a title. A new condition there belongs in this text too.
  if (!fornecedor)
    recusa = std::string("Código de Fechamento não Localizado!\rVerifique se ") +
             (comissao ? "a Comissão Compra foi fechada ou " : "o Frete Compra foi fechado ou ") +
             "\rSe este fechamento já foi relacionado a um outra Nota Entrada ou \rSe está setado "
             "a Data de Início do Processo de Fechamento de " +
             (comissao ? "Comissão de Compra" : "Frete Compra") +
             " no Config do Sistema ou \rSe a Espécie de Comissão de Fechamento está configurada "
             "para gerar título a pagar!";
  else if (*fornecedor != Num(n.FieldByName("CODIGO_FORNECEDOR")))
    recusa =
        "Fornecedor informado na nota diferente da entidade informada no fechamento da "
        "comissão!";
  if (!recusa.empty()) campo.Clear();
  return recusa;
}

}  // namespace kapro::entrada
