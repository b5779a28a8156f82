#pragma once
// The NFS-e of the native manager: the same server operations as TNFSeEdoc, with the RPS of the
// municipality's layout (the general one, or Birigui's own with its invoices and service lines),
// the note's print data, its e-mail recipients and the user's printer, and the resolve and
// discard naming the company's own city. A failing note of a resolve is logged and the next
// one follows.
#include "edoc/nfse_edoc.h"

namespace kapro {

class TNFSeNativo : public TNFSeEdoc {
 public:
  TNFSeNativo(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade, Log log);

  // "INCLUIRRPS" ... "SALVARRPS" (and, in Birigui, the invoices and service lines), stored in
  // the note's ARQUIVO_TX2 (a failure to store it is ignored).
  std::vector<std::string> gerarNFSe(int64_t id) override;
  // "NumeroFatura=...|ValorTotalLiquido=...|DataVencimentoFatura=...|PrestacaoServ=xxxxx|
  // ValorExtenso=...|EndCobranca=..." of the note's receivable titles; empty without any.
  std::string dadosImpressaoNFSe(int64_t id);
  // "IMPRESSORA=" + the user's printer when the user's preference is neither 0 nor 1.
  std::string linhaImpressora();

 protected:
  std::string CidadeResolucao() const override { return cidade_; }
  std::string CidadeDescarte() const override { return cidade_; }
};

}  // namespace kapro
