/*
 * Calculates, closes and shows the freight of a load list, and keeps its toll vouchers and freight
 * payments. CALCULA_FRETE_AUTOMATICO splits the work: at 0 the freight of the orders is calculated
 * through Q_PedidoFrete, otherwise Q_FretePedidoAutomatico holds them. The calculations run in
 * database packages, so the usual path is to save the load list, call the package, reopen the
 * queries and refresh the labels. Q_Romaneio's row is shared by all of it and is put back in edit
 * after each reopening, because the code that fills in values does nothing outside that state.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio.h"

#include "billing/romaneio/U_Faturamento_Detalhe_RomaneioPagamentoFrete.h"
#include "billing/romaneio/U_Faturamento_Detalhe_RomaneioValePedagio.h"
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio_Frete.h"
#include "billing/romaneio/detalhe_romaneio.h"
#include "billing/romaneio/romaneio_banco.h"
#include "billing/romaneio/sql_romaneio.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/login_dialog.h"
#include "platform/ui/dialogs.h"

namespace kapro {

using detalhe_romaneio::Confirma;
using detalhe_romaneio::Numero;
using detalhe_romaneio::Poe;
using detalhe_romaneio::PoeFrete;
using detalhe_romaneio::Recusa;
using romaneio::ERecusa;

namespace {

// The withholding columns of the manual freight grid, shown or hidden together. The names must
// match the grid's FieldName exactly.
constexpr const char* kColunasRetencao[] = {"FRETE_BASE_ICMS_RETENCAO",
                                            "FRETE_ALIQUOTA_ICMS_RETENCAO",
                                            "FRETE_VALOR_ICMS_RETENCAO", "FRETE_CFOP_RETENCAO"};

}  // namespace

// Attaches the handlers that keep the withholding consistent while a row is typed: a change of
// base or rate recomputes the amount, and a CFOP is accepted only if it exists. The handlers hold
// a reference to `q`, which must therefore live as long as its fields can change.
void TF_Faturamento_Detalhe_Romaneio::PreparaRetencaoFrete(data::DataSet& q) {
  const auto valor = [&q](data::Field&) {
    q.FieldByName("FRETE_VALOR_ICMS_RETENCAO")
        .SetAsFloat(
            romaneio::RetencaoIcmsFrete(q.FieldByName("FRETE_BASE_ICMS_RETENCAO").AsFloat(),
                                        q.FieldByName("FRETE_ALIQUOTA_ICMS_RETENCAO").AsFloat()));
  };
  q.FieldByName("FRETE_BASE_ICMS_RETENCAO").OnChange = valor;
  q.FieldByName("FRETE_ALIQUOTA_ICMS_RETENCAO").OnChange = valor;
  q.FieldByName("FRETE_CFOP_RETENCAO").OnChange = [this](data::Field& cfop) {
    // An empty CFOP is allowed. This test also ends the handler at once if the Clear below
    // triggers it again.
    if (cfop.IsNull()) return;
    if (!BuscaValorCampo(*conn_, "KAPRO_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO",
                         "CODIGO_NATUREZA_OPERACAO", "", cfop.Value())
             .IsNullOrEmpty())
      return;
    cfop.Clear();
    ui::MessageDlg("O cfop informado não foi encontrado, por favor verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  };
}

// Shows the withholding columns only when the ICMS on freight is withheld. The columns are copied,
// changed and set back as a whole.
void TF_Faturamento_Detalhe_Romaneio::MostraRetencaoFrete() {
  std::vector<ui::GridColumn> colunas = cxGrid1DBTableView1->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    for (const char* r : kColunasRetencao)
      if (c.FieldName == r) {
        c.Visible = vReterICMSFrete;
        // The amount stays locked even then, since it is derived from the base and the rate.
        c.Editable = vReterICMSFrete && c.FieldName != "FRETE_VALOR_ICMS_RETENCAO";
      }
  cxGrid1DBTableView1->SetColumns(std::move(colunas));
}

// Closes an open freight or reopens a closed one, depending on DATA_FECHAMENTO_FRETE when the
// button is pressed. The connected database user needs the permission in either direction.
void TF_Faturamento_Detalhe_Romaneio::b_FecharFreteClick() {
  const bool aberto = Q_Romaneio.FieldByName("DATA_FECHAMENTO_FRETE").IsNull();
  const Variant permite = conn_->SelectValue(
      "SELECT PERMITE_FECHAMENTO_FRETE_VENDA FROM KAPRO_RH.FUNCIONARIO WHERE TRIM(USERNAME) = "
      "TRIM(USER)");
  if (Numero(permite) != 1) Recusa("Usuário sem permissão para alterar o frete !");
  // Saved before the closing because the row is cancelled and read again afterwards; what is still
  // unsaved then would be lost.
  GravaRomaneio();
  try {
    // Without a carrier or vehicle FechaFrete is called ahead of the question, so a refusal it
    // throws is shown without asking for confirmation first.
    if (Q_Romaneio.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull() ||
        Q_Romaneio.FieldByName("CODIGO_VEICULO").IsNull())
      romaneio::FechaFrete(*conn_, Romaneio(), aberto);
    if (!Confirma(aberto ? "Deseja fechar o cálculo do frete ?"
                         : "Deseja desfazer o fechamento do cálculo do frete ?"))
      return;
    romaneio::FechaFrete(*conn_, Romaneio(), aberto);
  } catch (const ERecusa& e) {
    Recusa(e.what(), ui::MsgDlgType::Warning);
  }
  // FechaFrete works on the database, so the row in memory is dropped and read again before the
  // caption and the buttons are derived from the closing date.
  Q_Romaneio.Cancel();
  Q_Romaneio.Close();
  Q_Romaneio.Open();
  Q_Romaneio.Edit();
  b_FecharFrete->setText(
      Q_Romaneio.FieldByName("DATA_FECHAMENTO_FRETE").IsNull() ? "Fechar Frete" : "Reabrir Frete");
  HabilitaBotoesFrete();
}

// Has the database calculate the automatic freight. The load list is saved before the conditions
// are tested, so it stays saved even when one of them refuses.
void TF_Faturamento_Detalhe_Romaneio::b_CalcularFreteClick() {
  if (!Confirma("Deseja calcular o frete ?")) return;
  GravaRomaneio();
  // Type "K" is a price by weight range, which this form does not calculate. A closed price table
  // or one without rows passes this test.
  if (Q_TabelaPreco.Active() && !Q_TabelaPreco.IsEmpty() &&
      Q_TabelaPreco.FieldByName("TIPO_VALOR").AsString() == "K")
    Recusa(
        "ATENÇÃO: Tabela Preço Frete configurada como \"Faixa Kg\". O Frete poderá ser "
        "calculado somente no programa de Fechamento Frete Venda.");
  if (!Q_Romaneio.FieldByName("DATA_FECHAMENTO_FRETE").IsNull())
    Recusa(
        "ATENÇÃO: Este romaneio já foi fechado e não poderá ser recalculado. Para realizar "
        "esta operação deverá ser desfeito o fechamento do mesmo !");
  if (Q_Romaneio.FieldByName("VALOR_FRETE_TABELA").AsFloat() == 0)
    Recusa("ATENÇÃO: Para calcular o frete é necessário informar o " +
           LbValorFrete->text().toStdString() + ", existente no quadro \"Fretes\" !");
  // Only the container's freight is compared here, without a recalculation, since the package call
  // below does that.
  validarFreteContainer(false);
  // A row still being edited is posted first, so that it is no longer pending when the calculation
  // starts.
  if (Q_FretePedidoAutomatico.State() == data::DataSetState::Edit) Q_FretePedidoAutomatico.Post();
  conn_->ExecSQL(
      "BEGIN KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO(:SEQUENCIAL_ROMANEIO); END;",
      {Variant(Romaneio())});
  // The package changes the stored load list, so the row is read again, and only then are the
  // orders and labels refreshed from it.
  Q_Romaneio.Cancel();
  Q_Romaneio.Close();
  Q_Romaneio.Open();
  Q_Romaneio.Edit();
  AtualizaFretePedidos();
  AtualizaValoresFrete();
  ui::MessageDlg("Frete Calculado !", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

// Sets the freight buttons, page and header panel from the rules of RegrasBotoesFrete. Each rule
// is optional, and one without a value leaves its control as it is, so the order of earlier calls
// can matter.
void TF_Faturamento_Detalhe_Romaneio::HabilitaBotoesFrete() {
  const Variant permite = conn_->SelectValue(
      "SELECT PERMITE_FECHAMENTO_FRETE_VENDA FROM KAPRO_RH.FUNCIONARIO WHERE TRIM(USERNAME) = "
      "TRIM(USER)");
  const romaneio::BotoesFrete b = romaneio::RegrasBotoesFrete(
      ParametroNumero("CALCULA_FRETE_AUTOMATICO"),
      Numero(Q_Romaneio.FieldByName("CODIGO_MODALIDADE_FRETE").Value()), Numero(permite) == 1,
      Q_Romaneio.FieldByName("DATA_FECHAMENTO_FRETE").IsNull());
  if (b.calcular) b_CalcularFrete->setEnabled(*b.calcular);
  if (b.alterar) b_AlterarFrete->setEnabled(*b.alterar);
  if (b.abaFrete)
    pgc_dados_gerais->setTabEnabled(pgc_dados_gerais->indexOf(TBS_frete), *b.abaFrete);
  // An open freight the user may close: the price table again.
  if (b.abaFrete.value_or(false)) {
    ReabreTabelaPreco();
    AplicaPainelTabela(false);
  }
  // A load list with invoices keeps its header locked.
  if (b.painel)
    Panel1->setEnabled(*b.painel && Q_Romaneio.FieldByName("NOTAS_FISCAIS").AsFloat() <= 0);
  if (!b.textoFechar.empty()) b_FecharFrete->setText(QString::fromStdString(b.textoFechar));
  if (b.fechar) b_FecharFrete->setEnabled(*b.fechar);
  // This can only show the button; nothing here hides it again.
  if (b.mostraFechar && frete && ParametroNumero("VALIDAR_FRETE_PREV_REALIZADO") == 0)
    b_FecharFrete->setVisible(true);
  if (b.colunasSomenteLeitura && frete) colunasFreteSomenteLeitura_ = *b.colunasSomenteLeitura;
  // Comes last because it reads colunasFreteSomenteLeitura_, set just above.
  AjustaLinhaFreteAutomatico();
}

// Changes the freight by hand after a login. The permission is checked for the user who logged in
// there, who may differ from the one connected, so a supervisor can release the change.
void TF_Faturamento_Detalhe_Romaneio::b_AlterarFreteClick() {
  GravaRomaneio();
  TF_Login_Confirmacao login(conn_, this);
  login.ShowModal();
  if (!login.conectou) return;
  const Variant permite = conn_->SelectValue(
      "SELECT PERMITE_FECHAMENTO_FRETE_VENDA FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = :usuario",
      {Variant(login.current_user)});
  if (Numero(permite) != 1) Recusa("Usuário sem permissão para alterar o frete !");
  TF_Faturamento_Detalhe_Romaneio_Frete::Permissoes p;
  p.descarga = vPermiteAlterarDescarga;
  p.pedagio = vPermiteAlterarPedagio;
  p.seguro = vPermiteAlterarSeguro;
  p.despesaAdicional = vPermiteAlterarDespAdic;
  // The flag marks that the freight dialog is at work. The guard clears it on every way out, an
  // abort or exception included; without it the form would stay in that state. The dialog is
  // declared later and so is destroyed while the flag is still set.
  GravandoFreteRomaneio = true;
  struct Desliga {
    bool& flag;
    ~Desliga() { flag = false; }
  } desliga{GravandoFreteRomaneio};
  TF_Faturamento_Detalhe_Romaneio_Frete dialogo(DS_Romaneio, LbValorFrete->text().toStdString(), p,
                                                this);
  // A freight typed in the dialog is compared with the containers' as on the form, without
  // recalculating.
  dialogo.edtValorFreteExit = [this] { validarFreteContainer(false); };
  dialogo.AlteraRegistro(Q_Romaneio);
  // The dialog may leave the row out of edit, while the form expects to go on editing it.
  if (Q_Romaneio.State() != data::DataSetState::Edit) Q_Romaneio.Edit();
  AtualizaValoresFrete();
}

// Refreshes the weight, distance, total and bonus labels from the row and the database. It writes
// no column, so it can run in any state; without a connection it does nothing.
void TF_Faturamento_Detalhe_Romaneio::AtualizaValoresFrete() {
  if (!conn_) return;
  const auto [bruto, liquido] = PesosRomaneio();
  lblPesoBruto->setText(QString::fromStdString(FormatFloat("#,###,###,##0.000", bruto)));
  lblPesoLiquido->setText(QString::fromStdString(FormatFloat("#,###,###,##0.000", liquido)));
  // The weighbridge weight is found by company, plate and departure date, so it depends on all
  // three being in the row. No weighing shows as zero.
  const Variant balanca = conn_->SelectValue(romaneio::kSqlPesagemBalancao,
                                             {Q_Romaneio.FieldByName("CODIGO_EMPRESA").Value(),
                                              Q_Romaneio.FieldByName("PLACA_VEICULO").Value(),
                                              Q_Romaneio.FieldByName("DATA_SAIDA").Value()});
  lblPesoBalancao->setText(
      QString::fromStdString(FormatFloat("#,###,###,##0.00", Numero(balanca))));
  const double distancia = Q_Romaneio.FieldByName("DISTANCIA_KM").AsFloat();
  lblDistancia->setText(QString::fromStdString(FormatFloat("#,###,###,##0.00", distancia)));
  lblTotalFrete->setText(QString::fromStdString(
      FormatFloat("#,###,###,##0.0000", Q_Romaneio.FieldByName("VALOR_FRETE").AsFloat())));
  // The bonuses of the price table's first row.
  if (Q_TabelaPreco.Active() && !Q_TabelaPreco.IsEmpty()) {
    romaneio::LinhaTabelaFrete l;
    l.valor = Q_TabelaPreco.FieldByName("VALOR").AsFloat();
    l.valorBonusKm = Q_TabelaPreco.FieldByName("VALOR_BONUS_KM").AsFloat();
    l.valorBonusKmPeso = Q_TabelaPreco.FieldByName("VALOR_BONUS_KM_PESO").AsFloat();
    l.faixaKmInicial = Q_TabelaPreco.FieldByName("FAIXA_KM_INICIAL").AsFloat();
    l.pesoMaximo = Q_TabelaPreco.FieldByName("PESO_MAXIMO").AsFloat();
    // The weight comes from the orders of this load list, while the rest of the line comes from
    // the price table; the bonuses need both.
    l.pesoBrutoRomaneio = bruto;
    auto mostra = [](ui::Label* lb, double v) {
      lb->setText(QString::fromStdString(FormatFloat("##,###,##0.00", v)));
    };
    mostra(lblBonusKm, romaneio::BonusKm(l, distancia));
    mostra(lblBonusPeso, romaneio::BonusPeso(l, distancia));
    mostra(lblTotalFreteTabela, romaneio::ValorTotalFrete(l, distancia));
    // The caption depends on a maximum weight; at 0 or below there is no limit to name and the
    // label is emptied.
    lblPesoAcima->setText(l.pesoMaximo > 0
                              ? QString::fromStdString(romaneio::LabelPesoAcima(l.pesoMaximo))
                              : QString());
  }
  b_FecharFrete->setText(
      Q_Romaneio.FieldByName("DATA_FECHAMENTO_FRETE").IsNull() ? "Fechar Frete" : "Reabrir Frete");
}

// Gross weight first, net weight second; callers rely on that order. A load list without a row in
// the query weighs 0 and 0.
std::pair<double, double> TF_Faturamento_Detalhe_Romaneio::PesosRomaneio() {
  auto pesos = conn_->Prepare(romaneio::kSqlPesoBruto);
  pesos->SetParam("R", Variant(Romaneio()));
  pesos->Execute();
  std::pair<double, double> p{0, 0};
  if (pesos->Next()) p = {pesos->AsFloat(0), pesos->AsFloat(1)};
  pesos->Close();
  return p;
}

// Fills the load list's freight values in automatic mode and decides which expenses the user may
// change. It needs the row in edit and the parameter and order queries open; otherwise it returns
// and leaves everything as it was.
void TF_Faturamento_Detalhe_Romaneio::AtualizaValoresTela() {
  data::Query& r = Q_Romaneio;
  if (!conn_ || !Q_Parametros.Active() || !Q_FretePedidoAutomatico.Active() ||
      r.State() != data::DataSetState::Edit || ParametroNumero("CALCULA_FRETE_AUTOMATICO") != 1)
    return;
  // The permissions start as false, so a values query without rows leaves the expenses locked
  // rather than with the permissions of the previous vehicle or sector.
  vPermiteAlterarPedagio = vPermiteAlterarSeguro = vPermiteAlterarDescarga =
      vPermiteAlterarDespAdic = false;
  data::Query& v = Q_ValoresTelaAutomatico;
  // The parameters are taken from the row, so exits that change the vehicle, sector or carrier
  // must write the code before calling here.
  v.Close();
  v.ParamByName("QUANTIDADE_PEDIDO")
      .SetAsFloat(Q_FretePedidoAutomatico.IsEmpty()
                      ? 0
                      : Q_FretePedidoAutomatico.FieldByName("QUANTIDADE_PEDIDO").AsFloat());
  v.ParamByName("PAGAR_ENTREGA").SetAsFloat(DBCheckBox2->isChecked() ? 1 : 0);
  v.ParamByName("CODIGO_VEICULO").SetValue(r.FieldByName("CODIGO_VEICULO").Value());
  v.ParamByName("ID_SETOR_ENTREGA").SetValue(r.FieldByName("ID_SETOR_ENTREGA").Value());
  v.ParamByName("CODIGO_EMPRESA").SetValue(r.FieldByName("CODIGO_EMPRESA").Value());
  v.ParamByName("SEQUENCIAL_TRANSPORTADORA")
      .SetValue(r.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value());
  v.Open();
  if (v.IsEmpty()) return;
  auto um = [&v](const char* campo) { return v.FieldByName(campo).AsFloat() == 1; };
  // An expense may be changed only if it is both used and open to change: with
  // UTILIZA_DESPESAS_PEDAGIO 1 and PERMITE_ALTERAR_PEDAGIO 0, the toll stays locked. These flags
  // and the caption are set before the test for a closed freight, so they apply to one as well.
  vPermiteAlterarPedagio = um("UTILIZA_DESPESAS_PEDAGIO") && um("PERMITE_ALTERAR_PEDAGIO");
  vPermiteAlterarSeguro = um("UTILIZA_DESPESAS_SEGURO") && um("PERMITE_ALTERAR_SEGURO");
  vPermiteAlterarDescarga = um("UTILIZA_DESPESAS_DESCARGA") && um("PERMITE_ALTERAR_DESCARGA");
  vPermiteAlterarDespAdic = um("UTILIZA_DESPESAS_ADICIONAIS") && um("PERMITE_ALTERAR_DESP_ADICIO");
  LbValorFrete->setText(QString::fromStdString(v.FieldByName("LABEL_FRETE").AsString()));
  // A closed freight, or one changed by hand, keeps its stored values.
  if (!r.FieldByName("DATA_FECHAMENTO_FRETE").IsNull() ||
      !r.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").IsNull())
    return;
  // A load list priced by a km-range tariff takes that tariff.
  const Variant tarifa = TarifaFaixaKm();
  r.FieldByName("VALOR_FRETE_TABELA")
      .SetValue(tarifa.IsNullOrEmpty() ? v.FieldByName("VALOR_FRETE").Value() : tarifa);
  r.FieldByName("VALOR_PEDAGIO").SetValue(v.FieldByName("VALOR_PEDAGIO").Value());
  r.FieldByName("VALOR_SEGURO").SetValue(v.FieldByName("VALOR_SEGURO").Value());
  r.FieldByName("DESPESA_ADICIONAL_FRETE")
      .SetValue(v.FieldByName("VALOR_DESPESAS_ADICIONAIS").Value());
  // The unloading charge is derived from the rate per ton, the vehicle's capacity and the gross
  // weight; the last argument tells whether the capacity is left out. The capacity must be in the
  // row by now, which the vehicle's exit sees to.
  r.FieldByName("VALOR_DESCARGA")
      .SetValue(Variant(romaneio::ValorDescarga(
          v.FieldByName("VALOR_DESCARGA_TONELADA").AsFloat(),
          r.FieldByName("CAPACIDADE_CARGA").AsFloat(), PesosRomaneio().first,
          v.FieldByName("DESCONSIDERAR_CAPACIDADE").AsFloat() == 1)));
}

// Sets the freight columns of either order grid: the payable amount and the apportionment only for
// modality 0, the charged freight only when `cobra` is true. Other columns keep their settings.
void TF_Faturamento_Detalhe_Romaneio::AjustaColunasFretePedido(ui::DBGrid* grade, bool modalidade0,
                                                               bool cobra) {
  std::vector<ui::GridColumn> colunas = grade->Model()->Columns();
  for (ui::GridColumn& c : colunas) {
    if (c.FieldName == "VALOR_FRETE_PAGAR" || c.FieldName == "RATEIO_FRETE")
      c.Visible = modalidade0;
    if (c.FieldName == "VALOR_FRETE") c.Visible = cobra;
  }
  grade->SetColumns(std::move(colunas));
}

// Returns the km-range price only when the package reports calculation type 1. Any other type, or
// no row, gives an empty value, which callers read as "use the ordinary price".
Variant TF_Faturamento_Detalhe_Romaneio::TarifaFaixaKm() {
  auto faixa = conn_->Prepare(
      "SELECT KAPRO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.TIPO_CALCULO_TABELA_FRETE(:R), "
      "KAPRO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.VALOR_FRETE_ROMANEIO(:R) FROM DUAL");
  faixa->SetParam("R", Variant(Romaneio()));
  faixa->Execute();
  Variant tarifa;
  if (faixa->Next() && faixa->AsFloat(0) == 1) tarifa = faixa->Value(1);
  faixa->Close();
  return tarifa;
}

// The query is closed first because a new parameter takes effect only when it is opened again.
void TF_Faturamento_Detalhe_Romaneio::ReabrePedidoFrete() {
  Q_PedidoFrete.Close();
  Q_PedidoFrete.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(Romaneio());
  Q_PedidoFrete.Open();
}

// Recalculates the freight of the orders. Automatic mode only reads them again; manual mode
// settles the table price, has the database spread the freight and then reads both orders and
// total back.
void TF_Faturamento_Detalhe_Romaneio::AtualizaFretePedidos() {
  data::Query& r = Q_Romaneio;
  // A null modality counts as 0, so the modality 0 columns are shown for it too.
  const bool modalidade0 = Numero(r.FieldByName("CODIGO_MODALIDADE_FRETE").Value()) == 0;
  if (ParametroNumero("CALCULA_FRETE_AUTOMATICO") != 0) {
    data::Query& q = Q_FretePedidoAutomatico;
    q.Close();
    q.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(Romaneio());
    q.Open();
    AjustaColunasFretePedido(cxGridDBTableView1, modalidade0,
                             !q.IsEmpty() && q.FieldByName("COBRAR_FRETE_VENDA").AsFloat() > 0);
    return;
  }
  // Manual: a load list priced by a km-range tariff starts from it.
  if (r.FieldByName("VALOR_FRETE_TABELA").IsNull()) {
    const Variant tarifa = TarifaFaixaKm();
    if (tarifa.IsNullOrEmpty()) {
      PoeFrete(r, Variant(0.0));
    } else if (r.State() == data::DataSetState::Edit) {
      r.FieldByName("VALOR_FRETE_TABELA").SetValue(tarifa);
      GravaRomaneio();
    }
  }
  // No price or no vehicle means no freight: the total is set to 0 and the package is not called.
  // With a price of 500 and no vehicle, the total is still 0.
  if (r.FieldByName("VALOR_FRETE_TABELA").AsFloat() <= 0 ||
      r.FieldByName("CODIGO_VEICULO").IsNull()) {
    PoeFrete(r, Variant(0.0));
    ReabrePedidoFrete();
  } else {
    // The package reads stored data, so the load list is saved and a pending order row is posted
    // before the call.
    if (r.State() == data::DataSetState::Edit) GravaRomaneio();
    if (Q_PedidoFrete.State() == data::DataSetState::Edit) Q_PedidoFrete.Post();
    try {
      conn_->ExecSQL(
          "BEGIN KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_MANUAL(:SEQUENCIAL_ROMANEIO); END;",
          {Variant(Romaneio())});
    } catch (...) {
      // The orders are shown as stored even when the calculation fails, and the same exception
      // then goes on to the caller.
      ReabrePedidoFrete();
      throw;
    }
    ReabrePedidoFrete();
    // The total the database stored is the load list's again.
    if (r.State() == data::DataSetState::Edit) GravaRomaneio();
  }
  // Follows the reopening because the visibility of the charged freight is read from the first
  // order.
  AjustaColunasFretePedido(
      cxGrid1DBTableView1, modalidade0,
      !Q_PedidoFrete.IsEmpty() && Q_PedidoFrete.FieldByName("COBRAR_FRETE_VENDA").AsFloat() > 0);
}

// Compares the load list's freight with the highest freight of its containers and offers to take
// the latter. With 1500 in a container and 1200 in the load list the user is asked, and Yes writes
// 1500. `recalcularTotal` then recalculates the orders whatever the answer; callers that
// recalculate themselves pass false.
void TF_Faturamento_Detalhe_Romaneio::validarFreteContainer(bool recalcularTotal) {
  data::Query& r = Q_Romaneio;
  auto c = conn_->Prepare(
      "SELECT NVL(MAX(C.VALOR_FRETE), 0), COUNT(DISTINCT C.ID_CONTAINER) FROM KAPRO_VEN.CONTAINER "
      "C JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO WHERE "
      "P.SEQUENCIAL_ROMANEIO = :R");
  c->SetParam("R", Variant(Romaneio()));
  c->Execute();
  double container = 0, containers = 0;
  if (c->Next()) {
    container = c->AsFloat(0);
    containers = c->AsFloat(1);
  }
  c->Close();
  const double romaneio = Numero(r.FieldByName("VALOR_FRETE").Value());
  // Without containers the query still gives 0 and 0, so the count is needed to keep that 0 from
  // being offered as a freight.
  if (containers >= 1 && container != romaneio) {
    const std::string formato = r.FieldByName("VALOR_FRETE").DisplayFormat;
    if (ui::MessageBox("O Valor do Frete informado no Container(" +
                           FormatFloat(formato, container) +
                           ") está diferente do valor informado no Fechamento dessa tela(" +
                           FormatFloat(formato, romaneio) + ")." + "\r" +
                           "Deseja usar o valor informado no Container?",
                       ".:: Atenção ::.", ui::MsgIcon::Warning,
                       ui::MsgBoxButtons::YesNo) == ui::ModalResult::Yes)
      Poe(r, "VALOR_FRETE", Variant(container));
  }
  if (recalcularTotal) AtualizaFretePedidos();
}

// Stores an edited order row and recalculates when the edit affects the total: additional expenses
// that changed the sum, or a different apportionment. Other edits are only stored and read again.
void TF_Faturamento_Detalhe_Romaneio::Q_PedidoFreteAfterPost() {
  Q_PedidoFrete.ApplyUpdates();
  // Taken before the reopening, which leaves the query on another position than the row just
  // posted.
  const Variant rateio = Q_PedidoFrete.FieldByName("RATEIO_FRETE").Value();
  ReabrePedidoFrete();
  data::Query& r = Q_Romaneio;
  if (r.State() != data::DataSetState::Edit && r.State() != data::DataSetState::Insert) return;
  GravaRomaneio();
  const Variant despesas = Q_PedidoFrete.IsEmpty()
                               ? Variant(0.0)
                               : Q_PedidoFrete.FieldByName("DESPESA_ADICIONAL_TOTAL").Value();
  // Null and 0 count as equal, so an order without expenses causes no recalculation. A new sum
  // goes into both columns: one remembers what came from the orders, the other takes part in the
  // freight.
  if (Numero(despesas) != Numero(r.FieldByName("DESPESA_ADICIONAL_PEDIDO").Value())) {
    r.FieldByName("DESPESA_ADICIONAL_PEDIDO").SetValue(despesas);
    r.FieldByName("DESPESA_ADICIONAL_FRETE").SetValue(despesas);
    AtualizaFretePedidos();
  } else if (Numero(rateio) != Numero(oldRateioFreteManual)) {
    AtualizaFretePedidos();
  }
  ReabrePedidoFrete();
}

// Decides which cells of the automatic order row can be typed in. The freight needs the customer's
// freight enabled, an open freight and columns that are not read-only; the apportionment depends
// on the read-only columns alone, with one exception for a single order.
void TF_Faturamento_Detalhe_Romaneio::AjustaLinhaFreteAutomatico() {
  data::Query& q = Q_FretePedidoAutomatico;
  if (!q.Active()) return;
  const bool aberto = Q_Romaneio.FieldByName("DATA_FECHAMENTO_FRETE").IsNull();
  const bool habilita = !q.IsEmpty() && q.FieldByName("HABILITA_FRETE_CLIENTE").AsFloat() != 0;
  q.FieldByName("VALOR_FRETE").ReadOnly = colunasFreteSomenteLeitura_ || !(habilita && aberto);
  // A single order of a sender-contracted freight may always leave the apportionment.
  const double m = Numero(Q_Romaneio.FieldByName("CODIGO_MODALIDADE_FRETE").Value());
  // With one order and modality 0 or 3, the apportionment stays open even when the columns are
  // read-only; with two orders it is locked. A null modality counts as 0.
  const bool unico = frete && q.RecordCount() == 1 && (m == 0 || m == 3);
  q.FieldByName("RATEIO_FRETE").ReadOnly = colunasFreteSomenteLeitura_ && !unico;
}

// On a page change the row is stored and put back in edit, so that the queries that follow see
// current data.
void TF_Faturamento_Detalhe_Romaneio::pgc_dados_geraisChange() {
  data::Query& r = Q_Romaneio;
  if (r.State() == data::DataSetState::Edit || r.State() == data::DataSetState::Insert) {
    r.Post();
    r.ApplyUpdates();
    r.Edit();
  }
  // The order matters: the values need the row in edit, the panel needs the reopened price table,
  // and the labels read both. The panel is applied again with true because the button rules may
  // have applied it with false.
  AtualizaValoresTela();
  HabilitaBotoesFrete();
  ReabreTabelaPreco();
  AplicaPainelTabela(true);
  AtualizaValoresFrete();
}

// The price rows depend on the distance as well as on the load list, so a changed distance shows
// only after this runs.
void TF_Faturamento_Detalhe_Romaneio::ReabreTabelaPreco() {
  Q_TabelaPreco.Close();
  Q_TabelaPreco.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(Romaneio());
  Q_TabelaPreco.ParamByName("DISTANCIA_KM")
      .SetAsFloat(Q_Romaneio.FieldByName("DISTANCIA_KM").AsFloat());
  Q_TabelaPreco.Open();
}

// Shows the parts of the price panel that suit the table's first row. painelTabela_ is handed to
// the rule and keeps its state between calls; without a row the rule receives empty texts.
void TF_Faturamento_Detalhe_Romaneio::AplicaPainelTabela(bool mudancaPagina) {
  data::Query& t = Q_TabelaPreco;
  const bool linha = t.Active() && !t.IsEmpty();
  romaneio::AplicaPainelTabelaFrete(
      painelTabela_, linha ? t.FieldByName("TIPO_VALOR").AsString() : std::string(),
      linha ? t.FieldByName("TIPO").AsString() : std::string(),
      linha ? t.FieldByName("FATOR").AsString() : std::string(), mudancaPagina);
  DBT_descricao->setVisible(painelTabela_.valor);
  DBText26->setVisible(painelTabela_.tipoValor);
  L_PorKm->setVisible(painelTabela_.fator);
  L_PorKm->setText(QString::fromStdString(painelTabela_.textoFator));
  pnFaixaKm->setVisible(painelTabela_.faixaKm);
  pnBonusKm->setVisible(painelTabela_.bonus);
  // The capacity shown is the chosen vehicle's, or the price table's when there is none. Source
  // and field have different names in each case and must be switched together.
  const bool veiculo = Q_Romaneio.FieldByName("CODIGO_VEICULO").AsFloat() > 0;
  DBTCapacidade->SetDataSource(veiculo ? &DS_Romaneio : &DS_TabelaPreco);
  DBTCapacidade->SetDataField(veiculo ? "CAPACIDADE_CARGA" : "CAPACIDADE_KG");
}

// Tests the button itself, so a call that does not come from a click obeys the same lock. The load
// list is saved before the voucher is added, and the query is reopened whether or not the dialog
// stored anything.
void TF_Faturamento_Detalhe_Romaneio::btnInserirValePedagioClick() {
  if (!btnInserirValePedagio->isEnabled()) return;
  GravaRomaneio();
  TF_Faturamento_Detalhe_RomaneioValePedagio dialogo(DS_CteValePedagio, this);
  dialogo.NovoRegistro(Q_CteValePedagio);
  Q_CteValePedagio.Close();
  Q_CteValePedagio.Open();
}

// With no voucher there is no current row to change, so nothing opens.
void TF_Faturamento_Detalhe_Romaneio::btnAlterarValePedagioClick() {
  if (!btnAlterarValePedagio->isEnabled() || Q_CteValePedagio.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioValePedagio dialogo(DS_CteValePedagio, this);
  dialogo.AlteraRegistro(Q_CteValePedagio);
  Q_CteValePedagio.Close();
  Q_CteValePedagio.Open();
}

// The deletion goes through the same dialog class, which is built but not opened here by this
// method.
void TF_Faturamento_Detalhe_Romaneio::btnExcluirValePedagioClick() {
  if (!btnExcluirValePedagio->isEnabled() || Q_CteValePedagio.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioValePedagio dialogo(DS_CteValePedagio, this);
  dialogo.ExcluiRegistro(Q_CteValePedagio, true, 0);
  Q_CteValePedagio.Close();
  Q_CteValePedagio.Open();
}

// Follows the same steps as a new toll voucher: save the load list, run the dialog, read the
// payments again. This dialog also needs the connection.
void TF_Faturamento_Detalhe_Romaneio::B_AddPagFreteClick() {
  if (!B_AddPagFrete->isEnabled()) return;
  GravaRomaneio();
  TF_Faturamento_Detalhe_RomaneioPagamentoFrete dialogo(*conn_, DS_PagamentoFrete, this);
  dialogo.NovoRegistro(Q_PagamentoFrete);
  Q_PagamentoFrete.Close();
  Q_PagamentoFrete.Open();
}

// Changes the current payment without saving the load list first; an empty query is ignored.
void TF_Faturamento_Detalhe_Romaneio::B_ModPagFreteClick() {
  if (!B_ModPagFrete->isEnabled() || Q_PagamentoFrete.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioPagamentoFrete dialogo(*conn_, DS_PagamentoFrete, this);
  dialogo.AlteraRegistro(Q_PagamentoFrete);
  Q_PagamentoFrete.Close();
  Q_PagamentoFrete.Open();
}

// Deletes the current payment through the dialog class, then reopens the query so that the grid
// matches what is stored.
void TF_Faturamento_Detalhe_Romaneio::B_ExcluiPagFreteClick() {
  if (!B_ExcluiPagFrete->isEnabled() || Q_PagamentoFrete.IsEmpty()) return;
  TF_Faturamento_Detalhe_RomaneioPagamentoFrete dialogo(*conn_, DS_PagamentoFrete, this);
  dialogo.ExcluiRegistro(Q_PagamentoFrete, true, 0);
  Q_PagamentoFrete.Close();
  Q_PagamentoFrete.Open();
}

}  // namespace kapro
