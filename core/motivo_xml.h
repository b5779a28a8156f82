/*
 * Turns the status of a pugixml parse result into a fixed Portuguese sentence. Only the status is
 * consulted; the position of the error is left for the caller to report.
 */
#pragma once
// Why an XML text could not be read, in the clerk's words: the reasons of the XML reader's
// status, in Portuguese.
#include <pugixml.hpp>

namespace kapro {

// The returned pointers are to string literals, so they stay valid after the parse result is gone
// and must not be freed.
inline const char* MotivoXml(const pugi::xml_parse_result& lido) {
  switch (lido.status) {
    case pugi::status_ok:
      return "Nenhum erro";
    case pugi::status_file_not_found:
      return "Arquivo não encontrado";
    case pugi::status_io_error:
      return "Erro de leitura do arquivo";
    case pugi::status_out_of_memory:
      return "Memória insuficiente";
    case pugi::status_internal_error:
      return "Erro interno do leitor de XML";
    case pugi::status_unrecognized_tag:
      return "Marca não reconhecida";
    case pugi::status_bad_pi:
      return "Instrução de processamento ou declaração XML inválida";
    case pugi::status_bad_comment:
      return "Comentário inválido";
    case pugi::status_bad_cdata:
      return "Seção CDATA inválida";
    case pugi::status_bad_doctype:
      return "Declaração de tipo de documento inválida";
    case pugi::status_bad_pcdata:
      return "Texto inválido";
    case pugi::status_bad_start_element:
      return "Marca de abertura inválida";
    case pugi::status_bad_attribute:
      return "Atributo inválido";
    case pugi::status_bad_end_element:
      return "Marca de fechamento inválida";
    case pugi::status_end_element_mismatch:
      return "Marca de fechamento não corresponde à de abertura";
    case pugi::status_append_invalid_root:
      return "Raiz do documento inválida";
    case pugi::status_no_document_element:
      return "Documento sem elemento raiz";
  }
  // Reached by a status that has no case above. Keeping this outside the switch, with no default
  // label, lets a compiler that checks enum switches warn about an unhandled status.
  return "XML inválido";
}

}  // namespace kapro
