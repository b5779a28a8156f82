#include "edoc/servidor_edoc.h"

#include <cmath>

#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/texto_edoc.h"
#include "framework/app/session_setup.h"
#include "platform/net/http.h"

namespace kapro::edoc {

long TimeoutServidorEdoc() {
  double segundos = 0;
  if (TryStrToFloat(ReadSetting("KAPRO_EDOC_TIMEOUT", "TimeoutSegundos", "eDoc"), segundos) &&
      segundos > 0)
    return std::lround(segundos * 1000);
  return 60000;
}

void ClienteEdoc::Configura(const ConfiguracaoServidor& c) {
  config_ = c;
  std::string base = net::WithScheme(Trim(c.Host));
  while (!base.empty() && base.back() == '/') base.pop_back();
  base_ = base + ":" + Trim(c.Porta);
}

std::string ClienteEdoc::Envia(const std::string& metodo, const std::string& caminho,
                               const std::string& corpo) const {
  if (base_.empty()) throw Exception("Atenção! Host não configurado!");
  net::HttpRequest pedido;
  pedido.Method = metodo;
  pedido.Url = base_ + caminho;
  pedido.ConnectTimeoutMs = config_.ConnectTimeoutMs;
  pedido.TimeoutMs = config_.TimeoutMs;
  pedido.Headers.emplace_back("Cookie", "ManagerAPIWeb=cnpj=" + net::FormEncode(config_.Cnpj) +
                                            "&grupo=" + net::FormEncode(config_.Grupo) +
                                            "&usuario=" + net::FormEncode(config_.Usuario) +
                                            "&senha=" + net::FormEncode(config_.Senha) + ";");
  if (metodo == "POST") {
    pedido.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    pedido.Body = corpo;
  }
  return net::SendOk(pedido).Body;
}

std::string ClienteEdoc::Get(const std::string& caminho) const {
  return Envia("GET", caminho, {});
}

std::string ClienteEdoc::Post(const std::string& caminho, const Campos& campos) const {
  std::string corpo;
  for (const auto& [nome, valor] : campos) {
    if (!corpo.empty()) corpo += "&";
    corpo += nome + "=" + net::FormEncode(valor);
  }
  return Envia("POST", caminho, corpo);
}

std::string ClienteEdoc::PostCorpo(const std::string& caminho, const std::string& corpo) const {
  return Envia("POST", caminho, corpo);
}

std::string CorpoLinhas(const ClienteEdoc::Campos& campos) {
  std::string linhas;
  for (const auto& [nome, valor] : campos) {
    if (valor.empty()) continue;
    if (!linhas.empty()) linhas += "\r\n";
    linhas += nome + "=" + valor;
  }
  return net::FormEncode(linhas);
}

bool validaExceptionSemRetornarExcecao(const std::string& retorno) {
  return Contem(Maiusculas(retorno), "EXCEPTION");
}

void validaException(const std::string& retorno, const std::string& delimitador) {
  if (!validaExceptionSemRetornarExcecao(retorno)) return;
  const std::string resto = Depois(retorno, delimitador);
  const size_t p = resto.find(delimitador);
  const std::string classe = p == std::string::npos ? resto : resto.substr(0, p);
  const std::string mensagem =
      p == std::string::npos ? std::string() : resto.substr(p + delimitador.size());
  throw Exception(Trim(classe + " " + Trim(mensagem)));
}

namespace {

// The recipient XML of a consult row: its first 9 characters dropped, cut after the closing
// tag of the process document.
std::string CortaXml(const std::string& texto, const std::string& fim) {
  if (texto.size() <= 9) return {};
  const std::string xml = texto.substr(9);
  const size_t p = xml.find(fim);
  return p == std::string::npos ? xml : xml.substr(0, p + fim.size());
}

}  // namespace

void leCamposRetorno(const std::vector<std::string>& campos, TRetornoManager& r) {
  const auto campo = [&](size_t n) { return n < campos.size() ? campos[n] : std::string(); };
  r.protocolo = campo(0);
  r.chaveAcesso = campo(1);
  r.digitoChaveAcesso = r.chaveAcesso.empty() ? "" : r.chaveAcesso.substr(r.chaveAcesso.size() - 1);
  r.codigoRetorno = campo(2);
  r.descricaoRetorno = campo(3);
  r.situacao = campo(4);
  r.eMailEnviado = campo(5);
  r.destinatariosEmail = campo(6);
  r.dataCancelamento = campo(7);
  r.dataAutorizacao = campo(8);
  r.numero_documento = campo(9);
  r.serie_documento = campo(10);
  r.protocoloCancelamento = campo(11);
}

void lerRetornoManager(const std::string& linha, const std::string& delimitador, double id,
                       AbaEdoc aba, TRetornoManager& r,
                       const std::function<std::string(const std::string&)>& descricao) {
  try {
    r = {};
    r.id_documento = id;
    r.retorno_completo = linha;
    const bool marcaEpec = Contem(linha, " EPEC ");
    std::vector<std::string> campos = Campos(linha, delimitador);
    // Text without a single field delimiter is not a row of the server: nothing is read from it.
    if (campos.size() < 2 && !Trim(linha).empty()) throw Exception(mensagemRetornoInvalido(linha));
    const auto campo = [&](size_t n) { return n < campos.size() ? campos[n] : std::string(); };
    leCamposRetorno(campos, r);
    if (r.chaveAcesso.size() >= 35) r.formaEmissao = r.chaveAcesso.substr(34, 1);
    if (r.chaveAcesso.size() >= 22) r.modeloDocumento = r.chaveAcesso.substr(20, 2);
    r.EPEC = r.modeloDocumento == "55" && (marcaEpec || r.formaEmissao == "4");
    if (aba == AbaEdoc::MDFe) {
      r.dataEncerramento = campo(12);
      r.protocoloEncerramento = campo(13);
    } else if (campos.size() > 12) {
      // The rest of the row: the XML may hold the delimiter itself.
      std::string resto = campos[12];
      for (size_t i = 13; i < campos.size(); ++i) resto += delimitador + campos[i];
      if (!Trim(resto).empty())
        r.xmlDestinatario = CortaXml(resto, aba == AbaEdoc::CTe ? "</cteProc>" : "</nfeProc>");
    }
    const std::string s = Maiusculas(r.situacao);
    const std::string m = Maiusculas(r.descricaoRetorno);
    if (s == "ENCERRADA") {
      r.situacao = "E";
    } else if (s == "AUTORIZADA") {
      r.situacao = "A";
    } else if (s == "CANCELADA") {
      r.situacao = "C";
    } else if (s == "DENEGADA") {
      r.situacao = "G";
    } else if (s == "REJEITADA" || s == "INUTILIZADA") {
      if (!Contem(m, "AUTORIZADO") && !r.EPEC)
        r.situacao = "D";
      else if (s == "REJEITADA")
        r.situacao = "P";
    } else if (s == "RECEBIDA") {
      if (Contem(m, "AUTORIZADO") || r.EPEC) r.situacao = "P";
    }
    if (Contem(m, "INDEVIDO") || Contem(m, "EXISTE CT-E JA AUTORIZADO") ||
        Contem(m, "LOTE EM PROCESSAMENTO") || Contem(m, "DUPLICIDADE") ||
        (aba == AbaEdoc::MDFe && Contem(m, "POSTERIOR A DATA/HORA")))
      r.situacao = "P";
    if (!r.situacao.empty())
      r.descricaoSituacao = aba == AbaEdoc::NFSe ? r.situacao : descricao(r.situacao);
  } catch (const std::exception& e) {
    throw Exception(
        std::string(
            "Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \r") +
        e.what());
  }
}

bool registradaEmContingencia(const std::string& linha, const std::string& forma) {
  const std::string l = Maiusculas(linha);
  if (forma == "FS-DA") return Contem(l, "REGISTRADA") && Contem(l, "999");
  if (forma == "CONTINGENCIA") return Contem(l, "REGISTRADA");
  if (forma == "DPEC") return Contem(l, "DPEC") && Contem(l, "124") && Contem(l, "RECEBIDO");
  if (forma == "EPEC")
    return Contem(l, "EPEC") && Contem(l, "124") && (Contem(l, "RECEBIDO") || Contem(l, "ENVIAD"));
  return false;
}

void aplicaRegrasContingencia(TRetornoManager& r, const std::string& linha,
                              const std::string& forma) {
  if (r.EPEC && r.codigoRetorno == "468")
    r.descricaoRetorno +=
        "\rPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e Realize a "
        "Trasmissão da NFe Novamente.";
  if (!registradaEmContingencia(linha, forma)) return;
  r.codigoRetorno = forma == "FS-DA" || forma == "CONTINGENCIA" ? "999" : "124";
  r.situacao = "P";
  r.descricaoSituacao = "Processamento";
  r.descricaoRetorno = forma == "CONTINGENCIA" ? "MDFe emitido em Contingência"
                                               : "NFe emitida em Contingência " + forma;
  r.descricaoFormaEmissao = forma;
}

}  // namespace kapro::edoc
