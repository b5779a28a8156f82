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
#include "framework/db/helpers.h"
#include "servicos/U_NFe.h"

namespace kapro {
namespace {

using Valores = std::map<std::string, Variant>;

std::vector<Valores> Linhas(db::Connection& conn, std::string_view sql,
                            const std::vector<std::pair<const char*, Variant>>& params) {
  auto q = conn.Prepare(sql);
  for (const auto& [nome, valor] : params) q->SetParam(nome, valor);
  q->Execute();
  std::vector<Valores> linhas;
  while (q->Next()) {
    Valores v;
    for (int i = 0; i < q->ColumnCount(); ++i)
      v[QString::fromStdString(q->ColumnAt(i).Name).toUpper().toStdString()] = q->Value(i);
    linhas.push_back(std::move(v));
  }
  q->Close();
  return linhas;
}

Valores Linha(db::Connection& conn, std::string_view sql,
              const std::vector<std::pair<const char*, Variant>>& params) {
  std::vector<Valores> l = Linhas(conn, sql, params);
  return l.empty() ? Valores{} : l.front();
}

const Variant& Campo(const Valores& v, const std::string& nome) {
  static const Variant nulo = Variant::Null();
  const auto i = v.find(nome);
  return i == v.end() ? nulo : i->second;
}

std::string Txt(const Valores& v, const std::string& nome) {
  const Variant& c = Campo(v, nome);
  return c.IsNullOrEmpty() ? std::string() : c.AsString();
}

std::string Apara(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Trimmed, one blank when nothing is left.
std::string Branco(const std::string& s) {
  const std::string t = Apara(s);
  return t.empty() ? " " : t;
}

double Num(const Valores& v, const std::string& nome) {
  const Variant& c = Campo(v, nome);
  return c.IsNullOrEmpty() ? 0.0 : c.AsFloat();
}

const FormatSettings& Ponto() {
  static const FormatSettings fs = [] {
    FormatSettings f = DefaultFormatSettings();
    f.DecimalSeparator = '.';
    f.ThousandSeparator = ',';
    return f;
  }();
  return fs;
}

std::string Decimais(double valor, int casas) {
  return FormatFloat(casas == 0 ? "0" : "0." + std::string(static_cast<size_t>(casas), '0'), valor,
                     Ponto());
}

// The amount with "," before the decimals and "." between thousands.
std::string Brasileiro(double valor) {
  return FormatFloat("#,##0.00", valor);
}

std::string Data(const Valores& v, const std::string& nome) {
  const Variant& c = Campo(v, nome);
  return c.IsNullOrEmpty() ? std::string() : FormatDateTime("yyyy-mm-dd", c.AsDateTime());
}

std::string SemCaracteres(std::string s, std::string_view fora) {
  std::string r;
  for (char c : s)
    if (fora.find(c) == std::string_view::npos) r += c;
  return r;
}

std::string SemQuebras(const std::string& s) {
  return SemCaracteres(s, "\r\n");
}

std::string Inicio(const std::string& s, int n) {
  const QString q = QString::fromStdString(s);
  return q.left(n).toStdString();
}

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

// Digits kept, cut or left-padded with blanks to 11, the first character dropped, blanks
// removed.
std::string Telefone(const std::string& fone) {
  std::string d = SoNumeros(fone);
  if (d.size() > 11) d = d.substr(0, 11);
  d = std::string(11 - d.size(), ' ') + d;
  return Branco(SemCaracteres(d.substr(1), " "));
}

// The digits zero-filled on the left; empty when there are none.
std::string Documento(const std::string& numero, size_t tamanho) {
  const std::string d = SoNumeros(numero);
  return d.empty() ? d : CompletaZeros(d, static_cast<int>(tamanho));
}

// A state registration as the NF-e takes it: "ISENTO" kept, else its digits; blank when none.
std::string Inscricao(const std::string& ie) {
  const std::string t = Apara(ie);
  if (QString::fromStdString(t).toUpper() == "ISENTO") return "ISENTO";
  return Branco(SoNumeros(t));
}

std::string CodigoUF(const std::string& uf) {
  const int codigo = CodigoUfIbge(Apara(uf));
  return codigo == 0 ? " " : std::to_string(codigo);
}

// The access key of a normal emission; the code is the invoice's stored key number's last eight
// digits.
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
  p.Codigo = static_cast<int64_t>(std::fmod(chave, 100000000.0));
  return MontaChaveAcesso(p);
}

// The fields of "A|", "B|" and the issuer's records that every kind fills alike: `n` holds the
// invoice's stored key, number, series, emission date and the company's parameters, `e` the
// company with its town's IBGE code.
void Identificacao(const Valores& n, const Valores& e, double chave, const std::string& modelo,
                   LinhaNFe& h) {
  const std::string cnpj = Documento(Txt(e, "CGC"), 14);
  const std::string serieDigitos = SoNumeros(Txt(n, "SERIE"));
  const std::string serie = serieDigitos.empty() ? "1" : std::to_string(std::stoll(serieDigitos));
  h["cUF"] = CodigoUF(Txt(e, "UF"));
  const std::string guardada = Apara(Txt(n, "CHAVE_ACESSO_NFE"));
  const std::string acesso = guardada.size() == 44 && SoNumeros(guardada) == guardada
                                 ? guardada
                                 : ChaveAcesso(h["cUF"], Campo(n, "DATA_EMISSAO"), cnpj, modelo,
                                               serie, Txt(n, "NUMERO"), chave);
  h["versao"] = Branco(Txt(n, "VERSAO_XML_NFE"));
  h["id"] = "NFe" + acesso;
  h["cNF"] = Inicio(CompletaZeros(FormatFloat("0", chave), 9), 9);
  h["mod"] = modelo;
  h["serie"] = serie;
  h["nNF"] = SoNumeros(Txt(n, "NUMERO"));
  h["dEmi"] = Data(n, "DATA_EMISSAO");
  h["cMunFG"] = FormatFloat("0", Num(e, "CODIGO_MUNICIPIO_IBGE"));
  h["tpImp"] = Campo(n, "FORMATO_IMPRESSAO_DANFE").IsNullOrEmpty()
                   ? "1"
                   : FormatFloat("0", Num(n, "FORMATO_IMPRESSAO_DANFE"));
  h["tpEmis"] = "1";
  h["cDV"] = acesso.substr(43, 1);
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
  h["CNAE"] = im.empty() ? " " : Branco(Txt(e, "CNAE"));
  h["CNPJ"] = cnpj;
  h["xLgr"] = Branco(Txt(e, "ENDERECO"));
  h["nro"] = Apara(Txt(e, "NUMERO")).empty() ? "SN" : Apara(Txt(e, "NUMERO"));
  h["xCpl"] = " ";
  h["xBairro"] = Branco(Txt(e, "BAIRRO"));
  h["cMun"] = h["cMunFG"];
  h["xMun"] = Branco(Iniciais(Apara(Txt(e, "CIDADE"))));
  h["UF"] = Branco(Txt(e, "UF"));
  h["CEP"] = Branco(SemCaracteres(Txt(e, "CEP"), "-"));
  h["cPais"] = "1058";
  h["xPais"] = "BRASIL";
  h["fone"] = Telefone(Txt(e, "FONE"));
}

// The company with its town's IBGE code.
Valores Empresa(db::Connection& conn, const Variant& empresa) {
  return Linha(conn,
               "SELECT E.*, CI.CODIGO_MUNICIPIO_IBGE FROM KAPRO_FIS.EMPRESA E "
               "JOIN KAPRO_FIN.CEP C ON C.CEP = E.CEP "
               "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE "
               "WHERE E.CODIGO_EMPRESA = :empresa /*PRG #8110*/",
               {{"empresa", empresa}});
}

// The weights as the parameters show them: blank when hidden, empty when not stored.
std::string Peso(const Valores& n, const char* coluna, const char* exibe) {
  if (!Campo(n, exibe).IsNullOrEmpty() && Num(n, exibe) == 0) return " ";
  if (Campo(n, coluna).IsNullOrEmpty()) return std::string();
  const int casas = Campo(n, "CASA_DECIMAL_PESO_NFE").IsNullOrEmpty()
                        ? 3
                        : static_cast<int>(Num(n, "CASA_DECIMAL_PESO_NFE"));
  return Decimais(Arredonda(casas, Num(n, coluna)), 3);
}

// A situation code of an item in two digits; `padrao` when it has none.
std::string CodigoSituacao(const Valores& i, const char* coluna, const char* padrao) {
  const std::string c = Apara(Txt(i, coluna));
  return c.empty() ? std::string(padrao) : CompletaZeros(c, 2);
}

// The IPI framing fields this system leaves blank (class 999).
void Enquadramento(LinhaNFe& item) {
  for (const char* campo : {"clEnq", "CNPJProd", "cSelo", "qSelo"}) item[campo] = " ";
  item["cEnq"] = "999";
}

// PIS and COFINS of an item row with the situation, base, rate and value columns of the NF-e.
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

// The "W02|" totals of the invoice row `n` (its ICMS, ST, PIS and COFINS columns as the kinds'
// queries name them), with its discount and IPI taken from the columns named.
void Totais(const Valores& n, const char* desconto, const char* ipi, LinhaNFe& h) {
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

// KAPRO.CONFIG_KAPRO's RECUPERA_IPI is 1.
bool ConfiguracaoRecuperaIPI(db::Connection& conn) {
  const Variant v = LeConfiguracao(conn, "RECUPERA_IPI");
  return !v.IsNullOrEmpty() && v.AsFloat() == 1;
}

// The customer with its entity, its postal code's town and its entity's country.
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

// The customer as recipient of the invoice `n` of the issuer `e`: its address, or with an
// agricultural issuer the farm the invoice names, else with `pecuaria` the cattle property it
// names; `exterior` writes the foreign customer's town. Returns the customer's city.
std::string DestinatarioCliente(db::Connection& conn, const Valores& n, const Valores& e,
                                const Valores& c, bool exterior, bool pecuaria, LinhaNFe& h) {
  const std::string pessoa = Txt(c, "TIPO_PESSOA");
  h["xNomedest"] = Branco(Txt(c, "RAZAO_SOCIAL"));
  h["IEdest"] = Inscricao(Txt(c, "INSCRICAO_ESTADUAL"));
  h["ISUF"] = Branco(Inicio(Txt(c, "SUFRAMA"), 9));
  h["TAG_E02_03"] = pessoa == "J" ? "02" : "03";
  h["CNPJdest"] = Documento(Txt(c, "CGC"), pessoa == "J" ? 14 : 11);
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
  if (!fazenda.empty()) {
    h["IEdest"] = Inscricao(Txt(fazenda, "INSCRICAO_ESTADUAL"));
    h["xLgrdest"] = Branco(Txt(fazenda, "ENDERECO"));
    h["nrodest"] = "SN";
    h["xBairrodest"] = "Sem bairro";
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
  h["cPaisdest"] =
      Campo(c, "PAIS").IsNullOrEmpty() ? "1058" : (bacen == "-1" ? " " : Branco(bacen));
  h["xPaisdest"] = Campo(c, "PAIS").IsNullOrEmpty()
                       ? "BRASIL"
                       : QString::fromStdString(Apara(Txt(c, "PAIS"))).toUpper().toStdString();
  h["fonedest"] = fazenda.empty() ? Telefone(Txt(c, "FONE")) : " ";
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
    h["cPaisdest"] = "1058";
    h["xPaisdest"] = "BRASIL";
  }
  if (exterior) {
    h["CNPJdest"] = " ";
    h["cMundest"] = "9999999";
    h["xMundest"] = "Exterior";
    h["UFdest"] = "EX";
  }
  return cidade;
}

// The carrier's fields: "X04|" and 14 digits for a company, else "X05|" and 11, its name, its
// state registration (a company's only), address, town and state.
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

// The carrier's fields: the carrier, or for one registered without CNPJ the counterpart `c`
// (freight "F") or the issuer `e` (freight "C"); without a carrier "X05|" and blanks.
// The carrier row with its entity's type and CPF/CNPJ; empty without one.
Valores LeTransportadora(db::Connection& conn, const Variant& transportadora) {
  return Linha(conn,
               "SELECT T.*, EN.TIPO_ENTIDADE, EN.CPF_CNPJ FROM "
               "KAPRO_VEN.TRANSPORTADORA T LEFT JOIN KAPRO_VEN.ENTIDADE EN "
               "ON EN.ID_ENTIDADE = T.ID_ENTIDADE "
               "WHERE T.SEQUENCIAL_TRANSPORTADORA = :t /*PRG #8110*/",
               {{"t", transportadora}});
}

// The carrier `t` as registered (a company by its CNPJ, else by its entity's CPF); without a
// carrier "X05|" and blanks.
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

// The observations, without line breaks, of the ICMS groups of an outgoing invoice's category
// for the region of its customer's state.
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

// A referenced invoice of the row `r` (CHAVE_ACESSO_NFE, DATA_EMISSAO, UF, NUMERO): its access
// key, or its state, emission month, `cnpj`, model "01", `serie` (1 when empty) and number; and
// " Nota fiscal Nro. " + number + " emitida em: " + date for the complementary information.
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

// The digits of a series without leading zeros; empty when it has none.
std::string SerieDigitos(const std::string& serie) {
  const std::string d = SoNumeros(serie);
  return d.empty() ? d : std::to_string(std::stoll(d));
}

// Kind "F", and with `avulsa` a standalone outgoing invoice ("A"), which may complement
// another one.
class FonteFaturamento : public FonteNFe {
 public:
  FonteFaturamento(db::Connection& conn, bool avulsa) : conn_(conn), avulsa_(avulsa) {}

  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    const Valores v = Linha(conn_,
                            "SELECT N.NOTA_SAIDA, N.SERIE, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL "
                            "FROM KAPRO_MAT.NOTA_SAIDA N, KAPRO_FIN.CLIENTE C "
                            "WHERE N.SEQUENCIAL_NOTA_SAIDA = :nota "
                            "AND C.CODIGO_CLIENTE = N.CODIGO_CLIENTE /*PRG #8110*/",
                            {{"nota", Variant(chave)}});
    if (v.empty()) return std::nullopt;
    return NotaSelecionadaNFe{
        FloatToStr(chave), CompletaZeros(Txt(v, "NOTA_SAIDA"), 9),
        CompletaZeros(Txt(v, "SERIE"), 3),
        Inicio(Txt(v, "CODIGO_CLIENTE") + " - " + Txt(v, "RAZAO_SOCIAL"), 40)};
  }

  std::vector<LinhaNFe> Cabecalhos() override {
    // The joins an invoice cannot do without: the order category, the customer with its postal
    // code and town, the issuer's postal code and town and the parameters; for a billed sale
    // also the load list, the customer's entity and a tax line, and in production only
    // categories with fiscal value.
    const std::string faturamento =
        avulsa_ ? std::string()
                : "JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO "
                  "JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE ";
    const std::string condicoes = avulsa_
                                      ? std::string()
                                      : "AND EXISTS (SELECT 1 FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS "
                                        "WHERE TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) "
                                        "AND ((PA.IDENTIFICACAO_AMBIENTE_NFE = 1 AND "
                                        "NVL(CAT.GERA_DOC_SEM_VALIDADE_FISCAL, 1) <> 1) OR "
                                        "PA.IDENTIFICACAO_AMBIENTE_NFE = 2) ";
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
    if (!avulsa_ && Num(cat, "VENDA_ORGAO_PUBLICO") == 1) {
      const std::vector<Valores> itens =
          Linhas(conn_,
                 "SELECT NVL(BASE_CALCULO_ICMS, 0) BASE, NVL(ALIQUOTA_REDUCAO, 0) REDUCAO, "
                 "NVL(ALIQUOTA_ICMS, 0) ALIQUOTA FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO "
                 "WHERE SEQUENCIAL_NOTA_SAIDA = :nota /*PRG #8110*/",
                 {{"nota", nota}});
      if (!itens.empty()) {
        double soma = 0;
        for (const Valores& i : itens) {
          const double base = Num(i, "BASE");
          soma += Arredonda(
              2, (base - Arredonda(2, base * Num(i, "REDUCAO") / 100)) * Num(i, "ALIQUOTA") / 100);
        }
        texto += "VALOR DO ICMS DESCONTADO R$ " + Brasileiro(Arredonda(2, soma)) + " ";
      }
    }
    if (Num(cat, "CALCULA_ICMS_SOBRE_FRETE") == 0 && Num(cat, "CATEGORIA_SEROSA") == 0) {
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
        const std::string imposto = tipo == 1 ? "ICMS" : tipo == 3 ? "PIS" : "COFINS";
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
    if (!avulsa_) return texto;
    // The invoice this one complements: "Nota Complementar referente a:" and its number.
    const std::vector<LinhaNFe> referencias = Referenciadas(cabecalho);
    if (referencias.empty()) return texto;
    std::string referencia = referencias.front().at("tipo") == "C"
                                 ? "Nota Complementar referente a:"
                                 : "Saída devolução referente a:";
    for (const LinhaNFe& r : referencias) referencia += r.at("observacao");
    return Apara(Apara(texto) + " " + Apara(referencia));
  }

  // The invoice this one complements ("C"); the settlements' inbound invoices this one returns
  // ("D"): a settlement's own when it has no inbound return invoice, and its inbound return
  // invoice.
  std::vector<LinhaNFe> Referenciadas(const LinhaNFe& cabecalho) override {
    if (!avulsa_) return {};
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    std::vector<LinhaNFe> referencias;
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

  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    if (avulsa_) return ItensAvulsa(cabecalho);
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    const bool semICMS = cabecalho.at("vICMS") == "0.00";
    const Variant pauta = LeConfiguracao(conn_, "TABELA_PAUTA");
    const int ambiente = std::stoi(cabecalho.at("tpAmb"));
    std::vector<LinhaNFe> itens;
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE, I.PESO, I.VALOR_UNITARIO, I.DESCONTO, "
                "I.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA, P.CODIGO_PRODUTO, P.NOME, "
                "CF.CODIGO_NCM, I.CODIGO_NATUREZA_OPERACAO, I.CODIGO_SITUACAO_TRIBUTARIA, "
                "I.BASE_CALCULO_ICMS, I.ALIQUOTA_ICMS, I.VALOR_ICMS, I.ALIQUOTA_REDUCAO, "
                "I.ALIQUOTA_IPI, I.VALOR_IPI, I.VALOR_TOTAL, L.PESO PESO_LOTE, "
                "L.ID_ITEM_SAIDA_PRODUTO_LOTE "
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
      const double tributavel = unidade ? quantidade : !unidadePropria ? peso : quantidade;
      const double comercial = unidade ? quantidade
                               : !Campo(i, "ID_ITEM_SAIDA_PRODUTO_LOTE").IsNull()
                                   ? Num(i, "PESO_LOTE")
                                   : tributavel;
      const double unitario = Num(i, "VALOR_UNITARIO");
      const double liquido = unitario - unitario * Num(i, "DESCONTO") / 100;
      const std::string situacao = CompletaZeros(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"), 3);
      const std::string cst =
          Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA")).empty() ? "40" : situacao.substr(1);
      const double reducao = Num(i, "ALIQUOTA_REDUCAO");
      const bool semReducao = reducao == 0 && (ambiente == 2 || cst == "90");
      const double ipi = Num(i, "ALIQUOTA_IPI");
      LinhaNFe item = {
          {"nItem", std::to_string(itens.size() + 1)},
          {"infAdProd", NotaPauta(pauta, Txt(i, "CODIGO_PRODUTO"), unitario)},
          {"cProd", Branco(Txt(i, "CODIGO_PRODUTO"))},
          {"cEAN", " "},
          {"xProd", Apara(Txt(i, "NOME") + " (" + FloatToStr(quantidade, Ponto()) + ")")},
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
          {"modBCST", " "},
          {"pMVast", " "},
          {"pRedBCST", " "},
          {"vBCST", " "},
          {"pICMSST", " "},
          {"vICMSST", " "},
          {"CST_IPI", "52"},
          {"vIPI", Decimais(Num(i, "VALOR_IPI"), 2)},
          {"vBCIPI", Decimais(ipi > 0 ? Num(i, "VALOR_TOTAL") : 0, 2)},
          {"pIPI", Decimais(ipi, 2)},
          {"CST_PIS", "07"},
          {"CST_CONFINS", "07"},
      };
      item["uTrib"] = item["uCom"];
      Enquadramento(item);
      itens.push_back(std::move(item));
    }
    return itens;
  }

  DuplicatasNFe Duplicatas(const LinhaNFe& cabecalho, const std::string& numero) override {
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    DuplicatasNFe d;
    const std::vector<Valores> titulos = Linhas(
        conn_,
        "SELECT T.NUMERO_TITULO, T.VALOR, NVL(T.DESCONTO, 0) DESCONTO, T.DATA_VENCIMENTO, "
        "T.DATA_VENCIMENTO_ORIGINAL, EC.IMPRESSAO_VENCIMENTO_FAT, T.CODIGO_INDICE, "
        "N.DATA_EMISSAO, RP.CODIGO_REPRESENTANTE, TC.COMPOSICAO "
        "FROM KAPRO_MAT.NOTA_SAIDA N "
        "JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER IN ("
        "SELECT RT.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT "
        "WHERE (RT.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO OR RT.SEQUENCIAL_NOTA_SAIDA = "
        "N.SEQUENCIAL_NOTA_SAIDA) AND (RT.SEQUENCIAL_NOTA_SAIDA IS NULL OR "
        "RT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)) "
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
      if (!Campo(t, "CODIGO_INDICE").IsNullOrEmpty()) {
        const Variant indice =
            conn_.SelectValue("SELECT KAPRO_FIN.VALOR_INDICE(:i, :d) FROM DUAL",
                              {Campo(t, "CODIGO_INDICE"), Campo(t, "DATA_EMISSAO")});
        if (!indice.IsNullOrEmpty()) valor *= indice.AsFloat();
      }
      original += valor;
      fator += Num(t, "DESCONTO") / 100;
      if (Campo(t, "CODIGO_REPRESENTANTE").IsNullOrEmpty() || Txt(t, "COMPOSICAO") == "R") continue;
      d.Titulos.push_back(
          {{"NDUP", Txt(t, "NUMERO_TITULO")},
           {"DVENC", Data(t, Txt(t, "IMPRESSAO_VENCIMENTO_FAT") == "O" &&
                                     !Campo(t, "DATA_VENCIMENTO_ORIGINAL").IsNullOrEmpty()
                                 ? "DATA_VENCIMENTO_ORIGINAL"
                                 : "DATA_VENCIMENTO")},
           {"VDUP", Decimais(valor, 2)}});
    }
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
    if (tabela.IsNullOrEmpty() || produto.empty()) return " ";
    const Variant preco = conn_.SelectValue(
        "SELECT MAX(PRECO_TABELA) FROM KAPRO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :t "
        "AND SEQUENCIAL_PRODUTO = :p AND PRECO_TABELA > 0 /*PRG #8110*/",
        {tabela, Variant(std::stod(produto))});
    if (preco.IsNullOrEmpty() || unitario >= preco.AsFloat()) return " ";
    return "Pauta Fiscal: Prod.: " + produto + " Valor Pauta: " + Decimais(preco.AsFloat(), 2) +
           ".";
  }

  db::Connection& conn_;
  const bool avulsa_;
};

LinhaNFe FonteFaturamento::Cabecalho(double chave) {
  const Valores n = Linha(
      conn_,
      "SELECT N.*, N.NOTA_SAIDA NUMERO, PE.NUMERO_PEDIDO, PE.ORDEM_CARREGAMENTO, "
      "PE.SEQUENCIAL_LOCAL_ENTREGA, "
      "CP.TIPO_CONDICAO, CPN.TIPO_CONDICAO TIPO_CONDICAO_NOTA, CAT.NOTA_COMPLEMENTO, "
      "(SELECT SUM(D.VALOR) FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D WHERE "
      "D.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) DESCONTOS_NOTA, "
      "R.PLACA_VEICULO R_PLACA_VEICULO, R.UF_PLACA R_UF_PLACA, R.NUMERO_LACRE, "
      "NVL(F.NOME, R.NOME_MOTORISTA) MOTORISTA, "
      "KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_NOTA, "
      "KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) VALOR_ICMS_NOTA, "
      "KAPRO_FIS.BASE_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) BASE_ST_NOTA, "
      "KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) VALOR_ST_NOTA, "
      "(SELECT SUM(TS.IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS WHERE "
      "TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 3) PIS, "
      "(SELECT SUM(TS.IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS WHERE "
      "TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 4) "
      "COFINS, PA.VERSAO_XML_NFE, PA.IDENTIFICACAO_AMBIENTE_NFE, PA.FORMATO_IMPRESSAO_DANFE, "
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
  const std::string key = FormatFloat("0", chave);
  h["SEQUENCIAL_NOTA"] = key;
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["SEQUENCIAL_ROMANEIO"] = FormatFloat("0", Num(n, "SEQUENCIAL_ROMANEIO"));
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE");

  Identificacao(n, e, chave, "55", h);
  std::string natureza;
  for (const Valores& nat : Linhas(conn_,
                                   "SELECT DISTINCT NO.NOME FROM KAPRO_MAT.NATUREZA_OPERACAO NO "
                                   "WHERE NO.CODIGO_NATUREZA_OPERACAO IN (SELECT "
                                   "TO_NUMBER(I.CODIGO_NATUREZA_OPERACAO) FROM "
                                   "KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE "
                                   "I.SEQUENCIAL_NOTA_SAIDA = :nota UNION SELECT "
                                   "S.CODIGO_NATUREZA_OPERACAO FROM KAPRO_MAT.ITEM_NOTA_SERVICO S "
                                   "WHERE S.SEQUENCIAL_NOTA_SAIDA = :nota) "
                                   "ORDER BY NO.NOME /*PRG #8110*/",
                                   {{"nota", Variant(chave)}}))
    natureza += (natureza.empty() ? "" : "/") + Apara(Txt(nat, "NOME"));
  h["natOp"] = Branco(Inicio(natureza, 60));
  const char* condicao = avulsa_ ? "TIPO_CONDICAO_NOTA" : "TIPO_CONDICAO";
  h["indPag"] = Campo(n, condicao).IsNullOrEmpty() ? "0" : FormatFloat("0", Num(n, condicao));
  h["dSaiEnt"] = Data(n, "DATA_SAIDA");
  h["tpNF"] = "1";
  if (avulsa_ && Num(n, "NOTA_COMPLEMENTO") == 1) h["finNFe"] = "2";

  const std::string pessoa = Txt(c, "TIPO_PESSOA");
  const bool estrangeiro = !avulsa_ && pessoa == "E";
  const std::string cidade = DestinatarioCliente(conn_, n, e, c, estrangeiro, avulsa_, h);

  // The delivery place of the sales order.
  if (!avulsa_ && !Campo(n, "SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty()) {
    const Valores l = Linha(conn_,
                            "SELECT L.*, CI.CODIGO_MUNICIPIO_IBGE FROM KAPRO_VEN.LOCAL_ENTREGA L "
                            "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = L.CEP "
                            "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                            "WHERE L.SEQUENCIAL_LOCAL_ENTREGA = :l /*PRG #8110*/",
                            {{"l", Campo(n, "SEQUENCIAL_LOCAL_ENTREGA")}});
    h["SEQUENCIAL_LOCAL_ENTREGA"] = FormatFloat("0", Num(n, "SEQUENCIAL_LOCAL_ENTREGA"));
    h["CNPJentr"] = estrangeiro ? " " : Documento(Txt(c, "CGC"), pessoa == "J" ? 14 : 11);
    h["xLgrentr"] = Branco(Txt(l, "ENDERECO"));
    h["nroentr"] = Branco(Txt(l, "NUMERO"));
    h["xCplentr"] = " ";
    h["xBairroentr"] = Branco(Txt(l, "BAIRRO"));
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
  Totais(n, avulsa_ ? "DESCONTOS_NOTA" : "DESCONTO_VALOR", "VALOR_IPI", h);

  h["modFrete"] = Txt(n, "TIPO_FRETE") == "C" ? "0" : "1";
  Transportador(conn_, Campo(n, "SEQUENCIAL_TRANSPORTADORA"), Txt(n, "TIPO_FRETE"), c, cidade, e,
                h);
  h["placa"] = Branco(SemCaracteres(Txt(n, avulsa_ ? "PLACA_VEICULO" : "R_PLACA_VEICULO"), "- ."));
  h["UF_placa"] = Branco(Txt(n, avulsa_ ? "UF_PLACA" : "R_UF_PLACA"));
  h["RNTC"] = " ";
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
  std::string cpl;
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
  if (frete > 0 && Num(n, "IMPRIME_ICMS_FRETE_NOTA") == 1) {
    const double aliquota = Num(n, "ALIQUOTA_FRETE");
    cpl += " Base Cálculo Frete: " + Brasileiro(frete) +
           " Valor ICMS frete: " + Brasileiro(frete * aliquota / 100) +
           " Aliq.: " + FormatFloat("0.00", aliquota) + ". ";
  }
  if (!Apara(Txt(n, "NUMERO_LACRE")).empty()) cpl += "Nro lacre: " + Txt(n, "NUMERO_LACRE") + ". ";
  if (!Apara(Txt(n, "OBSERVACOES_CORPO")).empty()) cpl += Txt(n, "OBSERVACOES_CORPO") + ". ";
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
  h["infCpl"] = SemQuebras(cpl);
  return h;
}

std::vector<LinhaNFe> FonteFaturamento::ItensAvulsa(const LinhaNFe& cabecalho) {
  const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
  const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
  const int ambiente = std::stoi(cabecalho.at("tpAmb"));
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
    const std::string unidade =
        !Apara(Txt(i, "CODIGO_UNIDADE_PESO")).empty()     ? Apara(Txt(i, "CODIGO_UNIDADE_PESO"))
        : !Apara(Txt(i, "CODIGO_UNIDADE_MEDIDA")).empty() ? Apara(Txt(i, "CODIGO_UNIDADE_MEDIDA"))
                                                          : "UN";
    const double quantidade = unidade == "KG" ? Num(i, "PESO") : Num(i, "QUANTIDADE");
    const double unitario = Num(i, "VALOR_UNITARIO");
    const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
    const std::string cst = situacao.empty() ? "40" : CompletaZeros(situacao, 3).substr(1);
    const double reducao = Num(i, "REDUCAO_BASE_ICMS");
    const std::string produto = Apara(Txt(i, "CODIGO_PRODUTO"));
    const double desconto = Num(i, "DESCONTO_VALOR");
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
        {"modBC", "3"},
        {"pRedBC", reducao == 0 && (ambiente == 2 || cst == "90") ? " " : Decimais(reducao, 2)},
        {"vBC", semBase ? "0.00" : Decimais(Num(i, "BASE_CALCULO_ICMS"), 2)},
        {"pICMS", Decimais(Num(i, "ALIQUOTA_ICMS_NFE"), 2)},
        {"vICMS", Decimais(Num(i, "VALOR_ICMS_NFE"), 2)},
        {"modBCST", " "},
        {"pMVast", " "},
        {"pRedBCST", " "},
        {"vBCST", " "},
        {"pICMSST", " "},
        {"vICMSST", " "},
        {"CST_IPI", CodigoSituacao(i, "SITUACAO_TRIBUTARIA_IPI", "52")},
        {"vIPI", Decimais(Num(i, "IPI_VALOR"), 2)},
        {"vBCIPI", Decimais(Num(i, "BASE_CALCULO_IPI"), 2)},
        {"pIPI", Decimais(Num(i, "IPI"), 2)},
    };
    Enquadramento(item);
    PisCofins(i, quantidade, item);
    itens.push_back(std::move(item));
  }
  return itens;
}

// An inbound invoice as the dialog of invoices without a file names it, with its supplier's
// entity.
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
// invoice of the cooperative members' milk receipts ("EC"): the member's property is theirs.
class FonteEntradaSuprimento : public FonteNFe {
 public:
  FonteEntradaSuprimento(db::Connection& conn, bool cooperados)
      : conn_(conn), cooperados_(cooperados) {}

  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    return SelecionadaEntrada(conn_, chave);
  }

  std::vector<LinhaNFe> Cabecalhos() override {
    std::vector<LinhaNFe> cabecalhos;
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

  std::string ObservacoesExtras(const LinhaNFe&) override { return {}; }
  std::vector<LinhaNFe> Referenciadas(const LinhaNFe&) override { return {}; }
  DuplicatasNFe Duplicatas(const LinhaNFe&, const std::string&) override { return {}; }

  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    if (cooperados_) return ItensCooperados(cabecalho);
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
    std::vector<LinhaNFe> itens;
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.*, M.DESCRICAO MATERIAL, CF.CODIGO_NCM FROM KAPRO_MAT.ITEM_ENTRADA I "
                "JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
                "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
                "ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL "
                "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota ORDER BY I.SEQUENCIAL_ITEM_ENTRADA "
                "/*PRG #8110*/",
                {{"nota", nota}})) {
      const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA")).empty()
                                       ? Apara(Txt(i, "SITUACAO_TRIBUTARIA"))
                                       : Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
      const auto armazenado = [&i](const char* coluna, int casas) {
        return Campo(i, coluna).IsNullOrEmpty() ? std::string() : Decimais(Num(i, coluna), casas);
      };
      const std::string detalhes = Apara(Txt(i, "DETALHES"));
      const double quantidade = Num(i, "QUANTIDADE");
      const double reducao = Num(i, "REDUCAO_ICMS"), reducaoST = Num(i, "ALIQUOTA_REDUCAO_ICMS_ST");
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
      item["uTrib"] = item["uCom"];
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

  db::Connection& conn_;
  const bool cooperados_;
};

// The members' milk of the invoice: the receipts' litres, then their composition, each summed
// by milk type and price; the operation of the invoice's ICMS line; no tax values.
std::vector<LinhaNFe> FonteEntradaSuprimento::ItensCooperados(const LinhaNFe& cabecalho) {
  std::vector<LinhaNFe> itens;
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
  for (LinhaNFe& item : itens)
    item["CFOP"] =
        operacao.IsNullOrEmpty() ? " " : Inicio(SoNumeros(FormatFloat("0", operacao.AsFloat())), 4);
  return itens;
}

LinhaNFe FonteEntradaSuprimento::Cabecalho(double chave) {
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
  h["SEQUENCIAL_NOTA"] = key;
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE");
  const std::string modelo = Apara(Txt(n, "CODIGO_MODELO"));
  Identificacao(n, e, chave, modelo.empty() ? "55" : modelo, h);
  // The operations of the items; the members' milk has those of the invoice's tax lines.
  std::string natureza;
  for (const Valores& nat :
       Linhas(conn_,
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
              {{"nota", Variant(chave)}}))
    natureza += (natureza.empty() ? "" : "/") + Apara(Txt(nat, "NOME"));
  h["natOp"] = Branco(Inicio(natureza, 60));
  h["indPag"] = "0";
  h["dSaiEnt"] = Data(n, "DATA_ENTRADA");
  h["tpNF"] = "0";

  // Recipient: the entity, with the rural property's address when the invoice names one; a
  // member's property with a CNPJ of its own is the recipient as a company.
  const bool propriedade = !p.empty();
  const bool cnpjPropriedade = cooperados_ && !SoNumeros(Txt(p, "CNPJ")).empty();
  const std::string tipo = cnpjPropriedade ? "J" : Txt(en, "TIPO_ENTIDADE");
  const bool ruaPropriedade = propriedade && !Apara(Txt(p, "ENDERECO")).empty();
  h["xNomedest"] = Branco(Inicio(Apara(Txt(en, "NOME")), 60));
  h["IEdest"] = Inscricao(!propriedade  ? Txt(en, "RG_INSCRICAO")
                          : cooperados_ ? Txt(p, "INSCRICAO_ESTADUAL")
                                        : Txt(p, "INSCRICAO_PRODUTOR"));
  h["ISUF"] = " ";
  h["TAG_E02_03"] = tipo == "J" ? "02" : "03";
  h["CNPJdest"] =
      Documento(cnpjPropriedade ? Txt(p, "CNPJ") : Txt(en, "CPF_CNPJ"), tipo == "J" ? 14 : 11);
  h["xLgrdest"] = Branco(ruaPropriedade ? Txt(p, "ENDERECO") : Txt(en, "ENDERECO"));
  const std::string numero = Apara(Txt(en, "NUMERO"));
  h["nrodest"] = ruaPropriedade || numero.empty() ? "SN" : numero;
  h["xCpldest"] = " ";
  h["xBairrodest"] = Branco(propriedade && !Apara(Txt(p, "BAIRRO")).empty() ? Txt(p, "BAIRRO")
                                                                            : Txt(en, "BAIRRO"));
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
  h["fonedest"] = Telefone(cooperados_ && !Apara(Txt(p, "TELEFONE")).empty() ? Txt(p, "TELEFONE")
                                                                             : Txt(en, "FONE"));

  // Totals.
  Totais(n, "DESCONTOS", "IPI", h);

  // Transport: the invoice's carrier as registered.
  h["modFrete"] = Txt(n, "TIPO_FRETE") == "C" ? "0" : "1";
  const Valores t = LeTransportadora(conn_, Campo(n, "SEQUENCIAL_TRANSPORTADORA"));
  TransportadorRegistrado(t, h);
  const std::string placaTransportador = SemCaracteres(Txt(t, "PLACA_VEICULO"), " -.");
  h["placa"] = cooperados_ ? " "
                           : Branco(placaTransportador.empty()
                                        ? SemCaracteres(Txt(n, "PLACA_VEICULO"), " -.")
                                        : placaTransportador);
  h["UF_placa"] =
      cooperados_ ? " " : Branco(placaTransportador.empty() ? Txt(n, "UF_PLACA") : Txt(t, "UF"));
  h["RNTC"] = " ";
  h["qVol"] = Campo(n, "VOLUMES").IsNullOrEmpty() ? " " : FloatToStr(Num(n, "VOLUMES"), Ponto());
  h["esp"] = Branco(Txt(n, "ESPECIE_VOLUMES"));
  h["marca"] = " ";
  h["nVol"] = " ";
  const std::string pesoL = Peso(n, "PESO_LIQUIDO", "EXIBE_PESO_NFE_ENTRADA");
  const std::string pesoB = Peso(n, "PESO_BRUTO", "EXIBE_PESO_NFE_ENTRADA");
  h["pesoL"] = pesoL.empty() ? " " : pesoL;
  h["pesoB"] = pesoB.empty() ? " " : pesoB;

  // Additional information.
  h["infAdFisco"] = " ";
  const std::string adicionais = Apara(Txt(n, "OBSERVACOES_ADICIONAIS"));
  h["infCpl"] = Apara(SemQuebras((adicionais.empty() ? "" : adicionais + ". ") +
                                 Inicio(Apara(Txt(n, "OBSERVACOES")), 255)));
  return h;
}
// A returned item's product fields as written, its quantity, unit value and total.
struct ProdutoDevolvido {
  std::string cProd, xProd, CFOP, uCom;
  double quantidade, unitario, total;
};

// A returned item: its product and its stored ICMS (the ST values only with an ST modality;
// the base 0 when `semBase`), IPI, PIS and COFINS (on `basePis` and `baseCofins` units).
LinhaNFe ItemDevolvido(const Valores& i, size_t numero, const ProdutoDevolvido& p, bool semBase,
                       double basePis, double baseCofins) {
  const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
  const std::string cst = situacao.empty() ? "40" : CompletaZeros(situacao, 3).substr(1);
  const double reducao = Num(i, "REDUCAO_ICMS");
  const bool st = !Campo(i, "MODALIDADE_ICMS_ST").IsNullOrEmpty();
  const auto substituicao = [&i, st](const char* coluna) {
    return st ? Decimais(Num(i, coluna), 2) : std::string(" ");
  };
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
  Enquadramento(item);
  PisCofins(i, baseCofins, item);
  item["qBCProd"] = Decimais(basePis, 4);
  return item;
}

// Kind "DS": a customer's return of goods, which the company issues as an inbound invoice.
class FonteDevolucaoSaida : public FonteNFe {
 public:
  explicit FonteDevolucaoSaida(db::Connection& conn) : conn_(conn) {}

  std::optional<NotaSelecionadaNFe> Selecionada(double chave) override {
    const Valores v = Linha(conn_,
                            "SELECT N.NOTA_ENTRADA, N.SERIE, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL "
                            "FROM KAPRO_MAT.NOTA_ENTRADA N, KAPRO_FIN.CLIENTE C "
                            "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota "
                            "AND C.CODIGO_CLIENTE = N.CODIGO_CLIENTE /*PRG #8110*/",
                            {{"nota", Variant(chave)}});
    if (v.empty()) return std::nullopt;
    return NotaSelecionadaNFe{
        FloatToStr(chave), CompletaZeros(Txt(v, "NOTA_ENTRADA"), 9),
        CompletaZeros(Txt(v, "SERIE"), 3),
        Inicio(Txt(v, "CODIGO_CLIENTE") + " - " + Txt(v, "RAZAO_SOCIAL"), 40)};
  }

  std::vector<LinhaNFe> Cabecalhos() override {
    // The return, the customer with its entity, postal code and town, an inbound tax line and
    // the carrier with its entity cannot be missing.
    std::vector<LinhaNFe> cabecalhos;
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
    std::vector<std::string> observacoes;
    for (const Valores& r : Devolvidas(cabecalho))
      for (const std::string& g : ObservacoesGrupoICMS(conn_, Campo(r, "SEQUENCIAL_NOTA_SAIDA")))
        if (std::find(observacoes.begin(), observacoes.end(), g) == observacoes.end())
          observacoes.push_back(g);
    std::string texto;
    for (const std::string& g : observacoes) texto += g + " ";
    const std::vector<LinhaNFe> referencias = Referenciadas(cabecalho);
    if (referencias.empty()) return texto;
    std::string referencia = "Entrada devolução referente a:";
    for (const LinhaNFe& r : referencias) referencia += r.at("observacao");
    return Apara(Apara(texto) + " " + Apara(referencia));
  }

  std::vector<LinhaNFe> Referenciadas(const LinhaNFe& cabecalho) override {
    std::vector<LinhaNFe> referencias;
    for (const Valores& r : Devolvidas(cabecalho))
      referencias.push_back(
          Referencia(r, "D", Apara(SemCaracteres(Txt(r, "SERIE"), "-U")),
                     SoNumeros(Txt(r, Txt(r, "TIPO_PESSOA") == "J" ? "CGC_CLIENTE" : "CGC"))));
    return referencias;
  }

  std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) override {
    const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
    std::vector<LinhaNFe> itens;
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
      const double peso = Num(i, "PESO"), unitario = Num(i, "VALOR_UNITARIO");
      itens.push_back(ItemDevolvido(
          i, itens.size() + 1,
          {Branco(FormatFloat("0", Num(i, "CODIGO_PRODUTO"))), Branco(Txt(i, "NOME")),
           Inicio(SoNumeros(FormatFloat("0", Num(i, "CODIGO_NATUREZA_OPERACAO"))), 4),
           Branco(Txt(i, "UNIDADE_MEDIDA")), peso, unitario, Arredonda(2, peso * unitario)},
          semBase, peso, Num(i, "QUANTIDADE")));
    }
    return itens;
  }

  DuplicatasNFe Duplicatas(const LinhaNFe&, const std::string&) override { return {}; }

  bool RecuperaIPI() override { return ConfiguracaoRecuperaIPI(conn_); }

 private:
  LinhaNFe Cabecalho(double chave);

  // The outgoing invoices the return takes back, with their issuer, and the return's customer.
  std::vector<Valores> Devolvidas(const LinhaNFe& cabecalho) {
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
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE");
  Identificacao(n, e, chave, "55", h);
  std::string natureza;
  for (const Valores& nat : Linhas(conn_,
                                   "SELECT DISTINCT NO.NOME FROM KAPRO_VEN.DEVOLUCAO_CLIENTE DC, "
                                   "KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DN, "
                                   "KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I, "
                                   "KAPRO_MAT.NATUREZA_OPERACAO NO WHERE "
                                   "DC.SEQUENCIAL_NOTA_ENTRADA = :nota AND "
                                   "DN.ID_DEVOLUCAO_CLIENTE = DC.ID_DEVOLUCAO_CLIENTE AND "
                                   "I.ID_DEVOLUCAO_CLIENTE_NOTA = DN.ID_DEVOLUCAO_CLIENTE_NOTA "
                                   "AND NO.CODIGO_NATUREZA_OPERACAO = I.CODIGO_NATUREZA_OPERACAO "
                                   "ORDER BY NO.NOME /*PRG #8110*/",
                                   {{"nota", Variant(chave)}}))
    natureza += (natureza.empty() ? "" : "/") + Apara(Txt(nat, "NOME"));
  h["natOp"] = Branco(Inicio(natureza, 60));
  h["indPag"] = "0";
  h["dSaiEnt"] = Data(n, "DATA_ENTRADA");
  h["tpNF"] = "0";

  const std::string cidade =
      DestinatarioCliente(conn_, n, e, c, Txt(c, "TIPO_PESSOA") == "E", false, h);

  // Totals.
  Totais(n, "DESCONTOS", "VALOR_IPI", h);

  // Transport: the return's carrier, or the customer or the issuer for one without CNPJ.
  h["modFrete"] = Txt(n, "TIPO_FRETE") == "C" ? "0" : "1";
  Transportador(conn_, Campo(n, "SEQUENCIAL_TRANSPORTADORA"), Txt(n, "TIPO_FRETE"), c, cidade, e,
                h);
  h["placa"] = " ";
  h["UF_placa"] = " ";
  h["RNTC"] = " ";
  h["qVol"] = Campo(n, "VOLUMES").IsNullOrEmpty() ? " " : FloatToStr(Num(n, "VOLUMES"), Ponto());
  h["esp"] = Branco(Txt(n, "ESPECIE_VOLUMES"));
  h["marca"] = " ";
  h["nVol"] = " ";
  for (const auto& [campo, coluna] :
       {std::pair{"pesoL", "PESO_LIQUIDO"}, {"pesoB", "PESO_BRUTO"}}) {
    const std::string peso = Peso(n, coluna, "EXIBE_PESO_NFE_ENTRADA");
    h[campo] = peso.empty() ? " " : peso;
  }

  // Additional information.
  h["infAdFisco"] = Apara(Inicio(SemQuebras(Txt(n, "OBSERVACOES")), 255));
  h["infCpl"] = Apara(SemQuebras(Txt(n, "OBSERVACOES_ADICIONAIS")));
  return h;
}
// Kind "DE": goods returned to a supplier on an outgoing invoice, with its return record.
class FonteDevolucaoEntrada : public FonteNFe {
 public:
  explicit FonteDevolucaoEntrada(db::Connection& conn) : conn_(conn) {}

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
    for (const Valores& n :
         Linhas(conn_,
                "SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA N "
                "JOIN KAPRO_MAT.NOTA_DEVOLUCAO D ON D.SEQUENCIAL_NOTA_SAIDA = "
                "N.SEQUENCIAL_NOTA_SAIDA "
                "JOIN KAPRO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = D.CODIGO_FORNECEDOR "
                "JOIN KAPRO_FIN.CEP FC ON FC.CEP = FO.CEP "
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
    std::string texto;
    for (const std::string& g :
         ObservacoesGrupoICMS(conn_, Variant(std::stod(cabecalho.at("SEQUENCIAL_NOTA")))))
      texto += g + " ";
    return Referenciadas(cabecalho).empty() ? texto : Apara(texto);
  }

  std::vector<LinhaNFe> Referenciadas(const LinhaNFe& cabecalho) override {
    std::vector<LinhaNFe> referencias;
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
    const bool semBase = cabecalho.at("vICMS") == "0.00";
    const Variant devolucao(std::stod(cabecalho.at("ID_NOTA_DEVOLUCAO")));
    const std::string operacao = cabecalho.at("OPERACAO");
    std::vector<LinhaNFe> itens;
    for (const Valores& i :
         Linhas(conn_,
                "SELECT G.* FROM KAPRO_PEC.ITEM_NOTA_DEVOLUCAO G "
                "JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R ON R.ID_NOTA_DEVOLUCAO = "
                "G.ID_NOTA_DEVOLUCAO AND R.SEQUENCIAL_NOTA_ENTRADA = G.SEQUENCIAL_NOTA_ENTRADA "
                "WHERE G.ID_NOTA_DEVOLUCAO = :d "
                "ORDER BY R.SEQUENCIAL_NOTA_ENTRADA, G.ID_ITEM_NOTA_DEVOLUCAO /*PRG #8110*/",
                {{"d", devolucao}})) {
      const double quantidade = Num(i, "QUANTIDADE");
      itens.push_back(ItemDevolvido(
          i, itens.size() + 1,
          {"CFOP" + operacao, Branco(SemQuebras(Txt(i, "DESCRICAO"))), operacao,
           Branco(Txt(i, "UNIDADE")), quantidade, Num(i, "VALOR_UNITARIO"), Num(i, "VALOR_TOTAL")},
          semBase, quantidade, quantidade));
    }
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.*, M.DESCRICAO MATERIAL FROM KAPRO_MAT.ITEM_NOTA_DEVOLUCAO I "
                "JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R ON R.ID_NOTA_DEVOLUCAO = "
                "I.ID_NOTA_DEVOLUCAO AND R.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA "
                "JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
                "WHERE I.ID_NOTA_DEVOLUCAO = :d "
                "ORDER BY R.SEQUENCIAL_NOTA_ENTRADA, I.ID_ITEM_NOTA_DEVOLUCAO /*PRG #8110*/",
                {{"d", devolucao}})) {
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

  DuplicatasNFe Duplicatas(const LinhaNFe&, const std::string&) override { return {}; }

  bool RecuperaIPI() override { return ConfiguracaoRecuperaIPI(conn_); }

 private:
  LinhaNFe Cabecalho(double chave);

  db::Connection& conn_;
};

LinhaNFe FonteDevolucaoEntrada::Cabecalho(double chave) {
  const Valores n = Linha(
      conn_,
      "SELECT N.*, N.NOTA_SAIDA NUMERO, D.ID_NOTA_DEVOLUCAO, D.CODIGO_FORNECEDOR FORNECEDOR, "
      "D.TIPO_FRETE TIPO_FRETE_DEVOLUCAO, D.SEQUENCIAL_TRANSPORTADORA TRANSPORTADORA_DEVOLUCAO, "
      "D.PLACA_VEICULO PLACA_DEVOLUCAO, D.UF_PLACA UF_PLACA_DEVOLUCAO, "
      "D.QUANTIDADE_VOLUMES VOLUMES_DEVOLUCAO, D.ESPECIE_VOLUMES ESPECIE_DEVOLUCAO, "
      "D.PESO_LIQUIDO PESO_LIQUIDO_DEVOLUCAO, D.PESO_BRUTO PESO_BRUTO_DEVOLUCAO, "
      "KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_NOTA, "
      "KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) VALOR_ICMS_NOTA, "
      "KAPRO_FIS.BASE_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) BASE_ST_NOTA, "
      "KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) VALOR_ST_NOTA, "
      "(SELECT SUM(TS.IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS WHERE "
      "TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 3) PIS, "
      "(SELECT SUM(TS.IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS WHERE "
      "TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 4) "
      "COFINS, (SELECT MAX(TS.CODIGO_NATUREZA_OPERACAO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS "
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
                          "SELECT FO.*, CI.CODIGO_MUNICIPIO_IBGE, CI.UF UF_CEP "
                          "FROM KAPRO_MAT.FORNECEDOR FO "
                          "JOIN KAPRO_FIN.CEP CE ON CE.CEP = FO.CEP "
                          "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
                          "WHERE FO.CODIGO_FORNECEDOR = :f /*PRG #8110*/",
                          {{"f", Campo(n, "FORNECEDOR")}});

  LinhaNFe h;
  h["SEQUENCIAL_NOTA"] = FormatFloat("0", chave);
  h["ID_NOTA_FISCAL"] =
      Campo(n, "ID_NOTA_FISCAL").IsNullOrEmpty() ? "" : FormatFloat("0", Num(n, "ID_NOTA_FISCAL"));
  h["ID_NOTA_DEVOLUCAO"] = FormatFloat("0", Num(n, "ID_NOTA_DEVOLUCAO"));
  h["OPERACAO"] = Campo(n, "OPERACAO").IsNullOrEmpty()
                      ? std::string()
                      : Inicio(SoNumeros(FormatFloat("0", Num(n, "OPERACAO"))), 4);
  h["TIPO_FRETE"] = Txt(n, "TIPO_FRETE_DEVOLUCAO");
  Identificacao(n, e, chave, "55", h);
  std::string natureza;
  for (const Valores& nat : Linhas(conn_,
                                   "SELECT DISTINCT NO.NOME FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS, "
                                   "KAPRO_MAT.NATUREZA_OPERACAO NO WHERE "
                                   "TS.SEQUENCIAL_NOTA_SAIDA = :nota AND "
                                   "NO.CODIGO_NATUREZA_OPERACAO = TS.CODIGO_NATUREZA_OPERACAO "
                                   "ORDER BY NO.NOME /*PRG #8110*/",
                                   {{"nota", Variant(chave)}}))
    natureza += (natureza.empty() ? "" : "/") + Apara(Txt(nat, "NOME"));
  h["natOp"] = Branco(Inicio(natureza, 60));
  h["indPag"] = "0";
  h["dSaiEnt"] = Data(n, "DATA_SAIDA");
  h["tpNF"] = "1";

  // Recipient: the supplier, at the town of its postal code.
  const std::string pessoa = Txt(f, "TIPO_PESSOA");
  h["xNomedest"] = Branco(Txt(f, "RAZAO_SOCIAL"));
  h["IEdest"] = Inscricao(Txt(f, "INSCRICAO_ESTADUAL"));
  h["ISUF"] = " ";
  h["TAG_E02_03"] = pessoa == "J" ? "02" : "03";
  h["CNPJdest"] = Documento(Txt(f, "CGC"), pessoa == "J" ? 14 : 11);
  h["xLgrdest"] = Branco(Txt(f, "ENDERECO"));
  h["nrodest"] = Apara(Txt(f, "NUMERO")).empty() ? "SN" : Apara(Txt(f, "NUMERO"));
  h["xCpldest"] = " ";
  h["xBairrodest"] = Apara(Txt(f, "BAIRRO")).empty() ? "-" : Apara(Txt(f, "BAIRRO"));
  h["cMundest"] = FormatFloat("0", Num(f, "CODIGO_MUNICIPIO_IBGE"));
  h["xMundest"] = Branco(Iniciais(Apara(Txt(f, "CIDADE"))));
  h["UFdest"] = Branco(Txt(f, "UF_CEP"));
  h["CEPdest"] = Branco(SemCaracteres(Txt(f, "CEP"), "-"));
  h["cPaisdest"] = "1058";
  h["xPaisdest"] = "BRASIL";
  h["fonedest"] = Telefone(Txt(f, "FONE"));

  // Totals.
  Totais(n, "DESCONTO_VALOR", "VALOR_IPI", h);

  // Transport: the return record's carrier, or the supplier or the issuer for one without CNPJ.
  h["modFrete"] = h["TIPO_FRETE"] == "C" ? "0" : "1";
  Transportador(conn_, Campo(n, "TRANSPORTADORA_DEVOLUCAO"), h["TIPO_FRETE"], f, Txt(f, "CIDADE"),
                e, h);
  h["placa"] = Branco(SemCaracteres(Txt(n, "PLACA_DEVOLUCAO"), "- "));
  h["UF_placa"] = Branco(Txt(n, "UF_PLACA_DEVOLUCAO"));
  h["RNTC"] = " ";
  h["qVol"] = Campo(n, "VOLUMES_DEVOLUCAO").IsNullOrEmpty()
                  ? " "
                  : FormatFloat("0", Num(n, "VOLUMES_DEVOLUCAO"));
  h["esp"] = Branco(Txt(n, "ESPECIE_DEVOLUCAO"));
  h["marca"] = " ";
  h["nVol"] = " ";
  for (const auto& [campo, coluna] :
       {std::pair{"pesoL", "PESO_LIQUIDO_DEVOLUCAO"}, {"pesoB", "PESO_BRUTO_DEVOLUCAO"}}) {
    const std::string peso = Peso(n, coluna, "EXIBE_PESO_NFE_SAIDA");
    h[campo] = peso.empty() ? " " : peso;
  }

  // Additional information.
  h["infAdFisco"] = Apara(Inicio(SemQuebras(Txt(n, "OBSERVACOES")), 255));
  h["infCpl"] = SemQuebras(Apara(Txt(n, "OBSERVACOES_CORPO")) + ". " +
                           Apara(Txt(n, "OBSERVACOES_ADICIONAIS")) + ".");
  return h;
}
// The ICMS, IPI, PIS and COFINS fields of a cattle purchase's item row, as the inbound items
// hold them: the base 0 when `semBase`, the ST values only with an ST modality.
void ImpostosItemGado(const Valores& i, bool semBase, double quantidade, LinhaNFe& item) {
  const std::string situacao = Apara(Txt(i, "CODIGO_SITUACAO_TRIBUTARIA"));
  const bool st = !Campo(i, "MODALIDADE_BASE_CALCULO_ST").IsNullOrEmpty();
  const double reducao = Num(i, "REDUCAO_ICMS");
  item["orig"] = "0";
  item["CST"] = situacao.empty() ? "40" : CompletaZeros(situacao, 3).substr(1);
  item["modBC"] = Campo(i, "MODALIDADE_BASE_CALCULO").IsNullOrEmpty()
                      ? "3"
                      : FormatFloat("0", Num(i, "MODALIDADE_BASE_CALCULO"));
  item["pRedBC"] = reducao == 0 ? " " : Decimais(reducao, 2);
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
  PisCofins(i, quantidade, item);
}

// The carrier, plate and payment indicator one cattle receipt, or an invoice without
// settlement, gives.
struct CandidatoTransporte {
  LinhaNFe campos;  // CPF_CNPJ_TRANS, xNome_TRANS, IE_TRANS, xEnder_TRANS, xMun_TRANS, UF_TRANS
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

  std::vector<LinhaNFe> Cabecalhos() override {
    std::vector<LinhaNFe> cabecalhos;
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
    const Variant nota(std::stod(cabecalho.at("SEQUENCIAL_NOTA")));
    std::string texto;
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
      std::string parcelas;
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
    const bool semBase = cabecalho.at("vBC_ICMS") == "0.00";
    const Variant operacao = conn_.SelectValue(
        "SELECT MAX(CODIGO_NATUREZA_OPERACAO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :nota /*PRG #8110*/",
        {nota});
    const std::string cfop =
        operacao.IsNullOrEmpty() ? " " : Inicio(SoNumeros(FormatFloat("0", operacao.AsFloat())), 4);
    std::vector<LinhaNFe> itens;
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
    const auto ncm = [](const Valores& i) {
      return CompletaZeros(SemCaracteres(Txt(i, "CODIGO_NCM"), "."), 8);
    };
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
      LinhaNFe item = produto(FormatFloat("0", Num(i, "ID_ESPECIE")), Txt(i, "ESPECIE"), ncm(i),
                              unidade.empty() ? "CB" : unidade, quantidade,
                              Num(i, "VALOR_UNITARIO"), Num(i, "VALOR_TOTAL"));
      ImpostosItemGado(i, semBase, quantidade, item);
      itens.push_back(std::move(item));
    }
    for (const Valores& i :
         Linhas(conn_,
                "SELECT I.*, CF.CODIGO_NCM FROM KAPRO_PEC.ITEM_DESCRICAO_NOTA I "
                "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
                "ON CF.ID_CLASSIFICACAO_FISCAL = I.ID_CLASSIFICACAO_FISCAL "
                "WHERE I.SEQUENCIAL_NOTA_ENTRADA = :nota ORDER BY I.ID_ITEM_DESCRICAO_NOTA "
                "/*PRG #8110*/",
                {{"nota", nota}})) {
      const double quantidade = Num(i, "QUANTIDADE") == 0 ? Num(i, "PESO") : Num(i, "QUANTIDADE");
      LinhaNFe item = produto(FormatFloat("0", Num(i, "ID_ITEM_DESCRICAO_NOTA")),
                              Inicio(Txt(i, "DESCRICAO"), 120), ncm(i), Txt(i, "UNIDADE"),
                              quantidade, Num(i, "VALOR_UNITARIO"), Num(i, "VALOR_TOTAL_ITEM"));
      ImpostosItemGado(i, semBase, quantidade, item);
      itens.push_back(std::move(item));
    }
    // The ICMS the settlement paid at the origin, at the highest rate of its producer invoices.
    const double origem = std::stod(cabecalho.at("ICMS_ORIGEM"));
    if (origem > 0) {
      const Variant aliquota = conn_.SelectValue(
          "SELECT MAX(P.ALIQUOTA_ICMS) FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR P WHERE "
          "P.ID_ORDEM_COMPRA_GADO = :ordem AND P.ID_PROPRIEDADE_RURAL = :propriedade "
          "/*PRG #8110*/",
          {Variant(std::stod(cabecalho.at("ID_ORDEM_COMPRA_GADO"))),
           cabecalho.at("ID_PROPRIEDADE_RURAL").empty()
               ? Variant::Null()
               : Variant(std::stod(cabecalho.at("ID_PROPRIEDADE_RURAL")))});
      const double taxa = aliquota.IsNullOrEmpty() ? 0 : aliquota.AsFloat();
      const Variant natureza =
          conn_.SelectValue("SELECT KAPRO_MAT.F_NATUREZA_OPERACAO(:nota) /*PRG #8110*/", {nota});
      LinhaNFe item =
          produto("CFOP" + (natureza.IsNullOrEmpty() ? std::string()
                                                     : FormatFloat("0", natureza.AsFloat())),
                  "DESPESAS ACESSORIAS-ADICIONAL DE CUSTO", " ", "UN", 1, origem, origem);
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

  db::Connection& conn_;
};

// One candidate per cattle receipt of the settlement's purchase order with a carrier, or for an
// invoice without settlement one with its own carrier.
std::vector<CandidatoTransporte> FonteFaturamentoEntrada::Candidatos(const Valores& n) {
  const bool acerto = !Campo(n, "ID_ACERTO").IsNullOrEmpty();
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
  const std::string indPag = Num(dias, "PARCELAS") == 0 ? "2" : Num(dias, "DIAS") == 0 ? "0" : "1";
  const std::string transportadoras =
      "SELECT T.*, EN.TIPO_ENTIDADE FROM KAPRO_VEN.TRANSPORTADORA T LEFT JOIN KAPRO_VEN.ENTIDADE "
      "EN ON EN.ID_ENTIDADE = T.ID_ENTIDADE WHERE T.SEQUENCIAL_TRANSPORTADORA ";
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
    CamposTransportador(Txt(t, "TIPO_ENTIDADE") == "J", Txt(t, "CGC"), Txt(t, "RAZAO_SOCIAL"),
                        Txt(t, "INSCRICAO_ESTADUAL"), Txt(t, "ENDERECO") + " " + Txt(t, "NUMERO"),
                        Txt(t, "CIDADE"), Txt(t, "UF"), c.campos);
    const std::string placa = SemCaracteres(Txt(pesagem, "PLACA_CAMINHAO"), " -");
    c.placa = acerto || !placa.empty() ? placa : SemCaracteres(Txt(n, "PLACA_VEICULO"), " -");
    c.ufPlaca = acerto || !placa.empty() ? Txt(pesagem, "UF_PLACA") : Txt(n, "UF_PLACA");
    c.indPag = indPag;
    candidatos.push_back(std::move(c));
  }
  return candidatos;
}

LinhaNFe FonteFaturamentoEntrada::Cabecalho(double chave) {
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
  const Valores pec = Linha(conn_,
                            "SELECT * FROM KAPRO_PEC.PECUARISTA WHERE ID_ENTIDADE = :e ORDER BY "
                            "ID_PECUARISTA /*PRG #8110*/",
                            {{"e", Campo(n, "ENTIDADE")}});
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
  h["ICMS_ORIGEM"] = Decimais(Num(n, "ICMS_ORIGEM"), 2);
  Identificacao(n, e, chave, "55", h);
  h["IM"] = " ";
  h["CNAE"] = " ";
  // The greatest operation and nature of the invoice's tax lines.
  std::string natureza;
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
  h["IEdest"] = Inscricao(propriedade ? Txt(p, "INSCRICAO_PRODUTOR") : Txt(en, "RG_INSCRICAO"));
  h["ISUF"] = " ";
  h["TAG_E02_03"] = cnpjPecuarista || Txt(n, "TIPO_PESSOA") == "J" ? "02" : "03";
  const std::string numeroPecuarista = cnpjPecuarista ? Txt(pec, "CNPJ") : Txt(pec, "CPF_CNPJ");
  h["CNPJdest"] =
      Documento(SoNumeros(numeroPecuarista).empty() ? Txt(en, "CPF_CNPJ") : numeroPecuarista,
                cnpjPecuarista || Txt(en, "TIPO_ENTIDADE") == "J" ? 14 : 11);
  const std::string numero = Apara(Txt(p, "NUMERO"));
  h["nrodest"] = numero.empty() ? "SN" : numero;
  h["xCpldest"] = " ";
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
  const bool unico =
      !candidatos.empty() &&
      std::all_of(candidatos.begin(), candidatos.end(), [&](const CandidatoTransporte& c) {
        return c.campos.at("CPF_CNPJ_TRANS") == candidatos.front().campos.at("CPF_CNPJ_TRANS");
      });
  if (unico) {
    for (const auto& [campo, valor] : candidatos.front().campos) h[campo] = valor;
    h["placa"] = Branco(candidatos.front().placa);
    h["UF_placa"] = Branco(candidatos.front().ufPlaca);
    h["indPag"] = candidatos.front().indPag;
  } else {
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
  const char* volume = Campo(volumes, "ESPECIES").IsNullOrEmpty() ? "DESCRITOS" : "ESPECIES";
  h["qVol"] =
      Campo(volumes, volume).IsNullOrEmpty() ? " " : FloatToStr(Num(volumes, volume), Ponto());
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
    if (Num(pesagens, "PESAGENS") > 0) {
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
  const auto valor = [&cpl](const std::string& rotulo, double v) {
    if (v > 0) cpl += rotulo + Brasileiro(v) + ". ";
  };
  valor("Desconto: ", Num(n, "DESCONTOS"));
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
      if (notas > 1) cpl += (notas == 2 ? " e " : " a ") + texto(nfp, "MAIOR");
      cpl += " de " + FormatDateTime("dd/mm/yyyy", Campo(nfp, "EMISSAO").AsDateTime());
      // A settlement of a single slaughter lot that took only part of the cattle.
      const Valores lotes = Linha(conn_,
                                  "SELECT COUNT(*) LOTES, MAX(CASE WHEN L.INTEGRAL = 0 THEN 1 "
                                  "ELSE 0 END) PARCIAL FROM KAPRO_PEC.ACERTO_LOTE AL JOIN "
                                  "KAPRO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = AL.ID_LOTE_ABATE "
                                  "WHERE AL.ID_ACERTO = :acerto",
                                  {{"acerto", Campo(n, "ID_ACERTO")}});
      if (Num(lotes, "LOTES") == 1 && Num(lotes, "PARCIAL") == 1) cpl += " ENTRADA PARCIAL";
      cpl += "; ";
    }
  }
  const std::string adicionais = Apara(Txt(n, "OBSERVACOES_ADICIONAIS"));
  if (!adicionais.empty()) cpl += adicionais + ". ";
  h["infCpl"] = cpl;
  return h;
}

}  // namespace

std::unique_ptr<FonteNFe> CriaFonteNFe(db::Connection& conn, const std::string& tpnf) {
  if (tpnf == "F" || tpnf == "A") return std::make_unique<FonteFaturamento>(conn, tpnf == "A");
  if (tpnf == "ES" || tpnf == "EC")
    return std::make_unique<FonteEntradaSuprimento>(conn, tpnf == "EC");
  if (tpnf == "DS") return std::make_unique<FonteDevolucaoSaida>(conn);
  if (tpnf == "DE") return std::make_unique<FonteDevolucaoEntrada>(conn);
  if (tpnf == "FE") return std::make_unique<FonteFaturamentoEntrada>(conn);
  throw Exception("Tipo de nota '" + tpnf + "' não é exportado em arquivo NF-e.");
}

}  // namespace kapro
