/*
 * Turns one invoice into a text of tagged, pipe-delimited records, and joins such texts into a
 * file with a count line. MontaTextoNFe creates one Registros buffer and passes it through the
 * identification, item and closing steps; each appends to it, so the order of calls is the order
 * of records in the output. Values come from string maps by field name, and situation codes choose
 * which record tag and field list is written. A code or carrier number that fits no record throws,
 * which abandons the whole invoice text.
 */
#include "servicos/nfe_texto.h"

#include <algorithm>
#include <initializer_list>

#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {
namespace {

// Records end with this character alone; no line feed follows it.
const char kFim = '\r';

// A missing field yields an empty text, so the record keeps its number of columns. Delimiters are
// dropped because one inside a value would shift the fields after it: "A|B" goes out as "AB".
std::string Valor(const LinhaNFe& linha, const std::string& campo) {
  const auto i = linha.find(campo);
  if (i == linha.end()) return {};
  std::string v = i->second;
  v.erase(std::remove(v.begin(), v.end(), '|'), v.end());
  return v;
}

// One record: the tag, "|", each value and "|", then the carriage return.
class Registros {
 public:
  // The order of `campos` is the column order. For example, tag "X" with modFrete "1" gives "X|1|"
  // and the carriage return. The tag itself is not stripped of delimiters.
  void Registro(const std::string& tag, const LinhaNFe& linha,
                std::initializer_list<const char*> campos) {
    texto_ += tag + "|";
    for (const char* campo : campos) texto_ += Valor(linha, campo) + "|";
    texto_ += kFim;
  }
  void Vazio(const std::string& tag) { Registro(tag, {}, {}); }
  // A record whose fields are given as texts.
  void Textos(const std::string& tag, std::initializer_list<std::string> valores) {
    texto_ += tag + "|";
    for (const std::string& v : valores) {
      std::string limpo = v;
      limpo.erase(std::remove(limpo.begin(), limpo.end(), '|'), limpo.end());
      texto_ += limpo + "|";
    }
    texto_ += kFim;
  }
  // Gives write access to the buffer, which Fechamento uses to append a record whose tag comes
  // from the data.
  std::string& Texto() { return texto_; }

 private:
  std::string texto_;
};

// The situation code as a number; -1 when it is not one.
int Numero(const std::string& cst) {
  // The digit test comes first because std::stoi throws on text without a number and would accept
  // a prefix such as "1x". So "07" gives 7, while "" and " 7" give -1.
  if (cst.empty() ||
      !std::all_of(cst.begin(), cst.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoi(cst);
}

[[noreturn]] void Recusa(const NotaTextoNFe& nota, const std::string& motivo) {
  throw Exception("Nota " + nota.Numero + ": " + motivo);
}

void Identificacao(const NotaTextoNFe& nota, Registros& r) {
  // The header is copied because `nota` is const and nNF must carry the number given by the run,
  // replacing any value in the row.
  LinhaNFe c = nota.Cabecalho;
  c["nNF"] = nota.Numero;
  r.Registro("A", c, {"versao", "id"});
  r.Registro("B", c,
             {"cUF", "cNF", "natOp", "indPag", "mod", "serie", "nNF", "dEmi", "dSaiEnt", "tpNF",
              "cMunFG", "tpImp", "tpEmis", "cDV", "tpAmb", "finNFe", "procEmi", "verProc"});
  if (nota.Tipo == "A" || nota.Tipo == "DE" || nota.Tipo == "DS") {
    for (const LinhaNFe& ref : nota.Referenciadas) {
      std::string chave = Valor(ref, "refNFe");
      // A key made only of spaces counts as absent, so the document is then identified by the
      // separate fields of B14.
      const bool comChave = chave.find_first_not_of(' ') != std::string::npos;
      if (comChave)
        r.Registro("B13", ref, {"refNFe"});
      else
        r.Registro("B14", ref, {"cUF", "AAMM", "CNPJ", "mod", "serie", "nNF"});
    }
  }
  r.Registro("C", c, {"xNome", "xFant", "IE", "IEST", "IM", "CNAE"});
  r.Registro("C02", c, {"CNPJ"});
  r.Registro(
      "C05", c,
      {"xLgr", "nro", "xCpl", "xBairro", "cMun", "xMun", "UF", "CEP", "cPais", "xPais", "fone"});
  r.Registro("E", c, {"xNomedest", "IEdest", "ISUF"});
  // The row supplies the end of the tag, so the same CNPJdest field can go out under different
  // records.
  r.Registro("E" + Valor(c, "TAG_E02_03"), c, {"CNPJdest"});
  r.Registro("E05", c,
             {"xLgrdest", "nrodest", "xCpldest", "xBairrodest", "cMundest", "xMundest", "UFdest",
              "CEPdest", "cPaisdest", "xPaisdest", "fonedest"});
  if (nota.Tipo == "F" && !Valor(c, "SEQUENCIAL_LOCAL_ENTREGA").empty())
    r.Registro("G", c,
               {"CNPJentr", "xLgrentr", "nroentr", "xCplentr", "xBairroentr", "cMunentr",
                "xMunentr", "UFentr"});
}

void ICMS(const NotaTextoNFe& nota, const LinhaNFe& item, Registros& r) {
  const std::string cst = Valor(item, "CST");
  // TagICMS answers "06" for unknown codes too, so the tag alone proves nothing; the final else
  // below does the refusing. A new code needs both a branch here and, unless it belongs to "06",
  // an entry in that map.
  const std::string tag = "N" + TagICMS(cst);
  if (cst == "00")
    r.Registro(tag, item, {"orig", "CST", "modBC", "vBC", "pICMS", "vICMS"});
  else if (cst == "10")
    r.Registro(tag, item,
               {"orig", "CST", "modBC", "vBC", "pICMS", "vICMS", "modBCST", "pMVast", "pRedBCST",
                "vBCST", "pICMSST", "vICMSST"});
  else if (cst == "20" || cst == "51")
    r.Registro(tag, item, {"orig", "CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMS"});
  else if (cst == "30")
    r.Registro(tag, item,
               {"orig", "CST", "modBCST", "pMVast", "pRedBCST", "vBCST", "pICMSST", "vICMSST"});
  else if (cst == "40" || cst == "41" || cst == "50")
    r.Registro(tag, item, {"orig", "CST"});
  else if (cst == "60")
    r.Registro(tag, item, {"orig", "CST", "vBCST", "vICMSST"});
  else if (cst == "70" || cst == "90")
    r.Registro(tag, item,
               {"orig", "CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMS", "modBCST", "pMVast",
                "pRedBCST", "vBCST", "pICMSST", "vICMSST"});
  else
    Recusa(nota, "item " + Valor(item, "nItem") + " com situação tributária de ICMS '" + cst +
                     "' sem grupo no layout da NF-e.");
}

void IPI(const LinhaNFe& item, Registros& r) {
  r.Registro("O", item, {"clEnq", "CNPJProd", "cSelo", "qSelo", "cEnq"});
  const std::string cst = Valor(item, "CST_IPI");
  const int n = Numero(cst);
  const std::string tag = (cst == "00" || cst == "49" || cst == "50" || cst == "99") ? "07" : "08";
  // These codes carry amounts and take two records: "50" writes O07 with the value, then O10 with
  // base and rate. Others, such as "52", write only O08 with the code.
  if (n == 0 || n == 49 || n == 50 || n == 99) {
    r.Registro("O" + tag, item, {"CST_IPI", "vIPI"});
    r.Registro("O10", item, {"vBCIPI", "pIPI"});
  } else {
    r.Registro("O" + tag, item, {"CST_IPI"});
  }
}

// The PIS ("Q", "R") or COFINS ("S") records of an item, from the fields named in `c`.
struct CamposContribuicao {
  // All members have the same type and are filled by position, so two swapped names in kPis or
  // kCofins would compile and put values in the wrong columns.
  const char *grupo, *cst, *base, *aliquota, *valor, *quantidade, *aliquotaQuantidade, *outros;
  const char* imposto;
};

void Contribuicao(const NotaTextoNFe& nota, const LinhaNFe& item, const CamposContribuicao& c,
                  Registros& r) {
  // The bare group record precedes its detail: for PIS "01", "Q|" and then "Q02" with code, base,
  // rate and value.
  r.Vazio(c.grupo);
  const std::string cst = Valor(item, c.cst);
  const std::string tag = std::string(c.grupo) + TagPisCofins(cst);
  const int n = Numero(cst);
  if (n == 1 || n == 2) {
    r.Registro(tag, item, {c.cst, c.base, c.aliquota, c.valor});
  } else if (n == 3) {
    // Code 3 is charged by quantity, so quantity and rate per unit take the place of base and
    // percentage.
    r.Registro(tag, item, {c.cst, c.quantidade, c.aliquotaQuantidade, c.valor});
  } else if (n == 4 || (n >= 6 && n <= 9)) {
    r.Registro(tag, item, {c.cst});
  } else if (n == 99) {
    // Code 99 is split: the first record (Q05 or S05) holds code and value, the `outros` record
    // (Q07 or S07) base and rate.
    r.Registro(tag, item, {c.cst, c.valor});
    r.Registro(c.outros, item, {c.base, c.aliquota});
  } else {
    // Code 5 also ends here, although TagPisCofins returns "04" for it.
    Recusa(nota, "item " + Valor(item, "nItem") + " com situação tributária de " + c.imposto +
                     " '" + cst + "' sem grupo no layout da NF-e.");
  }
}

const CamposContribuicao kPis{"Q",       "CST_PIS",   "vBC_PIS", "pPIS", "vPIS",
                              "qBCProd", "vAliqProd", "Q07",     "PIS"};
const CamposContribuicao kCofins{"S",       "CST_CONFINS",    "vBC_COFINS",       "pCOFINS",
                                 "vCOFINS", "qBCProd_COFINS", "vAliqProd_COFINS", "S07",
                                 "COFINS"};

void Item(const NotaTextoNFe& nota, const LinhaNFe& item, Registros& r) {
  r.Registro("H", item, {"nItem", "infAdProd"});
  r.Registro(
      "I", item,
      {"cProd", "cEAN", "xProd", "NCM", "EX_TIPI", "genero", "CFOP", "uCom", "qCom", "vUnCom",
       "vProd", "cEANtrib", "uTrib", "qTrib", "vUnTrib", "vFrete", "vSeg", "vDesc"});
  r.Vazio("M");
  r.Vazio("N");
  ICMS(nota, item, r);
  if (nota.RecuperaIPI) IPI(item, r);
  Contribuicao(nota, item, kPis, r);
  // Contribuicao has already refused codes that are not numbers, so -1 cannot reach this test.
  if (Numero(Valor(item, "CST_PIS")) != 7) {
    r.Registro("R", item, {"vPIS"});
    r.Registro("R02", item, {"vBC_PIS", "pPIS"});
  }
  Contribuicao(nota, item, kCofins, r);
}

void Fechamento(const NotaTextoNFe& nota, Registros& r) {
  const LinhaNFe& c = nota.Cabecalho;
  r.Vazio("W");
  r.Registro("W02", c,
             {"vBC_ICMS", "vICMS", "vBCST_ICMS", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII",
              "vIPI", "vPIS", "vCOFINS", "vOutro", "vNF"});
  r.Registro("X", c, {"modFrete"});
  std::string ie = Valor(c, "IE_TRANS");
  // The exemption word is replaced by one space, so the column is not empty. Only the exact text
  // "ISENTO" matches.
  if (ie == "ISENTO") ie = " ";
  r.Textos("X03", {Valor(c, "xNome_TRANS"), ie, Valor(c, "xEnder_TRANS"), Valor(c, "UF_TRANS"),
                   Valor(c, "xMun_TRANS")});
  // CPF_CNPJ_TRANS holds the start of the carrier's number record: "X04|" or "X05|" and the
  // number.
  const auto transportador = c.find("CPF_CNPJ_TRANS");
  // Read directly, not through Valor, which would remove the "|" that the prefix test below relies
  // on.
  const std::string numero = transportador == c.end() ? std::string() : transportador->second;
  if (numero.rfind("X04|", 0) != 0 && numero.rfind("X05|", 0) != 0)
    Recusa(nota,
           "transportador sem CNPJ/CPF para o tipo de frete '" + Valor(c, "TIPO_FRETE") + "'.");
  // The check above guarantees at least four characters. "X04|123" is split into "X04|" and "123",
  // and goes out as "X04|123|".
  std::string resto = numero.substr(4);
  resto.erase(std::remove(resto.begin(), resto.end(), '|'), resto.end());
  r.Texto() += numero.substr(0, 4) + resto + "|" + kFim;
  r.Registro("X18", c, {"placa", "UF_placa", "RNTC"});
  r.Registro("X26", c, {"qVol", "esp", "marca", "nVol", "pesoL", "pesoB"});
  if (nota.Tipo == "F") r.Registro("X33", c, {"nLacre"});
  if (nota.Tipo == "F" || nota.Tipo == "A") {
    const DuplicatasNFe& d = nota.Duplicatas;
    r.Vazio("Y");
    if (d.Existe)
      r.Textos("Y02", {d.NFAT, d.VORIG, d.VDESC, d.VLIQ});
    else
      r.Textos("Y02", {"", "", "", ""});
    // Titles are written whether or not Existe is set.
    for (const LinhaNFe& t : d.Titulos) r.Registro("Y07", t, {"NDUP", "DVENC", "VDUP"});
  }
  // The extra observations follow infCpl with no separator, so any spacing must already be in the
  // text.
  r.Textos("Z", {Valor(c, "infAdFisco"), Valor(c, "infCpl") + nota.ObservacoesExtras});
}

}  // namespace

std::string TagICMS(const std::string& cst) {
  // Codes "41" and "50" are not listed and reach "06" through the fallback.
  static const std::map<std::string, std::string> tags = {{"00", "02"}, {"10", "03"}, {"20", "04"},
                                                          {"30", "05"}, {"40", "06"}, {"51", "07"},
                                                          {"60", "08"}, {"70", "09"}, {"90", "10"}};
  const auto i = tags.find(cst);
  return i == tags.end() ? "06" : i->second;
}

std::string TagPisCofins(const std::string& cst) {
  if (cst == "01" || cst == "02") return "02";
  if (cst == "03") return "03";
  if (cst == "99") return "05";
  return "04";
}

std::string MontaTextoNFe(const NotaTextoNFe& nota) {
  Registros r;
  Identificacao(nota, r);
  // An exception from any item leaves this function, and the partial buffer is destroyed with `r`.
  for (const LinhaNFe& item : nota.Itens) Item(nota, item, r);
  Fechamento(nota, r);
  return r.Texto();
}

std::string ConteudoArquivoNFe(const std::vector<std::string>& textos) {
  std::string conteudo = "NOTA FISCAL|" + std::to_string(textos.size()) + "|" + kFim;
  // Each text already ends with its own carriage return, so no separator is added. Two texts
  // follow "NOTA FISCAL|2|"; an empty list leaves just the line with 0.
  for (const std::string& t : textos) conteudo += t;
  return conteudo;
}

std::string NomeArquivoNFe(const std::string& menor, const std::string& maior,
                           const std::string& usuario, TDateTime momento,
                           const std::string& sufixo) {
  // Removes characters that Windows forbids in file names: "a/b" becomes "ab". `menor` and `maior`
  // do not pass through it, so they must already be fit for a name.
  const auto limpa = [](std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(),
                           [](char c) {
                             return std::string_view("\\/:*?\"<>|").find(c) !=
                                    std::string_view::npos;
                           }),
            s.end());
    return s;
  };
  return "NFe_" + menor + "-" + maior + "_" + limpa(usuario) + "_" +
         FormatDateTime("ddmmyyyyhhnnss", momento) + limpa(sufixo) + ".txt";
}

}  // namespace kapro
