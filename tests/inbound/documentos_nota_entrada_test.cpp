// The documents around an inbound invoice over the demo database: the asset's history, the
// commission contract, the carrier's CT-e model and origin invoice, the related documents and
// their searches, the return's occurrence reports, the product reception and the purchase,
// cattle and fuelling orders.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

// "Histórico do Bem": notes only on the assets the invoice's item lines charge; the grid shows
// the first 40 characters at once and the whole note is stored.
TEST_F(NotaEntrada, HistoricoDoBem) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_EQUIPAMENTO_ITEM = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec("INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES (71, 710, 'CALDEIRA 2')");
  Exec(
      "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES (72, 720, 'EMPILHADEIRA')");
  // Two lines charge the boiler; nothing charges the forklift.
  for (int i : {1, 2})
    Exec(
        "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, ID_BEM, VALOR) VALUES (" +
        std::to_string(i) + ", 95001, 95001, 71, 100)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabSheetEquipamento)));
  const std::string nota =
      "Troca do queimador e revisao da valvula de seguranca do vaso de pressao";
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* h = dynamic_cast<TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo*>(w);
    ASSERT_NE(h, nullptr);
    data::DataSet& q = d.Q_HistoricoEquip;
    q.FieldByName("CODIGO_BEM").SetAsFloat(720);
    EXPECT_THROW(h->DBEdit4Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Bem Inválido! Não existe lançamento para o mesmo nesta nota !");
    // A key typed past the code's check is refused again at the save.
    q.FieldByName("ID_BEM").SetAsFloat(72);
    EXPECT_THROW(h->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Bem Inválido! Não existe lançamentos para o mesmo nesta nota !");
    if (q.State() == data::DataSetState::Browse) q.Edit();
    q.FieldByName("CODIGO_BEM").SetAsFloat(710);
    h->DBEdit4Exit();
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "CALDEIRA 2");
    q.FieldByName("OBSERVACOES").SetAsString(nota);
    h->B_GravaClick();
  });
  d.b_AdicionaHistoricoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT OBSERVACOES FROM KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ID_BEM = 71")
                .AsString(),
            nota);
  // Beside the demo's note on the invoice's own boiler.
  ASSERT_EQ(d.Q_HistoricoEquip.RecordCount(), 2);
  ASSERT_TRUE(d.Q_HistoricoEquip.Locate("ID_BEM", {Variant(71.0)}));
  EXPECT_EQ(d.Q_HistoricoEquip.FieldByName("OBSERVACAO").AsString(), nota.substr(0, 40));
  // A reload pads the note to 50 characters for the grid; a note is deleted after the question.
  d.PageControl1->SetActivePage(d.TabSheetEquipamento);
  ASSERT_TRUE(d.Q_HistoricoEquip.Locate("ID_BEM", {Variant(71.0)}));
  EXPECT_EQ(d.Q_HistoricoEquip.FieldByName("OBSERVACAO").AsString(), nota.substr(0, 50));
  // The popup's "Modifica" and a double click open the note; F3 in its code opens the search.
  int buscas = 0;
  auto altera = [&](QWidget* w) {
    auto* h = dynamic_cast<TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo*>(w);
    ASSERT_NE(h, nullptr);
    ui::ModalRunner busca;
    busca.Then([&](QWidget* p) {
      buscas += dynamic_cast<TF_PesquisaGlobal*>(p) != nullptr;
      p->close();
    });
    int tecla = Qt::Key_F3;
    h->DBEdit4->OnKeyDown(tecla, 0);
    EXPECT_TRUE(busca.Done());
    h->close();
  };
  ui::ModalRunner modifica;
  modifica.Then(altera).Then(altera);
  ASSERT_EQ(d.view_HistoricoEquip->Popup->Items()[1]->text().toStdString(), "Modifica");
  d.view_HistoricoEquip->Popup->Items()[1]->trigger();
  d.view_HistoricoEquip->OnDblClick();
  EXPECT_TRUE(modifica.Done());
  EXPECT_EQ(buscas, 2);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_ExcluiHistoricoClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE ID_BEM = 71"),
            0);
}

// An expense-contract parcel and the commission closings an invoice pays: a parcel or closing
// another invoice holds is neither offered nor accepted; the search takes the start day without
// its time, the exit with it.
TEST_F(NotaEntrada, ContratoEFechamentosDeComissao) {
  auto linhas = [&](const std::string& sql) {
    std::vector<std::string> r;
    auto st = conn_->Prepare(sql);
    st->Execute();
    while (st->Next()) r.push_back(st->AsString(0));
    return r;
  };
  // Contract 9601 of supplier 9002: three open parcels, one held by invoice 95003 and one
  // settled; contract 9602 of supplier 9001 has one open parcel.
  Exec(
      "INSERT INTO KAPRO_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, "
      "DESCRICAO) VALUES (9601, 9101, 9002, 'MANUTENCAO DAS CAMARAS')");
  Exec(
      "INSERT INTO KAPRO_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, "
      "DESCRICAO) VALUES (9602, 9101, 9001, 'LIMPEZA')");
  const char* parcelas[][5] = {{"96011", "9601", "CT-01", "TRUNC(SYSDATE) + 10", "NULL"},
                               {"96012", "9601", "CT-02", "TRUNC(SYSDATE) + 40", "NULL"},
                               {"96013", "9601", "CT-03", "TRUNC(SYSDATE) + 70", "NULL"},
                               {"96014", "9601", "CT-00", "TRUNC(SYSDATE) - 20", "SYSDATE"},
                               {"96021", "9602", "LP-01", "TRUNC(SYSDATE) + 5", "NULL"}};
  for (const auto& p : parcelas)
    Exec(std::string("INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
                     "CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, ID_CONTRATO, "
                     "DATA_VENCIMENTO, DATA_BAIXA, VALOR, VALOR_TITULO) VALUES (") +
         p[0] + ", 1, 9002, '" + p[2] + "', 'T', " + p[1] + ", " + p[3] + ", " + p[4] +
         ", 1000, 1000)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_CONTRATO = 9601, SEQUENCIAL_TITULO_PAGAR = 96013 "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95003");
  // Beside the demo's own contract of the supplier.
  const std::vector<std::string> contratos = linhas(entrada::SqlPesquisaContrato(9002, 95001));
  EXPECT_NE(std::find(contratos.begin(), contratos.end(), "9601"), contratos.end());
  EXPECT_EQ(std::find(contratos.begin(), contratos.end(), "9602"), contratos.end());
  EXPECT_EQ(linhas(entrada::SqlPesquisaParcela(9601, 95001)),
            (std::vector<std::string>{"96012", "96011"}));
  // The invoice that holds a parcel still finds it.
  EXPECT_EQ(linhas(entrada::SqlPesquisaParcela(9601, 95003)).size(), 3u);

  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  // Typing another supplier's contract is accepted: only the search filters by supplier.
  n.FieldByName("ID_CONTRATO").SetAsFloat(9602);
  d.edtContratoExit();
  EXPECT_EQ(n.FieldByName("DESCRICAO_CONTRATO").AsString(), "LIMPEZA");
  n.FieldByName("ID_CONTRATO").SetAsFloat(9601);
  d.edtContratoExit();
  EXPECT_EQ(n.FieldByName("DESCRICAO_CONTRATO").AsString(), "MANUTENCAO DAS CAMARAS");
  n.FieldByName("NUMERO_TITULO").SetAsString("CT-02");
  d.edtParcelaExit();
  EXPECT_EQ(n.FieldByName("VALOR_TITULO").AsFloat(), 1000);
  EXPECT_EQ(n.FieldByName("VENCIMENTO_PARCELA").AsDateTime().Value, kHoje.Value + 40);
  // The held parcel and a number that is no open parcel leave the earlier values.
  for (const char* numero : {"CT-03", "CT-00", "XX-9"}) {
    n.FieldByName("NUMERO_TITULO").SetAsString(numero);
    d.edtParcelaExit();
    EXPECT_EQ(n.FieldByName("VENCIMENTO_PARCELA").AsDateTime().Value, kHoje.Value + 40) << numero;
  }
  entrada::EscolheParcela(*conn_, n, 96011);
  d.edtParcelaExit();
  EXPECT_EQ(n.FieldByName("NUMERO_TITULO").AsString(), "CT-01");
  EXPECT_EQ(n.FieldByName("VENCIMENTO_PARCELA").AsDateTime().Value, kHoje.Value + 10);
  // Leaving the same contract keeps its parcel; another contract lets it go.
  d.edtContratoExit();
  EXPECT_EQ(n.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat(), 96011);
  n.FieldByName("ID_CONTRATO").SetAsFloat(9602);
  d.edtContratoExit();
  for (const char* c :
       {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO", "VENCIMENTO_PARCELA"})
    EXPECT_TRUE(n.FieldByName(c).IsNull()) << c;
  // The entry may not follow the parcel's due date on an expense-contract category.
  n.FieldByName("VENCIMENTO_PARCELA").SetValue(Variant(TDateTime(kHoje.Value - 5)));
  EXPECT_NO_THROW(entrada::SaidaVencimentoParcela(n, false));
  EXPECT_THROW(entrada::SaidaVencimentoParcela(n, true), entrada::ERecusaNota);
  // Without a supplier the contract is refused and cleared.
  n.FieldByName("CODIGO_FORNECEDOR").Clear();
  EXPECT_THROW(d.edtContratoExit(), entrada::ERecusaNota);
  EXPECT_TRUE(n.FieldByName("ID_CONTRATO").IsNull());
  // F3 searches from a closing's edit always, from the contract's only while its button is on.
  int tecla = Qt::Key_F3;
  d.DBContaCorrente->OnKeyDown(tecla, 0);
  EXPECT_EQ(UltimaMensagem(), "Informe o Fornecedor!");
  d.btnContrato->setEnabled(false);
  const size_t mostradas = dialogs_.Messages().size();
  tecla = Qt::Key_F3;
  d.edtContrato->OnKeyDown(tecla, 0);
  EXPECT_EQ(dialogs_.Messages().size(), mostradas);
  EXPECT_TRUE(n.FieldByName("NUMERO_TITULO").IsNull());
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9002);

  // Sales-commission closings of supplier 9002's representative, from 10/12 08:00.
  Exec(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_FECHAMENTO_COMISSAO = TO_DATE('10/12/2026 "
      "08:00:00', 'DD/MM/YYYY HH24:MI:SS'), INI_FECHAMENTO_COMISSAO_COMPRA = "
      "TO_DATE('10/12/2026 08:00:00', 'DD/MM/YYYY HH24:MI:SS')");
  Exec(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE) "
      "VALUES (9691, 'AGENTE 9002', 9302)");
  Exec(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE) "
      "VALUES (9692, 'AGENTE 9001', 9301)");
  const char* vendas[][4] = {
      {"96901", "9691", "TO_DATE('12/12/2026', 'DD/MM/YYYY')", "1"},                // eligible
      {"96902", "9691", "TO_DATE('10/12/2026 07:00', 'DD/MM/YYYY HH24:MI')", "1"},  // early
      {"96903", "9691", "TO_DATE('12/12/2026', 'DD/MM/YYYY')", "NULL"},  // not calculated
      {"96904", "9692", "TO_DATE('12/12/2026', 'DD/MM/YYYY')", "1"}};    // other supplier
  for (const auto& v : vendas)
    Exec(std::string("INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, "
                     "CODIGO_REPRESENTANTE, DATA_CRIACAO, VALOR_COMISSAO, "
                     "ID_HISTORICO_CALCULO_COMISSAO) VALUES (") +
         v[0] + ", " + v[1] + ", " + v[2] + ", 150, " + v[3] + ")");
  EXPECT_EQ(linhas("SELECT X.\"Código Fechamento Comissão\" FROM (" +
                   entrada::SqlPesquisaComissaoVenda(*conn_, 9002, 95001) + ") X ORDER BY 1"),
            (std::vector<std::string>{"96901", "96902"}));
  struct Caso {
    double chave;
    bool valida;
    const char* recusa;
  };
  const char* invalida = "Comissão de Fechamento inválida ou não foi fechada a comissão!";
  for (const Caso& c : std::vector<Caso>{
           {96901, true, ""},
           {96902, true, invalida},
           {96903, true, invalida},
           {96904, true,
            "Fornecedor informado na nota diferente do representante informado no fechamento da "
            "comissão!"},
           {96903, false, ""}}) {
    n.FieldByName("ID_CONTA_CORRENTE_AGENTE").SetAsFloat(c.chave);
    EXPECT_EQ(entrada::SaidaComissaoVenda(*conn_, n, c.valida), c.recusa) << c.chave;
    EXPECT_EQ(n.FieldByName("ID_CONTA_CORRENTE_AGENTE").IsNull(), *c.recusa != 0) << c.chave;
  }
  // Purchase closings of supplier 9002's entity: a freight closing, one of a species that
  // generates its own title, and a commission closing another invoice holds.
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_COMISSAO (SEQUENCIAL_ESPECIE_COMISSAO, GERAR_TITULO) "
      "VALUES (1, 0)");
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_COMISSAO (SEQUENCIAL_ESPECIE_COMISSAO, GERAR_TITULO) "
      "VALUES (2, 1)");
  const char* compras[][3] = {{"96951", "1", "FG"}, {"96952", "2", "FG"}, {"96953", "1", "CG"}};
  for (const auto& c : compras)
    Exec(std::string("INSERT INTO KAPRO_VEN.CONTA_CORRENTE_ENTIDADE (SEQUENCIAL_CONTA_CORRENTE, "
                     "ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, SEQUENCIAL_ESPECIE_COMISSAO, "
                     "DATA_CRIACAO, TIPO, ORIGEM, VALOR) VALUES (") +
         c[0] + ", " + c[0] + ", 9302, " + c[1] + ", TRUNC(SYSDATE), '" + c[2] + "', 'E', 80)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_CONTA_CORRENTE_ENTIDADE = 96953 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  EXPECT_EQ(linhas("SELECT X.\"Código Fechamento Comissão\" FROM (" +
                   entrada::SqlPesquisaComissaoCompra(*conn_, 9002, 95001, "FG") + ") X"),
            std::vector<std::string>{"96951"});
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetAsFloat(96951);
  EXPECT_EQ(entrada::SaidaComissaoCompra(*conn_, n, true, "FG"), "");
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetAsFloat(96953);
  EXPECT_EQ(entrada::SaidaComissaoCompra(*conn_, n, true, "CG"),
            "Código de Fechamento não Localizado!\rVerifique se a Comissão Compra foi fechada ou "
            "\rSe este fechamento já foi relacionado a um outra Nota Entrada ou \rSe está setado "
            "a Data de Início do Processo de Fechamento de Comissão de Compra no Config do Sistema "
            "ou \rSe a Espécie de Comissão de Fechamento está configurada para gerar título a "
            "pagar!");
  EXPECT_TRUE(n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").IsNull());
  // What the invoice holds is stored with it.
  n.FieldByName("ID_CONTRATO").SetAsFloat(9601);
  n.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(96011);
  n.FieldByName("ID_CONTA_CORRENTE_AGENTE").SetAsFloat(96901);
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetAsFloat(96951);
  d.Grava();
  EXPECT_EQ(Valor("SELECT ID_CONTRATO || '/' || SEQUENCIAL_TITULO_PAGAR || '/' || "
                  "ID_CONTA_CORRENTE_AGENTE || '/' || ID_CONTA_CORRENTE_ENTIDADE FROM "
                  "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "9601/96011/96901/96951");
}

// The document model of the header, the CT-e carrier that follows the invoice's party and the
// invoice of origin of a complement.
TEST_F(NotaEntrada, ModeloTransportadoraCTeENotaDeOrigem) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  n.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("99");
  d.DBEdtModeloDocumento->OnExit();
  EXPECT_EQ(UltimaMensagem(), "Modelo do Documento inválido ou não cadastrado!");
  EXPECT_TRUE(n.FieldByName("ID_MODELO_DOCUMENTO_EFD").IsNull());
  // A CT-e shows the transport page; its carrier is the party's (entity 9002 carries; its
  // supplier code is 9672, its client code 9673).
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (9002, 9673, "
      "'FRIGO TRANSPORTES')");
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
      "(9672, 'FRIGO TRANSPORTES LTDA', 9002)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL, PLACA_VEICULO) VALUES (9671, 9002, 'FRIGO TRANSPORTES LTDA', 'ABC1D23')");
  n.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("57");
  d.DBEdtModeloDocumentoExit();
  EXPECT_EQ(n.FieldByName("ID_MODELO_DOCUMENTO_EFD").AsFloat(), 9502);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsTransporte)));
  // The party did not change since the show: the carrier stays as it was.
  EXPECT_TRUE(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull());
  // A party whose entity carries nothing clears the carrier.
  n.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
  d.DBEdit1->OnExit();
  EXPECT_TRUE(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull());
  // An edited invoice with another carrier asks first: No keeps it, Yes takes the party's.
  n.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9672);
  dialogs_.Answer(ui::ModalResult::No);
  d.DBEdit1->OnExit();
  EXPECT_EQ(UltimaMensagem(), "Deseja alterar a Transportadora da aba de Transporte ?");
  EXPECT_EQ(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat(), 5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
  d.DBEdit1->OnExit();
  n.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(5010);
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9672);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.DBEdit1->OnExit();
  EXPECT_EQ(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat(), 9671);
  EXPECT_EQ(n.FieldByName("RAZAO_SOCIAL").AsString(), "FRIGO TRANSPORTES LTDA");
  // The carrier box's exit runs after: the carrier's plate comes with it.
  EXPECT_EQ(n.FieldByName("PLACA_VEICULO").AsString(), "ABC1D23");
  // A client's code is its entity's code, not the entity's key.
  const auto sim = [](const std::string&) { return true; };
  for (const auto& [codigo, transportadora] : {std::pair{9002.0, 0.0}, {9673.0, 9671.0}}) {
    n.FieldByName("SEQUENCIAL_TRANSPORTADORA").Clear();
    n.FieldByName("CODIGO_CLIENTE").SetAsFloat(codigo);
    entrada::AtualizaTransportadoraCTe(*conn_, n, "", "", sim);
    EXPECT_EQ(n.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat(), transportadora) << codigo;
  }
  n.FieldByName("CODIGO_CLIENTE").Clear();
  n.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9002);
  // An empty model only clears its description: the transport page and freight stay.
  n.FieldByName("TIPO_FRETE").SetAsString("F");
  n.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("");
  d.DBEdtModeloDocumentoExit();
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsTransporte)));
  EXPECT_EQ(n.FieldByName("TIPO_FRETE").AsString(), "F");
  // Back to an NF-e: the transport page goes and takes the freight type with it.
  n.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("55");
  d.DBEdtModeloDocumentoExit();
  EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsTransporte)));
  EXPECT_TRUE(n.FieldByName("TIPO_FRETE").IsNull());

  // The origin of a complement: the company's invoices of the supplier; the pick sets the
  // number, the series and the supplier.
  const auto origem = [&] {
    std::vector<std::string> r;
    auto st = conn_->Prepare(entrada::SqlPesquisaNotaOrigem(n, false));
    st->Execute();
    while (st->Next()) r.push_back(st->AsString(4));
    return r;
  }();
  EXPECT_NE(std::find(origem.begin(), origem.end(), "95003"), origem.end());
  EXPECT_EQ(std::find(origem.begin(), origem.end(), "95004"), origem.end());  // supplier 9001
  entrada::EscolheNotaOrigem(*conn_, n, 95003, false);
  EXPECT_EQ(n.FieldByName("NOTA_COMPLEMENTO").AsString(), "18751");
  EXPECT_EQ(n.FieldByName("SERIE_COMPLEMENTO").AsString(), "1");
  EXPECT_EQ(n.FieldByName("CODIGO_FORNECEDOR").AsFloat(), 9002);
}

// "Documentos Relacionados": inbound invoices by CNPJ and number with a manual apportionment
// that never passes the invoice's value, and a whole load list related at once.
TEST_F(NotaEntrada, DocumentosRelacionados) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NE', RATEIO_MANUAL = 1 "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tsDocumentosRelacionados)));
  EXPECT_TRUE(d.dbcomboTipo->isEnabled());
  // 95007 (18734's supplier's 900.00) and the invoice itself: refusals of the save, in turn.
  struct Caso {
    const char* numero;
    double rateio;
    const char* recusa;
  };
  const std::vector<Caso> casos = {
      {"", 100, "Operação não permitida! Uma nota de entrada deve ser informada!"},
      // A number the lookup finds no free invoice for is emptied: the save asks for one.
      {"18734", 100, "Operação não permitida! Uma nota de entrada deve ser informada!"},
      {"18751", 0,
       "Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos "
       "referenciados é obrigatório preencher o Valor de Rateio!"},
      {"18751", 9000,
       "Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 9000 ultrapassou "
       "o valor da nota Fiscal R$ 8872,5! Por Favor Verifique!"},
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    data::DataSet& q = d.q_DocumentosRelacionados;
    // A new row proposes what is left to apportion.
    EXPECT_EQ(q.FieldByName("VALOR_RATEIO").AsFloat(), 8872.5);
    q.FieldByName("CODIGO_FORNECEDOR").SetAsString("23456789000104");
    doc->edt_fornecedor_cliente_neExit();
    EXPECT_EQ(q.FieldByName("CLIENTE_FORNECEDOR").AsString(), "EMBALAGENS PAULISTA S.A.");
    for (const Caso& c : casos) {
      if (q.State() == data::DataSetState::Browse) q.Edit();
      q.FieldByName("NUMERO_DOCUMENTO").SetAsString(c.numero);
      q.FieldByName("ESPECIE").SetAsString("NFE");
      q.FieldByName("SERIE").SetAsString("1");
      doc->edt_numero_nota_neExit();
      q.FieldByName("VALOR_RATEIO").SetAsFloat(c.rateio);
      EXPECT_THROW(doc->Grava(), EAbort) << c.numero;
      EXPECT_EQ(UltimaMensagem(), c.recusa) << c.numero;
    }
    if (q.State() == data::DataSetState::Browse) q.Edit();
    q.FieldByName("NUMERO_DOCUMENTO").SetAsString("18751");
    doc->edt_numero_nota_neExit();
    EXPECT_EQ(q.FieldByName("DATA_ENTRADA").AsDateTime().Value, kHoje.Value);
    q.FieldByName("VALOR_RATEIO").SetAsFloat(5000);
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT TIPO || '/' || NOTA_ENTRADA_RELACIONADA || '/' || VALOR_RATEIO FROM "
                  "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "E/95003/5000");
  ASSERT_EQ(d.q_DocumentosRelacionados.RecordCount(), 1);
  EXPECT_EQ(d.q_DocumentosRelacionados.FieldByName("TIPO").AsString(), "Entrada");
  EXPECT_EQ(d.q_DocumentosRelacionados.FieldByName("VALOR_TOTAL").AsFloat(), 5000);
  // The kind is frozen while documents are related; the same invoice twice is refused.
  EXPECT_FALSE(d.dbcomboTipo->isEnabled());
  EXPECT_EQ(entrada::RetornaValorPendenteRel(*conn_, 95001), 3872.5);
  data::Query& q = d.q_DocumentosRelacionados;
  q.Append();
  q.FieldByName("CODIGO_FORNECEDOR").SetAsString("23456789000104");
  q.FieldByName("NUMERO_DOCUMENTO").SetAsString("18751");
  q.FieldByName("SERIE").SetAsString("1");
  q.FieldByName("ESPECIE").SetAsString("NFE");
  q.FieldByName("VALOR_RATEIO").SetAsFloat(10);
  entrada::DialogoDocumento estado;
  estado.NotaEntrada = Variant::Null();
  try {
    entrada::VerificaDocumentoRelacionado(*conn_, q, lista_->Q_Nota_Entrada, estado, true, false);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()), "Documento já relacionado!");
  }
  // The number of the invoice itself, resolved at the save, is refused.
  q.FieldByName("NUMERO_DOCUMENTO").SetAsString("18734");
  try {
    entrada::SequencialNota(*conn_, q, 95001, true);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()),
              "Operação não permitida! A Nota Fiscal que está sendo editada não pode ser "
              "relacionada a ela mesma!");
  }
  q.Cancel();
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_delDocumentosRelacionadosClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS"), 0);
  EXPECT_TRUE(d.dbcomboTipo->isEnabled());

  // A whole load list: its invoices and those of the list it is master of, the cancelled one and
  // one already related left out; a transshipped list records its master.
  Exec("INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (96101, 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
      "SEQUENCIAL_ROMANEIO_MESTRE, TRANSBORDO_CARGA) VALUES (96102, 1, 96101, 1)");
  const char* saidas[][3] = {
      {"96201", "96101", "A"}, {"96202", "96102", "A"}, {"96203", "96101", "C"}};
  for (const auto& n : saidas)
    Exec(std::string("INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, "
                     "NOTA_SAIDA, SERIE, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_FORNECEDOR) "
                     "VALUES (") +
         n[0] + ", 1, " + n[0] + ", '1', '" + n[2] + "', " + n[1] + ", 9002)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NS', RATEIO_MANUAL = 0 "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  // A document the import could not identify ('I') stays when the list's rows replace the
  // one posted in their place.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, SERIE, NUMERO_DOCUMENTO) VALUES (96299, 95001, 'I', '1', "
      "'555')");
  lista_->AtualizaConsulta(95001);
  lista_->Q_Nota_Entrada.Edit();
  d.AbreDetalhes();
  ui::ModalRunner romaneio;
  romaneio.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pc_Notas->ActivePage(), doc->ts_nota_saida);
    d.q_DocumentosRelacionados.FieldByName("SEQUENCIAL_ROMANEIO").SetAsFloat(96101);
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(romaneio.Done());
  std::vector<std::string> linhas;
  auto st = conn_->Prepare(
      "SELECT NOTA_SAIDA_RELACIONADA || '/' || SEQUENCIAL_ROMANEIO || '/' || TIPO FROM "
      "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY 1");
  st->Execute();
  while (st->Next()) linhas.push_back(st->AsString(0));
  EXPECT_EQ(linhas, (std::vector<std::string>{"//I", "96201/96101/S", "96202/96101/S"}));
  // Nothing left on the list: refused, and nothing written.
  ui::ModalRunner vazio;
  vazio.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    d.q_DocumentosRelacionados.FieldByName("SEQUENCIAL_ROMANEIO").SetAsFloat(96101);
    EXPECT_THROW(doc->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Não existem notas disponíveis para o romaneio informado!");
    d.q_DocumentosRelacionados.Cancel();
    doc->Close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(vazio.Done());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS"), 3);
}

// Cattle producers: 96901 with a rural property of its own CNPJ in SP, 96902 an entity that is
// no producer, 96903 a producer without a property; a producer note of 96901 whose cattle
// purchase order (freight paid by the buyer) was received with 350.50 of freight.
void ProdutoresRurais(const std::function<void(const std::string&)>& exec) {
  for (
      const char* sql : {
          "UPDATE KAPRO_MAT.ESTADO SET CODIGO_ORGAO_SEFAZ = 35 WHERE UF = 'SP'",
          "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (96960, 'Bauru', 'SP')",
          "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('17999000', 96960)",
          "INSERT INTO KAPRO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) "
          "VALUES (96950, 5, 'PECUARISTA')",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ) VALUES "
          "(96901, 7101, 'JOAO BOIADEIRO', '12345678909')",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (96902, "
          "7102, 'ARMAZEM CENTRAL')",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (96903, "
          "7103, 'PEDRO SEM TERRA')",
          "INSERT INTO KAPRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, ID_ENTIDADE, "
          "ID_TIPO_ENTIDADE) VALUES (96951, 96901, 96950)",
          "INSERT INTO KAPRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, ID_ENTIDADE, "
          "ID_TIPO_ENTIDADE) VALUES (96953, 96903, 96950)",
          "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DESCRICAO, "
          "CEP, CNPJ_PROPRIEDADE) VALUES (96911, 96901, 'FAZENDA BOA VISTA', '17999000', "
          "'11222333000181')",
          "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DESCRICAO) "
          "VALUES (96912, 96902, 'SITIO ALHEIO')",
          "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, TIPO_FRETE) "
          "VALUES (96801, 96901, 'C')",
          "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
          "VALOR_FRETE) VALUES (96811, 96801, 350.5)",
          "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, "
          "ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, ESPECIE, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, "
          "DATA_EMISSAO, VALOR_TOTAL) VALUES (96821, 96801, 96901, 'NFP', '1', 4455, "
          "TO_DATE('18/12/2026', 'DD/MM/YYYY'), 12000)",
      })
    exec(sql);
}

// The values a search offers in one of its columns, then the pick of the row holding `escolhe`
// there (a cancel when it is not offered).
ui::ModalRunner::Step Escolhe(const std::string& coluna, double escolhe,
                              std::vector<double>* oferecidos = nullptr) {
  return [=](QWidget* w) {
    auto* p = dynamic_cast<SearchDialogBase*>(w);
    ASSERT_NE(p, nullptr) << w->objectName().toStdString();
    SearchDialogBase& pesquisa = *p;
    data::Query& q = pesquisa.Query;
    if (oferecidos)
      for (q.First(); !q.Eof(); q.Next()) oferecidos->push_back(q.FieldByName(coluna).AsFloat());
    if (q.Locate(coluna, {Variant(escolhe)}))
      pesquisa.B_OK->Click();
    else
      pesquisa.B_Cancela->Click();
  };
}

// Runs `clica` with `passo` answering the one search it opens (a runner per search: the dialog
// that opened it becomes active again in between).
void Pesquisa(ui::ModalRunner::Step passo, const std::function<void()>& clica) {
  ui::ModalRunner r;
  r.Then(std::move(passo));
  clica();
  EXPECT_TRUE(r.Done());
}

// The searches of the inbound, outgoing and CT-e pages offer what the invoice may still relate
// and fill the row from the pick.
TEST_F(NotaEntrada, PesquisasDosDocumentosRelacionados) {
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (96990, 'EMBALAGENS')");
  Exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 96990 WHERE CODIGO_FORNECEDOR = 9002");
  Exec("INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (96101, 1)");
  for (const char* n : {"96201, 1, 96201, '1', 'A'", "96202, 1, 96202, '1', 'C'"})
    Exec(std::string("INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, "
                     "NOTA_SAIDA, SERIE, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_FORNECEDOR) "
                     "VALUES (") +
         n + ", 96101, 9002)");
  Exec(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "ESPECIE, TOMADOR_ID_ENTIDADE) VALUES (96301, 1, 3301, '1', 'A', 'CTE', 96990)");
  Exec(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "ESPECIE, TOMADOR_ID_ENTIDADE) VALUES (96302, 1, 3302, '1', 'C', 'CTE', 96990)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& q = d.q_DocumentosRelacionados;
  std::vector<double> notas, romaneios, saidas, ctes;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    q.FieldByName("CODIGO_FORNECEDOR").SetAsString("23456789000104");
    doc->edt_fornecedor_cliente_neExit();
    Pesquisa(Escolhe("Sequencial", 95003, &notas), [&] { doc->b_numero_nota_neClick(); });
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), "18751");
    EXPECT_EQ(q.FieldByName("CLIENTE_FORNECEDOR").AsString(), "EMBALAGENS PAULISTA S.A.");
    EXPECT_EQ(doc->Estado().NotaEntrada->AsFloat(), 95003);
    Pesquisa(Escolhe("Romaneio", 96101, &romaneios), [&] { doc->b_romaneio_nsClick(); });
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat(), 96101);
    Pesquisa(Escolhe("Sequencial", 96201, &saidas), [&] { doc->b_numero_nota_nsClick(); });
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), "96201");
    EXPECT_EQ(doc->Estado().NotaSaida->AsFloat(), 96201);
    Pesquisa(Escolhe("CTE", 96301, &ctes), [&] { doc->spbBuscaCTeClick(); });
    EXPECT_EQ(q.FieldByName("TIPO").AsString(), "C");
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), "3301");
    q.Cancel();
    doc->Close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  // 95001 itself is not offered; the cancelled invoice and CT-e neither.
  EXPECT_NE(std::find(notas.begin(), notas.end(), 95003), notas.end());
  EXPECT_EQ(std::find(notas.begin(), notas.end(), 95001), notas.end());
  EXPECT_EQ(romaneios, std::vector<double>{96101});
  EXPECT_EQ(saidas, std::vector<double>{96201});
  EXPECT_EQ(ctes, std::vector<double>{96301});
}

// The supplier 9002 of invoice 95001 as a client of its own entity (client 96995) and as a
// carrier (96401): a load list holding an invoice to that client is its, and so is an invoice
// typed by number whose load list it carried; 96206 is neither.
TEST_F(NotaEntrada, NotaSaidaDoFornecedorComoClienteETransportadora) {
  for (const char* sql : {
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (96990, 'EMBALAGENS')",
           "UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 96990 WHERE CODIGO_FORNECEDOR = 9002",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
           "(96995, 'EMBALAGENS FILIAL', 96990)",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (96996, "
           "'MERCADO DO BAIRRO')",
           "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE) VALUES "
           "(96401, 96990)",
           "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (96103, 1)",
           "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
           "SEQUENCIAL_TRANSPORTADORA) VALUES (96104, 1, 96401)",
           "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (96105, 1)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE) VALUES (96204, 1, 96204, '1', "
           "'A', 96103, 96995)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE) VALUES (96205, 1, 96205, '2', "
           "'A', 96104, 96996)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE) VALUES (96206, 1, 96206, '1', "
           "'A', 96105, 96996)",
       })
    Exec(sql);
  EXPECT_TRUE(entrada::RomaneioDoFornecedor(*conn_, Variant(96103), 9002));
  EXPECT_TRUE(entrada::RomaneioDoFornecedor(*conn_, Variant(96104), 9002));
  EXPECT_FALSE(entrada::RomaneioDoFornecedor(*conn_, Variant(96105), 9002));
  // A client whose entity is no supplier's is compared by its code.
  EXPECT_TRUE(entrada::RomaneioDoFornecedor(*conn_, Variant(96105), 96996));
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NS' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& q = d.q_DocumentosRelacionados;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    q.FieldByName("NUMERO_DOCUMENTO").SetAsString("96205");
    doc->edt_numero_nota_nsExit();
    ASSERT_TRUE(doc->Estado().NotaSaida.has_value());
    EXPECT_EQ(doc->Estado().NotaSaida->AsFloat(), 96205);
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat(), 96104);
    EXPECT_EQ(
        q.FieldByName("SERIE").AsString() + "/" + q.FieldByName("CLIENTE_FORNECEDOR").AsString(),
        "2/MERCADO DO BAIRRO");
    // A number then typed that is none of its invoices does not relate the one found before.
    q.FieldByName("SEQUENCIAL_ROMANEIO").Clear();
    q.FieldByName("NUMERO_DOCUMENTO").SetAsString("96206");
    doc->edt_numero_nota_nsExit();
    ASSERT_TRUE(doc->Estado().NotaSaida.has_value());
    EXPECT_TRUE(doc->Estado().NotaSaida->IsNull());
    q.FieldByName("NUMERO_DOCUMENTO").SetAsString("96299");
    EXPECT_THROW(doc->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "A nota de saída informada não foi localizada. Por favor, verifique os dados!");
    q.Cancel();
    doc->Close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
}

// "Recebimento de Gado": the note picked among the producer notes of receptions with the
// buyer's freight brings its reception and freight, and is stored as a row of kind 'R' that
// the search then no longer offers.
TEST_F(NotaEntrada, DocumentoRelacionadoRecebimentoDeGado) {
  ProdutoresRurais([this](const std::string& sql) { Exec(sql); });
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'RG' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& q = d.q_DocumentosRelacionados;
  std::vector<double> notas, recebimentos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pc_Notas->ActivePage(), doc->TabNFP);
    EXPECT_FALSE(doc->pc_Notas->isTabVisible(doc->pc_Notas->indexOf(doc->ts_nota_entrada)));
    doc->edtfornExit();
    EXPECT_EQ(q.FieldByName("CODIGO_FORNECEDOR").AsString(), "0");
    EXPECT_EQ(q.FieldByName("DESCRICAO_FORNECEDOR").AsString(), "<Todos>");
    Pesquisa(Escolhe("Código", 96821, &notas), [&] { doc->BT_NFPClick(); });
    EXPECT_EQ(q.FieldByName("DESCRICAO_NOTA").AsString(), "4455 - 18/12/2026");
    EXPECT_EQ(q.FieldByName("ID_RECEBIMENTO_GADO").AsFloat(), 96811);
    EXPECT_EQ(q.FieldByName("VALOR_FRETE").AsFloat(), 350.5);
    EXPECT_EQ(q.FieldByName("VALOR_TOTAL").AsFloat(), 12000);
    EXPECT_FALSE(doc->b_recebimento->isEnabled());
    // The reception's search offers the receptions of the note's order.
    q.FieldByName("VALOR_FRETE").SetAsFloat(0);
    Pesquisa(Escolhe("Código", 96811, &recebimentos), [&] { doc->b_recebimentoClick(); });
    EXPECT_EQ(q.FieldByName("VALOR_FRETE").AsFloat(), 350.5);
    // Another tab starts the row over: the note, its reception and its text go too.
    doc->limparCampos();
    for (const char* c : {"ID_NOTA_FISCAL_PRODUTOR", "ID_RECEBIMENTO_GADO", "DESCRICAO_NOTA",
                          "VALOR_FRETE", "CODIGO_FORNECEDOR"})
      EXPECT_TRUE(q.FieldByName(c).IsNull()) << c;
    Pesquisa(Escolhe("Código", 96821, &notas), [&] { doc->BT_NFPClick(); });
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  // The fixture's note besides the demo's; the receptions of its order only.
  EXPECT_NE(std::find(notas.begin(), notas.end(), 96821), notas.end());
  EXPECT_EQ(recebimentos, std::vector<double>{96811});
  EXPECT_EQ(Valor("SELECT TIPO || '/' || ID_NOTA_FISCAL_PRODUTOR || '/' || ID_RECEBIMENTO_GADO "
                  "FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "R/96821/96811");
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("TIPO").AsString(), "Recebimento");
  EXPECT_EQ(q.FieldByName("VALOR_FRETE").AsFloat(), 350.5);
  // Related once, the note is offered no more.
  notas.clear();
  ui::ModalRunner outra;
  outra.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    Pesquisa(Escolhe("Código", 96821, &notas), [&] { doc->BT_NFPClick(); });
    EXPECT_TRUE(q.FieldByName("ID_NOTA_FISCAL_PRODUTOR").IsNull());
    q.Cancel();
    doc->Close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(outra.Done());
  EXPECT_EQ(std::find(notas.begin(), notas.end(), 96821), notas.end());
}

// "Nota Fiscal Produtor": the model sets the species and the key box, the producer must be a
// cattle producer with a property, and the save checks the property, the boxes and an NF-e's
// key against the property's CNPJ before the row is stored with its typed-in columns.
TEST_F(NotaEntrada, DocumentoRelacionadoNotaFiscalProdutor) {
  ProdutoresRurais([this](const std::string& sql) { Exec(sql); });
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NP' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& q = d.q_DocumentosRelacionados;
  const std::string chave = "35261211222333000181550010000001231000001238";
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pc_Notas->ActivePage(), doc->TabNP);
    EXPECT_EQ(q.FieldByName("TIPO").AsString(), "P");
    EXPECT_EQ(q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").AsFloat(), 4);
    EXPECT_EQ(q.FieldByName("ESPECIE").AsString(), "NFP");
    EXPECT_EQ(q.FieldByName("DATA_EMISSAO").AsDateTime().Value, kHoje.Value);
    EXPECT_FALSE(doc->DBEdit10ChaveAcesso->isEnabled());
    struct Modelo {
      double codigo;
      const char* especie;
      bool chave;
    };
    for (const Modelo& m : {Modelo{5, "NFe", true}, Modelo{6, "NF", false}, Modelo{7, "GTA", false},
                            Modelo{1, "NFP", false}}) {
      q.FieldByName("CHAVE_ACESSO").SetAsString(chave);
      q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").SetAsFloat(m.codigo);
      doc->DBLookupComboBox1CloseUp();
      EXPECT_EQ(q.FieldByName("ESPECIE").AsString(), m.especie) << m.codigo;
      EXPECT_EQ(doc->DBEdit10ChaveAcesso->isEnabled(), m.chave) << m.codigo;
      EXPECT_EQ(q.FieldByName("CHAVE_ACESSO").IsNull(), !m.chave) << m.codigo;
    }
    // The producer: not one, one without a property, then 96901 picked in the search.
    for (auto [codigo, recusa] :
         {std::pair{7102.0, "O Código selecionado não é um pecuarista válido! "},
          std::pair{7103.0, "Não existe Propriedade Rural cadastrada para o Pecuarista! "}}) {
      q.FieldByName("CODIGO_ENTIDADE").SetAsFloat(codigo);
      EXPECT_THROW(doc->DBEdit2Exit(), EAbort);
      EXPECT_EQ(UltimaMensagem(), recusa);
      EXPECT_TRUE(q.FieldByName("CLIENTE_FORNECEDOR").IsNull());
    }
    std::vector<double> produtores, propriedades;
    Pesquisa(Escolhe("Entidade", 7101, &produtores), [&] { doc->SpeedButton3Click(); });
    EXPECT_EQ(q.FieldByName("CLIENTE_FORNECEDOR").AsString(), "JOAO BOIADEIRO");
    EXPECT_EQ(q.FieldByName("NP_ID_ENTIDADE").AsFloat(), 96901);
    EXPECT_EQ(q.FieldByName("NP_ID_PROPRIEDADE_RURAL").AsFloat(), 96911);
    EXPECT_EQ(q.FieldByName("DESC_PROPRIEDADE_RURAL").AsString(), "FAZENDA BOA VISTA");
    Pesquisa(Escolhe("Propriedade Rural", 96911, &propriedades),
             [&] { doc->SpeedButton12Click(); });
    // Cattle producers only (the demo has one of its own).
    for (double c : {7101.0, 7103.0})
      EXPECT_NE(std::find(produtores.begin(), produtores.end(), c), produtores.end()) << c;
    EXPECT_EQ(std::find(produtores.begin(), produtores.end(), 7102), produtores.end());
    EXPECT_EQ(propriedades, std::vector<double>{96911});
    // Another producer's property has no description here.
    q.FieldByName("NP_ID_PROPRIEDADE_RURAL").SetAsFloat(96912);
    doc->DBEdit3Exit();
    EXPECT_TRUE(q.FieldByName("DESC_PROPRIEDADE_RURAL").IsNull());

    // The save's refusals, each from a complete NF-e note with one thing wrong.
    struct Caso {
      const char* campo;
      const char* valor;
      const char* recusa;
    };
    const std::string divergencia =
        "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   Série "
        "inválida\r\nPor Favor Corrija a Informação e Tente Novamente!";
    const std::vector<Caso> casos = {
        {"NP_ID_PROPRIEDADE_RURAL", "96912",
         "Propriedade Rural inválida para o Pecuarista informado ! "},
        {"NUMERO_DOCUMENTO", "", "O número do documento fiscal deve ser informado ! "},
        {"SERIE", "", "A Série deve ser informada ! "},
        {"CHAVE_ACESSO", "", "A chave de acesso deve ser informada quando espécie for NFe! "},
        {"CHAVE_ACESSO", "35261299888777000166550010000001231000001234",
         "O CNPJ 99888777000166 informado na chave de acesso diverge do CNPJ cadastrado na "
         "Propriedade rural ou Entidade 11222333000181 !"},
        {"SERIE", "2", divergencia.c_str()},
    };
    auto completa = [&] {
      if (q.State() == data::DataSetState::Browse) q.Edit();
      q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").SetAsFloat(5);
      q.FieldByName("ESPECIE").SetAsString("NFe");
      q.FieldByName("CHAVE_ACESSO").SetAsString(chave);
      q.FieldByName("NUMERO_DOCUMENTO").SetAsString("123");
      q.FieldByName("SERIE").SetAsString("1");
      q.FieldByName("NP_ID_PROPRIEDADE_RURAL").SetAsFloat(96911);
    };
    for (const Caso& c : casos) {
      completa();
      q.FieldByName(c.campo).SetAsString(c.valor);
      EXPECT_THROW(doc->Grava(), EAbort) << c.campo << "=" << c.valor;
      EXPECT_EQ(UltimaMensagem(), c.recusa) << c.campo << "=" << c.valor;
    }
    completa();
    doc->B_GravaClick();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT TIPO || '/' || NP_ESPECIE || '/' || NP_SERIE || '/' || "
                  "NP_NUMERO_NOTA_FISCAL_PRODUTOR || '/' || NP_ID_ENTIDADE || '/' || "
                  "NP_ID_PROPRIEDADE_RURAL || '/' || NP_MODELO_DOCUMENTO_FISCAL || '/' || "
                  "NP_CHAVE_ACESSO FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95001")
                .AsString(),
            "P/NFe/1/123/96901/96911/5/" + chave);
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("TIPO").AsString(), "Nota Fiscal Produtor");
  EXPECT_EQ(q.FieldByName("DESC_PROPRIEDADE_RURAL").AsString(), "FAZENDA BOA VISTA");
}

// The header's supplier is a producer (entity 96901, code 7101) and names his property: a new
// note starts with that producer by his entity code, and saved as it is, it is his and listed.
TEST_F(NotaEntrada, NotaProdutorDoFornecedorDaNota) {
  ProdutoresRurais([this](const std::string& sql) { Exec(sql); });
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NP', "
      "ID_PROPRIEDADE_RURAL = 96911 WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(
      "UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 96901 WHERE CODIGO_FORNECEDOR = (SELECT "
      "CODIGO_FORNECEDOR FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ASSERT_NE(Numero("SELECT CODIGO_FORNECEDOR FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            7101);
  data::DataSet& q = d.q_DocumentosRelacionados;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*>(w);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(q.FieldByName("CODIGO_ENTIDADE").AsFloat(), 7101);
    EXPECT_EQ(q.FieldByName("DESC_PROPRIEDADE_RURAL").AsString(), "FAZENDA BOA VISTA");
    q.FieldByName("NUMERO_DOCUMENTO").SetAsString("88");
    q.FieldByName("SERIE").SetAsString("1");
    EXPECT_NO_THROW(doc->Grava());
    doc->close();
  });
  d.b_addDocumentosRelacionadosClick();
  EXPECT_TRUE(runner.Done());
  // Listed again from the table: the producer note of entity 96901 and property 96911.
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("NP_ID_ENTIDADE").AsFloat(), 96901);
  EXPECT_EQ(q.FieldByName("NP_ID_PROPRIEDADE_RURAL").AsFloat(), 96911);
  EXPECT_EQ(q.FieldByName("CLIENTE_FORNECEDOR").AsString(), "JOAO BOIADEIRO");
}

// A customer's return settles occurrence reports: the first bound takes its client and its
// value (10.5 kg at 3.333 and 2 units at 7.10 are 49.20) and stores the header, a second adds
// its 20.00 and, its order paid by card, forces the refund; unbinding takes each value out again.
// A report without items is refused, an invoiced one is not offered.
TEST_F(NotaEntrada, BoletinsDeOcorrenciaDaDevolucao) {
  const double cliente = Numero(
      "SELECT CODIGO_CLIENTE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95005");
  const std::string c = std::to_string(static_cast<long long>(cliente));
  for (const std::string& sql : std::vector<std::string>{
           "UPDATE KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = NULL",
           "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 0, VALOR_TOTAL = 0 WHERE "
           "SEQUENCIAL_NOTA_ENTRADA = 95005",
           "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
           "(96431, 'CARTAO', 'CT')",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO) VALUES (96401, 96401, 1, " +
               c + ", SYSDATE)",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO, ID_ESPECIE_COBRANCA) VALUES (96402, 96402, 1, " +
               c + ", SYSDATE, 96431)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SEQUENCIAL_PEDIDO) VALUES (96411, 1, '8801', 96401)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SEQUENCIAL_PEDIDO) VALUES (96412, 1, '8802', 96402)",
       })
    Exec(sql);
  // Reports: two to bind, one without items, one already invoiced.
  for (const char* r : {"96421, 96401, 0", "96422, 96402, 0", "96423, 96401, 0", "96424, 96401, 1"})
    Exec(
        "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
        "SEQUENCIAL_PEDIDO, NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_CLIENTE, OPERACAO, DATA) VALUES "
        "(" +
        std::string(r) + ", 1, " + c + ", 'I', SYSDATE)");
  for (const char* i :
       {"96501, 96421, 95101, 'KG', 10.5, NULL, 3.333", "96502, 96421, 95102, 'UN', NULL, 2, 7.10",
        "96503, 96422, 95101, NULL, 4, NULL, 5", "96504, 96424, 95101, 'KG', 1, NULL, 1"})
    Exec(
        "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
        "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO, CODIGO_UNIDADE_MEDIDA, PESO, QUANTIDADE, "
        "VALOR_UNITARIO) VALUES (" +
        std::string(i) + ")");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95005);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  // The financial rule belongs to returns entered since the new treatment began.
  EXPECT_TRUE(d.cxDB_RegraFinanceira->isHidden());
  Exec(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_NOVA_DEV_FINANCEIRA = TO_DATE('01/01/2020', "
      "'DD/MM/YYYY')");
  d.DBDateEdit1Exit();
  EXPECT_FALSE(d.cxDB_RegraFinanceira->isHidden());
  std::vector<double> oferecidos;
  Pesquisa(Escolhe("Número", 96423, &oferecidos),
           [&] { EXPECT_THROW(d.SpeedButton8Click(), EAbort); });
  EXPECT_EQ(UltimaMensagem(),
            "Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ");
  EXPECT_EQ(oferecidos, (std::vector<double>{95010, 96421, 96422, 96423}));
  Pesquisa(Escolhe("Número", 96421), [&] { d.SpeedButton8Click(); });
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 49.2);
  EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), 49.2);
  EXPECT_EQ(n.FieldByName("CODIGO_CLIENTE").AsFloat(), cliente);
  EXPECT_DOUBLE_EQ(Numero("SELECT TOTAL_PRODUTOS FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95005"),
                   49.2);
  const auto vinculo = [&](double bo) {
    return Valor(
               "SELECT NVL(SEQUENCIAL_NOTA_ENTRADA, 0) || '/' || NOTA_ENTRADA FROM "
               "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :B",
               {Variant(bo)})
        .AsString();
  };
  EXPECT_EQ(vinculo(96421), "95005/1");
  EXPECT_TRUE(d.cxDB_RegraFinanceira->isEnabled());
  Pesquisa(Escolhe("Número", 96422), [&] { d.SpeedButton8Click(); });
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 69.2);
  EXPECT_EQ(n.FieldByName("REGRA_FINANCEIRA_DEVOLUCAO").AsString(), "R");
  EXPECT_FALSE(d.cxDB_RegraFinanceira->isEnabled());
  ASSERT_EQ(d.Q_BO.RecordCount(), 2);
  EXPECT_EQ(d.Q_BO.FieldByName("TIPO_DEVOLUCAO").AsString(), "Integral");
  // The products value is the reports' while one is bound.
  d.DBEdit_ProdutosEnter();
  EXPECT_EQ(UltimaMensagem(),
            "Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia "
            "vinculado na Nota de Entrada ");
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 69.2);
  // Unbound: the first report's value leaves, then the card's report and its lock.
  for (auto [bo, resta, livre] :
       {std::tuple{96421.0, 20.0, false}, std::tuple{96422.0, 0.0, true}}) {
    ASSERT_TRUE(d.Q_BO.Locate("ID_BOLETIM_OCORRENCIA_DEV", {Variant(bo)}));
    dialogs_.Answer(ui::ModalResult::Yes);
    d.SpeedButton9Click();
    EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), resta) << bo;
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), resta) << bo;
    EXPECT_EQ(vinculo(bo), "0/0");
    EXPECT_EQ(d.cxDB_RegraFinanceira->isEnabled(), livre) << bo;
  }
  EXPECT_TRUE(d.Q_BO.IsEmpty());
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(15);
  d.DBEdit_ProdutosEnter();
  EXPECT_DOUBLE_EQ(n.FieldByName("TOTAL_PRODUTOS").AsFloat(), 0);
}

// "Recepção Produto": a reception of the supplier's entity and company is taken once; one whose
// announced invoice is already entered, or that another invoice names, is refused.
TEST_F(NotaEntrada, RecepcaoDeProdutoDaNota) {
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (96990, 'EMBALAGENS')");
  Exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 96990 WHERE CODIGO_FORNECEDOR = 9002");
  for (const char* r : {"96601, 1, 96990, 5501, '1'", "96602, 1, 96990, 18751, '1'",
                        "96603, 1, 96990, 5503, '1'", "96604, 2, 96990, 5504, '1'"})
    Exec(
        "INSERT INTO KAPRO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, "
        "ID_ENTIDADE, NUMERO_NOTA_ENTRADA, SERIE) VALUES (" +
        std::string(r) + ")");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_RECEPCAO_PRODUTO = 96603 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95007");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  std::vector<double> oferecidas;
  Pesquisa(Escolhe("Código Recepção", 96601, &oferecidas), [&] { d.SpeedButton7Click(); });
  EXPECT_EQ(oferecidas, std::vector<double>{96601});
  EXPECT_EQ(n.FieldByName("ID_RECEPCAO_PRODUTO").AsFloat(), 96601);
  for (double recusada : {96602.0, 96603.0, 96604.0, 96699.0}) {
    n.FieldByName("ID_RECEPCAO_PRODUTO").SetAsFloat(recusada);
    EXPECT_THROW(d.DBEdit16Exit(), EAbort) << recusada;
    EXPECT_EQ(UltimaMensagem(), "Recepção do Produto não informada no Sistema!");
    EXPECT_TRUE(n.FieldByName("ID_RECEPCAO_PRODUTO").IsNull());
  }
  // The invoice that names a reception keeps it.
  TF_Nota_Entrada_Detalhe_Novo& outra = Abre(95007);
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("ID_RECEPCAO_PRODUTO").AsFloat(), 96603);
  EXPECT_NO_THROW(outra.DBEdit16Exit());
}

TEST_F(NotaEntrada, NotasDeProdutorRelacionadas) {
  // Producer note 951 of cattle order 951 (supplier 9002's entity), received twice; a row
  // without a reception takes the first one's freight, a row with one its own; a typed-in
  // note shows its producer and property.
  const Variant entidade = Valor(
      "SELECT ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE "
      "CODIGO_FORNECEDOR = 9002");
  ASSERT_FALSE(entidade.IsNullOrEmpty());
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, TIPO_FRETE) "
      "VALUES (951, :E, 'C')",
      {entidade});
  Exec(
      "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
      "VALOR_FRETE) VALUES (9511, 951, 350)");
  Exec(
      "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
      "VALOR_FRETE) VALUES (9512, 951, 120)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, "
      "ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, ESPECIE, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, "
      "DATA_EMISSAO, VALOR_TOTAL) VALUES (951, 951, :E, 'NFP', '2', 4410, TO_DATE('05/12/2026 "
      "10:30', 'DD/MM/YYYY HH24:MI'), 48000)",
      {entidade});
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, CODIGO_ENTIDADE) VALUES "
      "(9591, 'JOAO PECUARISTA', '12345678909', 591)");
  Exec(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO) VALUES (9591, "
      "'FAZENDA BOA VISTA')");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, ID_NOTA_FISCAL_PRODUTOR) VALUES (95901, 95001, 'R', 951)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO) VALUES "
      "(95902, 95001, 'R', 951, 9512)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, VALOR_RATEIO, NP_MODELO_DOCUMENTO_FISCAL, NP_ESPECIE, "
      "NP_NUMERO_NOTA_FISCAL_PRODUTOR, NP_SERIE, NP_ID_PROPRIEDADE_RURAL, NP_ID_ENTIDADE, "
      "NP_DATA_EMISSAO) VALUES (95903, 95001, 'P', 1500, 4, 'NFP', 77, '1', 9591, 9591, "
      "TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
  data::Query q(conn_.get());
  q.SQL.SetText(entrada::kSqlDocumentosRelacionados);
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(95001);
  q.Open();
  std::map<double, std::string> linhas;
  for (q.First(); !q.Eof(); q.Next()) {
    std::string l;
    for (const char* c : {"TIPO", "ESPECIE", "NUMERO_DOCUMENTO", "DESCRICAO_NOTA",
                          "ID_RECEBIMENTO_GADO", "VALOR_FRETE", "VALOR_TOTAL", "VALOR_RATEIO",
                          "CLIENTE_FORNECEDOR", "CODIGO_ENTIDADE", "DESC_PROPRIEDADE_RURAL"})
      l += q.FieldByName(c).AsString() + "|";
    linhas[q.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").AsFloat()] = l;
  }
  const std::string fornecedor =
      Valor("SELECT RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9002")
          .AsString();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[95901],
            "Recebimento|NFP|4410|4410 - 05/12/2026|9511|350|48000|0|" + fornecedor + "|||");
  EXPECT_EQ(linhas[95902],
            "Recebimento|NFP|4410|4410 - 05/12/2026|9512|120|48000|0|" + fornecedor + "|||");
  EXPECT_EQ(linhas[95903],
            "Nota Fiscal Produtor|NFP|77|||0|1500|1500|JOAO PECUARISTA|591|FAZENDA BOA VISTA|");
}

// The text values the first-generation search offers in one of its columns, then the pick of
// `escolhe` there.
ui::ModalRunner::Step EscolheTexto(const std::string& coluna, const std::string& escolhe,
                                   std::vector<std::string>* oferecidos) {
  return [=](QWidget* w) {
    auto* p = dynamic_cast<TF_PesquisaGlobal*>(w);
    ASSERT_NE(p, nullptr) << w->objectName().toStdString();
    data::Query& q = p->Query;
    for (q.First(); !q.Eof(); q.Next()) oferecidos->push_back(q.FieldByName(coluna).AsString());
    if (q.Locate(coluna, {Variant(escolhe)}))
      p->B_OK->Click();
    else
      p->B_Cancela->Click();
  };
}

// Purchase orders of the supplier group: the search offers the pending ones not held by an
// open invoice; a linked order becomes item lines and the header's totals; the checks at the
// post refuse another supplier's order, one issued after the invoice and a second order where
// the parameters allow one; the order history shows for an item of a linked order.
TEST_F(NotaEntrada, OrdensDeCompraDaNota) {
  const std::string cgc =
      Valor("SELECT CGC FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9002").AsString();
  ASSERT_FALSE(cgc.empty());
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, CGC_MATRIZ) VALUES "
      "(97001, 'EMBALAGENS FILIAL', '11111111000290', :M)",
      {Variant(cgc)});
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC) VALUES (97002, "
      "'OUTRO FORNECEDOR', '22222222000100')");
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, TIPO_MATERIAL) "
      "VALUES (97101, 'FITA ADESIVA', 'UN', 'M')");
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, TIPO_MATERIAL) "
      "VALUES (97102, 'MONTAGEM DE PALETES', 'UN', 'S')");
  Exec(
      "UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET CONSIDERA_DESC_OC_NE = 1 WHERE CODIGO_EMPRESA = 1");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET GERAR_ITEM_ENTRADA = 1");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = TRUNC(SYSDATE) - 3 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  // Invoice 95001 is of 16/12/2026. 9701: the branch's; 9702: another supplier's; 9703: issued
  // after the invoice; 9704: held by the open invoice 95007; 9705: written off.
  for (const char* o : {"9701, 97001, 'OC-9701', TRUNC(SYSDATE) - 5, 80, 4, 6, 2.5, NULL",
                        "9702, 97002, 'OC-9702', TRUNC(SYSDATE) - 5, 10, 0, 0, 0, NULL",
                        "9703, 9002, 'OC-9703', TRUNC(SYSDATE) - 2, 10, 0, 0, 0, NULL",
                        "9704, 9002, 'OC-9704', TRUNC(SYSDATE) - 9, 10, 0, 0, 0, NULL",
                        "9705, 9002, 'OC-9705', TRUNC(SYSDATE) - 9, 10, 0, 0, 0, TRUNC(SYSDATE)"})
    Exec(
        "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
        "CODIGO_FORNECEDOR, NUMERO_ORDEM, DATA_EMISSAO, VALOR_TOTAL, VALOR_DESCONTOS, "
        "VALOR_ACRESCIMOS, IPI, DATA_BAIXA, ENVIADA, APROVADO, CODIGO_EMPRESA) SELECT 2026, " +
        std::string(o) + ", 1, 'S', 1 FROM DUAL");
  for (const char* i : {"97201, 9701, 97101, 10, 0, 5, 50", "97202, 9701, 97102, 1, 0, 30, 30",
                        "97203, 9702, 97101, 1, 0, 10, 10", "97204, 9703, 97101, 1, 0, 10, 10",
                        "97205, 9704, 97101, 1, 0, 10, 10", "97206, 9705, 97101, 1, 0, 10, 10"})
    Exec(
        "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
        "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, APROVADO) "
        "VALUES (" +
        std::string(i).replace(std::string(i).find(","), 1, ", 2026,") + ", 1)");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (97301, 95007, 2026, "
      "9704)");
  // 9701 is in an index worth 2 before the invoice's emission.
  Exec("INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (97, 'DOLAR')");
  Exec(
      "INSERT INTO KAPRO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (97, "
      "TRUNC(SYSDATE) - 10, 2)");
  Exec("UPDATE KAPRO_MAT.ORDEM_COMPRA SET CODIGO_INDICE = 97 WHERE NUMERO_ORDEM_COMPRA = 9701");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  TF_Nota_Entrada_Detalhe_Ordem_Novo& dialogo = *d.F_Nota_Entrada_Detalhe_Ordem_Novo;
  EXPECT_FALSE(d.GroupBox1->isHidden());
  std::vector<std::string> oferecidas;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    ASSERT_EQ(w, &dialogo);
    Pesquisa(EscolheTexto("Documento", "OC-9701", &oferecidas), [&] { dialogo.b_pesquisaClick(); });
    EXPECT_EQ(dialogo.Edit1->text().toStdString(), "14/12/2026");
    EXPECT_EQ(dialogo.Edit4->text().trimmed().toStdString(), "160,00");
    EXPECT_EQ(d.Q_Ordem_Compra_Entregue.FieldByName("NUMERO_ORDEM_COMPRA").AsFloat(), 9701);
    dialogo.B_GravaClick();
  });
  dialogs_.Answer(ui::ModalResult::Yes);  // the invoice already has item lines
  d.b_add_ordemClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(oferecidas, (std::vector<std::string>{"OC-9511", "OC-9701", "OC-9703"}));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND NUMERO_ORDEM_COMPRA = 9701"),
            1);
  // The order's two pending items are lines of the invoice; the header takes its totals.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
                   "95001 AND CODIGO_MATERIAL IN (97101, 97102)"),
            2);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001 AND CODIGO_MATERIAL = 97101"),
                   50);
  for (auto [campo, valor] : {std::pair{"TOTAL_PRODUTOS", 50.0}, std::pair{"VALOR_SERVICO", 30.0},
                              std::pair{"VALOR_IPI", 2.5}, std::pair{"DESCONTOS", 4.0},
                              std::pair{"DESPESAS_ACESSORIAS", 6.0}})
    EXPECT_DOUBLE_EQ(Numero(std::string("SELECT ") + campo +
                            " FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001"),
                     valor)
        << campo;
  EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), 50 + 30 + 2.5 + 6 - 4);
  // The history button follows the current line's material.
  ASSERT_TRUE(d.Q_Item_Entrada.Locate("CODIGO_MATERIAL", {Variant(97101)}));
  EXPECT_FALSE(d.b_Historico_OC->isHidden());
  ui::ModalRunner historico;
  historico.Then([](QWidget* w) {
    auto* h = dynamic_cast<TF_Nota_Entrada_Detalhe_OC_Novo*>(w);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->DBText3->text().toStdString(), "97101 - FITA ADESIVA");
    ASSERT_EQ(h->Q_Notas.RecordCount(), 1);
    EXPECT_EQ(h->Q_Notas.FieldByName("DOCUMENTO").AsString(), "18734");
    EXPECT_EQ(h->Q_Notas.FieldByName("SITUACAO").AsString(), "ABERTA");
    EXPECT_DOUBLE_EQ(h->Q_Notas.FieldByName("VALOR_TOTAL").AsFloat(), 50);
    w->close();
  });
  d.b_Historico_OCClick();
  EXPECT_TRUE(historico.Done());
  EXPECT_EQ(d.Q_ItensOrdemCompra.FieldByName("QUANTIDADE_SALDO").AsFloat(), 10);
  ASSERT_TRUE(d.Q_Item_Entrada.Locate("CODIGO_MATERIAL", {Variant(95001)}));
  EXPECT_TRUE(d.b_Historico_OC->isHidden());

  // The checks at the post, each leaving nothing linked.
  const std::string apos =
      "A emissão da ordem compra (17/12/2026) não pode ser maior que a "
      "emissão da nota (16/12/2026) !";
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET VALIDAR_EMISSAO_ORDEM_COMPRA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  for (auto [numero, varias, mensagem] : {
           std::tuple{"OC-9702", 1,
                      std::string("Ordem compra inexistente ou não pertence ao "
                                  "mesmo fornecedor da nota !")},
           std::tuple{"OC-9703", 1, apos},
           std::tuple{"OC-9704", 0, std::string(entrada::kMsgVariasOrdens)},
       }) {
    conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET PERMITE_VARIAS_ORDENS_COMPRA = :V",
                   {Variant(varias)});
    data::Query& q = d.Q_Ordem_Compra_Entregue;
    q.Insert();
    q.FieldByName("NUMERO_ORDEM").SetAsString(numero);
    EXPECT_THROW(q.Post(), EAbort) << numero;
    EXPECT_EQ(UltimaMensagem(), mensagem) << numero;
    q.Cancel();
  }
  // An order held by another open invoice is still taken by its number.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET PERMITE_VARIAS_ORDENS_COMPRA = 1");
  data::Query& q = d.Q_Ordem_Compra_Entregue;
  q.Insert();
  q.FieldByName("NUMERO_ORDEM").SetAsString("OC-9704");
  q.Post();
  q.ApplyUpdates();
  q.CommitUpdates();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            2);
  // A number not pending for the group is refused at the edit; a second order refused before
  // the dialog when the parameters allow one.
  ui::ModalRunner digitado;
  digitado.Then([&](QWidget*) {
    dialogo.MainTable->FieldByName("NUMERO_ORDEM").SetAsString("OC-9705");
    dialogo.DBEdit1Exit();
    EXPECT_EQ(UltimaMensagem(), "Ordem de Compra não cadastrada ou já baixada!");
    EXPECT_TRUE(dialogo.MainTable->FieldByName("NUMERO_ORDEM").IsNull());
    dialogo.B_GravaClick();
    EXPECT_EQ(UltimaMensagem(), "Ordem de Compra inválida!");
    dialogs_.Answer(ui::ModalResult::No);  // leaves without the link
    dialogo.close();
  });
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_add_ordemClick();
  EXPECT_TRUE(digitado.Done());
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET PERMITE_VARIAS_ORDENS_COMPRA = 0");
  dialogs_.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(d.b_add_ordemClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), entrada::kMsgVariasOrdens);
  // Unlinked: the lines and totals stay.
  ASSERT_TRUE(d.Q_Ordem_Compra_Entregue.Locate("NUMERO_ORDEM_COMPRA", {Variant(9701)}));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_exclui_ordemClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND NUMERO_ORDEM_COMPRA = 9701"),
            0);
  EXPECT_DOUBLE_EQ(Numero("SELECT TOTAL_PRODUTOS FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001"),
                   50);
}

// Cattle orders with a value, newest first, and the fuelling orders of the invoice's supplier
// neither cancelled nor settled are offered; each link is written at once and undone.
TEST_F(NotaEntrada, OrdensDeGadoEDeAbastecimento) {
  for (const char* o : {"97501, 1000, TRUNC(SYSDATE) - 1", "97502, 0, TRUNC(SYSDATE)",
                        "97503, 500, TRUNC(SYSDATE) - 3"})
    Exec(
        "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, VALOR_TOTAL, "
        "DATA_EMISSAO) VALUES (" +
        std::string(o) + ")");
  Exec(
      "INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE, DATA_EMISSAO) VALUES (97600, 1, "
      "TRUNC(SYSDATE))");
  for (const char* a : {"97601, 11, 9002, NULL, NULL", "97602, 12, 9002, TRUNC(SYSDATE), NULL",
                        "97603, 13, 97002, NULL, NULL", "97604, 14, 9002, NULL, 95007"})
    Exec(
        "INSERT INTO KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO (ID_CTE_VIAGEM_ABASTECIMENTO, "
        "CODIGO_ORDEM_ABASTECIMENTO, CODIGO_FORNECEDOR, DATA_CANCELAMENTO, "
        "SEQUENCIAL_NOTA_ENTRADA, ID_CTE_VIAGEM) VALUES (" +
        std::string(a) + ", 97600)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  const auto contagem = [&](const std::string& sql) { return Numero(sql); };
  // The demo's own cattle orders left aside.
  const auto deste = [](std::vector<double> v) {
    std::erase_if(v, [](double id) { return id < 97500; });
    return v;
  };
  std::vector<double> gado, abastecimentos;
  Pesquisa(Escolhe("Número", 97501, &gado), [&] { d.btnAdicionaOcClick(); });
  EXPECT_EQ(deste(gado), (std::vector<double>{97501, 97503}));
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ID_ORDEM_COMPRA_GADO = 97501"),
            1);
  ASSERT_EQ(d.qryOrdCompAnimais.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(d.qryOrdCompAnimais.FieldByName("VALOR_TOTAL").AsFloat(), 1000);
  gado.clear();
  Pesquisa(Escolhe("Número", 0, &gado), [&] { d.btnAdicionaOcClick(); });
  EXPECT_EQ(deste(gado), (std::vector<double>{97503}));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.btnExcluiOcClick();
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            0);

  Pesquisa(Escolhe("Abastecimento", 11, &abastecimentos),
           [&] { d.btnAdicionaOrdemAbastecimentoClick(); });
  EXPECT_EQ(abastecimentos, (std::vector<double>{11}));
  ASSERT_EQ(d.Q_OrdemAbastecimento.RecordCount(), 1);
  EXPECT_EQ(d.Q_OrdemAbastecimento.FieldByName("ID_CTE_VIAGEM").AsFloat(), 97600);
  // The popup unlinks also while the button is disabled.
  d.btnExcluiOrdemAbastecimento->setEnabled(false);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.btnExcluiOrdemAbastecimentoClick();
  EXPECT_EQ(UltimaMensagem(), "Deseja remover a Ordem de Abastecimento selecionada?");
  EXPECT_TRUE(d.Q_OrdemAbastecimento.IsEmpty());
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            0);
}

// A typed supplier CNPJ and number find invoice 18751 (95003) only while it is neither cancelled
// nor denied: found, it fills the row; not found, the number is emptied and nothing is related.
TEST_F(NotaEntrada, NotaRelacionadaSoAbertaOuFechada) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = 'NE' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  for (const auto& [situacao, achada] :
       {std::pair{"C", false}, {"R", false}, {"F", true}, {"A", true}}) {
    SCOPED_TRACE(situacao);
    Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = :S WHERE SEQUENCIAL_NOTA_ENTRADA = 95003",
         {Variant(situacao)});
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& doc = dynamic_cast<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo&>(*w);
      data::DataSet& q = d.q_DocumentosRelacionados;
      q.FieldByName("CODIGO_FORNECEDOR").SetAsString("23456789000104");
      doc.edt_fornecedor_cliente_neExit();
      q.FieldByName("NUMERO_DOCUMENTO").SetAsString("18751");
      doc.edt_numero_nota_neExit();
      EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), achada ? "18751" : "");
      EXPECT_EQ(q.FieldByName("SERIE").AsString() + "/" + q.FieldByName("ESPECIE").AsString(),
                achada ? "1/NFE" : "/");
      q.Cancel();
      w->close();
    });
    d.b_addDocumentosRelacionadosClick();
    EXPECT_TRUE(runner.Done());
  }
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
