#pragma once
// The contract between the remittance generation and the writers of the bank files. A writer
// is a function exported by name (ex_gera_remessa_cobranca_<bank>) taking the address of a
// variable that holds the TInterfaceRemessa of the remittance being generated; it reads the
// prepared queries and writes the file named by nome_arquivo.
#include <exception>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/textfile.h"
#include "framework/app/TipoMensagem.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro {

// Layout index of the account (rgLayout): 0 "CNAB240 Febraban", 1 "CNAB 400", 2 "CNAB 444",
// 3 "CNAB240 Autbank".
constexpr int kLayoutCnab240 = 0;
constexpr int kLayoutCnab400 = 1;

class TInterfaceRemessa {
 public:
  explicit TInterfaceRemessa(db::Connection& conn);

  // Shows a message; the answer of a confirmation (true Yes). The default answer is Yes and
  // the message is recorded in Mensagens; a caller may route messages elsewhere.
  std::function<bool(const std::string& texto, TtipoMensagem tipo)> Mensageiro;
  bool ExibeMensagem(const std::string& texto, TtipoMensagem tipo);

  // Zeros on the left / blanks on the right up to QUANT; never cuts.
  static std::string RetZero(std::string_view ZEROS, int QUANT);
  static std::string RetSpace(std::string_view SPACE, int QUANT);
  // Trims Dado; 'A' pads blanks on the right, 'N' zeros on the left; cortar cuts to
  // qtdPosicoes characters.
  static std::string FormataCampo(std::string_view Dado, char tipoDado, int qtdPosicoes,
                                  bool cortar);

  std::string nome_arquivo;
  // Writes the file's bytes to nome_arquivo once AntesDeGravar (when set) allows it: the
  // checks the generation runs over the rows the writer has just walked. False, and nothing
  // written, when a check refused with its message. Records of another width than `larguras`
  // (empty: the first record's), or holding a control character, raise ECampoRegistro before
  // anything is written.
  bool GravaArquivo(const std::string& bytes, std::span<const int> larguras = {});
  // The same for a file written as it was built, each chunk checked on its way: a refusal of
  // the check raises as above; the file is put in place once AntesDeGravar allows it, else its
  // temporary is left for `arquivo` to remove. A file put through Grava must be synced.
  bool GravaArquivo(StreamedFile& arquivo);
  std::function<bool()> AntesDeGravar;
  // Runs the put of the checked file (`poe`: the file written synced, in place) instead of
  // GravaArquivo's own plain write: the generation stamps the remittance and puts the file in
  // one transaction. `temporario` is the streamed file's temporary, spared when the generation
  // removes stale ones (empty for bytes written whole). False, nothing written, when it refused
  // with its message.
  std::function<bool(const std::function<void()>& poe, const std::filesystem::path& temporario)>
      Grava;
  int rgLayout = kLayoutCnab400;
  data::Query qryRemessaCNAB400;
  data::Query Q_Banco;
  data::Query Q_Parametros;
  // Closed; a writer that needs it sets CNPJ and opens it.
  data::Query Q_BradescoRegistro7;
  // The rows of the older Itaú layout (bank 341, CNAB 240 chosen) and of Banco Real (356), opened
  // by the generation for those banks.
  data::Query Q_ArquivoItau;
  data::Query Q_ArquivoReal;

  // Messages shown so far, and whether one of them was an error: a writer that reports an
  // error has refused the file.
  std::vector<std::string> Mensagens;
  bool ErroExibido = false;
  // AntesDeGravar or Grava refused the file.
  bool GravacaoRecusada = false;
  // An exception a writer raised, carried back across the exported call.
  std::exception_ptr FalhaRotina;
};

// A writer as exported: the address of a variable holding the interface.
using RotinaRemessa = void (*)(TInterfaceRemessa** form);
// Finds a writer by its exported name; null when the name is not exported.
using ResolvedorRotina = std::function<RotinaRemessa(std::string_view nome)>;

// What a writer declares, by its exported name, of its use of qryRemessaCNAB400: the
// generation then opens only these columns (with those the form and the homologation check
// read). A writer that walks the rows once opens the query forward-only, and the homologation
// check follows its walk: it runs when the writer hands its file to GravaArquivo.
struct UsoConsultaRotina {
  std::vector<std::string> Colunas;
  bool UmaPassada = false;  // from the first row to the last, never back; writes by GravaArquivo
  // The columns when the account writes CNAB 240 (layout 0), for a writer of both layouts.
  std::vector<std::string> ColunasCnab240;
};
// Filled by the writer's own file at start-up; returns true to initialise a static.
bool DeclaraUsoConsulta(std::string nome, UsoConsultaRotina uso);
// Null for a writer that declared nothing: it gets every column and may walk the rows again.
const UsoConsultaRotina* UsoConsultaDeclarado(std::string_view nome);

// The writer's exported name, from Q_Banco.REMESSA_COBRANCA_ELETRONICA (trimmed).
std::string NomeRotinaRemessa(const TInterfaceRemessa& form);

// Runs the writer named by Q_Banco.REMESSA_COBRANCA_ELETRONICA. Returns true when the file
// was written; a name that is empty or not exported shows "Não foi possível gerar o arquivo
// de remessa!" and returns false. Exceptions raised inside the writer pass on.
bool ExecutaRotinaRemessa(TInterfaceRemessa& form, const ResolvedorRotina& resolve);

// Runs a writer behind an exported name: exceptions are kept in form->FalhaRotina so none
// crosses the C boundary.
void ChamaRotinaExportada(TInterfaceRemessa** form, void (*rotina)(TInterfaceRemessa&));

}  // namespace kapro
