/*
 * Fills and checks the header of a load list. Leaving an edit looks its code up in the database
 * and writes the columns that depend on it; the search buttons put the chosen code in the row and,
 * except for those of the CT-e order and the weighing, run that same exit. The handlers share the
 * current row of Q_Romaneio and read codes from it, not from the edits, so a code must be in the
 * row before its exit runs. A refusal shows its message and aborts, which skips the rest of the
 * handler and of its callers. Carrier, vehicle and sector exits end by refreshing the freight
 * values.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio.h"

#include "billing/romaneio/detalhe_romaneio.h"
#include "billing/romaneio/romaneio_banco.h"
#include "billing/romaneio/sql_romaneio.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"

namespace kapro {

using detalhe_romaneio::Poe;
using detalhe_romaneio::Recusa;

// Takes the carrier code from the row and derives three things from it: the carrier's name,
// whether the CT-e order applies, and whether the transport page is shown. An empty code and an
// unknown one are treated alike: the name is emptied, the CT-e order is cleared and hidden, and
// the page disappears, with no message.
void TF_Faturamento_Detalhe_Romaneio::DBEdit2Exit() {
  data::Query& r = Q_Romaneio;
  const bool editando = r.State() == data::DataSetState::Edit;
  // Writes only in edit state and only when the value differs, so leaving the edit without a
  // change neither fails on a browsed row nor marks columns as modified.
  auto poe = [&](const char* campo, const Variant& v) {
    if (editando && !(r.FieldByName(campo).Value() == v)) r.FieldByName(campo).SetValue(v);
  };
  bool existe = false, cte = false;
  Variant entidade;
  // A null code skips the query and leaves existe false, the same result as a code with no row.
  if (!r.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull()) {
    auto t = conn_->Prepare(
        "SELECT RAZAO_SOCIAL, NVL(GERAR_CONHECIMENTO_TRANSPORTE, 0), ID_ENTIDADE FROM "
        "KAPRO_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :T");
    t->SetParam("T", r.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value());
    t->Execute();
    if (t->Next()) {
      existe = true;
      poe("RAZAO_SOCIAL", t->Value(0));
      cte = t->AsInteger(1) == 1;
      entidade = t->Value(2);
    }
    t->Close();
  }
  // The name is settled before the inactive check below, because that refusal leaves the method
  // and nothing after it runs.
  const bool semTransportadora = !existe;
  if (semTransportadora) poe("RAZAO_SOCIAL", Variant::Null());
  // An inactive carrier keeps its name and the CT-e order controls as they were.
  if (!entidade.IsNullOrEmpty() && EntidadeAtiva(*conn_, entidade.AsFloat()) == 0)
    Recusa(
        "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
        "Entidades! ");
  // The flag is stored as exactly 1 or 0: a carrier holding 1 gives 1, while null, any other
  // number or no carrier gives 0.
  poe("GERAR_CONHECIMENTO_TRANSPORTE", Variant(cte ? 1 : 0));
  // An order chosen for an earlier carrier must not stay behind in a control that is about to be
  // hidden.
  if (!cte) poe("ID_CTE_PEDIDO", Variant::Null());
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblPedidoCTe, edtPedidoCTe, btnPesquisaPedidoCTe})
    w->setVisible(cte);
  // The test for a known carrier comes first, so the MDF-e rule is not asked about a missing code,
  // which AsFloat would have to turn into a number.
  const bool transporte =
      !semTransportadora &&
      romaneio::GeraMDFeTransportadora(*conn_, r.FieldByName("CODIGO_EMPRESA").AsFloat(),
                                       r.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat());
  PageControl1->setTabVisible(PageControl1->indexOf(tbsTransporte), transporte);
  // The defaults are filled only when the page is shown. If the default product turns out to be
  // unknown, its exit aborts and AtualizaValoresTela is not reached either.
  if (transporte) PreencheDadosTransporte();
  AtualizaValoresTela();
}

// Puts defaults into the transport columns of a row in edit. Each column is written only while it
// is blank after trimming, so what the user typed is kept and running this again for another
// carrier does not overwrite it.
void TF_Faturamento_Detalhe_Romaneio::PreencheDadosTransporte() {
  data::Query& r = Q_Romaneio;
  if (r.State() != data::DataSetState::Edit) return;
  auto vazio = [&](const char* campo) {
    return romaneio::Apara(r.FieldByName(campo).AsString()).empty();
  };
  // The parameter query may be closed or have no row; both count as no default cargo type.
  const std::string tipoCarga =
      Q_Parametros.Active() && !Q_Parametros.IsEmpty()
          ? romaneio::Apara(Q_Parametros.FieldByName("TIPO_CARGA").AsString())
          : std::string();
  if (!tipoCarga.empty() && vazio("TIPO_CARGA"))
    r.FieldByName("TIPO_CARGA").SetValue(Variant(tipoCarga));
  // The default product goes through the same exit as a typed one, which brings its description,
  // NCM and GTIN. The exit aborts on an unknown code, so the postal codes below are then left
  // alone.
  const double produto = ParametroNumero("SEQ_PRODUTO_PREDOMINANTE");
  if (produto > 0 && vazio("SEQ_PRODUTO_PREDOMINANTE")) {
    r.FieldByName("SEQ_PRODUTO_PREDOMINANTE").SetValue(Variant(produto));
    DBEProdPredominanteExit();
  }
  // The first postal code comes from a column of the row itself, the last from a query on the load
  // list. A blank result writes nothing, so the column stays as it was.
  if (ParametroNumero("PREENCHER_CEP_AUTOMATICAMENTE") == 1) {
    if (vazio("CEP_INICIAL") && !vazio("PRODUTO_PREDOMINANTE_CEP"))
      r.FieldByName("CEP_INICIAL").SetValue(r.FieldByName("PRODUTO_PREDOMINANTE_CEP").Value());
    if (vazio("CEP_FINAL")) {
      const Variant cep =
          conn_->SelectValue(romaneio::kSqlCepPrimeiroCliente, {Variant(Romaneio())});
      if (!romaneio::Apara(cep.AsString()).empty()) r.FieldByName("CEP_FINAL").SetValue(cep);
    }
  }
}

// The search returns its first column here. The exit is called directly because the code is
// written to the row by the program, and the description and labels must follow it.
void TF_Faturamento_Detalhe_Romaneio::B_ProdPredominanteClick() {
  DBEProdPredominante->setFocus();
  const Variant v = Pesquisa(romaneio::kSqlPesquisaProduto, 1, 2, 1);
  if (v.IsNullOrEmpty()) return;
  Poe(Q_Romaneio, "SEQ_PRODUTO_PREDOMINANTE", v);
  DBEProdPredominanteExit();
}

// The chosen code is stored as text, which is also how SaidaCep compares it. A cancelled search
// changes nothing and skips the check.
void TF_Faturamento_Detalhe_Romaneio::B_CEPInicialClick() {
  DBE_CEPInicial->setFocus();
  const Variant v = Pesquisa(romaneio::kSqlPesquisaCep, 1, 1, 1);
  if (v.IsNullOrEmpty()) return;
  Poe(Q_Romaneio, "CEP_INICIAL", Variant(v.AsString()));
  DBE_CEPInicialExit();
}

// Works as the search for the first postal code does, on the other column and edit.
void TF_Faturamento_Detalhe_Romaneio::B_CEPFinalClick() {
  DBE_CEPFinal->setFocus();
  const Variant v = Pesquisa(romaneio::kSqlPesquisaCep, 1, 1, 1);
  if (v.IsNullOrEmpty()) return;
  Poe(Q_Romaneio, "CEP_FINAL", Variant(v.AsString()));
  DBE_CEPFinalExit();
}

// Looks the product code up and refreshes its description, NCM and GTIN. An unknown code is
// removed together with its description and labels, and the focus returns to the edit before the
// abort.
void TF_Faturamento_Detalhe_Romaneio::DBEProdPredominanteExit() {
  data::Query& r = Q_Romaneio;
  const data::Field& codigo = r.FieldByName("SEQ_PRODUTO_PREDOMINANTE");
  if (codigo.IsNull()) return;
  const Variant nome = BuscaValorCampo(*conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                       Variant(codigo.AsFloat()));
  if (nome.IsNullOrEmpty()) {
    ui::MessageDlg("Produto não encontrado. Por favor, verifique!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    // Poe puts the row in edit when it is not, so it has to come before the Clear on the next
    // column, which does not do so itself.
    Poe(r, "SEQ_PRODUTO_PREDOMINANTE", Variant::Null());
    r.FieldByName("DESC_PRODUTO").Clear();
    LBL_NCM->setText("-");
    LBL_GTIN->setText("");
    DBEProdPredominante->setFocus();
    Abort();
  }
  // The description is written only in edit and only when it differs; the labels below are not
  // part of the row and are refreshed in any state.
  if (r.State() == data::DataSetState::Edit &&
      r.FieldByName("DESC_PRODUTO").AsString() != nome.AsString())
    r.FieldByName("DESC_PRODUTO").SetValue(nome);
  LBL_NCM->setText(QString::fromStdString(romaneio::BuscaNCMProduto(*conn_, codigo.AsFloat())));
  LBL_GTIN->setText(QString::fromStdString(romaneio::BuscaGTINProduto(
      *conn_, codigo.AsFloat(), r.FieldByName("CODIGO_EMPRESA").AsFloat())));
}

// Shared check of both postal codes. A null code passes, so the column may be left empty; a code
// absent from the table is reported, cleared and focused again, and the abort stops whatever
// called the exit.
void TF_Faturamento_Detalhe_Romaneio::SaidaCep(ui::DBEdit* edit, const char* campo) {
  data::Query& r = Q_Romaneio;
  const data::Field& cep = r.FieldByName(campo);
  if (cep.IsNull()) return;
  if (!BuscaValorCampo(*conn_, "KAPRO_FIN.CEP", "CEP", "CEP", "", Variant(cep.AsString()))
           .IsNullOrEmpty())
    return;
  ui::MessageDlg("CEP Inexistente. Por Favor, verifique!", ui::MsgDlgType::Error,
                 {ui::ModalResult::Ok});
  Poe(r, campo, Variant::Null());
  edit->setFocus();
  Abort();
}

void TF_Faturamento_Detalhe_Romaneio::DBE_CEPInicialExit() {
  SaidaCep(DBE_CEPInicial, "CEP_INICIAL");
}

void TF_Faturamento_Detalhe_Romaneio::DBE_CEPFinalExit() {
  SaidaCep(DBE_CEPFinal, "CEP_FINAL");
}

// Opens the search dialog over a query and returns the chosen value. `resultado` picks the column
// returned, `coluna` the one searched at first and `operador` the initial comparison. Callers
// treat a null or empty answer as a cancelled search.
Variant TF_Faturamento_Detalhe_Romaneio::Pesquisa(const std::string& sql, int resultado, int coluna,
                                                  int operador) {
  TF_PesquisaGlobal5 pesquisa(conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = coluna;
  a.DefaultOperator = operador;
  return pesquisa.Open(a);
}

// A header search button: the edit focused, the search over `sql`, the chosen code into `campo`
// and the edit's exit.
void TF_Faturamento_Detalhe_Romaneio::PesquisaCabecalho(
    QWidget* edit, const std::string& sql, int operador, const char* campo,
    void (TF_Faturamento_Detalhe_Romaneio::*saida)()) {
  // The header searches return the second column of their query and search on the first; a new
  // query passed here must keep that column order. Without a choice neither the row nor the
  // dependent columns are touched.
  edit->setFocus();
  const Variant v = Pesquisa(sql, 2, 1, operador);
  if (v.IsNullOrEmpty()) return;
  Poe(Q_Romaneio, campo, v);
  (this->*saida)();
}

void TF_Faturamento_Detalhe_Romaneio::b_transportadoraClick() {
  PesquisaCabecalho(DBEdit2, romaneio::kSqlPesquisaTransportadora, 3, "SEQUENCIAL_TRANSPORTADORA",
                    &TF_Faturamento_Detalhe_Romaneio::DBEdit2Exit);
}

void TF_Faturamento_Detalhe_Romaneio::b_veiculoClick() {
  PesquisaCabecalho(DBEdit7, romaneio::kSqlPesquisaVeiculo, 3, "CODIGO_VEICULO",
                    &TF_Faturamento_Detalhe_Romaneio::DBEdit7Exit);
}

void TF_Faturamento_Detalhe_Romaneio::b_motoristaClick() {
  PesquisaCabecalho(DBEdit8, romaneio::kSqlPesquisaFuncionario, 1, "CODIGO_MOTORISTA",
                    &TF_Faturamento_Detalhe_Romaneio::DBEdit8Exit);
}

void TF_Faturamento_Detalhe_Romaneio::b_entregadorClick() {
  PesquisaCabecalho(DBEdit9, romaneio::kSqlPesquisaFuncionario, 1, "CODIGO_ENTREGADOR",
                    &TF_Faturamento_Detalhe_Romaneio::DBEdit9Exit);
}

void TF_Faturamento_Detalhe_Romaneio::b_entregador2Click() {
  PesquisaCabecalho(DBE_Entregador2, romaneio::kSqlPesquisaFuncionario, 1, "CODIGO_ENTREGADOR2",
                    &TF_Faturamento_Detalhe_Romaneio::DBE_Entregador2Exit);
}

void TF_Faturamento_Detalhe_Romaneio::b_setor_entregaClick() {
  PesquisaCabecalho(DBEdit15, romaneio::kSqlPesquisaSetor, 1, "CODIGO_SETOR_ENTREGA",
                    &TF_Faturamento_Detalhe_Romaneio::DBEdit15Exit);
}

// The list depends on the row's company and carrier, so the carrier has to be in the row first.
// Unlike the header searches, this one does not run the edit's exit.
void TF_Faturamento_Detalhe_Romaneio::btnPesquisaPedidoCTeClick() {
  edtPedidoCTe->setFocus();
  const Variant v = Pesquisa(
      romaneio::SqlPesquisaPedidoCTe(Q_Romaneio.FieldByName("CODIGO_EMPRESA").AsFloat(),
                                     Q_Romaneio.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat()),
      1, 2, 1);
  // A cancelled search empties the CT-e order.
  Poe(Q_Romaneio, "ID_CTE_PEDIDO", v.IsNullOrEmpty() ? Variant::Null() : v);
}

// Links a weighing to the load list and takes the vehicle's plate from it.
void TF_Faturamento_Detalhe_Romaneio::btn_pesagemClick() {
  DBEdit13->setFocus();
  const Variant v = Pesquisa(
      romaneio::SqlPesquisaPesagem(Q_Romaneio.FieldByName("CODIGO_EMPRESA").AsFloat()), 3, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe(Q_Romaneio, "ID_PESAGEM", v);
  // A null CANCELADO counts as 0, so the weighing is usable. A cancelled weighing gives no row,
  // hence no plate, and is refused before the plate column is written.
  const Variant placa = conn_->SelectValue(
      "SELECT PLACA FROM KAPRO_PEC.PESAGEM WHERE ID_PESAGEM = :P AND NVL(CANCELADO, 0) = 0", {v});
  if (placa.IsNullOrEmpty())
    Recusa("Id da Pesagem não localizado! Verifique as Pesagens efetuadas no Balanção!",
           ui::MsgDlgType::Warning);
  Poe(Q_Romaneio, "PLACA_VEICULO", placa);
  // The plate now belongs to the weighing, so it can no longer be typed over.
  DBEditPlaca->setEnabled(false);
}

// Common exit of the driver and the two deliverers: reads the employee of `campoCodigo` and writes
// the name into `campoNome`. An inactive employee is refused with the text given, but only after
// the name has been written.
void TF_Faturamento_Detalhe_Romaneio::SaidaFuncionario(const char* campoCodigo,
                                                       const char* campoNome, const char* inativo) {
  data::Query& r = Q_Romaneio;
  if (r.State() != data::DataSetState::Edit) return;
  auto f = conn_->Prepare(
      "SELECT NOME, ID_ENTIDADE FROM KAPRO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :C");
  f->SetParam("C", r.FieldByName(campoCodigo).Value());
  f->Execute();
  // The null test stands before Next, so an empty code never takes a name from the query. Both
  // values are copied out before Close.
  const bool existe = !r.FieldByName(campoCodigo).IsNull() && f->Next();
  const Variant nome = existe ? f->Value(0) : Variant::Null();
  const Variant entidade = existe ? f->Value(1) : Variant::Null();
  f->Close();
  // An unknown code leaves the name empty without a message.
  r.FieldByName(campoNome).SetValue(nome);
  if (!entidade.IsNullOrEmpty() && EntidadeAtiva(*conn_, entidade.AsFloat()) == 0) Recusa(inativo);
}

void TF_Faturamento_Detalhe_Romaneio::DBEdit8Exit() {
  SaidaFuncionario("CODIGO_MOTORISTA", "MOTORISTA_NOME",
                   "Atenção! Esse Motorista encontra-se inativada no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
}

void TF_Faturamento_Detalhe_Romaneio::DBEdit9Exit() {
  SaidaFuncionario("CODIGO_ENTREGADOR", "ENTREGADOR_NOME",
                   "Atenção! Esse Entregador 1 encontra-se inativada no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
}

void TF_Faturamento_Detalhe_Romaneio::DBE_Entregador2Exit() {
  SaidaFuncionario("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2",
                   "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
}

// Turns the typed sector code into the internal id and the description, written together so that
// they cannot disagree; an unknown or empty code empties both.
void TF_Faturamento_Detalhe_Romaneio::DBEdit15Exit() {
  data::Query& r = Q_Romaneio;
  if (r.State() != data::DataSetState::Edit) return;
  auto s = conn_->Prepare(
      "SELECT /*PRG#4407*/ ID_SETOR_ENTREGA, DESCRICAO FROM KAPRO_VEN.SETOR_ENTREGA WHERE "
      "CODIGO_SETOR_ENTREGA = :C");
  s->SetParam("C", r.FieldByName("CODIGO_SETOR_ENTREGA").Value());
  s->Execute();
  const bool existe = !r.FieldByName("CODIGO_SETOR_ENTREGA").IsNull() && s->Next();
  r.FieldByName("ID_SETOR_ENTREGA").SetValue(existe ? s->Value(0) : Variant::Null());
  r.FieldByName("DESCRICAO_SETOR_ENTREGA").SetValue(existe ? s->Value(1) : Variant::Null());
  s->Close();
  // Runs after the id is in the row, since the values query takes ID_SETOR_ENTREGA as a parameter.
  // The labels come last because they show what that query wrote.
  AtualizaValoresTela();
  AtualizaValoresFrete();
}

// Chooses the plate mask from the state of registration; export orders skip it and keep the mask
// they have. In either mask the fifth character may be a letter or a digit, so ABC1234 and ABC1D23
// both fit, and letters are turned to upper case. The masks differ only in the space after the
// third letter.
void TF_Faturamento_Detalhe_Romaneio::cmbUFExit() {
  if (v_pedido_exportacao) return;
  DBEditPlaca->setInputMask(QString::fromStdString(
      romaneio::MascaraPlaca(Q_Romaneio.FieldByName("UF_PLACA").AsString()) == "lll 9a99"
          ? ">AAA 9N99;_"
          : ">AAA9N99;_"));
}

// With manual freight, a vehicle is required and the orders' freight is calculated and saved
// again. With automatic freight only the labels are refreshed.
void TF_Faturamento_Detalhe_Romaneio::DBEdit101Exit() {
  grava_romaneio = false;
  if (ParametroNumero("CALCULA_FRETE_AUTOMATICO") == 0) {
    if (Q_Romaneio.FieldByName("CODIGO_VEICULO").IsNull())
      Recusa("ATENÇÃO! É necessário informar o veículo.", ui::MsgDlgType::Warning);
    // Passing false leaves out the recalculation, because AtualizaFretePedidos follows at once and
    // starts from the value settled here.
    validarFreteContainer(false);
    AtualizaFretePedidos();
    GravaRomaneio();
    // The withholding is computed in the database, so the load list is saved before it and the
    // orders are reopened after it to show the new amounts.
    if (vReterICMSFrete)
      romaneio::RecalculaRetencaoIcmsFrete(*conn_, Romaneio(),
                                           ParametroNumero("RETENCAO_ICMS_FRETE_ALIQUOTA"),
                                           ParametroNumero("RETENCAO_ICMS_FRETE_CFOP"));
    ReabrePedidoFrete();
  }
  AtualizaValoresFrete();
}

// Checks the vehicle and brings its description, capacity, usual crew and plate into the row.
// Checks, capacity and freight run only when the code changes; the crew and the plate fill empty
// columns on every exit.
void TF_Faturamento_Detalhe_Romaneio::DBEdit7Exit() {
  data::Query& r = Q_Romaneio;
  const bool editando = r.State() == data::DataSetState::Edit;
  auto poe = [&](const char* campo, const Variant& v) {
    if (editando && !(r.FieldByName(campo).Value() == v)) r.FieldByName(campo).SetValue(v);
  };
  if (r.FieldByName("CODIGO_VEICULO").IsNull()) {
    poe("VEICULO_DESCRICAO", Variant::Null());
    AtualizaValoresTela();
    AtualizaValoresFrete();
    return;
  }
  const double veiculo = r.FieldByName("CODIGO_VEICULO").AsFloat();
  Variant placa;
  {
    // The query runs even for an unchanged vehicle because the plate is needed at the end. Its
    // values are copied and it is closed before the refusals, which leave the method. A trailer's
    // plate takes precedence over the vehicle's own.
    auto v = conn_->Prepare(
        "SELECT /*PRG#4407*/ SUBSTR(DESCRICAO_EQUIPAMENTO, 1, 30), CAPACIDADE_CARGA, "
        "ATIVO_INATIVO, NVL(PLACA_CARRETA, PLACA) FROM KAPRO_FRO.EQUIPAMENTO WHERE "
        "CODIGO_EQUIPAMENTO = :V");
    v->SetParam("V", Variant(std::trunc(veiculo)));
    v->Execute();
    const bool existe = v->Next();
    const Variant descricao = existe ? v->Value(0) : Variant::Null();
    const Variant capacidade = existe ? v->Value(1) : Variant::Null();
    const std::string ativo = existe ? v->AsString(2) : std::string();
    placa = existe ? v->Value(3) : Variant::Null();
    v->Close();
    // The same vehicle again is not looked up again; its crew still fills an empty one.
    if (veiculo != vCodigoVeiculoOld) {
      vCodigoVeiculoOld = veiculo;
      // The missing vehicle must be tested first: without a row `ativo` is empty and would be
      // reported as inactive.
      if (!existe) Recusa("Atenção! Veículo não localizado. Verifique!", ui::MsgDlgType::Warning);
      if (ativo != "A")
        Recusa("Atenção! Veículo encontra-se Inativo no sistema. Verifique!",
               ui::MsgDlgType::Warning);
      poe("VEICULO_DESCRICAO", descricao);
      poe("CAPACIDADE_CARGA", capacidade);
      // Saves and recalculates the freight when it is manual, so the capacity and description have
      // to be in the row already.
      DBEdit101Exit();
      if (DBEdit8->isVisible()) DBEdit8->setFocus();
    }
  }
  // Both codes must be empty; one typed name is enough to keep the usual crew out.
  if (editando && r.FieldByName("CODIGO_MOTORISTA").IsNull() &&
      r.FieldByName("CODIGO_ENTREGADOR").IsNull()) {
    // The vehicle's usual crew, each an employee (0 when not).
    double motorista = 0, entregador = 0;
    auto c = conn_->Prepare(
        "SELECT NVL((SELECT F.CODIGO_FUNCIONARIO FROM KAPRO_RH.FUNCIONARIO F WHERE "
        "F.CODIGO_FUNCIONARIO = P.CODIGO_MOTORISTA), 0), NVL((SELECT F.CODIGO_FUNCIONARIO FROM "
        "KAPRO_RH.FUNCIONARIO F WHERE F.CODIGO_FUNCIONARIO = P.CODIGO_ENTREGADOR), 0) FROM "
        "KAPRO_VEN.PARAMETRO_EQUIPAMENTO P WHERE P.CODIGO_EQUIPAMENTO = :V");
    c->SetParam("V", Variant(std::trunc(veiculo)));
    c->Execute();
    if (c->Next()) {
      motorista = c->AsFloat(0);
      entregador = c->AsFloat(1);
    }
    c->Close();
    if (motorista == 0 && entregador == 0) {
      for (const char* campo :
           {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "MOTORISTA_NOME", "ENTREGADOR_NOME"})
        poe(campo, Variant::Null());
    } else {
      // The 0 of the query means nobody and is stored as null. With driver 57 and deliverer 0, the
      // driver becomes 57 and gets his name, while the deliverer's code and name are emptied. Each
      // exit reads the code just written, and an inactive driver aborts before the deliverer is
      // filled.
      poe("CODIGO_MOTORISTA", motorista > 0 ? Variant(motorista) : Variant::Null());
      DBEdit8Exit();
      poe("CODIGO_ENTREGADOR", entregador > 0 ? Variant(entregador) : Variant::Null());
      if (entregador == 0) poe("ENTREGADOR_NOME", Variant::Null());
      DBEdit9Exit();
    }
  }
  // Only an empty plate is filled, so one typed or taken from a weighing stays.
  if (r.FieldByName("PLACA_VEICULO").IsNull()) poe("PLACA_VEICULO", placa);
  AtualizaValoresTela();
  AtualizaValoresFrete();
}

// Checks the CT-e order against the carrier; an empty text from ConferePedidoCTe means it is
// accepted.
void TF_Faturamento_Detalhe_Romaneio::edtPedidoCTeExit() {
  const std::string recusa =
      romaneio::ConferePedidoCTe(*conn_, Q_Romaneio.FieldByName("ID_CTE_PEDIDO").Value(),
                                 Q_Romaneio.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat());
  if (recusa.empty()) return;
  // The focus is set first because Recusa does not return.
  edtPedidoCTe->setFocus();
  // The icon is picked by words found in the message, so rewording those messages in
  // ConferePedidoCTe changes it. The search compares bytes, accents included.
  Recusa(recusa, recusa.find("Saldo") != std::string::npos ||
                         recusa.find("não cadastrado") != std::string::npos
                     ? ui::MsgDlgType::Information
                     : ui::MsgDlgType::Confirmation);
}

}  // namespace kapro
