// The MDF-e 3.00 document of a manifest's TX2 text, in the order of the layout's groups, with
// the road modal's content under infModal.
#include <pugixml.hpp>

#include <stdexcept>

#include "edoc/texto_edoc.h"
#include "edoc/tx2_cte_xml.h"

namespace kapro::edoc {

namespace {

// The municipalities and route states are read from raiz, not from m: the text writes their rows
// after salvarenviMDFe has closed the manifest's own block, so they stand beside ENVIMDFE.
void Identificacao(pugi::xml_node inf, const GrupoTx2& m, const GrupoTx2& raiz) {
  pugi::xml_node ide = inf.append_child("ide");
  EscreveCampos(ide, m,
                {"cUF_5", "tpAmb_6", "tpEmit_7", "tpTransp_20", "mod_8", "serie_9", "nMDF_10",
                 "cMDF_11", "cDV_12", "modal_13", "dhEmi_14", "tpEmis_15", "procEmi_16",
                 "verProc_17", "UFIni_18", "UFFim_19"});
  // Nodes go out in the order they are appended, so the loading towns follow UFFim and precede the
  // route states, the sequence the layout's schema checks.
  for (const GrupoTx2* c : raiz.Grupos("INFMUNCARREGA"))
    EscreveCampos(ide.append_child("infMunCarrega"), *c, {"cMunCarrega_21", "xMunCarrega_22"});
  for (const GrupoTx2* p : raiz.Grupos("INFPERCURSO"))
    EscreveCampos(ide.append_child("infPercurso"), *p, {"UFPer_24"});
}

void Emitente(pugi::xml_node inf, const GrupoTx2& m) {
  pugi::xml_node emit = inf.append_child("emit");
  EscreveCampos(emit, m, {"CNPJ_26", "IE_27", "xNome_28", "xFant_29"});
  EscreveCampos(emit.append_child("enderEmit"), m,
                {"xLgr_31", "nro_32", "xCpl_33", "xBairro_34", "cMun_35", "xMun_36", "CEP_37",
                 "UF_38", "fone_39", "email_40"});
}

// A payer, contracting party or the like: CPF, CNPJ or a foreign id.
void Identidade(pugi::xml_node pai, const GrupoTx2& g, const char* cpf, const char* cnpj,
                const char* estrangeiro) {
  // At most one element is written, the CPF first, then the CNPJ, then the foreign id; a row with
  // none of them adds nothing. The layout takes the three as alternatives, so two side by side
  // would not validate.
  if (g.Campo(cpf))
    pai.append_child("CPF").text().set(g.Valor(cpf).c_str());
  else if (g.Campo(cnpj))
    pai.append_child("CNPJ").text().set(g.Valor(cnpj).c_str());
  else if (g.Campo(estrangeiro))
    pai.append_child("idEstrangeiro").text().set(g.Valor(estrangeiro).c_str());
}

void Pagamentos(pugi::xml_node antt, const GrupoTx2& raiz) {
  const auto pagamentos = raiz.Grupos("INFPAG");
  // The components and instalments follow the payments in the text: they are the first's.
  bool primeiro = true;
  for (const GrupoTx2* p : pagamentos) {
    pugi::xml_node pag = antt.append_child("infPag");
    // One payment takes several passes of EscreveCampos because its components and instalments sit
    // between its own fields in the layout; joining the passes would move Comp or infPrazo out of
    // place.
    EscreveCampos(pag, *p, {"xNome=xnome_185"});
    Identidade(pag, *p, "CPF_186", "CNPJ_187", "idEstrangeiro_188");
    // With two payments and three components, the first infPag receives the three Comp elements
    // and the second none.
    if (primeiro)
      for (const GrupoTx2* c : raiz.Grupos("COMP"))
        EscreveCampos(pag.append_child("Comp"), *c, {"tpComp_194", "vComp_195", "xComp_196"});
    EscreveCampos(pag, *p,
                  {"vContrato_189", "indAltoDesemp_214", "indPag_190", "vAdiant_216",
                   "indAntecipaAdiant_217"});
    if (primeiro)
      for (const GrupoTx2* pr : raiz.Grupos("INFPRAZO"))
        EscreveCampos(pag.append_child("infPrazo"), *pr,
                      {"nParcela_197", "dVenc_198", "vParcela_199"});
    EscreveCampos(pag, *p, {"tpAntecip_218"});
    pugi::xml_node banco = pag.append_child("infBanc");
    // One form of account per payment: PIX_215 wins over CNPJIPEF_193, and the bank and agency
    // codes are the fallback when neither is present.
    if (p->Campo("PIX_215"))
      EscreveCampos(banco, *p, {"PIX_215"});
    else if (p->Campo("CNPJIPEF_193"))
      EscreveCampos(banco, *p, {"CNPJIPEF_193"});
    else
      EscreveCampos(banco, *p, {"codBanco_191", "codAgencia_192"});
    primeiro = false;
  }
}

void Antt(pugi::xml_node rodo, const GrupoTx2& r, const GrupoTx2& raiz) {
  const auto ciot = raiz.Grupos("INFCIOT"), disp = raiz.Grupos("DISP"),
             contratantes = raiz.Grupos("INFCONTRATANTE"), pag = raiz.Grupos("INFPAG");
  // infANTT is left out when the RNTRC and the four groups are all missing; a single payment or
  // contracting party is enough to open it, even without an RNTRC.
  if (!r.Campo("RNTRC_rodo_2") && ciot.empty() && disp.empty() && contratantes.empty() &&
      pag.empty())
    return;
  pugi::xml_node antt = rodo.append_child("infANTT");
  EscreveCampos(antt, r, {"RNTRC_rodo_2"});
  for (const GrupoTx2* c : ciot)
    EscreveCampos(antt.append_child("infCIOT"), *c, {"CIOT_rodo_3", "CNPJ_rodo_161"});
  if (!disp.empty()) {
    pugi::xml_node vale = antt.append_child("valePed");
    for (const GrupoTx2* d : disp)
      EscreveCampos(vale.append_child("disp"), *d,
                    {"CNPJForn_rodo_25", "CNPJPg_rodo_26", "nCompra_rodo_27", "vValePed_rodo_71",
                     "tpValePed_rodo_212"});
    // categCombVeic comes from the RODO row but goes under valePed after the vouchers, so without
    // a DISP row it is not written.
    EscreveCampos(vale, r, {"categCombVeic=CATEGCOMBVEIC_RODO_213"});
  }
  for (const GrupoTx2* c : contratantes) {
    pugi::xml_node ct = antt.append_child("infContratante");
    EscreveCampos(ct, *c, {"xNome_210"});
    Identidade(ct, *c, "CPF_rodo_172", "CNPJ_rodo_173", "idEstrangeiro_211");
    // The number decides: a vContratoGlobal_220 without NroContrato_219 is not written.
    if (c->Campo("NroContrato_219"))
      EscreveCampos(ct.append_child("infContrato"), *c, {"NroContrato_219", "vContratoGlobal_220"});
  }
  Pagamentos(antt, raiz);
}

// A vehicle's owner when it is another's: `ids` are CPF, CNPJ, RNTRC, xNome, IE, UF, tpProp.
void Proprietario(pugi::xml_node veiculo, const GrupoTx2& v,
                  std::initializer_list<const char*> ids) {
  // A vehicle whose row has none of the owner's fields gets no prop element, rather than an empty
  // one.
  if (!TemCampo(v, ids)) return;
  EscreveCampos(veiculo.append_child("prop"), v, ids);
}

void Rodoviario(pugi::xml_node inf, const GrupoTx2& m, const GrupoTx2& raiz) {
  pugi::xml_node modal = inf.append_child("infModal");
  modal.append_attribute("versaoModal") = m.Valor("versaoModal_42").c_str();
  pugi::xml_node rodo = modal.append_child("rodo");
  // Stands in for a missing RODO row, so r can be dereferenced throughout and the CIOT, drivers
  // and trailers, which are groups of the root, still go out.
  static const GrupoTx2 vazio;
  const GrupoTx2* r = raiz.Primeiro("RODO");
  if (!r) r = &vazio;
  Antt(rodo, *r, raiz);
  pugi::xml_node tracao = rodo.append_child("veicTracao");
  EscreveCampos(tracao, *r,
                {"cInt_rodo_5", "placa_rodo_6", "RENAVAM_rodo_45", "tara_rodo_7", "capKG_rodo_8",
                 "capM3_rodo_9"});
  Proprietario(tracao, *r,
               {"CPF_rodo_28", "CNPJ_rodo_29", "RNTRC_rodo_11", "xNome_rodo_30", "IE_rodo_31",
                "UF_rodo_32", "tpProp_33"});
  for (const GrupoTx2* c : raiz.Grupos("CONDUTOR"))
    EscreveCampos(tracao.append_child("condutor"), *c, {"xNome_rodo_13", "CPF_rodo_14"});
  EscreveCampos(tracao, *r, {"tpRod_rodo_34", "tpCar_rodo_35", "UF_rodo_36"});
  for (const GrupoTx2* v : raiz.Grupos("VEICREBOQUE")) {
    pugi::xml_node reboque = rodo.append_child("veicReboque");
    EscreveCampos(reboque, *v,
                  {"cInt_rodo_16", "placa_rodo_17", "RENAVAM_rodo_46", "tara_rodo_18",
                   "capKG_rodo_19", "capM3_rodo_20"});
    Proprietario(reboque, *v,
                 {"CPF_rodo_37", "CNPJ_rodo_38", "RNTRC_rodo_22", "xNome_rodo_39", "IE_rodo_40",
                  "UF_rodo_41", "tpProp_42"});
    EscreveCampos(reboque, *v, {"tpCar_rodo_43", "UF_rodo_44"});
  }
}

void Documentos(pugi::xml_node inf, const GrupoTx2& raiz) {
  pugi::xml_node doc = inf.append_child("infDoc");
  for (const GrupoTx2* mun : raiz.Grupos("INFMUNDESCARGA")) {
    pugi::xml_node d = doc.append_child("infMunDescarga");
    EscreveCampos(d, *mun, {"cMunDescarga_46", "xMunDescarga_47"});
    // The documents are read from mun because their rows are nested in the municipality's group;
    // this is what ties a key to the town where it is unloaded.
    for (const GrupoTx2* c : mun->Grupos("INFCTE"))
      EscreveCampos(d.append_child("infCTe"), *c, {"chCTe_49"});
    for (const GrupoTx2* n : mun->Grupos("INFNFE"))
      EscreveCampos(d.append_child("infNFe"), *n, {"chNFe_58", "SegCodBarra_59"});
  }
}

void Seguros(pugi::xml_node inf, const GrupoTx2& raiz) {
  for (const GrupoTx2* s : raiz.Grupos("SEG")) {
    pugi::xml_node seg = inf.append_child("seg");
    pugi::xml_node resp = seg.append_child("infResp");
    EscreveCampos(resp, *s, {"respSeg_153"});
    const std::string doc = s->Valor("CNPJ_154");
    // CNPJ_154 carries either document, told apart by length: 11 characters make a CPF element,
    // another non-zero length a CNPJ, and a blank one adds neither.
    if (!doc.empty()) resp.append_child(doc.size() == 11 ? "CPF" : "CNPJ").text().set(doc.c_str());
    if (s->Campo("xSeg_156"))
      EscreveCampos(seg.append_child("infSeg"), *s, {"xSeg_156", "CNPJ_157"});
    EscreveCampos(seg, *s, {"nApol_158"});
    for (const GrupoTx2* a : s->Grupos("NAVER")) EscreveCampos(seg, *a, {"nAver_159"});
  }
}

void ProdutoPredominante(pugi::xml_node inf, const GrupoTx2& m) {
  // The group needs both the cargo type and the product name; the loading and unloading places
  // below need both postal codes, so one CEP alone is dropped and prodPred ends without
  // infLotacao.
  if (!m.Campo("tpCarga_200") || !m.Campo("xProd_201")) return;
  pugi::xml_node prod = inf.append_child("prodPred");
  EscreveCampos(prod, m, {"tpCarga_200", "xProd_201", "cEAN_202", "NCM_203"});
  if (!m.Campo("CEP_204") || !m.Campo("CEP_207")) return;
  pugi::xml_node lotacao = prod.append_child("infLotacao");
  EscreveCampos(lotacao.append_child("infLocalCarrega"), m, {"CEP_204"});
  EscreveCampos(lotacao.append_child("infLocalDescarrega"), m, {"CEP_207"});
}

}  // namespace

std::string XmlMDFeDoTx2(const std::string& tx2) {
  const GrupoTx2 raiz = LeTx2(tx2);
  const GrupoTx2* manifesto = raiz.Primeiro("ENVIMDFE");
  if (!manifesto) throw std::runtime_error("Texto do MDF-e sem incluirenviMDFe");
  const GrupoTx2& m = *manifesto;
  // doc owns the tree and the nodes passed around are light handles into it, so the text has to be
  // taken before doc goes out of scope.
  pugi::xml_document doc;
  pugi::xml_node inf = Documento(doc, "MDFe", "http://www.portalfiscal.inf.br/mdfe", "infMDFe", m);
  // The calls from here to infRespTec follow the layout's order, because each appends its groups
  // at the end of infMDFe; moving one moves its group in the document.
  Identificacao(inf, m, raiz);
  Emitente(inf, m);
  Rodoviario(inf, m, raiz);
  Documentos(inf, raiz);
  Seguros(inf, raiz);
  ProdutoPredominante(inf, m);
  EscreveCampos(inf.append_child("tot"), m,
                {"qCTe_69", "qNFe_71", "vCarga_73", "cUnid_74", "qCarga_75"});
  for (const GrupoTx2* l : raiz.Grupos("LACRES"))
    EscreveCampos(inf.append_child("lacres"), *l, {"nLacre_77"});
  if (TemCampo(m, {"infAdFisco_79", "infCpl_80"}))
    EscreveCampos(inf.append_child("infAdic"), m, {"infAdFisco_79", "infCpl_80"});
  if (m.Campo("CNPJ_179"))
    EscreveCampos(inf.append_child("infRespTec"), m,
                  {"CNPJ_179", "xContato=XCONTATO_180", "email=EMAIL_181", "fone=FONE_182",
                   "idCSRT_183", "hashCSRT_184"});
  // Runs once infMDFe is complete. It is given the parent element and the Id, since a signature
  // stands beside the group it refers to and not inside it.
  AssinaturaSimulada(inf.parent(), inf.attribute("Id").value());
  return TextoXml(doc);
}

}  // namespace kapro::edoc
