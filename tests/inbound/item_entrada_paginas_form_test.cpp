// The item form's pages: the destination, the import data, the searches of the material and the
// location, the asset and CIAP instalments, the lots.
#include <gtest/gtest.h>

#include "tests/inbound/item_entrada_form_fixture.h"

namespace kapro {
namespace {

// The casings line's destination: "Aplicação Direta" by the material's kind and default, the
// warehouse search over the company's warehouses stocking it actively (951; 952's stock row is
// inactive), and a remittance note that is none of the supplier's storage remittances.
TEST_F(ItemEntradaForm, DestinoDoItem) {
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  const struct {
    const char* tipo;
    int padrao, marcado;
    const char* recusa;
    int aplicacao;
    bool habilitada;
  } casos[] = {
      {"P", 0, 1,
       "ATENÇÃO! Não é possível selecionar a opção Aplicação Direta pois se trata de um produto "
       "e Aplicação Direta somente é permitido para Material e Serviço. Por favor verifique.",
       0, true},
      {"S", 0, 0, "", 1, false},
      {"M", 1, 0, "", 1, false},
      {"M", 0, 1, "", 1, true},
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.tipo) + std::to_string(c.padrao) + std::to_string(c.marcado));
      conn().ExecSQL(
          "UPDATE KAPRO_MAT.MATERIAL SET TIPO_MATERIAL = :T, APLICACAO_DIRETA = :A WHERE "
          "CODIGO_MATERIAL = 95001",
          {Variant(std::string(c.tipo)), Variant(c.padrao)});
      f->cbTipoAplicacao->setEnabled(true);
      item.FieldByName("APLICACAO_DIRETA").SetAsFloat(c.marcado);
      if (*c.recusa) {
        EXPECT_THROW(f->verificaAplicacaoDireta(), EAbort);
        EXPECT_EQ(UltimaMensagem(), c.recusa);
      } else {
        f->verificaAplicacaoDireta();
      }
      EXPECT_EQ(item.FieldByName("APLICACAO_DIRETA").AsFloat(), c.aplicacao);
      EXPECT_EQ(f->cbTipoAplicacao->isEnabled(), c.habilitada);
    }
    auto st = conn().Prepare(entrada::SqlPesquisaAlmoxarifado(1, 95001));
    st->Execute();
    ASSERT_TRUE(st->Next());
    EXPECT_EQ(st->AsString(0), "ALMOXARIFADO CENTRAL");
    EXPECT_EQ(st->AsFloat(1), 951);
    EXPECT_FALSE(st->Next());
    st->Close();
    // A number the supplier has no storage remittance under is refused; an empty one clears.
    item.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(1);
    item.FieldByName("NOTA_REMESSA").SetAsString("424242");
    EXPECT_THROW(f->edtNotaRemessaExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Atenção! Nota Remessa não localizada. Por favor verifique.");
    EXPECT_TRUE(item.FieldByName("SEQUENCIAL_NOTA_SAIDA").IsNull());
    item.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(1);
    item.FieldByName("NOTA_REMESSA").Clear();
    f->edtNotaRemessaExit();
    EXPECT_TRUE(item.FieldByName("SEQUENCIAL_NOTA_SAIDA").IsNull());
    f->Close();
  });
  dialogs_.Answer(ui::ModalResult::No);
  detalhe_->b_modifica_itemClick();
  EXPECT_TRUE(runner.Done());
}

// The import page of the casings invoice's line: the names of what the demo typed, the two
// choices of the intermediary page, exporters and manufacturers looked up among the active
// suppliers, and an addition refused until it has its number and manufacturer, the item saved
// before it.
TEST_F(ItemEntradaForm, DadosDeImportacaoEAdicoes) {
  TF_Nota_Entrada_Novo lista(conn());
  lista.AtualizaConsulta(95006);
  ASSERT_FALSE(lista.Q_Nota_Entrada.IsEmpty());
  TF_Nota_Entrada_Detalhe_Novo& detalhe = *lista.F_Nota_Entrada_Detalhe_Novo;
  detalhe.MainTable = &lista.Q_Nota_Entrada;
  lista.Q_Nota_Entrada.Edit();
  detalhe.FormShow();
  data::DataSet& item = detalhe.Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95006.0)}));
  const auto texto = [&](const char* campo) {
    const data::Field& f = item.FieldByName(campo);
    return f.IsNull() ? std::string("<null>") : f.AsString();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    struct Fecha {
      TF_Nota_Entrada_Detalhe_Item_Novo* f;
      ~Fecha() { f->Close(); }
    } fecha{f};
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tbImportacao)));
    EXPECT_EQ(texto("UF_DESEMBARACO_DESCRICAO"), "SAO PAULO");
    EXPECT_EQ(texto("CODIGO_FORNECEDOR_EXPORTADOR"), "95510");
    EXPECT_EQ(texto("RAZAO_FORNECEDOR_EXPORTADOR"), "TRIPAS DEL PLATA S.A.");
    EXPECT_EQ(texto("NOME_INTERMEDIADOR"), "COMEXPORT TRADING LTDA");
    EXPECT_FALSE(f->DBEValorAdicionalRenovacao->isHidden());
    EXPECT_FALSE(f->DBIntermediador->isHidden());

    // By river the surcharge goes to 0 and hides; by sea again it shows with 0.
    item.FieldByName("TPVIA_TRANSPORTE_INTERMEDIARIO").SetAsFloat(2);
    f->rgViaTransporteIntermediadorClick();
    EXPECT_TRUE(f->DBEValorAdicionalRenovacao->isHidden());
    EXPECT_EQ(texto("IMPORT_VALOR_ADICIONAL_RENOV"), "0");
    item.FieldByName("TPVIA_TRANSPORTE_INTERMEDIARIO").SetAsFloat(1);
    f->rgViaTransporteIntermediadorClick();
    EXPECT_FALSE(f->DBEValorAdicionalRenovacao->isHidden());
    EXPECT_EQ(texto("IMPORT_VALOR_ADICIONAL_RENOV"), "0");
    // By order keeps the intermediary; on the company's own account it is cleared.
    item.FieldByName("IMPORT_TIPO_INTERMEDIADOR").SetAsFloat(3);
    f->rgTipoIntermediadorClick();
    EXPECT_EQ(texto("IMPORT_ID_ENTIDADE_INTER"), "95511");
    item.FieldByName("IMPORT_TIPO_INTERMEDIADOR").SetAsFloat(1);
    f->rgTipoIntermediadorClick();
    EXPECT_TRUE(f->DBIntermediador->isHidden());
    EXPECT_EQ(texto("IMPORT_ID_ENTIDADE_INTER") + "/" + texto("NOME_INTERMEDIADOR"),
              "<null>/<null>");
    // Typed codes: what exists is named, anything else is cleared without a message.
    struct Caso {
      const char* campo;
      const char* valor;
      std::function<void()> sai;
      const char* resultado;
      const char* nome;
    } casos[] = {
        {"UF_DESEMBARACO", "EX", [&] { f->DBEdit66Exit(); }, "UF_DESEMBARACO_DESCRICAO", "<null>"},
        {"UF_DESEMBARACO", "MG", [&] { f->DBEdit66Exit(); }, "UF_DESEMBARACO_DESCRICAO",
         "MINAS GERAIS"},
        {"IMPORT_ID_ENTIDADE_INTER", "95511", [&] { f->DBIntermediador->OnExit(); },
         "NOME_INTERMEDIADOR", "COMEXPORT TRADING LTDA"},
        {"IMPORT_ID_ENTIDADE_INTER", "99999", [&] { f->DBIntermediador->OnExit(); },
         "NOME_INTERMEDIADOR", "<null>"},
        {"CODIGO_FORNECEDOR_EXPORTADOR", "99999", [&] { f->DBEdtExportador->OnExit(); },
         "ID_ENTIDADE_EXPORTADOR", "<null>"},
        {"CODIGO_FORNECEDOR_EXPORTADOR", "95510", [&] { f->DBEdtExportador->OnExit(); },
         "ID_ENTIDADE_EXPORTADOR", "95510"},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.campo) + "=" + c.valor);
      item.FieldByName(c.campo).SetAsString(c.valor);
      c.sai();
      EXPECT_EQ(texto(c.resultado), c.nome);
    }
    item.FieldByName("UF_DESEMBARACO").SetValue(Variant::Null());
    f->DBEdit66Exit();
    EXPECT_EQ(item.FieldByName("UF_DESEMBARACO_DESCRICAO").AsString(), "");
    EXPECT_EQ(f->Q_Adicao.RecordCount(), 1);
    // An import's line is stored only with its customs state.
    item.FieldByName("UF_DESEMBARACO").SetAsString("SP");

    // An addition: the item is stored first; number and an active manufacturer are required.
    item.FieldByName("LOCAL_DESEMBARACO").SetAsString("PORTO DE PARANAGUA");
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.FORNECEDOR SET SITUACAO = 'I' WHERE CODIGO_FORNECEDOR = 95510");
    ui::ModalRunner dialogo;
    dialogo.Then([&](QWidget* d) {
      auto* a = dynamic_cast<TF_NotaEntradaDetalheItemAdicao_Novo*>(d);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->DBEdtNumeroAdicao->maxLength(), 3);
      EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA "
                       "= 95006 AND LOCAL_DESEMBARACO = 'PORTO DE PARANAGUA'"),
                1);
      data::DataSet& q = f->Q_Adicao;
      EXPECT_THROW(a->Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "O campo número adição deve ser informado!");
      q.FieldByName("NUMERO_ADICAO").SetAsString("002");
      // A manufacturer the suppliers lack is refused as the field is left and at the save.
      q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(99999);
      EXPECT_THROW(a->DBEdtCodFabricante->CheckTypedCode(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "Código Fabricante: código 99999 não cadastrado!");
      EXPECT_THROW(a->Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "Código Fabricante: código 99999 não cadastrado!");
      q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(95510);
      a->DBEdtCodFabricanteExit();
      EXPECT_TRUE(q.FieldByName("RAZAO_SOCIAL_FABRICANTE").IsNull());
      EXPECT_THROW(a->Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "Código do Fabricante inválido ou não informado!");
      conn().ExecSQL(
          "UPDATE KAPRO_MAT.FORNECEDOR SET SITUACAO = 'A' WHERE CODIGO_FORNECEDOR = 95510");
      a->DBEdtCodFabricanteExit();
      EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_FABRICANTE").AsString(), "TRIPAS DEL PLATA S.A.");
      q.FieldByName("DESCONTO").SetAsFloat(120.5);
      a->Grava();
      a->Close();
    });
    f->b_AdicionaAdicaoClick();
    EXPECT_TRUE(dialogo.Done());
    EXPECT_EQ(f->Q_Adicao.RecordCount(), 2);
    dialogs_.Answer(ui::ModalResult::No);
  });
  try {
    detalhe.b_modifica_itemClick();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(conn()
                .SelectValue("SELECT CODIGO_FABRICANTE * 1000 + DESCONTO FROM "
                             "KAPRO_MAT.ITEM_ENTRADA_ADICAO WHERE SEQUENCIAL_ITEM_ENTRADA = 95006 "
                             "AND NUMERO_ADICAO = '002'")
                .AsFloat(),
            95510120.5);
}

// The item form's searches: a blocked material painted red among the materials, and the asset
// location row's cost object picked among the active ones with its description.
TEST_F(ItemEntradaForm, PesquisasDoMaterialEDaLocalizacao) {
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_MATERIAL_FORNECEDOR = 1");
  conn().ExecSQL("UPDATE KAPRO_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 95003");
  conn().ExecSQL(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9109, "
      "'Obra encerrada', 0)");
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  std::map<double, bool> vermelhos;
  std::vector<double> objetos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    struct Fecha {
      TF_Nota_Entrada_Detalhe_Item_Novo* f;
      ~Fecha() { f->Close(); }
    } fecha{f};
    {
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* d) {
        auto& p = dynamic_cast<SearchDialogBase&>(*d);
        ui::DataSetModel* m = p.DBGrid1->Model();
        const int codigo = m->ColumnIndex("Código");
        for (int linha = 0; linha < m->rowCount(); ++linha)
          if (const double c = m->Value(linha, codigo).AsFloat(); c >= 95001 && c <= 95003)
            vermelhos[c] = m->data(m->index(linha, 0), Qt::ForegroundRole).value<QColor>() ==
                           QColor(255, 0, 0);
        p.B_Cancela->Click();
      });
      f->b_fornecedorClick();
      EXPECT_TRUE(pesquisa.Done());
    }
    // The material says whether its IPI enters the line's ICMS base.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.MATERIAL SET DESTACA_IPI_BASE_CALCULO_ICMS = 1 WHERE CODIGO_MATERIAL = "
        "95001");
    f->DBEdit1Exit();
    EXPECT_EQ(item.FieldByName("DESTACA_IPI_BASE_CALCULO_ICMS").AsFloat(), 1);
    data::Query& local = f->Q_Localizacao_Bem;
    local.Close();
    local.ParamByName("SEQUENCIAL_ITEM_ENTRADA").SetAsFloat(95001);
    local.Open();
    local.Append();
    {
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* d) {
        auto& p = dynamic_cast<SearchDialogBase&>(*d);
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
          objetos.push_back(p.Query.FieldByName("Código").AsFloat());
        ASSERT_TRUE(p.Query.Locate("Código", {Variant(9102.0)}));
        p.B_OK->Click();
      });
      f->b_ObjetoCustoLocalizacao->Click();
      EXPECT_TRUE(pesquisa.Done());
    }
    EXPECT_EQ(local.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 9102);
    EXPECT_EQ(local.FieldByName("DESCRICAO").AsString(), "Embalagens");
    local.Cancel();
    item.Cancel();
  });
  detalhe_->b_modifica_itemClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(vermelhos, (std::map<double, bool>{{95001, false}, {95002, false}, {95003, true}}));
  EXPECT_NE(std::find(objetos.begin(), objetos.end(), 9101), objetos.end());
  EXPECT_EQ(std::find(objetos.begin(), objetos.end(), 9109), objetos.end());
}

// With asset control, the depreciation base follows the CIAP credit typed or removed: the unit
// cost less the credit; without a change it keeps what was stored.
TEST_F(ItemEntradaForm, BaseDepreciacaoSegueOCreditoCiap) {
  PatrimonioNaCategoria();
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 100, VALOR_BASE_DEPRECIACAO_BEM = 90, "
      "VALOR_BASE_CIAP_BEM = 10 WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
  ReabreNota();
  NaPrimeiraLinha([](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    f.DBValorCreditoExit();  // nothing changed: the stored base stays
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_BASE_DEPRECIACAO_BEM").AsFloat(), 90);
    item.FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(12.5);
    f.DBValorCreditoExit();
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_BASE_DEPRECIACAO_BEM").AsFloat(), 87.5);
  });
}

// Operation T: a count other than 48 has "Valor Original CIAP" typed (cleared while it still
// held the credit); 48 makes it the credit again.
TEST_F(ItemEntradaForm, ValorOriginalCiapPeloNumeroDeParcelas) {
  NaPrimeiraLinha([](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    item.FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(1000);
    item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").SetAsFloat(1000);
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(20);
    f.cbNumeroParcelaExit();
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 0);
    item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").SetAsFloat(1250);
    f.cbNumeroParcelaExit();  // typed by the user: kept
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 1250);
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(48);
    f.cbNumeroParcelaExit();
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 1000);
  });
}

// Each CIAP instalment is booked in its month: the first in the entry's (31/01/2027), the n-th
// n − 1 months later, February of the second whatever the day, the 48th in 12/2030.
TEST_F(ItemEntradaForm, ParcelasCiapNosMesesDesdeAEntrada) {
  PatrimonioNaCategoria();
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_ENTRADA = TO_DATE('31/01/2027', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET GERAR_CIAP_BEM = 1, VALOR_BASE_CIAP_BEM = 480, "
      "NUMERO_PARCELA_CIAP_BEM = 48 WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
  conn().ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA(95001, 48, 480, 10); "
      "END;");
  ReabreNota();
  std::map<int, std::string> meses;
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) {
    f.AbreCiap();
    for (data::Query& q = f.Q_CiapBem; !q.Eof(); q.Next())
      meses[q.FieldByName("NUMERO_PARCELA").AsInteger()] =
          q.FieldByName("MES").AsString() + "/" + q.FieldByName("ANO").AsString();
  });
  ASSERT_EQ(meses.size(), 48u);
  EXPECT_EQ(meses[1], "01/2027");
  EXPECT_EQ(meses[2], "02/2027");
  EXPECT_EQ(meses[3], "03/2027");
  EXPECT_EQ(meses[12], "12/2027");
  EXPECT_EQ(meses[13], "01/2028");
  EXPECT_EQ(meses[48], "12/2030");
}

// Three lots of 0,1 on an item of 0,3 (product by the piece) fill it exactly, however the
// database adds them; a thousandth more is refused, and that lot stays written.
TEST_F(ItemEntradaForm, LotesQueSomamAQuantidadeDaNota) {
  conn().ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET QUANTIDADE_CAIXA = 1 WHERE SEQUENCIAL_PRODUTO = 95101");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.LOTE_VALIDADE SET QUANTIDADE = 0.1 WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, DATA_VALIDADE, NUMERO_LOTE_FABRICA) VALUES (95403, 95001, "
      "95101, 0, TRUNC(SYSDATE) + 700, 'CX-2612-C')");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 0.3 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  ReabreNota();
  const std::string recusa = "Quantidade do Lote não pode ser maior que a Quantidade da Nota !";
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) {
    f.AbreLotes();
    ASSERT_TRUE(f.Q_LoteValidade.Locate("ID_LOTE_VALIDADE", {Variant(95403.0)}));
    f.b_ModificaLoteClick();
    f.Q_LoteValidade.FieldByName("QUANTIDADE").SetAsFloat(0.1);
    EXPECT_NO_THROW(f.Q_LoteValidade.Post());
    EXPECT_NE(UltimaMensagem(), recusa);
    f.b_ModificaLoteClick();
    f.Q_LoteValidade.FieldByName("QUANTIDADE").SetAsFloat(0.101);
    EXPECT_THROW(f.Q_LoteValidade.Post(), EAbort);
    EXPECT_EQ(UltimaMensagem(), recusa);
    EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE FROM KAPRO_MAT.LOTE_VALIDADE WHERE "
                            "ID_LOTE_VALIDADE = 95403"),
                     0.101);
    // Back to the item's quantity, so that the form may close.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.LOTE_VALIDADE SET QUANTIDADE = 0.1 WHERE ID_LOTE_VALIDADE = 95403");
  });
}

// A transfer of a credit of 1.000,00 in 20 instalments: "Valor Parcela" is 50,000; a credit
// changed to 800,00 has it reset and recomputed (40,000), so that the instalments are 20 of 40
// and none is negative.
TEST_F(ItemEntradaForm, ValorParcelaCiapSegueOCreditoEAsParcelas) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
      "OPERACAO_CONTROLE_PATRIMONIAL = 'T' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
      "SEQUENCIAL_CATEGORIA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA "
      "= 95001)");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO_ITEM = 5000, GERAR_CIAP_BEM = 1, "
      "VALOR_BASE_CIAP_BEM = 1000, VALOR_ORIGINAL_CIAP_BEM = 2000, NUMERO_PARCELA_CIAP_BEM = 20 "
      "WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  conn().ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA(95001, 20, 1000, 50); "
      "END;");
  ReabreNota();
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    f.cbNumeroParcelaChange();
    EXPECT_EQ(f.edtValorParcela->Text(), "50,000");
    f.edtValorParcela->SetText("50");  // typed
    f.DBValorCreditoEnter();
    item.FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(800);
    f.DBValorCreditoExit();
    EXPECT_EQ(f.edtValorParcela->Text(), "40,000");
    f.DBValorCreditoEnter();
    f.DBValorCreditoExit();  // unchanged: what is typed stays
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(16);
    f.cbNumeroParcelaChange();
    EXPECT_EQ(f.edtValorParcela->Text(), "50,000");
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(20);
    f.cbNumeroParcelaChange();
    f.bGerarParcelasClick();
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                     "SEQUENCIAL_ITEM_ENTRADA = 95001 AND VALOR = 40"),
              20);
    // A typed value that would leave the last instalment negative generates none.
    f.edtValorParcela->SetText("50");
    EXPECT_ANY_THROW(f.bGerarParcelasClick());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                     "SEQUENCIAL_ITEM_ENTRADA = 95001 AND VALOR < 0"),
              0);
  });
}

}  // namespace
}  // namespace kapro
