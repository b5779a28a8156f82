/*
 * Gives each test a private temporary database, a fixed date and recorded dialogs, then lets it
 * open the title list with chosen rows checked and read back what a run wrote. SetUp prepares the
 * data before the list exists, so a test calls AbreLista first and then acts through lista. The
 * readers query the same conn the list uses. For bar codes the stored PDF is rendered to an image
 * and scanned, so the check covers what is printed and not just the column values.
 */
#pragma once
// The whole demo (boleto titles 9101-9106 on their homologated accounts) with the title list
// of company 1, the dialogs recorded and the clock at 10/12/2026; helpers that read what the
// boleto runs stored.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/loader.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

namespace fs = std::filesystem;

// Collects standard output only, in blocks of up to 4096 bytes appended by length. The exit status
// is not reported, so a command that prints nothing yields an empty string.
inline std::string Saida(const std::string& comando) {
  std::string texto;
  FILE* p = ::popen(comando.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) texto.append(buf, n);
  ::pclose(p);
  return texto;
}

// The 44-digit bar code a digitable line stands for: bank and currency, check digit, factor
// and value, then the free field spread over the first three groups.
inline std::string CodigoDaLinha(const std::string& linha) {
  // Dots and spaces are dropped before positions are counted.
  std::string d;
  for (char c : linha)
    if (c >= '0' && c <= '9') d += c;
  // Any other digit count gives an empty result, including the empty text Linha returns for a
  // title without a line.
  if (d.size() != 47) return "";
  // The pieces add up to 4+1+14+5+10+10 = 44 digits. Positions 9, 20 and 31 are skipped because
  // they hold the check digits of the three groups, which the bar code does not carry.
  return d.substr(0, 4) + d.substr(32, 1) + d.substr(33, 14) + d.substr(4, 5) + d.substr(10, 10) +
         d.substr(21, 10);
}

class BoletosTitulo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    // The process id separates parallel test processes and the counter separates tests within one
    // process, so no two share a folder.
    static std::atomic<int> n{0};
    pasta = fs::temp_directory_path() /
            ("kapro-boletos-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(arquivo, opcoes);
    db::ConnectParams p;
    p.Database = arquivo;
    conn = database::OpenDatabase(p);
    conn->Session().User = "DEMO";
    conn->Session().Company = 1;
    // The fraction is the time of day: the connection's clock stands at noon, while the
    // environment's 0.6 is 14:24 on the same date.
    conn->SetClock([] { return TDateTime(EncodeDate(2026, 12, 10).Value + 0.5); });
    ambiente.now = TDateTime(EncodeDate(2026, 12, 10).Value + 0.6);
    ambiente.tempFolder = (pasta / "tmp").string() + "/";
    fs::create_directories(pasta / "tmp");
    // The boleto titles as the list shows them: with an accounting account and their original
    // due date.
    conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_EMPENHO = (SELECT MIN(CODIGO_EMPENHO) FROM "
        "KAPRO_GER.EMPENHO), DATA_VENCIMENTO_ORIGINAL = DATA_VENCIMENTO "
        "WHERE SEQUENCIAL_TITULO_RECEBER BETWEEN 9101 AND 9106");
    // The accounts of titles 9101-9105 in homologation for their species (the key recorded).
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
        "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, HOMOLOGADO) SELECT "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, '0' FROM "
        "KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER BETWEEN 9101 AND 9105");
  }
  void TearDown() override {
    // The list was built on *conn, so it goes before the connection, and the connection before the
    // server object. The folder is removed last, with an error code so that a failed delete does
    // not throw.
    lista.reset();
    conn.reset();
    servidor.reset();
    std::error_code e;
    fs::remove_all(pasta, e);
  }
  // The list of the boleto titles with the given ones marked.
  void AbreLista(std::initializer_list<double> marcados) {
    // Each call replaces the previous list. A number in marcados that the filter does not bring up
    // is skipped silently.
    lista = std::make_unique<TF_Titulo_Receber_Novo>(*conn);
    lista->FormShow();
    lista->Filtro.Empresa = 1;
    lista->Filtro.Campo = 0;
    lista->Filtro.Texto = "910";
    lista->Filtro.Liquidado = true;
    lista->AbreTitulos();
    data::DataSet& q = lista->Q_Titulo_Receber;
    // Stays true while the check marks are written and is cleared only after CommitUpdates.
    lista->vSelecao = true;
    for (q.First(); !q.Eof(); q.Next())
      for (double t : marcados)
        if (q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat() == t) {
          q.Edit();
          q.FieldByName("check").SetAsFloat(1);
          q.Post();
        }
    q.CommitUpdates();
    lista->vSelecao = false;
  }
  Variant Valor(const std::string& sql, std::vector<Variant> p = {}) {
    return conn->SelectValue(sql, p);
  }
  // The codes zbarimg reads from the newest stored boleto of the title.
  std::string BarrasGravadas(double titulo) {
    // Descending creation date puts the newest boleto in the first row, the one wanted here.
    const Variant pdf = Valor(
        "SELECT BOLETO_IMPRESSO FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T ORDER BY DATA_CRIACAO DESC",
        {Variant(titulo)});
    const fs::path arquivo = pasta / "gravado.pdf";
    {
      // The inner block closes the file before pdftoppm, a separate process, opens it.
      std::FILE* f = std::fopen(arquivo.c_str(), "wb");
      const std::string bytes = pdf.AsString();
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    // With -singlefile, pdftoppm adds only ".png" to this prefix and no page number, which gives
    // the name zbarimg reads below. Only page 1 is rendered.
    const std::string png = (pasta / "pagina").string();
    Saida("pdftoppm -r 300 -gray -png -f 1 -l 1 -singlefile '" + arquivo.string() + "' '" + png +
          "'");
    // In raw mode each code comes on its own line without its type, so the text ends in a newline;
    // it is empty when nothing is recognised.
    return Saida("zbarimg --quiet --raw '" + png + ".png' 2>/dev/null");
  }
  std::string Linha(double titulo) {
    const Variant v = Valor(
        "SELECT LINHA_DIGITAVEL_BOLETO FROM KAPRO_FIN.TITULO_RECEBER "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(titulo)});
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  int64_t Boletos(double titulo) {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
               "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
               {Variant(titulo)})
        .AsInteger();
  }
  // Messages come in ascending id order, and a title without any gives an empty vector.
  std::vector<std::string> Inconsistencias(double titulo) {
    std::vector<std::string> r;
    auto s = conn->Prepare(
        "SELECT MENSAGEM FROM KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T ORDER BY ID_TITULO_RECEB_INCONSISTENCIA");
    s->SetParam(0, Variant(titulo));
    s->Execute();
    while (s->Next()) r.push_back(s->AsString(0));
    return r;
  }

  fs::path pasta;
  std::unique_ptr<db::testing::TestDatabase> servidor;
  std::unique_ptr<db::Connection> conn;
  ui::RecordingDialogs dialogos;
  // Declared after dialogos, which it refers to, so it is destroyed first; ambiente and
  // ambienteAtivo follow the same order.
  ui::ScopedDialogs escopo{dialogos};
  ui::FixedEnvironment ambiente;
  ui::ScopedEnvironment ambienteAtivo{ambiente};
  std::unique_ptr<TF_Titulo_Receber_Novo> lista;
};

}  // namespace kapro::teste
