#pragma once
// The writers of 400 positions as the library exports them, found by name for the generation,
// and the files they write compared byte for byte with golden files written by hand from each
// bank's layout (tests/collection/golden/cnab400).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "collection/remittance/U_GeraArquivoRemessa.h"

namespace kapro::teste {

RotinaRemessa ResolveRemessa400(std::string_view nome);
// A copy of a file written, named after its golden, kept to be inspected in a folder of its
// own (made private and unique in the temporary folder); the file itself where none is made.
std::filesystem::path CopiaParaConferir(const std::filesystem::path& arquivo,
                                        const std::string& golden);
// A failure names the golden and keeps a copy of the file written in the temporary folder.
void ComparaGolden400(const ResultadoGeracao& r, const std::string& golden);

// A writer and the golden file one of its cases compares.
struct CasoDeGolden {
  std::string rotina;
  std::string golden;
};
// The cases of the Bradesco family and the other banks' writers, and those of the major banks.
std::vector<CasoDeGolden> CasosRemessa400();
std::vector<CasoDeGolden> CasosRemessaBancos();

}  // namespace kapro::teste
