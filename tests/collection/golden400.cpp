/*
 * Routes a writer found by name through one exported entry point and checks the file it wrote
 * against a golden file. ResolveRemessa400 stores the writer in rotinaAtual, and Exportada, a
 * plain function that carries no state of its own, reads it when the generation calls. Resolving
 * another name therefore redirects a pointer handed out earlier.
 */
#include "tests/collection/golden400.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "core/textfile.h"

namespace kapro::teste {

namespace {

namespace fs = std::filesystem;

// The writer of the name last resolved, as the library's export calls it.
Rotina400 rotinaAtual = nullptr;
void Exportada(TInterfaceRemessa** form) {
  ChamaRotinaExportada(form, rotinaAtual);
}

}  // namespace

fs::path CopiaParaConferir(const fs::path& arquivo, const std::string& golden) {
  std::string modelo = (fs::temp_directory_path() / "kapro-golden-XXXXXX").string();
  // mkdtemp writes the unique name over the XXXXXX in place, so it needs a writable buffer.
  if (mkdtemp(modelo.data()) == nullptr) return arquivo;
  const fs::path copia = fs::path(modelo) / (golden + ".actual");
  fs::copy_file(arquivo, copia);
  return copia;
}

RotinaRemessa ResolveRemessa400(std::string_view nome) {
  rotinaAtual = RotinaRemessa400(nome);
  return rotinaAtual == nullptr ? nullptr : Exportada;
}

void ComparaGolden400(const ResultadoGeracao& r, const std::string& golden) {
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  const fs::path esperado = fs::path(KAPRO_SOURCE_DIR) / "tests/collection/golden/cnab400" / golden;
  const std::string bytes = ReadFileBytes(r.NomeArquivo);
  // A golden that does not exist counts as a difference, so its case fails.
  if (fs::exists(esperado) && bytes == ReadFileBytes(esperado)) return;
  // The file written is kept to be compared with the golden.
  const fs::path copia = CopiaParaConferir(r.NomeArquivo, golden);
  ADD_FAILURE() << "the file written differs from " << esperado << "; it is at " << copia;
}

}  // namespace kapro::teste
