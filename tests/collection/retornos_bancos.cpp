/*
 * Builds 400-position bank return files in memory for a fixed table of demo accounts. An importer
 * name selects an account, and the account number together with a title's ordinal yields the title
 * key, nosso número and amount, so the helpers that fill a file can also give the values to expect
 * from it. RetornosDeExemplo writes two detail records per layout, numbers them and passes them to
 * ArquivoDoBanco, which adds the header and trailer. The table is constant and the helpers keep no
 * state, so calls can come in any order and repeat with equal results.
 */
#include "tests/collection/retornos_bancos.h"

#include <stdexcept>

#include "tests/collection/base_retorno.h"

namespace kapro::teste {

namespace {

// The importer name and the account number are unique per row, but the bank code is not: 422
// appears in two rows and 224 in three, so a bank code can't identify a row. Account numbers run
// without gaps from 7001, and Indice depends on that range. Renumbering a row changes its titles,
// nosso números and amounts.
constexpr ContaRetorno kContas[] = {
    {"ex_importa_retorno_cobranca_safra", 7001, 422},
    {"ex_importa_retorno_cobranca_safrav1", 7002, 422},
    {"ex_importa_retorno_cobranca_pine", 7003, 643},
    {"ex_importa_retorno_cobranca_unibanco", 7004, 409},
    {"ex_importa_retorno_cobranca_kobold", 7005, 341},
    {"ex_importa_retorno_cobranca_voiter", 7006, 653},
    {"ex_importa_retorno_cobranca_citibank", 7007, 745},
    {"ex_importa_retorno_cobranca_prosper", 7008, 638},
    {"ex_importa_retorno_cobranca_bic", 7009, 320},
    {"ex_importa_retorno_cobranca_fidcs_exodus", 7010, 1},
    {"ex_importa_retorno_cobranca_caixa", 7011, 104},
    {"ex_importa_retorno_cobranca_caixav2", 7012, 104},
    {"ex_importa_retorno_cobranca_sofisa", 7013, 637},
    {"ex_importa_retorno_cobranca_sofisa_v2", 7014, 637},
    {"ex_importa_retorno_cobranca_paulista", 7015, 611},
    {"ex_importa_retorno_cobranca_industrial_brasil", 7016, 604},
    {"ex_importa_retorno_cobranca_rendimento", 7017, 633},
    {"ex_importa_retorno_cobranca_banestes", 7018, 21},
    {"ex_importa_retorno_cobranca_abc_brasil", 7019, 246},
    {"ex_importa_retorno_cobranca_correspondente_autbank", 7020, 246},
    {"ex_importa_retorno_cobranca_indusval", 7021, 653},
    {"ex_importa_retorno_cobranca_rural", 7022, 453},
    {"ex_importa_retorno_cobranca_daycoval", 7023, 707},
    {"ex_importa_retorno_cobranca_daycoval_102018", 7024, 707},
    {"ex_importa_retorno_cobranca_banespa", 7025, 33},
    {"ex_importa_retorno_cobranca_santander", 7026, 33},
    {"ex_importa_retorno_cobranca_cruzeirodosul", 7027, 229},
    {"ex_importa_retorno_cobranca_sicredi", 7028, 748},
    {"ex_importa_retorno_cobranca_sicredi_v2", 7029, 748},
    {"ex_importa_retorno_cobranca_fibra", 7030, 224},
    {"ex_importa_retorno_cobranca_fibrav3", 7031, 224},
    {"ex_importa_retorno_cobranca_fibrav4", 7032, 224},
    {"ex_importa_retorno_cobranca_votorantim", 7033, 655},
    {"ex_importa_retorno_cobranca_banconordeste", 7034, 4},
    {"ex_importa_retorno_cobranca_trend_bank", 7035, 237},
    {"ex_importa_retorno_cobranca_creditpartners", 7036, 237},
};

// Gives the small ordinal behind the derived figures: 7001 becomes 1 and 7036 becomes 36. An
// account outside the 7000 range would push the title keys and amounts out of their bands.
int Indice(const ContaRetorno& c) {
  return static_cast<int>(c.conta) - 7000;
}

// Six digits starting at position 395 end exactly at position 400, the last of the record.
std::string Sequencia(int n) {
  return Zeros(n, 6);
}

}  // namespace

// The span views static storage, so callers may keep it, and references to its elements, for the
// life of the program.
std::span<const ContaRetorno> ContasRetornoBancos() {
  return kContas;
}

// Linear search on the exact name; the reference returned points into the static table and does
// not dangle.
const ContaRetorno& ContaDoImportador(std::string_view exportacao) {
  for (const ContaRetorno& c : kContas)
    if (c.exportacao == exportacao) return c;
  // An unknown name throws instead of returning a default, so a misspelt importer in an example
  // stops the build of the whole sample list.
  throw std::invalid_argument("no demo account reads with " + std::string(exportacao));
}

// Each account owns a block of ten keys: index 1 with n = 1 gives 7411, and index 36 with n = 2
// gives 7762. Keep n between 0 and 9, since n = 10 on one account equals n = 0 on the next.
double Titulo(const ContaRetorno& c, int n) {
  return 7400 + 10 * Indice(c) + n;
}
// Same blocks of ten from a base of 10000, so account 7001 has 10011 and 10012. The table's values
// have five digits, which fit the narrowest field used below, eight positions.
long long NossoNumero(const ContaRetorno& c, int n) {
  return 10000 + 10 * Indice(c) + n;
}
// The amount in cents, carrying both ordinals: index 1 with n = 1 gives 10150, that is 101.50, and
// index 36 with n = 2 gives 23650. The hundreds of the whole part are n and the rest is the index,
// so amounts stay distinct while the index is below 100.
long long Centavos(const ContaRetorno& c, int n) {
  return (100LL * n + Indice(c)) * 100 + 50;
}
// Ten digits of account followed by fifteen of title key, 25 in total: for account 7001 and n = 1,
// 0000007001 then 000000000007411. The cast drops no fraction because Titulo yields whole numbers.
std::string Controle(const ContaRetorno& c, int n) {
  return Zeros(static_cast<long long>(c.conta), 10) +
         Zeros(static_cast<long long>(Titulo(c, n)), 15);
}

// Expects details that are finished records already numbered from 2; they are copied in unchanged.
// Extra header and trailer fields are appended after the standard ones.
std::string ArquivoDoBanco(const ContaRetorno& c, const std::vector<std::string>& detalhes,
                           const Campos& cabecalho, const Campos& trailer) {
  // The bank code is padded to three digits, so 4 is written as 004. The header always has
  // sequence 1.
  Campos h{{1, "02RETORNO01COBRANCA"}, {77, Zeros(c.banco, 3)}, {395, Sequencia(1)}};
  h.insert(h.end(), cabecalho.begin(), cabecalho.end());
  std::vector<std::string> registros{Registro(400, h)};
  registros.insert(registros.end(), detalhes.begin(), detalhes.end());
  // The trailer follows the header and the details, hence the + 2: two details give 000004, and an
  // empty list gives 000002.
  Campos t{{1, "9"}, {395, Sequencia(static_cast<int>(detalhes.size()) + 2)}};
  t.insert(t.end(), trailer.begin(), trailer.end());
  registros.push_back(Registro(400, t));
  return Arquivo(registros);
}

// Returns the examples in the order of the calls below. The family label need not match the
// importer: "paulista" is read by the Industrial do Brasil importer, and "fibra" by the v4 one.
std::vector<RetornoExemplo> RetornosDeExemplo() {
  std::vector<RetornoExemplo> r;
  // `detalhes` gives each detail's own fields; the record type and the sequence are added.
  const auto exemplo = [&](const char* familia, std::string_view exportacao, auto detalhes,
                           const Campos& cabecalho = {}, const Campos& trailer = {}) {
    // Looked up once per example, so the details, the bank code in the header and the derived
    // figures come from the same account.
    const ContaRetorno& c = ContaDoImportador(exportacao);
    std::vector<std::string> registros;
    for (const Campos& campos : detalhes(c)) {
      // The default record type goes in first and the example's own fields after it, so an example
      // may list position 1 again, as the second Sofisa title does with 7.
      Campos d{{1, "1"}};
      d.insert(d.end(), campos.begin(), campos.end());
      // The size is read before this record is pushed, so the first detail gets 0 + 2 = 2, right
      // after the header.
      d.push_back({395, Sequencia(static_cast<int>(registros.size()) + 2)});
      registros.push_back(Registro(400, d));
    }
    r.push_back({familia, exportacao, ArquivoDoBanco(c, registros, cabecalho, trailer)});
  };
  // Each family's first title settled (occurrence 06) with charges, its second answered with
  // a rejection or an instruction and its motive codes.
  exemplo("safra", "ex_importa_retorno_cobranca_safra", [](const ContaRetorno& c) {
    // For account 7001 the first title carries nosso número 000010011 and amount 0000000010150.
    // The second leaves out the charges and the amount and has zeros for both dates, so it
    // exercises a record without payment data.
    return std::vector<Campos>{{{18, "00650087123400"},
                                {38, Controle(c, 1)},
                                {63, Zeros(NossoNumero(c, 1), 9)},
                                {105, "000"},
                                {109, "06"},
                                {111, "281226"},
                                {176, Zeros(150, 13)},
                                {189, Zeros(50, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {296, "301226"}},
                               {{38, Controle(c, 2)},
                                {63, Zeros(NossoNumero(c, 2), 9)},
                                {105, "010"},
                                {109, "03"},
                                {111, "000000"},
                                {296, "000000"}}};
  });
  exemplo("pine", "ex_importa_retorno_cobranca_pine", [](const ContaRetorno& c) {
    // Here the charge sits at 189 rather than 176, and the credit date at 386 rather than 296.
    // Both titles fill the motive field at 302, the settled one included.
    return std::vector<Campos>{{{38, Controle(c, 1)},
                                {63, Zeros(NossoNumero(c, 1), 14)},
                                {109, "06"},
                                {111, "281226"},
                                {117, "PINE0001"},
                                {189, Zeros(150, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {302, "0206"},
                                {386, "301226"}},
                               {{38, Controle(c, 2)},
                                {63, Zeros(NossoNumero(c, 2), 14)},
                                {109, "03"},
                                {111, "281226"},
                                {302, "0200"}}};
  });
  exemplo("prosper", "ex_importa_retorno_cobranca_prosper", [](const ContaRetorno& c) {
    // Motives are at 378 on the second title, and neither record has a credit date field.
    return std::vector<Campos>{{{18, "000000001234"},
                                {38, Controle(c, 1)},
                                {63, Zeros(NossoNumero(c, 1), 12)},
                                {109, "06"},
                                {111, "281226"},
                                {176, Zeros(250, 13)},
                                {254, Zeros(Centavos(c, 1), 13)}},
                               {{38, Controle(c, 2)},
                                {63, Zeros(NossoNumero(c, 2), 12)},
                                {109, "03"},
                                {111, "281226"},
                                {378, "0102"}}};
  });
  // Caixa: the account number of the header serves every detail; the title key is the seu
  // número.
  exemplo("caixa", "ex_importa_retorno_cobranca_caixa",
          [](const ContaRetorno& c) {
            // No Controle block is written, so the account can't be read from the detail: it comes
            // from the header field passed at the end of this call. The title key is ten digits at
            // 117, 0000007511 for n = 1. The literal 70011 in that header ends in this account's
            // index, 11, but isn't computed from it, so renumbering the account means editing it
            // by hand.
            return std::vector<Campos>{{{57, Zeros(NossoNumero(c, 1), 17)},
                                        {80, "000"},
                                        {109, "06"},
                                        {111, "281226"},
                                        {117, Zeros(static_cast<long long>(Titulo(c, 1)), 10)},
                                        {176, Zeros(150, 13)},
                                        {241, Zeros(0, 13)},
                                        {254, Zeros(Centavos(c, 1), 13)},
                                        {294, "301226"}},
                                       {{57, Zeros(NossoNumero(c, 2), 17)},
                                        {80, "009"},
                                        {109, "03"},
                                        {111, "281226"},
                                        {117, Zeros(static_cast<long long>(Titulo(c, 2)), 10)}}};
          },
          {{6, "70011"}});
  exemplo("sofisa", "ex_importa_retorno_cobranca_sofisa", [](const ContaRetorno& c) {
    // The derived nosso número is the one at 95, whose thirteen digits end right before the field
    // at 108; the digits at 63 are a fixed filler unrelated to it. The second title lists record
    // type 7 in place of 1.
    return std::vector<Campos>{{{18, Zeros(12345, 20)},
                                {38, Controle(c, 1)},
                                {63, "87654321321"},
                                {95, Zeros(NossoNumero(c, 1), 13)},
                                {108, "1"},
                                {109, "06"},
                                {111, "281226"},
                                {176, Zeros(150, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {386, "301226"}},
                               {{1, "7"},
                                {38, Controle(c, 2)},
                                {95, Zeros(NossoNumero(c, 2), 13)},
                                {109, "03"},
                                {111, "281226"},
                                {378, "0399"},
                                {386, "000000"}}};
  });
  // Industrial do Brasil: the second title answers with the nosso número at 63 alone.
  exemplo("paulista", "ex_importa_retorno_cobranca_industrial_brasil", [](const ContaRetorno& c) {
    // The first title has its nosso número at 127, 00010161. The second zeroes the 25 control
    // digits and puts nines at 127, leaving 0000010162 at 63 as its one usable key. Its motive is
    // the 04 at 87, blank on the first.
    return std::vector<Campos>{{{38, Controle(c, 1)},
                                {87, "  "},
                                {109, "06"},
                                {111, "281226"},
                                {127, Zeros(NossoNumero(c, 1), 8)},
                                {176, Zeros(150, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {386, "301226"}},
                               {{38, Zeros(0, 25)},
                                {63, Zeros(NossoNumero(c, 2), 10)},
                                {87, "04"},
                                {109, "16"},
                                {111, "281226"},
                                {127, "99999999"}}};
  });
  exemplo("abc", "ex_importa_retorno_cobranca_abc_brasil", [](const ContaRetorno& c) {
    // As with Sofisa, the derived nosso número is at 95 and the one at 63 is fixed. This example
    // also fills 267 with a separate amount of 75 cents.
    return std::vector<Campos>{{{18, "ABC0001"},
                                {38, Controle(c, 1)},
                                {63, "12345678"},
                                {95, Zeros(NossoNumero(c, 1), 13)},
                                {108, "2"},
                                {109, "06"},
                                {111, "281226"},
                                {176, Zeros(150, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {267, Zeros(75, 13)},
                                {386, "301226"}},
                               {{38, Controle(c, 2)},
                                {95, Zeros(NossoNumero(c, 2), 13)},
                                {109, "03"},
                                {111, "000000"},
                                {378, "0314"}}};
  });
  exemplo("daycoval", "ex_importa_retorno_cobranca_daycoval_102018", [](const ContaRetorno& c) {
    // The field at 18 holds twenty digits on the first title and letters on the second, so both
    // numeric and non-numeric content are covered there.
    return std::vector<Campos>{{{18, Zeros(4321, 20)},
                                {38, Controle(c, 1)},
                                {63, "00001111"},
                                {95, Zeros(NossoNumero(c, 1), 13)},
                                {109, "06"},
                                {111, "281226"},
                                {176, Zeros(150, 13)},
                                {254, Zeros(Centavos(c, 1), 13)}},
                               {{18, "LETRAS"},
                                {38, Controle(c, 2)},
                                {95, Zeros(NossoNumero(c, 2), 13)},
                                {109, "03"},
                                {111, "000000"},
                                {378, "0745"}}};
  });
  exemplo("santander", "ex_importa_retorno_cobranca_santander", [](const ContaRetorno& c) {
    // The twelve digits at 18 are four zeros and 70026 padded to eight. The second title has
    // occurrence 02 and no motive field.
    return std::vector<Campos>{
        {{18, "0000" + Zeros(70026, 8)},
         {38, Controle(c, 1)},
         {63, Zeros(NossoNumero(c, 1), 8)},
         {109, "06"},
         {111, "281226"},
         {176, Zeros(150, 13)},
         {189, Zeros(50, 13)},
         {254, Zeros(Centavos(c, 1), 13)},
         {296, "301226"}},
        {{38, Controle(c, 2)}, {63, Zeros(NossoNumero(c, 2), 8)}, {109, "02"}, {111, "000000"}}};
  });
  // Sicredi: the account of the file is the trailer's.
  exemplo("sicredi", "ex_importa_retorno_cobranca_sicredi",
          [](const ContaRetorno& c) {
            // With no control block, the details are tied to a title through the nosso número at
            // 48. It fills fifteen positions in two ways: right-aligned as 000000000010281, then
            // as eight digits followed by seven nines, 000102829999999. The date at 329 is eight
            // digits with the year first, unlike the six-digit dates elsewhere. The empty braces
            // after the lambda stand for the header fields, so that the trailer fields can be
            // given.
            return std::vector<Campos>{{{48, Zeros(NossoNumero(c, 1), 15)},
                                        {109, "06"},
                                        {111, "281226"},
                                        {117, "SIC0001"},
                                        {176, Zeros(250, 13)},
                                        {241, Zeros(100, 13)},
                                        {254, Zeros(Centavos(c, 1), 13)},
                                        {319, "A"},
                                        {329, "20261230"}},
                                       {{48, Zeros(NossoNumero(c, 2), 8) + "9999999"},
                                        {109, "28"},
                                        {111, "281226"},
                                        {319, "0301"},
                                        {329, "00000000"}}};
          },
          {}, {{6, "70028"}});
  exemplo("fibra", "ex_importa_retorno_cobranca_fibrav4", [](const ContaRetorno& c) {
    // The nosso número takes eleven digits at 63, 00000010301 for the first title, and the second
    // title's motives are at 378.
    return std::vector<Campos>{{{18, "FIBRA00001"},
                                {38, Controle(c, 1)},
                                {63, Zeros(NossoNumero(c, 1), 11)},
                                {108, "1"},
                                {109, "06"},
                                {111, "310124"},
                                {176, Zeros(150, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {386, "020224"}},
                               {{38, Controle(c, 2)},
                                {63, Zeros(NossoNumero(c, 2), 11)},
                                {109, "03"},
                                {111, "000000"},
                                {378, "0502"}}};
  });
  exemplo("votorantim", "ex_importa_retorno_cobranca_votorantim", [](const ContaRetorno& c) {
    // The occurrence is at 101 in this layout. The first title also has 02 at 109, so code reading
    // the usual position would not see the settlement 06; the second title leaves 109 out.
    return std::vector<Campos>{{{38, Controle(c, 1)},
                                {63, Zeros(NossoNumero(c, 1), 10)},
                                {101, "06"},
                                {109, "02"},
                                {111, "281226"},
                                {176, Zeros(150, 13)},
                                {189, Zeros(50, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {296, "301226"}},
                               {{38, Controle(c, 2)},
                                {63, Zeros(NossoNumero(c, 2), 10)},
                                {101, "03"},
                                {111, "281226"},
                                {367, "0314"}}};
  });
  // Banco do Nordeste: the flags of errors 01 and 33 on the second title.
  exemplo("nordeste", "ex_importa_retorno_cobranca_banconordeste", [](const ContaRetorno& c) {
    // One character per error code, counted from 1, so code k is at index k - 1: indexes 0 and 32
    // raise 01 and 33, which land at positions 280 and 312 of the record.
    std::string bandeiras(77, '0');
    bandeiras[0] = bandeiras[32] = '1';
    // Both titles fill the same 77 positions from 280 with different meanings. On the settled one,
    // 16 zeros put the credit date at 296 and 55 more complete the width; on the other, the span
    // is the error flags. Changing either padding length would shift the date or the width.
    return std::vector<Campos>{{{24, "0070034"},
                                {38, Controle(c, 1)},
                                {63, Zeros(NossoNumero(c, 1), 8)},
                                {109, "06"},
                                {111, "281226"},
                                {176, Zeros(150, 13)},
                                {189, Zeros(50, 13)},
                                {254, Zeros(Centavos(c, 1), 13)},
                                {280, std::string(16, '0') + "301226" + std::string(55, '0')}},
                               {{38, Controle(c, 2)},
                                {63, Zeros(NossoNumero(c, 2), 8)},
                                {109, "03"},
                                {111, "281226"},
                                {280, bandeiras}}};
  });
  return r;
}

}  // namespace kapro::teste
