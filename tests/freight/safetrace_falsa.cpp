// A stand-in for the outside traceability library: records the four texts of each call in the
// file KAPRO_SAFETRACE_REGISTRO (fields split by 0x1F, calls ended by 0x1E) and answers "OK",
// or a failure when the document holds the text KAPRO_SAFETRACE_FALHA_SE.
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) const char* envioXML(const char* url,
                                                                       const char* xml,
                                                                       const char* usuario,
                                                                       const char* senha) {
  if (const char* registro = std::getenv("KAPRO_SAFETRACE_REGISTRO")) {
    if (FILE* f = std::fopen(registro, "ab")) {
      std::fprintf(f, "%s\x1f%s\x1f%s\x1f%s\x1e", url, xml, usuario, senha);
      std::fclose(f);
    }
  }
  const char* falha = std::getenv("KAPRO_SAFETRACE_FALHA_SE");
  if (falha && *falha && std::strstr(xml, falha)) return "Falha: documento recusado";
  return "OK";
}
