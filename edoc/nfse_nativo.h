#pragma once
// The NFS-e of the native manager: the same server operations and RPS layouts as TNFSeEdoc,
// with the user's printer, the resolve and discard naming the company's own city, and the RPS
// sent even when its copy cannot be stored.
#include "edoc/nfse_edoc.h"

namespace kapro {

class TNFSeNativo : public TNFSeEdoc {
 public:
  TNFSeNativo(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade, Log log);

  // "IMPRESSORA=" + the user's printer when the user's preference is neither 0 nor 1.
  std::string linhaImpressora() override;

 protected:
  std::string CidadeResolucao() const override { return cidade_; }
  std::string CidadeDescarte() const override { return cidade_; }
};

}  // namespace kapro
