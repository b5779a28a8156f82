#include "collection/returns/importa_retorno.h"

#include <openssl/evp.h>

#include <future>
#include <utility>

#include "collection/returns/importador_retorno.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"

namespace kapro {

namespace {

// The importer's name: the account's own when the bank's accounts have their own, else the
// bank's.
std::string NomeImportador(db::Connection& conn, TInterfaceRetorno& form) {
  const DadosRetorno& r = form.Retorno();
  auto q = conn.Prepare(
      "SELECT /*PRG #7885*/ TRIM(B.RETORNO_COBRANCA_ELETRONICA), "
      "(SELECT COUNT(*) FROM KAPRO_FIN.CONTA_CORRENTE CC "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
      "WHERE A.CODIGO_BANCO = B.CODIGO_BANCO AND TRIM(CC.RETORNO_COBRANCA_ELETRONICA) IS NOT NULL) "
      "FROM KAPRO_FIN.BANCO B WHERE B.CODIGO_BANCO = :BANCO");
  q->SetParam("BANCO", Inteiro(r.CODIGO_BANCO));
  q->Execute();
  if (!q->Next()) return {};
  if (q->AsInteger(1) == 0) return q->AsString(0);
  double conta = 0;
  if (!TryStrToFloat(r.NUMERO_CONTA, conta)) conta = 0;
  return form.BuscaRetornoCobrancaConta(r.CODIGO_BANCO, conta, form.SeqConta);
}

// The return of the account, other than this one and not ignored, that imported a file of this
// content: its text for the refusal, empty when none. One not processed yet is named as the
// one to process.
std::string ImportadoAntes(db::Connection& conn, const DadosRetorno& r, const std::string& digest) {
  auto q = conn.Prepare(
      "SELECT R.SEQUENCIAL_RETORNO, R.DATA, (SELECT NVL(MAX(NVL(L.PROCESSADO, 0)), 0) "
      "FROM KAPRO_FIN.LOG_RETORNO L WHERE L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO) "
      "FROM KAPRO_FIN.RETORNO R "
      "WHERE R.DIGEST_ARQUIVO = :DIGEST AND R.SEQUENCIAL_CONTA_CORRENTE = :CONTA "
      "AND R.SEQUENCIAL_RETORNO <> :RETORNO AND NVL(R.EXCLUIDO, 0) = 0 "
      "ORDER BY R.SEQUENCIAL_RETORNO");
  q->SetParam("DIGEST", Variant(digest));
  q->SetParam("CONTA", Inteiro(r.SEQUENCIAL_CONTA_CORRENTE));
  q->SetParam("RETORNO", Inteiro(r.SEQUENCIAL_RETORNO));
  q->Execute();
  if (!q->Next()) return {};
  const std::string retorno = FormatFloat("0", q->AsFloat(0));
  const std::string texto = "Este arquivo já foi importado no retorno " + retorno + " de " +
                            FormatDateTime("dd/mm/yyyy", q->AsDateTime(1)) +
                            ".\rO mesmo arquivo não pode ser importado novamente.";
  if (q->AsInteger(2) > 0) return texto;
  return texto + " O retorno " + retorno + " ainda não foi processado: processe-o.";
}

}  // namespace

double RetornoPendenteDoArquivo(db::Connection& conn, double sequencialContaCorrente,
                                const std::string& digest) {
  const Variant retorno = conn.SelectValue(
      "SELECT MIN(R.SEQUENCIAL_RETORNO) FROM KAPRO_FIN.RETORNO R "
      "WHERE R.DIGEST_ARQUIVO = :DIGEST AND R.SEQUENCIAL_CONTA_CORRENTE = :CONTA "
      "AND NVL(R.EXCLUIDO, 0) = 0 AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.LOG_RETORNO L "
      "WHERE L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO AND NVL(L.PROCESSADO, 0) > 0)",
      {Variant(digest), Inteiro(sequencialContaCorrente)});
  return retorno.IsNull() ? 0 : retorno.AsFloat();
}

std::string DigestArquivoRetorno(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &tamanho, EVP_sha256(), nullptr) != 1)
    throw Exception("Não foi possível calcular o resumo do arquivo de retorno.");
  static constexpr char kHexa[] = "0123456789abcdef";
  std::string texto;
  for (unsigned int i = 0; i < tamanho; ++i) {
    texto += kHexa[digest[i] >> 4];
    texto += kHexa[digest[i] & 15];
  }
  return texto;
}

std::string DigestDoArquivoRetorno(const std::string& arquivo) {
  return DigestArquivoRetorno(TextoDoRetorno(ReadFileBytes(arquivo)));
}

int LayoutRetornoConta(db::Connection& conn, double sequencialContaCorrente) {
  const Variant v = conn.SelectValue(
      "SELECT LAYOUT_RETORNO FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
      {Inteiro(sequencialContaCorrente)});
  return v.IsNullOrEmpty() ? 1 : static_cast<int>(v.AsInteger());
}

ResultadoImportacao ImportaArquivoRetorno(
    db::Connection& conn, double sequencialRetorno, const std::string& arquivo,
    const ResolvedorImportador& resolve,
    const std::function<bool(const std::string&, TtipoMensagem)>& mensageiro,
    const ProgressoImportacao& progresso) {
  TInterfaceRetorno form(conn, LeRetorno(conn, sequencialRetorno));
  form.Mensageiro = mensageiro;
  form.Progresso = progresso;
  const DadosRetorno& r = form.Retorno();
  if (r.NUMERO_CONTA.empty()) {
    form.ExibeMensagem("Cota Corrente não informada! Por favor, verifique! ", TtipoMensagem::erro);
    Abort();
  }
  if (r.PROCESSADO > 0 || r.EXCLUIDO > 0) {
    form.ExibeMensagem(r.PROCESSADO > 0 ? "Este retorno já foi processado e não pode ser importado "
                                          "novamente."
                                        : "Este retorno foi excluído/ignorado.",
                       TtipoMensagem::alerta);
    Abort();
  }
  // A run cancelled between lots left lines posted: the return goes on with the lines it has.
  if (conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = "
                       ":R AND PROCESSADO = 1",
                       {Inteiro(sequencialRetorno)})
          .AsInteger() > 0) {
    form.ExibeMensagem(
        "Este retorno já foi processado em parte e não pode ser importado novamente. Processe-o "
        "para lançar as demais linhas.",
        TtipoMensagem::alerta);
    Abort();
  }
  // Read once: the importer reads the bytes whose digest is kept.
  const auto naoLido = [&](const std::exception& e) {
    form.ExibeMensagem("Não foi possível ler o arquivo " + arquivo + ": " + e.what(),
                       TtipoMensagem::erro);
    Abort();
  };
  FileBytes lido;
  std::string convertido;
  try {
    lido = ReadFileBytesInParts(arquivo);
    form.TextoArquivo = TextoDoRetorno(lido.View(), convertido);
  } catch (const std::exception& e) {
    naoLido(e);
  }
  // The content decides whether the file was imported before. Its digest is taken on a thread
  // while the file is checked and cut; the verdict comes before any message, the first write and
  // the importer's end, as if asked first; and again under the write lock before the import
  // commits, where no other desk's import of it can commit in between.
  std::future<std::string> resumo = std::async(
      std::launch::async, [texto = *form.TextoArquivo] { return DigestArquivoRetorno(texto); });
  std::string digest;
  const auto recusaRepetido = [&] {
    const std::string anterior = ImportadoAntes(conn, r, digest);
    if (anterior.empty()) return;
    conn.Rollback();  // no dialog while the write lock is held
    form.ExibeMensagem(anterior, TtipoMensagem::alerta);
    Abort();
  };
  bool julgado = false;
  const auto julga = [&] {
    if (std::exchange(julgado, true)) return;
    try {
      digest = resumo.get();
    } catch (const std::exception& e) {
      naoLido(e);
    }
    recusaRepetido();
  };
  form.AntesDeMensagem = julga;
  try {
    const Variant linhas = conn.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
        {Inteiro(sequencialRetorno)});
    if (linhas.AsInteger() > 0 &&
        !form.ExibeMensagem("Deseja realmente sobrepor os registros já carregados?\r\r"
                            "OBS: TODOS OS REGISTROS DESSE RETORNO SERÃO APAGADOS!",
                            TtipoMensagem::confirmacao))
      Abort();

    form.ArquivoImportado = arquivo;
    form.rgLayout = LayoutRetornoConta(conn, r.SEQUENCIAL_CONTA_CORRENTE);
    RotinaRetorno rotina = nullptr;
    try {
      const std::string nome = NomeImportador(conn, form);
      rotina = nome.empty() ? nullptr : resolve(nome);
      if (!rotina) throw ErroCarregandoDll();
    } catch (const ErroCarregandoDll&) {
      form.ExibeMensagem("Não foi possível Importar os títulos do arquivo retorno!",
                         TtipoMensagem::erro);
      return {};
    }

    // The import writes only its return's rows: until it commits it holds the return's row (its
    // first write), which keeps another import of the return waiting, and the database's write
    // lock only for the last check and the commit.
    form.AoComecarGravacao = [&] {
      julga();
      // A caller that made the return for this file alone has its row in its transaction.
      if (!conn.InTransaction()) conn.StartTransactionWithoutWriteLock();
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.RETORNO SET DIGEST_ARQUIVO = :DIGEST WHERE SEQUENCIAL_RETORNO = :R",
          {Variant(digest), Inteiro(sequencialRetorno)});
      ApagaGravado(conn, sequencialRetorno);
    };
    TInterfaceRetorno* variavel = &form;
    try {
      rotina(&variavel);
      julga();
      if (form.FalhaRotina) std::rethrow_exception(form.FalhaRotina);
      if (!form.GravacaoComecada()) return {};
      conn.TakeWriteLock();
      recusaRepetido();
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.LOG_RETORNO SET ARQUIVO = :ARQUIVO, ESTRUTURA = 'OK', "
          "REGISTROS = :REGISTROS, IMPORTADOS = 0, REJEITADOS = :REJEITADOS WHERE ID_LOG_RETORNO = "
          ":ID",
          {Variant(arquivo), Variant(form.LinhasGravadas()), Variant(form.ErrosRegistrados()),
           Inteiro(form.IdLogRetorno())});
      conn.Commit();
    } catch (...) {
      conn.Rollback();
      throw;
    }
    ResultadoImportacao resultado{true, form.LinhasGravadas(), form.ErrosRegistrados()};
    std::string texto = "Processo de Importação de títulos do Arquivo concluído!";
    if (resultado.Erros > 0)
      texto += "\r" + std::to_string(resultado.Erros) +
               " linha(s) do arquivo não importada(s): veja os erros do retorno.";
    form.ExibeMensagem(texto, TtipoMensagem::informacao);
    return resultado;
  } catch (...) {
    julga();  // a failure ends the import after the verdict, as when it came first
    throw;
  }
}

}  // namespace kapro
