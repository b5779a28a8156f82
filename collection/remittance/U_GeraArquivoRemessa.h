#pragma once
// Generating a stored remittance in file mode without the forms: the checks of the detail
// form, the queries of the writer interface, the file name inside the remittance folder, the
// writer found by name, and the remittance stamped as generated only when the file was
// written.
#include <filesystem>
#include <string>

#include "collection/remittance/U_InterfaceRemessa.h"

namespace kapro {

// The outside boleto component that writes the remittances of accounts flagged
// UTILIZA_COBREBEMX, from the rows of form.qryRemessaCNAB400 into form.nome_arquivo.
class IComponenteBoleto {
 public:
  virtual ~IComponenteBoleto() = default;
  // True when the file was written; a refusal is shown through form.ExibeMensagem.
  virtual bool GeraRemessa(TInterfaceRemessa& form) = 0;
};

// The substitute in place while no such component is installed: it refuses with a message.
class ComponenteBoletoAusente : public IComponenteBoleto {
 public:
  bool GeraRemessa(TInterfaceRemessa& form) override;
};

struct OpcoesGeracao {
  // Folder of the file; empty: the account's remittance folder, else the company's.
  std::filesystem::path Pasta;
  ResolvedorRotina Resolvedor;
  // The component of UTILIZA_COBREBEMX accounts; null: ComponenteBoletoAusente.
  IComponenteBoleto* Componente = nullptr;
  // Messages as the form would show them; unset: recorded in the result only.
  std::function<bool(const std::string&, TtipoMensagem)> Mensageiro;
};

struct ResultadoGeracao {
  bool Gerada = false;
  std::string NomeArquivo;             // full path of the file written
  std::vector<std::string> Mensagens;  // every message shown, in order
};

// Generates remittance `sequencialRemessa`. Refusals (a message explains each) leave the
// remittance as it was and no file; database and file errors pass on, also leaving the
// remittance unstamped.
ResultadoGeracao GeraArquivoRemessa(db::Connection& conn, double sequencialRemessa,
                                    const OpcoesGeracao& opcoes);

// The file name of a remittance without folder (prefix, identifier and extension of the
// account or bank); raises Exception when it would leave its folder.
std::string NomeArquivoRemessa(const data::Query& banco, const std::string& identificador,
                               const std::string& identificadorSemExt);

// The remittance's file identifiers from its bank, number, date and yearly numbering.
void IdentificadoresRemessa(int banco, int numero, TDateTime data, bool numeracaoAnual,
                            std::string& identificador, std::string& identificadorSemExt);

}  // namespace kapro
