/*
 * Settles receivable titles and undoes those settlements. RegrasValores turns a pending title into
 * a line, InsereLinha stores it in WORK_RECEBIMENTO, and the bank, cheque and conversion writers
 * read the lines back through LinhasTrabalho to create the permanent records. That work table is
 * the state they share, so lines left from an earlier settlement would be settled again unless
 * LimpaLinhas runs first. Each receipt written goes with an AplicaBaixa call for its title;
 * cancelling repeats the call with the gross amount negated, except for cheques, which a database
 * package removes. NumaTransacao keeps records and titles changing together.
 */
#include "receivables/settlement/liquidacao.h"

#include <cmath>
#include <map>
#include <set>

#include "core/exceptions.h"
#include "core/extenso.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

// Null and empty both read as 0, so after this call a missing key or amount can't be told from a
// stored zero.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Keys travel as double in this module; rounding rather than truncating keeps a key held as
// 41.9999999 bound as 42.
Variant Inteiro(double v) {
  return Variant(static_cast<int64_t>(std::llround(v)));
}

// Runs `f` in the caller's transaction, or in one of its own committed at the end.
template <class F>
auto NumaTransacao(db::Connection& conn, F f) {
  // Inside an open transaction the work simply joins it: no commit here, and an exception passes
  // up to whoever opened it. This is what lets GravaConversao call GravaBaixaSemMovimento for each
  // origin without committing halfway.
  if (conn.InTransaction()) return f();
  conn.StartTransaction();
  try {
    // A void result can't be stored in a variable, so callbacks such as the one in
    // CancelaLiquidacao need their own branch. In both branches the caller gets control back
    // normally only after the commit has succeeded.
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      conn.Commit();
    } else {
      auto r = f();
      conn.Commit();
      return r;
    }
  } catch (...) {
    // The transaction may already be closed when the exception arrives, for instance from Commit
    // itself, so its state is tested before rolling back. The original exception is then rethrown
    // unchanged.
    if (conn.InTransaction()) conn.Rollback();
    throw;
  }
}

double Proximo(db::Connection& conn, const char* sequencia) {
  return ProximoSequencial(conn, sequencia);
}

// Tells the database package about one title's settlement. The arguments are positional: title,
// gross amount, date, settlement type. A positive gross applies the settlement; ApagaRegistros
// passes the same amount negated to take it back.
void AplicaBaixa(db::Connection& conn, double titulo, double bruto, TDateTime data, double tipo) {
  std::vector<Variant> args{Inteiro(titulo), Variant(bruto), Variant(data), Inteiro(tipo)};
  conn.CallRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.APLICA_BAIXA", args);
}

// Account key as the records store it: Null when the line has none.
Variant Conta(double chave) {
  return chave == 0 ? Variant::Null() : Inteiro(chave);
}

}  // namespace

// Builds a condition matching the company itself or a company code listed for it in FILIAL. For 7
// it starts "(CODIGO_EMPRESA = 7 OR ...". The outer parentheses keep the OR together when the text
// is combined with other conditions by AND.
std::string EscopoEmpresa(double empresa) {
  const std::string e = std::to_string(static_cast<int64_t>(std::llround(empresa)));
  return "(CODIGO_EMPRESA = " + e +
         " OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F "
         "WHERE F.CODIGO_EMPRESA_FILIAL = " +
         e + "))";
}

ParametrosRecebimento LeParametrosRecebimento(db::Connection& conn, double empresa) {
  // The value indexes below follow this column order: 0-3 account numbers, 4-11 rule flags, 12-15
  // account permissions, 16-19 amount permissions. A column added in the middle shifts all later
  // indexes. The LEFT JOINs keep the parameter row even when one of the four accounts is not set.
  auto q = conn.Prepare(
      "SELECT CA1.CONTA, CA2.CONTA, CD1.CONTA, CD2.CONTA, "
      "P.REC_ACRESCIMO1_MULTA, P.REC_ACRESCIMO1_MORA, P.REC_ACRESCIMO2_MULTA, "
      "P.REC_ACRESCIMO2_MORA, P.REC_DESCONTO1_DESCONTO_ATE, P.REC_DESCONTO1_ABATIMENTO, "
      "P.REC_DESCONTO2_DESCONTO_ATE, P.REC_DESCONTO2_ABATIMENTO, "
      "P.REC_ACRESCIMO1_PERMITE_CONTA, P.REC_ACRESCIMO2_PERMITE_CONTA, "
      "P.REC_DESCONTO1_PERMITE_CONTA, P.REC_DESCONTO2_PERMITE_CONTA, "
      "P.REC_ACRESCIMO1_PERMITE_VALOR, P.REC_ACRESCIMO2_PERMITE_VALOR, "
      "P.REC_DESCONTO1_PERMITE_VALOR, P.REC_DESCONTO2_PERMITE_VALOR "
      "FROM KAPRO_FIN.PARAMETROS P "
      "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CA1 ON CA1.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO1 "
      "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CA2 ON CA2.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO2 "
      "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CD1 ON CD1.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO1 "
      "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CD2 ON CD2.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO2 "
      "WHERE P.CODIGO_EMPRESA = :EMPRESA");
  q->SetParam("EMPRESA", Inteiro(empresa));
  q->Execute();
  ParametrosRecebimento p;
  // With no row for the company, the structure goes back as constructed; Existe is what tells the
  // caller whether parameters were found.
  if (!q->Next()) return p;
  p.Existe = true;
  p.ContaAcrescimo1 = Texto(q->Value(0));
  p.ContaAcrescimo2 = Texto(q->Value(1));
  p.ContaDesconto1 = Texto(q->Value(2));
  p.ContaDesconto2 = Texto(q->Value(3));
  // Only the value 1 counts as yes; null reads as 0 through Numero and so means no.
  auto sim = [&](int i) { return Numero(q->Value(i)) == 1; };
  p.Acrescimo1Multa = sim(4);
  p.Acrescimo1Mora = sim(5);
  p.Acrescimo2Multa = sim(6);
  p.Acrescimo2Mora = sim(7);
  p.Desconto1DescontoAte = sim(8);
  p.Desconto1Abatimento = sim(9);
  p.Desconto2DescontoAte = sim(10);
  p.Desconto2Abatimento = sim(11);
  // Both arrays use the same order: 0 addition 1, 1 addition 2, 2 discount 1, 3 discount 2. For i
  // = 2 the columns read are 14 and 18.
  for (int i = 0; i < 4; ++i) {
    p.PermiteConta[i] = sim(12 + i);
    p.PermiteValor[i] = sim(16 + i);
  }
  return p;
}

// Proposes the settlement line for one title at the base date. The parameter flags decide which
// addition or discount field receives each charge, and several charges may add up in one field: a
// fine of 4.00 and interest of 1.50 both flagged for addition 1 give 5.50.
LinhaBaixa RegrasValores(const TituloPendente& t, const ParametrosRecebimento& p, TDateTime base,
                         bool integral) {
  LinhaBaixa l;
  l.Titulo = t.Titulo;
  l.Data = TDateTime(std::floor(base.Value));
  // An integral line carries just the title and the day; amounts and accounts keep their defaults.
  if (integral) return l;
  // The net amount is taken from the title's updated value, not computed from the additions and
  // discounts filled in below. A change to those rules therefore doesn't change Liquido.
  l.Liquido = t.ValorAtualizado;
  l.Bruto = t.ValorAberto;
  l.ContaAcrescimo1 = p.ContaAcrescimo1;
  l.ContaAcrescimo2 = p.ContaAcrescimo2;
  l.ContaDesconto1 = p.ContaDesconto1;
  l.ContaDesconto2 = p.ContaDesconto2;
  // Fine and interest enter only for an overdue title; with zero days of delay both additions stay
  // as they were initialised.
  if (t.DiasAtraso > 0) {
    if (p.Acrescimo1Multa) l.Acrescimo1 += t.ValorMulta;
    if (p.Acrescimo1Mora) l.Acrescimo1 += t.ValorMora;
    if (p.Acrescimo2Multa) l.Acrescimo2 += t.ValorMulta;
    if (p.Acrescimo2Mora) l.Acrescimo2 += t.ValorMora;
  }
  // Both sides are cut to whole days, so a settlement at any hour of the last discount day still
  // gets the discount. A title without a discount date gets none.
  if (!t.DataDesconto.IsNullOrEmpty() &&
      std::floor(base.Value) <= std::floor(t.DataDesconto.AsDateTime().Value)) {
    // Desconto is a percentage of the open amount: 200.00 open at 5 gives 10.00.
    const double desconto = l.Bruto * t.Desconto / 100;
    if (p.Desconto1DescontoAte) l.Desconto1 += desconto;
    if (p.Desconto2DescontoAte) l.Desconto2 += desconto;
  }
  // The abatement is an amount, not a percentage, and depends on neither delay nor discount date.
  // It adds to any dated discount already in the same field.
  if (p.Desconto1Abatimento) l.Desconto1 += t.Abatimento;
  if (p.Desconto2Abatimento) l.Desconto2 += t.Abatimento;
  return l;
}

// Translates an account number into its key, searching only within the company's scope. An empty
// number or "0" means no account and returns Null without a query.
Variant ChaveContaContabil(db::Connection& conn, const std::string& numero, double empresa) {
  if (numero.empty() || numero == "0") return Variant::Null();
  return BuscaValorCampo(conn, "KAPRO_FIS.CONTA_CONTABIL", "CODIGO_CONTA_CONTABIL", "CONTA",
                         EscopoEmpresa(empresa), Variant(numero));
}

void LimpaLinhas(db::Connection& conn) {
  conn.ExecSQL("DELETE FROM WORK_RECEBIMENTO");
}

void InsereLinha(db::Connection& conn, const LinhaBaixa& l, double empresa) {
  // An account is stored only beside a non-zero amount. RegrasValores fills in all four account
  // numbers whatever the amounts are, so the unused ones are dropped here, and their lookups are
  // skipped.
  auto conta = [&](const std::string& numero, double valor) {
    return valor == 0 ? Variant::Null() : ChaveContaContabil(conn, numero, empresa);
  };
  // Amounts are rounded to cents and the date cut to the day as they enter the work table, so what
  // the writers read back is already rounded. The movement key starts as 1, and GravaBaixaBanco
  // later replaces it.
  conn.ExecSQL(
      "INSERT INTO WORK_RECEBIMENTO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, "
      "SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, "
      "VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, "
      "CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO) VALUES (1, 1, :T, :CA1, :TIPO, "
      "ROUND(:BRUTO, 2), ROUND(:LIQUIDO, 2), ROUND(:A1, 2), ROUND(:A2, 2), ROUND(:D1, 2), "
      "ROUND(:D2, 2), TRUNC(:DATA), :CA2, :CD1, :CD2, :OBS)",
      {Inteiro(l.Titulo), conta(l.ContaAcrescimo1, l.Acrescimo1), Inteiro(l.TipoBaixa),
       Variant(l.Bruto), Variant(l.Liquido), Variant(l.Acrescimo1), Variant(l.Acrescimo2),
       Variant(l.Desconto1), Variant(l.Desconto2), Variant(l.Data),
       conta(l.ContaAcrescimo2, l.Acrescimo2), conta(l.ContaDesconto1, l.Desconto1),
       conta(l.ContaDesconto2, l.Desconto2), Variant(l.Observacao)});
}

// Reads the work table into memory in title order, so the first element is the line with the
// lowest title key. Accounts come back as keys here, unlike in LinhaBaixa, which holds account
// numbers; a null account becomes 0.
std::vector<LinhaGravada> LinhasTrabalho(db::Connection& conn) {
  auto q = conn.Prepare(
      "SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, "
      "ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, "
      "CONTA_DESCONTO1, CONTA_DESCONTO2, DATA, OBSERVACAO FROM WORK_RECEBIMENTO "
      "ORDER BY SEQUENCIAL_TITULO_RECEBER");
  q->Execute();
  std::vector<LinhaGravada> linhas;
  while (q->Next()) {
    LinhaGravada l;
    l.Titulo = Numero(q->Value(0));
    l.TipoBaixa = Numero(q->Value(1));
    l.Bruto = Numero(q->Value(2));
    l.Liquido = Numero(q->Value(3));
    l.Acrescimo1 = Numero(q->Value(4));
    l.Acrescimo2 = Numero(q->Value(5));
    l.Desconto1 = Numero(q->Value(6));
    l.Desconto2 = Numero(q->Value(7));
    l.ContaAcrescimo1 = Numero(q->Value(8));
    l.ContaAcrescimo2 = Numero(q->Value(9));
    l.ContaDesconto1 = Numero(q->Value(10));
    l.ContaDesconto2 = Numero(q->Value(11));
    l.Data = q->Value(12).IsNullOrEmpty() ? TDateTime() : q->AsDateTime(12);
    l.Observacao = Texto(q->Value(13));
    linhas.push_back(l);
  }
  return linhas;
}

// Writes one receipt without a bank movement and applies it to the title. The key is drawn before
// the insert because it is also the return value, the one CancelaLiquidacao expects for
// SemMovimento. During a conversion this joins the transaction already open.
double GravaBaixaSemMovimento(db::Connection& conn, const LinhaGravada& l) {
  return NumaTransacao(conn, [&] {
    const double chave = Proximo(conn, "KAPRO_FIN.SQ_RECEBIMENTO_FATURA");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
        "SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, "
        "VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, "
        "CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO, USUARIO, DATA_CRIACAO) VALUES (:K, :T, "
        ":CA1, :TIPO, :BRUTO, :LIQUIDO, :A1, :A2, :D1, :D2, :DATA, :CA2, :CD1, :CD2, :OBS, USER, "
        "SYSDATE)",
        {Inteiro(chave), Inteiro(l.Titulo), Inteiro(l.ContaAcrescimo1), Inteiro(l.TipoBaixa),
         Variant(l.Bruto), Variant(l.Liquido), Variant(l.Acrescimo1), Variant(l.Acrescimo2),
         Variant(l.Desconto1), Variant(l.Desconto2), Variant(l.Data), Inteiro(l.ContaAcrescimo2),
         Inteiro(l.ContaDesconto1), Inteiro(l.ContaDesconto2), Variant(l.Observacao)});
    AplicaBaixa(conn, l.Titulo, l.Bruto, l.Data, l.TipoBaixa);
    return chave;
  });
}

// Writes one bank movement for the sum of the net amounts, then one receipt per line under it. Net
// lines of 100.00 and 250.00 make a movement of 350.00, while each title is settled by its own
// gross amount. The movement is taken by value, so the caller learns a newly drawn key only from
// the result.
double GravaBaixaBanco(db::Connection& conn, MovimentoBancario m) {
  return NumaTransacao(conn, [&] {
    std::vector<LinhaGravada> linhas = LinhasTrabalho(conn);
    double total = 0;
    for (const LinhaGravada& l : linhas) total += l.Liquido;
    // A key supplied by the caller is kept; zero asks for a new one. It must be settled before the
    // inserts, because movement and receipts share it.
    if (m.Sequencial == 0) m.Sequencial = Proximo(conn, "KAPRO_FIN.SQ_MOVIMENTO_BANCARIO");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, "
        "ORIGEM, VALOR, CODIGO_EMPRESA) VALUES (:M, :C, TRUNC(:D), :H, :E, :DOC, 'R', "
        "ROUND(:V, 2), :EMP)",
        {Inteiro(m.Sequencial), Inteiro(m.ContaCorrente), Variant(m.Data), Inteiro(m.Historico),
         Variant(m.Especie), Variant(m.Documento), Variant(total), Inteiro(m.Empresa)});
    conn.ExecSQL("UPDATE WORK_RECEBIMENTO SET SEQUENCIAL_MOVIMENTO_BANCARIO = :M, DATA = TRUNC(:D)",
                 {Inteiro(m.Sequencial), Variant(m.Data)});
    // The lines were read before the update above and still hold their old dates. Receipts and
    // AplicaBaixa use this day instead, so they agree with the truncated date of the movement.
    const TDateTime dia(std::floor(m.Data.Value));
    for (const LinhaGravada& l : linhas) {
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
          "SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, "
          "CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, "
          "DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, USUARIO, "
          "DATA_CRIACAO) VALUES (KAPRO_FIN.SQ_RECEB_TITULO.NEXTVAL, :M, :T, :CA1, :TIPO, "
          ":BRUTO, :LIQUIDO, :A1, :A2, :D1, :D2, :DATA, :CA2, :CD1, :CD2, USER, SYSDATE)",
          {Inteiro(m.Sequencial), Inteiro(l.Titulo), Inteiro(l.ContaAcrescimo1),
           Inteiro(l.TipoBaixa), Variant(l.Bruto), Variant(l.Liquido), Variant(l.Acrescimo1),
           Variant(l.Acrescimo2), Variant(l.Desconto1), Variant(l.Desconto2), Variant(dia),
           Inteiro(l.ContaAcrescimo2), Inteiro(l.ContaDesconto1), Inteiro(l.ContaDesconto2)});
      AplicaBaixa(conn, l.Titulo, l.Bruto, dia, l.TipoBaixa);
    }
    return m.Sequencial;
  });
}

std::vector<double> GravaBaixaCheque(db::Connection& conn,
                                     const std::vector<ChequeRecebido>& cheques) {
  return NumaTransacao(conn, [&] {
    const std::vector<LinhaGravada> linhas = LinhasTrabalho(conn);
    // Links between receipts and cheques carry no amount, so only one title with several cheques,
    // or several titles with one cheque, is accepted. The test comes before the first write.
    if (linhas.size() > 1 && cheques.size() > 1)
      throw Exception("Vários títulos não podem ser pagos com vários cheques.");
    std::vector<double> chaves;
    for (const ChequeRecebido& c : cheques) {
      const double chave = Proximo(conn, "KAPRO_FIN.SQ_CHEQUE_PRE");
      // The value list follows the first appearance of each name; :B and :AG occur again in the
      // agency subquery but are listed once. All cheques take the settlement type of the first
      // work line, or Null when there are no lines. Client, order, representative and current
      // account keys of zero are stored as Null by Conta.
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_COBRANCA, "
          "CODIGO_CLIENTE, CODIGO_EMPENHO, CODIGO_TIPO_BAIXA, CODIGO_BANCO, CODIGO_AGENCIA, "
          "NUMERO_CONTA, NUMERO_CHEQUE, TIPO_PESSOA, VALOR, DATA, VENCIMENTO_ORIGINAL, "
          "VENCIMENTO, NUMERO_COBRANCA, ACRESCIMO, DESCONTO, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, "
          "PORTADOR, CODIGO_REPRESENTANTE, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_CONTA_CORRENTE, "
          "SEQUENCIAL_ESPECIE_TITULO, CODIGO_BARRA) VALUES (:K, NULL, :CLI, :EMP, :TIPO, :B, :AG, "
          ":CONTA, :NUM, 'F', ROUND(:V, 2), TRUNC(:D), TRUNC(:VO), TRUNC(:VE), 0, 0, 0, :E, "
          "(SELECT MAX(A.SEQUENCIAL_AGENCIA) FROM KAPRO_FIN.AGENCIA A WHERE A.CODIGO_BANCO = :B "
          "AND A.CODIGO_AGENCIA = :AG), :PORT, :REP, :EL, :CC, (SELECT MAX(S.SEQUENCIAL_ESPECIE_"
          "TITULO) FROM KAPRO_FIN.ESPECIE_TITULO S WHERE S.CODIGO_ESPECIE = :ESP), :BARRA)",
          {Inteiro(chave), Conta(c.Cliente), Conta(c.Empenho),
           linhas.empty() ? Variant::Null() : Inteiro(linhas[0].TipoBaixa), Inteiro(c.Banco),
           Variant(c.Agencia), Variant(c.Conta), Variant(c.Numero), Variant(c.Valor),
           Variant(c.Data), c.VencimentoOriginal, c.Vencimento, Inteiro(c.Empresa),
           Variant(c.Portador), Conta(c.Representante), Inteiro(c.EmpresaLocal),
           Conta(c.ContaCorrente), Variant(c.Especie), Variant(c.CodigoBarra)});
      chaves.push_back(chave);
    }
    // Cheques are already written at this point, since the link rows need their keys. One title
    // paid with three cheques gives one receipt and three links; four titles paid with one cheque
    // give four receipts and four links.
    for (const LinhaGravada& l : linhas) {
      const double id = Proximo(conn, "KAPRO_FIN.SQ_RECEBIMENTO_TITULO_CHEQUE");
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, "
          "SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, "
          "VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, "
          "CONTA_DESCONTO1, CONTA_DESCONTO2, USUARIO, DATA_CRIACAO) VALUES (:K, :T, :CA1, :TIPO, "
          ":BRUTO, :LIQUIDO, :A1, :A2, :D1, :D2, :DATA, :CA2, :CD1, :CD2, USER, SYSDATE)",
          {Inteiro(id), Inteiro(l.Titulo), Inteiro(l.ContaAcrescimo1), Inteiro(l.TipoBaixa),
           Variant(l.Bruto), Variant(l.Liquido), Variant(l.Acrescimo1), Variant(l.Acrescimo2),
           Variant(l.Desconto1), Variant(l.Desconto2), Variant(l.Data), Inteiro(l.ContaAcrescimo2),
           Inteiro(l.ContaDesconto1), Inteiro(l.ContaDesconto2)});
      for (double cheque : chaves)
        conn.ExecSQL(
            "INSERT INTO KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE, "
            "ID_RECEBIMENTO_TITULO_CHEQUE, SEQUENCIAL_CHEQUE_PRE) VALUES "
            "(KAPRO_FIN.SQ_LINK_RECEBIMENTO_CHEQUE.NEXTVAL, :R, :C)",
            {Inteiro(id), Inteiro(cheque)});
      // Runs once per title, outside the loop over cheques; inside it, a title paid with three
      // cheques would be settled three times.
      AplicaBaixa(conn, l.Titulo, l.Bruto, l.Data, l.TipoBaixa);
    }
    return chaves;
  });
}

// Replaces the titles in the work table with new ones: first the new titles, then the conversion
// header, then the origin items with their settlement, then the destination items. Items come last
// because they need both the conversion key and the title keys. It returns the conversion key.
double GravaConversao(db::Connection& conn, std::vector<TituloConversao>& destinos) {
  return NumaTransacao(conn, [&] {
    const std::vector<LinhaGravada> origens = LinhasTrabalho(conn);
    if (origens.empty()) throw Exception("Dados inválidos ! Processo Cancelado.");
    // The header takes its client from the first origin line, which stands for the whole
    // conversion; the lines are expected to belong to one client. New titles use the client in
    // their own record.
    const double cliente = Numero(conn.SelectValue(
        "SELECT CODIGO_CLIENTE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Inteiro(origens[0].Titulo)}));
    for (TituloConversao& d : destinos) {
      // The vector is the caller's, so the key and number assigned here remain visible after the
      // call. A title that arrives with a key keeps it.
      if (d.Sequencial == 0) d.Sequencial = Proximo(conn, "KAPRO_FIN.SQ_TITULO_RECEBER");
      // A title without a number takes its key as number: key 1234 gives "1234". This has to
      // follow the key assignment above.
      if (d.Numero.empty()) d.Numero = std::to_string(static_cast<int64_t>(d.Sequencial));
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPENHO, "
          "CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, "
          "NUMERO_TITULO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, "
          "CODIGO_ESPECIE, ORIGEM, CODIGO_REPRESENTANTE, CODIGO_EMPRESA, NUMERO_TITULO_BANCO, "
          "ABATIMENTO, DESPESAS, CODIGO_INDICE, CODIGO_BANCO, OBSERVACAO, CODIGO_EMPRESA_LOCAL, "
          "ID_ESPECIE_COBRANCA) VALUES (:K, :EMP, :CLI, TRUNC(:EMI), TRUNC(:VO), TRUNC(:VE), "
          "ROUND(:V, 2), :NUM, :MULTA, :MORA, :DESC, TRUNC(:DD), (SELECT MAX(S.SEQUENCIAL_ESPECIE_"
          "TITULO) FROM KAPRO_FIN.ESPECIE_TITULO S WHERE S.CODIGO_ESPECIE = :ESP), :ESP, 'D', "
          ":REP, :E, :NB, 0, :DESP, :IND, :BANCO, :OBS, :EL, :EC)",
          {Inteiro(d.Sequencial),
           Conta(d.Empenho),
           Inteiro(d.Cliente),
           Variant(d.Emissao),
           d.VencimentoOriginal,
           d.Vencimento,
           Variant(d.Valor),
           Variant(d.Numero),
           Variant(d.Multa),
           Variant(d.MoraDiaria),
           Variant(d.Desconto),
           d.DataDesconto,
           Variant(d.Especie),
           Conta(d.Representante),
           Inteiro(d.Empresa),
           Variant(d.NumeroBanco),
           Variant(d.Despesas),
           d.Indice,
           d.Banco,
           Variant(d.Observacao),
           Inteiro(d.EmpresaLocal),
           d.EspecieCobranca});
    }
    const double conversao = Proximo(conn, "KAPRO_FIN.SQ_CONVERSAO_TITULO_RECEBER");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA, "
        "CODIGO_CLIENTE) VALUES (:C, TRUNC(:D), :CLI)",
        {Inteiro(conversao), Variant(origens[0].Data), Inteiro(cliente)});
    // Each origin gets an item with only its origin column filled, and a receipt without bank
    // movement for the amounts in its work line. Destination titles get their own items
    // afterwards, with only the destination column filled.
    for (const LinhaGravada& o : origens) {
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
          "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM) VALUES "
          "(KAPRO_FIN.SQ_ITEM_CONVERSAO_RECEBER.NEXTVAL, :C, :T)",
          {Inteiro(conversao), Inteiro(o.Titulo)});
      GravaBaixaSemMovimento(conn, o);
    }
    for (const TituloConversao& d : destinos)
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
          "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO) VALUES "
          "(KAPRO_FIN.SQ_ITEM_CONVERSAO_RECEBER.NEXTVAL, :C, :T)",
          {Inteiro(conversao), Inteiro(d.Sequencial)});
    return conversao;
  });
}

namespace {

// Deletes the settlement records a statement selects (key, title, gross, date, type) by their
// key column, taking each title's settlement back.
void ApagaRegistros(db::Connection& conn, const std::string& tabela, const std::string& chave,
                    const std::string& selecao, const std::vector<Variant>& parametros) {
  // Table, key column and condition are joined into the text, and the callers here pass literals
  // for them; values go in as parameters. The condition must use the alias R for the receipt
  // table.
  auto q = conn.Prepare("SELECT R." + chave +
                        ", R.SEQUENCIAL_TITULO_RECEBER, R.VALOR_BRUTO, R.DATA, "
                        "R.CODIGO_TIPO_BAIXA FROM " +
                        tabela + " R WHERE " + selecao);
  // Parameters are bound by position, so the vector has to follow the order of the placeholders in
  // the condition.
  for (size_t i = 0; i < parametros.size(); ++i) q->SetParam(i, parametros[i]);
  q->Execute();
  struct Registro {
    Variant chave, titulo;
    double bruto;
    TDateTime data;
    double tipo;
  };
  // The rows are copied and the query closed before anything is deleted, so the loop below never
  // reads from a result over the table it is changing. The copy also keeps the amounts needed
  // after each row is gone.
  std::vector<Registro> registros;
  while (q->Next())
    registros.push_back({q->Value(0), q->Value(1), Numero(q->Value(2)),
                         q->Value(3).IsNullOrEmpty() ? TDateTime() : q->AsDateTime(3),
                         Numero(q->Value(4))});
  q->Close();
  for (const Registro& r : registros) {
    conn.ExecSQL("DELETE FROM " + tabela + " WHERE " + chave + " = :K", {r.chave});
    // The same gross, date and type that were applied go back with the sign reversed: a receipt of
    // 150.00 is undone with -150.00.
    AplicaBaixa(conn, Numero(r.titulo), -r.bruto, r.data, r.tipo);
  }
}

}  // namespace

// Undoes a settlement. The meaning of the key depends on the type: a receipt, a bank movement, a
// cheque or a conversion. All steps share one transaction, so a failure in a later delete also
// restores the receipts already removed.
void CancelaLiquidacao(db::Connection& conn, TipoLiquidacao tipo, double chave) {
  NumaTransacao(conn, [&] {
    const Variant k = Inteiro(chave);
    switch (tipo) {
      case TipoLiquidacao::SemMovimento:
        ApagaRegistros(conn, "KAPRO_FIN.RECEBIMENTO_FATURA", "SEQUENCIAL_RECEBIMENTO_FATURA",
                       "R.SEQUENCIAL_RECEBIMENTO_FATURA = :K", {k});
        break;
      case TipoLiquidacao::Movimento:
        // One movement may hold several receipts, so they are selected by the movement but deleted
        // by their own key. They go before the movement row they refer to.
        ApagaRegistros(conn, "KAPRO_FIN.RECEBIMENTO_TITULO", "ID_RECEBIMENTO_TITULO",
                       "R.SEQUENCIAL_MOVIMENTO_BANCARIO = :K", {k});
        conn.ExecSQL(
            "DELETE FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :K",
            {k});
        break;
      case TipoLiquidacao::Cheque: {
        // Cheques don't pass through ApagaRegistros; the package routine receives the cheque key
        // and does the removal.
        std::vector<Variant> args{k};
        conn.CallRoutine("KAPRO_FIN.PKG_CHEQUE_PRE.EXCLUIR", args);
        break;
      }
      case TipoLiquidacao::Conversao:
        // The origin titles' receipts of the conversion's type, then its items and itself.
        ApagaRegistros(conn, "KAPRO_FIN.RECEBIMENTO_FATURA", "SEQUENCIAL_RECEBIMENTO_FATURA",
                       "R.SEQUENCIAL_TITULO_RECEBER IN (SELECT I.SEQUENCIAL_TITULO_ORIGEM FROM "
                       "KAPRO_FIN.ITEM_CONVERSAO_RECEBER I WHERE I.SEQUENCIAL_CONVERSAO = :K) "
                       "AND R.CODIGO_TIPO_BAIXA IN (SELECT TB.CODIGO_TIPO_BAIXA FROM "
                       "KAPRO_FIN.TIPO_BAIXA TB WHERE TB.TIPO = 'V')",
                       {k});
        // The items can go only now, because the selection above finds the origin titles through
        // them.
        conn.ExecSQL("DELETE FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :K",
                     {k});
        conn.ExecSQL(
            "DELETE FROM KAPRO_FIN.CONVERSAO_TITULO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :K", {k});
        break;
    }
  });
}

// Takes one title out of a bank movement and returns true when that emptied the movement and
// removed it. From a movement with receipts of 100.00 and 200.00, taking out the first leaves
// 200.00 and returns false; taking out the second then deletes the movement and returns true.
bool RetiraTituloMovimento(db::Connection& conn, double movimento, double titulo) {
  return NumaTransacao(conn, [&] {
    ApagaRegistros(conn, "KAPRO_FIN.RECEBIMENTO_TITULO", "ID_RECEBIMENTO_TITULO",
                   "R.SEQUENCIAL_MOVIMENTO_BANCARIO = :M AND R.SEQUENCIAL_TITULO_RECEBER = :T",
                   {Inteiro(movimento), Inteiro(titulo)});
    auto soma = conn.Prepare(
        "SELECT COUNT(*) CONTADOR, SUM(VALOR_LIQUIDO) VALOR FROM KAPRO_FIN.RECEBIMENTO_TITULO "
        "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :M");
    soma->SetParam("M", Inteiro(movimento));
    soma->Execute();
    // An aggregate without GROUP BY gives one row even when nothing matches, so the result of Next
    // needs no test.
    soma->Next();
    const double contador = Numero(soma->Value(0));
    // The sum is null when no receipt is left, but that case leaves through the branch below and
    // the null never reaches the update.
    const Variant valor = soma->Value(1);
    soma->Close();
    if (contador == 0) {
      conn.ExecSQL(
          "DELETE FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :M",
          {Inteiro(movimento)});
      return true;
    }
    conn.ExecSQL(
        "UPDATE KAPRO_FIN.MOVIMENTO_BANCARIO SET VALOR = :V WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = "
        ":M",
        {valor, Inteiro(movimento)});
    return false;
  });
}

std::string ValorPorExtenso(double valor) {
  TExtenso e;
  e.Value = valor;
  return e.Text();
}

// Unlike ValorPorExtenso, which keeps the default currency words of TExtenso, this sets its own
// before asking for the text.
std::string NumeroPorExtenso(double numero) {
  TExtenso e;
  e.Value = numero;
  e.Currency = {"", "", "", ""};
  return e.Text();
}

}  // namespace kapro
