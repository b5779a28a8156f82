#include "billing/faturamento_romaneio.h"

#include <exception>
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
  // The load list and every load list whose master it is, each with the billing date.
  std::vector<Variant> romaneios, dependentes;
  auto q = conn.Prepare(
      "SELECT SEQUENCIAL_ROMANEIO, CASE WHEN SEQUENCIAL_ROMANEIO_MESTRE = :seq_romaneio THEN 1 "
      "ELSE 0 END FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :seq_romaneio OR "
      "SEQUENCIAL_ROMANEIO_MESTRE = :seq_romaneio ORDER BY SEQUENCIAL_ROMANEIO");
  q->SetParam("seq_romaneio", Variant(romaneio));
  q->Execute();
  while (q->Next()) {
    romaneios.push_back(q->Value(0));
    if (q->AsInteger(1) == 1) dependentes.push_back(q->Value(0));
  }
  q->Close();
  for (const Variant& r : romaneios) {
    std::vector<Variant> args{r, Variant(opcoes.DataFaturamento)};
    conn.CallRoutine(kFaturamento, args);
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

// Receivable titles to renumber after their invoice, with their new number: the invoice number
// followed by the old number from its "-", prefixed for the anticipated ICMS-ST title. The load
// list and the lists it is master of, each by its own index, so that the invoices are found by
// theirs (one condition with OR would read every invoice).
const char* const kSqlAtualizaNrTitulo =
    "SELECT /*PRG#8110*/ TR.SEQUENCIAL_TITULO_RECEBER, CASE WHEN TR.VALOR = "
    "TR.VALOR_ICMSST_ANTECIPADO THEN 'ICMS Antecipado / ' ELSE '' END || NS.NOTA_SAIDA || "
    "SUBSTR(TR.NUMERO_TITULO, INSTR(TR.NUMERO_TITULO, '-')) NUMERO FROM "
    "KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = "
    "NS.CODIGO_EMPRESA JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON "
    "RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND RT.SEQUENCIAL_PEDIDO = "
    "NS.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = "
    "RT.SEQUENCIAL_TITULO_RECEBER LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON "
    "CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
    "NS.SEQUENCIAL_ROMANEIO IN (SELECT RO.SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.ROMANEIO RO WHERE "
    "RO.SEQUENCIAL_ROMANEIO = :ROMANEIO UNION ALL SELECT RO.SEQUENCIAL_ROMANEIO FROM "
    "KAPRO_VEN.ROMANEIO RO WHERE RO.SEQUENCIAL_ROMANEIO_MESTRE = :ROMANEIO) "
    "AND NVL(NS.SITUACAO, 'G') <> 'I' AND PA.IDENTIFICACAO_AMBIENTE_NFE = 1 AND "
    "NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) = 0 AND INSTR(TR.NUMERO_TITULO, '-') > 0 AND "
    "NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE ATX WHERE ATX.SEQUENCIAL_NOTA_SAIDA = "
    "NS.SEQUENCIAL_NOTA_SAIDA)";

// The marchant variant: the titles of the order of the first invoice of the load list's own
// orders (whatever their invoice).
const char* const kSqlAtualizaNrTituloMarchant =
    "SELECT /*PRG#8110*/ TR.SEQUENCIAL_TITULO_RECEBER, NS.NOTA_SAIDA || "
    "SUBSTR(TR.NUMERO_TITULO, INSTR(TR.NUMERO_TITULO, '-')) NUMERO FROM (SELECT "
    "N1.SEQUENCIAL_NOTA_SAIDA, N1.NOTA_SAIDA, N1.SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA N1 "
    "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N1.CODIGO_EMPRESA WHERE "
    "N1.SEQUENCIAL_ROMANEIO = :ROMANEIO AND NVL(N1.SITUACAO, 'G') <> 'I' AND "
    "PA.IDENTIFICACAO_AMBIENTE_NFE = 1 AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE "
    "ATX WHERE ATX.SEQUENCIAL_NOTA_SAIDA = N1.SEQUENCIAL_NOTA_SAIDA) ORDER BY "
    "N1.SEQUENCIAL_NOTA_SAIDA LIMIT 1) NS JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON "
    "RT.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.TITULO_RECEBER TR ON "
    "TR.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER WHERE "
    "INSTR(TR.NUMERO_TITULO, '-') > 0";

}  // namespace

// One write whose count nobody reads, sent with the billing's next statement: each title the
// read above gives takes its new number where it differs.
void AtualizaNumeroTitulos(db::Connection& conn, double romaneio, bool marchant) {
  db::ExecBatched(
      conn,
      std::string("UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = N.NUMERO FROM (") +
          (marchant ? kSqlAtualizaNrTituloMarchant : kSqlAtualizaNrTitulo) +
          ") N WHERE KAPRO_FIN.TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = "
          "N.SEQUENCIAL_TITULO_RECEBER AND NVL(KAPRO_FIN.TITULO_RECEBER.NUMERO_TITULO, "
          "' ') <> N.NUMERO",
      {Variant(romaneio)});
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
