// The NF-e text queries of a supply purchase the company issues as an inbound invoice ("ES")
// and of the cooperative members' milk receipts ("EC").
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Rotinas.h"
#include "core/chave_acesso.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "servicos/U_NFe.h"

#include "servicos/nfe_fontes_comum.h"

namespace kapro::nfe_fontes {
namespace {

// Turns inbound purchase invoices, and in cooperative mode members' milk invoices, into the text
// fields of an NF-e. Cabecalhos finds the chosen invoices and has Cabecalho build one field map
// for each. That map is then the input of Itens, which reads the invoice key and the ICMS base
// back from its text, so a header must be built before its items. The flag given at construction
// switches the item source, the table of the rural property and the order in which property and
// entity are consulted. Fields with nothing to report mostly hold a single blank instead of being
// left out.
class FonteEntradaSuprimento : public FonteNFe {
 public:
  FonteEntradaSuprimento(db::Connection& conn, bool cooperados)
      : conn_(conn), cooperados_(cooperados) {}

  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    return SelecionadaEntrada(conn_, chave);
  }

  // The chosen invoices are read from KAPRO.CLAUSULA_IN under CHAVE 1, so those rows must be in
  // place before the call; without them the result is empty. The query returns keys alone, and its
  // inner joins act as a filter: an invoice whose entity, postal code, city, category, company or
  // parameters can't be found gets no header. The property's postal code replaces the entity's in
  // cooperative mode alone, because the join to the property also demands :cooperados = 1.
  std::vector<LinhaNFe> Cabecalhos() override {
    std::vector<LinhaNFe> cabecalhos;
    // The invoice number is sorted as text padded with zeros to 20 characters, so "9" comes before
    // "10"; without the padding it would come after.
    for (const Valores& n :
         Linhas(conn_,
                "SELECT N.SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA N "
                "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
                "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
                "JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = "
                "CASE WHEN N.CODIGO_FORNECEDOR IS NULL THEN C.ID_ENTIDADE ELSE F.ID_ENTIDADE END "
                "LEFT JOIN KAPRO_COOP.PROPRIEDADE_RURAL PR "
                "ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL AND :cooperados = 1 "
                "JOIN KAPRO_FIN.CEP CE ON CE.CEP = NVL(PR.CEP, EN.CEP) "
                "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                "JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA CAT "
                "ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "JOIN KAPRO_FIN.CEP EC ON EC.CEP = E.CEP "
                "JOIN KAPRO_FIN.CIDADE ECI ON ECI.ID_CIDADE = EC.CODIGO_CIDADE "
                "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (SELECT CI2.NUMERO FROM KAPRO.CLAUSULA_IN CI2 "
                "WHERE CI2.CHAVE = 1) ORDER BY LPAD(N.NOTA_ENTRADA, 20, '0') /*PRG #8110*/",
                {{"cooperados", Variant(cooperados_ ? 1 : 0)}}))
      cabecalhos.push_back(Cabecalho(Num(n, "SEQUENCIAL_NOTA_ENTRADA")));
    return cabecalhos;
  }

  // These invoices have no extra observations, referenced documents or instalments, so the three
  // calls answer empty without a query.
  std::string ObservacoesExtras(const LinhaNFe&) override { return {}; }
  std::vector<LinhaNFe> Referenciadas(const LinhaNFe&) override { return {}; }
  DuplicatasNFe Duplicatas(const LinhaNFe&, const std::string&) override { return {}; }

  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    if (cooperados_) return ItensCooperados(cabecalho);
    // at() throws when the header lacks the key and stod when the text is no number; Cabecalho
    // satisfies both by writing the key with FormatFloat.
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    // Compared as text, so the header must hold exactly "0.00" for a zero base. When it does, vBC
    // becomes "0.00" in every item, whatever base the item row stores, which keeps the items in
    // line with the invoice total.
    const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
    std::vector<LinhaNFe> itens;
    // The classification is a left join: a material without one still gives an item. The order by
    // item key fixes the numbering, since nItem is counted from the rows as they arrive.
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.*, M.DESCRICAO MATERIAL, CF.CODIGO_NCM FROM KAPRO_MAT.ITEM_ENTRADA I "
                "JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
                "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
                "ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL "
                "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota ORDER BY I.SEQUENCIAL_ITEM_ENTRADA "
                "/*PRG #8110*/",
                {{"nota", nota}})) {
      // CODIGO_SITUACAO_TRIBUTARIA wins when it holds more than blanks; otherwise the older-style
      // text column SITUACAO_TRIBUTARIA is used.
      const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA")).empty()
                                       ? Apara(Txt(i, "SITUACAO_TRIBUTARIA"))
                                       : Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
      // Keeps a missing ST value apart from a zero one: null gives an empty string, while a stored
      // 0 is formatted with its decimals. It holds the row by reference, so it must not outlive
      // this pass of the loop.
      const auto armazenado = [&i](const char* coluna, int casas) {
        return Campo(i, coluna).IsNullOrEmpty() ? std::string() : Decimais(Num(i, coluna), casas);
      };
      // A description typed on the item replaces the material's registered name in xProd; either
      // is cut at 120 characters.
      const std::string detalhes = Apara(Txt(i, "DETALHES"));
      const double quantidade = Num(i, "QUANTIDADE");
      const double reducao = Num(i, "REDUCAO_ICMS"), reducaoST = Num(i, "ALIQUOTA_REDUCAO_ICMS_ST");
      // CFOP keeps the first four digits of the operation code, so 110201 gives "1102". The
      // situation code is brought to three characters before its first one is dropped, so "140"
      // gives "40"; an empty code gives "40" directly. Commercial and taxable quantity and price
      // come from the same columns. A reduction of zero is written as a blank, not as a number.
      LinhaNFe item = {
          {"nItem", std::to_string(itens.size() + 1)},
          {"infAdProd", " "},
          {"cProd", FormatFloat("0", Num(i, "CODIGO_MATERIAL"))},
          {"cEAN", " "},
          {"xProd", Inicio(detalhes.empty() ? Txt(i, "MATERIAL") : detalhes, 120)},
          {"NCM", CompletaZeros(SemCaracteres(Txt(i, "CODIGO_NCM"), "."), 8)},
          {"EX_TIPI", " "},
          {"genero", " "},
          {"CFOP", Inicio(SoNumeros(FormatFloat("0", Num(i, "CODIGO_NATUREZA_OPERACAO"))), 4)},
          {"uCom", Branco(Txt(i, "UNIDADE_ENTRADA"))},
          {"qCom", Decimais(quantidade, 4)},
          {"vUnCom", Decimais(Num(i, "VALOR_UNITARIO"), 4)},
          {"vProd", Decimais(Num(i, "VALOR_TOTAL"), 2)},
          {"cEANtrib", " "},
          {"qTrib", Decimais(quantidade, 4)},
          {"vUnTrib", Decimais(Num(i, "VALOR_UNITARIO"), 4)},
          {"vFrete", " "},
          {"vSeg", " "},
          {"vDesc", " "},
          {"orig", "0"},
          {"CST", situacao.empty() ? "40" : CompletaZeros(situacao, 3).substr(1)},
          {"modBC", "3"},
          {"pRedBC", reducao == 0 ? " " : Decimais(reducao, 2)},
          {"vBC", semBase ? "0.00" : Decimais(Num(i, "BASE_CALCULO_ICMS"), 2)},
          {"pICMS", Decimais(Num(i, "ALIQUOTA_ICMS_NFE"), 2)},
          {"vICMS", Decimais(Num(i, "VALOR_ICMS_NFE"), 2)},
          {"modBCST", "3"},
          {"pMVast", " "},
          {"pRedBCST", reducaoST == 0 ? " " : Decimais(reducaoST, 2)},
          {"vBCST", armazenado("BASE_CALCULO_ICMS_ST", 2)},
          {"pICMSST", armazenado("ALIQUOTA_ICMS_ST", 2)},
          {"vICMSST", armazenado("VALOR_ICMS_ST", 2)},
          {"CST_IPI", CodigoSituacao(i, "SITUACAO_TRIBUTARIA_IPI", "52")},
          {"vIPI", Decimais(Num(i, "VALOR_IPI_NFE"), 2)},
          {"vBCIPI", Decimais(Num(i, "BASE_CALCULO_IPI"), 2)},
          {"pIPI", Decimais(Num(i, "ALIQUOTA_IPI_NFE"), 2)},
      };
      // Copied after the map exists, because an initializer can't read its own entries. It keeps
      // the taxable unit equal to the commercial one, as the quantities and prices above assume.
      item["uTrib"] = item["uCom"];
      // The helper receives nothing but the item, so whatever it depends on has to be in the map
      // before this call.
      Enquadramento(item);
      PisCofins(i, quantidade, item);
      itens.push_back(std::move(item));
    }
    return itens;
  }

  bool RecuperaIPI() override { return ConfiguracaoRecuperaIPI(conn_); }

 private:
  LinhaNFe Cabecalho(double chave);
  std::vector<LinhaNFe> ItensCooperados(const LinhaNFe& cabecalho);

  // Borrowed, not owned: the connection must outlive this object, since every query runs on it.
  db::Connection& conn_;
  // Fixed for the object's life, so headers and items of one source can't be built in different
  // modes.
  const bool cooperados_;
};

// The members' milk of the invoice: the receipts' litres, then their composition, each summed
// by milk type and price; the operation of the invoice's ICMS line; no tax values.
std::vector<LinhaNFe> FonteEntradaSuprimento::ItensCooperados(const LinhaNFe& cabecalho) {
  std::vector<LinhaNFe> itens;
  // UNION ALL matters because the rows are summed afterwards: two receipts of 100 litres of the
  // same milk at the same price must give 200, and a plain UNION would merge them into 100. PARTE
  // is part of the grouping, so a milk present both as a receipt line and in a composition stays
  // two items, receipts first. Rows with a quantity of zero or less are dropped before the sum, so
  // negative ones don't reduce it.
  for (const Valores& i :
       Linhas(conn_,
              "SELECT L.ID_LEITE, L.DESCRICAO_FATURAMENTO, X.PRECO, SUM(X.QUANTIDADE) QUANTIDADE, "
              "X.PARTE FROM (SELECT IR.ID_LEITE, IR.PRECO, IR.QUANTIDADE_CONVERTIDA "
              "QUANTIDADE, 1 PARTE FROM KAPRO_COOP.RECEBIMENTO_LEITE R "
              "JOIN KAPRO_COOP.ITEM_RECEBIMENTO IR ON IR.ID_RECEBIMENTO_LEITE = "
              "R.ID_RECEBIMENTO_LEITE WHERE R.SEQUENCIAL_NOTA_ENTRADA = :nota "
              "UNION ALL SELECT IC.ID_LEITE, IC.PRECO, IC.QUANTIDADE_CONVERTIDA, 2 "
              "FROM KAPRO_COOP.RECEBIMENTO_LEITE R "
              "JOIN KAPRO_COOP.ITEM_RECEBIMENTO IR ON IR.ID_RECEBIMENTO_LEITE = "
              "R.ID_RECEBIMENTO_LEITE JOIN KAPRO_COOP.ITEM_RECEBIMENTO_COMPOSICAO IC "
              "ON IC.ID_ITEM_RECEBIMENTO = IR.ID_ITEM_RECEBIMENTO "
              "WHERE R.SEQUENCIAL_NOTA_ENTRADA = :nota) X "
              "JOIN KAPRO_COOP.LEITE L ON L.ID_LEITE = X.ID_LEITE "
              "WHERE X.QUANTIDADE > 0 AND L.IMPRIME_NOTA = 1 "
              "GROUP BY X.PARTE, L.ID_LEITE, L.DESCRICAO_FATURAMENTO, X.PRECO "
              "ORDER BY X.PARTE, L.ID_LEITE, X.PRECO /*PRG #8110*/",
              {{"nota", Variant(std::stod(cabecalho.at("SEQUENCIAL_NOTA")))}})) {
    const double quantidade = Num(i, "QUANTIDADE"), preco = Num(i, "PRECO");
    // vProd is computed from the quantity rounded to whole litres, while qCom keeps four decimals.
    // With 100.4 litres at 2.50 the value is 100 x 2.50 = 250.00, not 251.00. The price isn't
    // rounded before the multiplication. CFOP is still absent here and is added after the loop.
    LinhaNFe item = {
        {"nItem", std::to_string(itens.size() + 1)},
        {"infAdProd", " "},
        {"cProd", FormatFloat("0", Num(i, "ID_LEITE"))},
        {"cEAN", " "},
        {"xProd", Branco(Inicio(Txt(i, "DESCRICAO_FATURAMENTO"), 120))},
        {"NCM", " "},
        {"EX_TIPI", " "},
        {"genero", " "},
        {"uCom", "LT"},
        {"qCom", Decimais(quantidade, 4)},
        {"vUnCom", Decimais(preco, 4)},
        {"vProd", Decimais(Arredonda(2, Arredonda(0, quantidade) * preco), 2)},
        {"cEANtrib", " "},
        {"uTrib", "LT"},
        {"qTrib", Decimais(quantidade, 4)},
        {"vUnTrib", Decimais(preco, 4)},
        {"vFrete", " "},
        {"vSeg", " "},
        {"vDesc", " "},
        {"orig", "0"},
        {"CST", "40"},
        {"modBC", "3"},
        {"CST_IPI", "52"},
        {"CST_PIS", "07"},
        {"CST_CONFINS", "07"},
    };
    // PisCofins isn't called for milk: the situation codes are set above and the related bases,
    // rates and values are blanked here. The keys are still created, because looking up a missing
    // key with at() would throw.
    for (const char* campo : {"pRedBC",
                              "vBC",
                              "pICMS",
                              "vICMS",
                              "modBCST",
                              "pMVast",
                              "pRedBCST",
                              "vBCST",
                              "pICMSST",
                              "vICMSST",
                              "vIPI",
                              "vBCIPI",
                              "pIPI",
                              "vBC_PIS",
                              "pPIS",
                              "vPIS",
                              "qBCProd",
                              "vAliqProd",
                              "vBC_COFINS",
                              "pCOFINS",
                              "vCOFINS",
                              "qBCProd_COFINS",
                              "vAliqProd_COFINS"})
      item[campo] = " ";
    Enquadramento(item);
    itens.push_back(std::move(item));
  }
  // Every item carries the operation of the invoice's ICMS line.
  const Variant operacao = conn_.SelectValue(
      "SELECT MAX(CODIGO_NATUREZA_OPERACAO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :nota AND CODIGO_TIPO_IMPOSTO = 1 /*PRG #8110*/",
      {Variant(std::stod(cabecalho.at("SEQUENCIAL_NOTA")))});
  // The same operation goes to all items, so it is read once. MAX settles the case of several ICMS
  // lines: 1101 and 1102 give "1102". An invoice without an ICMS line gives a null maximum and a
  // blank CFOP.
  for (LinhaNFe& item : itens)
    item["CFOP"] =
        operacao.IsNullOrEmpty() ? " " : Inicio(SoNumeros(FormatFloat("0", operacao.AsFloat())), 4);
  return itens;
}

// Reads invoice, company, entity and rural property first, then fills the map group by group:
// identification, recipient, totals, transport, additional text. The helpers called with h write
// their own fields into it, among them vBC_ICMS, which isn't assigned here but is needed by Itens.
// Later assignments win over earlier ones, so moving a helper call can change the result.
LinhaNFe FonteEntradaSuprimento::Cabecalho(double chave) {
  // ENTIDADE follows the same rule as the query in Cabecalhos: the supplier's entity, or the
  // customer's when the invoice has no supplier. The two must change together. The tax sums are
  // subselects so that several tax or item lines don't multiply the invoice row; each is null when
  // there are no lines. The PA columns travel in the same row because helpers such as Peso look
  // them up there by name.
  const Valores n = Linha(
      conn_,
      "SELECT N.*, N.NOTA_ENTRADA NUMERO, MD.CODIGO_MODELO, "
      "KAPRO_MAT.F_BASE_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS_NOTA, "
      "KAPRO_MAT.F_VALOR_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS_NOTA, "
      "KAPRO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ST_NOTA, "
      "KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ST_NOTA, "
      "(SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TE.CODIGO_TIPO_IMPOSTO = 2) "
      "IPI, (SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TE.CODIGO_TIPO_IMPOSTO = 3) "
      "PIS, (SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TE.CODIGO_TIPO_IMPOSTO = 4) "
      "COFINS, (SELECT SUM(IE.QUANTIDADE_UND) FROM KAPRO_MAT.ITEM_ENTRADA IE WHERE "
      "IE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) VOLUMES, "
      "CASE WHEN N.CODIGO_FORNECEDOR IS NULL THEN C.ID_ENTIDADE ELSE F.ID_ENTIDADE END "
      "ENTIDADE, PA.VERSAO_XML_NFE, PA.IDENTIFICACAO_AMBIENTE_NFE, PA.FORMATO_IMPRESSAO_DANFE, "
      "PA.VERSAO_PROCESSO_EMISSAO_NFE, PA.EXIBE_VALOR_FRETE_NFE, PA.EXIBE_PESO_NFE_ENTRADA, "
      "PA.CASA_DECIMAL_PESO_NFE "
      "FROM KAPRO_MAT.NOTA_ENTRADA N "
      "JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA CAT "
      "ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA "
      "LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD MD "
      "ON MD.ID_MODELO_DOCUMENTO_EFD = CAT.ID_MODELO_DOCUMENTO_EFD "
      "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
      "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
      "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
      "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota /*PRG #8110*/",
      {{"nota", Variant(chave)}});
  const Valores e = Empresa(conn_, Campo(n, "CODIGO_EMPRESA"));
  // CIDADE_CEP and UF_CEP are also the aliases of the cooperative property query below, which lets
  // the recipient's city be read from either row by the same names.
  const Valores en = Linha(conn_,
                           "SELECT EN.*, CI.CODIGO_MUNICIPIO_IBGE, CI.DESCRICAO CIDADE_CEP, "
                           "CI.UF UF_CEP FROM KAPRO_VEN.ENTIDADE EN "
                           "JOIN KAPRO_FIN.CEP CE ON CE.CEP = EN.CEP "
                           "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                           "WHERE EN.ID_ENTIDADE = :e /*PRG #8110*/",
                           {{"e", Campo(n, "ENTIDADE")}});
  // The rural property: a cattle farmer's, or for the cooperative's members theirs with the
  // town of its postal code.
  const Valores p =
      Campo(n, "ID_PROPRIEDADE_RURAL").IsNullOrEmpty() ? Valores{}
      : cooperados_
          ? Linha(conn_,
                  "SELECT P.*, CI.CODIGO_MUNICIPIO_IBGE, CI.DESCRICAO CIDADE_CEP, CI.UF UF_CEP "
                  "FROM KAPRO_COOP.PROPRIEDADE_RURAL P "
                  "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = P.CEP "
                  "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                  "WHERE P.ID_PROPRIEDADE_RURAL = :p /*PRG #8110*/",
                  {{"p", Campo(n, "ID_PROPRIEDADE_RURAL")}})
          : Linha(conn_,
                  "SELECT * FROM KAPRO_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :p "
                  "/*PRG #8110*/",
                  {{"p", Campo(n, "ID_PROPRIEDADE_RURAL")}});

  LinhaNFe h;
  const std::string key = FormatFloat("0", chave);
  // Written without decimals so that the item methods can turn the text back into the same key.
  h["SEQUENCIAL_NOTA"] = key;
  // A null gives an empty string here, not the blank used for the document fields.
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE");
  const std::string modelo = Apara(Txt(n, "CODIGO_MODELO"));
  // The model comes from the invoice category's document model; a category without one falls back
  // to "55".
  Identificacao(n, e, chave, modelo.empty() ? "55" : modelo, h);
  // The operations of the items; the members' milk has those of the invoice's tax lines.
  NaturezaOperacao(conn_,
                   cooperados_ ? "SELECT DISTINCT NO.NOME FROM KAPRO_MAT.TRIBUTACAO_ENTRADA I, "
                                 "KAPRO_MAT.NATUREZA_OPERACAO NO WHERE "
                                 "I.SEQUENCIAL_NOTA_ENTRADA = :nota AND "
                                 "NO.CODIGO_NATUREZA_OPERACAO = I.CODIGO_NATUREZA_OPERACAO "
                                 "ORDER BY NO.NOME /*PRG #8110*/"
                               : "SELECT DISTINCT NO.NOME FROM KAPRO_MAT.ITEM_ENTRADA I, "
                                 "KAPRO_MAT.NATUREZA_OPERACAO NO WHERE "
                                 "I.SEQUENCIAL_NOTA_ENTRADA = :nota AND "
                                 "NO.CODIGO_NATUREZA_OPERACAO = I.CODIGO_NATUREZA_OPERACAO "
                                 "ORDER BY NO.NOME /*PRG #8110*/",
                   chave, h);
  h["indPag"] = "0";
  h["dSaiEnt"] = Data(n, "DATA_ENTRADA");
  h["tpNF"] = "0";

  // Recipient: the entity, with the rural property's address when the invoice names one; a
  // member's property with a CNPJ of its own is the recipient as a company.
  const bool propriedade = !p.empty();
  // Counts digits, so a CNPJ column holding just punctuation is treated as not filled.
  const bool cnpjPropriedade = cooperados_ && !SoNumeros(Txt(p, "CNPJ")).empty();
  // This type decides both the tag and the length of the document number. For a member registered
  // as a person whose property has a CNPJ, it becomes "J": tag "02", the property's number, 14
  // digits. The name still comes from the entity.
  const std::string tipo = cnpjPropriedade ? "J" : Txt(en, "TIPO_ENTIDADE");
  const bool ruaPropriedade = propriedade && !Apara(Txt(p, "ENDERECO")).empty();
  h["xNomedest"] = Branco(Inicio(Apara(Txt(en, "NOME")), 60));
  // With a property the registration is taken from it even when blank; there is no return to the
  // entity's, unlike the address fields. The column name differs between the two property tables.
  h["IEdest"] = Inscricao(!propriedade  ? Txt(en, "RG_INSCRICAO")
                          : cooperados_ ? Txt(p, "INSCRICAO_ESTADUAL")
                                        : Txt(p, "INSCRICAO_PRODUTOR"));
  h["ISUF"] = " ";
  h["TAG_E02_03"] = tipo == "J" ? "02" : "03";
  h["CNPJdest"] =
      Documento(cnpjPropriedade ? Txt(p, "CNPJ") : Txt(en, "CPF_CNPJ"), tipo == "J" ? 14 : 11);
  h["xLgrdest"] = Branco(ruaPropriedade ? Txt(p, "ENDERECO") : Txt(en, "ENDERECO"));
  const std::string numero = Apara(Txt(en, "NUMERO"));
  // The entity's house number belongs to the entity's street, so it is dropped for "SN" as soon as
  // the property's street is used.
  h["nrodest"] = ruaPropriedade || numero.empty() ? "SN" : numero;
  h["xCpldest"] = " ";
  // District, city and postal code are each chosen on their own, so an address may combine values
  // of the property and of the entity.
  h["xBairrodest"] = Branco(propriedade && !Apara(Txt(p, "BAIRRO")).empty() ? Txt(p, "BAIRRO")
                                                                            : Txt(en, "BAIRRO"));
  // Just the cooperative query brings a municipality code with the property; in supplier mode the
  // city is the entity's even when the street is the property's. The reference is sound because
  // both rows live until the method returns.
  const Valores& cidade =
      cooperados_ && !Campo(p, "CODIGO_MUNICIPIO_IBGE").IsNullOrEmpty() ? p : en;
  h["cMundest"] = FormatFloat("0", Num(cidade, "CODIGO_MUNICIPIO_IBGE"));
  h["xMundest"] = Branco(Iniciais(Apara(
      Apara(Txt(cidade, "CIDADE_CEP")).empty() ? Txt(en, "CIDADE") : Txt(cidade, "CIDADE_CEP"))));
  h["UFdest"] =
      Branco(Apara(Txt(cidade, "UF_CEP")).empty() ? Txt(en, "UF") : Txt(cidade, "UF_CEP"));
  h["CEPdest"] = Branco(SemCaracteres(
      propriedade && !Apara(Txt(p, "CEP")).empty() ? Txt(p, "CEP") : Txt(en, "CEP"), "-"));
  h["cPaisdest"] = "1058";
  h["xPaisdest"] = "BRASIL";
  // A member's property answers before its entity; a supplier's entity before its property.
  const std::string fonePropriedade = Txt(p, "TELEFONE"), foneEntidade = Txt(en, "FONE");
  const bool daPropriedade =
      cooperados_ ? !Apara(fonePropriedade).empty() : Apara(foneEntidade).empty();
  h["fonedest"] = Telefone(daPropriedade ? fonePropriedade : foneEntidade);

  // Totals.
  Totais(n, "DESCONTOS", "IPI", h);

  // Transport: the invoice's carrier as registered.
  h["modFrete"] = Txt(n, "TIPO_FRETE") == "C" ? "0" : "1";
  const Valores t = LeTransportadora(conn_, Campo(n, "SEQUENCIAL_TRANSPORTADORA"));
  TransportadorRegistrado(t, h);
  // Separators are removed before the empty test, so "ABC-1234" becomes "ABC1234" and a plate made
  // of just separators falls back to the invoice's.
  const std::string placaTransportador = SemCaracteres(Txt(t, "PLACA_VEICULO"), " -.");
  h["placa"] = cooperados_ ? " "
                           : Branco(placaTransportador.empty()
                                        ? SemCaracteres(Txt(n, "PLACA_VEICULO"), " -.")
                                        : placaTransportador);
  // Tests the same plate as above so that the state matches its source: the carrier's state goes
  // with the carrier's plate, UF_PLACA with the invoice's own.
  h["UF_placa"] =
      cooperados_ ? " " : Branco(placaTransportador.empty() ? Txt(n, "UF_PLACA") : Txt(t, "UF"));
  h["RNTC"] = " ";
  // The sum is null when no item has a unit quantity, which gives a blank; a sum of zero is still
  // printed.
  h["qVol"] = Campo(n, "VOLUMES").IsNullOrEmpty() ? " " : FloatToStr(Num(n, "VOLUMES"), Ponto());
  h["esp"] = Branco(Txt(n, "ESPECIE_VOLUMES"));
  h["marca"] = " ";
  h["nVol"] = " ";
  // The last argument names the parameter column, so the row passed must hold both the weight and
  // the settings. An empty result becomes a blank below.
  const std::string pesoL = Peso(n, "PESO_LIQUIDO", "EXIBE_PESO_NFE_ENTRADA");
  const std::string pesoB = Peso(n, "PESO_BRUTO", "EXIBE_PESO_NFE_ENTRADA");
  h["pesoL"] = pesoL.empty() ? " " : pesoL;
  h["pesoB"] = pesoB.empty() ? " " : pesoB;

  // Additional information.
  h["infAdFisco"] = " ";
  const std::string adicionais = Apara(Txt(n, "OBSERVACOES_ADICIONAIS"));
  // Just the general observations are cut at 255, before the join, so the additional ones stay
  // whole. "Lote 7" and "Entrega" give "Lote 7. Entrega"; the outer trim removes the space left
  // when the second part is empty.
  h["infCpl"] = Apara(SemQuebras((adicionais.empty() ? "" : adicionais + ". ") +
                                 Inicio(Apara(Txt(n, "OBSERVACOES")), 255)));
  return h;
}

}  // namespace

// The class is local to this file, so this is the way to obtain it. The caller owns the result and
// must keep the connection alive for as long as it is used; cooperados true selects the members'
// milk.
std::unique_ptr<FonteNFe> CriaFonteEntradaSuprimento(db::Connection& conn, bool cooperados) {
  return std::make_unique<FonteEntradaSuprimento>(conn, cooperados);
}

}  // namespace kapro::nfe_fontes
