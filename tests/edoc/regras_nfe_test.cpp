// The local e-document server's validation rules on an NF-e 4.00: a note that keeps them all
// passes, and each note that breaks one is refused with the authority's code and text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edoc/servidor_edoc_local.h"

namespace kapro::edoc {
namespace {

// Company 11222333000181 (SP) sells to 11444777000161 (SP): 10 kg at 25.50 (255.00) less 5.00
// discount plus 10.00 freight, ICMS 18 % on 260.00 = 46.80, IPI 10 % = 26.00, PIS 1.65 % =
// 4.29, COFINS 7.6 % = 19.76; and 2 units at 50.00 (100.00) without ICMS (40). Totals: products
// 355.00, discount 5.00, freight 10.00, IPI 26.00; the note 355.00 - 5.00 + 10.00 + 26.00 =
// 386.00. Key: 35 2612 11222333000181 55 001 000001001 1 12345678, check digit 2.
const char* const kNota =
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
    "Id=\"NFe35261211222333000181550010000010011123456782\" versao=\"4.00\"><ide><cUF>35</cUF>"
    "<cNF>12345678</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>1001</nNF>"
    "<dhEmi>2026-12-18T10:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><tpEmis>1</tpEmis>"
    "<cDV>2</cDV><indFinal>0</indFinal></ide><emit><CNPJ>11222333000181</CNPJ><enderEmit>"
    "<UF>SP</UF></enderEmit></emit><dest><CNPJ>11444777000161</CNPJ><enderDest><UF>SP</UF>"
    "</enderDest><indIEDest>1</indIEDest></dest>"
    "<det nItem=\"1\"><prod><CFOP>5101</CFOP><qCom>10.0000</qCom><vUnCom>25.5000000000</vUnCom>"
    "<vProd>255.00</vProd><vFrete>10.00</vFrete><vDesc>5.00</vDesc><indTot>1</indTot></prod>"
    "<imposto><ICMS><ICMS00><CST>00</CST><vBC>260.00</vBC><pICMS>18.00</pICMS>"
    "<vICMS>46.80</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>"
    "<vBC>260.00</vBC><pIPI>10.00</pIPI><vIPI>26.00</vIPI></IPITrib></IPI><PIS><PISAliq>"
    "<CST>01</CST><vBC>260.00</vBC><pPIS>1.6500</pPIS><vPIS>4.29</vPIS></PISAliq></PIS><COFINS>"
    "<COFINSAliq><CST>01</CST><vBC>260.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>19.76</vCOFINS>"
    "</COFINSAliq></COFINS></imposto></det>"
    "<det nItem=\"2\"><prod><CFOP>5102</CFOP><qCom>2.0000</qCom><vUnCom>50.0000000000</vUnCom>"
    "<vProd>100.00</vProd><indTot>1</indTot></prod><imposto><ICMS><ICMS40><CST>40</CST>"
    "</ICMS40></ICMS><PIS><PISOutr><CST>49</CST><vPIS>0.00</vPIS></PISOutr></PIS><COFINS>"
    "<COFINSOutr><CST>49</CST><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS></imposto></det>"
    "<total><ICMSTot><vBC>260.00</vBC><vICMS>46.80</vICMS><vICMSDeson>0.00</vICMSDeson>"
    "<vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST>"
    "<vProd>355.00</vProd><vFrete>10.00</vFrete><vSeg>0.00</vSeg><vDesc>5.00</vDesc>"
    "<vII>0.00</vII><vIPI>26.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>4.29</vPIS>"
    "<vCOFINS>19.76</vCOFINS><vOutro>0.00</vOutro><vNF>386.00</vNF></ICMSTot></total>"
    "</infNFe></NFe>";

// The note was issued at 10:00 on the issuer's clock; the server receives it half an hour later.
const std::string kRecebimento = "2026-12-18T10:30:00";

// Applies the pairs in order, each one to the text the one before it left, so a later pair can
// match what an earlier one inserted. The note comes in by value, so kNota itself stays whole and
// each case starts again from the note that passes.
std::string Troca(std::string xml, const std::vector<std::pair<std::string, std::string>>& trocas) {
  for (const auto& [de, para] : trocas) {
    // Only the first occurrence is replaced. Where a tag stands both in an item and in the totals,
    // the searched text must take in a neighbouring tag: "<vICMS>46.80</vICMS></ICMS00>" finds
    // item 1, "<vICMS>46.80</vICMS><vICMSDeson>" finds the total.
    const size_t onde = xml.find(de);
    // A searched text that is not in the note fails the test here and is printed. Otherwise an
    // edit to kNota could leave a case checking an unchanged note.
    EXPECT_NE(onde, std::string::npos) << de;
    // The expectation above does not stop the test, so this guard is needed: replace with npos as
    // its position would throw std::out_of_range.
    if (onde != std::string::npos) xml.replace(onde, de.size(), para);
  }
  return xml;
}

TEST(RegrasNFe, ANoteThatKeepsEveryRulePasses) {
  // Starts with a value no rule gives, so the empty cStat checked below proves that RegrasNFe
  // clears it for a note that passes, and does not merely leave it alone.
  std::string cStat = "x";
  EXPECT_EQ(local::RegrasNFe(kNota, cStat, kRecebimento), "");
  EXPECT_EQ(cStat, "");
  // With a carrier of valid CNPJ and a means 99 that describes itself.
  EXPECT_EQ(local::RegrasNFe(Troca(kNota, {{"</total>",
                                            "</total><transp><modFrete>0</modFrete><transporta>"
                                            "<CNPJ>33444555000181</CNPJ></transporta></transp>"
                                            "<pag><detPag><tPag>99</tPag><xPag>Outros</xPag>"
                                            "<vPag>386.00</vPag></detPag></pag>"}}),
                             cStat, kRecebimento),
            "");
}

// Each case changes as little of the passing note as it can and expects one refusal. RegrasNFe
// returns a single reason, so where a change would also upset another rule, the case either mends
// that other rule with more replacements or relies on the expected one being reported first.
// Changing the order of the rules can therefore break cases here although each rule still works.
TEST(RegrasNFe, EachBrokenRuleIsRefusedWithTheAuthoritysCodeAndText) {
  // Put in place of "<idDest>1</idDest>" by the cases that declare an interstate operation. What
  // they do with the recipient's UF then decides the refusal: left at SP it gives 772, EX gives
  // 771, and MG with the CFOPs still in the 5000s gives 521.
  const std::string interestadual = "<idDest>2</idDest>";
  struct Caso {
    // The code does not identify a case by itself: 207, 208 and 528 each stand in more than one
    // row.
    const char* cStat;
    // Compared whole, accents and final full stops included. It also tells apart rules that share
    // a code: 208 names the recipient in one row, and in another the path and number of the
    // document found wrong, "autXML/CNPJ 11444777000162".
    const char* motivo;
    // Several replacements in one case keep the other rules satisfied. For 253 both the last digit
    // of Id and cDV become 3, so the key still agrees with its fields and only the check digit is
    // wrong. For 528 the item's ICMS and the total both become 46.82, so the sum still holds and
    // only 260.00 x 18 % = 46.80 is contradicted, by two cents.
    std::vector<std::pair<std::string, std::string>> trocas;
  };
  // Some of the figures: 629 has 10 x 25.60 = 256.00 against a vProd of 255.00; the second 528 has
  // 260.00 x 12 % = 31.20 against 46.80; 564 leaves the second item's 100.00 out of the total; 610
  // leaves out the IPI, 355.00 - 5.00 + 10.00 = 360.00. In 532 the total is one cent off the
  // items' sum and is refused, so the cent allowed between an item's base and rate does not extend
  // to the totals. The CPF 12345678900 fails because its check digits would be 09.
  const Caso casos[] = {
      {"502",
       "Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
       "correspondentes",
       {{"<nNF>1001</nNF>", "<nNF>1002</nNF>"}}},
      {"253",
       "Rejeição: Digito Verificador da chave de acesso composta inválida",
       {{"123456782\"", "123456783\""}, {"<cDV>2</cDV>", "<cDV>3</cDV>"}}},
      {"207",
       "Rejeição: CNPJ do emitente inválido",
       {{"<CNPJ>11222333000181</CNPJ>", "<CNPJ>11222333000182</CNPJ>"}}},
      {"207",
       "Rejeição: CNPJ do emitente inválido",
       {{"<CNPJ>11222333000181</CNPJ>", "<CNPJ>11111111111111</CNPJ>"}}},
      {"703",
       "Rejeição: Data-Hora de Emissão posterior ao horário de recebimento",
       {{"T10:00:00-03:00", "T10:36:00-03:00"}}},
      {"208",
       "Rejeição: CNPJ do destinatário inválido",
       {{"<CNPJ>11444777000161</CNPJ>", "<CNPJ>11444777000162</CNPJ>"}}},
      {"237",
       "Rejeição: CPF do destinatário inválido",
       {{"<CNPJ>11444777000161</CNPJ>", "<CPF>12345678900</CPF>"}}},
      {"773",
       "Rejeição: Operação Interna e UF de destino difere da UF do emitente",
       {{"<enderDest><UF>SP</UF>", "<enderDest><UF>MG</UF>"}}},
      {"771",
       "Rejeição: Operação Interestadual e UF de destino com EX",
       {{"<idDest>1</idDest>", interestadual},
        {"<enderDest><UF>SP</UF>", "<enderDest><UF>EX</UF>"}}},
      {"772",
       "Rejeição: Operação Interestadual e UF de destino igual à UF do emitente",
       {{"<idDest>1</idDest>", interestadual}}},
      {"520",
       "Rejeição: CFOP de Operação com Exterior e UF destinatário difere de EX",
       {{"<CFOP>5101</CFOP>", "<CFOP>7101</CFOP>"}}},
      {"521",
       "Rejeição: CFOP de Operação Estadual e UF do emitente difere da UF do destinatário para "
       "destinatário contribuinte do ICMS.",
       {{"<idDest>1</idDest>", interestadual},
        {"<enderDest><UF>SP</UF>", "<enderDest><UF>MG</UF>"}}},
      {"523",
       "Rejeição: CFOP não é de Operação Estadual e UF emitente igual a UF destinatário.",
       {{"<CFOP>5102</CFOP>", "<CFOP>6102</CFOP>"}}},
      {"518",
       "Rejeição: CFOP de entrada para NF-e de saída",
       {{"<CFOP>5101</CFOP>", "<CFOP>1101</CFOP>"}}},
      {"519",
       "Rejeição: CFOP de saída para NF-e de entrada",
       {{"<tpNF>1</tpNF>", "<tpNF>0</tpNF>"}}},
      {"745",
       "Rejeição: NF-e sem o grupo de endereço do destinatário",
       {{"<enderDest><UF>SP</UF></enderDest>", ""}}},
      {"696",
       "Rejeição: Operação com não contribuinte deve indicar operação com consumidor final",
       {{"<indIEDest>1</indIEDest>", "<indIEDest>9</indIEDest>"}}},
      {"694",
       "Rejeição: Não informado o grupo de ICMS para a UF de destino",
       {{"<idDest>1</idDest>", interestadual},
        {"<indFinal>0</indFinal>", "<indFinal>1</indFinal>"},
        {"<enderDest><UF>SP</UF>", "<enderDest><UF>MG</UF>"},
        {"<indIEDest>1</indIEDest>", "<indIEDest>9</indIEDest>"},
        {"<CFOP>5101</CFOP>", "<CFOP>6101</CFOP>"},
        {"<CFOP>5102</CFOP>", "<CFOP>6102</CFOP>"}}},
      {"629",
       "Rejeição: Valor do Produto difere do produto Valor Unitário de Comercialização e "
       "Quantidade Comercial",
       {{"<vUnCom>25.5000000000</vUnCom>", "<vUnCom>25.6000000000</vUnCom>"}}},
      {"528",
       "Rejeição: Valor do ICMS difere do produto BC e Alíquota",
       {{"<vICMS>46.80</vICMS></ICMS00>", "<vICMS>46.82</vICMS></ICMS00>"},
        {"<vICMS>46.80</vICMS><vICMSDeson>", "<vICMS>46.82</vICMS><vICMSDeson>"}}},
      {"528",
       "Rejeição: Valor do ICMS difere do produto BC e Alíquota",
       {{"<vBC>260.00</vBC><pICMS>18.00</pICMS>", "<vBC>260.00</vBC><pICMS>12.00</pICMS>"}}},
      {"531",
       "Rejeição: Total da BC ICMS difere do somatório dos itens",
       {{"<vBC>260.00</vBC><vICMS>46.80</vICMS><vICMSDeson>",
         "<vBC>360.00</vBC><vICMS>46.80</vICMS><vICMSDeson>"}}},
      {"532",
       "Rejeição: Total do ICMS difere do somatório dos itens",
       {{"<vICMS>46.80</vICMS><vICMSDeson>", "<vICMS>46.81</vICMS><vICMSDeson>"}}},
      {"861",
       "Rejeição: Total do FCP difere do somatório dos itens",
       {{"<vFCP>0.00</vFCP>", "<vFCP>2.60</vFCP>"}}},
      {"533",
       "Rejeição: Total da BC ICMS-ST difere do somatório dos itens",
       {{"<vBCST>0.00</vBCST>", "<vBCST>338.00</vBCST>"}}},
      {"534",
       "Rejeição: Total do ICMS-ST difere do somatório dos itens",
       {{"<vST>0.00</vST>", "<vST>14.04</vST>"}}},
      {"564",
       "Rejeição: Total do Produto / Serviço difere do somatório dos itens",
       {{"<vProd>355.00</vProd><vFrete>", "<vProd>255.00</vProd><vFrete>"}}},
      {"535",
       "Rejeição: Total do Frete difere do somatório dos itens",
       {{"<vFrete>10.00</vFrete><vSeg>", "<vFrete>0.00</vFrete><vSeg>"}}},
      {"536",
       "Rejeição: Total do Seguro difere do somatório dos itens",
       {{"<vSeg>0.00</vSeg>", "<vSeg>3.00</vSeg>"}}},
      {"537",
       "Rejeição: Total do Desconto difere do somatório dos itens",
       {{"<vDesc>5.00</vDesc><vII>", "<vDesc>0.00</vDesc><vII>"}}},
      {"538",
       "Rejeição: Total do IPI difere do somatório dos itens",
       {{"<vIPI>26.00</vIPI><vIPIDevol>", "<vIPI>25.50</vIPI><vIPIDevol>"}}},
      {"602",
       "Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS",
       {{"<vPIS>4.29</vPIS><vCOFINS>", "<vPIS>0.00</vPIS><vCOFINS>"}}},
      {"603",
       "Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS",
       {{"<vCOFINS>19.76</vCOFINS><vOutro>", "<vCOFINS>0.00</vCOFINS><vOutro>"}}},
      {"604",
       "Rejeição: Total do vOutro difere do somatório dos itens",
       {{"<vOutro>0.00</vOutro><vNF>", "<vOutro>7.00</vOutro><vNF>"}}},
      {"610",
       "Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.",
       {{"<vNF>386.00</vNF>", "<vNF>360.00</vNF>"}}},
      {"328",
       "Rejeição: CFOP de devolução de mercadoria para NF-e que não tem finalidade de "
       "devolução de mercadoria",
       {{"<CFOP>5102</CFOP>", "<CFOP>5202</CFOP>"}}},
      {"327",
       "Rejeição: CFOP inválido para NF-e com finalidade de devolução de mercadoria",
       {{"<CFOP>5101</CFOP>", "<CFOP>5201</CFOP>"},
        {"<indFinal>", "<finNFe>4</finNFe><indFinal>"},
        {"</ide>",
         "<NFref><refNFe>35261211444777000161550010000005011123456781</refNFe></NFref>"
         "</ide>"}}},
      // The key's numeric code equal to the note's number (00001001; check digit 8).
      {"897",
       "Rejeição: Código numérico em formato inválido",
       {{"123456782\"", "000010018\""},
        {"<cNF>12345678</cNF>", "<cNF>00001001</cNF>"},
        {"<cDV>2</cDV>", "<cDV>8</cDV>"}}},
      // The carrier's document, and any other the note carries, with their check digits.
      {"542",
       "Rejeição: CNPJ do Transportador inválido",
       {{"</total>",
         "</total><transp><modFrete>0</modFrete><transporta><CNPJ>33444555000166</CNPJ>"
         "</transporta></transp>"}}},
      {"543",
       "Rejeição: CPF do Transportador inválido",
       {{"</total>",
         "</total><transp><modFrete>0</modFrete><transporta><CPF>12345678900</CPF>"
         "</transporta></transp>"}}},
      {"208",
       "Rejeição: CNPJ inválido (autXML/CNPJ 11444777000162)",
       {{"</infNFe>", "<autXML><CNPJ>11444777000162</CNPJ></autXML></infNFe>"}}},
      // A payment of means 99 without its description.
      {"441",
       "Rejeição: Obrigatório o preenchimento da descrição do meio de pagamento (xPag) para "
       "meio de pagamento 99-Outros",
       {{"</total>", "</total><pag><detPag><tPag>99</tPag><vPag>386.00</vPag></detPag></pag>"}}},
      // A return that declares a payment.
      {"871",
       "Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento",
       {{"<CFOP>5101</CFOP>", "<CFOP>5201</CFOP>"},
        {"<CFOP>5102</CFOP>", "<CFOP>5202</CFOP>"},
        {"<indFinal>", "<finNFe>4</finNFe><indFinal>"},
        {"</ide>",
         "<NFref><refNFe>35261211444777000161550010000005011123456781</refNFe></NFref>"
         "</ide>"},
        {"</total>", "</total><pag><detPag><tPag>15</tPag><vPag>386.00</vPag></detPag></pag>"}}},
      {"321",
       "Rejeição: NF-e de devolução de mercadoria não possui documento referenciado",
       {{"<CFOP>5101</CFOP>", "<CFOP>5201</CFOP>"},
        {"<CFOP>5102</CFOP>", "<CFOP>5202</CFOP>"},
        {"<indFinal>", "<finNFe>4</finNFe><indFinal>"}}},
  };
  // The 703 row depends on kRecebimento: an emission at 10:36 is six minutes after the 10:30
  // receipt, one more than is allowed. Moving that constant would change what the row tests.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cStat);
    // Declared inside the loop, so a code left by the previous case cannot satisfy this one, which
    // matters where neighbouring rows expect the same code.
    std::string cStat;
    EXPECT_EQ(local::RegrasNFe(Troca(kNota, c.trocas), cStat, kRecebimento), c.motivo);
    EXPECT_EQ(cStat, c.cStat);
  }
}

// The emission may come up to five minutes after the receipt and up to 30 days before it; the
// ICMS may differ from base times rate by a cent.
TEST(RegrasNFe, TheEmissionDateAndTheItemsIcmsWithinTheirLimits) {
  // Each limit is tested on its last accepted second and on the next one. With the emission at
  // 10:00:00, a receipt at 09:55:00 passes and one at 09:54:59 gives 703; thirty days after 18
  // December is 17 January, where 10:00:00 passes and 10:00:01 gives 228. A receipt a whole month
  // before the emission is still 703, so the sign of the difference counts and not just its size.
  const char* const posterior =
      "Rejeição: Data-Hora de Emissão posterior ao horário de recebimento";
  const char* const atrasada = "Rejeição: Data de Emissão muito atrasada";
  // Item and total both go to 46.81, one cent over 260.00 x 18 %. If only the item moved, the
  // total would no longer equal the items' sum and the note would be refused with 532, hiding the
  // tolerance under test.
  const std::string umCentavo =
      Troca(kNota, {{"<vICMS>46.80</vICMS></ICMS00>", "<vICMS>46.81</vICMS></ICMS00>"},
                    {"<vICMS>46.80</vICMS><vICMSDeson>", "<vICMS>46.81</vICMS><vICMSDeson>"}});
  // The offset is the issuer's own: the server reads its clock as the issuer's local time.
  const std::string outroFuso = Troca(kNota, {{"T10:00:00-03:00", "T10:00:00-04:00"}});
  // The receipt is written without an offset and is compared with the clock time in dhEmi. That is
  // why the -04:00 note has the same limits as the -03:00 one; turning both into absolute time
  // would shift its limit by an hour. In this table motivo comes before cStat, the reverse of the
  // table of refusals, and since both are plain text a swapped pair would still compile.
  struct Caso {
    std::string nota, recebimento;
    const char* motivo;
    const char* cStat;
  } const casos[] = {
      {kNota, "2026-12-18T09:55:00", "", ""},
      {kNota, "2026-12-18T09:54:59", posterior, "703"},
      {outroFuso, "2026-12-18T09:55:00", "", ""},
      {outroFuso, "2026-12-18T09:54:59", posterior, "703"},
      {kNota, "2027-01-17T10:00:00", "", ""},
      {kNota, "2027-01-17T10:00:01", atrasada, "228"},
      {kNota, "2026-11-18T10:00:00", posterior, "703"},
      {umCentavo, kRecebimento, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.recebimento);
    // Set to "x" for each row, so the rows that pass also check that cStat is emptied.
    std::string cStat = "x";
    EXPECT_EQ(local::RegrasNFe(c.nota, cStat, c.recebimento), c.motivo);
    EXPECT_EQ(cStat, c.cStat);
  }
}

// A return of goods with the return purpose, return CFOPs and the note it returns passes.
TEST(RegrasNFe, AReturnWithItsPurposeAndReferencedNotePasses) {
  // This is the counterpart of the return cases refused above, and every part is needed: with item
  // 2 left at 5102 the answer is 327, without NFref it is 321, and with means 15 in place of 90 it
  // is 871. The means 90 carries a value of 0.00. tpNF stays 1, because CFOPs in the 5000s belong
  // to an outgoing note.
  const std::string xml =
      Troca(kNota,
            {{"<CFOP>5101</CFOP>", "<CFOP>5201</CFOP>"},
             {"<CFOP>5102</CFOP>", "<CFOP>5202</CFOP>"},
             {"<indFinal>", "<finNFe>4</finNFe><indFinal>"},
             {"</ide>",
              "<NFref><refNFe>35261211444777000161550010000005011123456781"
              "</refNFe></NFref></ide>"},
             {"</total>", "</total><pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>"}});
  std::string cStat;
  EXPECT_EQ(local::RegrasNFe(xml, cStat, kRecebimento), "");
}

// An interstate sale to a final consumer without state registration declares the destination's
// ICMS on each item; with the group the note passes.
TEST(RegrasNFe, InterstateConsumerWithTheDestinationsIcmsPasses) {
  // The zero base keeps the group consistent, 0.00 x 18 % = 0.00, and no other amount in the note
  // has to change. The text ends with </imposto> because it takes the place of that closing tag.
  const std::string difal =
      "<ICMSUFDest><vBCUFDest>0.00</vBCUFDest><pICMSUFDest>18.0000</pICMSUFDest>"
      "<vICMSUFDest>0.00</vICMSUFDest></ICMSUFDest></imposto>";
  // Without the last two pairs this is the very note refused with 694. The first of them reaches
  // item 1, whose </imposto> comes first. As difal puts an </imposto> back, searching for that tag
  // again would find item 1 once more and give it two groups; item 2 is therefore found by
  // </COFINSOutr>, which only it has.
  std::string xml =
      Troca(kNota, {{"<idDest>1</idDest>", "<idDest>2</idDest>"},
                    {"<indFinal>0</indFinal>", "<indFinal>1</indFinal>"},
                    {"<enderDest><UF>SP</UF>", "<enderDest><UF>MG</UF>"},
                    {"<indIEDest>1</indIEDest>", "<indIEDest>9</indIEDest>"},
                    {"<CFOP>5101</CFOP>", "<CFOP>6101</CFOP>"},
                    {"<CFOP>5102</CFOP>", "<CFOP>6102</CFOP>"},
                    {"</imposto>", difal},
                    {"</COFINSOutr></COFINS></imposto>", "</COFINSOutr></COFINS>" + difal}});
  std::string cStat;
  EXPECT_EQ(local::RegrasNFe(xml, cStat, kRecebimento), "");
}

}  // namespace
}  // namespace kapro::edoc
