// The load list's detail form: header lookups, carrier and vehicle, the save's checks, pallets,
// toll vouchers, the transport page, weighing, sanitary certificates and items typed by units.
#include <gtest/gtest.h>

#include "tests/billing/romaneio_banco_fixture.h"

namespace kapro::romaneio {
namespace banco_teste {
namespace {

// Header lookups: employees' names (an unknown code leaves the name empty without a message),
// the delivery sector's id and description, the plate mask by UF.
TEST_F(RomaneioBanco, BuscasDoCabecalho) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO, "
      "DISTANCIA_KM) VALUES (9701, 97, 'LITORAL NORTE', 210)");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    r.FieldByName("CODIGO_MOTORISTA").SetValue(Variant(1));
    f->DBEdit8Exit();
    EXPECT_EQ(r.FieldByName("MOTORISTA_NOME").AsString(), "USUARIO DEMONSTRACAO");
    r.FieldByName("CODIGO_ENTREGADOR2").SetValue(Variant(99999));
    f->DBE_Entregador2Exit();
    EXPECT_TRUE(r.FieldByName("ENTREGADOR_NOME2").IsNull());
    EXPECT_TRUE(dialogos.Messages().empty());
    r.FieldByName("CODIGO_SETOR_ENTREGA").SetValue(Variant(97));
    f->DBEdit15Exit();
    EXPECT_EQ(r.FieldByName("ID_SETOR_ENTREGA").AsFloat(), 9701);
    EXPECT_EQ(r.FieldByName("DESCRICAO_SETOR_ENTREGA").AsString(), "LITORAL NORTE");
    r.FieldByName("UF_PLACA").SetValue(Variant("SP"));
    f->cmbUFExit();
    EXPECT_EQ(f->DBEditPlaca->inputMask().toStdString(), ">AAA 9N99;_");
    r.FieldByName("UF_PLACA").SetValue(Variant("EX"));
    f->cmbUFExit();
    EXPECT_EQ(f->DBEditPlaca->inputMask().toStdString(), ">AAA9N99;_");
    // A vehicle that does not exist is refused.
    r.FieldByName("CODIGO_VEICULO").SetValue(Variant(987654));
    EXPECT_THROW(f->DBEdit7Exit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, "Atenção! Veículo não localizado. Verifique!");
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
}

// The carrier and vehicle exits: an inactive carrier keeps its name and the CT-e order
// controls as they were; a vehicle brings its usual crew into an empty one (a driver without
// deliverer empties the deliverer) and its plate; the same vehicle again is not looked up again.
TEST_F(RomaneioBanco, TransportadoraEVeiculoNoCabecalho) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (9780, 'INATIVA', 0)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (973, 'TRANSPORTES CTE', 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL) VALUES (978, 9780, 'TRANSPORTES INATIVOS')");
  Exec(
      "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA, "
      "CAPACIDADE_CARGA, ATIVO_INATIVO) VALUES (97901, 'TRUCK TESTE', 'ABC1D23', 12000, 'A')");
  Exec(
      "INSERT INTO KAPRO_VEN.PARAMETRO_EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_MOTORISTA) "
      "VALUES (97901, 1)");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    r.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(Variant(973));
    f->DBEdit2Exit();
    EXPECT_TRUE(f->edtPedidoCTe->isVisibleTo(f));
    r.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(Variant(978));
    EXPECT_THROW(f->DBEdit2Exit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o "
              "Cadastro de Entidades! ");
    EXPECT_EQ(r.FieldByName("RAZAO_SOCIAL").AsString(), "TRANSPORTES INATIVOS");
    EXPECT_TRUE(f->edtPedidoCTe->isVisibleTo(f));
    r.FieldByName("SEQUENCIAL_TRANSPORTADORA").Clear();
    f->DBEdit2Exit();
    EXPECT_TRUE(r.FieldByName("RAZAO_SOCIAL").IsNull());
    EXPECT_FALSE(f->edtPedidoCTe->isVisibleTo(f));

    r.FieldByName("CODIGO_VEICULO").SetValue(Variant(97901));
    f->DBEdit7Exit();
    EXPECT_EQ(r.FieldByName("VEICULO_DESCRICAO").AsString(), "TRUCK TESTE");
    EXPECT_EQ(r.FieldByName("CODIGO_MOTORISTA").AsFloat(), 1);
    EXPECT_EQ(r.FieldByName("MOTORISTA_NOME").AsString(), "USUARIO DEMONSTRACAO");
    EXPECT_TRUE(r.FieldByName("CODIGO_ENTREGADOR").IsNull());
    EXPECT_EQ(r.FieldByName("PLACA_VEICULO").AsString(), "ABC1D23");
    // Typed again: the stored code matches, so the description is not read again, but the
    // emptied crew is filled once more.
    Exec(
        "UPDATE KAPRO_FRO.EQUIPAMENTO SET DESCRICAO_EQUIPAMENTO = 'OUTRO' WHERE "
        "CODIGO_EQUIPAMENTO = 97901");
    if (r.State() != data::DataSetState::Edit) r.Edit();
    r.FieldByName("CODIGO_MOTORISTA").Clear();
    r.FieldByName("MOTORISTA_NOME").Clear();
    f->DBEdit7Exit();
    EXPECT_EQ(r.FieldByName("VEICULO_DESCRICAO").AsString(), "TRUCK TESTE");
    EXPECT_EQ(r.FieldByName("CODIGO_MOTORISTA").AsFloat(), 1);
    // A vehicle with a trailer gives the empty plate the trailer's.
    Exec(
        "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA, "
        "PLACA_CARRETA, ATIVO_INATIVO) VALUES (97903, 'CARRETA TESTE', 'XYZ1A11', 'CAR2B22', "
        "'A')");
    r.FieldByName("PLACA_VEICULO").Clear();
    r.FieldByName("CODIGO_VEICULO").SetValue(Variant(97903));
    f->DBEdit7Exit();
    EXPECT_EQ(r.FieldByName("PLACA_VEICULO").AsString(), "CAR2B22");
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
}

// The posting checks on hooks, the weighing, inactive registrations and pallets.
TEST_F(RomaneioBanco, ConferenciasDaGravacao) {
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO' WHERE CODIGO_PRODUTO = 456");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CSO' WHERE CODIGO_PRODUTO = 457");
  GravacaoRomaneio g;
  g.romaneio = 97100;
  g.ganchos = 10;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "Operação não permitida! Foi informado a quantidade de ganchos, mas o romaneio não "
            "possui carregamento de carne com osso!");
  // 8 units of bone-in meat shipped (5 + 3 of product 456, without boxes).
  Exec("UPDATE KAPRO_VEN.PEDIDO SET EXPEDIDO = 1");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 5 WHERE "
      "SEQUENCIAL_ITEM = 12341");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 3 WHERE "
      "SEQUENCIAL_ITEM = 12351");
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "Operação não permitida! Quantidade de ganchos maior que o carregamento de carne c/ "
            "osso (8)!");
  g.ganchos = -8;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
  g.solicitaPlaca = true;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "É necessário informar uma pesagem para este romaneio.");
  g.modalidade = 9;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
  g.modalidade = 0;
  g.pesagem = Variant(1);
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (9780, 'INATIVA', 0)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL) VALUES (978, 9780, 'TRANSPORTES INATIVOS')");
  g.transportadora = Variant(978);
  EXPECT_NE(ConfereGravacaoRomaneio(*conn, g).find("Essa Transportadora encontra-se inativada"),
            std::string::npos);
  g.transportadora = Variant();
  // Pallets: an order with boneless boxes on pallets and no count typed.
  g.controlePallet = true;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
      "VALUES (1, 12342)");
  Exec(
      "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, "
      "ID_PALLET_EXPEDICAO) VALUES (1, 1, 70)");
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "Atenção! Informe a quantidade de pallets por pedido em Controle de Pallets!");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET QUANTIDADE_PALLET = 1 WHERE SEQUENCIAL_PEDIDO = 1234");
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
}

// Shipped through an export warehouse, the return note must be an inbound invoice of the
// warehouse administrator's supplier registration, and of no other load list.
TEST_F(RomaneioBanco, NotaDeRetornoDoAdministradorDoArmazem) {
  Exec(
      "INSERT INTO KAPRO_VEN.ARMAZEM_EXPORTACAO (ID_ARMAZEM_EXPORTACAO, DESCRICAO, ID_ENTIDADE) "
      "VALUES (9761, 'ARMAZEM PORTO', 9760)");
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
      "(9762, 'ADMINISTRADORA DO ARMAZEM', 9760)");
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
      "(9763, 'OUTRO FORNECEDOR', 9769)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR) VALUES "
      "(97641, 9762)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR) VALUES "
      "(97642, 9763)");
  const std::string recusa =
      "Nota Fiscal de Retorno não pertence ao Administrador do Armazém ou está vinculada a "
      "outro Romaneio! ";
  GravacaoRomaneio g;
  g.romaneio = 97100;
  g.localExpedicao = "A";
  g.armazem = Variant(9761);
  g.notaRetorno = Variant(97641);
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
  g.notaRetorno = Variant(97642);
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), recusa);
  // Another load list already holds the administrator's note.
  Exec(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
      "SEQUENCIAL_NOTA_ENTRADA) VALUES (97101, 97101, 1, 97641)");
  g.notaRetorno = Variant(97641);
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), recusa);
  // Shipped from the plant, the note is not checked.
  g.localExpedicao = "L";
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
}

// Pallets per order: the boneless boxes' pallets counted when nothing is stored, none for an
// order of bone-in products only, the save writing only counts above zero and the total.
TEST_F(RomaneioBanco, ControleDePallets) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO' WHERE CODIGO_PRODUTO = 456");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CSO' WHERE CODIGO_PRODUTO = 457");
  for (int caixa : {1, 2, 3}) {
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (:C, 12342)",
        {Variant(caixa)});
    Exec(
        "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, "
        "ID_PALLET_EXPEDICAO) VALUES (:C, :C2, :P)",
        {Variant(caixa), Variant(caixa), Variant(caixa == 3 ? 71 : 70)});
  }
  TF_ControlePallet f(*conn);
  int recebido = -1;
  f.vAtualizaQtde = [&](QObject*, int q) { recebido = q; };
  f.Abre(97100);
  data::Query& q = f.q_pedidos;
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1234)}));
  EXPECT_EQ(q.FieldByName("QUANTIDADE_PALLET").AsFloat(), 2);
  // Bone-in only: the typed count becomes 0 with the information.
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1235)}));
  q.Edit();
  q.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(3));
  q.Post();
  f.grdPedidosQtdePalletPropertiesValidate();
  EXPECT_EQ(q.FieldByName("QUANTIDADE_PALLET").AsFloat(), 0);
  EXPECT_EQ(dialogos.Messages().back().icon, ui::MsgIcon::Information);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1234)}));
  q.Edit();
  q.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(0));
  q.Post();
  f.grdPedidosQtdePalletPropertiesValidate();
  EXPECT_EQ(dialogos.Messages().back().text, "Informe um valor maior que zero!");
  // Every count at 0: nothing written, the opener not called.
  f.SpeedButton1Click();
  EXPECT_EQ(recebido, -1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE QUANTIDADE_PALLET IS NOT NULL"), 0);
  f.Abre(97100);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1234)}));
  q.Edit();
  q.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(5));
  q.Post();
  f.SpeedButton1Click();
  EXPECT_EQ(recebido, 5);
  EXPECT_EQ(Numero("SELECT QUANTIDADE_PALLET FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                   "1234"),
            5);
  EXPECT_EQ(Numero("SELECT QUANTIDADE_PALLET FROM KAPRO_VEN.ROMANEIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            5);
}

// Toll vouchers through the detail form: every field but the kind and combination required.
// Orders sold on account and order show their page with one key row each, made at show; a load
// list without them never shows it.
TEST_F(RomaneioBanco, RemessaContaOrdemNaPagina) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  auto abre = [&](bool esperado) {
    bool visto = false;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
      visto = f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tabRemessaContaOrdem));
      if (visto) {
        f->PageControl1->setCurrentWidget(f->tabRemessaContaOrdem);
        EXPECT_EQ(f->RemessaContaOrdem->Q_NotaVendaAdquirente.RecordCount(), 2);
        EXPECT_EQ(f->RemessaContaOrdem->b_FecharRemessa->text().toStdString(), "Fechar");
      }
      dialogos.Answer(ui::ModalResult::No);
      ui::CloseWindow(w);
    });
    TF_Faturamento_Detalhe_Romaneio form;
    form.Abre(*conn, 97100, false);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(visto, esperado);
  };
  abre(false);
  Exec(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET EXIGIR_CHAVE_ADIQUIRENTE_ROMAN = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 97001");
  abre(true);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            2);
}

TEST_F(RomaneioBanco, ValesPedagio) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  TransportadoraMdfe();
  TF_Faturamento_Detalhe_Romaneio form;
  ui::ModalRunner runner;
  bool transporte = false;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        transporte = f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tbsTransporte));
        EXPECT_FALSE(f->btnAlterarValePedagio->isEnabled());
        f->btnInserirValePedagio->Click();
        EXPECT_EQ(f->Q_CteValePedagio.RecordCount(), 1);
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        auto* d = static_cast<TF_Faturamento_Detalhe_RomaneioValePedagio*>(w);
        data::DataSet& v = form.Q_CteValePedagio;
        // Typed masked, stored as digits, shown masked by the number's length.
        v.FieldByName("FORNECEDOR_CNPJ").SetText("11.222.333/0001-81");
        v.FieldByName("NUM_COMPROVANTE").SetValue(Variant("123"));
        v.FieldByName("RESPONSAVEL_CNPJ").SetText("123.456.789-09");
        EXPECT_EQ(v.FieldByName("FORNECEDOR_CNPJ").AsString(), "11222333000181");
        EXPECT_EQ(v.FieldByName("RESPONSAVEL_CNPJ").DisplayText(), "123.456.789-09");
        d->B_Grava->Click();
        EXPECT_EQ(dialogos.Messages().back().text,
                  "Todos os campos são de preenchimento obrigatório");
        v.FieldByName("VALOR").SetValue(Variant(45.5));
        d->B_Grava->Click();
      });
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(transporte);
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_FIS.ROMANEIO_VALE_PEDAGIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100 AND TIPO IS NULL AND FORNECEDOR_CNPJ = "
                   "'11222333000181' AND RESPONSAVEL_CNPJ = '12345678909'"),
            45.5);
}

// The first checks of a save: a seal typed in freight closing before the load list is
// released, and the carrier operation type the multi-CT-e integration requires.
TEST_F(RomaneioBanco, LacreETipoOperacaoNaGravacao) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "ATIVAR_INTEGRACAO_MULTI_CTE", "1");
  Exec(
      "INSERT INTO KAPRO_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, DESCRICAO) VALUES "
      "(975, 'TRANSFERENCIA')");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 9 WHERE SEQUENCIAL_ROMANEIO = "
      "97100");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    EXPECT_TRUE(f->cmbTipoOperacao->isVisible());
    f->grava_romaneio = true;
    r.FieldByName("NUMERO_LACRE").SetValue(Variant("L-1"));
    EXPECT_THROW(f->B_GravaClick(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção! É Necessário fazer o Encerramento do Frete, caso informado o número do "
              "lacre!");
    r.FieldByName("NUMERO_LACRE").Clear();
    EXPECT_THROW(f->B_GravaClick(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor "
              "verifique.");
    r.FieldByName("ID_TIPO_OPERACAO_TRANSP").SetValue(Variant(975));
    f->B_GravaClick();
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Numero("SELECT ID_TIPO_OPERACAO_TRANSP FROM KAPRO_VEN.ROMANEIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            975);
}

// A carrier that issues freight bills asks for the CT-e order at the save only when it is a
// third party's: a carrier with a company's CNPJ (digits compared) carries its own load.
TEST_F(RomaneioBanco, PedidoCteSoDeTransportadoraDeTerceiro) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, "
      "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (973, 'TRANSPORTES CTE', '99888777000166', 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, "
      "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (974, 'FROTA PROPRIA', '11.222.333/0001-81', 1)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 973, CODIGO_MODALIDADE_FRETE = "
      "0 WHERE SEQUENCIAL_ROMANEIO = 97100");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    EXPECT_THROW(f->B_GravaClick(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção! A Transportadora informada está parametrizada para gerar Conhecimento "
              "de Transporte.\nÉ necessário informar o Pedido CT-e. ");
    r.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(Variant(974));
    f->DBEdit2Exit();
    f->B_GravaClick();
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_TRANSPORTADORA FROM KAPRO_VEN.ROMANEIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            974);
}

// The save takes the delivery sector's id from its code, and none without transport of the
// load list's own (modalities 2 and 9).
TEST_F(RomaneioBanco, SetorDeEntregaNaGravacao) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO) "
      "VALUES (9701, 97, 'LITORAL NORTE')");
  Exec(
      "INSERT INTO KAPRO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO) "
      "VALUES (9702, 98, 'SERRA')");
  const auto grava = [&](int modalidade) {
    Exec(
        "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = :M, CODIGO_SETOR_ENTREGA = 98, "
        "ID_SETOR_ENTREGA = 9701 WHERE SEQUENCIAL_ROMANEIO = 97100",
        {Variant(modalidade)});
    ui::ModalRunner runner;
    runner.Then(
        [&](QWidget* w) { static_cast<TF_Faturamento_Detalhe_Romaneio*>(w)->B_GravaClick(); });
    TF_Faturamento_Detalhe_Romaneio form;
    form.Abre(*conn, 97100, false);
    EXPECT_TRUE(runner.Done());
    return Numero(
        "SELECT ID_SETOR_ENTREGA FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
        "97100");
  };
  EXPECT_EQ(grava(9), 0);
  EXPECT_EQ(grava(2), 0);
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES "
      "(972, 'TRANSPORTES')");
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 972");
  EXPECT_EQ(grava(1), 9702);
}

// The GTIN of a product: the material's own bar code first; a product made here takes the
// lowest of its EANs within a homologated range of the range's length; a bought one the lowest
// EAN; internal codes never.
TEST_F(RomaneioBanco, GtinDoProduto) {
  Exec(
      "INSERT INTO KAPRO_MAT.EAN_HOMOLOGADO (ID_EAN_HOMOLOGADO, CONTRATO, FAIXA_PRODUTO_INICIAL, "
      "FAIXA_PRODUTO_FINAL, PADRAO) VALUES (1, '7891234', 100, 199, 13)");
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL, CODIGO_BARRA, "
      "PADRAO_CODIGO_BARRA) VALUES (9701, 'EMBALAGEM', 'M', ' 7890000000017 ', '13')");
  auto ean = [&](int produto, const char* codigo, const char* padrao) {
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO_EAN (CODIGO_PRODUTO, CODIGO_EMPRESA, CODIGO_EAN, PADRAO) "
        "VALUES (:P, 1, :C, :D)",
        {Variant(produto), Variant(codigo), Variant(padrao)});
  };
  // 456 is made here: ...0099 is below the range 7891234000100-7891234000199, ...0150 within,
  // 789123400015 too short, the 'UI' code internal; 457 is bought.
  Exec("UPDATE KAPRO_VEN.PRODUTO SET NATUREZA = 'P' WHERE CODIGO_PRODUTO = 456");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET NATUREZA = 'M' WHERE CODIGO_PRODUTO = 457");
  ean(456, "7891234000099", "13");
  ean(456, "7891234000150", "13");
  ean(456, "789123400015", "12");
  ean(456, "7891234000120", "UI");
  ean(457, "7895555000002", "13");
  ean(457, "7894444000003", "13");
  EXPECT_EQ(BuscaGTINProduto(*conn, 456, 1), "7891234000150");
  EXPECT_EQ(BuscaGTINProduto(*conn, 456, 2), "");
  EXPECT_EQ(BuscaGTINProduto(*conn, 457, 1), "7894444000003");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 9701 WHERE CODIGO_PRODUTO = 457");
  EXPECT_EQ(BuscaGTINProduto(*conn, 457, 1), "7890000000017");
  Exec("UPDATE KAPRO_MAT.MATERIAL SET PADRAO_CODIGO_BARRA = 'UI'");
  EXPECT_EQ(BuscaGTINProduto(*conn, 457, 1), "7894444000003");
}

// The transport page: the company's defaults filled in on show (cargo type, predominant product
// with its NCM, initial postal code; no final one when the customers have none), an unknown
// product and an unknown postal code refused and cleared.
TEST_F(RomaneioBanco, ProdutoPredominanteECep) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
      "(9701, '02013000')");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 9701 WHERE CODIGO_PRODUTO = 456");
  database::testing::ParametrosVendas(
      *conn, 1, "TIPO_CARGA, SEQ_PRODUTO_PREDOMINANTE, PREENCHER_CEP_AUTOMATICAMENTE",
      "'05', 456, 1");
  Exec("UPDATE KAPRO_FIS.EMPRESA SET CEP = '87001000' WHERE CODIGO_EMPRESA = 1");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "MDFE_GERAR, GERA_MDFE_AUTOMATICO) VALUES (971, 'TRANSPORTES MDFE', 1, 1)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 971 WHERE SEQUENCIAL_ROMANEIO "
      "= 97100");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    EXPECT_EQ(r.FieldByName("TIPO_CARGA").AsString(), "05");
    EXPECT_EQ(r.FieldByName("SEQ_PRODUTO_PREDOMINANTE").AsFloat(), 456);
    EXPECT_EQ(r.FieldByName("DESC_PRODUTO").AsString(), "PICANHA");
    EXPECT_EQ(f->LBL_NCM->text().toStdString(), "02013000");
    EXPECT_EQ(r.FieldByName("CEP_INICIAL").AsString(), "87001000");
    EXPECT_TRUE(r.FieldByName("CEP_FINAL").IsNull());
    f->DBEProdPredominante->setFocus();
    r.FieldByName("SEQ_PRODUTO_PREDOMINANTE").SetValue(Variant(999999));
    EXPECT_THROW(f->DBEProdPredominanteExit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, "Produto não encontrado. Por favor, verifique!");
    EXPECT_TRUE(r.FieldByName("SEQ_PRODUTO_PREDOMINANTE").IsNull());
    EXPECT_TRUE(r.FieldByName("DESC_PRODUTO").IsNull());
    EXPECT_EQ(f->LBL_NCM->text().toStdString(), "-");
    r.FieldByName("CEP_FINAL").SetValue(Variant("00000001"));
    EXPECT_THROW(f->DBE_CEPFinalExit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, "CEP Inexistente. Por Favor, verifique!");
    EXPECT_TRUE(r.FieldByName("CEP_FINAL").IsNull());
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
}

// "Obter Peso": the current item takes the net weight of the load list's weighing and its
// gross weight again; without a weighing, or with one that has no net weight, refused.
TEST_F(RomaneioBanco, ObterPesoDaPesagem) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, PESO_LIQUIDO) VALUES (97001, 21.5)");
  Exec("INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM) VALUES (97002)");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& itens = f->Q_Item_Pedido;
    ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(12341)}));
    f->btnObterPeso->Click();
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção: É necessário informar uma pesagem para poder obter o peso "
              "correspondente. Por favor verifique!");
    f->Q_Romaneio.FieldByName("ID_PESAGEM").SetValue(Variant(97002));
    f->btnObterPeso->Click();
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção: A Pesagem informada não foi localizada. Por favor verifique!");
    f->Q_Romaneio.FieldByName("ID_PESAGEM").SetValue(Variant(97001));
    itens.Edit();
    itens.FieldByName("QUANTIDADE_EXPEDIDO").SetValue(Variant(5.0));
    f->btnObterPeso->Click();
    EXPECT_DOUBLE_EQ(itens.FieldByName("QUANTIDADE_PESO").AsFloat(), 21.5);
    EXPECT_DOUBLE_EQ(itens.FieldByName("QUANTIDADE_PESO_BRUTO").AsFloat(),
                     Numero("SELECT KAPRO_VEN.PESO_BRUTO_PRODUTO(456, 21.5, 0, 5)"));
    itens.Cancel();
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
}

// National sanitary certificates: shown only where the company controls them and never in
// freight closing; a numbered row is stored as the column is left and the next one appended, a
// row without a number never; removing on an empty list is refused.
TEST_F(RomaneioBanco, CertificadosSanitarios) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "UTILIZA_CONTROLE_CSN", "1");
  auto certificados = [&] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO_CERTIFICADO WHERE SEQUENCIAL_ROMANEIO = 97100");
  };
  ui::ModalRunner runner;
  bool paginaNoFrete = true;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        data::Query& c = f->Q_Certificado;
        EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet3)));
        EXPECT_TRUE(f->DBECarregamento->isVisibleTo(f));
        f->btn_excluir->Click();
        EXPECT_EQ(dialogos.Messages().back().text, "Não existe nenhum registro para ser excluído!");
        f->btn_Adiciona->Click();
        c.FieldByName("CERTIFICADO_SANITARIO_NACIONAL").SetValue(Variant("CSN-2026-001"));
        f->DBGrid2ColExit();
        EXPECT_EQ(certificados(), 1);
        EXPECT_EQ(c.State(), data::DataSetState::Insert);
        // The appended row left empty is not stored, and no further row is appended.
        f->DBGrid2ColExit();
        EXPECT_EQ(c.State(), data::DataSetState::Insert);
        c.Post();
        EXPECT_EQ(c.RecordCount(), 1);
        EXPECT_EQ(certificados(), 1);
        f->btn_excluir->Click();
        EXPECT_EQ(certificados(), 0);
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        paginaNoFrete = f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet3));
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      });
  {
    TF_Faturamento_Detalhe_Romaneio form;
    form.Abre(*conn, 97100, false);
  }
  TF_Faturamento_Detalhe_Romaneio frete;
  frete.Abre(*conn, 97100, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(paginaNoFrete);
}

// Items without label reader typed by units (business line 'OUTR'): a quantity of 0 refused;
// weight 0 with quantity 5 ships 5 (net and gross); a typed gross weight loses the packaging
// for the net; the order is shipped once all its items are.
TEST_F(RomaneioBanco, ItensSemLeitorPorUnidade) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR' WHERE CODIGO_EMPRESA = 1");
  Exec("UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM IN (12341, 12342)");
  auto item = [&](const char* coluna) {
    return Numero(std::string("SELECT ") + coluna +
                  " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 12341");
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& q = f->Q_ItensSemLeitorHestral;
    EXPECT_TRUE(
        f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabPedidoSemLeitorHestral)));
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabPedidoSemLeitor)));
    ASSERT_TRUE(q.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(12341)}));
    q.Edit();
    q.FieldByName("QUANTIDADE_EXPEDIDA").SetValue(Variant(0));
    EXPECT_THROW(q.Post(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção! Quantidade não pode ser menor ou igual a zero. Por favor, verifique!");
    q.FieldByName("QUANTIDADE_EXPEDIDA").SetValue(Variant(5));
    q.FieldByName("PESO_BRUTO").SetValue(Variant(0));
    q.Post();
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_PESO"), 5);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_PESO_BRUTO"), 5);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_EXPEDIDO"), 5);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_FATURAR"), 5);
    EXPECT_EQ(Numero("SELECT EXPEDIDO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1234"), 1);
    // Gross 30 kg of 5 units of 0.1 kg packaging each.
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat(), 12341);
    q.Edit();
    q.FieldByName("PESO_BRUTO").SetValue(Variant(30.0));
    q.Post();
    EXPECT_NEAR(item("QUANTIDADE_PESO"), 29.5, 1e-9);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_PESO_BRUTO"), 30);
    EXPECT_NEAR(q.FieldByName("PESO_EMBALAGEM").AsFloat(), 0.5, 1e-9);
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
  // Order 1235's item is not shipped yet.
  EXPECT_EQ(Numero("SELECT NVL(EXPEDIDO, 0) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1235"),
            0);
}

}  // namespace
}  // namespace banco_teste
}  // namespace kapro::romaneio
