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
  virtual ~TNFSeEdoc() = default;

  // "E": every note in typing, "R": every note in processing; one to fifty notes.
  void validaSelecaoNFe(const std::vector<int64_t>& notas, const std::string& operacao);
  void gerenciaEnvioNFSe(const std::vector<int64_t>& notas);
  void gerenciaResolucaoNFSe(const std::vector<int64_t>& notas);

  void enviarLoteNFSe(const std::vector<int64_t>& notas);
  void resolverNFSe(const std::vector<int64_t>& notas);
  // The note's RPS block, from "INCLUIRRPS" to "SALVARRPS" (the general layout, standard
  // "TecnoNFSe"), or Birigui's, followed by the note's invoices (two titles or more) and its
  // services; with the print data, the printer line and the recipients' e-mail lines. Stored
  // as the note's ARQUIVO_TX2.
  std::vector<std::string> gerarNFSe(int64_t id);
  // The city of Birigui has a layout of its own (the name in any letter case).
  bool layoutBirigui() const;
  // "NumeroFatura=...|ValorTotalLiquido=...|DataVencimentoFatura=...|PrestacaoServ=xxxxx|
  // ValorExtenso=...|EndCobranca=..." of the note's receivable titles; empty without any.
  std::string dadosImpressaoNFSe(int64_t id);
  // "IMPRESSORA=" + `impressora` when it is not blank.
  virtual std::string linhaImpressora();
  // A consult row, its fields in the order the consult asks for them.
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

 protected:
  // The city the resolve and the discard name at the server.
  virtual std::string CidadeResolucao() const { return "BiriguiSP"; }
  virtual std::string CidadeDescarte() const { return "Birigui"; }
  // A failure to store the RPS as the note's TX2 stops its send (else it is ignored).
  bool tx2Obrigatorio_ = true;
  // A cancelled RPS's result line in green (else with its code, in black).
  bool canceladaEmVerde_ = true;
  // The RPS lines kept in the note's ARQUIVO_TX2 and committed; a failure raises.
  void gravarTx2(int64_t id, const std::vector<std::string>& linhas);
  db::Connection& conn_;
  std::string cidade_;

 private:
  std::string Consulta(const std::string& filtro, const std::string& visao = "visao");
  void Grava(const std::string& sql, const std::vector<Variant>& parametros,
             const std::string& falha);
  // The note in processing ('P'), sent by the logged-on user (bound, never part of the text).
  void MarcaEmProcessamento(int64_t id);
  // A note cancelled at the server: its database cancellation (KAPRO_NFE.PKG_NOTA_FISCAL.
  // CANCELAR_NFE) unless one has run (a cancellation made on the tab), in the caller's
  // transaction; the stored justification, else "Erro na Digitação da Nota Fiscal".
  void cancelarNFSeBanco(int64_t id, const Variant& data);
  // The NF-e's result line of the answer, with the word "NFS-e".
  void exibirResultadoNFSe(const TRetornoManager& r);
  // The note's situation letter, trimmed.
  std::string SituacaoNota(int64_t id);

  const edoc::ClienteEdoc& cliente_;
  Log log_;
};

}  // namespace kapro
