#pragma once
// The CT-e (layout 4.00) and MDF-e (layout 3.00) documents the e-document server makes of their
// TX2 texts, and their check against the authority's schemas: the document's own schema and,
// for the road modal's content (infModal/rodo), the modal's schema. The schemas are read from
// KAPRO_CTE_SCHEMAS / KAPRO_MDFE_SCHEMAS, else from the folders beside the source tree
// (../shared/schemas/cte-4.00 and mdfe-3.00).
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace kapro::edoc {

// A TX2 text read into its groups: each "incluirNAME" ... "salvarNAME" is a child named NAME in
// upper case, its NAME=VALUE lines its fields (identifiers in upper case).
struct GrupoTx2 {
  std::string Nome;
  std::map<std::string, std::string> Campos;
  std::vector<GrupoTx2> Filhos;

  const std::string* Campo(const std::string& id) const;
  std::string Valor(const std::string& id) const;
  std::vector<const GrupoTx2*> Grupos(const std::string& nome) const;
  const GrupoTx2* Primeiro(const std::string& nome) const;
};
GrupoTx2 LeTx2(const std::string& texto);

// The CT-e 4.00 XML of the bill's block in `tx2` (its "incluirCTe" group and the groups after it).
std::string XmlCTeDoTx2(const std::string& tx2);
// The MDF-e 3.00 XML of the manifest's text.
std::string XmlMDFeDoTx2(const std::string& tx2);

// The folders of the schemas and whether they hold cte_v4.00.xsd / mdfe_v3.00.xsd.
std::string PastaEsquemasCTe();
std::string PastaEsquemasMDFe();
bool EsquemasCTeDisponiveis();
bool EsquemasMDFeDisponiveis();

// Every failure of the document against its schema and the road modal's content against the
// modal's schema, the element named in each ("Element 'xLgr': ..."); empty when it is valid. A
// folder without the schemas raises.
std::vector<std::string> ValidaEsquemaCTe(const std::string& xml);
std::vector<std::string> ValidaEsquemaMDFe(const std::string& xml);

// The writing the two documents share.
// Appends to `pai`, in the order of `ids`, an element for each field of `g` that is filled:
// "element=FIELD_ID", or "FIELD_ID" named by the identifier before its first "_".
void EscreveCampos(pugi::xml_node pai, const GrupoTx2& g, std::initializer_list<const char*> ids);
// Whether `g` fills any of `ids` (identifiers only).
bool TemCampo(const GrupoTx2& g, std::initializer_list<const char*> ids);
// The document's root `raiz` in the portal's namespace `ns` and its information group `inf`
// with the text's layout version (versao_2) and id (id_3).
pugi::xml_node Documento(pugi::xml_node doc, const char* raiz, const char* ns, const char* inf,
                         const GrupoTx2& g);
// The document's placeholder signature (the server signs with the company's certificate).
void AssinaturaSimulada(pugi::xml_node documento, const std::string& id);
// The XML of a document built under `doc`, without declaration.
std::string TextoXml(const pugi::xml_node& doc);

}  // namespace kapro::edoc
