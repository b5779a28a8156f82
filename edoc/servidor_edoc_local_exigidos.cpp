// The fields the CT-e (4.00, and the 3.00 the older modal versions send) and MDF-e (3.00)
// layouts require of every document, as the texts name them, and the check of a received text
// against them.
#include <set>
#include <span>
#include <string_view>

#include "core/chave_acesso.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_cte_xml.h"

namespace kapro::edoc::local {

namespace {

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

}  // namespace

std::string FaltasLayout(const std::string& modelo, const std::string& tx2) {
  const bool cte = modelo == "cte";
  std::set<std::string> preenchidos;
  std::string id;
  for (const std::string& l : Linhas(tx2)) {
    if (l.find('=') == std::string::npos || Trim(Depois(l, "=")).empty()) continue;
    preenchidos.insert(Maiusculas(Antes(l, "=")));
    if (Maiusculas(Antes(l, "=")) == "ID_3") id = Trim(Depois(l, "="));
  }
  std::string faltas;
  for (const Exigido& e : cte ? std::span<const Exigido>(kCTe) : std::span<const Exigido>(kMDFe))
    if (!preenchidos.contains(Maiusculas(std::string(e.Campo))))
      faltas += (faltas.empty() ? "" : "; ") + std::string(e.Campo) + " (" +
                std::string(e.Descricao) + ")";
  const std::string documento = cte ? "CT-e" : "MDF-e";
  if (!faltas.empty())
    return "Rejeição: Falha no Schema XML do " + documento +
           ": campos obrigatórios ausentes: " + faltas;
  const std::string prefixo = cte ? "CTe" : "MDFe";
  if (!id.starts_with(prefixo) || !ChaveAcessoValida(id.substr(prefixo.size())))
    return "Rejeição: Chave de acesso do " + documento + " inválida: " + id;
  return {};
}

std::string FalhaDocumento(const std::string& modelo, const std::string& tx2) {
  if (std::string falta = FaltasLayout(modelo, tx2); !falta.empty()) return falta;
  const bool cte = modelo == "cte";
  if (!(cte ? EsquemasCTeDisponiveis() : EsquemasMDFeDisponiveis())) return {};
  std::vector<std::string> erros;
  try {
    erros = cte ? ValidaEsquemaCTe(XmlCTeDoTx2(tx2)) : ValidaEsquemaMDFe(XmlMDFeDoTx2(tx2));
  } catch (const std::exception& e) {
    erros = {e.what()};
  }
  std::string falha;
  for (const std::string& e : erros) falha += (falha.empty() ? "" : "; ") + e;
  return falha.empty() ? falha
                       : "Rejeição: Falha no Schema XML do " + std::string(cte ? "CT-e" : "MDF-e") +
                             ": " + falha;
}

}  // namespace kapro::edoc::local
