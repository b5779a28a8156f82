/*
 * Stores, replaces, saves and opens files attached to payable titles and to inbound invoices, with
 * two parallel tables that OrigemAnexo chooses between. GravaAnexo and AlteraAnexo read the file
 * whole and bind its bytes to the row inside a transaction. The way back runs from
 * AbreAnexoNotaEntrada or a direct call into AbreAnexo, which has SalvaAnexo copy the row to disk
 * and then decides by extension whether the desktop gets the path. SqlAnexosNotaEntrada supplies
 * the rows that AbreAnexoNotaEntrada reads, so its column aliases and TIPO letters must stay in
 * step with that method. No state is kept between calls.
 */
#include "payables/anexos_titulo_pagar.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

namespace kapro::pagar {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// accented bytes have where char is signed.
std::string Minusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The name as the desktop's shell takes it: trailing blanks and dots do not count.
std::string SemFinalVazio(std::string nome) {
  // Works from the end only, so "a b.txt. ." becomes "a b.txt" and the inner blank stays. A name
  // made of blanks and dots alone comes back empty.
  while (!nome.empty() && (nome.back() == ' ' || nome.back() == '.' || nome.back() == '\t'))
    nome.pop_back();
  return nome;
}

// Binary mode keeps the bytes unchanged. The whole content sits in memory, and an empty file gives
// an empty string, not an error.
std::string LeArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw Exception("Não foi possível ler o arquivo " + caminho);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// For example, "C:\docs\nota 12.pdf." loses its path and its last dot, splits into "nota 12" and
// ".pdf", and ends as "nota_12.pdf". The result holds no path separator, which SalvaAnexo relies
// on when it joins the name to the folder.
std::string NomeArquivoAnexo(const std::string& nome) {
  // Only the last part of a stored path counts.
  std::string base = nome;
  // Both separators are searched because a stored name may carry either kind of path, whatever the
  // system that reads it.
  const size_t barra = base.find_last_of("/\\");
  if (barra != std::string::npos) base = base.substr(barra + 1);
  base = SemFinalVazio(base);
  // Trailing dots are gone by now, so a dot found here has at least one character after it. A name
  // such as ".pdf" is all extension and ends as "anexo.pdf".
  const size_t ponto = base.rfind('.');
  std::string extensao = ponto == std::string::npos ? "" : base.substr(ponto);
  std::string resto = extensao.empty() ? base : SubstituiTexto(base, extensao, "");
  auto limpa = [](std::string& s) {
    for (char& c : s) {
      const auto u = static_cast<unsigned char>(c);
      // The comparison goes byte by byte, so UTF-8 letters outside ASCII pass unchanged: their
      // bytes are all 128 or above.
      if (u < 32 || u == 127 || std::string(" \"%*,./:<>?\\|").find(c) != std::string::npos)
        c = '_';
    }
  };
  limpa(resto);
  std::string ext = extensao.size() > 1 ? extensao.substr(1) : "";
  limpa(ext);
  if (resto.empty()) resto = "anexo";
  return ext.empty() ? resto : resto + "." + ext;
}

// Compares the text after the last dot, in lower case, with the whole entries of the list:
// "Setup.EXE" matches "exe", while "setup.exe.txt" does not match because only "txt" is compared.
// A name without a dot is never a match.
bool AnexoExecutavel(const std::string& nomeDado) {
  const std::string nome = SemFinalVazio(nomeDado);
  static const char* const kExtensoes[] = {
      "exe",  "com", "bat", "cmd", "msi", "scr", "pif",      "cpl",     "ps1",
      "vbs",  "vbe", "js",  "jse", "wsf", "wsh", "hta",      "jar",     "sh",
      "bash", "py",  "pl",  "rb",  "run", "bin", "appimage", "desktop", "lnk",
      "url",  "reg", "dll", "so",  "deb", "rpm", "elf",      "command", "app"};
  const size_t ponto = nome.rfind('.');
  if (ponto == std::string::npos) return false;
  const std::string ext = Minusculas(nome.substr(ponto + 1));
  return std::any_of(std::begin(kExtensoes), std::end(kExtensoes),
                     [&](const char* e) { return ext == e; });
}

// The result always ends in "/", so callers can append to it directly. An empty setting falls back
// to the temporary folder, which also guarantees that back() is not called on an empty string.
std::string PastaAnexos() {
  std::string pasta = ReadSetting("KAPRO_PASTA_ANEXOS", "PastaAnexos", "Anexos");
  if (pasta.empty()) pasta = ui::Env().TempFolder() + "anexos";
  GarantePastaPrivada(pasta);
  return pasta.back() == '/' ? pasta : pasta + "/";
}

// `titulo` is the owner's key in either table: the title's or, for NotaEntrada, the invoice's. The
// values are listed in the order :ID, :T, :D, :N, :A, which both INSERT texts share.
double GravaAnexo(db::Connection& conn, double titulo, const std::string& descricao,
                  const std::string& caminho, OrigemAnexo origem) {
  // Read before the transaction starts, so an unreadable file throws before a sequence number is
  // taken or a row written.
  const std::string bytes = LeArquivo(caminho);
  const std::string nome = fs::path(caminho).filename().string();
  const bool nota = origem == OrigemAnexo::NotaEntrada;
  db::Transaction tx(conn);
  const double id = ProximoSequencial(
      conn, nota ? "KAPRO_MAT.SQ_NOTA_ENTRADA_ANEXOS" : "KAPRO_FIN.SQ_TITULO_PAGAR_ANEXOS");
  conn.ExecSQL(nota ? "INSERT /*PRG #1754*/ INTO KAPRO_MAT.NOTA_ENTRADA_ANEXOS "
                      "(ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, NOME_ARQUIVO, "
                      "ARQUIVO, TIPO) VALUES (:ID, :T, :D, :N, :A, 'N')"
                    : "INSERT /*PRG #4044*/ INTO KAPRO_FIN.TITULO_PAGAR_ANEXOS "
                      "(ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO, "
                      "ARQUIVO) VALUES (:ID, :T, :D, :N, :A)",
               {Variant(id), Variant(titulo), Variant(descricao), Variant(nome), Variant(bytes)});
  tx.Commit();
  return id;
}

// The description is written even when it is empty; an empty `caminho` is what keeps the stored
// file and its name. Both updates share one transaction, and a file that cannot be read throws
// before Commit is reached.
void AlteraAnexo(db::Connection& conn, double id, const std::string& descricao,
                 const std::string& caminho, OrigemAnexo origem) {
  const bool nota = origem == OrigemAnexo::NotaEntrada;
  db::Transaction tx(conn);
  conn.ExecSQL(nota ? "UPDATE KAPRO_MAT.NOTA_ENTRADA_ANEXOS SET DESCRICAO = :D WHERE "
                      "ID_NOTA_ENTRADA_ANEXOS = :ID"
                    : "UPDATE KAPRO_FIN.TITULO_PAGAR_ANEXOS SET DESCRICAO = :D WHERE "
                      "ID_TITULO_PAGAR_ANEXOS = :ID",
               {Variant(descricao), Variant(id)});
  if (!caminho.empty())
    conn.ExecSQL(
        nota ? "UPDATE KAPRO_MAT.NOTA_ENTRADA_ANEXOS SET NOME_ARQUIVO = :N, ARQUIVO = :A "
               "WHERE ID_NOTA_ENTRADA_ANEXOS = :ID"
             : "UPDATE KAPRO_FIN.TITULO_PAGAR_ANEXOS SET NOME_ARQUIVO = :N, ARQUIVO = :A "
               "WHERE ID_TITULO_PAGAR_ANEXOS = :ID",
        {Variant(fs::path(caminho).filename().string()), Variant(LeArquivo(caminho)), Variant(id)});
  tx.Commit();
}

std::string SalvaAnexo(db::Connection& conn, double id, OrigemAnexo origem) {
  const bool nota = origem == OrigemAnexo::NotaEntrada;
  auto st =
      conn.Prepare(nota ? "SELECT NOME_ARQUIVO, ARQUIVO FROM KAPRO_MAT.NOTA_ENTRADA_ANEXOS WHERE "
                          "ID_NOTA_ENTRADA_ANEXOS = :ID"
                        : "SELECT NOME_ARQUIVO, ARQUIVO FROM KAPRO_FIN.TITULO_PAGAR_ANEXOS WHERE "
                          "ID_TITULO_PAGAR_ANEXOS = :ID");
  st->SetParam("ID", Variant(id));
  st->Execute();
  if (!st->Next()) throw Exception("Anexo não encontrado.");
  const std::string nome = NomeArquivoAnexo(st->AsString(0));
  // A row with no content yields an empty file, not an error.
  const std::string bytes = st->IsNull(1) ? std::string() : st->AsBlob(1);
  st->Close();
  // A folder per attachment keeps two files of the same name apart.
  const fs::path pasta = fs::path(PastaAnexos()) / ((nota ? "nota-" : "") + FormatFloat("0", id));
  GarantePastaPrivada(pasta.string());
  const fs::path destino = pasta / nome;
  TemporaryFile arquivo(destino);
  // The rights are narrowed to the owner through the open descriptor before Write, so the content
  // is never written while the file still has wider rights.
  if (::fchmod(arquivo.Descriptor(), 0600) != 0)
    throw Exception("Não foi possível gravar o arquivo " + destino.string());
  arquivo.Write(bytes);
  arquivo.Commit();
  return destino.string();
}

// The check runs on the saved path, whose name NomeArquivoAnexo has already rewritten, so the
// decision concerns the very name the desktop would receive.
void AbreAnexo(db::Connection& conn, double id, OrigemAnexo origem) {
  const std::string arquivo = SalvaAnexo(conn, id, origem);
  if (AnexoExecutavel(arquivo)) {
    ui::MessageDlg(
        "O arquivo é um programa, script ou atalho e não será aberto. Foi salvo em: " + arquivo,
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  ui::Dialogs().OpenDocument(arquivo);
}

namespace {

// One branch of the invoice's attachments: the titles' of `de`, where `onde` holds.
std::string AnexosTitulos(const std::string& de, const std::string& onde) {
  // The column list must match the invoice branch in number and order, since UNION ALL pairs
  // columns by position; the two NULLs stand where that branch has the invoice's own keys. `de`
  // and `onde` are pasted into the text, so pass fixed SQL only and leave values to the parameter.
  return "SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, A.DESCRICAO, "
         "A.NOME_ARQUIVO, NULL ID_NOTA_ENTRADA_ANEXOS, NULL SEQUENCIAL_NOTA_ENTRADA, "
         "A.ID_TITULO_PAGAR_ANEXOS ID_ANEXO FROM KAPRO_FIN.TITULO_PAGAR_ANEXOS A INNER JOIN "
         "KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR " +
         de + " WHERE " + onde;
}

}  // namespace

std::string SqlAnexosNotaEntrada() {
  return "SELECT 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO, "
         "A.ID_NOTA_ENTRADA_ANEXOS, A.SEQUENCIAL_NOTA_ENTRADA, A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO "
         "FROM KAPRO_MAT.NOTA_ENTRADA_ANEXOS A WHERE A.SEQUENCIAL_NOTA_ENTRADA = "
         ":SEQUENCIAL_NOTA_ENTRADA UNION ALL " +
         AnexosTitulos("",
                       "T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NOT EXISTS "
                       "(SELECT 1 FROM KAPRO_MAT.VENCIMENTOS_NOTA V WHERE "
                       "V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA) AND NOT EXISTS "
                       "(SELECT 1 FROM KAPRO_PEC.ACERTO_FORMA_PAGAMENTO FP WHERE "
                       "FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)") +
         " UNION ALL " +
         AnexosTitulos(
             "INNER JOIN KAPRO_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = "
             "T.SEQUENCIAL_TITULO_PAGAR",
             "V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA") +
         " UNION ALL " +
         AnexosTitulos(
             "INNER JOIN KAPRO_PEC.ACERTO_FORMA_PAGAMENTO FP ON "
             "FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR INNER JOIN "
             "KAPRO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = FP.ID_ACERTO",
             "AN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
}

// ID_ANEXO alone is ambiguous, because each table has its own keys; TIPO tells which one it
// belongs to. Nothing happens on a closed or empty data set, or on a row without a file name.
void AbreAnexoNotaEntrada(db::Connection& conn, data::DataSet& anexos) {
  if (!anexos.Active() || anexos.IsEmpty() || anexos.FieldByName("NOME_ARQUIVO").IsNull()) return;
  AbreAnexo(conn, anexos.FieldByName("ID_ANEXO").AsFloat(),
            anexos.FieldByName("TIPO").AsString() == "N" ? OrigemAnexo::NotaEntrada
                                                         : OrigemAnexo::Titulo);
}

}  // namespace kapro::pagar
