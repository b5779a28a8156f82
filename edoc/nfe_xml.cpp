/*
 * Turns the text block of a note, "FIELD=value" lines between verbs such as INCLUIR and SALVAR,
 * into the NFe XML document. XmlNFeDoTx2 finds the start of the note, LeRegistro reads it into a
 * tree of Registro, and one function for each section of the layout appends its elements from that
 * tree. The NF-e schema fixes the sequence of elements, so the order of the calls and of the
 * identifiers inside each list is the order of the output and must not be rearranged. A field the
 * text does not bring gives no element.
 */
#include "edoc/nfe_xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"

namespace kapro::edoc {

namespace {

// The fields of one record of the text, by their identifiers in upper case, and its groups in
// their order: the item records and every "INCLUIRPARTE=" group (by name) and bill record.
struct Registro {
  // The keys are upper-cased on writing and on lookup, so the text may spell an identifier in any
  // case. A field repeated in the same record keeps its last value.
  std::map<std::string, std::string> Campos;
  // A vector of pairs and not a map, because names repeat and their order becomes the order of the
  // elements.
  std::vector<std::pair<std::string, Registro>> Grupos;

  const std::string* Campo(const std::string& id) const {
    const auto i = Campos.find(Maiusculas(id));
    // Null means that the field is absent; a field present with no value gives a pointer to an
    // empty string. The pointer refers into the map and is good only while the record lives.
    return i == Campos.end() ? nullptr : &i->second;
  }
  // The name must be given in upper case, as LeRegistro stores it. The pointers refer into Grupos,
  // so they are taken only after the reading has ended.
  std::vector<const Registro*> DoGrupo(const std::string& nome) const {
    std::vector<const Registro*> r;
    for (const auto& [n, g] : Grupos)
      if (n == nome) r.push_back(&g);
    return r;
  }
};

// Reads the lines from `i` until the verb that closes the record.
void LeRegistro(const std::vector<std::string>& linhas, size_t& i, Registro& r,
                const std::string& fecha) {
  // `i` is shared with the nested calls: each one returns with it on its closing verb, and the
  // loop's increment then steps past that line. Text that ends before the closing verb simply ends
  // the record.
  for (; i < linhas.size(); ++i) {
    const std::string& l = linhas[i];
    // The closing verb is compared in exact case, and before the other tests, because
    // "SALVARPARTE=..." has an "=" and would otherwise be stored as a field.
    if (l == fecha) return;
    const std::string verbo = Maiusculas(l);
    if (verbo == "INCLUIRITEM" || verbo == "INCLUIRCOBRANCA") {
      const std::string nome = verbo == "INCLUIRITEM" ? "ITEM" : "COBRANCA";
      Registro g;
      LeRegistro(linhas, ++i, g, verbo == "INCLUIRITEM" ? "SALVARITEM" : "SALVARCOBRANCA");
      r.Grupos.emplace_back(nome, std::move(g));
    } else if (verbo.starts_with("INCLUIRPARTE=")) {
      // This branch must come before the one for fields, since the line contains "=". The group
      // closes with the name spelled as in its opening: inside "INCLUIRPARTE=DI", a nested
      // "INCLUIRPARTE=ADI" ends at "SALVARPARTE=ADI" and the DI goes on until "SALVARPARTE=DI".
      const std::string nome = Maiusculas(Depois(l, "="));
      Registro g;
      LeRegistro(linhas, ++i, g, "SALVARPARTE=" + Depois(l, "="));
      r.Grupos.emplace_back(nome, std::move(g));
    } else if (l.find('=') != std::string::npos) {
      r.Campos[Maiusculas(Antes(l, "="))] = Depois(l, "=");
    }
  }
}

// Writes the children of `pai` in the order of `ids`, "element=FIELD_ID" or "FIELD_ID" (the
// element is the identifier before its last "_"), for the fields the record has.
void Filhos(pugi::xml_node pai, const Registro& r, std::initializer_list<const char*> ids) {
  for (const char* id : ids) {
    const std::string s(id);
    const size_t igual = s.find('=');
    const std::string campo = igual == std::string::npos ? s : s.substr(igual + 1);
    // "cUF_B02" gives the element cUF from the field cUF_B02; "vICMSOp=VICMSOP_N16A" gives vICMSOp
    // from VICMSOP_N16A. The second form is needed where the identifier's case differs from the
    // element's, as XML names are case-sensitive while the field lookup is not.
    const std::string elemento =
        igual == std::string::npos ? campo.substr(0, campo.rfind('_')) : s.substr(0, igual);
    // Presence decides, not content: a field with an empty value still writes an empty element.
    if (const std::string* v = r.Campo(campo))
      pai.append_child(elemento.c_str()).text().set(v->c_str());
  }
}

// One field present is enough, even with an empty value. Callers use it to avoid opening a group
// that would have nothing inside.
bool Tem(const Registro& r, std::initializer_list<const char*> ids) {
  for (const char* id : ids)
    if (r.Campo(id)) return true;
  return false;
}

// Absent and empty look the same here; use Campo where the difference matters.
std::string Valor(const Registro& r, const char* id) {
  const std::string* v = r.Campo(id);
  return v ? *v : std::string();
}

void Identificacao(pugi::xml_node inf, const Registro& r) {
  pugi::xml_node ide = inf.append_child("ide");
  Filhos(ide, r, {"cUF_B02",     "cNF_B03",       "natOp_B04",    "mod_B06",          "serie_B07",
                  "nNF_B08",     "dhEmi_B09",     "dhSaiEnt_B10", "tpNF_B11",         "idDest_B11a",
                  "cMunFG_B12",  "tpImp_B21",     "tpEmis_B22",   "cDV_B23",          "tpAmb_B24",
                  "finNFe_B25",  "indFinal_B25a", "indPres_B25b", "indIntermed_b25c", "procEmi_B26",
                  "verProc_B27", "dhCont_B28",    "xJust_B29"});
  // Each NREF group gives one NFref, which holds a single kind of reference. The first field found
  // decides, in the order: note key, ECF coupon, producer's note, CT-e key.
  for (const Registro* ref : r.DoGrupo("NREF")) {
    pugi::xml_node nref = ide.append_child("NFref");
    if (ref->Campo("refNFe_BA02") || ref->Campo("refNFe_B13")) {
      // The key may come under either of two identifiers; refNFe_BA02 wins when both are present.
      nref.append_child("refNFe").text().set(
          (ref->Campo("refNFe_BA02") ? *ref->Campo("refNFe_BA02") : *ref->Campo("refNFe_B13"))
              .c_str());
    } else if (ref->Campo("mod_BA21")) {
      pugi::xml_node ecf = nref.append_child("refECF");
      Filhos(ecf, *ref, {"mod_BA21", "nECF_BA22", "nCOO_BA23"});
    } else if (ref->Campo("cUF_BA11")) {
      pugi::xml_node nfp = nref.append_child("refNFP");
      Filhos(nfp, *ref,
             {"cUF_BA11", "AAMM_BA12", "CNPJ_BA13", "CPF_BA14", "IE_BA15", "mod_BA16", "serie_BA17",
              "nNF_BA18"});
    } else if (ref->Campo("refCTe_BA19")) {
      nref.append_child("refCTe").text().set(ref->Campo("refCTe_BA19")->c_str());
    }
  }
}

void Emitente(pugi::xml_node inf, const Registro& r) {
  pugi::xml_node emit = inf.append_child("emit");
  Filhos(emit, r, {"CNPJ_C02", "CPF_C02a", "xNome_C03", "xFant_C04"});
  pugi::xml_node ender = emit.append_child("enderEmit");
  Filhos(ender, r,
         {"xLgr_C06", "nro_C07", "xCpl_C08", "xBairro_C09", "cMun_C10", "xMun_C11", "UF_C12",
          "CEP_C13", "cPais_C14", "xPais_C15", "fone_C16"});
  // A second call on emit, because the registrations come after the address in the layout.
  Filhos(emit, r, {"IE_C17", "IEST_C18", "CRT_C21"});
}

void Destinatario(pugi::xml_node inf, const Registro& r) {
  // A recipient with no CNPJ, CPF or foreign identification is left out completely, even if a name
  // was given.
  if (!Tem(r, {"CNPJ_E02", "CPF_E03", "idEstrangeiro_E03a"})) return;
  pugi::xml_node dest = inf.append_child("dest");
  Filhos(dest, r, {"CNPJ_E02", "CPF_E03", "idEstrangeiro_E03a", "xNome_E04"});
  // The street decides whether there is an address; without it the other address fields are not
  // written.
  if (Tem(r, {"xLgr_E06"})) {
    pugi::xml_node ender = dest.append_child("enderDest");
    Filhos(ender, r,
           {"xLgr_E06", "nro_E07", "xCpl_E08", "xBairro_E09", "cMun_E10", "xMun_E11", "UF_E12",
            "CEP_E13", "cPais_E14", "xPais_E15", "fone_E16"});
  }
  Filhos(dest, r, {"indIEDest_E16a", "IE_E17", "ISUF_E18", "email_E19"});
}

// The item's ICMS group by its situation, with the fields the layout has for it.
void Icms(pugi::xml_node imposto, const Registro& it) {
  const std::string cst = Valor(it, "CST_N12");
  // Without the situation the group's element cannot be named, so the whole conversion stops, and
  // the message carries the item's number.
  if (cst.empty()) throw std::runtime_error("Item " + Valor(it, "nItem_H02") + " sem CST do ICMS");
  // Situations 40, 41 and 50 share the element ICMS40, while the CST inside keeps its own code:
  // "41" gives ICMS40 with CST 41. This group has no branch below, so it holds the origin, the CST
  // and the relief fields.
  const std::string grupo = cst == "41" || cst == "50" ? "40" : cst;
  pugi::xml_node g = imposto.append_child("ICMS").append_child(("ICMS" + grupo).c_str());
  Filhos(g, it, {"orig_N11", "CST_N12"});
  // The tax of the operation itself. The place of the base reduction depends on the group: 20 and
  // 70 write modBC, pRedBC, vBC, pICMS, vICMS, while 90 writes modBC, vBC, pRedBC, pICMS, vICMS.
  const auto proprio = [&] {
    Filhos(g, it, {"modBC_N13"});
    if (grupo == "20" || grupo == "70") Filhos(g, it, {"pRedBC_N14"});
    Filhos(g, it, {"vBC_N15"});
    if (grupo == "90") Filhos(g, it, {"pRedBC_N14"});
    Filhos(g, it, {"pICMS_N16", "vICMS_N17"});
  };
  // The tax by substitution. Groups 10, 70 and 90 write it after the operation's own tax; 30 has
  // it alone.
  const auto st = [&] {
    Filhos(
        g, it,
        {"modBCST_N18", "pMVAST_N19", "pRedBCST_N20", "vBCST_N21", "pICMSST_N22", "vICMSST_N23"});
  };
  if (grupo == "00" || grupo == "20") {
    proprio();
  } else if (grupo == "10" || grupo == "70") {
    proprio();
    st();
  } else if (grupo == "30") {
    st();
  } else if (grupo == "02" || grupo == "15") {
    // One list serves both groups: the retention and reduction fields appear only when the item
    // brings them.
    Filhos(g, it,
           {"qBCMono_N37a", "adRemICMS_N38", "vICMSMono_N39", "qBCMonoReten_N39a",
            "adRemICMSReten_N40", "vICMSMonoReten_N41", "pRedAdRem_N47", "motRedAdRem_N48"});
  } else if (grupo == "53") {
    Filhos(g, it,
           {"qBCMono_N37a", "adRemICMS_N38", "vICMSMonoOp=vICMSMonoOP_N41a", "pDif_n42",
            "vICMSMonoDif_N43", "vICMSMono_N39"});
  } else if (grupo == "61") {
    Filhos(g, it, {"qBCMonoRet_N43a", "adRemICMSRet_N44", "vICMSMonoRet_N45"});
  } else if (grupo == "51") {
    // Has its own list rather than proprio, because the deferral fields stand between the rate and
    // the final value.
    Filhos(g, it,
           {"modBC_N13", "pRedBC_N14", "vBC_N15", "pICMS_N16", "vICMSOp=VICMSOP_N16A",
            "pDif=PDIF_N16B", "vICMSDif=VICMSDIF_N16C", "vICMS_N17"});
  } else if (grupo == "60") {
    // The tax withheld earlier is declared only when its base was given; otherwise the group has
    // just the origin and the CST.
    if (Tem(it, {"vBCSTRet_N26"}))
      Filhos(g, it, {"vBCSTRet_N26", "pST=pST_N26a", "vICMSSTRet_N27"});
  } else if (grupo == "90") {
    // Each half of group 90 depends on its own base, so an item may declare both, one or neither.
    if (Tem(it, {"vBC_N15"})) proprio();
    if (Tem(it, {"vBCST_N21"})) st();
  }
  // The relief closes the groups that declare it.
  if (grupo == "20" || grupo == "30" || grupo == "40" || grupo == "70" || grupo == "90")
    Filhos(g, it, {"vICMSDeson_N28a", "motDesICMS_N28", "indDeduzDeson_N28b"});
}

void Imposto(pugi::xml_node det, const Registro& it) {
  pugi::xml_node imposto = det.append_child("imposto");
  Filhos(imposto, it, {"vTotTrib_M02"});
  Icms(imposto, it);
  // An item without an IPI situation has no IPI group at all.
  if (const std::string cst = Valor(it, "CST_O09"); !cst.empty()) {
    pugi::xml_node ipi = imposto.append_child("IPI");
    Filhos(ipi, it, {"cEnq_O06"});
    // The presence of the IPI value, not the code of the situation, chooses between the taxed form
    // and IPINT, which carries the CST alone.
    if (Tem(it, {"vIPI_O14"})) {
      pugi::xml_node trib = ipi.append_child("IPITrib");
      Filhos(trib, it, {"CST_O09", "vBC_O10", "pIPI_O13", "vIPI_O14"});
    } else {
      Filhos(ipi.append_child("IPINT"), it, {"CST_O09"});
    }
  }
  // PIS and COFINS have the same shape, so the tax's name, the identifier of its CST and its value
  // fields are the parameters. No CST means no group.
  const auto contribuicao = [&](const char* nome, const char* cstId,
                                std::initializer_list<const char*> valores) {
    const std::string cst = Valor(it, cstId);
    if (cst.empty()) return;
    pugi::xml_node n = imposto.append_child(nome);
    const std::string base(nome);
    const bool aliquota = cst == "01" || cst == "02";
    // A comparison of text, which orders two-digit codes as numbers would. For PIS, "01" gives
    // PISAliq with its values, "06" gives PISNT with the CST alone, and "99" gives PISOutr with
    // its values.
    const bool outras = cst >= "49";
    pugi::xml_node g = n.append_child((base + (aliquota ? "Aliq"
                                               : outras ? "Outr"
                                                        : "NT"))
                                          .c_str());
    Filhos(g, it, {cstId});
    if (aliquota || outras) Filhos(g, it, valores);
  };
  contribuicao("PIS", "CST_Q06", {"vBC_Q07", "pPIS=pPis_Q08", "vPIS_Q09"});
  contribuicao("COFINS", "CST_S06", {"vBC_S07", "pCOFINS=pcofins_S08", "vCOFINS=vcofins_S11"});
  // The sharing of ICMS with the destination state is written only when its base is present.
  if (Tem(it, {"vBCUFDest_NA03"}))
    Filhos(imposto.append_child("ICMSUFDest"), it,
           {"vBCUFDest_NA03", "vBCFCPUFDest=vBCFCPUfDest_NA04", "pFCPUFDest_NA05",
            "pICMSUFDest_NA07", "pICMSInter_NA09", "pICMSInterPart_NA11", "vFCPUFDest_NA13",
            "vICMSUFDest_NA15", "vICMSUFRemet_NA17"});
}

void Item(pugi::xml_node inf, const Registro& it) {
  pugi::xml_node det = inf.append_child("det");
  // The item's number is taken from the text, not counted here.
  det.append_attribute("nItem") = Valor(it, "nItem_H02").c_str();
  pugi::xml_node prod = det.append_child("prod");
  Filhos(prod, it, {"cProd_I02",      "cEAN_I03",     "xProd_I04",    "NCM_I05",    "CEST_I05c",
                    "indEscala_I05d", "CNPJFab_I05e", "cBenef_I05f",  "EXTIPI_I06", "CFOP_I08",
                    "uCom_I09",       "qCom_I10",     "vUnCom_I10a",  "vProd_I11",  "cEANTrib_I12",
                    "uTrib_I13",      "qTrib_I14",    "vUnTrib_I14a", "vFrete_I15", "vSeg_I16",
                    "vDesc_I17",      "vOutro_I17a",  "indTot_I17b"});
  // Import declarations go inside prod, each with its additions nested in it; the additions follow
  // the declaration's own fields.
  for (const Registro* di : it.DoGrupo("DI")) {
    pugi::xml_node d = prod.append_child("DI");
    Filhos(d, *di,
           {"nDI_I19", "dDI_I20", "xLocDesemb_I21", "UFDesemb_I22", "dDesemb_I23",
            "tpViaTransp_I23a", "vAFRMM_I23b", "tpIntermedio_I23c", "CNPJ=cnpj_I23d", "CPF_I23d1",
            "UFTerceiro=ufTerceiro_I23e", "cExportador_I24"});
    for (const Registro* adi : di->DoGrupo("ADI"))
      Filhos(d.append_child("adi"), *adi,
             {"nAdicao_I26", "nSeqAdic_I27", "cFabricante_I28", "vDescDI_I29", "nDraw_I29a"});
  }
  // A direct export declares its drawback only; an indirect one (the goods came in by another
  // note) its export record, that note's key and the quantity.
  if (Tem(it, {"nDraw_I51", "chNFe_I54"})) {
    // This form takes the export data from the item's own fields, which allow one detExport. The
    // loop below takes it from DETEXPORT groups, which may repeat.
    pugi::xml_node exp = prod.append_child("detExport");
    Filhos(exp, it, {"nDraw_I51"});
    if (Tem(it, {"chNFe_I54"}))
      Filhos(exp.append_child("exportInd"), it, {"nRE_I53", "chNFe_I54", "qExport_I55"});
  }
  for (const Registro* grupo : it.DoGrupo("DETEXPORT")) {
    pugi::xml_node exp = prod.append_child("detExport");
    Filhos(exp, *grupo, {"nDraw_I51"});
    // A group may hold several indirect exports, and each gets its own exportInd.
    for (const Registro* ind : grupo->DoGrupo("EXPORTIND"))
      Filhos(exp.append_child("exportInd"), *ind, {"nRE_I53", "chNFe_I54", "qExport_I55"});
  }
  Filhos(prod, it, {"xPed=xPED_I60", "nItemPed_I61"});
  // A fuel: its ANP product, the state of consumption, the blend and where it came from.
  if (Tem(it, {"cProdANP_LA02"})) {
    pugi::xml_node comb = prod.append_child("comb");
    Filhos(comb, it, {"cProdANP_LA02", "descANP_LA03", "UFCons_LA06", "pBio_LA17"});
    // A blend may have several origins: each LA18 group gives one origComb after the product's own
    // fields.
    for (const Registro* origem : it.DoGrupo("LA18"))
      Filhos(comb.append_child("origComb"), *origem,
             {"indImport_LA19", "cUFOrig_LA20", "pOrig_LA21"});
  }
  // The taxes and the additional information belong to det, not prod, and must follow it in this
  // order.
  Imposto(det, it);
  Filhos(det, it, {"infAdProd_V01"});
}

// The totals are copied from the text; nothing is added up from the items, so the sender must keep
// both in agreement.
void Totais(pugi::xml_node inf, const Registro& r) {
  pugi::xml_node tot = inf.append_child("total").append_child("ICMSTot");
  Filhos(tot, r, {"vBC_W03",          "vICMS_W04",          "vICMSDeson_W04a",
                  "vFCPUFDest_W04c",  "vICMSUFDest_W04e",   "vICMSUFRemet_W04g",
                  "vFCP_W04h",        "vBCST_W05",          "vST_W06",
                  "vFCPST_W06a",      "vFCPSTRet_W06b",     "qBCMono_W06b1",
                  "vICMSMono_W06c",   "qBCMonoReten_W06c1", "vICMSMonoReten_W06d",
                  "qBCMonoRet_W06d1", "vICMSMonoRet_W06e",  "vProd_W07",
                  "vFrete_W08",       "vSeg_W09",           "vDesc_W10",
                  "vII_W11",          "vIPI_W12",           "vIPIDevol_W12a",
                  "vPIS_W13",         "vCOFINS_W14",        "vOutro_W15",
                  "vNF_W16",          "vTotTrib_W16a"});
}

void Transporte(pugi::xml_node inf, const Registro& r) {
  pugi::xml_node transp = inf.append_child("transp");
  Filhos(transp, r, {"modFrete_X02"});
  // The CNPJ, the CPF or the name opens the carrier's group; a registration or an address alone
  // does not.
  if (Tem(r, {"CNPJ_X04", "CPF_X05", "xNome_X06"}))
    Filhos(transp.append_child("transporta"), r,
           {"CNPJ_X04", "CPF_X05", "xNome_X06", "IE_X07", "xEnder_X08", "xMun_X09", "UF_X10"});
  // The vehicle and the trailer each depend on their plate; a state or an RNTC without one is not
  // written.
  if (Tem(r, {"placa_X19"}))
    Filhos(transp.append_child("veicTransp"), r, {"placa=placa_X19", "UF=UF_X20", "RNTC=RNTC_X21"});
  if (Tem(r, {"placa_X23"}))
    Filhos(transp.append_child("reboque"), r, {"placa=placa_X23", "UF=UF_X24"});
  // The seal number is part of this test so that a text bringing only a seal still gets the vol
  // element that has to contain it.
  if (Tem(r, {"qVol_X27", "esp_X28", "marca_X29", "pesoL_X31", "pesoB_X32", "nLacre_X34"})) {
    pugi::xml_node vol = transp.append_child("vol");
    Filhos(vol, r, {"qVol_X27", "esp_X28", "marca_X29", "pesoL_X31", "pesoB_X32"});
    if (Tem(r, {"nLacre_X34"})) Filhos(vol.append_child("lacres"), r, {"nLacre_X34"});
  }
}

void Cobranca(pugi::xml_node inf, const Registro& r) {
  const std::vector<const Registro*> registros = r.DoGrupo("COBRANCA");
  if (registros.empty()) return;
  pugi::xml_node cobr = inf.append_child("cobr");
  for (const Registro* c : registros) {
    // A bill record with an invoice number is the invoice; any other is taken as an instalment. A
    // record is never both, so the instalment fields of an invoice record are not written.
    if (c->Campo("nFat_Y03"))
      Filhos(cobr.append_child("fat"), *c, {"nFat_Y03", "vOrig_Y04", "vDesc_Y05", "vLiq_Y06"});
    else
      Filhos(cobr.append_child("dup"), *c, {"nDup_Y08", "dVenc_Y09", "vDup_Y10"});
  }
}

// The payments; a note without them declares "90" (without payment).
void Pagamento(pugi::xml_node inf, const Registro& r) {
  pugi::xml_node pag = inf.append_child("pag");
  const std::vector<const Registro*> formas = r.DoGrupo("YA");
  for (const Registro* f : formas) {
    pugi::xml_node det = pag.append_child("detPag");
    Filhos(
        det, *f,
        {"indPag_YA01b", "tPag_YA02", "xPag_YA02a", "vPag_YA03", "CNPJPag_YA03c", "UFPag_YA03d"});
    // The card data is written only when the integration type is present, and goes inside the
    // payment it belongs to.
    if (Tem(*f, {"tpIntegra_YA04a"}))
      Filhos(det.append_child("card"), *f,
             {"tpIntegra_YA04a", "CNPJ_YA05", "tBand_YA06", "cAut_YA07", "CNPJReceb_YA07a"});
  }
  if (formas.empty()) {
    pugi::xml_node det = pag.append_child("detPag");
    det.append_child("tPag").text().set("90");
    det.append_child("vPag").text().set("0.00");
  }
  // The change belongs to the payment section as a whole, after the last detPag, hence a second
  // pass. The first payment that declares it supplies the value, and the loop stops so that there
  // is a single vTroco.
  for (const Registro* f : formas)
    if (f->Campo("vTroco_YA09")) {
      pag.append_child("vTroco").text().set(f->Campo("vTroco_YA09")->c_str());
      break;
    }
}

void Adicionais(pugi::xml_node inf, const Registro& r) {
  // Without one of these fields the section would be empty, so it is not opened.
  if (!Tem(r, {"infAdFisco_Z02", "infCpl_Z03", "xCampo_Z05"})) return;
  pugi::xml_node adic = inf.append_child("infAdic");
  Filhos(adic, r, {"infAdFisco_Z02", "infCpl_Z03"});
  if (r.Campo("xCampo_Z05")) {
    pugi::xml_node obs = adic.append_child("obsCont");
    // The name of the free field is an attribute and its text a child element; a missing text
    // gives an empty xTexto.
    obs.append_attribute("xCampo") = r.Campo("xCampo_Z05")->c_str();
    obs.append_child("xTexto").text().set(Valor(r, "xTexto_Z06").c_str());
  }
}

// The signature's elements in their form, with placeholder values.
void Assinatura(pugi::xml_node nfe, const std::string& id) {
  pugi::xml_node sig = nfe.append_child("Signature");
  // The new default namespace covers the signature's children, which would otherwise fall under
  // the namespace of NFe.
  sig.append_attribute("xmlns") = "http://www.w3.org/2000/09/xmldsig#";
  pugi::xml_node si = sig.append_child("SignedInfo");
  si.append_child("CanonicalizationMethod").append_attribute("Algorithm") =
      "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
  si.append_child("SignatureMethod").append_attribute("Algorithm") =
      "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
  pugi::xml_node ref = si.append_child("Reference");
  // Must be the exact Id of infNFe with "#" in front, since that is how the signature names the
  // element it refers to; XmlNFeDoTx2 passes the same string to both.
  ref.append_attribute("URI") = ("#" + id).c_str();
  pugi::xml_node transforms = ref.append_child("Transforms");
  transforms.append_child("Transform").append_attribute("Algorithm") =
      "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
  transforms.append_child("Transform").append_attribute("Algorithm") =
      "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
  ref.append_child("DigestMethod").append_attribute("Algorithm") =
      "http://www.w3.org/2000/09/xmldsig#sha1";
  ref.append_child("DigestValue").text().set("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  sig.append_child("SignatureValue").text().set("AAAA");
  sig.append_child("KeyInfo")
      .append_child("X509Data")
      .append_child("X509Certificate")
      .text()
      .set("AAAA");
}

}  // namespace

std::string XmlNFeDoTx2(const std::string& bloco) {
  const std::vector<std::string> linhas = local::Linhas(bloco);
  size_t i = 0;
  while (i < linhas.size() && Maiusculas(linhas[i]) != "INCLUIR") ++i;
  // Lines before the first INCLUIR are skipped; a block without one cannot give a note and is
  // refused.
  if (i == linhas.size()) throw std::runtime_error("Bloco da NF-e sem INCLUIR");
  Registro nota;
  // The increment steps past INCLUIR, and reading ends at the first SALVAR, so later notes in the
  // same block are not converted.
  LeRegistro(linhas, ++i, nota, "SALVAR");
  pugi::xml_document doc;
  pugi::xml_node nfe = doc.append_child("NFe");
  nfe.append_attribute("xmlns") = "http://www.portalfiscal.inf.br/nfe";
  pugi::xml_node inf = nfe.append_child("infNFe");
  // The checkout names its documents "NFCE" or "NFE" before the key; the document's Id is
  // always "NFe" and the key.
  const std::string campoId = Valor(nota, "ID_A03");
  // Everything before the first digit is replaced: "NFCe3519..." has it at position 4 and becomes
  // "NFe3519...". With no digit, find_first_of returns npos, which substr would reject by
  // throwing; the min turns it into the text's size, and the Id is just "NFe".
  const std::string id =
      "NFe" + campoId.substr(std::min(campoId.find_first_of("0123456789"), campoId.size()));
  inf.append_attribute("Id") = id.c_str();
  inf.append_attribute("versao") = Valor(nota, "versao_A02").c_str();
  Identificacao(inf, nota);
  Emitente(inf, nota);
  Destinatario(inf, nota);
  // Each party authorised to download the XML gets its own autXML, placed between the recipient
  // and the items.
  for (const Registro* a : nota.DoGrupo("AUTXML"))
    Filhos(inf.append_child("autXML"), *a, {"CNPJ_GA02", "CPF_GA03"});
  for (const Registro* it : nota.DoGrupo("ITEM")) Item(inf, *it);
  Totais(inf, nota);
  Transporte(inf, nota);
  Cobranca(inf, nota);
  Pagamento(inf, nota);
  Adicionais(inf, nota);
  // The place of export is written only when the state of departure is present.
  if (Tem(nota, {"UFSaidaPais_ZA02"}))
    Filhos(inf.append_child("exporta"), nota, {"UFSaidaPais_ZA02", "xLocExporta_ZA03"});
  // The technical contact depends on its CNPJ and closes infNFe.
  if (Tem(nota, {"CNPJ_ZD02"})) {
    pugi::xml_node resp = inf.append_child("infRespTec");
    Filhos(resp, nota,
           {"CNPJ_ZD02", "xContato=XCONTATO_ZD04", "email=EMAIL_ZD05", "fone=FONE_ZD06",
            "idCSRT_ZD08", "hashCSRT_ZD09"});
  }
  // Appended to NFe, not infNFe: the signature is a sibling that follows the element it refers to.
  Assinatura(nfe, id);
  std::ostringstream out;
  // Raw format adds no indentation or line breaks between elements, and the declaration is left
  // out, so the returned text starts directly at the NFe element.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace kapro::edoc
