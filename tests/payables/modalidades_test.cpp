// Payment modalities over the demo database: collection bar codes decoded and refused, a boleto
// cut by its bar-code type's field entries, the PIX and Banrisul checks, the modality form's
// bank tab and page per bank family, a boleto typed and read from the serial reader and saved.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/modalidade_bancos.h"
#include "payables/modalidade_pagamento.h"
#include "payables/regras_modalidade.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/form_envio.h"
#include "platform/data/mem_table.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

const TDateTime kHoje = EncodeDate(2026, 12, 19);

// The demo's utility bill (segment 2, value kind 6: modulus 10) and tax (segment 5, kind 8:
// modulus 11), and a Bradesco boleto with its digitable line.
const char* const kConta = "82660000003127700972027011500000000000123456";
const char* const kLinhaConta = "826600000036127700972020701150000001000001234566";
const char* const kTributo = "85880000009000000642027012000000000000000789";
const char* const kLinhaTributo = "858800000091000000642029701200000007000000007897";
const char* const kBoleto = "23791123400001250000452090000001234500123450";
const char* const kLinhaBoleto = "23790452029000000123145001234504112340000125000";

TEST(CodBarFEBRABAN, DecodificaOuRecusa) {
  struct Caso {
    std::string codigo;
    TDateTime emissao;
    const char* recusa;  // nullptr: accepted
    const char* linha;
    double valor;
    TDateTime vencimento;
  };
  const Caso casos[] = {
      {kConta, TDateTime(0), nullptr, kLinhaConta, 312.77, EncodeDate(2027, 1, 15)},
      {kTributo, TDateTime(0), nullptr, kLinhaTributo, 900, EncodeDate(2027, 1, 20)},
      // A due date before the title's issue is dropped.
      {kTributo, EncodeDate(2027, 2, 1), nullptr, kLinhaTributo, 900, TDateTime(0)},
      // One digit changed: the general check digit no longer matches.
      {"82660000003127700972027011500000000000123457", TDateTime(0),
       "Atenção! Dígito Verificador não confere!", "", 0, TDateTime(0)},
      {std::string(kConta) + "1", TDateTime(0),
       "Atenção! Quantidade de dígitos do Código de Barra Incorreta!", "", 0, TDateTime(0)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    pagar::TCodBarFEBRABAN cb;
    const pagar::Rejeicao r = pagar::DecodificaCodBarFEBRABAN(c.codigo, c.emissao, cb);
    if (c.recusa) {
      ASSERT_TRUE(r);
      EXPECT_EQ(*r, c.recusa);
      continue;
    }
    ASSERT_FALSE(r) << *r;
    EXPECT_EQ(pagar::LinhaDigitavel(cb), c.linha);
    EXPECT_DOUBLE_EQ(cb.Valor, c.valor);
    EXPECT_EQ(cb.DataVencimento, c.vencimento);
  }
}

TEST(CodBarFEBRABAN, CorteDoBoletoPelasEntradas) {
  data::MemTable m;
  m.AddFieldDef("CODIGO_BANCO", data::FieldType::String, 3);
  m.AddFieldDef("VALOR_DOCUMENTO", data::FieldType::Float);
  m.AddFieldDef("CAMPO_LIVRE", data::FieldType::String, 25);
  m.CreateDataSet();
  m.Append();
  m.FieldByName("CAMPO_LIVRE").SetAsString("ANTIGO");
  const std::vector<pagar::EntradaCodBar> linha = {{"CODIGO_BANCO", "Banco", 1, 3},
                                                   {"CAMPO_LIVRE", "Campo Livre", 5, 5},
                                                   {"CAMPO_LIVRE", "Campo Livre", 11, 10},
                                                   {"CAMPO_LIVRE", "Campo Livre", 22, 10},
                                                   {"VALOR_DOCUMENTO", "Valor", 38, 10}};
  // Two characters short of the last position: refused, the record untouched.
  const std::string curta = std::string(kLinhaBoleto).substr(0, 45);
  const pagar::Rejeicao r = pagar::CortaCodigoBoleto(m, curta, linha);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r,
            "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
            "parametrização desse banco!\rExistem campos parametrizados que vão até a posição 47 "
            "e o código de barras informado possui apenas 45 posições.");
  EXPECT_EQ(m.FieldByName("CAMPO_LIVRE").AsString(), "ANTIGO");
  // The whole line: the free field's three pieces joined in order, the amount in cents.
  ASSERT_FALSE(pagar::CortaCodigoBoleto(m, kLinhaBoleto, linha));
  EXPECT_EQ(m.FieldByName("CODIGO_BANCO").AsString(), "237");
  EXPECT_EQ(m.FieldByName("CAMPO_LIVRE").AsString(), "0452090000001234500123450");
  EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1250);
  ASSERT_FALSE(
      pagar::CortaCodigoBoleto(m, "23790000012345", {{"VALOR_DOCUMENTO", "Valor", 5, 10}}));
  EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 123.45);
  // A piece of the amount that is not a number reaches the caller.
  EXPECT_THROW(pagar::CortaCodigoBoleto(m, "2379ABCDEFGHIJ", {{"VALOR_DOCUMENTO", "Valor", 5, 10}}),
               Exception);
  // No entries (no bar-code type): nothing changes.
  ASSERT_FALSE(pagar::CortaCodigoBoleto(m, kBoleto, {}));
  EXPECT_EQ(m.FieldByName("CODIGO_BANCO").AsString(), "237");
}

TEST(ChavePix, ChecagensDaChaveEDoBanrisul) {
  struct Caso {
    const char* tipo;
    const char* chave;
    const char* recusa;
    const char* guardada;
  };
  const Caso casos[] = {
      {"02", "financeiro.empresa.com",
       "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", ""},
      {"02", "Financeiro@Empresa.com", nullptr, "Financeiro@Empresa.com"},
      {"03", "1234567890",
       "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.", ""},
      {"03", "12345678909", nullptr, "12345678909"},
      {"04", "a1b2-c3d4", nullptr, "a1b2-c3d4"},
      {"05", "ag 0123 cc 4567-x", nullptr, "AG 0123 CC 4567-X"},
      {"02", "", nullptr, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    std::string chave = c.chave;
    const pagar::Rejeicao r = pagar::ChecaChavePix(c.tipo, chave);
    if (c.recusa) {
      ASSERT_TRUE(r);
      EXPECT_EQ(*r, c.recusa);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(chave, c.guardada);
    }
  }
  EXPECT_EQ(pagar::CompletaTelefonePix("01", "1"), "+551");
  EXPECT_EQ(pagar::CompletaTelefonePix("01", "+5519"), "+5519");
  EXPECT_EQ(pagar::CompletaTelefonePix("03", "1"), "1");
  EXPECT_FALSE(pagar::AceitaTeclaChavePix("01", U'a'));
  EXPECT_TRUE(pagar::AceitaTeclaChavePix("02", U'a'));

  const std::string pix = "\"Transferências via PIX\"";
  EXPECT_EQ(*pagar::ChecaPixBanrisul(true, "01", "", ""),
            "Atenção: Somente é permitido PIX para Forma de Lançamento = " + pix);
  EXPECT_EQ(*pagar::ChecaPixBanrisul(true, "45", "", ""),
            "Atenção: para Forma de Lançamento = " + pix +
                " é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique");
  EXPECT_EQ(*pagar::ChecaPixBanrisul(false, "45", "02", " "),
            "Atenção: para Forma de Lançamento = " + pix +
                " é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique");
  EXPECT_FALSE(pagar::ChecaPixBanrisul(true, "45", "05", ""));  // bank data: no key
  EXPECT_FALSE(pagar::ChecaPixBanrisul(false, "03", "", ""));
}

// The checks before a modality row is posted, each case on a fresh row: PIX keys and the
// required fields of Bradesco and Itaú, the amount against the title's net value, the boleto's
// amount, the same-bank forms, the favoured party's document and the paying bank's completion.
// Payment-form codes are items of the banks' lists, never parts of them.
TEST(ModalidadeBancos, CodigosComparadosComoItensDaLista) {
  struct Caso {
    const char* codigo;
    const char* lista;
    bool dentro;
  } casos[] = {
      {"01", "01, 03, 05, 10", true},
      {"10", "01, 03, 05, 10", true},
      {"1", "01, 03, 05, 10", false},
      {"0", "01, 03, 05, 10", false},
      {"5", "45, 47", false},
      {"CC", "CC, DOC, TED, CHQ", true},
      {"C", "CC, DOC, TED, CHQ", false},
      {"", "01, 03", false},
      {"03, 05", "01, 03, 05", false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(pagar::NaLista(c.codigo, c.lista), c.dentro) << c.codigo << " in " << c.lista;
}

TEST(ChecaModalidade, RecusasECompletamentos) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, Variant>> valores;
    std::function<void(pagar::ContextoModalidade&)> contexto;
    std::string recusa;  // "" accepted
    bool erro = false;
  };
  const std::string pix = " são obrigatórios para a modalidade 45.\r\nFavor Verificar!";
  // Bradesco paying by PIX key to a current account, 100,00 of a title of 1.000,00.
  const std::vector<std::pair<const char*, Variant>> base = {
      {"CODIGO_BANCO_MODALIDADE", Variant(237)},
      {"MODALIDADE_PAGAMENTO", Variant("45")},
      {"CODIGO_BANCO_FORNECEDOR", Variant("341")},
      {"TIPO_CHAVE", Variant("04")},
      {"CHAVE_PIX", Variant("ABC")},
      {"TIPO_CONTA", Variant("1")},
      {"FINALIDADE_DOC", Variant("01")},
      {"VALOR", Variant(100.0)}};
  const Caso casos[] = {
      {"aceito", {}, nullptr, ""},
      {"tipo sem chave",
       {{"CHAVE_PIX", Variant("")}},
       nullptr,
       "O tipo de chave está marcado, necessário informar a chave pix."},
      {"e-mail sem arroba",
       {{"TIPO_CHAVE", Variant("02")}, {"CHAVE_PIX", Variant("fulano.com")}},
       nullptr,
       "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.",
       true},
      {"CPF/CNPJ de 12",
       {{"TIPO_CHAVE", Variant("03")}, {"CHAVE_PIX", Variant("123456789012")}},
       nullptr,
       "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.",
       true},
      {"Bradesco sem tipo de conta",
       {{"TIPO_CONTA", Variant("")}},
       nullptr,
       "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço" + pix},
      {"Itaú sem tipo de conta",
       {{"CODIGO_BANCO_MODALIDADE", Variant(341)}, {"TIPO_CONTA", Variant("")}},
       nullptr,
       ""},
      {"mais que o líquido",
       {{"VALOR", Variant(150.0)}},
       [](pagar::ContextoModalidade& c) { c.Totais.Lancado = 900; },
       "O valor a pagar não pode ser maior que o valor do título!"},
      {"só a diferença conta na alteração",
       {{"VALOR", Variant(150.0)}},
       [](pagar::ContextoModalidade& c) {
         c.Editando = true;
         c.ValorAntigo = 100;
         c.Totais.Lancado = 950;
       },
       ""},
      {"rejeitadas e baixadas não contam",
       {{"VALOR", Variant(150.0)}},
       [](pagar::ContextoModalidade& c) {
         c.Totais.Lancado = 1900;
         c.Totais.Rejeitado = 600;
         c.Totais.Baixada = 450;
       },
       ""},
      {"boleto do valor atualizado",
       {{"MODALIDADE_PAGAMENTO", Variant("31")}, {"VALOR_DOCUMENTO", Variant(1012.5)}},
       nullptr,
       ""},
      {"boleto de outro valor",
       {{"MODALIDADE_PAGAMENTO", Variant("31")}, {"VALOR_DOCUMENTO", Variant(999.0)}},
       nullptr,
       "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do "
       "Boleto. Verifique!"},
      {"boleto do Santander não se compara",
       {{"MODALIDADE_PAGAMENTO", Variant("31")},
        {"CODIGO_BANCO_FORNECEDOR", Variant("33")},
        {"VALOR_DOCUMENTO", Variant(999.0)}},
       nullptr,
       ""},
      {"conta com traço no 31 do Bradesco",
       {{"MODALIDADE_PAGAMENTO", Variant("31")},
        {"CODIGO_BANCO_FORNECEDOR", Variant("237")},
        {"CONTA_CORRENTE_FORNECEDOR", Variant("9876-5")}},
       nullptr,
       "Atenção! A Conta Corrente informada(9876-5) possui caracteres especiais. Verifique o "
       "cadastro de Entidades!"},
      {"sem banco",
       {{"CODIGO_BANCO_MODALIDADE", Variant::Null()}},
       nullptr,
       "É necessário informar o Banco! ",
       true},
      {"Unibanco 03 para outro banco",
       {{"CODIGO_BANCO_MODALIDADE", Variant(409)}, {"MODALIDADE_PAGAMENTO", Variant("03")}},
       nullptr,
       "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
       "409-Unibanco!."},
      {"Unibanco 03 no Unibanco",
       {{"CODIGO_BANCO_MODALIDADE", Variant(409)},
        {"MODALIDADE_PAGAMENTO", Variant("03")},
        {"CODIGO_BANCO_FORNECEDOR", Variant("409")}},
       nullptr,
       ""},
      {"HSBC crédito em conta de outro banco",
       {{"CODIGO_BANCO_MODALIDADE", Variant(399)}, {"MODALIDADE_PAGAMENTO", Variant("01")}},
       nullptr,
       "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"},
      {"CNPJ inválido com a validação",
       {{"CODIGO_BANCO_MODALIDADE", Variant(1)},
        {"MODALIDADE_PAGAMENTO", Variant("01")},
        {"TIPO_PESSOA_FAVORECIDO", Variant("J")},
        {"CNPJ_CPF_FAVORECIDO", Variant("12345678000100")}},
       [](pagar::ContextoModalidade& c) { c.ValidarCnpjCpf = true; },
       "CNPJ do Favorecido inválido !",
       true},
      {"CNPJ inválido sem a validação",
       {{"CODIGO_BANCO_MODALIDADE", Variant(1)},
        {"MODALIDADE_PAGAMENTO", Variant("01")},
        {"TIPO_PESSOA_FAVORECIDO", Variant("J")},
        {"CNPJ_CPF_FAVORECIDO", Variant("12345678000100")}},
       nullptr,
       ""},
      {"boleto CNAB 240 sem código de barras",
       {{"MODALIDADE_PAGAMENTO", Variant("11")}},
       [](pagar::ContextoModalidade& c) { c.LeiautePagfor = "CNAB 240"; },
       "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.",
       true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    data::MemTable m;
    for (const char* c :
         {"CODIGO_BANCO_FORNECEDOR", "MODALIDADE_PAGAMENTO", "FINALIDADE_DOC", "TIPO_CHAVE",
          "CHAVE_PIX", "TIPO_CONTA", "PIX_QRCODE", "RAZAO_SOCIAL_FAVORECIDO", "CNPJ_CPF_FAVORECIDO",
          "TIPO_PESSOA_FAVORECIDO", "CONTA_CORRENTE_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
          "DIGITO_AGENCIA_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "CODIGO_BARRA_BOLETO",
          "NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS"})
      m.AddFieldDef(c, data::FieldType::String, 60);
    for (const char* c : {"CODIGO_BANCO_MODALIDADE", "VALOR", "VALOR_DOCUMENTO", "CODIGO_BANCO",
                          "ID_PARAMETRO_PAGAMENTO_INSS"})
      m.AddFieldDef(c, data::FieldType::Float);
    for (const char* c : {"DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"})
      m.AddFieldDef(c, data::FieldType::Date);
    m.CreateDataSet();
    m.Append();
    for (const auto& [c, v] : base) m.FieldByName(c).SetValue(v);
    for (const auto& [c, v] : caso.valores) m.FieldByName(c).SetValue(v);
    pagar::ContextoModalidade c;
    c.ValorLiquido = 1000;
    c.Valor = 1000;
    c.ValorAberto = 1000;
    c.ValorAtualizado = 1012.5;
    if (caso.contexto) caso.contexto(c);
    const auto r = pagar::ChecaModalidade(m, c);
    EXPECT_EQ(r ? r->Mensagem : std::string(), caso.recusa);
    if (r) {
      EXPECT_EQ(r->Erro, caso.erro);
    }
  }
}

// What an accepted row is completed with: the PIX account type in two digits, Bradesco's form
// 31 account digits, Sicoob's boleto bank and its tax fields cleared.
TEST(ChecaModalidade, CompletaALinha) {
  data::MemTable m;
  for (const char* c :
       {"CODIGO_BANCO_FORNECEDOR", "MODALIDADE_PAGAMENTO", "TIPO_CONTA", "TIPO_CHAVE", "CHAVE_PIX",
        "FINALIDADE_DOC", "CONTA_CORRENTE_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
        "DIGITO_AGENCIA_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "NUMERO_REFERENCIA_TRIBUTO"})
    m.AddFieldDef(c, data::FieldType::String, 60);
  for (const char* c : {"CODIGO_BANCO_MODALIDADE", "VALOR", "VALOR_DOCUMENTO", "CODIGO_BANCO"})
    m.AddFieldDef(c, data::FieldType::Float);
  m.CreateDataSet();
  pagar::ContextoModalidade c;
  c.ValorLiquido = 1000;
  auto linha = [&m](std::vector<std::pair<const char*, Variant>> valores) {
    if (m.State() != data::DataSetState::Browse) m.Cancel();
    m.Append();
    for (const auto& [coluna, v] : valores) m.FieldByName(coluna).SetValue(v);
  };
  linha({{"CODIGO_BANCO_MODALIDADE", Variant(341)},
         {"MODALIDADE_PAGAMENTO", Variant("45")},
         {"TIPO_CHAVE", Variant("04")},
         {"CHAVE_PIX", Variant("X")},
         {"FINALIDADE_DOC", Variant("01")},
         {"TIPO_CONTA", Variant("2")}});
  EXPECT_FALSE(pagar::ChecaModalidade(m, c));
  EXPECT_EQ(m.FieldByName("TIPO_CONTA").AsString(), "02");
  linha({{"CODIGO_BANCO_MODALIDADE", Variant(237)},
         {"MODALIDADE_PAGAMENTO", Variant("31")},
         {"CODIGO_BANCO_FORNECEDOR", Variant("237")},
         {"CODIGO_AGENCIA_FORNECEDOR", Variant("1234")},
         {"CONTA_CORRENTE_FORNECEDOR", Variant("98765")}});
  EXPECT_FALSE(pagar::ChecaModalidade(m, c));
  EXPECT_EQ(m.FieldByName("DIGITO_AGENCIA_FORNECEDOR").AsString(), DigitoModulo11Peso7("1234"));
  EXPECT_EQ(m.FieldByName("DIGITO_CONTA_FORNECEDOR").AsString(), DigitoModulo11Peso7("98765"));
  linha({{"CODIGO_BANCO_MODALIDADE", Variant(756)},
         {"MODALIDADE_PAGAMENTO", Variant("01")},
         {"NUMERO_REFERENCIA_TRIBUTO", Variant("77")}});
  EXPECT_FALSE(pagar::ChecaModalidade(m, c));
  EXPECT_EQ(m.FieldByName("CODIGO_BANCO").AsFloat(), 756);
  EXPECT_TRUE(m.FieldByName("NUMERO_REFERENCIA_TRIBUTO").IsNull());
}

// A pseudo-terminal pair: the reader opens `Nome`, the test writes to `Mestre`.
struct ParPty {
  ParPty() {
    char nome[256];
    EXPECT_EQ(openpty(&Mestre, &Escravo, nome, nullptr, nullptr), 0);
    Nome = nome;
  }
  ~ParPty() {
    close(Mestre);
    close(Escravo);
  }
  void Escreve(const std::string& s) {
    EXPECT_EQ(write(Mestre, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  int Mestre = -1, Escravo = -1;
  std::string Nome;
};

template <class F>
bool Espera(F feito) {
  QElapsedTimer t;
  t.start();
  while (!feito() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return feito();
}

// Closes the modality form without saving (an answered "save?" would keep it open).
void Fecha(TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget* w) {
  if (f.MainTable && f.MainTable->State() != data::DataSetState::Browse) f.MainTable->Cancel();
  f.Cancela();
  w->close();
}

// The page of `banco`, the row's modality bank set and left.
TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* PaginaDe(TF_Titulo_Pagar_Detalhe_Modalidade& f,
                                                     int banco) {
  f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(banco);
  f.DBEdit2Exit();
  return f.PaginaDoBanco();
}

// `codigo` chosen in the page's payment-form list: its item, -1 when the list lacks it.
int EscolheForma(TF_Titulo_Pagar_Detalhe_Modalidade& f,
                 TF_Titulo_Pagar_Detalhe_Modalidade::Pagina& p, const std::string& codigo) {
  const auto item = std::find(p.Codigos.begin(), p.Codigos.end(), codigo);
  if (item == p.Codigos.end()) return -1;
  const int indice = static_cast<int>(item - p.Codigos.begin());
  p.FormaLancamento->setCurrentIndex(indice);
  f.FormaLancamentoChange(p, indice);
  return indice;
}

// A click on item `item` of a radio group, as the user makes it.
void Clica(ui::RadioGroup* grupo, int item) {
  grupo->findChildren<QRadioButton*>().at(item)->click();
}

// `abre` opens the search dialog, which searches `palavra` and takes the first row found.
void EscolheNaPesquisa(const std::string& palavra, const std::function<void()>& abre) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* dlg) {
    auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(dlg);
    ASSERT_TRUE(pesquisa);
    pesquisa->Word_Search->SetText(palavra);
    pesquisa->B_Pesquisa->Click();
    pesquisa->B_OK->Click();
  });
  abre();
}

class Modalidades : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-modal-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    const std::string arquivo =
        db::testing::LoaderTarget((pasta_ / "modal.db").string(), servidor_);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    opcoes.Clock = [] { return TDateTime(kHoje.Value + 0.5); };
    database::testing::CreateTestDatabase(arquivo, opcoes);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    conn_->SetClock([] { return TDateTime(kHoje.Value + 0.5); });
    ambiente_.now = TDateTime(kHoje.Value + 0.5);
    env_ = std::make_unique<ui::ScopedEnvironment>(ambiente_);
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  void TearDown() override {
    dialogos_.reset();
    env_.reset();
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    fs::remove_all(pasta_, erro);
  }
  // The list on one title, its detail form's modalities open.
  std::unique_ptr<TF_Titulo_Pagar> Lista(double titulo) {
    auto lista = std::make_unique<TF_Titulo_Pagar>(*conn_);
    lista->Filtro = pagar::Filtro();
    lista->Filtro.Chave = titulo;
    lista->AbreTitulos();
    EXPECT_FALSE(lista->Q_TituloPagar.IsEmpty());
    data::Query& q = lista->F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
    q.Close();
    q.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(titulo);
    q.Open();
    return lista;
  }
  // `passo` run in the form on a new modality of `titulo`, which is closed unsaved after it.
  void NaNovaModalidade(
      double titulo,
      const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&, QWidget*)>& passo) {
    auto lista = Lista(titulo);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      passo(f, w);
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    return m.empty() ? "" : m.back().text;
  }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }

  fs::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  ui::FixedEnvironment ambiente_;
  std::unique_ptr<ui::ScopedEnvironment> env_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
};

// Each bank family's demo modality shows its bank's tab alone, on the page of its payment form.
TEST_F(Modalidades, UmaAbaPorBancoNaPaginaDaFormaDeLancamento) {
  struct Caso {
    double titulo, modalidade;
    const char *aba, *pagina;
  };
  const Caso casos[] = {
      {9101, 9201, "TabBrasil", "TabCreditoCCBB"},
      {9103, 9202, "TabSantander", "TabContasTributosComCodigoBarrasSantander"},
      {9104, 9203, "tabBanrisul", "tabBanrisulContaCorrente"},
      {9104, 9204, "TabBradescoCNAB240", "TabDupBancariaBradesco"},
      {9106, 9205, "TabItau", "tbPIX"},
      {9107, 9206, "TabReal", "TabCreditoCCReal"},
      {9108, 9207, "TabHSBC", "TabSheet1"},
      {9111, 9208, "TabUnibanco", "TabCreditoCCUnb"},
      {9112, 9209, "tabSafra", "tabSafraContaCorrente"},
      {9113, 9210, "tabSofisa", "tabSofisaContasTributosComCodigoBarras"},
      {9101, 9211, "TabCitibank", "TabCreditoCCCtb"},
      {9102, 9212, "TbSSicoob", "TbSCreditoCCSicoob"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aba);
    auto lista = Lista(c.titulo);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    ASSERT_TRUE(
        d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(c.modalidade)}));
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    std::vector<std::string> abas;
    std::string pagina;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      for (int i = 0; i < f.PageControl1->count(); ++i)
        if (f.PageControl1->isTabVisible(i))
          abas.push_back(f.PageControl1->widget(i)->objectName().toStdString());
      if (auto* p = f.PaginaDoBanco())
        pagina = p->SubPaginas->currentWidget()->objectName().toStdString();
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.AlteraRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(abas, std::vector<std::string>{c.aba});
    EXPECT_EQ(pagina, c.pagina);
  }
}

// Editing a Banrisul "01" payment keeps the clearing house its clerk chose (DOC, TED); "03"
// and "41" set theirs.
TEST_F(Modalidades, BanrisulCreditoEmContaMantemACamaraEscolhida) {
  const struct {
    const char *forma, *camara, *esperada;
  } casos[] = {
      {"01", "700", "700"}, {"01", "018", "018"}, {"03", "018", "700"}, {"41", "700", "018"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.forma) + " " + c.camara);
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = :F, "
        "CODIGO_COMPENSACAO = :C WHERE ID_TITULO_PAGAR_MODALIDADE = 9203",
        {Variant(c.forma), Variant(c.camara)});
    auto lista = Lista(9104);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9203.0)}));
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    std::string camara;
    ui::ModalRunner altera;
    altera.Then([&](QWidget* w) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), c.forma);
      ASSERT_NE(i, p->Codigos.end());
      f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      camara = f.MainTable->FieldByName("CODIGO_COMPENSACAO").AsString();
      Fecha(f, w);
    });
    altera.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.AlteraRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(camara, c.esperada);
  }
}

// A bank without a tab (Caixa) leaves every tab hidden; a bank that sends no payment files is
// refused on leaving the bank.
TEST_F(Modalidades, BancoSemAbaEBancoSemArquivoDePagamento) {
  auto lista = Lista(9101);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = "
      "'ex_gera_pagamento_eletronico_cnab240', "
      "LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 104");
  int visiveis = -1;
  std::string recusa;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(104);
    f.DBEdit2Exit();
    visiveis = 0;
    for (int i = 0; i < f.PageControl1->count(); ++i) visiveis += f.PageControl1->isTabVisible(i);
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(4);  // no payment files
    try {
      f.DBEdit2Exit();
    } catch (const EAbort&) {
      recusa = UltimaMensagem();
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(visiveis, 0);
  EXPECT_EQ(recusa, "Banco não Localizado! Por favor, verifique!");
}

// A new modality of a title its modalities already cover opens with no bank and 0,00: the form
// says both are missing; a bank without a tab is named; a bank with its tab hides the notice.
TEST_F(Modalidades, SemBancoDizOQueFalta) {
  std::vector<std::pair<bool, std::string>> avisos;
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget*) {
    auto aviso = [&] {
      avisos.emplace_back(!f.lblFaltaBanco->isHidden(), f.lblFaltaBanco->text().toStdString());
    };
    EXPECT_DOUBLE_EQ(f.MainTable->FieldByName("VALOR").AsFloat(), 0);
    aviso();
    f.MainTable->FieldByName("VALOR").SetAsFloat(150);
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = "
        "'ex_gera_pagamento_eletronico_cnab240', LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO "
        "= 104");
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(104);
    f.DBEdit2Exit();
    aviso();
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(1);
    f.DBEdit2Exit();
    aviso();
  });
  const std::vector<std::pair<bool, std::string>> esperados = {
      {true,
       "Informe o Banco Modalidade (F3 pesquisa): a forma de pagamento e a conta do favorecido "
       "são escolhidas na aba do banco. Informe também o Valor a pagar."},
      {true, "O Banco Modalidade 104 não tem aba de pagamento nesta tela: informe outro banco."},
      {false, ""},
  };
  EXPECT_EQ(avisos, esperados);
}

// A Bradesco boleto: the digitable line typed and cut by the bank's default bar-code type, the
// field grid edited, the bar code read from the serial reader, the row saved; a short code is
// refused, and a reading for Safra (no reader page) is dropped with its message.
TEST_F(Modalidades, BoletoDigitadoELidoDoLeitorSerial) {
  ParPty pty;
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, TIPO_LEITOR, "
      "PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, "
      "PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR) VALUES (1, :E, 'S', :P, 19200, 7, 1.5, 'Ímpar', "
      "'Nenhum')",
      {Variant(NomeEstacao()), Variant(pty.Nome)});
  // The boleto pays the whole title: its amount is the title's and no other modality covers it.
  conn_->ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = 9111");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR = 1250, VALOR_TITULO = 1250 "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 9111");
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  double chave = 0;
  std::string curta, lido, safra;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    try {
      ASSERT_TRUE(f.ComPortLeitor.Aberto()) << UltimaMensagem();
      EXPECT_EQ(f.ComPortLeitor.Porta().baudRate(), 19200);
      EXPECT_EQ(f.ComPortLeitor.Porta().parity(), QSerialPort::OddParity);
      EXPECT_EQ(f.ComPortLeitor.Porta().stopBits(), QSerialPort::OneAndHalfStop);
      data::DataSet& m = *f.MainTable;
      chave = m.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
      f.DBEdit2Exit();
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      EXPECT_EQ(p->Aba->objectName().toStdString(), "TabBradescoCNAB240");
      ASSERT_GE(EscolheForma(f, *p, "31"), 0);  // titles of other banks
      EXPECT_EQ(m.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "31");
      EXPECT_EQ(p->SubPaginas->currentWidget(), p->Titulo);
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("237");
      p->BancoTitulo->setText("237");
      f.BancoTituloExit(*p);
      EXPECT_EQ(m.FieldByName("ID_TIPO_CODBAR").AsFloat(), 9201);  // the bank's default type
      p->TipoLayout->SetItemIndex(1);
      p->CodBar->SetText(std::string(kLinhaBoleto).substr(0, 40));
      try {
        f.SetarCodBarraBoleto();
      } catch (const EAbort&) {
        curta = UltimaMensagem();
      }
      p->CodBar->SetText(kLinhaBoleto);
      f.SetarCodBarraBoleto();
      EXPECT_EQ(m.FieldByName("CAMPO_LIVRE").AsString(), "0452090000001234500123450");
      EXPECT_EQ(m.FieldByName("FATOR_VENCIMENTO").AsString(), "1234");
      ASSERT_TRUE(f.Q_Grid.Active());
      EXPECT_EQ(f.Q_Grid.RecordCount(), 6);  // one row per column
      // A grid value typed goes back to the record.
      ASSERT_TRUE(f.Q_Grid.Locate("NOME_CAMPO", {Variant("FATOR_VENCIMENTO")}));
      f.Q_Grid.Edit();
      f.Q_Grid.FieldByName("VALOR_CAMPO").SetAsString("1235");
      f.Q_Grid.Post();
      f.SetaValorCampoBoleto(false);
      EXPECT_EQ(m.FieldByName("FATOR_VENCIMENTO").AsString(), "1235");
      // The line's value shows as money does and is typed back with its thousands point.
      ASSERT_TRUE(f.Q_Grid.Locate("NOME_CAMPO", {Variant("VALOR_DOCUMENTO")}));
      EXPECT_EQ(f.Q_Grid.FieldByName("VALOR_CAMPO").AsString(), "1.250,00");
      f.Q_Grid.Edit();
      f.Q_Grid.FieldByName("VALOR_CAMPO").SetAsString("1.300,50");
      f.Q_Grid.Post();
      f.SetaValorCampoBoleto(false);
      EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1300.5);

      // The reader: the bar code in two pieces, blanks around it.
      p->TipoLayout->SetItemIndex(0);
      p->CodBar->clear();
      pty.Escreve("  2379112340000125");
      pty.Escreve("0000452090000001234500123450 \r\n");
      EXPECT_TRUE(Espera([&] { return !p->CodBar->Text().empty(); }));
      lido = p->CodBar->Text();
      f.SetarCodBarraBoleto();
      EXPECT_EQ(m.FieldByName("FATOR_VENCIMENTO").AsString(), "1234");
      EXPECT_EQ(m.FieldByName("NOSSO_NUMERO").AsString(), "00000012345");
      EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1250);
      m.FieldByName("VALOR").SetAsFloat(1250);

      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(422);
      f.DBEdit2Exit();
      const size_t antes = dialogs_.Messages().size();
      pty.Escreve(std::string(kBoleto) + "\r\n");
      Espera([&] { return dialogs_.Messages().size() > antes; });
      safra = UltimaMensagem();
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
      f.DBEdit2Exit();
      f.B_Grava->Click();
      if (w->isVisible()) Fecha(f, w);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << " / " << UltimaMensagem();
      Fecha(f, w);
    }
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  d.SpeedButton1Click();
  EXPECT_TRUE(curta.starts_with("Atenção! Quantidade de dígitos do Código de Barra é insuficiente"))
      << curta;
  EXPECT_EQ(lido, kBoleto);
  EXPECT_EQ(safra, "Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!");
  ASSERT_GT(chave, 0);
  EXPECT_EQ(Valor("SELECT CODIGO_BANCO_MODALIDADE || '/' || MODALIDADE_PAGAMENTO || '/' || "
                  "NOSSO_NUMERO || '/' || CARTEIRA || '/' || CAMPO_LIVRE FROM "
                  "KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :M",
                  {Variant(chave)})
                .AsString(),
            "237/31/00000012345/09/0452090000001234500123450");
}

// A utility bill and a tax read into the bills page: the bar code decoded into its line, due
// date and value; a code with a wrong check digit is refused.
TEST_F(Modalidades, ContasETributosPorCodigoDeBarras) {
  struct Caso {
    const char* codigo;
    const char* recusa;
    const char* linha;
    double valor;
  };
  const Caso casos[] = {
      {kConta, nullptr, kLinhaConta, 312.77},
      {kTributo, nullptr, kLinhaTributo, 900},
      {"85880000009000000642027012000000000000000780", "Atenção! Dígito Verificador não confere!",
       "", 0},
  };
  auto lista = Lista(9103);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9202.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p && p->CodBarContas);
    data::DataSet& m = *f.MainTable;
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.codigo);
      // What the reader writes into the bills page's edit.
      f.ComDataPacketLeitorPacket(c.codigo);
      EXPECT_EQ(p->CodBarContas->Text(), c.codigo);
      try {
        f.CodBarContasExit(*p);
        EXPECT_FALSE(c.recusa);
        EXPECT_EQ(m.FieldByName("LINHA_DIGITAVEL_BOLETO").AsString(), c.linha);
        EXPECT_DOUBLE_EQ(m.FieldByName("VALOR").AsFloat(), c.valor);
      } catch (const EAbort&) {
        ASSERT_TRUE(c.recusa);
        EXPECT_EQ(UltimaMensagem(), c.recusa);
      }
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// A bank registered with its cheque layout, a bar-code type with a field entry (a name that is
// no modality column refused), a second default type refused, and the type copied with its
// entries to another bank.
TEST_F(Modalidades, BancoRegistradoETipoDeCodBarCopiado) {
  TF_Banco bancos(*conn_);
  bancos.Q_Banco.Open();
  TF_Banco_Detalhe& d = *bancos.F_Banco_Detalhe;
  std::string campoInvalido, segundoPadrao;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::Query& b = bancos.Q_Banco;
    b.FieldByName("CODIGO_BANCO").SetAsFloat(77);
    b.FieldByName("NOME").SetAsString("BANCO INTER S.A.");
    b.FieldByName("REMESSA_PAGAMENTO_ELETRONICO")
        .SetAsString("ex_gera_pagamento_eletronico_cnab240");
    b.FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").SetAsFloat(0);
    EXPECT_EQ(b.FieldByName("LEIAUTE_PAGFOR").AsString(), "CNAB 240");
    EXPECT_EQ(b.FieldByName("DESCRICAO_VENCIMENTO").AsString(), "BOM PARA ");
    b.FieldByName("LINHA_VALOR").SetAsFloat(2);
    b.FieldByName("COLUNA_VALOR").SetAsFloat(55);
    // The type and its entry: the bank is saved first.
    ui::ModalRunner tipo;
    tipo.Then([&](QWidget* t) {
      TF_TipoCodBar& f = *d.F_TipoCodBar;
      d.Q_TipoCodBar.FieldByName("DESCRICAO").SetAsString("Inter - Boleto");
      f.ckPadrao->setChecked(true);
      ui::ModalRunner entrada;
      entrada.Then([&](QWidget* e) {
        data::Query& c = f.Q_Config_Boleto;
        EXPECT_EQ(c.FieldByName("ORDEM").AsInteger(), 1);
        c.FieldByName("NOME_CAMPO").SetAsString("NOSSO_NUMERO_X");
        try {
          f.F_Config_Boleto->Grava();
        } catch (const EAbort&) {
          campoInvalido = UltimaMensagem();
        }
        c.FieldByName("NOME_CAMPO").SetAsString("NOSSO_NUMERO");
        f.F_Config_Boleto->DBEditCampoExit();
        EXPECT_EQ(c.FieldByName("DESCRICAO").AsString(), "NOSSO_NUMERO");
        c.FieldByName("POSICAO").SetAsFloat(26);
        c.FieldByName("TAMANHO").SetAsFloat(11);
        f.F_Config_Boleto->B_Grava->Click();
        if (e->isVisible()) e->close();
      });
      f.ChamaCadastroConfigBoleto(f.B_Adiciona);
      EXPECT_EQ(f.Q_Config_Boleto.RecordCount(), 1);
      f.B_Grava->Click();
      if (t->isVisible()) t->close();
    });
    d.AdicionaOuModificaTipo(true);
    // A second default type of the same bank.
    ui::ModalRunner outro;
    outro.Then([&](QWidget* t) {
      d.Q_TipoCodBar.FieldByName("DESCRICAO").SetAsString("Inter - Outro");
      d.F_TipoCodBar->ckPadrao->setChecked(true);
      try {
        d.F_TipoCodBar->Grava();
      } catch (const EAbort&) {
        segundoPadrao = UltimaMensagem();
      }
      d.Q_TipoCodBar.Cancel();
      d.F_TipoCodBar->Cancela();
      t->close();
    });
    d.AdicionaOuModificaTipo(true);
    // The copy to Banrisul.
    ui::ModalRunner copia;
    copia.Then([&](QWidget* c) {
      auto* f = dynamic_cast<TF_Copia_Config_Boleto*>(c);
      ASSERT_TRUE(f);
      f->edtBancoDestino->SetText("999");
      f->B_OKClick();
      EXPECT_EQ(UltimaMensagem(),
                "Banco Destino informado (999) não encontrado !\nInforme um Banco válido!");
      f->edtBancoDestino->SetText("41");
      f->B_OKClick();
    });
    d.CopiaTipo();
    d.B_Grava->Click();
    if (w->isVisible()) w->close();
  });
  bancos.B_NovoClick();
  EXPECT_EQ(campoInvalido, "Nome de Campo Inválido!");
  EXPECT_EQ(
      segundoPadrao,
      "Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.");
  EXPECT_EQ(
      Valor("SELECT NOME || '/' || NUMERO_INICIAL_REMESSA_PAGFOR || '/' || LINHA_VALOR || '/' "
            "|| COLUNA_VALOR FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 77")
          .AsString(),
      "BANCO INTER S.A./1/2/55");
  EXPECT_EQ(Valor("SELECT COUNT(*) || '/' || MAX(CODIGO_BARRA_PADRAO) FROM KAPRO_FIN.TIPO_CODBAR "
                  "WHERE CODIGO_BANCO = 77")
                .AsString(),
            "1/1");
  // The copy: a type of bank 41 with the same description and entry, not the default there.
  EXPECT_EQ(Valor("SELECT T.DESCRICAO || '/' || T.CODIGO_BARRA_PADRAO || '/' || C.NOME_CAMPO || "
                  "'/' || C.POSICAO || '/' || C.TAMANHO FROM KAPRO_FIN.TIPO_CODBAR T JOIN "
                  "KAPRO_FIN.CONFIG_BOLETO C ON C.ID_TIPO_CODBAR = T.ID_TIPO_CODBAR WHERE "
                  "T.CODIGO_BANCO = 41")
                .AsString(),
            "Inter - Boleto/0/NOSSO_NUMERO/26/11");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Payment runs over the demo's captured modalities: Banco do Brasil credits the favoured party
// the modality names (not the title's supplier), Bradesco CNAB 240 pays the boleto cut into the
// modality; the file checker passes both and the runs are sent.
TEST_F(Modalidades, PagamentoLevaOQueAModalidadeCapturou) {
  struct Caso {
    double conta, titulo, modalidade;
    void (*escritor)(EnvioPagamento**, SenhaPagamento*);
    std::vector<std::string> trechos;
  };
  const Caso casos[] = {
      {2002, 9101, 9201, GeraPagamentoEletronicoBrasil, {"JOSE CARLOS PEREIRA", "12345678909"}},
      {2001,
       9104,
       9204,
       GeraPagamentoEletronicoBradescoCNAB240,
       {"23791123400001250000452090000001234500123450", "EMBALAGENS PAULISTA"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modalidade);
    const double run = 9300 + c.conta - 2000;
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, CODIGO_EMPRESA, "
        "SEQUENCIAL_CONTA_CORRENTE, NUMERO_PAGAMENTO, DATA_PAGAMENTO, REMESSA_PIX) VALUES (:R, 1, "
        ":C, 7, TO_DATE('21/12/2026', 'DD/MM/YYYY'), 0)",
        {Variant(run), Variant(c.conta)});
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
        "SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
        "VALOR_PAGAMENTO) SELECT :R, :R, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
        "VALOR "
        "FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :M",
        {Variant(run), Variant(c.modalidade)});
    EnvioPagamento envio = CarregaEnvioPagamento(*conn_, run);
    (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = pasta_.string();
    std::vector<std::string> mensagens;
    SenhaPagamento senha = SenhaConfirmada(mensagens);
    EnvioPagamento* formulario = &envio;
    ChamaEscritorPagamento(&formulario, &senha, c.escritor);
    ASSERT_FALSE(senha.Falha) << ::testing::PrintToString(mensagens);
    const std::string arquivo = ReadFileBytes(senha.ArquivoGerado);
    for (const std::string& t : c.trechos) EXPECT_NE(arquivo.find(t), std::string::npos) << t;
    EXPECT_EQ(arquivo.find("PECUARIA BOA VISTA"), std::string::npos);
    EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO WHERE "
                    "SEQUENCIAL_PAGAMENTO = :R",
                    {Variant(run)})
                  .AsString(),
              "E");
  }
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// "Atualizar Fornecedor": the account goes to the title's supplier (as typed), a PIX modality
// of Itaú sends its key instead, and answering No writes nothing.
TEST_F(Modalidades, AtualizaCadastroDoFornecedor) {
  struct Caso {
    double banco;
    const char* modalidade;
    ui::ModalResult resposta;
    const char* esperado;  // bank/agency-digit/account-digit/key type/key of supplier 9003
    const char* mensagem;
  };
  const Caso casos[] = {
      {1, "45", ui::ModalResult::No, "1/3344-X/556677-8//", ""},
      {1, "45", ui::ModalResult::Yes, "237/0452-7/0012345-1//", "Dados atualizados!"},
      {341, "47", ui::ModalResult::Yes, "237/0452-7/0012345-1/02/pagar@boavista.com", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    auto lista = Lista(9108);  // supplier 9003
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(c.banco);
      m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(c.modalidade);
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("237");
      m.FieldByName("CODIGO_AGENCIA_FORNECEDOR").SetAsString("0452");
      m.FieldByName("DIGITO_AGENCIA_FORNECEDOR").SetAsString("7");
      m.FieldByName("CONTA_CORRENTE_FORNECEDOR").SetAsString("0012345");
      m.FieldByName("DIGITO_CONTA_FORNECEDOR").SetAsString("1");
      m.FieldByName("TIPO_CHAVE").SetAsString("02");
      m.FieldByName("CHAVE_PIX").SetAsString("pagar@boavista.com");
      const size_t antes = dialogs_.Messages().size();
      dialogs_.Answer(c.resposta);
      f.B_AtualizaCadFornClick();
      const auto mensagens = dialogs_.Messages();
      EXPECT_EQ(mensagens.size() > antes + 1 ? mensagens.back().text : "", c.mensagem);
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(Valor("SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '-' || DIGITO_AGENCIA || '/' "
                    "|| CONTA_CORRENTE_FORNECEDOR || '-' || DIGITO_CONTA_CORRENTE || '/' || "
                    "TIPO_CHAVE || '/' || CHAVE_PIX FROM KAPRO_MAT.FORNECEDOR WHERE "
                    "CODIGO_FORNECEDOR = 9003")
                  .AsString(),
              c.esperado);
  }
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// "Leitor" without stored settings: the port chosen in the dialog opens for this showing; pressed
// while open, the port is closed around the dialog and opened again; the labels follow it.
TEST_F(Modalidades, BotaoLeitorConfiguraAPorta) {
  ParPty pty;
  auto lista = Lista(9101);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9201.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  bool fechadaNoDialogo = false;
  std::string rotulo;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_FALSE(f.ComPortLeitor.Aberto());  // no row for this workstation, no message
    EXPECT_TRUE(dialogs_.Messages().empty());
    // One runner per showing of the settings: between the two the modality form is the modal
    // window again, which a runner still waiting would take for the second showing.
    {
      ui::ModalRunner dialogo;
      dialogo.Then([&](QWidget* c) {
        auto* l = dynamic_cast<TF_Configura_Leitor*>(c);
        ASSERT_TRUE(l);
        l->edtPorta->SetText(pty.Nome);
        l->cbVelocidade->setCurrentText("4800");
        l->B_OKClick();
      });
      f.B_LeitorClick();
    }
    EXPECT_TRUE(f.ComPortLeitor.Aberto());
    EXPECT_EQ(f.ComPortLeitor.Porta().baudRate(), 4800);
    {
      ui::ModalRunner dialogo;
      dialogo.Then([&](QWidget* c) {
        fechadaNoDialogo = !f.ComPortLeitor.Aberto();
        auto* l = dynamic_cast<TF_Configura_Leitor*>(c);
        ASSERT_TRUE(l);
        l->B_OKClick();
      });
      f.B_LeitorClick();
    }
    EXPECT_TRUE(f.ComPortLeitor.Aberto());
    rotulo = f.PaginaDoBanco()->LeitorTitulo->text().toStdString();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_TRUE(fechadaNoDialogo);
  EXPECT_EQ(rotulo, "Leitor CodBar ativado");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// A statement mapping of a bank: the defaults of a new one, an empty description refused, a
// credit code of a debit species and a code that does not exist refused, then saved.
TEST_F(Modalidades, MapeamentoDoExtratoBancario) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES "
      "('TSTC', 'Crédito de teste', 'C')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES "
      "('TSTD', 'Débito de teste', 'D')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
      "CODIGO_ESPECIE_MOVIMENTO) VALUES (9901, 'PIX RECEBIDO', 'TSTC')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
      "CODIGO_ESPECIE_MOVIMENTO) VALUES (9902, 'TARIFA', 'TSTD')");
  TF_Banco bancos(*conn_);
  bancos.Q_Banco.Open();
  ASSERT_TRUE(bancos.Q_Banco.Locate("CODIGO_BANCO", {Variant(341.0)}));
  TF_Banco_Detalhe& d = *bancos.F_Banco_Detalhe;
  std::vector<std::string> recusas;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    ui::ModalRunner mapa;
    mapa.Then([&](QWidget* m) {
      TF_Banco_Detalhe_Extrato_Bancario& f = *d.F_Banco_Detalhe_Extrato_Bancario;
      data::Query& q = d.Q_HistConcBanco;
      EXPECT_EQ(q.FieldByName("FORMA_BUSCA_HIST_BANCARIO").AsInteger(), 0);
      EXPECT_EQ(q.FieldByName("ATUALIZA_EXTRATO").AsInteger(), 1);
      auto tenta = [&](const std::function<void()>& acao) {
        try {
          acao();
        } catch (const EAbort&) {
          recusas.push_back(UltimaMensagem());
        }
      };
      tenta([&] { f.Grava(); });
      q.FieldByName("HISTORICO_CORRESPONDENTE").SetAsString("PIX RECEBIDO");
      for (double codigo : {9902.0, 9999.0}) {
        q.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsFloat(codigo);
        tenta([&] { f.HistoricoExit(true); });
      }
      q.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsFloat(9901);
      f.HistoricoExit(true);
      q.FieldByName("CODIGO_HISTORICO_BANCARIO_DEB").SetAsFloat(9901);
      tenta([&] { f.HistoricoExit(false); });
      q.FieldByName("CODIGO_HISTORICO_BANCARIO_DEB").SetAsFloat(9902);
      f.HistoricoExit(false);
      EXPECT_EQ(q.FieldByName("DESC_HIST_DEB").AsString(), "TARIFA");
      f.B_Grava->Click();
      if (m->isVisible()) m->close();
    });
    d.ComandoExtrato(0);
    EXPECT_EQ(d.Q_HistConcBanco.RecordCount(), 1);
    d.Cancela();
    if (bancos.Q_Banco.State() != data::DataSetState::Browse) bancos.Q_Banco.Cancel();
    w->close();
  });
  bancos.B_AlteraClick();
  EXPECT_EQ(recusas, (std::vector<std::string>{"Campo descrição precisa ser preenchido.",
                                               "Histórico Bancário não é do tipo 'Crédito'.",
                                               "Histórico Bancário Inexistente.",
                                               "Histórico Bancário não é do tipo 'Débito'."}));
  EXPECT_EQ(Valor("SELECT HISTORICO_CORRESPONDENTE || '/' || CODIGO_HISTORICO_BANCARIO || '/' || "
                  "CODIGO_HISTORICO_BANCARIO_DEB FROM KAPRO_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                  "WHERE CODIGO_BANCO = 341")
                .AsString(),
            "PIX RECEBIDO/9901/9902");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Banco do Brasil's payment-form list on a new row: the code, the service type and what each
// form clears or fills.
TEST_F(Modalidades, FormaDeLancamentoDoBancoDoBrasil) {
  struct Caso {
    int item;
    const char* esperado;  // code/service type/supplier bank/account/tax revenue/page
  };
  const Caso casos[] = {
      {0, "01/20/1/98765//TabCreditoCCBB"},      {1, "02/20/237///TabCreditoCCBB"},
      {3, "04/30/237/98765//TabCreditoCCBB"},    {5, "10/20////TabCreditoCCBB"},
      {7, "31/98/237/98765//TabDupBancariaBB"},  {8, "11/98/237/98765//TabDupBancariaBB"},
      {11, "18/98/237/98765/6106/TabTributoBB"},
  };
  auto lista = Lista(9111);  // supplier 9001: Bradesco 1234-5 / 98765-1
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.item);
    std::string obtido;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(1);
      f.DBEdit2Exit();
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      p->FormaLancamento->setCurrentIndex(c.item);
      f.FormaLancamentoChange(*p, c.item);
      obtido = m.FieldByName("MODALIDADE_PAGAMENTO").AsString() + "/" +
               m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
               m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() + "/" +
               m.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString() + "/" +
               m.FieldByName("CODIGO_RECEITA_TRIBUTO").AsString() + "/" +
               p->SubPaginas->currentWidget()->objectName().toStdString();
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(obtido, c.esperado);
  }
}

// A new Itaú row of a title with a favoured party (9101: supplier 9001, favoured 9003) takes the
// favoured party's name, document and account; the payer is the title's company, the drawer
// the supplier.
TEST_F(Modalidades, FavorecidoDoTituloEPagadorDoItau) {
  auto lista = Lista(9101);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::string obtido;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(341);
    f.DBEdit2Exit();
    for (const char* c :
         {"RAZAO_SOCIAL_FAVORECIDO", "CNPJ_CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR",
          "CONTA_CORRENTE_FORNECEDOR", "RAZAO_SOCIAL_SACADOR", "RAZAO_SOCIAL_PAGADOR"})
      obtido += m.FieldByName(c).AsString() + "/";
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  const std::string empresa =
      Valor("SELECT RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString();
  // The drawer is named before the favoured party replaces the supplier's name.
  EXPECT_EQ(obtido,
            "JOSE CARLOS PEREIRA/12345678909/1/556677/PECUARIA BOA VISTA LTDA/" + empresa + "/");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST(CodBarFEBRABAN, VencimentoEBlocosDaLinha) {
  EXPECT_TRUE(pagar::PossuiVencimentoCodigoBarra(kConta, EncodeDate(2026, 12, 1)));
  EXPECT_FALSE(pagar::PossuiVencimentoCodigoBarra(kConta, EncodeDate(2027, 2, 1)));  // earlier
  EXPECT_FALSE(pagar::PossuiVencimentoCodigoBarra(std::string(kConta).substr(0, 43), TDateTime(0)));
  EXPECT_FALSE(pagar::PossuiVencimentoCodigoBarra("82660000003127700972099999999999999999999999",
                                                  TDateTime(0)));  // no valid date
  const std::string l = kLinhaConta, t = kLinhaTributo;
  EXPECT_FALSE(pagar::ChecaBlocoLinhaDigitavel(l.substr(12, 12), l.substr(0, 12)));  // modulus 10
  EXPECT_FALSE(pagar::ChecaBlocoLinhaDigitavel(t.substr(36, 12), t.substr(0, 12)));  // modulus 11
  EXPECT_EQ(*pagar::ChecaBlocoLinhaDigitavel(l.substr(12, 11), l.substr(0, 12)),
            "Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.");
  EXPECT_EQ(*pagar::ChecaBlocoLinhaDigitavel(l.substr(12, 12), l.substr(0, 11)),
            "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
            "verifique.");
  std::string errado = l.substr(12, 12);
  errado[11] = errado[11] == '9' ? '0' : static_cast<char>(errado[11] + 1);
  EXPECT_EQ(*pagar::ChecaBlocoLinhaDigitavel(errado, l.substr(0, 12)),
            "Atenção! Dígito Verificardo não confere!");
  EXPECT_EQ(
      pagar::CodigoDosBlocos(l.substr(0, 12), l.substr(12, 12), l.substr(24, 12), l.substr(36, 12)),
      kConta);
}

// The Santander bills page by line entry: block 2 before block 1 refused, the four blocks make
// the bar code, its value (also the document value on Santander) and due date, which locks.
TEST_F(Modalidades, ContaDigitadaPelaLinhaDigitavel) {
  auto lista = Lista(9103);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9202.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::string recusa;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p && p->TipoLayoutContas);
    EXPECT_TRUE(p->Blocos[0]->isReadOnly());  // bar-code entry on show
    data::DataSet& m = *f.MainTable;
    for (const char* c : {"CODIGO_BARRA_BOLETO", "VALOR_DOCUMENTO", "DATA_VENCIMENTO_BOLETO"})
      m.FieldByName(c).Clear();
    for (int k = 1; k <= 4; ++k) m.FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(k)).Clear();
    p->TipoLayoutContas->SetItemIndex(1);
    f.ConfiguraLayoutCtaTri("L");
    EXPECT_TRUE(p->CodBarContas->isReadOnly());
    const std::string l = kLinhaConta;
    p->Blocos[1]->SetText(l.substr(12, 12));
    try {
      f.BlocoLinhaExit(*p, p->Blocos[1]);
    } catch (const EAbort&) {
      recusa = UltimaMensagem();
    }
    for (int k = 0; k < 4; ++k) p->Blocos[k]->SetText(l.substr(static_cast<size_t>(12 * k), 12));
    f.BlocoLinhaExit(*p, p->Blocos[3]);
    EXPECT_EQ(m.FieldByName("CODIGO_BARRA_BOLETO").AsString(), kConta);
    EXPECT_EQ(m.FieldByName("LINHA_DIGITAVEL_BOLETO").AsString(), kLinhaConta);
    EXPECT_DOUBLE_EQ(m.FieldByName("VALOR").AsFloat(), 312.77);
    EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 312.77);
    EXPECT_EQ(m.FieldByName("DATA_VENCIMENTO_BOLETO").AsDateTime(), EncodeDate(2027, 1, 15));
    EXPECT_TRUE(p->VencimentoContas->isReadOnly());
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(recusa,
            "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
            "verifique.");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The boleto page's searches: the bar-code type needs the boleto's bank first; the bank picked
// runs the bank's exit (its name and default type), the type search lists that bank's types.
TEST_F(Modalidades, PesquisasDeBancoETipoDoBoleto) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, "
      "CODIGO_BARRA_PADRAO) VALUES (9291, 237, 'Bradesco - Carteira 09', 0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, TIPO, "
      "ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) VALUES (9291, 9291, 0, 1, "
      "'NOSSO_NUMERO', 'Nosso Número', 26, 11)");
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  int semBancoAbriu = 0;
  std::string nomeBanco, listados;
  double tipoPadrao = 0, tipoEscolhido = 0;
  int linhasGrade = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
    f.DBEdit2Exit();
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "31"), 0);  // titles of other banks
    p->TipoCodBar->setFocus();  // leaving the modality bank's edit runs its exit first
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
    {
      ui::ModalRunner nenhum;
      nenhum.SetFallback([&](QWidget* dlg) {
        if (!dynamic_cast<TF_PesquisaGlobal*>(dlg)) return;
        ++semBancoAbriu;
        dlg->close();
      });
      p->PsqTipoCodBar->Click();
    }
    EscolheNaPesquisa("bradesco", [&] { p->PsqBancoTitulo->Click(); });
    nomeBanco = p->NomeBancoTitulo->text().toStdString();
    tipoPadrao = m.FieldByName("ID_TIPO_CODBAR").AsFloat();
    {
      ui::ModalRunner tipo;
      tipo.Then([&](QWidget* dlg) {
        auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(dlg);
        ASSERT_TRUE(pesquisa);
        for (pesquisa->Query.First(); !pesquisa->Query.Eof(); pesquisa->Query.Next())
          listados += pesquisa->Query.Fields(1).AsString() + ";";
        pesquisa->Query.Locate("Código", {Variant(9291.0)});
        pesquisa->B_OK->Click();
      });
      p->PsqTipoCodBar->Click();
    }
    tipoEscolhido = m.FieldByName("ID_TIPO_CODBAR").AsFloat();
    linhasGrade = f.Q_Grid.RecordCount();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(semBancoAbriu, 0);
  EXPECT_EQ(nomeBanco, "Banco Bradesco S.A.");
  EXPECT_EQ(tipoPadrao, 9201);
  EXPECT_EQ(listados, "9201;9291;");
  EXPECT_EQ(tipoEscolhido, 9291);
  EXPECT_EQ(linhasGrade, 1);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Citibank: the branch searched in its fixed list and named beside its edit; the administrative
// cheque keeps the branch, every other payment form clears it with the INSS code and purpose.
TEST_F(Modalidades, FilialDoCitibank) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  int listadas = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(745);
    f.DBEdit2Exit();
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    auto estado = [&] {
      obtido.push_back(m.FieldByName("MODALIDADE_PAGAMENTO").AsString() + "/" +
                       m.FieldByName("CODIGO_FILIAL").AsString() + "/" +
                       f.lblFilialCitiBank->text().toStdString() + "/" +
                       m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
                       m.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString());
    };
    f.FormaLancamentoChange(*p, 2);  // 073 - administrative cheque
    {
      ui::ModalRunner filial;
      filial.Then([&](QWidget* dlg) {
        auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(dlg);
        ASSERT_TRUE(pesquisa);
        listadas = pesquisa->Query.RecordCount();
        pesquisa->Query.Locate("Código", {Variant("004")});
        pesquisa->B_OK->Click();
      });
      f.psqFilialCitiBank->Click();
    }
    f.dbeFilialCitiBankExit();
    estado();
    m.FieldByName("FINALIDADE_DOC").SetAsString("20");
    f.FormaLancamentoChange(*p, 2);
    estado();
    f.FormaLancamentoChange(*p, 0);  // 071 - DOC COMPE
    estado();
    m.FieldByName("CODIGO_FILIAL").SetAsString("999");
    f.dbeFilialCitiBankExit();
    estado();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(listadas, 11);
  // The first choice's "F" gives way to the supplier's type, the screen rules filling the new
  // row's favoured party.
  EXPECT_EQ(obtido, (std::vector<std::string>{"073/004/CAMPINAS//J", "073/004/CAMPINAS//F",
                                              "071////F", "071/999///F"}));
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Enter on Citibank's title bar code judges the trimmed text: blanks or "!" do nothing.
TEST_F(Modalidades, EnterNoCodigoDeBarrasDoCitibank) {
  std::vector<std::string> obtido;
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget*) {
    data::DataSet& m = *f.MainTable;
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 745);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "081"), 0);
    // A bar-code type whose fields a short text cannot fill.
    m.FieldByName("ID_TIPO_CODBAR").SetAsFloat(9201);
    for (const char* texto : {"   ", " ! ", "!"}) {
      const size_t antes = dialogs_.Messages().size();
      p->CodBar->SetText(texto);
      int tecla = Qt::Key_Return;
      p->CodBar->OnKeyDown(tecla, 0);
      obtido.push_back(std::to_string(dialogs_.Messages().size() - antes) + "/" +
                       m.FieldByName("CODIGO_BARRA_BOLETO").AsString());
    }
  });
  EXPECT_EQ(obtido, (std::vector<std::string>{"0/", "0/", "0/"}));
}

// Every account page's "+" opens the bank register.
TEST_F(Modalidades, CadastroDeBancosDaPagina) {
  std::vector<std::string> obtido;
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget* w) {
    for (int banco : {341, 756, 237}) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, banco);
      ASSERT_TRUE(p);
      // The register's making lets the runner see the modality form first: that one is passed.
      auto registro = [&](QWidget* dlg) {
        if (dlg == w) return;
        obtido.push_back(p->CadastraBancos->objectName().toStdString() +
                         (dynamic_cast<TF_Banco*>(dlg) ? "/TF_Banco" : "/?"));
        dlg->close();
      };
      ui::ModalRunner cadastro;
      cadastro.Then(registro).Then(registro);
      p->CadastraBancos->Click();
    }
  });
  EXPECT_EQ(obtido, (std::vector<std::string>{"SpeedButton21/TF_Banco", "SpeedButton31/TF_Banco",
                                              "SpeedButton25/TF_Banco"}));
}

// A stored Itaú PIX transfer shown after an account form hides the account sub-page, as its
// choice does.
TEST_F(Modalidades, PixDoItauGuardadoSemAContaCorrente) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR, "
      "TIPO_CHAVE, CHAVE_PIX) VALUES (9311, 9111, 341, '01', 10, NULL, NULL), "
      "(9312, 9111, 341, '45', 10, '02', 'PIX@FORNECEDOR.COM')");
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  for (double id : {9311.0, 9312.0}) {
    ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(id)}));
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      std::string visiveis;
      for (int i = 0; i < p->SubPaginas->count(); ++i)
        if (p->SubPaginas->isTabVisible(i))
          visiveis += " " + p->SubPaginas->widget(i)->objectName().toStdString();
      obtido.push_back(p->SubPaginas->currentWidget()->objectName().toStdString() + ":" + visiveis);
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.AlteraRegistro(d.Q_Titulo_Modalidade);
  }
  EXPECT_EQ(obtido,
            (std::vector<std::string>{"TabCreditoCCItau: TabCreditoCCItau", "tbPIX: tbPIX"}));
}

// The account bank's exit: Banrisul and Sicoob refuse an unknown bank with a message, the other
// pages (Sofisa here) only leave the bank's name empty.
TEST_F(Modalidades, BancoDaContaDesconhecido) {
  struct Caso {
    double banco;
    const char *aba, *codigo, *nome;
    size_t mensagens;
  };
  const Caso casos[] = {
      {41, "tabBanrisul", "999", "", 1}, {41, "tabBanrisul", "237", "Banco Bradesco S.A.", 0},
      {41, "tabBanrisul", "", "", 0},    {756, "TbSSicoob", "999", "", 1},
      {637, "tabSofisa", "999", "", 1},  {422, "tabSafra", "999", "", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.aba) + " " + c.codigo);
    auto lista = Lista(9111);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    const size_t antes = dialogs_.Messages().size();
    std::string nome = "?";
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(c.banco);
      f.DBEdit2Exit();
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      // The credit to an account ("CC" in Safra's list).
      const auto credito =
          std::find(p->Codigos.begin(), p->Codigos.end(), c.banco == 422 ? "CC" : "01");
      ASSERT_NE(credito, p->Codigos.end());
      f.FormaLancamentoChange(*p, static_cast<int>(credito - p->Codigos.begin()));
      auto* banco = p->Credito->findChild<ui::DBEdit*>(QString("dbeCodBancoForn") + c.aba);
      ASSERT_TRUE(banco);
      banco->setFocus();  // the user types in the account's bank
      m.FieldByName("BANCO_CREDITO").SetAsString("antigo");
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.codigo);
      banco->OnExit();
      nome = m.FieldByName("BANCO_CREDITO").AsString();
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(nome, std::string(c.codigo).empty() ? "antigo" : c.nome);
    ASSERT_EQ(dialogs_.Messages().size() - antes, c.mensagens);
    if (c.mensagens) {
      EXPECT_EQ(UltimaMensagem(), "Banco do Fornecedor não Localizado! Por favor, verifique!");
    }
  }
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The totals of a title's modalities: a rejected payment no longer covers the title, so a new
// modality proposes the updated value again; a settled one stays covered. The new row takes the
// supplier's account type.
TEST_F(Modalidades, TotaisDasModalidadesENovaLinha) {
  auto lista = Lista(9111);  // modality 9208 of 6.000,00
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  pagar::TotaisModalidade t = pagar::LeTotaisModalidade(*conn_, 9111);
  EXPECT_DOUBLE_EQ(t.Lancado, 6000);
  EXPECT_DOUBLE_EQ(t.Total(), 6000);
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
      "SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
      "VALOR_PAGAMENTO, RETORNO) VALUES (9901, 9901, 9111, 9208, 6000, 'R')");
  conn_->ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET TIPO_CONTA = '2' WHERE CODIGO_FORNECEDOR = 9001");
  t = pagar::LeTotaisModalidade(*conn_, 9111);
  EXPECT_DOUBLE_EQ(t.Rejeitado, 6000);
  EXPECT_DOUBLE_EQ(t.Total(), 0);
  const double atualizado = d.Lista().Q_TituloPagar.FieldByName("VALOR_ATUALIZADO").AsFloat();
  d.Q_Titulo_Modalidade.Append();
  EXPECT_DOUBLE_EQ(d.Q_Titulo_Modalidade.FieldByName("VALOR").AsFloat(), atualizado);
  EXPECT_EQ(d.Q_Titulo_Modalidade.FieldByName("TIPO_CONTA").AsString(), "2");
  d.Q_Titulo_Modalidade.Cancel();

  conn_->ExecSQL(
      "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_ITEM_PAGAMENTO = 9901");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.PAGAMENTO_TITULO SET ID_TITULO_PAGAR_MODALIDADE = 9208 WHERE "
      "SEQUENCIAL_PAGAMENTO_TITULO = (SELECT MIN(SEQUENCIAL_PAGAMENTO_TITULO) FROM "
      "KAPRO_FIN.PAGAMENTO_TITULO)");
  t = pagar::LeTotaisModalidade(*conn_, 9111);
  EXPECT_DOUBLE_EQ(t.Baixada, 6000);
  EXPECT_DOUBLE_EQ(pagar::ValorNovaModalidade(6100, t), 6100);
}

// The portfolio value of an open title in edit follows what is left to pay today less what was
// settled outside the modalities (300,00 of 1.000,00; the 200,00 settled by a modality and the
// reversal, on both its movements, do not count) and less the modalities' live rows; "Adiciona"
// only while something is left, the favoured party only without rows. A changed value is
// stored; one the save's checks refuse, or a settled title, is not.
TEST_F(Modalidades, ValorCarteiraSegueOQueFaltaCobrir) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR = 1000, ABATIMENTO = 0, MULTA = 0, JUROS_MULTA = "
      "0, MORA_DIARIA = 0, JUROS_MORA = 0, VALOR_JUROS = 0, DESCONTO = 0, DESCONTO_DIARIO = 0, "
      "TAXA_BOLETO = 0, VALOR_CARTEIRA = 0, DATA_BAIXA = NULL, DATA_VENCIMENTO_ORIGINAL = :V "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 9111",
      {Variant(TDateTime(kHoje.Value + 30))});
  for (const char* t : {"PAGAMENTO_TITULO", "PAGAMENTO_FATURA", "ESTORNO_PAGAMENTO_TITULO"})
    conn_->ExecSQL(std::string("DELETE FROM KAPRO_FIN.") + t +
                   " WHERE SEQUENCIAL_TITULO_PAGAR = 9111");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
      "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_MOVIMENTO_BANCARIO, DATA_PAGAMENTO, VALOR, "
      "VALOR_LIQUIDO, ID_TITULO_PAGAR_MODALIDADE) VALUES (99101, 9111, 0, :D, 300, 300, NULL), "
      "(99102, 9111, 0, :D, 200, 200, 9208)",
      {Variant(kHoje)});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, "
      "SEQUENCIAL_MOVIMENTO_ORIGINAL, DATA) VALUES (99101, 0, :D)",
      {Variant(kHoje)});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, "
      "ID_ESTORNO_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, VALOR, VALOR_LIQUIDO) "
      "VALUES (99101, 99101, 9111, :D, 150, 150)",
      {Variant(kHoje)});
  auto carteira = [&] {
    return Valor(
               "SELECT VALOR_CARTEIRA FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
               "9111")
        .AsFloat();
  };
  struct Caso {
    const char* nome;
    std::optional<double> modalidade;  // the row 9208's value; none: no row
    double extra;                      // a further payment outside the modalities
    bool recusada, baixada;
    double esperado;  // stored portfolio value
    bool adiciona;
  };
  const Caso casos[] = {
      {"uma linha de 400", 400, 0, false, false, 300, true},
      {"linhas cobrem tudo", 700, 0, false, false, 0, false},
      {"sem linhas", std::nullopt, 0, false, false, 700, true},
      {"pago a mais, nunca negativo", std::nullopt, 900, false, false, 0, false},
      {"recusada pela gravação", std::nullopt, 0, true, false, 0, true},
      {"título baixado", std::nullopt, 0, false, true, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 0, DATA_BAIXA = :B WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 9111",
        {c.baixada ? Variant(kHoje) : Variant::Null()});
    conn_->ExecSQL(
        "DELETE FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE "
        "= 9208");
    if (c.modalidade)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
          "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR) VALUES "
          "(9208, 9111, 409, '02', :V)",
          {Variant(*c.modalidade)});
    conn_->ExecSQL(
        "DELETE FROM KAPRO_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_PAGAMENTO_TITULO = "
        "99103");
    if (c.extra > 0)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
          "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_MOVIMENTO_BANCARIO, DATA_PAGAMENTO, VALOR, "
          "VALOR_LIQUIDO) VALUES (99103, 9111, 0, :D, :V, :V)",
          {Variant(kHoje), Variant(c.extra)});
    auto lista = Lista(9111);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    data::Query& t = lista->Q_TituloPagar;
    EXPECT_DOUBLE_EQ(d.ValorBaixadoSemModalidade(), 300 + c.extra);
    d.MainTable = &t;  // as the form edits it
    t.Edit();
    if (c.recusada) t.FieldByName("CODIGO_FORNECEDOR").Clear();  // no supplier: refused
    const size_t mensagens = dialogs_.Messages().size();
    for (int vez = 0; vez < 2; ++vez) {  // a second open finds nothing to store
      d.Q_Titulo_Modalidade.Close();
      d.Q_Titulo_Modalidade.Open();
    }
    EXPECT_EQ(dialogs_.Messages().size(), mensagens);
    EXPECT_DOUBLE_EQ(carteira(), c.esperado);
    EXPECT_EQ(d.SpeedButton1->isEnabled(), c.adiciona);
    EXPECT_EQ(d.Edits.at("CODIGO_FAVORECIDO")->isEnabled(), !c.modalidade.has_value());
    EXPECT_EQ(t.State(), data::DataSetState::Edit);
    if (c.recusada) {
      // The record holds it for the user's own save.
      EXPECT_DOUBLE_EQ(t.FieldByName("VALOR_CARTEIRA").AsFloat(), 700);
      t.Cancel();
    }
  }
}

// A title paid to a favoured party (9101) shows the account and favoured party read-only on
// every page; a title without one (9111) leaves them open.
TEST_F(Modalidades, FavorecidoDoTituloSomenteLeitura) {
  for (const auto& [titulo, trava] : {std::pair{9101.0, true}, std::pair{9111.0, false}}) {
    SCOPED_TRACE(titulo);
    auto lista = Lista(titulo);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    int travados = 0, abertos = 0, pessoas = 0;
    std::string buscas;  // the account pages' bank searches open
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      for (auto& p : f.Paginas) buscas += p->PsqBancoCredito->isEnabled() ? "1" : "0";
      for (QWidget* w2 : f.PageControl1->findChildren<QWidget*>()) {
        auto* e = dynamic_cast<ui::DBEdit*>(w2);
        if (!e) continue;
        const std::string campo = e->Link.FieldName();
        if (campo == "CONTA_CORRENTE_FORNECEDOR" || campo == "CNPJ_CPF_FAVORECIDO")
          ++(e->ReadOnly() ? travados : abertos);
      }
      for (QWidget* w2 : f.PageControl1->findChildren<QWidget*>())
        if (auto* r = dynamic_cast<ui::DBRadioGroup*>(w2);
            r && r->Link.FieldName() == "TIPO_PESSOA_FAVORECIDO" && r->ReadOnly() == trava)
          ++pessoas;
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_GT(trava ? travados : abertos, 10);
    EXPECT_EQ(trava ? abertos : travados, 0);
    EXPECT_GT(pessoas, 10);
    EXPECT_EQ(buscas.find(trava ? '1' : '0'), std::string::npos) << buscas;
  }
}

// The modality tab reads its rows again when it becomes active; Enter and a double click open
// the current row, Ctrl+Del deletes it once confirmed.
TEST_F(Modalidades, AbaDeModalidadesAtalhosDaGrade) {
  auto lista = Lista(9101);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  data::Query& q = d.Q_Titulo_Modalidade;
  const int linhas = q.RecordCount();
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR) VALUES "
      "(9299, 9101, 1, '01', 10)");
  d.PageControl1->setCurrentWidget(d.findChild<QWidget*>("TabModalidade"));
  ASSERT_EQ(q.RecordCount(), linhas + 1);
  auto atalho = [&](const QKeySequence& tecla) {
    ui::MenuItem* item = d.DBGrid_Modalidade->Popup->FindShortCut(tecla);
    EXPECT_NE(item, nullptr);
    return item;
  };
  for (const char* como : {"Enter", "duplo clique"}) {
    SCOPED_TRACE(como);
    ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9211.0)}));
    double aberta = 0;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      aberta = f.MainTable->FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    if (std::string(como) == "Enter")
      atalho(QKeySequence(Qt::Key_Return))->Click();
    else
      d.DBGrid_Modalidade->OnDblClick();
    EXPECT_EQ(aberta, 9211);
  }
  auto existe = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE "
               "ID_TITULO_PAGAR_MODALIDADE = 9299")
               .AsFloat() == 1;
  };
  ui::MenuItem* exclui = atalho(QKeySequence("Ctrl+Del"));
  dialogs_.Answer(ui::ModalResult::No).Answer(ui::ModalResult::Yes);
  for (bool fica : {true, false}) {
    ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9299.0)}));
    exclui->Click();
    EXPECT_EQ(UltimaMensagem(), "Deseja excluir registro?");
    EXPECT_EQ(existe(), fica);
    EXPECT_EQ(q.RecordCount(), fica ? linhas + 1 : linhas);
  }
  EXPECT_TRUE(dialogs_.ScriptDone());
  EXPECT_EQ(atalho(QKeySequence(Qt::Key_Insert)), d.MenuItem1);
}

// The payment-form lists of Banco Real, Unibanco and Itaú: what each form sets and clears in a
// new row (a row with the FGTS mark, an INSS code and a contributor, as a user left it).
TEST_F(Modalidades, FormasDeLancamentoRealUnibancoItau) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET TIPO_CHAVE = '02', CHAVE_PIX = 'PIX@FORNECEDOR.COM' WHERE "
      "CODIGO_FORNECEDOR = 9001");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR, "
      "CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE, FINALIDADE_DOC, RAZAO_SOCIAL_FAVORECIDO, "
      "TIPO_PESSOA_FAVORECIDO) VALUES (9298, 9111, 356, '03', 10, '356', '1111', '20', "
      "'FAVORECIDO REAL', 'J')");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET OBSERVACAO_PAGFOR = 'ENVIAR COM URGENCIA' WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9111");
  struct Caso {
    int banco;
    const char* codigo;
    bool fgts;
    bool edita;  // the stored Real row 9298 instead of a new one
    // code/service type/supplier bank/account/revenue code/contributor/favoured name/favoured
    // type/key type/key/INSS code/instalment
    const char* esperado;
  };
  const Caso casos[] = {
      {356, "01", false, false, "01/20/356/98765///PECUARIA BOA VISTA LTDA/F////"},
      {356, "02", false, false, "02/20/237////PECUARIA BOA VISTA LTDA/F////"},
      {356, "10", false, false, "10/20/356////PECUARIA BOA VISTA LTDA/F////"},
      // The bill by bar code has no favoured party's data panel: its document and type go.
      {356, "11", false, false, "11/98/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {356, "11", true, false, "11/22/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {356, "18", false, false, "18/22/237/98765/6106/2//////"},
      {356, "27", false, false, "27/22/237/98765//2//////5"},
      {356, "31", false, false, "31/98/237/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "02", false, false, "02/2/409/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "03", false, false, "03//409/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "04", false, false, "04/7/409/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "05", false, false, "05/6/237/98765/6106/1/PECUARIA BOA VISTA LTDA/////"},
      {409, "07", false, false, "07/6/237/98765//1/PECUARIA BOA VISTA LTDA/////"},
      {341, "02", false, false, "02/20/237///2/PECUARIA BOA VISTA LTDA/F////"},
      {341, "16", false, false, "16/20/237/98765//2/PECUARIA BOA VISTA LTDA////9101/"},
      {341, "17", false, false, "17/20/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {341, "45", false, false, "45/20////2/PECUARIA BOA VISTA LTDA/F/02/PIX@FORNECEDOR.COM//"},
      {341, "47", false, false, "47/20////2/PECUARIA BOA VISTA LTDA/F////"},
      // Santander: the credit to its own account moves the supplier's bank to Santander; a tax
      // has no favoured party.
      {33, "01", false, false, "01/20/33/98765//4/PECUARIA BOA VISTA LTDA/J////"},
      {33, "10", false, false, "10/20/237///4/PECUARIA BOA VISTA LTDA/J////"},
      {33, "17", false, false, "17/20/237/98765//4//////"},
      {237, "02", false, false, "02/01/237///2/PECUARIA BOA VISTA LTDA/F////"},
      {237, "16", false, false, "16/01/237/98765//2/PECUARIA BOA VISTA LTDA////9101/"},
      {237, "25", false, false, "25/01/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {237, "45", false, false, "45/01////2/PECUARIA BOA VISTA LTDA/F/02/PIX@FORNECEDOR.COM//"},
      // A stored row: only what every state takes; a tax drops the favoured party. On a new
      // row the tax pages without the favoured party's panels leave it empty.
      {356, "18", false, true, "18/20/356/1111//4///02/PIX@FORNECEDOR.COM//"},
      {356, "41", false, true, "41/20/356/1111///FAVORECIDO REAL/J/02/PIX@FORNECEDOR.COM//"},
  };
  auto lista = Lista(9111);  // supplier 9001: Bradesco 1234-5 / 98765-1
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.banco) + " " + c.codigo + (c.fgts ? " FGTS" : ""));
    std::string obtido;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      ASSERT_TRUE(p);
      m.FieldByName("PAGAMENTO_FGTS").SetAsFloat(c.fgts ? 1 : 0);
      m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("9101");
      m.FieldByName("TIPO_CONTRIBUINTE").SetAsString("4");
      const int indice = EscolheForma(f, *p, c.codigo);
      ASSERT_GE(indice, 0);
      obtido.clear();
      for (const char* campo :
           {"MODALIDADE_PAGAMENTO", "FINALIDADE_DOC", "CODIGO_BANCO_FORNECEDOR",
            "CONTA_CORRENTE_FORNECEDOR", "CODIGO_RECEITA_TRIBUTO", "TIPO_CONTRIBUINTE",
            "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "TIPO_CHAVE", "CHAVE_PIX",
            "CODIGO_PARAMETRO_PAG_INSS", "NUMERO_PARCELA_NOTIFICACAO"})
        obtido += (obtido.empty() ? "" : "/") + m.FieldByName(campo).AsString();
      EXPECT_EQ(m.FieldByName("DESCRICAO_MODALIDADE").AsString() + "|",
                p->FormaLancamento->itemText(indice).toStdString().substr(
                    std::string(c.codigo).size() + 3) +
                    "|");
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    if (c.edita) {
      ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9298.0)}));
      f.AlteraRegistro(d.Q_Titulo_Modalidade);
    } else {
      f.NovoRegistro(d.Q_Titulo_Modalidade);
    }
    EXPECT_EQ(obtido, c.esperado);
  }
  // Santander's own account asked of a Bradesco supplier; the title's payment-file observation
  // warned of for the tax, which cannot send it.
  std::vector<std::string> avisos;
  for (const auto& m : dialogs_.Messages())
    if (m.text.find("Santander") != std::string::npos ||
        m.text.find("observação Pagamento") != std::string::npos)
      avisos.push_back(m.caption + "|" + m.text);
  EXPECT_EQ(avisos,
            (std::vector<std::string>{
                ".:: Somente Transferência Bancária ::.|Atenção !\r\n\r\nÉ necessário "
                "que o fornecedor, possua uma conta no Banco Santander para efetuar o "
                "pagamento!!",
                "Aviso|Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
                "selecionada não permite o envio.\r\nPor Favor verificar."}));
}

// A bank's financial products: the search offers only those the bank does not have, a chosen one
// is linked at once, a confirmed deletion drops its link at once.
TEST_F(Modalidades, ProdutosFinanceirosDoBanco) {
  TF_Banco bancos(*conn_);
  bancos.Q_Banco.Open();
  ASSERT_TRUE(bancos.Q_Banco.Locate("CODIGO_BANCO", {Variant(237.0)}));
  TF_Banco_Detalhe& d = *bancos.F_Banco_Detalhe;
  data::Query& q = d.Q_ProdutoFinanceiro;
  auto vinculos = [&] {
    return Valor(
               "SELECT LISTAGG(ID_PRODUTO_FINANCEIRO, ',') WITHIN GROUP (ORDER BY "
               "ID_PRODUTO_FINANCEIRO) FROM KAPRO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE "
               "CODIGO_BANCO = 237")
        .AsString();
  };
  std::vector<std::string> oferecidos;
  int mostrados = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    mostrados = q.RecordCount();
    for (bool escolhe : {false, true}) {
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* dlg) {
        auto* p = dynamic_cast<SearchDialogBase*>(dlg);
        ASSERT_TRUE(p);
        oferecidos.clear();
        for (p->Query.First(); !p->Query.Eof(); p->Query.Next())
          oferecidos.push_back(p->Query.Fields(0).AsString());
        if (escolhe) {
          p->Query.Locate("Código", {Variant(9103.0)});
          p->B_OK->Click();
        } else {
          p->B_Cancela->Click();
        }
      });
      d.AdicionaProduto();
    }
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "Vendor");
    dialogs_.Answer(ui::ModalResult::No).Answer(ui::ModalResult::Yes);
    for (int vez = 0; vez < 2; ++vez) {
      ASSERT_TRUE(q.Locate("ID_PRODUTO_FINANCEIRO", {Variant(9101.0)}));
      d.ExcluiProduto();
    }
    EXPECT_EQ(UltimaMensagem(), "Deseja excluir o registro ?");
    d.Cancela();
    if (bancos.Q_Banco.State() != data::DataSetState::Browse) bancos.Q_Banco.Cancel();
    w->close();
  });
  bancos.B_AlteraClick();
  EXPECT_EQ(mostrados, 2);
  EXPECT_EQ(oferecidos, (std::vector<std::string>{"9102", "9103"}));
  EXPECT_EQ(vinculos(), "9103,9104");
  EXPECT_TRUE(dialogs_.ScriptDone());
}

// The tax and vehicle-tax pages of Banco Real, Unibanco and Itaú: the page each tax code shows,
// its panels, the period's caption and the reference number; Unibanco's GPS code searches.
TEST_F(Modalidades, PaginasDeTributos) {
  struct Caso {
    int banco;
    const char* codigo;
    const char* esperado;  // page/panels shown/period caption/reference enabled
  };
  const Caso casos[] = {
      {356, "01", "TabCreditoCCReal//Exercício/1"},
      {356, "16", "TabTributoReal/EOTN/Exercício (\"DDMMAAAA\")/1"},
      {356, "17", "TabTributoReal/EOTN/Exercício (\"MMAAAA\")/0"},
      {356, "22", "TabTributoReal/EPIDTN/Exercício (\"MMAAAA\")/0"},
      {356, "25", "TabIpvaReal//Exercício (\"MMAAAA\")/0"},
      {409, "05", "TabTributoUnb/EROTN/Exercício (AAAAMMDD)/0"},
      {409, "07", "TabTributoUnb/EOKTN/Exercício (AAAAMM)/1"},
      {341, "16", "TabTributoItau/EOCTN/Exercício (DDMMAAAA)/1"},
      {341, "22", "TabTributoItau/EPIDHT/Exercício (MMAAAA)/1"},
      {341, "27", "TabIpvaItau//Exercício (MMAAAA)/1"},
      {1, "16", "TabTributoBB/EO/Exercício (DDMMAAAA)/-"},
      {1, "21", "TabTributoBB/EI/Exercício (MMAAAA) / N° Parcela/-"},
      {1, "22", "TabTributoBB/EPOID/Exercício (MMAAAA)/-"},
      {33, "16", "TabTributoSantander/EOTN/Exercício (\"DDMMAAAA\")/1"},
      {33, "17", "TabTributoSantander/EOTN/Exercício (\"MMAAAA\")/0"},
      {33, "18", "TabTributoSantander/EROTN/Exercício (\"DDMMAAAA\")/0"},
      {33, "26", "TabIpvaSantander//Exercício (\"DDMMAAAA\")/0"},
      {33, "03", "TabCreditoCCSantander//Exercício (\"DDMMAAAA\")/0"},
      {237, "16", "TabTributoBradesco/EOCTN/Exercício (DDMMAAAA)/1"},
      {237, "22", "TabTributoBradesco/EPIDHT/Exercício (MMAAAA)/1"},
      {237, "27", "TabIpvaBradeco//Exercício (MMAAAA)/1"},
  };
  // Santander's sub-page takes the payment form's name; the account's bank is closed for the
  // credit to a Santander account.
  const std::vector<std::string> legendasSantander = {
      "Tributos e Impostos SEM código de barras - Tributo - DARF Normal",
      "Tributos e Impostos SEM código de barras - Tributo - GPS (Guia da Previdência Social)",
      "Tributos e Impostos SEM código de barras - Tributo - DARF Simples",
      "Tributos e Impostos SEM código de barras - Tributo - LICENCIAMENTO SP, RS e MG",
      "Transferências para outros bancos (DOC, TED CIP e TED STR)"};
  std::vector<std::string> legendas;
  // The favoured party's name and data panels of the DARF: Itaú's and Bradesco's show the name
  // alone, the others neither.
  std::string favorecido;
  bool bancoSantander01 = true, bancoSantander03 = false;
  std::string observacao;  // the title's observation panel on Santander's pages
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  int gps = 0, ipvaReal = -1;
  std::string receita, tipoDocumento;
  bool buscaGps07 = false, buscaGps05 = true;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    for (const Caso& c : casos) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      ASSERT_TRUE(p);
      ASSERT_GE(EscolheForma(f, *p, c.codigo), 0);
      std::string paineis;
      for (char letra : std::string("EPRFOIDHCKTN"))
        if (p->Paineis.count(letra) && !p->Paineis.at(letra)->isHidden()) paineis += letra;
      obtido.push_back(p->SubPaginas->currentWidget()->objectName().toStdString() + "/" + paineis +
                       "/" + p->LblExercicio->text().toStdString() + "/" +
                       (!p->Referencia               ? "-"
                        : p->Referencia->isEnabled() ? "1"
                                                     : "0"));
      if (std::string(c.codigo) == "16")
        favorecido += std::string(p->PnlFavorecido->isHidden() ? "0" : "1") +
                      (p->PnlDadosFavorecido->isHidden() ? "0" : "1") + " ";
      if (c.banco == 33) observacao += f.pnlObservacao->isHidden() ? "0" : "1";
      if (c.banco == 33) {
        legendas.push_back(p->SubPaginas->tabText(p->SubPaginas->currentIndex()).toStdString());
        if (std::string(c.codigo) == "03") {
          bancoSantander03 = p->BancoCredito->isEnabled();
          ASSERT_GE(EscolheForma(f, *p, "01"), 0);
          bancoSantander01 = p->BancoCredito->isEnabled();
        }
      }
      if (c.banco == 356 && std::string(c.codigo) == "25")
        ipvaReal = p->ParcelaIpva->isHidden() ? 0 : 1;
      if (c.banco == 409) {
        (std::string(c.codigo) == "07" ? buscaGps07 : buscaGps05) = !f.psqCodPagGPSUnb->isHidden();
        if (std::string(c.codigo) != "07") continue;
        for (const auto& [botao, valor] :
             {std::pair{f.psqCodPagGPSUnb, "2100"}, std::pair{f.psqTipoDocUnb, "1007"}}) {
          ui::ModalRunner pesquisa;
          pesquisa.Then([&, valor = valor](QWidget* dlg) {
            auto* pg = dynamic_cast<TF_PesquisaGlobal*>(dlg);
            ASSERT_TRUE(pg);
            gps = pg->Query.RecordCount();
            ASSERT_TRUE(pg->Query.Locate("Código", {Variant(valor)}));
            pg->B_OK->Click();
          });
          botao->Click();
        }
        receita = m.FieldByName("CODIGO_RECEITA_TRIBUTO").AsString();
        tipoDocumento = m.FieldByName("TIPO_DOCUMENTO").AsString();
      }
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  std::vector<std::string> esperado;
  for (const Caso& c : casos) esperado.push_back(c.esperado);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(legendas, legendasSantander);
  EXPECT_EQ(favorecido, "00 10 00 00 10 ");  // Real, Itaú, BB, Santander, Bradesco
  EXPECT_EQ(observacao, "00001");            // taxes and vehicle taxes without, the transfer with
  EXPECT_TRUE(bancoSantander03);
  EXPECT_FALSE(bancoSantander01);
  EXPECT_EQ(ipvaReal, 1);
  EXPECT_TRUE(buscaGps07);
  EXPECT_FALSE(buscaGps05);
  EXPECT_EQ(gps, 76);
  EXPECT_EQ(receita, "2100");
  EXPECT_EQ(tipoDocumento, "7");  // 1007's document kind
}

// The account page's bank, agency and account closed where the payment form pays no account;
// the PIX transfer by its key, the PIX payment by its QR code; Banco do Brasil's bill as FGTS
// shows the tax page with its FGTS panel alone.
TEST_F(Modalidades, ContaPixEFgtsPorForma) {
  struct Caso {
    int banco;
    const char* codigo;
    const char* esperado;  // bank/agency/account enabled, then key/QR code for PIX
  };
  const Caso casos[] = {
      {1, "01", "111"},      {1, "02", "100"},      {1, "10", "000"},      {356, "01", "011"},
      {356, "10", "110"},    {341, "02", "100"},    {341, "47", "111/01"}, {237, "10", "100"},
      {237, "45", "111/10"}, {237, "47", "111/01"},
  };
  // Bradesco's service types open by the payment form: the account page's first nine items and
  // the title page's three; a form of the list that the rules do not name closes them all.
  const std::pair<const char*, const char*> servicos[] = {
      {"01", "111011111/000"}, {"05", "101001001/000"}, {"16", "000100000/000"},
      {"31", "001000001/110"}, {"19", "000100000/001"}, {"99", "000000000/000"}};
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  std::string fgts, semFgts;
  std::vector<std::string> obtidosServicos, esperadosServicos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto ativo = [](QWidget* pai, const std::string& nome) {
      auto* c = pai->findChild<QWidget*>(QString::fromStdString(nome));
      return c && c->isEnabled() ? "1" : "0";
    };
    for (const Caso& c : casos) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      if (!p || EscolheForma(f, *p, c.codigo) < 0) {
        obtido.push_back("?");
        continue;
      }
      const std::string s = p->Aba->objectName().toStdString();
      std::string r = std::string(ativo(p->Credito, "dbeCodBancoForn" + s)) +
                      ativo(p->Credito, "dbeAgencia" + s) + ativo(p->Credito, "dbeConta" + s);
      if (p->TipoChave && (std::string(c.codigo) == "45" || std::string(c.codigo) == "47"))
        r += std::string("/") + (p->Chave->isEnabled() ? "1" : "0") +
             (p->QrCode->isEnabled() ? "1" : "0");
      obtido.push_back(r);
    }
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* bradesco = PaginaDe(f, 237);
    ASSERT_TRUE(bradesco);
    for (const auto& [codigo, esperado] : servicos) {
      esperadosServicos.push_back(std::string(codigo) + " " + esperado);
      std::string r = std::string(codigo) + " ";
      if (EscolheForma(f, *bradesco, codigo) >= 0)
        for (ui::DBRadioGroup* g : {f.rgTipoServicoBradesco, f.rgTipoServicoDupBradesco}) {
          const QList<QRadioButton*> itens = g->findChildren<QRadioButton*>();
          for (int i = 0; i < (g == f.rgTipoServicoBradesco ? 9 : 3); ++i)
            r += itens[i]->isEnabled() ? "1" : "0";
          if (g == f.rgTipoServicoBradesco) r += "/";
        }
      obtidosServicos.push_back(r);
    }
    // The visible sub-pages and tax panels of Banco do Brasil's bill, with and without FGTS.
    auto paginas = [&f] {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      std::string r;
      for (int i = 0; i < p->SubPaginas->count(); ++i)
        if (p->SubPaginas->isTabVisible(i))
          r += p->SubPaginas->widget(i)->objectName().toStdString() + " ";
      for (const auto& [letra, painel] : p->Paineis)
        if (!painel->isHidden()) r += letra;
      return r + "/" + f.MainTable->FieldByName("FINALIDADE_DOC").AsString() + "/" +
             (p->Fgts->isHidden() ? "0" : "1");
    };
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* bb = PaginaDe(f, 1);
    ASSERT_TRUE(bb);
    f.MainTable->FieldByName("PAGAMENTO_FGTS").SetAsFloat(1);
    ASSERT_GE(EscolheForma(f, *bb, "11"), 0);
    f.MainTable->FieldByName("FINALIDADE_DOC").SetAsString("22");
    fgts = paginas();
    bb->Fgts->click();  // unchecked: the tax page goes and the service type is "98"
    semFgts = paginas();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  std::vector<std::string> esperado;
  for (const Caso& c : casos) esperado.push_back(c.esperado);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(obtidosServicos, esperadosServicos);
  EXPECT_EQ(fgts, "TabDupBancariaBB TabTributoBB F/22/1");
  EXPECT_EQ(semFgts, "TabDupBancariaBB /98/1");
}

// The account page of a bank whose payment forms the database lists shows the bank's service
// types, DOC purposes and TED purposes by name, the reset's defaults among them; a purpose
// chosen by name is stored by its code.
TEST_F(Modalidades, ListasDoBancoNaContaCorrente) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  std::string ted;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    for (int banco : {41, 756}) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, banco);
      ASSERT_TRUE(p);
      ASSERT_GE(EscolheForma(f, *p, "41"), 0);
      const std::string s = p->Aba->objectName().toStdString();
      for (const char* nome : {"cmbFinalidadeDoc", "cmbCompTipoServico", "cmbFinalidadeTed"}) {
        auto* c = p->Credito->findChild<QComboBox*>(QString::fromStdString(nome + s));
        ASSERT_TRUE(c) << nome;
        obtido.push_back(std::to_string(c->count()) + " " + c->currentText().toStdString());
      }
    }
    auto* c = f.PaginaDoBanco()->Credito->findChild<QComboBox*>("cmbFinalidadeTedTbSSicoob");
    c->setCurrentIndex(c->findText("Pagamento de Salários"));
    ted = f.MainTable->FieldByName("FINALIDADE_TED").AsString();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido,
            (std::vector<std::string>{"13 Pagamento Fornecedor", "17 Crédito em Conta",
                                      "11 Pagamento de Fornecedores", "13 Pagamento Fornecedor",
                                      "17 Crédito em Conta", "11 Pagamento de Fornecedores"}));
  EXPECT_EQ(ted, "4");
}

// Bradesco's older layout: each payment form's sub-page and caption, a new row's document kind
// and TED kind; the DOC/TED page's hour proposes another holder's DOC and keeps a chosen one;
// the DDA page shows the bar-code data only for another bank's title.
TEST_F(Modalidades, BradescoLeiauteAntigo) {
  conn_->ExecSQL("UPDATE KAPRO_FIN.BANCO SET LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
  struct Caso {
    const char* codigo;
    const char* banco;  // the supplier's bank set before the choice; nullptr: as it is
    // sub-page/caption/TIPO_DOCUMENTO/CAMPO_LIVRE/account page's hour shown/Panel14 shown (DDA)/
    // value read-only (R) or writable (W)
    const char* esperado;
  };
  const Caso casos[] = {
      {"01", nullptr, "TabSheet_cc/Crédito em Conta Corrente/05//0/-/W"},
      {"05", nullptr, "TabSheet_cc/Crédito em Conta Corrente Real Time/05//1/-/W"},
      {"07", nullptr, "TabSheet_doc/TED CIP/05/C/0/-/R"},
      {"02", nullptr, "TabSheet_ChequeOp/Cheque OP/05/C/0/-/R"},
      {"30", "341", "TabDDA/Rastreamento de Titulos (DDA)/05/C/0/1/W"},
      {"30", "237", "TabDDA/Rastreamento de Titulos (DDA)/05/C/0/0/W"},
      {"30", "", "TabDDA/Rastreamento de Titulos (DDA)/05/C/0/0/W"},
  };
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  std::string tipos, ddaSaida, dda, doc;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 237);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Aba->objectName().toStdString(), "TabBradesco");
    for (const Caso& c : casos) {
      if (c.banco) m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.banco);
      if (EscolheForma(f, *p, c.codigo) < 0) {
        obtido.push_back("?");
        continue;
      }
      std::string visiveis;
      for (int i = 0; i < p->SubPaginas->count(); ++i)
        if (p->SubPaginas->isTabVisible(i)) visiveis += "+";
      obtido.push_back(p->SubPaginas->currentWidget()->objectName().toStdString() + "/" +
                       p->SubPaginas->tabText(p->SubPaginas->currentIndex()).toStdString() + "/" +
                       m.FieldByName("TIPO_DOCUMENTO").AsString() + "/" +
                       m.FieldByName("CAMPO_LIVRE").AsString() + "/" +
                       (f.RadiveDBDateTimeEdit1->isHidden() ? "0" : "1") + "/" +
                       (std::string(c.codigo) != "30" ? "-"
                        : f.Panel14->isHidden()       ? "0"
                                                      : "1") +
                       (f.DBEditValor->ReadOnly() ? "/R" : "/W"));
      EXPECT_EQ(visiveis, "+") << c.codigo;
    }
    // Leaving the DDA page's bank with another bank shows the bar-code data.
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("341");
    f.DBEdit115Exit();
    ddaSaida = m.FieldByName("BANCO_CREDITO").AsString() + (f.Panel14->isHidden() ? "/0" : "/1");
    // The DDA page's account kind proposes the first document kind; a chosen one stays.
    for (const char* antes : {"", "04"}) {
      m.FieldByName("TIPO_DOCUMENTO").SetAsString(antes);
      Clica(f.cxDBRadioGroup10, 1);
      dda += m.FieldByName("TIPO_CONTA").AsString() + "-" +
             m.FieldByName("TIPO_DOCUMENTO").AsString() + " ";
    }
    // The hour's exit: an empty kind becomes "C", a chosen "D" stays.
    ASSERT_GE(EscolheForma(f, *p, "03"), 0);
    for (const char* antes : {"", "D"}) {
      m.FieldByName("CAMPO_LIVRE").SetAsString(antes);
      f.RadiveDBDateTimeEdit4->OnExit();
      tipos += m.FieldByName("CAMPO_LIVRE").AsString();
    }
    // The same holder's DOC takes the title's own purpose, another holder's the modality's.
    m.FieldByName("FINALIDADE_DOC").Clear();
    m.FieldByName("TIPO_CONTA").Clear();
    Clica(f.RadiveRadioGroup2, 1);
    Clica(f.RadiveRadioGroup4, 1);
    doc = m.FieldByName("CAMPO_LIVRE").AsString() + "/" +
          m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
          lista->Q_TituloPagar.FieldByName("FINALIDADE_DOC").AsString() +
          (f.RadiveRadioGroup3->isHidden() ? "/-" : "/3") +
          (f.RadiveRadioGroup4->isHidden() ? "/-" : "/4");
    Clica(f.RadiveRadioGroup2, 0);
    Clica(f.RadiveRadioGroup3, 10);
    doc += " " + m.FieldByName("CAMPO_LIVRE").AsString() + "/" +
           m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
           m.FieldByName("TIPO_CONTA").AsString() +
           (f.RadiveRadioGroup3->isHidden() ? "/-" : "/3") +
           (f.RadiveRadioGroup4->isHidden() ? "/-" : "/4");
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  std::vector<std::string> esperado;
  for (const Caso& c : casos) esperado.push_back(c.esperado);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(tipos, "CD");
  EXPECT_EQ(ddaSaida.substr(ddaSaida.size() - 2), "/1");
  EXPECT_GT(ddaSaida.size(), 2u);  // the bank's name
  EXPECT_EQ(dda, "2-01 2-04 ");
  EXPECT_EQ(doc, "D/1/12/-/4 C/11/01/3/-");
  // The title keeps its purpose.
  data::DataSet& t = lista->Q_TituloPagar;
  if (t.State() != data::DataSetState::Browse) t.Post();
  t.ApplyUpdates();
  EXPECT_EQ(Valor("SELECT FINALIDADE_DOC FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 9111")
                .AsString(),
            "12");
}

// Itaú's DARF: the INSS payment code found on leaving its edit, refused when unknown, searched.
TEST_F(Modalidades, CodigoPagamentoInssDoItau) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  int listados = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 341);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "16"), 0);
    auto estado = [&] {
      obtido.push_back(m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString() + "/" +
                       m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString() + "/" +
                       m.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").AsString());
    };
    for (const char* codigo : {"1007", "9999"}) {
      m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString(codigo);
      f.CodigoPagamentoExit(true);
      estado();
    }
    ui::ModalRunner pesquisa;
    pesquisa.Then([&](QWidget* dlg) {
      auto* pg = dynamic_cast<SearchDialogBase*>(dlg);
      ASSERT_TRUE(pg);
      listados = pg->Query.RecordCount();
      ASSERT_TRUE(pg->Query.Locate("Código", {Variant(2100.0)}));
      pg->B_OK->Click();
    });
    f.psqCodigoPagamentoItau->Click();
    estado();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, (std::vector<std::string>{
                        "1007/9102/Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP",
                        "9999//", "2100/9101/Empresas em Geral CNPJ"}));
  EXPECT_EQ(UltimaMensagem(), "Atenção! \nCódigo de Pagamento não localizado!");
  EXPECT_EQ(listados, 2);
}

// HSBC's payment forms on a new row: the code, account type, service type and supplier bank
// each sets, the account fields and the service type locked or open, the INSS code for federal
// taxes only, the account page's caption; a DOC opens the older Bradesco page's purpose groups.
TEST_F(Modalidades, FormasDeLancamentoDoHSBC) {
  struct Caso {
    const char* codigo;
    const char* banco;  // the supplier bank before the choice
    // code/account type/service type/supplier bank/its name/INSS code/agency, account and
    // service locked/INSS shown/caption/Bradesco's purpose groups enabled
    const char* esperado;
  };
  const Caso casos[] = {
      {"05", "", "05/2//399/HSBC Bank Brasil S.A.//100/0/Crédito em Conta Poupança/0"},
      {"01", "237", "01/1//237///000/0/Crédito em Conta Corrente/0"},
      {"03", "237", "03///237///000/0/DOC - Documento de Ordem de Crédito/1"},
      {"34", "237", "34//95/237//2100/111/1/Arrecadação de Tributos Federeais/0"},
      {"31", "399", "31/1/1////000/0/Liquidação de Títulos em Carteira em outros Bancos/0"},
      {"31", "341", "31/1/1/341///000/0/Liquidação de Títulos em Carteira em outros Bancos/0"},
  };
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::string finalidade;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + c.banco);
    std::string obtido;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 399);
      ASSERT_TRUE(p);
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.banco);
      m.FieldByName("BANCO_CREDITO").Clear();
      m.FieldByName("TIPO_CONTA").Clear();
      m.FieldByName("FINALIDADE_DOC").Clear();
      m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("2100");
      for (QWidget* g : {f.RadiveRadioGroup3, f.RadiveRadioGroup4}) g->setEnabled(false);
      ASSERT_GE(EscolheForma(f, *p, c.codigo), 0);
      auto travado = [&](const char* nome) {
        auto* e = dynamic_cast<ui::DBEdit*>(f.findChild<QWidget*>(nome));
        return e && e->ReadOnly() ? "1" : "0";
      };
      ui::TabSheet* pagina = dynamic_cast<ui::TabSheet*>(p->SubPaginas->currentWidget());
      obtido = m.FieldByName("MODALIDADE_PAGAMENTO").AsString() + "/" +
               m.FieldByName("TIPO_CONTA").AsString() + "/" +
               m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
               m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() + "/" +
               m.FieldByName("BANCO_CREDITO").AsString() + "/" +
               m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString() + "/" +
               travado("dbeAgenciaTabHSBC") + travado("dbeContaTabHSBC") +
               (f.RadiveDBRadioGroup12->ReadOnly() ? "1" : "0") + "/" +
               (f.pnlInssHSBC->isHidden() ? "0" : "1") + "/" +
               p->SubPaginas->tabText(p->SubPaginas->indexOf(pagina)).toStdString() + "/" +
               (f.RadiveRadioGroup3->isEnabled() && f.RadiveRadioGroup4->isEnabled() ? "1" : "0");
      if (std::string(c.codigo) == "01") {
        m.FieldByName("FINALIDADE_DOC").Clear();
        f.RadiveDBRadioGroup6->OnClick();
        finalidade = m.FieldByName("FINALIDADE_DOC").AsString();
      }
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(obtido, c.esperado);
  }
  EXPECT_EQ(finalidade, "20");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Banrisul, Safra, Sofisa and Sicoob list their payment forms from the database; each form
// shows its sub-page and proposes the clearing house, and a new row's reset clears and sets
// what the form carries (a row leaving a title form loses its bar-code type; a Banrisul PIX
// takes the supplier's key).
TEST_F(Modalidades, FormasDosBancosListadosPeloBanco) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET TIPO_CHAVE = '02', CHAVE_PIX = 'pix@fornecedor.com.br' "
      "WHERE CODIGO_FORNECEDOR = (SELECT CODIGO_FORNECEDOR FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9111)");
  struct Caso {
    int banco;
    std::vector<const char*> formas;  // chosen in turn; the last one is checked
    const char* pagina;               // nullptr: no sub-page
    // Columns after the last choice ("-": empty).
    std::vector<std::pair<const char*, const char*>> colunas;
    bool camara;  // the clearing-house choice enabled
  };
  const Caso casos[] = {
      // The panel proposes DOC for "05"; the reset, which does not know it, keeps it.
      {41,
       {"05"},
       "tabBanrisulContaCorrente",
       {{"CODIGO_COMPENSACAO", "700"}, {"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}},
       false},
      // "10": nothing proposed by the panel, TED from the reset, the choice locked.
      {41,
       {"10"},
       "tabBanrisulContaCorrente",
       {{"CODIGO_COMPENSACAO", "018"},
        {"FINALIDADE_TED", "5"},
        {"FINALIDADE_DOC", "20"},
        {"COMP_TIPO_SERVICO", "01"},
        {"INDICATIVO_FORMA_PAGAMENTO", "01"}},
       false},
      {41, {"01"}, "tabBanrisulContaCorrente", {{"CODIGO_COMPENSACAO", "-"}}, true},
      // PIX: the key from the supplier, the account dropped.
      {41,
       {"45"},
       "tabBanrisulContaCorrente",
       {{"CODIGO_COMPENSACAO", "009"},
        {"TIPO_CHAVE", "02"},
        {"CHAVE_PIX", "pix@fornecedor.com.br"},
        {"CODIGO_BANCO_FORNECEDOR", "-"}},
       true},
      {41, {"30"}, "tabBanrisulTT", {{"FINALIDADE_DOC", "3"}, {"CODIGO_COMPENSACAO", "-"}}, true},
      {41, {"16"}, "tabBanrisulTributo", {{"FINALIDADE_DOC", "3"}}, true},
      {637, {"47"}, "tabSofisaPIX", {{"FINALIDADE_DOC", "01"}}, true},
      {422,
       {"TED"},
       "tabSafraContaCorrente",
       {{"CODIGO_COMPENSACAO", "02"},
        {"TIPO_DOCUMENTO", "OUT"},
        {"INDICATIVO_FORMA_PAGAMENTO", "01"}},
       false},
      {422,
       {"COB"},
       "tabSafraTitulo",
       {{"CODIGO_COMPENSACAO", "-"}, {"TIPO_DOCUMENTO", "OUT"}, {"FINALIDADE_DOC", "-"}},
       true},
      {637, {"03"}, "tabSofisaContaCorrente", {{"CODIGO_COMPENSACAO", "700"}}, false},
      {637, {"11"}, "tabSofisaContasTributosComCodigoBarras", {}, true},
      {756,
       {"41"},
       "TbSCreditoCCSicoob",
       {{"CODIGO_COMPENSACAO", "018"}, {"FINALIDADE_DOC", "20"}},
       false},
      {756, {"01"}, "TbSCreditoCCSicoob", {{"CODIGO_COMPENSACAO", "-"}}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.banco) + " " + c.formas.back());
    auto lista = Lista(9111);
    TF_Titulo_Pagar_Detalhe_Modalidade& f =
        *lista->F_Titulo_Pagar_Detalhe->F_Titulo_Pagar_Detalhe_Modalidade;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      ASSERT_TRUE(p);
      for (const char* forma : c.formas) {
        const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), forma);
        ASSERT_NE(i, p->Codigos.end()) << forma;
        f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      }
      data::DataSet& m = *f.MainTable;
      EXPECT_EQ(m.FieldByName("MODALIDADE_PAGAMENTO").AsString(), c.formas.back());
      EXPECT_EQ(p->SubPaginas->isVisibleTo(p->Aba), c.pagina != nullptr);
      if (c.pagina) {
        EXPECT_EQ(p->SubPaginas->currentWidget()->objectName().toStdString(), c.pagina);
      }
      for (const auto& [coluna, valor] : c.colunas) {
        const std::string v = m.FieldByName(coluna).AsString();
        EXPECT_EQ(v.empty() ? "-" : v, valor) << coluna;
      }
      ASSERT_TRUE(p->Camara);
      EXPECT_EQ(p->Camara->isEnabled(), c.camara);
      // Banrisul's PIX panel only for the PIX transfer.
      if (c.banco == 41 && p->SubPaginas->currentWidget() == p->Credito) {
        EXPECT_EQ(f.pnlBanrisulPix->isEnabled(), c.formas.back() == std::string("45"));
      }
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(lista->F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade);
    EXPECT_TRUE(runner.Done());
  }

  // A new row leaving a title form for an account form loses its bar-code type; one moving
  // between account forms keeps it. A stored Sofisa row moved to DOC is proposed DOC.
  auto lista = Lista(9113);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> tipos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 41);
    ASSERT_TRUE(p);
    data::DataSet& m = *f.MainTable;
    for (const char* forma : {"30", "01", "03", "01"}) {
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), forma);
      f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      tipos.push_back(m.FieldByName("ID_TIPO_CODBAR").AsString());
      m.FieldByName("ID_TIPO_CODBAR").SetAsFloat(9201);
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  ASSERT_EQ(tipos.size(), 4u);  // the first is the title bank's default type
  EXPECT_EQ(std::vector<std::string>(tipos.begin() + 1, tipos.end()),
            (std::vector<std::string>{"", "9201", "9201"}));

  // The tax page: the DARF's period by day with its reference and payment code; the GPS's by
  // month without them; the favoured party's panel hidden.
  struct Tributo {
    int banco;
    const char *forma, *legenda;
    int tamanho;
    bool referencia;
  } tributos[] = {{41, "16", "Exercício (DDMMAAAA)", 8, true},
                  {41, "17", "Exercício (MMAAAA)", 6, false},
                  {756, "18", "Exercício (DDMMAAAA)", 8, false},
                  {637, "22", "Exercício (MMAAAA)", 6, false}};
  for (const Tributo& t : tributos) {
    SCOPED_TRACE(std::to_string(t.banco) + " " + t.forma);
    ui::ModalRunner tributo;
    tributo.Then([&](QWidget* w) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, t.banco);
      ASSERT_TRUE(p);
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), t.forma);
      if (i == p->Codigos.end()) {  // Sofisa's GARE: not in the demo's list
        f.MainTable->FieldByName("MODALIDADE_PAGAMENTO").SetAsString(t.forma);
        f.ConfiguraTelaModalidade();
      } else {
        f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      }
      EXPECT_EQ(p->SubPaginas->currentWidget(), p->Tributo);
      EXPECT_EQ(p->LblExercicio->text().toStdString(), t.legenda);
      EXPECT_EQ(p->Exercicio->maxLength(), t.tamanho);
      EXPECT_EQ(p->Referencia->isVisibleTo(p->Tributo), t.referencia);
      EXPECT_FALSE(p->PnlFavorecido->isVisibleTo(p->Aba));
      Fecha(f, w);
    });
    tributo.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_TRUE(tributo.Done());
  }

  // Sofisa's PIX: the key for "45", the QR code for "47"; the key's length follows its type.
  std::vector<std::string> pix;
  ui::ModalRunner sofisa;
  sofisa.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 637);
    ASSERT_TRUE(p);
    for (const char* forma : {"45", "47"}) {
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), forma);
      f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      pix.push_back(std::string(forma) + (f.ckb_Sofisa_tipo_chave_pix->isEnabled() ? " tipo" : "") +
                    (f.edt_Sofisa_chave_pix->isEnabled() ? " chave" : "") +
                    (f.edt_sofisa_pix_qrcode->isEnabled() ? " qrcode" : ""));
    }
    for (int item : {0, 1, 2, 3}) {
      f.ckb_Sofisa_tipo_chave_pix->SetItemIndex(item);
      f.ckb_Sofisa_tipo_chave_pixPropertiesChange();
      pix.push_back(std::to_string(f.edt_Sofisa_chave_pix->maxLength()));
    }
    Fecha(f, w);
  });
  sofisa.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(pix, (std::vector<std::string>{"45 tipo chave", "47 qrcode", "14", "77", "14", "40"}));

  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9210.0)}));
  std::string camara;
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), "03");
    f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
    camara = f.MainTable->FieldByName("CODIGO_COMPENSACAO").AsString();
    Fecha(f, w);
  });
  altera.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(camara, "700");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// A boleto's bar code and digitable line checked as typed on a title page, and a line turned
// into its bar code.
TEST(CodigoTitulo, ChecagensELinhaParaCodigo) {
  const std::string codigo = kBoleto, linha = kLinhaBoleto;
  std::string digitoErrado = codigo, dacErrado = linha, letra = codigo;
  digitoErrado[4] = '2';
  dacErrado[9] = '3';
  letra[10] = 'A';
  const std::string tamanhoCodigo = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
  const std::string digitoCodigo =
      "Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não confere!";
  const std::string tamanhoLinha = "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
  const std::string dacLinha =
      "Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável não conferem!";
  const struct {
    std::string texto;
    int layout;
    std::string esperado;  // empty: accepted
  } casos[] = {
      {codigo, 0, ""},
      {codigo + "0", 0, tamanhoCodigo},
      {digitoErrado, 0, digitoCodigo},
      {letra, 0, digitoCodigo},
      // Missing digits count as 0: the code ends in "50".
      {codigo.substr(0, 43), 0, ""},
      {codigo.substr(0, 42), 0, digitoCodigo},
      {linha, 1, ""},
      {linha + "0", 1, tamanhoLinha},
      {dacErrado, 1, dacLinha},
      {codigo, 1, dacLinha},  // a bar code is no line
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto + " / " + std::to_string(c.layout));
    const pagar::Rejeicao r = pagar::ChecaCodigoTitulo(c.texto, c.layout);
    EXPECT_EQ(r.value_or(""), c.esperado);
  }
  EXPECT_EQ(pagar::LinhaDigitavelParaCodigoBarras(linha), codigo);
}

// Leaving a title page's bar-code edit: each page checks the forms that pay a boleto, in the
// chosen layout; the pages that need the boleto's bank ask for it first whatever the form;
// Santander keeps the bar code of a line.
TEST_F(Modalidades, CodigoDeBarrasDoTituloAoSair) {
  std::string longo = std::string(kBoleto) + "1", errado = kBoleto;
  errado[4] = '2';
  const std::string tamanho = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
  const std::string digito =
      "Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não confere!";
  const std::string banco = "Informe o banco do fornecedor/pagamento para continuar!";
  const struct {
    int banco;
    const char* codigo;
    int layout;
    std::string texto, bancoTitulo, esperado;
  } casos[] = {
      {237, "31", 0, longo, "237", tamanho},
      {237, "01", 0, longo, "237", ""},  // not a title form: not checked
      {341, "13", 0, longo, "", tamanho},
      {341, "13", 0, errado, "", digito},
      {341, "41", 0, errado, "", ""},
      {1, "30", 1, kBoleto, "",
       "Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável "
       "não conferem!"},
      {745, "081", 0, errado, "", digito},
      {745, "072", 0, errado, "", ""},
      {41, "01", 0, kBoleto, "", banco},  // the bank first, whatever the form
      {41, "31", 0, errado, "237", digito},
      {422, "CAB", 0, longo, "237", tamanho},
      {422, "31", 0, longo, "237", ""},
      {33, "31", 1, kLinhaBoleto, "", ""},
  };
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido, esperado;
  std::string santander;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    for (const auto& c : casos) {
      esperado.push_back(std::to_string(c.banco) + " " + c.codigo + " " + c.esperado);
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      if (!p) {
        obtido.push_back("?");
        continue;
      }
      m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(c.codigo);
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.bancoTitulo);
      m.FieldByName("ID_TIPO_CODBAR").Clear();
      m.FieldByName("CODIGO_BARRA_BOLETO").Clear();
      p->TipoLayout->SetItemIndex(c.layout);
      p->CodBar->SetText(c.texto);
      const size_t antes = dialogs_.Messages().size();
      try {
        f.CodBarTituloExit(*p);
      } catch (const EAbort&) {
      }
      const auto mensagens = dialogs_.Messages();
      obtido.push_back(std::to_string(c.banco) + " " + c.codigo + " " +
                       (mensagens.size() > antes ? mensagens.back().text : ""));
      if (c.banco == 33) santander = m.FieldByName("CODIGO_BARRA_BOLETO").AsString();
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(santander, kBoleto);
}

// The service types and clearing houses of Banco do Brasil, Banco Real, Unibanco, Itaú and
// Santander follow the payment form: which items open, which panels show; Itaú's boleto shows
// its payer and drawer, a bill does not; Itaú's PIX proposes the suppliers' purpose.
TEST_F(Modalidades, ServicosECamarasPorForma) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  auto itens = [](ui::RadioGroup* g, int n) {
    std::string r;
    const QList<QRadioButton*> b = g->findChildren<QRadioButton*>();
    for (int i = 0; i < n; ++i) r += b[i]->isEnabled() ? "1" : "0";
    return r;
  };
  auto ativo = [](QWidget* w) { return std::string(w->isEnabled() ? "1" : "0"); };
  auto mostra = [](QWidget* w) { return std::string(w->isHidden() ? "0" : "1"); };
  const struct {
    int banco;
    const char *codigo, *esperado;
  } casos[] = {
      // Itaú: the account page's first nine items / the title page's three.
      {341, "01", "111011111/000"},
      {341, "05", "101001001/000"},
      {341, "16", "000100000/000"},
      {341, "13", "001000001/110 0"},
      {341, "31", "001000001/110 1"},
      {341, "28", "000100000/001 0"},
      {341, "45", "000000000/000 20 2"},
      // Unibanco: the clearing houses / the service types.
      {409, "01", "111/111100"},
      {409, "04", "110/000011"},
      {409, "31", "110/000000"},
      // Banco do Brasil: the first service type, its panel, the title's service type.
      {1, "05", "0 1 1"},
      {1, "04", "1 0 1"},
      {1, "31", "1 1 0"},
      // Banco Real: the title's service type, the account bank's search; its own account's bank
      // named.
      {356, "30", "01"},
      {356, "11", "11"},
      {356, "01", "10 Banco Real S.A."},
      // Santander: the service type, account kind and clearing panels.
      {33, "03", "111"},
      {33, "05", "100"},
  };
  std::vector<std::string> obtido, esperado;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    for (const auto& c : casos) {
      esperado.push_back(std::to_string(c.banco) + " " + c.codigo + " " + c.esperado);
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      if (!p || EscolheForma(f, *p, c.codigo) < 0) {
        obtido.push_back("?");
        continue;
      }
      std::string r;
      const std::string codigo = c.codigo;
      switch (c.banco) {
        case 341:
          r = itens(f.rgTipoServicoItau, 9) + "/" + itens(f.rgTipoServicoDupItau, 3);
          if (p->SubPaginas->currentWidget() == p->Titulo) r += " " + mostra(f.pnlPagadorItau);
          if (codigo == "45")
            r += " " + m.FieldByName("FINALIDADE_DOC").AsString() + " " +
                 std::to_string(f.cxDBRG_itau_pix->ItemIndex());
          break;
        case 409:
          r = itens(f.rgCamaraCompensacaoUnb, 3) + "/" + itens(f.rgTipoServicoUnb, 6);
          break;
        case 1:
          r = itens(f.rgTipoServicoBB, 1) + " " + mostra(f.pnlTipoServPagBB) + " " +
              ativo(f.rgTipoServicoDupBB);
          break;
        case 356:
          r = ativo(f.rgTipoServicoDupReal) + ativo(p->PsqBancoCredito);
          if (codigo == "01") r += " " + m.FieldByName("BANCO_CREDITO").AsString();
          break;
        default:
          r = mostra(f.pnlTipoServicoSantander) + mostra(f.pnlTipoContaSantander) +
              mostra(f.pnlCamaraCompensacaoSantander);
      }
      obtido.push_back(std::to_string(c.banco) + " " + c.codigo + " " + r);
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, esperado);
}

// The favoured party's person type follows a CPF or a CNPJ, formatted or not; anything else
// leaves it.
TEST(Favorecido, TipoPessoaDoDocumento) {
  const std::pair<const char*, const char*> casos[] = {
      {"12345678909", "F"},        {"123.456.789-09", "F"}, {"11222333000181", "J"},
      {"11.222.333/0001-81", "J"}, {"123456789012", ""},    {"", ""}};
  for (const auto& [documento, tipo] : casos)
    EXPECT_EQ(pagar::TipoPessoaDoDocumento(documento), tipo) << documento;
}

// PIX on the pages that take a key: Banrisul's PIX clearing only for the PIX transfer, its key
// type closing the account but for bank data and setting the key's length; Bradesco's key
// checked on leaving it; Itaú's key emptied by a new key type; Bradesco's unknown account bank
// told; the favoured party's name setting the person type by the document; the account bank's
// search.
TEST_F(Modalidades, PixBanrisulBradescoItauEFavorecido) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  auto ultima = [this](size_t antes) {
    const auto m = dialogs_.Messages();
    return m.size() > antes ? m.back().caption + " " + m.back().text : std::string("-");
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    auto botao = [](ui::RadioGroup* g, int i) { g->findChildren<QRadioButton*>()[i]->click(); };
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 41);
    ASSERT_TRUE(p);
    m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("41");
    f.rgpBanrisulCamaraCompensacao->setEnabled(true);
    size_t antes = dialogs_.Messages().size();
    botao(f.rgpBanrisulCamaraCompensacao, 2);
    obtido.push_back(ultima(antes));
    m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("45");
    m.FieldByName("CHAVE_PIX").SetAsString("X");
    antes = dialogs_.Messages().size();
    botao(f.rgpBanrisulCamaraCompensacao, 2);
    obtido.push_back(ultima(antes) + " " + (f.pnlBanrisulPix->isEnabled() ? "1" : "0") +
                     m.FieldByName("CHAVE_PIX").AsString() + " " +
                     m.FieldByName("CODIGO_COMPENSACAO").AsString());
    auto* agencia = p->Credito->findChild<ui::DBEdit*>("dbeAgenciatabBanrisul");
    for (int tipo : {4, 2}) {
      botao(f.ckb_Banrisul_tipo_chave_pix, tipo);
      obtido.push_back(std::string(agencia->ReadOnly() ? "0 " : "1 ") +
                       std::to_string(f.edt_Banrisul_chave_pix->maxLength()) + " " +
                       m.FieldByName("TIPO_CHAVE").AsString());
    }

    p = PaginaDe(f, 237);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "45"), 0);
    m.FieldByName("TIPO_CHAVE").SetAsString("02");
    auto* chave = dynamic_cast<ui::DBEdit*>(p->Chave);
    chave->SetText("fornecedor.exemplo.com");
    antes = dialogs_.Messages().size();
    try {
      chave->OnExit();
    } catch (const EAbort&) {
    }
    obtido.push_back(ultima(antes));
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("999");
    antes = dialogs_.Messages().size();
    p->BancoCredito->OnExit();
    obtido.push_back(ultima(antes) + " [" + m.FieldByName("BANCO_CREDITO").AsString() + "]");

    p = PaginaDe(f, 341);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "45"), 0);
    m.FieldByName("CHAVE_PIX").SetAsString("12345678909");
    auto* tipo = dynamic_cast<QComboBox*>(p->TipoChave);
    tipo->setCurrentIndex(0);
    emit tipo->activated(0);
    obtido.push_back("[" + m.FieldByName("CHAVE_PIX").AsString() + "] " +
                     std::to_string(f.memoChave->maxLength()));

    p = PaginaDe(f, 399);
    ASSERT_TRUE(p);
    auto* nome = p->Credito->findChild<ui::DBEdit*>("dbeFavorecidoTabHSBC");
    for (const char* documento : {"11.222.333/0001-81", "12345678909", "1234"}) {
      m.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("X");
      m.FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString(documento);
      m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetAsString("FAVORECIDO");
      nome->OnExit();
      obtido.push_back(m.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString());
    }
    // The account page's bank search (F3 on its edit) names the bank picked.
    p = PaginaDe(f, 409);
    ASSERT_TRUE(p);
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
    EscolheNaPesquisa("bradesco", [&] {
      int f3 = Qt::Key_F3;
      p->BancoCredito->OnKeyDown(f3, 0);
    });
    obtido.push_back(m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() + " " +
                     m.FieldByName("BANCO_CREDITO").AsString());
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido,
            (std::vector<std::string>{
                ".:: Opção Não Disponível ::. Atenção: Somente é permitido PIX para Forma de "
                "Lançamento = \"Transferências via PIX\"",
                "- 1X 009", "1 40 05", "0 14 03",
                "Erro O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.",
                "Erro Banco não encontrado. Verifique! []", "[] 14", "J", "F", "X",
                "237 Banco Bradesco S.A."}));
}

// The account bank's name: a stored row without a bank of its own shows the supplier's bank by
// name; leaving an emptied bank empties the name on the pages that ask it, HSBC's bank 0 leaves
// it.
TEST_F(Modalidades, NomeDoBancoDaConta) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_FORNECEDOR = NULL WHERE "
      "ID_TITULO_PAGAR_MODALIDADE = 9206");
  const std::string esperado =
      Valor(
          "SELECT B.NOME FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.FORNECEDOR F ON "
          "F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = "
          "F.CODIGO_BANCO WHERE T.SEQUENCIAL_TITULO_PAGAR = 9107")
          .AsString();
  ASSERT_FALSE(esperado.empty());
  auto lista = Lista(9107);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9206.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    obtido.push_back(m.FieldByName("BANCO_CREDITO").AsString());
    for (const auto& [banco, codigo] : {std::pair{33, ""}, std::pair{399, "0"}}) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, banco);
      ASSERT_TRUE(p);
      m.FieldByName("BANCO_CREDITO").SetAsString("ANTERIOR");
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(codigo);
      p->BancoCredito->OnExit();
      obtido.push_back(m.FieldByName("BANCO_CREDITO").AsString());
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, (std::vector<std::string>{esperado, "", "ANTERIOR"}));
}

// A stored HSBC title of another bank shows, on the form's showing, its bank by name and the
// bank's default bar-code type.
TEST_F(Modalidades, TituloDoHSBCAoMostrar) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '31', "
      "CODIGO_BANCO_FORNECEDOR = '237', ID_TIPO_CODBAR = NULL WHERE "
      "ID_TITULO_PAGAR_MODALIDADE = 9207");
  auto lista = Lista(9108);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9207.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::string obtido;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    obtido = p->SubPaginas->currentWidget()->objectName().toStdString() + "/" +
             p->NomeBancoTitulo->text().toStdString() + "/" +
             f.MainTable->FieldByName("ID_TIPO_CODBAR").AsString();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, "TabSheet2/Banco Bradesco S.A./9201");
}
}  // namespace
}  // namespace kapro
