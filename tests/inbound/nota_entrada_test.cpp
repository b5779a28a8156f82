// The inbound invoice forms over the demo database: an invoice entered with items and taxes,
// the refusals of closing and reopening, freight apportioned, costs distributed, closing and
// reopening, a cancelled access key, a divergence written off through the workflow, the
// reclassification webhook failing after the save and the invoice's prints.
#include <QTimer>

#include "framework/db/helpers.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

// 35 (SP), 12/26, the supplier's CNPJ, model 55.
const char* const kChave = "35261223456789000104550010000200011000200010";

std::string Envelope(const std::string& notas) {
  return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
         "<NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_JXQ-IJXQ\"><return>" +
         notas +
         "</return></NS1:ConsultaNotasDestinadasResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
std::string Nota(const std::string& chave, const std::string& situacao) {
  return "<item><chave>" + chave + "</chave><situacao>" + situacao +
         "</situacao><serie>1</serie><nnf>20001</nnf></item>";
}

TEST_F(NotaEntrada, NotaDigitadaComItensEImpostos) {
  // The lines' CFOP, as an item's CFOP is one the table holds.
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 2101");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
      "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'FE', 'E')");
  lista_->FormShow();
  data::Query& q = lista_->Q_Nota_Entrada;
  TF_Nota_Entrada_Detalhe_Novo& d = *lista_->F_Nota_Entrada_Detalhe_Novo;
  d.MainTable = &q;
  q.Insert();
  const double nota = q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "A");
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "M");
  EXPECT_EQ(q.FieldByName("DATA_ENTRADA").AsDateTime().Value, kHoje.Value);
  auto campo = [&](const char* c, const Variant& v) { q.FieldByName(c).SetValue(v); };
  campo("CODIGO_FORNECEDOR", Variant(9002.0));
  campo("NOTA_ENTRADA", Variant("20001"));
  campo("SERIE", Variant("1"));
  campo("ESPECIE", Variant("NFE"));
  campo("DATA_EMISSAO", Variant(TDateTime(kHoje.Value - 1)));
  campo("SEQUENCIAL_CATEGORIA_ENTRADA", Variant(9501.0));
  campo("CODIGO_MODELO_DOCUMENTO", Variant("55"));
  campo("TOTAL_PRODUTOS", Variant(1000.0));
  campo("VALOR_IPI", Variant(50.0));
  campo("FRETE", Variant(30.0));
  campo("DESCONTOS", Variant(12.5));
  d.FormShow();
  data::Query& itens = d.Q_Item_Entrada;
  const struct {
    double material, cfop, quantidade, unitario, total, aliquotaIcms, icms, ipi;
  } linhas[] = {{95001, 2101, 200, 3.2, 640, 12, 76.8, 32}, {95002, 2101, 40, 9, 360, 7, 25.2, 18}};
  for (const auto& l : linhas) {
    itens.Insert();
    itens.FieldByName("CODIGO_MATERIAL").SetAsFloat(l.material);
    itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(l.cfop);
    itens.FieldByName("QUANTIDADE").SetAsFloat(l.quantidade);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(l.unitario);
    itens.FieldByName("VALOR_TOTAL").SetAsFloat(l.total);
    itens.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(l.total);
    itens.FieldByName("ALIQUOTA_ICMS").SetAsFloat(l.aliquotaIcms);
    itens.FieldByName("VALOR_ICMS").SetAsFloat(l.icms);
    itens.FieldByName("VALOR_IPI").SetAsFloat(l.ipi);
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(951);
    // Posted with its codes: ICMS taxed at the line's rate, IPI and PIS/COFINS not taxed.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    itens.FieldByName("ICMS").SetAsFloat(l.aliquotaIcms);
    itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(l.icms);
    itens.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("03");
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("70");
    itens.FieldByName("CODIGO_BASE_CREDITO").SetAsString("02");
    itens.FieldByName("CODIGO_TIPO_CREDITO").SetAsString("101");
    itens.Post();
  }
  d.Grava();
  EXPECT_EQ(dialogs_.Messages().size(), 0u) << UltimaMensagem();
  // 1000 + 30 + 50 - 12.50.
  EXPECT_EQ(Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)}),
            1067.5);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)}),
            2);
  d.b_gera_tributacaoClick();
  // One ICMS line per rate: 640,00 at 12 % = 76,80 and 360,00 at 7 % = 25,20.
  for (auto [aliquota, esperada] : {std::pair{12.0, "640/12/76,8"}, {7.0, "360/7/25,2"}})
    EXPECT_EQ(Valor("SELECT BASE_CALCULO || '/' || ALIQUOTA || '/' || IMPOSTO_CREDITADO FROM "
                    "KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND "
                    "CODIGO_TIPO_IMPOSTO = 1 AND ALIQUOTA = :A",
                    {Variant(nota), Variant(aliquota)})
                  .AsString(),
              esperada);
  EXPECT_EQ(Numero("SELECT IMPOSTO_CREDITADO FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_TIPO_IMPOSTO = 2",
                   {Variant(nota)}),
            50);
  EXPECT_EQ(d.Q_Grid_Tributacao.RecordCount(), 3);

  // The header's exits: the supplier by CNPJ, an inactive one, a company not permitted.
  q.Edit();
  q.FieldByName("CGC_FORNECEDOR").SetAsString("12345678000195");
  entrada::CarregaFornecedor(*conn_, q, true);
  EXPECT_EQ(q.FieldByName("CODIGO_FORNECEDOR").AsFloat(), 9001);
  EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").AsString(), "PECUARIA BOA VISTA LTDA");
  EXPECT_EQ(q.FieldByName("UF_CLIENTE_FORNECEDOR").AsString(), "SP");
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (95001, 'INATIVA', 0)");
  Exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 95001 WHERE CODIGO_FORNECEDOR = 9003");
  q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9003);
  try {
    entrada::CarregaFornecedor(*conn_, q, false);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()),
              "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
              "Entidades! ");
  }
  // The carrier: its name and plate, refused when unknown or of an inactive entity.
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "PLACA_VEICULO, UF_PLACA) VALUES (95001, 'TRANSPORTES RIO CLARO', 'ABC1D23', 'MT')");
  struct Caso {
    double codigo;
    const char* mensagem;
    const char* nome;
  };
  for (const Caso& c : {Caso{95001, "", "TRANSPORTES RIO CLARO"}, Caso{0, "", ""},
                        Caso{95999, "Tranportadora não encontrada ou não cadastrada!", ""}}) {
    q.FieldByName("RAZAO_SOCIAL").SetAsString("ANTIGA");
    q.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(c.codigo);
    try {
      entrada::SaidaTransportadora(*conn_, q);
      EXPECT_STREQ(c.mensagem, "") << c.codigo;
      EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), c.nome);
    } catch (const entrada::ERecusaNota& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
  q.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetAsFloat(95001);
  entrada::SaidaTransportadora(*conn_, q);
  EXPECT_EQ(q.FieldByName("PLACA_VEICULO").AsString(), "ABC1D23");
  EXPECT_EQ(q.FieldByName("UF_PLACA").AsString(), "MT");
  Exec(
      "UPDATE KAPRO_VEN.TRANSPORTADORA SET ID_ENTIDADE = 95001 WHERE SEQUENCIAL_TRANSPORTADORA "
      "= 95001");
  try {
    entrada::SaidaTransportadora(*conn_, q);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()),
              "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o "
              "Cadastro de Entidades! ");
  }
  // The freight's cities by code; an unknown one leaves the name empty, without a word.
  q.FieldByName("ORIGEM_FRETE").SetAsFloat(3001);
  q.FieldByName("DESTINO_FRETE").SetAsFloat(95999);
  q.FieldByName("CID_DEST_DESC").SetAsString("ANTIGA");
  entrada::SaidaCidadeFrete(*conn_, q, "ORIGEM_FRETE", "CID_ORIG_DESC");
  entrada::SaidaCidadeFrete(*conn_, q, "DESTINO_FRETE", "CID_DEST_DESC");
  EXPECT_EQ(q.FieldByName("CID_ORIG_DESC").AsString(), "Chapecó");
  EXPECT_TRUE(q.FieldByName("CID_DEST_DESC").IsNull());
  q.FieldByName("CODIGO_EMPRESA").SetAsFloat(77);
  EXPECT_THROW(entrada::SaidaEmpresa(*conn_, q), entrada::ERecusaNota);
  EXPECT_TRUE(q.FieldByName("CODIGO_EMPRESA").IsNull());
  q.Cancel();
  // The category decides the issuer kind and the pages.
  TF_Nota_Entrada_Detalhe_Novo& frete = Abre(95004);
  EXPECT_TRUE(frete.PageControl1->isTabVisible(frete.PageControl1->indexOf(frete.TabSheetFrete)));
  EXPECT_TRUE(frete.PageControl1->isTabVisible(frete.PageControl1->indexOf(frete.tbsTransporte)));
  lista_->Q_Nota_Entrada.Cancel();
  TF_Nota_Entrada_Detalhe_Novo& compra = Abre(95001);
  EXPECT_FALSE(
      compra.PageControl1->isTabVisible(compra.PageControl1->indexOf(compra.TabSheetFrete)));
  EXPECT_FALSE(
      compra.PageControl1->isTabVisible(compra.PageControl1->indexOf(compra.tbsTransporte)));
  lista_->Q_Nota_Entrada.Cancel();

  // A customer's return names the client, and is stored without a supplier.
  TF_Nota_Entrada_Detalhe_Novo& devolucao = Abre(95005);
  EXPECT_FALSE(devolucao.DBEdit1->isEnabled());
  devolucao.Grava();
  EXPECT_EQ(UltimaMensagem(), "");
  lista_->Q_Nota_Entrada.Edit();
  lista_->Q_Nota_Entrada.FieldByName("CODIGO_CLIENTE").Clear();
  EXPECT_THROW(devolucao.Grava(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Informe o Cliente para prosseguir com o cadastro da Nota de Entrada");
  lista_->Q_Nota_Entrada.Cancel();
}

TEST_F(NotaEntrada, ListaNovaExclusaoECancelamento) {
  lista_->FormShow();
  data::Query& q = lista_->Q_Nota_Entrada;
  // Open, with divergences and with warnings by default; closed ones when asked.
  EXPECT_EQ(q.RecordCount(), 6);
  lista_->CkbFechadas->setChecked(true);
  lista_->B_PesquisaClick();
  EXPECT_EQ(q.RecordCount(), 7);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(95003.0)}));
  EXPECT_EQ(q.FieldByName("DESCRICAO_SITUACAO").AsString(), "DIVERGÊNCIAS");
  // A new invoice needs a company.
  lista_->Combo_Empresa->SetItemIndex(lista_->Combo_Empresa->findText("<Todas>"));
  EXPECT_THROW(lista_->B_NovoClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Empresa não foi selecionada.");
  // An invoice with a delivered purchase order is not deleted.
  dialogs_.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(lista_->B_ExcluiClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE "
            "COMPRA ANTES DE EXCLUIR A NOTA");
  EXPECT_EQ(Situacao(95003), "D");
  // Cancelling asks and reopens the list on the invoice.
  dialogs_.Answer(ui::ModalResult::Yes);
  lista_->b_cancela_notaClick();
  EXPECT_EQ(Situacao(95003), "C");
  EXPECT_EQ(q.FieldByName("DESCRICAO_SITUACAO").AsString(), "CANCELADA");
}

// The inbox's search bar: a document number, a refused text, an access key (any situation and
// period, the situation boxes disabled meanwhile) on the invoices and on the received documents;
// the list's "MDe" column; positioning a Multi CTe row on its invoice or document keeps the bar.
TEST_F(NotaEntrada, PesquisaDaCaixaDeEntrada) {
  const std::string chave = "35261223456789000104550010000186901000186904";
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = '" + chave +
       "' WHERE SEQUENCIAL_NOTA_ENTRADA = 95002");
  Exec(
      "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
      "DATA_EVENTO, EVENTO) VALUES (95001, '" +
      chave + "', SYSDATE, '1')");
  lista_->FormShow();
  data::Query& q = lista_->Q_Nota_Entrada;
  lista_->ComboCampo->SetItemIndex(0);
  lista_->ComboCampoCloseUp();
  EXPECT_EQ(lista_->ComboOperador->currentText().toStdString(), "=");
  lista_->Word_Search->SetText("18751");
  lista_->btnLocalizaClick();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95003);
  lista_->Word_Search->SetText("18A");
  lista_->btnLocalizaClick();
  EXPECT_EQ(UltimaMensagem(), "Conteúdo digitado é inválido para pesquisar o campo \"Documento\".");
  EXPECT_EQ(q.RecordCount(), 1);
  // "Código Emitente" names the supplier beside the code and offers its search.
  lista_->ComboCampo->SetItemIndex(2);
  lista_->ComboCampoCloseUp();
  EXPECT_FALSE(lista_->btnPesquisaEmitente->isHidden());
  lista_->Word_Search->SetText("77001");
  lista_->Word_SearchExit();
  EXPECT_EQ(lista_->lbEmitente->text().toStdString(), "LATICINIOS SERRA AZUL LTDA");
  // "Nome Emitente" searches by containing.
  lista_->ComboCampo->SetItemIndex(4);
  lista_->ComboCampoCloseUp();
  EXPECT_EQ(lista_->ComboOperador->currentText().toStdString(), "Contendo");
  EXPECT_TRUE(lista_->btnPesquisaEmitente->isHidden());
  EXPECT_EQ(lista_->lbEmitente->text().toStdString(), "");
  // The closed invoice by its key, typed with separators.
  lista_->ComboCampo->SetItemIndex(1);
  lista_->ComboCampoCloseUp();
  lista_->Word_Search->SetText("3526 1223.4567-8900");
  lista_->ComboOperador->SetItemIndex(1);  // "Iniciado"
  EXPECT_FALSE(lista_->CkbAbertas->isEnabled());
  lista_->btnLocalizaClick();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95002);
  EXPECT_EQ(q.FieldByName("ULTIMO_EVENTO").AsString(), "Confirmação da Operação");
  // The received documents by key.
  lista_->pgPrincipal->setCurrentIndex(1);
  lista_->ComboOperador->SetItemIndex(3);
  lista_->Word_Search->SetText("35261223456789000104550010000045681629470153");
  lista_->btnLocalizaClick();
  ASSERT_EQ(lista_->PaginaXml->RxImportaXML.RecordCount(), 1);
  EXPECT_EQ(lista_->PaginaXml->RxImportaXML.FieldByName("NNF").AsString(), "4568");
  // Positioning: a closed invoice is found on its page, a key without invoice on the received
  // documents; the bar keeps what the clerk had typed.
  lista_->Word_Search->SetText("");
  EXPECT_TRUE(lista_->CkbAbertas->isEnabled());
  lista_->PosicionaInconsistencia(chave, 95002, "F");
  EXPECT_EQ(lista_->pgPrincipal->currentIndex(), 0);
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95002);
  EXPECT_EQ(lista_->Word_Search->Text(), "");
  lista_->PosicionaInconsistencia("35261223456789000104550010000045671381502742", 0, "");
  EXPECT_EQ(lista_->pgPrincipal->currentIndex(), 1);
  ASSERT_EQ(lista_->PaginaXml->RxImportaXML.RecordCount(), 1);
  EXPECT_EQ(lista_->PaginaXml->RxImportaXML.FieldByName("NNF").AsString(), "4567");
  EXPECT_EQ(lista_->ComboCampo->ItemIndex(), 1);
  EXPECT_EQ(lista_->ComboOperador->ItemIndex(), 3);
}

// The company's own inbound NF-e (a category that prints it, the company on NF-e): species and
// series of the raw material's parameters, origin "D", and the number of the company's NF-e
// counter of that series, past the own invoices already in it; shown first, drawn at the save.
TEST_F(NotaEntrada, NotaPropriaNumeradaPeloContador) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET SERIE_MATERIA_PRIMA = '7', ESPECIE_MATERIA_PRIMA = 'NFe' "
      "WHERE CODIGO_EMPRESA = 1");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SERIE = '7', ORIGEM = 'D', NOTA_ENTRADA = '41' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95002");
  data::Query& q = lista_->Q_Nota_Entrada;
  lista_->AtualizaConsulta(95001);
  const auto nova = [&] {
    q.Insert();
    q.FieldByName("CODIGO_EMPRESA").SetAsFloat(1);
    q.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").SetAsFloat(9501);
    return entrada::SaidaCategoria(*conn_, q);
  };
  const entrada::EfeitosCategoria e = nova();
  // Without NF-e the number stays typed.
  EXPECT_FALSE(entrada::NumeracaoPropria(*conn_, q, e, false));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "M");
  ASSERT_TRUE(entrada::NumeracaoPropria(*conn_, q, e, true));
  EXPECT_EQ(q.FieldByName("SERIE").AsString() + "|" + q.FieldByName("ESPECIE").AsString() + "|" +
                q.FieldByName("ORIGEM").AsString() + "|" + q.FieldByName("NOTA_ENTRADA").AsString(),
            "7|NFe|D|42");
  entrada::NumeroPropriaNaGravacao(*conn_, q);
  EXPECT_EQ(q.FieldByName("NOTA_ENTRADA").AsString(), "42");
  q.Cancel();
  // The next one after the number drawn.
  entrada::NumeracaoPropria(*conn_, q, nova(), true);
  entrada::NumeroPropriaNaGravacao(*conn_, q);
  EXPECT_EQ(q.FieldByName("NOTA_ENTRADA").AsString(), "43");
  q.Cancel();
  // A rural producer's category: the producer's series and species, numbered by the rural
  // producer's counter of series 920 (new, so its first number), not the company's.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET NFE_PRODUTOR_RURAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET SERIE_NFE_ENT_PRODUTOR_RURAL = '920', "
      "ESPECIE_NFE_ENT_PRODUTOR_RURAL = 'NFP' WHERE CODIGO_EMPRESA = 1");
  const entrada::EfeitosCategoria rural = nova();
  EXPECT_TRUE(rural.ProdutorRural);
  // The category alone gives the producer's species and series.
  EXPECT_EQ(q.FieldByName("SERIE").AsString() + "|" + q.FieldByName("ESPECIE").AsString(),
            "920|NFP");
  ASSERT_TRUE(entrada::NumeracaoPropria(*conn_, q, rural, true));
  entrada::NumeroPropriaNaGravacao(*conn_, q);
  EXPECT_EQ(q.FieldByName("SERIE").AsString() + "|" + q.FieldByName("ESPECIE").AsString() + "|" +
                q.FieldByName("NOTA_ENTRADA").AsString(),
            "920|NFP|1");
  q.Cancel();
  EXPECT_EQ(conn_
                ->SelectValue("SELECT TIPO || '|' || ULTIMO_NUMERO FROM KAPRO_MAT.NUMERACAO_NFE "
                              "WHERE CODIGO_EMPRESA = 1 AND SERIE = '920'")
                .AsString(),
            "NSP|1");
}

// The list's "e&Doc" on an invoice without an NF-e of its own tells so; "Exportar para Excel"
// writes the grid's rows to the file chosen.
TEST_F(NotaEntrada, EDocEExportacaoDaLista) {
  lista_->AtualizaConsulta(95001);
  ASSERT_TRUE(lista_->Q_Nota_Entrada.FieldByName("ID_NOTA_FISCAL").IsNull());
  lista_->BtneDocClick();
  EXPECT_EQ(UltimaMensagem(),
            "Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!");
  const std::filesystem::path arquivo = std::filesystem::path(::testing::TempDir()) /
                                        ("notas-" + std::to_string(::getpid()) + ".xlsx");
  std::filesystem::remove(arquivo);
  dialogs_.AnswerFile(arquivo.string());
  lista_->btn_ExportaExcelNotaEntradaClick();
  EXPECT_GT(std::filesystem::file_size(arquivo), 0u);
  std::filesystem::remove(arquivo);
}

TEST_F(NotaEntrada, FechamentoEReaberturaRecusados) {
  struct Caso {
    const char* nome;
    double nota;
    bool reabre;
    const char* prepara;
    const char* mensagem;
    const char* desfaz;
  };
  const Caso casos[] = {
      {"API contábil", 95001, false,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTACAO_QUORVANE_API = 'X' WHERE "
       "SEQUENCIAL_NOTA_ENTRADA = 95001",
       "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção "
       "utilizar o cadastro de Manutenção Nota Entrada! ",
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTACAO_QUORVANE_API = NULL"},
      {"sem emissão", 95001, false,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = NULL WHERE SEQUENCIAL_NOTA_ENTRADA = "
       "95001",
       "Data de Emissão deve ser preenchida! ",
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = DATA_ENTRADA WHERE "
       "SEQUENCIAL_NOTA_ENTRADA = 95001"},
      {"gerada pelo sistema", 95002, true,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ORIGEM = 'A' WHERE SEQUENCIAL_NOTA_ENTRADA = 95002",
       "Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. "
       "Por favor Verifique.",
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ORIGEM = 'M'"},
      {"devolução sem regra financeira", 95005, false,
       "UPDATE KAPRO_MAT.NOTA_ENTRADA SET REGRA_FINANCEIRA_DEVOLUCAO = NULL WHERE "
       "SEQUENCIAL_NOTA_ENTRADA = 95005; INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV "
       "(ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA) VALUES (95001, 1, "
       "95005)",
       "Atenção! Para continuar escolha a Regra Financeira na aba Dados!",
       "DELETE FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 95001"},
      {"títulos aprovados", 95002, true,
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1; UPDATE KAPRO_FIN.TITULO_PAGAR SET "
       "SITUACAO_APROVACAO = 'A' WHERE SEQUENCIAL_TITULO_PAGAR = 95001; UPDATE "
       "KAPRO_FIN.ESPECIE_TITULO SET NECESSITA_APROVACAO = 0 WHERE SEQUENCIAL_ESPECIE_TITULO = "
       "9101",
       "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o "
       "cancelamento da aprovação para depois reabrir a nota!",
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 0; UPDATE KAPRO_FIN.ESPECIE_TITULO SET "
       "NECESSITA_APROVACAO = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = 9101"},
      {"títulos aprovados, a espécie pede aprovação e o criador aprova", 95002, true,
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1; UPDATE KAPRO_FIN.PARAMETROS SET "
       "PERMITE_APROVACAO_CRIADOR = 1 WHERE CODIGO_EMPRESA = 1",
       "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o "
       "cancelamento da aprovação para depois reabrir a nota!",
       "UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 0"},
      // Inventory 95901 of warehouse 951 counts the two invoices' materials; their categories
      // do not move stock.
      {"inventário contado depois da entrada", 95001, false,
       "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ATUALIZA_ESTOQUE_ENTRADA = 'N'; INSERT INTO "
       "KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO) VALUES "
       "(95901, 'CAIXA', 95001, 95901); INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, "
       "CODIGO_MATERIAL, SEQUENCIAL_PRODUTO) VALUES (95902, 'ETIQUETA', 95003, 95902); INSERT "
       "INTO KAPRO_PCP.PARAMETROS (CODIGO_EMPRESA, UTILIZA_DATA_BASE_INVENTARIO) VALUES (1, 0); "
       "INSERT INTO KAPRO_PCP.INVENTARIO (ID_INVENTARIO, CODIGO_ALMOXARIFADO, SITUACAO, "
       "DATA_FIM_CONTAGEM) VALUES (95901, 951, 2, TRUNC(SYSDATE) + 1); INSERT INTO "
       "KAPRO_PCP.INVENTARIO_PRODUTO (ID_INVENTARIO_PRODUTO, ID_INVENTARIO, SEQUENCIAL_PRODUTO) "
       "VALUES (95901, 95901, 95901); INSERT INTO KAPRO_PCP.INVENTARIO_PRODUTO "
       "(ID_INVENTARIO_PRODUTO, ID_INVENTARIO, SEQUENCIAL_PRODUTO) VALUES (95902, 95901, 95902)",
       "Atenção! Não é possível Fechar a Nota pois existe o Inventário 95901 finalizado com data "
       "posterior a data de Entrada da Nota.",
       "UPDATE KAPRO_PCP.PARAMETROS SET UTILIZA_DATA_BASE_INVENTARIO = 1; UPDATE "
       "KAPRO_PCP.INVENTARIO SET DATA_BASE_ESTOQUE = (SELECT DATA_ENTRADA FROM "
       "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95002)"},
      // By the stock base date: one on the very entry date forbids the reopening.
      {"inventário na data de entrada", 95002, true, "",
       "Atenção! Não é possível Reabrir a Nota pois existe o Inventário 95901 finalizado com "
       "data posterior a data de Entrada da Nota.",
       "UPDATE KAPRO_PCP.INVENTARIO SET SITUACAO = 1; UPDATE "
       "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ATUALIZA_ESTOQUE_ENTRADA = 'S'"},
      {"apuração de ICMS fechada", 95002, true,
       "INSERT INTO KAPRO_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, DATA_INICIAL, "
       "DATA_FINAL, DATA_FECHAMENTO) VALUES (1, 1, TRUNC(SYSDATE) - 60, TRUNC(SYSDATE) + 1, "
       "SYSDATE); INSERT INTO KAPRO_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, "
       "DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO) VALUES (2, 2, TRUNC(SYSDATE) - 60, "
       "TRUNC(SYSDATE) + 1, SYSDATE)",
       "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está "
       "fechada. Por favor, reabra a apuração para prosseguir com a reabertura da Nota!",
       "INSERT INTO KAPRO_FIS.APURACAO_PIS_COFINS (ID_APURACAO_PIS_COFINS, CODIGO_EMPRESA, "
       "DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO) VALUES (1, 1, TRUNC(SYSDATE) - 60, "
       "TRUNC(SYSDATE) + 1, SYSDATE)"},
      {"apurações fechadas", 95002, true, "",
       "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período "
       "já estão fechadas. Por favor, reabra as apurações para prosseguir com a reabertura da "
       "Nota!",
       "DELETE FROM KAPRO_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1"},
      {"apuração de PIS/COFINS fechada", 95002, true, "",
       "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está "
       "fechada. Por favor, reabra a apuração para prosseguir com a reabertura da Nota!",
       // Left open, the period no longer forbids it (the reopening below).
       "UPDATE KAPRO_FIS.APURACAO_PIS_COFINS SET DATA_FECHAMENTO = NULL"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto executa = [&](const std::string& sql) {
      for (size_t inicio = 0; inicio < sql.size();) {
        const size_t fim = sql.find("; ", inicio);
        Exec(sql.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        inicio = fim == std::string::npos ? sql.size() : fim + 2;
      }
    };
    executa(c.prepara);
    const std::string antes = Situacao(c.nota);
    entrada::ContextoFechamento ctx;
    try {
      c.reabre ? entrada::ReabreNota(*conn_, c.nota, ctx) : entrada::FechaNota(*conn_, c.nota, ctx);
      ADD_FAILURE() << "not refused";
    } catch (const entrada::ERecusaNota& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
    EXPECT_EQ(Situacao(c.nota), antes);
    executa(c.desfaz);
  }
  // A level over an advance of the invoice is not a level over its titles.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1");
  Exec("INSERT INTO KAPRO_GER.TIPO_ALCADA (ID_TIPO_ALCADA, DESCRICAO) VALUES (1, 'PAGAMENTOS')");
  Exec("INSERT INTO KAPRO_GER.ALCADA (ID_ALCADA, ID_TIPO_ALCADA) VALUES (1, 1)");
  Exec(
      "INSERT INTO KAPRO_GER.ALCADA_HIERARQUIA (ID_ALCADA_HIERARQUIA, ID_ALCADA, "
      "CODIGO_FUNCIONARIO, TIPO) VALUES (1, 1, 1, 'A')");
  Exec(
      "UPDATE KAPRO_FIN.ESPECIE_TITULO SET ID_TIPO_ALCADA = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = "
      "9102");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ESPECIE_TITULO, "
      "ORIGEM) SELECT 95099, CODIGO_EMPRESA, CODIGO_FORNECEDOR, 'ADT-1', 95002, 9102, 'A' FROM "
      "KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 95001");
  try {
    entrada::ReabreNota(*conn_, 95002, {});
    ADD_FAILURE() << "reopened with a level over the advance only";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()),
              "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor "
              "efetue o cancelamento da aprovação para depois reabrir a nota!");
  }
  Exec("DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 95099");
  // With an approving level over the titles the creator reopens.
  Exec(
      "UPDATE KAPRO_FIN.ESPECIE_TITULO SET ID_TIPO_ALCADA = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = "
      "9101");
  EXPECT_EQ(entrada::ReabreNota(*conn_, 95002, {}).Situacao, "A");
  EXPECT_EQ(Situacao(95002), "A");
}

// The refresh after an XML import: the list holds the saved invoice, whatever its date, and the
// change command opens it as an imported one.
TEST_F(NotaEntrada, NotaImportadaAbertaPelaLista) {
  bool aberta = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95001);
    EXPECT_TRUE(lista_->NotaImportada);
    EXPECT_EQ(lista_->Q_Nota_Entrada.RecordCount(), 1);
    aberta = true;
    ui::CloseWindow(w);
  });
  lista_->AbreNotaImportada(95001);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(aberta);
}

// The single-invoice print dialog previews the list's current invoice with its items.
TEST_F(NotaEntrada, ImpressaoDaNotaCorrente) {
  RelatorioNotaEntradaUnica nota(*conn_, 95001);
  ASSERT_EQ(nota.Prepare(), 1);
  const std::string texto = nota.Pages()[0].Text();
  for (const char* esperado : {"18734", "CAIXA DE PAPELAO 60X40", "2.000,0000", "3,20", "6.400,00",
                               "FILME PLASTICO TERMOENCOLHIVEL", "250,0000", "8,20", "2.050,00",
                               "Produtos 8.450,00  IPI 422,50  Frete 0,00  Descontos 0,00  Total "
                               "8.872,50"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  lista_->AtualizaConsulta(95001);
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) {
    auto* f = dynamic_cast<TF_Rel_Nota_Entrada_Unica*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->B_Visualiza->isEnabled());
    w->close();
  });
  lista_->BtnImprime1Click();
  EXPECT_TRUE(runner.Done());
}

// "Ativa Nota de Entrada Unificada" off: the list refuses with its message, lists nothing and
// closes once shown; the demo's setting without a value lets it work.
TEST_F(NotaEntrada, ListaRecusadaComNotaEntradaUnificadaDesligada) {
  EXPECT_TRUE(lista_->vAtivaCadNotaEntrada);
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_NOTA_ENTRADA_UNIFICADA = 0");
  TF_Nota_Entrada_Novo lista(*conn_);
  EXPECT_FALSE(lista.vAtivaCadNotaEntrada);
  EXPECT_EQ(UltimaMensagem(),
            "É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro "
            "\"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!\" ");
  lista.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(lista.isVisible());
  EXPECT_FALSE(lista.Q_Nota_Entrada.Active());
}

// A new row's series by the company's own country (598 starts with "A"), whatever country the
// installation is set to.
TEST_F(NotaEntrada, SerieDaNovaNotaPeloPaisDaEmpresa) {
  Exec("INSERT INTO KAPRO_FIS.PAIS (ID_PAIS, CODIGO_PAIS, NOME) VALUES (95598, '598', 'PAIS A')");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 55");
  Exec("UPDATE KAPRO_FIS.EMPRESA SET ID_PAIS = 95598 WHERE CODIGO_EMPRESA = 1");
  lista_->FormShow();
  data::Query& q = lista_->Q_Nota_Entrada;
  q.Append();
  EXPECT_EQ(q.FieldByName("SERIE").AsString(), "A");
  EXPECT_EQ(q.FieldByName("CODIGO_PAIS").AsString(), "598");
  q.Cancel();
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 598");
  Exec("UPDATE KAPRO_FIS.EMPRESA SET ID_PAIS = NULL WHERE CODIGO_EMPRESA = 1");
  q.Append();
  EXPECT_TRUE(q.FieldByName("SERIE").IsNull());
  q.Cancel();
}

// The Multi CTe page only with the company's integration, the analysis states only with its
// divergence console; the first listed invoice's company gives the inbound flow.
TEST_F(NotaEntrada, PaginasEEstadosPelosParametrosDaEmpresa) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 0, FLUXO_ENTRADA = 'S'");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 0");
  {
    TF_Nota_Entrada_Novo lista(*conn_);
    lista.FormShow();
    EXPECT_FALSE(lista.pgPrincipal->isTabVisible(2));
    EXPECT_FALSE(lista.ChkAgAnalise->isVisibleTo(&lista));
    EXPECT_EQ(lista.vFluxoEntrada, "S");
  }
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 1");
  TF_Nota_Entrada_Novo lista(*conn_);
  lista.FormShow();
  EXPECT_TRUE(lista.pgPrincipal->isTabVisible(2));
  EXPECT_TRUE(lista.ChkAgAnalise->isVisibleTo(&lista));
  EXPECT_TRUE(lista.ChkAnalisado->isVisibleTo(&lista));
}

// A closed invoice posted with an occurrence report takes the report out of the open ones,
// unless its category makes the company issue the invoice itself.
TEST_F(NotaEntrada, NotaFechadaGravadaBaixaOBoletim) {
  Exec(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, "
      "OPERACAO, SITUACAO) VALUES (95901, 1, 'I', 'A')");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_BOLETIM_OCORRENCIA_DEV = 95901 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95002");
  const auto boletim = [&] {
    return Valor(
               "SELECT SITUACAO FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE "
               "ID_BOLETIM_OCORRENCIA_DEV = 95901")
        .AsString();
  };
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT SEQUENCIAL_CATEGORIA_ENTRADA FROM "
      "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95002)");
  lista_->AtualizaConsulta(95002);
  ASSERT_EQ(lista_->Q_Nota_Entrada.FieldByName("DESCRICAO_SITUACAO").AsString(), "FECHADA");
  entrada::AposGravarNota(*conn_, lista_->Q_Nota_Entrada);
  EXPECT_EQ(boletim(), "A");
  Exec("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 0");
  lista_->AtualizaConsulta(95002);
  entrada::AposGravarNota(*conn_, lista_->Q_Nota_Entrada);
  EXPECT_EQ(boletim(), "I");
}

TEST_F(NotaEntrada, FreteRateadoECustosDistribuidos) {
  TF_Nota_Entrada_Detalhe_Novo& frete = Abre(95004);
  frete.b_rateia_freteClick();
  // 640 over products of 8450 and 1800: 527.61 and what is left.
  EXPECT_EQ(Numero("SELECT VALOR_FRETE FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
                   "ID_FRETE_NOTA_ENTRADA = 95001"),
            527.61);
  EXPECT_EQ(Numero("SELECT VALOR_FRETE FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
                   "ID_FRETE_NOTA_ENTRADA = 95002"),
            112.39);
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95004 AND ORIGEM = 'A' AND CODIGO_OBJETO_CUSTO = "
                   "9102"),
            640);
  // A link to an invoice entered two days before the freight invoice is asked for.
  data::Query& links = frete.Q_Frete_Nota;
  const int antes = links.RecordCount();
  const TDateTime hoje = DateOf(DataServidor(*conn_));
  const std::string pergunta = "A nota entrada 775 a qual irá fazer o rateio possui data entrada " +
                               FormatDateTime("dd/mm/yyyy", hoje - 2) +
                               " diferente da nota do frete " + FormatDateTime("dd/mm/yyyy", hoje) +
                               ", deseja prosseguir ?";
  for (const ui::ModalResult resposta : {ui::ModalResult::No, ui::ModalResult::Yes}) {
    links.Insert();
    links.FieldByName("SEQUENCIAL_NOTA_RATEADA").SetAsFloat(95005);
    dialogs_.Answer(resposta);
    try {
      links.Post();
      EXPECT_EQ(resposta, ui::ModalResult::Yes);
    } catch (const EAbort&) {
      EXPECT_EQ(resposta, ui::ModalResult::No);
      links.Cancel();
    }
    EXPECT_EQ(UltimaMensagem(), pergunta);
  }
  EXPECT_EQ(links.RecordCount(), antes + 1);
  // A link goes only when confirmed.
  auto gravados = [&] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95004");
  };
  frete.GravaEAltera();
  const double ligados = gravados();
  for (const ui::ModalResult resposta : {ui::ModalResult::No, ui::ModalResult::Yes}) {
    dialogs_.Answer(resposta);
    frete.b_exclui_freteClick();
    EXPECT_EQ(UltimaMensagem(), "Deseja excluir registro?");
    EXPECT_EQ(gravados(), ligados - (resposta == ui::ModalResult::Yes ? 1 : 0));
  }

  Exec("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = TRUNC(SYSDATE) - 30");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& c = d.Q_DistribuicaoCusto;
  c.Insert();
  c.FieldByName("VALOR").SetAsFloat(1000);
  c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9101);
  c.Post();
  d.Grava();
  d.PageControl1->SetActivePage(d.TabSheetCusto);
  // The system's row takes what the typed one leaves.
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'A'"),
            7872.5);
  EXPECT_EQ(d.Q_DistribuicaoCusto.RecordCount(), 2);
  EXPECT_EQ(d.L_Distribuir->text().toStdString(), "0,00");
  // The system's row cannot be deleted by hand.
  ASSERT_TRUE(c.Locate("ORIGEM", {Variant("A")}));
  d.b_ExcluiCustoClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            2);
}

TEST_F(NotaEntrada, FechaEReabre) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.b_conferir_notaClick();
  EXPECT_EQ(Situacao(95001), "F");
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("DESCRICAO_SITUACAO").AsString(), "FECHADA");
  EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Reabrir Nota");
  EXPECT_EQ(d.Tipo_Operacao, "I");
  EXPECT_FALSE(d.b_add_item->isEnabled());
  d.b_conferir_notaClick();
  EXPECT_EQ(Situacao(95001), "A");
  EXPECT_EQ(d.Tipo_Operacao, "D");
  EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Fechar Nota");
  // Saving with a changed number closes the invoice and writes one audit line.
  lista_->Q_Nota_Entrada.FieldByName("NOTA_ENTRADA").SetAsString("18735");
  d.B_GravaClick();
  EXPECT_EQ(Situacao(95001), "F");
  EXPECT_EQ(Valor("SELECT OBSERVACAO FROM KAPRO.LOG_KAPRO WHERE FORM = 'F_Nota_Entrada_Detalhe'")
                .AsString(),
            "(Alteração) Numero Antigo da Nota: 18734 - Numero Novo da Nota: 18735 - Usuário: "
            "DEMO - Data: 19/12/2026");

  // Items below the products (so also, with their taxes, below the invoice total): obligatory
  // divergences, the conference comes to the front and the divergence list is shown.
  TF_Nota_Entrada_Detalhe_Novo& div = Abre(95003);
  ui::ModalRunner runner;
  int linhas = -1;
  runner.Then([&](QWidget* w) {
    auto* lista = dynamic_cast<TF_Consulta_Divergencia_Detalhe_Novo*>(w);
    ASSERT_NE(lista, nullptr);
    linhas = lista->DBGrid1->Model()->rowCount();
    lista->Close();
  });
  div.b_conferir_notaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(linhas, 3);
  EXPECT_EQ(Situacao(95003), "D");
  EXPECT_EQ(div.EnviaWebHooks, "N");
  EXPECT_EQ(div.PageControl1->ActivePage(), div.TabSheetConferencia);
  EXPECT_EQ(div.Q_Compra.RecordCount(), 3);
  // A divergence written off stays written off when the invoice is validated again.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 5000 WHERE SEQUENCIAL_NOTA_ENTRADA = "
      "95003");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'R' WHERE TIPO = 'A' AND "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  entrada::ContextoFechamento ctx;
  const entrada::ResultadoFechamento r = entrada::FechaNota(*conn_, 95003, ctx);
  EXPECT_EQ(r.Situacao, "F");
  EXPECT_EQ(r.EnviaWebHooks, "S");

  // Leaving an invoice with divergences asks first; "No" keeps the form open.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'D' WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& aberta = Abre(95001);
  dialogs_.Answer(ui::ModalResult::No);
  ui::CloseAction acao = ui::CloseAction::caHide;
  aberta.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caNone);
  EXPECT_EQ(UltimaMensagem(),
            "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?");
  EXPECT_TRUE(aberta.Q_Item_Entrada.Active());
}

// The database's check of the items against the header: the items' merchandise before their
// discount against the products and services; IPI and ICMS ST in the item totals do not count.
TEST_F(NotaEntrada, ItensConferemComProdutosEServicos) {
  struct Caso {
    const char* nome;
    double mercadoria, desconto, total, produtos, servicos;
    bool diverge;
  } casos[] = {
      {"IPI e ST no total do item", 5000, 0, 5650, 5000, 0, false},
      {"desconto do item", 4800, 200, 4800, 5000, 0, false},
      {"serviço sem produtos", 900, 0, 900, 0, 900, false},
      {"mercadoria abaixo dos produtos", 4800, 0, 5000, 5000, 0, true},
      {"diferença de um centavo", 4999.99, 0, 4999.99, 5000, 0, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = :M, VALOR_DESCONTO_ITEM = :D, "
        "VALOR_TOTAL = :T WHERE SEQUENCIAL_NOTA_ENTRADA = 95003",
        {Variant(c.mercadoria), Variant(c.desconto), Variant(c.total)});
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = :P, VALOR_SERVICO = :S WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95003",
        {Variant(c.produtos), Variant(c.servicos)});
    Exec("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(95003); END;");
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95003 AND TIPO_DIVERGENCIA = 'IT'"),
              c.diverge ? 1 : 0);
  }
}

// The items with their IPI, ST, freight and other expenses, less the invoice discount's
// shares, against the invoice total: more than a cent apart is an obligatory divergence.
TEST_F(NotaEntrada, ItensComImpostosConferemComOTotal) {
  struct Caso {
    const char* nome;
    double total;
    bool diverge;
  } casos[] = {
      // 4800 + IPI 240 + ST 36 + freight 50 + expenses 30 - discount share 16 = 5140.
      {"confere", 5140, false},
      {"um centavo", 5140.01, false},
      {"dois centavos", 5139.98, true},
      {"total 10,00 acima", 5150, true},
  };
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 4800, VALOR_IPI = 240, VALOR_ICMS_ST "
      "= 36, VALOR_FRETE = 50, DESPESAS_ACESSORIAS = 30, DESCONTO_NOTA = 16 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = :T WHERE SEQUENCIAL_NOTA_ENTRADA = 95003",
        {Variant(c.total)});
    Exec("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(95003); END;");
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95003 AND TIPO_DIVERGENCIA = 'VT' AND TIPO = 'O'"),
              c.diverge ? 1 : 0);
  }
}

TEST_F(NotaEntrada, ChaveCanceladaRecusada) {
  teste::ServicoFalso servico;
  const std::string endereco = servico.Endereco();
  const std::string porta = endereco.substr(endereco.rfind(':') + 1);
  Exec("DELETE FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1");
  Exec(
      "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, "
      "XML_USUARIO, XML_SENHA, EDOC_DELIMITADOR) VALUES (1, 'http://127.0.0.1', " +
      porta + ", 'FRIGO', 'edoc', 'se;nha&x', '|')");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET CONSULTA_CHAVE_ACESSO_SEFAZ = 1");
  servico.Responde("POST", "/XmlDbWS.dll/soap/IJXQ", {200, Envelope(Nota(kChave, "CANCELADA"))});
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.ServicosSefaz = entrada::ServicosReais(endereco);
  lista_->Q_Nota_Entrada.FieldByName("CHAVE_ACESSO_NFE").SetAsString(kChave);
  // Leaving the key edit consults it; leaving it again unchanged does not.
  d.DBEdit_ChaveAcessoNFeExit();
  d.DBEdit_ChaveAcessoNFeExit();
  EXPECT_EQ(UltimaMensagem(),
            "Não é permitido gravar essa Nota pois ela se encontra CANCELADA na SEFAZ! Por favor, "
            "verifique!");
  EXPECT_EQ(d.ChaveSefaz.ErroChaveAcessoSefaz, "CANCELADA");
  EXPECT_EQ(d.LblResultadoSefaz->text().toStdString(), "Nota Cancelada na SEFAZ!");
  const auto pedidos = servico.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Cabecalho("SOAPAction"), "\"urn:U_JXQ-IJXQ#ConsultaNotasDestinadas\"");
  EXPECT_NE(pedidos[0].Corpo.find("<customwhere xsi:type=\"xsd:string\"> chave like '" +
                                  std::string(kChave) + "'</customwhere>"),
            std::string::npos);
  EXPECT_NE(pedidos[0].Corpo.find("<datainicial xsi:type=\"xsd:string\">16/12/2026</datainicial>"),
            std::string::npos);
  // The save refuses the cancelled key and stores nothing.
  EXPECT_THROW(d.Grava(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Não é permitido gravar essa Nota com a Chave de acesso " + std::string(kChave) +
                " pois ela se encontra com a situação CANCELADA, na SEFAZ! Por favor,verifique! ");
  EXPECT_TRUE(Valor("SELECT CHAVE_ACESSO_NFE FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                    "SEQUENCIAL_NOTA_ENTRADA = 95001")
                  .IsNullOrEmpty());
  // "Consultar" synchronises first: the label says so while the request goes out; the
  // result text then stays until the timer clears it.
  std::string durante;
  d.ServicosSefaz.Sincroniza = [&](const entrada::ServidorXml&) {
    durante = d.LblResultadoSefaz->text().toStdString();
    return std::string("656|Consumo indevido");
  };
  d.SBConsultaSEFAZClick();
  EXPECT_EQ(durante, "Enviando solicitação a Sefaz...(esse processo demora um pouco)");
  EXPECT_EQ(d.LblResultadoSefaz->text().toStdString(), "Consumo indevido, tente mais tarde.");
  auto* timer = d.findChild<QTimer*>("TimerSefaz");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 6000);
  EXPECT_TRUE(timer->isActive());
  d.ServicosSefaz = entrada::ServicosReais(endereco);

  // At the close, the authority's cancelled code refuses it and the inbox keeps the situation.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET VALIDA_SITUACAO_NE_FECHAMENTO = 1");
  Exec(std::string("UPDATE KAPRO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = '") + kChave +
       "' WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(std::string("INSERT INTO KAPRO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, "
                   "CODIGO_EMPRESA, CHAVE, SITUACAO_NFE) VALUES (1, 1, '") +
       kChave + "', 'AUTORIZADA')");
  // Without the fiscal components the close cannot check the key and says so.
  EXPECT_THROW(entrada::FechaNota(*conn_, 95001, entrada::ContextoFechamento()), Exception);
  auto componente = std::make_shared<entrada::ComponenteFiscalSimulado>();
  entrada::ContextoFechamento ctx;
  ctx.Componentes = entrada::ComponentesSimulados(componente);
  componente->SituacaoNFe = "3";
  try {
    entrada::FechaNota(*conn_, 95001, ctx);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()), "Nota de Entrada 18734, Chave de Acesso " +
                                         std::string(kChave) +
                                         " não pode ser fechada, pois encontra-se com a situação "
                                         "na sefaz de CANCELADA!");
  }
  EXPECT_EQ(componente->Chamadas, std::vector<std::string>{"consulta " + std::string(kChave)});
  EXPECT_EQ(Valor("SELECT SITUACAO_NFE FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
                  {Variant(std::string(kChave))})
                .AsString(),
            "CANCELADA");
  // An answer that is no authorised status, or no XML at all, is not a check: the close waits
  // for a retry and the inbox keeps its situation.
  Exec("UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'AUTORIZADA' WHERE CHAVE = '" +
       std::string(kChave) + "'");
  for (const std::string resposta :
       {"<retDistDFeInt><cStat>656</cStat><xMotivo>Consumo Indevido</xMotivo></retDistDFeInt>",
        "<retDistDFeInt><cStat>"}) {
    componente->RespostaConsulta = resposta;
    EXPECT_THROW(entrada::FechaNota(*conn_, 95001, ctx), entrada::ERecusaNota) << resposta;
  }
  EXPECT_EQ(Valor("SELECT SITUACAO_NFE FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
                  {Variant(std::string(kChave))})
                .AsString(),
            "AUTORIZADA");
  // Authorised: the recipient's confirmation goes first; a refused event stops the close, and
  // a key confirmed elsewhere before (573, duplicate event) is confirmed.
  componente->RespostaConsulta.clear();
  componente->SituacaoNFe = "1";
  componente->SituacaoManifesto = "494";
  componente->MotivoManifesto = "Rejeição: Chave de Acesso inexistente";
  componente->Chamadas.clear();
  try {
    entrada::FechaNota(*conn_, 95001, ctx);
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()), "Nota de Entrada 18734, Chave de Acesso " +
                                         std::string(kChave) +
                                         " não pode ser manifestada pelo seguinte motivo: "
                                         "Rejeição: Chave de Acesso inexistente!");
  }
  EXPECT_EQ(componente->Chamadas.back(), "manifesto " + std::string(kChave));
  EXPECT_EQ(Situacao(95001), "A");
  componente->SituacaoManifesto = "573";
  EXPECT_EQ(entrada::FechaNota(*conn_, 95001, ctx).Situacao, "F");
  EXPECT_EQ(Valor("SELECT EVENTO || '/' || USUARIO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                  "CHAVE_ACESSO = :C",
                  {Variant(kChave)})
                .AsString(),
            "1/DEMO");
  EXPECT_NE(Valor("SELECT WEBSERVICE_RETORNO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                  "CHAVE_ACESSO = :C",
                  {Variant(kChave)})
                .AsString()
                .find("<cStat>573</cStat>"),
            std::string::npos);
  // The key is confirmed once: closing again after a reopening consults it but sends nothing.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'A' WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  componente->Chamadas.clear();
  EXPECT_EQ(entrada::FechaNota(*conn_, 95001, ctx).Situacao, "F");
  EXPECT_EQ(componente->Chamadas, std::vector<std::string>{"consulta " + std::string(kChave)});
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = '" +
                   std::string(kChave) + "'"),
            1);
  // A CT-e is consulted by its own key and never manifested.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'A', ESPECIE = 'CTE' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  componente->Chamadas.clear();
  componente->SituacaoCTe = "101";
  EXPECT_THROW(entrada::FechaNota(*conn_, 95001, ctx), entrada::ERecusaNota);
  EXPECT_EQ(componente->Chamadas, std::vector<std::string>{"ct " + std::string(kChave)});
  EXPECT_EQ(Situacao(95001), "A");
}

TEST_F(NotaEntrada, ConsultaDaChaveContraOServicoFalso) {
  teste::ServicoFalso servico;
  entrada::ParametrosEDoc p;
  const std::string endereco = servico.Endereco();
  p.Host = Variant("http://127.0.0.1");
  p.Porta = Variant(endereco.substr(endereco.rfind(':') + 1));
  p.Grupo = Variant("FRIGO");
  p.Usuario = Variant("edoc");
  p.Senha = Variant("se;nha&x\r\nX: 1");
  p.Delimitador = Variant("|");
  p.Cnpj = "11222333000181";
  const Variant entrada(TDateTime(kHoje.Value)), emissao(TDateTime(kHoje.Value - 3));
  struct Caso {
    const char* nome;
    std::vector<std::string> consultas;  // answers of the consult, in order
    const char* sincronizacao;           // answer of the synchronisation ("" none expected)
    entrada::Marca sinal;
    const char* erro;
    const char* dialogo;
  };
  const Caso casos[] = {
      {"autorizada",
       {Envelope(Nota(kChave, "AUTORIZADA"))},
       "",
       entrada::Marca::Autorizada,
       "N",
       ""},
      {"denegada",
       {Envelope(Nota(kChave, "DENEGADA"))},
       "",
       entrada::Marca::Problema,
       "DENEGADA",
       "Não é permitido gravar essa Nota pois ela se encontra DENEGADA na SEFAZ! Por favor, "
       "verifique!"},
      {"não localizada",
       {Envelope(""), Envelope("")},
       "137|Nada a sincronizar",
       entrada::Marca::Problema,
       "NÃO LOCALIZADA",
       "Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram "
       "sincronizados!\rPor favor, informe a Data de Entrada e Emissão da nota, verifique "
       "clicando no botão\r\"Sincronizar com SEFAZ\" e repita a operação! "},
      {"localizada depois da sincronização",
       {Envelope(""), Envelope(Nota(kChave, "AUTORIZADA"))},
       "138|Mais documentos",
       entrada::Marca::Autorizada,
       "N",
       ""},
      {"consumo indevido",
       {Envelope("")},
       "656|Consumo indevido",
       entrada::Marca::Nenhuma,
       "NÃO LOCALIZADA",
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::ServicoFalso s;
    for (const std::string& r : c.consultas) s.Responde("POST", "/XmlDbWS.dll/soap/IJXQ", {200, r});
    s.Responde("POST", "/ManagerAPIWeb/nfe/envia", {200, c.sincronizacao});
    entrada::ParametrosEDoc ps = p;
    const std::string e = s.Endereco();
    ps.Porta = Variant(e.substr(e.rfind(':') + 1));
    entrada::EstadoChave estado;
    const entrada::ResultadoChave r = entrada::ConsultaSituacaoChave(
        ps, kChave, entrada, emissao, estado, entrada::ServicosReais(e));
    EXPECT_EQ(r.Sinal, c.sinal);
    EXPECT_EQ(estado.ErroChaveAcessoSefaz, c.erro);
    EXPECT_EQ(r.Dialogo, c.dialogo);
    const auto pedidos = s.Pedidos();
    bool sincronizou = false;
    for (const auto& pedido : pedidos) {
      if (pedido.Caminho != "/ManagerAPIWeb/nfe/envia") continue;
      sincronizou = true;
      // The credentials travel in the one cookie line: no setting adds a header.
      EXPECT_EQ(pedido.Cabecalho("X"), "");
      EXPECT_EQ(pedido.Corpo, "arquivo=Documento%3Ddfe");
    }
    EXPECT_EQ(sincronizou, std::string(c.sincronizacao) != "");
  }
  // Every credential goes encoded: no setting adds a cookie field or a header line.
  EXPECT_EQ(entrada::ConfiguraServidorXML(p).Cookie,
            "ManagerAPIWeb=cnpj=11222333000181&grupo=FRIGO&usuario=edoc&senha=se%3Bnha%26x%0D%"
            "0AX%3A%201;");
  EXPECT_EQ(entrada::ConfiguraServidorXML(p).ServerURL, "http://127.0.0.1:" + p.Porta.AsString());
  // A key with anything but digits is never consulted.
  entrada::EstadoChave estado;
  entrada::ServicosChave nenhum;
  EXPECT_EQ(
      entrada::ConsultaSituacaoChave(p, "3526' OR '1'='1", entrada, emissao, estado, nenhum).Sinal,
      entrada::Marca::Nenhuma);
  // A malformed answer and a service that cannot be reached raise.
  servico.Responde("POST", "/XmlDbWS.dll/soap/IJXQ", {200, "<html>erro interno</html>"});
  EXPECT_THROW(entrada::ClienteXmlDb(endereco).ConsultaNotasDestinadas("G", "1", "a", "b", 50, ""),
               Exception);
  servico.Responde("POST", "/XmlDbWS.dll/soap/IJXQ",
                   {500,
                    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/"
                    "envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault><faultstring>Grupo "
                    "inexistente</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></"
                    "SOAP-ENV:Envelope>"});
  try {
    entrada::ClienteXmlDb(endereco).ConsultaNotasDestinadas("G", "1", "a", "b", 50, "");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "O serviço de XML recusou a consulta: Grupo inexistente");
  }
  EXPECT_THROW(entrada::ClienteXmlDb("http://127.0.0.1:1")
                   .ConsultaNotasDestinadas("G", "1", "a", "b", 50, ""),
               net::ENetError);
  // A missing setting: the label's warning, and the request does not go out.
  entrada::ParametrosEDoc sem = p;
  sem.Delimitador = Variant::Null();
  EXPECT_EQ(entrada::ConfiguraServidorXML(sem).Aviso, "Atenção! Delimitador não configurado!");
  sem.Host = Variant::Null();
  EXPECT_EQ(entrada::ConfiguraServidorXML(sem).Aviso, "Atenção! Delimitador não configurado!");
  EXPECT_THROW(entrada::ConsultaSituacaoChave(sem, kChave, entrada, emissao, estado, nenhum),
               Exception);
}

TEST(SincronizacaoSefaz, RespostasPorCodigo) {
  const struct {
    const char* resposta;
    const char* rotulo;
    bool vermelho, consulta;
    entrada::Marca sinal;
  } casos[] = {
      {"138|x", "Existem mais documentos, por favor repita a operação.", true, true,
       entrada::Marca::Nenhuma},
      {"137|x", "Sincronismo OK. Não existem mais documentos para sincronizar.", false, true,
       entrada::Marca::Nenhuma},
      {"656|x", "Consumo indevido, tente mais tarde.", true, false, entrada::Marca::Nenhuma},
      {"EXCEPTION,EspdAPIWebAuthenticationException,Senha inválida", "Senha inválida", true, false,
       entrada::Marca::Problema},
      {"539|Duplicidade|de chave", "539\rDuplicidade\rde chave", true, false,
       entrada::Marca::Problema},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    bool consulta = false;
    const entrada::ResultadoChave r = entrada::InterpretaSincronizacao(c.resposta, "|", consulta);
    EXPECT_EQ(r.Rotulo, c.rotulo);
    EXPECT_EQ(r.Vermelho, c.vermelho);
    EXPECT_EQ(consulta, c.consulta);
    EXPECT_EQ(r.Sinal, c.sinal);
  }
}

// A changed header discount spreads over the lines again: each line's share and ICMS, the manual
// marks and releases cleared, its distribution moved by the share and its unit cost corrected;
// a line edited by hand asks first, and "No" puts the typed totals back.
TEST_F(NotaEntrada, DescontoDoCabecalhoRecalculaAsLinhas) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  if (n.State() == data::DataSetState::Browse) n.Edit();
  // Expenses need products or services.
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(0);
  n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(10);
  d.new_total_produtos = 0;
  EXPECT_THROW(d.DBEdit_DespesasExit(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!");
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(8450);
  n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(0);
  d.new_total_produtos = d.old_total_produtos = 8450;
  d.new_despesas_acessorias = 0;

  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET TRIBUTACAO_ALTERADA_MANUAL = 1, LIBERADO_VALOR_ICMS_NFE "
      "= 1 WHERE SEQUENCIAL_ITEM_ENTRADA = 95002");
  n.FieldByName("DESCONTOS").SetAsFloat(100);
  dialogs_.Answer(ui::ModalResult::No);
  d.DBEdit8Exit();
  EXPECT_DOUBLE_EQ(n.FieldByName("DESCONTOS").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESCONTO_NOTA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   0);

  n.FieldByName("DESCONTOS").SetAsFloat(100);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.DBEdit8Exit();
  EXPECT_DOUBLE_EQ(d.old_descontos, 100);
  // 6,400.00 and 2,050.00 of 8,450.00 take 75.74 and 24.26 of the discount.
  EXPECT_EQ(Valor("SELECT DESCONTO_NOTA || '/' || BASE_CALCULO_ICMS || '/' || VALOR_ICMS_NFE FROM "
                  "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 95001")
                .AsString(),
            Valor("SELECT 75.74 || '/' || 6324.26 || '/' || 758.91 FROM DUAL").AsString());
  EXPECT_EQ(Valor("SELECT DESCONTO_NOTA || '/' || TRIBUTACAO_ALTERADA_MANUAL || '/' || "
                  "LIBERADO_VALOR_ICMS_NFE FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                  "SEQUENCIAL_ITEM_ENTRADA = 95002")
                .AsString(),
            Valor("SELECT 24.26 || '/0/0' FROM DUAL").AsString());
  // The distribution follows the share; the unit cost keeps the credits out and the share in:
  // 6,400.00 + 320.00 - (758.91 + 320.00 + 105.60 + 486.40) - 75.74 over 2,000.
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101"),
                   6324.26);
  EXPECT_NEAR(Numero("SELECT VALOR_UNITARIO FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                     "SEQUENCIAL_ITEM_ENTRADA = 95001"),
              4973.35 / 2000, 1e-9);
  // The same values again change nothing.
  d.DBEdit8Exit();
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101"),
                   6324.26);

  // A cent the spread left over goes to the largest line and its last distribution line.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = 24.25 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95002");
  entrada::CabecalhoRecalculo c;
  c.Produtos = 8450;
  c.Descontos = 100;
  entrada::AjustaDiferencaRateioNota(*conn_, 95001, c);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESCONTO_NOTA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   75.75);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101"),
                   6324.25);
  // Lines that do not make the header's products take nothing.
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = 75.74 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  c.Produtos = 8500;
  entrada::AjustaDiferencaRateioNota(*conn_, 95001, c);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESCONTO_NOTA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   75.74);
}

TEST_F(NotaEntrada, PesosDaNotaPelosProdutos) {
  // 80 bundles of boxes at 2.5 kg, each bundle of 25 boxes wrapped at 0.01 kg a box, a 0.5 kg
  // packaging and a 0.2 kg collective one; 250 kg of film by their own weight.
  Exec(
      "INSERT INTO KAPRO_VEN.EMBALAGEM (CODIGO_EMBALAGEM, DESCRICAO, PESO) VALUES (951, "
      "'FARDO', 0.5)");
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET PESO_LIQUIDO = 2.5, APURACAO_QUANTIDADE_EXPEDIDA = 0, "
      "QUANTIDADE_EMBALAGEM = 25, EMBALAGEM_INDIVIDUAL = 0.01, EMBALAGEM_COLETIVA = 0.2, "
      "CODIGO_EMBALAGEM = 951 WHERE CODIGO_PRODUTO = 95101");
  Exec(
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (95102, "
      "'FILME', 95002)");
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET QUANTIDADE_CAIXA = 80 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  entrada::PesosNota p = entrada::PesoNota(*conn_, 95001);
  EXPECT_DOUBLE_EQ(p.Liquido.AsFloat(), 450);
  EXPECT_DOUBLE_EQ(p.Bruto.AsFloat(), 450.95);
  // Counted by the quantity shipped: the boxes' own quantity.
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET APURACAO_QUANTIDADE_EXPEDIDA = 1 WHERE CODIGO_PRODUTO = "
      "95101");
  EXPECT_DOUBLE_EQ(entrada::PesoNota(*conn_, 95001).Liquido.AsFloat(), 2250);
  // No line with a product: no weight.
  p = entrada::PesoNota(*conn_, 95002);
  EXPECT_TRUE(p.Liquido.IsNull() && p.Bruto.IsNull());
}

TEST_F(NotaEntrada, CustoMedioDaNotaImportada) {
  // The first line's situations decide: all three keeping their taxes out of the cost leave
  // the unit costs; any one keeping it in (or not registered) computes them again: 6,400.00 +
  // IPI 320.00 less the credited ICMS 768.00, IPI, PIS 105.60 and COFINS 486.40, over 2,000.
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, "
      "CODIGO_TIPO_TRIBUTACAO) VALUES ('T1', 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, "
      "CODIGO_TIPO_TRIBUTACAO) VALUES ('T2', 2)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
      "CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('T2', 2, 0)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
      "CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('T3', 2, 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
      "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('T1', 1, 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
      "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO) VALUES ('T2', 1, 0)");
  const struct {
    const char *ipi, *icms, *pis;
    bool recalcula;
  } casos[] = {
      {"T2", "T2", "T1", false}, {"T1", "T2", "T1", true}, {"XX", "T2", "T1", true},
      {"T2", "T3", "T1", true},  {"T2", "XX", "T1", true}, {"T2", "T2", "T2", true},
      {"T2", "T2", "XX", true},
  };
  for (const auto& c : casos) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 9, SITUACAO_TRIBUTARIA_IPI = :IPI, "
        "CODIGO_SITUACAO_TRIBUTARIA = :ICMS, SITUACAO_TRIBUTARIA_PIS = :PIS WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = 95001",
        {Variant(c.ipi), Variant(c.icms), Variant(c.pis)});
    entrada::AtualizaCustoMedioUnitario(*conn_, 95001);
    EXPECT_NEAR(Numero("SELECT VALOR_UNITARIO FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                       "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                c.recalcula ? 2.52 : 9, 1e-9)
        << c.ipi << " " << c.icms << " " << c.pis;
  }
}

TEST_F(NotaEntrada, WebhookFalhaDepoisDeGravar) {
  teste::ServicoFalso servico;
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (1, "
      "'QuorvaneWebhooks', '" +
      servico.Endereco() + "/webhooks/reclassificacao')");
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
      "NOME_RECURSO) VALUES (1, 1, 'Reclassificacao')");
  servico.Responde("POST", "/webhooks", {503, "indisponível"});
  // An invoice without lines broken down into stocked components is not reclassified.
  EXPECT_TRUE(entrada::PostReclassificacao(*conn_, 95001, "I"));
  EXPECT_TRUE(servico.Pedidos().empty());
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (95951, "
        "'CAIXA 60X40', 95001)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (95952, "
        "'CHAPA', 95002)",
        "INSERT INTO KAPRO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO, DESCRICAO) VALUES (95901, "
        "'01', 'MATERIA-PRIMA')",
        "UPDATE KAPRO_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = 95901 WHERE CODIGO_MATERIAL = 95002",
        "INSERT INTO KAPRO_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, CODIGO_MATERIAL, "
        "QUANTIDADE) VALUES (95901, 95002, 4)",
        "INSERT INTO KAPRO_MAT.ITEM_ENTRADA_COMPOSTO (ID_ITEM_ENTRADA_COMPOSTO, "
        "SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM_ENTRADA, CODIGO_MATERIAL, QUANTIDADE, "
        "SEQUENCIAL_ESTOQUE) VALUES (95901, 95001, 95001, 95002, 4, 95901)"})
    Exec(sql);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.b_conferir_notaClick();
  // The close is stored; the post failed and waits for the next save.
  EXPECT_EQ(Situacao(95001), "F");
  EXPECT_EQ(d.EnviaWebHooks, "S");
  EXPECT_EQ(UltimaMensagem().rfind("Erro ao comunicar com o WebHooks ", 0), 0u) << UltimaMensagem();
  EXPECT_NE(UltimaMensagem().find("o envio será repetido na próxima gravação"), std::string::npos);
  servico.Responde("POST", "/webhooks", {200, "OK"});
  d.Grava();
  EXPECT_EQ(d.EnviaWebHooks, "N");
  const auto pedidos = servico.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].Corpo,
            "{\"AId_Reclassificacao\":\"95001\",\"AOperacao\":\"I\",\"ATipoReclassificacao\":"
            "\"NF\",\"AJsonRetorno\":\"N\"}");
  // A deletion never posts.
  EXPECT_EQ(servico.Pedidos().size(), 2u);
}

// The category decides the header group: occurrence reports, else fuelling orders, else the
// expense contract, else purchase orders; cattle orders replace reports and purchase orders.
TEST_F(NotaEntrada, GrupoDoCabecalhoPelaCategoria) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  struct Caso {
    const char* flags;
    bool ordens, boletins, abastecimento, animais;
  };
  for (const Caso& c : {
           Caso{"0, 0, 0, 0", true, false, false, false},
           Caso{"1, 1, 0, 0", false, true, false, false},
           Caso{"0, 1, 0, 0", false, false, true, false},
           Caso{"0, 0, 1, 0", false, false, false, false},
           Caso{"1, 0, 0, 1", false, false, false, true},
       }) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET (SOLICITAR_BOLETIM_OCORRENCIA, "
        "EXIGE_ORDEM_ABASTECIMENTO, CONTRATO_DESPESA, EXIGE_ORDEM_COMPRA_ANIMAIS) = (SELECT " +
        std::string(c.flags) + " FROM DUAL) WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
    d.DBEdit28Exit();
    EXPECT_EQ(!d.GroupBox1->isHidden(), c.ordens) << c.flags;
    EXPECT_EQ(!d.GroupBox6->isHidden(), c.boletins) << c.flags;
    EXPECT_EQ(!d.gbOrdemAbastecimento->isHidden(), c.abastecimento) << c.flags;
    EXPECT_EQ(!d.groupOrdemCompraAnimais->isHidden(), c.animais) << c.flags;
    EXPECT_EQ(d.solicita_boletim_ocorrencia, c.boletins ? 1 : 0) << c.flags;
  }
}

// What the configured print routine of the test received.
struct ImpressaoRecebida {
  TF_Nota_Entrada_Novo* lista = nullptr;
  print::TRDprint* rdprint = nullptr;
  double nota = 0;
  int chamadas = 0;
};

ImpressaoRecebida recebida;

void ImprimeNotaEntradaTeste(TF_Nota_Entrada_Novo* lista, print::TRDprint* rdprint, double nota) {
  recebida = {lista, rdprint, nota, recebida.chamadas + 1};
}

// "Imprime Nota": the dialog first; then, by the company's NF-e settings, the category's
// refusal of the NF-e text and the routine the configuration names.
TEST_F(NotaEntrada, ImpressaoDaNotaPelaRotinaConfigurada) {
  static const ExportEntry kRotina[] = {
      {"ex_imprime_nota_entrada_teste", reinterpret_cast<void*>(&ImprimeNotaEntradaTeste)}};
  RegisterExports(kRotina);
  lista_->FormShow();
  ASSERT_TRUE(lista_->Q_Nota_Entrada.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(95003.0)}));
  const std::string categoria =
      lista_->Q_Nota_Entrada.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsString();
  const auto imprime = [this](bool confirma) {
    ui::ModalRunner modal;
    modal.Then([confirma](QWidget* w) {
      auto* filtro = dynamic_cast<TF_Nota_Entrada_Impressao*>(w);
      ASSERT_NE(filtro, nullptr);
      EXPECT_EQ(filtro->windowTitle().toStdString(), "Impressão");
      if (confirma)
        filtro->SpeedButton2Click();
      else
        filtro->SpeedButton1Click();
    });
    lista_->b_imprime_notaClick();
    EXPECT_TRUE(modal.Done());
  };

  struct Caso {
    int utilizaNfe, ambiente;
    const char* rotina;
    bool confirma;
    std::vector<std::string> mensagens;
    int chamadas;
  };
  const std::string semNFe =
      "Não foi possível gerar o arquivo NF-e!\rA opção Imprime notas do "
      "cadastro de Categoria de nota de entrada, codigo " +
      categoria + ", deve ser marcada.";
  const std::string semRotina = "Não foi possível executar a impressão da nota!";
  const Caso casos[] = {
      {0, 1, "ex_imprime_nota_entrada_teste", false, {}, 0},
      {0, 1, "  ", true, {semRotina}, 0},
      {0, 1, "ex_nao_exportada", true, {semRotina}, 0},
      {0, 1, " ex_imprime_nota_entrada_teste ", true, {}, 1},
      {1, 1, "ex_imprime_nota_entrada_teste", true, {semNFe}, 0},
      {1, 2, "ex_imprime_nota_entrada_teste", true, {semNFe}, 1},
  };
  Exec("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 0");
  for (const Caso& c : casos) {
    conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_NOTA_ENTRADA = :R",
                   {Variant(std::string(c.rotina))});
    lista_->utiliza_nfe = c.utilizaNfe;
    lista_->tipo_ambiente = c.ambiente;
    recebida = {};
    const size_t antes = dialogs_.Messages().size();
    imprime(c.confirma);
    std::vector<std::string> mensagens;
    for (size_t i = antes; i < dialogs_.Messages().size(); ++i)
      mensagens.push_back(dialogs_.Messages()[i].text);
    EXPECT_EQ(mensagens, c.mensagens) << c.rotina;
    EXPECT_EQ(recebida.chamadas, c.chamadas) << c.rotina;
    if (c.chamadas) {
      EXPECT_EQ(recebida.lista, lista_.get());
      EXPECT_EQ(recebida.rdprint, &lista_->RDprint);
      EXPECT_EQ(recebida.nota, 95003);
    }
  }
  // The category prints its invoices: the list hands the invoice to the NF-e text export of
  // kind "ES" (which refuses here, the company naming no emitter type).
  Exec("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 1");
  lista_->B_PesquisaClick();
  ASSERT_TRUE(lista_->Q_Nota_Entrada.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(95003.0)}));
  lista_->utiliza_nfe = 1;
  lista_->tipo_ambiente = 1;
  const size_t antes = dialogs_.Messages().size();
  recebida = {};
  try {
    imprime(true);
    ADD_FAILURE() << "the export did not run";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "O tipo de emissor de NF-e dos parâmetros da empresa deve ser 1 (aplicativo web) "
              "ou 2 (arquivo texto).");
  }
  EXPECT_EQ(dialogs_.Messages().size(), antes);
  EXPECT_EQ(recebida.chamadas, 0);
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
