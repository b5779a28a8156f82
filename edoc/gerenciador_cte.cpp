/*
 * Runs the CT-e side of the native e-document screen: listing, sending, resolving, cancelling,
 * exporting, e-mailing and printing. An operation starts from the rows marked in the grid:
 * selecionarCTe stores their ids in CLAUSULA_IN under key 1 and opens Q_CTeSelecionado on them,
 * and the operation walks that query. Requests go through the screen's spdCTe component, and the
 * answers are normalised into a TRetornoManager before the edoc functions store them. The query is
 * a single shared member, so selecting again replaces the rows an earlier reference shows. Errors
 * mostly end as lines in the screen's log, in red.
 */
#include "edoc/gerenciador_cte.h"
#include "edoc/dialogos_edoc.h"

#include <QFile>
#include <algorithm>
#include <filesystem>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/cancelamento_edoc.h"
#include "edoc/documentos_edoc.h"
#include "edoc/impressao_nfe_nativo.h"
#include "edoc/modos_contingencia.h"
#include "edoc/texto_edoc.h"
#include "edoc/verificacoes_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// The columns both listings show: the mark, the situation and mode texts, the kind, the first
// insurance endorsement of the issuer's insurance (role 4), the recipient.
const std::string kColunasListagem =
    "SELECT CASE WHEN C.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, C.ID_CTE, C.ID_CTE "
    "ID_NOTA_FISCAL, C.CODIGO_EMPRESA, 57 MODELO, NVL(C.ESPECIE, 'CTE') ESPECIE, C.SERIE, "
    "C.NUMERO_DOCUMENTO, C.SITUACAO, SUBSTR(KAPRO_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO), 1, "
    "100) SITUACAO_NOTA, SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO), 1, 100) MODO, "
    "C.FORMA_EMISSAO, CASE NVL(C.TIPO_CTE, 0) WHEN 0 THEN 'Normal' WHEN 1 THEN 'Complemento de "
    "Valores' WHEN 2 THEN 'Anulação de Valores' ELSE 'Substitutivo' END DESCRICAO_TIPO_CTE, "
    "(SELECT MIN(S.NUMERO_AVERBACAO) FROM KAPRO_FIS.CTE_SEGURO S WHERE S.ID_CTE = C.ID_CTE AND "
    "S.RESPONSAVEL_SEGURO = 4) NUMERO_AVERBACAO, (SELECT MIN(CASE NVL(S.SITUACAO_AVERBACAO, 'P') "
    "WHEN 'A' THEN 'Aut' WHEN 'C' THEN 'Canc' ELSE 'Proc' END) FROM KAPRO_FIS.CTE_SEGURO S WHERE "
    "S.ID_CTE = C.ID_CTE AND S.RESPONSAVEL_SEGURO = 4) SITUACAO_AVERBACAO, "
    "C.DESTINATARIO_ID_ENTIDADE, D.NOME DESTINATARIO, C.DATA_EMISSAO, "
    "NVL(C.VALOR_PRESTACAO_SERVICO_TOTAL, 0) VALOR_PRESTACAO_SERVICO_TOTAL, C.VALOR_TOTAL_CARGA, "
    "C.USUARIO_TRANSMISSAO, C.CHAVE_ACESSO";

// The caller fills CLAUSULA_IN under key 15 with the CT-e ids before opening. Only closed
// documents (FECHADO = 1) are listed.
const std::string kSqlCte =
    kColunasListagem +
    " FROM KAPRO_FIS.CTE C LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = "
    "C.DESTINATARIO_ID_ENTIDADE WHERE C.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE "
    "CHAVE = 15) AND NVL(C.FECHADO, 0) = 1 ORDER BY C.NUMERO_DOCUMENTO";

// A trip's closed CT-e issued under the trip issuer's CPF/CNPJ (a trip recorded without an
// issuer lists every CT-e it carries).
const std::string kViagemEmitente =
    ", V.ID_CTE_VIAGEM FROM KAPRO_FIS.CTE_VIAGEM V JOIN KAPRO_FIS.CTE C ON C.ID_CTE = V.ID_CTE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE LEFT JOIN "
    "KAPRO_VEN.ENTIDADE EV ON EV.ID_ENTIDADE = V.ID_EMITENTE LEFT JOIN KAPRO_VEN.ENTIDADE EC ON "
    "EC.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE WHERE NVL(C.FECHADO, 0) = 1 AND (V.ID_EMITENTE IS "
    "NULL OR KAPRO.SO_NUMERO(EV.CPF_CNPJ) = KAPRO.SO_NUMERO(EC.CPF_CNPJ)) AND ";

// Takes the trip ids from CLAUSULA_IN under key 14. Its select list and joins are shared with the
// load list's query, so the grid sees the same columns whichever text is set.
const std::string kSqlViagem =
    kColunasListagem + kViagemEmitente +
    "V.ID_CTE_VIAGEM IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14) ORDER BY "
    "C.ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO";

// The trip CT-e of a load list: those of the trips whose orders' invoices belong to it.
const std::string kSqlViagemRomaneio =
    kColunasListagem + kViagemEmitente +
    "V.ID_CTE_VIAGEM IN (SELECT VP.ID_CTE_VIAGEM FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO VP JOIN "
    "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA WHERE "
    "NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) ORDER BY C.ESPECIE, C.SERIE, "
    "C.NUMERO_DOCUMENTO";

// The trips of a load list's invoices.
const char* const kSqlViagensRomaneio =
    "SELECT DISTINCT VP.ID_CTE_VIAGEM FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO VP JOIN "
    "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA WHERE "
    "NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY VP.ID_CTE_VIAGEM";

// The taker's entity and name by its role: 0 sender, 1 dispatcher, 2 receiver, 3 recipient,
// 4 another party; any other role has none.
const char* const kSqlSelecionado =
    "SELECT S.*, T.NOME TOMADOR_NOME FROM (SELECT C.ID_CTE, C.SERIE, C.ESPECIE, "
    "C.NUMERO_DOCUMENTO, C.SITUACAO, C.CHAVE_ACESSO, "
    "KAPRO_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO) DESCRICAO_SITUACAO, "
    "KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO) MODO, C.REMETENTE_ID_ENTIDADE, "
    "C.EXPEDIDOR_ID_ENTIDADE, C.RECEBEDOR_ID_ENTIDADE, C.DESTINATARIO_ID_ENTIDADE, "
    "C.TOMADOR_ID_ENTIDADE, C.FORMA_EMISSAO, C.TOMADOR_PAPEL, CASE NVL(C.TOMADOR_PAPEL, 0) WHEN 0 "
    "THEN C.REMETENTE_ID_ENTIDADE WHEN 1 THEN C.EXPEDIDOR_ID_ENTIDADE WHEN 2 THEN "
    "C.RECEBEDOR_ID_ENTIDADE WHEN 3 THEN C.DESTINATARIO_ID_ENTIDADE WHEN 4 THEN "
    "C.TOMADOR_ID_ENTIDADE ELSE 0 END ID_ENTIDADE_EMAIL, C.EMITENTE_ID_ENTIDADE, C.ARQUIVO_CTE, "
    "C.CODIGO_EMPRESA, NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL FROM KAPRO_FIS.CTE C LEFT JOIN "
    "KAPRO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE WHERE C.ID_CTE IN "
    "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1)) S LEFT JOIN KAPRO_VEN.ENTIDADE T ON "
    "T.ID_ENTIDADE = "
    "S.ID_ENTIDADE_EMAIL ORDER BY S.NUMERO_DOCUMENTO";

// The two lists together hold the 27 federative units, each once, so only an empty or unknown UF
// is in neither. A state moved between them must leave the old list, because the first list is
// tested first.
const char* const kEstadosSvcSp[] = {"AP", "PE", "RR", "SP", "PR", "MG"};
const char* const kEstadosSvcRs[] = {"AC", "AL", "AM", "BA", "CE", "DF", "ES",
                                     "GO", "MA", "PA", "PB", "PI", "RJ", "RN",
                                     "RO", "SC", "SE", "TO", "MT", "MS", "RS"};

// N is deduced from the array, so a list can grow or shrink without a separate count.
template <size_t N>
bool Em(const std::string& uf, const char* const (&lista)[N]) {
  return std::find(std::begin(lista), std::end(lista), uf) != std::end(lista);
}

using edoc::Aviso;
using edoc::Texto;

// The id is read as a double, exact for whole numbers up to 2^53.
int64_t Id(data::DataSet& q) {
  return static_cast<int64_t>(q.FieldByName("ID_CTE").AsFloat());
}

// A line break at the end yields a final empty line: "a\nb\n" gives "a", "b" and "". Empty text
// gives one empty line, and carriage returns stay in the lines.
std::vector<std::string> LinhasDe(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    const size_t fim = texto.find('\n', inicio);
    linhas.push_back(
        texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return linhas;
}

// The status line of one server.
std::string TextoStatus(edoc::TspdCTe& spd) {
  std::string codigo;
  return edoc::TextoStatusServico([&spd] { return spd.StatusDoServico(); }, codigo);
}

}  // namespace

// The queries use the screen's connection, so tela must outlive this object. Cached updates keep
// edits to the listings in memory; the SEL mark is a computed column, with no table column behind
// it to write to.
TGerenciadorCTe::TGerenciadorCTe(TF_eDoc_Nativo& tela)
    : Q_VerificaFat_NFe_CTe(&tela.conn_),
      Q_Cte(&tela.conn_),
      Q_Viagem(&tela.conn_),
      Q_CTeSelecionado(&tela.conn_),
      conn_(tela.conn_),
      tela_(tela) {
  Q_Cte.SQL.SetText(kSqlCte);
  Q_Cte.SetCachedUpdates(true);
  Q_Viagem.SQL.SetText(kSqlViagem);
  Q_Viagem.SetCachedUpdates(true);
  Q_CTeSelecionado.SQL.SetText(kSqlSelecionado);
  Q_VerificaFat_NFe_CTe.SQL.SetText(kSqlViagensRomaneio);
}

// Trips come ordered by id, so v_id_viagem_romaneio is the lowest one: with trips 7 and 9 it is 7.
// A load list without trips sets ServeRomaneio to false and returns, leaving the trip fields and
// Q_Viagem as they were.
void TGerenciadorCTe::carregarViagemRomaneio(int romaneio) {
  Q_VerificaFat_NFe_CTe.Close();
  Q_VerificaFat_NFe_CTe.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(romaneio));
  Q_VerificaFat_NFe_CTe.Open();
  ServeRomaneio = !Q_VerificaFat_NFe_CTe.IsEmpty();
  if (!ServeRomaneio) return;
  v_id_viagem_romaneio = Q_VerificaFat_NFe_CTe.FieldByName("ID_CTE_VIAGEM").AsFloat();
  v_sequencial_romaneio_viagem = romaneio;
  habilitaEdoc_Nfe_Cte(romaneio);
}

// The load list's text has to be in place before its parameter is set, because the text given by
// the constructor has no SEQUENCIAL_ROMANEIO. Q_Viagem keeps this text afterwards. The result
// tells whether any CT-e was listed.
bool TGerenciadorCTe::habilitaEdoc_Nfe_Cte(int romaneio) {
  Q_Viagem.Close();
  if (Q_Viagem.SQL.Text() != kSqlViagemRomaneio) Q_Viagem.SQL.SetText(kSqlViagemRomaneio);
  Q_Viagem.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(romaneio));
  Q_Viagem.Open();
  return !Q_Viagem.IsEmpty();
}

TGerenciadorCTe::~TGerenciadorCTe() = default;

namespace edoc {

const std::string& SqlViagem() {
  return kSqlViagem;
}
const std::string& SqlViagemRomaneio() {
  return kSqlViagemRomaneio;
}
const char* SqlViagensRomaneio() {
  return kSqlViagensRomaneio;
}

}  // namespace edoc

// ---- Selection ----

data::Query& TGerenciadorCTe::selecionarCTe(data::DataSet& grade) {
  // Key 1 is emptied first, otherwise ids of an earlier selection would join this one. Closing and
  // reopening makes the query read the new list. The reference returned is the same member each
  // time.
  LimpaClausulaIn(conn_, 1);
  edoc::marcarSelecaoCTe(conn_, grade);
  Q_CTeSelecionado.Close();
  Q_CTeSelecionado.Open();
  return Q_CTeSelecionado;
}

void TGerenciadorCTe::remarcarSelecaoCTe(data::DataSet& grade) {
  // Reopening the grid brings SEL back to what the listing SQL computes, so the ids are collected
  // before and marked again after. Rows no longer listed are skipped. Errors are only logged,
  // because this also runs inside catch blocks, where a second exception would hide the first.
  try {
    std::vector<Variant> ids;
    if (Q_CTeSelecionado.Active())
      for (Q_CTeSelecionado.First(); !Q_CTeSelecionado.Eof(); Q_CTeSelecionado.Next())
        ids.push_back(Q_CTeSelecionado.FieldByName("ID_CTE").Value());
    grade.Close();
    grade.Open();
    for (const Variant& id : ids)
      if (grade.Locate("ID_CTE", {id})) {
        grade.Edit();
        grade.FieldByName("SEL").SetValue(Variant(1));
        grade.Post();
      }
  } catch (const std::exception& e) {
    Log(e.what());
  }
}

// ---- Modes and status ----

void TGerenciadorCTe::carregarModosCTe(const std::string& uf) {
  // For "SP" the box gets Normal, FS-DA, SVC-SP, EPEC and NFF; for "RS" the third entry is SVC-RS.
  // A UF in neither list gets no SVC entry. Normal must stay first, as index 0 is selected at the
  // end.
  std::vector<std::string> itens = {"Normal", "FS-DA"};
  if (Em(uf, kEstadosSvcSp))
    itens.push_back("SVC-SP");
  else if (Em(uf, kEstadosSvcRs))
    itens.push_back("SVC-RS");
  itens.push_back("EPEC");
  itens.push_back("NFF");
  tela_.comboModo->SetItems(itens);
  tela_.comboModo->SetItemIndex(0);
}

// The mode comes from the box on each call, so an operation uses what is selected at that moment.
TFormaEmissao TGerenciadorCTe::formaEmissao() const {
  return edoc::formaEmissaoCTe(edoc::TextoModo(*tela_.comboModo));
}

void TGerenciadorCTe::alterarModoCTe(const std::string& descricao) {
  try {
    // An unknown description throws before the component's mode is touched. The reason is cleared
    // only on the way back to normal, so changing from one contingency to another keeps it.
    const auto modo = edoc::modoOperacaoCTe(descricao);
    if (!modo) throw Exception("Modo de emissão desconhecido: " + descricao);
    tela_.spdCTe->ModoOperacaoCTe = *modo;
    if (*modo == edoc::TModoOperacaoCTe::moNormal)
      tela_.ComboBoxMotivoContingencia->SetItemIndex(-1);
    // The reason box for every contingency: FS-DA asks for its reason as well.
    tela_.GroupBoxMotivoContingencia->setVisible(*modo != edoc::TModoOperacaoCTe::moNormal);
    ui::MessageDlg(edoc::mensagemModoCTe(descricao), ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
  } catch (const std::exception& e) {
    ui::MessageDlg(
        std::string(
            "Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r") +
            e.what(),
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

void TGerenciadorCTe::statusServicoCTe() {
  edoc::TspdCTe& spd = *tela_.spdCTe;
  const edoc::TModoOperacaoCTe anterior = spd.ModoOperacaoCTe;
  // The first label shows the service in normal mode whatever mode is in use, so the mode is
  // switched before asking.
  spd.ModoOperacaoCTe = edoc::TModoOperacaoCTe::moNormal;
  tela_.lblSefaz->setText(QString::fromStdString(TextoStatus(spd)));
  if (!Em(spd.UF, kEstadosSvcSp) && !Em(spd.UF, kEstadosSvcRs)) {
    tela_.lblScan->setText("UF não possui servidor de SCAN");
    return;
  }
  // Reached only with a UF in one of the two lists, so a UF that is not in the SVC-SP list belongs
  // to SVC-RS.
  spd.ModoOperacaoCTe =
      Em(spd.UF, kEstadosSvcSp) ? edoc::TModoOperacaoCTe::moSVCSP : edoc::TModoOperacaoCTe::moSVCRS;
  tela_.lblScan->setText(QString::fromStdString(TextoStatus(spd)));
  spd.ModoOperacaoCTe = anterior;
}

void TGerenciadorCTe::atualizarStatusCTe() {
  // The disabled button doubles as a lock: a call that finds it disabled returns without a second
  // query.
  if (!tela_.btnAtualiza->isEnabled()) return;
  tela_.btnAtualiza->setEnabled(false);
  Log("Consultando Status do Serviço...");
  statusServicoCTe();
  // The comparison uses the database server's date, not the workstation's clock. The expiry day
  // itself still counts; after it the timer is not started here.
  if (DataServidor(conn_) <= tela_.spdCTe->VencimentoCertificado())
    tela_.TimerAtualizaStatus.start();
}

// ---- Send ----

bool TGerenciadorCTe::validarOperacaoCTe(char operacao) {
  const std::vector<std::string> avisos = edoc::validarOperacaoCTe(
      conn_, operacao, formaEmissao(), tela_.motivoContingencia(), ServeRomaneio);
  // All warnings are shown, not just the first, and a single one blocks the operation.
  for (const std::string& aviso : avisos) Aviso(aviso);
  return avisos.empty();
}

void TGerenciadorCTe::enviarCTe(data::DataSet& grade) {
  // The selection is made before the checks because validarOperacaoCTe gets only the connection
  // and the settings, not the rows. A refused check returns with nothing sent and the log
  // untouched.
  data::Query& sel = selecionarCTe(grade);
  if (!validarOperacaoCTe('E')) return;
  try {
    tela_.LimpaLog();
    TRetornoManager r;
    transmitirCTe(grade, sel, r);
    Log("");
    // The situations the send left.
    sel.Close();
    sel.Open();
    gerenciaReenvioEmailsCte(sel, true);
    AverbaSeguroCTes(sel, grade);
  } catch (const std::exception& e) {
    // The marks go back first because the grid may no longer match what was sent; the reason
    // follows in red.
    remarcarSelecaoCTe(grade);
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorCTe::transmitirCTe(data::DataSet& grade, data::Query& sel, TRetornoManager& r) {
  edoc::TspdCTe& spd = *tela_.spdCTe;
  // Without the component no CT-e is marked in processing.
  spd.ExigeServico();
  const TFormaEmissao forma = formaEmissao();
  try {
    // The grid's rows in its order; the selection was read before any of them changed.
    std::vector<std::string> numeros;
    // Collecting the numbers first lets the two loops below run without depending on the grid's
    // position.
    for (grade.First(); !grade.Eof(); grade.Next())
      numeros.push_back(Texto(grade.FieldByName("NUMERO_DOCUMENTO")));
    // A full pass of refusals comes before the sending loop, so an already answered CT-e stops the
    // operation before any other is marked in process. Grid rows outside the selection are not
    // found by Locate and are skipped.
    for (const std::string& numero : numeros)
      if (!numero.empty() && sel.Locate("NUMERO_DOCUMENTO", {Variant(numero)}))
        edoc::recusaReenvioCTe(conn_, Id(sel));
    for (const std::string& numero : numeros) {
      if (numero.empty() || !sel.Locate("NUMERO_DOCUMENTO", {Variant(numero)})) continue;
      // Each CT-e travels in a batch of its own, so its answer needs no matching against others.
      std::vector<std::string> lote = {"Formato=tx2"};
      edoc::TCTe cte;
      cte.id_cte = Id(sel);
      cte.chave_acesso = Texto(sel.FieldByName("CHAVE_ACESSO"));
      // A CT-e whose vehicle or ICMS fields fail the check is not sent.
      if (!edoc::ValidaTagsCTe(conn_, numero, static_cast<double>(cte.id_cte),
                               [this](const std::string& t, int cor) { Log(t, cor); }))
        continue;
      // The emission form and the in-process mark are stored before the text is generated. A
      // failure from here up to the reading of the answer leaves the loop through the outer catch,
      // and the remaining CT-e are not sent.
      edoc::setarFormaEmissaoCTe(conn_, cte, forma, tela_.motivoContingencia());
      edoc::setarSituacaoCTeProcessamento(conn_, cte.id_cte);
      edoc::gerarTX2CTe(conn_, cte, tela_.opcoesTx2);
      lote.insert(lote.end(), cte.CTe.begin(), cte.CTe.end());
      Log("CTe " + numero + " enviado a SEFAZ.");
      Log("CTe " + numero + " aguardando retorno da SEFAZ");
      // Read from the inside out: TX2 lines become XML, the XML is signed, and the signed text is
      // sent. The synchronous call returns the authority's answer directly, so no later query by
      // batch is needed.
      const std::string retorno =
          spd.EnviarCTSincrono(spd.AssinarCT(spd.GerarXMLporTX2(edoc::TextoTx2(lote))));
      TRetornoManager bruto;
      lerRetornoEnvio(retorno, bruto);
      // An answer without a key, such as a refusal of the whole request, is attributed to the key
      // that was sent.
      if (bruto.chaveAcesso.empty()) bruto.chaveAcesso = cte.chave_acesso;
      // Once the authority has answered, an error in storing or showing the answer is logged and
      // the loop goes on to the next CT-e.
      try {
        const std::filesystem::path arquivo =
            std::filesystem::path(spd.DiretorioXmlTomadorServico) /
            (bruto.chaveAcesso + "-cte.xml");
        // The file the component saved replaces the XML read from the answer only when the answer
        // is about the key just sent; otherwise another document's XML could be stored under this
        // id. The file name is the key followed by "-cte.xml".
        if (bruto.chaveAcesso == cte.chave_acesso && !spd.DiretorioXmlTomadorServico.empty() &&
            std::filesystem::exists(arquivo)) {
          bruto.XML = LinhasDe(ReadFileBytes(arquivo));
          edoc::salvarXmlCTe(conn_, bruto.XML, cte.id_cte);
        }
        tela_.interpretarRetornoNFe(cte.id_cte, bruto, forma.descricao, r);
        // Set after interpretarRetornoNFe, which fills r, so the form's description is the one of
        // this CT-e when the result is stored and shown.
        r.descricaoFormaEmissao = cte.descricaoFormaEmissao;
        edoc::atualizarSituacaoCTe(conn_, r, false);
        exibirResultadoCTe(r);
        Log("");
      } catch (const std::exception& e) {
        Log(e.what(), kCorVermelho);
      }
    }
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

void TGerenciadorCTe::exibirResultadoCTe(const TRetornoManager& r) {
  const edoc::LinhaLogCTe linha = edoc::resultadoCTe(r);
  Log(linha.Texto, linha.Cor);
}

// ---- Resolve ----

void TGerenciadorCTe::resolverCTeSelecionados(data::DataSet& grade) {
  tela_.LimpaLog();
  // Only emission form 1 may go on. The test precedes the selection, so a refusal here leaves the
  // CLAUSULA_IN list as it was.
  if (formaEmissao().codigo != 1) {
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return;
  }
  data::Query& sel = selecionarCTe(grade);
  if (!validarOperacaoCTe('R')) return;
  try {
    // Ids and keys are copied out first, so the requests and updates that follow do not depend on
    // the open query.
    std::vector<std::pair<int64_t, std::string>> ctes;
    for (sel.First(); !sel.Eof(); sel.Next())
      ctes.emplace_back(Id(sel), Texto(sel.FieldByName("CHAVE_ACESSO")));
    for (const auto& [id, chave] : ctes) {
      // A new answer for each CT-e keeps fields of the previous one from leaking into it.
      // resolverCTe catches its own errors, so one failure does not stop the others.
      TRetornoManager r;
      resolverCTe(id, chave, r);
      Log("");
    }
    // The insurance step must see the situations just stored, hence the reopening.
    sel.Close();
    sel.Open();
    AverbaSeguroCTes(sel, grade);
  } catch (const std::exception& e) {
    remarcarSelecaoCTe(grade);
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorCTe::resolverCTe(int64_t id, const std::string& chave, TRetornoManager& r) {
  try {
    Log("Consultando CTe ...");
    consultarCTe(chave, r, id);
    // When consultaEmAberto is false the consulted answer is stored as it came, with a default
    // text if it brought none. Otherwise reinterpretarConsulta rewrites r before it is stored.
    if (!tela_.consultaEmAberto(r)) {
      if (r.descricaoRetorno.empty())
        r.descricaoRetorno = "CTe Resolvido, faça as correções e transmita novamente";
    } else {
      Log("Setando parâmetros ...");
      Log("Resolvendo CTe...");
      tela_.reinterpretarConsulta(id, r);
    }
    Log("Processando retorno...");
    edoc::atualizarSituacaoCTe(conn_, r, true);
    exibirResultadoCTe(r);
  } catch (const std::exception& e) {
    // Logged and not thrown again: the caller's loop goes on, and the CT-e keeps the situation
    // stored so far.
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorCTe::consultarCTe(const std::string& chave, TRetornoManager& r, int64_t id) {
  // The raw answer is read into its own object and normalised into r. The XML is then copied
  // across explicitly, so r carries the document text the authority returned.
  TRetornoManager sefaz;
  lerRetornoConsultaDocumento(tela_.spdCTe->ConsultarCT(chave), "chCTe", chave, sefaz);
  tela_.normalizarRetornoSefaz(sefaz, id, r);
  r.XML = sefaz.XML;
}

// ---- Cancellation ----

void TGerenciadorCTe::verificaSelecaoCancelamentoCTe(data::Query& sel) {
  // The walk starts at the current row, so the caller has to call First() before. Unauthorised
  // numbers are gathered into one message: 12 and 15 give "12,15". They are reported ahead of the
  // empty selection, and each refusal ends in Abort, so the caller does not reach the
  // confirmation.
  std::string lista;
  int linhas = 0, scan = 0;
  for (; !sel.Eof(); sel.Next()) {
    if (Texto(sel.FieldByName("SITUACAO")) != "A")
      lista += (lista.empty() ? "" : ",") + Texto(sel.FieldByName("NUMERO_DOCUMENTO"));
    ++linhas;
    if (sel.FieldByName("FORMA_EMISSAO").AsFloat() == 3) ++scan;
  }
  if (!lista.empty()) {
    Aviso("Não é permitido o cancelamento da(s) CTe(s) " + lista +
          " pois somente é permitido o cancelamento de CTe Autorizadas! ");
    Abort();
  }
  if (linhas == 0) {
    Aviso("Atenção! Selecione uma CTe para prosseguir! ");
    Abort();
  }
  if (tela_.formaEmissaoNFe().codigo != 3 && scan > 0) {
    Aviso(
        "Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe CTe selecionada "
        "transmitida em Contigência SCAN ");
    Abort();
  }
}

void TGerenciadorCTe::cancelarFacadeCTe(data::DataSet& grade) {
  data::Query& sel = selecionarCTe(grade);
  sel.First();
  verificaSelecaoCancelamentoCTe(sel);
  if (ui::MessageDlg("Deseja realmente Cancelar esta(s) CTe(s)?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  tela_.LimpaLog();
  // Runs before the dialog opens, since gerenciaCancelamentoCTe and cancelarCTe read
  // Cancelamento() after it closes.
  tela_.dadosCancelamento("", "D", 0, 0, 0, false);
  try {
    gerenciaCancelamentoCTe(sel, grade);
  } catch (const std::exception& e) {
    // The cancellations already made are endorsed before the error is shown.
    AverbaSeguroCTes(selecionarCTe(grade), grade);
    // Comes after the insurance step: selecionarCTe reads the marks from the grid, and this call
    // then reopens the grid and marks the rows of that selection again.
    remarcarSelecaoCTe(grade);
    Log("", kCorVermelho);
    Log(e.what(), kCorVermelho);
    return;
  }
  // gerenciaCancelamentoCTe has put the marks back by now, or has left the grid alone when the
  // user gave up, so selecting again gives the same CT-e with their current situations.
  AverbaSeguroCTes(selecionarCTe(grade), grade);
}

void TGerenciadorCTe::gerenciaCancelamentoCTe(data::Query& sel, data::DataSet& grade) {
  {
    // The dialog asks only the justification here: it is given no invoices.
    data::Query nenhuma(&conn_);
    TF_eDocCancelamento dialogo(tela_, nenhuma, &tela_);
    dialogo.MemoJustificativaCancelamento->SetText("");
    dialogo.ShowModal();
  }
  // Closing the dialog without confirming ends here, before anything is changed.
  if (!tela_.Cancelamento().cancelamento_nota) return;
  // The ids are copied before the first cancellation. A CT-e that is refused just returns and the
  // loop goes on, while an exception from cancelarCTe stops the remaining ones; the marks are then
  // put back by cancelarFacadeCTe.
  std::vector<int64_t> ids;
  for (sel.First(); !sel.Eof(); sel.Next()) ids.push_back(Id(sel));
  for (const int64_t id : ids) cancelarCTe(id);
  remarcarSelecaoCTe(grade);
}

// Cancels one CT-e in three stages: local checks that may refuse it, the in-process mark, then the
// database work and the authority's event, run together by cancelarSemTransacaoAberta. Both
// outcomes end by setting the situation again: cancelled on acceptance, or whatever
// cancelamentoCTeRecusado decides from the consult.
void TGerenciadorCTe::cancelarCTe(int64_t id) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT C.ID_CTE, C.SITUACAO, C.CHAVE_ACESSO, C.NUMERO_PROTOCOLO PROTOCOLO, "
      "TO_CHAR(NVL(C.DATA_CANCELAMENTO, SYSDATE), 'DD/MM/YYYY HH24:MI:SS') DATA_CANCELAMENTO_CTE, "
      "E.UF, NVL(CC.DOCUMENTO_EMITIDO_FORA_SISTEMA, 0) FORA_SISTEMA FROM KAPRO_FIS.CTE C LEFT "
      "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA LEFT JOIN "
      "KAPRO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE WHERE C.ID_CTE = "
      ":ID_CTE");
  q.ParamByName("ID_CTE").SetValue(Variant(id));
  q.Open();
  // The situation is read from the database again, because it may have changed since the grid was
  // loaded. This and the next two refusals return before the in-process mark, so they leave the
  // CT-e untouched.
  if (q.IsEmpty() || Texto(q.FieldByName("SITUACAO")) != "A") {
    Aviso("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!");
    return;
  }
  if (tela_.recusaCancelamentoCTeEmMDFe(id)) return;
  if (tela_.verificaTituloRecebidoCTe(static_cast<double>(id))) {
    Aviso(
        "Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. Por favor "
        "cancele a baixa do Titulo se quiser continuar o Cancelamento!\"\"!");
    return;
  }
  const std::string chave = Texto(q.FieldByName("CHAVE_ACESSO"));
  const std::string protocolo = Texto(q.FieldByName("PROTOCOLO"));
  const std::string data = Texto(q.FieldByName("DATA_CANCELAMENTO_CTE"));
  // The time zone follows the state of the issuing company. It is used both as a field of the
  // event and to format the event's date.
  const std::string fuso = obterFusoHorario(conn_, Texto(q.FieldByName("UF")));
  if (!tela_.Cancelamento().cancelamento_nota) return;
  edoc::setarSituacaoCTeProcessamento(conn_, id);
  TRetornoManager resposta, consulta;
  try {
    Log("Configurando Cancelamento...");
    if (q.FieldByName("FORA_SISTEMA").AsFloat() != 0) {
      // Issued outside the system: the database side is all there is to cancel.
      return edoc::cancelarCTeEmitidoForaSistema(conn_, id, data);
    }
    // The lambdas share these locals and FJustificativa. The first does the database side and
    // fills FJustificativa, which the second puts in the event, so that order must hold. The
    // second also fills resposta and mensagem, which the third needs to record the protocol.
    std::string mensagem;
    // No transaction stays open while the component waits for the authority.
    const bool cancelada = edoc::cancelarSemTransacaoAberta(
        conn_, [&] { cancelarCTeBanco(id, data); },
        [&] {
          Log("Carregando dados Cancelamento...");
          Log("Recebendo Retorno...");
          edoc::TEventoCancelamento evento;
          evento.ChaveAcesso = chave;
          evento.Protocolo = protocolo;
          evento.FusoHorario = fuso;
          evento.DataHoraEvento = formatarDataHoraXml(fuso, DataServidor(conn_));
          evento.Justificativa = FJustificativa;
          lerRetornoCancelamento(tela_.spdCTe->CancelarCTEvento(evento), resposta);
          // The situation's description stands in when the answer has no text of its own, and also
          // for code 219.
          mensagem = resposta.descricaoRetorno.empty() || resposta.situacao == "219"
                         ? resposta.descricaoSituacao
                         : resposta.descricaoRetorno;
          // 101 and 135 are the accepted codes, the same two validaRetornoCancelamentoCTe checks;
          // a change has to be made in both places.
          if (resposta.situacao == "101" || resposta.situacao == "135") return true;
          // Refused: what the authority holds decides whether the CT-e is authorised again.
          consultarCTe(chave, consulta, id);
          return false;
        },
        [&] {
          validaRetornoCancelamentoCTe(resposta.protocoloCancelamento, resposta.situacao, mensagem,
                                       FJustificativa, id, resposta.dataCancelamento);
        });
    if (!cancelada) {
      // consulta was filled by the refusal path above, so the situation passed here is the
      // authority's current one, not the one read at the start.
      tela_.cancelamentoCTeRecusado(id, consulta.situacao, mensagem);
      return;
    }
    edoc::setarSituacaoCTeCancelado(conn_, id, "N", &resposta.XML, resposta.dataCancelamento);
  } catch (const std::exception& e) {
    ui::MessageDlg(
        "Ocorreu um erro durante o cancelamento da CTe.\rVerifique a mensagem destacada em "
        "vermelho no campo \"Progresso\" !",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Log(e.what(), kCorVermelho);
    // Thrown again after logging so that the loop over the selection stops and cancelarFacadeCTe
    // endorses the cancellations already made.
    throw;
  }
}

std::string TGerenciadorCTe::validaRetornoCancelamentoCTe(
    const std::string& protocolo, const std::string& codigo, const std::string& mensagem,
    const std::string& justificativa, int64_t id, const std::string& dataCancelamento) {
  // Any other code throws the authority's message before anything is recorded. For an accepted one
  // the protocol is registered first, so the green line appears only once that has worked.
  if (codigo != "101" && codigo != "135") throw Exception(mensagem);
  edoc::registrarCancelamentoCTe(conn_, id, protocolo, justificativa, dataCancelamento);
  Log("", kCorVerde);
  Log(mensagem, kCorVerde);
  return codigo;
}

// Keeps the justification in the member because the event sent to the authority must carry the
// same text. It is worked out before the database side is cancelled.
void TGerenciadorCTe::cancelarCTeBanco(int64_t id, const std::string& dataCancelamento) {
  FJustificativa =
      edoc::justificativaCancelamentoCTe(conn_, id, tela_.Cancelamento().justificativa);
  edoc::cancelarCTeBanco(conn_, id, dataCancelamento);
}

// ---- Export ----

std::pair<std::string, bool> TGerenciadorCTe::NaoAutorizadas(data::Query& sel) {
  // Returns the numbers that are neither authorised nor cancelled, and whether there were rows at
  // all. Rows 10 'A', 11 'P' and 12 without a situation give {"11,12", true}; an empty selection
  // gives {"", false}. The second value lets callers tell an empty list of refusals from an empty
  // selection.
  std::string lista;
  bool linhas = false;
  for (sel.First(); !sel.Eof(); sel.Next()) {
    linhas = true;
    const std::string situacao = Texto(sel.FieldByName("SITUACAO"));
    if (situacao.empty() || (situacao[0] != 'A' && situacao[0] != 'C'))
      lista += (lista.empty() ? "" : ",") + Texto(sel.FieldByName("NUMERO_DOCUMENTO"));
  }
  return {lista, linhas};
}

void TGerenciadorCTe::verificaSelecaoExportaXMLCTe(data::Query& sel) {
  // A single unauthorised CT-e refuses the whole export, so the user never gets a partial set
  // without noticing. The empty selection has its own message.
  const auto [lista, linhas] = NaoAutorizadas(sel);
  if (!lista.empty()) {
    Aviso("A(s) CTe(s) " + lista +
          " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de CTes "
          "Autorizadas ou Canceladas! ");
    Abort();
  }
  if (!linhas) {
    Aviso("Atenção! Selecione uma CTe para prosseguir! ");
    Abort();
  }
}

void TGerenciadorCTe::verificaSelecaoReenviarEmailCTe(data::Query& sel, bool aposAutorizacao) {
  // After a send the check is skipped, because gerenciaReenvioEmailsCte then passes over every row
  // that is not 'A' by itself.
  if (aposAutorizacao) return;
  const auto [lista, linhas] = NaoAutorizadas(sel);
  if (!lista.empty()) {
    Aviso("Para a(s) cte(s) " + lista +
          " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
          "CTes Autorizadas ou Canceladas! ");
    Abort();
  }
  if (!linhas) {
    Aviso("Atenção! Selecione uma CTe para prosseguir! ");
    Abort();
  }
}

void TGerenciadorCTe::exportarXmlFacadeCTe(data::DataSet& grade) {
  data::Query& sel = selecionarCTe(grade);
  verificaSelecaoExportaXMLCTe(sel);
  if (ui::MessageDlg("Deseja realmente Exportar o XML?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Folder;
  pedido.title = "Exporta XML";
  const std::optional<std::string> pasta = ui::Dialogs().ChooseFile(pedido);
  // Closing the folder dialog ends the export with no log entry.
  if (!pasta) return;
  try {
    tela_.LimpaLog();
    // The success line is reached only when every file was written, since salvarXmlExportado
    // throws on the first failure.
    gerenciaExportacaoCTe(sel, *pasta);
    Log("", kCorVerde);
    Log("Xml gerado com Sucesso no caminho: " + *pasta, kCorVerde);
  } catch (const std::exception& e) {
    Log(" ", kCorVermelho);
    Log(e.what(), kCorVermelho);
  }
}

// A failure stops the loop; files already written stay in the folder.
void TGerenciadorCTe::gerenciaExportacaoCTe(data::Query& sel, const std::string& pasta) {
  for (sel.First(); !sel.Eof(); sel.Next())
    salvarXmlExportado(Texto(sel.FieldByName("CHAVE_ACESSO")), pasta,
                       Texto(sel.FieldByName("ARQUIVO_CTE")));
}

void TGerenciadorCTe::salvarXmlExportado(const std::string& nome, const std::string& pasta,
                                         const std::string& xml) {
  try {
    Log("Recuperando XML");
    // The key names the file: digits only, so it never leaves the folder.
    if (nome.empty() || nome.find_first_not_of("0123456789") != std::string::npos)
      throw Exception("Chave de acesso inválida: " + nome);
    // An XML column holding only blanks counts as missing, so no blank file is written.
    if (edoc::Trim(xml).empty()) throw Exception("O CTe " + nome + " não tem XML armazenado.");
    WriteFileBytes(std::filesystem::path(pasta) / (nome + ".xml"), xml);
  } catch (const std::exception& e) {
    const std::string texto = std::string("Problemas ao exportar XML!\r") + e.what();
    ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // The same text goes to the dialog and to the exception, so exportarXmlFacadeCTe logs what the
    // user has just read.
    throw Exception(texto);
  }
}

// ---- E-mail ----

void TGerenciadorCTe::reenviarEmailFacadeCTe(data::DataSet& grade) {
  data::Query& sel = selecionarCTe(grade);
  verificaSelecaoReenviarEmailCTe(sel, false);
  if (ui::MessageDlg("Deseja reenviar o email da CTe?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  tela_.LimpaLog();
  // The buttons stay off during the sending. enviarEmailCTe catches its own errors, so one failed
  // message does not keep the line that turns them back on from running.
  tela_.habilitaBotoes(false, false);
  gerenciaReenvioEmailsCte(sel, false);
  tela_.habilitaBotoes(true, false);
}

// aposAutorizacao does two things: it limits the rows to 'A', and it makes the sending silent,
// because verboso is its negation. A null e-mail entity is passed as 0.
void TGerenciadorCTe::gerenciaReenvioEmailsCte(data::Query& sel, bool aposAutorizacao) {
  for (sel.First(); !sel.Eof(); sel.Next()) {
    if (aposAutorizacao && Texto(sel.FieldByName("SITUACAO")) != "A") continue;
    enviarEmailCTe(Texto(sel.FieldByName("CHAVE_ACESSO")), !aposAutorizacao,
                   Texto(sel.FieldByName("ARQUIVO_CTE")), sel.FieldByName("CODIGO_EMPRESA").Value(),
                   Texto(sel.FieldByName("TOMADOR_NOME")),
                   Texto(sel.FieldByName("NUMERO_DOCUMENTO")),
                   sel.FieldByName("ID_ENTIDADE_EMAIL").IsNull()
                       ? Variant(0)
                       : sel.FieldByName("ID_ENTIDADE_EMAIL").Value());
  }
}

void TGerenciadorCTe::enviarEmailCTe(const std::string& chave, bool verboso, const std::string& xml,
                                     const Variant& empresa, const std::string& nome,
                                     const std::string& numero, const Variant& entidade) {
  try {
    edoc::TspdCTe& spd = *tela_.spdCTe;
    // Both attachments are named after the key, so the same CT-e always uses the same pair of
    // files. They are made before the accounts are looked up, so a failure to produce the PDF is
    // caught even when there is no address.
    const std::string xmlArquivo = ArquivoTemporario(chave, ".xml");
    const std::string pdf = ArquivoTemporario(chave, ".pdf");
    WriteFileBytes(xmlArquivo, xml);
    spd.ExportarDACTEParaPDF(xml, "", pdf, 1);
    if (verboso) {
      Log("Configurando envio de email...");
      Log("Carregando parâmetros...");
    }
    const std::vector<edoc::TEmailComponente> emails = tela_.emailsFaturamento(entidade, empresa);
    if (emails.empty() && verboso)
      Log("Não existe email cadastrado para destinatário: " + nome + ", cte :" + numero,
          kCorVermelho);
    for (const edoc::TEmailComponente& conta : emails) {
      if (verboso) Log("Enviando email...");
      // The account replaces the whole Email object, so the subject and message have to be set
      // after it, again for every account.
      spd.Email = conta;
      spd.Email.Assunto = "Envio de Conhecimento Transporte Eletrônico CT-e: " + numero;
      spd.Email.Mensagem = "Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico";
      spd.EnviarConhecimentoTomadorAnexos(xmlArquivo, pdf, "");
      if (verboso) {
        Log("Recuperando retorno...");
        Log("! CTe: " + numero + " ! Destinatário :" + nome, kCorVerde);
      }
    }
  } catch (const std::exception& e) {
    tela_.habilitaBotoes(true, false);
    // After an automatic send the error is dropped without a log line, and the loop in
    // gerenciaReenvioEmailsCte goes on to the next CT-e.
    if (verboso) Log(e.what(), kCorVermelho);
  }
}

// ---- Print and preview ----

std::string TGerenciadorCTe::ArquivoTemporario(const std::string& chave,
                                               const std::string& extensao) {
  return edoc::ArquivoTemporarioChave(chave, extensao);
}

void TGerenciadorCTe::imprimeFacadeCTe(data::DataSet& grade) {
  // The destructor turns the buttons on again on every way out, including Abort and a printing
  // error, so no exit path has to remember it.
  struct Restaura {
    TF_eDoc_Nativo& tela;
    ~Restaura() { tela.habilitaBotoes(true, false); }
  } restaura{tela_};
  tela_.habilitaBotoes(false, false);
  data::Query& sel = selecionarCTe(grade);
  if (sel.IsEmpty()) {
    Aviso("Nenhum Documento Selecionado para ser Impresso!");
    Abort();
  }
  std::string lista;
  int impressos = 0;
  for (sel.First(); !sel.Eof(); sel.Next()) {
    // Pending CT-e are skipped and their numbers collected; the rest are still printed.
    // MensagemImpressao gets both the list and the count, so a mixed selection can be reported at
    // once.
    if (Pendente(sel)) {
      lista += (lista.empty() ? "" : ", ") + Texto(sel.FieldByName("NUMERO_DOCUMENTO"));
      continue;
    }
    tela_.spdCTe->ImprimirDACTE(Texto(sel.FieldByName("ARQUIVO_CTE")), "", tela_.FNomeImpressora);
    ++impressos;
  }
  edoc::MensagemImpressao(lista, impressos);
}

// An unanswered CT-e is held back only under emission form 1. With 'P' and form 1 the result is
// true; with 'P' and form 5 it is false and the DACTE may be printed.
bool TGerenciadorCTe::Pendente(data::Query& sel) {
  const std::string situacao = Texto(sel.FieldByName("SITUACAO"));
  return situacao != "A" && situacao != "C" && sel.FieldByName("FORMA_EMISSAO").AsInteger() == 1;
}

void TGerenciadorCTe::previewCTe(data::DataSet& grade) {
  struct Restaura {
    TF_eDoc_Nativo& tela;
    ~Restaura() { tela.habilitaBotoes(true, false); }
  } restaura{tela_};
  // Keys 5 and 25 collect the ids for the two conference reports, so leftovers of an earlier
  // preview must go first.
  LimpaClausulaIn(conn_, 5);
  LimpaClausulaIn(conn_, 25);
  tela_.habilitaBotoes(false, false);
  data::Query& sel = selecionarCTe(grade);
  if (sel.IsEmpty()) {
    Aviso("Nenhum Documento Selecionado para ser Impresso!");
    Abort();
  }
  std::vector<std::string> pdfs;
  bool normais = false, manuais = false;
  try {
    for (sel.First(); !sel.Eof(); sel.Next()) {
      const std::string situacao = Texto(sel.FieldByName("SITUACAO"));
      // Here only form 5 lets an unanswered CT-e have its DACTE, while Pendente lets through every
      // form but 1. The others go to a conference report: key 25 for manual documents, key 5 for
      // the rest, with a flag telling that the list has rows.
      if (situacao != "A" && situacao != "C" && sel.FieldByName("FORMA_EMISSAO").AsInteger() != 5) {
        const bool manual = sel.FieldByName("DOCUMENTO_MANUAL").AsInteger() != 0;
        InsereClausulaIn(conn_, manual ? 25 : 5, sel.FieldByName("ID_CTE").Value());
        (manual ? manuais : normais) = true;
        continue;
      }
      const std::string pdf = ArquivoTemporario(Texto(sel.FieldByName("CHAVE_ACESSO")), ".pdf");
      tela_.spdCTe->ExportarDACTEParaPDF(Texto(sel.FieldByName("ARQUIVO_CTE")), "", pdf, 1);
      pdfs.push_back(pdf);
    }
    // The DACTEs are joined into one file whose name carries the time to the second, "nn" being
    // the minutes: 06/05/2024 07:08:09 gives "Dactes06052024070809.pdf". With only conference rows
    // there is nothing to open.
    if (!pdfs.empty())
      AbreArquivo(JuntaPDFs(pdfs, "Dactes" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
  } catch (const std::exception& e) {
    // The conference report still shows what it has.
    Log(e.what(), kCorVermelho);
  }
  // The buttons come back before the reports; ConferenciasCTe gets a callback to switch them
  // itself.
  tela_.habilitaBotoes(true, false);
  edoc::ConferenciasCTe(conn_, normais, manuais,
                        [this](bool habilita) { tela_.habilitaBotoes(habilita, false); });
}

// ---- Voiding ----

void TGerenciadorCTe::inutilizarCTe() {
  // Only shows the notice; no request is sent and nothing is stored.
  ui::MessageDlg(
      "A partir de 24/04/2023 para ambientes de homologação e 26/06/2023 para ambientes de "
      "produção o serviço de Inutilização de CT-e será desativado pela SEFAZ conforme Norma "
      "Técnica 2023.001",
      ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

void TGerenciadorCTe::prcInutilizarCTe(const std::string& aAno, const std::string& aCNPJCPF,
                                       const std::string& aModelo, const std::string& aSerie,
                                       const std::string& aNFIni, const std::string& aNFFin,
                                       const std::string& aJustificativa,
                                       TRetornoManager& pRetorno) {
  edoc::TInutilizacao faixa;
  faixa.Ano = aAno;
  faixa.CnpjCpf = aCNPJCPF;
  faixa.Modelo = aModelo;
  faixa.Serie = aSerie;
  faixa.NumeroInicial = aNFIni;
  faixa.NumeroFinal = aNFFin;
  faixa.Justificativa = aJustificativa;
  // The answer is read into a local and copied at the end, so pRetorno stays as it was if the
  // request or the reading throws.
  TRetornoManager r;
  lerRetornoInutilizacao(tela_.spdCTe->InutilizarCT(faixa), r);
  pRetorno = r;
}

}  // namespace kapro
