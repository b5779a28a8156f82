#include "collection/remittance/relatorio_divergencias.h"

#include <algorithm>

#include "collection/remittance/U_ValidacaoHomologacaoRemessa.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"

namespace kapro {

using print::ReportFont;
using print::ReportItem;

TF_Rel_DivergenciaHomologacaoRemessa::TF_Rel_DivergenciaHomologacaoRemessa(db::Connection& conn,
                                                                           QWidget* owner)
    : TFilter(owner),
      Q_DivergenciaHomologacaoBoleto(&conn),
      ppReport([&conn] { return LogotipoEmpresa(conn); }),
      conn_(conn),
      linhas_(Q_DivergenciaHomologacaoBoleto) {
  setObjectName("F_Rel_DivergenciaHomologacaoRemessa");
  Q_DivergenciaHomologacaoBoleto.SQL.SetText(kSqlDivergenciaHomologacaoBoleto);
  ppReport.Title = "Divergências Homologação Remessa/Retorno";
  ppReport.SetTitulo(ppReport.Title);

  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  const double largura = ppReport.BandWidth();
  struct Cabecalho {
    const char* nome;
    const char* legenda;
    const char* campo;
  };
  const Cabecalho cabecalhos[] = {
      {"lblEmpresa", "Empresa:", "RAZAO_SOCIAL"},
      {"lblBanco", "Banco:", "BANCO_DESCRICAO"},
      {"lblAgencia", "Agência:", "AGENCIA_DESCRICAO"},
      {"lblConta", "Conta Corrente:", "CONTA_DESCRICAO"},
      {"lblEspecie", "Espécie Cobrança:", "ESPECIE_COBRANCA_DESCRICAO"},
  };
  double y = 23;
  for (const Cabecalho& c : cabecalhos) {
    ppReport.pageHeader.items.push_back(
        ReportItem::Label(c.nome, c.legenda, QRectF(0, y, 36, 5), rotulo));
    ppReport.pageHeader.items.push_back(
        ReportItem::Field(c.campo, c.campo, QRectF(36, y, largura - 36, 5), texto));
    y += 5;
  }
  ppReport.pageHeader.height = y + 1;

  const double colunas[] = {0, 60, 60 + (largura - 60) / 2, largura};
  const std::pair<const char*, const char*> campos[] = {{"Campo Alterado", "CAMPO_ALTERADO"},
                                                        {"Valor Antigo", "VALOR_ANTIGO"},
                                                        {"Valor Novo", "VALOR_NOVO"}};
  ppReport.columnHeader.height = 6;
  ppReport.columnHeader.color = QColor(225, 225, 225);
  ppReport.detail.height = 5;
  for (size_t i = 0; i < std::size(campos); ++i) {
    const QRectF area(colunas[i] + 0.5, 0.5, colunas[i + 1] - colunas[i] - 1, 4.5);
    ppReport.columnHeader.items.push_back(ReportItem::Label(
        std::string("h") + campos[i].second, campos[i].first, area.translated(0, 0.3), rotulo));
    ReportItem valor = ReportItem::Field(campos[i].second, campos[i].second, area, texto);
    valor.wordWrap = true;
    ppReport.detail.items.push_back(valor);
  }

  // The footer names the user where the list reports name the system.
  ReportItem& usuario = ppReport.pageFooter.Item("QRLabel4");
  usuario.text = "Usuário:";
  usuario.rect.setWidth(18);
  const ReportItem valor =
      ReportItem::Label("lblUsuario", "", QRectF(18, usuario.rect.top(), 60, 5), usuario.font);
  auto& rodape = ppReport.pageFooter.items;
  rodape.insert(std::find_if(rodape.begin(), rodape.end(),
                             [](const ReportItem& i) { return i.name == "QRLabel4"; }) +
                    1,
                valor);
  ppReport.SetRows(&linhas_);
}

void TF_Rel_DivergenciaHomologacaoRemessa::Pr_ImprimeDivergenciaHomologacao(
    double sequencialRemessa) {
  struct Fecha {
    data::Query& q;
    ~Fecha() { q.Close(); }
  } fecha{Q_DivergenciaHomologacaoBoleto};
  Q_DivergenciaHomologacaoBoleto.ParamByName("SEQUENCIAL_REMESSA")
      .SetValue(Variant(sequencialRemessa));
  Q_DivergenciaHomologacaoBoleto.Open();
  ppReport.pageFooter.Item("lblUsuario").text = UsuarioBanco(conn_);
  TF_Preview preview;
  preview.Execute(ppReport);
}

}  // namespace kapro
