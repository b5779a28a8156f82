#pragma once
// What the billing form opens of other areas, as the billing form calls it: the load-list
// detail form (its own folder), the print-parameters dialog, the load-list
// dialogs of billing (weight check, anticipated invoice, orders, documents,
// grouping, distribution by weight), the e-document manager, the NF-e component's DANFE export,
// the NF-e text export and the reclassification webhook, each behind a factory its area can
// replace.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/romaneio/U_Faturamento_Impressao_Parametros.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/forms/C_Filter.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

// The twelve criteria blocks of the documents query.
extern const std::vector<std::string> kCriteriosDocumentos;

// The e-document manager of the company's sending mode (edoc's factory), owned by the
// application; the factory can be replaced (an empty function restores edoc's), which returns
// the one before.
using FabricaEdoc = std::function<IImplementsEdoc&(db::Connection&, int tipo, double empresa)>;
IImplementsEdoc& TelaEdoc(db::Connection& conn, int tipo, double empresa);
FabricaEdoc DefineFabricaEdoc(FabricaEdoc fabrica);

// The NF-e component: its templates folder and the DANFE of a stored XML.
class TspdNFe {
 public:
  virtual ~TspdNFe() = default;
  virtual std::string GetDiretorioTemplates() = 0;
  // Writes the DANFE PDF of `xml` with the template into `arquivoPdf`; raises on a failure.
  virtual void ExportarDanfe(const std::string& tipo, const std::string& xml, int opcao,
                             const std::string& arquivoPdf, int formato,
                             const std::string& modelo) = 0;
};
using FabricaNFe = std::function<std::unique_ptr<TspdNFe>(db::Connection&, int empresa)>;
// The native manager's NF-e component (unless a factory replaced it): without the fiscal
// components its DANFE export raises that they are not installed.
std::unique_ptr<TspdNFe> criarNFe(db::Connection& conn, int empresa);
FabricaNFe DefineFabricaNFe(FabricaNFe fabrica);

// The reclassification webhook: "OK" or the error's text.
using PostReclassificacao = std::function<std::string(
    const std::string& AId_Reclassificacao, const std::string& AOperacao,
    const std::string& ATipoReclassificacao, const std::string& AJsonRetorno)>;
std::string Post_Reclassificacao(const std::string& AId_Reclassificacao,
                                 const std::string& AOperacao,
                                 const std::string& ATipoReclassificacao,
                                 const std::string& AJsonRetorno);
PostReclassificacao DefineReclassificacao(PostReclassificacao post);

// The NF-e text export of `notas` (invoice kind `tpnf`), with the list's form as owner: the
// e-document services' own unless a replacement is set; the setter returns the one before (an
// empty function restores theirs).
using ExportacaoTextoNFe =
    std::function<void(db::Connection&, const std::vector<double>& notas, const std::string& tpnf,
                       double nfini, int funcaoEmissor, QWidget* owner)>;
void ExportaNFe(db::Connection& conn, const std::vector<double>& notas, const std::string& tpnf,
                double nfini, int funcaoEmissor, QWidget* owner);
ExportacaoTextoNFe DefineExportacaoNFe(ExportacaoTextoNFe exportacao);

}  // namespace kapro
