/*
 * Collects a load list's freight data in one form and hands it, with the chosen invoices, to the
 * database procedure that generates the bills. AbreGerarFrete opens the form, either for a caller
 * that already holds the invoices or for the registered entry that reads them by load list number.
 * FormShow picks manual or automatic mode from the company's parameters and fills the fields,
 * while the exit handlers turn codes into descriptions. B_GerarFreteClick reads the values back
 * from the controls, hidden ones included. Lists of numbers reach the SQL through the table
 * CLAUSULA_IN, orders under key 0 and invoices under key 1.
 */
#include "freight/U_GerarFrete.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "freight/U_Fretes_CTRC.h"
#include "freight/pesquisas_frete.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro::frete {

namespace {

// Empty or non-numeric text counts as 0, which edtEntidadeExit, edtPrecoFreteExit and NaturezaExit
// take as no code. So "12" gives 12, while "" and "abc" give 0 without an error.
double Valor(const ui::Edit* e) {
  double v = 0;
  return TryStrToFloat(e->Text(), v) ? v : 0;
}

// The codes are rgTipoFrete's item positions plus one: code 2 is FARINHA here and item index 1
// there. Null is tested before the conversion to a number, and an unlisted code shows an empty
// label.
const char* TipoFrete(const Variant& tipo) {
  if (tipo.IsNullOrEmpty()) return "";
  switch (static_cast<int>(tipo.AsFloat())) {
    case 1:
      return "CARNE";
    case 2:
      return "FARINHA";
    case 3:
      return "SEBO";
    default:
      return "";
  }
}

}  // namespace

// Creates the controls, wires their events and lays them out; the values are loaded later, in
// FormShow. The controls come first because the handlers and the layout use their pointers. The
// context is taken by value and moved in, so the form keeps its own copy.
TF_GerarFrete::TF_GerarFrete(db::Connection& conn, ContextoGerarFrete contexto, QWidget* owner)
    : TF_Single_Form(owner), Q_Transportadora(&conn), conn_(conn), contexto_(std::move(contexto)) {
  setObjectName("F_GerarFrete");
  SetCaption("Gerar Frete");
  resize(620, 536);
  // The text is set once here; edtTransportadoraExit only changes T and reopens the query.
  // ACEITA_OBS_SUBCONTRATO decides whether ObservacaoTransporteClick may write its sentence.
  Q_Transportadora.SQL.SetText(
      "SELECT /*PRG#6631*/ RAZAO_SOCIAL, ACEITA_OBS_SUBCONTRATO FROM KAPRO_VEN.TRANSPORTADORA "
      "WHERE SEQUENCIAL_TRANSPORTADORA = :T");
  B_GerarFrete = ToolBar1->AddButton("B_GerarFrete", "Gerar Frete");
  B_GerarFrete->OnClick = [this] { RunAction([this] { B_GerarFreteClick(); }); };

  auto edit = [this](const char* nome) { return new ui::Edit(nome, Client()); };
  auto busca = [this](const char* nome) {
    auto* b = new ui::SpeedButton(nome, "", Client());
    ui::SetGlyph(b, ui::Glyph::Ellipsis);
    return b;
  };
  auto rotulo = [this](const char* nome) { return new ui::Label(nome, "", Client()); };
  edtEntidade = edit("edtEntidade");
  b_Entidade = busca("b_Entidade");
  lblNomeEntidade = rotulo("lblNomeEntidade");
  lblUF = rotulo("lblUF");
  rgQuemPaga = new ui::RadioGroup("rgQuemPaga", "", Client());
  // The item's position is data: B_GerarFreteClick sends the index as quem_paga, 0 for "Pago" and
  // 1 for "A Pagar". Reordering the items would change what is stored.
  rgQuemPaga->SetItems({"Pago", "A Pagar"});
  edtPrecoFrete = edit("edtPrecoFrete");
  b_PrecoFrete = busca("b_PrecoFrete");
  lblDescricaoPreco = rotulo("lblDescricaoPreco");
  lblTipoFrete = rotulo("lblTipoFrete");
  edtValorTonelada = edit("edtValorTonelada");
  edtNaturezaCarga = edit("edtNaturezaCarga");
  b_NaturezaCarga = busca("b_NaturezaCarga");
  lblNaturezaCarga = rotulo("lblNaturezaCarga");
  edtPesoNotas = edit("edtPesoNotas");
  edtQtdeItens = edit("edtQtdeItens");
  // Weight and item quantity are totals computed by FormShow, so they can't be typed over. A
  // different weight goes into edtConsiderarPeso, which is sent beside the computed one.
  edtPesoNotas->SetReadOnly(true);
  edtQtdeItens->SetReadOnly(true);
  edtConsiderarPeso = edit("edtConsiderarPeso");
  edtTransportadora = edit("edtTransportadora");
  b_Transportadora = busca("b_Transportadora");
  lblTransportadora = rotulo("lblTransportadora");
  rgTipoFrete = new ui::RadioGroup("rgTipoFrete", "Tipo Frete", Client());
  // The order has to follow the codes in TipoFrete, since the index plus one is sent as the
  // freight type: "Sebo" has index 2 and goes out as 3.
  rgTipoFrete->SetItems({"Carne", "Farinha", "Sebo"});
  edtNaturezaCargaAuto = edit("edtNaturezaCargaAuto");
  b_NaturezaCargaAuto = busca("b_NaturezaCargaAuto");
  lblNaturezaCargaAuto = rotulo("lblNaturezaCargaAuto");
  memoObservacao = new ui::Memo("memoObservacao", Client());
  b_ObservacaoPadrao =
      new ui::SpeedButton("b_ObservacaoPadrao", "Insere Observação Padrão (F8)", Client());
  b_ObservacaoTransporte =
      new ui::SpeedButton("b_ObservacaoTransporte", "Insere Observação de Transporte", Client());

  edtEntidade->OnExit = [this] { RunAction([this] { edtEntidadeExit(); }); };
  edtPrecoFrete->OnExit = [this] { RunAction([this] { edtPrecoFreteExit(); }); };
  // The two cargo nature fields, one for each mode, share NaturezaExit, so each handler passes its
  // own edit and label.
  edtNaturezaCarga->OnExit = [this] {
    RunAction([this] { NaturezaExit(edtNaturezaCarga, lblNaturezaCarga); });
  };
  edtNaturezaCargaAuto->OnExit = [this] {
    RunAction([this] { NaturezaExit(edtNaturezaCargaAuto, lblNaturezaCargaAuto); });
  };
  edtTransportadora->OnExit = [this] { RunAction([this] { edtTransportadoraExit(); }); };
  // The search changes the text from code, without the user leaving the field, so the exit handler
  // is called explicitly to refresh the description. After a cancelled search it just looks up the
  // unchanged code again.
  b_Entidade->OnClick = [this] {
    RunAction([this] {
      Pesquisa(edtEntidade, kPesquisaEntidades, 2);
      edtEntidadeExit();
    });
  };
  b_PrecoFrete->OnClick = [this] {
    RunAction([this] {
      // The company's number is appended to the constant's text, followed by the ordering, so
      // kPesquisaPrecos has to end exactly where that number belongs. Company 3 gives "3 ORDER BY
      // 2, 3".
      Pesquisa(edtPrecoFrete,
               kPesquisaPrecos + FormatFloat("0", contexto_.Empresa) + " ORDER BY 2, 3", 2);
      edtPrecoFreteExit();
    });
  };
  b_NaturezaCarga->OnClick = [this] {
    RunAction([this] {
      Pesquisa(edtNaturezaCarga, kPesquisaNaturezas, 2);
      NaturezaExit(edtNaturezaCarga, lblNaturezaCarga);
    });
  };
  b_NaturezaCargaAuto->OnClick = [this] {
    RunAction([this] {
      Pesquisa(edtNaturezaCargaAuto, kPesquisaNaturezas, 2);
      NaturezaExit(edtNaturezaCargaAuto, lblNaturezaCargaAuto);
    });
  };
  b_Transportadora->OnClick = [this] {
    RunAction([this] {
      // The code is the second column here, hence the result field 2, where the other searches
      // take the default of 1. The list offers just the carriers that accept the subcontracting
      // text, but any code can still be typed.
      Pesquisa(edtTransportadora,
               "SELECT RAZAO_SOCIAL \"Razão Social\", SEQUENCIAL_TRANSPORTADORA \"Código\" FROM "
               "KAPRO_VEN.TRANSPORTADORA WHERE ACEITA_OBS_SUBCONTRATO = 1 ORDER BY 1",
               1, 2);
      edtTransportadoraExit();
    });
  };
  b_ObservacaoPadrao->OnClick = [this] { RunAction([this] { ObservacaoPadraoClick(); }); };
  b_ObservacaoTransporte->OnClick = [this] { RunAction([this] { ObservacaoTransporteClick(); }); };

  // One code row: the edit eight characters wide, its search button, and the description taking
  // the remaining width.
  auto codigo = [](ui::Edit* e, ui::SpeedButton* b, ui::Label* l) {
    return std::vector<ui::Item>{ui::Chars(e, 8), b, ui::Grow(l)};
  };
  auto* gbRemetente = ui::Lay(new ui::GroupBox("gbRemetente", "Remetente", Client()),
                              ui::Fields({{"lblEntidade",
                                           "Entidade",
                                           {ui::Chars(edtEntidade, 8), b_Entidade,
                                            ui::Grow(lblNomeEntidade), ui::Chars(lblUF, 3)}}}));
  // The manual group also holds fields that both modes send: payer, value, weights and carrier. In
  // automatic mode FormShow fills them while the group is hidden.
  gbManual = ui::Lay(
      new ui::GroupBox("gbManual", "Composição do Frete", Client()),
      ui::Column(
          {rgQuemPaga,
           ui::Fields({{"lblPreco",
                        "Preço Frete",
                        {ui::Chars(edtPrecoFrete, 8), b_PrecoFrete, ui::Grow(lblDescricaoPreco),
                         ui::Chars(lblTipoFrete, 8)}},
                       {"lblValorTonelada", "Valor / Tonelada", {ui::Chars(edtValorTonelada, 12)}},
                       {"lblNatureza", "Natureza Carga",
                        codigo(edtNaturezaCarga, b_NaturezaCarga, lblNaturezaCarga)},
                       {"lblPesoNotas",
                        "Peso Notas",
                        {ui::Chars(edtPesoNotas, 12), ui::Caption("lblQtdeItens", "Qtde Itens"),
                         ui::Chars(edtQtdeItens, 12)}},
                       {"lblConsiderarPeso", "Considerar Peso", {ui::Chars(edtConsiderarPeso, 12)}},
                       {"lblTransportadora", "Transportadora",
                        codigo(edtTransportadora, b_Transportadora, lblTransportadora)}})}));
  // The automatic group has its own cargo nature field; B_GerarFreteClick reads this one or the
  // manual one according to the mode.
  gbAutomatico = ui::Lay(
      new ui::GroupBox("gbAutomatico", "Composição do Frete", Client()),
      ui::Column({rgTipoFrete, ui::Fields({{"lblNaturezaAuto", "Natureza Carga",
                                            codigo(edtNaturezaCargaAuto, b_NaturezaCargaAuto,
                                                   lblNaturezaCargaAuto)}})}));
  auto* gbObservacoes =
      ui::Lay(new ui::GroupBox("gbObservacoes", "Observações", Client()),
              ui::Column({ui::Grow(memoObservacao),
                          ui::Row({b_ObservacaoPadrao, b_ObservacaoTransporte, ui::Stretch()})}));
  // Both composition groups have a place in the column, and FormShow leaves one of them visible.
  ui::Lay(Client(), ui::Column({gbRemetente, gbManual, gbAutomatico, ui::Grow(gbObservacoes)}));
}

// A destructor's body runs before the members are destroyed, so the controls are dealt with while
// the query and the context used by their handlers still exist.
TF_GerarFrete::~TF_GerarFrete() {
  DestroyControls();
}

// Opens the search over the given SQL and writes the chosen code into the edit. The argument campo
// is the column the search starts on, and resultado the column whose value comes back. An empty
// result leaves the edit as it was. The code is written without decimals, so 15 becomes "15", the
// form that Valor parses again.
void TF_GerarFrete::Pesquisa(ui::Edit* edit, const std::string& sql, int campo, int resultado) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = campo;
  a.DefaultOperator = 1;
  const Variant v = pesquisa.Open(a);
  if (!v.IsNullOrEmpty()) edit->SetText(FormatFloat("0", v.AsFloat()));
}

// Chooses the mode and loads the starting values. Manual mode sums the weight of the invoices'
// items; automatic mode computes the gross weight of their orders and takes the freight value and
// the carrier from the orders and the load list. The item quantity comes from the invoices in both
// modes.
void TF_GerarFrete::FormShow() {
  const Variant modo = conn_.SelectValue(
      "SELECT CALCULA_FRETE_AUTOMATICO FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {Variant(contexto_.Empresa)});
  // A missing or null parameter means manual mode, as does 0.
  automatico_ = !modo.IsNullOrEmpty() && modo.AsFloat() != 0;
  rgTipoFrete->SetItemIndex(0);
  double peso = 0, itens = 0;
  // Sums one column of an invoice's items. The column name is joined into the SQL because a name
  // can't be bound, so it must stay a literal from this method; the invoice number is bound.
  // Invoices in situation 'C' or 'R' add 0, and a null situation is read as 'N' so that those
  // invoices still count.
  auto pesoNota = [this](double nota, const char* coluna) {
    const Variant v = conn_.SelectValue(
        std::string("SELECT NVL(SUM(I.") + coluna +
            "), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA N ON "
            "N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA WHERE I.SEQUENCIAL_NOTA_SAIDA = :N "
            "AND NVL(N.SITUACAO, 'N') NOT IN ('C', 'R')",
        {Variant(nota)});
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
  };
  if (automatico_) {
    // Rows left under key 0 would bring other orders into the sums below, so the key is emptied
    // before it is filled.
    LimpaClausulaIn(conn_, 0);
    // One pass serves two purposes: each invoice adds its quantity, and its order goes into the
    // list. The list is read with IN, a membership test, so an order behind two invoices is still
    // weighed once.
    for (const auto& [nota, pedido] : contexto_.Notas) {
      itens += pesoNota(nota, "QUANTIDADE");
      InsereClausulaIn(conn_, 0, Variant(pedido));
    }
    // The orders' gross weight: each item of the listed orders by its boxes (the box's weight
    // and tare) or, without boxes, by its weight and the tare of its units; bone-in products
    // carry no tare.
    const Variant bruto = conn_.SelectValue(
        "SELECT NVL(SUM(CASE WHEN EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L WHERE "
        "L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM) THEN (SELECT SUM(NVL(L.PESO, 0) + CASE WHEN "
        "PR.TIPO_CLASSIFICACAO = 'CCO' THEN 0 WHEN NVL(LE.TARA_TOTAL, 0) <> 0 THEN LE.TARA_TOTAL "
        "ELSE NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * NVL(PR.QUANTIDADE_EMBALAGEM, 0) + NVL(EB.PESO, 0) "
        "+ NVL(PR.TARA_PRODUCAO, 0) END) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L LEFT JOIN "
        "KAPRO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE WHERE "
        "L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM) ELSE NVL(I.QUANTIDADE_PESO, 0) + CASE WHEN "
        "PR.TIPO_CLASSIFICACAO = 'CCO' THEN 0 ELSE (NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * "
        "NVL(PR.QUANTIDADE_EMBALAGEM, 0) + NVL(EB.PESO, 0) + NVL(PR.TARA_PRODUCAO, 0)) * "
        "NVL(I.QUANTIDADE_FATURAR, 0) END END), 0) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN "
        "KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR "
        "ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO LEFT JOIN KAPRO_VEN.EMBALAGEM EB ON "
        "EB.CODIGO_EMBALAGEM = PR.CODIGO_EMBALAGEM WHERE P.SEQUENCIAL_ROMANEIO = :R AND "
        "P.SEQUENCIAL_PEDIDO IN (SELECT L.NUMERO FROM KAPRO.CLAUSULA_IN L WHERE L.CHAVE = 0)",
        {Variant(contexto_.Romaneio)});
    // The orders' agreed freight is summed over the same key 0 list, also limited to this load
    // list.
    const Variant frete = conn_.SelectValue(
        "SELECT NVL(SUM(P.VALOR_FRETE), 0) FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = "
        ":R AND P.SEQUENCIAL_PEDIDO IN (SELECT L.NUMERO FROM KAPRO.CLAUSULA_IN L WHERE L.CHAVE = "
        "0)",
        {Variant(contexto_.Romaneio)});
    // An item without boxes, weighing 100 in 5 units, with individual packaging 0.02 times 10, box
    // 0.5 and production tare 0.3, has a tare of 1.0 per unit and counts as 105. An item with
    // boxes adds up its boxes instead, and a box's own non-zero TARA_TOTAL replaces the tare
    // worked out from the product.
    peso = bruto.AsFloat();
    // In automatic mode this field carries the orders' total freight, not a price per tonne;
    // B_GerarFreteClick sends it as valor_frete in either mode.
    edtValorTonelada->SetText(FormatFloat("0.00", frete.AsFloat()));
    const Variant transportadora = conn_.SelectValue(
        "SELECT SEQUENCIAL_TRANSPORTADORA FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(contexto_.Romaneio)});
    edtTransportadora->SetText(
        transportadora.IsNullOrEmpty() ? "" : FormatFloat("0", transportadora.AsFloat()));
    // Opens Q_Transportadora for the carrier just written, which fills the label and lets
    // ObservacaoTransporteClick read the carrier's data.
    edtTransportadoraExit();
    // The list is needed just for the two sums above, so key 0 is emptied again for its next use.
    LimpaClausulaIn(conn_, 0);
  } else {
    for (const auto& par : contexto_.Notas) {
      peso += pesoNota(par.first, "PESO");
      itens += pesoNota(par.first, "QUANTIDADE");
    }
  }
  edtPesoNotas->SetText(FormatFloat("0.000", peso));
  // The weight to consider starts equal to the computed weight and stays editable in manual mode.
  edtConsiderarPeso->SetText(FormatFloat("0.000", peso));
  edtQtdeItens->SetText(FormatFloat("0.000", itens));
  gbManual->setVisible(!automatico_);
  gbAutomatico->setVisible(automatico_);
  rgQuemPaga->SetItemIndex(contexto_.Frete == "E" ? 0 : 1);
  // Proposes the company itself as sender, by finding the entity whose CPF_CNPJ equals the
  // company's CGC. MIN settles on one code when several entities share the number, and gives null
  // when there is none.
  const Variant propria = conn_.SelectValue(
      "SELECT MIN(E.ID_ENTIDADE) FROM KAPRO_VEN.ENTIDADE E JOIN KAPRO_FIS.EMPRESA X ON "
      "X.CGC = E.CPF_CNPJ WHERE X.CODIGO_EMPRESA = :C",
      {Variant(contexto_.Empresa)});
  if (!propria.IsNullOrEmpty()) {
    edtEntidade->SetText(FormatFloat("0", propria.AsFloat()));
    edtEntidadeExit();
    // A sender found this way is fixed; without one, the field and its search stay open for the
    // user.
    edtEntidade->setEnabled(false);
    b_Entidade->setEnabled(false);
  }
}

// Shows the name and state of the sender. A code of 0 clears both labels, so the former sender's
// data doesn't stay beside an empty field.
void TF_GerarFrete::edtEntidadeExit() {
  if (Valor(edtEntidade) == 0) {
    lblNomeEntidade->setText("");
    lblUF->setText("");
    return;
  }
  const Variant entidade(Valor(edtEntidade));
  lblNomeEntidade->setText(QString::fromStdString(
      conn_.SelectValue("SELECT NOME FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :E", {entidade})
          .AsString()));
  // The state is reached from the entity's customer record through its postal code and city. MIN
  // reduces several customer records to one value.
  lblUF->setText(QString::fromStdString(
      conn_
          .SelectValue("SELECT MIN(CI.UF) FROM KAPRO_FIN.CLIENTE C JOIN KAPRO_FIN.CEP CEP ON "
                       "CEP.CEP = C.CEP JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = "
                       "CEP.CODIGO_CIDADE WHERE C.ID_ENTIDADE = :E",
                       {entidade})
          .AsString()));
}

// Looks the price up by code and company together, so another company's price code is refused. A
// valid one fills the city, the freight type and the value, which the user may still change before
// generating.
void TF_GerarFrete::edtPrecoFreteExit() {
  if (Valor(edtPrecoFrete) == 0) {
    lblDescricaoPreco->setText("");
    lblTipoFrete->setText("");
    edtValorTonelada->SetText("");
    return;
  }
  auto st = conn_.Prepare(
      "SELECT CIDADE, TIPO_FRETE, FRETE FROM KAPRO_PEC.PRECO_FRETE WHERE "
      "SEQUENCIAL_PRECO_FRETE = :P AND CODIGO_EMPRESA = :E");
  st->SetParam("P", Variant(Valor(edtPrecoFrete)));
  st->SetParam("E", Variant(contexto_.Empresa));
  st->Execute();
  // A price without a city is refused like an unknown code. Abort then leaves the method, so the
  // column reads below run just for a row that was found.
  if (!st->Next() || st->Value(0).IsNullOrEmpty()) {
    ui::MessageDlg("Código preço frete inválido!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    edtPrecoFrete->setFocus();
    Abort();
  }
  lblDescricaoPreco->setText(QString::fromStdString(st->Value(0).AsString()));
  lblTipoFrete->setText(TipoFrete(st->Value(1)));
  edtValorTonelada->SetText(
      FormatFloat("0.00", st->Value(2).IsNullOrEmpty() ? 0 : st->Value(2).AsFloat()));
}

// Clears the label when the code is 0, otherwise shows the description of that cargo nature.
void TF_GerarFrete::NaturezaExit(ui::Edit* edit, ui::Label* descricao) {
  descricao->setText(
      Valor(edit) == 0
          ? QString()
          : QString::fromStdString(
                conn_
                    .SelectValue("SELECT DESCRICAO FROM KAPRO_PEC.NATUREZA_CARGA WHERE "
                                 "ID_NATUREZA_CARGA = :N",
                                 {Variant(Valor(edit))})
                    .AsString()));
}

// Keeps Q_Transportadora in step with the carrier field, for the label and for
// ObservacaoTransporteClick.
void TF_GerarFrete::edtTransportadoraExit() {
  // Closing first drops the former carrier's row, so with an empty or "0" code the query stays
  // closed.
  Q_Transportadora.Close();
  const std::string t = edtTransportadora->Text();
  if (t.empty() || t == "0") {
    lblTransportadora->setText("");
    return;
  }
  Q_Transportadora.ParamByName("T").SetAsFloat(Valor(edtTransportadora));
  Q_Transportadora.Open();
  if (!Q_Transportadora.IsEmpty())
    lblTransportadora->setText(
        QString::fromStdString(Q_Transportadora.FieldByName("RAZAO_SOCIAL").AsString()));
}

// Puts the company's standard text in the memo in place of what is there, unlike
// ObservacaoTransporteClick, which adds to it. To have both texts, this one has to be inserted
// first.
void TF_GerarFrete::ObservacaoPadraoClick() {
  const Variant obs = conn_.SelectValue(
      "SELECT OBSERVACAO_CTRC FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {Variant(contexto_.Empresa)});
  if (obs.IsNullOrEmpty()) {
    ui::MessageDlg("Observação não cadastrada", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  memoObservacao->SetText(obs.AsString());
}

// Adds the subcontracting sentence, built from the carrier's name and the load list's vehicle. It
// needs a carrier code and a carrier that accepts the text; otherwise it warns, puts the focus on
// the carrier and leaves the memo alone.
void TF_GerarFrete::ObservacaoTransporteClick() {
  const std::string t = edtTransportadora->Text();
  if (t.empty() || t == "0") {
    ui::MessageDlg("Informe a Transportadora!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    edtTransportadora->setFocus();
    return;
  }
  // The order of the tests matters: the field is read only once the query is known to be open and
  // to have a row. The flag is checked here because a typed code doesn't pass through the search's
  // filter.
  if (!Q_Transportadora.Active() || Q_Transportadora.IsEmpty() ||
      Q_Transportadora.FieldByName("ACEITA_OBS_SUBCONTRATO").AsString() != "1") {
    ui::MessageDlg("Observação não permitida para esta Transportadora! ",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    edtTransportadora->setFocus();
    return;
  }
  auto st = conn_.Prepare(
      "SELECT MARCA_VEICULO, PLACA_VEICULO, UF_PLACA FROM KAPRO_VEN.ROMANEIO WHERE "
      "SEQUENCIAL_ROMANEIO = :R");
  st->SetParam("R", Variant(contexto_.Romaneio));
  st->Execute();
  // These stay empty if the load list isn't found, and the sentence is then written with blanks in
  // their places.
  std::string marca, placa, uf;
  if (st->Next()) {
    marca = st->Value(0).AsString();
    placa = st->Value(1).AsString();
    uf = st->Value(2).AsString();
  }
  // The sentence goes straight after the existing text. Brand X, plate AAA1234 and state SP end it
  // with "PROPRIETARIA DO VEICULO MARCA X, PLACA AAA1234, UF SP".
  memoObservacao->SetText(memoObservacao->Text() + "TRANSPORTE SUBCONTRATADO COM " +
                          Q_Transportadora.FieldByName("RAZAO_SOCIAL").AsString() +
                          ", PROPRIETARIA DO VEICULO MARCA " + marca + ", PLACA " + placa +
                          ", UF " + uf);
}

// Sends the form's values and the invoice list to GERAR_FRETE, then shows the freight bill list
// and closes.
void TF_GerarFrete::B_GerarFreteClick() {
  // The carrier is a number; another text stops before anything is written.
  const double transportadora = StrToFloat(edtTransportadora->Text());
  {
    // The listed invoices and the bills' numbers in one short transaction.
    db::Transaction t(conn_);
    // Key 1 must hold exactly this form's invoices; they are not among the procedure's parameters,
    // so the table is their only way there.
    LimpaClausulaIn(conn_, 1);
    for (const auto& par : contexto_.Notas) InsereClausulaIn(conn_, 1, Variant(par.first));
    // The values carry no names, so their order has to follow the placeholders in the text. Manual
    // mode sends 1 as the freight type, whatever rgTipoFrete shows.
    conn_.ExecSQL(
        "BEGIN KAPRO_PEC.PKG_FRETE_CTRC.GERAR_FRETE(:sequencial_romaneio, "
        ":id_entidade_remetente, :id_preco_frete, :id_natureza_carga, :quem_paga, :observacao, "
        ":sequencial_transportadora, :considerar_peso, :valor_frete, :peso_nota, :tipo_frete); "
        "COMMIT; END;",
        {Variant(contexto_.Romaneio), Variant(Valor(edtEntidade)), Variant(Valor(edtPrecoFrete)),
         Variant(Valor(automatico_ ? edtNaturezaCargaAuto : edtNaturezaCarga)),
         Variant(static_cast<double>(rgQuemPaga->ItemIndex())), Variant(memoObservacao->Text()),
         Variant(transportadora), Variant(Valor(edtConsiderarPeso)),
         Variant(Valor(edtValorTonelada)), Variant(Valor(edtPesoNotas)),
         Variant(automatico_ ? static_cast<double>(rgTipoFrete->ItemIndex() + 1) : 1.0)});
    LimpaClausulaIn(conn_, 1);
    t.Commit();
  }
  // An exception raised above skips this part, so the form stays open with what was typed.
  // Otherwise the list is shown modally, and this form closes after it.
  TF_Fretes_CTRC lista(conn_);
  ui::ShowModal(&lista);
  Close();
}

// The form lives on the stack for the length of the modal call, so the connection has to outlast
// this call.
void AbreGerarFrete(db::Connection& conn, const ContextoGerarFrete& contexto, QWidget* owner) {
  TF_GerarFrete f(conn, contexto, owner);
  ui::ShowModal(&f);
}

namespace {

// Opened as the billed-invoice form opens it: the load list's invoices without a live bill.
const RegistraForm kRegistro("TF_GerarFrete", {"SEQUENCIAL_ROMANEIO"},
                             [](db::Connection& conn, const ArgumentosForm& a) {
                               // Builds the context that a billing form would otherwise hand over.
                               // With no invoices on the load list, the list stays empty and the
                               // company stays 0.
                               ContextoGerarFrete c;
                               c.Romaneio = ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO");
                               auto st = conn.Prepare(
                                   "SELECT N.SEQUENCIAL_NOTA_SAIDA, N.SEQUENCIAL_PEDIDO, "
                                   "N.CODIGO_EMPRESA, R.FRETE FROM KAPRO_MAT.NOTA_SAIDA N JOIN "
                                   "KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
                                   "N.SEQUENCIAL_ROMANEIO WHERE N.SEQUENCIAL_ROMANEIO = :R "
                                   "ORDER BY N.SEQUENCIAL_NOTA_SAIDA");
                               st->SetParam("R", Variant(c.Romaneio));
                               st->Execute();
                               while (st->Next()) {
                                 // An invoice without an order is kept with order 0, so it still
                                 // counts in the invoice list and in the quantities.
                                 c.Notas.emplace_back(
                                     st->Value(0).AsFloat(),
                                     st->Value(1).IsNullOrEmpty() ? 0 : st->Value(1).AsFloat());
                                 // Company and freight mode are overwritten on each row, so the
                                 // last invoice's values remain. The mode belongs to the load list
                                 // and is the same on every row.
                                 c.Empresa = st->Value(2).AsFloat();
                                 c.Frete = st->Value(3).AsString();
                               }
                               AbreGerarFrete(conn, c, nullptr);
                             });

}  // namespace

// The empty body is enough: a call from the host makes the linker keep this object file, and with
// it the static kRegistro that registers the form.
void VinculaGerarFrete() {}

}  // namespace kapro::frete
