/*
 * Merges several load lists into the lowest-numbered one, after showing them for confirmation. The
 * group travels in the rows of KAPRO.CLAUSULA_IN under key 14, which must be written before the
 * list query or the merge runs. The dialog only displays the data set it receives; on confirmation
 * the merge reads key 14 by itself, so both must describe the same group. Orders and invoices move
 * within one transaction.
 */
#include "billing/faturamento/U_Faturamento_Agrupar_Romaneios.h"

#include <memory>
#include <tuple>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "platform/data/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

// One row per load list: the counts are subqueries, so orders and invoices do not multiply each
// other, and the outer join keeps load lists without a carrier. A number written twice under the
// key still gives one row.
const char* const kSqlGrupoRomaneios =
    "SELECT RO.SEQUENCIAL_ROMANEIO, TRUNC(RO.DATA) DATA_ROMANEIO, (SELECT COUNT(*) FROM "
    "KAPRO_VEN.PEDIDO PE WHERE PE.SEQUENCIAL_ROMANEIO = RO.SEQUENCIAL_ROMANEIO) PEDIDOS, "
    "(SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = "
    "RO.SEQUENCIAL_ROMANEIO) NOTAS_FISCAIS, RO.PLACA_VEICULO, RO.SEQUENCIAL_TRANSPORTADORA, "
    "TR.RAZAO_SOCIAL, RO.CODIGO_EMPRESA FROM KAPRO_VEN.ROMANEIO RO LEFT JOIN "
    "KAPRO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = RO.SEQUENCIAL_TRANSPORTADORA "
    "WHERE RO.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14) "
    "ORDER BY RO.SEQUENCIAL_ROMANEIO";

// Returns the load list that received everything, or 0 when key 14 is empty. For 12, 15 and 20 the
// target is 12, and the orders of 15 move before those of 20.
double AgrupaRomaneios(db::Connection& conn) {
  const Variant alvo =
      conn.SelectValue("SELECT MIN(NUMERO) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14");
  if (alvo.IsNullOrEmpty()) return 0;
  // Inside a transaction the caller has already opened, commit and rollback are left to the
  // caller.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    auto st = conn.Prepare(
        "SELECT PE.SEQUENCIAL_PEDIDO, PE.SITUACAO, PE.CODIGO_EMPRESA FROM KAPRO_VEN.PEDIDO PE "
        "WHERE PE.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14) "
        "AND PE.SEQUENCIAL_ROMANEIO <> :ALVO ORDER BY PE.SEQUENCIAL_ROMANEIO, "
        "PE.ORDEM_CARREGAMENTO, PE.SEQUENCIAL_PEDIDO");
    st->SetParam("ALVO", alvo);
    st->Execute();
    // The orders are held in memory before the first update, since the updates change
    // SEQUENCIAL_ROMANEIO, on which this query filters. Their order here decides their new loading
    // positions.
    std::vector<std::tuple<Variant, Variant, Variant>> pedidos;
    while (st->Next()) pedidos.emplace_back(st->Value(0), st->Value(1), st->Value(2));
    st->Close();
    // Each order is numbered after the ones moved before it.
    for (const auto& [pedido, situacao, empresa] : pedidos) {
      // Asked again for each order because the previous update may have raised the maximum.
      // Positions run separately per situation and company, with NVL putting orders without a
      // situation in one group. If that group ends at 3 in the target, the next two orders get 4
      // and 5; a group with no orders there starts at 1.
      const Variant ordem = conn.SelectValue(
          "SELECT NVL(MAX(NVL(ORDEM_CARREGAMENTO, 0)), 0) + 1 FROM KAPRO_VEN.PEDIDO WHERE "
          "SEQUENCIAL_ROMANEIO = :ALVO AND NVL(SITUACAO, ' ') = NVL(:SITUACAO, ' ') AND "
          "CODIGO_EMPRESA = :EMPRESA",
          {alvo, situacao, empresa});
      // The right-hand sides see the row as it was, so an order moving from 15 to 12 keeps 15 in
      // SEQUENCIAL_ROMANEIO_ANTERIOR.
      conn.ExecSQL(
          "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO_ANTERIOR = SEQUENCIAL_ROMANEIO, "
          "SEQUENCIAL_ROMANEIO = :ALVO, ORDEM_CARREGAMENTO = :ORDEM WHERE SEQUENCIAL_PEDIDO = "
          ":PEDIDO",
          {alvo, ordem, pedido});
    }
    // The target is under the key too, so its own invoices are set to the value they already have.
    // No previous load list is recorded for invoices.
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = :ALVO WHERE SEQUENCIAL_ROMANEIO "
        "IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14)",
        {alvo});
    if (propria) conn.Commit();
  } catch (...) {
    // Undoes only a transaction started here; the exception goes on to the caller in both cases.
    if (propria && conn.InTransaction()) conn.Rollback();
    throw;
  }
  return alvo.AsFloat();
}

namespace {

ui::GridColumn Col(const char* nome, const char* campo, const char* titulo, int largura,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

// The data set is borrowed: the caller opens it and keeps it alive as long as the dialog.
TF_Faturamento_Agrupar_Romaneios::TF_Faturamento_Agrupar_Romaneios(db::Connection& conn,
                                                                   data::DataSet& grupo,
                                                                   QWidget* owner)
    : TF_DetailGrid5(owner), DS_AgruparRomaneios(&grupo), conn_(conn), grupo_(grupo) {
  setObjectName("F_Faturamento_Agrupar_Romaneios");
  SetCaption("Agrupar Romaneios");
  B_Novo->hide();
  B_Grava->setText("&Agrupar");
  B_Sair->setText("&Cancelar");
  cxGridAgrupar = new ui::DBGrid("cxGridAgrupar", Client());
  cxGridAgrupar->SetDataSource(&DS_AgruparRomaneios);
  cxGridAgrupar->SetReadOnly(true);
  ui::GridColumn pedidos = Col("colPedidos", "PEDIDOS", "Pedidos", 70);
  // The footers add up orders and invoices over the group, which is what the target will hold
  // after the merge.
  pedidos.Footer = ui::Summary::Sum;
  pedidos.FooterFormat = "00";
  ui::GridColumn notas = Col("colNotas", "NOTAS_FISCAIS", "Notas Fiscais", 90);
  notas.Footer = ui::Summary::Sum;
  notas.FooterFormat = "00";
  ui::GridColumn empresa = Col("colEmpresa", "CODIGO_EMPRESA", "", 0);
  empresa.Visible = false;
  cxGridAgrupar->SetColumns(
      {Col("colRomaneio", "SEQUENCIAL_ROMANEIO", "Romaneio", 80),
       Col("colData", "DATA_ROMANEIO", "Data", 90, "dd/mm/yyyy"), pedidos, notas,
       Col("colPlaca", "PLACA_VEICULO", "Placa", 80),
       Col("colTransportadora", "SEQUENCIAL_TRANSPORTADORA", "Transportadora", 100),
       Col("colRazaoSocial", "RAZAO_SOCIAL", "Razão Social", 300), empresa});
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridAgrupar)}));
  resize(880, 360);
}

TF_Faturamento_Agrupar_Romaneios::~TF_Faturamento_Agrupar_Romaneios() {
  DestroyControls();
}

// Does nothing on an empty group or without an explicit Yes. If the merge throws, Close is not
// reached.
void TF_Faturamento_Agrupar_Romaneios::B_GravaClick() {
  if (!grupo_.Active() || grupo_.IsEmpty()) return;
  if (ui::MessageDlg("Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  AgrupaRomaneios(conn_);
  Close();
}

namespace {

// As billing opens it: ROMANEIOS lists the chosen load lists ("12,15,20"), written to key 14.
const RegistraForm kAgrupar("TF_Faturamento_Agrupar_Romaneios", {"ROMANEIOS"},
                            [](db::Connection& conn, const ArgumentosForm& argumentos) {
                              // Rows left under key 14 by an earlier use would otherwise be merged
                              // along with the new group.
                              LimpaClausulaIn(conn, 14);
                              const std::string lista = argumentos.at("ROMANEIOS");
                              size_t inicio = 0;
                              // Cuts the text at each comma, the last piece ending at the text's
                              // end. For "12,15,20" the pieces start at 0, 3 and 6, and the next
                              // start, 9, exceeds the length 8 and ends the loop. Empty pieces are
                              // skipped, while a piece that is not a number stops the opening.
                              while (inicio <= lista.size()) {
                                const size_t fim = std::min(lista.find(',', inicio), lista.size());
                                const std::string numero = lista.substr(inicio, fim - inicio);
                                double valor = 0;
                                if (!numero.empty()) {
                                  if (!TryStrToFloat(numero, valor))
                                    throw Exception("não é um romaneio: " + numero);
                                  InsereClausulaIn(conn, 14, Variant(valor));
                                }
                                inicio = fim + 1;
                              }
                              data::Query grupo(&conn);
                              grupo.SQL.SetText(kSqlGrupoRomaneios);
                              grupo.Open();
                              TF_Faturamento_Agrupar_Romaneios d(conn, grupo);
                              d.ShowModal();
                            });

}  // namespace

}  // namespace kapro
