/*
 * Rebuilds the TX2 text and the answered XML of the NF-e in situation A, C or G that have an
 * access key, and stores both in the note's row. The notes are read into memory first, then
 * rebuilt and updated one by one in a single transaction, committed after the last.
 */
#include "edoc/notas_demo.h"

#include <cstdint>
#include <string>
#include <vector>

#include "edoc/nfe_xml.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe.h"

namespace kapro::edoc {

void CompletaNotasRespondidasDemo(db::Connection& conn) {
  struct Nota {
    int64_t Id;
    std::string Situacao, Chave, Protocolo, Ano, Recebimento;
  };
  std::vector<Nota> notas;
  {
    // Year and time come from the same expression, so a note without an authorisation date takes
    // both from its emission: 05/03/2024 gives '24' and '05/03/2024 00:00:00'.
    const char* const quando = "NVL(N.DATA_AUTORIZACAO, N.DATA_EMISSAO)";
    // Positions 7 to 20 of an access key hold the issuer's CNPJ; a type 0 note whose key carries
    // another CNPJ than the company's is left out.
    auto q = conn.Prepare(
        std::string("SELECT N.ID_NOTA_FISCAL, N.SITUACAO, N.CHAVE_ACESSO, N.NUMERO_PROTOCOLO, "
                    "TO_CHAR(") +
        quando + ", 'YY'), TO_CHAR(" + quando +
        ", 'DD/MM/YYYY HH24:MI:SS') FROM "
        "KAPRO_NFE.NOTA_FISCAL N LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
        "N.CODIGO_EMPRESA WHERE UPPER(N.ESPECIE) = 'NFE' AND N.SITUACAO IN ('A', 'C', 'G') AND "
        "N.CHAVE_ACESSO IS NOT NULL AND NOT (N.TIPO_DOCUMENTO = 0 AND SUBSTR(N.CHAVE_ACESSO, 7, "
        "14) <> KAPRO.SO_NUMERO(E.CGC)) ORDER BY N.ID_NOTA_FISCAL");
    q->Execute();
    const auto texto = [&q](int c) {
      return q->Value(c).IsNullOrEmpty() ? std::string() : q->Value(c).AsString();
    };
    while (q->Next())
      notas.push_back({q->Value(0).AsInteger(), texto(1), texto(2), texto(3), texto(4), texto(5)});
  }
  db::Transaction tx(conn);
  for (const Nota& n : notas) {
    TNFe fe;
    fe.id_nota = n.Id;
    montarTx2NFe(conn, fe, {});
    // The key's first two digits are the issuer's state code. The query has already dropped notes
    // without a key, so there is text to cut.
    const std::string protocolo =
        n.Protocolo.empty() ? local::Protocolo(n.Chave.substr(0, 2), n.Ano, n.Id) : n.Protocolo;
    const std::string proc =
        local::NfeProc(XmlNFeDoTx2(TextoTx2(fe.NFe)), n.Chave, protocolo,
                       local::DataHoraAutoridade(n.Recebimento), n.Situacao == "G");
    conn.ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET NUMERO_PROTOCOLO = :P, DATA_AUTORIZACAO = "
        "NVL(DATA_AUTORIZACAO, DATA_EMISSAO), ARQUIVO_TX2 = :T, ARQUIVO_NFE = :X WHERE "
        "ID_NOTA_FISCAL = :ID",
        {Variant(protocolo), Variant(TextoTx2(fe.NFe)), Variant(proc), Variant(n.Id)});
  }
  tx.Commit();
}

}  // namespace kapro::edoc
