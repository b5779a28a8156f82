#pragma once
// The payment modality record's rules that need no form: the collection bar code of bills and
// taxes decoded and checked, a boleto bar code or digitable line cut into the record's columns
// by the field entries of its bar-code type, the boleto field grid's values, the PIX key checks
// and the Banrisul PIX checks of the save.
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::pagar {

// A refusal's message; nothing when the operation may go on.
using Rejeicao = std::optional<std::string>;

// A decoded collection bar code (product digit 8; the digit is not tested).
struct TCodBarFEBRABAN {
  std::string codigoBarra;
  std::string linhaDigitavelBloco1, linhaDigitavelBloco2, linhaDigitavelBloco3,
      linhaDigitavelBloco4;     // 11 characters of the bar code and their check digit each
  TDateTime DataVencimento{0};  // 0 when there is none
  double Valor = 0;
};

// Decodes `texto` into `codBar` (emptied first). A due date earlier than `emissao` (the
// title's issue date; 0 for none) is dropped. Refuses a text over 44 characters and a general
// check digit that does not match (modulus 10 for value kinds 6 and 7, else 11).
Rejeicao DecodificaCodBarFEBRABAN(const std::string& texto, TDateTime emissao,
                                  TCodBarFEBRABAN& codBar);

// A 44-digit collection bar code with a valid due date not before `emissao`.
bool PossuiVencimentoCodigoBarra(const std::string& codigo, TDateTime emissao);

// Leaving a block of a bill's digitable line: 12 digits, block 1 filled first, its check digit
// (modulus by block 1's value identifier).
Rejeicao ChecaBlocoLinhaDigitavel(const std::string& bloco, const std::string& bloco1);
// The 44-digit bar code of four 12-digit blocks (empty when they are not 48 characters).
std::string CodigoDosBlocos(const std::string& b1, const std::string& b2, const std::string& b3,
                            const std::string& b4);

// The 48-digit line of a decoded code: its four blocks joined.
std::string LinhaDigitavel(const TCodBarFEBRABAN& codBar);

// Leaving a title page's bar-code edit: `texto` checked as a bar code (layout 0, 44 digits and
// the general check digit) or a digitable line (layout 1, 47 digits and the fields' check
// digits). A text shorter than that counts its missing digits as 0; one with a character other
// than a digit fails the check-digit test.
Rejeicao ChecaCodigoTitulo(const std::string& texto, int layout);
// The 44-digit bar code of a boleto's 47-digit digitable line: bank and currency, the general
// check digit, due-date factor and value, then the free field without the fields' check digits.
std::string LinhaDigitavelParaCodigoBarras(const std::string& linha);

// One field entry of a bar-code type (KAPRO_FIN.V_CONFIG_BOLETO).
struct EntradaCodBar {
  std::string NomeCampo, Descricao;
  int Posicao = 1, Tamanho = 0;
};

// The entries of a type and kind (0 bar code, 1 digitable line) in ORDEM.
std::vector<EntradaCodBar> EntradasCodBar(db::Connection& conn, double idTipoCodBar, int tipo);

// Cuts `codigo` into the current record of `modalidade` by `entradas`: refused, leaving the
// record untouched, when the code is shorter than the last position an entry reaches;
// otherwise every named column is cleared, then filled with its pieces joined in order
// (VALOR_DOCUMENTO read as cents). A piece of VALOR_DOCUMENTO that is not a number raises,
// leaving the columns cut so far.
Rejeicao CortaCodigoBoleto(data::DataSet& modalidade, const std::string& codigo,
                           const std::vector<EntradaCodBar>& entradas);

// One row of the boleto field grid: the column, its label and its current value as text
// (numbers as the fields show them, "1.250,00", a single blank when empty).
struct LinhaGradeBoleto {
  std::string NomeCampo, Descricao, Valor;
};
// The grid rows of a type and kind: each column once, with the record's value.
std::vector<LinhaGradeBoleto> LinhasGradeBoleto(db::Connection& conn,
                                                const data::DataSet& modalidade,
                                                double idTipoCodBar, int tipo);
// The record's column `nomeCampo` takes a grid value (blank: empty).
void GravaValorGrade(data::DataSet& modalidade, const std::string& nomeCampo,
                     const std::string& valor);

// The person type of a CPF (11 digits, "F") or a CNPJ (14 digits, "J"); "" for anything else.
std::string TipoPessoaDoDocumento(const std::string& documento);

// PIX key types.
inline constexpr const char* kChaveTelefone = "01";
inline constexpr const char* kChaveEmail = "02";
inline constexpr const char* kChaveCpfCnpj = "03";
inline constexpr const char* kChaveAleatoria = "04";
inline constexpr const char* kChaveDadosBancarios = "05";

// Leaving a PIX key: an e-mail key needs "@", a CPF/CNPJ key 11 or 14 characters; otherwise
// the key is returned (`chave` takes it) in upper case, e-mail and random keys as typed. A blank
// key passes unless `branca` is false (a row being stored).
Rejeicao ChecaChavePix(const std::string& tipoChave, std::string& chave, bool branca = true);
// A key typed for the phone and CPF/CNPJ types takes only digits (and backspace).
bool AceitaTeclaChavePix(const std::string& tipoChave, char32_t tecla);
// A phone key whose first character was just typed as a digit: "+55" before it.
std::string CompletaTelefonePix(const std::string& tipoChave, const std::string& chave);

// The longest key of a type: 14 for a phone or a CPF/CNPJ, 77 for an e-mail, else 40.
int TamanhoChavePix(const std::string& tipoChave);

// The save's Banrisul checks: PIX clearing only for payment form "45"; form "45" needs a key
// type and, for types "01" to "04", a key. `camaraPix`: the clearing choice is "PIX".
Rejeicao ChecaPixBanrisul(bool camaraPix, const std::string& modalidade,
                          const std::string& tipoChave, const std::string& chave);
inline constexpr const char* kTituloOpcaoNaoDisponivel = ".:: Opção Não Disponível ::.";

}  // namespace kapro::pagar
