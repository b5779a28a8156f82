/*
 * Runs the work on a single return: importing its file, listing the lines, matching titles by
 * hand, excluding or correcting lines, and processing. Everything hangs on sequencialRetorno_;
 * FormShow reloads the header into retorno_, reopens the queries and sets the buttons, and
 * handlers that change the database call it so that the screen follows what is stored. Accounts of
 * the web-service kind take another path: a second panel replaces the line grid, the file is sent
 * to the service and its rows are fetched by a later consultation. Processing needs imported rows,
 * so an import or consultation has to come first.
 */
#include "collection/returns/U_ArquivoRetornoDetalhe.h"
#include <QCoreApplication>
#include "core/textfile.h"
#include "framework/app/session_setup.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"

#include "collection/returns/U_ArquivoRetornoDetalheTitulo.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <filesystem>
#include <functional>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/app/exports.h"
#include "framework/app/form_registry.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The LEFT JOINs keep lines whose account or title is not known yet, which are the ones a user may
// still have to match. The open amount is computed by the database when the query opens, so it is
// only as fresh as the last AbreLinhas. The row id breaks ties between rows of one LINHA and keeps
// the order stable.
const char* const kSqlLinhas =
    "SELECT /*PRG #7885*/ A.*, CC.NOME_CONTA_CORRENTE AS NOME, CC.LAYOUT_REMESSA, "
    "CC.LAYOUT_RETORNO, "
    "CASE A.SITUACAO WHEN 'O' THEN 'OK' WHEN 'R' THEN 'Rejeitado' ELSE '' END AS DESC_SITUACAO, "
    "T.DATA_BAIXA AS DATA_BAIXA_TITULO, "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(A.SEQUENCIAL_TITULO_RECEBER) AS VALOR_ABERTO_TITULO "
    "FROM KAPRO_FIN.ARQUIVO_RETORNO A "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = A.SEQUENCIAL_CONTA_CORRENTE "
    "LEFT JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = A.SEQUENCIAL_TITULO_RECEBER "
    "WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO ORDER BY A.LINHA, A.ID_ARQUIVO_RETORNO";

// Errors hang on a log entry and not on the return itself, so the join collects those of all log
// entries of the return into one list.
const char* const kSqlErros =
    "SELECT /*PRG #7885*/ E.ID_LOG_RETORNO_ERRO, E.ID_LOG_RETORNO, E.LINHA, E.MENSAGEM "
    "FROM KAPRO_FIN.LOG_RETORNO_ERRO E INNER JOIN KAPRO_FIN.LOG_RETORNO L "
    "ON L.ID_LOG_RETORNO = E.ID_LOG_RETORNO WHERE L.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO "
    "ORDER BY E.LINHA, E.ID_LOG_RETORNO_ERRO";

// The web-service panel's rows: the return's rows with the account, the client and the marks.
const char* const kSqlLinhasPlugBoleto =
    "SELECT A.*, CC.NOME_CONTA_CORRENTE AS NOME, CC.LAYOUT_REMESSA, CC.LAYOUT_RETORNO, "
    "CASE A.SITUACAO WHEN 'O' THEN 'OK' WHEN 'R' THEN 'REJEITADO' END AS DESC_SITUACAO, "
    "CASE A.CONCILIADO WHEN 'S' THEN 'Sim' WHEN 'N' THEN 'Não' END AS DESC_CONCILIADO, "
    "(SELECT C.RAZAO_SOCIAL FROM KAPRO_FIN.TITULO_RECEBER T INNER JOIN KAPRO_FIN.CLIENTE C "
    "ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE WHERE T.SEQUENCIAL_TITULO_RECEBER = "
    "A.SEQUENCIAL_TITULO_RECEBER) AS RAZAO_SOCIAL, "
    "(SELECT T.CODIGO_CLIENTE FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = "
    "A.SEQUENCIAL_TITULO_RECEBER) AS CODIGO_CLIENTE, 0 AS SELECIONA_EXCLUI "
    "FROM KAPRO_FIN.ARQUIVO_RETORNO A LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = A.SEQUENCIAL_CONTA_CORRENTE "
    "WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO ORDER BY A.ID_ARQUIVO_RETORNO";

constexpr const char* kMoeda = "R$ ,0.00;R$ - ,0.00";

// The account search: the active accounts of the return's bank of its company and of the
// companies it is a branch of, as the grid shows them: by number, accounts of one number by key.
const char* const kSqlPesquisaConta =
    "SELECT C.NUMERO_CONTA \"Conta\", C.NOME_CONTA_CORRENTE \"Nome\", "
    "C.SEQUENCIAL_CONTA_CORRENTE \"ID\" FROM KAPRO_FIN.CONTA_CORRENTE C "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
    "WHERE C.ATIVA = 'S' AND A.CODIGO_BANCO = :CODIGO_BANCO AND (C.CODIGO_EMPRESA = "
    ":CODIGO_EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F "
    "WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)) "
    "ORDER BY C.NUMERO_CONTA, C.SEQUENCIAL_CONTA_CORRENTE";

// The titles of the return's bank for the hand-chosen title of a row. The amount's picture
// is read with the users' conventions (decimal ",", group ".", currency "R$").
const char* const kSqlPesquisaTitulo =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave Título\", T.NUMERO_TITULO \"N° Titulo\", "
    "TRIM(TO_CHAR(T.VALOR, 'L999999999999G999G999G999G999D99')) \"Valor\", "
    "C.RAZAO_SOCIAL \"Razão Social Cliente\", C.NOME_FANTAZIA \"Nome Fantasia Cliente\" "
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "INNER JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "WHERE T.CODIGO_BANCO = :CODIGO_BANCO ORDER BY T.SEQUENCIAL_TITULO_RECEBER";

// A small search button at the right end of each cell of its column; a click on it runs
// `clique` for the row just made current.
class BotaoPesquisaCelula : public QStyledItemDelegate {
 public:
  // The grid does not take ownership of a column delegate; the parent passed here is what deletes
  // it.
  BotaoPesquisaCelula(std::function<void()> clique, QObject* pai)
      : QStyledItemDelegate(pai), clique_(std::move(clique)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& opcao,
             const QModelIndex& indice) const override {
    // The value keeps the cell left of the button.
    QStyleOptionViewItem valor = opcao;
    // Only the copy of the style option is narrowed. The original rectangle is still needed to
    // place the button.
    valor.rect.setRight(opcao.rect.right() - kLargura);
    QStyledItemDelegate::paint(painter, valor, indice);
    QStyleOptionButton botao;
    botao.rect = Botao(opcao.rect);
    botao.text = "...";
    botao.state = QStyle::State_Enabled | QStyle::State_Raised;
    // The button is just a picture drawn in the cell, with no widget behind it, so editorEvent has
    // to recognise the clicks on it.
    QApplication::style()->drawControl(QStyle::CE_PushButton, &botao, painter);
  }
  // Adds the button's width to the value's own hint, so a column sized to its content does not
  // hide the end of the key under the button.
  QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    return QStyledItemDelegate::sizeHint(opcao, indice) + QSize(kLargura, 0);
  }
  bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcao,
                   const QModelIndex& indice) override {
    // Acts on the release inside the same rectangle that paint uses, so the drawn button and the
    // clickable area cannot drift apart. Returning true marks the event as handled; events
    // elsewhere in the cell keep the default treatment.
    if (evento->type() == QEvent::MouseButtonRelease &&
        Botao(opcao.rect).contains(static_cast<QMouseEvent*>(evento)->position().toPoint())) {
      ui::Guard(clique_);
      return true;
    }
    return QStyledItemDelegate::editorEvent(evento, modelo, opcao, indice);
  }

 private:
  static constexpr int kLargura = 18;
  // With a cell whose right edge is 119, the value ends at 119 - 18 = 101 and the button starts at
  // 119 - 18 + 1 = 102. It is 17 wide, so it covers 102 to 118 and leaves one pixel free at the
  // right, and likewise one above and one below.
  static QRect Botao(const QRect& celula) {
    return QRect(celula.right() - kLargura + 1, celula.top() + 1, kLargura - 1,
                 celula.height() - 2);
  }
  std::function<void()> clique_;
};

// Names the column "col" plus the field name. The colour rule and the title button look columns up
// by these names, such as "colEXCLUIDO", so a renamed field has to be changed there too.
ui::GridColumn Coluna(const char* campo, const char* legenda, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

// Writes the audit row only when the setting ativa_log_auditoria equals 0; with another value
// nothing is written. False stands for both a skipped and a failed insert. Standard exceptions of
// the insert are swallowed, so a failing audit does not stop the change being audited. The row
// joins whatever transaction the caller has open on the connection.
bool GravaAuditoriaRetorno(db::Connection& conn, const std::string& form, const std::string& acao,
                           const std::string& observacao) {
  if (!(LeConfiguracao(conn, "ativa_log_auditoria") == Variant(0))) return false;
  // Cuts by characters of the QString and not by bytes of the UTF-8 text, so an accented letter,
  // which takes two bytes, is never split in half.
  const auto primeiros = [](const std::string& texto, int caracteres) {
    return Variant(QString::fromStdString(texto).left(caracteres).toStdString());
  };
  try {
    // The observation keeps the line and both keys: it is cut only to its column.
    conn.ExecSQL(
        "INSERT INTO KAPRO.LOG_KAPRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO) "
        "VALUES (USER, SYSDATE, :FORM, :ACTION, :OBSERVACAO)",
        {primeiros(form, 50), primeiros(acao, 50), primeiros(observacao, 4000)});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Handed to ImportaArquivoRetorno as its way to find an import routine by name. A library that
// cannot be loaded becomes a null routine, so the import can deal with it as an absent one; other
// exceptions pass through.
RotinaRetorno ImportadorExportado(std::string_view nome) {
  try {
    return FindExportAs<RotinaRetorno>(nome);
  } catch (const ErroCarregandoDll&) {
    return nullptr;
  }
}

// Builds the controls, then sets the query texts, and calls FormShow last, because that call binds
// parameters of these queries and fills these controls. The connection is kept by reference and
// must outlive the form.
TF_ArquivoRetornoDetalhe::TF_ArquivoRetornoDetalhe(db::Connection& conn, double sequencialRetorno,
                                                   double empresa, QWidget* owner)
    : TCF_DetailGrid7(owner),
      cdsRetorno(&conn),
      DTS_Retorno(&cdsRetorno),
      cdsErros(&conn),
      DTS_Erros(&cdsErros),
      CDS_RetornoPlugBoleto(&conn),
      DS_RetornoPlugBoleto(&CDS_RetornoPlugBoleto),
      conn_(conn),
      sequencialRetorno_(sequencialRetorno),
      empresa_(empresa) {
  setObjectName("F_ArquivoRetornoDetalhe");
  SetCaption("Importação do Arquivo Retorno");
  ToolBar1->AddSeparator("ToolButton1", 8);
  B_ImportarArquivo = ToolBar1->AddButton("B_ImportarArquivo", "&Importar Arquivo");
  B_ProcessarRetorno =
      ToolBar1->AddButton("B_ProcessarRetorno", "&Processar Retorno", "Processar Retorno");

  resize(1000, 640);
  cxDBDateEditDATA = new ui::Edit("cxDBDateEditDATA", Client());
  cxDBDateEditDATA->SetReadOnly(true);
  LBL_Banco = new ui::Label("LBL_Banco", "", Client());
  LBL_Arquivo = new ui::Label("LBL_Arquivo", "", Client());
  DBEContaCorrente = new ui::Edit("DBEContaCorrente", Client());
  kqPesquisa1 = new ui::SpeedButton("kqPesquisa1", "", Client());
  ui::SetGlyph(kqPesquisa1, ui::Glyph::Search);
  Label6 = new ui::Label("Label6", "", Client());
  rgLayout = new ui::RadioGroup("rgLayout", "Layout do Arquivo", Client());
  // The order of these items is a contract: FormShow uses the number from LayoutRetornoConta
  // directly as the item index.
  rgLayout->SetItems({"CNAB240 Febraban", "CNAB 400", "CNAB 444", "CNAB240 Autbank"});
  // Index 1 stands until an account is known. The group is disabled because the layout follows
  // from the account and is not the user's choice here.
  rgLayout->SetItemIndex(1);
  rgLayout->setEnabled(false);
  auto* cabecalho = ui::Fields(
      {{"Label1", "Data", {ui::Chars(cxDBDateEditDATA, 16)}},
       {"Label2", "Banco", {ui::Grow(ui::Chars(LBL_Banco, 30))}},
       {"Label3", "Arquivo", {ui::Grow(ui::Chars(LBL_Arquivo, 40))}},
       {"Label5",
        "Conta Corrente",
        {ui::Chars(DBEContaCorrente, 12), kqPesquisa1, ui::Grow(ui::Chars(Label6, 30))}}});
  pnlTitulos = new ui::Panel("pnlTitulos", Client());
  ProgressaoImportacao = new QProgressBar(Client());
  ProgressaoImportacao->setObjectName("ProgressaoImportacao");
  ProgressaoImportacao->setFormat("%v de %m linhas");
  ProgressaoImportacao->setVisible(false);
  btnCancelaProcesso = new ui::Button("btnCancelaProcesso", "&Cancelar", Client());
  btnCancelaProcesso->setVisible(false);

  DtvRetorno = new ui::DBGrid("DtvRetorno", pnlTitulos);
  DtvRetorno->SetDataSource(&DTS_Retorno);
  // The tick is the SELECIONA field of the line itself, edited in the query's memory. MarcaTodos
  // sets it in bulk and btnExcluirClick collects it.
  ui::GridColumn excluir = Coluna("SELECIONA", "Excluir");
  excluir.CheckBox = true;
  // Room for a key and the search button.
  ui::GridColumn chaveTitulo = Coluna("SEQUENCIAL_TITULO_RECEBER", "Chave Título");
  chaveTitulo.Width = 120;
  // The column is hidden but must stay in the grid: the colour rule reads EXCLUIDO through the
  // grid's model, which knows only the grid's columns.
  ui::GridColumn oculta = Coluna("EXCLUIDO", "");
  oculta.Visible = false;
  DtvRetorno->SetColumns({
      excluir,
      Coluna("LINHA", "Linha"),
      chaveTitulo,
      Coluna("NUMERO_CONTA_CORRENTE", "Nº C/C"),
      Coluna("DIGITO_CONTA_CORRENTE", "Dig. C/C"),
      Coluna("NUMERO_AGENCIA", "Nº Agência"),
      Coluna("DIGITO_AGENCIA", "Dig. Agência"),
      Coluna("CODIGO_OCORRENCIA", "Ocorrência"),
      Coluna("DESCRICAO_OCORRENCIA", "Descrição da Ocorrência"),
      Coluna("CARTEIRA_TITULO", "Carteira Título"),
      Coluna("CARTEIRA_BANCO", "Carteira Banco"),
      Coluna("SEU_NUMERO", "Seu Nº"),
      Coluna("NOSSO_NUMERO", "Nosso Nº"),
      Coluna("NOSSO_NUMERO_CORRESPONDENTE", "Nosso Nº Corresp."),
      Coluna("NUMERO_TITULO", "Nº Título"),
      Coluna("DATA_CREDITO", "Data Crédito"),
      Coluna("DATA_MOVIMENTO", "Data Movimento"),
      Coluna("MOTIVO_REJEICAO", "Motivo Rejeição"),
      Coluna("VALOR_ABERTO_TITULO", "Valor Aberto", kMoeda),
      Coluna("VALOR_PAGO", "Valor Pago", kMoeda),
      Coluna("VALOR_DESPESA", "Valor Despesas", kMoeda),
      Coluna("VALOR_ACRESCIMO", "Valor Acréscimo", kMoeda),
      Coluna("VALOR_DESCONTO", "Valor Desconto", kMoeda),
      Coluna("VALOR_BRUTO", "Valor Bruto", kMoeda),
      Coluna("MOTIVO_PROTESTO", "Motivo Protesto"),
      Coluna("VALOR_ENCARGOS", "Valor Encargos", kMoeda),
      Coluna("CODIGO_EMPRESA_BANCO", "Cód. da Empresa no Banco"),
      Coluna("IDENTIFICACAO_EMPRESA", "Id. da Empresa Cobradora"),
      Coluna("OBS_IMPORTACAO", "Observação da Importação"),
      Coluna("DESC_SITUACAO", "Situação"),
      Coluna("IDENTIFICADOR_TITULO_BANCO", "Identificador Título Factoring"),
      Coluna("DATA_BAIXA", "Data Baixa"),
      oculta,
  });
  // Settled titles whose line is not posted in red, excluded lines grey.
  ui::DataSetModel* modelo = DtvRetorno->Model();
  // The tests run in order of priority. A line with EXCLUIDO 1 is grey even if it has a
  // DATA_BAIXA; a line that is not excluded, has a DATA_BAIXA and shows "Rejeitado" is red; the
  // same line with "OK" is black. The position on screen is first turned into a data row, since
  // the two are different numbers to the model.
  modelo->OnCellColor = [modelo](int posicao, int, QColor& texto, QColor&) {
    const int linha = modelo->RowOfPosition(posicao);
    const auto celula = [&](const char* coluna) {
      return modelo->Text(linha, modelo->ColumnIndex(coluna));
    };
    if (celula("colEXCLUIDO") == "1")
      texto = QColor(Qt::gray);
    else if (!celula("colDATA_BAIXA").empty() && celula("colDESC_SITUACAO") != "OK")
      texto = QColor(Qt::red);
    else
      texto = QColor(Qt::black);
  };
  // The title of a row is chosen by hand through the button of its "Chave Título" cell or F3.
  const int colunaTitulo = modelo->ColumnIndex("colSEQUENCIAL_TITULO_RECEBER");
  DtvRetorno->setItemDelegateForColumn(
      colunaTitulo,
      new BotaoPesquisaCelula(
          [this] { DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick(); }, DtvRetorno));
  auto* pesquisaTitulo = new QAction(DtvRetorno);
  pesquisaTitulo->setShortcut(QKeySequence(Qt::Key_F3));
  // The shortcut works only while the grid itself has the focus, so it does not compete with F3 in
  // the account field, which opens the account search.
  pesquisaTitulo->setShortcutContext(Qt::WidgetShortcut);
  DtvRetorno->addAction(pesquisaTitulo);
  QObject::connect(pesquisaTitulo, &QAction::triggered, DtvRetorno, [this, colunaTitulo] {
    // F3 does something only when the current cell is in the title column, the same place where
    // the button is drawn.
    if (DtvRetorno->SelectedIndex() == colunaTitulo)
      ui::Guard([this] { DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick(); });
  });
  b_SelecionarTodos = new ui::Button("b_SelecionarTodos", "Selecionar Todos", pnlTitulos);
  b_DesmarcarTodos = new ui::Button("b_DesmarcarTodos", "Desmarcar Todos", pnlTitulos);
  b_InverterSelecao = new ui::Button("b_InverterSelecao", "Inverter Seleção", pnlTitulos);
  btnExcluir = new ui::Button("btnExcluir", "&Excluir", pnlTitulos);
  btnDetalhes = new ui::Button("btnDetalhes", "&Detalhes", pnlTitulos);
  B_Corrige = new ui::Button("B_Corrige", "&Corrige", pnlTitulos);
  // Makes a colour sample with its caption. The colours passed in repeat those of OnCellColor by
  // hand, so a change in one place needs the same change in the other.
  const auto legenda = [this](const char* nome, const char* texto, const char* cor) {
    auto* amostra = new ui::Panel(std::string("shp") + nome, pnlTitulos);
    amostra->setStyleSheet(QString("background-color: %1;").arg(cor));
    amostra->setFixedSize(14, 14);
    return ui::Row({amostra, ui::Caption(std::string("lbl") + nome, texto)});
  };
  ui::Lay(pnlTitulos,
          ui::Column({ui::Grow(DtvRetorno),
                      ui::Row({legenda("Liquidado", "Título já liquidado", "red"),
                               legenda("Excluida", "Linha excluída", "gray"), ui::Stretch()}),
                      ui::Row({b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao,
                               ui::Stretch(), btnExcluir, btnDetalhes, B_Corrige})}));
  PNL_RetornoPlugBoleto = new ui::Panel("PNL_RetornoPlugBoleto", Client());
  CXG_RetornoPlugBoletoDBTV = new ui::DBGrid("CXG_RetornoPlugBoletoDBTV", PNL_RetornoPlugBoleto);
  CXG_RetornoPlugBoletoDBTV->SetDataSource(&DS_RetornoPlugBoleto);
  // The web-service query selects SELECIONA_EXCLUI as a constant 0, so this tick has no column in
  // the table. It lives in the dataset's memory and is lost at each reopening.
  ui::GridColumn excluiPB = Coluna("SELECIONA_EXCLUI", "Excluir");
  excluiPB.CheckBox = true;
  CXG_RetornoPlugBoletoDBTV->SetColumns({
      excluiPB,
      Coluna("SEQUENCIAL_TITULO_RECEBER", "Chave Título"),
      Coluna("NUMERO_TITULO", "Número Título"),
      Coluna("DESC_CONCILIADO", "Conciliado"),
      Coluna("NUMERO_CONTA_CORRENTE", "Conta"),
      Coluna("NUMERO_AGENCIA", "Agência"),
      Coluna("NOSSO_NUMERO", "Nosso Número"),
      Coluna("CODIGO_CLIENTE", "Cliente"),
      Coluna("RAZAO_SOCIAL", "Razão Social"),
      Coluna("CODIGO_OCORRENCIA", "Ocorrencia"),
      Coluna("DESCRICAO_OCORRENCIA", "Descrição"),
      Coluna("CARTEIRA_TITULO", "Carteira"),
  });
  B_ConsultaRetornoPlugBoleto =
      new ui::Button("B_ConsultaRetornoPlugBoleto", "Consultar", PNL_RetornoPlugBoleto);
  B_ExcluiTituloPlugBoleto =
      new ui::Button("B_ExcluiTituloPlugBoleto", "Excluir", PNL_RetornoPlugBoleto);
  B_ExcluiTituloPlugBoleto->setToolTip("Excluir Registro");
  B_MarcarTodosPlugBoleto =
      new ui::Button("B_MarcarTodosPlugBoleto", "Selecionar Todos", PNL_RetornoPlugBoleto);
  B_DesmarcarTodosPlugBoleto =
      new ui::Button("B_DesmarcarTodosPlugBoleto", "Desmarcar Todos", PNL_RetornoPlugBoleto);
  B_InverterSelecaoPlugBoleto =
      new ui::Button("B_InverterSelecaoPlugBoleto", "Inverter Seleção", PNL_RetornoPlugBoleto);
  LBL_SituacaoProcessamento = new ui::Label("LBL_SituacaoProcessamento", "", PNL_RetornoPlugBoleto);
  LBL_SituacaoProcessamento->setStyleSheet("color: red; font-weight: bold;");
  LBL_SituacaoProcessamento->hide();
  LBL_SituacaoPB = new ui::Label("LBL_SituacaoPB", "", PNL_RetornoPlugBoleto);
  ui::Lay(PNL_RetornoPlugBoleto,
          ui::Column(
              {ui::Row({B_ConsultaRetornoPlugBoleto, B_ExcluiTituloPlugBoleto,
                        ui::Caption("LBL_SituacaoPlugBoleto", "Situação:"),
                        ui::Chars(LBL_SituacaoPB, 16), LBL_SituacaoProcessamento, ui::Stretch()}),
               ui::Grow(CXG_RetornoPlugBoletoDBTV),
               ui::Row({B_MarcarTodosPlugBoleto, B_DesmarcarTodosPlugBoleto,
                        B_InverterSelecaoPlugBoleto, ui::Stretch()})}));
  PNL_RetornoPlugBoleto->hide();
  CDS_RetornoPlugBoleto.SQL.SetText(kSqlLinhasPlugBoleto);
  // Cached updates let the ticks be edited and posted in memory, although the field behind them is
  // only an expression of the SELECT.
  CDS_RetornoPlugBoleto.SetCachedUpdates(true);
  B_ConsultaRetornoPlugBoleto->OnClick = [this] { B_ConsultaRetornoPlugBoletoClick(); };
  B_ExcluiTituloPlugBoleto->OnClick = [this] { B_ExcluiTituloPlugBoletoClick(); };
  // The three buttons share one routine: 1 ticks, 0 unticks and -1 inverts. The buttons of the
  // line grid use the same codes with MarcaTodos.
  B_MarcarTodosPlugBoleto->OnClick = [this] { MarcaPlugBoleto(1); };
  B_DesmarcarTodosPlugBoleto->OnClick = [this] { MarcaPlugBoleto(0); };
  B_InverterSelecaoPlugBoleto->OnClick = [this] { MarcaPlugBoleto(-1); };

  DtvErros = new ui::DBGrid("DtvErros", Client());
  DtvErros->SetDataSource(&DTS_Erros);
  DtvErros->SetColumns({Coluna("LINHA", "Linha"), Coluna("MENSAGEM", "Mensagem de Erro")});
  // The rows take the room; the import errors keep a few lines below them.
  ui::Lay(Client(), ui::Column({ui::Row({ui::Grow(cabecalho), rgLayout}),
                                ui::Row({ui::Grow(ProgressaoImportacao), btnCancelaProcesso}),
                                ui::Grow(pnlTitulos, 4), ui::Grow(PNL_RetornoPlugBoleto, 4),
                                ui::Grow(DtvErros, 1)}));

  // New and save of the base form have no role here: each command of this form writes its own
  // change at once.
  B_Novo->setEnabled(false);
  B_Grava->setEnabled(false);
  B_ImportarArquivo->OnClick = [this] { B_ImportarArquivoClick(); };
  B_ProcessarRetorno->OnClick = [this] { B_ProcessarRetornoClick(); };
  btnExcluir->OnClick = [this] { btnExcluirClick(); };
  btnDetalhes->OnClick = [this] { btnDetalhesClick(); };
  B_Corrige->OnClick = [this] { B_CorrigeClick(); };
  b_SelecionarTodos->OnClick = [this] { MarcaTodos(1); };
  b_DesmarcarTodos->OnClick = [this] { MarcaTodos(0); };
  b_InverterSelecao->OnClick = [this] { MarcaTodos(-1); };
  DBEContaCorrente->OnExit = [this] { DBEContaCorrenteExit(); };
  DBEContaCorrente->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    // Clearing the key marks F3 as consumed before the search opens.
    key = 0;
    kqPesquisa1->Click();
  };
  kqPesquisa1->OnClick = [this] { kqPesquisa1Click(); };

  cdsRetorno.SQL.SetText(kSqlLinhas);
  // The "Excluir" ticks stay in memory until the exclusion writes them.
  cdsRetorno.SetCachedUpdates(true);
  // The correction rule looks at the current line, so the button has to be evaluated again
  // whenever the cursor moves.
  cdsRetorno.AfterScroll = [this](data::DataSet&) { B_Corrige->setEnabled(RegraCorrecao()); };
  cdsErros.SQL.SetText(kSqlErros);
  FormShow();
}

TF_ArquivoRetornoDetalhe::~TF_ArquivoRetornoDetalhe() {
  // Done in this body because the grids point at data sources that are members of this class, and
  // members are destroyed as soon as the body ends.
  DestroyControls();
}

// Gives one set of answers for both kinds of message box: 6 for yes, 7 for no and 1 for the rest.
// Without a title the call goes to ExibeMensagem, whose answer is read with the same codes. With a
// title only a confirmation gets Yes and No buttons; the other types get a single Ok.
int TF_ArquivoRetornoDetalhe::Mensagem(const std::string& texto, TtipoMensagem tipo,
                                       const std::string& titulo) {
  if (titulo.empty()) return ExibeMensagem(texto, tipo);
  const bool pergunta = tipo == TtipoMensagem::confirmacao;
  const ui::MsgIcon icone = pergunta                            ? ui::MsgIcon::Question
                            : tipo == TtipoMensagem::informacao ? ui::MsgIcon::Information
                            : tipo == TtipoMensagem::erro       ? ui::MsgIcon::Error
                                                                : ui::MsgIcon::Warning;
  const ui::ModalResult r = ui::MessageBox(
      texto, titulo, icone, pergunta ? ui::MsgBoxButtons::YesNo : ui::MsgBoxButtons::Ok);
  return r == ui::ModalResult::Yes ? 6 : r == ui::ModalResult::No ? 7 : 1;
}

// Reads the lines and the import errors of the return again. Each query is closed before its key
// is bound, and reopening drops ticks that were not stored and puts the cursor back at the start.
void TF_ArquivoRetornoDetalhe::AbreLinhas() {
  for (data::Query* q : {&cdsRetorno, &cdsErros}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_RETORNO").SetValue(Inteiro(sequencialRetorno_));
    q->Open();
  }
}

// The single refresh of the form, called at construction and again after changes. The order
// matters: the header comes first because the account and the state in it steer everything else,
// and the queries are opened before the buttons are set because the button rules ask whether there
// are rows.
void TF_ArquivoRetornoDetalhe::FormShow() {
  retorno_ = LeRetorno(conn_, sequencialRetorno_);
  const Variant data =
      conn_.SelectValue("SELECT DATA FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                        {Inteiro(sequencialRetorno_)});
  // In this picture "nn" stands for the minutes, because "mm" is already the month.
  cxDBDateEditDATA->SetText(
      data.IsNullOrEmpty() ? "" : FormatDateTime("dd/mm/yyyy hh:nn", data.AsDateTime()));
  LBL_Banco->setText(QString::fromStdString(retorno_.NOME_BANCO));
  // The MAX brings exactly one row, also for a return with several log entries or none. Without
  // entries it is null and the label stays empty.
  const Variant arquivo = conn_.SelectValue(
      "SELECT MAX(ARQUIVO) FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
      {Inteiro(sequencialRetorno_)});
  LBL_Arquivo->setText(QString::fromStdString(arquivo.IsNullOrEmpty() ? "" : arquivo.AsString()));
  DBEContaCorrente->SetText(retorno_.NUMERO_CONTA);
  const Variant nome = conn_.SelectValue(
      "SELECT NOME_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
      {Inteiro(retorno_.SEQUENCIAL_CONTA_CORRENTE)});
  Label6->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
  // Without an account there is no layout to look up, so the group keeps its last index.
  if (retorno_.SEQUENCIAL_CONTA_CORRENTE > 0)
    rgLayout->SetItemIndex(LayoutRetornoConta(conn_, retorno_.SEQUENCIAL_CONTA_CORRENTE));
  AbreLinhas();
  AtualizaBotoes();
  // Exactly one of the two row panels is visible, chosen again at each refresh because a change of
  // account can change the answer. The web-service buttons are set after AtualizaBotoes so that
  // their rules have the last word on the shared processing and import buttons.
  const bool web = ServicoWeb();
  PNL_RetornoPlugBoleto->setVisible(web);
  pnlTitulos->setVisible(!web);
  if (web) {
    CDS_RetornoPlugBoleto.Close();
    CDS_RetornoPlugBoleto.ParamByName("SEQUENCIAL_RETORNO").SetValue(Inteiro(sequencialRetorno_));
    CDS_RetornoPlugBoleto.Open();
    AtualizaBotoesPlugBoleto(true);
  }
}

// An account goes through the web service when its TIPO_REMESSA is "PM" or "PA". Without an
// account the answer is no, and no query is made. The type is read at each call, so a change in
// the account's setup takes effect without reopening the form.
bool TF_ArquivoRetornoDetalhe::ServicoWeb() {
  if (retorno_.SEQUENCIAL_CONTA_CORRENTE <= 0) return false;
  const Variant tipo = conn_.SelectValue(
      " SELECT TIPO_REMESSA FROM KAPRO_FIN.CONTA_CORRENTE  WHERE SEQUENCIAL_CONTA_CORRENTE = "
      ":SEQUENCIAL ",
      {Inteiro(retorno_.SEQUENCIAL_CONTA_CORRENTE)});
  return !tipo.IsNullOrEmpty() && (tipo.AsString() == "PM" || tipo.AsString() == "PA");
}

// Bundles what the service routines need: the connection, the company's CNPJ, the settings and a
// way to show messages. ConfiguracaoServicoWeb, when set, takes the place of the normal settings
// reader. The message callback captures this form, so a context must not outlive it; the callers
// here keep it in a local variable. Note that the callback receives title and type in the opposite
// order to Mensagem.
ContextoPlugBoleto TF_ArquivoRetornoDetalhe::ContextoServico() {
  ContextoPlugBoleto contexto{conn_, {}, {}, CnpjEmpresa(conn_, retorno_.CODIGO_EMPRESA)};
  contexto.Configuracao = LeConfiguracaoPlugBoleto(
      ConfiguracaoServicoWeb ? ConfiguracaoServicoWeb : LeitorConfiguracao(ReadSetting));
  contexto.Interacao.Mensagem = [this](const std::string& texto, const std::string& titulo,
                                       TtipoMensagem tipo) { Mensagem(texto, tipo, titulo); };
  return contexto;
}

// The web-service buttons follow the return's service state and whether its file was sent.
void TF_ArquivoRetornoDetalhe::AtualizaBotoesPlugBoleto(bool verificaToken) {
  const Variant situacao = conn_.SelectValue(
      "SELECT SITUACAO_PLUGBOLETO FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R",
      {Inteiro(sequencialRetorno_)});
  LBL_SituacaoPB->setText(
      QString::fromStdString(situacao.IsNullOrEmpty() ? "" : situacao.AsString()));
  // "Processado" is a final state: the four commands are locked and none of the rules below is
  // applied.
  if (!situacao.IsNullOrEmpty() && situacao.AsString() == "Processado") {
    for (QWidget* b :
         std::initializer_list<QWidget*>{B_ProcessarRetorno, B_ImportarArquivo,
                                         B_ConsultaRetornoPlugBoleto, B_ExcluiTituloPlugBoleto})
      b->setEnabled(false);
    return;
  }
  const bool linhas = CDS_RetornoPlugBoleto.Active() && !CDS_RetornoPlugBoleto.IsEmpty();
  B_ExcluiTituloPlugBoleto->setEnabled(linhas);
  // Needs both rows and a return that was not processed. This overrides what AtualizaBotoes
  // decided from the rows of the other query.
  B_ProcessarRetorno->setEnabled(linhas && retorno_.PROCESSADO <= 0);
  B_ConsultaRetornoPlugBoleto->setEnabled(false);
  if (!verificaToken) return;
  // A stored token shows that the file reached the service. That alone allows a consultation, even
  // before the first row exists.
  const bool enviado = !BuscaTokenRetornoPlugBoleto(conn_, sequencialRetorno_).empty();
  B_ConsultaRetornoPlugBoleto->setEnabled(enviado);
  if (enviado) B_ExcluiTituloPlugBoleto->setEnabled(true);
}

// The file of a web-service account goes to the service, which keeps it under a protocol.
void TF_ArquivoRetornoDetalhe::ImportaServicoWeb() {
  // Opens the file dialog in the folder the company used last.
  const Variant pasta = conn_.SelectValue(
      "SELECT DIRETORIO_RETORNO FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
      {Inteiro(retorno_.CODIGO_EMPRESA)});
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Open;
  pedido.title = "Arquivo de Retorno";
  pedido.initialDir = pasta.IsNullOrEmpty() ? "" : pasta.AsString();
  const std::optional<std::string> arquivo = ui::Dialogs().ChooseFile(pedido);
  if (!arquivo) return;
  // The folder is remembered before the file is sent, so the choice is kept even if the sending
  // fails. A cancelled dialog has already returned and changes nothing.
  conn_.ExecSQL(
      "UPDATE KAPRO_FIN.PARAMETROS SET DIRETORIO_RETORNO = :DIRETORIO WHERE CODIGO_EMPRESA = "
      ":EMPRESA",
      {Variant(std::filesystem::path(*arquivo).parent_path().string()),
       Inteiro(retorno_.CODIGO_EMPRESA)});
  const std::string bytes = ReadFileBytes(*arquivo);
  ContextoPlugBoleto contexto = ContextoServico();
  // The rows give way only once the service has the new file.
  if (EnviaArquivoRetornoPlugBoleto(contexto, sequencialRetorno_, bytes)) {
    // These rows came from the earlier file. The new ones do not exist locally until the
    // consultation brings them, so the grid is empty after a successful sending.
    conn_.ExecSQL("DELETE FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                  {Inteiro(sequencialRetorno_)});
    conn_.ExecSQL("UPDATE KAPRO_FIN.LOG_RETORNO SET ARQUIVO = :A WHERE SEQUENCIAL_RETORNO = :R",
                  {Variant(*arquivo), Inteiro(sequencialRetorno_)});
  }
  FormShow();
}

void TF_ArquivoRetornoDetalhe::B_ConsultaRetornoPlugBoletoClick() {
  if (CDS_RetornoPlugBoleto.Active() && !CDS_RetornoPlugBoleto.IsEmpty()) {
    // Only the answer 6 (yes) goes on; the rows already loaded are replaced, not merged with the
    // new ones.
    if (Mensagem("Deseja realmente sobrepor os registros já carregados?\n\nOBS: TODOS OS "
                 "REGISTROS DESSE RETORNO SERÃO APAGADOS!",
                 TtipoMensagem::confirmacao) != 6)
      return;
    conn_.ExecSQL("DELETE FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                  {Inteiro(sequencialRetorno_)});
  }
  if (BuscaTokenRetornoPlugBoleto(conn_, sequencialRetorno_).empty()) {
    ui::MessageDlg("Arquivo de Retorno não foi Importado, Verifique!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  LBL_SituacaoProcessamento->setText("Processo de Consulta de Títulos Iniciado... Aguarde!!");
  LBL_SituacaoProcessamento->show();
  // Disabled for the length of the call, so that the consultation is not started again meanwhile.
  // AtualizaBotoesPlugBoleto enables it again at the end.
  B_ConsultaRetornoPlugBoleto->setEnabled(false);
  ContextoPlugBoleto contexto = ContextoServico();
  ConsultaRetornoPlugBoleto(contexto, {sequencialRetorno_, retorno_.CODIGO_EMPRESA,
                                       retorno_.CODIGO_BANCO, retorno_.SEQUENCIAL_CONTA_CORRENTE});
  // The consultation writes its rows to the table and not to this dataset, hence the reopening.
  // The return's key is still bound from FormShow.
  CDS_RetornoPlugBoleto.Close();
  CDS_RetornoPlugBoleto.Open();
  // The import log of the return counts the rows the service gave.
  const Variant log = conn_.SelectValue(
      "SELECT MIN(ID_LOG_RETORNO) FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
      {Inteiro(sequencialRetorno_)});
  const Variant registros(static_cast<int64_t>(CDS_RetornoPlugBoleto.RecordCount()));
  // The return keeps a single entry for this path: MIN picks the oldest one and it is updated, and
  // an insert happens only if there is none. A consultation that leaves 12 rows gives REGISTROS
  // 12, with the counts of imported and rejected lines set back to 0.
  if (log.IsNullOrEmpty()) {
    conn_.ExecSQL(
        "INSERT INTO KAPRO_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO, DATA, ARQUIVO, "
        "ESTRUTURA, REGISTROS, IMPORTADOS, REJEITADOS) VALUES (:ID, :R, SYSDATE, :A, 'OK', :N, "
        "0, 0)",
        {Inteiro(ProximoSequencial(conn_, "KAPRO_FIN.SQ_LOG_RETORNO")), Inteiro(sequencialRetorno_),
         Variant(LBL_Arquivo->text().toStdString()), registros});
  } else {
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.LOG_RETORNO SET ESTRUTURA = 'OK', REGISTROS = :N, IMPORTADOS = 0, "
        "REJEITADOS = 0 WHERE ID_LOG_RETORNO = :ID",
        {registros, log});
  }
  LBL_SituacaoProcessamento->setText("Processo de Consulta de Títulos Concluido!");
  LBL_SituacaoProcessamento->hide();
  ui::MessageDlg("Processo de Consulta de títulos no Plug Boleto concluído!",
                 ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  AtualizaBotoesPlugBoleto(true);
  if (!CDS_RetornoPlugBoleto.IsEmpty() && retorno_.PROCESSADO <= 0)
    B_ProcessarRetorno->setEnabled(true);
}

void TF_ArquivoRetornoDetalhe::B_ExcluiTituloPlugBoletoClick() {
  if (ui::MessageDlg("Deseja remover o(s) registro(s) selecionado(s) ?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The key groups this form's ids in the shared helper table. The DELETE below repeats it as the
  // literal 22, so both have to change together.
  constexpr int kChave = 22;
  // Cleared before filling as well as after use, because ids left by an interrupted run would
  // otherwise be deleted along with the ticked ones.
  LimpaClausulaIn(conn_, kChave);
  CDS_RetornoPlugBoleto.DisableControls();
  // The ticks exist only in memory, so SQL cannot filter by them; the ids of the ticked rows are
  // copied to the helper table for the DELETE. With nothing ticked the table stays empty and no
  // row is deleted. Controls are disabled so the grid does not follow the cursor through the loop.
  for (CDS_RetornoPlugBoleto.First(); !CDS_RetornoPlugBoleto.Eof(); CDS_RetornoPlugBoleto.Next())
    if (CDS_RetornoPlugBoleto.FieldByName("SELECIONA_EXCLUI").AsInteger() == 1)
      InsereClausulaIn(conn_, kChave,
                       CDS_RetornoPlugBoleto.FieldByName("ID_ARQUIVO_RETORNO").Value());
  CDS_RetornoPlugBoleto.EnableControls();
  // Rows of this return that are not yet posted.
  conn_.ExecSQL(
      "DELETE FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R AND NVL(PROCESSADO, 0) "
      "= "
      "0 AND ID_ARQUIVO_RETORNO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 22)",
      {Inteiro(sequencialRetorno_)});
  LimpaClausulaIn(conn_, kChave);
  FormShow();
}

// Sets the tick of all rows to 1 or 0, or inverts each one when the value is negative.
void TF_ArquivoRetornoDetalhe::MarcaPlugBoleto(int valor) {
  if (!CDS_RetornoPlugBoleto.Active()) return;
  CDS_RetornoPlugBoleto.DisableControls();
  for (CDS_RetornoPlugBoleto.First(); !CDS_RetornoPlugBoleto.Eof(); CDS_RetornoPlugBoleto.Next()) {
    const int64_t atual = CDS_RetornoPlugBoleto.FieldByName("SELECIONA_EXCLUI").AsInteger();
    // With -1 a tick of 1 becomes 0 and anything else becomes 1; with 1 or 0 the value itself is
    // taken.
    const int64_t novo = valor < 0 ? (atual == 1 ? 0 : 1) : valor;
    // Rows that already have the wanted value are not edited, which spares the dataset a pointless
    // cached change.
    if (novo == atual) continue;
    CDS_RetornoPlugBoleto.Edit();
    CDS_RetornoPlugBoleto.FieldByName("SELECIONA_EXCLUI").SetValue(Variant(novo));
    CDS_RetornoPlugBoleto.Post();
  }
  CDS_RetornoPlugBoleto.EnableControls();
  if (valor >= 0) CDS_RetornoPlugBoleto.First();
}

// Derives the buttons from two facts, whether the return is open and whether it has lines. A new
// return without lines allows the import and the choice of account, but no processing. Once 30
// lines are in, processing, exclusion and marking open up and the account is locked, as the lines
// were imported under it. A processed or excluded return leaves only the title details.
void TF_ArquivoRetornoDetalhe::AtualizaBotoes() {
  const bool aberto = retorno_.PROCESSADO <= 0 && retorno_.EXCLUIDO <= 0;
  const bool linhas = cdsRetorno.Active() && !cdsRetorno.IsEmpty();
  B_ImportarArquivo->setEnabled(aberto);
  B_ProcessarRetorno->setEnabled(aberto && linhas);
  btnExcluir->setEnabled(aberto && linhas);
  btnDetalhes->setEnabled(linhas);
  DBEContaCorrente->setEnabled(aberto && !linhas);
  kqPesquisa1->setEnabled(aberto && !linhas);
  for (ui::Button* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
    b->setEnabled(aberto && linhas);
  B_Corrige->setEnabled(RegraCorrecao());
}

// The correction applies to one narrow case: bank 341, an unprocessed return, occurrence "16" and
// a rejection reason that begins with the given phrase. It is used both to enable the button and
// as the check inside B_CorrigeClick, so the two cannot disagree.
bool TF_ArquivoRetornoDetalhe::RegraCorrecao() {
  if (!cdsRetorno.Active() || cdsRetorno.IsEmpty()) return false;
  const std::string motivo = cdsRetorno.FieldByName("MOTIVO_REJEICAO").AsString();
  return retorno_.CODIGO_BANCO == 341 && retorno_.PROCESSADO == 0 &&
         cdsRetorno.FieldByName("CODIGO_OCORRENCIA").AsString() == "16" &&
         QString::fromStdString(motivo).left(32) == "TÍTULO NÃO REGISTRADO NO SISTEMA";
}

void TF_ArquivoRetornoDetalhe::DBEContaCorrenteExit() {
  const std::string numero(Apara(DBEContaCorrente->Text()));
  // An emptied or unchanged field writes nothing, so just tabbing through it does not trigger an
  // update and a refresh.
  if (numero.empty() || numero == retorno_.NUMERO_CONTA) return;
  // An account counts only if it is active and belongs to the return's bank and company. A return
  // whose company is 0 accepts accounts of any company.
  auto q = conn_.Prepare(
      "SELECT CC.SEQUENCIAL_CONTA_CORRENTE, CC.NOME_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE "
      "CC "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
      "WHERE CC.NUMERO_CONTA = :NUMERO AND (:EMPRESA = 0 OR CC.CODIGO_EMPRESA = :EMPRESA) "
      "AND A.CODIGO_BANCO = :BANCO AND CC.ATIVA = 'S'");
  q->SetParam("NUMERO", Variant(numero));
  q->SetParam("EMPRESA", Inteiro(retorno_.CODIGO_EMPRESA));
  q->SetParam("BANCO", Inteiro(retorno_.CODIGO_BANCO));
  q->Execute();
  // The matches are all collected because the number alone need not be unique, and the message
  // depends on whether there were none or several.
  std::vector<std::pair<double, std::string>> contas;
  while (q->Next()) contas.emplace_back(q->AsFloat(0), q->AsString(1));
  if (contas.size() != 1) {
    ui::MessageBox(contas.empty() ? "Não existe uma conta com esse número, por favor, verifique!"
                                  : "Existe mais de uma conta com esse número, por favor, use a "
                                    "pesquisa.",
                   "Atenção", contas.empty() ? ui::MsgIcon::Error : ui::MsgIcon::Warning);
    // The field goes back to the stored number before the handler is left. The line after this
    // block takes the first match, so it relies on Abort not returning.
    DBEContaCorrente->SetText(retorno_.NUMERO_CONTA);
    Abort();
  }
  GravaConta(contas.front().first);
}

void TF_ArquivoRetornoDetalhe::kqPesquisa1Click() {
  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(kSqlPesquisaConta);
  // The parameters belong to the text just set, so they are bound after it and before the dialog
  // opens.
  pesquisa.Query.ParamByName("CODIGO_BANCO").SetValue(Inteiro(retorno_.CODIGO_BANCO));
  pesquisa.Query.ParamByName("CODIGO_EMPRESA").SetValue(Inteiro(retorno_.CODIGO_EMPRESA));
  // The account picked is the answer, also among several of one number: by "ID", searched by
  // "Nome" from its start.
  const Variant conta = pesquisa.Open({kSqlPesquisaConta, 3, 2, 1, pgWordSearch, ""});
  // An empty answer means that no account was picked, and the return keeps the one it has.
  if (!conta.IsNullOrEmpty()) GravaConta(conta.AsFloat());
}

// Stores the account and refreshes the whole form, since the account decides the name shown, the
// layout and whether the web-service panel is used.
void TF_ArquivoRetornoDetalhe::GravaConta(double conta) {
  conn_.ExecSQL(
      "UPDATE KAPRO_FIN.RETORNO SET SEQUENCIAL_CONTA_CORRENTE = :C WHERE SEQUENCIAL_RETORNO = :R",
      {Inteiro(conta), Inteiro(sequencialRetorno_)});
  FormShow();
}

void TF_ArquivoRetornoDetalhe::B_ImportarArquivoClick() {
  processou = false;
  // Read again because the account or the state may have changed in the database since the last
  // refresh.
  retorno_ = LeRetorno(conn_, sequencialRetorno_);
  // The import cannot do without an account: it settles the path taken below and the layout.
  if (retorno_.NUMERO_CONTA.empty()) {
    ui::MessageBox("Cota Corrente não informada! Por favor, verifique! ", ".:: Erro ::.",
                   ui::MsgIcon::Error);
    Abort();
  }
  if (ServicoWeb()) {
    ImportaServicoWeb();
    return;
  }
  const Variant pasta = conn_.SelectValue(
      "SELECT /*PRG #7884*/ DIRETORIO_RETORNO FROM KAPRO_FIN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :EMPRESA",
      {Inteiro(retorno_.CODIGO_EMPRESA)});
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Open;
  pedido.title = "Arquivo de Retorno";
  pedido.initialDir = pasta.IsNullOrEmpty() ? "" : pasta.AsString();
  const std::optional<std::string> arquivo = ui::Dialogs().ChooseFile(pedido);
  if (arquivo) {
    // Stored before the import starts, so the folder is remembered even when the file turns out to
    // be unusable.
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.PARAMETROS SET DIRETORIO_RETORNO = :DIRETORIO "
        "WHERE CODIGO_EMPRESA = :EMPRESA",
        {Variant(std::filesystem::path(*arquivo).parent_path().string()),
         Inteiro(retorno_.CODIGO_EMPRESA)});
    // A range of 0 to 0 makes the bar show a busy animation until the first progress call brings
    // the real total.
    ProgressaoImportacao->setRange(0, 0);
    ProgressaoImportacao->setVisible(true);
    const auto progresso = [this](size_t lidas, size_t total) {
      ProgressaoImportacao->setRange(0, static_cast<int>(total));
      ProgressaoImportacao->setValue(static_cast<int>(lidas));
      // Lets the bar repaint but holds back mouse and keyboard, so that no other command of the
      // form can start in the middle of the import.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (AoProgredir) AoProgredir(lidas, total);
    };
    try {
      UltimaImportacao = ImportaArquivoRetorno(
          conn_, sequencialRetorno_, *arquivo, ImportadorExportado,
          [this](const std::string& texto, TtipoMensagem tipo) {
            // Turns the message codes into the yes or no that the import expects: 6 (yes) and 1 (a
            // plain acknowledgement) let it go on, 7 (no) does not.
            const int r = Mensagem(texto, tipo);
            return r == 6 || r == 1;
          },
          progresso);
    } catch (...) {
      // Clean-up for a failed import: the bar is hidden and the form refreshed, but only if the
      // return still exists, as FormShow needs its row. The error then continues to the caller.
      ProgressaoImportacao->setVisible(false);
      // A return made in the import's transaction for this file alone is gone with it.
      if (conn_
              .SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                           {Inteiro(sequencialRetorno_)})
              .AsInteger() > 0)
        FormShow();
      throw;
    }
    ProgressaoImportacao->setVisible(false);
  }
  FormShow();
  // The button's state serves as the rule here: it is enabled only for an open return with rows. A
  // cancelled file dialog also gets here, so the question can appear for lines that were imported
  // earlier.
  if (B_ProcessarRetorno->isEnabled() &&
      Mensagem("Deseja processar o retorno?", TtipoMensagem::confirmacao) == 6)
    B_ProcessarRetornoClick();
}

void TF_ArquivoRetornoDetalhe::B_ProcessarRetornoClick() {
  processou = true;
  // While the run goes the form takes no other command; the bar and its cancel button stay
  // live between the lots.
  bool cancelado = false;
  // Connected for this run only, because the slot writes to a local variable of this method; the
  // connection must be gone before that variable is.
  const QMetaObject::Connection cancela =
      connect(btnCancelaProcesso, &QPushButton::clicked, this, [&cancelado] { cancelado = true; });
  // Restores the form at the end of the scope, whether the run returns or throws. It is declared
  // after cancelado and is therefore destroyed before it, so the slot is disconnected while the
  // variable still exists. Enabling the two parents does not revive buttons that AtualizaBotoes
  // disabled one by one.
  struct Encerra {
    TF_ArquivoRetornoDetalhe& f;
    QMetaObject::Connection cancela;
    ~Encerra() {
      disconnect(cancela);
      f.ProgressaoImportacao->setVisible(false);
      f.btnCancelaProcesso->setVisible(false);
      f.ToolBar1->setEnabled(true);
      f.pnlTitulos->setEnabled(true);
    }
  } encerra{*this, cancela};
  const auto progresso = [this, &cancelado](int feitas, int total) {
    // The form is locked by the first progress call and not at the start, so a run that is refused
    // before its first lot never shows the bar.
    if (!ProgressaoImportacao->isVisible()) {
      ToolBar1->setEnabled(false);
      pnlTitulos->setEnabled(false);
      ProgressaoImportacao->setVisible(true);
      btnCancelaProcesso->setVisible(true);
    }
    ProgressaoImportacao->setRange(0, total);
    ProgressaoImportacao->setValue(feitas);
    // Unlike the import, user input is let through, because otherwise the cancel button would
    // never get its click. This is why the toolbar and the lines are disabled first.
    QCoreApplication::processEvents();
    if (AoProgredir) AoProgredir(static_cast<size_t>(feitas), static_cast<size_t>(total));
    // A click on cancel only sets the flag; the run learns of it through this result at its next
    // progress call.
    return !cancelado;
  };
  // The company passed is the one the form was opened with, which is kept apart from the company
  // stored in the return.
  UltimoProcessamento = ProcessaRetorno(
      conn_, sequencialRetorno_, empresa_,
      [this](const std::string& texto, TtipoMensagem tipo, const std::string& titulo) {
        const int r = Mensagem(texto, tipo, titulo);
        return r == 6 || r == 1;
      },
      progresso);
  FormShow();
}

// Sets the ticks of the lines in memory, excluded lines included: 1 and 0 are taken as they are
// and -1 inverts. A null tick counts as 0, so inverting null, 1, 0 gives 1, 0, 1.
void TF_ArquivoRetornoDetalhe::MarcaTodos(int valor) {
  if (!cdsRetorno.Active()) return;
  cdsRetorno.First();
  while (!cdsRetorno.Eof()) {
    data::Field& f = cdsRetorno.FieldByName("SELECIONA");
    const int atual = f.IsNull() ? 0 : static_cast<int>(f.AsInteger());
    cdsRetorno.Edit();
    f.SetValue(Variant(valor >= 0 ? valor : (atual == 1 ? 0 : 1)));
    cdsRetorno.Post();
    cdsRetorno.Next();
  }
}

// Excludes the ticked lines by marking them, not by deleting them: they stay in the grid in grey.
// The ticks are first gathered from memory, where they live until now, and then written together.
void TF_ArquivoRetornoDetalhe::btnExcluirClick() {
  if (!cdsRetorno.Active() || cdsRetorno.IsEmpty()) {
    ui::MessageBox("Nenhum registro selecionado para ser excluído!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    Abort();
  }
  if (ui::MessageBox("Deseja realmente excluir o registro selecionado?",
                     ".:: Confirmação de Exclusão ::.", ui::MsgIcon::Warning,
                     ui::MsgBoxButtons::YesNo) != ui::ModalResult::Yes)
    return;
  std::vector<Variant> marcadas;
  cdsRetorno.First();
  while (!cdsRetorno.Eof()) {
    if (cdsRetorno.FieldByName("SELECIONA").AsString() == "1")
      marcadas.push_back(cdsRetorno.FieldByName("ID_ARQUIVO_RETORNO").Value());
    cdsRetorno.Next();
  }
  if (marcadas.empty()) {
    ExibeMensagem("Nenhum registro selecionado para ser excluído!", TtipoMensagem::alerta);
    Abort();
  }
  // The state is read from the database and not from retorno_, since the return may have been
  // processed elsewhere after this form loaded it. In that case nothing is written.
  if (LeRetorno(conn_, sequencialRetorno_).PROCESSADO > 0) Abort();
  // The lines are marked together: if one update throws, the Commit is not reached. The refresh
  // comes after the Commit, so it shows the stored state.
  db::Transaction tx(conn_);
  for (const Variant& id : marcadas)
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET SELECIONA = 0, EXCLUIDO = 1 "
        "WHERE ID_ARQUIVO_RETORNO = :ID AND SEQUENCIAL_RETORNO = :R",
        {id, Inteiro(sequencialRetorno_)});
  tx.Commit();
  FormShow();
}

void TF_ArquivoRetornoDetalhe::btnDetalhesClick() {
  if (!cdsRetorno.Active() || cdsRetorno.IsEmpty()) return;
  TF_ArquivoRetornoDetalheTitulo titulo(conn_, this);
  // The title's key is handed over before the dialog is shown, because ShowModal returns only when
  // the user closes it.
  titulo.chave_titulo = cdsRetorno.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
  titulo.ShowModal();
}

// Lets the user choose the title of a line that the import could not match. The state and the line
// are read again from the database before the search opens, then the choice is written with its
// audit row, and the form is refreshed at the same line.
void TF_ArquivoRetornoDetalhe::DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick() {
  if (!cdsRetorno.Active() || cdsRetorno.IsEmpty()) return;
  retorno_ = LeRetorno(conn_, sequencialRetorno_);
  if (retorno_.PROCESSADO > 0 || retorno_.EXCLUIDO > 0) return;
  const Variant id = cdsRetorno.FieldByName("ID_ARQUIVO_RETORNO").Value();
  // The row as stored.
  auto linha = conn_.Prepare(
      "SELECT NUMERO_TITULO, NVL(SEQUENCIAL_TITULO_RECEBER, 0), LINHA FROM "
      "KAPRO_FIN.ARQUIVO_RETORNO WHERE ID_ARQUIVO_RETORNO = :ID AND SEQUENCIAL_RETORNO = :R");
  linha->SetParam("ID", id);
  linha->SetParam("R", Inteiro(sequencialRetorno_));
  linha->Execute();
  // Leaves quietly if the row no longer exists or already has a title number. Only a line with a
  // blank number may be matched by hand.
  if (!linha->Next() || !Apara(linha->AsString(0)).empty()) return;
  // A line without a title has the old key 0 here, which can then be compared with the chosen key
  // and written in the audit text.
  const double antiga = linha->AsFloat(1);
  const std::string numeroLinha = linha->IsNull(2) ? "" : Chave(linha->AsFloat(2));
  // The cursor is finished before the dialog opens, because the dialog may stay open for as long
  // as the user likes.
  linha->Close();

  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(kSqlPesquisaTitulo);
  pesquisa.Query.ParamByName("CODIGO_BANCO").SetValue(Inteiro(retorno_.CODIGO_BANCO));
  PesquisaArgs args;
  args.SQL = kSqlPesquisaTitulo;
  // Column 1 of the search, the title's key, is the answer. Column 2, the title number, is the one
  // searched by default.
  args.ResultField = 1;
  args.DefaultField = 2;
  args.DefaultOperator = 3;
  args.Style = pgWordSearch;
  const Variant escolhida = pesquisa.Open(args);
  if (escolhida.IsNullOrEmpty()) return;
  const double nova = escolhida.AsFloat();
  // The line takes what the import gives a line matched to the title, with its audit row, in
  // one write.
  db::Transaction tx(conn_);
  TInterfaceRetorno(conn_, retorno_).PreencheLinhaGravada(id, nova);
  if (nova != antiga)
    GravaAuditoriaRetorno(conn_, "F_ArquivoRetornoDetalhe", "update",
                          "Alterou registro de retorno do arquivo \"" +
                              LBL_Arquivo->text().toStdString() + "\": Linha(" + numeroLinha +
                              "), chave Tit. Antiga(" + Chave(antiga) + "), chave Tit. Nova(" +
                              Chave(nova) + ")");
  tx.Commit();
  FormShow();
  // The refresh reopened the query and lost the position; this returns the cursor to the line just
  // matched.
  cdsRetorno.Locate("ID_ARQUIVO_RETORNO", {id});
}

void TF_ArquivoRetornoDetalhe::B_CorrigeClick() {
  // Checked again here, as the rule belongs to the current line and the write must not depend on
  // the button's state alone.
  if (!RegraCorrecao()) return;
  // Finds the bank's instruction for occurrence 12, whose description becomes the line's text. If
  // there is no such description, an empty text is stored.
  const int instrucao = BuscaInstrucaoBanco(conn_, 12, static_cast<int>(retorno_.CODIGO_BANCO));
  const Variant descricao = conn_.SelectValue(
      "SELECT DESCRICAO FROM KAPRO_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :I",
      {Variant(instrucao)});
  // With the occurrence changed from 16 to 12 the line no longer meets RegraCorrecao, so the
  // correction cannot be applied to it twice.
  conn_.ExecSQL(
      "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET CODIGO_OCORRENCIA = 12, DESCRICAO_OCORRENCIA = :D "
      "WHERE ID_ARQUIVO_RETORNO = :ID",
      {Variant(descricao.IsNullOrEmpty() ? "" : descricao.AsString()),
       cdsRetorno.FieldByName("ID_ARQUIVO_RETORNO").Value()});
  FormShow();
}

namespace {

// Opened as the return list opens it: on the return's key with the list's company.
const RegistraForm kRegistro("TF_ArquivoRetornoDetalhe", {"SEQUENCIAL_RETORNO", "CODIGO_EMPRESA"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The form is a local object and ShowModal blocks until it is
                               // closed, so it and its queries are destroyed when the opening
                               // function returns. Both arguments are passed by the names
                               // registered above.
                               TF_ArquivoRetornoDetalhe detalhe(
                                   conn, ArgumentoNumero(argumentos, "SEQUENCIAL_RETORNO"),
                                   ArgumentoNumero(argumentos, "CODIGO_EMPRESA"));
                               detalhe.ShowModal();
                             });

}  // namespace

}  // namespace kapro
