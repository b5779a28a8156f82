#include "billing/faturamento_romaneio.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/db/batch.h"
#include "platform/db/plans.h"

namespace kapro::billing {

namespace {

bool Frigorifico(const std::string& ramo) {
  return ramo == "FRIG" || ramo == "SOAP";
}

// Called inside the billing's transaction, whose rollback undoes a failed call: no block (and
// its savepoint) around each.
const char* const kFaturamento = "KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO";

// Bills the load list; gives the load lists whose master it is, which a meat packer bills with
// it.
std::vector<Variant> ChamaFaturamento(db::Connection& conn, double romaneio,
                                      const OpcoesFaturamento& opcoes) {
  if (!Frigorifico(opcoes.RamoAtividade)) {
    std::vector<Variant> args{Variant(romaneio)};
    conn.CallRoutine(kFaturamento, args);
    return {};
  }
  // The load list and every load list whose master it is, each with the billing date, billed
  // in one call that gives the ones whose master it is.
  std::vector<Variant> args{Variant(romaneio), Variant(opcoes.DataFaturamento), Variant(1)};
  const Variant dados = conn.CallRoutine(kFaturamento, args);
  const std::string lista = dados.IsNullOrEmpty() ? std::string() : dados.AsString();
  std::vector<Variant> dependentes;
  for (size_t inicio = 0; inicio < lista.size();) {
    const size_t fim = std::min(lista.find(';', inicio), lista.size());
    dependentes.push_back(Variant(std::stod(lista.substr(inicio, fim - inicio))));
    inicio = fim + 1;
  }
  return dependentes;
}

// The MDF-e of the load list and of the ones it is master of (`dependentes`).
void ChamaMdfe(db::Connection& conn, double romaneio, const std::vector<Variant>& dependentes) {
  std::vector<Variant> romaneios{Variant(romaneio)};
  romaneios.insert(romaneios.end(), dependentes.begin(), dependentes.end());
  for (const Variant& r : romaneios) {
    std::vector<Variant> args{r, Variant(1)};
    conn.CallRoutine("KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO", args);
  }
}

// The invoices whose titles take their number: not printed ("I"), of a company in production,
// of a category with fiscal value and without an NF-e text file.
#define KAPRO_NOTA_RENUMERA(ns)                                                                   \
  "NVL(" ns                                                                                       \
  ".SITUACAO, 'G') <> 'I' AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO CP "           \
  "WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = " ns                                                    \
  ".SEQUENCIAL_CATEGORIA_PEDIDO AND "                                                             \
  "NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> 0) AND EXISTS (SELECT 1 FROM KAPRO_VEN.PARAMETROS " \
  "PA WHERE PA.CODIGO_EMPRESA = " ns                                                              \
  ".CODIGO_EMPRESA AND PA.IDENTIFICACAO_AMBIENTE_NFE = 1) AND "                                   \
  "NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE ATX WHERE ATX.SEQUENCIAL_NOTA_SAIDA "    \
  "= " ns ".SEQUENCIAL_NOTA_SAIDA)"

// A receivable title's new number: the invoice number followed by the old number from its "-",
// prefixed for the anticipated ICMS-ST title.
#define KAPRO_NUMERO_TITULO_RECEBER                                                           \
  "CASE WHEN TR.VALOR = TR.VALOR_ICMSST_ANTECIPADO THEN 'ICMS Antecipado / ' ELSE '' END || " \
  "NS.NOTA_SAIDA || SUBSTR(TR.NUMERO_TITULO, INSTR(TR.NUMERO_TITULO, '-')) NUMERO"

// Receivable titles to renumber after their invoice, with their new number. The load list and
// the lists it is master of, each by its own index, so that the invoices are found by theirs
// (one condition with OR would read every invoice).
const char* const kSqlAtualizaNrTitulo =
    "SELECT /*PRG#8110*/ TR.SEQUENCIAL_TITULO_RECEBER, " KAPRO_NUMERO_TITULO_RECEBER
    " FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON "
    "RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND RT.SEQUENCIAL_PEDIDO = "
    "NS.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = "
    "RT.SEQUENCIAL_TITULO_RECEBER WHERE NS.SEQUENCIAL_ROMANEIO IN (SELECT RO.SEQUENCIAL_ROMANEIO "
    "FROM KAPRO_VEN.ROMANEIO RO WHERE RO.SEQUENCIAL_ROMANEIO = :ROMANEIO UNION ALL SELECT "
    "RO.SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.ROMANEIO RO WHERE RO.SEQUENCIAL_ROMANEIO_MESTRE = "
    ":ROMANEIO) AND " KAPRO_NOTA_RENUMERA("NS") " AND INSTR(TR.NUMERO_TITULO, '-') > 0";

// The marchant variant's invoice: the first of the load list's own orders.
#define KAPRO_NOTA_MARCHANT                                                                    \
  "(SELECT N1.SEQUENCIAL_NOTA_SAIDA, N1.NOTA_SAIDA, N1.SEQUENCIAL_PEDIDO FROM "                \
  "KAPRO_MAT.NOTA_SAIDA N1 WHERE N1.SEQUENCIAL_ROMANEIO = :ROMANEIO AND " KAPRO_NOTA_RENUMERA( \
      "N1") " ORDER BY N1.SEQUENCIAL_NOTA_SAIDA LIMIT 1) NS"

// Its receivable titles: those of the invoice's order, whatever their invoice.
const char* const kSqlAtualizaNrTituloMarchant =
    "SELECT /*PRG#8110*/ TR.SEQUENCIAL_TITULO_RECEBER, " KAPRO_NUMERO_TITULO_RECEBER
    " FROM " KAPRO_NOTA_MARCHANT
    " JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_PEDIDO = "
    "NS.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = "
    "RT.SEQUENCIAL_TITULO_RECEBER WHERE INSTR(TR.NUMERO_TITULO, '-') > 0";

// Its payable titles, those of the invoice: the old number's letters without "-", the invoice
// number, then the old number from its "-", or else "-" and the title's place among them.
const char* const kSqlAtualizaNrTituloPagarMarchant =
    "SELECT /*PRG#8110*/ X.SEQUENCIAL_TITULO_PAGAR, TRIM(REPLACE(KAPRO.SO_CARACTER("
    "X.NUMERO_TITULO), '-', '')) || X.NOTA_SAIDA || CASE WHEN INSTR(X.NUMERO_TITULO, '-') > 0 "
    "THEN SUBSTR(X.NUMERO_TITULO, INSTR(X.NUMERO_TITULO, '-')) ELSE '-' || X.POSICAO END NUMERO "
    "FROM (SELECT TP.SEQUENCIAL_TITULO_PAGAR, TP.NUMERO_TITULO, NS.NOTA_SAIDA, ROW_NUMBER() OVER "
    "(ORDER BY TP.SEQUENCIAL_TITULO_PAGAR) POSICAO FROM " KAPRO_NOTA_MARCHANT
    " JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_PAGAR RP ON RP.SEQUENCIAL_NOTA_SAIDA = "
    "NS.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = "
    "RP.SEQUENCIAL_TITULO_PAGAR) X";

// Each title the read `numeros` gives takes its new number where it differs.
void Renumera(db::Connection& conn, const std::string& tabela, const std::string& chave,
              const char* numeros, double romaneio) {
  db::ExecBatched(conn,
                  "UPDATE " + tabela + " SET NUMERO_TITULO = N.NUMERO FROM (" + numeros +
                      ") N WHERE " + tabela + "." + chave + " = N." + chave + " AND NVL(" + tabela +
                      ".NUMERO_TITULO, ' ') <> N.NUMERO",
                  {Variant(romaneio)});
}

}  // namespace

// Writes whose counts nobody reads, sent with the billing's next statement.
void AtualizaNumeroTitulos(db::Connection& conn, double romaneio, bool marchant) {
  Renumera(conn, "KAPRO_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER",
           marchant ? kSqlAtualizaNrTituloMarchant : kSqlAtualizaNrTitulo, romaneio);
  if (marchant)
    Renumera(conn, "KAPRO_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR",
             kSqlAtualizaNrTituloPagarMarchant, romaneio);
}

ResultadoFaturamento FaturaRomaneio(db::Connection& conn, double romaneio,
                                    const OpcoesFaturamento& opcoes) {
  ResultadoFaturamento resultado;
  {
    db::Transaction tx(conn);
    db::PlanOncePerStatement(conn);
    if (opcoes.AntesDoFaturamento) opcoes.AntesDoFaturamento();
    const std::vector<Variant> dependentes = ChamaFaturamento(conn, romaneio, opcoes);
    if (opcoes.DepoisDoFaturamento) opcoes.DepoisDoFaturamento();
    if (opcoes.MdfeAutomatico) ChamaMdfe(conn, romaneio, dependentes);
    tx.Commit();
  }
  resultado.Faturado = true;
  // Nosso-número reservations of the boleto run commit on their own; a failure here leaves
  // the invoices and titles billed, without boletos.
  if (opcoes.GeraBoletos) {
    try {
      opcoes.GeraBoletos(romaneio);
      const Variant empresa = conn.SelectValue(
          "SELECT CODIGO_EMPRESA FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
          {Variant(romaneio)});
      auto st = conn.Prepare(
          " begin  KAPRO_nfe.pkg_nota_fiscal.atualiza_linha_digitavel(:p_sequencial_romaneio, "
          ":p_codigo_empresa); end;  ");
      st->SetParam("p_sequencial_romaneio", Variant(romaneio));
      st->SetParam("p_codigo_empresa", empresa);
      st->Execute();
    } catch (const std::exception& e) {
      resultado.ErroBoletos = e.what();
    }
  }
  if (opcoes.DepoisDoCommit) {
    try {
      opcoes.DepoisDoCommit(romaneio);
    } catch (const std::exception& e) {
      resultado.ErroDepoisDoCommit = e.what();
    }
  }
  return resultado;
}

}  // namespace kapro::billing
