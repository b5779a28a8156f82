// The checks before a line of an inbound invoice is posted, over the demo invoices: quantities,
// deferral, CFOP, PIS/COFINS credits and tax codes, retained ST, warehouse, DIFAL and an import's
// document.
#include "inbound/lancamento_item_entrada.h"
#include "inbound/situacao_tributaria_item.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

// Table-driven test of the checks that run when an item line is posted. Each case starts from a
// line that would post, spoils one thing and posts through the form's own dataset, so the expected
// text can only come from the check that the change touches. The later blocks reuse the same open
// form for the credit lookups, the PIS/COFINS clean-up, natural-person suppliers and the
// unattended import.
TEST_F(NotaEntrada, LancamentoDoItemRecusado) {
  // These rows give the cases fixed codes to point at: 2101 is an entry CFOP and 6101 an exit one,
  // 851 is deferred, 810 has ST, and T1, T2 and T4 are PIS/COFINS codes of tax types 1, 2 and 4.
  // Both CFOPs are deleted first because the demo data may already hold them and the inserts would
  // then collide.
  for (const char* sql :
       {"DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO IN (2101, 6101)",
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')",
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (6101, 'VENDA', 'FE', 'S')",
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
        "CODIGO_TIPO_TRIBUTACAO, DIFERIMENTO, SUBSTITUICAO_TRIBUTARIA) VALUES ('851', 1, 1, 0)",
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
        "CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('810', 1, 1)",
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
        "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) VALUES ('T1', 1, 0, 'E')",
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
        "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) VALUES ('T2', 2, 0, 'E')",
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
        "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) VALUES ('T4', 4, 0, 'E')"})
    Exec(sql);
  // Both names are references into the open form, so a Post on the dataset runs the form's
  // handlers and not just the validation function.
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& itens = d.Q_Item_Entrada;
  // A line that passes: an entry CFOP, ICMS taxed at 12 % worth 3,84, IPI and PIS/COFINS not
  // taxed.
  auto linha = [&] {
    // Leaves the new line pending in insert state; the caller must post or cancel it. The amounts
    // agree with each other: 10 x 3,20 = 32,00, and 12 % of 32,00 is 3,84.
    itens.Insert();
    itens.FieldByName("CODIGO_MATERIAL").SetAsFloat(95001);
    itens.FieldByName("QUANTIDADE").SetAsFloat(10);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(3.2);
    itens.FieldByName("VALOR_TOTAL").SetAsFloat(32);
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(951);
    itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(2101);
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    itens.FieldByName("ICMS").SetAsFloat(12);
    itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(3.84);
    itens.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("03");
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("T2");
    itens.FieldByName("CODIGO_BASE_CREDITO").SetAsString("01");
    itens.FieldByName("CODIGO_TIPO_CREDITO").SetAsString("101");
  };
  // Builds a step that sets one field later, once the line exists. The value is captured by copy
  // because the Variant passed in is a temporary that is gone when the table has been built; the
  // field name can stay a pointer because it is a literal.
  auto poe = [&](const char* campo, const Variant& v) {
    return [&itens, campo, v] { itens.FieldByName(campo).SetValue(v); };
  };
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    // Compared character by character, so trailing spaces and the \r inside a text are part of
    // what is expected.
    const char* mensagem;  // "" the line posts
  };
  // Several cases sit on both sides of a limit: a deferral of 100 posts while 100,01 and -0,01 are
  // refused. Credit base "2" is accepted because it is compared with "02" as a number, whereas
  // "13" and a null base get the same refusal.
  const Caso casos[] = {
      {"quantidade zero", poe("QUANTIDADE", Variant(0.0)),
       "Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de compra ou o "
       "fator de conversão(Cadastro do Material) da unidade de medida informada!"},
      {"diferido 100", poe("ICMS_DIFERIDO", Variant(100.0)), ""},
      {"CFOP de saída", poe("CODIGO_NATUREZA_OPERACAO", Variant(6101.0)),
       "O CFOP informado não é de Entrada! Por favor, verifique! "},
      {"base de crédito que o CFOP não permite", poe("CODIGO_BASE_CREDITO", Variant("13")),
       "Base de Crédito não permitido para o CFOP 2101! "},
      {"sem base de crédito", poe("CODIGO_BASE_CREDITO", Variant::Null()),
       "Base de Crédito não permitido para o CFOP 2101! "},
      {"base de crédito comparada como número", poe("CODIGO_BASE_CREDITO", Variant("2")), ""},
      {"tipo de crédito que o CFOP não permite", poe("CODIGO_TIPO_CREDITO", Variant("106")),
       "Tipo de Crédito não permitido para o CFOP 2101! "},
      {"ICMS tributado sem alíquota", poe("ICMS", Variant(0.0)),
       "A alíquota de ICMS deve ser maior que zero. Por favor verifique!"},
      {"ICMS tributado sem valor", poe("VALOR_ICMS_NFE", Variant::Null()),
       "O valor de ICMS deve ser maior que zero. Por favor verifique!"},
      {"ICMS diferido sem valor",
       [&] {
         // Situation 851 is marked as deferred, so a zero ICMS value is accepted here although the
         // rate is still 12. Under situation "000" a missing value is refused.
         itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("851");
         itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(0);
       },
       ""},
      {"CST de IPI de saída", poe("SITUACAO_TRIBUTARIA_IPI", Variant("53")),
       "Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor "
       "verifique!"},
      {"PIS tributado com COFINS sem alíquota",
       [&] {
         // Only the PIS half is filled in: 1,65 % of 32,00 is 0,528, typed as 0,53. COFINS is left
         // without a rate, and that alone is enough to refuse a taxed code.
         itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("T1");
         itens.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(1.65);
         itens.FieldByName("VALOR_PIS_NFE").SetAsFloat(0.53);
       },
       "A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!"},
      {"CST de PIS/COFINS de outro tipo para sem aviso",
       poe("SITUACAO_TRIBUTARIA_PIS", Variant("T4")), ""},
      {"ST sem base", poe("CODIGO_SITUACAO_TRIBUTARIA", Variant("810")),
       "Informe Base Calculo ICMS ST "},
      {"ST retido sem formato", poe("VALOR_ICMS_ST", Variant(5.0)),
       "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS ST, é "
       "Obrigatório Informar o Formato!"},
      {"CST de redução sem redução", poe("CODIGO_SITUACAO_TRIBUTARIA", Variant("020")),
       "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário informar "
       "a Aliquota de Redução."},
      {"diferido acima de 100", poe("ICMS_DIFERIDO", Variant(100.01)),
       "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!"},
      {"diferido negativo", poe("ICMS_DIFERIDO", Variant(-0.01)),
       "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor "
       "verifique!"},
      {"desembaraço EX", poe("UF_DESEMBARACO", Variant("EX")),
       "UF do desembaraço deve ser diferente de EX!"},
      {"custo negativo", poe("VALOR_UNITARIO", Variant(-1.0)),
       "O Custo Médio Unitário não pode ficar negativo!  Por favor, verifique se o o valor de "
       "desconto do item não está maior que o Total de Produtos/Serviços!"},
      {"almoxarifado de outro material", poe("CODIGO_ALMOXARIFADO", Variant(953.0)),
       "ATENÇÃO: O almoxarifado 953 não pertence a empresa 1, ou não pertence ao material "
       "95001! Por favor, verifique! "},
      {"almoxarifado desativado", poe("CODIGO_ALMOXARIFADO", Variant(952.0)),
       "Operação não permitida! Almoxarifado 952 desativado para o Material 95001! Verifique o "
       "cadastro de Materiais!"},
      {"DIFAL de base dupla sem alíquota interna",
       [&] {
         // This case also changes the invoice header, which belongs to the list form and not to
         // the item dataset. Cancelling the line does not undo it, so the loop clears the field
         // after each case.
         lista_->Q_Nota_Entrada.FieldByName("FORMA_CALCULO_DIFAL").SetAsString("D");
         itens.FieldByName("DIFERENCIAL_ALIQUOTA").SetAsFloat(6);
       },
       "Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna "
       "referente ao Diferencial de Alíquota."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh recorder for each case keeps a message left by an earlier one from satisfying or
    // breaking the comparisons below.
    dialogs_ = ui::RecordingDialogs();
    linha();
    c.prepara();
    // This case cannot be told from the table's message alone: an empty text elsewhere means that
    // the line posts, but here the post is aborted without any dialog. The case is picked by name,
    // so the text here and in the table must stay identical.
    if (std::string(c.nome) == "CST de PIS/COFINS de outro tipo para sem aviso") {
      EXPECT_THROW(itens.Post(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "");
      itens.Cancel();
    } else if (std::string(c.mensagem).empty()) {
      // An accepted line also gets its warehouse name filled in, here that of warehouse 951.
      // Deleting the line afterwards puts the invoice back to its starting lines for the next
      // case.
      itens.Post();
      EXPECT_EQ(UltimaMensagem(), "");
      EXPECT_EQ(itens.FieldByName("NOME_ALMOXARIFADO").AsString(), "ALMOXARIFADO CENTRAL");
      itens.Delete();
    } else {
      EXPECT_THROW(itens.Post(), EAbort);
      EXPECT_EQ(UltimaMensagem(), c.mensagem);
      // A refusal must leave the line open in insert state, with what was typed still there to be
      // corrected. The cancel that follows then discards it before the next case inserts its own.
      EXPECT_EQ(itens.State(), data::DataSetState::Insert);
      itens.Cancel();
    }
    lista_->Q_Nota_Entrada.FieldByName("FORMA_CALCULO_DIFAL").Clear();
  }
  // The credit checks give the allowed code's description.
  EXPECT_EQ(entrada::ValidaBaseCreditoCFOP(*conn_, Variant(2101.0), Variant("02")).Descricao,
            "Aquisição de bens utilizados como insumo");
  // A refused code comes back with an empty description and the refusal text filled in. Type 101
  // is accepted for CFOP 2101 but not for 3101, so the answer depends on the pair and not on the
  // code alone.
  const entrada::CreditoPermitido tipo =
      entrada::ValidaTipoCreditoCFOP(*conn_, Variant(3101.0), Variant("101"));
  EXPECT_EQ(tipo.Descricao, "");
  EXPECT_EQ(tipo.Recusa, "Tipo de Crédito não permitido para o CFOP 3101! ");
  // A code without PIS/COFINS zeroes the rates and values typed; COFINS takes PIS's code.
  dialogs_ = ui::RecordingDialogs();
  // Starts from the same passing line, whose PIS code T2 is of type 2. The rates and the value
  // typed next contradict that code, and the line must post with them zeroed rather than be
  // refused.
  linha();
  itens.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(1.65);
  itens.FieldByName("VALOR_PIS_NFE").SetAsFloat(0.53);
  itens.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetAsFloat(7.6);
  itens.Post();
  EXPECT_EQ(UltimaMensagem(), "");
  EXPECT_EQ(itens.FieldByName("ALIQUOTA_PERCENTUAL_PIS").AsFloat(), 0);
  EXPECT_EQ(itens.FieldByName("VALOR_PIS_NFE").AsFloat(), 0);
  EXPECT_EQ(itens.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").AsFloat(), 0);
  // The test never sets the COFINS code, so T2 can only have been put there while the line was
  // being posted.
  EXPECT_EQ(itens.FieldByName("SITUACAO_TRIBUTARIA_COFINS").AsString(), "T2");
  itens.Delete();
  // A natural-person supplier may not take a code that does not permit it.
  Exec(
      "UPDATE KAPRO_VEN.ENTIDADE SET TIPO_ENTIDADE = 'F' WHERE ID_ENTIDADE = (SELECT "
      "ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9002)");
  linha();
  // T2 was inserted without the natural-person permission, and a missing permission counts as a
  // refusal. The same line posted just before, while the supplier was not of type 'F'.
  EXPECT_THROW(itens.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Situação Tributária T2 de Pis/Cofins não permitida para pessoa física!\rVerifique "
            "o parâmetro \"Permite Lançamento para Pessoa Fisica\" no cadastro de Situação "
            "Tributária de Pis/Cofins.");
  itens.Cancel();
  // Only the permission changes; the supplier stays a natural person. The form has been open all
  // along, so the line posting now shows that the permission is not a value remembered from when
  // the form was opened.
  Exec(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET PERMITE_PESSOA_FISICA = 1 WHERE "
      "CODIGO_SITUACAO_PIS_COFINS = 'T2'");
  linha();
  itens.Post();
  itens.Delete();
  // Unattended, the freight-platform import gets its own error instead of a dialog.
  d.ImportandoMultiCTe = true;
  // Quantity zero is the first refusal of the table, so the cause is already known to work and
  // only the way it is reported differs.
  linha();
  itens.FieldByName("QUANTIDADE").SetAsFloat(0);
  // The abort is caught first, apart from the general exception, because it would mean that the
  // refusal went through a dialog, which nobody could answer during an import. Reaching the line
  // after the post is a failure as well.
  try {
    itens.Post();
    ADD_FAILURE() << "posted";
  } catch (const EAbort&) {
    ADD_FAILURE() << "a dialog";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Multi CTe importado com inconsistências.");
  }
  itens.Cancel();
  d.ImportandoMultiCTe = false;
}

// A category that asks for occurrence reports posts only lines of a product they return; one
// that counts boxes needs them, but for a weight break.
TEST_F(NotaEntrada, LinhaDeProdutoForaDoBoletimRecusada) {
  Exec("DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 2101");
  Exec(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
      "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')");
  // Category 9501 is the one of invoice 95001. The test switches its options on and off step by
  // step, and each expectation builds on the state left by the previous ones.
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& itens = d.Q_Item_Entrada;
  // The line stays pending for the whole test and is never posted. Only the database rows and its
  // box count change between checks.
  itens.Insert();
  for (const auto& [campo, valor] :
       std::vector<std::pair<const char*, Variant>>{{"CODIGO_MATERIAL", Variant(95001.0)},
                                                    {"QUANTIDADE", Variant(10.0)},
                                                    {"VALOR_UNITARIO", Variant(3.2)},
                                                    {"VALOR_TOTAL", Variant(32.0)},
                                                    {"CODIGO_ALMOXARIFADO", Variant(951.0)},
                                                    {"CODIGO_NATUREZA_OPERACAO", Variant(2101.0)},
                                                    {"CODIGO_SITUACAO_TRIBUTARIA", Variant("000")},
                                                    {"ICMS", Variant(12.0)},
                                                    {"VALOR_ICMS_NFE", Variant(3.84)},
                                                    {"SITUACAO_TRIBUTARIA_IPI", Variant("03")},
                                                    {"SITUACAO_TRIBUTARIA_PIS", Variant("70")},
                                                    {"CODIGO_BASE_CREDITO", Variant("01")},
                                                    {"CODIGO_TIPO_CREDITO", Variant("101")}})
    itens.FieldByName(campo).SetValue(valor);
  // Calls the check directly, bypassing the form, and turns a refusal into its text and acceptance
  // into an empty string. Any other exception escapes and fails the test.
  auto checa = [&]() -> std::string {
    try {
      entrada::ChecaLancamentoItem(*conn_, itens, lista_->Q_Nota_Entrada, {});
    } catch (const entrada::ERecusaNota& e) {
      return e.what();
    }
    return {};
  };
  // No report exists for the invoice yet, so no material can belong to one.
  EXPECT_EQ(checa(), "O Material deverá pertencer ao Boletim de Ocorrência selecionado! ");
  // The line knows a material while a report lists products, so three rows are needed to join
  // them: a product made of material 95001, a report tied to invoice 95001, and a report item
  // naming that product.
  Exec(
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO) "
      "VALUES (95901, 'CAIXA 60X40', 95001, 95901)");
  Exec(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_NOTA_ENTRADA) VALUES (95901, 95001)");
  Exec(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
      "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO) VALUES (95901, 95901, 95901)");
  EXPECT_EQ(checa(), "");
  // A category counting boxes needs them, unless the report's reason is a weight break; with
  // the auxiliary stock quantity, only for a return of order lines shipped by box.
  const char* const kSemCaixas =
      "Não é permitido informar \"Quantidade Caixas / Peças\" igual a zero se o Motivo da "
      "Devolução informado neste Item do B.O. não estiver configurado como Quebra de Peso! ";
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_QUANTIDADE_CAIXA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  EXPECT_EQ(checa(), kSemCaixas);
  // Four boxes satisfy the check. The count then goes back to 0 and stays there, so from here on
  // only the reason, the category and the order decide the outcome.
  itens.FieldByName("QUANTIDADE_CAIXA").SetAsFloat(4);
  EXPECT_EQ(checa(), "");
  itens.FieldByName("QUANTIDADE_CAIXA").SetAsFloat(0);
  Exec(
      "INSERT INTO KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA (ID_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, "
      "QUEBRA_PESO) VALUES (95901, 'QUEBRA DE PESO', 1)");
  // With a weight break as the report's reason, the same zero boxes are accepted.
  Exec(
      "UPDATE KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET ID_MOTIVO_DEVOLUCAO_VENDA = 95901 WHERE "
      "ID_BOLETIM_OCORRENCIA_DEV = 95901");
  EXPECT_EQ(checa(), "");
  // Without the weight break, zero boxes would be refused again. The category option set next
  // lifts that, because the report is not yet tied to an order.
  Exec(
      "UPDATE KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA SET QUEBRA_PESO = 0 WHERE "
      "ID_MOTIVO_DEVOLUCAO_VENDA = 95901");
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  EXPECT_EQ(checa(), "");
  // The customer is whichever existing one has the lowest code, since the check does not depend on
  // who bought. The order and its line have no effect until the report points to them.
  Exec(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO) SELECT 95901, 95901, 1, MIN(CODIGO_CLIENTE), SYSDATE FROM "
      "KAPRO_FIN.CLIENTE");
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, "
      "SEQUENCIAL_PEDIDO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, MODO_EMBARQUE) VALUES "
      "(95901, 95901, 95901, 95901, 1, 'U', 1, 'L')");
  Exec(
      "UPDATE KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = 95901 WHERE "
      "ID_BOLETIM_OCORRENCIA_DEV = 95901");
  // The report now leads to an order line with shipping mode 'L', so the exemption given by the
  // auxiliary quantity no longer applies and the zero count is refused.
  EXPECT_EQ(checa(), kSemCaixas);
  // Without occurrence reports the message asks for the boxes alone.
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 0, "
      "INFORMAR_QTDE_AUX_MOV_ESTOQUE = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  // The category still counts boxes and the line still has none. Only the wording changes, since
  // there is no report whose reason could be mentioned.
  EXPECT_EQ(checa(), "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!");
  itens.Cancel();
}

// CIAP of an asset line: without CIAP no original value; a category transferring assets ('T')
// needs a typed original, above the base when the line has fewer than 48 instalments; one
// acquiring them ('A') takes the base as the original.
TEST_F(NotaEntrada, ValorOriginalDoCiap) {
  Exec("DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 2101");
  Exec(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
      "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& itens = d.Q_Item_Entrada;
  itens.Insert();
  // One asset of 1.200,00 with 12 % ICMS = 144,00. The CIAP base of 1.000,00 is the figure that
  // the original value is measured against, and the 900,00 typed as the original is there to be
  // wiped by the first check.
  for (const auto& [campo, valor] :
       std::vector<std::pair<const char*, Variant>>{{"CODIGO_MATERIAL", Variant(95001.0)},
                                                    {"QUANTIDADE", Variant(1.0)},
                                                    {"VALOR_UNITARIO", Variant(1200.0)},
                                                    {"VALOR_TOTAL", Variant(1200.0)},
                                                    {"CODIGO_ALMOXARIFADO", Variant(951.0)},
                                                    {"CODIGO_NATUREZA_OPERACAO", Variant(2101.0)},
                                                    {"CODIGO_SITUACAO_TRIBUTARIA", Variant("000")},
                                                    {"ICMS", Variant(12.0)},
                                                    {"VALOR_ICMS_NFE", Variant(144.0)},
                                                    {"SITUACAO_TRIBUTARIA_IPI", Variant("03")},
                                                    {"SITUACAO_TRIBUTARIA_PIS", Variant("70")},
                                                    {"CODIGO_BASE_CREDITO", Variant("01")},
                                                    {"CODIGO_TIPO_CREDITO", Variant("101")},
                                                    {"VALOR_BASE_CIAP_BEM", Variant(1000.0)},
                                                    {"VALOR_ORIGINAL_CIAP_BEM", Variant(900.0)}})
    itens.FieldByName(campo).SetValue(valor);
  // The check does more than accept or refuse: it also writes the original value on the line, so
  // each call changes what the next one sees.
  auto checa = [&]() -> std::string {
    try {
      entrada::ChecaLancamentoItem(*conn_, itens, lista_->Q_Nota_Entrada, {});
    } catch (const entrada::ERecusaNota& e) {
      return e.what();
    }
    return {};
  };
  itens.FieldByName("GERAR_CIAP_BEM").SetAsFloat(0);
  EXPECT_EQ(checa(), "");
  EXPECT_EQ(itens.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 0);
  // The original value is already 0 from the check above, so turning CIAP on for a category that
  // transfers assets finds nothing typed.
  itens.FieldByName("GERAR_CIAP_BEM").SetAsFloat(1);
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
      "OPERACAO_CONTROLE_PATRIMONIAL = 'T' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  EXPECT_EQ(checa(), "Por Favor Informe o Valor Original do CIAP!");
  const std::string menor =
      "O Valor Original do CIAP tem que ser maior que o Valor Base do Ciap, pois a Quantidade de "
      "Parcelas é menor que 48. Por Favor Verifique!";
  struct Caso {
    double parcelas, original;
    std::string recusa;
    // The original value that the line holds after the check; a refusal resets it to 0.
    double fica;
  };
  // With 47 instalments an original equal to the base of 1.000,00 is refused, and one cent more
  // passes. With 48 the equal value passes, so the comparison applies only below 48.
  for (const Caso& c :
       {Caso{47, 1000, menor, 0}, Caso{47, 1000.01, "", 1000.01}, Caso{48, 1000, "", 1000}}) {
    itens.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(c.parcelas);
    // Typed again for every case, because a refused one leaves 0 behind.
    itens.FieldByName("VALOR_ORIGINAL_CIAP_BEM").SetAsFloat(c.original);
    EXPECT_EQ(checa(), c.recusa) << c.parcelas << " " << c.original;
    EXPECT_DOUBLE_EQ(itens.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), c.fica);
  }
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET OPERACAO_CONTROLE_PATRIMONIAL = 'A' WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  EXPECT_EQ(checa(), "");
  EXPECT_EQ(itens.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 1000);
  itens.Cancel();
}

// A line of import invoice 95006 (category 9504) needs its whole import document: the first
// gap is named; a 0 of customs expenses or IOF is no gap, a 0 import base is.
TEST_F(NotaEntrada, LinhaDeImportacaoSemDocumentoRecusada) {
  // Invoice 95006 belongs to category 9504, and this flag is what makes its lines subject to the
  // import document checks.
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9504");
  Exec("DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 3101");
  Exec(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
      "OPERACAO) VALUES (3101, 'COMPRA DO EXTERIOR', 'EI', 'E')");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95006);
  data::Query& itens = d.Q_Item_Entrada;
  // Any registered entity will do as the exporter, so the lowest id is taken instead of creating
  // one.
  const double exportador = Numero("SELECT MIN(ID_ENTIDADE) FROM KAPRO_VEN.ENTIDADE");
  auto linha = [&] {
    itens.Insert();
    // The last line's CFOP, copied into the new one, is checked against this header's states.
    dialogs_ = ui::RecordingDialogs();
    // A complete import line: 10 x 54,70 = 547,00 and 4 % ICMS = 21,88. Customs expenses and IOF
    // are given as 0 on purpose, being values and not gaps. Warehouse 952, refused for material
    // 95001 in the first test, is accepted for 95005.
    for (const auto& [campo, valor] : std::vector<std::pair<const char*, Variant>>{
             {"CODIGO_MATERIAL", Variant(95005.0)},
             {"QUANTIDADE", Variant(10.0)},
             {"VALOR_UNITARIO", Variant(54.7)},
             {"VALOR_TOTAL", Variant(547.0)},
             {"CODIGO_ALMOXARIFADO", Variant(952.0)},
             {"CODIGO_NATUREZA_OPERACAO", Variant(3101.0)},
             {"CODIGO_SITUACAO_TRIBUTARIA", Variant("000")},
             {"ICMS", Variant(4.0)},
             {"VALOR_ICMS_NFE", Variant(21.88)},
             {"SITUACAO_TRIBUTARIA_IPI", Variant("03")},
             {"SITUACAO_TRIBUTARIA_PIS", Variant("70")},
             {"CODIGO_BASE_CREDITO", Variant("02")},
             {"CODIGO_TIPO_CREDITO", Variant("108")},
             {"TIPO_DI", Variant(0.0)},
             {"NUMERO_DI", Variant("2612345678")},
             {"DATA_REGISTRO_DI", Variant(kHoje)},
             {"ID_ENTIDADE_EXPORTADOR", Variant(exportador)},
             {"UF_DESEMBARACO", Variant("SP")},
             {"LOCAL_DESEMBARACO", Variant("PORTO DE SANTOS")},
             {"DATA_DESEMBARACO", Variant(kHoje)},
             {"BASE_CALCULO_IMPORTACAO", Variant(547.0)},
             {"DESPESAS_ADUANEIRAS", Variant(0.0)},
             {"IOF", Variant(0.0)}})
      itens.FieldByName(campo).SetValue(valor);
  };
  struct Caso {
    const char* campo;
    Variant valor;
    // Only the end of the text, joined to the common opening below. An empty one marks the
    // exporter, whose message has its own wording.
    const char* mensagem;
  };
  const std::string p = "Para nota de importação é necessário informar ";
  const Caso casos[] = {
      {"TIPO_DI", Variant::Null(), "o Tipo DI!"},
      {"NUMERO_DI", Variant::Null(), "o Número DI!"},
      {"ID_ENTIDADE_EXPORTADOR", Variant::Null(), ""},
      {"LOCAL_DESEMBARACO", Variant::Null(), "o Local Desembaraço!"},
      {"BASE_CALCULO_IMPORTACAO", Variant(0.0), "a base de Cálculo do Imposto de Importação!"},
      {"IOF", Variant::Null(), "o imposto sobre operações financeiras (IOF)!"},
  };
  // Each round starts from the full line and removes a single item, so the message must name
  // exactly that one. The zero import base is treated like a missing value, while IOF is refused
  // only when null.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    dialogs_ = ui::RecordingDialogs();
    linha();
    itens.FieldByName(c.campo).SetValue(c.valor);
    EXPECT_THROW(itens.Post(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              std::string(c.mensagem).empty()
                  ? std::string("Código do exportador incorreto ou não informado!")
                  : p + c.mensagem);
    itens.Cancel();
  }
  // By order ("3") without the intermediary.
  dialogs_ = ui::RecordingDialogs();
  linha();
  itens.FieldByName("IMPORT_TIPO_INTERMEDIADOR").SetAsString("3");
  // Cleared explicitly, so the refusal does not depend on what a new line starts with.
  itens.FieldByName("IMPORT_ID_ENTIDADE_INTER").SetValue(Variant::Null());
  EXPECT_THROW(itens.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Campo Intermediador não informado.(Aba Importação / Intermediador) \rPor favor, "
            "verifique!");
  itens.Cancel();
  dialogs_ = ui::RecordingDialogs();
  linha();
  // Type "1" does not require the intermediary, which is not filled in here. This successful post
  // also confirms that the full line is valid, and so that the refusals above came from the one
  // field each case changed.
  itens.FieldByName("IMPORT_TIPO_INTERMEDIADOR").SetAsString("1");
  itens.Post();
  EXPECT_EQ(UltimaMensagem(), "");
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
