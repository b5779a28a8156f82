// The inbound invoice forms over the demo database: an invoice entered with items and taxes,
// the refusals of closing and reopening, titles with an advance, freight apportioned, costs
// distributed, closing and reopening, a cancelled access key, a divergence written off through
// the workflow and the reclassification webhook failing after the save.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "framework/app/exports.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/consulta_chave_sefaz.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Impressao.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/relatorios_nota_entrada.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/anexos_titulo_pagar.h"
#include "platform/data/query.h"
#include "platform/net/http.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// 19/12/2026; the demo's dates count from the database clock.
const TDateTime kHoje = EncodeDate(2026, 12, 19);
// 35 (SP), 12/26, the supplier's CNPJ, model 55.
const char* const kChave = "35261223456789000104550010000200011000200010";

std::string Envelope(const std::string& notas) {
  return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
         "<NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_JXQ-IJXQ\"><return>" +
         notas +
         "</return></NS1:ConsultaNotasDestinadasResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
std::string Nota(const std::string& chave, const std::string& situacao) {
  return "<item><chave>" + chave + "</chave><situacao>" + situacao +
         "</situacao><serie>1</serie><nnf>20001</nnf></item>";
}

class NotaEntrada : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-nota-entrada-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    const std::string arquivo =
        db::testing::LoaderTarget((pasta_ / "entrada.db").string(), servidor_);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    // The demo rows dated from today are dated from the tests' day.
    opcoes.Clock = [] { return TDateTime(kHoje.Value + 0.5); };
    database::testing::CreateTestDatabase(arquivo, opcoes);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    conn_->SetClock([] { return TDateTime(kHoje.Value + 0.5); });
    ambiente_.now = TDateTime(kHoje.Value + 0.5);
    ambiente_.tempFolder = (pasta_ / "tmp").string() + "/";
    fs::create_directories(ambiente_.tempFolder);
    env_ = std::make_unique<ui::ScopedEnvironment>(ambiente_);
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    lista_ = std::make_unique<TF_Nota_Entrada_Novo>(*conn_);
  }
  void TearDown() override {
    lista_.reset();
    dialogos_.reset();
    env_.reset();
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    fs::remove_all(pasta_, erro);
  }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }
  double Numero(const std::string& sql, const std::vector<Variant>& p = {}) {
    const Variant v = Valor(sql, p);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  std::string Situacao(double nota) {
    return Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                 {Variant(nota)})
        .AsString();
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    return m.empty() ? "" : m.back().text;
  }
  // The detail form on invoice `nota`, as the list's change command leaves it.
  TF_Nota_Entrada_Detalhe_Novo& Abre(double nota) {
    lista_->AtualizaConsulta(nota);
    EXPECT_FALSE(lista_->Q_Nota_Entrada.IsEmpty());
    TF_Nota_Entrada_Detalhe_Novo& d = *lista_->F_Nota_Entrada_Detalhe_Novo;
    d.MainTable = &lista_->Q_Nota_Entrada;
    lista_->Q_Nota_Entrada.Edit();
    d.FormShow();
    return d;
  }
  void Exec(const std::string& sql) { conn_->ExecSQL(sql); }
  // The supplier's open advances are offered first when a title is added: left without one.
  static void SemAdiantamento(QWidget* w) {
    ASSERT_NE(dynamic_cast<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento*>(w), nullptr);
    w->close();
  }

  fs::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  ui::FixedEnvironment ambiente_;
  std::unique_ptr<ui::ScopedEnvironment> env_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<TF_Nota_Entrada_Novo> lista_;
};

TEST_F(NotaEntrada, NotaDigitadaComItensEImpostos) {
  // The lines' CFOP, as an item's CFOP is one the table holds.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
      "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'FE', 'E')");
  lista_->FormShow();
  data::Query& q = lista_->Q_Nota_Entrada;
  TF_Nota_Entrada_Detalhe_Novo& d = *lista_->F_Nota_Entrada_Detalhe_Novo;
  d.MainTable = &q;
  q.Insert();
  const double nota = q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "A");
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "M");
  EXPECT_EQ(q.FieldByName("DATA_ENTRADA").AsDateTime().Value, kHoje.Value);
  auto campo = [&](const char* c, const Variant& v) { q.FieldByName(c).SetValue(v); };
  campo("CODIGO_FORNECEDOR", Variant(9002.0));
  campo("NOTA_ENTRADA", Variant("20001"));
  campo("SERIE", Variant("1"));
  campo("ESPECIE", Variant("NFE"));
  campo("DATA_EMISSAO", Variant(TDateTime(kHoje.Value - 1)));
  campo("SEQUENCIAL_CATEGORIA_ENTRADA", Variant(9501.0));
  campo("CODIGO_MODELO_DOCUMENTO", Variant("55"));
  campo("TOTAL_PRODUTOS", Variant(1000.0));
  campo("VALOR_IPI", Variant(50.0));
  campo("FRETE", Variant(30.0));
  campo("DESCONTOS", Variant(12.5));
  d.FormShow();
  data::Query& itens = d.Q_Item_Entrada;
  const struct {
    double material, cfop, quantidade, unitario, total, aliquotaIcms, icms, ipi;
  } linhas[] = {{95001, 2101, 200, 3.2, 640, 12, 76.8, 32}, {95002, 2101, 40, 9, 360, 7, 25.2, 18}};
  for (const auto& l : linhas) {
    itens.Insert();
    itens.FieldByName("CODIGO_MATERIAL").SetAsFloat(l.material);
    itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(l.cfop);
    itens.FieldByName("QUANTIDADE").SetAsFloat(l.quantidade);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(l.unitario);
    itens.FieldByName("VALOR_TOTAL").SetAsFloat(l.total);
    itens.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(l.total);
    itens.FieldByName("ALIQUOTA_ICMS").SetAsFloat(l.aliquotaIcms);
    itens.FieldByName("VALOR_ICMS").SetAsFloat(l.icms);
    itens.FieldByName("VALOR_IPI").SetAsFloat(l.ipi);
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(951);
    itens.Post();
  }
  d.Grava();
  EXPECT_EQ(dialogs_.Messages().size(), 0u) << UltimaMensagem();
  // 1000 + 30 + 50 - 12.50.
  EXPECT_EQ(Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)}),
            1067.5);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)}),
            2);
  d.b_gera_tributacaoClick();
  EXPECT_EQ(Valor("SELECT BASE_CALCULO || '/' || ALIQUOTA || '/' || IMPOSTO_CREDITADO FROM "
                  "KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND "
                  "CODIGO_TIPO_IMPOSTO = 1",
                  {Variant(nota)})
                .AsString(),
            "1000/12/102");
  EXPECT_EQ(Numero("SELECT IMPOSTO_CREDITADO FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_TIPO_IMPOSTO = 2",
                   {Variant(nota)}),
            50);
  EXPECT_EQ(d.Q_Grid_Tributacao.RecordCount(), 2);

  // The header's exits: the supplier by CNPJ, an inactive one, a company not permitted.
  q.Edit();
  q.FieldByName("CGC_FORNECEDOR").SetAsString("12345678000195");
  entrada::CarregaFornecedor(*conn_, q, true);
  EXPECT_EQ(q.FieldByName("CODIGO_FORNECEDOR").AsFloat(), 9001);
  EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").AsString(), "PECUARIA BOA VISTA LTDA");
  EXPECT_EQ(q.FieldByName("UF_CLIENTE_FORNECEDOR").AsString(), "SP");
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (95001, 'INATIVA', 0)");
  Exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 95001 WHERE CODIGO_FORNECEDOR = 9003");
  q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9003);
  try {
    entrada::CarregaFornecedor(*conn_, q, false);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()),
              "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
              "Entidades! ");
  }
  q.FieldByName("CODIGO_EMPRESA").SetAsFloat(77);
  EXPECT_THROW(entrada::SaidaEmpresa(*conn_, q), entrada::ERecusaNota);
  EXPECT_TRUE(q.FieldByName("CODIGO_EMPRESA").IsNull());
  q.Cancel();
  // The category decides the issuer kind and the pages.
  TF_Nota_Entrada_Detalhe_Novo& frete = Abre(95004);
  EXPECT_TRUE(frete.PageControl1->isTabVisible(frete.PageControl1->indexOf(frete.TabSheetFrete)));
  EXPECT_TRUE(frete.PageControl1->isTabVisible(frete.PageControl1->indexOf(frete.tbsTransporte)));
  lista_->Q_Nota_Entrada.Cancel();
  TF_Nota_Entrada_Detalhe_Novo& compra = Abre(95001);
  EXPECT_FALSE(
      compra.PageControl1->isTabVisible(compra.PageControl1->indexOf(compra.TabSheetFrete)));
  EXPECT_FALSE(
      compra.PageControl1->isTabVisible(compra.PageControl1->indexOf(compra.tbsTransporte)));
  lista_->Q_Nota_Entrada.Cancel();

  // A customer's return names the client, and is stored without a supplier.
  TF_Nota_Entrada_Detalhe_Novo& devolucao = Abre(95005);
  EXPECT_FALSE(devolucao.DBEdit1->isEnabled());
  devolucao.Grava();
  EXPECT_EQ(UltimaMensagem(), "");
  lista_->Q_Nota_Entrada.Edit();
  lista_->Q_Nota_Entrada.FieldByName("CODIGO_CLIENTE").Clear();
  EXPECT_THROW(devolucao.Grava(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Informe o Cliente para prosseguir com o cadastro da Nota de Entrada");
  lista_->Q_Nota_Entrada.Cancel();
}

TEST_F(NotaEntrada, ListaNovaExclusaoECancelamento) {
  lista_->FormShow();
  data::Query& q = lista_->Q_Nota_Entrada;
  // Open, with divergences and with warnings by default; closed ones when asked.
  EXPECT_EQ(q.RecordCount(), 6);
  lista_->CkbFechadas->setChecked(true);
  lista_->B_PesquisaClick();
  EXPECT_EQ(q.RecordCount(), 7);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(95003.0)}));
  EXPECT_EQ(q.FieldByName("DESCRICAO_SITUACAO").AsString(), "DIVERGÊNCIAS");
  // A new invoice needs a company.
  lista_->Combo_Empresa->SetItemIndex(lista_->Combo_Empresa->findText("<Todas>"));
  EXPECT_THROW(lista_->B_NovoClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Empresa não foi selecionada.");
  // An invoice with a delivered purchase order is not deleted.
  dialogs_.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(lista_->B_ExcluiClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE "
            "COMPRA ANTES DE EXCLUIR A NOTA");
  EXPECT_EQ(Situacao(95003), "D");
  // Cancelling asks and reopens the list on the invoice.
  dialogs_.Answer(ui::ModalResult::Yes);
  lista_->b_cancela_notaClick();
  EXPECT_EQ(Situacao(95003), "C");
  EXPECT_EQ(q.FieldByName("DESCRICAO_SITUACAO").AsString(), "CANCELADA");
}

// The inbox's search bar: a document number, a refused text, an access key (any situation and
// period, the situation boxes disabled meanwhile) on the invoices and on the received documents;
// the list's "MDe" column; positioning a Multi CTe row on its invoice or document keeps the bar.
TEST_F(NotaEntrada, PesquisaDaCaixaDeEntrada) {
  const std::string chave = "35261223456789000104550010000186901000186904";
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = '" + chave +
       "' WHERE SEQUENCIAL_NOTA_ENTRADA = 95002");
  Exec(
      "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
      "DATA_EVENTO, EVENTO) VALUES (95001, '" +
      chave + "', SYSDATE, '1')");
  lista_->FormShow();
  data::Query& q = lista_->Q_Nota_Entrada;
  lista_->ComboCampo->SetItemIndex(0);
  lista_->ComboCampoCloseUp();
  EXPECT_EQ(lista_->ComboOperador->currentText().toStdString(), "=");
  lista_->Word_Search->SetText("18751");
  lista_->btnLocalizaClick();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95003);
  lista_->Word_Search->SetText("18A");
  lista_->btnLocalizaClick();
  EXPECT_EQ(UltimaMensagem(), "Conteúdo digitado é inválido para pesquisar o campo \"Documento\".");
  EXPECT_EQ(q.RecordCount(), 1);
  // "Código Emitente" names the supplier beside the code and offers its search.
  lista_->ComboCampo->SetItemIndex(2);
  lista_->ComboCampoCloseUp();
  EXPECT_FALSE(lista_->btnPesquisaEmitente->isHidden());
  lista_->Word_Search->SetText("77001");
  lista_->Word_SearchExit();
  EXPECT_EQ(lista_->lbEmitente->text().toStdString(), "LATICINIOS SERRA AZUL LTDA");
  // "Nome Emitente" searches by containing.
  lista_->ComboCampo->SetItemIndex(4);
  lista_->ComboCampoCloseUp();
  EXPECT_EQ(lista_->ComboOperador->currentText().toStdString(), "Contendo");
  EXPECT_TRUE(lista_->btnPesquisaEmitente->isHidden());
  EXPECT_EQ(lista_->lbEmitente->text().toStdString(), "");
  // The closed invoice by its key, typed with separators.
  lista_->ComboCampo->SetItemIndex(1);
  lista_->ComboCampoCloseUp();
  lista_->Word_Search->SetText("3526 1223.4567-8900");
  lista_->ComboOperador->SetItemIndex(1);  // "Iniciado"
  EXPECT_FALSE(lista_->CkbAbertas->isEnabled());
  lista_->btnLocalizaClick();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95002);
  EXPECT_EQ(q.FieldByName("ULTIMO_EVENTO").AsString(), "Confirmação da Operação");
  // The received documents by key.
  lista_->pgPrincipal->setCurrentIndex(1);
  lista_->ComboOperador->SetItemIndex(3);
  lista_->Word_Search->SetText("35261223456789000104550010000045681000045685");
  lista_->btnLocalizaClick();
  ASSERT_EQ(lista_->PaginaXml->RxImportaXML.RecordCount(), 1);
  EXPECT_EQ(lista_->PaginaXml->RxImportaXML.FieldByName("NNF").AsString(), "4568");
  // Positioning: a closed invoice is found on its page, a key without invoice on the received
  // documents; the bar keeps what the clerk had typed.
  lista_->Word_Search->SetText("");
  EXPECT_TRUE(lista_->CkbAbertas->isEnabled());
  lista_->PosicionaInconsistencia(chave, 95002, "F");
  EXPECT_EQ(lista_->pgPrincipal->currentIndex(), 0);
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95002);
  EXPECT_EQ(lista_->Word_Search->Text(), "");
  lista_->PosicionaInconsistencia("35261223456789000104550010000045671000045678", 0, "");
  EXPECT_EQ(lista_->pgPrincipal->currentIndex(), 1);
  ASSERT_EQ(lista_->PaginaXml->RxImportaXML.RecordCount(), 1);
  EXPECT_EQ(lista_->PaginaXml->RxImportaXML.FieldByName("NNF").AsString(), "4567");
  EXPECT_EQ(lista_->ComboCampo->ItemIndex(), 1);
  EXPECT_EQ(lista_->ComboOperador->ItemIndex(), 3);
}

// The company's own inbound NF-e (a category that prints it, the company on NF-e): species and
// series of the raw material's parameters, origin "D", and the number of the company's NF-e
// counter of that series, past the own invoices already in it; shown first, drawn at the save.
TEST_F(NotaEntrada, NotaPropriaNumeradaPeloContador) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET SERIE_MATERIA_PRIMA = '7', ESPECIE_MATERIA_PRIMA = 'NFe' "
      "WHERE CODIGO_EMPRESA = 1");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SERIE = '7', ORIGEM = 'D', NOTA_ENTRADA = '41' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95002");
  data::Query& q = lista_->Q_Nota_Entrada;
  lista_->AtualizaConsulta(95001);
  const auto nova = [&] {
    q.Insert();
    q.FieldByName("CODIGO_EMPRESA").SetAsFloat(1);
    q.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").SetAsFloat(9501);
    return entrada::SaidaCategoria(*conn_, q);
  };
  const entrada::EfeitosCategoria e = nova();
  // Without NF-e the number stays typed.
  EXPECT_FALSE(entrada::NumeracaoPropria(*conn_, q, e, false));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "M");
  ASSERT_TRUE(entrada::NumeracaoPropria(*conn_, q, e, true));
  EXPECT_EQ(q.FieldByName("SERIE").AsString() + "|" + q.FieldByName("ESPECIE").AsString() + "|" +
                q.FieldByName("ORIGEM").AsString() + "|" + q.FieldByName("NOTA_ENTRADA").AsString(),
            "7|NFe|D|42");
  entrada::NumeroPropriaNaGravacao(*conn_, q);
  EXPECT_EQ(q.FieldByName("NOTA_ENTRADA").AsString(), "42");
  q.Cancel();
  // The next one after the number drawn.
  entrada::NumeracaoPropria(*conn_, q, nova(), true);
  entrada::NumeroPropriaNaGravacao(*conn_, q);
  EXPECT_EQ(q.FieldByName("NOTA_ENTRADA").AsString(), "43");
  q.Cancel();
}

TEST_F(NotaEntrada, LancamentoDoItemRecusado) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& itens = d.Q_Item_Entrada;
  auto linha = [&] {
    itens.Insert();
    itens.FieldByName("CODIGO_MATERIAL").SetAsFloat(95001);
    itens.FieldByName("QUANTIDADE").SetAsFloat(10);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(3.2);
    itens.FieldByName("VALOR_TOTAL").SetAsFloat(32);
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(951);
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
  };
  auto poe = [&](const char* campo, const Variant& v) {
    return [&itens, campo, v] { itens.FieldByName(campo).SetValue(v); };
  };
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    const char* mensagem;  // "" the line posts
  };
  const Caso casos[] = {
      {"quantidade zero", poe("QUANTIDADE", Variant(0.0)),
       "Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de compra ou o "
       "fator de conversão(Cadastro do Material) da unidade de medida informada!"},
      {"diferido 100", poe("ICMS_DIFERIDO", Variant(100.0)), ""},
      {"diferido acima de 100", poe("ICMS_DIFERIDO", Variant(100.01)),
       "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!"},
      {"diferido negativo", poe("ICMS_DIFERIDO", Variant(-0.01)),
       "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor "
       "verifique!"},
      {"desembaraço EX", poe("UF_DESEMBARACO", Variant("EX")),
       "UF do desembaraço deve ser diferente de EX!"},
      {"custo negativo", poe("VALOR_UNITARIO", Variant(-1.0)),
       "O Custo Médio Unitário não pode ficar negativo!  Por favor, verifique se o o valor de "
       "desconto do item não está maior que o Total de Produtos/Serviços!"},
      {"almoxarifado de outro material", poe("CODIGO_ALMOXARIFADO", Variant(953.0)),
       "ATENÇÃO: O almoxarifado 953 não pertence a empresa 1, ou não pertence ao material "
       "95001! Por favor, verifique! "},
      {"almoxarifado desativado", poe("CODIGO_ALMOXARIFADO", Variant(952.0)),
       "Operação não permitida! Almoxarifado 952 desativado para o Material 95001! Verifique o "
       "cadastro de Materiais!"},
      {"DIFAL de base dupla sem alíquota interna",
       [&] {
         lista_->Q_Nota_Entrada.FieldByName("FORMA_CALCULO_DIFAL").SetAsString("D");
         itens.FieldByName("DIFERENCIAL_ALIQUOTA").SetAsFloat(6);
       },
       "Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna "
       "referente ao Diferencial de Alíquota."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dialogs_ = ui::RecordingDialogs();
    linha();
    c.prepara();
    if (std::string(c.mensagem).empty()) {
      itens.Post();
      EXPECT_EQ(UltimaMensagem(), "");
      EXPECT_EQ(itens.FieldByName("NOME_ALMOXARIFADO").AsString(), "ALMOXARIFADO CENTRAL");
      itens.Delete();
    } else {
      EXPECT_THROW(itens.Post(), EAbort);
      EXPECT_EQ(UltimaMensagem(), c.mensagem);
      EXPECT_EQ(itens.State(), data::DataSetState::Insert);
      itens.Cancel();
    }
    lista_->Q_Nota_Entrada.FieldByName("FORMA_CALCULO_DIFAL").Clear();
  }
  // Unattended, the freight-platform import gets its own error instead of a dialog.
  d.ImportandoMultiCTe = true;
  linha();
  itens.FieldByName("QUANTIDADE").SetAsFloat(0);
  try {
    itens.Post();
    ADD_FAILURE() << "posted";
  } catch (const EAbort&) {
    ADD_FAILURE() << "a dialog";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Multi CTe importado com inconsistências.");
  }
  itens.Cancel();
  d.ImportandoMultiCTe = false;
}

TEST_F(NotaEntrada, FechamentoEReaberturaRecusados) {
  struct Caso {
    const char* nome;
    double nota;
    bool reabre;
    const char* prepara;
    const char* mensagem;
    const char* desfaz;
  };
  const Caso casos[] = {
      {"API contábil", 95001, false,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTACAO_QUORVANE_API = 'X' WHERE "
       "SEQUENCIAL_NOTA_ENTRADA = 95001",
       "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção "
       "utilizar o cadastro de Manutenção Nota Entrada! ",
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTACAO_QUORVANE_API = NULL"},
      {"sem emissão", 95001, false,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = NULL WHERE SEQUENCIAL_NOTA_ENTRADA = "
       "95001",
       "Data de Emissão deve ser preenchida! ",
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = DATA_ENTRADA WHERE "
       "SEQUENCIAL_NOTA_ENTRADA = 95001"},
      {"gerada pelo sistema", 95002, true,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ORIGEM = 'A' WHERE SEQUENCIAL_NOTA_ENTRADA = 95002",
       "Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. "
       "Por favor Verifique.",
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ORIGEM = 'M'"},
      {"devolução sem regra financeira", 95005, false,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET REGRA_FINANCEIRA_DEVOLUCAO = NULL WHERE "
       "SEQUENCIAL_NOTA_ENTRADA = 95005; INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV "
       "(ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA) VALUES (95001, 1, "
       "95005)",
       "Atenção! Para continuar escolha a Regra Financeira na aba Dados!",
       "DELETE FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 95001"},
      {"títulos aprovados", 95002, true,
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1; UPDATE KAPRO_FIN.TITULO_PAGAR SET "
       "SITUACAO_APROVACAO = 'A' WHERE SEQUENCIAL_TITULO_PAGAR = 95001; UPDATE "
       "KAPRO_FIN.ESPECIE_TITULO SET NECESSITA_APROVACAO = 0 WHERE SEQUENCIAL_ESPECIE_TITULO = "
       "9101",
       "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o "
       "cancelamento da aprovação para depois reabrir a nota!",
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 0; UPDATE KAPRO_FIN.ESPECIE_TITULO SET "
       "NECESSITA_APROVACAO = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = 9101"},
      {"títulos aprovados, a espécie pede aprovação e o criador aprova", 95002, true,
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1; UPDATE KAPRO_FIN.PARAMETROS SET "
       "PERMITE_APROVACAO_CRIADOR = 1 WHERE CODIGO_EMPRESA = 1",
       "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o "
       "cancelamento da aprovação para depois reabrir a nota!",
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto executa = [&](const std::string& sql) {
      for (size_t inicio = 0; inicio < sql.size();) {
        const size_t fim = sql.find("; ", inicio);
        Exec(sql.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        inicio = fim == std::string::npos ? sql.size() : fim + 2;
      }
    };
    executa(c.prepara);
    const std::string antes = Situacao(c.nota);
    entrada::ContextoFechamento ctx;
    try {
      c.reabre ? entrada::ReabreNota(*conn_, c.nota, ctx) : entrada::FechaNota(*conn_, c.nota, ctx);
      ADD_FAILURE() << "not refused";
    } catch (const entrada::ERecusaNota& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
    EXPECT_EQ(Situacao(c.nota), antes);
    executa(c.desfaz);
  }
  // With an approving level over the titles the creator reopens.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1");
  Exec(
      "UPDATE KAPRO_FIN.ESPECIE_TITULO SET ID_TIPO_ALCADA = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = "
      "9101");
  Exec("INSERT INTO KAPRO_GER.TIPO_ALCADA (ID_TIPO_ALCADA, DESCRICAO) VALUES (1, 'PAGAMENTOS')");
  Exec("INSERT INTO KAPRO_GER.ALCADA (ID_ALCADA, ID_TIPO_ALCADA) VALUES (1, 1)");
  Exec(
      "INSERT INTO KAPRO_GER.ALCADA_HIERARQUIA (ID_ALCADA_HIERARQUIA, ID_ALCADA, "
      "CODIGO_FUNCIONARIO, TIPO) VALUES (1, 1, 1, 'A')");
  EXPECT_EQ(entrada::ReabreNota(*conn_, 95002, {}).Situacao, "A");
  EXPECT_EQ(Situacao(95002), "A");
}

// The refresh after an XML import: the list holds the saved invoice, whatever its date, and the
// change command opens it as an imported one.
TEST_F(NotaEntrada, NotaImportadaAbertaPelaLista) {
  bool aberta = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95001);
    EXPECT_TRUE(lista_->NotaImportada);
    EXPECT_EQ(lista_->Q_Nota_Entrada.RecordCount(), 1);
    aberta = true;
    ui::CloseWindow(w);
  });
  lista_->AbreNotaImportada(95001);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(aberta);
}

TEST_F(NotaEntrada, TitulosComAdiantamento) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO) VALUES "
      "(95003, 1, 9002, 'ADT-2270', 'A', TRUNC(SYSDATE) + 5, 500, 500)");
  // Adding a title offers the supplier's open advances first; a pass over a selection links
  // up to the first unsettled one, which stops it with its message.
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* a = dynamic_cast<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento*>(w);
    ASSERT_NE(a, nullptr);
    data::Query& q = a->Q_Titulo_Adiantamento;
    std::set<double> deste;
    for (q.First(); !q.Eof(); q.Next())
      if (const double t = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat(); t >= 95000)
        deste.insert(t);
    ASSERT_EQ(deste, (std::set<double>{95002, 95003}));
    a->DBGrid1->clearSelection();
    EXPECT_THROW(a->SpeedButton1Click(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "ATENÇÃO: É necessário selecionar o(s) Titulo(s) !");
    // Moving the data set moves the grid's current row: the rows are selected afterwards.
    auto seleciona = [&](std::vector<double> titulos) {
      std::vector<int> linhas;
      int linha = 0;
      for (q.First(); !q.Eof(); q.Next(), ++linha)
        if (std::find(titulos.begin(), titulos.end(),
                      q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat()) != titulos.end())
          linhas.push_back(linha);
      ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(titulos.front())}));
      a->DBGrid1->clearSelection();
      for (int l : linhas)
        a->DBGrid1->selectionModel()->select(
            a->DBGrid1->model()->index(l, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    seleciona({95003});
    EXPECT_THROW(a->SpeedButton1Click(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "O adiantamento não está liquidado! Efetue a liquidação deste título (ADT-2270) "
              "para poder inclui-lo nos Vencimentos desta Nota!");
    seleciona({95002});
    a->SpeedButton1Click();
    EXPECT_EQ(Numero("SELECT VALOR_PAGO FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001 AND SEQUENCIAL_TITULO_PAGAR = 95002"),
              2000);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                     "SEQUENCIAL_TITULO_PAGAR = 95003"),
              0);
    // The detail form's titles show the advance at once; the dialog stays open.
    EXPECT_EQ(d.Q_Titulo_Pagar.RecordCount(), 1);
    EXPECT_EQ(entrada::ValorTituloAGerar(*conn_, 95001), 6872.5);
    a->Close();
  });
  // The title for the rest, through the payables detail form.
  runner.Then([](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    data::DataSet& q = *t->MainTable;
    EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 6872.5);
    q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetValue(Variant(TDateTime(kHoje.Value + 28)));
    q.FieldByName("DATA_VENCIMENTO").SetValue(Variant(TDateTime(kHoje.Value + 28)));
    t->B_GravaClick();
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = "
                   "95001 AND ORIGEM = 'M'"),
            6872.5);
  EXPECT_EQ(d.Q_Titulo_Pagar.RecordCount(), 2);
  // Advance and title pay the invoice exactly: it closes.
  d.b_conferir_notaClick();
  EXPECT_EQ(Situacao(95001), "F");
  // Nothing more to generate: a further title is refused.
  EXPECT_EQ(entrada::ValorTituloAGerar(*conn_, 95001), 0);
}

// The first due date of a new title: the entry plus the company's minimum days, moved later by
// the payment terms of the delivered purchase orders or of a return's sales orders; without
// terms the user types it in the payables form.
TEST_F(NotaEntrada, VencimentoPelaCondicaoDePagamento) {
  // 95001: emitted 16/12, entered 18/12.
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = NULL WHERE CODIGO_EMPRESA = 1");
  auto dia = [](int d, int m = 12, int a = 2026) { return EncodeDate(a, m, d).Value; };
  entrada::VencimentoTitulo v = entrada::VencimentoNovoTitulo(*conn_, 95001);
  EXPECT_FALSE(v.DaCondicao);
  EXPECT_EQ(v.Data.AsDateTime().Value, dia(18));
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 5 WHERE CODIGO_EMPRESA = 1");
  Exec(
      "INSERT INTO KAPRO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES "
      "(1, '28 DDL', 28)");
  Exec(
      "INSERT INTO KAPRO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES "
      "(2, 'ANTECIPADO', -3)");
  Exec(
      "INSERT INTO KAPRO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES "
      "(3, '2 DDL', 2)");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_FORNECEDOR, ANO_PROCESSO, NUMERO_PROCESSO) VALUES (2026, 3301, 9002, 2026, 71)");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, VALOR_ORDEM, "
      "VALOR_ENTREGUE) VALUES (95101, 95001, 3301, 2026, 8872.5, 8872.5)");
  struct Caso {
    const char* nome;
    std::vector<std::pair<int, int>> parcelas;  // payment form, days from the 19/12 schedule
    double esperado;
  };
  for (const Caso& c : std::vector<Caso>{
           // An order without a schedule: the emission plus the minimum days (21/12), earlier
           // than the minimum after the entry, still counts as payment terms.
           {"sem cronograma", {}, dia(23)},
           {"28 dias da emissão", {{1, 0}}, dia(13, 1, 2027)},
           // A form that would fall due before the emission is dropped; the next one is early.
           {"antecipado descartado", {{2, 0}, {3, 1}}, dia(23)},
       }) {
    Exec("DELETE FROM KAPRO_MAT.PAGAMENTO_COMPRA");
    int id = 0;
    for (const auto& [forma, ordem] : c.parcelas)
      Exec(
          "INSERT INTO KAPRO_MAT.PAGAMENTO_COMPRA (ID_PAGAMENTO_COMPRA, ANO_PROCESSO, "
          "NUMERO_PROCESSO, CODIGO_FORNECEDOR, CODIGO_FORMA_PAGAMENTO, DATA_VENCIMENTO) VALUES (" +
          std::to_string(++id) + ", 2026, 71, 9002, " + std::to_string(forma) +
          ", TRUNC(SYSDATE) + " + std::to_string(ordem) + ")");
    v = entrada::VencimentoNovoTitulo(*conn_, 95001);
    EXPECT_TRUE(v.DaCondicao) << c.nome;
    EXPECT_EQ(v.Data.AsDateTime().Value, c.esperado) << c.nome;
  }
  // A return's occurrence report: the first parcel of its sales order's terms (10 of 10 and
  // 30 days) from the emission.
  Exec(
      "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
      "PERCENTUAL) VALUES (9571, 2, 30, 50)");
  Exec(
      "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
      "PERCENTUAL) VALUES (9571, 1, 10, 50)");
  const double pedido = Numero("SELECT MIN(SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO");
  ASSERT_GT(pedido, 0);
  Exec("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_CONDICAO_PAGAMENTO = 9571 WHERE SEQUENCIAL_PEDIDO = " +
       FloatToStr(pedido));
  Exec(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_ENTRADA) VALUES (95101, " +
      FloatToStr(pedido) + ", 95001)");
  v = entrada::VencimentoNovoTitulo(*conn_, 95001);
  EXPECT_TRUE(v.DaCondicao);
  EXPECT_EQ(v.Data.AsDateTime().Value, dia(26));
  Exec("DELETE FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 95101");

  // The payables form opens on the date of the terms.
  Exec(
      "INSERT INTO KAPRO_MAT.PAGAMENTO_COMPRA (ID_PAGAMENTO_COMPRA, ANO_PROCESSO, "
      "NUMERO_PROCESSO, CODIGO_FORNECEDOR, CODIGO_FORMA_PAGAMENTO, DATA_VENCIMENTO) VALUES (9, "
      "2026, 71, 9002, 1, TRUNC(SYSDATE) - 1)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento).Then([&](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MainTable->FieldByName("DATA_VENCIMENTO").AsDateTime().Value, dia(13, 1, 2027));
    t->B_GravaClick();
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(d.InsereDataVencimentoTitulo, "S");
  EXPECT_EQ(Valor("SELECT DATA_VENCIMENTO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M'")
                .AsDateTime()
                .Value,
            dia(13, 1, 2027));
}

// INSERE_TITULO_AUTOMATICO_NF: the new title is stored before the clerk sees it, due on the
// entry date (18/12); the clerk who leaves without saving removes it again, the one who saves
// keeps it.
TEST_F(NotaEntrada, TituloGravadoAntesSaiQuandoNaoGravado) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET INSERE_TITULO_AUTOMATICO_NF = 1");
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = NULL WHERE CODIGO_EMPRESA = 1");
  auto titulos = [this] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 AND "
        "ORIGEM = 'M'");
  };
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  double guardados = -1;
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento).Then([&](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    guardados = titulos();
    EXPECT_EQ(t->MainTable->State(), data::DataSetState::Edit);
    EXPECT_EQ(t->MainTable->FieldByName("DATA_VENCIMENTO").AsDateTime().Value,
              EncodeDate(2026, 12, 18).Value);
    w->hide();  // leaves without saving
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(guardados, 1);
  EXPECT_EQ(titulos(), 0);

  ui::ModalRunner salva;
  salva.Then(SemAdiantamento).Then([](QWidget* w) {
    dynamic_cast<TF_Titulo_Pagar_Detalhe&>(*w).B_GravaClick();
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(salva.Done());
  EXPECT_EQ(titulos(), 1);
}

// The receipt of invoice 95001 is printed only once the session's user (whose box cannot be
// changed) confirms with the password, in the copies the print dialog asks; it names the
// supplier, the invoice and its value, the employee the invoice names, the employee whose
// login stored it, the purchase orders it delivers and the confirmed user.
TEST_F(NotaEntrada, ReciboDaNotaDepoisDaConfirmacao) {
  Exec(
      "UPDATE KAPRO_MAT.FORNECEDOR SET RAZAO_SOCIAL = 'EMBALAGENS SUL LTDA', CGC = "
      "'11222333000181' WHERE CODIGO_FORNECEDOR = 9002");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, CODIGO_EMPRESA, ATIVO) VALUES "
      "(95941, 'JOAO CONFERENTE', 1, 1)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET CODIGO_FUNCIONARIO = 95941, USUARIO = 'DEMO' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, VALOR_ORDEM, "
      "VALOR_ENTREGUE) VALUES (95941, 95001, 2026, 501, 1000, 1000)");
  TF_Relatorio_Recibo_Nota recibo(*conn_);
  recibo.Abre(95001);
  recibo.detail.Item("QRLabel22").text = "DEMO";
  ASSERT_EQ(recibo.Prepare(), 1);
  std::string texto = recibo.Pages()[0].Text();
  for (char& c : texto)
    if (c == '\n') c = ' ';
  for (const char* esperado :
       {"R E C I B O", "Recebemos de EMBALAGENS SUL LTDA, CNPJ/CPF 11222333000181, as",
        "mercadorias da Nota Fiscal 18734 série 1, emitida em 16/12/2026, no valor de R$ 8.872,50.",
        "Executor: JOAO CONFERENTE", "Autorizante: USUARIO DEMONSTRACAO",
        "Ordens de Compra: 2026/501", "Conferido por: DEMO"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

  lista_->AtualizaConsulta(95001);
  ui::ModalRunner recusa;
  recusa.Then([](QWidget* w) { dynamic_cast<TF_Login_Confirmacao&>(*w).B_CancelaClick(); });
  lista_->b_reciboClick();
  EXPECT_TRUE(recusa.Done());
  const auto impressoes = [this] {
    return std::count_if(dialogs_.All().begin(), dialogs_.All().end(), [](const auto& s) {
      return s.kind == ui::RecordingDialogs::Shown::Kind::Print;
    });
  };
  EXPECT_EQ(impressoes(), 0) << "nothing printed without the confirmation";
  ui::PrintSettings pdf;
  pdf.printer = (pasta_ / "recibo.pdf").string();
  pdf.copies = 2;
  dialogs_.AnswerPrint(pdf);
  ui::ModalRunner confirma;
  confirma.Then([](QWidget* w) {
    auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
    EXPECT_FALSE(login.Usuario->isEnabled());
    login.conectou = true;
    login.current_user = "DEMO";
    w->close();
  });
  lista_->b_reciboClick();
  EXPECT_TRUE(confirma.Done());
  EXPECT_EQ(impressoes(), 1);
  EXPECT_TRUE(fs::exists(pasta_ / "recibo.pdf"));
}

// The single-invoice print dialog previews the list's current invoice with its items.
TEST_F(NotaEntrada, ImpressaoDaNotaCorrente) {
  RelatorioNotaEntradaUnica nota(*conn_, 95001);
  ASSERT_EQ(nota.Prepare(), 1);
  const std::string texto = nota.Pages()[0].Text();
  for (const char* esperado : {"18734", "CAIXA DE PAPELAO 60X40", "2.000,0000", "3,20", "6.400,00",
                               "FILME PLASTICO TERMOENCOLHIVEL", "250,0000", "8,20", "2.050,00",
                               "Produtos 8.450,00  IPI 422,50  Frete 0,00  Descontos 0,00  Total "
                               "8.872,50"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  lista_->AtualizaConsulta(95001);
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) {
    auto* f = dynamic_cast<TF_Rel_Nota_Entrada_Unica*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->B_Visualiza->isEnabled());
    w->close();
  });
  lista_->BtnImprime1Click();
  EXPECT_TRUE(runner.Done());
}

// "Ativa Nota de Entrada Unificada" off: the list refuses with its message, lists nothing and
// closes once shown; the demo's setting without a value lets it work.
TEST_F(NotaEntrada, ListaRecusadaComNotaEntradaUnificadaDesligada) {
  EXPECT_TRUE(lista_->vAtivaCadNotaEntrada);
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_NOTA_ENTRADA_UNIFICADA = 0");
  TF_Nota_Entrada_Novo lista(*conn_);
  EXPECT_FALSE(lista.vAtivaCadNotaEntrada);
  EXPECT_EQ(UltimaMensagem(),
            "É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro "
            "\"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!\" ");
  lista.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(lista.isVisible());
  EXPECT_FALSE(lista.Q_Nota_Entrada.Active());
}

// The "Anexos" tab lists the invoice's own attachments and its titles'; a click on a file
// name writes it under a safe name of its own in the private folder and opens it, and a script
// is saved but not opened.
TEST_F(NotaEntrada, AnexosDaNotaEDosTitulosAbertosComSeguranca) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_ANEXOS (ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA, "
      "TIPO, NOME_ARQUIVO, DESCRICAO, ARQUIVO) VALUES (95931, 95001, 'N', '../../danfe 3301.pdf', "
      "'DANFE', :A)",
      {Variant(std::string("%PDF-danfe"))});
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, SEQUENCIAL_NOTA_ENTRADA, DATA_VENCIMENTO, VALOR) "
      "VALUES (95931, 1, 9002, '3301-1', 'M', 95001, TRUNC(SYSDATE) + 30, 100)");
  const fs::path script = pasta_ / "boleto.sh";
  std::ofstream(script) << "rm -rf ~\n";
  pagar::GravaAnexo(*conn_, 95931, "Boleto", script.string());
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& q = d.Q_NotaEntradaAnexos;
  // With the demo's own attachment of the invoice.
  ASSERT_EQ(q.RecordCount(), 3);
  const QModelIndex arquivo =
      d.grd_Anexos->model()->index(0, d.grd_Anexos->Model()->ColumnIndex("colNOME_ARQUIVO"));
  ASSERT_TRUE(q.Locate("NOME_ARQUIVO", {Variant("../../danfe 3301.pdf")}));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "Nota Entrada");
  emit d.grd_Anexos->clicked(arquivo);
  ASSERT_EQ(dialogs_.opened.size(), 1u);
  EXPECT_EQ(fs::path(dialogs_.opened[0]).filename(), "danfe_3301.pdf");
  std::ifstream in(dialogs_.opened[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "%PDF-danfe");
  ASSERT_TRUE(q.Locate("NOME_ARQUIVO", {Variant("boleto.sh")}));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "Título - 3301-1");
  emit d.grd_Anexos->clicked(arquivo);
  EXPECT_EQ(dialogs_.opened.size(), 1u);
  EXPECT_NE(UltimaMensagem().find("não será aberto"), std::string::npos);
}

// "Histórico do Bem": notes only on the assets the invoice's item lines charge; the grid shows
// the first 40 characters at once and the whole note is stored.
TEST_F(NotaEntrada, HistoricoDoBem) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_EQUIPAMENTO_ITEM = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec("INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES (71, 710, 'CALDEIRA 2')");
  Exec(
      "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES (72, 720, 'EMPILHADEIRA')");
  // Two lines charge the boiler; nothing charges the forklift.
  for (int i : {1, 2})
    Exec(
        "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, ID_BEM, VALOR) VALUES (" +
        std::to_string(i) + ", 95001, 95001, 71, 100)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabSheetEquipamento)));
  const std::string nota =
      "Troca do queimador e revisao da valvula de seguranca do vaso de pressao";
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* h = dynamic_cast<TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo*>(w);
    ASSERT_NE(h, nullptr);
    data::DataSet& q = d.Q_HistoricoEquip;
    q.FieldByName("CODIGO_BEM").SetAsFloat(720);
    EXPECT_THROW(h->DBEdit4Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Bem Inválido! Não existe lançamento para o mesmo nesta nota !");
    // A key typed past the code's check is refused again at the save.
    q.FieldByName("ID_BEM").SetAsFloat(72);
    EXPECT_THROW(h->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Bem Inválido! Não existe lançamentos para o mesmo nesta nota !");
    if (q.State() == data::DataSetState::Browse) q.Edit();
    q.FieldByName("CODIGO_BEM").SetAsFloat(710);
    h->DBEdit4Exit();
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "CALDEIRA 2");
    q.FieldByName("OBSERVACOES").SetAsString(nota);
    h->B_GravaClick();
  });
  d.b_AdicionaHistoricoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT OBSERVACOES FROM KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ID_BEM = 71")
                .AsString(),
            nota);
  // Beside the demo's note on the invoice's own boiler.
  ASSERT_EQ(d.Q_HistoricoEquip.RecordCount(), 2);
  ASSERT_TRUE(d.Q_HistoricoEquip.Locate("ID_BEM", {Variant(71.0)}));
  EXPECT_EQ(d.Q_HistoricoEquip.FieldByName("OBSERVACAO").AsString(), nota.substr(0, 40));
  // A reload pads the note to 50 characters for the grid; a note is deleted after the question.
  d.PageControl1->SetActivePage(d.TabSheetEquipamento);
  ASSERT_TRUE(d.Q_HistoricoEquip.Locate("ID_BEM", {Variant(71.0)}));
  EXPECT_EQ(d.Q_HistoricoEquip.FieldByName("OBSERVACAO").AsString(), nota.substr(0, 50));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_ExcluiHistoricoClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE ID_BEM = 71"),
            0);
}

// An expense-contract parcel and the commission closings an invoice pays: a parcel or closing
// another invoice holds is neither offered nor accepted; the search takes the start day without
// its time, the exit with it.
TEST_F(NotaEntrada, ContratoEFechamentosDeComissao) {
  auto linhas = [&](const std::string& sql) {
    std::vector<std::string> r;
    auto st = conn_->Prepare(sql);
    st->Execute();
    while (st->Next()) r.push_back(st->AsString(0));
    return r;
  };
  // Contract 9601 of supplier 9002: three open parcels, one held by invoice 95003 and one
  // settled; contract 9602 of supplier 9001 has one open parcel.
  Exec(
      "INSERT INTO KAPRO_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, "
      "DESCRICAO) VALUES (9601, 9101, 9002, 'MANUTENCAO DAS CAMARAS')");
  Exec(
      "INSERT INTO KAPRO_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, "
      "DESCRICAO) VALUES (9602, 9101, 9001, 'LIMPEZA')");
  const char* parcelas[][5] = {{"96011", "9601", "CT-01", "TRUNC(SYSDATE) + 10", "NULL"},
                               {"96012", "9601", "CT-02", "TRUNC(SYSDATE) + 40", "NULL"},
                               {"96013", "9601", "CT-03", "TRUNC(SYSDATE) + 70", "NULL"},
                               {"96014", "9601", "CT-00", "TRUNC(SYSDATE) - 20", "SYSDATE"},
                               {"96021", "9602", "LP-01", "TRUNC(SYSDATE) + 5", "NULL"}};
  for (const auto& p : parcelas)
    Exec(std::string("INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
                     "CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, ID_CONTRATO, "
                     "DATA_VENCIMENTO, DATA_BAIXA, VALOR, VALOR_TITULO) VALUES (") +
         p[0] + ", 1, 9002, '" + p[2] + "', 'T', " + p[1] + ", " + p[3] + ", " + p[4] +
         ", 1000, 1000)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_CONTRATO = 9601, SEQUENCIAL_TITULO_PAGAR = 96013 "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95003");
  // Beside the demo's own contract of the supplier.
  const std::vector<std::string> contratos = linhas(entrada::SqlPesquisaContrato(9002, 95001));
  EXPECT_NE(std::find(contratos.begin(), contratos.end(), "9601"), contratos.end());
  EXPECT_EQ(std::find(contratos.begin(), contratos.end(), "9602"), contratos.end());
  EXPECT_EQ(linhas(entrada::SqlPesquisaParcela(9601, 95001)),
            (std::vector<std::string>{"96012", "96011"}));
  // The invoice that holds a parcel still finds it.
  EXPECT_EQ(linhas(entrada::SqlPesquisaParcela(9601, 95003)).size(), 3u);

  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  // Typing another supplier's contract is accepted: only the search filters by supplier.
  n.FieldByName("ID_CONTRATO").SetAsFloat(9602);
  d.edtContratoExit();
  EXPECT_EQ(n.FieldByName("DESCRICAO_CONTRATO").AsString(), "LIMPEZA");
  n.FieldByName("ID_CONTRATO").SetAsFloat(9601);
  d.edtContratoExit();
  EXPECT_EQ(n.FieldByName("DESCRICAO_CONTRATO").AsString(), "MANUTENCAO DAS CAMARAS");
  n.FieldByName("NUMERO_TITULO").SetAsString("CT-02");
  d.edtParcelaExit();
  EXPECT_EQ(n.FieldByName("VALOR_TITULO").AsFloat(), 1000);
  EXPECT_EQ(n.FieldByName("VENCIMENTO_PARCELA").AsDateTime().Value, kHoje.Value + 40);
  // The held parcel and a number that is no open parcel leave the earlier values.
  for (const char* numero : {"CT-03", "CT-00", "XX-9"}) {
    n.FieldByName("NUMERO_TITULO").SetAsString(numero);
    d.edtParcelaExit();
    EXPECT_EQ(n.FieldByName("VENCIMENTO_PARCELA").AsDateTime().Value, kHoje.Value + 40) << numero;
  }
  entrada::EscolheParcela(*conn_, n, 96011);
  d.edtParcelaExit();
  EXPECT_EQ(n.FieldByName("NUMERO_TITULO").AsString(), "CT-01");
  EXPECT_EQ(n.FieldByName("VENCIMENTO_PARCELA").AsDateTime().Value, kHoje.Value + 10);
  // The entry may not follow the parcel's due date on an expense-contract category.
  n.FieldByName("VENCIMENTO_PARCELA").SetValue(Variant(TDateTime(kHoje.Value - 5)));
  EXPECT_NO_THROW(entrada::SaidaVencimentoParcela(n, false));
  EXPECT_THROW(entrada::SaidaVencimentoParcela(n, true), entrada::ERecusaNota);
  // Without a supplier the contract is refused and cleared.
  n.FieldByName("CODIGO_FORNECEDOR").Clear();
  EXPECT_THROW(d.edtContratoExit(), entrada::ERecusaNota);
  EXPECT_TRUE(n.FieldByName("ID_CONTRATO").IsNull());
  EXPECT_TRUE(n.FieldByName("NUMERO_TITULO").IsNull());
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9002);

  // Sales-commission closings of supplier 9002's representative, from 10/12 08:00.
  Exec(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_FECHAMENTO_COMISSAO = TO_DATE('10/12/2026 "
      "08:00:00', 'DD/MM/YYYY HH24:MI:SS'), INI_FECHAMENTO_COMISSAO_COMPRA = "
      "TO_DATE('10/12/2026 08:00:00', 'DD/MM/YYYY HH24:MI:SS')");
  Exec(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE) "
      "VALUES (9691, 'AGENTE 9002', 9302)");
  Exec(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE) "
      "VALUES (9692, 'AGENTE 9001', 9301)");
  const char* vendas[][4] = {
      {"96901", "9691", "TO_DATE('12/12/2026', 'DD/MM/YYYY')", "1"},                // eligible
      {"96902", "9691", "TO_DATE('10/12/2026 07:00', 'DD/MM/YYYY HH24:MI')", "1"},  // early
      {"96903", "9691", "TO_DATE('12/12/2026', 'DD/MM/YYYY')", "NULL"},  // not calculated
      {"96904", "9692", "TO_DATE('12/12/2026', 'DD/MM/YYYY')", "1"}};    // other supplier
  for (const auto& v : vendas)
    Exec(std::string("INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, "
                     "CODIGO_REPRESENTANTE, DATA_CRIACAO, VALOR_COMISSAO, "
                     "ID_HISTORICO_CALCULO_COMISSAO) VALUES (") +
         v[0] + ", " + v[1] + ", " + v[2] + ", 150, " + v[3] + ")");
  EXPECT_EQ(linhas("SELECT X.\"Código Fechamento Comissão\" FROM (" +
                   entrada::SqlPesquisaComissaoVenda(*conn_, 9002, 95001) + ") X ORDER BY 1"),
            (std::vector<std::string>{"96901", "96902"}));
  struct Caso {
    double chave;
    bool valida;
    const char* recusa;
  };
  const char* invalida = "Comissão de Fechamento inválida ou não foi fechada a comissão!";
  for (const Caso& c : std::vector<Caso>{
           {96901, true, ""},
           {96902, true, invalida},
           {96903, true, invalida},
           {96904, true,
            "Fornecedor informado na nota diferente do representante informado no fechamento da "
            "comissão!"},
           {96903, false, ""}}) {
    n.FieldByName("ID_CONTA_CORRENTE_AGENTE").SetAsFloat(c.chave);
    EXPECT_EQ(entrada::SaidaComissaoVenda(*conn_, n, c.valida), c.recusa) << c.chave;
    EXPECT_EQ(n.FieldByName("ID_CONTA_CORRENTE_AGENTE").IsNull(), *c.recusa != 0) << c.chave;
  }
  // Purchase closings of supplier 9002's entity: a freight closing, one of a species that
  // generates its own title, and a commission closing another invoice holds.
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_COMISSAO (SEQUENCIAL_ESPECIE_COMISSAO, GERAR_TITULO) "
      "VALUES (1, 0)");
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_COMISSAO (SEQUENCIAL_ESPECIE_COMISSAO, GERAR_TITULO) "
      "VALUES (2, 1)");
  const char* compras[][3] = {{"96951", "1", "FG"}, {"96952", "2", "FG"}, {"96953", "1", "CG"}};
  for (const auto& c : compras)
    Exec(std::string("INSERT INTO KAPRO_VEN.CONTA_CORRENTE_ENTIDADE (SEQUENCIAL_CONTA_CORRENTE, "
                     "ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, SEQUENCIAL_ESPECIE_COMISSAO, "
                     "DATA_CRIACAO, TIPO, ORIGEM, VALOR) VALUES (") +
         c[0] + ", " + c[0] + ", 9302, " + c[1] + ", TRUNC(SYSDATE), '" + c[2] + "', 'E', 80)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_CONTA_CORRENTE_ENTIDADE = 96953 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  EXPECT_EQ(linhas("SELECT X.\"Código Fechamento Comissão\" FROM (" +
                   entrada::SqlPesquisaComissaoCompra(*conn_, 9002, 95001, "FG") + ") X"),
            std::vector<std::string>{"96951"});
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetAsFloat(96951);
  EXPECT_EQ(entrada::SaidaComissaoCompra(*conn_, n, true, "FG"), "");
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetAsFloat(96953);
  EXPECT_EQ(entrada::SaidaComissaoCompra(*conn_, n, true, "CG"),
            "Código de Fechamento não Localizado!\rVerifique se a Comissão Compra foi fechada ou "
            "\rSe este fechamento já foi relacionado a um outra Nota Entrada ou \rSe está setado "
            "a Data de Início do Processo de Fechamento de Comissão de Compra no Config do Sistema "
            "ou \rSe a Espécie de Comissão de Fechamento está configurada para gerar título a "
            "pagar!");
  EXPECT_TRUE(n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").IsNull());
  // What the invoice holds is stored with it.
  n.FieldByName("ID_CONTRATO").SetAsFloat(9601);
  n.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(96011);
  n.FieldByName("ID_CONTA_CORRENTE_AGENTE").SetAsFloat(96901);
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetAsFloat(96951);
  d.Grava();
  EXPECT_EQ(Valor("SELECT ID_CONTRATO || '/' || SEQUENCIAL_TITULO_PAGAR || '/' || "
                  "ID_CONTA_CORRENTE_AGENTE || '/' || ID_CONTA_CORRENTE_ENTIDADE FROM "
                  "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "9601/96011/96901/96951");
}

// The document model of the header, the CT-e carrier that follows the invoice's party and the
// invoice of origin of a complement.
TEST_F(NotaEntrada, ModeloTransportadoraCTeENotaDeOrigem) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  n.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("99");
  d.DBEdtModeloDocumento->OnExit();
  EXPECT_EQ(UltimaMensagem(), "Modelo do Documento inválido ou não cadastrado!");
  EXPECT_TRUE(n.FieldByName("ID_MODELO_DOCUMENTO_EFD").IsNull());
  // A CT-e shows the transport page; its carrier is the party's (entity 9002 carries; its
  // supplier code is 9672, its client code 9673).
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (9002, 9673, "
      "'FRIGO TRANSPORTES')");
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
      "(9672, 'FRIGO TRANSPORTES LTDA', 9002)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL) VALUES (9671, 9002, 'FRIGO TRANSPORTES LTDA')");
  n.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("57");
  d.DBEdtModeloDocumentoExit();
  EXPECT_EQ(n.FieldByName("ID_MODELO_DOCUMENTO_EFD").AsFloat(), 9502);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsTransporte)));
  // The party did not change since the show: the carrier stays as it was.
  EXPECT_TRUE(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull());
  // A party whose entity carries nothing clears the carrier.
  n.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
  d.DBEdit1->OnExit();
  EXPECT_TRUE(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull());
  // An edited invoice with another carrier asks first: No keeps it, Yes takes the party's.
  n.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9672);
  dialogs_.Answer(ui::ModalResult::No);
  d.DBEdit1->OnExit();
  EXPECT_EQ(UltimaMensagem(), "Deseja alterar a Transportadora da aba de Transporte ?");
  EXPECT_EQ(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat(), 5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
  d.DBEdit1->OnExit();
  n.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9672);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.DBEdit1->OnExit();
  EXPECT_EQ(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat(), 9671);
  EXPECT_EQ(n.FieldByName("RAZAO_SOCIAL").AsString(), "FRIGO TRANSPORTES LTDA");
  // A client's code is its entity's code, not the entity's key.
  const auto sim = [](const std::string&) { return true; };
  for (const auto& [codigo, transportadora] : {std::pair{9002.0, 0.0}, {9673.0, 9671.0}}) {
    n.FieldByName("SEQUENCIAL_TRANSPORTADORA").Clear();
    n.FieldByName("CODIGO_CLIENTE").SetAsFloat(codigo);
    entrada::AtualizaTransportadoraCTe(*conn_, n, "", "", sim);
    EXPECT_EQ(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat(), transportadora) << codigo;
  }
  n.FieldByName("CODIGO_CLIENTE").Clear();
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9002);
  // Back to an NF-e: the transport page goes and takes the freight type with it.
  n.FieldByName("TIPO_FRETE").SetAsString("F");
  n.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("55");
  d.DBEdtModeloDocumentoExit();
  EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsTransporte)));
  EXPECT_TRUE(n.FieldByName("TIPO_FRETE").IsNull());

  // The origin of a complement: the company's invoices of the supplier; the pick sets the
  // number, the series and the supplier.
  const auto origem = [&] {
    std::vector<std::string> r;
    auto st = conn_->Prepare(entrada::SqlPesquisaNotaOrigem(n, false));
    st->Execute();
    while (st->Next()) r.push_back(st->AsString(4));
    return r;
  }();
  EXPECT_NE(std::find(origem.begin(), origem.end(), "95003"), origem.end());
  EXPECT_EQ(std::find(origem.begin(), origem.end(), "95004"), origem.end());  // supplier 9001
  entrada::EscolheNotaOrigem(*conn_, n, 95003, false);
  EXPECT_EQ(n.FieldByName("NOTA_COMPLEMENTO").AsString(), "18751");
  EXPECT_EQ(n.FieldByName("SERIE_COMPLEMENTO").AsString(), "1");
  EXPECT_EQ(n.FieldByName("CODIGO_FORNECEDOR").AsFloat(), 9002);
}

// "Documentos Relacionados": inbound invoices by CNPJ and number with a manual apportionment
// that never passes the invoice's value, and a whole load list related at once.
TEST_F(NotaEntrada, DocumentosRelacionados) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NE', RATEIO_MANUAL = 1 "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tsDocumentosRelacionados)));
  EXPECT_TRUE(d.dbcomboTipo->isEnabled());
  // 95007 (18734's supplier's 900.00) and the invoice itself: refusals of the save, in turn.
  struct Caso {
    const char* numero;
    double rateio;
    const char* recusa;
  };
  const std::vector<Caso> casos = {
      {"", 100, "Operação não permitida! Uma nota de entrada deve ser informada!"},
      // A number the lookup finds no free invoice for is emptied: the save asks for one.
      {"18734", 100, "Operação não permitida! Uma nota de entrada deve ser informada!"},
      {"18751", 0,
       "Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos "
       "referenciados é obrigatório preencher o Valor de Rateio!"},
      {"18751", 9000,
       "Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 9000 ultrapassou "
       "o valor da nota Fiscal R$ 8872,5! Por Favor Verifique!"},
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    data::DataSet& q = d.q_DocumentosRelacionados;
    // A new row proposes what is left to apportion.
    EXPECT_EQ(q.FieldByName("VALOR_RATEIO").AsFloat(), 8872.5);
    q.FieldByName("CODIGO_FORNECEDOR").SetAsString("23456789000104");
    doc->edt_fornecedor_cliente_neExit();
    EXPECT_EQ(q.FieldByName("CLIENTE_FORNECEDOR").AsString(), "EMBALAGENS PAULISTA S.A.");
    for (const Caso& c : casos) {
      if (q.State() == data::DataSetState::Browse) q.Edit();
      q.FieldByName("NUMERO_DOCUMENTO").SetAsString(c.numero);
      q.FieldByName("ESPECIE").SetAsString("NFE");
      q.FieldByName("SERIE").SetAsString("1");
      doc->edt_numero_nota_neExit();
      q.FieldByName("VALOR_RATEIO").SetAsFloat(c.rateio);
      EXPECT_THROW(doc->Grava(), EAbort) << c.numero;
      EXPECT_EQ(UltimaMensagem(), c.recusa) << c.numero;
    }
    if (q.State() == data::DataSetState::Browse) q.Edit();
    q.FieldByName("NUMERO_DOCUMENTO").SetAsString("18751");
    doc->edt_numero_nota_neExit();
    EXPECT_EQ(q.FieldByName("DATA_ENTRADA").AsDateTime().Value, kHoje.Value);
    q.FieldByName("VALOR_RATEIO").SetAsFloat(5000);
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT TIPO || '/' || NOTA_ENTRADA_RELACIONADA || '/' || VALOR_RATEIO FROM "
                  "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "E/95003/5000");
  ASSERT_EQ(d.q_DocumentosRelacionados.RecordCount(), 1);
  EXPECT_EQ(d.q_DocumentosRelacionados.FieldByName("TIPO").AsString(), "Entrada");
  EXPECT_EQ(d.q_DocumentosRelacionados.FieldByName("VALOR_TOTAL").AsFloat(), 5000);
  // The kind is frozen while documents are related; the same invoice twice is refused.
  EXPECT_FALSE(d.dbcomboTipo->isEnabled());
  EXPECT_EQ(entrada::RetornaValorPendenteRel(*conn_, 95001), 3872.5);
  data::Query& q = d.q_DocumentosRelacionados;
  q.Append();
  q.FieldByName("CODIGO_FORNECEDOR").SetAsString("23456789000104");
  q.FieldByName("NUMERO_DOCUMENTO").SetAsString("18751");
  q.FieldByName("SERIE").SetAsString("1");
  q.FieldByName("ESPECIE").SetAsString("NFE");
  q.FieldByName("VALOR_RATEIO").SetAsFloat(10);
  entrada::DialogoDocumento estado;
  estado.NotaEntrada = Variant::Null();
  try {
    entrada::VerificaDocumentoRelacionado(*conn_, q, lista_->Q_Nota_Entrada, estado, true, false);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()), "Documento já relacionado!");
  }
  // The number of the invoice itself, resolved at the save, is refused.
  q.FieldByName("NUMERO_DOCUMENTO").SetAsString("18734");
  try {
    entrada::SequencialNota(*conn_, q, 95001, true);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()),
              "Operação não permitida! A Nota Fiscal que está sendo editada não pode ser "
              "relacionada a ela mesma!");
  }
  q.Cancel();
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_delDocumentosRelacionadosClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS"), 0);
  EXPECT_TRUE(d.dbcomboTipo->isEnabled());

  // A whole load list: its invoices and those of the list it is master of, the cancelled one and
  // one already related left out; a transshipped list records its master.
  Exec("INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (96101, 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
      "SEQUENCIAL_ROMANEIO_MESTRE, TRANSBORDO_CARGA) VALUES (96102, 1, 96101, 1)");
  const char* saidas[][3] = {
      {"96201", "96101", "A"}, {"96202", "96102", "A"}, {"96203", "96101", "C"}};
  for (const auto& n : saidas)
    Exec(std::string("INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, "
                     "NOTA_SAIDA, SERIE, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_FORNECEDOR) "
                     "VALUES (") +
         n[0] + ", 1, " + n[0] + ", '1', '" + n[2] + "', " + n[1] + ", 9002)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NS', RATEIO_MANUAL = 0 "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  // A document the import could not identify ('I') stays when the list's rows replace the
  // one posted in their place.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, SERIE, NUMERO_DOCUMENTO) VALUES (96299, 95001, 'I', '1', "
      "'555')");
  lista_->AtualizaConsulta(95001);
  lista_->Q_Nota_Entrada.Edit();
  d.AbreDetalhes();
  ui::ModalRunner romaneio;
  romaneio.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pc_Notas->ActivePage(), doc->ts_nota_saida);
    d.q_DocumentosRelacionados.FieldByName("SEQUENCIAL_ROMANEIO").SetAsFloat(96101);
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(romaneio.Done());
  std::vector<std::string> linhas;
  auto st = conn_->Prepare(
      "SELECT NOTA_SAIDA_RELACIONADA || '/' || SEQUENCIAL_ROMANEIO || '/' || TIPO FROM "
      "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY 1");
  st->Execute();
  while (st->Next()) linhas.push_back(st->AsString(0));
  EXPECT_EQ(linhas, (std::vector<std::string>{"//I", "96201/96101/S", "96202/96101/S"}));
  // Nothing left on the list: refused, and nothing written.
  ui::ModalRunner vazio;
  vazio.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    d.q_DocumentosRelacionados.FieldByName("SEQUENCIAL_ROMANEIO").SetAsFloat(96101);
    EXPECT_THROW(doc->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Não existem notas disponíveis para o romaneio informado!");
    d.q_DocumentosRelacionados.Cancel();
    doc->Close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(vazio.Done());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS"), 3);
}

// Cattle producers: 96901 with a rural property of its own CNPJ in SP, 96902 an entity that is
// no producer, 96903 a producer without a property; a producer note of 96901 whose cattle
// purchase order (freight paid by the buyer) was received with 350.50 of freight.
void ProdutoresRurais(const std::function<void(const std::string&)>& exec) {
  for (
      const char* sql : {
          "UPDATE KAPRO_MAT.ESTADO SET CODIGO_ORGAO_SEFAZ = 35 WHERE UF = 'SP'",
          "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (96960, 'Bauru', 'SP')",
          "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('17999000', 96960)",
          "INSERT INTO KAPRO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) "
          "VALUES (96950, 5, 'PECUARISTA')",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ) VALUES "
          "(96901, 7101, 'JOAO BOIADEIRO', '12345678909')",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (96902, "
          "7102, 'ARMAZEM CENTRAL')",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (96903, "
          "7103, 'PEDRO SEM TERRA')",
          "INSERT INTO KAPRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, ID_ENTIDADE, "
          "ID_TIPO_ENTIDADE) VALUES (96951, 96901, 96950)",
          "INSERT INTO KAPRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, ID_ENTIDADE, "
          "ID_TIPO_ENTIDADE) VALUES (96953, 96903, 96950)",
          "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DESCRICAO, "
          "CEP, CNPJ_PROPRIEDADE) VALUES (96911, 96901, 'FAZENDA BOA VISTA', '17999000', "
          "'11222333000181')",
          "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DESCRICAO) "
          "VALUES (96912, 96902, 'SITIO ALHEIO')",
          "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, TIPO_FRETE) "
          "VALUES (96801, 96901, 'C')",
          "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
          "VALOR_FRETE) VALUES (96811, 96801, 350.5)",
          "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, "
          "ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, ESPECIE, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, "
          "DATA_EMISSAO, VALOR_TOTAL) VALUES (96821, 96801, 96901, 'NFP', '1', 4455, "
          "TO_DATE('18/12/2026', 'DD/MM/YYYY'), 12000)",
      })
    exec(sql);
}

// The values a search offers in one of its columns, then the pick of the row holding `escolhe`
// there (a cancel when it is not offered).
ui::ModalRunner::Step Escolhe(const std::string& coluna, double escolhe,
                              std::vector<double>* oferecidos = nullptr) {
  return [=](QWidget* w) {
    auto* p = dynamic_cast<SearchDialogBase*>(w);
    ASSERT_NE(p, nullptr) << w->objectName().toStdString();
    SearchDialogBase& pesquisa = *p;
    data::Query& q = pesquisa.Query;
    if (oferecidos)
      for (q.First(); !q.Eof(); q.Next()) oferecidos->push_back(q.FieldByName(coluna).AsFloat());
    if (q.Locate(coluna, {Variant(escolhe)}))
      pesquisa.B_OK->Click();
    else
      pesquisa.B_Cancela->Click();
  };
}

// Runs `clica` with `passo` answering the one search it opens (a runner per search: the dialog
// that opened it becomes active again in between).
void Pesquisa(ui::ModalRunner::Step passo, const std::function<void()>& clica) {
  ui::ModalRunner r;
  r.Then(std::move(passo));
  clica();
  EXPECT_TRUE(r.Done());
}

// The searches of the inbound, outgoing and CT-e pages offer what the invoice may still relate
// and fill the row from the pick.
TEST_F(NotaEntrada, PesquisasDosDocumentosRelacionados) {
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (96990, 'EMBALAGENS')");
  Exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 96990 WHERE CODIGO_FORNECEDOR = 9002");
  Exec("INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (96101, 1)");
  for (const char* n : {"96201, 1, 96201, '1', 'A'", "96202, 1, 96202, '1', 'C'"})
    Exec(std::string("INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, "
                     "NOTA_SAIDA, SERIE, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_FORNECEDOR) "
                     "VALUES (") +
         n + ", 96101, 9002)");
  Exec(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "ESPECIE, TOMADOR_ID_ENTIDADE) VALUES (96301, 1, 3301, '1', 'A', 'CTE', 96990)");
  Exec(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "ESPECIE, TOMADOR_ID_ENTIDADE) VALUES (96302, 1, 3302, '1', 'C', 'CTE', 96990)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& q = d.q_DocumentosRelacionados;
  std::vector<double> notas, romaneios, saidas, ctes;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    q.FieldByName("CODIGO_FORNECEDOR").SetAsString("23456789000104");
    doc->edt_fornecedor_cliente_neExit();
    Pesquisa(Escolhe("Sequencial", 95003, &notas), [&] { doc->b_numero_nota_neClick(); });
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), "18751");
    EXPECT_EQ(q.FieldByName("CLIENTE_FORNECEDOR").AsString(), "EMBALAGENS PAULISTA S.A.");
    EXPECT_EQ(doc->Estado().NotaEntrada->AsFloat(), 95003);
    Pesquisa(Escolhe("Romaneio", 96101, &romaneios), [&] { doc->b_romaneio_nsClick(); });
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat(), 96101);
    Pesquisa(Escolhe("Sequencial", 96201, &saidas), [&] { doc->b_numero_nota_nsClick(); });
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), "96201");
    EXPECT_EQ(doc->Estado().NotaSaida->AsFloat(), 96201);
    Pesquisa(Escolhe("CTE", 96301, &ctes), [&] { doc->spbBuscaCTeClick(); });
    EXPECT_EQ(q.FieldByName("TIPO").AsString(), "C");
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), "3301");
    q.Cancel();
    doc->Close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  // 95001 itself is not offered; the cancelled invoice and CT-e neither.
  EXPECT_NE(std::find(notas.begin(), notas.end(), 95003), notas.end());
  EXPECT_EQ(std::find(notas.begin(), notas.end(), 95001), notas.end());
  EXPECT_EQ(romaneios, std::vector<double>{96101});
  EXPECT_EQ(saidas, std::vector<double>{96201});
  EXPECT_EQ(ctes, std::vector<double>{96301});
}

// "Recebimento de Gado": the note picked among the producer notes of receptions with the
// buyer's freight brings its reception and freight, and is stored as a row of kind 'R' that
// the search then no longer offers.
TEST_F(NotaEntrada, DocumentoRelacionadoRecebimentoDeGado) {
  ProdutoresRurais([this](const std::string& sql) { Exec(sql); });
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'RG' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& q = d.q_DocumentosRelacionados;
  std::vector<double> notas, recebimentos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pc_Notas->ActivePage(), doc->TabNFP);
    EXPECT_FALSE(doc->pc_Notas->isTabVisible(doc->pc_Notas->indexOf(doc->ts_nota_entrada)));
    doc->edtfornExit();
    EXPECT_EQ(q.FieldByName("CODIGO_FORNECEDOR").AsString(), "0");
    EXPECT_EQ(q.FieldByName("DESCRICAO_FORNECEDOR").AsString(), "<Todos>");
    Pesquisa(Escolhe("Código", 96821, &notas), [&] { doc->BT_NFPClick(); });
    EXPECT_EQ(q.FieldByName("DESCRICAO_NOTA").AsString(), "4455 - 18/12/2026");
    EXPECT_EQ(q.FieldByName("ID_RECEBIMENTO_GADO").AsFloat(), 96811);
    EXPECT_EQ(q.FieldByName("VALOR_FRETE").AsFloat(), 350.5);
    EXPECT_EQ(q.FieldByName("VALOR_TOTAL").AsFloat(), 12000);
    EXPECT_FALSE(doc->b_recebimento->isEnabled());
    // The reception's search offers the receptions of the note's order.
    q.FieldByName("VALOR_FRETE").SetAsFloat(0);
    Pesquisa(Escolhe("Código", 96811, &recebimentos), [&] { doc->b_recebimentoClick(); });
    EXPECT_EQ(q.FieldByName("VALOR_FRETE").AsFloat(), 350.5);
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  // The fixture's note besides the demo's; the receptions of its order only.
  EXPECT_NE(std::find(notas.begin(), notas.end(), 96821), notas.end());
  EXPECT_EQ(recebimentos, std::vector<double>{96811});
  EXPECT_EQ(Valor("SELECT TIPO || '/' || ID_NOTA_FISCAL_PRODUTOR || '/' || ID_RECEBIMENTO_GADO "
                  "FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "R/96821/96811");
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("TIPO").AsString(), "Recebimento");
  EXPECT_EQ(q.FieldByName("VALOR_FRETE").AsFloat(), 350.5);
  // Related once, the note is offered no more.
  notas.clear();
  ui::ModalRunner outra;
  outra.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    Pesquisa(Escolhe("Código", 96821, &notas), [&] { doc->BT_NFPClick(); });
    EXPECT_TRUE(q.FieldByName("ID_NOTA_FISCAL_PRODUTOR").IsNull());
    q.Cancel();
    doc->Close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(outra.Done());
  EXPECT_EQ(std::find(notas.begin(), notas.end(), 96821), notas.end());
}

// "Nota Fiscal Produtor": the model sets the species and the key box, the producer must be a
// cattle producer with a property, and the save checks the property, the boxes and an NF-e's
// key against the property's CNPJ before the row is stored with its typed-in columns.
TEST_F(NotaEntrada, DocumentoRelacionadoNotaFiscalProdutor) {
  ProdutoresRurais([this](const std::string& sql) { Exec(sql); });
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NP' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& q = d.q_DocumentosRelacionados;
  const std::string chave = "35261211222333000181550010000001231000001238";
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pc_Notas->ActivePage(), doc->TabNP);
    EXPECT_EQ(q.FieldByName("TIPO").AsString(), "P");
    EXPECT_EQ(q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").AsFloat(), 4);
    EXPECT_EQ(q.FieldByName("ESPECIE").AsString(), "NFP");
    EXPECT_EQ(q.FieldByName("DATA_EMISSAO").AsDateTime().Value, kHoje.Value);
    EXPECT_FALSE(doc->DBEdit10ChaveAcesso->isEnabled());
    struct Modelo {
      double codigo;
      const char* especie;
      bool chave;
    };
    for (const Modelo& m : {Modelo{5, "NFe", true}, Modelo{6, "NF", false}, Modelo{7, "GTA", false},
                            Modelo{1, "NFP", false}}) {
      q.FieldByName("CHAVE_ACESSO").SetAsString(chave);
      q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").SetAsFloat(m.codigo);
      doc->DBLookupComboBox1CloseUp();
      EXPECT_EQ(q.FieldByName("ESPECIE").AsString(), m.especie) << m.codigo;
      EXPECT_EQ(doc->DBEdit10ChaveAcesso->isEnabled(), m.chave) << m.codigo;
      EXPECT_EQ(q.FieldByName("CHAVE_ACESSO").IsNull(), !m.chave) << m.codigo;
    }
    // The producer: not one, one without a property, then 96901 picked in the search.
    for (auto [codigo, recusa] :
         {std::pair{7102.0, "O Código selecionado não é um pecuarista válido! "},
          std::pair{7103.0, "Não existe Propriedade Rural cadastrada para o Pecuarista! "}}) {
      q.FieldByName("CODIGO_ENTIDADE").SetAsFloat(codigo);
      EXPECT_THROW(doc->DBEdit2Exit(), EAbort);
      EXPECT_EQ(UltimaMensagem(), recusa);
      EXPECT_TRUE(q.FieldByName("CLIENTE_FORNECEDOR").IsNull());
    }
    std::vector<double> produtores, propriedades;
    Pesquisa(Escolhe("Entidade", 7101, &produtores), [&] { doc->SpeedButton3Click(); });
    EXPECT_EQ(q.FieldByName("CLIENTE_FORNECEDOR").AsString(), "JOAO BOIADEIRO");
    EXPECT_EQ(q.FieldByName("NP_ID_ENTIDADE").AsFloat(), 96901);
    EXPECT_EQ(q.FieldByName("NP_ID_PROPRIEDADE_RURAL").AsFloat(), 96911);
    EXPECT_EQ(q.FieldByName("DESC_PROPRIEDADE_RURAL").AsString(), "FAZENDA BOA VISTA");
    Pesquisa(Escolhe("Propriedade Rural", 96911, &propriedades),
             [&] { doc->SpeedButton12Click(); });
    // Cattle producers only (the demo has one of its own).
    for (double c : {7101.0, 7103.0})
      EXPECT_NE(std::find(produtores.begin(), produtores.end(), c), produtores.end()) << c;
    EXPECT_EQ(std::find(produtores.begin(), produtores.end(), 7102), produtores.end());
    EXPECT_EQ(propriedades, std::vector<double>{96911});
    // Another producer's property has no description here.
    q.FieldByName("NP_ID_PROPRIEDADE_RURAL").SetAsFloat(96912);
    doc->DBEdit3Exit();
    EXPECT_TRUE(q.FieldByName("DESC_PROPRIEDADE_RURAL").IsNull());

    // The save's refusals, each from a complete NF-e note with one thing wrong.
    struct Caso {
      const char* campo;
      const char* valor;
      const char* recusa;
    };
    const std::string divergencia =
        "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   Série "
        "inválida\r\nPor Favor Corrija a Informação e Tente Novamente!";
    const std::vector<Caso> casos = {
        {"NP_ID_PROPRIEDADE_RURAL", "96912",
         "Propriedade Rural inválida para o Pecuarista informado ! "},
        {"NUMERO_DOCUMENTO", "", "O número do documento fiscal deve ser informado ! "},
        {"SERIE", "", "A Série deve ser informada ! "},
        {"CHAVE_ACESSO", "", "A chave de acesso deve ser informada quando espécie for NFe! "},
        {"CHAVE_ACESSO", "35261299888777000166550010000001231000001234",
         "O CNPJ 99888777000166 informado na chave de acesso diverge do CNPJ cadastrado na "
         "Propriedade rural ou Entidade 11222333000181 !"},
        {"SERIE", "2", divergencia.c_str()},
    };
    auto completa = [&] {
      if (q.State() == data::DataSetState::Browse) q.Edit();
      q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").SetAsFloat(5);
      q.FieldByName("ESPECIE").SetAsString("NFe");
      q.FieldByName("CHAVE_ACESSO").SetAsString(chave);
      q.FieldByName("NUMERO_DOCUMENTO").SetAsString("123");
      q.FieldByName("SERIE").SetAsString("1");
      q.FieldByName("NP_ID_PROPRIEDADE_RURAL").SetAsFloat(96911);
    };
    for (const Caso& c : casos) {
      completa();
      q.FieldByName(c.campo).SetAsString(c.valor);
      EXPECT_THROW(doc->Grava(), EAbort) << c.campo << "=" << c.valor;
      EXPECT_EQ(UltimaMensagem(), c.recusa) << c.campo << "=" << c.valor;
    }
    completa();
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT TIPO || '/' || NP_ESPECIE || '/' || NP_SERIE || '/' || "
                  "NP_NUMERO_NOTA_FISCAL_PRODUTOR || '/' || NP_ID_ENTIDADE || '/' || "
                  "NP_ID_PROPRIEDADE_RURAL || '/' || NP_MODELO_DOCUMENTO_FISCAL || '/' || "
                  "NP_CHAVE_ACESSO FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "P/NFe/1/123/96901/96911/5/" + chave);
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("TIPO").AsString(), "Nota Fiscal Produtor");
  EXPECT_EQ(q.FieldByName("DESC_PROPRIEDADE_RURAL").AsString(), "FAZENDA BOA VISTA");
}

// A customer's return settles occurrence reports: the first bound takes its client and its
// value (10.5 kg at 3.333 and 2 units at 7.10 are 49.20) and stores the header, a second adds
// its 20.00 and, its order paid by card, forces the refund; unbinding takes each value out again.
// A report without items is refused, an invoiced one is not offered.
TEST_F(NotaEntrada, BoletinsDeOcorrenciaDaDevolucao) {
  const double cliente = Numero(
      "SELECT CODIGO_CLIENTE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95005");
  const std::string c = std::to_string(static_cast<long long>(cliente));
  for (const std::string& sql : std::vector<std::string>{
           "UPDATE KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = NULL",
           "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 0, VALOR_TOTAL = 0 WHERE "
           "SEQUENCIAL_NOTA_ENTRADA = 95005",
           "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
           "(96431, 'CARTAO', 'CT')",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO) VALUES (96401, 96401, 1, " +
               c + ", SYSDATE)",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO, ID_ESPECIE_COBRANCA) VALUES (96402, 96402, 1, " +
               c + ", SYSDATE, 96431)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SEQUENCIAL_PEDIDO) VALUES (96411, 1, '8801', 96401)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SEQUENCIAL_PEDIDO) VALUES (96412, 1, '8802', 96402)",
       })
    Exec(sql);
  // Reports: two to bind, one without items, one already invoiced.
  for (const char* r : {"96421, 96401, 0", "96422, 96402, 0", "96423, 96401, 0", "96424, 96401, 1"})
    Exec(
        "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
        "SEQUENCIAL_PEDIDO, NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_CLIENTE, OPERACAO, DATA) VALUES "
        "(" +
        std::string(r) + ", 1, " + c + ", 'I', SYSDATE)");
  for (const char* i :
       {"96501, 96421, 95101, 'KG', 10.5, NULL, 3.333", "96502, 96421, 95102, 'UN', NULL, 2, 7.10",
        "96503, 96422, 95101, NULL, 4, NULL, 5", "96504, 96424, 95101, 'KG', 1, NULL, 1"})
    Exec(
        "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
        "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO, CODIGO_UNIDADE_MEDIDA, PESO, QUANTIDADE, "
        "VALOR_UNITARIO) VALUES (" +
        std::string(i) + ")");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95005);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  // The financial rule belongs to returns entered since the new treatment began.
  EXPECT_TRUE(d.cxDB_RegraFinanceira->isHidden());
  Exec(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_NOVA_DEV_FINANCEIRA = TO_DATE('01/01/2020', "
      "'DD/MM/YYYY')");
  d.DBDateEdit1Exit();
  EXPECT_FALSE(d.cxDB_RegraFinanceira->isHidden());
  std::vector<double> oferecidos;
  Pesquisa(Escolhe("Número", 96423, &oferecidos),
           [&] { EXPECT_THROW(d.SpeedButton8Click(), EAbort); });
  EXPECT_EQ(UltimaMensagem(),
            "Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ");
  EXPECT_EQ(oferecidos, (std::vector<double>{95010, 96421, 96422, 96423}));
  Pesquisa(Escolhe("Número", 96421), [&] { d.SpeedButton8Click(); });
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 49.2);
  EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), 49.2);
  EXPECT_EQ(n.FieldByName("CODIGO_CLIENTE").AsFloat(), cliente);
  EXPECT_DOUBLE_EQ(Numero("SELECT TOTAL_PRODUTOS FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95005"),
                   49.2);
  const auto vinculo = [&](double bo) {
    return Valor(
               "SELECT NVL(SEQUENCIAL_NOTA_ENTRADA, 0) || '/' || NOTA_ENTRADA FROM "
               "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :B",
               {Variant(bo)})
        .AsString();
  };
  EXPECT_EQ(vinculo(96421), "95005/1");
  EXPECT_TRUE(d.cxDB_RegraFinanceira->isEnabled());
  Pesquisa(Escolhe("Número", 96422), [&] { d.SpeedButton8Click(); });
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 69.2);
  EXPECT_EQ(n.FieldByName("REGRA_FINANCEIRA_DEVOLUCAO").AsString(), "R");
  EXPECT_FALSE(d.cxDB_RegraFinanceira->isEnabled());
  ASSERT_EQ(d.Q_BO.RecordCount(), 2);
  EXPECT_EQ(d.Q_BO.FieldByName("TIPO_DEVOLUCAO").AsString(), "Integral");
  // The products value is the reports' while one is bound.
  d.DBEdit_ProdutosEnter();
  EXPECT_EQ(UltimaMensagem(),
            "Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia "
            "vinculado na Nota de Entrada ");
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 69.2);
  // Unbound: the first report's value leaves, then the card's report and its lock.
  for (auto [bo, resta, livre] :
       {std::tuple{96421.0, 20.0, false}, std::tuple{96422.0, 0.0, true}}) {
    ASSERT_TRUE(d.Q_BO.Locate("ID_BOLETIM_OCORRENCIA_DEV", {Variant(bo)}));
    dialogs_.Answer(ui::ModalResult::Yes);
    d.SpeedButton9Click();
    EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), resta) << bo;
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), resta) << bo;
    EXPECT_EQ(vinculo(bo), "0/0");
    EXPECT_EQ(d.cxDB_RegraFinanceira->isEnabled(), livre) << bo;
  }
  EXPECT_TRUE(d.Q_BO.IsEmpty());
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(15);
  d.DBEdit_ProdutosEnter();
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 0);
}

// "Recepção Produto": a reception of the supplier's entity and company is taken once; one whose
// announced invoice is already entered, or that another invoice names, is refused.
TEST_F(NotaEntrada, RecepcaoDeProdutoDaNota) {
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (96990, 'EMBALAGENS')");
  Exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 96990 WHERE CODIGO_FORNECEDOR = 9002");
  for (const char* r : {"96601, 1, 96990, 5501, '1'", "96602, 1, 96990, 18751, '1'",
                        "96603, 1, 96990, 5503, '1'", "96604, 2, 96990, 5504, '1'"})
    Exec(
        "INSERT INTO KAPRO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, "
        "ID_ENTIDADE, NUMERO_NOTA_ENTRADA, SERIE) VALUES (" +
        std::string(r) + ")");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_RECEPCAO_PRODUTO = 96603 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95007");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  std::vector<double> oferecidas;
  Pesquisa(Escolhe("Código Recepção", 96601, &oferecidas), [&] { d.SpeedButton7Click(); });
  EXPECT_EQ(oferecidas, std::vector<double>{96601});
  EXPECT_EQ(n.FieldByName("ID_RECEPCAO_PRODUTO").AsFloat(), 96601);
  for (double recusada : {96602.0, 96603.0, 96604.0, 96699.0}) {
    n.FieldByName("ID_RECEPCAO_PRODUTO").SetAsFloat(recusada);
    EXPECT_THROW(d.DBEdit16Exit(), EAbort) << recusada;
    EXPECT_EQ(UltimaMensagem(), "Recepção do Produto não informada no Sistema!");
    EXPECT_TRUE(n.FieldByName("ID_RECEPCAO_PRODUTO").IsNull());
  }
  // The invoice that names a reception keeps it.
  TF_Nota_Entrada_Detalhe_Novo& outra = Abre(95007);
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("ID_RECEPCAO_PRODUTO").AsFloat(), 96603);
  EXPECT_NO_THROW(outra.DBEdit16Exit());
}

// "Invoices": the invoice's expenses on export invoices, each link written at once, never two
// links to one invoice, and a sum above the invoice's total refused as it shows.
TEST_F(NotaEntrada, DespesasPorInvoice) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_INVOICE = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "INSERT INTO KAPRO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO) VALUES "
      "(9701, 1, 'EXPORTACAO CHILE')");
  Exec(
      "INSERT INTO KAPRO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (9711, "
      "9701, 'INV-2026-071')");
  Exec(
      "INSERT INTO KAPRO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (9712, "
      "9701, 'INV-2026-072')");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ASSERT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabInvoice)));
  data::Query& q = d.Q_NotaEntradaInvoice;
  auto liga = [&](double invoice, double valor) {
    d.SpeedButton4Click();
    entrada::EscolheInvoice(*conn_, q, Variant(invoice));
    q.FieldByName("VALOR").SetAsFloat(valor);
    q.Post();
  };
  liga(9711, 5000);
  EXPECT_EQ(q.FieldByName("NUMERO_INVOICE").AsString(), "INV-2026-071");
  EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "EXPORTACAO CHILE");
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE WHERE ID_INVOICE = 9711"),
            5000);
  EXPECT_THROW(liga(9711, 100), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta "
            "Nota de Entrada !");
  EXPECT_EQ(q.RecordCount(), 1);
  const size_t antes = dialogs_.Messages().size();
  liga(9712, 3872.5);
  EXPECT_EQ(dialogs_.Messages().size(), antes);  // equal to the total: no message
  EXPECT_EQ(d.valor_total_invoice, 8872.5);
  q.Edit();
  q.FieldByName("VALOR").SetAsFloat(4000);
  q.Post();
  EXPECT_EQ(UltimaMensagem(),
            "A soma das despesas por Invoice não pode ultrapassar o Valor Total da Nota! ");
  // Closing with a sum other than the total asks; No keeps the form open.
  dialogs_.Answer(ui::ModalResult::No);
  ui::CloseAction acao = ui::CloseAction::caHide;
  d.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caNone);
  EXPECT_EQ(UltimaMensagem(),
            "A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja "
            "continuar?");
  dialogs_.Answer(ui::ModalResult::Yes);
  d.SpeedButton6Click();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE "
                   "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001"),
            1);
}

// The payment protocol of closed invoice 95002: one band per title, laid out as the protocol
// form, and none for an invoice without titles.
TEST_F(NotaEntrada, ProtocoloDePagamento) {
  Exec(
      "UPDATE KAPRO_MAT.FORNECEDOR SET ENDERECO = 'RUA DAS INDUSTRIAS', NUMERO = '450', CEP = "
      "'13010-000', BAIRRO = 'CENTRO', NOME_VENDEDOR = 'MARCOS LIMA' WHERE CODIGO_FORNECEDOR = "
      "9002");
  Exec(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET OBSERVACAO = 'Pagar no vencimento.', "
      "CODIGO_EMPRESA_LOCAL = 1 WHERE SEQUENCIAL_TITULO_PAGAR = 95001");
  data::Query q(conn_.get());
  q.SQL.SetText(entrada::SqlProtocolo());
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(95002);
  q.Open();
  entrada::RelatorioProtocolo relatorio(q);
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string especie =
      Valor(
          "SELECT CODIGO_ESPECIE FROM KAPRO_FIN.ESPECIE_TITULO WHERE SEQUENCIAL_ESPECIE_TITULO = "
          "9101")
          .AsString();
  // The band's texts in the form's order, written from the layout.
  const std::string esperado = std::string(
                                   "Protocolo de Pagamento\n"
                                   "Chave:\n95001\n") +
                               especie +
                               "\n18690\n"
                               "Vencimento:\n07/01/2027\n"
                               "CNPJ:\n23.456.789/0001-04\n"
                               "Emissão:\n08/12/2026\n"
                               "Fornecedor:\n9002 - EMBALAGENS PAULISTA S.A.\n"
                               "Empresa:\n1\n"
                               "EMBALPAULISTA\n"
                               "Empresa Local\n1\n"
                               "RUA DAS INDUSTRIAS, 450\n"
                               "Banco:\n"  // the title names no bank: an empty value
                               "CEP 13010-000 - CENTRO - CAMPINAS - SP\n"
                               "Número Boleto:\n18690\n"
                               "Nota Entrada:\nNFE\n18690\n"
                               "Data Entrada:\n08/12/2026\n"
                               "1.800,00\n"
                               "Categoria:\n9501 - COMPRA DE EMBALAGENS\n"
                               "Valor Nota:\n1.800,00\n"
                               "Observações\nPagar no vencimento.\n"
                               "Vendedor:\nMARCOS LIMA\n"
                               "Banco:\n341 - Banco Itaú S.A.\n"
                               "Agência:\n0450\n"
                               "Dígito:\n0\n"
                               "Conta:\n11223\n"
                               "Dígito:\n4\n"
                               "Recepção\nConferência\nAutorização\n";
  EXPECT_EQ(relatorio.Pages()[0].Text(), esperado);
  // An invoice without titles has no protocol to print.
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  d.btnProtocolo->setEnabled(true);
  d.btnProtocoloClick();
  EXPECT_EQ(UltimaMensagem(), "Não existe Protocolo a ser impresso!");
}

// Supplier 9002 is also a client with open receivables: the first add compensates the two of
// the invoice's company and currency, chosen in the dialog, against its title; a second add
// without a choice ties the same receivables to its own title. A settled compensation shows
// what its transaction's receipts compensated.
TEST_F(NotaEntrada, CompensacaoComTitulosAReceber) {
  Exec(
      "UPDATE KAPRO_FIN.PARAMETROS SET UTILIZA_COMPENSACAO_FINANCEIRA = 1 WHERE CODIGO_EMPRESA = "
      "1");
  Exec(
      "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) SELECT 9002, 'EMBALAGENS "
      "CLIENTE' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE WHERE "
      "CODIGO_CLIENTE = 9002)");
  // Two open in company 1, one of company 2 (offered, not a candidate), one settled.
  for (const char* linha : {"95101, 1, 'CR-1', TRUNC(SYSDATE) + 20, 300, NULL",
                            "95102, 1, 'CR-2', TRUNC(SYSDATE) + 10, 200, NULL",
                            "95103, 2, 'CR-3', TRUNC(SYSDATE) + 5, 150, NULL",
                            "95104, 1, 'CR-4', TRUNC(SYSDATE) + 1, 90, TRUNC(SYSDATE)"})
    Exec(std::string("INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                     "CODIGO_EMPRESA, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, DATA_BAIXA, "
                     "CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, CODIGO_INDICE) VALUES (") +
         linha + ", 9002, 'DM', TRUNC(SYSDATE), 1)");
  EXPECT_EQ(entrada::ReceberEmAberto(*conn_, 9002), 650);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(d.pgcTitulos->isTabVisible(d.pgcTitulos->indexOf(d.tbsTituloReceber)));
  EXPECT_TRUE(d.Q_Titulo_Compensacao.IsEmpty());
  auto titulo = [this](double valor) {
    return [this, valor](QWidget* w) {
      auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
      ASSERT_NE(t, nullptr);
      data::DataSet& q = *t->MainTable;
      q.FieldByName("VALOR").SetAsFloat(valor);
      q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetValue(Variant(TDateTime(kHoje.Value + 28)));
      q.FieldByName("DATA_VENCIMENTO").SetValue(Variant(TDateTime(kHoje.Value + 28)));
      t->B_GravaClick();
    };
  };
  dialogs_.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento)
      .Then([this](QWidget* w) {
        auto* c = dynamic_cast<TF_Nota_Entrada_Detalhe_Titulos_Compensacao*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), "Adicionar Títulos a Receber");
        data::DataSet& q = c->Q_Titulo_Compensacao;
        std::vector<double> chaves;
        for (q.First(); !q.Eof(); q.Next())
          chaves.push_back(q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat());
        EXPECT_EQ(chaves, (std::vector<double>{95102, 95101}));
        EXPECT_THROW(c->btnAdicionaClick(), EAbort);
        EXPECT_EQ(UltimaMensagem(), "Não há Títulos selecionados!");
        c->b_MarcarTodosClick();
        EXPECT_EQ(c->QuantidadeSelecionados(), 2);
        c->b_InverterSelecaoClick();
        EXPECT_EQ(c->QuantidadeSelecionados(), 0);
        c->b_InverterSelecaoClick();
        c->btnAdicionaClick();
      })
      .Then(titulo(5000));
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  const double primeiro = Numero(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M'");
  ASSERT_NE(primeiro, 0);
  // One row per receivable, in due-date order, tied to the new title.
  EXPECT_EQ(
      Numero("SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO "
             "WHERE ID_NOTA_ENTRADA_COMPENSACAO = (SELECT MIN(ID_NOTA_ENTRADA_COMPENSACAO) "
             "FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001)"),
      95102);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND SEQUENCIAL_TITULO_PAGAR = :T",
                   {Variant(primeiro)}),
            2);
  EXPECT_EQ(d.Q_Titulo_Compensacao.RecordCount(), 2);

  // The second add compensates nothing new: the same receivables go with its title.
  dialogs_.Answer(ui::ModalResult::No);
  ui::ModalRunner segundo;
  segundo.Then(SemAdiantamento).Then(titulo(3872.5));
  d.b_add_vencimentoClick();
  EXPECT_TRUE(segundo.Done());
  const double outro = Numero(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M' AND SEQUENCIAL_TITULO_PAGAR <> :T",
      {Variant(primeiro)});
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND SEQUENCIAL_TITULO_PAGAR = :T",
                   {Variant(outro)}),
            2);
  EXPECT_EQ(d.Q_Titulo_Compensacao.RecordCount(), 2);

  // Receivable 95102 settled by transaction 77: its receipt in the transaction counts, another
  // receipt of the same receivable does not.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO SET ID_TRANSACAO_LIQUIDACAO = 77 WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 95102");
  Exec("INSERT INTO KAPRO_FIN.TRANSACAO_TITULO_RECEBER VALUES (1, 77, 95102)");
  Exec(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, VALOR_LIQUIDO) VALUES (95201, 95102, 120)");
  Exec(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, VALOR_LIQUIDO) VALUES (95202, 95102, 50)");
  Exec("INSERT INTO KAPRO_FIN.TRANSACAO_RECEBER_PAGAR VALUES (1, 77, 95201, NULL)");
  d.MostraCompensacao();
  ASSERT_TRUE(d.Q_Titulo_Compensacao.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(95102.0)}));
  EXPECT_EQ(d.Q_Titulo_Compensacao.FieldByName("VALOR_COMPENSADO").AsFloat(), 120);
  ASSERT_TRUE(d.Q_Titulo_Compensacao.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(95101.0)}));
  EXPECT_EQ(d.Q_Titulo_Compensacao.FieldByName("VALOR_COMPENSADO").AsFloat(), 0);
}

// Freight invoice 95004 of carrier supplier 9001, whose rule has three parcels: the titles
// are generated by the rule (shares rounded, the last the rest, due 15/30/45 days after the
// entry, the first approved under criterion 'S'), only while the configuration closes freight
// financially and the user may issue the category's species.
// Supplier 9001's carrier with a rule of three parcels (33.3333 %, 33.3333 %, 33.3334 %, due
// 15/30/45 days after the entry, criterion 'S'), the invoice category's species `especie`.
void RegraTransportadora(const std::function<void(const std::string&)>& exec, int especie) {
  exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (95901, 'PECUARIA BOA "
      "VISTA LTDA', 1)");
  exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 95901 WHERE CODIGO_FORNECEDOR = 9001");
  exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL, ID_TRANSP_PARAMETROS_REGRAS, CRITERIO_APROVACAO_PARCELAS) VALUES (95901, "
      "95901, 'TRANSPORTES DEMO', 7, 'S')");
  exec("INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (1, 7, 1, 33.3333, 15)");
  exec("INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (2, 7, 2, 33.3333, 30)");
  exec("INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (3, 7, 3, 33.3334, 45)");
  exec("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = " +
       std::to_string(especie) + " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9502");
}

TEST_F(NotaEntrada, ParcelasDaTransportadora) {
  RegraTransportadora([this](const std::string& sql) { Exec(sql); }, 9999);
  EXPECT_TRUE(entrada::ParcelasTransportadora(*conn_, 95004).empty()) << "configuration off";
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_FECHAMENTO_FIN_FRETE = 1");
  EXPECT_TRUE(entrada::ParcelasTransportadora(*conn_, 95001).empty()) << "not a freight invoice";
  ASSERT_EQ(entrada::ParcelasTransportadora(*conn_, 95004).size(), 3u);
  auto titulos = [this] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = "
        "95004");
  };
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  EXPECT_THROW(d.b_add_vencimentoClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Espécie de Título não permitida para o usuário! Por favor, verifique!");
  EXPECT_EQ(titulos(), 0);
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 9101 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9502");
  ui::ModalRunner runner;  // no form opens
  d.b_add_vencimentoClick();
  EXPECT_EQ(runner.Unscripted(), 0);
  struct Esperado {
    double valor;
    int dias;
    const char* aprovacao;
  };
  const Esperado esperados[] = {{213.33, 15, "A"}, {213.33, 30, "N"}, {213.34, 45, "N"}};
  auto st = conn_->Prepare(
      "SELECT T.VALOR, T.DATA_VENCIMENTO - N.DATA_ENTRADA, T.SITUACAO_APROVACAO, "
      "T.NUMERO_TITULO, T.ORIGEM FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
      "N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA WHERE T.SEQUENCIAL_NOTA_ENTRADA = "
      "95004 ORDER BY T.DATA_VENCIMENTO");
  st->Execute();
  for (const Esperado& e : esperados) {
    ASSERT_TRUE(st->Next());
    EXPECT_EQ(st->AsFloat(0), e.valor);
    EXPECT_EQ(std::lround(st->AsFloat(1)), e.dias);
    EXPECT_EQ(st->AsString(2), e.aprovacao);
    EXPECT_EQ(st->AsString(3), "3310");
    EXPECT_EQ(st->AsString(4), "M");
  }
  EXPECT_FALSE(st->Next());
  st->Close();
  EXPECT_EQ(d.Q_Titulo_Pagar.RecordCount(), 3);
  // The invoice is paid: nothing more to generate.
  EXPECT_EQ(entrada::ValorTituloAGerar(*conn_, 95004), 0);
}

// Freight invoice 95004 (640.00) with taxes withheld at source: a tax with a title of its own
// needs its title parameters for the company first; what the withheld taxes keep off (10.01
// of a tax without a title of its own; the 25.00 of one with a title of its own does not
// count) comes off the amount once, and the parcels share 629.99: 210.00, 210.00 and 209.99.
// Withheld taxes that take the whole amount leave no title.
TEST_F(NotaEntrada, ImpostosRetidosSaemUmaVezDasParcelas) {
  RegraTransportadora([this](const std::string& sql) { Exec(sql); }, 9101);
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_FECHAMENTO_FIN_FRETE = 1");
  Exec(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, RETENCAO_FONTE, "
      "GERA_TITULO_PAGAR, CONSIDERA_VALOR_FINANCEIRO) VALUES (31, 'IRRF', 1, 0, 0)");
  Exec(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, RETENCAO_FONTE, "
      "GERA_TITULO_PAGAR, CONSIDERA_VALOR_FINANCEIRO) VALUES (32, 'INSS RETIDO', 1, 1, 0)");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO) "
      "VALUES (95911, 95004, 31, 1, 640)");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO) "
      "VALUES (95912, 95004, 32, 1, 25)");
  auto titulos = [this] {
    std::vector<double> valores;
    auto st = conn_->Prepare(
        "SELECT VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 95004 ORDER "
        "BY DATA_VENCIMENTO");
    st->Execute();
    while (st->Next()) valores.push_back(st->AsFloat(0));
    return valores;
  };
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  ui::ModalRunner runner;  // no form opens
  d.b_add_vencimentoClick();
  EXPECT_EQ(UltimaMensagem(),
            "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro Tipo "
            "Imposto!\rTipo Imposto: \r32-INSS RETIDO");
  EXPECT_TRUE(titulos().empty());
  Exec(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO_TITULO (CODIGO_EMPRESA, CODIGO_TIPO_IMPOSTO) VALUES "
      "(1, 32)");
  d.b_add_vencimentoClick();
  EXPECT_TRUE(titulos().empty()) << "the withheld taxes take the whole amount";
  Exec(
      "UPDATE KAPRO_MAT.TRIBUTACAO_ENTRADA SET IMPOSTO_CREDITADO = 10.01 WHERE "
      "SEQUENCIAL_TRIBUTACAO_ENTRADA = 95911");
  d.b_add_vencimentoClick();
  EXPECT_EQ(titulos(), (std::vector<double>{210.00, 210.00, 209.99}));
  EXPECT_EQ(runner.Unscripted(), 0);
  // Each parcel carries its share of the invoice's cost distribution.
  EXPECT_EQ(Numero("SELECT SUM(C.VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR C JOIN "
                   "KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
                   "C.SEQUENCIAL_TITULO_PAGAR WHERE T.SEQUENCIAL_NOTA_ENTRADA = 95004"),
            629.99);
}

// Invoice 95001 delivers orders 2026/501, 502 and 503: adding a title first links the settled
// advance of 501 and the first advance of 503, skips the unsettled one of 502 and the second
// of 503, and stops once the linked advances reach the amount given.
TEST_F(NotaEntrada, AdiantamentosDasOrdensDeCompra) {
  for (int i = 1; i <= 3; ++i)
    Exec(
        "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
        "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, VALOR_ORDEM, "
        "VALOR_ENTREGUE) VALUES (9590" +
        std::to_string(i) + ", 95001, 2026, 50" + std::to_string(i) + ", 1000, 1000)");
  const double adt17 = Numero(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = "
      "'ADT-17'");
  ASSERT_NE(adt17, 0);
  Exec(
      "UPDATE KAPRO_FIN.ADIANTAMENTO_FORNECEDOR SET ANO_ORDEM_COMPRA = 2026, "
      "NUMERO_ORDEM_COMPRA = 501 WHERE SEQUENCIAL_TITULO_PAGAR = 95002");
  // 95003 unsettled (order 502), 95004 settled but second of order 503.
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
      "DATA_BAIXA) VALUES (95003, 1, 9002, 'ADT-2270', 'A', TRUNC(SYSDATE) + 5, 500, 500, NULL)");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
      "DATA_BAIXA) VALUES (95004, 1, 9002, 'ADT-2271', 'A', TRUNC(SYSDATE) + 60, 700, 700, "
      "TRUNC(SYSDATE))");
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (95902, 95003, "
      "2026, 502)");
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (95903, 95004, "
      "2026, 503)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (95904, "
      ":T, 2026, 503)",
      {Variant(adt17)});
  auto vinculados = [this] {
    std::set<double> t;
    auto st = conn_->Prepare(
        "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95001");
    st->Execute();
    while (st->Next()) t.insert(st->AsFloat(0));
    return t;
  };
  // Up to 1,000.00: the first order's advance reaches it, the third order is not looked at.
  EXPECT_EQ(entrada::VinculaAdiantamentoOrdemCompra(*conn_, 95001, 1000),
            (std::vector<std::string>{
                "Atenção! Adiantamento gerado a partir da Ordem de Compra 2026/501 incluído "
                "automaticamente.\rTítulo: ADT-2261 Valor Compensado: 2000,00"}));
  EXPECT_EQ(vinculados(), (std::set<double>{95002}));
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento).Then([](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MainTable->FieldByName("VALOR").AsFloat(), 5372.5);
    w->hide();  // leaves without storing
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  const auto m = dialogs_.Messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back().text,
            "Atenção! Adiantamento gerado a partir da Ordem de Compra 2026/503 incluído "
            "automaticamente.\rTítulo: ADT-17 Valor Compensado: 1500,00");
  EXPECT_EQ(vinculados(), (std::set<double>{95002, adt17}));
}

TEST_F(NotaEntrada, FreteRateadoECustosDistribuidos) {
  TF_Nota_Entrada_Detalhe_Novo& frete = Abre(95004);
  frete.b_rateia_freteClick();
  // 640 over products of 8450 and 1800: 527.61 and what is left.
  EXPECT_EQ(Numero("SELECT VALOR_FRETE FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
                   "ID_FRETE_NOTA_ENTRADA = 95001"),
            527.61);
  EXPECT_EQ(Numero("SELECT VALOR_FRETE FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
                   "ID_FRETE_NOTA_ENTRADA = 95002"),
            112.39);
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95004 AND ORIGEM = 'A' AND CODIGO_OBJETO_CUSTO = "
                   "9102"),
            640);

  Exec("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = TRUNC(SYSDATE) - 30");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& c = d.Q_DistribuicaoCusto;
  c.Insert();
  c.FieldByName("VALOR").SetAsFloat(1000);
  c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9101);
  c.Post();
  d.Grava();
  d.PageControl1->SetActivePage(d.TabSheetCusto);
  // The system's row takes what the typed one leaves.
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'A'"),
            7872.5);
  EXPECT_EQ(d.Q_DistribuicaoCusto.RecordCount(), 2);
  EXPECT_EQ(d.L_Distribuir->text().toStdString(), "A distribuir: 0,00");
  // The system's row cannot be deleted by hand.
  ASSERT_TRUE(c.Locate("ORIGEM", {Variant("A")}));
  d.b_ExcluiCustoClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            2);
}

TEST_F(NotaEntrada, FechaEReabre) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.b_conferir_notaClick();
  EXPECT_EQ(Situacao(95001), "F");
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("DESCRICAO_SITUACAO").AsString(), "FECHADA");
  EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Reabrir Nota");
  EXPECT_EQ(d.Tipo_Operacao, "I");
  EXPECT_FALSE(d.b_add_item->isEnabled());
  d.b_conferir_notaClick();
  EXPECT_EQ(Situacao(95001), "A");
  EXPECT_EQ(d.Tipo_Operacao, "D");
  EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Fechar Nota");
  // Saving with a changed number closes the invoice and writes one audit line.
  lista_->Q_Nota_Entrada.FieldByName("NOTA_ENTRADA").SetAsString("18735");
  d.B_GravaClick();
  EXPECT_EQ(Situacao(95001), "F");
  EXPECT_EQ(Valor("SELECT OBSERVACAO FROM KAPRO.LOG_KAPRO WHERE FORM = 'F_Nota_Entrada_Detalhe'")
                .AsString(),
            "(Alteração) Numero Antigo da Nota: 18734 - Numero Novo da Nota: 18735 - Usuário: "
            "DEMO - Data: 19/12/2026");

  // Items below the products (so also, with their taxes, below the invoice total): obligatory
  // divergences, the conference comes to the front and the divergence list is shown.
  TF_Nota_Entrada_Detalhe_Novo& div = Abre(95003);
  ui::ModalRunner runner;
  int linhas = -1;
  runner.Then([&](QWidget* w) {
    auto* lista = dynamic_cast<TF_Consulta_Divergencia_Detalhe_Novo*>(w);
    ASSERT_NE(lista, nullptr);
    linhas = lista->DBGrid1->Model()->rowCount();
    lista->Close();
  });
  div.b_conferir_notaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(linhas, 3);
  EXPECT_EQ(Situacao(95003), "D");
  EXPECT_EQ(div.EnviaWebHooks, "N");
  EXPECT_EQ(div.PageControl1->ActivePage(), div.TabSheetConferencia);
  EXPECT_EQ(div.Q_Compra.RecordCount(), 3);
  // A divergence written off stays written off when the invoice is validated again.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 5000 WHERE SEQUENCIAL_NOTA_ENTRADA = "
      "95003");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'R' WHERE TIPO = 'A' AND "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  entrada::ContextoFechamento ctx;
  const entrada::ResultadoFechamento r = entrada::FechaNota(*conn_, 95003, ctx);
  EXPECT_EQ(r.Situacao, "F");
  EXPECT_EQ(r.EnviaWebHooks, "S");

  // Leaving an invoice with divergences asks first; "No" keeps the form open.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'D' WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& aberta = Abre(95001);
  dialogs_.Answer(ui::ModalResult::No);
  ui::CloseAction acao = ui::CloseAction::caHide;
  aberta.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caNone);
  EXPECT_EQ(UltimaMensagem(),
            "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?");
  EXPECT_TRUE(aberta.Q_Item_Entrada.Active());
}

// The database's check of the items against the header: the items' merchandise before their
// discount against the products and services; IPI and ICMS ST in the item totals do not count.
TEST_F(NotaEntrada, ItensConferemComProdutosEServicos) {
  struct Caso {
    const char* nome;
    double mercadoria, desconto, total, produtos, servicos;
    bool diverge;
  } casos[] = {
      {"IPI e ST no total do item", 5000, 0, 5650, 5000, 0, false},
      {"desconto do item", 4800, 200, 4800, 5000, 0, false},
      {"serviço sem produtos", 900, 0, 900, 0, 900, false},
      {"mercadoria abaixo dos produtos", 4800, 0, 5000, 5000, 0, true},
      {"diferença de um centavo", 4999.99, 0, 4999.99, 5000, 0, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = :M, VALOR_DESCONTO_ITEM = :D, "
        "VALOR_TOTAL = :T WHERE SEQUENCIAL_NOTA_ENTRADA = 95003",
        {Variant(c.mercadoria), Variant(c.desconto), Variant(c.total)});
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = :P, VALOR_SERVICO = :S WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95003",
        {Variant(c.produtos), Variant(c.servicos)});
    Exec("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(95003); END;");
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95003 AND TIPO_DIVERGENCIA = 'IT'"),
              c.diverge ? 1 : 0);
  }
}

// The items with their IPI, ST, freight and other expenses, less the invoice discount's
// shares, against the invoice total: more than a cent apart is an obligatory divergence.
TEST_F(NotaEntrada, ItensComImpostosConferemComOTotal) {
  struct Caso {
    const char* nome;
    double total;
    bool diverge;
  } casos[] = {
      // 4800 + IPI 240 + ST 36 + freight 50 + expenses 30 - discount share 16 = 5140.
      {"confere", 5140, false},
      {"um centavo", 5140.01, false},
      {"dois centavos", 5139.98, true},
      {"total 10,00 acima", 5150, true},
  };
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 4800, VALOR_IPI = 240, VALOR_ICMS_ST "
      "= 36, VALOR_FRETE = 50, DESPESAS_ACESSORIAS = 30, DESCONTO_NOTA = 16 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = :T WHERE SEQUENCIAL_NOTA_ENTRADA = 95003",
        {Variant(c.total)});
    Exec("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(95003); END;");
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95003 AND TIPO_DIVERGENCIA = 'VT' AND TIPO = 'O'"),
              c.diverge ? 1 : 0);
  }
}

TEST_F(NotaEntrada, ChaveCanceladaRecusada) {
  teste::ServicoFalso servico;
  const std::string endereco = servico.Endereco();
  const std::string porta = endereco.substr(endereco.rfind(':') + 1);
  Exec("DELETE FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1");
  Exec(
      "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, "
      "XML_USUARIO, XML_SENHA, EDOC_DELIMITADOR) VALUES (1, 'http://127.0.0.1', " +
      porta + ", 'FRIGO', 'edoc', 'se;nha&x', '|')");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET CONSULTA_CHAVE_ACESSO_SEFAZ = 1");
  servico.Responde("POST", "/XmlDbWS.dll/soap/IJXQ", {200, Envelope(Nota(kChave, "CANCELADA"))});
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.ServicosSefaz = entrada::ServicosReais(endereco);
  lista_->Q_Nota_Entrada.FieldByName("CHAVE_ACESSO_NFE").SetAsString(kChave);
  // Leaving the key edit consults it; leaving it again unchanged does not.
  d.DBEdit_ChaveAcessoNFeExit();
  d.DBEdit_ChaveAcessoNFeExit();
  EXPECT_EQ(UltimaMensagem(),
            "Não é permitido gravar essa Nota pois ela se encontra CANCELADA na SEFAZ! Por favor, "
            "verifique!");
  EXPECT_EQ(d.ChaveSefaz.ErroChaveAcessoSefaz, "CANCELADA");
  EXPECT_EQ(d.LblResultadoSefaz->text().toStdString(), "Nota Cancelada na SEFAZ!");
  const auto pedidos = servico.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Cabecalho("SOAPAction"), "\"urn:U_JXQ-IJXQ#ConsultaNotasDestinadas\"");
  EXPECT_NE(pedidos[0].Corpo.find("<customwhere xsi:type=\"xsd:string\"> chave like '" +
                                  std::string(kChave) + "'</customwhere>"),
            std::string::npos);
  EXPECT_NE(pedidos[0].Corpo.find("<datainicial xsi:type=\"xsd:string\">16/12/2026</datainicial>"),
            std::string::npos);
  // The save refuses the cancelled key and stores nothing.
  EXPECT_THROW(d.Grava(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Não é permitido gravar essa Nota com a Chave de acesso " + std::string(kChave) +
                " pois ela se encontra com a situação CANCELADA, na SEFAZ! Por favor,verifique! ");
  EXPECT_TRUE(Valor("SELECT CHAVE_ACESSO_NFE FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                    "SEQUENCIAL_NOTA_ENTRADA = 95001")
                  .IsNullOrEmpty());

  // At the close, the authority's cancelled code refuses it and the inbox keeps the situation.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET VALIDA_SITUACAO_NE_FECHAMENTO = 1");
  Exec(std::string("UPDATE KAPRO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = '") + kChave +
       "' WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(std::string("INSERT INTO KAPRO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, "
                   "CODIGO_EMPRESA, CHAVE, SITUACAO_NFE) VALUES (1, 1, '") +
       kChave + "', 'AUTORIZADA')");
  // Without the fiscal components the close cannot check the key and says so.
  EXPECT_THROW(entrada::FechaNota(*conn_, 95001, entrada::ContextoFechamento()), Exception);
  auto componente = std::make_shared<entrada::ComponenteFiscalSimulado>();
  entrada::ContextoFechamento ctx;
  ctx.Componentes = entrada::ComponentesSimulados(componente);
  componente->SituacaoNFe = "3";
  try {
    entrada::FechaNota(*conn_, 95001, ctx);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()), "Nota de Entrada 18734, Chave de Acesso " +
                                         std::string(kChave) +
                                         " não pode ser fechada, pois encontra-se com a situação "
                                         "na sefaz de CANCELADA!");
  }
  EXPECT_EQ(componente->Chamadas, std::vector<std::string>{"consulta " + std::string(kChave)});
  EXPECT_EQ(Valor("SELECT SITUACAO_NFE FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
                  {Variant(std::string(kChave))})
                .AsString(),
            "CANCELADA");
  // An answer that is no authorised status, or no XML at all, is not a check: the close waits
  // for a retry and the inbox keeps its situation.
  Exec("UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'AUTORIZADA' WHERE CHAVE = '" +
       std::string(kChave) + "'");
  for (const std::string resposta :
       {"<retDistDFeInt><cStat>656</cStat><xMotivo>Consumo Indevido</xMotivo></retDistDFeInt>",
        "<retDistDFeInt><cStat>"}) {
    componente->RespostaConsulta = resposta;
    EXPECT_THROW(entrada::FechaNota(*conn_, 95001, ctx), entrada::ERecusaNota) << resposta;
  }
  EXPECT_EQ(Valor("SELECT SITUACAO_NFE FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
                  {Variant(std::string(kChave))})
                .AsString(),
            "AUTORIZADA");
  // Authorised: the recipient's confirmation goes first; a refused event stops the close, and
  // a key confirmed elsewhere before (573, duplicate event) is confirmed.
  componente->RespostaConsulta.clear();
  componente->SituacaoNFe = "1";
  componente->SituacaoManifesto = "494";
  componente->MotivoManifesto = "Rejeição: Chave de Acesso inexistente";
  componente->Chamadas.clear();
  try {
    entrada::FechaNota(*conn_, 95001, ctx);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()), "Nota de Entrada 18734, Chave de Acesso " +
                                         std::string(kChave) +
                                         " não pode ser manifestada pelo seguinte motivo: "
                                         "Rejeição: Chave de Acesso inexistente!");
  }
  EXPECT_EQ(componente->Chamadas.back(), "manifesto " + std::string(kChave));
  EXPECT_EQ(Situacao(95001), "A");
  componente->SituacaoManifesto = "573";
  EXPECT_EQ(entrada::FechaNota(*conn_, 95001, ctx).Situacao, "F");
  EXPECT_EQ(Valor("SELECT EVENTO || '/' || USUARIO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                  "CHAVE_ACESSO = :C",
                  {Variant(kChave)})
                .AsString(),
            "1/DEMO");
  EXPECT_NE(Valor("SELECT WEBSERVICE_RETORNO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                  "CHAVE_ACESSO = :C",
                  {Variant(kChave)})
                .AsString()
                .find("<cStat>573</cStat>"),
            std::string::npos);
  // The key is confirmed once: closing again after a reopening consults it but sends nothing.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'A' WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  componente->Chamadas.clear();
  EXPECT_EQ(entrada::FechaNota(*conn_, 95001, ctx).Situacao, "F");
  EXPECT_EQ(componente->Chamadas, std::vector<std::string>{"consulta " + std::string(kChave)});
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = '" +
                   std::string(kChave) + "'"),
            1);
  // A CT-e is consulted by its own key and never manifested.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'A', ESPECIE = 'CTE' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  componente->Chamadas.clear();
  componente->SituacaoCTe = "101";
  EXPECT_THROW(entrada::FechaNota(*conn_, 95001, ctx), entrada::ERecusaNota);
  EXPECT_EQ(componente->Chamadas, std::vector<std::string>{"ct " + std::string(kChave)});
  EXPECT_EQ(Situacao(95001), "A");
}

TEST_F(NotaEntrada, ConsultaDaChaveContraOServicoFalso) {
  teste::ServicoFalso servico;
  entrada::ParametrosEDoc p;
  const std::string endereco = servico.Endereco();
  p.Host = Variant("http://127.0.0.1");
  p.Porta = Variant(endereco.substr(endereco.rfind(':') + 1));
  p.Grupo = Variant("FRIGO");
  p.Usuario = Variant("edoc");
  p.Senha = Variant("se;nha&x\r\nX: 1");
  p.Delimitador = Variant("|");
  p.Cnpj = "11222333000181";
  const Variant entrada(TDateTime(kHoje.Value)), emissao(TDateTime(kHoje.Value - 3));
  struct Caso {
    const char* nome;
    std::vector<std::string> consultas;  // answers of the consult, in order
    const char* sincronizacao;           // answer of the synchronisation ("" none expected)
    entrada::Marca sinal;
    const char* erro;
    const char* dialogo;
  };
  const Caso casos[] = {
      {"autorizada",
       {Envelope(Nota(kChave, "AUTORIZADA"))},
       "",
       entrada::Marca::Autorizada,
       "N",
       ""},
      {"denegada",
       {Envelope(Nota(kChave, "DENEGADA"))},
       "",
       entrada::Marca::Problema,
       "DENEGADA",
       "Não é permitido gravar essa Nota pois ela se encontra DENEGADA na SEFAZ! Por favor, "
       "verifique!"},
      {"não localizada",
       {Envelope(""), Envelope("")},
       "137|Nada a sincronizar",
       entrada::Marca::Problema,
       "NÃO LOCALIZADA",
       "Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram "
       "sincronizados!\rPor favor, informe a Data de Entrada e Emissão da nota, verifique "
       "clicando no botão\r\"Sincronizar com SEFAZ\" e repita a operação! "},
      {"localizada depois da sincronização",
       {Envelope(""), Envelope(Nota(kChave, "AUTORIZADA"))},
       "138|Mais documentos",
       entrada::Marca::Autorizada,
       "N",
       ""},
      {"consumo indevido",
       {Envelope("")},
       "656|Consumo indevido",
       entrada::Marca::Nenhuma,
       "NÃO LOCALIZADA",
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::ServicoFalso s;
    for (const std::string& r : c.consultas) s.Responde("POST", "/XmlDbWS.dll/soap/IJXQ", {200, r});
    s.Responde("POST", "/ManagerAPIWeb/nfe/envia", {200, c.sincronizacao});
    entrada::ParametrosEDoc ps = p;
    const std::string e = s.Endereco();
    ps.Porta = Variant(e.substr(e.rfind(':') + 1));
    entrada::EstadoChave estado;
    const entrada::ResultadoChave r = entrada::ConsultaSituacaoChave(
        ps, kChave, entrada, emissao, estado, entrada::ServicosReais(e));
    EXPECT_EQ(r.Sinal, c.sinal);
    EXPECT_EQ(estado.ErroChaveAcessoSefaz, c.erro);
    EXPECT_EQ(r.Dialogo, c.dialogo);
    const auto pedidos = s.Pedidos();
    bool sincronizou = false;
    for (const auto& pedido : pedidos) {
      if (pedido.Caminho != "/ManagerAPIWeb/nfe/envia") continue;
      sincronizou = true;
      // The credentials travel in the one cookie line: no setting adds a header.
      EXPECT_EQ(pedido.Cabecalho("X"), "");
      EXPECT_EQ(pedido.Corpo, "arquivo=Documento%3Ddfe");
    }
    EXPECT_EQ(sincronizou, std::string(c.sincronizacao) != "");
  }
  // Every credential goes encoded: no setting adds a cookie field or a header line.
  EXPECT_EQ(entrada::ConfiguraServidorXML(p).Cookie,
            "ManagerAPIWeb=cnpj=11222333000181&grupo=FRIGO&usuario=edoc&senha=se%3Bnha%26x%0D%"
            "0AX%3A%201;");
  EXPECT_EQ(entrada::ConfiguraServidorXML(p).ServerURL, "http://127.0.0.1:" + p.Porta.AsString());
  // A key with anything but digits is never consulted.
  entrada::EstadoChave estado;
  entrada::ServicosChave nenhum;
  EXPECT_EQ(
      entrada::ConsultaSituacaoChave(p, "3526' OR '1'='1", entrada, emissao, estado, nenhum).Sinal,
      entrada::Marca::Nenhuma);
  // A malformed answer and a service that cannot be reached raise.
  servico.Responde("POST", "/XmlDbWS.dll/soap/IJXQ", {200, "<html>erro interno</html>"});
  EXPECT_THROW(entrada::ClienteXmlDb(endereco).ConsultaNotasDestinadas("G", "1", "a", "b", 50, ""),
               Exception);
  servico.Responde("POST", "/XmlDbWS.dll/soap/IJXQ",
                   {500,
                    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/"
                    "envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault><faultstring>Grupo "
                    "inexistente</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></"
                    "SOAP-ENV:Envelope>"});
  try {
    entrada::ClienteXmlDb(endereco).ConsultaNotasDestinadas("G", "1", "a", "b", 50, "");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "O serviço de XML recusou a consulta: Grupo inexistente");
  }
  EXPECT_THROW(entrada::ClienteXmlDb("http://127.0.0.1:1")
                   .ConsultaNotasDestinadas("G", "1", "a", "b", 50, ""),
               net::ENetError);
  // A missing setting: the label's warning, and the request does not go out.
  entrada::ParametrosEDoc sem = p;
  sem.Delimitador = Variant::Null();
  EXPECT_EQ(entrada::ConfiguraServidorXML(sem).Aviso, "Atenção! Delimitador não configurado!");
  sem.Host = Variant::Null();
  EXPECT_EQ(entrada::ConfiguraServidorXML(sem).Aviso, "Atenção! Delimitador não configurado!");
  EXPECT_THROW(entrada::ConsultaSituacaoChave(sem, kChave, entrada, emissao, estado, nenhum),
               Exception);
}

TEST(SincronizacaoSefaz, RespostasPorCodigo) {
  const struct {
    const char* resposta;
    const char* rotulo;
    bool vermelho, consulta;
    entrada::Marca sinal;
  } casos[] = {
      {"138|x", "Existem mais documentos, por favor repita a operação.", true, true,
       entrada::Marca::Nenhuma},
      {"137|x", "Sincronismo OK. Não existem mais documentos para sincronizar.", false, true,
       entrada::Marca::Nenhuma},
      {"656|x", "Consumo indevido, tente mais tarde.", true, false, entrada::Marca::Nenhuma},
      {"EXCEPTION,EspdAPIWebAuthenticationException,Senha inválida", "Senha inválida", true, false,
       entrada::Marca::Problema},
      {"539|Duplicidade|de chave", "539\rDuplicidade\rde chave", true, false,
       entrada::Marca::Problema},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    bool consulta = false;
    const entrada::ResultadoChave r = entrada::InterpretaSincronizacao(c.resposta, "|", consulta);
    EXPECT_EQ(r.Rotulo, c.rotulo);
    EXPECT_EQ(r.Vermelho, c.vermelho);
    EXPECT_EQ(consulta, c.consulta);
    EXPECT_EQ(r.Sinal, c.sinal);
  }
}

TEST_F(NotaEntrada, DivergenciaBaixadaPeloWorkflow) {
  // Only the purchase-order warning remains: the close leaves warnings.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 5000 WHERE SEQUENCIAL_NOTA_ENTRADA = "
      "95003");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 1");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  {
    // The divergence list comes up and is closed.
    ui::ModalRunner runner;
    d.b_conferir_notaClick();
    EXPECT_EQ(runner.Unscripted(), 1);
  }
  ASSERT_EQ(Situacao(95003), "V");
  EXPECT_TRUE(d.b_baixar->isEnabled());
  d.PedeJustificativa = [] {
    return std::optional<std::string>("Diferença aceita pelo comprador");
  };
  d.b_baixarClick();
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || USUARIO FROM KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW "
                  "WHERE SEQUENCIAL_NOTA_ENTRADA = 95003")
                .AsString(),
            "P/DEMO");
  EXPECT_EQ(Situacao(95003), "V");
  // While the request waits, nothing of the invoice may change.
  EXPECT_TRUE(d.Bloqueado);
  EXPECT_FALSE(d.B_Grava->isEnabled());
  EXPECT_THROW(d.Grava(), EAbort);
  EXPECT_THROW(d.B_NovoClick(), EAbort);
  // The approver approves; the form is free again and the write-off closes the invoice.
  Exec("UPDATE KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW SET SITUACAO = 'A'");
  d.verificaWorkflow();
  EXPECT_FALSE(d.Bloqueado);
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 0");
  d.b_baixarClick();
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || USUARIO_BAIXA_DIVERGENCIA || '/' || "
                  "JUSTIFICATIVA_BAIXA_DIVERGEN FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95003")
                .AsString(),
            "F/DEMO/Diferença aceita pelo comprador");
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("DESCRICAO_SITUACAO").AsString(), "FECHADA");

  // An obligatory divergence is never written off, by either road.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 4800 WHERE SEQUENCIAL_NOTA_ENTRADA = "
      "95003");
  entrada::ContextoFechamento ctx;
  EXPECT_THROW(entrada::BaixaDivergencias(*conn_, 95003, "x", ctx), entrada::ERecusaNota);
  EXPECT_THROW(entrada::SolicitaBaixaWorkflow(*conn_, 95003, "x"), entrada::ERecusaNota);
}

// No payable title while a line that must be distributed is not distributed to the cent: the
// line's value less its share of the invoice discount (when the header has one) plus freight
// and expenses, against its distribution lines.
TEST_F(NotaEntrada, TitulosRecusadosComRateioDivergente) {
  struct Caso {
    const char* nome;
    double distribuido, descontoNota, descontosCabecalho, frete;
    const char* divergentes;
  } casos[] = {
      {"distribuído por inteiro", 6400, 0, 0, 0, ""},
      {"um centavo a menos", 6399.99, 0, 0, 0, "95001"},
      {"desconto da nota no item", 6300, 100, 100, 0, ""},
      {"desconto do item sem desconto na nota", 6300, 100, 0, 0, "95001"},
      {"frete do item", 6450, 0, 0, 50, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = :V WHERE "
        "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101",
        {Variant(c.distribuido)});
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = :D, VALOR_FRETE = :F WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = 95001",
        {Variant(c.descontoNota), Variant(c.frete)});
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DESCONTOS = :D WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
        {Variant(c.descontosCabecalho)});
    EXPECT_EQ(entrada::DivergenciaRateioItens(*conn_, 95001), c.divergentes);
  }
  // Through the form: the message, and no title.
  Exec(
      "UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = 3200 WHERE "
      "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  const double titulos =
      Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  EXPECT_THROW(d.b_add_vencimentoClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Existem os itens (95001) com divergência de rateio de custo. Necessário ajustar antes "
            "de adicionar os títulos a pagar!");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = "
                   "95001"),
            titulos);
}

// A changed header discount spreads over the lines again: each line's share and ICMS, the manual
// marks and releases cleared, its distribution moved by the share and its unit cost corrected;
// a line edited by hand asks first, and "No" puts the typed totals back.
TEST_F(NotaEntrada, DescontoDoCabecalhoRecalculaAsLinhas) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  if (n.State() == data::DataSetState::Browse) n.Edit();
  // Expenses need products or services.
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(0);
  n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(10);
  d.new_total_produtos = 0;
  EXPECT_THROW(d.DBEdit_DespesasExit(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!");
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(8450);
  n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(0);
  d.new_total_produtos = d.old_total_produtos = 8450;
  d.new_despesas_acessorias = 0;

  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET TRIBUTACAO_ALTERADA_MANUAL = 1, LIBERADO_VALOR_ICMS_NFE "
      "= 1 WHERE SEQUENCIAL_ITEM_ENTRADA = 95002");
  n.FieldByName("DESCONTOS").SetAsFloat(100);
  dialogs_.Answer(ui::ModalResult::No);
  d.DBEdit8Exit();
  EXPECT_DOUBLE_EQ(n.FieldByName("DESCONTOS").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESCONTO_NOTA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   0);

  n.FieldByName("DESCONTOS").SetAsFloat(100);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.DBEdit8Exit();
  EXPECT_DOUBLE_EQ(d.old_descontos, 100);
  // 6,400.00 and 2,050.00 of 8,450.00 take 75.74 and 24.26 of the discount.
  EXPECT_EQ(Valor("SELECT DESCONTO_NOTA || '/' || BASE_CALCULO_ICMS || '/' || VALOR_ICMS_NFE FROM "
                  "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 95001")
                .AsString(),
            Valor("SELECT 75.74 || '/' || 6324.26 || '/' || 758.91 FROM DUAL").AsString());
  EXPECT_EQ(Valor("SELECT DESCONTO_NOTA || '/' || TRIBUTACAO_ALTERADA_MANUAL || '/' || "
                  "LIBERADO_VALOR_ICMS_NFE FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                  "SEQUENCIAL_ITEM_ENTRADA = 95002")
                .AsString(),
            Valor("SELECT 24.26 || '/0/0' FROM DUAL").AsString());
  // The distribution follows the share; the unit cost keeps the credits out and the share in:
  // 6,400.00 + 320.00 - (758.91 + 320.00 + 105.60 + 486.40) - 75.74 over 2,000.
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101"),
                   6324.26);
  EXPECT_NEAR(Numero("SELECT VALOR_UNITARIO FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                     "SEQUENCIAL_ITEM_ENTRADA = 95001"),
              4973.35 / 2000, 1e-9);
  // The same values again change nothing.
  d.DBEdit8Exit();
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101"),
                   6324.26);

  // A cent the spread left over goes to the largest line and its last distribution line.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = 24.25 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95002");
  entrada::CabecalhoRecalculo c;
  c.Produtos = 8450;
  c.Descontos = 100;
  entrada::AjustaDiferencaRateioNota(*conn_, 95001, c);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESCONTO_NOTA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   75.75);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101"),
                   6324.25);
  // Lines that do not make the header's products take nothing.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = 75.74 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  c.Produtos = 8500;
  entrada::AjustaDiferencaRateioNota(*conn_, 95001, c);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESCONTO_NOTA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   75.74);
}

TEST_F(NotaEntrada, NotasDeProdutorRelacionadas) {
  // Producer note 951 of cattle order 951 (supplier 9002's entity), received twice; a row
  // without a reception takes the first one's freight, a row with one its own; a typed-in
  // note shows its producer and property.
  const Variant entidade = Valor(
      "SELECT ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE "
      "CODIGO_FORNECEDOR = 9002");
  ASSERT_FALSE(entidade.IsNullOrEmpty());
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, TIPO_FRETE) "
      "VALUES (951, :E, 'C')",
      {entidade});
  Exec(
      "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
      "VALOR_FRETE) VALUES (9511, 951, 350)");
  Exec(
      "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
      "VALOR_FRETE) VALUES (9512, 951, 120)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, "
      "ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, ESPECIE, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, "
      "DATA_EMISSAO, VALOR_TOTAL) VALUES (951, 951, :E, 'NFP', '2', 4410, TO_DATE('05/12/2026 "
      "10:30', 'DD/MM/YYYY HH24:MI'), 48000)",
      {entidade});
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, CODIGO_ENTIDADE) VALUES "
      "(9591, 'JOAO PECUARISTA', '12345678909', 591)");
  Exec(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO) VALUES (9591, "
      "'FAZENDA BOA VISTA')");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, ID_NOTA_FISCAL_PRODUTOR) VALUES (95901, 95001, 'R', 951)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO) VALUES "
      "(95902, 95001, 'R', 951, 9512)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, VALOR_RATEIO, NP_MODELO_DOCUMENTO_FISCAL, NP_ESPECIE, "
      "NP_NUMERO_NOTA_FISCAL_PRODUTOR, NP_SERIE, NP_ID_PROPRIEDADE_RURAL, NP_ID_ENTIDADE, "
      "NP_DATA_EMISSAO) VALUES (95903, 95001, 'P', 1500, 4, 'NFP', 77, '1', 9591, 9591, "
      "TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
  data::Query q(conn_.get());
  q.SQL.SetText(entrada::kSqlDocumentosRelacionados);
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(95001);
  q.Open();
  std::map<double, std::string> linhas;
  for (q.First(); !q.Eof(); q.Next()) {
    std::string l;
    for (const char* c : {"TIPO", "ESPECIE", "NUMERO_DOCUMENTO", "DESCRICAO_NOTA",
                          "ID_RECEBIMENTO_GADO", "VALOR_FRETE", "VALOR_TOTAL", "VALOR_RATEIO",
                          "CLIENTE_FORNECEDOR", "CODIGO_ENTIDADE", "DESC_PROPRIEDADE_RURAL"})
      l += q.FieldByName(c).AsString() + "|";
    linhas[q.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").AsFloat()] = l;
  }
  const std::string fornecedor =
      Valor("SELECT RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9002")
          .AsString();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[95901],
            "Recebimento|NFP|4410|4410 - 05/12/2026|9511|350|48000|0|" + fornecedor + "|||");
  EXPECT_EQ(linhas[95902],
            "Recebimento|NFP|4410|4410 - 05/12/2026|9512|120|48000|0|" + fornecedor + "|||");
  EXPECT_EQ(linhas[95903],
            "Nota Fiscal Produtor|NFP|77|||0|1500|1500|JOAO PECUARISTA|591|FAZENDA BOA VISTA|");
}

TEST_F(NotaEntrada, PesosDaNotaPelosProdutos) {
  // 80 bundles of boxes at 2.5 kg, each bundle of 25 boxes wrapped at 0.01 kg a box, a 0.5 kg
  // packaging and a 0.2 kg collective one; 250 kg of film by their own weight.
  Exec(
      "INSERT INTO KAPRO_VEN.EMBALAGEM (CODIGO_EMBALAGEM, DESCRICAO, PESO) VALUES (951, "
      "'FARDO', 0.5)");
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET PESO_LIQUIDO = 2.5, APURACAO_QUANTIDADE_EXPEDIDA = 0, "
      "QUANTIDADE_EMBALAGEM = 25, EMBALAGEM_INDIVIDUAL = 0.01, EMBALAGEM_COLETIVA = 0.2, "
      "CODIGO_EMBALAGEM = 951 WHERE CODIGO_PRODUTO = 95101");
  Exec(
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (95102, "
      "'FILME', 95002)");
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET QUANTIDADE_CAIXA = 80 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  entrada::PesosNota p = entrada::PesoNota(*conn_, 95001);
  EXPECT_DOUBLE_EQ(p.Liquido.AsFloat(), 450);
  EXPECT_DOUBLE_EQ(p.Bruto.AsFloat(), 450.95);
  // Counted by the quantity shipped: the boxes' own quantity.
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET APURACAO_QUANTIDADE_EXPEDIDA = 1 WHERE CODIGO_PRODUTO = "
      "95101");
  EXPECT_DOUBLE_EQ(entrada::PesoNota(*conn_, 95001).Liquido.AsFloat(), 2250);
  // No line with a product: no weight.
  p = entrada::PesoNota(*conn_, 95002);
  EXPECT_TRUE(p.Liquido.IsNull() && p.Bruto.IsNull());
}

TEST_F(NotaEntrada, CustoMedioDaNotaImportada) {
  // The first line's situations decide: all three keeping their taxes out of the cost leave
  // the unit costs; any one keeping it in (or not registered) computes them again: 6,400.00 +
  // IPI 320.00 less the credited ICMS 768.00, IPI, PIS 105.60 and COFINS 486.40, over 2,000.
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, "
      "CODIGO_TIPO_TRIBUTACAO) VALUES ('T1', 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, "
      "CODIGO_TIPO_TRIBUTACAO) VALUES ('T2', 2)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
      "CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('T2', 2, 0)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
      "CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('T3', 2, 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
      "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('T1', 1, 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
      "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('T2', 1, 0)");
  const struct {
    const char *ipi, *icms, *pis;
    bool recalcula;
  } casos[] = {
      {"T2", "T2", "T1", false}, {"T1", "T2", "T1", true}, {"XX", "T2", "T1", true},
      {"T2", "T3", "T1", true},  {"T2", "XX", "T1", true}, {"T2", "T2", "T2", true},
      {"T2", "T2", "XX", true},
  };
  for (const auto& c : casos) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 9, SITUACAO_TRIBUTARIA_IPI = :IPI, "
        "CODIGO_SITUACAO_TRIBUTARIA = :ICMS, SITUACAO_TRIBUTARIA_PIS = :PIS WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = 95001",
        {Variant(c.ipi), Variant(c.icms), Variant(c.pis)});
    entrada::AtualizaCustoMedioUnitario(*conn_, 95001);
    EXPECT_NEAR(Numero("SELECT VALOR_UNITARIO FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                       "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                c.recalcula ? 2.52 : 9, 1e-9)
        << c.ipi << " " << c.icms << " " << c.pis;
  }
}

TEST_F(NotaEntrada, WebhookFalhaDepoisDeGravar) {
  teste::ServicoFalso servico;
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (1, "
      "'QuorvaneWebhooks', '" +
      servico.Endereco() + "/webhooks/reclassificacao')");
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
      "NOME_RECURSO) VALUES (1, 1, 'Reclassificacao')");
  servico.Responde("POST", "/webhooks", {503, "indisponível"});
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.b_conferir_notaClick();
  // The close is stored; the post failed and waits for the next save.
  EXPECT_EQ(Situacao(95001), "F");
  EXPECT_EQ(d.EnviaWebHooks, "S");
  EXPECT_EQ(UltimaMensagem().rfind("Erro ao comunicar com o WebHooks ", 0), 0u) << UltimaMensagem();
  EXPECT_NE(UltimaMensagem().find("o envio será repetido na próxima gravação"), std::string::npos);
  servico.Responde("POST", "/webhooks", {200, "OK"});
  d.Grava();
  EXPECT_EQ(d.EnviaWebHooks, "N");
  const auto pedidos = servico.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].Corpo,
            "{\"AId_Reclassificacao\":\"95001\",\"AOperacao\":\"I\",\"ATipoReclassificacao\":"
            "\"NF\",\"AJsonRetorno\":\"N\"}");
  // A deletion never posts.
  EXPECT_EQ(servico.Pedidos().size(), 2u);
}

// The text values the first-generation search offers in one of its columns, then the pick of
// `escolhe` there.
ui::ModalRunner::Step EscolheTexto(const std::string& coluna, const std::string& escolhe,
                                   std::vector<std::string>* oferecidos) {
  return [=](QWidget* w) {
    auto* p = dynamic_cast<TF_PesquisaGlobal*>(w);
    ASSERT_NE(p, nullptr) << w->objectName().toStdString();
    data::Query& q = p->Query;
    for (q.First(); !q.Eof(); q.Next()) oferecidos->push_back(q.FieldByName(coluna).AsString());
    if (q.Locate(coluna, {Variant(escolhe)}))
      p->B_OK->Click();
    else
      p->B_Cancela->Click();
  };
}

// Purchase orders of the supplier group: the search offers the pending ones not held by an
// open invoice; a linked order becomes item lines and the header's totals; the checks at the
// post refuse another supplier's order, one issued after the invoice and a second order where
// the parameters allow one; the order history shows for an item of a linked order.
TEST_F(NotaEntrada, OrdensDeCompraDaNota) {
  const std::string cgc =
      Valor("SELECT CGC FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9002").AsString();
  ASSERT_FALSE(cgc.empty());
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, CGC_MATRIZ) VALUES "
      "(97001, 'EMBALAGENS FILIAL', '11111111000290', :M)",
      {Variant(cgc)});
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC) VALUES (97002, "
      "'OUTRO FORNECEDOR', '22222222000100')");
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, TIPO_MATERIAL) "
      "VALUES (97101, 'FITA ADESIVA', 'UN', 'M')");
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, TIPO_MATERIAL) "
      "VALUES (97102, 'MONTAGEM DE PALETES', 'UN', 'S')");
  Exec(
      "UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET CONSIDERA_DESC_OC_NE = 1 WHERE CODIGO_EMPRESA = 1");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET GERAR_ITEM_ENTRADA = 1");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = TRUNC(SYSDATE) - 3 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  // Invoice 95001 is of 16/12/2026. 9701: the branch's; 9702: another supplier's; 9703: issued
  // after the invoice; 9704: held by the open invoice 95007; 9705: written off.
  for (const char* o : {"9701, 97001, 'OC-9701', TRUNC(SYSDATE) - 5, 80, 4, 6, 2.5, NULL",
                        "9702, 97002, 'OC-9702', TRUNC(SYSDATE) - 5, 10, 0, 0, 0, NULL",
                        "9703, 9002, 'OC-9703', TRUNC(SYSDATE) - 2, 10, 0, 0, 0, NULL",
                        "9704, 9002, 'OC-9704', TRUNC(SYSDATE) - 9, 10, 0, 0, 0, NULL",
                        "9705, 9002, 'OC-9705', TRUNC(SYSDATE) - 9, 10, 0, 0, 0, TRUNC(SYSDATE)"})
    Exec(
        "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
        "CODIGO_FORNECEDOR, NUMERO_ORDEM, DATA_EMISSAO, VALOR_TOTAL, VALOR_DESCONTOS, "
        "VALOR_ACRESCIMOS, IPI, DATA_BAIXA, ENVIADA, APROVADO, CODIGO_EMPRESA) SELECT 2026, " +
        std::string(o) + ", 1, 'S', 1 FROM DUAL");
  for (const char* i : {"97201, 9701, 97101, 10, 0, 5, 50", "97202, 9701, 97102, 1, 0, 30, 30",
                        "97203, 9702, 97101, 1, 0, 10, 10", "97204, 9703, 97101, 1, 0, 10, 10",
                        "97205, 9704, 97101, 1, 0, 10, 10", "97206, 9705, 97101, 1, 0, 10, 10"})
    Exec(
        "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
        "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) "
        "VALUES (" +
        std::string(i).replace(std::string(i).find(","), 1, ", 2026,") + ", 1)");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (97301, 95007, 2026, "
      "9704)");
  // 9701 is in an index worth 2 before the invoice's emission.
  Exec("INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (97, 'DOLAR')");
  Exec(
      "INSERT INTO KAPRO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (97, "
      "TRUNC(SYSDATE) - 10, 2)");
  Exec("UPDATE KAPRO_MAT.ORDEM_COMPRA SET CODIGO_INDICE = 97 WHERE NUMERO_ORDEM_COMPRA = 9701");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  TF_Nota_Entrada_Detalhe_Ordem_Novo& dialogo = *d.F_Nota_Entrada_Detalhe_Ordem_Novo;
  EXPECT_FALSE(d.GroupBox1->isHidden());
  std::vector<std::string> oferecidas;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    ASSERT_EQ(w, &dialogo);
    Pesquisa(EscolheTexto("Documento", "OC-9701", &oferecidas), [&] { dialogo.b_pesquisaClick(); });
    EXPECT_EQ(dialogo.Edit1->text().toStdString(), "14/12/2026");
    EXPECT_EQ(dialogo.Edit4->text().trimmed().toStdString(), "160,00");
    EXPECT_EQ(d.Q_Ordem_Compra_Entregue.FieldByName("NUMERO_ORDEM_COMPRA").AsFloat(), 9701);
    dialogo.B_GravaClick();
  });
  dialogs_.Answer(ui::ModalResult::Yes);  // the invoice already has item lines
  d.b_add_ordemClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(oferecidas, (std::vector<std::string>{"OC-9511", "OC-9701", "OC-9703"}));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND NUMERO_ORDEM_COMPRA = 9701"),
            1);
  // The order's two pending items are lines of the invoice; the header takes its totals.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
                   "95001 AND CODIGO_MATERIAL IN (97101, 97102)"),
            2);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001 AND CODIGO_MATERIAL = 97101"),
                   50);
  for (auto [campo, valor] : {std::pair{"TOTAL_PRODUTOS", 50.0}, std::pair{"VALOR_SERVICO", 30.0},
                              std::pair{"VALOR_IPI", 2.5}, std::pair{"DESCONTOS", 4.0},
                              std::pair{"DESPESAS_ACESSORIAS", 6.0}})
    EXPECT_DOUBLE_EQ(Numero(std::string("SELECT ") + campo +
                            " FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001"),
                     valor)
        << campo;
  EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), 50 + 30 + 2.5 + 6 - 4);
  // The history button follows the current line's material.
  ASSERT_TRUE(d.Q_Item_Entrada.Locate("CODIGO_MATERIAL", {Variant(97101)}));
  EXPECT_FALSE(d.b_Historico_OC->isHidden());
  ui::ModalRunner historico;
  historico.Then([](QWidget* w) {
    auto* h = dynamic_cast<TF_Nota_Entrada_Detalhe_OC_Novo*>(w);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->DBText3->text().toStdString(), "97101 - FITA ADESIVA");
    ASSERT_EQ(h->Q_Notas.RecordCount(), 1);
    EXPECT_EQ(h->Q_Notas.FieldByName("DOCUMENTO").AsString(), "18734");
    EXPECT_EQ(h->Q_Notas.FieldByName("SITUACAO").AsString(), "ABERTA");
    EXPECT_DOUBLE_EQ(h->Q_Notas.FieldByName("VALOR_TOTAL").AsFloat(), 50);
    w->close();
  });
  d.b_Historico_OCClick();
  EXPECT_TRUE(historico.Done());
  EXPECT_EQ(d.Q_ItensOrdemCompra.FieldByName("QUANTIDADE_SALDO").AsFloat(), 10);
  ASSERT_TRUE(d.Q_Item_Entrada.Locate("CODIGO_MATERIAL", {Variant(95001)}));
  EXPECT_TRUE(d.b_Historico_OC->isHidden());

  // The checks at the post, each leaving nothing linked.
  const std::string apos =
      "A emissão da ordem compra (17/12/2026) não pode ser maior que a "
      "emissão da nota (16/12/2026) !";
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET VALIDAR_EMISSAO_ORDEM_COMPRA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  for (auto [numero, varias, mensagem] : {
           std::tuple{"OC-9702", 1,
                      std::string("Ordem compra inexistente ou não pertence ao "
                                  "mesmo fornecedor da nota !")},
           std::tuple{"OC-9703", 1, apos},
           std::tuple{"OC-9704", 0, std::string(entrada::kMsgVariasOrdens)},
       }) {
    conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET PERMITE_VARIAS_ORDENS_COMPRA = :V",
                   {Variant(varias)});
    data::Query& q = d.Q_Ordem_Compra_Entregue;
    q.Insert();
    q.FieldByName("NUMERO_ORDEM").SetAsString(numero);
    EXPECT_THROW(q.Post(), EAbort) << numero;
    EXPECT_EQ(UltimaMensagem(), mensagem) << numero;
    q.Cancel();
  }
  // An order held by another open invoice is still taken by its number.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET PERMITE_VARIAS_ORDENS_COMPRA = 1");
  data::Query& q = d.Q_Ordem_Compra_Entregue;
  q.Insert();
  q.FieldByName("NUMERO_ORDEM").SetAsString("OC-9704");
  q.Post();
  q.ApplyUpdates();
  q.CommitUpdates();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            2);
  // A number not pending for the group is refused at the edit; a second order refused before
  // the dialog when the parameters allow one.
  ui::ModalRunner digitado;
  digitado.Then([&](QWidget*) {
    dialogo.MainTable->FieldByName("NUMERO_ORDEM").SetAsString("OC-9705");
    dialogo.DBEdit1Exit();
    EXPECT_EQ(UltimaMensagem(), "Ordem de Compra não cadastrada ou já baixada!");
    EXPECT_TRUE(dialogo.MainTable->FieldByName("NUMERO_ORDEM").IsNull());
    dialogo.B_GravaClick();
    EXPECT_EQ(UltimaMensagem(), "Ordem de Compra inválida!");
    dialogs_.Answer(ui::ModalResult::No);  // leaves without the link
    dialogo.close();
  });
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_add_ordemClick();
  EXPECT_TRUE(digitado.Done());
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET PERMITE_VARIAS_ORDENS_COMPRA = 0");
  dialogs_.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(d.b_add_ordemClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), entrada::kMsgVariasOrdens);
  // Unlinked: the lines and totals stay.
  ASSERT_TRUE(d.Q_Ordem_Compra_Entregue.Locate("NUMERO_ORDEM_COMPRA", {Variant(9701)}));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_exclui_ordemClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND NUMERO_ORDEM_COMPRA = 9701"),
            0);
  EXPECT_DOUBLE_EQ(Numero("SELECT TOTAL_PRODUTOS FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001"),
                   50);
}

// The category decides the header group: occurrence reports, else fuelling orders, else the
// expense contract, else purchase orders; cattle orders replace reports and purchase orders.
TEST_F(NotaEntrada, GrupoDoCabecalhoPelaCategoria) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  struct Caso {
    const char* flags;
    bool ordens, boletins, abastecimento, animais;
  };
  for (const Caso& c : {
           Caso{"0, 0, 0, 0", true, false, false, false},
           Caso{"1, 1, 0, 0", false, true, false, false},
           Caso{"0, 1, 0, 0", false, false, true, false},
           Caso{"0, 0, 1, 0", false, false, false, false},
           Caso{"1, 0, 0, 1", false, false, false, true},
       }) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET (SOLICITAR_BOLETIM_OCORRENCIA, "
        "EXIGE_ORDEM_ABASTECIMENTO, CONTRATO_DESPESA, EXIGE_ORDEM_COMPRA_ANIMAIS) = (SELECT " +
        std::string(c.flags) + " FROM DUAL) WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
    d.DBEdit28Exit();
    EXPECT_EQ(!d.GroupBox1->isHidden(), c.ordens) << c.flags;
    EXPECT_EQ(!d.GroupBox6->isHidden(), c.boletins) << c.flags;
    EXPECT_EQ(!d.gbOrdemAbastecimento->isHidden(), c.abastecimento) << c.flags;
    EXPECT_EQ(!d.groupOrdemCompraAnimais->isHidden(), c.animais) << c.flags;
    EXPECT_EQ(d.solicita_boletim_ocorrencia, c.boletins ? 1 : 0) << c.flags;
  }
}

// Cattle orders with a value, newest first, and the fuelling orders of the invoice's supplier
// neither cancelled nor settled are offered; each link is written at once and undone.
TEST_F(NotaEntrada, OrdensDeGadoEDeAbastecimento) {
  for (const char* o : {"97501, 1000, TRUNC(SYSDATE) - 1", "97502, 0, TRUNC(SYSDATE)",
                        "97503, 500, TRUNC(SYSDATE) - 3"})
    Exec(
        "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, VALOR_TOTAL, "
        "DATA_EMISSAO) VALUES (" +
        std::string(o) + ")");
  Exec(
      "INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE, DATA_EMISSAO) VALUES (97600, 1, "
      "TRUNC(SYSDATE))");
  for (const char* a : {"97601, 11, 9002, NULL, NULL", "97602, 12, 9002, TRUNC(SYSDATE), NULL",
                        "97603, 13, 97002, NULL, NULL", "97604, 14, 9002, NULL, 95007"})
    Exec(
        "INSERT INTO KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO (ID_CTE_VIAGEM_ABASTECIMENTO, "
        "CODIGO_ORDEM_ABASTECIMENTO, CODIGO_FORNECEDOR, DATA_CANCELAMENTO, "
        "SEQUENCIAL_NOTA_ENTRADA, ID_CTE_VIAGEM) VALUES (" +
        std::string(a) + ", 97600)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  const auto contagem = [&](const std::string& sql) { return Numero(sql); };
  // The demo's own cattle orders left aside.
  const auto deste = [](std::vector<double> v) {
    std::erase_if(v, [](double id) { return id < 97500; });
    return v;
  };
  std::vector<double> gado, abastecimentos;
  Pesquisa(Escolhe("Número", 97501, &gado), [&] { d.btnAdicionaOcClick(); });
  EXPECT_EQ(deste(gado), (std::vector<double>{97501, 97503}));
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ID_ORDEM_COMPRA_GADO = 97501"),
            1);
  ASSERT_EQ(d.qryOrdCompAnimais.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(d.qryOrdCompAnimais.FieldByName("VALOR_TOTAL").AsFloat(), 1000);
  gado.clear();
  Pesquisa(Escolhe("Número", 0, &gado), [&] { d.btnAdicionaOcClick(); });
  EXPECT_EQ(deste(gado), (std::vector<double>{97503}));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.btnExcluiOcClick();
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            0);

  Pesquisa(Escolhe("Abastecimento", 11, &abastecimentos),
           [&] { d.btnAdicionaOrdemAbastecimentoClick(); });
  EXPECT_EQ(abastecimentos, (std::vector<double>{11}));
  ASSERT_EQ(d.Q_OrdemAbastecimento.RecordCount(), 1);
  EXPECT_EQ(d.Q_OrdemAbastecimento.FieldByName("ID_CTE_VIAGEM").AsFloat(), 97600);
  // The popup unlinks also while the button is disabled.
  d.btnExcluiOrdemAbastecimento->setEnabled(false);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.btnExcluiOrdemAbastecimentoClick();
  EXPECT_EQ(UltimaMensagem(), "Deseja remover a Ordem de Abastecimento selecionada?");
  EXPECT_TRUE(d.Q_OrdemAbastecimento.IsEmpty());
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            0);
}

// What the configured print routine of the test received.
struct ImpressaoRecebida {
  TF_Nota_Entrada_Novo* lista = nullptr;
  print::TRDprint* rdprint = nullptr;
  double nota = 0;
  int chamadas = 0;
};
ImpressaoRecebida recebida;

void ImprimeNotaEntradaTeste(TF_Nota_Entrada_Novo* lista, print::TRDprint* rdprint, double nota) {
  recebida = {lista, rdprint, nota, recebida.chamadas + 1};
}

// "Imprime Nota": the dialog first; then, by the company's NF-e settings, the category's
// refusal of the NF-e text and the routine the configuration names.
TEST_F(NotaEntrada, ImpressaoDaNotaPelaRotinaConfigurada) {
  static const ExportEntry kRotina[] = {
      {"ex_imprime_nota_entrada_teste", reinterpret_cast<void*>(&ImprimeNotaEntradaTeste)}};
  RegisterExports(kRotina);
  lista_->FormShow();
  ASSERT_TRUE(lista_->Q_Nota_Entrada.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(95003.0)}));
  const std::string categoria =
      lista_->Q_Nota_Entrada.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsString();
  const auto imprime = [this](bool confirma) {
    ui::ModalRunner modal;
    modal.Then([confirma](QWidget* w) {
      auto* filtro = dynamic_cast<TF_Nota_Entrada_Impressao*>(w);
      ASSERT_NE(filtro, nullptr);
      EXPECT_EQ(filtro->windowTitle().toStdString(), "Impressão");
      if (confirma)
        filtro->SpeedButton2Click();
      else
        filtro->SpeedButton1Click();
    });
    lista_->b_imprime_notaClick();
    EXPECT_TRUE(modal.Done());
  };

  struct Caso {
    int utilizaNfe, ambiente;
    const char* rotina;
    bool confirma;
    std::vector<std::string> mensagens;
    int chamadas;
  };
  const std::string semNFe =
      "Não foi possível gerar o arquivo NF-e!\rA opção Imprime notas do "
      "cadastro de Categoria de nota de entrada, codigo " +
      categoria + ", deve ser marcada.";
  const std::string semRotina = "Não foi possível executar a impressão da nota!";
  const Caso casos[] = {
      {0, 1, "ex_imprime_nota_entrada_teste", false, {}, 0},
      {0, 1, "  ", true, {semRotina}, 0},
      {0, 1, "ex_nao_exportada", true, {semRotina}, 0},
      {0, 1, " ex_imprime_nota_entrada_teste ", true, {}, 1},
      {1, 1, "ex_imprime_nota_entrada_teste", true, {semNFe}, 0},
      {1, 2, "ex_imprime_nota_entrada_teste", true, {semNFe}, 1},
  };
  Exec("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 0");
  for (const Caso& c : casos) {
    conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_NOTA_ENTRADA = :R",
                   {Variant(std::string(c.rotina))});
    lista_->utiliza_nfe = c.utilizaNfe;
    lista_->tipo_ambiente = c.ambiente;
    recebida = {};
    const size_t antes = dialogs_.Messages().size();
    imprime(c.confirma);
    std::vector<std::string> mensagens;
    for (size_t i = antes; i < dialogs_.Messages().size(); ++i)
      mensagens.push_back(dialogs_.Messages()[i].text);
    EXPECT_EQ(mensagens, c.mensagens) << c.rotina;
    EXPECT_EQ(recebida.chamadas, c.chamadas) << c.rotina;
    if (c.chamadas) {
      EXPECT_EQ(recebida.lista, lista_.get());
      EXPECT_EQ(recebida.rdprint, &lista_->RDprint);
      EXPECT_EQ(recebida.nota, 95003);
    }
  }
  // The category prints its invoices: the list hands the invoice to the NF-e text export of
  // kind "ES" (which refuses here, the company naming no emitter type).
  Exec("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 1");
  lista_->B_PesquisaClick();
  ASSERT_TRUE(lista_->Q_Nota_Entrada.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(95003.0)}));
  lista_->utiliza_nfe = 1;
  lista_->tipo_ambiente = 1;
  const size_t antes = dialogs_.Messages().size();
  recebida = {};
  try {
    imprime(true);
    ADD_FAILURE() << "the export did not run";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "O tipo de emissor de NF-e dos parâmetros da empresa deve ser 1 (aplicativo web) "
              "ou 2 (arquivo texto).");
  }
  EXPECT_EQ(dialogs_.Messages().size(), antes);
  EXPECT_EQ(recebida.chamadas, 0);
}

}  // namespace
}  // namespace kapro
