/*
 * Drives the product item screen of an order, from choosing a product to the priced and totalled
 * item row. Leaving the product field checks the product and then fills the row's defaults, price,
 * commission, stock and campaign; leaving the quantity or campaign field can look the price up
 * again. Data passes through the current item row, read with Item and written with PoeItem, while
 * Pedido reads the order header. The methods share sequencial_produto and the averages xPeso and
 * MediaQuantidade, so the product's key has to be set before averages, price, commission or quota
 * are asked for. A refused entry ends in a message, followed by Abort or an early return, or in an
 * exception.
 */
#include "sales/U_DigitacaoPedidoDetalheProduto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <cmath>
#include <functional>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheReserva.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "sales/itens/reserva_item.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/tela_pedido.h"

namespace kapro {

using namespace tela_pedido;

namespace {

// What is available as `disponivel` reads it: the volumes in `caixa`, the weight and its unit in
// `peso`; nothing read shows zeros.
void MostraDisponivel(data::Query& disponivel, const char* volumes, ui::Label* caixa,
                      ui::Label* peso) {
  // The query must be open by now; both callers open it just before the call.
  const bool vazio = disponivel.IsEmpty();
  // With no row the lambda formats 0 and never reads a field. `vazio` is captured by reference,
  // which is fine because the lambda does not outlive this call.
  auto numero = [&](const char* campo) {
    return QString::fromStdString(
        FormatFloat(",0.000", vazio ? 0 : Num(disponivel.FieldByName(campo).Value())));
  };
  caixa->setText(numero(volumes));
  peso->setText(numero("DISPONIVEL_PESO") +
                (vazio ? ""
                       : " " + QString::fromStdString(
                                   Txt(disponivel.FieldByName("UNIDADE_MEDIDA").Value()))));
}

}  // namespace

// --- Product ---------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit() {
  // The typed text has to reach the row first, because the checks below read
  // Item("CODIGO_PRODUTO") and not the edit.
  Codigo_Produto->UpdateRecord();
  // An empty code skips the product checks, the price and the stock, but commission, quota, the
  // campaign panel and the shipping form are still brought up to date.
  const std::string codigo = Codigo_Produto->Text();
  if (!codigo.empty()) {
    New_produto = Txt(Item("CODIGO_PRODUTO"));
    // 4. The product must be on the price table (and on the returned invoice).
    std::string sql =
        "SELECT 1 FROM KAPRO_VEN.ITEM_PRECO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
        "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_TABELA_PRECO = :T AND P.CODIGO_PRODUTO = :C";
    // The values carry no names, so they must follow the order of the placeholders: :T, :C, then
    // :CP and :NE when present. Each optional clause adds its text and its value together to keep
    // the two in step.
    std::vector<Variant> valores = {Variant(vSequencialTabelaPreco), Item("CODIGO_PRODUTO")};
    // For price type "CO" a price row counts only under the order's own payment condition, so the
    // same product can pass in one order and be refused in another with the same table.
    if (Txt(Pedido("TIPO_PRECO")) == "CO") {
      sql += " AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = :CP";
      valores.push_back(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    }
    if (Num(Pedido("NOTA_DEVOLUCAO")) > 0) {
      sql +=
          " AND P.CODIGO_MATERIAL IN (SELECT IE.CODIGO_MATERIAL FROM KAPRO_MAT.ITEM_ENTRADA IE "
          "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :NE)";
      valores.push_back(Pedido("NOTA_DEVOLUCAO"));
    }
    // SELECT 1 yields null only when no row matches. Code and name are cleared before the message,
    // so the refused product does not stay on the row once Abort ends the handler.
    if (conn_.SelectValue(sql, valores).IsNullOrEmpty()) {
      PoeItem("CODIGO_PRODUTO", Variant::Null());
      PoeItem("NOME", Variant::Null());
      Codigo_Produto->setFocus();
      ui::MessageDlg("Este produto não pertence à tabela de preço selecionada ! ",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    // The columns are used by position as pr[0] to pr[10] further down, for example pr[6] for the
    // line, pr[9] for the product's key and pr[10] for the material. A new column belongs at the
    // end, with the size 11 raised in both places. The LEFT JOINs keep the product's row when it
    // has no unit or material.
    auto produto = conn_.Prepare(
        "SELECT P.TIPO_UNIDADE_EXPEDICAO, U.DESCRICAO, P.FORMA_EXPEDICAO_PADRAO, "
        "NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA), M.TIPO_MATERIAL, "
        "NVL(P.PERMITE_PRODUCAO_ENCOMENDA, 0), P.SEQUENCIAL_LINHA, "
        "P.PERMITE_CARREGAR_PRODUCAO_DIA, "
        "P.TIPO_CLASSIFICACAO, P.SEQUENCIAL_PRODUTO, P.CODIGO_MATERIAL FROM KAPRO_VEN.PRODUTO P "
        "LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
        "P.CODIGO_UNIDADE_MEDIDA LEFT JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
        "P.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = :C");
    produto->SetParam("C", Item("CODIGO_PRODUTO"));
    produto->Execute();
    const bool existe = produto->Next();
    // The vector has its eleven entries even when no product row is found, so the indexes below
    // stay in range.
    std::vector<Variant> pr(11);
    if (existe)
      for (int i = 0; i < 11; ++i) pr[static_cast<size_t>(i)] = produto->Value(i);
    produto->Close();
    // 5. Defaults of a new item.
    if (Inserindo() && New_produto != Old_produto && Num(Pedido("NOTA_DEVOLUCAO")) == 0 && existe) {
      // Material type "S" and the simplified mode leave no choice of shipping mode: "B" is set and
      // the radio group locked.
      if (Txt(pr[4]) == "S" || simplificada_) {
        rgModoEmbarque->setEnabled(false);
        PoeItem("MODO_EMBARQUE", Variant("B"));
      } else {
        // The || binds tighter than the ?:, so "L" results only when the order is not an indirect
        // export and the product's default is "L". An indirect export with default "L" gives "B".
        PoeItem("MODO_EMBARQUE", Variant(exportacaoIndireta_ || Txt(pr[2]) != "L" ? "B" : "L"));
      }
      // The product's own flag counts only while the parameter is 1; otherwise the item gets 0.
      PoeItem("PRODUTO_ENCOMENDA",
              Variant(Parametro("UTILIZA_PRODUCAO_ENCOMENDA") == 1 ? Num(pr[5]) : 0.0));
      PoeItem("DESC_UNIDADE_PRODUTO", pr[1]);
      // A product without a shipping unit type leaves the type already on the row.
      if (!pr[0].IsNullOrEmpty()) PoeItem("TIPO_UNIDADE_MEDIDA", pr[0]);
      PoeItem("CODIGO_UNIDADE_MEDIDA", pr[3]);
    }
    // 6. The product's line must be released for the representative.
    if (conn_
            .SelectValue(
                "SELECT 1 FROM KAPRO_VEN.LINHA_REPRESENTANTE WHERE SEQUENCIAL_LINHA = :L AND "
                "CODIGO_REPRESENTANTE = :R",
                {pr[6], Pedido("CODIGO_REPRESENTANTE")})
            .IsNullOrEmpty()) {
      // This refusal returns instead of aborting, so a caller such as B_ProdutoClick ends
      // normally. The price, commission, stock and campaign steps are skipped all the same.
      ui::MessageDlg(
          "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as "
          "preferências do cadastro do agente.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      PoeItem("CODIGO_PRODUTO", Variant::Null());
      Codigo_Produto->setFocus();
      return;
    }
    // 7. Loading the day's production and the slaughter destination.
    if (Old_produto != Txt(Item("CODIGO_PRODUTO"))) {
      // Done only for a changed product, so leaving the field again with the same code does not
      // overwrite what the row holds.
      PoeItem("PERMITE_CARREGAR_PRODUCAO_DIA", pr[7]);
      const bool cco = Txt(pr[8]) == "CCO";
      pnlDestinoAbate->setVisible(cco);
      // Key and description are cleared together, so a destination picked for an earlier product
      // is not kept behind the hidden panel.
      if (!cco) {
        PoeItem("ID_DESTINO_ABATE", Variant::Null());
        PoeItem("DESCRICAO_DESTINO_ABATE", Variant::Null());
      }
    }
    // 8.
    PoeItem("NOME", BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                    Item("CODIGO_PRODUTO")));
    // 9. A blocked material.
    if (Txt(conn_.SelectValue("SELECT TIPO FROM KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE "
                              "CODIGO_MATERIAL = :M ORDER BY DATA DESC LIMIT 1",
                              {pr[10]})) == "B") {
      // Only the newest history entry counts: a "B" followed by a later entry of another type no
      // longer blocks, and a material with no history passes.
      ui::MessageBox("Não é possível realizar esta operação com um material bloqueado",
                     "Material bloqueado", ui::MsgIcon::Warning);
      Codigo_Produto->setFocus();
      Abort();
    }
    // 10-11. The product's key and the price.
    if (!Item("CODIGO_PRODUTO").IsNullOrEmpty()) {
      // Must come before AtualizaPesoMedio and BuscaPrecoProduto, which both take the product from
      // this member.
      sequencial_produto = Num(pr[9]);
      PoeItem("SEQUENCIAL_PRODUTO", pr[9]);
      AtualizaPesoMedio();
      if (pedido_.vQtdeNegociadaPorItem)
        PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
      // The price is free to type only if AlteraPreco is set and the order's
      // CONDICAO_DESCONTO_ACRESCER is not 1. A new item with a free price gets none from the table
      // here, unless quantities are negotiated per item.
      const bool livre = AlteraPreco && Num(Pedido("CONDICAO_DESCONTO_ACRESCER")) != 1;
      if (Inserindo()) {
        if (!livre) PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
      } else {
        // The saved code shows whether an existing item changed product. Saved 100 and typed 200
        // looks the price up again even when it is free; typed 100 again keeps the price, unless
        // it is empty and not free.
        const std::string gravado = Txt(conn_.SelectValue(
            "SELECT CODIGO_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = :I",
            {Item("SEQUENCIAL_ITEM_PEDIDO")}));
        if ((!livre && Item("VALOR_UNITARIO").IsNullOrEmpty()) || gravado != codigo)
          PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
      }
    }
  }
  // 12. Commission.
  ComissaoDoProduto();
  // 13. Stock.
  if (!codigo.empty()) Estoque_Vendas(Item("CODIGO_PRODUTO"));
  // The quota depends on the product's key and not on the typed code, so it is also reopened when
  // the field was left empty but a key is still held.
  if (sequencial_produto > 0) AbreCota();
  // 14. The customer's own code of the product, as its last order gave it.
  if (!codigo.empty() && Txt(Item("CODIGO_PRODUTO_CLIENTE")).empty() &&
      ExigePedidoCompraXML(conn_, Pedido("CODIGO_CLIENTE"))) {
    // The order being edited is left out, and so are items without a customer code. If order 41
    // has none and order 40 has one, the code of order 40 is taken.
    const Variant anterior = conn_.SelectValue(
        "SELECT I.CODIGO_PRODUTO_CLIENTE FROM KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.PRODUTO P ON "
        "P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO JOIN KAPRO_VEN.PEDIDO PE ON "
        "PE.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE P.CODIGO_PRODUTO = :PRODUTO AND "
        "PE.CODIGO_CLIENTE = :CLIENTE AND PE.CODIGO_EMPRESA = :EMPRESA AND PE.SEQUENCIAL_PEDIDO <> "
        ":PEDIDO AND I.CODIGO_PRODUTO_CLIENTE IS NOT NULL ORDER BY PE.SEQUENCIAL_PEDIDO DESC, "
        "I.SEQUENCIAL_ITEM DESC",
        {Item("CODIGO_PRODUTO"), Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_EMPRESA"),
         Pedido("SEQUENCIAL_PEDIDO")});
    if (!anterior.IsNullOrEmpty()) PoeItem("CODIGO_PRODUTO_CLIENTE", anterior);
  }
  // 15. Campaign offer.
  if (Item("CODIGO_PRODUTO").IsNullOrEmpty()) {
    PnlItemPedidoCampanhaFIFO->hide();
  } else if (item::CampanhaOferecida(conn_, Pedido("CODIGO_EMPRESA"),
                                     Pedido("DATA_EMISSAO").AsDateTime(),
                                     Pedido("CODIGO_ENTIDADE_REPRESENTANTE"),
                                     Pedido("NUMERO_TABELA"), Item("CODIGO_PRODUTO"))) {
    // The panel is shown and the field enabled before the focus call, since a hidden or disabled
    // widget cannot take the focus.
    PnlItemPedidoCampanhaFIFO->show();
    edtI_CamanhaFIFO->setEnabled(true);
    B_Campanha->setEnabled(true);
    edtI_CamanhaFIFO->setFocus();
  } else {
    PnlItemPedidoCampanhaFIFO->hide();
    // Zero stands for no campaign: DBEdit2Exit and edtI_CamanhaFIFOExit both test the field
    // against 0.
    PoeItem("ID_CAMPANHA_FIFO", Variant(0.0));
  }
  // 16.
  AjustaFormaExpedicao();
  // Pending events are delivered here, so other handlers of the form may run before this method
  // returns. Keep it last, so that no later step relies on values read earlier.
  QCoreApplication::processEvents();
}

// Asks the database package for the commission of this order, product and price table, so
// sequencial_produto must already be set. OldComissao takes the computed value in both branches,
// because ValidaPermissaoUsuario checks a typed commission against it.
void TF_DigitacaoPedidoDetalheProduto::ComissaoDoProduto() {
  if (Parametro("ALTERA_COMISSAO_ITEM_PEDIDO") != 1 || !visualizaComissao_) return;
  const Variant comissao = conn_.SelectValue(
      "SELECT KAPRO_VEN.PKG_PEDIDO.COMISSAO(:P, :PR, :T) FROM DUAL",
      {Pedido("SEQUENCIAL_PEDIDO"), Variant(sequencial_produto), Variant(vSequencialTabelaPreco)});
  // An existing item keeps the commission it has. With 3 on the row and 2 computed, the row stays
  // at 3 and OldComissao becomes 2.
  if (Inserindo() || Item("COMISSAO").IsNullOrEmpty()) {
    PoeItem("COMISSAO", Variant(Num(comissao)));
    OldComissao = Num(comissao);
  } else {
    OldComissao = Num(comissao);
  }
  // Showing this panel also changes DBEdit3Exit, which then stops after the total and neither
  // saves nor starts a new item.
  pnlComissao->show();
}

// Lists products under the same price table, payment condition, returned invoice and line
// conditions that Codigo_ProdutoExit checks, so a change to one should be made in the other.
// Blocked materials are not filtered here; they are refused after the choice.
void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick() {
  if (!B_Produto->isEnabled()) return;
  Codigo_Produto->setFocus();
  // The keys are written into the text with the "0" format, which gives plain digits without
  // decimals or thousands separators.
  std::string sql =
      "SELECT SUBSTR(P.NOME, 1, 70) \"Descrição\", P.CODIGO_PRODUTO \"Código\" FROM "
      "KAPRO_VEN.ITEM_PRECO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
      "I.SEQUENCIAL_PRODUTO JOIN KAPRO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = "
      "P.SEQUENCIAL_LINHA WHERE I.SEQUENCIAL_TABELA_PRECO = " +
      FormatFloat("0", vSequencialTabelaPreco) +
      " AND L.CODIGO_REPRESENTANTE = " + FormatFloat("0", Num(Pedido("CODIGO_REPRESENTANTE")));
  if (Txt(Pedido("TIPO_PRECO")) == "CO")
    sql += " AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = " +
           FormatFloat("0", Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")));
  if (Num(Pedido("NOTA_DEVOLUCAO")) > 0)
    sql +=
        " AND P.CODIGO_MATERIAL IN (SELECT IE.CODIGO_MATERIAL FROM KAPRO_MAT.ITEM_ENTRADA IE "
        "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = " +
        FormatFloat("0", Num(Pedido("NOTA_DEVOLUCAO"))) + ")";
  // The grouping leaves one line per product when the table holds several price rows for it. Its
  // expressions must match those of the SELECT.
  sql += " GROUP BY SUBSTR(P.NOME, 1, 70), P.CODIGO_PRODUTO ORDER BY 1";
  // Returns column 2, the code, and starts the search on column 1, the name.
  const Variant escolhido = Pesquisa(sql, 2, 1, 3);
  if (escolhido.IsNullOrEmpty()) return;
  PoeItem("CODIGO_PRODUTO", escolhido);
  // PoeItem alone runs no checks, so the chosen code goes through the same steps as a typed one.
  Codigo_ProdutoExit();
}

// --- Prices, quantities and totals -------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::AtualizaPesoMedio() {
  // The result depends on the unit type and the quantity on the row, so it goes stale when either
  // changes; Valor_Total and the unit type's exit handler call it again for that reason. The two
  // labels are display only, and calculations use the members.
  const item::PesoMedio p = item::AtualizaPesoMedio(
      conn_, Item("SEQUENCIAL_ITEM_PEDIDO"), Variant(sequencial_produto), Unidade(),
      Txt(Item("CODIGO_UNIDADE_MEDIDA")), Num(Item("QUANTIDADE")), Num(Item("EXPEDIDO_ITEM")) == 1,
      Parametro("UTILIZA_ESTOQUE_RESERVADO") == 1, Pedido("CODIGO_EMPRESA"),
      Variant(Codigo_Almoxarifado));
  xPeso = p.xPeso;
  MediaPeso = p.MediaPeso;
  MediaQuantidade = p.MediaQuantidade;
  lbDescMedia->setText(QString::fromStdString(p.Descricao));
  lbMedia->setText(QString::fromStdString(p.Media));
}

// The code passed in is ignored: the product is the one in sequencial_produto. Besides returning
// the price, it sets v_preco_tabela and the price's description, so a call made only to read a
// price still changes the screen.
double TF_DigitacaoPedidoDetalheProduto::BuscaPrecoProduto(const std::string&) {
  lb_descricao_preco->clear();
  // The factor is the computed average, not its caption (which a thousands dot would spoil).
  double fator = Unidade() ? xPeso : MediaQuantidade;
  // A factor of zero or less means that no average is held yet, so it is computed once more before
  // giving up.
  if (fator <= 0) {
    AtualizaPesoMedio();
    fator = Unidade() ? xPeso : MediaQuantidade;
  }
  // Without a usable average, or for units whose measure is not KG, the factor 1 leaves the
  // quantity unconverted.
  if (!(fator > 0) || (Unidade() && Txt(Item("CODIGO_UNIDADE_MEDIDA")) != "KG")) fator = 1;
  Variant peso, prevista(0.0);
  // In this mode the price goes by the planned quantity, the larger of the item's total and the
  // order's forecast: 300 and 500 give 500. The weight is then 0.
  if (pedido_.vExibirQtdeNegociadaMixProduto) {
    peso = Variant(0.0);
    prevista =
        Variant(std::max(Num(Item("TOTAL_QUANTIDADE_ITEM")), Num(Pedido("QUANTIDADE_PREVISTA"))));
  } else {
    // Ten units averaging 2.5 KG are looked up as 25, while an item sold by weight goes in with
    // its quantity as typed.
    peso = Variant(Unidade() ? Num(Item("QUANTIDADE")) * fator : Num(Item("QUANTIDADE")));
  }
  // The product's line.
  const Variant linha = conn_.SelectValue(
      "SELECT SEQUENCIAL_LINHA FROM KAPRO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P",
      {Variant(sequencial_produto)});
  // The lambda reads the order header during this call only, so capturing `this` is enough.
  const pedido::ConsultaPreco c =
      ConsultaPrecoPedido([this](const char* campo) { return Pedido(campo); },
                          Variant(vSequencialTabelaPreco), Variant(sequencial_produto), linha,
                          prevista, Item("SEQUENCIAL_ITEM_PEDIDO"), Item("ID_CAMPANHA_FIFO"));
  const item::PrecoEscolhido p = item::EscolhePreco(item::LePrecos(conn_, c, peso));
  v_preco_tabela = p.PrecoTabela;
  lb_descricao_preco->setText(QString::fromStdString(p.Descricao));
  return p.Preco;
}

// Works from the row and not from the edits, so the exit handlers call UpdateRecord first. The
// averages are refreshed beforehand because the total uses xPeso.
void TF_DigitacaoPedidoDetalheProduto::Valor_Total() {
  AtualizaPesoMedio();
  const bool estrangeira = pedido_.ValoresEmMoedaEstrangeira();
  PoeItem("VALOR_TOTAL",
          Variant(item::ValorTotal(Num(Item("QUANTIDADE")), Num(Item("VALOR_UNITARIO")),
                                   Num(Item("DESCONTO")), Unidade(),
                                   Txt(Item("CODIGO_UNIDADE_MEDIDA")), xPeso, estrangeira)));
}

// Remembers the quantity on entry; DBEdit2Exit compares against it to tell whether anything
// changed. Without a product the focus goes back to the product field.
void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter() {
  vUnidadeMedida = Unidade() ? "UN" : "KG";
  if (Codigo_Produto->Text().empty() && Codigo_Produto->isEnabled()) Codigo_Produto->setFocus();
  Old_quantidade = Num(Item("QUANTIDADE"));
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit() {
  DBEdit2->UpdateRecord();
  // Runs ahead of the early return and throws on a refusal, so a quantity the shipping check
  // rejects is never priced or totalled.
  VerificaExpedicao();
  New_quantidade = Num(Item("QUANTIDADE"));
  data::Query& it = pedido_.Q_Item_Pedido;
  // Outside insert or edit the row is not being changed, and an equal quantity needs no new price
  // or total.
  if ((it.State() != data::DataSetState::Insert && it.State() != data::DataSetState::Edit) ||
      Old_quantidade == New_quantidade)
    return;
  const std::string codigo = Txt(Item("CODIGO_PRODUTO"));
  const bool livre = AlteraPreco && Num(Pedido("CONDICAO_DESCONTO_ACRESCER")) != 1;
  // Quantities negotiated per item make the price depend on the quantity, so it is looked up on
  // each change. Otherwise an existing item keeps its price: going from 10 to 20 at price 12
  // leaves 12 and only the total moves.
  if (pedido_.vQtdeNegociadaPorItem) {
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  } else if (Inserindo()) {
    if (!livre) PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  } else if (!livre && Item("VALOR_UNITARIO").IsNullOrEmpty()) {
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  }
  // A campaign price is looked up again even when the price is free to type or already filled.
  if (Num(Item("ID_CAMPANHA_FIFO")) != 0)
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  Valor_Total();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit() {
  DBEdit3->UpdateRecord();
  Valor_Total();
  // The total above is updated in any case; only the automatic save or new item is held back here.
  if (Refaturamento() || pnlComissao->isVisible()) return;
  // Both price and quantity must be above zero, and a visible export tab keeps the user on this
  // item.
  if (!(Num(Item("VALOR_UNITARIO")) > 0 && Num(Item("QUANTIDADE")) > 0) ||
      PageControl1->isTabVisible(PageControl1->indexOf(TabExportacao)))
    return;
  // AvancaAposPreco does nothing while the product field is disabled, so it first follows the
  // state of the search button.
  if (!Codigo_Produto->isEnabled()) Codigo_Produto->setEnabled(B_Produto->isEnabled());
  if (!Inserindo())
    B_GravaClick();
  else
    AvancaAposPreco(true);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit() {
  DBEdit1->UpdateRecord();
  Valor_Total();
  Codigo_Produto->setEnabled(true);
  AvancaAposPreco(true);
}

// Starts the next item only while inserting, with a product, a price and an enabled product field;
// otherwise it does nothing and reports nothing.
void TF_DigitacaoPedidoDetalheProduto::AvancaAposPreco(bool Avanca) {
  if (Avanca && !Item("VALOR_UNITARIO").IsNullOrEmpty() && !Codigo_Produto->Text().empty() &&
      Codigo_Produto->isEnabled() && Inserindo())
    B_NovoClick();
}

// A quantity typed in one unit type means nothing in the other, 10 units not being 10 kilos, so it
// has to be typed again.
void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick() {
  PoeItem("QUANTIDADE", Variant::Null());
}

// Unidade() picks which average is worked out, so the averages are refreshed along with the
// description.
void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit() {
  PoeItem("DESC_UNIDADE", Variant(Unidade() ? "UNIDADE" : "QUILOS"));
  AtualizaPesoMedio();
  PoeItem("NOME", BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                  Item("CODIGO_PRODUTO")));
}

// Mode "L" hides the auxiliary quantity. In other modes the panel is shown only if the order's
// category demands it; when it does not, the panel is left as it was.
void TF_DigitacaoPedidoDetalheProduto::rgModoEmbarqueClick() {
  if (Txt(Item("MODO_EMBARQUE")) == "L") {
    pnlItemPedidoQtdeAuxiliar->hide();
  } else if (simplificada_) {
    rgModoEmbarque->setEnabled(false);
  } else if (ExigeQuantidadeAuxiliar(conn_, pedido_.vCalculoFaturamento,
                                     Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"))) {
    pnlItemPedidoQtdeAuxiliar->show();
  }
}

// --- Checks the order form calls ---------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao() {
  // What has already shipped is counted in the item's current unit type, so that it compares with
  // the quantity on the row.
  const double expedida =
      item::QuantidadeExpedida(conn_, Item("SEQUENCIAL_ITEM_PEDIDO"), Unidade());
  if (auto r = item::RecusaExpedicao(expedida, Num(Item("QUANTIDADE")), Refaturamento()))
    throw Exception(*r);
}

// A refusal shows its reason and returns false, leaving it to the caller to stop. OldComissao must
// hold the value set by ComissaoDoProduto.
bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value) {
  if (auto r = item::RecusaComissao(visualizaComissao_, modoComissao_, OldComissao, Value)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return false;
  }
  return true;
}

bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem() {
  item::PedidoTabela p;
  p.Tabela = Variant(vSequencialTabelaPreco);
  p.Condicao = Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO");
  p.Representante = Pedido("CODIGO_REPRESENTANTE");
  p.Cliente = Pedido("CODIGO_CLIENTE");
  p.Empresa = Pedido("CODIGO_EMPRESA");
  p.Descentralizada = Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1;
  // A refusal leaves through Abort, so callers see true or nothing and need no branch for false.
  if (auto r = item::RecusaTabelaItem(conn_, p)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem() {
  // A form that is not visible cannot take the focus. A new item goes back to the product, an
  // existing one to its quantity.
  if (!isVisible()) return;
  if (Inserindo()) {
    if (Codigo_Produto->isEnabled()) Codigo_Produto->setFocus();
  } else if (DBEdit2->isEnabled()) {
    DBEdit2->setFocus();
  }
}

// --- Stock and campaigns ---------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(const Variant& codigo) {
  // isVisibleTo ignores whether the form itself is on screen yet, so the stock is also read while
  // the form is still being prepared.
  if (!gbEstoqueVirtual->isVisibleTo(this) || codigo.IsNullOrEmpty()) return;
  Q_Estoque_venda.Close();
  // The shipping date comes first, then the delivery date, then the server's day. The floor drops
  // the time, which TDateTime keeps in the fraction: 45000.75 becomes 45000.
  Variant data = Pedido("DATA_EMBARQUE");
  if (data.IsNullOrEmpty()) data = Pedido("DATA_ENTREGA");
  if (data.IsNullOrEmpty()) data = Variant(TDateTime(std::floor(DataServidor(conn_).Value)));
  Q_Estoque_venda.ParamByName("CODIGO_EMPRESA").SetValue(Pedido("CODIGO_EMPRESA"));
  Q_Estoque_venda.ParamByName("CODIGO_ALMOXARIFADO").SetValue(Variant(Codigo_Almoxarifado));
  Q_Estoque_venda.ParamByName("CODIGO_PRODUTO").SetValue(codigo);
  Q_Estoque_venda.ParamByName("DATA_EMBARQUE").SetValue(data);
  Q_Estoque_venda.ParamByName("HOJE").SetValue(
      Variant(TDateTime(std::floor(DataServidor(conn_).Value))));
  Q_Estoque_venda.Open();
  MostraDisponivel(Q_Estoque_venda, "DISPONIVEL_CAIXA", lblDisponivelCaixa, lblDisponivelPeso);
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaEstoqueClick() {
  Q_Estoque_venda.Close();
  if (!Codigo_Produto->Text().empty()) Estoque_Vendas(Item("CODIGO_PRODUTO"));
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit() {
  edtI_CamanhaFIFO->UpdateRecord();
  const Variant campanha = Item("ID_CAMPANHA_FIFO");
  if (Num(campanha) != 0) {
    const Variant descricao = BuscaValorCampo(conn_, "KAPRO_VEN.CAMPANHA_FIFO", "DESCRICAO",
                                              "ID_CAMPANHA_FIFO", "", campanha);
    if (descricao.IsNull()) {
      // When the field is hidden or disabled the user could not correct it, so the unknown
      // campaign is passed over without a message.
      if (!edtI_CamanhaFIFO->isVisible() || !edtI_CamanhaFIFO->isEnabled()) return;
      ui::MessageDlg("Não foi localizado Campanha. Por favor verifique.", ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      PoeItem("DESCRICAO_CAMPANHA", Variant::Null());
      edtI_CamanhaFIFO->setFocus();
      Abort();
    }
    // Validity is checked against the order's issue date and not today's, so an older order can
    // still use a campaign that was in force when it was issued.
    if (!item::CampanhaVigenteProduto(conn_, campanha, Pedido("CODIGO_EMPRESA"),
                                      Pedido("DATA_EMISSAO").AsDateTime(),
                                      Item("CODIGO_PRODUTO"))) {
      ui::MessageDlg("Data de vigência da campanha " + FormatFloat("0", Num(campanha)) +
                         " está fora da data de emissão deste pedido!",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      edtI_CamanhaFIFO->setFocus();
      Abort();
    }
    PoeItem("DESCRICAO_CAMPANHA", descricao);
    // The campaign is part of the price lookup, so the price is read again once it is accepted.
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(Txt(Item("CODIGO_PRODUTO")))));
  } else {
    PoeItem("DESCRICAO_CAMPANHA", Variant::Null());
  }
  // The quota query filters by campaign, so it is reopened whether a campaign was set or removed.
  if (!Item("CODIGO_PRODUTO").IsNullOrEmpty() &&
      RetornaSequencialProduto(Num(Item("CODIGO_PRODUTO"))) > 0)
    AbreCota();
}

void TF_DigitacaoPedidoDetalheProduto::AbreCota() {
  // isHidden looks only at the group box's own state, not at that of its parents.
  if (gbEstoqueDisponibilidade->isHidden()) return;
  Variant produto = Variant(sequencial_produto);
  // Before the product field has been left, the member can still be 0; the key saved on the row
  // then serves.
  if (sequencial_produto == 0) produto = Item("SEQUENCIAL_PRODUTO");
  Q_Disponibilidade.Close();
  Q_Disponibilidade.ParamByName("P_CODIGO_EMPRESA").SetValue(Pedido("CODIGO_EMPRESA"));
  Q_Disponibilidade.ParamByName("P_SEQUENCIAL_PRODUTO").SetValue(produto);
  Q_Disponibilidade.ParamByName("P_SEQUENCIAL_REGIAO_VENDA")
      .SetValue(Pedido("SEQUENCIAL_REGIAO_VENDA"));
  Q_Disponibilidade.ParamByName("P_SEQUENCIAL_SETOR_VENDA")
      .SetValue(Pedido("SEQUENCIAL_SETOR_VENDA"));
  Q_Disponibilidade.ParamByName("P_DATA").SetValue(Pedido("DATA_EMISSAO"));
  Q_Disponibilidade.ParamByName("P_ID_CAMPANHA_FIFO").SetValue(Item("ID_CAMPANHA_FIFO"));
  btnAtualizaCotaClick();
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaCotaClick() {
  // Reopens with the parameters AbreCota last set, so a changed product or campaign shows only
  // after AbreCota has run again.
  Q_Disponibilidade.Close();
  Q_Disponibilidade.Open();
  MostraDisponivel(Q_Disponibilidade, "DISPONIVEL", lblCotaCaixa, lblCotaPeso);
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick() {
  edtI_CamanhaFIFO->setFocus();
  // Offers only campaigns for this product and company in force on the issue date. TRUNC drops the
  // times, so the first and last days both count. The mask of FormatDateTime and that of TO_DATE
  // must stay alike.
  const std::string sql =
      "SELECT C.ID_CAMPANHA_FIFO \"Código\", C.DESCRICAO \"Descrição\", "
      "C.DATA_VIGENCIA_INICIAL \"Vigência Inicial\", C.DATA_VIGENCIA_FINAL \"Vigência Final\" "
      "FROM KAPRO_VEN.CAMPANHA_FIFO C JOIN KAPRO_VEN.CAMPANHA_FIFO_ITEM I ON I.ID_CAMPANHA_FIFO "
      "= C.ID_CAMPANHA_FIFO WHERE I.SEQUENCIAL_PRODUTO = " +
      FormatFloat("0", sequencial_produto) +
      " AND C.CODIGO_EMPRESA = " + FormatFloat("0", Num(Pedido("CODIGO_EMPRESA"))) +
      " AND TO_DATE('" + FormatDateTime("dd/mm/yyyy", Pedido("DATA_EMISSAO").AsDateTime()) +
      "', 'DD/MM/YYYY') BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND TRUNC(C.DATA_VIGENCIA_FINAL) "
      "ORDER BY C.DATA_VIGENCIA_INICIAL DESC";
  // Returns column 1, the campaign's key, and starts the search on column 2, the description.
  const Variant escolhida = Pesquisa(sql, 1, 2, 3, true, "Pesquisa Campanha FIFO");
  if (escolhida.IsNullOrEmpty()) return;
  PoeItem("ID_CAMPANHA_FIFO", escolhida);
  // The exit handler validates the choice and updates its description, the price and the quota.
  edtI_CamanhaFIFOExit();
}

}  // namespace kapro
