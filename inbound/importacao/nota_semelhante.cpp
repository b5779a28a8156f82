/*
 * Identifies an imported invoice by party, number, series and species and hands it to
 * ConfirmaNotaSemelhante, which does the asking.
 */
#include "inbound/importacao/nota_semelhante.h"

#include "core/exceptions.h"
#include "inbound/validacao_nota_entrada.h"

namespace kapro::entrada::importacao {

using namespace sql;

std::string EspecieNota(const std::string& modelo) {
  return modelo == "55" || modelo == "NFe"   ? "NFe"
         : modelo == "57" || modelo == "CTe" ? "CTe"
                                             : "NF";
}

void ConfirmaSemelhante(db::Connection& conn, const TImportacao& imp, const Linha& cat) {
  const bool devolucao = F(cat, "DEVOLUCAO") == 1;
  TParte parte;
  try {
    parte = ParteDaEntidade(conn, imp.IdEntidade, devolucao, " - ", "");
  } catch (const Exception&) {
    return;
  }
  DadosNotaSemelhante n;
  n.Empresa = imp.CodigoEmpresa;
  n.SemFornecedor = devolucao;
  // A category with DEVOLUCAO 1 is compared by client, another by supplier; SemFornecedor tells
  // which of the two codes Parte holds.
  n.Parte = devolucao ? parte.Cliente : parte.Fornecedor;
  n.Numero = imp.Documento.NumeroNota;
  n.Serie = imp.Documento.Serie;
  n.Especie = EspecieNota(imp.Documento.Especie);
  n.Origem = "M";
  ConfirmaNotaSemelhante(conn, n);
}

}  // namespace kapro::entrada::importacao
