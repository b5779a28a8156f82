/*
 * Fills word-processor templates with record values and tells the template formats apart by their
 * bytes. CopiasModeloTexto drives the work: a Word template first goes through the office
 * converter, then each record gets a fresh copy of the template that PreencheOdt rewrites in
 * place. The filling happens on the raw XML of the package entries, so both placeholder names and
 * values are escaped before they are searched for or inserted. Package access goes through libzip,
 * whose rules on who frees a source and how long a buffer must live shape the order of the calls.
 */
#include "servicos/modelo_texto.h"

#include <zip.h>

#include <filesystem>
#include <optional>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "servicos/conversor_pdf.h"

namespace kapro::servicos {

namespace {

// Escapes the characters that would otherwise read as markup, so a value "A & B" enters the
// document as "A &amp; B". Bytes of multi-byte UTF-8 characters fall to the default case and pass
// unchanged.
std::string Escapa(const std::string& texto) {
  std::string saida;
  saida.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&':
        saida += "&amp;";
        break;
      case '<':
        saida += "&lt;";
        break;
      case '>':
        saida += "&gt;";
        break;
      case '"':
        saida += "&quot;";
        break;
      default:
        saida += c;
    }
  }
  return saida;
}

// An entry that is missing gives an empty string, the same as an empty entry, so callers check
// with zip_name_locate first when the difference matters.
std::string Le(zip_t* zip, const char* nome) {
  zip_file_t* entrada = zip_fopen(zip, nome, 0);
  if (!entrada) return {};
  std::string conteudo;
  char bloco[8192];
  // zip_fread returns 0 at the end and a negative number on error; both end the loop, and a short
  // read appends just the n bytes received.
  for (zip_int64_t n; (n = zip_fread(entrada, bloco, sizeof bloco)) > 0;)
    conteudo.append(bloco, static_cast<size_t>(n));
  zip_fclose(entrada);
  return conteudo;
}

}  // namespace

std::string SubstituiMarcadores(std::string xml, const CamposTexto& campos) {
  for (const auto& [nome, valor] : campos) {
    // The text of the file holds "<<" and ">>" as markup escapes.
    const std::string marcador = "&lt;&lt;" + Escapa(nome) + "&gt;&gt;";
    // The search resumes after the inserted text, so a value holding its own placeholder is not
    // expanded again, which would never end.
    const std::string texto = Escapa(valor);
    for (size_t pos = 0; (pos = xml.find(marcador, pos)) != std::string::npos; pos += texto.size())
      xml.replace(pos, marcador.size(), texto);
  }
  return xml;
}

void PreencheOdt(const std::string& arquivo, const CamposTexto& campos) {
  int codigo = 0;
  zip_t* zip = zip_open(arquivo.c_str(), 0, &codigo);
  if (!zip) throw Exception("O modelo " + arquivo + " não é um documento OpenDocument.");
  // libzip does not copy these buffers (the last argument of zip_source_buffer is 0) and reads
  // them when the archive is closed, so they must live past zip_close.
  std::string partes[2];
  const char* nomes[2] = {"content.xml", "styles.xml"};
  // content.xml is required; styles.xml is optional and skipped when absent.
  bool ok = zip_name_locate(zip, "content.xml", 0) >= 0;
  for (int i = 0; ok && i < 2; ++i) {
    if (zip_name_locate(zip, nomes[i], 0) < 0) continue;
    partes[i] = SubstituiMarcadores(Le(zip, nomes[i]), campos);
    zip_source_t* fonte = zip_source_buffer(zip, partes[i].data(), partes[i].size(), 0);
    ok = fonte && zip_file_add(zip, nomes[i], fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
    // zip_file_add takes over the source when it succeeds; after a failure it is still ours to
    // free.
    if (!ok && fonte) zip_source_free(fonte);
  }
  // Discarding drops the pending changes, so the file on disk stays as it was.
  if (!ok) {
    zip_discard(zip);
    throw Exception("O modelo " + arquivo + " não é um documento OpenDocument.");
  }
  if (zip_close(zip) < 0) {
    // A failed zip_close leaves the archive open: its message has to be copied before zip_discard
    // frees it.
    const std::string erro = zip_strerror(zip);
    zip_discard(zip);
    throw Exception("Não foi possível gravar o documento " + arquivo + ": " + erro);
  }
}

namespace {

// The entry `nome` of the package in `bytes`; nullopt when the bytes are no package or lack it.
std::optional<std::string> Entrada(const std::string& bytes, const char* nome) {
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &erro);
  zip_t* zip = fonte ? zip_open_from_source(fonte, ZIP_RDONLY, &erro) : nullptr;
  zip_error_fini(&erro);
  if (!zip) {
    // An opened archive owns its source; when opening fails the source stays with the caller.
    if (fonte) zip_source_free(fonte);
    return std::nullopt;
  }
  std::optional<std::string> conteudo;
  if (zip_name_locate(zip, nome, 0) >= 0) conteudo = Le(zip, nome);
  zip_discard(zip);
  return conteudo;
}

// The Word template converted to OpenDocument text, in a folder of the user's own.
std::string ConverteWord(const std::string& modelo, const std::string& arquivo) {
  const std::string conversor = ConversorPdf();
  if (conversor.empty())
    throw Exception("O modelo " + arquivo +
                    " é um documento do Word e nenhum conversor de documentos (soffice) está "
                    "instalado para convertê-lo em OpenDocument.");
  const std::string pasta = PastaConversao();
  const std::string original = pasta + "/" + std::filesystem::path(arquivo).filename().string();
  WriteFileBytes(original, modelo);
  const std::string odt = ReadFileBytes(ConverteOdt(conversor, original, pasta));
  // The converted bytes are already in memory, and the error_code overload keeps a failed clean-up
  // from raising and losing them.
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
  return odt;
}

}  // namespace

bool EhOpenDocument(const std::string& bytes) {
  const std::optional<std::string> tipo = Entrada(bytes, "mimetype");
  // A prefix test, so "application/vnd.oasis.opendocument.text-template" is accepted as well.
  return tipo && tipo->starts_with("application/vnd.oasis.opendocument.text");
}

bool EhDocumentoWord(const std::string& bytes) {
  return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
         Entrada(bytes, "word/document.xml").has_value();
}

std::vector<std::string> CopiasModeloTexto(
    const std::string& modeloArquivo, const std::string& arquivoPedido,
    const std::optional<std::vector<CamposTexto>>& registros) {
  const bool word = EhDocumentoWord(modeloArquivo);
  const std::string modelo = word ? ConverteWord(modeloArquivo, arquivoPedido) : modeloArquivo;
  const std::string arquivo =
      word ? std::filesystem::path(arquivoPedido).replace_extension(".odt").string()
           : arquivoPedido;
  const std::string extensao = std::filesystem::path(arquivo).extension().string();
  std::vector<std::string> copias;
  if (!registros) {
    WriteFileBytes(arquivo, modelo);
    return {arquivo};
  }
  // With three records and "contrato.odt" the copies are "contrato.odt0.odt", "contrato.odt1.odt"
  // and "contrato.odt". Each starts from the untouched template bytes, so no record sees another's
  // values. An empty list writes nothing.
  for (size_t i = 0; i < registros->size(); ++i) {
    const std::string copia =
        i + 1 == registros->size() ? arquivo : arquivo + std::to_string(i) + extensao;
    WriteFileBytes(copia, modelo);
    PreencheOdt(copia, (*registros)[i]);
    copias.push_back(copia);
  }
  return copias;
}

}  // namespace kapro::servicos
