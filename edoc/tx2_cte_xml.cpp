// The CT-e 4.00 document of a bill's TX2 block, in the order of the layout's groups.
#include <pugixml.hpp>

#include <stdexcept>

#include "edoc/texto_edoc.h"
#include "edoc/tx2_cte_xml.h"

namespace kapro::edoc {

namespace {

// A party's identification: CNPJ, or CPF, then the rest in order.
void DocumentoParte(pugi::xml_node pai, const GrupoTx2& c, const char* cnpj, const char* cpf) {
  // CNPJ wins when both fields are filled, and with neither nothing is written.
  if (c.Campo(cnpj))
    pai.append_child("CNPJ").text().set(c.Valor(cnpj).c_str());
  else if (c.Campo(cpf))
    pai.append_child("CPF").text().set(c.Valor(cpf).c_str());
}

void Identificacao(pugi::xml_node inf, const GrupoTx2& c) {
  pugi::xml_node ide = inf.append_child("ide");
  // The list's order is the order of the XML, and the schema fixes that order, so an entry moved
  // here makes the document invalid.
  EscreveCampos(ide, c, {"cUF_5",       "cCT_6",       "CFOP_7",         "natOp_8",    "mod_10",
                         "serie_11",    "nCT_12",      "dhEmi_13",       "tpImp_14",   "tpEmis_15",
                         "cDV_16",      "tpAmb_17",    "tpCTe=tpCTE_18", "procEmi_19", "verProc_20",
                         "cMunEnv_672", "xMunEnv_673", "UFEnv_674",      "modal_25",   "tpServ_26",
                         "cMunIni_27",  "xMunIni_28",  "UFIni=UFini_29", "cMunFim_30", "xMunFim_31",
                         "UFFim_32",    "retira_33",   "indIEToma_1406"});
  // A filled toma_38 selects toma4, which carries an identification and address of its own;
  // otherwise toma3 carries just the code in toma_36.
  if (c.Campo("toma_38")) {
    pugi::xml_node toma = ide.append_child("toma4");
    EscreveCampos(toma, c, {"toma_38"});
    DocumentoParte(toma, c, "cnpj_39", "cpf_40");
    EscreveCampos(toma, c, {"IE_41", "xNome_42", "xFant_43", "fone_44"});
    EscreveCampos(toma.append_child("enderToma"), c,
                  {"xLgr=xlgr_46", "nro_47", "xCpl=xcpl_48", "xBairro_49", "cMun_50", "xMun_51",
                   "CEP=cep_52", "UF=uf_53", "cPais_54", "xPais_55"});
    EscreveCampos(toma, c, {"email=Email_601"});
  } else {
    EscreveCampos(ide.append_child("toma3"), c, {"toma_36"});
  }
  // Written after toma3 or toma4 because the schema puts these two last in ide.
  EscreveCampos(ide, c, {"dhCont_602", "xJust_603"});
}

void Complemento(pugi::xml_node inf, const GrupoTx2& c, const GrupoTx2& raiz) {
  // The OBSCONT groups are read from the root because they stand beside the CTE group, not inside
  // it.
  const auto obs = raiz.Grupos("OBSCONT");
  // Without this return, a document with neither text nor observations would get an empty compl.
  if (!c.Campo("xObs_87") && obs.empty()) return;
  pugi::xml_node complemento = inf.append_child("compl");
  EscreveCampos(complemento, c, {"xObs_87"});
  size_t n = 0;
  for (const GrupoTx2* o : obs) {
    // With twelve groups, the first ten are written and the last two are left out without an
    // error.
    if (++n > 10) break;  // the layout's limit
    pugi::xml_node cont = complemento.append_child("ObsCont");
    cont.append_attribute("xCampo") = o->Valor("xCampo_89").c_str();
    cont.append_child("xTexto").text().set(o->Valor("xTexto_90").c_str());
  }
}

void Emitente(pugi::xml_node inf, const GrupoTx2& c) {
  pugi::xml_node emit = inf.append_child("emit");
  EscreveCampos(emit, c, {"CNPJ=cnpj_95", "IE=ie_96", "xNome_97", "xFant_98"});
  EscreveCampos(emit.append_child("enderEmit"), c,
                {"xLgr_100", "nro_101", "xCpl_102", "xBairro_103", "cMun_104", "xMun_105",
                 "CEP=cep_106", "UF=uf_107", "fone_110"});
  // CRT follows the address in the schema, so it cannot join the first list.
  EscreveCampos(emit, c, {"CRT_1573"});
}

// A party with its identification, name, phone and address (`ids`: IE, xNome, [xFant], fone,
// [ISUF], then the address's ten fields, then the e-mail).
struct Parte {
  const char* Grupo;
  const char* Endereco;
  const char* Cnpj;
  const char* Cpf;
  // Entry 1, counted from 0, has to be the name, because EscreveParte decides on it whether the
  // party is written. An initializer_list does not own its array, so each Parte is built inside
  // the call that uses it.
  std::initializer_list<const char*> Dados;
  std::initializer_list<const char*> Ender;
  const char* Email;
};

void EscreveParte(pugi::xml_node inf, const GrupoTx2& c, const Parte& p) {
  const std::string nome = *(p.Dados.begin() + 1);
  // The name decides: a party with a document number but no name is left out whole.
  if (!c.Campo(nome.substr(nome.find('=') + 1))) return;
  pugi::xml_node g = inf.append_child(p.Grupo);
  DocumentoParte(g, c, p.Cnpj, p.Cpf);
  EscreveCampos(g, c, p.Dados);
  // The address element is created even when none of its fields is filled.
  EscreveCampos(g.append_child(p.Endereco), c, p.Ender);
  if (p.Email) EscreveCampos(g, c, {p.Email});
}

// The four calls follow the schema's sequence: rem, exped, receb, dest. exped and receb pass a
// null e-mail, so EscreveParte skips that element for them.
void Partes(pugi::xml_node inf, const GrupoTx2& c) {
  EscreveParte(inf, c,
               {"rem",
                "enderReme",
                "cnpj_112",
                "cpf_113",
                {"IE=ie_114", "xNome_115", "xFant_116", "fone_117"},
                {"xLgr_119", "nro_120", "xCpl_121", "xBairro_122", "cMun_123", "xMun_124",
                 "CEP=cep_125", "UF=uf_126", "cPais_127", "xPais_128"},
                "email=email_604"});
  EscreveParte(inf, c,
               {"exped",
                "enderExped",
                "cnpj_165",
                "cpf_166",
                {"IE=ie_167", "xNome_168", "fone_169"},
                {"xLgr_171", "nro_172", "xCpl_173", "xBairro_174", "cMun_175", "xMun_176",
                 "CEP_177", "UF_178", "cPais=cpais_179", "xPais_180"},
                nullptr});
  EscreveParte(inf, c,
               {"receb",
                "enderReceb",
                "cnpj_182",
                "cpf_183",
                {"IE=ie_184", "xNome_185", "fone_186"},
                {"xLgr_188", "nro_189", "xCpl_190", "xBairro_191", "cMun_192", "xMun_193",
                 "CEP_194", "UF_195", "cPais=cpais_196", "xPais_197"},
                nullptr});
  EscreveParte(inf, c,
               {"dest",
                "enderDest",
                "cnpj_199",
                "cpf_200",
                {"IE=ie_201", "xNome_202", "fone_203", "ISUF=isuf_204"},
                {"xLgr_206", "nro_207", "xCpl_208", "xBairro_209", "cMun_210", "xMun_211",
                 "CEP=cep_212", "UF=uf_213", "cPais_214", "xPais_215"},
                "email=email_608"});
}

void Impostos(pugi::xml_node inf, const GrupoTx2& c) {
  pugi::xml_node icms = inf.append_child("imp").append_child("ICMS");
  struct Grupo {
    const char* Nome;
    const char* Cst;
    std::initializer_list<const char*> Campos;
  };
  // Each row ties a group to the field holding its CST and gives the remaining fields in the
  // schema's order. The same tag has a different number in each group: vICMS is vICMS_612 in
  // ICMS00 and vICMS_617 in ICMS20.
  const Grupo grupos[] = {
      {"ICMS00", "cst_609", {"vBC_610", "pICMS_611", "vICMS_612"}},
      {"ICMS20",
       "cst_613",
       {"pRedBC_614", "vBC_615", "pICMS_616", "vICMS_617", "vICMSDeson_522", "cBenef_523"}},
      {"ICMS45", "cst_618", {"vICMSDeson_524", "cBenef_525"}},
      {"ICMS60",
       "cst_619",
       {"vBCSTRet_620", "vICMSSTRet_621", "pICMSSTRet_622", "vICMSDeson_526", "cBenef_527"}},
      {"ICMS90",
       "cst_624",
       {"pRedBC_625", "vBC_626", "pICMS_627", "vICMS_628", "vICMSDeson_528", "cBenef_529"}},
      {"ICMSOutraUF",
       "cst_630",
       {"pRedBCOutraUF_631", "vBCOutraUF_632", "pICMSOutraUF_633", "vICMSOutraUF_634",
        "vICMSDeson_530", "cBenef_531"}},
  };
  bool escrito = false;
  for (const Grupo& g : grupos) {
    // ICMS admits a single group, so the first row with a filled CST wins. With cst_609 empty and
    // cst_613 = 20, ICMS00 is passed over, ICMS20 gets CST 20 and its values from pRedBC_614
    // onwards, and the later rows are skipped.
    if (escrito || !c.Campo(g.Cst)) continue;
    pugi::xml_node n = icms.append_child(g.Nome);
    n.append_child("CST").text().set(c.Valor(g.Cst).c_str());
    EscreveCampos(n, c, g.Campos);
    escrito = true;
  }
  // Reached when none of the rows above matched and indSN_635 is filled. This group has no CST
  // field in the table, so the fixed 90 is written.
  if (!escrito && c.Campo("indSN_635")) {
    pugi::xml_node sn = icms.append_child("ICMSSN");
    sn.append_child("CST").text().set("90");
    EscreveCampos(sn, c, {"indSN_635"});
  }
  // parent() is imp: infAdFisco belongs beside ICMS, not inside it.
  EscreveCampos(icms.parent(), c, {"infAdFisco_267"});
}

void Documentos(pugi::xml_node norm, const GrupoTx2& raiz) {
  // A text with two INFNFE groups and one INFNF gives two infNFe elements, and the INFNF is
  // ignored.
  const auto nfe = raiz.Grupos("INFNFE"), nf = raiz.Grupos("INFNF"),
             outros = raiz.Grupos("INFOUTROS");
  if (nfe.empty() && nf.empty() && outros.empty()) return;
  pugi::xml_node doc = norm.append_child("infDoc");
  // One kind of document per CT-e, the NF-e first.
  if (!nfe.empty()) {
    for (const GrupoTx2* d : nfe)
      EscreveCampos(doc.append_child("infNFe"), *d, {"chave_156", "PIN=pin_157"});
  } else if (!nf.empty()) {
    for (const GrupoTx2* d : nf)
      EscreveCampos(doc.append_child("infNF"), *d,
                    {"mod_605", "serie_132", "nDoc_133", "dEmi_134", "vBC_135", "vICMS_136",
                     "vBCST_137", "vST_138", "vProd_139", "vNF_140", "nCFOP_141"});
  } else {
    for (const GrupoTx2* d : outros)
      EscreveCampos(
          doc.append_child("infOutros"), *d,
          {"tpDoc_159", "descOutros_160", "nDoc_161", "dEmi_162", "vDocFisc_163", "dPrev_801"});
  }
}

// infCarga, infDoc, docAnt, infModal, cobr, infCteSub and infServVinc are appended in the schema's
// sequence, so a new block has to go in at its own place.
void Normal(pugi::xml_node inf, const GrupoTx2& c, const GrupoTx2& raiz) {
  pugi::xml_node norm = inf.append_child("infCTeNorm");
  pugi::xml_node carga = norm.append_child("infCarga");
  EscreveCampos(carga, c, {"vCarga_671", "proPred_271"});
  for (const GrupoTx2* q : raiz.Grupos("INFQ"))
    EscreveCampos(carga.append_child("infQ"), *q, {"cUnid_274", "tpMed_275", "qCarga_276"});
  Documentos(norm, raiz);
  for (const GrupoTx2* e : raiz.Grupos("EMIDOCANT")) {
    pugi::xml_node emi = norm.append_child("docAnt").append_child("emiDocAnt");
    EscreveCampos(emi, *e, {"CNPJ_284", "IE_286", "UF_287", "xNome_288"});
    pugi::xml_node id = emi.append_child("idDocAnt");
    // These groups are nested in their EMIDOCANT, so they are taken from it and not from the root.
    for (const GrupoTx2* d : e->Grupos("IDDOCANTELE"))
      EscreveCampos(id.append_child("idDocAntEle"), *d, {"chCTe_1410"});
  }
  pugi::xml_node modal = norm.append_child("infModal");
  modal.append_attribute("versaoModal") = c.Valor("versaoModal_636").c_str();
  // rodo is created even without an RNTRC, and ValidaComModal looks for this element to run the
  // modal's check.
  EscreveCampos(modal.append_child("rodo"), c, {"RNTRC=rntrc_305"});
  // Tested beforehand because append_child would leave empty cobr and fat elements when none of
  // the four fields is filled.
  if (TemCampo(c, {"nfat_637", "vOrig_638", "vDesc_639", "vLiq_640"}))
    EscreveCampos(norm.append_child("cobr").append_child("fat"), c,
                  {"nFat=nfat_637", "vOrig_638", "vDesc_639", "vLiq_640"});
  if (c.Campo("chcte_452"))
    EscreveCampos(norm.append_child("infCteSub"), c, {"chCte=chcte_452", "indAlteraToma_1412"});
  const auto multimodal = raiz.Grupos("INFCTEMULTIMODAL");
  if (!multimodal.empty()) {
    pugi::xml_node vinc = norm.append_child("infServVinc");
    for (const GrupoTx2* m : multimodal)
      EscreveCampos(vinc.append_child("infCTeMultimodal"), *m,
                    {"chCTeMultimodal=ChCTeMultimodal_1415"});
  }
}

}  // namespace

std::string XmlCTeDoTx2(const std::string& tx2) {
  const GrupoTx2 raiz = LeTx2(tx2);
  // The fields come from the first CTE group; a second one is ignored.
  const GrupoTx2* cte = raiz.Primeiro("CTE");
  if (!cte) throw std::runtime_error("Texto do CT-e sem incluirCTe");
  const GrupoTx2& c = *cte;
  pugi::xml_document doc;
  pugi::xml_node inf = Documento(doc, "CTe", "http://www.portalfiscal.inf.br/cte", "infCte", c);
  Identificacao(inf, c);
  Complemento(inf, c, raiz);
  Emitente(inf, c);
  Partes(inf, c);
  pugi::xml_node prest = inf.append_child("vPrest");
  EscreveCampos(prest, c, {"vTPrest_228", "vRec_229"});
  for (const GrupoTx2* comp : raiz.Grupos("COMP"))
    EscreveCampos(prest.append_child("Comp"), *comp, {"xNome_231", "vComp_232"});
  Impostos(inf, c);
  // Type 1 writes infCteComp with the keys of the INFCTECOMP groups in place of infCTeNorm; other
  // values, an empty one included, take the normal path.
  if (Trim(c.Valor("tpCTE_18")) == "1") {
    for (const GrupoTx2* comp : raiz.Grupos("INFCTECOMP"))
      EscreveCampos(inf.append_child("infCteComp"), *comp, {"chCTe=chCTE_1414"});
  } else {
    Normal(inf, c, raiz);
  }
  if (c.Campo("CNPJ_471"))
    EscreveCampos(
        inf.append_child("infRespTec"), c,
        {"CNPJ_471", "xContato_472", "email_473", "fone_474", "idCSRT_475", "hashCSRT_476"});
  // parent() is the CTe root, so the signature stands after infCte, and its reference repeats the
  // Id written by Documento.
  AssinaturaSimulada(inf.parent(), inf.attribute("Id").value());
  return TextoXml(doc);
}

}  // namespace kapro::edoc
