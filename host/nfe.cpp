// erp-host nfe DB NOTA... [--tx2 FILE] [--xml FILE] [--enviar] [--user NAME]: the NF-e of the
// notes as the server-mode manager builds them: each note's TX2 block (to FILE, the blocks one
// after the other), its NF-e 4.00 XML as the local e-document server makes it and, with the
// official schemas installed, the schema's verdict; with --enviar the notes are sent from the
// manager as a user who selects them and confirms, and each note's key, the server's answer and
// the situation stored are printed.
#include <QApplication>
#include <iostream>

#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/esquema_nfe.h"
#include "edoc/nfe_xml.h"
#include "edoc/tx2_nfe.h"
#include "framework/db/clausula_in.h"
#include "host/commands.h"
#include "host/database.h"
#include "host/sem_tela.h"

namespace kapro::host {

namespace {

std::string Texto(db::Connection& conn, const std::string& sql, double id) {
  const Variant v = conn.SelectValue(sql, {Variant(id)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Sends the notes from the manager over their load lists, only these selected.
void Envia(db::Connection& conn, const std::vector<double>& notas, std::ostream& out) {
  LimpaClausulaIn(conn, 14);
  for (double id : notas)
    InsereClausulaIn(conn, 14,
                     conn.SelectValue("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                                      "ID_NOTA_FISCAL = :ID",
                                      {Variant(id)}));
  TF_eDoc tela(conn);
  if (!tela.PreparaRomaneio()) throw std::runtime_error("Nenhuma nota a enviar.");
  data::Query& q = tela.Q_Romaneio;
  for (q.First(); !q.Eof(); q.Next()) {
    const double id = q.FieldByName("ID_NOTA_FISCAL").AsFloat();
    q.Edit();
    q.FieldByName("SEL").SetValue(
        Variant(std::find(notas.begin(), notas.end(), id) != notas.end() ? 1 : 0));
    q.Post();
  }
  tela.gerenciaEnvioNFe(tela.selecionarNFe());
  for (const auto& l : tela.Log()) out << l.Texto << "\n";
}

}  // namespace

int Nfe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  std::string tx2, xml, user;
  bool enviar = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++k];
    };
    if (a == "--tx2")
      tx2 = value();
    else if (a == "--xml")
      xml = value();
    else if (a == "--user")
      user = value();
    else if (a == "--enviar")
      enviar = true;
    else if (a.rfind("--", 0) == 0)
      throw UsageError("unknown option for nfe: " + a);
    else
      positional.push_back(a);
  }
  if (positional.size() < 2) throw UsageError("nfe takes DB and one or more NOTA ids");
  std::vector<double> notas;
  for (size_t i = 1; i < positional.size(); ++i) {
    double id = 0;
    if (!TryStrToFloat(positional[i], id) || id <= 0)
      throw UsageError("nfe takes note ids (numbers): " + positional[i]);
    notas.push_back(id);
  }
  std::unique_ptr<db::Connection> conn = OpenSession(positional[0], user);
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
      if (!falha.empty()) ++falhas;
    }
    out << "\n";
  }
  if (!tx2.empty()) WriteFileBytes(tx2, textos);
  if (!xml.empty()) WriteFileBytes(xml, documentos);
  if (enviar) {
    int argc = 1;
    char nome[] = "erp-host";
    char* argv[] = {nome, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilenciaPluginSemTela();
    NinguemResponde ninguem(err);
    Envia(*conn, notas, out);
    for (double id : notas)
      out << FormatFloat("0", id) << " "
          << Texto(*conn, "SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I",
                   id)
          << " "
          << Texto(*conn, "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I",
                   id)
          << "\n";
    if (ninguem.Falhou()) return 1;
  }
  return falhas == 0 ? 0 : 1;
}

}  // namespace kapro::host
