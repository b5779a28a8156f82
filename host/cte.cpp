// erp-host cte DB ID_CTE... [--tx2 FILE] [--xml FILE] [--enviar] [--user NAME]: the CT-e of the
// freight bills as the manager builds their texts, each one's CT-e 4.00 XML as the local
// e-document server makes it and the schemas' verdict (the CT-e's and its road modal's). With
// --enviar each text is posted to its company's e-document server (a document the authority
// answered is refused first), its situation printed and an authorisation stored. The run itself is
// shared with erp-host mdfe.
#include <iostream>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "edoc/envio_nfe.h"
#include "edoc/situacao_cte.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_cte.h"
#include "edoc/tx2_cte_xml.h"
#include "host/commands.h"
#include "host/database.h"
#include "platform/net/http.h"

namespace kapro::host {

namespace {

struct Pedido {
  std::string Banco, Tx2, Xml, Usuario;
  std::vector<double> Ids;
  bool Enviar = false;
};

Pedido LePedido(const std::string& comando, const std::vector<std::string>& args) {
  Pedido p;
  std::vector<std::string> posicionais;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto valor = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--tx2")
      p.Tx2 = valor();
    else if (a == "--xml")
      p.Xml = valor();
    else if (a == "--enviar")
      p.Enviar = true;
    else if (a == "--user")
      p.Usuario = valor();
    else if (a.rfind("--", 0) == 0)
      throw UsageError("opção desconhecida para " + comando + ": " + a);
    else
      posicionais.push_back(a);
  }
  if (posicionais.size() < 2) throw UsageError(comando + " recebe DB e um ou mais identificadores");
  p.Banco = posicionais[0];
  for (size_t i = 1; i < posicionais.size(); ++i) {
    double id = 0;
    if (!TryStrToFloat(posicionais[i], id) || id <= 0)
      throw UsageError(comando +
                       " recebe identificadores de documento (números): " + posicionais[i]);
    p.Ids.push_back(id);
  }
  return p;
}

// Posts the text to the company's server and consults its key: true when authorised.
bool Envia(db::Connection& conn, const ModeloDocumento& modelo, double id, const std::string& texto,
           const std::string& chave, std::ostream& out) {
  modelo.RecusaReenvio(conn, static_cast<int64_t>(id));
  const Variant empresa = conn.SelectValue(modelo.SqlEmpresa, {Variant(id)});
  edoc::ClienteEdoc cliente;
  cliente.Configura(edoc::ConfiguracaoServidorEmpresa(conn, empresa.AsFloat()));
  const std::string rota = "/ManagerAPIWeb/" + modelo.Rota;
  cliente.Post(rota + "/envia", {{"arquivo", "Formato=tx2\r\n" + texto}});
  const std::string linha =
      edoc::Trim(cliente.Get(rota +
                             "/consulta?limite=1&Campos=situacao,cstat,motivo,"
                             "nprotenvio,dtautorizacao&Filtro=chave=" +
                             net::FormEncode(chave)));
  out << " " << linha;
  const std::vector<std::string> campos = edoc::Campos(linha, cliente.Delimitador());
  if (campos.size() < 4 || campos[0] != "AUTORIZADA") return false;
  TRetornoManager r;
  r.id_documento = id;
  r.situacao = "A";
  r.protocolo = campos[3];
  if (campos.size() > 4) r.dataAutorizacao = edoc::Trim(campos[4]);
  modelo.Autorizado(conn, r);
  return true;
}

}  // namespace

int ExecutaDocumentos(const std::string& comando, const std::vector<std::string>& args,
                      const ModeloDocumento& modelo, std::ostream& out) {
  const Pedido p = LePedido(comando, args);
  std::unique_ptr<db::Connection> conn = OpenDeskSession(p.Banco, p.Usuario);
  std::string textos, documentos;
  int falhas = 0;
  for (double id : p.Ids) {
    out << FormatFloat("0", id);
    try {
      const auto [texto, chave] = modelo.Texto(*conn, static_cast<int64_t>(id));
      const std::string documento = modelo.Xml(texto);
      textos += texto;
      documentos += documento + "\n";
      out << " " << chave;
      if (modelo.Valida) {
        const std::vector<std::string> erros = modelo.Valida(documento);
        out << (erros.empty() ? " esquema OK" : " esquema:");
        for (const std::string& e : erros) out << "\n  " << e;
        if (!erros.empty()) ++falhas;
      } else {
        out << " esquema não verificado (esquemas oficiais ausentes em " << modelo.Esquemas << ")";
      }
      if (p.Enviar && !Envia(*conn, modelo, id, texto, chave, out)) ++falhas;
      out << "\n";
    } catch (const std::exception& e) {
      out << " falha: " << e.what() << "\n";
      ++falhas;
    }
  }
  // Only what was built: a run whose documents were all refused leaves no file behind.
  if (!p.Tx2.empty() && !textos.empty()) WriteFileBytes(p.Tx2, textos);
  if (!p.Xml.empty() && !documentos.empty()) WriteFileBytes(p.Xml, documentos);
  return falhas == 0 ? 0 : 1;
}

int Cte(const std::vector<std::string>& args, std::ostream& out) {
  ModeloDocumento m;
  m.Rota = "cte";
  m.SqlEmpresa = "SELECT CODIGO_EMPRESA FROM KAPRO_FIS.CTE WHERE ID_CTE = :ID";
  m.Texto = [](db::Connection& conn, int64_t id) {
    edoc::OpcoesTx2 opcoes;
    edoc::LeCsrt(opcoes);
    edoc::TCTe cte;
    cte.id_cte = id;
    edoc::gerarTX2CTe(conn, cte, opcoes);
    return std::make_pair(edoc::TextoTx2(cte.CTe), cte.chave_acesso);
  };
  m.Xml = edoc::XmlCTeDoTx2;
  if (edoc::EsquemasCTeDisponiveis()) m.Valida = edoc::ValidaEsquemaCTe;
  m.Esquemas = edoc::PastaEsquemasCTe();
  m.Autorizado = edoc::setarSituacaoCTeAutorizado;
  m.RecusaReenvio = edoc::recusaReenvioCTe;
  return ExecutaDocumentos("cte", args, m, out);
}

}  // namespace kapro::host
