// Payable titles over the demo database: a title saved through the list's data set and the
// detail form, the refusals of its save and delete, installments, a title in euros,
// occurrences and attachments, a credit-limit request, and the detail form's header fields.
#include "tests/payables/titulos_pagar_fixture.h"

namespace kapro::titulos_pagar_teste {
namespace {

// A title filled by NovoTitulo goes through the detail form's save and is read back from the table
// by its key. The form and the data set supply what the test leaves out, and the typed number is
// changed on its way to the table, so a lookup by the typed number would find nothing.
TEST_F(Pagar, NovoTituloGravadoComOsPadroesEAsColunasDosArquivosDePagamento) {
  TF_Titulo_Pagar lista(*conn_);
  NovoTitulo(lista, "NF$123/Ação", 1500.5);
  data::Query& q = lista.Q_TituloPagar;
  const double chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
  // The key is given at Insert, before any save, which is why it can be kept here and used in the
  // queries below. New keys start at 100000 or above, clear of the demo's own titles such as 900
  // and 9113.
  EXPECT_GE(chave, 100000);
  EXPECT_EQ(q.FieldByName("CODIGO_ESPECIE").AsString(), "DUP");  // DUP before TIT
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "D");
  EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "00");
  // No widget loses focus in this test, so the exit handler is called directly, in the order a
  // user would cause it: leave the edit first, save after.
  lista.F_Titulo_Pagar_Detalhe->DBEdit1Exit();
  lista.F_Titulo_Pagar_Detalhe->Grava();
  // "NF$123/Ação" is stored as "NF.123/Açao": the dollar sign becomes a dot and the ã loses its
  // tilde, while the slash and the ç stay.
  EXPECT_EQ(Valor("SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = :T",
                  {Variant(chave)})
                .AsString(),
            "NF.123/Açao");
  // NovoTitulo fills VALOR alone; the form carries the amount to VALOR_TITULO, here without any
  // conversion.
  EXPECT_EQ(Numero("SELECT VALOR_TITULO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = :T",
                   {Variant(chave)}),
            1500.5);
  // Three columns are read as one text: "." for the bank's title number, 1 for the local company,
  // then the issue date. The last two slashes belong to the date, which is kHoje although the test
  // never set it.
  EXPECT_EQ(Valor("SELECT NUMERO_TITULO_BANCO || '/' || CODIGO_EMPRESA_LOCAL || '/' || "
                  "TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = :T",
                  {Variant(chave)})
                .AsString(),
            "./1/19/12/2026");
  // Stored pending, and so shown in the list's "Situação".
  EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "Pendente");
  // The table holds the code N; "Pendente" above is the text shown for it.
  EXPECT_EQ(Valor("SELECT SITUACAO_APROVACAO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = :T",
                  {Variant(chave)})
                .AsString(),
            "N");
}

// Each case spoils one thing in a new title that would otherwise be stored, so the message can be
// traced to a single rule. A refusal must abort the save, show its own text, leave the data set in
// insert and write no row.
TEST_F(Pagar, GravacaoRecusadaNaoEscreveNada) {
  struct Caso {
    const char* nome;
    // Runs after NovoTitulo, so it overrides the supplier, number, value and dates filled there;
    // what it doesn't touch keeps those values.
    std::function<void(data::Query&)> prepara;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"desconto sem data", [](data::Query& q) { q.FieldByName("DESCONTO").SetAsFloat(5); },
       "Foi informado Desconto para este Título mas não foi informado a Data Limite do "
       "Desconto. Por favor, verifique!"},
      {"fornecedor inativo",
       [](data::Query& q) { q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9004); },
       "ATENÇÃO: Este fornecedor está inativo !"},
      {"fornecedor inexistente",
       [](data::Query& q) { q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(999999); },
       "Fornecedor inexistente ou inativo!"},
      {"espécie não permitida",
       [](data::Query& q) { q.FieldByName("CODIGO_ESPECIE").SetAsString("DM"); },
       "Espécie de título não permitida para o usuário! Por favor, verifique!"},
      {"empresa não permitida",
       [](data::Query& q) { q.FieldByName("CODIGO_EMPRESA").SetAsFloat(77); },
       "Empresa não permitida para este usuário! "},
      {"contrato", [](data::Query& q) { q.FieldByName("ORIGEM").SetAsString("T"); },
       "É necessário informar o contrato !"},
      {"contrato de outro fornecedor",
       [](data::Query& q) {
         // The contract has to be filled here, or the case before, with the same origin T and no
         // contract, would refuse it first. Contract 9101 is supplier 9002's, so pairing it with
         // 9001 reaches the ownership rule.
         q.FieldByName("ORIGEM").SetAsString("T");
         q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
         q.FieldByName("ID_CONTRATO").SetAsFloat(9101);
       },
       "Este contrato não pertence a este fornecedor !"},
      {"matrícula de outra empresa",
       [](data::Query& q) {
         // With origin C the document is read as a course enrolment. 2026002 belongs to another
         // company than the title's; its neighbour 2026001 is the one accepted at the end of the
         // test.
         q.FieldByName("ORIGEM").SetAsString("C");
         q.FieldByName("DOCUMENTO").SetAsString("2026002");
       },
       "A matrícula informada não pertence a mesma empresa do título!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new list and detail form for every case, so that no field or state of a refused title
    // reaches the next one.
    TF_Titulo_Pagar lista(*conn_);
    NovoTitulo(lista, "REC-1", 100);
    c.prepara(lista.Q_TituloPagar);
    // Read before the save, because afterwards there is no stored row to learn the key from; the
    // query below needs it to show that the row is absent.
    const double chave = lista.Q_TituloPagar.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    // EAbort only stops the save. The reason reaches the user through the dialog shown before it,
    // which is why the text is checked separately.
    EXPECT_THROW(lista.F_Titulo_Pagar_Detalhe->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(), c.mensagem);
    // Still in insert, the title keeps what was typed and can be corrected and saved again.
    EXPECT_EQ(lista.Q_TituloPagar.State(), data::DataSetState::Insert);
    EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                      {Variant(chave)})
                    .IsNullOrEmpty());
    // Drops the refused insert before the form that owns the data set goes out of scope.
    lista.Q_TituloPagar.Cancel();
  }
  // The enrolment of a course of the title's own company is accepted.
  TF_Titulo_Pagar lista(*conn_);
  // REC-1 was never stored and REC-2 is used here alone, so the query below can look the title up
  // by its number.
  NovoTitulo(lista, "REC-2", 100);
  lista.Q_TituloPagar.FieldByName("ORIGEM").SetAsString("C");
  lista.Q_TituloPagar.FieldByName("DOCUMENTO").SetAsString("2026001");
  lista.F_Titulo_Pagar_Detalhe->Grava();
  EXPECT_EQ(Valor("SELECT DOCUMENTO FROM KAPRO_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = 'REC-2'")
                .AsString(),
            "2026001");
}

// VerificaExclusao returns a refusal that converts to true and carries its message, or one that
// converts to false when the title may be deleted. It deletes nothing itself, so the same title
// can be checked several times.
TEST_F(Pagar, ExclusaoRecusadaPelaOrigemEPelaAprovacao) {
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1");
  TF_Titulo_Pagar lista(*conn_);
  lista.v_origem = "T";
  struct Caso {
    double chave;
    const char* origem;
    const char* mensagem;
  };
  // Only the first case keeps an origin the rule reserves for another screen. The other two are
  // set to D so that they pass the origin rule and are stopped by their approval state: 9106 as
  // approved, 9107 as already endorsed.
  const Caso casos[] = {
      {9101, "M",
       "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
       "Adiantamentos e Conversão por suas respectivas Telas!"},
      {9106, "D", "Atenção! Não é permitido excluir um título já aprovado!"},
      {9107, "D", "Atenção! Não é permitido excluir um título já vistado!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_PAGAR SET ORIGEM = :O WHERE SEQUENCIAL_TITULO_PAGAR = :T",
        {Variant(c.origem), Variant(c.chave)});
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = c.chave;
    lista.AbreTitulos();
    // An empty list would leave the check without a title to judge, so the case stops here instead
    // of giving a misleading result.
    ASSERT_FALSE(lista.Q_TituloPagar.IsEmpty());
    // Turns the refusal's conversion to bool into an exception that can be asserted: Abort() runs
    // only if the result is true. The message is compared in a second call.
    EXPECT_THROW(pagar::VerificaExclusao(*conn_, lista.Q_TituloPagar, false) ? Abort() : void(),
                 EAbort);
    EXPECT_EQ(pagar::VerificaExclusao(*conn_, lista.Q_TituloPagar, false).Mensagem, c.mensagem);
  }
  // Created hidden by the inbound invoice form: the origin rule is skipped.
  SoOTitulo(lista, 9101);
  // Title 9101 still has the origin M given by the first case, for which it was refused there;
  // only the last argument differs now.
  EXPECT_FALSE(pagar::VerificaExclusao(*conn_, lista.Q_TituloPagar, true));
}

// The three situation flags split the demo's titles into groups that don't overlap: 9 open, 5
// overdue and 3 settled, which is why all three flags together give 17. An overdue title is
// therefore not listed under open alone.
TEST_F(Pagar, ListaFiltraPorSituacaoEConverteAMoeda) {
  TF_Titulo_Pagar lista(*conn_);
  auto chaves = [&](bool aberto, bool liquidado, bool vencido) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Aberto = aberto;
    lista.Filtro.Liquidado = liquidado;
    lista.Filtro.Vencido = vencido;
    lista.AbreTitulos();
    std::vector<int> r;
    for (lista.Q_TituloPagar.First(); !lista.Q_TituloPagar.Eof(); lista.Q_TituloPagar.Next())
      r.push_back(
          static_cast<int>(lista.Q_TituloPagar.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger()));
    // Sorted here so that the comparisons depend on which titles are listed and not on the list's
    // own order.
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(chaves(true, false, false),
            (std::vector<int>{9101, 9102, 9103, 9106, 9107, 9108, 9111, 9112, 9113}));
  // The payment run's titles 900-903, due in March 2025, are overdue too.
  EXPECT_EQ(chaves(false, false, true), (std::vector<int>{900, 901, 902, 903, 9104}));
  EXPECT_EQ(chaves(false, true, false), (std::vector<int>{9105, 9109, 9110}));
  EXPECT_EQ(chaves(true, true, true).size(), 17u);
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9107;
  lista.AbreTitulos();
  // 4.000,00 euros at the day's quotation 6,0872.
  EXPECT_DOUBLE_EQ(lista.Q_TituloPagar.FieldByName("VALOR_TITULO").AsFloat(), 24348.8);
  EXPECT_EQ(lista.Q_TituloPagar.FieldByName("CIFRA").AsString(), "€");
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  lista.Filtro.Campo = 0;
  lista.Filtro.Operador = "Contendo";
  lista.Filtro.Texto = "nf-8";
  lista.AbreTitulos();
  EXPECT_EQ(lista.Q_TituloPagar.RecordCount(), 2);
}

// The sales orders behind a title's inbound invoice, its own or the ones whose maturities it
// pays, each listed once; searched as the texts the list shows, by the titles the blocks let
// through.
TEST_F(Pagar, ListaReuneAsOrdensDeVendaDasNotas) {
  // Title 9101 pays a maturity of invoice 9201, an expense of order 9102's invoice.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9201, 9101, 0, 9201)");
  // The second link of the chain: title 9101 reaches invoice 9201 by the maturity above, 9201
  // reaches ID_INVOICE 9103 by this row, and that one leads to order 9102.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_INVOICE (ID_NOTA_ENTRADA_INVOICE, "
      "SEQUENCIAL_NOTA_ENTRADA, ID_INVOICE, VALOR) VALUES (9201, 9201, 9103, 10)");
  TF_Titulo_Pagar lista(*conn_);
  data::Query& q = lista.Q_TituloPagar;
  // Returns the number of rows listed together with the order texts by title. Titles without an
  // order are counted but left out of the map, so the searches below check the count and the
  // contents are checked through the map.
  auto abre = [&](int campo, const char* operador, const char* texto) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
    lista.Filtro.Campo = campo;
    lista.Filtro.Operador = operador;
    lista.Filtro.Texto = texto;
    lista.AbreTitulos();
    std::map<int, std::string> r;
    for (q.First(); !q.Eof(); q.Next())
      if (!q.FieldByName("NUMERO_ORDEM_VENDA").IsNull())
        r[static_cast<int>(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger())] =
            q.FieldByName("NUMERO_ORDEM_VENDA").AsString() + "|" +
            q.FieldByName("NUMERO_REFERENCIA_FRIGORIFICO").AsString() + "|" +
            q.FieldByName("NUMERO_REFERENCIA_CLIENTE").AsString();
    return std::make_pair(q.RecordCount(), r);
  };
  // Each of the three texts is sorted on its own, so positions don't correspond between them.
  // Order 9102 goes with FR-2026-121 and CL-0907, as title 9101 shows, yet for title 9113 CL-0907
  // comes first in its text while 9102 comes second in its own.
  const std::map<int, std::string> ambos = {
      {9101, "9102|FR-2026-121|CL-0907"},
      {9113, "9101,9102|FR-2026-118,FR-2026-121|CL-0907,HK-5512"}};
  EXPECT_EQ(abre(0, "Contendo", "").second, ambos);
  // Pins the position of the field in the search list, since the cases below choose their field by
  // index alone.
  EXPECT_EQ(pagar::kCamposPesquisa.at(11), "No. Ordem Venda");
  struct Caso {
    int campo;
    const char* operador;
    const char* texto;
    int titulos;
  };
  // The operators work on the whole joined text. "9102" is contained in both titles' orders but
  // starts only 9101's, as 9113's begins with 9101. "=" needs the full "9101,9102", so "HK-5512"
  // alone equals nothing, its text being "CL-0907,HK-5512". "hk" shows that case is ignored.
  const Caso casos[] = {
      {11, "Contendo", "9102", 2},  {11, "Iniciado", "9102", 1}, {11, "=", "9101,9102", 1},
      {12, "Finalizado", "121", 2}, {13, "Contendo", "hk", 1},   {13, "=", "HK-5512", 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(abre(c.campo, c.operador, c.texto).first, c.titulos)
        << c.campo << " " << c.operador << " " << c.texto;
  // A supplier's name searched: the gathering holds the same block, on its own aliases.
  EXPECT_EQ(abre(4, "Contendo", "EMBALAGENS").second,
            (std::map<int, std::string>{{9113, ambos.at(9113)}}));
}

// The sales order panel shows for a title compensated against receivables; its label names the
// order of the current row and of what is typed.
TEST_F(Pagar, OrdemDeVendaDoTituloCompensado) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  // Written before the list is opened, so that the label is already filled by opening the title,
  // without leaving any edit.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET ID_ORDEM_VENDA = 9102 WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9101");
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9101;
  lista.AbreTitulos();
  EXPECT_EQ(d.lblOrdemVenda->text().toStdString(), "MIUDOS CONGELADOS - CHILE");
  EXPECT_FALSE(d.CompensadoComReceber());
  // The rows build the path from a receivable to the title: a settlement type of kind V, a receipt
  // settled with it, and the transaction that ties that receipt to title 9101. They are inserted
  // in the order in which they refer to each other.
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO) VALUES (9201, "
        "'Compensação', 'V')",
        "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
        "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_LIQUIDO) VALUES (9201, 1, 9201, 50)",
        "INSERT INTO KAPRO_FIN.TRANSACAO_RECEBER_PAGAR (ID_TRANSACAO_RECEBER_PAGAR, "
        "ID_TRANSACAO_LIQUIDACAO, SEQUENCIAL_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR) VALUES "
        "(9201, 1, 9201, 9101)"})
    conn_->ExecSQL(sql);
  // The title was not reopened after the inserts, so the answer comes from the tables at the
  // moment of the call and not from the rows already loaded.
  EXPECT_TRUE(d.CompensadoComReceber());
  lista.Q_TituloPagar.Edit();
  d.Edits.at("ID_ORDEM_VENDA")->SetText("9101");
  d.edtOrdemExpExit();
  EXPECT_EQ(d.lblOrdemVenda->text().toStdString(), "CORTES BOVINOS - HONG KONG");
  // An order that doesn't exist empties the label, so the previous order's name cannot stay beside
  // the new code; the exit doesn't refuse it.
  d.Edits.at("ID_ORDEM_VENDA")->SetText("777");
  d.edtOrdemExpExit();
  EXPECT_EQ(d.lblOrdemVenda->text().toStdString(), "");
  lista.Q_TituloPagar.Cancel();
}

// The list works the open and updated values out for all titles at once: they must be what
// the package gives for each title, late ones with fine, daily and fixed interest, rebates,
// payments short of and over the value, a title without its original due date.
TEST_F(Pagar, ListaCalculaOsValoresComoOPacote) {
  // Title 9104 is the demo's overdue one. With the original due date taken away, its fine and
  // interest have to be counted from the due date itself, in the list as in the package.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET MULTA = 12.5, MORA_DIARIA = 0.333, VALOR_JUROS = 1.115, "
      "DATA_VENCIMENTO_ORIGINAL = NULL WHERE SEQUENCIAL_TITULO_PAGAR = 9104");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET ABATIMENTO = 10.01, MULTA = 3, VALOR_JUROS = 0.125 "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 9101");
  // The value parameter fills both VALOR and VALOR_LIQUIDO, so each call binds four values for
  // five places in the statement.
  const char* pagamento =
      "INSERT INTO KAPRO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
      "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_MOVIMENTO_BANCARIO, DATA_PAGAMENTO, VALOR, "
      "VALOR_LIQUIDO, CODIGO_TIPO_BAIXA) VALUES (:P, :T, 9105, :D, :V, :V, 9101)";
  const Variant ontem(TDateTime(kHoje.Value - 1));
  // The first payment leaves title 9102 partly open, 0,37 paid; the second pays ten million on
  // 9103, far over its value, to compare how both sides treat an open amount that would go below
  // zero.
  conn_->ExecSQL(pagamento, {Variant(990001.0), Variant(9102.0), ontem, Variant(0.37)});
  conn_->ExecSQL(pagamento, {Variant(990002.0), Variant(9103.0), ontem, Variant(1e7)});
  TF_Titulo_Pagar lista(*conn_);
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  lista.AbreTitulos();
  data::Query& q = lista.Q_TituloPagar;
  int titulos = 0;
  for (q.First(); !q.Eof(); q.Next(), ++titulos) {
    const Variant chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
    SCOPED_TRACE(chave.AsString());
    const double aberto =
        Numero("SELECT KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(:T) FROM DUAL", {chave});
    // The package takes the day as an argument while the list uses its own; both must be the
    // tests' day, or late titles would differ by a day's interest.
    const double atualizado =
        Numero("SELECT KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:T, :H) FROM DUAL",
               {chave, Variant(kHoje)});
    EXPECT_NEAR(q.FieldByName("VALOR_ABERTO").AsFloat(), aberto, 1e-9);
    EXPECT_NEAR(q.FieldByName("VALOR_ATUALIZADO").AsFloat(), atualizado, 1e-9);
    EXPECT_NEAR(q.FieldByName("VALOR_LIQUIDO").AsFloat(), atualizado, 1e-9);
  }
  // Guards the loop above: with an empty or shortened list its comparisons would pass without
  // having checked every title.
  EXPECT_EQ(titulos, 17);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(9104.0)}));
  // Shows that charges were really added to the late title. Without this, the list and the package
  // could agree simply because neither applied any.
  EXPECT_GT(q.FieldByName("VALOR_ATUALIZADO").AsFloat(), q.FieldByName("VALOR_ABERTO").AsFloat());
}

// GeraParcelas creates all the installments asked for or none. The first request meets a number
// already in use and must leave the title count as it was; after the origin title is renamed, the
// same request goes through.
TEST_F(Pagar, ParcelasCopiamADistribuicaoNumaTransacao) {
  // 4501-1's next numbers are taken by its installments: nothing is created.
  pagar::PedidoParcelas p;
  p.Origem = 9101;
  p.Quantidade = 2;
  p.DataBase = TDateTime(kHoje.Value + 20);
  const double antes = Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR");
  // A refusal comes back in Motivo and not as an exception, so a caller has to test it before
  // using Chaves.
  pagar::ResultadoParcelas r = pagar::GeraParcelas(*conn_, p);
  EXPECT_EQ(r.Motivo.Mensagem,
            "Operação não permitida! Já existe um título a pagar com este mesmo número, "
            "fornecedor, espécie e empresa!");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR"), antes);
  // The new number frees the ones that follow it, and its slashes and trailing letter also
  // exercise the numbering of a title with a suffix.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET NUMERO_TITULO = '7000/1/A' WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9101");
  r = pagar::GeraParcelas(*conn_, p);
  ASSERT_FALSE(r.Motivo) << r.Motivo.Mensagem;
  ASSERT_EQ(r.Chaves.size(), 2u);
  // Chaves[1] is the second installment. Its number is the origin's 1 plus 2, with the first slash
  // turned into a hyphen and the suffix kept: 7000-3/A. Its due date is 60 days after the base of
  // 08/01/2027, which gives 09/03/2027.
  EXPECT_EQ(Valor("SELECT NUMERO_TITULO || ' ' || TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM "
                  "KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                  {Variant(r.Chaves[1])})
                .AsString(),
            "7000-3/A 09/03/2027");
  EXPECT_EQ(Numero("SELECT SUM(VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = :T",
                   {Variant(r.Chaves[0])}),
            12500);
}

// "Dia Fixo" adds months as the database does: a base on a month's last day keeps to the last
// day of each month after it; "Data Fixa" gives every installment the base date.
TEST_F(Pagar, ParcelasDeDiaFixoSomamMesesComoOBanco) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET NUMERO_TITULO = '7100-1' WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9101");
  // From 30/04, the last day of April, one month leads to 31/05 and not to 30/05. From 31/01 the
  // dates are 28/02, 31/03 and 30/04, so the shorter February doesn't pull the later ones back to
  // the 28th. In the fixed-day mode the first installment is already a month after the base.
  const struct {
    pagar::ModoVencimento modo;
    TDateTime base;
    std::vector<std::string> vencimentos;
  } casos[] = {
      {pagar::ModoVencimento::DiaFixo, EncodeDate(2025, 4, 30), {"31/05/2025", "30/06/2025"}},
      {pagar::ModoVencimento::DiaFixo,
       EncodeDate(2025, 1, 31),
       {"28/02/2025", "31/03/2025", "30/04/2025"}},
      {pagar::ModoVencimento::DataFixa, EncodeDate(2025, 1, 31), {"31/01/2025", "31/01/2025"}},
  };
  for (const auto& c : casos) {
    pagar::PedidoParcelas p;
    p.Origem = 9101;
    p.Modo = c.modo;
    // The number of expected dates sets how many installments are asked for, so a case is extended
    // by adding a date alone.
    p.Quantidade = static_cast<int>(c.vencimentos.size());
    p.DataBase = c.base;
    const pagar::ResultadoParcelas r = pagar::GeraParcelas(*conn_, p);
    ASSERT_FALSE(r.Motivo) << r.Motivo.Mensagem;
    std::vector<std::string> vencimentos;
    for (double chave : r.Chaves) {
      vencimentos.push_back(Valor("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM "
                                  "KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                                  {Variant(chave)})
                                .AsString());
      // The installments are removed so that the next case can use the numbers 7100-2 onwards
      // again; left in place, they would cause the duplicate-number refusal. The distribution goes
      // before the title it refers to.
      conn_->ExecSQL("DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                     {Variant(chave)});
      conn_->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                     {Variant(chave)});
    }
    EXPECT_EQ(vencimentos, c.vencimentos);
  }
}

// The installments dialog: each due-date mode shows its own field, the forecast panel comes
// with "Previsão" filled from the title, the paying company's name follows its code, and
// forecasts are made with origin P, the company and the issue date chosen.
TEST_F(Pagar, DialogoDeParcelasMostraOModoEAPrevisao) {
  TF_GerarParcelasContasPagar f(*conn_, nullptr);
  // These fields are what the opener hands over, and FormShow reads them, so they have to be set
  // before it is called. The dates travel as text in the form the edits show.
  f.Titulo = 9101;
  f.PrimeiroVencimento = "05/01/2027";
  f.EmpresaLocal = "1";
  f.RazaoSocialLocal = "EMPRESA DO TITULO";
  f.Emissao = "01/12/2026";
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET NUMERO_TITULO = '7200-1' WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9101");
  f.FormShow();
  // The form itself is never shown, so visibility is asked relative to it; a plain isVisible would
  // be false for every control.
  EXPECT_FALSE(f.Panel2->isVisibleTo(&f));
  EXPECT_TRUE(f.Edit2->isVisibleTo(&f));
  EXPECT_FALSE(f.cxDateEdit1->isVisibleTo(&f));
  // The selection and its click handler are separate steps here: the handler is called by hand
  // after the new index is set.
  f.RadiveRadioGroup1->SetItemIndex(0);
  f.RadiveRadioGroup1Click();
  EXPECT_TRUE(f.cxDateEdit1->isVisibleTo(&f));
  EXPECT_FALSE(f.Edit2->isVisibleTo(&f));
  EXPECT_EQ(f.cxDateEdit1->Text(), "05/01/2027");
  f.cxRadioGroup1->SetItemIndex(1);
  f.cxRadioGroup1Click();
  EXPECT_TRUE(f.Panel2->isVisibleTo(&f));
  EXPECT_EQ(f.EditEmpresaLocal->Text(), "1");
  // At first the label repeats the name the opener gave, without a lookup. Only leaving the
  // company's edit replaces it with the name stored for company 1.
  EXPECT_EQ(f.Label10->text().toStdString(), "EMPRESA DO TITULO");
  EXPECT_EQ(f.cxDateEdit2->Text(), "01/12/2026");
  const std::string nome =
      Valor("SELECT RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString();
  f.EditEmpresaLocalExit();
  EXPECT_EQ(f.Label10->text().toStdString(), nome);
  f.Edit1->SetText("");
  f.Edit1Exit();
  EXPECT_EQ(UltimaMensagem(), "Digite a quantidade de parcelas !");
  f.Edit1->SetText("2");
  // The answers are used in order: Yes for the confirmation, Ok for the message that reports
  // success. They must be queued before the click, which would otherwise meet its dialogs
  // unanswered.
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.B_OKClick();
  EXPECT_EQ(UltimaMensagem(), "Parcelas geradas com sucesso !");
  ASSERT_NE(f.v_new_sequencial, 0);
  // v_new_sequencial holds the last installment made: two were asked for from 7200-1, and this one
  // is 7200-3. In the fixed-date mode it falls due on 05/01/2027 itself, the date handed to the
  // dialog.
  EXPECT_EQ(Valor("SELECT ORIGEM || ' ' || CODIGO_EMPRESA_LOCAL || ' ' || NUMERO_TITULO || ' ' || "
                  "TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') || ' ' || "
                  "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = :T",
                  {Variant(f.v_new_sequencial)})
                .AsString(),
            "P 1 7200-3 01/12/2026 05/01/2027");
}

// CopiaCustoTituloPagar takes the new value, then the destination title, then the source. Each
// share keeps its proportion: 60 and 40 of 100 become 18 and 12 of 30.
TEST_F(Pagar, CotasCopiadasSeguemOValorNovo) {
  // The demo's own distributions would mix with the copies, so the minimum, maximum and sum below
  // are taken over the copied shares alone.
  conn_->ExecSQL("DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
      "SEQUENCIAL_TITULO_PAGAR, VALOR) VALUES (9001, 9102, 60)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
      "SEQUENCIAL_TITULO_PAGAR, VALOR) VALUES (9002, 9102, 40)");
  pagar::CopiaCustoTituloPagar(*conn_, 30, 9103, 9102);
  EXPECT_EQ(Numero("SELECT MIN(VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = 9103"),
            12);
  EXPECT_EQ(Numero("SELECT MAX(VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = 9103"),
            18);
  // 60% and 40% of 33,33 are 19,998 and 13,332, neither of them a whole number of cents. However
  // they are rounded, the copied shares must still add up to the title's value exactly.
  pagar::CopiaCustoTituloPagar(*conn_, 33.33, 9104, 9102);
  EXPECT_EQ(Numero("SELECT SUM(VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = 9104"),
            33.33);
}

// The installment's position is added to the number after the first separator, which is always
// written as a hyphen; a second part such as "/A" stays behind it. A part that isn't a number
// counts as zero, so NF77-X gives NF77-1. Without a separator the whole text is the counter and
// nothing stands before the hyphen: 500 gives -501.
TEST(NumeroParcela, SeparadoresEContador) {
  EXPECT_EQ(pagar::NumeroParcela("1234-1", 1), "1234-2");
  EXPECT_EQ(pagar::NumeroParcela("1234-1", 3), "1234-4");
  EXPECT_EQ(pagar::NumeroParcela("1234/1/A", 1), "1234-2/A");
  EXPECT_EQ(pagar::NumeroParcela("NF77-X", 1), "NF77-1");
  EXPECT_EQ(pagar::NumeroParcela("500", 1), "-501");
}

// The amount to pay on a given day: the fine is charged once, daily interest by days late, and a
// discount holds up to its limit date. Fine and interest are amounts in money, while Desconto is a
// percentage.
TEST(ValorPagarHoje, MultaJurosEDescontos) {
  const TDateTime segunda = EncodeDate(2026, 12, 21), terca = EncodeDate(2026, 12, 22);
  pagar::ValoresTitulo v;
  v.Valor = 1000;
  v.Multa = 20;
  v.MoraDiaria = 1;
  v.VencimentoOriginal = Variant(EncodeDate(2026, 12, 19));  // a Saturday
  // The title fell due on Saturday the 19th, so paying on Monday the 21st is still on time and
  // costs nothing more.
  EXPECT_DOUBLE_EQ(pagar::CalculaValorPagarHoje(v, segunda), 1000);
  // Once late, the days count from the Saturday itself and not from the Monday: 1000 + 20 of fine
  // + 3 days at 1 = 1023.
  EXPECT_DOUBLE_EQ(pagar::CalculaValorPagarHoje(v, terca), 1023);
  // Without an original due date the due date counts.
  v.VencimentoOriginal = Variant::Null();
  v.Vencimento = Variant(EncodeDate(2026, 12, 21));
  // Due on Monday, the title is one day late on Tuesday: 1000 + 20 + 1 = 1021.
  EXPECT_DOUBLE_EQ(pagar::CalculaValorPagarHoje(v, terca), 1021);
  pagar::ValoresTitulo d;
  d.Valor = 1000;
  d.Desconto = 10;
  d.DataDesconto = Variant(segunda);
  d.VencimentoOriginal = Variant(EncodeDate(2026, 12, 26));
  // 10% off 1000 gives 900, and the limit date itself still counts; a day later the full value is
  // due again.
  EXPECT_DOUBLE_EQ(pagar::CalculaValorPagarHoje(d, segunda), 900);
  EXPECT_DOUBLE_EQ(pagar::CalculaValorPagarHoje(d, terca), 1000);
  d.Desconto = 0;
  d.DescontoDiario = 2;
  // The daily discount is an amount for each day paid early: from the 21st to the due date of the
  // 26th there are 5 days at 2, so 1000 - 10 = 990. The percentage was cleared first so that only
  // the daily one acts.
  EXPECT_DOUBLE_EQ(pagar::CalculaValorPagarHoje(d, segunda), 990);
  // A title with a settlement date has nothing left to pay, whatever its value or discounts.
  d.DataBaixa = Variant(segunda);
  EXPECT_DOUBLE_EQ(pagar::CalculaValorPagarHoje(d, segunda), 0);
}

// A rebate occurrence is recorded in its own form and reaches the title only through the title's
// next save. The second half stores an attachment, opens it and compares the copy byte for byte
// with what was stored.
TEST_F(Pagar, OcorrenciaDeAbatimentoComAnexo) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9102;
  lista.AbreTitulos();
  d.MainTable = &lista.Q_TituloPagar;
  d.AbreSubTabelas();
  data::Query& o = d.Q_HistoricoOcorrencia;
  // The occurrence form works on the detail form's history set, so AbreSubTabelas has to open that
  // set before it is handed over.
  d.F_Titulo_Pagar_Detalhe_Ocorrencia->MainTable = &o;
  // A restricted type is refused and nothing is written.
  o.Insert();
  o.FieldByName("ID_OCORRENCIA_PAGAR").SetAsFloat(5);
  o.FieldByName("COMPLEMENTO").SetAsString("01/02/2027");
  EXPECT_THROW(d.F_Titulo_Pagar_Detalhe_Ocorrencia->Grava(), EAbort);
  EXPECT_NE(UltimaMensagem().find("não tem permissão na oocorrencia a pagar: \"PRORROGAÇÃO"),
            std::string::npos);
  // The refused occurrence is still being inserted; it has to be dropped before another one can be
  // started.
  o.Cancel();
  o.Insert();
  o.FieldByName("ID_OCORRENCIA_PAGAR").SetAsFloat(1);
  // The complement is text with a decimal comma; the save of the title turns "150,25" into a
  // rebate of 150.25.
  o.FieldByName("COMPLEMENTO").SetAsString("150,25");
  d.F_Titulo_Pagar_Detalhe_Ocorrencia->Grava();
  // The next save of the title takes the rebate.
  lista.Q_TituloPagar.Edit();
  d.Grava();
  EXPECT_EQ(Numero("SELECT ABATIMENTO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = 9102"),
            150.25);

  const fs::path arquivo = pasta_ / "Nota fiscal 12.3.pdf";
  // The length is given explicitly because the content holds a zero byte, at which a plain literal
  // would end. The 10 bytes are the 8 of the header, the zero and the one after it, so the
  // comparison below also covers binary content.
  std::ofstream(arquivo, std::ios::binary) << std::string("%PDF-1.4\0\x01", 10);
  const double id = pagar::GravaAnexo(*conn_, 9102, "Nota do frete", arquivo.string());
  pagar::AbreAnexo(*conn_, id);
  ASSERT_EQ(dialogs_.opened.size(), 1u);
  const fs::path aberto = dialogs_.opened[0];
  // Blanks and inner dots of the name become underscores, and only the last dot stays, before the
  // extension.
  EXPECT_EQ(aberto.filename(), "Nota_fiscal_12_3.pdf");
  // The opened copy and the folder PastaAnexos gives are subfolders of one common folder, so their
  // parents are compared and not the subfolders themselves.
  EXPECT_EQ(aberto.parent_path().parent_path(), fs::path(pagar::PastaAnexos()).parent_path());
  std::ifstream in(aberto, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("%PDF-1.4\0\x01", 10));
  // Only the owner may enter the attachments folder, since the copies written there are documents
  // in plain files. The mask leaves special bits out of the comparison.
  EXPECT_EQ(fs::status(aberto.parent_path().parent_path()).permissions() & fs::perms::all,
            fs::perms::owner_all);
}

// Leaving the occurrence type sets the complement up by the type: the title's number to
// overwrite, "." for a type without complement, a date typed under its mask and stored without
// its separators, free text for a number; a click on the description shows the whole remark.
TEST_F(Pagar, ComplementoDaOcorrenciaSegueOTipo) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9102;
  lista.AbreTitulos();
  d.MainTable = &lista.Q_TituloPagar;
  d.AbreSubTabelas();
  data::Query& o = d.Q_HistoricoOcorrencia;
  TF_Titulo_Pagar_Detalhe_Ocorrencia& f = *d.F_Titulo_Pagar_Detalhe_Ocorrencia;
  const std::string numero = lista.Q_TituloPagar.FieldByName("NUMERO_TITULO").AsString();
  // All cases run on the same form, and the order matters: the type without complement disables
  // the edit, and the types after it must enable it again.
  const struct {
    double tipo;
    const char* digitado;  // typed into the complement after leaving the type; "" nothing
    std::string complemento;
    bool habilitado;
  } casos[] = {
      {2, "", numero, true},
      {4, "", ".", false},
      {3, "01022027", "01022027", true},
      {1, "150,25", "150,25", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    o.Insert();
    f.FormShow();
    // The type is set on the field and the exit handler called after it, because the handler
    // prepares the complement from the type it finds there.
    o.FieldByName("ID_OCORRENCIA_PAGAR").SetAsFloat(c.tipo);
    f.DBEdit1Exit();
    if (*c.digitado) {
      f.RadiveMaskEdit1->setFocus();
      // The text goes in at the start through the edit's own insert, so the mask applies to it as
      // it would to typing. For the date, the separators come from the mask and are not part of
      // what is stored.
      f.RadiveMaskEdit1->setCursorPosition(0);
      f.RadiveMaskEdit1->insert(c.digitado);
    }
    EXPECT_EQ(o.FieldByName("COMPLEMENTO").AsString(), c.complemento);
    EXPECT_EQ(f.RadiveMaskEdit1->isEnabled(), c.habilitado);
    EXPECT_FALSE(o.FieldByName("DESCRICAO_OCORRENCIA").AsString().empty());
    o.Cancel();
  }
  o.Insert();
  o.FieldByName("ID_OCORRENCIA_PAGAR").SetAsFloat(4);
  o.FieldByName("COMPLEMENTO").SetAsString(".");
  // Long enough that a shortened remark would differ from the expected one.
  o.FieldByName("OBSERVACAO").SetAsString(std::string(300, 'x'));
  d.F_Titulo_Pagar_Detalhe_Ocorrencia->MainTable = &o;
  d.F_Titulo_Pagar_Detalhe_Ocorrencia->Grava();
  // Reloads the history, so the row clicked below is the stored occurrence and not the one left
  // from the insert.
  d.AbreSubTabelas();
  ui::ModalRunner runner;
  std::string mostrado;
  // The remark opens in a modal window, which would hold the test until closed. The action queued
  // here reads its text and closes it.
  runner.Then([&](QWidget* w) {
    mostrado =
        dynamic_cast<TF_Titulo_Pagar_Ocorrencia&>(*w).mObservacao->toPlainText().toStdString();
    w->close();
  });
  // The click handler shows the remark of the current row, so the new occurrence, the last one,
  // has to be made current first.
  o.Last();
  d.DBGrid4CellClick(3);  // another column shows nothing
  d.DBGrid4CellClick(4);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(mostrado, std::string(300, 'x'));
}

// An occurrence a logistics occurrence recorded is deleted from the logistics side only.
TEST_F(Pagar, OcorrenciaDaLogisticaNaoSeExcluiPeloTitulo) {
  // The history row belongs to title 9102, and the row inserted after it makes logistics
  // occurrence 77 refer to it. That reference is what blocks the deletion.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, "
      "SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO) VALUES (9801, 4, 9102, SYSDATE, "
      "'DEMO', '.')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.OCORRENCIA_LOGISTICA (ID_OCORRENCIA_LOGISTICA, "
      "ID_HISTORICO_OCORRENCIA) VALUES (77, 9801)");
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9102;
  lista.AbreTitulos();
  d.MainTable = &lista.Q_TituloPagar;
  d.AbreSubTabelas();
  // The delete button acts on the current row, so the occurrence must be found and selected before
  // the click.
  ASSERT_TRUE(d.Q_HistoricoOcorrencia.Locate("ID_HISTORICO_OCORRENCIA", {Variant(9801.0)}));
  EXPECT_THROW(d.b_del_ocorrenciaClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (77). Por "
            "favor, efetue a exclusão pela tela de Ocorrência de Logística.");
  // The refusal comes before any deletion: the row is still stored, and 77 in the message tells
  // the user which logistics occurrence to look for.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_OCORRENCIA WHERE "
                   "ID_HISTORICO_OCORRENCIA = 9801"),
            1);
}

// NomeArquivoAnexo keeps only what follows the last slash or backslash, turns characters such as
// the colon, question mark and blank into underscores, and reduces a doubled extension to one. A
// name with nothing before its extension becomes "anexo".
TEST(NomeAnexo, NomesSegurosEProgramasNaoAbertos) {
  EXPECT_EQ(pagar::NomeArquivoAnexo("Nota fiscal 12.3.pdf"), "Nota_fiscal_12_3.pdf");
  EXPECT_EQ(pagar::NomeArquivoAnexo("recibo.pdf.pdf"), "recibo.pdf");
  EXPECT_EQ(pagar::NomeArquivoAnexo("../../etc/passwd"), "passwd");
  EXPECT_EQ(pagar::NomeArquivoAnexo("C:\\tmp\\a:b?.txt"), "a_b_.txt");
  EXPECT_EQ(pagar::NomeArquivoAnexo(".pdf"), "anexo.pdf");
  // Trailing blanks and dots do not count, as for the desktop's shell.
  EXPECT_EQ(pagar::NomeArquivoAnexo("evil.desktop "), "evil.desktop");
  EXPECT_EQ(pagar::NomeArquivoAnexo("setup.exe. . "), "setup.exe");
  // The extension is compared without regard to case and after trailing blanks, tabs and dots are
  // dropped, so "run.sh .\t" counts as a program. A name left without an extension doesn't.
  const struct {
    const char* nome;
    bool programa;
  } casos[] = {{"setup.EXE", true},     {"x.desktop", true},      {"evil.desktop ", true},
               {"evil.desktop.", true}, {"run.sh .\t", true},     {"nota.pdf", false},
               {"nota.pdf ", false},    {"sem extensao. ", false}};
  for (const auto& c : casos) EXPECT_EQ(pagar::AnexoExecutavel(c.nome), c.programa) << c.nome;
}

// A program may be stored as an attachment; the restriction applies at the opening, where a
// message takes the place of the launch.
TEST_F(Pagar, AnexoExecutavelSalvoENaoAberto) {
  const fs::path arquivo = pasta_ / "instala.sh";
  std::ofstream(arquivo) << "rm -rf /\n";
  const double id = pagar::GravaAnexo(*conn_, 9101, "script", arquivo.string());
  pagar::AbreAnexo(*conn_, id);
  EXPECT_TRUE(dialogs_.opened.empty());
  EXPECT_NE(UltimaMensagem().find("não será aberto"), std::string::npos);
  // A file that isn't there raises an exception, so no empty attachment is recorded for it.
  EXPECT_THROW(pagar::GravaAnexo(*conn_, 9101, "falta", (pasta_ / "nada.pdf").string()), Exception);
}

// A link planted where the attachments folder goes is not followed: nothing is written
// through it, and the attachment is not opened.
TEST_F(Pagar, PastaDeAnexosQueELinkRecusada) {
  const fs::path alvo = pasta_ / "alvo";
  fs::create_directories(alvo);
  // The link has to be in place before the first attachment is opened, so that it stands where the
  // folder would otherwise be created.
  fs::create_symlink(alvo, fs::path(ambiente_.tempFolder) / "anexos");
  const fs::path arquivo = pasta_ / "nota.pdf";
  std::ofstream(arquivo, std::ios::binary) << "%PDF";
  // Storing an attachment works in spite of the link, as the content goes to the database; the
  // folder matters only once a copy is written out for opening.
  const double id = pagar::GravaAnexo(*conn_, 9101, "nota", arquivo.string());
  EXPECT_THROW(pagar::AbreAnexo(*conn_, id), Exception);
  EXPECT_TRUE(dialogs_.opened.empty());
  // Shows that the refusal came before the write: nothing was left in the folder the link leads
  // to.
  EXPECT_TRUE(fs::is_empty(alvo));
}

// The attachments of the inbound invoice 9101 behind title 9113: none at first (the warning),
// then the invoice's own and its title's, each opened from where it is kept.
TEST_F(Pagar, AnexosDaNotaDeEntradaDoTitulo) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  SoOTitulo(lista, 9113);
  d.MainTable = &lista.Q_TituloPagar;
  d.AbreSubTabelas();
  ASSERT_TRUE(d.B_AnexosNotaEntrada->isEnabled());
  // The window joins the invoice's attachments and its title's, so the title's have to go too
  // before the list can be empty and the warning appear.
  conn_->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR = 9113");
  d.B_AnexosNotaEntradaClick();
  EXPECT_EQ(UltimaMensagem(), "ATENÇÃO! A Nota Fiscal selecionada não possue anexos.");

  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_ANEXOS (ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA, "
      "TIPO, NOME_ARQUIVO, DESCRICAO, ARQUIVO) VALUES (9901, 9101, 'N', 'laudo.pdf', 'Laudo', "
      ":A)",
      {Variant(std::string("%PDF-nota"))});
  const fs::path arquivo = pasta_ / "boleto.pdf";
  std::ofstream(arquivo, std::ios::binary) << "%PDF-titulo";
  pagar::GravaAnexo(*conn_, 9113, "Boleto", arquivo.string());
  TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada anexos(*conn_, nullptr);
  ASSERT_TRUE(anexos.Abre(9101));
  data::Query& q = anexos.Q_NotaEntradaAnexos;
  ASSERT_EQ(q.RecordCount(), 2);
  std::vector<std::string> lidos;
  for (q.First(); !q.Eof(); q.Next()) {
    // Opens the file of the current row, so the newest entry in the opened list belongs to the row
    // being read.
    anexos.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();
    ASSERT_FALSE(dialogs_.opened.empty());
    std::ifstream in(dialogs_.opened.back(), std::ios::binary);
    // Origin and content are joined so that a row opened from the wrong table would show: the
    // invoice's content and the title's differ.
    lidos.push_back(q.FieldByName("ORIGEM").AsString() + ": " +
                    std::string(std::istreambuf_iterator<char>(in), {}));
  }
  EXPECT_EQ(lidos,
            (std::vector<std::string>{"Nota Entrada: %PDF-nota", "Título - 55120/1: %PDF-titulo"}));
  // A title that pays a livestock settlement lists its attachments under the settlement's
  // invoices, not under its own.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, "
      "SEQUENCIAL_TITULO_PAGAR) VALUES (9901, 9901, 9113)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
      "SEQUENCIAL_NOTA_ENTRADA) VALUES (9901, 9901, 9102)");
  ASSERT_TRUE(anexos.Abre(9101));
  EXPECT_EQ(q.RecordCount(), 1);
  ASSERT_TRUE(anexos.Abre(9102));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "Título - 55120/1");
}

// One form is followed through the whole life of a request: the permission to use it, a new
// request, captions that depend on the customer, an approved request, and the permission taken
// away.
TEST_F(Pagar, SolicitacaoDeLimiteDeCredito) {
  database::testing::ParametrosVendas(*conn_, 1, "ATIVAR_CONTROLE_ANALI_CREDITO", "1");
  TF_Solicita_Alteracao_Limite_Credito lista(*conn_);
  EXPECT_TRUE(lista.VerificaPermissao());
  EXPECT_EQ(lista.MainTable.RecordCount(), 2);  // today's requests of every customer
  data::Query& q = lista.MainTable;
  // The detail form edits the list's own data set, so a row inserted or located through q is the
  // one the form shows and saves.
  lista.F_Detalhe->MainTable = &q;
  q.Insert();
  q.FieldByName("CODIGO_CLIENTE").SetAsFloat(5001);
  q.FieldByName("ORIGEM").SetAsString("PD");
  q.FieldByName("VALOR_SOLICITADO").SetAsFloat(90000);
  q.FieldByName("MOTIVO").SetAsString("Pedido grande");
  const double id = q.FieldByName("ID_LIMITE_SOLICITACAO").AsFloat();
  lista.F_Detalhe->Grava();
  // Three columns in one text: situation P, origin PD and user DEMO. Only the origin was filled
  // here; the situation and the user come with the insert or the save.
  EXPECT_EQ(Valor("SELECT SITUACAO || ORIGEM || USUARIO FROM KAPRO_FIN.LIMITE_SOLICITACAO "
                  "WHERE ID_LIMITE_SOLICITACAO = :I",
                  {Variant(id)})
                .AsString(),
            "PPDDEMO");
  // The captions follow the customer's person type; the head office's order limit shows only
  // for a branch of a network.
  const auto rotulo = [&](const char* nome) {
    return lista.F_Detalhe->findChild<QLabel*>(nome)->text().toStdString();
  };
  const auto rede = [&] {
    return !lista.F_Detalhe->gridSituacao->isColumnHidden(
        lista.F_Detalhe->gridSituacao->Model()->ColumnIndex("colVALOR_LIMITE_PEDIDO_REDE"));
  };
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET TIPO_PESSOA = 'F', CGC_MATRIZ = NULL WHERE CODIGO_CLIENTE = "
      "5001");
  // The customer was changed directly in the table, so the list is read again for the form to see
  // it. Reading again loses the current row, which is why the request is located once more.
  lista.B_LocalizaClick();
  ASSERT_TRUE(q.Locate("ID_LIMITE_SOLICITACAO", {Variant(id)}));
  lista.F_Detalhe->FormShow();
  EXPECT_EQ(rotulo("lblCnpjCaption"), "CPF ");
  EXPECT_EQ(rotulo("lblRazaoCaption"), "Nome ");
  EXPECT_FALSE(rede());
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET TIPO_PESSOA = 'J', CGC_MATRIZ = '11222333000181' WHERE "
      "CODIGO_CLIENTE = 5001");
  // Showing the form may leave the row in edit; any pending change is dropped before the list is
  // read again.
  if (q.State() != data::DataSetState::Browse) q.Cancel();
  lista.B_LocalizaClick();
  ASSERT_TRUE(q.Locate("ID_LIMITE_SOLICITACAO", {Variant(id)}));
  lista.F_Detalhe->FormShow();
  EXPECT_EQ(rotulo("lblCnpjCaption"), "CNPJ ");
  EXPECT_EQ(rotulo("lblRazaoCaption"), "Razão Social ");
  EXPECT_TRUE(rede());
  if (q.State() != data::DataSetState::Browse) q.Cancel();
  // An approved request keeps its value.
  ASSERT_TRUE(q.Locate("ID_LIMITE_SOLICITACAO", {Variant(9102.0)}));
  q.Edit();
  q.FieldByName("VALOR_SOLICITADO").SetAsFloat(1);
  // The save of an approved request isn't refused with an exception: it ends normally, and the
  // table still holds 40000 and not the 1 typed above.
  lista.F_Detalhe->Grava();
  EXPECT_EQ(Numero("SELECT VALOR_SOLICITADO FROM KAPRO_FIN.LIMITE_SOLICITACAO WHERE "
                   "ID_LIMITE_SOLICITACAO = 9102"),
            40000);
  // The sales parameter set at the start is still on, so it is the missing permission rows that
  // turn the answer to false.
  conn_->ExecSQL("DELETE FROM KAPRO_VEN.PERMISSAO_ANALISE_CREDITO");
  EXPECT_FALSE(lista.VerificaPermissao());
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar "
            "Controle de Análise de Crédito\" estiver marcado. Por favor, verifique!");
}

// The header's lookups on an existing title in edit: what each exit accepts, fills or refuses.
TEST_F(Pagar, CamposDoCabecalhoConferemOQueSeDigita) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  auto edita = [&](double chave) {
    // A title still in edit from an earlier call is cancelled first, so its changes are not
    // carried into the reload.
    if (q.Active() && q.State() != data::DataSetState::Browse) q.Cancel();
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = chave;
    lista.AbreTitulos();
    d.MainTable = &q;
    q.Edit();
  };
  auto txt = [&](const char* c) { return q.FieldByName(c).AsString(); };
  edita(9112);
  EXPECT_EQ(txt("CGC_FAVORECIDO"), "");
  struct Caso {
    const char* coluna;
    const char* valor;
    // A pointer to the exit handler, so that one loop can set a field and then leave the edit that
    // belongs to it.
    void (TF_Titulo_Pagar_Detalhe::*saida)();
    const char* mensagem;  // empty: accepted
  };
  // The cases build on each other within one edit: the refused XYZ is replaced by TIT, and the
  // contract stays on the title for the supplier check after the loop. Party 9003 is refused for
  // the supplier the title has here but accepted once it is 9001.
  const Caso casos[] = {
      {"CODIGO_ESPECIE", "XYZ", &TF_Titulo_Pagar_Detalhe::DBEdit15Exit,
       "Espécie de título não permitida para o usuário! Por favor, verifique!"},
      {"CODIGO_ESPECIE", "TIT", &TF_Titulo_Pagar_Detalhe::DBEdit15Exit, ""},
      {"ID_CONTRATO", "9101", &TF_Titulo_Pagar_Detalhe::DBEdit18Exit, ""},
      {"CODIGO_FAVORECIDO", "9003", &TF_Titulo_Pagar_Detalhe::edtFavorecidoExit,
       "Favorecido inválido, ou não ativo no Sistema!"},
  };
  for (const Caso& c : casos) {
    q.FieldByName(c.coluna).SetAsString(c.valor);
    // The field and the edit's text are both set, so that the handler finds the same value
    // whichever of the two it reads.
    d.Edits.at(c.coluna)->SetText(c.valor);
    if (*c.mensagem == 0) {
      EXPECT_NO_THROW((d.*c.saida)()) << c.coluna << c.valor;
    } else {
      EXPECT_THROW((d.*c.saida)(), EAbort) << c.coluna << c.valor;
      EXPECT_EQ(UltimaMensagem(), c.mensagem);
    }
  }
  EXPECT_EQ(txt("DESCRICAO_ESPECIE_TITULO"), "Título");
  // The contract belongs to supplier 9002, not to 9001.
  q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
  EXPECT_THROW(d.DBEdit18Exit(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Este contrato não pertence a este fornecedor !");
  // 9001's account pays 9003.
  q.FieldByName("CODIGO_FAVORECIDO").SetAsFloat(9003);
  d.edtFavorecidoExit();
  EXPECT_EQ(txt("RAZAO_FAVORECIDO"), "JOSE CARLOS PEREIRA");
  EXPECT_EQ(txt("BANCO_FAV").substr(0, 2), "1-");
  EXPECT_EQ(txt("CODIGO_AGENCIA_FAV"), "3344-X");
  EXPECT_EQ(txt("CONTA_CORRENTE_FAV"), "556677-8");
  EXPECT_EQ(d.lblCNPJ->text().toStdString(), "CPF");
  // A company outside the permitted ones; an inactive supplier; one that is not active at all.
  q.FieldByName("CODIGO_EMPRESA").SetAsFloat(987);
  d.Edits.at("CODIGO_EMPRESA")->SetText("987");
  EXPECT_THROW(d.DBEdit20Exit(), Exception);
  // Entity 9302 stands behind supplier 9002. Once it is inactive, leaving the supplier's edit
  // aborts with its own message, whereas 9004 below is let through with an empty name.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 9302");
  q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9002);
  d.Edits.at("CODIGO_FORNECEDOR")->SetText("9002");
  EXPECT_THROW(d.DBEdit2Exit(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ");
  q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9004);
  d.Edits.at("CODIGO_FORNECEDOR")->SetText("9004");
  d.DBEdit2Exit();
  EXPECT_EQ(txt("RAZAO_SOCIAL_FORNECEDOR"), "");
  q.Cancel();

  // Saving the favoured party stores its account; the invoice tab lists the title's invoice.
  edita(9101);
  // Nothing was typed after opening the title; the save by itself works out the favoured party's
  // account and stores its key.
  d.Grava();
  EXPECT_EQ(Numero("SELECT ID_CONTA_CORRENTE_ENTIDADE FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = 9101"),
            9101);
  edita(9113);
  d.AbreSubTabelas();
  // The invoice gives one row even with two purchase orders, whose numbers are joined into the
  // single text "770, 771".
  ASSERT_EQ(d.Q_NotaEntrada.RecordCount(), 1);
  EXPECT_EQ(d.Q_NotaEntrada.FieldByName("ORDEM_COMPRA").AsString(), "770, 771");
  EXPECT_DOUBLE_EQ(d.Q_NotaEntrada.FieldByName("VALOR_PAGO").AsFloat(), 7800);
  q.Cancel();
}

// Leaving a rate computes its amount; of daily and fixed interest, and of a discount and a daily
// one, the field left clears the other; a typed fine stays; a discount limit after the due date
// is cleared with its warning.
TEST_F(Pagar, SaidasDeMultaJurosEDesconto) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9112;
  lista.AbreTitulos();
  d.MainTable = &q;
  q.Edit();
  auto poe = [&](const char* c, double v) { q.FieldByName(c).SetAsFloat(v); };
  auto n = [&](const char* c) { return q.FieldByName(c).AsFloat(); };
  poe("VALOR", 1000);
  poe("JUROS_MULTA", 2);
  // SaidaValores is given the column whose edit is left and acts by it. Here 2% of 1000 gives a
  // fine of 20.
  d.SaidaValores("JUROS_MULTA");
  EXPECT_DOUBLE_EQ(n("MULTA"), 20);
  // The 2% rate is still on the title, yet leaving the fine itself must not work 20 out again over
  // the 7 typed.
  poe("MULTA", 7);
  d.SaidaValores("MULTA");
  EXPECT_DOUBLE_EQ(n("MULTA"), 7);
  // Fixed interest is filled first so that its clearing can be seen when the daily rate is left:
  // 0,1% of 1000 is 1 a day, and the 5 goes to zero.
  poe("VALOR_JUROS", 5);
  poe("JUROS_MORA", 0.1);
  d.SaidaValores("JUROS_MORA");
  EXPECT_DOUBLE_EQ(n("MORA_DIARIA"), 1);
  EXPECT_DOUBLE_EQ(n("VALOR_JUROS"), 0);
  // The other direction: leaving the fixed amount clears both the daily amount and its rate and
  // keeps the 5.
  poe("VALOR_JUROS", 5);
  d.SaidaValores("VALOR_JUROS");
  EXPECT_DOUBLE_EQ(n("MORA_DIARIA"), 0);
  EXPECT_DOUBLE_EQ(n("JUROS_MORA"), 0);
  EXPECT_DOUBLE_EQ(n("VALOR_JUROS"), 5);
  poe("DESCONTO_DIARIO", 2);
  poe("DESCONTO", 10);
  d.SaidaValores("DESCONTO");
  EXPECT_DOUBLE_EQ(n("DESCONTO_DIARIO"), 0);
  EXPECT_TRUE(d.Edits.at("DATA_DESCONTO")->isEnabled());
  q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(EncodeDate(2026, 12, 21));
  q.FieldByName("DATA_DESCONTO").SetAsDateTime(EncodeDate(2026, 12, 20));
  d.SaidaValores("DATA_DESCONTO");
  EXPECT_FALSE(q.FieldByName("DATA_DESCONTO").IsNull());
  // A daily discount has no limit date of its own, so leaving it clears the percentage discount
  // together with the date accepted just above.
  poe("DESCONTO_DIARIO", 2);
  d.SaidaValores("DESCONTO_DIARIO");
  EXPECT_DOUBLE_EQ(n("DESCONTO"), 0);
  EXPECT_TRUE(q.FieldByName("DATA_DESCONTO").IsNull());
  q.FieldByName("DATA_DESCONTO").SetAsDateTime(EncodeDate(2026, 12, 22));
  d.SaidaValores("DATA_DESCONTO");
  EXPECT_EQ(UltimaMensagem(),
            "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento "
            "do Título!");
  EXPECT_TRUE(q.FieldByName("DATA_DESCONTO").IsNull());
  // The discount is zero by now, and without one the limit date has no use, so its edit is
  // disabled.
  d.SaidaValores("DESCONTO");
  EXPECT_FALSE(d.Edits.at("DATA_DESCONTO")->isEnabled());
  // Leaving the discount's type does as leaving the discount.
  poe("DESCONTO", 10);
  poe("DESCONTO_DIARIO", 2);
  d.SaidaValores("DESC_TIPO_DESCONTO");
  EXPECT_TRUE(d.Edits.at("DATA_DESCONTO")->isEnabled());
  EXPECT_DOUBLE_EQ(n("DESCONTO_DIARIO"), 0);
  // Leaving the due date: a discount date after it is refused and cleared, the same day is
  // kept, and no due date at all is refused.
  for (const auto& [dia, fica] : {std::pair{21, true}, std::pair{22, false}}) {
    q.FieldByName("DATA_DESCONTO").SetAsDateTime(EncodeDate(2026, 12, dia));
    d.SaidaValores("DATA_VENCIMENTO");
    EXPECT_EQ(q.FieldByName("DATA_DESCONTO").IsNull(), !fica) << dia;
  }
  EXPECT_EQ(UltimaMensagem(),
            "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento "
            "do Título!");
  q.FieldByName("DATA_VENCIMENTO").Clear();
  // Unlike a discount date that is too late, which is only cleared with a warning, a missing due
  // date stops the exit.
  EXPECT_THROW(d.SaidaValores("DATA_VENCIMENTO"), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Atenção! Informe a data de vencimento! ");
  q.Cancel();
}

// The origin "Adiantamento" is offered only when the form was opened from a supplier advance.
TEST_F(Pagar, OrigemAdiantamentoSoDoAdiantamento) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9113;
  lista.AbreTitulos();
  d.MainTable = &q;
  q.Edit();
  for (const bool adiantamento : {false, true}) {
    // The flag is read each time the form is shown, so it is set before FormShow, and the same
    // form can switch the option on after having had it off.
    d.AdiantamentoFornecedorDetalhe = adiantamento;
    d.FormShow();
    const auto itens = d.RG_Origem->findChildren<QRadioButton*>();
    EXPECT_EQ(itens.at(2)->text().toStdString(), "Adiantamento");
    EXPECT_EQ(itens.at(2)->isEnabled(), adiantamento);
    // The neighbouring origin stays available in both passes, which shows that the flag governs
    // the advance option alone.
    EXPECT_TRUE(itens.at(1)->isEnabled());
  }
  q.Cancel();
}

// The exchange closing shows for a title in another currency and keeps its rate; a title in
// the national currency shows none and loses a rate it had.
TEST_F(Pagar, FechamentoCambioSoEmMoedaEstrangeira) {
  // Read from the configuration, so the test holds for whichever currency the demo database treats
  // as national.
  const std::string nacional = Valor("SELECT MOEDA_NACIONAL FROM KAPRO.CONFIG_KAPRO").AsString();
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9112;
  lista.AbreTitulos();
  d.MainTable = &q;
  q.Edit();
  // Fills the closing date and rate again on every call, so that the second call really has
  // something to clear.
  auto fechamento = [&](const std::string& indice) {
    q.FieldByName("CODIGO_INDICE").SetAsString(indice);
    q.FieldByName("DATA_FECHAMENTO_CAMBIO").SetAsDateTime(EncodeDate(2026, 12, 21));
    q.FieldByName("VALOR_FECHAMENTO_CAMBIO").SetAsFloat(5.25);
    d.VerificaFechamentoCambio();
  };
  // Adding a digit gives a code that cannot equal the national one, as "1" would become "19"; a
  // difference from the national code is all this check needs.
  fechamento(nacional + "9");
  EXPECT_FALSE(d.Edits.at("VALOR_FECHAMENTO_CAMBIO")->isHidden());
  EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_FECHAMENTO_CAMBIO").AsFloat(), 5.25);
  fechamento(nacional);
  EXPECT_TRUE(d.Edits.at("VALOR_FECHAMENTO_CAMBIO")->isHidden());
  EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_FECHAMENTO_CAMBIO").AsFloat(), 0);
  EXPECT_TRUE(q.FieldByName("DATA_FECHAMENTO_CAMBIO").IsNull());
  q.Cancel();
}

// A bank, currency or supplier code the tables lack is refused, the field named, as its edit is
// left (the name the old code showed cleared with it) and again at the save; the title keeps
// what it had.
TEST_F(Pagar, CodigosInexistentesSaoRecusados) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  SoOTitulo(lista, 9112);
  d.MainTable = &q;
  // Reads the stored column straight from the table, past the data set, so an unsaved value cannot
  // be taken for the title's.
  auto guardado = [&](const std::string& coluna) {
    return conn_
        ->SelectValue("SELECT " + coluna +
                      " FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9112")
        .AsString();
  };
  const struct {
    const char* coluna;
    const char* codigo;
    const char* descricao;
    const char* aoSair;
    const char* aoGravar;
  } casos[] = {
      {"CODIGO_BANCO", "999", "NOME_BANCO", "Banco: código 999 não cadastrado!",
       "Banco: código 999 não cadastrado!"},
      {"CODIGO_INDICE", "77", "DESCRICAO_INDICE", "Moeda: código 77 não cadastrado!",
       "Moeda: código 77 não cadastrado!"},
      // The supplier's exit reads its name; the save refuses it in its own words.
      {"CODIGO_FORNECEDOR", "99999", "RAZAO_SOCIAL_FORNECEDOR",
       "Fornecedor: código 99999 não cadastrado!", "Fornecedor inexistente ou inativo!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.coluna);
    const std::string antes = guardado(c.coluna);
    const bool fornecedor = std::string(c.coluna) == "CODIGO_FORNECEDOR";
    q.Edit();
    // The name of the code the title had, shown beside it.
    q.FieldByName(c.descricao).SetAsString("Anterior");
    q.FieldByName(c.coluna).SetAsString(c.codigo);
    d.Edits.at(c.coluna)->SetText(c.codigo);
    // For the bank and the currency the edit's own check refuses the code. The supplier may also
    // need its exit handler, so both calls stand in one block and either may abort.
    EXPECT_THROW(
        {
          d.Edits.at(c.coluna)->CheckTypedCode();
          if (fornecedor) d.DBEdit2Exit();
        },
        EAbort);
    EXPECT_EQ(UltimaMensagem(), c.aoSair);
    EXPECT_EQ(q.FieldByName(c.descricao).AsString(), "");
    // The save checks the code again by itself, so a wrong one is still stopped when the edit was
    // never left; for the supplier it uses another text.
    EXPECT_THROW(q.Post(), EAbort);
    EXPECT_EQ(UltimaMensagem(), c.aoGravar);
    q.Cancel();
    // Compared after the cancel with the value read before the edit: neither refusal let the
    // unknown code reach the table.
    EXPECT_EQ(guardado(c.coluna), antes);
  }
}

}  // namespace
}  // namespace kapro::titulos_pagar_teste
