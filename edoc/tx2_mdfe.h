#pragma once
// The MDF-e's TX2 text, shared by the server-mode and the native manager: "incluirenviMDFe",
// "idLote=", "versao=3.00", the manifest's field lines, "salvarenviMDFe", then the child groups
// (loading municipalities, route states, unloading municipalities with the documents unloaded
// there, seals, road modal, CIOT, drivers, trailers, toll vouchers, contracting parties,
// insurance with its endorsements, freight payment, its components and instalments), each row
// between its own verbs. Rows are written by incluirTagsTx2.
#include <cstdint>
#include <string>
#include <vector>

#include "edoc/tx2_nfe.h"

namespace kapro::edoc {

// One manifest while its batch is built.
struct TMDFe {
  int64_t id_mdfe = 0;
  std::vector<std::string> MDFe;  // the manifest's TX2 lines
  std::string chave_acesso;
  std::string descricaoFormaEmissao;
  std::string situacao;
  std::string descricao_situacao;
  std::string retorno_completo;
};

// The technical notes in force for a manifest (its company, model 58 and the environment letter
// of OpcoesTx2::Ambiente): 2021.001 v1.01, 2021.002 v1.02, 2022.001 v1.
struct NotasTecnicasMDFe {
  bool NT_2021_001 = false;
  bool NT_2021_002 = false;
  bool NT_2022_001 = false;
};
NotasTecnicasMDFe notasTecnicasMDFe(db::Connection& conn, int64_t idMdfe,
                                    const std::string& ambiente);

// Builds the TX2 of mdfe.id_mdfe into mdfe.MDFe (a fresh list), sets mdfe.chave_acesso from the
// manifest's id_3 and stores the text in ARQUIVO_TX2. A blank key raises "Atenção! A Chave de
// acesso não foi gerada corretamente!". idCSRT and hashCSRT are written when the company's
// ENVIA_HASH_RESP_TECNICO is 1 and the CSRT settings of `opcoes` are set.
void gerarTX2MDFe(db::Connection& conn, TMDFe& mdfe, double numeroLote, const OpcoesTx2& opcoes);

// What a road manifest's layout requires and its data lacks, by name: the tractor's plate, tare,
// wheel and body types, a driver with name and CPF, the state of end and each document's town of
// unloading. Empty for another modal or a complete manifest.
std::vector<std::string> faltasRodoviarioMDFe(db::Connection& conn, int64_t idMdfe);
// Raises "Atenção! O MDF-e N não pode ser gerado: faltam os dados exigidos pelo leiaute: ..."
// naming what faltasRodoviarioMDFe finds.
void recusaMDFeIncompleto(db::Connection& conn, int64_t idMdfe);

// The three groups of the road modal the batch builds with their own rules, appended to
// mdfe.MDFe: the CIOT rows with both values ("INCLUIRINFCIOT"/"SALVARINFCIOT"); the contracting
// parties, only without such a CIOT and without toll vouchers, the contract number and global
// value with the 2022.001 note ("INCLUIRINFCONTRATANTE"/"SALVARINFCONTRATANTE"); each insurance
// ("incluirseg" ... "salvarseg") with its non-blank endorsements ("INCLUIRNAVER"/"SALVARNAVER").
void GeraParteCIOTMDFe(db::Connection& conn, TMDFe& mdfe);
void GeraParteContratanteMDFe(db::Connection& conn, TMDFe& mdfe, bool nt2022001);
void GeraParteSeguroMDFe(db::Connection& conn, TMDFe& mdfe);

// ARQUIVO_TX2 of the manifest := its TX2 text; a failing store leaves the build as it is.
void salvarTX2MDFe(db::Connection& conn, const TMDFe& mdfe);

// The next batch number of KAPRO_FIS.SQ_MDFE_NUMERO_LOTE.
double gerarNumeroLoteMDFe(db::Connection& conn);

}  // namespace kapro::edoc
