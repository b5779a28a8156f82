// The CT-e routes of the local e-document server: batches (idLote) whose outcome the consults
// tell, a single CT-e (layout 4.00) concluded at once, resolve, discard, cancellation (accepted
// 135 or refused 219), XML, status, mode and e-mail.
#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"

namespace kapro::edoc {

using local::Agora;
using local::Linhas;

// Each route is picked by the operation name together with the HTTP method, so a known operation
// sent with the other method falls through to the 404 at the end. `status` is written here only
// for that 404 and for the scripted failure of a cancellation; refusals travel in the answer's
// text and leave it as the caller set it.
std::string ServidorEdocLocal::RespondeCTe(const std::string& operacao, const Pedido& p,
                                           int& status) {
  const std::string excecao = "EXCEPTION" + d_;
  const bool post = p.Metodo == "POST";
  if (operacao == "envia" && post) return RecebeCTe(p.Campo("arquivo"), status);
  if (operacao == "consulta" && !post) return ConsultaCTe(p);
  if (operacao == "status" && !post)
    return "[Status]\r\nAMBIENTE=Homologação|MODOATUAL=" + modoCte_ +
           "|SCAN=107|Serviço SVC em Operação|NORMAL=107|Serviço em Operação|[Estatística]\r\n"
           "Documentos=" +
           std::to_string(ctes_.size());
  if (operacao == "modo" && !post) {
    // The configuration query is answered before `Modo` is looked at, so a request carrying both
    // fields reads the mode and does not change it.
    if (!p.Campo("GetConfig").empty())
      return std::string("NumeroAutomatico=") + (numeracaoAutomatica_ ? "1" : "0") +
             "\r\nModoOperacao=" + modoCte_;
    const std::string modo = p.Campo("Modo");
    if (modo.empty()) return excecao + "EspdManException" + d_ + "Modo não informado";
    modoCte_ = modo;
    return "OK" + d_ + "Modo de emissão do CT-e alterado para " + modo;
  }
  if (operacao == "email" && post) {
    const std::string para = p.Campo("EmailDestinatario");
    if (para.empty()) return excecao + "EspdManException" + d_ + "Destinatário não informado";
    return "OK,E-mail enviado para " + para;
  }
  const std::string chave = p.Campo("chaveNota");
  // One lookup serves discard, resolve, XML and cancellation. The iterator may be end(), so each
  // of those branches tests it before touching the document.
  const auto d = ctes_.find(chave);
  if (operacao == "descarta" && post) {
    if (d == ctes_.end())
      return excecao + "EspdManException" + d_ + "CT-e " + chave + " não foi encontrado";
    // The erase invalidates `d`, hence the return right after it. Refused copies of the same key
    // stay in ctesDuplicados_ and still show in a consult of their batch.
    ctes_.erase(d);
    return "OK" + d_ + "CT-e descartado";
  }
  if (operacao == "resolve" && post) {
    if (d == ctes_.end())
      return excecao + "EspdManCTeHandleNotFoundException" + d_ + "CT-e " + chave +
             " não encontrado";
    // Only a CT-e still waiting for its outcome is concluded. One already authorized, refused or
    // cancelled keeps what it has, and the answer is the same OK.
    if (d->second.Situacao == "RECEBIDA" || d->second.Situacao == "ENVIADA") Conclui(d->second);
    return "OK" + d_ + "CT-e resolvido";
  }
  if (operacao == "xml" && !post) {
    // The protocol, not the situation, decides whether there is an XML: cancelling leaves
    // Protocolo in place, so a cancelled CT-e still answers its XML.
    if (d == ctes_.end() || d->second.Protocolo.empty())
      return excecao + "EspdManCTeException" + d_ + "XML não encontrado";
    return "<cteProc versao=\"4.00\"><CTe><infCte Id=\"CTe" + chave +
           "\"/></CTe><protCTe><infProt><nProt>" + d->second.Protocolo +
           "</nProt></infProt></protCTe></cteProc>";
  }
  if (operacao == "cancela" && post) {
    if (d == ctes_.end() || d->second.Situacao != "AUTORIZADA")
      return excecao + "EspdManCTeException" + d_ + "CT-e não autorizado";
    // The scripted failure leaves before a protocol number is drawn, so the CT-e stays AUTORIZADA
    // and a later request finds it unchanged.
    if (d->second.Script.CancelamentoFalha) {
      status = 500;
      return "Falha interna do servidor";
    }
    // The number is drawn ahead of the checks because the 215 and 219 refusals carry a protocol
    // too. Each refused attempt therefore uses one up, while the document changes only on 135.
    const std::string protocolo = local::ProtocoloAgora(chave, proximoProtocolo_++);
    if (!local::JustificativaValida(p.Campo("Justificativa")))
      return protocolo + d_ + "215" + d_ + local::kJustificativaInvalida;
    if (!d->second.Script.CancelamentoAceito)
      return protocolo + d_ + "219" + d_ + "Rejeição: Circulação do CT-e verificada";
    d->second.Situacao = "CANCELADA";
    d->second.CStat = "135";
    d->second.Motivo = "Evento registrado e vinculado a CT-e";
    d->second.ProtocoloCancelamento = protocolo;
    d->second.DataCancelamento = Agora();
    return protocolo + d_ + "135" + d_ + "Cancelamento do CT-e homologado";
  }
  status = 404;
  return excecao + "EspdManException" + d_ + "Comando desconhecido: cte/" + operacao;
}

// Works in three steps: cut the text into documents, apply the scripts to all of them, then judge
// and store one by one. A failure in the first two returns before any document is stored.
std::string ServidorEdocLocal::RecebeCTe(const std::string& arquivo, int& status) {
  const std::vector<std::string> linhas = Linhas(arquivo);
  std::string lote;
  std::vector<Documento> recebidos;
  for (const std::string& l : linhas) {
    const std::string nome = Maiusculas(Antes(l, "="));
    const std::string valor = Depois(l, "=");
    // The batch number counts only ahead of the first INCLUIRCTE; the same name further down is
    // kept as plain text of the document it stands in.
    if (nome == "IDLOTE" && recebidos.empty()) lote = valor;
    if (Maiusculas(l) == "INCLUIRCTE") {
      recebidos.emplace_back();
      recebidos.back().Modelo = "cte";
    }
    if (recebidos.empty()) continue;
    // The reference is taken anew for each line, since emplace_back may move the documents already
    // in the vector.
    Documento& atual = recebidos.back();
    atual.Tx2 += l + "\r\n";
    // The value carries a three-letter prefix before the key: "CTe3524" gives "3524", and a value
    // of three characters or fewer gives an empty key.
    if (nome == "ID_3") atual.Chave = valor.size() > 3 ? valor.substr(3) : std::string();
    if (nome == "NCT_12") atual.Numero = valor;
    if (nome == "SERIE_11") atual.Serie = valor;
    if (nome == "TPEMIS_15") atual.TipoEmissao = valor;
    if (nome == "EMAILDESTINATARIO") atual.Emails = valor;
  }
  if (recebidos.empty()) return "EXCEPTION" + d_ + "EspdManTx2Exception" + d_ + "Arquivo sem CT-e";
  // A single CT-e without a batch is answered at once.
  const bool sincrono = lote.empty();
  // The handle is read here without being advanced. With proximoHandle_ at 7 the batch becomes
  // "7", and the first document stored below then takes handle 7 as well.
  if (sincrono) lote = std::to_string(proximoHandle_);
  if (const std::string falha = AplicaRoteiros(recebidos, "EspdManCTeException", "CT-e", status);
      !falha.empty())
    return falha;
  LiberaLote(ctes_, ctesDuplicados_, lote);
  for (Documento& d : recebidos) {
    d.Lote = lote;
    // A key already answered is refused with 204 and set aside in ctesDuplicados_, because storing
    // it under its key would overwrite the answered CT-e. A key still unanswered is simply
    // replaced by the new text.
    if (const auto anterior = ctes_.find(d.Chave);
        anterior != ctes_.end() && local::Respondido(anterior->second.Situacao)) {
      d.Situacao = "REJEITADA";
      d.CStat = "204";
      d.Motivo = "Rejeição: Duplicidade de CT-e";
      ctesDuplicados_.push_back(d);
      continue;
    }
    // FalhaDocumento writes the code even when it finds nothing wrong, so an empty FalhaRegra is
    // the sign of a pass, not the code.
    if (validaEsquema_) d.FalhaRegra = local::FalhaDocumento("cte", d.Tx2, d.CStatRegra);
    d.Handle = proximoHandle_++;
    if (sincrono || d.Script.ConsultasEmProcesso == 0) Conclui(d);
    // The map receives a copy, so the document must be concluded before this line for its outcome
    // to be stored.
    ctes_[d.Chave] = d;
  }
  if (sincrono) {
    // The loop worked on references, so the first document already holds its outcome here, the 204
    // of a duplicate included. Without a batch only this first one is answered, even when the text
    // brought more.
    const Documento& d = recebidos.front();
    return d.Protocolo + d_ + d.Chave + d_ + d.CStat + d_ + d.Motivo;
  }
  return "OK" + d_ + lote + d_ + "Lote recebido com sucesso";
}

std::string ServidorEdocLocal::ConsultaCTe(const Pedido& p) {
  const std::vector<std::string> campos = Campos(p.Campo("Campos"), ",");
  const std::string filtro = p.Campo("Filtro");
  const std::string nome = Maiusculas(Trim(Antes(filtro, "=")));
  const std::string valor = Trim(Depois(filtro, "="));
  if (nome == "LOTE") {
    std::string resposta;
    // A batch consult gives one row per CT-e, the stored ones first and the refused duplicates
    // after them. A batch nobody sent gives an empty text, not an exception.
    for (auto& [chave, d] : ctes_)
      if (d.Lote == valor) resposta += Linha(d, campos) + "\r\n";
    for (Documento& d : ctesDuplicados_)
      if (d.Lote == valor) resposta += Linha(d, campos) + "\r\n";
    return resposta;
  }
  const auto d = ctes_.find(valor);
  if (nome != "CHAVE" || d == ctes_.end())
    return "EXCEPTION" + d_ + "EspdManCTeHandleNotFoundException" + d_ +
           "Nenhum CT-e encontrado para " + filtro;
  return Linha(d->second, campos);
}

}  // namespace kapro::edoc
