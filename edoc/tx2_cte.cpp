/*
 * Writes a CT-e as the lines of a TX2 batch: a verb that opens a group, the group's fields, a verb
 * that closes it. The fields are not computed here but in the database: the code assembles SELECTs
 * whose column aliases are the layout's field ids, and incluirTagsTx2 is handed the open query.
 * gerarTX2CTe refreshes the access key, picks the layout from VERSAO_MODAL, writes the bill's
 * single wide row and then lets GruposFilhos append the repeating groups. They all share the line
 * list in the CT-e record, so the order of the calls is the order of the batch. The finished text
 * is stored on the bill last.
 */
#include "edoc/tx2_cte.h"

#include <functional>
#include <utility>

#include "core/exceptions.h"
#include "edoc/texto_edoc.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

// One column of the wide SELECT. Expressao is SQL text pasted into the statement, not a value, so
// literals in it carry their own quotes.
struct Campo {
  std::string Id;
  std::string Expressao;  // empty: not filled in this layout (NULL, not written)
};

// The inner quotes belong to the text: it is pasted into a CASE as an SQL literal.
const char* const kHomologacao = "'CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'";

// FM removes the padding, the 0 before the point keeps a leading zero, and the point does not
// follow the session's language: 1234.5 gives 1234.50 and 0.5 gives 0.50. The mask holds 12
// integer digits. A null amount stays null.
std::string Dinheiro(const std::string& e) {
  return "TO_CHAR(" + e + ", 'FM999999999990.00')";
}
// The same form with at most three integer digits: 7 gives 7.00 and 100 gives 100.00.
std::string Taxa(const std::string& e) {
  return "TO_CHAR(" + e + ", 'FM990.00')";
}
std::string Data(const std::string& e) {
  return "TO_CHAR(" + e + ", 'YYYY-MM-DD')";
}
std::string Digitos(const std::string& e) {
  return "KAPRO.SO_NUMERO(" + e + ")";
}
// There is no ELSE, so the field is null when the condition is false or unknown. `e` must not be
// empty, or the CASE would have nothing after THEN.
std::string Se(const std::string& condicao, const std::string& e) {
  return "CASE WHEN " + condicao + " THEN " + e + " END";
}

// The municipality code of the city register for a city name and state.
std::string CodigoMunicipio(const std::string& cidade, const std::string& uf) {
  // MAX makes this a scalar that cannot fail: several towns of the same name in the state give one
  // code, none gives null. The city is compared without regard to case, the state exactly.
  return "(SELECT MAX(CI.CODIGO_MUNICIPIO_IBGE) FROM KAPRO_FIN.CIDADE CI WHERE UPPER(CI.DESCRICAO) "
         "= UPPER(" +
         cidade + ") AND CI.UF = " + uf + ")";
}

// A column of the postal-code register (CE, its town CI) for the postal code `cep`: a party's
// address the register completes where the party lacks it.
std::string DoCep(const std::string& cep, const std::string& coluna) {
  // `coluna` must name its alias, CE or CI. The town is joined with LEFT JOIN, so a postal code
  // without a registered town still gives its street and district. MAX again reduces the result to
  // one value, null when the code is unknown.
  return "(SELECT MAX(" + coluna +
         ") FROM KAPRO_FIN.CEP CE LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
         "WHERE CE.CEP = " +
         Digitos(cep) + ")";
}
std::string OuDoCep(const std::string& e, const std::string& cep, const std::string& coluna) {
  return "NVL(" + e + ", " + DoCep(cep, coluna) + ")";
}
// The town's code: by the party's town and state, else by its postal code.
std::string Municipio(const std::string& cidade, const std::string& uf, const std::string& cep) {
  // The postal code decides only when the name lookup finds nothing, for instance when the party's
  // town is misspelt.
  return OuDoCep(CodigoMunicipio(cidade, uf), cep, "CI.CODIGO_MUNICIPIO_IBGE");
}

// The layout's field kinds of a party, in the order each party block lists them.
enum class Dado {
  Cnpj,
  Cpf,
  Ie,
  Nome,
  Fant,
  Fone,
  Isuf,
  Lgr,
  Nro,
  Cpl,
  Bairro,
  CMun,
  XMun,
  Cep,
  Uf,
  CPais,
  XPais,
  Email
};

// A party of the bill from the entity joined as `x`; `nome` is its name expression.
void Parte(std::vector<Campo>& campos, const std::string& x, const std::string& nome,
           const std::vector<std::pair<const char*, Dado>>& ids) {
  // `existe` tells a party that was joined from one that was not. All the parties come from LEFT
  // JOINs, so an absent one has null columns, and the expressions that supply a constant need this
  // test.
  const std::string doc = Digitos(x + ".CPF_CNPJ"), existe = x + ".ID_ENTIDADE IS NOT NULL";
  // Each id gets a column, even one without an expression, so the caller's list alone fixes the
  // fields and their order.
  for (const auto& [id, dado] : ids) {
    std::string e;
    switch (dado) {
      case Dado::Cnpj:
        // The length decides between the two document fields: 14 digits fill this one, 11 fill the
        // next, and never both. A null document has a null length, so it fills neither.
        e = Se("LENGTH(" + doc + ") = 14", doc);
        break;
      case Dado::Cpf:
        e = Se("LENGTH(" + doc + ") < 14", doc);
        break;
      case Dado::Ie:
        e = x + ".RG_INSCRICAO";
        break;
      case Dado::Nome:
        e = nome;
        break;
      case Dado::Fant:
        e = x + ".FANTASIA";
        break;
      case Dado::Fone:
        e = Digitos(x + ".FONE");
        break;
      case Dado::Lgr:
        e = OuDoCep(x + ".ENDERECO", x + ".CEP", "CE.LOGRADOURO");
        break;
      case Dado::Nro:
        // Without the test an absent party would still get the number 'S/N', because NVL replaces
        // the null of a row that was not joined.
        e = Se(existe, "NVL(" + x + ".NUMERO, 'S/N')");
        break;
      case Dado::Bairro:
        e = OuDoCep(x + ".BAIRRO", x + ".CEP", "CE.BAIRRO");
        break;
      case Dado::CMun:
        e = Municipio(x + ".CIDADE", x + ".UF", x + ".CEP");
        break;
      case Dado::XMun:
        e = OuDoCep(x + ".CIDADE", x + ".CEP", "CI.DESCRICAO");
        break;
      case Dado::Cep:
        e = Digitos(x + ".CEP");
        break;
      case Dado::Uf:
        e = OuDoCep(x + ".UF", x + ".CEP", "CI.UF");
        break;
      case Dado::CPais:
        // The country is a constant, so it too must be held back when the party is absent.
        e = Se(existe, "1058");
        break;
      case Dado::XPais:
        e = Se(existe, "'BRASIL'");
        break;
      case Dado::Email:
        // The first of the party's billing addresses.
        e = "(SELECT MIN(M.EMAIL) FROM KAPRO_VEN.ENTIDADE_EMAIL M WHERE M.ID_ENTIDADE = " + x +
            ".ID_ENTIDADE AND M.TIPO_MAIL = 'FA')";
        break;
      // The layout has these two fields but the code gives them no source: the empty expression
      // becomes a NULL column in Selecao.
      case Dado::Isuf:
      case Dado::Cpl:
        break;
    }
    campos.push_back({id, e});
  }
}

// The state registration indicator of a party: 9 without a registration, 2 exempt, else 1.
std::string IndicadorIe(const std::string& x) {
  // The absent party is tested first, since its registration is null as well and it would
  // otherwise be reported with 9. Trim and upper case make " Isento " count as 2.
  return "CASE WHEN " + x + ".ID_ENTIDADE IS NULL THEN NULL WHEN " + x +
         ".RG_INSCRICAO IS NULL THEN 9 WHEN UPPER(TRIM(" + x +
         ".RG_INSCRICAO)) = 'ISENTO' THEN 2 ELSE 1 END";
}

// The bill's row in the layout's order: 2 (any VERSAO_MODAL but 3.00 and 4.00), 3 or 4.
std::vector<Campo> CamposCTe(int layout) {
  // Layout 3 has no flag of its own: it is what remains when both are false, so a field for 3.00
  // and 4.00 is written with !v2.
  const bool v2 = layout == 2, v4 = layout == 4;
  // An empty result means "not in this layout". It has to stay the outermost call of a field's
  // expression: inside another one the empty text would leave broken SQL.
  const auto so = [](bool sim, const std::string& e) { return sim ? e : std::string(); };
  // Missing columns are given their default before they are compared: type 0, emission form 1,
  // environment 2. So a bill without an environment is treated as homologation. The time zone
  // comes from the issuer's state, with -03:00 for states not listed.
  const std::string chave = "C.CHAVE_ACESSO", tipo = "NVL(C.TIPO_CTE, 0)",
                    homologacao = "NVL(C.TIPO_AMBIENTE, 2) <> 1",
                    emissao =
                        "TO_CHAR(C.DATA_EMISSAO, 'YYYY-MM-DD') || 'T' || "
                        "TO_CHAR(C.DATA_EMISSAO, 'HH24:MI:SS')",
                    fuso =
                        "CASE WHEN E.UF = 'AC' THEN '-05:00' WHEN E.UF IN ('AM', 'RO', 'RR', "
                        "'MT', 'MS') THEN '-04:00' ELSE '-03:00' END",
                    contingencia = "NVL(C.FORMA_EMISSAO, 1) <> 1",
                    icms = "NVL(P.ICMS_SIMPLES_NACIONAL, 0) <> 1 AND C.CST_ICMS",
                    normal = tipo + " IN (0, 3)", total = "C.VALOR_PRESTACAO_SERVICO_TOTAL";
  // In homologation the names are replaced by a fixed text; in 4.00 only the recipient's, as
  // the layout asks.
  const auto nome = [&](const std::string& x) {
    const bool troca = !v4 || x == "DS";
    // The absent party comes first here as well; otherwise homologation would give a name to a
    // party the bill does not have.
    return "CASE WHEN " + x + ".ID_ENTIDADE IS NULL THEN NULL" +
           (troca ? " WHEN " + homologacao + " THEN " + std::string(kHomologacao) : std::string()) +
           " ELSE " + x + ".NOME END";
  };
  // Used for EX and RC: their name is written only when the party has a document number.
  const auto nomeComDocumento = [&](const std::string& x) {
    return Se(Digitos(x + ".CPF_CNPJ") + " IS NOT NULL", nome(x));
  };
  // Several fields are cut from the 44-character access key instead of read from columns, so they
  // cannot disagree with it: SUBSTR counts from 1, so (36, 8) takes characters 36 to 43 and
  // position 44 is the check digit. This is why the key must be current before the query runs.
  std::vector<Campo> c = {
      {"versao_2", v2 ? "'2.00'" : "C.VERSAO_MODAL"},
      {"id_3", "'CTe' || " + chave},
      {"cUF_5", "SUBSTR(" + chave + ", 1, 2)"},
      {"cCT_6", "SUBSTR(" + chave + ", 36, 8)"},
      {"CFOP_7", "C.CFOP"},
      {"natOp_8", "C.NATUREZA_OPERACAO"},
      // 0 paid by the sender, 1 to be paid by the recipient, 2 other.
      {"forpag_9", so(v2, "CASE C.TOMADOR_PAPEL WHEN 0 THEN 0 WHEN 3 THEN 1 ELSE 2 END")},
      {"mod_10", "NVL(SUBSTR(" + chave + ", 21, 2), '57')"},
      {"serie_11", "C.SERIE"},
      {"nCT_12", "C.NUMERO_DOCUMENTO"},
      {"dhEmi_13", v2 ? emissao : emissao + " || " + fuso},
      {"tpImp_14", "1"},
      {"tpEmis_15", "NVL(C.FORMA_EMISSAO, 1)"},
      {"cDV_16", "SUBSTR(" + chave + ", 44, 1)"},
      {"tpAmb_17", "NVL(C.TIPO_AMBIENTE, 2)"},
      {"tpCTE_18", tipo},
      {"chCTE_1414", so(layout == 3, Se(tipo + " = 1", "C.CHAVE_CTE_COMPLEMENTADO"))},
      {"procEmi_19", "0"},
      {"verProc_20", "'KAPRO'"},
      {"RefCTE_21", ""},
      {"cMunEnv_672", "C.CODIGO_MUNICIPIO_ENVIO"},
      {"xMunEnv_673", "C.MUNICIPIO_ENVIO"},
      {"UFEnv_674", "C.UF_ENVIO"},
      {"modal_25", "NVL(C.MODAL, '01')"},
      {"tpServ_26", "NVL(C.TIPO_SERVICO, 0)"},
      {"cMunIni_27", "C.CODIGO_MUNICIPIO_INICIO"},
      {"xMunIni_28", "C.MUNICIPIO_INICIO"},
      {"UFini_29", "C.UF_INICIO"},
      {"cMunFim_30", "C.CODIGO_MUNICIPIO_FIM"},
      {"xMunFim_31", "C.MUNICIPIO_FIM"},
      {"UFFim_32", "C.UF_FIM"},
      {"retira_33", "NVL(C.RETIRA, 0)"},
      {"indIEToma_1406",
       so(!v2, "CASE C.TOMADOR_PAPEL WHEN 0 THEN " + IndicadorIe("RM") + " WHEN 1 THEN " +
                   IndicadorIe("EX") + " WHEN 2 THEN " + IndicadorIe("RC") + " WHEN 3 THEN " +
                   IndicadorIe("DS") + " WHEN 4 THEN " + IndicadorIe("TM") + " END")},
      {"toma_36", Se("C.TOMADOR_PAPEL BETWEEN 0 AND 3", "C.TOMADOR_PAPEL")},
      {"toma_38", Se("C.TOMADOR_PAPEL = 4", "4")},
  };
  // TM is joined only when the taker's role is 4. For roles 0 to 3 the alias is empty, these
  // fields come out null, and toma_36 names the role instead.
  Parte(c, "TM", "TM.NOME",
        {{"cnpj_39", Dado::Cnpj},
         {"cpf_40", Dado::Cpf},
         {"IE_41", Dado::Ie},
         {"xNome_42", Dado::Nome},
         {"xFant_43", Dado::Fant},
         {"fone_44", Dado::Fone},
         {"xlgr_46", Dado::Lgr},
         {"nro_47", Dado::Nro},
         {"xcpl_48", Dado::Cpl},
         {"xBairro_49", Dado::Bairro},
         {"cMun_50", Dado::CMun},
         {"xMun_51", Dado::XMun},
         {"cep_52", Dado::Cep},
         {"uf_53", Dado::Uf},
         {"cPais_54", Dado::CPais},
         {"xPais_55", Dado::XPais},
         {"Email_601", Dado::Email}});
  c.insert(c.end(), {
                        // The contingency's moment in the issuer's time zone (4.00 asks it).
                        {"dhCont_602", Se(contingencia + " AND C.CONTINGENCIA_DATA IS NOT NULL",
                                          "TO_CHAR(C.CONTINGENCIA_DATA, 'YYYY-MM-DD') || 'T' || "
                                          "TO_CHAR(C.CONTINGENCIA_DATA, 'HH24:MI:SS')" +
                                              (v4 ? " || " + fuso : std::string()))},
                        {"xJust_603", Se(contingencia, "C.CONTINGENCIA_JUSTIFICATIVA")},
                        {"xObs_87", "C.OBSERVACAO"},
                        {"cnpj_95", Digitos("E.CGC")},
                        {"ie_96", Digitos("E.INSCRICAO_ESTADUAL")},
                        {"xNome_97", v4 ? std::string("E.RAZAO_SOCIAL")
                                        : "CASE WHEN " + homologacao + " THEN " + kHomologacao +
                                              " ELSE E.RAZAO_SOCIAL END"},
                        {"xFant_98", "E.NOME_FANTASIA"},
                        {"xLgr_100", OuDoCep("E.ENDERECO", "E.CEP", "CE.LOGRADOURO")},
                        {"nro_101", "NVL(E.NUMERO, 'S/N')"},
                        {"xCpl_102", ""},
                        {"xBairro_103", OuDoCep("E.BAIRRO", "E.CEP", "CE.BAIRRO")},
                        {"cMun_104", Municipio("E.CIDADE", "E.UF", "E.CEP")},
                        {"xMun_105", OuDoCep("E.CIDADE", "E.CEP", "CI.DESCRICAO")},
                        {"cep_106", Digitos("E.CEP")},
                        {"uf_107", OuDoCep("E.UF", "E.CEP", "CI.UF")},
                        {"fone_110", Digitos("E.FONE")},
                        {"CRT_1573",
                         so(v4, "CASE WHEN NVL(P.ICMS_SIMPLES_NACIONAL, 0) = 1 THEN 1 ELSE 3 END")},
                    });
  Parte(c, "RM", nome("RM"),
        {{"cnpj_112", Dado::Cnpj},
         {"cpf_113", Dado::Cpf},
         {"ie_114", Dado::Ie},
         {"xNome_115", Dado::Nome},
         {"xFant_116", Dado::Fant},
         {"fone_117", Dado::Fone},
         {"xLgr_119", Dado::Lgr},
         {"nro_120", Dado::Nro},
         {"xCpl_121", Dado::Cpl},
         {"xBairro_122", Dado::Bairro},
         {"cMun_123", Dado::CMun},
         {"xMun_124", Dado::XMun},
         {"cep_125", Dado::Cep},
         {"uf_126", Dado::Uf},
         {"cPais_127", Dado::CPais},
         {"xPais_128", Dado::XPais},
         {"email_604", Dado::Email}});
  Parte(c, "EX", nomeComDocumento("EX"),
        {{"cnpj_165", Dado::Cnpj},
         {"cpf_166", Dado::Cpf},
         {"ie_167", Dado::Ie},
         {"xNome_168", Dado::Nome},
         {"fone_169", Dado::Fone},
         {"xLgr_171", Dado::Lgr},
         {"nro_172", Dado::Nro},
         {"xCpl_173", Dado::Cpl},
         {"xBairro_174", Dado::Bairro},
         {"cMun_175", Dado::CMun},
         {"xMun_176", Dado::XMun},
         {"CEP_177", Dado::Cep},
         {"UF_178", Dado::Uf},
         {"cpais_179", Dado::CPais},
         {"xPais_180", Dado::XPais}});
  Parte(c, "RC", nomeComDocumento("RC"),
        {{"cnpj_182", Dado::Cnpj},
         {"cpf_183", Dado::Cpf},
         {"ie_184", Dado::Ie},
         {"xNome_185", Dado::Nome},
         {"fone_186", Dado::Fone},
         {"xLgr_188", Dado::Lgr},
         {"nro_189", Dado::Nro},
         {"xCpl_190", Dado::Cpl},
         {"xBairro_191", Dado::Bairro},
         {"cMun_192", Dado::CMun},
         {"xMun_193", Dado::XMun},
         {"CEP_194", Dado::Cep},
         {"UF_195", Dado::Uf},
         {"cpais_196", Dado::CPais},
         {"xPais_197", Dado::XPais}});
  Parte(c, "DS", nome("DS"),
        {{"cnpj_199", Dado::Cnpj},
         {"cpf_200", Dado::Cpf},
         {"ie_201", Dado::Ie},
         {"xNome_202", Dado::Nome},
         {"fone_203", Dado::Fone},
         {"isuf_204", Dado::Isuf},
         {"xLgr_206", Dado::Lgr},
         {"nro_207", Dado::Nro},
         {"xCpl_208", Dado::Cpl},
         {"xBairro_209", Dado::Bairro},
         {"cMun_210", Dado::CMun},
         {"xMun_211", Dado::XMun},
         {"cep_212", Dado::Cep},
         {"uf_213", Dado::Uf},
         {"cPais_214", Dado::CPais},
         {"xPais_215", Dado::XPais},
         {"email_608", Dado::Email}});
  // The pick-up place (RT joined only when it differs from the sender's), in 2.00 only.
  const auto retirada = [&](const std::string& e) { return so(v2, e); };
  c.insert(c.end(),
           {{"cnpj_217", retirada(Digitos("RT.CPF_CNPJ"))},
            {"xNome_219", retirada("RT.NOME")},
            {"xLgr_220", retirada("RT.ENDERECO")},
            {"nro_221", retirada(Se("RT.ID_ENTIDADE IS NOT NULL", "NVL(RT.NUMERO, 'S/N')"))},
            {"xBairro_223", retirada("RT.BAIRRO")},
            {"cMun_224", retirada(CodigoMunicipio("RT.CIDADE", "RT.UF"))},
            {"xMun_225", retirada("RT.CIDADE")},
            {"uf_226", retirada("RT.UF")}});
  // `icms` ends in the bare column C.CST_ICMS, so `condicao` has to begin with its operator: "=
  // '00'" gives CASE WHEN NVL(P.ICMS_SIMPLES_NACIONAL, 0) <> 1 AND C.CST_ICMS = '00' THEN ... END.
  // A condition with an OR would escape the first test.
  const auto cst = [&](const std::string& condicao, const std::string& e) {
    return Se(icms + " " + condicao, e);
  };
  // Tax code 90 has two groups, chosen by comparing the state where the trip starts with the
  // issuer's. The NVL to a blank makes a bill with just one of the two states count as another
  // state, where a plain comparison with null would fill neither group.
  const std::string mesmaUf = "= '90' AND C.UF_INICIO = E.UF",
                    outraUf = "= '90' AND NVL(C.UF_INICIO, ' ') <> NVL(E.UF, ' ')",
                    isentas = v2 ? "IN ('40', '41', '51')" : "IN ('40', '41', '45', '51')";
  // The tax groups exclude one another: the CST picks one, and a company under Simples Nacional
  // fails the test inside `icms` and gets indSN_635 instead. The amount to receive falls back to
  // the total of the service. Cargo and charge fields are for types 0 and 3; type 1 and type 2
  // leave them null.
  c.insert(
      c.end(),
      {
          {"vTPrest_228", Dinheiro(total)},
          {"vRec_229", Dinheiro("NVL(C.VALOR_RECEBER, " + total + ")")},
          {"cst_609", cst("= '00'", "'00'")},
          {"vBC_610", cst("= '00'", Dinheiro("C.BASE_ICMS"))},
          {"pICMS_611", cst("= '00'", Taxa("C.ALIQUOTA_ICMS"))},
          {"vICMS_612", cst("= '00'", Dinheiro("C.VALOR_ICMS"))},
          {"cst_613", cst("= '20'", "'20'")},
          {"pRedBC_614", cst("= '20'", Taxa("C.PERCENTUAL_REDUCAO_BC"))},
          {"vBC_615", cst("= '20'", Dinheiro("C.BASE_ICMS"))},
          {"pICMS_616", cst("= '20'", Taxa("C.ALIQUOTA_ICMS"))},
          {"vICMS_617", cst("= '20'", Dinheiro("C.VALOR_ICMS"))},
          {"vICMSDeson_522", ""},
          {"cBenef_523", ""},
          {"cst_618", cst(isentas, "C.CST_ICMS")},
          {"vICMSDeson_524", ""},
          {"cBenef_525", ""},
          {"cst_619", cst("= '60'", "'60'")},
          {"vBCSTRet_620", cst("= '60'", Dinheiro("C.BASE_ICMS"))},
          {"vICMSSTRet_621", cst("= '60'", Dinheiro("C.VALOR_ICMS"))},
          {"pICMSSTRet_622", cst("= '60'", Taxa("C.ALIQUOTA_ICMS"))},
          {"vICMSDeson_526", ""},
          {"cBenef_527", ""},
          {"cst_624", cst(mesmaUf, "'90'")},
          {"pRedBC_625", cst(mesmaUf, Taxa("C.PERCENTUAL_REDUCAO_BC"))},
          {"vBC_626", cst(mesmaUf, Dinheiro("C.BASE_ICMS"))},
          {"pICMS_627", cst(mesmaUf, Taxa("C.ALIQUOTA_ICMS"))},
          {"vICMS_628", cst(mesmaUf, Dinheiro("C.VALOR_ICMS"))},
          {"vICMSDeson_528", ""},
          {"cBenef_529", ""},
          {"cst_630", cst(outraUf, "'90'")},
          {"pRedBCOutraUF_631", cst(outraUf, Taxa("C.PERCENTUAL_REDUCAO_BC"))},
          {"vBCOutraUF_632", cst(outraUf, Dinheiro("C.BASE_ICMS"))},
          {"pICMSOutraUF_633", cst(outraUf, Taxa("C.ALIQUOTA_ICMS"))},
          {"vICMSOutraUF_634", cst(outraUf, Dinheiro("C.VALOR_ICMS"))},
          {"vICMSDeson_530", ""},
          {"cBenef_531", ""},
          {"indSN_635", Se("NVL(P.ICMS_SIMPLES_NACIONAL, 0) = 1", "1")},
          {"infAdFisco_267", ""},
          {"vCarga_671", Se(normal, Dinheiro("C.VALOR_TOTAL_CARGA"))},
          {"proPred_271", Se(normal, "C.PRODUTO_PREDOMINANTE")},
          {"versaoModal_636", Se(normal, v2 ? "'2.00'" : "C.VERSAO_MODAL")},
          {"nfat_637", Se(normal, "C.NUMERO_DOCUMENTO")},
          {"vOrig_638", Se(normal, Dinheiro(total))},
          {"vDesc_639", ""},
          {"vLiq_640", Se(normal, Dinheiro(total))},
          {"chcte_452", Se(tipo + " = 3", "C.CHAVE_CTE_REFERENCIADO")},
          // The substituted CT-e had another taker role or another taker.
          {"indAlteraToma_1412",
           so(v4, Se(tipo + " = 3 AND EXISTS (SELECT 1 FROM KAPRO_FIS.CTE SB WHERE "
                            "SB.CHAVE_ACESSO = C.CHAVE_CTE_REFERENCIADO AND (NVL(SB.TOMADOR_PAPEL, "
                            "-1) <> NVL(C.TOMADOR_PAPEL, -1) OR NVL(SB.TOMADOR_ID_ENTIDADE, 0) <> "
                            "NVL(C.TOMADOR_ID_ENTIDADE, 0)))",
                     "1"))},
          {"refNFe_454", ""},
          {"refCTe_463", ""},
          {"cnpj_456", ""},
          {"mod_457", ""},
          {"serie_458", ""},
          {"nro_460", ""},
          {"valor_461", ""},
          {"dEmi_462", ""},
          {"refCTeAnu_465", ""},
          {"chCTe_509", Se(tipo + " = 2", "C.CHAVE_CTE_REFERENCIADO")},
          {"dEmi_510", so(!v4, Se(tipo + " = 2", Data("C.DATA_EMISSAO")))},
          // The bill's RNTRC, else the issuer's own as a carrier.
          {"rntrc_305",
           Se("NVL(C.MODAL, '01') = '01'", "NVL(C.RNTRC, (SELECT MAX(LPAD(" + Digitos("T.RNTRC") +
                                               ", 8, '0')) FROM KAPRO_VEN.TRANSPORTADORA T WHERE " +
                                               Digitos("T.CGC") + " = " + Digitos("E.CGC") +
                                               " AND T.RNTRC IS NOT NULL))")},
          {"dPrev_306", so(v2, Data("C.DATA_PREVISTA_ENTREGA"))},
          {"lota_307", so(v2, "NVL(C.LOTACAO, 0)")},
          {"CIOT_1001", ""},
          {"xNome_354", ""},
          {"cpf_355", ""},
          {"chave_467", ""},
      });
  for (const char* id : {"vBCUFFim_676", "pICMSUFFim_677", "pICMSInter_678", "pICMSInterPart_679",
                         "vICMSUFFim_680", "vICMSUFIni_681", "pFCPUFFim_682", "vFCPUFFim_683"})
    c.push_back({id, ""});
  // The last two are bind parameters, not columns, so whoever runs this SELECT must set both, to
  // null when there is no hash.
  c.insert(c.end(), {{"CNPJ_471", Digitos("P.CNPJ_RESP_TECNICO")},
                     {"xContato_472", "P.NOME_RESP_TECNICO"},
                     {"email_473", "P.EMAIL_RESP_TECNICO"},
                     {"fone_474", Digitos("P.FONE_RESP_TECNICO")},
                     {"idCSRT_475", ":ID_CSRT"},
                     {"hashCSRT_476", ":HASH_CSRT"}});
  return c;
}

// Puts a comma after each field, so `chave` must not be empty: it closes the list. The quotes keep
// the id's exact case, which Oracle would otherwise turn to capitals. A field such as RefCTE_21
// without an expression becomes NULL "RefCTE_21".
std::string Selecao(const std::vector<Campo>& campos, const std::string& chave) {
  std::string sql = "SELECT ";
  for (const Campo& c : campos)
    sql += (c.Expressao.empty() ? std::string("NULL") : c.Expressao) + " \"" + c.Id + "\", ";
  return sql + chave;
}

using Verbos = std::pair<std::string, std::string>;

// Every row of `sql` (bound :ID_CTE) between the verbs `verbos` picks for it; `depois` runs
// after each row's closing verb; `limite` > 0 writes that many rows at most.
void Grupos(db::Connection& conn, std::vector<std::string>& linhas, const std::string& sql,
            int64_t id, const std::function<Verbos(data::Query&)>& verbos, int limite = 0,
            const std::function<void(data::Query&)>& depois = {}) {
  // `sql` must contain :ID_CTE, the parameter set here.
  data::Query q(&conn);
  q.SQL.SetText(sql);
  q.ParamByName("ID_CTE").SetValue(Variant(id));
  q.Open();
  int escritas = 0;
  // The counter advances with the row, so a limit of 4 over six rows writes the first four in the
  // query's order. That is why the ORDER BY of a limited query matters.
  for (q.First(); !q.Eof() && (limite == 0 || escritas < limite); q.Next(), ++escritas) {
    // The verbs are asked for with the query on the current row, so one query can feed two kinds
    // of group.
    const Verbos v = verbos(q);
    linhas.push_back(v.first);
    incluirTagsTx2(linhas, q);
    linhas.push_back(v.second);
    // Runs with `q` still on the row just written, so it can read that row's id and append groups
    // that belong after it.
    if (depois) depois(q);
  }
}

std::function<Verbos(data::Query&)> Fixos(const char* abre, const char* fecha) {
  // Captures the pointers, not the text. The callers pass string literals, which last as long as
  // the program; a temporary string's text would not.
  return [abre, fecha](data::Query&) { return Verbos(abre, fecha); };
}

// Rows with xCampo_89 are free observations; the others are groups of their own.
std::function<Verbos(data::Query&)> OuObservacao(const char* abre, const char* fecha) {
  // The query must select xCampo_89, with NULL in the rows that are not observations.
  return [abre, fecha](data::Query& q) {
    return q.FieldByName("xCampo_89").IsNull() ? Verbos(abre, fecha)
                                               : Verbos("incluirObsCont", "salvarObsCont");
  };
}

// Already holds the WHERE, so a query can add only AND conditions and its ORDER BY after it. Its
// main table must use the alias X and have ID_CTE.
const char* const kDaCTe = " JOIN KAPRO_FIS.CTE C ON C.ID_CTE = X.ID_CTE WHERE X.ID_CTE = :ID_CTE";

// Appends the repeating groups after the bill's row. Each block adds to the end of the same list,
// so moving a block moves its groups in the batch.
void GruposFilhos(db::Connection& conn, TCTe& cte, int layout) {
  const bool v2 = layout == 2;
  auto& l = cte.CTe;
  // Filters to paste after kDaCTe or another WHERE that has the bill as C. A null type counts as
  // 0, so it passes the first two; a null service type passes the third.
  const std::string naoComplemento = " AND NVL(C.TIPO_CTE, 0) <> 1",
                    normal = " AND NVL(C.TIPO_CTE, 0) IN (0, 3)",
                    servico = " AND NVL(C.TIPO_SERVICO, 0) NOT IN (3, 4)";
  const std::string outro = "X.MODELO <> 55", retirada = "X.RETIRADA_DIFERENTE = 1";
  // Empties the paper note's fields for model 55, whose row carries only its key and PIN.
  const auto doModelo = [&](const std::string& e) { return Se(outro, e); };
  // Gives the pick-up columns in 2.00 alone, and there only for a row that is not model 55 and is
  // flagged with a different pick-up place. In the other layouts the column remains, as NULL.
  const auto daRetirada = [&](const std::string& e) {
    return v2 ? Se(outro + " AND " + retirada, e) : std::string("NULL");
  };
  Grupos(conn, l,
         "SELECT " + doModelo("LPAD(X.MODELO, 2, '0')") + " \"mod_605\", " + doModelo("X.SERIE") +
             " \"serie_132\", " + doModelo("X.NUMERO") + " \"nDoc_133\", " +
             doModelo(Data("X.DATA_EMISSAO")) + " \"dEmi_134\", " +
             doModelo(Dinheiro("X.VALOR_BASE_ICMS")) + " \"vBC_135\", " +
             doModelo(Dinheiro("X.VALOR_ICMS")) + " \"vICMS_136\", " +
             doModelo(Dinheiro("X.VALOR_BASE_ICMS_ST")) + " \"vBCST_137\", " +
             doModelo(Dinheiro("X.VALOR_ICMS_ST")) + " \"vST_138\", " +
             doModelo(Dinheiro("X.VALOR_PRODUTOS")) + " \"vProd_139\", " +
             doModelo(Dinheiro("X.VALOR_NOTA")) + " \"vNF_140\", " + doModelo("X.CFOP") +
             " \"nCFOP_141\", " + daRetirada(Digitos("RT.CPF_CNPJ")) + " \"cnpj_145\", " +
             daRetirada("RT.NOME") + " \"xNome_147\", " + daRetirada("RT.ENDERECO") +
             " \"xLgr_148\", " + daRetirada("NVL(RT.NUMERO, 'S/N')") + " \"nro_149\", " +
             daRetirada("RT.BAIRRO") + " \"xBairro_151\", " +
             daRetirada(CodigoMunicipio("RT.CIDADE", "RT.UF")) + " \"cMun_152\", " +
             daRetirada("RT.CIDADE") + " \"xMun_153\", " + daRetirada("RT.UF") + " \"uf_154\", " +
             Se("X.MODELO = 55", "X.CHAVE_ACESSO") + " \"chave_156\", " +
             Se("X.MODELO = 55", "X.PIN_SUFRAMA") +
             " \"pin_157\", X.ID_CTE_DOCUMENTO FROM KAPRO_FIS.CTE_DOCUMENTO X LEFT JOIN "
             "KAPRO_VEN.ENTIDADE RT ON RT.ID_ENTIDADE = X.RETIRADA_ID_ENTIDADE" +
             kDaCTe + " AND X.MODELO IN (1, 4, 55) AND NVL(C.TIPO_CTE, 0) NOT IN (1, 2)" + servico +
             " ORDER BY X.ID_CTE_DOCUMENTO",
         cte.id_cte, [](data::Query& q) {
           // The columns already separate the two kinds: model 1 gives mod_605 = "01" and opens
           // InfNF, while model 55 gives null and opens InfNFe. Changing how mod_605 is built
           // changes the group as well.
           return q.FieldByName("mod_605").IsNull() ? Verbos("incluirInfNFe", "salvarInfNFe")
                                                    : Verbos("incluirInfNF", "salvarInfNF");
         });
  // Model 0 is written as "00" by the padding. Model 99 takes a fixed description; the others take
  // the one typed on the row.
  Grupos(conn, l,
         "SELECT LPAD(X.MODELO, 2, '0') \"tpDoc_159\", CASE WHEN X.MODELO = 99 THEN 'Outros' "
         "ELSE X.DESCRICAO_OUTROS END \"descOutros_160\", X.NUMERO \"nDoc_161\", " +
             Data("X.DATA_EMISSAO") + " \"dEmi_162\", " + Dinheiro("X.VALOR_NOTA") +
             " \"vDocFisc_163\", " + Data("X.DATA_PREVISTA") +
             " \"dPrev_801\", X.ID_CTE_DOCUMENTO FROM KAPRO_FIS.CTE_DOCUMENTO X" + kDaCTe +
             " AND X.MODELO IN (0, 10, 99)" + naoComplemento + servico +
             " ORDER BY X.ID_CTE_DOCUMENTO",
         cte.id_cte, Fixos("incluirInfOutros", "salvarInfOutros"));
  const std::string componentes =
      "SUBSTR(M.DESCRICAO, 1, 15) \"xNome_%\", " + Dinheiro("X.VALOR") + " \"vComp_%\", ";
  // Fills the two % marks from left to right on a copy of the template: "231" and "232" give the
  // aliases xNome_231 and vComp_232. The second search finds the second mark because the first has
  // already been replaced. This lets the bill's components and a complement's share one
  // expression.
  const auto nomes = [&componentes](const char* nome, const char* valor) {
    std::string s = componentes;
    s.replace(s.find('%'), 1, nome);
    s.replace(s.find('%'), 1, valor);
    return s;
  };
  // Needs X.ID_COMPONENTE_TRANSPORTE on the main table and supplies M, from which the component's
  // name is taken, cut to 15 characters.
  const std::string material =
      " JOIN KAPRO_FIS.CTE_COMPONENTE_TRANSPORTE T ON T.ID_COMPONENTE_TRANSPORTE = "
      "X.ID_COMPONENTE_TRANSPORTE JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
      "T.CODIGO_MATERIAL";
  Grupos(conn, l,
         "SELECT " + nomes("231", "232") +
             "X.ID_CTE_SERVICO_COMPONENTE FROM KAPRO_FIS.CTE_SERVICO_COMPONENTE X" + material +
             kDaCTe + naoComplemento + " ORDER BY X.ID_CTE_SERVICO_COMPONENTE",
         cte.id_cte, Fixos("incluirComp", "salvarComp"));
  // The unit's measure type in the view wins over the one stored on the cargo row. Quantities have
  // four decimals: 12.5 gives 12.5000.
  Grupos(conn, l,
         "SELECT X.CODIGO_UNIDADE \"cUnid_274\", NVL(V.TIPO_MEDIDA, X.TIPO_MEDIDA) \"tpMed_275\", "
         "TO_CHAR(X.QUANTIDADE, 'FM99999999990.0000') \"qCarga_276\", X.ID_CTE_CARGA FROM "
         "KAPRO_FIS.CTE_CARGA X LEFT JOIN KAPRO_FIS.V_CTE_TIPO_MEDIDA V ON V.CODIGO_UNIDADE = "
         "X.CODIGO_UNIDADE" +
             std::string(kDaCTe) + normal + " ORDER BY X.ID_CTE_CARGA",
         cte.id_cte, Fixos("incluirinfQ", "salvarinfQ"));
  // Insurance is written in 2.00 only. A cargo value of zero or null leaves vCarga_675 null, so no
  // 0.00 is sent, and the endorsement number goes only with type 0.
  if (v2)
    Grupos(conn, l,
           "SELECT X.RESPONSAVEL_SEGURO \"respSeg_299\", G.NOME \"xSeg_300\", X.NUMERO_APOLICE "
           "\"nApol_301\", CASE WHEN NVL(C.TIPO_CTE, 0) = 0 THEN X.NUMERO_AVERBACAO END "
           "\"nAver_302\", CASE WHEN NVL(C.VALOR_TOTAL_CARGA, 0) <> 0 THEN " +
               Dinheiro("C.VALOR_TOTAL_CARGA") +
               " END \"vCarga_675\", X.ID_CTE_SEGURO FROM KAPRO_FIS.CTE_SEGURO X LEFT JOIN "
               "KAPRO_FIS.SEGURADORA G ON G.ID_SEGURADORA = X.ID_SEGURADORA" +
               kDaCTe + normal + " ORDER BY X.ID_CTE_SEGURO",
           cte.id_cte, Fixos("incluirseg", "salvarseg"));
  // The earlier documents of the trip's orders: their issuer (the party the order names) once,
  // around the documents' keys; a multimodal CT-e names its multimodal CT-e instead.
  const std::string anteriores =
      " FROM KAPRO_FIS.CTE C JOIN KAPRO_FIS.CTE_VIAGEM V ON V.ID_CTE = C.ID_CTE JOIN "
      "KAPRO_FIS.CTE_VIAGEM_PEDIDO VP ON VP.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM JOIN "
      "KAPRO_FIS.CTE_VIAGEM_PEDIDO_DOCUMENTO DA ON DA.ID_CTE_VIAGEM_PEDIDO = "
      "VP.ID_CTE_VIAGEM_PEDIDO";
  // Starts the WHERE itself, since `anteriores` has none. Documents without a key are left out, so
  // an order whose documents all lack one opens no group.
  const std::string comChave = " WHERE C.ID_CTE = :ID_CTE AND DA.CHAVE_ACESSO IS NOT NULL";
  data::Query emissor(&conn);
  // The order's role number picks which of the bill's parties issued the documents. The join is an
  // inner one, so an order without a role, or whose party is not on the bill, gives no row.
  emissor.SQL.SetText(
      "SELECT " + Digitos("EA.CPF_CNPJ") +
      " \"CNPJ_284\", EA.RG_INSCRICAO \"IE_286\", EA.UF "
      "\"UF_287\", EA.NOME \"xNome_288\", C.ID_CTE" +
      anteriores +
      " JOIN KAPRO_VEN.ENTIDADE EA ON EA.ID_ENTIDADE = CASE VP.EMISSOR_DOC_ANTERIOR_PAPEL WHEN 0 "
      "THEN C.REMETENTE_ID_ENTIDADE WHEN 1 THEN C.EXPEDIDOR_ID_ENTIDADE WHEN 2 THEN "
      "C.RECEBEDOR_ID_ENTIDADE WHEN 3 THEN C.DESTINATARIO_ID_ENTIDADE WHEN 4 THEN "
      "C.TOMADOR_ID_ENTIDADE END" +
      comChave + servico + " ORDER BY VP.ID_CTE_VIAGEM_PEDIDO, DA.ID_CTE_VIAGEM_PEDIDO_DOCUMENTO");
  emissor.ParamByName("ID_CTE").SetValue(Variant(cte.id_cte));
  emissor.Open();
  // The query has a row for each document, but the issuer's tags are written once, from the row it
  // opens on. Grupos then adds the keys between the two outer verbs, so the closing verb must come
  // after it. Without this test a bill with no earlier documents would get an empty issuer group.
  if (!emissor.IsEmpty()) {
    l.push_back("incluiremiDocAnt");
    incluirTagsTx2(l, emissor);
    Grupos(conn, l,
           "SELECT DA.CHAVE_ACESSO \"chCTe_1410\", DA.ID_CTE_VIAGEM_PEDIDO_DOCUMENTO" + anteriores +
               comChave + " ORDER BY VP.ID_CTE_VIAGEM_PEDIDO, DA.ID_CTE_VIAGEM_PEDIDO_DOCUMENTO",
           cte.id_cte, Fixos("incluiridDocAntEle", "salvaridDocAntEle"));
    l.push_back("salvaremiDocAnt");
  }
  emissor.Close();
  // Service type 4 is one of the two that `servico` keeps out of the issuer's query, so a bill
  // gets either that group or this one, never both.
  Grupos(conn, l,
         "SELECT DA.CHAVE_ACESSO \"ChCTeMultimodal_1415\", DA.ID_CTE_VIAGEM_PEDIDO_DOCUMENTO" +
             anteriores + comChave +
             " AND NVL(C.TIPO_SERVICO, 0) = 4 ORDER BY VP.ID_CTE_VIAGEM_PEDIDO, "
             "DA.ID_CTE_VIAGEM_PEDIDO_DOCUMENTO",
         cte.id_cte, Fixos("incluirinfCTeMultimodal", "salvarinfCTeMultimodal"));
  // A complement names each complemented CT-e, followed by the values it adds to it.
  Grupos(
      conn, l,
      std::string("SELECT ") + (layout == 4 ? "NULL" : "X.CHAVE_ACESSO") + " \"chave_467\", " +
          (layout == 4 ? "C.CHAVE_CTE_COMPLEMENTADO" : "NULL") +
          " \"chCTE_1414\", X.ID_CTE_COMPLEMENTO FROM KAPRO_FIS.CTE_COMPLEMENTO X" + kDaCTe +
          " AND NVL(C.TIPO_CTE, 0) = 1 ORDER BY X.ID_CTE_COMPLEMENTO",
      cte.id_cte, Fixos("incluirinfCTeComp", "salvarinfCTeComp"), 0,
      [&conn, &l, &nomes, &material](data::Query& q) {
        // Called after salvarinfCTeComp, so the components follow their complement. For two
        // complements the batch reads: first complement, its components, second complement, its
        // components.
        const double complemento = q.FieldByName("ID_CTE_COMPLEMENTO").AsFloat();
        // A row without a usable id has no components to look up.
        if (complemento <= 0) return;
        // A second query, because the outer one is still being read row by row and must keep its
        // place.
        data::Query c(&conn);
        c.SQL.SetText("SELECT " + nomes("471", "472") +
                      "X.ID_CTE_COMPLEMENTO_COMPONENTE FROM KAPRO_FIS.CTE_COMPLEMENTO_COMPONENTE "
                      "X" +
                      material +
                      " WHERE X.ID_CTE_COMPLEMENTO = :ID ORDER BY X.ID_CTE_COMPLEMENTO_COMPONENTE");
        c.ParamByName("ID").SetValue(Variant(complemento));
        c.Open();
        for (c.First(); !c.Eof(); c.Next()) {
          l.push_back("incluircompComp");
          incluirTagsTx2(l, c);
          l.push_back("salvarcompComp");
        }
      });
  // Toll vouchers exist in 2.00 only. The padding restores leading zeros to 14 digits, and a
  // missing number stays null because LPAD of null is null.
  if (v2)
    Grupos(conn, l,
           "SELECT LPAD(" + Digitos("X.CNPJ_FORNECEDOR") +
               ", 14, '0') \"CNPJForn_1002\", X.NUMERO_COMPRA \"nCompra_1003\", LPAD(" +
               Digitos("X.CNPJ_PAGADOR") +
               ", 14, '0') \"CNPJPg_1004\", X.ID_CTE_VALE_PEDAGIO FROM KAPRO_FIS.CTE_VALE_PEDAGIO "
               "X" +
               kDaCTe + normal + " ORDER BY X.ID_CTE_VALE_PEDAGIO",
           cte.id_cte, Fixos("incluirvalePed", "salvarvalePed"));
  const std::string dono = "X.TIPO_PROPRIEDADE_VEICULO = 'T'",
                    docDono = Digitos("X.CPF_CNPJ_PROPRIETARIO");
  // Owner data needs both the 2.00 layout and a vehicle of property type 'T'; in other cases the
  // column is NULL.
  const auto doDono = [&](const std::string& e) { return v2 ? Se(dono, e) : "NULL"; };
  // The plain form of the same rule, for the vehicle's and driver's own columns: filled in 2.00,
  // NULL otherwise.
  const auto v2s = [&](const std::string& e) { return v2 ? e : std::string("NULL"); };
  // One query serves two purposes. In 2.00 the vehicle columns are filled, xCampo_89 is null and
  // OuObservacao opens incluirveic. In 3.00 and 4.00 those columns are NULL and the plate travels
  // as a free observation named PLACA. The limit of 4 holds for both forms, the earliest vehicles
  // first.
  Grupos(conn, l,
         "SELECT " + v2s("X.CODIGO_INTERNO") + " \"cInt_332\", " + v2s("LPAD(X.RENAVAM, 9, '0')") +
             " \"renavam_333\", " + v2s("X.PLACA_VEICULO") + " \"placa_334\", " + v2s("X.TARA") +
             " \"tara_335\", " + v2s("X.CAPACIDADE_KG") + " \"capKG_336\", " +
             v2s("NVL(X.CAPACIDADE_M3, 0)") + " \"capM3_337\", " +
             v2s("X.TIPO_PROPRIEDADE_VEICULO") + " \"tpProp_338\", " +
             v2s("CASE WHEN NVL(X.TIPO_RODADO, '00') = '00' THEN 1 ELSE 0 END") +
             " \"tpVeic_339\", " + v2s("X.TIPO_RODADO") + " \"tpRod_340\", " +
             v2s("NVL(X.TIPO_CARROCERIA, '00')") + " \"tpCar_341\", " + v2s("X.UF") +
             " \"uf_342\", " + doDono(Se("LENGTH(" + docDono + ") = 11", docDono)) +
             " \"CPF_344\", " + doDono(Se("LENGTH(" + docDono + ") = 14", docDono)) +
             " \"CNPJ_345\", " + doDono("LPAD(" + Digitos("X.RNTRC_PROPRIETARIO") + ", 8, '0')") +
             " \"RNTRC_346\", " + doDono("X.NOME_PROPRIETARIO") + " \"xNome_347\", " +
             doDono("CASE WHEN UPPER(TRIM(X.IE_PROPRIETARIO)) = 'ISENTO' THEN 'ISENTO' ELSE " +
                    Digitos("X.IE_PROPRIETARIO") + " END") +
             " \"IE_348\", " + doDono("X.UF_PROPRIETARIO") + " \"UF_349\", " + doDono("2") +
             " \"tpProp_350\", " + (v2 ? "NULL" : "'PLACA'") + " \"xCampo_89\", " +
             (v2 ? "NULL" : "X.PLACA_VEICULO") +
             " \"xTexto_90\", X.ID_CTE_VEICULO FROM KAPRO_FIS.CTE_VEICULO X" + kDaCTe + normal +
             " ORDER BY X.ID_CTE_VEICULO",
         cte.id_cte, OuObservacao("incluirveic", "salvarveic"), 4);
  // Drivers follow the same pattern, with the name as a MOTORISTA observation outside 2.00, but
  // without a limit on the rows. In 2.00 the CPF is padded to 11 digits.
  Grupos(conn, l,
         "SELECT " + v2s("X.NOME") + " \"xNome_354\", " +
             v2s("LPAD(" + Digitos("X.CPF") + ", 11, '0')") + " \"CPF_355\", " +
             (v2 ? "NULL" : "'MOTORISTA'") + " \"xCampo_89\", " + (v2 ? "NULL" : "X.NOME") +
             " \"xTexto_90\", X.ID_CTE_MOTORISTA FROM KAPRO_FIS.CTE_MOTORISTA X" + kDaCTe + normal +
             " ORDER BY X.ID_CTE_MOTORISTA",
         cte.id_cte, OuObservacao("incluirmoto", "salvarmoto"));
}

}  // namespace

void gerarTX2CTe(db::Connection& conn, TCTe& cte, const OpcoesTx2& opcoes) {
  // A record generated again starts from an empty list, otherwise the new batch would be added to
  // the old one.
  cte.CTe.clear();
  // The key follows the bill's data (its emission type above all) until it is authorised; one
  // stored without its key gets the key of its data.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET CHAVE_ACESSO = NVL(KAPRO_MAT.CHAVE_ACESSO_CTE(ID_CTE), "
      "CHAVE_ACESSO) WHERE ID_CTE = :ID AND (NVL(SITUACAO, 'D') NOT IN ('A', 'C', 'G') OR "
      "CHAVE_ACESSO IS NULL)",
      {Variant(cte.id_cte)});
  // Read after the UPDATE, so the key seen here is the refreshed one. The parameters come by LEFT
  // JOIN: a company without them still gets its bill, just without the hash.
  data::Query bill(&conn);
  bill.SQL.SetText(
      "SELECT C.CHAVE_ACESSO, C.VERSAO_MODAL, P.ENVIA_HASH_RESP_TECNICO FROM KAPRO_FIS.CTE C "
      "LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA WHERE C.ID_CTE = "
      ":ID");
  bill.ParamByName("ID").SetValue(Variant(cte.id_cte));
  bill.Open();
  if (bill.IsEmpty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
  const std::string versao = Trim(bill.FieldByName("VERSAO_MODAL").AsString());
  // The text must match exactly after trimming; an empty version is treated as 2.00.
  const int layout = versao == "3.00" ? 3 : versao == "4.00" ? 4 : 2;
  // The hash covers this bill's own stored key.
  const std::string chave = Trim(bill.FieldByName("CHAVE_ACESSO").AsString());
  // The hash needs the company's flag at 1, the secret, its id and the key together. If one is
  // missing, neither the id nor the hash is sent.
  const bool hash = !bill.FieldByName("ENVIA_HASH_RESP_TECNICO").IsNull() &&
                    bill.FieldByName("ENVIA_HASH_RESP_TECNICO").AsInteger() == 1 &&
                    !opcoes.Csrt.empty() && !opcoes.IdCsrt.empty() && !chave.empty();
  bill.Close();
  data::Query q(&conn);
  // The company is an inner join: without it the query is empty and the key check below stops the
  // batch. The conditions on TM and RT stand in the ON clauses and not in the WHERE, so a bill
  // without a separate taker or pick-up place keeps its row.
  q.SQL.SetText(Selecao(CamposCTe(layout), "C.ID_CTE") +
                " FROM KAPRO_FIS.CTE C JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
                "C.CODIGO_EMPRESA LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = "
                "C.CODIGO_EMPRESA LEFT JOIN KAPRO_VEN.ENTIDADE RM ON RM.ID_ENTIDADE = "
                "C.REMETENTE_ID_ENTIDADE LEFT JOIN KAPRO_VEN.ENTIDADE EX ON EX.ID_ENTIDADE = "
                "C.EXPEDIDOR_ID_ENTIDADE LEFT JOIN KAPRO_VEN.ENTIDADE RC ON RC.ID_ENTIDADE = "
                "C.RECEBEDOR_ID_ENTIDADE LEFT JOIN KAPRO_VEN.ENTIDADE DS ON DS.ID_ENTIDADE = "
                "C.DESTINATARIO_ID_ENTIDADE LEFT JOIN KAPRO_VEN.ENTIDADE TM ON TM.ID_ENTIDADE = "
                "C.TOMADOR_ID_ENTIDADE AND C.TOMADOR_PAPEL = 4 LEFT JOIN KAPRO_VEN.ENTIDADE RT ON "
                "RT.ID_ENTIDADE = C.RETIRADA_ID_ENTIDADE AND C.RETIRADA_DIFERENTE = 1 WHERE "
                "C.ID_CTE = :ID_CTE");
  q.ParamByName("ID_CTE").SetValue(Variant(cte.id_cte));
  q.ParamByName("ID_CSRT").SetValue(hash ? Variant(IdCsrtTresDigitos(opcoes.IdCsrt))
                                         : Variant::Null());
  q.ParamByName("HASH_CSRT")
      .SetValue(hash ? Variant(HashCsrt(opcoes.Csrt, chave)) : Variant::Null());
  q.Open();
  // In Oracle joining 'CTe' to a null key gives just "CTe", three characters, which the size test
  // below turns into an empty key. A complete one has 47, of which the last 44 are kept.
  const std::string id3 = q.IsEmpty() ? std::string() : q.FieldByName("id_3").AsString();
  cte.chave_acesso = Trim(id3.size() > 3 ? id3.substr(3, 44) : std::string());
  if (cte.chave_acesso.empty())
    throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
  // Comes after the key checks, so a refused bill leaves no lines in the record.
  cte.CTe.push_back("incluirCTe");
  incluirTagsTx2(cte.CTe, q);
  cte.CTe.push_back("salvarCTe");
  q.Close();
  GruposFilhos(conn, cte, layout);
  // Must stay last, so that the stored copy includes the groups GruposFilhos added.
  salvarTX2CTe(conn, cte);
}

std::string IdCsrtTresDigitos(const std::string& id) {
  const std::string t = Trim(id);
  // Only a short, purely numeric id is padded: "7" becomes "007" and " 12 " becomes "012", while
  // "1234" and "A1" come back just trimmed. The empty id is excluded, or it would turn into "000".
  const bool digitos = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  return digitos && t.size() < 3 ? std::string(3 - t.size(), '0') + t : t;
}

void salvarTX2CTe(db::Connection& conn, const TCTe& cte) {
  try {
    conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET ARQUIVO_TX2 = :T WHERE ID_CTE = :ID",
                 {Variant(TextoTx2(cte.CTe)), Variant(cte.id_cte)});
  } catch (const std::exception&) {
    // The batch is in the record: the send goes on without the stored copy.
  }
}

}  // namespace kapro::edoc
