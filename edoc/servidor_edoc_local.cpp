#include "edoc/servidor_edoc_local.h"

#include <httplib.h>

#include <ctime>
#include <sstream>

#include "edoc/texto_edoc.h"

namespace kapro::edoc {

namespace {

std::string Agora() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char texto[32];
  std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &tm);
  return texto;
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linhas.push_back(l);
  }
  return linhas;
}

// NAME=VALUE of a line (VALUE of the first NAME, case-insensitive).
std::string ValorLinha(const std::vector<std::string>& linhas, const std::string& nome) {
  const std::string alvo = Maiusculas(nome) + "=";
  for (const std::string& l : linhas)
    if (Maiusculas(l.substr(0, alvo.size())) == alvo) return l.substr(alvo.size());
  return {};
}

}  // namespace

std::string ServidorEdocLocal::Pedido::Campo(const std::string& nome) const {
  for (const std::string& texto : {Corpo, Consulta}) {
    for (const std::string& par : Campos(texto, "&")) {
      const size_t igual = par.find('=');
      if (igual != std::string::npos &&
          Maiusculas(DecodificaForm(par.substr(0, igual))) == Maiusculas(nome))
        return DecodificaForm(par.substr(igual + 1));
    }
  }
  // A body of NAME=VALUE lines encoded as a whole.
  return ValorLinha(Linhas(DecodificaForm(Corpo)), nome);
}

ServidorEdocLocal::ServidorEdocLocal(std::string delimitador, int porta)
    : d_(std::move(delimitador)), servidor_(std::make_unique<httplib::Server>()) {
  const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
    Atende(req, res);
  };
  servidor_->Get(".*", atende);
  servidor_->Post(".*", atende);
  if (porta == 0) {
    porta_ = servidor_->bind_to_any_port("127.0.0.1");
  } else {
    if (!servidor_->bind_to_port("127.0.0.1", porta))
      throw std::runtime_error("A porta " + std::to_string(porta) + " não está livre");
    porta_ = porta;
  }
  linha_ = std::thread([this] { servidor_->listen_after_bind(); });
  while (!servidor_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServidorEdocLocal::~ServidorEdocLocal() {
  servidor_->stop();
  linha_.join();
}

void ServidorEdocLocal::Roteiriza(const std::string& chave, Roteiro roteiro) {
  const std::lock_guard trava(mutex_);
  roteiros_[chave] = roteiro;
}

void ServidorEdocLocal::RoteirizaInutilizacao(Inutilizacao i) {
  const std::lock_guard trava(mutex_);
  inutilizacao_ = i;
}

std::string ServidorEdocLocal::Modo() const {
  const std::lock_guard trava(mutex_);
  return modo_;
}

void ServidorEdocLocal::DefineModo(const std::string& modo) {
  const std::lock_guard trava(mutex_);
  modo_ = modo;
}

void ServidorEdocLocal::DefineNumeracaoAutomatica(bool automatica) {
  const std::lock_guard trava(mutex_);
  numeracaoAutomatica_ = automatica;
}

std::vector<ServidorEdocLocal::Pedido> ServidorEdocLocal::Pedidos() const {
  const std::lock_guard trava(mutex_);
  return pedidos_;
}

void ServidorEdocLocal::LimpaPedidos() {
  const std::lock_guard trava(mutex_);
  pedidos_.clear();
}

std::string ServidorEdocLocal::Situacao(const std::string& chave) const {
  const std::lock_guard trava(mutex_);
  const auto d = documentos_.find(chave);
  return d == documentos_.end() ? std::string() : d->second.Situacao;
}

std::string ServidorEdocLocal::Tx2(const std::string& chave) const {
  const std::lock_guard trava(mutex_);
  const auto d = documentos_.find(chave);
  return d == documentos_.end() ? std::string() : d->second.Tx2;
}

void ServidorEdocLocal::Atende(const httplib::Request& req, httplib::Response& res) {
  Pedido p;
  p.Metodo = req.method;
  p.Caminho = req.path;
  const size_t interrogacao = req.target.find('?');
  if (interrogacao != std::string::npos) p.Consulta = req.target.substr(interrogacao + 1);
  p.Corpo = req.body;
  p.Cookie = req.get_header_value("Cookie");
  const std::lock_guard trava(mutex_);
  pedidos_.push_back(p);
  int status = 200;
  const std::string corpo = Responde(req.method, req.path, p, status);
  res.status = status;
  res.set_content(corpo, "text/plain; charset=utf-8");
}

std::string ServidorEdocLocal::Responde(const std::string& metodo, const std::string& caminho,
                                        const Pedido& p, int& status) {
  const std::string excecao = "EXCEPTION" + d_;
  const std::string prefixo = "/ManagerAPIWeb/";
  if (!caminho.starts_with(prefixo)) {
    status = 404;
    return excecao + "EspdManException" + d_ + "Caminho desconhecido";
  }
  const std::string comando = caminho.substr(prefixo.size());
  if (comando == "nfe/envia" && metodo == "POST") return Recebe(p.Campo("arquivo"), status);
  if (comando == "nfe/consulta" && metodo == "GET") return Consulta(p);
  if ((comando == "nfe/resolve" || comando == "nfe/descarta") && metodo == "POST") {
    const std::string chave = p.Campo("chaveNota");
    const auto d = documentos_.find(chave);
    if (d == documentos_.end())
      return excecao + "EspdManNFeHandleNotFoundException" + d_ + "Documento " + chave +
             " não encontrado";
    if (comando == "nfe/descarta") {
      documentos_.erase(d);
      return "OK" + d_ + "Documento descartado";
    }
    Conclui(d->second);
    return "OK" + d_ + "Documento resolvido";
  }
  if (comando == "nfe/cancela" && metodo == "POST") {
    const auto d = documentos_.find(p.Campo("ChaveNota"));
    if (d == documentos_.end() || d->second.Situacao != "AUTORIZADA")
      return excecao + "EspdManNFeException" + d_ + "Documento não autorizado";
    if (!d->second.Script.CancelamentoAceito)
      return "OK" + d_ + "573" + d_ + "Rejeição: Duplicidade de evento";
    d->second.Situacao = "CANCELADA";
    d->second.CStat = "135";
    d->second.Motivo = "Evento registrado e vinculado a NF-e";
    d->second.ProtocoloCancelamento = std::to_string(proximoProtocolo_++);
    d->second.DataCancelamento = Agora();
    return "OK" + d_ + "135" + d_ + "Cancelamento homologado";
  }
  if (comando == "nfe/xml" && metodo == "GET") {
    const auto d = documentos_.find(p.Campo("ChaveNota"));
    if (d == documentos_.end() || d->second.Protocolo.empty())
      return excecao + "EspdManNFeException" + d_ + "XML não encontrado";
    return "<nfeProc><NFe Id=\"NFe" + d->second.Chave + "\"/><protNFe><infProt><nProt>" +
           d->second.Protocolo + "</nProt></infProt></protNFe></nfeProc>";
  }
  if ((comando == "nfe/inutiliza" || comando == "nfse/inutiliza" || comando == "cte/inutiliza") &&
      metodo == "POST") {
    switch (inutilizacao_) {
      case Inutilizacao::Aceita:
        return std::to_string(proximoProtocolo_++) +
               "|102|Inutilizacao,Inutilização de número homologado";
      case Inutilizacao::Rejeitada:
        return "EDOC,241,Rejeição: Um número da faixa já foi utilizado";
      case Inutilizacao::Excecao:
        return "EXCEPTION,EspdManException,Serviço de inutilização indisponível";
    }
  }
  if (comando == "nfe/status" && metodo == "GET")
    return "[Status]\r\nAMBIENTE=Homologação|MODOATUAL=" + modo_ +
           "|SCAN=107|Serviço SCAN em Operação|NORMAL=107|Serviço em Operação|[Estatística]\r\n"
           "Documentos=" +
           std::to_string(documentos_.size());
  if (comando == "nfe/modo" && metodo == "GET") {
    if (!p.Campo("GetConfig").empty())
      return std::string("NumeroAutomatico=") + (numeracaoAutomatica_ ? "1" : "0") +
             "\r\nModo=" + modo_;
    const std::string modo = p.Campo("Modo");
    if (modo.empty()) return excecao + "EspdManException" + d_ + "Modo não informado";
    modo_ = modo;
    return "OK" + d_ + "Modo de emissão alterado para " + modo;
  }
  if (comando == "nfe/email" && metodo == "POST") {
    const std::string para = p.Campo("EmailDestinatario");
    if (para.empty()) return excecao + "EspdManException" + d_ + "Destinatário não informado";
    return "OK,E-mail enviado para " + para;
  }
  status = 404;
  return excecao + "EspdManException" + d_ + "Comando desconhecido: " + comando;
}

std::string ServidorEdocLocal::Recebe(const std::string& arquivo, int& status) {
  const std::vector<std::string> linhas = Linhas(arquivo);
  const std::string lote = ValorLinha(linhas, "NumLote");
  std::vector<Documento> recebidos;
  Documento* atual = nullptr;
  for (const std::string& l : linhas) {
    if (l == "INCLUIR") {
      recebidos.emplace_back();
      atual = &recebidos.back();
      atual->Lote = lote;
    }
    if (atual) atual->Tx2 += l + "\r\n";
    if (!atual) continue;
    if (l.starts_with("ID_A03=NFe")) atual->Chave = l.substr(10);
    if (l.starts_with("nNF_B08=")) atual->Numero = l.substr(8);
    if (l.starts_with("serie_B07=")) atual->Serie = l.substr(10);
    if (l.starts_with("tpEmis_B22=")) atual->TipoEmissao = l.substr(11);
    if (l == "SALVAR") atual = nullptr;
  }
  if (lote.empty() || recebidos.empty())
    return "EXCEPTION" + d_ + "EspdManTx2Exception" + d_ + "Lote sem documentos";
  for (Documento& d : recebidos) {
    const auto r = roteiros_.find(d.Chave);
    if (r != roteiros_.end()) d.Script = r->second;
    if (d.Script.Envio == Desfecho::Falha) {
      status = 500;
      return "Internal Server Error";
    }
    if (d.Script.Envio == Desfecho::Excecao)
      return "EXCEPTION" + d_ + "EspdManNFeException" + d_ + "Falha na assinatura do documento " +
             d.Numero;
  }
  for (Documento& d : recebidos) {
    d.Handle = proximoHandle_++;
    if (d.Script.ConsultasEmProcesso == 0) Conclui(d);
    documentos_[d.Chave] = d;
  }
  return "OK" + d_ + lote + d_ + "Lote recebido com sucesso";
}

void ServidorEdocLocal::Conclui(Documento& d) {
  switch (d.Script.Envio) {
    case Desfecho::Autoriza:
      d.Situacao = "AUTORIZADA";
      d.CStat = "100";
      d.Motivo = "Autorizado o uso da NF-e";
      d.Protocolo = std::to_string(proximoProtocolo_++);
      d.DataAutorizacao = Agora();
      break;
    case Desfecho::Denega:
      d.Situacao = "DENEGADA";
      d.CStat = "302";
      d.Motivo = "Uso Denegado: Irregularidade fiscal do destinatário";
      d.Protocolo = std::to_string(proximoProtocolo_++);
      break;
    case Desfecho::Rejeita:
      d.Situacao = "REJEITADA";
      d.CStat = "225";
      d.Motivo = "Rejeição: Falha no Schema XML da NF-e";
      break;
    case Desfecho::Duplicidade:
      d.Situacao = "REJEITADA";
      d.CStat = "204";
      d.Motivo = "Rejeição: Duplicidade de NF-e";
      break;
    case Desfecho::Contingencia:
      d.Situacao = "REGISTRADA";
      d.CStat = "124";
      d.Motivo = "Evento EPEC recebido pelo Sistema de Registro de Eventos";
      break;
    case Desfecho::Excecao:
    case Desfecho::Falha:
      break;
  }
}

ServidorEdocLocal::Documento* ServidorEdocLocal::Acha(const std::string& filtro) {
  const std::string nome = Maiusculas(Antes(filtro, "="));
  const std::string valor = Depois(filtro, "=");
  if (nome == "CHAVE") {
    const auto d = documentos_.find(valor);
    return d == documentos_.end() ? nullptr : &d->second;
  }
  for (auto& [chave, d] : documentos_)
    if ((nome == "HANDLE" && std::to_string(d.Handle) == valor) ||
        (nome == "IDINTEGRACAO" && d.Chave == valor))
      return &d;
  return nullptr;
}

std::string ServidorEdocLocal::Consulta(const Pedido& p) {
  const std::vector<std::string> campos = Campos(p.Campo("Campos"), ",");
  const std::string filtro = p.Campo("Filtro");
  std::string resposta;
  if (Maiusculas(Antes(filtro, "=")) == "LOTE") {
    const std::string lote = Depois(filtro, "=");
    for (auto& [chave, d] : documentos_)
      if (d.Lote == lote) resposta += Linha(d, campos) + "\r\n";
    return resposta;
  }
  Documento* d = Acha(filtro);
  if (!d)
    return "EXCEPTION" + d_ + "EspdManNFeHandleNotFoundException" + d_ +
           "Nenhum documento encontrado para " + filtro;
  return Linha(*d, campos);
}

std::string ServidorEdocLocal::Linha(Documento& d, const std::vector<std::string>& campos) {
  if (d.Situacao == "RECEBIDA" || d.Situacao == "ENVIADA") {
    if (d.Consultas < d.Script.ConsultasEmProcesso) {
      ++d.Consultas;
      d.Situacao = "ENVIADA";
      d.CStat = "105";
      d.Motivo = "Lote em processamento";
    } else {
      Conclui(d);
    }
  }
  std::string linha;
  for (size_t i = 0; i < campos.size(); ++i) {
    const std::string c = Maiusculas(Trim(campos[i]));
    std::string v;
    if (c == "NPROTENVIO") v = d.Protocolo;
    if (c == "CHAVE") v = d.Chave;
    if (c == "CSTAT") v = d.CStat;
    if (c == "XMOTIVO" || c == "MOTIVO") v = d.Motivo;
    if (c == "SITUACAO") v = d.Situacao;
    if (c == "ENVEMAIL") v = "0";
    if (c == "DTCANCELAMENTO") v = d.DataCancelamento;
    if (c == "DTAUTORIZACAO") v = d.DataAutorizacao;
    if (c == "NNF" || c == "NUMERO") v = d.Numero;
    if (c == "SERIE") v = d.Serie;
    if (c == "NPROTCANC") v = d.ProtocoloCancelamento;
    if (c == "XMLDESTINATARIO" && d.Situacao == "AUTORIZADA")
      v = "<![CDATA[<nfeProc versao=\"4.00\"><NFe Id=\"NFe" + d.Chave +
          "\"/><protNFe><infProt><nProt>" + d.Protocolo +
          "</nProt></infProt></protNFe></nfeProc>]]>";
    if (c == "XMLCANCDESTINATARIO" && d.Situacao == "CANCELADA")
      v = "<![CDATA[<procCancNFe versao=\"4.00\"><chNFe>" + d.Chave + "</chNFe><nProt>" +
          d.ProtocoloCancelamento + "</nProt></procCancNFe>]]>";
    if (i > 0) linha += d_;
    linha += v;
  }
  return linha;
}

}  // namespace kapro::edoc
