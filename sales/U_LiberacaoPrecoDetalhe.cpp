/*
 * Edits one release in the list's own data set, so what the controls write goes straight into the
 * record that the list later saves. Leaving a code edit turns the typed code into key and name,
 * and may then suggest table and condition, search the price again and refresh the trade agreement
 * box. FormShow opens the identifying fields on an insert only. When the list carries a request
 * from the order form, the same exit handlers are run in code to fill the record. A failed lookup
 * of an entity, table or product warns and leaves through Abort.
 */
#include "sales/U_LiberacaoPrecoDetalhe.h"

#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/U_LiberacaoPreco.h"
#include "sales/liberacao/detalhe_liberacao.h"
#include "sales/liberacao/liberacao_regras.h"
#include "sales/liberacao/pesquisa_liberacao.h"

namespace kapro {

namespace {

// In the request 0 stands for no key, and the column has to be null then: FormShow takes a filled
// SEQUENCIAL_ITEM_PEDIDO as belonging to an order item.
Variant Zero(double v) {
  return v == 0 ? Variant() : Variant(v);
}

void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// Keys are held as double; std::to_string on 42.0 would give 42.000000, while llround first gives
// 42, fit for the SQL text.
std::string Chave(double v) {
  return std::to_string(std::llround(v));
}

}  // namespace

TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(db::Connection& conn, TF_LiberacaoPreco& lista)
    : TF_DetailGrid5(&lista), conn_(conn), lista_(lista), ds_(lista.DS_MainTable) {
  setObjectName("F_LiberacaoPrecoDetalhe");
  SetCaption("Detalhes da Liberação de Preço");
  Panel1 = new ui::Panel("Panel1", Client());
  Panel2 = new ui::Panel("Panel2", Client());
  Panel3 = new ui::Panel("Panel3", Client());
  const auto edit = [this](QWidget* pai, const char* nome, const char* campo, int largura) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(&ds_);
    e->SetDataField(campo);
    return ui::Chars(e, largura);
  };
  const auto texto = [this](QWidget* pai, const char* nome, const char* campo) {
    auto* t = new ui::DBText(nome, pai);
    t->SetDataSource(&ds_);
    t->SetDataField(campo);
    t->SetMinimumTextWidth(260);
    return t;
  };
  const auto caixa = [this](QWidget* pai, const char* nome, const char* titulo, const char* campo) {
    auto* c = new ui::DBCheckBox(nome, titulo, pai);
    c->SetDataSource(&ds_);
    c->SetDataField(campo);
    return c;
  };
  const auto botao = [this](const char* nome, const char* dica) {
    return new ui::SpeedButton(nome, "...", Panel1, dica);
  };
  DBEdit3 = edit(Panel1, "DBEdit3", "CODIGO_ENTIDADE_REPRESENTANTE", 8);
  DBText3 = texto(Panel1, "DBText3", "Representante");
  DBEdit1 = edit(Panel1, "DBEdit1", "CODIGO_ENTIDADE_CLIENTE", 8);
  DBText1 = texto(Panel1, "DBText1", "Cliente");
  DBEdit5 = edit(Panel1, "DBEdit5", "Número Tabela", 8);
  DBText5 = texto(Panel1, "DBText5", "Tabela Preço");
  DBEdit6 = edit(Panel1, "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO", 8);
  DBText6 = texto(Panel1, "DBText6", "Condição Pagamento");
  DBEdit2 = edit(Panel1, "DBEdit2", "CODIGO_PRODUTO", 8);
  DBText2 = texto(Panel1, "DBText2", "Produto");
  RadiveDBDateTimeEdit1 = edit(Panel1, "RadiveDBDateTimeEdit1", "Data", 10);
  ckhLiberarRede = caixa(Panel1, "ckhLiberarRede", "Liberar Rede", "REDE");
  SpeedButton2 = botao("SpeedButton2", "Pesquisa Representantes");
  SpeedButton8 = botao("SpeedButton8", "Pesquisa Clientes");
  SpeedButton3 = botao("SpeedButton3", "Pesquisa Tabela de Preços");
  SpeedButton4 = botao("SpeedButton4", "Pesquisa Condições de Pagamento");
  SpeedButton1 = botao("SpeedButton1", "Pesquisa Produtos");
  // The searches: each writes its result and runs the edit's exit.
  struct Busca {
    ui::SpeedButton* botao;
    ui::DBEdit* edit;
    // A function, not a finished text, because a statement can depend on the representative,
    // customer or table the record holds at the moment of the click.
    std::function<std::string()> sql;
    int resultado, coluna, operador;
    // The exit handler of the edit, so a picked code goes through the same lookup and checks as a
    // typed one.
    void (TF_LiberacaoPrecoDetalhe::*saida)();
  };
  const Busca buscas[] = {
      {SpeedButton2, DBEdit3,
       [] {
         return std::string(
             "SELECT /*PRG#295*/ E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" "
             "FROM KAPRO_FIN.REPRESENTANTE R JOIN KAPRO_VEN.ENTIDADE E "
             "ON E.ID_ENTIDADE = R.ID_ENTIDADE");
       },
       1, 2, liberacao::kContendo, &TF_LiberacaoPrecoDetalhe::DBEdit3Exit},
      {SpeedButton8, DBEdit1,
       [this] {
         // Only customers linked to the record's representative are offered. With representative
         // 12 the condition reads = 12; with none chosen yet Num gives 0 and it reads = 0.
         return "SELECT DISTINCT /*PRG#295*/ E.CODIGO_ENTIDADE \"Código\", E.FANTASIA "
                "\"Fantasia\", E.RAZAO_SOCIAL \"Razão Social\", E.CGC \"CNPJ\" "
                "FROM KAPRO_FIN.CLIENTE_REPRESENTANTE CR JOIN KAPRO_FIN.CLIENTE C "
                "ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE JOIN KAPRO_VEN.ENTIDADE E "
                "ON E.ID_ENTIDADE = C.ID_ENTIDADE WHERE CR.CODIGO_REPRESENTANTE = " +
                Chave(Num(Campo("CODIGO_REPRESENTANTE"))) + " ORDER BY 2";
       },
       1, 2, liberacao::kContendo, &TF_LiberacaoPrecoDetalhe::DBEdit1Exit},
      {SpeedButton3, DBEdit5,
       [this] {
         // Cancelled tables are left out; a null flag counts as not cancelled. When
         // Descentralizada() holds, the search is narrowed to the company selected in the list
         // form.
         return "SELECT /*PRG#295*/ T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO "
                "\"Descrição\" FROM KAPRO_VEN.TABELA_PRECO_REPRESENTANTE TR "
                "JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = "
                "TR.SEQUENCIAL_TABELA_PRECO WHERE NVL(T.CANCELADO, 0) <> 1 AND "
                "TR.CODIGO_REPRESENTANTE = " +
                Chave(Num(Campo("CODIGO_REPRESENTANTE"))) +
                (Descentralizada() ? " AND T.CODIGO_EMPRESA = " + Chave(lista_.Empresa()) : "");
       },
       1, 1, liberacao::kContendo, &TF_LiberacaoPrecoDetalhe::DBEdit5Exit},
      {SpeedButton4, DBEdit6,
       [this] {
         return liberacao::SqlCondicoesAdmitidas(Num(Campo("CODIGO_CLIENTE")),
                                                 Num(Campo("SEQUENCIAL_TABELA_PRECO")));
       },
       2, 1, liberacao::kContendo, &TF_LiberacaoPrecoDetalhe::DBEdit6Exit},
      {SpeedButton1, DBEdit2,
       [this] {
         return "SELECT DISTINCT /*PRG#295*/ P.CODIGO_PRODUTO \"Código\", P.NOME \"Descrição\" "
                "FROM KAPRO_VEN.ITEM_PRECO IP JOIN KAPRO_VEN.PRODUTO P "
                "ON P.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO "
                "WHERE IP.SEQUENCIAL_TABELA_PRECO = " +
                Chave(Num(Campo("SEQUENCIAL_TABELA_PRECO")));
       },
       1, 2, liberacao::kIniciado, &TF_LiberacaoPrecoDetalhe::DBEdit2Exit},
  };
  for (const Busca& b : buscas) {
    // b is captured by value because buscas is local to the constructor, while the click handlers
    // live on with the buttons.
    b.botao->OnClick = [this, b] {
      RunAction([this, b] {
        b.edit->setFocus();
        const Variant v =
            liberacao::Pesquisa(conn_, this, b.sql(), b.resultado, b.coluna, b.operador);
        if (v.IsNullOrEmpty()) return;
        if (!Editando()) lista_.Q_MainTable.Edit();
        b.edit->SetText(v.AsString());
        // Moves the text into the field, since handlers such as DBEdit3Exit read the code from the
        // record and would otherwise see the old one.
        b.edit->UpdateRecord();
        (this->*b.saida)();
      });
    };
  }
  DBEdit3->OnExit = [this] { RunAction([this] { DBEdit3Exit(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit5->OnExit = [this] { RunAction([this] { DBEdit5Exit(); }); };
  DBEdit6->OnExit = [this] { RunAction([this] { DBEdit6Exit(); }); };
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  RadiveDBDateTimeEdit1->OnExit = [this] { RunAction([this] { RadiveDBDateTimeEdit1Exit(); }); };

  DBEdit9 = edit(Panel2, "DBEdit9", "PESO_MINIMO_LIBERACAO", 12);
  // The quantity shares the date's exit handler, because both end in the same price search and the
  // quantity is one of its arguments.
  DBEdit9->OnExit = [this] { RunAction([this] { RadiveDBDateTimeEdit1Exit(); }); };
  DBText4 = texto(Panel3, "DBText4", "Preço Anterior");
  DBText4->SetMinimumTextWidth(100);
  DBEdit4 = edit(Panel3, "DBEdit4", "Preço Liberado", 12);
  DBEdit4->OnExit = [this] { RunAction([this] { DBEdit4Exit(); }); };
  DBEdit7 = edit(Panel3, "DBEdit7", "COMISSAO", 8);
  RadiveDBCheckBox1 = caixa(Panel3, "RadiveDBCheckBox1", "Altera Comissão", "ALTERA_COMISSAO");
  DBText8 = texto(Panel3, "DBText8", "PRECO_CUSTO_ANTERIOR");
  DBText8->SetMinimumTextWidth(100);
  DBEdit8 = edit(Panel3, "DBEdit8", "PRECO_CUSTO_LIBERADO", 12);
  cxDBCheckBox1 = caixa(Panel3, "cxDBCheckBox1", "Altera Preço Custo", "ALTERA_PRECO_CUSTO");
  DBChk_VendaLiberada =
      caixa(Panel3, "DBChk_VendaLiberada", "Forçar Venda Liberada", "VENDA_LIBERADA");
  DBChk_VendaLiberada->setToolTip(
      "A venda para o produto ficará liberada, independentemente de estar bloqueada na tabela "
      "de preços");
  DBText7 = texto(Panel3, "DBText7", "Usuário Liberação");
  // Qt sends clicked for a user's click but not when code changes the box, which is why FormShow
  // calls both handlers itself.
  QObject::connect(RadiveDBCheckBox1, &QCheckBox::clicked,
                   [this] { RunAction([this] { RadiveDBCheckBox1Click(); }); });
  QObject::connect(cxDBCheckBox1, &QCheckBox::clicked,
                   [this] { RunAction([this] { cxDBCheckBox1Click(); }); });

  gbAcordoComercial = new ui::GroupBox("gbAcordoComercial", "Acordo Comercial", Client());
  dblblDescontoFixo = new ui::Label("dblblDescontoFixo", "", gbAcordoComercial);
  chkDescontoAcrescido =
      new ui::CheckBox("chkDescontoAcrescido", "Desconto Acrescido", gbAcordoComercial);
  chkDescontoAcrescido->setEnabled(false);
  lblVlrValorTabela = new ui::Label("lblVlrValorTabela", "", gbAcordoComercial);
  ui::Lay(gbAcordoComercial, ui::Fields({{"lblDescontoFixo", "Desconto Fixo", {dblblDescontoFixo}},
                                         {"lblDescontoAcrescido", "", {chkDescontoAcrescido}},
                                         {"lblValorTabela", "Valor Tabela", {lblVlrValorTabela}}}));

  ui::Lay(Panel1,
          ui::Fields({{"Label3", "Representante", {DBEdit3, SpeedButton2, ui::Grow(DBText3)}},
                      {"Label1", "Cliente", {DBEdit1, SpeedButton8, ui::Grow(DBText1)}},
                      {"Label5", "Tabela de Preço", {DBEdit5, SpeedButton3, ui::Grow(DBText5)}},
                      {"Label6", "Condição Pagamento", {DBEdit6, SpeedButton4, ui::Grow(DBText6)}},
                      {"Label2", "Produto", {DBEdit2, SpeedButton1, ui::Grow(DBText2)}},
                      {"Label4", "Data", {RadiveDBDateTimeEdit1, ckhLiberarRede, ui::Stretch()}}}));
  ui::Lay(Panel2, ui::Fields({{"Label9", "Quantidade Prevista", {DBEdit9, ui::Stretch()}}}));
  ui::Lay(Panel3,
          ui::Fields({{"Label7", "Preço Anterior", {DBText4}},
                      {"Label8", "Preço Liberado", {DBEdit4, DBChk_VendaLiberada, ui::Stretch()}},
                      {"Label10", "Comissão", {DBEdit7, RadiveDBCheckBox1, ui::Stretch()}},
                      {"Label11", "Preço Custo Anterior", {DBText8}},
                      {"Label12", "Preço Custo Liberado", {DBEdit8, cxDBCheckBox1, ui::Stretch()}},
                      {"Label13", "Usuário Liberação", {DBText7}}}));
  ui::Lay(Client(), ui::Column({Panel1, Panel2, ui::Row({ui::Grow(Panel3), gbAcordoComercial})}));
  resize(820, 560);
  FirstTabField = DBEdit3;
}

TF_LiberacaoPrecoDetalhe::~TF_LiberacaoPrecoDetalhe() {
  DestroyControls();
}

// Insert counts as editing too. Several handlers test this before writing, because leaving an edit
// also happens while just browsing.
bool TF_LiberacaoPrecoDetalhe::Editando() const {
  const data::DataSetState s = lista_.Q_MainTable.State();
  return s == data::DataSetState::Edit || s == data::DataSetState::Insert;
}

// A closed parameter query, an absent column, no row and a null value each mean no. FindField is
// used because the query selects whatever columns the table has, and this one need not be among
// them.
bool TF_LiberacaoPrecoDetalhe::Descentralizada() const {
  data::Field* f = lista_.Q_Parametros.Active()
                       ? lista_.Q_Parametros.FindField("TABELA_PRECO_DESCENTRALIZADA")
                       : nullptr;
  return f != nullptr && !lista_.Q_Parametros.IsEmpty() && !f->IsNull() && f->AsFloat() == 1;
}

// Campo and Poe find fields by the names in the list's SELECT, quoted titles included, so renaming
// an alias there fails here at run time and not at compile time.
Variant TF_LiberacaoPrecoDetalhe::Campo(const char* nome) const {
  return lista_.Q_MainTable.FieldByName(nome).Value();
}

void TF_LiberacaoPrecoDetalhe::Poe(const char* nome, const Variant& valor) {
  lista_.Q_MainTable.FieldByName(nome).SetValue(valor);
}

// Code, description and key go together: the screen shows the first two, the insert stores the
// third.
void TF_LiberacaoPrecoDetalhe::LimpaCondicao() {
  for (const char* c :
       {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
    Poe(c, Variant());
}

void TF_LiberacaoPrecoDetalhe::FormShow() {
  TF_DetailGrid5::FormShow();
  const bool inserindo = lista_.Q_MainTable.State() == data::DataSetState::Insert;
  // Of these fields the update statement writes just the quantity, so edits to the others on an
  // existing release would be lost.
  for (ui::DBEdit* e :
       {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9, RadiveDBDateTimeEdit1})
    e->SetReadOnly(!inserindo);
  for (ui::SpeedButton* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1})
    b->setEnabled(inserindo);
  // Set before the two click handlers run, since FlagClick returns at once while Ativo is false.
  Ativo = true;
  RadiveDBCheckBox1Click();
  cxDBCheckBox1Click();
  ExibeQuantidadePrevista(Num(Campo("VARIACAO_UNIDADE_VENDIDA")) == 1);
  B_Novo->setEnabled(true);
  // Comes after the read-only flags and Panel2 are set up: the loading tests both to decide which
  // values of the request to take.
  if (lista_.vLiberacaoTelaPedido) CarregaLiberacaoTelaPedido();
  // A release of an order item is only looked at from the shown list.
  const bool doPedido = lista_.isVisible() && !Campo("SEQUENCIAL_ITEM_PEDIDO").IsNullOrEmpty();
  // The panels stay enabled when the order form works through a hidden list, because doPedido
  // needs the list to be visible.
  for (ui::Panel* p : {Panel1, Panel2, Panel3}) p->setEnabled(!doPedido);
  if (DBEdit3->isEnabled() && !DBEdit3->ReadOnly()) DBEdit3->setFocus();
  AtualizaAcordoComercial();
}

// An existing release takes just the released price from the request. A new one is filled as if
// typed: each code is written and its exit handler run in the order representative, customer,
// table, product, because suggestions and price search use the keys found before. Afterwards the
// identifying edits are locked in both cases, while the released price and the forced sale stay
// open.
void TF_LiberacaoPrecoDetalhe::CarregaLiberacaoTelaPedido() {
  const TLiberacaoTelaPedido& r = *lista_.vLiberacaoTelaPedido;
  if (lista_.Q_MainTable.State() == data::DataSetState::Edit) {
    Poe("Preço Liberado", Variant(r.PRECO_LIBERADO));
  } else {
    Poe("CODIGO_EMPRESA", Variant(r.CODIGO_EMPRESA));
    Poe("CODIGO_ENTIDADE_REPRESENTANTE", Variant(r.CODIGO_REPRESENTANTE));
    DBEdit3Exit();
    Poe("CODIGO_ENTIDADE_CLIENTE", Variant(r.CODIGO_CLIENTE));
    DBEdit1Exit();
    Poe("Número Tabela", Variant(r.NUMERO_TABELA));
    DBEdit5Exit();
    Poe("CODIGO_PRODUTO", Variant(r.CODIGO_PRODUTO));
    DBEdit2Exit();
    Poe("Preço Anterior", Variant(r.PRECO_ANTERIOR));
    Poe("Preço Liberado", Variant(r.PRECO_LIBERADO));
    if (!r.DATA.empty()) Poe("Data", Variant(r.DATA));
    Poe("COMISSAO", Variant(r.COMISSAO));
    Poe("ALTERA_COMISSAO", Variant(r.ALTERA_COMISSAO));
    Poe("PRECO_CUSTO_ANTERIOR", Variant(r.PRECO_CUSTO_ANTERIOR));
    Poe("PRECO_CUSTO_LIBERADO", Variant(r.PRECO_CUSTO_LIBERADO));
    Poe("ALTERA_PRECO_CUSTO", Variant(r.ALTERA_PRECO_CUSTO));
    Poe("VENDA_LIBERADA", Variant(r.VENDA_LIBERADA));
    Poe("LIBERADO_PRECO_FORA_ALCADA", Variant(r.LIBERADO_PRECO_FORA_ALCADA));
    Poe("SEQUENCIAL_ITEM_PEDIDO", Zero(r.SEQUENCIAL_ITEM_PEDIDO));
    // A table that takes no conditions keeps the request's condition out.
    if (!DBEdit6->ReadOnly()) {
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", Zero(r.SEQUENCIAL_CONDICAO_PAGAMENTO));
      Poe("CODIGO_CONDICAO_PAGAMENTO", Zero(r.CODIGO_CONDICAO_PAGAMENTO));
      DBEdit6Exit();
    }
    RadiveDBDateTimeEdit1Exit();
    if (Panel2->isVisibleTo(this)) Poe("PESO_MINIMO_LIBERACAO", Variant(r.PESO_MINIMO_LIBERACAO));
    // Searched a second time because the quantity just written is one of the arguments of the
    // price search.
    RadiveDBDateTimeEdit1Exit();
    DBEdit4Exit();
    B_Novo->setEnabled(false);
  }
  for (ui::DBEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, RadiveDBDateTimeEdit1}) {
    e->setEnabled(false);
    e->setBackgroundRole(QPalette::Button);
  }
  DBEdit9->setEnabled(false);
  for (ui::SpeedButton* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1})
    b->setEnabled(false);
  DBEdit4->setEnabled(true);
  DBChk_VendaLiberada->setEnabled(true);
}

void TF_LiberacaoPrecoDetalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid5::FormClose(action);
  Ativo = false;
}

// Resolves an entity code in two steps, code to ID_ENTIDADE and that to the key in the given
// table, and writes key and name. An empty code clears both, the lookup is skipped when
// RegistroAlterado returns false, and a code of 0 is looked up only when aceitaZero is set. An
// unregistered or inactive entity shows a message and aborts, so the suggestions at the end are
// not reached.
void TF_LiberacaoPrecoDetalhe::EntidadeExit(const char* campoEntidade, const char* campoCodigo,
                                            const char* campoNome, const char* tabela,
                                            const char* naoCadastrado, const char* inativo,
                                            bool aceitaZero) {
  const Variant codigo = Campo(campoEntidade);
  if (codigo.IsNullOrEmpty()) {
    if (Editando()) {
      Poe(campoCodigo, Variant());
      Poe(campoNome, Variant());
    }
  } else if ((aceitaZero || codigo.AsFloat() != 0) && RegistroAlterado(&lista_.Q_MainTable)) {
    const Variant id =
        BuscaValorCampo(conn_, "KAPRO_VEN.ENTIDADE", "ID_ENTIDADE", "CODIGO_ENTIDADE", "", codigo);
    const Variant chave = BuscaValorCampo(conn_, tabela, campoCodigo, "ID_ENTIDADE", "", id);
    if (chave.IsNullOrEmpty()) {
      Aviso(naoCadastrado);
      Abort();
    }
    Poe(campoCodigo, chave);
    Poe(campoNome, BuscaValorCampo(conn_, "KAPRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id));
    if (EntidadeAtiva(conn_, Num(id)) == 0) {
      ui::MessageDlg(inativo, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
  }
  SugereTabelaCondicao();
  AtualizaAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::DBEdit3Exit() {
  EntidadeExit("CODIGO_ENTIDADE_REPRESENTANTE", "CODIGO_REPRESENTANTE", "Representante",
               "KAPRO_FIN.REPRESENTANTE", "Representante não cadastrado!",
               "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
               "Entidades! ",
               false);
}

void TF_LiberacaoPrecoDetalhe::DBEdit1Exit() {
  EntidadeExit("CODIGO_ENTIDADE_CLIENTE", "CODIGO_CLIENTE", "Cliente", "KAPRO_FIN.CLIENTE",
               "Cliente não cadastrado!",
               "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
               "Entidades! ",
               true);
}

// Finds the table by number and takes over two of its traits: price type UN switches the payment
// condition off, and a variation flag of 1 shows the quantity panel. Number 0 is not looked up. An
// emptied number also clears key and description, so the record does not keep pointing to the
// former table.
void TF_LiberacaoPrecoDetalhe::DBEdit5Exit() {
  const std::string numero = lista_.Q_MainTable.FieldByName("Número Tabela").AsString();
  if (!numero.empty() && numero != "0" && RegistroAlterado(&lista_.Q_MainTable)) {
    auto st = conn_.Prepare(
        std::string("SELECT /*PRG#295*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO, TRIM(TIPO_PRECO), "
                    "NVL(VARIACAO_UNIDADE_VENDIDA, 0) FROM KAPRO_VEN.TABELA_PRECO "
                    "WHERE NUMERO_TABELA = :NUMERO") +
        (Descentralizada() ? " AND CODIGO_EMPRESA = :EMPRESA" : ""));
    st->SetParam(0, Variant(numero));
    // The company condition and its parameter are added under the same test; statement text and
    // parameters have to match.
    if (Descentralizada()) st->SetParam(1, Campo("CODIGO_EMPRESA"));
    st->Execute();
    if (!st->Next()) {
      Aviso("Tabela de preço não cadastrada!");
      DBEdit5->setFocus();
      Abort();
    }
    Poe("SEQUENCIAL_TABELA_PRECO", st->Value(0));
    Poe("Tabela Preço", st->Value(1));
    // Both flags are taken from the row before the statement is closed; a null variation arrives
    // as 0 through NVL and hides the panel.
    const bool condicao = st->AsString(2) != "UN";
    const bool banda = st->AsFloat(3) == 1;
    st->Close();
    HabilitaCondicao(condicao);
    ExibeQuantidadePrevista(banda);
  } else if (numero.empty() && Editando()) {
    Poe("SEQUENCIAL_TABELA_PRECO", Variant());
    Poe("Tabela Preço", Variant());
  }
  AtualizaAcordoComercial();
}

// Works in two stages: a changed code is resolved to key and description, then the condition is
// checked against customer and table. The check runs even for an unchanged code, because customer
// or table may have changed since it was typed.
void TF_LiberacaoPrecoDetalhe::DBEdit6Exit() {
  const std::string codigo = lista_.Q_MainTable.FieldByName("CODIGO_CONDICAO_PAGAMENTO").AsString();
  if (!DBEdit6->Text().empty() && !codigo.empty()) {
    if (codigo != "0" && RegistroAlterado(&lista_.Q_MainTable)) {
      auto st = conn_.Prepare(
          "SELECT /*PRG#295*/ SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO "
          "FROM KAPRO_VEN.CONDICAO_PAGAMENTO WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO");
      st->SetParam(0, Variant(codigo));
      st->Execute();
      const bool achou = st->Next();
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", achou ? st->Value(0) : Variant());
      Poe("Condição Pagamento", achou ? st->Value(1) : Variant());
    }
    if (!liberacao::CondicaoAdmitida(conn_, Campo("CODIGO_CLIENTE"),
                                     Campo("SEQUENCIAL_TABELA_PRECO"),
                                     Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"))) {
      Aviso("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
      LimpaCondicao();
      DBEdit6->setFocus();
      Abort();
    }
  } else if (DBEdit6->Text().empty() && Editando()) {
    LimpaCondicao();
  }
  AtualizaAcordoComercial();
}

// Looks the product up by the text of the edit, not by the field, on each exit.
// CarregaLiberacaoTelaPedido writes the field and calls this, so it counts on the bound edit
// showing the new value by then.
void TF_LiberacaoPrecoDetalhe::DBEdit2Exit() {
  if (!DBEdit2->Text().empty()) {
    auto st = conn_.Prepare(
        "SELECT /*PRG#295*/ SEQUENCIAL_PRODUTO, NOME FROM KAPRO_VEN.PRODUTO "
        "WHERE CODIGO_PRODUTO = :CODIGO");
    st->SetParam(0, Variant(DBEdit2->Text()));
    st->Execute();
    if (!st->Next()) {
      Aviso("Produto não cadastrado!");
      DBEdit2->setFocus();
      Abort();
    }
    Poe("SEQUENCIAL_PRODUTO", st->Value(0));
    Poe("Produto", st->Value(1));
  } else if (Editando()) {
    Poe("SEQUENCIAL_PRODUTO", Variant());
    Poe("Produto", Variant());
  }
  RadiveDBDateTimeEdit1Exit();
  AtualizaAcordoComercial();
}

// Fills previous price, previous cost and sale flag from the price search. Works on an insert
// alone: an existing release keeps the prices it was made with. Date, quantity and product exits
// end here, and when no price is found the fields stay as they are.
void TF_LiberacaoPrecoDetalhe::RadiveDBDateTimeEdit1Exit() {
  if (lista_.Q_MainTable.State() != data::DataSetState::Insert) return;
  // isVisibleTo tells whether the panel would show with the form, so it also works before the form
  // is on screen, when isVisible would be false. A hidden panel counts as quantity 0.
  const std::optional<liberacao::PrecoLiberacao> p = liberacao::BuscaPrecoLiberacao(
      conn_, Campo("SEQUENCIAL_TABELA_PRECO"), Campo("SEQUENCIAL_PRODUTO"),
      Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"),
      Panel2->isVisibleTo(this) ? Num(Campo("PESO_MINIMO_LIBERACAO")) : 0);
  if (!p) return;
  Poe("Preço Anterior", Variant(p->Preco));
  Poe("PRECO_CUSTO_ANTERIOR", Variant(p->PrecoCusto));
  Poe("VENDA_LIBERADA", Variant(static_cast<double>(p->VendaLiberada)));
}

void TF_LiberacaoPrecoDetalhe::DBEdit4Exit() {
  const double anterior = Num(Campo("Preço Anterior")), liberado = Num(Campo("Preço Liberado"));
  // Only a reduction is checked: 10.00 released at 9.50 goes on, 10.00 at 10.00 or more returns.
  // Empty prices count as 0.
  if (anterior <= liberado) return;
  // Only a warning here: the save refuses or flags it.
  const liberacao::ResultadoFaixa r = liberacao::VerificaFaixas(conn_, anterior, liberado);
  if (r.Resultado == liberacao::Alcada::Recusada) Aviso(r.Mensagem);
}

void TF_LiberacaoPrecoDetalhe::SugereTabelaCondicao() {
  if (Campo("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty() ||
      Campo("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty() || !Editando())
    return;
  // The table comes first, because the condition is suggested for the table now in the record.
  SugereTabelaPreco();
  SugereCondicaoPagamento();
}

void TF_LiberacaoPrecoDetalhe::SugereTabelaPreco() {
  const std::optional<liberacao::TabelaSugerida> t =
      liberacao::SugereTabela(conn_, Campo("CODIGO_CLIENTE"), Campo("CODIGO_REPRESENTANTE"),
                              Campo("CODIGO_EMPRESA"), Descentralizada());
  if (!t) return;
  Poe("SEQUENCIAL_TABELA_PRECO", t->Sequencial);
  Poe("Número Tabela", Variant(t->Numero));
  Poe("Tabela Preço", Variant(t->Descricao));
}

void TF_LiberacaoPrecoDetalhe::SugereCondicaoPagamento() {
  const std::optional<liberacao::CondicaoSugerida> c = liberacao::SugereCondicao(
      conn_, Num(Campo("CODIGO_CLIENTE")), Num(Campo("SEQUENCIAL_TABELA_PRECO")));
  if (!c) return;
  Poe("CODIGO_CONDICAO_PAGAMENTO", Variant(c->Codigo));
  Poe("Condição Pagamento", Variant(c->Descricao));
  Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", c->Sequencial);
}

void TF_LiberacaoPrecoDetalhe::HabilitaCondicao(bool ativa) {
  if (!ativa) {
    // The clearing writes to the record, so a browsing data set is put into edit state first.
    if (!Editando()) lista_.Q_MainTable.Edit();
    LimpaCondicao();
  }
  // CarregaLiberacaoTelaPedido reads this flag back to learn whether the table takes a condition.
  DBEdit6->SetReadOnly(!ativa);
  DBEdit6->setBackgroundRole(ativa ? QPalette::Base : QPalette::Window);
  SpeedButton4->setEnabled(ativa);
  CondicaoAtiva = ativa;
}

// The panel follows the flag even while browsing; the record is touched only during an edit.
// Hiding it drops the quantity, and the flag is stored in the record because ValidaRegistro passes
// it to the checks.
void TF_LiberacaoPrecoDetalhe::ExibeQuantidadePrevista(bool exibe) {
  Panel2->setVisible(exibe);
  if (!Editando()) return;
  if (!exibe) Poe("PESO_MINIMO_LIBERACAO", Variant());
  Poe("VARIACAO_UNIDADE_VENDIDA", Variant(exibe ? 1.0 : 0.0));
}

void TF_LiberacaoPrecoDetalhe::AtualizaAcordoComercial() {
  // Hidden first, so that finding no agreement, or an exception in the search, does not leave the
  // previous values on screen.
  gbAcordoComercial->setVisible(false);
  const std::optional<liberacao::Acordo> a = liberacao::AcordoComercial(
      conn_, lista_.Empresa(), Num(Campo("CODIGO_CLIENTE")), Num(Campo("CODIGO_REPRESENTANTE")),
      Num(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")));
  if (!a) return;
  gbAcordoComercial->setVisible(true);
  dblblDescontoFixo->setText(QString::fromStdString(FormatFloat("##0.00", a->DescontoFixo)));
  chkDescontoAcrescido->setChecked(a->DescontoAcrescido == 1);
  // Worked out from the previous price, so the product exit refreshes this box after its price
  // search.
  lblVlrValorTabela->setText(QString::fromStdString(
      liberacao::ValorTabela(a->DescontoAcrescido, a->DescontoFixo, Num(Campo("Preço Anterior")))));
}

// Ties an edit to its check box: ticked enables it, cleared disables it and zeroes its value. A
// commission of 2.5 becomes 0 when the box is cleared while editing; while browsing the record is
// left alone.
void TF_LiberacaoPrecoDetalhe::FlagClick(ui::DBCheckBox* caixa, ui::DBEdit* edit,
                                         const char* campo) {
  if (!Ativo) return;
  const bool marcada = caixa->isChecked();
  edit->setEnabled(marcada);
  edit->setBackgroundRole(marcada ? QPalette::Base : QPalette::Button);
  if (marcada) {
    if (isVisible()) edit->setFocus();
  } else if (Editando() && Num(Campo(campo)) != 0) {
    // An empty value stays empty: only a value the cleared box no longer allows is zeroed.
    Poe(campo, Variant(0.0));
  }
}

void TF_LiberacaoPrecoDetalhe::RadiveDBCheckBox1Click() {
  FlagClick(RadiveDBCheckBox1, DBEdit7, "COMISSAO");
}

void TF_LiberacaoPrecoDetalhe::cxDBCheckBox1Click() {
  FlagClick(cxDBCheckBox1, DBEdit8, "PRECO_CUSTO_LIBERADO");
}

namespace {

// One release of the list, for a change.
const RegistraForm kRegistro(
    "TF_LiberacaoPrecoDetalhe", {"ID_LIBERACAO_PRECO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // The list is built but not shown; it lends its data set and detail form. B_LocalizaClick
      // opens the query, which Locate needs.
      TF_LiberacaoPreco lista(conn);
      lista.B_LocalizaClick();
      if (!lista.Q_MainTable.Locate("ID_LIBERACAO_PRECO",
                                    {Variant(ArgumentoNumero(argumentos, "ID_LIBERACAO_PRECO"))}))
        throw Exception("Liberação não encontrada");
      lista.B_NovoClick(lista.B_Altera);
    });

}  // namespace

}  // namespace kapro
