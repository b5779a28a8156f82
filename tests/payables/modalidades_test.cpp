// Payment modalities over the demo database: collection bar codes decoded and refused, a boleto
// cut by its bar-code type's field entries, the PIX and Banrisul checks, the modality form's
// bank tab and page per bank family, a boleto typed and read from the serial reader and saved.
#include "tests/payables/modalidades_fixture.h"

namespace kapro {
using namespace modalidades_teste;
}  // namespace kapro

namespace kapro {
namespace {

// Accepted codes are compared by their digitable line, value and due date, and refused ones by the
// exact message alone. The value and date can be read in the digits: in 8266 00000031277 0097
// 20270115 ..., the eleven digits after the fourth are cents, 312.77, and the eight from position
// 20 are the due date, 15 January 2027.
TEST(CodBarFEBRABAN, DecodificaOuRecusa) {
  struct Caso {
    std::string codigo;
    // Issue date of the title, passed to the decoder as the lower limit for the due date. Zero
    // lets the due date of 20 January 2027 through; 1 February 2027 is later than it, so the same
    // tax code comes back with a zero due date but keeps its line and its value of 900.
    TDateTime emissao;
    const char* recusa;  // nullptr: accepted
    const char* linha;
    double valor;
    TDateTime vencimento;
  };
  // The two refusals test different rules. The first code has the right 44 digits but a check
  // digit that does not match; the second is the good bill with a "1" added, so its length is
  // wrong and the message is about the digit count.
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
    // Declared inside the loop so that a field the decoder leaves unset cannot pass with the value
    // of the previous case.
    pagar::TCodBarFEBRABAN cb;
    const pagar::Rejeicao r = pagar::DecodificaCodBarFEBRABAN(c.codigo, c.emissao, cb);
    if (c.recusa) {
      ASSERT_TRUE(r);
      EXPECT_EQ(*r, c.recusa);
      // The line, value and date of a refused row are fillers. What the decoder leaves in cb after
      // a refusal is not part of what this test fixes.
      continue;
    }
    ASSERT_FALSE(r) << *r;
    EXPECT_EQ(pagar::LinhaDigitavel(cb), c.linha);
    EXPECT_DOUBLE_EQ(cb.Valor, c.valor);
    EXPECT_EQ(cb.DataVencimento, c.vencimento);
  }
}

// Runs the cut on an in-memory table, without form or database. The same row is kept through all
// the calls, so each check also depends on what the earlier calls wrote or left alone.
TEST(CodBarFEBRABAN, CorteDoBoletoPelasEntradas) {
  data::MemTable m;
  m.AddFieldDef("CODIGO_BANCO", data::FieldType::String, 3);
  m.AddFieldDef("VALOR_DOCUMENTO", data::FieldType::Float);
  m.AddFieldDef("CAMPO_LIVRE", data::FieldType::String, 25);
  m.CreateDataSet();
  m.Append();
  // A marker to show whether a refused cut has written anything. The free field's entries end at
  // position 31 and would fit the 45-character line, so a cut that wrote field by field before
  // checking the last entry would already have replaced it.
  m.FieldByName("CAMPO_LIVRE").SetAsString("ANTIGO");
  // Each entry gives the column, its label, a first position counted from 1 and a length. The free
  // field is taken from 5-9, 11-20 and 22-31, which is 5 + 10 + 10 = 25 characters, the size of
  // the column. Positions 4, 10, 21 and 32-37 belong to no entry and are skipped.
  const std::vector<pagar::EntradaCodBar> linha = {{"CODIGO_BANCO", "Banco", 1, 3},
                                                   {"CAMPO_LIVRE", "Campo Livre", 5, 5},
                                                   {"CAMPO_LIVRE", "Campo Livre", 11, 10},
                                                   {"CAMPO_LIVRE", "Campo Livre", 22, 10},
                                                   {"VALOR_DOCUMENTO", "Valor", 38, 10}};
  // Two characters short of the last position: refused, the record untouched.
  const std::string curta = std::string(kLinhaBoleto).substr(0, 45);
  // The length needed is the furthest end among the entries: 38 + 10 - 1 = 47. The 45 characters
  // given fall short of it, and both numbers appear in the message.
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
  // The pieces are 04520, 9000000123 and 4500123450. The first of them replaces the marker and the
  // next two are appended, so the order of the entries for one column decides the result.
  EXPECT_EQ(m.FieldByName("CAMPO_LIVRE").AsString(), "0452090000001234500123450");
  // Positions 38-47 hold 0000125000, which is divided by 100 because the column is a Float amount.
  EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1250);
  // Positions 5-14 of this code are 0000012345, or 123.45. The code is 14 characters long and the
  // entry ends at 14, so a code that just reaches the last position is accepted. The lettered code
  // further down has the same length and therefore gets past the length check to fail in the
  // number conversion.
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

// Covers the key helpers apart from any form: the check that may rewrite the key, the phone
// prefix, the filter of typed characters and Banrisul's rule on which payment form goes with PIX.
TEST(ChavePix, ChecagensDaChaveEDoBanrisul) {
  struct Caso {
    const char* tipo;
    const char* chave;
    const char* recusa;
    const char* guardada;
  };
  // The last column is the key after the check. Type 05 is put in upper case, while 02 and 04 keep
  // the case typed. An empty e-mail key passes here; the rule that a marked key type needs a key
  // belongs to ChecaModalidade, tested below.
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
    // The check receives a modifiable string and normalises it in place, so a copy is needed and
    // the copy is what gets compared after an accepted call.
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
  // For type 01 the country prefix is put before what has been typed, so "1" becomes "+551". A
  // text that already has the prefix is not prefixed again, which lets the helper run repeatedly
  // while the user types, and other key types are returned unchanged.
  EXPECT_EQ(pagar::CompletaTelefonePix("01", "1"), "+551");
  EXPECT_EQ(pagar::CompletaTelefonePix("01", "+5519"), "+5519");
  EXPECT_EQ(pagar::CompletaTelefonePix("03", "1"), "1");
  // The same letter is refused for a phone key and accepted for an e-mail key, so the filter
  // depends on the key type and not on the character alone.
  EXPECT_FALSE(pagar::AceitaTeclaChavePix("01", U'a'));
  EXPECT_TRUE(pagar::AceitaTeclaChavePix("02", U'a'));

  const std::string pix = "\"Transferências via PIX\"";
  // The arguments are a flag, the payment form, the key type and the key. With the flag set, a
  // form other than 45 is refused. Form 45 then needs a key type whatever the flag says, and a key
  // as well unless the type is 05.
  EXPECT_EQ(*pagar::ChecaPixBanrisul(true, "01", "", ""),
            "Atenção: Somente é permitido PIX para Forma de Lançamento = " + pix);
  EXPECT_EQ(*pagar::ChecaPixBanrisul(true, "45", "", ""),
            "Atenção: para Forma de Lançamento = " + pix +
                " é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique");
  // The key here is one blank, which counts as no key. Since a type is given, the message moves on
  // from the missing type to the missing key.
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
  // The refused codes are all found by a plain substring search: "5" lies inside "45", "C" inside
  // "CC", the empty text is in everything, and "03, 05" is a stretch of the list. They pass only
  // if the list is split into items and compared whole. "01" and "10" cover the first and last
  // items.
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

// Every case starts from one acceptable payment and changes a few columns or context values, so a
// refusal can be traced to that change. The row is built in memory and never posted; the test
// looks at the message and at the Erro flag that goes with it.
TEST(ChecaModalidade, RecusasECompletamentos) {
  struct Caso {
    const char* nome;
    // Columns that replace or add to those of the base row. They are written after the base, so
    // the value here wins, and Variant::Null() takes a base value away, as the case without a bank
    // does.
    std::vector<std::pair<const char*, Variant>> valores;
    // Adjusts the context after the common totals have been set. It is null where the common
    // totals will do, and the loop tests it before the call because calling an empty std::function
    // throws.
    std::function<void(pagar::ContextoModalidade&)> contexto;
    std::string recusa;  // "" accepted
    // Expected Erro flag of the refusal. It is compared only when there is a refusal, so accepted
    // cases can leave it at its default.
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
  // Some cases come in pairs that differ in one condition. An empty account type is refused for
  // Bradesco and accepted for Itaú. Unibanco's form 03 depends on the payee's bank. The CNPJ
  // 12345678000100, whose check digits would have to be 95, is refused only while ValidarCnpjCpf
  // is set. An amount of 150.00 is refused when 900.00 is already entered, since 1,050.00 exceeds
  // the net 1,000.00.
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
      // A key of blanks is no key of its type.
      {"e-mail em branco",
       {{"TIPO_CHAVE", Variant("02")}, {"CHAVE_PIX", Variant("   ")}},
       nullptr,
       "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.",
       true},
      {"CPF/CNPJ em branco",
       {{"TIPO_CHAVE", Variant("03")}, {"CHAVE_PIX", Variant("   ")}},
       nullptr,
       "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.",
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
         // While editing, the row's old amount is already in the entered total and has to come out
         // first: 950 - 100 + 150 = 1,000. That equals the net value and is accepted, so the limit
         // itself is allowed. Without the subtraction the sum would be 1,100 and the row would be
         // refused.
         c.Editando = true;
         c.ValorAntigo = 100;
         c.Totais.Lancado = 950;
       },
       ""},
      {"rejeitadas e baixadas não contam",
       {{"VALOR", Variant(150.0)}},
       [](pagar::ContextoModalidade& c) {
         // Rejected and written-off amounts leave the title open again: 1,900 - 600 - 450 = 850,
         // and 850 + 150 reaches the 1,000 limit exactly. Leaving out either subtraction would
         // turn this into a refusal.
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
    // The payee's bank is a text column while the paying bank below is a number, which is why the
    // cases write "341" for one and 341 for the other. Columns that neither the base nor the case
    // fills stay null.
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
    // The row has to be in insert state before its fields can be given values, and the checks run
    // on it in that state, as they do before a real post.
    m.Append();
    // The order of these two loops matters: the other way round, the base would overwrite what the
    // case is about.
    for (const auto& [c, v] : base) m.FieldByName(c).SetValue(v);
    for (const auto& [c, v] : caso.valores) m.FieldByName(c).SetValue(v);
    pagar::ContextoModalidade c;
    // Net, nominal and open values are equal, but the updated value differs. The boleto of
    // 1,012.50 is therefore accepted only through the updated value, and the one of 999.00 matches
    // none of them.
    c.ValorLiquido = 1000;
    c.Valor = 1000;
    c.ValorAberto = 1000;
    c.ValorAtualizado = 1012.5;
    if (caso.contexto) caso.contexto(c);
    const auto r = pagar::ChecaModalidade(m, c);
    // An accepted row gives an empty result, which is turned into an empty text so that both
    // outcomes are compared in one line and a failure prints the unexpected message.
    EXPECT_EQ(r ? r->Mensagem : std::string(), caso.recusa);
    if (r) {
      EXPECT_EQ(r->Erro, caso.erro);
    }
  }
}

// What an accepted row is completed with: the PIX account type in two digits, Bradesco's form
// 31 account digits, Sicoob's boleto bank and its tax fields cleared.
TEST(ChecaModalidade, CompletaALinha) {
  // Looks at the side effects of an accepted check: ChecaModalidade changes the row it is given.
  // The three rows go through one table and one context, one after the other.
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
  // Starts a new row for the next check. The previous one was checked but not posted, so it is
  // still being inserted and is cancelled first; its values cannot leak into the next row. On the
  // first call the table is in browse state and there is nothing to cancel.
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
  // Itaú's PIX form gets the account type padded from "2" to "02" in the row itself, so the padded
  // value is what a later post would store.
  EXPECT_EQ(m.FieldByName("TIPO_CONTA").AsString(), "02");
  linha({{"CODIGO_BANCO_MODALIDADE", Variant(237)},
         {"MODALIDADE_PAGAMENTO", Variant("31")},
         {"CODIGO_BANCO_FORNECEDOR", Variant("237")},
         {"CODIGO_AGENCIA_FORNECEDOR", Variant("1234")},
         {"CONTA_CORRENTE_FORNECEDOR", Variant("98765")}});
  EXPECT_FALSE(pagar::ChecaModalidade(m, c));
  // The expected digits come from the same modulo 11 helper that production code can use, so what
  // is tested here is which number each digit is taken from: the agency's from 1234 and the
  // account's from 98765. Neither digit was given in the row.
  EXPECT_EQ(m.FieldByName("DIGITO_AGENCIA_FORNECEDOR").AsString(), DigitoModulo11Peso7("1234"));
  EXPECT_EQ(m.FieldByName("DIGITO_CONTA_FORNECEDOR").AsString(), DigitoModulo11Peso7("98765"));
  linha({{"CODIGO_BANCO_MODALIDADE", Variant(756)},
         {"MODALIDADE_PAGAMENTO", Variant("01")},
         {"NUMERO_REFERENCIA_TRIBUTO", Variant("77")}});
  EXPECT_FALSE(pagar::ChecaModalidade(m, c));
  EXPECT_EQ(m.FieldByName("CODIGO_BANCO").AsFloat(), 756);
  // The tax reference given as "77" has to end as null, not as an empty text or zero. The bank
  // column above, which was not given, takes the paying bank's own code, 756.
  EXPECT_TRUE(m.FieldByName("NUMERO_REFERENCIA_TRIBUTO").IsNull());
}

// Each bank family's demo modality shows its bank's tab alone, on the page of its payment form.
TEST_F(Modalidades, UmaAbaPorBancoNaPaginaDaFormaDeLancamento) {
  struct Caso {
    double titulo, modalidade;
    // Object names of the widgets in the form. The names mix upper and lower case from bank to
    // bank and are compared exactly.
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
    // The list and its forms are built anew for each title, so the tab left visible by one bank
    // cannot affect the next case.
    auto lista = Lista(c.titulo);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    ASSERT_TRUE(
        d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(c.modalidade)}));
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    std::vector<std::string> abas;
    std::string pagina;
    ui::ModalRunner runner;
    // AlteraRegistro below does not return until the form closes, so what is to happen inside the
    // form must be scheduled beforehand. The step reads the state into local variables, closes the
    // form, and the comparisons follow after the modal call.
    runner.Then([&](QWidget* w) {
      // Collects every visible tab instead of looking for the expected one, so a second bank's tab
      // left showing also fails the comparison.
      for (int i = 0; i < f.PageControl1->count(); ++i)
        if (f.PageControl1->isTabVisible(i))
          abas.push_back(f.PageControl1->widget(i)->objectName().toStdString());
      // With no page for the bank, the name stays empty and the comparison fails with a readable
      // message, where following a null pointer would end the whole test program.
      if (auto* p = f.PaginaDoBanco())
        pagina = p->SubPaginas->currentWidget()->objectName().toStdString();
      Fecha(f, w);
    });
    // Closes the form if a showing is not taken by the scheduled step, so that a failure does not
    // leave the test waiting in the modal loop.
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.AlteraRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(abas, std::vector<std::string>{c.aba});
    EXPECT_EQ(pagina, c.pagina);
  }
}

// Editing a Banrisul "01" payment keeps the clearing house its clerk chose (DOC, TED); "03"
// and "41" set theirs.
TEST_F(Modalidades, BanrisulCreditoEmContaMantemACamaraEscolhida) {
  // For forms 03 and 41 the stored clearing house is deliberately the opposite of the expected
  // one: 018 must become 700 and 700 must become 018. A handler that did nothing would fail both,
  // while one that always set a value would fail one of the "01" rows.
  const struct {
    const char *forma, *camara, *esperada;
  } casos[] = {
      {"01", "700", "700"}, {"01", "018", "018"}, {"03", "018", "700"}, {"41", "700", "018"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.forma) + " " + c.camara);
    // The stored row is changed before the list is created, so the form loads it as if a clerk had
    // saved it that way.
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
      // A failed ASSERT in here leaves the lambda and not the test. The clearing house then stays
      // empty and the comparison after the modal call fails too.
      ASSERT_TRUE(p);
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), c.forma);
      ASSERT_NE(i, p->Codigos.end());
      // The handler takes a position in the page's list of codes, not the code, hence the search
      // above. It is called with the form the row already has, which is the situation where a
      // clerk's choice could be lost.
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
  // Gives Caixa a payment writer and a layout so that leaving the bank field accepts it. Without
  // them it would be refused like bank 4 below, and the case of an accepted bank with no tab would
  // not be reached.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = "
      "'ex_gera_pagamento_eletronico_cnab240', "
      "LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 104");
  // Starts at -1 because the expected count is 0: if the scheduled step did not run, the test
  // could not pass by accident.
  int visiveis = -1;
  std::string recusa;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(104);
    f.DBEdit2Exit();
    visiveis = 0;
    for (int i = 0; i < f.PageControl1->count(); ++i) visiveis += f.PageControl1->isTabVisible(i);
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(4);  // no payment files
    // The refusal shows its message and then throws EAbort, which carries no message of its own
    // for the user. The text is therefore read from the recorded dialogs, and if nothing is thrown
    // it stays empty and the comparison fails.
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
    // Takes a snapshot of the notice each time it is called. isHidden is used because it reports
    // the label's own state, while isVisible would also depend on whether its parents are on
    // screen.
    auto aviso = [&] {
      avisos.emplace_back(!f.lblFaltaBanco->isHidden(), f.lblFaltaBanco->text().toStdString());
    };
    EXPECT_DOUBLE_EQ(f.MainTable->FieldByName("VALOR").AsFloat(), 0);
    aviso();
    // With an amount filled in, the second notice has just the bank to complain about. This
    // separates its text from the first one, which also asks for the amount.
    f.MainTable->FieldByName("VALOR").SetAsFloat(150);
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = "
        "'ex_gera_pagamento_eletronico_cnab240', LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO "
        "= 104");
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(104);
    f.DBEdit2Exit();
    aviso();
    // Bank 1 has a tab, so the notice is hidden and its text is emptied as well; the expected pair
    // checks both.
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
  // The reader's settings are looked up by workstation name and the form opens the port when it is
  // shown, so the row must exist before that. Speed, parity and stop bits are unusual values on
  // purpose: defaults such as no parity or one stop bit would not satisfy the checks.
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
    // An exception must not escape from here into Qt's event loop, which does not support it. The
    // handler turns it into a test failure together with the last dialog text, and closes the form
    // so that the modal call can return.
    try {
      ASSERT_TRUE(f.ComPortLeitor.Aberto()) << UltimaMensagem();
      EXPECT_EQ(f.ComPortLeitor.Porta().baudRate(), 19200);
      EXPECT_EQ(f.ComPortLeitor.Porta().parity(), QSerialPort::OddParity);
      EXPECT_EQ(f.ComPortLeitor.Porta().stopBits(), QSerialPort::OneAndHalfStop);
      data::DataSet& m = *f.MainTable;
      // The new row already has its key before it is saved. It is kept to find the stored row at
      // the end, and its zero start value shows whether this step was reached.
      chave = m.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
      f.DBEdit2Exit();
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      EXPECT_EQ(p->Aba->objectName().toStdString(), "TabBradescoCNAB240");
      ASSERT_GE(EscolheForma(f, *p, "31"), 0);  // titles of other banks
      EXPECT_EQ(m.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "31");
      EXPECT_EQ(p->SubPaginas->currentWidget(), p->Titulo);
      // The payee's bank is put in both the record and the edit, and then the exit handler is
      // called directly. Its visible effect is the bar-code type, which supplies the field entries
      // used for the cuts below.
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("237");
      p->BancoTitulo->setText("237");
      f.BancoTituloExit(*p);
      EXPECT_EQ(m.FieldByName("ID_TIPO_CODBAR").AsFloat(), 9201);  // the bank's default type
      // Index 1 is the typed digitable line of 47 digits and index 0, used later, the bar code of
      // 44. The same data sits at different positions in the two, so the index must be set before
      // the cut.
      p->TipoLayout->SetItemIndex(1);
      // Forty characters do not reach the last configured position, so the cut must be refused
      // before anything is written. The full line goes through the same method just after, with no
      // reset in between.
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
      // The grid is a separate dataset, so the change has to be posted there and then copied by
      // SetaValorCampoBoleto. Changing the grid alone would leave the record with the old factor,
      // 1234.
      f.Q_Grid.Edit();
      f.Q_Grid.FieldByName("VALOR_CAMPO").SetAsString("1235");
      f.Q_Grid.Post();
      f.SetaValorCampoBoleto(false);
      EXPECT_EQ(m.FieldByName("FATOR_VENCIMENTO").AsString(), "1235");
      // The line's value shows as money does and is typed back with its thousands point.
      ASSERT_TRUE(f.Q_Grid.Locate("NOME_CAMPO", {Variant("VALOR_DOCUMENTO")}));
      EXPECT_EQ(f.Q_Grid.FieldByName("VALOR_CAMPO").AsString(), "1.250,00");
      f.Q_Grid.Edit();
      // Dot for thousands and comma for decimals, so "1.300,50" has to be read as 1300.5. This
      // value is left in the record on purpose: the reader's cut further down must put 1250 back.
      f.Q_Grid.FieldByName("VALOR_CAMPO").SetAsString("1.300,50");
      f.Q_Grid.Post();
      f.SetaValorCampoBoleto(false);
      EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1300.5);

      // The reader: the bar code in two pieces, blanks around it.
      p->TipoLayout->SetItemIndex(0);
      // Emptied so that any text in the edit afterwards must have come from the reader; the wait
      // below depends on it.
      p->CodBar->clear();
      // The split falls inside the amount, 0000125|000, so code that used the first piece alone
      // would have a truncated bar code. The 16 and 28 digits make the full 44 once the blanks and
      // the line ending are removed.
      pty.Escreve("  2379112340000125");
      pty.Escreve("0000452090000001234500123450 \r\n");
      EXPECT_TRUE(Espera([&] { return !p->CodBar->Text().empty(); }));
      lido = p->CodBar->Text();
      f.SetarCodBarraBoleto();
      // The record held 1235 and 1300.50 from the grid edits. Finding 1234 and 1250 again proves
      // that the bar code was cut anew and replaced what was typed by hand.
      EXPECT_EQ(m.FieldByName("FATOR_VENCIMENTO").AsString(), "1234");
      EXPECT_EQ(m.FieldByName("NOSSO_NUMERO").AsString(), "00000012345");
      EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 1250);
      // The amount to pay is set to the boleto's and the title's 1,250.00, because saving compares
      // form 31's document value with the open value of the title.
      m.FieldByName("VALOR").SetAsFloat(1250);

      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(422);
      f.DBEdit2Exit();
      // Dialogs accumulate over the test, so the new message is recognised by the count going up.
      // If none arrives the wait ends, and the comparison of the text after the form closes
      // reports it.
      const size_t antes = dialogs_.Messages().size();
      pty.Escreve(std::string(kBoleto) + "\r\n");
      Espera([&] { return dialogs_.Messages().size() > antes; });
      safra = UltimaMensagem();
      // Goes back to Bradesco so that the row can be saved. The stored row checked at the end
      // still has form 31 and the cut fields, so passing through Safra must not clear them.
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
      f.DBEdit2Exit();
      f.B_Grava->Click();
      // A successful save closes the form by itself. If the save was refused the form is still
      // showing and has to be closed for the test to go on to its checks.
      if (w->isVisible()) Fecha(f, w);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << " / " << UltimaMensagem();
      Fecha(f, w);
    }
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  d.SpeedButton1Click();
  // Only the start is compared, since the rest of the message depends on the positions configured
  // for the bank in the demo data.
  EXPECT_TRUE(curta.starts_with("Atenção! Quantidade de dígitos do Código de Barra é insuficiente"))
      << curta;
  EXPECT_EQ(lido, kBoleto);
  EXPECT_EQ(safra, "Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!");
  ASSERT_GT(chave, 0);
  // Reads the stored columns and not the form's. The free field breaks down as 0452, 09,
  // 00000012345, 0012345 and 0, which is where the stored 09 and 00000012345 come from.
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
    // Both the page and its bills edit are needed. A bank page without that edit would have
    // nowhere to put the reading and would make the next steps follow a null pointer.
    ASSERT_TRUE(p && p->CodBarContas);
    data::DataSet& m = *f.MainTable;
    // The three codes go through one open form. The edit must equal the new code after each
    // reading, so a reading replaces the previous text and is not added to it.
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.codigo);
      // What the reader writes into the bills page's edit.
      f.ComDataPacketLeitorPacket(c.codigo);
      EXPECT_EQ(p->CodBarContas->Text(), c.codigo);
      // The refusal arrives as EAbort, so each branch also checks that it was the expected one: a
      // bad code that gets through fails at EXPECT_FALSE, and a good code that is refused fails at
      // ASSERT_TRUE.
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
  // Works through windows opened from windows: the bank form, the type form and the entry form
  // inside it. Each has a runner of its own, set up just before the call that opens the window,
  // because that call blocks until the window closes.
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
    // Typed as zero but expected in the database as 1, so saving the bank must raise a first
    // remittance number of zero.
    b.FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").SetAsFloat(0);
    // The test sets neither of these two values, so both must have been filled in by the form or
    // its new record.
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
          // Called directly and not through the button, so that the EAbort comes back to this
          // catch block.
          f.F_Config_Boleto->Grava();
        } catch (const EAbort&) {
          campoInvalido = UltimaMensagem();
        }
        // The same row is corrected and goes on, so a refused save must leave it open for editing
        // with its other values in place.
        c.FieldByName("NOME_CAMPO").SetAsString("NOSSO_NUMERO");
        f.F_Config_Boleto->DBEditCampoExit();
        EXPECT_EQ(c.FieldByName("DESCRICAO").AsString(), "NOSSO_NUMERO");
        // Positions 26 to 36 of a 44-digit bar code. In the Bradesco boleto used by the earlier
        // test, these are the digits 00000012345.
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
      // The refused type is still being inserted, so it is cancelled in the dataset and in the
      // form before the window closes. The final count of one type for bank 77 shows that nothing
      // of it was stored.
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
      // An unknown bank is refused with a message and the dialog stays open, which is why the same
      // window can be used again with bank 41.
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
  // One type, and it is the default: the refused second one was not stored, and the copy was not
  // filed under the source bank.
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
    // The signature shared by the bank writers, which lets both cases go through the same call
    // with only the function changing.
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
    // Gives each case its own run number: 9300 + 2002 - 2000 = 9302 and, for account 2001, 9301.
    // The two runs are stored in the same database and must not collide.
    const double run = 9300 + c.conta - 2000;
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, CODIGO_EMPRESA, "
        "SEQUENCIAL_CONTA_CORRENTE, NUMERO_PAGAMENTO, DATA_PAGAMENTO, REMESSA_PIX) VALUES (:R, 1, "
        ":C, 7, TO_DATE('21/12/2026', 'DD/MM/YYYY'), 0)",
        {Variant(run), Variant(c.conta)});
    // The item takes its title and amount from the modality row, so the run pays what was captured
    // there. The run number also serves as the item's key, which works because each run has a
    // single item.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
        "SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
        "VALOR_PAGAMENTO) SELECT :R, :R, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
        "VALOR "
        "FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :M",
        {Variant(run), Variant(c.modalidade)});
    // Loaded after both inserts, since it reads the run from the database. The output directory is
    // then pointed at the test's own folder, before the writer runs.
    EnvioPagamento envio = CarregaEnvioPagamento(*conn_, run);
    (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = pasta_.string();
    std::vector<std::string> mensagens;
    SenhaPagamento senha = SenhaConfirmada(mensagens);
    EnvioPagamento* formulario = &envio;
    ChamaEscritorPagamento(&formulario, &senha, c.escritor);
    // The collected messages are printed on failure because the flag alone does not tell why the
    // run was refused. Stopping here also avoids reading a file that may not have been written.
    ASSERT_FALSE(senha.Falha) << ::testing::PrintToString(mensagens);
    const std::string arquivo = ReadFileBytes(senha.ArquivoGerado);
    // The file is searched as raw bytes for the captured data, without fixing its record layout.
    // For Bradesco that includes the 44-digit bar code, which must be in the file in one piece.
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

// A goods-return title saves its modality at once, after the same checks as any other: a row
// without its paying bank is refused and nothing is stored.
TEST_F(Modalidades, TituloDeDevolucaoConfereAModalidadeAntesDeGravar) {
  auto lista = Lista(9103);
  // Set on the list before the form opens, because this switch is what makes the form save the
  // modality at once instead of leaving it with the title.
  lista->utiliza_devolucao = 1;
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  const auto modalidades = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE "
               "SEQUENCIAL_TITULO_PAGAR = 9103")
        .AsInteger();
  };
  const int64_t guardadas = modalidades();
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // Cleared explicitly, so the case does not depend on whether a new modality opens with a
    // proposed bank.
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").Clear();
    const size_t antes = dialogs_.Messages().size();
    f.B_Grava->Click();
    // Exactly one new dialog: the refusal must stop the save, with no second message after it. The
    // assertion also guarantees that back() below has an element to read.
    ASSERT_EQ(dialogs_.Messages().size(), antes + 1);
    EXPECT_EQ(dialogs_.Messages().back().text, "É necessário informar o Banco! ");
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(modalidades(), guardadas);
}

// A modality without the payee's bank details shows each from the supplier, else from the
// first account of the supplier's entity: title 9103's modality 9202, supplier 9001 without its
// own, takes its entity's account 9101 whole.
TEST_F(Modalidades, ContaDoFornecedorVemDaEntidadeQuandoFalta) {
  // All five columns are emptied together. If any of them kept a value, the result would mix the
  // supplier's data with the entity's account and the test could not show that the account is
  // taken whole.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET CODIGO_BANCO = NULL, CODIGO_AGENCIA = NULL, "
      "DIGITO_AGENCIA = NULL, CONTA_CORRENTE_FORNECEDOR = NULL, DIGITO_CONTA_CORRENTE = NULL "
      "WHERE CODIGO_FORNECEDOR = 9001");
  auto lista = Lista(9103);
  // The values are read from the list's dataset without opening the form, so the fallback to the
  // entity's account is already present in the rows as they are loaded.
  data::Query& m = lista->F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
  ASSERT_TRUE(m.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9202.0)}));
  std::string conta;
  for (const char* c :
       {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
        "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
    conta += m.FieldByName(c).AsString() + "/";
  EXPECT_EQ(conta, "1/3344/X/556677/8/");
  // A new modality of that title: leaving its bank proposes the entity account's bank too.
  std::string banco, nome;
  NaNovaModalidade(9103, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget*) {
    // The paying bank is 237 and the proposed payee bank must be 1, so the two cannot be confused:
    // copying the paying bank into the payee's field would fail.
    f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
    f.DBEdit2Exit();
    banco = f.MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").AsString();
    nome = f.MainTable->FieldByName("BANCO_CREDITO").AsString();
  });
  EXPECT_EQ(banco, "1");
  EXPECT_EQ(
      nome,
      conn_->SelectValue("SELECT NOME FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 1").AsString());
  // If the bank had no name, or the query found nothing, both sides of the comparison above would
  // be empty and agree; this line rules that out.
  EXPECT_FALSE(nome.empty());
}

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
  // The order matters because the cases share one database. The refused update comes first and
  // finds the original account; the accepted one stores 237; the last expects that account still
  // there with the key added. Form 45 under bank 1 leaves the key columns empty although a key was
  // typed.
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
      // The answer must be queued before the click, because the question is asked inside the click
      // handler and is answered from this queue.
      dialogs_.Answer(c.resposta);
      f.B_AtualizaCadFornClick();
      const auto mensagens = dialogs_.Messages();
      // The question itself counts as one recorded dialog, so there is a closing message only when
      // at least two were added. Otherwise the comparison is with an empty text.
      EXPECT_EQ(mensagens.size() > antes + 1 ? mensagens.back().text : "", c.mensagem);
      // The new modality is closed without being saved, yet the supplier is expected to have
      // changed: the button writes to the supplier's record directly.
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
        // The port name belongs to the pseudo-terminal made at the start of the test, so the port
        // can really be opened without a device. The speed of 4800 is then read back from the open
        // port.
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
        // Must be read while the dialog is showing, since the port is open both before and after
        // it. The result is kept for the check at the end of the test.
        fechadaNoDialogo = !f.ComPortLeitor.Aberto();
        auto* l = dynamic_cast<TF_Configura_Leitor*>(c);
        ASSERT_TRUE(l);
        // Confirmed without typing anything, so the dialog has to bring the current port back for
        // it to open again.
        l->B_OKClick();
      });
      f.B_LeitorClick();
    }
    EXPECT_TRUE(f.ComPortLeitor.Aberto());
    // Read with the port open again and before the form closes, so it shows the state after the
    // second dialog.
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
