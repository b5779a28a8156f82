#include "edoc/componente_fiscal.h"

#include <QFileInfo>
#include <QSettings>

#include "edoc/componente_simulado.h"
#include "framework/app/session_setup.h"

namespace kapro::edoc {

namespace {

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
  TDateTime VencimentoCertificado() override { Falha(); }

 private:
  [[noreturn]] void Falha() const { throw EComponenteIndisponivel(FTexto); }
  std::string FTexto;
};

std::string Texto(const QSettings& ini, const char* chave) {
  return ini.value(chave).toString().toStdString();
}

}  // namespace

TSoftwareHouse LeSoftwareHouse() {
  return {ReadSetting("KAPRO_EDOC_CNPJ_SH", "CnpjSoftwareHouse", "eDoc"),
          ReadSetting("KAPRO_EDOC_TOKEN_SH", "TokenSoftwareHouse", "eDoc")};
}

void TspdComponente::LoadConfig(const std::string& Arquivo) {
  const QString caminho = QString::fromStdString(Arquivo);
  if (!QFileInfo(caminho).isReadable())
    throw Exception("Não foi possível ler o arquivo de configuração \"" + Arquivo + "\".");
  QSettings ini(caminho, QSettings::IniFormat);
  if (ini.status() != QSettings::NoError)
    throw Exception("O arquivo de configuração \"" + Arquivo + "\" não é válido.");
  ini.beginGroup("Componente");
  FImplementacao =
      ini.value("Implementacao").toString().compare("Simulado", Qt::CaseInsensitive) == 0
          ? TImplementacaoComponente::Simulado
          : TImplementacaoComponente::Indisponivel;
  if (ini.contains("Ambiente")) {
    bool ok = false;
    const int ambiente = ini.value("Ambiente").toInt(&ok);
    if (!ok || (ambiente != 0 && ambiente != 1))
      throw Exception("Ambiente inválido no arquivo de configuração \"" + Arquivo +
                      "\": use 0 (produção) ou 1 (homologação).");
    Ambiente = ambiente;
  }
  if (ini.contains("DiretorioXmlDestinatario"))
    DiretorioXmlDestinatario = Texto(ini, "DiretorioXmlDestinatario");
  if (ini.contains("LogotipoEmitente")) Impressao.LogotipoEmitente = Texto(ini, "LogotipoEmitente");
  ini.endGroup();
  FArquivoConfiguracao = Arquivo;
  CriaServico();
}

std::string TspdComponente::TextoIndisponivel() const {
  return std::string("O componente fiscal de ") + Documento() +
         " não está disponível nesta instalação: nada foi enviado à SEFAZ e os documentos "
         "continuam como estavam. Sem os componentes fiscais, a empresa emite pelo servidor "
         "e-Doc (mensageiro \"M\" nos parâmetros da NF-e).";
}

void TspdComponente::ExigeServico() const {
  if (FImplementacao == TImplementacaoComponente::Indisponivel)
    throw EComponenteIndisponivel(TextoIndisponivel());
}

TspdNFe::TspdNFe() : FServico(std::make_unique<TServicoNFeIndisponivel>(TextoIndisponivel())) {}

TspdNFe::~TspdNFe() = default;

void TspdNFe::ConfigurarSoftwareHouse(const std::string& Cnpj, const std::string& Token) {
  CnpjSoftwareHouse = Cnpj;
  TokenSoftwareHouse = Token;
}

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
    const QDate d = QDate::fromString(ini.value("VencimentoCertificado").toString(), Qt::ISODate);
    if (!d.isValid())
      throw Exception("VencimentoCertificado inválido no arquivo de configuração \"" +
                      ArquivoConfiguracao() + "\": use aaaa-mm-dd.");
    simulado->DefinirVencimentoCertificado(EncodeDate(d.year(), d.month(), d.day()));
  }
  if (ini.contains("StatusServico"))
    simulado->DefinirStatus(Texto(ini, "StatusServico"), Texto(ini, "MotivoStatusServico"));
  ini.endGroup();
  // One line per access key: its outcome.
  ini.beginGroup("Roteiro");
  for (const QString& chave : ini.childKeys())
    simulado->Roteirizar(chave.toStdString(), LeRoteiroSimulado(Texto(ini, chave.toUtf8())));
  ini.endGroup();
  FServico = std::move(simulado);
}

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
TDateTime TspdNFe::VencimentoCertificado() {
  return FServico->VencimentoCertificado();
}

}  // namespace kapro::edoc
