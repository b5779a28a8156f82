// Settling receivable titles without forms: the amount rules, each way of settling and each
// cancellation, and the titles' settlement state they leave.
#include <gtest/gtest.h>

#include "receivables/settlement/liquidacao.h"
#include "tests/receivables/base_liquidacao.h"

namespace kapro::teste {
namespace {

// Settles titles in two stages: the amount rules turn a pending title into a line of the work
// table, then one of the settling functions reads those lines and writes receipts, movements,
// cheques or new titles. Linha does the first stage, so each test calls it before settling. Work
// shows the lines and Situacao the state left on the title. The key returned by a settlement is
// what its cancellation needs, and a cancelled title must read as open again. Work lines stay
// until they are cleared, so lines written earlier in a test can count in a later step.
class Liquidacao : public ::testing::Test {
 protected:
  db::Connection& C() { return *base.Conn; }
  // The line the amount rules give a title on a day, written to the work table.
  void Linha(double titulo, double tipo, TDateTime dia = kHojeLiquidacao) {
    // The last argument, false, asks for the normal amounts; true is the whole-sale return, where
    // they are all zero.
    LinhaBaixa l =
        RegrasValores(Pendente(titulo, dia), LeParametrosRecebimento(C(), 1), dia, false);
    // The rules work without the settlement type, so it is set on the line afterwards, before the
    // insert.
    l.TipoBaixa = tipo;
    InsereLinha(C(), l, 1);
  }
  // Reads from the database what the rules need for one title. The updated value, fine and
  // interest are computed for the day given, but DIAS_ATRASO comes from the view and doesn't
  // follow that day.
  TituloPendente Pendente(double titulo, TDateTime dia) {
    auto q = C().Prepare(
        "SELECT V.VALOR_ABERTO, KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(V.SEQUENCIAL_TITULO_"
        "RECEBER, :D), KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(V.SEQUENCIAL_TITULO_RECEBER, :D), "
        "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_MORA(V.SEQUENCIAL_TITULO_RECEBER, :D), V.DIAS_ATRASO, "
        "V.DESCONTO, V.ABATIMENTO, V.DATA_DESCONTO FROM KAPRO_FIN.V_TITULO_RECEBER_ABERTO V "
        "WHERE V.SEQUENCIAL_TITULO_RECEBER = :T");
    // :D appears three times in the statement and is bound once, by name.
    q->SetParam("D", Variant(dia));
    q->SetParam("T", Variant(titulo));
    q->Execute();
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(q->Next());
    TituloPendente t;
    t.Titulo = titulo;
    t.EmpresaLocal = 1;
    t.ValorAberto = q->Value(0).AsFloat();
    t.ValorAtualizado = q->Value(1).AsFloat();
    t.ValorMulta = q->Value(2).AsFloat();
    t.ValorMora = q->Value(3).AsFloat();
    t.DiasAtraso = q->Value(4).AsFloat();
    t.Desconto = q->Value(5).AsFloat();
    t.Abatimento = q->Value(6).AsFloat();
    // Kept as a Variant, not converted like the amounts, so a title without a discount date keeps
    // its null.
    t.DataDesconto = q->Value(7);
    return t;
  }
  // Gives received amount, settlement date, type and user in one string. A null amount becomes 0
  // and the other nulls join as nothing, so an open title reads "0|||", and one settled without a
  // movement "100|10/03/2025|63|DEMO".
  std::string Situacao(double titulo) {
    return base.Texto(
        "SELECT NVL(VALOR_RECEBIDO, 0) || '|' || TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') || '|' || "
        "CODIGO_TIPO_BAIXA || '|' || USUARIO_BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(titulo)});
  }
  // The rows of a query's first column, joined by blanks.
  std::string Linhas(const std::string& sql, const std::vector<Variant>& p = {}) {
    // Parameters are bound by position here, so they must come in the order of the statement. No
    // rows gives an empty string.
    auto q = C().Prepare(sql);
    for (size_t i = 0; i < p.size(); ++i) q->SetParam(static_cast<int>(i), p[i]);
    q->Execute();
    std::string r;
    while (q->Next()) r += (r.empty() ? "" : " ") + q->Value(0).AsString();
    return r;
  }
  // Each line reads title:gross/net/surcharge 1/surcharge 2/discount 1, followed by the accounts
  // of those last three amounts; 0 stands for no account.
  std::string Work() {
    return Linhas(
        "SELECT SEQUENCIAL_TITULO_RECEBER || ':' || VALOR_BRUTO || '/' || VALOR_LIQUIDO "
        "|| '/' || ACRESCIMO1 || '/' || ACRESCIMO2 || '/' || DESCONTO1 || '/' || "
        "NVL(CONTA_ACRESCIMO1, 0) || '/' || NVL(CONTA_ACRESCIMO2, 0) || '/' || "
        "NVL(CONTA_DESCONTO1, 0) FROM WORK_RECEBIMENTO ORDER BY SEQUENCIAL_TITULO_RECEBER");
  }
  BaseLiquidacao base;
};

TEST_F(Liquidacao, RegrasDosValores) {
  // 6101 ten days late: the fine (2 % of 100) to surcharge 1, the interest (10 x 0,50) to
  // surcharge 2; net = updated value. 6102 on its discount day: 2 % of 50 to discount 1; a day
  // later nothing. 6104: the rebate to discount 1 whatever the day. Accounts only where an
  // amount is.
  Linha(6101, 63);
  Linha(6102, 63);
  Linha(6104, 63);
  // Surcharges separate net from gross: 100 + 2 + 5 = 107 for 6101. Discounts don't: 6102 keeps
  // 50/50 beside its 1, and 6104 keeps 1250,5 twice beside its 10.
  EXPECT_EQ(Work(),
            "6101:100/107/2/5/0/6102/6101/0 6102:50/50/0/0/1/0/0/6103 "
            "6104:1250,5/1250,5/0/0/10/0/0/6103");
  // The lines of the first day must go before 6102 is worked out for the next, or Work would still
  // list them.
  LimpaLinhas(C());
  Linha(6102, 63, EncodeDate(2025, 3, 11));
  EXPECT_EQ(Work(), "6102:50/50/0/0/0/0/0/0");
  // A whole-sale return: every amount 0, no accounts.
  const LinhaBaixa zero = RegrasValores(Pendente(6101, kHojeLiquidacao),
                                        LeParametrosRecebimento(C(), 1), kHojeLiquidacao, true);
  EXPECT_EQ(zero.Liquido + zero.Bruto + zero.Acrescimo1 + zero.Acrescimo2, 0);
  EXPECT_TRUE(zero.ContaAcrescimo1.empty());
  // A company without parameters is reported by the flag, not by an exception.
  EXPECT_FALSE(LeParametrosRecebimento(C(), 99).Existe);
}

TEST_F(Liquidacao, SemMovimentoECancelamento) {
  Linha(6101, 63);
  // The title receives the gross 100, not the net 107; the receipt row holds both, and its key is
  // what the cancellation takes.
  const double recibo = GravaBaixaSemMovimento(C(), LinhasTrabalho(C())[0]);
  EXPECT_EQ(Situacao(6101), "100|10/03/2025|63|DEMO");
  EXPECT_EQ(base.Texto("SELECT VALOR_BRUTO || '/' || VALOR_LIQUIDO || '/' || CONTA_ACRESCIMO1 || "
                       "'/' || CONTA_DESCONTO1 FROM KAPRO_FIN.RECEBIMENTO_FATURA WHERE "
                       "SEQUENCIAL_RECEBIMENTO_FATURA = :R",
                       {Variant(recibo)}),
            "100/107/6102/0");
  CancelaLiquidacao(C(), TipoLiquidacao::SemMovimento, recibo);
  EXPECT_EQ(Situacao(6101), "0|||");
}

TEST_F(Liquidacao, BancoTresTitulosERetiradaDeUm) {
  // Their nets are 107, 50 and 1250,5, and the bank movement must carry the sum, 1407,5.
  for (double t : {6101, 6102, 6104}) Linha(t, 61);
  MovimentoBancario m;
  m.ContaCorrente = 10;
  m.Data = kHojeLiquidacao;
  m.Historico = 61;
  m.Especie = "DEP";
  m.Documento = "DIVERSOS";
  m.Empresa = 1;
  const double mov = GravaBaixaBanco(C(), m);
  EXPECT_EQ(base.Texto("SELECT VALOR || '|' || DOCUMENTO || '|' || ORIGEM || '|' || "
                       "(SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO R WHERE "
                       "R.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO) FROM "
                       "KAPRO_FIN.MOVIMENTO_BANCARIO M WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :M",
                       {Variant(mov)}),
            "1407,5|DIVERSOS|R|3");
  // The work lines aren't deleted by the settlement; each is stamped with the movement's key.
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM WORK_RECEBIMENTO WHERE "
                       "SEQUENCIAL_MOVIMENTO_BANCARIO = :M",
                       {Variant(mov)}),
            "3");
  EXPECT_EQ(Situacao(6104), "1250,5|10/03/2025|61|DEMO");
  // One of three out: the movement keeps the other two's net amounts.
  EXPECT_FALSE(RetiraTituloMovimento(C(), mov, 6101));
  // Taking 6101 out reopens it and lowers the movement by its net 107, not by its gross 100:
  // 1407,5 becomes 1300,5.
  EXPECT_EQ(Situacao(6101), "0|||");
  EXPECT_EQ(base.Texto("SELECT VALOR FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE "
                       "SEQUENCIAL_MOVIMENTO_BANCARIO = :M",
                       {Variant(mov)}),
            "1300,5");
  // The whole movement cancelled: the other two open again and the movement is gone.
  CancelaLiquidacao(C(), TipoLiquidacao::Movimento, mov);
  EXPECT_EQ(Situacao(6104), "0|||");
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE "
                       "SEQUENCIAL_MOVIMENTO_BANCARIO = :M",
                       {Variant(mov)}),
            "0");
}

TEST_F(Liquidacao, UmaFalhaNaoDeixaNadaGravado) {
  // The second line's receipt takes a key already used: it fails after the movement and the
  // first line were written, and nothing of the settlement stays.
  Linha(6101, 61);
  Linha(6102, 61);
  // NEXTVAL uses up one number, so the two receipts take the next two. Occupying the second of
  // them, proximo + 2, lets the first line through and stops the next.
  const double proximo =
      C().SelectValue("SELECT KAPRO_FIN.SQ_RECEB_TITULO.NEXTVAL FROM DUAL").AsFloat();
  // The blocking row belongs to title 5101, so it doesn't disturb the receipt count for 6101 and
  // 6102 below.
  C().ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
      "SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (:ID, 5101, SYSDATE)",
      {Variant(proximo + 2)});
  MovimentoBancario m;
  m.ContaCorrente = 10;
  m.Data = kHojeLiquidacao;
  m.Historico = 61;
  m.Especie = "DEP";
  m.Empresa = 1;
  EXPECT_ANY_THROW(GravaBaixaBanco(C(), m));
  // ORIGEM 'R' marks the movements written by a settlement, so looking for it, along with the
  // title and its receipts, covers each table already touched when the failure came.
  EXPECT_EQ(Situacao(6101), "0|||");
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"),
            "0");
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO WHERE "
                       "SEQUENCIAL_TITULO_RECEBER IN (6101, 6102)"),
            "0");
}

TEST_F(Liquidacao, ChequesUmTituloDoisChequesECancelamento) {
  // One title of 300, paid by two cheques of 100 and 200 that add up to it.
  Linha(6103, 62);
  ChequeRecebido a, b;
  a.Banco = b.Banco = 756;
  a.Agencia = b.Agencia = "3069";
  a.Conta = b.Conta = "123456";
  a.Numero = "000101";
  b.Numero = "000102";
  a.Valor = 100;
  b.Valor = 200;
  a.Data = b.Data = kHojeLiquidacao;
  a.Empresa = b.Empresa = a.EmpresaLocal = b.EmpresaLocal = 1;
  a.Especie = b.Especie = "CH";
  const std::vector<double> cheques = GravaBaixaCheque(C(), {a, b});
  ASSERT_EQ(cheques.size(), 2u);
  // One receipt with two links, since the title is received once however many cheques pay it; the
  // last part gives the agency and species keys stored on the cheques.
  EXPECT_EQ(base.Texto("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM "
                       "KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE) || '/' || (SELECT "
                       "MAX(SEQUENCIAL_AGENCIA) || '-' || MAX(SEQUENCIAL_ESPECIE_TITULO) FROM "
                       "KAPRO_FIN.CHEQUE_PRE) FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE"),
            "1/2/1-62");
  EXPECT_EQ(Situacao(6103), "300|10/03/2025|62|DEMO");
  // Cancelling one cheque cancels the settlement it paid, and its other cheque with it.
  CancelaLiquidacao(C(), TipoLiquidacao::Cheque, cheques[0]);
  EXPECT_EQ(Situacao(6103), "0|||");
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_FIN.CHEQUE_PRE"), "0");
  // Several titles with several cheques are refused before anything is written.
  Linha(6101, 62);
  // No LimpaLinhas has run, so 6103's line from the start of the test counts together with the new
  // one: two titles against two cheques.
  EXPECT_ANY_THROW(GravaBaixaCheque(C(), {a, b}));
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_FIN.CHEQUE_PRE"), "0");
}

TEST_F(Liquidacao, ConversaoEmTresTitulosECancelamento) {
  Linha(6101, 64);
  Linha(6102, 64);
  std::vector<TituloConversao> novos(3);
  // The new titles add up to 150, the 100 of 6101 plus the 50 of 6102.
  double valores[] = {50, 50, 50};
  for (size_t i = 0; i < novos.size(); ++i) {
    novos[i].Empresa = novos[i].EmpresaLocal = 1;
    novos[i].Cliente = 6001;
    novos[i].Empenho = 5001;
    novos[i].Emissao = kHojeLiquidacao;
    // Due dates fall 30, 60 and 90 days after the settlement day: 09/04, 09/05 and 08/06/2025.
    novos[i].Vencimento = novos[i].VencimentoOriginal =
        Variant(TDateTime(kHojeLiquidacao.Value + 30 * (i + 1)));
    novos[i].Valor = valores[i];
  }
  // Fills in Sequencial on each element of `novos`, which is why the vector isn't constant; the
  // checks below use those keys.
  const double conversao = GravaConversao(C(), novos);
  // COUNT of a column skips nulls, so this tells the old titles (2) from the new ones (3) within
  // the same table.
  EXPECT_EQ(base.Texto("SELECT COUNT(SEQUENCIAL_TITULO_ORIGEM) || '/' || "
                       "COUNT(SEQUENCIAL_TITULO_DESTINO) FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER "
                       "WHERE SEQUENCIAL_CONVERSAO = :C",
                       {Variant(conversao)}),
            "2/3");
  std::string esperado;
  // Each new title uses its own key as its number. The cast to an integer matters: to_string on a
  // double would add ".000000" and never match.
  for (const TituloConversao& n : novos)
    esperado += (esperado.empty() ? "" : " ") + std::to_string(static_cast<int64_t>(n.Sequencial)) +
                "/NPR/D/./50";
  // Selecting from the first new key upwards leaves out the fixture's titles, as long as new keys
  // are higher than theirs.
  EXPECT_EQ(Linhas("SELECT NUMERO_TITULO || '/' || CODIGO_ESPECIE || '/' || ORIGEM || '/' || "
                   "NUMERO_TITULO_BANCO || '/' || VALOR FROM KAPRO_FIN.TITULO_RECEBER "
                   "WHERE SEQUENCIAL_TITULO_RECEBER >= :K ORDER BY SEQUENCIAL_TITULO_RECEBER",
                   {Variant(novos[0].Sequencial)}),
            esperado);
  EXPECT_EQ(Situacao(6101), "100|10/03/2025|64|DEMO");
  EXPECT_EQ(Situacao(6102), "50|10/03/2025|64|DEMO");
  CancelaLiquidacao(C(), TipoLiquidacao::Conversao, conversao);
  EXPECT_EQ(Situacao(6101), "0|||");
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER"), "0");
}

// Covers the irregular joins: a thousand is "mil" without "um", no "e" follows it before 250, but
// one does before 25.
TEST_F(Liquidacao, PorExtenso) {
  EXPECT_EQ(ValorPorExtenso(1250.50), "mil duzentos e cinquenta reais e cinquenta centavos");
  EXPECT_EQ(NumeroPorExtenso(2025), "dois mil e vinte e cinco");
}

}  // namespace
}  // namespace kapro::teste
