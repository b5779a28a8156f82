/*
 * Lists the EPEC documents still in process or rejected and sends the ticked ones again,
 * regenerating them from their source records first when asked. A run goes from the ticks in
 * Q_Nota to id lists kept in a database table under numbered keys, and then to the manager's
 * Q_NFeSelecionada, which resolverNFeFacade works through. The connection, that selection and the
 * progress text belong to the manager, so it must outlive the dialog. While a run is on,
 * vEnviandoSefaz lets the scroll handler on the selection count progress; afterwards the list is
 * read again, so that the counters show the new situations.
 */
#include "edoc/U_eDocContingenciaEPEC.h"
#include "edoc/dialogos_edoc.h"

#include <QTextCursor>

#include <algorithm>
#include <vector>

#include "edoc/U_eDoc.h"
#include "framework/db/clausula_in.h"
#include "framework/reports/planilha.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// EPEC documents in process or rejected, and those a run of this dialog handled (key 2).
const char* const kSqlNota =
    "SELECT CASE WHEN NF.SITUACAO IN ('P', 'D', 'R') THEN 1 ELSE 0 END SEL, "
    "NVL(NF.MODELO_NF, '55') MODELO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) SITUACAO_NOTA, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO, "
    "NF.ID_ENTIDADE_DEST, D.NOME NOME_DEST, NF.DATA_EMISSAO, NF.DATA_SAIDA_ENTRADA, "
    "NF.VALOR_TOTAL, NF.CATEGORIA, NF.USUARIO_CRIACAO || ' ' || TO_CHAR(NF.DATA_CRIACAO, "
    "'DD/MM/YYYY') CRIACAO, "
    "NF.ID_NOTA_FISCAL, NF.CHAVE_ACESSO, NF.SITUACAO, NF.CODIGO_EMPRESA, NF.TIPO_DOCUMENTO, "
    "NF.FORMA_EMISSAO, NF.ORIGEM, NF.SEQUENCIAL_NOTA FROM KAPRO_NFE.NOTA_FISCAL NF "
    "JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = NF.ID_ENTIDADE_DEST "
    "WHERE NF.FORMA_EMISSAO = 4 AND (NF.SITUACAO IN ('P', 'R') OR NF.ID_NOTA_FISCAL IN "
    "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)) ORDER BY NF.NUMERO_DOCUMENTO";

// The source items of a document by its origin code: billed ('F'), typed ('A'), a supply
// purchase ('ES'), a cattle purchase's species and described items ('FEA', 'FEM', both 'FE'), a
// customer's return ('DS') and a return of cattle ('DE'); each item goes to GERAR_ITEM_NFE with
// the kind of its source, so that a cattle purchase's two kinds of items are told apart.
struct ItensOrigem {
  // An origin may stand in more than one entry: "FE" is in both cattle entries and so runs both
  // queries, while "FEA" runs only the first.
  std::vector<const char*> origens;
  // Passed to GERAR_ITEM_NFE in place of the document's own origin: the items of an "FE" document
  // go as "FEA" from one table and as "FEM" from the other.
  const char* tipo;
  // Must take the document's sequence as :N and return the item's key in the first column, as
  // regerarNFe binds and reads them that way.
  const char* sql;
};
// An origin found in no entry raises no error: the document's header is regenerated and its items
// are left alone.
const ItensOrigem kItensOrigem[] = {
    {{"F"},
     "F",
     "SELECT SEQUENCIAL_ITEM_SAIDA FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
     "SEQUENCIAL_NOTA_SAIDA = :N ORDER BY SEQUENCIAL_ITEM_SAIDA"},
    {{"A"},
     "A",
     "SELECT SEQUENCIAL_ITEM_NOTA_SERVICO FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
     "SEQUENCIAL_NOTA_SAIDA = :N ORDER BY SEQUENCIAL_ITEM_NOTA_SERVICO"},
    {{"ES"},
     "ES",
     "SELECT SEQUENCIAL_ITEM_ENTRADA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
     "SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY SEQUENCIAL_ITEM_ENTRADA"},
    {{"FEA", "FE"},
     "FEA",
     "SELECT ID_ITEM_ESPECIE_NOTA FROM KAPRO_PEC.ITEM_ESPECIE_NOTA WHERE "
     "SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY ID_ITEM_ESPECIE_NOTA"},
    {{"FEM", "FE"},
     "FEM",
     "SELECT ID_ITEM_DESCRICAO_NOTA FROM KAPRO_PEC.ITEM_DESCRICAO_NOTA WHERE "
     "SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY ID_ITEM_DESCRICAO_NOTA"},
    {{"DS"},
     "DS",
     "SELECT I.ID_DEVOLUCAO_CLIENTE_ITEM FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I JOIN "
     "KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DN ON DN.ID_DEVOLUCAO_CLIENTE_NOTA = "
     "I.ID_DEVOLUCAO_CLIENTE_NOTA JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE D ON D.ID_DEVOLUCAO_CLIENTE = "
     "DN.ID_DEVOLUCAO_CLIENTE WHERE D.SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY "
     "I.ID_DEVOLUCAO_CLIENTE_ITEM"},
    {{"DE"},
     "DE",
     "SELECT I.ID_ITEM_NOTA_DEVOLUCAO FROM KAPRO_PEC.ITEM_NOTA_DEVOLUCAO I JOIN "
     "KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO E ON E.ID_NOTA_DEVOLUCAO = I.ID_NOTA_DEVOLUCAO AND "
     "E.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_MAT.NOTA_DEVOLUCAO ND ON "
     "ND.ID_NOTA_DEVOLUCAO = E.ID_NOTA_DEVOLUCAO WHERE ND.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY "
     "I.ID_ITEM_NOTA_DEVOLUCAO"},
};

using edoc::Texto;

}  // namespace

TF_eDocContingenciaEPEC::TF_eDocContingenciaEPEC(TF_eDoc& manager, QWidget* owner)
    : TCF_Global_Form7(owner), Q_Nota(&manager.conn_), DS_Nota(&Q_Nota), manager_(manager) {
  setObjectName("F_eDocContingenciaEPEC");
  SetCaption("Documentos em Contingência EPEC não Autorizados");
  Q_Nota.SQL.SetText(kSqlNota);
  // SEL is computed by the SELECT and has no table column behind it, so the ticks are kept as
  // cached edits of the set and last until it is reopened.
  Q_Nota.SetCachedUpdates(true);
  Q_Nota.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "#,0.00";
  };
  // Key 2 is emptied once per dialog, not per run, so the first list shows only situations P and
  // R, and documents handled later stay visible even after they are authorized.
  LimpaClausulaIn(manager_.conn_, 2);

  B_Transmitir = ToolBar1->AddButton("B_Transmitir", "&Transmitir", "Transmitir NFe");
  B_Resolver = ToolBar1->AddButton("B_Resolver", "&Resolver", "Resolver NFe");
  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localiza", "Localizar NFe");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  // Both buttons start the same run; the flag only decides whether each ticked document is
  // regenerated before it is sent.
  B_Transmitir->OnClick = [this] { transmitirNotas(false); };
  B_Resolver->OnClick = [this] { transmitirNotas(true); };
  B_Localiza->OnClick = [this] { AbreLista(); };
  B_Sair->OnClick = [this] { Close(); };

  lblEnviados = new ui::Label("lblEnviados", "", Client());
  lblAutorizados = new ui::Label("lblAutorizados", "", Client());
  lblErros = new ui::Label("lblErros", "", Client());
  DBGridNotas = new ui::DBGrid("DBGridNotas", Client());
  DBGridNotas->SetDataSource(&DS_Nota);
  DBGridNotas->SortOnTitleClick = true;
  ui::GridColumn sel = ui::GridColumn::Of("DBGridNotasSEL", "SEL", " ");
  sel.CheckBox = true;
  sel.Width = 28;
  ui::GridColumn valor = ui::GridColumn::Of("DBGridNotasValor", "VALOR_TOTAL", "Valor Total");
  valor.Width = 90;
  DBGridNotas->SetColumns(
      {sel, ui::GridColumn::Of("DBGridNotasMod", "MODELO", "Mod."),
       ui::GridColumn::Of("DBGridNotasEsp", "ESPECIE", "Esp."),
       ui::GridColumn::Of("DBGridNotasSerie", "SERIE", "Serie "),
       ui::GridColumn::Of("DBGridNotasDoc", "NUMERO_DOCUMENTO", "Documento"),
       ui::GridColumn::Of("DBGridNotasChave", "ID_NOTA_FISCAL", "Chave"),
       ui::GridColumn::Of("DBGridNotasModo", "MODO", "Modo "),
       ui::GridColumn::Of("DBGridNotasSit", "SITUACAO_NOTA", "Situação"),
       ui::GridColumn::Of("DBGridNotasDest", "ID_ENTIDADE_DEST", "Destinatário"),
       ui::GridColumn::Of("DBGridNotasNome", "NOME_DEST", "Razão Social"),
       ui::GridColumn::Of("DBGridNotasEmissao", "DATA_EMISSAO", "Emissão"),
       ui::GridColumn::Of("DBGridNotasSaida", "DATA_SAIDA_ENTRADA", "Saída/Entrada"), valor,
       ui::GridColumn::Of("DBGridNotasCategoria", "CATEGORIA", "Categoria "),
       ui::GridColumn::Of("DBGridNotasCriacao", "CRIACAO", "Usuário Criação"),
       ui::GridColumn::Of("DBGridNotasChaveAcesso", "CHAVE_ACESSO", "Chave de Acesso")});
  btnSelecionarTodos = new ui::Button("btnSelecionarTodos", "Selecionar Todos", Client());
  btnDesmarcarTodos = new ui::Button("btnDesmarcarTodos", "Desmarcar Todos", Client());
  btnInverterSelecao = new ui::Button("btnInverterSelecao", "Inverter Seleção", Client());
  btnSelecionarTodos->OnClick = [this] { marcarNotas(1); };
  btnDesmarcarTodos->OnClick = [this] { marcarNotas(0); };
  btnInverterSelecao->OnClick = [this] { marcarNotas(2); };
  btnExportarExcel = new ui::Button("btnExportarExcel", "Exportar para Excel", Client());
  btnExportarExcel->setVisible(false);
  btnExportarExcel->OnClick = [this] {
    if (Q_Nota.Active() && !Q_Nota.IsEmpty()) ExportaGridExcel(*DBGridNotas);
  };
  auto* grupo = new ui::GroupBox("GroupBoxProgresso", "Progresso", Client());
  RichProgresso = new QTextEdit(grupo);
  RichProgresso->setObjectName("RichProgresso");
  RichProgresso->setReadOnly(true);
  ui::Lay(grupo, ui::Column({ui::Grow(RichProgresso)}));
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Row({new ui::Label("LabelEnviados", "Documentos Enviados:", Client()), lblEnviados,
                    new ui::Label("LabelAutorizados", "Autorizados:", Client()), lblAutorizados,
                    new ui::Label("LabelErros", "Com Erro:", Client()), lblErros, ui::Stretch()}),
           ui::Grow(DBGridNotas, 3),
           ui::Row({btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao, ui::Stretch(),
                    btnExportarExcel}),
           ui::Grow(grupo, 2)}));
  // The manager walks its selection: each document it reaches is one more passed (its walks
  // back over the selection afterwards count nothing new).
  manager_.Q_NFeSelecionada.AfterScroll = [this](data::DataSet& q) {
    // Outside a run the manager's scrolling must not count, and at the end of the set there is no
    // new document to add.
    if (!vEnviandoSefaz || q.Eof()) return;
    passados_.insert(q.FieldByName("ID_NOTA_FISCAL").AsInteger());
    // The set holds each id once, so passing three documents and walking back still gives 3. The
    // cap keeps the count from exceeding the total that the label shows beside it.
    qtdEnvio =
        std::min(static_cast<int>(passados_.size()), Q_Nota.Active() ? Q_Nota.RecordCount() : 0);
    AtualizaContadores();
  };
  OnShow = [this] { FormShow(); };
  resize(980, 560);
}

TF_eDocContingenciaEPEC::~TF_eDocContingenciaEPEC() {
  // The handler captures this dialog but sits on the manager's query, which lives on; left in
  // place, the next scroll would call into a destroyed object.
  manager_.Q_NFeSelecionada.AfterScroll = nullptr;
  DestroyControls();
}

void TF_eDocContingenciaEPEC::FormShow() {
  AbreLista();
}

void TF_eDocContingenciaEPEC::AbreLista() {
  // Reopening drops the user's ticks: SEL is worked out again from the situation, so P, D and R
  // come back ticked and the others unticked.
  Q_Nota.Close();
  Q_Nota.Open();
  AtualizaContadores();
}

// Counts by walking Q_Nota itself. Rows with situations A, R, P and D give one authorized and two
// with error, since P counts as an error and D as neither. A closed set gives zeros.
void TF_eDocContingenciaEPEC::AtualizaContadores() {
  int total = 0, autorizados = 0, erros = 0;
  if (Q_Nota.Active()) {
    total = Q_Nota.RecordCount();
    // The scroll handler calls this in the middle of a run, so the current row is remembered and
    // restored, and the controls are disabled so that the grid does not follow the walk.
    const int atual = Q_Nota.RecNo();
    Q_Nota.DisableControls();
    for (Q_Nota.First(); !Q_Nota.Eof(); Q_Nota.Next()) {
      const std::string s = Texto(Q_Nota.FieldByName("SITUACAO"));
      if (s == "A") ++autorizados;
      if (s == "R" || s == "P") ++erros;
    }
    if (atual > 0) Q_Nota.SetRecNo(atual);
    Q_Nota.EnableControls();
  }
  lblEnviados->setText(
      QString::fromStdString(std::to_string(qtdEnvio) + " / " + std::to_string(total)));
  lblAutorizados->setText(QString::number(autorizados));
  lblErros->setText(QString::number(erros));
}

// Modo 1 ticks, 0 unticks and 2 inverts: ticks of 1, 0, 1 become 0, 1, 0. Rows hidden by the
// grid's filter keep the tick they had.
void TF_eDocContingenciaEPEC::marcarNotas(int modo) {
  if (!Q_Nota.Active()) AbreLista();
  Q_Nota.First();
  // The rows the grid shows, in its order: its filter and sort decide which are touched.
  ui::DataSetModel& grade = *DBGridNotas->Model();
  // Despite its name this column holds ID_NOTA_FISCAL, the key used by Locate below, and not the
  // access key.
  const int chave = grade.ColumnIndex("DBGridNotasChave");
  std::vector<Variant> ids;
  // The ids are collected before any edit, because changing SEL could move or hide rows in a grid
  // sorted or filtered by it.
  for (int linha = 0; linha < grade.rowCount(); ++linha) ids.push_back(grade.Value(linha, chave));
  for (const Variant& id : ids) {
    if (!Q_Nota.Locate("ID_NOTA_FISCAL", {id}, {})) continue;
    const bool marcado = Texto(Q_Nota.FieldByName("SEL")) == "1";
    Q_Nota.Edit();
    Q_Nota.FieldByName("SEL").SetValue(Variant(modo == 2 ? (marcado ? 0 : 1) : modo));
    Q_Nota.Post();
  }
}

// Rebuilds the header first and then the items of every source that matches the origin. An error
// is passed on to the caller after the cleanup.
void TF_eDocContingenciaEPEC::regerarNFe(const Variant& sequencialNota, const std::string& origem) {
  db::Connection& conn = manager_.conn_;
  // A transaction already open belongs to the caller: it is joined here, and its commit or
  // rollback is left to whoever began it.
  const bool propria = !conn.InTransaction();
  // Switched on before the work and off again on both the normal and the error path below; a new
  // early exit would have to do the same.
  conn.ExecSQL("BEGIN KAPRO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
  if (propria) conn.StartTransaction();
  try {
    conn.ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(:N, :O, 1); END;",
                 {sequencialNota, Variant(origem)});
    for (const ItensOrigem& fonte : kItensOrigem) {
      if (std::find(fonte.origens.begin(), fonte.origens.end(), origem) == fonte.origens.end())
        continue;
      // The keys are read in full and the query closed before the first GERAR_ITEM_NFE, so no
      // cursor is open on the source table while the procedures run.
      std::vector<Variant> itens;
      auto q = conn.Prepare(fonte.sql);
      q->SetParam("N", sequencialNota);
      q->Execute();
      while (q->Next()) itens.push_back(q->Value(0));
      q->Close();
      for (const Variant& item : itens)
        conn.ExecSQL("BEGIN KAPRO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE(:I, :O, 1); END;",
                     {item, Variant(fonte.tipo)});
    }
    if (propria) conn.Commit();
  } catch (...) {
    if (propria) conn.Rollback();
    conn.ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
    throw;
  }
  conn.ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
}

void TF_eDocContingenciaEPEC::habilitaBotoes(bool habilitar) {
  B_Transmitir->setEnabled(habilitar);
  B_Resolver->setEnabled(habilitar);
}

// Ticked documents are prepared one by one, then sent together. If regenerating the third fails,
// nothing is sent, but with no outer transaction the first two stay regenerated, as each was
// committed by itself.
void TF_eDocContingenciaEPEC::transmitirNotas(bool regenerar) {
  habilitaBotoes(false);
  vEnviandoSefaz = true;
  try {
    if (!Q_Nota.Active()) AbreLista();
    db::Connection& conn = manager_.conn_;
    // Key 1 holds this run's documents only and so is emptied each time; key 2 is left to
    // accumulate, as the list's query depends on it.
    LimpaClausulaIn(conn, 1);
    LimpaClausulaIn(conn, 10);
    for (Q_Nota.First(); !Q_Nota.Eof(); Q_Nota.Next()) {
      if (Texto(Q_Nota.FieldByName("SEL")) != "1") continue;
      if (regenerar)
        regerarNFe(Q_Nota.FieldByName("SEQUENCIAL_NOTA").Value(),
                   Texto(Q_Nota.FieldByName("ORIGEM")));
      const Variant id = Q_Nota.FieldByName("ID_NOTA_FISCAL").Value();
      InsereClausulaIn(conn, 1, id);
      InsereClausulaIn(conn, 2, id);
    }
    // Reset before the selection is reopened, because its scrolling already counts documents once
    // vEnviandoSefaz is set.
    qtdEnvio = 0;
    passados_.clear();
    RichProgresso->clear();
    QTextCharFormat aviso;
    aviso.setForeground(QColor(255, 0, 0));
    aviso.setFontWeight(QFont::Bold);
    QTextCursor(RichProgresso->document()).insertText("Aguarde o processamento em vermelho", aviso);
    // An open query would keep the rows of the previous run, so it is closed and executed again.
    manager_.Q_NFeSelecionada.Close();
    manager_.Q_NFeSelecionada.Open();
    manager_.Q_NFeSelecionada.First();
    // Only the ticked documents: the manager's selection, never the whole list.
    manager_.resolverNFeFacade(manager_.Q_NFeSelecionada);
    // Replaces the whole text, the red waiting notice included, with the manager's log; the
    // closing line must therefore be added after this.
    RichProgresso->setHtml(manager_.RichProgresso->toHtml());
    QTextCharFormat normal;
    normal.setForeground(QColor(0, 0, 0));
    normal.setFontWeight(QFont::Normal);
    // A new cursor starts at the beginning of the document, so it is moved to the end first. The
    // explicit black format keeps the line from taking the colour of the log's last text.
    QTextCursor fim(RichProgresso->document());
    fim.movePosition(QTextCursor::End);
    fim.insertBlock();
    fim.insertText("Processo Concluído", normal);
    // Authorized documents return through key 2 without a tick, while those still rejected come
    // back ticked, ready for another attempt.
    AbreLista();
  } catch (...) {
    // The same restoring as on success, so that a failed run leaves the buttons usable and the
    // scroll handler idle; the list is not reopened and keeps its ticks.
    habilitaBotoes(true);
    vEnviandoSefaz = false;
    RichProgresso->setFocus();
    throw;
  }
  habilitaBotoes(true);
  vEnviandoSefaz = false;
  RichProgresso->setFocus();
}

}  // namespace kapro
