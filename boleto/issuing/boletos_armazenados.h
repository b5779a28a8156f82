#pragma once
// Stored boletos (KAPRO_FIN.TITULO_RECEBER_BOLETO): every boleto the issuing run makes is kept
// against its title with its PDF, digitable line and instruction lines; the newest row is the
// title's current boleto, and it is reprinted from there without drawing a new number.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro {

struct BoletoGerado {
  std::string Arquivo;  // full path of the PDF; empty when the run made none
  std::string Origem;   // "A" or "M"
  double SequencialTitulo = 0;
  double Valor = 0;
  std::string Justificativa, LinhaDigitavel;
  std::array<std::string, 8> Linhas;
  std::string LocalPagamento;
  std::vector<std::string> Mensagem;
  std::string QrCodeCopiaCola, QrCodeIdLocation, QrCodeIdTx, QrCodeChavePix;
  // Not zero: the boleto of that credit-bureau (PEFIN) item, stored on the item.
  double IdSerasaPefinItem = 0;
};

// GravaBoletoGerado: one row of KAPRO_FIN.TITULO_RECEBER_BOLETO (key from its sequence, USER,
// SYSDATE, the file's bytes and name, MENSAGEM_COMPLETA = each message line followed by a line
// break), then the title's LINHA_DIGITAVEL_BOLETO and QR_CODE_ columns, and drops the title's
// boleto-run inconsistencies of earlier runs (its "Gerado" reads "Sim"). The boleto of a PEFIN
// item goes to the item's row instead (file, name, digitable line, instruction lines, payment
// place), and neither the title nor its stored boletos change; an item that does not exist
// raises. No transaction of its own: the caller's. Database errors propagate.
bool GravaBoletoGerado(db::Connection& conn, const BoletoGerado& b);

// ExisteBoletoArmazenado: the title has a row in KAPRO_FIN.TITULO_RECEBER_BOLETO.
bool ExisteBoletoArmazenado(db::Connection& conn, double SequencialTitulo);

// How many boletos the title has stored (KAPRO_FIN.TITULO_RECEBER_BOLETO, whose rows are only
// inserted): a count that changes only when one is stored.
int64_t BoletosArmazenados(db::Connection& conn, double SequencialTitulo);

// "Tit" + the title number + the digits of the current date and time + ".pdf", letters, digits,
// "-" and "_" kept, anything else "_".
std::string NomeArquivoBoleto(db::Connection& conn, double SequencialTitulo);

// carregarBoleto: the title's newest stored boleto written to the private temporary folder under
// its stored name made safe (or NomeArquivoBoleto when blank), never replacing another file;
// the full path, empty when the title has none or on any error.
std::string carregarBoleto(db::Connection& conn, double SequencialTitulo);

}  // namespace kapro
