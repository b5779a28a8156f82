// The NF-e text records of one invoice against a file written by hand from the layout, and the
// records that depend on the invoice kind, the situation codes and the carrier.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "servicos/nfe_texto.h"

namespace kapro::teste {
namespace {

// Returns the header fields by layout name. A single space marks a field without a value; it
// differs from an empty string, because the records print the space itself, as in "N10|0|90|3|
// |1.00|" below. Two values are awkward on purpose for the text format: xFant holds a "|", which
// is also the field separator, and CPF_CNPJ_TRANS brings its record name "X04|" along with the
// number.
LinhaNFe Cabecalho() {
  // The totals agree with the items of Nota(), so change them together: vProd 8332.75 is 6472.75 +
  // 1440.00 + 420.00, vPIS 113.73 is 106.80 + 6.93, vCOFINS 523.85 is 491.93 + 31.92, and vNF
  // 8533.99 is vProd plus freight 150.00, IPI 21.00 and vST 30.24.
  return {
      {"versao", "1.10"},
      {"id", "NFe35261211222333000181550010000001181000001185"},
      {"cUF", "35"},
      {"cNF", "100000118"},
      {"natOp", "VENDA DE PRODUCAO DO ESTABELECIMENTO"},
      {"indPag", "1"},
      {"mod", "55"},
      {"serie", "1"},
      {"nNF", "118"},
      {"dEmi", "2026-12-18"},
      {"dSaiEnt", "2026-12-18"},
      {"tpNF", "1"},
      {"cMunFG", "3556206"},
      {"tpImp", "1"},
      {"tpEmis", "1"},
      {"cDV", "5"},
      {"tpAmb", "2"},
      {"finNFe", "1"},
      {"procEmi", "3"},
      {"verProc", "2.0.4"},
      {"xNome", "FRIGORIFICO TESTE LTDA"},
      {"xFant", "FRIGO|TESTE"},
      {"IE", "123456789012"},
      {"IEST", " "},
      {"IM", " "},
      {"CNAE", " "},
      {"CNPJ", "11222333000181"},
      {"xLgr", "RUA DAS PALMEIRAS"},
      {"nro", "120"},
      {"xCpl", " "},
      {"xBairro", "CENTRO"},
      {"cMun", "3556206"},
      {"xMun", "Valinhos"},
      {"UF", "SP"},
      {"CEP", "13270000"},
      {"cPais", "1058"},
      {"xPais", "BRASIL"},
      {"fone", "1938712000"},
      {"xNomedest", "SUPERMERCADO BOA CARNE LTDA"},
      {"IEdest", "987654321098"},
      {"ISUF", " "},
      {"TAG_E02_03", "02"},
      {"CNPJdest", "44555666000172"},
      {"xLgrdest", "AV BRASIL"},
      {"nrodest", "1500"},
      {"xCpldest", " "},
      {"xBairrodest", "JARDIM AMERICA"},
      {"cMundest", "3509502"},
      {"xMundest", "Campinas"},
      {"UFdest", "SP"},
      {"CEPdest", "13070000"},
      {"cPaisdest", "1058"},
      {"xPaisdest", "BRASIL"},
      {"fonedest", "1932415500"},
      {"SEQUENCIAL_LOCAL_ENTREGA", "7"},
      {"CNPJentr", "44555666000172"},
      {"xLgrentr", "RUA DO DEPOSITO"},
      {"nroentr", "45"},
      {"xCplentr", " "},
      {"xBairroentr", "DISTRITO INDUSTRIAL"},
      {"cMunentr", "3509502"},
      {"xMunentr", "Campinas"},
      {"UFentr", "SP"},
      {"vBC_ICMS", "6472.75"},
      {"vICMS", "776.73"},
      {"vBCST_ICMS", "504.00"},
      {"vST", "30.24"},
      {"vProd", "8332.75"},
      {"vFrete", "150.00"},
      {"vSeg", " "},
      {"vDesc", "0.00"},
      {"vII", " "},
      {"vIPI", "21.00"},
      {"vPIS", "113.73"},
      {"vCOFINS", "523.85"},
      {"vOutro", "0.00"},
      {"vNF", "8533.99"},
      {"modFrete", "0"},
      {"TIPO_FRETE", "E"},
      {"xNome_TRANS", "TRANSPORTES RAPIDO LTDA"},
      {"IE_TRANS", "ISENTO"},
      {"xEnder_TRANS", "ROD ANHANGUERA 1000"},
      {"UF_TRANS", "SP"},
      {"xMun_TRANS", "Jundiai"},
      {"CPF_CNPJ_TRANS", "X04|77888999000155"},
      {"placa", "ABC1D23"},
      {"UF_placa", "SP"},
      {"RNTC", " "},
      {"qVol", "30"},
      {"esp", "CAIXAS"},
      {"marca", "FRIGOTESTE"},
      {"nVol", " "},
      {"pesoL", "244.300"},
      {"pesoB", "262.000"},
      {"nLacre", "L-5521"},
      {"infAdFisco", "PEDIDO CONFERIDO"},
      {"infCpl", "Romaneio: 4410. Motorista: JOAO DA SILVA. "},
  };
}

// The fields every item shares; the situation codes and amounts come from the caller.
LinhaNFe Item(LinhaNFe proprios) {
  LinhaNFe item = {{"infAdProd", " "}, {"cEAN", " "},   {"EX_TIPI", " "}, {"genero", " "},
                   {"cEANtrib", " "},  {"vFrete", " "}, {"vSeg", " "},    {"vDesc", " "},
                   {"orig", "0"},      {"modBC", "3"},  {"clEnq", " "},   {"CNPJProd", " "},
                   {"cSelo", " "},     {"qSelo", " "},  {"cEnq", "999"}};
  // Assigning after the defaults lets the caller win: item 3 of Nota() replaces the blank
  // infAdProd with its own text, while the other two keep the space.
  for (auto& [campo, valor] : proprios) item[campo] = valor;
  return item;
}

// Builds the complete invoice that the golden file describes. Each call returns a fresh object, so
// a test can change its copy freely; a change made here shifts the golden comparison and several
// expected records.
NotaTextoNFe Nota() {
  NotaTextoNFe nota;
  nota.Tipo = "F";
  nota.Cabecalho = Cabecalho();
  // Held apart from the header's nNF, which has the same value here. When the two differ, this one
  // is written, as the "500" case below shows.
  nota.Numero = "118";
  nota.RecuperaIPI = true;
  // The three items take different situation codes, so one file covers several groups: ICMS 00, 41
  // and 60, IPI 53, 99 and 50, PIS 01, 07 and 99. The COFINS of item 3 is charged by quantity,
  // 12.0000 x 2.6600 = 31.92, while that of item 1 is a percentage, 7.60% of 6472.75 = 491.93.
  nota.Itens = {
      Item(
          {{"nItem", "1"},       {"cProd", "1010"},      {"xProd", "PICANHA BOVINA RESFRIADA (10)"},
           {"NCM", "02013000"},  {"CFOP", "5101"},       {"uCom", "KG"},
           {"qCom", "152.3000"}, {"vUnCom", "42.5000"},  {"vProd", "6472.75"},
           {"uTrib", "KG"},      {"qTrib", "152.3000"},  {"vUnTrib", "42.5000"},
           {"CST", "00"},        {"vBC", "6472.75"},     {"pICMS", "12.00"},
           {"vICMS", "776.73"},  {"CST_IPI", "53"},      {"vIPI", "0.00"},
           {"CST_PIS", "01"},    {"vBC_PIS", "6472.75"}, {"pPIS", "1.65"},
           {"vPIS", "106.80"},   {"CST_CONFINS", "01"},  {"vBC_COFINS", "6472.75"},
           {"pCOFINS", "7.60"},  {"vCOFINS", "491.93"}}),
      Item({{"nItem", "2"},      {"cProd", "2040"},     {"xProd", "COSTELA BOVINA CONGELADA (4)"},
            {"NCM", "02022090"}, {"CFOP", "5101"},      {"uCom", "KG"},
            {"qCom", "80.0000"}, {"vUnCom", "18.0000"}, {"vProd", "1440.00"},
            {"uTrib", "KG"},     {"qTrib", "80.0000"},  {"vUnTrib", "18.0000"},
            {"CST", "41"},       {"CST_IPI", "99"},     {"vIPI", "0.00"},
            {"vBCIPI", "0.00"},  {"pIPI", "0.00"},      {"CST_PIS", "07"},
            {"vPIS", "0.00"},    {"CST_CONFINS", "07"}}),
      Item({{"nItem", "3"},
            {"infAdProd", "Pauta Fiscal: Prod.: 3005 Valor Pauta: 38.00."},
            {"cProd", "3005"},
            {"xProd", "LINGUICA TOSCANA (12)"},
            {"NCM", "16010000"},
            {"CFOP", "5405"},
            {"uCom", "CX"},
            {"qCom", "12.0000"},
            {"vUnCom", "35.0000"},
            {"vProd", "420.00"},
            {"uTrib", "CX"},
            {"qTrib", "12.0000"},
            {"vUnTrib", "35.0000"},
            {"CST", "60"},
            {"vBCST", "504.00"},
            {"vICMSST", "30.24"},
            {"CST_IPI", "50"},
            {"vIPI", "21.00"},
            {"vBCIPI", "420.00"},
            {"pIPI", "5.00"},
            {"CST_PIS", "99"},
            {"vBC_PIS", "420.00"},
            {"pPIS", "1.65"},
            {"vPIS", "6.93"},
            {"CST_CONFINS", "03"},
            {"qBCProd_COFINS", "12.0000"},
            {"vAliqProd_COFINS", "2.6600"},
            {"vCOFINS", "31.92"}}),
  };
  nota.Duplicatas.Existe = true;
  nota.Duplicatas.NFAT = "118";
  nota.Duplicatas.VORIG = "8533.99";
  nota.Duplicatas.VDESC = " ";
  nota.Duplicatas.VLIQ = "8533.99";
  // The two titles add up to VLIQ, 4266.99 + 4267.00 = 8533.99, with the odd cent in the last one.
  nota.Duplicatas.Titulos = {{{"NDUP", "118-1"}, {"DVENC", "2027-01-17"}, {"VDUP", "4266.99"}},
                             {{"NDUP", "118-2"}, {"DVENC", "2027-02-16"}, {"VDUP", "4267.00"}}};
  nota.ObservacoesExtras =
      "Nat. Op.: 5101 Base Calc. Prod.: 6.472,75 Valor ICMS Prod.: 776,73 Aliq.: 12,00 ; ";
  return nota;
}

// Looks for whole records by requiring a carriage return on both sides, so "N06|0|50|" does not
// match a longer record that merely starts that way. Several consecutive records can be passed,
// joined by "\r". The first record of a text cannot match, as no "\r" comes before it.
bool Contem(const std::string& texto, const std::string& registro) {
  return texto.find("\r" + registro + "\r") != std::string::npos;
}

// Compares the whole file, so field order, separators, blanks and the wrapping that
// ConteudoArquivoNFe adds around the list of invoices are all covered at once.
TEST(TextoNFe, SaleWithItemsTaxesTransportAndBillingMatchesTheHandWrittenFile) {
  const std::string esperado = ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) /
                                             "tests/servicos/golden/nfe_faturamento_118.txt");
  EXPECT_EQ(ConteudoArquivoNFe({MontaTextoNFe(Nota())}), esperado);
}

TEST(TextoNFe, RecordsThatDependOnTheKindAndTheCompany) {
  // A supply purchase has no delivery place, seal or duplicates records.
  NotaTextoNFe es = Nota();
  es.Tipo = "ES";
  const std::string entrada = MontaTextoNFe(es);
  // The leading "\r" ties each search to the start of a record; a plain "G|" would also match a
  // field that ends in G.
  for (const char* ausente : {"\rG|", "\rX33|", "\rY|", "\rY02|", "\rB13|"})
    EXPECT_EQ(entrada.find(ausente), std::string::npos) << ausente;

  // Without IPI recovery no "O" record is written.
  NotaTextoNFe semIpi = Nota();
  semIpi.RecuperaIPI = false;
  const std::string t = MontaTextoNFe(semIpi);
  for (const char* ausente : {"\rO|", "\rO07|", "\rO08|", "\rO10|"})
    EXPECT_EQ(t.find(ausente), std::string::npos) << ausente;

  // A sale without titles: "Y|" and an empty "Y02|", no "Y07|"; the number the run chose is
  // the one written.
  NotaTextoNFe semTitulos = Nota();
  // Resets the entire billing block, the Existe flag and amounts as well as the titles, which is
  // why the expected Y02 has no values, not even spaces.
  semTitulos.Duplicatas = {};
  semTitulos.Numero = "500";
  const std::string s = MontaTextoNFe(semTitulos);
  EXPECT_TRUE(Contem(s, "Y|\rY02|||||"));
  EXPECT_EQ(s.find("Y07|"), std::string::npos);
  // The header still says nNF 118 here. The fragment is indPag, mod, serie, number and dEmi, so
  // finding 500 in fourth place shows that Numero was used.
  EXPECT_NE(s.find("|1|55|1|500|2026-12-18|"), std::string::npos);

  // A standalone invoice lists its references: with an access key "B13", without "B14".
  NotaTextoNFe avulsa = Nota();
  avulsa.Tipo = "A";
  // The first reference has a key. The second has a space in refNFe, which counts as no key, so it
  // is described by its state, month, CNPJ, model, series and number instead.
  avulsa.Referenciadas = {{{"refNFe", "35261111222333000181550010000000991000000992"}},
                          {{"refNFe", " "},
                           {"cUF", "35"},
                           {"AAMM", "2611"},
                           {"CNPJ", "11222333000181"},
                           {"mod", "01"},
                           {"serie", "1"},
                           {"nNF", "98"}}};
  const std::string a = MontaTextoNFe(avulsa);
  // The fragment starts at verProc, the end of the preceding record, and runs up to "C|", so it
  // also fixes where the references go and that nothing else is written between them.
  EXPECT_NE(a.find("|2.0.4|\rB13|35261111222333000181550010000000991000000992|\r"
                   "B14|35|2611|11222333000181|01|1|98|\rC|"),
            std::string::npos);
  EXPECT_EQ(a.find("\rG|"), std::string::npos);
  EXPECT_EQ(a.find("\rX33|"), std::string::npos);
  // This kind drops the delivery and seal records but keeps its titles, unlike "ES" above, which
  // loses both.
  EXPECT_NE(a.find("\rY07|118-1|"), std::string::npos);
}

TEST(TextoNFe, SituationCodesSelectTheirGroups) {
  // The item part holds just the fields that differ from the base item built in the loop;
  // registros is the run of records expected from them.
  struct Caso {
    LinhaNFe item;
    std::string registros;
  };
  // The amounts can be checked by hand: for CST 10, 12% of 5.00 is 0.60 and 18% of 10.00 is 1.80;
  // for PIS 03, 2.0000 x 0.5000 is 1.00. The PIS and COFINS cases run on to the next "S|" or "W|",
  // so a stray record after the group would fail them.
  const Caso casos[] = {
      {{{"CST", "10"},
        {"modBCST", "4"},
        {"pMVast", " "},
        {"pRedBCST", " "},
        {"vBCST", "10.00"},
        {"pICMSST", "18.00"},
        {"vICMSST", "1.80"},
        {"vBC", "5.00"},
        {"pICMS", "12.00"},
        {"vICMS", "0.60"}},
       "N03|0|10|3|5.00|12.00|0.60|4| | |10.00|18.00|1.80|"},
      {{{"CST", "20"}, {"pRedBC", "33.33"}, {"vBC", "6.67"}, {"pICMS", "12.00"}, {"vICMS", "0.80"}},
       "N04|0|20|3|33.33|6.67|12.00|0.80|"},
      {{{"CST", "50"}}, "N06|0|50|"},
      {{{"CST", "90"},
        {"pRedBC", " "},
        {"vBC", "1.00"},
        {"pICMS", "1.00"},
        {"vICMS", "0.01"},
        {"modBCST", " "},
        {"pMVast", " "},
        {"pRedBCST", " "},
        {"vBCST", " "},
        {"pICMSST", " "},
        {"vICMSST", " "}},
       "N10|0|90|3| |1.00|1.00|0.01| | | | | | |"},
      {{{"CST_PIS", "03"},
        {"qBCProd", "2.0000"},
        {"vAliqProd", "0.5000"},
        {"vPIS", "1.00"},
        {"vBC_PIS", " "},
        {"pPIS", " "}},
       "Q|\rQ03|03|2.0000|0.5000|1.00|\rR|1.00|\rR02| | |\rS|"},
      {{{"CST_CONFINS", "99"}, {"vCOFINS", "2.00"}, {"vBC_COFINS", "20.00"}, {"pCOFINS", "10.00"}},
       "S|\rS05|99|2.00|\rS07|20.00|10.00|\rW|"},
  };
  for (const Caso& caso : casos) {
    NotaTextoNFe nota = Nota();
    // The base item below has no IPI fields; with recovery off, no "O" record is written that
    // would use them.
    nota.RecuperaIPI = false;
    // Codes 00, 07 and 07 are accepted ones, so a case can replace a single code and leave the
    // other taxes valid.
    LinhaNFe item = Item({{"nItem", "1"}, {"CST", "00"}, {"CST_PIS", "07"}, {"CST_CONFINS", "07"}});
    for (const auto& [campo, valor] : caso.item) item[campo] = valor;
    nota.Itens = {item};
    EXPECT_TRUE(Contem(MontaTextoNFe(nota), caso.registros)) << caso.registros;
  }
}

TEST(TextoNFe, AnInvoiceTheLayoutCannotHoldIsRefusedNamingIt) {
  struct Caso {
    const char* campo;
    const char* valor;
    const char* mensagem;
  };
  // Each row puts one unsupported code into an otherwise valid item, so the message can be traced
  // to that tax alone.
  const Caso casos[] = {
      {"CST", "80", "Nota 118: item 1 com situação tributária de ICMS '80'"},
      {"CST_PIS", "05", "Nota 118: item 1 com situação tributária de PIS '05'"},
      {"CST_CONFINS", "49", "Nota 118: item 1 com situação tributária de COFINS '49'"},
  };
  for (const Caso& caso : casos) {
    NotaTextoNFe nota = Nota();
    nota.Itens.resize(1);
    nota.Itens[0][caso.campo] = caso.valor;
    try {
      MontaTextoNFe(nota);
      // Reached when nothing was raised. The failure is recorded without leaving the loop, so the
      // remaining codes are still tried.
      ADD_FAILURE() << caso.campo;
    } catch (const Exception& e) {
      // rfind from position 0 gives 0 just when the message starts with the expected text;
      // whatever follows the code is left open.
      EXPECT_EQ(std::string(e.what()).rfind(caso.mensagem, 0), 0u) << e.what();
    }
  }
  NotaTextoNFe semTransportador = Nota();
  // Clears the record name "X04|" together with the number, leaving nothing to write for the
  // carrier's identification.
  semTransportador.Cabecalho["CPF_CNPJ_TRANS"] = "";
  semTransportador.Cabecalho["TIPO_FRETE"] = "T";
  try {
    MontaTextoNFe(semTransportador);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Nota 118: transportador sem CNPJ/CPF para o tipo de frete 'T'.");
  }
}

TEST(TextoNFe, FileNameHoldsTheRunsNumbersUserAndMoment) {
  // A TDateTime counts days, with the time as a fraction, so date and time are added. The
  // single-digit hour, minute and second check the zero padding: 9:05:07 becomes 090507.
  const TDateTime momento = EncodeDate(2026, 12, 18) + EncodeTime(9, 5, 7, 0).Value;
  // The user is DOM\JOSE:X once the escape is read. The backslash and colon, which Windows does
  // not allow in file names, are dropped, and the suffix follows the moment with no separator.
  EXPECT_EQ(NomeArquivoNFe("118", "120", "DOM\\JOSE:X", momento, "(Romaneio_4410)"),
            "NFe_118-120_DOMJOSEX_18122026090507(Romaneio_4410).txt");
  EXPECT_EQ(NomeArquivoNFe("7", "9", "ana", momento, ""), "NFe_7-9_ana_18122026090507.txt");
}

}  // namespace
}  // namespace kapro::teste
