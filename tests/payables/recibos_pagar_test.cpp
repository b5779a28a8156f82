// The receipts of payable titles over the demo's payments: by invoice and reversal, one per
// payee or per title, dated partial, final or total, printed from the list, and the detail
// form's history and payment print tabs.
#include "tests/payables/titulos_pagar_fixture.h"

namespace kapro::titulos_pagar_teste {
namespace {

// Receipts of the demo's payments: 9105 (supplier 9002, settled at once by TED), 9109 (9003,
// paid by cheque and then by TED, settled by the second), 9104 (9002, open, an 80,00 rebate).
class Recibos : public Pagar {
 protected:
  // The title keys are not an argument of RecibosPagar::Monta: they go in through the key list
  // numbered 0 on the connection, which this helper fills first. A null `data` asks for undated
  // receipts, as the tests of layouts A, B and F do; those of C and D pass a payment day.
  void Monta(pagar::RecibosPagar& r, pagar::LayoutRecibo layout, std::vector<double> chaves,
             const Variant& data = Variant::Null()) {
    // Some tests call this helper several times on one connection, so the list is emptied first;
    // otherwise the titles of the previous call would join the new receipts.
    LimpaClausulaIn(*conn_, 0);
    for (double c : chaves) InsereClausulaIn(*conn_, 0, Variant(c));
    // Half a day is added to the fixture's date, which makes the moment of issue noon; the day
    // printed on the receipt stays the same.
    r.Monta(*conn_, layout, data, TDateTime(kHoje.Value + 0.5));
  }
  // Reads the current row, so the caller must have placed the cursor, by Locate or by walking the
  // rows.
  static std::string Texto(data::DataSet& d, const char* campo) {
    return d.FieldByName(campo).AsString();
  }
};

// Title 9106 (9003, open): a payment by TED reversed two days later, an invoice payment that
// abates it by a goods return and one awaiting approval. The history lists each in date order,
// the reversal twice (in red on the movement it generated); the receipt declares what the
// approved invoice payment paid, the reversed payment paying nothing.
TEST_F(Recibos, PagamentosPorFaturaEEstornosNoHistoricoENoRecibo) {
  // The rows go in by dependency, and 9201 serves as the key in several tables. The abatement ties
  // invoice payment 9201 to return 9201 and so to invoice 7788; the reversal ties movement 9201 to
  // 9202. The days, 4, 3, 2 and 1 before today, all differ, which leaves the history a single
  // possible date order.
  for (const char* sql :
       {"INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA) "
        "VALUES (9201, 1, '7788')",
        "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) "
        "VALUES (9201, 9201)",
        "INSERT INTO KAPRO_FIN.PAGAMENTO_FATURA (SEQUENCIAL_PAGAMENTO_FATURA, "
        "SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, USUARIO, "
        "ORIGEM_LANCAMENTO) SELECT 9201, 9106, 9101, TRUNC(SYSDATE) - 3, 200, 200, 'DEMO', "
        "'LTP' FROM DUAL",
        "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO_ABATIMENTO (ID_NOTA_DEVOLUCAO_ABATIMENTO, "
        "SEQUENCIAL_PAGAMENTO_FATURA, ID_NOTA_DEVOLUCAO) VALUES (9201, 9201, 9201)",
        "INSERT INTO KAPRO_GER.PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, "
        "SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, "
        "SITUACAO) SELECT 9201, 9106, 9101, TRUNC(SYSDATE) - 1, 100, 100, 'P' FROM DUAL",
        "INSERT INTO KAPRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, "
        "VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, DOCUMENTO, CODIGO_ESPECIE_MOVIMENTO, "
        "CODIGO_EMPRESA) SELECT 9201, 'P', 500, 8000, TRUNC(SYSDATE) - 4, '000950', 'TED', 1 "
        "FROM DUAL",
        "INSERT INTO KAPRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, "
        "VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, DOCUMENTO, CODIGO_ESPECIE_MOVIMENTO, "
        "CODIGO_EMPRESA) SELECT 9202, 'P', 500, 8000, TRUNC(SYSDATE) - 2, '000951', 'EST', 1 "
        "FROM DUAL",
        "INSERT INTO KAPRO_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, "
        "SEQUENCIAL_MOVIMENTO_ORIGINAL, SEQUENCIAL_MOVIMENTO_ESTORNO, DATA, USUARIO) SELECT "
        "9201, 9201, 9202, TRUNC(SYSDATE) - 2, 'DEMO' FROM DUAL",
        "INSERT INTO KAPRO_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, "
        "ID_ESTORNO_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, CODIGO_TIPO_BAIXA, "
        "VALOR, VALOR_LIQUIDO, USUARIO) SELECT 9201, 9201, 9106, TRUNC(SYSDATE) - 4, 9101, "
        "500, 500, 'DEMO' FROM DUAL"})
    conn_->ExecSQL(sql);
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9106;
  lista.AbreTitulos();
  // The approved invoice payment settles its part; the reversed payment and the one awaiting
  // approval settle nothing.
  const double aberto = lista.Q_TituloPagar.FieldByName("VALOR").AsFloat() -
                        lista.Q_TituloPagar.FieldByName("ABATIMENTO").AsFloat() - 200;
  // The list's column and the database function work out the open value separately, so both are
  // held to the same figure. Counting the reversed payment would lower it by 500, and counting the
  // one awaiting approval by 100.
  EXPECT_DOUBLE_EQ(lista.Q_TituloPagar.FieldByName("VALOR_ABERTO").AsFloat(), aberto);
  EXPECT_DOUBLE_EQ(
      conn_->SelectValue("SELECT KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(9106) FROM DUAL")
          .AsFloat(),
      aberto);
  // The detail's tables follow the list's current title, so AbreTitulos has to run before this.
  d.AbreSubTabelas();
  std::vector<std::string> linhas;
  for (d.Q_Baixa.First(); !d.Q_Baixa.Eof(); d.Q_Baixa.Next())
    linhas.push_back(Texto(d.Q_Baixa, "DOCUMENTO") + "|" + Texto(d.Q_Baixa, "VALOR_LIQUIDO") + "|" +
                     Texto(d.Q_Baixa, "ESTORNO") + "|" + Texto(d.Q_Baixa, "SITUACAO") + "|" +
                     Texto(d.Q_Baixa, "ORIGEM"));
  // ESTORNO is 1 on the reversing movement alone; the original payment keeps 0 and both show 500
  // without a sign. The goods return is named by the number of its outgoing invoice, 7788. The
  // payment awaiting approval was given no bank movement, and its line carries (DUP) RPA-311
  // instead.
  EXPECT_EQ(linhas, (std::vector<std::string>{"(TED) 000950|500|0|Aprovado|Pagar",
                                              "(DEV-NF: 7788)|200|0|Aprovado|Pagar",
                                              "(EST) 000951|500|1|Aprovado|Pagar",
                                              "(DUP) RPA-311|100|0|Aguardando Aprovação|Pagar"}));
  // The summary settles the approved invoice payment in the national currency.
  d.PaineisMoeda();
  EXPECT_EQ(d.ValoresMoeda.at("N_Liquidado")->text().toStdString(), "200,00");
  pagar::RecibosPagar r;
  Monta(r, pagar::LayoutRecibo::B, {9106});
  ASSERT_EQ(r.Recibos.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(r.Recibos.FieldByName("VALOR_RECIBO").AsFloat(), 200);
  // The last payment is the approved invoice payment of 3 days ago: neither the reversal, 2 days
  // ago, nor the payment awaiting approval, 1 day ago, moves the date forward.
  EXPECT_DOUBLE_EQ(pagar::UltimaDataPagamento(*conn_, 9106).AsDateTime().Value, kHoje.Value - 3);
}

TEST_F(Recibos, UmReciboPorFavorecidoEUmPorTitulo) {
  pagar::RecibosPagar r;
  Monta(r, pagar::LayoutRecibo::B, {9105, 9109, 9104});
  data::MemTable& m = r.Recibos;
  // 9002's settled and open titles give two receipts.
  ASSERT_EQ(m.RecordCount(), 3);
  // One receipt of layout B: the payee and the settled mark find it, and the paid value and title
  // number are then checked.
  struct Esperado {
    double favorecido, pago, liquidada;
    const char* numeros;
  };
  // Title 9104 is still open and its receipt comes to the 80,00 of the rebate. The 3000 of 9109 is
  // the cheque of 1000 plus the TED of 2000.
  const Esperado esperados[] = {
      {9002, 80, 0, "NF-8812"}, {9002, 1980, 1, "NF-8790"}, {9003, 3000, 1, "RPA-298"}};
  for (const Esperado& e : esperados) {
    // The supplier alone would not do as a key, since 9002 has both an open and a settled receipt.
    // Locate also places the cursor for the reads that follow, so a miss ends the test here.
    ASSERT_TRUE(m.Locate("CODIGO_FORNECEDOR;BAIXA_LIQUIDADA",
                         {Variant(e.favorecido), Variant(e.liquidada)}))
        << e.numeros;
    EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_RECIBO").AsFloat(), e.pago) << e.numeros;
    EXPECT_EQ(Texto(m, "NUMERO_TITULO"), e.numeros);
  }
  ASSERT_TRUE(m.Locate("CODIGO_FORNECEDOR", {Variant(9003.0)}));
  EXPECT_EQ(Texto(m, "CNPJ"), "123.456.789-09");
  // The date in words comes from the moment of issue passed by the helper, not from the day of a
  // payment.
  EXPECT_EQ(Texto(m, "ATUAL_EMISSAO"), "19 de Dezembro de 2026");
  EXPECT_EQ(Texto(m, "EXTENSO"), "(três mil reais)");

  pagar::RecibosPagar a;
  Monta(a, pagar::LayoutRecibo::A, {9105, 9109, 9104});
  EXPECT_EQ(a.Recibos.RecordCount(), 3);
  // Layout A is looked up by title, where layout B was looked up by payee and settled mark. Both
  // give three receipts for these titles, so the count by itself would not tell the two groupings
  // apart.
  ASSERT_TRUE(a.Recibos.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(9104.0)}));
  // 10 days late: fine 10 x 69,62 and interest 10 x 1,16; the rebate as a deduction.
  EXPECT_DOUBLE_EQ(a.Recibos.FieldByName("ACRESCIMOS").AsFloat(), 10 * 69.62 + 10 * 1.16);
  EXPECT_DOUBLE_EQ(a.Recibos.FieldByName("DESCONTOS").AsFloat(), 80);
  // Searching backwards from position 0 can match at the very start alone, which makes this a test
  // of the prefix; what follows it is left free.
  EXPECT_EQ(Texto(a.Recibos, "RECEBEMOS_DE").rfind("Recebemos de ", 0), 0u);
}

TEST_F(Recibos, ReciboDatadoDizParcialFinalOuTotal) {
  // The two payments of title 9109: the cheque 20 days ago and the TED 5 days ago.
  const TDateTime primeiro(kHoje.Value - 20), segundo(kHoje.Value - 5);
  struct Caso {
    std::vector<double> chaves;
    TDateTime data;
    const char* referencia;
    double valor;
  };
  // The wording depends on where the day's payment stands among the title's payments. The 1000 of
  // 9109 leaves 2000 to pay, so it is partial; the later 2000 closes the title, so it is final;
  // 9105 was paid in one go, so it is total. The value is that of the day, not the 3000 paid in
  // all.
  const Caso casos[] = {
      {{9109}, primeiro, "referente ao pagamento parcial do(s):", 1000},
      {{9109}, segundo, "referente ao pagamento final do(s):", 2000},
      {{9105}, TDateTime(kHoje.Value - 30), "referente ao pagamento total do(s):", 1980}};
  for (const Caso& c : casos) {
    pagar::RecibosPagar r;
    Monta(r, pagar::LayoutRecibo::C, c.chaves, Variant(c.data));
    ASSERT_EQ(r.Recibos.RecordCount(), 1) << c.referencia;
    EXPECT_EQ(Texto(r.Recibos, "REFERENCIA"), c.referencia);
    EXPECT_DOUBLE_EQ(r.Recibos.FieldByName("VALOR_RECIBO").AsFloat(), c.valor);
  }
  pagar::RecibosPagar r;
  Monta(r, pagar::LayoutRecibo::C, {9109}, Variant(primeiro));
  // On the day of the cheque the TED of 15 days later is left out of the payment forms. The bank's
  // name is read from its table, so the check depends on code 41 and not on how the demo spells
  // the name.
  EXPECT_EQ(Texto(r.Recibos, "FORMAS"), "Cheque Nº (CHQ) 104455 do Banco 41 - " +
                                            Valor("SELECT NOME FROM KAPRO_FIN.BANCO WHERE "
                                                  "CODIGO_BANCO = 41")
                                                .AsString());
  EXPECT_EQ(Texto(r.Recibos, "OBSERVACOES"), "Título No. RPA-298: Adiantamento do frete.");
  // Titles without a payment that day give no receipt.
  pagar::RecibosPagar d;
  // Title 9105 was paid 30 days ago, and the day asked for is 20 days ago.
  Monta(d, pagar::LayoutRecibo::D, {9105}, Variant(primeiro));
  EXPECT_TRUE(d.Recibos.IsEmpty());
}

TEST_F(Recibos, ListaImprimeOsSelecionadosOuRecusa) {
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_F'");
  TF_Titulo_Pagar lista(*conn_);
  // The three flags together bring both the unpaid 9101 and the settled 9105 and 9109 into the
  // list.
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  lista.AbreTitulos();
  data::Query& q = lista.Q_TituloPagar;
  // The current row first (moving it selects it), then the rows of `chaves` alone.
  auto seleciona = [&](double atual, std::vector<double> chaves) {
    // The row numbers are gathered before anything is selected, because walking the records moves
    // the current row and so disturbs the selection.
    std::vector<int> linhas;
    for (int linha = 0; linha < lista.DBGrid1->model()->rowCount(); ++linha) {
      // Record numbers start at 1 and the grid model's rows at 0.
      q.SetRecNo(linha + 1);
      if (std::find(chaves.begin(), chaves.end(),
                    q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat()) != chaves.end())
        linhas.push_back(linha);
    }
    // A failed ASSERT inside a lambda leaves the lambda and not the test, so the checks after the
    // call would still run.
    ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(atual)}));
    lista.DBGrid1->clearSelection();
    // Selecting through the selection model leaves the current row where it is, so the current
    // title can stay outside the selection. The Rows flag widens the index in column 0 to the
    // whole row.
    for (int linha : linhas)
      lista.DBGrid1->selectionModel()->select(
          lista.DBGrid1->model()->index(linha, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  // Two titles are selected, but the current one, 9101, is not among them, and the click is
  // refused.
  seleciona(9101, {9105, 9109});
  EXPECT_THROW(lista.B_ReciboClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "ATENÇÃO: É necessário selecionar o(s) Título(s) !");

  seleciona(9105, {9105, 9109});
  // The selected titles belong to suppliers 9002 and 9003, hence two pages.
  EXPECT_EQ(PaginasDoPreview([&] { lista.B_ReciboClick(); }), 2);  // one receipt per supplier

  // A dated layout on a title never paid.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_C'");
  // Here 9101 is both current and selected, so the selection is accepted and the refusal comes
  // from the lack of payments. The list stayed open while the layout changed, so the new setting
  // has to take effect at the click.
  seleciona(9101, {9101});
  EXPECT_THROW(lista.B_ReciboClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Não existe Pagamento nesta data!");
}

// The kind and the document of a payment are columns of 30 and 35 characters: blank-filled, and
// a longer name or document cut.
TEST_F(Recibos, PaginaDoLayoutFTrazAsFormasDePagamento) {
  // The new name is longer than 30 characters and is cut after "Transfe". The accented letter
  // counts as one character, though it takes two bytes in UTF-8.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TIPO_BAIXA SET DESCRICAO = 'Pagamento Bancário por Transferência "
      "Eletrônica' WHERE CODIGO_TIPO_BAIXA = 9101");
  // The printed document includes the kind: "(TED) " and these 30 characters make 36, one more
  // than the column holds, so the final 7 is lost.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.MOVIMENTO_BANCARIO SET DOCUMENTO = '000901/FRETE-NOVEMBRO-LOTE-007' "
      "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 9110");
  pagar::RecibosPagar r;
  Monta(r, pagar::LayoutRecibo::F, {9109});
  pagar::EmpresaRecibo empresa = pagar::LeEmpresaRecibo(*conn_, Variant(1.0));
  pagar::RelatorioRecibo relatorio(r, empresa);
  // Both copies of the receipt, 1ª Via and 2ª Via, fit on a single page.
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string texto = relatorio.Pages()[0].Text();
  // "Cheque" takes 24 blanks to reach 30 characters and "(CHQ) 104455" takes 23 to reach 35. The
  // line breaks inside the expected texts require the cheque and the TED to be on consecutive
  // lines, in order of payment.
  for (const std::string& esperado : std::vector<std::string>{
           "  Recibo", "1ª Via", "2ª Via", "Valor Recebido", "3.000,00",
           "DECLARO, para os devidos fins de direito, ter recebido da empresa ", "(três mil reais)",
           "Através das formas de Pagamento:",
           "Tipo: Cheque" + std::string(24, ' ') + "\nTipo: Pagamento Bancário por Transfe\n",
           "Documento: (CHQ) 104455" + std::string(23, ' ') +
               "\n"
               "Documento: (TED) 000901/FRETE-NOVEMBRO-LOTE-00\n",
           "Valor : 1.000,00\nValor : 2.000,00", "Observação:", "Frete de novembro.",
           "dando ampla, geral e irrevogável quitação", "JOSE CARLOS PEREIRA",
           "CPF/CNPJ:", "123.456.789-09", "Assinatura"}) {
    // A failure shows the missing text and the whole page, since a wrong width is hard to see from
    // the fragment alone.
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  }
}

TEST_F(Recibos, AbasDeHistoricoEImpressaoDoPagamento) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  // The filter is built anew on each call, so nothing of the previous title remains; the list is
  // opened before the detail's tables, which depend on its current title.
  auto abre = [&](double chave) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = chave;
    lista.AbreTitulos();
    d.AbreSubTabelas();
  };
  abre(9104);
  ASSERT_EQ(d.Q_TitulosAdiantamento.RecordCount(), 1);
  EXPECT_EQ(d.Q_TitulosAdiantamento.FieldByName("NUMERO_TITULO").AsString(), "ADT-17");
  EXPECT_EQ(d.L_TotalPago->text().toStdString(), "Total Pago: 500,00");
  EXPECT_EQ(d.Q_HistoricoCancelamento.RecordCount(), 1);
  ASSERT_EQ(d.Q_HistoricoCancelamentoPagFor.RecordCount(), 1);
  EXPECT_EQ(d.Q_HistoricoCancelamentoPagFor.FieldByName("RETORNO").AsString(), "Rejeitado");
  EXPECT_EQ(d.Q_HistoricoAprovacao.FieldByName("TIPO_DESCRICAO").AsString(), "Criação");
  // Title 9104 has an advance and cancellations to show in its tabs, yet these do not count as
  // data for the payment print.
  EXPECT_THROW(d.b_imprimirClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Não há Dados para Imprimir! ");

  // 9111 came from 9102: the origin with the item's value, the destination with its own.
  abre(9111);
  ASSERT_EQ(d.Q_ConversaoOrigem.RecordCount(), 1);
  EXPECT_EQ(d.Q_ConversaoOrigem.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger(), 9102);
  EXPECT_DOUBLE_EQ(d.Q_ConversaoOrigem.FieldByName("VALOR").AsFloat(), 6000);
  ASSERT_EQ(d.Q_ConversaoDestino.RecordCount(), 1);
  EXPECT_EQ(d.Q_ConversaoDestino.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger(), 9111);

  // A payment whose movement the statement reconciled carries the mark.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.MOVIMENTO_BANCARIO SET SITUACAO = 'C' WHERE SEQUENCIAL_MOVIMENTO_BANCARIO "
      "IN (SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM KAPRO_FIN.PAGAMENTO_TITULO WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9109)");
  abre(9109);
  // The checks below read the row the query stands on after opening, which is the cheque, the
  // earlier of the two payments.
  ASSERT_EQ(d.Q_Baixa.RecordCount(), 2);
  EXPECT_EQ(d.Q_Baixa.FieldByName("DESCRICAO_TIPO_BAIXA").AsString(), "Cheque");
  EXPECT_EQ(d.Q_Baixa.FieldByName("DOCUMENTO").AsString(), "(CHQ) 104455");
  EXPECT_EQ(d.Q_Baixa.FieldByName("CONCILIADO").AsString(), "*");
  // The print's summary follows the rows the currency panels show.
  d.PaineisMoeda();
  // A row of the currency panel is a group of labels under one name, shown or hidden together; the
  // first of them holds the caption.
  auto linha = [&](const char* nome, bool visivel) {
    for (QLabel* l : d.LinhasMoeda.at(nome)) l->setVisible(visivel);
  };
  linha("Liquidado1", false);
  // The print takes its caption from the label as it stands, trailing blank included.
  d.LinhasMoeda.at("Liquidado").front()->setText("Liquidado (R$) ");
  ResumoHistoricoPagamento r = d.ResumoImpressao();
  EXPECT_TRUE(r.MostraNacional);
  EXPECT_FALSE(r.MostraEstrangeiro);
  EXPECT_EQ(r.LegendaNacional, "Liquidado (R$) ");
  // The summary carries the settled value as a number, so it is formatted like the panel before
  // the two are compared.
  EXPECT_EQ(FormatFloat(",0.00", r.LiquidadoNacional),
            d.ValoresMoeda.at("N_Liquidado")->text().toStdString());
  linha("Liquidado1", true);
  d.LinhasMoeda.at("Liquidado1").front()->setText("Liquidado (US$) ");
  linha("Liquidado", false);
  // `r` holds the summary taken before the rows were swapped, so it has to be asked for again.
  r = d.ResumoImpressao();
  EXPECT_FALSE(r.MostraNacional);
  EXPECT_TRUE(r.MostraEstrangeiro);
  EXPECT_EQ(r.LegendaEstrangeiro, "Liquidado (US$) ");
  linha("Liquidado", true);
  ui::ModalRunner runner;
  std::string texto;
  // The action is registered before the click, because the modal preview holds the click until it
  // is closed. It closes whatever window appears, so that an unexpected one cannot hang the test;
  // `texto` is then left empty and the last check fails.
  runner.Then([&](QWidget* w) {
    if (auto* preview = dynamic_cast<TF_Preview*>(w))
      if (preview->ppViewer1->PageCount() > 0) texto = "ok";
    w->close();
  });
  d.b_imprimirClick();
  EXPECT_EQ(texto, "ok");
}

}  // namespace
}  // namespace kapro::titulos_pagar_teste
