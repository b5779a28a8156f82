/*
 * Lists the sale invoices of one load list in a grid and writes each typed key to the database as
 * soon as its row is posted. Abre has to run first, because it stores the load list number that
 * the button's click and refresh work with. The closed state read from the database sets the
 * button's caption and locks the grid, and that caption then decides whether a click closes or
 * undoes.
 */
#include "billing/montagem/U_RemessaContaOrdem.h"

#include "billing/montagem/remessa_conta_ordem.h"
#include "billing/montagem/tela_distribuicao.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_RemessaContaOrdem::TF_RemessaContaOrdem(db::Connection& conn, QWidget* parent)
    : QWidget(parent), Q_NotaVendaAdquirente(&conn), conn_(conn) {
  setObjectName("tabRemessaContaOrdem");
  Q_NotaVendaAdquirente.SQL.SetText(montagem::kSqlNotaVendaAdquirente);
  // A post stays in the query's cache until AfterPost sends it through the update statement set
  // below.
  Q_NotaVendaAdquirente.SetCachedUpdates(true);
  UpNotaVendaAdquirente.ModifySQL.SetText(montagem::kSqlModificaNotaVendaAdquirente);
  Q_NotaVendaAdquirente.SetUpdateObject(&UpNotaVendaAdquirente);
  // The grid neither adds nor deletes rows.
  Q_NotaVendaAdquirente.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_NotaVendaAdquirente.BeforeDelete = [](data::DataSet&) { Abort(); };
  // The typed text is converted before the row is stored, so the row holds what ChaveArmazenada
  // returns and not what the user typed.
  Q_NotaVendaAdquirente.BeforePost = [](data::DataSet& q) {
    data::Field& chave = q.FieldByName("CHAVE_ACESSO_NOTA_VENDA");
    chave.SetValue(montagem::ChaveArmazenada(chave.Value()));
  };
  // The key shows through its mask "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9".
  Q_NotaVendaAdquirente.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("CHAVE_ACESSO_NOTA_VENDA").OnGetText = [](const data::Field& f,
                                                            std::string& texto, bool) {
      texto = f.IsNull() ? std::string() : f.AsString();
      // A partial key is shown as it stands; the cuts below count on exactly 44 characters.
      if (texto.size() != 44) return;
      // Each pair is an offset in the bare key and the literal placed before it. Offsets must
      // ascend, since ate - de is unsigned. The first cuts take characters 0-1, then 2-5, then
      // 6-7; eleven literals turn 44 characters into 55.
      static const std::pair<size_t, char> kLiterais[] = {
          {2, '-'},  {6, '-'},  {8, '.'},  {11, '.'}, {14, '/'}, {18, '-'},
          {20, '-'}, {22, '-'}, {25, '-'}, {34, '-'}, {43, '-'}};
      std::string mascarado;
      size_t de = 0;
      for (const auto& [ate, literal] : kLiterais) {
        mascarado += texto.substr(de, ate - de);
        mascarado += literal;
        de = ate;
      }
      texto = mascarado + texto.substr(de);
    };
  };
  Q_NotaVendaAdquirente.AfterPost = [](data::DataSet& q) {
    q.ApplyUpdates();
    q.CommitUpdates();
  };
  view_NotaVendaAdquirente = new ui::DBGrid("view_NotaVendaAdquirente", this);
  view_NotaVendaAdquirente->SetDataSource(&DS_NotaVendaAdquirente);
  ui::GridColumn chave =
      montagem::tela::Col("colChave", "CHAVE_ACESSO_NOTA_VENDA", "Chave Acesso", 430);
  chave.Editable = true;
  ui::GridColumn id = montagem::tela::Col("colId", "ID_NOTA_VENDA_ADQUIRENTE", "", 0);
  id.Visible = false;
  view_NotaVendaAdquirente->SetColumns(
      {montagem::tela::Col("colPedido", "SEQUENCIAL_PEDIDO", "Pedido", 80),
       montagem::tela::Col("colCliente", "CODIGO_ENTIDADE_CLIENTE", "Cliente", 80),
       montagem::tela::Col("colNome", "NOME_CLIENTE", "Nome", 240), chave, id});
  b_FecharRemessa = new ui::Button("b_FecharRemessa", "Fechar", this);
  b_FecharRemessa->setToolTip("Fechar Remessa");
  ui::Lay(this, ui::Column({ui::Grow(view_NotaVendaAdquirente),
                            ui::Row({ui::Stretch(), b_FecharRemessa})}));
  b_FecharRemessa->OnClick = [this] {
    ui::RunUserAction(this, [this] { b_FecharRemessaClick(); });
  };
}

TF_RemessaContaOrdem::~TF_RemessaContaOrdem() {
  // The grid is a child widget, destroyed by the QWidget base after the query and data source
  // members are gone, so it must let go of them here.
  view_NotaVendaAdquirente->SetDataSource(nullptr);
  Q_NotaVendaAdquirente.Close();
}

bool TF_RemessaContaOrdem::Visivel(db::Connection& conn, double romaneio) {
  return montagem::PossuiPedidosContaOrdem(conn, romaneio);
}

void TF_RemessaContaOrdem::Abre(double romaneio) {
  romaneio_ = romaneio;
  // Runs before the query opens, so that the rows it creates are in the list.
  montagem::CriaChavesContaOrdem(conn_, romaneio);
  Q_NotaVendaAdquirente.Close();
  Q_NotaVendaAdquirente.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(romaneio));
  Q_NotaVendaAdquirente.Open();
  AtualizaBotaoRemessa();
}

void TF_RemessaContaOrdem::AtualizaBotaoRemessa() {
  b_FecharRemessa->setEnabled(Q_NotaVendaAdquirente.Active() && !Q_NotaVendaAdquirente.IsEmpty());
  const bool fechada = montagem::RemessaFechada(conn_, romaneio_);
  b_FecharRemessa->setText(fechada ? "Desfazer Fechar" : "Fechar");
  b_FecharRemessa->setToolTip(fechada ? "Desfazer Fechamento Remessa" : "Fechar Remessa");
  view_NotaVendaAdquirente->SetReadOnly(fechada);
}

void TF_RemessaContaOrdem::b_FecharRemessaClick() {
  // The destructor refreshes the button on every way out, including an exception from the post or
  // the closing.
  struct Atualiza {
    TF_RemessaContaOrdem* tela;
    ~Atualiza() { tela->AtualizaBotaoRemessa(); }
  } atualiza{this};
  // A key still being edited is posted first, so that the closing works on the stored row.
  if (montagem::tela::Editando(Q_NotaVendaAdquirente)) Q_NotaVendaAdquirente.Post();
  // Must match the caption set in AtualizaBotaoRemessa; any other text takes the undo branch.
  if (b_FecharRemessa->text() == "Fechar")
    montagem::FechaRemessaContaOrdem(conn_, romaneio_, Q_NotaVendaAdquirente);
  else
    montagem::DesfazFechamentoRemessa(conn_, romaneio_, Q_NotaVendaAdquirente);
}

}  // namespace kapro
