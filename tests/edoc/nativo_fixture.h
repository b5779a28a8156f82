/*
 * Sets up a temporary database and configuration folder with load list 4200 selected, for tests to
 * drive the native manager. A test calls Abre or AbreSimulado first, since tela is null until
 * then. It then marks notes, runs a manager operation and reads the outcome back from the note's
 * row and the log.
 */
#pragma once
// The native manager over the demo's load list on the simulated fiscal component.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <filesystem>

#include "core/format.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/componente_simulado.h"
#include "edoc/documentos_edoc.h"
#include "edoc/modos_contingencia.h"
#include "edoc/texto_edoc.h"
#include "framework/app/exports.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "prints/duplicatas/sql_duplicatas.h"
#include "prints/outgoing/chamador.h"
#include "tests/billing/fake_smtp.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace nativo_teste {

namespace fs = std::filesystem;

// The last digit checks the other 43: changing one without recomputing it gets the note rejected
// with code 253.
const std::string kChave4201 = "35251211222333000181550010000042011104242015";
const std::string kChave4202 = "35251211222333000181550010000042021104242020";

class Nativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  Nativo()
      : pasta(base.Pasta / "componentes"),
        destino(base.Pasta / "destinatario"),
        configuracao("KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()),
        temporario("TMPDIR", base.Pasta.string()) {
    fs::create_directories(pasta);
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'T'");
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
  }
  // The manager over load list 4200 with nfeConfig.ini holding `ini`.
  void Abre(const std::string& ini) {
    // Written before the manager exists, because its constructor reads this file.
    WriteFileBytes(pasta / "nfeConfig.ini", ini);
    tela = std::make_unique<TF_eDoc_Nativo>(*base.Conn);
    edoc::configurarNFe(*tela->spdNFe);
    // Zeroed after construction, which loads the consultation interval from the ini; earlier
    // values would be overwritten.
    tela->FEsperaPrimeiraConsulta = 0;
    tela->FIntervaloConsultaSefaz = 0;
    // A failed ASSERT here leaves only Abre; the calling test carries on.
    ASSERT_TRUE(tela->PreparaRomaneio());
  }
  // Text in extra without its own section header falls under [Componente].
  void AbreSimulado(const std::string& extra = "") {
    Abre("[Componente]\nImplementacao=Simulado\nAmbiente=1\nDiretorioXmlDestinatario=" +
         destino.string() + "\n" + extra);
  }
  // Throws std::bad_cast unless the open manager runs the simulated service. Fetch it again after
  // reopening, which replaces the manager.
  edoc::TServicoNFeSimulado& Simulado() {
    return dynamic_cast<edoc::TServicoNFeSimulado&>(tela->spdNFe->Servico());
  }
  void Marca(const std::vector<int>& ids) { MarcaNotas(tela->Q_Romaneio, ids); }
  std::string Coluna(const char* coluna, int id) {
    return base.Valor(std::string("SELECT ") + coluna +
                      " FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " + std::to_string(id));
  }
  // Text matches as a substring, but colour must be equal on that same line.
  bool LogTem(const std::string& texto, int cor) {
    for (const auto& l : tela->Log())
      if (l.Texto.find(texto) != std::string::npos && l.Cor == cor) return true;
    return false;
  }

  // Declared first because the paths and environment variables below are initialised from
  // base.Pasta; tela, last, is destroyed before everything it uses.
  BaseEdoc base;
  fs::path pasta, destino;
  VariavelAmbiente configuracao, temporario;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc_Nativo> tela;
};

}  // namespace nativo_teste
}  // namespace kapro::teste
