// The queries of the NF-e text of each invoice kind: a sale billed from a load list ("F"), a
// standalone outgoing invoice ("A"), a supply purchase the company issues as an inbound invoice
// ("ES"), the cooperative members' milk receipts ("EC"), a customer's return of goods issued as
// an inbound invoice ("DS"), goods returned to a supplier ("DE") and a cattle purchase ("FE").
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Rotinas.h"
#include "core/chave_acesso.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "servicos/U_NFe.h"

#include "servicos/nfe_fontes_comum.h"

namespace kapro {

using namespace nfe_fontes;

namespace {

// "MERCADORIA PRODUZIDA POR " + the plant + " SIF " + the inspection number + ". " for an
// issuer whose CNPJ is one of the producers of the setting KAPRO_NFE_PRODUTORES (Produtores of
// [NFe]: "CNPJ" or "CNPJ=legal name" entries separated by ";") and which has an S.I.F. number;
// the plant is the entry's name, else the issuer's legal name. Empty otherwise.
std::string LinhaProdutor(const Valores& e) {
  // Both values are reduced before they are tested, so a number made of blanks counts as missing.
  const std::string sif = Apara(Txt(e, "SIF"));
  const std::string cnpj = SoNumeros(Txt(e, "CGC"));
  // An empty CNPJ has to stop here. An entry without digits, such as the piece after a trailing
  // ";", also reduces to an empty text and would match it in the loop below.
  if (sif.empty() || cnpj.empty()) return {};
  const std::string produtores = ReadSetting("KAPRO_NFE_PRODUTORES", "Produtores", "NFe");
  // Walks the setting entry by entry. With "A;B" (size 3) the first pass takes "A" and moves to 2,
  // the second finds no ";", takes "B" up to 3 and moves to 4, which ends the loop. A start equal
  // to the size is allowed and yields one empty entry.
  for (size_t inicio = 0; inicio <= produtores.size();) {
    size_t fim = produtores.find(';', inicio);
    if (fim == std::string::npos) fim = produtores.size();
    const std::string entrada = produtores.substr(inicio, fim - inicio);
    // The start moves on before the comparison below, because its continue would otherwise repeat
    // the same entry forever.
    inicio = fim + 1;
    const size_t igual = entrada.find('=');
    // Without "=" the position is npos and substr gives the whole entry, so both entry forms share
    // this test. The first entry that matches decides, and later ones with the same CNPJ are not
    // looked at.
    if (SoNumeros(entrada.substr(0, igual)) != cnpj) continue;
    // "CNPJ" and "CNPJ=" both end with an empty name, which makes the return below fall back to
    // the issuer's legal name.
    const std::string nome =
        igual == std::string::npos ? std::string() : Apara(entrada.substr(igual + 1));
    return "MERCADORIA PRODUZIDA POR " + (nome.empty() ? Apara(Txt(e, "RAZAO_SOCIAL")) : nome) +
           " SIF " + sif + ". ";
  }
  return {};
}

// Kind "F", and with `avulsa` a standalone outgoing invoice ("A"), which may complement
// another one.
class FonteFaturamento : public FonteNFe {
 public:
  // The connection is kept by reference, so it must outlive this object. The kind is fixed here
  // and steers every later choice between the billed and the standalone rules.
  FonteFaturamento(db::Connection& conn, bool avulsa) : conn_(conn), avulsa_(avulsa) {}

  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    return SelecionadaCliente(conn_, chave, "NOTA_SAIDA");
  }

  // The caller must have put the invoice keys in CLAUSULA_IN under CHAVE 1 beforehand. This method
  // only picks and orders them; each header is then built by Cabecalho with its own queries. An
  // invoice that lacks one of the joined rows is left out without an error.
  std::vector<LinhaNFe> Cabecalhos() override {
    // The joins an invoice cannot do without: the order category, the customer with its postal
    // code and town, the issuer's postal code and town and the parameters; for a billed sale
    // also the load list, the customer's entity and a tax line, and in production only
    // categories with fiscal value.
    const std::string faturamento =
        avulsa_ ? std::string()
                : "JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO "
                  "JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE ";
    // NVL reads a category without the flag as 1, so in environment 1 it is excluded just like one
    // marked as having no fiscal value. Environment 2 takes either. An environment that is null or
    // has another value selects no billed sale.
    const std::string condicoes = avulsa_
                                      ? std::string()
                                      : "AND EXISTS (SELECT 1 FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS "
                                        "WHERE TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) "
                                        "AND ((PA.IDENTIFICACAO_AMBIENTE_NFE = 1 AND "
                                        "NVL(CAT.GERA_DOC_SEM_VALIDADE_FISCAL, 1) <> 1) OR "
                                        "PA.IDENTIFICACAO_AMBIENTE_NFE = 2) ";
    // The extra joins refer to alias C, so they must stay after the CLIENTE join. LPAD makes the
    // text order numeric: "9" becomes nineteen zeros and a 9, and so comes before "10".
    const std::vector<Valores> notas =
        Linhas(conn_,
               "SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA N "
               "JOIN KAPRO_VEN.CATEGORIA_PEDIDO CAT "
               "ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO "
               "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE " +
                   faturamento +
                   "JOIN KAPRO_FIN.CEP CC ON CC.CEP = C.CEP "
                   "JOIN KAPRO_FIN.CIDADE CCI ON CCI.ID_CIDADE = CC.CODIGO_CIDADE "
                   "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                   "JOIN KAPRO_FIN.CEP EC ON EC.CEP = E.CEP "
                   "JOIN KAPRO_FIN.CIDADE ECI ON ECI.ID_CIDADE = EC.CODIGO_CIDADE "
                   "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                   "WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT CI.NUMERO FROM KAPRO.CLAUSULA_IN CI "
                   "WHERE CI.CHAVE = 1) " +
                   condicoes + "ORDER BY LPAD(N.NOTA_SAIDA, 20, '0') /*PRG #8110*/",
               {});
    std::vector<LinhaNFe> cabecalhos;
    for (const Valores& n : notas) cabecalhos.push_back(Cabecalho(Num(n, "SEQUENCIAL_NOTA_SAIDA")));
    return cabecalhos;
  }

  // Builds the text in a fixed order: the ICMS discounted for a public body, the tax lines, the
  // ICMS group notes and, for a standalone invoice, its references. The header must come from
  // Cabecalho, since at() throws when the key is missing and stod when it is not a number.
  std::string ObservacoesExtras(const LinhaNFe& cabecalho) override {
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    std::string texto;
    const Valores cat = Linha(conn_,
                              "SELECT CAT.VENDA_ORGAO_PUBLICO, CAT.CALCULA_ICMS_SOBRE_FRETE, "
                              "CAT.CATEGORIA_SEROSA FROM KAPRO_MAT.NOTA_SAIDA N, "
                              "KAPRO_VEN.CATEGORIA_PEDIDO CAT WHERE N.SEQUENCIAL_NOTA_SAIDA = "
                              ":nota AND CAT.SEQUENCIAL_CATEGORIA_PEDIDO = "
                              "N.SEQUENCIAL_CATEGORIA_PEDIDO /*PRG #8110*/",
                              {{"nota", nota}});
    // Only a billed sale can get this sentence. Once the invoice has at least one item it is
    // written even if the sum is 0.
    if (!avulsa_ && Num(cat, "VENDA_ORGAO_PUBLICO") == 1) {
      const std::vector<Valores> itens =
          Linhas(conn_,
                 "SELECT NVL(BASE_CALCULO_ICMS, 0) BASE, NVL(ALIQUOTA_REDUCAO, 0) REDUCAO, "
                 "NVL(ALIQUOTA_ICMS, 0) ALIQUOTA FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO "
                 "WHERE SEQUENCIAL_NOTA_SAIDA = :nota /*PRG #8110*/",
                 {{"nota", nota}});
      if (!itens.empty()) {
        // The tax is worked out and rounded per item before it is summed, so the total agrees with
        // the item values. For a base of 1000, a reduction of 10 and a rate of 12, the reduction
        // is 100.00, the reduced base 900.00 and the item adds 108.00.
        double soma = 0;
        for (const Valores& i : itens) {
          const double base = Num(i, "BASE");
          soma += Arredonda(
              2, (base - Arredonda(2, base * Num(i, "REDUCAO") / 100)) * Num(i, "ALIQUOTA") / 100);
        }
        texto += "VALOR DO ICMS DESCONTADO R$ " + Brasileiro(Arredonda(2, soma)) + " ";
      }
    }
    // Both flags must be 0 for the tax lines to appear. This part applies to billed and standalone
    // invoices alike.
    if (Num(cat, "CALCULA_ICMS_SOBRE_FRETE") == 0 && Num(cat, "CATEGORIA_SEROSA") == 0) {
      // DISTINCT folds tax rows that agree in every listed column into one sentence. Adding a
      // column to the list can therefore make more sentences appear.
      for (const Valores& t : Linhas(conn_,
                                     "SELECT DISTINCT CODIGO_TIPO_IMPOSTO, "
                                     "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, IMPOSTO_DEBITADO, "
                                     "ALIQUOTA, OBSERVACOES FROM KAPRO_FIS.TRIBUTACAO_SAIDA "
                                     "WHERE SEQUENCIAL_NOTA_SAIDA = :nota AND "
                                     "CODIGO_TIPO_IMPOSTO IN (1, 3, 4) AND "
                                     "CODIGO_TIPO_TRIBUTACAO = 1 ORDER BY CODIGO_TIPO_IMPOSTO, "
                                     "CODIGO_NATUREZA_OPERACAO /*PRG #8110*/",
                                     {{"nota", nota}})) {
        const double natureza = Num(t, "CODIGO_NATUREZA_OPERACAO");
        const int tipo = static_cast<int>(Num(t, "CODIGO_TIPO_IMPOSTO"));
        // The last choice needs no test for 4, because the query lets through only types 1, 3 and
        // 4. Widening that list without changing this line would label the new type COFINS.
        const std::string imposto = tipo == 1 ? "ICMS" : tipo == 3 ? "PIS" : "COFINS";
        // A whole operation code is printed without decimals and a fractional one with a single
        // decimal, so 5101 stays "5101". Line breaks are taken out of the remark before it is cut,
        // so the 20 characters are counted on the flattened text.
        texto +=
            "Nat. Op.: " +
            (natureza == std::floor(natureza) ? Decimais(natureza, 0) : Decimais(natureza, 1)) +
            " Base Calc. Prod.: " + Brasileiro(Num(t, "BASE_CALCULO")) + " Valor " + imposto +
            " Prod.: " + Brasileiro(Num(t, "IMPOSTO_DEBITADO")) +
            " Aliq.: " + Brasileiro(Num(t, "ALIQUOTA")) + " " +
            Inicio(SemQuebras(Txt(t, "OBSERVACOES")), 20) + "; " + " ";
      }
    }
    for (const std::string& g : ObservacoesGrupoICMS(conn_, nota)) texto += g + " ";
    // A billed sale ends here, and its text keeps the trailing space left by the last piece.
    if (!avulsa_) return texto;
    // The invoice this one complements: "Nota Complementar referente a:" and its number.
    const std::vector<LinhaNFe> referencias = Referenciadas(cabecalho);
    if (referencias.empty()) return texto;
    // The first reference chooses the wording for the whole list. Referenciadas puts the
    // complemented invoice before the settlement ones, so when both kinds are present the text
    // opens with "Nota Complementar".
    std::string referencia = referencias.front().at("tipo") == "C"
                                 ? "Nota Complementar referente a:"
                                 : "Saída devolução referente a:";
    // The remarks are joined without a separator, so any spacing between two references has to
    // come from the remark itself.
    for (const LinhaNFe& r : referencias) referencia += r.at("observacao");
    // The trim on the outside removes the leading space that would remain when no earlier piece
    // produced text.
    return Apara(Apara(texto) + " " + Apara(referencia));
  }

  // The invoice this one complements ("C"); the settlements' inbound invoices this one returns
  // ("D"): a settlement's own when it has no inbound return invoice, and its inbound return
  // invoice.
  std::vector<LinhaNFe> Referenciadas(const LinhaNFe& cabecalho) override {
    // A billed sale has no references, so callers may ask for them whatever the kind.
    if (!avulsa_) return {};
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    std::vector<LinhaNFe> referencias;
    // The link goes through ID_NOTA_FISCAL, not through the invoice's sequential key. The state
    // and CNPJ are those of the company that issued the referenced invoice.
    for (const Valores& r :
         Linhas(conn_,
                "SELECT R.CHAVE_ACESSO_NFE, R.DATA_EMISSAO, R.SERIE, R.NOTA_SAIDA NUMERO, E.UF, "
                "E.CGC FROM KAPRO_MAT.NOTA_SAIDA N "
                "JOIN KAPRO_MAT.NOTA_SAIDA R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL_REFERENCIA "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
                "WHERE N.SEQUENCIAL_NOTA_SAIDA = :nota /*PRG #8110*/",
                {{"nota", nota}}))
      referencias.push_back(
          Referencia(r, "C", SerieDigitos(Txt(r, "SERIE")), SoNumeros(Txt(r, "CGC"))));
    // The two halves exclude each other for a settlement: the first asks for a null inbound return
    // key and the second joins on that key, so UNION ALL cannot list one settlement in both. PARTE
    // puts the settlements' own invoices first. The state and CNPJ come from the company of the
    // outgoing invoice, not from the inbound one.
    for (const Valores& r :
         Linhas(conn_,
                "SELECT X.* FROM (SELECT NE.CHAVE_ACESSO_NFE, NE.DATA_EMISSAO, NE.SERIE, "
                "NE.NOTA_ENTRADA NUMERO, E.UF, E.CGC, 1 PARTE, AC.ID_ACERTO "
                "FROM KAPRO_PEC.ACERTO AC "
                "JOIN KAPRO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO "
                "JOIN KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = "
                "AN.SEQUENCIAL_NOTA_ENTRADA "
                "JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = "
                "AC.SEQ_NOTA_SAIDA_DEVOLUCAO "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "WHERE AC.SEQ_NOTA_SAIDA_DEVOLUCAO = :nota AND AC.SEQ_NOTA_ENTRADA_DEVOLUCAO IS "
                "NULL UNION ALL SELECT NE.CHAVE_ACESSO_NFE, NE.DATA_EMISSAO, NE.SERIE, "
                "NE.NOTA_ENTRADA, E.UF, E.CGC, 2, AC.ID_ACERTO FROM KAPRO_PEC.ACERTO AC "
                "JOIN KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = "
                "AC.SEQ_NOTA_ENTRADA_DEVOLUCAO "
                "JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = "
                "AC.SEQ_NOTA_SAIDA_DEVOLUCAO "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "WHERE AC.SEQ_NOTA_SAIDA_DEVOLUCAO = :nota) X ORDER BY X.PARTE, X.ID_ACERTO "
                "/*PRG #8110*/",
                {{"nota", nota}}))
      referencias.push_back(
          Referencia(r, "D", SerieDigitos(Txt(r, "SERIE")), SoNumeros(Txt(r, "CGC"))));
    return referencias;
  }

  // Needs a header from Cabecalho with vICMS, tpAmb and UFdest already filled, because at() throws
  // on a missing field.
  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    if (avulsa_) return ItensAvulsa(cabecalho);
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    // This is a text comparison, so it depends on the header writing its total with exactly two
    // decimals. When it holds, each item declares a base of 0.00 whatever its row says.
    const bool semICMS = cabecalho.at("vICMS") == "0.00";
    // Read once for the invoice and handed to NotaPauta for each item. Without a configured list
    // NotaPauta answers with a blank and runs no query.
    const Variant pauta = LeConfiguracao(conn_, "TABELA_PAUTA");
    const int ambiente = std::stoi(cabecalho.at("tpAmb"));
    // A customer abroad reads the products' export descriptions.
    const char* descricao = cabecalho.at("UFdest") == "EX" ? "EXPORTACAO" : "DESCRICAO";
    std::vector<LinhaNFe> itens;
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE, I.PESO, I.VALOR_UNITARIO, I.DESCONTO, "
                "I.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA, P.CODIGO_PRODUTO, P.NOME, "
                "CF.CODIGO_NCM, I.CODIGO_NATUREZA_OPERACAO, I.CODIGO_SITUACAO_TRIBUTARIA, "
                "I.BASE_CALCULO_ICMS, I.ALIQUOTA_ICMS, I.VALOR_ICMS, I.ALIQUOTA_REDUCAO, "
                "I.ALIQUOTA_IPI, I.VALOR_IPI, I.VALOR_TOTAL, L.PESO PESO_LOTE, "
                "L.ID_ITEM_SAIDA_PRODUTO_LOTE, NVL(P.DESCRICAO_FATURAMENTO, P.NOME) DESCRICAO, "
                "NVL(P.DESCRICAO_EXPORTACAO, NVL(P.DESCRICAO_FATURAMENTO, P.NOME)) EXPORTACAO, "
                "I.CODIGO_SITUACAO_PIS_COFINS, I.BASE_CALCULO_PIS_COFINS, I.ALIQUOTA_PIS, "
                "I.VALOR_PIS, I.ALIQUOTA_COFINS, I.VALOR_COFINS, I.BASE_CALCULO_ICMS_ST, "
                "I.ALIQUOTA_ICMS_ST, I.VALOR_ICMS_ST "
                "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I "
                "JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.SEQUENCIAL_PRODUTO "
                "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
                "ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL "
                "LEFT JOIN KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE L "
                "ON L.ID_ITEM_SAIDA_PRODUTO = I.SEQUENCIAL_ITEM_SAIDA "
                "WHERE I.SEQUENCIAL_NOTA_SAIDA = :nota "
                "ORDER BY I.SEQUENCIAL_ITEM_SAIDA, L.ID_ITEM_SAIDA_PRODUTO_LOTE /*PRG #8110*/",
                {{"nota", nota}})) {
      const bool unidade = Txt(i, "TIPO_UNIDADE_MEDIDA") == "U";
      const bool unidadePropria = !Apara(Txt(i, "CODIGO_UNIDADE_MEDIDA")).empty();
      const double quantidade = Num(i, "QUANTIDADE"), peso = Num(i, "PESO");
      // The weight is taxed only when the item is not sold by unit and names no unit of its own.
      // With quantity 10, weight 152.5 and no own unit the taxed amount is 152.5; with type "U" it
      // is 10.
      const double tributavel = unidade ? quantidade : !unidadePropria ? peso : quantidade;
      // An item not sold by unit that has a lot row shows that lot's weight as its commercial
      // quantity. With an item weight of 152.5 and a lot of 50, qCom is 50.0000 while qTrib stays
      // 152.5000.
      const double comercial = unidade ? quantidade
                               : !Campo(i, "ID_ITEM_SAIDA_PRODUTO_LOTE").IsNull()
                                   ? Num(i, "PESO_LOTE")
                                   : tributavel;
      const double unitario = Num(i, "VALOR_UNITARIO");
      // DESCONTO is a percentage. A price of 10 with a discount of 5 gives 9.50, so 100 units make
      // a vProd of 950.00. The unit values still show 10.0000 and vDesc stays blank, as the
      // discount is already inside vProd.
      const double liquido = unitario - unitario * Num(i, "DESCONTO") / 100;
      const std::string situacao = CompletaZeros(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"), 3);
      // The code is brought to three digits and its first one dropped, so "060" and "60" both give
      // "60". The empty case is tested on the raw text, because after the padding it could no
      // longer be told from a real code.
      const std::string cst =
          Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA")).empty() ? "40" : situacao.substr(1);
      const double reducao = Num(i, "ALIQUOTA_REDUCAO");
      // A reduction of 0 is left blank in environment 2 or under situation 90 and is otherwise
      // declared as "0.00". A reduction other than 0 is always written.
      const bool semReducao = reducao == 0 && (ambiente == 2 || cst == "90");
      // The rate also decides the IPI base: above 0 the base is the item's total, otherwise it is
      // 0.00.
      const double ipi = Num(i, "ALIQUOTA_IPI");
      // An item with an ST base has billing's ST modality 4 (the margin's value added).
      const bool st = Num(i, "BASE_CALCULO_ICMS_ST") > 0;
      // Situation 60 declares the ST base and value it names (0 when billing charged none).
      const auto valorST = [&](const char* coluna) {
        // The lambda serves the base, rate and value columns. The modality and the reduction are
        // tested separately below, so under situation 60 without an ST base these three show
        // "0.00" while modBCST and pRedBCST stay blank.
        return st || cst == "60" ? Decimais(Num(i, coluna), 2) : std::string(" ");
      };
      // A single space marks a field without a value, which is different from a declared "0.00".
      // nItem counts the lines already produced, so the numbering is continuous and starts at 1.
      LinhaNFe item = {
          {"nItem", std::to_string(itens.size() + 1)},
          {"infAdProd", NotaPauta(pauta, Txt(i, "CODIGO_PRODUTO"), unitario)},
          {"cProd", Branco(Txt(i, "CODIGO_PRODUTO"))},
          {"cEAN", " "},
          {"xProd", Apara(Txt(i, descricao) + " (" + FloatToStr(quantidade, Ponto()) + ")")},
          {"NCM", CompletaZeros(SemCaracteres(Txt(i, "CODIGO_NCM"), "."), 8)},
          {"EX_TIPI", " "},
          {"genero", " "},
          {"CFOP", Inicio(SoNumeros(Txt(i, "CODIGO_NATUREZA_OPERACAO")), 4)},
          {"uCom", unidadePropria ? Apara(Txt(i, "CODIGO_UNIDADE_MEDIDA"))
                                  : Branco(Txt(i, "UNIDADE_MEDIDA"))},
          {"qCom", Decimais(comercial, 4)},
          {"vUnCom", Decimais(unitario, 4)},
          {"vProd", Decimais(Arredonda(2, tributavel * liquido), 2)},
          {"cEANtrib", " "},
          {"qTrib", Decimais(tributavel, 4)},
          {"vUnTrib", Decimais(unitario, 4)},
          {"vFrete", " "},
          {"vSeg", " "},
          {"vDesc", " "},
          {"orig", "0"},
          {"CST", cst},
          {"modBC", "3"},
          {"pRedBC", semReducao ? " " : Decimais(reducao, 2)},
          {"vBC", semICMS ? "0.00" : Decimais(Num(i, "BASE_CALCULO_ICMS"), 2)},
          {"pICMS", Decimais(Num(i, "ALIQUOTA_ICMS"), 2)},
          {"vICMS", Decimais(Num(i, "VALOR_ICMS"), 2)},
          {"modBCST", st ? "4" : " "},
          {"pMVast", " "},
          {"pRedBCST", st && reducao != 0 ? Decimais(reducao, 2) : " "},
          {"vBCST", valorST("BASE_CALCULO_ICMS_ST")},
          {"pICMSST", valorST("ALIQUOTA_ICMS_ST")},
          {"vICMSST", valorST("VALOR_ICMS_ST")},
          {"CST_IPI", "52"},
          {"vIPI", Decimais(Num(i, "VALOR_IPI"), 2)},
          {"vBCIPI", Decimais(ipi > 0 ? Num(i, "VALOR_TOTAL") : 0, 2)},
          {"pIPI", Decimais(ipi, 2)},
          // One situation for PIS and COFINS, on one base: billing's.
          {"CST_PIS", CodigoSituacao(i, "CODIGO_SITUACAO_PIS_COFINS", "07")},
          {"vBC_PIS", Decimais(Num(i, "BASE_CALCULO_PIS_COFINS"), 2)},
          {"pPIS", Decimais(Num(i, "ALIQUOTA_PIS"), 2)},
          {"vPIS", Decimais(Num(i, "VALOR_PIS"), 2)},
          {"qBCProd", Decimais(Txt(i, "TIPO_UNIDADE_MEDIDA") == "P" ? peso : quantidade, 4)},
          {"vAliqProd", Decimais(Num(i, "VALOR_PIS"), 4)},
          {"CST_CONFINS", CodigoSituacao(i, "CODIGO_SITUACAO_PIS_COFINS", "07")},
          {"vBC_COFINS", Decimais(Num(i, "BASE_CALCULO_PIS_COFINS"), 2)},
          {"pCOFINS", Decimais(Num(i, "ALIQUOTA_COFINS"), 2)},
          {"vCOFINS", Decimais(Num(i, "VALOR_COFINS"), 2)},
          {"qBCProd_COFINS", Decimais(quantidade, 4)},
          {"vAliqProd_COFINS", Decimais(Num(i, "VALOR_COFINS"), 4)},
      };
      // Set after the map exists because the initializer cannot read its own entries. It keeps the
      // taxed unit equal to the commercial one, whichever source that came from.
      item["uTrib"] = item["uCom"];
      Enquadramento(item);
      // The item is moved into the list, so anything that still has to change it must run before
      // this line.
      itens.push_back(std::move(item));
    }
    return itens;
  }

  // Walks the invoice's titles once, adding up the totals and collecting the printable ones. An
  // invoice without titles returns the structure as it was constructed, with neither the number
  // nor the totals set.
  DuplicatasNFe Duplicatas(const LinhaNFe& cabecalho, const std::string& numero) override {
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    DuplicatasNFe d;
    // Alias T is brought in by kTitulosNotaSaida, so the joins after it depend on that fragment.
    // The representative and commission joins are outer ones, which keeps titles without them in
    // the totals.
    const std::vector<Valores> titulos = Linhas(
        conn_,
        "SELECT T.NUMERO_TITULO, T.VALOR, NVL(T.DESCONTO, 0) DESCONTO, T.DATA_VENCIMENTO, "
        "T.DATA_VENCIMENTO_ORIGINAL, EC.IMPRESSAO_VENCIMENTO_FAT, T.CODIGO_INDICE, "
        "N.DATA_EMISSAO, RP.CODIGO_REPRESENTANTE, TC.COMPOSICAO "
        "FROM KAPRO_MAT.NOTA_SAIDA N " +
            std::string(kTitulosNotaSaida) +
            "JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
            "LEFT JOIN KAPRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = "
            "T.CODIGO_REPRESENTANTE "
            "LEFT JOIN KAPRO_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = RP.ID_TIPO_COMISSAO "
            "WHERE N.SEQUENCIAL_NOTA_SAIDA = :nota ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO "
            "/*PRG #8110*/",
        {{"nota", nota}});
    double original = 0, fator = 0;
    for (const Valores& t : titulos) {
      double valor = Num(t, "VALOR");
      // A title with an index is converted at the invoice's issue date, not at its due date. A
      // value of 100 with an index of 5.2 becomes 520.00, and that converted value feeds both the
      // totals and the title's own line.
      if (!Campo(t, "CODIGO_INDICE").IsNullOrEmpty()) {
        const Variant indice =
            conn_.SelectValue("SELECT KAPRO_FIN.VALOR_INDICE(:i, :d) FROM DUAL",
                              {Campo(t, "CODIGO_INDICE"), Campo(t, "DATA_EMISSAO")});
        // An index without a quotation for the day gives 0: the factor is then 1.
        if (!indice.IsNullOrEmpty() && indice.AsFloat() != 0) valor *= indice.AsFloat();
      }
      original += valor;
      fator += Num(t, "DESCONTO") / 100;
      // The skip comes after the sums on purpose of the result: a title without a representative,
      // or whose commission composition is "R", still counts in the totals but gets no line.
      // Existe can therefore be true while Titulos is empty.
      if (Campo(t, "CODIGO_REPRESENTANTE").IsNullOrEmpty() || Txt(t, "COMPOSICAO") == "R") continue;
      // The original due date is used only when the collection type asks for it with "O" and the
      // title has one. Otherwise the current due date is printed, so a missing original date does
      // not leave the field empty.
      d.Titulos.push_back(
          {{"NDUP", Txt(t, "NUMERO_TITULO")},
           {"DVENC", Data(t, Txt(t, "IMPRESSAO_VENCIMENTO_FAT") == "O" &&
                                     !Campo(t, "DATA_VENCIMENTO_ORIGINAL").IsNullOrEmpty()
                                 ? "DATA_VENCIMENTO_ORIGINAL"
                                 : "DATA_VENCIMENTO")},
           {"VDUP", Decimais(valor, 2)}});
    }
    // Tests the rows that were read, not the lines that were kept, so the invoice totals appear
    // even if each title was skipped above.
    if (!titulos.empty()) {
      d.Existe = true;
      d.NFAT = numero;
      d.VORIG = Decimais(original, 2);
      d.VDESC = original * fator == 0 ? " " : Decimais(original * fator, 2);
      d.VLIQ = Decimais(original - original * fator, 2);
    }
    return d;
  }

  bool RecuperaIPI() override { return ConfiguracaoRecuperaIPI(conn_); }

 private:
  LinhaNFe Cabecalho(double chave);
  std::vector<LinhaNFe> ItensAvulsa(const LinhaNFe& cabecalho);
  // "Pauta Fiscal: ..." when the unit value is below the product's price in the fiscal price
  // list; blank otherwise.
  std::string NotaPauta(const Variant& tabela, const std::string& produto, double unitario) {
    // A blank here also protects the stod below from an empty product code. A code that is not
    // numeric would still make it throw.
    if (tabela.IsNullOrEmpty() || produto.empty()) return " ";
    // MAX over no rows gives one null value rather than no row, and that is the case tested next.
    // Prices of 0 or less are ignored.
    const Variant preco = conn_.SelectValue(
        "SELECT MAX(PRECO_TABELA) FROM KAPRO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :t "
        "AND SEQUENCIAL_PRODUTO = :p AND PRECO_TABELA > 0 /*PRG #8110*/",
        {tabela, Variant(std::stod(produto))});
    // A unit value equal to the listed price gives no note. With a listed price of 10.00, a value
    // of 9.50 produces the note and 10.00 does not. Itens passes the price before the item's
    // discount.
    if (preco.IsNullOrEmpty() || unitario >= preco.AsFloat()) return " ";
    return "Pauta Fiscal: Prod.: " + produto + " Valor Pauta: " + Decimais(preco.AsFloat(), 2) +
           ".";
  }

  db::Connection& conn_;
  const bool avulsa_;
};

// Builds the header for both kinds by filling one map in stages, where a later assignment replaces
// an earlier one. That makes the order matter: the overrides stand after the shared helper that
// handles the same group of fields. The item methods and Duplicatas later read the key and totals
// from this map.
LinhaNFe FonteFaturamento::Cabecalho(double chave) {
  // The load list and the sales order are outer joins because this query also serves standalone
  // invoices. The load list's plate columns get an R_ prefix since N.* already brings columns with
  // those names. The driver is the employee's name when there is one, else the name typed on the
  // load list.
  const Valores n = Linha(
      conn_,
      "SELECT N.*, N.NOTA_SAIDA NUMERO, PE.NUMERO_PEDIDO, PE.ORDEM_CARREGAMENTO, "
      "PE.SEQUENCIAL_LOCAL_ENTREGA, "
      "CP.TIPO_CONDICAO, CPN.TIPO_CONDICAO TIPO_CONDICAO_NOTA, CAT.NOTA_COMPLEMENTO, "
      "(SELECT SUM(D.VALOR) FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D WHERE "
      "D.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) DESCONTOS_NOTA, "
      "(SELECT SUM(I.VALOR_TOTAL) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE "
      "I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) PRODUTOS_LIQUIDOS, "
      "R.PLACA_VEICULO R_PLACA_VEICULO, R.UF_PLACA R_UF_PLACA, R.NUMERO_LACRE, "
      "NVL(F.NOME, R.NOME_MOTORISTA) MOTORISTA, " +
          std::string(kTotaisNotaSaida) +
          ", PA.VERSAO_XML_NFE, PA.IDENTIFICACAO_AMBIENTE_NFE, PA.FORMATO_IMPRESSAO_DANFE, "
          "PA.VERSAO_PROCESSO_EMISSAO_NFE, PA.EXIBE_VALOR_FRETE_NFE, PA.IMPRIME_ICMS_FRETE_NOTA, "
          "PA.EXIBE_PESO_NFE_SAIDA, PA.CASA_DECIMAL_PESO_NFE, PA.UTILIZA_SELO_FISCAL, "
          "CAT.VALIDA_SUFRAMA "
          "FROM KAPRO_MAT.NOTA_SAIDA N "
          "LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO "
          "JOIN KAPRO_VEN.CATEGORIA_PEDIDO CAT "
          "ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO "
          "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
          "LEFT JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO "
          "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP "
          "ON CP.CODIGO_CONDICAO_PAGAMENTO = PE.CODIGO_CONDICAO_PAGAMENTO "
          "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CPN "
          "ON CPN.CODIGO_CONDICAO_PAGAMENTO = N.SEQUENCIAL_CONDICAO_PAGAMENTO "
          "LEFT JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA "
          "WHERE N.SEQUENCIAL_NOTA_SAIDA = :nota /*PRG #8110*/",
      {{"nota", Variant(chave)}});
  const Valores e = Empresa(conn_, Campo(n, "CODIGO_EMPRESA"));
  const Valores c = Cliente(conn_, Campo(n, "CODIGO_CLIENTE"));

  LinhaNFe h;
  // Written without decimals or exponent because the other methods turn this text back into a
  // number with stod. Whole keys survive the round trip exactly up to 2^53.
  const std::string key = FormatFloat("0", chave);
  h["SEQUENCIAL_NOTA"] = key;
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["SEQUENCIAL_ROMANEIO"] = FormatFloat("0", Num(n, "SEQUENCIAL_ROMANEIO"));
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE");

  Identificacao(n, e, chave, "55", h);
  // The UNION covers billed items and service items, so one query serves both kinds and drops
  // repeated codes. The billed item's code is text, hence TO_NUMBER, which fails the query if a
  // code is not numeric.
  NaturezaOperacao(conn_,
                   "SELECT DISTINCT NO.NOME FROM KAPRO_MAT.NATUREZA_OPERACAO NO "
                   "WHERE NO.CODIGO_NATUREZA_OPERACAO IN (SELECT "
                   "TO_NUMBER(I.CODIGO_NATUREZA_OPERACAO) FROM "
                   "KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE "
                   "I.SEQUENCIAL_NOTA_SAIDA = :nota UNION SELECT "
                   "S.CODIGO_NATUREZA_OPERACAO FROM KAPRO_MAT.ITEM_NOTA_SERVICO S "
                   "WHERE S.SEQUENCIAL_NOTA_SAIDA = :nota) "
                   "ORDER BY NO.NOME /*PRG #8110*/",
                   chave, h);
  // A standalone invoice takes the payment condition recorded on itself, a billed one that of its
  // sales order. Without a condition the field becomes "0".
  const char* condicao = avulsa_ ? "TIPO_CONDICAO_NOTA" : "TIPO_CONDICAO";
  h["indPag"] = Campo(n, condicao).IsNullOrEmpty() ? "0" : FormatFloat("0", Num(n, condicao));
  h["dSaiEnt"] = Data(n, "DATA_SAIDA");
  h["tpNF"] = "1";
  // Placed after Identificacao so that the complementary purpose has the last word. A billed sale
  // does not get it, even if its category is marked as complementary.
  if (avulsa_ && Num(n, "NOTA_COMPLEMENTO") == 1) h["finNFe"] = "2";

  const std::string pessoa = Txt(c, "TIPO_PESSOA");
  // Only a billed sale can be treated as going abroad. For a standalone invoice the flag is false
  // even when the customer is of type "E".
  const bool estrangeiro = !avulsa_ && pessoa == "E";
  // Fills the recipient's fields and returns the town, which Transportador needs further down, so
  // this call must come first.
  const std::string cidade = DestinatarioCliente(conn_, n, e, c, estrangeiro, avulsa_, h);

  // The delivery place of the sales order.
  if (!avulsa_ && !Campo(n, "SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty()) {
    // The delivery fields enter the map only in this branch. A reader has to check that they
    // exist, because for other invoices the keys are absent rather than blank.
    const Valores l = Linha(conn_,
                            "SELECT L.*, CI.CODIGO_MUNICIPIO_IBGE FROM KAPRO_VEN.LOCAL_ENTREGA L "
                            "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = L.CEP "
                            "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                            "WHERE L.SEQUENCIAL_LOCAL_ENTREGA = :l /*PRG #8110*/",
                            {{"l", Campo(n, "SEQUENCIAL_LOCAL_ENTREGA")}});
    h["SEQUENCIAL_LOCAL_ENTREGA"] = FormatFloat("0", Num(n, "SEQUENCIAL_LOCAL_ENTREGA"));
    // The document is the customer's, not one of the delivery place: 14 digits for a person type
    // "J" and 11 for the other domestic types.
    h["CNPJentr"] = estrangeiro ? " " : Documento(Txt(c, "CGC"), pessoa == "J" ? 14 : 11);
    h["xLgrentr"] = Branco(Txt(l, "ENDERECO"));
    h["nroentr"] = Branco(Txt(l, "NUMERO"));
    h["xCplentr"] = " ";
    h["xBairroentr"] = Branco(Txt(l, "BAIRRO"));
    // The town code comes from the postal code's town, while the name below comes from the text on
    // the delivery place. An unknown postal code leaves the code blank but keeps the name. Abroad,
    // the code, name and state take fixed values together.
    h["cMunentr"] = estrangeiro ? "9999999"
                    : Campo(l, "CODIGO_MUNICIPIO_IBGE").IsNullOrEmpty()
                        ? " "
                        : FormatFloat("0", Num(l, "CODIGO_MUNICIPIO_IBGE"));
    h["xMunentr"] = estrangeiro ? "Exterior" : Branco(Iniciais(Apara(Txt(l, "CIDADE"))));
    h["UFentr"] = estrangeiro ? "EX" : Branco(Txt(l, "UF"));
  }

  // Totals.
  const double frete = Num(n, "FRETE");
  const bool exibeFrete =
      Campo(n, "EXIBE_VALOR_FRETE_NFE").IsNullOrEmpty() || Num(n, "EXIBE_VALOR_FRETE_NFE") != 0;
  // A billed invoice's discount is its discount rows (billing shares them among its items and
  // writes no DESCONTO_VALOR).
  Totais(
      n,
      avulsa_ || Campo(n, "DESCONTO_VALOR").IsNullOrEmpty() ? "DESCONTOS_NOTA" : "DESCONTO_VALOR",
      "VALOR_IPI", h);
  // A billed invoice's items go out at their price net of their own discount rate, so do its
  // products (its TOTAL_PRODUTOS is before that discount).
  if (!avulsa_) h["vProd"] = Decimais(Num(n, "PRODUTOS_LIQUIDOS"), 2);

  // Every freight type other than "C", an empty one included, gives "1".
  h["modFrete"] = Txt(n, "TIPO_FRETE") == "C" ? "0" : "1";
  Transportador(conn_, Campo(n, "SEQUENCIAL_TRANSPORTADORA"), Txt(n, "TIPO_FRETE"), c, cidade, e,
                h);
  // A billed sale travels on its load list, so the plate and its state come from there, while a
  // standalone invoice carries its own. Hyphens, blanks and dots are taken out: "ABC-1234" becomes
  // "ABC1234".
  h["placa"] = Branco(SemCaracteres(Txt(n, avulsa_ ? "PLACA_VEICULO" : "R_PLACA_VEICULO"), "- ."));
  h["UF_placa"] = Branco(Txt(n, avulsa_ ? "UF_PLACA" : "R_UF_PLACA"));
  h["RNTC"] = " ";
  // A missing count is left blank, whereas a recorded 0 is written as "0".
  h["qVol"] = Campo(n, "QUANTIDADE_VOLUMES").IsNullOrEmpty()
                  ? " "
                  : FormatFloat("0", Num(n, "QUANTIDADE_VOLUMES"));
  h["esp"] = Branco(Txt(n, "ESPECIE_VOLUMES"));
  h["marca"] = Branco(Txt(n, "MARCA"));
  h["nVol"] = " ";
  h["pesoL"] = Peso(n, "PESO_LIQUIDO", "EXIBE_PESO_NFE_SAIDA");
  h["pesoB"] = Peso(n, "PESO_BRUTO", "EXIBE_PESO_NFE_SAIDA");
  // A standalone invoice without weights writes them as 0.
  for (const char* campo : {"pesoL", "pesoB"})
    if (avulsa_ && h[campo].empty()) h[campo] = "0.000";
  h["nLacre"] = Branco(Txt(n, "NUMERO_LACRE"));

  // Additional information.
  h["infAdFisco"] = Apara(Inicio(SemQuebras(Txt(n, "OBSERVACOES")), 255));
  // A standalone invoice gets a shorter text and returns here, so anything added below this block
  // reaches billed sales only.
  if (avulsa_) {
    std::string cpl;
    if (frete > 0 && Num(n, "EXIBE_VALOR_FRETE_NFE") == 1)
      cpl += "Vlr frete: " + Brasileiro(frete) + ". ";
    if (!Apara(Txt(n, "OBSERVACOES_CORPO")).empty()) cpl += Txt(n, "OBSERVACOES_CORPO") + ". ";
    if (!Apara(Txt(n, "OBSERVACOES_ADICIONAIS")).empty())
      cpl += Txt(n, "OBSERVACOES_ADICIONAIS") + ". ";
    h["infCpl"] = SemCaracteres(cpl, "\r\n\t");
    return h;
  }
  // Each piece ends with its own ". ", so any of them can be absent without leaving a broken
  // sentence. The producer line comes first.
  std::string cpl = LinhaProdutor(e);
  if (estrangeiro && !Apara(Txt(c, "PAIS")).empty())
    cpl += "País destino: " + Apara(Txt(c, "PAIS")) + ". ";
  cpl += "Romaneio: " + h["SEQUENCIAL_ROMANEIO"] + ". ";
  if (!Campo(n, "NUMERO_PEDIDO").IsNullOrEmpty())
    cpl += "Nro pedido: " + Txt(n, "NUMERO_PEDIDO") + ". ";
  if (!Campo(n, "ORDEM_CARREGAMENTO").IsNullOrEmpty())
    cpl += "Seq.: " + Txt(n, "ORDEM_CARREGAMENTO") + ". ";
  if (!Apara(Txt(n, "MOTORISTA")).empty()) cpl += "Motorista: " + Apara(Txt(n, "MOTORISTA")) + ". ";
  if (frete > 0 && exibeFrete && Num(n, "EXIBE_VALOR_FRETE_NFE") == 1)
    cpl += "Valor frete: " + Brasileiro(frete) + ". ";
  // This sentence has its own setting and does not depend on the one that shows the freight value.
  // A freight of 200 at a rate of 12 prints a base of 200 and a tax of 24.
  if (frete > 0 && Num(n, "IMPRIME_ICMS_FRETE_NOTA") == 1) {
    const double aliquota = Num(n, "ALIQUOTA_FRETE");
    cpl += " Base Cálculo Frete: " + Brasileiro(frete) +
           " Valor ICMS frete: " + Brasileiro(frete * aliquota / 100) +
           " Aliq.: " + FormatFloat("0.00", aliquota) + ". ";
  }
  if (!Apara(Txt(n, "NUMERO_LACRE")).empty()) cpl += "Nro lacre: " + Txt(n, "NUMERO_LACRE") + ". ";
  if (!Apara(Txt(n, "OBSERVACOES_CORPO")).empty()) cpl += Txt(n, "OBSERVACOES_CORPO") + ". ";
  // The null test must precede the date conversions. The issue date loses its time of day, so a
  // registration that expires on the day of issue still counts: an issue at 45000.6 is compared as
  // 45000 with a validity of 45000.
  if (Num(n, "VALIDA_SUFRAMA") == 1 && !Apara(Txt(c, "SUFRAMA")).empty() &&
      !Campo(c, "DATA_VALIDADE_SUFRAMA").IsNullOrEmpty() &&
      Campo(c, "DATA_VALIDADE_SUFRAMA").AsDateTime().Value >=
          std::floor(Campo(n, "DATA_EMISSAO").AsDateTime().Value))
    cpl += "Cadastro SUFRAMA nro: " + Txt(c, "SUFRAMA") + " Validade: " +
           FormatDateTime("dd/mm/yyyy", Campo(c, "DATA_VALIDADE_SUFRAMA").AsDateTime()) + ". ";
  if (Num(n, "UTILIZA_SELO_FISCAL") == 1 && !Apara(Txt(n, "SELO_FISCAL")).empty())
    cpl += "Esta NF-e acompanha selo fiscal nro. " + Txt(n, "SELO_FISCAL") + ". ";
  if (!Apara(Txt(n, "OBSERVACOES_ADICIONAIS")).empty())
    cpl += Txt(n, "OBSERVACOES_ADICIONAIS") + ". ";
  // The breaks are removed once, at the end, because several pieces are free text that may contain
  // them.
  h["infCpl"] = SemQuebras(cpl);
  return h;
}

// The counterpart of Itens for standalone invoices, reading the service item rows. It needs
// vBC_ICMS and tpAmb in the header. Values are mostly taken as typed on the item instead of being
// derived.
std::vector<LinhaNFe> FonteFaturamento::ItensAvulsa(const LinhaNFe& cabecalho) {
  const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
  // The test is on the header's ICMS base, while Itens tests the ICMS value. It also relies on the
  // two-decimal text.
  const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
  const int ambiente = std::stoi(cabecalho.at("tpAmb"));
  // Fetched once for the invoice and used as the product code of items that have none: 5102 gives
  // "CFOP5102", and no code at all gives "CFOP0".
  const Variant natureza =
      conn_.SelectValue("SELECT KAPRO_VEN.CODIGO_NATUREZA(:nota) FROM DUAL", {nota});
  std::vector<LinhaNFe> itens;
  for (const Valores& i :
       Linhas(conn_,
              "SELECT I.*, P.CODIGO_UNIDADE_PESO, CF.CODIGO_NCM FROM KAPRO_MAT.ITEM_NOTA_SERVICO I "
              "LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
              "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
              "ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL "
              "WHERE I.SEQUENCIAL_NOTA_SAIDA = :nota ORDER BY I.SEQUENCIAL_ITEM_NOTA_SERVICO "
              "/*PRG #8110*/",
              {{"nota", nota}})) {
    // The product's weight unit wins over the unit typed on the item, and "UN" is the last resort.
    // An item without a product has no weight unit, since the product is an outer join.
    const std::string unidade =
        !Apara(Txt(i, "CODIGO_UNIDADE_PESO")).empty()     ? Apara(Txt(i, "CODIGO_UNIDADE_PESO"))
        : !Apara(Txt(i, "CODIGO_UNIDADE_MEDIDA")).empty() ? Apara(Txt(i, "CODIGO_UNIDADE_MEDIDA"))
                                                          : "UN";
    // The comparison is exact, so only "KG" in capitals switches to the weight. An item in KG with
    // weight 25.5 and quantity 1 declares 25.5000, while its description still shows (1).
    const double quantidade = unidade == "KG" ? Num(i, "PESO") : Num(i, "QUANTIDADE");
    const double unitario = Num(i, "VALOR_UNITARIO");
    const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
    const std::string cst = situacao.empty() ? "40" : CompletaZeros(situacao, 3).substr(1);
    const double reducao = Num(i, "REDUCAO_BASE_ICMS");
    const std::string produto = Apara(Txt(i, "CODIGO_PRODUTO"));
    // Here the discount is an amount and is declared on its own in vDesc, leaving vProd gross: 2
    // at 50 with a discount of 5 gives 100.00 and 5.00. In Itens the discount is already taken off
    // vProd.
    const double desconto = Num(i, "DESCONTO_VALOR");
    // The ST fields only for an item with an ST modality, as typed (0 when empty); situation 60
    // declares its ST base and value whatever its modality.
    const bool st = !Campo(i, "MODALIDADE_ICMS_ST").IsNullOrEmpty();
    // Unlike in Itens, the ST reduction goes through this lambda too, so under situation 60 it is
    // written as "0.00" instead of blank when it is 0.
    const auto valorST = [&](const char* coluna) {
      return st || cst == "60" ? Decimais(Num(i, coluna), 2) : std::string(" ");
    };
    // The description is cut to 120 characters before the quantity is added, so the full text can
    // be longer. The operation code is truncated before formatting because "0" would round: 5101.9
    // must give 5101, not 5102.
    LinhaNFe item = {
        {"nItem", std::to_string(itens.size() + 1)},
        {"infAdProd", " "},
        {"cProd", produto.empty()
                      ? "CFOP" + (natureza.IsNullOrEmpty() ? std::string("0")
                                                           : FormatFloat("0", natureza.AsFloat()))
                      : produto},
        {"cEAN", " "},
        {"xProd", SemQuebras(Inicio(Txt(i, "DESCRICAO"), 120) + " (" +
                             FloatToStr(Num(i, "QUANTIDADE"), Ponto()) + ")")},
        {"NCM", CompletaZeros(SemCaracteres(Txt(i, "CODIGO_NCM"), "."), 8)},
        {"EX_TIPI", " "},
        {"genero", " "},
        {"CFOP", Inicio(FormatFloat("0", std::trunc(Num(i, "CODIGO_NATUREZA_OPERACAO"))), 4)},
        {"uCom", unidade},
        {"qCom", Decimais(quantidade, 4)},
        {"vUnCom", Decimais(unitario, 4)},
        {"vProd", Decimais(Arredonda(2, quantidade * unitario), 2)},
        {"cEANtrib", " "},
        {"uTrib", unidade},
        {"qTrib", Decimais(quantidade, 4)},
        {"vUnTrib", Decimais(unitario, 4)},
        {"vFrete", " "},
        {"vSeg", " "},
        {"vDesc", desconto == 0 ? " " : Decimais(desconto, 2)},
        {"orig", "0"},
        {"CST", cst},
        {"modBC", Campo(i, "MODALIDADE_ICMS").IsNullOrEmpty()
                      ? "3"
                      : FormatFloat("0", Num(i, "MODALIDADE_ICMS"))},
        {"pRedBC", reducao == 0 && (ambiente == 2 || cst == "90") ? " " : Decimais(reducao, 2)},
        {"vBC", semBase ? "0.00" : Decimais(Num(i, "BASE_CALCULO_ICMS"), 2)},
        {"pICMS", Decimais(Num(i, "ALIQUOTA_ICMS_NFE"), 2)},
        {"vICMS", Decimais(Num(i, "VALOR_ICMS_NFE"), 2)},
        {"modBCST", st ? FormatFloat("0", Num(i, "MODALIDADE_ICMS_ST")) : std::string(" ")},
        {"pMVast", " "},
        {"pRedBCST", valorST("REDUCAO_BASE_ICMS_ST")},
        {"vBCST", valorST("BASE_CALCULO_ICMS_ST")},
        {"pICMSST", valorST("ALIQUOTA_ICMS_ST")},
        {"vICMSST", valorST("VALOR_ICMS_ST")},
        {"CST_IPI", CodigoSituacao(i, "SITUACAO_TRIBUTARIA_IPI", "52")},
        {"vIPI", Decimais(Num(i, "IPI_VALOR"), 2)},
        {"vBCIPI", Decimais(Num(i, "BASE_CALCULO_IPI"), 2)},
        {"pIPI", Decimais(Num(i, "IPI"), 2)},
    };
    Enquadramento(item);
    // The map above has no PIS or COFINS fields; this call works from the row and the chosen
    // quantity, which for an item in KG is the weight.
    PisCofins(i, quantidade, item);
    itens.push_back(std::move(item));
  }
  return itens;
}

// An inbound invoice as the dialog of invoices without a file names it, with its supplier's

}  // namespace

// The caller owns the returned source, which for kinds "F" and "A" keeps a reference to the
// connection. The codes are compared exactly, so a lower-case code is refused.
std::unique_ptr<FonteNFe> CriaFonteNFe(db::Connection& conn, const std::string& tpnf) {
  if (tpnf == "F" || tpnf == "A") return std::make_unique<FonteFaturamento>(conn, tpnf == "A");
  // The flag separates the two kinds that share this source: true for the milk receipts, false for
  // the supply purchase.
  if (tpnf == "ES" || tpnf == "EC") return CriaFonteEntradaSuprimento(conn, tpnf == "EC");
  if (tpnf == "DS") return CriaFonteDevolucaoSaida(conn);
  if (tpnf == "DE") return CriaFonteDevolucaoEntrada(conn);
  if (tpnf == "FE") return CriaFonteFaturamentoEntrada(conn);
  // An unknown kind raises an error instead of returning null, so callers need no null test for
  // it.
  throw Exception("Tipo de nota '" + tpnf + "' não é exportado em arquivo NF-e.");
}

}  // namespace kapro
