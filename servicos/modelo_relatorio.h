#pragma once
// Report layouts kept in the database (document templates, invoice layouts): a JSON text that
// states the page, the bands and their items. The text is data only: it names pipelines and
// fields, and nothing of it runs.
//
//   {"pagina": {"largura": 180, "altura": 180, "margens": [5, 5, 5, 5]},
//    "dados": "NotaFiscal",
//    "titulo" | "cabecalho" | "detalhe" | "sumario" | "rodape": {"altura": 20, "itens": [...]},
//    "subrelatorio": {"dados": "ItemNota", "cabecalho": {...}, "detalhe": {...},
//                     "rodape": {...}}}
//
// An item: {"tipo": "texto" | "campo" | "soma" | "contagem" | "media" | "pagina" | "paginas" |
// "data" | "linha" | "quadro", "x", "y", "largura", "altura" (millimetres), "texto", "campo",
// "formato", "alinhamento": "esquerda" | "centro" | "direita", "quebra": true,
// "fonte": {"familia", "tamanho", "negrito", "italico"}}. A field is "FIELD" of the band's own
// pipeline or "PIPELINE.FIELD" of another one, read at its current row. "dados" names the
// pipeline whose rows the detail band prints; without it the layout prints once, its fixed
// content and the current rows of the pipelines it names.
#include <map>
#include <memory>
#include <string>

#include "platform/print/band_report.h"

namespace kapro::servicos {

// The pipelines of a layout by their user names.
using Pipelines = std::map<std::string, print::RowSource*>;

class RelatorioModelo : public print::BandReport {
 public:
  // Raises kapro::Exception for a text that is no layout, an item of an unknown kind or a
  // pipeline that `pipelines` does not hold. The pipelines must outlive the report.
  RelatorioModelo(const std::string& layout, Pipelines pipelines);
  ~RelatorioModelo() override;
  // The layout states its page's width and height; without them it prints on the paper the
  // printer holds.
  bool TamanhoProprio() const { return tamanhoProprio_; }

 private:
  class Fonte;
  Pipelines pipelines_;
  bool tamanhoProprio_ = false;
  std::unique_ptr<print::RowSource> unica_;
  std::unique_ptr<Fonte> principal_, sub_;
};

}  // namespace kapro::servicos
