#include "edoc/documentos_edoc.h"

#include <QByteArray>
#include <QImage>

#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"

namespace kapro::edoc {

namespace {

using print::Align;
using print::Band;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

constexpr const char* kMoeda = "#,0.00;-#,0.00";
constexpr const char* kData = "dd/mm/yyyy";

constexpr const char* kSqlVoucher = R"SQL(
SELECT B.ID_BOLETIM_OCORRENCIA_DEV, B.DATA, B.OBSERVACAO, NE.NOTA_ENTRADA, NE.SERIE,
  NE.DATA_EMISSAO, NE.VALOR_TOTAL, CLI.CODIGO_CLIENTE, CLI.RAZAO_SOCIAL CLIENTE, CLI.CGC,
  EMP.RAZAO_SOCIAL EMPRESA
FROM KAPRO_MAT.NOTA_ENTRADA NE
JOIN KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
LEFT JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = B.CODIGO_CLIENTE
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
WHERE NE.ID_NOTA_FISCAL = :ID_NOTAFISCAL
  AND B.OPCAO_DEVOLUCAO = 'C'
  AND NVL(NE.VOUCHER_UTILIZADO, 0) = 0
ORDER BY B.ID_BOLETIM_OCORRENCIA_DEV)SQL";

constexpr const char* kSqlCanhotos = R"SQL(
SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL,
  NS.SEQUENCIAL_ROMANEIO, CLI.CODIGO_CLIENTE, CLI.RAZAO_SOCIAL CLIENTE, CLI.CIDADE, CLI.UF,
  EMP.RAZAO_SOCIAL EMPRESA
FROM KAPRO_MAT.NOTA_SAIDA NS
LEFT JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = NVL(NS.CODIGO_CLIENTE, PD.CODIGO_CLIENTE)
JOIN KAPRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
WHERE CLI.CODIGO_CLIENTE IN (
    SELECT NVL(N2.CODIGO_CLIENTE, P2.CODIGO_CLIENTE) FROM KAPRO_MAT.NOTA_SAIDA N2
    LEFT JOIN KAPRO_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = N2.SEQUENCIAL_PEDIDO
    WHERE N2.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14))
  AND NVL(NS.SITUACAO, 'N') <> 'C'
  AND PAR.IMPRIME_CANHOTO_PENDENTE_FAT = 1
  AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA_CANHOTO CAN
                   WHERE CAN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)
ORDER BY CLI.RAZAO_SOCIAL, CLI.CODIGO_CLIENTE, NS.DATA_EMISSAO, NS.NOTA_SAIDA)SQL";

constexpr const char* kSqlValePallet = R"SQL(
SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO,
  NS.SEQUENCIAL_ROMANEIO, PD.SEQUENCIAL_PEDIDO, PD.QUANTIDADE_PALLET,
  CLI.RAZAO_SOCIAL CLIENTE, CLI.CGC, CLI.CIDADE, CLI.UF, TR.RAZAO_SOCIAL TRANSPORTADORA,
  EMP.RAZAO_SOCIAL EMPRESA
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
JOIN KAPRO_VEN.ROMANEIO ROM ON ROM.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
LEFT JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = PD.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.TRANSPORTADORA TR
  ON TR.SEQUENCIAL_TRANSPORTADORA = NVL(NS.SEQUENCIAL_TRANSPORTADORA, ROM.SEQUENCIAL_TRANSPORTADORA)
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
WHERE NS.ID_NOTA_FISCAL = :P_ID_NOTA_FISCAL
  AND NVL(PD.QUANTIDADE_PALLET, 0) > 0
  AND NVL(NS.SITUACAO, 'N') <> 'C'
ORDER BY NS.NOTA_SAIDA)SQL";

const ReportFont kNormal{"Arial", 9};
const ReportFont kNegrito{"Arial", 9, true};
const ReportFont kTitulo{"Arial", 13, true};

void Rotulo(Band& b, const std::string& texto, double x, double y, double largura,
            const ReportFont& f = kNegrito, Align a = Align::Left) {
  b.items.push_back(ReportItem::Label(b.name + "Lbl" + std::to_string(b.items.size()), texto,
                                      QRectF(x, y, largura, 5), f, a));
}

void Campo(Band& b, const char* campo, double x, double y, double largura, const char* formato = "",
           Align a = Align::Left, const ReportFont& f = kNormal) {
  ReportItem i = ReportItem::Field(b.name + campo + std::to_string(b.items.size()), campo,
                                   QRectF(x, y, largura, 5), f, a);
  i.format = formato;
  b.items.push_back(i);
}

void Logo(Band& b, double x, double y) {
  ReportItem logo;
  logo.name = b.name + "Logo" + std::to_string(b.items.size());
  logo.kind = ItemKind::Image;
  logo.rect = QRectF(x, y, 28, 16);
  b.items.push_back(logo);
}

// One copy of the pallet voucher, `y` millimetres from the band's top.
void ViaPallet(Band& b, double y, double w, const std::string& via) {
  Logo(b, 0, y);
  Campo(b, "EMPRESA", 30, y, w - 90, "", Align::Left, kNegrito);
  Rotulo(b, "VALE PALLET", 30, y + 6, w - 90, kTitulo);
  Rotulo(b, via, w - 60, y, 60, kNegrito, Align::Right);
  Rotulo(b, "Nota Fiscal:", 0, y + 19, 24);
  Campo(b, "NOTA_SAIDA", 24, y + 19, 25);
  Rotulo(b, "Série:", 50, y + 19, 12);
  Campo(b, "SERIE", 62, y + 19, 12);
  Rotulo(b, "Emissão:", 76, y + 19, 17);
  Campo(b, "DATA_EMISSAO", 93, y + 19, 25, kData);
  Rotulo(b, "Romaneio:", 120, y + 19, 20);
  Campo(b, "SEQUENCIAL_ROMANEIO", 140, y + 19, 20);
  Rotulo(b, "Pedido:", 0, y + 25, 24);
  Campo(b, "SEQUENCIAL_PEDIDO", 24, y + 25, 25);
  Rotulo(b, "Cliente:", 0, y + 31, 24);
  Campo(b, "CLIENTE", 24, y + 31, 100);
  Rotulo(b, "Cidade:", 126, y + 31, 14);
  Campo(b, "CIDADE", 140, y + 31, w - 152);
  Campo(b, "UF", w - 10, y + 31, 10);
  Rotulo(b, "Transportadora:", 0, y + 37, 30);
  Campo(b, "TRANSPORTADORA", 30, y + 37, w - 30);
  Rotulo(b, "Quantidade de Pallets:", 0, y + 44, 45, kTitulo);
  Campo(b, "QUANTIDADE_PALLET", 48, y + 44, 30, "", Align::Left, kTitulo);
  b.items.push_back(ReportItem::Line(b.name + "Assinatura" + via, QRectF(w - 80, y + 55, 80, 0)));
  Rotulo(b, "Assinatura / Data", w - 80, y + 56, 80, kNormal, Align::Center);
  b.items.push_back(ReportItem::Line(b.name + "Corte" + via, QRectF(0, y + 66, w, 0)));
}

}  // namespace

DocumentoAuxiliar::DocumentoAuxiliar(db::Connection& conn)
    : Consulta(&conn), conn_(conn), linhas_(Consulta) {
  Relatorio.marginLeft = Relatorio.marginRight = 10;
  Relatorio.marginTop = Relatorio.marginBottom = 8;
  Relatorio.SetRows(&linhas_);
}

bool DocumentoAuxiliar::Visualiza() {
  struct Fecha {
    data::Query& q;
    ~Fecha() { q.Close(); }
  } fecha{Consulta};
  Consulta.Close();
  Consulta.Open();
  if (Consulta.IsEmpty()) return false;
  if (!logoCarregado_) {
    logoCarregado_ = true;
    const std::string bytes = LogotipoEmpresa(conn_);
    QImage logo;
    logo.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    for (Band* b : {&Relatorio.title, &Relatorio.pageHeader, &Relatorio.detail})
      for (ReportItem& i : b->items)
        if (i.kind == ItemKind::Image) i.image = logo;
  }
  TF_Preview preview;
  preview.setWindowTitle(QString::fromStdString(Relatorio.Title));
  preview.Execute(Relatorio);
  return true;
}

ValeDevolucao::ValeDevolucao(db::Connection& conn) : DocumentoAuxiliar(conn) {
  Consulta.SQL.SetText(kSqlVoucher);
  Relatorio.Title = "Vale Devolução";
  Band& b = Relatorio.detail;
  b.name = "ppDetailVoucher";
  b.height = 80;
  const double w = Relatorio.BandWidth();
  Logo(b, 0, 0);
  Campo(b, "EMPRESA", 30, 0, w - 90, "", Align::Left, kNegrito);
  Rotulo(b, "VALE DEVOLUÇÃO", 30, 6, w - 90, kTitulo);
  Rotulo(b, "Boletim de Ocorrência:", w - 60, 0, 42, kNegrito, Align::Right);
  Campo(b, "ID_BOLETIM_OCORRENCIA_DEV", w - 18, 0, 18, "", Align::Right);
  Rotulo(b, "Data:", w - 60, 6, 42, kNegrito, Align::Right);
  Campo(b, "DATA", w - 18, 6, 18, kData, Align::Right);
  Rotulo(b, "Cliente:", 0, 20, 26);
  Campo(b, "CODIGO_CLIENTE", 26, 20, 18);
  Campo(b, "CLIENTE", 46, 20, w - 46);
  Rotulo(b, "CNPJ/CPF:", 0, 26, 26);
  Campo(b, "CGC", 26, 26, 50);
  Rotulo(b, "Nota de Entrada:", 0, 32, 32);
  Campo(b, "NOTA_ENTRADA", 32, 32, 25);
  Rotulo(b, "Série:", 60, 32, 12);
  Campo(b, "SERIE", 72, 32, 12);
  Rotulo(b, "Emissão:", 86, 32, 17);
  Campo(b, "DATA_EMISSAO", 103, 32, 25, kData);
  Rotulo(b, "Valor do Vale: R$", 0, 40, 40, kTitulo);
  Campo(b, "VALOR_TOTAL", 42, 40, 40, kMoeda, Align::Left, kTitulo);
  Rotulo(b, "Observação:", 0, 48, 26);
  ReportItem observacao =
      ReportItem::Field("ppVoucherObservacao", "OBSERVACAO", QRectF(26, 48, w - 26, 5), kNormal);
  observacao.wordWrap = true;
  b.items.push_back(observacao);
  b.items.push_back(ReportItem::Line("ppVoucherAssinatura", QRectF(w - 80, 66, 80, 0)));
  Rotulo(b, "Assinatura", w - 80, 67, 80, kNormal, Align::Center);
  b.items.push_back(ReportItem::Line("ppVoucherCorte", QRectF(0, 76, w, 0)));
}

bool ValeDevolucao::Imprime(double idNotaFiscal) {
  Consulta.ParamByName("ID_NOTAFISCAL").SetValue(Variant(idNotaFiscal));
  return Visualiza();
}

CanhotosPendentes::CanhotosPendentes(db::Connection& conn) : DocumentoAuxiliar(conn) {
  Consulta.SQL.SetText(kSqlCanhotos);
  Relatorio.Title = "Canhotos Pendentes";
  const double w = Relatorio.BandWidth();
  Band& cabecalho = Relatorio.pageHeader;
  cabecalho.name = "ppHeaderCanhotos";
  cabecalho.height = 30;
  Logo(cabecalho, 0, 0);
  Campo(cabecalho, "EMPRESA", 30, 0, w - 30, "", Align::Left, kNegrito);
  Rotulo(cabecalho, "RELAÇÃO DE CANHOTOS PENDENTES", 30, 7, w - 30, kTitulo);
  Rotulo(cabecalho, "Nota", 0, 24, 25);
  Rotulo(cabecalho, "Série", 27, 24, 12);
  Rotulo(cabecalho, "Emissão", 41, 24, 25);
  Rotulo(cabecalho, "Romaneio", 68, 24, 22, kNegrito, Align::Right);
  Rotulo(cabecalho, "Valor", w - 35, 24, 35, kNegrito, Align::Right);
  cabecalho.items.push_back(ReportItem::Line("ppHeaderCanhotosLinha", QRectF(0, 29, w, 0)));

  print::ReportGroup cliente;
  cliente.field = "CODIGO_CLIENTE";
  cliente.header.name = "ppGroupCliente";
  cliente.header.height = 7;
  Rotulo(cliente.header, "Cliente:", 0, 1, 16);
  Campo(cliente.header, "CODIGO_CLIENTE", 16, 1, 18, "", Align::Left, kNegrito);
  Campo(cliente.header, "CLIENTE", 36, 1, w - 76, "", Align::Left, kNegrito);
  Campo(cliente.header, "CIDADE", w - 40, 1, 30);
  Campo(cliente.header, "UF", w - 8, 1, 8);
  Relatorio.groups.push_back(cliente);

  Band& d = Relatorio.detail;
  d.name = "ppDetailCanhotos";
  d.height = 5;
  Campo(d, "NOTA_SAIDA", 0, 0, 25);
  Campo(d, "SERIE", 27, 0, 12);
  Campo(d, "DATA_EMISSAO", 41, 0, 25, kData);
  Campo(d, "SEQUENCIAL_ROMANEIO", 68, 0, 22, "", Align::Right);
  Campo(d, "VALOR_TOTAL", w - 35, 0, 35, kMoeda, Align::Right);

  Band& s = Relatorio.summary;
  s.name = "ppSummaryCanhotos";
  s.height = 8;
  s.items.push_back(ReportItem::Line("ppSummaryCanhotosLinha", QRectF(0, 1, w, 0)));
  Rotulo(s, "Notas pendentes:", 0, 2, 35);
  ReportItem total;
  total.name = "ppSummaryCanhotosQuantidade";
  total.kind = ItemKind::Summary;
  total.summary = print::SummaryKind::Count;
  total.field = "SEQUENCIAL_NOTA_SAIDA";
  total.rect = QRectF(36, 2, 20, 5);
  total.font = kNegrito;
  s.items.push_back(total);
}

bool CanhotosPendentes::Imprime() {
  return Visualiza();
}

ValePallet::ValePallet(db::Connection& conn) : DocumentoAuxiliar(conn) {
  Consulta.SQL.SetText(kSqlValePallet);
  Relatorio.Title = "Vale Pallet";
  Band& b = Relatorio.detail;
  b.name = "ppDetailValePallet";
  const double w = Relatorio.BandWidth();
  const char* const vias[] = {"1º Via: Cliente", "2º Via: Cliente", "1º Via: Transportadora",
                              "2º Via: Transportadora"};
  double y = 0;
  for (const char* via : vias) {
    ViaPallet(b, y, w, via);
    y += 70;
  }
  b.height = y;
}

bool ValePallet::Imprime(double idNotaFiscal) {
  Consulta.ParamByName("P_ID_NOTA_FISCAL").SetValue(Variant(idNotaFiscal));
  return Visualiza();
}

}  // namespace kapro::edoc
