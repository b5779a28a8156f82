// The NF-e text queries of a cattle purchase ("FE").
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

// hold them: the base 0 when `semBase`, the ST values only with an ST modality.
void ImpostosItemGado(const Valores& i, bool semBase, double quantidade, LinhaNFe& item) {
  // The code is brought to three characters and loses the first, so "140" gives "40". An empty one
  // must be caught before that and gives "40" as well.
  const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
  // The presence of an ST modality decides, not the amounts: with a null modality the ST fields
  // are blank even if the row stores values.
  const bool st = !Campo(i, "MODALIDADE_BASE_CALCULO_ST").IsNullOrEmpty();
  const double reducao = Num(i, "REDUCAO_ICMS");
  item["orig"] = "0";
  item["CST"] = situacao.empty() ? "40" : CompletaZeros(situacao, 3).substr(1);
  // The default applies to null alone; a stored modality of 0 stays "0".
  item["modBC"] = Campo(i, "MODALIDADE_BASE_CALCULO").IsNullOrEmpty()
                      ? "3"
                      : FormatFloat("0", Num(i, "MODALIDADE_BASE_CALCULO"));
  // A zero reduction is written as a blank, so "0.00" doesn't appear in this field.
  item["pRedBC"] = reducao == 0 ? " " : Decimais(reducao, 2);
  // semBase replaces just the base; rate and value below still come from the row.
  item["vBC"] = semBase ? "0.00" : Decimais(Num(i, "BASE_CALCULO_ICMS"), 2);
  item["pICMS"] = Decimais(Num(i, "ALIQUOTA_ICMS_NFE"), 2);
  item["vICMS"] = Decimais(Num(i, "VALOR_ICMS_NFE"), 2);
  item["modBCST"] = st ? FormatFloat("0", Num(i, "MODALIDADE_BASE_CALCULO_ST")) : " ";
  item["pMVast"] = " ";
  item["pRedBCST"] = " ";
  item["vBCST"] = st ? Decimais(Num(i, "BASE_CALCULO_ICMS_ST"), 2) : " ";
  item["pICMSST"] = st ? Decimais(Num(i, "ALIQUOTA_ICMS_ST"), 2) : " ";
  item["vICMSST"] = st ? Decimais(Num(i, "VALOR_ICMS_ST"), 2) : " ";
  item["CST_IPI"] = CodigoSituacao(i, "SITUACAO_TRIBUTARIA_IPI", "52");
  item["vIPI"] = Decimais(Num(i, "VALOR_IPI_NFE"), 2);
  item["vBCIPI"] = Decimais(Num(i, "BASE_CALCULO_IPI"), 2);
  item["pIPI"] = Decimais(Num(i, "ALIQUOTA_IPI_NFE"), 2);
  Enquadramento(item);
  // Takes the quantity from the caller instead of the row, because for described items it may
  // really be the weight.
  PisCofins(i, quantidade, item);
}

// The carrier, plate and payment indicator one cattle receipt, or an invoice without
// settlement, gives.
struct CandidatoTransporte {
  // Keyed by the header's own field names, so Cabecalho can copy the entries across without a
  // translation.
  LinhaNFe campos;  // CPF_CNPJ_TRANS, xNome_TRANS, IE_TRANS, xEnder_TRANS, xMun_TRANS, UF_TRANS
  // indPag is computed once per invoice, so all candidates of one invoice carry the same value.
  std::string placa, ufPlaca, indPag;
};

// Kind "FE": a cattle purchase, the inbound invoice of a livestock settlement (or of none): the
// cattle supplier is the recipient, its items the species and described items of the invoice
// and the ICMS its settlement paid at the origin.
class FonteFaturamentoEntrada : public FonteNFe {
 public:
  explicit FonteFaturamentoEntrada(db::Connection& conn) : conn_(conn) {}

  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    return SelecionadaEntrada(conn_, chave);
  }

  // As with the other inbound invoices, the keys must already be in KAPRO.CLAUSULA_IN under CHAVE
  // 1. The supplier is an inner join here, so an invoice without one gives no header; the same
  // holds when the company's postal code doesn't lead to a city. The recipient's postal code isn't
  // tested, because Cabecalho can work without it.
  std::vector<LinhaNFe> Cabecalhos() override {
    std::vector<LinhaNFe> cabecalhos;
    // Padding the number with zeros makes the text order numeric: "9" becomes "00...09" and sorts
    // before "10".
    for (const Valores& n :
         Linhas(conn_,
                "SELECT N.SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA N "
                "JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
                "JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "JOIN KAPRO_FIN.CEP EC ON EC.CEP = E.CEP "
                "JOIN KAPRO_FIN.CIDADE ECI ON ECI.ID_CIDADE = EC.CODIGO_CIDADE "
                "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (SELECT CI2.NUMERO FROM KAPRO.CLAUSULA_IN CI2 "
                "WHERE CI2.CHAVE = 1) ORDER BY LPAD(N.NOTA_ENTRADA, 20, '0') /*PRG #8110*/",
                {}))
      cabecalhos.push_back(Cabecalho(Num(n, "SEQUENCIAL_NOTA_ENTRADA")));
    return cabecalhos;
  }

  std::vector<LinhaNFe> Referenciadas(const LinhaNFe&) override { return {}; }
  DuplicatasNFe Duplicatas(const LinhaNFe&, const std::string&) override { return {}; }

  // The ICMS group's observations for the invoice's return nature, the producer invoices'
  // total and the settlement's instalments.
  std::string ObservacoesExtras(const LinhaNFe& cabecalho) override {
    // The method works from the header's text alone. SEQUENCIAL_NOTA and CODIGO_EMPRESA must be
    // numeric, since stod throws on an empty string; the identifiers that may be missing are
    // tested with empty() before they are converted.
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    std::string texto;
    // DISTINCT keeps an observation shared by several lines of the ICMS group from being repeated.
    // Line breaks are removed from each one, and each ends with a semicolon and two spaces.
    for (const Valores& o :
         Linhas(conn_,
                "SELECT DISTINCT G.OBSERVACAO FROM KAPRO_PEC.PARAMETROS P "
                "JOIN KAPRO_VEN.ITEM_GRUPO_ICMS G "
                "ON G.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS "
                "WHERE P.CODIGO_EMPRESA = :empresa AND "
                "G.CODIGO_NATUREZA_OPERACAO = KAPRO_MAT.NATUREZA_DEVOLUCAO(:nota) "
                "AND G.OBSERVACAO IS NOT NULL ORDER BY 1 /*PRG #8110*/",
                {{"empresa", Variant(std::stod(cabecalho.at("CODIGO_EMPRESA")))}, {"nota", nota}}))
      texto += SemQuebras(Txt(o, "OBSERVACAO")) + "; " + " ";
    const std::string ordem = cabecalho.at("ID_ORDEM_COMPRA_GADO");
    const std::string propriedade = cabecalho.at("ID_PROPRIEDADE_RURAL");
    if (!ordem.empty()) {
      // EXISTS restricts the sum to producer invoices that share at least one species with this
      // invoice, and counts each once: an invoice of 1000 with two matching species adds 1000,
      // where a join would add 2000. A null property matches nothing in the comparison, so the
      // count is 0 and no total is written.
      const Valores total = Linha(
          conn_,
          "SELECT COUNT(*) NOTAS, SUM(P.VALOR_TOTAL) TOTAL FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR P "
          "WHERE P.ID_ORDEM_COMPRA_GADO = :ordem AND P.ID_PROPRIEDADE_RURAL = :propriedade AND "
          "EXISTS (SELECT 1 FROM KAPRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR IP "
          "JOIN KAPRO_PEC.ITEM_ESPECIE_NOTA IE ON IE.ID_ESPECIE = IP.ID_ESPECIE "
          "WHERE IP.ID_NOTA_FISCAL_PRODUTOR = P.ID_NOTA_FISCAL_PRODUTOR AND "
          "IE.SEQUENCIAL_NOTA_ENTRADA = :nota) /*PRG #8110*/",
          {{"ordem", Variant(std::stod(ordem))},
           {"propriedade", propriedade.empty() ? Variant::Null() : Variant(std::stod(propriedade))},
           {"nota", nota}});
      if (Num(total, "NOTAS") > 0) texto += "Total NFP.: " + Brasileiro(Num(total, "TOTAL")) + ";";
    }
    const std::string acerto = cabecalho.at("ID_ACERTO");
    if (!acerto.empty()) {
      // Collected apart from the main text so that the heading appears just when there is an
      // instalment to list.
      std::string parcelas;
      // The inner join leaves out payment forms that have no payable title. The rest are listed by
      // due date, and by their own key when dates are equal.
      for (const Valores& p : Linhas(
               conn_,
               "SELECT T.VALOR_TITULO, T.DATA_VENCIMENTO FROM KAPRO_PEC.ACERTO_FORMA_PAGAMENTO A "
               "JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
               "A.SEQUENCIAL_TITULO_PAGAR WHERE A.ID_ACERTO = :acerto "
               "ORDER BY T.DATA_VENCIMENTO, A.ID_ACERTO_FORMA_PAGAMENTO /*PRG #8110*/",
               {{"acerto", Variant(std::stod(acerto))}}))
        parcelas += " Vlr.: " + Brasileiro(Num(p, "VALOR_TITULO")) + " Venc.: " +
                    FormatDateTime("dd/mm/yyyy", Campo(p, "DATA_VENCIMENTO").AsDateTime()) + ";";
      if (!parcelas.empty()) texto += " Desdobramento da(s) NPR(s).:" + parcelas;
    }
    return texto;
  }

  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    // A zero base in the header forces a zero base on the species and described items; the origin
    // ICMS item further down keeps its own.
    const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
    // One operation serves the whole invoice, and MAX chooses it when the tax lines differ. No tax
    // type is filtered here, so a line of any tax can supply it.
    const Variant operacao = conn_.SelectValue(
        "SELECT MAX(CODIGO_NATUREZA_OPERACAO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :nota /*PRG #8110*/",
        {nota});
    const std::string cfop =
        operacao.IsNullOrEmpty() ? " " : Inicio(SoNumeros(FormatFloat("0", operacao.AsFloat())), 4);
    std::vector<LinhaNFe> itens;
    // Builds the part common to the three kinds of item and leaves the tax fields to the caller.
    // The number is the current size of the list plus one, so each item has to be pushed before
    // the next is built; two built in a row would get the same nItem.
    const auto produto = [&](const std::string& codigo, const std::string& descricao,
                             const std::string& ncm, const std::string& unidade, double quantidade,
                             double unitario, double total) {
      LinhaNFe item = {
          {"nItem", std::to_string(itens.size() + 1)},
          {"infAdProd", " "},
          {"cProd", codigo},
          {"cEAN", " "},
          {"xProd", Branco(descricao)},
          {"NCM", ncm},
          {"EX_TIPI", " "},
          {"genero", " "},
          {"CFOP", cfop},
          {"uCom", Branco(unidade)},
          {"qCom", Decimais(quantidade, 4)},
          {"vUnCom", Decimais(unitario, 4)},
          {"vProd", Decimais(total, 2)},
          {"cEANtrib", " "},
          {"qTrib", Decimais(quantidade, 4)},
          {"vUnTrib", Decimais(unitario, 4)},
          {"vFrete", " "},
          {"vSeg", " "},
          {"vDesc", " "},
      };
      item["uTrib"] = item["uCom"];
      return item;
    };
    // The row must expose CODIGO_NCM under that alias, as both item queries do. Dots are removed
    // before the length is completed, so "0102.29.90" counts as eight characters.
    const auto ncm = [](const Valores& i) {
      return CompletaZeros(SemCaracteres(Txt(i, "CODIGO_NCM"), "."), 8);
    };
    // The fiscal classification hangs on the species' group, not on the species. Both steps are
    // left joins, so a species without group or classification still gives an item.
    for (const Valores& i : Linhas(
             conn_,
             "SELECT I.*, ES.DESCRICAO ESPECIE, CF.CODIGO_NCM FROM KAPRO_PEC.ITEM_ESPECIE_NOTA I "
             "JOIN KAPRO_PEC.ESPECIE ES ON ES.ID_ESPECIE = I.ID_ESPECIE "
             "LEFT JOIN KAPRO_PEC.GRUPO_ESPECIE G ON G.ID_GRUPO_ESPECIE = ES.ID_GRUPO_ESPECIE "
             "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
             "ON CF.ID_CLASSIFICACAO_FISCAL = G.ID_CLASSIFICACAO_FISCAL "
             "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota ORDER BY I.ID_ITEM_ESPECIE_NOTA "
             "/*PRG #8110*/",
             {{"nota", nota}})) {
      const std::string unidade = Apara(Txt(i, "UNIDADE"));
      const double quantidade = Num(i, "QUANTIDADE");
      // The unit falls back to "CB" here; described items have no such default and show a blank.
      LinhaNFe item = produto(FormatFloat("0", Num(i, "ID_ESPECIE")), Txt(i, "ESPECIE"), ncm(i),
                              unidade.empty() ? "CB" : unidade, quantidade,
                              Num(i, "VALOR_UNITARIO"), Num(i, "VALOR_TOTAL"));
      ImpostosItemGado(i, semBase, quantidade, item);
      itens.push_back(std::move(item));
    }
    // Described items follow the species in the same list, so their numbers continue: after three
    // species items the first one is 4.
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.*, CF.CODIGO_NCM FROM KAPRO_PEC.ITEM_DESCRICAO_NOTA I "
                "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
                "ON CF.ID_CLASSIFICACAO_FISCAL = I.ID_CLASSIFICACAO_FISCAL "
                "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota ORDER BY I.ID_ITEM_DESCRICAO_NOTA "
                "/*PRG #8110*/",
                {{"nota", nota}})) {
      // An item sold by weight has no quantity, so its weight stands in: quantity 0 and weight 350
      // give qCom 350. The same figure feeds the PIS and COFINS fields.
      const double quantidade = Num(i, "QUANTIDADE") == 0 ? Num(i, "PESO") : Num(i, "QUANTIDADE");
      // The total column is VALOR_TOTAL_ITEM in this table, not VALOR_TOTAL as for the species.
      LinhaNFe item = produto(FormatFloat("0", Num(i, "ID_ITEM_DESCRICAO_NOTA")),
                              Inicio(Txt(i, "DESCRICAO"), 120), ncm(i), Txt(i, "UNIDADE"),
                              quantidade, Num(i, "VALOR_UNITARIO"), Num(i, "VALOR_TOTAL_ITEM"));
      ImpostosItemGado(i, semBase, quantidade, item);
      itens.push_back(std::move(item));
    }
    // The ICMS the settlement paid at the origin, at the highest rate of its producer invoices.
    const double origem = std::stod(cabecalho.at("ICMS_ORIGEM"));
    // The header holds the amount with two decimals, so one that rounds to 0.00 adds no item.
    // Without a settlement there is no amount either, and the block is skipped.
    if (origem > 0) {
      // Unlike the total in ObservacoesExtras, this looks at the producer invoices of the order
      // and property without asking for a shared species.
      const Variant aliquota = conn_.SelectValue(
          "SELECT MAX(P.ALIQUOTA_ICMS) FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR P WHERE "
          "P.ID_ORDEM_COMPRA_GADO = :ordem AND P.ID_PROPRIEDADE_RURAL = :propriedade "
          "/*PRG #8110*/",
          {Variant(std::stod(cabecalho.at("ID_ORDEM_COMPRA_GADO"))),
           cabecalho.at("ID_PROPRIEDADE_RURAL").empty()
               ? Variant::Null()
               : Variant(std::stod(cabecalho.at("ID_PROPRIEDADE_RURAL")))});
      // With no rate found the item is still issued, with a rate and an ICMS value of zero.
      const double taxa = aliquota.IsNullOrEmpty() ? 0 : aliquota.AsFloat();
      const Variant natureza =
          conn_.SelectValue("SELECT KAPRO_MAT.F_NATUREZA_OPERACAO(:nota) /*PRG #8110*/", {nota});
      // The product code is the text "CFOP" followed by the operation the database function
      // returns, for example "CFOP1102"; the CFOP field itself keeps the operation shared by the
      // other items. The quantity is 1, so unit price and total both equal the amount paid.
      LinhaNFe item =
          produto("CFOP" + (natureza.IsNullOrEmpty() ? std::string()
                                                     : FormatFloat("0", natureza.AsFloat())),
                  "DESPESAS ACESSORIAS-ADICIONAL DE CUSTO", " ", "UN", 1, origem, origem);
      // The amount paid becomes the base and the tax is worked out from it: 1000 at a rate of 12
      // gives vBC 1000.00 and vICMS 1000 x 12 / 100 = 120.00.
      for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, std::string>>{
               {"orig", "0"},
               {"CST", "00"},
               {"modBC", "3"},
               {"vBC", Decimais(origem, 2)},
               {"pICMS", Decimais(taxa, 2)},
               {"vICMS", Decimais(origem * taxa / 100, 2)},
               {"CST_IPI", "02"},
               {"CST_PIS", "07"},
               {"CST_CONFINS", "07"}})
        item[campo] = valor;
      // No table row stands behind this item, so ImpostosItemGado can't fill it; the fields it
      // would have written and that aren't set above are blanked here.
      for (const char* campo :
           {"pRedBC",     "modBCST", "pMVast",  "pRedBCST",       "vBCST",
            "pICMSST",    "vICMSST", "vIPI",    "vBCIPI",         "pIPI",
            "vBC_PIS",    "pPIS",    "vPIS",    "qBCProd",        "vAliqProd",
            "vBC_COFINS", "pCOFINS", "vCOFINS", "qBCProd_COFINS", "vAliqProd_COFINS"})
        item[campo] = " ";
      Enquadramento(item);
      itens.push_back(std::move(item));
    }
    return itens;
  }

  bool RecuperaIPI() override { return ConfiguracaoRecuperaIPI(conn_); }

 private:
  LinhaNFe Cabecalho(double chave);
  std::vector<CandidatoTransporte> Candidatos(const Valores& n);

  // Held by reference: whoever creates the source must keep the connection open and alive while it
  // is in use.
  db::Connection& conn_;
};

// One candidate per cattle receipt of the settlement's purchase order with a carrier, or for an
// invoice without settlement one with its own carrier.
std::vector<CandidatoTransporte> FonteFaturamentoEntrada::Candidatos(const Valores& n) {
  // This test picks the origin of everything below. With a settlement, the plate, payment terms
  // and carriers come from its weighings, payment forms and receipts; without one, from the
  // invoice itself.
  const bool acerto = !Campo(n, "ID_ACERTO").IsNullOrEmpty();
  // Ordered so that the earliest weighing with a plate comes first, the key deciding between
  // weighings of the same date.
  const Valores pesagem = acerto ? Linha(conn_,
                                         "SELECT PLACA_CAMINHAO, UF_PLACA FROM "
                                         "KAPRO_PEC.PESAGEM_GADO WHERE ID_ORDEM_COMPRA_GADO = "
                                         ":ordem AND PLACA_CAMINHAO IS NOT NULL ORDER BY "
                                         "DATA_PESAGEM, ID_PESAGEM_GADO /*PRG #8110*/",
                                         {{"ordem", Campo(n, "ID_ORDEM_COMPRA_GADO")}})
                                 : Valores{};
  // 2 without instalments (or payment term), 0 when their days add up to 0, else 1.
  const Valores dias =
      acerto ? Linha(conn_,
                     "SELECT COUNT(*) PARCELAS, SUM(FP.DIAS) DIAS FROM "
                     "KAPRO_PEC.ACERTO_FORMA_PAGAMENTO A LEFT JOIN KAPRO_MAT.FORMA_PAGAMENTO FP "
                     "ON FP.CODIGO_FORMA_PAGAMENTO = A.CODIGO_FORMA_PAGAMENTO WHERE A.ID_ACERTO = "
                     ":acerto /*PRG #8110*/",
                     {{"acerto", Campo(n, "ID_ACERTO")}})
             : Linha(conn_,
                     "SELECT COUNT(*) PARCELAS, SUM(P.DIAS) DIAS FROM KAPRO_VEN.PARCELA_CONDICAO P "
                     "WHERE P.CODIGO_CONDICAO_PAGAMENTO = :condicao /*PRG #8110*/",
                     {{"condicao", Campo(n, "CODIGO_CONDICAO_PAGAMENTO")}});
  // The days are added up, not looked at one by one: instalments of 0 and 30 days sum to 30 and
  // give "1", a single one of 0 days gives "0". The number of instalments must be tested first,
  // because without any the days have no meaning.
  const std::string indPag = Num(dias, "PARCELAS") == 0 ? "2" : Num(dias, "DIAS") == 0 ? "0" : "1";
  // Ends just before the comparison, with a trailing space, so that each branch below can append
  // its own condition.
  const std::string transportadoras =
      "SELECT T.*, EN.TIPO_ENTIDADE FROM KAPRO_VEN.TRANSPORTADORA T LEFT JOIN KAPRO_VEN.ENTIDADE "
      "EN ON EN.ID_ENTIDADE = T.ID_ENTIDADE WHERE T.SEQUENCIAL_TRANSPORTADORA ";
  // The IN condition returns a carrier once however many receipts of the order name it, so
  // repeated trips don't add candidates. An invoice without settlement and without carrier
  // compares with null, matches nothing and leaves the list empty, a case Cabecalho handles.
  const std::vector<Valores> ts =
      acerto
          ? Linhas(conn_,
                   transportadoras +
                       "IN (SELECT R.SEQUENCIAL_TRANSPORTADORA FROM KAPRO_PEC.RECEBIMENTO_GADO R "
                       "WHERE R.ID_ORDEM_COMPRA_GADO = :ordem) /*PRG #8110*/",
                   {{"ordem", Campo(n, "ID_ORDEM_COMPRA_GADO")}})
          : Linhas(conn_, transportadoras + "= :t /*PRG #8110*/",
                   {{"t", Campo(n, "SEQUENCIAL_TRANSPORTADORA")}});
  std::vector<CandidatoTransporte> candidatos;
  for (const Valores& t : ts) {
    CandidatoTransporte c;
    // Street and number are joined into one address. The call has to leave CPF_CNPJ_TRANS in the
    // map, because Cabecalho reads it with at() to compare the candidates.
    CamposTransportador(Txt(t, "TIPO_ENTIDADE") == "J", Txt(t, "CGC"), Txt(t, "RAZAO_SOCIAL"),
                        Txt(t, "INSCRICAO_ESTADUAL"), Txt(t, "ENDERECO") + " " + Txt(t, "NUMERO"),
                        Txt(t, "CIDADE"), Txt(t, "UF"), c.campos);
    const std::string placa = SemCaracteres(Txt(pesagem, "PLACA_CAMINHAO"), " -");
    // With a settlement the weighing's plate stands even when blank, and the invoice's isn't
    // consulted. Without one there is no weighing row, so the plate comes from the invoice. The
    // state below follows the same condition so that it matches the plate.
    c.placa = acerto || !placa.empty() ? placa : SemCaracteres(Txt(n, "PLACA_VEICULO"), " -");
    c.ufPlaca = acerto || !placa.empty() ? Txt(pesagem, "UF_PLACA") : Txt(n, "UF_PLACA");
    c.indPag = indPag;
    candidatos.push_back(std::move(c));
  }
  return candidatos;
}

// Reads the invoice with its settlement, then the company, entity, rancher and property, and
// writes the header group by group. The identifiers stored first aren't just for the document:
// ObservacoesExtras and Itens receive this map alone and start their own queries from them.
// Removing or renaming one makes their at() calls throw.
LinhaNFe FonteFaturamentoEntrada::Cabecalho(double chave) {
  // An invoice may be tied to several settlements; MIN picks the one with the lowest key, so the
  // join can't multiply the row. With none, the AC columns are null and the parts that depend on a
  // settlement are skipped. The parameter columns are read in the same row because Peso finds them
  // there by name.
  const Valores n = Linha(
      conn_,
      "SELECT N.*, N.NOTA_ENTRADA NUMERO, "
      "KAPRO_MAT.F_BASE_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS_NOTA, "
      "KAPRO_MAT.F_VALOR_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS_NOTA, "
      "KAPRO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ST_NOTA, "
      "KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ST_NOTA, "
      "F.ENDERECO FORNECEDOR_ENDERECO, F.BAIRRO FORNECEDOR_BAIRRO, F.UF FORNECEDOR_UF, "
      "(SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TE.CODIGO_TIPO_IMPOSTO = 3) "
      "PIS, (SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND TE.CODIGO_TIPO_IMPOSTO = 4) "
      "COFINS, "
      "F.CEP FORNECEDOR_CEP, F.TIPO_PESSOA, F.ID_ENTIDADE ENTIDADE, "
      "AC.ID_ACERTO, AC.ID_ORDEM_COMPRA_GADO, AC.ICMS_ORIGEM, AC.VALOR_FUNRURAL, "
      "AC.VALOR_ADIANTAMENTO, PP.DESCRICAO_FUNRURAL, PP.FUNRURAL_PESSOA_FISICA, "
      "PA.VERSAO_XML_NFE, PA.IDENTIFICACAO_AMBIENTE_NFE, PA.FORMATO_IMPRESSAO_DANFE, "
      "PA.VERSAO_PROCESSO_EMISSAO_NFE, PA.EXIBE_VALOR_FRETE_NFE, PA.EXIBE_PESO_NFE_ENTRADA, "
      "PA.CASA_DECIMAL_PESO_NFE "
      "FROM KAPRO_MAT.NOTA_ENTRADA N "
      "JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
      "LEFT JOIN KAPRO_PEC.ACERTO AC ON AC.ID_ACERTO = (SELECT MIN(AN.ID_ACERTO) FROM "
      "KAPRO_PEC.ACERTO_NOTA_FISCAL AN WHERE AN.SEQUENCIAL_NOTA_ENTRADA = "
      "N.SEQUENCIAL_NOTA_ENTRADA) "
      "LEFT JOIN KAPRO_PEC.PARAMETROS PP ON PP.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
      "JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
      "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota /*PRG #8110*/",
      {{"nota", Variant(chave)}});
  const Valores e = Empresa(conn_, Campo(n, "CODIGO_EMPRESA"));
  const Valores en = Linha(conn_,
                           "SELECT EN.*, PS.CODIGO_BACEN, PS.NOME PAIS FROM KAPRO_VEN.ENTIDADE EN "
                           "LEFT JOIN KAPRO_FIS.PAIS PS ON PS.ID_PAIS = EN.ID_PAIS "
                           "WHERE EN.ID_ENTIDADE = :e /*PRG #8110*/",
                           {{"e", Campo(n, "ENTIDADE")}});
  // An entity may have more than one rancher record; the order puts the lowest key first.
  const Valores pec = Linha(conn_,
                            "SELECT * FROM KAPRO_PEC.PECUARISTA WHERE ID_ENTIDADE = :e ORDER BY "
                            "ID_PECUARISTA /*PRG #8110*/",
                            {{"e", Campo(n, "ENTIDADE")}});
  // The postal code and city are left joins, so a property whose code isn't registered still
  // supplies street and registration, while its city and state fall back to the entity below.
  const Valores p =
      Campo(n, "ID_PROPRIEDADE_RURAL").IsNullOrEmpty()
          ? Valores{}
          : Linha(conn_,
                  "SELECT P.*, CI.CODIGO_MUNICIPIO_IBGE, CI.DESCRICAO CIDADE_CEP, CI.UF UF_CEP "
                  "FROM KAPRO_PEC.PROPRIEDADE_RURAL P "
                  "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = P.CEP "
                  "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                  "WHERE P.ID_PROPRIEDADE_RURAL = :p /*PRG #8110*/",
                  {{"p", Campo(n, "ID_PROPRIEDADE_RURAL")}});
  // Turns a null into an empty string, the mark the other methods test with empty() to know that
  // an identifier is absent.
  const auto texto = [](const Valores& v, const char* coluna) {
    return Campo(v, coluna).IsNullOrEmpty() ? std::string() : FormatFloat("0", Num(v, coluna));
  };

  LinhaNFe h;
  h["SEQUENCIAL_NOTA"] = FormatFloat("0", chave);
  h["ID_NOTA_FISCAL"] = texto(n, "ID_NOTA_FISCAL");
  h["CODIGO_EMPRESA"] = texto(n, "CODIGO_EMPRESA");
  h["ID_ACERTO"] = texto(n, "ID_ACERTO");
  h["ID_ORDEM_COMPRA_GADO"] = texto(n, "ID_ORDEM_COMPRA_GADO");
  h["ID_PROPRIEDADE_RURAL"] = texto(n, "ID_PROPRIEDADE_RURAL");
  // Itens converts this text without testing for empty, so it must be a number even when the
  // invoice has no settlement.
  h["ICMS_ORIGEM"] = Decimais(Num(n, "ICMS_ORIGEM"), 2);
  Identificacao(n, e, chave, "55", h);
  // Set after Identificacao so that these blanks replace whatever it may have written for the two
  // fields.
  h["IM"] = " ";
  h["CNAE"] = " ";
  // The greatest operation and nature of the invoice's tax lines.
  std::string natureza;
  // Keeps the greatest text of code and name, so "1102 COMPRA" beats "1101 COMPRA". The comparison
  // is alphabetical and matches numeric order while the codes have the same number of digits.
  // trunc cuts a fraction before formatting, which would otherwise round: 1102.7 gives 1102, not
  // 1103. With no tax line the nature is a blank.
  for (const Valores& nat :
       Linhas(conn_,
              "SELECT TE.CODIGO_NATUREZA_OPERACAO, NO.NOME FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE "
              "JOIN KAPRO_MAT.NATUREZA_OPERACAO NO ON NO.CODIGO_NATUREZA_OPERACAO = "
              "TE.CODIGO_NATUREZA_OPERACAO WHERE TE.SEQUENCIAL_NOTA_ENTRADA = :nota "
              "/*PRG #8110*/",
              {{"nota", Variant(chave)}}))
    natureza =
        std::max(natureza, FormatFloat("0", std::trunc(Num(nat, "CODIGO_NATUREZA_OPERACAO"))) +
                               " " + Txt(nat, "NOME"));
  h["natOp"] = Branco(natureza);
  h["dSaiEnt"] = Data(n, "DATA_ENTRADA");
  h["tpNF"] = "0";

  // Recipient: the cattle supplier, at its rural property.
  const bool propriedade = !p.empty();
  const bool cnpjPecuarista = Num(pec, "POSSUI_CNPJ") == 1;
  h["xNomedest"] = Branco(Txt(en, "NOME"));
  // Once the invoice names a property, its registration is used even if blank; the entity's serves
  // just invoices without a property.
  h["IEdest"] = Inscricao(propriedade ? Txt(p, "INSCRICAO_PRODUTOR") : Txt(en, "RG_INSCRICAO"));
  h["ISUF"] = " ";
  // The tag looks at the supplier's TIPO_PESSOA, while the length of the document number below
  // depends on the entity's TIPO_ENTIDADE. The two registrations must agree for tag and number to
  // match; the rancher's CNPJ flag overrides both.
  h["TAG_E02_03"] = cnpjPecuarista || Txt(n, "TIPO_PESSOA") == "J" ? "02" : "03";
  // The flag chooses which of the rancher's two columns to read. If that one has no digits, the
  // entity's number is used below.
  const std::string numeroPecuarista = cnpjPecuarista ? Txt(pec, "CNPJ") : Txt(pec, "CPF_CNPJ");
  h["CNPJdest"] =
      Documento(SoNumeros(numeroPecuarista).empty() ? Txt(en, "CPF_CNPJ") : numeroPecuarista,
                cnpjPecuarista || Txt(en, "TIPO_ENTIDADE") == "J" ? 14 : 11);
  const std::string numero = Apara(Txt(p, "NUMERO"));
  // Taken from the property in both branches below; there is no return to the entity's number.
  h["nrodest"] = numero.empty() ? "SN" : numero;
  h["xCpldest"] = " ";
  // The state on the invoice itself marks a foreign supplier. The address then comes from the
  // supplier's registration and not from the property, with a fixed municipality, and the country
  // from the entity.
  if (Apara(Txt(n, "UF")) == "EX") {
    h["xLgrdest"] = Branco(Txt(n, "FORNECEDOR_ENDERECO"));
    h["xBairrodest"] = Branco(Txt(n, "FORNECEDOR_BAIRRO"));
    h["cMundest"] = "9999999";
    h["xMundest"] = "EXTERIOR";
    h["UFdest"] = Branco(Txt(n, "FORNECEDOR_UF"));
    h["CEPdest"] = Branco(SemCaracteres(Txt(n, "FORNECEDOR_CEP"), "-"));
    h["cPaisdest"] = Branco(Txt(en, "CODIGO_BACEN"));
    h["xPaisdest"] = Branco(Txt(en, "PAIS"));
  } else {
    // The street and the municipality code come from the property or stay blank. District, city
    // name, state and postal code each fall back to the entity separately, so one address may draw
    // on both.
    h["xLgrdest"] = Branco(Txt(p, "ENDERECO"));
    h["xBairrodest"] =
        Branco(Apara(Txt(p, "BAIRRO")).empty() ? Txt(en, "BAIRRO") : Txt(p, "BAIRRO"));
    h["cMundest"] = Branco(texto(p, "CODIGO_MUNICIPIO_IBGE"));
    h["xMundest"] = Branco(Iniciais(
        Apara(Apara(Txt(p, "CIDADE_CEP")).empty() ? Txt(en, "CIDADE") : Txt(p, "CIDADE_CEP"))));
    h["UFdest"] = Branco(Apara(Txt(p, "UF_CEP")).empty() ? Txt(en, "UF") : Txt(p, "UF_CEP"));
    h["CEPdest"] =
        Branco(SemCaracteres(Apara(Txt(p, "CEP")).empty() ? Txt(en, "CEP") : Txt(p, "CEP"), "-"));
    h["cPaisdest"] = "1058";
    h["xPaisdest"] = "BRASIL";
  }
  h["fonedest"] = Telefone(Apara(Txt(en, "FONE")).empty() ? Txt(p, "TELEFONE") : Txt(en, "FONE"));

  // Totals.
  const auto imposto = [&](int tipo) {
    // COALESCE makes an invoice without lines of that tax count as 0 instead of null. The values
    // are given by position, so their order must follow :nota and :tipo in the text. Each call
    // runs a query of its own.
    return conn_
        .SelectValue(
            "SELECT COALESCE(SUM(IMPOSTO_CREDITADO), 0) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
            "SEQUENCIAL_NOTA_ENTRADA = :nota AND CODIGO_TIPO_IMPOSTO = :tipo /*PRG #8110*/",
            {Variant(chave), Variant(tipo)})
        .AsFloat();
  };
  Totais(n, "DESCONTOS", "VALOR_IPI", h);

  // Transport: the candidates' carrier, plate and indicator when they all agree on the
  // carrier, else none and 2.
  h["modFrete"] = Txt(n, "TIPO_FRETE") == "C" ? "0" : "1";
  const std::vector<CandidatoTransporte> candidatos = Candidatos(n);
  // Candidates are compared by document number alone, each with the first, so differences in name
  // or address don't matter. The empty test must come first: all_of is true for an empty list, and
  // front() on one is undefined.
  const bool unico =
      !candidatos.empty() &&
      std::all_of(candidatos.begin(), candidatos.end(), [&](const CandidatoTransporte& c) {
        return c.campos.at("CPF_CNPJ_TRANS") == candidatos.front().campos.at("CPF_CNPJ_TRANS");
      });
  if (unico) {
    for (const auto& [campo, valor] : candidatos.front().campos) h[campo] = valor;
    // When several candidates agree, the plate and payment indicator of the first are used. They
    // don't differ between the candidates of one invoice.
    h["placa"] = Branco(candidatos.front().placa);
    h["UF_placa"] = Branco(candidatos.front().ufPlaca);
    h["indPag"] = candidatos.front().indPag;
  } else {
    // Fills the same fields as the other branch, so the header has the same keys whether or not a
    // carrier was settled on.
    h["CPF_CNPJ_TRANS"] = "X05| ";
    for (const char* campo :
         {"xNome_TRANS", "IE_TRANS", "xEnder_TRANS", "xMun_TRANS", "UF_TRANS", "placa", "UF_placa"})
      h[campo] = " ";
    h["indPag"] = "2";
  }
  h["RNTC"] = " ";
  const Valores volumes =
      Linha(conn_,
            "SELECT (SELECT SUM(I.QUANTIDADE) FROM KAPRO_PEC.ITEM_ESPECIE_NOTA I WHERE "
            "I.SEQUENCIAL_NOTA_ENTRADA = :nota) ESPECIES, (SELECT SUM(I.QUANTIDADE) FROM "
            "KAPRO_PEC.ITEM_DESCRICAO_NOTA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota) DESCRITOS, "
            "(SELECT MAX(G.DESCRICAO) FROM KAPRO_PEC.ITEM_ESPECIE_NOTA I JOIN KAPRO_PEC.ESPECIE ES "
            "ON ES.ID_ESPECIE = I.ID_ESPECIE JOIN KAPRO_PEC.GRUPO_ESPECIE G ON G.ID_GRUPO_ESPECIE "
            "= ES.ID_GRUPO_ESPECIE WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota) GRUPO "
            "/*PRG #8110*/",
            {{"nota", Variant(chave)}});
  // The two sums aren't added: described items count just when there is no species sum. With 40
  // head and 2 described items the volume is 40, and a species sum of 0 still wins over the
  // described one.
  const char* volume = Campo(volumes, "ESPECIES").IsNullOrEmpty() ? "DESCRITOS" : "ESPECIES";
  h["qVol"] =
      Campo(volumes, volume).IsNullOrEmpty() ? " " : FloatToStr(Num(volumes, volume), Ponto());
  // MAX reduces several species groups to one description, the last in text order; an invoice of
  // described items alone has none and shows a blank.
  h["esp"] = Branco(Txt(volumes, "GRUPO"));
  h["marca"] = " ";
  h["nVol"] = " ";
  // The weights of the purchase order's weighings, else the invoice's.
  Valores pesos = n;
  if (!Campo(n, "ID_ORDEM_COMPRA_GADO").IsNullOrEmpty()) {
    const Valores pesagens = Linha(conn_,
                                   "SELECT COUNT(*) PESAGENS, SUM(PESO_LIQUIDO) LIQUIDO, "
                                   "SUM(PESO_BRUTO) BRUTO FROM KAPRO_PEC.PESAGEM_GADO WHERE "
                                   "ID_ORDEM_COMPRA_GADO = :ordem /*PRG #8110*/",
                                   {{"ordem", Campo(n, "ID_ORDEM_COMPRA_GADO")}});
    // The aggregate query returns a row even without weighings, so the count is what tells whether
    // there were any.
    if (Num(pesagens, "PESAGENS") > 0) {
      // Written into a copy of the invoice row, so that Peso finds the weights next to the display
      // settings it also needs while n stays as read. Both weights are replaced together; gross
      // and net never come from different sources.
      pesos["PESO_LIQUIDO"] = Campo(pesagens, "LIQUIDO");
      pesos["PESO_BRUTO"] = Campo(pesagens, "BRUTO");
    }
  }
  const std::string pesoL = Peso(pesos, "PESO_LIQUIDO", "EXIBE_PESO_NFE_ENTRADA");
  const std::string pesoB = Peso(pesos, "PESO_BRUTO", "EXIBE_PESO_NFE_ENTRADA");
  h["pesoL"] = pesoL.empty() ? " " : pesoL;
  h["pesoB"] = pesoB.empty() ? " " : pesoB;

  // Additional information.
  h["infAdFisco"] = Branco(Inicio(SemQuebras(Txt(n, "OBSERVACOES")), 255));
  std::string cpl;
  // Appends to cpl as a side effect and skips amounts of zero or less, so the order of the calls
  // below is the order of the text.
  const auto valor = [&cpl](const std::string& rotulo, double v) {
    if (v > 0) cpl += rotulo + Brasileiro(v) + ". ";
  };
  valor("Desconto: ", Num(n, "DESCONTOS"));
  // Needs both the rancher's flag and a positive amount. The percentage shown is the one in
  // FUNRURAL_PESSOA_FISICA, whatever kind of person the recipient is.
  if (Num(pec, "DESTACA_FUNRURAL") == 1 && Num(n, "VALOR_FUNRURAL") > 0)
    cpl += Apara(Txt(n, "DESCRICAO_FUNRURAL")) + " " +
           FloatToStr(Num(n, "FUNRURAL_PESSOA_FISICA")) +
           "% : " + Brasileiro(Num(n, "VALOR_FUNRURAL")) + ". ";
  valor("ICMS rec. na origem: ", Num(n, "ICMS_ORIGEM"));
  valor("Adiantamento: ", Num(n, "VALOR_ADIANTAMENTO"));
  valor("IRRF: ", imposto(5));
  valor("INSS: ", imposto(6));
  valor("CSLL: ", imposto(11));
  if (!Campo(n, "ID_ORDEM_COMPRA_GADO").IsNullOrEmpty()) {
    // Restricted to the order, the property and the entity together; a missing property matches
    // nothing and the sentence is left out. DISTINCT counts a number once even if it is stored on
    // several rows.
    const Valores nfp = Linha(conn_,
                              "SELECT COUNT(DISTINCT NUMERO_NOTA_FISCAL_PRODUTOR) NOTAS, "
                              "MIN(NUMERO_NOTA_FISCAL_PRODUTOR) MENOR, "
                              "MAX(NUMERO_NOTA_FISCAL_PRODUTOR) MAIOR, MAX(DATA_EMISSAO) EMISSAO "
                              "FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR WHERE ID_ORDEM_COMPRA_GADO = "
                              ":ordem AND ID_PROPRIEDADE_RURAL = :propriedade AND ID_ENTIDADE = "
                              ":entidade /*PRG #8110*/",
                              {{"ordem", Campo(n, "ID_ORDEM_COMPRA_GADO")},
                               {"propriedade", Campo(n, "ID_PROPRIEDADE_RURAL")},
                               {"entidade", Campo(n, "ENTIDADE")}});
    const double notas = Num(nfp, "NOTAS");
    if (notas > 0) {
      cpl += "NFP n. " + texto(nfp, "MENOR");
      // Two numbers are joined with "e", as in "10 e 11"; more are given as a span with "a", as in
      // "10 a 15", which doesn't mean that each number in between exists. The date after it is the
      // latest issue date of the group.
      if (notas > 1) cpl += (notas == 2 ? " e " : " a ") + texto(nfp, "MAIOR");
      cpl += " de " + FormatDateTime("dd/mm/yyyy", Campo(nfp, "EMISSAO").AsDateTime());
      // A settlement of a single slaughter lot that took only part of the cattle.
      const Valores lotes = Linha(conn_,
                                  "SELECT COUNT(*) LOTES, MAX(CASE WHEN L.INTEGRAL = 0 THEN 1 "
                                  "ELSE 0 END) PARCIAL FROM KAPRO_PEC.ACERTO_LOTE AL JOIN "
                                  "KAPRO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = AL.ID_LOTE_ABATE "
                                  "WHERE AL.ID_ACERTO = :acerto",
                                  {{"acerto", Campo(n, "ID_ACERTO")}});
      // Reached just when producer invoices were found. A settlement with two lots adds nothing,
      // even if one of them was partial.
      if (Num(lotes, "LOTES") == 1 && Num(lotes, "PARCIAL") == 1) cpl += " ENTRADA PARCIAL";
      cpl += "; ";
    }
  }
  const std::string adicionais = Apara(Txt(n, "OBSERVACOES_ADICIONAIS"));
  // Placed last, after the calculated amounts and the producer invoices, and without a length
  // limit.
  if (!adicionais.empty()) cpl += adicionais + ". ";
  h["infCpl"] = cpl;
  return h;
}

}  // namespace

// Gives callers the source through its base type, as the class is local to this file. The returned
// object is theirs, the connection is not copied into it.
std::unique_ptr<FonteNFe> CriaFonteFaturamentoEntrada(db::Connection& conn) {
  return std::make_unique<FonteFaturamentoEntrada>(conn);
}

}  // namespace kapro::nfe_fontes
