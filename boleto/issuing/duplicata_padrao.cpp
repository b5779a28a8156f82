/*
 * Prints the duplicata, a trade bill, of each title of the selected invoices, as two copies on one
 * detail band with a cutting line between them. The constructor lays out the band once; Imprime
 * opens the query and runs the preview, which draws its values through Linhas, where the amount in
 * words is worked out and the CNPJ is formatted. The invoices must be in KAPRO.CLAUSULA_IN under
 * key 8, and the permitted companies in KAPRO.EMPRESAS_PERMITIDAS, before Imprime is called.
 */
#include "boleto/issuing/duplicata_padrao.h"

#include <QByteArray>

#include "core/Rotinas.h"
#include "core/extenso.h"
#include "framework/reports/U_Preview.h"

namespace kapro {

namespace {

using print::Align;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

// The titles of the invoices under key 8: those linked to the invoice (their own value) and
// those linked to its sales order only (the invoice's total).
constexpr const char* kSqlDuplicata = R"SQL(/*PRG# 9070*/
SELECT * FROM (
SELECT EMP.RAZAO_SOCIAL EMPRESA, EMP.ENDERECO || ' ' || EMP.NUMERO ENDERECO_EMPRESA,
  EMP.BAIRRO BAIRRO_EMPRESA,
  EMP.CIDADE || '-' || EMP.UF || '             Fone ' || EMP.FONE CIDADE_FONE_EMPRESA,
  'Insc. CNPJ: ' || EMP.CGC || '             Insc. Est.: ' || EMP.INSCRICAO_ESTADUAL
    CNPJ_INSC_EMPRESA,
  NS.NOTA_SAIDA NUMERO_FATURA, NS.VALOR_TOTAL VALOR_FATURA, TR.NUMERO_TITULO NUMERO_DUPLICATA,
  CASE WHEN R.SEQUENCIAL_NOTA_SAIDA IS NULL THEN NS.VALOR_TOTAL ELSE TR.VALOR END VALOR_DUPLICATA,
  TR.DATA_EMISSAO, TR.DATA_VENCIMENTO, TR.DESCONTO, TR.DATA_DESCONTO,
  CLI.RAZAO_SOCIAL SACADO, CLI.ENDERECO || ' ' || CLI.NUMERO ENDERECO, CLI.CIDADE, CLI.UF,
  CLI.CEP, CLI.CGC CNPJ, CLI.INSCRICAO_ESTADUAL, NS.SEQUENCIAL_NOTA_SAIDA, EMP.LOGOTIPO,
  'Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que ' ||
  'pagarei à ' || EMP.RAZAO_SOCIAL || '., ou à sua ordem na praça e vencimento acima indicados.'
    MENSAGEM,
  TR.SEQUENCIAL_TITULO_RECEBER
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  ON R.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
  OR (R.SEQUENCIAL_NOTA_SAIDA IS NULL AND R.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO)
JOIN KAPRO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = TR.CODIGO_CLIENTE
JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = TR.CODIGO_EMPRESA
WHERE NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 8)
  AND TR.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS)
) D ORDER BY D.SACADO, D.NUMERO_FATURA, D.DATA_VENCIMENTO)SQL";

// One copy of the duplicata, `y` millimetres from the top of the band.
void Via(print::Band& b, double y, double w, const std::string& via) {
  const ReportFont normal{"Arial", 8};
  const ReportFont negrito{"Arial", 8, true};
  const ReportFont titulo{"Arial", 11, true};
  // The count of items already in the band makes each label's name unique. In the first copy the
  // logo and five fields come before the first label, which is therefore "lbl1ª Via6".
  auto rotulo = [&](const std::string& texto, double x, double dy, double largura,
                    const ReportFont& f = {"Arial", 8, true}, Align a = Align::Left) {
    b.items.push_back(ReportItem::Label("lbl" + via + std::to_string(b.items.size()), texto,
                                        QRectF(x, y + dy, largura, 4), f, a));
  };
  // The item's name carries the copy's text so that the two copies differ, while the data field
  // keeps the bare column name, so both read the same value.
  auto campo = [&](const char* nome, double x, double dy, double largura, const char* formato = "",
                   Align a = Align::Left, const ReportFont& f = {"Arial", 8}) {
    ReportItem i =
        ReportItem::Field(std::string(nome) + via, nome, QRectF(x, y + dy, largura, 4), f, a);
    i.format = formato;
    b.items.push_back(i);
  };
  // Only the place of the logo is set here; the picture depends on the title's company and is
  // filled in before each band prints.
  ReportItem logo;
  logo.name = "imgLogotipo" + via;
  logo.kind = ItemKind::Image;
  logo.rect = QRectF(0, y, 30, 18);
  b.items.push_back(logo);
  campo("EMPRESA", 32, 0, 120, "", Align::Left, titulo);
  campo("ENDERECO_EMPRESA", 32, 5, 120);
  campo("BAIRRO_EMPRESA", 32, 9, 120);
  campo("CIDADE_FONE_EMPRESA", 32, 13, 120);
  campo("CNPJ_INSC_EMPRESA", 32, 17, 150);
  rotulo(via, w - 25, 0, 25, titulo, Align::Right);
  rotulo("DATA DE EMISSÃO:", w - 62, 10, 32);
  campo("DATA_EMISSAO", w - 28, 10, 28, "dd/mm/yyyy", Align::Right);

  b.items.push_back(ReportItem::Line("lnTopo" + via, QRectF(0, y + 23, w, 0)));
  // The table's columns start at 0 (invoice), 60 (duplicata), 120 (due date) and 155 (space for
  // the bank, up to the band's edge). The first two are split into a value and a number of 30 mm
  // each, so headings, subheadings and fields must be moved together.
  rotulo("F A T U R A", 0, 24, 60, titulo, Align::Center);
  rotulo("D U P L I C A T A", 60, 24, 60, titulo, Align::Center);
  rotulo("VENCIMENTO", 120, 24, 35, negrito, Align::Center);
  rotulo("Para uso da Instituição Financeira", 155, 24, w - 155, negrito, Align::Center);
  rotulo("Valor R$", 0, 29, 30, normal, Align::Center);
  rotulo("Número", 30, 29, 30, normal, Align::Center);
  rotulo("Valor R$", 60, 29, 30, normal, Align::Center);
  rotulo("N° Ordem", 90, 29, 30, normal, Align::Center);
  // The part of the mask after the semicolon is for negative amounts, printed with a leading minus
  // sign.
  campo("VALOR_FATURA", 0, 34, 30, "#,0.00;-#,0.00", Align::Center);
  campo("NUMERO_FATURA", 30, 34, 30, "", Align::Center);
  campo("VALOR_DUPLICATA", 60, 34, 30, "#,0.00;-#,0.00", Align::Center);
  campo("NUMERO_DUPLICATA", 90, 34, 30, "", Align::Center);
  campo("DATA_VENCIMENTO", 120, 34, 35, "dd/mm/yyyy", Align::Center);
  b.items.push_back(ReportItem::Line("lnValores" + via, QRectF(0, y + 39, w, 0)));

  rotulo("Desconto de ", 0, 41, 22);
  campo("DESCONTO", 22, 41, 25, "#,0.00;-#,0.00");
  rotulo("até", 48, 41, 8);
  campo("DATA_DESCONTO", 56, 41, 25, "dd/mm/yyyy");

  rotulo("Nome Sacado:", 0, 47, 26);
  campo("SACADO", 26, 47, w - 26);
  rotulo("Endereço:", 0, 51, 26);
  campo("ENDERECO", 26, 51, w - 26);
  rotulo("Município:", 0, 55, 26);
  campo("CIDADE", 26, 55, 70);
  rotulo("Estado:", 100, 55, 14);
  campo("UF", 114, 55, 10);
  rotulo("Cep:", 130, 55, 10);
  campo("CEP", 140, 55, 30);
  rotulo("Praça Pagto.:", 0, 59, 26);
  // The place of payment is the customer's own city, the same column as the Município above.
  campo("CIDADE", 26, 59, 70);
  rotulo("Insc. CNPJ N°:", 0, 63, 26);
  campo("CNPJ", 26, 63, 60);
  rotulo("Inscr. Est. N°:", 100, 63, 26);
  campo("INSCRICAO_ESTADUAL", 126, 63, 50);

  rotulo("VALOR POR", 0, 69, 24);
  rotulo("EXTENSO", 0, 73, 24);
  // VALOR_EXTENSO is not a column of the query; Linhas computes it. This item and the message
  // below are built by hand because campo gives a height of 4 mm without wrapping, and these texts
  // may need two lines. They take 69 to 77 and 80 to 88 mm, clear of the signature block at 96.
  ReportItem extenso = ReportItem::Field("VALOR_EXTENSO" + via, "VALOR_EXTENSO",
                                         QRectF(26, y + 69, w - 26, 8), normal);
  extenso.wordWrap = true;
  b.items.push_back(extenso);
  ReportItem mensagem =
      ReportItem::Field("MENSAGEM" + via, "MENSAGEM", QRectF(0, y + 80, w, 8), normal);
  mensagem.wordWrap = true;
  b.items.push_back(mensagem);

  rotulo("Em ______/_______/_______", 0, 96, 50, normal);
  rotulo("Data do Aceite", 0, 101, 50, normal);
  b.items.push_back(ReportItem::Line("lnSacado" + via, QRectF(62, y + 100, 60, 0)));
  rotulo("Assinatura do Sacado", 62, 101, 60, normal, Align::Center);
  b.items.push_back(ReportItem::Line("lnEmitente" + via, QRectF(130, y + 100, w - 130, 0)));
  campo("EMPRESA", 130, 101, w - 130, "", Align::Center);
  rotulo("Assinatura do emitente", 130, 105, w - 130, normal, Align::Center);
}

}  // namespace

// The words are made from VALOR_DUPLICATA, the same value that is printed in figures, so the two
// agree. A null amount is written out as zero, between the asterisks like any other.
Variant DuplicataPadrao::Linhas::Value(const std::string& field) const {
  if (field != "VALOR_EXTENSO") return DataSetRows::Value(field);
  const Variant valor = DataSetRows::Value("VALOR_DUPLICATA");
  return Variant("**" + TExtenso{valor.IsNullOrEmpty() ? 0 : valor.AsFloat()}.Text() + "**");
}

// VALOR_EXTENSO has to go through Value here too, since the data set has no such column. An empty
// CNPJ stays empty instead of being formatted.
std::string DuplicataPadrao::Linhas::Text(const std::string& field) const {
  if (field == "VALOR_EXTENSO") return Value(field).AsString();
  if (field == "CNPJ") {
    std::string cnpj = DataSetRows::Text(field);
    return cnpj.empty() ? cnpj : FormataCNPJ(cnpj);
  }
  return DataSetRows::Text(field);
}

// The report keeps a pointer to linhas_, and the print callback captures this, so the object must
// stay at the same address for as long as its report is used.
DuplicataPadrao::DuplicataPadrao(db::Connection& conn) : Q_Duplicata(&conn), linhas_(Q_Duplicata) {
  Q_Duplicata.SQL.SetText(kSqlDuplicata);
  print::BandReport& r = ppRpDuplicata;
  r.marginLeft = r.marginTop = r.marginRight = r.marginBottom = 6.35;
  // Read after the margins are set, since the items at the right edge take their position or width
  // from it.
  const double w = r.BandWidth();
  r.detail.height = 250;
  Via(r.detail, 0, w, "1ª Via");
  // The lowest item of a copy ends 109 mm below its start (105 plus a height of 4). The first copy
  // thus ends above this line at 120, and the second, starting at 128, ends at 237, within the
  // band's 250. A taller layout in Via needs these three numbers changed as well.
  ReportItem corte = ReportItem::Line("lnCorte", QRectF(0, 120, w, 0));
  r.detail.items.push_back(corte);
  Via(r.detail, 128, w, "2ª Via");
  // The logo of each title's company, on both copies.
  r.detail.BeforePrint = [this](print::Band& b) {
    // A null logo gives no bytes, the load fails and the image stays null. It is assigned all the
    // same, so that a company without a logo does not print the one of the title before it.
    const Variant v = linhas_.Value("LOGOTIPO");
    const std::string bytes = v.IsNullOrEmpty() ? std::string() : v.AsString();
    QImage logo;
    logo.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    for (ReportItem& i : b.items)
      if (i.kind == ItemKind::Image) i.image = logo;
  };
  r.SetRows(&linhas_);
}

bool DuplicataPadrao::Imprime() {
  // Closes the query on each way out, including an exception. It is declared before the preview
  // and so destroyed after it, which keeps the rows open while the preview exists.
  struct Fecha {
    data::Query& q;
    ~Fecha() { q.Close(); }
  } fecha{Q_Duplicata};
  // Closing first makes Open run the SQL again, so the invoices selected at this moment are the
  // ones printed.
  Q_Duplicata.Close();
  Q_Duplicata.Open();
  // With no title to print the preview is not opened, and false lets the caller tell the user.
  if (Q_Duplicata.IsEmpty()) return false;
  TF_Preview preview;
  preview.Execute(ppRpDuplicata);
  return true;
}

}  // namespace kapro
