#pragma once
// The import command of a return: checks the return, finds the bank's importer by the name its
// account or bank gives, and runs it. The return's earlier rows are deleted only once the
// importer has accepted the new file, in the same transaction as the new rows: a refused file,
// a missing importer or a failure changes nothing stored.
#include <functional>
#include <string>
#include <string_view>

#include "collection/returns/U_InterfaceRetorno.h"

namespace kapro {

using ResolvedorImportador = std::function<RotinaRetorno(std::string_view nome)>;

struct ResultadoImportacao {
  bool Importado = false;  // the file was read and its rows stored
  int Linhas = 0;          // rows stored
  int Erros = 0;           // lines that could not be read (error rows)
};

// The layout item of the return's account (LAYOUT_RETORNO, 1 when it has none).
int LayoutRetornoConta(db::Connection& conn, double sequencialContaCorrente);

// Lines read of the file's lines, on the caller's thread, throttled (TInterfaceRetorno).
using ProgressoImportacao = std::function<void(size_t lidas, size_t total)>;

// The SHA-256 of a file's content in 64 hexadecimal digits, kept with the return that imported
// it (RETORNO.DIGEST_ARQUIVO).
std::string DigestArquivoRetorno(std::string_view bytes);
// The digest of a return file's content in the banks' code page (TextoDoRetorno): a file an
// editor saved again as UTF-8 is the same file.
std::string DigestDoArquivoRetorno(const std::string& arquivo);

// The account's return, not ignored, that imported a file of this digest and has not been
// processed yet (0 when none): the one to process instead of importing the file again.
double RetornoPendenteDoArquivo(db::Connection& conn, double sequencialContaCorrente,
                                const std::string& digest);

// Imports `arquivo` into the return. Messages (and the overwrite question, whose No ends the
// command) go through `mensageiro`; a refusal ends with EAbort after its message, and a file
// whose content another return of the account already imported is refused naming it.
ResultadoImportacao ImportaArquivoRetorno(
    db::Connection& conn, double sequencialRetorno, const std::string& arquivo,
    const ResolvedorImportador& resolve,
    const std::function<bool(const std::string&, TtipoMensagem)>& mensageiro,
    const ProgressoImportacao& progresso = {});

}  // namespace kapro
