/*
 * Lays out a printed list of the rows of a database view and shows it in a preview window. The
 * constructor builds the page once, with its header, detail line and footer, and ties the rows to
 * the form's query. The print method then rewrites that query's SQL, fills in the texts known only
 * at print time and runs the preview. Items are looked up again by name, so the names given in the
 * constructor must match those used in the print method and in the logo callback.
 */
#include "boleto/issuing/relatorio_divergencia_boleto.h"

#include <QByteArray>

#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"

namespace kapro {

namespace {

using print::Align;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

constexpr const char* kSqlDivergencias =
    "SELECT * FROM KAPRO_FIN.V_DIVERGENCIA_HOMOLOGACAO_BOLETO\n";

}  // namespace

// The row source is initialised from the query member, which the class declares earlier, so the
// query already exists at that point. Moving either member in the class would change that order.
TF_Rel_DivergenciaHomologacao::TF_Rel_DivergenciaHomologacao(db::Connection& conn, QWidget* owner)
    : TFilter(owner),
      Q_DivergenciaHomologacaoBoleto(&conn),
      conn_(conn),
      linhas_(Q_DivergenciaHomologacaoBoleto) {
  setObjectName("F_Rel_DivergenciaHomologacao");
  print::BandReport& r = ppR_DivergenciaHomologacao;
  // Letter paper, a quarter of an inch all round.
  r.pageWidth = 215.9;
  r.pageHeight = 279.4;
  r.marginLeft = r.marginTop = r.marginRight = r.marginBottom = 6.35;
  // Taken after the page size and margins are set, because the widths of the labels, rules and
  // columns below are derived from it.
  const double w = r.BandWidth();
  const ReportFont titulo{"Arial", 14, true};
  const ReportFont rotulo{"Arial", 9, true};
  const ReportFont texto{"Arial", 9};

  r.pageHeader.name = "ppHeaderBand1";
  ReportItem logo;
  logo.name = "ppLogoEmpresa";
  logo.kind = ItemKind::Image;
  logo.rect = QRectF(0, 0, 40, 18);
  r.pageHeader.items.push_back(logo);
  r.pageHeader.items.push_back(ReportItem::Label("ppLbl_TituRelatorio", "Relatório",
                                                 QRectF(45, 5, w - 45, 8), titulo, Align::Right));
  const std::pair<const char*, const char*> cabecalho[] = {
      {"Empresa:", "RAZAO_SOCIAL"},
      {"Banco:", "BANCO_DESCRICAO"},
      {"Agência:", "AGENCIA_DESCRICAO"},
      {"Conta Corrente:", "CONTA_DESCRICAO"},
      {"Espécie Cobrança:", "ESPECIE_COBRANCA_DESCRICAO"},
  };
  // The header block starts at 21, below the logo's 18. Its five lines of 5 bring y to 46, so the
  // first rule lies at 47, the column captions at 47.5, the second rule at 53, and the band is 54
  // high.
  double y = 21;
  for (const auto& [legenda, campo] : cabecalho) {
    r.pageHeader.items.push_back(
        ReportItem::Label(std::string("lbl") + campo, legenda, QRectF(0, y, 32, 5), rotulo));
    r.pageHeader.items.push_back(ReportItem::Field(campo, campo, QRectF(32, y, w - 32, 5), texto));
    y += 5;
  }
  // Column edges: the first column is fixed at 60 and the other two share the rest equally. A band
  // 200 wide would give 0, 60, 130 and 200. Captions and values both use these edges, inset by 0.5
  // on each side, so they stay aligned.
  const double colunas[] = {0, 60, 60 + (w - 60) / 2, w};
  const std::pair<const char*, const char*> campos[] = {{"Campo Alterado", "CAMPO_ALTERADO"},
                                                        {"Valor Antigo", "VALOR_ANTIGO"},
                                                        {"Valor Novo", "VALOR_NOVO"}};
  r.pageHeader.items.push_back(ReportItem::Line("ppLine1", QRectF(0, y + 1, w, 0)));
  for (size_t i = 0; i < std::size(campos); ++i)
    r.pageHeader.items.push_back(ReportItem::Label(
        std::string("lbl") + campos[i].second, campos[i].first,
        QRectF(colunas[i] + 0.5, y + 1.5, colunas[i + 1] - colunas[i] - 1, 5), rotulo));
  r.pageHeader.items.push_back(ReportItem::Line("ppLine2", QRectF(0, y + 7, w, 0)));
  r.pageHeader.height = y + 8;

  // The old and new values grow with their text.
  r.detail.name = "ppDetailBand1";
  r.detail.height = 5;
  for (size_t i = 0; i < std::size(campos); ++i) {
    ReportItem valor = ReportItem::Field(
        campos[i].second, campos[i].second,
        QRectF(colunas[i] + 0.5, 0.5, colunas[i + 1] - colunas[i] - 1, 4.5), texto);
    valor.wordWrap = i > 0;
    r.detail.items.push_back(valor);
  }

  r.pageFooter.name = "ppFooterBand1";
  r.pageFooter.height = 9;
  r.pageFooter.items.push_back(ReportItem::Line("ppLine3", QRectF(0, 1, w, 0)));
  r.pageFooter.items.push_back(
      ReportItem::Label("ppLabel1", "QUORVANE Software", QRectF(0, 3, 45, 5), texto));
  r.pageFooter.items.push_back(
      ReportItem::Label("ppLabel2", "Usuário:", QRectF(50, 3, 16, 5), rotulo));
  r.pageFooter.items.push_back(
      ReportItem::Label("ppabl_USUARIO", "P_USUARIO", QRectF(66, 3, 44, 5), texto));
  r.pageFooter.items.push_back(
      ReportItem::Label("ppLabel3", "Emissão:", QRectF(w - 88, 3, 16, 5), rotulo));
  ReportItem emissao = ReportItem::Label("ppSystemVariable1", "", QRectF(w - 72, 3, 32, 5), texto);
  emissao.kind = ItemKind::PrintDate;
  emissao.format = "dd/mm/yyyy h:nn";
  r.pageFooter.items.push_back(emissao);
  ReportItem pagina = ReportItem::Label("ppSystemVariable2", "Página: ", QRectF(w - 35, 3, 35, 5),
                                        texto, Align::Right);
  pagina.kind = ItemKind::PageOfPages;
  r.pageFooter.items.push_back(pagina);

  // The logo of the user's company, loaded once per form; a logo that cannot be loaded stays
  // empty.
  r.BeforePrint = [this](print::BandReport& relatorio) {
    ReportItem& imagem = relatorio.pageHeader.Item("ppLogoEmpresa");
    // The tag is set before loading is tried, so a failed load is not repeated at later prints of
    // the same form.
    if (!imagem.visible || logotipoTag_ != 0) return;
    logotipoTag_ = 1;
    try {
      const std::string bytes = LogotipoEmpresa(conn_);
      imagem.image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } catch (...) {
      imagem.image = QImage();
    }
  };
  r.SetRows(&linhas_);
}

void TF_Rel_DivergenciaHomologacao::Pr_ImprimeDivergenciaHomologacao(
    const std::vector<double>& Titulos) {
  // Closes the query on every way out of the method. It is declared before the preview and so
  // destroyed after it, which keeps the query open for as long as the preview exists.
  struct Fecha {
    data::Query& q;
    ~Fecha() { q.Close(); }
  } fecha{Q_DivergenciaHomologacaoBoleto};
  data::Query& q = Q_DivergenciaHomologacaoBoleto;
  q.Close();
  std::string sql = kSqlDivergencias;
  // Each title gets its own bind parameter: two titles give "IN (:T0, :T1)". An empty list leaves
  // the condition out, since "IN ()" is not valid SQL.
  if (!Titulos.empty()) {
    sql += "WHERE SEQUENCIAL_TITULO_RECEBER IN (";
    for (size_t i = 0; i < Titulos.size(); ++i) sql += (i ? ", :T" : ":T") + std::to_string(i);
    sql += ")\n";
  }
  q.SQL.SetText(sql + "ORDER BY CAMPO_ALTERADO");
  for (size_t i = 0; i < Titulos.size(); ++i)
    q.ParamByName("T" + std::to_string(i)).SetValue(Variant(Titulos[i]));
  q.Open();
  ppR_DivergenciaHomologacao.pageFooter.Item("ppabl_USUARIO").text = UsuarioBanco(conn_);
  ppR_DivergenciaHomologacao.pageHeader.Item("ppLbl_TituRelatorio").text =
      "Divergências Homologação Boleto";
  TF_Preview preview;
  preview.Execute(ppR_DivergenciaHomologacao);
}

}  // namespace kapro
