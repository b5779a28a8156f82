/*
 * Draws bank numbers for titles from a counter held by the bank or by the account, and tells when
 * the range is running out. GeraNossoNumeros opens one transaction, lets Reserva take a number for
 * each title and then has Numeracoes write the counters back before the commit. In between, the
 * counters and the numbers already in use live in memory, so a title sees what the earlier ones of
 * its batch took. VerificaFaixaNossoNumero uses the same reading and range rules but changes
 * nothing.
 */
#include "boleto/issuing/nosso_numero.h"

#include <algorithm>
#include <map>
#include <set>

#include "boleto/digitos_nosso_numero.h"
#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {

namespace {

// Where the counter of a title's numbering lives: the bank's row or the account's.
struct Numeracao {
  bool PorBanco = true;
  double Banco = 0, Conta = 0;
  // Kept as variants because null has a meaning of its own: a null Fim is a range without end,
  // whereas a null Atual or Inicio counts as 0.
  Variant Inicio, Fim, Atual, Resta, Flag;
  std::string Prefixo, NomeConta, NomeBanco;
  bool ContaDoBanco = false;  // the account belongs to an agency of the bank
  bool Alterada = false;      // the batch drew from it
};

// The bank leads the join, so a null or unknown account still gives a row and numbering per bank
// works without one. LeNumeracao reads the columns by position, so their order must not change
// alone.
constexpr const char* kNumeracao = R"(
SELECT NVL(B.TIPO_NUMERACAO_BOLETO, 'B') TIPO, B.CODIGO_BANCO, CC.SEQUENCIAL_CONTA_CORRENTE,
       CASE WHEN NVL(B.TIPO_NUMERACAO_BOLETO, 'B') = 'B' THEN B.NOSSO_NUMERO_INI
            ELSE CC.NOSSO_NUMERO_INI END INI,
       CASE WHEN NVL(B.TIPO_NUMERACAO_BOLETO, 'B') = 'B' THEN B.NOSSO_NUMERO_FIM
            ELSE CC.NOSSO_NUMERO_FIM END FIM,
       CASE WHEN NVL(B.TIPO_NUMERACAO_BOLETO, 'B') = 'B' THEN B.NOSSO_NUMERO_ATUAL
            ELSE CC.NOSSO_NUMERO_ATUAL END ATUAL,
       CASE WHEN NVL(B.TIPO_NUMERACAO_BOLETO, 'B') = 'B' THEN B.QUANTIDADE_RESTA_MSG
            ELSE CC.QUANTIDADE_RESTA_MSG END RESTA,
       CASE WHEN NVL(B.TIPO_NUMERACAO_BOLETO, 'B') = 'B' THEN B.FLAG_MENSAGEM
            ELSE CC.FLAG_MENSAGEM END FLAG,
       CC.PREFIXO_BOLETO, CC.NUMERO_CONTA || '-' || CC.DIGITO || '(' || CC.NOME_CONTA_CORRENTE || ')' CONTA,
       B.NOME, AG.CODIGO_BANCO
  FROM KAPRO_FIN.BANCO B
  LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA
  LEFT JOIN KAPRO_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA
 WHERE B.CODIGO_BANCO = :BANCO)";

Numeracao LeNumeracao(db::Connection& conn, const Variant& banco, const Variant& conta) {
  auto s = conn.Prepare(kNumeracao);
  s->SetParam(s->FindParam("BANCO"), banco);
  s->SetParam(s->FindParam("CONTA"), conta);
  s->Execute();
  if (!s->Next()) throw Exception("O banco " + banco.AsString() + " não está cadastrado");
  Numeracao n;
  // A type other than "B" means numbering per account; the query has already turned null into "B".
  n.PorBanco = s->AsString(0) == "B";
  n.Banco = s->AsFloat(1);
  n.Conta = s->AsFloat(2);
  n.Inicio = s->Value(3);
  n.Fim = s->Value(4);
  n.Atual = s->Value(5);
  n.Resta = s->Value(6);
  n.Flag = s->Value(7);
  n.Prefixo = s->AsString(8);
  n.NomeConta = s->AsString(9);
  n.NomeBanco = s->AsString(10);
  n.ContaDoBanco = !s->IsNull(11) && s->AsFloat(11) == n.Banco;
  s->Close();
  return n;
}

int64_t Inteiro(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

// The highest of the last number plus one, the range start and 1. With Inicio 100 and no Atual it
// gives 100, with Atual 150 it gives 151, and a new Inicio of 500 makes it jump from 150 to 500.
int64_t Proximo(const Numeracao& n) {
  return std::max<int64_t>(Inteiro(n.Atual) + 1, std::max<int64_t>(Inteiro(n.Inicio), 1));
}

// The range texts: ended (the next number is the range end or beyond) or ending.
std::string MensagemFaixa(const Numeracao& n, int64_t proximo, bool acabou) {
  std::string texto = acabou ? "A faixa de nosso-número " : "A faixa de nosso-número atual ";
  const std::string estado = acabou ? "acabou!" : "está acabando!!";
  texto += n.PorBanco ? estado : "da conta corrente " + n.NomeConta + " " + estado;
  return texto + "\rNosso-Número: \r Atual  -> " + IntToStr(proximo) + "\r Limite -> " +
         IntToStr(Inteiro(n.Fim)) + "\r\rEntre em contato com o Banco " + n.NomeBanco +
         ", para obter uma nova faixa.";
}

// The range check of a numbering whose next number is `proximo`.
FaixaNossoNumero Faixa(const Numeracao& n, int64_t proximo) {
  if (n.Fim.IsNullOrEmpty()) return {};
  const int64_t fim = Inteiro(n.Fim);
  // The end itself can still be given out, so with Fim 1000 a next number of 1000 brings the text
  // with Acabou false, and 1001 brings it with Acabou true.
  if (proximo >= fim) return {proximo > fim, MensagemFaixa(n, proximo, true)};
  // The last number given is proximo - 1. With Fim 1000 and Resta 50 the warning starts at a next
  // number of 951 (950 + 50) and is still silent at 950 (949 + 50).
  if (Inteiro(n.Flag) == 1 && proximo - 1 + Inteiro(n.Resta) >= fim)
    return {false, MensagemFaixa(n, proximo, false)};
  return {};
}

// The numberings a batch draws from: read once, counted in memory while the batch's
// transaction holds the write lock, and written back at its end.
class Numeracoes {
 public:
  explicit Numeracoes(db::Connection& conn) : conn_(conn) {}
  // Works in two steps, from the title's bank and account to the key of the numbering, then to its
  // counter. With numbering per bank, titles (7, 20) and (7, 21) both lead to (7, 0) and share one
  // counter. The reference stays valid while others are added, as std::map does not move its
  // elements.
  Numeracao& Da(const Variant& banco, const Variant& conta) {
    const std::pair<double, double> titulo{banco.AsFloat(),
                                           conta.IsNullOrEmpty() ? 0 : conta.AsFloat()};
    auto achada = chaves_.find(titulo);
    if (achada != chaves_.end()) return numeracoes_.at(achada->second);
    Numeracao n = LeNumeracao(conn_, banco, conta);
    const std::pair<double, double> chave{n.Banco, n.PorBanco ? 0 : n.Conta};
    chaves_[titulo] = chave;
    // try_emplace keeps a numbering that is already there, with the count reached in memory; the
    // row just read would still hold the old count.
    return numeracoes_.try_emplace(chave, std::move(n)).first->second;
  }
  void Grava() {
    for (const auto& [chave, n] : numeracoes_) {
      if (!n.Alterada) continue;
      if (n.PorBanco)
        conn_.ExecSQL("UPDATE KAPRO_FIN.BANCO SET NOSSO_NUMERO_ATUAL = :N WHERE CODIGO_BANCO = :B",
                      {n.Atual, Variant(n.Banco)});
      else
        conn_.ExecSQL(
            "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_ATUAL = :N "
            "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
            {n.Atual, Variant(n.Conta)});
    }
  }

  // Whether a title of the bank (its own or as correspondent) holds `numero`, compared as a
  // return matches them (digits without leading zeros); the bank's numbers are read once.
  bool Tomado(const Variant& banco, const std::string& numero) {
    // The bank's set is created on the first question about it, and novo says whether it has yet
    // to be filled from the table.
    auto [tomados, novo] = tomados_.try_emplace(banco.AsFloat());
    if (novo) {
      auto q = conn_.Prepare(
          "SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
          "WHERE (CODIGO_BANCO = :B OR BANCO_CORRESPONDENTE = :B) "
          "AND NUMERO_TITULO_BANCO IS NOT NULL");
      q->SetParam("B", banco);
      q->Execute();
      while (q->Next()) tomados->second.insert(DigitosNossoNumero(q->AsString(0)));
    }
    return tomados->second.contains(DigitosNossoNumero(numero));
  }
  // Tomado must have been called for the bank before: an entry first created here would look
  // already read, and the numbers in the table would never be loaded.
  void Toma(const Variant& banco, const std::string& numero) {
    tomados_[banco.AsFloat()].insert(DigitosNossoNumero(numero));
  }

 private:
  db::Connection& conn_;
  std::map<double, std::set<std::string>> tomados_;  // see Tomado
  // From the bank and account of a title to the key in numeracoes_, where the account is 0 for
  // numbering per bank.
  std::map<std::pair<double, double>, std::pair<double, double>> chaves_;
  std::map<std::pair<double, double>, Numeracao> numeracoes_;
};

// The reservation of one title inside the batch's transaction. A title whose number cannot be
// written takes nothing: the failed statement alone is undone and the counter stays.
ReservaNossoNumero Reserva(db::Connection& conn, Numeracoes& numeracoes,
                           double SequencialTituloReceber) {
  // The account is the title's own or, when that is null, the default one of its bank.
  auto t = conn.Prepare(
      "SELECT TR.NUMERO_TITULO_BANCO, TR.CODIGO_BANCO, "
      "NVL(TR.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE), TR.NUMERO_TITULO "
      "FROM KAPRO_FIN.TITULO_RECEBER TR "
      "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = TR.CODIGO_BANCO "
      "WHERE TR.SEQUENCIAL_TITULO_RECEBER = :TITULO");
  t->SetParam(0, Variant(SequencialTituloReceber));
  t->Execute();
  if (!t->Next())
    throw Exception("Título a receber " + FloatToStr(SequencialTituloReceber) + " não encontrado");
  const std::string atual = t->AsString(0);
  const Variant banco = t->Value(1), conta = t->Value(2);
  const std::string numeroTitulo = t->AsString(3);
  t->Close();
  // Returns before any counter is touched, so asking again for the same title uses up no number
  // and brings no range warning.
  if (!atual.empty() && atual != ".") return {atual, {}, {}};
  if (banco.IsNullOrEmpty())
    throw Exception("O título " + numeroTitulo + " não está relacionado a nenhum banco!");
  Numeracao& n = numeracoes.Da(banco, conta);
  if (!n.PorBanco && conta.IsNullOrEmpty())
    throw Exception("Não existe Conta Corrente cadastrada no título " + numeroTitulo +
                    " e nenhuma conta default neste banco!");
  // A number another title of the bank already holds (as a return compares them: "0000123" holds
  // 123) is passed over: a return for it would match both titles.
  int64_t proximo = Proximo(n);
  std::string numero;
  // The end is tested inside the loop because passing over taken numbers can itself run beyond it.
  for (;; ++proximo) {
    if (!n.Fim.IsNullOrEmpty() && proximo > Inteiro(n.Fim))
      throw Exception(MensagemFaixa(n, proximo, true));
    numero = IntToStr(proximo);
    // With an end of 99999 the width is 5, so 123 becomes "00123", and a prefix "45" makes it
    // "4500123". The prefix does not count towards the width.
    const size_t largura = n.Fim.IsNullOrEmpty() ? 0 : IntToStr(Inteiro(n.Fim)).size();
    if (numero.size() < largura) numero.insert(0, largura - numero.size(), '0');
    numero = n.Prefixo + numero;
    if (!numeracoes.Tomado(banco, numero)) break;
  }
  // Must come before the three changes in memory: if it throws, neither the set nor the counter
  // has moved and the next title can take the same number.
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :N "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(numero), Variant(SequencialTituloReceber)});
  numeracoes.Toma(banco, numero);
  // Takes the number reached, not the old count plus one, so numbers passed over are not tried
  // again.
  n.Atual = Variant(proximo);
  n.Alterada = true;
  // Looks at the number after this one, so a title can get a valid number together with the text
  // that the range has ended.
  return {numero, {}, Faixa(n, proximo + 1).Mensagem};
}

}  // namespace

std::vector<ReservaNossoNumero> GeraNossoNumeros(db::Connection& conn,
                                                 const std::vector<double>& titulos) {
  if (conn.InTransaction())
    throw Exception(
        "A reserva do nosso número é uma transação própria e não pode correr dentro de outra.");
  std::vector<ReservaNossoNumero> r(titulos.size());
  // Begun before the first counter is read, since from then on the counting goes on in memory and
  // the rows must not change underneath.
  db::Transaction tx(conn);
  Numeracoes numeracoes(conn);
  for (size_t i = 0; i < titulos.size(); ++i) {
    // One title's failure becomes its Erro, at the same index as in titulos, and the remaining
    // titles still get their turn.
    try {
      r[i] = Reserva(conn, numeracoes, titulos[i]);
    } catch (const std::exception& e) {
      r[i].Erro = e.what();
    }
  }
  // Must precede the commit, or the titles would keep their numbers while the counters stayed
  // behind. An error here is not caught and reaches the caller.
  numeracoes.Grava();
  tx.Commit();
  return r;
}

// A batch of one whose error is thrown instead of returned. The range warning in Aviso is not
// passed on.
std::string GeraNossoNumero(db::Connection& conn, double SequencialTituloReceber) {
  const ReservaNossoNumero r = GeraNossoNumeros(conn, {SequencialTituloReceber}).front();
  if (!r.Erro.empty()) throw Exception(r.Erro);
  return r.Numero;
}

// Throws for an unknown bank. It looks at the counter alone, without passing over numbers that
// titles already hold, so the number drawn later can be higher.
FaixaNossoNumero VerificaFaixaNossoNumero(db::Connection& conn, double CodigoBanco,
                                          double SequencialConta) {
  const Numeracao n = LeNumeracao(conn, Variant(CodigoBanco), Variant(SequencialConta));
  if (!n.ContaDoBanco) return {};
  return Faixa(n, Proximo(n));
}

}  // namespace kapro
