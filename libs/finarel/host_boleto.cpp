#include "libs/finarel/host_boleto.h"

#include <cmath>
#include <filesystem>
#include <span>
#include <string>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/format.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro {
namespace {

// The run's merged boletos copied to `destino` through a file beside it and a rename.
void GravaPdf(const std::string& juntado, const std::string& destino) {
  const std::string temporario = destino + ".tmp";
  std::filesystem::copy_file(juntado, temporario,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(juntado);
  std::filesystem::rename(temporario, destino);
}

// The titles go to the worker under key 10 of the list table, cleared again whatever happens.
bool EmiteBoletos(std::span<const double> titulos, const std::string& pdf, bool email,
                  LinhaEmissaoHost linha, void* contexto) {
  db::Connection& sessao = DataModule_Library->Database1;
  auto escreve = [&](int tipo, const std::string& texto) { linha(tipo, texto.c_str(), contexto); };
  TF_eDocImpressaoBoleto f(sessao);
  f.ImpressaoBoletoPelaTelaTituloReceber = true;
  f.Imprimir = 0;
  f.Aviso = [&](const std::string& aviso) { escreve(1, aviso); };
  // Nobody sees these dialogs: the merged file of the run's final print is kept.
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  LimpaClausulaIn(sessao, 10);
  for (double t : titulos) InsereClausulaIn(sessao, 10, Variant(t));
  const TDateTime hoje{std::floor(ui::Env().Now().Value)};
  bool ok = false;
  try {
    ok = f.GerarBoleto("M", "N", 0, hoje, "", false, email, false);
  } catch (...) {
    LimpaClausulaIn(sessao, 10);
    throw;
  }
  LimpaClausulaIn(sessao, 10);
  for (const ResultadoTituloBoleto& r : f.Resultados()) {
    const std::string inicio = FloatToStr(r.SequencialTitulo) + "\t" + r.NumeroTitulo + "\t";
    if (r.Recusa.empty()) {
      escreve(0, inicio + r.NossoNumero + "\t" + r.LinhaDigitavel + "\t" +
                     (r.Reaproveitado ? "reaproveitado" : "emitido"));
    } else {
      escreve(0, inicio + "recusado\t" + r.Recusa);
      for (const std::string& d : r.Divergencias) escreve(0, "\t\tdivergência: " + d);
    }
  }
  if (!pdf.empty() && !f.ArquivoJuntado().empty()) {
    GravaPdf(f.ArquivoJuntado(), pdf);
    escreve(0, "gravado " + pdf);
  }
  escreve(0, f.MensagemFinal());
  return ok;
}

}  // namespace
}  // namespace kapro

int Ex_Host_EmitirBoletos(const double* titulos, int quantidade, const char* pdf, bool email,
                          LinhaEmissaoHost linha, void* contexto) {
  try {
    return kapro::EmiteBoletos(
               std::span(titulos, static_cast<size_t>(quantidade > 0 ? quantidade : 0)),
               pdf ? pdf : "", email, linha, contexto)
               ? 0
               : 1;
  } catch (const std::exception& e) {
    linha(2, e.what(), contexto);
  } catch (...) {
    linha(2, "Erro desconhecido ao emitir os boletos", contexto);
  }
  return 1;
}
