// erp-host emitir-boletos DB SEQUENCIAL_TITULO_RECEBER... [--pdf FILE] [--email]
#include <QApplication>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "host/commands.h"
#include "host/database.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro::host {

namespace {

// The run's merged boletos copied to `destino` through a file beside it and a rename.
void GravaPdf(const std::string& juntado, const std::string& destino) {
  const std::string temporario = destino + ".tmp";
  std::filesystem::copy_file(juntado, temporario,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(juntado);
  std::filesystem::rename(temporario, destino);
}

}  // namespace

int EmitirBoletos(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  std::string pdf;
  bool email = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--pdf") {
      if (k + 1 >= args.size()) throw UsageError("--pdf needs a value");
      pdf = args[++k];
    } else if (a == "--email") {
      email = true;
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("unknown option for emitir-boletos: " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < 2)
    throw UsageError("emitir-boletos takes DB SEQUENCIAL_TITULO_RECEBER... [--pdf FILE] [--email]");
  const std::vector<double> titulos = TitulosReceber(positional);

  const auto app = AplicacaoSemTela();
  auto sessao = OpenSession(positional[0]);
  TF_eDocImpressaoBoleto f(*sessao);
  f.ImpressaoBoletoPelaTelaTituloReceber = true;
  f.Imprimir = 0;
  f.Aviso = [&](const std::string& aviso) { err << "aviso: " << aviso << "\n"; };
  // Nothing is shown on this console: the merged file of the run's final print is kept.
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  LimpaClausulaIn(*sessao, 10);
  for (double t : titulos) InsereClausulaIn(*sessao, 10, Variant(t));
  const TDateTime hoje{std::floor(ui::Env().Now().Value)};
  bool ok = false;
  try {
    ok = f.GerarBoleto("M", "N", 0, hoje, "", false, email, false);
  } catch (const std::exception& e) {
    LimpaClausulaIn(*sessao, 10);
    err << "erp-host: " << e.what() << "\n";
    return 1;
  }
  LimpaClausulaIn(*sessao, 10);
  for (const ResultadoTituloBoleto& r : f.Resultados()) {
    out << FloatToStr(r.SequencialTitulo) << "\t" << r.NumeroTitulo << "\t";
    if (r.Recusa.empty()) {
      out << r.NossoNumero << "\t" << r.LinhaDigitavel << "\t"
          << (r.Reaproveitado ? "reaproveitado" : "emitido") << "\n";
    } else {
      out << "recusado\t" << r.Recusa << "\n";
      for (const std::string& d : r.Divergencias) out << "\t\tdivergência: " << d << "\n";
    }
  }
  if (!pdf.empty() && !f.ArquivoJuntado().empty()) {
    GravaPdf(f.ArquivoJuntado(), pdf);
    out << "saved " << pdf << "\n";
  }
  out << f.MensagemFinal() << "\n";
  return ok ? 0 : 1;
}

}  // namespace kapro::host
