/*
 * Takes an invoice or CT-e from its XML to stored rows. ExecutaWS parses the document, Carrega
 * finds the emitter and fills titles and related documents, ConfirmaCategoria maps the items to
 * local codes, and Grava checks, groups and writes the invoice in one transaction. The steps need
 * that order and pass their results on through the TImportacao. The Valida functions return a
 * message, empty when the code is accepted; the loading turns a message into an exception.
 * AtualizaCustoUnitario works from the stored rows alone, so it needs only the invoice's sequence.
 */
#include "inbound/importacao/primeira_geracao.h"

#include <algorithm>
#include <cmath>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "inbound/diferencial_aliquota_item.h"
#include "inbound/importacao/comum_importacao.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/importacao/sql_importacao.h"
#include "inbound/item_entrada.h"
#include "inbound/titulos_nota_entrada.h"
#include "platform/ui/dialogs.h"

namespace kapro::entrada::importacao::primeira {

using namespace sql;

namespace {

// The nudge of 1e-9, away from zero, lifts halves that a double holds slightly too low. 1.005 *
// 100 is 100.49999999999999, which plain rounding would bring to 1.00; with the nudge it gives
// 1.01, and -1.005 gives -1.01.
double RoundHalfAway2(double v) {
  return std::round(v * 100.0 + (v >= 0 ? 1e-9 : -1e-9)) / 100.0;
}

double R3(double v) {
  return Arredonda(3, v);
}

// The supplier whose CGC is the document's emitter.
const char* const kFornecedorEmitente =
    "SELECT F.CODIGO_FORNECEDOR FROM KAPRO_MAT.FORNECEDOR F WHERE F.CGC = :CNPJ";

}  // namespace

// The version is compared as text: a CT-e has to say exactly 1.04, an NF-e 2.00 or 2.0. Another
// spelling of the same number, such as "2", is not recognized.
bool LeiauteDaPrimeiraGeracao(bool cte, const std::string& versao) {
  return cte ? versao == "1.04" : versao == "2.00" || versao == "2.0";
}

void ExecutaWS(TImportacao& imp) {
  // The converted text replaces the original in imp.Xml, so the parser reads it and Grava later
  // stores the same text in ARQUIVO_XML.
  imp.Xml = XmlEmUtf8(imp.Xml);
  imp.Documento = LeDocumentoXml(imp.Xml, true);
  const TDocumentoXml& d = imp.Documento;
  // A message here means the protocol belongs to another key. The exception comes before the CNPJ
  // fields are taken over, but imp.Xml and imp.Documento already hold the new document.
  if (const std::string outraChave = ProtocoloDeOutraChave(d); !outraChave.empty())
    throw Exception(outraChave);
  imp.CTe = d.CTe;
  imp.CNPJDestinatario = d.CNPJDestinatario;
  imp.CNPJEmitente = d.CNPJEmitente;
  // The taker's fields are blanked for an NF-e, so that a CT-e read earlier into the same import
  // leaves nothing behind.
  imp.CNPJEmitenteCTe = d.CTe ? d.CNPJTomadorToma03 : "";
  imp.CNPJTipoCTe = d.CTe ? d.PapelTomador : "";
}

// Needs the document parsed by ExecutaWS. The items are cleared here and stay empty until
// ConfirmaCategoria, because their mapping depends on the entry category. Titles and related
// documents are cleared and filled again from the document.
void Carrega(db::Connection& conn, TImportacao& imp) {
  const TDocumentoXml& d = imp.Documento;
  imp.Itens.clear();
  // A supplier code given on the import wins over the document: the entity is then the one linked
  // to that supplier. With code 0 the entity is sought by the emitter's CNPJ.
  const Linha ent =
      imp.codigo_fornecedor != 0
          ? Primeira(conn,
                     "SELECT E.ID_ENTIDADE, E.NOME, E.UF FROM KAPRO_VEN.ENTIDADE E JOIN "
                     "KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE WHERE "
                     "F.CODIGO_FORNECEDOR = :F",
                     {Variant(imp.codigo_fornecedor)})
          : Primeira(conn,
                     "SELECT E.ID_ENTIDADE, E.NOME, E.UF FROM KAPRO_VEN.ENTIDADE E WHERE "
                     "E.CPF_CNPJ = :CNPJ",
                     {Variant(imp.CNPJEmitente)});
  if (ent.empty()) throw Exception("Entidade não cadastrada");
  imp.codFornec = imp.codigo_fornecedor = F(ent, "ID_ENTIDADE");
  // The titles go to the entity's supplier (the entity itself when it is none, which the save
  // refuses).
  const Variant fornecedor = conn.SelectValue(
      "SELECT MIN(CODIGO_FORNECEDOR) FROM KAPRO_MAT.FORNECEDOR WHERE "
      "ID_ENTIDADE = :E",
      {Variant(imp.codFornec)});
  imp.FornecedorTitulos = fornecedor.IsNullOrEmpty() ? imp.codFornec : fornecedor.AsFloat();
  imp.UF = S(ent, "UF");
  imp.NomeEmitente = S(ent, "NOME");
  // An emission date missing from the document reads as "//", the bare separators of a date.
  // imp.DataEmissao then keeps the value it had, and the flag tells that it did not come from the
  // document.
  imp.DataEmissaoDoDocumento = d.DataEmissao != "//";
  if (imp.DataEmissaoDoDocumento) imp.DataEmissao = DataTexto(d.DataEmissao);
  imp.Titulos.clear();
  if (d.CTe) {
    // The category may not be chosen yet at this point; ConfirmaCategoria generates these titles
    // again with the one confirmed.
    GeraTitulosAutomaticos(conn, imp, imp.SeqCategoriaEntrada);
  } else {
    int sequencial = 1;
    // An NF-e's titles are the duplicates of its XML. With none, Titulos stays empty, ChecaAntes
    // skips the comparison with the total and GravaTitulos writes nothing.
    for (const TDuplicataXml& dup : d.Duplicatas) {
      TTitulo t;
      t.Fornecedor = imp.FornecedorTitulos;
      t.RazaoSocial = imp.NomeEmitente;
      t.NumeroDuplicata = dup.nDup;
      t.Valor = Num(dup.vDup);
      t.DataVencimento = DataTexto(DataDoXml(dup.dVenc));
      t.Sequencial = sequencial++;
      imp.Titulos.push_back(t);
    }
  }
  imp.Documentos.clear();
  if (d.CTe) {
    // Paper invoices bring date, series, number and value in the CT-e itself, so everything is
    // copied from there; they have no access key, which is how GravaDocumentosRelacionados later
    // tells them from the electronic ones.
    for (const TNotaCarregadaXml& n : d.NotasPapel) {
      TDocumentoRelacionado r;
      r.DataEmissao = DataDoXml(n.dEmi);
      r.serie = n.serie;
      r.Nota = n.nDoc;
      r.Mod = n.mod;
      r.Valor = n.vNF;
      r.especie = EspecieNotaPapel(n.mod);
      imp.Documentos.push_back(r);
    }
    // An electronic invoice is known by its key alone, so its series, number and date are sought
    // among the company's own stored documents. A key not found there is still listed, with those
    // fields blank.
    for (const TNotaCarregadaXml& n : d.NotasEletronicas) {
      TDocumentoRelacionado r;
      r.chaveacesso = n.chave;
      const Linha nf = Primeira(conn,
                                "SELECT SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO FROM "
                                "KAPRO_NFE.NOTA_FISCAL WHERE CHAVE_ACESSO = :K AND "
                                "CODIGO_EMPRESA = :E",
                                {Variant(n.chave), Variant(imp.CodigoEmpresa)});
      if (!nf.empty()) {
        const Variant data = nf.at("DATA_EMISSAO");
        r.DataEmissao = data.IsNullOrEmpty() ? "" : FormatDateTime("dd/mm/yyyy", data.AsDateTime());
        r.serie = S(nf, "SERIE");
        r.Nota = S(nf, "NUMERO_DOCUMENTO");
      }
      r.especie = r.Mod = "NFe";
      imp.Documentos.push_back(r);
    }
  }
}

// Rebuilds a CT-e's titles from the carrier's plan for the category. An NF-e returns before the
// clear and so keeps its duplicates. For a CT-e whatever was in Titulos is dropped on each call.
void GeraTitulosAutomaticos(db::Connection& conn, TImportacao& imp, double categoria) {
  if (!imp.CTe) return;
  const TDocumentoXml& d = imp.Documento;
  const TPlanoTransportador plano = PlanoTransportador(conn, imp.codFornec, categoria);
  const std::string razao = plano.RazaoSocial.empty() ? imp.NomeEmitente : plano.RazaoSocial;
  imp.Titulos.clear();
  imp.TitulosDoTransportador = plano.Automatico;
  // The titles share the CT-e's number as duplicate number, so Sequencial tells them apart. It is
  // the size of the list before the title is added: 0, 1, 2.
  auto titulo = [&](double valor, TDateTime vencimento, int aprovado) {
    TTitulo t;
    t.Fornecedor = imp.FornecedorTitulos;
    t.RazaoSocial = razao;
    t.NumeroDuplicata = d.NumeroNota;
    t.Valor = valor;
    t.DataVencimento = vencimento;
    t.Sequencial = static_cast<int>(imp.Titulos.size());
    t.Aprovado = aprovado;
    imp.Titulos.push_back(t);
  };
  const TDateTime emissao = DataTexto(d.DataEmissao);
  // Without an automatic plan the bills in the CT-e itself become the titles, due on the emission
  // date and not approved.
  if (!plano.Automatico) {
    for (const TDuplicataXml& fat : d.Duplicatas) titulo(Num(fat.vDup), emissao, 0);
    return;
  }
  // The plan splits the document's total, and each part falls due its Dias after the emission: 30
  // days after 10/03 is 09/04. The approval mark comes from the plan and is acted on in
  // GravaTitulos.
  for (const TParcelaCalculada& p : ParcelasDoPlano(plano, Num(d.ValorTotal), false))
    titulo(p.Valor, emissao + p.Dias, p.Aprovado);
}

// Returns a message instead of throwing. An empty code passes, since a line may be loaded before
// its CFOP has a mapping; ChecaAntes refuses it at the save. A code that is given must be an entry
// CFOP of the emitter's side, within the state or outside it.
std::string ValidaCfop(db::Connection& conn, const TImportacao& imp, const std::string& cfop,
                       std::string* ipiPadrao) {
  if (cfop.empty()) return {};
  // A supplier or company without a state counts as outside, so a CFOP of type "DE" is then
  // refused.
  const bool dentro = FornecedorDoEstado(conn, imp.CNPJEmitente, imp.CodigoEmpresa);
  const Linha n = Primeira(conn,
                           "SELECT CODIGO_NATUREZA_OPERACAO, CST_PADRAO_IPI FROM "
                           "KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = :C AND "
                           "OPERACAO = 'E' AND TIPO_NATUREZA = :T",
                           {Variant(cfop), Variant(std::string(dentro ? "DE" : "FE"))});
  if (n.empty()) return "CFOP inválido.";
  // The output is written only when the CFOP has a default IPI situation, so the caller must start
  // it empty to tell whether one came. Null may be passed when it is not wanted.
  if (ipiPadrao && !S(n, "CST_PADRAO_IPI").empty()) *ipiPadrao = S(n, "CST_PADRAO_IPI");
  return {};
}

namespace {

// Shared by the three checks below. The query must take the code as its one parameter and return a
// count; 0 gives the message. As with the CFOP, an empty code passes here and is left to
// ChecaAntes.
std::string Existe(db::Connection& conn, const char* sql, const std::string& codigo,
                   const char* mensagem) {
  if (codigo.empty()) return {};
  return conn.SelectValue(sql, {Variant(codigo)}).AsInteger() > 0 ? std::string() : mensagem;
}

}  // namespace

std::string ValidaIcms(db::Connection& conn, const std::string& codigo) {
  return Existe(conn,
                "SELECT COUNT(*) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
                "CODIGO_SITUACAO_TRIBUTARIA = :C",
                codigo, "ICMS inválido.");
}

// Both sides are padded to three characters before they are compared, so 53 and 053 are the same
// situation. Only situations of entry operations are accepted.
std::string ValidaIpi(db::Connection& conn, const std::string& codigo) {
  return Existe(conn,
                "SELECT COUNT(*) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE "
                "LPAD(CODIGO_SITUACAO_IPI, 3, '0') = LPAD(:C, 3, '0') AND OPERACAO = 'E'",
                codigo, "IPI inválido.");
}

std::string ValidaPisCofins(db::Connection& conn, const std::string& codigo) {
  return Existe(conn,
                "SELECT COUNT(*) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE "
                "CODIGO_SITUACAO_PIS_COFINS = :C AND OPERACAO = 'E'",
                codigo, "PIS/Cofins inválido.");
}

// Factor and converted quantity must change together, as the save reads both. A factor of 12 on a
// document quantity of 2.5 gives 30 in the stock unit, rounded to three decimals. ProdutoQtde has
// to be filled before this is called.
void AplicaFator(TItemImportacao& linha, double fator) {
  linha.FatorConversao = fator;
  linha.QuantidadeConvertida = R3(fator * linha.ProdutoQtde);
}

namespace {

// With purchase orders listed, the first listed order's item of the material gives the line's
// application: a direct order by the item's own kind ('A' direct, 'E' stock), another by its
// request (direct when of kind 2) with the request's warehouse. No item keeps the material's.
void AplicacaoDasOrdens(db::Connection& conn, const std::vector<std::string>& ordens,
                        TItemImportacao& linha) {
  // Whether the orders are direct is asked once for the whole list, so the items found below are
  // all read the same way.
  const bool direta = OrdemCompraDireta(conn, ordens);
  for (const std::string& oc : ordens) {
    Variant ano, numero;
    // Lines that are not an order key are passed over, and so are orders without this material.
    // The first order that has it ends the search, even when its item changes nothing.
    if (!AnoNumeroOrdem(oc, ano, numero)) continue;
    const Linha i =
        Primeira(conn,
                 "SELECT I.TIPO_APLICACAO, S.TIPO, S.CODIGO_ALMOXARIFADO FROM "
                 "KAPRO_MAT.ITEM_COMPRA I LEFT JOIN KAPRO_MAT.SOLICITACAO_COMPRA S ON "
                 "S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA WHERE I.ANO_ORDEM_COMPRA = :A AND "
                 "I.NUMERO_ORDEM_COMPRA = :N AND I.CODIGO_MATERIAL = :M ORDER BY "
                 "I.ID_ITEM_COMPRA, S.ID_SOLICITACAO_COMPRA",
                 {ano, numero, Variant(linha.ProdutoPara)});
    if (i.empty()) continue;
    if (direta) {
      const std::string tipo = S(i, "TIPO_APLICACAO");
      // A kind other than 'A' or 'E' leaves the application CarregaMaterial took from the
      // material.
      if (tipo == "A" || tipo == "E") linha.AplicacaoDireta = tipo == "A" ? 1 : 0;
    } else {
      linha.AplicacaoDireta = F(i, "TIPO") == 2 ? 1 : 0;
      // A request without a warehouse leaves the material's own in the line.
      if (!i.at("CODIGO_ALMOXARIFADO").IsNullOrEmpty())
        linha.CodigoAlmoxarifado = F(i, "CODIGO_ALMOXARIFADO");
    }
    return;
  }
}

}  // namespace

// Fills the list under key 0 of CLAUSULA_IN, which kItensCompra reads in its subquery, so this has
// to run before that query. The old list is cleared first; otherwise the orders of the previous
// choice would still be matched. Empty lines are not inserted.
void ListaOrdensCompra(db::Connection& conn, const std::vector<std::string>& ordens) {
  LimpaClausulaIn(conn, 0);
  for (const std::string& oc : ordens)
    if (!oc.empty()) InsereClausulaIn(conn, 0, Variant(oc));
}

// An order is matched as the text year/number, so the listed keys must be written just as the
// database joins the two, without spaces. The LEFT JOIN keeps an item whose material has no row in
// the view, with a blank description.
const char* const kItensCompra =
    "SELECT O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA, I.CODIGO_MATERIAL, "
    "M.DESCRICAO DESCRICAO_MATERIAL, I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO, "
    "I.VALOR_TOTAL FROM KAPRO_MAT.ITEM_COMPRA I JOIN KAPRO_MAT.ORDEM_COMPRA O ON "
    "O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA "
    "LEFT JOIN KAPRO_MAT.V_MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL WHERE "
    "O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA IN (SELECT CL.CARACTER FROM "
    "KAPRO.CLAUSULA_IN CL WHERE CL.CHAVE = 0) ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, "
    "I.CODIGO_MATERIAL";

// Lists the company's orders that can still be received: sent, approved, not closed, and with at
// least one approved item whose received quantity is below the ordered one. The values are written
// into the text, so the result is a complete query without parameters.
std::string SqlPesquisaOrdensCompra(const std::string& cnpjEmitente, double empresa,
                                    TDateTime entrada) {
  const std::string cnpj = "'" + Digitos(cnpjEmitente) + "'";
  const std::string dia = "TO_DATE('" + FormatDateTime("dd/mm/yyyy", entrada) + "', 'DD/MM/YYYY')";
  // The index's rate on the entry day turns the order's amounts into currency. A rate that is
  // missing or 0 becomes 1, which leaves the amounts as they stand instead of blanking or zeroing
  // them.
  const std::string fator =
      "NVL(NULLIF(KAPRO_FIN.VALOR_INDICE(O.CODIGO_INDICE, " + dia + "), 0), 1)";
  // The grouping gives one row per order. The pending value sums only the open items: 10 ordered,
  // 4 received at 5.00 add (10 - 4) * 5.00 = 30.00 before the rate. The supplier filter reaches
  // beyond the emitter to its head office and the other branches of that head office, so an order
  // placed with one branch is found when another one invoices.
  return "SELECT O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA \"Ordem Compra\", "
         "O.NUMERO_ORDEM \"Documento\", O.DATA_EMISSAO \"Data\", CASE WHEN O.ANO_PROCESSO IS "
         "NULL THEN '' ELSE O.ANO_PROCESSO || '/' || O.NUMERO_PROCESSO END \"Processo Compra\", "
         "O.PREVISAO_ENTREGA \"Previsão Entrega\", TRUNC(SYSDATE) - TRUNC(O.PREVISAO_ENTREGA) "
         "\"Atraso\", O.VALOR_TOTAL * " +
         fator +
         " \"Valor\", SUM((NVL(I.QUANTIDADE, 0) - NVL(I.QUANTIDADE_RECEBIDA, 0)) * "
         "NVL(I.VALOR_UNITARIO, 0)) * " +
         fator +
         " \"Vr.Pendente\", X.DESCRICAO \"Índice\", O.VALOR_TOTAL \"Valor Índice\" FROM "
         "KAPRO_MAT.ORDEM_COMPRA O JOIN KAPRO_MAT.ITEM_COMPRA I ON I.ANO_ORDEM_COMPRA = "
         "O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA LEFT JOIN "
         "KAPRO_FIN.INDICE X ON X.CODIGO_INDICE = O.CODIGO_INDICE WHERE NVL(I.QUANTIDADE_RECEBIDA, "
         "0) < NVL(I.QUANTIDADE, 0) AND NVL(O.ENVIADA, 0) = 1 AND NVL(I.APROVADO, 0) = 1 AND "
         "O.DATA_BAIXA IS NULL AND O.APROVADO = 'S' AND O.CODIGO_EMPRESA = " +
         FormatFloat("0", empresa) +
         " AND O.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KAPRO_MAT.FORNECEDOR F, "
         "KAPRO_MAT.FORNECEDOR EMI WHERE EMI.CGC = " +
         cnpj +
         " AND (F.CGC = EMI.CGC OR F.CGC_MATRIZ = EMI.CGC_MATRIZ OR F.CGC = EMI.CGC_MATRIZ OR "
         "F.CGC_MATRIZ = " +
         cnpj +
         ")) GROUP BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.NUMERO_ORDEM, O.DATA_EMISSAO, "
         "O.ANO_PROCESSO, O.NUMERO_PROCESSO, O.PREVISAO_ENTREGA, O.VALOR_TOTAL, O.CODIGO_INDICE, "
         "X.DESCRICAO ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA";
}

// Fills what depends on the material chosen in ProdutoPara; with 0 there is nothing to load. The
// line's UnidadeMedida and ProdutoQtde must be set before the call, because the conversion is
// sought by that unit and applied to that quantity.
void CarregaMaterial(db::Connection& conn, const TImportacao& imp, TItemImportacao& linha) {
  if (linha.ProdutoPara == 0) return;
  const Linha m = Primeira(conn,
                           "SELECT DESCRICAO, UNIDADE, NVL(APLICACAO_DIRETA, 0) APLICACAO_DIRETA, "
                           "CODIGO_ALMOXARIFADO FROM KAPRO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M "
                           "AND NVL(SITUACAO, 'D') = 'D'",
                           {Variant(linha.ProdutoPara)});
  // Taking the code back to 0 makes ChecaAntes refuse the line until another material is chosen.
  // The user is told, but the loading of the other lines goes on.
  if (m.empty()) {
    linha.ProdutoPara = 0;
    linha.DescricaoProdutoPara.clear();
    ui::MessageBox("Material não existe ou está bloqueado!", "Material", ui::MsgIcon::Information);
    return;
  }
  linha.DescricaoProdutoPara = std::string(Utf8Prefix(S(m, "DESCRICAO"), 40));
  linha.UnidadeMaterial = S(m, "UNIDADE");
  linha.AplicacaoDireta = static_cast<int>(F(m, "APLICACAO_DIRETA"));
  // The material's warehouse when it belongs to the company, else the company's smallest one
  // (or one without company) that stocks the material, else the material's own.
  const double proprio =
      m.at("CODIGO_ALMOXARIFADO").IsNullOrEmpty() ? -1 : F(m, "CODIGO_ALMOXARIFADO");
  // A material without a warehouse goes in as -1 and is treated like one whose warehouse belongs
  // to another company.
  const bool daEmpresa =
      conn.SelectValue(
              "SELECT COUNT(*) FROM KAPRO_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = "
              ":A AND CODIGO_EMPRESA = :E",
              {Variant(proprio), Variant(imp.CodigoEmpresa)})
          .AsInteger() > 0;
  linha.CodigoAlmoxarifado = proprio;
  // Listed orders take precedence: the order's request may replace the warehouse, and the
  // company's smallest one is not sought.
  if (!imp.OrdensCompra.empty()) {
    AplicacaoDasOrdens(conn, imp.OrdensCompra, linha);
  } else if (!daEmpresa) {
    const Variant menor = conn.SelectValue(
        "SELECT MIN(A.CODIGO_ALMOXARIFADO) FROM KAPRO_MAT.ALMOXARIFADO A JOIN KAPRO_MAT.ESTOQUE "
        "S ON S.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO WHERE S.CODIGO_MATERIAL = :M AND "
        "(A.CODIGO_EMPRESA IS NULL OR A.CODIGO_EMPRESA = :E)",
        {Variant(linha.ProdutoPara), Variant(imp.CodigoEmpresa)});
    if (!menor.IsNullOrEmpty()) linha.CodigoAlmoxarifado = menor.AsFloat();
  }
  // The factor is the one stored for this material and the document's unit. Without one the line
  // keeps its factor, 0 on a line just loaded, and ChecaAntes asks for it at the save.
  const Variant fator = conn.SelectValue(
      "SELECT FATOR_CONVERSAO FROM KAPRO_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :M AND "
      "UNIDADE_MEDIDA_CONVERSAO = :U",
      {Variant(linha.ProdutoPara), Variant(linha.UnidadeMedida)});
  if (!fator.IsNullOrEmpty()) AplicaFator(linha, fator.AsFloat());
}

namespace {

// One mapped PARA code through its check; a refusal stops the loading at this line.
void Confere(const std::string& mensagem) {
  if (!mensagem.empty()) throw Exception(mensagem);
}

void MapeiaCfop(db::Connection& conn, const TImportacao& imp, TItemImportacao& l) {
  l.CfopPara = Para(conn, kParaCfop, imp.SeqCategoriaEntrada, l.CfopDe);
  std::string ipi;
  Confere(ValidaCfop(conn, imp, l.CfopPara, &ipi));
  // A CFOP without a default leaves IpiPara alone, for example the CST_IPI that LinhaCTe took from
  // the service's parameters.
  if (!ipi.empty()) l.IpiPara = ipi;
}

// Makes one line of the grid: the DE fields hold what the document says, the PARA fields the local
// codes found for the category. A code without a mapping stays blank for the user, but a mapped
// code that no longer passes its check throws and ends the loading.
TItemImportacao LinhaNFe(db::Connection& conn, const TImportacao& imp, const TItemXml& x) {
  const double cat = imp.SeqCategoriaEntrada;
  TItemImportacao l;
  l.FatorConversao = 0;  // no factor until the material's conversion or the user gives one
  l.id_item = x.nItem;
  l.ProdutoDe = x.cProd;
  l.ProdutoDescricao = std::string(Utf8Prefix(x.xProd, 40));
  l.ProdutoQtde = Num(x.qCom);
  l.UnidadeMedida = x.uCom;
  l.ProdutoUnitario = Num(x.vUnCom);
  l.ProdutoValor = Num(x.vProd);
  l.CfopDe = x.CFOP;
  // The material is the one learned earlier for this product code of this emitter
  // (VinculaMaterialFornecedor). The subquery takes in every supplier with the emitter's CNPJ. The
  // parameters follow the text: product code first, then CNPJ.
  const Variant material = conn.SelectValue(
      "SELECT MF.CODIGO_MATERIAL FROM KAPRO_MAT.MATERIAL_FORNECEDOR MF JOIN KAPRO_MAT.MATERIAL M "
      "ON M.CODIGO_MATERIAL = MF.CODIGO_MATERIAL WHERE MF.CODIGO_MATERIAL_FORNECEDOR = :P AND "
      "MF.CODIGO_FORNECEDOR IN (" +
          std::string(kFornecedorEmitente) + ")",
      {Variant(x.cProd), Variant(imp.CNPJEmitente)});
  if (!material.IsNullOrEmpty()) {
    l.ProdutoPara = material.AsFloat();
    // Called only after the unit and the quantity were set above, since it converts the quantity
    // by that unit.
    CarregaMaterial(conn, imp, l);
  }
  MapeiaCfop(conn, imp, l);
  const TImpostosItem& t = x.Impostos;
  l.IcmsDe = Sem(t.CstICMS, "-1");
  l.IcmsPara = Para(conn, kParaIcms, cat, t.CstICMS);
  Confere(ValidaIcms(conn, l.IcmsPara));
  l.IpiDe = Sem(t.CstIPI, "-1");
  l.IpiPara = Para(conn, kParaIpi, cat, Tres(Sem(t.CstIPI, ".")));
  Confere(ValidaIpi(conn, l.IpiPara));
  SeTem(t.AliquotaCOFINS, l.AliquotaCofins);
  SeTem(t.BaseCOFINS, l.BaseCalculoCofins);
  SeTem(t.ValorCOFINS, l.ValorCofins);
  // The DE column shows the PIS code; the PARA is looked up by the COFINS one.
  l.CofinsDe = Sem(t.CstPIS, "-1");
  SeTem(t.AliquotaPIS, l.AliquotaPis);
  SeTem(t.BasePIS, l.BaseCalculoPIS);
  SeTem(t.ValorPIS, l.ValorPIS);
  l.CofinsPara = Para(conn, kParaPisCofins, cat, t.CstCOFINS);
  Confere(ValidaPisCofins(conn, l.CofinsPara));
  SeTem(t.AliquotaICMS, l.AliquotaIcms);
  SeTem(t.AliquotaICMSST, l.AliquotaIcmsST);
  SeTem(t.AliquotaIPI, l.AliquotaIPI);
  SeTem(t.BaseICMS, l.BaseCalculoIcms);
  SeTem(t.BaseICMSST, l.BaseCalculoIcmsST);
  SeTem(t.BaseIPI, l.BaseCalculoIPI);
  SeTem(t.ValorICMS, l.ValorIcms);
  SeTem(t.ValorICMSST, l.ValorIcmsST);
  SeTem(t.ValorIPI, l.ValorIPI);
  SeTem(x.vFrete, l.ValorFrete);
  SeTem(x.vDesc, l.DescontoItem);
  SeTem(x.vOutro, l.DespesasAcessorias);
  return l;
}

// A service line of the CT-e; the document's ICMS goes to one line (`IcmsDoCTe`).
TItemImportacao LinhaCTe(db::Connection& conn, const TImportacao& imp, const std::string& nome,
                         const std::string& valor, bool& icmsTomado) {
  const double cat = imp.SeqCategoriaEntrada;
  const TDocumentoXml& d = imp.Documento;
  TItemImportacao l;
  l.FatorConversao = 0;
  l.ProdutoDescricao = std::string(Utf8Prefix(nome, 40));
  // A service has no quantity of its own; with 1, the unit price and the line's value are the
  // same.
  l.ProdutoUnitario = l.ProdutoValor = Num(valor);
  l.ProdutoQtde = 1;
  // Services are recognized by name within the category, with both sides in upper case. The row
  // found replaces most of the mapping that an NF-e item needs; without one the codes come from
  // the DE/PARA tables further down.
  const Linha p = Primeira(conn,
                           "SELECT CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, ALIQUOTA_ICMS, "
                           "CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS, "
                           "MATERIAL_DESCRICAO_DE FROM KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE WHERE "
                           "SEQUENCIAL_CATEGORIA_ENTRADA = :C AND UPPER(MATERIAL_DESCRICAO_DE) = "
                           ":D",
                           {Variant(cat), Variant(MaiusculasAscii(nome))});
  if (!p.empty()) {
    // The unit has to be in the line before CarregaMaterial, which looks for the conversion factor
    // by it.
    l.UnidadeMedida = S(p, "UNIDADE_MEDIDA");
    l.ProdutoPara = F(p, "CODIGO_MATERIAL");
    CarregaMaterial(conn, imp, l);
    // CarregaMaterial has just put the material's description here; the service name of the
    // parameters replaces it, so this must come after that call.
    l.DescricaoProdutoPara = std::string(Utf8Prefix(S(p, "MATERIAL_DESCRICAO_DE"), 40));
    l.IcmsPara = S(p, "CST_ICMS");
    l.IpiPara = S(p, "CST_IPI");
    l.CofinsPara = S(p, "CST_PIS_COFINS");
    l.AliquotaIPI = F(p, "ALIQUOTA_IPI");
    l.AliquotaPis = F(p, "ALIQUOTA_PIS");
    l.AliquotaCofins = F(p, "ALIQUOTA_COFINS");
    l.AliquotaIcms = F(p, "ALIQUOTA_ICMS");
  }
  l.CfopDe = d.CfopCTe;
  MapeiaCfop(conn, imp, l);
  const TImpostosItem& t = d.ImpostosCTe;
  l.IcmsDe = Sem(t.CstICMS, "-1");
  const std::string icms = Para(conn, kParaIcms, cat, t.CstICMS);
  // The mapping of the CT-e's own ICMS code wins over the parameters' one. When there is no
  // mapping, the parameters' code stays; without parameters the field takes the mapping's result
  // even when it is blank.
  if (!icms.empty() || p.empty()) l.IcmsPara = icms;
  Confere(ValidaIcms(conn, l.IcmsPara));
  // A service without parameters starts from the fixed IPI code 053 and its mapping for the
  // category. When 053 has no mapping, the default that MapeiaCfop may have set from the CFOP
  // remains.
  if (p.empty()) {
    l.IpiDe = "053";
    if (const std::string ipi = Para(conn, kParaIpi, cat, "053"); !ipi.empty()) l.IpiPara = ipi;
    Confere(ValidaIpi(conn, l.IpiPara));
    l.UnidadeMedida.clear();
  }
  // icmsTomado belongs to MapeiaItens and is passed to each line by reference, so the document's
  // ICMS is not given out again for the next component. A line with parameters uses the rate
  // stored there instead.
  if (p.empty()) IcmsDoCTe(t, icmsTomado, l);
  return l;
}

// Replaces all items with freshly mapped ones, so it needs the document and the category in place.
// An exception from a line's check leaves the list with the lines done before it.
void MapeiaItens(db::Connection& conn, TImportacao& imp) {
  imp.Itens.clear();
  const TDocumentoXml& d = imp.Documento;
  bool icmsTomado = false;
  if (!d.CTe) {
    for (const TItemXml& x : d.Itens) imp.Itens.push_back(LinhaNFe(conn, imp, x));
  } else if (d.Componentes.empty()) {
    // A CT-e that does not itemize its value becomes one line named FRETE for the whole total.
    imp.Itens.push_back(LinhaCTe(conn, imp, "FRETE", d.ValorTotal, icmsTomado));
  } else {
    for (const TComponenteXml& c : d.Componentes)
      imp.Itens.push_back(LinhaCTe(conn, imp, c.xNome, c.vComp, icmsTomado));
  }
  // Lines without a material, code 0, come to the top of the grid, and lines of one material stand
  // together. The stable sort keeps the document's order among them.
  std::stable_sort(imp.Itens.begin(), imp.Itens.end(),
                   [](const TItemImportacao& a, const TItemImportacao& b) {
                     return a.ProdutoPara < b.ProdutoPara;
                   });
}

}  // namespace

// The items are mapped only on the first confirmation, while old_Categoria is still 0; later calls
// just generate the CT-e's titles again. A category of 0 or less means none was chosen and is
// ignored.
void ConfirmaCategoria(db::Connection& conn, TImportacao& imp, double categoria) {
  if (categoria <= 0) return;
  if (imp.old_Categoria == 0) {
    if (Categoria(conn, categoria).empty()) throw Exception("Categoria de entrada não cadastrada");
    imp.SeqCategoriaEntrada = imp.old_Categoria = categoria;
    MapeiaItens(conn, imp);
  }
  GeraTitulosAutomaticos(conn, imp, categoria);
}

// Code and name change together and only after the supplier was found, so a refused code leaves
// the title as it was.
void FornecedorDoTitulo(db::Connection& conn, TTitulo& titulo, double fornecedor) {
  const Variant razao =
      conn.SelectValue("SELECT RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
                       {Variant(fornecedor)});
  if (razao.IsNull()) throw Exception("Fornecedor não existe!");
  titulo.Fornecedor = fornecedor;
  titulo.RazaoSocial = razao.AsString();
}

namespace {

// The checks before anything is written; gives the party: the supplier, or for a return
// category the client.
TParte ChecaAntes(db::Connection& conn, const TImportacao& imp, const Linha& cat, TDateTime hoje) {
  ChecaDatas(imp.DataEntrada, imp.DataEmissao, hoje);
  if (imp.SeqCategoriaEntrada == 0 || cat.empty())
    Recusa("Operação não realizada! Categoria de Entrada deve ser informada.");
  // The lines are checked before they are grouped, so a message can name the document's own line.
  // Each PARA must be filled here because the loading accepts codes that have no mapping.
  ChecaItensDoDocumento(imp.Documento, imp.Itens);
  for (const TItemImportacao& l : imp.Itens) {
    if (l.ProdutoPara == 0) Recusa(ProdutoSemPara(l));
    if (l.CfopPara.empty()) Recusa("Existe campo Para do CFOP que deve ser informado.");
    if (l.IcmsPara.empty()) Recusa("Existe campo Para do ICMS que deve ser informado.");
    if (l.IpiPara.empty()) Recusa(IpiSemPara(l));
    if (l.CofinsPara.empty()) Recusa("Existe campo Para do Pis/Cofins que deve ser informado.");
  }
  // The titles pay the document's total (its taxes and freight too, not only the lines).
  if (!imp.Titulos.empty()) {
    double titulos = 0;
    for (const TTitulo& t : imp.Titulos) titulos += t.Valor;
    // Both sides are rounded to cents before they are compared, as a sum of doubles can miss the
    // total by a tiny fraction: 33.33 + 33.33 + 33.34 has to equal 100.00.
    if (R2(Num(imp.Documento.ValorTotal)) != R2(titulos))
      Recusa("Valor dos Títulos não confere com os itens da nota.");
  }
  const TParte parte = ParteDaEntidade(conn, imp.codFornec, F(cat, "DEVOLUCAO") == 1, "", " ");
  // Every line needs its quantity in the stock unit (a complement only needs it given).
  for (const TItemImportacao& l : imp.Itens)
    if (l.FatorConversao == 0 || (F(cat, "NOTA_COMPLEMENTO") == 0 && l.QuantidadeConvertida == 0))
      Recusa(
          "Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário "
          "que a quantidade esteja preenchida! Por Favor Verifique os itens!");
  return parte;
}

// Inserts the header and returns its new sequence, which the items, titles and related documents
// carry. Only the party is taken from outside the import, since it depends on the category:
// supplier or client.
double Cabecalho(db::Connection& conn, const TImportacao& imp, const TParte& parte) {
  const TDocumentoXml& d = imp.Documento;
  const double id = ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA");
  // This is the rule of EspecieNota, used by ConfirmaSemelhante. The two must agree, or the
  // question about a similar invoice would look for a species other than the one stored here.
  const std::string esp = d.Especie == "55" || d.Especie == "NFe"   ? "NFe"
                          : d.Especie == "57" || d.Especie == "CTe" ? "CTe"
                                                                    : "NF";
  const TModeloImportado modelo = ModeloImportado(conn, d.Especie, imp.SeqCategoriaEntrada);
  const TLigacao ligacao = LigacaoDoModelo(conn, d.Especie, imp.CodigoEmpresa);
  // The list holds one value per parameter name, in the order the names first appear in VALUES, so
  // a new column needs its value at the same place. Supplier and client exclude each other: with a
  // client the supplier is stored as null. A CT-e puts its value in VALOR_SERVICO and 0 in
  // TOTAL_PRODUTOS, and the cost calculation relies on this 0.
  Exec(conn,
       "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, "
       "CODIGO_CLIENTE, NOTA_ENTRADA, SERIE, ID_MODELO_DOCUMENTO_EFD, CODIGO_TIPO_LIGACAO, "
       "CODIGO_GRUPO_TENSAO, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, DATA_LIVRO, SENHA, "
       "SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO, CODIGO_EMPRESA, UF, TIPO_FRETE, "
       "DESPESAS_ACESSORIAS, VALOR_TOTAL, DESCONTOS, VALOR_IPI, FRETE, PESO_BRUTO, PESO_LIQUIDO, "
       "SUBSTITUICAO_ICMS, VALOR_SERVICO, TOTAL_PRODUTOS, ESPECIE_VOLUMES, PLACA_VEICULO, "
       "UF_PLACA, CHAVE_ACESSO_NFE, CONFERIDA, SITUACAO, ORIGEM, CODIGO_INDICE, "
       "VALOR_IMPOSTO_IMPORTACAO, IMPORTADA, CODIGO_MODELO_DOCUMENTO, DATA_CRIACAO) VALUES (:ID, "
       ":FORN, :CLI, :NUM, "
       ":SERIE, :MODELO, :LIG, :TENSAO, :ESP, :EMI, :ENT, :LIVRO, :SENHA, :CAT, :USU, :EMP, :UF, "
       ":TFRETE, :DESP, :TOTAL, :DESC, :IPI, :FRETE, :PB, :PL, :ST, :SERV, :PROD, :ESPVOL, "
       ":PLACA, :UFPLACA, :CHAVE, 'N', 'A', 'M', 1, 0, 1, :CODMOD, SYSDATE)",
       {Variant(id),
        parte.Cliente != 0 ? Variant::Null() : Variant(parte.Fornecedor),
        parte.Cliente != 0 ? Variant(parte.Cliente) : Variant::Null(),
        Variant(d.NumeroNota),
        Texto(d.Serie),
        modelo.Id,
        ligacao.Tipo,
        ligacao.Grupo,
        Variant(esp),
        Variant(DateOf(imp.DataEmissao)),
        Variant(imp.DataEntrada),
        Variant(DateOf(imp.DataEntrada)),
        Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_SENHA_NOTA")),
        Variant(imp.SeqCategoriaEntrada),
        Variant(UsuarioBanco(conn)),
        Variant(imp.CodigoEmpresa),
        Texto(imp.UF),
        Variant(std::string(d.CTe || d.ModFrete == "0" ? "C" : "F")),
        Variant(Num(d.DespesasAcessorias)),
        Variant(Num(d.ValorTotal)),
        Variant(Num(d.Descontos)),
        Variant(Num(d.ValorIPINota)),
        Variant(Num(d.ValorFrete)),
        Variant(Num(d.PesoBruto)),
        Variant(Num(d.PesoLiquido)),
        Variant(Num(d.SubstituicaoICMS)),
        Variant(d.CTe ? Num(d.valorServico) : 0.0),
        Variant(d.CTe ? 0.0 : Num(d.TotalProdutos)),
        Texto(d.EspVol),
        Texto(d.PlacaTransporte),
        Texto(d.UFTransportadora),
        Variant(Sem(d.ChaveAcessoNFe, "NFe")),
        Texto(modelo.Codigo)});
  return id;
}

// The supplier's code of each line's material, learned.
void VinculaMaterialFornecedor(db::Connection& conn, const TImportacao& imp, double fornecedor) {
  // The lines are taken as they came, not grouped, so that two product codes of the supplier for
  // one material are both learned.
  for (const TItemImportacao& l : imp.Itens)
    AprendeCodigoFornecedor(conn, fornecedor, l.ProdutoPara, l.DescricaoProdutoPara, l.ProdutoDe);
}

// Consecutive lines of one material become one item: amounts and quantities summed, the
// rates of the first line (CT-e) or of the last (NF-e), the ICMS reduction of the first.
std::vector<TItemImportacao> Agrupa(const std::vector<TItemImportacao>& linhas, bool cte) {
  std::vector<TItemImportacao> itens;
  for (const TItemImportacao& l : linhas) {
    // Only neighbours are compared, so the lines must arrive sorted by ProdutoPara, as Grava sorts
    // them; unsorted, one material would give several items. The first line of each material is
    // copied whole and the next ones are added to that copy, which leaves the import's own lines
    // untouched.
    if (itens.empty() || itens.back().ProdutoPara != l.ProdutoPara) {
      itens.push_back(l);
      continue;
    }
    TItemImportacao& it = itens.back();
    SomaValores(it, l);
    it.ProdutoQtde += l.ProdutoQtde;
    it.QuantidadeConvertida += l.QuantidadeConvertida;
    TomaAliquotas(it, l, cte);
  }
  // Joined lines can have different prices, so the unit price is worked out again from the sums: 2
  // at 10.00 and 3 at 20.00 give 80.00 / 5 = 16.00. A quantity of 0 gives a price of 0 instead of
  // a division by zero.
  for (TItemImportacao& it : itens)
    it.ProdutoUnitario = it.ProdutoQtde > 0 ? it.ProdutoValor / it.ProdutoQtde : 0;
  return itens;
}

// What the tax tables say about one situation code. Encontrada separates a code that is not in the
// table from one found with type 0, because GravaItens treats the two differently.
struct TSituacao {
  bool Encontrada = false;
  int Tipo = 0;
  bool Substituicao = false, AliquotaZero = false;
};

// Used with queries that do not all select the same columns: the ICMS one has no zero-rate flag
// and the PIS/COFINS one no substitution flag. It relies on F reading an absent column, or an
// empty row, as 0.
TSituacao Situacao(db::Connection& conn, const std::string& sql, const std::string& codigo) {
  const Linha l = Primeira(conn, sql, {Variant(codigo)});
  TSituacao s;
  s.Encontrada = !l.empty();
  s.Tipo = static_cast<int>(F(l, "CODIGO_TIPO_TRIBUTACAO"));
  s.Substituicao = F(l, "SUBSTITUICAO_TRIBUTARIA") == 1;
  s.AliquotaZero = F(l, "TRIBUTADO_ALIQUOTA_ZERO") == 1;
  return s;
}

// Writes the items; true when any tax is credited (the unit cost is then refreshed).
bool GravaItens(db::Connection& conn, const TImportacao& imp,
                const std::vector<TItemImportacao>& itens, double nota, bool& aplicacaoDireta) {
  bool custoMedio = false, parametroGravado = false;
  const bool ordemDireta = OrdemCompraDireta(conn, imp.OrdensCompra);
  // The header's discount, expenses and freight are split over these grouped items, and the parts
  // are read below by position. The list must therefore keep its size and order until the loop
  // ends.
  const PartesCabecalho cabecalho = PartesDoCabecalho(imp.Documento, itens);
  for (size_t linha = 0; linha < itens.size(); ++linha) {
    const TItemImportacao& it = itens[linha];
    const double item = ProximoSequencial(conn, "KAPRO_MAT.SQ_ITEM_ENTRADA");
    // This check runs inside the transaction, item by item, so an exception at a later item also
    // undoes the ones already inserted.
    ChecaAlmoxarifadoEUnidade(conn, it.ProdutoPara, it.CodigoAlmoxarifado, it.UnidadeMaterial);
    if (it.AplicacaoDireta == 1) aplicacaoDireta = true;
    // This is the product value less the item's discount and is what VALOR_MERCADORIA stores.
    // CustoItemNota adds VALOR_DESCONTO_ITEM to it again to get the full value back.
    const double bruto = it.ProdutoValor - it.DescontoItem;
    // Stands in for a tax base the document leaves at 0. Each part is rounded on its own: value
    // 100.00, discount 10.00, expenses 5.00 and freight 8.00 give 103.00.
    const double fallback =
        R2(it.ProdutoValor) - R2(it.DescontoItem) + R2(it.DespesasAcessorias) + R2(it.ValorFrete);
    // The last resort for a base that is still 0 when the row is written, such as the IPI base of
    // an item without credit or an ICMS-ST base the document does not give.
    auto ouLiquido = [&](double base) { return base == 0 ? bruto : base; };
    // IPI
    const TSituacao ipi = Situacao(conn, kSqlTipoSituacaoIpi, it.IpiPara);
    // An unknown situation counts as credited, the same as type 1. With credit, VALOR_IPI is 0 and
    // rate and base are stored; without it the tax goes into VALOR_IPI, which the unit cost adds,
    // and ALIQUOTA_IPI_NFE is 0. VALOR_IPI_NFE keeps the document's amount in both cases.
    const bool ipiCredita = !ipi.Encontrada || ipi.Tipo == 1;
    const double valorIpi = ipiCredita ? 0 : it.ValorIPI;
    const double aliqIpiNfe = ipiCredita ? it.AliquotaIPI : 0;
    const double baseIpi = ipiCredita ? (it.BaseCalculoIPI == 0 ? fallback : it.BaseCalculoIPI) : 0;
    // ICMS
    const TSituacao icms =
        Situacao(conn,
                 "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(SUBSTITUICAO_TRIBUTARIA, 0) "
                 "SUBSTITUICAO_TRIBUTARIA FROM KAPRO_FIS.SITUACAO_TRIBUTARIA "
                 "WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
                 Tres(it.IcmsPara));
    // Without credit the rate and the amount are stored as 0, but the base is kept. As with the
    // IPI, a situation not in the table counts as credited.
    const bool icmsCredita = !icms.Encontrada || icms.Tipo == 1;
    const double aliqIcms = icmsCredita ? it.AliquotaIcms : 0;
    const double valorIcms = icmsCredita ? it.ValorIcms : 0;
    const double baseIcms = it.BaseCalculoIcms == 0 ? fallback : it.BaseCalculoIcms;
    // PIS/COFINS
    const TSituacao pc = Situacao(conn,
                                  "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) "
                                  "TRIBUTADO_ALIQUOTA_ZERO FROM "
                                  "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE "
                                  "CODIGO_SITUACAO_PIS_COFINS = :C",
                                  it.CofinsPara);
    // Type 1 is not enough here: a situation taxed at zero rate gives no credit. The one answer
    // serves both PIS and COFINS, whose rates, amounts and flags are all stored as 0 without
    // credit.
    const bool pcCredita = !pc.Encontrada || (pc.Tipo == 1 && !pc.AliquotaZero);
    // Substitution asks for the new unit cost even when the ICMS itself gives no credit, because
    // CustoItemNota adds the ICMS-ST. One such item is enough for the whole invoice.
    if (ipiCredita || icmsCredita || icms.Substituicao || pcCredita) custoMedio = true;
    const double q = it.QuantidadeConvertida;
    const CreditoCfop credito = CreditoPisCofinsCfop(conn, it.CfopPara);
    // As in the header, there is one value per distinct name: :UN, :Q, :MERC, :AICMS, :SPC, :APIS,
    // :ACOF, :CRPC and :RED appear twice but are given once, at their first place. Two unit prices
    // are stored. For 2 boxes at 60.00 with factor 12, VALOR_UNITARIO is 120.00 / 24 = 5.00 per
    // stock unit and VALOR_UNITARIO_ITEM is 60.00. The first is provisional whenever
    // AtualizaCustoUnitario runs afterwards. Expenses and freight join the item's own amount with
    // its part of the header's.
    Exec(conn,
         "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO, APLICACAO_DIRETA, CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_NOTA_ENTRADA, "
         "QUANTIDADE, QUANTIDADE_CONVERSAO, UNIDADE_ENTRADA, QUANTIDADE_UND, VALOR_MERCADORIA, "
         "VALOR_TOTAL, VALOR_UNITARIO, VALOR_UNITARIO_ITEM, VALOR_IPI, CREDITA_IPI, "
         "ALIQUOTA_IPI_NFE, BASE_CALCULO_IPI, IPI, VALOR_IPI_NFE, ICMS, ALIQUOTA_ICMS_NFE, "
         "VALOR_ICMS_NFE, CREDITA_ICMS, CREDITA_ICMS_ST, REDUCAO_ICMS, CODIGO_NATUREZA_OPERACAO, "
         "CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, BASE_CALCULO_ICMS_ST, ALIQUOTA_ICMS_ST, "
         "VALOR_ICMS_ST, SITUACAO_TRIBUTARIA_IPI, SITUACAO_TRIBUTARIA_PIS, "
         "SITUACAO_TRIBUTARIA_COFINS, ALIQUOTA_PIS, ALIQUOTA_PERCENTUAL_PIS, ALIQUOTA_COFINS, "
         "ALIQUOTA_PERCENTUAL_COFINS, VALOR_PIS_NFE, VALOR_COFINS_NFE, CREDITA_PIS, "
         "CREDITA_COFINS, BASE_CALCULO_PIS, BASE_CALCULO_COFINS, VALOR_DESCONTO_ITEM, "
         "DESCONTO_NOTA, ALIQUOTA_REDUCAO_ICMS_ST, DESPESAS_ACESSORIAS, VALOR_FRETE, "
         "PERCENTUAL_DESCONTO_ITEM, BASE_CALCULO_ISS, "
         "ALIQUOTA_ISS, VALOR_ISS, DESPESAS_ADUANEIRAS, BASE_CALCULO_IMPORTACAO, IOF, "
         "LIBERADO_VALOR_ICMS_NFE, LIBERADO_VALOR_IPI_NFE, LIBERADO_VALOR_PIS_NFE, "
         "LIBERADO_VALOR_COFINS_NFE, LIBERADO_VALOR_ISS, CODIGO_TIPO_CREDITO, "
         "CODIGO_BASE_CREDITO) VALUES (:ID, :MAT, :ALM, :AD, :UN, :NOTA, :Q, :QC, :UN, :Q, "
         ":MERC, :MERC, :VU, :VUI, :VIPI, :CRIPI, :AIPIN, :BIPI, :AIPI, :VIPIN, :AICMS, :AICMS, "
         ":VICMS, :CRICMS, :CRST, :RED, :CFOP, :CST, :BICMS, :BST, :AST, :VST, :SIPI, :SPC, :SPC, "
         ":APIS, :APIS, :ACOF, :ACOF, :VPIS, :VCOF, :CRPC, :CRPC, :BPIS, :BCOF, :DESC, :DNOTA, "
         ":RED, "
         ":DESP, :FRETE, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, :TCRED, :BCRED)",
         {Variant(item),
          Variant(it.ProdutoPara),
          Variant(it.CodigoAlmoxarifado),
          Variant(it.AplicacaoDireta),
          Texto(it.UnidadeMaterial),
          Variant(nota),
          Variant(q),
          Variant(it.ProdutoQtde),
          Variant(bruto),
          Variant(q != 0 ? it.ProdutoValor / q : 0.0),
          Variant(it.ProdutoUnitario),
          Variant(valorIpi),
          Variant(ipiCredita ? 1 : 0),
          Variant(aliqIpiNfe),
          Variant(ouLiquido(baseIpi)),
          Variant(it.AliquotaIPI),
          Variant(it.ValorIPI),
          Variant(aliqIcms),
          Variant(valorIcms),
          Variant(icmsCredita ? 1 : 0),
          Variant(icms.Substituicao ? 1 : 0),
          Variant(it.ReducaoIcms),
          Texto(it.CfopPara),
          Texto(it.IcmsPara),
          Variant(ouLiquido(baseIcms)),
          Variant(ouLiquido(it.BaseCalculoIcmsST)),
          Variant(it.AliquotaIcmsST),
          Variant(it.ValorIcmsST),
          Texto(SituacaoIpi(conn, it.IpiPara)),
          Texto(it.CofinsPara),
          Variant(pcCredita ? it.AliquotaPis : 0.0),
          Variant(pcCredita ? it.AliquotaCofins : 0.0),
          Variant(pcCredita ? it.ValorPIS : 0.0),
          Variant(pcCredita ? it.ValorCofins : 0.0),
          Variant(pcCredita ? 1 : 0),
          Variant(ouLiquido(it.BaseCalculoPIS)),
          Variant(ouLiquido(it.BaseCalculoCofins)),
          Variant(it.DescontoItem),
          Variant(cabecalho.Desconto[linha]),
          Variant(it.DespesasAcessorias + cabecalho.Despesas[linha]),
          Variant(it.ValorFrete + cabecalho.Frete[linha]),
          credito.Tipo,
          credito.Base});
    // A CT-e service without parameters teaches them once per import.
    if (imp.CTe && !parametroGravado)
      parametroGravado =
          AprendeParametroCte(conn, imp.SeqCategoriaEntrada, it.ProdutoDescricao, item);
    // A direct-application item is charged by the material's split in the listed orders.
    if (it.AplicacaoDireta == 1)
      for (const TRateioCusto& g :
           RateioOrdensCompra(conn, imp.OrdensCompra, it.ProdutoPara, ordemDireta))
        Exec(conn,
             "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
             "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, "
             "CODIGO_EMPENHO, VALOR) VALUES (:I, :M, :A, :N, :O, :C, :V)",
             {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA")),
              Variant(it.ProdutoPara), Variant(it.CodigoAlmoxarifado), Variant(nota),
              NumOuNulo(g.Objeto), NumOuNulo(g.Conta), Variant(ValorRateado(it, g.Rateio, false))});
  }
  return custoMedio;
}

void GravaTitulos(db::Connection& conn, const TImportacao& imp, double nota) {
  if (imp.Titulos.empty()) return;
  // The place of collection is the company's own setting, else the general parameter, else the
  // company itself, so the title does not go without one.
  Variant local = EmpresaLocalCobranca(conn, imp.CodigoEmpresa);
  if (local.IsNullOrEmpty())
    local =
        conn.SelectValue("SELECT MAX(CODIGO_EMPRESA_LOCAL_TIT_PAGAR) FROM KAPRO_FIN.PARAMETROS");
  if (local.IsNullOrEmpty()) local = Variant(imp.CodigoEmpresa);
  const Variant especie = conn.SelectValue(
      "SELECT SEQUENCIAL_ESPECIE_DEFAULT FROM KAPRO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA "
      "= :E",
      {Variant(imp.CodigoEmpresa)});
  std::vector<TTitulo> titulos = imp.Titulos;
  // Titles are numbered by due date and not by their order in the grid. For invoice 123 with
  // titles due 10/05 and 10/04, the April one becomes 123-1 and the May one 123-2; equal dates
  // keep the grid's order. A copy is sorted because the import is read-only here.
  std::stable_sort(titulos.begin(), titulos.end(), [](const TTitulo& a, const TTitulo& b) {
    return a.DataVencimento < b.DataVencimento;
  });
  int numero = 0;
  for (const TTitulo& t : titulos) {
    ++numero;
    // Each title is checked on its own, since FornecedorDoTitulo can give it a supplier other than
    // the invoice's.
    if (!FornecedorAtivo(conn, t.Fornecedor))
      Recusa(
          "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
          "Entidades! ");
    const double seq = ProximoSequencial(conn, "KAPRO_FIN.SQ_TITULO_PAGAR");
    // The index is read from the invoice's header, so Cabecalho must have stored it before. The
    // one value for :V fills both amount columns, and the one for :VENC both due dates.
    Exec(conn,
         "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
         "DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
         "NUMERO_TITULO, "
         "CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA_LOCAL, "
         "SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE, NUMERO_TITULO_BANCO, ORIGEM, MULTA, "
         "MORA_DIARIA, DESCONTO, VALOR_PAGO, ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, "
         "JUROS_MORA, CODIGO_ESPECIE) VALUES (:S, :F, :EMI, :VENC, :VENC, :V, :V, :NUM, :EMP, :N, "
         ":LOCAL, :ESP, (SELECT CODIGO_INDICE FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
         "SEQUENCIAL_NOTA_ENTRADA = :N), '.', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, " +
             std::string(kSqlCodigoEspecie) + ")",
         {Variant(seq), Variant(t.Fornecedor), Variant(imp.DataEntrada), Variant(t.DataVencimento),
          Variant(t.Valor), Variant(imp.Documento.NumeroNota + "-" + std::to_string(numero)),
          Variant(imp.CodigoEmpresa), Variant(nota), local, especie});
    // The title's cost split and its approval refer to the row by seq, so both come after the
    // insert.
    GeraCustoTitulo(conn, nota, seq);
    if (t.Aprovado == 1) AprovaTitulo(conn, seq);
  }
}

// A document with an access key is linked to the stored invoice it names; one without is sought as
// a rural producer's invoice or, failing that, stored with its own series, number and date. Type
// "I" remains when no stored document was found.
void GravaDocumentosRelacionados(db::Connection& conn, const TImportacao& imp, double nota) {
  for (const TDocumentoRelacionado& r : imp.Documentos) {
    std::string tipo = "I", modelo;
    Variant entrada = Variant::Null(), saida = Variant::Null();
    Variant serie = Variant::Null(), numero = Variant::Null(), data = Variant::Null();
    Variant produtor = Variant::Null();
    if (!r.chaveacesso.empty()) {
      modelo = "NFE";
      auto st = conn.Prepare(
          "SELECT TIPO_DOCUMENTO, SEQUENCIAL_NOTA FROM KAPRO_NFE.NOTA_FISCAL WHERE "
          "CHAVE_ACESSO = :K AND CODIGO_EMPRESA = :E ORDER BY ID_NOTA_FISCAL");
      st->SetParam(0, Variant(r.chaveacesso));
      st->SetParam(1, Variant(imp.CodigoEmpresa));
      st->Execute();
      // When several stored documents have the key, the last one by ID_NOTA_FISCAL decides. The
      // two links exclude each other, so each pass sets one and clears the other.
      while (st->Next()) {
        const bool saidaNota = !st->IsNull(0) && st->AsFloat(0) == 1;
        tipo = saidaNota ? "S" : "E";
        entrada = saidaNota ? Variant::Null() : st->Value(1);
        saida = saidaNota ? st->Value(1) : Variant::Null();
      }
      st->Close();
    } else {
      modelo = EspecieNotaPapel(r.Mod);
      const TDateTime d = DataTexto(r.DataEmissao);
      // A model that EspecieNotaPapel does not know gives an empty text, and the producer's
      // invoice is then not sought.
      if (!modelo.empty()) produtor = NotaDoProdutor(conn, r.Nota, r.especie, r.serie, r.Valor, d);
      if (!produtor.IsNullOrEmpty()) {
        tipo = "R";
      } else {
        serie = Texto(r.serie);
        numero = Texto(r.Nota);
        // A date that could not be read equals the empty TDateTime and is stored as null instead
        // of as day zero.
        if (d != TDateTime()) data = Variant(d);
      }
    }
    Exec(conn,
         "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
         "SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, "
         "ID_NOTA_FISCAL_PRODUTOR, MODELO, CHAVE_ACESSO, SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO) "
         "VALUES (:I, :N, :T, :NE, :NS, :P, :M, :K, :S, :D, :DT)",
         {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS")), Variant(nota),
          Variant(tipo), entrada, saida, produtor, Texto(modelo), Texto(r.chaveacesso), serie,
          numero, data});
  }
}

}  // namespace

// The checks come before the transaction, so what they refuse leaves nothing to undo. Inside it
// the order matters: the header gives the sequence that every later row refers to, and the tax
// procedure works on the items just inserted.
TResultado Grava(db::Connection& conn, TImportacao& imp, TDateTime hoje) {
  const Linha cat = Categoria(conn, imp.SeqCategoriaEntrada);
  const TParte parte = ChecaAntes(conn, imp, cat, hoje);
  // Sorted again although the loading did so, because Agrupa joins neighbours by the material
  // codes the lines have now.
  std::stable_sort(imp.Itens.begin(), imp.Itens.end(),
                   [](const TItemImportacao& a, const TItemImportacao& b) {
                     return a.ProdutoPara < b.ProdutoPara;
                   });
  TResultado r;
  bool custoMedio = false;
  // A transaction the caller has open is joined and its commit left to the caller; only one
  // started here is committed here.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    // The header's insert goes in as a callback along with the company and the access key, and the
    // sequence returned is the invoice for all the steps below.
    r.Nota = sql::GravaNotaUnica(conn, imp.CodigoEmpresa, imp.Documento.ChaveAcessoNFe,
                                 [&] { return Cabecalho(conn, imp, parte); });
    // For a return the party is a client and there is no supplier to learn the product codes for.
    if (parte.Fornecedor != 0) VinculaMaterialFornecedor(conn, imp, parte.Fornecedor);
    const std::vector<TItemImportacao> itens = Agrupa(imp.Itens, imp.CTe);
    // Gets the ungrouped lines: a grouped item starts as a copy of its first line, so the DE codes
    // of the lines joined to it would not be learned.
    AprendeConversoesEDePara(conn, imp.SeqCategoriaEntrada, imp.Itens);
    custoMedio = GravaItens(conn, imp, itens, r.Nota, r.AplicacaoDireta);
    Exec(conn, "BEGIN KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:N); END;",
         {Variant(r.Nota)});
    // The receipt gets only the invoice and not the list of orders, so the orders have to be
    // linked to the invoice first.
    GravaOrdensCompraEntregues(conn, imp.OrdensCompra, r.Nota);
    RecebeOrdensCompra(conn, r.Nota, imp.DataEntrada);
    GravaTitulos(conn, imp, r.Nota);
    if (F(cat, "RELACIONAR_DOCUMENTOS") == 1) GravaDocumentosRelacionados(conn, imp, r.Nota);
    if (propria) conn.Commit();
  } catch (...) {
    if (conn.InTransaction()) conn.Rollback();
    throw;
  }
  Exec(conn,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ARQUIVO_XML = :X WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
       {Variant(imp.Xml), Variant(r.Nota)});
  // The cost is worked out from the stored items, so it can only follow GravaItens. When no item
  // has a credit or substitution, VALOR_UNITARIO stays as it was inserted.
  if (custoMedio) AtualizaCustoUnitario(conn, r.Nota);
  return r;
}

namespace {

// Cuts to two decimals without rounding: 33.3399 gives 33.33. The 0.0001 makes up for doubles that
// fall just short, as 0.29 * 100 is 28.999999999999996 and would otherwise be cut to 0.28.
double Trunca2(double x) {
  const double inteiro = std::trunc(x);
  return inteiro + static_cast<int16_t>(std::trunc((x - inteiro) * 100 + 0.0001)) / 100.0;
}

// The cost one item row adds to its chain, with its invoice's totals; its quantity goes to
// `quantidade`.
double CustoItemNota(const Linha& r, double& quantidade) {
  // Adds to the caller's running total, which must start at 0 for each item, and the cost is
  // returned for this invoice alone.
  quantidade += F(r, "QUANTIDADE_UND");
  const double merc = F(r, "VALOR_MERCADORIA"), descItem = F(r, "VALOR_DESCONTO_ITEM");
  const double total = F(r, "TOTAL_PRODUTOS");
  // The item's percentage of the invoice's products, by which it bears the header's discount and
  // expenses. With merchandise 90.00, item discount 10.00 and products of 400.00 it is 25, so a
  // header discount of 8.00 costs it 2.00. A products total of 0, as Cabecalho stores for a CT-e,
  // gives 0 and the item bears neither.
  const double parte = total != 0 ? Trunca2((merc + descItem) * 100 / total) : 0;
  const double desconto = RoundHalfAway2(F(r, "DESCONTOS") * parte / 100);
  const double despesas = RoundHalfAway2(F(r, "DESPESAS_ACESSORIAS") * parte / 100);
  // Freight is the item's own column and is not shared out by percentage: GravaItens has already
  // added the header's part to it.
  const double frete = RoundHalfAway2(F(r, "VALOR_FRETE"));
  const double ipi = F(r, "CREDITA_IPI") == 1 ? RoundHalfAway2(F(r, "IPI") * merc / 100) : 0;
  double icms = 0;
  // The credit is computed again from the rate instead of read from the stored amount. Going on
  // with the example, 100.00 - 2.00 leaves 98.00; a reduction of 10 gives a base of 88.20, and a
  // rate of 18 gives 15.88, which is taken off the cost.
  if (F(r, "CREDITA_ICMS") == 1) {
    const double bruto = RoundHalfAway2(merc + descItem) - desconto;
    const double base = RoundHalfAway2(bruto - RoundHalfAway2(F(r, "REDUCAO_ICMS")) * bruto / 100);
    const double aliquota = RoundHalfAway2(F(r, "ICMS"));
    icms = RoundHalfAway2(aliquota * (base != 0 ? base : bruto) / 100);
  }
  const double pis = F(r, "CREDITA_PIS") == 1 ? RoundHalfAway2(F(r, "VALOR_PIS_NFE")) : 0;
  const double cofins = F(r, "CREDITA_COFINS") == 1 ? RoundHalfAway2(F(r, "VALOR_COFINS_NFE")) : 0;
  double st = 0, retido = 0;
  if (F(r, "CREDITA_ICMS_ST") == 1) {
    st = RoundHalfAway2(F(r, "VALOR_ICMS_ST"));
    // The ST retained earlier counts only when the invoice charges no ST itself, so the two are
    // not both added.
    if (F(r, "VALOR_ICMS_ST_RETIDO") > 0 && F(r, "VALOR_ICMS_ST") == 0)
      retido = RoundHalfAway2(F(r, "VALOR_ICMS_ST_RETIDO"));
  }
  const double difal = RoundHalfAway2(F(r, "VALOR_DIFERENCIAL_ALIQUOTA"));
  return RoundHalfAway2(RoundHalfAway2(merc + descItem) + RoundHalfAway2(F(r, "VALOR_IPI")) - ipi -
                        icms - pis - cofins - desconto + despesas + frete + st + retido + difal);
}

// The invoice that complements `nota` (down) or that `nota` complements (up), of the same
// company and party; 0 when none.
double Vizinha(db::Connection& conn, double nota, bool complemento) {
  // MIN gives one neighbour when several match. Empty series and parties are compared through NVL,
  // because a null never equals a null in SQL and such invoices would not find each other. The
  // last condition keeps an invoice that cites its own number from being its own neighbour.
  const char* const sql =
      complemento
          ? "SELECT MIN(X.SEQUENCIAL_NOTA_ENTRADA) FROM KAPRO_MAT.NOTA_ENTRADA N JOIN "
            "KAPRO_MAT.NOTA_ENTRADA X ON X.NOTA_COMPLEMENTO = N.NOTA_ENTRADA AND "
            "NVL(X.SERIE_COMPLEMENTO, ' ') = NVL(N.SERIE, ' ') AND X.CODIGO_EMPRESA = "
            "N.CODIGO_EMPRESA AND NVL(X.CODIGO_FORNECEDOR, 0) = NVL(N.CODIGO_FORNECEDOR, 0) AND "
            "NVL(X.CODIGO_CLIENTE, 0) = NVL(N.CODIGO_CLIENTE, 0) WHERE N.SEQUENCIAL_NOTA_ENTRADA "
            "= :N AND X.SEQUENCIAL_NOTA_ENTRADA <> N.SEQUENCIAL_NOTA_ENTRADA"
          : "SELECT MIN(O.SEQUENCIAL_NOTA_ENTRADA) FROM KAPRO_MAT.NOTA_ENTRADA N JOIN "
            "KAPRO_MAT.NOTA_ENTRADA O ON O.NOTA_ENTRADA = N.NOTA_COMPLEMENTO AND NVL(O.SERIE, ' ') "
            "= NVL(N.SERIE_COMPLEMENTO, ' ') AND O.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND "
            "NVL(O.CODIGO_FORNECEDOR, 0) = NVL(N.CODIGO_FORNECEDOR, 0) AND NVL(O.CODIGO_CLIENTE, "
            "0) = NVL(N.CODIGO_CLIENTE, 0) WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N AND "
            "O.SEQUENCIAL_NOTA_ENTRADA <> N.SEQUENCIAL_NOTA_ENTRADA";
  const Variant v = conn.SelectValue(sql, {Variant(nota)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// Incomplete on purpose: the caller adds the WHERE, and the text ends in a space for it. It must
// select each column CustoItemNota reads. DESCONTOS, DESPESAS_ACESSORIAS and TOTAL_PRODUTOS come
// from the header, the rest from the item.
const char* const kItemNaNota =
    "SELECT I.QUANTIDADE_UND, I.VALOR_MERCADORIA, I.VALOR_DESCONTO_ITEM, I.VALOR_FRETE, I.IPI, "
    "I.VALOR_IPI, I.ICMS, I.REDUCAO_ICMS, I.VALOR_PIS_NFE, I.VALOR_COFINS_NFE, I.VALOR_ICMS_ST, "
    "I.VALOR_ICMS_ST_RETIDO, I.CREDITA_IPI, I.CREDITA_ICMS, I.CREDITA_PIS, I.CREDITA_COFINS, "
    "I.CREDITA_ICMS_ST, I.VALOR_DIFERENCIAL_ALIQUOTA, N.TOTAL_PRODUTOS, N.DESCONTOS, "
    "N.DESPESAS_ACESSORIAS FROM KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA ";

}  // namespace

namespace {

// calculaDifalItem: the item's DIFAL form chosen again, then its base and value from the
// database's DIFAL functions over the item's ICMS base (only for merchandise above 0).
void CalculaDifalItem(db::Connection& conn, const Variant& item) {
  const Linha i = Primeira(
      conn,
      "SELECT I.CODIGO_SITUACAO_TRIBUTARIA, I.CODIGO_NATUREZA_OPERACAO, I.CODIGO_MATERIAL, "
      "I.VALOR_MERCADORIA, I.BASE_CALCULO_ICMS, I.DIFERENCIAL_ALIQUOTA, "
      "I.ALIQUOTA_ESTADO_ORIGEM, I.ALIQUOTA_ICMS_INTERNO, I.LIBERA_BASE_DIF_ALIQUOTA, "
      "I.BASE_DIFERENCIAL_ALIQUOTA, M.ID_CLASSIFICACAO_FISCAL, N.SEQUENCIAL_CATEGORIA_ENTRADA, "
      "N.CODIGO_FORNECEDOR, N.DATA_ENTRADA, COALESCE(F.UF, N.UF) UF_ORIGEM, E.UF UF_EMPRESA FROM "
      "KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
      "I.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
      "I.CODIGO_MATERIAL LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
      "N.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
      "WHERE I.SEQUENCIAL_ITEM_ENTRADA = :I",
      {item});
  if (i.empty()) return;
  TArgumentosDifal a;
  a.Cst = S(i, "CODIGO_SITUACAO_TRIBUTARIA");
  a.UfOrigem = S(i, "UF_ORIGEM");
  a.UfDestino = S(i, "UF_EMPRESA");
  a.Fornecedor = F(i, "CODIGO_FORNECEDOR");
  a.Material = F(i, "CODIGO_MATERIAL");
  a.Categoria = F(i, "SEQUENCIAL_CATEGORIA_ENTRADA");
  a.Classificacao = F(i, "ID_CLASSIFICACAO_FISCAL");
  a.Cfop = F(i, "CODIGO_NATUREZA_OPERACAO");
  const Variant entrada = i.at("DATA_ENTRADA");
  a.DataEntrada = entrada.IsNullOrEmpty() ? TDateTime() : entrada.AsDateTime();
  // The form is stored before the merchandise test, so an item with no value still gets its form
  // while its base and value stay as they were.
  const std::string forma = FormaCalculoDifal(conn, a);
  Exec(conn,
       "UPDATE KAPRO_MAT.ITEM_ENTRADA SET FORMA_CALCULO_DIFAL = :F WHERE SEQUENCIAL_ITEM_ENTRADA "
       "= :I",
       {Texto(forma), item});
  if (F(i, "VALOR_MERCADORIA") <= 0) return;
  const Variant mercadoria(F(i, "BASE_CALCULO_ICMS")), diferencial(F(i, "DIFERENCIAL_ALIQUOTA")),
      origem(F(i, "ALIQUOTA_ESTADO_ORIGEM")), interna(F(i, "ALIQUOTA_ICMS_INTERNO"));
  // The base comes first because the value function takes it as an argument. The release flag and
  // the base now stored are passed too, so the database function can take a released base into
  // account. A null result counts as 0.
  const Variant base = conn.SelectValue(
      "SELECT KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULA_BASE_DIF_ALIQUOTA(:F, :V, :D, :O, :I, :L, :B) "
      "FROM DUAL",
      {Texto(forma), mercadoria, diferencial, origem, interna,
       Variant(F(i, "LIBERA_BASE_DIF_ALIQUOTA") == 1 ? 1 : 0),
       Variant(F(i, "BASE_DIFERENCIAL_ALIQUOTA"))});
  const Variant baseDifal(base.IsNullOrEmpty() ? 0.0 : base.AsFloat());
  const Variant valor = conn.SelectValue(
      "SELECT KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULA_VALOR_DIF_ALIQUOTA(:F, :V, :B, :D, :I, :O) FROM "
      "DUAL",
      {Texto(forma), mercadoria, baseDifal, diferencial, interna, origem});
  Exec(conn,
       "UPDATE KAPRO_MAT.ITEM_ENTRADA SET BASE_DIFERENCIAL_ALIQUOTA = :B, "
       "VALOR_DIFERENCIAL_ALIQUOTA = :V WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
       {baseDifal, Variant(valor.IsNullOrEmpty() ? 0.0 : valor.AsFloat()), item});
}

// baseDepreciacaoItem after a new unit cost: with the category's asset control, a stored base
// stays while the unit cost is unchanged; otherwise it is the unit cost less the CIAP credit.
void BaseDepreciacaoItem(db::Connection& conn, const Variant& item, double anterior, double novo) {
  const Linha b = Primeira(conn,
                           "SELECT NVL(C.CONTROLE_PATRIMONIAL, 0) CONTROLE, "
                           "I.VALOR_BASE_DEPRECIACAO_BEM, I.VALOR_BASE_CIAP_BEM FROM "
                           "KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
                           "N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN "
                           "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
                           "N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE I.SEQUENCIAL_ITEM_ENTRADA = :I",
                           {item});
  if (b.empty() || F(b, "CONTROLE") != 1) return;
  // The comparison is exact, so any change in the cost, however small, brings a new base. A unit
  // cost of 50.00 with a CIAP base of 8.00 gives 42.00.
  if (F(b, "VALOR_BASE_DEPRECIACAO_BEM") != 0 && anterior == novo) return;
  Exec(conn,
       "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_BASE_DEPRECIACAO_BEM = :V WHERE "
       "SEQUENCIAL_ITEM_ENTRADA = :I",
       {Variant(novo - F(b, "VALOR_BASE_CIAP_BEM")), item});
}

}  // namespace

// Recalculates the unit cost of each item of the invoice over the whole chain of complements. Only
// this invoice's items are updated; the other invoices of the chain are just read.
void AtualizaCustoUnitario(db::Connection& conn, double nota) {
  auto st = conn.Prepare(
      "SELECT SEQUENCIAL_ITEM_ENTRADA, CODIGO_MATERIAL, NVL(VALOR_UNITARIO, 0) FROM "
      "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY 1");
  st->SetParam(0, Variant(nota));
  st->Execute();
  struct Item {
    Variant Codigo, Material;
    double Unitario;
  };
  // The rows are read in full and the query closed before the loop, which updates the same table.
  // The old unit cost is kept with each one, as BaseDepreciacaoItem compares it with the new cost
  // after the row has changed.
  std::vector<Item> itens;
  while (st->Next()) itens.push_back({st->Value(0), st->Value(1), st->AsFloat(2)});
  st->Close();
  for (const Item& it : itens) {
    const Variant& item = it.Codigo;
    const Variant& material = it.Material;
    // Must come before the sum, because CustoItemNota reads the DIFAL value this call stores.
    CalculaDifalItem(conn, item);
    // Down to the last complement, then up to the origin, summing each invoice's item of the
    // material (a chain that loops ends where it repeats).
    std::vector<double> vistas{nota};
    // If B complements A and C complements B, starting at A gives A, B, C, and the sum then begins
    // at C and climbs through B and A to whatever A itself complements.
    for (double n = Vizinha(conn, nota, true);
         n != 0 && std::find(vistas.begin(), vistas.end(), n) == vistas.end();
         n = Vizinha(conn, n, true))
      vistas.push_back(n);
    double atual = vistas.back(), custo = 0, quantidade = 0;
    std::vector<double> somadas;
    // The climb keeps its own list, since it passes again through the invoices in vistas and also
    // goes above the starting one.
    while (atual != 0 && std::find(somadas.begin(), somadas.end(), atual) == somadas.end()) {
      somadas.push_back(atual);
      // In the invoice being updated the very item is read, in the others the first item of the
      // same material, as there is no link between single items.
      const Linha r =
          atual == nota
              ? Primeira(conn, std::string(kItemNaNota) + "WHERE I.SEQUENCIAL_ITEM_ENTRADA = :I",
                         {item})
              : Primeira(conn,
                         std::string(kItemNaNota) +
                             "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N AND "
                             "I.CODIGO_MATERIAL = :M ORDER BY I.SEQUENCIAL_ITEM_ENTRADA",
                         {Variant(atual), material});
      // An invoice without the material adds nothing, but the climb goes on past it. The sum is
      // rounded after each invoice.
      if (!r.empty()) custo = R2(custo + CustoItemNota(r, quantidade));
      atual = Vizinha(conn, atual, false);
    }
    // With no quantity in the whole chain the full cost becomes the unit cost. Otherwise a
    // complement of value alone raises it: 100.00 for 10 units plus 20.00 for 0 units gives 120.00
    // / 10 = 12.00.
    if (quantidade == 0) quantidade = 1;
    const double unitario = custo / quantidade;
    Exec(conn,
         "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = :V WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
         {Variant(unitario), item});
    // A cost of 0 or less is stored in the item but does not touch the depreciation base.
    if (unitario > 0) BaseDepreciacaoItem(conn, item, it.Unitario, unitario);
  }
}

}  // namespace kapro::entrada::importacao::primeira
