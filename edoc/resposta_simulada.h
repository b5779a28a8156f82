#pragma once
// What the simulated CT-e and MDF-e services share to write the authority's answers: the answer
// built as a tree (every value escaped by the writer), the time of an answer, and the files they
// leave in the component's folder.
#include <QSettings>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "core/datetime.h"

namespace kapro::edoc {

struct RespostaSimulada {
  pugi::xml_document doc;
  pugi::xml_node raiz;
  // The root element `nome` in the document's namespace and layout version.
  RespostaSimulada(const char* nome, const char* ns, const char* versao);
  std::string Texto() const;
};

pugi::xml_node FilhoXml(pugi::xml_node pai, const char* nome, const std::string& valor);
// The answer's xMotivo, marked " (simulado)" so that no screen takes it for the authority's.
pugi::xml_node MotivoSimulado(pugi::xml_node pai, const std::string& motivo);
std::string SerializaXml(pugi::xml_node n);
// Now as the authority writes it ("yyyy-mm-ddThh:nn:ss-03:00").
std::string AgoraSimulado();
// `xml` as the file `nome` of `pasta` (created when missing; nothing without a folder); a
// failure raises naming the `documento` kind.
void EscreveArquivoSimulado(const std::string& pasta, const std::string& nome,
                            const std::string& xml, const char* documento);

// [Simulacao] VencimentoCertificado (aaaa-mm-dd) of the configuration file `arquivo`, when set;
// another text raises.
std::optional<TDateTime> LeVencimentoSimulado(QSettings& ini, const std::string& arquivo);

// The simulated service's default script ([Simulacao] Padrao), certificate expiry and the scripts
// per access key ([Roteiro]), each script text read by `le`.
template <class Servico, class Leitor>
void LeSimulacao(QSettings& ini, const std::string& arquivo, Servico& simulado, Leitor le) {
  if (ini.contains("Simulacao/Padrao"))
    simulado.DefinirPadrao(le(ini.value("Simulacao/Padrao").toString().toStdString()));
  if (const auto vencimento = LeVencimentoSimulado(ini, arquivo))
    simulado.DefinirVencimentoCertificado(*vencimento);
  ini.beginGroup("Roteiro");
  for (const QString& chave : ini.childKeys())
    simulado.Roteirizar(chave.toStdString(), le(ini.value(chave).toString().toStdString()));
  ini.endGroup();
}

}  // namespace kapro::edoc
