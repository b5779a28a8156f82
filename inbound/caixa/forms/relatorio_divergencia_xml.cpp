/*
 * Lays out the divergence report in code and previews it for one company. The constructor sets the
 * SQL and places the bands' items once; Imprime then fills the parameters, opens the query and
 * displays the preview, which reads the rows through `linhas_`. The logo is fetched later, by the
 * report's BeforePrint callback. Positions and sizes are in millimetres.
 */
#include "inbound/caixa/forms/relatorio_divergencia_xml.h"

#include <QByteArray>

#include <iterator>
#include <utility>

#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"

namespace kapro {

namespace {

using print::Align;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

}  // namespace

// `linhas_` is bound to Q_Divergencia, which the class declares earlier and which therefore
// already exists at that point. Changing the order of the members would break this.
TF_Rel_DivergenciaXml::TF_Rel_DivergenciaXml(db::Connection& conn, bool usuarioAntes)
    : Q_Divergencia(&conn), conn_(conn), linhas_(Q_Divergencia) {
  // The LEFT JOIN keeps a divergence whose return code has no description. TRUNC drops the time of
  // the import, so HOJE must be a plain date to match.
  Q_Divergencia.SQL.Add(
      "SELECT D.DATA_IMPORTACAO, D.USUARIO_IMPORTACAO, D.CHAVE_NFE, D.CODIGO_EMPRESA, "
      "D.CODIGO_RETORNO_SEFAZ, S.DESCRICAO_SEFAZ, E.RAZAO_SOCIAL FROM KAPRO_MAT.DIVERGENCIA_XML D "
      "LEFT JOIN KAPRO_MAT.DIVERGENCIAS_SEFAZ S ON S.CODIGO_RETORNO_SEFAZ = "
      "D.CODIGO_RETORNO_SEFAZ JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = D.CODIGO_EMPRESA "
      "WHERE D.CODIGO_EMPRESA = :EMPRESA AND TRUNC(D.DATA_IMPORTACAO) = :HOJE ORDER BY "
      "D.ID_DIVERGENCIA_XML");
  print::BandReport& r = ppRDivergencia;
  // A4, a quarter of an inch all round.
  r.pageWidth = 210;
  r.pageHeight = 297;
  r.marginLeft = r.marginTop = r.marginRight = r.marginBottom = 6.35;
  const double w = r.BandWidth();
  const ReportFont titulo{"Arial", 12, true};
  const ReportFont rotulo{"Arial", 8, true};
  const ReportFont texto{"Arial", 8};

  r.pageHeader.name = "ppHeaderBand1";
  ReportItem logo;
  logo.name = "ppLogoEmpresa";
  logo.kind = ItemKind::Image;
  logo.rect = QRectF(0, 0, 40, 18);
  r.pageHeader.items.push_back(logo);
  r.pageHeader.items.push_back(
      ReportItem::Label("ppLblTitulo",
                        "RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - "
                        "ENTRADA",
                        QRectF(45, 3, w - 45, 7), titulo, Align::Center));
  r.pageHeader.items.push_back(
      ReportItem::Label("ppLblEmpresa", "Empresa:", QRectF(45, 12, 16, 5), rotulo));
  r.pageHeader.items.push_back(
      ReportItem::Field("RAZAO_SOCIAL", "RAZAO_SOCIAL", QRectF(61, 12, w - 61, 5), texto));
  // Columns: day, user, return code, its description, key (the user last for the first
  // generation).
  struct Coluna {
    const char* Titulo;
    const char* Campo;
    double Largura;
  };
  // The description takes the width the others leave. They use 24 + 26 + 24 + 76 = 150 mm, so of
  // the 197.3 mm between the margins (210 - 2 x 6.35) it gets 47.3.
  const Coluna dia{"Data Importação", "DATA_IMPORTACAO", 24},
      usuario{"Usuário", "USUARIO_IMPORTACAO", 26},
      codigo{"Cód. Divergencia", "CODIGO_RETORNO_SEFAZ", 24},
      descricao{"Descrição Divergencia", "DESCRICAO_SEFAZ", w - 24 - 26 - 24 - 76},
      chave{"Chave NFe", "CHAVE_NFE", 76};
  // With `usuarioAntes` the order is day, user, code, description, key; otherwise day, code,
  // description, key, user. The same five columns appear either way, so the total width does not
  // change.
  const Coluna colunas[5] = {dia, usuarioAntes ? usuario : codigo,
                             usuarioAntes ? codigo : descricao, usuarioAntes ? descricao : chave,
                             usuarioAntes ? chave : usuario};
  const double y = 20;
  r.pageHeader.items.push_back(ReportItem::Line("ppLine1", QRectF(0, y, w, 0)));
  double x = 0;
  r.detail.name = "ppDetailBand1";
  r.detail.height = 5;
  // Heading and value are placed from the same `x`, which keeps them aligned whatever the order.
  // Each is 1 mm narrower than its column, leaving half a millimetre free on both sides.
  for (const Coluna& c : colunas) {
    r.pageHeader.items.push_back(ReportItem::Label(std::string("lbl") + c.Campo, c.Titulo,
                                                   QRectF(x + 0.5, y + 0.5, c.Largura - 1, 5),
                                                   rotulo));
    ReportItem valor =
        ReportItem::Field(c.Campo, c.Campo, QRectF(x + 0.5, 0.5, c.Largura - 1, 4.5), texto);
    // These comparisons look at pointers, not text. They hold because the array entries are copies
    // of `dia` and `descricao` and so carry the same pointers; a column built from its own literal
    // need not match.
    if (c.Campo == dia.Campo) valor.format = "dd/mm/yyyy";
    valor.wordWrap = c.Campo == descricao.Campo;
    r.detail.items.push_back(valor);
    x += c.Largura;
  }
  r.pageHeader.items.push_back(ReportItem::Line("ppLine2", QRectF(0, y + 6, w, 0)));
  // The headings start at 20.5 and are 5 high, the lower line lies at 26, and the band ends at 27,
  // just above the first row.
  r.pageHeader.height = y + 7;

  r.pageFooter.name = "ppFooterBand1";
  r.pageFooter.height = 9;
  r.pageFooter.items.push_back(ReportItem::Line("ppLine3", QRectF(0, 1, w, 0)));
  r.pageFooter.items.push_back(
      ReportItem::Label("ppLabel1", "Sistemas Corporativos - KAPRO", QRectF(0, 3, 50, 5), texto));
  r.pageFooter.items.push_back(
      ReportItem::Label("ppLabel3", "Emissão:", QRectF(52, 3, 14, 5), rotulo));
  // Created as a label to get its name, place and font, then switched to a kind whose text is
  // produced at print time. The page number below is done the same way.
  ReportItem emissao = ReportItem::Label("ppSystemVariable1", "", QRectF(66, 3, 30, 5), texto);
  emissao.kind = ItemKind::PrintDate;
  emissao.format = "dd/mm/yyyy h:nn";
  r.pageFooter.items.push_back(emissao);
  ReportItem pagina =
      ReportItem::Label("ppSystemVariable2", "Página: ", QRectF(98, 3, 35, 5), texto);
  pagina.kind = ItemKind::PageOfPages;
  r.pageFooter.items.push_back(pagina);
  r.pageFooter.items.push_back(ReportItem::Label(
      "ppLblUsuario", "Usuário: ", QRectF(w - 60, 3, 60, 5), texto, Align::Right));

  // The company's logo, loaded once per report; one that cannot be loaded stays empty.
  r.BeforePrint = [this](print::BandReport& relatorio) {
    ReportItem& imagem = relatorio.pageHeader.Item("ppLogoEmpresa");
    if (!imagem.visible || logotipo_) return;
    // Set before the attempt, so a logo that failed to load is not requested again each time the
    // callback runs.
    logotipo_ = true;
    try {
      const std::string bytes = LogotipoEmpresa(conn_);
      imagem.image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } catch (...) {
      imagem.image = QImage();
    }
  };
  // The report keeps a pointer to `linhas_`, and the callback above keeps `this`, so the object
  // must stay where it is for as long as the report is used.
  r.SetRows(&linhas_);
}

void TF_Rel_DivergenciaXml::Imprime(double empresa) {
  // Declared before the preview and so destroyed after it: the query stays open until the preview
  // is gone, and is closed on an exception too.
  struct Fecha {
    data::Query& q;
    ~Fecha() { q.Close(); }
  } fecha{Q_Divergencia};
  Q_Divergencia.Close();
  Q_Divergencia.ParamByName("EMPRESA").SetValue(Variant(empresa));
  // DateOf removes the time, as the truncated column in the query has none: 14:30 today would
  // match no row.
  Q_Divergencia.ParamByName("HOJE").SetValue(Variant(TDateTime(DateOf(DataServidor(conn_)))));
  Q_Divergencia.Open();
  // The whole text is replaced on each run, so a second print does not append the user name again.
  ppRDivergencia.pageFooter.Item("ppLblUsuario").text = "Usuário: " + UsuarioBanco(conn_);
  TF_Preview preview;
  preview.Execute(ppRDivergencia);
}

}  // namespace kapro
