// erp-host mdfe DB ID_MDFE... [--tx2 FILE] [--xml FILE] [--enviar] [--user NAME]: the manifests'
// MDF-e texts as the manager builds them (a manifest whose data lacks what the layout requires
// is refused naming it), each one's MDF-e 3.00 XML as the local e-document server makes it and
// the schemas' verdict (the MDF-e's and its road modal's); --enviar posts each to its company's
// e-document server (a manifest the authority answered is refused first), prints its situation
// and stores an authorisation as the manager does.
#include "edoc/situacao_mdfe.h"
#include "edoc/tx2_cte_xml.h"
#include "edoc/tx2_mdfe.h"
#include "host/commands.h"

namespace kapro::host {

int Mdfe(const std::vector<std::string>& args, std::ostream& out) {
  ModeloDocumento m;
  m.Rota = "mdfe";
  m.SqlEmpresa = "SELECT CODIGO_EMPRESA FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :ID";
  m.Texto = [](db::Connection& conn, int64_t id) {
    edoc::OpcoesTx2 opcoes;
    edoc::LeCsrt(opcoes);
    edoc::recusaMDFeIncompleto(conn, id);
    edoc::TMDFe mdfe;
    mdfe.id_mdfe = id;
    edoc::gerarTX2MDFe(conn, mdfe, edoc::gerarNumeroLoteMDFe(conn), opcoes);
    return std::make_pair(edoc::TextoTx2(mdfe.MDFe), mdfe.chave_acesso);
  };
  m.Xml = edoc::XmlMDFeDoTx2;
  if (edoc::EsquemasMDFeDisponiveis()) m.Valida = edoc::ValidaEsquemaMDFe;
  m.Esquemas = edoc::PastaEsquemasMDFe();
  m.Autorizado = edoc::setarSituacaoMDFeAutorizado;
  m.RecusaReenvio = edoc::recusaReenvioMDFe;
  return ExecutaDocumentos("mdfe", args, m, out);
}

}  // namespace kapro::host
