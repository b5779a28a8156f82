// The NFS-e tab of the server-mode manager: the service invoices of a list key in their grid,
// the form shown on that tab alone, and the buttons that the tab sends to the NFS-e operations
// (send with the key dialog, resolve, the fixed status, the e-mail re-send).
#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/nfse_edoc.h"
#include "edoc/prompts_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The service invoices of the view (list key 11), pre-marked in typing or processing. The view
// keeps its notes under a key of its own: the caller's key 10 also carries the selection's
// receivable titles to the boleto step, which would empty the list when it is reopened.
const char* const kSqlNFSe =
    "SELECT CASE WHEN N.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, N.MODELO_NF MODELO, "
    "N.ESPECIE, N.SERIE, N.NUMERO_DOCUMENTO, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(N.SITUACAO), 1, 100) SITUACAO_NOTA, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO), 1, 100) MODO, N.CATEGORIA, "
    "N.ID_ENTIDADE_DEST, D.ID_ENTIDADE CODIGO_ENTIDADE_DEST, N.NOME_DEST, N.DATA_EMISSAO, "
    "N.DATA_SAIDA_ENTRADA, N.VALOR_TOTAL, "
    "N.USUARIO_CRIACAO || ' ' || TO_CHAR(N.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI:SS') CRIACAO, "
    "N.ID_NOTA_FISCAL, N.CHAVE_ACESSO, N.SITUACAO, N.CODIGO_EMPRESA, N.TIPO_DOCUMENTO, "
    "N.FORMA_EMISSAO, S.SEQUENCIAL_NOTA_SAIDA, N.USUARIO_CRIACAO, "
    "(SELECT MIN(R.SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
    "WHERE R.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_TITULO_RECEBER, "
    "'' LINHA_DIGITAVEL "
    "FROM KAPRO_NFE.NOTA_FISCAL N "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 11) "
    "ORDER BY N.ESPECIE, N.SERIE, N.NUMERO_DOCUMENTO";

void Avisa(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

// Leaves the cursor on the first row, because the same selection is walked again by later steps.
// An empty selection gives an empty vector.
std::vector<int64_t> Notas(data::Query& selecao) {
  std::vector<int64_t> ids;
  for (selecao.First(); !selecao.Eof(); selecao.Next())
    ids.push_back(static_cast<int64_t>(selecao.FieldByName("ID_NOTA_FISCAL").AsFloat()));
  selecao.First();
  return ids;
}

}  // namespace

// Prepares the query and its grid without opening the query; PreparaNFSe opens it once list key 11
// is filled.
void TF_eDoc::MontaAbaNFSe() {
  Q_NFSe.SQL.SetText(kSqlNFSe);
  // SEL is an expression of the SELECT with no table column behind it, so the user's ticks can
  // live only in the dataset's cache, where selecionarNFSe reads them.
  Q_NFSe.SetCachedUpdates(true);
  Q_NFSe.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "#,0.00";
  };
  cxGridNFSeDBTb = new ui::DBGrid("cxGridNFSeDBTb", TabSheetNFSe);
  cxGridNFSeDBTb->SetDataSource(&DS_NFSe);
  ui::GridColumn sel = ui::GridColumn::Of("cxGridNFSeDBTbSEL", "SEL", " ");
  sel.CheckBox = true;
  sel.Width = 28;
  ui::GridColumn valor = ui::GridColumn::Of("cxGridNFSeDBTbValor", "VALOR_TOTAL", "Valor Total");
  valor.Width = 90;
  cxGridNFSeDBTb->SetColumns(
      {sel, ui::GridColumn::Of("cxGridNFSeDBTbEsp", "ESPECIE", "Esp"),
       ui::GridColumn::Of("cxGridNFSeDBTbSerie", "SERIE", "Série"),
       ui::GridColumn::Of("cxGridNFSeDBTbDoc", "NUMERO_DOCUMENTO", "Documento"),
       ui::GridColumn::Of("cxGridNFSeDBTbSit", "SITUACAO_NOTA", "Situação"),
       ui::GridColumn::Of("cxGridNFSeDBTbModo", "MODO", "Modo"),
       ui::GridColumn::Of("cxGridNFSeDBTbDest", "CODIGO_ENTIDADE_DEST", "Destinatário"),
       ui::GridColumn::Of("cxGridNFSeDBTbNome", "NOME_DEST", "Razão Social"),
       ui::GridColumn::Of("cxGridNFSeDBTbEmissao", "DATA_EMISSAO", "Emissão"), valor,
       ui::GridColumn::Of("cxGridNFSeDBTbUsuario", "USUARIO_CRIACAO", "Usuário Criação"),
       ui::GridColumn::Of("cxGridNFSeDBTbID", "ID_NOTA_FISCAL", "ID"),
       ui::GridColumn::Of("cxGridNFSeDBTbChave", "CHAVE_ACESSO", "Chave Acesso")});
  ui::Lay(TabSheetNFSe, ui::Column({ui::Grow(cxGridNFSeDBTb)}));
}

// Copies the notes of the caller's list key into key 11, the one the grid's query reads, and
// returns false when that query finds nothing, before the manager is configured.
bool TF_eDoc::PreparaNFSe(int chave) {
  MostraAba(TabSheetNFSe);
  data::Query entrada(&conn_);
  entrada.SQL.SetText("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :CHAVE");
  entrada.ParamByName("CHAVE").SetAsFloat(chave);
  entrada.Open();
  // The ids are held in memory before key 11 is cleared. Clearing first would lose them if the
  // caller's key were 11 itself.
  std::vector<Variant> notas;
  for (; !entrada.Eof(); entrada.Next()) notas.push_back(entrada.FieldByName("NUMERO").Value());
  // Without this the notes of an earlier opening would remain in the list and show up beside the
  // new ones.
  LimpaClausulaIn(conn_, 11);
  for (const Variant& nota : notas) InsereClausulaIn(conn_, 11, nota);
  Q_NFSe.Open();
  if (Q_NFSe.IsEmpty()) return false;
  configurarManager();
  VerificaVencimentoCertificado("nfse");
  carregarMotivosContingencia(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").AsString());
  AplicaLayout(SoImpressao(), 600);
  return true;
}

// The argument is used as a list key and not as the id of one note: the form registration below
// fills key 10 and passes 10.
void TF_eDoc::gerenciarNFSe(int id_nota_fiscal) {
  if (!PreparaNFSe(id_nota_fiscal)) {
    Avisa("Nenhum documento eletrônico (Próprio) a ser gerenciado");
    return;
  }
  ShowModal();
  carregarModosNFSe();
}

// Both tests are needed, since being the current page and having a visible tab are separate
// states. The native manager chooses its print, status and number-voiding paths by this answer.
bool TF_eDoc::abaNFSeAtiva() const {
  return PageControl1->isTabVisible(PageControl1->indexOf(TabSheetNFSe)) &&
         PageControl1->ActivePage() == TabSheetNFSe;
}

void TF_eDoc::carregarModosNFSe() {
  comboModo->clear();
  comboModo->addItem("Normal");
  comboModo->SetItemIndex(0);
}

// Turns the ticks of the grid into list keys: ticked notes go to key 1 and their receivable titles
// to key 10. With two notes ticked, one of them without a title, key 1 gets two numbers and key 10
// one. Both keys are emptied first, so nothing of an earlier selection survives.
data::Query& TF_eDoc::selecionarNFSe() {
  LimpaClausulaIn(conn_, 1);
  LimpaClausulaIn(conn_, 10);
  // The scan moves the grid's cursor, so the row is remembered here and restored after the loop.
  const auto pos = Q_NFSe.RecNo();
  for (Q_NFSe.First(); !Q_NFSe.Eof(); Q_NFSe.Next()) {
    if (Q_NFSe.FieldByName("SEL").AsString() != "1") continue;
    InsereClausulaIn(conn_, 1, Q_NFSe.FieldByName("ID_NOTA_FISCAL").Value());
    if (!Q_NFSe.FieldByName("SEQUENCIAL_TITULO_RECEBER").IsNull())
      InsereClausulaIn(conn_, 10, Q_NFSe.FieldByName("SEQUENCIAL_TITULO_RECEBER").Value());
  }
  Q_NFSe.SetRecNo(pos);
  // An open query keeps its old rows; closing it first makes it run again after the keys have
  // changed.
  Q_NFeSelecionada.Close();
  Q_NFeSelecionada.Open();
  return Q_NFeSelecionada;
}

std::unique_ptr<TNFSeEdoc> TF_eDoc::CriaNFSe(std::string cidade, TNFSeEdoc::Log log) {
  return std::make_unique<TNFSeEdoc>(conn_, cliente_, std::move(cidade), std::move(log));
}

// The callbacks capture this form, so the returned object must not outlive it. The callers here
// keep it in a local variable for the length of one operation.
std::unique_ptr<TNFSeEdoc> TF_eDoc::OperacoesNFSe() {
  auto nfse = CriaNFSe(Q_Parametros.FieldByName("CIDADE").AsString(),
                       [this](const std::string& texto, int cor) { exibirLog(texto, cor); });
  nfse->impressora = impressoraServidor();
  // The city hall may not return the note's key: the user types it for each RPS received.
  nfse->informaChave = [this](const std::string& numero) {
    TF_eDocSetaChaveNFSe dialogo(conn_, this);
    dialogo.edNFSe->setText(QString::fromStdString(numero));
    dialogo.ShowModal();
  };
  return nfse;
}

// Asks no service: it writes a fixed state and leaves Normal as the locked mode. The refresh
// button doubles as a guard, so while it is disabled a call changes nothing. The timer is stopped
// because a fixed status needs no periodic refresh.
void TF_eDoc::consultarStatusNFSe() {
  if (!btnAtualiza->isEnabled()) return;
  btnAtualiza->setEnabled(false);
  lblAmbiente->setText("Produção");
  comboModo->SetItemIndex(0);
  comboModo->setEnabled(false);
  GroupBoxMotivoContingencia->setVisible(false);
  lblSefaz->setText("-");
  lblScan->setText("-");
  TimerAtualizaStatus.stop();
  habilitaBotoes(true, false);
}

// Shared road of sending and resolving. "R" resolves and any other operation sends. The ids are
// taken out of the selection first, so the operations work on a plain list and not on the
// dataset's cursor.
void TF_eDoc::OperaNFSe(data::Query& selecao, const std::string& operacao) {
  const std::vector<int64_t> notas = Notas(selecao);
  const std::unique_ptr<TNFSeEdoc> nfse = OperacoesNFSe();
  // A refused selection ends here with a warning, before the status, the log or any note is
  // touched.
  try {
    nfse->validaSelecaoNFe(notas, operacao);
  } catch (const std::exception& e) {
    Avisa(e.what());
    return;
  }
  consultarStatusNFSe();
  LimpaLog();
  if (operacao == "R") {
    nfse->gerenciaResolucaoNFSe(notas);
  } else {
    nfse->gerenciaEnvioNFSe(notas);
    // The boleto step has its own catch because the notes have already gone through the send: its
    // failure becomes a red log line and the selection is still restored.
    try {
      gerenciarBoletosAposAutorizacao(selecao);
    } catch (const std::exception& e) {
      exibirLog(e.what(), kCorVermelho);
    }
  }
  restaurarSelecao(selecao);
}

void TF_eDoc::gerenciaEnvioNFSe(data::Query& selecao) {
  OperaNFSe(selecao, "E");
}

void TF_eDoc::gerenciaResolucaoNFSe(data::Query& selecao) {
  OperaNFSe(selecao, "R");
}

// Returns normally only when each selected note may be mailed; otherwise it warns and throws
// EAbort, which stops the caller. The whole selection is read first so that one message names all
// refused notes: documents 10 in "A", 11 in "P" and 12 in "D" give "11,12".
void TF_eDoc::verificaSelecaoReenviarEmailNFSe(data::Query& selecao) {
  if (selecao.IsEmpty()) {
    Avisa("Atenção! Selecione uma NFS-e para prosseguir! ");
    throw EAbort();
  }
  std::string recusadas;
  for (selecao.First(); !selecao.Eof(); selecao.Next()) {
    const std::string s = selecao.FieldByName("SITUACAO").AsString();
    if (s == "A" || s == "C") continue;
    if (!recusadas.empty()) recusadas += ",";
    recusadas += selecao.FieldByName("NUMERO_DOCUMENTO").AsString();
  }
  selecao.First();
  if (recusadas.empty()) return;
  Avisa("Para a(s) NFSe(s) " + recusadas +
        " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
        "NFSes Autorizadas ou Canceladas! ");
  throw EAbort();
}

// The check comes before the question, so a refused selection never reaches it, and the log is
// cleared only after a Yes.
void TF_eDoc::gerenciaReenvioemailsNFSe(data::Query& selecao) {
  verificaSelecaoReenviarEmailNFSe(selecao);
  if (ui::MessageDlg("Deseja reenviar o email da NFS-e?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  LimpaLog();
  gerenciaEnvioemailsNFSe(selecao);
}

// The buttons stay disabled while the mails go out. Both ways out enable them again; the catch
// does so and passes the exception on, which also ends the mailing of the remaining notes.
void TF_eDoc::gerenciaEnvioemailsNFSe(data::Query& query) {
  habilitaBotoes(false, false);
  try {
    const std::unique_ptr<TNFSeEdoc> nfse = OperacoesNFSe();
    for (query.First(); !query.Eof(); query.Next())
      nfse->enviarEmailNFSe(static_cast<int64_t>(query.FieldByName("ID_NOTA_FISCAL").AsFloat()),
                            query.FieldByName("NOME_DEST").AsString(),
                            query.FieldByName("NUMERO_DOCUMENTO").AsString(),
                            static_cast<int64_t>(query.FieldByName("ID_ENTIDADE_DEST").AsFloat()));
  } catch (...) {
    habilitaBotoes(true, false);
    throw;
  }
  habilitaBotoes(true, false);
}

namespace {

// Opened as the standalone-invoice screen opens it: the notes given under list key 10
// (NOTAS: their ids separated by commas).
const RegistraForm kRegistroNFSe("TF_eDoc_NFSe", {"CODIGO_EMPRESA", "NOTAS"},
                                 [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                   IImplementsEdoc* tela = nullptr;
                                   // obterTelaEdoc hands the form over through tela, which must be
                                   // filled before it is used below.
                                   obterTelaEdoc(0, tela, conn,
                                                 ArgumentoNumero(argumentos, "CODIGO_EMPRESA"));
                                   LimpaClausulaIn(conn, 10);
                                   const auto notas = argumentos.find("NOTAS");
                                   // Key 10 was just emptied, so without NOTAS the screen finds no
                                   // notes and warns. Empty pieces are skipped: "12,,15" inserts
                                   // 12 and 15. A piece that is not a number makes stod throw.
                                   if (notas != argumentos.end())
                                     for (const std::string& id : edoc::Campos(notas->second, ","))
                                       if (!edoc::Trim(id).empty())
                                         InsereClausulaIn(conn, 10, Variant(std::stod(id)));
                                   tela->gerenciarNFSe(10);
                                 });

}  // namespace

}  // namespace kapro
