/*
 * Links the reports in BOLETIM_OCORRENCIA_DEV and the product receptions to an inbound invoice,
 * with the searches that offer them and the checks made on them. The functions that return SQL
 * leave the binding of its parameters to the caller. Listing, search, item check and linking all
 * pass over reports with operation 'R'. The reception search and RecepcaoValida share one
 * condition, so what is offered and what is accepted follow the same base rule.
 */
#include "inbound/boletim_nota_entrada.h"

#include "framework/db/helpers.h"

namespace kapro::entrada {

namespace {

// Both arguments are pasted in as SQL, so they must be fixed fragments, and condicao must begin
// with " AND". NVL keeps reports without an operation, since comparing Null with 'R' would drop
// them.
std::string BoletinsNota(const char* juncao, const char* condicao) {
  return std::string(
             "SELECT /*PRG #1754*/ B.ID_BOLETIM_OCORRENCIA_DEV, B.DATA, B.SEQUENCIAL_PEDIDO, "
             "CASE WHEN B.GERA_RECEPCAO_FISICA = 1 THEN 'Sim' ELSE 'Não' END "
             "DESC_RECEPCAO_FISICA, S.NOTA_SAIDA NF, CASE B.OPERACAO WHEN 'I' THEN 'Integral' "
             "WHEN 'P' THEN 'Parcial' END TIPO_DEVOLUCAO FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B "
             "JOIN KAPRO_MAT.NOTA_SAIDA S ON ") +
         juncao +
         " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(B.OPERACAO, ' ') "
         "<> 'R'" +
         condicao;
}

}  // namespace

// The reports whose order was invoiced, and those answering a given outgoing invoice.
std::string SqlBoletinsNota() {
  // UNION lists a report once when both joins reach the same outgoing invoice. The column lists
  // must stay equal, and ORDER BY 1 sorts by the report's key.
  return BoletinsNota("S.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO", "") + " UNION " +
         BoletinsNota("S.SEQUENCIAL_NOTA_SAIDA = B.SEQUENCIAL_NOTA_SAIDA",
                      " AND B.OPCAO_DEVOLUCAO IN ('C', 'N')") +
         " ORDER BY 1";
}

// NOTA_ENTRADA is the mark that VinculaBoletim sets to 1 or 0, so marked reports are no longer
// offered. The client matches by its code or by an equal CGC_MATRIZ.
const char* const kSqlPesquisaBoletins =
    "SELECT B.ID_BOLETIM_OCORRENCIA_DEV \"Número\", B.DATA \"Data\", B.SEQUENCIAL_PEDIDO "
    "\"Pedido\", CASE WHEN B.GERA_RECEPCAO_FISICA = 1 THEN 'Sim' ELSE 'Não' END \"Efetuar "
    "Devolução Física\", C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Cliente\" FROM "
    "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "B.CODIGO_CLIENTE WHERE NVL(B.OPERACAO, ' ') <> 'R' AND NVL(B.NOTA_ENTRADA, 0) = 0 AND "
    "B.CODIGO_EMPRESA = :EMPRESA AND (C.CODIGO_CLIENTE = :CLIENTE OR C.CGC_MATRIZ = :CGC)";

bool BoletimTemItens(db::Connection& conn, double boletim) {
  // With no matching row the value is Null, so a value that is not Null means at least one item.
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN "
                  "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON I.ID_BOLETIM_OCORRENCIA_DEV = "
                  "B.ID_BOLETIM_OCORRENCIA_DEV WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :B AND "
                  "NVL(B.OPERACAO, ' ') <> 'R'",
                  {ValorChave(Variant(boletim))})
              .IsNull();
}

double ValorBoletim(db::Connection& conn, double boletim) {
  // Rounding is done once per group of product, price and unit, not per line: two lines of 1 KG at
  // 1.004 give 2.008 and so 2.01, while rounding each line would give 2.00. KG lines, and those
  // without a unit, use the weight; others use the quantity.
  const Variant v = conn.SelectValue(
      "SELECT SUM(G.VALOR) FROM (SELECT ROUND(SUM(CASE WHEN NVL(I.CODIGO_UNIDADE_MEDIDA, 'KG') = "
      "'KG' THEN NVL(I.PESO, 0) ELSE NVL(I.QUANTIDADE, 0) END * NVL(I.VALOR_UNITARIO, 0)), 2) "
      "VALOR FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :B "
      "GROUP BY I.SEQUENCIAL_PRODUTO, I.VALOR_UNITARIO, NVL(I.CODIGO_UNIDADE_MEDIDA, 'KG')) G",
      {ValorChave(Variant(boletim))});
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

Variant ClienteBoletim(db::Connection& conn, double boletim) {
  return BuscaValorCampo(conn, "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV", "CODIGO_CLIENTE",
                         "ID_BOLETIM_OCORRENCIA_DEV", "", Variant(boletim));
}

// A nota of 0 or less undoes the link: the key becomes Null and, with marca, the mark becomes 0.
// Without marca the mark keeps its value.
void VinculaBoletim(db::Connection& conn, double boletim, double nota, bool marca) {
  db::Transaction t(conn);
  // The :MARCA marker exists only when marca is true, so the parameter list is chosen by the same
  // test and must stay in marker order.
  conn.ExecSQL(std::string("UPDATE KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA "
                           "= :N") +
                   (marca ? ", NOTA_ENTRADA = :MARCA" : "") +
                   " WHERE ID_BOLETIM_OCORRENCIA_DEV = :B AND NVL(OPERACAO, ' ') <> 'R'",
               marca ? std::vector<Variant>{nota > 0 ? Variant(nota) : Variant(),
                                            Variant(nota > 0 ? 1 : 0), ValorChave(Variant(boletim))}
                     : std::vector<Variant>{nota > 0 ? Variant(nota) : Variant(),
                                            ValorChave(Variant(boletim))});
  t.Commit();
}

// One linked report whose order has a charge type of 'CT' is enough.
bool BoletimPedidoCartao(db::Connection& conn, double nota) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN KAPRO_VEN.PEDIDO P ON "
                  "P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON "
                  "E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA WHERE "
                  "B.SEQUENCIAL_NOTA_ENTRADA = :N AND E.TIPO = 'CT'",
                  {Variant(nota)})
              .IsNull();
}

bool NovaDevolucaoFinanceira(db::Connection& conn, const Variant& dataEntrada) {
  const Variant inicio = LeConfiguracao(conn, "INICIO_NOVA_DEV_FINANCEIRA");
  // DateOf drops the time, so an entry at any hour of the starting day already counts. A missing
  // setting or entry date gives false.
  return !inicio.IsNullOrEmpty() && !dataEntrada.IsNullOrEmpty() &&
         DateOf(dataEntrada.AsDateTime()).Value >= DateOf(inicio.AsDateTime()).Value;
}

namespace {

// Receptions of the company and entity that announce no invoice already entered.
const char* const kRecepcoesLivres =
    " FROM KAPRO_VEN.RECEPCAO_PRODUTO R WHERE R.CODIGO_EMPRESA = :EMPRESA AND R.ID_ENTIDADE = "
    ":ENTIDADE AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA N WHERE N.NOTA_ENTRADA = "
    "TO_CHAR(R.NUMERO_NOTA_ENTRADA) AND N.SERIE = R.SERIE)";

}  // namespace

// Adds to the shared condition that no invoice holds the reception yet. The caller binds :EMPRESA
// and :ENTIDADE.
std::string SqlPesquisaRecepcao() {
  return std::string(
             "SELECT R.ID_RECEPCAO_PRODUTO \"Código Recepção\", R.DATA_RECEPCAO \"Data\", "
             "R.NUMERO_ROMANEIO \"Nº Romaneio\"") +
         kRecepcoesLivres +
         " AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA N2 WHERE N2.ID_RECEPCAO_PRODUTO = "
         "R.ID_RECEPCAO_PRODUTO)";
}

// The invoice holds a supplier code but receptions are kept by entity, so this translates one into
// the other.
Variant EntidadeFornecedor(db::Connection& conn, const data::DataSet& nota) {
  return BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", "ID_ENTIDADE", "CODIGO_FORNECEDOR", "",
                         nota.FieldByName("CODIGO_FORNECEDOR").Value());
}

bool RecepcaoValida(db::Connection& conn, const data::DataSet& nota, const Variant& gravada) {
  const Variant recepcao = nota.FieldByName("ID_RECEPCAO_PRODUTO").Value();
  const bool inserindo = nota.State() == data::DataSetState::Insert;
  // gravada is the reception stored with the invoice. If it is unchanged on an edit, the extra
  // clause below is left out, because it would find this same invoice and refuse its own
  // reception.
  const bool trocada = gravada.IsNullOrEmpty() || gravada.AsFloat() != recepcao.AsFloat();
  std::string sql =
      std::string("SELECT 1") + kRecepcoesLivres + " AND R.ID_RECEPCAO_PRODUTO = :RECEPCAO";
  // A reception already used by another invoice serves no new one.
  if (inserindo || trocada)
    sql +=
        " AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA N2 WHERE N2.ID_RECEPCAO_PRODUTO = "
        "R.ID_RECEPCAO_PRODUTO)";
  auto st = conn.Prepare(sql);
  st->SetParam("EMPRESA", ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()));
  st->SetParam("ENTIDADE", ValorChave(EntidadeFornecedor(conn, nota)));
  st->SetParam("RECEPCAO", ValorChave(recepcao));
  st->Execute();
  const bool achou = st->Next();
  st->Close();
  return achou;
}

}  // namespace kapro::entrada
