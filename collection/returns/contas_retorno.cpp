// The return's accounts: found by key, number or the company's code at the bank, their data,
// and the file names they and their bank take.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "collection/returns/U_InterfaceRetorno.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

// The key's account counts only when its agency is of the bank and its company is the return's.
// Unlike kSqlContasAtivas it does not ask for ATIVA = 'S', so a key carried by a line can name an
// inactive account.
const std::string kSqlContaAceita =
    "SELECT /*PRG #7885*/ COUNT(*) FROM KAPRO_FIN.CONTA_CORRENTE CC "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
    "WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND A.CODIGO_BANCO = :BANCO AND " +
    EmpresaDoRetorno("CC.CODIGO_EMPRESA");

// The active accounts of the bank that belong to the return's company.
const std::string kSqlContasAtivas =
    "SELECT /*PRG #7885*/ CC.SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE CC "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
    "WHERE CC.ATIVA = 'S' AND A.CODIGO_BANCO = :BANCO AND " +
    EmpresaDoRetorno("CC.CODIGO_EMPRESA") + " AND ";

// Of several accounts that match, the return's own first, then the lowest key: the same on
// every back end.
const std::string kOrdemContas =
    " ORDER BY CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE = :ESCOLHIDA THEN 0 ELSE 1 END, "
    "CC.SEQUENCIAL_CONTA_CORRENTE";

// DadosDaConta reads these columns by position, 0 to 4, so a change of their order must be made
// there too. A null VALOR_LIQUIDAR_RETORNO is read as 'P'.
const char* const kSqlDadosConta =
    "SELECT /*PRG #7885*/ CC.NUMERO_CONTA, CC.DIGITO, A.CODIGO_AGENCIA, A.DIGITO AS "
    "DIGITO_AGENCIA, "
    "NVL(CC.VALOR_LIQUIDAR_RETORNO, 'P') AS VALOR_LIQUIDAR_RETORNO "
    "FROM KAPRO_FIN.CONTA_CORRENTE CC "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
    "WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA";

}  // namespace

// ---- Accounts ----

std::optional<TInterfaceRetorno::Conta> TInterfaceRetorno::ContaPorChave(double chave) {
  // An entry may hold an empty optional: a key without an account is remembered as well and not
  // asked for again.
  auto it = contas_.find(chave);
  if (it != contas_.end()) return it->second;
  // The right side is evaluated before the entry is created, so a query that throws leaves nothing
  // in contas_ and the next call asks again.
  return contas_[chave] = NoBanco([&] {
           // An account without SEQ_CONTA_CREDITO is its own credit account: account 12 gives 12
           // and 12, or 12 and 30 when its credit account is 30. A null pledge flag gives 0.
           auto q = conn_.Prepare(
               "SELECT SEQUENCIAL_CONTA_CORRENTE, NVL(SEQ_CONTA_CREDITO, "
               "SEQUENCIAL_CONTA_CORRENTE), NVL(COBRANCA_CAUCIONADA, 0) "
               "FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA");
           q->SetParam("CONTA", Inteiro(chave));
           q->Execute();
           std::optional<Conta> conta;
           if (q->Next()) conta = Conta{q->AsFloat(0), q->AsFloat(1), q->AsFloat(2)};
           return conta;
         });
}

// The answer is kept per key and bank, since a key accepted for one bank is refused for another.
bool TInterfaceRetorno::ContaAceita(double chave, double codigoBanco) {
  const auto par = std::make_pair(chave, codigoBanco);
  auto it = contasAceitas_.find(par);
  if (it != contasAceitas_.end()) return it->second;
  return contasAceitas_[par] = NoBanco([&] {
           return conn_
                      .SelectValue(kSqlContaAceita, {Inteiro(chave), Inteiro(codigoBanco),
                                                     Inteiro(retorno_.CODIGO_EMPRESA)})
                      .AsInteger() > 0;
         });
}

// The accounts do not change during an import: each search runs once per import.
double TInterfaceRetorno::PrimeiraConta(const std::string& sql, std::vector<Variant> params) {
  std::string chave = sql;
  // The separator keeps neighbouring values apart: without it "1" then "23" and "12" then "3"
  // would share one cached answer.
  for (const Variant& p : params) chave += '\x1f' + p.AsString();
  auto it = primeirasContas_.find(chave);
  if (it != primeirasContas_.end()) return it->second;
  // Added after the cache key is built, and last, because :ESCOLHIDA stands in the ORDER BY at the
  // end of the statement and the values are listed in the order their names first appear.
  params.push_back(Inteiro(retorno_.SEQUENCIAL_CONTA_CORRENTE));
  const Variant v =
      NoBanco([&] { return conn_.SelectValue(kSqlContasAtivas + sql + kOrdemContas, params); });
  // 0 means that no account matched, and it is cached like a key, so a number unknown to the bank
  // costs one query.
  return primeirasContas_[std::move(chave)] = v.IsNull() ? 0 : v.AsFloat();
}

// chaveConta comes in as the key read from the line and goes out as the account to post to, while
// chaveContaOriginal is the account that matched. The searches go from the key to the number, the
// company's code, then the number with its digit, and each runs only while chaveConta is still 0.
// cobrancaCaucionada is written only when an account is found, so the caller sets its default.
void TInterfaceRetorno::LocalizaChaveConta(double codigoBanco, double numeroConta,
                                           const std::string& identificacaoEmpresaBanco,
                                           double chaveTitulo, double& chaveConta,
                                           double& chaveContaOriginal, double& cobrancaCaucionada,
                                           double carteirabanco) {
  chaveContaOriginal = 0;
  // Saved before the reset, since chaveConta is both input and output.
  const double lida = chaveConta;
  chaveConta = 0;
  // Sets the three results together from one account, or leaves them as they were when the key has
  // none.
  const auto toma = [&](double chave) {
    const std::optional<Conta> c = ContaPorChave(chave);
    if (!c) return;
    chaveConta = c->credito;
    chaveContaOriginal = c->sequencial;
    cobrancaCaucionada = c->caucionada;
  };
  // A key that names no stored account is passed over without a refusal, and the searches below
  // take its place.
  if (lida > 0 && ContaPorChave(lida)) {
    if (ContaAceita(lida, codigoBanco))
      toma(lida);
    else
      Recusa("Chave Conta Corrente(" + Chave(lida) + ") de outra empresa ou banco: recusada.");
  }
  // Bank and company open every list of values because kSqlContasAtivas uses them first.
  const Variant banco = Inteiro(codigoBanco), empresa = Inteiro(retorno_.CODIGO_EMPRESA);
  // Account numbers are compared by their digits as numbers: "0123456" is account 123456. A line
  // without a number finds no account by number.
  const Variant numero = Inteiro(numeroConta);
  // The column goes into the SQL as an expression, so it must be fixed text from this method and
  // never data from the file.
  const auto porNumero = [&](const std::string& coluna) {
    if (numeroConta > 0)
      toma(PrimeiraConta("TO_NUMBER(KAPRO.SO_NUMERO(" + coluna + ")) = :NUMERO",
                         {banco, empresa, numero}));
  };
  if (chaveConta == 0) {
    porNumero("CC.NUMERO_CONTA");
    double identificacao = 0;
    // Compared first as a number, so "000451" finds 451. Text that is no number becomes 0 here,
    // and only the text search below uses it as written.
    if (!TryStrToFloat(Apara(identificacaoEmpresaBanco), identificacao)) identificacao = 0;
    if (chaveConta == 0)
      toma(PrimeiraConta(
          "(TO_NUMBER(KAPRO.SO_NUMERO(CC.CODIGO_EMPRESA_BANCO)) = :IDENTIFICACAO "
          "OR TO_NUMBER(KAPRO.SO_NUMERO(CC.IDENTIFICACAO_EMPRESA_COBRANCA)) = :IDENTIFICACAO)",
          {banco, empresa, Inteiro(identificacao)}));
    if (chaveConta == 0)
      toma(
          PrimeiraConta("(CC.CODIGO_EMPRESA_BANCO = :IDENTIFICACAO "
                        "OR KAPRO.SO_NUMERO(CC.IDENTIFICACAO_EMPRESA_COBRANCA) = :IDENTIFICACAO)",
                        {banco, empresa, Variant(identificacaoEmpresaBanco)}));
  }
  // A settlement account set for the wallet replaces the credit account: account 12 with credit
  // account 30 and settlement account 45 gives chaveConta 45 and chaveContaOriginal 12.
  if (chaveContaOriginal > 0) {
    const double liquidacao = RetornoDaConta(chaveContaOriginal, carteirabanco).liquidacao;
    if (liquidacao > 0) chaveConta = liquidacao;
  }
  (void)chaveTitulo;  // the settlement accounts here are kept per account and wallet
  // For banks that write number and check digit together: 123456 finds account 12345 with digit 6.
  if (chaveConta == 0) porNumero("CC.NUMERO_CONTA || NVL(CC.DIGITO, '')");
  if (chaveConta == 0 && codigoBanco == 748) porNumero("CC.CODIGO_CEDENTE");
  // Keeps the pair consistent: no original account is reported without an account to post to.
  if (chaveConta == 0) chaveContaOriginal = 0;
}

// ---- Title data ----

const TInterfaceRetorno::RetornoConta& TInterfaceRetorno::RetornoDaConta(double conta,
                                                                         double carteira) {
  const auto par = std::make_pair(std::trunc(conta), std::trunc(carteira));
  auto it = retornosConta_.find(par);
  if (it != retornosConta_.end()) return it->second;
  // The wallet's own row, else the account's row for every wallet (0).
  RetornoConta r = NoBanco([&] {
    // DUAL with left joins gives a row even when neither setting exists. Each column falls back by
    // itself, so a wallet's row that sets only the settlement account still takes the history and
    // the write-off type from row 0.
    auto q = conn_.Prepare(
        "SELECT NVL(R1.SEQUENCIAL_CONTA_LIQUIDACAO, R0.SEQUENCIAL_CONTA_LIQUIDACAO), "
        "NVL(R1.CODIGO_HISTORICO_BANCARIO, R0.CODIGO_HISTORICO_BANCARIO), "
        "NVL(R1.CODIGO_TIPO_BAIXA, R0.CODIGO_TIPO_BAIXA) "
        "FROM DUAL LEFT JOIN KAPRO_FIN.CONTA_CORRENTE_RETORNO R1 "
        "ON R1.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND R1.CODIGO_CARTEIRA = :CARTEIRA "
        "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE_RETORNO R0 "
        "ON R0.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND R0.CODIGO_CARTEIRA = 0");
    q->SetParam("CONTA", Inteiro(conta));
    q->SetParam("CARTEIRA", Inteiro(carteira));
    q->Execute();
    RetornoConta lido;
    // A null settlement account becomes 0, which LocalizaChaveConta takes as none; the other two
    // stay Variants and keep their null.
    if (q->Next()) lido = {q->IsNull(0) ? 0 : q->AsFloat(0), q->Value(1), q->Value(2)};
    return lido;
  });
  return retornosConta_.emplace(par, std::move(r)).first->second;
}

// The pointer leads into dadosContas_, which keeps ownership; nullptr means that the account does
// not exist, and that answer is cached too.
const TInterfaceRetorno::DadosConta* TInterfaceRetorno::DadosDaConta(double chave) {
  auto it = dadosContas_.find(chave);
  if (it != dadosContas_.end()) return it->second ? &*it->second : nullptr;
  std::optional<DadosConta> dados = NoBanco([&] {
    auto c = conn_.Prepare(kSqlDadosConta);
    c->SetParam("CONTA", Inteiro(chave));
    c->Execute();
    std::optional<DadosConta> lidos;
    if (c->Next())
      lidos = DadosConta{c->AsString(0), c->AsString(1), c->AsString(2), c->AsString(3),
                         c->AsString(4)};
    return lidos;
  });
  // The slot is a reference to the stored entry, so the pointer returned does not refer to the
  // local value.
  auto& slot = dadosContas_[chave] = std::move(dados);
  return slot ? &*slot : nullptr;
}

// Gives the importer's name, the account's own or else the bank's, and puts the account's key in
// seqConta. With conta 0 any account of the bank matches, and the return's own comes first if it
// is among them.
std::string TInterfaceRetorno::BuscaRetornoCobrancaConta(double codigo_banco, double conta,
                                                         double& seqConta) {
  auto q = conn_.Prepare(
      "SELECT /*PRG #7885*/ TRIM(NVL(TRIM(CC.RETORNO_COBRANCA_ELETRONICA), "
      "B.RETORNO_COBRANCA_ELETRONICA)), CC.SEQUENCIAL_CONTA_CORRENTE "
      "FROM KAPRO_FIN.BANCO B INNER JOIN KAPRO_FIN.AGENCIA A ON A.CODIGO_BANCO = B.CODIGO_BANCO "
      "INNER JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA "
      "WHERE B.CODIGO_BANCO = :BANCO "
      "AND (:CONTA = 0 OR TO_NUMBER(KAPRO.SO_NUMERO(CC.NUMERO_CONTA)) = :CONTA)" +
      kOrdemContas);
  q->SetParam("BANCO", Inteiro(codigo_banco));
  // The account number as a number: "0087123" is account 87123.
  q->SetParam("CONTA", Inteiro(conta));
  q->SetParam("ESCOLHIDA", Inteiro(retorno_.SEQUENCIAL_CONTA_CORRENTE));
  q->Execute();
  if (!q->Next()) {
    seqConta = 0;
    return {};
  }
  seqConta = q->AsFloat(1);
  return q->AsString(0);
}

bool TInterfaceRetorno::ValidarPadraoNomeArquivo(double SeqContaCorrente) {
  if (SeqContaCorrente <= 0) return false;
  const Variant valida = conn_.SelectValue(
      "SELECT NVL(VALIDA_PREFIXO_EXT_RETORNO, 0) FROM KAPRO_FIN.CONTA_CORRENTE "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
      {Inteiro(SeqContaCorrente)});
  // NVL already turns an unset flag into 0, so a null here means that the account has no row, and
  // the name is then checked.
  return valida.IsNull() || valida.AsInteger() == 1;
}

bool TInterfaceRetorno::NomeArquivoPadraoBanco(double CodigoBanco, const std::string& NomeArquivo) {
  const double conta = retorno_.SEQUENCIAL_CONTA_CORRENTE;
  // Without an account, or with its check turned off, any name is accepted.
  if (!ValidarPadraoNomeArquivo(conta)) return true;
  namespace fs = std::filesystem;
  const fs::path caminho(Apara(NomeArquivo));
  const std::string nome = MaiusculasAscii(caminho.filename().string());
  std::string extensao = MaiusculasAscii(caminho.extension().string());
  // extension() keeps the dot, while the registered extensions are compared without it:
  // "cb0102.ret" gives "RET".
  if (!extensao.empty()) extensao.erase(0, 1);
  extensao = extensao.substr(0, 10);
  // A match with the bank's pattern or the account's is enough. Without a prefix any name passes
  // that part, but a null extension matches nothing. Prefix "CB" with extension "RET" accepts
  // "cb0102.ret".
  const Variant achou = conn_.SelectValue(
      "SELECT /*PRG #7885*/ COUNT(*) FROM (SELECT 1 AS X FROM KAPRO_FIN.BANCO B "
      "WHERE B.CODIGO_BANCO = :BANCO AND :NOME LIKE UPPER(NVL(B.PREFIXO_RETORNO, '')) || '%' "
      "AND UPPER(B.EXTENSAO_RETORNO) = :EXTENSAO "
      "UNION SELECT 1 AS X FROM KAPRO_FIN.CONTA_CORRENTE CC "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
      "WHERE A.CODIGO_BANCO = :BANCO AND (:CONTA = 0 OR CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA) "
      "AND :NOME LIKE UPPER(NVL(CC.PREFIXO_RETORNO, '')) || '%' "
      "AND UPPER(CC.EXTENSAO_RETORNO) = :EXTENSAO)",
      {Inteiro(CodigoBanco), Variant(nome), Variant(extensao), Inteiro(conta)});
  return achou.AsInteger() > 0;
}

}  // namespace kapro
