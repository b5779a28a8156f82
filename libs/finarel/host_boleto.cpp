#include "libs/finarel/host_boleto.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/saida_host.h"
#include "framework/db/clausula_in.h"
#include "framework/forms/boleto_impressao.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro {
namespace {

// The run's merged boletos copied to `destino`, which appears whole or not at all.
void GravaPdf(const std::string& juntado, const std::string& destino) {
  WriteFileBytes(destino, ReadFileBytes(juntado));
  std::filesystem::remove(juntado);
}

// The title screens hand a title to the worker only when its boleto is released: its account
// and species homologated with the bank, and its electronic invoice transmitted. A refused title
// is told by the warning the check showed; a title that does not exist is the worker's to tell.
std::vector<double> Liberados(db::Connection& sessao, std::span<const double> titulos,
                              ui::RecordingDialogs& dialogos,
                              std::map<double, std::vector<std::string>>& recusas) {
  std::vector<double> liberados;
  for (double t : titulos) {
    const size_t avisos = dialogos.Messages().size();
    if (BoletoLiberadoImpressao(sessao, "V", t) || dialogos.Messages().size() == avisos) {
      liberados.push_back(t);
      continue;
    }
    const Variant numero = sessao.SelectValue(
        "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(t)});
    recusas[t] = {FloatToStr(t) + "\t" + (numero.IsNullOrEmpty() ? "" : numero.AsString()) +
                  "\t\t\trecusado\t" + dialogos.Messages().back().text};
  }
  return liberados;
}

// The released titles go to the worker under key 10 of the list table, cleared again whatever
// happens; the lines of every title follow in key order, with the count of the whole call.
bool EmiteBoletos(std::span<const double> titulos, const std::string& pdf, bool email,
                  LinhaEmissaoHost linha, void* contexto) {
  db::Connection& sessao = DataModule_Library->Database1;
  auto escreve = [&](int tipo, const std::string& texto) { linha(tipo, texto.c_str(), contexto); };
  // The titles' rows in key order, under the header naming their columns.
  auto escreveTitulos = [&](const std::map<double, std::vector<std::string>>& linhas) {
    if (linhas.empty()) return;
    escreve(0, CabecalhoSaida("título",
                              {"número", "nosso número", "linha digitável", "situação", "motivo"}));
    for (const auto& [titulo, textos] : linhas)
      for (const std::string& texto : textos) escreve(0, texto);
  };
  TF_eDocImpressaoBoleto f(sessao);
  f.ImpressaoBoletoPelaTelaTituloReceber = true;
  f.Imprimir = 0;
  f.Aviso = [&](const std::string& aviso) { escreve(1, aviso); };
  // Nobody sees these dialogs: the merged file of the run's final print is kept.
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  std::map<double, std::vector<std::string>> linhas;
  const std::vector<double> liberados = Liberados(sessao, titulos, dialogos, linhas);
  int emitidos = 0, reaproveitados = 0, recusados = static_cast<int>(linhas.size());
  bool ok = linhas.empty();
  if (!liberados.empty()) {
    LimpaClausulaIn(sessao, 10);
    for (double t : liberados) InsereClausulaIn(sessao, 10, Variant(t));
    const TDateTime hoje{std::floor(ui::Env().Now().Value)};
    try {
      ok = f.GerarBoleto("M", "N", 0, hoje, "", false, email, false) && ok;
    } catch (...) {
      LimpaClausulaIn(sessao, 10);
      escreveTitulos(linhas);
      throw;
    }
    LimpaClausulaIn(sessao, 10);
  }
  for (const ResultadoTituloBoleto& r : f.Resultados()) {
    std::vector<std::string>& textos = linhas[r.SequencialTitulo];
    const std::string inicio = FloatToStr(r.SequencialTitulo) + "\t" + r.NumeroTitulo + "\t";
    if (r.Recusa.empty()) {
      textos.push_back(inicio + r.NossoNumero + "\t" + r.LinhaDigitavel + "\t" +
                       (r.Reaproveitado ? "reaproveitado" : "emitido") + "\t");
    } else {
      textos.push_back(inicio + "\t\trecusado\t" + r.Recusa);
      for (const std::string& d : r.Divergencias)
        textos.push_back(inicio + "\t\tdivergência\t" + d);
    }
    emitidos += r.Emitido;
    reaproveitados += r.Reaproveitado;
    recusados += !r.Recusa.empty();
  }
  escreveTitulos(linhas);
  if (!pdf.empty() && !f.ArquivoJuntado().empty()) {
    GravaPdf(f.ArquivoJuntado(), pdf);
    escreve(0, "gravado " + pdf);
  }
  escreve(0, std::to_string(emitidos) + " boleto(s) gerado(s), " + std::to_string(reaproveitados) +
                 " reaproveitado(s), " + std::to_string(recusados) + " título(s) recusado(s).");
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
