// The fields the CT-e (4.00, and the 3.00 the older modal versions send) and MDF-e (3.00)
// layouts require of every document, as the texts name them, the check of a received text
// against them and the check digits of the CNPJ, CPF and RENAVAM its XML carries.
#include <pugixml.hpp>

#include <set>
#include <span>
#include <string_view>

#include "core/Rotinas.h"
#include "core/chave_acesso.h"
#include "core/percurso_uf.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_cte_xml.h"

namespace kapro::edoc::local {

namespace {

// Campo is written as the layout spells it, but it is compared in upper case, so "cUF_5" also
// matches a line named "CUF_5". Both views point at string literals, which live as long as the
// program.
struct Exigido {
  std::string_view Campo;
  std::string_view Descricao;
};

// ide, emit (with its address), the service's value and the receivable value.
constexpr Exigido kCTe[] = {
    {"cUF_5", "UF do emitente"},
    {"cCT_6", "código numérico"},
    {"CFOP_7", "CFOP"},
    {"natOp_8", "natureza da operação"},
    {"mod_10", "modelo"},
    {"serie_11", "série"},
    {"nCT_12", "número"},
    {"dhEmi_13", "data de emissão"},
    {"tpImp_14", "formato do DACTE"},
    {"tpEmis_15", "forma de emissão"},
    {"cDV_16", "dígito da chave"},
    {"tpAmb_17", "ambiente"},
    {"tpCTE_18", "tipo do CT-e"},
    {"procEmi_19", "processo de emissão"},
    {"verProc_20", "versão do aplicativo"},
    {"cMunEnv_672", "município de envio"},
    {"xMunEnv_673", "nome do município de envio"},
    {"UFEnv_674", "UF de envio"},
    {"modal_25", "modal"},
    {"tpServ_26", "tipo do serviço"},
    {"cMunIni_27", "município de início"},
    {"xMunIni_28", "nome do município de início"},
    {"UFini_29", "UF de início"},
    {"cMunFim_30", "município de término"},
    {"xMunFim_31", "nome do município de término"},
    {"UFFim_32", "UF de término"},
    {"retira_33", "indicador de retirada"},
    {"cnpj_95", "CNPJ do emitente"},
    {"xNome_97", "razão social do emitente"},
    {"xLgr_100", "logradouro do emitente"},
    {"nro_101", "número do endereço do emitente"},
    {"xBairro_103", "bairro do emitente"},
    {"cMun_104", "município do emitente"},
    {"xMun_105", "nome do município do emitente"},
    {"uf_107", "UF do emitente"},
    {"vTPrest_228", "valor total da prestação"},
    {"vRec_229", "valor a receber"},
};

// ide, emit (with its address), the totals and at least one town of loading and of unloading.
constexpr Exigido kMDFe[] = {
    {"cUF_5", "UF do emitente"},
    {"tpAmb_6", "ambiente"},
    {"tpEmit_7", "tipo do emitente"},
    {"mod_8", "modelo"},
    {"serie_9", "série"},
    {"nMDF_10", "número"},
    {"cMDF_11", "código numérico"},
    {"cDV_12", "dígito da chave"},
    {"modal_13", "modal"},
    {"dhEmi_14", "data de emissão"},
    {"tpEmis_15", "forma de emissão"},
    {"procEmi_16", "processo de emissão"},
    {"verProc_17", "versão do aplicativo"},
    {"UFIni_18", "UF de início"},
    {"UFFim_19", "UF de término"},
    {"CNPJ_26", "CNPJ do emitente"},
    {"IE_27", "inscrição estadual do emitente"},
    {"xNome_28", "razão social do emitente"},
    {"xLgr_31", "logradouro do emitente"},
    {"nro_32", "número do endereço do emitente"},
    {"xBairro_34", "bairro do emitente"},
    {"cMun_35", "município do emitente"},
    {"xMun_36", "nome do município do emitente"},
    {"UF_38", "UF do emitente"},
    {"versaoModal_42", "versão do modal"},
    {"vCarga_73", "valor da carga"},
    {"cUnid_74", "unidade da carga"},
    {"qCarga_75", "quantidade da carga"},
    {"cMunCarrega_21", "município de carregamento"},
    {"cMunDescarga_46", "município de descarregamento"},
};

// RENAVAM (11 digits, the old 9 with zeros before): the first ten reversed, weighed 2 to 9 and
// again 2 and 3; ten times the sum modulo 11 (10 as 0) is the last digit.
bool RenavamValido(const std::string& texto) {
  // The length test also protects the padding below: 11 minus a larger size would wrap around, as
  // size_t is unsigned.
  if (texto.empty() || texto.size() > 11 ||
      texto.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const std::string r = std::string(11 - texto.size(), '0') + texto;
  constexpr int kPesos[] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3};
  int soma = 0;
  // Worked through for "123456789", padded to "00123456789": the first ten digits from the right
  // are 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, and the weighed sum is 16+21+24+25+24+21+16+9 = 156. Then
  // 1560 modulo 11 is 9, which equals the last digit, so the number passes.
  for (int i = 0; i < 10; ++i) soma += (r[static_cast<size_t>(9 - i)] - '0') * kPesos[i];
  const int digito = soma * 10 % 11;
  return (digito == 10 ? 0 : digito) == r[10] - '0';
}

// The element's path from below the document's root group ("rem/CNPJ", "veicTracao/RENAVAM").
std::string Caminho(pugi::xml_node n) {
  // Climbs from the element and puts each parent's name in front. infModal and rodo are passed
  // over without ending the climb, so infMDFe/infModal/rodo/veicTracao/RENAVAM comes out as
  // "veicTracao/RENAVAM". The test of p.parent() ends it at the document node when none of the
  // root groups is met.
  std::string caminho = n.name();
  for (pugi::xml_node p = n.parent();
       p && p.parent() && std::string_view(p.name()) != "infCte" &&
       std::string_view(p.name()) != "infMDFe" && std::string_view(p.name()) != "infNFe";
       p = p.parent())
    if (std::string_view(p.name()) != "infModal" && std::string_view(p.name()) != "rodo")
      caminho = std::string(p.name()) + "/" + caminho;
  return caminho;
}

}  // namespace

// Returns the first refusal in document order, or an empty text. `cStat` is written only with a
// refusal, so the caller's value survives a pass, and also an XML that does not load.
std::string RegrasDocumentos(const std::string& xml, std::string& cStat) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return {};
  std::string falha;
  struct Verifica : pugi::xml_tree_walker {
    // The walker holds references to the caller's strings, so what it finds remains after the
    // traversal.
    std::string& falha;
    std::string& cStat;
    Verifica(std::string& f, std::string& c) : falha(f), cStat(c) {}
    bool for_each(pugi::xml_node& n) override {
      const std::string_view nome = n.name();
      const std::string valor = n.child_value();
      // Groups and empty elements have no text of their own and are skipped; whether a field had
      // to be there is settled by FaltasLayout and the schemas.
      if (valor.empty()) return true;
      const bool emitente = std::string_view(n.parent().name()) == "emit";
      if (nome == "CNPJ" && !ValidaCNPJ(valor)) {
        // Only a CNPJ directly below emit is the issuer's and gives 207; one in rem or in any
        // other group gives 208.
        cStat = emitente ? "207" : "208";
        falha = "Rejeição: CNPJ inválido (" + Caminho(n) + " " + valor + ")";
      } else if (nome == "CPF" && !ValidaCPF(valor)) {
        cStat = "237";
        falha = "Rejeição: CPF inválido (" + Caminho(n) + " " + valor + ")";
      } else if (nome == "RENAVAM" && !RenavamValido(valor)) {
        cStat = "593";
        falha = "Rejeição: RENAVAM inválido (" + Caminho(n) + " " + valor + ")";
      }
      // Returning false stops the traversal, so a later wrong number cannot replace the first one
      // reported.
      return falha.empty();
    }
  } verifica(falha, cStat);
  doc.traverse(verifica);
  return falha;
}

// Gathers the names that have a value, lists the required ones not among them, and judges the
// access key only when none is missing. Any `modelo` other than "cte" is measured against the
// MDF-e table.
std::string FaltasLayout(const std::string& modelo, const std::string& tx2) {
  const bool cte = modelo == "cte";
  std::set<std::string> preenchidos;
  std::string id;
  for (const std::string& l : Linhas(tx2)) {
    // A name with a blank value counts as absent, so "serie_11= " is reported as missing. A name
    // needs a value only once in the whole text, however often its group repeats.
    if (l.find('=') == std::string::npos || Trim(Depois(l, "=")).empty()) continue;
    preenchidos.insert(Maiusculas(Antes(l, "=")));
    if (Maiusculas(Antes(l, "=")) == "ID_3") id = Trim(Depois(l, "="));
  }
  std::string faltas;
  // The two tables differ in length and so in type; the spans give both arms of the choice one
  // common type. The loop does not stop at the first gap, so one refusal names all the missing
  // fields.
  for (const Exigido& e : cte ? std::span<const Exigido>(kCTe) : std::span<const Exigido>(kMDFe))
    if (!preenchidos.contains(Maiusculas(std::string(e.Campo))))
      faltas += (faltas.empty() ? "" : "; ") + std::string(e.Campo) + " (" +
                std::string(e.Descricao) + ")";
  const std::string documento = cte ? "CT-e" : "MDF-e";
  if (!faltas.empty())
    return "Rejeição: Falha no Schema XML do " + documento +
           ": campos obrigatórios ausentes: " + faltas;
  const std::string prefixo = cte ? "CTe" : "MDFe";
  // The prefix is compared with its exact case, and it is tested first because substr would throw
  // on an identifier shorter than the prefix.
  if (!id.starts_with(prefixo) || !ChaveAcessoValida(id.substr(prefixo.size())))
    return "Rejeição: Chave de acesso do " + documento + " inválida: " + id;
  return {};
}

namespace {

// A manifest whose state of end does not border its state of start declares the states between
// (infPercurso); the refusal, with its code in `cStat`, when it declares none.
std::string FaltaPercurso(const std::string& xml, std::string& cStat) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return {};
  // pugixml drops the XML declaration under its default options, so the first child is the root
  // element. A group that is absent gives a null node, whose children and value read as empty.
  const pugi::xml_node ide = doc.first_child().child("infMDFe").child("ide");
  // The presence of infPercurso is enough; the states it lists are not compared with the route.
  // Without it, the manifest passes when EstadosDoPercurso finds no state between the two ends.
  if (ide.child("infPercurso") ||
      EstadosDoPercurso(ide.child("UFIni").child_value(), ide.child("UFFim").child_value()).empty())
    return {};
  cStat = "618";
  return "Rejeição: UF de percurso não informada (UFIni " +
         std::string(ide.child("UFIni").child_value()) + ", UFFim " +
         ide.child("UFFim").child_value() + " não limítrofes)";
}

}  // namespace

// Runs the checks in order and answers with the first stage that refuses: required fields and key,
// schemas, the route of a manifest, then the check digits. An empty return means accepted. `cStat`
// starts as 225, the code of the first two stages, and keeps it on a pass, so callers must go by
// the text returned.
std::string FalhaDocumento(const std::string& modelo, const std::string& tx2, std::string& cStat) {
  cStat = "225";
  if (std::string falta = FaltasLayout(modelo, tx2); !falta.empty()) return falta;
  const bool cte = modelo == "cte";
  // Without the schemas the judgement ends with the layout check: the route and digit rules read
  // the XML that is built only after this line.
  if (!(cte ? EsquemasCTeDisponiveis() : EsquemasMDFeDisponiveis())) return {};
  std::vector<std::string> erros;
  std::string xml;
  try {
    xml = cte ? XmlCTeDoTx2(tx2) : XmlMDFeDoTx2(tx2);
    erros = cte ? ValidaEsquemaCTe(xml) : ValidaEsquemaMDFe(xml);
  } catch (const std::exception& e) {
    erros = {e.what()};
  }
  std::string falha;
  for (const std::string& e : erros) falha += (falha.empty() ? "" : "; ") + e;
  if (!falha.empty())
    return "Rejeição: Falha no Schema XML do " + std::string(cte ? "CT-e" : "MDF-e") + ": " + falha;
  // Reached only with an XML the schemas accepted. FaltaPercurso replaces the 225 with its own
  // code only when it refuses, and the digits are then left unchecked.
  if (!cte)
    if (std::string percurso = FaltaPercurso(xml, cStat); !percurso.empty()) return percurso;
  return RegrasDocumentos(xml, cStat);
}

}  // namespace kapro::edoc::local
