/*
 * Keeps the register of banks: a list form holds the one bank query, and the detail form edits
 * that query's current row along with the bar-code types, statement mappings and financial
 * products hanging from it. Child forms receive a reference to their parent and bind their
 * controls to the parent's data sources, so they all work on the same rows. Rows that refer to a
 * bank or a type need it stored first, so the parent is saved before a child is added and then put
 * back in edit. New rows take their keys from database sequences in the AfterInsert handlers, and
 * BeforePost handlers refuse bad rows by calling Abort. Product links and copied types are written
 * at once in their own transactions.
 */
#include "payables/U_Banco.h"

#include <QRegularExpressionValidator>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/menu.h"

namespace kapro {

namespace {

// The columns the bank register writes.
const char* const kColunasBanco[] = {"CODIGO_BANCO",
                                     "NOME",
                                     "HOME_PAGE",
                                     "BANCO_CORRESPONDENTE",
                                     "REMESSA_PAGAMENTO_ELETRONICO",
                                     "RETORNO_PAGAMENTO_ELETRONICO",
                                     "LEIAUTE_PAGFOR",
                                     "CODIGO_ISPB",
                                     "VERSAO_LEIAUTE_ARQUIVO_PAGFOR",
                                     "DENSIDADE_GRAVACAO_PAGFOR",
                                     "QUANTIDADE_CHEQUES",
                                     "QUANTIDADE_LINHAS",
                                     "LARGURA",
                                     "IMPRESSAO_OITAVOS",
                                     "DIGITO_IMPRESSORA_CHEQUE",
                                     "LINHA_VALOR",
                                     "COLUNA_VALOR",
                                     "LINHA_EXTENSO1",
                                     "COLUNA_EXTENSO1",
                                     "LINHA_EXTENSO2",
                                     "COLUNA_EXTENSO2",
                                     "LINHA_NOMINAL",
                                     "COLUNA_NOMINAL",
                                     "LINHA_DATA",
                                     "COLUNA_DATA",
                                     "LINHA_ANO",
                                     "COLUNA_ANO",
                                     "ANO_QUANTIDADE_CASAS",
                                     "LINHA_VENCIMENTO",
                                     "COLUNA_VENCIMENTO",
                                     "DESCRICAO_VENCIMENTO",
                                     "TIPO_NUMERACAO_BOLETO",
                                     "NUMERO_DOCUMENTO_BOLETO"};

// Makes an edit bound to one column. The Qt parent owns the control, so callers keep plain
// pointers and do not delete them.
ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  return e;
}

// The grid column is named "col" plus the field, as in "colID_TIPO_CODBAR". The cell colouring of
// the types grid looks a column up by that name, so the prefix must not change alone.
ui::GridColumn Col(const char* campo, const char* legenda, int largura) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  return c;
}

// True for a changed row and for a new one. Handlers test it before they set a field, because a
// dataset in browse state takes no values.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

void Advertencia(const std::string& texto) {
  ui::MessageBox(texto, ".:: Advertência ::.", ui::MsgIcon::Warning);
}

// The columns of the modality record, as the database describes the table.
std::vector<std::string> ColunasModalidade(db::Connection& conn) {
  // The condition 1 = 0 returns no rows, yet the executed query still describes its columns, which
  // is all that is read here.
  auto q = conn.Prepare("SELECT * FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE 1 = 0");
  q->Execute();
  std::vector<std::string> r;
  for (int i = 0; i < q->ColumnCount(); ++i) r.push_back(q->ColumnAt(i).Name);
  return r;
}

// A column of the modality record (a failing look-up counts as none).
bool CampoDaModalidade(db::Connection& conn, const std::string& nome) {
  try {
    // Names are compared exactly, upper and lower case included, so a name counts only as the
    // database spells it.
    for (const std::string& c : ColunasModalidade(conn))
      if (c == nome) return true;
  } catch (const std::exception&) {
  }
  // Reached for an unknown name and for a failed query alike. The callers therefore refuse the
  // name in both cases, and no database error reaches the user from here.
  return false;
}

}  // namespace

// ---------------------------------------------------------------- cheque elements

TF_Detalhe_Banco_Cheque::TF_Detalhe_Banco_Cheque(Elemento elemento, data::DataSource& banco,
                                                 QWidget* owner)
    : TF_Single_Form(owner) {
  // One row per cheque element: the form's class name, its caption and the two columns of the bank
  // record that hold its line and column on the paper.
  struct Desenho {
    const char *classe, *legenda, *linha, *coluna;
  };
  // The position in this table is the numeric value of Elemento, so the rows must stay in the
  // order of that enumeration; a row moved on its own would bind a dialog to another element's
  // columns.
  static const Desenho kElementos[] = {
      {"TF_Detalhe_Banco_Cheque_Valores", "Detalhes do Valor...", "LINHA_VALOR", "COLUNA_VALOR"},
      {"TF_Detalhe_Banco_Cheque_Extenso", "Detalhes do Extenso 1...", "LINHA_EXTENSO1",
       "COLUNA_EXTENSO1"},
      {"TF_Detalhe_Banco_Cheque_Extenso2", "Detalhes do Extenso 2...", "LINHA_EXTENSO2",
       "COLUNA_EXTENSO2"},
      {"TF_Detalhe_Banco_Cheque_Nominal", "Detalhes do Nominal...", "LINHA_NOMINAL",
       "COLUNA_NOMINAL"},
      {"TF_Detalhe_Banco_Cheque_Data", "Detalhes da Cidade e Data...", "LINHA_DATA", "COLUNA_DATA"},
      {"TF_Detalhe_Banco_Cheque_Ano", "Detalhes do Ano...", "LINHA_ANO", "COLUNA_ANO"},
      {"TF_Detalhe_Banco_Cheque_Vencimento", "Detalhes Vencimento", "LINHA_VENCIMENTO",
       "COLUNA_VENCIMENTO"}};
  const Desenho& d = kElementos[static_cast<int>(elemento)];
  setObjectName(std::string(d.classe).replace(0, 2, "F_").c_str());
  SetCaption(d.legenda);
  resize(320, 170);
  // Both edits write straight into the bank row through the list's data source. This dialog keeps
  // no copy of the values.
  Linha = Edita("SpinEditLinha", Client(), &banco, d.linha);
  Coluna = Edita("SpinEditColuna", Client(), &banco, d.coluna);
  ui::SetChars(Linha, 6);
  ui::SetChars(Coluna, 6);
  // The year has one more setting, the number of digits to print: 4 or 2.
  if (elemento == Elemento::Ano) {
    QuantidadeCasas = new ui::DBComboBox("cbQuantidadeCasas", Client());
    QuantidadeCasas->SetItems({"4", "2"});
    QuantidadeCasas->setToolTip("4 - AAAA, 2 - AA");
    QuantidadeCasas->SetDataSource(&banco);
    QuantidadeCasas->SetDataField("ANO_QUANTIDADE_CASAS");
    ui::Lay(Client(), ui::Column({ui::Fields({{"lblLinha", "Linha", {Linha}},
                                              {"lblColuna", "Coluna", {Coluna}},
                                              {"lblCasas", "Qtd. Caracteres", {QuantidadeCasas}}}),
                                  ui::Stretch()}));
  } else if (elemento == Elemento::Vencimento) {
    // The due date has a text of its own, so this is the one branch that creates Descricao.
    Descricao = Edita("DBEditDescricao", Client(), &banco, "DESCRICAO_VENCIMENTO");
    ui::Lay(Client(),
            ui::Column({ui::Fields({{"lblLinha", "Linha", {Linha}},
                                    {"lblColuna", "Coluna", {Coluna}},
                                    {"lblDescricao", "Descrição", {ui::Grow(Descricao)}}}),
                        ui::Stretch()}));
  } else {
    ui::Lay(
        Client(),
        ui::Column({ui::Fields({{"lblLinha", "Linha", {Linha}}, {"lblColuna", "Coluna", {Coluna}}}),
                    ui::Stretch()}));
  }
  BindSingleFormEvents(this);
}

void TF_Detalhe_Banco_Cheque::FormShow() {
  TF_Single_Form::FormShow();
  // Done after the base class has shown the form, so that the line number has the focus.
  Linha->setFocus();
}

void TF_Detalhe_Banco_Cheque::B_SairClick() {
  // A value still being typed goes to the bank row first.
  for (ui::DBEdit* e : {Linha, Coluna, Descricao})
    if (e) e->UpdateRecord();
  TF_Single_Form::B_SairClick();
}

// ---------------------------------------------------------------- field entries

TF_Config_Boleto::TF_Config_Boleto(db::Connection& conn, TF_TipoCodBar& tipo, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), tipo_(tipo) {
  setObjectName("F_Config_Boleto");
  SetCaption("Detalhes Pagamento Eletrônico");
  resize(460, 260);
  data::DataSource* ds = &tipo_.DS_Config_Boleto;
  DBEditOrdem = Edita("DBEditOrdem", Client(), ds, "ORDEM");
  DBEditCampo = Edita("DBEditCampo", Client(), ds, "NOME_CAMPO");
  DBEditDescricao = Edita("DBEditDescricao", Client(), ds, "DESCRICAO");
  DBEditPosicao = Edita("DBEditPosicao", Client(), ds, "POSICAO");
  DBEditTamanho = Edita("DBEditTamanho", Client(), ds, "TAMANHO");
  auto* pesquisa = new ui::SpeedButton("B_PesquisaCampo", "...", Client());
  pesquisa->setToolTip("Pesquisa Proprietário");
  rgTipo = new ui::DBRadioGroup("rgTipo", " Tipo ", Client());
  rgTipo->SetItems({"Código Barra", "Linha Digitável"});
  // These are the stored values of the two choices, by position: "Código Barra" writes 0 and
  // "Linha Digitável" writes 1. The two lists must keep the same order.
  rgTipo->Values = {"0", "1"};
  rgTipo->SetDataSource(ds);
  rgTipo->SetDataField("TIPO");
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"lblOrdem", "Ordem", {ui::Chars(DBEditOrdem, 5)}},
                                  {"lblCampo", "Campo", {ui::Chars(DBEditCampo, 30), pesquisa}},
                                  {"lblDescricao", "Descrição", {ui::Grow(DBEditDescricao)}},
                                  {"lblPosicao", "Posição", {ui::Chars(DBEditPosicao, 5)}},
                                  {"lblTamanho", "Tamanho", {ui::Chars(DBEditTamanho, 5)}}}),
                      rgTipo, ui::Stretch()}));
  FirstTabField = DBEditCampo;
  DBEditCampo->OnExit = [this] { RunAction([this] { DBEditCampoExit(); }); };
  // Offers the columns of the modality table as a list to choose from. The choice is written only
  // if the user picked something and the row is being edited.
  pesquisa->OnClick = [this] {
    RunAction([this] {
      DBEditCampo->setFocus();
      TF_PesquisaGlobal p(&conn_, this);
      std::string sql;
      // Builds a query with one constant row per column. With the columns X1 and X2 the text is a
      // SELECT of 'X1' FROM DUAL, then UNION ALL, then a SELECT of 'X2' FROM DUAL; the first piece
      // gets no UNION ALL because sql is still empty.
      for (const std::string& c : ColunasModalidade(conn_))
        sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT /*PRG# 3496*/ '") + c +
               "' \"Nome do Campo\" FROM DUAL";
      p.Query.SQL.SetText(sql);
      // Result columns are counted from 1, and this query has a single one.
      p.ResultField = 1;
      p.WordSearch = false;
      const Variant v = p.Open();
      if (!v.IsNullOrEmpty() && Editando(tipo_.Q_Config_Boleto))
        tipo_.Q_Config_Boleto.FieldByName("NOME_CAMPO").SetValue(v);
    });
  };
  DBEditCampo->OnKeyDown = [pesquisa](int& key, int) {
    // F3 in the field does the same as the "..." button beside it.
    if (key == Qt::Key_F3) pesquisa->Click();
  };
}

// Runs when the user leaves the field name. It warns about an unknown name but does not hold the
// user there; the refusal that counts is in the BeforePost of Q_Config_Boleto, which makes the
// same check.
void TF_Config_Boleto::DBEditCampoExit() {
  data::Query& q = tipo_.Q_Config_Boleto;
  if (!Editando(q)) return;
  const std::string nome = q.FieldByName("NOME_CAMPO").AsString();
  // An empty name passes without a message here, so the user can leave the field and come back to
  // it.
  if (nome.empty()) return;
  if (!CampoDaModalidade(conn_, nome)) {
    ui::MessageDlg("Nome de Campo Inválido!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  // Only a new row with no description yet takes the field name as its description; a text already
  // typed, or one on a stored row, is kept.
  if (q.State() == data::DataSetState::Insert && q.FieldByName("DESCRICAO").IsNull())
    q.FieldByName("DESCRICAO").SetAsString(nome);
}

// ---------------------------------------------------------------- bar-code type

TF_TipoCodBar::TF_TipoCodBar(db::Connection& conn, TF_Banco_Detalhe& banco, QWidget* owner)
    : TF_DetailGrid2(owner), Q_Config_Boleto(&conn), conn_(conn), banco_(banco) {
  setObjectName("F_TipoCodBar");
  SetCaption("Tipo de CodBar");
  resize(640, 420);
  data::DataSource* ds = &banco_.DS_TipoCodBar;
  auto* codigo = new ui::DBText("DBTextCodigo", Client());
  codigo->SetDataSource(ds);
  codigo->SetDataField("ID_TIPO_CODBAR");
  codigo->setStyleSheet("font-weight: bold; color: navy;");
  DBEditDescricao = Edita("DBEditDescricao", Client(), ds, "DESCRICAO");
  ckPadrao = new ui::DBCheckBox("ckPadrao", "Padrão", Client());
  ckPadrao->SetDataSource(ds);
  ckPadrao->SetDataField("CODIGO_BARRA_PADRAO");
  cxGridCampos = new ui::DBGrid("cxGridCampos", Client());
  cxGridCampos->SetReadOnly(true);
  cxGridCampos->SetDataSource(&DS_Config_Boleto);
  cxGridCampos->SetColumns({Col("DESCRICAO_TIPO", "Tipo", 110), Col("ORDEM", "Ordem", 50),
                            Col("NOME_CAMPO", "Campo", 170),
                            Col("DESCRICAO", "Descrição Campo", 150), Col("POSICAO", "Posição", 60),
                            Col("TAMANHO", "Tamanho", 60)});
  B_Adiciona = new ui::Button("B_Adiciona", "Adiciona", Client());
  B_Modifica = new ui::Button("B_Modifica", "Modifica", Client());
  B_Exclui = new ui::Button("B_Exclui", "Exclui", Client());
  // One handler serves the three buttons and receives the button pressed. The pointer is captured
  // by value, since the loop variable is gone by the time of the click.
  for (ui::Button* b : {B_Adiciona, B_Modifica, B_Exclui})
    QObject::connect(b, &QPushButton::clicked, this,
                     [this, b] { RunAction([this, b] { ChamaCadastroConfigBoleto(b); }); });
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblCodigo", "Código", {codigo}},
                       {"lblDescricao", "Descrição", {ui::Grow(DBEditDescricao), ckPadrao}}}),
           ui::Row({B_Adiciona, B_Modifica, B_Exclui, ui::Stretch()}), ui::Grow(cxGridCampos)}));
  FirstTabField = DBEditDescricao;

  // Rows are read from a view, which supplies the DESCRICAO_TIPO text shown in the grid, while the
  // three statements below write to the CONFIG_BOLETO table itself. Entries come grouped by TIPO
  // and, within it, by ORDEM.
  Q_Config_Boleto.SQL.SetText(
      "SELECT /*PRG# 3467*/ C.* FROM KAPRO_FIN.V_CONFIG_BOLETO C WHERE C.ID_TIPO_CODBAR = "
      ":ID_TIPO_CODBAR ORDER BY C.TIPO, C.ORDEM");
  // With cached updates a posted row stays in memory until the updates are applied through
  // Upd_Config_Boleto.
  Q_Config_Boleto.SetCachedUpdates(true);
  Q_Config_Boleto.SetUpdateObject(&Upd_Config_Boleto);
  Upd_Config_Boleto.InsertSQL.SetText(
      "INSERT /*PRG# 3467*/ INTO KAPRO_FIN.CONFIG_BOLETO (CODIGO_BANCO, SEQUENCIAL_CONFIG_BOLETO, "
      "ID_TIPO_CODBAR, ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO) VALUES "
      "(:CODIGO_BANCO, :SEQUENCIAL_CONFIG_BOLETO, :ID_TIPO_CODBAR, :ORDEM, :DESCRICAO, "
      ":NOME_CAMPO, :POSICAO, :TAMANHO, :TIPO)");
  // The OLD_ parameter carries the key as it was read, so the update finds the stored row.
  Upd_Config_Boleto.ModifySQL.SetText(
      "UPDATE /*PRG# 3467*/ KAPRO_FIN.CONFIG_BOLETO SET CODIGO_BANCO = :CODIGO_BANCO, "
      "ID_TIPO_CODBAR = :ID_TIPO_CODBAR, ORDEM = :ORDEM, DESCRICAO = :DESCRICAO, NOME_CAMPO = "
      ":NOME_CAMPO, POSICAO = :POSICAO, TAMANHO = :TAMANHO, TIPO = :TIPO WHERE "
      "SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
  Upd_Config_Boleto.DeleteSQL.SetText(
      "DELETE /*PRG# 3467*/ FROM KAPRO_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = "
      ":OLD_SEQUENCIAL_CONFIG_BOLETO");
  // Fills a new entry with its key, its type and the next free position before the user sees it.
  Q_Config_Boleto.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_CONFIG_BOLETO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_CONFIG_BOLETO"));
    q.FieldByName("ID_TIPO_CODBAR").SetAsFloat(IdTipo());
    q.FieldByName("TIPO").SetAsFloat(0);
    // The next position is the highest one stored for this type with TIPO 0, plus 1. Positions 1,
    // 2 and 4 give 5, and a type without entries gives 1. The 0.0 matches the TIPO set just above.
    q.FieldByName("ORDEM").SetValue(conn_.SelectValue(
        "Select /*PRG# 3467*/ nvl(max(ordem),0)+1 ordem from Kapro_Fin.Config_Boleto where "
        "id_tipo_codbar = :id_tipo_codbar and tipo = :tipo",
        {Variant(IdTipo()), Variant(0.0)}));
  };
  // The last check before an entry is accepted. It covers an empty name too, which the field's
  // exit lets pass, because no column has an empty name.
  Q_Config_Boleto.BeforePost = [this](data::DataSet& q) {
    if (!CampoDaModalidade(conn_, q.FieldByName("NOME_CAMPO").AsString())) {
      ui::MessageDlg("Nome de Campo Inválido!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      // Abort raises an exception, so the post does not happen and the row stays open for
      // correction.
      Abort();
    }
  };
  // Made last, once the query and its handlers are set up, since the child form works on them.
  F_Config_Boleto = new TF_Config_Boleto(conn_, *this, this);
}

// Read from the parent's current row on each call, so it follows the type being shown. On a new
// type it already holds the sequence number given in AfterInsert.
double TF_TipoCodBar::IdTipo() {
  return banco_.Q_TipoCodBar.FieldByName("ID_TIPO_CODBAR").AsFloat();
}

// A parameter takes effect at opening, so the query is closed first. It is called when the form is
// shown and again after an entry was added or changed, which also refreshes the text columns that
// come from the view.
void TF_TipoCodBar::AbreCampos() {
  Q_Config_Boleto.Close();
  Q_Config_Boleto.ParamByName("ID_TIPO_CODBAR").SetAsFloat(IdTipo());
  Q_Config_Boleto.Open();
}

void TF_TipoCodBar::FormShow() {
  FirstTabField = DBEditDescricao;
  TF_DetailGrid2::FormShow();
  AbreCampos();
}

void TF_TipoCodBar::ChamaCadastroConfigBoleto(ui::Button* comando) {
  data::Query& tipo = banco_.Q_TipoCodBar;
  if (comando == B_Exclui) {
    // With no entry there is nothing to delete, and the type is left in its present state.
    if (Q_Config_Boleto.IsEmpty()) return;
    F_Config_Boleto->ExcluiRegistro(Q_Config_Boleto);
    // The type goes back to edit so that the user can go on changing it and save the form as
    // usual.
    if (tipo.State() == data::DataSetState::Browse) tipo.Edit();
    return;
  }
  // The type is stored before its entries are touched, because an entry refers to it by
  // ID_TIPO_CODBAR; for a type still being inserted that row would not be in the table yet.
  if (Editando(tipo)) Grava();
  if (tipo.State() == data::DataSetState::Browse) tipo.Edit();
  // Taken before the entry form opens, because the reopening below loses the position. After an
  // addition the grid therefore returns to the entry that was current before it, not to the new
  // one.
  const Variant atual = Q_Config_Boleto.IsEmpty()
                            ? Variant::Null()
                            : Q_Config_Boleto.FieldByName("SEQUENCIAL_CONFIG_BOLETO").Value();
  if (comando == B_Adiciona)
    F_Config_Boleto->NovoRegistro(Q_Config_Boleto);
  else if (!Q_Config_Boleto.IsEmpty())
    F_Config_Boleto->AlteraRegistro(Q_Config_Boleto);
  AbreCampos();
  if (!atual.IsNullOrEmpty()) Q_Config_Boleto.Locate("SEQUENCIAL_CONFIG_BOLETO", {atual});
}

// ---------------------------------------------------------------- copy of a type

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner), conn_(conn) {
  setObjectName("F_Copia_Config_Boleto");
  SetCaption("Copiar Configuração do Boleto de um Banco para Outro");
  resize(460, 180);
  L_BancoOrigem = new ui::Label("L_BancoOrigem", "", Client());
  L_TipoCodBarOrigem = new ui::Label("L_TipoCodBarOrigem", "", Client());
  edtBancoDestino = new ui::Edit("edtBancoDestino", Client());
  B_OK = new ui::SpeedButton("B_OK", "&OK", Client());
  B_OK->OnClick = [this] { RunAction([this] { B_OKClick(); }); };
  ui::Lay(Client(),
          ui::Column(
              {ui::Fields({{"lblBancoOrigem", "Banco Origem", {L_BancoOrigem}},
                           {"lblTipoOrigem", "Tipo CodBar Origem", {L_TipoCodBarOrigem}},
                           {"lblBancoDestino", "Banco Destino", {ui::Chars(edtBancoDestino, 6)}}}),
               ui::Row({ui::Stretch(), B_OK}), ui::Stretch()}));
  BindSingleFormEvents(this);
}

void TF_Copia_Config_Boleto::B_OKClick() {
  const std::string texto = edtBancoDestino->Text();
  double destino = 0;
  const bool numero = TryStrToFloat(texto, destino);
  // The text must be a number and that number must be a registered bank. The first test
  // short-circuits the second, so no query runs for a text such as "abc".
  if (!numero || conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = :B",
                                   {Variant(destino)})
                         .AsInteger() == 0) {
    Advertencia("Banco Destino informado (" + texto +
                ") não encontrado !\nInforme um Banco válido!");
    // The dialog stays open with the focus on the field, so that another code can be typed.
    edtBancoDestino->setFocus();
    return;
  }
  try {
    // The type and all its entries go in together. An exception leaves this block before Commit,
    // and the handler below tells the user that the copy was cancelled.
    db::Transaction t(conn_);
    // The new key is drawn beforehand because the type row and each copied entry need the same
    // number.
    const double novo = ProximoSequencial(conn_, "KAPRO_FIN.SQ_TIPO_CODBAR");
    // The description is taken from the source row, but the copy is stored with
    // CODIGO_BARRA_PADRAO 0: the destination bank may already have a default type, and only one is
    // allowed.
    conn_.ExecSQL(
        "INSERT INTO KAPRO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, "
        "CODIGO_BARRA_PADRAO) SELECT :N, :B, DESCRICAO, 0 FROM KAPRO_FIN.TIPO_CODBAR WHERE "
        "ID_TIPO_CODBAR = :T",
        {Variant(novo), Variant(destino), Variant(idTipoCodBarOrigem)});
    auto q = conn_.Prepare(
        "SELECT SEQUENCIAL_CONFIG_BOLETO FROM KAPRO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :T "
        "ORDER BY TIPO, ORDEM");
    q->SetParam("T", Variant(idTipoCodBarOrigem));
    q->Execute();
    // The keys are collected and the query closed before the first insert, so the loop does not
    // read the table it is adding rows to.
    std::vector<Variant> entradas;
    while (q->Next()) entradas.push_back(q->Value(0));
    q->Close();
    // Each entry is inserted by its own statement because each takes its own number from the
    // sequence. A type with 3 entries makes 3 inserts, in the order of TIPO and ORDEM.
    for (const Variant& e : entradas)
      conn_.ExecSQL(
          "INSERT INTO KAPRO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, "
          "CODIGO_BANCO, TIPO, ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) SELECT :S, :N, "
          "CODIGO_BANCO, TIPO, ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO FROM "
          "KAPRO_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = :E",
          {Variant(ProximoSequencial(conn_, "KAPRO_FIN.SQ_CONFIG_BOLETO")), Variant(novo), e});
    t.Commit();
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Problemas ao Copiar Tipo. Processo Cancelado!\n\n") + e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // Returns without closing, so after a failure the dialog is still there with the code typed.
    return;
  }
  // Reached only after the commit. The caller then reopens its list, as this dialog writes by
  // plain SQL and not through the caller's query.
  Close();
}

// ---------------------------------------------------------------- statement mapping

TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(db::Connection& conn,
                                                                     TF_Banco_Detalhe& banco,
                                                                     QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), banco_(banco) {
  setObjectName("F_Banco_Detalhe_Extrato_Bancario");
  SetCaption("Banco Extrato Bancário");
  resize(560, 260);
  data::DataSource* ds = &banco_.DS_HistConcBanco;
  rgFormaBusca = new ui::DBRadioGroup("rgFormaBusca", " Forma Busca ", Client());
  rgFormaBusca->SetItems({"Texto Exato", "Texto Iniciado Por"});
  // Position gives meaning: 0 is stored for the exact text and 1 for a text that begins with it.
  rgFormaBusca->Values = {"0", "1"};
  rgFormaBusca->SetDataSource(ds);
  rgFormaBusca->SetDataField("FORMA_BUSCA_HIST_BANCARIO");
  DBEditDescricao = Edita("DBEditDescricao", Client(), ds, "HISTORICO_CORRESPONDENTE");
  // What is typed becomes capitals, so new texts are stored in a single case.
  DBEditDescricao->SetCharCase(ui::CharCase::ecUpperCase);
  DBEditCredito = Edita("DBEditCredito", Client(), ds, "CODIGO_HISTORICO_BANCARIO");
  DBEditDebito = Edita("DBEditDebito", Client(), ds, "CODIGO_HISTORICO_BANCARIO_DEB");
  // Their exits refuse an unknown history in their words; the save refuses it as well.
  DeclaraCodigoNaGravacao(conn_, banco_.Q_HistConcBanco, "CODIGO_HISTORICO_BANCARIO",
                          "Histórico Bancário Crédito", "KAPRO_FIN.HISTORICO_BANCARIO",
                          "CODIGO_HISTORICO_BANCARIO");
  DeclaraCodigoNaGravacao(conn_, banco_.Q_HistConcBanco, "CODIGO_HISTORICO_BANCARIO_DEB",
                          "Histórico Bancário Débito", "KAPRO_FIN.HISTORICO_BANCARIO",
                          "CODIGO_HISTORICO_BANCARIO");
  // Builds the read-only text that shows a history's name beside its code. The credit and debit
  // lines share it and differ only in control name and field.
  auto descricao = [this, ds](const char* nome, const char* campo) {
    auto* t = new ui::DBText(nome, Client());
    t->SetDataSource(ds);
    t->SetDataField(campo);
    t->setStyleSheet("font-weight: bold; color: navy;");
    return t;
  };
  auto* pesquisaCredito = new ui::SpeedButton("B_PesquisaCredito", "...", Client());
  auto* pesquisaDebito = new ui::SpeedButton("B_PesquisaDebito", "...", Client());
  ckAtualizaExtrato = new ui::DBCheckBox("ckAtualizaExtrato", "Atualiza Extrato", Client());
  ckAtualizaExtrato->SetDataSource(ds);
  ckAtualizaExtrato->SetDataField("ATUALIZA_EXTRATO");
  ui::Lay(Client(),
          ui::Column({rgFormaBusca,
                      ui::Fields({{"lblDescricao", "Descrição", {ui::Grow(DBEditDescricao)}},
                                  {"lblCredito",
                                   "Histórico Bancário Crédito",
                                   {ui::Chars(DBEditCredito, 6), pesquisaCredito,
                                    ui::Grow(descricao("DBTextCredito", "DESC_HIST_CRE"))}},
                                  {"lblDebito",
                                   "Histórico Bancário Débito",
                                   {ui::Chars(DBEditDebito, 6), pesquisaDebito,
                                    ui::Grow(descricao("DBTextDebito", "DESC_HIST_DEB"))}}}),
                      ckAtualizaExtrato, ui::Stretch()}));
  FirstTabField = DBEditDescricao;
  // The flag chooses the side in HistoricoExit and PesquisaHistorico: true for credit, false for
  // debit.
  DBEditCredito->OnExit = [this] { RunAction([this] { HistoricoExit(true); }); };
  DBEditDebito->OnExit = [this] { RunAction([this] { HistoricoExit(false); }); };
  pesquisaCredito->OnClick = [this] { RunAction([this] { PesquisaHistorico(true); }); };
  pesquisaDebito->OnClick = [this] { RunAction([this] { PesquisaHistorico(false); }); };
  DBEditCredito->OnKeyDown = [pesquisaCredito](int& key, int) {
    if (key == Qt::Key_F3) pesquisaCredito->Click();
  };
  DBEditDebito->OnKeyDown = [pesquisaDebito](int& key, int) {
    if (key == Qt::Key_F3) pesquisaDebito->Click();
  };
}

void TF_Banco_Detalhe_Extrato_Bancario::FormShow() {
  FirstTabField = DBEditDescricao;
  TF_DetailGrid2::FormShow();
}

// Checks the code on one side and shows its name. An empty code is accepted, an unknown one or one
// of the wrong kind is refused, and the name is set only after both checks have passed.
void TF_Banco_Detalhe_Extrato_Bancario::HistoricoExit(bool credito) {
  data::Query& q = banco_.Q_HistConcBanco;
  if (!Editando(q)) return;
  const char* campo = credito ? "CODIGO_HISTORICO_BANCARIO" : "CODIGO_HISTORICO_BANCARIO_DEB";
  // The name is a joined column of the query. It is set here so that the screen shows it at once,
  // and the insert and update statements do not write it.
  data::Field& descricao = q.FieldByName(credito ? "DESC_HIST_CRE" : "DESC_HIST_DEB");
  ui::DBEdit* edit = credito ? DBEditCredito : DBEditDebito;
  const Variant codigo = q.FieldByName(campo).Value();
  if (codigo.IsNullOrEmpty()) {
    // Without a code the old name must go, or the form would show a history that is no longer
    // chosen.
    descricao.Clear();
    return;
  }
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.HISTORICO_BANCARIO", "DESCRICAO",
                                       "CODIGO_HISTORICO_BANCARIO", "", codigo);
  // Shows the reason, returns the focus to the field and aborts. The exception from Abort ends
  // HistoricoExit, so the lines after a call to recusa run only when nothing was refused.
  auto recusa = [edit](const std::string& texto) {
    ui::MessageDlg(texto, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    edit->setFocus();
    Abort();
  };
  if (nome.IsNullOrEmpty()) recusa("Histórico Bancário Inexistente.");
  // A history has no kind of its own; it comes from the movement species it points to. "C" suits
  // the credit side and "D" the debit side.
  const Variant tipo = conn_.SelectValue(
      "SELECT /*PRG# 3467*/ E.TIPO FROM KAPRO_FIN.HISTORICO_BANCARIO H JOIN "
      "KAPRO_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO "
      "WHERE H.CODIGO_HISTORICO_BANCARIO = :C",
      {Variant(codigo.AsString())});
  // A history without a species gives null and is refused with the same message as one of the
  // other kind.
  if (tipo.IsNullOrEmpty() || tipo.AsString() != (credito ? "C" : "D"))
    recusa(credito ? "Histórico Bancário não é do tipo 'Crédito'."
                   : "Histórico Bancário não é do tipo 'Débito'.");
  descricao.SetValue(nome);
}

// The list is already limited to the kind of the side asked for, the same rule that HistoricoExit
// applies to a typed code.
void TF_Banco_Detalhe_Extrato_Bancario::PesquisaHistorico(bool credito) {
  (credito ? DBEditCredito : DBEditDebito)->setFocus();
  TF_PesquisaGlobal p(&conn_, this);
  p.Query.SQL.SetText(std::string("SELECT /*PRG# 3467*/ hb.DESCRICAO \"Descrição\", "
                                  "hb.CODIGO_HISTORICO_BANCARIO \"Código\" FROM "
                                  "KAPRO_FIN.HISTORICO_BANCARIO hb JOIN "
                                  "KAPRO_FIN.ESPECIE_MOVIMENTO e ON e.CODIGO_ESPECIE_MOVIMENTO = "
                                  "hb.CODIGO_ESPECIE_MOVIMENTO WHERE e.TIPO = '") +
                      (credito ? "C" : "D") + "' AND hb.DESCRICAO LIKE :WordSearch");
  // The code is the second column of the query, after the description; a change in the column
  // order needs a change here.
  p.ResultField = 2;
  p.WordSearch = true;
  const Variant v = p.Open();
  data::Query& q = banco_.Q_HistConcBanco;
  // Nothing is written when the search was cancelled or when the row is not open for editing.
  if (v.IsNullOrEmpty() || !Editando(q)) return;
  q.FieldByName(credito ? "CODIGO_HISTORICO_BANCARIO" : "CODIGO_HISTORICO_BANCARIO_DEB")
      .SetValue(v);
  // Setting the field by code does not leave the control, so the exit check is called by hand to
  // fill in the name.
  HistoricoExit(credito);
}

// ---------------------------------------------------------------- bank detail

TF_Banco_Detalhe::TF_Banco_Detalhe(db::Connection& conn, TF_Banco& lista, QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_TipoCodBar(&conn),
      Q_HistConcBanco(&conn),
      Q_ProdutoFinanceiro(&conn),
      conn_(conn),
      lista_(lista) {
  setObjectName("F_Banco_Detalhe");
  SetCaption("Detalhes do Banco");
  resize(720, 480);
  data::DataSource* ds = &lista_.DS_Banco;
  DBEditCodigo = Edita("DBEditCodigo", Client(), ds, "CODIGO_BANCO");
  DBEditNome = Edita("DBEditNome", Client(), ds, "NOME");
  DBEditHomePage = Edita("DBEditHomePage", Client(), ds, "HOME_PAGE");
  ckCorrespondente = new ui::DBCheckBox("ckCorrespondente", "Banco Correspondente", Client());
  ckCorrespondente->SetDataSource(ds);
  ckCorrespondente->SetDataField("BANCO_CORRESPONDENTE");
  DBEditCodigo->OnExit = [this] { RunAction([this] { DBEditCodigoExit(); }); };
  PageControl1 = new ui::PageControl("PageControl1", Client());

  ui::TabSheet* pagamento = PageControl1->AddPage("TabPagamento", "Pagamento Eletrônico");
  auto* gera = Edita("DBEditGeraRemessa", pagamento, ds, "REMESSA_PAGAMENTO_ELETRONICO");
  auto* processa = Edita("DBEditProcessaRetorno", pagamento, ds, "RETORNO_PAGAMENTO_ELETRONICO");
  gera->SetCharCase(ui::CharCase::ecLowerCase);
  processa->SetCharCase(ui::CharCase::ecLowerCase);
  auto* leiaute = new ui::DBComboBox("cbLeiaute", pagamento);
  leiaute->SetItems({"CNAB 240", "CNAB 320", "CNAB 400", "CNAB 500", "CNAB 600"});
  leiaute->SetDataSource(ds);
  leiaute->SetDataField("LEIAUTE_PAGFOR");
  DBEditISPB = Edita("DBEditISPB", pagamento, ds, "CODIGO_ISPB");
  DBEditISPB->setMaxLength(8);
  // Together with the limit of 8 characters this keeps the field to digits; the empty pattern
  // match also lets the field be cleared.
  DBEditISPB->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), DBEditISPB));
  auto* versao = Edita("DBEditVersao", pagamento, ds, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR");
  versao->setMaxLength(3);
  auto* densidade = Edita("DBEditDensidade", pagamento, ds, "DENSIDADE_GRAVACAO_PAGFOR");
  densidade->setMaxLength(5);
  auto* inicial = Edita("DBEditNumeroInicial", pagamento, ds, "NUMERO_INICIAL_REMESSA_PAGFOR");
  inicial->setMaxLength(5);
  ui::Lay(
      pagamento,
      ui::Column(
          {ui::Fields({{"lblGera", "Gera Remessa", {ui::Chars(gera, 40)}},
                       {"lblProcessa", "Processa Retorno", {ui::Chars(processa, 40)}},
                       {"lblLeiaute", "Leiaute", {ui::Chars(leiaute, 12)}},
                       {"lblISPB", "Codigo ISPB", {ui::Chars(DBEditISPB, 10)}},
                       {"lblVersao", "Versão Layout Arquivo", {ui::Chars(versao, 5)}},
                       {"lblDensidade", "Densidade Gravação Remessa", {ui::Chars(densidade, 7)}},
                       {"lblInicial", "Número Inícial Remessa", {ui::Chars(inicial, 7)}}}),
           ui::Stretch()}));

  ui::TabSheet* cheque = PageControl1->AddPage("TabCheque", "Cheque");
  using E = TF_Detalhe_Banco_Cheque::Elemento;
  // Makes a button that opens the dialog of one cheque element. The element is captured by value,
  // so each button keeps its own after the lambda has returned.
  auto botao = [this, cheque](const char* nome, const char* legenda, E e) {
    auto* b = new ui::Button(nome, legenda, cheque);
    QObject::connect(b, &QPushButton::clicked, this,
                     [this, e] { RunAction([this, e] { AbreCheque(e); }); });
    return b;
  };
  // The buttons are laid out like a printed cheque and carry sample text, so the user clicks the
  // part whose position is to be set.
  auto* desenho = new ui::GroupBox("pnlCheque", "", cheque);
  auto* valor = botao("B_Valor", "&R$ 1.234,78", E::Valor);
  auto* extenso =
      botao("B_Extenso", "(&Hum mil, Duzentos e trinta e quatro reais e Setenta e ", E::Extenso);
  auto* extenso2 = botao("B_Extenso2", "&Oito Centavos) ********************", E::Extenso2);
  auto* nominal = botao("B_Nominal", "No&me da Empresa", E::Nominal);
  auto* data = botao("B_Data", "C&idade, Dia de Mês ", E::Data);
  auto* ano = botao("B_Ano", "&Ano", E::Ano);
  auto* vencimento = botao("B_Vencimento", "&Vencimento", E::Vencimento);
  ui::Lay(desenho,
          ui::Column(
              {ui::Row({ui::Stretch(), valor}),
               ui::Row({ui::Caption("lblPague", "Pague por este cheque"), extenso, ui::Stretch()}),
               ui::Row({extenso2, ui::Stretch()}),
               ui::Row({ui::Caption("lblNominal", "Nominal a"), nominal, ui::Stretch()}),
               ui::Row({ui::Stretch(), data, ano}),
               ui::Row({vencimento, ui::Stretch(), ui::Caption("lblAssinatura", "Assinatura")})}));
  ui::Lay(
      cheque,
      ui::Column(
          {desenho,
           ui::Fields(
               {{"lblQuantidadeCheques",
                 "Quantidade Cheques",
                 {ui::Chars(Edita("DBEditQuantidadeCheques", cheque, ds, "QUANTIDADE_CHEQUES"),
                            5)}},
                {"lblQuantidadeLinhas",
                 "Quantidade Linhas",
                 {ui::Chars(Edita("DBEditQuantidadeLinhas", cheque, ds, "QUANTIDADE_LINHAS"), 5)}},
                {"lblLargura",
                 "Largura",
                 {ui::Chars(Edita("DBEditLargura", cheque, ds, "LARGURA"), 5)}},
                {"lblDigito",
                 "Digito Impressora",
                 {ui::Chars(Edita("DBEditDigito", cheque, ds, "DIGITO_IMPRESSORA_CHEQUE"), 5)}}}),
           ui::Stretch()}));

  ui::TabSheet* tipos = PageControl1->AddPage("TabTipos", "Tipos de Códigos de Barra");
  DBGridTipos = new ui::DBGrid("DBGridTipos", tipos);
  DBGridTipos->SetReadOnly(true);
  DBGridTipos->SetDataSource(&DS_TipoCodBar);
  DBGridTipos->SetColumns(
      {Col("ID_TIPO_CODBAR", "Código", 70), Col("DESCRICAO", "Descrição", 360)});
  // Marks the bank's default type by painting its row's text blue; other rows are black.
  DBGridTipos->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    ui::DataSetModel* m = DBGridTipos->Model();
    // The grid's position is turned into a row of the data first; a negative result means that no
    // row is there, and the colours are left alone.
    const int linha = m->RowOfPosition(posicao);
    if (linha < 0) return;
    // The mark is read from the table for each cell painted, so it shows what is stored and not a
    // change still waiting in the cache.
    const Variant padrao = conn_.SelectValue(
        "SELECT CODIGO_BARRA_PADRAO FROM KAPRO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :T",
        {m->Value(linha, m->ColumnIndex("colID_TIPO_CODBAR"))});
    texto =
        !padrao.IsNullOrEmpty() && padrao.AsInteger() == 1 ? QColor(Qt::blue) : QColor(Qt::black);
  };
  DBGridTipos->OnDblClick = [this] { B_ModificaTipo->Click(); };
  B_AdicionaTipo = new ui::Button("B_AdicionaTipo", "Adiciona", tipos);
  B_ModificaTipo = new ui::Button("B_ModificaTipo", "Modifica", tipos);
  B_ExcluiTipo = new ui::Button("B_ExcluiTipo", "Exclui", tipos);
  B_CopiaTipo = new ui::Button("B_CopiaTipo", "&Copia", tipos);
  QObject::connect(B_AdicionaTipo, &QPushButton::clicked, this,
                   [this] { RunAction([this] { AdicionaOuModificaTipo(true); }); });
  QObject::connect(B_ModificaTipo, &QPushButton::clicked, this,
                   [this] { RunAction([this] { AdicionaOuModificaTipo(false); }); });
  QObject::connect(B_ExcluiTipo, &QPushButton::clicked, this,
                   [this] { RunAction([this] { ExcluiTipo(); }); });
  QObject::connect(B_CopiaTipo, &QPushButton::clicked, this,
                   [this] { RunAction([this] { CopiaTipo(); }); });
  // The grid's pop-up menu runs each button while the button is enabled.
  struct ItemMenu {
    ui::Button* botao;
    const char* legenda;
    QKeySequence atalho;
  };
  // Gives a grid a pop-up menu and a click action on its titles. Entries are named by number, such
  // as "PopupMenuTiposItem1". The types and statement grids both use it.
  const auto menu = [this](ui::DBGrid* grade, const std::string& nome,
                           std::initializer_list<ItemMenu> itens) {
    auto* popup = new ui::PopupMenu(nome, this);
    int n = 0;
    for (const ItemMenu& item : itens) {
      // The button pointer is copied out because the list of items no longer exists when the menu
      // is used.
      ui::Button* b = item.botao;
      popup->Add(nome + "Item" + std::to_string(++n), item.legenda, item.atalho, [b] {
        if (b->isEnabled()) b->click();
      });
    }
    grade->Popup = popup;
    grade->OnTitleClick = [grade](int coluna) { CliqueTituloPesquisa(*grade, coluna); };
  };
  menu(DBGridTipos, "PopupMenuTipos",
       {{B_AdicionaTipo, "Adiciona", QKeySequence(Qt::Key_Insert)},
        {B_ModificaTipo, "Modifica", QKeySequence("Ctrl+Return")},
        {B_ExcluiTipo, "Exclui", QKeySequence("Ctrl+Del")},
        {B_CopiaTipo, "Cópia", QKeySequence()}});
  auto* legenda = new ui::Label(
      "lblPadrao", "<span style='color:navy'>&#9632;</span> Código de Barra Padrão", tipos);
  ui::Lay(tipos, ui::Column({ui::Row({B_AdicionaTipo, B_ModificaTipo, B_ExcluiTipo, B_CopiaTipo,
                                      ui::Stretch(), legenda}),
                             ui::Grow(DBGridTipos)}));

  ui::TabSheet* extrato = PageControl1->AddPage("TabExtrato", "Extrato Bancário");
  DBGridExtrato = new ui::DBGrid("DBGridExtrato", extrato);
  DBGridExtrato->SetReadOnly(true);
  DBGridExtrato->SetDataSource(&DS_HistConcBanco);
  DBGridExtrato->SetColumns({Col("HISTORICO_CORRESPONDENTE", "Descrição Extrato", 200),
                             Col("CODIGO_HISTORICO_BANCARIO", "Histórico Crédito", 70),
                             Col("DESC_HIST_CRE", "Descrição", 150),
                             Col("CODIGO_HISTORICO_BANCARIO_DEB", "Histórico Débito", 70),
                             Col("DESC_HIST_DEB", "Descrição", 150),
                             Col("FORMA_BUSCA_HIST_BANCARIO", "Forma Busca", 60),
                             Col("ATUALIZA_EXTRATO", "Atualiza Extrato", 60)});
  B_AdicionaExtrato = new ui::Button("B_AdicionaExtrato", "&Adiciona", extrato);
  B_ModificaExtrato = new ui::Button("B_ModificaExtrato", "&Modifica", extrato);
  B_ExcluiExtrato = new ui::Button("B_ExcluiExtrato", "&Exclui", extrato);
  // Numbers the buttons 0, 1 and 2 as they are connected. ComandoExtrato reads these as add,
  // change and delete, so the order of the buttons in the loop matters; each lambda captures its
  // own number by value.
  int comando = 0;
  for (ui::Button* b : {B_AdicionaExtrato, B_ModificaExtrato, B_ExcluiExtrato}) {
    QObject::connect(b, &QPushButton::clicked, this,
                     [this, comando] { RunAction([this, comando] { ComandoExtrato(comando); }); });
    ++comando;
  }
  DBGridExtrato->OnDblClick = [this] { B_ModificaExtrato->Click(); };
  menu(DBGridExtrato, "PopupMenuExtrato",
       {{B_AdicionaExtrato, "Adiciona", QKeySequence(Qt::Key_Insert)},
        {B_ModificaExtrato, "Modifica", QKeySequence("Ctrl+Return")},
        {B_ExcluiExtrato, "Exclui", QKeySequence("Ctrl+Del")}});
  ui::Lay(
      extrato,
      ui::Column({ui::Row({B_AdicionaExtrato, B_ModificaExtrato, B_ExcluiExtrato, ui::Stretch()}),
                  ui::Grow(DBGridExtrato)}));
  // The history table is joined twice, once for each side. Both are outer joins, so a mapping with
  // only a credit or only a debit history is still listed, with the other name empty.
  Q_HistConcBanco.SQL.SetText(
      "SELECT /*PRG# 3467*/ H.*, C.DESCRICAO DESC_HIST_CRE, D.DESCRICAO DESC_HIST_DEB FROM "
      "KAPRO_FIN.HISTORICO_CONCILIACAO_EXTRATO H LEFT JOIN KAPRO_FIN.HISTORICO_BANCARIO C ON "
      "C.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO LEFT JOIN "
      "KAPRO_FIN.HISTORICO_BANCARIO D ON D.CODIGO_HISTORICO_BANCARIO = "
      "H.CODIGO_HISTORICO_BANCARIO_DEB WHERE H.CODIGO_BANCO = :CODIGO_BANCO ORDER BY "
      "H.HISTORICO_CORRESPONDENTE");
  Q_HistConcBanco.SetCachedUpdates(true);
  Q_HistConcBanco.SetUpdateObject(&Upd_HistConcBanco);
  Upd_HistConcBanco.InsertSQL.SetText(
      "INSERT /*PRG# 3467*/ INTO KAPRO_FIN.HISTORICO_CONCILIACAO_EXTRATO "
      "(ID_HISTOR_CONCILIACAO_EXTRATO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE, "
      "FORMA_BUSCA_HIST_BANCARIO, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB, "
      "ATUALIZA_EXTRATO) VALUES (:ID_HISTOR_CONCILIACAO_EXTRATO, :CODIGO_BANCO, "
      ":HISTORICO_CORRESPONDENTE, :FORMA_BUSCA_HIST_BANCARIO, :CODIGO_HISTORICO_BANCARIO, "
      ":CODIGO_HISTORICO_BANCARIO_DEB, :ATUALIZA_EXTRATO)");
  Upd_HistConcBanco.ModifySQL.SetText(
      "UPDATE /*PRG# 3467*/ KAPRO_FIN.HISTORICO_CONCILIACAO_EXTRATO SET CODIGO_BANCO = "
      ":CODIGO_BANCO, HISTORICO_CORRESPONDENTE = :HISTORICO_CORRESPONDENTE, "
      "FORMA_BUSCA_HIST_BANCARIO = :FORMA_BUSCA_HIST_BANCARIO, CODIGO_HISTORICO_BANCARIO = "
      ":CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB = "
      ":CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO = :ATUALIZA_EXTRATO WHERE "
      "ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO");
  Upd_HistConcBanco.DeleteSQL.SetText(
      "DELETE /*PRG# 3467*/ FROM KAPRO_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE "
      "ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO");
  // A new mapping takes its key from the sequence and its bank from the current row of the list,
  // and starts with the statement update on and the exact-text search.
  Q_HistConcBanco.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_HISTOR_CONCILIACAO_EXTRATO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_HISTOR_CONCILIACAO_EXTRATO"));
    q.FieldByName("CODIGO_BANCO").SetValue(lista_.Q_Banco.FieldByName("CODIGO_BANCO").Value());
    q.FieldByName("ATUALIZA_EXTRATO").SetAsFloat(1);
    q.FieldByName("FORMA_BUSCA_HIST_BANCARIO").SetAsFloat(0);
  };
  Q_HistConcBanco.BeforePost = [](data::DataSet& q) {
    // A text of blanks alone counts as empty, because it is stripped before the test.
    if (RetiraEspacos(q.FieldByName("HISTORICO_CORRESPONDENTE").AsString()).empty()) {
      ui::MessageDlg("Campo descrição precisa ser preenchido.", ui::MsgDlgType::Information,
                     {ui::ModalResult::Ok});
      Abort();
    }
  };

  ui::TabSheet* produtos = PageControl1->AddPage("TabProdutos", "Produtos Financeiros");
  DBGridProdutos = new ui::DBGrid("DBGridProdutos", produtos);
  DBGridProdutos->SetReadOnly(true);
  DBGridProdutos->SetDataSource(&DS_ProdutoFinanceiro);
  DBGridProdutos->SetColumns(
      {Col("ID_PRODUTO_FINANCEIRO", "Código", 70), Col("DESCRICAO", "Descrição", 360)});
  B_AdicionaProduto = new ui::Button("B_AdicionaProduto", "Adiciona", produtos);
  B_ExcluiProduto = new ui::Button("B_ExcluiProduto", "Exclui", produtos);
  QObject::connect(B_AdicionaProduto, &QPushButton::clicked, this,
                   [this] { RunAction([this] { AdicionaProduto(); }); });
  QObject::connect(B_ExcluiProduto, &QPushButton::clicked, this,
                   [this] { RunAction([this] { ExcluiProduto(); }); });
  ui::Lay(produtos, ui::Column({ui::Row({B_AdicionaProduto, B_ExcluiProduto, ui::Stretch()}),
                                ui::Grow(DBGridProdutos)}));
  Q_ProdutoFinanceiro.SQL.SetText(
      "SELECT /*PRG# 3467*/ B.ID_BANCO_PRODUTO_FINANCEIRO, B.ID_PRODUTO_FINANCEIRO, "
      "B.CODIGO_BANCO, P.DESCRICAO FROM KAPRO_FIN.BANCO_PRODUTO_FINANCEIRO B LEFT JOIN "
      "KAPRO_FIN.PRODUTO_FINANCEIRO P ON P.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO WHERE "
      "B.CODIGO_BANCO = :CODIGO_BANCO ORDER BY B.ID_PRODUTO_FINANCEIRO");
  Q_ProdutoFinanceiro.SetCachedUpdates(true);
  Q_ProdutoFinanceiro.SetUpdateObject(&Upd_ProdutoFinanceiro);
  // Links are only added or removed in this form, so there is an insert and a delete statement but
  // none for changes.
  Upd_ProdutoFinanceiro.InsertSQL.SetText(
      "INSERT /*PRG# 3467*/ INTO KAPRO_FIN.BANCO_PRODUTO_FINANCEIRO "
      "(ID_BANCO_PRODUTO_FINANCEIRO, ID_PRODUTO_FINANCEIRO, CODIGO_BANCO) VALUES "
      "(:ID_BANCO_PRODUTO_FINANCEIRO, :ID_PRODUTO_FINANCEIRO, :CODIGO_BANCO)");
  Upd_ProdutoFinanceiro.DeleteSQL.SetText(
      "DELETE /*PRG# 3467*/ FROM KAPRO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE "
      "ID_BANCO_PRODUTO_FINANCEIRO = :OLD_ID_BANCO_PRODUTO_FINANCEIRO");
  // The key and the bank are set here; the product itself comes from AdicionaProduto after the
  // insert.
  Q_ProdutoFinanceiro.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_BANCO_PRODUTO_FINANCEIRO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_BANCO_PRODUTO_FINANCEIRO"));
    q.FieldByName("CODIGO_BANCO").SetValue(lista_.Q_Banco.FieldByName("CODIGO_BANCO").Value());
  };

  ui::Lay(Client(),
          ui::Column(
              {ui::Fields(
                   {{"lblCodigo", "Banco", {ui::Chars(DBEditCodigo, 6)}},
                    {"lblNome", "Nome", {ui::Grow(DBEditNome)}},
                    {"lblHomePage", "Página Web", {ui::Grow(DBEditHomePage), ckCorrespondente}}}),
               ui::Grow(PageControl1)}));
  FirstTabField = DBEditCodigo;

  Q_TipoCodBar.SQL.SetText(
      "SELECT /*PRG# 3467*/ T.* FROM KAPRO_FIN.TIPO_CODBAR T WHERE T.CODIGO_BANCO = :CODIGO_BANCO "
      "ORDER BY T.ID_TIPO_CODBAR");
  Q_TipoCodBar.SetCachedUpdates(true);
  Q_TipoCodBar.SetUpdateObject(&Upd_TipoCodBar);
  // An empty mark is stored as 0, both here and in the update, so that the column does not receive
  // null from this form.
  Upd_TipoCodBar.InsertSQL.SetText(
      "INSERT /*PRG# 3467*/ INTO KAPRO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, "
      "CODIGO_BARRA_PADRAO) VALUES (:ID_TIPO_CODBAR, :CODIGO_BANCO, :DESCRICAO, "
      "NVL(:CODIGO_BARRA_PADRAO, 0))");
  Upd_TipoCodBar.ModifySQL.SetText(
      "UPDATE /*PRG# 3467*/ KAPRO_FIN.TIPO_CODBAR SET CODIGO_BANCO = :CODIGO_BANCO, DESCRICAO = "
      ":DESCRICAO, CODIGO_BARRA_PADRAO = NVL(:CODIGO_BARRA_PADRAO, 0) WHERE ID_TIPO_CODBAR = "
      ":OLD_ID_TIPO_CODBAR");
  Upd_TipoCodBar.DeleteSQL.SetText(
      "DELETE /*PRG# 3467*/ FROM KAPRO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR");
  Q_TipoCodBar.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_TIPO_CODBAR")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_TIPO_CODBAR"));
    q.FieldByName("CODIGO_BANCO").SetValue(lista_.Q_Banco.FieldByName("CODIGO_BANCO").Value());
    q.FieldByName("CODIGO_BARRA_PADRAO").SetAsFloat(0);
  };
  // Keeps at most one default type per bank. A type that is not ticked passes without a query, and
  // so does a default type saved again, since its own id is left out of the search. If type 7 is
  // the default, ticking type 9 is refused until 7 is unticked and stored.
  Q_TipoCodBar.BeforePost = [this](data::DataSet& q) {
    // Reads the tick from the control of the child form, which must exist by then; it is created
    // at the end of this constructor, before any row can be posted.
    if (!F_TipoCodBar->ckPadrao->isChecked()) return;
    if (ExisteOutroTipoPadrao(q.FieldByName("CODIGO_BANCO").AsFloat(),
                              q.FieldByName("ID_TIPO_CODBAR").AsFloat())) {
      ui::MessageBox(
          "Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.",
          ".:: Informação ::.", ui::MsgIcon::Information);
      Abort();
    }
    q.FieldByName("CODIGO_BARRA_PADRAO").SetAsFloat(1);
  };
  // Both child forms are built once and used again for each row. They take pointers to this form's
  // data sources and reach its queries, so they come after the set-up above.
  F_TipoCodBar = new TF_TipoCodBar(conn_, *this, this);
  F_Banco_Detalhe_Extrato_Bancario = new TF_Banco_Detalhe_Extrato_Bancario(conn_, *this, this);
}

void TF_Banco_Detalhe::ComandoExtrato(int comando) {
  // The bank is stored first, since a mapping refers to it by CODIGO_BANCO.
  GravaBanco();
  if (comando == 0)
    F_Banco_Detalhe_Extrato_Bancario->NovoRegistro(Q_HistConcBanco);
  else if (Q_HistConcBanco.IsEmpty())
    return;
  else if (comando == 1)
    F_Banco_Detalhe_Extrato_Bancario->AlteraRegistro(Q_HistConcBanco);
  else
    F_Banco_Detalhe_Extrato_Bancario->ExcluiRegistro(Q_HistConcBanco);
}

// Reloads the three child lists for the bank being shown. The form is kept and used again, so
// without this it would show the children of the bank opened before. On a new bank the code is
// still null, and a comparison with null matches no rows, so the lists start empty.
void TF_Banco_Detalhe::FormShow() {
  FirstTabField = DBEditCodigo;
  TF_DetailGrid2::FormShow();
  Q_TipoCodBar.Close();
  Q_TipoCodBar.ParamByName("CODIGO_BANCO")
      .SetValue(lista_.Q_Banco.FieldByName("CODIGO_BANCO").Value());
  Q_TipoCodBar.Open();
  Q_HistConcBanco.Close();
  Q_HistConcBanco.ParamByName("CODIGO_BANCO")
      .SetValue(lista_.Q_Banco.FieldByName("CODIGO_BANCO").Value());
  Q_HistConcBanco.Open();
  Q_ProdutoFinanceiro.Close();
  Q_ProdutoFinanceiro.ParamByName("CODIGO_BANCO")
      .SetValue(lista_.Q_Banco.FieldByName("CODIGO_BANCO").Value());
  Q_ProdutoFinanceiro.Open();
  const double banco = lista_.Q_Banco.FieldByName("CODIGO_BANCO").AsFloat();
  // The key fields are open on a new bank, and on a stored one only while no boleto homologation
  // depends on it.
  HabilitaCamposChave(lista_.Q_Banco.State() == data::DataSetState::Insert ||
                      !BancoPossuiHomologacao(banco));
}

// The first half of the query finds homologations of accounts held at the bank's own agencies. The
// second finds accounts of the bank that serve as the correspondent of a homologated account,
// which may belong to another bank. One row from either half is enough for true.
bool TF_Banco_Detalhe::BancoPossuiHomologacao(double banco) {
  return !conn_
              .SelectValue(
                  "SELECT /*PRG# 3467*/ 1 FROM KAPRO_FIN.HOMOLOGACAO_BOLETO H JOIN "
                  "KAPRO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
                  "H.SEQUENCIAL_CONTA_CORRENTE JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = "
                  "C.SEQUENCIAL_AGENCIA WHERE A.CODIGO_BANCO = :codigo_banco UNION SELECT 1 FROM "
                  "KAPRO_FIN.CONTA_CORRENTE C JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = "
                  "C.SEQUENCIAL_AGENCIA WHERE A.CODIGO_BANCO = :codigo_banco AND "
                  "C.SEQUENCIAL_CONTA_CORRENTE IN (SELECT X.SEQ_CONTA_CORRESPONDENTE FROM "
                  "KAPRO_FIN.CONTA_CORRENTE X JOIN KAPRO_FIN.HOMOLOGACAO_BOLETO H ON "
                  "H.SEQUENCIAL_CONTA_CORRENTE = X.SEQUENCIAL_CONTA_CORRENTE WHERE "
                  "X.SEQ_CONTA_CORRESPONDENTE IS NOT NULL)",
                  {Variant(banco)})
              .IsNullOrEmpty();
}

// Besides locking the fields it paints them with the button colour, because a read-only edit
// otherwise looks like one that takes input. Enabling restores the form's normal background, so
// both directions must set it.
void TF_Banco_Detalhe::HabilitaCamposChave(bool habilita) {
  for (ui::DBEdit* e : {DBEditCodigo, DBEditNome}) {
    e->setReadOnly(!habilita);
    QPalette p = e->palette();
    p.setColor(QPalette::Base,
               habilita ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    e->setPalette(p);
  }
  ckCorrespondente->setEnabled(habilita);
}

// The type given is left out of the search, so a type does not conflict with itself.
bool TF_Banco_Detalhe::ExisteOutroTipoPadrao(double banco, double tipo) {
  return !conn_
              .SelectValue(
                  "SELECT CODIGO_BARRA_PADRAO FROM KAPRO_FIN.TIPO_CODBAR WHERE CODIGO_BARRA_PADRAO "
                  "= 1 AND CODIGO_BANCO = :B AND ID_TIPO_CODBAR <> :T",
                  {Variant(banco), Variant(tipo)})
              .IsNullOrEmpty();
}

// When the code typed already belongs to a registered bank, its name and page are brought to the
// screen.
void TF_Banco_Detalhe::DBEditCodigoExit() {
  data::Query& q = lista_.Q_Banco;
  if (!Editando(q)) return;
  const Variant codigo = q.FieldByName("CODIGO_BANCO").Value();
  const Variant nome =
      BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", codigo);
  const Variant pagina =
      BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "HOME_PAGE", "CODIGO_BANCO", "", codigo);
  // An unknown code on a new row is the normal case of registering a bank, so a name and page
  // already typed are kept.
  if (nome.IsNullOrEmpty() && q.State() == data::DataSetState::Insert) return;
  q.FieldByName("NOME").SetValue(nome);
  q.FieldByName("HOME_PAGE").SetValue(pagina);
}

// The dialog is bound to the same bank row, so its values become part of the bank's pending edit
// and are stored when the bank is saved. Nothing is written to the database here.
void TF_Banco_Detalhe::AbreCheque(TF_Detalhe_Banco_Cheque::Elemento elemento) {
  TF_Detalhe_Banco_Cheque dialogo(elemento, lista_.DS_Banco, this);
  dialogo.ShowModal();
}

// Stores the bank and leaves it open again. A new bank goes from Insert through Grava to Browse
// and then to Edit, so its code is in the table for the child rows and the user can still go on
// changing it. A bank already in Browse is only put in edit.
void TF_Banco_Detalhe::GravaBanco() {
  data::Query& q = lista_.Q_Banco;
  if (Editando(q)) Grava();
  if (q.State() == data::DataSetState::Browse) q.Edit();
}

// Used by the two buttons of the types tab, and by a double click on the grid through the change
// button. With no type listed, a change stops after saving the bank.
void TF_Banco_Detalhe::AdicionaOuModificaTipo(bool novo) {
  GravaBanco();
  if (novo)
    F_TipoCodBar->NovoRegistro(Q_TipoCodBar);
  else if (!Q_TipoCodBar.IsEmpty())
    F_TipoCodBar->AlteraRegistro(Q_TipoCodBar);
}

void TF_Banco_Detalhe::ExcluiTipo() {
  if (!Q_TipoCodBar.Active() || Q_TipoCodBar.IsEmpty()) {
    Advertencia("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!");
    return;
  }
  const Variant tipo = Q_TipoCodBar.FieldByName("ID_TIPO_CODBAR").Value();
  // The look-up helper is given COUNT(1) in place of a column, so it returns how many entries the
  // type has.
  const Variant campos =
      BuscaValorCampo(conn_, "KAPRO_FIN.CONFIG_BOLETO", "COUNT(1)", "ID_TIPO_CODBAR", "", tipo);
  if (!campos.IsNullOrEmpty() && campos.AsInteger() > 0) {
    if (ui::MessageBox("Existem registros de campos para esse tipo de CodBar.\rDeseja excluir eles "
                       "para poder continuar?",
                       ".:: Confirmação ::.", ui::MsgIcon::Question,
                       ui::MsgBoxButtons::YesNo) != ui::ModalResult::Yes)
      return;
    conn_.ExecSQL(" DELETE KAPRO_FIN.CONFIG_BOLETO\n  WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR",
                  {tipo});
  }
  F_TipoCodBar->ExcluiRegistro(Q_TipoCodBar);
  // The bank returns to edit, as the user is still on its form.
  if (lista_.Q_Banco.State() == data::DataSetState::Browse) lista_.Q_Banco.Edit();
}

// A link is written the moment it is made or dropped, in its own transaction.
namespace {
// Applies the rows waiting in the query's cache. Both callers post or delete exactly one link
// before calling it.
void GravaVinculo(db::Connection& conn, data::Query& q) {
  try {
    db::Transaction tx(conn);
    q.ApplyUpdates();
    tx.Commit();
  } catch (...) {
    // Drops the waiting link on any failure, so a refused row does not stay in the grid or go out
    // with the next one. The exception is thrown on for the caller to report.
    q.CancelUpdates();
    throw;
  }
  // The cache is marked as written only after the database has committed; done earlier, a failed
  // commit could no longer be undone by CancelUpdates.
  q.CommitUpdates();
}
}  // namespace

// Links a financial product to the bank. The search leaves out the products already linked, so the
// same one cannot be picked twice from the list.
void TF_Banco_Detalhe::AdicionaProduto() {
  GravaBanco();
  PesquisaArgs a;
  // The bank code is a number of the stored row, written as digits.
  a.SQL =
      "SELECT /*PRG# 3467*/ P.ID_PRODUTO_FINANCEIRO \"Código\", P.DESCRICAO \"Descrição\" FROM "
      "KAPRO_FIN.PRODUTO_FINANCEIRO P WHERE NOT EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.BANCO_PRODUTO_FINANCEIRO B WHERE B.ID_PRODUTO_FINANCEIRO = "
      "P.ID_PRODUTO_FINANCEIRO AND B.CODIGO_BANCO = " +
      FormatFloat("0", lista_.Q_Banco.FieldByName("CODIGO_BANCO").AsFloat()) +
      ") ORDER BY P.DESCRICAO";
  a.ResultField = 1;
  a.DefaultField = 3;
  a.DefaultOperator = 2;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant produto = pesquisa.Open(a);
  if (produto.IsNullOrEmpty()) {
    // When the search is closed without a choice, anything still waiting in the links' cache is
    // discarded.
    Q_ProdutoFinanceiro.CancelUpdates();
    return;
  }
  data::Query& q = Q_ProdutoFinanceiro;
  q.Insert();
  q.FieldByName("ID_PRODUTO_FINANCEIRO").SetValue(produto);
  // The insert statement does not write the description. It is set because the query is not
  // reopened after the link is stored, and the grid would otherwise show the new row without its
  // name.
  q.FieldByName("DESCRICAO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.PRODUTO_FINANCEIRO", "DESCRICAO",
                                "ID_PRODUTO_FINANCEIRO", "", produto));
  q.Post();
  GravaVinculo(conn_, q);
}

void TF_Banco_Detalhe::ExcluiProduto() {
  data::Query& banco = lista_.Q_Banco;
  // The bank is put in edit before the checks, so this happens even when there is no link to
  // delete or the user answers No.
  if (banco.State() == data::DataSetState::Browse) banco.Edit();
  if (!Q_ProdutoFinanceiro.Active() || Q_ProdutoFinanceiro.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir o registro ?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // Takes the row out of the cached set only; GravaVinculo then runs the delete statement.
  Q_ProdutoFinanceiro.Delete();
  GravaVinculo(conn_, Q_ProdutoFinanceiro);
}

void TF_Banco_Detalhe::CopiaTipo() {
  if (!Q_TipoCodBar.Active() || Q_TipoCodBar.IsEmpty()) {
    Advertencia("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!");
    return;
  }
  // Kept so that the list can return to the same type after it is reopened.
  const Variant atual = Q_TipoCodBar.FieldByName("ID_TIPO_CODBAR").Value();
  {
    // The inner block destroys the dialog before the list is reopened. Its two source fields and
    // the labels must be filled before ShowModal, as the copy reads the type's id from there.
    TF_Copia_Config_Boleto copia(conn_, this);
    copia.codigoBancoOrigem = lista_.Q_Banco.FieldByName("CODIGO_BANCO").AsFloat();
    copia.idTipoCodBarOrigem = atual.AsFloat();
    copia.L_BancoOrigem->setText(
        QString::fromStdString(lista_.Q_Banco.FieldByName("CODIGO_BANCO").AsString() + " - " +
                               lista_.Q_Banco.FieldByName("NOME").AsString()));
    copia.L_TipoCodBarOrigem->setText(
        QString::fromStdString(Q_TipoCodBar.FieldByName("ID_TIPO_CODBAR").AsString() + " - " +
                               Q_TipoCodBar.FieldByName("DESCRICAO").AsString()));
    copia.ShowModal();
  }
  // The copy is made by plain SQL, so the open query does not know of it. Reopening shows the new
  // type when the destination is this same bank.
  Q_TipoCodBar.Close();
  Q_TipoCodBar.Open();
  Q_TipoCodBar.Locate("ID_TIPO_CODBAR", {atual});
}

// ---------------------------------------------------------------- bank list

TF_Banco::TF_Banco(db::Connection& conn, QWidget* owner)
    : TF_EntryGrid2(owner), Q_Banco(&conn), conn_(conn) {
  setObjectName("F_Banco");
  SetCaption("Banco");
  resize(720, 480);
  std::string colunas, valores, sets;
  // Builds the pieces of the insert and update from the one list of columns, so that they cannot
  // drift apart. After CODIGO_BANCO and NOME, colunas is "CODIGO_BANCO, NOME", valores is
  // ":CODIGO_BANCO, :NOME" and sets is "CODIGO_BANCO = :CODIGO_BANCO, NOME = :NOME".
  for (const char* c : kColunasBanco) {
    const std::string coluna = c;
    const std::string valor = ":" + coluna;
    colunas += (colunas.empty() ? "" : ", ") + coluna;
    valores += (valores.empty() ? "" : ", ") + valor;
    sets += (sets.empty() ? "" : ", ") + coluna + " = " + valor;
  }
  // This column is kept out of the list because its value is wrapped: a null first remittance
  // number is stored as 1.
  colunas += ", NUMERO_INICIAL_REMESSA_PAGFOR";
  valores += ", nvl(:NUMERO_INICIAL_REMESSA_PAGFOR,1)";
  sets += ", NUMERO_INICIAL_REMESSA_PAGFOR = nvl(:NUMERO_INICIAL_REMESSA_PAGFOR,1)";
  // The account number and name are joined for reading only and are not in the write statements.
  // The outer join keeps banks that have no account set.
  Q_Banco.SQL.SetText(
      "SELECT * FROM (SELECT /*PRG# 3466*/ B.*, C.NUMERO_CONTA, C.NOME_CONTA_CORRENTE FROM "
      "KAPRO_FIN.BANCO B LEFT JOIN KAPRO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
      "B.SEQUENCIAL_CONTA_CORRENTE) X\n/* Clausula ORDER BY */\nORDER BY CODIGO_BANCO");
  Q_Banco.SetCachedUpdates(true);
  Q_Banco.SetUpdateObject(&Upd_Banco);
  Upd_Banco.InsertSQL.SetText("INSERT /*PRG# 3466*/ INTO KAPRO_FIN.BANCO (" + colunas +
                              ") VALUES (" + valores + ")");
  // The key itself may be changed, so the row is found by the code it had when it was read.
  Upd_Banco.ModifySQL.SetText("UPDATE /*PRG# 3466*/ KAPRO_FIN.BANCO SET " + sets +
                              " WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
  Upd_Banco.DeleteSQL.SetText(
      "DELETE /*PRG# 3466*/ FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
  // Gives a new bank its starting values. The cheque positions and sizes and the correspondent
  // mark start at 0; columns named in neither group, such as NOME, stay null for the user to fill.
  Q_Banco.AfterInsert = [](data::DataSet& q) {
    for (const char* c : kColunasBanco) {
      const std::string coluna = c;
      // The prefixes catch every position column, such as LINHA_ANO and COLUNA_ANO, so a new one
      // in the list starts at 0 as well. QUANTIDADE_LINHAS does not begin with LINHA_ and has to
      // be named.
      if (coluna.starts_with("LINHA_") || coluna.starts_with("COLUNA_") ||
          coluna == "QUANTIDADE_CHEQUES" || coluna == "QUANTIDADE_LINHAS" || coluna == "LARGURA" ||
          coluna == "IMPRESSAO_OITAVOS" || coluna == "BANCO_CORRESPONDENTE")
        q.FieldByName(coluna).SetAsFloat(0);
    }
    q.FieldByName("TIPO_NUMERACAO_BOLETO").SetAsString("B");
    q.FieldByName("NUMERO_DOCUMENTO_BOLETO").SetAsString("T");
    q.FieldByName("ANO_QUANTIDADE_CASAS").SetAsFloat(4);
    q.FieldByName("DESCRICAO_VENCIMENTO").SetAsString("BOM PARA ");
    q.FieldByName("LEIAUTE_PAGFOR").SetAsString("CNAB 240");
    q.FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").SetAsFloat(1);
  };
  Q_Banco.BeforePost = [](data::DataSet& q) {
    data::Field& f = q.FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR");
    // Raises a missing or too small number to 1, the lowest allowed: null, 0 and -3 all become 1,
    // and 5 stays.
    if (f.IsNull() || f.AsFloat() < 1) f.SetAsFloat(1);
  };
  // Tells the base class which query the list works on; the destructor has to clear it again.
  MainTable = &Q_Banco;
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_Banco);
  DBGrid1->SetColumns({Col("CODIGO_BANCO", "Código", 70), Col("NOME", "Nome", 320),
                       Col("HOME_PAGE", "Home Page", 240)});
  DBGrid1->OnDblClick = [this] { B_Altera->Click(); };
  DBGrid1->OnTitleClick = [this](int coluna) { OnCliqueTitulo(*DBGrid1, coluna); };
  Grid = DBGrid1;
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  // The detail form is made once with the list and edits the list's current row, so it needs this
  // form to live as long as it does.
  F_Banco_Detalhe = new TF_Banco_Detalhe(conn_, *this, this);
}

TF_Banco::~TF_Banco() {
  // The base's destruction closes the main table, a member of this form gone by then.
  Q_Banco.Close();
  // Cleared so that the base destructor, which runs after this class's members are destroyed, does
  // not reach the query.
  MainTable = nullptr;
  // The controls are removed while the data sources they are bound to, members of this form, still
  // exist.
  DestroyControls();
}

void TF_Banco::B_NovoClick() {
  F_Banco_Detalhe->NovoRegistro(Q_Banco);
}

// Does nothing on a closed or empty list. Besides the button, the direct opening of a bank by its
// code calls it after moving to the row.
void TF_Banco::B_AlteraClick() {
  if (!Q_Banco.Active() || Q_Banco.IsEmpty()) return;
  F_Banco_Detalhe->AlteraRegistro(Q_Banco);
}

void TF_Banco::B_ExcluiClick() {
  if (!Q_Banco.Active() || Q_Banco.IsEmpty()) return;
  F_Banco_Detalhe->ExcluiRegistro(Q_Banco);
}

namespace {

// A constant built at load time, which ties the name "TF_Banco" to the code that opens the form;
// it takes no arguments.
const RegistraForm kBanco("TF_Banco", {}, [](db::Connection& conn, const ArgumentosForm&) {
  TF_Banco banco(conn);
  banco.ShowModal();
});
const RegistraForm kBancoDetalhe("TF_Banco_Detalhe", {"CODIGO_BANCO"},
                                 [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                   // The detail form cannot stand alone, as it edits the list's
                                   // query. A list is therefore made but not shown, opened and
                                   // moved to the bank asked for, and the detail is opened from
                                   // it.
                                   TF_Banco banco(conn);
                                   banco.Q_Banco.Open();
                                   // An unknown code raises an exception naming it; going on would
                                   // open whichever bank happened to be first.
                                   if (!banco.Q_Banco.Locate(
                                           "CODIGO_BANCO",
                                           {Variant(ArgumentoNumero(argumentos, "CODIGO_BANCO"))}))
                                     throw Exception("não há banco " +
                                                     argumentos.at("CODIGO_BANCO"));
                                   banco.B_AlteraClick();
                                 });

}  // namespace

}  // namespace kapro
