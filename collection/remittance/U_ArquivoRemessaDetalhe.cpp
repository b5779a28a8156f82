/*
 * Shows one remittance with its instructions and a summary, and lets the user add or remove
 * instructions, generate the file or undo the sending. The key given to the constructor drives
 * three queries: the instruction grid, the totals and the header, whose sending date decides which
 * buttons work. The handlers leave the work to free functions that get the connection, the key and
 * callbacks for messages, then reload the queries the work may have changed. Instructions must be
 * reloaded before the header, because the header's reload ends by setting buttons that depend on
 * whether the grid is empty. Check marks and warning texts live just in the open grid query, so a
 * reload drops them.
 */
#include "collection/remittance/U_ArquivoRemessaDetalhe.h"

#include <QEvent>
#include <map>

#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "collection/remittance/U_RelacaoFalhas.h"
#include "collection/remittance/acoes_remessa.h"
#include "collection/remittance/relatorio_divergencias.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "framework/app/exports.h"
#include "framework/app/form_registry.h"
#include "framework/app/session_setup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The instructions of the remittance whose title (and, when asked, themselves) are approved.
const std::string kSqlInstrucaoTitulo =
    "SELECT /*PRG# 7572*/ I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_REMESSA, "
    "I.CODIGO_INSTRUCAO_COBRANCA, I.SEQUENCIAL_TITULO_RECEBER, I.DATA, I.USUARIO, I.COMPLEMENTO, "
    "I.SEQUENCIAL_BORDERO, I.SITUACAO_APROVACAO, T.NUMERO_TITULO, T.ID_INTEGRACAO_PLUGBOLETO, "
    "T.DATA_EMISSAO, T.VALOR, T.CODIGO_EMPRESA, T.NUMERO_TITULO_BANCO, "
    "T.NOSSO_NUMERO_BCOCORRESPONDENTE, T.HOMOLOGACAO, "
    "CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL "
    "ELSE T.DATA_VENCIMENTO END AS DATA_VENCIMENTO_ORIGINAL, "
    "C.RAZAO_SOCIAL, IC.DESCRICAO, T.CODIGO_ESPECIE, "
    "CC.NUMERO_CONTA AS CONTA_CORRENTE_TITULO, T.ID_ESPECIE_COBRANCA, "
    "EC.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA, 0 AS SELECIONA, "
    "CASE WHEN R.DATA_ENVIO IS NULL THEN 'Não Envio  ' ELSE 'Enviado' END AS SITUACAO "
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
    "NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE) "
    "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND NVL(T.SITUACAO_APROVACAO, 'A') = 'A' "
    "AND " +
    std::string(kSqlInstrucaoAprovada) + "ORDER BY T.NUMERO_TITULO, I.SEQUENCIAL_INSTRUCAO_RECEBER";

// Per instruction code: distinct titles, and the sum of the numeric complements (instructions
// whose complement is a number) or of the title values.
const std::string kSqlResumo =
    "SELECT /*PRG# 7572*/ I.CODIGO_INSTRUCAO_COBRANCA, IC.DESCRICAO AS DESCRICAO_INSTRUCAO, "
    "COUNT(DISTINCT I.SEQUENCIAL_TITULO_RECEBER) AS QUANTIDADE_TITULO, "
    "SUM(CASE WHEN IC.TIPO_COMPLEMENTO = 'N' THEN KAPRO_FIN.VALOR_COMPLEMENTO(I.COMPLEMENTO, "
    "I.SEQUENCIAL_TITULO_RECEBER) ELSE T.VALOR END) "
    "AS VALOR "
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND NVL(T.SITUACAO_APROVACAO, 'A') = 'A' "
    "AND " +
    std::string(kSqlInstrucaoAprovada) +
    "GROUP BY I.CODIGO_INSTRUCAO_COBRANCA, IC.DESCRICAO ORDER BY IC.DESCRICAO";

// The LEFT JOIN keeps the header readable when the remittance has no matching account; the account
// fields are then null. A SITUACAO outside G, E and F gives a null description, whereas any
// TIPO_REMESSA other than PM or PA, null included, is shown as 'Quorvane (Manual)'.
const char* const kSqlSituacaoRemessa =
    "SELECT /*PRG# 7572*/ R.SEQUENCIAL_REMESSA, R.DATA, R.NUMERO_REMESSA, R.NOME_ARQUIVO, "
    "R.ARQUIVO, R.MENSAGEM, R.DATA_ENVIO, R.SEQUENCIAL_CONTA_CORRENTE, CC.NUMERO_CONTA, "
    "CC.NOME_CONTA_CORRENTE, CC.TIPO_REMESSA, CC.LAYOUT_REMESSA, "
    "CASE R.SITUACAO WHEN 'G' THEN 'Gerada' WHEN 'E' THEN 'Enviada' WHEN 'F' THEN 'Falha' END "
    "AS DESC_SITUACAO, "
    "CASE CC.TIPO_REMESSA WHEN 'PM' THEN 'PlugBoleto (Manual)' "
    "WHEN 'PA' THEN 'PlugBoleto (Automático)' ELSE 'Quorvane (Manual)' END AS DESC_TIPO_REMESSA "
    "FROM KAPRO_FIN.REMESSA R LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
    "WHERE R.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA";

ui::GridColumn Coluna(const char* nome, const char* campo, const char* legenda,
                      const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, legenda);
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

// Turns the loader's exception into a null pointer, so that the generation code, which gets this
// function as its resolver, can test for a missing routine instead of catching. Other exception
// types still pass through.
RotinaRemessa RotinaExportada(std::string_view nome) {
  try {
    return FindExportAs<RotinaRemessa>(nome);
  } catch (const ErroCarregandoDll&) {
    return nullptr;
  }
}

// Each data source points at a query of this form, and the grids and labels point at the data
// sources. The body builds the controls first, then gives the queries their SQL, and calls
// FormShow last because that opens them.
TF_ArquivoRemessaDetalhe::TF_ArquivoRemessaDetalhe(db::Connection& conn, double sequencialRemessa,
                                                   QWidget* owner)
    : TCF_DetailGrid7(owner),
      Q_InstrucaoTitulo(&conn),
      DTS_InstrucaoTitulo(&Q_InstrucaoTitulo),
      Q_Resumo(&conn),
      DTS_Resumo(&Q_Resumo),
      Q_SituacaoRemessa(&conn),
      DTS_SituacaoRemessa(&Q_SituacaoRemessa),
      conn_(conn),
      sequencialRemessa_(sequencialRemessa) {
  setObjectName("F_ArquivoRemessaDetalhe");
  SetCaption("Arquivo de Remessa Detalhe");
  ToolBar1->AddSeparator("ToolButton1", 8);
  b_Enviar = ToolBar1->AddButton("b_Enviar", "Ge&rar Arquivo");
  b_cancela = ToolBar1->AddButton("b_cancela", "Desfazer Remessa");

  resize(960, 600);
  // The remittance is created by the list: here its header is only shown.
  const ui::Binder situacao{&DTS_SituacaoRemessa};
  // These controls are bound to the header query and stay empty until AbreSituacao opens it.
  cxDBDateEditDATA = situacao.Edit("cxDBDateEditDATA", "DATA", ui::cls::TcxDBDateEdit);
  DBEditNUMERO_CONTA = situacao.Edit("DBEditNUMERO_CONTA", "NUMERO_CONTA");
  LBL_NomeConta = situacao.Text("LBL_NomeConta", "NOME_CONTA_CORRENTE");
  DBEditNUMERO_REMESSA = situacao.Edit("DBEditNUMERO_REMESSA", "NUMERO_REMESSA");
  for (ui::Edit* e : {cxDBDateEditDATA, DBEditNUMERO_CONTA, DBEditNUMERO_REMESSA}) {
    e->SetReadOnly(true);
    e->setStyleSheet("background-color: #d4d0c8;");
  }
  DBT_TipoRemessa = situacao.Text("DBT_TipoRemessa", "DESC_TIPO_REMESSA");
  DBT_Situacao = situacao.Text("DBT_Situacao", "DESC_SITUACAO");
  DBT_Arquivo = situacao.Text("DBT_Arquivo", "NOME_ARQUIVO");
  LBL_Mensagem = new ui::Label("LBL_Mensagem", "", Client());
  QFont sublinhado = DBT_Arquivo->font();
  sublinhado.setUnderline(true);
  DBT_Arquivo->setFont(sublinhado);
  DBT_Arquivo->setCursor(Qt::PointingHandCursor);
  // The file name and message labels react to clicks through eventFilter, so both need this form
  // installed as their filter.
  DBT_Arquivo->installEventFilter(this);
  LBL_Mensagem->setWordWrap(true);
  LBL_Mensagem->installEventFilter(this);
  rgLayout = new ui::RadioGroup("rgLayout", " Layout do Arquivo  ", Client());
  // The order of the items is part of the data contract: AbreSituacao uses the account's
  // LAYOUT_REMESSA directly as the item index, so 0 selects "CNAB240 Febraban" and 2 selects "CNAB
  // 444". Inserting or reordering items would show the wrong layout for existing accounts.
  rgLayout->SetItems({"CNAB240 Febraban", "CNAB 400", "CNAB 444", "CNAB240 Autbank"});
  rgLayout->SetItemIndex(kLayoutCnab400);
  // The layout belongs to the account, so here it is displayed and can't be chosen.
  rgLayout->setEnabled(false);
  auto* caixa =
      ui::Lay(new ui::GroupBox("GB_Situacao", "Situação da Remessa", Client()),
              ui::Fields({{"LBL_Tipo", "Tipo", {ui::Grow(ui::Chars(DBT_TipoRemessa, 24))}},
                          {"LBL_Situação", "Situação", {ui::Grow(ui::Chars(DBT_Situacao, 10))}},
                          {"LBL_Arquivo", "Arquivo", {ui::Grow(ui::Chars(DBT_Arquivo, 24))}},
                          {"LBL_Mensagem", "Mensagem", {ui::Grow(ui::Chars(LBL_Mensagem, 24))}}}));
  auto* cabecalho =
      ui::Fields({{"Label1", "Data Remessa", {ui::Chars(cxDBDateEditDATA, 10)}},
                  {"Label2",
                   "Conta Corrente",
                   {ui::Chars(DBEditNUMERO_CONTA, 12), ui::Grow(ui::Chars(LBL_NomeConta, 20))}},
                  {"Label3", "Número Remessa", {ui::Chars(DBEditNUMERO_REMESSA, 8)}}});

  PageControl1 = new ui::PageControl("PageControl1", Client());
  TS_Remessa = PageControl1->AddPage("TS_Remessa", "Remessa");
  TS_Resumo = PageControl1->AddPage("TS_Resumo", "Resumo");
  ui::Lay(Client(), ui::Column({ui::Row({ui::Grow(ui::Column({cabecalho, ui::Stretch()})),
                                         ui::Grow(caixa), rgLayout}),
                                ui::Grow(PageControl1)}));

  cxGrid1DBTableView1 = new ui::DBGrid("cxGrid1DBTableView1", TS_Remessa);
  cxGrid1DBTableView1->SetDataSource(&DTS_InstrucaoTitulo);
  // SELECIONA is a constant 0 in the SELECT, not a table column: rows start unmarked after each
  // load, and the mark exists just for the commands of this form.
  ui::GridColumn excluir = Coluna("colSeleciona", "SELECIONA", "Excluir");
  excluir.CheckBox = true;
  ui::GridColumn chave = Coluna("colChave", "SEQUENCIAL_INSTRUCAO_RECEBER", "");
  chave.Visible = false;
  cxGrid1DBTableView1->SetColumns({
      excluir,
      Coluna("colNumero", "NUMERO_TITULO", "No. Título"),
      Coluna("colEspecie", "CODIGO_ESPECIE", "Espécie"),
      Coluna("colSacado", "RAZAO_SOCIAL", "Sacado"),
      Coluna("colEmissao", "DATA_EMISSAO", "Emissão"),
      Coluna("colVencimento", "DATA_VENCIMENTO_ORIGINAL", "Vencimento"),
      Coluna("colSituacao", "SITUACAO", "Situação"),
      Coluna("colValor", "VALOR", "Valor Título", "###,###,##0.00"),
      Coluna("colInstrucao", "DESCRICAO", "Instrução"),
      Coluna("colNumeroBanco", "NUMERO_TITULO_BANCO", "Número Título Banco"),
      Coluna("colNossoNumero", "NOSSO_NUMERO_BCOCORRESPONDENTE", "Nosso Nº Corresp."),
      Coluna("colConta", "CONTA_CORRENTE_TITULO", "Conta Corrente"),
      Coluna("colBordero", "SEQUENCIAL_BORDERO", "Borderô"),
      chave,
      Coluna("colCodigoEspecie", "ID_ESPECIE_COBRANCA", "Código"),
      Coluna("colEspecieCobranca", "DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança"),
  });
  ui::DataSetModel* modelo = cxGrid1DBTableView1->Model();
  // The column argument is ignored, so the whole row takes the colour. Red depends on the first
  // letter of SITUACAO: the query yields 'Não Envio  ' or 'Enviado', and DestacaInstrucoes writes
  // "Advertência", the one text here that starts with 'A'. A new situation text beginning with 'A'
  // would turn red too. The position is mapped to a row first, because the grid's display order
  // can differ from the order of the data.
  modelo->OnCellColor = [modelo](int posicao, int, QColor& texto, QColor&) {
    const int situacao = modelo->ColumnIndex("colSituacao");
    const std::string valor = modelo->Text(modelo->RowOfPosition(posicao), situacao);
    texto = !valor.empty() && valor.front() == 'A' ? QColor(Qt::red) : QColor(Qt::black);
  };
  QPalette cores = cxGrid1DBTableView1->palette();
  cores.setColor(QPalette::Highlight, QColor(10, 36, 106));
  cores.setColor(QPalette::HighlightedText, Qt::white);
  cxGrid1DBTableView1->setPalette(cores);
  b_Adiciona = new ui::Button("b_Adiciona", "Incluir Registro", TS_Remessa);
  b_Exclui = new ui::Button("b_Exclui", "Excluir Registro", TS_Remessa);
  b_remove = new ui::Button("b_remove", "Excluir Todos os Registros", TS_Remessa);
  B_SelecionarTodos = new ui::Button("B_SelecionarTodos", "Selecionar Todos", TS_Remessa);
  B_DesmarcarTodos = new ui::Button("B_DesmarcarTodos", "Desmarcar Todos", TS_Remessa);
  B_InverterSelecao = new ui::Button("B_InverterSelecao", "Inverter Seleção", TS_Remessa);
  LBL_AvisoRemessa = new ui::Label(
      "LBL_AvisoRemessa", "Gerando o Arquivo de Remessa. Por Favor, Aguarde...", TS_Remessa);
  LBL_AvisoRemessa->setStyleSheet("color: red; font-weight: bold;");
  // Hidden until b_EnviarClick shows it for the length of a generation.
  LBL_AvisoRemessa->hide();
  ui::Lay(
      TS_Remessa,
      ui::Column({ui::Grow(ui::Row({ui::Grow(cxGrid1DBTableView1),
                                    ui::Column({b_Adiciona, b_Exclui, b_remove, ui::Stretch()})})),
                  ui::Row({B_SelecionarTodos, B_DesmarcarTodos, B_InverterSelecao, LBL_AvisoRemessa,
                           ui::Stretch()})}));

  cxGrid2DBTableView1 = new ui::DBGrid("cxGrid2DBTableView1", TS_Resumo);
  cxGrid2DBTableView1->SetDataSource(&DTS_Resumo);
  cxGrid2DBTableView1->SetColumns({
      Coluna("colResumoInstrucao", "CODIGO_INSTRUCAO_COBRANCA", "Instrução"),
      Coluna("colResumoDescricao", "DESCRICAO_INSTRUCAO", "Descrição"),
      Coluna("colResumoQuantidade", "QUANTIDADE_TITULO", "Quantidade", "#,0"),
      Coluna("colResumoValor", "VALOR", "Valor", ",0.00"),
  });
  ui::Lay(TS_Resumo, ui::Column({ui::Grow(cxGrid2DBTableView1)}));

  // New remittances are created and saved by the list.
  B_Novo->setEnabled(false);
  B_Grava->setEnabled(false);
  b_Enviar->OnClick = [this] { b_EnviarClick(); };
  b_cancela->OnClick = [this] { b_cancelaClick(); };
  b_Adiciona->OnClick = [this] { b_AdicionaClick(); };
  b_Exclui->OnClick = [this] { b_ExcluiClick(); };
  b_remove->OnClick = [this] { b_removeClick(); };
  B_SelecionarTodos->OnClick = [this] { B_SelecionarTodosClick(); };
  B_DesmarcarTodos->OnClick = [this] { B_DesmarcarTodosClick(); };
  B_InverterSelecao->OnClick = [this] { B_InverterSelecaoClick(); };
  // The popup entries are found by object name and press the matching buttons, so menu and button
  // share one handler. AtualizaBotoes looks for the same two names, and renaming an item breaks
  // both places silently.
  for (ui::MenuItem* item : Child_PopupMenu->Items()) {
    if (item->objectName() == "Adiciona1") item->OnClick = [this] { b_Adiciona->Click(); };
    if (item->objectName() == "Exclui1") item->OnClick = [this] { b_Exclui->Click(); };
  }

  Q_InstrucaoTitulo.SQL.SetText(kSqlInstrucaoTitulo);
  // With cached updates, posting a row changes the loaded copy and writes nothing to the database.
  // The selection and highlighting code relies on this: it edits SELECIONA and SITUACAO, which are
  // computed by the SELECT and have no column to be written to.
  Q_InstrucaoTitulo.SetCachedUpdates(true);
  Q_Resumo.SQL.SetText(kSqlResumo);
  Q_SituacaoRemessa.SQL.SetText(kSqlSituacaoRemessa);
  // The remittance date is a day.
  Q_SituacaoRemessa.AfterOpen = [](data::DataSet& d) {
    d.FieldByName("DATA").DisplayFormat = "dd/mm/yyyy";
  };
  // Loads the data at construction, so the form is already filled when the caller shows it.
  FormShow();
}

TF_ArquivoRemessaDetalhe::~TF_ArquivoRemessaDetalhe() {
  // The controls hold pointers to the data sources and queries, which are members of this class.
  // C++ destroys members before the base class, so the controls must go here, while what they
  // point to still exists.
  DestroyControls();
}

// True means Yes for a confirmation and Ok for the other kinds, so a caller can use the result of
// a question directly as consent. Closing the box in another way counts as false. A new message
// type needs an icon in the map, since at() throws for a missing key.
bool TF_ArquivoRemessaDetalhe::Mensagem(const std::string& texto, TtipoMensagem tipo) {
  static const std::map<TtipoMensagem, ui::MsgIcon> kIcones = {
      {TtipoMensagem::alerta, ui::MsgIcon::Warning},
      {TtipoMensagem::erro, ui::MsgIcon::Error},
      {TtipoMensagem::confirmacao, ui::MsgIcon::Question},
      {TtipoMensagem::informacao, ui::MsgIcon::Information}};
  const bool pergunta = tipo == TtipoMensagem::confirmacao;
  const ui::ModalResult r =
      ui::MessageBox(texto, std::string(TituloMensagem(tipo)), kIcones.at(tipo),
                     pergunta ? ui::MsgBoxButtons::YesNo : ui::MsgBoxButtons::Ok);
  return r == (pergunta ? ui::ModalResult::Yes : ui::ModalResult::Ok);
}

void TF_ArquivoRemessaDetalhe::FormShow() {
  PageControl1->SetActivePage(TS_Remessa);
  // Visibility depends on the permission and is set here; whether the button is enabled depends on
  // the remittance and is set in AtualizaBotoes.
  b_cancela->setVisible(PermiteDesfazerRemessa(conn_));
  // The instructions come first: AbreSituacao ends in AtualizaBotoes, which asks whether the
  // instruction query is empty.
  AbreInstrucoes();
  AbreSituacao();
}

// Reloads grid and summary together so that the totals match the rows shown. Marks and
// "Advertência" texts from before are lost, as both columns are computed afresh by the SELECT.
void TF_ArquivoRemessaDetalhe::AbreInstrucoes() {
  for (data::Query* q : {&Q_InstrucaoTitulo, &Q_Resumo}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa_));
    q->Open();
  }
}

// Rereads the header and brings everything derived from it up to date: message, layout, button
// caption and enabled buttons. The query must be open before these steps, since they read its
// fields.
void TF_ArquivoRemessaDetalhe::AbreSituacao() {
  Q_SituacaoRemessa.Close();
  Q_SituacaoRemessa.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa_));
  Q_SituacaoRemessa.Open();
  AtualizaMensagensRemessa();
  const data::Field& layoutConta = Q_SituacaoRemessa.FieldByName("LAYOUT_REMESSA");
  // An account without a layout leaves the current selection alone, which is CNAB 400 after
  // construction.
  if (!layoutConta.IsNull()) rgLayout->SetItemIndex(static_cast<int>(layoutConta.AsInteger()));
  // 'PA' is the automatic mode, in which the command sends instead of producing a file, hence the
  // other caption.
  b_Enviar->setText(TipoRemessa() == "PA" ? "Enviar Arquivo" : "Ge&rar Arquivo");
  AtualizaBotoes();
}

// The sending date alone decides; the SITUACAO letter plays no part. A missing or unopened header
// counts as not sent, which is why AtualizaBotoes also checks that the remittance exists.
bool TF_ArquivoRemessaDetalhe::Enviada() {
  return Q_SituacaoRemessa.Active() && !Q_SituacaoRemessa.IsEmpty() &&
         !Q_SituacaoRemessa.FieldByName("DATA_ENVIO").IsNull();
}

std::string TF_ArquivoRemessaDetalhe::TipoRemessa() {
  return Q_SituacaoRemessa.Active() ? Q_SituacaoRemessa.FieldByName("TIPO_REMESSA").AsString()
                                    : std::string();
}

// A remittance can be changed until it has a sending date, and undone just after that. For
// example, with three instructions and a null DATA_ENVIO, adding, removing and generating are
// enabled and undoing is disabled; once DATA_ENVIO is set, all four flip. With no instructions,
// the removal buttons stay off while adding and generating remain possible. Call it after both
// queries have been reloaded.
void TF_ArquivoRemessaDetalhe::AtualizaBotoes() {
  const bool existe = Q_SituacaoRemessa.Active() && !Q_SituacaoRemessa.IsEmpty();
  const bool aberta = existe && !Enviada();
  b_Adiciona->setEnabled(aberta);
  b_Exclui->setEnabled(aberta && !Q_InstrucaoTitulo.IsEmpty());
  b_remove->setEnabled(b_Exclui->isEnabled());
  b_Enviar->setEnabled(aberta);
  b_cancela->setEnabled(Enviada());
  for (ui::MenuItem* item : Child_PopupMenu->Items()) {
    if (item->objectName() == "Adiciona1") item->setEnabled(b_Adiciona->isEnabled());
    if (item->objectName() == "Exclui1") item->setEnabled(b_Exclui->isEnabled());
  }
}

void TF_ArquivoRemessaDetalhe::b_EnviarClick() {
  // Stamping the remittance as generated changes it.
  if (!PossuiDireito(conn_, Direito::Alterar)) {
    Mensagem("Usuário sem permissão para esta operação.", TtipoMensagem::alerta);
    return;
  }
  LBL_AvisoRemessa->show();
  // The generation runs inside this handler, so the event loop can't paint the label in time;
  // repaint draws it at once.
  LBL_AvisoRemessa->repaint();
  // The generation function knows nothing of this form: it asks for names, files, messages and the
  // divergence report through these callbacks. They capture this and serve for the call below.
  OpcoesGeracao opcoes;
  opcoes.Pasta = Pasta;
  opcoes.Resolvedor = RotinaExportada;
  opcoes.Mensageiro = [this](const std::string& texto, TtipoMensagem tipo) {
    return Mensagem(texto, tipo);
  };
  opcoes.EscolheNome = [this](const std::string& pasta, std::string& nome) {
    return EscolheNome(pasta, nome);
  };
  opcoes.EscolheArquivo = [this](const std::string& pasta, const std::string& nome) {
    return EscolheArquivo(pasta, nome);
  };
  opcoes.MostraDivergencias = [this] { MostraDivergencias(); };
  opcoes.ConfiguracaoServicoWeb = ReadSetting;
  opcoes.PastaPrograma = ui::Env().HostFolder();
  // A scope guard: its destructor hides the notice on leaving the method, also when the generation
  // throws.
  struct Aviso {
    ui::Label* rotulo;
    ~Aviso() { rotulo->hide(); }
  } aviso{LBL_AvisoRemessa};
  UltimaGeracao = GeraArquivoRemessa(conn_, sequencialRemessa_, opcoes);
  // After an attempt that generated nothing, nome_arquivo keeps its earlier value.
  if (UltimaGeracao.Gerada) nome_arquivo = UltimaGeracao.NomeArquivo;
  // A cancelled run also refreshes the titles and the grid, just like a generated one. For any
  // other outcome the grid keeps its rows and marks.
  if (UltimaGeracao.Gerada || UltimaGeracao.Cancelada) {
    AtualizaTipoRemessaTitulos(conn_, sequencialRemessa_);
    AbreInstrucoes();
  }
  // Done for every outcome that returns, so that a new service message or count of rejections
  // shows up after a failed attempt as well.
  AbreSituacao();
  // Must follow the reload above, which would otherwise wipe the "Advertência" texts.
  DestacaInstrucoes(UltimaGeracao.InstrucoesAdvertencia);
  if (UltimaGeracao.Gerada) Close();
}

// nome works both ways: it gives the dialog its suggestion and receives what the dialog holds
// afterwards, even when the user cancels. The caller must therefore look at the result before
// using the name.
bool TF_ArquivoRemessaDetalhe::EscolheNome(const std::string& pasta, std::string& nome) {
  TF_ArquivoRemessaDetalheArquivo dialogo;
  dialogo.fDiretorioArquivo = pasta;
  dialogo.fNomeArquivo = nome;
  const bool confirmado = dialogo.ShowModal() == ui::ModalResult::Ok;
  nome = dialogo.fNomeArquivo;
  return confirmado;
}

std::optional<std::string> TF_ArquivoRemessaDetalhe::EscolheArquivo(const std::string& pasta,
                                                                    const std::string& nome) {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Save;
  pedido.initialDir = pasta;
  pedido.fileName = nome;
  return ui::Dialogs().ChooseFile(pedido);
}

void TF_ArquivoRemessaDetalhe::MostraDivergencias() {
  TF_Rel_DivergenciaHomologacaoRemessa relatorio(conn_);
  relatorio.Pr_ImprimeDivergenciaHomologacao(sequencialRemessa_);
}

// Marks the rows whose instruction key is in the list. Keys are compared as doubles for exact
// equality, which holds for whole numbers up to 2^53. The return inside the lambda skips one row
// and does not end the walk.
void TF_ArquivoRemessaDetalhe::DestacaInstrucoes(const std::vector<double>& instrucoes) {
  if (instrucoes.empty()) return;
  ParaCadaInstrucao([&] {
    const double chave = Q_InstrucaoTitulo.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER").AsFloat();
    if (std::find(instrucoes.begin(), instrucoes.end(), chave) == instrucoes.end()) return;
    Q_InstrucaoTitulo.Edit();
    Q_InstrucaoTitulo.FieldByName("SITUACAO").SetValue(Variant("Advertência"));
    Q_InstrucaoTitulo.Post();
  });
}

void TF_ArquivoRemessaDetalhe::b_AdicionaClick() {
  // Refreshes the header and the buttons before the dialog opens, since the remittance may have
  // changed since it was loaded.
  AbreSituacao();
  {
    // The inner block destroys the dialog before the grid is reloaded. Its result is not examined:
    // the reload happens either way, so rows added before a cancel appear too.
    TF_ArquivoRemessaDetalheAdiciona dialogo(conn_, sequencialRemessa_, this);
    dialogo.ShowModal();
  }
  AbreInstrucoes();
  AtualizaBotoes();
}

// The header decides which buttons work, so after an undo it is reloaded along with the
// instructions, and the editing buttons become available once the sending date is gone. When
// DesfazRemessa returns false, the form stays as it is.
void TF_ArquivoRemessaDetalhe::b_cancelaClick() {
  if (DesfazRemessa(conn_, sequencialRemessa_,
                    [this](const std::string& t, TtipoMensagem k) { return Mensagem(t, k); })) {
    AbreInstrucoes();
    AbreSituacao();
  }
}

// Collects the keys in grid order. With rows 101, 102 and 103 marked 1, 0 and 1, the result is
// {101, 103}; without marks it is empty.
std::vector<double> TF_ArquivoRemessaDetalhe::InstrucoesMarcadas() {
  std::vector<double> marcadas;
  ParaCadaInstrucao([&] {
    if (Q_InstrucaoTitulo.FieldByName("SELECIONA").AsInteger() == 1) {
      marcadas.push_back(Q_InstrucaoTitulo.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER").AsFloat());
    }
  });
  return marcadas;
}

// The marked keys are gathered before anything is removed, and an empty list is passed on as it
// is. On false nothing is reloaded, so the user's marks survive. On true the header needs no
// reload, but the buttons do need updating, because the last instruction may be gone.
void TF_ArquivoRemessaDetalhe::b_ExcluiClick() {
  if (RemoveInstrucoesMarcadas(
          conn_, sequencialRemessa_, InstrucoesMarcadas(),
          [this](const std::string& t, TtipoMensagem k) { return Mensagem(t, k); })) {
    AbreInstrucoes();
    AtualizaBotoes();
  }
}

// Unlike b_ExcluiClick this ignores the marks and works from the remittance key alone.
void TF_ArquivoRemessaDetalhe::b_removeClick() {
  if (RemoveTodasInstrucoes(
          conn_, sequencialRemessa_,
          [this](const std::string& t, TtipoMensagem k) { return Mensagem(t, k); })) {
    AbreInstrucoes();
    AtualizaBotoes();
  }
}

// Runs acao once per row with the query positioned on it, then returns to the row the user was on.
// The action may edit and post the current row but must not move the cursor, reload the query or
// leave an edit open, since the loop itself advances with Next. A closed query is simply skipped.
void TF_ArquivoRemessaDetalhe::ParaCadaInstrucao(const std::function<void()>& acao) {
  if (!Q_InstrucaoTitulo.Active()) return;
  const data::Bookmark atual = Q_InstrucaoTitulo.GetBookmark();
  // Keeps the grid from following the cursor through every row; EnableControls at the end lets it
  // catch up once.
  Q_InstrucaoTitulo.DisableControls();
  for (Q_InstrucaoTitulo.First(); !Q_InstrucaoTitulo.Eof(); Q_InstrucaoTitulo.Next()) acao();
  // An empty query has no row for the bookmark to return to.
  if (!Q_InstrucaoTitulo.IsEmpty()) Q_InstrucaoTitulo.GotoBookmark(atual);
  Q_InstrucaoTitulo.EnableControls();
}

// Changes just the rows that hold de: AlteraSelecao(0, 1) marks the unmarked rows and
// AlteraSelecao(1, 0) clears the marked ones. Rows already at the target value are not posted
// again.
void TF_ArquivoRemessaDetalhe::AlteraSelecao(int de, int para) {
  ParaCadaInstrucao([&] {
    if (Q_InstrucaoTitulo.FieldByName("SELECIONA").AsInteger() != de) return;
    Q_InstrucaoTitulo.Edit();
    Q_InstrucaoTitulo.FieldByName("SELECIONA").SetValue(Variant(para));
    Q_InstrucaoTitulo.Post();
  });
}

void TF_ArquivoRemessaDetalhe::InverteSelecao() {
  ParaCadaInstrucao([&] {
    const int64_t atual = Q_InstrucaoTitulo.FieldByName("SELECIONA").AsInteger();
    Q_InstrucaoTitulo.Edit();
    // Anything other than 1 counts as unmarked and becomes 1.
    Q_InstrucaoTitulo.FieldByName("SELECIONA").SetValue(Variant(atual == 1 ? 0 : 1));
    Q_InstrucaoTitulo.Post();
  });
}

// The service's message, or the count of the rejections it returned, which a click lists.
void TF_ArquivoRemessaDetalhe::AtualizaMensagensRemessa() {
  // The count is kept in a field because eventFilter uses it to decide whether a click on the
  // message does anything.
  falhas_ = static_cast<int>(
      conn_
          .SelectValue("SELECT COUNT(*) AS QT_ERROS FROM KAPRO_FIN.ERROS_REMESSA_PLUGBOLETO "
                       "WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
                       {Variant(sequencialRemessa_)})
          .AsFloat());
  QFont fonte = LBL_Mensagem->font();
  fonte.setUnderline(falhas_ > 0);
  LBL_Mensagem->setFont(fonte);
  if (falhas_ == 0) {
    // Needs the header query open, as MENSAGEM is read from it; AbreSituacao calls this method
    // right after opening it.
    LBL_Mensagem->setText(
        QString::fromStdString(Q_SituacaoRemessa.FieldByName("MENSAGEM").AsString()));
    LBL_Mensagem->setStyleSheet("color: navy; font-weight: bold;");
    // Takes back the hand cursor that an earlier call may have set while there were rejections.
    LBL_Mensagem->unsetCursor();
  } else {
    LBL_Mensagem->setText(
        QString::fromStdString("Existem " + std::to_string(falhas_) + " falha(s)"));
    LBL_Mensagem->setStyleSheet("color: red; font-weight: bold;");
    LBL_Mensagem->setCursor(Qt::PointingHandCursor);
  }
}

void TF_ArquivoRemessaDetalhe::EvMostraErrosRemessa() {
  TF_RelacaoFalhas falhas(conn_, this);
  falhas.MostraErros(static_cast<int>(sequencialRemessa_));
}

// Acts on the release of the mouse button and returns true so that the label doesn't process the
// event further. The message label reacts just while there are rejections to list; with falhas_ at
// 0 the event goes on to the base class like the rest.
bool TF_ArquivoRemessaDetalhe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBT_Arquivo && event->type() == QEvent::MouseButtonRelease) {
    RunAction([this] { DBT_ArquivoClick(); });
    return true;
  }
  if (watched == LBL_Mensagem && falhas_ > 0 && event->type() == QEvent::MouseButtonRelease) {
    RunAction([this] { EvMostraErrosRemessa(); });
    return true;
  }
  return TCF_DetailGrid7::eventFilter(watched, event);
}

// What an automatic web-service batch sent, kept in the remittance, shown as a text file of its
// own in the user's private scratch folder.
void TF_ArquivoRemessaDetalhe::VisualizaArquivoPlugBoleto() {
  const std::string arquivo =
      conn_
          .SelectValue("SELECT ARQUIVO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                       {Variant(sequencialRemessa_)})
          .AsString();
  // The stored text is handled as UTF-8 in the program and converted to code page 1252 for the
  // text file; the path of the written file goes straight to the viewer.
  ui::Dialogs().OpenDocument(GravaArquivoPrivado(PastaTemporariaPrivada(), "QUORVANEAutomatica",
                                                 ".txt", Utf8ToCp1252(arquivo)));
}

// In automatic mode there may be no file on disk to open, so the text stored in the remittance is
// shown. In the other modes the path is read again from the table and the file itself is opened.
void TF_ArquivoRemessaDetalhe::DBT_ArquivoClick() {
  if (TipoRemessa() == "PA") {
    VisualizaArquivoPlugBoleto();
    return;
  }
  std::string arquivo = conn_
                            .SelectValue(
                                "SELECT /*PRG# 7572*/ NOME_ARQUIVO FROM KAPRO_FIN.REMESSA "
                                "WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
                                {Variant(sequencialRemessa_)})
                            .AsString();
  // Fills the gap in the message below, which then reads "Arquivo Inexistente ou não localizado.";
  // a stored path is named in its place.
  if (arquivo.empty()) arquivo = "Arquivo Inexistente ou";
  // A file that exists but can't be opened ends in the same message as a missing one.
  if (std::filesystem::is_regular_file(arquivo) && ui::Dialogs().OpenDocument(arquivo)) return;
  Mensagem(arquivo + " não localizado.", TtipoMensagem::informacao);
}

namespace {

// Opened as the remittance list opens it: on the remittance's key, modally.
const RegistraForm kRegistro("TF_ArquivoRemessaDetalhe", {"SEQUENCIAL_REMESSA"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The argument name must match the one in the registration's list.
                               // The form lives on the stack: the constructor loads it, ShowModal
                               // holds it until the user closes it, and it is destroyed on return.
                               TF_ArquivoRemessaDetalhe detalhe(
                                   conn, ArgumentoNumero(argumentos, "SEQUENCIAL_REMESSA"));
                               detalhe.ShowModal();
                             });

}  // namespace

}  // namespace kapro
