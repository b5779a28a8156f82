/*
 * Asks for the cost objects, accounts, due dates and notes of the titles that come from a freight
 * bill, and hands the answers to the list form through its fields. PedeDadosTituloFrete drives it:
 * FormShow fills the codes from the company's parameters and then from the cargo nature, which
 * overrides them; the field exits look up descriptions and clear unknown codes; B_OKClick checks
 * the visible codes again and copies everything to the list. FormShow has to run first, because it
 * sets plano_contas_unificado and opens Q_NaturezaCarga, on which the exits, searches and locks
 * depend. With the unified chart, an account also decides which cost object its own side may have.
 */
#include "freight/U_Fretes_CTRC_Titulo.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro::frete {

namespace {

// Codes travel as doubles through fields and search results; this writes them without decimals, so
// 1500.0 becomes "1500", fit for an edit or for SQL text.
std::string Inteiro(double valor) {
  return FormatFloat("0", valor);
}

// A code as the statements take it: the text converted to a number (a text that is not one
// stops with the conversion error).
double Numero(const ui::Edit* e) {
  return StrToFloat(e->Text());
}

void Avisa(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

}  // namespace

// The queries share the list's connection and get just their SQL here; FormShow binds and opens
// them. The dialog keeps a reference to the list, so the list has to outlive it.
TF_Fretes_CTRC_Titulo::TF_Fretes_CTRC_Titulo(TF_Fretes_CTRC& lista, QWidget* owner)
    : TFilter(owner),
      Q_Parametro_Receber(&lista.Conexao()),
      Q_FreteCTRC(&lista.Conexao()),
      Q_NaturezaCarga(&lista.Conexao()),
      lista_(lista),
      conn_(lista.Conexao()) {
  setObjectName("F_Fretes_CTRC_Titulo");
  SetCaption("Informações para o Título");
  resize(560, 399);
  Q_Parametro_Receber.SQL.SetText(
      "SELECT /*PRG#6758*/ OBJETO_CUSTO_RECEBER_FRETE, ESPECIE_COBRANCA_FRETE, "
      "EMPENHO_RECEBER_DE_FRETE, EMPENHO_RECEBER_FE_FRETE, EMPENHO_FRETE FROM "
      "KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
  // Inner joins: a bill whose sender or recipient has no matching entity or state gives no row,
  // and FormShow then presets no receivable account from the parameters.
  Q_FreteCTRC.SQL.SetText(
      "SELECT /*PRG#6758*/ UR.CODIGO_REGIAO_UF REGIAO_REMETENTE, UD.CODIGO_REGIAO_UF "
      "REGIAO_DESTINATARIO FROM KAPRO_PEC.FRETE_CTRC F "
      "JOIN KAPRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE "
      "JOIN KAPRO_MAT.ESTADO UR ON UR.UF = ER.UF "
      "JOIN KAPRO_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO "
      "JOIN KAPRO_MAT.ESTADO UD ON UD.UF = ED.UF WHERE F.ID_FRETE_CTRC = :ID_FRETE_CTRC");
  Q_NaturezaCarga.SQL.SetText(
      "SELECT /*PRG#6758*/ INCLUI_TITULO_PAGAR, CODIGO_EMPENHO_PAGAR, CODIGO_EMPENHO_RECEBER, "
      "OBJETO_CUSTO_PAGAR, OBJETO_CUSTO_RECEBER FROM KAPRO_PEC.NATUREZA_CARGA "
      "WHERE ID_NATUREZA_CARGA = :ID_NATUREZA_CARGA");

  // Builds the trio used for a coded field: the edit, its search button and the label that shows
  // the description found.
  auto codigo = [this](const char* nome, const char* busca, const char* descricao) {
    Codigo c{new ui::Edit(nome, Client()), new ui::SpeedButton(busca, "", Client()),
             new ui::Label(descricao, "", Client())};
    ui::SetGlyph(c.Busca, ui::Glyph::Ellipsis);
    return c;
  };
  ObjetoPagar = codigo("edtObjetoCustoPagar", "b_ObjetoCustoPagar", "lblObjetoCustoPagar");
  ContaPagar = codigo("edtContaPagar", "b_ContaPagar", "lblContaPagar");
  ObjetoReceber = codigo("edtObjetoCustoReceber", "b_ObjetoCustoReceber", "lblObjetoCustoReceber");
  Especie = codigo("edtEspecieCobranca", "b_EspecieCobranca", "lblEspecieCobranca");
  ContaReceber = codigo("edtContaReceber", "b_ContaReceber", "lblContaReceberDescricao");
  memoObservacaoPagar = new ui::Memo("memoObservacaoPagar", Client());
  memoObservacaoReceber = new ui::Memo("memoObservacaoReceber", Client());
  edtVencimentoPagar = new ui::Edit("edtVencimentoPagar", Client(), ui::cls::TcxDateEdit);
  edtVencimentoReceber = new ui::Edit("edtVencimentoReceber", Client(), ui::cls::TcxDateEdit);
  lblVencimentoPagar = new ui::Label("lblVencimentoPagar", "Vencimento", Client());
  lblContaReceber = new ui::Label("lblContaReceber", "Empenho", Client());

  // The letter tells the shared handlers which side they serve, 'P' for payable and 'R' for
  // receivable. It picks the nature's column in FixadoPelaNatureza and the account that limits the
  // cost object search.
  ObjetoPagar.Edit->OnExit = [this] { RunAction([this] { ObjetoExit(ObjetoPagar, 'P'); }); };
  ObjetoReceber.Edit->OnExit = [this] { RunAction([this] { ObjetoExit(ObjetoReceber, 'R'); }); };
  Especie.Edit->OnExit = [this] { RunAction([this] { EspecieExit(); }); };
  ContaPagar.Edit->OnExit = [this] { RunAction([this] { ContaExit(ContaPagar, 'P'); }); };
  ContaReceber.Edit->OnExit = [this] { RunAction([this] { ContaExit(ContaReceber, 'R'); }); };
  edtVencimentoPagar->OnExit = [this] {
    RunAction([this] { VencimentoExit(edtVencimentoPagar); });
  };
  edtVencimentoReceber->OnExit = [this] {
    RunAction([this] { VencimentoExit(edtVencimentoReceber); });
  };
  ObjetoPagar.Busca->OnClick = [this] { RunAction([this] { PesquisaObjeto(ObjetoPagar, 'P'); }); };
  ObjetoReceber.Busca->OnClick = [this] {
    RunAction([this] { PesquisaObjeto(ObjetoReceber, 'R'); });
  };
  Especie.Busca->OnClick = [this] { RunAction([this] { PesquisaEspecie(); }); };
  ContaPagar.Busca->OnClick = [this] { RunAction([this] { PesquisaConta(ContaPagar, 'P'); }); };
  ContaReceber.Busca->OnClick = [this] { RunAction([this] { PesquisaConta(ContaReceber, 'R'); }); };

  // One row per coded field: an edit eight characters wide, the button, and the description taking
  // the remaining width.
  auto linha = [](Codigo& c) {
    return std::vector<ui::Item>{ui::Chars(c.Edit, 8), c.Busca, ui::Grow(c.Descricao)};
  };
  gbPagar =
      ui::Lay(new ui::GroupBox("gbPagar", "Título a Pagar", Client()),
              ui::Fields({{"lblObjetoPagar", "Objeto de Custo", linha(ObjetoPagar)},
                          {"lblObservacaoPagar", "Observação", {ui::Grow(memoObservacaoPagar)}},
                          {lblVencimentoPagar, {ui::Chars(edtVencimentoPagar, 10)}},
                          {"lblContaPagarCaption", "Conta Contábil", linha(ContaPagar)}}));
  gbReceber = ui::Lay(
      new ui::GroupBox("gbReceber", "Título a Receber", Client()),
      ui::Fields({{"lblObjetoReceber", "Objeto de Custo", linha(ObjetoReceber)},
                  {"lblEspecie", "Espécie Cobrança", linha(Especie)},
                  {"lblVencimentoReceber", "Vencimento", {ui::Chars(edtVencimentoReceber, 10)}},
                  {"lblObservacaoReceber", "Observação", {ui::Grow(memoObservacaoReceber)}},
                  {lblContaReceber, linha(ContaReceber)}}));
  ui::Lay(Client(), ui::Column({gbPagar, gbReceber, ui::Stretch()}));
}

// A destructor's body runs before the members are destroyed, so the queries and Codigo members
// that the handlers reach through their captured this still exist during this call.
TF_Fretes_CTRC_Titulo::~TF_Fretes_CTRC_Titulo() {
  DestroyControls();
}

// Answers false until FormShow has opened the nature query, and also when the bill has no nature
// row. The query stays open after the dialog closes, which lets PedeDadosTituloFrete ask again.
bool TF_Fretes_CTRC_Titulo::IncluiTituloPagar() {
  return Q_NaturezaCarga.Active() && !Q_NaturezaCarga.IsEmpty() &&
         Q_NaturezaCarga.FieldByName("INCLUI_TITULO_PAGAR").AsString() == "1";
}

// Tells whether the cargo nature dictates the cost object of one side. Account rules must not
// touch such a field; a null column leaves it free.
bool TF_Fretes_CTRC_Titulo::FixadoPelaNatureza(char lado) {
  if (!Q_NaturezaCarga.Active() || Q_NaturezaCarga.IsEmpty()) return false;
  return !Q_NaturezaCarga.FieldByName(lado == 'P' ? "OBJETO_CUSTO_PAGAR" : "OBJETO_CUSTO_RECEBER")
              .IsNull();
}

// Locks by read-only, while FormShow locks nature-fixed fields by disabling the edit. The two
// states are independent for the edit but share the search button, so unlocking here would
// re-enable the button of a field the nature had fixed.
void TF_Fretes_CTRC_Titulo::Trava(Codigo& campo, bool travado) {
  campo.Edit->SetReadOnly(travado);
  campo.Busca->setEnabled(!travado);
}

// Later sources win: parameters first, then the nature, then the exits, and last the layout for
// the kind of freight.
void TF_Fretes_CTRC_Titulo::FormShow() {
  // An unset configuration counts as 0, the separate chart. This is read before the exits below
  // because ContaExit branches on it.
  plano_contas_unificado =
      static_cast<int>(LeConfiguracao(conn_, "plano_contas_unificado").IsNullOrEmpty()
                           ? 0
                           : LeConfiguracao(conn_, "plano_contas_unificado").AsFloat());
  // B_OKClick reads this caption back as the field's name in its refusal, so the message follows
  // the chart in use.
  lblContaReceber->setText(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
  const double empresa = lista_.EmpresaSelecionada();
  auto texto = [](const data::Field& f) {
    return f.IsNull() ? std::string() : Inteiro(f.AsFloat());
  };
  Q_Parametro_Receber.Close();
  Q_Parametro_Receber.ParamByName("EMPRESA").SetAsFloat(empresa);
  Q_Parametro_Receber.Open();
  if (!Q_Parametro_Receber.IsEmpty()) {
    ObjetoReceber.Edit->SetText(
        texto(Q_Parametro_Receber.FieldByName("OBJETO_CUSTO_RECEBER_FRETE")));
    Especie.Edit->SetText(texto(Q_Parametro_Receber.FieldByName("ESPECIE_COBRANCA_FRETE")));
    edtVencimentoReceber->SetText(DateToStr(lista_.vencimento_receber));
    ContaPagar.Edit->SetText(texto(Q_Parametro_Receber.FieldByName("EMPENHO_FRETE")));
    Q_FreteCTRC.Close();
    Q_FreteCTRC.ParamByName("ID_FRETE_CTRC")
        .SetValue(lista_.Q_Fretes.FieldByName("ID_FRETE_CTRC").Value());
    Q_FreteCTRC.Open();
    if (!Q_FreteCTRC.IsEmpty()) {
      // Just the sender's region decides: "DE" takes EMPENHO_RECEBER_DE_FRETE, and another or null
      // region takes EMPENHO_RECEBER_FE_FRETE.
      const bool de = Q_FreteCTRC.FieldByName("REGIAO_REMETENTE").AsString() == "DE";
      ContaReceber.Edit->SetText(texto(Q_Parametro_Receber.FieldByName(
          de ? "EMPENHO_RECEBER_DE_FRETE" : "EMPENHO_RECEBER_FE_FRETE")));
    }
  }
  Q_NaturezaCarga.Close();
  Q_NaturezaCarga.ParamByName("ID_NATUREZA_CARGA")
      .SetValue(lista_.Q_Fretes.FieldByName("ID_NATUREZA_CARGA").Value());
  Q_NaturezaCarga.Open();
  // A filled nature column replaces the parameter's code and disables the field; a null one keeps
  // it and leaves it editable. With 12 from the parameters and 40 in the nature, the user sees 40
  // and cannot change it; with null there, 12 stays open to change.
  for (auto [campo, coluna] : {std::pair{&ContaPagar, "CODIGO_EMPENHO_PAGAR"},
                               std::pair{&ObjetoPagar, "OBJETO_CUSTO_PAGAR"},
                               std::pair{&ContaReceber, "CODIGO_EMPENHO_RECEBER"},
                               std::pair{&ObjetoReceber, "OBJETO_CUSTO_RECEBER"}}) {
    const bool fixo = !Q_NaturezaCarga.IsEmpty() && !Q_NaturezaCarga.FieldByName(coluna).IsNull();
    if (fixo) campo->Edit->SetText(texto(Q_NaturezaCarga.FieldByName(coluna)));
    campo->Edit->setEnabled(!fixo);
    campo->Busca->setEnabled(!fixo);
  }
  // Run by hand to fetch the descriptions of codes set by program. The account exits come after
  // the object exits because, with the unified chart, an account may replace or clear the cost
  // object just loaded.
  ObjetoExit(ObjetoPagar, 'P');
  ObjetoExit(ObjetoReceber, 'R');
  EspecieExit();
  ContaExit(ContaReceber, 'R');
  ContaExit(ContaPagar, 'P');

  const bool titulos = LeConfiguracao(conn_, "gerar_titulo_frete_ctrc").AsString() == "1";
  // With titles on, the receivable group shows, and the payable group joins it if the nature asks
  // for one: height 399 for both, 242 for one. With titles off on a group freight, the payable
  // group alone may show, as "Nota de Entrada" without a due date. If neither condition holds,
  // both groups keep the constructor's layout.
  if (titulos || lista_.FreteGrupo()) {
    gbPagar->setVisible(IncluiTituloPagar());
    resize(width(), IncluiTituloPagar() ? 399 : 242);
    gbReceber->setVisible(titulos);
    lblVencimentoPagar->setVisible(titulos);
    edtVencimentoPagar->setVisible(titulos);
    if (titulos) {
      edtVencimentoPagar->SetText(DateToStr(lista_.vencimento_pagar));
      gbPagar->setTitle("Título a Pagar");
    } else {
      gbPagar->setTitle("Nota de Entrada");
      resize(width(), 242);
    }
  }
  // Placed last because it overrides the choice above: third-party freight shows the receivable
  // group alone, even when the nature includes a payable title.
  if (lista_.FreteTerceiros()) {
    gbPagar->setVisible(false);
    gbReceber->setVisible(true);
    resize(width(), 239);
  }
}

void TF_Fretes_CTRC_Titulo::B_OKClick() {
  // A code typed and not left (its exit clears an unknown one) is refused as the form's are.
  const std::string empenho = lblContaReceber->text().toStdString();
  const struct {
    Codigo& campo;
    std::string legenda;
    const char *tabela, *chave;
  } codigos[] = {
      {ObjetoPagar, "Objeto de Custo", "KAPRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
      {ContaPagar, "Conta Contábil", "KAPRO_GER.EMPENHO", "CODIGO_EMPENHO"},
      {ObjetoReceber, "Objeto de Custo", "KAPRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
      {Especie, "Espécie Cobrança", "KAPRO_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA"},
      {ContaReceber, empenho, "KAPRO_GER.EMPENHO", "CODIGO_EMPENHO"},
  };
  // Nothing is copied to the list until this loop ends, so a refused code leaves the list's values
  // as they were.
  for (const auto& c : codigos) {
    // Codes in a hidden group are skipped, since the user could not correct them; their texts are
    // still copied below.
    if (!c.campo.Edit->isVisibleTo(this)) continue;
    try {
      RecusaCodigoNaoCadastrado(conn_, c.campo.Edit->Text(), c.legenda, c.tabela, c.chave,
                                ChaveCodigo::Numero);
    } catch (const EAbort&) {
      // A field fixed by the nature is disabled and cannot take focus. Rethrowing keeps the modal
      // result unset, so the dialog stays open.
      if (c.campo.Edit->isEnabled()) c.campo.Edit->setFocus();
      throw;
    }
  }
  lista_.objeto_custo = ObjetoPagar.Edit->Text();
  lista_.observacao = memoObservacaoPagar->Text();
  lista_.observacao_receber = memoObservacaoReceber->Text();
  TDateTime data;
  // Text that is not a date, including the empty text of a payable due date that was never filled,
  // leaves the list's date unchanged.
  if (TryStrToDate(edtVencimentoPagar->Text(), data)) lista_.vencimento_pagar = data;
  if (TryStrToDate(edtVencimentoReceber->Text(), data)) lista_.vencimento_receber = data;
  lista_.objeto_custo_receber = ObjetoReceber.Edit->Text();
  lista_.especie_cobranca_receber = Especie.Edit->Text();
  lista_.empenho_receber = ContaReceber.Edit->Text();
  lista_.empenho_pagar = ContaPagar.Edit->Text();
  SetModalResult(ui::ModalResult::Ok);
}

// The description doubles as the existence test: a code that finds none has its label and its text
// emptied, so it does not stay in the field. The side is not used here.
void TF_Fretes_CTRC_Titulo::ObjetoExit(Codigo& campo, char) {
  if (campo.Edit->Text().empty()) return;
  const Variant d = BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO",
                                    "CODIGO_OBJETO_CUSTO", "", Variant(campo.Edit->Text()));
  campo.Descricao->setText(QString::fromStdString(d.AsString()));
  if (d.IsNullOrEmpty()) campo.Edit->SetText("");
}

void TF_Fretes_CTRC_Titulo::EspecieExit() {
  if (Especie.Edit->Text().empty()) return;
  const Variant d = BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                                    "ID_ESPECIE_COBRANCA", "", Variant(Especie.Edit->Text()));
  Especie.Descricao->setText(QString::fromStdString(d.AsString()));
  if (d.IsNullOrEmpty()) Especie.Edit->SetText("");
}

// Looks up the description, then checks that the account is active and enabled for finance. With
// the unified chart it also applies the account's cost object rule to the same side.
void TF_Fretes_CTRC_Titulo::ContaExit(Codigo& campo, char lado) {
  if (campo.Edit->Text().empty()) return;
  const Variant d = BuscaValorCampo(conn_, "KAPRO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "",
                                    Variant(campo.Edit->Text()));
  campo.Descricao->setText(QString::fromStdString(d.AsString()));
  if (d.IsNullOrEmpty()) campo.Edit->SetText("");
  // With the unified chart the account is read among the company's accounting accounts
  // without child accounts; a code without a row reads as inactive.
  const bool unificado = plano_contas_unificado == 1;
  Variant codigo(campo.Edit->Text());
  std::string sql =
      "SELECT E.ATIVO, E.TIPO_EMPENHO_FINANCEIRO FROM KAPRO_GER.EMPENHO E WHERE "
      "E.CODIGO_EMPENHO = :E";
  // Parameters are bound by position from 0, so this list must follow the order of the markers in
  // the SQL. The unified form has three, :E, :C and :C2, and the company goes in twice.
  std::vector<Variant> args{codigo};
  if (unificado) {
    codigo = Variant(Numero(campo.Edit));
    verifica_conta_contabil(codigo.AsFloat(), lado);
    sql +=
        " AND EXISTS (SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO "
        "AND (CC.CODIGO_EMPRESA = :C OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM "
        "KAPRO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :C2)) AND "
        "KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0)";
    args = {codigo, Variant(lista_.EmpresaSelecionada()), Variant(lista_.EmpresaSelecionada())};
  }
  auto st = conn_.Prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->SetParam(static_cast<int>(i), args[i]);
  st->Execute();
  Variant ativo, financeiro;
  if (st->Next()) {
    ativo = st->Value(0);
    financeiro = st->Value(1);
  }
  st->Close();
  // FormShow runs this exit before the dialog is on screen; the edit is not visible then, so a
  // warning may appear but focus is not moved.
  auto volta = [&campo] {
    if (campo.Edit->isEnabled() && campo.Edit->isVisible()) campo.Edit->setFocus();
  };
  // This check and the next are independent: an account that is both inactive and not enabled for
  // finance gives two messages.
  if (ativo.IsNullOrEmpty() || ativo.AsFloat() == 0) {
    Avisa(unificado ? "Conta Contábil Desativada!!" : "Empenho Desativado!!");
    volta();
  }
  if (financeiro.IsNullOrEmpty() || financeiro.AsFloat() == 0) {
    Avisa(unificado ? "Conta Contábil não ativada para Financeiro!!"
                    : "Empenho não ativado para Financeiro!!");
    volta();
  }
}

// Fits the cost object of one side to its account. CentroCusto 1 with one object fills that object
// in and locks it; CentroCusto 1 with three objects unlocks the field for a choice; CentroCusto 0
// empties and locks it.
void TF_Fretes_CTRC_Titulo::verifica_conta_contabil(double codigo_empenho, char tipo) {
  const pagar::ContaEmpenho conta = pagar::ContaContabilEmpenho(
      conn_, Variant(codigo_empenho), Variant(lista_.EmpresaSelecionada()));
  // Without this return, the nature's cost object could be overwritten or its search button
  // enabled again.
  if (FixadoPelaNatureza(tipo)) return;
  Codigo& objeto = ObjetoDoLado(tipo);
  if (conta.CentroCusto == 1 && conta.Objetos == 1) {
    objeto.Edit->SetText(Inteiro(conta.ObjetoUnico.AsFloat()));
    objeto.Descricao->setText(QString::fromStdString(conta.DescricaoObjeto.AsString()));
    Trava(objeto, true);
  } else if (conta.CentroCusto != 0) {
    Trava(objeto, false);
  } else {
    objeto.Edit->SetText("");
    objeto.Descricao->setText("");
    Trava(objeto, true);
  }
}

// The limit is the date read through the connection. An equal date passes; an earlier one brings a
// message and returns focus, with the text left in place. Text that is not a date passes without a
// message, and B_OKClick then ignores it.
void TF_Fretes_CTRC_Titulo::VencimentoExit(ui::Edit* data) {
  TDateTime dia;
  if (!TryStrToDate(data->Text(), dia)) return;
  if (dia.Value < DataServidor(conn_).Value) {
    ui::MessageDlg("Data Inválida para o Vencimento", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    data->setFocus();
  }
}

// With the unified chart and an account typed, the account's rule is applied first, so the field's
// lock matches the account even if it was changed by program.
void TF_Fretes_CTRC_Titulo::PesquisaObjeto(Codigo& campo, char lado) {
  std::string sql =
      "SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\" FROM "
      "KAPRO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1";
  const Codigo& conta = lado == 'P' ? ContaPagar : ContaReceber;
  if (plano_contas_unificado == 1 && !conta.Edit->Text().empty()) {
    const double codigo = Numero(conta.Edit);
    verifica_conta_contabil(codigo, lado);
    const pagar::ContaEmpenho c =
        pagar::ContaContabilEmpenho(conn_, Variant(codigo), Variant(lista_.EmpresaSelecionada()));
    // More than one linked object narrows the search to them: with three linked, three at most are
    // offered. With none or one, the search lists the active objects without this limit.
    if (c.Objetos > 1)
      sql +=
          " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM "
          "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_CONTA_CONTABIL = " +
          Inteiro(c.Codigo.AsFloat()) + ")";
  }
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  // Column 2 is the description, so the search starts on the name rather than on the code.
  a.DefaultField = 2;
  a.DefaultOperator = 2;
  const Variant v = pesquisa.Open(a);
  // An empty result means nothing was chosen, and the code already in the field stays.
  if (v.IsNullOrEmpty()) return;
  campo.Edit->SetText(Inteiro(v.AsFloat()));
  ObjetoExit(campo, lado);
}

void TF_Fretes_CTRC_Titulo::PesquisaEspecie() {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" FROM "
      "KAPRO_FIN.ESPECIE_COBRANCA";
  a.DefaultField = 2;
  a.DefaultOperator = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Especie.Edit->SetText(Inteiro(v.AsFloat()));
  EspecieExit();
}

// The conditions on active, finance and unified chart mirror those in ContaExit. Change them
// together, or the search will offer accounts that the exit then warns about.
void TF_Fretes_CTRC_Titulo::PesquisaConta(Codigo& campo, char lado) {
  std::string sql =
      "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\" FROM KAPRO_GER.EMPENHO E "
      "JOIN KAPRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO "
      "WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('R', 'I')";
  if (plano_contas_unificado == 1) {
    // The company goes into the SQL as text, formatted from a number, so it contributes digits and
    // no quoting is needed.
    const std::string empresa = Inteiro(lista_.EmpresaSelecionada());
    sql +=
        " AND EXISTS (SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = "
        "E.CODIGO_EMPENHO AND (CC.CODIGO_EMPRESA = " +
        empresa +
        " OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL FI WHERE "
        "FI.CODIGO_EMPRESA_FILIAL = " +
        empresa +
        ")) AND KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0)";
  }
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql + " ORDER BY 2";
  // Here the description is column 1 and the code column 2, the reverse of the other searches, so
  // the result column is set explicitly; the ORDER BY 2 above sorts by code.
  a.ResultField = 2;
  a.DefaultField = 1;
  a.DefaultOperator = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  campo.Edit->SetText(Inteiro(v.AsFloat()));
  // Running the exit brings the description and, with the unified chart, refits the cost object to
  // the account just chosen.
  ContaExit(campo, lado);
}

// The answers reach the list only on OK, as B_OKClick writes them. incluiTituloPagar is filled on
// a cancel too, so callers should test the returned value first.
bool PedeDadosTituloFrete(TF_Fretes_CTRC& lista, bool& incluiTituloPagar) {
  TF_Fretes_CTRC_Titulo dialogo(lista, &lista);
  dialogo.FormShow();
  const bool ok = ui::ShowModal(&dialogo) == static_cast<int>(ui::ModalResult::Ok);
  incluiTituloPagar = dialogo.IncluiTituloPagar();
  return ok;
}

}  // namespace kapro::frete
