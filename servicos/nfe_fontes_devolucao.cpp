// The NF-e text queries of a customer's return of goods issued as an inbound invoice ("DS")
// and of goods returned to a supplier ("DE").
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

// A returned item's product fields as written, its quantity, unit value and total.
struct ProdutoDevolvido {
  // The texts go into the item record exactly as given, so the caller must already have trimmed,
  // cut or blanked them. The struct is filled by position, so the order of the four texts and
  // three numbers matters: swapping `quantidade` and `unitario` would still compile.
  std::string cProd, xProd, CFOP, uCom;
  double quantidade, unitario, total;
};

// A returned item: its product and its stored ICMS (the ST values only with an ST modality;
// the base 0 when `semBase`), IPI, PIS and COFINS (on `basePis` and `baseCofins` units).
LinhaNFe ItemDevolvido(const Valores& i, size_t numero, const ProdutoDevolvido& p, bool semBase,
                       double basePis, double baseCofins) {
  // The situation code is padded to three digits and its first digit dropped: "0" becomes "000"
  // and then "00", "60" becomes "060" and then "60", "160" gives "60". Without a stored code the
  // item is written with CST "40". The padding also keeps `substr(1)` from leaving fewer than two
  // digits.
  const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
  const std::string cst = situacao.empty() ? "40" : CompletaZeros(situacao, 3).substr(1);
  // A zero reduction is written as a blank only under CST "90"; under the other codes it is
  // written as "0.00".
  const double reducao = Num(i, "REDUCAO_ICMS");
  // The stored modality alone decides whether the item carries ST. Without it the stored ST base,
  // rate and value are left out even when they hold amounts.
  const bool st = !Campo(i, "MODALIDADE_ICMS_ST").IsNullOrEmpty();
  // Gives one ST column with two decimals, or a single blank when the item has no ST modality, so
  // the three ST fields are filled or blank together.
  const auto substituicao = [&i, st](const char* coluna) {
    return st ? Decimais(Num(i, coluna), 2) : std::string(" ");
  };
  // A single blank marks a field that has no value for a return. The commercial and the taxable
  // unit, quantity and unit value are the same here, so each pair must be changed together.
  LinhaNFe item = {
      {"nItem", std::to_string(numero)},
      {"infAdProd", " "},
      {"cProd", p.cProd},
      {"cEAN", " "},
      {"xProd", p.xProd},
      {"NCM", " "},
      {"EX_TIPI", " "},
      {"genero", " "},
      {"CFOP", p.CFOP},
      {"uCom", p.uCom},
      {"qCom", Decimais(p.quantidade, 4)},
      {"vUnCom", Decimais(p.unitario, 4)},
      {"vProd", Decimais(p.total, 2)},
      {"cEANtrib", " "},
      {"uTrib", p.uCom},
      {"qTrib", Decimais(p.quantidade, 4)},
      {"vUnTrib", Decimais(p.unitario, 4)},
      {"vFrete", " "},
      {"vSeg", " "},
      {"vDesc", " "},
      {"orig", "0"},
      {"CST", cst},
      {"modBC", "3"},
      {"pRedBC", cst == "90" && reducao == 0 ? " " : Decimais(reducao, 2)},
      {"vBC", semBase ? "0.00" : Decimais(Num(i, "BASE_CALCULO_ICMS"), 2)},
      {"pICMS", Decimais(Num(i, "ALIQUOTA_ICMS_NFE"), 2)},
      {"vICMS", Decimais(Num(i, "VALOR_ICMS_NFE"), 2)},
      {"modBCST", st ? FormatFloat("0", Num(i, "MODALIDADE_ICMS_ST")) : " "},
      {"pMVast", " "},
      {"pRedBCST", " "},
      {"vBCST", substituicao("BASE_CALCULO_ICMS_ST")},
      {"pICMSST", substituicao("ALIQUOTA_ICMS_ST")},
      {"vICMSST", substituicao("VALOR_ICMS_ST")},
      {"CST_IPI", CodigoSituacao(i, "SITUACAO_TRIBUTARIA_IPI", "52")},
      {"vIPI", Decimais(Num(i, "VALOR_IPI_NFE"), 2)},
      {"vBCIPI", Decimais(Num(i, "BASE_CALCULO_IPI"), 2)},
      {"pIPI", Decimais(Num(i, "ALIQUOTA_IPI_NFE"), 2)},
  };
  // These two calls add their fields to the record built above, so they need the finished `item`.
  Enquadramento(item);
  PisCofins(i, baseCofins, item);
  // Written after `PisCofins`, which receives the COFINS quantity, so that the PIS quantity base
  // is the one that stays. For an item of 50 units weighing 1250.5 this field ends as "1250.5000"
  // while `PisCofins` worked with 50. Moving the line above the call could lose the weight.
  item["qBCProd"] = Decimais(basePis, 4);
  return item;
}

// Kind "DS": a customer's return of goods, which the company issues as an inbound invoice.
class FonteDevolucaoSaida : public FonteNFe {
 public:
  // Only a reference is kept: the connection must outlive this source, because each method runs
  // its own queries on it.
  explicit FonteDevolucaoSaida(db::Connection& conn) : conn_(conn) {}

  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    return SelecionadaCliente(conn_, chave, "NOTA_ENTRADA");
  }

  // Works in two steps: one query picks the keys of the invoices that can be issued, then
  // `Cabecalho` reads each invoice in full. The other methods take a record from this list and
  // rely on the keys it stores, above all "SEQUENCIAL_NOTA".
  std::vector<LinhaNFe> Cabecalhos() override {
    // The return, the customer with its entity, postal code and town, an inbound tax line and
    // the carrier with its entity cannot be missing.
    std::vector<LinhaNFe> cabecalhos;
    // The candidates come from KAPRO.CLAUSULA_IN under CHAVE 1, so the caller must have filled
    // that list first. An invoice failing one of the inner joins drops out without an error. The
    // tax lines and the return are tested with EXISTS because a join would repeat the invoice for
    // each matching row. LPAD makes the text number sort as a number, so "9" comes before "10".
    for (const Valores& n :
         Linhas(conn_,
                "SELECT N.SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA N "
                "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
                "JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE "
                "JOIN KAPRO_FIN.CEP CC ON CC.CEP = C.CEP "
                "JOIN KAPRO_FIN.CIDADE CCI ON CCI.ID_CIDADE = CC.CODIGO_CIDADE "
                "JOIN KAPRO_VEN.TRANSPORTADORA T "
                "ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA "
                "JOIN KAPRO_VEN.ENTIDADE ET ON ET.ID_ENTIDADE = T.ID_ENTIDADE "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "JOIN KAPRO_FIN.CEP EC ON EC.CEP = E.CEP "
                "JOIN KAPRO_FIN.CIDADE ECI ON ECI.ID_CIDADE = EC.CODIGO_CIDADE "
                "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (SELECT CL.NUMERO FROM KAPRO.CLAUSULA_IN CL "
                "WHERE CL.CHAVE = 1) AND EXISTS (SELECT 1 FROM KAPRO_VEN.DEVOLUCAO_CLIENTE DC "
                "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
                "AND EXISTS (SELECT 1 FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE "
                "WHERE TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
                "ORDER BY LPAD(N.NOTA_ENTRADA, 20, '0') /*PRG #8110*/",
                {}))
      cabecalhos.push_back(Cabecalho(Num(n, "SEQUENCIAL_NOTA_ENTRADA")));
    return cabecalhos;
  }

  // The ICMS group observations of the returned invoices, then "Entrada devolução referente
  // a:" and each returned invoice.
  std::string ObservacoesExtras(const LinhaNFe& cabecalho) override {
    // Several returned invoices may share an ICMS group, so an observation already collected is
    // skipped. A list is used, not a set, to keep the order of first appearance: "A", "B", "A"
    // gives "A", "B".
    std::vector<std::string> observacoes;
    for (const Valores& r : Devolvidas(cabecalho))
      for (const std::string& g : ObservacoesGrupoICMS(conn_, Campo(r, "SEQUENCIAL_NOTA_SAIDA")))
        if (std::find(observacoes.begin(), observacoes.end(), g) == observacoes.end())
          observacoes.push_back(g);
    std::string texto;
    // Each observation is followed by a blank, so "A" and "B" give "A B ".
    for (const std::string& g : observacoes) texto += g + " ";
    const std::vector<LinhaNFe> referencias = Referenciadas(cabecalho);
    // Without returned invoices the text goes back with that trailing blank still on it; the
    // trimming below happens only when there is a reference to append.
    if (referencias.empty()) return texto;
    std::string referencia = "Entrada devolução referente a:";
    // Each "observacao" starts with its own blank, so nothing has to be inserted between the
    // entries.
    for (const LinhaNFe& r : referencias) referencia += r.at("observacao");
    // The inner trims avoid a double blank where the two texts meet, and the outer one removes the
    // leading blank left when there are no group observations.
    return Apara(Apara(texto) + " " + Apara(referencia));
  }

  // One reference for each row of `Devolvidas`, in the same order. The series loses its "-" and
  // "U" characters, so "U-1" becomes "1", while a plain "U" becomes empty and is then written as 1
  // by `Referencia`. The document is the customer's CNPJ when the customer is a company ("J") and
  // the issuing company's otherwise, which includes a return whose customer is not found.
  std::vector<LinhaNFe> Referenciadas(const LinhaNFe& cabecalho) override {
    std::vector<LinhaNFe> referencias;
    for (const Valores& r : Devolvidas(cabecalho))
      referencias.push_back(
          Referencia(r, "D", Apara(SemCaracteres(Txt(r, "SERIE"), "-U")),
                     SoNumeros(Txt(r, Txt(r, "TIPO_PESSOA") == "J" ? "CGC_CLIENTE" : "CGC"))));
    return referencias;
  }

  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    // Compares with the text stored in the header, so it depends on that field being written with
    // two decimals. With a zero base on the invoice, all its items get base "0.00", whatever base
    // their rows hold, and the items cannot disagree with the total.
    const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
    std::vector<LinhaNFe> itens;
    // The product's columns are added to the whole item row, since `ItemDevolvido` reads the tax
    // columns from that same row. The key travels through the header as text; `std::stod` throws
    // if it is empty.
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.*, P.CODIGO_PRODUTO, P.NOME, P.UNIDADE_MEDIDA "
                "FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I "
                "JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DN "
                "ON DN.ID_DEVOLUCAO_CLIENTE_NOTA = I.ID_DEVOLUCAO_CLIENTE_NOTA "
                "JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE DC "
                "ON DC.ID_DEVOLUCAO_CLIENTE = DN.ID_DEVOLUCAO_CLIENTE "
                "JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = :nota "
                "ORDER BY DN.ID_DEVOLUCAO_CLIENTE_NOTA, I.ID_DEVOLUCAO_CLIENTE_ITEM /*PRG #8110*/",
                {{"nota", Variant(std::stod(cabecalho.at("SEQUENCIAL_NOTA")))}})) {
      // The returned goods are priced by weight: PESO is the quantity of the record, and the total
      // is computed from it instead of being read. A weight of 1250.5 at 8.40 gives 10504.20.
      // QUANTIDADE serves only as the COFINS quantity.
      const double peso = Num(i, "PESO"), unitario = Num(i, "VALOR_UNITARIO");
      // The item number is taken before the element is added, so the first item is 1. The CFOP is
      // the first four digits of the operation's code: 120101 gives "1201".
      itens.push_back(ItemDevolvido(
          i, itens.size() + 1,
          {Branco(FormatFloat("0", Num(i, "CODIGO_PRODUTO"))), Branco(Txt(i, "NOME")),
           Inicio(SoNumeros(FormatFloat("0", Num(i, "CODIGO_NATUREZA_OPERACAO"))), 4),
           Branco(Txt(i, "UNIDADE_MEDIDA")), peso, unitario, Arredonda(2, peso * unitario)},
          semBase, peso, Num(i, "QUANTIDADE")));
    }
    return itens;
  }

  // A customer's return carries no instalments, so the result is empty whatever the header says.
  DuplicatasNFe Duplicatas(const LinhaNFe&, const std::string&) override { return {}; }

  bool RecuperaIPI() override { return ConfiguracaoRecuperaIPI(conn_); }

 private:
  LinhaNFe Cabecalho(double chave);

  // The outgoing invoices the return takes back, with their issuer, and the return's customer.
  std::vector<Valores> Devolvidas(const LinhaNFe& cabecalho) {
    // Gives one row per invoice linked to the return, in the order of the links. CGC is the
    // issuer's document and CGC_CLIENTE the customer's; the alias keeps them apart. The customer
    // is joined with LEFT JOIN so that its absence does not remove the reference.
    // `ObservacoesExtras` runs this query twice, once directly and once through `Referenciadas`.
    return Linhas(
        conn_,
        "SELECT S.SEQUENCIAL_NOTA_SAIDA, S.CHAVE_ACESSO_NFE, S.DATA_EMISSAO, S.SERIE, "
        "S.NOTA_SAIDA NUMERO, E.UF, E.CGC, C.TIPO_PESSOA, C.CGC CGC_CLIENTE "
        "FROM KAPRO_VEN.DEVOLUCAO_CLIENTE DC "
        "JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DN "
        "ON DN.ID_DEVOLUCAO_CLIENTE = DC.ID_DEVOLUCAO_CLIENTE "
        "JOIN KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = DN.SEQUENCIAL_NOTA_SAIDA "
        "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = S.CODIGO_EMPRESA "
        "JOIN KAPRO_MAT.NOTA_ENTRADA NE "
        "ON NE.SEQUENCIAL_NOTA_ENTRADA = DC.SEQUENCIAL_NOTA_ENTRADA "
        "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NE.CODIGO_CLIENTE "
        "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = :nota "
        "ORDER BY DN.ID_DEVOLUCAO_CLIENTE_NOTA /*PRG #8110*/",
        {{"nota", Variant(std::stod(cabecalho.at("SEQUENCIAL_NOTA")))}});
  }

  db::Connection& conn_;
};

LinhaNFe FonteDevolucaoSaida::Cabecalho(double chave) {
  // The aliases are what lets this kind use the shared helpers: NUMERO, the ICMS and ST totals,
  // PIS and COFINS must keep the names those helpers read. PIS and COFINS sum the credited tax of
  // types 3 and 4. VOLUMES sums the quantity of all the return's items and is null when there are
  // none.
  const Valores n = Linha(
      conn_,
      "SELECT N.*, N.NOTA_ENTRADA NUMERO, "
      "KAPRO_MAT.F_BASE_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS_NOTA, "
      "KAPRO_MAT.F_VALOR_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS_NOTA, "
      "KAPRO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ST_NOTA, "
      "KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ST_NOTA, "
      "(SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TE.CODIGO_TIPO_IMPOSTO = 3) "
      "PIS, (SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TE.CODIGO_TIPO_IMPOSTO = 4) "
      "COFINS, (SELECT SUM(I.QUANTIDADE) FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I "
      "JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DN "
      "ON DN.ID_DEVOLUCAO_CLIENTE_NOTA = I.ID_DEVOLUCAO_CLIENTE_NOTA "
      "JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE DC ON DC.ID_DEVOLUCAO_CLIENTE = DN.ID_DEVOLUCAO_CLIENTE "
      "WHERE DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) VOLUMES, "
      "PA.VERSAO_XML_NFE, PA.IDENTIFICACAO_AMBIENTE_NFE, PA.FORMATO_IMPRESSAO_DANFE, "
      "PA.VERSAO_PROCESSO_EMISSAO_NFE, PA.EXIBE_VALOR_FRETE_NFE, PA.EXIBE_PESO_NFE_ENTRADA, "
      "PA.CASA_DECIMAL_PESO_NFE "
      "FROM KAPRO_MAT.NOTA_ENTRADA N "
      "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
      "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota /*PRG #8110*/",
      {{"nota", Variant(chave)}});
  const Valores e = Empresa(conn_, Campo(n, "CODIGO_EMPRESA"));
  const Valores c = Cliente(conn_, Campo(n, "CODIGO_CLIENTE"));

  LinhaNFe h;
  h["SEQUENCIAL_NOTA"] = FormatFloat("0", chave);
  // An empty text means that no id is stored yet, which a formatted 0 would hide.
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE");
  Identificacao(n, e, chave, "55", h);
  // The operations are read from the returned items, since one return may mix several. DISTINCT
  // keeps a name from repeating in the joined text, and ORDER BY makes that text the same on each
  // run.
  NaturezaOperacao(conn_,
                   "SELECT DISTINCT NO.NOME FROM KAPRO_VEN.DEVOLUCAO_CLIENTE DC, "
                   "KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DN, "
                   "KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I, "
                   "KAPRO_MAT.NATUREZA_OPERACAO NO WHERE "
                   "DC.SEQUENCIAL_NOTA_ENTRADA = :nota AND "
                   "DN.ID_DEVOLUCAO_CLIENTE = DC.ID_DEVOLUCAO_CLIENTE AND "
                   "I.ID_DEVOLUCAO_CLIENTE_NOTA = DN.ID_DEVOLUCAO_CLIENTE_NOTA "
                   "AND NO.CODIGO_NATUREZA_OPERACAO = I.CODIGO_NATUREZA_OPERACAO "
                   "ORDER BY NO.NOME /*PRG #8110*/",
                   chave, h);
  h["indPag"] = "0";
  h["dSaiEnt"] = Data(n, "DATA_ENTRADA");
  // "0" because the return enters the company; the supplier kind below writes "1" for its outgoing
  // invoice.
  h["tpNF"] = "0";

  // Must run before the transport block, which needs the city it returns. A customer of type "E"
  // is written as foreign, and the last flag keeps a cattle property from replacing the customer's
  // address.
  const std::string cidade =
      DestinatarioCliente(conn_, n, e, c, Txt(c, "TIPO_PESSOA") == "E", false, h);

  // Totals.
  Totais(n, "DESCONTOS", "VALOR_IPI", h);

  // Transport: the return's carrier, or the customer or the issuer for one without CNPJ.
  h["modFrete"] = Txt(n, "TIPO_FRETE") == "C" ? "0" : "1";
  // The customer row and its city are handed over because they may stand in for a carrier
  // registered without CNPJ, depending on the freight type.
  Transportador(conn_, Campo(n, "SEQUENCIAL_TRANSPORTADORA"), Txt(n, "TIPO_FRETE"), c, cidade, e,
                h);
  h["placa"] = " ";
  h["UF_placa"] = " ";
  h["RNTC"] = " ";
  // The sum is written with the decimals it has, so 12.5 is not rounded. A return without items
  // gives a blank, not 0.
  h["qVol"] = Campo(n, "VOLUMES").IsNullOrEmpty() ? " " : FloatToStr(Num(n, "VOLUMES"), Ponto());
  h["esp"] = Branco(Txt(n, "ESPECIE_VOLUMES"));
  h["marca"] = " ";
  h["nVol"] = " ";
  // The explicit `std::pair` on the first element fixes the type of the list, which the second
  // pair in plain braces then follows; without it the loop would not compile.
  for (const auto& [campo, coluna] :
       {std::pair{"pesoL", "PESO_LIQUIDO"}, {"pesoB", "PESO_BRUTO"}}) {
    const std::string peso = Peso(n, coluna, "EXIBE_PESO_NFE_ENTRADA");
    // `Peso` gives an empty text for a weight that is not stored; it becomes a blank like the
    // other fields without a value.
    h[campo] = peso.empty() ? " " : peso;
  }

  // Additional information.
  h["infAdFisco"] = Apara(Inicio(SemQuebras(Txt(n, "OBSERVACOES")), 255));
  // Unlike "infAdFisco", which is cut to 255 characters once its line breaks are gone, this text
  // keeps its full length.
  h["infCpl"] = Apara(SemQuebras(Txt(n, "OBSERVACOES_ADICIONAIS")));
  return h;
}
// Kind "DE": goods returned to a supplier on an outgoing invoice, with its return record.
class FonteDevolucaoEntrada : public FonteNFe {
 public:
  // The reference is not owned here either; the connection must stay open for as long as the
  // source is used.
  explicit FonteDevolucaoEntrada(db::Connection& conn) : conn_(conn) {}

  // The name shown is the supplier's, found through the return record. An invoice without that
  // record gives no row and so no selection. Number and series are zero-filled, 123 to "000000123"
  // and 1 to "001", and "code - name" is cut to 40 characters.
  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    const Valores v = Linha(conn_,
                            "SELECT N.NOTA_SAIDA, N.SERIE, FO.CODIGO_FORNECEDOR, FO.RAZAO_SOCIAL "
                            "FROM KAPRO_MAT.NOTA_SAIDA N, KAPRO_MAT.NOTA_DEVOLUCAO D, "
                            "KAPRO_MAT.FORNECEDOR FO WHERE N.SEQUENCIAL_NOTA_SAIDA = :nota "
                            "AND D.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA "
                            "AND FO.CODIGO_FORNECEDOR = D.CODIGO_FORNECEDOR /*PRG #8110*/",
                            {{"nota", Variant(chave)}});
    if (v.empty()) return std::nullopt;
    return NotaSelecionadaNFe{
        FloatToStr(chave), CompletaZeros(Txt(v, "NOTA_SAIDA"), 9),
        CompletaZeros(Txt(v, "SERIE"), 3),
        Inicio(Txt(v, "CODIGO_FORNECEDOR") + " - " + Txt(v, "RAZAO_SOCIAL"), 40)};
  }

  std::vector<LinhaNFe> Cabecalhos() override {
    // The return record, the supplier with its postal code and town and an outgoing tax line
    // cannot be missing.
    std::vector<LinhaNFe> cabecalhos;
    // The postal code is that of the livestock property, else the agricultural one, else the
    // supplier. `Cabecalho` picks its address in the same order, so both places must change
    // together, or an invoice could be accepted for one town and written with another. The carrier
    // is not joined, so an invoice without one is still listed.
    for (const Valores& n :
         Linhas(conn_,
                "SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA N "
                "JOIN KAPRO_MAT.NOTA_DEVOLUCAO D ON D.SEQUENCIAL_NOTA_SAIDA = "
                "N.SEQUENCIAL_NOTA_SAIDA "
                "JOIN KAPRO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = D.CODIGO_FORNECEDOR "
                "LEFT JOIN KAPRO_PEC.PROPRIEDADE_RURAL PP "
                "ON PP.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL "
                "LEFT JOIN KAPRO_AGR.PROPRIEDADE_RURAL AP "
                "ON AP.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL "
                "JOIN KAPRO_FIN.CEP FC ON FC.CEP = NVL(PP.CEP, NVL(AP.CEP, FO.CEP)) "
                "JOIN KAPRO_FIN.CIDADE FCI ON FCI.ID_CIDADE = FC.CODIGO_CIDADE "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "JOIN KAPRO_FIN.CEP EC ON EC.CEP = E.CEP "
                "JOIN KAPRO_FIN.CIDADE ECI ON ECI.ID_CIDADE = EC.CODIGO_CIDADE "
                "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT CL.NUMERO FROM KAPRO.CLAUSULA_IN CL "
                "WHERE CL.CHAVE = 1) AND EXISTS (SELECT 1 FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS "
                "WHERE TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) "
                "ORDER BY LPAD(N.NOTA_SAIDA, 20, '0') /*PRG #8110*/",
                {}))
      cabecalhos.push_back(Cabecalho(Num(n, "SEQUENCIAL_NOTA_SAIDA")));
    return cabecalhos;
  }

  // The ICMS group observations of the invoice; the returned invoices add no lead.
  std::string ObservacoesExtras(const LinhaNFe& cabecalho) override {
    // The groups come from the outgoing invoice itself, so a single call is enough and no
    // duplicates are removed here.
    std::string texto;
    for (const std::string& g :
         ObservacoesGrupoICMS(conn_, Variant(std::stod(cabecalho.at("SEQUENCIAL_NOTA")))))
      texto += g + " ";
    // The references are read only to decide on trimming: with at least one the text is trimmed,
    // and without one it keeps the blank after its last observation.
    return Referenciadas(cabecalho).empty() ? texto : Apara(texto);
  }

  std::vector<LinhaNFe> Referenciadas(const LinhaNFe& cabecalho) override {
    std::vector<LinhaNFe> referencias;
    // Lists the inbound invoices tied to the return record, ordered by their key. State and CNPJ
    // come from the company issuing the return, not from the supplier. Series "001" becomes "1",
    // and one without digits is left for `Referencia` to write as 1.
    for (const Valores& r :
         Linhas(conn_,
                "SELECT NE.CHAVE_ACESSO_NFE, NE.DATA_EMISSAO, NE.SERIE, NE.NOTA_ENTRADA NUMERO, "
                "E.UF, "
                "E.CGC FROM KAPRO_MAT.NOTA_DEVOLUCAO D "
                "JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R ON R.ID_NOTA_DEVOLUCAO = "
                "D.ID_NOTA_DEVOLUCAO "
                "JOIN KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = "
                "R.SEQUENCIAL_NOTA_ENTRADA "
                "JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "WHERE D.SEQUENCIAL_NOTA_SAIDA = :nota "
                "ORDER BY R.SEQUENCIAL_NOTA_ENTRADA /*PRG #8110*/",
                {{"nota", Variant(std::stod(cabecalho.at("SEQUENCIAL_NOTA")))}}))
      referencias.push_back(
          Referencia(r, "D", SerieDigitos(Txt(r, "SERIE")), SoNumeros(Txt(r, "CGC"))));
    return referencias;
  }

  // The cattle returned, then the materials, of the return record's inbound invoices.
  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    // The test here is on the invoice's ICMS value, not on its base as in the customer kind: when
    // no ICMS is charged, all items get base "0.00" even if their rows store one.
    const bool semBase = cabecalho.at("vICMS") == "0.00";
    // This id and "OPERACAO" are not read again from the database: `Cabecalho` puts them in the
    // header for this method. A header without them makes `at` throw.
    const Variant devolucao(std::stod(cabecalho.at("ID_NOTA_DEVOLUCAO")));
    const std::string operacao = cabecalho.at("OPERACAO");
    std::vector<LinhaNFe> itens;
    // The join with the return's inbound invoices leaves out items whose invoice is no longer tied
    // to the return, and supplies the order by invoice.
    for (const Valores& i :
         Linhas(conn_,
                "SELECT G.* FROM KAPRO_PEC.ITEM_NOTA_DEVOLUCAO G "
                "JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R ON R.ID_NOTA_DEVOLUCAO = "
                "G.ID_NOTA_DEVOLUCAO AND R.SEQUENCIAL_NOTA_ENTRADA = G.SEQUENCIAL_NOTA_ENTRADA "
                "WHERE G.ID_NOTA_DEVOLUCAO = :d "
                "ORDER BY R.SEQUENCIAL_NOTA_ENTRADA, G.ID_ITEM_NOTA_DEVOLUCAO /*PRG #8110*/",
                {{"d", devolucao}})) {
      const double quantidade = Num(i, "QUANTIDADE");
      // Cattle rows are written without a product code or an operation of their own, so both come
      // from the invoice's operation: "5202" gives product "CFOP5202" and CFOP "5202". The total
      // is the stored one, not quantity times unit value.
      itens.push_back(ItemDevolvido(
          i, itens.size() + 1,
          {"CFOP" + operacao, Branco(SemQuebras(Txt(i, "DESCRICAO"))), operacao,
           Branco(Txt(i, "UNIDADE")), quantidade, Num(i, "VALOR_UNITARIO"), Num(i, "VALOR_TOTAL")},
          semBase, quantidade, quantidade));
    }
    // Materials continue the numbering of the same list: after three cattle items the first
    // material is number 4.
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.*, M.DESCRICAO MATERIAL FROM KAPRO_MAT.ITEM_NOTA_DEVOLUCAO I "
                "JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R ON R.ID_NOTA_DEVOLUCAO = "
                "I.ID_NOTA_DEVOLUCAO AND R.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA "
                "JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
                "WHERE I.ID_NOTA_DEVOLUCAO = :d "
                "ORDER BY R.SEQUENCIAL_NOTA_ENTRADA, I.ID_ITEM_NOTA_DEVOLUCAO /*PRG #8110*/",
                {{"d", devolucao}})) {
      // Here the total is computed and rounded to cents, unlike the cattle's: 7 units at 1.234
      // make 8.638, written as 8.64. The CFOP comes from each material's own operation.
      const double quantidade = Num(i, "QUANTIDADE"), unitario = Num(i, "VALOR_UNITARIO");
      itens.push_back(ItemDevolvido(
          i, itens.size() + 1,
          {FormatFloat("0", Num(i, "CODIGO_MATERIAL")), Branco(Inicio(Txt(i, "MATERIAL"), 120)),
           Inicio(SoNumeros(FormatFloat("0", Num(i, "CODIGO_NATUREZA_OPERACAO"))), 4),
           Branco(Txt(i, "CODIGO_UNIDADE_DIGITADA")), quantidade, unitario,
           Arredonda(2, quantidade * unitario)},
          semBase, quantidade, quantidade));
    }
    return itens;
  }

  // Goods sent back to a supplier create no instalments either.
  DuplicatasNFe Duplicatas(const LinhaNFe&, const std::string&) override { return {}; }

  bool RecuperaIPI() override { return ConfiguracaoRecuperaIPI(conn_); }

 private:
  LinhaNFe Cabecalho(double chave);

  db::Connection& conn_;
};

LinhaNFe FonteDevolucaoEntrada::Cabecalho(double chave) {
  // The transport data is that of the return record. Its columns get the suffix _DEVOLUCAO so that
  // they cannot be mixed up with equally named columns of N.* in a row keyed by column name. The
  // shared totals are a piece of the select list written for the alias N; the text after them
  // supplies the next comma. OPERACAO takes the highest operation code when the tax lines hold
  // several.
  const Valores n = Linha(
      conn_,
      "SELECT N.*, N.NOTA_SAIDA NUMERO, D.ID_NOTA_DEVOLUCAO, D.CODIGO_FORNECEDOR FORNECEDOR, "
      "D.TIPO_FRETE TIPO_FRETE_DEVOLUCAO, D.SEQUENCIAL_TRANSPORTADORA TRANSPORTADORA_DEVOLUCAO, "
      "D.PLACA_VEICULO PLACA_DEVOLUCAO, D.UF_PLACA UF_PLACA_DEVOLUCAO, "
      "D.QUANTIDADE_VOLUMES VOLUMES_DEVOLUCAO, D.ESPECIE_VOLUMES ESPECIE_DEVOLUCAO, "
      "D.PESO_LIQUIDO PESO_LIQUIDO_DEVOLUCAO, D.PESO_BRUTO PESO_BRUTO_DEVOLUCAO, " +
          std::string(kTotaisNotaSaida) +
          ", (SELECT MAX(TS.CODIGO_NATUREZA_OPERACAO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS "
          "WHERE TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) OPERACAO, "
          "PA.VERSAO_XML_NFE, PA.IDENTIFICACAO_AMBIENTE_NFE, PA.FORMATO_IMPRESSAO_DANFE, "
          "PA.VERSAO_PROCESSO_EMISSAO_NFE, PA.EXIBE_VALOR_FRETE_NFE, PA.EXIBE_PESO_NFE_SAIDA, "
          "PA.CASA_DECIMAL_PESO_NFE "
          "FROM KAPRO_MAT.NOTA_SAIDA N "
          "JOIN KAPRO_MAT.NOTA_DEVOLUCAO D ON D.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA "
          "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
          "WHERE N.SEQUENCIAL_NOTA_SAIDA = :nota /*PRG #8110*/",
      {{"nota", Variant(chave)}});
  const Valores e = Empresa(conn_, Campo(n, "CODIGO_EMPRESA"));
  const Valores f = Linha(conn_,
                          "SELECT FO.* FROM KAPRO_MAT.FORNECEDOR FO "
                          "WHERE FO.CODIGO_FORNECEDOR = :f /*PRG #8110*/",
                          {{"f", Campo(n, "FORNECEDOR")}});
  // A return that names a rural property goes to the property (the livestock one first, else
  // the agricultural one): its registration and address stand in for the supplier's.
  const Variant& idPropriedade = Campo(n, "ID_PROPRIEDADE_RURAL");
  // Decides more than the two reads below: the house number and the town's name also depend on it.
  const bool propriedade = !idPropriedade.IsNullOrEmpty();
  // Without a property it gives an empty row and runs no query, so the lookups below fall through
  // to the supplier. The table name is joined into the text because a bind parameter cannot stand
  // for a table.
  const auto le = [&](const char* tabela) {
    return propriedade ? Linha(conn_,
                               std::string("SELECT P.* FROM ") + tabela +
                                   " P WHERE P.ID_PROPRIEDADE_RURAL = :p /*PRG #8110*/",
                               {{"p", idPropriedade}})
                       : Valores{};
  };
  // The same id is looked up in both tables, as the invoice does not say which kind of property it
  // names.
  const Valores pec = le("KAPRO_PEC.PROPRIEDADE_RURAL"), agr = le("KAPRO_AGR.PROPRIEDADE_RURAL");
  // Returns the first value that is not blank, already trimmed, or an empty text when all are
  // blank: "", "  ", " 15 " gives "15". The order of the arguments is therefore the order of
  // preference.
  const auto primeiro = [](std::initializer_list<std::string> valores) {
    for (const std::string& v : valores)
      if (!Apara(v).empty()) return Apara(v);
    return std::string();
  };
  const std::string cep = primeiro({Txt(pec, "CEP"), Txt(agr, "CEP"), Txt(f, "CEP")});
  // The town follows the postal code chosen above, so the code, the state and the postal code
  // written for the recipient belong together.
  const Valores cidade = Linha(conn_,
                               "SELECT CI.CODIGO_MUNICIPIO_IBGE, CI.UF, CI.DESCRICAO "
                               "FROM KAPRO_FIN.CEP CE "
                               "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                               "WHERE CE.CEP = :cep /*PRG #8110*/",
                               {{"cep", Variant(cep)}});

  LinhaNFe h;
  h["SEQUENCIAL_NOTA"] = FormatFloat("0", chave);
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["ID_NOTA_DEVOLUCAO"] = FormatFloat("0", Num(n, "ID_NOTA_DEVOLUCAO"));
  // Cut to the first four digits, so 520201 becomes "5202"; empty when no tax line holds an
  // operation.
  h["OPERACAO"] = Campo(n, "OPERACAO").IsNullOrEmpty()
                      ? std::string()
                      : Inicio(SoNumeros(FormatFloat("0", Num(n, "OPERACAO"))), 4);
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE_DEVOLUCAO");
  Identificacao(n, e, chave, "55", h);
  // The names come from the invoice's tax lines, the same rows that supply OPERACAO, and not from
  // the returned items.
  NaturezaOperacao(conn_,
                   "SELECT DISTINCT NO.NOME FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS, "
                   "KAPRO_MAT.NATUREZA_OPERACAO NO WHERE "
                   "TS.SEQUENCIAL_NOTA_SAIDA = :nota AND "
                   "NO.CODIGO_NATUREZA_OPERACAO = TS.CODIGO_NATUREZA_OPERACAO "
                   "ORDER BY NO.NOME /*PRG #8110*/",
                   chave, h);
  h["indPag"] = "0";
  h["dSaiEnt"] = Data(n, "DATA_SAIDA");
  h["tpNF"] = "1";

  // Recipient: the supplier (or its property), at the town of the postal code written.
  const std::string pessoa = Txt(f, "TIPO_PESSOA");
  // Name, CPF/CNPJ and telephone stay the supplier's even when a property receives the goods.
  h["xNomedest"] = Branco(Txt(f, "RAZAO_SOCIAL"));
  h["IEdest"] = Inscricao(primeiro({Txt(pec, "INSCRICAO_PRODUTOR"), Txt(agr, "INSCRICAO_ESTADUAL"),
                                    Txt(f, "INSCRICAO_ESTADUAL")}));
  h["ISUF"] = " ";
  h["TAG_E02_03"] = pessoa == "J" ? "02" : "03";
  // The length must agree with the tag above: 14 digits for "02", 11 for "03". Zero-filling
  // restores digits lost in storage, so 1234567890 becomes "01234567890" for a person.
  h["CNPJdest"] = Documento(Txt(f, "CGC"), pessoa == "J" ? 14 : 11);
  h["xLgrdest"] =
      Branco(primeiro({Txt(pec, "ENDERECO"), Txt(agr, "ENDERECO"), Txt(f, "ENDERECO")}));
  // With a property the supplier's number is not used, since it would be attached to another
  // street. Only the livestock property supplies one; an agricultural property is written with
  // "SN".
  const std::string numero = Apara(propriedade ? Txt(pec, "NUMERO") : Txt(f, "NUMERO"));
  h["nrodest"] = numero.empty() ? "SN" : numero;
  h["xCpldest"] = " ";
  // For an agricultural property the address complement takes the place of the district.
  const std::string bairro =
      primeiro({Txt(pec, "BAIRRO"), Txt(agr, "COMPLEMENTO"), Txt(f, "BAIRRO")});
  h["xBairrodest"] = bairro.empty() ? "-" : bairro;
  h["cMundest"] = FormatFloat("0", Num(cidade, "CODIGO_MUNICIPIO_IBGE"));
  // For a property the name is that of the postal code's town; for the supplier it is the city in
  // its own registration, while the town code comes from the postal code in both cases.
  h["xMundest"] =
      Branco(Iniciais(Apara(propriedade ? Txt(cidade, "DESCRICAO") : Txt(f, "CIDADE"))));
  h["UFdest"] = Branco(Txt(cidade, "UF"));
  h["CEPdest"] = Branco(SemCaracteres(cep, "-"));
  h["cPaisdest"] = "1058";
  h["xPaisdest"] = "BRASIL";
  h["fonedest"] = Telefone(Txt(f, "FONE"));

  // Totals.
  Totais(n, "DESCONTO_VALOR", "VALOR_IPI", h);

  // Transport: the return record's carrier, or the supplier or the issuer for one without CNPJ.
  h["modFrete"] = h["TIPO_FRETE"] == "C" ? "0" : "1";
  // If the supplier stands in for the carrier, it does so with its own registered city, even when
  // the goods go to a property.
  Transportador(conn_, Campo(n, "TRANSPORTADORA_DEVOLUCAO"), h["TIPO_FRETE"], f, Txt(f, "CIDADE"),
                e, h);
  // Hyphens and blanks are removed, so "ABC-1234" becomes "ABC1234".
  h["placa"] = Branco(SemCaracteres(Txt(n, "PLACA_DEVOLUCAO"), "- "));
  h["UF_placa"] = Branco(Txt(n, "UF_PLACA_DEVOLUCAO"));
  h["RNTC"] = " ";
  // Written as a whole number, unlike the customer kind, which keeps decimals.
  h["qVol"] = Campo(n, "VOLUMES_DEVOLUCAO").IsNullOrEmpty()
                  ? " "
                  : FormatFloat("0", Num(n, "VOLUMES_DEVOLUCAO"));
  h["esp"] = Branco(Txt(n, "ESPECIE_DEVOLUCAO"));
  h["marca"] = " ";
  h["nVol"] = " ";
  // Same treatment as in the customer kind, but with the return record's weights and the parameter
  // for outgoing invoices.
  for (const auto& [campo, coluna] :
       {std::pair{"pesoL", "PESO_LIQUIDO_DEVOLUCAO"}, {"pesoB", "PESO_BRUTO_DEVOLUCAO"}}) {
    const std::string peso = Peso(n, coluna, "EXIBE_PESO_NFE_SAIDA");
    h[campo] = peso.empty() ? " " : peso;
  }

  // Additional information.
  h["infAdFisco"] = Apara(Inicio(SemQuebras(Txt(n, "OBSERVACOES")), 255));
  // The two texts are trimmed before being joined, so that each full stop directly follows its
  // text: "Lote 12" and "Ver pedido" give "Lote 12. Ver pedido.". Line breaks are removed from the
  // joined result.
  h["infCpl"] = SemQuebras(Apara(Txt(n, "OBSERVACOES_CORPO")) + ". " +
                           Apara(Txt(n, "OBSERVACOES_ADICIONAIS")) + ".");
  return h;
}
// The ICMS, IPI, PIS and COFINS fields of a cattle purchase's item row, as the inbound items

}  // namespace

// The class is local to this file, so other code can create it only here and sees it as a
// `FonteNFe`. The caller owns the source but must keep `conn` alive for as long as it uses it.
std::unique_ptr<FonteNFe> CriaFonteDevolucaoSaida(db::Connection& conn) {
  return std::make_unique<FonteDevolucaoSaida>(conn);
}

// The same contract holds here: the result is owned by the caller, the connection is only
// borrowed.
std::unique_ptr<FonteNFe> CriaFonteDevolucaoEntrada(db::Connection& conn) {
  return std::make_unique<FonteDevolucaoEntrada>(conn);
}

}  // namespace kapro::nfe_fontes
