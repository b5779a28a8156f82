// The payment file checker: the file as written, re-read and held against the bank's layout
// and the counts and totals the writer kept.
#include <string>
#include <vector>

#include "core/format.h"
#include "core/textfile.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/gerador_pagamento.h"

namespace kapro {

namespace {

// Positions p-q (1-based) as an integer; a slice that is no integer raises EConvertError.
int64_t Inteiro(std::string_view linha, size_t p, size_t q) {
  return StrToInt(p <= linha.size() ? linha.substr(p - 1, q - p + 1) : std::string_view());
}

// Past the end it gives a null character, which matches no expected record digit, so a short line
// fails the comparison instead of being read out of bounds.
char Posicao(std::string_view linha, size_t p) {
  return p <= linha.size() ? linha[p - 1] : '\0';
}

}  // namespace

// Runs five checks in order: line widths, header, trailer, payment count and total. A bad header
// ends the run at once, while the other failures let the later checks go on, so one file can raise
// several messages. A conversion error from Inteiro is not caught here and reaches the caller.
void ValidaArquivoRemessa(ExecucaoPagamento& execucao) {
  const int64_t banco = execucao.Pagamento("CODIGO_BANCO").AsInteger();
  const std::string leiaute = execucao.Pagamento("LEIAUTE_PAGFOR").AsString();
  const SenhaPagamento& senha = execucao.Senha;
  // Shows the message and marks the run as failed; it does not stop the checks, so a caller that
  // must stop returns by itself.
  const auto falha = [&](const std::string& texto) {
    execucao.Mensagem(TipoMensagem::Informacao, texto);
    execucao.ErroRemessa = 1;
  };
  const std::string bytes = ReadFileBytes(execucao.NomeArquivo);
  // The lines are views into the bytes, which must stay alive and unchanged until the end.
  const std::vector<std::string_view> linhas = SeparaLinhas(bytes);

  // 1. Line widths.
  size_t largura = 0, trailer745 = 0;
  // The bank decides before the layout name: bank 1 is held to 240 whatever its layout says. A
  // pair that matches no branch keeps width 0, and then every line with content is wrong.
  if (banco == 1 || (banco == 237 && leiaute == "CNAB 500")) {
    largura = banco == 1 ? 240 : 500;
  } else if (banco == 237 && leiaute == "CNAB 240") {
    largura = 240;
  } else if (banco == 341 || banco == 356 || banco == 399 || banco == 33 || banco == 756) {
    largura = 240;
  } else if (banco == 409) {
    largura = 320;
  } else if (leiaute == "CNAB 240") {
    largura = 240;
  } else if (banco == 745) {
    largura = 600;
    trailer745 = 100;
  } else if (leiaute == "CNAB 320" || leiaute == "CNAB 400" || leiaute == "CNAB 500" ||
             leiaute == "CNAB 600") {
    // The width is read from the name itself: "CNAB 400" gives 400.
    largura = static_cast<size_t>(StrToInt(leiaute.substr(5)));
  }
  for (size_t i = 0; i < linhas.size(); ++i) {
    const std::string_view l = linhas[i];
    bool errada = l.size() != largura;
    // For this bank only the PAY and TRL lines are measured, each against its own width; other
    // lines pass.
    if (banco == 745) {
      errada = l.starts_with("PAY")   ? l.size() != largura
               : l.starts_with("TRL") ? l.size() != trailer745
                                      : false;
    }
    if (errada) {
      falha("Arquivo com erro na linha " + std::to_string(i + 1) + " (Tamanho inválido).\r" +
            "Tente gerá-lo novamente!");
      // Only the first line of wrong width is reported, and the header is still checked
      // afterwards.
      break;
    }
  }

  // 2. Header.
  const bool cabecalhoDuplo = banco == 1 || banco == 341 || banco == 356 || banco == 399 ||
                              (banco == 237 && leiaute == "CNAB 240");
  const bool pagfor500 = banco == 237 && leiaute == "CNAB 500";
  const std::string_view primeira = linhas.empty() ? std::string_view() : linhas[0];
  if (cabecalhoDuplo) {
    const std::string_view segunda = linhas.size() > 1 ? linhas[1] : std::string_view();
    // The file header needs the bank's code in positions 1-3 and record type 0 in position 8; the
    // batch header on the second line needs the same code and type 1.
    if (Inteiro(primeira, 1, 3) != banco || Posicao(primeira, 8) != '0') {
      falha("Problemas com o Header do arquivo, tente gerá-lo novamente!");
      return;
    }
    if (Inteiro(segunda, 1, 3) != banco || Posicao(segunda, 8) != '1') {
      falha("Problemas com o Header do Lote, tente gerá-lo novamente!");
      return;
    }
  } else if (pagfor500 || banco == 409) {
    const size_t fim = pagfor500 ? 500 : 320;
    // The last six positions (495-500 or 315-320) hold the line's sequence number, which must be 1
    // here. The first character is tested before it, so an empty line is refused without trying to
    // convert anything.
    if (Posicao(primeira, 1) != '0' || Inteiro(primeira, fim - 5, fim) != 1) {
      falha(pagfor500 ? "Problemas com o Header do arquivo, tente gerá-lo novamente!"
                      : "Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!");
      return;
    }
  }

  // 3. Trailer: C counts the lines after the header lines from 1 (0 for the banks whose
  // header is not checked).
  const size_t lidas = cabecalhoDuplo ? 2 : 1;
  // With a single header, c ends up as the number of the last line: a ten-line file gives 1 + 9 =
  // 10, which its trailer must carry as sequence number.
  const bool verificaCabecalho = cabecalhoDuplo || pagfor500 || banco == 409;
  // Citibank's file has no header: its trailer counts every line.
  const int64_t c =
      banco == 745 ? static_cast<int64_t>(linhas.size())
                   : (verificaCabecalho ? 1 : 0) +
                         static_cast<int64_t>(linhas.size() > lidas ? linhas.size() - lidas : 0);
  // A file with nothing after its header lines yields an empty last line, so the trailer tests
  // below fail instead of taking a header for the trailer.
  const std::string_view ultima = linhas.size() > lidas ? linhas.back() : std::string_view();
  const std::string trailerLinha = "Problemas com o registro Trailler(linha " + std::to_string(c) +
                                   ")! Tente gerá-lo novamente!";
  const std::string faltando = "Faltando linhas no arquivo, tente gerá-lo novamente!";
  if (banco == 1 || banco == 399) {
    if (Posicao(ultima, 8) != '9')
      falha(
          "Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo "
          "novamente!");
  } else if (pagfor500 || banco == 409) {
    const size_t fim = pagfor500 ? 500 : 320;
    if (Posicao(ultima, 1) != '9')
      falha(pagfor500 ? "Problemas com o final do arquivo, faltando o registro Trailler! Tente "
                        "gerá-lo novamente!"
                      : trailerLinha);
    else if (Inteiro(ultima, fim - 5, fim) != c)
      falha(faltando);
  } else if (cabecalhoDuplo) {
    if (Posicao(ultima, 8) != '9') falha(trailerLinha);
  } else if (banco == 745) {
    // The number in positions 4-18 leaves out the trailer itself: a file of eight lines must carry
    // 7.
    if (!ultima.starts_with("TRL"))
      falha(trailerLinha);
    else if (Inteiro(ultima, 4, 18) + 1 != c)
      falha(faltando);
  }

  // 4. Payment count.
  const double d = senha.QtdeRegistrosArquivo - senha.QtdeRegistrosControle;
  const std::string contagem =
      " que deveriam ser enviados ao banco,\rnão confere com a quantidade gerada!";
  if (banco == 1) {
    if (d != execucao.QtdeTitulosRemessa) falha("A quantidade de títulos/lançamentos" + contagem);
  } else if (pagfor500) {
    // Header and trailer are taken off the line count, so ten lines must mean eight payments.
    if (static_cast<double>(c - 2) != execucao.QtdeTitulosRemessa)
      falha("A quantidade de títulos" + contagem);
  } else if (cabecalhoDuplo) {
    if (d != execucao.QtdeTitulosRemessa) falha("A quantidade de títulos" + contagem);
  } else if (banco == 409) {
    // This bank's two counters are added, where the banks above subtract the control count.
    if (senha.QtdeRegistrosArquivo + senha.QtdeRegistrosControle != execucao.QtdeTitulosRemessa)
      falha("A quantidade de títulos" + contagem);
  }

  // 5. Total.
  if (FormatFloat("0.00", senha.ValorTotalArquivo) !=
      FormatFloat("0.00", senha.ValorTotalPagamento))
    falha(
        "O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!");
}

}  // namespace kapro
