#include "billing/faturamento_romaneio.h"

#include <exception>
#include <vector>

namespace kapro::billing {

namespace {

bool Frigorifico(const std::string& ramo) {
  return ramo == "FRIG" || ramo == "SOAP";
}

void ChamaFaturamento(db::Connection& conn, double romaneio, const OpcoesFaturamento& opcoes) {
  if (!Frigorifico(opcoes.RamoAtividade)) {
    auto st = conn.Prepare(
        "BEGIN /*PRG# 4405*/ KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:seq_romaneio); END;");
    st->SetParam("seq_romaneio", Variant(romaneio));
    st->Execute();
    return;
  }
  // The load list and every load list whose master it is, each with the billing date.
  std::vector<Variant> romaneios;
  auto q = conn.Prepare(
      "SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
      ":seq_romaneio OR SEQUENCIAL_ROMANEIO_MESTRE = :seq_romaneio ORDER BY SEQUENCIAL_ROMANEIO");
  q->SetParam("seq_romaneio", Variant(romaneio));
  q->Execute();
  while (q->Next()) romaneios.push_back(q->Value(0));
  q->Close();
  auto st = conn.Prepare(
      "BEGIN /*PRG# 4405*/ KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:seq_romaneio, :data); END;");
  for (const Variant& r : romaneios) {
    st->SetParam("seq_romaneio", r);
    st->SetParam("data", Variant(opcoes.DataFaturamento));
    st->Execute();
  }
}

void ChamaMdfe(db::Connection& conn, double romaneio, const OpcoesFaturamento& opcoes) {
  std::vector<Variant> romaneios{Variant(romaneio)};
  if (Frigorifico(opcoes.RamoAtividade)) {
    auto q = conn.Prepare(
        "SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO_MESTRE = "
        ":seq_romaneio ORDER BY SEQUENCIAL_ROMANEIO");
    q->SetParam("seq_romaneio", Variant(romaneio));
    q->Execute();
    while (q->Next()) romaneios.push_back(q->Value(0));
  }
  auto st = conn.Prepare(
      "BEGIN /*PRG# 4405*/ KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:seq_romaneio, 1); END;");
  for (const Variant& r : romaneios) {
    st->SetParam("seq_romaneio", r);
    st->Execute();
  }
}

}  // namespace

ResultadoFaturamento FaturaRomaneio(db::Connection& conn, double romaneio,
                                    const OpcoesFaturamento& opcoes) {
  ResultadoFaturamento resultado;
  {
    db::Transaction tx(conn);
    ChamaFaturamento(conn, romaneio, opcoes);
    if (opcoes.MdfeAutomatico) ChamaMdfe(conn, romaneio, opcoes);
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
  return resultado;
}

}  // namespace kapro::billing
