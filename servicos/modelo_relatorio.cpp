#include "servicos/modelo_relatorio.h"

#include <nlohmann/json.hpp>

#include "core/exceptions.h"

namespace kapro::servicos {

using nlohmann::json;
using print::Align;
using print::Band;
using print::ItemKind;
using print::ReportItem;
using print::RowSource;
using print::SummaryKind;

// One pass with no fields: the layout's fixed content.
class LinhaUnica : public RowSource {
 public:
  void First() override { eof_ = false; }
  void Next() override { eof_ = true; }
  bool Eof() const override { return eof_; }
  Variant Value(const std::string&) const override { return Variant::Null(); }
  std::string Text(const std::string&) const override { return {}; }

 private:
  bool eof_ = true;
};

// The rows of a band's own pipeline; "PIPELINE.FIELD" reads another pipeline's current row.
class RelatorioModelo::Fonte : public RowSource {
 public:
  Fonte(RowSource& propria, const Pipelines& pipelines)
      : propria_(propria), pipelines_(pipelines) {}
  void First() override { propria_.First(); }
  void Next() override { propria_.Next(); }
  bool Eof() const override { return propria_.Eof(); }
  Variant Value(const std::string& field) const override {
    auto [fonte, nome] = Resolve(field);
    return fonte.Eof() ? Variant::Null() : fonte.Value(nome);
  }
  std::string Text(const std::string& field) const override {
    auto [fonte, nome] = Resolve(field);
    return fonte.Eof() ? std::string() : fonte.Text(nome);
  }

 private:
  std::pair<RowSource&, std::string> Resolve(const std::string& field) const {
    const size_t ponto = field.find('.');
    if (ponto != std::string::npos) {
      auto achado = pipelines_.find(field.substr(0, ponto));
      if (achado != pipelines_.end()) return {*achado->second, field.substr(ponto + 1)};
    }
    return {propria_, field};
  }
  RowSource& propria_;
  const Pipelines& pipelines_;
};

namespace {

[[noreturn]] void Invalido(const std::string& motivo) {
  throw Exception("Layout inválido: " + motivo);
}

double Numero(const json& objeto, const char* chave, double padrao = 0) {
  if (!objeto.contains(chave)) return padrao;
  if (!objeto[chave].is_number()) Invalido(std::string("\"") + chave + "\" não é um número.");
  return objeto[chave].get<double>();
}

std::string Texto(const json& objeto, const char* chave) {
  if (!objeto.contains(chave)) return {};
  if (!objeto[chave].is_string()) Invalido(std::string("\"") + chave + "\" não é um texto.");
  return objeto[chave].get<std::string>();
}

struct Tipo {
  const char* nome;
  ItemKind kind;
  SummaryKind summary;
};
constexpr Tipo kTipos[] = {
    {"texto", ItemKind::Label, SummaryKind::Sum},
    {"campo", ItemKind::Field, SummaryKind::Sum},
    {"soma", ItemKind::Summary, SummaryKind::Sum},
    {"contagem", ItemKind::Summary, SummaryKind::Count},
    {"media", ItemKind::Summary, SummaryKind::Average},
    {"pagina", ItemKind::PageNumber, SummaryKind::Sum},
    {"paginas", ItemKind::PageOfPages, SummaryKind::Sum},
    {"data", ItemKind::PrintDate, SummaryKind::Sum},
    {"linha", ItemKind::Line, SummaryKind::Sum},
    {"quadro", ItemKind::Frame, SummaryKind::Sum},
};

ReportItem Item(const json& j, const Pipelines& pipelines) {
  if (!j.is_object()) Invalido("um item não é um objeto.");
  const std::string tipo = Texto(j, "tipo");
  const Tipo* achado = nullptr;
  for (const Tipo& t : kTipos)
    if (tipo == t.nome) achado = &t;
  if (!achado) Invalido("tipo de item desconhecido \"" + tipo + "\".");
  ReportItem item;
  item.kind = achado->kind;
  item.summary = achado->summary;
  item.name = Texto(j, "nome");
  item.rect = QRectF(Numero(j, "x"), Numero(j, "y"), Numero(j, "largura"), Numero(j, "altura"));
  item.text = Texto(j, "texto");
  item.field = Texto(j, "campo");
  item.format = Texto(j, "formato");
  const std::string alinhamento = Texto(j, "alinhamento");
  if (alinhamento == "centro")
    item.align = Align::Center;
  else if (alinhamento == "direita")
    item.align = Align::Right;
  else if (!alinhamento.empty() && alinhamento != "esquerda")
    Invalido("alinhamento desconhecido \"" + alinhamento + "\".");
  if (j.contains("quebra")) item.wordWrap = j["quebra"].is_boolean() && j["quebra"].get<bool>();
  if (j.contains("fonte")) {
    const json& f = j["fonte"];
    if (!f.is_object()) Invalido("\"fonte\" não é um objeto.");
    if (f.contains("familia")) item.font.family = Texto(f, "familia");
    item.font.points = Numero(f, "tamanho", item.font.points);
    item.font.bold = f.contains("negrito") && f["negrito"].is_boolean() && f["negrito"].get<bool>();
    item.font.italic =
        f.contains("italico") && f["italico"].is_boolean() && f["italico"].get<bool>();
  }
  const bool comCampo = item.kind == ItemKind::Field || item.kind == ItemKind::Summary;
  if (comCampo && item.field.empty() && item.summary != SummaryKind::Count)
    Invalido("item \"" + tipo + "\" sem \"campo\".");
  const size_t ponto = item.field.find('.');
  if (ponto != std::string::npos && !pipelines.contains(item.field.substr(0, ponto)))
    Invalido("o pipeline \"" + item.field.substr(0, ponto) + "\" não existe.");
  return item;
}

void Banda(const json& layout, const char* chave, Band& banda, const Pipelines& pipelines) {
  banda.name = chave;
  if (!layout.contains(chave)) return;
  const json& j = layout[chave];
  if (!j.is_object()) Invalido(std::string("a banda \"") + chave + "\" não é um objeto.");
  banda.height = Numero(j, "altura");
  if (!j.contains("itens")) return;
  if (!j["itens"].is_array())
    Invalido(std::string("\"itens\" de \"") + chave + "\" não é uma lista.");
  for (const json& item : j["itens"]) banda.items.push_back(Item(item, pipelines));
}

RowSource& Pipeline(const std::string& nome, const Pipelines& pipelines) {
  auto achado = pipelines.find(nome);
  if (achado == pipelines.end() || !achado->second)
    Invalido("o pipeline \"" + nome + "\" não existe.");
  return *achado->second;
}

}  // namespace

RelatorioModelo::RelatorioModelo(const std::string& layout, Pipelines pipelines)
    : pipelines_(std::move(pipelines)) {
  json j = json::parse(layout, nullptr, false);
  if (j.is_discarded() || !j.is_object()) Invalido("o texto não é um layout.");
  if (j.contains("pagina")) {
    const json& p = j["pagina"];
    pageWidth = Numero(p, "largura", pageWidth);
    pageHeight = Numero(p, "altura", pageHeight);
    tamanhoProprio_ = p.contains("largura") && p.contains("altura");
    if (p.contains("margens")) {
      const json& m = p["margens"];
      if (!m.is_array() || m.size() != 4 || !m[0].is_number() || !m[1].is_number() ||
          !m[2].is_number() || !m[3].is_number())
        Invalido("\"margens\" não tem quatro números.");
      marginLeft = m[0].get<double>();
      marginTop = m[1].get<double>();
      marginRight = m[2].get<double>();
      marginBottom = m[3].get<double>();
    }
  }
  Title = Texto(j, "nome");
  const std::string dados = Texto(j, "dados");
  RowSource* propria = nullptr;
  if (dados.empty()) {
    unica_ = std::make_unique<LinhaUnica>();
    propria = unica_.get();
  } else {
    propria = &Pipeline(dados, pipelines_);
  }
  principal_ = std::make_unique<Fonte>(*propria, pipelines_);
  SetRows(principal_.get());
  Banda(j, "titulo", title, pipelines_);
  Banda(j, "cabecalho", pageHeader, pipelines_);
  Banda(j, "detalhe", detail, pipelines_);
  Banda(j, "sumario", summary, pipelines_);
  Banda(j, "rodape", pageFooter, pipelines_);
  std::string dadosSub;
  if (j.contains("subrelatorio")) {
    const json& s = j["subrelatorio"];
    if (!s.is_object()) Invalido("\"subrelatorio\" não é um objeto.");
    dadosSub = Texto(s, "dados");
    sub_ = std::make_unique<Fonte>(Pipeline(dadosSub, pipelines_), pipelines_);
    subReport.rows = sub_.get();
    Banda(s, "cabecalho", subReport.header, pipelines_);
    Banda(s, "detalhe", subReport.detail, pipelines_);
    Banda(s, "rodape", subReport.footer, pipelines_);
  }
  // The pipelines read at their current row stand on their first one.
  BeforePrint = [this, dados, dadosSub](BandReport&) {
    for (auto& [nome, fonte] : pipelines_)
      if (nome != dados && nome != dadosSub && fonte) fonte->First();
  };
}

RelatorioModelo::~RelatorioModelo() = default;

}  // namespace kapro::servicos
