// What an inbound invoice still owes or has to distribute, over the demo database: the
// reimbursement of advances beyond the invoice, the taxes withheld off a new title and the
// distribution lines of an invoice with approved titles.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

class SaldosNota : public NotaEntrada {
 protected:
  // One row per `linhas` entry: `inicio` + the entry with `fim` before its closing parenthesis.
  void Insere(const std::string& inicio, const std::string& fim,
              std::initializer_list<const char*> linhas) {
    for (const char* l : linhas) {
      std::string valores(l);
      valores.insert(valores.size() - 1, fim);
      Exec(inicio + valores);
    }
  }
};

// Invoice 95001 of 1.000,00 consumes 600,00 of advance 95701 (600,00, nothing left) and 400,00
// of contract title 95702 (900,00: 500,00 left). Of the two reimbursement receivables of 95702
// the open one still claims 200,00 − 80,00 received = 120,00; the settled one claims nothing.
// Balance 500,00 − 120,00 = 380,00; the question names 95702 (the first row left), at
// 900,00 − 120,00 = 780,00.
TEST_F(SaldosNota, RessarcimentoDeVariosAdiantamentos) {
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 1000, VALOR_RESSARCIMENTO = 0 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  Insere(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
      "NUMERO_TITULO, ORIGEM, VALOR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
      "DATA_VENCIMENTO, DATA_BAIXA, SEQUENCIAL_NOTA_ENTRADA, VALOR_TITULO) "
      "VALUES ",
      ", 1, 9002, TRUNC(SYSDATE), TRUNC(SYSDATE), 95001, 0",
      {"(95701, 'ADT-1', 'A', 600)", "(95702, 'CTR-2', 'T', 900)"});
  Insere(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, "
      "SEQUENCIAL_TITULO_PAGAR, VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES ",
      ", 95001", {"(95701, 95701, 600)", "(95702, 95702, 400)"});
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR) VALUES (95702, 95702)");
  Insere(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
      "NUMERO_TITULO, VALOR, VALOR_RECEBIDO, DATA_BAIXA, CODIGO_EMPRESA, "
      "DATA_VENCIMENTO, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, "
      "CODIGO_INDICE) VALUES ",
      ", 1, TRUNC(SYSDATE) + 10, 9002, 'DM', TRUNC(SYSDATE), 1",
      {"(95711, 'RS-11', 200, 80, NULL)",
       "(95712, 'RS-12', 150, 150, "
       "TRUNC(SYSDATE))"});
  Insere(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO "
      "(ID_ADIANTAMENTO_RESARCIMENTO, ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_RECEBER) VALUES ",
      "", {"(95711, 95702, 95711)", "(95712, 95702, 95712)"});
  std::vector<std::string> perguntas;
  const auto pergunta = [&](const std::string& p) {
    perguntas.push_back(p);
    return true;
  };
  EXPECT_DOUBLE_EQ(entrada::CalculaValorRessarcimento(*conn_, 95001, "S", pergunta), 380);
  EXPECT_TRUE(perguntas.empty());
  EXPECT_DOUBLE_EQ(entrada::CalculaValorRessarcimento(*conn_, 95001, "P", pergunta), 380);
  EXPECT_EQ(perguntas, std::vector<std::string>{
                           "O(s) adiantamentos(s) selecionados(s) de (R$ 780,00) ultrapassam o "
                           "Valor do Acerto (R$ 1.000,00), restando um Saldo a Compensar de (R$ "
                           "380,00).  Deseja gerar um ressarcimento neste valor?"});
}

// Of invoice 95001 (8.872,50) a linked advance pays 600,00 and a linked withheld-tax title
// 100,00, which pays none of the supplier's amount: 8.272,50 left. The new title takes off the
// taxes withheld without a title of their own (40,00) and those whose title still counts
// against the supplier (12,34); not the one whose title does not (25,00), nor the ICMS.
TEST_F(SaldosNota, RetidosSaemDoNovoTitulo) {
  Exec("DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Insere(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, RETENCAO_FONTE, "
      "GERA_TITULO_PAGAR, CONSIDERA_VALOR_FINANCEIRO) VALUES ",
      "", {"(41, 'IRRF', 1, 0, 0)", "(42, 'CSRF', 1, 1, 1)", "(43, 'INSS', 1, 1, 0)"});
  Insere(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "CODIGO_TIPO_IMPOSTO, IMPOSTO_CREDITADO, CODIGO_TIPO_TRIBUTACAO, SEQUENCIAL_NOTA_ENTRADA) "
      "VALUES ",
      ", 1, 95001", {"(95741, 41, 40)", "(95742, 42, 12.34)", "(95743, 43, 25)", "(95744, 1, 30)"});
  Insere(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, ORIGEM, VALOR, "
      "SEQUENCIAL_TRIBUTACAO_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, DATA_VENCIMENTO) VALUES ",
      ", 1, 9002, TRUNC(SYSDATE)",
      {"(95731, 'ADT-31', 'A', 600, NULL)", "(95732, 'INSS-32', 'M', 100, 95743)"});
  Insere(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES ",
      ", 95001", {"(95731, 95731, 600)", "(95732, 95732, 100)"});
  EXPECT_DOUBLE_EQ(entrada::ValorTituloAGerar(*conn_, 95001), 8272.5);
  EXPECT_DOUBLE_EQ(entrada::RetidoNota(*conn_, 95001), 52.34);
}

// With payment approval on, a line of the invoice's distribution is changed only when no title
// from the current one to the last is approved or seen ('A', 'V'; a forecast 'P' does not
// count), and deleted only when the current title is not.
TEST_F(SaldosNota, DistribuicaoComTitulosAprovados) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1");
  Exec(
      "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1, ALTERAR_DISTRIBUICAO = 0 "
      "WHERE USERNAME = 'DEMO'");
  Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_EMPENHO, VALOR, ORIGEM) VALUES (95751, 95001, 7001, 8872.5, 'M')");
  Insere(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
      "NUMERO_TITULO, SITUACAO_APROVACAO, DATA_VENCIMENTO, ORIGEM, VALOR, "
      "CODIGO_EMPRESA, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, "
      "SEQUENCIAL_NOTA_ENTRADA) VALUES ",
      ", 'M', 4436.25, 1, 9002, 9101, 95001",
      {"(95751, '18734-1', 'N', TRUNC(SYSDATE) + 10)",
       "(95752, '18734-2', 'A', TRUNC(SYSDATE) + 40)"});
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.AbreDetalhes();
  const auto recusa = [&](double titulo, const std::function<void()>& f) {
    EXPECT_TRUE(d.Q_Titulo_Pagar.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(titulo)}));
    dialogs_ = ui::RecordingDialogs();
    dialogs_.Answer(ui::ModalResult::No);
    EXPECT_THROW(f(), EAbort);
    return UltimaMensagem();
  };
  const auto altera = [&] { d.b_ModificaCustoClick(); };
  const auto exclui = [&] {
    d.b_ExcluiCustoClick();
    Abort();
  };
  const std::string alterar =
      "Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados "
      "ou Vistados !";
  EXPECT_EQ(recusa(95751, altera), alterar) << "the later title is approved";
  EXPECT_EQ(recusa(95752, altera), alterar);
  EXPECT_EQ(recusa(95752, exclui),
            "Usuário não possui permissão para excluir a Distribuição Financeira de Títulos "
            "Aprovados ou Vistados !");
  EXPECT_EQ(recusa(95751, exclui), "Deseja excluir registro?") << "the current one is not";
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            1);
  Exec("UPDATE KAPRO_FIN.TITULO_PAGAR SET ORIGEM = 'P' WHERE SEQUENCIAL_TITULO_PAGAR = 95752");
  d.AbreDetalhes();
  EXPECT_EQ(recusa(95752, exclui), "Deseja excluir registro?") << "a forecast does not count";
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
