/*
 * Builds the search statements for the import form and reads back the row chosen in each. The Sql
 * functions return finished text without bind parameters, while the reading functions bind the id
 * and take one row through Primeira, then pull columns out with S and F, which turn null into
 * empty text or 0. Each reader resets its output before testing for a row, so a false result
 * leaves defaults and not data from an earlier choice.
 */
#include "inbound/importacao/secoes_importacao.h"

#include "core/format.h"
#include "inbound/importacao/sql_importacao.h"

namespace kapro::entrada::importacao {

using namespace sql;

std::string SqlPesquisaCategoria() {
  return "SELECT CAT.SEQUENCIAL_CATEGORIA_ENTRADA \"Código\", CAT.DESCRICAO \"Descrição\" FROM "
         "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA CAT ORDER BY CAT.DESCRICAO";
}

bool ClienteDoEmitente(db::Connection& conn, double idEntidade, TClienteBoletim& cliente) {
  // An entity may have several customer rows; Primeira keeps the first one, so ORDER BY 1 makes
  // the lowest CODIGO_CLIENTE win every time.
  const Linha l = Primeira(
      conn, "SELECT CODIGO_CLIENTE, CGC FROM KAPRO_FIN.CLIENTE WHERE ID_ENTIDADE = :E ORDER BY 1",
      {Variant(idEntidade)});
  cliente = {};
  if (l.empty()) return false;
  cliente.Codigo = F(l, "CODIGO_CLIENTE");
  cliente.Cnpj = S(l, "CGC");
  return true;
}

std::string SqlPesquisaBoletim(double empresa, double cliente) {
  // Only codes enter the text; the customer's CNPJ is read by the statement itself.
  const std::string c = FormatFloat("0", cliente);
  // NVL around OPERACAO is needed because NULL <> 'R' is not true in SQL, and reports without an
  // operation would drop out. The brackets around the two customer conditions keep the OR from
  // bypassing the company and open-report filters.
  return "SELECT /*PRG #1754*/ BOD.ID_BOLETIM_OCORRENCIA_DEV \"Número\", BOD.DATA \"Data\", "
         "BOD.SEQUENCIAL_PEDIDO \"Pedido\", CASE WHEN BOD.GERA_RECEPCAO_FISICA = 1 THEN 'Sim' "
         "ELSE 'Não' END \"Efetuar Devolução Física\", CLI.CODIGO_CLIENTE \"Código\", "
         "CLI.RAZAO_SOCIAL \"Cliente\" FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV BOD JOIN "
         "KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = BOD.CODIGO_CLIENTE WHERE "
         "BOD.CODIGO_EMPRESA = " +
         FormatFloat("0", empresa) +
         " AND NVL(BOD.NOTA_ENTRADA, 0) = 0 AND NVL(BOD.OPERACAO, ' ') <> 'R' AND "
         "(CLI.CODIGO_CLIENTE = " +
         c +
         " OR CLI.CGC_MATRIZ = (SELECT MTZ.CGC FROM KAPRO_FIN.CLIENTE MTZ WHERE "
         "MTZ.CODIGO_CLIENTE = " +
         c + ")) ORDER BY BOD.ID_BOLETIM_OCORRENCIA_DEV";
}

bool LeBoletim(db::Connection& conn, double id, TBoletimImportacao& boletim) {
  // The inner join on items yields no row for a report without items. With several items the same
  // header repeats, and only the first row is read.
  const Linha l = Primeira(
      conn,
      "SELECT BOD.ID_BOLETIM_OCORRENCIA_DEV, BOD.DATA, BOD.SEQUENCIAL_PEDIDO, "
      "NVL(BOD.GERA_RECEPCAO_FISICA, 0) RECEPCAO, BOD.OPERACAO, NFS.NOTA_SAIDA FROM "
      "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV BOD JOIN KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BOI ON "
      "BOI.ID_BOLETIM_OCORRENCIA_DEV = BOD.ID_BOLETIM_OCORRENCIA_DEV LEFT JOIN "
      "KAPRO_MAT.NOTA_SAIDA NFS ON NFS.SEQUENCIAL_PEDIDO = BOD.SEQUENCIAL_PEDIDO WHERE "
      "BOD.ID_BOLETIM_OCORRENCIA_DEV = :B AND NVL(BOD.OPERACAO, ' ') <> 'R' ORDER BY "
      "BOI.ID_BOLETIM_OCORRENCIA_DEV_ITEM",
      {Variant(id)});
  boletim = {};
  if (l.empty()) return false;
  boletim.Id = F(l, "ID_BOLETIM_OCORRENCIA_DEV");
  boletim.Pedido = F(l, "SEQUENCIAL_PEDIDO");
  // A null date leaves Data at its default, since AsDateTime is asked only of a filled value.
  const auto data = l.find("DATA");
  if (data != l.end() && !data->second.IsNullOrEmpty()) boletim.Data = data->second.AsDateTime();
  boletim.RecepcaoFisica = F(l, "RECEPCAO") == 1 ? "Sim" : "Não";
  boletim.NF = S(l, "NOTA_SAIDA");
  const std::string operacao = S(l, "OPERACAO");
  boletim.TipoDevolucao = operacao == "I" ? "Integral" : operacao == "P" ? "Parcial" : "";
  return true;
}

namespace {

// Shared by search and reader so both see the same joins. The LEFT JOINs keep orders lacking an
// entity or property, and the final space is needed because WHERE is appended directly.
const char* const kOrdensCompraAnimais =
    "FROM KAPRO_PEC.ORDEM_COMPRA_GADO OCG LEFT JOIN KAPRO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = "
    "OCG.ID_ENTIDADE LEFT JOIN KAPRO_PEC.PROPRIEDADE_RURAL PRO ON PRO.ID_PROPRIEDADE_RURAL = "
    "OCG.ID_PROPRIEDADE_RURAL ";

}  // namespace

std::string SqlPesquisaOrdemCompraAnimais() {
  // The total comes back as formatted text, with separators taken from the session's NLS settings;
  // code that needs the number reads it through LeOrdemCompraAnimais.
  return std::string(
             "SELECT OCG.ID_ORDEM_COMPRA_GADO \"Número\", TO_CHAR(OCG.VALOR_TOTAL, "
             "'FM999G999G999D90') \"Valor\", OCG.ID_ENTIDADE \"Código\", ENT.NOME "
             "\"Pecuarista\", PRO.NOME \"Propriedade\" ") +
         kOrdensCompraAnimais +
         "WHERE NVL(OCG.VALOR_TOTAL, 0) > 0 ORDER BY OCG.ID_ORDEM_COMPRA_GADO DESC";
}

bool LeOrdemCompraAnimais(db::Connection& conn, double id, TOrdemCompraAnimais& ordem) {
  const Linha l = Primeira(conn,
                           std::string("SELECT OCG.ID_ORDEM_COMPRA_GADO, OCG.VALOR_TOTAL, ENT.NOME "
                                       "PECUARISTA, PRO.NOME PROPRIEDADE ") +
                               kOrdensCompraAnimais + "WHERE OCG.ID_ORDEM_COMPRA_GADO = :O",
                           {Variant(id)});
  ordem = {};
  if (l.empty()) return false;
  ordem.Id = F(l, "ID_ORDEM_COMPRA_GADO");
  ordem.ValorTotal = F(l, "VALOR_TOTAL");
  ordem.Pecuarista = S(l, "PECUARISTA");
  ordem.Propriedade = S(l, "PROPRIEDADE");
  return true;
}

}  // namespace kapro::entrada::importacao
