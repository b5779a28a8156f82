/*
 * These tests check bank collection return files from raw 400-column text to stored rows and, in
 * the round trips, to the receipts made from them. Expected values are derived from the demo
 * account of each importer through the teste helpers, so file and expectation come from the same
 * numbers. Most tests build or fetch a file, import it into a new return and read the rows back
 * from KAPRO_FIN.ARQUIVO_RETORNO by column name. The round trips first generate a remittance, turn
 * its details into a paid answer, import that and then process the return, in that order. The
 * database and the recorded messages live in the fixture, so steps inside one test see what
 * earlier steps changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/returns/importador_retorno.h"
#include "collection/returns/layouts_retorno.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "tests/collection/base_retorno.h"
#include "tests/collection/retornos_bancos.h"

namespace kapro {
namespace {

using teste::Campos;
using teste::ContaDoImportador;
using teste::ContaRetorno;
using teste::Controle;
using teste::Registro;
using teste::Zeros;
using Linha = std::map<std::string, Variant>;

// Takes day, month and year in the order the files write them, while EncodeDate wants the year
// first. The field "301226" is therefore compared with Dia(30, 12, 2026).
TDateTime Dia(int d, int m, int a) {
  return EncodeDate(a, m, d);
}
// Reads a null or empty value as 0, so an expectation of 0 cannot tell a missing amount from a
// stored zero; use Nulo where that difference matters. A column name absent from the row makes
// at() throw std::out_of_range, which fails the test.
double N(const Linha& l, const char* c) {
  const Variant& v = l.at(c);
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}
// Null and empty both come back as "", so an expected "" means no text was stored, whichever form
// the column has.
std::string T(const Linha& l, const char* c) {
  const Variant& v = l.at(c);
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}
// Unlike N and T this looks at null alone, which is what the date checks need: a date that was not
// in the file has to be stored as null and not as some zero date.
bool Nulo(const Linha& l, const char* c) {
  return l.at(c).IsNull();
}
// Has no branch for null, so the tests use it on columns they expect to be filled and use Nulo for
// the others.
TDateTime D(const Linha& l, const char* c) {
  return l.at(c).AsDateTime();
}

// Accepts the short importer name and adds the common prefix: "safra" becomes
// "ex_importa_retorno_cobranca_safra". A name that is not registered throws here, so a typing
// error in a table ends the test with that name instead of dereferencing a null pointer.
const ImportadorRetorno& Imp(std::string_view nome) {
  const ImportadorRetorno* i =
      ImportadorPorNome("ex_importa_retorno_cobranca_" + std::string(nome));
  if (!i) throw std::invalid_argument(std::string(nome));
  return *i;
}

// The motive texts of each bank's layout, as the importer reads its motive field.
TEST(RetornoBancosMotivos, MotiveTextsOfEachBank) {
  // Each row gives importer, occurrence code, raw motive field and expected text. The same field
  // can mean different things by occurrence: for sicredi "0304" is two tariffs under 28 and two
  // rejection reasons under 2. Separators also differ by layout: for pine "0200" keeps the comma
  // after its first text although 00 has none, while for fibra "0102" and "0201" both give the one
  // known text with no comma. Blanks and commas at the ends are therefore part of the expected
  // value.
  const struct {
    const char* importador;
    int ocorrencia;
    const char* campo;
    const char* texto;
  } casos[] = {
      {"safra", 2, "000", ""},
      {"safra", 2, "   ", ""},
      {"safra", 2, "010", "SEU NUMERO - NÃO NUMÉRICO PARA CHEQUE"},
      {"safrav1", 17, "009", "USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANCA EXPRESS"},
      {"safra", 3, "100", ""},
      {"safra", 3, "050", "COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)"},
      {"pine", 2, "0206", "ENTRADA CONFIRMADA, LIQUIDAÇÃO NORMAL"},
      {"pine", 2, "0200", "ENTRADA CONFIRMADA, "},
      {"pine", 2, "0032", ""},
      {"unibanco", 3, "0899", "Nosso número inválido, Outros Motivos"},
      {"voiter", 2, "55", ""},
      {"voiter", 3, "55", "CEP irregular"},
      {"kobold", 3, "0039", " \tPedido de protesto não permitido para o título"},
      {"kobold", 3, "0002", "Código do registro de detalhe inválido"},
      {"kobold", 3, "9011", "\tRegistro inválido * "},
      {"kobold", 3, "9999", ""},
      {"citibank", 6, "0201", "Por conta, Por saldo"},
      {"citibank", 9, "09", "Nosso Número duplicado"},
      {"citibank", 17, "09", ""},
      {"citibank", 10, "14", "Protestado"},
      {"prosper", 3, "0102", "-, -"},
      {"prosper", 3, "010203", "-, -, -"},
      {"prosper", 2, "0102", ""},
      {"bic", 3, "15", "Título duplicado"},
      {"bic", 3, "00", ""},
      {"fidcs_exodus", 3, "15", ""},
      {"caixa", 3, "009", "Nosso Número não pertence ao Beneficiário"},
      {"caixav2", 3, " 09", ""},
      {"caixa", 3, "000", ""},
      {"caixa", 3, "009010",
       "Nosso Número não pertence ao Beneficiário, "
       "Inclusão de título já existente na base"},
      {"sofisa", 16, "04      ", "Data de vencimento não numérica ou inválida"},
      {"sofisa_v2", 3, "04      ", "Sigla do Estado inválida"},
      {"sofisa", 6, "04      ", ""},
      {"sofisa", 3, "0399", "CEP inválido - Não temos cobrador - Cobrador não Localizado, "},
      {"sofisa", 3, "36", "Valor de permanência não numérico "},
      {"industrial_brasil", 16, "04", "Data de vencimento não numérica ou inválida"},
      {"industrial_brasil", 3, "04", "Sigla do Estado inválida"},
      {"industrial_brasil", 2, "04", ""},
      {"industrial_brasil", 3, "36", "Valor de permanência não numérico"},
      {"industrial_brasil", 3, "CS", "Título rejeitado pela checagem de duplicatas"},
      {"banestes", 3, "03", "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
      {"banestes", 15, "15", ""},
      {"rendimento", 3, "42", "Título já existente em nossos registros. Nosso número não aceito"},
      {"rendimento", 3, "46",
       "Título enviado fora da faixa de Nosso Número, estipulada para o cliente."},
      {"rendimento", 3, "EB", "HSBC não aceita endereço de sacado com mais de 38 caracteres"},
      {"paulista", 53, "53", "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
      {"paulista", 3, "03", "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
      {"paulista", 6, "06", ""},
      {"paulista", 50, "50", ""},
      {"abc_brasil", 3, "0314    ",
       "CEP inválido - Não temos cobrador - Cobrador não Localizado, Registro em duplicidade"},
      {"correspondente_autbank", 16, "0314", "Registro em duplicidade"},
      {"abc_brasil", 2, "0314", ""},
      {"abc_brasil", 3, "  04    ", "Sigla do Estado inválida"},
      {"abc_brasil", 3, "0399", "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
      {"indusval", 2, "63", "Data de Emiss?o Invalida"},
      {"indusval", 2, "50", ""},
      {"daycoval", 3, "0745",
       "Valor do título é menor ou igual a zero, Título inválido - cobrança expressa"},
      {"daycoval_102018", 16, "0745", ""},
      {"sicredi", 28, "0304", "Tarifa de protesto, Tarifa de sustação"},
      {"sicredi", 2, "0304",
       "Código da ocorrência inválido, Código de ocorrência não permitida para a carteira"},
      {"sicredi_v2", 28, "0301", "Tarifa de protesto, "},
      {"sicredi", 2, "A D", "Aceito, Desprezado"},
      {"sicredi", 2, "J5", "Data da emissão rasurada "},
      {"fibra", 3, "0104", "CARTEIRA INVÁLIDA, CÓDIGO OCORRÊNCIA INVÁLIDA"},
      {"fibra", 3, "0102", "CARTEIRA INVÁLIDA"},
      {"fibra", 3, "0201", "CARTEIRA INVÁLIDA"},
      {"fibra", 16, "21", "TÍTULO NÃO REGISTRADO NO SISTEMA"},
      {"fibrav3", 16, "21", "Título não registrado no sistema"},
      {"fibra", 17, "11", "CEP INVÁLIDO"},
      {"fibrav4", 17, "11", ""},
      {"fibrav3", 6, "01", ""},
      {"fibrav4", 3, "05", "Data de Vencimento inválida ou fora do prazo mínimo"},
      {"fibrav3", 3, "AB", "Serviço de \"0\" ou \"5\" e banco cobrador <> zeros"},
      {"votorantim", 3, "0314    ",
       "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO, NOSSO NÚMERO JÁ REGISTRADO "
       "NO CADASTRO DO BANCO OU FORA DA FAIXA, "},
      {"votorantim", 25, "13471396", "A MERCADORIA CHEGOU ATRASADA, DEVOLVEU A MERCADORIA"},
      {"votorantim", 24, "1313", "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA:"},
      {"votorantim", 25, "1610", ""},
      {"votorantim", 6, "0314", ""},
      {"votorantim", 18, "16",
       "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS, "},
      {"trend_bank", 3, "0009", "Nosso número duplicado"},
      {"trend_bank", 6, "0009", ""},
      {"trend_bank", 27, "0001", ""},
      {"trend_bank", 32, "9013", "Título já existente com o código informado"},
      {"creditpartners", 39, "06", "Nosso Número Inválido"},
      {"creditpartners", 3, "0106", "CEP Inválido, "},
      {"creditpartners", 5, "62", "Baixa por ter sido Recomprado"},
      {"creditpartners", 2, "01", ""},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports the wrong rows together.
  // The field is printed in quotes because some rows differ from others just by blanks.
  for (const auto& c : casos)
    EXPECT_EQ(TextoMotivos(Imp(c.importador), c.ocorrencia, c.campo), c.texto)
        << c.importador << " " << c.ocorrencia << " '" << c.campo << "'";

  // Error flags: one character a position, "1" reporting the code of that position.
  const auto bandeiras = [](std::initializer_list<int> posicoes, size_t largura) {
    // Starts with no error reported: a string of zeros as wide as the flag field of the layout, 77
    // or 61 characters here.
    std::string b(largura, '0');
    // Positions count from 1 as in the layouts, the string from 0, hence the minus one. The call
    // with {1, 33} and width 77 sets indexes 0 and 32. A position outside 1 to the width would
    // write outside the string.
    for (int p : posicoes) b[static_cast<size_t>(p - 1)] = '1';
    return b;
  };
  // Resolved once, since the flag cases below repeat the same two importers with different
  // positions.
  const ImportadorRetorno& nordeste = Imp("banconordeste");
  const ImportadorRetorno& rural = Imp("rural");
  // Two flags give two texts joined in position order. Position 33 and position 54, checked below,
  // share the text "Estado inválido", so the text alone does not identify the flag.
  EXPECT_EQ(TextoMotivos(nordeste, 3, bandeiras({1, 33}, 77)),
            "Falta valor do IOC, Estado inválido");
  EXPECT_EQ(TextoMotivos(nordeste, 3, bandeiras({32}, 77)), "Falta estado");
  EXPECT_EQ(TextoMotivos(nordeste, 3, bandeiras({54}, 77)), "Estado inválido");
  // The last position of the field: a loop that stopped one character early would lose this text
  // and still pass the cases above.
  EXPECT_EQ(TextoMotivos(nordeste, 3, bandeiras({77}, 77)),
            "Dias vencidos superior ao prazo de devolução");
  // A field of zeros reports nothing, so no separator may be left behind either.
  EXPECT_EQ(TextoMotivos(nordeste, 3, bandeiras({}, 77)), "");
  EXPECT_EQ(TextoMotivos(rural, 2, bandeiras({5, 21}, 61)),
            "PROIBIDO PROTESTAR - TÍTULO NÃO VENCIDO, FALTA VENCIMENTO DESCONTO, DATA VENCIMENTO "
            "DESCONTO INVÁLIDA");
  // Positions 20 and 24 are set but have no text in this layout, and they add neither text nor
  // comma.
  EXPECT_EQ(TextoMotivos(rural, 2, bandeiras({20, 24}, 61)), "");
  EXPECT_EQ(TextoMotivos(rural, 2, bandeiras({61}, 61)), "DEPOSITÁRIA NÃO CADASTRADA");
  // A field left blank in the file counts as having no flags, the same as one filled with zeros.
  EXPECT_EQ(TextoMotivos(rural, 2, std::string(61, ' ')), "");
}

// GoogleTest builds a new fixture object for each TEST_F, so base is constructed again for every
// test. Loops within one test share it, and their updates to accounts, banks and messages stay in
// force for the later turns.
class RetornoBancos : public ::testing::Test {
 protected:
  // Holds the connection, the output folder, the recorded messages and the answer given to
  // questions (Recusa). Tests that compare messages clear Mensagens right before the call, because
  // it keeps what earlier calls recorded.
  teste::BaseRetorno base;

  // Returns the stored rows of one return ordered by LINHA and then by ID. The order matters to
  // the callers, which index the result: a row whose line number could not be read is stored with
  // LINHA 0 and so comes before the others. A return without rows gives an empty vector.
  std::vector<Linha> Linhas(double retorno) {
    auto q = base.Conn->Prepare(
        "SELECT * FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
        "ORDER BY LINHA, ID_ARQUIVO_RETORNO");
    // Keys are held as double in these tests and bound as 64-bit integers, which keeps
    // whole-number keys exact.
    q->SetParam("R", Variant(static_cast<int64_t>(retorno)));
    q->Execute();
    std::vector<Linha> linhas;
    while (q->Next()) {
      Linha l;
      // Keys the row by the column names the query reports, so SELECT * works whatever the order
      // of the columns in the table.
      for (int c = 0; c < q->ColumnCount(); ++c) l[q->ColumnAt(c).Name] = q->Value(c);
      linhas.push_back(l);
    }
    return linhas;
  }

  // The file imported by the importer's demo account into a new return: its rows.
  std::vector<Linha> Importa(std::string_view importador, const std::string& bytes,
                             double* retornoCriado = nullptr) {
    // The importer is chosen through its account: the return is opened on that account and
    // base.Importa is not given an importer name.
    const ContaRetorno& c = ContaDoImportador(importador);
    const double retorno = base.NovoRetorno(c.conta);
    // Set before the import runs, so the caller knows the return even when the expectation below
    // fails.
    if (retornoCriado) *retornoCriado = retorno;
    // A non-fatal expectation follows because GoogleTest's ASSERT macros need a function returning
    // void. After a failed import the rows are still returned, and the size check in the caller
    // stops the test.
    const ResultadoImportacao r = base.Importa(retorno, "RETORNO.RET", bytes);
    EXPECT_TRUE(r.Importado) << importador << ": "
                             << (base.Mensagens.empty() ? "" : base.Mensagens.back());
    return Linhas(retorno);
  }
  // Looks the family up in the shared examples and imports it with the importer named by the
  // example, not by the caller. Each call opens another return, so calling it twice imports the
  // same bytes into two different returns.
  std::vector<Linha> Exemplo(const std::string& familia, double* retorno = nullptr) {
    for (const teste::RetornoExemplo& e : teste::RetornosDeExemplo())
      if (e.familia == familia) return Importa(e.exportacao, e.bytes, retorno);
    // An unknown family is recorded as a failure and yields no rows; the ASSERT_EQ on the size in
    // the tests then prevents indexing an empty vector.
    ADD_FAILURE() << "no example " << familia;
    return {};
  }
};

// One file of each layout family, imported through the engine into the expected rows.
TEST_F(RetornoBancos, SafraFamily) {
  // The account supplies the expected keys: Titulo, NossoNumero and Centavos derive the values of
  // its first and second title, so nothing has to be copied from the example's bytes.
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_safra");
  const auto l = Exemplo("safra");
  // Fatal on purpose, here and in the tests below: the lines after it index l[0] and l[1].
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  EXPECT_EQ(N(l[0], "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
  EXPECT_EQ(T(l[0], "NOSSO_NUMERO"), Zeros(teste::NossoNumero(c, 1), 9));
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_DESPESA"), 2.0);
  // Centavos gives whole cents and the column holds the amount in currency units, so 12345 would
  // be expected as 123.45.
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_PAGO"), teste::Centavos(c, 1) / 100.0);
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  EXPECT_TRUE(Nulo(l[0], "DATA_OPERACAO"));
  EXPECT_EQ(N(l[0], "EXECUTA_MOV_BANCARIO"), 1);
  EXPECT_EQ(T(l[0], "MOTIVO_REJEICAO"), "");
  EXPECT_EQ(N(l[1], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 2));
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "SEU NUMERO - NÃO NUMÉRICO PARA CHEQUE");
  // The second line is a rejection without dates. Its date columns have to be null and it must not
  // ask for a bank movement, while the paid first line does.
  EXPECT_TRUE(Nulo(l[1], "DATA_MOVIMENTO"));
  EXPECT_TRUE(Nulo(l[1], "DATA_CREDITO"));
  EXPECT_EQ(N(l[1], "EXECUTA_MOV_BANCARIO"), 0);
}

TEST_F(RetornoBancos, PineFamily) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_pine");
  // Not const, unlike the other family tests, because the same example is imported again after the
  // account is changed.
  auto l = Exemplo("pine");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  EXPECT_EQ(T(l[0], "SEU_NUMERO"), "PINE0001");
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_DESPESA"), 1.5);
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  EXPECT_EQ(T(l[0], "MOTIVO_REJEICAO"), "ENTRADA CONFIRMADA, LIQUIDAÇÃO NORMAL");
  EXPECT_EQ(N(l[0], "EXECUTA_MOV_BANCARIO"), 1);
  // The second code of this line has no text, and this layout keeps the separator after the first
  // one.
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "ENTRADA CONFIRMADA, ");
  EXPECT_TRUE(Nulo(l[1], "DATA_CREDITO"));
  // A pledged account is credited on the occurrence date (the file again, the first return
  // ignored).
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET COBRANCA_CAUCIONADA = 1 "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
      {Variant(static_cast<int64_t>(c.conta))});
  // Marks the returns already made for the account as excluded before the same bytes are imported
  // again.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.RETORNO SET EXCLUIDO = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
      {Variant(static_cast<int64_t>(c.conta))});
  l = Exemplo("pine");
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(28, 12, 2026));
  // This row had a null credit date in the first import. With the pledged account it takes the
  // occurrence date as well, so the rule fills a missing date and also replaces a given one, as
  // the row above shows by moving from 30/12 to 28/12.
  EXPECT_EQ(D(l[1], "DATA_CREDITO"), Dia(28, 12, 2026));
}

TEST_F(RetornoBancos, ProsperFamily) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_prosper");
  const auto l = Exemplo("prosper");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  EXPECT_EQ(T(l[0], "CODIGO_EMPRESA_BANCO"), "1234");
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_DESPESA"), 2.5);
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(28, 12, 2026));
  EXPECT_EQ(N(l[0], "EXECUTA_MOV_BANCARIO"), 1);
  // In this layout the text of a known code is a hyphen, so two codes read as two hyphens with a
  // comma between them.
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "-, -");
}

TEST_F(RetornoBancos, CaixaFamily) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_caixa");
  const auto l = Exemplo("caixa");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  EXPECT_EQ(N(l[0], "SEQUENCIAL_CONTA_CORRENTE"), c.conta);  // the header's account number
  // The document number of this family carries the title key itself, padded to ten digits, and it
  // is stored with its zeros.
  EXPECT_EQ(T(l[0], "SEU_NUMERO"), Zeros(static_cast<long long>(teste::Titulo(c, 1)), 10));
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  EXPECT_TRUE(Nulo(l[0], "DATA_OPERACAO"));
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "Nosso Número não pertence ao Beneficiário");
  EXPECT_EQ(N(l[1], "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
}

TEST_F(RetornoBancos, SofisaFamily) {
  const auto l = Exemplo("sofisa");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(T(l[0], "IDENTIFICACAO_EMPRESA"), "12345");
  // Eight characters in this version. The import at the end of the test reads the same bytes with
  // eleven and gets 87654321321, so the two versions differ in width and not in starting position.
  EXPECT_EQ(T(l[0], "NOSSO_NUMERO_CORRESPONDENTE"), "87654321");
  EXPECT_EQ(N(l[0], "CARTEIRA_BANCO"), 1);
  EXPECT_EQ(D(l[0], "DATA_OPERACAO"), Dia(28, 12, 2026));
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  // LINHA comes from the sequence number in the record. The header is record 1, so the second
  // detail has number 3.
  EXPECT_EQ(N(l[1], "LINHA"), 3);  // a record of type 7
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"),
            "CEP inválido - Não temos cobrador - Cobrador não Localizado, ");
  EXPECT_TRUE(Nulo(l[1], "DATA_CREDITO"));
  // The second version reads the correspondent's nosso número with 11 characters.
  for (const teste::RetornoExemplo& e : teste::RetornosDeExemplo())
    if (e.familia == "sofisa") {
      // The same bytes go through the second importer on that importer's own account, so this part
      // checks the field width and not the title keys, which belong to the first account.
      const auto v2 = Importa("ex_importa_retorno_cobranca_sofisa_v2", e.bytes);
      ASSERT_EQ(v2.size(), 2u);
      EXPECT_EQ(T(v2[0], "NOSSO_NUMERO_CORRESPONDENTE"), "87654321321");
    }
}

// The example called paulista is checked against the account of industrial_brasil, whose two
// titles the rows must show. The first is expected with a nosso número of eight digits and the
// second with ten, which tells which of the two fields found the title.
TEST_F(RetornoBancos, IndustrialFamilyTriesTheSecondNossoNumero) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_industrial_brasil");
  const auto l = Exemplo("paulista");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  EXPECT_EQ(T(l[0], "NOSSO_NUMERO"), Zeros(teste::NossoNumero(c, 1), 8));
  EXPECT_EQ(T(l[0], "MOTIVO_REJEICAO"), "");
  EXPECT_EQ(N(l[1], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 2));
  EXPECT_EQ(T(l[1], "NOSSO_NUMERO"), Zeros(teste::NossoNumero(c, 2), 10));
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "Data de vencimento não numérica ou inválida");
}

TEST_F(RetornoBancos, AbcFamily) {
  const auto l = Exemplo("abc");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(T(l[0], "IDENTIFICACAO_EMPRESA"), "ABC0001");
  EXPECT_EQ(T(l[0], "NOSSO_NUMERO_CORRESPONDENTE"), "12345678");
  EXPECT_EQ(N(l[0], "CARTEIRA_BANCO"), 2);
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_ENCARGOS"), 0.75);
  EXPECT_EQ(D(l[0], "DATA_OPERACAO"), Dia(28, 12, 2026));
  EXPECT_EQ(N(l[0], "EXECUTA_MOV_BANCARIO"), 1);
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"),
            "CEP inválido - Não temos cobrador - Cobrador não Localizado, Registro em duplicidade");
  // Dates are kept line by line: the first row has its operation date and this one, a rejection,
  // has null.
  EXPECT_TRUE(Nulo(l[1], "DATA_OPERACAO"));
}

TEST_F(RetornoBancos, DaycovalFamily) {
  const auto l = Exemplo("daycoval");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(T(l[0], "CODIGO_EMPRESA_BANCO"), "4321");
  EXPECT_EQ(T(l[0], "NOSSO_NUMERO_CORRESPONDENTE"), "00001111");
  // One date of the file fills the three columns; the column name is added to the message so that
  // a failure says which one was wrong.
  for (const char* data : {"DATA_MOVIMENTO", "DATA_CREDITO", "DATA_OPERACAO"})
    EXPECT_EQ(D(l[0], data), Dia(28, 12, 2026)) << data;
  // A company code that is not numeric is stored as 0 and does not stop the import.
  EXPECT_EQ(T(l[1], "CODIGO_EMPRESA_BANCO"), "0");  // letters
  EXPECT_TRUE(Nulo(l[1], "DATA_CREDITO"));
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"),
            "Valor do título é menor ou igual a zero, Título inválido - cobrança expressa");
}

TEST_F(RetornoBancos, SantanderFamily) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_santander");
  const auto l = Exemplo("santander");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_DESPESA"), 2.0);
  EXPECT_EQ(D(l[0], "DATA_OPERACAO"), Dia(28, 12, 2026));
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  EXPECT_EQ(T(l[0], "MOTIVO_REJEICAO"), "");
  // No movement date: no operation date either, never 30/12/1899.
  EXPECT_TRUE(Nulo(l[1], "DATA_MOVIMENTO"));
  EXPECT_TRUE(Nulo(l[1], "DATA_OPERACAO"));
}

TEST_F(RetornoBancos, SicrediFamily) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_sicredi");
  const auto l = Exemplo("sicredi");
  ASSERT_EQ(l.size(), 2u);
  // Questions are recorded in Mensagens too, so exactly one message means the import finished
  // without asking about the account.
  EXPECT_TRUE(base.Mensagens.size() == 1) << base.Mensagens.front();  // no question
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  EXPECT_EQ(N(l[0], "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
  // The amount paid is the title's value plus 2.50: in this layout the stored amount already
  // contains what the file adds to it.
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_PAGO"), teste::Centavos(c, 1) / 100.0 + 2.5);
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  EXPECT_EQ(T(l[0], "MOTIVO_REJEICAO"), "Aceito");
  // The second title is found by the first eight characters of its nosso número.
  EXPECT_EQ(N(l[1], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 2));
  // This line uses the tariff table. Its first code has a text and its second has none, so the
  // comma stays at the end.
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "Tarifa de protesto, ");
  EXPECT_TRUE(Nulo(l[1], "DATA_CREDITO"));
}

TEST_F(RetornoBancos, FibraFamily) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_fibrav4");
  const auto l = Exemplo("fibra");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  EXPECT_EQ(T(l[0], "NOSSO_NUMERO"), Zeros(teste::NossoNumero(c, 1), 11));
  // This example uses dates of 2024. The movement falls on 31 January and the credit on 2
  // February, so reading day and month the wrong way round could not give the same dates.
  EXPECT_EQ(D(l[0], "DATA_MOVIMENTO"), Dia(31, 1, 2024));
  EXPECT_EQ(D(l[0], "DATA_OPERACAO"), Dia(31, 1, 2024));
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(2, 2, 2024));
  EXPECT_EQ(N(l[0], "CARTEIRA_BANCO"), 1);
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "Data de Vencimento inválida ou fora do prazo mínimo");
  EXPECT_TRUE(Nulo(l[1], "DATA_OPERACAO"));
}

TEST_F(RetornoBancos, VotorantimFamily) {
  const auto l = Exemplo("votorantim");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0], "CODIGO_OCORRENCIA"), 6);  // from 101, not 109
  EXPECT_EQ(N(l[0], "EXECUTA_MOV_BANCARIO"), 1);
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_DESPESA"), 2.0);
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  // The text ends with a comma and a blank, as in the motive table at the top: this layout adds
  // the separator after each text.
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"),
            "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO, NOSSO NÚMERO JÁ "
            "REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA, ");
}

TEST_F(RetornoBancos, NordesteFamily) {
  const auto l = Exemplo("nordeste");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_DESPESA"), 2.0);
  EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
  EXPECT_EQ(N(l[0], "EXECUTA_MOV_BANCARIO"), 1);
  // The same two texts as in the flag cases for positions 1 and 33, here read from the imported
  // line instead of a string built by hand.
  EXPECT_EQ(T(l[1], "MOTIVO_REJEICAO"), "Falta valor do IOC, Estado inválido");
}

// The members of each family not read above: one line of each, built at its own positions,
// finds its title and gives the values its layout keeps.
TEST_F(RetornoBancos, EveryOtherMemberReadsItsOwnColumns) {
  using Confere = std::function<void(const Linha&, const ContaRetorno&)>;
  // Thirteen digits of cents without a decimal separator, the form of the amount fields in these
  // records.
  const auto pago = [](const ContaRetorno& c) { return Zeros(teste::Centavos(c, 1), 13); };
  // The width is a parameter because the layouts differ: the rows below ask for 7 to 20 digits for
  // the same number.
  const auto nn = [](const ContaRetorno& c, int largura) {
    return Zeros(teste::NossoNumero(c, 1), largura);
  };
  // The title key in ten digits, for the layouts whose document number at 117 is what finds the
  // title.
  const auto titulo = [](const ContaRetorno& c) {
    return Zeros(static_cast<long long>(teste::Titulo(c, 1)), 10);
  };
  // Fields are given by functions of the account, since control number, nosso número and value are
  // known only once the loop has looked the account up. Header and trailer fields default to empty
  // lists, and rows that need neither leave them out.
  const struct Caso {
    const char* importador;
    std::function<Campos(const ContaRetorno&)> campos;
    Confere confere;
    Campos cabecalho = {};
    Campos trailer = {};
  } casos[] = {
      {"safrav1",
       [&](const ContaRetorno& c) {
         // Each pair is a start position, counted from 1, and the text written there. Position 109
         // holds the occurrence and 111 the date as day, month and two-digit year, so "281226" is
         // expected as 28/12/2026.
         return Campos{{38, Controle(c, 1)}, {63, nn(c, 9)}, {109, "06"},
                       {111, "281226"},      {254, pago(c)}, {296, "301226"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(D(l, "DATA_OPERACAO"), Dia(28, 12, 2026));
       }},
      {"unibanco",
       [&](const ContaRetorno& c) {
         // The two charges at 176 and 189 are 150 and 50 cents and are added together: 2.00 is
         // expected. There is no credit date in the line, and the occurrence date is expected in
         // its place.
         return Campos{{38, Controle(c, 1)},  {63, nn(c, 10)},      {109, "06"},    {111, "281226"},
                       {176, Zeros(150, 13)}, {189, Zeros(50, 13)}, {254, pago(c)}, {380, "0899"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 2.0);
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(28, 12, 2026));
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "Nosso número inválido, Outros Motivos");
       }},
      {"kobold",
       [&](const ContaRetorno& c) {
         return Campos{{31, Controle(c, 1)}, {63, nn(c, 10)}, {109, "06"},     {111, "281226"},
                       {139, "KOB0001"},     {253, pago(c)},  {279, "301226"}, {302, "0002"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(T(l, "SEU_NUMERO"), "KOB0001");
         // No charge is written in this line, and N reads both null and zero as 0.
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 0);
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "Código do registro de detalhe inválido");
       }},
      {"voiter",
       [&](const ContaRetorno& c) {
         return Campos{{38, Controle(c, 1)}, {63, nn(c, 8)},   {109, "06"},
                       {111, "281226"},      {117, "VOI0001"}, {176, Zeros(150, 13)},
                       {254, pago(c)},       {296, "301226"},  {378, "55"}};
       },
       [](const Linha& l, const ContaRetorno& c) {
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 1.5);
         // Here the charge of 1.50 is part of the stored amount paid. The common check in the loop
         // allows for that for this importer alone.
         EXPECT_DOUBLE_EQ(N(l, "VALOR_PAGO"), teste::Centavos(c, 1) / 100.0 + 1.5);
         EXPECT_EQ(D(l, "DATA_OPERACAO"), Dia(28, 12, 2026));
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "");
       }},
      {"citibank",
       [&](const ContaRetorno& c) {
         // Repeats position 1, which the common fields below already set to "1". The own fields
         // are appended after the common ones, so in the list this record type comes last.
         return Campos{{1, "7"},        {18, Zeros(55, 20)}, {38, Controle(c, 1)},
                       {65, nn(c, 12)}, {109, "06"},         {111, "281226"},
                       {254, pago(c)},  {296, "301226"},     {302, "0201"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         // Twenty digits with 55 at the end are stored as "55": the leading zeros are dropped.
         EXPECT_EQ(T(l, "CODIGO_EMPRESA_BANCO"), "55");
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "Por conta, Por saldo");
       }},
      {"bic",
       [&](const ContaRetorno& c) {
         // The nosso número fills 127 to 134 and the motive starts right after it at 135, so a
         // wrong width would run into the motive code.
         return Campos{
             {1, "8"},        {38, Controle(c, 1)}, {109, "15"},           {111, "281226"},
             {127, nn(c, 8)}, {135, "15"},          {176, Zeros(150, 13)}, {189, Zeros(50, 13)},
             {254, pago(c)},  {293, "301226"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(N(l, "EXECUTA_MOV_BANCARIO"), 1);  // 15, of its list
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 2.0);
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "Título duplicado");
       }},
      {"fidcs_exodus",
       [&](const ContaRetorno& c) {
         return Campos{
             {18, Zeros(70010, 11)}, {38, Controle(c, 1)}, {63, nn(c, 15)},      {109, "06"},
             {111, "281226"},        {176, "301226"},      {189, Zeros(75, 13)}, {254, pago(c)}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 0.75);
         // The header of this case carries 291226 at position 95. Expecting 30/12 shows that the
         // credit date is taken from the detail, at 176, and not from the header.
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
         EXPECT_EQ(N(l, "EXECUTA_MOV_BANCARIO"), 1);
       },
       {{95, "291226"}}},
      {"caixav2",
       [&](const ContaRetorno& c) {
         // Has no control number: the title is found without it. The date of zeros at 111 has to
         // leave the operation date null.
         return Campos{{21, "1234567"},  {57, nn(c, 17)}, {109, "06"},    {111, "000000"},
                       {117, titulo(c)}, {254, pago(c)},  {294, "301226"}};
       },
       [](const Linha& l, const ContaRetorno& c) {
         // The header of this case holds 0070012 at position 31, and the row must still name the
         // account the return belongs to.
         EXPECT_EQ(N(l, "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
         EXPECT_TRUE(Nulo(l, "DATA_OPERACAO"));
       },
       {{31, "0070012"}}},
      {"paulista",
       [&](const ContaRetorno& c) {
         // Eight digits with 7015 and thirteen with the title key fill positions 38 to 58, and the
         // nosso número starts at 59. A change of either width would shift the next field.
         return Campos{
             {38, Zeros(7015, 8) + Zeros(static_cast<long long>(teste::Titulo(c, 1)), 13)},
             {59, nn(c, 11)},
             {109, "53"},
             {111, "000000"},
             {254, pago(c)},
             {296, "301226"}};
       },
       [](const Linha& l, const ContaRetorno& c) {
         EXPECT_EQ(N(l, "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"),
                   "CEP inválido - Não temos cobrador - Cobrador não Localizado");
         EXPECT_TRUE(Nulo(l, "DATA_OPERACAO"));  // never 30/12/1899
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
       }},
      {"rendimento",
       [&](const ContaRetorno& c) {
         // Thirteen zeros and seven digits fill the twenty positions from 18 to 37, up to the
         // control number. The motive 0399 is written on a paid line on purpose: occurrence 06 has
         // no motive text here, so an empty one is expected.
         return Campos{{18, std::string(13, '0') + "0700170"},
                       {38, Controle(c, 1)},
                       {95, nn(c, 13)},
                       {109, "06"},
                       {111, "281226"},
                       {176, Zeros(150, 13)},
                       {189, Zeros(25, 13)},
                       {254, pago(c)},
                       {378, "0399"},
                       {386, "301226"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         // 150 and 25 cents added together.
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 1.75);
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "");
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
       }},
      {"banestes",
       [&](const ContaRetorno& c) {
         return Campos{
             {38, Controle(c, 1)}, {109, "03"}, {111, "281226"}, {127, nn(c, 8)}, {254, pago(c)}};
       },
       [](const Linha& l, const ContaRetorno&) {
         // The record carries no credit date, so the occurrence date is expected. The check holds
         // for occurrence 03, a rejection, as well.
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(28, 12, 2026));
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"),
                   "CEP inválido - Não temos cobrador - Cobrador não Localizado");
       }},
      {"correspondente_autbank",
       [&](const ContaRetorno& c) {
         return Campos{{18, "AUT"},          {38, Controle(c, 1)}, {63, nn(c, 8)},
                       {109, "08"},          {111, "281226"},      {254, pago(c)},
                       {267, Zeros(10, 13)}, {386, "301226"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(N(l, "EXECUTA_MOV_BANCARIO"), 1);  // 08, of its list
         // The ten cents written at 267 go to their own column and are not added to the amount
         // paid, which the loop compares with the bare title value.
         EXPECT_DOUBLE_EQ(N(l, "VALOR_ENCARGOS"), 0.1);
         EXPECT_TRUE(Nulo(l, "DATA_OPERACAO"));
         EXPECT_TRUE(Nulo(l, "CARTEIRA_BANCO"));
       }},
      {"indusval",
       [&](const ContaRetorno& c) {
         // The control field starts with a blank followed by 24 digits, 25 characters in all. The
         // title still has to be found, so the leading blank must not spoil the number.
         return Campos{
             {18, "IND"},     {38, " " + Zeros(static_cast<long long>(teste::Titulo(c, 1)), 24)},
             {63, nn(c, 20)}, {109, "06"},
             {111, "281226"}, {254, pago(c)},
             {315, "301226"}, {334, "63"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "Data de Emiss?o Invalida");
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
       }},
      {"rural",
       [&](const ContaRetorno& c) {
         // The flag field at 334 has 61 characters, 5 written out and 56 zeros added. The 1 stands
         // at position 5 and must give the text of that position.
         return Campos{{38, Controle(c, 1)},
                       {63, nn(c, 7)},
                       {109, "06"},
                       {111, "281226"},
                       {254, pago(c)},
                       {296, "301226"},
                       {334, "00001" + std::string(56, '0')}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "PROIBIDO PROTESTAR - TÍTULO NÃO VENCIDO");
       }},
      {"daycoval",
       [&](const ContaRetorno& c) {
         return Campos{
             {38, Controle(c, 1)}, {63, nn(c, 8)}, {109, "06"}, {111, "281226"}, {254, pago(c)}};
       },
       [](const Linha& l, const ContaRetorno& c) {
         EXPECT_EQ(T(l, "NOSSO_NUMERO"), Zeros(teste::NossoNumero(c, 1), 8));
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(28, 12, 2026));
         // The same line gives a credit date but no operation date, so the two columns are checked
         // apart.
         EXPECT_TRUE(Nulo(l, "DATA_OPERACAO"));
       }},
      {"banespa",
       [&](const ContaRetorno& c) {
         return Campos{{38, Controle(c, 1)}, {63, nn(c, 8)},        {109, "15"},
                       {111, "281226"},      {176, Zeros(150, 13)}, {189, Zeros(50, 13)},
                       {254, pago(c)},       {296, "301226"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(N(l, "EXECUTA_MOV_BANCARIO"), 1);  // 15, of its list
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 2.0);
         EXPECT_TRUE(Nulo(l, "DATA_OPERACAO"));
       }},
      {"cruzeirodosul",
       [&](const ContaRetorno& c) {
         return Campos{{38, Controle(c, 1)}, {63, nn(c, 12)},  {109, "06"},
                       {111, "281226"},      {117, "CRZ0001"}, {176, Zeros(150, 13)},
                       {189, Zeros(50, 13)}, {254, pago(c)}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(T(l, "SEU_NUMERO"), "CRZ0001");
         // The line has 150 cents at 176 and 50 at 189, and 1.50 is expected: in this layout the
         // second amount is not part of the charge, unlike the case above where both add up to
         // 2.00.
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 1.5);
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(28, 12, 2026));  // occurrence 6
         EXPECT_EQ(T(l, "OBS_IMPORTACAO"), "");               // the title found is the one read
       }},
      {"sicredi_v2",
       [&](const ContaRetorno& c) {
         // Gives no control number: the nosso número is at 48 and the title key at 117. The
         // trailer carries account number 70029, which this importer compares with the account of
         // the return.
         return Campos{{48, nn(c, 15)},  {109, "06"},    {111, "281226"},
                       {117, titulo(c)}, {254, pago(c)}, {296, "301226"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
       },
       {},
       {{6, "70029"}}},
      {"fibra",
       [&](const ContaRetorno& c) {
         return Campos{{38, Controle(c, 1)}, {63, nn(c, 8)},  {109, "03"},  {111, "281226"},
                       {254, pago(c)},       {296, "301226"}, {302, "0104"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "CARTEIRA INVÁLIDA, CÓDIGO OCORRÊNCIA INVÁLIDA");
         EXPECT_TRUE(Nulo(l, "DATA_OPERACAO"));
         EXPECT_TRUE(Nulo(l, "CARTEIRA_BANCO"));
       }},
      {"fibrav3",
       [&](const ContaRetorno& c) {
         // Three extra digits follow the eight of the nosso número. The expectation keeps eight,
         // so reading too many characters would show up here. Position 108, next to the
         // occurrence, holds the wallet that is expected as 2.
         return Campos{{38, Controle(c, 1)}, {63, nn(c, 8) + "999"}, {108, "2"},     {109, "06"},
                       {111, "281226"},      {254, pago(c)},         {386, "301226"}};
       },
       [](const Linha& l, const ContaRetorno& c) {
         EXPECT_EQ(T(l, "NOSSO_NUMERO"), Zeros(teste::NossoNumero(c, 1), 8));
         EXPECT_EQ(N(l, "CARTEIRA_BANCO"), 2);
         EXPECT_EQ(D(l, "DATA_OPERACAO"), Dia(28, 12, 2026));
       }},
      {"trend_bank",
       [&](const ContaRetorno& c) {
         return Campos{{31, Controle(c, 1)}, {63, nn(c, 10)}, {109, "06"},  {111, "281226"},
                       {253, pago(c)},       {279, "301226"}, {302, "0009"}};
       },
       [](const Linha& l, const ContaRetorno& c) {
         EXPECT_EQ(N(l, "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
         EXPECT_DOUBLE_EQ(N(l, "VALOR_DESPESA"), 0);
         EXPECT_EQ(N(l, "EXECUTA_MOV_BANCARIO"), 1);
         EXPECT_EQ(D(l, "DATA_CREDITO"), Dia(30, 12, 2026));
         // The line does carry a motive, 0009, but occurrence 06 gives it no text.
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "");
       }},
      {"creditpartners",
       [&](const ContaRetorno& c) {
         // Position 63 holds 99, not the title's nosso número, so the title must be found by the
         // number at 189. That number is 900000 plus ten for each account number above 7000, plus
         // 1: account 7029 would give 900291.
         return Campos{{24, "000123"},
                       {38, "CP0001"},
                       {63, Zeros(99, 17)},
                       {109, "05"},
                       {111, "281226"},
                       {117, "NUM"},
                       {147, "311226"},
                       {189, Zeros(900000 + 10 * (static_cast<long long>(c.conta) - 7000) + 1, 9)},
                       {254, pago(c)},
                       {296, "301226"},
                       {378, "62"}};
       },
       [](const Linha& l, const ContaRetorno&) {
         // This importer stores no account in its rows. The last round trip relies on the same
         // rule when it expects no receipts for it.
         EXPECT_TRUE(Nulo(l, "SEQUENCIAL_CONTA_CORRENTE"));
         EXPECT_EQ(N(l, "EXECUTA_MOV_BANCARIO"), 1);  // 05, of its list
         EXPECT_EQ(T(l, "MOTIVO_REJEICAO"), "Baixa por ter sido Recomprado");
         EXPECT_EQ(T(l, "CODIGO_EMPRESA_BANCO"), "123");
       }},
  };
  // Every case is imported into a return of its own on the account of its importer. The name in
  // the trace is needed because the checks below have the same text for all cases.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.importador);
    const std::string nome = std::string("ex_importa_retorno_cobranca_") + caso.importador;
    const ContaRetorno& c = ContaDoImportador(nome);
    Campos campos{{1, "1"}, {395, "000002"}};
    const Campos proprios = caso.campos(c);
    // Own fields go after the common ones, which lets a case give another record type for position
    // 1.
    campos.insert(campos.end(), proprios.begin(), proprios.end());
    const auto l = Importa(
        nome, teste::ArquivoDoBanco(c, {Registro(400, campos)}, caso.cabecalho, caso.trailer));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
    // The comparison yields 1 for voiter and 0 for the others, so the charge is subtracted only
    // where the stored amount contains it. With a title of 100.00 and a charge of 1.50, voiter
    // stores 101.50 and is compared as 100.00.
    EXPECT_DOUBLE_EQ(N(l[0], "VALOR_PAGO") -
                         N(l[0], "VALOR_DESPESA") * (std::string_view(caso.importador) == "voiter"),
                     teste::Centavos(c, 1) / 100.0);
    EXPECT_EQ(N(l[0], "LINHA"), 2);
    caso.confere(l[0], c);
  }
}

// The file-name message (before anything is read) and the layout message of item 0 of each
// importer; item 2 reads nothing and says nothing. None of them writes a row.
TEST_F(RetornoBancos, FileNameAndLayoutMessagesOfEachImporter) {
  // The ending shared by most file-name messages. The carriage return inside it is part of the
  // text compared.
  const std::string fim = ".\rVerifique os prefixos e extensões de retorno, cadastrados no Banco.";
  const auto arquivo = [&](const char* nome) {
    return "Nome do arquivo fora do padrão para " + std::string(nome) + fim;
  };
  // The name passed in brings its own full stop, because one of the expected messages ends without
  // it.
  const auto layout = [](const char* nome) {
    return "Layout \"CNAB240\" não disponível para " + std::string(nome);
  };
  // The messages are written out per importer, since the name shown does not follow from the
  // importer's name and one text also mentions the account besides the bank.
  const struct {
    const char* importador;
    std::string mensagemArquivo, mensagemLayout;
  } casos[] = {
      {"safra", arquivo("o Banco Safra"), layout("o Safra.")},
      {"safrav1", arquivo("o Banco Safra"), layout("o Safra.")},
      {"pine", arquivo("o Banco Pine S/A"), layout("o Pine S/A.")},
      {"unibanco", arquivo("o Banco Unibanco"), layout("o Unibanco.")},
      {"kobold",
       "Nome do arquivo fora do padrão para o Banco Itaú .\rVerifique os prefixos e extensões de "
       "retorno, cadastrados no Banco ou na Conta.",
       layout("o Kobold.")},
      {"voiter", arquivo("o Banco Voiter"), layout("o Voiter.")},
      {"citibank", arquivo("o Banco CitiBank"), layout("o CitiBank.")},
      {"prosper", arquivo("o Banco Prosper"), layout("o Prosper.")},
      {"bic", arquivo("o Banco BIC"), layout("o Bic.")},
      {"fidcs_exodus", arquivo("o Banco do Brasil"), layout("a Factoring FIDCS EXODUS.")},
      {"caixa", arquivo("o Banco Caixa"), layout("o banco Caixa.")},
      {"caixav2", arquivo("o Banco Caixa"), layout("o banco Caixa.")},
      {"sofisa", arquivo("o Banco Sofisa"), layout("o Sofisa.")},
      {"sofisa_v2", arquivo("o Banco Sofisa"), layout("o Sofisa.")},
      {"paulista", arquivo("o Banco Paulista"), layout("o Banco Paulista.")},
      {"industrial_brasil", arquivo("o Banco Industrial do Brasil"),
       layout("o Banco Industrial do Brasil.")},
      {"rendimento", arquivo("o Banco Rendimento"), layout("o Rendimento.")},
      {"banestes", arquivo("o Banco Banestes"), layout("o Banco Banestes.")},
      {"abc_brasil", arquivo("o Banco Abc Brasil"), layout("o Abc Brasil.")},
      {"correspondente_autbank", arquivo("este Banco"), layout("este banco.")},
      {"indusval", arquivo("o Indusval"), layout("o Abc Brasil.")},
      {"rural", arquivo("o Banco Rural"), layout("o Rural.")},
      {"daycoval", arquivo("o Banco Daycoval"), layout("o Daycoval.")},
      {"daycoval_102018", arquivo("o Banco Daycoval"), layout("o Daycoval.")},
      {"banespa", arquivo("o Banco Santander Banespa"), layout("o Santander Banespa.")},
      {"santander", arquivo("o Banco Santander"), layout("o Santander.")},
      {"cruzeirodosul", arquivo("o Banco Cruzeiro do Sul"), layout("o Banco Cruzeiro do Sul.")},
      {"sicredi", arquivo("o Banco Sicredi"), layout("o Sicredi.")},
      {"sicredi_v2", arquivo("o Banco Sicredi"), layout("o Sicredi.")},
      {"fibra", arquivo("o Banco Fibra"), layout("o Fibra.")},
      {"fibrav3", arquivo("o Banco Fibra"), layout("o Fibra.")},
      {"fibrav4", arquivo("o Banco Fibra"), layout("o Fibra.")},
      {"votorantim", arquivo("o Banco Votorantim"), layout("o Votorantim.")},
      {"banconordeste", arquivo("o Banco Nordeste"), layout("o Banco Nordeste")},
      {"trend_bank", arquivo("a Factoring TrendBank"), layout("a Factoring TrendBank.")},
      {"creditpartners", arquivo("o Banco Bradesco"), layout("o Bradesco.")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.importador);
    const ContaRetorno& c =
        ContaDoImportador(std::string("ex_importa_retorno_cobranca_") + caso.importador);
    const Variant conta(static_cast<int64_t>(c.conta));
    // A file with header and trailer but no details: accepted as a file of the layout, yet with
    // nothing to store. This lets the final check expect an empty return even after a successful
    // import.
    const std::string bytes = teste::ArquivoDoBanco(c, {});
    // One return serves the imports of this case, so the last check covers what any of them might
    // have stored.
    const double retorno = base.NovoRetorno(c.conta);
    // A file name the prefix and extension registered for the importer's bank refuse.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 1 "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
        {conta});
    // The prefix and extension are set on the bank the importer itself names, when it names one,
    // and otherwise on the bank of the account. Setting them on the wrong bank would leave the
    // name unchecked.
    const ImportadorRetorno& imp = *ImportadorPorNome(c.exportacao);
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.BANCO SET PREFIXO_RETORNO = 'CB', EXTENSAO_RETORNO = 'RET' "
        "WHERE CODIGO_BANCO = :B",
        {Variant(imp.bancoArquivo ? imp.bancoArquivo : c.banco)});
    base.Mensagens.clear();
    // The refused name ends in EAbort, with the reason as the last recorded message. The bytes are
    // the same as in the accepted import below, so the name alone makes the difference.
    EXPECT_THROW(base.Importa(retorno, "XX.TXT", bytes), EAbort);
    ASSERT_FALSE(base.Mensagens.empty());
    EXPECT_EQ(base.Mensagens.back(), caso.mensagemArquivo);
    // Prefix CB and extension RET match what was registered, and the import goes through. This
    // also proves that the account's layout is accepted before it is changed.
    EXPECT_TRUE(base.Importa(retorno, "CB01.RET", bytes).Importado);
    // The item is stored on the account and stays there, so this loop has to come after the
    // successful import.
    for (const int item : {0, 2}) {
      base.Conn->ExecSQL(
          "UPDATE KAPRO_FIN.CONTA_CORRENTE SET LAYOUT_RETORNO = :L "
          "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
          {Variant(item), conta});
      base.Mensagens.clear();
      // Unlike a refused name, a layout that is not read returns normally with Importado false,
      // without throwing.
      EXPECT_FALSE(base.Importa(retorno, "CB01.RET", bytes).Importado);
      if (item == 0)
        EXPECT_EQ(base.Mensagens, std::vector<std::string>{caso.mensagemLayout});
      else
        EXPECT_TRUE(base.Mensagens.empty()) << base.Mensagens.front();
    }
    EXPECT_TRUE(Linhas(retorno).empty());
  }
}

// A file of a wider layout, of another bank or cut short shows why and leaves the rows of
// the earlier import as they were, in every family.
TEST_F(RetornoBancos, BadFilesOfEachFamilyChangeNothingStored) {
  for (const teste::RetornoExemplo& e : teste::RetornosDeExemplo()) {
    SCOPED_TRACE(e.familia);
    // Receives the return of the first import, because the bad files below must go into that same
    // return to show that its rows survive.
    double retorno = 0;
    const auto antes = Importa(e.exportacao, e.bytes, &retorno);
    ASSERT_EQ(antes.size(), 2u);
    std::string largo = e.bytes;
    largo.insert(402 + 100, " ");
    std::string outroBanco = e.bytes;
    // Offset 76 is position 77, where the header holds the three digits of the bank.
    outroBanco.replace(76, 3, "999");
    // Header and two details without the trailer. The cut falls on a record boundary, so no line
    // has a wrong length and the missing trailer is the reason reported.
    const std::string cortado = e.bytes.substr(0, 402 * 3);
    // The messages are searched for as parts of the recorded one. The text about the other bank
    // stops before the bank's name, which changes from family to family.
    const struct {
      std::string bytes;
      std::string mensagem;
    } ruins[] = {
        {largo, "A linha 2 do arquivo tem 401 posições; o layout do retorno tem 400."},
        {outroBanco, "O arquivo é do banco 999; este retorno é do banco"},
        {cortado, "O arquivo está incompleto: falta o registro trailer no fim."},
    };
    // Sicredi's files may lack their trailer.
    const bool semTrailer = e.familia.starts_with("sicredi");
    for (const auto& ruim : ruins) {
      // Compares addresses to recognise the third entry, the cut file. Reordering the table would
      // make this skip a different case.
      if (semTrailer && &ruim == &ruins[2]) continue;
      base.Mensagens.clear();
      EXPECT_THROW(base.Importa(retorno, "RETORNO.RET", ruim.bytes), EAbort);
      ASSERT_FALSE(base.Mensagens.empty());
      EXPECT_NE(base.Mensagens.back().find(ruim.mensagem), std::string::npos)
          << base.Mensagens.back();
      EXPECT_NE(base.Mensagens.back().find("Nada foi alterado no retorno."), std::string::npos);
      const auto depois = Linhas(retorno);
      ASSERT_EQ(depois.size(), antes.size());
      // Equal numbers of rows would not be enough: an import that deleted the rows and wrote them
      // again would match in count. Unchanged IDs show that the rows themselves were kept.
      for (size_t i = 0; i < antes.size(); ++i)
        EXPECT_EQ(N(depois[i], "ID_ARQUIVO_RETORNO"), N(antes[i], "ID_ARQUIVO_RETORNO"));
    }
  }
}

// A line whose trailing blanks were stripped is read with its missing columns empty, a Caixa
// file without its header with account number 0 and a Sicredi file without its trailer with
// account 0; a line longer than the layout, or a file without any record of it, is refused
// and nothing is stored.
TEST_F(RetornoBancos, ShortLinesAndFilesWithoutHeaderOrTrailer) {
  // Takes a copy and removes the blanks at its end. On a line of blanks alone find_last_not_of
  // gives npos, which becomes 0 when one is added, and the line ends up empty.
  const auto semFim = [](std::string linha) {
    linha.erase(linha.find_last_not_of(' ') + 1);
    return linha;
  };
  // Removes the first line up to and including its line end, or the last record by its fixed size
  // of 402 bytes. The second form needs a final line of full length that ends in CR and LF.
  const auto semLinha = [](const std::string& bytes, bool primeira) {
    const size_t fim = bytes.find("\r\n") + 2;
    return primeira ? bytes.substr(fim) : bytes.substr(0, bytes.size() - 402);
  };
  const ContaRetorno& caixa = ContaDoImportador("ex_importa_retorno_cobranca_caixa");
  // Caixa: the second detail ends at its credit date (299); no LINHA, no charges after it.
  const std::string caixaBytes = teste::ArquivoDoBanco(
      caixa,
      {Registro(400, {{1, "1"},
                      {57, Zeros(teste::NossoNumero(caixa, 1), 17)},
                      {109, "06"},
                      {111, "281226"},
                      {117, Zeros(static_cast<long long>(teste::Titulo(caixa, 1)), 10)},
                      {254, Zeros(teste::Centavos(caixa, 1), 13)},
                      {395, "000002"}}),
       semFim(Registro(400, {{1, "1"},
                             {57, Zeros(teste::NossoNumero(caixa, 2), 17)},
                             {109, "02"},
                             {111, "281226"},
                             {117, Zeros(static_cast<long long>(teste::Titulo(caixa, 2)), 10)},
                             {294, "301226"}}))},
      {{6, "70011"}});
  // The file is read once whole and once without its first line, and the same details must come
  // out both times.
  for (const bool comCabecalho : {true, false}) {
    const auto l = Importa("ex_importa_retorno_cobranca_caixa",
                           comCabecalho ? caixaBytes : semLinha(caixaBytes, true));
    ASSERT_EQ(l.size(), 2u) << comCabecalho;
    // The shortened line ends before its sequence number, so it is stored with LINHA 0 and sorts
    // first although it comes second in the file. That is why l[0] is title 2 here.
    EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(caixa, 2));
    EXPECT_EQ(N(l[0], "LINHA"), 0);
    EXPECT_EQ(N(l[0], "VALOR_PAGO"), 0);
    // The date at 294 to 299 is the last thing left in the line and must still be read complete.
    EXPECT_EQ(D(l[0], "DATA_CREDITO"), Dia(30, 12, 2026));
    EXPECT_EQ(T(l[0], "MOTIVO_REJEICAO"), "");
    EXPECT_EQ(N(l[1], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(caixa, 1));
    // The header's account number finds the account; without a header the number is 0.
    if (comCabecalho) {
      EXPECT_EQ(N(l[1], "SEQUENCIAL_CONTA_CORRENTE"), caixa.conta);
    }
  }

  const ContaRetorno& sicredi = ContaDoImportador("ex_importa_retorno_cobranca_sicredi");
  // The detail ends with its amount, at position 266, and the trailer is then cut off. The import
  // has to cope with both at once: missing columns at the end of the line and no account number
  // from the trailer.
  const std::string sicrediBytes = semLinha(
      teste::ArquivoDoBanco(
          sicredi, {semFim(Registro(400, {{1, "1"},
                                          {48, Zeros(teste::NossoNumero(sicredi, 1), 15)},
                                          {109, "06"},
                                          {111, "281226"},
                                          {254, Zeros(teste::Centavos(sicredi, 1), 13)}}))}),
      false);
  const auto l = Importa("ex_importa_retorno_cobranca_sicredi", sicrediBytes);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(sicredi, 1));
  EXPECT_DOUBLE_EQ(N(l[0], "VALOR_PAGO"), teste::Centavos(sicredi, 1) / 100.0);

  std::string longo = caixaBytes;
  // Puts a blank before the last character of the second line, which makes it 401 long. The extra
  // character is inside the text, so it is not a trailing blank that could be dropped.
  longo.insert(402 + 399, " ");
  // The second file holds a record of an unused type, an empty line and a line of 120 characters:
  // none of them counts as a record of the layout, so the whole file is refused.
  const struct {
    std::string bytes;
    const char* mensagem;
  } recusados[] = {
      {longo, "A linha 2 do arquivo tem 401 posições; o layout do retorno tem 400."},
      {teste::Arquivo({Registro(400, {{1, "5"}}), "", Registro(120, {{1, "X"}})}),
       "O arquivo não tem nenhum registro do layout do retorno."},
  };
  for (const auto& r : recusados) {
    const double retorno = base.NovoRetorno(caixa.conta);
    base.Mensagens.clear();
    EXPECT_THROW(base.Importa(retorno, "RETORNO.RET", r.bytes), EAbort);
    ASSERT_FALSE(base.Mensagens.empty());
    EXPECT_NE(base.Mensagens.back().find(r.mensagem), std::string::npos) << base.Mensagens.back();
    EXPECT_TRUE(Linhas(retorno).empty());
    // The refusal must leave no log entry behind either, not just no rows.
    EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                         {Variant(static_cast<int64_t>(retorno))}),
              0);
  }
}

// The Sicredi file of another account asks before reading; No leaves the return untouched.
TEST_F(RetornoBancos, SicrediAsksWhenTheFileIsOfAnotherAccount) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_sicredi");
  const std::string bytes =
      teste::ArquivoDoBanco(c,
                            {Registro(400, {{1, "1"},
                                            {48, Zeros(teste::NossoNumero(c, 1), 15)},
                                            {109, "06"},
                                            {111, "281226"},
                                            {254, Zeros(teste::Centavos(c, 1), 13)},
                                            {395, "000002"}})},
                            {}, {{6, "70029"}});  // the account of the second Sicredi importer
  // The question quotes the number in the trailer, 70029, so the test also proves which field the
  // comparison reads.
  const std::string pergunta =
      "Conta Corrente Selecionada na Tela diferente de Conta Corrente do Arquivo que esta: "
      "70029! Deseja Continuar?";
  const double retorno = base.NovoRetorno(c.conta);
  // Answers No to the question. The import then ends without an exception, with the question as
  // the one recorded message and nothing stored.
  base.Recusa = true;
  EXPECT_FALSE(base.Importa(retorno, "RETORNO.RET", bytes).Importado);
  EXPECT_EQ(base.Mensagens, std::vector<std::string>{pergunta});
  EXPECT_TRUE(Linhas(retorno).empty());
  // Going on, the titles are looked up in the file's account: this title is of another one.
  base.Recusa = false;
  base.Mensagens.clear();
  ASSERT_TRUE(base.Importa(retorno, "RETORNO.RET", bytes).Importado);
  // Looks at the first message only: the question comes before the reading, and a finished import
  // adds a message of its own.
  EXPECT_EQ(base.Mensagens.front(), pergunta);
  const auto l = Linhas(retorno);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, 1));
  // The row names the account of the file, 7029, and not the one the return was opened on, while
  // the title is still the one of the first account.
  EXPECT_EQ(N(l[0], "SEQUENCIAL_CONTA_CORRENTE"), 7029);
}

// The writer of the name last resolved, as the library's export calls it.
Rotina400 escritor = nullptr;
// Passes the form on to the routine kept in escritor. The generator calls a plain function that is
// not told the writer's name, so the choice has to be kept outside it.
void EscritorExportado(TInterfaceRemessa** form) {
  ChamaRotinaExportada(form, escritor);
}
// Stores the routine and returns the adapter, or null for a name without a writer. Each call
// replaces the routine stored before, so a resolved writer has to run before the next name is
// resolved.
RotinaRemessa ResolveEscritor(std::string_view nome) {
  escritor = RotinaRemessa400(nome);
  return escritor ? EscritorExportado : nullptr;
}

// The demo remittances of Safra (960) and Banco do Nordeste (970) as their writers write them,
// answered by the bank with every title paid (the control number, the nosso número and the
// value of each detail at the return's positions): imported by the bank's importer and
// processed into one receipt per title.
TEST_F(RetornoBancos, RoundTripOfTheSafraAndNordesteRemittances) {
  // Each row ties a remittance to its account, its bank code, the importer of the answer, the
  // width of the nosso número and the titles to be paid. The titles are in ascending order, like
  // the receipts read at the end.
  const struct {
    double remessa, conta;
    int banco;
    const char* importador;
    int larguraNossoNumero;
    std::vector<double> titulos;
  } casos[] = {
      {960, 960, 422, "ex_importa_retorno_cobranca_safrav1", 9, {9601, 9602}},
      {970, 970, 4, "ex_importa_retorno_cobranca_banconordeste", 8, {9701, 9702}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.importador);
    OpcoesGeracao opcoes;
    opcoes.Pasta = base.Pasta;
    opcoes.Resolvedor = ResolveEscritor;
    const ResultadoGeracao remessa = GeraArquivoRemessa(*base.Conn, caso.remessa, opcoes);
    ASSERT_TRUE(remessa.Gerada) << (remessa.Mensagens.empty() ? "" : remessa.Mensagens.back());
    const std::string bytes = ReadFileBytes(remessa.NomeArquivo);
    // The answer starts with a header of its own: the bank's code at 77 and sequence number 1.
    std::vector<std::string> registros{
        Registro(400, {{1, "02RETORNO01COBRANCA"}, {77, Zeros(caso.banco, 3)}, {395, "000001"}})};
    std::vector<double> valores;
    // Steps over 402 bytes a record but asks for 400 only, so a last record without a line end is
    // still read.
    for (size_t p = 0; p + 400 <= bytes.size(); p += 402) {
      const std::string r = bytes.substr(p, 400);
      // Only records of type 1 are answered; the header, the trailer and other types in the
      // remittance are passed over.
      if (r[0] != '1') continue;
      // Positions count from 1 as in the layout; campo(127, 13) takes offsets 126 to 138.
      const auto campo = [&](int inicio, int largura) {
        return r.substr(static_cast<size_t>(inicio - 1), static_cast<size_t>(largura));
      };
      // The value the writer wrote, in cents, becomes the expected amount of the receipt:
      // "0000000012345" gives 123.45.
      valores.push_back(std::stod(campo(127, 13)) / 100);
      // The value moves from 127 in the remittance to 254 in the return. The credit date stands at
      // 296 for both banks: for bank 4 the field starts at 280 with sixteen zeros, and 280 plus 16
      // is 296. The sequence number follows the records already made, so the first detail gets
      // 000002.
      registros.push_back(
          Registro(400, {{1, "1"},
                         {38, campo(38, 25)},
                         {63, campo(63, caso.larguraNossoNumero)},
                         {109, "06"},
                         {111, "281226"},
                         {254, campo(127, 13)},
                         {caso.banco == 4 ? 280 : 296,
                          caso.banco == 4 ? std::string(16, '0') + "301226" : "301226"},
                         {395, Zeros(static_cast<long long>(registros.size()) + 1, 6)}}));
    }
    // Stops here if the remittance had too few or too many details, because valores is indexed by
    // title further down.
    ASSERT_EQ(valores.size(), caso.titulos.size());
    registros.push_back(
        Registro(400, {{1, "9"}, {395, Zeros(static_cast<long long>(registros.size()) + 1, 6)}}));
    // The account has to name the importer before the import, as that is where the import takes it
    // from.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET RETORNO_COBRANCA_ELETRONICA = :R "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
        {Variant(std::string(caso.importador)), Variant(static_cast<int64_t>(caso.conta))});
    const double retorno = base.NovoRetorno(caso.conta);
    ASSERT_TRUE(base.Importa(retorno, "RETORNO.RET", teste::Arquivo(registros)).Importado)
        << base.Mensagens.back();
    // Processing comes after the import and works on the stored rows; it creates the receipts and
    // bank movements read by the query below.
    const ResultadoProcessamento p = base.Processa(retorno);
    ASSERT_TRUE(p.Processado) << base.Mensagens.back();
    // The inner join drops a receipt without a bank movement, so a row here proves that both were
    // created and linked. ORDER BY 1 puts the titles in the order of the table above.
    auto q = base.Conn->Prepare(
        "SELECT R.SEQUENCIAL_TITULO_RECEBER, R.VALOR_LIQUIDO, R.DATA, M.SEQUENCIAL_CONTA_CORRENTE "
        "FROM KAPRO_FIN.RECEBIMENTO_TITULO R INNER JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M "
        "ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO "
        "WHERE R.SEQUENCIAL_TITULO_RECEBER IN (:A, :B) ORDER BY 1");
    q->SetParam("A", Variant(static_cast<int64_t>(caso.titulos[0])));
    q->SetParam("B", Variant(static_cast<int64_t>(caso.titulos[1])));
    q->Execute();
    for (size_t i = 0; i < caso.titulos.size(); ++i) {
      ASSERT_TRUE(q->Next());
      EXPECT_EQ(q->AsFloat(0), caso.titulos[i]);
      EXPECT_DOUBLE_EQ(q->AsFloat(1), valores[i]);
      // The receipt carries the occurrence date, 28/12, although the answer gives 30/12 as the
      // credit date.
      EXPECT_EQ(q->AsDateTime(2), Dia(28, 12, 2026));
      EXPECT_EQ(q->AsFloat(3), caso.conta);
    }
    // No further row: a title processed twice would show up here.
    EXPECT_FALSE(q->Next());
  }
}

// The other writers of these banks: a remittance of the importer's demo account with its two
// titles, written by the bank's writer, answered with both titles paid (the writer's control
// number and each title's nosso número and value at the return's positions), imported and
// processed into one receipt per title.
TEST_F(RetornoBancos, RoundTripOfEveryOtherWriterOfTheseBanks) {
  // A row may stop early and take the defaults for the rest, so "voiter" alone means control at 38
  // with 25 characters, nosso número at 63 with 8, value at 254 and occurrence at 109. The values
  // are filled by position, and a row that changes a late one has to repeat those before it.
  // Inserting a member would shift them all.
  const struct {
    const char* escritor;
    const char* importador;
    int controle = 38, larguraControle = 25, nossoNumero = 63, larguraNossoNumero = 8, valor = 254,
        ocorrencia = 109;
    const char* sql = nullptr;  // run before the generation
    // The company's identification the writer wrote, where the importer finds the account by it.
    int identificacao = 0, larguraIdentificacao = 0;
  } casos[] = {
      {"safra", "safra", 38, 25, 63, 9},
      {"pine", "pine", 38, 25, 63, 14},
      {"voiter", "voiter"},
      {"kobold", "kobold", 31, 25, 63, 10, 253},
      {"prosper", "prosper", 38, 25, 63, 12},
      {"bic", "bic", 38, 25, 127, 8, 254, 109,
       "UPDATE KAPRO_FIN.AGENCIA SET CODIGO_AGENCIA = '109' WHERE SEQUENCIAL_AGENCIA = 7009"},
      {"sofisa", "sofisa", 38, 25, 95, 13},
      {"sofisav2", "sofisa_v2", 38, 25, 95, 13},
      {"paulista", "paulista", 38, 21, 59, 11},
      {"industrial_brasil", "industrial_brasil", 38, 25, 127, 8},
      {"rendimento", "rendimento", 38, 25, 95, 13},
      {"banestes", "banestes", 38, 25, 127, 8},
      {"abc_brasil", "abc_brasil", 38, 25, 95, 13},
      {"correspondente_autbank", "correspondente_autbank"},
      {"indusval", "indusval", 38, 25, 63, 20, 254, 109, nullptr, 18, 20},
      {"rural", "rural", 38, 25, 63, 7},
      {"daycoval", "daycoval"},
      {"daycoval_102018", "daycoval_102018", 38, 25, 95, 13},
      {"cruzeirodosul", "cruzeirodosul", 38, 25, 63, 12},
      {"fibra", "fibra"},
      {"fibra_v3", "fibrav3"},
      {"fibra_v4", "fibrav4", 38, 25, 63, 11},
      {"votorantim", "votorantim", 38, 25, 63, 10, 254, 101},
      {"trend_bank", "trend_bank", 31, 25, 63, 10, 253},
      {"creditpartners", "creditpartners", 38, 25, 63, 17},
  };
  OpcoesGeracao opcoes;
  opcoes.Pasta = base.Pasta;
  opcoes.Resolvedor = ResolveEscritor;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.escritor);
    const ContaRetorno& c =
        ContaDoImportador(std::string("ex_importa_retorno_cobranca_") + caso.importador);
    const int64_t conta = static_cast<int64_t>(c.conta);
    // The bank is read from the account and not written in the table, so wallet, remittance and
    // instruction are created for the bank the account really has.
    const int64_t banco = base.Conta(
        "SELECT CODIGO_BANCO FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
        {Variant(conta)});
    // A wallet the company does not print, and remittance 7800 + n registering both titles.
    const Variant C(conta), B(banco), E(caso.escritor), R(conta + 800);
    // Order matters: the wallet comes before the kind that refers to it, and the remittance before
    // its instructions. The last statement selects the titles of the account and creates one
    // instruction for each, keyed by the title plus 1000, which is how both titles get into the
    // remittance.
    const std::pair<const char*, std::vector<Variant>> comandos[] = {
        {"INSERT INTO KAPRO_FIN.CARTEIRA (ID_CARTEIRA, CODIGO_BANCO, CARTEIRA_IMPRESSAO, "
         "TIPO_COBRANCA, IMPRIME_BOLETO, DIAS_PROTESTO, INSTRUCAO_1, INSTRUCAO_2, "
         "ESPECIE_BOLETO) VALUES (:C, :B, '1', 0, 0, 0, '00', '00', 'DM')",
         {C, B}},
        {"INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, "
         "SEQUENCIAL_CONTA_CORRENTE, ID_CARTEIRA, CODIGO_CARTEIRA) "
         "VALUES (:C, 'Boleto', :B, :C, :C, '1')",
         {C, B}},
        {"UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = :C "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
         {C}},
        {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = "
         "'ex_gera_remessa_cobranca_' || :E, IDENTIFICACAO_EMPRESA_COBRANCA = '1234567890', "
         "CODIGO_EMPRESA_BANCO = '123456', ACEITE_COBRANCA = 'N', TIPO_REMESSA = 'SM', "
         "UTILIZA_COBREBEMX = 0 WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
         {E, C}},
        {"INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
         "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) "
         "VALUES (:R, 1, :B, :C, TO_DATE('17/12/2026', 'DD/MM/YYYY'), 1)",
         {R, B, C}},
        {"INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
         "SEQUENCIAL_REMESSA, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) "
         "SELECT T.SEQUENCIAL_TITULO_RECEBER + 1000, :R, 1, T.SEQUENCIAL_TITULO_RECEBER, "
         "TO_DATE('17/12/2026', 'DD/MM/YYYY') FROM KAPRO_FIN.TITULO_RECEBER T "
         "WHERE T.SEQUENCIAL_CONTA_CORRENTE = :C",
         {R, C}},
    };
    for (const auto& [sql, parametros] : comandos) base.Conn->ExecSQL(sql, parametros);
    // Runs after the common setup and before the generation; one row uses it to change the agency
    // code the writer will read.
    if (caso.sql) base.Conn->ExecSQL(caso.sql);
    // Several rows can belong to the same bank, and the database is shared by the loop. The
    // instruction is therefore inserted only if the bank does not have it yet, which avoids a
    // second mapping for the same code.
    if (base.Conn
            ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_BANCO "
                          "WHERE CODIGO_BANCO = :B AND CODIGO_INSTRUCAO_COBRANCA = 1",
                          {Variant(banco)})
            .AsInteger() == 0)
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
          "CODIGO_INSTRUCAO_BANCO) VALUES (:B, 1, '01')",
          {Variant(banco)});
    const ResultadoGeracao remessa = GeraArquivoRemessa(*base.Conn, c.conta + 800, opcoes);
    ASSERT_TRUE(remessa.Gerada) << (remessa.Mensagens.empty() ? "" : remessa.Mensagens.back());
    const std::string bytes = ReadFileBytes(remessa.NomeArquivo);
    std::vector<std::string> detalhes;
    for (size_t p = 0; p + 400 <= bytes.size(); p += 402) {
      const std::string r = bytes.substr(p, 400);
      if (r[0] != '1') continue;
      // Numbers the details in the order written, 1 and 2, and takes title n for detail n. This
      // holds as long as the writer puts the titles in that order; otherwise the control number
      // and the nosso número would point to different titles.
      const int n = static_cast<int>(detalhes.size()) + 1;
      // The control number is copied from the remittance, to prove that the importer understands
      // what the writer wrote. Nosso número and value come from the account's own data, and the
      // sequence number starts at 2, after the header.
      detalhes.push_back(Registro(
          400, {{1, "1"},
                {caso.controle, r.substr(static_cast<size_t>(caso.controle - 1),
                                         static_cast<size_t>(caso.larguraControle))},
                {caso.nossoNumero, Zeros(teste::NossoNumero(c, n), caso.larguraNossoNumero)},
                {caso.ocorrencia, "06"},
                {111, "281226"},
                {caso.valor, Zeros(teste::Centavos(c, n), 13)},
                {395, Zeros(n + 1, 6)}}));
      // Copies the identification into the answer for the row that gives a position, 18 with 20
      // characters. Both lengths are equal, so the record keeps its 400 characters.
      if (caso.identificacao > 0)
        detalhes.back().replace(static_cast<size_t>(caso.identificacao - 1),
                                static_cast<size_t>(caso.larguraIdentificacao),
                                r.substr(static_cast<size_t>(caso.identificacao - 1),
                                         static_cast<size_t>(caso.larguraIdentificacao)));
    }
    // Both titles must have been written; with fewer, the checks below would index missing rows.
    ASSERT_EQ(detalhes.size(), 2u);
    const double retorno = base.NovoRetorno(c.conta);
    ASSERT_TRUE(base.Importa(retorno, "RETORNO.RET", teste::ArquivoDoBanco(c, detalhes)).Importado);
    const auto l = Linhas(retorno);
    ASSERT_EQ(l.size(), 2u);
    for (int n = 1; n <= 2; ++n)
      EXPECT_EQ(N(l[static_cast<size_t>(n - 1)], "SEQUENCIAL_TITULO_RECEBER"), teste::Titulo(c, n));
    const ResultadoProcessamento p = base.Processa(retorno);
    ASSERT_TRUE(p.Processado) << base.Mensagens.back();
    // Credit Partners' rows name no account: nothing to credit a receipt to.
    const bool semConta = ImportadorPorNome(c.exportacao)->semConta;
    // Counts the receipts of the account's titles: two where the rows name an account, none where
    // the importer stores no account, although the processing itself succeeds in both cases.
    EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO R "
                         "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
                         "ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
                         "WHERE T.SEQUENCIAL_CONTA_CORRENTE = :C",
                         {Variant(conta)}),
              semConta ? 0 : 2);
  }
}

// Citibank and Trend Bank take the title key of the file without a nosso número: a key of
// another company's title, or of no title, is refused and the line says why.
TEST_F(RetornoBancos, TitleKeysOfTheFileAreChecked) {
  const struct {
    const char* importador;
    int controle, ocorrencia;
  } casos[] = {{"citibank", 38, 109}, {"trend_bank", 31, 109}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.importador);
    const ContaRetorno& c =
        ContaDoImportador(std::string("ex_importa_retorno_cobranca_") + caso.importador);
    // Builds the 25-character control number from the account in ten digits and the title in
    // fifteen. No nosso número is written, so the title can only be found by this key.
    const auto linha = [&](long long titulo, int n) {
      return Registro(
          400, {{1, "1"},
                {caso.controle, Zeros(static_cast<long long>(c.conta), 10) + Zeros(titulo, 15)},
                {caso.ocorrencia, "02"},
                {111, "281226"},
                {395, Zeros(n, 6)}});
    };
    // 3003 is a title of company 2; 999999 is no title.
    const auto l =
        Importa(c.exportacao, teste::ArquivoDoBanco(c, {linha(3003, 2), linha(999999, 3)}));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(N(l[0], "SEQUENCIAL_TITULO_RECEBER"), 0);
    // The refused key is named in the note of the row, while the title column reads as 0, so the
    // line is kept and shows why it has no title.
    EXPECT_NE(T(l[0], "OBS_IMPORTACAO").find("Chave Tít(3003) de outra empresa ou banco"),
              std::string::npos);
    EXPECT_EQ(N(l[1], "SEQUENCIAL_TITULO_RECEBER"), 0);
    // A key without a title does not lose the account: the row still names the one of the return.
    EXPECT_EQ(N(l[1], "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
  }
}

// Caixa takes the account number of the file's last header for every detail, also for those
// before it.
TEST_F(RetornoBancos, CaixaReadsTheAccountOfTheLastHeader) {
  const ContaRetorno& c = ContaDoImportador("ex_importa_retorno_cobranca_caixa");
  // Takes the title and the sequence number separately, because a second header stands between the
  // two details and the second title is therefore record 4.
  const auto detalhe = [&](int n, int seq) {
    return Registro(400, {{1, "1"},
                          {57, Zeros(teste::NossoNumero(c, n), 17)},
                          {109, "02"},
                          {111, "281226"},
                          {117, Zeros(static_cast<long long>(teste::Titulo(c, n)), 10)},
                          {395, Zeros(seq, 6)}});
  };
  // The first header has account 99999 and the second, between the details, 70011. The first
  // detail comes before the second header, so its account can only be right if the headers are
  // read through before the rows are filled in.
  const std::string bytes = teste::ArquivoDoBanco(
      c,
      {detalhe(1, 2),
       Registro(400, {{1, "02RETORNO01COBRANCA"}, {6, "70011"}, {77, "104"}, {395, "000003"}}),
       detalhe(2, 4)},
      {{6, "99999"}});
  const auto l = Importa(c.exportacao, bytes);
  ASSERT_EQ(l.size(), 2u);
  // Both rows are compared with the same account: the first checks the detail before the last
  // header, the second the one after it.
  for (const Linha& linha : l) EXPECT_EQ(N(linha, "SEQUENCIAL_CONTA_CORRENTE"), c.conta);
}
}  // namespace
}  // namespace kapro
