#pragma once
// Generating a stored remittance in file mode without the forms: the checks of the detail
// form, the queries of the writer interface, the file name and its folder (chosen by the user
// through the caller's dialogs), the writer found by name, and the remittance stamped as
// generated only when the file was written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "collection/remittance/U_InterfaceRemessa.h"
#include "collection/webservice/U_PlugBoleto.h"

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
  // Folder of the file in place of the account's remittance folder; empty: the account's.
  std::filesystem::path Pasta;
  // With a folder: the file-name dialog, given the folder and the proposed name, which it may
  // change; false when the user did not confirm. Unset: the proposed name is confirmed.
  std::function<bool(const std::string& pasta, std::string& nome)> EscolheNome;
  // Without a folder: the save dialog, given the company's folder and the proposed name; the
  // full path chosen, nullopt when cancelled. Unset: the proposed path when the company has a
  // folder, else cancelled.
  std::function<std::optional<std::string>(const std::string& pasta, const std::string& nome)>
      EscolheArquivo;
  // Called after the refusal of a changed homologated parametrization, to show the
  // divergences.
  std::function<void()> MostraDivergencias;
  ResolvedorRotina Resolvedor;
  // The component of UTILIZA_COBREBEMX accounts; null: ComponenteBoletoAusente.
  IComponenteBoleto* Componente = nullptr;
  // The boleto web service's settings, for accounts of kind "PM"/"PA"; unset: not configured.
  LeitorConfiguracao ConfiguracaoServicoWeb;
  // Folder of the local copy of what an automatic web-service batch sent; empty: none.
  std::string PastaPrograma;
  // Messages as the form would show them; unset: recorded in the result only.
  std::function<bool(const std::string&, TtipoMensagem)> Mensageiro;
};

struct ResultadoGeracao {
  bool Gerada = false;
  bool Cancelada = false;              // the user did not confirm the file
  std::string NomeArquivo;             // full path of the file written
  std::vector<std::string> Mensagens;  // every message shown, in order
  // Instructions (SEQUENCIAL_INSTRUCAO_RECEBER) that the checks found at fault: their code has
  // no translation for the bank, or their title's species is not homologated for its account.
  std::vector<double> InstrucoesAdvertencia;
};

// Generates remittance `sequencialRemessa`. Refusals (a message explains each) leave the
// remittance as it was and no file; database and file errors pass on, also leaving the
// remittance unstamped.
ResultadoGeracao GeraArquivoRemessa(db::Connection& conn, double sequencialRemessa,
                                    const OpcoesGeracao& opcoes);

// False for a file name that is empty or could leave its folder ("/", "\", ":" or "..").
bool NomeArquivoSeguro(std::string_view nome);
// The refusal shown for a name that NomeArquivoSeguro rejects.
extern const char* const kNomeArquivoInseguro;

// The folder, a separator unless it already ends with one, and the name; empty when the
// folder does not exist.
std::string MontaCaminhoArquivo(const std::string& pasta, const std::string& nome);

// Every occurrence of Antigo replaced by Novo from left to right, the inserted text not
// searched again; IgnoraCaixa compares the letters a to z without regard to case.
std::string TrocaTexto(std::string_view Texto, std::string_view Antigo, std::string_view Novo,
                       bool IgnoraCaixa);

// The remittances of the same company, bank, account and calendar day as this one, itself
// included; 1 for a key <= 0 or on a database error.
int NumeradorRemessa(db::Connection& conn, double sequencialRemessa);

// The template with "<DIA>", "<MES>" (of the remittance date) and "<NUMERADOR>"
// (NumeradorRemessa) replaced, in any case, each by two digits (zero-filled, cut to two).
std::string AplicaMascaraArquivo(db::Connection& conn, std::string_view mascara,
                                 double sequencialRemessa, TDateTime data);

// The file name of a remittance without folder (prefix, identifier and extension of the
// account or bank, or the prefix and extension used as templates when the account says to
// ignore the system's rule); raises Exception when it would leave its folder.
std::string NomeArquivoRemessa(db::Connection& conn, const data::Query& banco,
                               double sequencialRemessa, TDateTime data,
                               const std::string& identificador,
                               const std::string& identificadorSemExt);

// The remittance's file identifiers from its bank, number, date and yearly numbering.
void IdentificadoresRemessa(int banco, int numero, TDateTime data, bool numeracaoAnual,
                            std::string& identificador, std::string& identificadorSemExt);

}  // namespace kapro
