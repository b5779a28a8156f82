/*
 * Builds and runs the detail form of one load list (romaneio), in a shipping mode and in a
 * freight-closing mode. The constructor sets up queries, controls and events without touching the
 * database; Abre then gives the queries their connection, loads the load list and hands over to
 * the base form. FormShow reads the company parameters first, opens the detail queries, and from
 * both decides which pages, buttons and edits can be used. Details are edited through
 * cached-update queries whose open and post events format columns, apply rows and refresh totals.
 * B_GravaClick runs the checks, posts pending detail edits and lets the base form save; a
 * registration at the end lets the form be opened by name with arguments.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio.h"

#include <QShortcut>
#include <filesystem>

#include "billing/romaneio/U_Faturamento_Detalhe.h"
#include "billing/romaneio/detalhe_romaneio.h"
#include "billing/romaneio/grade_romaneio.h"
#include "billing/romaneio/romaneio_banco.h"
#include "billing/romaneio/sql_romaneio.h"
#include "core/format.h"
#include "core/pasta_privada.h"
#include "framework/app/form_registry.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace fs = std::filesystem;
using detalhe_romaneio::Numero;
using detalhe_romaneio::PoeFrete;
using detalhe_romaneio::Recusa;
using romaneio::Coluna;
using romaneio::ERecusa;

namespace {

// Takes the column by value and returns the changed copy, so it can wrap a Coluna call inside a
// column list. The footer has its own format, independent of the DisplayFormat the query gives the
// same field: the weight column of grdInconsistencias's neighbour cxGridDBTableView2 shows three
// decimals in its cells and two in its footer.
ui::GridColumn Soma(ui::GridColumn c, const char* formato) {
  c.Footer = ui::Summary::Sum;
  c.FooterFormat = formato;
  return c;
}

// Binds the edit to the data source before naming the field. The field name is plain text resolved
// against the data set at run time, so renaming a column in a query means changing it here as
// well; the compiler will not notice.
ui::DBEdit* Edita(const char* nome, const char* campo, data::DataSource* ds, QWidget* pai) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  return e;
}

// Read-only counterpart of Edita. It is mostly paired with a code edit: the edit holds the code
// and this text shows the description that the same row carries.
ui::DBText* Texto(const char* nome, const char* campo, data::DataSource* ds, QWidget* pai) {
  auto* t = new ui::DBText(nome, pai);
  t->SetDataSource(ds);
  t->SetDataField(campo);
  return t;
}

// Uses FindField and tests the result, so a column that the query does not return is skipped
// without error. The formats are set from AfterOpen handlers because the fields are looked up on
// the opened data set.
void Formata(data::DataSet& q, std::initializer_list<const char*> campos, const char* formato) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->DisplayFormat = formato;
}

// Tax numbers shown masked by their length and stored as digits.
void MascaraCnpj(data::DataSet& q, std::initializer_list<const char*> campos) {
  // The two lambdas capture nothing and get the field as an argument, so they stay valid after
  // this call returns, although the loop variable and the reference f are gone by then.
  for (const char* c : campos) {
    data::Field& f = q.FieldByName(c);
    f.OnGetText = [](const data::Field& campo, std::string& texto, bool) {
      texto = romaneio::MascaraDocumento(campo.AsString());
    };
    // An entry without digits is stored as null instead of an empty string. The later checks
    // depend on it: clearing FORNECEDOR_CNPJ leaves null, and the IsNull test in the toll
    // voucher's BeforePost then refuses the row.
    f.OnSetText = [](data::Field& campo, const std::string& texto) {
      const std::string d = romaneio::DigitosDocumento(texto);
      campo.SetValue(d.empty() ? Variant::Null() : Variant(d));
    };
  }
}

}  // namespace

// Creates everything in dependency order: toolbar buttons, queries with their events, controls,
// layouts and finally control events. Query handlers may name controls that are created further
// down, because no query is opened before Abre. The page-change signals are connected last, so
// adding the pages does not trigger them.
TF_Faturamento_Detalhe_Romaneio::TF_Faturamento_Detalhe_Romaneio(QWidget* owner)
    : TF_DetailGrid2(owner) {
  setObjectName("F_Faturamento_Detalhe_Romaneio");
  SetCaption("Detalhes Romaneio");
  resize(1000, 770);
  // New load lists are not entered here, so the inherited commands for a new record are hidden;
  // Q_Romaneio accordingly receives SQL for modifying a row and none for inserting one.
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  b_ImportaPesos = ToolBar1->AddButton("b_ImportaPesos", "Importar Pesos",
                                       "Importa os pesos das caixas dos pedidos");
  b_CalcularFrete = ToolBar1->AddButton("b_CalcularFrete", "Calcular Frete");
  b_AlterarFrete = ToolBar1->AddButton("b_AlterarFrete", "&Alterar");
  b_FecharFrete = ToolBar1->AddButton("b_FecharFrete", "Fechar Frete");
  btnEncerrar = ToolBar1->AddButton("btnEncerrar", "&Fechar Romaneio");
  btnControlePallet = ToolBar1->AddButton("btnControlePallet", "&Controle Pallet");
  // Both stay hidden until FormShow knows the company parameters and finds that the freight is
  // calculated automatically.
  b_CalcularFrete->setVisible(false);
  b_AlterarFrete->setVisible(false);

  // Data sets.
  Q_Romaneio.SQL.SetText(romaneio::kSqlRomaneioDetalhe);
  // With cached updates a Post changes the row in memory, and the database sees it when the
  // updates are applied through the update object. This lets the form alter the load list, for
  // example in PoeFrete, before the user decides to save.
  Q_Romaneio.SetCachedUpdates(true);
  Upd_Romaneio.ModifySQL.SetText(romaneio::kSqlModificaRomaneio);
  Q_Romaneio.SetUpdateObject(&Upd_Romaneio);
  Q_Romaneio.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"VALOR_FRETE", "VALOR_FRETE_TABELA"}, "#,###,###,##0.0000");
    Formata(q, {"VALOR_DESCARGA", "VALOR_PEDAGIO", "VALOR_SEGURO", "DESPESA_ADICIONAL_FRETE"},
            ",0.00");
    Formata(q, {"CAPACIDADE_CARGA"}, ",0.000");
    Formata(q, {"DATA_EMISSAO"}, "dd/mm/yyyy");
  };
  // The base form works on this query; Abre later passes the same one to the base AlteraRegistro.
  MainTable = &Q_Romaneio;
  Q_Item_Pedido.SQL.SetText(romaneio::kSqlItensRomaneio);
  Q_Item_Pedido.SetCachedUpdates(true);
  Upd_Item_Pedido.ModifySQL.SetText(romaneio::kSqlModificaItem);
  Q_Item_Pedido.SetUpdateObject(&Upd_Item_Pedido);
  Q_Item_Pedido.AfterOpen = [this](data::DataSet& q) {
    Formata(q, {"QUANTIDADE_EXPEDIDO"}, ",0.00");
    Formata(q, {"QUANTIDADE_PESO", "QUANTIDADE_PESO_BRUTO"}, ",0.000");
    AtualizaTotalItens();
  };
  // A row the grid adds by itself, for instance when moving past the last line, is removed at
  // once. Items come from the orders, and the update object has no insert statement for them.
  Q_Item_Pedido.AfterInsert = [](data::DataSet& q) { q.Delete(); };
  // Entering edit is the last moment at which the row still has its untouched closing value, so it
  // is kept in a member for use after the user has changed the row.
  Q_Item_Pedido.BeforeEdit = [this](data::DataSet& q) {
    valorItemAntes_ = q.FieldByName("VALOR_ITEM_PEDIDO_FECHAMENTO").AsFloat();
  };
  Q_Item_Pedido.BeforePost = [this](data::DataSet&) { Q_Item_PedidoBeforePost(); };
  // The order matters. The row is applied first because the credit figures are read again through
  // the connection, and would otherwise be read before the edited item reached the database. The
  // total is summed from the rows in memory.
  Q_Item_Pedido.AfterPost = [this](data::DataSet& q) {
    q.ApplyUpdates();
    AtualizaTotalItens();
    AtualizaCreditoCliente();
  };
  // The rows of one load list can belong to different customers and orders, so the credit panel
  // has to follow the current row.
  Q_Item_Pedido.AfterScroll = [this](data::DataSet&) { AtualizaCreditoCliente(); };
  Q_Inconsistencias.SQL.SetText(romaneio::kSqlInconsistencias);
  Q_PedidoFrete.SQL.SetText(romaneio::kSqlPedidoFrete);
  Q_PedidoFrete.SetCachedUpdates(true);
  Upd_PedidoFrete.ModifySQL.SetText(romaneio::kSqlModificaPedidoFrete);
  Q_PedidoFrete.SetUpdateObject(&Upd_PedidoFrete);
  // Runs at each open of the manual per-order freight: formats the columns, sums the gross
  // weights, defines how FRETE_PEDIDO is shown and passes the total payable to the load list.
  // Whatever changes the weights must reopen the query, because the sum is taken here once.
  Q_PedidoFrete.AfterOpen = [this](data::DataSet& q) {
    PreparaRetencaoFrete(q);
    Formata(q, {"VALOR_FRETE", "VALOR_FRETE_PAGAR"}, "#,###,###,##0.0000");
    Formata(q,
            {"DESPESA_ADICIONAL", "PESO_BRUTO", "FRETE_BASE_ICMS_RETENCAO",
             "FRETE_VALOR_ICMS_RETENCAO"},
            "#,###,###,##0.00");
    double total = 0;
    // The walk leaves the cursor past the last row, so First() must follow it; the code below
    // reads a field of the current row and the grid would otherwise start at the end.
    for (q.First(); !q.Eof(); q.Next()) total += q.FieldByName("PESO_BRUTO").AsFloat();
    q.First();
    // The order's share of the freight (FRETE_PEDIDO), from the load list's price and vehicle.
    q.FieldByName("FRETE_PEDIDO").OnGetText = [this, total, &q](const data::Field&,
                                                                std::string& texto, bool) {
      // Computed whenever a cell asks for its text, never stored. The weight and the additional
      // expense come from the row being shown, the price and capacity from the load list, and
      // total is the sum captured by value at open time. FretePedido thus gets one order's weight
      // together with the weight of all orders.
      const double frete =
          romaneio::FretePedido(Q_Romaneio.FieldByName("VALOR_FRETE_TABELA").AsFloat(),
                                Q_Romaneio.FieldByName("CAPACIDADE_CARGA").AsFloat(),
                                q.FieldByName("PESO_BRUTO").AsFloat(), total,
                                q.FieldByName("DESPESA_ADICIONAL").AsFloat());
      texto = FormatFloat("#,###,###,##0.00", frete);
    };
    // While the freight is open the load list pays what its orders pay.
    if (!q.IsEmpty() && Q_Romaneio.FieldByName("DATA_FECHAMENTO_FRETE").IsNull()) {
      // The total is a column of the query, read here from the first row. Once
      // DATA_FECHAMENTO_FRETE is filled this block is skipped, so reopening the page cannot change
      // a freight that has been closed.
      const Variant pagar = q.FieldByName("TOTAL_FRETE_PAGAR").Value();
      PoeFrete(Q_Romaneio, pagar);
    }
  };
  // Saves the apportioning flag as it stood before the edit while the row is still unposted, so
  // that AfterPost code can compare it with the new value.
  Q_PedidoFrete.BeforePost = [this](data::DataSet& q) {
    oldRateioFreteManual = q.FieldByName("RATEIO_FRETE").OldValue();
  };
  Q_PedidoFrete.AfterPost = [this](data::DataSet&) { Q_PedidoFreteAfterPost(); };
  Q_FretePedidoAutomatico.SQL.SetText(romaneio::kSqlFretePedidoAutomatico);
  Q_FretePedidoAutomatico.SetCachedUpdates(true);
  UPD_FretePedidoAutomatico.ModifySQL.SetText(romaneio::kSqlModificaFretePedidoAutomatico);
  Q_FretePedidoAutomatico.SetUpdateObject(&UPD_FretePedidoAutomatico);
  // Automatic counterpart of Q_PedidoFrete.AfterOpen. The total payable comes from another column,
  // VALOR_FRETE_PAGAR_TOTAL, and goes to the same PoeFrete, under the same condition that the
  // freight is still open.
  Q_FretePedidoAutomatico.AfterOpen = [this](data::DataSet& q) {
    Formata(q, {"VALOR_FRETE", "FRETE_BASE_ICMS_RETENCAO"}, ",0.0000");
    Formata(q,
            {"DESPESA_ADICIONAL", "PESO_BRUTO", "VALOR_FRETE_TOTAL", "FRETE_ALIQUOTA_ICMS_RETENCAO",
             "FRETE_VALOR_ICMS_RETENCAO", "VALOR_FRETE_PAGAR", "VALOR_FRETE_PAGAR_TOTAL"},
            ",0.00");
    // While the freight is open the load list pays what its orders pay.
    data::Query& r = Q_Romaneio;
    if (!q.IsEmpty() && r.FieldByName("DATA_FECHAMENTO_FRETE").IsNull()) {
      const Variant total = q.FieldByName("VALOR_FRETE_PAGAR_TOTAL").Value();
      PoeFrete(r, total);
    }
    // Called here for the row the cursor rests on after opening and again from AfterScroll, so the
    // row-dependent settings match the current row in both situations.
    AjustaLinhaFreteAutomatico();
  };
  Q_FretePedidoAutomatico.AfterScroll = [this](data::DataSet&) { AjustaLinhaFreteAutomatico(); };
  // Applies each edited order straight after its post, so changes to the automatic freight do not
  // wait for the form's save button.
  Q_FretePedidoAutomatico.AfterPost = [](data::DataSet& q) { q.ApplyUpdates(); };
  Q_ValoresTelaAutomatico.SQL.SetText(romaneio::kSqlValoresTelaAutomatico);
  Q_ValoresTelaAutomatico.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"VALOR_DESCARGA", "VALOR_ENTREGA"}, ",0.00");
  };
  Q_TabelaPreco.SQL.SetText(romaneio::kSqlTabelaPreco);
  Q_TabelaPreco.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"VALOR", "DISTANCIA_KM_VIAGEM", "VALOR_KM"}, "##,###,##0.00");
    Formata(q, {"CAPACIDADE_KG"}, ",0.000");
  };
  Q_CteValePedagio.SQL.SetText(romaneio::kSqlValePedagio);
  Q_CteValePedagio.AfterOpen = [this](data::DataSet& q) {
    Formata(q, {"VALOR"}, "#,0.00");
    MascaraCnpj(q, {"FORNECEDOR_CNPJ", "RESPONSAVEL_CNPJ"});
    // There is nothing to change or delete in an empty list. The state is set when the query
    // opens, so it has to be opened again after an insert or delete for the two buttons to follow.
    btnAlterarValePedagio->setEnabled(!q.IsEmpty());
    btnExcluirValePedagio->setEnabled(!q.IsEmpty());
  };
  Q_CteValePedagio.SetCachedUpdates(true);
  // The parameter names are the query's field names; a column added to the table must be added to
  // the select, to this statement and to the one that modifies. The OLD_ parameters further down
  // carry the key as it was read, which identifies the row being updated or deleted.
  UPD_CteValePedagio.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIS.ROMANEIO_VALE_PEDAGIO (ID_ROMANEIO_VALE_PEDAGIO, SEQUENCIAL_ROMANEIO, "
      "FORNECEDOR_CNPJ, NUM_COMPROVANTE, RESPONSAVEL_CNPJ, VALOR, TIPO, COMBINACAO_VEICULAR) "
      "VALUES (:ID_ROMANEIO_VALE_PEDAGIO, :SEQUENCIAL_ROMANEIO, :FORNECEDOR_CNPJ, "
      ":NUM_COMPROVANTE, :RESPONSAVEL_CNPJ, :VALOR, :TIPO, :COMBINACAO_VEICULAR)");
  UPD_CteValePedagio.ModifySQL.SetText(
      "UPDATE KAPRO_FIS.ROMANEIO_VALE_PEDAGIO SET FORNECEDOR_CNPJ = :FORNECEDOR_CNPJ, "
      "NUM_COMPROVANTE = :NUM_COMPROVANTE, RESPONSAVEL_CNPJ = :RESPONSAVEL_CNPJ, VALOR = :VALOR, "
      "TIPO = :TIPO, COMBINACAO_VEICULAR = :COMBINACAO_VEICULAR WHERE ID_ROMANEIO_VALE_PEDAGIO "
      "= :OLD_ID_ROMANEIO_VALE_PEDAGIO");
  UPD_CteValePedagio.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIS.ROMANEIO_VALE_PEDAGIO WHERE ID_ROMANEIO_VALE_PEDAGIO = "
      ":OLD_ID_ROMANEIO_VALE_PEDAGIO");
  Q_CteValePedagio.SetUpdateObject(&UPD_CteValePedagio);
  // Fills the parent key and the row's own key as soon as the row is created. The number is drawn
  // at this point and not at the post, so an insert that the user cancels has already used one.
  Q_CteValePedagio.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(Romaneio()));
    q.FieldByName("ID_ROMANEIO_VALE_PEDAGIO")
        .SetValue(Variant(ProximoSequencial(*conn_, "KAPRO_FIS.SQ_ROMANEIO_VALE_PEDAGIO")));
  };
  // Tests four columns for null and refuses on the first one missing. A value of 0 is not null and
  // passes. Tax numbers arrive here already reduced to digits, or to null when nothing was typed.
  Q_CteValePedagio.BeforePost = [](data::DataSet& q) {
    for (const char* c : {"FORNECEDOR_CNPJ", "NUM_COMPROVANTE", "RESPONSAVEL_CNPJ", "VALOR"})
      if (q.FieldByName(c).IsNull()) Recusa("Todos os campos são de preenchimento obrigatório");
  };
  Q_PagamentoFrete.SQL.SetText(romaneio::kSqlPagamentoFrete);
  Q_PagamentoFrete.SetCachedUpdates(true);
  // Optional amounts and flags go through NVL, so a field cleared on screen is stored as 0 rather
  // than null. ANTECIPACAO_PARCELA is text and therefore defaults to '0' in quotes; the statement
  // that modifies repeats the same defaults.
  UPD_PagamentoFrete.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE (ID_ROMANEIO_PAGAMENTO_FRETE, "
      "SEQUENCIAL_ROMANEIO, ID_RESPONSAVEL_PAGAMENTO, TIPO_PAGAMENTO, VALOR_TOTAL_FRETE, "
      "CNPJ_EPEF, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CHAVE_PIX, VALOR_CONTRATO, "
      "VALOR_ADIANTAMENTO, TRANSPORTE_ALTO_DESEMPENHO, PERMITE_ANTECIPAR_ADIANTAMENTO, "
      "ANTECIPACAO_PARCELA) VALUES (:ID_ROMANEIO_PAGAMENTO_FRETE, :SEQUENCIAL_ROMANEIO, "
      ":ID_RESPONSAVEL_PAGAMENTO, :TIPO_PAGAMENTO, :VALOR_TOTAL_FRETE, :CNPJ_EPEF, "
      ":CODIGO_BANCO, :AGENCIA, :DIGITO_AGENCIA, :CHAVE_PIX, NVL(:VALOR_CONTRATO, 0), "
      "NVL(:VALOR_ADIANTAMENTO, 0), NVL(:TRANSPORTE_ALTO_DESEMPENHO, 0), "
      "NVL(:PERMITE_ANTECIPAR_ADIANTAMENTO, 0), NVL(:ANTECIPACAO_PARCELA, '0'))");
  UPD_PagamentoFrete.ModifySQL.SetText(
      "UPDATE KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE SET ID_RESPONSAVEL_PAGAMENTO = "
      ":ID_RESPONSAVEL_PAGAMENTO, TIPO_PAGAMENTO = :TIPO_PAGAMENTO, VALOR_TOTAL_FRETE = "
      ":VALOR_TOTAL_FRETE, CNPJ_EPEF = :CNPJ_EPEF, CODIGO_BANCO = :CODIGO_BANCO, AGENCIA = "
      ":AGENCIA, DIGITO_AGENCIA = :DIGITO_AGENCIA, CHAVE_PIX = :CHAVE_PIX, VALOR_CONTRATO = "
      "NVL(:VALOR_CONTRATO, 0), VALOR_ADIANTAMENTO = NVL(:VALOR_ADIANTAMENTO, 0), "
      "TRANSPORTE_ALTO_DESEMPENHO = NVL(:TRANSPORTE_ALTO_DESEMPENHO, 0), "
      "PERMITE_ANTECIPAR_ADIANTAMENTO = NVL(:PERMITE_ANTECIPAR_ADIANTAMENTO, 0), "
      "ANTECIPACAO_PARCELA = NVL(:ANTECIPACAO_PARCELA, '0') WHERE ID_ROMANEIO_PAGAMENTO_FRETE = "
      ":OLD_ID_ROMANEIO_PAGAMENTO_FRETE");
  UPD_PagamentoFrete.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE WHERE ID_ROMANEIO_PAGAMENTO_FRETE = "
      ":OLD_ID_ROMANEIO_PAGAMENTO_FRETE");
  Q_PagamentoFrete.SetUpdateObject(&UPD_PagamentoFrete);
  Q_PagamentoFrete.AfterOpen = [this](data::DataSet& q) {
    Formata(q, {"VALOR_TOTAL_FRETE", "VALOR_CONTRATO", "VALOR_ADIANTAMENTO"}, ",0.00");
    MascaraCnpj(q, {"CNPJ_EPEF"});
    B_ModPagFrete->setEnabled(!q.IsEmpty());
    B_ExcluiPagFrete->setEnabled(!q.IsEmpty());
  };
  // Gives the new row its keys and the same defaults that the NVL calls would apply, so the entry
  // form starts with zeros on screen instead of blanks. Text columns need a text value, hence the
  // separate line for ANTECIPACAO_PARCELA.
  Q_PagamentoFrete.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ROMANEIO_PAGAMENTO_FRETE")
        .SetValue(Variant(ProximoSequencial(*conn_, "KAPRO_FIS.SQ_ROMANEIO_PAGAMENTO_FRETE")));
    q.FieldByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(Romaneio()));
    for (const char* c : {"VALOR_CONTRATO", "VALOR_ADIANTAMENTO", "TRANSPORTE_ALTO_DESEMPENHO",
                          "PERMITE_ANTECIPAR_ADIANTAMENTO"})
      q.FieldByName(c).SetValue(Variant(0));
    q.FieldByName("ANTECIPACAO_PARCELA").SetValue(Variant("0"));
  };
  // Copies the row into a plain structure and lets ConferePagamentoFrete judge it, which keeps the
  // rules apart from the data set. An empty string means accepted; other text is the message for
  // the user, and raising the refusal in BeforePost keeps the row from being posted.
  Q_PagamentoFrete.BeforePost = [](data::DataSet& q) {
    romaneio::PagamentoFrete p;
    p.responsavel = q.FieldByName("ID_RESPONSAVEL_PAGAMENTO").Value();
    p.tipoPagamento = q.FieldByName("TIPO_PAGAMENTO").Value();
    p.valorTotalFrete = q.FieldByName("VALOR_TOTAL_FRETE").Value();
    p.valorContrato = q.FieldByName("VALOR_CONTRATO").Value();
    p.banco = q.FieldByName("CODIGO_BANCO").AsString();
    p.agencia = q.FieldByName("AGENCIA").AsString();
    p.cnpjIpef = q.FieldByName("CNPJ_EPEF").AsString();
    p.chavePix = q.FieldByName("CHAVE_PIX").AsString();
    const std::string recusa = romaneio::ConferePagamentoFrete(p);
    if (!recusa.empty()) Recusa(recusa);
  };
  // Its components and instalments go with it.
  Q_PagamentoFrete.BeforeDelete = [this](data::DataSet& q) {
    // The key is copied before the child rows are removed. Both statements run on the connection
    // immediately and before the payment itself, whose own delete belongs to the update object; in
    // the opposite order the child rows would still refer to a payment that is gone.
    const Variant id(q.FieldByName("ID_ROMANEIO_PAGAMENTO_FRETE").AsFloat());
    conn_->ExecSQL(
        "DELETE FROM KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :P",
        {id});
    conn_->ExecSQL(
        "DELETE FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO WHERE ID_ROMANEIO_PAGAMENTO_FRETE = :P",
        {id});
  };
  Q_Modalidade.SQL.SetText(romaneio::kSqlModalidade);
  Q_UF.SQL.SetText(romaneio::kSqlUF);
  Q_TIpoOperacaoTransportadora.SQL.SetText(romaneio::kSqlTipoOperacaoTransportadora);
  Q_ItensSemLeitorHestral.SQL.SetText(romaneio::kSqlItensSemLeitorHestral);
  Q_ItensSemLeitorHestral.SetCachedUpdates(true);
  Q_ItensSemLeitorHestral.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"PESO_BRUTO", "PESO_EXPEDIDO", "PESO_EMBALAGEM"}, ",0.000");
    Formata(q, {"QUANTIDADE_EXPEDIDA"}, ",0");
    // The number format depends on the unit of the row being shown, so one DisplayFormat for the
    // column is not enough. With 'P' a quantity of 12.5 is shown with three decimals; with another
    // unit it is rounded to a whole number. The handler reads the unit from the query's current
    // row.
    q.FieldByName("QUANTIDADE_PEDIDO").OnGetText = [&q](const data::Field& f, std::string& texto,
                                                        bool) {
      texto = FormatFloat(q.FieldByName("TIPO_UNIDADE_MEDIDA").AsString() == "P" ? ",0.000" : ",0",
                          f.AsFloat());
    };
  };
  // Stops a new row before it exists, so this list can be edited but not extended.
  Q_ItensSemLeitorHestral.BeforeInsert = [](data::DataSet&) { Abort(); };
  // The grid edits PESO_BRUTO under the heading for the shipped weight, so that value is copied to
  // PESO_EXPEDIDO. GravaItemSemLeitor then writes the item through the connection; this query has
  // no update object. A refusal raised inside is turned into a warning for the user, and because
  // it leaves BeforePost as an exception the row is not posted.
  Q_ItensSemLeitorHestral.BeforePost = [this](data::DataSet& q) {
    q.FieldByName("PESO_EXPEDIDO").SetValue(q.FieldByName("PESO_BRUTO").Value());
    try {
      romaneio::GravaItemSemLeitor(*conn_, q.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat(),
                                   q.FieldByName("QUANTIDADE_EXPEDIDA").AsFloat(),
                                   q.FieldByName("PESO_BRUTO").AsFloat());
    } catch (const ERecusa& e) {
      Recusa(e.what(), ui::MsgDlgType::Warning);
    }
  };
  // The item was written outside the query, so the rows are loaded again to show what the database
  // now has.
  Q_ItensSemLeitorHestral.AfterPost = [this](data::DataSet&) { RecarregaItensSemLeitorHestral(); };
  Q_TotalItensHestral.SQL.SetText(romaneio::kSqlTotalItensHestral);
  Q_TotalItensHestral.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"QUANTIDADE_PEDIDO_UND"}, ",0");
    Formata(q, {"QUANTIDADE_PEDIDO_PESO", "QUANTIDADE_EXPEDIDO_PESO"}, ",0.000");
    Formata(q, {"QUANTIDADE_EXPEDIDO_UND"}, ",0.00");
  };
  Q_Certificado.SQL.SetText(romaneio::kSqlCertificado);
  Q_Certificado.SetCachedUpdates(true);
  UpdateSQLCertificado.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.ROMANEIO_CERTIFICADO (ID_ROMANEIO_CERTIFICADO, SEQUENCIAL_ROMANEIO, "
      "CERTIFICADO_SANITARIO_NACIONAL) VALUES (:ID_ROMANEIO_CERTIFICADO, :SEQUENCIAL_ROMANEIO, "
      ":CERTIFICADO_SANITARIO_NACIONAL)");
  UpdateSQLCertificado.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.ROMANEIO_CERTIFICADO SET CERTIFICADO_SANITARIO_NACIONAL = "
      ":CERTIFICADO_SANITARIO_NACIONAL WHERE ID_ROMANEIO_CERTIFICADO = "
      ":OLD_ID_ROMANEIO_CERTIFICADO");
  // The delete names the load list as well as the certificate's own key, so both must match the
  // row as it was read.
  UpdateSQLCertificado.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.ROMANEIO_CERTIFICADO WHERE ID_ROMANEIO_CERTIFICADO = "
      ":OLD_ID_ROMANEIO_CERTIFICADO AND SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
  Q_Certificado.SetUpdateObject(&UpdateSQLCertificado);
  // Supplies the two keys that the user never sees; the grid has a single column for the
  // certificate number.
  Q_Certificado.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ROMANEIO_CERTIFICADO")
        .SetValue(Variant(ProximoSequencial(*conn_, "KAPRO_VEN.SQ_ROMANEIO_CERTIFICADO")));
    q.FieldByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(Romaneio()));
  };
  // A row left without a number is never stored.
  Q_Certificado.BeforePost = [](data::DataSet& q) {
    // Apara is applied first, so a number made of blanks counts as empty too. The row is cancelled
    // without a message, because an empty line left behind in the grid is an ordinary event.
    if (romaneio::Apara(q.FieldByName("CERTIFICADO_SANITARIO_NACIONAL").AsString()).empty())
      q.Cancel();
  };
  // Shared by post and delete. ApplyUpdates sends the change and CommitUpdates then clears the
  // cache; without the second call the same change would still be pending at the next apply.
  auto gravaCertificado = [](data::DataSet& q) {
    q.ApplyUpdates();
    q.CommitUpdates();
  };
  Q_Certificado.AfterPost = gravaCertificado;
  Q_Certificado.AfterDelete = gravaCertificado;
  Q_Parametros.SQL.SetText(romaneio::kSqlParametrosRomaneio);

  // Upper page control: "Dados Gerais" and "Frete".
  pgc_dados_gerais = new ui::PageControl("pgc_dados_gerais", Client());
  TBS_dados_gerais = pgc_dados_gerais->AddPage("TBS_dados_gerais", "Dados Gerais");
  // This page has to stay the second one: FormShow shows or hides it by index 1. Inserting a page
  // before it would make the mode switch act on the wrong page.
  TBS_frete = pgc_dados_gerais->AddPage("TBS_frete", "Frete");
  QWidget* g = TBS_dados_gerais;

  // Most rows of this panel follow one pattern: an edit with the code, a "..." button that
  // searches, and a text with the description. The edits and the description texts share
  // DS_Romaneio, so a search or an exit handler has to put both code and description into the row
  // for them to agree.
  Panel1 = new ui::Panel("Panel1", g);
  DBEdit2 = Edita("DBEdit2", "SEQUENCIAL_TRANSPORTADORA", &DS_Romaneio, Panel1);
  b_transportadora = new ui::SpeedButton("b_transportadora", "...", Panel1);
  DBTextTransportadora = Texto("DBTextTransportadora", "RAZAO_SOCIAL", &DS_Romaneio, Panel1);
  dblkModalidadeFrete = new ui::DBLookupComboBox("dblkModalidadeFrete", Panel1);
  dblkModalidadeFrete->SetDataSource(&DS_Romaneio);
  dblkModalidadeFrete->SetDataField("CODIGO_MODALIDADE_FRETE");
  // The second argument is the column stored in the load list and the third is the text shown. The
  // modality rules in B_GravaClick work on the stored code, so a new description needs no change
  // there.
  dblkModalidadeFrete->SetList(&DS_Modalidade, "CODIGO_MODALIDADE_FRETE", "DESCRICAO");
  lblTipoOperacao = new ui::Label("lblTipoOperacao", "Tipo Operação", Panel1);
  cmbTipoOperacao = new ui::DBLookupComboBox("cmbTipoOperacao", Panel1);
  cmbTipoOperacao->SetDataSource(&DS_Romaneio);
  cmbTipoOperacao->SetDataField("ID_TIPO_OPERACAO_TRANSP");
  cmbTipoOperacao->SetList(&DS_TipoOperacao, "ID_TIPO_OPERACAO_TRANSP", "DESCRICAO");
  lblPedidoCTe = new ui::Label("lblPedidoCTe", "Pedido CT-e", Panel1);
  edtPedidoCTe = Edita("edtPedidoCTe", "ID_CTE_PEDIDO", &DS_Romaneio, Panel1);
  btnPesquisaPedidoCTe = new ui::SpeedButton("btnPesquisaPedidoCTe", "...", Panel1);
  DBEdit7 = Edita("DBEdit7", "CODIGO_VEICULO", &DS_Romaneio, Panel1);
  b_veiculo = new ui::SpeedButton("b_veiculo", "...", Panel1);
  DBTextVeiculo = Texto("DBTextVeiculo", "VEICULO_DESCRICAO", &DS_Romaneio, Panel1);
  pnlPlacaVeiculo = new ui::Panel("pnlPlacaVeiculo", Panel1);
  DBEditPlaca = Edita("DBEditPlaca", "PLACA_VEICULO", &DS_Romaneio, pnlPlacaVeiculo);
  cmbUF = new ui::DBLookupComboBox("cmbUF", pnlPlacaVeiculo);
  cmbUF->SetDataSource(&DS_Romaneio);
  cmbUF->SetDataField("UF_PLACA");
  cmbUF->SetList(&DS_UF, "UF", "UF");
  DBEditCarreta = Edita("DBEditCarreta", "PLACA_CARRETA", &DS_Romaneio, pnlPlacaVeiculo);
  DBEditCarreta2 = Edita("DBEditCarreta2", "PLACA_CARRETA2", &DS_Romaneio, pnlPlacaVeiculo);
  ui::Lay(pnlPlacaVeiculo,
          ui::Row({ui::Chars(DBEditPlaca, 9), ui::Caption("lblUF", "UF"), ui::Chars(cmbUF, 4),
                   ui::Caption("lblCarreta", "Carreta"), ui::Chars(DBEditCarreta, 9),
                   ui::Caption("lblCarreta2", "Carreta 2"), ui::Chars(DBEditCarreta2, 9),
                   ui::Stretch()}));
  DBEdit8 = Edita("DBEdit8", "CODIGO_MOTORISTA", &DS_Romaneio, Panel1);
  b_motorista = new ui::SpeedButton("b_motorista", "...", Panel1);
  DBTextMotorista = Texto("DBTextMotorista", "MOTORISTA_NOME", &DS_Romaneio, Panel1);
  DBEdit9 = Edita("DBEdit9", "CODIGO_ENTREGADOR", &DS_Romaneio, Panel1);
  b_entregador = new ui::SpeedButton("b_entregador", "...", Panel1);
  DBTextEntregador = Texto("DBTextEntregador", "ENTREGADOR_NOME", &DS_Romaneio, Panel1);
  DBE_Entregador2 = Edita("DBE_Entregador2", "CODIGO_ENTREGADOR2", &DS_Romaneio, Panel1);
  b_entregador2 = new ui::SpeedButton("b_entregador2", "...", Panel1);
  DBTextEntregador2 = Texto("DBTextEntregador2", "ENTREGADOR_NOME2", &DS_Romaneio, Panel1);
  DBEdit15 = Edita("DBEdit15", "CODIGO_SETOR_ENTREGA", &DS_Romaneio, Panel1);
  b_setor_entrega = new ui::SpeedButton("b_setor_entrega", "...", Panel1);
  DBTextSetor = Texto("DBTextSetor", "DESCRICAO_SETOR_ENTREGA", &DS_Romaneio, Panel1);
  DBEdit6 = Edita("DBEdit6", "NUMERO_LACRE", &DS_Romaneio, Panel1);
  cxDBTimeEdit1 = Edita("cxDBTimeEdit1", "HORARIO_LACRE", &DS_Romaneio, Panel1);
  DBEdit13 = Edita("DBEdit13", "ID_PESAGEM", &DS_Romaneio, Panel1);
  // Kept as a member, unlike the fixed captions, because FormShow shows this label and its edit
  // together, under the same condition as the certificates page.
  lblCarregamento = new ui::Label("lblCarregamento", "Carregamento", Panel1);
  DBECarregamento = Edita("DBECarregamento", "CARREGAMENTO", &DS_Romaneio, Panel1);
  btn_pesagem = new ui::SpeedButton("btn_pesagem", "...", Panel1);
  ui::Lay(
      Panel1,
      ui::Fields({
          {"lblTransportadora",
           "Transportadora",
           {ui::Chars(DBEdit2, 8), b_transportadora, ui::Grow(DBTextTransportadora), lblPedidoCTe,
            ui::Chars(edtPedidoCTe, 8), btnPesquisaPedidoCTe}},
          {"lblModalidade",
           "Modalidade Frete",
           {ui::Grow(dblkModalidadeFrete), lblTipoOperacao, ui::Chars(cmbTipoOperacao, 24)}},
          {"lblVeiculo", "Veículo", {ui::Chars(DBEdit7, 8), b_veiculo, ui::Grow(DBTextVeiculo)}},
          {"lblPlaca", "Placa", {ui::Grow(pnlPlacaVeiculo)}},
          {"lblMotorista",
           "Motorista",
           {ui::Chars(DBEdit8, 8), b_motorista, ui::Grow(DBTextMotorista)}},
          {"lblEntregador",
           "Entregador 1",
           {ui::Chars(DBEdit9, 8), b_entregador, ui::Grow(DBTextEntregador)}},
          {"lblEntregador2",
           "Entregador 2",
           {ui::Chars(DBE_Entregador2, 8), b_entregador2, ui::Grow(DBTextEntregador2)}},
          {"lblSetor",
           "Setor Entrega",
           {ui::Chars(DBEdit15, 8), b_setor_entrega, ui::Grow(DBTextSetor)}},
          {"lblLacre",
           "Lacre",
           {ui::Chars(DBEdit6, 14), ui::Caption("lblHorarioLacre", "Horário Lacre"),
            ui::Chars(cxDBTimeEdit1, 6), ui::Caption("lblPesagem", "Pesagem"),
            ui::Chars(DBEdit13, 8), btn_pesagem, lblCarregamento, ui::Chars(DBECarregamento, 10),
            ui::Stretch()}},
      }));
  Panel2 = new ui::Panel("Panel2", g);
  DBEditGanchos = Edita("DBEditGanchos", "QUANTIDADE_GANCHO", &DS_Romaneio, Panel2);
  DBEdit5 = Edita("DBEdit5", "QUANTIDADE_PALLET", &DS_Romaneio, Panel2);
  ui::Lay(Panel2, ui::Row({ui::Caption("lblGanchos", "Qtde. Ganchos"), ui::Chars(DBEditGanchos, 6),
                           ui::Caption("lblPallets", "Qtde. Pallets"), ui::Chars(DBEdit5, 6),
                           ui::Stretch()}));

  GroupBox4 = new ui::GroupBox("GroupBox4", "Situação do Cliente ", g);
  // Makes one right-aligned, empty value label of fixed width. The labels are not bound to a data
  // source; AtualizaCreditoCliente writes their text, so they stay blank until an item row is
  // current.
  auto valor = [this](const char* nome) {
    auto* l = new ui::Label(nome, "", GroupBox4);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return ui::Chars(l, 14);
  };
  lblLimiteCredito = valor("lblLimiteCredito");
  lblTolerancia = valor("lblTolerancia");
  lblDebito = valor("lblDebito");
  lblPendentes = valor("lblPendentes");
  lblSaldo = valor("lblSaldo");
  lblLimite = valor("lblLimite");
  lblLimiteRede = valor("lblLimiteRede");
  // A member because its text changes with the kind of limit: AtualizaCreditoCliente switches it
  // between a limit per order and a limit per day.
  Label20 = new ui::Label("Label20", "Limite p/ Pedido", GroupBox4);
  ui::Lay(GroupBox4, ui::Fields({{"lblCabCredito", "", {ui::Caption("lblCliente", "Cliente")}},
                                 {"lblTitLimite", "Limite Crédito", {lblLimiteCredito}},
                                 {"lblTitTolerancia", "Tolerância Categ.", {lblTolerancia}},
                                 {"lblTitDebito", "Débito", {lblDebito}},
                                 {"lblTitPendentes", "Pedidos Pendentes", {lblPendentes}},
                                 {"lblTitSaldo", "Saldo", {lblSaldo}},
                                 {Label20, {lblLimite}},
                                 {"lblTitRede", "Rede", {lblLimiteRede}}}));

  // Lower page control.
  PageControl1 = new ui::PageControl("PageControl1", g);
  TabPedidoSemLeitor = PageControl1->AddPage("TabPedidoSemLeitor", "Pedidos Sem Leitor");
  // While this is checked the weights come from import, so AjustaColunasItens turns off manual
  // editing of the item grid.
  CheckBox1 = new ui::CheckBox("CheckBox1", "Importar Pesos", TabPedidoSemLeitor);
  btnObterPeso = new ui::Button("btnObterPeso", "Obter Peso", TabPedidoSemLeitor);
  btnObterPeso->setToolTip("Obter Peso Líquido da Pesagem Balanção informada");
  grdItens = new ui::DBGrid("grdFamiliaGrupoDBTableView1", TabPedidoSemLeitor);
  grdItens->SetDataSource(&DS_Item_Pedido);
  lblValorTotal = new ui::Label("lblValorTotal", "", TabPedidoSemLeitor);
  ui::Lay(TabPedidoSemLeitor,
          ui::Column({ui::Row({CheckBox1, btnObterPeso, ui::Stretch()}), ui::Grow(grdItens),
                      ui::Row({ui::Stretch(), ui::Caption("lblTitValorTotal", "Valor Total"),
                               ui::Chars(lblValorTotal, 14)})}));
  // Can run only from this point on: it reads the caption of btnEncerrar through Fechado(), the
  // state of CheckBox1, and fills grdItens, so these three must exist already.
  // AplicaEstadoEncerramento calls it again later with the real state.
  AjustaColunasItens();

  // Second view of the items, with quantity and weight per line and its own query. FormShow never
  // shows it together with TabPedidoSemLeitor.
  TabPedidoSemLeitorHestral =
      PageControl1->AddPage("TabPedidoSemLeitorHestral", "Pedido Sem Leitor");
  {
    QWidget* h = TabPedidoSemLeitorHestral;
    grdItensHestral = new ui::DBGrid("grdItensHestral", h);
    grdItensHestral->SetDataSource(&DS_ItensSemLeitorHestral);
    grdItensHestral->SetColumns({Coluna("NUMERO_PEDIDO", "Pedido", 8),
                                 Coluna("CODIGO_PRODUTO", "Produto", 8),
                                 Coluna("DESCRICAO_PRODUTO", "Descrição", 28),
                                 Coluna("DESCRICAO_TIPO_UNIDADE_MEDIDA", "Und.", 4),
                                 Coluna("QUANTIDADE_PEDIDO", "Qtd. Pedido", 10),
                                 Coluna("PESO_BRUTO", "Expedido (Kg)", 10, true),
                                 Coluna("QUANTIDADE_EXPEDIDA", "Quantidade", 8, true),
                                 Coluna("PESO_EMBALAGEM", "Peso Embalagem", 10)});
    // Binds the totals to a one-row query instead of grid footers, since units and weight are
    // separate totals here and each needs an ordered and a shipped figure. They change when
    // Q_TotalItensHestral is opened again.
    auto total = [this, h](const char* nome, const char* campo, const char* dica) {
      ui::DBText* t = Texto(nome, campo, &DS_TotalItensHestral, h);
      t->setToolTip(QString::fromUtf8(dica));
      t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return t;
    };
    lblTotalPedidoUnd = total("lblTotalPedidoUnd", "QUANTIDADE_PEDIDO_UND", "Total Pedido Unidade");
    lblTotalExpedidoUnd =
        total("lblTotalExpedidoUnd", "QUANTIDADE_EXPEDIDO_UND", "Total Expedido Unidade");
    lblTotalPedidoPeso = total("lblTotalPedidoPeso", "QUANTIDADE_PEDIDO_PESO", "Total Pedido Peso");
    lblTotalExpedidoPeso =
        total("lblTotalExpedidoPeso", "QUANTIDADE_EXPEDIDO_PESO", "Total Expedido Peso");
    ui::Lay(h,
            ui::Column(
                {ui::Grow(grdItensHestral),
                 ui::Row({ui::Stretch(), ui::Caption("lblTitTotalUnd", "Unidades"),
                          ui::Chars(lblTotalPedidoUnd, 10), ui::Chars(lblTotalExpedidoUnd, 10),
                          ui::Caption("lblTitTotalPeso", "Peso"), ui::Chars(lblTotalPedidoPeso, 12),
                          ui::Chars(lblTotalExpedidoPeso, 12)})}));
  }

  // Two pages carry the same title. This one serves manual freight and TabFreteAutomatico the
  // automatic one; FormShow makes at most one of them visible, so the user sees a single page for
  // both methods.
  TabSheet2 = PageControl1->AddPage("TabSheet2", "Fretes por Pedido");
  cxGrid1DBTableView1 = new ui::DBGrid("cxGrid1DBTableView1", TabSheet2);
  cxGrid1DBTableView1->SetDataSource(&DS_PedidoFrete);
  // In manual freight the additional expense is the one column that can be edited here.
  // FRETE_PEDIDO has no sum because its text is produced cell by cell in OnGetText and is not a
  // stored value of the row.
  cxGrid1DBTableView1->SetColumns(
      {Coluna("NUMERO_PEDIDO", "Pedido", 8), Coluna("DESCRICAO_CATEGORIA", "Categoria", 14),
       Coluna("CLIENTE", "Cliente", 24), Coluna("CIDADE_CLIENTE", "Cidade", 14),
       Coluna("DESPESA_ADICIONAL", "Despesas Adicionais", 10, true),
       Soma(Coluna("PESO_BRUTO", "Peso Bruto", 10), ",0.00"),
       Soma(Coluna("VALOR_FRETE", "Frete à Receber Cliente", 10), ",0.00"),
       Soma(Coluna("VALOR_FRETE_PAGAR", "Frete à Pagar Transp.", 10), ",0.00"),
       Coluna("FRETE_PEDIDO", "Frete Pedido", 10),
       Coluna("FRETE_BASE_ICMS_RETENCAO", "Base Retenção ICMS", 10),
       Coluna("FRETE_ALIQUOTA_ICMS_RETENCAO", "Alíquota Retenção", 6),
       Coluna("FRETE_VALOR_ICMS_RETENCAO", "Valor ICMS Retido", 10),
       Coluna("FRETE_CFOP_RETENCAO", "Nat. Operação", 6)});
  ui::Lay(TabSheet2, ui::Column({ui::Grow(cxGrid1DBTableView1)}));

  TabFreteAutomatico = PageControl1->AddPage("TabFreteAutomatico", "Fretes por Pedido");
  cxGridDBTableView1 = new ui::DBGrid("cxGridDBTableView1", TabFreteAutomatico);
  cxGridDBTableView1->SetDataSource(&DS_FretePedidoAutomatico);
  // In automatic freight the editable columns are the amount charged to the customer and the
  // apportioning flag, while the additional expense is only shown. The flag column is built in a
  // lambda called on the spot, because the check box option has to be set on a column object
  // before it joins the list.
  cxGridDBTableView1->SetColumns(
      {Coluna("NUMERO_PEDIDO", "Pedido", 8), Coluna("DESCRICAO_CATEGORIA", "Categoria", 14),
       Coluna("CLIENTE", "Cliente", 24), Coluna("CIDADE_CLIENTE", "Cidade", 14),
       Coluna("DESPESA_ADICIONAL", "Despesas Adicionais", 10),
       Soma(Coluna("PESO_BRUTO", "Peso Bruto", 10), ",0.00"),
       Soma(Coluna("VALOR_FRETE", "Frete à Receber Cliente", 10, true), ",0.00"),
       Soma(Coluna("VALOR_FRETE_PAGAR", "Frete à Pagar Transp.", 10), ",0.00"), [] {
         ui::GridColumn c = Coluna("RATEIO_FRETE", "Rateio Frete", 6, true);
         c.CheckBox = true;
         return c;
       }()});
  ui::Lay(TabFreteAutomatico, ui::Column({ui::Grow(cxGridDBTableView1)}));

  TabSheet3 = PageControl1->AddPage("TabSheet3", "Certificado Sanitário Nacional");
  DBGrid2 = new ui::DBGrid("DBGrid2", TabSheet3);
  DBGrid2->SetDataSource(&DS_Certificado);
  DBGrid2->SetColumns({Coluna("CERTIFICADO_SANITARIO_NACIONAL", "CSN", 30, true)});
  // Rows are also created by typing in the grid, so the rule that drops an empty number sits in
  // the query's BeforePost and covers both ways.
  btn_Adiciona = new ui::Button("btn_Adiciona", "Adiciona", TabSheet3);
  btn_excluir = new ui::Button("btn_excluir", "Exclui", TabSheet3);
  ui::Lay(TabSheet3,
          ui::Column({ui::Row({btn_Adiciona, btn_excluir, ui::Stretch()}), ui::Grow(DBGrid2)}));

  TabExpedicaoArmazem = PageControl1->AddPage("TabExpedicaoArmazem", "Expedição Armazém");
  {
    QWidget* a = TabExpedicaoArmazem;
    auto* Panel6 = new ui::Panel("Panel6", a);
    DBTextArmazem = Texto("DBTextArmazem", "DESC_ARMAZEM", &DS_Romaneio, Panel6);
    DBEditNotaRetorno = Edita("DBEditNotaRetorno", "SEQUENCIAL_NOTA_ENTRADA", &DS_Romaneio, Panel6);
    DBTextNumeroNota = Texto("DBTextNumeroNota", "NOTA_ENTRADA", &DS_Romaneio, Panel6);
    DBTextDataNota = Texto("DBTextDataNota", "DATA_EMISSAO", &DS_Romaneio, Panel6);
    B_importar = new ui::Button("B_importar", "&Importar", Panel6);
    B_Detalhes = new ui::Button("B_Detalhes", "&Detalhes", Panel6);
    ui::Lay(Panel6,
            ui::Row({ui::Caption("lblArmazem", "Armazém"), ui::Chars(DBTextArmazem, 24),
                     ui::Caption("lblNotaRetorno", "Nota Retorno"),
                     ui::Chars(DBEditNotaRetorno, 10), ui::Caption("lblNumeroNota", "Número"),
                     ui::Chars(DBTextNumeroNota, 9), ui::Caption("lblDataNota", "Data Emissão"),
                     ui::Chars(DBTextDataNota, 10), ui::Stretch(), B_importar, B_Detalhes}));
    PageControl2 = new ui::PageControl("PageControl2", a);
    TabPedidoArmazenagem = PageControl2->AddPage("TabPedidoArmazenagem", "Pedidos");
    // Shows the same data source as grdItens, so both grids share one cursor and one set of rows.
    // It is read-only, which leaves item edits to the other page; a column changed in the item
    // query affects both.
    cxGridDBTableView2 = new ui::DBGrid("cxGridDBTableView2", TabPedidoArmazenagem);
    cxGridDBTableView2->SetDataSource(&DS_Item_Pedido);
    cxGridDBTableView2->SetReadOnly(true);
    cxGridDBTableView2->SetColumns(
        {Coluna("CODIGO_PRODUTO", "Produto", 8), Coluna("DESCRICAO", "Descrição", 30),
         Soma(Coluna("QUANTIDADE_EXPEDIDO", "Quantidade", 10), ",0.00"),
         Soma(Coluna("QUANTIDADE_PESO", "Volume", 10), ",0.00"),
         Coluna("CODIGO_UNIDADE_MEDIDA", "Und", 4),
         Soma(Coluna("QUANTIDADE_PESO_BRUTO", "Peso Bruto", 10), ",0.00")});
    ui::Lay(TabPedidoArmazenagem, ui::Column({ui::Grow(cxGridDBTableView2)}));
    TabInconsistencias = PageControl2->AddPage("TabInconsistencias", "Inconsistências");
    grdInconsistencias = new ui::DBGrid("grdInconsistencias", TabInconsistencias);
    grdInconsistencias->SetDataSource(&DS_Inconsistencias);
    grdInconsistencias->SetReadOnly(true);
    grdInconsistencias->SetColumns(
        {Coluna("TIPO", "Tipo", 4), Coluna("DESCRICAO", "Descrição", 70)});
    ui::Lay(TabInconsistencias, ui::Column({ui::Grow(grdInconsistencias)}));
    ui::Lay(a, ui::Column({Panel6, ui::Grow(PageControl2)}));
  }

  tbsTransporte = PageControl1->AddPage("tbsTransporte", "Transporte");
  tabRemessaContaOrdem = PageControl1->AddPage("tabRemessaContaOrdem", "Remessa por Conta e Ordem");
  tabRemessaFormacaoLote = PageControl1->AddPage("tabRemessaFormacaoLote", "Remessa Formação Lote");
  {
    // The order of the three pages below is part of the opening argument: FormShow maps
    // PaginaInicial 3, 4 and 5 to the indexes 0, 1 and 2 of this control.
    pgcTransporte = new ui::PageControl("pgcTransporte", tbsTransporte);
    tbsProdutoPredominante =
        pgcTransporte->AddPage("tbsProdutoPredominante", "Produto Predominante");
    DBETipoCarga = Edita("DBETipoCarga", "TIPO_CARGA", &DS_Romaneio, tbsProdutoPredominante);
    DBEProdPredominante = Edita("DBEProdPredominante", "SEQ_PRODUTO_PREDOMINANTE", &DS_Romaneio,
                                tbsProdutoPredominante);
    auto* descProduto =
        Texto("DBTDescProduto", "DESC_PRODUTO", &DS_Romaneio, tbsProdutoPredominante);
    DBE_CEPInicial = Edita("DBE_CEPInicial", "CEP_INICIAL", &DS_Romaneio, tbsProdutoPredominante);
    DBE_CEPFinal = Edita("DBE_CEPFinal", "CEP_FINAL", &DS_Romaneio, tbsProdutoPredominante);
    B_ProdPredominante = new ui::SpeedButton("B_ProdPredominante", "...", tbsProdutoPredominante);
    B_CEPInicial = new ui::SpeedButton("B_CEPInicial", "...", tbsProdutoPredominante);
    B_CEPFinal = new ui::SpeedButton("B_CEPFinal", "...", tbsProdutoPredominante);
    // NCM and GTIN are plain labels, not bound to the load list, so they have to be written by
    // code whenever the predominant product changes.
    LBL_NCM = new ui::Label("LBL_NCM", "-", tbsProdutoPredominante);
    LBL_GTIN = new ui::Label("LBL_GTIN", "", tbsProdutoPredominante);
    ui::Lay(tbsProdutoPredominante,
            ui::Column({ui::Fields({{"lblTipoCarga", "Tipo Carga", {ui::Chars(DBETipoCarga, 4)}},
                                    {"lblProduto",
                                     "Produto Predominante",
                                     {ui::Chars(DBEProdPredominante, 8), B_ProdPredominante,
                                      ui::Grow(descProduto)}},
                                    {"lblNCM",
                                     "NCM",
                                     {ui::Chars(LBL_NCM, 10), ui::Caption("lblGTIN", "GTIN"),
                                      ui::Chars(LBL_GTIN, 14), ui::Stretch()}},
                                    {"lblCEPInicial",
                                     "CEP Inicial",
                                     {ui::Chars(DBE_CEPInicial, 9), B_CEPInicial, ui::Stretch()}},
                                    {"lblCEPFinal",
                                     "CEP Final",
                                     {ui::Chars(DBE_CEPFinal, 9), B_CEPFinal, ui::Stretch()}}}),
                        ui::Stretch()}));
    tbsValePedagio = pgcTransporte->AddPage("tbsValePedagio", "Vale Pedágio");
    grdValePedagio = new ui::DBGrid("grdValePedagio", tbsValePedagio);
    grdValePedagio->SetDataSource(&DS_CteValePedagio);
    // Vouchers are entered through the buttons, not in the grid, so the grid cannot leave a
    // half-filled row in the query. A double click on a line does the same as the change button.
    grdValePedagio->SetReadOnly(true);
    grdValePedagio->SetColumns({Coluna("FORNECEDOR_CNPJ", "CNPJ Fornecedor", 18),
                                Coluna("NUM_COMPROVANTE", "Número Comprovante", 14),
                                Coluna("RESPONSAVEL_CNPJ", "CNPJ Responsável pelo Pagamento", 18),
                                Soma(Coluna("VALOR", "Valor Vale Pedágio", 10), "#,0.00")});
    btnInserirValePedagio = new ui::Button("btnInserirValePedagio", "Inclui", tbsValePedagio);
    btnInserirValePedagio->setToolTip("Inclui Vale Pedagio");
    btnAlterarValePedagio = new ui::Button("btnAlterarValePedagio", "Altera", tbsValePedagio);
    btnAlterarValePedagio->setToolTip("Altera o Vale Pedagio");
    btnExcluirValePedagio = new ui::Button("btnExcluirValePedagio", "Exclui", tbsValePedagio);
    btnExcluirValePedagio->setToolTip("Exclui o Vale Pedagio");
    ui::Lay(tbsValePedagio, ui::Column({ui::Row({btnInserirValePedagio, btnAlterarValePedagio,
                                                 btnExcluirValePedagio, ui::Stretch()}),
                                        ui::Grow(grdValePedagio)}));
    tbsPagamentoFrete = pgcTransporte->AddPage("tbsPagamentoFrete", "Pagamento Frete");
    CXG_PagamentoFrete = new ui::DBGrid("CXG_PagamentoFrete", tbsPagamentoFrete);
    CXG_PagamentoFrete->SetDataSource(&DS_PagamentoFrete);
    CXG_PagamentoFrete->SetReadOnly(true);
    CXG_PagamentoFrete->SetColumns({Coluna("FANTASIA", "Responsável Pagamento", 30),
                                    Coluna("DESC_PAGAMENTO", "Tipo Pagamento", 18),
                                    Coluna("VALOR_TOTAL_FRETE", "Valor Frete", 12)});
    B_AddPagFrete = new ui::Button("B_AddPagFrete", "Inclui", tbsPagamentoFrete);
    B_ModPagFrete = new ui::Button("B_ModPagFrete", "Altera", tbsPagamentoFrete);
    B_ExcluiPagFrete = new ui::Button("B_ExcluiPagFrete", "Exclui", tbsPagamentoFrete);
    ui::Lay(tbsPagamentoFrete,
            ui::Column({ui::Row({B_AddPagFrete, B_ModPagFrete, B_ExcluiPagFrete, ui::Stretch()}),
                        ui::Grow(CXG_PagamentoFrete)}));
    ui::Lay(tbsTransporte, ui::Column({ui::Grow(pgcTransporte)}));
  }

  ui::Lay(g, ui::Column({ui::Row({ui::Grow(ui::Column({Panel1, Panel2})), GroupBox4}),
                         ui::Grow(PageControl1)}));

  // Freight page.
  {
    QWidget* f = TBS_frete;
    auto* gbTabelaFrete = new ui::GroupBox("gbTabelaFrete", "Tabela Frete", f);
    DBTTabela = Texto("DBTTabela", "DESCRICAO_TABELA", &DS_TabelaPreco, gbTabelaFrete);
    DBT_descricao = Texto("DBT_descricao", "VALOR", &DS_TabelaPreco, gbTabelaFrete);
    DBText26 = Texto("DBText26", "DESCRICAO_TIPO_VALOR", &DS_TabelaPreco, gbTabelaFrete);
    DBTFrota = Texto("DBTFrota", "DESCRICAO_FROTA", &DS_TabelaPreco, gbTabelaFrete);
    DBTCapacidade = Texto("DBTCapacidade", "CAPACIDADE_CARGA", &DS_Romaneio, gbTabelaFrete);
    // Together with the panels pnFaixaKm and pnBonusKm below, this holds texts that depend on the
    // type of price table; the bound texts beside it follow Q_TabelaPreco by themselves.
    L_PorKm = new ui::Label("L_PorKm", "", gbTabelaFrete);
    pnFaixaKm = new ui::Panel("pnFaixaKm", gbTabelaFrete);
    DBTDistanciaFaixa =
        Texto("DBTDistanciaFaixa", "DISTANCIA_KM_VIAGEM", &DS_TabelaPreco, pnFaixaKm);
    DBTValorKm = Texto("DBTValorKm", "VALOR_KM", &DS_TabelaPreco, pnFaixaKm);
    ui::Lay(pnFaixaKm,
            ui::Row({ui::Caption("lblFaixa", "Faixa:"), ui::Chars(DBTDistanciaFaixa, 10),
                     ui::Caption("lblKm", "Km"), ui::Caption("lblRS", "R$"),
                     ui::Chars(DBTValorKm, 10), ui::Caption("lblPorKm", "por Km"), ui::Stretch()}));
    pnBonusKm = new ui::Panel("pnBonusKm", gbTabelaFrete);
    auto* DBTValorFechado = Texto("DBTValorFechado", "VALOR", &DS_TabelaPreco, pnBonusKm);
    lblBonusKm = new ui::Label("lblBonusKm", "", pnBonusKm);
    lblBonusPeso = new ui::Label("lblBonusPeso", "", pnBonusKm);
    lblTotalFreteTabela = new ui::Label("lblTotalFreteTabela", "", pnBonusKm);
    lblPesoAcima = new ui::Label("lblPesoAcima", "", pnBonusKm);
    ui::Lay(pnBonusKm,
            ui::Fields({{"lblValorFechado", "Valor Fechado", {ui::Chars(DBTValorFechado, 12)}},
                        {"lblTitBonusKm", "Bônus KM", {ui::Chars(lblBonusKm, 12)}},
                        {"lblTitBonusPeso", "Bônus Peso", {ui::Chars(lblBonusPeso, 12)}},
                        {"lblTitTotalTabela",
                         "Total Frete",
                         {ui::Chars(lblTotalFreteTabela, 12), ui::Grow(lblPesoAcima)}}}));
    ui::Lay(
        gbTabelaFrete,
        ui::Fields({{"lblTabela", "Tabela", {ui::Grow(DBTTabela)}},
                    {"lblValorTabela",
                     "Valor",
                     {ui::Chars(DBT_descricao, 12), ui::Chars(DBText26, 12), ui::Grow(L_PorKm)}},
                    {"lblFaixaKm", "", {ui::Grow(pnFaixaKm)}},
                    {"lblTipoFrota", "Tipo Frota", {ui::Grow(DBTFrota)}},
                    {"lblCapacidade", "Capacidade Kg", {ui::Chars(DBTCapacidade, 12)}},
                    {"lblBonus", "", {ui::Grow(pnBonusKm)}}}));
    auto* pFrete = new ui::Panel("pFrete", f);
    edtValorFrete = Edita("edtValorFrete", "VALOR_FRETE_TABELA", &DS_Romaneio, pFrete);
    edtValorDescarga = Edita("edtValorDescarga", "VALOR_DESCARGA", &DS_Romaneio, pFrete);
    edtDespesaAdicional =
        Edita("edtDespesaAdicional", "DESPESA_ADICIONAL_FRETE", &DS_Romaneio, pFrete);
    edtValorPedagio = Edita("edtValorPedagio", "VALOR_PEDAGIO", &DS_Romaneio, pFrete);
    edtValorSeguro = Edita("edtValorSeguro", "VALOR_SEGURO", &DS_Romaneio, pFrete);
    DBCheckBox2 = new ui::DBCheckBox("DBCheckBox2", "Pagar Taxa No. Entregas", pFrete);
    DBCheckBox2->SetDataSource(&DS_Romaneio);
    DBCheckBox2->SetDataField("PAGAR_ENTREGA");
    // The delivery fee comes from the automatic calculation's own query, unlike the other amounts
    // in this panel, which belong to the load list row. It changes only when that query is opened
    // again.
    DBTValorEntrega = Texto("DBTValorEntrega", "VALOR_ENTREGA", &DS_ValoresTelaAutomatico, pFrete);
    DBTValorEntrega->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbValorFrete = new ui::Label("LbValorFrete", "Valor Frete (Kg)", pFrete);
    // Captures pFrete by value, since it is a local pointer, and makes unbound value labels that
    // code fills, in the manner of the credit panel.
    auto numero = [pFrete](const char* nome) {
      auto* l = new ui::Label(nome, "", pFrete);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return ui::Chars(l, 14);
    };
    lblPesoBruto = numero("lblPesoBruto");
    lblPesoLiquido = numero("lblPesoLiquido");
    lblPesoBalancao = numero("lblPesoBalancao");
    lblDistancia = numero("lblDistancia");
    lblTotalFrete = numero("lblTotalFrete");
    ui::Lay(
        pFrete,
        ui::Row(
            {ui::Fields(
                 {{LbValorFrete, {ui::Chars(edtValorFrete, 14)}},
                  {"lblValorDescarga", "Valor Descarga", {ui::Chars(edtValorDescarga, 14)}},
                  {"lblDespAdicional", "Desp. Adicional", {ui::Chars(edtDespesaAdicional, 14)}},
                  {"lblValorPedagio", "Valor Pedágio", {ui::Chars(edtValorPedagio, 14)}},
                  {"lblValorSeguro", "Valor Seguro", {ui::Chars(edtValorSeguro, 14)}},
                  {DBCheckBox2, {}}}),
             ui::Fields({{"lblTitTotalFrete", "Total Frete", {lblTotalFrete}},
                         {"lblTitPesoBruto", "Peso Bruto Romaneio", {lblPesoBruto}},
                         {"lblTitPesoLiquido", "Peso Liquido Romaneio", {lblPesoLiquido}},
                         {"lblTitPesoBalancao", "Peso Balanção", {lblPesoBalancao}},
                         {"lblTitCapacidadeVeiculo",
                          "Capacidade Veículo",
                          {ui::Chars(Texto("DBTCapacidadeVeiculo", "CAPACIDADE_CARGA", &DS_Romaneio,
                                           pFrete),
                                     14)}},
                         {"lblTitDistancia", "Distância Km", {lblDistancia}},
                         {"lblTitValorEntrega", "Taxa Entrega", {ui::Chars(DBTValorEntrega, 14)}}}),
             ui::Stretch()}));
    ui::Lay(f, ui::Column({gbTabelaFrete, pFrete, ui::Stretch()}));
  }

  ui::Lay(Client(), ui::Column({ui::Grow(pgc_dados_gerais)}));
  FirstTabField = DBEdit2;

  btnEncerrar->OnClick = [this] { RunAction([this] { btnEncerrarClick(); }); };
  b_ImportaPesos->OnClick = [this] { RunAction([this] { b_ImportaPesosClick(); }); };
  b_FecharFrete->OnClick = [this] { RunAction([this] { b_FecharFreteClick(); }); };
  b_CalcularFrete->OnClick = [this] { RunAction([this] { b_CalcularFreteClick(); }); };
  b_AlterarFrete->OnClick = [this] { RunAction([this] { b_AlterarFreteClick(); }); };
  // Choosing the page loads the acquirers' rows again and puts the focus in their grid. The
  // pointer is tested because the embedded form is created in Abre, while this signal is connected
  // earlier.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == tabRemessaContaOrdem && RemessaContaOrdem)
      RunAction([this] {
        RemessaContaOrdem->Abre(Romaneio());
        RemessaContaOrdem->view_NotaVendaAdquirente->setFocus();
      });
  });
  // conn_ is null until Abre, so a page change before that must not start a calculation that needs
  // the database.
  QObject::connect(pgc_dados_gerais, &QTabWidget::currentChanged, this, [this] {
    if (pgc_dados_gerais->currentWidget() == TBS_frete && conn_)
      RunAction([this] { pgc_dados_geraisChange(); });
  });
  // Uses clicked and not toggled, so the values are refreshed when the user changes the box and
  // not when the data source sets it from the row.
  QObject::connect(DBCheckBox2, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { AtualizaValoresTela(); }); });
  btnControlePallet->OnClick = [this] { RunAction([this] { btnControlePalletClick(); }); };
  // With the pallet control on, a key typed in the pallets edit is refused with where to go.
  DBEdit5->OnKeyDown = [this](int& key, int) {
    // Covers the printable ASCII keys plus Backspace and Delete, the ones that would alter the
    // text. A typed "5" is caught, while Tab, Enter and the arrows pass, so the user can still
    // move through the form.
    const bool tecla = (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) ||
                       key == Qt::Key_Backspace || key == Qt::Key_Delete;
    if (!tecla || !Q_Romaneio.Active() ||
        Q_Romaneio.FieldByName("ATIVAR_CONTROLE_PALLET").AsFloat() != 1)
      return;
    // Setting the key to 0 consumes it before the edit sees it. This is done ahead of the message
    // box, and the earlier return leaves the key untouched when the control is off.
    key = 0;
    ui::MessageDlg(
        "Atenção! O controle de pallet está ativo, informe a quantidade de pallets clicando no "
        "botão Controle Pallet! ",
        ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  };
  btn_Adiciona->OnClick = [this] { RunAction([this] { btn_AdicionaClick(); }); };
  btn_excluir->OnClick = [this] { RunAction([this] { btn_excluirClick(); }); };
  DBGrid2->OnCellEdited = [this](int, const Variant&) { RunAction([this] { DBGrid2ColExit(); }); };
  B_importar->OnClick = [this] { RunAction([this] { B_importarClick(); }); };
  btnObterPeso->OnClick = [this] { RunAction([this] { btnObterPesoClick(); }); };
  B_Detalhes->OnClick = [this] { RunAction([this] { B_DetalhesClick(); }); };
  btnInserirValePedagio->OnClick = [this] { RunAction([this] { btnInserirValePedagioClick(); }); };
  btnAlterarValePedagio->OnClick = [this] { RunAction([this] { btnAlterarValePedagioClick(); }); };
  btnExcluirValePedagio->OnClick = [this] { RunAction([this] { btnExcluirValePedagioClick(); }); };
  grdValePedagio->OnDblClick = [this] { RunAction([this] { btnAlterarValePedagioClick(); }); };
  B_AddPagFrete->OnClick = [this] { RunAction([this] { B_AddPagFreteClick(); }); };
  B_ModPagFrete->OnClick = [this] { RunAction([this] { B_ModPagFreteClick(); }); };
  B_ExcluiPagFrete->OnClick = [this] { RunAction([this] { B_ExcluiPagFreteClick(); }); };
  CXG_PagamentoFrete->OnDblClick = [this] { RunAction([this] { B_ModPagFreteClick(); }); };
  QObject::connect(CheckBox1, &QCheckBox::toggled, this,
                   [this] { RunAction([this] { CheckBox1Click(); }); });
  // The carrier, vehicle and CT-e exits are set directly; the liga calls below pass nullptr for
  // these edits, which leaves these handlers in place.
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  DBEdit7->OnExit = [this] { RunAction([this] { DBEdit7Exit(); }); };
  edtPedidoCTe->OnExit = [this] { RunAction([this] { edtPedidoCTeExit(); }); };
  edtValorFrete->OnExit = [this] { RunAction([this] { DBEdit101Exit(); }); };
  // Joins an edit with its search button: the button runs the search, F3 in the edit presses the
  // button, and the optional exit handler checks the code when focus leaves. The handlers are
  // member pointers, so one lambda serves all the pairs. A null saida means the edit's existing
  // OnExit is not replaced.
  auto liga = [this](ui::SpeedButton* b, ui::DBEdit* e,
                     void (TF_Faturamento_Detalhe_Romaneio::*busca)(),
                     void (TF_Faturamento_Detalhe_Romaneio::*saida)()) {
    b->OnClick = [this, busca] { RunAction([this, busca] { (this->*busca)(); }); };
    if (saida) e->OnExit = [this, saida] { RunAction([this, saida] { (this->*saida)(); }); };
    // WidgetShortcut limits F3 to the moment when this edit has the focus. With a wider context
    // the eight shortcuts created here would share one key in one window, and Qt would treat the
    // key as ambiguous instead of opening the right search.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), e, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(f3, &QShortcut::activated, b, [b] { b->Click(); });
  };
  using F = TF_Faturamento_Detalhe_Romaneio;
  liga(b_transportadora, DBEdit2, &F::b_transportadoraClick, nullptr);
  liga(b_veiculo, DBEdit7, &F::b_veiculoClick, nullptr);
  liga(b_motorista, DBEdit8, &F::b_motoristaClick, &F::DBEdit8Exit);
  liga(b_entregador, DBEdit9, &F::b_entregadorClick, &F::DBEdit9Exit);
  liga(b_entregador2, DBE_Entregador2, &F::b_entregador2Click, &F::DBE_Entregador2Exit);
  liga(b_setor_entrega, DBEdit15, &F::b_setor_entregaClick, &F::DBEdit15Exit);
  liga(btnPesquisaPedidoCTe, edtPedidoCTe, &F::btnPesquisaPedidoCTeClick, nullptr);
  liga(btn_pesagem, DBEdit13, &F::btn_pesagemClick, nullptr);
  B_ProdPredominante->OnClick = [this] { RunAction([this] { B_ProdPredominanteClick(); }); };
  B_CEPInicial->OnClick = [this] { RunAction([this] { B_CEPInicialClick(); }); };
  B_CEPFinal->OnClick = [this] { RunAction([this] { B_CEPFinalClick(); }); };
  DBEProdPredominante->OnExit = [this] { RunAction([this] { DBEProdPredominanteExit(); }); };
  DBE_CEPInicial->OnExit = [this] { RunAction([this] { DBE_CEPInicialExit(); }); };
  DBE_CEPFinal->OnExit = [this] { RunAction([this] { DBE_CEPFinalExit(); }); };
  // currentIndexChanged also fires when the combo is set from the data row, not just when the user
  // picks a state, so cmbUFExit has to cope with being called while a load list is loading.
  QObject::connect(cmbUF, &QComboBox::currentIndexChanged, this,
                   [this] { RunAction([this] { cmbUFExit(); }); });
}

// The controls are bound to data sources and queries that are members of this class. Members are
// destroyed before the base QWidget deletes its children, so the controls are taken down here
// while the data they refer to still exists.
TF_Faturamento_Detalhe_Romaneio::~TF_Faturamento_Detalhe_Romaneio() {
  DestroyControls();
}

// A configured folder wins and is returned as it stands, without being created or checked here.
// Without one, "pesos" is appended directly to the temporary folder's path, so that path must end
// with a separator; GarantePastaPrivada is called for this default folder before it is used.
std::string TF_Faturamento_Detalhe_Romaneio::PastaPesos() const {
  const std::string configurada = ReadSetting("KAPRO_PASTA_PESOS", "PastaPesos", "Expedicao");
  if (!configurada.empty()) return configurada;
  const std::string pasta = ui::Env().TempFolder() + "pesos";
  GarantePastaPrivada(pasta);
  return pasta;
}

// Key of the open load list, read from the current row at each call instead of being stored, so it
// cannot differ from what Q_Romaneio shows. The query must be open with a row in it.
double TF_Faturamento_Detalhe_Romaneio::Romaneio() {
  return Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
}

// Gives 0 for a closed or empty parameter query, an unknown column or a null. A missing parameter
// thus counts as switched off in tests such as "== 1", but note the negative tests: with
// VALIDAR_FRETE_PREV_REALIZADO missing, "!= 1" is true and the button to close the freight
// appears.
double TF_Faturamento_Detalhe_Romaneio::ParametroNumero(const char* coluna) {
  if (!Q_Parametros.Active() || Q_Parametros.IsEmpty()) return 0;
  const data::Field* f = Q_Parametros.FindField(coluna);
  return f && !f->IsNull() ? f->AsFloat() : 0;
}

// The caption of the button is the record of the closed state. The comparison includes the
// ampersand, so changing the caption in the constructor or in AplicaEstadoEncerramento without
// changing it here would make an open load list count as closed.
bool TF_Faturamento_Detalhe_Romaneio::Fechado() const {
  return btnEncerrar->text() != "&Fechar Romaneio";
}

ui::ModalResult TF_Faturamento_Detalhe_Romaneio::AlteraRegistro(data::DataSet& romaneio,
                                                                bool modoFrete) {
  // The list must be a data::Query, because the connection is taken from it; with another kind of
  // data set the reference cast throws std::bad_cast. The load list is then read again by key, so
  // this form works on its own row and not on the caller's.
  auto& lista = dynamic_cast<data::Query&>(romaneio);
  return Abre(lista.CheckedConnection(), romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat(),
              modoFrete);
}

// Entry point for one load list. The connection and mode are stored first because FormShow and the
// query handlers use them. A key with no row is refused before anything is shown, and the modal
// result is read after the base form is done.
ui::ModalResult TF_Faturamento_Detalhe_Romaneio::Abre(db::Connection& conn, double romaneio,
                                                      bool modoFrete) {
  conn_ = &conn;
  frete = modoFrete;
  for (data::Query* q :
       {&Q_Romaneio, &Q_Item_Pedido, &Q_Inconsistencias, &Q_PedidoFrete, &Q_TabelaPreco,
        &Q_CteValePedagio, &Q_PagamentoFrete, &Q_Modalidade, &Q_UF, &Q_Parametros,
        &Q_TIpoOperacaoTransportadora, &Q_Certificado, &Q_ItensSemLeitorHestral,
        &Q_TotalItensHestral, &Q_FretePedidoAutomatico, &Q_ValoresTelaAutomatico})
    q->SetConnection(&conn);
  Q_Romaneio.Close();
  Q_Romaneio.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  Q_Romaneio.Open();
  if (Q_Romaneio.IsEmpty()) Recusa("Romaneio não encontrado.");
  // The two embedded forms are created once, on the first call, because they need a connection
  // that the constructor does not have. Later calls keep the existing ones, which were built with
  // the connection of that first call; FormShow then loads them for the current load list.
  if (!RemessaContaOrdem) {
    RemessaContaOrdem = new TF_RemessaContaOrdem(conn, tabRemessaContaOrdem);
    ui::Lay(tabRemessaContaOrdem, ui::Column({ui::Grow(RemessaContaOrdem)}));
  }
  if (!RemessaFormacaoLote) {
    RemessaFormacaoLote = new TF_RemessaFormacaoLote(conn, tabRemessaFormacaoLote);
    ui::Lay(tabRemessaFormacaoLote, ui::Column({ui::Grow(RemessaFormacaoLote)}));
  }
  TF_DetailGrid2::AlteraRegistro(Q_Romaneio);
  return GetModalResult();
}

// Sets the whole column list again to change what can be edited. Cells are open only while the
// load list is open and weights are not being imported; the lot number also needs
// v_pedido_exportacao. Call it after either state changes, and after the caption of btnEncerrar
// has been updated.
void TF_Faturamento_Detalhe_Romaneio::AjustaColunasItens() {
  const bool editavel = !Fechado() && !CheckBox1->isChecked();
  grdItens->SetColumns(
      {Coluna("NUMERO_PEDIDO", "Pedido", 8), Coluna("CODIGO_PRODUTO", "Produto", 8),
       Coluna("DESCRICAO", "Descrição", 28),
       [&] {
         ui::GridColumn c = Coluna("CANCELADO", "Em Falta", 6, editavel);
         c.CheckBox = true;
         return c;
       }(),
       Coluna("NUMERO_LOTE_PRODUTO", "Nr. Lote", 10, editavel && v_pedido_exportacao),
       Soma(Coluna("QUANTIDADE_EXPEDIDO", "Quantidade", 10, editavel), "#,##0.00"),
       Soma(Coluna("QUANTIDADE_PESO", "Peso", 10, editavel), "#,##0.000"),
       Coluna("CODIGO_UNIDADE_MEDIDA", "Und", 4),
       Coluna("QUANTIDADE_PESO_BRUTO", "Peso Bruto", 10)});
}

// Brings the form in line with the loaded row. The parameters must be open before any
// ParametroNumero call, the detail queries before the tests on whether they are empty, and page
// visibility must be settled before a first page is chosen.
void TF_Faturamento_Detalhe_Romaneio::FormShow() {
  const double r = Romaneio();
  // Keeps the freight modality as it was when the form was shown; null becomes 0. B_GravaClick
  // tests this member for 0 or 3, so a load list without a modality is treated there like modality
  // 0.
  vCodigoModalidadeFrete =
      Q_Romaneio.FieldByName("CODIGO_MODALIDADE_FRETE").IsNull()
          ? 0
          : static_cast<int>(Q_Romaneio.FieldByName("CODIGO_MODALIDADE_FRETE").AsFloat());
  pgc_dados_gerais->setCurrentIndex(0);
  PageControl1->setCurrentIndex(0);
  TF_DetailGrid2::FormShow();
  // As soon as invoices exist for the load list, its general data can no longer be changed and
  // both upper panels are disabled as a whole, whatever the state of the single edits inside.
  const bool semNotas = Q_Romaneio.FieldByName("NOTAS_FISCAIS").AsFloat() <= 0;
  for (QWidget* p : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel2)})
    p->setEnabled(semNotas);
  B_importar->setEnabled(pendentes);
  Q_Parametros.Close();
  Q_Parametros.ParamByName("CODIGO_EMPRESA")
      .SetValue(Q_Romaneio.FieldByName("CODIGO_EMPRESA").Value());
  Q_Parametros.Open();
  // Must be set before the item query opens below: scrolling through items refreshes the credit
  // panel, which passes this flag to LeCredito.
  vUtilizaLimiteCreditoRpl = ParametroNumero("UTILIZA_LIMITE_CREDITO_RPL") == 1;
  ConfiguraTipoOperacaoTransportadora();
  for (data::Query* q : {&Q_Modalidade, &Q_UF}) {
    q->Close();
    q->Open();
  }
  // Closing before setting the parameter makes each query run again for this load list. Opening
  // Q_PedidoFrete can already write the payable total into Q_Romaneio through its AfterOpen.
  for (data::Query* q : {&Q_CteValePedagio, &Q_PagamentoFrete, &Q_PedidoFrete, &Q_Item_Pedido,
                         &Q_Certificado, &Q_ItensSemLeitorHestral, &Q_TotalItensHestral}) {
    q->Close();
    // Q_Item_Pedido names its parameter in lower case, the others in upper case, and the name
    // follows that difference.
    q->ParamByName(q == &Q_Item_Pedido ? "sequencial_romaneio" : "SEQUENCIAL_ROMANEIO")
        .SetAsFloat(r);
    q->Open();
  }
  ReabreTabelaPreco();
  // Freight-closing mode shows the freight page and hides the weights and credit; shipping
  // mode the opposite.
  pgc_dados_gerais->setTabVisible(1, frete);
  for (QWidget* w : {static_cast<QWidget*>(b_ImportaPesos), static_cast<QWidget*>(CheckBox1),
                     static_cast<QWidget*>(Panel2), static_cast<QWidget*>(GroupBox4)})
    w->setVisible(!frete);
  // Automatic freight: the carrier's calculation gives the values, its own per-order page;
  // manual freight: the price typed, the database apportions it.
  const bool automatico = frete && ParametroNumero("CALCULA_FRETE_AUTOMATICO") != 0;
  // Closing the freight by this button is offered in freight mode unless the company validates
  // planned against actual freight, in which case the parameter is 1 and the button is hidden. The
  // other two buttons belong to automatic freight alone.
  b_FecharFrete->setVisible(frete && ParametroNumero("VALIDAR_FRETE_PREV_REALIZADO") != 1);
  b_CalcularFrete->setVisible(automatico);
  b_AlterarFrete->setVisible(automatico);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), frete && !automatico);
  PageControl1->setTabVisible(PageControl1->indexOf(TabFreteAutomatico), automatico);
  // Closed in both cases, so rows of an earlier load list do not remain when the freight turns out
  // to be manual.
  Q_FretePedidoAutomatico.Close();
  if (automatico) {
    Q_FretePedidoAutomatico.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(r);
    Q_FretePedidoAutomatico.Open();
  }
  // Certificates only where the company controls them, and never in freight closing.
  const bool certificados = ParametroNumero("UTILIZA_CONTROLE_CSN") == 1 && !frete;
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), certificados);
  lblCarregamento->setVisible(certificados);
  DBECarregamento->setVisible(certificados);
  // The warehouse page is shown for the shipping places 'A' and 'M'; with another value, or none,
  // the page is hidden.
  const std::string local = Q_Romaneio.FieldByName("LOCAL_EXPEDICAO").AsString();
  PageControl1->setTabVisible(PageControl1->indexOf(TabExpedicaoArmazem),
                              local == "A" || local == "M");
  // Orders sold on account and order: their acquirers' keys, the rows made while open.
  const bool remessa = RemessaContaOrdem && TF_RemessaContaOrdem::Visivel(*conn_, r);
  // The flag is false when the embedded form does not exist, so the load in the next step is
  // reached only with a valid pointer.
  PageControl1->setTabVisible(PageControl1->indexOf(tabRemessaContaOrdem), remessa);
  if (remessa) RemessaContaOrdem->Abre(r);
  // Export orders sold from a formed batch: their ties to the batch NF-e, shown first.
  const bool formacaoLote = RemessaFormacaoLote && TF_RemessaFormacaoLote::Visivel(*conn_, r);
  PageControl1->setTabVisible(PageControl1->indexOf(tabRemessaFormacaoLote), formacaoLote);
  if (formacaoLote) RemessaFormacaoLote->Abre(r);
  // Items without label reader: by units for the business line 'OUTR'.
  const bool porUnidade =
      RamoAtividadeEmpresa(*conn_, Q_Romaneio.FieldByName("CODIGO_EMPRESA").AsFloat()) == "OUTR" &&
      !Q_ItensSemLeitorHestral.IsEmpty();
  // At most one of the two item pages is visible. By units: only TabPedidoSemLeitorHestral.
  // Otherwise TabPedidoSemLeitor, and that only if there are items; with no items at all neither
  // appears, and the first visible page further down becomes another one.
  PageControl1->setTabVisible(PageControl1->indexOf(TabPedidoSemLeitor),
                              !porUnidade && !Q_Item_Pedido.IsEmpty());
  PageControl1->setTabVisible(PageControl1->indexOf(TabPedidoSemLeitorHestral), porUnidade);
  // Closing and reopening both go through this button, so a load list that has a billing date can
  // do neither.
  btnEncerrar->setEnabled(Q_Romaneio.FieldByName("DATA_FATURAMENTO").IsNull());
  btnControlePallet->setVisible(Q_Romaneio.FieldByName("ATIVAR_CONTROLE_PALLET").AsFloat() == 1);
  // The mask follows the plate format of the state. In Qt masks ">" turns letters to upper case,
  // "A" needs a letter, "9" a digit, "N" a letter or digit, and "_" marks blanks. "ABC 1D23" and
  // "ABC 1234" both fit the first mask; the second has no space.
  DBEditPlaca->setInputMask(QString::fromStdString(
      romaneio::MascaraPlaca(Q_Romaneio.FieldByName("UF_PLACA").AsString()) == "lll 9a99"
          ? ">AAA 9N99;_"
          : ">AAA9N99;_"));
  // Retention on freight: manual freight, an interstate order, the company's switch on and
  // freight of type 'E'.
  bool interestadual = false;
  // One interstate order is enough: with the values 0, 1, 0 the flag becomes true on the second
  // row and stays so, because the old value is combined by "or". First() afterwards takes the
  // cursor back from the end.
  for (Q_PedidoFrete.First(); !Q_PedidoFrete.Eof(); Q_PedidoFrete.Next())
    interestadual =
        interestadual || Q_PedidoFrete.FieldByName("PEDIDO_INTERESTADUAL").AsFloat() == 1;
  Q_PedidoFrete.First();
  vReterICMSFrete = ParametroNumero("CALCULA_FRETE_AUTOMATICO") == 0 && interestadual &&
                    ParametroNumero("RETENCAO_ICMS_FRETE") == 1 &&
                    Q_Romaneio.FieldByName("FRETE").AsString() == "E";
  MostraRetencaoFrete();
  if (automatico) AtualizaValoresTela();
  HabilitaBotoesFrete();
  if (frete) AtualizaFretePedidos();
  // The stored seal number decides whether the load list opens as closed. This comes after the
  // parameters and the mode are known, since both influence which edits become read-only.
  AplicaEstadoEncerramento(Q_Romaneio.FieldByName("NUMERO_LACRE").AsString());
  // Manual freight: the price is typed only for a modality contracted by the sender (0, 3).
  if (frete && !automatico) {
    // Looks at the first character only. "1", "2", "4" and "9" are found at position 0 and disable
    // the edit; "0" and "3" are not found, which gives npos and keeps it enabled. A load list
    // without a modality can also be given a price. The read-only state set just before remains
    // separate from this.
    const std::string m = Q_Romaneio.FieldByName("CODIGO_MODALIDADE_FRETE").AsString();
    edtValorFrete->setEnabled(m.empty() || m.find_first_of("1249") != 0);
  }
  AtualizaEstadoImportacao();
  // Runs the carrier's exit code once, as if the user had left the edit, so what depends on the
  // carrier is set for the loaded row as well.
  RunAction([this] { DBEdit2Exit(); });
  AtualizaValoresFrete();
  AtualizaCreditoCliente();
  // Page 0 may have been hidden above, so the front page is the first one still visible. The batch
  // remittance page, when visible, overrides this choice, and a page requested by the caller
  // overrides both.
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->isTabVisible(i)) {
      PageControl1->setCurrentIndex(i);
      break;
    }
  if (PageControl1->isTabVisible(PageControl1->indexOf(tabRemessaFormacaoLote)))
    PageControl1->setCurrentWidget(tabRemessaFormacaoLote);
  if (PaginaInicial == 9) {
    pgc_dados_gerais->setCurrentWidget(TBS_frete);
  } else if (PaginaInicial >= 0) {
    // Meaning of PaginaInicial from 0 to 5. Position 1 depends on the freight method, which is why
    // the table is built after the visibility is known. Positions 3 to 5 lead to the transport
    // page: with 4, PageControl1 shows tbsTransporte and pgcTransporte goes to index 1, the toll
    // vouchers.
    const ui::TabSheet* paginas[] = {
        TabPedidoSemLeitor,
        PageControl1->isTabVisible(PageControl1->indexOf(TabFreteAutomatico)) ? TabFreteAutomatico
                                                                              : TabSheet2,
        TabExpedicaoArmazem,
        tbsTransporte,
        tbsTransporte,
        tbsTransporte};
    // The table has six entries, so larger values must not index it. They leave the page chosen
    // above, as a negative value does; 9 was already taken for the freight page.
    if (PaginaInicial < 6)
      PageControl1->setCurrentWidget(const_cast<ui::TabSheet*>(paginas[PaginaInicial]));
    if (PaginaInicial >= 3 && PaginaInicial < 6) pgcTransporte->setCurrentIndex(PaginaInicial - 3);
  }
}

// The operation type is needed when the CT-e integration is active or the integration layout is
// 'A'. The second test checks for an open, non-empty query itself, because it reads a text column
// and cannot use ParametroNumero. The same answer governs visibility here and the mandatory check
// in B_GravaClick.
bool TF_Faturamento_Detalhe_Romaneio::ExigeTipoOperacao() {
  return ParametroNumero("ATIVAR_INTEGRACAO_MULTI_CTE") == 1 ||
         (Q_Parametros.Active() && !Q_Parametros.IsEmpty() &&
          Q_Parametros.FieldByName("LAYOUT_INTEGRACAO").AsString() == "A");
}

// The list of types is opened only when it is needed. When it is not, the query stays closed and
// the hidden combo has nothing to show; B_GravaClick then clears the stored type.
void TF_Faturamento_Detalhe_Romaneio::ConfiguraTipoOperacaoTransportadora() {
  const bool exige = ExigeTipoOperacao();
  Q_TIpoOperacaoTransportadora.Close();
  if (exige) Q_TIpoOperacaoTransportadora.Open();
  lblTipoOperacao->setVisible(exige);
  cmbTipoOperacao->setVisible(exige);
}

// Switches the form between open and closed. A seal with at least one character other than a space
// means closed: "A12" closes, "" and "   " do not. The seal is a parameter, so a caller can apply
// a state with a value other than the one in the row.
void TF_Faturamento_Detalhe_Romaneio::AplicaEstadoEncerramento(const std::string& lacre) {
  const bool fechado = lacre.find_first_not_of(' ') != std::string::npos;
  btnEncerrar->setText(fechado ? "&Reabrir Romaneio" : "&Fechar Romaneio");
  b_FecharFrete->setEnabled(!fechado);
  btnControlePallet->setEnabled(!fechado);
  // Read-only instead of disabled, so the text stays legible and can be selected.
  // edtDespesaAdicional belongs to this group and not to the freight amounts below, so it can
  // still be typed in automatic freight while the load list is open.
  for (ui::DBEdit* e : {DBEdit2, edtPedidoCTe, DBEdit7, DBEditPlaca, DBEditCarreta, DBEditCarreta2,
                        DBEdit8, DBEdit9, DBE_Entregador2, DBEdit15, DBEdit6, cxDBTimeEdit1,
                        DBEdit13, DBEditGanchos, DBEdit5, DBEditNotaRetorno, edtDespesaAdicional})
    e->SetReadOnly(fechado);
  // The automatic freight's values change only through "&Alterar".
  const bool automatico = frete && ParametroNumero("CALCULA_FRETE_AUTOMATICO") != 0;
  for (ui::DBEdit* e : {edtValorFrete, edtValorDescarga, edtValorPedagio, edtValorSeguro}) {
    e->SetReadOnly(fechado || automatico);
    // The button colour marks amounts that the calculation supplies; the empty style restores the
    // normal look when the freight is manual.
    e->setStyleSheet(automatico ? "background-color: palette(button);" : QString());
  }
  // Buttons, combos and the check box are disabled here instead of being made read-only like the
  // edits.
  for (QWidget* b : std::initializer_list<QWidget*>{
           b_transportadora, btnPesquisaPedidoCTe, b_veiculo, b_motorista, b_entregador,
           b_entregador2, b_setor_entrega, btn_pesagem, dblkModalidadeFrete, cmbUF, cmbTipoOperacao,
           DBCheckBox2})
    b->setEnabled(!fechado);
  // With the pallet control on, pallets are typed in the pallet form only.
  DBEdit5->SetReadOnly(
      fechado ||
      (Q_Romaneio.Active() && Q_Romaneio.FieldByName("ATIVAR_CONTROLE_PALLET").AsFloat() == 1));
  // Comes last because it asks Fechado(), which reads the caption set at the top of this method.
  AjustaColunasItens();
}

// Adds up the closing value of the items by walking the query, so it includes edits that are in
// memory. The position is saved and restored and the controls are switched off meanwhile, so the
// grid neither flickers nor jumps. With the query closed the label shows zero.
void TF_Faturamento_Detalhe_Romaneio::AtualizaTotalItens() {
  double total = 0;
  data::Query& q = Q_Item_Pedido;
  if (q.Active()) {
    const int atual = q.RecNo();
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next())
      total += q.FieldByName("VALOR_ITEM_PEDIDO_FECHAMENTO").AsFloat();
    // An empty query has no record to return to, so the position is restored only when there was
    // one.
    if (atual > 0) q.SetRecNo(atual);
    q.EnableControls();
  }
  lblValorTotal->setText(QString::fromStdString(FormatFloat(",0.00", total)));
}

// Shows the credit of the customer of the current item. The labels are cleared first, so leaving
// early, with no connection, no items or no credit record, leaves blanks and not the previous
// customer's figures. The current order is passed along with the customer, its category and the
// company's credit option.
void TF_Faturamento_Detalhe_Romaneio::AtualizaCreditoCliente() {
  for (ui::Label* l : {lblLimiteCredito, lblTolerancia, lblDebito, lblPendentes, lblSaldo,
                       lblLimite, lblLimiteRede})
    l->setText("");
  if (!conn_ || !Q_Item_Pedido.Active() || Q_Item_Pedido.IsEmpty()) return;
  const romaneio::CreditoCliente c = romaneio::LeCredito(
      *conn_, Q_Item_Pedido.FieldByName("CODIGO_CLIENTE").AsFloat(),
      Q_Item_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").AsFloat(), vUtilizaLimiteCreditoRpl,
      Q_Item_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
  if (!c.encontrado) return;
  auto mostra = [](ui::Label* l, double v) {
    l->setText(QString::fromStdString(FormatFloat("#,###,###,##0.00", v)));
  };
  mostra(lblLimiteCredito, c.creditoTotal);
  mostra(lblTolerancia, c.toleranciaCategoria);
  mostra(lblDebito, c.debitoFinanceiro);
  mostra(lblPendentes, c.pedidosPendentes);
  mostra(lblSaldo, c.disponivel);
  mostra(lblLimite, c.limitePedido);
  mostra(lblLimiteRede, c.limitePedidoRede);
  Label20->setText(c.tipoLimite == "D" ? "Limite p/ Dia" : "Limite p/ Pedido");
}

// Saves the load list. Refusals come first; after them the linked exits run, pending detail edits
// are posted, and the base form saves. The steps rely on Recusa and Abort leaving the method by
// exception, since no return follows them. New checks belong before the posts, so a refused save
// does not apply details.
void TF_Faturamento_Detalhe_Romaneio::B_GravaClick() {
  data::Query& r = Q_Romaneio;
  // A key being typed is saved with the load list.
  if (RemessaContaOrdem &&
      RemessaContaOrdem->Q_NotaVendaAdquirente.State() == data::DataSetState::Edit)
    RemessaContaOrdem->Q_NotaVendaAdquirente.Post();
  // A seal typed in freight closing needs the load list released first.
  const data::Field& lacre = r.FieldByName("NUMERO_LACRE");
  // Compares the seal with its value before the edit, so an unchanged seal does not block a save
  // in freight mode. Code that sets grava_romaneio to false skips this check and the one on the
  // operation type.
  if (grava_romaneio && frete && lacre.AsString() != lacre.OldValue().AsString() &&
      !lacre.AsString().empty() && r.FieldByName("USUARIO_LIBERACAO_FATURAMENTO").IsNull())
    Recusa("Atenção! É Necessário fazer o Encerramento do Frete, caso informado o número do lacre!",
           ui::MsgDlgType::Warning);
  if (grava_romaneio) {
    // When the company does not use operation types, a value left in the row is cleared, so the
    // hidden combo cannot keep an old type alive.
    if (!ExigeTipoOperacao())
      r.FieldByName("ID_TIPO_OPERACAO_TRANSP").Clear();
    else if (Numero(r.FieldByName("ID_TIPO_OPERACAO_TRANSP").Value()) <= 0)
      Recusa("Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.",
             ui::MsgDlgType::Information);
  }
  const double modalidade = r.FieldByName("CODIGO_MODALIDADE_FRETE").AsFloat();
  // Modalities 2 and 9 count as having no transport of their own. For them the carrier, the CT-e
  // order and the delivery sector are not required, and the sector is even cleared further down.
  const bool comTransporte = modalidade != 2 && modalidade != 9;
  const bool trafegus = Q_Parametros.Active() && !Q_Parametros.IsEmpty() &&
                        Q_Parametros.FieldByName("LAYOUT_INTEGRACAO").AsString() == "T";
  const bool rota = !r.FieldByName("POLYLINE_ROTEIRIZADOR").AsString().empty();
  // Both monitoring checks need layout 'T' and a stored route; a load list without a route is
  // saved without a carrier or driver as far as they are concerned.
  if (trafegus && rota && r.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull())
    Recusa(
        "Atenção! É Necessário selecionar a Transportadora para a utilização do "
        "Monitoramento de Viagens Trafegus!",
        ui::MsgDlgType::Warning);
  if (trafegus && rota && r.FieldByName("CODIGO_MOTORISTA").IsNull())
    Recusa(
        "Atenção! É Necessário selecionar o Motorista para a utilização do Monitoramento de "
        "Viagens Trafegus!",
        ui::MsgDlgType::Warning);
  // Tests the modality kept in vCodigoModalidadeFrete, not the value read above. One missing item
  // is enough: modality 3 with driver and carrier filled but vehicle 0 stops the save.
  if (ParametroNumero("VALIDAR_TIPO_FRETE_ROMANEIO") == 1 &&
      (vCodigoModalidadeFrete == 0 || vCodigoModalidadeFrete == 3) &&
      (r.FieldByName("CODIGO_MOTORISTA").AsFloat() == 0 ||
       r.FieldByName("CODIGO_VEICULO").AsFloat() == 0 ||
       r.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat() == 0)) {
    ui::MessageBox(
        "Atenção!\rO Frete deste Romaneio está configurado como \"Emitente \"\rNeste "
        "caso, os campos, Motorista, Veículo e Transportadora são Obrigatórios. "
        "Verifique!",
        "Atenção", ui::MsgIcon::Warning, ui::MsgBoxButtons::Ok);
    Abort();
  }
  // The checks of every save of a load list.
  const std::string lacreAntes = r.FieldByName("NUMERO_LACRE").OldValue().IsNullOrEmpty()
                                     ? std::string()
                                     : r.FieldByName("NUMERO_LACRE").OldValue().AsString();
  // Checked only when a seal is entered where there was none; correcting an existing seal does not
  // repeat it. The conditions are evaluated in order, so the query runs in that case alone. A null
  // EXPEDIDO counts as not shipped: three orders with 1, 0 and null give a count of 2 and the save
  // is refused.
  if (lacreAntes.empty() && !r.FieldByName("NUMERO_LACRE").AsString().empty() &&
      Numero(conn_->SelectValue("SELECT /*PRG # 4405*/ COUNT(1) QTD_PEDIDOS FROM "
                                "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R AND "
                                "NVL(EXPEDIDO, 0) = 0",
                                {Variant(Romaneio())})) > 0) {
    ui::MessageBox(
        "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos "
        "que não foram encerrados na Expedição. Por favor, verifique!",
        ".:: Advertência ::.", ui::MsgIcon::Warning, ui::MsgBoxButtons::Ok);
    DBEdit6->setFocus();
    Abort();
  }
  if (comTransporte && r.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull())
    Recusa("É necessário selecionar a Transportadora !");
  // The reason is demanded only while GravandoFreteRomaneio is set, that is, for saves that change
  // the freight; an ordinary save does not ask for it.
  if (GravandoFreteRomaneio && !romaneio::JustificativaFreteValida(
                                   r.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").AsString()))
    Recusa("É Necessário informar uma Justificativa maior que 15 caracteres",
           ui::MsgDlgType::Warning);
  double geraConhecimento = 0;
  // The order of the conditions is essential. TransportadoraTerceiro fills geraConhecimento as an
  // output argument, and the comparison after it reads that value; moved ahead, it would always
  // see the initial 0. Without transport the lookup is skipped.
  if (comTransporte &&
      romaneio::TransportadoraTerceiro(*conn_, r.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value(),
                                       geraConhecimento) &&
      geraConhecimento == 1 && r.FieldByName("ID_CTE_PEDIDO").IsNull()) {
    ui::MessageDlg(
        "Atenção! A Transportadora informada está parametrizada para gerar "
        "Conhecimento de Transporte.\nÉ necessário informar o Pedido CT-e. ",
        ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    edtPedidoCTe->setFocus();
    Abort();
  }
  // A load list without transport of its own keeps no delivery sector.
  const Variant setor = r.FieldByName("CODIGO_SETOR_ENTREGA").Value();
  // The user types the sector's code, but the row also stores its internal id, which is looked up
  // here at each save so the two agree. With no code, or with a modality without transport, the id
  // becomes null.
  r.FieldByName("ID_SETOR_ENTREGA")
      .SetValue(comTransporte && !setor.IsNullOrEmpty()
                    ? BuscaValorCampo(*conn_, "KAPRO_VEN.SETOR_ENTREGA", "ID_SETOR_ENTREGA",
                                      "CODIGO_SETOR_ENTREGA", "", setor)
                    : Variant::Null());
  // Collects the values for ConfereGravacaoRomaneio, which can then apply its rules without access
  // to the form. Fields that may be empty are passed as Variant, so null stays distinguishable
  // from 0; the hooks and switches are plain values.
  romaneio::GravacaoRomaneio g;
  g.romaneio = Romaneio();
  g.modalidade = modalidade;
  g.ganchos = r.FieldByName("QUANTIDADE_GANCHO").AsFloat();
  g.transportadora = r.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value();
  g.motorista = r.FieldByName("CODIGO_MOTORISTA").Value();
  g.entregador = r.FieldByName("CODIGO_ENTREGADOR").Value();
  g.entregador2 = r.FieldByName("CODIGO_ENTREGADOR2").Value();
  g.pesagem = r.FieldByName("ID_PESAGEM").Value();
  g.solicitaPlaca = ParametroNumero("SOLICITA_PLACA_EXPEDICAO") == 1;
  g.controlePallet = r.FieldByName("ATIVAR_CONTROLE_PALLET").AsFloat() == 1;
  g.localExpedicao = r.FieldByName("LOCAL_EXPEDICAO").AsString();
  g.notaRetorno = r.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
  g.armazem = r.FieldByName("ID_ARMAZEM_EXPORTACAO").Value();
  const std::string recusa = romaneio::ConfereGravacaoRomaneio(*conn_, g);
  // The kind of dialog is chosen by the wording of the message. The full sentence here and the
  // words "pallets por pedido" below must match the texts returned by ConfereGravacaoRomaneio; a
  // reworded text would still refuse the save but appear in the general error dialog.
  if (recusa == "É necessário informar uma pesagem para este romaneio.") {
    ui::MessageBox(recusa, "Faturamento", ui::MsgIcon::Error, ui::MsgBoxButtons::Ok);
    Abort();
  }
  if (!recusa.empty())
    Recusa(recusa, recusa.find("pallets por pedido") != std::string::npos
                       ? ui::MsgDlgType::Information
                       : ui::MsgDlgType::Error);
  // A save can start while the edit still has the focus, so the exit checks for the CT-e order and
  // the vehicle are run again here instead of counting on OnExit having happened.
  if (comTransporte) edtPedidoCTeExit();
  if (!r.FieldByName("CODIGO_VEICULO").IsNull()) DBEdit7Exit();
  // Restored once the checks have passed, so skipping the two conditional checks lasts for a
  // single successful save.
  grava_romaneio = true;
  data::Query& c = Q_Certificado;
  // Removes a stored-looking row that has no number. It applies in browse state only; a row still
  // being edited goes to the Post in the next step, where BeforePost cancels it if it is empty.
  if (c.Active() && !c.IsEmpty() && c.State() == data::DataSetState::Browse &&
      romaneio::Apara(c.FieldByName("CERTIFICADO_SANITARIO_NACIONAL").AsString()).empty())
    c.Delete();
  if (c.State() == data::DataSetState::Edit || c.State() == data::DataSetState::Insert) c.Post();
  // Posting is what triggers the detail's own writing: the item's AfterPost applies it, and the
  // item without reader is written in its BeforePost. Only the edit state is tested because
  // neither list keeps inserted rows.
  if (Q_Item_Pedido.State() == data::DataSetState::Edit) Q_Item_Pedido.Post();
  if (Q_ItensSemLeitorHestral.State() == data::DataSetState::Edit) Q_ItensSemLeitorHestral.Post();
  if (Q_PedidoFrete.State() == data::DataSetState::Edit) Q_PedidoFrete.Post();
  TF_DetailGrid2::B_GravaClick();
}

namespace {

// The load-list summary is opened by the host alongside.
const bool kResumo = (LigaFormResumoRomaneio(), true);

// FRETE 1 opens it in freight-closing mode; ABA: the page brought to the front (PaginaInicial).
const RegistraForm kRegistro("TF_Faturamento_Detalhe_Romaneio",
                             {"SEQUENCIAL_ROMANEIO", "FRETE", "ABA"},
                             [](db::Connection& conn, const ArgumentosForm& a) {
                               // The form lives for one opening and is destroyed when the function
                               // returns, which takes its controls and queries down while the
                               // caller's connection is still there.
                               TF_Faturamento_Detalhe_Romaneio form;
                               // Set before Abre, because FormShow reads it while the form is
                               // being shown; assigned afterwards it would have no effect on this
                               // opening.
                               form.PaginaInicial = static_cast<int>(ArgumentoNumero(a, "ABA"));
                               form.Abre(conn, ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO"),
                                         ArgumentoNumero(a, "FRETE") == 1);
                             });

}  // namespace

}  // namespace kapro
