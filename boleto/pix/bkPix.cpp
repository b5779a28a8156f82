/*
 * Registers, reuses and removes the PIX charges of a title through a provider's HTTP API, and
 * builds the text its QR code carries. The two title functions at the end copy the title's
 * settings into a configuration and a charge, call the client and copy its answer back into the
 * title. Each client operation that reaches the provider uses its own connection object, which
 * fetches an access token at its first request and drops it when the operation ends. The
 * provider's own text is preferred; without one, the code is assembled field by field from the
 * charge's location and closed with a checksum. A refused registration comes back as empty texts,
 * while transport and configuration failures raise.
 */
#include "boleto/pix/bkPix.h"

#include <QSettings>
#include <QUuid>
#include <memory>
#include <nlohmann/json.hpp>

#include "boleto/bkTexto.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "platform/net/http.h"
#include "platform/ui/environment.h"

namespace kapro {
namespace {

using json = nlohmann::json;

using Resposta = net::HttpResponse;

// The addresses of the configured environment; an environment that is not one of the three
// is refused rather than taken for another.
const ProvedorPix& Provedor(const EnderecosPix& e, const TConfiguracaoPix& cfg) {
  switch (cfg.Ambiente) {
    case 0:
      return e.Teste;
    case 1:
      return e.Producao;
    case 2:
      return e.PreProducao;
    default:
      throw Exception("Ambiente PIX inválido: " + std::to_string(cfg.Ambiente));
  }
}

// One HTTP exchange with the provider. Transport failures raise; the message names neither
// the credentials nor the certificate files.
class Conexao {
 public:
  // Keeps references to both arguments, so they must outlive the object; the client uses it as a
  // local of a single operation. Missing addresses are refused here, before any request goes out.
  Conexao(const TConfiguracaoPix& cfg, const ProvedorPix& provedor)
      : cfg_(cfg), provedor_(provedor) {
    if (provedor_.EnderecoApi.empty() || provedor_.EnderecoToken.empty()) {
      throw Exception("O endereço do provedor PIX não está configurado para o ambiente " +
                      std::to_string(cfg.Ambiente));
    }
  }

  Resposta Enviar(const std::string& metodo, const std::string& caminho, const std::string& corpo) {
    // Later requests on the same object reuse the token, as when an immediate charge is first
    // looked up and then registered anew.
    if (token_.empty()) Autenticar();
    return Trocar(metodo, provedor_.EnderecoApi + caminho, corpo, "application/json",
                  "Bearer " + token_);
  }

 private:
  void Autenticar() {
    // The credentials are form-encoded so that a "&", "=" or "+" inside them does not split or
    // alter the body's fields.
    const Resposta r =
        Trocar("POST", provedor_.EnderecoToken,
               "grant_type=client_credentials&client_id=" + net::FormEncode(cfg_.ClientID) +
                   "&client_secret=" + net::FormEncode(cfg_.ClientSecret),
               "application/x-www-form-urlencoded", {});
    // With exceptions switched off, a body that is not JSON parses to a discarded value, which
    // is_object() turns down. An HTML error page thus ends in the message below and not in a parse
    // error.
    const json j = json::parse(r.Body, nullptr, false);
    if (!r.Ok() || !j.is_object() || !j.contains("access_token") ||
        !j["access_token"].is_string()) {
      throw Exception("O provedor PIX recusou a autenticação (HTTP " + std::to_string(r.Status) +
                      ")");
    }
    token_ = j["access_token"].get<std::string>();
  }

  Resposta Trocar(const std::string& metodo, const std::string& url, const std::string& corpo,
                  const std::string& tipo, const std::string& autorizacao) {
    net::HttpRequest pedido;
    pedido.Method = metodo;
    pedido.Url = url;
    pedido.Headers = {{"Content-Type", tipo}, {"Accept", "application/json"}};
    // The token request passes an empty authorization and so sends no such header.
    if (!autorizacao.empty()) pedido.Headers.emplace_back("Authorization", autorizacao);
    if (metodo != "GET") pedido.Body = corpo;
    // A TimeOut of zero or less means 90000 ms; the same figure limits both the connection and the
    // exchange.
    pedido.ConnectTimeoutMs = pedido.TimeoutMs = cfg_.TimeOut > 0 ? cfg_.TimeOut : 90000;
    pedido.CertificateFile = cfg_.ArqCertificado;
    pedido.KeyFile = cfg_.ArqChavePrivada;
    // Only transport errors are translated here. An HTTP error status is left in the response, and
    // callers test Ok() themselves.
    try {
      return net::Send(pedido);
    } catch (const net::ENetError& e) {
      throw Exception(std::string("Falha na comunicação com o provedor PIX: ") + e.what());
    }
  }

  const TConfiguracaoPix& cfg_;
  const ProvedorPix& provedor_;
  std::string token_;
};

// JSON amounts need a decimal point whatever separator the formatter uses: "1234,50" becomes
// "1234.50". The mask asks for no thousands separator, so a comma can only be the decimal one.
std::string Valor(Currency v) {
  std::string s = FormatCurr("0.00", v);
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  return s;
}

// The debtor, when a name is given: its document's digits as CPF (up to 11) or CNPJ.
void Devedor(json& corpo, const TCobranca& cob) {
  const std::string nome(Aparar(cob.CompradorNome));
  if (nome.empty()) return;
  std::string digitos;
  for (char c : cob.CompradorDocumento) {
    if (c >= '0' && c <= '9') digitos += c;
  }
  // Punctuation has been dropped by now, so "000.000.000-00" counts as 11 digits. A name without
  // any digit in its document is refused before a request is sent.
  if (digitos.empty()) {
    throw Exception("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
  }
  corpo["devedor"] = {{"nome", nome}, {digitos.size() < 12 ? "cpf" : "cnpj", digitos}};
}

// A charge's answer: the copy-and-paste text, else the text built from its location.
TDadosQrCode Resultado(const Resposta& r, const TConfiguracaoPix& cfg, const std::string& txid) {
  const json j = json::parse(r.Body, nullptr, false);
  // Three empty texts stand for a registration that did not succeed.
  if (!r.Ok() || !j.is_object()) return {};
  TDadosQrCode d;
  d.IdTX = txid;
  // The type is checked at each level because reading a string out of another JSON type would
  // raise.
  if (j.contains("loc") && j["loc"].is_object() && j["loc"].contains("location") &&
      j["loc"]["location"].is_string()) {
    d.idLocation = j["loc"]["location"].get<std::string>();
  }
  if (j.contains("pixCopiaECola") && j["pixCopiaECola"].is_string()) {
    d.QrCode = std::string(Aparar(j["pixCopiaECola"].get<std::string>()));
  }
  if (d.QrCode.empty() && !d.idLocation.empty()) {
    d.QrCode =
        QrCodeDinamico(d.idLocation, cfg.RecebedorNome, cfg.RecebedorCidade, cfg.RecebedorCEP);
  }
  return d;
}

// CRC16-CCITT with polynomial 0x1021, start value 0xFFFF, high bit first and no final inversion;
// "123456789" gives 0x29B1. Reading the bytes as unsigned keeps values above 0x7F from being
// sign-extended into the upper half.
uint16_t Crc16(std::string_view dados) {
  uint16_t crc = 0xFFFF;
  for (unsigned char b : dados) {
    crc ^= static_cast<uint16_t>(b << 8);
    for (int i = 0; i < 8; ++i)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

// One EMV field: its id, its value's length in two digits and the value. A value of more
// than 99 characters has no length the code can carry and is refused.
std::string Campo(const char* id, const std::string& valor) {
  if (valor.size() > 99) {
    throw Exception("O campo " + std::string(id) + " do código PIX tem " +
                    std::to_string(valor.size()) + " caracteres; o máximo é 99");
  }
  // The length is always two digits, so id "01" with value "12" gives "010212".
  char tamanho[3] = {static_cast<char>('0' + valor.size() / 10),
                     static_cast<char>('0' + valor.size() % 10), '\0'};
  return id + std::string(tamanho) + valor;
}

// Name and city as the code carries them: accents removed, printable ASCII only, cut to `n`
// characters. Empty, the code would be refused by the payer's bank: refused here, naming what
// to fill in.
std::string Simples(const std::string& texto, size_t n, const char* oQue) {
  std::string s;
  for (char c : RemoveAcentos(texto)) {
    if (c >= 0x20 && c <= 0x7E) s += c;
  }
  // Only ASCII is left by now, so the cut cannot split a multi-byte character. Trimming comes
  // after the cut, so a name whose 25th character is a space ends up with 24.
  s = std::string(Aparar(s.substr(0, std::min(n, s.size()))));
  if (s.empty()) throw Exception(std::string("O código PIX precisa ") + oQue);
  return s;
}

// The longest location field 26 can hold next to the GUI: 99 - "0014br.gov.bcb.pix" - "25nn".
constexpr size_t kMaiorLocation = 77;

}  // namespace

EnderecosPix LerEnderecosPix() {
  const QString ini = QString::fromStdString(ui::Env().HostFolder() + "kapro.ini");
  const QSettings s(ini, QSettings::IniFormat);
  // A key that is absent reads as an empty text. That is refused only when a charge is made in the
  // environment it belongs to.
  auto ler = [&](const char* chave) {
    return s.value(QString("Pix/") + chave).toString().toStdString();
  };
  // The order of the pairs follows the fields of EnderecosPix: test, production, pre-production.
  return {{ler("ApiTeste"), ler("TokenTeste")},
          {ler("ApiProducao"), ler("TokenProducao")},
          {ler("ApiPreProducao"), ler("TokenPreProducao")}};
}

ClientePix::ClientePix(EnderecosPix enderecos) : enderecos_(std::move(enderecos)) {
  // The Id128 form has neither braces nor hyphens, which leaves just the 32 digits.
  NovoTxid = [] { return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString(); };
}

std::string QrCodeDinamico(const std::string& location, const std::string& recebedorNome,
                           const std::string& recebedorCidade, const std::string& recebedorCEP) {
  std::string url = location;
  for (const char* esquema : {"https://", "http://"}) {
    if (url.starts_with(esquema)) url.erase(0, std::string_view(esquema).size());
  }
  // Field 26 would be refused by its own length anyway; testing here lets the message name the
  // location. The limit is 99 less 18 for the GUI field and 4 for the id and length of field 25,
  // which gives 77.
  if (url.size() > kMaiorLocation) {
    throw Exception("O endereço da cobrança PIX tem " + std::to_string(url.size()) +
                    " caracteres; o código PIX aceita no máximo " + std::to_string(kMaiorLocation));
  }
  // Fields 26 and 62 hold fields themselves, so the inner ones are built first and their full
  // length is counted: "0503***" has 7 characters and makes "62070503***".
  std::string texto =
      Campo("00", "01") + Campo("01", "12") +
      Campo("26", Campo("00", "br.gov.bcb.pix") + Campo("25", url)) + Campo("52", "0000") +
      Campo("53", "986") + Campo("58", "BR") +
      Campo("59", Simples(recebedorNome, 25, "do nome do recebedor (nome do cedente)")) +
      Campo("60", Simples(recebedorCidade, 15,
                          "da cidade do recebedor (cidade do cedente da conta corrente)"));
  std::string cep;
  for (char c : recebedorCEP) {
    if (c >= '0' && c <= '9') cep += c;
  }
  // The postal code is optional: without digits the field is left out, as an empty one would carry
  // length 00.
  if (!cep.empty()) texto += Campo("61", cep);
  return ComCrc16(texto + Campo("62", Campo("05", "***")));
}

std::string ComCrc16(const std::string& texto) {
  // The checksum also covers its own id and length, so "6304" is appended before it is computed.
  // Nothing may be added to the text afterwards.
  const std::string comId = texto + "6304";
  char crc[5];
  // Zero padding keeps four digits for small values, as 0xA3 gives "00A3"; the fifth byte of the
  // buffer is the terminator.
  std::snprintf(crc, sizeof crc, "%04X", Crc16(comId));
  return comId + crc;
}

TDadosQrCode ClientePix::CriarCobrancaPixImediata(const TConfiguracaoPix& cfg,
                                                  const TCobranca& cob) {
  if (cfg.CodigoBanco != "341") return {};
  Conexao conexao(cfg, Provedor(enderecos_, cfg));
  json corpo = {{"calendario", {{"expiracao", cob.TempoExpiracao}}}};
  Devedor(corpo, cob);
  corpo["valor"] = {{"original", Valor(cob.ValorOriginal)},
                    {"modalidadeAlteracao", cob.AlterarValor}};
  corpo["chave"] = cfg.ChavePIX;
  // The stored charge is reused only if the provider reports it as ATIVA, its location is known
  // and a code can be built from that location. Every other answer falls through to a new charge
  // under a new id.
  if (!cob.QR_TXID.empty()) {
    const Resposta r = conexao.Enviar("GET", "/cob/" + cob.QR_TXID, {});
    const json j = json::parse(r.Body, nullptr, false);
    const bool ativa = r.Ok() && j.is_object() && j.value("status", "") == "ATIVA";
    if (ativa && !cob.QR_IDLOCATION.empty()) {
      TDadosQrCode d{cob.QR_IDLOCATION, {}, cob.QR_TXID};
      // A code that cannot be built is not an error at this point; the text stays empty and the
      // new registration follows.
      try {
        d.QrCode = QrCodeDinamico(cob.QR_IDLOCATION, cfg.RecebedorNome, cfg.RecebedorCidade,
                                  cfg.RecebedorCEP);
      } catch (const std::exception&) {
        d.QrCode.clear();
      }
      if (!d.QrCode.empty()) return d;
    }
  }
  const std::string txid = NovoTxid();
  return Resultado(conexao.Enviar("PUT", "/cob/" + txid, corpo.dump()), cfg, txid);
}

TDadosQrCode ClientePix::CriarCobrancaPixVencimento(const TConfiguracaoPix& cfg,
                                                    const TCobranca& cob) {
  if (cfg.CodigoBanco != "341") return {};
  Conexao conexao(cfg, Provedor(enderecos_, cfg));
  const std::string vencimento = FormatDateTime("yyyy-mm-dd", cob.Vencimento);
  json corpo = {
      {"calendario",
       {{"dataDeVencimento", vencimento}, {"validadeAposVencimento", cob.DiasPagarAposVenc}}}};
  Devedor(corpo, cob);
  json valor = {{"original", Valor(cob.ValorOriginal)}};
  // Modality 0 means that the fine, interest or discount is not sent at all.
  if (cob.MultaModaliade != 0) {
    valor["multa"] = {{"modalidade", cob.MultaModaliade}, {"valorPerc", Valor(cob.MultaValorPerc)}};
  }
  if (cob.JurosModaliade != 0) {
    valor["juros"] = {{"modalidade", cob.JurosModaliade}, {"valorPerc", Valor(cob.JurosValorPerc)}};
  }
  // Modalities 1 and 2 take a list of dated discounts. A single entry is sent, dated at the due
  // date; the other modalities carry the value directly.
  if (cob.DescontoModaliade == 1 || cob.DescontoModaliade == 2) {
    valor["desconto"] = {
        {"modalidade", cob.DescontoModaliade},
        {"descontoDataFixa",
         json::array({{{"data", vencimento}, {"valorPerc", Valor(cob.DescontoValorPerc)}}})}};
  } else if (cob.DescontoModaliade != 0) {
    valor["desconto"] = {{"modalidade", cob.DescontoModaliade},
                         {"valorPerc", Valor(cob.DescontoValorPerc)}};
  }
  corpo["valor"] = valor;
  corpo["chave"] = cfg.ChavePIX;
  const std::string txid = NovoTxid();
  return Resultado(conexao.Enviar("PUT", "/cobv/" + txid, corpo.dump()), cfg, txid);
}

bool ClientePix::RemoverCobrancaPixVencimento(const TConfiguracaoPix& cfg, const TCobranca& cob) {
  // Tested before the bank, so a title without a charge counts as removed whatever its bank, and
  // no request is made.
  if (cob.QR_TXID.empty()) return true;
  if (cfg.CodigoBanco != "341") return false;
  Conexao conexao(cfg, Provedor(enderecos_, cfg));
  const json corpo = {{"status", "REMOVIDA_PELO_USUARIO_RECEBEDOR"}};
  return conexao.Enviar("PATCH", "/cobv/" + cob.QR_TXID, corpo.dump()).Ok();
}

namespace {

void Copiar(TQrCodePIX& destino, const TDadosQrCode& d) {
  destino.QrCode = d.QrCode;
  destino.idLocation = d.idLocation;
  destino.IdTX = d.IdTX;
}

}  // namespace

TQrCodePIX& GerarCobrancaImediataPix(TbkTitulo& t, ClientePix& cliente) {
  if (t.EmissaoQrCode.Gerar != 1) {
    t.QRCodePix = {};
    return t.QRCodePix;
  }
  // The configuration and the charge are copies, so clearing the title's transaction id below does
  // not touch the one handed to the client.
  const TConfiguracaoPix cfg = t.EmissaoQrCode;
  const TCobranca cob{t.EmissaoQrCode, t.EmissaoQrCode.IdTX, t.EmissaoQrCode.idLocation};
  // The old code is cleared before the call, so it is not left on the title if the client raises.
  t.QRCodePix.QrCode.clear();
  t.EmissaoQrCode.IdTX.clear();
  Copiar(t.QRCodePix, cliente.CriarCobrancaPixImediata(cfg, cob));
  return t.QRCodePix;
}

TQrCodePIX& GerarCobrancaPix(TbkTitulo& t, ClientePix& cliente) {
  if (t.EmissaoQrCode.Gerar != 1) {
    t.QRCodePix = {};
    return t.QRCodePix;
  }
  const TConfiguracaoPix cfg = t.EmissaoQrCode;
  // The location of the previous charge is not handed on.
  const TCobranca cob{t.EmissaoQrCode, t.EmissaoQrCode.IdTX, {}};
  // The earlier charge is withdrawn before the new one is registered. A false result is ignored
  // just like an exception, so the new charge is attempted in either case.
  if (!cob.QR_TXID.empty()) {
    try {
      cliente.RemoverCobrancaPixVencimento(cfg, cob);
    } catch (const std::exception&) {
      // A charge that cannot be removed does not stop the new one.
    }
  }
  t.EmissaoQrCode.IdTX.clear();
  Copiar(t.QRCodePix, cliente.CriarCobrancaPixVencimento(cfg, cob));
  return t.QRCodePix;
}

}  // namespace kapro
