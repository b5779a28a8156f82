#include "edoc/gerenciador_mdfe.h"
#include "edoc/dialogos_edoc.h"

#include <QDir>
#include <QFile>
#include <filesystem>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/grava_edoc.h"
#include "edoc/servidor_edoc.h"
#include "edoc/situacao_mdfe.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_mdfe.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

using edoc::Aviso;
using edoc::Texto;

int64_t Id(data::DataSet& q) {
  return static_cast<int64_t>(q.FieldByName("ID_MDFE").AsFloat());
}

// The temporary folder's file of the key (digits only, so it never leaves the folder).
std::string ArquivoTemporario(const std::string& chave, const std::string& extensao) {
  if (chave.empty() || chave.find_first_not_of("0123456789") != std::string::npos)
    throw Exception("Chave de acesso inválida: " + chave);
  return (std::filesystem::path(obterDiretorioTemporario()) / (chave + extensao)).string();
}

// The buttons back on every path.
struct Restaura {
  TF_eDoc_Nativo& tela;
  ~Restaura() { tela.habilitaBotoes(true, false); }
};

}  // namespace

// The time zone of the company's state (the issuer's when the company names none).
std::string TGerenciadorMDFe::Fuso(data::DataSet& q) {
  const std::string uf = Texto(q.FieldByName("UF"));
  return obterFusoHorario(conn_, uf.empty() ? Texto(q.FieldByName("EMITENTE_UF")) : uf);
}

namespace {

// The component's answer raises when it is the server's exception text.
void ValidaResposta(const std::string& resposta) {
  edoc::validaException(resposta, "|");
}

}  // namespace

TGerenciadorMDFe::TGerenciadorMDFe(TF_eDoc_Nativo& tela)
    : Q_MDFe(tela.Q_MDFe),
      Q_MDFeSelecionado(tela.Q_MDFeSelecionado),
      conn_(tela.conn_),
      tela_(tela) {}

TGerenciadorMDFe::~TGerenciadorMDFe() = default;

// ---- Emission form, mode and status ----

void TGerenciadorMDFe::carregarModosMDFe() {
  tela_.comboModo->SetItems({"Normal", "Contingência"});
  tela_.comboModo->SetItemIndex(0);
}

void TGerenciadorMDFe::alterarModoMDFe(const std::string& descricao) {
  try {
    edoc::TspdMDFe& spd = *tela_.spdMDFe;
    const std::string modo = edoc::Maiusculas(descricao);
    if (modo == "NORMAL") {
      spd.ModoOperacao = edoc::TModoOperacao::moNormal;
      tela_.ComboBoxMotivoContingencia->SetItemIndex(-1);
    } else if (modo == "CONTINGENCIA") {
      spd.ModoOperacao = edoc::TModoOperacao::moSVCAN;
    } else {
      throw Exception("Modo de emissão desconhecido: " + descricao);
    }
    const bool normal = spd.ModoOperacao == edoc::TModoOperacao::moNormal;
    tela_.GroupBoxMotivoContingencia->setVisible(!normal);
    ui::MessageDlg(normal ? std::string("Modo de Emissão alterado com sucesso para Normal")
                          : "Modo de Emissão alterado com sucesso para Contingência " +
                                tela_.comboModo->Text() + "\rInforme o Motivo da Contingência.",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  } catch (const std::exception& e) {
    ui::MessageDlg(
        std::string(
            "Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r") +
            e.what(),
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

void TGerenciadorMDFe::statusServicoMDFe() {
  edoc::TspdMDFe& spd = *tela_.spdMDFe;
  // The service of the component's mode: the contingency's status under the SCAN label.
  const edoc::TModoOperacao modo = spd.ModoOperacao;
  const bool normal = modo == edoc::TModoOperacao::moNormal;
  std::string codigo;
  const QString status = QString::fromStdString(
      edoc::TextoStatusServico([&spd] { return spd.StatusDoServico(); }, codigo));
  (normal ? tela_.lblSefaz : tela_.lblScan)->setText(status);
  (normal ? tela_.lblScan : tela_.lblSefaz)->setText("");
  spd.ModoOperacao = modo;
}

void TGerenciadorMDFe::atualizarStatusMDFe() {
  if (!tela_.btnAtualiza->isEnabled()) return;
  tela_.btnAtualiza->setEnabled(false);
  Log("Consultando Status do Serviço...");
  statusServicoMDFe();
  try {
    if (DataServidor(conn_) <= tela_.spdMDFe->VencimentoCertificado())
      tela_.TimerAtualizaStatus.start();
  } catch (const std::exception& e) {
    Log(e.what(), kCorVermelho);
  }
}

// ---- Send ----

void TGerenciadorMDFe::enviarMDFe() {
  data::Query& sel = tela_.selecionarMDFe();
  // A manifest goes only once every invoice of its load list is authorised, cancelled or in
  // contingency.
  for (sel.First(); !sel.Eof(); sel.Next()) {
    if (sel.FieldByName("SEQUENCIAL_ROMANEIO").IsNull()) continue;
    const Variant pendente = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL N ON "
        "N.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_ROMANEIO = :R AND "
        "NVL(N.SITUACAO, ' ') NOT IN ('A', 'T', 'C') AND NOT (N.SITUACAO = 'D' AND "
        "N.FORMA_EMISSAO = 2)",
        {sel.FieldByName("SEQUENCIAL_ROMANEIO").Value()});
    if (pendente.AsInteger() > 0) {
      Aviso("Atenção! Não foi possível transmitir MDFe: Documento " +
            Texto(sel.FieldByName("NUMERO_MDFE")) +
            "\rPossui nota(s) em que a situação não está Autorizada, Cancelada ou Contingência.");
      return;
    }
  }
  if (!tela_.validaSelecaoMDFe('E')) return;
  try {
    tela_.LimpaLog();
    TRetornoManager r;
    gerenciarEnvioMDFe(sel, r);
    Log("");
    tela_.remarcarMDFe(Q_MDFeSelecionado);
  } catch (const std::exception& e) {
    tela_.remarcarMDFe(Q_MDFeSelecionado);
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorMDFe::gerenciarEnvioMDFe(data::Query& sel, TRetornoManager& r) {
  edoc::TspdMDFe& spd = *tela_.spdMDFe;
  // Without the component no manifest is marked in processing.
  spd.ExigeServico();
  Log("Montando lote de envio MDFe...");
  const double lote = edoc::gerarNumeroLoteMDFe(conn_);
  const TFormaEmissao forma = tela_.formaEmissaoMDFe();
  // The grid's rows in its order; the selection was read before any of them changed.
  std::vector<std::string> numeros;
  tela_.percorrerMDFe([&] { numeros.push_back(Texto(Q_MDFe.FieldByName("NUMERO_MDFE"))); });
  for (const std::string& numero : numeros)
    if (!numero.empty() && sel.Locate("NUMERO_MDFE", {Variant(numero)}))
      edoc::recusaReenvioMDFe(conn_, Id(sel));
  for (const std::string& numero : numeros) {
    if (numero.empty() || !sel.Locate("NUMERO_MDFE", {Variant(numero)})) continue;
    edoc::TMDFe mdfe;
    mdfe.id_mdfe = Id(sel);
    setarFormaEmissaoMDFe(mdfe, forma);
    setarSituacaoMDFeProcessamento(mdfe.id_mdfe);
    edoc::gerarTX2MDFe(conn_, mdfe, lote, tela_.opcoesTx2);
    std::vector<std::string> texto = {"Formato=tx2"};
    texto.insert(texto.end(), mdfe.MDFe.begin(), mdfe.MDFe.end());
    Log("MDFe " + numero + " adicionado ao lote.");
    Log("Enviando Lote...aguardando retorno da SEFAZ");
    const std::string resposta =
        spd.EnviarMDFeSincrono(spd.AssinarMDFe(spd.ConverterTx2ParaXml(edoc::TextoTx2(texto))));
    ValidaResposta(resposta);
    TRetornoManager bruto;
    lerRetornoEnvio(resposta, bruto);
    if (bruto.chaveAcesso.empty()) bruto.chaveAcesso = mdfe.chave_acesso;
    salvarXmlMDFe(mdfe.id_mdfe, mdfe.chave_acesso);
    tela_.interpretarRetornoNFe(mdfe.id_mdfe, bruto, forma.descricao, r);
    r.descricaoFormaEmissao = mdfe.descricaoFormaEmissao;
    aplicarSituacaoMDFe(r, false);
    exibirResultadoMDFe(r);
  }
  sel.Close();
  sel.Open();
  gerenciaReenvioEmailsMDFe(sel, true);
}

std::string TGerenciadorMDFe::salvarXmlMDFe(int64_t id, const std::string& chave) {
  const std::string& pasta = tela_.spdMDFe->DiretorioXmlDestinatario;
  if (pasta.empty() || chave.empty()) return {};
  QFile arquivo(
      QDir(QString::fromStdString(pasta)).filePath(QString::fromStdString(chave) + "-mdfe.xml"));
  if (!arquivo.exists()) return {};
  if (!arquivo.open(QIODevice::ReadOnly))
    throw Exception("Problemas ao setar o XML no MDFe!\rNão foi possível ler \"" +
                    arquivo.fileName().toStdString() + "\".");
  const std::string xml = arquivo.readAll().toStdString();
  Grava(conn_, "UPDATE KAPRO_FIS.MDFE SET ARQUIVO_MDFE = :X WHERE ID_MDFE = :ID",
        {Variant(xml), Variant(id)}, "Problemas ao setar o XML no MDFe!\r");
  return xml;
}

// ---- Situations ----

void TGerenciadorMDFe::setarFormaEmissaoMDFe(edoc::TMDFe& mdfe, const TFormaEmissao& forma) {
  const bool contingencia = forma.codigo == 2;
  Grava(conn_,
        "UPDATE KAPRO_FIS.MDFE SET FORMA_EMISSAO = :F, CONTINGENCIA_DATA = :D, "
        "CONTINGENCIA_JUSTIFICATIVA = :J WHERE ID_MDFE = :ID",
        {Variant(forma.codigo), contingencia ? Variant(DataServidor(conn_)) : Variant::Null(),
         contingencia ? Variant(forma.MotivoContingencia) : Variant::Null(), Variant(mdfe.id_mdfe)},
        "Problemas ao setar a forma de Emissão do MDFe! ");
  mdfe.descricaoFormaEmissao = contingencia ? "CONTINGENCIA" : "NORMAL";
}

void TGerenciadorMDFe::setarSituacaoMDFeProcessamento(int64_t id) {
  edoc::setarSituacaoMDFeProcessamento(conn_, id);
}

void TGerenciadorMDFe::setarSituacaoMDFeAutorizado(const TRetornoManager& r) {
  if (r.situacao == "A") edoc::setarSituacaoMDFeAutorizado(conn_, r);
}

void TGerenciadorMDFe::setarSituacaoMDFeDenegado(int64_t id) {
  EmModoReplicacao(conn_, [&] {
    Grava(conn_, "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'G' WHERE ID_MDFE = :ID", {Variant(id)},
          "");
  });
}

void TGerenciadorMDFe::setarSituacaoMDFeCancelado(const std::string&,
                                                  const std::vector<std::string>& xml, int64_t id,
                                                  const std::string& dataCancelamento) {
  const std::string texto = edoc::TextoTx2(xml);
  EmModoReplicacao(conn_, [&] {
    Grava(conn_,
          "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'C', USUARIO_CANCELAMENTO = :U, "
          "XML_CANCELAMENTO = NVL(:X, XML_CANCELAMENTO), DATA_CANCELAMENTO = TO_DATE(:D, "
          "'DD/MM/YYYY HH24:MI:SS') WHERE ID_MDFE = :ID",
          {Variant(edoc::Trim(UsuarioBanco(conn_))),
           edoc::Trim(texto).empty() ? Variant::Null() : Variant(texto),
           dataCancelamento.empty() ? Variant::Null() : Variant(dataCancelamento), Variant(id)},
          "Problemas ao setar a MDFe Cancelado\r");
  });
}

void TGerenciadorMDFe::setarSituacaoMDFeDigitacao(int64_t id) {
  Grava(conn_,
        "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'D', FORMA_EMISSAO = 1 WHERE ID_MDFE = :ID",
        {Variant(id)}, "Problemas ao setar a MDFe em digitação\r");
}

void TGerenciadorMDFe::setarSituacaoMDFeEncerrado(const TRetornoManager& r) {
  if (r.situacao != "E") return;
  Grava(conn_,
        "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'E', DATA_ENCERRAMENTO = TO_DATE(:D, "
        "'DD/MM/YYYY HH24:MI:SS'), NUMERO_PROTOCOLO_ENCERRAMENTO = :P, USUARIO_ENCERRAMENTO = :U "
        "WHERE ID_MDFE = :ID",
        {r.dataEncerramento.empty() ? Variant::Null() : Variant(r.dataEncerramento),
         Variant(r.protocoloEncerramento), Variant(edoc::Trim(UsuarioBanco(conn_))),
         Variant(static_cast<int64_t>(r.id_documento))},
        "Problemas ao setar a MDFe para Encerrada\r");
}

void TGerenciadorMDFe::aplicarSituacaoMDFe(const TRetornoManager& r, bool permiteDigitacao) {
  const auto id = static_cast<int64_t>(r.id_documento);
  if ((r.situacao == "P" || r.situacao == "D") && edoc::respondidoMDFe(conn_, id)) return;
  if (r.situacao == "E")
    setarSituacaoMDFeEncerrado(r);
  else if (r.situacao == "A")
    setarSituacaoMDFeAutorizado(r);
  else if (r.situacao == "G")
    setarSituacaoMDFeDenegado(id);
  else if (r.situacao == "C")
    setarSituacaoMDFeCancelado(r.chaveAcesso, r.XML, id, r.dataCancelamento);
  else if (r.situacao == "P")
    setarSituacaoMDFeProcessamento(id);
  else if (r.situacao == "D" && permiteDigitacao)
    setarSituacaoMDFeDigitacao(id);
}

void TGerenciadorMDFe::exibirResultadoMDFe(const TRetornoManager& r) {
  const std::string inicio = "MDFe: " + r.numero_documento + " : Resultado: ";
  if (r.situacao == "C" || (r.situacao == "P" && r.descricaoFormaEmissao == "CONTINGENCIA")) {
    Log(inicio + r.descricaoRetorno, kCorVerde);
    return;
  }
  int cor = kCorPreto;
  if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") cor = kCorVermelho;
  if (r.situacao == "A" || r.situacao == "E") cor = kCorVerde;
  Log(inicio + edoc::Trim(r.codigoRetorno) + "  " + r.descricaoRetorno, cor);
}

// ---- Resolve ----

void TGerenciadorMDFe::resolverMDFe() {
  tela_.LimpaLog();
  if (tela_.formaEmissaoMDFe().codigo != 1) {
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return;
  }
  data::Query& sel = tela_.selecionarMDFe();
  if (!tela_.validaSelecaoMDFe('R')) return;
  try {
    std::vector<std::pair<int64_t, std::string>> manifestos;
    for (sel.First(); !sel.Eof(); sel.Next())
      manifestos.emplace_back(Id(sel), Texto(sel.FieldByName("CHAVE_ACESSO")));
    for (const auto& [id, chave] : manifestos) {
      TRetornoManager r;
      resolverMDFeDocumento(id, chave, r);
      Log("");
    }
    tela_.remarcarMDFe(Q_MDFeSelecionado);
  } catch (const std::exception& e) {
    tela_.remarcarMDFe(Q_MDFeSelecionado);
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorMDFe::resolverMDFeDocumento(int64_t id, const std::string& chave,
                                             TRetornoManager& r) {
  try {
    Log("Consultando MDFe ...");
    consultarMDFe(chave, r, id);
    if (tela_.consultaEmAberto(r)) {
      Log("Setando parâmetros ...");
      Log("Resolvendo MDFe...");
      tela_.reinterpretarConsulta(id, r);
    }
    Log("Processando retorno...");
    aplicarSituacaoMDFe(r, true);
    exibirResultadoMDFe(r);
  } catch (const std::exception& e) {
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorMDFe::consultarMDFe(const std::string& chave, TRetornoManager& r, int64_t id) {
  TRetornoManager sefaz;
  lerRetornoConsultaDocumento(tela_.spdMDFe->ConsultarMDFe(chave), "chMDFe", chave, sefaz);
  tela_.normalizarRetornoSefaz(sefaz, id, r);
  r.XML = sefaz.XML;
}

// ---- Cancellation ----

void TGerenciadorMDFe::cancelarMDFeSelecionados() {
  data::Query& sel = tela_.selecionarMDFe();
  tela_.verificaSelecaoCancelamentoMDFe(sel);
  if (ui::MessageDlg("Deseja realmente Cancelar esta(s) MDFe(s)?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  tela_.LimpaLog();
  tela_.dadosCancelamento("", "D", 0, 0, 0, false);
  {
    // The dialog asks only the justification here: it is given no invoices.
    data::Query nenhuma(&conn_);
    TF_eDocCancelamento dialogo(tela_, nenhuma, &tela_);
    dialogo.MemoJustificativaCancelamento->SetText("");
    dialogo.ShowModal();
  }
  if (!tela_.Cancelamento().cancelamento_nota) return;
  std::vector<int64_t> ids;
  for (sel.First(); !sel.Eof(); sel.Next()) ids.push_back(Id(sel));
  try {
    for (const int64_t id : ids) cancelarMDFe(id);
    tela_.remarcarMDFe(Q_MDFeSelecionado);
  } catch (const std::exception& e) {
    tela_.remarcarMDFe(Q_MDFeSelecionado);
    Log("", kCorVermelho);
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorMDFe::cancelarMDFe(int64_t id) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT M.SITUACAO_MDFE, M.CHAVE_ACESSO, M.NUMERO_PROTOCOLO PROTOCOLO, M.EMITENTE_UF, "
      "E.UF FROM KAPRO_FIS.MDFE M LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
      "M.CODIGO_EMPRESA WHERE M.ID_MDFE = :ID_MDFE");
  q.ParamByName("ID_MDFE").SetValue(Variant(id));
  q.Open();
  if (q.IsEmpty() || Texto(q.FieldByName("SITUACAO_MDFE")) != "A") {
    Aviso("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!");
    return;
  }
  const std::string chave = Texto(q.FieldByName("CHAVE_ACESSO"));
  const std::string protocolo = Texto(q.FieldByName("PROTOCOLO"));
  const std::string fuso = Fuso(q);
  const std::string justificativa = tela_.Cancelamento().justificativa;
  setarSituacaoMDFeProcessamento(id);
  try {
    Log("Configurando Cancelamento...");
    Log("Carregando dados Cancelamento...");
    Log("Recebendo Retorno...");
    TRetornoManager r;
    lerRetornoCancelamento(
        tela_.spdMDFe->CancelarMDFe(chave, protocolo, justificativa,
                                    formatarDataHoraXml(fuso, DataServidor(conn_)), 1, fuso),
        r);
    // The event's record is written once the authority answered: no transaction waits on it.
    if (!conn_.InTransaction()) conn_.StartTransaction();
    const bool cancelado = validaRetornoCancelamentoMDFe(r, justificativa, id);
    conn_.Commit();
    if (!cancelado) {
      // Refused: what the authority holds decides whether the manifest is authorised again.
      TRetornoManager consulta;
      consultarMDFe(chave, consulta, id);
      tela_.cancelamentoMDFeRecusado(
          id, consulta.situacao,
          r.descricaoRetorno.empty() ? r.descricaoSituacao : r.descricaoRetorno);
    }
  } catch (const std::exception& e) {
    if (conn_.InTransaction()) conn_.Rollback();
    throw Exception(e.what());
  }
}

bool TGerenciadorMDFe::validaRetornoCancelamentoMDFe(const TRetornoManager& r,
                                                     const std::string& justificativa, int64_t id) {
  // The event's reader leaves its code in the situation.
  const std::string codigo = r.codigoRetorno.empty() ? r.situacao : r.codigoRetorno;
  const std::string descricao =
      r.descricaoRetorno.empty() ? r.descricaoSituacao : r.descricaoRetorno;
  if (codigo != "135") return false;
  conn_.ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET NUMERO_PROTOCOLO_CANCELAMENTO = :P, JUSTIFICATIVA_CANCELAMENTO "
      "= :J, USUARIO_CANCELAMENTO = :U, DATA_CANCELAMENTO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS'), "
      "SITUACAO_MDFE = 'C' WHERE ID_MDFE = :ID",
      {Variant(r.protocoloCancelamento), Variant(justificativa),
       Variant(edoc::Trim(UsuarioBanco(conn_))),
       r.dataCancelamento.empty() ? Variant::Null() : Variant(r.dataCancelamento), Variant(id)});
  Log("", kCorVerde);
  Log(descricao, kCorVerde);
  return true;
}

// ---- Closing ----

void TGerenciadorMDFe::encerrarFacade() {
  if (ui::MessageDlg("Deseja realmente Encerrar esta(s) MDFe(s)?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Restaura restaura{tela_};
  tela_.LimpaLog();
  tela_.habilitaBotoes(false, false);
  data::Query& sel = tela_.selecionarMDFe();
  std::vector<int64_t> ids;
  for (sel.First(); !sel.Eof(); sel.Next()) ids.push_back(Id(sel));
  try {
    for (const int64_t id : ids) encerrarMDFe(id);
    tela_.remarcarMDFe(Q_MDFeSelecionado);
  } catch (const std::exception& e) {
    tela_.remarcarMDFe(Q_MDFeSelecionado);
    Log("", kCorVermelho);
    Log(e.what(), kCorVermelho);
  }
}

void TGerenciadorMDFe::encerrarMDFe(int64_t id) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT M.NUMERO_MDFE, M.SITUACAO_MDFE, M.CHAVE_ACESSO, M.NUMERO_PROTOCOLO, "
      "M.EMITENTE_UF_CODIGO_IBGE, M.EMITENTE_MUNICIPIO_CODIGO, M.EMITENTE_UF, E.UF, "
      "TO_CHAR(NVL(M.DATA_ENCERRAMENTO, SYSDATE), 'YYYY-MM-DD') DATA_ENCERRAMENTO_MDFE FROM "
      "KAPRO_FIS.MDFE M LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = M.CODIGO_EMPRESA "
      "WHERE M.ID_MDFE = :ID_MDFE");
  q.ParamByName("ID_MDFE").SetValue(Variant(id));
  q.Open();
  if (q.IsEmpty() || Texto(q.FieldByName("SITUACAO_MDFE")) != "A") {
    Aviso("Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!");
    return;
  }
  edoc::TEventoEncerramento evento;
  evento.ChaveAcesso = Texto(q.FieldByName("CHAVE_ACESSO"));
  evento.Protocolo = Texto(q.FieldByName("NUMERO_PROTOCOLO"));
  evento.FusoHorario = Fuso(q);
  evento.CodigoMunicipio = Texto(q.FieldByName("EMITENTE_MUNICIPIO_CODIGO"));
  evento.CodigoUF = Texto(q.FieldByName("EMITENTE_UF_CODIGO_IBGE"));
  evento.DataEncerramento = Texto(q.FieldByName("DATA_ENCERRAMENTO_MDFE"));
  evento.DataHoraEvento = formatarDataHoraXml(evento.FusoHorario, DataServidor(conn_));
  try {
    Log("Configurando Encerramento...");
    Log("Carregando dados Encerramento...");
    Log("Recebendo Retorno...");
    const std::string resposta = tela_.spdMDFe->EncerrarMDFe(evento);
    ValidaResposta(resposta);
    Log("Processando retorno...");
    // An event the authority refused is the authority's text, not a closed manifest.
    TRetornoManager evr;
    lerRetornoCancelamento(resposta, evr);
    const std::string codigo = evr.codigoRetorno.empty() ? evr.situacao : evr.codigoRetorno;
    if (codigo != "135")
      throw Exception(evr.descricaoRetorno.empty() ? evr.descricaoSituacao : evr.descricaoRetorno);
    TRetornoManager r;
    consultarMDFe(evento.ChaveAcesso, r, id);
    setarSituacaoMDFeEncerrado(r);
    exibirResultadoMDFe(r);
  } catch (const std::exception& e) {
    tela_.avisoErroEventoMDFe("o Encerramento");
    throw Exception(e.what());
  }
}

// ---- Export ----

void TGerenciadorMDFe::exportarXmlFacadeMDFe() {
  data::Query& sel = tela_.selecionarMDFe();
  tela_.verificaSelecaoExportaXMLMDFe(sel);
  if (ui::MessageDlg("Deseja realmente Exportar o XML?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Folder;
  pedido.title = "Exporta XML";
  const std::optional<std::string> pasta = ui::Dialogs().ChooseFile(pedido);
  if (!pasta) return;
  try {
    tela_.LimpaLog();
    for (sel.First(); !sel.Eof(); sel.Next()) {
      Log("Recuperando XML");
      const std::string chave = Texto(sel.FieldByName("CHAVE_ACESSO"));
      const std::string xml = Texto(sel.FieldByName("ARQUIVO_MDFE"));
      try {
        if (edoc::Trim(xml).empty())
          throw Exception("O MDFe " + Texto(sel.FieldByName("NUMERO_MDFE")) +
                          " não tem XML armazenado.");
        tela_.gravarXmlExportado(*pasta, chave, xml);
      } catch (const std::exception& e) {
        const std::string texto = std::string("Problemas ao exportar XML!\r") + e.what();
        ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
        tela_.habilitaBotoes(true, false);
        throw Exception(texto);
      }
    }
    Log("", kCorVerde);
    Log("Xml gerado com Sucesso no caminho: " + *pasta, kCorVerde);
  } catch (const std::exception& e) {
    Log(" ", kCorVermelho);
    Log(e.what(), kCorVermelho);
  }
}

// ---- E-mail ----

void TGerenciadorMDFe::reenviarEmailFacadeMDFe() {
  data::Query& sel = tela_.selecionarMDFe();
  tela_.verificaSelecaoReenviarEmailMDFe(sel, false);
  tela_.LimpaLog();
  Restaura restaura{tela_};
  tela_.habilitaBotoes(false, false);
  gerenciaReenvioEmailsMDFe(sel, false);
}

void TGerenciadorMDFe::gerenciaReenvioEmailsMDFe(data::Query& sel, bool aposAutorizacao) {
  for (sel.First(); !sel.Eof(); sel.Next()) {
    if (aposAutorizacao && Texto(sel.FieldByName("SITUACAO_MDFE")) != "A") continue;
    enviarEmailMDFe(Texto(sel.FieldByName("CHAVE_ACESSO")), Id(sel),
                    Texto(sel.FieldByName("ARQUIVO_MDFE")),
                    sel.FieldByName("CODIGO_EMPRESA").Value(),
                    Texto(sel.FieldByName("NUMERO_MDFE")), !aposAutorizacao);
  }
}

void TGerenciadorMDFe::enviarEmailMDFe(const std::string& chave, int64_t id, const std::string& xml,
                                       const Variant& empresa, const std::string& numero,
                                       bool verboso) {
  try {
    edoc::TspdMDFe& spd = *tela_.spdMDFe;
    const std::string arquivoXml = ArquivoTemporario(chave, ".xml");
    const std::string pdf = ArquivoTemporario(chave, ".pdf");
    WriteFileBytes(arquivoXml, xml);
    spd.ExportarMDFe(xml, "", pdf, 1);
    if (verboso) {
      Log("Configurando envio de email...");
      Log("Carregando parâmetros...");
    }
    // The company's mail account for every recipient.
    data::Query q(&conn_);
    q.SQL.SetText(
        "SELECT P.SERVIDOR_SMTP, P.PORTA_SMTP, P.EMAIL_REMETENTE, P.USUARIO_AUT_SMTP, "
        "P.SENHA_EMAIL FROM KAPRO_NFE.PARAMETROS P WHERE P.CODIGO_EMPRESA = :EMPRESA");
    q.ParamByName("EMPRESA").SetValue(empresa);
    q.Open();
    const std::vector<std::string> emails =
        q.IsEmpty() ? std::vector<std::string>() : edoc::emailsMDFe(conn_, static_cast<double>(id));
    for (const std::string& email : emails) {
      if (verboso) Log("Enviando email...");
      spd.Email = {};
      spd.Email.ServidorSmtp = Texto(q.FieldByName("SERVIDOR_SMTP"));
      spd.Email.Porta =
          q.FieldByName("PORTA_SMTP").IsNull() ? 25 : q.FieldByName("PORTA_SMTP").AsInteger();
      spd.Email.Remetente = Texto(q.FieldByName("EMAIL_REMETENTE"));
      spd.Email.Usuario = Texto(q.FieldByName("USUARIO_AUT_SMTP"));
      spd.Email.Senha = Texto(q.FieldByName("SENHA_EMAIL"));
      spd.Email.Assunto = "Envio de Manifesto Eletrônico de Documentos Fiscais";
      spd.Email.Mensagem =
          "Segue em anexo o XML e o PDF do Manifesto Eletrônico de Documentos Fiscais";
      const std::string resposta = spd.EnviaEmailXMLMDFe(arquivoXml, pdf, email);
      if (verboso) Log("Recuperando retorno...");
      ValidaResposta(resposta);
      if (verboso) Log(resposta + "! MDFe: " + numero + " ! Destinatário :" + email, kCorVerde);
    }
  } catch (const std::exception& e) {
    tela_.habilitaBotoes(true, false);
    if (verboso) Log(e.what(), kCorVermelho);
  }
}

// ---- Preview ----

void TGerenciadorMDFe::previewMDFe() {
  Restaura restaura{tela_};
  tela_.habilitaBotoes(false, false);
  data::Query& sel = tela_.selecionarMDFe();
  if (sel.IsEmpty()) {
    Aviso("Nenhum Documento Selecionado para ser Impresso!");
    Abort();
  }
  std::string ignorados;
  std::vector<std::string> pdfs;
  std::vector<std::tuple<int64_t, std::string, std::string>> imprimir;
  for (sel.First(); !sel.Eof(); sel.Next()) {
    const std::string situacao = Texto(sel.FieldByName("SITUACAO_MDFE"));
    const bool impressa = situacao == "E" || situacao == "A" || situacao == "C" ||
                          sel.FieldByName("FORMA_EMISSAO").AsInteger() != 1;
    if (!impressa) {
      ignorados += (ignorados.empty() ? "" : ", ") + Texto(sel.FieldByName("NUMERO_MDFE"));
      continue;
    }
    imprimir.emplace_back(Id(sel), Texto(sel.FieldByName("CHAVE_ACESSO")),
                          Texto(sel.FieldByName("ARQUIVO_MDFE")));
  }
  for (auto& [id, chave, xml] : imprimir) {
    const std::string pdf = ArquivoTemporario(chave, ".pdf");
    if (edoc::Trim(xml).empty()) xml = salvarXmlMDFe(id, chave);
    tela_.spdMDFe->ExportarMDFe(xml, "", pdf, 1);
    pdfs.push_back(pdf);
  }
  const std::string aviso = "Os Documentos " + ignorados +
                            " não serão impressos pois não se encontram Autorizados, Cancelados "
                            "ou Denegados!";
  if (pdfs.empty()) {
    Aviso(aviso);
    return;
  }
  AbreArquivo(JuntaPDFs(pdfs, "MDFe" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
  if (!ignorados.empty()) Aviso(aviso + "\rOS outros Documentos Selecionados foram impressos!");
}

}  // namespace kapro
