// The billed-invoice list's print runs: the invoice print run (NF-e text generation, the document
// report of invoices without fiscal validity, the configured pre-printed routine) and the
// duplicata print.
#include <QImage>
#include <algorithm>
#include <cmath>

#include "billing/faturamento/U_Nota_Faturada_Dialogos.h"
#include "billing/faturamento/U_nota_faturada.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"
#include "platform/ui/dialogs.h"
#include "prints/outgoing/notas_faturadas.h"

namespace kapro::faturamento {

namespace {

// A cancelled or denied invoice prints neither itself nor its duplicatas.
bool Cancelada(data::DataSet& nota) {
  // The comparison is with the exact description, capitals included, not with the SITUACAO code.
  const std::string situacao = nota.FieldByName("DESCRICAO_SITUACAO").AsString();
  return situacao == "Cancelada" || situacao == "Denegada";
}

// The order's invoices (the first one's value is compared) and the sum of its titles.
const char* const kSqlConferePedido =
    "SELECT /*PRG#4492*/ NS.SEQUENCIAL_PEDIDO, NS.VALOR_TOTAL VALOR_1 FROM KAPRO_MAT.NOTA_SAIDA "
    "NS WHERE NS.SEQUENCIAL_PEDIDO = :sequencial_pedido AND NS.SEQUENCIAL_NOTA_SAIDA > 0 ORDER "
    "BY NS.SEQUENCIAL_NOTA_SAIDA";
// A SUM without GROUP BY returns one row even when the order has no titles; its value is then
// null, which Valor turns into 0.
const char* const kSqlConfereTitulo =
    "SELECT /*PRG#4492*/ SUM(T.VALOR) VALOR_1 FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
    "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER WHERE RT.SEQUENCIAL_PEDIDO = :sequencial_pedido";

// The documents without fiscal validity among the invoices under key 0, by number.
const char* const kSqlDoc =
    "SELECT /*PRG#4492*/ NS.SEQUENCIAL_NOTA_SAIDA, LPAD(NS.NOTA_SAIDA, 8, '0') NOTA_SAIDA, "
    "NS.SERIE, NS.DATA_EMISSAO, NS.DATA_SAIDA, TO_CHAR(SYSDATE, 'HH24:MI') HORA_SAIDA, "
    "EM.RAZAO_SOCIAL NOME_EMPRESA, EM.ENDERECO || ', ' || EM.NUMERO || ' - ' || EM.BAIRRO "
    "ENDERECO_EMPRESA, 'CEP ' || EM.CEP || ' - ' || EM.CIDADE || ' - ' || EM.UF CEP_EMPRESA, "
    "'Fone ' || EM.FONE || '    Fax ' || EM.FAX FONE_EMPRESA, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, "
    "C.CGC CGC_CLIENTE, C.ENDERECO || ' ' || C.NUMERO ENDERECO_CLIENTE, C.BAIRRO BAIRRO_CLIENTE, "
    "C.CEP CEP_CLIENTE, C.CIDADE CIDADE_CLIENTE, C.FONE FONE_CLIENTE, C.UF UF_CLIENTE, "
    "C.INSCRICAO_ESTADUAL INSCRICAO_CLIENTE, T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, CASE "
    "WHEN NS.TIPO_FRETE = 'C' THEN 1 ELSE 2 END TIPO_FRETE, R.PLACA_VEICULO, R.UF_PLACA, T.CGC "
    "CGC_TRANSPORTADORA, T.ENDERECO || ' ' || T.NUMERO ENDERECO_TRANSPORTADORA, "
    "T.INSCRICAO_ESTADUAL INSCRICAO_TRANSPORTADORA, T.CIDADE CIDADE_TRANSPORTADORA, T.UF "
    "UF_TRANSPORTADORA, NS.QUANTIDADE_VOLUMES, NS.ESPECIE_VOLUMES, NS.MARCA, NS.PESO_BRUTO, "
    "NS.PESO_LIQUIDO, NS.VALOR_TOTAL, NS.TOTAL_PRODUTOS FROM KAPRO_MAT.NOTA_SAIDA NS JOIN "
    "KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "NS.SEQUENCIAL_CATEGORIA_PEDIDO JOIN KAPRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = "
    "NS.CODIGO_EMPRESA JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE LEFT JOIN "
    "KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = NS.SEQUENCIAL_TRANSPORTADORA "
    "LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO WHERE "
    "CP.GERA_DOC_SEM_VALIDADE_FISCAL = 1 AND NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT CI.NUMERO FROM "
    "KAPRO.CLAUSULA_IN CI WHERE CI.CHAVE = 0) ORDER BY TO_NUMBER(NS.NOTA_SAIDA)";

// The document's titles, related to its order or to itself.
const char* const kSqlTit =
    "SELECT /*PRG#4492*/ T.NUMERO_TITULO NDUP, CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'o' THEN "
    "T.DATA_VENCIMENTO_ORIGINAL ELSE T.DATA_VENCIMENTO END DVENC, T.VALOR VDUP FROM "
    "KAPRO_FIN.TITULO_RECEBER T LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON "
    "EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT "
    "RT.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT JOIN "
    "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota WHERE "
    "RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA OR RT.SEQUENCIAL_PEDIDO = "
    "NS.SEQUENCIAL_PEDIDO) ORDER BY T.NUMERO_TITULO";

// The document's items; PESO is the quantity for units sold by area or volume.
const char* const kSqlItem =
    "SELECT /*PRG #4492*/ P.CODIGO_PRODUTO, NVL(P.DESCRICAO_FATURAMENTO, P.NOME) DESCRICAO, "
    "I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA UNIDADE, CASE WHEN I.CODIGO_UNIDADE_MEDIDA IN ('m2', "
    "'lt') THEN I.QUANTIDADE ELSE I.PESO END PESO, I.VALOR_UNITARIO, "
    "I.CODIGO_SITUACAO_TRIBUTARIA, I.ALIQUOTA_ICMS, CASE WHEN I.CODIGO_UNIDADE_MEDIDA IN ('m2', "
    "'lt') THEN I.QUANTIDADE ELSE I.PESO END * I.VALOR_UNITARIO TOTAL_ITEM FROM "
    "KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
    "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota ORDER BY "
    "I.SEQUENCIAL_ITEM_SAIDA";

// Null reads as 0, so an unset flag counts as off and a missing amount as zero.
double Valor(const data::Field& f) {
  return f.IsNull() ? 0 : f.AsFloat();
}

// Two rows of three labels in the "Fatura" frame. The layout loop and the filling loop both use
// this limit, so they must change together.
constexpr int kTitulosDocumento = 6;

// The document report: a page per document with the company, its titles, the recipient, the
// items and the carrier.
void MontaDocumento(print::BandReport& rp, data::DataSet& doc, data::Query& titulos,
                    data::Query& itens, print::DataSetRows& linhasItens,
                    const std::function<std::string()>& logotipo) {
  using print::Align;
  using print::ReportItem;
  rp.Title = "Documento";
  rp.marginLeft = rp.marginRight = rp.marginTop = rp.marginBottom = 6.35;
  // Read after the margins are set, so the width can take them into account. Frames and full-width
  // lines use it.
  const double w = rp.BandWidth();
  const print::ReportFont titulo{"DejaVu Sans", 12, true};
  const print::ReportFont negrito{"DejaVu Sans", 7, true};
  const print::ReportFont normal{"DejaVu Sans", 8};
  auto rotulo = [&](std::vector<ReportItem>& itens, const std::string& nome,
                    const std::string& texto, double x, double y, double largura) {
    itens.push_back(ReportItem::Label(nome, texto, QRectF(x, y, largura, 4), negrito));
  };
  // The name is both the dataset column and, behind "db", the item's name, so it must match a
  // column alias of kSqlDoc or kSqlItem.
  auto campo = [&](std::vector<ReportItem>& itens, const std::string& nome, double x, double y,
                   double largura, const std::string& formato = "", Align a = Align::Left) {
    ReportItem c = ReportItem::Field("db" + nome, nome, QRectF(x, y, largura, 4), normal, a);
    c.format = formato;
    itens.push_back(c);
  };
  auto moldura = [&](std::vector<ReportItem>& itens, const std::string& nome, double y,
                     double altura) {
    ReportItem m;
    m.name = nome;
    m.kind = print::ItemKind::Frame;
    m.rect = QRectF(0, y, w, altura);
    itens.push_back(m);
  };

  rp.pageHeader.height = 32;
  auto& cab = rp.pageHeader.items;
  moldura(cab, "shpEmpresa", 0, 30);
  // The image item starts empty; BeforePrint finds it by this name and fills it.
  ReportItem logo;
  logo.name = "ppImage2";
  logo.kind = print::ItemKind::Image;
  logo.rect = QRectF(2, 2, 36, 24);
  cab.push_back(logo);
  cab.push_back(ReportItem::Field("dbNOME_EMPRESA", "NOME_EMPRESA", QRectF(42, 3, 110, 6), titulo));
  campo(cab, "ENDERECO_EMPRESA", 42, 11, 110);
  campo(cab, "CEP_EMPRESA", 42, 16, 110);
  campo(cab, "FONE_EMPRESA", 42, 21, 110);
  cab.push_back(ReportItem::Label("lblNo", "No.", QRectF(156, 6, 10, 6), titulo));
  cab.push_back(
      ReportItem::Field("dbNOTA_SAIDA", "NOTA_SAIDA", QRectF(166, 6, 30, 6), titulo, Align::Right));
  rotulo(cab, "lblSerie", "Série", 156, 16, 14);
  campo(cab, "SERIE", 170, 16, 26, "", Align::Right);
  // The callback keeps its own copy of logotipo. The caller passes a temporary that is gone by the
  // time the preview prints, so capturing it by reference would leave it dangling.
  rp.BeforePrint = [logotipo](print::BandReport& r) {
    try {
      QImage imagem;
      const std::string bytes = logotipo();
      // Empty bytes or a format Qt can't load leave the image item empty, and the document still
      // prints.
      if (!bytes.empty() && imagem.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                                static_cast<int>(bytes.size())))
        r.pageHeader.Item("ppImage2").image = imagem;
    } catch (const std::exception&) {
      // A logo that cannot be read prints as none.
    }
  };

  // A change of invoice key starts a new page, so each document begins on its own sheet.
  print::ReportGroup grupo;
  grupo.field = "SEQUENCIAL_NOTA_SAIDA";
  grupo.NewPage = true;
  rp.groups.push_back(grupo);

  // Per document: its titles, the recipient and the items' header.
  rp.detail.height = 73;
  auto& det = rp.detail.items;
  rotulo(det, "lblFatura", "Fatura", 0, 1, 30);
  moldura(det, "shpFatura", 5, 14);
  // Places the labels three to a row: index 4 gets x = 2 + 1 * 64 = 66 and y = 6 + 1 * 6 = 12.
  // They are created blank because their text is known only once a document's titles are read.
  for (int i = 0; i < kTitulosDocumento; ++i) {
    const double x = 2 + (i % 3) * 64, y = 6 + (i / 3) * 6;
    det.push_back(
        ReportItem::Label("lblTitulo" + std::to_string(i + 1), "", QRectF(x, y, 62, 4), normal));
  }
  rotulo(det, "lblDestinatario", "Destinatário", 0, 21, 40);
  moldura(det, "shpDestinatario", 25, 32);
  rotulo(det, "lblNome", "Nome / Razão Social", 2, 26, 60);
  campo(det, "RAZAO_SOCIAL_CLIENTE", 2, 30, 120);
  rotulo(det, "lblCnpj", "CNPJ/CPF", 126, 26, 30);
  campo(det, "CGC_CLIENTE", 126, 30, 40);
  rotulo(det, "lblEmissao", "Data da emissão", 168, 26, 28);
  campo(det, "DATA_EMISSAO", 168, 30, 28, "dd/mm/yyyy");
  rotulo(det, "lblEndereco", "Endereço", 2, 36, 30);
  campo(det, "ENDERECO_CLIENTE", 2, 40, 90);
  rotulo(det, "lblBairro", "Bairro", 94, 36, 30);
  campo(det, "BAIRRO_CLIENTE", 94, 40, 50);
  rotulo(det, "lblCep", "CEP", 146, 36, 20);
  campo(det, "CEP_CLIENTE", 146, 40, 20);
  rotulo(det, "lblSaida", "Data saída", 168, 36, 28);
  campo(det, "DATA_SAIDA", 168, 40, 28, "dd/mm/yyyy");
  rotulo(det, "lblCidade", "Município", 2, 46, 30);
  campo(det, "CIDADE_CLIENTE", 2, 50, 60);
  rotulo(det, "lblFone", "Fone", 64, 46, 20);
  campo(det, "FONE_CLIENTE", 64, 50, 30);
  rotulo(det, "lblUf", "UF", 96, 46, 8);
  campo(det, "UF_CLIENTE", 96, 50, 8);
  rotulo(det, "lblInscricao", "Inscrição Estadual", 106, 46, 40);
  campo(det, "INSCRICAO_CLIENTE", 106, 50, 40);
  rotulo(det, "lblHora", "Hora da saída", 168, 46, 28);
  campo(det, "HORA_SAIDA", 168, 50, 28);
  rotulo(det, "lblProdutos", "Dados do Produto", 0, 60, 60);
  // These are headings only. Their x positions and widths repeat those of the item fields in the
  // sub-report below, so moving a column means changing both places.
  const struct {
    const char* nome;
    const char* texto;
    double x, largura;
  } colunas[] = {{"lblCod", "Cód. Prod.", 0, 18},     {"lblDesc", "Descrição dos Produtos", 20, 70},
                 {"lblQtde", "Quantidade", 92, 18},   {"lblPeso", "Peso", 112, 18},
                 {"lblUnid", "Unid.", 132, 10},       {"lblUnit", "Valor Unitário", 144, 24},
                 {"lblTotal", "Valor Total", 170, 26}};
  for (const auto& c : colunas) rotulo(det, c.nome, c.texto, c.x, 66, c.largura);
  det.push_back(ReportItem::Line("linProdutos", QRectF(0, 71, w, 0)));
  // Runs for each document and reopens both detail queries with its key. The item query has to be
  // open here, before the sub-report walks its rows. doc, titulos and itens are captured by
  // reference, so they must live as long as the report is printed.
  rp.detail.BeforePrint = [&doc, &titulos, &itens](print::Band& banda) {
    const Variant nota = doc.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
    titulos.Close();
    titulos.ParamByName("sequencial_nota").SetValue(nota);
    titulos.Open();
    itens.Close();
    itens.ParamByName("sequencial_nota").SetValue(nota);
    int i = 0;
    // Stops at the end of the titles or after the sixth label; later titles are not shown. A title
    // reads as number, due date and value, with the date left blank when null.
    for (titulos.First(); !titulos.Eof() && i < kTitulosDocumento; titulos.Next(), ++i) {
      const data::Field& vencimento = titulos.FieldByName("DVENC");
      banda.Item("lblTitulo" + std::to_string(i + 1)).text =
          titulos.FieldByName("NDUP").AsString() + "   " +
          (vencimento.IsNull() ? std::string() : DateToStr(vencimento.AsDateTime())) + "   " +
          FormatFloat("###,###,##0.00", Valor(titulos.FieldByName("VDUP")));
    }
    // The labels are reused from document to document. After one with five titles, a document with
    // two would otherwise still show the old texts in labels 3 to 5.
    for (; i < kTitulosDocumento; ++i) banda.Item("lblTitulo" + std::to_string(i + 1)).text = "";
  };

  // Only the address is stored, so the row source must stay alive until the preview has finished.
  rp.subReport.rows = &linhasItens;
  rp.subReport.detail.height = 5;
  auto& item = rp.subReport.detail.items;
  campo(item, "CODIGO_PRODUTO", 0, 0.5, 18);
  campo(item, "DESCRICAO", 20, 0.5, 70);
  campo(item, "QUANTIDADE", 92, 0.5, 18, "###,##0.000", Align::Right);
  campo(item, "PESO", 112, 0.5, 18, "###,##0.000", Align::Right);
  campo(item, "UNIDADE", 132, 0.5, 10);
  campo(item, "VALOR_UNITARIO", 144, 0.5, 24, "###,##0.0000", Align::Right);
  campo(item, "TOTAL_ITEM", 170, 0.5, 26, "###,###,##0.00", Align::Right);

  // After the items: their total and the carrier.
  rp.subReport.footer.height = 42;
  auto& rod = rp.subReport.footer.items;
  rod.push_back(ReportItem::Line("linTotal", QRectF(0, 1, w, 0)));
  rotulo(rod, "lblTotalProdutos", "Valor Total de Produtos", 120, 2, 48);
  rod.push_back(
      ReportItem::Label("lblValorProdutos", "", QRectF(170, 2, 26, 4), normal, Align::Right));
  rotulo(rod, "lblTransportador", "Transportador / Volumes Transportados", 0, 9, 90);
  moldura(rod, "shpTransportador", 13, 28);
  // The campo column only builds the label name behind "val"; it is not read from the dataset
  // here. FRETE is no column of kSqlDoc but a name for the freight text worked out in BeforePrint.
  const struct {
    const char* rotulo;
    const char* texto;
    const char* campo;
    double x, y, largura;
  } transporte[] = {
      {"lblTransp", "Nome / Razão Social", "RAZAO_SOCIAL_TRANSPORTADORA", 2, 14, 80},
      {"lblFrete", "Frete por conta", "FRETE", 84, 14, 34},
      {"lblPlaca", "Placa do Veículo", "PLACA_VEICULO", 120, 14, 24},
      {"lblUfPlaca", "UF", "UF_PLACA", 146, 14, 8},
      {"lblCnpjTransp", "CNPJ/CPF", "CGC_TRANSPORTADORA", 156, 14, 40},
      {"lblEndTransp", "Endereço", "ENDERECO_TRANSPORTADORA", 2, 23, 80},
      {"lblCidTransp", "Município", "CIDADE_TRANSPORTADORA", 84, 23, 50},
      {"lblUfTransp", "UF", "UF_TRANSPORTADORA", 136, 23, 8},
      {"lblInscTransp", "Inscrição Estadual", "INSCRICAO_TRANSPORTADORA", 156, 23, 40},
      {"lblQuantidade", "Quantidade", "QUANTIDADE_VOLUMES", 2, 32, 24},
      {"lblEspecie", "Espécie", "ESPECIE_VOLUMES", 28, 32, 30},
      {"lblMarca", "Marca", "MARCA", 60, 32, 30},
      {"lblNumero", "Número", "", 92, 32, 24},
      {"lblPesoBruto", "Peso Bruto", "PESO_BRUTO", 118, 32, 38},
      {"lblPesoLiquido", "Peso Líquido", "PESO_LIQUIDO", 158, 32, 38},
  };
  // Each value sits 4 below its caption: "Frete por conta" at y = 14 has valFRETE at y = 18. The
  // entry with an empty campo gives a label named just "val", which no code fills, so "Número"
  // prints blank.
  for (const auto& t : transporte) {
    rotulo(rod, t.rotulo, t.texto, t.x, t.y, t.largura);
    rod.push_back(ReportItem::Label(std::string("val") + t.campo, "",
                                    QRectF(t.x, t.y + 4, t.largura, 4), normal));
  }
  // Looks the labels up by the names built in the loop above, so an entry renamed in the table
  // must be renamed here too.
  rp.subReport.footer.BeforePrint = [&doc](print::Band& banda) {
    // The total comes from the invoice's own TOTAL_PRODUTOS; it is not added up from the printed
    // items.
    banda.Item("lblValorProdutos").text =
        FormatFloat("###,###,##0.00", Valor(doc.FieldByName("TOTAL_PRODUTOS")));
    // Text columns are copied as they are. The quantity and the weights are set apart below
    // because they need a number format, and a null one prints as zero.
    for (const char* c :
         {"RAZAO_SOCIAL_TRANSPORTADORA", "PLACA_VEICULO", "UF_PLACA", "CGC_TRANSPORTADORA",
          "ENDERECO_TRANSPORTADORA", "CIDADE_TRANSPORTADORA", "UF_TRANSPORTADORA",
          "INSCRICAO_TRANSPORTADORA", "ESPECIE_VOLUMES", "MARCA"})
      banda.Item(std::string("val") + c).text = doc.FieldByName(c).AsString();
    // kSqlDoc has already turned the freight type into 1 for 'C' and 2 for anything else, null
    // included.
    banda.Item("valFRETE").text =
        Valor(doc.FieldByName("TIPO_FRETE")) == 1 ? "1 - Emitente" : "2 - Destinatário";
    banda.Item("valQUANTIDADE_VOLUMES").text =
        FormatFloat("0", Valor(doc.FieldByName("QUANTIDADE_VOLUMES")));
    banda.Item("valPESO_BRUTO").text =
        FormatFloat("###,##0.000", Valor(doc.FieldByName("PESO_BRUTO")));
    banda.Item("valPESO_LIQUIDO").text =
        FormatFloat("###,##0.000", Valor(doc.FieldByName("PESO_LIQUIDO")));
  };
}

}  // namespace

// Must run before the print handlers, since they bind parameters and open these queries without
// setting their text.
void TF_Nota_Faturada::PreparaConsultasImpressao() {
  Q_ConferePedido.SQL.SetText(kSqlConferePedido);
  Q_ConfereTitulo.SQL.SetText(kSqlConfereTitulo);
  Q_Doc.SQL.SetText(kSqlDoc);
  Q_Tit.SQL.SetText(kSqlTit);
  Q_Item.SQL.SetText(kSqlItem);
}

// Compares the first invoice of the current invoice's order with the sum of the order's titles,
// and asks the user when they differ. True means the run may go on. Both queries are closed before
// the dialog opens, so none stays open while the user decides.
bool TF_Nota_Faturada::ConfereValorPedido() {
  const Variant pedido = Q_Nota_Fiscal.FieldByName("SEQUENCIAL_PEDIDO").Value();
  Q_ConferePedido.Close();
  Q_ConferePedido.ParamByName("sequencial_pedido").SetValue(pedido);
  Q_ConferePedido.Open();
  Q_ConfereTitulo.Close();
  Q_ConfereTitulo.ParamByName("sequencial_pedido").SetValue(pedido);
  Q_ConfereTitulo.Open();
  const double valorNota = Valor(Q_ConferePedido.FieldByName("VALOR_1"));
  const double valorTitulos = Valor(Q_ConfereTitulo.FieldByName("VALOR_1"));
  Q_ConferePedido.Close();
  Q_ConfereTitulo.Close();
  // Compares whole cents, so binary rounding in the sums can't raise a false mismatch. Titles of
  // 100.10 and 50.20 against an invoice of 150.30 give 15030 on both sides.
  if (std::round(valorNota * 100) == std::round(valorTitulos * 100)) return true;
  TF_Faturamento_Mensagem F_Faturamento_Mensagem(this);
  F_Faturamento_Mensagem.Label1->setText(QString::fromStdString(
      "O Valor do Pedido " + FormatFloat("0", pedido.IsNullOrEmpty() ? 0 : pedido.AsFloat()) +
      " (R$ " + FormatFloat("###,###,##0.00", valorNota) + ") não confere "));
  const std::string titulos = FormatFloat("###,###,##0.00", valorTitulos);
  // The block applies only when the parameter is 1. Without a parameter row, or with a null value,
  // the user is asked instead.
  const bool trava = !Q_Parametros.IsEmpty() &&
                     Valor(Q_Parametros.FieldByName("TRAVAR_FAT_VALOR_DIVERGENTE")) == 1;
  // With the yes button hidden, the one button left and the Enter key both give false, so a
  // blocked mismatch can't be confirmed.
  if (trava) {
    F_Faturamento_Mensagem.Label2->setText(
        QString::fromStdString("com o valor do Título (R$ " + titulos + ")!"));
    F_Faturamento_Mensagem.BitBtn3->setVisible(false);
    F_Faturamento_Mensagem.BitBtn2->setText("&Sair");
    F_Faturamento_Mensagem.BitBtn2->move(240, F_Faturamento_Mensagem.BitBtn2->y());
    F_Faturamento_Mensagem.BitBtn2->setStyleSheet("color: black;");
  } else {
    F_Faturamento_Mensagem.Label2->setText(
        QString::fromStdString("com o valor do Título (R$ " + titulos + ")! Deseja continuar?"));
    F_Faturamento_Mensagem.BitBtn3->setVisible(true);
    F_Faturamento_Mensagem.BitBtn2->setText("&Não");
    F_Faturamento_Mensagem.BitBtn2->move(320, F_Faturamento_Mensagem.BitBtn2->y());
    F_Faturamento_Mensagem.BitBtn2->setStyleSheet("color: red;");
  }
  // Closing the window without pressing a button therefore counts as no.
  F_Faturamento_Mensagem.confirma = false;
  F_Faturamento_Mensagem.ShowModal();
  return F_Faturamento_Mensagem.confirma;
}

// Picks the source of the suggested number by mode. Electronic invoicing asks the database
// function, except when utiliza_nfe is 1 and tipo_ambiente is 2. Otherwise FrigOuSoap decides
// between the company's sequence table and the highest number already used for the current
// invoice's series and species.
double TF_Nota_Faturada::SugereNumeroNota() {
  const Variant empresa(Romaneio().empresaCombo);
  Variant v;
  // The one counter's next number, as a suggestion: showing it draws none, so the series
  // billing numbers keeps no gap.
  if (utiliza_nfe != 0 && !(utiliza_nfe == 1 && tipo_ambiente == 2))
    v = conn_.SelectValue("SELECT KAPRO_MAT.PROXIMO_NUMERO_NFE(:empresa, 'NS') FROM DUAL",
                          {empresa});
  else if (!FrigOuSoap(Valor(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA"))))
    v = conn_.SelectValue(
        "SELECT MAX(SEQUENCIA_NOTA) + 1 FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE "
        "CODIGO_EMPRESA = :empresa",
        {empresa});
  else
    v = conn_.SelectValue(
        "SELECT MAX(TO_NUMBER(NOTA_SAIDA)) + 1 FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = :serie AND "
        "ESPECIE = :especie AND CODIGO_EMPRESA = :empresa",
        {Q_Nota_Fiscal.FieldByName("SERIE_CATEGORIA").Value(),
         Q_Nota_Fiscal.FieldByName("ESPECIE_CATEGORIA").Value(), empresa});
  // MAX over no rows is null, and null + 1 stays null, so a company without any number yet gets 0
  // as the suggestion.
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// An nfini of -1 is what the print run passes when no form number was asked for.
void TF_Nota_Faturada::GeraNFe(const std::vector<double>& notas, double nfini) {
  ExportaNFe(conn_, notas, "F", nfini, 1, this);
}

// The query takes its invoices from CLAUSULA_IN under key 0, so the caller fills that list first.
// Those rows must also stay in place until printing completes, because the status update reads the
// same key.
void TF_Nota_Faturada::ImprimeDocumentos() {
  // Closed first so that Open runs the query again on the current list instead of keeping an
  // earlier result.
  Q_Doc.Close();
  Q_Doc.Open();
  // Declared before the report, so they are destroyed after it; the report keeps pointers to both
  // row sources.
  print::DataSetRows documentos(Q_Doc), itens(Q_Item);
  print::BandReport ppReport_Doc;
  MontaDocumento(ppReport_Doc, Q_Doc, Q_Tit, Q_Item, itens,
                 [this] { return LogotipoEmpresa(conn_); });
  ppReport_Doc.SetRows(&documentos);
  TF_Preview F_Preview(this);
  // The invoices are marked from this callback and not after Execute, so the update depends on the
  // preview reporting a completed print.
  F_Preview.OnPrintingComplete = [this] { ppReport_DocPrintingComplete(); };
  F_Preview.Execute(ppReport_Doc);
  Q_Item.Close();
  Q_Tit.Close();
  Q_Doc.Close();
}

void TF_Nota_Faturada::ppReport_DocPrintingComplete() {
  // Repeats the category condition of the report query. Key 0 can also hold invoices that did not
  // print as documents, and those must keep their situation.
  conn_.ExecSQL(
      "UPDATE /*PRG 4492*/ KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA IN "
      "(SELECT CI.NUMERO FROM KAPRO.CLAUSULA_IN CI WHERE CI.CHAVE = 0) AND "
      "SEQUENCIAL_CATEGORIA_PEDIDO IN (SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO CP WHERE CP.GERA_DOC_SEM_VALIDADE_FISCAL = 1)");
  // Commits whatever transaction is open on the connection, including work started before the
  // print.
  if (conn_.InTransaction()) conn_.Commit();
}

// Runs the print routine named in the given configuration column. The list's state is copied into
// a contract object, the routine works on that object, and the fields it may change are copied
// back. Only a failure to load the routine becomes a message here; other exceptions reach the
// caller.
void TF_Nota_Faturada::ChamaRotinaImpressao(TipoRotina tipo, const char* coluna) {
  try {
    const Variant nome = LeConfiguracao(conn_, coluna);
    // The cast is unchecked: a resolved routine must really have the ExportaNotaSaida signature. A
    // null configuration is passed on as an empty name.
    auto rotina = reinterpret_cast<ExportaNotaSaida>(
        ResolveRotina(tipo, nome.IsNullOrEmpty() ? "" : nome.AsString()));
    // The routines read the form through the prints' contract, on the list's state.
    prints::saida::NotasFaturadas form(
        conn_, print::DefaultTextPrinterServices(),
        Q_Nota_Fiscal.IsEmpty() ? 0 : Valor(Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA")));
    // Values are copied, so a field the routine needs must be assigned here before the call.
    form.sql_impressao = sql_impressao;
    form.clausula_in = clausula_in;
    form.controla_formulario = controla_formulario;
    form.numero_nota_inicial = numero_nota_inicial;
    form.sql_impressao_duplicata = sql_impressao_duplicata;
    form.VerificouCondEspeciais = VerificouCondEspeciais;
    rotina(&form);
    // Skipped when the routine throws, so the list then keeps its earlier values.
    numero_nota_inicial = form.numero_nota_inicial;
    VerificouCondEspeciais = form.VerificouCondEspeciais;
    CondEspeciais = form.CondEspeciais;
    extenso = form.extenso;
  } catch (const ErroCarregandoDll&) {
    ui::MessageDlg(MensagemFalhaRotina(tipo), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

// First sorts the selected invoices into the lists that the print routes read, then settles the
// form number, then prints. Leaving early on a failed check skips both the printing and the
// refresh at the end.
void TF_Nota_Faturada::b_imprime_notaClick() {
  const std::vector<int> marcadas = SelecaoComAtual();
  if (marcadas.empty()) return;
  std::vector<double> nfe;
  bool documento = false;
  clausula_in.clear();
  // Rows left under key 0 by an earlier run would otherwise be printed along with this selection.
  LimpaClausulaIn(conn_, 0);
  // The loop moves the list's own cursor, so the position is remembered and the bound controls are
  // detached meanwhile.
  const int atual = Q_Nota_Fiscal.RecNo();
  Q_Nota_Fiscal.DisableControls();
  bool confere = true;
  try {
    for (int posicao : marcadas) {
      Q_Nota_Fiscal.SetRecNo(posicao + 1);
      if (Cancelada(Q_Nota_Fiscal)) continue;
      const double id = Valor(Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA"));
      const bool frig = FrigOuSoap(Valor(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA")));
      // Where FrigOuSoap holds, the key goes to the CLAUSULA_IN table; other companies use the
      // comma-separated string. Keys 10 and 12 give "10,12", with no leading comma.
      if (frig)
        InsereClausulaIn(conn_, 0, Variant(id));
      else
        clausula_in += (clausula_in.empty() ? "" : ",") + FormatFloat("0", id);
      // A null flag reads as 0 through Valor, so such an invoice goes the NF-e way.
      const double geraDoc = Valor(Q_Nota_Fiscal.FieldByName("GERA_DOC_SEM_VALIDADE_FISCAL"));
      // With tipo_ambiente 2 every invoice that gets this far is exported as NF-e. With 1, only
      // those whose category gives no document without fiscal validity are.
      if (utiliza_nfe == 1 && (tipo_ambiente == 2 || (tipo_ambiente == 1 && geraDoc == 0)))
        nfe.push_back(id);
      // One such invoice is enough to call for the document report, which finds the invoices
      // itself by category.
      if (utiliza_nfe == 1 && tipo_ambiente == 1 && geraDoc == 1) documento = true;
      // The value check stands last in the condition because it runs two queries and may show a
      // dialog; the cheaper tests rule out most needless calls. One refusal stops the whole run,
      // not just that invoice.
      if (frig && Q_Nota_Fiscal.FieldByName("CODIGO_PAIS").AsString() == "55" &&
          Q_Nota_Fiscal.FieldByName("OPERACAO_PEDIDO").AsString() != "B" &&
          Valor(Q_Nota_Fiscal.FieldByName("EXISTE_TITULO")) != 0 && !ConfereValorPedido()) {
        confere = false;
        break;
      }
    }
  } catch (...) {
    // Restores the cursor and the bound controls before passing the error on, or the grid would
    // stay detached from its data.
    Q_Nota_Fiscal.SetRecNo(atual);
    Q_Nota_Fiscal.EnableControls();
    throw;
  }
  // More than cosmetic: the number suggestion and the duplicate check below read company, series
  // and species from the current row, so it must be the user's row again.
  Q_Nota_Fiscal.SetRecNo(atual);
  Q_Nota_Fiscal.EnableControls();
  if (!confere) return;

  TF_Numero_Nota F_Numero_Nota(*this, this);
  // With controla_formulario at 0 the run prints without asking for a number. Above 0 the dialog
  // decides, and a negative value leaves this false, so nothing prints.
  bool imprime = controla_formulario == 0;
  if (controla_formulario > 0) {
    // Has to be set before the dialog is shown, since its FormShow copies the suggestion into the
    // edit.
    v_numero_aux = SugereNumeroNota();
    F_Numero_Nota.ShowModal();
    double digitado = 0;
    // v_aux holds the typed text whichever button closed the dialog, so the number is checked
    // before ok is looked at.
    if (!TryStrToFloat(v_aux, digitado)) {
      ui::MessageDlg("Número Inválido!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      return;
    }
    numero_nota_inicial = digitado;
    // These are the modes in which the configured pre-printed routine runs, so only here is the
    // typed number compared with the suggestion.
    if (utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2)) {
      // A suggestion of 120 accepted as it stands asks nothing, while typing 125 brings up the
      // question; any answer but yes ends the run.
      if (v_numero_aux != numero_nota_inicial &&
          ui::MessageDlg("A última Nota de Saída impressa foi a " + FormatFloat("0", v_numero_aux) +
                             "\nConfirma a Impressão da Nota de número: " +
                             FormatFloat("0", numero_nota_inicial) + "?",
                         ui::MsgDlgType::Confirmation,
                         {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
        return;
      // The number counts as taken only within the same company, series and species, so the same
      // number in another series passes.
      if (FrigOuSoap(Valor(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA")))) {
        const Variant existe = conn_.SelectValue(
            "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = :nota AND "
            "CODIGO_EMPRESA = :empresa AND SERIE = :serie AND ESPECIE = :especie",
            {Variant(FormatFloat("0", numero_nota_inicial)), Variant(Romaneio().empresaCombo),
             Q_Nota_Fiscal.FieldByName("SERIE_CATEGORIA").Value(),
             Q_Nota_Fiscal.FieldByName("ESPECIE_CATEGORIA").Value()});
        if (!existe.IsNullOrEmpty() && existe.AsFloat() > 0) {
          ui::MessageDlg(" Já existe uma Nota impressa com este mesmo número!",
                         ui::MsgDlgType::Error, {ui::ModalResult::Ok});
          return;
        }
      }
    }
    // Cancel ends here with false: nothing prints, but the list is still refreshed below.
    imprime = F_Numero_Nota.ok;
  }
  if (imprime) {
    // The modes overlap. With utiliza_nfe 1, tipo_ambiente 1 exports the NF-e and may print
    // documents, while 2 exports and also runs the pre-printed routine. With utiliza_nfe 0 only
    // the routine runs.
    if (utiliza_nfe == 1 && (tipo_ambiente == 1 || tipo_ambiente == 2)) {
      GeraNFe(nfe, controla_formulario <= 0 ? -1 : numero_nota_inicial);
      // Reached with documento set only when tipo_ambiente is 1, as the loop above sets it in no
      // other mode.
      if (documento) ImprimeDocumentos();
    }
    if (utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2))
      ChamaRotinaImpressao(TipoRotina::ImpressaoNotaSaida, "imprime_nota_saida");
  }
  // Reloads the load list's invoices, since printing can change their situation.
  Ativa_Query(Romaneio().romaneio);
}

// Prints the duplicatas of the marked invoices through the configured routine. An empty selection
// ends with a message, unlike the invoice print, which just returns.
void TF_Nota_Faturada::b_imprime_duplicataClick() {
  const std::vector<int> marcadas = DBGrid1->SelectedPositions();
  if (marcadas.empty()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar a(s) duplicata(s) !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  // Both keys are emptied before the loop fills them, so no invoice from an earlier run slips in.
  LimpaClausulaIn(conn_, 1);
  clausula_in.clear();
  LimpaClausulaIn(conn_, 0);
  Q_Nota_Fiscal.DisableControls();
  bool alguma = false;
  for (int posicao : marcadas) {
    Q_Nota_Fiscal.SetRecNo(posicao + 1);
    if (Cancelada(Q_Nota_Fiscal)) continue;
    alguma = true;
    const Variant id = Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
    // Every printable invoice goes under key 1, whatever its company. The second list depends on
    // FrigOuSoap as in the invoice print: key 0 or the comma-separated string.
    InsereClausulaIn(conn_, 1, id);
    if (FrigOuSoap(Valor(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA"))))
      InsereClausulaIn(conn_, 0, id);
    else
      clausula_in += (clausula_in.empty() ? "" : ",") + FormatFloat("0", id.AsFloat());
  }
  Q_Nota_Fiscal.EnableControls();
  if (!alguma) return;  // only cancelled or denied invoices: no duplicata to print
  // The routine receives this flag and hands it back, so a value left by the previous run is
  // cleared before the call.
  VerificouCondEspeciais = false;
  ChamaRotinaImpressao(TipoRotina::ImpressaoDuplicata, "imprime_duplicata");
}

}  // namespace kapro::faturamento
