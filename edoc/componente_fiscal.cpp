/*
 * Implements the configuration, service selection and e-mail common to the fiscal components,
 * together with the NF-e component itself. LoadConfig reads the ini file into the component's
 * fields and then calls the virtual CriaServico, which installs either the simulated service or
 * one that throws on each call. The NF-e operations simply forward to whichever service is
 * installed, so the choice is made once per load rather than on each call. E-mail does not pass
 * through that service: it is composed here, guarded by ExigeServico and handed to SMTP. During
 * static initialization the code also registers a registry consult that builds a temporary NF-e
 * component for each query.
 */
#include "edoc/componente_fiscal.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "edoc/componente_simulado.h"
#include "framework/app/session_setup.h"
#include "platform/net/smtp.h"
#include "servicos/U_SEFAZ.h"

namespace kapro::edoc {

namespace {

// The taxpayer-registry consult of a company that sends in process.
const bool kConsultaCadastro = [] {
  // The bool exists only so that its initializer runs this registration before it is needed. The
  // lambda captures nothing and works from the parameters of each query.
  DefineConsultaCadastroComponente(
      [](const ParametrosConsultaComponente& p, const std::string& CNPJ, const std::string& UF) {
        TspdNFe nfe;
        nfe.AtualizarArquivoServidores = false;
        // With no configuration file the component keeps the throwing service from its
        // constructor, so the consult below raises EComponenteIndisponivel instead of answering.
        if (!p.ArquivoConfiguracao.empty()) {
          const TSoftwareHouse sh = LeSoftwareHouse();
          nfe.ConfigurarSoftwareHouse(sh.Cnpj, sh.Token);
          nfe.LoadConfig(p.ArquivoConfiguracao);
          // LoadConfig does not touch the company and certificate fields, so the caller's values
          // assigned here are the ones the component ends up with.
          nfe.CNPJ = p.Cnpj;
          nfe.UF = p.UF;
          nfe.CaminhoCertificado = p.CaminhoCertificado;
          nfe.SenhaCertificado = p.SenhaCertificado;
        }
        return nfe.ConsultarCadastro(CNPJ, "CNPJ", UF);
      });
  return true;
}();

// Every call of a component without the fiscal components.
class TServicoNFeIndisponivel : public IServicoNFe {
 public:
  explicit TServicoNFeIndisponivel(std::string texto) : FTexto(std::move(texto)) {}
  std::string ConverterLoteParaXml(const std::string&) override { Falha(); }
  std::string AssinarNota(const std::string&) override { Falha(); }
  std::string EnviarNF(const std::string&, const std::string&) override { Falha(); }
  std::string ConsultarRecibo(const std::string&) override { Falha(); }
  std::string ConsultarNF(const std::string&) override { Falha(); }
  std::string CancelarNFeEvento(const TEventoCancelamento&) override { Falha(); }
  std::string InutilizarNF(const TInutilizacao&) override { Falha(); }
  std::string StatusDoServico() override { Falha(); }
  std::string ConsultarCadastro(const std::string&, const std::string&,
                                const std::string&) override {
    Falha();
  }
  TDateTime VencimentoCertificado() override { Falha(); }
  void ExportarDanfe(const std::string&, const std::string&, const std::string&,
                     const std::string&) override {
    Falha();
  }
  void ImprimirDanfe(const std::string&, const std::string&, const std::string&,
                     const std::string&) override {
    Falha();
  }

 private:
  // Being noreturn, it lets the overrides that promise a string or a date end without a return
  // statement.
  [[noreturn]] void Falha() const { throw EComponenteIndisponivel(FTexto); }
  std::string FTexto;
};

// A missing key comes back as an empty string, so callers that must tell absent from empty test
// ini.contains first.
std::string Texto(const QSettings& ini, const char* chave) {
  return ini.value(chave).toString().toStdString();
}

}  // namespace

// Only 1 is shown as production; any other number reads as homologation.
std::string DescricaoAmbiente(const TspdComponente& c) {
  return std::string(c.Ambiente == 1 ? "Produção" : "Homologação") +
         (c.Implementacao() == TImplementacaoComponente::Simulado ? " (simulado)" : "");
}

TSoftwareHouse LeSoftwareHouse() {
  return {ReadSetting("KAPRO_EDOC_CNPJ_SH", "CnpjSoftwareHouse", "eDoc"),
          ReadSetting("KAPRO_EDOC_TOKEN_SH", "TokenSoftwareHouse", "eDoc")};
}

void TspdComponente::LoadConfig(const std::string& Arquivo) {
  const QString caminho = QString::fromStdString(Arquivo);
  // QSettings treats a file that does not exist as an empty one and reports no error, so
  // readability has to be tested before it is opened.
  if (!QFileInfo(caminho).isReadable())
    throw Exception("Não foi possível ler o arquivo de configuração \"" + Arquivo + "\".");
  QSettings ini(caminho, QSettings::IniFormat);
  if (ini.status() != QSettings::NoError)
    throw Exception("O arquivo de configuração \"" + Arquivo + "\" não é válido.");
  ini.beginGroup("Componente");
  // The comparison ignores case. A missing key yields an empty text and therefore selects the
  // unavailable implementation.
  FImplementacao =
      ini.value("Implementacao").toString().compare("Simulado", Qt::CaseInsensitive) == 0
          ? TImplementacaoComponente::Simulado
          : TImplementacaoComponente::Indisponivel;
  // Without the key, Ambiente keeps the value it already has, which is 2 (homologation) on a new
  // component.
  if (ini.contains("Ambiente")) {
    bool ok = false;
    const int ambiente = ini.value("Ambiente").toInt(&ok);
    // The value 1 is valid in both numberings but means production in one and homologation in the
    // other, so this marker must be read before the number can be checked or converted.
    const bool tpAmb = ini.value("NumeracaoAmbiente").toString() == "tpAmb";
    if (!ok || (tpAmb ? ambiente != 1 && ambiente != 2 : ambiente != 0 && ambiente != 1))
      throw Exception(
          "Ambiente inválido no arquivo de configuração \"" + Arquivo + "\": use " +
          (tpAmb ? "1 (produção) ou 2 (homologação)." : "0 (produção) ou 1 (homologação)."));
    // The old numbering is one lower: 0 becomes 1 (production) and 1 becomes 2 (homologation).
    Ambiente = tpAmb ? ambiente : ambiente + 1;
    if (!tpAmb) {
      // Number and marker must be written together. If only the number were saved, an old 0 stored
      // as 1 would be taken for the old homologation at the next load and become 2.
      ini.setValue("Ambiente", Ambiente);
      ini.setValue("NumeracaoAmbiente", "tpAmb");
      // Forces the write now so that the status tested in the log line reflects it. A failed write
      // does not raise: the converted value is already in memory, and a file left as it was is
      // converted again at the next load.
      ini.sync();
      qInfo("%s",
            ("Arquivo de configuração \"" + Arquivo + "\": Ambiente " + std::to_string(ambiente) +
             " da numeração antiga lido como tpAmb " + std::to_string(Ambiente) + " (" +
             (Ambiente == 1 ? "produção" : "homologação") + ")" +
             (ini.status() == QSettings::NoError ? " e regravado."
                                                 : "; o arquivo não pôde ser regravado."))
                .c_str());
    }
  }
  // For these three keys an absent entry leaves the current field alone, while a present but empty
  // one clears it.
  if (ini.contains("DiretorioXmlDestinatario"))
    DiretorioXmlDestinatario = Texto(ini, "DiretorioXmlDestinatario");
  if (ini.contains("DiretorioTemplates")) DiretorioTemplates = Texto(ini, "DiretorioTemplates");
  if (ini.contains("LogotipoEmitente")) Impressao.LogotipoEmitente = Texto(ini, "LogotipoEmitente");
  ini.endGroup();
  // Must be set before CriaServico, whose NF-e version reopens the file through
  // ArquivoConfiguracao().
  FArquivoConfiguracao = Arquivo;
  CriaServico();
}

// Both the throwing service and ExigeServico use this text, so a refused call and a refused e-mail
// read the same. Documento() supplies the kind.
std::string TspdComponente::TextoIndisponivel() const {
  return std::string("O componente fiscal de ") + Documento() +
         " não está disponível nesta instalação: nada foi enviado à SEFAZ e os documentos "
         "continuam como estavam. Sem os componentes fiscais, a empresa emite pelo servidor "
         "e-Doc (mensageiro \"M\" nos parâmetros da NF-e).";
}

// Needed by operations that do not go through the kind's service, such as the e-mail, because the
// throwing service cannot stop those.
void TspdComponente::ExigeServico() const {
  if (FImplementacao == TImplementacaoComponente::Indisponivel)
    throw EComponenteIndisponivel(TextoIndisponivel());
}

// The base is already constructed when this initializer runs, so the virtual Documento() called
// inside TextoIndisponivel resolves to "NF-e". FServico therefore points to a service from the
// start, and the forwarding calls need no null test.
TspdNFe::TspdNFe() : FServico(std::make_unique<TServicoNFeIndisponivel>(TextoIndisponivel())) {}

TspdNFe::~TspdNFe() = default;

void TspdNFe::ConfigurarSoftwareHouse(const std::string& Cnpj, const std::string& Token) {
  CnpjSoftwareHouse = Cnpj;
  TokenSoftwareHouse = Token;
}

// The simulated service is filled in a local pointer and installed only at the end, so an
// exception over a bad setting leaves the previous service in place.
void TspdNFe::CriaServico() {
  if (Implementacao() != TImplementacaoComponente::Simulado) {
    FServico = std::make_unique<TServicoNFeIndisponivel>(TextoIndisponivel());
    return;
  }
  auto simulado = std::make_unique<TServicoNFeSimulado>(*this);
  QSettings ini(QString::fromStdString(ArquivoConfiguracao()), QSettings::IniFormat);
  ini.beginGroup("Simulacao");
  if (ini.contains("Padrao")) simulado->DefinirPadrao(LeRoteiroSimulado(Texto(ini, "Padrao")));
  if (ini.contains("VencimentoCertificado")) {
    // Accepts 2030-12-31; a text such as 31/12/2030, or an impossible day such as 2030-02-30,
    // gives an invalid date and raises.
    const QDate d = QDate::fromString(ini.value("VencimentoCertificado").toString(), Qt::ISODate);
    if (!d.isValid())
      throw Exception("VencimentoCertificado inválido no arquivo de configuração \"" +
                      ArquivoConfiguracao() + "\": use aaaa-mm-dd.");
    simulado->DefinirVencimentoCertificado(EncodeDate(d.year(), d.month(), d.day()));
  }
  // The reason is read only along with a status, and is empty when its key is missing.
  if (ini.contains("StatusServico"))
    simulado->DefinirStatus(Texto(ini, "StatusServico"), Texto(ini, "MotivoStatusServico"));
  ini.endGroup();
  // One line per access key: its outcome.
  ini.beginGroup("Roteiro");
  // The entry's name is the access key and its value the scripted outcome, parsed by the same
  // function as the default above.
  for (const QString& chave : ini.childKeys())
    simulado->Roteirizar(chave.toStdString(), LeRoteiroSimulado(Texto(ini, chave.toUtf8())));
  ini.endGroup();
  FServico = std::move(simulado);
}

// This and the following calls test nothing themselves: on an unconfigured component the installed
// service raises.
std::string TspdNFe::ConverterLoteParaXml(const std::string& Lote) {
  return FServico->ConverterLoteParaXml(Lote);
}
std::string TspdNFe::AssinarNota(const std::string& Xml) {
  return FServico->AssinarNota(Xml);
}
std::string TspdNFe::EnviarNF(const std::string& NumeroLote, const std::string& Xml) {
  return FServico->EnviarNF(NumeroLote, Xml);
}
std::string TspdNFe::ConsultarRecibo(const std::string& Recibo) {
  return FServico->ConsultarRecibo(Recibo);
}
std::string TspdNFe::ConsultarNF(const std::string& ChaveAcesso) {
  return FServico->ConsultarNF(ChaveAcesso);
}
std::string TspdNFe::CancelarNFeEvento(const TEventoCancelamento& Evento) {
  return FServico->CancelarNFeEvento(Evento);
}
std::string TspdNFe::InutilizarNF(const TInutilizacao& Faixa) {
  return FServico->InutilizarNF(Faixa);
}
std::string TspdNFe::StatusDoServico() {
  return FServico->StatusDoServico();
}
std::string TspdNFe::ConsultarCadastro(const std::string& Documento,
                                       const std::string& TipoDocumento, const std::string& UF) {
  return FServico->ConsultarCadastro(Documento, TipoDocumento, UF);
}
TDateTime TspdNFe::VencimentoCertificado() {
  return FServico->VencimentoCertificado();
}
void TspdNFe::ExportarDanfe(const std::string& NumeroLote, const std::string& Xml,
                            const std::string& Modelo, const std::string& ArquivoPdf) {
  FServico->ExportarDanfe(NumeroLote, Xml, Modelo, ArquivoPdf);
}
void TspdNFe::ImprimirDanfe(const std::string& NumeroLote, const std::string& Xml,
                            const std::string& Modelo, const std::string& Impressora) {
  FServico->ImprimirDanfe(NumeroLote, Xml, Modelo, Impressora);
}

// Builds the whole multipart message in memory, text part first and then one part per attachment,
// and contacts the server only at the end. An attachment that cannot be opened therefore raises
// before anything is sent.
void TspdComponente::EnviaEmail(const std::string& ChaveAcesso,
                                const std::vector<std::string>& Anexos) {
  ExigeServico();
  net::SmtpMessage m;
  m.Host = Email.ServidorSmtp;
  m.Port = Email.Porta;
  m.Authenticate = !Email.Usuario.empty();
  m.User = Email.Usuario;
  m.Password = Email.Senha;
  // The ports that speak TLS (from the start or after STARTTLS) keep the login off the wire.
  m.Ssl = Email.Porta == 465 || Email.Porta == 587;
  m.From = Email.Remetente;
  for (const std::string& lista : {Email.Destinatario, Email.ComCopia, Email.ComCopiaOculta})
    for (const std::string& a : net::SplitAddresses(lista)) m.To.push_back(a);
  m.Subject = Email.Assunto;
  // Base64 text never contains an underscore, so no line of an encoded attachment can be mistaken
  // for this boundary.
  const std::string limite = "=_nfe_" + ChaveAcesso;
  m.ContentType = "multipart/mixed; boundary=\"" + limite + "\"";
  std::string corpo = "--" + limite +
                      "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: "
                      "8bit\r\n\r\n" +
                      Email.Mensagem + "\r\n";
  for (const std::string& anexo : Anexos) {
    QFile arquivo(QString::fromStdString(anexo));
    if (!arquivo.open(QIODevice::ReadOnly))
      throw Exception("Não foi possível ler o anexo \"" + anexo + "\" do e-mail.");
    const std::string nome = QFileInfo(arquivo).fileName().toStdString();
    // Only the extension decides the type, in any case: .PDF is sent as PDF and everything else as
    // XML.
    const std::string tipo = QFileInfo(arquivo).suffix().compare("pdf", Qt::CaseInsensitive) == 0
                                 ? "application/pdf"
                                 : "application/xml";
    corpo += "--" + limite + "\r\nContent-Type: " + tipo + "; name=\"" + nome +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
             "filename=\"" +
             nome + "\"\r\n\r\n";
    // Lines of 76 characters.
    const QByteArray dados = arquivo.readAll().toBase64();
    // mid() returns what is left on the last turn: a 100-byte file encodes to 136 characters and
    // gives lines of 76 and 60.
    for (qsizetype i = 0; i < dados.size(); i += 76)
      corpo += dados.mid(i, 76).toStdString() + "\r\n";
  }
  // The two trailing hyphens mark the end of the last part; without them the multipart body is not
  // closed.
  m.Body = corpo + "--" + limite + "--\r\n";
  net::SendMail(m);
}

}  // namespace kapro::edoc
