// The local e-document server's manifests: a batch of MDF-e received by access key, their
// scripted outcome, the consult rows by the fields asked, the resolve and discard, and the
// cancellation, closing and new-driver events.
#include <map>

#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"

namespace kapro::edoc {

namespace {

// The value of the NAME=VALUE line `nome` of a TX2 block ("" without it).
std::string ValorTx2(const std::string& linha, const std::string& nome) {
  // Another name and an empty value both give "". The callers assign only a non-empty result, so a
  // later blank line does not wipe a value already read.
  return Maiusculas(Antes(linha, "=")) == Maiusculas(nome) ? Depois(linha, "=") : std::string();
}

}  // namespace

// Holds one manifest per access key, the emission mode and the counter that numbers protocols for
// authorizations, denials and events alike. RespondeMdfe creates it on the first MDF-e request;
// until then mdfe_ is null and the readers below answer empty.
struct ServidorEdocLocal::Manifestos {
  // The initial values describe a manifest received and still without outcome. Conclui moves it to
  // AUTORIZADA, DENEGADA, REJEITADA or REGISTRADA, and only from AUTORIZADA can an event take it
  // to CANCELADA or ENCERRADA.
  struct Manifesto {
    std::string Chave, Numero, Serie, Lote, Tx2, TipoEmissao;
    std::string Falha, CStatFalha;  // the refusal of the text (layout, schemas, digits), its code
    Roteiro Script;
    int Consultas = 0;
    std::string Situacao = "RECEBIDA", CStat = "103", Motivo = "Lote recebido com sucesso";
    std::string Protocolo, DataAutorizacao, ProtocoloCancelamento, DataCancelamento;
    std::string DataEncerramento, ProtocoloEncerramento;
    std::vector<std::string> Condutores;
  };
  std::map<std::string, Manifesto> porChave;
  std::string modo = "Normal";
  long protocolo = 1;

  // The outcome comes from Falha and Script alone; the present Situacao is not consulted. A
  // refusal of the text wins over the script, so a manifest scripted to be authorized is still
  // refused when its text fails.
  void Conclui(Manifesto& m) {
    if (!m.Falha.empty()) {
      m.Situacao = "REJEITADA";
      m.CStat = m.CStatFalha;
      m.Motivo = m.Falha;
      return;
    }
    switch (m.Script.Envio) {
      case Desfecho::Autoriza:
        m.Situacao = "AUTORIZADA";
        m.CStat = "100";
        m.Motivo = "Autorizado o uso do MDF-e";
        m.Protocolo = local::ProtocoloAgora(m.Chave, protocolo++);
        m.DataAutorizacao = local::Agora();
        break;
      // A denial draws a protocol as an authorization does but sets no authorization date. Having
      // a protocol therefore does not mean being authorized, and Linha tests the situation as well
      // before giving the XML.
      case Desfecho::Denega:
        m.Situacao = "DENEGADA";
        m.CStat = "301";
        m.Motivo = "Uso Denegado: Irregularidade fiscal do emitente";
        m.Protocolo = local::ProtocoloAgora(m.Chave, protocolo++);
        break;
      case Desfecho::Rejeita:
        m.Situacao = "REJEITADA";
        m.CStat = "225";
        m.Motivo = "Rejeição: Falha no Schema XML do MDF-e";
        break;
      case Desfecho::Duplicidade:
        m.Situacao = "REJEITADA";
        m.CStat = "204";
        m.Motivo = "Rejeição: Duplicidade de MDF-e";
        break;
      // Contingency gives no protocol, so the manifest has no XML yet, and the events, which ask
      // for AUTORIZADA, refuse it.
      case Desfecho::Contingencia:
        m.Situacao = "REGISTRADA";
        m.CStat = "999";
        m.Motivo = "MDF-e registrado em contingência";
        break;
      // The send route answers these two itself and returns before storing anything, so no stored
      // manifest carries such a script. The cases leave the fields as they are.
      case Desfecho::Excecao:
      case Desfecho::Falha:
        break;
    }
  }

  // One consult row of the fields asked; a manifest still in process moves one consult on.
  std::string Linha(Manifesto& m, const std::vector<std::string>& campos, const std::string& d) {
    // The step comes before the fields are read, so the consult that ends the wait already shows
    // the final situation in its own row.
    if (local::EmProcessoNaConsulta(m)) Conclui(m);
    std::string linha;
    // One column per field asked, in the order asked. An unknown name leaves its column empty
    // instead of dropping it: "chave,foo,cstat" gives the key, nothing and the code, so the
    // reader's positions hold.
    for (size_t i = 0; i < campos.size(); ++i) {
      const std::string c = Maiusculas(Trim(campos[i]));
      std::string v;
      if (c == "NPROTENVIO") v = m.Protocolo;
      if (c == "CHAVE") v = m.Chave;
      if (c == "CSTAT") v = m.CStat;
      if (c == "MOTIVO" || c == "XMOTIVO") v = m.Motivo;
      if (c == "SITUACAO") v = m.Situacao;
      if (c == "ENVEMAIL") v = "0";
      if (c == "DTCANCELAMENTO") v = m.DataCancelamento;
      if (c == "DTAUTORIZACAO") v = m.DataAutorizacao;
      if (c == "NMDF") v = m.Numero;
      if (c == "SERIE") v = m.Serie;
      if (c == "NPROTCANC") v = m.ProtocoloCancelamento;
      if (c == "DTENCERRAMENTO") v = m.DataEncerramento;
      if (c == "NPROTENC") v = m.ProtocoloEncerramento;
      if (c == "NLOTE") v = m.Lote;
      if (c == "XML" && !m.Protocolo.empty() && m.Situacao != "DENEGADA")
        v = "<mdfeProc versao=\"3.00\"><MDFe><infMDFe Id=\"MDFe" + m.Chave +
            "\"/></MDFe><protMDFe><infProt><nProt>" + m.Protocolo +
            "</nProt></infProt></protMDFe></mdfeProc>";
      // Filled only after a cancellation. The CDATA wrapper lets this XML travel as plain text
      // inside another one.
      if (c == "XMLCANCDESTINATARIO" && m.Situacao == "CANCELADA")
        v = "<![CDATA[<procCancMDFe versao=\"3.00\"><chMDFe>" + m.Chave + "</chMDFe><nProt>" +
            m.ProtocoloCancelamento + "</nProt></procCancMDFe>]]>";
      if (i > 0) linha += d;
      linha += v;
    }
    return linha;
  }
};

// An empty answer means that no MDF-e request has come yet or that the key is unknown; a stored
// manifest has a situation from the start.
std::string ServidorEdocLocal::SituacaoMdfe(const std::string& chave) const {
  const std::lock_guard trava(mutex_);
  if (!mdfe_) return {};
  const auto m = mdfe_->porChave.find(chave);
  return m == mdfe_->porChave.end() ? std::string() : m->second.Situacao;
}

std::string ServidorEdocLocal::Tx2Mdfe(const std::string& chave) const {
  // The lock covers the test of mdfe_, the search and the copy of the text, so the result no
  // longer depends on the map once it is returned.
  const std::lock_guard trava(mutex_);
  if (!mdfe_) return {};
  const auto m = mdfe_->porChave.find(chave);
  return m == mdfe_->porChave.end() ? std::string() : m->second.Tx2;
}

// Gives the drivers added by the inccond event, in the order they came, as a copy the caller may
// keep. Drivers written in the sent TX2 are not among them.
std::vector<std::string> ServidorEdocLocal::CondutoresMdfe(const std::string& chave) const {
  const std::lock_guard trava(mutex_);
  if (!mdfe_) return {};
  const auto m = mdfe_->porChave.find(chave);
  return m == mdfe_->porChave.end() ? std::vector<std::string>() : m->second.Condutores;
}

// Works like RespondeCTe: operation and method must both match, refusals are texts that leave
// `status` alone, and only the scripted failure (500) and an unknown route (404) write it.
std::string ServidorEdocLocal::RespondeMdfe(const std::string& operacao, const std::string& metodo,
                                            const Pedido& p, int& status) {
  if (!mdfe_) mdfe_ = std::make_shared<Manifestos>();
  Manifestos& mdfe = *mdfe_;
  const std::string excecao = "EXCEPTION" + d_;
  const auto naoEncontrado = [&](const std::string& chave) {
    return excecao + "EspdManMDFeHandleNotFoundException" + d_ + "MDF-e " + chave +
           " não encontrado";
  };
  // The gate of the three events. It gives nullptr both for an unknown key and for any situation
  // other than AUTORIZADA, so a cancelled or closed manifest takes no further event. The pointer
  // leads into the map and holds until that entry is erased.
  const auto autorizado = [&](const std::string& chave) -> Manifestos::Manifesto* {
    const auto m = mdfe.porChave.find(chave);
    return m != mdfe.porChave.end() && m->second.Situacao == "AUTORIZADA" ? &m->second : nullptr;
  };
  if (operacao == "envia" && metodo == "POST") {
    std::vector<Manifestos::Manifesto> recebidos;
    std::string lote;
    for (std::string l : Campos(p.Campo("arquivo"), "\n")) {
      // The split at "\n" leaves the "\r" of Windows line ends. It is removed so that the marker
      // below compares equal and the stored text gets exactly one "\r\n" per line.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l == "incluirenviMDFe") recebidos.emplace_back();
      // Lines before the first marker are dropped, idLote included. Unlike in the CT-e route, the
      // batch number must come after a marker, and the last one given holds for the whole batch.
      if (recebidos.empty()) continue;
      Manifestos::Manifesto& m = recebidos.back();
      m.Tx2 += l + "\r\n";
      if (const std::string v = ValorTx2(l, "idLote"); !v.empty()) lote = v;
      // The key is what follows the prefix: "MDFe3524" gives "3524".
      if (const std::string v = ValorTx2(l, "id_3"); !v.empty()) m.Chave = Depois(v, "MDFe");
      if (const std::string v = ValorTx2(l, "nMDF_10"); !v.empty()) m.Numero = v;
      if (const std::string v = ValorTx2(l, "serie_9"); !v.empty()) m.Serie = v;
      if (const std::string v = ValorTx2(l, "tpEmis_15"); !v.empty()) m.TipoEmissao = v;
    }
    if (recebidos.empty() || lote.empty())
      return excecao + "EspdManTx2Exception" + d_ + "Lote sem manifestos";
    std::string resposta;
    // The scripts are checked for the whole batch before the second loop stores anything. Were the
    // loops joined, a scripted failure on the second manifest would leave the first one stored
    // although the sender was told that the batch failed.
    for (Manifestos::Manifesto& m : recebidos) {
      const auto r = roteiros_.find(m.Chave);
      // Scripts are found by access key; a manifest without one keeps the default Roteiro.
      if (r != roteiros_.end()) m.Script = r->second;
      if (m.Script.Envio == Desfecho::Falha) {
        status = 500;
        return "Internal Server Error";
      }
      if (m.Script.Envio == Desfecho::Excecao)
        return excecao + "EspdManMDFeException" + d_ + "Falha na assinatura do MDF-e " + m.Numero;
    }
    for (Manifestos::Manifesto& m : recebidos) {
      // A key already answered gets a 204 row and its stored manifest stays as it was. The refused
      // copy is not kept, so a later consult shows the first one. A key still waiting is replaced
      // by the new text.
      if (const auto anterior = mdfe.porChave.find(m.Chave);
          anterior != mdfe.porChave.end() && local::Respondido(anterior->second.Situacao)) {
        resposta += lote + d_ + m.Chave + d_ + "204" + d_ + "Rejeição: Duplicidade de MDF-e\r\n";
        continue;
      }
      m.Lote = lote;
      // Must come before Conclui, which looks at Falha first.
      if (validaEsquema_) m.Falha = local::FalhaDocumento("mdfe", m.Tx2, m.CStatFalha);
      // With waiting consults in the script the manifest stays RECEBIDA until Linha concludes it.
      // The row answered below says 103 either way, except in contingency, so the sender learns of
      // an authorization or refusal only by consulting.
      if (m.Script.ConsultasEmProcesso == 0) mdfe.Conclui(m);
      // A manifest registered in contingency is answered by its key first.
      resposta += m.Situacao == "REGISTRADA"
                      ? m.Chave + d_ + "999" + d_ + "MDF-e registrado em contingência\r\n"
                      : lote + d_ + m.Chave + d_ + "103" + d_ + "Lote recebido com sucesso\r\n";
      mdfe.porChave[m.Chave] = m;
    }
    return resposta;
  }
  if (operacao == "consulta" && metodo == "GET") {
    // Only the value after "=" is used. The filter's name is not looked at, so here a batch number
    // would be searched as a key and answered as not found.
    const std::string chave = Depois(p.Campo("Filtro"), "=");
    const auto m = mdfe.porChave.find(chave);
    if (m == mdfe.porChave.end()) return naoEncontrado(chave);
    return mdfe.Linha(m->second, Campos(p.Campo("Campos"), ","), d_);
  }
  if ((operacao == "resolve" || operacao == "descarta") && metodo == "POST") {
    const std::string chave = p.Campo("chaveNota");
    const auto m = mdfe.porChave.find(chave);
    if (m == mdfe.porChave.end()) return naoEncontrado(chave);
    if (operacao == "descarta") {
      mdfe.porChave.erase(m);
      return "OK" + d_ + "MDF-e descartado";
    }
    // Concludes at once, without waiting for the consults the script still asks for.
    mdfe.Conclui(m->second);
    // The row has a fixed set of columns. Linha knows no field named email, so the seventh column
    // stays empty and keeps the ones after it in place.
    return mdfe.Linha(m->second,
                      Campos("nprotenvio,chave,cstat,motivo,situacao,envemail,email,"
                             "dtCancelamento,dtAutorizacao,nmdf,serie,nprotcanc,dtencerramento,"
                             "nprotenc",
                             ","),
                      d_);
  }
  if (operacao == "cancela" && metodo == "POST") {
    Manifestos::Manifesto* m = autorizado(p.Campo("ChaveNota"));
    if (!m) return excecao + "EspdManMDFeException" + d_ + "MDF-e não autorizado";
    // An incomplete request is refused before a protocol number is drawn, unlike the CT-e
    // cancellation, whose 215 refusal carries one.
    if (!local::JustificativaValida(p.Campo("Justificativa")) || p.Campo("DHEvento").empty())
      return excecao + "EspdManMDFeException" + d_ + "Evento de cancelamento incompleto";
    const std::string protocolo = local::ProtocoloAgora(m->Chave, mdfe.protocolo++);
    // The scripted refusal uses up a number but leaves the manifest AUTORIZADA, so it can still be
    // closed or receive drivers.
    if (!m->Script.CancelamentoAceito)
      return protocolo + d_ + "631" + d_ + "Rejeição: Duplicidade de evento";
    // The new situation is what makes Linha fill the cancellation XML. Protocolo is kept, so the
    // authorization's number and XML can still be read.
    m->Situacao = "CANCELADA";
    m->CStat = "135";
    m->Motivo = "Evento registrado e vinculado a MDF-e";
    m->ProtocoloCancelamento = protocolo;
    m->DataCancelamento = local::Agora();
    return protocolo + d_ + "135" + d_ + "Evento registrado e vinculado a MDF-e";
  }
  if (operacao == "encerra" && metodo == "POST") {
    Manifestos::Manifesto* m = autorizado(p.Campo("ChaveNota"));
    if (!m) return excecao + "EspdManMDFeException" + d_ + "MDF-e não autorizado";
    // Names the first absent field in this order and changes nothing. Only presence is asked for;
    // the values are not examined.
    for (const char* campo : {"DHEvento", "NumProtocolo", "SequenciaEvento", "DataEncerramento",
                              "CodUfEncerramento", "CodMunicipioEncerramento"})
      if (p.Campo(campo).empty())
        return excecao + "EspdManMDFeException" + d_ + "Campo " + campo + " não informado";
    // Once the manifest is ENCERRADA, `autorizado` no longer finds it, so a second closing, a
    // cancellation or a new driver is refused.
    m->Situacao = "ENCERRADA";
    m->CStat = "135";
    m->Motivo = "Evento de encerramento registrado";
    m->ProtocoloEncerramento = local::ProtocoloAgora(m->Chave, mdfe.protocolo++);
    m->DataEncerramento = local::Agora();
    return m->ProtocoloEncerramento + d_ + "135" + d_ + "Evento de encerramento registrado";
  }
  if (operacao == "inccond" && metodo == "POST") {
    Manifestos::Manifesto* m = autorizado(p.Campo("ChaveNota"));
    if (!m) return excecao + "EspdManMDFeException" + d_ + "MDF-e não autorizado";
    // The number sent must equal the authorization's protocol, which Conclui set, and not that of
    // an earlier event.
    if (p.Campo("NumProtocolo") != m->Protocolo)
      return excecao + "EspdManMDFeException" + d_ + "Protocolo " + p.Campo("NumProtocolo") +
             " não é o do MDF-e";
    // The situation does not change, so the event can be repeated. Each call adds an entry such as
    // "NAME 123", even when the same driver is already listed.
    m->Condutores.push_back(p.Campo("NomeCondutor") + " " + p.Campo("CPFCondutor"));
    return local::ProtocoloAgora(m->Chave, mdfe.protocolo++) + d_ + "135" + d_ +
           "Evento de inclusão de condutor";
  }
  if (operacao == "email" && metodo == "POST") {
    const std::string para = p.Campo("EmailDestinatario");
    if (para.empty()) return excecao + "EspdManException" + d_ + "Destinatário não informado";
    return "OK,E-mail enviado para " + para;
  }
  if (operacao == "xml" && metodo == "GET") {
    const auto m = mdfe.porChave.find(p.Campo("ChaveNota"));
    if (m == mdfe.porChave.end() || m->second.Protocolo.empty())
      return excecao + "EspdManMDFeException" + d_ + "XML não encontrado";
    // Asking for a single field gives the bare XML, as Linha puts the separator only between
    // columns.
    return mdfe.Linha(m->second, {"xml"}, d_);
  }
  if (operacao == "status" && metodo == "GET")
    return "[Status]\r\nAMBIENTE=Homologação|MODOATUAL=" + mdfe.modo +
           "|NORMAL=107|Serviço em Operação|[Estatística]\r\nDocumentos=" +
           std::to_string(mdfe.porChave.size());
  if (operacao == "modo" && metodo == "GET") {
    if (!p.Campo("GetConfig").empty())
      return std::string("NumeroAutomatico=") + (numeracaoAutomatica_ ? "1" : "0") +
             "\r\nModo=" + mdfe.modo;
    const std::string modo = p.Campo("Modo");
    if (modo.empty()) return excecao + "EspdManException" + d_ + "Modo não informado";
    // Any mode but "normal", in whatever case, is stored as CONTINGENCIA: "scan" reads back as
    // "CONTINGENCIA". The mode shows in the status and configuration answers only; a manifest's
    // outcome follows its script.
    mdfe.modo = Maiusculas(modo) == "NORMAL" ? "Normal" : "CONTINGENCIA";
    return "OK" + d_ + "Modo de emissão alterado para " + mdfe.modo;
  }
  // Also reached by a known operation sent with the wrong method, such as a GET of encerra.
  status = 404;
  return excecao + "EspdManException" + d_ + "Comando desconhecido: mdfe/" + operacao;
}

}  // namespace kapro::edoc
