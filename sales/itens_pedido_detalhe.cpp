/*
 * Handles the items of an order on its detail form: adding, changing and deleting them, checking
 * an item before it is posted, and repricing them all for a negotiated quantity. The three item
 * buttons go through one routine that saves a pending order, runs the item dialog and reloads the
 * items. The before-post handler fills in the derived columns, refuses by exception and finally
 * moves the order's total. These paths share the order and item datasets and the pointer to the
 * open item dialog, which may be null and is tested before use.
 */
#include "sales/U_DigitacaoPedidoDetalhe.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/db/sql_text.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "sales/U_DigitacaoPedidoCorteProduto.h"
#include "sales/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "sales/U_DigitacaoPedidoListaCortesProdutos.h"
#include "sales/U_MotivoSintegra.h"
#include "sales/cartao/U_HistoricoTransacaoPagamento.h"
#include "sales/cartao/checkout_cartao.h"
#include "sales/itens/item_pedido_regras.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/consulta_sefaz_cliente.h"
#include "sales/pedido_cabecalho.h"
#include "sales/pedido_distribuicao.h"
#include "sales/pedido_entrega.h"
#include "sales/tela_pedido.h"

namespace kapro {

using namespace tela_pedido;

// The step numbers do not follow the order of execution. The credit gate and the order's total (3,
// 16, 17) come near the end because they need the item's value at its final price. Recusa and
// Abort must not return, since the code after them relies on the check having passed. Fields set
// before a refusal stay changed in the item's buffer, but the order's total has not been touched
// yet.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost() {
  data::Query& it = Q_Item_Pedido;
  const bool inserindo = it.State() == data::DataSetState::Insert;
  // Reads the field anew at each call, so later steps see what earlier steps have written to the
  // row.
  auto campo = [&](const char* nome) { return it.FieldByName(nome).Value(); };
  // 1. An item keeps a table of its own only when it differs from the order's.
  Variant tabela = campo("SEQUENCIAL_TABELA_PRECO");
  // The local variable keeps the table in force for the price queries below, even when the field
  // is cleared. With order table 12, an item on 12 is stored as null and priced on 12, while an
  // item on 15 keeps 15.
  if (tabela.IsNullOrEmpty() || Num(tabela) == Num(Pedido("SEQUENCIAL_TABELA_PRECO"))) {
    tabela = Pedido("SEQUENCIAL_TABELA_PRECO");
    it.FieldByName("SEQUENCIAL_TABELA_PRECO").SetValue(Variant::Null());
  }
  // The item form's checks: its own price table, the shipped quantity, the commission right.
  if (TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto) {
    // Relies on the step above: a value still in the field now means that the item has a table of
    // its own.
    if (multiTabela_ && !campo("SEQUENCIAL_TABELA_PRECO").IsNullOrEmpty())
      f->validaTabelaPrecoItem();
    f->VerificaExpedicao();
    if (!inserindo && lista_.origem != "BO" && !f->ValidaPermissaoUsuario(Num(campo("COMISSAO"))))
      Abort();
  }
  // 4. Items per order.
  if (inserindo && limite_itens_pedido > 0 &&
      limite_itens_pedido <=
          Num(conn_.SelectValue("SELECT /*PRG#4189*/ COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                                "SEQUENCIAL_PEDIDO = :PEDIDO",
                                {Pedido("SEQUENCIAL_PEDIDO")})))
    Recusa({"Quantidade de itens maior que a quantidade permitida."});
  // 6. A shipped item keeps its embark mode until its shipment is reversed.
  if (!inserindo && !(campo("MODO_EMBARQUE") == it.FieldByName("MODO_EMBARQUE").OldValue()) &&
      !conn_
           .SelectValue(
               "SELECT 1 FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
               {campo("SEQUENCIAL_ITEM_PEDIDO")})
           .IsNullOrEmpty()) {
    // The focus is requested before the throw, because nothing after it would run.
    if (F_DigitacaoPedidoDetalheProduto != nullptr)
      F_DigitacaoPedidoDetalheProduto->FocaEditAposMensagem();
    throw Exception(
        "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de "
        "Expedição\"!");
  }
  // 7. Quantity.
  const double quantidade = Num(campo("QUANTIDADE"));
  if (quantidade <= 0)
    Recusa(
        {"Valor inválido para o campo quantidade.\rValor informado: " + Txt(campo("QUANTIDADE"))});
  // 8. The product's line must be released to the representative.
  if (conn_
          .SelectValue(
              "SELECT 1 FROM KAPRO_VEN.LINHA_REPRESENTANTE L INNER JOIN KAPRO_VEN.PRODUTO P "
              "ON P.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA WHERE L.CODIGO_REPRESENTANTE = "
              ":R AND P.CODIGO_PRODUTO = :P",
              {Pedido("CODIGO_REPRESENTANTE"), campo("CODIGO_PRODUTO")})
          .IsNullOrEmpty())
    Recusa(
        {"Este produto pertence a uma linha que não está liberada para o agente.\rVerifique "
         "as preferências do cadastro do agente."});
  // 10. Product key and weight.
  auto produto = conn_.Prepare(
      "SELECT SEQUENCIAL_PRODUTO, PESO_LIQUIDO, SEQUENCIAL_LINHA FROM KAPRO_VEN.PRODUTO "
      "WHERE CODIGO_PRODUTO = :P");
  produto->SetParam("P", campo("CODIGO_PRODUTO"));
  produto->Execute();
  // The net weight divides the quantity in the price lookup and multiplies it in the weight
  // column, so it must be above zero. An unknown product code ends in the same message.
  if (!produto->Next() || produto->IsNull(1) || produto->AsFloat(1) <= 0)
    Recusa({"Produto sem Peso Líquido Cadastrado!"});
  const Variant sequencialProduto = produto->Value(0);
  const double pesoLiquido = produto->AsFloat(1);
  const Variant linha = produto->Value(2);
  produto->Close();
  // The key is derived from the product code at each post, so it follows a changed code.
  it.FieldByName("SEQUENCIAL_PRODUTO").SetValue(sequencialProduto);
  // 11-12. The price list for the quantity.
  const bool porPeso =
      Txt(campo("TIPO_UNIDADE_MEDIDA")) == "KG" || Txt(campo("TIPO_UNIDADE_MEDIDA")) == "P";
  // q is the quantity the price is looked up for, not the one stored. With the negotiated mix, an
  // item of 20 in an order planned for 100 is priced as 100, and one of 120 as 120. Otherwise the
  // database function converts it, and a weight item is first turned into units: 50 at a net
  // weight of 2.5 goes in as 20.
  double q;
  if (vExibirQtdeNegociadaMixProduto)
    q = std::max(quantidade, Num(Pedido("QUANTIDADE_PREVISTA")));
  else
    q = Num(conn_.SelectValue(
        "SELECT KAPRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:T, :P, :Q) QUANTIDADE_FATOR FROM DUAL",
        {tabela, sequencialProduto, Variant(porPeso ? quantidade / pesoLiquido : quantidade)}));
  const pedido::ConsultaPreco consulta = ConsultaPrecoPedido(
      [this](const char* c) { return Pedido(c); }, tabela, sequencialProduto, linha, Variant(q),
      campo("SEQUENCIAL_ITEM_PEDIDO"), campo("ID_CAMPANHA_FIFO"));
  const pedido::LinhaPreco lista = pedido::LePreco(conn_, consulta);
  if (lista.VendaLiberada != 1) Recusa({"Este produto não está liberado na tabela de preço ! "});
  // 13-14. FIFO floor and price regime.
  pedido::RegimePreco regime;
  // VerificaPreco receives no connection, so the settings and order data it decides on are
  // gathered here first.
  regime.ValorUnitario = Num(campo("VALOR_UNITARIO"));
  regime.CampanhaFifo = static_cast<int>(Num(campo("ID_CAMPANHA_FIFO")));
  regime.CodigoProduto = Txt(campo("CODIGO_PRODUTO"));
  regime.ItemAbaixoTabela = Parametro("ITEM_PEDIDO_ABAIXO_TABELA") != 0;
  regime.CondicaoDescontoAcrescer = Num(Pedido("CONDICAO_DESCONTO_ACRESCER")) == 1;
  regime.UtilizaTabelaPreco = Num(LeConfiguracao(conn_, "UTILIZA_TABELA_PRECO")) == 1;
  regime.NecessitaAprovacao =
      Txt(conn_.SelectValue("SELECT NECESSITA_APROVACAO FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                            "SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == "S";
  regime.CalculoFaturamento = vCalculoFaturamento;
  std::optional<pedido::Recusa> recusa;
  const pedido::PrecoAceito aceito = pedido::VerificaPreco(regime, lista, recusa);
  // The refusal comes back through the third argument, so it must be tested before anything in
  // aceito is used.
  if (recusa) {
    // Some refusals also empty quantity and price, so that the refused values do not stay in the
    // row.
    if (recusa->LimpaQuantidadeValor) {
      it.FieldByName("QUANTIDADE").SetValue(Variant::Null());
      it.FieldByName("VALOR_UNITARIO").SetValue(Variant::Null());
    }
    Recusa(*recusa);
  }
  // This is a notice only: the item goes on to the remaining checks.
  if (!aceito.AvisoAprovacao.empty())
    ui::MessageDlg(aceito.AvisoAprovacao, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  // A value that was not returned leaves its field as it was. The commission step below may
  // overwrite the table value, so it must stay after this one.
  if (aceito.ValorUnitarioTabela)
    it.FieldByName("VALOR_UNITARIO_TABELA").SetAsFloat(*aceito.ValorUnitarioTabela);
  if (aceito.ValorUnitarioMinimo)
    it.FieldByName("VALOR_UNITARIO_MINIMO").SetAsFloat(*aceito.ValorUnitarioMinimo);
  if (aceito.PesoMinimoNegociado)
    it.FieldByName("PESO_MINIMO_NEGOCIADO").SetAsFloat(*aceito.PesoMinimoNegociado);
  // 15. A representative paid on the price (commission composition "O") takes the table value
  // of the list, or with the setting "T" the table's own value.
  if (Txt(conn_.SelectValue(
          "SELECT TC.COMPOSICAO FROM KAPRO_FIN.REPRESENTANTE R JOIN KAPRO_FIN.TIPO_COMISSAO TC "
          "ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO WHERE R.CODIGO_REPRESENTANTE = :R",
          {Pedido("CODIGO_REPRESENTANTE")})) == "O")
    it.FieldByName("VALOR_UNITARIO_TABELA")
        .SetValue(
            Txt(LeConfiguracao(conn_, "valor_unitario_tabela_preco")) == "T"
                ? conn_.SelectValue(
                      "SELECT KAPRO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(:T, :P, :L, "
                      ":C, :CLIENTE, :REGIAO) VALOR_TABELA FROM DUAL",
                      {tabela, sequencialProduto, linha, Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                       Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_REGIAO_VENDA")})
                : Variant(lista.PrecoMinimoTabela));
  // 18. The product must be on the table.
  if (conn_
          .SelectValue("SELECT 1 FROM KAPRO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T AND "
                       "SEQUENCIAL_PRODUTO = :P",
                       {tabela, sequencialProduto})
          .IsNullOrEmpty())
    Recusa({"Este produto não pertence à esta tabela! "});
  // 19-21. The shipped data: the stored ones while the item has boxes, else none; a raised
  // quantity is not shipped yet; the embark mode decides unless the manual shipping is the
  // simplified one.
  {
    // The dataset's SEQUENCIAL_ITEM_PEDIDO is the table's SEQUENCIAL_ITEM. COUNT on the joined
    // column ignores the null row of the LEFT JOIN, so an item without boxes counts 0 and not 1.
    auto l = conn_.Prepare(
        "SELECT I.EXPEDIDO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, "
        "COUNT(L.SEQUENCIAL_ITEM_PEDIDO) FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN "
        "KAPRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM WHERE "
        "I.SEQUENCIAL_ITEM = :I GROUP BY I.EXPEDIDO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO");
    l->SetParam("I", campo("SEQUENCIAL_ITEM_PEDIDO"));
    l->Execute();
    // An item not yet in the table returns no row and is treated like one without boxes.
    const bool comCaixas = l->Next() && l->AsFloat(3) > 0;
    // The numbers are positions in the SELECT above, so the two lists must change together.
    for (const auto& [coluna, lida] :
         {std::pair{"EXPEDIDO_ITEM", 0}, std::pair{"QUANTIDADE_EXPEDIDO", 1},
          std::pair{"QUANTIDADE_PESO", 2}})
      it.FieldByName(coluna).SetValue(comCaixas ? l->Value(lida) : Variant(0.0));
    l->Close();
  }
  // f->Quantidade is the quantity B_AlteraClick noted before the edit: going from 10 to 12 clears
  // the flag. This has to follow the loop above, which would otherwise put the stored flag back.
  if (const TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto;
      f != nullptr && quantidade > f->Quantidade)
    it.FieldByName("EXPEDIDO_ITEM").SetAsFloat(0);
  // Runs after the raised quantity check, so the embark mode has the last word. Mode "L" clears
  // the flag only when both shipped columns, as just set above, are zero.
  if (Parametro("EXPEDICAO_MANUAL_SIMPLIFICADA") != 1) {
    const std::string modo = Txt(campo("MODO_EMBARQUE"));
    if (modo == "B") it.FieldByName("EXPEDIDO_ITEM").SetAsFloat(1);
    if (modo == "L" && Num(campo("QUANTIDADE_EXPEDIDO")) == 0 && Num(campo("QUANTIDADE_PESO")) == 0)
      it.FieldByName("EXPEDIDO_ITEM").SetAsFloat(0);
  }
  // 22-23. The stored price is truncated to 4 decimals by the database.
  double unitario = Num(campo("VALOR_UNITARIO"));
  // In a FIFO campaign a price under the floor is lifted to it: 8 with a floor of 8.5 becomes 8.5,
  // without truncation. Any other price is cut, not rounded: 10.12349 becomes 10.1234.
  if (unitario < aceito.PisoFifo && regime.CampanhaFifo > 0)
    unitario = aceito.PisoFifo;
  else
    unitario = Num(conn_.SelectValue("select /*PRG#270*/ trunc(:valor,4) valor from dual",
                                     {Variant(unitario)}));
  it.FieldByName("VALOR_UNITARIO").SetAsFloat(unitario);
  // Tested after the truncation, so a price such as 0.00004, which was not zero when typed, is
  // refused too.
  if (unitario == 0)
    Recusa(
        {"O item está com o valor unitário zerado. Verifique!", true, pedido::Foco::ValorUnitario});
  // 25-26. A billing unit must be one of the billed product's conversions and differ from the
  // item's own unit when the billing criterion is in use.
  if (const std::string unidade =
          QString::fromStdString(Txt(campo("UNIDADE_MEDIDA_FATURAMENTO"))).trimmed().toStdString();
      !unidade.empty()) {
    // A blank billed product means the item is billed as its own product, whose conversions are
    // then the ones searched.
    const std::string faturado =
        QString::fromStdString(Txt(campo("CODIGO_PRODUTO_FATURAMENTO"))).trimmed().toStdString();
    if (!item::UnidadeFaturamento(
            conn_, faturado.empty() ? campo("CODIGO_PRODUTO") : Variant(faturado), unidade))
      Recusa(
          {"Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
           "conversões de unidade do cadastro de produto."});
  }
  if (const TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto;
      f != nullptr && f->vVisualizaCriterioFat == 1 &&
      Txt(campo("UNIDADE_MEDIDA_FATURAMENTO")) == f->vUnidadeMedida) {
    ui::MessageDlg(
        "A unidade de medida do critério de faturamento tem que ser diferente da unidade de "
        "medida informada no folder geral opção \"Tipo de Medida\".",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // The focus moves only to an edit that can take it, and before the Abort that ends the post.
    if (f->DBEdit6->isVisible() && f->DBEdit6->isEnabled()) f->DBEdit6->setFocus();
    Abort();
  }
  // 29. With the sales platform's grouping, an order already grouped (its grouping invoiced)
  // and a grouping's own order take no change of what the grouping carries.
  if (!inserindo && Txt(LeConfiguracao(conn_, "UTILIZA_PEDIDO_PLATAFORMA")) == "1" &&
      MudouParaAgrupamento())
    if (const char* recusa = RecusaAgrupamento(Pedido("SEQUENCIAL_PEDIDO"))) Recusa({recusa, true});
  // 30. A billed order takes no change.
  if (Txt(conn_.SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                            {Pedido("SEQUENCIAL_PEDIDO")})) == "F")
    Recusa({"Alteração não permitida! O Pedido já foi faturado!", true});
  // 32. A customer that wants its purchase order in the invoice's XML wants the item's too.
  if (ExigePedidoCompraXML(conn_, Pedido("CODIGO_CLIENTE"))) {
    // Shows the message, moves the focus and aborts, so only the first missing field is reported.
    // The edit is passed as a function of the dialog because the dialog may not exist, and it is
    // called only after the null test.
    const auto exige = [](const char* mensagem,
                          ui::DBEdit* (*edit)(TF_DigitacaoPedidoDetalheProduto&)) {
      ui::MessageDlg(mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      if (TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto) {
        ui::DBEdit* e = edit(*f);
        if (e->isVisible() && e->isEnabled()) e->setFocus();
      }
      Abort();
    };
    if (Num(campo("CODIGO_ITEM_PEDIDO_CLIENTE")) <= 0)
      exige("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!",
            [](TF_DigitacaoPedidoDetalheProduto& f) { return f.edtItemPedidoCliente; });
    if (Txt(campo("CODIGO_PRODUTO_CLIENTE")).empty())
      exige("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!",
            [](TF_DigitacaoPedidoDetalheProduto& f) { return f.edtCodigoProdutoCliente; });
  }
  // 33. A category that moves stock by an auxiliary quantity (billing method M) wants it on an
  // item shipped by boxes.
  if (Txt(campo("MODO_EMBARQUE")) == "B" && Num(campo("QUANTIDADE_AUXILIAR")) <= 0 &&
      ExigeQuantidadeAuxiliar(conn_, vCalculoFaturamento, Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"))) {
    ui::MessageDlg("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    if (TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto;
        f != nullptr && f->DBEdit10->isVisible() && f->DBEdit10->isEnabled())
      f->DBEdit10->setFocus();
    Abort();
  }
  // The item's value at the truncated price, and the weight column.
  const double peso = porPeso ? quantidade : quantidade * pesoLiquido;
  it.FieldByName("PESO_ITEM").SetAsFloat(peso);
  const double valor = Num(conn_.SelectValue(
      "SELECT KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(0, :TIPO, 0, :UNITARIO, 0, "
      ":QUANTIDADE, "
      "NULL, PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, 0, 0, 0, 2) FROM "
      "KAPRO_VEN.PRODUTO PR WHERE PR.CODIGO_PRODUTO = :PRODUTO",
      {Variant(porPeso ? "P" : "U"), Variant(unitario), Variant(quantidade),
       campo("CODIGO_PRODUTO")}));
  it.FieldByName("VALOR_TOTAL").SetAsFloat(valor);
  // 3. A new item, or a new value, calls for a new snapshot of the customer's credit.
  if (inserindo || valor != valorAntes_) vExecutouAtualizacaoLimiteCredCliente = false;
  // 16. Credit gate on what the order grows by.
  const double pendente = pedido::ArredondaDecimais(2, inserindo ? valor : valor - valorAntes_);
  // A new item passes the gate whatever its value, a changed one only when its value grows. With
  // valorAntes_ at 300, a new value of 350 leaves 50 to check, while 250 gives -50 and skips the
  // gate.
  if (inserindo || pendente > 0) {
    CreditoCliente.Aberta = false;
    // A null result means the credit is accepted, otherwise it is the text to show.
    if (const char* recusa = RecusaCredito(pendente, true)) {
      ui::MessageBox(recusa, ".:: Advertência ::.", ui::MsgIcon::Warning);
      if (F_DigitacaoPedidoDetalheProduto != nullptr)
        F_DigitacaoPedidoDetalheProduto->FocaEditAposMensagem();
      Abort();
    }
  }
  // 17. The order's total grows only once the item is accepted.
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  // pendente is the difference and may be negative, so a cheaper item lowers the total by the same
  // sum. No refusal may be added after this line, or the total would count an item that was not
  // posted.
  m.FieldByName("VALOR_TOTAL").SetAsFloat(Num(Pedido("VALOR_TOTAL")) + pendente);
  // 36. The unit code back to its stored form.
  const std::string unidade = Txt(campo("TIPO_UNIDADE_MEDIDA"));
  // Both forms of the weight code can be met in this handler, which is why porPeso above accepts
  // "KG" as well as "P". Other codes are left as they are.
  if (unidade == "KG") it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("P");
  if (unidade == "UN") it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("U");
}

// Compares each column with the value it had when the row was loaded, so setting a field to the
// same value is no change.
bool TF_DigitacaoPedidoDetalhe::MudouParaAgrupamento() const {
  const data::Query& it = Q_Item_Pedido;
  // A column that is not in the dataset counts as unchanged instead of raising an error.
  const auto mudou = [&it](const char* nome) {
    const data::Field* f = it.FindField(nome);
    return f != nullptr && !(f->Value() == f->OldValue());
  };
  for (const char* c :
       {"CODIGO_PRODUTO_FATURAMENTO", "UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO",
        "VALOR_UNITARIO_FATURAMENTO", "SEQUENCIAL_PRODUTO", "QUANTIDADE"})
    if (mudou(c)) return true;
  const TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto;
  // A new unit price matters only while the open dialog shows the billing criterion. Without a
  // dialog it does not block the item.
  return mudou("VALOR_UNITARIO") && f != nullptr && f->vVisualizaCriterioFat == 1;
}

// Returns null when the change is allowed, otherwise the text for Recusa. An order flagged
// PEDIDO_PLATAFORMA is judged by the groupings it is part of, and any other order by whether it is
// itself the order of a grouping.
const char* TF_DigitacaoPedidoDetalhe::RecusaAgrupamento(const Variant& pedido) {
  if (Num(conn_.SelectValue(
          "SELECT PEDIDO_PLATAFORMA FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
          {pedido})) == 1) {
    // Being in a grouping is not enough: the grouping's order must have an invoice that is not
    // cancelled ('C'). An invoice with a null status becomes 'X' and therefore counts.
    const bool agrupado =
        Num(conn_.SelectValue(
            "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO I JOIN "
            "KAPRO_VEN.DISTRIBUICAO_PEDIDO D ON D.ID_DISTRIBUICAO_PEDIDO = "
            "I.ID_DISTRIBUICAO_PEDIDO JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = "
            "D.SEQUENCIAL_PEDIDO AND NVL(NS.SITUACAO, 'X') <> 'C' WHERE I.SEQUENCIAL_PEDIDO = :P",
            {pedido})) > 0;
    return agrupado ? "Alteração não permitida! O Pedido já foi agrupado pelo programa de "
                      "Agrupamento de Pedidos!"
                    : nullptr;
  }
  return conn_.SelectValue(
                  "SELECT 1 FROM KAPRO_VEN.DISTRIBUICAO_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                  {pedido})
                 .IsNullOrEmpty()
             ? nullptr
             : "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É "
               "necessário Desfazer o Agrupamento para efetuar a alteração!";
}

// Common frame of the item commands. The dialog lives only as long as the command and is destroyed
// before the items are reloaded, whether the command succeeds or fails.
void TF_DigitacaoPedidoDetalhe::ComandoItem(
    const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& comando) {
  data::Query& m = Q_Pedido;
  // Pending order changes are saved first, because the item's checks also read the order from its
  // table. The order then goes back to edit state.
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    Grava();
    m.Edit();
  }
  auto dialogo = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(*this);
  try {
    comando(*dialogo);
  } catch (...) {
    // Destroyed by hand here, since the unique_ptr would otherwise release the dialog only after
    // AbreItens. The credit, status and button updates are skipped on failure, and the exception
    // goes on to the caller.
    dialogo.reset();
    AbreItens();
    throw;
  }
  dialogo.reset();
  AbreItens();
  AtualizaCreditoCliente();
  atualizaSituacao();
  AtualizaBotaoFechar();
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick() {
  // Without a planned quantity the mix prices have no quantity to start from. This is tested
  // before the button's state, so the message appears even when the button is disabled.
  if (vExibirQtdeNegociadaMixProduto && Num(Pedido("QUANTIDADE_PREVISTA")) == 0) {
    ui::MessageDlg("Por favor Informe a Quantidade Prevista, não pode ser 0",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  // The menu's command follows the button.
  if (!B_Adiciona->isEnabled()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) { d.NovoRegistro(Q_Item_Pedido); });
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick() {
  if (Q_Item_Pedido.IsEmpty()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) {
    // Noted before the edit starts, because the before-post handler compares the new quantity with
    // it to detect a raise.
    d.Quantidade = Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
    // The flag is true only while the item is being edited. It is cleared on both ways out, or a
    // failed edit would leave it set for later commands.
    modifica_item = true;
    try {
      d.AlteraRegistro(Q_Item_Pedido);
    } catch (...) {
      modifica_item = false;
      throw;
    }
    modifica_item = false;
  });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick() {
  if (Q_Item_Pedido.IsEmpty() || !B_Exclui->isEnabled()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) {
    // Read before the deletion and captured by value, since the item is no longer the current row
    // when the handler runs.
    const double valor = Num(Q_Item_Pedido.FieldByName("VALOR_TOTAL").Value());
    const double antes = Num(Pedido("VALOR_TOTAL"));
    const Variant item = Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value();
    // The order's total, the item's export rows and its distribution row go in the deletion's
    // own transaction.
    data::Query& m = Q_Pedido;
    // The handler carries the values of this one item, so it is removed on both paths below. Left
    // in place, it would apply them to the next deletion.
    Q_Item_Pedido.AfterDelete = [this, &m, valor, antes, item](data::DataSet&) {
      conn_.ExecSQL(
          "DELETE /*PRG#270*/ FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM = :I",
          {item});
      conn_.ExecSQL(
          "DELETE /*PRG#270*/ FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
          "SEQUENCIAL_ITEM_PEDIDO = :I",
          {item});
      if (m.State() == data::DataSetState::Browse) m.Edit();
      // Calculated from the total noted beforehand: 1000 with an item of 300 gives 700.
      m.FieldByName("VALOR_TOTAL").SetAsFloat(antes - valor);
      m.ApplyUpdates();
    };
    try {
      d.ExcluiRegistro(Q_Item_Pedido, true, 0);
    } catch (...) {
      Q_Item_Pedido.AfterDelete = nullptr;
      // Undoing the deletion in the database does not restore the field in memory, so the earlier
      // total is put back by hand.
      if (m.State() == data::DataSetState::Browse) m.Edit();
      m.FieldByName("VALOR_TOTAL").SetAsFloat(antes);
      throw;
    }
    Q_Item_Pedido.AfterDelete = nullptr;
    // Reached only when ExcluiRegistro has returned without an exception.
    m.CommitUpdates();
    if (m.State() == data::DataSetState::Browse) m.Edit();
  });
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit() {
  if (!vExibirQtdeNegociadaMixProduto) return;
  data::Query& m = Q_Pedido;
  // The remaining quantity is written to the order next, so the order must be in edit state first.
  if (m.State() == data::DataSetState::Browse) m.Edit();
  AtualizaRestanteMix();
  QuantidadePrevista_OK = Num(Pedido("QUANTIDADE_PREVISTA")) > 0;
  AtualizaPrecoMinimoGrid();
}

// Planned 100 with 60 in items leaves 40. With 120 in items the result is 0, not -20. The caller
// must have the order in edit or insert state.
void TF_DigitacaoPedidoDetalhe::AtualizaRestanteMix() {
  const double resto = Num(Pedido("QUANTIDADE_PREVISTA")) - TotalQuantidadeItens();
  Q_Pedido.FieldByName("RESTANTE_MIX_PRODUTO").SetAsFloat(resto < 0 ? 0 : resto);
}

// Moves the item dataset's own cursor and leaves it at the end, so a caller that needs the current
// item must position it again. Cancelled items are left out. Rounding happens once, on the sum:
// 10.4 and 20.3 give 31.
double TF_DigitacaoPedidoDetalhe::TotalQuantidadeItens() {
  double total = 0;
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next())
    if (Txt(Q_Item_Pedido.FieldByName("ROTULO").Value()) != "CANCELADO")
      total += Num(Q_Item_Pedido.FieldByName("QUANTIDADE_ITEM_FATOR").Value());
  return pedido::ArredondaDecimais(0, total);
}

// Settles the planned quantity first, then reprices the items for the quantity actually reached.
// Answering no to the question aborts before anything is saved or changed.
void TF_DigitacaoPedidoDetalhe::btnCalcularClick() {
  if (!btnCalcular->isEnabled()) return;
  data::Query& m = Q_Pedido;
  // Does nothing outside edit or insert state. A real change is saved and an edit without changes
  // is cancelled, and in both cases the order returns to edit state.
  auto grava = [&] {
    if (m.State() != data::DataSetState::Edit && m.State() != data::DataSetState::Insert) return;
    if (alterarPedido())
      Grava();
    else
      m.Cancel();
    m.Edit();
  };
  const double total = TotalQuantidadeItens();
  if (Num(Pedido("RESTANTE_MIX_PRODUTO")) > 0) {
    if (ui::MessageDlg("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja "
                       "atualizar a quantidade prevista e prosseguir?\r\n(Obs: O Valor Unitário "
                       "Mínimo será calculado com base na nova quantidade prevista).",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
      Abort();
    // Earlier changes are saved before the planned quantity is lowered to the sum of the items.
    // With 100 planned and 60 reached, the order gets 60 and a remainder of 0, which the second
    // grava() below stores.
    grava();
    Poe("QUANTIDADE_PREVISTA", Variant(total));
    Poe("RESTANTE_MIX_PRODUTO", Variant(0.0));
  }
  grava();
  // Every item to its minimum price for the quantity reached, all or none.
  db::Transaction transacao(conn_);
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next()) {
    auto campo = [&](const char* c) { return Q_Item_Pedido.FieldByName(c).Value(); };
    // The list is read for the total of the order, not for the item's own quantity: items of 20
    // and 40 are both priced at 60.
    const pedido::LinhaPreco preco = pedido::LePreco(
        conn_,
        {Pedido("SEQUENCIAL_TABELA_PRECO"), campo("SEQUENCIAL_PRODUTO"), Pedido("CODIGO_EMPRESA"),
         Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Variant(0.0),
         Pedido("SEQUENCIAL_REGIAO_VENDA"), Pedido("CODIGO_REPRESENTANTE"),
         Pedido("ID_ESPECIE_COBRANCA"), Pedido("ID_SECAO_COMERCIAL"), Variant(total),
         campo("SEQUENCIAL_ITEM_PEDIDO"), campo("ID_CAMPANHA_FIFO"), Pedido("DATA_EMISSAO")});
    // An item without a positive minimum price keeps its present prices, and the others are still
    // updated.
    if (preco.PrecoMinimo <= 0) continue;
    // Writes straight to the table, so the before-post handler and its checks do not run. The
    // value for :M fills both the unit price and the minimum price.
    conn_.ExecSQL(
        "UPDATE /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = :M, PESO_MINIMO_NEGOCIADO "
        "= :P, VALOR_UNITARIO_TABELA = :T, VALOR_UNITARIO_MINIMO = :M WHERE SEQUENCIAL_ITEM = :I",
        {Variant(preco.PrecoMinimo), Variant(preco.PesoMinimoNegociado),
         Variant(preco.PrecoMinimoTabela), campo("SEQUENCIAL_ITEM_PEDIDO")});
  }
  transacao.Commit();
  // The dataset still holds the prices from before the direct update, so the items are read again
  // once it is committed.
  AbreItens();
}

}  // namespace kapro
