// The PIX charge client against a local fake provider that records every request and answers
// as each case tells it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <QImage>
#include <QTemporaryDir>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "boleto/pix/bkPix.h"
#include "boleto/saida/bkQrCode.h"
#include "core/exceptions.h"
#include "platform/ui/environment.h"
#include "tests/boleto/provedor_pix_falso.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

using json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

using teste::Pedido;
using teste::ProvedorFalso;

// GoogleTest builds a fresh fixture for each test, so the recorded requests, the title and the
// transaction id counter start anew. The constructor fills in a complete, valid request; a test
// then changes the one or two fields its case is about.
class Pix : public ::testing::Test {
 protected:
  Pix() : cliente_(provedor_.Enderecos()) {
    // Replaces the client's id source with a counter, so the first new charge is TX1, the next
    // TX2, and request paths can be compared exactly. A charge that is reused takes no number.
    cliente_.NovoTxid = [this] { return "TX" + std::to_string(++txids_); };
    auto& e = titulo_.EmissaoQrCode;
    e.Gerar = 1;
    e.CodigoBanco = "341";
    e.ChavePIX = "chave@frigodemo.com.br";
    e.RecebedorNome = "Frigorífico São João";
    e.RecebedorCidade = "Chapecó";
    e.RecebedorCEP = "89801000";
    e.ClientID = "cliente-id";
    e.ClientSecret = "segredo-muito-secreto";
    // The scaled integer carries four decimal places: 105000 is 10.5000 and reaches the provider
    // as "10.50".
    e.ValorOriginal = Currency::FromScaled(105000);
    e.TempoExpiracao = 3600;
    e.AlterarValor = 1;
    e.CompradorNome = "Açougue Boi Gordo";
    e.CompradorDocumento = "123.456.789-09";
  }

  // Must stay declared before cliente_: members are initialized in declaration order, and cliente_
  // takes its addresses from this running provider. Destruction goes the other way, so the client
  // goes first.
  ProvedorFalso provedor_;
  ClientePix cliente_;
  TbkTitulo titulo_ = teste::TituloExemplo("341");
  int txids_ = 0;
};

TEST_F(Pix, ImmediateChargeIsRegisteredWithTheTokenAndReturnsTheTrimmedCopyAndPasteText) {
  const TQrCodePIX& r = GerarCobrancaImediataPix(titulo_, cliente_);
  EXPECT_EQ(r.QrCode, "COPIA-E-COLA");
  EXPECT_EQ(r.IdTX, "TX1");
  EXPECT_EQ(r.idLocation, "pix.exemplo.com/qr/v2/abc");
  const auto pedidos = provedor_.Pedidos();
  // The token request comes first and the charge second. ASSERT stops the test here if either is
  // missing, before the indexing below could run past the end.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(
      pedidos[0].corpo,
      "grant_type=client_credentials&client_id=cliente-id&client_secret=segredo-muito-secreto");
  EXPECT_EQ(pedidos[1].metodo, "PUT");
  EXPECT_EQ(pedidos[1].caminho, "/api/cob/TX1");
  EXPECT_EQ(pedidos[1].autorizacao, "Bearer tok-123");
  // Both sides are parsed, so key order and spacing do not matter. The document appears as bare
  // digits: 123.456.789-09 becomes 12345678909 under "cpf".
  EXPECT_EQ(json::parse(pedidos[1].corpo), json::parse(R"({"calendario":{"expiracao":3600},
                            "devedor":{"nome":"Açougue Boi Gordo","cpf":"12345678909"},
                            "valor":{"original":"10.50","modalidadeAlteracao":1},
                            "chave":"chave@frigodemo.com.br"})"));
}

TEST_F(Pix, DebtorDocumentGoesAsCpfOrCnpjAndANameWithoutDocumentIsRefused) {
  struct Caso {
    std::string documento, campo;
  };
  for (const Caso& c : {Caso{"123.456.789-09", "cpf"}, Caso{"11.222.333/0001-81", "cnpj"}}) {
    titulo_.EmissaoQrCode.CompradorDocumento = c.documento;
    GerarCobrancaImediataPix(titulo_, cliente_);
    // Cobrancas() leaves the token request out, and back() is the charge just sent, since requests
    // pile up over the calls of one test.
    const json corpo = json::parse(provedor_.Cobrancas().back().corpo);
    EXPECT_TRUE(corpo["devedor"].contains(c.campo)) << c.documento;
  }
  // A document with no digits in it counts as missing, so with a buyer name present the charge is
  // refused by exception. FAIL() covers the case in which nothing is thrown.
  titulo_.EmissaoQrCode.CompradorDocumento = " - ";
  try {
    GerarCobrancaImediataPix(titulo_, cliente_);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
  }
  // A blank name counts as no debtor at all. The unusable document is still set, yet the charge
  // goes through and "devedor" is left out of the body.
  titulo_.EmissaoQrCode.CompradorNome = "  ";
  GerarCobrancaImediataPix(titulo_, cliente_);
  EXPECT_FALSE(json::parse(provedor_.Cobrancas().back().corpo).contains("devedor"));
}

TEST_F(Pix, StoredChargeStillActiveIsReusedAndAConcludedOneGivesANewCharge) {
  titulo_.EmissaoQrCode.IdTX = "ANTIGO";
  titulo_.EmissaoQrCode.idLocation = "pix.exemplo.com/qr/v2/antigo";
  std::string status = "ATIVA";
  // The lambda reads status by reference, so assigning it later changes what the next GET answers.
  // The GET stands for the lookup of the stored charge, the other branch for the creation of a new
  // one.
  provedor_.Responder = [&](const Pedido& p) {
    if (p.metodo == "GET") return std::pair{200, json{{"status", status}}.dump()};
    return std::pair{201, json{{"loc", {{"location", "pix.exemplo.com/qr/v2/novo"}}}}.dump()};
  };
  // Kept by value, so these results stay as they are whatever the second call does to the title.
  const TQrCodePIX ativa = GerarCobrancaImediataPix(titulo_, cliente_);
  EXPECT_EQ(ativa.IdTX, "ANTIGO");
  EXPECT_EQ(ativa.idLocation, "pix.exemplo.com/qr/v2/antigo");
  // The lookup answered with a status and nothing else, so the text has to come from the stored
  // location and the recipient's data.
  EXPECT_EQ(ativa.QrCode, QrCodeDinamico("pix.exemplo.com/qr/v2/antigo", "Frigorífico São João",
                                         "Chapecó", "89801000"));
  EXPECT_TRUE(titulo_.EmissaoQrCode.IdTX.empty());
  ASSERT_EQ(provedor_.Cobrancas().size(), 1u);
  EXPECT_EQ(provedor_.Cobrancas()[0].caminho, "/api/cob/ANTIGO");

  // The first call cleared the stored id, as checked above. It is set again so that the second
  // call has an old charge to look up.
  titulo_.EmissaoQrCode.IdTX = "ANTIGO";
  status = "CONCLUIDA";
  const TQrCodePIX nova = GerarCobrancaImediataPix(titulo_, cliente_);
  // TX1, not TX2, also shows that the reuse above did not draw an id.
  EXPECT_EQ(nova.IdTX, "TX1");
  // Without a copy-and-paste text the text is built from the new charge's location.
  EXPECT_EQ(nova.QrCode, QrCodeDinamico("pix.exemplo.com/qr/v2/novo", "Frigorífico São João",
                                        "Chapecó", "89801000"));
  EXPECT_EQ(provedor_.Cobrancas().back().caminho, "/api/cob/TX1");
}

TEST_F(Pix, NoChargeForOtherBanksForGerarZeroOrWhenTheProviderRefuses) {
  // Leftovers of an earlier charge, put here to show that a call which creates nothing still wipes
  // them instead of leaving an old code on the title.
  titulo_.QRCodePix = {"antigo", "loc", "tx"};
  titulo_.EmissaoQrCode.Gerar = 0;
  EXPECT_TRUE(GerarCobrancaImediataPix(titulo_, cliente_).QrCode.empty());
  EXPECT_TRUE(titulo_.QRCodePix.IdTX.empty());
  titulo_.EmissaoQrCode.Gerar = 1;
  titulo_.EmissaoQrCode.CodigoBanco = "756";
  EXPECT_TRUE(GerarCobrancaImediataPix(titulo_, cliente_).QrCode.empty());
  // Both refusals happen before any network traffic: not even a token was requested.
  EXPECT_TRUE(provedor_.Pedidos().empty());
  titulo_.EmissaoQrCode.CodigoBanco = "341";
  // A refused charge gives an empty result without an exception, unlike a refused token, which
  // throws.
  provedor_.Responder = [](const Pedido&) {
    return std::pair{400, std::string(R"({"detail":"x"})")};
  };
  const TQrCodePIX r = GerarCobrancaImediataPix(titulo_, cliente_);
  // The concatenation is empty only if all three fields are.
  EXPECT_EQ(r.QrCode + r.IdTX + r.idLocation, "");
}

TEST_F(Pix, FailuresNeverShowTheCredentials) {
  provedor_.statusToken = 401;
  try {
    GerarCobrancaImediataPix(titulo_, cliente_);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("HTTP 401"));
    EXPECT_THAT(e.what(), Not(HasSubstr("segredo")));
  }
  // A client with no addresses at all must fail with a message about configuration.
  ClientePix semEndereco({});
  try {
    GerarCobrancaImediataPix(titulo_, semEndereco);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("não está configurado"));
  }
}

TEST_F(Pix, DueDateChargeRemovesThePreviousOneEvenWhenThatFailsAndCarriesFineInterestDiscount) {
  // A reference into the title, so the last check of the test sees the id that the call cleared.
  auto& e = titulo_.EmissaoQrCode;
  e.IdTX = "ANTERIOR";
  e.Vencimento = EncodeDate(2025, 3, 31);
  e.DiasPagarAposVenc = 30;
  e.MultaModaliade = 2;
  // Four decimal places again: 20000 is sent as "2.00", 10000 as "1.00" and 50000 as "5.00".
  e.MultaValorPerc = Currency::FromScaled(20000);
  e.JurosModaliade = 3;
  e.JurosValorPerc = Currency::FromScaled(10000);
  e.DescontoModaliade = 1;
  e.DescontoValorPerc = Currency::FromScaled(50000);
  // Removing the old charge fails with 500 while creating the new one succeeds. The explicit
  // std::string is needed because both returns must deduce the same pair type.
  provedor_.Responder = [](const Pedido& p) {
    if (p.metodo == "PATCH") return std::pair{500, std::string("{}")};
    return std::pair{201, json{{"pixCopiaECola", "VENCIMENTO"}}.dump()};
  };
  EXPECT_EQ(GerarCobrancaPix(titulo_, cliente_).QrCode, "VENCIMENTO");
  const auto c = provedor_.Cobrancas();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].metodo, "PATCH");
  EXPECT_EQ(c[0].caminho, "/api/cobv/ANTERIOR");
  EXPECT_EQ(json::parse(c[0].corpo),
            json::parse(R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})"));
  EXPECT_EQ(c[1].caminho, "/api/cobv/TX1");
  // The discount has no date of its own in the title's data set here; the body carries the due
  // date, 2025-03-31, for it.
  EXPECT_EQ(json::parse(c[1].corpo), json::parse(R"({
      "calendario":{"dataDeVencimento":"2025-03-31","validadeAposVencimento":30},
      "devedor":{"nome":"Açougue Boi Gordo","cpf":"12345678909"},
      "valor":{"original":"10.50","multa":{"modalidade":2,"valorPerc":"2.00"},
               "juros":{"modalidade":3,"valorPerc":"1.00"},
               "desconto":{"modalidade":1,"descontoDataFixa":[{"data":"2025-03-31","valorPerc":"5.00"}]}},
      "chave":"chave@frigodemo.com.br"})"));
  EXPECT_TRUE(e.IdTX.empty());
}

TEST_F(Pix, AddressesComeFromTheSettingsAndAnUnknownEnvironmentIsRefused) {
  QTemporaryDir pasta;
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the settings are read.
  std::ofstream(pasta.filePath("kapro.ini").toStdString())
      << "[Pix]\nApiProducao=https://pix.banco.example/v2\nTokenProducao=https://sts.banco.example/"
         "token\nApiTeste=http://127.0.0.1:1/api\n";
  // Declared after the folder and before the scope object, so on exit the scope ends first, then
  // the environment, then the folder is deleted.
  ui::FixedEnvironment env;
  env.hostFolder = pasta.path().toStdString() + "/";
  const ui::ScopedEnvironment scoped(env);
  const EnderecosPix e = LerEnderecosPix();
  EXPECT_EQ(e.Producao.EnderecoApi, "https://pix.banco.example/v2");
  EXPECT_EQ(e.Producao.EnderecoToken, "https://sts.banco.example/token");
  EXPECT_EQ(e.Teste.EnderecoApi, "http://127.0.0.1:1/api");
  // A key or a whole environment absent from the settings reads as an empty address, not as an
  // error.
  EXPECT_EQ(e.Teste.EnderecoToken, "");
  EXPECT_EQ(e.PreProducao.EnderecoApi, "");

  titulo_.EmissaoQrCode.Ambiente = 7;
  try {
    GerarCobrancaImediataPix(titulo_, cliente_);
    FAIL();
  } catch (const Exception& ex) {
    EXPECT_STREQ(ex.what(), "Ambiente PIX inválido: 7");
  }
  EXPECT_TRUE(provedor_.Pedidos().empty());
}

TEST(BrCode, CrcOfThePublishedExampleAndTheDynamicTextLayout) {
  // The function appends the checksum field itself: id 63, length 04, then four hexadecimal
  // digits, here 1D3D.
  EXPECT_EQ(ComCrc16("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204"
                     "000053039865802BR5913Fulano de Tal6008BRASILIA62070503***"),
            "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865"
            "802BR5913Fulano de Tal6008BRASILIA62070503***63041D3D");
  // Name cut to 25 letters without accents, city to 15, the scheme left out of the location.
  EXPECT_EQ(QrCodeDinamico("https://pix.exemplo.com/qr/v2/abc",
                           "Frigorífico São João Ltda e Filhos", "Chapecó", "89801-000"),
            ComCrc16("000201010212"
                     "26470014br.gov.bcb.pix2525pix.exemplo.com/qr/v2/abc"
                     "520400005303986"
                     "5802BR5925Frigorifico Sao Joao Ltda6007Chapeco610889801000"
                     "62070503***"));
}

// The fields of an EMV text in order, each length read from the text; false when a length
// is not two digits or runs past the end.
using Campos = std::vector<std::pair<std::string, std::string>>;
// For "5802BR" the id is 58, the length 2 and the value BR, and six characters are consumed. Empty
// text is valid and adds nothing. After a false result, campos still holds the fields read before
// the bad one.
bool LerCampos(std::string_view texto, Campos& campos) {
  while (!texto.empty()) {
    // The size test comes first because it guards the two index reads. The casts matter because
    // isdigit is undefined for negative char values, which accented bytes can be.
    if (texto.size() < 4 || !std::isdigit(static_cast<unsigned char>(texto[2])) ||
        !std::isdigit(static_cast<unsigned char>(texto[3])))
      return false;
    const size_t n = static_cast<size_t>((texto[2] - '0') * 10 + (texto[3] - '0'));
    // Without this check substr would quietly shorten the value and remove_prefix would run past
    // the end, which is undefined.
    if (texto.size() < 4 + n) return false;
    // The pair stores its own copies, so the fields outlive the text; the scan test relies on this
    // when it passes a temporary string.
    campos.emplace_back(texto.substr(0, 2), texto.substr(4, n));
    texto.remove_prefix(4 + n);
  }
  return true;
}

// Returns the value of the first field with this id. The marker for a missing one does not parse
// as fields, so a missing 26 or 62 fails the LerCampos call it is handed to.
std::string Valor(const Campos& campos, const std::string& id) {
  for (const auto& [i, v] : campos)
    if (i == id) return v;
  return "(ausente)";
}

// What zbarimg reads from the QR code the boleto prints for `texto`, drawn six pixels a module.
std::string LerQrCode(const std::string& texto, const QTemporaryDir& pasta) {
  const ModulosQr m = CodificarQrCode(texto);
  // Four white modules on each side form the quiet zone a QR reader needs. A code of 21 modules
  // gives an image of (21 + 8) * 6 = 174 pixels a side.
  constexpr int kEscala = 6, kMargem = 4;
  QImage imagem((m.lado + 2 * kMargem) * kEscala, (m.lado + 2 * kMargem) * kEscala,
                QImage::Format_Grayscale8);
  // A new QImage holds uninitialized pixels, so white must be laid down before the black modules.
  imagem.fill(255);
  for (int y = 0; y < m.lado; ++y)
    for (int x = 0; x < m.lado; ++x)
      if (m.Preto(x, y))
        for (int dy = 0; dy < kEscala; ++dy)
          for (int dx = 0; dx < kEscala; ++dx)
            imagem.setPixel((x + kMargem) * kEscala + dx, (y + kMargem) * kEscala + dy, 0);
  const std::string png = pasta.filePath("qr.png").toStdString();
  imagem.save(QString::fromStdString(png));
  std::string lido;
  // --raw drops the symbology prefix, leaving the bare text. If no code is found the output is
  // empty, and the caller's comparison fails.
  FILE* p = ::popen(("zbarimg --quiet --raw '" + png + "' 2>/dev/null").c_str(), "r");
  char buf[1024];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) lido.append(buf, n);
  ::pclose(p);
  // zbarimg ends its output with a newline that is not part of the code; one is removed so the
  // comparison can be exact.
  if (!lido.empty() && lido.back() == '\n') lido.pop_back();
  return lido;
}

// The text of a dynamic charge, read back from its printed QR code: CRC16, every length, the
// GUI and location, merchant name and city. A location too long for its field, or no name or
// city, is refused with a message instead of a code the payer's bank would reject.
TEST(BrCode, TheScannedCodeIsAValidBrCodeOrTheChargeIsRefused) {
  // 22 characters plus 55 make 77, the longest location that fits: the GUI takes 18 characters and
  // the location's own id and length 4, so field 26 reaches 99, the largest two-digit length.
  const std::string local77 = "pix.exemplo.com/qr/v2/" + std::string(55, 'a');
  struct Caso {
    std::string location, nome, cidade, recusa;
  };
  const Caso casos[] = {
      {"https://pix.exemplo.com/qr/v2/abc", "Frigorífico São João", "Chapecó", ""},
      {"https://" + local77, "Açougue & Cia — 1º", "São Miguel do Oeste", ""},
      {local77 + "b", "Frigorífico São João", "Chapecó",
       "O endereço da cobrança PIX tem 78 caracteres; o código PIX aceita no máximo 77"},
      {"pix.exemplo.com/qr/v2/abc", "Frigorífico São João", "",
       "O código PIX precisa da cidade do recebedor (cidade do cedente da conta corrente)"},
      {"pix.exemplo.com/qr/v2/abc", " ", "Chapecó",
       "O código PIX precisa do nome do recebedor (nome do cedente)"},
  };
  QTemporaryDir pasta;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.location + " | " + c.nome + " | " + c.cidade);
    std::string texto;
    try {
      texto = QrCodeDinamico(c.location, c.nome, c.cidade, "89801-000");
    } catch (const Exception& e) {
      // Also catches a valid case that was refused, since its expected message is empty.
      EXPECT_EQ(e.what(), c.recusa);
      continue;
    }
    // Reached when a text was produced, so a case that should have been refused fails here.
    ASSERT_EQ(c.recusa, "");
    const std::string lido = LerQrCode(texto, pasta);
    ASSERT_EQ(lido, texto);
    Campos campos;
    ASSERT_TRUE(LerCampos(lido, campos)) << lido;
    ASSERT_GE(campos.size(), 2u);
    EXPECT_EQ(campos.front(), (std::pair<std::string, std::string>{"00", "01"}));
    EXPECT_EQ(campos.back().first, "63");
    // The last eight characters are the checksum field, 63, 04 and four digits. Computing it again
    // over the rest must give back the same text.
    EXPECT_EQ(ComCrc16(lido.substr(0, lido.size() - 8)), lido);
    Campos conta, adicionais;
    ASSERT_TRUE(LerCampos(Valor(campos, "26"), conta));
    EXPECT_EQ(Valor(conta, "00"), "br.gov.bcb.pix");
    // Compared by suffix because the field holds the location without its scheme.
    EXPECT_EQ(c.location.ends_with(Valor(conta, "25")), true) << Valor(conta, "25");
    ASSERT_TRUE(LerCampos(Valor(campos, "62"), adicionais));
    for (const char* id : {"59", "60"}) {
      const std::string v = Valor(campos, id);
      EXPECT_FALSE(v.empty()) << id;
      // Lengths are in bytes. "São Miguel do Oeste" has 19 letters and must be cut to fit 15.
      EXPECT_LE(v.size(), id == std::string("59") ? 25u : 15u) << id;
      // Accents, the long dash and the ordinal sign must be gone or replaced: bytes outside
      // printable ASCII fail whether char is signed or not.
      for (char ch : v) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << id << ": " << v;
    }
  }
}

}  // namespace
}  // namespace kapro
