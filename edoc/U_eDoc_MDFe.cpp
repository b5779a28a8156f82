// The MDF-e tab of the server-mode manager: the closed manifests of list key 16 in their grid,
// the marks, the send of a batch of manifests, their situations, the resolve, the service status
// and the emission mode; the events on authorised manifests (cancel, close, new driver) and the
// e-mail re-send, XML export, observations, trip listing and preview.
#include <map>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/grava_edoc.h"
#include "edoc/impressao_edoc.h"
#include "edoc/situacao_mdfe.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_mdfe.h"
#include "framework/app/form_registry.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

using edoc::Contem;
using edoc::Maiusculas;
using edoc::Trim;

namespace {

// The manifest columns of the grid and of the selection.
const char* const kColunasMDFe =
    "M.ID_MDFE, M.CODIGO_EMPRESA, M.NUMERO_MDFE, M.SERIE, "
    "NVL(M.MODELO_CODIGO_DOCUMENTO, '58') MODELO_CODIGO_DOCUMENTO, M.SITUACAO_MDFE, "
    "M.FORMA_EMISSAO, M.CHAVE_ACESSO, M.TIPO_EMITENTE, M.EMITENTE_CNPJ, "
    "M.EMITENTE_RAZAO_SOCIAL, M.EMITENTE_UF, M.EMITENTE_UF_CODIGO_IBGE, "
    "M.EMITENTE_MUNICIPIO_CODIGO, M.TOTAL_VALOR_MERCADORIA_TRANSP, M.TOTAL_PESO_BRUTO_CARGA, "
    "M.VEICULO1_PLACA, M.VEICULO2_PLACA, M.VEICULO3_PLACA, M.VEICULO4_PLACA, "
    "M.SEQUENCIAL_ROMANEIO, M.ID_CTE_VIAGEM, M.DATA_EMISSAO, M.CRIACAO_USUARIO, M.CRIACAO_DATA, "
    "M.USUARIO_CANCELAMENTO, M.DATA_CANCELAMENTO, M.DATA_AUTORIZACAO, M.USUARIO_TRANSMISSAO, "
    "SUBSTR(KAPRO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(M.SITUACAO_MDFE), 1, 100) DESCRICAO_SITUACAO, "
    "SUBSTR(KAPRO_FIS.PKG_MDFE.DESCRICAO_FORMA_EMISSAO(M.FORMA_EMISSAO), 1, 100) MODO, "
    "SUBSTR(KAPRO_FIS.PKG_MDFE.DESCRICAO_TIPO_EMITENTE(M.TIPO_EMITENTE), 1, 100) "
    "DESCRICAO_TIPO_EMITENTE, NVL(M.TOTAL_QUANTIDADE_CTE, 0) + NVL(M.TOTAL_QUANTIDADE_CT, 0) + "
    "NVL(M.TOTAL_QUANTIDADE_NFE, 0) + NVL(M.TOTAL_QUANTIDADE_NF, 0) TOTAL_QUANTIDADE_DOC, "
    "'' LINHA_DIGITAVEL";

// `sel` is the literal each row gets in SEL, so "1" opens the grid with the manifests marked and
// "0" with them unmarked. `onde` is pasted into the SQL as it is: it must be a condition written
// in the code, with outside values left to named parameters.
std::string SqlGrade(const char* sel, const std::string& onde) {
  return std::string("SELECT ") + sel + " SEL, 'MDF' ESPECIE, " + kColunasMDFe +
         " FROM KAPRO_FIS.MDFE M WHERE " + onde + " ORDER BY M.NUMERO_MDFE";
}

// Lists the closed ('F') manifests whose ids are under list key 16, which has to be filled before
// Q_MDFe opens. Built during static initialisation; kColunasMDFe is a plain literal pointer and is
// ready by then.
const std::string kSqlMDFe =
    SqlGrade("1",
             "M.ID_MDFE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 16) AND "
             "M.SITUACAO_FECHAMENTO = 'F'");

// Reads the manifests of list key 1 from the table, not from the grid, so a command sees their
// current situation. The LEFT JOIN keeps a manifest without a company row. With a null
// DATA_AUTORIZACAO, DATA_HORA_EVENTO is just 'T', because Oracle joins nulls as empty text.
const std::string kSqlMDFeSelecionado =
    std::string("SELECT ") + kColunasMDFe +
    ", M.NUMERO_PROTOCOLO, TO_CHAR(M.DATA_AUTORIZACAO, 'YYYY-MM-DD') || 'T' || "
    "TO_CHAR(M.DATA_AUTORIZACAO, 'HH24:MI:SS') DATA_HORA_EVENTO, M.ARQUIVO_MDFE, E.UF FROM "
    "KAPRO_FIS.MDFE M LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = M.CODIGO_EMPRESA "
    "WHERE M.ID_MDFE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) "
    "ORDER BY M.NUMERO_MDFE";

// The manifests of a load list's master load list, or of a trip's freight bill.
const char* const kDaViagem =
    "(M.SEQUENCIAL_ROMANEIO IN (SELECT NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) "
    "FROM KAPRO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) OR "
    "M.SEQUENCIAL_ROMANEIO IN (SELECT R.SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.ROMANEIO R JOIN "
    "KAPRO_VEN.ROMANEIO X ON NVL(X.SEQUENCIAL_ROMANEIO_MESTRE, X.SEQUENCIAL_ROMANEIO) = "
    "NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) WHERE X.SEQUENCIAL_ROMANEIO = "
    ":SEQUENCIAL_ROMANEIO) OR M.ID_CTE_VIAGEM = :ID_CTE_VIAGEM)";

const char* const kCamposConsulta =
    "Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,"
    "nmdf,serie,nprotcanc,dtencerramento,nprotenc";

// The event time of the database ("YYYY-MM-DD" "T" "HH24:MI:SS" and the issuer's zone) and the
// manifest's data an event needs.
const char* const kSqlEvento =
    "SELECT M.SITUACAO_MDFE, M.CHAVE_ACESSO, M.NUMERO_MDFE, M.NUMERO_PROTOCOLO, "
    "M.EMITENTE_UF_CODIGO_IBGE, M.EMITENTE_MUNICIPIO_CODIGO, M.JUSTIFICATIVA_CANCELAMENTO, "
    "TO_CHAR(SYSDATE, 'YYYY-MM-DD') || 'T' || TO_CHAR(SYSDATE, 'HH24:MI:SS') || "
    "NVL(ES.FUSO_HORARIO, '-03:00') DATA_HORA_EVENTO, TO_CHAR(NVL(M.DATA_ENCERRAMENTO, SYSDATE), "
    "'YYYY-MM-DD') DATA_ENCERRAMENTO_MDFE, NVL(ES.FUSO_HORARIO, '-03:00') FUSO_HORARIO FROM "
    "KAPRO_FIS.MDFE M LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = M.EMITENTE_UF WHERE M.ID_MDFE = "
    ":ID_MDFE";

using edoc::Aviso;
using edoc::Confirma;
using edoc::Texto;

// Each opening takes SYSDATE again, so the event time is that of this call. An unknown id opens an
// empty result; AbreEventoAutorizado tests for it before reading a field.
void AbreEvento(data::Query& evento, double id) {
  evento.SQL.SetText(kSqlEvento);
  evento.ParamByName("ID_MDFE").SetAsFloat(id);
  evento.Open();
}

// The event's row of an authorised manifest; another warns that only those may be `verbo`-ed.
bool AbreEventoAutorizado(data::Query& evento, double id, const std::string& verbo) {
  AbreEvento(evento, id);
  if (!evento.IsEmpty() && !evento.FieldByName("SITUACAO_MDFE").IsNull() &&
      evento.FieldByName("SITUACAO_MDFE").AsString() == "A")
    return true;
  Aviso("Atenção! Somente é permitido " + verbo + " uma MDFe na situação \"Autorizada\"!");
  return false;
}

// Ids travel through this tab as double and are cast to int64_t for the edoc functions; whole
// numbers are exact up to 9007199254740992.
double IdMDFe(data::DataSet& q) {
  return q.FieldByName("ID_MDFE").AsFloat();
}

// The first `n` characters, trimmed (the audit rows of the answers).
std::string Inicio(const std::string& texto, size_t n = 1800) {
  return edoc::Trim(texto.substr(0, std::min(n, texto.size())));
}

// The lines of an answer, without their carriage returns and blank lines.
std::vector<std::string> LinhasResposta(const std::string& texto) {
  // "A\r\n\r\nB\r\n" gives the two lines A and B. Trim is used for the blank test alone: the lines
  // kept still have their outer spaces.
  std::vector<std::string> linhas;
  for (const std::string& l : edoc::Campos(SubstituiTexto(texto, "\r", ""), "\n"))
    if (!edoc::Trim(l).empty()) linhas.push_back(l);
  return linhas;
}

// The numbers of the selected manifests whose situation is not in `permitidas`, joined by
// `separador`.
std::string Recusadas(data::Query& q, const std::string& permitidas, const char* separador) {
  // An empty result means nothing was refused, which is also the case for an empty selection, so
  // the callers test IsEmpty themselves. With `permitidas` "A", manifests 10 (A), 11 (D) and 12
  // (empty situation) give "11,12".
  std::string lista;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string s = Texto(q.FieldByName("SITUACAO_MDFE"));
    if (!s.empty() && permitidas.find(s[0]) != std::string::npos) continue;
    if (!lista.empty()) lista += separador;
    lista += Texto(q.FieldByName("NUMERO_MDFE"));
  }
  // Leaves the cursor on the first row for callers that read the selection next.
  q.First();
  return lista;
}

// A form body of NAME=VALUE pairs joined by "&", each value form-encoded.
std::string CorpoEvento(const std::vector<std::pair<const char*, std::string>>& campos) {
  std::string corpo;
  // Names go out as written; values are encoded so that an "&" or "=" inside a justification
  // cannot start another pair.
  for (const auto& [nome, valor] : campos) {
    if (!corpo.empty()) corpo += "&";
    corpo += std::string(nome) + "=" + net::FormEncode(valor);
  }
  return corpo;
}

}  // namespace

void TF_eDoc::MontaAbaMDFe() {
  TabSheetMDFe = PageControl1->AddPage("TabSheetMDFe", "MDFe");
  Q_MDFe.SQL.SetText(kSqlMDFe);
  // SEL is a literal of the SELECT and no column of KAPRO_FIS.MDFE, so the marks are edits that
  // stay in the dataset's cache.
  Q_MDFe.SetCachedUpdates(true);
  Q_MDFe.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("TOTAL_VALOR_MERCADORIA_TRANSP").DisplayFormat = "#,0.00";
    q.FieldByName("TOTAL_QUANTIDADE_DOC").DisplayFormat = "#,0";
  };
  Q_MDFeSelecionado.SQL.SetText(kSqlMDFeSelecionado);
  Q_ObservacoesMDFe.SQL.SetText(
      "SELECT 'mdf' TIPO, INFORMACAO_COMPLEMENTAR OBSERVACOES, ID_MDFE FROM KAPRO_FIS.MDFE WHERE "
      "ID_MDFE = :ID_MDFE");
  Q_ObservacoesMDFe.SetCachedUpdates(true);  // the dialog writes
  cxGridDBTVMDFe = new ui::DBGrid("cxGridDBTVMDFe", TabSheetMDFe);
  cxGridDBTVMDFe->SetDataSource(&DS_MDFe);
  // percorrerMDFe walks the rows through this grid and falls back to the dataset's order when the
  // pointer is null.
  gradeMDFe = cxGridDBTVMDFe;
  ui::GridColumn sel = ui::GridColumn::Of("cxGridDBTVMDFeSEL", "SEL", " ");
  sel.CheckBox = true;
  sel.Width = 28;
  ui::GridColumn id = ui::GridColumn::Of("cxGridDBTVMDFeID", "ID_MDFE", "ID");
  id.Visible = false;
  ui::GridColumn valor =
      ui::GridColumn::Of("cxGridDBTVMDFeValor", "TOTAL_VALOR_MERCADORIA_TRANSP", "Valor Carga");
  valor.Width = 90;
  ui::GridColumn emissao = ui::GridColumn::Of("cxGridDBTVMDFeEmissao", "DATA_EMISSAO", "Emissão");
  emissao.Width = 130;
  cxGridDBTVMDFe->SetColumns(
      {sel, ui::GridColumn::Of("cxGridDBTVMDFeMod", "MODELO_CODIGO_DOCUMENTO", "Mod"),
       ui::GridColumn::Of("cxGridDBTVMDFeEsp", "ESPECIE", "Esp"),
       ui::GridColumn::Of("cxGridDBTVMDFeSerie", "SERIE", "Série"),
       ui::GridColumn::Of("cxGridDBTVMDFeDoc", "NUMERO_MDFE", "Documento"), id,
       ui::GridColumn::Of("cxGridDBTVMDFeSit", "DESCRICAO_SITUACAO", "Situação"),
       ui::GridColumn::Of("cxGridDBTVMDFeModo", "MODO", "Modo"),
       ui::GridColumn::Of("cxGridDBTVMDFeTipo", "DESCRICAO_TIPO_EMITENTE", "Tipo MDFe"),
       ui::GridColumn::Of("cxGridDBTVMDFeEmitente", "EMITENTE_RAZAO_SOCIAL", "Emitente"),
       ui::GridColumn::Of("cxGridDBTVMDFePlaca", "VEICULO1_PLACA", "Placa"), emissao, valor,
       ui::GridColumn::Of("cxGridDBTVMDFeUsuario", "CRIACAO_USUARIO", "Usuário Criação"),
       ui::GridColumn::Of("cxGridDBTVMDFeQtd", "TOTAL_QUANTIDADE_DOC", "Qtd Doc."),
       ui::GridColumn::Of("cxGridDBTVMDFeUsuCanc", "USUARIO_CANCELAMENTO", "Usuário Cancelamento"),
       ui::GridColumn::Of("cxGridDBTVMDFeDataCanc", "DATA_CANCELAMENTO", "Data Cancelamento"),
       ui::GridColumn::Of("cxGridDBTVMDFeChave", "CHAVE_ACESSO", "Chave Acesso")});
  btnEncerra = new ui::Button("btnEncerra", "Encerra", TabSheetMDFe);
  btnEncerra->OnClick = [this] { btnEncerraClick(); };
  btnInserirCondutor = new ui::Button("btnInserirCondutor", "Inserir Condutor", TabSheetMDFe);
  btnInserirCondutor->OnClick = [this] { btnInserirCondutorClick(); };
  ui::Lay(TabSheetMDFe, ui::Column({ui::Row({btnEncerra, btnInserirCondutor, ui::Stretch()}),
                                    ui::Grow(cxGridDBTVMDFe)}));
}

// ---- The tab and the marks ----

bool TF_eDoc::PreparaMDFe() {
  MostraAba(TabSheetMDFe);
  Panel4->setVisible(true);
  // Comes before configurarAbaMDFe, which tests whether the list is empty and reads the issuer
  // from its current row.
  abrirListagemMDFe();
  if (!configurarAbaMDFe()) return false;
  VerificaVencimentoCertificado("mdfe");
  return true;
}

bool TF_eDoc::configurarAbaMDFe() {
  btnEncerra->setVisible(true);
  btnPreview->setVisible(true);
  btnExportaXml->setVisible(true);
  for (ui::Button* b : {btnInserirCondutor, btnInutiliza, btnDocumentos, BtnCertificados,
                        btnComprovante, btnComprovantePy, btnTermoCompromisso})
    b->setVisible(false);
  LblDanfeDacte->setText("DAMDFE");
  LblDanfeDacte->setVisible(true);
  if (Q_MDFe.IsEmpty()) return false;
  configurarManager(SoNumeros(Texto(Q_MDFe.FieldByName("EMITENTE_CNPJ"))));
  carregarMotivosContingencia(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").AsString());
  comboModo->SetItems({"Normal", "Contingência"});
  // Index 0 is Normal and index 1 Contingência; formaEmissaoMDFe depends on this order of the
  // items.
  comboModo->SetItemIndex(0);
  comboModo->setEnabled(true);
  btnImprime->setEnabled(true);
  btnPreview->setEnabled(true);
  return true;
}

void TF_eDoc::gerenciarMDFe() {
  if (!PreparaMDFe()) {
    Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
    return;
  }
  // The service's environment and situation shown as the manager opens, as "Atualiza" asks.
  btnAtualiza->Click();
  ShowModal();
}

bool TF_eDoc::mdfeVisivel() const {
  return PageControl1->isTabVisible(PageControl1->indexOf(TabSheetMDFe)) &&
         PageControl1->ActivePage() == TabSheetMDFe;
}

// habilitaEdocViagem leaves a trip's SQL in Q_MDFe; this puts the list of key 16 back. The query
// is closed before its text changes, and an unchanged text is not set again.
void TF_eDoc::abrirListagemMDFe() {
  Q_MDFe.Close();
  if (Q_MDFe.SQL.Text() != kSqlMDFe) Q_MDFe.SQL.SetText(kSqlMDFe);
  Q_MDFe.Open();
}

// Runs `linha` with Q_MDFe positioned on each record the grid's model holds, in the grid's order,
// then goes back to the row that was current. `linha` must not reopen the query, since the model's
// positions are being walked.
void TF_eDoc::percorrerMDFe(const std::function<void()>& linha) {
  if (!Q_MDFe.Active()) return;
  const int atual = Q_MDFe.RecNo();
  if (gradeMDFe) {
    ui::DataSetModel* modelo = gradeMDFe->Model();
    for (int l = 0; l < modelo->rowCount(); ++l)
      if (const int posicao = modelo->RecordPosition(l); posicao >= 0) {
        // The model's positions start at 0 and RecNo at 1, so position 4 is record 5; a negative
        // position has no record and is skipped.
        Q_MDFe.SetRecNo(posicao + 1);
        linha();
      }
  } else {
    for (Q_MDFe.First(); !Q_MDFe.Eof(); Q_MDFe.Next()) linha();
  }
  if (atual > 0) Q_MDFe.SetRecNo(atual);
}

// Puts the marked ids under list key 1 and reopens Q_MDFeSelecionado, which selects by that key.
// It returns a reference to the member, so a later call changes the rows under anyone still
// holding an earlier result. With nothing marked the result is open and empty.
data::Query& TF_eDoc::selecionarMDFe() {
  LimpaClausulaIn(conn_, 1);
  // The ids are collected during the walk and written afterwards, so that no statement runs while
  // the cursor is being moved.
  std::vector<Variant> ids;
  percorrerMDFe([&] {
    if (Texto(Q_MDFe.FieldByName("SEL")) == "1") ids.push_back(Variant(IdMDFe(Q_MDFe)));
  });
  for (const Variant& id : ids) InsereClausulaIn(conn_, 1, id);
  Q_MDFeSelecionado.Close();
  Q_MDFeSelecionado.Open();
  return Q_MDFeSelecionado;
}

// Reopens the list before marking, which drops the cached marks and brings in situations changed
// since. `valor` is 1 to mark and 0 to clear.
void TF_eDoc::marcarTodosMDFe(int valor) {
  Q_MDFe.Close();
  Q_MDFe.Open();
  for (Q_MDFe.First(); !Q_MDFe.Eof(); Q_MDFe.Next()) {
    Q_MDFe.Edit();
    Q_MDFe.FieldByName("SEL").SetValue(Variant(valor));
    Q_MDFe.Post();
  }
  Q_MDFe.First();
}

void TF_eDoc::inverterSelecaoMDFe() {
  if (!Q_MDFe.Active()) return;
  for (Q_MDFe.First(); !Q_MDFe.Eof(); Q_MDFe.Next()) {
    const bool marcado = Texto(Q_MDFe.FieldByName("SEL")) == "1";
    Q_MDFe.Edit();
    Q_MDFe.FieldByName("SEL").SetValue(Variant(marcado ? 0 : 1));
    Q_MDFe.Post();
  }
  Q_MDFe.First();
}

// Used after a command, in its success and error paths: reloads the list with the new situations
// and marks the manifests of `selecao` again. An open transaction is rolled back first, so
// whatever the caller wants kept has to be committed before the call.
void TF_eDoc::remarcarMDFe(data::DataSet& selecao) {
  try {
    std::vector<Variant> ids;
    if (selecao.Active())
      for (selecao.First(); !selecao.Eof(); selecao.Next()) ids.push_back(Variant(IdMDFe(selecao)));
    if (conn_.InTransaction()) conn_.Rollback();
    Q_MDFe.Close();
    Q_MDFe.Open();
    for (const Variant& id : ids) {
      // A manifest no longer listed is skipped.
      if (!Q_MDFe.Locate("ID_MDFE", {id}, {})) continue;
      Q_MDFe.Edit();
      Q_MDFe.FieldByName("SEL").SetValue(Variant(1));
      Q_MDFe.Post();
    }
  } catch (const std::exception& e) {
    // Logged and swallowed: callers run this inside their own catch blocks, where a second
    // exception would hide the first error.
    exibirLog(e.what(), kCorPreto);
  }
}

// Returns false for an unknown id and leaves both output arguments untouched. An empty model
// becomes "58", the same default kColunasMDFe applies with NVL.
bool TF_eDoc::obterEmpresaModeloMDFe(double id, double& empresa, std::string& modelo) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT CODIGO_EMPRESA, MODELO_CODIGO_DOCUMENTO FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :ID");
  q.ParamByName("ID").SetAsFloat(id);
  q.Open();
  if (q.IsEmpty()) return false;
  empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat();
  modelo = Texto(q.FieldByName("MODELO_CODIGO_DOCUMENTO"));
  if (modelo.empty()) modelo = "58";
  return true;
}

// ---- The commands of the tab ----

void TF_eDoc::comandoMDFe(char comando) {
  // Runs for each command letter, also for 'S' and 'M', which do not use `q`. validaSelecaoMDFe
  // relies on it, because it reads Q_MDFeSelecionado directly.
  data::Query& q = selecionarMDFe();
  switch (comando) {
    case 'E':
      enviarMDFe(q);
      return;
    case 'R':
      resolverMDFe(q);
      return;
    case 'S':
      consultarStatusServicoMDFe();
      return;
    case 'M':
      alterarModoMDFe(formaEmissaoMDFe().descricao);
      return;
    case 'C':
      try {
        verificaSelecaoCancelamentoMDFe(q);
      } catch (const EAbort&) {
        return;
      }
      if (!Confirma("Deseja realmente Cancelar esta(s) MDFe(s)?")) return;
      habilitaBotoes(false, false);
      try {
        cancelarMDFe(q);
      } catch (const std::exception& e) {
        remarcarMDFe(q);
        exibirLog(e.what(), kCorVermelho);
      }
      habilitaBotoes(true, false);
      return;
    case 'L':
      try {
        verificaSelecaoReenviarEmailMDFe(q);
      } catch (const EAbort&) {
        return;
      }
      if (!Confirma("Deseja reenviar o email da MDFe?")) return;
      LimpaLog();
      gerenciaReenvioEmailsMDFe(q);
      return;
    // The braces give `pedido` and `pasta` their own scope; without them the later case labels
    // would jump over their initialisation, which C++ rejects.
    case 'X': {
      try {
        verificaSelecaoExportaXMLMDFe(q);
      } catch (const EAbort&) {
        return;
      }
      if (!Confirma("Deseja realmente Exportar o XML?")) return;
      ui::FileRequest pedido;
      pedido.kind = ui::FileRequest::Kind::Folder;
      pedido.title = "Exporta XML";
      const std::optional<std::string> pasta = ui::Dialogs().ChooseFile(pedido);
      if (!pasta) return;
      LimpaLog();
      habilitaBotoes(false, false);
      try {
        // exportarXmlMDFe throws on failure, so the first manifest that fails ends the loop and
        // the success line is skipped; files written before it stay.
        for (q.First(); !q.Eof(); q.Next())
          exportarXmlMDFe(Texto(q.FieldByName("CHAVE_ACESSO")), *pasta);
        exibirLog("", kCorVerde);
        exibirLog("Xml gerado com Sucesso no caminho: " + *pasta, kCorVerde);
      } catch (const std::exception& e) {
        exibirLog(e.what(), kCorVermelho);
      }
      habilitaBotoes(true, false);
      return;
    }
    case 'P':
    case 'T':
      imprimeMDFe(comando == 'P');
      return;
    case 'I':
      Aviso("Falta Desenvolver!");
      return;
    default:
      return;
  }
}

// Index 1 gives 2 and CONTINGENCIA; any other index, such as -1 for no choice, gives 1 and NORMAL.
// The text without accent is what exibirRetornoMDFe compares with and what comandoMDFe has
// alterarModoMDFe send to the server.
TFormaEmissao TF_eDoc::formaEmissaoMDFe() const {
  TFormaEmissao f;
  if (comboModo->ItemIndex() == 1) {
    f.codigo = 2;
    f.descricao = "CONTINGENCIA";
  } else {
    f.codigo = 1;
    f.descricao = "NORMAL";
  }
  f.MotivoContingencia = motivoContingencia();
  return f;
}

// 'E' demands situation D for the whole selection and another `op` demands P; one manifest outside
// it stops the batch. Sending in contingency also demands a reason that is not blank.
bool TF_eDoc::validaSelecaoMDFe(char op) {
  data::Query& q = Q_MDFeSelecionado;
  if (!q.Active() || q.IsEmpty()) {
    Aviso("Atenção! Selecione um MDFe para prosseguir! ");
    return false;
  }
  if (!Recusadas(q, op == 'E' ? "D" : "P", ",").empty()) {
    Aviso(op == 'E'
              ? "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão resolver "
                "caso tenha MDFe em Processamento."
              : "Atenção! Somente é permitido resolver MDFe em Processamento!\rUtilize o botão "
                "enviar caso tenha MDFe em Digitação.");
    return false;
  }
  if (op == 'E' && formaEmissaoMDFe().codigo == 2 && Trim(motivoContingencia()).empty()) {
    Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return false;
  }
  return true;
}

// ---- Send ----

void TF_eDoc::enviarMDFe(data::Query& q) {
  if (q.Active() && !q.IsEmpty()) {
    q.First();
    data::Query notas(&conn_);
    // Looks for an invoice of the same load list that blocks the manifest: A, T and C pass, and so
    // does D issued with form 2. A null situation counts as D and a null form as 1, so an invoice
    // with both null blocks. With a null SEQUENCIAL_ROMANEIO the comparison is never true and
    // nothing blocks.
    notas.SQL.SetText(
        "SELECT MIN(N.NUMERO_DOCUMENTO) NUMERO FROM KAPRO_FIS.MDFE M JOIN KAPRO_MAT.NOTA_SAIDA S "
        "ON S.SEQUENCIAL_ROMANEIO = M.SEQUENCIAL_ROMANEIO JOIN KAPRO_NFE.NOTA_FISCAL N ON "
        "N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE M.ID_MDFE = :ID_MDFE AND "
        "M.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND NVL(N.SITUACAO, 'D') NOT IN ('A', 'T', "
        "'C') AND NOT (NVL(N.SITUACAO, 'D') = 'D' AND NVL(N.FORMA_EMISSAO, 1) = 2)");
    notas.ParamByName("ID_MDFE").SetAsFloat(IdMDFe(q));
    notas.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(q.FieldByName("SEQUENCIAL_ROMANEIO").Value());
    notas.Open();
    // MIN without GROUP BY returns one row even when nothing matches, so the test is for null, not
    // for an empty result.
    if (!notas.FieldByName("NUMERO").IsNull()) {
      Aviso("Atenção! Não foi possível transmitir MDFe: Documento " +
            Texto(q.FieldByName("NUMERO_MDFE")) + "\r" +
            "Possui nota(s) em que a situação não está Autorizada, Cancelada ou Contingência.");
      return;
    }
  }
  try {
    if (!validaSelecaoMDFe('E')) return;
    if (!q.IsEmpty()) {
      // Besides testing the service, this can set comboModo to the server's mode, from which
      // transmitirLoteMDFe takes the emission form. An exception here stops the send before a
      // manifest is touched.
      consultarStatusServicoMDFe();
    }
    LimpaLog();
    TRetornoManager r;
    transmitirLoteMDFe(q, r);
    exibirLog("", kCorPreto);
    remarcarMDFe(q);
  } catch (const std::exception& e) {
    remarcarMDFe(q);
    exibirLog(e.what(), kCorVermelho);
  }
}

// Moves the manifests to processing one by one, joins their TX2 lines into one batch, sends it,
// then consults the server for each key answered and applies that result. The situation comes from
// the consult rows, not from the answer to the send. A manifest whose result fails is logged and
// the others go on; an error before that goes up to enviarMDFe.
void TF_eDoc::transmitirLoteMDFe(data::Query& q, TRetornoManager& r) {
  const std::string d = cliente_.Delimitador();
  for (const std::string& l : LinhasResposta(cliente_.Get("/ManagerAPIWeb/mdfe/modo?GetConfig=1")))
    if (Trim(l) == "NumeroAutomatico=1")
      throw Exception(
          "Atenção! Operação não permitida!\r    O ducumento MDF-e está com numeração\r      "
          "automática ativa no ManagerEdoc.");
  exibirLog("Montando lote de envio MDFe...", kCorPreto);
  const double numeroLote = edoc::gerarNumeroLoteMDFe(conn_);
  std::vector<std::string> lote = {"Formato=tx2"};
  // Read once, so the whole batch has one emission form.
  const TFormaEmissao forma = formaEmissaoMDFe();
  // The key each manifest was sent with: the build makes it again from the emission type.
  std::map<std::string, double> enviados;
  // A separate pass ahead of the next loop: if it throws for the last manifest, none of them has
  // been moved to processing.
  for (q.First(); !q.Eof(); q.Next())
    edoc::recusaReenvioMDFe(conn_, static_cast<int64_t>(IdMDFe(q)));
  for (q.First(); !q.Eof(); q.Next()) {
    edoc::TMDFe mdfe;
    mdfe.id_mdfe = static_cast<int64_t>(IdMDFe(q));
    // In process before its emission form is written: a manifest another desk sent or answered
    // since the checks keeps what that desk stored and stays out of the batch.
    if (const std::string recusa = edoc::setarSituacaoMDFeEnvio(conn_, mdfe.id_mdfe);
        !recusa.empty()) {
      exibirLog(recusa, kCorVermelho);
      continue;
    }
    // The emission form is stored before gerarTX2MDFe, and the key is read after it, because the
    // key depends on the emission type.
    gravarFormaEmissaoMDFe(IdMDFe(q), forma, mdfe);
    edoc::gerarTX2MDFe(conn_, mdfe, numeroLote, opcoesTx2);
    enviados[mdfe.chave_acesso] = IdMDFe(q);
    lote.insert(lote.end(), mdfe.MDFe.begin(), mdfe.MDFe.end());
    exibirLog("MDFe " + Texto(q.FieldByName("NUMERO_MDFE")) + " adicionado ao lote.", kCorPreto);
  }
  if (enviados.empty()) return;
  exibirLog("Enviando Lote...aguardando retorno da SEFAZ", kCorPreto);
  const std::string resposta =
      cliente_.Post("/ManagerAPIWeb/mdfe/envia", {{"arquivo", edoc::TextoTx2(lote)}});
  std::string auditoria =
      "Retorno MDFE - " + Texto(q.FieldByName("NUMERO_MDFE")) + " - " + Inicio(resposta);
  // Audited before validaException, so an answer that is an error is recorded too.
  GravaLogAuditoria(conn_, auditoria, "insert", "F_eDoc");
  edoc::validaException(resposta, d);
  // The key of each answer line; a contingency line starts with it.
  const auto chaveDa = [&d](const std::string& linha, bool sempre) {
    std::string resto = linha;
    if (sempre || (!Contem(linha, "999") && !Contem(Maiusculas(linha), Maiusculas("CONTINGÊNCIA"))))
      resto = edoc::Depois(linha, d);
    return Trim(edoc::Antes(resto, d));
  };
  // The consult asks for the return code too: its rows are read as every consult row is.
  std::string consultas;
  for (const std::string& linha : LinhasResposta(resposta)) {
    const std::string chave = chaveDa(linha, false);
    if (chave.empty()) continue;
    consultas += cliente_.Get(std::string("/ManagerAPIWeb/mdfe/consulta?") +
                              "Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,"
                              "dtCancelamento,dtAutorizacao,nmdf,serie,nprotcanc,dtEncerramento,"
                              "nprotenc,nlote&Filtro=chave=" +
                              net::FormEncode(chave)) +
                 "\n";
    std::string log =
        "Consulta MDFE - " + Texto(q.FieldByName("NUMERO_MDFE")) + " - " + Inicio(consultas);
    GravaLogAuditoria(conn_, log, "insert", "F_eDoc");
  }
  for (const std::string& linha : LinhasResposta(consultas)) {
    // A consult row has the send protocol first and the key second, hence true: the key is taken
    // after the first delimiter. With "," as delimiter, "55,KEY,100" gives KEY.
    const std::string chave = chaveDa(linha, true);
    const auto enviado = enviados.find(chave);
    // Keys that were not in this batch are ignored. Locate also moves `q` to the manifest, which
    // the IdMDFe(q) calls below depend on.
    if (enviado == enviados.end() || !q.Locate("ID_MDFE", {Variant(enviado->second)}, {})) continue;
    try {
      tratarRetornoDocumentoMDFe(IdMDFe(q), chave, r, forma.descricao, linha);
      // With false, an answer in D does not send the manifest back to typing; resolverMDFeChave
      // passes true for that.
      tratarRetornoMDFe(r, false);
      exibirRetornoMDFe(r);
    } catch (const std::exception& e) {
      edoc::TMDFe mdfe;
      gravarFormaEmissaoMDFe(IdMDFe(q), forma, mdfe);
      exibirLog(e.what(), kCorVermelho);
    }
  }
}

// Parses the answer line into `r`, then fills in what the caller knows: the id, the form's
// description and, if the line had none, the key. The contingency rules run last, on the completed
// result.
void TF_eDoc::tratarRetornoDocumentoMDFe(double id, const std::string& chave, TRetornoManager& r,
                                         const std::string& forma, const std::string& linha) {
  edoc::lerRetornoManager(linha, cliente_.Delimitador(), id, edoc::AbaEdoc::MDFe, r,
                          [this](const std::string& s) { return descricaoSituacaoMDFe(s); });
  r.id_documento = id;
  if (r.chaveAcesso.empty()) r.chaveAcesso = chave;
  r.descricaoFormaEmissao = forma;
  edoc::aplicaRegrasContingencia(r, linha, forma);
}

std::string TF_eDoc::descricaoSituacaoMDFe(const std::string& letra) {
  const Variant v = conn_.SelectValue(
      "SELECT SUBSTR(KAPRO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(:S), 1, 100) FROM DUAL",
      {Variant(letra)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Clears the contingency date and justification whatever the form, so what an earlier attempt
// stored does not stay on the row. Of `mdfe` just the description is set.
void TF_eDoc::gravarFormaEmissaoMDFe(double id, const TFormaEmissao& forma, edoc::TMDFe& mdfe) {
  Grava(conn_,
        "UPDATE KAPRO_FIS.MDFE SET FORMA_EMISSAO = :F, CONTINGENCIA_DATA = NULL, "
        "CONTINGENCIA_JUSTIFICATIVA = NULL WHERE ID_MDFE = :ID",
        {Variant(forma.codigo), Variant(id)}, "Problemas ao setar a forma de Emissão do MDFe! ");
  mdfe.descricaoFormaEmissao = forma.descricao;
}

// ---- Answers and situations ----

void TF_eDoc::tratarRetornoMDFe(TRetornoManager& r, bool resolve) {
  const double id = r.id_documento;
  // A late P or D for a manifest that respondidoMDFe reports as answered is dropped before the XML
  // or the situation is written, so it cannot undo the state already stored.
  if ((r.situacao == "P" || r.situacao == "D") &&
      edoc::respondidoMDFe(conn_, static_cast<int64_t>(id)))
    return;
  gravarXMLMDFe(r);
  if (r.situacao == "E") {
    setarSituacaoMDFeEncerrado(r);
  } else if (r.situacao == "A") {
    setarSituacaoMDFeAutorizado(r);
  } else if (r.situacao == "G") {
    setarSituacaoMDFeDenegado(id);
  } else if (r.situacao == "C") {
    setarSituacaoMDFeCancelado(id, r.chaveAcesso);
  } else if (r.situacao == "P") {
    setarSituacaoMDFeProcessamento(id);
  } else if (r.situacao == "D" && resolve) {
    // The database goes first: if the discard then fails, the row has already been written and the
    // exception tells of the server's copy.
    setarSituacaoMDFeDigitacao(id);
    descartarMDFe(r.chaveAcesso);
  }
}

// Uses the XML that came with the answer and consults the server when there is none. A failed
// request is swallowed, because the situation still has to be written without the file.
void TF_eDoc::gravarXMLMDFe(const TRetornoManager& r) {
  std::string xml = r.xmlDestinatario;
  if (xml.empty()) {
    try {
      xml = cliente_.Get(
          "/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=xml&Visao=TspdMDFe&Filtro=chave=" +
          net::FormEncode(r.chaveAcesso));
    } catch (const std::exception&) {
      xml.clear();
    }
  }
  // Text recognised as a server error becomes two blanks, which pass the empty test on the next
  // line: the column is overwritten with blanks, not with the error. An XML that is empty after
  // this leaves the stored file as it was.
  if (edoc::validaExceptionSemRetornarExcecao(xml)) xml = "  ";
  if (xml.empty()) return;
  Grava(conn_, "UPDATE KAPRO_FIS.MDFE SET ARQUIVO_MDFE = :X WHERE ID_MDFE = :ID",
        {Variant(xml), Variant(r.id_documento)}, "Problemas ao setar o XML no MDFe!\r");
}

void TF_eDoc::exibirRetornoMDFe(const TRetornoManager& r) {
  const std::string inicio = "MDFe: " + r.numero_documento + " : Resultado: ";
  const std::string s = r.situacao;
  // Tested first: a P in contingency is an expected result and shows green, while a P in normal
  // mode falls through to red. This branch leaves out the return code.
  if ((s == "P" && r.descricaoFormaEmissao == "CONTINGENCIA") || s == "C") {
    exibirLog(inicio + r.descricaoRetorno, kCorVerde);
    return;
  }
  const std::string linha = inicio + Trim(r.codigoRetorno) + "  " + r.descricaoRetorno;
  if (s == "P" || s == "D" || s == "G")
    exibirLog(linha, kCorVermelho);
  else if (s == "A" || s == "E")
    exibirLog(linha, kCorVerde);
  else
    exibirLog(linha, kCorPreto);
}

void TF_eDoc::setarSituacaoMDFeProcessamento(double id) {
  edoc::setarSituacaoMDFeProcessamento(conn_, static_cast<int64_t>(id));
}

void TF_eDoc::setarSituacaoMDFeAutorizado(const TRetornoManager& r) {
  edoc::setarSituacaoMDFeAutorizado(conn_, r);
}

// Grava already receives the prefix, so an Exception goes on unchanged and other standard
// exceptions get the prefix here. The denied and cancelled situations are written through this
// method.
void TF_eDoc::setarSituacaoMDFeReplicado(const std::string& sql, const std::vector<Variant>& v,
                                         const std::string& prefixo) {
  // The write goes inside the replication switch, which is turned off again on any error.
  try {
    conn_.ExecSQL("BEGIN KAPRO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
    try {
      Grava(conn_, sql, v, prefixo);
    } catch (...) {
      // Switched off before the rethrow, or the mode would still be on after the failed write.
      conn_.ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
      throw;
    }
    conn_.ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
  } catch (const Exception&) {
    throw;
  } catch (const std::exception& e) {
    throw Exception(prefixo + e.what());
  }
}

void TF_eDoc::setarSituacaoMDFeDenegado(double id) {
  setarSituacaoMDFeReplicado("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'G' WHERE ID_MDFE = :ID",
                             {Variant(id)}, "Problemas ao setar a MDFe para Denegada\r");
}

// Also puts the emission form back to 1, so a manifest returned to typing does not keep the
// contingency form.
void TF_eDoc::setarSituacaoMDFeDigitacao(double id) {
  Grava(conn_,
        "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'D', FORMA_EMISSAO = 1 WHERE ID_MDFE = :ID",
        {Variant(id)}, "Problemas ao setar a MDFe em digitação\r");
}

// Gathers two things before the write: the cancellation date from a consult, and the cancellation
// XML. They are not equal: an error in the consult goes up and nothing is written, while an error
// in the XML request leaves XML_CANCELAMENTO null and the cancellation is still recorded.
void TF_eDoc::setarSituacaoMDFeCancelado(double id, const std::string& chave) {
  TRetornoManager consulta;
  consultarMDFe(chave, consulta, id);
  std::string xml;
  try {
    xml = cliente_.Get(
        "/ManagerAPIWeb/mdfe/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdMDFe&Filtro="
        "chave=" +
        net::FormEncode(chave));
    edoc::validaException(xml, cliente_.Delimitador());
    // Drops the first 9 characters; a shorter text becomes empty instead of making substr throw.
    xml = xml.size() > 9 ? xml.substr(9) : std::string();
    const size_t fim = xml.find("</procCancMDFe>");
    // The closing tag has 15 characters, so a tag found at position 200 keeps 215 and cuts what
    // follows it. Without the tag the whole text is kept.
    if (fim != std::string::npos) xml = xml.substr(0, fim + 15);
  } catch (const std::exception&) {
    xml.clear();
  }
  setarSituacaoMDFeReplicado(
      "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'C', USUARIO_CANCELAMENTO = :U, "
      "XML_CANCELAMENTO = :X, DATA_CANCELAMENTO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS') WHERE "
      "ID_MDFE = :ID",
      {Variant(Trim(UsuarioBanco(conn_))), xml.empty() ? Variant::Null() : Variant(xml),
       consulta.dataCancelamento.empty() ? Variant::Null() : Variant(consulta.dataCancelamento),
       Variant(id)},
      "Problemas ao setar a MDFe Cancelado\r");
}

void TF_eDoc::setarSituacaoMDFeEncerrado(const TRetornoManager& r) {
  // encerrarMDFeId passes whatever the consult returned; without E the row keeps its situation and
  // no closing protocol is written.
  if (r.situacao != "E") return;
  Grava(conn_,
        "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'E', DATA_ENCERRAMENTO = TO_DATE(:D, "
        "'DD/MM/YYYY HH24:MI:SS'), NUMERO_PROTOCOLO_ENCERRAMENTO = :P, USUARIO_ENCERRAMENTO = :U "
        "WHERE ID_MDFE = :ID",
        {r.dataEncerramento.empty() ? Variant::Null() : Variant(r.dataEncerramento),
         Variant(r.protocoloEncerramento), Variant(Trim(UsuarioBanco(conn_))),
         Variant(r.id_documento)},
        "Problemas ao setar a MDFe para Encerrada\r");
}

void TF_eDoc::descartarMDFe(const std::string& chave) {
  try {
    const std::string r = cliente_.Post("/ManagerAPIWeb/mdfe/descarta", {{"chaveNota", chave}});
    edoc::validaException(r, cliente_.Delimitador());
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao descartar MDFe do Manager e-Doc!") + e.what());
  }
}

// ---- Consult, resolve, status and mode ----

void TF_eDoc::consultarMDFe(const std::string& chave, TRetornoManager& r, double id) {
  const std::string linha =
      cliente_.Get(std::string("/ManagerAPIWeb/mdfe/consulta?limite=1&") + kCamposConsulta +
                   "&Filtro=chave=" + net::FormEncode(chave));
  edoc::validaException(linha, cliente_.Delimitador());
  edoc::lerRetornoManager(edoc::Antes(SubstituiTexto(linha, "\r", ""), "\n"),
                          cliente_.Delimitador(), id, edoc::AbaEdoc::MDFe, r,
                          [this](const std::string& s) { return descricaoSituacaoMDFe(s); });
}

void TF_eDoc::resolverMDFe(data::Query& q) {
  LimpaLog();
  if (formaEmissaoMDFe().codigo != 1) {
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return;
  }
  try {
    if (!validaSelecaoMDFe('R')) return;
    if (!q.IsEmpty()) {
      consultarStatusServicoMDFe();
    }
    for (q.First(); !q.Eof(); q.Next()) {
      // A new result for each manifest, so no field of the previous answer is carried over.
      TRetornoManager r;
      resolverMDFeChave(IdMDFe(q), Texto(q.FieldByName("CHAVE_ACESSO")),
                        Texto(q.FieldByName("NUMERO_MDFE")), r);
      exibirLog("", kCorPreto);
    }
    remarcarMDFe(q);
  } catch (const std::exception& e) {
    remarcarMDFe(q);
    exibirLog(e.what(), kCorVermelho);
  }
}

// Asks the server where the manifest stands and calls resolve just for the pending states; for the
// others the consult's own answer is applied. A consult that returns A, for example, skips the
// request, and tratarRetornoMDFe records the authorisation. A standard exception ends in the log,
// not in the caller, so resolverMDFe goes on with the next manifest.
void TF_eDoc::resolverMDFeChave(double id, const std::string& chave, const std::string& numero,
                                TRetornoManager& r) {
  try {
    exibirLog("Consultando MDFe ...", kCorPreto);
    consultarMDFe(chave, r, id);
    const std::string s = Maiusculas(r.situacao);
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
      exibirLog("Setando parâmetros ...", kCorPreto);
      exibirLog("Resolvendo MDFe...", kCorPreto);
      std::string resposta;
      try {
        resposta = cliente_.Post("/ManagerAPIWeb/mdfe/resolve", {{"chaveNota", chave}});
        std::string auditoria = "Resolve MDFE - " + numero + " - " + Inicio(resposta);
        GravaLogAuditoria(conn_, auditoria, "insert", "F_eDoc");
        edoc::validaException(resposta, cliente_.Delimitador());
      } catch (const std::exception& e) {
        const std::string m = e.what();
        // A failed resolve puts the manifest back in typing, discards the server's copy unless the
        // server did not find it, and passes the message on to the outer catch, which logs it.
        setarSituacaoMDFeDigitacao(id);
        if (!Contem(m, "EspdManCTeHandleNotFoundException")) descartarMDFe(chave);
        throw Exception(m);
      }
      tratarRetornoDocumentoMDFe(id, chave, r, formaEmissaoMDFe().descricao,
                                 edoc::Antes(SubstituiTexto(resposta, "\r", ""), "\n"));
      if (r.numero_documento.empty()) r.numero_documento = numero;
    } else if (Trim(r.descricaoRetorno).empty()) {
      r.descricaoRetorno = "MDFe Resolvido, faça as correções e transmita novamente";
    }
    exibirLog("Processando retorno...", kCorPreto);
    // With true, a D moves the manifest back to typing and discards it on the server.
    tratarRetornoMDFe(r, true);
    exibirRetornoMDFe(r);
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

// The disabled button doubles as a guard: a call made while it is disabled returns at once,
// without a request or an error, so callers cannot take a normal return as a fresh status. On
// success the button stays disabled and TimerAtualizaStatus is started; on error it is enabled
// again and the exception goes up.
void TF_eDoc::consultarStatusServicoMDFe() {
  if (!btnAtualiza->isEnabled()) return;
  btnAtualiza->setEnabled(false);
  try {
    exibirLog("Consultando Status do Serviço...", kCorPreto);
    const std::string resposta = cliente_.Get("/ManagerAPIWeb/mdfe/status");
    // An expired certificate shows its failure panel; the status waits for the timer.
    if (verificaCertificadoVencido(resposta)) {
      btnAtualiza->setEnabled(false);
      return;
    }
    edoc::validaException(resposta, cliente_.Delimitador());
    const auto limpa = [](std::string t) {
      return Trim(SubstituiTexto(SubstituiTexto(t, "|", " "), ";", " "));
    };
    std::string s = Trim(SubstituiTexto(resposta, "\r\n", " "));
    // The text is consumed from left to right, so AMBIENTE=, MODOATUAL= and NORMAL= must come in
    // this order; each cut removes what the next one no longer needs.
    s = edoc::Depois(s, "AMBIENTE=");
    lblAmbiente->setText(QString::fromStdString(limpa(edoc::Antes(s, "MODOATUAL"))));
    s = edoc::Depois(s, "MODOATUAL=");
    // Ten characters are enough to find the word NORMAL, of which 6 are kept; otherwise 12 are,
    // the length of CONTINGENCIA. "Normal;NORMAL" gives "Normal" and index 0, "CONTINGENCIA;"
    // gives "CONTINGENCIA" and index 1.
    const std::string modo =
        Trim(s.substr(0, Contem(Maiusculas(s.substr(0, 10)), "NORMAL") ? 6 : 12));
    comboModo->SetItemIndex(modo == "Normal" ? 0 : 1);
    GroupBoxMotivoContingencia->setVisible(modo != "Normal");
    s = edoc::Depois(s, "NORMAL=");
    s = s.size() > 3 ? s.substr(3) : std::string();
    lblSefaz->setText(QString::fromStdString(limpa(edoc::Antes(s, "[Estatística]"))));
    // Clears what was logged before this call as well, so callers log their own steps after the
    // status.
    LimpaLog();
    TimerAtualizaStatus.start();
  } catch (const std::exception& e) {
    btnAtualiza->setEnabled(true);
    throw Exception(e.what());
  }
}

// Asks the server to change mode and adjusts the reason field once validaException has accepted
// the answer, so a refused change leaves the field to the status consult in the catch.
void TF_eDoc::alterarModoMDFe(const std::string& modo) {
  try {
    LimpaLog();
    exibirLog("Solicitando alteração de modo ...", kCorPreto);
    const std::string r = cliente_.Get("/ManagerAPIWeb/mdfe/modo?Modo=" + net::FormEncode(modo));
    exibirLog("recuperando retorno ...", kCorPreto);
    edoc::validaException(r, cliente_.Delimitador());
    exibirLog(Trim(edoc::Depois(r, cliente_.Delimitador())), kCorPreto);
    if (Maiusculas(modo) != "NORMAL") {
      GroupBoxMotivoContingencia->setVisible(true);
      ui::MessageDlg(
          "Modo de Emissão alterado com sucesso para Contingência \rInforme o Motivo da "
          "Contingência.",
          ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    } else {
      GroupBoxMotivoContingencia->setVisible(false);
      ui::MessageDlg("Modo de Emissão alterado com sucesso para Normal",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    }
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
    ui::MessageDlg(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no "
                               "campo Progresso!\r") +
                       e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    try {
      // Enabled first because consultarStatusServicoMDFe returns at once while the button is
      // disabled; the consult sets the combo back to the server's mode. Its own failure is just
      // logged.
      btnAtualiza->setEnabled(true);
      consultarStatusServicoMDFe();
    } catch (const std::exception& status) {
      exibirLog(status.what(), kCorVermelho);
    }
  }
}

// ---- Cancellation ----

void TF_eDoc::verificaSelecaoCancelamentoMDFe(data::Query& q) {
  tipoNotaCancelamento = "0";
  const std::string recusadas = Recusadas(q, "AE", ",");
  if (!recusadas.empty()) {
    Aviso("Não é permitido o cancelamento da(s) MDFe(s) " + recusadas +
          " pois somente é permitido o cancelamento de MDFe Autorizadas! ");
    throw EAbort();
  }
  // Recusadas returns nothing for an empty selection, so that case needs its own test.
  if (q.IsEmpty()) {
    Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
    throw EAbort();
  }
}

void TF_eDoc::cancelarMDFe(data::Query& q) {
  // Cleared before the dialog, so a confirmation left from an earlier cancellation cannot count
  // for this one.
  cancelamento_.cancelamento_nota = false;
  {
    // A justification dialog: no invoice of the cancellation's own checks is handed to it.
    data::Query semNotas(&conn_);
    TF_eDocCancelamento dialogo(*this, semNotas, this);
    dialogo.imprime = 0;
    dialogo.MemoJustificativaCancelamento->SetText("");
    dialogo.validaReimpressao(tipoNotaCancelamento);
    dialogo.ShowModal();
  }
  if (!cancelamento_.cancelamento_nota) return;
  LimpaLog();
  consultarStatusServicoMDFe();
  for (q.First(); !q.Eof(); q.Next()) cancelarMDFeId(IdMDFe(q));
  remarcarMDFe(q);
}

// Marks the manifest P, sends the event, and lets validaRetornoCancelamentoMDFe turn it into C
// when the server accepts. The situation is read again from the table first, so one changed since
// the selection is refused with a warning and the loop goes on with the next. A request error is
// thrown and ends the loop.
void TF_eDoc::cancelarMDFeId(double id) {
  data::Query evento(&conn_);
  if (!AbreEventoAutorizado(evento, id, "cancelar")) return;
  const std::string chave = Texto(evento.FieldByName("CHAVE_ACESSO"));
  const std::string momento = Texto(evento.FieldByName("DATA_HORA_EVENTO"));
  setarSituacaoMDFeProcessamento(id);
  mensagemRetorno.clear();
  exibirLog("Configurando Cancelamento...", kCorPreto);
  // The rows are written once the server has answered: no transaction waits on the request.
  const bool propria = !conn_.InTransaction();
  try {
    const std::string resposta = cliente_.PostCorpo(
        "/ManagerAPIWeb/mdfe/cancela", CorpoEvento({{"ChaveNota", chave},
                                                    {"Justificativa", cancelamento_.justificativa},
                                                    {"DHEvento", momento}}));
    exibirLog("Carregando dados Cancelamento...", kCorPreto);
    exibirLog("Recebendo Retorno...", kCorPreto);
    edoc::validaException(resposta, cliente_.Delimitador());
    // Opened after validaException: an answer that is an error raises with no transaction of this
    // method to undo.
    if (propria) conn_.StartTransaction();
    const bool cancelado = validaRetornoCancelamentoMDFe(resposta, id);
    if (propria) conn_.Commit();
    // Refused by its code: the manifest is consulted so that cancelamentoMDFeRecusado gets the
    // server's situation together with the refusal text.
    if (!cancelado) {
      TRetornoManager consulta;
      consultarMDFe(chave, consulta, id);
      cancelamentoMDFeRecusado(static_cast<int64_t>(id), consulta.situacao, mensagemRetorno);
    }
  } catch (const std::exception& e) {
    if (propria && conn_.InTransaction()) conn_.Rollback();
    throw Exception(e.what());
  }
}

// Reads protocol, code and message by position. The message may contain the delimiter, so the
// fields from the third on are joined again: with "," the answer "77,135,Evento registrado,
// vinculado" gives protocol 77, code 135 and "Evento registrado, vinculado". It does not commit;
// cancelarMDFeId does that when the transaction is its own.
bool TF_eDoc::validaRetornoCancelamentoMDFe(const std::string& retorno, double id) {
  const std::vector<std::string> campos =
      edoc::Campos(SubstituiTexto(Trim(retorno), "\r\n", ""), cliente_.Delimitador());
  const auto campo = [&campos](size_t n) { return n < campos.size() ? campos[n] : std::string(); };
  const std::string protocolo = campo(0), codigo = Trim(campo(1));
  std::string texto = campo(2);
  for (size_t i = 3; i < campos.size(); ++i) texto += cliente_.Delimitador() + campos[i];
  // Set before the code is tested, because a refusal needs the text in cancelarMDFeId.
  mensagemRetorno = texto;
  if (codigo != "135") return false;
  conn_.ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET NUMERO_PROTOCOLO_CANCELAMENTO = :P, JUSTIFICATIVA_CANCELAMENTO "
      "= :J, USUARIO_CANCELAMENTO = :U, DATA_CANCELAMENTO = SYSDATE, SITUACAO_MDFE = 'C' WHERE "
      "ID_MDFE = :ID",
      {Variant(protocolo), Variant(cancelamento_.justificativa), Variant(Trim(UsuarioBanco(conn_))),
       Variant(id)});
  exibirLog("", kCorVerde);
  exibirLog(texto, kCorVerde);
  return true;
}

// ---- Closing ----

void TF_eDoc::btnEncerraClick() {
  encerrarFacade();
}

void TF_eDoc::encerrarFacade() {
  if (!mdfeVisivel()) return;
  if (!Confirma("Deseja realmente Encerrar esta(s) MDFe(s)?")) return;
  LimpaLog();
  habilitaBotoes(false, false);
  data::Query& q = selecionarMDFe();
  try {
    encerrarMDFe(q);
  } catch (const std::exception& e) {
    remarcarMDFe(q);
    exibirLog("", kCorVermelho);
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
}

void TF_eDoc::encerrarMDFe(data::Query& q) {
  consultarStatusServicoMDFe();
  // An exception from one manifest ends the loop, and encerrarFacade then remarks the selection
  // and logs the error.
  for (q.First(); !q.Eof(); q.Next()) encerrarMDFeId(IdMDFe(q));
  remarcarMDFe(q);
}

// The closing is not taken from the event's answer: after it, the manifest is consulted, and
// setarSituacaoMDFeEncerrado writes the row if the consult says E. The manifest is not moved to P
// during the request, as it is in cancelarMDFeId.
void TF_eDoc::encerrarMDFeId(double id) {
  data::Query evento(&conn_);
  if (!AbreEventoAutorizado(evento, id, "encerrar")) return;
  const std::string chave = Texto(evento.FieldByName("CHAVE_ACESSO"));
  exibirLog("Configurando Encerramento...", kCorPreto);
  try {
    // The closing place sent is the issuer's state and city, and the date is DATA_ENCERRAMENTO or,
    // when that is null, the database's current day.
    const std::string resposta = cliente_.PostCorpo(
        "/ManagerAPIWeb/mdfe/encerra",
        CorpoEvento({{"ChaveNota", chave},
                     {"DHEvento", Texto(evento.FieldByName("DATA_HORA_EVENTO"))},
                     {"NumProtocolo", Texto(evento.FieldByName("NUMERO_PROTOCOLO"))},
                     {"SequenciaEvento", "1"},
                     {"DataEncerramento", Texto(evento.FieldByName("DATA_ENCERRAMENTO_MDFE"))},
                     {"CodUfEncerramento", Texto(evento.FieldByName("EMITENTE_UF_CODIGO_IBGE"))},
                     {"CodMunicipioEncerramento",
                      Texto(evento.FieldByName("EMITENTE_MUNICIPIO_CODIGO"))}}));
    exibirLog("Carregando dados Encerramento...", kCorPreto);
    exibirLog("Recebendo Retorno...", kCorPreto);
    edoc::validaException(resposta, cliente_.Delimitador());
    exibirLog(resposta, kCorVermelho);
    exibirLog("Processando retorno...", kCorPreto);
    TRetornoManager r;
    consultarMDFe(chave, r, id);
    setarSituacaoMDFeEncerrado(r);
    exibirRetornoMDFe(r);
  } catch (const std::exception& e) {
    avisoErroEventoMDFe("o Encerramento");
    throw Exception(e.what());
  }
}

// `evento` comes with its article, as in "o Encerramento" or "a Inserção do Condutor", because it
// follows "durante" directly.
void TF_eDoc::avisoErroEventoMDFe(const std::string& evento) {
  ui::MessageDlg("Ocorreu um erro durante " + evento +
                     " da MDFe.\rVerifique a mensagem destacada em vermelho no campo "
                     "\"Progresso\" !",
                 ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

// ---- New driver ----

void TF_eDoc::btnInserirCondutorClick() {
  data::Query& q = selecionarMDFe();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT F.CODIGO_FUNCIONARIO \"Código\", E.CPF_CNPJ \"CPF\", F.NOME \"Nome\" FROM "
      "KAPRO_RH.FUNCIONARIO F JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE WHERE "
      "F.CODIGO_FUNCAO IN (SELECT C.CODIGO_FUNCAO_MOTORISTA FROM KAPRO.CONFIG_KAPRO C)";
  a.OrderField = "Código";
  a.Style = pgWordSearch;
  const Variant codigo = pesquisa.Open(a);
  if (codigo.IsNullOrEmpty()) return;
  inserirCondutorMDFe(q, codigo);
}

// Sends the driver event for each selected manifest and stores the driver in MDFE_MOTORISTA after
// the server accepts. The driver is read once, before the loop, and a code without a match ends
// the method before a request. Each manifest has its own commit: if the third fails, the first two
// keep their driver.
void TF_eDoc::inserirCondutorMDFe(data::Query& q, const Variant& codigo) {
  data::Query condutor(&conn_);
  condutor.SQL.SetText(
      "SELECT E.ID_ENTIDADE, E.CPF_CNPJ, F.NOME FROM KAPRO_RH.FUNCIONARIO F JOIN "
      "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE WHERE F.CODIGO_FUNCIONARIO = :C");
  condutor.ParamByName("C").SetValue(codigo);
  condutor.Open();
  exibirLog("Configurando a Inserção do Condutor...", kCorPreto);
  if (condutor.IsEmpty()) {
    exibirLog("Condutor " + codigo.AsString() + "não localizado...", kCorVermelho);
    return;
  }
  // The event goes through the e-document server also in the native manager.
  if (!cliente_.Configurado()) TF_eDoc::configurarManager();
  const std::string nome = Texto(condutor.FieldByName("NOME"));
  const std::string cpf = SoNumeros(Texto(condutor.FieldByName("CPF_CNPJ")));
  for (q.First(); !q.Eof(); q.Next()) {
    // Stops at the first manifest that is not authorised; drivers inserted for the rows before it
    // remain.
    if (Texto(q.FieldByName("SITUACAO_MDFE")) != "A") {
      Aviso(
          "Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação "
          "\"Autorizada\"!");
      LimpaLog();
      return;
    }
    exibirLog("Configurando a Inserção do Condutor...", kCorPreto);
    // The event names the manifest being changed: its own time and authorisation protocol.
    data::Query evento(&conn_);
    AbreEvento(evento, IdMDFe(q));
    try {
      const std::string resposta = cliente_.PostCorpo(
          "/ManagerAPIWeb/mdfe/inccond",
          CorpoEvento({{"ChaveNota", Texto(q.FieldByName("CHAVE_ACESSO"))},
                       {"DHEvento", Texto(evento.FieldByName("DATA_HORA_EVENTO"))},
                       {"NumProtocolo", Texto(evento.FieldByName("NUMERO_PROTOCOLO"))},
                       {"SequenciaEvento", "1"},
                       {"Documento", "ICO"},
                       {"NomeCondutor", nome},
                       {"CPFCondutor", cpf}}));
      exibirLog("Carregando dados Condutor...", kCorPreto);
      exibirLog("Recebendo Retorno...", kCorPreto);
      edoc::validaException(resposta, cliente_.Delimitador());
      // The row after the server's answer: no transaction stays open across the request.
      if (!conn_.InTransaction()) conn_.StartTransaction();
      conn_.ExecSQL(
          "INSERT INTO KAPRO_FIS.MDFE_MOTORISTA (ID_MDFE_MOTORISTA, ID_MDFE, ID_ENTIDADE, NOME, "
          "CPF) VALUES (:ID, :M, :E, :N, :C)",
          {Variant(ProximoSequencial(conn_, "KAPRO_FIS.SQ_MDFE_MOTORISTA")), Variant(IdMDFe(q)),
           condutor.FieldByName("ID_ENTIDADE").Value(), Variant(nome), Variant(cpf)});
      conn_.Commit();
      exibirLog(Trim(edoc::Depois(resposta, cliente_.Delimitador())), kCorVerde);
    } catch (const std::exception& e) {
      avisoErroEventoMDFe("a Inserção do Condutor");
      if (conn_.InTransaction()) conn_.Rollback();
      exibirLog(e.what(), kCorVermelho);
      throw Exception(e.what());
    }
  }
}

// ---- E-mail, XML export, observations ----

void TF_eDoc::verificaSelecaoReenviarEmailMDFe(data::Query& q, bool canceladas) {
  // `canceladas` widens the accepted situations from A to A and C and changes the message to
  // match; comandoMDFe calls without it.
  const std::string recusadas = Recusadas(q, canceladas ? "AC" : "A", ",");
  if (!recusadas.empty()) {
    Aviso("Para a(s) mdfe(s) " + recusadas +
          " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
          "MDFes Autorizadas" +
          (canceladas ? " ou Canceladas" : "") + "! ");
    throw EAbort();
  }
  if (q.IsEmpty()) {
    Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
    throw EAbort();
  }
}

// reenviarEmailMDFe catches its own errors, so a failed manifest does not keep the next ones from
// being sent.
void TF_eDoc::gerenciaReenvioEmailsMDFe(data::Query& q) {
  for (q.First(); !q.Eof(); q.Next())
    reenviarEmailMDFe(Texto(q.FieldByName("CHAVE_ACESSO")), IdMDFe(q),
                      Texto(q.FieldByName("NUMERO_MDFE")));
}

// Sends one request per address found by emailsMDFe. An error on the second of three addresses
// ends this manifest: the first was sent, the third is not tried. With no address nothing is sent.
void TF_eDoc::reenviarEmailMDFe(const std::string& chave, double id, const std::string& numero) {
  try {
    exibirLog("Configurando envio de email...", kCorPreto);
    exibirLog("Carregando parâmetros...", kCorPreto);
    for (const std::string& para : edoc::emailsMDFe(conn_, id)) {
      const std::string corpo = edoc::CorpoLinhas(
          {{"EmailDestinatario", para},
           {"ChaveNota", chave},
           {"Assunto", "Envio de Manifesto Eletrônico de Documentos Fiscais"},
           {"Texto", "Segue em anexo o XML e o PDF do Manifesto Eletrônico de Documentos Fiscais"},
           {"AnexaPDF", "1"},
           {"EmailCCo", ""},
           {"EmailCC", ""}});
      exibirLog("Enviando email...", kCorPreto);
      const std::string resposta = cliente_.PostCorpo("/ManagerAPIWeb/mdfe/email", corpo);
      exibirLog("Recuperando retorno...", kCorPreto);
      edoc::validaException(resposta, cliente_.Delimitador());
      // The "OK," is taken out of the answer for the log: "OK,Enviado" for manifest 12 shows as
      // "Enviado! MDFe: 12 !" followed by the address.
      exibirLog(
          SubstituiTexto(resposta, "OK,", "") + "! MDFe: " + numero + " ! Destinatário :" + para,
          kCorVerde);
    }
  } catch (const std::exception& e) {
    habilitaBotoes(true, false);
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::verificaSelecaoExportaXMLMDFe(data::Query& q) {
  const std::string recusadas = Recusadas(q, "AC", ",");
  if (!recusadas.empty()) {
    Aviso("O(s) MDFe(s) " + recusadas +
          " selecionado(s) não podem ser exportados! Somente é permitido exportar XML de MDFes "
          "Autorizados ou Cancelados! ");
    throw EAbort();
  }
  if (q.IsEmpty()) {
    Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
    throw EAbort();
  }
}

// Shows the error at once and throws the same text again, so that comandoMDFe ends its loop and
// logs it. gravarXmlExportado runs after validaException, so an answer recognised as an error is
// not saved as XML.
void TF_eDoc::exportarXmlMDFe(const std::string& chave, const std::string& pasta) {
  try {
    exibirLog("Recuperando XML", kCorPreto);
    const std::string xml =
        cliente_.Get("/ManagerAPIWeb/mdfe/xml?ChaveNota=" + net::FormEncode(chave));
    edoc::validaException(xml, cliente_.Delimitador());
    gravarXmlExportado(pasta, chave, xml);
  } catch (const std::exception& e) {
    const std::string texto = std::string("Problemas ao exportar XML!\r") + e.what();
    ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    habilitaBotoes(true, false);
    throw Exception(texto);
  }
}

void TF_eDoc::verificaSelecaoObservacaoMDFe(data::Query& q) {
  if (q.IsEmpty()) {
    Aviso("Selecione um mdfe para prosseguir!");
    throw EAbort();
  }
  if (!Recusadas(q, "D", ",").empty()) {
    Aviso("Somente é permitido alterar observações de MDFe em digitaçao!");
    throw EAbort();
  }
}

void TF_eDoc::btnObservacaoMDFeClick() {
  data::Query& q = selecionarMDFe();
  try {
    verificaSelecaoObservacaoMDFe(q);
  } catch (const EAbort&) {
    return;  // warned
  }
  Q_ObservacoesMDFe.Close();
  // The check left `q` on its first row, so with several manifests marked the dialog edits the
  // first one.
  Q_ObservacoesMDFe.ParamByName("ID_MDFE").SetAsFloat(IdMDFe(q));
  Q_ObservacoesMDFe.Open();
  TF_eDocObservacao dialogo(this);
  dialogo.prc_set_situacaoDocumento(Texto(q.FieldByName("SITUACAO_MDFE")));
  dialogo.prc_set_tipoObservacao(Texto(Q_ObservacoesMDFe.FieldByName("TIPO")));
  dialogo.prc_set_database(conn_);
  dialogo.prc_set_dsObservacoes(DS_ObservacoesMDFe);
  dialogo.prc_set_telaEdoc(*this);
  dialogo.ShowModal();
}

// ---- Trips and documents in manifests ----

bool TF_eDoc::verificaMDFeViagem(int romaneio, int viagem) {
  data::Query q(&conn_);
  // This first look accepts manifests not yet closed as well; habilitaEdocViagem then demands
  // SITUACAO_FECHAMENTO 'F', so true means the tab has something to show.
  q.SQL.SetText(std::string("SELECT M.ID_MDFE FROM KAPRO_FIS.MDFE M WHERE ") + kDaViagem);
  q.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  q.ParamByName("ID_CTE_VIAGEM").SetAsFloat(viagem);
  q.Open();
  return !q.IsEmpty() && habilitaEdocViagem(romaneio, viagem);
}

// Replaces the grid's SQL by the trip's, with the rows unmarked. It stays in Q_MDFe until
// abrirListagemMDFe puts the list of key 16 back. When nothing is found the tab's visibility is
// left as it was.
bool TF_eDoc::habilitaEdocViagem(int romaneio, int viagem) {
  Q_MDFe.Close();
  Q_MDFe.SQL.SetText(SqlGrade("0", std::string(kDaViagem) + " AND M.SITUACAO_FECHAMENTO = 'F'"));
  Q_MDFe.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  Q_MDFe.ParamByName("ID_CTE_VIAGEM").SetAsFloat(viagem);
  Q_MDFe.Open();
  if (Q_MDFe.IsEmpty()) return false;
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetMDFe), true);
  TabSheetMDFe->setVisible(true);
  return true;
}

// False also means that the trip is the one already followed: calling with 7 and again with 7
// searches once and returns false the second time. The trip is recorded before the search, so one
// without manifests is not searched again either.
bool TF_eDoc::seguirViagemMDFe(double viagem) {
  if (viagem == v_sequencial_viagem_selecionada) return false;
  v_sequencial_viagem_selecionada = viagem;
  return verificaMDFeViagem(0, static_cast<int>(viagem));
}

// One of the two ids is given and the other must be 0; with both different from 0 neither side of
// the OR can be true and the result is false. The manifest with the highest id decides: if a
// document is in 10 (A) and 12 (C), row 12 is read and the result is false.
bool TF_eDoc::documentoEmMDFeAtivo(double idCte, double idNotaFiscal) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT M.ID_MDFE, M.SITUACAO_MDFE, KAPRO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(M.SITUACAO_MDFE) "
      "DESCRICAO_SITUACAO FROM KAPRO_FIS.MDFE M JOIN KAPRO_FIS.MDFE_DOCUMENTO D ON D.ID_MDFE = "
      "M.ID_MDFE WHERE (:ID_CTE = 0 AND D.ID_NOTA_FISCAL = :ID_NOTA_FISCAL) OR "
      "(:ID_NOTA_FISCAL = 0 AND D.ID_CTE = :ID_CTE) ORDER BY M.ID_MDFE DESC");
  q.ParamByName("ID_CTE").SetAsFloat(idCte);
  q.ParamByName("ID_NOTA_FISCAL").SetAsFloat(idNotaFiscal);
  q.Open();
  if (q.IsEmpty()) return false;
  const std::string s = Texto(q.FieldByName("SITUACAO_MDFE"));
  return s != "D" && s != "C";
}

// ---- Print and preview ----

void TF_eDoc::imprimeMDFe(bool preview) {
  habilitaBotoes(false, false);
  try {
    data::Query& q = selecionarMDFe();
    if (q.IsEmpty()) {
      Aviso("Nenhum Documento Selecionado para ser Impresso!");
      habilitaBotoes(true, false);
      return;
    }
    std::vector<std::string> arquivos;
    std::string pulados;
    size_t impressos = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const std::string s = Texto(q.FieldByName("SITUACAO_MDFE"));
      // In normal emission (1) just E, A and C are printed and the rest are listed as skipped; a
      // manifest in P with emission form 2 goes on to the printer or preview.
      if (s != "E" && s != "A" && s != "C" && q.FieldByName("FORMA_EMISSAO").AsFloat() == 1) {
        if (!pulados.empty()) pulados += ", ";
        pulados += Texto(q.FieldByName("NUMERO_MDFE"));
        continue;
      }
      const std::string chave = Texto(q.FieldByName("CHAVE_ACESSO"));
      const std::string caminho = "/ManagerAPIWeb/mdfe/imprime?ChaveNota=" + net::FormEncode(chave);
      const std::string resposta =
          cliente_.Get(preview ? caminho + "&Url=1"
                               : caminho + "&Impressora=" + net::FormEncode(impressoraServidor()) +
                                     "&ModoImpressao=Impressora&quantidade=1&Url=0");
      edoc::validaException(resposta, cliente_.Delimitador());
      if (preview)
        arquivos.push_back(edoc::BaixaPdfServidor(cliente_, Trim(resposta), SoNumeros(chave)));
      ++impressos;
    }
    const std::string aviso = "Os Documentos " + pulados +
                              " não serão impressos pois não se encontram Autorizados, "
                              "Cancelados ou Denegados!";
    // The selection is not empty here, so no document handled means that each one was skipped and
    // `pulados` has their numbers.
    if (impressos == 0) {
      Aviso(aviso);
    } else {
      // The PDFs are joined into one file named by the current time, so a single document is
      // opened; in FormatDateTime "nn" stands for minutes.
      if (preview)
        AbreArquivo(JuntaPDFs(arquivos, "MDFe" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
      if (!pulados.empty())
        Aviso(aviso + "\r" + "OS outros Documentos Selecionados foram impressos!");
      else if (!preview)
        ui::MessageDlg("Documentos impressos na impressora padrão!", ui::MsgDlgType::Information,
                       {ui::ModalResult::Ok});
    }
  } catch (const std::exception& e) {
    habilitaBotoes(true, false);
    throw Exception(e.what());
  }
  habilitaBotoes(true, false);
}

namespace {

// Opened as the freight side opens it: the manifests given (MDFES: their ids separated by
// commas) under list key 16.
const RegistraForm kRegistroMDFe("TF_eDoc_MDFe", {"CODIGO_EMPRESA", "MDFES"},
                                 [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                   // Constructed at static initialisation, which registers this
                                   // function under TF_eDoc_MDFe; the body runs when the form is
                                   // asked for. Key 16 is cleared and filled before gerenciarMDFe,
                                   // whose list reads it.
                                   IImplementsEdoc* tela = nullptr;
                                   obterTelaEdoc(0, tela, conn,
                                                 ArgumentoNumero(argumentos, "CODIGO_EMPRESA"));
                                   LimpaClausulaIn(conn, 16);
                                   const auto ids = argumentos.find("MDFES");
                                   // Without MDFES the key stays empty and gerenciarMDFe shows its
                                   // warning. Blank parts are skipped, so "12, ,15" lists 12 and
                                   // 15; a part that does not start with a number makes std::stod
                                   // throw.
                                   if (ids != argumentos.end())
                                     for (const std::string& id : edoc::Campos(ids->second, ","))
                                       if (!Trim(id).empty())
                                         InsereClausulaIn(conn, 16, Variant(std::stod(id)));
                                   tela->gerenciarMDFe();
                                 });

}  // namespace

}  // namespace kapro
