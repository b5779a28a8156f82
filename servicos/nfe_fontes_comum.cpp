// The helpers the NF-e text queries of every invoice kind share.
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

// Select-list fragment for a query that aliases the outbound invoice as N. There is no trailing
// comma, so the caller places it among its own columns. Its six aliases, from BASE_ICMS_NOTA to
// COFINS, are the names Totais reads back; renaming one here makes that total print as 0.00. The
// two sums are NULL when the invoice has no tax row of that type, and Num turns that into zero.
const char* const kTotaisNotaSaida =
    "KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_NOTA, "
    "KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) VALOR_ICMS_NOTA, "
    "KAPRO_FIS.BASE_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) BASE_ST_NOTA, "
    "KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) VALOR_ST_NOTA, "
    "(SELECT SUM(TS.IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS WHERE "
    "TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 3) PIS, "
    "(SELECT SUM(TS.IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS WHERE "
    "TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 4) COFINS";

// Join fragment that adds the receivable titles of invoice N as T; the trailing space lets the
// caller append more SQL. A title counts if it is linked to the invoice or to its order, but a
// link naming another invoice is rejected. If order 10 was billed as invoices 100 and 101, a link
// (10, 101) is skipped for 100, while (10, NULL) matches both. Testing with IN instead of joining
// the link table keeps a title with several links from being repeated.
const char* const kTitulosNotaSaida =
    "JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER IN ("
    "SELECT RT.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT "
    "WHERE (RT.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO OR RT.SEQUENCIAL_NOTA_SAIDA = "
    "N.SEQUENCIAL_NOTA_SAIDA) AND (RT.SEQUENCIAL_NOTA_SAIDA IS NULL OR "
    "RT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)) ";

// Runs a query and loads the whole result into memory, one name-to-value map per row, in the order
// the database returns them. No rows gives an empty vector.
std::vector<Valores> Linhas(db::Connection& conn, std::string_view sql,
                            const std::vector<std::pair<const char*, Variant>>& params) {
  auto q = conn.Prepare(sql);
  for (const auto& [nome, valor] : params) q->SetParam(nome, valor);
  q->Execute();
  std::vector<Valores> linhas;
  while (q->Next()) {
    Valores v;
    // Column names are stored in upper case because Campo looks them up by exact match, so readers
    // must ask in upper case whatever case the driver reports. If two selected columns share a
    // name, the later one overwrites the earlier, which matters for queries that mix X.* with
    // extra columns.
    for (int i = 0; i < q->ColumnCount(); ++i)
      v[QString::fromStdString(q->ColumnAt(i).Name).toUpper().toStdString()] = q->Value(i);
    linhas.push_back(std::move(v));
  }
  q->Close();
  return linhas;
}

// First row of the query, or an empty map when there is none; callers test empty() to tell a
// missing record. The other rows are still fetched, so the query should be narrow.
Valores Linha(db::Connection& conn, std::string_view sql,
              const std::vector<std::pair<const char*, Variant>>& params) {
  std::vector<Valores> l = Linhas(conn, sql, params);
  return l.empty() ? Valores{} : l.front();
}

// A column absent from the row reads the same as a NULL one, so a misspelt name gives no error.
// The result refers into v, or to the shared static null, so v must outlive it.
const Variant& Campo(const Valores& v, const std::string& nome) {
  static const Variant nulo = Variant::Null();
  const auto i = v.find(nome);
  return i == v.end() ? nulo : i->second;
}

// Text of a column, with NULL or absent read as an empty string; it is not trimmed, which is why
// many callers wrap it in Apara or Branco.
std::string Txt(const Valores& v, const std::string& nome) {
  const Variant& c = Campo(v, nome);
  return c.IsNullOrEmpty() ? std::string() : c.AsString();
}

// The early return is needed because an all-blank string has no first position from which to cut.
std::string Apara(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Trimmed text, or a single space when nothing is left, so the result is never empty. The record
// fields use that space as their blank value.
std::string Branco(const std::string& s) {
  const std::string t = Apara(s);
  return t.empty() ? " " : t;
}

// Zero stands for NULL, absent and real zero alike. Where the difference matters, as in Peso or
// the print format in Identificacao, test Campo for null first.
double Num(const Valores& v, const std::string& nome) {
  const Variant& c = Campo(v, nome);
  return c.IsNullOrEmpty() ? 0.0 : c.AsFloat();
}

// Settings with a decimal point whatever the program's defaults are. They are copied from the
// defaults on the first call and then kept, so later changes to the defaults do not reach them.
const FormatSettings& Ponto() {
  static const FormatSettings fs = [] {
    FormatSettings f = DefaultFormatSettings();
    f.DecimalSeparator = '.';
    f.ThousandSeparator = ',';
    return f;
  }();
  return fs;
}

// Fixed number of decimals with a point and no thousands grouping: 1234.5 with 2 places uses the
// mask "0.00" and gives "1234.50". casas must not be negative, since it becomes the length of the
// zero string.
std::string Decimais(double valor, int casas) {
  return FormatFloat(casas == 0 ? "0" : "0." + std::string(static_cast<size_t>(casas), '0'), valor,
                     Ponto());
}

// Unlike Decimais, this groups thousands and takes its separators from the default settings, so it
// suits text for people rather than numeric fields.
std::string Brasileiro(double valor) {
  return FormatFloat("#,##0.00", valor);
}

std::string Data(const Valores& v, const std::string& nome) {
  const Variant& c = Campo(v, nome);
  return c.IsNullOrEmpty() ? std::string() : FormatDateTime("yyyy-mm-dd", c.AsDateTime());
}

// Works byte by byte, so fora should hold ASCII characters only; an accented letter there would
// strip single bytes out of other UTF-8 characters.
std::string SemCaracteres(std::string s, std::string_view fora) {
  std::string r;
  for (char c : s)
    if (fora.find(c) == std::string_view::npos) r += c;
  return r;
}

std::string SemQuebras(const std::string& s) {
  return SemCaracteres(s, "\r\n");
}

// Cuts by QString characters instead of bytes, so a limit never splits an accented UTF-8 letter:
// two characters of "São" are "Sã", which takes three bytes.
std::string Inicio(const std::string& s, int n) {
  const QString q = QString::fromStdString(s);
  return q.left(n).toStdString();
}

// Lowercases everything, then raises the first letter of each run of letters and digits: "SANTA
// BARBARA D'OESTE" becomes "Santa Barbara D'Oeste". Short connecting words are capitalised too.
std::string Iniciais(const std::string& s) {
  QString q = QString::fromStdString(s).toLower();
  bool inicio = true;
  for (QChar& c : q) {
    if (c.isLetterOrNumber()) {
      if (inicio) c = c.toUpper();
      inicio = false;
    } else {
      inicio = true;
    }
  }
  return q.toStdString();
}

// Reduces a phone to at most ten digits. The digits are left-padded to eleven positions, the first
// position is dropped and the padding removed: "(011) 3333-4444" becomes "1133334444", and
// "3333-4444" stays "33334444". No digits gives a single space.
std::string Telefone(const std::string& fone) {
  std::string d = SoNumeros(fone);
  if (d.size() > 11) d = d.substr(0, 11);
  d = std::string(11 - d.size(), ' ') + d;
  return Branco(SemCaracteres(d.substr(1), " "));
}

// An empty number stays empty instead of turning into a row of zeros that would look like a
// document. Otherwise "191" with size 11 becomes "00000000191".
std::string Documento(const std::string& numero, size_t tamanho) {
  const std::string d = SoNumeros(numero);
  return d.empty() ? d : CompletaZeros(d, static_cast<int>(tamanho));
}

// "isento" in any letter case is kept as the word ISENTO, and must be tested before the digits are
// extracted, which would erase it. Anything else is cut down to its digits, or to a space when it
// has none.
std::string Inscricao(const std::string& ie) {
  const std::string t = Apara(ie);
  if (QString::fromStdString(t).toUpper() == "ISENTO") return "ISENTO";
  return Branco(SoNumeros(t));
}

// CodigoUfIbge answers 0 for a state it does not know, and that is written as a blank rather than
// as a code.
std::string CodigoUF(const std::string& uf) {
  const int codigo = CodigoUfIbge(Apara(uf));
  return codigo == 0 ? " " : std::to_string(codigo);
}

// Gathers the parts of the access key and leaves assembly to MontaChaveAcesso. Text that holds no
// number counts as 0, so the blank that CodigoUF may return for cUF is accepted. An emission date
// in May 2024 gives "2405".
std::string ChaveAcesso(const std::string& cUF, const Variant& emissao, const std::string& cnpj,
                        const std::string& modelo, const std::string& serie,
                        const std::string& numero, double chave) {
  PartesChaveAcesso p;
  p.Uf = static_cast<int>(StrToFloatDef(SoNumeros(cUF), 0));
  p.Aamm = emissao.IsNullOrEmpty() ? "0000" : FormatDateTime("yymm", emissao.AsDateTime());
  p.Emitente = cnpj;
  p.Modelo = static_cast<int>(StrToFloatDef(modelo, 0));
  p.Serie = static_cast<int64_t>(StrToFloatDef(SoNumeros(serie), 0));
  p.Numero = static_cast<int64_t>(StrToFloatDef(SoNumeros(numero), 0));
  // Keeps the last eight digits of the record key: 123456789 becomes 23456789.
  p.Codigo = static_cast<int64_t>(std::fmod(chave, 100000000.0));
  return MontaChaveAcesso(p);
}

// Fills the identification and issuer fields of h from the invoice row n and the company row e, as
// read by Empresa. Some later fields are built from earlier ones, so the order of the assignments
// matters.
void Identificacao(const Valores& n, const Valores& e, double chave, const std::string& modelo,
                   LinhaNFe& h) {
  const std::string cnpj = Documento(Txt(e, "CGC"), 14);
  const std::string serieDigitos = SoNumeros(Txt(n, "SERIE"));
  // Going through a number drops leading zeros, so "001" becomes "1"; a series without digits also
  // becomes "1". std::stoll throws if the digits do not fit in a long long.
  const std::string serie = serieDigitos.empty() ? "1" : std::to_string(std::stoll(serieDigitos));
  // Must come before the access key, which reads this entry back.
  h["cUF"] = CodigoUF(Txt(e, "UF"));
  const std::string guardada = Apara(Txt(n, "CHAVE_ACESSO_NFE"));
  // A key already stored on the invoice is reused if it is exactly 44 digits, so the invoice keeps
  // the same identity each time its text is produced. Otherwise the key is computed from the
  // invoice data.
  const std::string acesso = guardada.size() == 44 && SoNumeros(guardada) == guardada
                                 ? guardada
                                 : ChaveAcesso(h["cUF"], Campo(n, "DATA_EMISSAO"), cnpj, modelo,
                                               serie, Txt(n, "NUMERO"), chave);
  h["versao"] = Branco(Txt(n, "VERSAO_XML_NFE"));
  h["id"] = "NFe" + acesso;
  // Zero-padded to nine positions: record key 1234 gives "000001234".
  h["cNF"] = Inicio(CompletaZeros(FormatFloat("0", chave), 9), 9);
  h["mod"] = modelo;
  h["serie"] = serie;
  h["nNF"] = SoNumeros(Txt(n, "NUMERO"));
  h["dEmi"] = Data(n, "DATA_EMISSAO");
  h["cMunFG"] = FormatFloat("0", Num(e, "CODIGO_MUNICIPIO_IBGE"));
  // Num alone would turn a missing format into "0", hence the separate null test that yields "1".
  h["tpImp"] = Campo(n, "FORMATO_IMPRESSAO_DANFE").IsNullOrEmpty()
                   ? "1"
                   : FormatFloat("0", Num(n, "FORMATO_IMPRESSAO_DANFE"));
  h["tpEmis"] = "1";
  // The check digit is the 44th and last character of the key, so the key must be complete by this
  // point.
  h["cDV"] = acesso.substr(43, 1);
  // An invoice with no environment recorded falls back to 2; an explicit value is used as it is.
  const int ambiente = Campo(n, "IDENTIFICACAO_AMBIENTE_NFE").IsNullOrEmpty()
                           ? 2
                           : static_cast<int>(Num(n, "IDENTIFICACAO_AMBIENTE_NFE"));
  h["tpAmb"] = std::to_string(ambiente);
  h["finNFe"] = "1";
  h["procEmi"] = "3";
  h["verProc"] = Apara(Txt(n, "VERSAO_PROCESSO_EMISSAO_NFE"));

  h["xNome"] = Apara(Txt(e, "RAZAO_SOCIAL"));
  h["xFant"] = Branco(Txt(e, "NOME_FANTASIA"));
  h["IE"] = Inscricao(Txt(e, "INSCRICAO_ESTADUAL"));
  h["IEST"] = " ";
  const std::string im = Apara(Txt(e, "INSCRICAO_MUNICIPAL"));
  h["IM"] = Branco(im);
  // The CNAE is written only together with a municipal registration; without one, both fields are
  // blank.
  h["CNAE"] = im.empty() ? " " : Branco(Txt(e, "CNAE"));
  h["CNPJ"] = cnpj;
  h["xLgr"] = Branco(Txt(e, "ENDERECO"));
  h["nro"] = Apara(Txt(e, "NUMERO")).empty() ? "SN" : Apara(Txt(e, "NUMERO"));
  h["xCpl"] = " ";
  h["xBairro"] = Branco(Txt(e, "BAIRRO"));
  // Copies the municipality code set above, so cMunFG has to be filled first.
  h["cMun"] = h["cMunFG"];
  h["xMun"] = Branco(Iniciais(Apara(Txt(e, "CIDADE"))));
  h["UF"] = Branco(Txt(e, "UF"));
  h["CEP"] = Branco(SemCaracteres(Txt(e, "CEP"), "-"));
  h["cPais"] = "1058";
  h["xPais"] = "BRASIL";
  h["fone"] = Telefone(Txt(e, "FONE"));
}

// Joins the NOME of each row into one description, in query order, such as "VENDA/REMESSA". The
// caller's SQL must select NOME and use the :nota parameter. The result is cut to 60 characters
// and is a space when no row is found.
void NaturezaOperacao(db::Connection& conn, std::string_view sql, double chave, LinhaNFe& h) {
  std::string natureza;
  for (const Valores& nat : Linhas(conn, sql, {{"nota", Variant(chave)}}))
    natureza += (natureza.empty() ? "" : "/") + Apara(Txt(nat, "NOME"));
  h["natOp"] = Branco(Inicio(natureza, 60));
}

// Reads the summary of one invoice for a selection. The table name is spliced into the SQL because
// identifiers cannot be bound, and it also forms two column names: "NOTA_SAIDA" needs the columns
// NOTA_SAIDA and SEQUENCIAL_NOTA_SAIDA. The customer is an inner join, so an invoice without a
// matching customer also gives nullopt.
std::optional<NotaSelecionadaNFe> SelecionadaCliente(db::Connection& conn, double chave,
                                                     const std::string& tabela) {
  const Valores v = Linha(conn,
                          "SELECT N." + tabela +
                              " NUMERO, N.SERIE, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL FROM KAPRO_MAT." +
                              tabela + " N, KAPRO_FIN.CLIENTE C WHERE N.SEQUENCIAL_" + tabela +
                              " = :nota AND C.CODIGO_CLIENTE = N.CODIGO_CLIENTE /*PRG #8110*/",
                          {{"nota", Variant(chave)}});
  if (v.empty()) return std::nullopt;
  return NotaSelecionadaNFe{FloatToStr(chave), CompletaZeros(Txt(v, "NUMERO"), 9),
                            CompletaZeros(Txt(v, "SERIE"), 3),
                            Inicio(Txt(v, "CODIGO_CLIENTE") + " - " + Txt(v, "RAZAO_SOCIAL"), 40)};
}

// Company row plus the municipality code of its postal code. The joins are inner, so a company
// whose CEP or city is not registered comes back as an empty map, just like an unknown company.
Valores Empresa(db::Connection& conn, const Variant& empresa) {
  return Linha(conn,
               "SELECT E.*, CI.CODIGO_MUNICIPIO_IBGE FROM KAPRO_FIS.EMPRESA E "
               "JOIN KAPRO_FIN.CEP C ON C.CEP = E.CEP "
               "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE "
               "WHERE E.CODIGO_EMPRESA = :empresa /*PRG #8110*/",
               {{"empresa", empresa}});
}

// Has two different empty results: a space when the display flag is explicitly 0, and an empty
// string when the weight itself is missing. A missing flag means the weight is shown.
std::string Peso(const Valores& n, const char* coluna, const char* exibe) {
  if (!Campo(n, exibe).IsNullOrEmpty() && Num(n, exibe) == 0) return " ";
  if (Campo(n, coluna).IsNullOrEmpty()) return std::string();
  const int casas = Campo(n, "CASA_DECIMAL_PESO_NFE").IsNullOrEmpty()
                        ? 3
                        : static_cast<int>(Num(n, "CASA_DECIMAL_PESO_NFE"));
  // The configured places control only the rounding; three decimals are always printed. With one
  // place, 12.3456 is rounded to 12.3 and written "12.300".
  return Decimais(Arredonda(casas, Num(n, coluna)), 3);
}

// A stored code is padded to two digits, "7" to "07"; the default is returned untouched, so
// callers pass it already padded.
std::string CodigoSituacao(const Valores& i, const char* coluna, const char* padrao) {
  const std::string c = Apara(Txt(i, coluna));
  return c.empty() ? std::string(padrao) : CompletaZeros(c, 2);
}

void Enquadramento(LinhaNFe& item) {
  for (const char* campo : {"clEnq", "CNPJProd", "cSelo", "qSelo"}) item[campo] = " ";
  item["cEnq"] = "999";
}

// Writes the PIS fields and then the matching COFINS fields of an item. Each tax falls back to
// situation "07" on its own, and missing amounts come out as zeros, not blanks.
void PisCofins(const Valores& i, double quantidade, LinhaNFe& item) {
  item["CST_PIS"] = CodigoSituacao(i, "SITUACAO_TRIBUTARIA_PIS", "07");
  item["vBC_PIS"] = Decimais(Num(i, "BASE_CALCULO_PIS"), 2);
  item["pPIS"] = Decimais(Num(i, "ALIQUOTA_PERCENTUAL_PIS"), 2);
  item["vPIS"] = Decimais(Num(i, "VALOR_PIS_NFE"), 2);
  item["qBCProd"] = Decimais(quantidade, 4);
  item["vAliqProd"] = Decimais(Num(i, "VALOR_PIS_NFE"), 4);
  item["CST_CONFINS"] = CodigoSituacao(i, "SITUACAO_TRIBUTARIA_COFINS", "07");
  item["vBC_COFINS"] = Decimais(Num(i, "BASE_CALCULO_COFINS"), 2);
  item["pCOFINS"] = Decimais(Num(i, "ALIQUOTA_PERCENTUAL_COFINS"), 2);
  item["vCOFINS"] = Decimais(Num(i, "VALOR_COFINS_NFE"), 2);
  item["qBCProd_COFINS"] = Decimais(quantidade, 4);
  item["vAliqProd_COFINS"] = Decimais(Num(i, "VALOR_COFINS_NFE"), 4);
}

// Fills the invoice totals from a row whose query includes the columns of kTotaisNotaSaida. The
// discount and IPI columns are passed by name because they differ between callers.
void Totais(const Valores& n, const char* desconto, const char* ipi, LinhaNFe& h) {
  // Freight is hidden only by an explicit 0; a null flag still shows it.
  const bool exibeFrete =
      Campo(n, "EXIBE_VALOR_FRETE_NFE").IsNullOrEmpty() || Num(n, "EXIBE_VALOR_FRETE_NFE") != 0;
  h["vBC_ICMS"] = Decimais(Num(n, "BASE_ICMS_NOTA"), 2);
  h["vICMS"] = Decimais(Num(n, "VALOR_ICMS_NOTA"), 2);
  h["vBCST_ICMS"] = Decimais(Num(n, "BASE_ST_NOTA"), 2);
  h["vST"] = Decimais(Num(n, "VALOR_ST_NOTA"), 2);
  h["vProd"] = Decimais(Num(n, "TOTAL_PRODUTOS"), 2);
  h["vFrete"] = exibeFrete ? Decimais(Num(n, "FRETE"), 2) : " ";
  h["vSeg"] = " ";
  h["vDesc"] = Decimais(Num(n, desconto), 2);
  h["vII"] = " ";
  h["vIPI"] = Decimais(Num(n, ipi), 2);
  h["vPIS"] = Decimais(Num(n, "PIS"), 2);
  h["vCOFINS"] = Decimais(Num(n, "COFINS"), 2);
  h["vOutro"] = Decimais(Num(n, "DESPESAS_ACESSORIAS"), 2);
  h["vNF"] = Decimais(Num(n, "VALOR_TOTAL"), 2);
}

// True only for a stored value of exactly 1; an unset configuration counts as off.
bool ConfiguracaoRecuperaIPI(db::Connection& conn) {
  const Variant v = LeConfiguracao(conn, "RECUPERA_IPI");
  return !v.IsNullOrEmpty() && v.AsFloat() == 1;
}

// Customer row for DestinatarioCliente. Entity and country are outer joins, so a customer without
// them is still found, with PAIS null. CEP and city are inner joins, so an unregistered postal
// code gives an empty map. CIDADE_CEP is aliased to stand apart from the customer's own city
// column.
Valores Cliente(db::Connection& conn, const Variant& codigo) {
  return Linha(conn,
               "SELECT C.*, EN.ID_ENTIDADE ENTIDADE, CI.CODIGO_MUNICIPIO_IBGE, "
               "CI.DESCRICAO CIDADE_CEP, PS.CODIGO_BACEN, PS.NOME PAIS "
               "FROM KAPRO_FIN.CLIENTE C "
               "LEFT JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE "
               "JOIN KAPRO_FIN.CEP CE ON CE.CEP = C.CEP "
               "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
               "LEFT JOIN KAPRO_FIS.PAIS PS ON PS.ID_PAIS = EN.ID_PAIS "
               "WHERE C.CODIGO_CLIENTE = :cliente /*PRG #8110*/",
               {{"cliente", codigo}});
}

// Fills the recipient fields in layers: the customer's own data, then a rural property's address
// if one applies, then the values for a recipient abroad. Later layers overwrite earlier ones, so
// their order must hold. Returns the customer's city, even when a property's address was written,
// in the form Transportador takes as its cidade argument.
std::string DestinatarioCliente(db::Connection& conn, const Valores& n, const Valores& e,
                                const Valores& c, bool exterior, bool pecuaria, LinhaNFe& h) {
  const std::string pessoa = Txt(c, "TIPO_PESSOA");
  h["xNomedest"] = Branco(Txt(c, "RAZAO_SOCIAL"));
  h["IEdest"] = Inscricao(Txt(c, "INSCRICAO_ESTADUAL"));
  h["ISUF"] = Branco(Inicio(Txt(c, "SUFRAMA"), 9));
  // "J" selects tag 02 and a 14-digit document; any other person type selects 03 and 11 digits.
  h["TAG_E02_03"] = pessoa == "J" ? "02" : "03";
  h["CNPJdest"] = Documento(Txt(c, "CGC"), pessoa == "J" ? 14 : 11);
  // The city typed on the customer wins; the one found through the postal code only fills the gap.
  const std::string cidade =
      Apara(Txt(c, "CIDADE")).empty() ? Txt(c, "CIDADE_CEP") : Txt(c, "CIDADE");
  // An agricultural issuer billing to the customer's farm writes the farm's address.
  const Valores fazenda =
      Txt(e, "RAMO_ATIVIDADE") == "AGRI" && !Campo(n, "ID_PROPRIEDADE_RURAL").IsNullOrEmpty()
          ? Linha(conn,
                  "SELECT P.*, CI.CODIGO_MUNICIPIO_IBGE FROM KAPRO_AGR.PROPRIEDADE_RURAL P "
                  "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = P.CEP "
                  "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                  "WHERE P.ID_PROPRIEDADE_RURAL = :p /*PRG #8110*/",
                  {{"p", Campo(n, "ID_PROPRIEDADE_RURAL")}})
          : Valores{};
  // A farm id whose row is not found leaves the map empty, and the customer's address is used
  // instead.
  if (!fazenda.empty()) {
    h["IEdest"] = Inscricao(Txt(fazenda, "INSCRICAO_ESTADUAL"));
    h["xLgrdest"] = Branco(Txt(fazenda, "ENDERECO"));
    h["nrodest"] = "SN";
    h["xBairrodest"] = "Sem bairro";
    // The farm's city comes through outer joins, so its code may be null; the test writes a blank
    // where the number format would give "0".
    h["cMundest"] = Campo(fazenda, "CODIGO_MUNICIPIO_IBGE").IsNullOrEmpty()
                        ? " "
                        : FormatFloat("0", Num(fazenda, "CODIGO_MUNICIPIO_IBGE"));
    h["xMundest"] = Branco(Iniciais(Apara(Txt(fazenda, "CIDADE"))));
    h["UFdest"] = Branco(Txt(fazenda, "UF"));
    h["CEPdest"] = Branco(SemCaracteres(Txt(fazenda, "CEP"), "-"));
  } else {
    h["xLgrdest"] = Branco(Txt(c, "ENDERECO"));
    h["nrodest"] = Apara(Txt(c, "NUMERO")).empty() ? "SN" : Apara(Txt(c, "NUMERO"));
    h["xBairrodest"] = Branco(Txt(c, "BAIRRO"));
    h["cMundest"] = FormatFloat("0", Num(c, "CODIGO_MUNICIPIO_IBGE"));
    h["xMundest"] = Branco(Iniciais(Apara(cidade)));
    h["UFdest"] = Branco(Txt(c, "UF"));
    h["CEPdest"] = Branco(SemCaracteres(Txt(c, "CEP"), "-"));
  }
  h["xCpldest"] = " ";
  const std::string bacen = Apara(Txt(c, "CODIGO_BACEN"));
  // A customer without a country is taken as Brazilian. A country whose code is stored as -1 gets
  // a blank code but keeps its name.
  h["cPaisdest"] =
      Campo(c, "PAIS").IsNullOrEmpty() ? "1058" : (bacen == "-1" ? " " : Branco(bacen));
  h["xPaisdest"] = Campo(c, "PAIS").IsNullOrEmpty()
                       ? "BRASIL"
                       : QString::fromStdString(Apara(Txt(c, "PAIS"))).toUpper().toStdString();
  // The phone on record is the customer's, so it is left out when the farm's address was written.
  h["fonedest"] = fazenda.empty() ? Telefone(Txt(c, "FONE")) : " ";
  // Looked up only for livestock invoices, and only if no farm was found above, so the two
  // property sources never both apply.
  const Valores propriedade =
      pecuaria && fazenda.empty() && !Campo(n, "ID_PROPRIEDADE_RURAL").IsNullOrEmpty()
          ? Linha(conn,
                  "SELECT P.*, CI.CODIGO_MUNICIPIO_IBGE, CI.DESCRICAO CIDADE_CEP, CI.UF UF_CEP "
                  "FROM KAPRO_PEC.PROPRIEDADE_RURAL P "
                  "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = P.CEP "
                  "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                  "WHERE P.ID_PROPRIEDADE_RURAL = :p /*PRG #8110*/",
                  {{"p", Campo(n, "ID_PROPRIEDADE_RURAL")}})
          : Valores{};
  if (!propriedade.empty()) {
    h["IEdest"] = Inscricao(Txt(propriedade, "INSCRICAO_PRODUTOR"));
    h["xLgrdest"] = Branco(Txt(propriedade, "ENDERECO"));
    h["nrodest"] =
        Apara(Txt(propriedade, "NUMERO")).empty() ? "SN" : Apara(Txt(propriedade, "NUMERO"));
    h["xBairrodest"] = Branco(Txt(propriedade, "BAIRRO"));
    h["cMundest"] = Campo(propriedade, "CODIGO_MUNICIPIO_IBGE").IsNullOrEmpty()
                        ? " "
                        : FormatFloat("0", Num(propriedade, "CODIGO_MUNICIPIO_IBGE"));
    h["xMundest"] = Branco(Iniciais(Apara(Txt(propriedade, "CIDADE_CEP"))));
    h["UFdest"] = Branco(Txt(propriedade, "UF_CEP"));
    h["CEPdest"] = Branco(SemCaracteres(Txt(propriedade, "CEP"), "-"));
    // Replaces the country derived from the customer, since the address is now the property's.
    h["cPaisdest"] = "1058";
    h["xPaisdest"] = "BRASIL";
  }
  // Has to run last: it replaces the document, municipality and state written by whichever layer
  // came before, while street, number and postal code stay.
  if (exterior) {
    h["CNPJdest"] = " ";
    h["cMundest"] = "9999999";
    h["xMundest"] = "Exterior";
    h["UFdest"] = "EX";
  }
  return cidade;
}

// Common writer for a carrier, whatever record it comes from. The document field carries its tag
// in front of the number, "X04|" with 14 digits for a company or "X05|" with 11 for a person. A
// missing number leaves the tag alone, and a person never gets a state registration.
void CamposTransportador(bool juridica, const std::string& numero, const std::string& nome,
                         const std::string& ie, const std::string& endereco,
                         const std::string& cidade, const std::string& uf, LinhaNFe& h) {
  h["CPF_CNPJ_TRANS"] = juridica ? "X04|" + Documento(numero, 14) : "X05|" + Documento(numero, 11);
  h["xNome_TRANS"] = Branco(nome);
  h["IE_TRANS"] = juridica ? Inscricao(ie) : " ";
  h["xEnder_TRANS"] = Branco(endereco);
  h["xMun_TRANS"] = Branco(cidade);
  h["UF_TRANS"] = Branco(uf);
}

// The outer join keeps a carrier that has no entity; its TIPO_ENTIDADE is then null and
// TransportadorRegistrado treats it as a person.
Valores LeTransportadora(db::Connection& conn, const Variant& transportadora) {
  return Linha(conn,
               "SELECT T.*, EN.TIPO_ENTIDADE, EN.CPF_CNPJ FROM "
               "KAPRO_VEN.TRANSPORTADORA T LEFT JOIN KAPRO_VEN.ENTIDADE EN "
               "ON EN.ID_ENTIDADE = T.ID_ENTIDADE "
               "WHERE T.SEQUENCIAL_TRANSPORTADORA = :t /*PRG #8110*/",
               {{"t", transportadora}});
}

// An empty row still fills each field CamposTransportador would, with a bare "X05|" and blanks. A
// company's document is read from the carrier, a person's from the linked entity.
void TransportadorRegistrado(const Valores& t, LinhaNFe& h) {
  if (t.empty()) {
    h["CPF_CNPJ_TRANS"] = "X05|";
    for (const char* campo : {"xNome_TRANS", "IE_TRANS", "xEnder_TRANS", "xMun_TRANS", "UF_TRANS"})
      h[campo] = " ";
    return;
  }
  const bool juridica = Txt(t, "TIPO_ENTIDADE") == "J";
  CamposTransportador(juridica, juridica ? Txt(t, "CGC") : Txt(t, "CPF_CNPJ"),
                      Txt(t, "RAZAO_SOCIAL"), Txt(t, "INSCRICAO_ESTADUAL"),
                      Txt(t, "ENDERECO") + " " + Txt(t, "NUMERO"), Txt(t, "CIDADE"), Txt(t, "UF"),
                      h);
}

// Decides whose data is written as the carrier. A missing carrier, or one with a CGC, goes through
// TransportadorRegistrado. A carrier row without a CGC only stands in for someone else: freight
// "F" writes the customer c, "C" the issuing company e.
void Transportador(db::Connection& conn, const Variant& transportadora,
                   const std::string& tipoFrete, const Valores& c, const std::string& cidade,
                   const Valores& e, LinhaNFe& h) {
  const Valores t = LeTransportadora(conn, transportadora);
  if (t.empty() || !SoNumeros(Txt(t, "CGC")).empty()) {
    TransportadorRegistrado(t, h);
  } else if (tipoFrete == "F") {
    CamposTransportador(Txt(c, "TIPO_PESSOA") == "J", Txt(c, "CGC"), Txt(c, "RAZAO_SOCIAL"),
                        Txt(c, "INSCRICAO_ESTADUAL"), Txt(c, "ENDERECO") + " " + Txt(c, "NUMERO"),
                        cidade, Txt(c, "UF"), h);
  } else if (tipoFrete == "C") {
    CamposTransportador(true, Txt(e, "CGC"), Txt(e, "RAZAO_SOCIAL"), Txt(e, "INSCRICAO_ESTADUAL"),
                        Txt(e, "ENDERECO") + " " + Txt(e, "NUMERO"), Txt(e, "CIDADE"), Txt(e, "UF"),
                        h);
  }
  // Any other freight type leaves the carrier record without its tag: the text refuses it.
}

// Distinct ICMS group notes for the invoice's order category and the region of the customer's
// state. There is no ORDER BY, so the order is not fixed. Line breaks are removed without adding a
// space, so "A", a break and "B" become "AB".
std::vector<std::string> ObservacoesGrupoICMS(db::Connection& conn, const Variant& notaSaida) {
  std::vector<std::string> observacoes;
  for (const Valores& g :
       Linhas(conn,
              "SELECT DISTINCT G.OBSERVACAO FROM KAPRO_VEN.ITEM_GRUPO_ICMS G, "
              "KAPRO_MAT.NOTA_SAIDA N, KAPRO_FIN.CLIENTE C, KAPRO_MAT.ESTADO UFE "
              "WHERE N.SEQUENCIAL_NOTA_SAIDA = :nota AND C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
              "AND G.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO "
              "AND UFE.UF = C.UF AND G.DESTINO = UFE.CODIGO_REGIAO_UF "
              "AND TRIM(G.OBSERVACAO) IS NOT NULL /*PRG #8110*/",
              {{"nota", notaSaida}}))
    observacoes.push_back(SemQuebras(Txt(g, "OBSERVACAO")));
  return observacoes;
}

// Builds the record of one referenced invoice from its row. The type, series and document come
// from the caller; the document is written as given, and an empty series becomes "1". Without an
// emission date, AAMM is empty and the note ends after "emitida em: ".
LinhaNFe Referencia(const Valores& r, const std::string& tipo, const std::string& serie,
                    const std::string& cnpj) {
  const Variant& emissao = Campo(r, "DATA_EMISSAO");
  return {
      {"tipo", tipo},
      {"refNFe", Branco(Txt(r, "CHAVE_ACESSO_NFE"))},
      {"cUF", CodigoUF(Txt(r, "UF"))},
      {"AAMM", emissao.IsNullOrEmpty() ? "" : FormatDateTime("yymm", emissao.AsDateTime())},
      {"CNPJ", cnpj},
      {"mod", "01"},
      {"serie", serie.empty() ? "1" : serie},
      {"nNF", SoNumeros(Txt(r, "NUMERO"))},
      {"observacao",
       " Nota fiscal Nro. " + Txt(r, "NUMERO") + " emitida em: " +
           (emissao.IsNullOrEmpty() ? "" : FormatDateTime("dd/mm/yyyy", emissao.AsDateTime()))}};
}

// Drops leading zeros, "001" to "1". A series with no digits stays empty, which leaves the default
// to the caller; Referencia, for one, turns it into "1".
std::string SerieDigitos(const std::string& serie) {
  const std::string d = SoNumeros(serie);
  return d.empty() ? d : std::to_string(std::stoll(d));
}

// Inbound counterpart of SelecionadaCliente, with the supplier's entity in the label. Supplier and
// entity are outer joins, so an invoice without them is still returned, its label reduced to " -
// "; nullopt means the invoice itself was not found.
std::optional<NotaSelecionadaNFe> SelecionadaEntrada(db::Connection& conn, double chave) {
  const Valores v = Linha(conn,
                          "SELECT N.NOTA_ENTRADA, N.SERIE, EN.ID_ENTIDADE, EN.NOME "
                          "FROM KAPRO_MAT.NOTA_ENTRADA N "
                          "LEFT JOIN KAPRO_MAT.FORNECEDOR F "
                          "ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
                          "LEFT JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE "
                          "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota /*PRG #8110*/",
                          {{"nota", Variant(chave)}});
  if (v.empty()) return std::nullopt;
  return NotaSelecionadaNFe{FloatToStr(chave), CompletaZeros(Txt(v, "NOTA_ENTRADA"), 9),
                            CompletaZeros(Txt(v, "SERIE"), 3),
                            Inicio(Txt(v, "ID_ENTIDADE") + " - " + Txt(v, "NOME"), 40)};
}

// A supply purchase issued by the company as an inbound invoice ("ES"): its supplier's entity,
// or its customer's when it has no supplier, is the recipient. With `cooperados` the inbound

}  // namespace kapro::nfe_fontes
