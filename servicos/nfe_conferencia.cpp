/*
 * Lays out a checking report for electronic invoices: one group per invoice on its own page, with
 * issuer, recipient and billing in the group header, totals and carrier in the detail band and the
 * products in a subreport. The constructor sets the SQL and builds the bands once; data is read
 * while printing. The report's BeforePrint reopens the invoice query, and the header and detail
 * bands then reopen the titles and items queries with the ID of the invoice at the current row.
 * That shared current row is what keeps the three queries in step.
 */
#include "servicos/nfe_conferencia.h"

#include <QByteArray>

#include "core/format.h"
#include "servicos/nfe_fontes_comum.h"

namespace kapro {
namespace {

using print::Align;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

const ReportFont kRotulo{"DejaVu Sans", 6};
const ReportFont kTexto{"DejaVu Sans", 8};
const ReportFont kDestaque{"DejaVu Sans", 9, true};

// The rows of KAPRO.CLAUSULA_IN under CHAVE 2 pick the invoices, so they have to be written before
// this query opens; without them the report has no rows. The item sums are grouped by invoice
// before the join, so several items do not multiply the invoice row, and NVL makes them 0 for an
// invoice without items. The payment condition comes from the order when the outgoing invoice
// names one, otherwise from the invoice itself; a missing condition counts as 0 and prints
// "PAGAMENTO A VISTA". The column names are the field names the bands use.
const char* const kSqlNotas =
    "SELECT N.ID_NOTA_FISCAL, CASE WHEN N.TIPO_DOCUMENTO = 0 THEN 2 ELSE 1 END TIPO_NOTA, "
    "LPAD(N.ID_NOTA_FISCAL, 8, '0') NOTA_SAIDA, N.SERIE, N.CHAVE_ACESSO, N.NATUREZA_OPERACAO, "
    "E.RAZAO_SOCIAL RAZAO_SOCIAL_EMITENTE, 'FONE: ' || E.FONE FONE_EMITENTE, "
    "KAPRO.FORMATA_CNPJ(E.CGC) CNPJ_EMITENTE, E.INSCRICAO_ESTADUAL INSCRICAO_EMITENTE, "
    "E.ENDERECO || ' ' || E.NUMERO || ' ' || E.BAIRRO ENDERECO_REMETENTE, "
    "E.CEP || ' ' || E.CIDADE || ' ' || E.UF ENDERECO_MUNICIPIO, N.NOME_DEST, "
    "KAPRO.FORMATA_CNPJ(EN.CPF_CNPJ) CNPJ_CPF_DESTINATARIO, "
    "EN.ENDERECO || ',' || EN.NUMERO ENDERECO_DESTINATARIO, EN.BAIRRO BAIRRO_DESTINATARIO, "
    "EN.CIDADE MUNICIPIO_DESTINATARIO, EN.UF UF_DESTINATARIO, EN.CEP CEP_DESTINATARIO, "
    "N.DATA_EMISSAO DATA_EMISSAO_NOTA, N.DATA_SAIDA_ENTRADA DATA_SAIDA_ENTRADA_NOTA, "
    "TO_CHAR(SYSDATE, 'HH24:MI') HORA_SAIDA, N.VALOR_PRODUTOS, N.VALOR_TOTAL, "
    "NVL(T.BASE_ICMS, 0) BASE_ICMS, NVL(T.VALOR_ICMS, 0) VALOR_ICMS, "
    "NVL(T.BASE_ICMS_ST, 0) BASE_ICMS_ST, NVL(T.VALOR_ICMS_ST, 0) VALOR_ICMS_ST, "
    "NVL(T.VALOR_FRETE, 0) VALOR_FRETE, NVL(T.VALOR_SEGURO, 0) VALOR_SEGURO, "
    "NVL(T.VALOR_DESCONTO, 0) VALOR_DESCONTO, NVL(T.VALOR_OUTRAS, 0) VALOR_OUTRAS, "
    "NVL(T.VALOR_IPI, 0) VALOR_IPI, TR.RAZAO_SOCIAL NOME_TRANSPORTADORA, "
    "CASE UPPER(S.TIPO_FRETE) WHEN 'C' THEN 1 WHEN 'F' THEN 2 END MODALIDADE_FRETES, "
    "NVL(R.PLACA_VEICULO, S.PLACA_VEICULO) PLACA_VEICULO, S.ESPECIE_VOLUMES, S.PESO_BRUTO, "
    "S.PESO_LIQUIDO, CASE NVL(CASE WHEN S.SEQUENCIAL_PEDIDO IS NOT NULL THEN CP.TIPO_CONDICAO "
    "ELSE CPN.TIPO_CONDICAO END, 0) WHEN 0 THEN 'PAGAMENTO A VISTA' WHEN 1 THEN "
    "'PAGAMENTO A PRAZO' WHEN 2 THEN 'OUTROS' END DESCRICAO_FATURAMENTO "
    "FROM KAPRO_NFE.NOTA_FISCAL N "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
    "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.CODIGO_CONDICAO_PAGAMENTO = "
    "PE.CODIGO_CONDICAO_PAGAMENTO "
    "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CPN ON CPN.CODIGO_CONDICAO_PAGAMENTO = "
    "S.SEQUENCIAL_CONDICAO_PAGAMENTO "
    "LEFT JOIN KAPRO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = "
    "S.SEQUENCIAL_TRANSPORTADORA "
    "LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NVL(S.SEQUENCIAL_ROMANEIO, "
    "N.SEQUENCIAL_ROMANEIO) "
    "LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(I.BASE_CALCULO_ICMS) BASE_ICMS, "
    "SUM(I.VALOR_ICMS) VALOR_ICMS, SUM(I.BASE_CALCULO_ICMS_ST) BASE_ICMS_ST, "
    "SUM(I.VALOR_ICMS_ST) VALOR_ICMS_ST, SUM(I.VALOR_FRETE) VALOR_FRETE, "
    "SUM(I.VALOR_SEGURO) VALOR_SEGURO, SUM(I.VALOR_DESCONTO) VALOR_DESCONTO, "
    "SUM(I.VALOR_OUTRAS_DESPESAS) VALOR_OUTRAS, SUM(I.VALOR_IPI) VALOR_IPI "
    "FROM KAPRO_NFE.ITEM_NOTA I GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = "
    "N.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "WHERE N.ID_NOTA_FISCAL IN (SELECT CL.NUMERO FROM KAPRO.CLAUSULA_IN CL WHERE CL.CHAVE = 2) "
    "ORDER BY N.ID_NOTA_FISCAL /*PRG #8110*/";

// The selected names must match the `campo` entries of the column table in MontaItens. The detail
// band sets :ID_NOTA before each opening.
const char* const kSqlItens =
    "SELECT CODIGO_PRODUTO, DESCRICAO, NCM, CST_ICMS, CFOP, UNIDADE, QUANTIDADE, "
    "VALOR_UNITARIO, VALOR_TOTAL, BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_IPI, ALIQUOTA_ICMS, "
    "ALIQUOTA_IPI FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :ID_NOTA "
    "ORDER BY NUMERO_ITEM /*PRG #8110*/";

// The receivables titles of the record's outgoing invoice, by due date.
const std::string kSqlFaturas =
    std::string("SELECT T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR FROM KAPRO_MAT.NOTA_SAIDA N ") +
    nfe_fontes::kTitulosNotaSaida +
    "WHERE N.ID_NOTA_FISCAL = :ID_NOTA ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO /*PRG #8110*/";

// The duplicates' grid: four per line, each a number, its due date and its value.
constexpr int kFaturasPorLinha = 4;
// The payment form ends at 64.5 + 4 = 68.5, so the grid starts just below it at 69. A cell is 3 of
// caption plus 4 of text, which leaves 0.5 between lines of 7.5. Moving the billing section means
// moving kTopoFaturas with it.
constexpr double kTopoFaturas = 69, kLinhaFatura = 7.5;

// The "lb" prefix keeps the caption's item name apart from that of the field or text it belongs
// to.
void Rotulo(print::Band& b, const std::string& rotulo, const std::string& nome, double x, double y,
            double largura, Align alinha = Align::Left) {
  b.items.push_back(
      ReportItem::Label("lb" + nome, rotulo, QRectF(x, y, largura, 3), kRotulo, alinha));
}

// A caption above its field, in a box of the section.
void Campo(print::Band& b, const std::string& rotulo, const std::string& campo, double x, double y,
           double largura, Align alinha = Align::Left, const std::string& formato = "") {
  // The caption stays at the left even when the value is right-aligned. Caption and value take 3 +
  // 4 = 7 in height, which is why rows of fields are placed 7 apart, as at 38, 45 and 52.
  Rotulo(b, rotulo, campo, x, y, largura);
  ReportItem f = ReportItem::Field(campo, campo, QRectF(x, y + 3, largura, 4), kTexto, alinha);
  f.format = formato;
  b.items.push_back(f);
}

// A caption above a text of its own.
void Celula(print::Band& b, const std::string& rotulo, const std::string& nome,
            const std::string& texto, double x, double y, double largura, Align alinha) {
  Rotulo(b, rotulo, nome, x, y, largura, alinha);
  b.items.push_back(ReportItem::Label(nome, texto, QRectF(x, y + 3, largura, 4), kTexto, alinha));
}

// The rule sits at y and the title fills y + 0.5 to y + 4, so a section's first row can start at y
// + 4: the recipient section at 34 has its fields at 38.
void Secao(print::Band& b, const std::string& nome, const std::string& titulo, double y,
           double largura) {
  b.items.push_back(ReportItem::Line("ln" + nome, QRectF(0, y, largura, 0)));
  b.items.push_back(ReportItem::Label(nome, titulo, QRectF(0, y + 0.5, largura, 3.5), kDestaque));
}

}  // namespace

// The row sources are built over the query members and the report keeps a pointer to `notas_`, so
// all of these live exactly as long as the report object. The margins are set before the bands are
// built, because the bands take their widths from BandWidth().
ConferenciaNFe::ConferenciaNFe(db::Connection& conn, std::function<std::string()> logotipo)
    : Q_Conferencia(&conn),
      Q_ConferenciaItens(&conn),
      Q_ConferenciaFaturas(&conn),
      logotipo_(std::move(logotipo)),
      notas_(Q_Conferencia),
      itens_(Q_ConferenciaItens) {
  Title = "Conferência NF-e";
  marginLeft = marginTop = marginRight = marginBottom = 6.35;
  Q_Conferencia.SQL.SetText(kSqlNotas);
  Q_ConferenciaItens.SQL.SetText(kSqlItens);
  Q_ConferenciaFaturas.SQL.SetText(kSqlFaturas);
  MontaCabecalho();
  MontaItens();
  SetRows(&notas_);
  // The header query is opened again for each layout; the logo is loaded once.
  BeforePrint = [this](print::BandReport&) {
    Q_Conferencia.Close();
    Q_Conferencia.Open();
    // The image item is found by name in the first group, so MontaCabecalho must keep the name
    // "ppImage2" and push this group first.
    ReportItem& logo = groups[0].header.Item("ppImage2");
    // A hidden logo leaves the tag at 0, so a later layout that shows it still loads it.
    if (!logo.visible || logotipoTag_ != 0) return;
    // Set before the attempt, so a loader that fails is not called again on the next layout.
    logotipoTag_ = 1;
    if (!logotipo_) return;
    try {
      const std::string bytes = logotipo_();
      logo.image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } catch (...) {
      // A logo that cannot be fetched leaves the image empty and the report prints without it.
      logo.image = QImage();
    }
  };
}

ConferenciaNFe::~ConferenciaNFe() {
  Q_ConferenciaFaturas.Close();
  Q_ConferenciaItens.Close();
  Q_Conferencia.Close();
}

// Builds the invoice group and the detail band. Items are placed at fixed coordinates, with the
// rightmost ones stretched to the band width `w`; since some start at x = 176, `w` has to be
// larger than that.
void ConferenciaNFe::MontaCabecalho() {
  const double w = BandWidth();
  print::ReportGroup grupo;
  grupo.field = "ID_NOTA_FISCAL";
  // A new value of ID_NOTA_FISCAL starts a group, and NewPage puts each invoice on a page of its
  // own.
  grupo.NewPage = true;
  print::Band& b = grupo.header;
  b.name = "ppGroupHeaderBand2";
  b.height = kTopoFaturas;

  // Issuer and document.
  ReportItem logo;
  // Just the frame is reserved here; the picture is filled in by the report's BeforePrint.
  logo.name = "ppImage2";
  logo.kind = ItemKind::Image;
  logo.rect = QRectF(0, 0, 30, 18);
  b.items.push_back(logo);
  b.items.push_back(ReportItem::Field("RAZAO_SOCIAL_EMITENTE", "RAZAO_SOCIAL_EMITENTE",
                                      QRectF(32, 0, 110, 5), kDestaque));
  b.items.push_back(
      ReportItem::Field("ENDERECO_REMETENTE", "ENDERECO_REMETENTE", QRectF(32, 5, 110, 4), kTexto));
  b.items.push_back(
      ReportItem::Field("ENDERECO_MUNICIPIO", "ENDERECO_MUNICIPIO", QRectF(32, 9, 110, 4), kTexto));
  b.items.push_back(
      ReportItem::Field("FONE_EMITENTE", "FONE_EMITENTE", QRectF(32, 13, 110, 4), kTexto));
  // These legends have to agree with the CASE in kSqlNotas, which gives 2 for TIPO_DOCUMENTO 0 and
  // 1 for any other value.
  b.items.push_back(ReportItem::Label("lbSaida", "Saída: 1", QRectF(146, 0, 22, 4), kTexto));
  b.items.push_back(ReportItem::Label("lbEntrada", "Entrada: 2", QRectF(146, 4, 22, 4), kTexto));
  b.items.push_back(
      ReportItem::Field("TIPO_NOTA", "TIPO_NOTA", QRectF(170, 1, 8, 6), kDestaque, Align::Center));
  b.items.push_back(ReportItem::Label("lbNumero", "No.", QRectF(146, 9, 8, 4), kTexto));
  b.items.push_back(
      ReportItem::Field("NOTA_SAIDA", "NOTA_SAIDA", QRectF(155, 9, 40, 4), kDestaque));
  b.items.push_back(ReportItem::Label("lbSerie", "Série:", QRectF(146, 13, 10, 4), kTexto));
  b.items.push_back(ReportItem::Field("SERIE", "SERIE", QRectF(157, 13, 20, 4), kTexto));
  Campo(b, "CHAVE DE ACESSO", "CHAVE_ACESSO", 0, 19, 110);
  Campo(b, "NATUREZA DA OPERAÇÃO", "NATUREZA_OPERACAO", 112, 19, w - 112);
  Campo(b, "CNPJ", "CNPJ_EMITENTE", 0, 26, 50);
  Campo(b, "INSCRIÇÃO ESTADUAL", "INSCRICAO_EMITENTE", 52, 26, 50);

  // Recipient.
  Secao(b, "lbDestinatario", "Destinatário/Remetente", 34, w);
  Campo(b, "NOME/RAZÃO SOCIAL", "NOME_DEST", 0, 38, 120);
  Campo(b, "CNPJ/CPF", "CNPJ_CPF_DESTINATARIO", 122, 38, 40);
  Campo(b, "DATA DA EMISSÃO", "DATA_EMISSAO_NOTA", 164, 38, w - 164, Align::Left, "dd/mm/yyyy");
  Campo(b, "ENDEREÇO", "ENDERECO_DESTINATARIO", 0, 45, 80);
  Campo(b, "BAIRRO", "BAIRRO_DESTINATARIO", 82, 45, 40);
  Campo(b, "DATA DA SAÍDA/ENTRADA", "DATA_SAIDA_ENTRADA_NOTA", 164, 45, w - 164, Align::Left,
        "dd/mm/yyyy");
  Campo(b, "MUNICÍPIO", "MUNICIPIO_DESTINATARIO", 0, 52, 80);
  Campo(b, "UF", "UF_DESTINATARIO", 82, 52, 10);
  Campo(b, "CEP", "CEP_DESTINATARIO", 94, 52, 28);
  Campo(b, "HORA DA SAÍDA", "HORA_SAIDA", 164, 52, w - 164);

  // Billing: the payment form of the invoice's terms.
  Secao(b, "lbFatura", "Fatura", 60, w);
  b.items.push_back(ReportItem::Field("DESCRICAO_FATURAMENTO", "DESCRICAO_FATURAMENTO",
                                      QRectF(0, 64.5, 80, 4), kTexto));

  // The record's duplicates under the payment form, as many lines as they need.
  const size_t fixos = b.items.size();
  // Works on the band it is given and not on `b`, because the group is moved into `groups` further
  // down and `b` would then refer to the moved-from object. `fixos` and `w` are captured by value
  // since they are gone once this method returns.
  b.BeforePrint = [this, fixos, w](print::Band& band) {
    // Drops the cells of the invoice printed before, which would otherwise pile up under this
    // one's.
    band.items.resize(fixos);
    Q_ConferenciaFaturas.Close();
    Q_ConferenciaFaturas.ParamByName("ID_NOTA").SetValue(
        Q_Conferencia.FieldByName("ID_NOTA_FISCAL").Value());
    Q_ConferenciaFaturas.Open();
    const double largura = w / kFaturasPorLinha;
    int n = 0;
    for (Q_ConferenciaFaturas.First(); !Q_ConferenciaFaturas.Eof(); Q_ConferenciaFaturas.Next()) {
      const double x = (n % kFaturasPorLinha) * largura;
      const double y = kTopoFaturas + (n / kFaturasPorLinha) * kLinhaFatura;
      // The index makes the item names unique within the band, and n moves on only after x and y
      // were worked out from it.
      const std::string i = std::to_string(n++);
      Celula(band, "Número", "NUMERO_TITULO" + i,
             Q_ConferenciaFaturas.FieldByName("NUMERO_TITULO").AsString(), x, y, 15, Align::Left);
      Celula(band, "Data Vencimento", "DATA_VENCIMENTO" + i,
             FormatDateTime("dd/mm/yyyy",
                            Q_ConferenciaFaturas.FieldByName("DATA_VENCIMENTO").AsDateTime()),
             x + 15.5, y, 16, Align::Left);
      // Number, date and value start at 0, 15.5 and 32 within a column; taking 35 off the width
      // leaves a gap of 3 before the next column, so right-aligned values do not touch the next
      // number.
      Celula(band, "Valor", "VALOR" + i,
             FormatFloat("#,##0.00", Q_ConferenciaFaturas.FieldByName("VALOR").AsFloat()), x + 32,
             y, largura - 35, Align::Right);
    }
    // Integer division rounds the lines up before the multiplication by the line height: 5 titles
    // give (5 + 3) / 4 = 2 lines and a height of 84, while no titles give 0 lines and the plain
    // 69.
    band.height = kTopoFaturas + (n + kFaturasPorLinha - 1) / kFaturasPorLinha * kLinhaFatura;
  };

  print::Band& rodape = grupo.footer;
  rodape.height = 24;
  Secao(rodape, "lbDadosAdicionais", "Dados Adicionais", 1, w);
  rodape.items.push_back(ReportItem::Label("lbInformacoes", "INFORMAÇÔES COMPLEMENTARES",
                                           QRectF(0, 6, 120, 3), kRotulo));
  rodape.items.push_back(
      ReportItem::Label("lbFisco", "RESERVADO AO FISCO", QRectF(122, 6, w - 122, 3), kRotulo));
  // From here on `b` and `rodape` must not be used, as the group they refer to has been moved.
  groups.push_back(std::move(grupo));

  // Totals, carrier and volumes, then the items.
  print::Band& d = detail;
  d.name = "ppDetailBand2";
  d.height = 33;
  Secao(d, "lbCalculo", "Cálculo do Imposto", 1, w);
  struct Total {
    const char *rotulo, *campo;
  };
  const Total linhas[2][5] = {{{"BASE DE CÁLCULO DO ICMS", "BASE_ICMS"},
                               {"VALOR DO ICMS", "VALOR_ICMS"},
                               {"BASE DE CÁLCULO ICMS ST", "BASE_ICMS_ST"},
                               {"VALOR DO ICMS ST", "VALOR_ICMS_ST"},
                               {"VALOR TOTAL DOS PRODUTOS", "VALOR_PRODUTOS"}},
                              {{"VALOR DO FRETE", "VALOR_FRETE"},
                               {"VALOR DO SEGURO", "VALOR_SEGURO"},
                               {"DESCONTO", "VALOR_DESCONTO"},
                               {"OUTRAS DESPESAS", "VALOR_OUTRAS"},
                               {"VALOR DO IPI", "VALOR_IPI"}}};
  // Keeps 40 at the right for the invoice total and splits the rest in five. With w = 190 a column
  // is 30 wide, its field 29, and the total starts at 151, level with the second row at y = 12.
  const double coluna = (w - 40) / 5;
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 5; ++c)
      Campo(d, linhas[l][c].rotulo, linhas[l][c].campo, c * coluna, 5 + l * 7, coluna - 1,
            Align::Right, "#,##0.00");
  Campo(d, "VALOR TOTAL DA NOTA", "VALOR_TOTAL", w - 39, 12, 39, Align::Right, "#,##0.00");

  // Carrier and volumes: the freight paid by the issuer (1) or by the recipient (2).
  Secao(d, "lbTransportador", "Transportador / Volumes Transportados", 20, w);
  Campo(d, "RAZÃO SOCIAL", "NOME_TRANSPORTADORA", 0, 24, 62);
  Campo(d, "FRETE POR CONTA", "MODALIDADE_FRETES", 64, 24, 20, Align::Center);
  d.items.push_back(
      ReportItem::Label("lbEmitente", "1-Emitente", QRectF(85, 24, 16, 3.5), kRotulo));
  d.items.push_back(ReportItem::Label("lbDestinatarioFrete", "2-Destinatario",
                                      QRectF(85, 27.5, 16, 3.5), kRotulo));
  Campo(d, "PLACA DO VEÍCULO", "PLACA_VEICULO", 102, 24, 22);
  Campo(d, "ESPÉCIE", "ESPECIE_VOLUMES", 126, 24, 24);
  Campo(d, "PESO BRUTO", "PESO_BRUTO", 152, 24, 22, Align::Right, "#,##0.000");
  Campo(d, "PESO LÍQUIDO", "PESO_LIQUIDO", 176, 24, w - 176, Align::Right, "#,##0.000");

  // Before the items: the record's items.
  d.BeforePrint = [this](print::Band&) {
    Q_ConferenciaItens.Close();
    Q_ConferenciaItens.ParamByName("ID_NOTA").SetValue(
        Q_Conferencia.FieldByName("ID_NOTA_FISCAL").Value());
    Q_ConferenciaItens.Open();
  };
}

// Header and detail of the product table come from one list of columns, so a caption and its value
// share position, width and alignment. To add a column, extend kSqlItens and this table together.
void ConferenciaNFe::MontaItens() {
  struct Coluna {
    const char *titulo, *campo;
    double x, largura;
    Align alinha;
    const char* formato;
  };
  // Columns leave a gap of 1 between them (0 + 11, then 12) and the last one ends at 188 + 8 =
  // 196, which the band width has to hold. Widening one column means shifting those to its right.
  const Coluna colunas[] = {
      {"CÓDIGO", "CODIGO_PRODUTO", 0, 11, Align::Left, ""},
      {"DESCRIÇÃO DO PRODUTO/SERVIÇO", "DESCRICAO", 12, 37, Align::Left, ""},
      {"NCM", "NCM", 50, 15, Align::Left, ""},
      {"CST", "CST_ICMS", 66, 6, Align::Left, ""},
      {"CFOP", "CFOP", 73, 7, Align::Left, ""},
      {"UN", "UNIDADE", 81, 5, Align::Left, ""},
      {"QUANT.", "QUANTIDADE", 87, 14, Align::Right, "#,##0.0000"},
      {"V. UNITÁRIO", "VALOR_UNITARIO", 102, 16, Align::Right, "#,##0.0000"},
      {"V. TOTAL", "VALOR_TOTAL", 119, 15, Align::Right, "#,##0.00"},
      {"BC ICMS", "BASE_CALCULO_ICMS", 135, 15, Align::Right, "#,##0.00"},
      {"V. ICMS", "VALOR_ICMS", 151, 13, Align::Right, "#,##0.00"},
      {"V. IPI", "VALOR_IPI", 165, 12, Align::Right, "#,##0.00"},
      {"ALÍQ. ICMS", "ALIQUOTA_ICMS", 178, 9, Align::Right, "0.00"},
      {"ALÍQ. IPI", "ALIQUOTA_IPI", 188, 8, Align::Right, "0.00"},
  };
  // The subreport reads through `itens_`, so VALOR_TOTAL, VALOR_ICMS and VALOR_IPI are the item's
  // values here, though the invoice query has columns of the same names.
  subReport.rows = &itens_;
  subReport.header.height = 9;
  subReport.header.items.push_back(ReportItem::Label("lbProdutos", "Dados do Produto/Serviço",
                                                     QRectF(0, 0, BandWidth(), 4), kDestaque));
  subReport.detail.height = 4.5;
  for (const Coluna& c : colunas) {
    // The "h" prefix keeps the caption's item name different from the field's. Captions fill 5 to
    // 8.5 of the header's height of 9, below the section title.
    subReport.header.items.push_back(ReportItem::Label(
        std::string("h") + c.campo, c.titulo, QRectF(c.x, 5, c.largura, 3.5), kRotulo, c.alinha));
    ReportItem item =
        ReportItem::Field(c.campo, c.campo, QRectF(c.x, 0, c.largura, 4.5), kTexto, c.alinha);
    item.format = c.formato;
    subReport.detail.items.push_back(item);
  }
}

}  // namespace kapro
