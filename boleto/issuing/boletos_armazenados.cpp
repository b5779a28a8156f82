/*
 * Keeps generated boletos in the database and writes them back to disk for reprinting.
 * GravaBoletoGerado stores the PDF's bytes and bare file name, either on a PEFIN item or as a new
 * row of the title; carregarBoleto later takes the title's newest row and recreates the file in
 * the temporary folder. Names pass through NomeSeguro and files through CriaExclusivo, so a stored
 * name can neither leave that folder nor overwrite a file already there.
 */
#include "boleto/issuing/boletos_armazenados.h"

#include <filesystem>
#include <fstream>

#include "core/format.h"
#include "core/textfile.h"
#include "platform/ui/environment.h"

namespace kapro {

namespace {

// Works byte by byte, so a letter encoded in two bytes becomes two underscores. Separators are
// replaced before the leading dots go: "../a.pdf" turns into ".._a.pdf" and then "_a.pdf". A name
// made of dots alone comes back empty, which the caller has to handle.
std::string NomeSeguro(const std::string& nome) {
  std::string r;
  for (unsigned char c : nome) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                    c == '-' || c == '_' || c == '.';
    r.push_back(ok ? static_cast<char>(c) : '_');
  }
  while (!r.empty() && r.front() == '.') r.erase(r.begin());  // no hidden file, no ".."
  return r;
}

// A file created exclusively in `pasta`: "nome", else "nome-2", "nome-3", ... before the
// extension.
std::filesystem::path CriaExclusivo(const std::filesystem::path& pasta, const std::string& nome,
                                    const std::string& bytes) {
  const std::filesystem::path base(nome);
  const std::string tronco = base.stem().string(), extensao = base.extension().string();
  for (int n = 1;; ++n) {
    // Each attempt is built from the original stem, not from the last attempt: with "Tit5.pdf" and
    // "Tit5-2.pdf" taken, the third try is "Tit5-3.pdf".
    const std::filesystem::path p =
        pasta / (n == 1 ? nome : tronco + "-" + std::to_string(n) + extensao);
    // The "x" mode makes the existence test and the creation one step, so two processes cannot
    // both get the same name. Only EEXIST moves on to the next number; another error, such as a
    // folder that does not exist, would repeat forever and therefore raises.
    std::FILE* f = std::fopen(p.c_str(), "wbx");
    if (!f) {
      if (errno == EEXIST) continue;
      throw std::runtime_error("não foi possível criar " + p.string());
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that the handle is closed even after a short write;
    // it can also fail itself when buffered bytes do not reach the disk. Either way the partial
    // file is removed before the error is raised.
    if (std::fclose(f) != 0 || !ok) {
      std::filesystem::remove(p);
      throw std::runtime_error("não foi possível gravar " + p.string());
    }
    return p;
  }
}

}  // namespace

bool GravaBoletoGerado(db::Connection& conn, const BoletoGerado& b) {
  std::string mensagem;
  for (const std::string& linha : b.Mensagem) mensagem += linha + "\r\n";
  // Both stay null when the run made no PDF; the row is still written with its other data.
  Variant arquivo = Variant::Null(), nome = Variant::Null();
  if (!b.Arquivo.empty()) {
    arquivo = Variant(ReadFileBytes(b.Arquivo));
    nome = Variant(std::filesystem::path(b.Arquivo).filename().string());
  }
  // A PEFIN item takes this branch and returns, so no title row is inserted and the value,
  // message, justification and QR code fields of b are not stored.
  if (b.IdSerasaPefinItem != 0) {
    auto s = conn.Prepare(
        "UPDATE KAPRO_FIN.SERASA_PEFIN_ITEM SET BOLETO_IMPRESSO = :ARQUIVO, NOME_ARQUIVO = :NOME, "
        "LINHA_DIGITAVEL = :LINHA, LINHA_INSTRUCAO_1 = :L1, LINHA_INSTRUCAO_2 = :L2, "
        "LINHA_INSTRUCAO_3 = :L3, LINHA_INSTRUCAO_4 = :L4, LINHA_INSTRUCAO_5 = :L5, "
        "LINHA_INSTRUCAO_6 = :L6, LINHA_INSTRUCAO_7 = :L7, LINHA_INSTRUCAO_8 = :L8, "
        "LOCAL_PAGAMENTO = :LOCAL WHERE ID_SERASA_PEFIN_ITEM = :ITEM");
    s->SetParam(s->FindParam("ARQUIVO"), arquivo);
    s->SetParam(s->FindParam("NOME"), nome);
    s->SetParam(s->FindParam("LINHA"), Variant(b.LinhaDigitavel));
    // Linhas counts from 0 and the parameters from 1: Linhas[0] goes to :L1 and Linhas[7] to :L8.
    // The array's size must match the eight LINHA_INSTRUCAO columns.
    for (size_t i = 0; i < b.Linhas.size(); ++i)
      s->SetParam(s->FindParam("L" + std::to_string(i + 1)), Variant(b.Linhas[i]));
    s->SetParam(s->FindParam("LOCAL"), Variant(b.LocalPagamento));
    s->SetParam(s->FindParam("ITEM"), Variant(b.IdSerasaPefinItem));
    s->Execute();
    // An UPDATE that matches no row is not a database error, so the count is checked; otherwise
    // the boleto would be lost silently.
    if (s->RowsAffected() == 0)
      throw std::runtime_error("o item PEFIN " + FloatToStr(b.IdSerasaPefinItem) +
                               " não existe; o boleto não foi gravado");
    return true;
  }
  auto s = conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
      "SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, "
      "ORIGEM, VALOR_BOLETO, LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, LINHA_INSTRUCAO_3, "
      "LINHA_INSTRUCAO_4, LINHA_INSTRUCAO_5, LINHA_INSTRUCAO_6, LINHA_INSTRUCAO_7, "
      "LINHA_INSTRUCAO_8, MENSAGEM_COMPLETA, JUSTIFICATIVA, QR_CODE_COPIA_COLA, "
      "QR_CODE_ID_LOCATION, QR_CODE_ID_TX, QR_CODE_CHAVE_PIX) VALUES "
      "(KAPRO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :TITULO, :NOME, "
      ":ARQUIVO, USER, SYSDATE, :ORIGEM, :VALOR, :L1, :L2, :L3, :L4, :L5, :L6, :L7, :L8, "
      ":MENSAGEM, :JUSTIFICATIVA, :QR, :LOCATION, :TX, :CHAVE)");
  s->SetParam(s->FindParam("TITULO"), Variant(b.SequencialTitulo));
  s->SetParam(s->FindParam("NOME"), nome);
  s->SetParam(s->FindParam("ARQUIVO"), arquivo);
  s->SetParam(s->FindParam("ORIGEM"), Variant(b.Origem));
  s->SetParam(s->FindParam("VALOR"), Variant(b.Valor));
  for (size_t i = 0; i < b.Linhas.size(); ++i)
    s->SetParam(s->FindParam("L" + std::to_string(i + 1)), Variant(b.Linhas[i]));
  s->SetParam(s->FindParam("MENSAGEM"), Variant(mensagem));
  s->SetParam(s->FindParam("JUSTIFICATIVA"), Variant(b.Justificativa));
  s->SetParam(s->FindParam("QR"), Variant(b.QrCodeCopiaCola));
  s->SetParam(s->FindParam("LOCATION"), Variant(b.QrCodeIdLocation));
  s->SetParam(s->FindParam("TX"), Variant(b.QrCodeIdTx));
  s->SetParam(s->FindParam("CHAVE"), Variant(b.QrCodeChavePix));
  s->Execute();
  // The values are listed in the order in which the placeholders appear in the statement, with the
  // title's key last.
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = :LINHA, "
      "QR_CODE_COPIA_COLA = :QR, QR_CODE_ID_LOCATION = :LOCATION, QR_CODE_ID_TX = :TX, "
      "QR_CODE_CHAVE_PIX = :CHAVE WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO",
      {Variant(b.LinhaDigitavel), Variant(b.QrCodeCopiaCola), Variant(b.QrCodeIdLocation),
       Variant(b.QrCodeIdTx), Variant(b.QrCodeChavePix), Variant(b.SequencialTitulo)});
  // The title has its boleto now: what an earlier run refused no longer holds.
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO",
      {Variant(b.SequencialTitulo)});
  return true;
}

// Counts a row stored without a PDF too, so true here does not promise that carregarBoleto returns
// a file.
bool ExisteBoletoArmazenado(db::Connection& conn, double SequencialTitulo) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  {Variant(SequencialTitulo)})
              .IsNullOrEmpty();
}

int64_t BoletosArmazenados(db::Connection& conn, double SequencialTitulo) {
  return conn
      .SelectValue(
          "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = "
          ":T",
          {Variant(SequencialTitulo)})
      .AsInteger();
}

std::string NomeArquivoBoleto(db::Connection& conn, double SequencialTitulo) {
  const Variant numero = conn.SelectValue(
      "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(SequencialTitulo)});
  // In this mask "nn" is the minutes, as "mm" is the month. Title "12/3" on 5 March 2024 at
  // 14:07:09 gives "Tit12_305032024140709.pdf"; without a title number the name is
  // "Tit05032024140709.pdf".
  const std::string agora = FormatDateTime("ddmmyyyyhhnnss", ui::Env().Now());
  return NomeSeguro("Tit" + (numero.IsNullOrEmpty() ? std::string() : numero.AsString()) + agora) +
         ".pdf";
}

std::string carregarBoleto(db::Connection& conn, double SequencialTitulo) {
  try {
    // DATA_CRIACAO is filled from SYSDATE, which has whole seconds, so the key decides between two
    // boletos stored in the same second.
    auto s = conn.Prepare(
        "SELECT BOLETO_IMPRESSO, NOME_ARQUIVO FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T "
        "ORDER BY DATA_CRIACAO DESC, ID_TITULO_RECEBER_BOLETO DESC");
    s->SetParam(0, Variant(SequencialTitulo));
    s->Execute();
    // Only the newest row is looked at: if it has no PDF the result is empty, even when an older
    // row has one.
    if (!s->Next() || s->IsNull(0)) return {};
    const std::string bytes = s->AsBlob(0);
    std::string nome = s->AsString(1);
    while (!nome.empty() && nome.back() == ' ') nome.pop_back();
    while (!nome.empty() && nome.front() == ' ') nome.erase(nome.begin());
    nome = NomeSeguro(nome);
    s->Close();
    // Reached when the stored name was null, blank or nothing but dots. The bytes were copied and
    // the statement closed before this further query on the same connection.
    if (nome.empty()) nome = NomeArquivoBoleto(conn, SequencialTitulo);
    return CriaExclusivo(ui::Env().TempFolder(), nome, bytes).string();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace kapro
