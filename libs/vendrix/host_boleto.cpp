/*
 * Turns a list of stored receivable titles into boletos, as one PDF or as separate PNG pictures,
 * and reports the results through a callback. One prepared query is executed again for each title;
 * its row is checked, the issuing form's own code fills the title, and the resulting page form is
 * drawn to the output. Failures travel as exceptions up to the exported function, which turns them
 * into a line of kind 2 and a return of 1. The first failure ends the run, so later titles aren't
 * attempted.
 */
#include "libs/vendrix/host_boleto.h"

#include <QPainter>
#include <QString>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "boleto/bkTexto.h"
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/larguras_boleto.h"
#include "boleto/saida/bkPreencherBoleto.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/saida_host.h"
#include "platform/ui/environment.h"

namespace kapro {
namespace {

// What a stored title's boleto needs checked before it is filled, and its stored QR code. The
// joins are outer so that a title missing one of them is told apart from a title that does not
// exist.
constexpr const char* kTitulo = R"(
SELECT TR.NUMERO_TITULO, TR.QR_CODE_COPIA_COLA,
       TR.CODIGO_BANCO AS BANCO_TITULO, TR.SEQUENCIAL_CONTA_CORRENTE AS CONTA_TITULO,
       TR.CODIGO_CLIENTE AS CLIENTE_TITULO, TR.CODIGO_EMPRESA AS EMPRESA_TITULO,
       c.SEQUENCIAL_CONTA_CORRENTE AS CONTA_ACHADA, c.SEQUENCIAL_AGENCIA AS AGENCIA_CONTA,
       a.SEQUENCIAL_AGENCIA AS AGENCIA_ACHADA, cl.CODIGO_CLIENTE AS CLIENTE_ACHADO,
       em.CODIGO_EMPRESA AS EMPRESA_ACHADA
  FROM KAPRO_FIN.TITULO_RECEBER TR
  LEFT JOIN KAPRO_FIN.CONTA_CORRENTE c ON c.SEQUENCIAL_CONTA_CORRENTE = TR.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN KAPRO_FIN.AGENCIA a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA
  LEFT JOIN KAPRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = TR.CODIGO_CLIENTE
  LEFT JOIN KAPRO_FIS.EMPRESA em ON em.CODIGO_EMPRESA = TR.CODIGO_EMPRESA
 WHERE TR.SEQUENCIAL_TITULO_RECEBER = :titulo)";

// Refuses a title whose row lacks what its boleto is made of, naming what is missing.
void ExigeCobranca(const db::Statement& s, double sequencial) {
  auto texto = [&](const char* nome) { return s.AsString(s.FindColumn(nome)); };
  auto falta = [&](const char* nome) { return s.IsNull(s.FindColumn(nome)); };
  const std::string titulo =
      "título a receber " + FloatToStr(sequencial) + " (" + texto("NUMERO_TITULO") + ")";
  const std::string conta = "conta corrente de cobrança " + texto("CONTA_TITULO");
  if (falta("CONTA_TITULO")) {
    if (falta("BANCO_TITULO"))
      throw Exception("O " + titulo + " não tem banco nem conta corrente de cobrança.");
    throw Exception("O " + titulo + " do banco " + texto("BANCO_TITULO") +
                    " não tem conta corrente de cobrança.");
  }
  // The agency is joined through the account, so a missing account leaves AGENCIA_ACHADA null too;
  // testing the agency first would blame the wrong record. From here on, a null in a found column
  // means the title's reference leads to no row.
  if (falta("CONTA_ACHADA"))
    throw Exception("A " + conta + " do " + titulo + " não foi encontrada.");
  if (falta("AGENCIA_ACHADA"))
    throw Exception("A agência " + texto("AGENCIA_CONTA") + " da " + conta + " do " + titulo +
                    " não foi encontrada.");
  if (falta("CLIENTE_ACHADO"))
    throw Exception("O cliente " + texto("CLIENTE_TITULO") + " do " + titulo +
                    " não foi encontrado.");
  if (falta("EMPRESA_ACHADA"))
    throw Exception("A empresa " + texto("EMPRESA_TITULO") + " do " + titulo +
                    " não foi encontrada.");
}

// The boleto of a stored title, filled as the issuing run fills it, with the QR code it stored,
// and its form; refused as the run refuses it (a piece wider than its place in the bar code).
std::pair<TbkTitulo, FormularioBoleto> LerTitulo(db::Statement& s, TF_eDocImpressaoBoleto& emissao,
                                                 double sequencial, TDateTime hoje) {
  s.SetParam("titulo", sequencial);
  s.Execute();
  if (!s.Next()) throw Exception("Título a receber não encontrado: " + FloatToStr(sequencial));
  ExigeCobranca(s, sequencial);
  const std::string numero = s.AsString(s.FindColumn("NUMERO_TITULO"));
  const std::string pix = s.AsString(s.FindColumn("QR_CODE_COPIA_COLA"));
  // Both texts are copied out before the statement is closed, which leaves it free to be executed
  // again for the next title.
  s.Close();
  TbkTitulo t = emissao.TituloArmazenado(sequencial);
  if (!pix.empty()) {
    t.EmissaoQrCode.Gerar = 1;
    t.QRCodePix.QrCode = pix;
  }
  FormularioBoleto f = FormularioPreenchido(t, hoje);
  try {
    // A refusal here gets the title number put in front, so that in a batch the message tells
    // which title caused it.
    RecusaNumeroQueNaoCabe(t);
  } catch (const std::exception& e) {
    throw Exception("Título " + numero + ": " + e.what());
  }
  return {std::move(t), std::move(f)};
}

// The pages of a boleto one below the other in one picture of `dpi`.
QImage ImagemDoBoleto(const FormularioBoleto& f, double dpi) {
  const int paginas = static_cast<int>(PaginarFormulario(f).size());
  QImage primeira = ImagemPagina(f, 0, dpi);
  if (paginas == 1) return primeira;
  // Each page is taken to be as large as the first: with three pages 1000 pixels high, the picture
  // is 3000 high and the page of index 2 starts at y = 2000. The new image starts with undefined
  // pixels, so the pages have to cover it.
  QImage todas(primeira.width(), primeira.height() * paginas, QImage::Format_RGB32);
  todas.setDotsPerMeterX(primeira.dotsPerMeterX());
  todas.setDotsPerMeterY(primeira.dotsPerMeterY());
  QPainter p(&todas);
  p.drawImage(0, 0, primeira);
  for (int i = 1; i < paginas; ++i) p.drawImage(0, primeira.height() * i, ImagemPagina(f, i, dpi));
  return todas;
}

void ImprimeBoletos(std::span<const double> titulos, const std::string& pdf,
                    const std::string& pastaPng, LinhaBoletoHost linha, void* contexto) {
  db::Connection& sessao = DataModule_Library->Database1;
  const TDateTime agora = ui::Env().Now();
  // The whole part of a TDateTime counts days and the fraction is the time, so 45000.75 becomes
  // 45000: filling gets the bare date, while the picture file's creation gets the full moment.
  const TDateTime hoje{std::floor(agora.Value)};
  std::optional<PdfBoletos> arquivo;
  if (!pdf.empty()) arquivo.emplace(pdf);
  const auto consulta = sessao.PrepareReadOnly(kTitulo);
  TF_eDocImpressaoBoleto emissao(sessao);
  if (!titulos.empty()) {
    const std::string cabecalho =
        arquivo ? CabecalhoSaida("título", {"código de barras", "linha digitável"})
                : CabecalhoSaida("título", {"código de barras", "linha digitável", "imagem"});
    linha(0, cabecalho.c_str(), contexto);
  }
  for (double sequencial : titulos) {
    auto [t, f] = LerTitulo(*consulta, emissao, sequencial, hoje);
    const TbkCobCodBar codigo = t.CodigoBarra();
    std::string saida =
        FloatToStr(sequencial) + "\t" + codigo.Codigo + "\t" + codigo.LinhaDigitavel();
    if (arquivo) {
      arquivo->Adicionar(f);
    } else {
      const std::string caminho = CriarArquivoBoleto(pastaPng, t, agora, ".png");
      if (!ImagemDoBoleto(f, 300).save(QString::fromStdString(caminho), "PNG")) {
        // A failed save may leave an empty or partial file at that path, so it is removed before
        // the run ends; pictures of earlier titles stay in the folder.
        std::filesystem::remove(caminho);
        throw Exception("Não foi possível gravar o arquivo " + caminho);
      }
      saida += "\t" + caminho;
    }
    linha(0, saida.c_str(), contexto);
  }
  if (arquivo) {
    // Reached only when no title failed. The confirming line follows Concluir, so it isn't sent if
    // finishing the PDF throws.
    arquivo->Concluir();
    linha(0, ("gravado " + pdf).c_str(), contexto);
  }
}

}  // namespace
}  // namespace kapro

// The callback must not be null, since failures are reported through it too. It must copy a text
// it wants to keep: the strings passed to it are temporary and end with the run or sooner.
int Ex_Host_Boleto(const double* titulos, int quantidade, const char* pdf, const char* pastaPng,
                   LinhaBoletoHost linha, void* contexto) {
  try {
    // A negative count is taken as zero; cast straight to size_t, -1 would become a huge length. A
    // null path becomes an empty string, and an empty pdf is what selects the picture output.
    kapro::ImprimeBoletos(std::span(titulos, static_cast<size_t>(quantidade > 0 ? quantidade : 0)),
                          pdf ? pdf : "", pastaPng ? pastaPng : "", linha, contexto);
    return 0;
  } catch (const std::exception& e) {
    linha(2, e.what(), contexto);
  } catch (...) {
    linha(2, "Erro desconhecido ao imprimir os boletos", contexto);
  }
  return 1;
}
