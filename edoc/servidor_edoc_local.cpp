#include "edoc/servidor_edoc_local.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "core/encoding.h"
#include "edoc/esquema_nfe.h"
#include "edoc/nfe_xml.h"
#include "edoc/texto_edoc.h"
#include "platform/net/servidor_local.h"

namespace kapro::edoc {

namespace local {

std::string Agora(const char* formato, int dias) {
  const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(dias) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  char texto[32];
  std::strftime(texto, sizeof texto, formato, &tm);
  return texto;
}

bool JustificativaValida(const std::string& justificativa) {
  // Characters, not bytes; the schema's text starts and ends with a visible character.
  const size_t caracteres = Utf8Length(justificativa);
  return caracteres >= 15 && caracteres <= 255 && justificativa.front() != ' ' &&
         justificativa.back() != ' ';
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

}  // namespace local

using local::Agora;
using local::Linhas;

namespace {

// Whether the certificate's expiry date (dd/mm/yyyy, maybe with a time) is past.
bool CertificadoVencido(const std::string& vencimento) {
  int dia = 0, mes = 0, ano = 0;
  if (std::sscanf(vencimento.c_str(), "%d/%d/%d", &dia, &mes, &ano) != 3) return false;
  return ano * 10000 + mes * 100 + dia < std::atoi(Agora("%Y%m%d", 0).c_str());
}

// The conditions of a consult filter ("chave=K", "cnpj=X and nrps=1 and serie=1"): upper-cased
// names and their values.
std::vector<std::pair<std::string, std::string>> Condicoes(const std::string& filtro) {
  std::vector<std::pair<std::string, std::string>> condicoes;
  std::string resto = filtro;
  while (!resto.empty()) {
    const size_t e = Maiusculas(resto).find(" AND ");
    const std::string parte = resto.substr(0, e);
    condicoes.emplace_back(Maiusculas(Trim(Antes(parte, "="))), Trim(Depois(parte, "=")));
    resto = e == std::string::npos ? std::string() : resto.substr(e + 5);
  }
  return condicoes;
}

// A one-page PDF that names the document, with a valid cross-reference table.
std::string PdfDocumento(const std::string& nome) {
  const std::string conteudo = "BT /F1 12 Tf 72 720 Td (Documento " + nome + ") Tj ET";
  const std::vector<std::string> objetos = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << "
      "/Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(conteudo.size()) + " >>\nstream\n" + conteudo + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> posicoes;
  for (size_t i = 0; i < objetos.size(); ++i) {
    posicoes.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
  for (const size_t p : posicoes) {
    char linha[32];
    std::snprintf(linha, sizeof linha, "%010zu 00000 n \n", p);
    pdf += linha;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objetos.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// The check digit of an access key (modulo 11, weights 2 to 9 from the right).
char DigitoChave(const std::string& chave43) {
  int soma = 0, peso = 2;
  for (auto c = chave43.rbegin(); c != chave43.rend(); ++c) {
    soma += (*c - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

std::string CnpjCookie(const std::string& cookie) {
  const std::string cnpj = Antes(Depois(cookie, "cnpj="), "&");
  std::string digitos;
  for (const char c : DecodificaForm(cnpj))
    if (c >= '0' && c <= '9') digitos += c;
  return digitos;
}

// The authorised NF-e as the server hands it out: the note received and its authorisation,
// received at its authorisation's time.
template <class D>
std::string ProcNFe(const D& d) {
  return local::NfeProc(d.Xml, d.Chave, d.Protocolo, local::DataHoraAutoridade(d.DataAutorizacao),
                        d.Situacao == "DENEGADA");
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
  // A body of NAME=VALUE lines, or of NAME=VALUE&NAME=VALUE, encoded as a whole.
  std::vector<std::string> pares;
  for (const std::string& l : Linhas(DecodificaForm(Corpo)))
    for (const std::string& par : Campos(l, "&")) pares.push_back(par);
  return ValorLinha(pares, nome);
}

ServidorEdocLocal::ServidorEdocLocal(std::string delimitador, int porta, Papel papel)
    : d_(std::move(delimitador)),
      servidor_(std::make_unique<httplib::Server>()),
      papel_(papel),
      vencimentoCertificado_(Agora("%d/%m/%Y", 10)) {
  const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
    Atende(req, res);
  };
  servidor_->Get(".*", atende);
  // The body is read whole through the content reader: a form body is not cut at the library's
  // form-size limit (8 KB), which a batch of a few notes passes.
  servidor_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& leitor) {
    httplib::Request completo = req;
    leitor([&completo](const char* dados, size_t tamanho) {
      completo.body.append(dados, tamanho);
      return true;
    });
    Atende(completo, res);
  });
  porta_ = net::IniciaServidorLocal(*servidor_, porta, linha_);
}

ServidorEdocLocal::~ServidorEdocLocal() {
  net::ParaServidorLocal(*servidor_, linha_);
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

void ServidorEdocLocal::DefineVencimentoCertificado(const std::string& data) {
  const std::lock_guard trava(mutex_);
  vencimentoCertificado_ = data;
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

std::vector<ServidorEdocLocal::Impressao> ServidorEdocLocal::Impressoes() const {
  const std::lock_guard trava(mutex_);
  return impressoes_;
}

std::string ServidorEdocLocal::SituacaoNfse(const std::string& idIntegracao) const {
  const std::lock_guard trava(mutex_);
  for (const auto& [handle, d] : nfses_)
    if (d.IdIntegracao == idIntegracao) return d.Situacao;
  return {};
}

std::string ServidorEdocLocal::Situacao(const std::string& chave) const {
  const std::lock_guard trava(mutex_);
  const auto d = documentos_.find(chave);
  if (d == documentos_.end()) {
    const auto c = ctes_.find(chave);
    return c == ctes_.end() ? std::string() : c->second.Situacao;
  }
  return d->second.Situacao;
}

std::string ServidorEdocLocal::Xml(const std::string& chave) const {
  const std::lock_guard trava(mutex_);
  const auto d = documentos_.find(chave);
  return d == documentos_.end() ? std::string() : d->second.Xml;
}

void ServidorEdocLocal::DefineValidacaoEsquema(bool valida) {
  const std::lock_guard trava(mutex_);
  validaEsquema_ = valida;
}

std::string ServidorEdocLocal::Tx2(const std::string& chave) const {
  const std::lock_guard trava(mutex_);
  const auto d = documentos_.find(chave);
  if (d == documentos_.end()) {
    const auto c = ctes_.find(chave);
    return c == ctes_.end() ? std::string() : c->second.Tx2;
  }
  return d->second.Tx2;
}

std::string ServidorEdocLocal::ModoCTe() const {
  const std::lock_guard trava(mutex_);
  return modoCte_;
}

void ServidorEdocLocal::Atende(const httplib::Request& req, httplib::Response& res) {
  Pedido p;
  p.Metodo = req.method;
  p.Caminho = req.path;
  const size_t interrogacao = req.target.find('?');
  if (interrogacao != std::string::npos) p.Consulta = req.target.substr(interrogacao + 1);
  p.Corpo = req.body;
  p.Cookie = req.get_header_value("Cookie");
  int status = 200;
  std::string corpo;
  std::chrono::milliseconds atraso{};
  {
    const std::lock_guard trava(mutex_);
    pedidos_.push_back(p);
    corpo = Responde(req.method, req.path, p, status);
    const std::string chave =
        p.Campo("ChaveNota").empty() ? p.Campo("chaveNota") : p.Campo("ChaveNota");
    if (const auto r = roteiros_.find(chave); !chave.empty() && r != roteiros_.end())
      atraso = r->second.Atraso;
  }
  // Waits without the lock, so the other requests go on meanwhile.
  std::this_thread::sleep_for(atraso);
  res.status = status;
  res.set_content(corpo, req.path.starts_with("/pdf/") && status == 200
                             ? "application/pdf"
                             : "text/plain; charset=utf-8");
}

std::string ServidorEdocLocal::Responde(const std::string& metodo, const std::string& caminho,
                                        const Pedido& p, int& status) {
  const std::string excecao = "EXCEPTION" + d_;
  if (caminho.starts_with("/pdf/") && metodo == "GET") {
    const std::string nome = Antes(caminho.substr(5), ".pdf");
    if (!pdfs_.contains(nome)) {
      status = 404;
      return "PDF não encontrado";
    }
    return PdfDocumento(nome);
  }
  if (caminho.starts_with("/xml/") && metodo == "GET") {
    const auto xml = xmlsNfse_.find(Antes(caminho.substr(5), ".xml"));
    if (xml == xmlsNfse_.end()) {
      status = 404;
      return "XML não encontrado";
    }
    return xml->second;
  }
  const std::string prefixo = "/ManagerAPIWeb/";
  if (!caminho.starts_with(prefixo)) {
    status = 404;
    return excecao + "EspdManException" + d_ + "Caminho desconhecido";
  }
  const std::string comando = caminho.substr(prefixo.size());
  if (papel_ == Papel::Sat) return RespondeSat(comando, p, status);
  const std::string documento = Antes(comando, "/");
  const std::string operacao = comando.find('/') == std::string::npos ? "" : Depois(comando, "/");
  if (operacao == "modo" && metodo == "GET" &&
      Maiusculas(p.Consulta).starts_with("GETVENCIMENTOCERTIFICADO"))
    return vencimentoCertificado_;
  const bool nota = documento == "nfe" || documento == "nfce";
  if (operacao == "imprime" && metodo == "GET") return Imprime(documento, p);
  if (documento == "cte" && operacao != "inutiliza") return RespondeCTe(operacao, p, status);
  if (documento == "mdfe") return RespondeMdfe(operacao, metodo, p, status);
  if (comando == "printmanager" && metodo == "POST") {
    impressoes_.push_back({"printmanager", p.Campo("chave"), "", "", false});
    return "OK" + d_ + "Documento enviado ao gerenciador de impressão";
  }
  if (documento == "nfse" && operacao != "inutiliza") {
    if (operacao == "envia" && metodo == "POST") return RecebeNfse(p);
    if (operacao == "consulta" && metodo == "GET") return ConsultaNfse(p);
    if ((operacao == "resolve" || operacao == "descarta") && metodo == "POST") {
      const auto d = nfses_.find(std::atol(p.Campo("Handle").c_str()));
      if (d == nfses_.end())
        return excecao + "EspdManNFSeHandleNotFoundException" + d_ + "Handle " + p.Campo("Handle") +
               " não encontrado";
      if (operacao == "descarta") {
        nfses_.erase(d);
        return "OK" + d_ + "RPS descartado";
      }
      // The document goes on at its own pace: the consults tell its outcome.
      return "OK" + d_ + "RPS em resolução";
    }
    if (operacao == "exportaxml" && metodo == "POST") {
      const Documento* d = AchaNfse("cnpj=" + p.Campo("CNPJ") + " and nrps=" + p.Campo("NInicial"));
      if (!d || p.Campo("NFinal") != d->Numero || d->Situacao == "REJEITADA")
        return excecao + "EspdManNFSeException" + d_ + "Nenhuma NFS-e no intervalo " +
               p.Campo("NInicial") + "-" + p.Campo("NFinal");
      xmlsNfse_[d->Numero] = "<CompNfse><Nfse><InfNfse><Numero>" + d->Numero +
                             "</Numero><IdIntegracao>" + d->IdIntegracao +
                             "</IdIntegracao><Situacao>" + d->Situacao +
                             "</Situacao></InfNfse></Nfse></CompNfse>";
      return "http://127.0.0.1:" + std::to_string(porta_) + "/xml/" + d->Numero + ".xml";
    }
    if (operacao == "cancela" && metodo == "POST") {
      Documento* d = AchaNfse("cnpj=" + p.Campo("CNPJ") + " and nrps=" + p.Campo("NumRPS") +
                              " and serie=" + p.Campo("SerieRPS"));
      if (!d || d->Situacao != "AUTORIZADA")
        return excecao + "EspdManNFSeException" + d_ + "RPS " + p.Campo("NumRPS") +
               " não autorizado";
      d->Situacao = "CANCELADA";
      d->ProtocoloCancelamento = std::to_string(proximoProtocolo_++);
      d->DataCancelamento = Agora();
      return "OK" + d_ + "CANCELADA" + d_ + "NFS-e cancelada";
    }
    if (operacao == "email" && metodo == "POST") {
      const std::string para = p.Campo("EmailTomador");
      if (para.empty()) return excecao + "EspdManException" + d_ + "Tomador sem e-mail";
      return "OK,E-mail enviado para " + para;
    }
  }
  if (nota && operacao == "envia" && metodo == "POST") return Recebe(p.Campo("arquivo"), status);
  if (nota && operacao == "consulta" && metodo == "GET") return Consulta(p);
  if (nota && (operacao == "resolve" || operacao == "descarta") && metodo == "POST") {
    const std::string chave = p.Campo("chaveNota");
    const auto d = documentos_.find(chave);
    if (d == documentos_.end())
      return excecao + "EspdManNFeHandleNotFoundException" + d_ + "Documento " + chave +
             " não encontrado";
    if (operacao == "descarta") {
      documentos_.erase(d);
      return "OK" + d_ + "Documento descartado";
    }
    Conclui(d->second);
    return "OK" + d_ + "Documento resolvido";
  }
  if (nota && operacao == "cancela" && metodo == "POST") {
    const auto d = documentos_.find(p.Campo("ChaveNota"));
    if (d == documentos_.end() || d->second.Situacao != "AUTORIZADA")
      return excecao + "EspdManNFeException" + d_ + "Documento não autorizado";
    if (d->second.Script.CancelamentoFalha) {
      status = 500;
      return "Falha interna do servidor";
    }
    if (!local::JustificativaValida(p.Campo("Justificativa")))
      return "OK" + d_ + "215" + d_ + local::kJustificativaInvalida;
    if (!d->second.Script.CancelamentoAceito)
      return "OK" + d_ + "573" + d_ + "Rejeição: Duplicidade de evento";
    d->second.Situacao = "CANCELADA";
    d->second.CStat = "135";
    d->second.Motivo = "Evento registrado e vinculado a NF-e";
    d->second.ProtocoloCancelamento = local::ProtocoloAgora(d->first, proximoProtocolo_++);
    d->second.DataCancelamento = Agora();
    return "OK" + d_ + "135" + d_ + "Cancelamento homologado";
  }
  if (nota && operacao == "xml" && metodo == "GET") {
    const auto d = documentos_.find(p.Campo("ChaveNota"));
    if (d == documentos_.end() || d->second.Protocolo.empty())
      return excecao + "EspdManNFeException" + d_ + "XML não encontrado";
    return ProcNFe(d->second);
  }
  if ((nota || documento == "nfse" || documento == "cte") && operacao == "inutiliza" &&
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
  // Without a valid certificate the authority answers no request of the issuer.
  if (documento == "nfe" && operacao == "status" && metodo == "GET" &&
      CertificadoVencido(vencimentoCertificado_))
    return "[Status]\r\nErro: Certificado vencido em " + vencimentoCertificado_ +
           " - renove o certificado digital";
  if (nota && operacao == "status" && metodo == "GET")
    return "[Status]\r\nAMBIENTE=Homologação|MODOATUAL=" + modo_ +
           "|SCAN=107|Serviço SCAN em Operação|NORMAL=107|Serviço em Operação|[Estatística]\r\n"
           "Documentos=" +
           std::to_string(documentos_.size());
  if (nota && operacao == "modo" && metodo == "GET") {
    if (!p.Campo("GetConfig").empty())
      return std::string("NumeroAutomatico=") + (numeracaoAutomatica_ ? "1" : "0") +
             "\r\nModo=" + modo_;
    const std::string unidade = p.Campo("ImprimirUnidadeTributada");
    if (unidade == "0" || unidade == "1") return "OK" + d_ + "ImprimirUnidadeTributada=" + unidade;
    const std::string modo = p.Campo("Modo");
    if (modo.empty()) return excecao + "EspdManException" + d_ + "Modo não informado";
    modo_ = modo;
    return "OK" + d_ + "Modo de emissão alterado para " + modo;
  }
  if (nota && operacao == "email" && metodo == "POST") {
    const std::string para = p.Campo("EmailDestinatario");
    if (para.empty()) return excecao + "EspdManException" + d_ + "Destinatário não informado";
    return "OK,E-mail enviado para " + para;
  }
  status = 404;
  return excecao + "EspdManException" + d_ + "Comando desconhecido: " + comando;
}

std::string ServidorEdocLocal::EnderecoPdf(const std::string& nome) const {
  return "http://127.0.0.1:" + std::to_string(porta_) + "/pdf/" + nome + ".pdf";
}

std::string ServidorEdocLocal::Imprime(const std::string& documento, const Pedido& p) {
  const std::string excecao = "EXCEPTION" + d_;
  Impressao i{documento, p.Campo("ChaveNota"), p.Campo("Impressora"), p.Campo("TextoLivre"), false};
  std::string nome = i.Chave;
  if (documento == "nfse") {
    const Documento* d =
        AchaNfse("nrps=" + p.Campo("NumRPS") + " and serie=" + p.Campo("SerieRPS"));
    if (!d)
      return excecao + "EspdManNFSeException" + d_ + "RPS " + p.Campo("NumRPS") + " não encontrado";
    nome = d->Numero;
  } else if (documento == "nfe" || documento == "nfce" || documento == "sat" ||
             documento == "cte") {
    const auto& mapa = documento == "sat" ? cupons_ : documento == "cte" ? ctes_ : documentos_;
    const bool conhecido = std::any_of(
        mapa.begin(), mapa.end(), [&](const auto& par) { return par.second.Chave == i.Chave; });
    if (!conhecido)
      return excecao + "EspdManException" + d_ + "Documento " + i.Chave + " não encontrado";
  }
  if (nome.empty() || !std::all_of(nome.begin(), nome.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      }))
    return excecao + "EspdManException" + d_ + "Documento inválido para impressão";
  const std::string modo = Maiusculas(p.Campo("ModoImpressao"));
  i.Pdf = modo == "PDF" || (modo.empty() && p.Campo("Url") == "1");
  impressoes_.push_back(i);
  if (i.Pdf) {
    pdfs_.insert(nome);
    return EnderecoPdf(nome);
  }
  return "OK" + d_ + "Documento impresso na impressora " +
         (i.Impressora.empty() ? std::string("padrão") : i.Impressora);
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
    // NF-e and NFC-e headers name their fields in either case; the key follows "NFe"/"NFCE".
    const std::string nome = Maiusculas(Antes(l, "="));
    const std::string valor = Depois(l, "=");
    if (nome == "ID_A03")
      atual->Chave = valor.substr(std::min(valor.find_first_of("0123456789"), valor.size()));
    if (nome == "NNF_B08") atual->Numero = valor;
    if (nome == "SERIE_B07") atual->Serie = valor;
    if (nome == "TPEMIS_B22") atual->TipoEmissao = valor;
    if (nome == "ID_A03") atual->Modelo = Maiusculas(valor).starts_with("NFCE") ? "nfce" : "nfe";
    if (nome == "IMPRESSORA") atual->Impressora = valor;
    if (l == "SALVAR") atual = nullptr;
  }
  if (lote.empty() || recebidos.empty())
    return "EXCEPTION" + d_ + "EspdManTx2Exception" + d_ + "Lote sem documentos";
  if (const std::string falha =
          AplicaRoteiros(recebidos, "EspdManNFeException", "documento", status);
      !falha.empty())
    return falha;
  LiberaLote(documentos_, reenvios_, lote);
  for (Documento& d : recebidos) {
    // The note's XML (what the authorised document carries); with the checks on, its schema
    // and then the authority's rules.
    try {
      d.Xml = XmlNFeDoTx2(d.Tx2);
      if (validaEsquema_) d.FalhaEsquema = ValidaEsquemaNFe(d.Xml);
      if (validaEsquema_ && d.FalhaEsquema.empty())
        d.FalhaRegra = local::RegrasNFe(d.Xml, d.CStatRegra, Agora("%Y-%m-%dT%H:%M:%S"));
    } catch (const std::exception& e) {
      if (validaEsquema_) d.FalhaEsquema = e.what();
    }
    d.Handle = proximoHandle_++;
    // A key the authority already answered keeps its answer: a note that passes is refused as
    // a duplicate (a denied one as denied), with the first protocol in the text.
    if (const auto a = documentos_.find(d.Chave);
        a != documentos_.end() && !a->second.Protocolo.empty()) {
      if (!d.FalhaEsquema.empty() || !d.FalhaRegra.empty()) {
        Conclui(d);
      } else {
        const bool denegada = a->second.Situacao == "DENEGADA";
        d.Situacao = "REJEITADA";
        d.CStat = denegada ? "205" : "204";
        d.Motivo = std::string(denegada ? "Rejeição: NF-e está denegada na base de dados da SEFAZ"
                                        : "Rejeição: Duplicidade de NF-e") +
                   " [nProt:" + a->second.Protocolo + "]" +
                   (a->second.DataAutorizacao.empty()
                        ? std::string()
                        : "[dhAut:" + local::DataHoraAutoridade(a->second.DataAutorizacao) + "]");
      }
      reenvios_.push_back(d);
      continue;
    }
    if (d.Script.ConsultasEmProcesso == 0) Conclui(d);
    documentos_[d.Chave] = d;
  }
  return "OK" + d_ + lote + d_ + "Lote recebido com sucesso";
}

std::string ServidorEdocLocal::AplicaRoteiros(std::vector<Documento>& recebidos,
                                              const std::string& tipo, const std::string& documento,
                                              int& status) {
  for (Documento& d : recebidos) {
    const auto r = roteiros_.find(d.Chave);
    if (r != roteiros_.end()) d.Script = r->second;
    if (d.Script.Envio == Desfecho::Falha) {
      status = 500;
      return "Internal Server Error";
    }
    if (d.Script.Envio == Desfecho::Excecao)
      return "EXCEPTION" + d_ + tipo + d_ + "Falha na assinatura do " + documento + " " + d.Numero;
  }
  return {};
}

void ServidorEdocLocal::Conclui(Documento& d) {
  const bool cte = d.Modelo == "cte";
  if (!d.FalhaEsquema.empty()) {
    d.Situacao = "REJEITADA";
    d.CStat = "225";
    d.Motivo = cte ? d.FalhaEsquema : "Rejeição: Falha no Schema XML da NF-e: " + d.FalhaEsquema;
    return;
  }
  if (!d.FalhaRegra.empty()) {
    d.Situacao = "REJEITADA";
    d.CStat = d.CStatRegra;
    d.Motivo = d.FalhaRegra;
    return;
  }
  switch (d.Script.Envio) {
    case Desfecho::Autoriza:
      d.Situacao = "AUTORIZADA";
      d.CStat = "100";
      d.Motivo = cte ? "Autorizado o uso do CT-e" : "Autorizado o uso da NF-e";
      d.DataAutorizacao = Agora();
      d.Protocolo = local::ProtocoloAgora(d.Chave, proximoProtocolo_++);
      // The batch's printer line: the server prints the authorised document there.
      if (!d.Impressora.empty())
        impressoes_.push_back({d.Modelo, d.Chave, d.Impressora, "", false});
      break;
    case Desfecho::Denega:
      d.Situacao = "DENEGADA";
      d.CStat = "302";
      d.Motivo = "Uso Denegado: Irregularidade fiscal do destinatário";
      d.Protocolo = local::ProtocoloAgora(d.Chave, proximoProtocolo_++);
      break;
    case Desfecho::Rejeita:
      d.Situacao = "REJEITADA";
      d.CStat = "225";
      d.Motivo =
          cte ? "Rejeição: Falha no Schema XML do CT-e" : "Rejeição: Falha no Schema XML da NF-e";
      break;
    case Desfecho::Duplicidade:
      d.Situacao = "REJEITADA";
      d.CStat = "204";
      d.Motivo = cte ? "Rejeição: Duplicidade de CT-e" : "Rejeição: Duplicidade de NF-e";
      break;
    case Desfecho::Contingencia:
      d.Situacao = "REGISTRADA";
      d.CStat = "124";
      d.Motivo = "Evento EPEC recebido pelo Sistema de Registro de Eventos";
      // A document issued in contingency is printed as such.
      if (!d.Impressora.empty())
        impressoes_.push_back({d.Modelo, d.Chave, d.Impressora, "", false});
      break;
    case Desfecho::Excecao:
    case Desfecho::Falha:
      break;
  }
}

ServidorEdocLocal::Documento* ServidorEdocLocal::Acha(const std::string& filtro) {
  const auto condicoes = Condicoes(filtro);
  for (auto& [chave, d] : documentos_) {
    const bool atende = std::all_of(condicoes.begin(), condicoes.end(), [&](const auto& c) {
      const auto& [nome, valor] = c;
      return (nome == "CHAVE" && d.Chave == valor) ||
             (nome == "HANDLE" && std::to_string(d.Handle) == valor) ||
             (nome == "IDINTEGRACAO" && d.Chave == valor) ||
             (nome == "SITUACAO" && Maiusculas(d.Situacao) == Maiusculas(valor));
    });
    if (atende && !condicoes.empty()) return &d;
  }
  return nullptr;
}

ServidorEdocLocal::Documento* ServidorEdocLocal::AchaNfse(const std::string& filtro) {
  const auto condicoes = Condicoes(filtro);
  for (auto& [handle, d] : nfses_) {
    const bool atende = std::all_of(condicoes.begin(), condicoes.end(), [&](const auto& c) {
      const auto& [nome, valor] = c;
      return (nome == "HANDLE" && std::to_string(d.Handle) == valor) ||
             (nome == "IDINTEGRACAO" && d.IdIntegracao == valor) ||
             (nome == "NRPS" && d.Numero == valor) || (nome == "SERIE" && d.Serie == valor) ||
             (nome == "CNPJ" && d.Cnpj == valor);
    });
    if (atende && !condicoes.empty()) return &d;
  }
  return nullptr;
}

std::string ServidorEdocLocal::RecebeNfse(const Pedido& p) {
  const std::vector<std::string> linhas = Linhas(p.Campo("arquivo"));
  std::vector<Documento> recebidos;
  Documento* atual = nullptr;
  for (const std::string& l : linhas) {
    if (Maiusculas(l) == "INCLUIRRPS") {
      recebidos.emplace_back();
      atual = &recebidos.back();
      atual->Cnpj = CnpjCookie(p.Cookie);
    }
    if (!atual) continue;
    atual->Tx2 += l + "\r\n";
    const std::string nome = Maiusculas(Antes(l, "="));
    // Birigui's layout names them Numerort and codigoseriert, and adds its invoice and service
    // groups after the RPS: they belong to it up to the next one.
    if (nome == "NUMERORPS" || nome == "NUMERORT") atual->Numero = Depois(l, "=");
    if (nome == "SERIERPS" || nome == "CODIGOSERIERT") atual->Serie = Depois(l, "=");
    if (nome == "IDINTEGRACAO") atual->IdIntegracao = Depois(l, "=");
  }
  if (recebidos.empty()) return "EXCEPTION" + d_ + "EspdManTx2Exception" + d_ + "Lote sem RPS";
  std::string resposta;
  for (Documento& d : recebidos) {
    if (AchaNfse("cnpj=" + d.Cnpj + " and nrps=" + d.Numero + " and serie=" + d.Serie)) {
      resposta += "EXCEPTION" + d_ + "EspdManNFSeJaExisteException" + d_ +
                  "Já existe uma NFS-e para o rps(" + d.Numero + ") e série(" + d.Serie +
                  ") deste prestador\r\n";
      continue;
    }
    const auto r = roteiros_.find(d.IdIntegracao);
    if (r != roteiros_.end()) d.Script = r->second;
    if (d.Script.Envio == Desfecho::Excecao || d.Script.Envio == Desfecho::Falha) {
      resposta += "EXCEPTION" + d_ + "EspdManNFSeException" + d_ + "Falha na assinatura do RPS " +
                  d.Numero + "\r\n";
      continue;
    }
    d.Handle = proximoHandle_++;
    d.Chave = d.IdIntegracao;
    if (d.Script.ConsultasEmProcesso == 0) Conclui(d);
    nfses_[d.Handle] = d;
    resposta += std::to_string(d.Handle) + d_ + d.IdIntegracao + d_ + "RPS recebido\r\n";
  }
  return resposta;
}

std::string ServidorEdocLocal::ConsultaNfse(const Pedido& p) {
  Documento* d = AchaNfse(p.Campo("Filtro"));
  if (!d) return "Nenhum registro foi encontrado";
  const std::vector<std::string> pedidos = Campos(p.Campo("Campos"), ",");
  // The fields asked for, in the request's order.
  return Linha(*d, pedidos);
}

std::string ServidorEdocLocal::RespondeSat(const std::string& comando, const Pedido& p,
                                           int& status) {
  const std::string excecao = "EXCEPTION" + d_ + "ESatException" + d_;
  if (comando == "nfce/envia" && p.Metodo == "POST") {
    const std::vector<std::string> linhas = Linhas(DecodificaForm(p.Corpo));
    const std::string id = ValorLinha(linhas, "IdIntegracao");
    if (id.empty() || std::find(linhas.begin(), linhas.end(), "INCLUIR") == linhas.end())
      return excecao + "Arquivo sem cupom";
    Documento c;
    const auto r = roteiros_.find(id);
    if (r != roteiros_.end()) c.Script = r->second;
    if (c.Script.Envio == Desfecho::Falha) {
      status = 500;
      return "Internal Server Error";
    }
    if (c.Script.Envio == Desfecho::Excecao) return excecao + "Dispositivo ocupado";
    const std::string protocolo = std::to_string(proximoProtocolo_++);
    if (c.Script.Envio == Desfecho::Rejeita)
      return protocolo + d_ + d_ + "06010" + d_ + "Erro de validação do conteúdo";
    char numero[8];
    std::snprintf(numero, sizeof numero, "%06ld", proximoCupom_++);
    std::string cnpj = CnpjCookie(p.Cookie);
    cnpj = std::string(14 - std::min<size_t>(cnpj.size(), 14), '0') + cnpj.substr(0, 14);
    const std::string chave43 =
        "35" + Agora("%y%m") + cnpj + "59" + "900001234" + numero + "482915";
    c.Chave = chave43 + DigitoChave(chave43);
    c.IdIntegracao = id;
    c.Numero = numero;
    c.Protocolo = protocolo;
    c.Tx2 = DecodificaForm(p.Corpo);
    c.Situacao = c.CStat = "06000";
    c.Motivo = "Emitido com sucesso + conteudo notas.";
    c.DataAutorizacao = Agora("%Y-%m-%d|%H:%M:%S");
    cupons_[id] = c;
    return protocolo + d_ + c.Chave + d_ + "06000" + d_ + c.Motivo;
  }
  if (comando == "nfce/consultaoffline" && p.Metodo == "GET") {
    const auto c = cupons_.find(Depois(p.Campo("filtro"), "="));
    if (c == cupons_.end()) return "Nenhum registro foi encontrado";
    const Documento& d = c->second;
    const std::string data = Antes(d.DataAutorizacao, "|"), hora = Depois(d.DataAutorizacao, "|");
    return d.Chave + d_ + d.Protocolo + d_ + d.CStat + d_ + "SAT" + d_ + data + d_ + hora + d_ +
           d.Numero + d_ + "900001234" + d_ + d.IdIntegracao + d_ + d.Motivo;
  }
  if (comando == "nfce/cancela" && p.Metodo == "POST") {
    const std::string chave = p.Campo("chavenota");
    const auto c = std::find_if(cupons_.begin(), cupons_.end(),
                                [&](const auto& par) { return par.second.Chave == chave; });
    if (c == cupons_.end()) return excecao + "Cupom " + chave + " não encontrado";
    Documento& d = c->second;
    const std::string protocolo = std::to_string(proximoProtocolo_++);
    if (d.CStat != "06000") return protocolo + d_ + "07001" + d_ + "Cupom não está emitido";
    if (!d.Script.CancelamentoAceito || p.Campo("justificativa").empty())
      return protocolo + d_ + "07007" + d_ + "Cancelamento recusado";
    d.Situacao = d.CStat = "07000";
    d.Motivo = "Cupom cancelado com sucesso";
    d.ProtocoloCancelamento = protocolo;
    return protocolo + d_ + "07000" + d_ + d.Motivo;
  }
  if (comando == "nfce/imprime" && p.Metodo == "GET") return Imprime("sat", p);
  status = 404;
  return excecao + "Comando desconhecido: " + comando;
}

void ServidorEdocLocal::LiberaLote(std::map<std::string, Documento>& documentos,
                                   std::vector<Documento>& repetidos, const std::string& lote) {
  for (auto& [chave, d] : documentos)
    if (d.Lote == lote) d.Lote.clear();
  for (Documento& d : repetidos)
    if (d.Lote == lote) d.Lote.clear();
}

std::string ServidorEdocLocal::Consulta(const Pedido& p) {
  const std::vector<std::string> campos = Campos(p.Campo("Campos"), ",");
  const std::string filtro = p.Campo("Filtro");
  std::string resposta;
  if (Maiusculas(Antes(filtro, "=")) == "LOTE") {
    const std::string lote = Depois(filtro, "=");
    for (auto& [chave, d] : documentos_)
      if (d.Lote == lote) resposta += Linha(d, campos) + "\r\n";
    for (Documento& d : reenvios_)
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
  if (local::EmProcessoNaConsulta(d)) Conclui(d);
  std::string linha;
  for (size_t i = 0; i < campos.size(); ++i) {
    const std::string c = Maiusculas(Trim(campos[i]));
    std::string v;
    if (c == "NPROTENVIO" || c == "NPROTOCOLO") v = d.Protocolo;
    if (c == "IDINTEGRACAO") v = d.IdIntegracao;
    if (c == "HANDLE") v = std::to_string(d.Handle);
    if (c == "CHAVE") v = d.Chave;
    if (c == "CSTAT") v = d.CStat;
    if (c == "XMOTIVO" || c == "MOTIVO") v = d.Motivo;
    if (c == "SITUACAO") v = d.Situacao;
    if (c == "ENVEMAIL") v = "0";
    if (c == "DTCANCELAMENTO") v = d.DataCancelamento;
    if (c == "DTAUTORIZACAO") v = d.DataAutorizacao;
    if (c == "NNF" || c == "NCT" || c == "NUMERO" || c == "NRPS") v = d.Numero;
    if (c == "EMAILTOMADOR") v = d.Emails;
    if (c == "XMLCTEAUTORIZADO" && d.Situacao == "AUTORIZADA")
      v = "<![CDATA[<cteProc versao=\"4.00\"><CTe><infCte Id=\"CTe" + d.Chave +
          "\"/></CTe><protCTe><infProt><nProt>" + d.Protocolo +
          "</nProt></infProt></protCTe></cteProc>]]>";
    if (c == "XMLCTECANCELAMENTO" && d.Situacao == "CANCELADA")
      v = "<![CDATA[<procEventoCTe versao=\"4.00\"><chCTe>" + d.Chave + "</chCTe><nProt>" +
          d.ProtocoloCancelamento + "</nProt></procEventoCTe>]]>";
    if (c == "SERIE") v = d.Serie;
    if (c == "NPROTCANC") v = d.ProtocoloCancelamento;
    if (c == "XMLDESTINATARIO" && d.Situacao == "AUTORIZADA") v = "<![CDATA[" + ProcNFe(d) + "]]>";
    if (c == "XMLCANCDESTINATARIO" && d.Situacao == "CANCELADA")
      v = "<![CDATA[<procCancNFe versao=\"4.00\"><chNFe>" + d.Chave + "</chNFe><nProt>" +
          d.ProtocoloCancelamento + "</nProt></procCancNFe>]]>";
    if (i > 0) linha += d_;
    linha += v;
  }
  return linha;
}

}  // namespace kapro::edoc
