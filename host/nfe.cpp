// erp-host nfe DB NOTA... [--tx2 FILE] [--xml FILE] [--enviar] [--user NAME]: the NF-e of the
// notes as the server-mode manager builds them: each note's TX2 block (to FILE, the blocks one
// after the other), its NF-e 4.00 XML as the local e-document server makes it and, with the
// official schemas installed, the schema's verdict and then the authority's rules'. With --enviar
// each note is sent to its company's e-document server as the manager sends it: its key, the answer
// and the situation stored.
#include <iostream>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "edoc/envio_nfe.h"
#include "edoc/esquema_nfe.h"
#include "edoc/nfe_xml.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_nfe.h"
#include "host/commands.h"
#include "host/database.h"

namespace kapro::host {

namespace {

int Envia(db::Connection& conn, const std::vector<double>& notas, std::ostream& out) {
  edoc::OpcoesTx2 opcoes;
  edoc::LeCsrt(opcoes);
  int falhas = 0;
  for (double id : notas) {
    out << FormatFloat("0", id) << " ";
    try {
      const Variant empresa = conn.SelectValue(
          "SELECT CODIGO_EMPRESA FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
          {Variant(id)});
      if (empresa.IsNullOrEmpty()) throw Exception("não há NF-e " + FormatFloat("0", id));
      edoc::ClienteEdoc cliente;
      cliente.Configura(edoc::ConfiguracaoServidorEmpresa(conn, empresa.AsFloat()));
      const edoc::EnvioNFe e = edoc::EnviaNFe(conn, cliente, static_cast<int64_t>(id), opcoes);
      out << e.chave << " " << e.resposta << " situacao " << e.situacao << "\n";
      if (e.situacao != "A") ++falhas;
    } catch (const std::exception& e) {
      out << "falha: " << e.what() << "\n";
      ++falhas;
    }
  }
  return falhas == 0 ? 0 : 1;
}

}  // namespace

int Nfe(const std::vector<std::string>& args, std::ostream& out) {
  std::vector<std::string> positional;
  std::string tx2, xml, user;
  bool enviar = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--tx2")
      tx2 = value();
    else if (a == "--xml")
      xml = value();
    else if (a == "--enviar")
      enviar = true;
    else if (a == "--user")
      user = value();
    else if (a.rfind("--", 0) == 0)
      throw UsageError("opção desconhecida para nfe: " + a);
    else
      positional.push_back(a);
  }
  if (positional.size() < 2) throw UsageError("nfe recebe DB e uma ou mais chaves de NOTA");
  std::vector<double> notas;
  for (size_t i = 1; i < positional.size(); ++i) {
    double id = 0;
    if (!TryStrToFloat(positional[i], id) || id <= 0)
      throw UsageError("nfe recebe chaves de notas (números): " + positional[i]);
    notas.push_back(id);
  }
  std::unique_ptr<db::Connection> conn = OpenDeskSession(positional[0], user);
  if (enviar) return Envia(*conn, notas, out);
  std::string textos, documentos;
  const bool valida = edoc::EsquemasNFeDisponiveis();
  int falhas = 0;
  for (double id : notas) {
    TNFe fe;
    fe.id_nota = static_cast<int64_t>(id);
    edoc::OpcoesTx2 opcoes;
    edoc::LeCsrt(opcoes);
    edoc::montarTx2NFe(*conn, fe, opcoes);
    const std::string bloco = edoc::TextoTx2(fe.NFe);
    const std::string documento = edoc::XmlNFeDoTx2(bloco);
    textos += bloco;
    documentos += documento + "\n";
    out << FormatFloat("0", id) << " " << fe.chave_acesso;
    if (valida) {
      const std::string falha = edoc::ValidaEsquemaNFe(documento);
      out << (falha.empty() ? " esquema OK" : " esquema: " + falha);
      // Then the authority's rules, as the local server checks them.
      std::string cStat;
      const std::string regra =
          falha.empty()
              ? edoc::local::RegrasNFe(documento, cStat, edoc::local::Agora("%Y-%m-%dT%H:%M:%S"))
              : "";
      if (falha.empty()) out << (regra.empty() ? " regras OK" : " regras: " + cStat + " " + regra);
      if (!falha.empty() || !regra.empty()) ++falhas;
    } else {
      out << " esquema não verificado (esquemas oficiais ausentes em " << edoc::PastaEsquemasNFe()
          << ")";
    }
    out << "\n";
  }
  if (!tx2.empty()) WriteFileBytes(tx2, textos);
  if (!xml.empty()) WriteFileBytes(xml, documentos);
  return falhas == 0 ? 0 : 1;
}

}  // namespace kapro::host
