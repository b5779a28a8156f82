/*
 * Edits one reference from an order item to an inbound invoice, working directly on the item
 * form's reference data set. The invoice key can be typed or picked from a search of invoices with
 * a balance left; both ways end in the same exit handler, which checks the key and copies the
 * invoice's number, date, series, species and supplier into the reference. The search depends on
 * the current item record for its product and item key.
 */
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheProduto.h"

namespace kapro {

namespace {

// Null and empty both count as zero, so the keys built into the SQL of SqlNotas are always numbers
// and the text stays well formed.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

ui::DBEdit* Campo(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBEdit(nome, pai), ds, coluna);
}

// Display-only counterpart of Campo, used for the invoice data that the user doesn't type but
// edtNotaEntradaExit fills in.
ui::DBText* Texto(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBText(nome, pai), ds, coluna);
}

// Export-purpose items of inbound invoices (operation natures 1501 and 2501).
const char* const kFinalidadeExportacao = "TRUNC(IE.CODIGO_NATUREZA_OPERACAO) IN (1501, 2501)";

}  // namespace

TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(
    TF_DigitacaoPedidoDetalheProduto& item)
    : TF_DetailGrid5(&item), item_(item) {
  setObjectName("F_DigitacaoPedidoDetalheProdutoExportacao");
  SetCaption("Detalhe Itens Exportação");
  data::DataSource* ds = &item.DS_ItemPedidoExportacao;
  QWidget* c = Client();
  edtNumeroRE = Campo(ds, "edtNumeroRE", "NUMERO_RE", c);
  edtNotaEntrada = Campo(ds, "edtNotaEntrada", "SEQUENCIAL_NOTA_ENTRADA", c);
  btnNE = new ui::SpeedButton("btnNE", "", c);
  ui::SetGlyph(btnNE, ui::Glyph::Ellipsis);
  edtQuantidadeExportada = Campo(ds, "edtQuantidadeExportada", "QUANTIDADE_EXPORTADA", c);
  ui::Lay(
      c,
      ui::Column(
          {ui::Fields(
               {{"lblNumeroRE", "Número R.E.", {ui::Chars(edtNumeroRE, 16)}},
                {"lblNotaEntrada", "Chave Nota de Entrada", {ui::Chars(edtNotaEntrada, 10), btnNE}},
                {"lblDocumento",
                 "Nota de Entrada",
                 {ui::Chars(Texto(ds, "txtNotaEntrada", "NOTA_ENTRADA", c), 12)}},
                {"lblSerie", "Série", {ui::Chars(Texto(ds, "txtSerie", "SERIE", c), 6)}},
                {"lblDataEntrada",
                 "Data de Entrada",
                 {ui::Chars(Texto(ds, "txtDataEntrada", "DATA_ENTRADA", c), 10)}},
                {"lblFornecedor",
                 "Fornecedor",
                 {ui::Grow(Texto(ds, "txtFornecedor", "FORNECEDOR", c))}},
                {"lblQuantidadeExportada",
                 "Quantidade Exportada",
                 {ui::Chars(edtQuantidadeExportada, 14)}}}),
           ui::Stretch()}));
  // Handlers go through RunAction instead of being called directly, and both capture this, so they
  // must not outlive the form.
  btnNE->OnClick = [this] { RunAction([this] { btnNEClick(); }); };
  edtNotaEntrada->OnExit = [this] { RunAction([this] { edtNotaEntradaExit(); }); };
  edtNotaEntrada->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      // Clearing the key marks F3 as handled, so it isn't processed again after the search closes.
      key = 0;
      btnNE->Click();
    }
  };
  resize(520, 300);
}

TF_DigitacaoPedidoDetalheProdutoExportacao::~TF_DigitacaoPedidoDetalheProdutoExportacao() {
  // The handlers use item_ and the controls, so the controls are destroyed here, before the
  // members of this class go away.
  DestroyControls();
}

// Builds the invoice search. The balance is the quantity received minus what issued outbound
// invoices exported and minus what orders that are not cancelled already reference, for the same
// invoice and material: 100 received, 30 exported and 50 referenced leave 20. Rows at zero or
// below drop out. NVL around the order status keeps orders with a null status in the sum, since
// comparing null with 'C' would exclude them. The outer select exists so that the computed balance
// can be filtered by its alias.
std::string TF_DigitacaoPedidoDetalheProdutoExportacao::SqlNotas() const {
  data::Query& it = item_.Dono().Q_Item_Pedido;
  const std::string item = FormatFloat("0", Num(it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value()));
  // The product code is matched through its material, because the invoice items are stored by
  // material and not by product.
  const std::string produto = FormatFloat("0", Num(it.FieldByName("CODIGO_PRODUTO").Value()));
  return "SELECT T.SEQUENCIAL_NOTA_ENTRADA \"Código\", T.DATA_ENTRADA \"Data Entrada\", "
         "T.ESPECIE \"Espécie\", T.SERIE \"Série\", T.NOTA_ENTRADA \"Documento\", T.FORNECEDOR "
         "\"Fornecedor\", T.QUANTIDADE \"Quantidade Compra\", T.UNIDADE \"Unidade Medida\", "
         "T.SALDO \"Saldo\" FROM (SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.DATA_ENTRADA, NE.ESPECIE, "
         "NE.SERIE, NE.NOTA_ENTRADA, NE.CODIGO_FORNECEDOR || '-' || FO.RAZAO_SOCIAL FORNECEDOR, "
         "IE.QUANTIDADE, NVL(IE.UNIDADE_ENTRADA, IE.CODIGO_UNIDADE_MEDIDA) UNIDADE, "
         "NVL(IE.QUANTIDADE, 0) - NVL((SELECT SUM(EX.QUANTIDADE_EXPORTADA) FROM "
         "KAPRO_MAT.ITEM_NOTA_EXPORTACAO EX JOIN KAPRO_MAT.ITEM_NOTA_SERVICO INS ON "
         "INS.SEQUENCIAL_ITEM_NOTA_SERVICO = EX.SEQUENCIAL_ITEM_NOTA_SERVICO JOIN "
         "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = INS.SEQUENCIAL_NOTA_SAIDA WHERE "
         "NS.SITUACAO = 'I' AND EX.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND "
         "EX.CODIGO_MATERIAL = IE.CODIGO_MATERIAL), 0) - NVL((SELECT SUM(PX.QUANTIDADE_EXPORTADA) "
         "FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO PX JOIN KAPRO_VEN.ITEM_PEDIDO IP ON "
         "IP.SEQUENCIAL_ITEM = PX.SEQUENCIAL_ITEM JOIN KAPRO_VEN.PEDIDO PE ON "
         "PE.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO WHERE NVL(PE.SITUACAO, ' ') <> 'C' AND "
         "PX.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND PX.CODIGO_MATERIAL = "
         "IE.CODIGO_MATERIAL), 0) SALDO FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN "
         "KAPRO_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA "
         "JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = IE.CODIGO_MATERIAL LEFT JOIN "
         "KAPRO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE " +
         std::string(kFinalidadeExportacao) + " AND PR.CODIGO_PRODUTO = " + produto +
         " AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO RX WHERE "
         "RX.SEQUENCIAL_ITEM = " +
         item +
         " AND RX.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND RX.CODIGO_MATERIAL = "
         "IE.CODIGO_MATERIAL)) T WHERE T.SALDO > 0 ORDER BY T.DATA_ENTRADA, "
         "T.SEQUENCIAL_NOTA_ENTRADA";
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::btnNEClick() {
  edtNotaEntrada->setFocus();
  TF_PesquisaGlobal5 pesquisa(&item_.Dono().Conexao(), this);
  PesquisaArgs a;
  a.SQL = SqlNotas();
  // Takes the first column of SqlNotas, the invoice key, as the result; changing the column order
  // there would change what is stored here.
  a.ResultField = 1;
  a.Style = pgSingle;
  const Variant escolhida = pesquisa.Open(a);
  if (escolhida.IsNullOrEmpty()) return;
  // The key goes into the data set and not into the edit, and the exit handler is then called to
  // check it and load the rest of the invoice data.
  item_.Q_ItemPedidoExportacao.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetValue(escolhida);
  edtNotaEntradaExit();
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::edtNotaEntradaExit() {
  // The key is read from the data set below, so text still sitting in the edit has to be moved
  // there first.
  edtNotaEntrada->UpdateRecord();
  data::Query& q = item_.Q_ItemPedidoExportacao;
  const Variant nota = q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
  // An empty key is not an error here; the user can leave the field without choosing an invoice.
  if (nota.IsNullOrEmpty()) return;
  // EXISTS, not a join, keeps the result at one row even when several items of the invoice
  // qualify. The left join still finds an invoice whose supplier is not registered.
  auto st = item_.Dono().Conexao().Prepare(
      "SELECT NE.NOTA_ENTRADA, NE.DATA_ENTRADA, NE.SERIE, NE.ESPECIE, NE.CODIGO_FORNECEDOR || '-' "
      "|| FO.RAZAO_SOCIAL FROM KAPRO_MAT.NOTA_ENTRADA NE LEFT JOIN KAPRO_MAT.FORNECEDOR FO ON "
      "FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
      "EXISTS (SELECT 1 FROM KAPRO_MAT.ITEM_ENTRADA IE WHERE IE.SEQUENCIAL_NOTA_ENTRADA = "
      "NE.SEQUENCIAL_NOTA_ENTRADA AND " +
      std::string(kFinalidadeExportacao) + ")");
  st->SetParam("NOTA", nota);
  st->Execute();
  if (!st->Next()) {
    // Closed before the message, so no statement stays open while the user reads it, and before
    // Abort leaves the method.
    st->Close();
    ui::MessageDlg(
        "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por "
        "favor verifique!",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  // Same order as the columns of the SELECT above, since values are copied by position. A column
  // added or moved there needs the same change here and in the loop's limit.
  const char* campos[] = {"NOTA_ENTRADA", "DATA_ENTRADA", "SERIE", "ESPECIE", "FORNECEDOR"};
  for (int i = 0; i < 5; ++i) q.FieldByName(campos[i]).SetValue(st->Value(i));
  st->Close();
}

}  // namespace kapro
