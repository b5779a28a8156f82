/*
 * Edits one receivable title on a tabbed form bound to the list form's Q_Titulo_Receber, so both
 * forms share one record and one edit state. On show, the tab queries open by the title's CHAVE
 * and EntradaAtual gathers the facts from which RegrasEdicao decides the state of the fields.
 * Typing a code and picking it in a search both end in SaidaCampo, which fills the dependent
 * columns. A save goes through Grava, and its OnCommit hook adds the observations and any pending
 * installments to the same transaction. Installments and full-abatement instructions raise flags
 * that FormClose turns into a new search of the list. The registrations at the end open the form,
 * or one of its dialogs, from a title key.
 */
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <cmath>
#include <memory>
#include <utility>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "receivables/titles/U_GerarParcelasContasReceber.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "receivables/titles/aba_boleto_titulo.h"
#include "receivables/titles/abas_titulo_receber.h"
#include "receivables/titles/notas_titulo.h"

namespace kapro {

// Control, bound column and caption of the title's fields, in the order of the screen (the
// order Tab follows); for a code, the column that shows its name and where the name is read
// when the code is left (a code its table lacks is refused before the field's own exit step).
struct CampoTitulo {
  const char* Controle;
  const char* Coluna;
  const char* Legenda;
  // A null here means the field is a plain value: no name beside it, no exit step and no F3 search
  // from the table loop.
  const char* Descricao = nullptr;
  // Null while Descricao is set, as for DBEdit17: the name is shown, but one key lookup cannot
  // find it, because an account number may exist at several banks. DBEdit17Exit does that work
  // instead.
  const char* Tabela = nullptr;
  const char* ColunaNome = nullptr;
  const char* Chave = nullptr;
};
namespace {

// Set through DefineAssistenteDevolucao and read once by the form's constructor. While it is null
// the form is built without the return assistant.
FabricaAssistenteDevolucao FabricaAssistente = nullptr;

// The exit, button and F3 handlers keep references to these rows, so the table must live as long
// as the program does. Controle is also the key of Edits and Botoes and the name by which the
// editing rules find the widget; renaming one here means renaming it in the layout, in SaidaCampo
// and in the rules.
const CampoTitulo kCampos[] = {
    {"DBEdit1", "NUMERO_TITULO", "Número"},
    {"DBEdit2", "CODIGO_CLIENTE", "Cliente", "RAZAO_SOCIAL_CLIENTE", "KAPRO_FIN.CLIENTE",
     "RAZAO_SOCIAL", "CODIGO_CLIENTE"},
    {"DBEdit3", "CODIGO_EMPENHO", "Empenho", "DESCRICAO_EMPENHO", "KAPRO_GER.EMPENHO", "DESCRICAO",
     "CODIGO_EMPENHO"},
    {"DBEdit16", "CODIGO_REPRESENTANTE", "Agente", "RAZAO_SOCIAL_REPRESENTANTE",
     "KAPRO_FIN.REPRESENTANTE", "RAZAO_SOCIAL", "CODIGO_REPRESENTANTE"},
    {"DBEdit15", "CODIGO_OBJETO_CUSTO", "Objeto de Custo", "DESCRICAO_OBJETO_CUSTO",
     "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO"},
    {"DBEdit12", "CODIGO_ESPECIE", "Espécie", "DESCRICAO_ESPECIE_TITULO",
     "KAPRO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE"},
    {"DBEdit8", "ID_ESPECIE_COBRANCA", "Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA",
     "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA"},
    {"DBEdit27", "CODIGO_BANCO", "Banco", "NOME_BANCO", "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO"},
    {"DBEdit17", "NUMERO_CONTA", "Conta Corrente", "NOME_CONTA_CORRENTE"},
    {"DBEdit30", "CODIGO_EMPRESA", "Empresa", "RAZAO_SOCIAL_EMPRESA", "KAPRO_FIS.EMPRESA",
     "RAZAO_SOCIAL", "CODIGO_EMPRESA"},
    {"DBEdit11", "CODIGO_EMPRESA_LOCAL", "Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM",
     "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA"},
    {"DBEdit14", "CODIGO_CLIENTE_EMITENTE", "Emitente", "EMITENTE", "KAPRO_FIN.CLIENTE",
     "RAZAO_SOCIAL", "CODIGO_CLIENTE"},
    {"edtCedente", "CODIGO_CEDENTE", "Cedente", "RAZAO_SOCIAL_CEDENTE", "KAPRO_FIN.CLIENTE",
     "RAZAO_SOCIAL", "CODIGO_CLIENTE"},
    {"RadiveDBDateTimeEdit1", "DATA_EMISSAO", "Emissão"},
    {"RadiveDBDateTimeEdit2", "DATA_VENCIMENTO_ORIGINAL", "Vencimento Original"},
    {"RadiveDBDateTimeEdit3", "DATA_VENCIMENTO", "Vencimento"},
    // The currency follows the due dates, as leaving the first due date moves on to it.
    {"DBEdit13", "CODIGO_INDICE", "Moeda", "DESCRICAO_INDICE", "KAPRO_FIN.INDICE", "DESCRICAO",
     "CODIGO_INDICE"},
    {"DBEdit4", "VALOR", "Valor"},
    {"DBEdit5", "MULTA", "Multa"},
    {"DBEdit6", "MORA_DIARIA", "Mora Diária"},
    {"DBEdit7", "DESCONTO", "Desconto"},
    {"DBDateEdit4", "DATA_DESCONTO", "Data Desconto"},
    {"DBEdit9", "DESPESAS", "Despesas"},
    {"DBEdit20", "VALOR_FECHAMENTO_CAMBIO", "Fechamento Câmbio"},
    // The return invoice of the title's outgoing invoice, read-only.
    {"DBEdit21", "NOTA_ENTRADA", "Nota Entrada"},
    {"DBEdit22", "ESPECIE", "Espécie"},
    {"DBEdit23", "SERIE", "Série"},
};

// VerificaCamposTravados appends the caption of the refused field to this text.
const char* const kSemDireito = "Usuário sem permissão para esta operação.";

// Gives an empty string for a null or empty value, so configuration texts can be compared
// directly.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// A configuration or parameter flag: set when it holds 1 (null or missing is unset).
bool Ligado(const Variant& v) {
  // The comparison is on text: "1" is set, while "0", "2" or "S" are all unset.
  return !v.IsNullOrEmpty() && v.AsString() == "1";
}

}  // namespace

// Only builds controls, SQL and handlers; the queries get their title key in FormShow, so one
// instance can serve many titles. The field loop must run before the layout, which takes its
// edits, buttons and names from the maps the loop fills.
TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(db::Connection& conn,
                                                               TF_Titulo_Receber_Novo& lista,
                                                               QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_Documento(&conn),
      Q_Observacao(&conn),
      Q_Comissao(&conn),
      conn_(conn),
      lista_(lista) {
  setObjectName("F_Titulo_Receber_Novo_Detalhe");
  SetCaption("Detalhes do Título a Receber");
  resize(900, 600);
  b_parcela = ToolBar1->AddButton("b_parcela", "G&erar Parcelas", "Gera as parcelas do Título");
  // Its caption is more than text: ConfiguraEnvioAprovacao sets it and B_EnviarAprovacaoClick
  // reads it back to choose between sending and returning.
  B_EnviarAprovacao =
      ToolBar1->AddButton("B_EnviarAprovacao", "Enviar Aprovação", "Enviar Título para Aprovação");
  pnlSituacaoAprovacao = new ui::Label("pnlSituacaoAprovacao", "", Client());
  pnlSituacaoAprovacao->setAlignment(Qt::AlignCenter);
  // The banner's caption on its left; the situation's text centred.
  Label36 = new ui::Label("Label36", "Aprovação", pnlSituacaoAprovacao);
  (new QHBoxLayout(pnlSituacaoAprovacao))->addWidget(Label36, 0, Qt::AlignLeft);
  PageControl1 = new QTabWidget(Client());
  PageControl1->setObjectName("PageControl1");

  // Created without a parent because addTab takes the page over. Only from then on does findChild,
  // used by AplicaRegras, reach the fields on it.
  auto* documento = new ui::Panel("TabSheet1", nullptr);
  // The name labels by control, needed only until the layout below has placed them.
  std::map<std::string, ui::DBText*> nomes;
  for (const CampoTitulo& c : kCampos) {
    auto* e = new ui::DBEdit(c.Controle, documento);
    e->SetDataSource(&lista_.DS_Titulo_Receber);
    e->SetDataField(c.Coluna);
    Edits[c.Controle] = e;
    if (c.Descricao == nullptr) continue;
    auto* nome = new ui::DBText(std::string("DBText") + c.Controle, documento);
    nome->SetDataSource(&lista_.DS_Titulo_Receber);
    nome->SetDataField(c.Descricao);
    nomes[c.Controle] = nome;
    if (c.Tabela == nullptr) continue;
    // From here on the row is a code with its own table: it gets a declared lookup, an exit step,
    // a search by F3 and, when BotaoPesquisa names one, a button.
    DeclaraCodigo(conn, lista_.Q_Titulo_Receber, c.Coluna, c.Legenda, c.Tabela, c.Chave,
                  ChaveCodigo::Campo, {c.Descricao});
    // Capturing c by reference is sound only because it refers to a row of the static kCampos and
    // not to a copy local to the loop.
    e->OnExit = [this, &c] { RunAction([this, &c] { SaidaCampo(c); }); };
    const std::string botao = BotaoPesquisa(c.Controle);
    ui::SpeedButton* b = nullptr;
    if (!botao.empty()) {
      b = new ui::SpeedButton(botao, "...", documento, "Pesquisa");
      b->OnClick = [this, &c] { PesquisaCodigo(c); };
      Botoes[c.Controle] = b;
    }
    // F3 searches while the field's button is enabled.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), e);
    // Every code field has its own F3. Limiting the shortcut to the focused edit keeps them from
    // being ambiguous, and makes F3 search the field the cursor is in.
    f3->setContext(Qt::WidgetShortcut);
    QObject::connect(f3, &QShortcut::activated, this, [this, &c, b] {
      // A field without a button still searches by F3; PesquisaCodigo then checks for itself
      // whether the edit is locked.
      if (b == nullptr || b->isEnabled()) RunAction([this, &c] { PesquisaCodigo(c); });
    });
  }
  RadiveDBRadioGroup1 = new ui::DBRadioGroup("RadiveDBRadioGroup1", "Origem", documento);
  // "Mensalidades" sits before "Conversão" when the company keeps academic fees.
  if (Ligado(LeConfiguracao(conn, "UTILIZA_ACADEMICO"))) {
    // Items and Values are parallel lists: the position of a caption gives the letter stored in
    // ORIGEM. "Conversão" is at index 6 here and at index 5 in the shorter list, yet both store
    // "O". "Diversos" must stay first, as ConfiguraEnvioAprovacao tests for index 0.
    RadiveDBRadioGroup1->SetItems({"Diversos", "Previsões", "Faturamento", "Contrato",
                                   "Adiantamento", "Mensalidades", "Conversão"});
    RadiveDBRadioGroup1->Values = {"D", "P", "F", "T", "A", "M", "O"};
  } else {
    RadiveDBRadioGroup1->SetItems(
        {"Diversos", "Previsões", "Faturamento", "Contrato", "Adiantamento", "Conversão"});
    RadiveDBRadioGroup1->Values = {"D", "P", "F", "T", "A", "O"};
  }
  // A title may be related to several documents; the label below shows the current row, which
  // after opening is the first in the order of SEQUENCIAL_NOTA_SAIDA.
  Q_Documento.SQL.SetText(
      "SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_DOCUMENTO FROM "
      "KAPRO_FIN.V_RELACIONAMENTO_TITULO_RECEB WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL "
      "ORDER BY SEQUENCIAL_NOTA_SAIDA");
  {
    const ui::Binder u{&lista_.DS_Titulo_Receber};
    GroupBoxUsuarios = new ui::GroupBox("GroupBoxUsuarios", "Usuários", documento);
    ui::Lay(
        GroupBoxUsuarios,
        ui::Row({ui::Caption("lblUsuarioCriacao", "Criação"),
                 ui::Chars(u.Text("DBTextUsuarioCriacao", "USUARIO_CRIACAO"), 16),
                 ui::Chars(u.Text("DBTextDataCriacao", "DATA_CRIACAO"), 16),
                 ui::Caption("lblUsuarioAprovacao", "Aprovação"),
                 ui::Chars(u.Text("DBTextUsuarioAprovacao", "USUARIO_APROVACAO"), 16),
                 ui::Chars(u.Text("DBTextDataAprovacao", "DATA_APROVACAO"), 16), ui::Stretch()}));
  }
  Label40 = new ui::Label("Label40", "Documento Origem", documento);
  DBText26 = new ui::DBText("DBText26", documento);
  DBText26->SetDataSource(&DS_Documento);
  DBText26->SetDataField("NUMERO_DOCUMENTO");
  RadiveDBRadioGroup1->SetDataSource(&lista_.DS_Titulo_Receber);
  RadiveDBRadioGroup1->SetDataField("ORIGEM");
  LigaCampos();
  Label32 = new ui::Label("Label32", "", documento);
  // Builds one labelled line from a control name: the edit, its search button if it has one, then
  // the name. An edit with a name beside it is 8 characters wide, otherwise 14: DBEdit2 gives 8
  // plus button plus 24, DBEdit4 just 14. A control that kCampos lacks makes Edits.at throw, so a
  // misspelt name stops the form from being built.
  auto campo = [&](const char* controle) {
    std::vector<ui::Item> itens{ui::Chars(Edits.at(controle), nomes.contains(controle) ? 8 : 14)};
    if (Botoes.contains(controle)) itens.push_back(Botoes.at(controle));
    if (nomes.contains(controle)) itens.push_back(ui::Chars(nomes.at(controle), 24));
    for (const CampoTitulo& c : kCampos)
      if (std::string(c.Controle) == controle)
        return ui::Field{std::string("lbl") + controle, c.Legenda, itens};
    throw Exception(controle);
  };
  DBTextMoeda1 = new ui::DBText("DBTextMoeda1", documento);
  DBTextMoeda2 = new ui::DBText("DBTextMoeda2", documento);
  // Both labels show the same symbol, one beside the value and one beside the expenses. FormShow
  // hides them for a title in national currency.
  for (ui::DBText* cifra : {DBTextMoeda1, DBTextMoeda2}) {
    cifra->SetDataSource(&lista_.DS_Titulo_Receber);
    cifra->SetDataField("CIFRA");
  }
  auto comCifra = [&](const char* controle, ui::DBText* cifra) {
    ui::Field f = campo(controle);
    f.controls.push_back(ui::Chars(cifra, 3));
    return f;
  };
  // Visible only for a title in a foreign currency, as FormShow decides on each opening.
  pnCotacaoDia = new ui::Panel("pnCotacaoDia", documento);
  Label45 = new ui::Label("Label45", "Cotação do Dia", pnCotacaoDia);
  DBText28 = new ui::DBText("DBText28", pnCotacaoDia);
  DBText28->SetDataSource(&lista_.DS_Titulo_Receber);
  DBText28->SetDataField("COTACAO_DIA");
  ui::Lay(pnCotacaoDia, ui::Fields({{Label45, {ui::Chars(DBText28, 30)}}}));
  pnNotaEntrada = new ui::Panel("pnNotaEntrada", documento);
  pnNotaEntrada->hide();  // shown on activation for a title with a return invoice
  for (const char* c : {"DBEdit21", "DBEdit22", "DBEdit23"}) Edits.at(c)->SetReadOnly(true);
  ui::Lay(pnNotaEntrada, ui::Row({ui::Fields({campo("DBEdit21")}), ui::Fields({campo("DBEdit22")}),
                                  ui::Fields({campo("DBEdit23")}), ui::Stretch()}));
  ui::Lay(
      documento,
      ui::Column(
          {ui::Row({ui::Column({ui::Fields({campo("DBEdit1"), campo("DBEdit2"), campo("DBEdit3"),
                                            campo("DBEdit16"), campo("DBEdit15"), campo("DBEdit12"),
                                            campo("DBEdit8")}),
                                ui::Stretch()}),
                    // The origin under the middle column: beside the dates it
                    // pushed the page past a 1366-pixel screen.
                    ui::Column({ui::Fields({campo("DBEdit27"),
                                            campo("DBEdit17"),
                                            campo("DBEdit30"),
                                            campo("DBEdit11"),
                                            campo("DBEdit14"),
                                            campo("edtCedente"),
                                            {"lblLabel32", "CNPJ", {ui::Chars(Label32, 18)}}}),
                                RadiveDBRadioGroup1, ui::Stretch()}),
                    ui::Column(
                        {ui::Fields({campo("RadiveDBDateTimeEdit1"), campo("RadiveDBDateTimeEdit2"),
                                     campo("RadiveDBDateTimeEdit3"), campo("DBEdit13"),
                                     comCifra("DBEdit4", DBTextMoeda1), campo("DBEdit5"),
                                     campo("DBEdit6"), campo("DBEdit7"), campo("DBDateEdit4"),
                                     comCifra("DBEdit9", DBTextMoeda2), campo("DBEdit20")}),
                         ui::Stretch()})}),
           ui::Row({Label40, ui::Chars(DBText26, 20), ui::Stretch()}), GroupBoxUsuarios,
           pnCotacaoDia, pnNotaEntrada, ui::Stretch()}));
  PageControl1->addTab(documento, "Documento");
  Boleto = std::make_unique<AbaBoletoTitulo>(conn, lista_, *this);
  PageControl1->addTab(Boleto->TabBoleto, "Boleto");

  auto* observacoes = new ui::Panel("TabSheet3", nullptr);
  DBGrid3 = new ui::DBGrid("DBGrid3", observacoes);
  // The captions give a meaning to four generic columns: the query renames OBSERVACAO1 to
  // OBSERVACAO4 as day, invoice number, series and value.
  DBGrid3->SetDataSource(&DS_Observacao);
  DBGrid3->SetColumns({ui::GridColumn::Of("colDia", "DIA", "Dia"),
                       ui::GridColumn::Of("colNota", "N_NOTA", "Nota Nº"),
                       ui::GridColumn::Of("colSerie", "SERIE", "Série"),
                       ui::GridColumn::Of("colValor", "VALOR", "Valor")});
  b_add_pagar = new ui::Button("b_add_pagar", "Adiciona", observacoes);
  b_modifica_pagar = new ui::Button("b_modifica_pagar", "Modifica", observacoes);
  b_exclui_pagar = new ui::Button("b_exclui_pagar", "Exclui", observacoes);
  ui::Lay(observacoes, ui::Row({ui::Grow(DBGrid3), ui::Column({b_add_pagar, b_modifica_pagar,
                                                               b_exclui_pagar, ui::Stretch()})}));
  PageControl1->addTab(observacoes, "Observações");

  auto* comissao = new ui::Panel("TabSheet8", nullptr);
  Grd_Comissao = new ui::DBGrid("Grd_Comissao", comissao);
  Grd_Comissao->SetDataSource(&DS_Comissao);
  Grd_Comissao->SetReadOnly(true);
  Grd_Comissao->SetColumns({
      ui::GridColumn::Of("colIdConta", "ID_CONTA_CORRENTE_AGENTE", "Conta Corrente Agente"),
      ui::GridColumn::Of("colEmpresa", "CODIGO_EMPRESA", "Empresa"),
      ui::GridColumn::Of("colCriacao", "DATA_CRIACAO", "Criação"),
      ui::GridColumn::Of("colLiberacao", "DATA_LIBERACAO", "Liberação"),
      ui::GridColumn::Of("colStatus", "STATUS", "Status"),
      ui::GridColumn::Of("colAgente", "CODIGO_REPRESENTANTE", "Agente"),
      ui::GridColumn::Of("colRazao", "RAZAO_SOCIAL", "Razão Social"),
      ui::GridColumn::Of("colEspecie", "ESPECIE_COMISSAO", "Cód. Especie Comissão"),
      ui::GridColumn::Of("colDescEspecie", "DESCRICAO_ESPECIE_COMISSAO",
                         "Descrição Espec. Comissão"),
      ui::GridColumn::Of("colDocumento", "DOCUMENTO", "Documento"),
      ui::GridColumn::Of("colBase", "VALOR_BASE", "Valor Base"),
      ui::GridColumn::Of("colAliquota", "ALIQUOTA", "Aliquota"),
      ui::GridColumn::Of("colComissao", "VALOR_COMISSAO", "Comissão"),
      ui::GridColumn::Of("colTipo", "TIPO_COMISSAO", "Tipo Comissão"),
      ui::GridColumn::Of("colDescTipo", "DESCRICAO_TIPO_COMISSAO", "Descrição Tipo Comissão"),
      ui::GridColumn::Of("colOperacao", "OPERACAO", "Operação"),
      ui::GridColumn::Of("colPedido", "NUMERO_PEDIDO", "Pedido"),
      ui::GridColumn::Of("colInstrucao", "CODIGO_INSTRUCAO", "Cód. Instrução"),
      ui::GridColumn::Of("colDescInstrucao", "DESCRICAO_INSTRUCAO", "Descrição Instrução"),
      ui::GridColumn::Of("colTituloPagar", "TITULO_PAGAR", "Titulo Pagar"),
      ui::GridColumn::Of("colEmissaoPagar", "DATA_EMISSAO_TITULO_PAGAR", "Emissão Titulo Pagar"),
      ui::GridColumn::Of("colVencimentoPagar", "DATA_VENCIMENTO_TITULO_PAGAR",
                         "Vencimento Titulo Pagar"),
  });
  ui::Lay(comissao, ui::Row({ui::Grow(Grd_Comissao)}));
  PageControl1->addTab(comissao, "Comissão");
  // The hooks assigned below tie the instruction tab to the title: AntesInstrucao before the
  // dialog, AoGravarInstrucao with its commit, DepoisInstrucao afterwards.
  Abas = std::make_unique<AbasTituloReceber>(conn, lista_.DS_Titulo_Receber, *this);
  Abas->Monta(PageControl1);
  // An instruction is given on the saved title: an add saves it when it was changed, a change
  // always; the title is then in edit again.
  Abas->AntesInstrucao = [this](bool adicionando) {
    data::Query& q = lista_.Q_Titulo_Receber;
    // Outside edit and insert there is no pending change to store, so the instruction can start at
    // once.
    if (q.State() != data::DataSetState::Edit && q.State() != data::DataSetState::Insert) return;
    if (!adicionando || RegistroAlterado(&q)) Grava();
    if (q.State() == data::DataSetState::Browse) q.Edit();
  };
  // The instruction's commit carries the title row as stored; an instruction that left the
  // title without an updated value makes the list search again on closing.
  Abas->AoGravarInstrucao = [this](bool excluindo) { RecarregaTituloReceber(excluindo); };
  Abas->DepoisInstrucao = [this](AbasTituloReceber::OperacaoInstrucao operacao) {
    data::Query& q = lista_.Q_Titulo_Receber;
    using Op = AbasTituloReceber::OperacaoInstrucao;
    // An added instruction that brings the updated value down to exactly 0 raises the flag, and
    // FormClose then searches the list again. The null test comes first so that a missing value is
    // not mistaken for a title fully abated.
    if (operacao == Op::Adiciona && !q.FieldByName("VALOR_ATUALIZADO").IsNull() &&
        q.FieldByName("VALOR_ATUALIZADO").AsFloat() == 0)
      gerou_abatimento_integral = 1;
    // Adding or deleting can change whether an instruction of type "L" or "T" exists, and with it
    // the lock on the local company or on the discount. Modifying leaves both locks as they are.
    if (operacao != Op::Modifica) {
      HabilitaEmpresaLocal(!PossuiInstrucaoModificacao("L"));
      HabilitaDesconto(!PossuiInstrucaoModificacao("T"));
    }
    // The form goes on as an editing form after the instruction, so the title must not be left in
    // browse.
    if (q.State() == data::DataSetState::Browse) q.Edit();
  };
  // Connected after the tabs were added, because QTabWidget already reports a change of page when
  // its first tab goes in, and the handler would then run on a half-built form.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this] { RunAction([this] { PageControl1Change(); }); });
  {
    // Lies below the tabs and not on one of them, so the correspondent bank stays in view
    // whichever tab is open.
    Panel8 = new ui::Panel("Panel8", Client());
    const ui::Binder u{&lista_.DS_Titulo_Receber};
    ui::Lay(Panel8,
            ui::Row({ui::Caption("lblBancoCorrespondente", "Banco Correspondente"),
                     ui::Chars(u.Text("DBTextBancoCorrespondente", "BANCO_CORRESPONDENTE"), 5),
                     ui::Chars(u.Text("DBTextNomeBancoCorrespondente", "NOME_BANCO_CORRESPONDENTE"),
                               24),
                     ui::Caption("lblContaCorrespondente", "Conta"),
                     ui::Chars(u.Text("DBTextContaCorrespondente", "NUMERO_CONTA_CORRES"), 10),
                     ui::Chars(u.Text("DBTextNomeContaCorrespondente", "NOME_CONTA_CORRES"), 24),
                     ui::Stretch()}));
  }
  ui::Lay(Client(), ui::Column({pnlSituacaoAprovacao, ui::Grow(PageControl1), Panel8}));

  // The aliases are what the grid, the handlers and the parameters of the update statements refer
  // to; changing one here means changing it in all of those.
  Q_Observacao.SQL.SetText(
      "SELECT ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1 AS DIA, "
      "OBSERVACAO2 AS N_NOTA, OBSERVACAO3 AS SERIE, OBSERVACAO4 AS VALOR "
      "FROM KAPRO_FIN.TITULO_RECEBER_OBSERVACAO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL "
      "ORDER BY ID_TITULO_RECEBER_OBSERVACAO");
  // Edited rows stay in memory until ApplyUpdates, so they can be written in the title's
  // transaction or dropped together with it on cancel.
  Q_Observacao.SetCachedUpdates(true);
  Q_Observacao.SetUpdateObject(&UPD_Observacao);
  UPD_Observacao.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO, "
      "SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2, OBSERVACAO3, OBSERVACAO4) VALUES "
      "(:ID_TITULO_RECEBER_OBSERVACAO, :SEQUENCIAL_TITULO_RECEBER, :DIA, :N_NOTA, :SERIE, "
      ":VALOR)");
  // The row is found by the key it was read with, the OLD_ value, and the title it belongs to is
  // not changed.
  UPD_Observacao.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.TITULO_RECEBER_OBSERVACAO SET OBSERVACAO1 = :DIA, OBSERVACAO2 = :N_NOTA, "
      "OBSERVACAO3 = :SERIE, OBSERVACAO4 = :VALOR "
      "WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO");
  UPD_Observacao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIN.TITULO_RECEBER_OBSERVACAO "
      "WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO");
  // A new row gets its key from the sequence and its title from the current record, before the
  // user types anything. The title must therefore be stored first, which b_add_pagarClick sees to.
  Q_Observacao.AfterInsert = [this](data::DataSet& o) {
    o.FieldByName("ID_TITULO_RECEBER_OBSERVACAO")
        .SetAsFloat(ProximoSequencial(conn_, "kapro_fin.sq_titulo_receber_observacao"));
    o.FieldByName("SEQUENCIAL_TITULO_RECEBER")
        .SetValue(lista_.Q_Titulo_Receber.FieldByName("CHAVE").Value());
  };
  // A row without its day or its value is not kept.
  Q_Observacao.AfterPost = [](data::DataSet& o) {
    // Runs after each post, so the check also covers the blank row that GravaSubTabelas may
    // create. A row with day 5 and no value is removed, and so is a value without a day; invoice
    // number and series may stay empty.
    if (o.FieldByName("DIA").IsNull() || o.FieldByName("VALOR").IsNull()) o.Delete();
  };
  // The left join keeps a commission in the list even when its agent has no record in
  // REPRESENTANTE; the company name is then blank.
  Q_Comissao.SQL.SetText(
      "SELECT V.ID_CONTA_CORRENTE_AGENTE, V.CODIGO_EMPRESA, V.DATA_CRIACAO, V.DATA_LIBERACAO, "
      "V.STATUS, V.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, V.ESPECIE_COMISSAO, "
      "V.DESCRICAO_ESPECIE_COMISSAO, V.DOCUMENTO, V.VALOR_BASE, V.ALIQUOTA, V.VALOR_COMISSAO, "
      "V.TIPO_COMISSAO, V.DESCRICAO_TIPO_COMISSAO, V.OPERACAO, V.NUMERO_PEDIDO, "
      "V.CODIGO_INSTRUCAO, V.DESCRICAO_INSTRUCAO, V.TITULO_PAGAR, V.DATA_EMISSAO_TITULO_PAGAR, "
      "V.DATA_VENCIMENTO_TITULO_PAGAR "
      "FROM KAPRO_FIN.V_TITULO_CONTA_CORRENTE_AGENTE V "
      "LEFT JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = V.CODIGO_REPRESENTANTE "
      "WHERE V.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL ORDER BY V.ID_CONTA_CORRENTE_AGENTE");
  // The format belongs to the fields, so it is set after each opening. It changes only what is
  // displayed: two decimals with a thousands separator.
  Q_Comissao.AfterOpen = [](data::DataSet& c) {
    for (const char* campo : {"VALOR_BASE", "VALOR_COMISSAO"})
      c.FieldByName(campo).DisplayFormat = ",0.00";
  };

  // The observations go in the title's save transaction.
  OnCommit = [this](bool excluindo) {
    // Deleting a title has no observations to write and no installments to create.
    if (excluindo) return;
    GravaSubTabelas();
    // Set only while GeraParcelas runs, and empty for an ordinary save. Being inside the
    // transaction, an exception raised here also undoes the title.
    if (parcelas_) parcelas_();
  };
  // The title's own changes are dropped by the cancel; the cached observations need their own
  // call, or they would go along with the next save.
  OnCancel = [this] { Q_Observacao.CancelUpdates(); };
  b_parcela->OnClick = [this] { b_parcelaClick(); };
  B_EnviarAprovacao->OnClick = [this] { B_EnviarAprovacaoClick(); };
  QObject::connect(b_add_pagar, &QPushButton::clicked, this,
                   [this] { RunAction([this] { b_add_pagarClick(); }); });
  QObject::connect(b_modifica_pagar, &QPushButton::clicked, this, [this] {
    RunAction([this] {
      // Editing an empty list would start a new row, which is the task of "Adiciona".
      if (Q_Observacao.Active() && !Q_Observacao.IsEmpty()) Q_Observacao.Edit();
      DBGrid3->setFocus();
    });
  });
  QObject::connect(b_exclui_pagar, &QPushButton::clicked, this,
                   [this] { RunAction([this] { b_exclui_pagarClick(); }); });
  FirstTabField = Edits["DBEdit1"];
  // One dialog is kept for the life of the form, so b_parcelaClick has to put its controls back to
  // their starting state before each use.
  F_GerarParcelasContasReceber = new TF_GerarParcelasContasReceber(*this, lista_.DS_Titulo_Receber);
  if (FabricaAssistente) F_DevolucaoMercadoriaAssistente = FabricaAssistente(&conn, this);
}

// Takes effect for forms created afterwards, since the factory is read in the constructor. A later
// call replaces the earlier factory, and a null one switches the assistant off.
void DefineAssistenteDevolucao(FabricaAssistenteDevolucao fabrica) {
  FabricaAssistente = fabrica;
}

TF_Titulo_Receber_Novo_Detalhe::~TF_Titulo_Receber_Novo_Detalhe() {
  // The controls point at data sources that are members of this form. Qt would delete child
  // widgets only in the base class destructor, after those members are gone, so they are destroyed
  // here while the members still exist.
  DestroyControls();
}

// Copies the name behind a code into the record's description column, from where the bound label
// shows it. An emptied code clears the name too, so the old one does not stay beside a blank
// field. It needs a row of kCampos that has a table, and does nothing while the title is only
// being viewed.
void TF_Titulo_Receber_Novo_Detalhe::LeNome(const CampoTitulo& c) {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() == data::DataSetState::Browse) return;
  const Variant codigo = q.FieldByName(c.Coluna).Value();
  q.FieldByName(c.Descricao)
      .SetValue(codigo.IsNullOrEmpty()
                    ? Variant::Null()
                    : BuscaValorCampo(conn_, c.Tabela, c.ColunaNome, c.Chave, "", codigo));
}

// Runs the step belonging to a field once its code has been entered. A field in the map has its
// own method, which then replaces the plain name lookup and must fill the name itself if it is to
// change. The others use LeNome: DBEdit12, for example, reads DESCRICAO from ESPECIE_TITULO into
// DESCRICAO_ESPECIE_TITULO.
void TF_Titulo_Receber_Novo_Detalhe::SaidaCampo(const CampoTitulo& campo) {
  using Passo = void (TF_Titulo_Receber_Novo_Detalhe::*)();
  static const std::map<std::string, Passo> kPassos = {
      {"DBEdit2", &TF_Titulo_Receber_Novo_Detalhe::DBEdit2Exit},
      {"edtCedente", &TF_Titulo_Receber_Novo_Detalhe::edtCedenteExit},
      {"DBEdit3", &TF_Titulo_Receber_Novo_Detalhe::DBEdit3Exit},
      {"DBEdit16", &TF_Titulo_Receber_Novo_Detalhe::DBEdit16Exit},
      {"DBEdit30", &TF_Titulo_Receber_Novo_Detalhe::DBEdit30Exit},
      {"DBEdit8", &TF_Titulo_Receber_Novo_Detalhe::DBEdit8Exit},
      {"DBEdit27", &TF_Titulo_Receber_Novo_Detalhe::DBEdit27Exit},
      {"DBEdit14", &TF_Titulo_Receber_Novo_Detalhe::DBEdit14Exit},
      {"DBEdit13", &TF_Titulo_Receber_Novo_Detalhe::DBEdit13Exit}};
  const auto passo = kPassos.find(campo.Controle);
  if (passo != kPassos.end()) {
    (this->*(passo->second))();
  } else {
    LeNome(campo);
  }
}

// Lets the user pick a code in the search dialog and then runs the same exit step as typing it, so
// dependent columns end up equal either way.
void TF_Titulo_Receber_Novo_Detalhe::PesquisaCodigo(const CampoTitulo& c) {
  data::Query& q = lista_.Q_Titulo_Receber;
  ui::DBEdit* edit = Edits.at(c.Controle);
  // F3 also reaches a read-only edit, so the lock has to be tested here and not only through the
  // button.
  if (q.State() == data::DataSetState::Browse || edit->ReadOnly() || !edit->isEnabled()) return;
  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  const PesquisaArgs args = PesquisaDoCampo(c.Controle);
  const Variant codigo = pesquisa.Open(args);
  // Closing the search without a choice keeps the code already in the record.
  if (codigo.IsNullOrEmpty()) return;
  q.FieldByName(c.Coluna).SetValue(codigo);
  SaidaCampo(c);
}

// Turns the typed account number into the key and name of one account at the title's bank. No
// match is refused, one match is taken, and with several the user chooses. The title is tied to an
// account by SEQUENCIAL_CONTA_CORRENTE, since the number alone does not identify it.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit17Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  // The exchange comes first so that the request is used up even when the title is in browse;
  // leaving the field again without a new request then does nothing.
  if (!std::exchange(PesquisarConta, false) || q.State() == data::DataSetState::Browse) return;
  const Variant numero = q.FieldByName("NUMERO_CONTA").Value();
  // Without a number there must be no account either, so its key and name are cleared with it.
  if (numero.IsNullOrEmpty()) {
    q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").Clear();
    q.FieldByName("NOME_CONTA_CORRENTE").Clear();
    return;
  }
  try {
    const auto contas = ContasDoNumero(numero, q.FieldByName("CODIGO_BANCO").Value(),
                                       q.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
    // An account of another bank is refused, never taken by its number alone.
    if (contas.empty()) {
      // The typed number stays so that the user can correct it, but without a key.
      // RecusaContaSemCadastro recognises exactly this state, a number with no account.
      q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").Clear();
      q.FieldByName("NOME_CONTA_CORRENTE").Clear();
      ExibeMensagem("Conta corrente inválida ou não pertence ao banco informado!",
                    TtipoMensagem::erro);
      Abort();
    }
    if (contas.size() == 1) {
      q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(contas[0].first);
      q.FieldByName("NOME_CONTA_CORRENTE").SetValue(contas[0].second);
      return;
    }
    ExibeMensagem(
        "Existem várias contas correntes com o número informado..\r Informe a conta corrente "
        "desejada na pesquisa a seguir!",
        TtipoMensagem::alerta);
    // Backing out of this search also clears the number, since nothing tells which of the accounts
    // was meant.
    const Variant escolhida = pesquisaContaCorrente(5);
    q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(escolhida);
    if (escolhida.IsNullOrEmpty()) {
      q.FieldByName("NUMERO_CONTA").Clear();
      q.FieldByName("NOME_CONTA_CORRENTE").Clear();
    } else {
      // The name is read by the key chosen, because the number would match several accounts.
      q.FieldByName("NOME_CONTA_CORRENTE")
          .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.CONTA_CORRENTE", "NOME_CONTA_CORRENTE",
                                    "SEQUENCIAL_CONTA_CORRENTE", "", escolhida));
    }
  } catch (const EAbort&) {
    // The refusal above has already set the fields as they should be. Passing it on separately
    // keeps the typed number, which the general handler below would treat as a failure.
    throw;
  } catch (...) {
    // After a failed query it is unknown whether key, name and number still match, so the account
    // is cleared before the error goes on.
    LimpaContaCorrente();
    throw;
  }
}

// Returns key and name of each matching account in the order of the key. The caller acts on how
// many there are, so an empty result is a valid answer and not an error.
std::vector<std::pair<Variant, Variant>> TF_Titulo_Receber_Novo_Detalhe::ContasDoNumero(
    const Variant& numero, const Variant& banco, const Variant& empresaLocal) {
  // The accounts of that number at the bank (of the local company or a company it is a branch
  // of, when accounts are kept per local company).
  std::string sql =
      "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NOME_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE "
      "C INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
      "WHERE C.NUMERO_CONTA = :NUMERO AND A.CODIGO_BANCO = :BANCO";
  // The same flag decides below whether LOCAL is bound; text and parameter have to be added or
  // left out together. For local company 3 the condition accepts accounts of company 3 and of any
  // company that has 3 as a branch in FILIAL.
  if (Conta.UtilizaEmpresaLocal)
    sql +=
        " AND (C.CODIGO_EMPRESA = :LOCAL OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM "
        "KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :LOCAL))";
  auto st = conn_.Prepare(sql + " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE");
  // Bound as text, matching the typed number as characters.
  st->SetParam("NUMERO", Variant(numero.AsString()));
  st->SetParam("BANCO", banco);
  if (Conta.UtilizaEmpresaLocal) st->SetParam("LOCAL", empresaLocal);
  st->Execute();
  std::vector<std::pair<Variant, Variant>> contas;
  while (st->Next()) contas.emplace_back(st->Value(0), st->Value(1));
  st->Close();
  return contas;
}

// Reopens the observations and the commissions for the current title. Must be called again
// whenever CHAVE changes, as the queries keep the value they were opened with.
void TF_Titulo_Receber_Novo_Detalhe::AbreSubTabelas() {
  const Variant chave = lista_.Q_Titulo_Receber.FieldByName("CHAVE").Value();
  for (data::Query* q : {&Q_Observacao, &Q_Comissao}) {
    q->Close();
    q->ParamByName("SEQUENCIAL").SetValue(chave);
    q->Open();
  }
}

// Called from OnCommit, so what it writes stands or falls with the title. The order counts:
// posting moves the row being typed into the cache, applying writes the cache, and only then is
// the cache marked as stored.
void TF_Titulo_Receber_Novo_Detalhe::GravaSubTabelas() {
  // Closed observations mean there is nothing to write, and editing them would fail.
  if (!Q_Observacao.Active()) return;
  // The current row is posted (an empty list gets a row, which the day-and-value rule drops).
  Q_Observacao.Edit();
  Q_Observacao.Post();
  Q_Observacao.ApplyUpdates();
  Q_Observacao.CommitUpdates();
}

void TF_Titulo_Receber_Novo_Detalhe::FormActivate() {
  TF_DetailGrid2::FormActivate();
  // Decided on each activation, since the form is reused and the next title may have no return
  // invoice.
  pnNotaEntrada->setVisible(!lista_.Q_Titulo_Receber.FieldByName("NOTA_ENTRADA").IsNull());
}

// Prepares the reused form for the current title. The data sets open first, because the rules read
// from them; locks, visibility and the approval state follow from what was loaded.
void TF_Titulo_Receber_Novo_Detalhe::FormShow() {
  TF_DetailGrid2::FormShow();
  // FormClose acts on these two flags. A value left over from the previous title would make it
  // search the list again for no reason.
  gerou_parcela = 0;
  gerou_abatimento_integral = 0;
  mora = 0;
  multa = 0;
  data::Query& q = lista_.Q_Titulo_Receber;
  const Variant plano = LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO");
  plano_contas_unificado = plano.IsNullOrEmpty() ? 0 : static_cast<int>(plano.AsInteger());
  // Only for a change: the check writes to the cost object and would put a title that is merely
  // viewed into edit.
  if (q.State() == data::DataSetState::Edit && plano_contas_unificado == 1)
    verifica_conta_contabil(q.FieldByName("CODIGO_EMPENHO").AsFloat());
  // Bank and account are noted as they were on opening, before an exit step or the user can alter
  // them.
  Conta.AntigoBanco = q.FieldByName("CODIGO_BANCO").AsFloat();
  Conta.AntigaConta = q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat();
  // ContasDoNumero depends on this flag, so it is read before the account field can be left for
  // the first time.
  Conta.UtilizaEmpresaLocal = Ligado(LeConfiguracao(conn_, "UTILIZA_EMPRESA_LOCAL"));
  AbreSubTabelas();
  Q_Documento.Close();
  Q_Documento.ParamByName("SEQUENCIAL").SetValue(q.FieldByName("CHAVE").Value());
  Q_Documento.Open();
  MostraDocumentoOrigem();
  // Has to come before EntradaAtual, which looks into Abas->Q_Baixa to see whether the title has
  // settlements; with the tab closed it would report none.
  Abas->Abre();
  Boleto->Abre();
  // The CNPJ is no column of the title. It is looked up by the client code and only shown.
  Label32->setText(
      QString::fromStdString(BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "CGC", "CODIGO_CLIENTE",
                                             "", q.FieldByName("CODIGO_CLIENTE").Value())
                                 .AsString()));
  PageControl1->setCurrentIndex(0);
  DBEdit27Enter();
  DBEdit30Exit();
  HabilitaDesconto(!PossuiInstrucaoModificacao("T"));
  AjustaDataDesconto();
  // The editing rules matter only when the title can be changed; in browse the data set accepts no
  // changes anyway.
  if (q.State() != data::DataSetState::Browse) AplicaRegras(RegrasEdicao(EntradaAtual()));
  const bool estrangeira = !MoedaNacional();
  pnCotacaoDia->setVisible(estrangeira);
  HabilitaItensOrigem();
  // Placed after AplicaRegras, so the lock that comes from an instruction is set last and is not
  // overwritten by the general rules.
  HabilitaEmpresaLocal(!PossuiInstrucaoModificacao("L"));
  FocaPrimeiroCampoEditavel();
  for (ui::DBText* cifra : {DBTextMoeda1, DBTextMoeda2}) cifra->setVisible(estrangeira);
  HabilitaDataEmissao();
  ConfiguraEnvioAprovacao();
  Boleto->RestringeBotoesBoleto();
}

// Collects the facts that RegrasEdicao and TravaTitulo judge, without changing the title. The
// facts are read afresh on each call, from the record, the configuration and the database, so
// display and later checks use the current state. It counts on the settlement query of Abas being
// open.
EntradaRegras TF_Titulo_Receber_Novo_Detalhe::EntradaAtual() {
  data::Query& q = lista_.Q_Titulo_Receber;
  EntradaRegras e;
  e.Inserindo = q.State() == data::DataSetState::Insert;
  e.Origem = q.FieldByName("ORIGEM").AsString();
  e.DireitoAlterar = PodeAlterarTitulo(conn_);
  e.ReplicacaoDados = Ligado(LeConfiguracao(conn_, "UTILIZA_REPLICACAO_DADOS"));
  // The outgoing invoice form counts as open as long as its global pointer is set.
  e.NotaSaidaAberta = F_Faturamento_Nota_Saida != nullptr;
  // Any settlement of the history (bank, cheque, invoice, awaiting approval, on the title).
  e.TemBaixas = Abas->Q_Baixa.Active() && !Abas->Q_Baixa.IsEmpty();
  e.TemRomaneio = q.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat() != 0;
  e.AprovacaoObrigatoria = AprovacaoObrigatoria();
  e.SituacaoAprovacao = q.FieldByName("SITUACAO_APROVACAO").AsString();
  e.Manual = q.FieldByName("MANUAL").AsInteger() == 1;
  // Variant comparisons: a null is never equal to 0 and always differs from it.
  const Variant padrao =
      BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "CODIGO_ESPECIE_COBRANCA", "CODIGO_EMPRESA",
                      "", q.FieldByName("CODIGO_EMPRESA").Value());
  // True only for a stored 0. A parameter of 3 gives false, and so does a missing one.
  e.SemEspecieCobrancaPadrao = !padrao.IsNullOrEmpty() && padrao.AsFloat() == 0;
  // Both marks are required; an integration date without a DATAFLEX number does not make the title
  // integrated.
  e.Integrado = !q.FieldByName("DATA_INTEGRACAO").IsNull() &&
                !q.FieldByName("NUMERO_RECNO_DATAFLEX").IsNull();
  const Variant especie = q.FieldByName("ID_ESPECIE_COBRANCA").Value();
  // The bank rule concerns only titles of origin "D" that have a billing species. The lookup below
  // is skipped when this is false.
  e.RegraBancoCobranca = e.Origem == "D" && !especie.IsNullOrEmpty();
  e.BancoDaCobranca = e.RegraBancoCobranca &&
                      BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "TIPO",
                                      "ID_ESPECIE_COBRANCA", "", especie)
                              .AsString() == "CO" &&
                      q.FieldByName("BANCO_CORRESPONDENTE").IsNull();
  // These columns are read from the stored row and not from the record being edited, whose origin
  // the user may have changed meanwhile.
  if (Texto(LeConfiguracao(conn_, "CALCULO_FATURAMENTO")) == "METODO_C") {
    auto st = conn_.Prepare(
        "SELECT NUMERO_RECNO_DATAFLEX, DATA_INTEGRACAO, ORIGEM FROM KAPRO_FIN.TITULO_RECEBER "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE");
    st->SetParam("CHAVE", q.FieldByName("CHAVE").Value());
    st->Execute();
    // A title not stored yet has no row, so NumeroImportado keeps its initial value.
    if (st->Next()) {
      // The DATAFLEX number alone is enough. Without it, an integration date counts only with
      // origin "F": a dated title of origin "D" is not treated as imported.
      e.NumeroImportado = !st->Value(0).IsNullOrEmpty() ||
                          (!st->Value(1).IsNullOrEmpty() && st->Value(2).AsString() == "F");
    }
    st->Close();
  }
  e.Ressarcimento =
      q.State() == data::DataSetState::Edit &&
      !BuscaValorCampo(conn_, "KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO", "ID_ADIANTAMENTO_FORNECEDOR",
                       "SEQUENCIAL_TITULO_RECEBER", "", q.FieldByName("CHAVE").Value())
           .IsNullOrEmpty();
  const Variant emitente = LeConfiguracao(conn_, "UTILIZA_EMITENTE_TITULO");
  // Here a missing setting means yes, the opposite of Ligado; only a stored 0 switches the issuer
  // off.
  e.UtilizaEmitente = emitente.IsNullOrEmpty() || emitente.AsFloat() != 0;
  return e;
}

// Puts the states decided by the rules on the widgets, finding each by its object name. A locked
// edit becomes read-only but can still take the focus, while a disabled one cannot; both turn
// grey. Widgets the rules do not name keep the state they had.
void TF_Titulo_Receber_Novo_Detalhe::AplicaRegras(
    const std::map<std::string, EstadoCampo>& regras) {
  for (const auto& [nome, estado] : regras) {
    auto* w = findChild<QWidget*>(QString::fromStdString(nome));
    // A rule may name a control this form does not have; it is passed over.
    if (w == nullptr) continue;
    if (auto* e = dynamic_cast<ui::DBEdit*>(w)) {
      const bool travado = estado == EstadoCampo::Travado;
      e->SetReadOnly(travado);
      e->setEnabled(estado != EstadoCampo::Desabilitado);
      // The style is also reset for an open field, or the grey of an earlier title would remain on
      // the reused form.
      e->setStyleSheet(travado || estado == EstadoCampo::Desabilitado ? "background-color: #f0f0f0;"
                                                                      : "");
    } else {
      // Controls other than edits have no read-only mode, so for them Travado means disabled as
      // well.
      w->setEnabled(estado == EstadoCampo::Habilitado || estado == EstadoCampo::Aberto);
    }
  }
}

// Compares the record with its original values and stops when a locked field was changed. This
// also catches changes that did not come from typing, such as one made by the exit step of another
// field. Only a change of an existing title is checked, since a new one has no earlier values to
// protect.
void TF_Titulo_Receber_Novo_Detalhe::VerificaCamposTravados() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() != data::DataSetState::Edit) return;
  const auto regras = RegrasEdicao(EntradaAtual());
  for (const CampoTitulo& c : kCampos) {
    const auto r = regras.find(c.Controle);
    // Free are the fields without a rule and those in state Aberto; each other state counts as
    // locked here.
    if (r == regras.end() || r->second == EstadoCampo::Aberto) continue;
    const data::Field& f = q.FieldByName(c.Coluna);
    // Values are compared as text. If VALOR is locked, 100 still holding 100 passes, while 100
    // changed to 120 ends with "Campo: Valor." in the message.
    if (f.Value().AsString() == f.OldValue().AsString()) continue;
    ExibeMensagem(std::string(kSemDireito) + " Campo: " + c.Legenda + ".", TtipoMensagem::alerta);
    // Stops at the first such field in the order of kCampos, so the user sees one message at a
    // time.
    Abort();
  }
}

// Refuses a title whose account number has no account behind it, the state DBEdit17Exit leaves
// after an unknown number.
void TF_Titulo_Receber_Novo_Detalhe::RecusaContaSemCadastro() {
  data::Query& q = lista_.Q_Titulo_Receber;
  // The account's exit clears the account an unknown number named, keeping the number typed.
  const data::Field& numero = q.FieldByName("NUMERO_CONTA");
  // An existing title that already had a number without an account can still be changed, as long
  // as the number stays the same.
  const bool mudou = q.State() == data::DataSetState::Insert ||
                     numero.Value().AsString() != numero.OldValue().AsString();
  if (!numero.IsNull() && q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull() && mudou) {
    ui::MessageDlg(MensagemCodigoNaoCadastrado("Conta Corrente", numero.AsString()),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

// The parameter belongs to the company of the title, so the answer can change when the user picks
// another company.
bool TF_Titulo_Receber_Novo_Detalhe::AprovacaoObrigatoria() {
  return Ligado(BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "OBRIG_APROV_RECEBER_MANUAIS",
                                "CODIGO_EMPRESA", "",
                                lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA").Value()));
}

// Shows the approval button and banner only when the company demands approval, the title is manual
// and its origin is "Diversos". Must run after SITUACAO_APROVACAO changes, as caption and banner
// follow that letter.
void TF_Titulo_Receber_Novo_Detalhe::ConfiguraEnvioAprovacao() {
  data::Query& q = lista_.Q_Titulo_Receber;
  const bool mostra = AprovacaoObrigatoria() && q.FieldByName("MANUAL").AsInteger() == 1 &&
                      RadiveDBRadioGroup1->ItemIndex() == 0;
  B_EnviarAprovacao->setVisible(mostra);
  pnlSituacaoAprovacao->setVisible(mostra);
  if (!mostra) return;
  ExibeSituacaoAprovacao();
  // "P" offers sending; any other letter, and an empty one, offers the return to editing.
  const bool pendente = q.FieldByName("SITUACAO_APROVACAO").AsString() == "P";
  B_EnviarAprovacao->setText(pendente ? "Enviar Aprovação" : "Retornar Edição");
  B_EnviarAprovacao->setToolTip(pendente ? "Enviar Título para Aprovação"
                                         : "Retornar Enviar Título Edição");
}

// Sends a title for approval or takes it back to editing. Pending changes are saved first, since
// the request works on the stored title by its key. Then come the refusals, the question, the
// request itself and the update of the screen.
void TF_Titulo_Receber_Novo_Detalhe::B_EnviarAprovacaoClick() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (!lista_.VerificaDireito(false, true, false)) return;
  if ((q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert) &&
      RegistroAlterado(&q)) {
    Grava();
  }
  if (q.State() == data::DataSetState::Browse) q.Edit();
  const std::string letra = q.FieldByName("SITUACAO_APROVACAO").AsString();
  // A settled title can be neither sent nor taken back.
  if (!q.FieldByName("DATA_BAIXA").IsNull()) {
    ExibeMensagem("Operação não permitida! O Título já foi baixado.", TtipoMensagem::erro);
    Abort();
  }
  // "N" means a request is still waiting. The button then reads "Retornar Edição", but the title
  // cannot be reopened until the approval has been decided.
  if (letra == "N") {
    ExibeMensagem(
        "Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo "
        "processo de Aprovação para Reabrir e realizar novas alterações!.",
        TtipoMensagem::erro);
    Abort();
  }
  // The caption is the only record of the direction: 'F' sends, 'R' returns. A new wording here
  // must match the one in ConfiguraEnvioAprovacao, otherwise every click would become a return.
  const char modo = B_EnviarAprovacao->text() == "Enviar Aprovação" ? 'F' : 'R';
  // The letter picks the question: "P" asks whether to send, while "A" or an empty letter warns
  // that an approval will be removed.
  const std::string pergunta =
      letra == "A" || letra.empty()
          ? "Título a Receber já Aprovado! Deseja Deseja remover a aprovação?"
          : std::string("Deseja ") +
                (modo == 'F' ? "Enviar para Aprovação" : "Retornar para Edição") +
                " o Título à Receber?";
  if (ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  try {
    const std::string recusa = SolicitaAprovacao(conn_, q.FieldByName("CHAVE").AsFloat(), modo);
    // The refusal text is thrown so that the handler below shows it and the approval columns stay
    // untouched.
    if (!recusa.empty()) throw Exception(recusa);
    // Only a title being sent gets its report stored. The floor drops the time from the server's
    // date, so 45000.75 becomes 45000, the same day at midnight.
    if (modo == 'F')
      lista_.GeraRelatorio(q.FieldByName("CHAVE").AsFloat(),
                           TDateTime(std::floor(DataServidor(conn_).Value)), 1);
    // The new letter follows the direction: sending leads to "N", returning leads to "P".
    const std::string nova = modo == 'F' ? "N" : "P";
    q.FieldByName("SITUACAO_APROVACAO").SetAsString(nova);
    q.FieldByName("DESCRICAO_SITUACAO_APROVACAO").SetAsString(DescricaoSituacaoAprovacao(nova));
    // Whoever approved the title before did not approve this state of it, so name and date go.
    q.FieldByName("USUARIO_APROVA").Clear();
    q.FieldByName("DATA_APROVA").Clear();
    q.FieldByName("SITUACAO_APROVA").SetAsString(nova);
    // Reads the letter just set, so the caption turns around only if this comes after the
    // assignments.
    ConfiguraEnvioAprovacao();
    EntradaRegras e = EntradaAtual();
    // A sent title is locked. A returned one gets the rules of a title being inserted, although
    // the data set is in edit, so EntradaAtual's answer is changed before it is used.
    AplicaRegras(modo == 'F' ? TravaTitulo(e) : RegrasEdicao([&] {
      e.Inserindo = true;
      return e;
    }()));
  } catch (const std::exception& erro) {
    ExibeMensagem(
        std::string("Falha ao enviar o Título à Receber para Aprovação. Erro: ") + erro.what(),
        TtipoMensagem::erro);
  }
}

// Opens the installment dialog for the title and, if something was saved, shows the result in this
// form. The dialog gets due date and value as text, and returns the key of a new title in
// v_new_sequencial.
void TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick() {
  data::Query& q = lista_.Q_Titulo_Receber;
  // The text on screen is tested, so a blank edit is caught before the dialog opens.
  if (RetiraEspacos(Edits["DBEdit4"]->Text()).empty()) {
    ExibeMensagem("Valor deve ser digitado !", TtipoMensagem::erro);
    Edits["DBEdit4"]->setFocus();
    return;
  }
  if (!lista_.VerificaDireito(true, false, false)) return;
  TF_GerarParcelasContasReceber& f = *F_GerarParcelasContasReceber;
  f.Label3->setText(QString::fromStdString(Edits["RadiveDBDateTimeEdit2"]->Text()));
  f.Label7->setText(
      QString::fromStdString(FormatFloat("##,###,##0.00", q.FieldByName("VALOR").AsFloat())));
  // The dialog is reused, so it starts again from one installment and the second option, without
  // the labels of the last run.
  f.Edit1->SetText("1");
  for (QWidget* w : std::initializer_list<QWidget*>{f.Label5, f.Label8, f.Label6, f.DBText1})
    w->hide();
  f.RadiveRadioGroup1->SetItemIndex(1);
  // Called by hand so that the controls depending on the option follow the index just set.
  f.RadiveRadioGroup1Click();
  // Taken before the dialog runs, because the record may be a different one once the list has been
  // reopened.
  const double origem = q.FieldByName("CHAVE").AsFloat();
  f.ShowModal();
  if (q.State() != data::DataSetState::Browse) return;  // nothing was saved
  lista_.Filtro.Empresa = 0;
  // With title 500, a key of 0 shows 500 again, while a new key of 812 shows 812. The company
  // filter is dropped so that it cannot hide that title.
  lista_.Filtro.Chave = f.v_new_sequencial == 0 ? origem : f.v_new_sequencial;
  lista_.AbreTitulos();
  // Otherwise the next search would still be limited to this one title.
  lista_.Filtro.Chave = 0;
  q.Edit();
  PageControl1->setCurrentIndex(0);
  // Tells FormClose that the list now holds a single title and must be searched anew.
  if (f.v_new_sequencial != 0) gerou_parcela = 1;
}

ResultadoParcelas TF_Titulo_Receber_Novo_Detalhe::GeraParcelas(int n, bool fixo, int dias) {
  data::Query& q = lista_.Q_Titulo_Receber;
  // The title being edited and its installments are saved in one transaction: a refused
  // installment leaves the title unsaved too.
  const double origem = q.FieldByName("CHAVE").AsFloat();
  ResultadoParcelas r;
  // The function refers to local variables by reference, so it must not be kept beyond this call.
  parcelas_ = [&] {
    // The qualifier selects the free function; without it the name would mean this method.
    r = kapro::GeraParcelas(conn_, origem, n, fixo, dias);
    if (r.Recusa.empty()) return;
    ExibeMensagem(r.Recusa, TtipoMensagem::alerta);
    // Leaving by exception is what undoes the work: the transaction around this call is not
    // committed.
    Abort();
  };
  // Empties parcelas_ on each way out, exceptions included. If it stayed set, the next ordinary
  // save would call it through OnCommit with references to variables that no longer exist.
  struct Limpa {
    std::function<void()>& f;
    ~Limpa() { f = nullptr; }
  } limpa{parcelas_};
  if (q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert) {
    // The save calls parcelas_ from OnCommit, inside its own transaction.
    Grava();
  } else {
    // With nothing to save OnCommit would not run, so the installments get a transaction here.
    db::Transaction tx(conn_);
    parcelas_();
    tx.Commit();
  }
  return r;
}

// Starts another title in the same form. Whatever the previous one left behind is undone: its
// CNPJ, the interest and fine figures, the supplier advance, and the lock on the company that
// TravaEmpresa or the rules may have set.
void TF_Titulo_Receber_Novo_Detalhe::B_NovoClick() {
  if (!lista_.VerificaDireito(true, false, false)) return;
  TF_DetailGrid2::B_NovoClick();
  b_parcela->setEnabled(true);
  Label32->clear();
  mora = 0;
  multa = 0;
  ui::DBEdit* empresa = Edits.at("DBEdit30");
  empresa->setEnabled(true);
  empresa->SetReadOnly(false);
  empresa->setStyleSheet("");
  lista_.id_adiantamento_fornecedor = 0;
}

// An observation refers to its title by key, so a new title is stored first and the lists are
// reopened on that key. An existing title is not saved by this.
void TF_Titulo_Receber_Novo_Detalhe::b_add_pagarClick() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() == data::DataSetState::Insert) {
    Grava();
    q.Edit();
    AbreSubTabelas();
  }
  Q_Observacao.Append();
  DBGrid3->setFocus();
}

// The deletion is written at once and does not wait for the title to be saved, so cancelling the
// title afterwards does not bring the row back. Other cached observations are written with it.
void TF_Titulo_Receber_Novo_Detalhe::b_exclui_pagarClick() {
  if (!Q_Observacao.Active() || Q_Observacao.IsEmpty()) return;
  Q_Observacao.Delete();
  Q_Observacao.ApplyUpdates();
  Q_Observacao.CommitUpdates();
}

// Brings the list up to date with what was done here. After installments the search panel returns
// to its defaults, open titles of the first company entry, because the list had been narrowed to
// one title.
void TF_Titulo_Receber_Novo_Detalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid2::FormClose(action);
  Abas->Fecha();
  if (gerou_parcela == 1) {
    lista_.Q_Titulo_Receber.Close();
    lista_.Filtro = FiltroTitulos();
    lista_.DBLookupComboBox1->SetItemIndex(0);
    lista_.CheckBox1->setChecked(true);
    lista_.CheckBox2->setChecked(false);
    lista_.CheckBox3->setChecked(false);
    lista_.ComboBox1->SetItemIndex(0);
    // The search field's change step is run explicitly, so the rest of the panel fits the first
    // entry before the search reads it.
    lista_.ComboBox1Change();
    lista_.B_PesquisaClick();
  }
  // An instruction left the title without value: the list shows it again as it is now.
  if (gerou_abatimento_integral == 1 && gerou_parcela != 1) lista_.B_PesquisaClick();
  lista_.id_adiantamento_fornecedor = 0;
}

// Adjusts the cost object to the account. With cost centre and cost object both 1, the account's
// object is filled in and locked. With a cost centre but no such object, the user may type one.
// Without a cost centre, the object is cleared and locked. The account is returned so that callers
// need not read it again.
ContaContabil TF_Titulo_Receber_Novo_Detalhe::verifica_conta_contabil(double empenho) {
  data::Query& q = lista_.Q_Titulo_Receber;
  const ContaContabil conta =
      LeContaContabil(conn_, Variant(empenho), q.FieldByName("CODIGO_EMPRESA").Value());
  // Two of the three cases write to the record. A viewed title would be put into edit here, so
  // callers must mean to change it.
  if (q.State() == data::DataSetState::Browse) q.Edit();
  ui::DBEdit* objeto = Edits.at("DBEdit15");
  if (conta.PossuiCentroCusto == 1 && conta.PossuiObjetoCusto == 1) {
    q.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(conta.ObjetoCusto);
    q.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(conta.DescricaoObjetoCusto);
    objeto->SetReadOnly(true);
  } else if (conta.PossuiCentroCusto != 0) {
    objeto->SetReadOnly(false);
  } else {
    q.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
    q.FieldByName("DESCRICAO_OBJETO_CUSTO").Clear();
    objeto->SetReadOnly(true);
  }
  return conta;
}

// Makes the date read-only but leaves the field enabled, so it can still be focused and copied.
void TF_Titulo_Receber_Novo_Detalhe::TravaDataEmissao() {
  ui::DBEdit* emissao = Edits.at("RadiveDBDateTimeEdit1");
  emissao->SetReadOnly(true);
  emissao->setStyleSheet("background-color: #f0f0f0;");
}

// B_NovoClick takes this lock off again for the next new title.
void TF_Titulo_Receber_Novo_Detalhe::TravaEmpresa() {
  ui::DBEdit* empresa = Edits.at("DBEdit30");
  empresa->SetReadOnly(true);
  empresa->setStyleSheet("background-color: #f0f0f0;");
}

namespace {

// The title list, hidden, searched on the title of SEQUENCIAL_TITULO_RECEBER.
std::unique_ptr<TF_Titulo_Receber_Novo> ListaNoTitulo(db::Connection& conn,
                                                      const ArgumentosForm& argumentos) {
  const double chave = ArgumentoNumero(argumentos, "SEQUENCIAL_TITULO_RECEBER");
  // A missing or zero key would leave the filter without a title, and the list could open on
  // others.
  if (chave <= 0) throw Exception("SEQUENCIAL_TITULO_RECEBER recebe a chave de um título");
  auto lista = std::make_unique<TF_Titulo_Receber_Novo>(conn);
  // The list is set up as on screen before the key filter is given, so the setup cannot overwrite
  // it.
  lista->FormShow();
  lista->Filtro.Chave = chave;
  lista->AbreTitulos();
  // A title that does not exist and one outside the user's reach both end here; the callers need a
  // current record.
  if (lista->Q_Titulo_Receber.IsEmpty())
    throw Exception("o título a receber " + FormatFloat("0", chave) +
                    " não está entre os títulos que o usuário pode ver");
  return lista;
}

// Opened as the title list opens it: the list searches the title by its key and opens its
// detail (to change it, or only to view it without the right to change).
const RegistraForm kRegistro("TF_Titulo_Receber_Novo_Detalhe", {"SEQUENCIAL_TITULO_RECEBER"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The list is a temporary that lives until B_AlteraClick returns,
                               // and the detail works on the list's data set all that time.
                               ListaNoTitulo(conn, argumentos)->B_AlteraClick();
                             });

// The dialogs of the title's tabs, opened over its detail as their buttons open them once
// their checks have passed: the boleto print dialog of "Atualizar", the complementary boleto
// of "Complementar" and the instruction dialog of "Adiciona".
const RegistraForm kImpressaoBoleto(
    "TF_Titulo_Receber_Novo_Detalhe_Boleto", {"SEQUENCIAL_TITULO_RECEBER"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // Declared before the dialog so that it is destroyed after it; the dialog is owned by the
      // list's detail form.
      const auto lista = ListaNoTitulo(conn, argumentos);
      TF_Titulo_Receber_Novo_Detalhe_Boleto dialogo(conn, nullptr, lista->F_Detalhe);
      // The title is set before FormShow, so the dialog already knows it when it is prepared.
      dialogo.setSequencialTitulo(ArgumentoNumero(argumentos, "SEQUENCIAL_TITULO_RECEBER"));
      dialogo.FormShow();
      dialogo.habilitaOpcaoValorDocumento(false);
      dialogo.ShowModal();
    });

const RegistraForm kComplementar("TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar",
                                 {"SEQUENCIAL_TITULO_RECEBER"},
                                 [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                   const auto lista = ListaNoTitulo(conn, argumentos);
                                   // Takes both forms by reference, so the list above has to
                                   // outlive it.
                                   TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar complementar(
                                       conn, *lista, *lista->F_Detalhe, lista->F_Detalhe);
                                   complementar.v_origem_processo = "C";
                                   complementar.ShowModal();
                                 });

const RegistraForm kInstrucao("TF_Titulo_Receber_Novo_Detalhe_Instrucao",
                              {"SEQUENCIAL_TITULO_RECEBER"},
                              [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                const auto lista = ListaNoTitulo(conn, argumentos);
                                // The detail itself is not shown here, so its FormShow does not
                                // open the tabs; the instruction needs them open on the title.
                                lista->F_Detalhe->Abas->Abre();
                                lista->F_Detalhe->Abas->b_add_instrucaoClick();
                              });

}  // namespace

}  // namespace kapro
