#pragma once
// The service invoices (NFS-e) of KAPRO_NFE.NOTA_FISCAL through the e-document server: a batch
// of RPS sent, each answer line followed to the note's situation (an RPS the server already
// holds is found by its number and series), the resolve by integration id or RPS, the discard
// and the e-mail re-send. Every step is written to the caller's log.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/servidor_edoc.h"

namespace kapro {

namespace db {
class Connection;
}

class TNFSeEdoc {
 public:
  using Log = std::function<void(const std::string& texto, int cor)>;
  // `cidade`: the company's city, as the server names it ("BIRIGUI" takes its own layout).
  TNFSeEdoc(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade, Log log);

  // "E": every note in typing, "R": every note in processing; one to fifty notes.
  void validaSelecaoNFe(const std::vector<int64_t>& notas, const std::string& operacao);
  void gerenciaEnvioNFSe(const std::vector<int64_t>& notas);
  void gerenciaResolucaoNFSe(const std::vector<int64_t>& notas);

  void enviarLoteNFSe(const std::vector<int64_t>& notas);
  void resolverNFSe(const std::vector<int64_t>& notas);
  // The note's RPS block, from "INCLUIRRPS" to "SALVARRPS"; Birigui's layout follows it with
  // the note's invoices (two titles or more) and its services.
  std::vector<std::string> gerarNFSe(int64_t id);
  // The city of Birigui has a layout of its own (the name in any letter case).
  bool layoutBirigui() const;
  TRetornoManager lerRetornoNFSe(const std::string& linha);
  void gerenciaResultadoNFSe(const TRetornoManager& r);
  void descartarNFSe(int64_t id);
  std::string obterHandleNFSe(int64_t id);
  std::string consultarNFSeExistente(const std::string& linha);
  std::string consultarNFSeRps(const std::string& cnpj, const std::string& rps,
                               const std::string& serie);
  std::string consultarNFSeIntegracao(const std::string& id);
  std::string consultarNFSeHandle(const std::string& handle);
  static bool nfseLocalizada(const std::string& resposta);
  // Shown for each RPS the server received, with that RPS's own note number: the user types
  // the key the city hall gave the note. Unset: nothing is asked.
  std::function<void(const std::string& numero)> informaChave;
  // The printer the server prints each RPS on ("IMPRESSORA=" line); empty: its default.
  std::string impressora;

  // One e-mail request per billing address of the recipient entity.
  void enviarEmailNFSe(int64_t id, const std::string& nome, const std::string& numero,
                       int64_t entidade);

 private:
  std::string Consulta(const std::string& filtro, const std::string& visao = "visao");
  std::vector<std::string> gerarNFSeBirigui(int64_t id);
  // The block stored as the note's TX2, returned.
  std::vector<std::string> gravarTx2(int64_t id, const std::vector<std::string>& linhas);
  void Grava(const std::string& sql, int64_t id, const std::string& falha);

  db::Connection& conn_;
  const edoc::ClienteEdoc& cliente_;
  std::string cidade_;
  Log log_;
};

}  // namespace kapro
