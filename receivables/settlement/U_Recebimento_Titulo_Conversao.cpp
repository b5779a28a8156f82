/*
 * Replaces the titles chosen in the settlement form with new titles of the same total value. The
 * origin lines live in the form's query and in WORK_RECEBIMENTO, while the new titles stay in a
 * cached query here and are edited one at a time in the detail form. Inserting proposes the value
 * still missing and copies data from the origin, and posting checks species and account. OK
 * compares both totals, copies the new titles into a list for GravaConversao and then runs the
 * settlement form's own action. Summing the new titles moves the query's cursor, so it must not
 * happen while one is being edited.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Conversao.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/liquidacao.h"
#include "receivables/settlement/pesquisa.h"

namespace kapro {

// Points to the dialog built last. The destructor clears it only if it still points to that same
// dialog, so destroying an older one does not wipe out a newer one.
TF_Recebimento_Titulo_Conversao* F_Recebimento_Titulo_Conversao = nullptr;

namespace {

// The data field's name also serves as the column's name; without a format the display format
// stays empty.
ui::GridColumn Coluna(const char* campo, const char* legenda, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(campo, campo, legenda);
  c.DisplayFormat = formato;
  return c;
}

// Null and empty become "", which lets names and optional texts be joined or copied without a test
// at each use.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// One edit of the detail form: the field it is bound to, its caption and its width in characters.
struct CampoDestino {
  const char* coluna;
  const char* legenda;
  int largura;
};
// The order matters twice: it numbers the edits from DBEdit1 and is the index used by the layout.
// VALOR is at index 13, so its edit is DBEdit14. The 21 rows match f(0) to f(20), and a new row
// also needs its own call there.
const CampoDestino kCampos[] = {{"CODIGO_EMPRESA_LOCAL", "Local", 6},
                                {"CODIGO_EMPRESA", "Empresa", 6},
                                {"CODIGO_ESPECIE", "Espécie", 6},
                                {"NUMERO_TITULO", "Número", 16},
                                {"CODIGO_REPRESENTANTE", "Agente", 8},
                                {"CODIGO_CLIENTE", "Cliente", 8},
                                {"CODIGO_EMPENHO", "Empenho", 8},
                                {"ID_ESPECIE_COBRANCA", "Espécie Cobrança", 8},
                                {"CODIGO_BANCO", "Banco", 5},
                                {"DATA_EMISSAO", "Emissão", 10},
                                {"DATA_VENCIMENTO_ORIGINAL", "Vencimento Original", 10},
                                {"DATA_VENCIMENTO", "Vencimento", 10},
                                {"CODIGO_INDICE", "Moeda", 5},
                                {"VALOR", "Valor", 14},
                                {"MULTA", "Multa", 10},
                                {"MORA_DIARIA", "Mora Diária", 10},
                                {"DESCONTO", "Desconto", 8},
                                {"DATA_DESCONTO", "%  até", 10},
                                {"NUMERO_TITULO_BANCO", "Nº Título Banco", 16},
                                {"DESPESAS", "Despesas", 10},
                                {"OBSERVACAO", "Observação", 40}};

}  // namespace

TF_Recebimento_Titulo_Conversao_Detalhe::TF_Recebimento_Titulo_Conversao_Detalhe(
    db::Connection& conn, TF_Recebimento_Titulo_Conversao& dialogo)
    : TF_DetailGrid2(&dialogo), conn_(conn), dialogo_(dialogo) {
  setObjectName("F_Recebimento_Titulo_Conversao_Detalhe");
  SetCaption("Detalhes Recebimento");
  resize(600, 640);
  QWidget* c = Client();
  // The edits work directly on the dialog's cached titles, so what is typed here reaches the
  // dialog's list without being copied.
  const ui::Binder b{&dialogo.DS_Titulo_Destino};
  lbCliente = new ui::Label("lbCliente", "", c);
  lbEmpenho = new ui::Label("lbEmpenho", "Empenho", c);
  int i = 1;
  for (const CampoDestino& d : kCampos)
    Campos[d.coluna] = b.Edit("DBEdit" + std::to_string(i++), d.coluna);
  // The client comes from the origin title and is not to be changed by typing.
  Campos.at("CODIGO_CLIENTE")->SetReadOnly(true);
  // Builds the layout entry for one row of kCampos. The client also shows its name beside the
  // code, and the account uses the lbEmpenho object as its caption so that FormShow can change the
  // text later.
  auto f = [&](int k) {
    const CampoDestino& d = kCampos[k];
    ui::DBEdit* e = Campos.at(d.coluna);
    if (std::string(d.coluna) == "CODIGO_CLIENTE")
      return ui::Field{std::string("lbl") + d.coluna,
                       d.legenda,
                       {ui::Chars(e, d.largura), ui::Grow(ui::Chars(lbCliente, 30))}};
    if (std::string(d.coluna) == "CODIGO_EMPENHO")
      return ui::Field{lbEmpenho, {ui::Chars(e, d.largura)}};
    return ui::Field{std::string("lbl") + d.coluna, d.legenda, {ui::Chars(e, d.largura)}};
  };
  Campos.at("DATA_VENCIMENTO_ORIGINAL")->OnExit = [this] {
    RunAction([this] { VencimentoOriginalExit(); });
  };
  ui::Lay(c, ui::Column({ui::Fields({f(0),  f(1),  f(2),  f(3),  f(4),  f(5),  f(6),
                                     f(7),  f(8),  f(9),  f(10), f(11), f(12), f(13),
                                     f(14), f(15), f(16), f(17), f(18), f(19), f(20)}),
                         ui::Stretch()}));
  OnShow = [this] { FormShow(); };
}

TF_Recebimento_Titulo_Conversao_Detalhe::~TF_Recebimento_Titulo_Conversao_Detalhe() {
  DestroyControls();
}

void TF_Recebimento_Titulo_Conversao_Detalhe::FormShow() {
  FirstTabField = Campos.at("CODIGO_EMPRESA_LOCAL");
  TF_DetailGrid2::FormShow();
  data::Query& q = dialogo_.Q_Titulo_Destino;
  lbCliente->setText(QString::fromStdString(
      Texto(BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                            q.FieldByName("CODIGO_CLIENTE").Value()))));
  const Variant unificado = LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO");
  // Kept as a member because the dialog's ConfereTitulo reads it when a title is posted. An empty
  // setting counts as 0.
  plano_contas_unificado = unificado.IsNullOrEmpty() ? 0 : static_cast<int>(unificado.AsInteger());
  lbEmpenho->setText(plano_contas_unificado != 0 ? "Conta Contábil" : "Empenho");
}

// On a new title the due date follows the original due date; on an existing one nothing happens.
void TF_Recebimento_Titulo_Conversao_Detalhe::VencimentoOriginalExit() {
  data::Query& q = dialogo_.Q_Titulo_Destino;
  if (q.State() != data::DataSetState::Insert) return;
  // Text still pending in the due date edit is moved into the record first, so it cannot overwrite
  // the date set on the next line.
  Campos.at("DATA_VENCIMENTO")->UpdateRecord();
  q.FieldByName("DATA_VENCIMENTO").SetValue(q.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value());
  Campos.at("DATA_VENCIMENTO")->setEnabled(false);
  // The edit just disabled cannot take the focus, so it goes to the next field of the layout.
  Campos.at("CODIGO_INDICE")->setFocus();
}

TF_Recebimento_Titulo_Conversao::TF_Recebimento_Titulo_Conversao(db::Connection& conn,
                                                                 TF_Recebimento_Titulo& form)
    : TFilter(&form), Q_Titulo_Destino(&conn), conn_(conn), form_(form) {
  setObjectName("F_Recebimento_Titulo_Conversao");
  SetCaption("Detalhes Recebimento");
  resize(760, 560);
  F_Recebimento_Titulo_Conversao = this;
  QWidget* c = Client();
  lbCliente = new ui::Label("lbCliente", "", c);
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  DBGrid1->SetDataSource(&form.DS_Recebimento_Titulo);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetColumns(
      {Coluna("CODIGO_EMPRESA", "Empresa"), Coluna("SEQUENCIAL_TITULO_RECEBER", "Chave"),
       Coluna("CODIGO_ESPECIE", "Espécie"), Coluna("NUMERO_TITULO", "Número Titulo"),
       Coluna("DATA_VENCIMENTO", "Vencimento"), Coluna("VALOR_BRUTO", "Valor")});
  b_exclui_origem = new ui::SpeedButton("b_exclui_origem", "E&xclui", c);
  b_exclui_origem->OnClick = [this] { b_exclui_origemClick(); };
  lbTotalOrigem = new ui::Label("lbTotalOrigem", "0,00", c);
  // The condition on key -1 asks for no real title: the query supplies the columns and the joined
  // descriptions, and the list starts empty.
  Q_Titulo_Destino.SQL.SetText(
      "SELECT /*PRG# 8003*/ T.*, E.DESCRICAO AS DESCRICAO_ESPECIE_TITULO, "
      "SUBSTR(KAPRO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) AS "
      "RAZAO_SOCIAL_REPRESENTANTE, EM.DESCRICAO AS DESCRICAO_EMPENHO, EMP.RAZAO_SOCIAL AS "
      "RAZAO_SOCIAL_EMPRESA_ORIGEM, I.DESCRICAO AS DESCRICAO_INDICE, C.RAZAO_SOCIAL AS "
      "RAZAO_SOCIAL_CLIENTE, EC.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA "
      "FROM KAPRO_FIN.TITULO_RECEBER T "
      "LEFT JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
      "LEFT JOIN KAPRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO "
      "LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
      "LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE "
      "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
      "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = -1");
  // The new titles stay in the dialog: OK writes them with the conversion.
  for (data::Strings* s : {&Upd_Titulo_Destino.InsertSQL, &Upd_Titulo_Destino.ModifySQL,
                           &Upd_Titulo_Destino.DeleteSQL})
    s->SetText("/*PRG# 8003*/");
  // Changes stay in the query's cache, and nothing in this dialog applies them: B_OKClick reads
  // the records and hands them over itself.
  Q_Titulo_Destino.SetCachedUpdates(true);
  Q_Titulo_Destino.SetUpdateObject(&Upd_Titulo_Destino);
  // The missing value is worked out before the insert, because SomaDestinos walks through the
  // records and would leave the new one. With an origin of 1000 and one new title of 600, it is
  // 400, which NovoTitulo then proposes.
  Q_Titulo_Destino.BeforeInsert = [this](data::DataSet&) {
    valor_novo_titulo = TotalOrigem() - SomaDestinos();
  };
  Q_Titulo_Destino.AfterInsert = [this](data::DataSet& q) { NovoTitulo(q); };
  // An Abort raised by the check leaves the title unposted and still open for correction.
  Q_Titulo_Destino.BeforePost = [this](data::DataSet& q) { ConfereTitulo(q); };
  // Amounts are shown with two decimals, the daily interest with four.
  Q_Titulo_Destino.AfterOpen = [](data::DataSet& q) {
    for (const char* f : {"VALOR", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA"})
      q.FieldByName(f).DisplayFormat = ",0.00";
    q.FieldByName("MORA_DIARIA").DisplayFormat = ",0.0000";
  };
  DBGrid2 = new ui::DBGrid("DBGrid2", c);
  DBGrid2->SetDataSource(&DS_Titulo_Destino);
  DBGrid2->SetReadOnly(true);
  DBGrid2->SetColumns(
      {Coluna("CODIGO_EMPRESA", "Empresa"), Coluna("SEQUENCIAL_TITULO_RECEBER", "Chave"),
       Coluna("CODIGO_ESPECIE", "Espécie"), Coluna("NUMERO_TITULO", "Número Título"),
       Coluna("DATA_VENCIMENTO", "Vencimento"), Coluna("VALOR", "Valor")});
  DBGrid2->OnDblClick = [this] { RunAction([this] { b_modificaClick(); }); };
  b_adiciona = new ui::SpeedButton("b_adiciona", "&Adiciona", c);
  b_modifica = new ui::SpeedButton("b_modifica", "&Modifica", c);
  b_exclui = new ui::SpeedButton("b_exclui", "&Exclui", c);
  B_Imprime =
      new ui::SpeedButton("B_Imprime", "Im&prime", c, "A nota promissória sai do título gravado");
  // The new titles are written on OK only: their notes are printed from the settled list.
  B_Imprime->setEnabled(false);
  b_adiciona->OnClick = [this] { b_adicionaClick(); };
  b_modifica->OnClick = [this] { b_modificaClick(); };
  b_exclui->OnClick = [this] { b_excluiClick(); };
  lbTotalTitulo = new ui::Label("lbTotalTitulo", "0.00", c);
  auto* origem = ui::Lay(new ui::GroupBox("GroupBox1", "Origem", c),
                         ui::Column({ui::Grow(DBGrid1), ui::Row({b_exclui_origem, ui::Stretch(),
                                                                 ui::Caption("Label2", "Total"),
                                                                 ui::Chars(lbTotalOrigem, 14)})}));
  auto* destino = ui::Lay(
      new ui::GroupBox("GroupBox2", "Destino", c),
      ui::Column({ui::Grow(DBGrid2),
                  ui::Row({b_adiciona, b_modifica, b_exclui, B_Imprime, ui::Stretch(),
                           ui::Caption("Label3", "Total"), ui::Chars(lbTotalTitulo, 14)})}));
  ui::Lay(c, ui::Column(
                 {ui::Row({ui::Caption("Label1", "Cliente"), ui::Grow(ui::Chars(lbCliente, 40))}),
                  ui::Grow(origem), ui::Grow(destino)}));
  detalhe_ = new TF_Recebimento_Titulo_Conversao_Detalhe(conn, *this);
  OnShow = [this] { FormShow(); };
}

TF_Recebimento_Titulo_Conversao::~TF_Recebimento_Titulo_Conversao() {
  if (F_Recebimento_Titulo_Conversao == this) F_Recebimento_Titulo_Conversao = nullptr;
  DestroyControls();
}

// Added up by the database, so it reflects what has been applied to WORK_RECEBIMENTO and not
// changes still held in the origin query's cache.
double TF_Recebimento_Titulo_Conversao::TotalOrigem() {
  return Valor(
      conn_.SelectValue("SELECT /*PRG# 8003*/ SUM(VALOR_BRUTO) VALOR FROM WORK_RECEBIMENTO"));
}

// Adds up the cached titles by moving through them and ends on the first record, so the caller
// loses its position. Before the query is opened the sum is 0.
double TF_Recebimento_Titulo_Conversao::SomaDestinos() {
  double soma = 0;
  if (!Q_Titulo_Destino.Active()) return 0;
  for (Q_Titulo_Destino.First(); !Q_Titulo_Destino.Eof(); Q_Titulo_Destino.Next())
    soma += Q_Titulo_Destino.FieldByName("VALOR").AsFloat();
  Q_Titulo_Destino.First();
  return soma;
}

void TF_Recebimento_Titulo_Conversao::FormShow() {
  data::Query& o = form_.Q_Recebimento_Titulo;
  const Variant cliente = o.FieldByName("CODIGO_CLIENTE").Value();
  lbCliente->setText(
      QString::fromStdString(Texto(cliente) + " - " +
                             Texto(BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL",
                                                   "CODIGO_CLIENTE", "", cliente))));
  // Opened only when closed, so titles already entered are kept when the dialog is shown again.
  if (!Q_Titulo_Destino.Active()) Q_Titulo_Destino.Open();
  lbTotalOrigem->setText(QString::fromStdString(FormatFloat(",0.00", TotalOrigem())));
  Total_Titulo();
}

// Called after each add, change and delete, and like SomaDestinos it leaves the cursor on the
// first title.
void TF_Recebimento_Titulo_Conversao::Total_Titulo() {
  lbTotalTitulo->setText(QString::fromStdString(FormatFloat(",0.00", SomaDestinos())));
}

void TF_Recebimento_Titulo_Conversao::NovoTitulo(data::DataSet& q) {
  data::Query& o = form_.Q_Recebimento_Titulo;
  // The key is drawn when the title is inserted, not on OK, so a title given up later leaves a gap
  // in the sequence. It is also proposed as the title number: key 5021 gives "5021".
  const double chave = ProximoSequencial(conn_, "KAPRO_FIN.SQ_TITULO_RECEBER");
  q.FieldByName("SEQUENCIAL_TITULO_RECEBER").SetAsFloat(chave);
  q.FieldByName("NUMERO_TITULO").SetAsString(FormatFloat("0", chave));
  const Variant empresa = o.FieldByName("CODIGO_EMPRESA").Value();
  for (const char* f : {"CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_EMPRESA_ORIGEM"})
    if (data::Field* campo = q.FindField(f)) campo->SetValue(empresa);
  q.FieldByName("ORIGEM").SetAsString("D");
  // Currency, date, client, account, agent and kind of collection are taken from the origin
  // query's current line, so with several origin titles that line decides.
  q.FieldByName("CODIGO_INDICE").SetValue(o.FieldByName("CODIGO_INDICE").Value());
  q.FieldByName("DATA_EMISSAO").SetValue(o.FieldByName("DATA").Value());
  for (const char* f :
       {"CODIGO_CLIENTE", "CODIGO_EMPENHO", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA"})
    q.FieldByName(f).SetValue(o.FieldByName(f).Value());
  for (const char* f : {"MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS"})
    q.FieldByName(f).SetAsFloat(0);
  q.FieldByName("NUMERO_TITULO_BANCO").SetAsString(".");
  // The species NPR is proposed only if the table has it; otherwise the species is left for the
  // user. The lookup's result is also its description.
  const Variant npr = BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_TITULO", "DESCRICAO",
                                      "CODIGO_ESPECIE", "", Variant("NPR"));
  if (!npr.IsNullOrEmpty()) {
    q.FieldByName("CODIGO_ESPECIE").SetAsString("NPR");
    q.FieldByName("DESCRICAO_ESPECIE_TITULO").SetValue(npr);
  }
  // If the new titles already exceed the origin, say 1200 against 1000, the difference is -200 and
  // 0 is proposed.
  q.FieldByName("VALOR").SetAsFloat(valor_novo_titulo > 0 ? valor_novo_titulo : 0);
}

void TF_Recebimento_Titulo_Conversao::ConfereTitulo(data::DataSet& q) {
  // The user types the species code; its internal key is looked up again at each post, so the two
  // stay in step after a change.
  q.FieldByName("SEQUENCIAL_ESPECIE_TITULO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO",
                                "CODIGO_ESPECIE", "",
                                Variant(q.FieldByName("CODIGO_ESPECIE").AsString())));
  const double empenho = q.FieldByName("CODIGO_EMPENHO").AsFloat();
  // The group type is part of the condition, so an empty result covers both an unknown account and
  // one in a group of another type.
  const Variant grupo = conn_.SelectValue(
      "SELECT /*PRG# 8003*/ G.TIPO FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_GER.GRUPO_EMPENHO G "
      "ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO WHERE E.CODIGO_EMPENHO = :E "
      "AND G.TIPO IN ('R','I')",
      {Variant(static_cast<int64_t>(empenho))});
  const int unificado = detalhe_->plano_contas_unificado;
  if (grupo.IsNullOrEmpty()) {
    ExibeMensagem(unificado != 0 ? "A conta Contábil deve pertencer a um grupo do tipo "
                                   "'Receitas' ou 'Não Operacionais' !"
                                 : "O empenho deve pertencer a um grupo de empenho do tipo "
                                   "'Receitas' ou 'Não Operacionais' !",
                  TtipoMensagem::erro);
    Abort();
  }
  // This second check runs when the setting is exactly 1, while the wording of the message above
  // changes for any value other than 0.
  if (unificado == 1 && empenho != 0) {
    // The account must be active, marked as financial, without child accounts and within the scope
    // of the title's company. EscopoEmpresa's first character is cut and replaced by "(CC.", which
    // puts the alias before the column: "(X" becomes "(CC.X". The text it returns must therefore
    // begin with one parenthesis followed directly by the column.
    const Variant valida = conn_.SelectValue(
        "SELECT /*PRG# 8003*/ 1 FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_FIS.CONTA_CONTABIL CC "
        "ON CC.CONTA = TO_CHAR(E.CODIGO_EMPENHO) WHERE E.CODIGO_EMPENHO = :E AND E.ATIVO = 1 AND "
        "E.TIPO_EMPENHO_FINANCEIRO = 1 AND KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS("
        "CC.CODIGO_CONTA_CONTABIL) = 0 AND " +
            std::string("(CC.") +
            EscopoEmpresa(q.FieldByName("CODIGO_EMPRESA").AsFloat()).substr(1),
        {Variant(static_cast<int64_t>(empenho))});
    if (valida.IsNullOrEmpty()) {
      ExibeMensagem(
          "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
          "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ",
          TtipoMensagem::erro);
      Abort();
    }
  }
}

void TF_Recebimento_Titulo_Conversao::b_exclui_origemClick() {
  data::Query& o = form_.Q_Recebimento_Titulo;
  if (!o.Active() || o.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The deletion is applied at once, before the total is read, because TotalOrigem asks the work
  // table and would otherwise still count the removed line.
  o.Delete();
  o.ApplyUpdates();
  o.CommitUpdates();
  lbTotalOrigem->setText(QString::fromStdString(FormatFloat(",0.00", TotalOrigem())));
}

void TF_Recebimento_Titulo_Conversao::b_adicionaClick() {
  detalhe_->NovoRegistro(Q_Titulo_Destino);
  Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::b_modificaClick() {
  // With no title in the list there is nothing to change, and the double click on the grid also
  // comes through here.
  if (Q_Titulo_Destino.IsEmpty()) return;
  detalhe_->AlteraRegistro(Q_Titulo_Destino);
  Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::b_excluiClick() {
  if (Q_Titulo_Destino.IsEmpty()) return;
  detalhe_->ExcluiRegistro(Q_Titulo_Destino);
  Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::B_OKClick() {
  data::Query& o = form_.Q_Recebimento_Titulo;
  // Refused here only when both sides are empty; one empty side is left to the comparison of the
  // totals.
  if (Q_Titulo_Destino.IsEmpty() && (!o.Active() || o.IsEmpty())) {
    ExibeMensagem("Dados inválidos ! Processo Cancelado.", TtipoMensagem::erro);
    return;
  }
  // Compared as text with two decimals, so rounding in the sums does not matter: 0.1 + 0.2 is not
  // exactly 0.3 as a double, but both give "0.30". A difference of one cent is still refused.
  if (FormatFloat(",##0.00", TotalOrigem()) != FormatFloat(",##0.00", SomaDestinos())) {
    ExibeMensagem(
        "Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\r"
        "Processamento Cancelado.",
        TtipoMensagem::alerta);
    return;
  }
  std::vector<TituloConversao> destinos;
  for (Q_Titulo_Destino.First(); !Q_Titulo_Destino.Eof(); Q_Titulo_Destino.Next()) {
    // Reads a field of the record the loop stands on, so its values must be copied before Next.
    auto f = [&](const char* n) { return Q_Titulo_Destino.FieldByName(n).Value(); };
    TituloConversao d;
    d.Sequencial = Valor(f("SEQUENCIAL_TITULO_RECEBER"));
    d.Numero = Texto(f("NUMERO_TITULO"));
    d.Especie = Texto(f("CODIGO_ESPECIE"));
    d.NumeroBanco = Texto(f("NUMERO_TITULO_BANCO"));
    d.Observacao = Texto(f("OBSERVACAO"));
    d.Empresa = Valor(f("CODIGO_EMPRESA"));
    d.EmpresaLocal = Valor(f("CODIGO_EMPRESA_LOCAL"));
    d.Cliente = Valor(f("CODIGO_CLIENTE"));
    d.Empenho = Valor(f("CODIGO_EMPENHO"));
    d.Representante = Valor(f("CODIGO_REPRESENTANTE"));
    // Currency, collection, bank and the due and discount dates stay Variants, so an empty one
    // reaches GravaConversao as empty and not as 0 or a default date. The issue date is a plain
    // TDateTime and takes the default when empty.
    d.Indice = f("CODIGO_INDICE");
    d.EspecieCobranca = f("ID_ESPECIE_COBRANCA");
    d.Banco = f("CODIGO_BANCO");
    d.Emissao = f("DATA_EMISSAO").IsNullOrEmpty() ? TDateTime() : f("DATA_EMISSAO").AsDateTime();
    d.VencimentoOriginal = f("DATA_VENCIMENTO_ORIGINAL");
    d.Vencimento = f("DATA_VENCIMENTO");
    d.DataDesconto = f("DATA_DESCONTO");
    d.Valor = Valor(f("VALOR"));
    d.Multa = Valor(f("MULTA"));
    d.MoraDiaria = Valor(f("MORA_DIARIA"));
    d.Desconto = Valor(f("DESCONTO"));
    d.Despesas = Valor(f("DESPESAS"));
    destinos.push_back(d);
  }
  // Writing comes first: if it throws, the settlement form's action is not run, the result is not
  // set to Ok and the dialog stays open with its titles.
  GravaConversao(conn_, destinos);
  form_.b_executaClick();
  SetModalResult(ui::ModalResult::Ok);
  Close();
}

void TF_Recebimento_Titulo_Conversao::B_CancelaClick() {
  Close();
  // Discards the cached titles and closes the query, so the next FormShow opens it empty. Origin
  // lines removed with b_exclui_origem were applied at that moment and are not part of this cache.
  Q_Titulo_Destino.CancelUpdates();
  Q_Titulo_Destino.Close();
}

}  // namespace kapro
