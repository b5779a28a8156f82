/*
 * Edits one freight payment of a load list together with its two child lists, the payment's
 * components and the instalments of a payment on credit. The payment row belongs to the caller and
 * is reached through the data source passed in, while the child queries belong to the form and are
 * keyed by the payment's id. The payment is saved before a child is added, and after each child
 * dialog the list is read again. The exit handlers keep the bank details and CNPJ_EPEF mutually
 * exclusive, and the payment type decides whether instalments and an advance apply. Closing is
 * refused while the totals check returns a message.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_RomaneioPagamentoFrete.h"

#include "billing/romaneio/grade_romaneio.h"
#include "billing/romaneio/romaneio_banco.h"
#include "billing/romaneio/sql_romaneio.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

using romaneio::Coluna;

namespace {

ui::DBEdit* Edita(const char* nome, const char* campo, data::DataSource& ds, QWidget* pai) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(&ds);
  e->SetDataField(campo);
  return e;
}

// Never returns. The BeforePost checks rely on this: the first failed check shows its message and
// leaves through Abort, so the later checks do not run and the row is not posted.
[[noreturn]] void Erro(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  Abort();
}

// Judges the field's text after Apara instead of IsNull, so a field that holds an empty string
// also counts as empty. The rule that allows either bank details or CNPJ_EPEF rests on this test.
bool Vazio(const data::Field& f) {
  return romaneio::Apara(f.AsString()).empty();
}

// A column missing from the result is skipped without an error. It is called from the AfterOpen
// handlers, so the formats are set again whenever a child query is reopened.
void Formata(data::DataSet& q, std::initializer_list<const char*> campos, const char* formato) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->DisplayFormat = formato;
}

// A chosen value of a search, or Null.
Variant Pesquisa(db::Connection& conn, QWidget* dono, const std::string& sql) {
  TF_PesquisaGlobal5 pesquisa(&conn, dono);
  PesquisaArgs a;
  a.SQL = sql;
  // Column positions in the SELECT, counted from 1. Both searches of this form select the code
  // first and the name second, and the code is what comes back; a new search must keep that order.
  a.ResultField = 1;
  a.DefaultField = 2;
  return pesquisa.Open(a);
}

}  // namespace

// Builds and wires the whole form but opens no query. The controls for the payment are bound to
// the caller's data source, and the two child grids to queries owned here. Opening waits for
// FormShow, since the child queries take their parameter from MainTable.
TF_Faturamento_Detalhe_RomaneioPagamentoFrete::TF_Faturamento_Detalhe_RomaneioPagamentoFrete(
    db::Connection& conn, data::DataSource& pagamentos, QWidget* owner)
    : TF_DetailGrid5(owner), conn_(conn) {
  setObjectName("F_Faturamento_Detalhe_RomaneioPagamentoFrete");
  SetCaption("Detalhes Pagamento de Frete");
  resize(760, 560);
  B_Novo->setVisible(false);
  Novo1->setVisible(false);

  for (data::Query* q : {&Q_Tipo, &Q_Antecipacao, &Q_ComponentesPagFrete, &Q_InformacoesPagPrazo})
    q->SetConnection(&conn);
  Q_Tipo.SQL.SetText(
      "SELECT CODIGO, DESCRICAO, DESCRITIVO FROM KAPRO_FIS.V_TIPO_PAGAMENTO_FRETE ORDER BY CODIGO");
  // A constant list written as a query, so that the combo can read it through a data source like
  // the other lookup. The codes are text ('0', '1', '2'), and the chosen one goes into
  // ANTECIPACAO_PARCELA.
  Q_Antecipacao.SQL.SetText(
      "SELECT '0' CODIGO, 'Não permite antecipar ' DESCRICAO FROM KAPRO.DUAL UNION ALL SELECT "
      "'1', 'Permite antecipar as parcelas' FROM KAPRO.DUAL UNION ALL SELECT '2', 'Permite "
      "antecipar as parcelas mediante confirmação' FROM KAPRO.DUAL");

  QWidget* c = Client();
  DBEResponsavel = Edita("DBEResponsavel", "ID_RESPONSAVEL_PAGAMENTO", pagamentos, c);
  B_Entidade = new ui::SpeedButton("B_Entidade", "...", c);
  DBTEntidade = new ui::DBText("DBTEntidade", c);
  DBTEntidade->SetDataSource(&pagamentos);
  DBTEntidade->SetDataField("FANTASIA");
  DBLK_TipoPagamento = new ui::DBLookupComboBox("DBLK_TipoPagamento", c);
  DBLK_TipoPagamento->SetDataSource(&pagamentos);
  DBLK_TipoPagamento->SetDataField("TIPO_PAGAMENTO");
  DBLK_TipoPagamento->SetList(&DS_Tipo, "CODIGO", "DESCRITIVO");
  DBEValorFrete = Edita("DBEValorFrete", "VALOR_TOTAL_FRETE", pagamentos, c);
  DBECNPJ = Edita("DBECNPJ", "CNPJ_EPEF", pagamentos, c);
  DBEBanco = Edita("DBEBanco", "CODIGO_BANCO", pagamentos, c);
  B_Banco = new ui::SpeedButton("B_Banco", "...", c);
  DBT_Banco = new ui::DBText("DBT_Banco", c);
  DBT_Banco->SetDataSource(&pagamentos);
  DBT_Banco->SetDataField("NOME_BANCO");
  DBEAgencia = Edita("DBEAgencia", "AGENCIA", pagamentos, c);
  DBEDigito = Edita("DBEDigito", "DIGITO_AGENCIA", pagamentos, c);
  DBEChavePix = Edita("DBEChavePix", "CHAVE_PIX", pagamentos, c);
  DBEValorContrato = Edita("DBEValorContrato", "VALOR_CONTRATO", pagamentos, c);
  DBEVALORADIANTAMENTO = Edita("DBEVALORADIANTAMENTO", "VALOR_ADIANTAMENTO", pagamentos, c);
  DBCKAltoDesempenho =
      new ui::DBCheckBox("DBCKAltoDesempenho", "Operação de Transporte de Alto Desempenho", c);
  DBCKAltoDesempenho->SetDataSource(&pagamentos);
  DBCKAltoDesempenho->SetDataField("TRANSPORTE_ALTO_DESEMPENHO");
  DBCKAntecipaAdiantamento =
      new ui::DBCheckBox("DBCKAntecipaAdiantamento", "Permite antecipar o Adiantamento", c);
  DBCKAntecipaAdiantamento->SetDataSource(&pagamentos);
  DBCKAntecipaAdiantamento->SetDataField("PERMITE_ANTECIPAR_ADIANTAMENTO");
  DBLookupComboBox1 = new ui::DBLookupComboBox("DBLookupComboBox1", c);
  DBLookupComboBox1->SetDataSource(&pagamentos);
  DBLookupComboBox1->SetDataField("ANTECIPACAO_PARCELA");
  DBLookupComboBox1->SetList(&DS_Antecipacao, "CODIGO", "DESCRICAO");

  // Components and instalments.
  PGC_Informacoes = new ui::PageControl("PGC_Informacoes", c);
  TBS_Componentes =
      PGC_Informacoes->AddPage("TBS_Componentes", "Componentes do Pagamento do Frete");
  B_AddCompPag = new ui::Button("B_AddCompPag", "Adiciona", TBS_Componentes);
  B_ModPagFrete = new ui::Button("B_ModPagFrete", "Modifica", TBS_Componentes);
  B_ExcluiPagFrete = new ui::Button("B_ExcluiPagFrete", "Exclui", TBS_Componentes);
  CXG_Componentes = new ui::DBGrid("CXG_Componentes", TBS_Componentes);
  CXG_Componentes->SetDataSource(&DS_ComponentesPagFrete);
  // Rows are not typed in the grid. They are added, changed and removed through the component
  // dialog, which a double click opens as well.
  CXG_Componentes->SetReadOnly(true);
  CXG_Componentes->SetColumns(
      {Coluna("DESCRITIVO", "Tipo", 40), Coluna("VALOR_COMPONENTE", "Valor", 12)});
  ui::Lay(TBS_Componentes,
          ui::Column({ui::Row({B_AddCompPag, B_ModPagFrete, B_ExcluiPagFrete, ui::Stretch()}),
                      ui::Grow(CXG_Componentes)}));
  TBS_PagamentoPrazo =
      PGC_Informacoes->AddPage("TBS_PagamentoPrazo", "Informações do Pagamento a Prazo");
  B_AddInfoPrazo = new ui::Button("B_AddInfoPrazo", "Adiciona", TBS_PagamentoPrazo);
  B_ModPagPrazo = new ui::Button("B_ModPagPrazo", "Modifica", TBS_PagamentoPrazo);
  B_ExcluiPagPrazo = new ui::Button("B_ExcluiPagPrazo", "Exclui", TBS_PagamentoPrazo);
  CXG_InformacoesPag = new ui::DBGrid("CXG_InformacoesPag", TBS_PagamentoPrazo);
  CXG_InformacoesPag->SetDataSource(&DS_InformacoesPagPrazo);
  CXG_InformacoesPag->SetReadOnly(true);
  CXG_InformacoesPag->SetColumns({Coluna("DATA_VENCIMENTO", "Data Vencimento", 10),
                                  Coluna("VALOR_PARCELA", "Valor Parcela", 12)});
  ui::Lay(TBS_PagamentoPrazo,
          ui::Column({ui::Row({B_AddInfoPrazo, B_ModPagPrazo, B_ExcluiPagPrazo, ui::Stretch()}),
                      ui::Grow(CXG_InformacoesPag)}));

  ui::Lay(
      c, ui::Column(
             {ui::Fields(
                  {{"lblResponsavel",
                    "Responsável Pagamento",
                    {ui::Chars(DBEResponsavel, 8), B_Entidade, ui::Grow(DBTEntidade)}},
                   {"lblTipoPagamento", "Tipo Pagamento", {ui::Chars(DBLK_TipoPagamento, 24)}},
                   {"lblValorFrete", "Valor Total Frete", {ui::Chars(DBEValorFrete, 14)}},
                   {"lblCNPJ", "CNPJ da IPEF", {ui::Chars(DBECNPJ, 18)}},
                   {"lblBanco", "Banco", {ui::Chars(DBEBanco, 5), B_Banco, ui::Grow(DBT_Banco)}},
                   {"lblAgencia",
                    "Agência",
                    {ui::Chars(DBEAgencia, 8), ui::Caption("lblDigito", "Dígito"),
                     ui::Chars(DBEDigito, 2), ui::Stretch()}},
                   {"lblChavePix", "Chave PIX", {ui::Grow(DBEChavePix)}},
                   {"lblValorContrato", "Valor Contrato", {ui::Chars(DBEValorContrato, 14)}},
                   {"lblValorAdiantamento",
                    "Valor Adiantamento",
                    {ui::Chars(DBEVALORADIANTAMENTO, 14), DBCKAntecipaAdiantamento, ui::Stretch()}},
                   {"lblAntecipacao", "Antecipação Parcelas", {ui::Chars(DBLookupComboBox1, 40)}},
                   {DBCKAltoDesempenho, {}}}),
              ui::Grow(PGC_Informacoes)}));
  FirstTabField = DBEResponsavel;

  // The children of the payment.
  Q_ComponentesPagFrete.SQL.SetText(romaneio::kSqlComponentesPagFrete);
  // Posted changes are held by the query and written with the three statements of the update
  // object, so a new column has to be added to the SELECT and to these statements alike.
  Q_ComponentesPagFrete.SetCachedUpdates(true);
  UPD_ComponentesPagFrete.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE (ID_ROM_COMPONENTES_PAG_FRETE, "
      "ID_ROMANEIO_PAGAMENTO_FRETE, TIPO_COMPONENTE, VALOR_COMPONENTE, DESCRICAO) VALUES "
      "(:ID_ROM_COMPONENTES_PAG_FRETE, :ID_ROMANEIO_PAGAMENTO_FRETE, :TIPO_COMPONENTE, "
      ":VALOR_COMPONENTE, :DESCRICAO)");
  // The row's key and its payment id are left out of SET, so an edit cannot move a component to
  // another payment. The OLD_ parameter finds the stored row by the key it had before the edit.
  UPD_ComponentesPagFrete.ModifySQL.SetText(
      "UPDATE KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE SET TIPO_COMPONENTE = :TIPO_COMPONENTE, "
      "VALOR_COMPONENTE = :VALOR_COMPONENTE, DESCRICAO = :DESCRICAO WHERE "
      "ID_ROM_COMPONENTES_PAG_FRETE = :OLD_ID_ROM_COMPONENTES_PAG_FRETE");
  UPD_ComponentesPagFrete.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE WHERE ID_ROM_COMPONENTES_PAG_FRETE = "
      ":OLD_ID_ROM_COMPONENTES_PAG_FRETE");
  Q_ComponentesPagFrete.SetUpdateObject(&UPD_ComponentesPagFrete);
  // The parameter is set at each opening, so Close followed by Open is enough to follow the
  // current payment. No caller has to set it.
  Q_ComponentesPagFrete.BeforeOpen = [this](data::DataSet&) {
    Q_ComponentesPagFrete.ParamByName("ID_ROMANEIO_PAGAMENTO_FRETE").SetAsFloat(IdPagamento());
  };
  // The buttons are judged here, when the query opens, and not when rows change. That is one
  // reason why the click handlers close and reopen the query after their dialog. The add button is
  // left alone, since adding needs no current row.
  Q_ComponentesPagFrete.AfterOpen = [this](data::DataSet& q) {
    Formata(q, {"VALOR_COMPONENTE"}, ",0.00");
    B_ModPagFrete->setEnabled(!q.IsEmpty());
    B_ExcluiPagFrete->setEnabled(!q.IsEmpty());
  };
  // The insert statement takes both ids as parameters, so they are filled in as soon as the row is
  // begun: its own key from the sequence, and the payment id that ties it to this form's payment.
  Q_ComponentesPagFrete.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ROM_COMPONENTES_PAG_FRETE")
        .SetValue(Variant(ProximoSequencial(conn_, "KAPRO_FIS.SQ_ROM_COMPONENTES_PAG_FRETE")));
    q.FieldByName("ID_ROMANEIO_PAGAMENTO_FRETE").SetValue(Variant(IdPagamento()));
  };
  // Runs when the component dialog posts, because that dialog edits this same query. The value
  // only has to be present here; its sign and size are not tested.
  Q_ComponentesPagFrete.BeforePost = [](data::DataSet& q) {
    if (q.FieldByName("TIPO_COMPONENTE").IsNull())
      Erro("É necessário informar o Tipo do Componente. Por favor, verifique!");
    if (q.FieldByName("VALOR_COMPONENTE").IsNull())
      Erro("É necessário informar o Valor do Componente. Por favor, verifique!");
    // Type '99' is the one that needs a description. DBLK_TipoCloseUp of the component dialog
    // enables the description for the same code, so the two tests must change together.
    if (q.FieldByName("TIPO_COMPONENTE").AsString() == "99" && Vazio(q.FieldByName("DESCRICAO")))
      Erro("É necessário informar a Descrição. Por favor, verifique!");
  };

  Q_InformacoesPagPrazo.SQL.SetText(romaneio::kSqlInformacoesPagPrazo);
  Q_InformacoesPagPrazo.SetCachedUpdates(true);
  UPD_InformacoesPagPrazo.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO (ID_ROMANEIO_PAGAMENTO_PRAZO, "
      "ID_ROMANEIO_PAGAMENTO_FRETE, DATA_VENCIMENTO, VALOR_PARCELA) VALUES "
      "(:ID_ROMANEIO_PAGAMENTO_PRAZO, :ID_ROMANEIO_PAGAMENTO_FRETE, :DATA_VENCIMENTO, "
      ":VALOR_PARCELA)");
  UPD_InformacoesPagPrazo.ModifySQL.SetText(
      "UPDATE KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO SET DATA_VENCIMENTO = :DATA_VENCIMENTO, "
      "VALOR_PARCELA = :VALOR_PARCELA WHERE ID_ROMANEIO_PAGAMENTO_PRAZO = "
      ":OLD_ID_ROMANEIO_PAGAMENTO_PRAZO");
  UPD_InformacoesPagPrazo.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO WHERE ID_ROMANEIO_PAGAMENTO_PRAZO = "
      ":OLD_ID_ROMANEIO_PAGAMENTO_PRAZO");
  Q_InformacoesPagPrazo.SetUpdateObject(&UPD_InformacoesPagPrazo);
  Q_InformacoesPagPrazo.BeforeOpen = [this](data::DataSet&) {
    Q_InformacoesPagPrazo.ParamByName("ID_ROMANEIO_PAGAMENTO_FRETE").SetAsFloat(IdPagamento());
  };
  Q_InformacoesPagPrazo.AfterOpen = [this](data::DataSet& q) {
    Formata(q, {"VALOR_PARCELA"}, ",0.00");
    Formata(q, {"DATA_VENCIMENTO"}, "dd/mm/yyyy");
    B_ModPagPrazo->setEnabled(!q.IsEmpty());
    B_ExcluiPagPrazo->setEnabled(!q.IsEmpty());
  };
  Q_InformacoesPagPrazo.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ROMANEIO_PAGAMENTO_PRAZO")
        .SetValue(Variant(ProximoSequencial(conn_, "KAPRO_FIS.SQ_ROMANEIO_PAGAMENTO_PRAZO")));
    q.FieldByName("ID_ROMANEIO_PAGAMENTO_FRETE").SetValue(Variant(IdPagamento()));
  };
  Q_InformacoesPagPrazo.BeforePost = [this](data::DataSet&) { Q_InformacoesPagPrazoBeforePost(); };

  // The handler outlives this constructor, so it keeps its own copy of the method pointer and of
  // this. A reference to the local f would dangle once the constructor ends.
  auto acao = [this](ui::Button* b, void (TF_Faturamento_Detalhe_RomaneioPagamentoFrete::*f)()) {
    b->OnClick = [this, f] { RunAction([this, f] { (this->*f)(); }); };
  };
  using F = TF_Faturamento_Detalhe_RomaneioPagamentoFrete;
  acao(B_AddCompPag, &F::B_AddCompPagClick);
  acao(B_ModPagFrete, &F::B_ModPagFreteClick);
  acao(B_ExcluiPagFrete, &F::B_ExcluiPagFreteClick);
  acao(B_AddInfoPrazo, &F::B_AddInfoPrazoClick);
  acao(B_ModPagPrazo, &F::B_ModPagPrazoClick);
  acao(B_ExcluiPagPrazo, &F::B_ExcluiPagPrazoClick);
  CXG_Componentes->OnDblClick = [this] { RunAction([this] { B_ModPagFreteClick(); }); };
  CXG_InformacoesPag->OnDblClick = [this] { RunAction([this] { B_ModPagPrazoClick(); }); };
  B_Entidade->OnClick = [this] { RunAction([this] { B_EntidadeClick(); }); };
  B_Banco->OnClick = [this] { RunAction([this] { B_BancoClick(); }); };
  auto saida = [this](ui::DBEdit* e, void (TF_Faturamento_Detalhe_RomaneioPagamentoFrete::*f)()) {
    e->OnExit = [this, f] { RunAction([this, f] { (this->*f)(); }); };
  };
  saida(DBEResponsavel, &F::DBEResponsavelExit);
  saida(DBEBanco, &F::DBEBancoExit);
  saida(DBEAgencia, &F::DBEAgenciaExit);
  saida(DBEDigito, &F::DBEDigitoExit);
  saida(DBECNPJ, &F::DBECNPJExit);
  saida(DBEVALORADIANTAMENTO, &F::DBEVALORADIANTAMENTOExit);
  // Qt emits activated when the user picks an entry, not when the code changes the value. So
  // DBLK_TipoPagamentoCloseUp can put the type back to 1 without being called again, and FormShow
  // has to call it by hand for the loaded row.
  QObject::connect(DBLK_TipoPagamento, &QComboBox::activated, this,
                   [this] { RunAction([this] { DBLK_TipoPagamentoCloseUp(); }); });
  // Starts on the components page, which is shown for any payment type. The instalments page may
  // be hidden by DBLK_TipoPagamentoCloseUp.
  PGC_Informacoes->setCurrentIndex(0);
}

// The controls go first, while the queries and data sources they are bound to still exist. C++
// destroys the members of this class before the base class, so leaving the controls to the base
// would let them outlive what they point to.
TF_Faturamento_Detalhe_RomaneioPagamentoFrete::~TF_Faturamento_Detalhe_RomaneioPagamentoFrete() {
  DestroyControls();
}

// True while the payment row accepts writes. The exit handlers also run from FormShow, possibly on
// a row that is only being displayed, so they test this before they set or clear a field.
bool TF_Faturamento_Detalhe_RomaneioPagamentoFrete::Editando() {
  const data::DataSetState s = Pagamento().State();
  return s == data::DataSetState::Edit || s == data::DataSetState::Insert;
}

// Gives 0 when no table is attached yet, so the callers need no null test of their own. The child
// queries, the new child rows and the totals check all use this id.
double TF_Faturamento_Detalhe_RomaneioPagamentoFrete::IdPagamento() {
  return MainTable ? MainTable->FieldByName("ID_ROMANEIO_PAGAMENTO_FRETE").AsFloat() : 0;
}

// Closing comes first so that Open runs the BeforeOpen handlers again and the lists are read for
// the current payment id.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::ReabreFilhos() {
  for (data::Query* q : {&Q_ComponentesPagFrete, &Q_InformacoesPagPrazo}) {
    q->Close();
    q->Open();
  }
}

// The order matters. The children are opened before DBLK_TipoPagamentoCloseUp, which asks
// PossuiParcelas about the instalments query; on a closed query it would find none and skip the
// confirmation. The exit handlers are called by hand to bring the names and enabled states in line
// with the loaded row.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::FormShow() {
  TF_DetailGrid5::FormShow();
  Q_Tipo.Close();
  Q_Tipo.Open();
  if (!Pagamento().FieldByName("ID_RESPONSAVEL_PAGAMENTO").IsNull()) DBEResponsavelExit();
  Q_Antecipacao.Close();
  Q_Antecipacao.Open();
  ReabreFilhos();
  DBLK_TipoPagamentoCloseUp();
  // Set before DBECNPJExit so that the handler sees no change from locked to unlocked and does not
  // pull the focus to the bank. If a row in edit carries both CNPJ_EPEF and a bank, DBECNPJExit
  // clears the bank fields, and the next line then finds the bank code empty and leaves the CNPJ
  // enabled.
  HabilitaDadosBancarios(Vazio(Pagamento().FieldByName("CNPJ_EPEF")));
  DBECNPJExit();
  HabilitaCnpjIpef(Vazio(Pagamento().FieldByName("CODIGO_BANCO")));
}

// The totals are checked by payment id over the connection, not from what the controls show. An
// empty text means accepted. Otherwise the row is put back in edit, so that it can be corrected,
// and caNone keeps the form open; the base FormClose is then not reached.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::FormClose(ui::CloseAction& action) {
  const std::string recusa = romaneio::ConfereTotaisPagamentoFrete(conn_, IdPagamento());
  if (!recusa.empty()) {
    ui::MessageDlg(recusa, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    if (!Editando()) Pagamento().Edit();
    action = ui::CloseAction::caNone;
    return;
  }
  TF_DetailGrid5::FormClose(action);
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::HabilitaCnpjIpef(bool habilita) {
  DBECNPJ->setEnabled(habilita);
}

// Bank, branch, digit and the bank search are locked and unlocked as one group; the PIX key is not
// part of it. The list's element type is written out because the controls are of different classes
// and a plain braced list would not deduce a common one.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::HabilitaDadosBancarios(bool habilita) {
  for (QWidget* w : std::initializer_list<QWidget*>{DBEBanco, DBEAgencia, DBEDigito, B_Banco})
    w->setEnabled(habilita);
}

// Allows the early-payment box only with an advance above zero, and resets the stored permission
// to 0 otherwise. It returns true just on the change from disabled to enabled. With the advance
// going from 0 to 500 the first call returns true and the exit handler moves the focus to the box;
// leaving the field again at 500 returns false and the focus is not moved.
bool TF_Faturamento_Detalhe_RomaneioPagamentoFrete::HabilitaAntecipacaoAdiantamento() {
  const bool antes = DBCKAntecipaAdiantamento->isEnabled();
  const bool habilita = Pagamento().FieldByName("VALOR_ADIANTAMENTO").AsFloat() > 0;
  DBCKAntecipaAdiantamento->setEnabled(habilita);
  if (!habilita && Pagamento().FieldByName("PERMITE_ANTECIPAR_ADIANTAMENTO").AsFloat() == 1 &&
      Editando())
    Pagamento().FieldByName("PERMITE_ANTECIPAR_ADIANTAMENTO").SetValue(Variant(0));
  return habilita && !antes;
}

// Active is tested first so that a query not yet opened counts as having no instalments.
bool TF_Faturamento_Detalhe_RomaneioPagamentoFrete::PossuiParcelas() {
  return Q_InformacoesPagPrazo.Active() && !Q_InformacoesPagPrazo.IsEmpty();
}

// Type 1 is payment in instalments; type 0 allows neither instalments nor an advance. A type not
// yet chosen is tested for explicitly, so it neither deletes anything nor shows the instalments
// page. The first block changes data and runs only in edit; the lines after it set the controls in
// any state.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DBLK_TipoPagamentoCloseUp() {
  data::Query& p = Pagamento();
  // This refers to the field itself and is not a copy of its value. When the user answers No and
  // the type is written back to 1, the test for prazo below sees the 1.
  const data::Field& tipo = p.FieldByName("TIPO_PAGAMENTO");
  if (!tipo.IsNull() && tipo.AsFloat() == 0 && Editando()) {
    if (PossuiParcelas()) {
      if (ui::MessageDlg("Deseja realmente Mudar o Tipo Pagamento? Pois Existe Lançamentos de "
                         "Parcela. Se Continuar Será Apagada.",
                         ui::MsgDlgType::Confirmation,
                         {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
        // The delete runs directly on the connection and not through the query's cached updates,
        // so the query has to be reopened for the rows to leave the grid.
        conn_.ExecSQL(
            "DELETE FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO WHERE ID_ROMANEIO_PAGAMENTO_FRETE = "
            ":P",
            {Variant(IdPagamento())});
        Q_InformacoesPagPrazo.Close();
        Q_InformacoesPagPrazo.Open();
      } else {
        // Refusing restores type 1, so the next test fails and the advance is kept. With two
        // instalments and an advance of 300, Yes ends with type 0, no instalments and an advance
        // of 0; No ends with type 1 and both unchanged.
        p.FieldByName("TIPO_PAGAMENTO").SetValue(Variant(1));
      }
    }
    if (p.FieldByName("TIPO_PAGAMENTO").AsFloat() == 0 &&
        p.FieldByName("VALOR_ADIANTAMENTO").AsFloat() > 0)
      p.FieldByName("VALOR_ADIANTAMENTO").SetValue(Variant(0));
  }
  const bool prazo = !tipo.IsNull() && tipo.AsFloat() == 1;
  PGC_Informacoes->setTabVisible(PGC_Informacoes->indexOf(TBS_PagamentoPrazo), prazo);
  HabilitaCampo(DBEVALORADIANTAMENTO, prazo);
  // Comes last because it reads the advance, which the block above may just have set to 0. The
  // result is ignored: choosing a type does not move the focus.
  HabilitaAntecipacaoAdiantamento();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DBEVALORADIANTAMENTOExit() {
  if (HabilitaAntecipacaoAdiantamento()) DBCKAntecipaAdiantamento->setFocus();
}

// Fills in the name for the code typed. An unknown code is reported and cleared with its name, and
// the focus goes back to the edit. Unlike DBEBancoExit it does not abort, so a caller such as
// FormShow carries on with its remaining steps.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DBEResponsavelExit() {
  data::Query& p = Pagamento();
  const Variant id = p.FieldByName("ID_RESPONSAVEL_PAGAMENTO").Value();
  if (id.IsNullOrEmpty()) return;
  const Variant fantasia =
      BuscaValorCampo(conn_, "KAPRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id);
  // Existence is asked through the id and not through the name, because an entity may be
  // registered with an empty FANTASIA and must not be reported as not found.
  const bool existe =
      !BuscaValorCampo(conn_, "KAPRO_VEN.ENTIDADE", "ID_ENTIDADE", "ID_ENTIDADE", "", id)
           .IsNullOrEmpty();
  if (existe) {
    if (Editando()) p.FieldByName("FANTASIA").SetValue(fantasia);
    return;
  }
  ui::MessageDlg("Entidade não encontrada. Por favor, verifique!", ui::MsgDlgType::Error,
                 {ui::ModalResult::Ok});
  DBEResponsavel->setFocus();
  if (Editando()) {
    p.FieldByName("ID_RESPONSAVEL_PAGAMENTO").Clear();
    p.FieldByName("FANTASIA").Clear();
  }
}

// Checks the bank, fills in its name and applies the either-or rule with CNPJ_EPEF. An empty code
// is accepted and just clears the name.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DBEBancoExit() {
  data::Query& p = Pagamento();
  const std::string banco = romaneio::Apara(p.FieldByName("CODIGO_BANCO").AsString());
  if (banco.empty()) {
    if (Editando()) p.FieldByName("NOME_BANCO").Clear();
  } else {
    double codigo = 0;
    // The code is held as text but looked up as a number, so "001" searches for 1 while the field
    // keeps what was typed. Text that is not a number is treated as not found without asking the
    // database.
    const Variant nome =
        TryStrToFloat(banco, codigo)
            ? BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", Variant(codigo))
            : Variant::Null();
    if (nome.IsNullOrEmpty()) {
      ui::MessageDlg("Banco não encontrado. Por favor, verifique!", ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
      DBEBanco->setFocus();
      if (Editando()) {
        p.FieldByName("CODIGO_BANCO").Clear();
        p.FieldByName("NOME_BANCO").Clear();
      }
      // Stops here so that nothing after a refused bank runs: CNPJ_EPEF is not cleared and its
      // enabled state stays as it was.
      Abort();
    }
    if (Editando()) p.FieldByName("NOME_BANCO").SetValue(nome);
    if (Editando() && !Vazio(p.FieldByName("CNPJ_EPEF"))) p.FieldByName("CNPJ_EPEF").Clear();
  }
  // CNPJ_EPEF opens again only when all three bank fields are empty. If the bank is cleared but
  // branch 1234 remains, it stays locked. The branch and digit handlers repeat the same condition,
  // so a change here belongs there too.
  HabilitaCnpjIpef(Vazio(p.FieldByName("CODIGO_BANCO")) && Vazio(p.FieldByName("AGENCIA")) &&
                   Vazio(p.FieldByName("DIGITO_AGENCIA")));
}

// A branch typed on its own is enough to drop CNPJ_EPEF. The branch is not looked up; only whether
// it is empty counts.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DBEAgenciaExit() {
  data::Query& p = Pagamento();
  if (Editando() && !Vazio(p.FieldByName("AGENCIA")) && !Vazio(p.FieldByName("CNPJ_EPEF")))
    p.FieldByName("CNPJ_EPEF").Clear();
  HabilitaCnpjIpef(Vazio(p.FieldByName("CODIGO_BANCO")) && Vazio(p.FieldByName("AGENCIA")) &&
                   Vazio(p.FieldByName("DIGITO_AGENCIA")));
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DBEDigitoExit() {
  data::Query& p = Pagamento();
  if (Editando() && !Vazio(p.FieldByName("DIGITO_AGENCIA")) && !Vazio(p.FieldByName("CNPJ_EPEF")))
    p.FieldByName("CNPJ_EPEF").Clear();
  HabilitaCnpjIpef(Vazio(p.FieldByName("CODIGO_BANCO")) && Vazio(p.FieldByName("AGENCIA")) &&
                   Vazio(p.FieldByName("DIGITO_AGENCIA")));
}

// The opposite direction of the rule: a filled CNPJ_EPEF clears the bank, its name, the branch and
// the digit, then locks them.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::DBECNPJExit() {
  data::Query& p = Pagamento();
  if (Editando() && !Vazio(p.FieldByName("CNPJ_EPEF")) &&
      (!Vazio(p.FieldByName("CODIGO_BANCO")) || !Vazio(p.FieldByName("AGENCIA")) ||
       !Vazio(p.FieldByName("DIGITO_AGENCIA"))))
    for (const char* c : {"CODIGO_BANCO", "NOME_BANCO", "AGENCIA", "DIGITO_AGENCIA"})
      p.FieldByName(c).Clear();
  const bool antes = DBEBanco->isEnabled();
  HabilitaDadosBancarios(Vazio(p.FieldByName("CNPJ_EPEF")));
  // Moves the focus only when emptying the CNPJ has just unlocked the bank: it was disabled before
  // the call and is enabled now. A CNPJ that was empty all along leaves the focus alone, and so
  // does a form not yet visible.
  if (!antes && DBEBanco->isEnabled() && isVisible()) DBEBanco->setFocus();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_EntidadeClick() {
  const Variant v =
      Pesquisa(conn_, this,
               "SELECT ID_ENTIDADE \"Código\", NOME \"Nome\", FANTASIA \"Nome Fantasia\" FROM "
               "KAPRO_VEN.ENTIDADE ORDER BY ID_ENTIDADE");
  if (v.IsNullOrEmpty()) return;
  // The row must be in edit before the field is written, and DBEResponsavelExit fills in the name
  // only in that state. A cancelled search has already returned, so it does not put the row in
  // edit.
  if (!Editando()) Pagamento().Edit();
  Pagamento().FieldByName("ID_RESPONSAVEL_PAGAMENTO").SetValue(v);
  DBEResponsavelExit();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_BancoClick() {
  const Variant v = Pesquisa(conn_, this,
                             "SELECT CODIGO_BANCO \"Código\", NOME \"Nome\" FROM KAPRO_FIN.BANCO "
                             "ORDER BY CODIGO_BANCO");
  if (v.IsNullOrEmpty()) return;
  if (!Editando()) Pagamento().Edit();
  // Written as text, the form in which DBEBancoExit reads it back. That handler then fills in the
  // name and clears CNPJ_EPEF, as if the code had been typed.
  Pagamento().FieldByName("CODIGO_BANCO").SetValue(Variant(v.AsString()));
  DBEBancoExit();
}

// Writes the payment before a child row is added, so that the child refers to a payment already
// saved, and returns it to edit so the user can go on. If Grava leaves by an exception, the child
// dialog is not opened. A row that is not being edited has nothing to save.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::GravaPagamento() {
  if (Editando()) {
    Grava();
    Pagamento().Edit();
  }
}

// The dialog works on this form's own query, so the AfterInsert and BeforePost handlers set in the
// constructor apply to the row typed there.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_AddCompPagClick() {
  GravaPagamento();
  TF_Faturamento_Detalhe_RomaneioCompPagFrete dialogo(conn_, DS_ComponentesPagFrete, this);
  dialogo.NovoRegistro(Q_ComponentesPagFrete);
  Q_ComponentesPagFrete.Close();
  Q_ComponentesPagFrete.Open();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_ModPagFreteClick() {
  // The button's state is tested here as well because a double click on the grid calls this method
  // directly, even with the button disabled or the list empty.
  if (!B_ModPagFrete->isEnabled() || Q_ComponentesPagFrete.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioCompPagFrete dialogo(conn_, DS_ComponentesPagFrete, this);
  dialogo.AlteraRegistro(Q_ComponentesPagFrete);
  Q_ComponentesPagFrete.Close();
  Q_ComponentesPagFrete.Open();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_ExcluiPagFreteClick() {
  if (!B_ExcluiPagFrete->isEnabled() || Q_ComponentesPagFrete.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioCompPagFrete dialogo(conn_, DS_ComponentesPagFrete, this);
  dialogo.ExcluiRegistro(Q_ComponentesPagFrete, true, 0);
  Q_ComponentesPagFrete.Close();
  Q_ComponentesPagFrete.Open();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_AddInfoPrazoClick() {
  GravaPagamento();
  TF_Faturamento_Detalhe_RomaneioInfoPagPrazo dialogo(DS_InformacoesPagPrazo, this);
  dialogo.NovoRegistro(Q_InformacoesPagPrazo);
  Q_InformacoesPagPrazo.Close();
  Q_InformacoesPagPrazo.Open();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_ModPagPrazoClick() {
  if (!B_ModPagPrazo->isEnabled() || Q_InformacoesPagPrazo.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioInfoPagPrazo dialogo(DS_InformacoesPagPrazo, this);
  dialogo.AlteraRegistro(Q_InformacoesPagPrazo);
  Q_InformacoesPagPrazo.Close();
  Q_InformacoesPagPrazo.Open();
}

void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::B_ExcluiPagPrazoClick() {
  if (!B_ExcluiPagPrazo->isEnabled() || Q_InformacoesPagPrazo.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioInfoPagPrazo dialogo(DS_InformacoesPagPrazo, this);
  dialogo.ExcluiRegistro(Q_InformacoesPagPrazo, true, 0);
  Q_InformacoesPagPrazo.Close();
  Q_InformacoesPagPrazo.Open();
}

// Checks the instalment in order: date present, value present, value above zero, and then the date
// against the other instalments of the payment. The first failure stops the post.
void TF_Faturamento_Detalhe_RomaneioPagamentoFrete::Q_InformacoesPagPrazoBeforePost() {
  data::Query& q = Q_InformacoesPagPrazo;
  const data::Field& vencimento = q.FieldByName("DATA_VENCIMENTO");
  if (vencimento.IsNull())
    Erro("É necessário informar a Data de Vencimento. Por favor, verifique!");
  if (q.FieldByName("VALOR_PARCELA").IsNull())
    Erro("É necessário informar o Valor Parcela. Por favor, verifique!");
  if (q.FieldByName("VALOR_PARCELA").AsFloat() <= 0)
    Erro("O Valor Parcela deve ser maior que Zero. Por favor, verifique!");
  // An instalment may not fall before another one of the payment (the same day is accepted).
  const bool mudou =
      q.State() == data::DataSetState::Insert || !(vencimento.Value() == vencimento.OldValue());
  const double pagamento = q.FieldByName("ID_ROMANEIO_PAGAMENTO_FRETE").AsFloat();
  // An unchanged date is not compared again, so the value of an early instalment can be corrected
  // although later ones exist. With 10/03 and 10/04 stored, a new 20/03 is refused because 10/04
  // is later, while 10/04 or 15/04 passes. The row's own id is excluded from the count, and TRUNC
  // compares whole days.
  if (mudou && pagamento > 0) {
    const Variant posteriores = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO WHERE "
        "ID_ROMANEIO_PAGAMENTO_FRETE = :P AND ID_ROMANEIO_PAGAMENTO_PRAZO <> :I AND "
        "TRUNC(DATA_VENCIMENTO) > TRUNC(:D)",
        {Variant(pagamento), Variant(q.FieldByName("ID_ROMANEIO_PAGAMENTO_PRAZO").AsFloat()),
         Variant(vencimento.AsDateTime())});
    if (!posteriores.IsNullOrEmpty() && posteriores.AsFloat() > 0)
      Erro(
          "A Data de Vencimento da Parcela precisa ser Maior que o Vencimento Anterior. Por "
          "favor, verifique!");
  }
}

// --- Component ----------------------------------------------------------------------------

TF_Faturamento_Detalhe_RomaneioCompPagFrete::TF_Faturamento_Detalhe_RomaneioCompPagFrete(
    db::Connection& conn, data::DataSource& componentes, QWidget* owner)
    : TF_DetailGrid5(owner) {
  // The component dialog has no rules for posting of its own: the row belongs to the payment
  // form's query, whose BeforePost checks it. The connection serves only the list of types.
  setObjectName("F_Faturamento_Detalhe_RomaneioCompPagFrete");
  SetCaption("Detalhes Componentes do Pagamento do Frete");
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  Q_TipoComponente.SetConnection(&conn);
  Q_TipoComponente.SQL.SetText(
      "SELECT CODIGO, CODIGO || ' - ' || DESCRICAO DESCRITIVO FROM "
      "KAPRO_FIS.V_TIPO_COMPONENTE_FRETE ORDER BY CODIGO");
  QWidget* c = Client();
  DBLK_Tipo = new ui::DBLookupComboBox("DBLK_Tipo", c);
  DBLK_Tipo->SetDataSource(&componentes);
  DBLK_Tipo->SetDataField("TIPO_COMPONENTE");
  DBLK_Tipo->SetList(&DS_TipoComponente, "CODIGO", "DESCRITIVO");
  DBEValorComponente = Edita("DBEValorComponente", "VALOR_COMPONENTE", componentes, c);
  DBEDescricao = Edita("DBEDescricao", "DESCRICAO", componentes, c);
  // Starts locked; FormShow opens it if the loaded component is of type '99'.
  DBEDescricao->setEnabled(false);
  ui::Lay(c, ui::Fields({{"lblTipo", "Tipo", {ui::Chars(DBLK_Tipo, 40)}},
                         {"lblValor", "Valor", {ui::Chars(DBEValorComponente, 14)}},
                         {"lblDescricao", "Descrição", {ui::Chars(DBEDescricao, 40)}}}));
  FirstTabField = DBLK_Tipo;
  QObject::connect(DBLK_Tipo, &QComboBox::activated, this,
                   [this] { RunAction([this] { DBLK_TipoCloseUp(); }); });
}

TF_Faturamento_Detalhe_RomaneioCompPagFrete::~TF_Faturamento_Detalhe_RomaneioCompPagFrete() {
  DestroyControls();
}

// The type rule is applied by hand after the list is opened, since loading a row does not count as
// the user choosing an entry.
void TF_Faturamento_Detalhe_RomaneioCompPagFrete::FormShow() {
  TF_DetailGrid5::FormShow();
  Q_TipoComponente.Close();
  Q_TipoComponente.Open();
  DBLK_TipoCloseUp();
}

// Only type '99' carries a description. Changing from '99' to another type clears the text and
// locks the edit, and going back to '99' starts with an empty description, which must be typed
// again to pass BeforePost. MainTable must be set before this runs, as it is not tested for null.
void TF_Faturamento_Detalhe_RomaneioCompPagFrete::DBLK_TipoCloseUp() {
  const bool outro = MainTable->FieldByName("TIPO_COMPONENTE").AsString() == "99";
  DBEDescricao->setEnabled(outro);
  const data::DataSetState s = MainTable->State();
  // Testing for null first avoids writing to a row whose description is already empty, and the
  // state test keeps a row that is only displayed untouched.
  if (!outro && (s == data::DataSetState::Edit || s == data::DataSetState::Insert) &&
      !MainTable->FieldByName("DESCRICAO").IsNull())
    MainTable->FieldByName("DESCRICAO").Clear();
}

// --- Instalment ---------------------------------------------------------------------------

TF_Faturamento_Detalhe_RomaneioInfoPagPrazo::TF_Faturamento_Detalhe_RomaneioInfoPagPrazo(
    data::DataSource& parcelas, QWidget* owner)
    : TF_DetailGrid5(owner) {
  // The instalment dialog needs neither a connection nor a lookup list. Its two edits write to the
  // payment form's query, and Q_InformacoesPagPrazoBeforePost checks date and value when the row
  // is posted.
  setObjectName("F_Faturamento_Detalhe_RomaneioInfoPagPrazo");
  SetCaption("Detalhes Informações do Pagamento a Prazo");
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  QWidget* c = Client();
  DBDE_Vencimento = Edita("DBDE_Vencimento", "DATA_VENCIMENTO", parcelas, c);
  DBEValorContrato = Edita("DBEValorContrato", "VALOR_PARCELA", parcelas, c);
  ui::Lay(c, ui::Fields({{"lblVencimento", "Data Vencimento", {ui::Chars(DBDE_Vencimento, 10)}},
                         {"lblValorParcela", "Valor Parcela", {ui::Chars(DBEValorContrato, 14)}}}));
  FirstTabField = DBDE_Vencimento;
}

}  // namespace kapro
