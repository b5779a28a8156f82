/*
 * Builds the header and carrier controls of a standalone invoice and runs the lookups behind them.
 * The edits are bound to lista_.DS_Nota_Saida, and the searches and exit handlers share the record
 * in lista_.Q_Nota_Saida. A search button or F3 opens a dialog through a Pesquisa method;
 * Escolhido writes the chosen key into the record and calls the field's exit handler, which fills
 * in the description. Typing a key and leaving the edit reaches the same handler through OnExit,
 * so checks placed there cover both ways in.
 */
#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
#include <cmath>
#include <span>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tela_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"

namespace kapro::avulsa {

using namespace tela;

// Header lookups: customer, payment condition, carrier and weighing

void TF_Nota_Avulsa_Detalhe::CriaAbaTransportador() {
  // Every control of this page is bound to the invoice's data source, so the handlers read and
  // write the record and seldom the widgets. PageControl1 must already exist, with its header tab
  // in place.
  data::DataSource* ds = &lista_.DS_Nota_Saida;
  tsTransportador = PageControl1->AddPage("tsTransportador", "Transportador/Volumes");
  edtTransportadora = Edita("edtTransportadora", tsTransportador, ds, "SEQUENCIAL_TRANSPORTADORA");
  lblTransportadora =
      Rotulo("lblTransportadora", tsTransportador, ds, "RAZAO_SOCIAL_TRANSPORTADORA");
  edtEspecieVolumes = Edita("edtEspecieVolumes", tsTransportador, ds, "ESPECIE_VOLUMES");
  edtPesagem = Edita("edtPesagem", tsTransportador, ds, "ID_PESAGEM");
  edtPlaca = Edita("edtPlaca", tsTransportador, ds, "PLACA_VEICULO");
  edtUfPlaca = Edita("edtUfPlaca", tsTransportador, ds, "UF_PLACA");
  edtQuantidadeVolumes = Edita("edtQuantidadeVolumes", tsTransportador, ds, "QUANTIDADE_VOLUMES");
  edtPesoLiquido = Edita("edtPesoLiquido", tsTransportador, ds, "PESO_LIQUIDO");
  edtPesoBruto = Edita("edtPesoBruto", tsTransportador, ds, "PESO_BRUTO");
  // CODIGO is the form the invoice stores in TIPO_FRETE: 0 becomes 'C', 1 becomes 'F' and the rest
  // keep their number as text, so 9 stays '9'. TODAS = 1 lifts the restriction to the listed
  // codes. The text is only set here; the query still has to be given TODAS and opened before the
  // combo has rows.
  Q_ModalidadeFrete.SQL.SetText(
      "SELECT CODIGO_MODALIDADE_FRETE, SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || DESCRICAO, 1, "
      "120) AS DESCRICAO, CASE CODIGO_MODALIDADE_FRETE WHEN 0 THEN 'C' WHEN 1 THEN 'F' ELSE "
      "'' || CODIGO_MODALIDADE_FRETE END AS CODIGO FROM KAPRO_FIS.MODALIDADE_FRETE_NFE WHERE "
      ":TODAS = 1 OR CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 3, 4, 9) ORDER BY "
      "CODIGO_MODALIDADE_FRETE");
  cbModalidadeFrete = new ui::DBLookupComboBox("cbModalidadeFrete", tsTransportador);
  cbModalidadeFrete->SetDataSource(ds);
  cbModalidadeFrete->SetDataField("TIPO_FRETE");
  // The combo stores CODIGO and shows DESCRICAO, so these names must match the aliases in the
  // statement above.
  cbModalidadeFrete->SetList(&DS_ModalidadeFrete, "CODIGO", "DESCRICAO");
  b_transportadora = new ui::SpeedButton("b_transportadora", "", tsTransportador);
  b_pesagem = new ui::SpeedButton("b_pesagem", "", tsTransportador);
  for (ui::SpeedButton* b : {b_transportadora, b_pesagem}) ui::SetGlyph(b, ui::Glyph::Search);
  b_transportadora->OnClick = [this] { RunAction([this] { PesquisaTransportadora(); }); };
  b_pesagem->OnClick = [this] { RunAction([this] { PesquisaPesagem(); }); };
  pnlPorto = new ui::Panel("pnlPorto", tsTransportador);
  edtPorto = Edita("edtPorto", pnlPorto, ds, "SEQUENCIAL_PORTO");
  lblPorto = Rotulo("lblPorto", pnlPorto, ds, "DESC_PORTO");
  b_porto = new ui::SpeedButton("b_porto", "", pnlPorto);
  ui::SetGlyph(b_porto, ui::Glyph::Search);
  b_porto->OnClick = [this] { RunAction([this] { PesquisaPorto(); }); };
  edtPorto->OnExit = [this] { RunAction([this] { edtPortoExit(); }); };
  // The key follows the button's enabled state, so disabling b_porto closes both ways into the
  // search.
  edtPorto->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_porto->isEnabled()) RunAction([this] { PesquisaPorto(); });
  };
  ui::Lay(pnlPorto, ui::Fields({{"lblPorto1",
                                 "Porto Embarque",
                                 {ui::Chars(edtPorto, 8), b_porto, ui::Grow(lblPorto)}}}));
  // Starts hidden, but it still takes its place in the page layout below, so showing it later
  // needs no new layout.
  pnlPorto->hide();
  edtTransportadora->OnExit = [this] { RunAction([this] { edtTransportadoraExit(); }); };
  edtPesagem->OnExit = [this] { RunAction([this] { edtPesagemExit(); }); };
  // Asks for a record already in edit as well as an enabled button. Without the first test, F3 on
  // a record being browsed would put it into edit through Escolhido.
  edtTransportadora->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida) && b_transportadora->isEnabled())
      RunAction([this] { PesquisaTransportadora(); });
  };
  edtPesagem->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { PesquisaPesagem(); });
  };
  ui::Lay(
      tsTransportador,
      ui::Column(
          {ui::Fields(
               {{"lblTransportadora1",
                 "Transportadora",
                 {ui::Chars(edtTransportadora, 8), b_transportadora, ui::Grow(lblTransportadora)}},
                {"lblEspecieVolumes", "Espécie Volumes", {ui::Chars(edtEspecieVolumes, 20)}},
                {"lblPesagem", "Pesagem", {ui::Chars(edtPesagem, 10), b_pesagem}},
                {"lblPlaca",
                 "Placa Veículo / UF",
                 {ui::Chars(edtPlaca, 9), ui::Chars(edtUfPlaca, 3)}},
                {"lblQuantidadeVolumes",
                 "Quantidade Volumes",
                 {ui::Chars(edtQuantidadeVolumes, 10)}},
                {"lblPesoLiquido", "Peso Líquido", {ui::Chars(edtPesoLiquido, 14)}},
                {"lblPesoBruto", "Peso Bruto", {ui::Chars(edtPesoBruto, 14)}},
                {"lblModalidadeFrete", "Modalidade Frete", {ui::Chars(cbModalidadeFrete, 50)}}}),
           pnlPorto, ui::Stretch()}));
  // Next to the header's tab, as the form shows them.
  PageControl1->removeTab(PageControl1->indexOf(tsTransportador));
  // Taking a tab out of a Qt tab widget neither deletes the page nor keeps its caption, so the
  // same page goes back in at position 1 with the text given again.
  PageControl1->insertTab(1, tsTransportador, QString::fromUtf8("Transportador/Volumes"));
}

// Runs a search whose SQL is complete, with no parameter bound. resultado is the column to return,
// counted from 1; Escolhido treats an empty result as nothing chosen.
Variant TF_Nota_Avulsa_Detalhe::Pesquisa2(const std::string& sql, int resultado) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  return pesquisa.Open(a);
}

// Serves both general and company-bound lists. A statement that names :CODIGO_EMPRESA gets the
// invoice's company; one that does not is left alone. Pass palavra as true when the statement
// filters by :wordsearch, as the carrier, port and collection type searches do.
Variant TF_Nota_Avulsa_Detalhe::Pesquisa1(const std::string& sql, int resultado, bool palavra) {
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(sql);
  if (pesquisa.Query.GetParams().FindParam("CODIGO_EMPRESA") != nullptr)
    pesquisa.Query.ParamByName("CODIGO_EMPRESA")
        .SetValue(ValorChave(lista_.Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value()));
  pesquisa.ResultField = resultado;
  pesquisa.WordSearch = palavra;
  return pesquisa.Open();
}

// Last step shared by the searches. An empty value ends it with the record untouched and the exit
// handler not called. Otherwise Edit comes before SetValue, and it is also what lets saida work,
// since handlers such as edtMoedaExit return at once when the record is not in edit.
void TF_Nota_Avulsa_Detalhe::Escolhido(const char* campo, const Variant& valor,
                                       void (TF_Nota_Avulsa_Detalhe::*saida)()) {
  if (valor.IsNullOrEmpty()) return;
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName(campo).SetValue(valor);
  (this->*saida)();
}

// Returns column 2, the customer code. The inner join leaves out customers with no matching
// entity.
void TF_Nota_Avulsa_Detalhe::PesquisaCliente() {
  edtCliente->setFocus();
  Escolhido("CODIGO_CLIENTE",
            Pesquisa2("SELECT C.RAZAO_SOCIAL \"Razão Social\", C.CODIGO_CLIENTE \"Código\", "
                      "C.CGC \"CNPJ\" FROM KAPRO_FIN.CLIENTE C INNER JOIN KAPRO_VEN.ENTIDADE EN "
                      "ON EN.ID_ENTIDADE = C.ID_ENTIDADE ORDER BY 1",
                      2),
            &TF_Nota_Avulsa_Detalhe::edtClienteExit);
}

// Decides whether the rural property can be filled in. With no customer the field is shown but
// disabled. Otherwise the METODO_A setting is tested first and asks for relation type 9; next the
// company's branch counts: FRIG and SOAP ask for type 5, AGRI enables it without a relation, and
// other branches hide it. It reads the customer from the record, so it has to run after the
// customer changes.
void TF_Nota_Avulsa_Detalhe::HabilitaPropriedade() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const Variant cliente = nota.FieldByName("CODIGO_CLIENTE").Value();
  // True when the customer's entity has at least one relation of the given type code; the SELECT 1
  // comes back empty when there is none.
  auto relacao = [&](int tipo) {
    return !conn_
                .SelectValue(
                    "SELECT 1 FROM KAPRO_VEN.RELACIONAMENTO_ENTIDADE R INNER JOIN "
                    "KAPRO_VEN.TIPO_ENTIDADE T ON T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE INNER "
                    "JOIN KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = R.ID_ENTIDADE WHERE "
                    "C.CODIGO_CLIENTE = :CLIENTE AND T.CODIGO_TIPO_ENTIDADE = :TIPO LIMIT 1",
                    {cliente, Variant(tipo)})
                .IsNullOrEmpty();
  };
  const Variant calculo = LeConfiguracao(conn_, "Calculo_Faturamento");
  const std::string ramo = RamoAtividadeEmpresa(conn_, Numero(nota, "CODIGO_EMPRESA"));
  bool visivel = true, habilitado = false;
  if (cliente.IsNullOrEmpty())
    habilitado = false;
  else if (!calculo.IsNullOrEmpty() && calculo.AsString() == "METODO_A")
    habilitado = relacao(9);
  else if (ramo == "FRIG" || ramo == "SOAP")
    habilitado = relacao(5);
  else if (ramo == "AGRI")
    habilitado = true;
  else
    visivel = false;
  // The caption is found by object name and not held in a member, so it may be null; the loop and
  // the line after it both allow for that.
  QWidget* rotulo = findChild<QWidget*>("lblPropriedade");
  for (QWidget* c :
       std::initializer_list<QWidget*>{rotulo, edtPropriedade, b_propriedade, lblPropriedade}) {
    if (c == nullptr) continue;
    c->setVisible(visivel);
    c->setEnabled(habilitado);
  }
  // Undoes the loop for the caption only, so it is not greyed out while the field beside it is
  // disabled.
  if (rotulo != nullptr) rotulo->setEnabled(true);
}

// Has its own dialog instead of using Pesquisa1 because the list is bound to the invoice's
// customer, a parameter Pesquisa1 does not fill.
void TF_Nota_Avulsa_Detalhe::PesquisaPropriedade() {
  edtPropriedade->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT P.ID_PROPRIEDADE_RURAL \"Código\", P.INSCRICAO_PRODUTOR \"Inscrição\", P.NOME "
      "\"Nome\", P.ENDERECO \"Endereço\" FROM KAPRO_VEN.V_PROPRIEDADE_RURAL P INNER JOIN "
      "KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = P.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = "
      ":codigo_cliente AND UPPER(P.DESCRICAO) LIKE :wordsearch ORDER BY 1");
  pesquisa.Query.ParamByName("codigo_cliente")
      .SetValue(lista_.Q_Nota_Saida.FieldByName("CODIGO_CLIENTE").Value());
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = true;
  Escolhido("ID_PROPRIEDADE_RURAL", pesquisa.Open(), &TF_Nota_Avulsa_Detalhe::edtPropriedadeExit);
}

// The lookup matches customer and property together, so a number belonging to another customer
// finds no row and gets no description. Without a customer nothing is looked up.
void TF_Nota_Avulsa_Detalhe::edtPropriedadeExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota) || nota.FieldByName("CODIGO_CLIENTE").IsNull()) return;
  nota.FieldByName("DESCRICAO")
      .SetValue(
          conn_.SelectValue("SELECT P.DESCRICAO FROM KAPRO_VEN.V_PROPRIEDADE_RURAL P INNER JOIN "
                            "KAPRO_FIN.CLIENTE C ON "
                            "C.ID_ENTIDADE = P.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = :CLIENTE AND "
                            "P.ID_PROPRIEDADE_RURAL = :PROPRIEDADE",
                            {nota.FieldByName("CODIGO_CLIENTE").Value(),
                             nota.FieldByName("ID_PROPRIEDADE_RURAL").Value()}));
}

// Copies the customer's name and state into the record and refuses a customer whose entity is
// inactive. Changes in customer reach the property fields from here, through HabilitaPropriedade.
void TF_Nota_Avulsa_Detalhe::edtClienteExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant codigo = nota.FieldByName("CODIGO_CLIENTE").Value();
  // An empty code still refreshes the property fields, which become disabled, and then Abort ends
  // the handler before the lookup.
  if (codigo.IsNullOrEmpty()) {
    HabilitaPropriedade();
    Abort();
  }
  auto q = conn_.Prepare(
      "SELECT RAZAO_SOCIAL, UF, NVL(ID_ENTIDADE, 0) FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = "
      ":C");
  q->SetParam("C", codigo);
  q->Execute();
  const bool achou = q->Next();
  // Both fields are written even when the code is not found, so the name and state of the previous
  // customer do not stay beside a new code.
  nota.FieldByName("RAZAO_SOCIAL_CLIENTE").SetValue(achou ? q->Value(0) : Variant::Null());
  nota.FieldByName("ESTADO_CLIENTE").SetValue(achou ? q->Value(1) : Variant::Null());
  if (EntidadeAtiva(conn_, achou ? Numero(q->Value(2)) : 0) == 0)
    Recusa(
        "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ");
  HabilitaPropriedade();
}

void TF_Nota_Avulsa_Detalhe::PesquisaCondicao() {
  edtCodigoCondicao->setFocus();
  Escolhido("CODIGO_CONDICAO_PAGAMENTO",
            Pesquisa1("SELECT DESCRICAO \"Descrição\", CODIGO_CONDICAO_PAGAMENTO \"Código\" FROM "
                      "KAPRO_VEN.CONDICAO_PAGAMENTO ORDER BY 1",
                      2, false),
            &TF_Nota_Avulsa_Detalhe::edtCodigoCondicaoExit);
}

// Refreshes the description from the code in the record. Outside edit it returns first, since
// merely leaving the field must not change a record being browsed.
void TF_Nota_Avulsa_Detalhe::edtCodigoCondicaoExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  nota.FieldByName("DESCRICAO_CONDICAO_PAGAMENTO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO",
                                "CODIGO_CONDICAO_PAGAMENTO", "",
                                nota.FieldByName("CODIGO_CONDICAO_PAGAMENTO").Value()));
}

// Creates the remaining header controls on tsNota, which must exist by then. Only pnlAtividade is
// laid out here; the others are created and wired but not positioned.
void TF_Nota_Avulsa_Detalhe::CriaCamposCabecalho() {
  data::DataSource* ds = &lista_.DS_Nota_Saida;
  edtMoeda = Edita("edtMoeda", tsNota, ds, "CODIGO_INDICE");
  lblMoeda = Rotulo("lblMoeda1", tsNota, ds, "DESCRICAO_INDICE");
  edtEspecieCobranca = Edita("edtEspecieCobranca", tsNota, ds, "ID_ESPECIE_COBRANCA");
  lblEspecieCobranca = Rotulo("lblEspecieCobranca1", tsNota, ds, "DESCRICAO_ESPECIE_COBRANCA");
  edtPedido = Edita("edtPedido", tsNota, ds, "NUMERO_PEDIDO");
  lblEmissaoPedido = Rotulo("lblEmissaoPedido", tsNota, ds, "EMISSAO_PEDIDO");
  b_moeda = new ui::SpeedButton("b_moeda", "", tsNota);
  b_especie_cobranca = new ui::SpeedButton("b_especie_cobranca", "", tsNota);
  b_pedido = new ui::SpeedButton("b_pedido", "", tsNota);
  for (ui::SpeedButton* b : {b_moeda, b_especie_cobranca, b_pedido})
    ui::SetGlyph(b, ui::Glyph::Search);
  b_moeda->OnClick = [this] { RunAction([this] { PesquisaMoeda(); }); };
  b_especie_cobranca->OnClick = [this] { RunAction([this] { PesquisaEspecieCobranca(); }); };
  b_pedido->OnClick = [this] { RunAction([this] { PesquisaPedido(); }); };
  edtMoeda->OnExit = [this] { RunAction([this] { edtMoedaExit(); }); };
  edtEspecieCobranca->OnExit = [this] { RunAction([this] { edtEspecieCobrancaExit(); }); };
  edtPedido->OnExit = [this] { RunAction([this] { edtPedidoExit(); }); };
  edtPropriedade = Edita("edtPropriedade", tsNota, ds, "ID_PROPRIEDADE_RURAL");
  // Named with a final 1 because HabilitaPropriedade searches for the caption under the name
  // lblPropriedade; sharing that name could make it pick this label instead.
  lblPropriedade = Rotulo("lblPropriedade1", tsNota, ds, "DESCRICAO");
  b_propriedade = new ui::SpeedButton("b_propriedade", "", tsNota);
  ui::SetGlyph(b_propriedade, ui::Glyph::Search);
  b_propriedade->OnClick = [this] { RunAction([this] { PesquisaPropriedade(); }); };
  edtPropriedade->OnExit = [this] { RunAction([this] { edtPropriedadeExit(); }); };
  edtPropriedade->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_propriedade->isEnabled())
      RunAction([this] { PesquisaPropriedade(); });
  };
  pnlAtividade = new ui::Panel("pnlAtividade", tsNota);
  edtAtividade = Edita("edtAtividade", pnlAtividade, ds, "CODIGO_ATIVIDADE_SERVICO");
  lblAtividade = Rotulo("lblAtividade", pnlAtividade, ds, "DESCRICAO_COD_ATIVIDADE");
  b_atividade = new ui::SpeedButton("b_atividade", "", pnlAtividade);
  ui::SetGlyph(b_atividade, ui::Glyph::Search);
  b_atividade->OnClick = [this] { RunAction([this] { PesquisaAtividade(); }); };
  edtAtividade->OnExit = [this] { RunAction([this] { edtAtividadeExit(); }); };
  edtAtividade->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_atividade->isEnabled()) RunAction([this] { PesquisaAtividade(); });
  };
  ui::Lay(pnlAtividade,
          ui::Fields({{"lblAtividade1",
                       "Código Atividade",
                       {ui::Chars(edtAtividade, 10), b_atividade, ui::Grow(lblAtividade)}}}));
  // Hidden after being laid out, so its contents are ready whenever the panel is shown.
  pnlAtividade->hide();
  edtMoeda->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_moeda->isEnabled()) RunAction([this] { PesquisaMoeda(); });
  };
  // Tests the record's edit state where the currency field tests its button. The order field
  // further down tests neither and lets Escolhido put the record into edit.
  edtEspecieCobranca->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida))
      RunAction([this] { PesquisaEspecieCobranca(); });
  };
  edtPedido->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { PesquisaPedido(); });
  };
}

// Lists active categories allowed on standalone invoices. PERMISSAO_EMPRESA 0 opens a category to
// every company; with 1 it needs a row for the invoice's company, which Pesquisa1 binds because
// the statement names the parameter.
void TF_Nota_Avulsa_Detalhe::PesquisaCategoria() {
  edtCategoria->setFocus();
  Escolhido("SEQUENCIAL_CATEGORIA_PEDIDO",
            Pesquisa1("SELECT C.DESCRICAO \"Descrição\", C.SEQUENCIAL_CATEGORIA_PEDIDO \"Número\" "
                      "FROM KAPRO_VEN.CATEGORIA_PEDIDO C WHERE C.PERMITE_NOTA_AVULSA = 1 AND "
                      "C.ATIVA = 1 AND (C.PERMISSAO_EMPRESA = 0 OR (C.PERMISSAO_EMPRESA = 1 AND "
                      "EXISTS (SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO_EMPRESA E WHERE "
                      "E.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND "
                      "E.CODIGO_EMPRESA = :CODIGO_EMPRESA))) ORDER BY 1",
                      2, false),
            &TF_Nota_Avulsa_Detalhe::edtCategoriaExit);
}

// The category can change only while the invoice has no items, because the item form takes its
// rules from it, such as whether the unit value or the total is typed. A closed item query counts
// as having no items. Call it again after items are added or removed.
void TF_Nota_Avulsa_Detalhe::HabilitaCategoria() {
  const bool semItens = !Q_Item_Servico.Active() || Q_Item_Servico.IsEmpty();
  edtCategoria->setEnabled(semItens);
  b_categoria->setEnabled(semItens);
}

void TF_Nota_Avulsa_Detalhe::PesquisaMoeda() {
  edtMoeda->setFocus();
  Escolhido("CODIGO_INDICE",
            Pesquisa1("SELECT DESCRICAO \"Descrição\", CODIGO_INDICE \"Código\" FROM "
                      "KAPRO_FIN.INDICE ORDER BY 1",
                      2, false),
            &TF_Nota_Avulsa_Detalhe::edtMoedaExit);
}

// Keeps the currency description in step with CODIGO_INDICE, whether the code was typed or came
// from the search.
void TF_Nota_Avulsa_Detalhe::edtMoedaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  nota.FieldByName("DESCRICAO_INDICE")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "",
                                nota.FieldByName("CODIGO_INDICE").Value()));
}

// Uses the word search, so the statement carries :wordsearch and palavra is true. The type codes
// are translated only for display; the value returned is column 2, the ID.
void TF_Nota_Avulsa_Detalhe::PesquisaEspecieCobranca() {
  edtEspecieCobranca->setFocus();
  Escolhido(
      "ID_ESPECIE_COBRANCA",
      Pesquisa1("SELECT DESCRICAO \"Descrição\", ID_ESPECIE_COBRANCA \"Código\", CASE TIPO "
                "WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN "
                "'Cheque-Pré' WHEN 'AV' THEN 'À Vista' ELSE '' END \"Tipo\" FROM "
                "KAPRO_FIN.ESPECIE_COBRANCA WHERE UPPER(DESCRICAO) LIKE :wordsearch ORDER BY 1",
                2, true),
      &TF_Nota_Avulsa_Detalhe::edtEspecieCobrancaExit);
}

void TF_Nota_Avulsa_Detalhe::edtEspecieCobrancaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  nota.FieldByName("DESCRICAO_ESPECIE_COBRANCA")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                                "ID_ESPECIE_COBRANCA", "",
                                nota.FieldByName("ID_ESPECIE_COBRANCA").Value()));
}

// Offers the company's orders that have a SEQUENCIAL_ROMANEIO and are not in situation F, C or R,
// newest first. Column 2, the order number, is what goes into the record.
void TF_Nota_Avulsa_Detalhe::PesquisaPedido() {
  edtPedido->setFocus();
  Escolhido("NUMERO_PEDIDO",
            Pesquisa1("SELECT DATA_EMISSAO \"Data Emissão\", NUMERO_PEDIDO \"Número\", "
                      "SEQUENCIAL_ROMANEIO \"Romaneio\" FROM KAPRO_VEN.PEDIDO WHERE CODIGO_EMPRESA "
                      "= :CODIGO_EMPRESA AND SEQUENCIAL_ROMANEIO IS NOT NULL AND SITUACAO NOT IN "
                      "('F', 'C', 'R') ORDER BY DATA_EMISSAO DESC",
                      2, false),
            &TF_Nota_Avulsa_Detalhe::edtPedidoExit);
}

// Turns the order number into the keys the invoice stores. The number is matched within the
// invoice's company and outside situations F, C and R, so an order in one of those is reported as
// nonexistent.
void TF_Nota_Avulsa_Detalhe::edtPedidoExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const std::string numero = Texto(nota, "NUMERO_PEDIDO");
  if (!Editando(nota) || numero.empty()) return;
  auto q = conn_.Prepare(
      "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, DATA_EMISSAO FROM KAPRO_VEN.PEDIDO WHERE "
      "NUMERO_PEDIDO = :NUMERO AND CODIGO_EMPRESA = :EMPRESA AND SITUACAO NOT IN ('F', 'C', "
      "'R')");
  q->SetParam("NUMERO", Variant(numero));
  q->SetParam("EMPRESA", nota.FieldByName("CODIGO_EMPRESA").Value());
  q->Execute();
  if (!q->Next()) {
    ui::MessageDlg("Pedido inexistente!", MsgDlgType::Error, {ModalResult::Ok});
    edtPedido->setFocus();
    return;
  }
  // The three values come from one row, so the order's key, its SEQUENCIAL_ROMANEIO and its issue
  // date stay consistent with each other.
  nota.FieldByName("SEQUENCIAL_PEDIDO").SetValue(q->Value(0));
  nota.FieldByName("SEQUENCIAL_ROMANEIO").SetValue(q->Value(1));
  nota.FieldByName("EMISSAO_PEDIDO").SetValue(q->Value(2));
}

// The code is the first column here, hence resultado 1, unlike the searches that list the
// description first.
void TF_Nota_Avulsa_Detalhe::PesquisaAtividade() {
  edtAtividade->setFocus();
  Escolhido("CODIGO_ATIVIDADE_SERVICO",
            Pesquisa2("SELECT CODIGO_ATIVIDADE \"Código\", DESCRICAO \"Descrição\" FROM "
                      "KAPRO_MAT.CODIGO_ATIVIDADE ORDER BY CODIGO_ATIVIDADE",
                      1),
            &TF_Nota_Avulsa_Detalhe::edtAtividadeExit);
}

// Emptiness is judged by the text on screen, while the lookup uses the record's field. An unknown
// code is refused instead of getting a blank description, and the check comes before Edit.
void TF_Nota_Avulsa_Detalhe::edtAtividadeExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (RetiraEspacos(edtAtividade->text().toStdString()).empty()) return;
  const Variant descricao =
      BuscaValorCampo(conn_, "KAPRO_MAT.CODIGO_ATIVIDADE", "DESCRICAO", "CODIGO_ATIVIDADE", "",
                      nota.FieldByName("CODIGO_ATIVIDADE_SERVICO").Value());
  if (descricao.IsNull()) Recusa("Código Atividade não cadastrado!", MsgDlgType::Warning);
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("DESCRICAO_COD_ATIVIDADE").SetValue(descricao);
}

void TF_Nota_Avulsa_Detalhe::PesquisaPorto() {
  edtPorto->setFocus();
  Escolhido("SEQUENCIAL_PORTO",
            Pesquisa1("SELECT SEQUENCIAL_PORTO \"Código\", DESCRICAO \"Descrição\" FROM "
                      "KAPRO_VEN.PORTO WHERE UPPER(DESCRICAO) LIKE :wordsearch ORDER BY DESCRICAO",
                      1, true),
            &TF_Nota_Avulsa_Detalhe::edtPortoExit);
}

// Puts the record into edit by itself if needed, where the currency and payment condition handlers
// would return. The port is not validated: a code without a match is not refused.
void TF_Nota_Avulsa_Detalhe::edtPortoExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (RetiraEspacos(edtPorto->text().toStdString()).empty()) return;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("DESC_PORTO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_VEN.PORTO", "DESCRICAO", "SEQUENCIAL_PORTO", "",
                                nota.FieldByName("SEQUENCIAL_PORTO").Value()));
}

// Searches by word in the company name and returns column 2. Carriers without a matching entity
// are left out by the join.
void TF_Nota_Avulsa_Detalhe::PesquisaTransportadora() {
  edtTransportadora->setFocus();
  Escolhido("SEQUENCIAL_TRANSPORTADORA",
            Pesquisa1("SELECT T.RAZAO_SOCIAL \"Razão Social\", T.SEQUENCIAL_TRANSPORTADORA "
                      "\"Código\" FROM KAPRO_VEN.TRANSPORTADORA T INNER JOIN KAPRO_VEN.ENTIDADE EN "
                      "ON EN.ID_ENTIDADE = T.ID_ENTIDADE WHERE UPPER(T.RAZAO_SOCIAL) LIKE "
                      ":wordsearch ORDER BY 1",
                      2, true),
            &TF_Nota_Avulsa_Detalhe::edtTransportadoraExit);
}

// The name is written before any check, so clearing the code also clears the old name. A code of 0
// or none then stops there, as there is no entity to test; for the rest, the carrier's entity is
// fetched and an inactive one is refused.
void TF_Nota_Avulsa_Detalhe::edtTransportadoraExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant codigo = nota.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value();
  nota.FieldByName("RAZAO_SOCIAL_TRANSPORTADORA")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_VEN.TRANSPORTADORA", "RAZAO_SOCIAL",
                                "SEQUENCIAL_TRANSPORTADORA", "", codigo));
  if (Numero(codigo) == 0) return;
  const double entidade = Numero(BuscaValorCampo(conn_, "KAPRO_VEN.TRANSPORTADORA", "ID_ENTIDADE",
                                                 "SEQUENCIAL_TRANSPORTADORA", "", codigo));
  if (EntidadeAtiva(conn_, entidade) == 0)
    Recusa(
        "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
        "Entidades! ");
}

// Lists only weighings of the invoice's company with a gross weight above 0 and not cancelled. The
// number is the third column, so moving columns in the statement means changing resultado.
void TF_Nota_Avulsa_Detalhe::PesquisaPesagem() {
  edtPesagem->setFocus();
  Escolhido("ID_PESAGEM",
            Pesquisa1("SELECT PLACA \"Placa\", UF_PLACA \"UF\", ID_PESAGEM \"Pesagem\", "
                      "DATA_CRIACAO \"Data\", OBSERVACAO \"Observação\" FROM KAPRO_PEC.PESAGEM "
                      "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(PESO_BRUTO, 0) > 0 AND "
                      "NVL(CANCELADO, 0) = 0 ORDER BY DATA_CRIACAO DESC, ID_PESAGEM",
                      3, false),
            &TF_Nota_Avulsa_Detalhe::edtPesagemExit);
}

// Copies weights and plate from a weighing, once per number. pesagemAnterior holds the last number
// handled: after 120 is loaded, leaving the field again with 120 returns at once and keeps weights
// corrected by hand, while 121 is looked up.
void TF_Nota_Avulsa_Detalhe::edtPesagemExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const Variant numero = nota.FieldByName("ID_PESAGEM").Value();
  if (numero.IsNullOrEmpty() || edtPesagem->ReadOnly() || Numero(numero) == pesagemAnterior) return;
  pesagemAnterior = Numero(numero);
  auto q = conn_.Prepare(
      "SELECT PESO_LIQUIDO, PESO_BRUTO, PLACA, UF_PLACA, NVL(CANCELADO, 0) FROM "
      "KAPRO_PEC.PESAGEM WHERE ID_PESAGEM = :P");
  q->SetParam("P", numero);
  q->Execute();
  if (!q->Next()) {
    ui::MessageDlg("Pesagem inválida ou não cadastrada no sistema!", MsgDlgType::Error,
                   {ModalResult::Ok});
    edtPesagem->setFocus();
    return;
  }
  // Edit comes before the cancellation test because both outcomes write to the record: one clears
  // fields, the other fills them.
  if (!Editando(nota)) nota.Edit();
  // The search already leaves cancelled weighings out, so this catches numbers typed by hand.
  if (Numero(q->Value(4)) == 1) {
    ui::MessageDlg("ATENÇÃO! Pesagem Balanção informada foi Cancelada.", MsgDlgType::Error,
                   {ModalResult::Ok});
    for (const char* c : {"ID_PESAGEM", "PLACA_VEICULO", "UF_PLACA"})
      nota.FieldByName(c).SetValue(Variant::Null());
    // Forgets the refused number, so typing it again runs the check and the message again instead
    // of being taken as already handled.
    pesagemAnterior = 0;
    edtPesagem->setFocus();
    return;
  }
  nota.FieldByName("PESO_LIQUIDO").SetValue(q->Value(0));
  nota.FieldByName("PESO_BRUTO").SetValue(q->Value(1));
  nota.FieldByName("PLACA_VEICULO").SetValue(q->Value(2));
  nota.FieldByName("UF_PLACA").SetValue(q->Value(3));
}

}  // namespace kapro::avulsa
