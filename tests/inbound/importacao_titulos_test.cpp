// The import's payable titles and delivered orders as the save writes them.
#include "core/Rotinas.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/sql_importacao.h"
#include "tests/inbound/importacao_fixture.h"

namespace kapro::entrada::importacao::teste {

namespace {

TTituloImportacao Titulo(int dia, double valor, int aprovado = 0) {
  TTituloImportacao t;
  t.Fornecedor = 100;
  t.Valor = valor;
  t.DataVencimento = EncodeDate(2027, 1, dia);
  t.Aprovado = aprovado;
  return t;
}

}  // namespace

// Titles due on the 20th, 10th and 15th are numbered by due date; the category's species is
// not the user's, so the company's default is taken; the user's local collection company pays.
TEST_F(Importacao, TitulosPelaOrdemDosVencimentosComEspecieEEmpresaLocal) {
  conn_->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO_USUARIO (SEQUENCIAL_ESPECIE_TITULO, USUARIO) VALUES "
      "(6, 'DEMO')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, "
      "SEQUENCIAL_ESPECIE_TITULO) VALUES ('BOL', 'BOLETO', 6)");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET SEQUENCIAL_ESPECIE_DEFAULT = 6 WHERE "
      "CODIGO_EMPRESA = 1");
  if (Conta("KAPRO_MAT.PARAMETRO_MATERIAIS") == 0)
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_DEFAULT) "
        "VALUES (1, 6)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.PARAMETRO_LOCAL_COBRANCA (USUARIO, CODIGO_EMPRESA, "
      "CODIGO_EMPRESA_LOCAL) VALUES ('DEMO', 1, 3)");
  TImportacao imp = NFePreparada();
  imp.Titulos = {Titulo(20, 400.10), Titulo(10, 500), Titulo(15, 439.90, 1)};
  Grava(*conn_, imp, kHoje);
  EXPECT_EQ(testing::LinhasGravadas(*conn_, "KAPRO_FIN.TITULO_PAGAR",
                                    "NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
                                    "SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, "
                                    "CODIGO_EMPRESA_LOCAL, SITUACAO_APROVACAO",
                                    "NUMERO_TITULO"),
            "TITULO_PAGAR|NUMERO_TITULO=1234-1|DATA_VENCIMENTO=10/01/2027|VALOR=500|"
            "SEQUENCIAL_ESPECIE_TITULO=6|CODIGO_ESPECIE=BOL|CODIGO_EMPRESA_LOCAL=3|"
            "SITUACAO_APROVACAO=N\n"
            "TITULO_PAGAR|NUMERO_TITULO=1234-2|DATA_VENCIMENTO=15/01/2027|VALOR=439.9|"
            "SEQUENCIAL_ESPECIE_TITULO=6|CODIGO_ESPECIE=BOL|CODIGO_EMPRESA_LOCAL=3|"
            "SITUACAO_APROVACAO=A\n"
            "TITULO_PAGAR|NUMERO_TITULO=1234-3|DATA_VENCIMENTO=20/01/2027|VALOR=400.1|"
            "SEQUENCIAL_ESPECIE_TITULO=6|CODIGO_ESPECIE=BOL|CODIGO_EMPRESA_LOCAL=3|"
            "SITUACAO_APROVACAO=N\n");
}

// The previous generation's titles: the company's default species, whether the user may use it
// or not, and the company's paying company when the user has no collection company.
TEST_F(Importacao, TitulosDaGeracaoAnteriorComEspeciePadraoEEmpresaDosParametros) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, "
      "SEQUENCIAL_ESPECIE_TITULO) VALUES ('BOL', 'BOLETO', 6)");
  if (Conta("KAPRO_MAT.PARAMETRO_MATERIAIS") == 0)
    conn_->ExecSQL("INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA) VALUES (1)");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET SEQUENCIAL_ESPECIE_DEFAULT = 6 WHERE "
      "CODIGO_EMPRESA = 1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.PARAMETROS (CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL_TIT_PAGAR) VALUES "
      "(1, 5)");
  TImportacao imp = NFePreparada();
  imp.GeracaoAnterior = true;
  imp.Titulos = {Titulo(20, 670), Titulo(10, 670)};
  Grava(*conn_, imp, kHoje);
  EXPECT_EQ(testing::LinhasGravadas(*conn_, "KAPRO_FIN.TITULO_PAGAR",
                                    "NUMERO_TITULO, DATA_VENCIMENTO, SEQUENCIAL_ESPECIE_TITULO, "
                                    "CODIGO_EMPRESA_LOCAL",
                                    "NUMERO_TITULO"),
            "TITULO_PAGAR|NUMERO_TITULO=1234-1|DATA_VENCIMENTO=10/01/2027|"
            "SEQUENCIAL_ESPECIE_TITULO=6|CODIGO_EMPRESA_LOCAL=5\n"
            "TITULO_PAGAR|NUMERO_TITULO=1234-2|DATA_VENCIMENTO=20/01/2027|"
            "SEQUENCIAL_ESPECIE_TITULO=6|CODIGO_EMPRESA_LOCAL=5\n");
}

// An advance row is linked, not issued; marked approved it is approved; it keeps its place in
// the numbering of the rows. With no species the user may use, an invoice paid by an advance
// alone still saves.
TEST_F(Importacao, AdiantamentoVinculadoAprovadoENumeradoPelaLinha) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
      "SITUACAO_APROVACAO) VALUES (95101, 1, 100, 'ADT-1', 'A', :V, 800, 800, 'N')",
      {Variant(EncodeDate(2026, 12, 1))});
  TTituloImportacao adiantamento = Titulo(5, 800, 1);
  adiantamento.Adiantamento = 1;
  adiantamento.SequencialTitulo = 95101;
  TImportacao imp = NFePreparada();
  imp.Titulos = {Titulo(20, 540), adiantamento};
  const double nota = Grava(*conn_, imp, kHoje);
  EXPECT_EQ(testing::LinhasGravadas(*conn_, "KAPRO_FIN.TITULO_PAGAR",
                                    "NUMERO_TITULO, VALOR, SEQUENCIAL_NOTA_ENTRADA, "
                                    "SITUACAO_APROVACAO",
                                    "NUMERO_TITULO"),
            "TITULO_PAGAR|NUMERO_TITULO=1234-2|VALOR=540|SEQUENCIAL_NOTA_ENTRADA=" +
                FormatFloat("0", nota) +
                "|SITUACAO_APROVACAO=N\n"
                "TITULO_PAGAR|NUMERO_TITULO=ADT-1|VALOR=800|SEQUENCIAL_NOTA_ENTRADA=" +
                FormatFloat("0", nota) + "|SITUACAO_APROVACAO=A\n");

  conn_->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO) VALUES "
      "(95102, 1, 100, 'ADT-2', 'A', :V, 1340, 1340)",
      {Variant(EncodeDate(2026, 12, 1))});
  TImportacao so = NFePreparada(Fixture("nfe_1234.xml"));
  so.Documento.ChaveAcessoNFe = "NFe35261212345678000195550010000012341000099999";
  so.Documento.NumeroNota = "1235";
  adiantamento.SequencialTitulo = 95102;
  adiantamento.Valor = 1340;
  adiantamento.Aprovado = 0;
  so.Titulos = {adiantamento};
  Grava(*conn_, so, kHoje);
  EXPECT_EQ(Conta("KAPRO_FIN.TITULO_PAGAR"), 3);
}

// The advance rows' refusals: an inactive supplier, and an invoice of total 0 that nothing has
// paid yet.
TEST_F(Importacao, AdiantamentoRecusadoNaoDeixaNada) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO) VALUES "
      "(95101, 1, 100, 'ADT-1', 'A', :V, 1340, 1340)",
      {Variant(EncodeDate(2026, 12, 1))});
  struct Caso {
    bool Inativo;
    const char* Total;
    const char* Mensagem;
  };
  const Caso casos[] = {
      {true, "1340.00",
       "Erro ao importar nota 1234 -  - Atenção! Esse Fornecedor encontra-se inativado no "
       "Sistema. Verificar o Cadastro de Entidades! "},
      {false, "0.00",
       "Erro ao importar nota 1234 - Atenção! Não é possível adicionar título, pois o valor "
       "total da nota é igual a zero!"},
  };
  // The advance is of the carrier 200, whose entity is made inactive.
  for (const Caso& c : casos) {
    ui::RecordingDialogs dialogos;
    dialogos.Answer(ui::ModalResult::Yes);
    ui::ScopedDialogs escopo(dialogos);
    conn_->ExecSQL(std::string("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = ") + (c.Inativo ? "0" : "1") +
                   " WHERE ID_ENTIDADE = 20");
    TImportacao imp = NFePreparada();
    imp.Documento.ValorTotal = c.Total;
    TTituloImportacao adiantamento = Titulo(5, sql::Num(c.Total));
    adiantamento.Fornecedor = 200;
    adiantamento.Adiantamento = 1;
    adiantamento.SequencialTitulo = 95101;
    imp.Titulos = {adiantamento};
    imp.Custos.clear();
    for (TItemImportacao& it : imp.Itens) it.AplicacaoDireta = 0;
    try {
      Grava(*conn_, imp, kHoje);
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.Mensagem);
    }
    EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), 0) << c.Mensagem;
    EXPECT_TRUE(conn_
                    ->SelectValue("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_FIN.TITULO_PAGAR "
                                  "WHERE SEQUENCIAL_TITULO_PAGAR = 95101")
                    .IsNull());
  }
}

// The delivered order receives the invoice's items at the import unless orders are received
// at the closing from a day not after the entry (18/12/2026).
TEST_F(Importacao, OrdemEntregueRecebeOsItensConformeOInicioDaBaixaNoFechamento) {
  // The order lacks 30 kg of the meat; the invoice delivers more.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_TOTAL) VALUES (1, 2026, 55, 5001, "
      "50, 20, 1000)");
  struct Caso {
    const char* Inicio;
    double Recebida;
  };
  const Caso casos[] = {{"NULL", 50},
                        {"TO_DATE('19/12/2026', 'DD/MM/YYYY')", 50},
                        {"TO_DATE('18/12/2026', 'DD/MM/YYYY')", 20}};
  for (const Caso& c : casos) {
    conn_->ExecSQL("DELETE FROM KAPRO.CONFIG_KAPRO");
    conn_->ExecSQL(std::string("INSERT INTO KAPRO.CONFIG_KAPRO (INICIO_BAIXA_OC_FECHAMENTO) "
                               "VALUES (") +
                   c.Inicio + ")");
    conn_->ExecSQL("UPDATE KAPRO_MAT.ITEM_COMPRA SET QUANTIDADE_RECEBIDA = 20");
    TImportacao imp = NFePreparada();
    const double nota = Grava(*conn_, imp, kHoje);
    EXPECT_EQ(conn_->SelectValue("SELECT QUANTIDADE_RECEBIDA FROM KAPRO_MAT.ITEM_COMPRA").AsFloat(),
              c.Recebida)
        << c.Inicio;
    for (const char* t : {"KAPRO_FIN.TITULO_PAGAR", "KAPRO_MAT.NOTA_ENTRADA"})
      conn_->ExecSQL(std::string("DELETE FROM ") + t +
                     " WHERE SEQUENCIAL_NOTA_ENTRADA = " + FormatFloat("0", nota));
  }
}

// Shares of 0.25 and 0.75 of a line of 100.50 are 25.12 and 75.38 (ties to even), which sum
// back to the line; rounding halves up would give 25.13 and a distribution the save refuses.
TEST(ValorRateado, CadaParteComEmpatesParaOPar) {
  TItemImportacao it;
  it.ProdutoValor = 100.50;
  it.ValorIPI = 0.50;
  EXPECT_DOUBLE_EQ(ValorRateado(it, 0.25, false), 25.12);
  EXPECT_DOUBLE_EQ(ValorRateado(it, 0.75, false), 75.38);
  // The IPI's 0.125 is 0.12; without the taxes it is left out.
  EXPECT_DOUBLE_EQ(ValorRateado(it, 0.25, true), 25.24);
}

// Shares rounded each on its own may miss the value by a cent (0.3 and 0.7 of 100.05 are
// 30.015 and 70.035): the last share takes the rest, so the split the save checks adds up.
TEST(ValorRateado, AUltimaParteFicaComORestoDoValor) {
  TItemImportacao it;
  it.ProdutoValor = 100.05;
  const std::vector<double> partes = ValoresRateados(it, {0.3, 0.7}, false);
  ASSERT_EQ(partes.size(), 2u);
  EXPECT_DOUBLE_EQ(partes[0] + partes[1], 100.05);
  EXPECT_DOUBLE_EQ(partes[1], Arredonda(2, 100.05 - partes[0]));
  it.ProdutoValor = 100.50;
  EXPECT_EQ(ValoresRateados(it, {0.25, 0.75}, false), (std::vector<double>{25.12, 75.38}));
  EXPECT_EQ(ValoresRateados(it, {1}, false), std::vector<double>{100.50});
}

}  // namespace kapro::entrada::importacao::teste
