/*
 * Turns the text of an NF-e or CT-e process into one TDocumentoXml, keeping amounts as the strings
 * the document writes. LeDocumentoXml parses the text, picks the layout by the root element and
 * fills the header and protocol shared by both; the CT-e branch then returns early, while the NF-e
 * branch goes on to totals, items and duplicates. The tax readers take the XML group and fill a
 * TImpostosItem the caller owns, leaving fields without a source empty. Malformed XML, an
 * unexpected root or an impossible date raises through Invalido, whereas a missing optional
 * element is just an empty text. The helpers for keys and dates work on the resulting texts and
 * can be called on their own.
 */
#include "inbound/importacao/documento_xml.h"

#include <pugixml.hpp>

#include <charconv>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/motivo_xml.h"
#include "core/nao_converte.h"

namespace kapro::entrada::importacao {

namespace {

// A missing element and an empty one both give an empty string, and a null node does too, since
// pugixml lookups on a null node yield null again. The readers rely on this to chain lookups
// without testing each step.
std::string T(const pugi::xml_node& n, const char* caminho) {
  const pugi::xml_node e = n.first_element_by_path(caminho);
  return e ? e.child_value() : std::string();
}

[[noreturn]] void Invalido(const std::string& motivo) {
  throw Exception("Arquivo XML inválido: " + motivo);
}

// A date of the document, as written; one that is there but names no day refuses the document
// with the field (`campo`: what it is and its element) and the value.
std::string D(const pugi::xml_node& n, const char* caminho, const std::string& campo) {
  std::string texto = T(n, caminho);
  // An absent date passes and comes back empty; just a text that is present and unreadable refuses
  // the document.
  if (!texto.empty() && !LeDataXml(texto)) Invalido(campo + " não é uma data válida: " + texto);
  return texto;
}

// The value of the digits t[ini, ini + n), or -1 when one of them is not a digit.
int Digitos(const std::string& t, size_t ini, size_t n) {
  int v = 0;
  for (size_t i = ini; i < ini + n; ++i) {
    // The bounds test comes first, so a range running past the end of the text also gives -1
    // instead of reading outside it.
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// Fields of one ICMS group of an NF-e item, by the columns of the readers' table.
struct GrupoIcms {
  const char* Nome;
  bool Simples;
  bool Aliq, Base, Valor, Reducao, St, StReducao;
};

// The flags say which fields LeICMSNFe copies from each group, so a field marked false stays empty
// even when the XML carries it. Fields that do not follow the common names (ICMS40, ICMSSN101,
// ICMSSN201 and ICMSSN500) are handled by name after the flags.
const GrupoIcms kGruposIcms[] = {
    {"ICMS00", false, true, true, true, false, false, false},
    {"ICMS10", false, true, true, true, false, true, true},
    {"ICMS20", false, true, true, true, true, false, false},
    {"ICMS30", false, false, false, false, false, true, true},
    {"ICMS40", false, false, false, false, false, false, false},
    {"ICMS51", false, true, true, true, false, false, false},
    {"ICMS60", false, false, false, false, false, false, false},
    {"ICMS70", false, true, true, true, true, true, true},
    {"ICMS90", false, true, true, true, false, true, true},
    {"ICMSSN101", true, false, false, false, false, false, false},
    {"ICMSSN102", true, false, false, false, false, false, false},
    {"ICMSSN201", true, false, false, false, false, false, false},
    {"ICMSSN202", true, false, false, false, false, false, false},
    {"ICMSSN500", true, false, false, false, false, false, false},
};

// Walks the table in order and stops at the first group that has a code. A group that is present
// without a CST or CSOSN is passed over as if absent.
void LeICMSNFe(const pugi::xml_node& icms, bool primeirosLeiautes, TImpostosItem& r) {
  for (const GrupoIcms& g : kGruposIcms) {
    const pugi::xml_node n = icms.child(g.Nome);
    const std::string cst = g.Simples ? T(n, "CSOSN") : T(n, "CST");
    if (cst.empty()) continue;
    // The ordinary regime joins the origin digit and the CST, so orig "0" with CST "20" becomes
    // "020". A Simples code is stored alone, without the origin.
    r.CstICMS = g.Simples ? cst : T(n, "orig") + cst;
    if (g.Aliq) r.AliquotaICMS = T(n, "pICMS");
    if (g.Base) r.BaseICMS = T(n, "vBC");
    if (g.Valor) r.ValorICMS = T(n, "vICMS");
    if (g.Reducao) r.AliquotaICMSReducao = T(n, "pRedBC");
    if (g.St) {
      r.AliquotaICMSST = T(n, "pICMSST");
      r.BaseICMSST = T(n, "vBCST");
      r.ValorICMSST = T(n, "vICMSST");
    }
    if (g.StReducao) r.AliquotaICMSReducaoST = T(n, "pRedBCST");
    const std::string nome = g.Nome;
    if (nome == "ICMS40") r.ValorICMS = T(n, primeirosLeiautes ? "vICMS" : "vICMSDeson");
    if (nome == "ICMSSN101" || nome == "ICMSSN201") {
      r.AliquotaICMS = T(n, "pCredSN");
      r.ValorICMS = T(n, "vCredICMSSN");
    }
    if (nome == "ICMSSN500") {
      r.BaseICMS = T(n, "vBCSTRet");
      r.BaseICMSST = T(n, "vICMSSTRet");
    }
    return;
  }
  // Otherwise ICMSSN900 (ICMSPart and ICMSST fall here and read nothing).
  const pugi::xml_node n = icms.child("ICMSSN900");
  // With none of the groups present n is null, and these assignments just leave the fields empty.
  r.CstICMS = T(n, "CSOSN");
  r.AliquotaICMS = T(n, "pICMS");
  r.BaseICMS = T(n, "vBC");
  r.ValorICMS = T(n, "vICMS");
  r.AliquotaICMSST = T(n, "pICMSST");
  r.BaseICMSST = T(n, "vBCST");
  r.ValorICMSST = T(n, "vICMSST");
  r.AliquotaICMSReducaoST = T(n, "pRedBCST");
}

// Unlike the NF-e reader, this one picks the group by its presence and not by its code. ICMS60
// stores its CST alone and leaves rate, base and value empty.
void LeICMSCTe(const pugi::xml_node& icms, TImpostosItem& r) {
  for (const char* nome : {"ICMS00", "ICMS20", "ICMS45", "ICMS60", "ICMS90"}) {
    const pugi::xml_node n = icms.child(nome);
    if (!n) continue;
    const std::string g = nome;
    r.CstICMS = T(n, "CST");
    if (g == "ICMS00" || g == "ICMS20") {
      r.AliquotaICMS = T(n, "pICMS");
      r.BaseICMS = T(n, "vBC");
      r.ValorICMS = T(n, "vICMS");
    } else if (g == "ICMS45") {
      // Explicit zeros, where ICMS60 leaves the same three fields empty.
      r.AliquotaICMS = r.BaseICMS = r.ValorICMS = "0";
    } else if (g == "ICMS90") {
      r.AliquotaICMS = T(n, "pICMS");
      r.AliquotaICMSST = T(n, "pRedBC");
      r.BaseICMS = r.BaseICMSST = T(n, "vBC");
      r.ValorICMS = T(n, "vICMS");
      r.ValorICMSST = T(n, "vCred");
    }
    return;
  }
}

void LeIPI(const pugi::xml_node& ipi, TImpostosItem& r) {
  // The untaxed group is tried first and carries no amounts, so rate, base and value stay empty.
  // The taxed group is read when that one has no CST.
  if (const std::string cst = T(ipi, "IPINT/CST"); !cst.empty()) {
    r.CstIPI = cst;
    return;
  }
  const pugi::xml_node n = ipi.child("IPITrib");
  if (const std::string cst = T(n, "CST"); !cst.empty()) {
    r.CstIPI = cst;
    r.AliquotaIPI = T(n, "pIPI");
    r.BaseIPI = T(n, "vBC");
    r.ValorIPI = T(n, "vIPI");
  }
}

// PIS or COFINS: the groups Aliq, NT, Outr and Qtde in that order, the first with a CST.
void LeContribuicao(const pugi::xml_node& grupo, const std::string& nome, std::string& cst,
                    std::string& aliquota, std::string& base, std::string& valor) {
  // Element names are built from the tax name: "PIS" gives the groups PISAliq, PISNT, PISOutr and
  // PISQtde, the rate pPIS and the value vPIS.
  const std::string p = "p" + nome, v = "v" + nome;
  for (const char* sufixo : {"Aliq", "NT", "Outr", "Qtde"}) {
    const pugi::xml_node n = grupo.child((nome + sufixo).c_str());
    // The output is overwritten on each attempt, so it ends empty when no group has a CST.
    cst = T(n, "CST");
    if (cst.empty()) continue;
    const std::string s = sufixo;
    if (s == "Aliq" || s == "Outr") {
      aliquota = T(n, p.c_str());
      base = T(n, "vBC");
    }
    // NT yields the code alone, Qtde the code and the value without rate or base, Aliq and Outr
    // all four.
    if (s != "NT") valor = T(n, v.c_str());
    return;
  }
}

// The CT-e taker's CNPJ by toma3/toma.
std::string Tomador(const pugi::xml_node& inf) {
  // Without a toma3 element the code stays 0, which selects the sender (rem). A toma of "2"
  // selects receb.
  const pugi::xml_node toma3 = inf.first_element_by_path("ide/toma3");
  int codigo = 0;
  if (toma3) {
    const std::string t = T(toma3, "toma");
    try {
      // std::stoi throws on an empty or non-numeric text and on one out of range; each case is
      // reported as NaoEInteiro with the text found.
      codigo = std::stoi(t);
    } catch (const std::exception&) {
      throw NaoEInteiro(t);
    }
  }
  static const char* const kPartes[] = {"rem", "exped", "receb", "dest"};
  // The range test protects the index into kPartes. A code outside 0 to 3 gives an empty CNPJ and
  // no error.
  if (codigo < 0 || codigo > 3) return {};
  return T(inf.child(kPartes[codigo]), "CNPJ");
}

// The taker of a CT-e of the first layouts and its role.
void TomadorToma03(const pugi::xml_node& inf, TDocumentoXml& d) {
  const pugi::xml_node ide = inf.child("ide");
  std::string toma = T(ide, "toma3/toma");
  if (toma.empty()) toma = T(ide, "toma03/toma");
  struct Papel {
    const char *Codigo, *Caminho, *Nome;
  };
  static const Papel kPapeis[] = {{"1", "exped/CNPJ", "Expedidor"},
                                  {"2", "receb/CNPJ", "Recebedor"},
                                  {"3", "dest/CNPJ", "Destinatario"},
                                  {"4", "ide/toma4/CNPJ", "Tomador"}};
  // The sender is the starting answer, and the loop replaces it when the code is 1 to 4. An empty
  // or unknown code therefore stays with "Remetente", with no number conversion that could fail.
  d.CNPJTomadorToma03 = T(inf, "rem/CNPJ");
  d.PapelTomador = "Remetente";
  for (const Papel& p : kPapeis)
    if (toma == p.Codigo) {
      d.CNPJTomadorToma03 = T(inf, p.Caminho);
      d.PapelTomador = p.Nome;
    }
}

void NotasCarregadas(const pugi::xml_node& inf, TDocumentoXml& d) {
  const pugi::xml_node rem = inf.child("rem");
  // The three places are alternatives, not added together: the first one with an infNF supplies
  // the whole list.
  pugi::xml_node papel = rem.child("infNF");
  if (!papel) papel = inf.child("infCTeNorm").child("infNF");
  if (!papel) papel = inf.first_element_by_path("infCTeNorm/infDoc/infNF");
  for (; papel; papel = papel.next_sibling("infNF"))
    d.NotasPapel.push_back(
        {"", D(papel, "dEmi", "a data de emissão da nota " + T(papel, "nDoc") + " (infNF/dEmi)"),
         T(papel, "serie"), T(papel, "nDoc"), T(papel, "mod"), T(papel, "vNF")});
  for (pugi::xml_node e = rem.child("infNFe"); e; e = e.next_sibling("infNFe"))
    d.NotasEletronicas.push_back({T(e, "chave"), "", "", "", "", ""});
}

// Two amounts of the XML as one ("." before the decimals); one absent leaves the other as is.
std::string Soma(const std::string& a, const std::string& b) {
  // Returning the other text untouched keeps its own decimals: "10.5" with nothing stays "10.5",
  // while "10.5" and "2.25" give "12.75". Two absent amounts give an empty text, not "0.00".
  if (b.empty()) return a;
  if (a.empty()) return b;
  double x = 0, y = 0;
  // from_chars and to_chars use the point as decimal separator whatever the locale, as the XML
  // does. A text that cannot be read leaves its term at 0.
  std::from_chars(a.data(), a.data() + a.size(), x);
  std::from_chars(b.data(), b.data() + b.size(), y);
  char texto[64];
  const auto fim = std::to_chars(texto, texto + sizeof texto, x + y, std::chars_format::fixed, 2);
  return std::string(texto, fim.ptr);
}

}  // namespace

std::string ChaveDoDocumento(const TDocumentoXml& d) {
  // Taking the digits drops the "NFe" prefix that the NF-e key still has here, so the result can
  // be compared with the protocol's bare key.
  return SoNumeros(d.ChaveAcessoNFe);
}

std::string ProtocoloDeOutraChave(const TDocumentoXml& d) {
  const std::string propria = ChaveDoDocumento(d), protocolo = RetiraEspacos(d.ChaveProtocolo);
  if (protocolo.empty() || protocolo == propria) return {};
  return "O protocolo do XML é da chave " + protocolo + " e não da chave do documento " + propria +
         ": o arquivo não pode ser registrado nem importado.";
}

std::string DataDoXml(const std::string& texto) {
  // The start is checked because substr throws past the end; a short text loses its missing parts
  // instead. "2024-03-15T10:00:00" gives "15/03/2024".
  auto parte = [&](size_t ini, size_t n) { return ini < texto.size() ? texto.substr(ini, n) : ""; };
  return parte(8, 2) + "/" + parte(5, 2) + "/" + parte(0, 4);
}

std::optional<TDateTime> LeDataXml(const std::string& t) {
  TDateTime dia, hora;
  // The length test must stay first, as it guards the indexing of positions 4 and 7. A part that
  // is not numeric reaches TryEncodeDate as -1.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-' ||
      !TryEncodeDate(Digitos(t, 0, 4), Digitos(t, 5, 2), Digitos(t, 8, 2), dia))
    return std::nullopt;
  if (t.size() == 10) return dia;
  // Beyond the bare day the full time is required, so a text of 11 to 18 characters is refused.
  // Characters from position 19 on are not looked at: "2024-03-15T10:20:30-03:00" gives 10:20:30.
  if (t.size() < 19 || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
      !TryEncodeTime(Digitos(t, 11, 2), Digitos(t, 14, 2), Digitos(t, 17, 2), 0, hora))
    return std::nullopt;
  return dia + hora.Value;
}

bool EhGTVe(const std::string& xml) {
  pugi::xml_document doc;
  const std::string texto = XmlEmUtf8(xml);
  // Text that does not parse answers false here instead of raising as LeDocumentoXml does, so this
  // can be asked before reading.
  return doc.load_buffer(texto.data(), texto.size(), pugi::parse_default, pugi::encoding_utf8) &&
         std::string(doc.document_element().name()) == "GTVeProc";
}

TDocumentoXml LeDocumentoXml(const std::string& xml, bool primeirosLeiautes) {
  pugi::xml_document doc;
  const std::string texto = XmlEmUtf8(xml);
  const pugi::xml_parse_result ok =
      doc.load_buffer(texto.data(), texto.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!ok) Invalido(MotivoXml(ok));
  const pugi::xml_node raiz = doc.document_element();
  TDocumentoXml d;
  const std::string nomeRaiz = raiz.name();
  if (nomeRaiz == "cteProc") {
    d.CTe = true;
  } else if (nomeRaiz != "nfeProc") {
    Invalido("o documento não é uma NF-e nem um CT-e (" + nomeRaiz + ")");
  }
  const pugi::xml_node inf = raiz.first_element_by_path(d.CTe ? "CTe/infCte" : "NFe/infNFe");
  if (!inf) Invalido(d.CTe ? "CTe/infCte não encontrado" : "NFe/infNFe não encontrado");
  d.Versao = inf.attribute("versao").value();
  // Without a protocol this node is null and the three fields read from it stay empty, which
  // ProtocoloDeOutraChave accepts.
  const pugi::xml_node protocolo =
      raiz.first_element_by_path(d.CTe ? "protCTe/infProt" : "protNFe/infProt");
  d.ChaveProtocolo = T(protocolo, d.CTe ? "chCTe" : "chNFe");
  d.SituacaoProtocolo = T(protocolo, "cStat");
  d.MotivoProtocolo = T(protocolo, "xMotivo");
  // The search covers the whole file at any depth, and local-name lets an element match with or
  // without a namespace prefix.
  for (const pugi::xpath_node& e : raiz.select_nodes("//*[local-name()='tpEvento']"))
    if (std::string(e.node().child_value()) == "110111") d.EventoCancelamento = true;
  const std::string id = inf.attribute("Id").value();
  // D checks the date while it is still in XML order; DataDoXml then only rearranges characters.
  // An absent date becomes "//", the value tested below before trying dEmi.
  d.DataEmissao = DataDoXml(D(inf, "ide/dhEmi", "a data de emissão (ide/dhEmi)"));
  // The oldest NF-e layout carries its date in dEmi.
  if (primeirosLeiautes && d.DataEmissao == "//")
    d.DataEmissao = DataDoXml(D(inf, "ide/dEmi", "a data de emissão (ide/dEmi)"));
  d.Serie = T(inf, "ide/serie");
  d.CNPJEmitente = T(inf, "emit/CNPJ");
  if (d.CNPJEmitente.empty()) d.CNPJEmitente = T(inf, "emit/CPF");
  d.NomeEmitente = T(inf, "emit/xNome");
  d.UFEmitente = T(inf, "emit/enderEmit/UF");
  d.CNPJDestinatario = T(inf, "dest/CNPJ");
  if (d.CNPJDestinatario.empty()) d.CNPJDestinatario = T(inf, "dest/CPF");
  if (d.CTe) {
    // Three characters are dropped only at the exact length of 47, leaving 44. An Id of another
    // length is kept whole.
    d.ChaveAcessoNFe = id.size() == 47 ? id.substr(3) : id;
    d.NumeroNota = T(inf, "ide/nCT");
    d.Especie = "57";
    // The service value doubles as the document total, and the amounts a CT-e does not carry are
    // set to "0" instead of being left empty.
    d.ValorTotal = d.valorServico = T(inf, "vPrest/vTPrest");
    d.DespesasAcessorias = d.Descontos = d.TotalProdutos = d.ValorIPINota = d.ValorFrete =
        d.SubstituicaoICMS = "0";
    d.cMunicipioOrigem = T(inf, "ide/cMunIni");
    d.cMunicipioDestino = T(inf, "ide/cMunFim");
    d.UFIni = T(inf, "ide/UFIni");
    d.UFFim = T(inf, "ide/UFFim");
    d.CfopCTe = T(inf, "ide/CFOP");
    d.vCompPrimeiro = T(inf, "vPrest/Comp/vComp");
    d.PesoBruto = d.EspVol = d.PesoLiquido = "0";
    d.CNPJTomador = Tomador(inf);
    TomadorToma03(inf, d);
    NotasCarregadas(inf, d);
    for (pugi::xml_node c = inf.first_element_by_path("vPrest/Comp"); c; c = c.next_sibling("Comp"))
      d.Componentes.push_back({T(c, "xNome"), T(c, "vComp")});
    LeICMSCTe(inf.first_element_by_path("imp/ICMS"), d.ImpostosCTe);
    const pugi::xml_node norm = inf.child("infCTeNorm");
    for (pugi::xml_node n = norm.first_element_by_path("infDoc/infNFe"); n;
         n = n.next_sibling("infNFe"))
      d.ChavesReferenciadas.push_back(T(n, "chave"));
    d.ChaveCTeComplementado = T(inf, "infCteComp/chCTe");
    for (pugi::xml_node f = norm.first_element_by_path("cobr/fat"); f; f = f.next_sibling("fat"))
      d.Duplicatas.push_back({T(f, "nFat"), "", T(f, "vOrig")});
    // The NF-e part below would overwrite the key, number and totals, so the CT-e leaves here.
    return d;
  }
  d.ChaveAcessoNFe = id;
  d.NumeroNota = T(inf, "ide/nNF");
  d.Especie = T(inf, "ide/mod");
  const pugi::xml_node tot = inf.first_element_by_path("total/ICMSTot");
  d.DespesasAcessorias = Soma(T(tot, "vOutro"), T(tot, "vSeg"));
  d.ValorTotal = T(tot, "vNF");
  d.Descontos = T(tot, "vDesc");
  d.TotalProdutos = T(tot, "vProd");
  d.ValorIPINota = T(tot, "vIPI");
  d.ValorFrete = T(tot, "vFrete");
  d.SubstituicaoICMS = T(tot, "vST");
  d.CNPJTomador = T(inf, "dest/CNPJ");
  const pugi::xml_node transp = inf.child("transp");
  d.ModFrete = T(transp, "modFrete");
  for (pugi::xml_node v = transp.child("vol"); v; v = v.next_sibling("vol")) {
    d.PesoBruto = T(v, "pesoB");
    d.EspVol = T(v, "esp");
    d.PesoLiquido = T(v, "pesoL");
  }
  d.PlacaTransporte = T(transp, "veicTransp/placa");
  d.UFTransportadora = T(transp, "transporta/UF");
  for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det")) {
    TItemXml it;
    // A missing or non-numeric nItem reads as 0.
    it.nItem = det.attribute("nItem").as_int();
    const pugi::xml_node prod = det.child("prod");
    it.cProd = T(prod, "cProd");
    it.xProd = T(prod, "xProd");
    it.uCom = T(prod, "uCom");
    it.CFOP = T(prod, "CFOP");
    it.qCom = T(prod, "qCom");
    it.vUnCom = T(prod, "vUnCom");
    it.vProd = T(prod, "vProd");
    it.vFrete = T(prod, "vFrete");
    it.vDesc = T(prod, "vDesc");
    it.vOutro = Soma(T(prod, "vOutro"), T(prod, "vSeg"));
    it.xPed = T(prod, "xPed");
    const pugi::xml_node imp = det.child("imposto");
    // Each tax group may be missing: the readers then get a null node and leave the item's fields
    // empty.
    LeICMSNFe(imp.child("ICMS"), primeirosLeiautes, it.Impostos);
    LeIPI(imp.child("IPI"), it.Impostos);
    TImpostosItem& r = it.Impostos;
    LeContribuicao(imp.child("COFINS"), "COFINS", r.CstCOFINS, r.AliquotaCOFINS, r.BaseCOFINS,
                   r.ValorCOFINS);
    LeContribuicao(imp.child("PIS"), "PIS", r.CstPIS, r.AliquotaPIS, r.BasePIS, r.ValorPIS);
    d.Itens.push_back(std::move(it));
  }
  for (pugi::xml_node dup = inf.first_element_by_path("cobr/dup"); dup;
       dup = dup.next_sibling("dup"))
    d.Duplicatas.push_back(
        {T(dup, "nDup"),
         D(dup, "dVenc", "o vencimento da duplicata " + T(dup, "nDup") + " (dVenc)"),
         T(dup, "vDup")});
  return d;
}

}  // namespace kapro::entrada::importacao
