/*
 * Builds the query and the printed band for the payment protocols of an inbound invoice.
 * SqlProtocolo yields one row per title under the column names that the constructor of
 * RelatorioProtocolo binds its items to. The constructor lays out a single detail band once; its
 * BeforePrint handler then adapts that band to the current row, formatting the numbers and hiding
 * empty blocks. The handler finds items by name, so renaming an item or a column means changing
 * the layout, the handler and the query together. The dataset is held by reference and has to
 * outlive the report.
 */
#include "inbound/protocolo_pagamento.h"

#include "core/Rotinas.h"
#include "framework/db/helpers.h"

namespace kapro::entrada {

namespace {

// The columns of one title of the invoice `N` (title T, its species E, supplier F, favoured
// supplier FV and bank B, category C).
const char* const kColunasProtocolo =
    "T.SEQUENCIAL_TITULO_PAGAR CHAVE, E.CODIGO_ESPECIE, T.NUMERO_TITULO TITULO, "
    "T.DATA_VENCIMENTO, T.DATA_EMISSAO, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_BANCO, "
    "T.NUMERO_TITULO_BANCO, F.CGC CNPJ_FORNECEDOR, F.CODIGO_FORNECEDOR || ' - ' || "
    "F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.NOME_FANTASIA FANTASIA_FORNECEDOR, F.ENDERECO || "
    "', ' || F.NUMERO ENDERECO_FORNECEDOR1, 'CEP ' || F.CEP || ' - ' || F.BAIRRO || ' - ' || "
    "F.CIDADE || ' - ' || F.UF ENDERECO_FORNECEDOR2, N.ESPECIE, N.NOTA_ENTRADA, N.DATA_ENTRADA "
    "DATA_ENTRADA_NOTA, C.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO CATEGORIA_NOTA, "
    "NVL(T.VALOR, T.VALOR_TITULO) VALOR_TITULO, N.VALOR_TOTAL VALOR_NOTA, T.OBSERVACAO, "
    "FV.NOME_VENDEDOR NOME_VENDEDOR_FAV, CASE WHEN NVL(FV.CODIGO_BANCO, 0) = 0 THEN NULL ELSE "
    "FV.CODIGO_BANCO || ' - ' || B.NOME END BANCO_FAV, FV.CODIGO_AGENCIA CODIGO_AGENCIA_FAV, "
    "FV.DIGITO_AGENCIA DIGITO_AGENCIA_FAV, FV.CONTA_CORRENTE_FORNECEDOR "
    "CONTA_CORRENTE_FORNECEDOR_FAV, FV.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_FAV ";

// All joins are LEFT, so a title without species, category, supplier or bank still prints. FV is
// the favoured supplier, or the title's own supplier when none is given, so the bank details at
// the foot may belong to someone other than F. The text expects the aliases T and N from the FROM
// before it and ends in a space because more SQL is appended.
const char* const kJuncoesProtocolo =
    "LEFT JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
    "T.SEQUENCIAL_ESPECIE_TITULO LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON "
    "C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA LEFT JOIN "
    "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR LEFT JOIN "
    "KAPRO_MAT.FORNECEDOR FV ON FV.CODIGO_FORNECEDOR = NVL(T.CODIGO_FAVORECIDO, "
    "T.CODIGO_FORNECEDOR) LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = FV.CODIGO_BANCO ";

}  // namespace

// The first half takes the invoice's own titles that no VENCIMENTOS_NOTA row refers to; the second
// takes the titles this invoice refers to there. A title in that table is thus left to the second
// half, and UNION ALL does not repeat it. N in the second half is the title's own invoice, which
// may differ from the one asked for or be absent.
std::string SqlProtocolo() {
  // ORDER BY 4 is a position: DATA_VENCIMENTO is the fourth entry of kColunasProtocolo, so a
  // column inserted before it would change the sort. Both halves use the same list, as a UNION
  // needs matching columns. NVL on ORIGEM keeps titles with a NULL origin, which a bare <> 'A'
  // would drop.
  return std::string("SELECT /*PRG #1754*/ ") + kColunasProtocolo +
         "FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
         "N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA " +
         kJuncoesProtocolo +
         "WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(T.ORIGEM, ' ') <> 'A' "
         "AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.VENCIMENTOS_NOTA V WHERE "
         "V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) UNION ALL SELECT " +
         kColunasProtocolo +
         "FROM KAPRO_MAT.VENCIMENTOS_NOTA V JOIN KAPRO_FIN.TITULO_PAGAR T ON "
         "T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KAPRO_MAT.NOTA_ENTRADA N "
         "ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA " +
         kJuncoesProtocolo +
         "WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(T.ORIGEM, ' ') <> "
         "'A' ORDER BY 4";
}

Variant PaisEmpresa(db::Connection& conn) {
  return LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA");
}

// With "000-###-#######;0;_" the text "0010010001234" becomes "001-001-0001234", and the shorter
// "001001" becomes "001-001-_______". Characters beyond the last place are dropped, and none is
// checked against the kind of place it fills.
std::string AplicaMascara(const std::string& mascara, const std::string& texto) {
  const size_t fim = mascara.find(';');
  const std::string campos = mascara.substr(0, fim);
  std::string branco = " ";
  if (fim != std::string::npos) {
    // The blank is the first character after the second semicolon. A mask ending there, such as
    // "000-###-#######-#;0;", keeps the space set above. The middle section is not read.
    const size_t segundo = mascara.find(';', fim + 1);
    if (segundo != std::string::npos && segundo + 1 < mascara.size())
      branco = mascara.substr(segundo + 1, 1);
  }
  std::string saida;
  size_t proximo = 0;
  for (size_t i = 0; i < campos.size(); ++i) {
    const char c = campos[i];
    // A backslash makes the next mask character a literal, so "\\0" in C++ source prints a 0 and
    // consumes no text. A backslash at the very end has nothing to escape and is printed itself.
    if (c == '\\' && i + 1 < campos.size()) {
      saida += campos[++i];
    } else if (std::string_view("09#LlAaCc").find(c) != std::string_view::npos) {
      // `proximo` moves on for places and not for literals, which is why separators do not use up
      // characters of the text.
      saida += proximo < texto.size() ? std::string(1, texto[proximo++]) : branco;
    } else {
      saida += c;
    }
  }
  return saida;
}

namespace {

using print::Align;
using print::ReportFont;
using print::ReportItem;

ReportFont Fonte(double pontos = 8, bool negrito = false, bool italico = false) {
  ReportFont f;
  f.points = pontos;
  f.bold = negrito;
  f.italic = italico;
  return f;
}

}  // namespace

// `linhas_` wraps the same dataset that `protocolo_` refers to, so the band's fields and the
// handler read the same current row.
RelatorioProtocolo::RelatorioProtocolo(data::DataSet& protocolo, const Variant& pais)
    : protocolo_(protocolo), linhas_(protocolo) {
  Title = "Protocolo de Pagamento";
  marginLeft = marginTop = marginRight = marginBottom = 6.35;
  detail.name = "ppDetailBand1";
  detail.height = 94.742;
  std::vector<ReportItem>& it = detail.items;
  ReportItem moldura;
  moldura.name = "ppShape1";
  moldura.kind = print::ItemKind::Frame;
  moldura.rect = QRectF(0, 0, BandWidth(), 92);
  it.push_back(moldura);
  // A caption right-aligned before its value, as both columns print them.
  auto par = [&](const char* nome, const char* legenda, const char* campo, double x, double y,
                 double largura, ReportFont fonte = Fonte(), const char* formato = "") {
    // The caption is named "lbl" plus the value's name, and the handler below relies on that to
    // hide the two together. The caption takes 22 from x and the value starts at x + 23: CHAVE at
    // 105 has its caption from 105 to 127 and its value from 128.
    it.push_back(ReportItem::Label(std::string("lbl") + nome, legenda, QRectF(x, y, 22, 4), Fonte(),
                                   Align::Right));
    ReportItem v = ReportItem::Field(nome, campo, QRectF(x + 23, y, largura, 4), fonte);
    v.format = formato;
    it.push_back(v);
  };
  // A value without a caption, for continuation lines and for items that sit beside another value.
  // There is no "lbl" item for these names.
  auto valor = [&](const char* nome, const char* campo, double x, double y, double largura,
                   ReportFont fonte = Fonte()) {
    it.push_back(ReportItem::Field(nome, campo, QRectF(x, y, largura, 4), fonte));
  };
  it.push_back(ReportItem::Label("lblTitulo", "Protocolo de Pagamento", QRectF(3, 5, 80, 7),
                                 Fonte(11, true)));
  par("CHAVE", "Chave:", "CHAVE", 105, 5, 25);
  valor("CODIGO_ESPECIE", "CODIGO_ESPECIE", 158, 5, 10, Fonte(8, true));
  valor("TITULO", "TITULO", 169, 5, 26, Fonte(8, true));
  par("DATA_VENCIMENTO", "Vencimento:", "DATA_VENCIMENTO", 105, 9.5, 30, Fonte(11, true));
  par("CNPJ_FORNECEDOR", "CNPJ:", "CNPJ_FORNECEDOR", 2, 16.7, 70);
  par("DATA_EMISSAO", "Emissão:", "DATA_EMISSAO", 105, 16.7, 30);
  par("RAZAO_SOCIAL_FORNECEDOR", "Fornecedor:", "RAZAO_SOCIAL_FORNECEDOR", 2, 20.6, 75);
  par("CODIGO_EMPRESA", "Empresa:", "CODIGO_EMPRESA", 105, 20.6, 30);
  valor("FANTASIA_FORNECEDOR", "FANTASIA_FORNECEDOR", 25, 24.6, 75);
  par("CODIGO_EMPRESA_LOCAL", "Empresa Local", "CODIGO_EMPRESA_LOCAL", 105, 24.6, 30);
  valor("ENDERECO_FORNECEDOR1", "ENDERECO_FORNECEDOR1", 25, 28.6, 75);
  par("CODIGO_BANCO", "Banco:", "CODIGO_BANCO", 105, 28.6, 30);
  valor("ENDERECO_FORNECEDOR2", "ENDERECO_FORNECEDOR2", 25, 32.5, 75);
  par("NUMERO_TITULO_BANCO", "Número Boleto:", "NUMERO_TITULO_BANCO", 105, 32.5, 40);
  par("ESPECIE", "Nota Entrada:", "ESPECIE", 2, 38.1, 10);
  valor("NOTA_ENTRADA", "NOTA_ENTRADA", 36, 38.1, 40);
  par("DATA_ENTRADA_NOTA", "Data Entrada:", "DATA_ENTRADA_NOTA", 2, 42.1, 30);
  ReportItem titulo = ReportItem::Field("VALOR_TITULO", "VALOR_TITULO", QRectF(140, 42.1, 55, 6),
                                        Fonte(11, true), Align::Right);
  titulo.format = "#,0.00;(#,0.00)";
  it.push_back(titulo);
  par("CATEGORIA_NOTA", "Categoria:", "CATEGORIA_NOTA", 2, 46, 75);
  par("VALOR_NOTA", "Valor Nota:", "VALOR_NOTA", 2, 50, 30, Fonte(), "#,0.00;(#,0.00)");
  ReportItem observacoes;
  observacoes.name = "ppShape2";
  observacoes.kind = print::ItemKind::Frame;
  observacoes.rect = QRectF(3, 56, 95, 18);
  it.push_back(observacoes);
  it.push_back(ReportItem::Label("lblObservacoes", "Observações", QRectF(5, 57, 40, 4),
                                 Fonte(8, false, true)));
  ReportItem memo = ReportItem::Field("OBSERVACAO", "OBSERVACAO", QRectF(5, 61, 91, 12), Fonte(7));
  memo.wordWrap = true;
  it.push_back(memo);
  par("NOME_VENDEDOR_FAV", "Vendedor:", "NOME_VENDEDOR_FAV", 105, 56, 65);
  par("BANCO_FAV", "Banco:", "BANCO_FAV", 105, 61, 65);
  par("CODIGO_AGENCIA_FAV", "Agência:", "CODIGO_AGENCIA_FAV", 105, 66, 15);
  par("DIGITO_AGENCIA_FAV", "Dígito:", "DIGITO_AGENCIA_FAV", 145, 66, 10);
  par("CONTA_CORRENTE_FORNECEDOR_FAV", "Conta:", "CONTA_CORRENTE_FORNECEDOR_FAV", 105, 71, 15);
  par("DIGITO_CONTA_CORRENTE_FAV", "Dígito:", "DIGITO_CONTA_CORRENTE_FAV", 145, 71, 10);
  // The three signatures.
  const char* assinaturas[] = {"Recepção", "Conferência", "Autorização"};
  // The signature lines start at x 8, 72 and 136, each 50.8 wide, so the last one ends at 186.8.
  for (int i = 0; i < 3; ++i) {
    const double x = 8 + i * 64;
    it.push_back(ReportItem::Line(std::string("linAssinatura") + std::to_string(i + 1),
                                  QRectF(x, 84, 50.8, 0)));
    it.push_back(ReportItem::Label(std::string("lblAssinatura") + std::to_string(i + 1),
                                   assinaturas[i], QRectF(x, 85, 50.8, 4), Fonte(), Align::Center));
  }
  it.push_back(ReportItem::Line("ppLine1", QRectF(0, 93.1, BandWidth(), 0)));
  // A company in Paraguay prints the invoice and title numbers with its masks.
  const bool paraguai = !pais.IsNullOrEmpty() && pais.AsFloat() == 5860;
  // Starting each run at zero keeps a second printing of the same object from continuing the count
  // of the first.
  BeforePrint = [this](print::BandReport&) { naPagina_ = 0; };
  // How many whole bands fit between the margins. A page height of 297 leaves 284.3, and 284.3 /
  // 94.742 is 3.0008, hence 3. The 1e-9 keeps an exact fit from being cut to one less by floating
  // point. It is worked out here once, so a page height or margin changed later does not reach it.
  const int porPagina =
      static_cast<int>((pageHeight - marginTop - marginBottom) / detail.height + 1e-9);
  // The handler runs after the constructor has returned, so the two locals are captured by value.
  // It also holds `this`, so the report must stay at the same address while it is in use.
  detail.BeforePrint = [this, paraguai, porPagina](print::Band& b) {
    // Turns a field item into a label so that the text given here is printed instead of the raw
    // column. The item stays a label for the following rows, so the text must be set for every
    // row, empty ones included, or the previous row's would remain.
    auto comoTexto = [&](const char* nome, const std::string& texto) {
      ReportItem& item = b.Item(nome);
      item.kind = print::ItemKind::Label;
      item.text = texto;
    };
    std::string cnpj = protocolo_.FieldByName("CNPJ_FORNECEDOR").AsString();
    comoTexto("CNPJ_FORNECEDOR", cnpj.empty() ? std::string() : FormataCNPJ(cnpj));
    const std::string titulo = protocolo_.FieldByName("TITULO").AsString();
    const std::string nota = protocolo_.FieldByName("NOTA_ENTRADA").AsString();
    comoTexto("TITULO", paraguai ? AplicaMascara("000-###-#######-#;0;", titulo) : titulo);
    comoTexto("NOTA_ENTRADA", paraguai ? AplicaMascara("000-###-#######;0;_", nota) : nota);
    // The last protocol of a page has no cut line under it.
    b.Item("ppLine1").visible = naPagina_ != 2;
    // The count moves on after the line's visibility is set, so it still holds the number of bands
    // before this one. At three per page it runs 0, 1, 2, 0, and the third band loses its line.
    // The guard avoids a division by zero when not even one band fits.
    naPagina_ = (naPagina_ + 1) % (porPagina > 0 ? porPagina : 1);
    const bool vendedor = !protocolo_.FieldByName("NOME_VENDEDOR_FAV").AsString().empty();
    for (const char* nome : {"lblNOME_VENDEDOR_FAV", "NOME_VENDEDOR_FAV"})
      b.Item(nome).visible = vendedor;
    // BANCO_FAV is NULL when the favoured supplier has no bank code or code 0, and then agency,
    // account and digits disappear with it. A code missing from the bank table still gives text
    // such as "12 - ", so the block stays visible.
    const bool banco = !protocolo_.FieldByName("BANCO_FAV").AsString().empty();
    for (const char* nome : {"BANCO_FAV", "CODIGO_AGENCIA_FAV", "DIGITO_AGENCIA_FAV",
                             "CONTA_CORRENTE_FORNECEDOR_FAV", "DIGITO_CONTA_CORRENTE_FAV"}) {
      // Visibility is set both ways for each row, because the same items serve all rows and a
      // hidden one would otherwise stay hidden.
      b.Item(nome).visible = banco;
      b.Item(std::string("lbl") + nome).visible = banco;
    }
  };
  SetRows(&linhas_);
}

}  // namespace kapro::entrada
