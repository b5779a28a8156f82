// Payment modalities over the demo database: the statement mapping of a bank, the pages of the
// banks' payment forms, bar codes typed by their digitable line, the searches, the Citibank
// branch, the totals of a title's modalities and the tax pages.
#include "tests/payables/modalidades_fixture.h"

namespace kapro {
using namespace modalidades_teste;
}  // namespace kapro

namespace kapro {
namespace {

// A statement mapping of a bank: the defaults of a new one, an empty description refused, a
// credit code of a debit species and a code that does not exist refused, then saved.
TEST_F(Modalidades, MapeamentoDoExtratoBancario) {
  std::vector<std::string> recusas;
  NoMapaDoExtrato(
      [&](TF_Banco_Detalhe& d, QWidget* m) {
        TF_Banco_Detalhe_Extrato_Bancario& f = *d.F_Banco_Detalhe_Extrato_Bancario;
        data::Query& q = d.Q_HistConcBanco;
        EXPECT_EQ(q.FieldByName("FORMA_BUSCA_HIST_BANCARIO").AsInteger(), 0);
        EXPECT_EQ(q.FieldByName("ATUALIZA_EXTRATO").AsInteger(), 1);
        auto tenta = [&](const std::function<void()>& acao) {
          try {
            acao();
          } catch (const EAbort&) {
            recusas.push_back(UltimaMensagem());
          }
        };
        tenta([&] { f.Grava(); });
        q.FieldByName("HISTORICO_CORRESPONDENTE").SetAsString("PIX RECEBIDO");
        for (double codigo : {9902.0, 9999.0}) {
          q.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsFloat(codigo);
          tenta([&] { f.HistoricoExit(true); });
        }
        q.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsFloat(9901);
        f.HistoricoExit(true);
        q.FieldByName("CODIGO_HISTORICO_BANCARIO_DEB").SetAsFloat(9901);
        tenta([&] { f.HistoricoExit(false); });
        q.FieldByName("CODIGO_HISTORICO_BANCARIO_DEB").SetAsFloat(9902);
        f.HistoricoExit(false);
        EXPECT_EQ(q.FieldByName("DESC_HIST_DEB").AsString(), "TARIFA");
        f.B_Grava->Click();
        if (m->isVisible()) m->close();
      },
      [](TF_Banco_Detalhe& d) {
        EXPECT_EQ(d.Q_HistConcBanco.RecordCount(), 1);
        // Both grids' pop-up menus carry the tab's commands with their keys.
        const auto itens = [](ui::DBGrid* grade) {
          std::vector<std::string> r;
          for (const ui::MenuItem* i : grade->Popup->Items())
            r.push_back(i->text().toStdString() + "|" +
                        i->shortcut().toString(QKeySequence::PortableText).toStdString());
          return r;
        };
        EXPECT_EQ(
            itens(d.DBGridExtrato),
            (std::vector<std::string>{"Adiciona|Ins", "Modifica|Ctrl+Return", "Exclui|Ctrl+Del"}));
        EXPECT_EQ(itens(d.DBGridTipos),
                  (std::vector<std::string>{"Adiciona|Ins", "Modifica|Ctrl+Return",
                                            "Exclui|Ctrl+Del", "Cópia|"}));
      });
  EXPECT_EQ(recusas, (std::vector<std::string>{"Campo descrição precisa ser preenchido.",
                                               "Histórico Bancário não é do tipo 'Crédito'.",
                                               "Histórico Bancário Inexistente.",
                                               "Histórico Bancário não é do tipo 'Débito'."}));
  EXPECT_EQ(Valor("SELECT HISTORICO_CORRESPONDENTE || '/' || CODIGO_HISTORICO_BANCARIO || '/' || "
                  "CODIGO_HISTORICO_BANCARIO_DEB FROM KAPRO_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                  "WHERE CODIGO_BANCO = 341")
                .AsString(),
            "PIX RECEBIDO/9901/9902");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Banco do Brasil's payment-form list on a new row: the code, the service type and what each
// form clears or fills.
TEST_F(Modalidades, FormaDeLancamentoDoBancoDoBrasil) {
  struct Caso {
    int item;
    const char* esperado;  // code/service type/supplier bank/account/tax revenue/page
  };
  const Caso casos[] = {
      {0, "01/20/1/98765//TabCreditoCCBB"},      {1, "02/20/237///TabCreditoCCBB"},
      {3, "04/30/237/98765//TabCreditoCCBB"},    {5, "10/20////TabCreditoCCBB"},
      {7, "31/98/237/98765//TabDupBancariaBB"},  {8, "11/98/237/98765//TabDupBancariaBB"},
      {11, "18/98/237/98765/6106/TabTributoBB"},
  };
  auto lista = Lista(9111);  // supplier 9001: Bradesco 1234-5 / 98765-1
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.item);
    std::string obtido;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(1);
      f.DBEdit2Exit();
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      p->FormaLancamento->setCurrentIndex(c.item);
      f.FormaLancamentoChange(*p, c.item);
      obtido = m.FieldByName("MODALIDADE_PAGAMENTO").AsString() + "/" +
               m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
               m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() + "/" +
               m.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString() + "/" +
               m.FieldByName("CODIGO_RECEITA_TRIBUTO").AsString() + "/" +
               p->SubPaginas->currentWidget()->objectName().toStdString();
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(obtido, c.esperado);
  }
}

// A new row of a title with a favoured party (9101: supplier 9001, favoured 9003) takes the
// favoured party's name, document and account; the payer is the title's company, the drawer
// the supplier. The Itaú page's own panel decides the drawer and payer, whatever the bank: a
// Banco do Brasil boleto gets them too.
TEST_F(Modalidades, FavorecidoDoTituloEPagadorDoItau) {
  const std::string empresa =
      Valor("SELECT RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString();
  for (const auto& [banco, forma] : {std::pair{341, ""}, std::pair{1, "31"}}) {
    auto lista = Lista(9101);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    std::string obtido;
    ui::ModalRunner runner;
    runner.Then([&, banco = banco, forma = forma](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, banco);
      if (*forma) EscolheForma(f, *p, forma);
      for (const char* c :
           {"RAZAO_SOCIAL_FAVORECIDO", "CNPJ_CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR",
            "CONTA_CORRENTE_FORNECEDOR", "RAZAO_SOCIAL_SACADOR", "RAZAO_SOCIAL_PAGADOR"})
        obtido += m.FieldByName(c).AsString() + "/";
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    // The drawer is named before the favoured party replaces the supplier's name.
    EXPECT_EQ(obtido,
              "JOSE CARLOS PEREIRA/12345678909/1/556677/PECUARIA BOA VISTA LTDA/" + empresa + "/")
        << banco;
  }
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST(CodBarFEBRABAN, VencimentoEBlocosDaLinha) {
  EXPECT_TRUE(pagar::PossuiVencimentoCodigoBarra(kConta, EncodeDate(2026, 12, 1)));
  EXPECT_FALSE(pagar::PossuiVencimentoCodigoBarra(kConta, EncodeDate(2027, 2, 1)));  // earlier
  EXPECT_FALSE(pagar::PossuiVencimentoCodigoBarra(std::string(kConta).substr(0, 43), TDateTime(0)));
  EXPECT_FALSE(pagar::PossuiVencimentoCodigoBarra("82660000003127700972099999999999999999999999",
                                                  TDateTime(0)));  // no valid date
  const std::string l = kLinhaConta, t = kLinhaTributo;
  EXPECT_FALSE(pagar::ChecaBlocoLinhaDigitavel(l.substr(12, 12), l.substr(0, 12)));  // modulus 10
  EXPECT_FALSE(pagar::ChecaBlocoLinhaDigitavel(t.substr(36, 12), t.substr(0, 12)));  // modulus 11
  EXPECT_EQ(*pagar::ChecaBlocoLinhaDigitavel(l.substr(12, 11), l.substr(0, 12)),
            "Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.");
  EXPECT_EQ(*pagar::ChecaBlocoLinhaDigitavel(l.substr(12, 12), l.substr(0, 11)),
            "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
            "verifique.");
  std::string errado = l.substr(12, 12);
  errado[11] = errado[11] == '9' ? '0' : static_cast<char>(errado[11] + 1);
  EXPECT_EQ(*pagar::ChecaBlocoLinhaDigitavel(errado, l.substr(0, 12)),
            "Atenção! Dígito Verificardo não confere!");
  EXPECT_EQ(
      pagar::CodigoDosBlocos(l.substr(0, 12), l.substr(12, 12), l.substr(24, 12), l.substr(36, 12)),
      kConta);
}

// The Santander bills page by line entry: block 2 before block 1 refused, the four blocks make
// the bar code, its value (also the document value on Santander) and due date, which locks.
TEST_F(Modalidades, ContaDigitadaPelaLinhaDigitavel) {
  auto lista = Lista(9103);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9202.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::string recusa;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p && p->TipoLayoutContas);
    EXPECT_TRUE(p->Blocos[0]->isReadOnly());  // bar-code entry on show
    data::DataSet& m = *f.MainTable;
    for (const char* c : {"CODIGO_BARRA_BOLETO", "VALOR_DOCUMENTO", "DATA_VENCIMENTO_BOLETO"})
      m.FieldByName(c).Clear();
    for (int k = 1; k <= 4; ++k) m.FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(k)).Clear();
    p->TipoLayoutContas->SetItemIndex(1);
    f.ConfiguraLayoutCtaTri("L");
    EXPECT_TRUE(p->CodBarContas->isReadOnly());
    const std::string l = kLinhaConta;
    p->Blocos[1]->SetText(l.substr(12, 12));
    try {
      f.BlocoLinhaExit(*p, p->Blocos[1]);
    } catch (const EAbort&) {
      recusa = UltimaMensagem();
    }
    for (int k = 0; k < 4; ++k) p->Blocos[k]->SetText(l.substr(static_cast<size_t>(12 * k), 12));
    f.BlocoLinhaExit(*p, p->Blocos[3]);
    EXPECT_EQ(m.FieldByName("CODIGO_BARRA_BOLETO").AsString(), kConta);
    EXPECT_EQ(m.FieldByName("LINHA_DIGITAVEL_BOLETO").AsString(), kLinhaConta);
    EXPECT_DOUBLE_EQ(m.FieldByName("VALOR").AsFloat(), 312.77);
    EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_DOCUMENTO").AsFloat(), 312.77);
    EXPECT_EQ(m.FieldByName("DATA_VENCIMENTO_BOLETO").AsDateTime(), EncodeDate(2027, 1, 15));
    EXPECT_TRUE(p->VencimentoContas->isReadOnly());
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(recusa,
            "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
            "verifique.");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The boleto page's searches: the bar-code type needs the boleto's bank first; the bank picked
// runs the bank's exit (its name and default type), the type search lists that bank's types.
TEST_F(Modalidades, PesquisasDeBancoETipoDoBoleto) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, "
      "CODIGO_BARRA_PADRAO) VALUES (9291, 237, 'Bradesco - Carteira 09', 0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, TIPO, "
      "ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) VALUES (9291, 9291, 0, 1, "
      "'NOSSO_NUMERO', 'Nosso Número', 26, 11)");
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  int semBancoAbriu = 0;
  std::string nomeBanco, listados;
  double tipoPadrao = 0, tipoEscolhido = 0;
  int linhasGrade = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
    f.DBEdit2Exit();
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "31"), 0);  // titles of other banks
    p->TipoCodBar->setFocus();  // leaving the modality bank's edit runs its exit first
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
    {
      ui::ModalRunner nenhum;
      nenhum.SetFallback([&](QWidget* dlg) {
        if (!dynamic_cast<TF_PesquisaGlobal*>(dlg)) return;
        ++semBancoAbriu;
        dlg->close();
      });
      p->PsqTipoCodBar->Click();
    }
    EscolheNaPesquisa("bradesco", [&] { p->PsqBancoTitulo->Click(); });
    nomeBanco = p->NomeBancoTitulo->text().toStdString();
    tipoPadrao = m.FieldByName("ID_TIPO_CODBAR").AsFloat();
    {
      ui::ModalRunner tipo;
      tipo.Then([&](QWidget* dlg) {
        auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(dlg);
        ASSERT_TRUE(pesquisa);
        for (pesquisa->Query.First(); !pesquisa->Query.Eof(); pesquisa->Query.Next())
          listados += pesquisa->Query.Fields(1).AsString() + ";";
        pesquisa->Query.Locate("Código", {Variant(9291.0)});
        pesquisa->B_OK->Click();
      });
      p->PsqTipoCodBar->Click();
    }
    tipoEscolhido = m.FieldByName("ID_TIPO_CODBAR").AsFloat();
    linhasGrade = f.Q_Grid.RecordCount();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(semBancoAbriu, 0);
  EXPECT_EQ(nomeBanco, "Banco Bradesco S.A.");
  EXPECT_EQ(tipoPadrao, 9201);
  EXPECT_EQ(listados, "9201;9291;");
  EXPECT_EQ(tipoEscolhido, 9291);
  EXPECT_EQ(linhasGrade, 1);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Citibank: the branch searched in its fixed list and named beside its edit; the administrative
// cheque keeps the branch, every other payment form clears it with the INSS code and purpose.
TEST_F(Modalidades, FilialDoCitibank) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  int listadas = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(745);
    f.DBEdit2Exit();
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    auto estado = [&] {
      obtido.push_back(m.FieldByName("MODALIDADE_PAGAMENTO").AsString() + "/" +
                       m.FieldByName("CODIGO_FILIAL").AsString() + "/" +
                       f.lblFilialCitiBank->text().toStdString() + "/" +
                       m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
                       m.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString());
    };
    f.FormaLancamentoChange(*p, 2);  // 073 - administrative cheque
    {
      ui::ModalRunner filial;
      filial.Then([&](QWidget* dlg) {
        auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(dlg);
        ASSERT_TRUE(pesquisa);
        listadas = pesquisa->Query.RecordCount();
        pesquisa->Query.Locate("Código", {Variant("004")});
        pesquisa->B_OK->Click();
      });
      f.psqFilialCitiBank->Click();
    }
    f.dbeFilialCitiBankExit();
    estado();
    m.FieldByName("FINALIDADE_DOC").SetAsString("20");
    f.FormaLancamentoChange(*p, 2);
    estado();
    f.FormaLancamentoChange(*p, 0);  // 071 - DOC COMPE
    estado();
    m.FieldByName("CODIGO_FILIAL").SetAsString("999");
    f.dbeFilialCitiBankExit();
    estado();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(listadas, 11);
  // The first choice's "F" gives way to the supplier's type, the screen rules filling the new
  // row's favoured party.
  EXPECT_EQ(obtido, (std::vector<std::string>{"073/004/CAMPINAS//J", "073/004/CAMPINAS//F",
                                              "071////F", "071/999///F"}));
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Enter on Citibank's title bar code judges the trimmed text: blanks or "!" do nothing.
TEST_F(Modalidades, EnterNoCodigoDeBarrasDoCitibank) {
  std::vector<std::string> obtido;
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget*) {
    data::DataSet& m = *f.MainTable;
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 745);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "081"), 0);
    // A bar-code type whose fields a short text cannot fill.
    m.FieldByName("ID_TIPO_CODBAR").SetAsFloat(9201);
    for (const char* texto : {"   ", " ! ", "!"}) {
      const size_t antes = dialogs_.Messages().size();
      p->CodBar->SetText(texto);
      int tecla = Qt::Key_Return;
      p->CodBar->OnKeyDown(tecla, 0);
      obtido.push_back(std::to_string(dialogs_.Messages().size() - antes) + "/" +
                       m.FieldByName("CODIGO_BARRA_BOLETO").AsString());
    }
  });
  EXPECT_EQ(obtido, (std::vector<std::string>{"0/", "0/", "0/"}));
}

// Every account page's "+" opens the bank register.
TEST_F(Modalidades, CadastroDeBancosDaPagina) {
  std::vector<std::string> obtido;
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget* w) {
    for (int banco : {341, 756, 237}) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, banco);
      ASSERT_TRUE(p);
      // The register's making lets the runner see the modality form first: that one is passed.
      auto registro = [&](QWidget* dlg) {
        if (dlg == w) return;
        obtido.push_back(p->CadastraBancos->objectName().toStdString() +
                         (dynamic_cast<TF_Banco*>(dlg) ? "/TF_Banco" : "/?"));
        dlg->close();
      };
      ui::ModalRunner cadastro;
      cadastro.Then(registro).Then(registro);
      p->CadastraBancos->Click();
    }
  });
  EXPECT_EQ(obtido, (std::vector<std::string>{"SpeedButton21/TF_Banco", "SpeedButton31/TF_Banco",
                                              "SpeedButton25/TF_Banco"}));
}

// A stored Itaú PIX transfer shown after an account form hides the account sub-page, as its
// choice does.
TEST_F(Modalidades, PixDoItauGuardadoSemAContaCorrente) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR, "
      "TIPO_CHAVE, CHAVE_PIX) VALUES (9311, 9111, 341, '01', 10, NULL, NULL), "
      "(9312, 9111, 341, '45', 10, '02', 'PIX@FORNECEDOR.COM')");
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  for (double id : {9311.0, 9312.0}) {
    ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(id)}));
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      std::string visiveis;
      for (int i = 0; i < p->SubPaginas->count(); ++i)
        if (p->SubPaginas->isTabVisible(i))
          visiveis += " " + p->SubPaginas->widget(i)->objectName().toStdString();
      obtido.push_back(p->SubPaginas->currentWidget()->objectName().toStdString() + ":" + visiveis);
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.AlteraRegistro(d.Q_Titulo_Modalidade);
  }
  EXPECT_EQ(obtido,
            (std::vector<std::string>{"TabCreditoCCItau: TabCreditoCCItau", "tbPIX: tbPIX"}));
}

// The account bank's exit: Banrisul and Sicoob refuse an unknown bank with a message, the other
// pages (Sofisa here) only leave the bank's name empty.
TEST_F(Modalidades, BancoDaContaDesconhecido) {
  struct Caso {
    double banco;
    const char *aba, *codigo, *nome;
    size_t mensagens;
  };
  const Caso casos[] = {
      {41, "tabBanrisul", "999", "", 1}, {41, "tabBanrisul", "237", "Banco Bradesco S.A.", 0},
      {41, "tabBanrisul", "", "", 0},    {756, "TbSSicoob", "999", "", 1},
      {637, "tabSofisa", "999", "", 1},  {422, "tabSafra", "999", "", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.aba) + " " + c.codigo);
    auto lista = Lista(9111);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    const size_t antes = dialogs_.Messages().size();
    std::string nome = "?";
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(c.banco);
      f.DBEdit2Exit();
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      ASSERT_TRUE(p);
      // The credit to an account ("CC" in Safra's list).
      const auto credito =
          std::find(p->Codigos.begin(), p->Codigos.end(), c.banco == 422 ? "CC" : "01");
      ASSERT_NE(credito, p->Codigos.end());
      f.FormaLancamentoChange(*p, static_cast<int>(credito - p->Codigos.begin()));
      auto* banco = p->Credito->findChild<ui::DBEdit*>(QString("dbeCodBancoForn") + c.aba);
      ASSERT_TRUE(banco);
      banco->setFocus();  // the user types in the account's bank
      m.FieldByName("BANCO_CREDITO").SetAsString("antigo");
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.codigo);
      banco->OnExit();
      nome = m.FieldByName("BANCO_CREDITO").AsString();
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(nome, std::string(c.codigo).empty() ? "antigo" : c.nome);
    ASSERT_EQ(dialogs_.Messages().size() - antes, c.mensagens);
    if (c.mensagens) {
      EXPECT_EQ(UltimaMensagem(), "Banco do Fornecedor não Localizado! Por favor, verifique!");
    }
  }
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The totals of a title's modalities: a rejected payment no longer covers the title, so a new
// modality proposes the updated value again; a settled one stays covered. The new row takes the
// supplier's account type.
TEST_F(Modalidades, TotaisDasModalidadesENovaLinha) {
  auto lista = Lista(9111);  // modality 9208 of 6.000,00
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  pagar::TotaisModalidade t = pagar::LeTotaisModalidade(*conn_, 9111);
  EXPECT_DOUBLE_EQ(t.Lancado, 6000);
  EXPECT_DOUBLE_EQ(t.Total(), 6000);
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
      "SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
      "VALOR_PAGAMENTO, RETORNO) VALUES (9901, 9901, 9111, 9208, 6000, 'R')");
  conn_->ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET TIPO_CONTA = '2' WHERE CODIGO_FORNECEDOR = 9001");
  t = pagar::LeTotaisModalidade(*conn_, 9111);
  EXPECT_DOUBLE_EQ(t.Rejeitado, 6000);
  EXPECT_DOUBLE_EQ(t.Total(), 0);
  const double atualizado = d.Lista().Q_TituloPagar.FieldByName("VALOR_ATUALIZADO").AsFloat();
  d.Q_Titulo_Modalidade.Append();
  EXPECT_DOUBLE_EQ(d.Q_Titulo_Modalidade.FieldByName("VALOR").AsFloat(), atualizado);
  EXPECT_EQ(d.Q_Titulo_Modalidade.FieldByName("TIPO_CONTA").AsString(), "2");
  d.Q_Titulo_Modalidade.Cancel();

  conn_->ExecSQL(
      "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_ITEM_PAGAMENTO = 9901");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.PAGAMENTO_TITULO SET ID_TITULO_PAGAR_MODALIDADE = 9208 WHERE "
      "SEQUENCIAL_PAGAMENTO_TITULO = (SELECT MIN(SEQUENCIAL_PAGAMENTO_TITULO) FROM "
      "KAPRO_FIN.PAGAMENTO_TITULO)");
  t = pagar::LeTotaisModalidade(*conn_, 9111);
  EXPECT_DOUBLE_EQ(t.Baixada, 6000);
  EXPECT_DOUBLE_EQ(pagar::ValorNovaModalidade(6100, t), 6100);
}

// The portfolio value of an open title in edit follows what is left to pay today less what was
// settled outside the modalities (300,00 of 1.000,00; the 200,00 settled by a modality and the
// reversal, on both its movements, do not count) and less the modalities' live rows; "Adiciona"
// only while something is left, the favoured party only without rows. A changed value is
// stored; one the save's checks refuse, or a settled title, is not.
TEST_F(Modalidades, ValorCarteiraSegueOQueFaltaCobrir) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR = 1000, ABATIMENTO = 0, MULTA = 0, JUROS_MULTA = "
      "0, MORA_DIARIA = 0, JUROS_MORA = 0, VALOR_JUROS = 0, DESCONTO = 0, DESCONTO_DIARIO = 0, "
      "TAXA_BOLETO = 0, VALOR_CARTEIRA = 0, DATA_BAIXA = NULL, DATA_VENCIMENTO_ORIGINAL = :V "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 9111",
      {Variant(TDateTime(kHoje.Value + 30))});
  for (const char* t : {"PAGAMENTO_TITULO", "PAGAMENTO_FATURA", "ESTORNO_PAGAMENTO_TITULO"})
    conn_->ExecSQL(std::string("DELETE FROM KAPRO_FIN.") + t +
                   " WHERE SEQUENCIAL_TITULO_PAGAR = 9111");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
      "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_MOVIMENTO_BANCARIO, DATA_PAGAMENTO, VALOR, "
      "VALOR_LIQUIDO, ID_TITULO_PAGAR_MODALIDADE) VALUES (99101, 9111, 0, :D, 300, 300, NULL), "
      "(99102, 9111, 0, :D, 200, 200, 9208)",
      {Variant(kHoje)});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, "
      "SEQUENCIAL_MOVIMENTO_ORIGINAL, DATA) VALUES (99101, 0, :D)",
      {Variant(kHoje)});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, "
      "ID_ESTORNO_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, VALOR, VALOR_LIQUIDO) "
      "VALUES (99101, 99101, 9111, :D, 150, 150)",
      {Variant(kHoje)});
  auto carteira = [&] {
    return Valor(
               "SELECT VALOR_CARTEIRA FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
               "9111")
        .AsFloat();
  };
  struct Caso {
    const char* nome;
    std::optional<double> modalidade;  // the row 9208's value; none: no row
    double extra;                      // a further payment outside the modalities
    bool recusada, baixada;
    double esperado;  // stored portfolio value
    bool adiciona;
  };
  const Caso casos[] = {
      {"uma linha de 400", 400, 0, false, false, 300, true},
      {"linhas cobrem tudo", 700, 0, false, false, 0, false},
      {"sem linhas", std::nullopt, 0, false, false, 700, true},
      {"pago a mais, nunca negativo", std::nullopt, 900, false, false, 0, false},
      {"recusada pela gravação", std::nullopt, 0, true, false, 0, true},
      {"título baixado", std::nullopt, 0, false, true, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 0, DATA_BAIXA = :B WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 9111",
        {c.baixada ? Variant(kHoje) : Variant::Null()});
    conn_->ExecSQL(
        "DELETE FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE "
        "= 9208");
    if (c.modalidade)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
          "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR) VALUES "
          "(9208, 9111, 409, '02', :V)",
          {Variant(*c.modalidade)});
    conn_->ExecSQL(
        "DELETE FROM KAPRO_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_PAGAMENTO_TITULO = "
        "99103");
    if (c.extra > 0)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
          "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_MOVIMENTO_BANCARIO, DATA_PAGAMENTO, VALOR, "
          "VALOR_LIQUIDO) VALUES (99103, 9111, 0, :D, :V, :V)",
          {Variant(kHoje), Variant(c.extra)});
    auto lista = Lista(9111);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    data::Query& t = lista->Q_TituloPagar;
    EXPECT_DOUBLE_EQ(d.ValorBaixadoSemModalidade(), 300 + c.extra);
    d.MainTable = &t;  // as the form edits it
    t.Edit();
    if (c.recusada) t.FieldByName("CODIGO_FORNECEDOR").Clear();  // no supplier: refused
    const size_t mensagens = dialogs_.Messages().size();
    for (int vez = 0; vez < 2; ++vez) {  // a second open finds nothing to store
      d.Q_Titulo_Modalidade.Close();
      d.Q_Titulo_Modalidade.Open();
    }
    EXPECT_EQ(dialogs_.Messages().size(), mensagens);
    EXPECT_DOUBLE_EQ(carteira(), c.esperado);
    EXPECT_EQ(d.SpeedButton1->isEnabled(), c.adiciona);
    EXPECT_EQ(d.Edits.at("CODIGO_FAVORECIDO")->isEnabled(), !c.modalidade.has_value());
    EXPECT_EQ(t.State(), data::DataSetState::Edit);
    if (c.recusada) {
      // The record holds it for the user's own save.
      EXPECT_DOUBLE_EQ(t.FieldByName("VALOR_CARTEIRA").AsFloat(), 700);
      t.Cancel();
    }
  }
}

// A title paid to a favoured party (9101) shows the account and favoured party read-only on
// every page; a title without one (9111) leaves them open.
TEST_F(Modalidades, FavorecidoDoTituloSomenteLeitura) {
  for (const auto& [titulo, trava] : {std::pair{9101.0, true}, std::pair{9111.0, false}}) {
    SCOPED_TRACE(titulo);
    auto lista = Lista(titulo);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    int travados = 0, abertos = 0, pessoas = 0;
    std::string buscas;  // the account pages' bank searches open
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      for (auto& p : f.Paginas) buscas += p->PsqBancoCredito->isEnabled() ? "1" : "0";
      for (QWidget* w2 : f.PageControl1->findChildren<QWidget*>()) {
        auto* e = dynamic_cast<ui::DBEdit*>(w2);
        if (!e) continue;
        const std::string campo = e->Link.FieldName();
        if (campo == "CONTA_CORRENTE_FORNECEDOR" || campo == "CNPJ_CPF_FAVORECIDO")
          ++(e->ReadOnly() ? travados : abertos);
      }
      for (QWidget* w2 : f.PageControl1->findChildren<QWidget*>())
        if (auto* r = dynamic_cast<ui::DBRadioGroup*>(w2);
            r && r->Link.FieldName() == "TIPO_PESSOA_FAVORECIDO" && r->ReadOnly() == trava)
          ++pessoas;
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_GT(trava ? travados : abertos, 10);
    EXPECT_EQ(trava ? abertos : travados, 0);
    EXPECT_GT(pessoas, 10);
    EXPECT_EQ(buscas.find(trava ? '1' : '0'), std::string::npos) << buscas;
  }
}

// The modality tab reads its rows again when it becomes active; Enter and a double click open
// the current row, Ctrl+Del deletes it once confirmed.
TEST_F(Modalidades, AbaDeModalidadesAtalhosDaGrade) {
  auto lista = Lista(9101);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  data::Query& q = d.Q_Titulo_Modalidade;
  const int linhas = q.RecordCount();
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR) VALUES "
      "(9299, 9101, 1, '01', 10)");
  d.PageControl1->setCurrentWidget(d.findChild<QWidget*>("TabModalidade"));
  ASSERT_EQ(q.RecordCount(), linhas + 1);
  auto atalho = [&](const QKeySequence& tecla) {
    ui::MenuItem* item = d.DBGrid_Modalidade->Popup->FindShortCut(tecla);
    EXPECT_NE(item, nullptr);
    return item;
  };
  for (const char* como : {"Enter", "duplo clique"}) {
    SCOPED_TRACE(como);
    ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9211.0)}));
    double aberta = 0;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      aberta = f.MainTable->FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    if (std::string(como) == "Enter")
      atalho(QKeySequence(Qt::Key_Return))->Click();
    else
      d.DBGrid_Modalidade->OnDblClick();
    EXPECT_EQ(aberta, 9211);
  }
  auto existe = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE "
               "ID_TITULO_PAGAR_MODALIDADE = 9299")
               .AsFloat() == 1;
  };
  ui::MenuItem* exclui = atalho(QKeySequence("Ctrl+Del"));
  dialogs_.Answer(ui::ModalResult::No).Answer(ui::ModalResult::Yes);
  for (bool fica : {true, false}) {
    ASSERT_TRUE(q.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9299.0)}));
    exclui->Click();
    EXPECT_EQ(UltimaMensagem(), "Deseja excluir registro?");
    EXPECT_EQ(existe(), fica);
    EXPECT_EQ(q.RecordCount(), fica ? linhas + 1 : linhas);
  }
  EXPECT_TRUE(dialogs_.ScriptDone());
  EXPECT_EQ(atalho(QKeySequence(Qt::Key_Insert)), d.MenuItem1);
}

// The payment-form lists of Banco Real, Unibanco and Itaú: what each form sets and clears in a
// new row (a row with the FGTS mark, an INSS code and a contributor, as a user left it).
TEST_F(Modalidades, FormasDeLancamentoRealUnibancoItau) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET TIPO_CHAVE = '02', CHAVE_PIX = 'PIX@FORNECEDOR.COM' WHERE "
      "CODIGO_FORNECEDOR = 9001");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR, "
      "CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE, FINALIDADE_DOC, RAZAO_SOCIAL_FAVORECIDO, "
      "TIPO_PESSOA_FAVORECIDO) VALUES (9298, 9111, 356, '03', 10, '356', '1111', '20', "
      "'FAVORECIDO REAL', 'J')");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET OBSERVACAO_PAGFOR = 'ENVIAR COM URGENCIA' WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9111");
  struct Caso {
    int banco;
    const char* codigo;
    bool fgts;
    bool edita;  // the stored Real row 9298 instead of a new one
    // code/service type/supplier bank/account/revenue code/contributor/favoured name/favoured
    // type/key type/key/INSS code/instalment
    const char* esperado;
  };
  const Caso casos[] = {
      {356, "01", false, false, "01/20/356/98765///PECUARIA BOA VISTA LTDA/F////"},
      {356, "02", false, false, "02/20/237////PECUARIA BOA VISTA LTDA/F////"},
      {356, "10", false, false, "10/20/356////PECUARIA BOA VISTA LTDA/F////"},
      // The bill by bar code has no favoured party's data panel: its document and type go.
      {356, "11", false, false, "11/98/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {356, "11", true, false, "11/22/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {356, "18", false, false, "18/22/237/98765/6106/2//////"},
      {356, "27", false, false, "27/22/237/98765//2//////5"},
      {356, "31", false, false, "31/98/237/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "02", false, false, "02/2/409/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "03", false, false, "03//409/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "04", false, false, "04/7/409/98765///PECUARIA BOA VISTA LTDA/F////"},
      {409, "05", false, false, "05/6/237/98765/6106/1/PECUARIA BOA VISTA LTDA/////"},
      {409, "07", false, false, "07/6/237/98765//1/PECUARIA BOA VISTA LTDA/////"},
      {341, "02", false, false, "02/20/237///2/PECUARIA BOA VISTA LTDA/F////"},
      {341, "16", false, false, "16/20/237/98765//2/PECUARIA BOA VISTA LTDA////9101/"},
      {341, "17", false, false, "17/20/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {341, "45", false, false, "45/20////2/PECUARIA BOA VISTA LTDA/F/02/PIX@FORNECEDOR.COM//"},
      {341, "47", false, false, "47/20////2/PECUARIA BOA VISTA LTDA/F////"},
      // Santander: the credit to its own account moves the supplier's bank to Santander; a tax
      // has no favoured party.
      {33, "01", false, false, "01/20/33/98765//4/PECUARIA BOA VISTA LTDA/J////"},
      {33, "10", false, false, "10/20/237///4/PECUARIA BOA VISTA LTDA/J////"},
      {33, "17", false, false, "17/20/237/98765//4//////"},
      {237, "02", false, false, "02/01/237///2/PECUARIA BOA VISTA LTDA/F////"},
      {237, "16", false, false, "16/01/237/98765//2/PECUARIA BOA VISTA LTDA////9101/"},
      {237, "25", false, false, "25/01/237/98765//2/PECUARIA BOA VISTA LTDA/////"},
      {237, "45", false, false, "45/01////2/PECUARIA BOA VISTA LTDA/F/02/PIX@FORNECEDOR.COM//"},
      // A stored row: only what every state takes; a tax drops the favoured party. On a new
      // row the tax pages without the favoured party's panels leave it empty.
      {356, "18", false, true, "18/20/356/1111//4///02/PIX@FORNECEDOR.COM//"},
      {356, "41", false, true, "41/20/356/1111///FAVORECIDO REAL/J/02/PIX@FORNECEDOR.COM//"},
  };
  auto lista = Lista(9111);  // supplier 9001: Bradesco 1234-5 / 98765-1
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.banco) + " " + c.codigo + (c.fgts ? " FGTS" : ""));
    std::string obtido;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      ASSERT_TRUE(p);
      m.FieldByName("PAGAMENTO_FGTS").SetAsFloat(c.fgts ? 1 : 0);
      m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("9101");
      m.FieldByName("TIPO_CONTRIBUINTE").SetAsString("4");
      const int indice = EscolheForma(f, *p, c.codigo);
      ASSERT_GE(indice, 0);
      obtido.clear();
      for (const char* campo :
           {"MODALIDADE_PAGAMENTO", "FINALIDADE_DOC", "CODIGO_BANCO_FORNECEDOR",
            "CONTA_CORRENTE_FORNECEDOR", "CODIGO_RECEITA_TRIBUTO", "TIPO_CONTRIBUINTE",
            "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "TIPO_CHAVE", "CHAVE_PIX",
            "CODIGO_PARAMETRO_PAG_INSS", "NUMERO_PARCELA_NOTIFICACAO"})
        obtido += (obtido.empty() ? "" : "/") + m.FieldByName(campo).AsString();
      EXPECT_EQ(m.FieldByName("DESCRICAO_MODALIDADE").AsString() + "|",
                p->FormaLancamento->itemText(indice).toStdString().substr(
                    std::string(c.codigo).size() + 3) +
                    "|");
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    if (c.edita) {
      ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9298.0)}));
      f.AlteraRegistro(d.Q_Titulo_Modalidade);
    } else {
      f.NovoRegistro(d.Q_Titulo_Modalidade);
    }
    EXPECT_EQ(obtido, c.esperado);
  }
  // Santander's own account asked of a Bradesco supplier; the title's payment-file observation
  // warned of for the tax, which cannot send it.
  std::vector<std::string> avisos;
  for (const auto& m : dialogs_.Messages())
    if (m.text.find("Santander") != std::string::npos ||
        m.text.find("observação Pagamento") != std::string::npos)
      avisos.push_back(m.caption + "|" + m.text);
  EXPECT_EQ(avisos,
            (std::vector<std::string>{
                ".:: Somente Transferência Bancária ::.|Atenção !\r\n\r\nÉ necessário "
                "que o fornecedor, possua uma conta no Banco Santander para efetuar o "
                "pagamento!!",
                "Aviso|Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
                "selecionada não permite o envio.\r\nPor Favor verificar."}));
}

// A bank's financial products: the search offers only those the bank does not have, a chosen one
// is linked at once, a confirmed deletion drops its link at once.
TEST_F(Modalidades, ProdutosFinanceirosDoBanco) {
  TF_Banco bancos(*conn_);
  bancos.Q_Banco.Open();
  ASSERT_TRUE(bancos.Q_Banco.Locate("CODIGO_BANCO", {Variant(237.0)}));
  TF_Banco_Detalhe& d = *bancos.F_Banco_Detalhe;
  data::Query& q = d.Q_ProdutoFinanceiro;
  auto vinculos = [&] {
    return Valor(
               "SELECT LISTAGG(ID_PRODUTO_FINANCEIRO, ',') WITHIN GROUP (ORDER BY "
               "ID_PRODUTO_FINANCEIRO) FROM KAPRO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE "
               "CODIGO_BANCO = 237")
        .AsString();
  };
  std::vector<std::string> oferecidos;
  int mostrados = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    mostrados = q.RecordCount();
    for (bool escolhe : {false, true}) {
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* dlg) {
        auto* p = dynamic_cast<SearchDialogBase*>(dlg);
        ASSERT_TRUE(p);
        oferecidos.clear();
        for (p->Query.First(); !p->Query.Eof(); p->Query.Next())
          oferecidos.push_back(p->Query.Fields(0).AsString());
        if (escolhe) {
          p->Query.Locate("Código", {Variant(9103.0)});
          p->B_OK->Click();
        } else {
          p->B_Cancela->Click();
        }
      });
      d.AdicionaProduto();
    }
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "Vendor");
    dialogs_.Answer(ui::ModalResult::No).Answer(ui::ModalResult::Yes);
    for (int vez = 0; vez < 2; ++vez) {
      ASSERT_TRUE(q.Locate("ID_PRODUTO_FINANCEIRO", {Variant(9101.0)}));
      d.ExcluiProduto();
    }
    EXPECT_EQ(UltimaMensagem(), "Deseja excluir o registro ?");
    d.Cancela();
    if (bancos.Q_Banco.State() != data::DataSetState::Browse) bancos.Q_Banco.Cancel();
    w->close();
  });
  bancos.B_AlteraClick();
  EXPECT_EQ(mostrados, 2);
  EXPECT_EQ(oferecidos, (std::vector<std::string>{"9102", "9103"}));
  EXPECT_EQ(vinculos(), "9103,9104");
  EXPECT_TRUE(dialogs_.ScriptDone());
}

// The tax and vehicle-tax pages of Banco Real, Unibanco and Itaú: the page each tax code shows,
// its panels, the period's caption and the reference number; Unibanco's GPS code searches.
TEST_F(Modalidades, PaginasDeTributos) {
  struct Caso {
    int banco;
    const char* codigo;
    const char* esperado;  // page/panels shown/period caption/reference enabled
  };
  const Caso casos[] = {
      {356, "01", "TabCreditoCCReal//Exercício/1"},
      {356, "16", "TabTributoReal/EOTN/Exercício (\"DDMMAAAA\")/1"},
      {356, "17", "TabTributoReal/EOTN/Exercício (\"MMAAAA\")/0"},
      {356, "22", "TabTributoReal/EPIDTN/Exercício (\"MMAAAA\")/0"},
      {356, "25", "TabIpvaReal//Exercício (\"MMAAAA\")/0"},
      {409, "05", "TabTributoUnb/EROTN/Exercício (AAAAMMDD)/0"},
      {409, "07", "TabTributoUnb/EOKTN/Exercício (AAAAMM)/1"},
      {341, "16", "TabTributoItau/EOCTN/Exercício (DDMMAAAA)/1"},
      {341, "22", "TabTributoItau/EPIDHT/Exercício (MMAAAA)/1"},
      {341, "27", "TabIpvaItau//Exercício (MMAAAA)/1"},
      {1, "16", "TabTributoBB/EO/Exercício (DDMMAAAA)/-"},
      {1, "21", "TabTributoBB/EI/Exercício (MMAAAA) / N° Parcela/-"},
      {1, "22", "TabTributoBB/EPOID/Exercício (MMAAAA)/-"},
      {33, "16", "TabTributoSantander/EOTN/Exercício (\"DDMMAAAA\")/1"},
      {33, "17", "TabTributoSantander/EOTN/Exercício (\"MMAAAA\")/0"},
      {33, "18", "TabTributoSantander/EROTN/Exercício (\"DDMMAAAA\")/0"},
      {33, "26", "TabIpvaSantander//Exercício (\"DDMMAAAA\")/0"},
      {33, "03", "TabCreditoCCSantander//Exercício (\"DDMMAAAA\")/0"},
      {237, "16", "TabTributoBradesco/EOCTN/Exercício (DDMMAAAA)/1"},
      {237, "22", "TabTributoBradesco/EPIDHT/Exercício (MMAAAA)/1"},
      {237, "27", "TabIpvaBradeco//Exercício (MMAAAA)/1"},
  };
  // Santander's sub-page takes the payment form's name; the account's bank is closed for the
  // credit to a Santander account.
  const std::vector<std::string> legendasSantander = {
      "Tributos e Impostos SEM código de barras - Tributo - DARF Normal",
      "Tributos e Impostos SEM código de barras - Tributo - GPS (Guia da Previdência Social)",
      "Tributos e Impostos SEM código de barras - Tributo - DARF Simples",
      "Tributos e Impostos SEM código de barras - Tributo - LICENCIAMENTO SP, RS e MG",
      "Transferências para outros bancos (DOC, TED CIP e TED STR)"};
  std::vector<std::string> legendas;
  // The favoured party's name and data panels of the DARF: Itaú's and Bradesco's show the name
  // alone, the others neither.
  std::string favorecido;
  bool bancoSantander01 = true, bancoSantander03 = false;
  std::string observacao;  // the title's observation panel on Santander's pages
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  int gps = 0, ipvaReal = -1;
  std::string receita, tipoDocumento;
  bool buscaGps07 = false, buscaGps05 = true;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    for (const Caso& c : casos) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      ASSERT_TRUE(p);
      ASSERT_GE(EscolheForma(f, *p, c.codigo), 0);
      std::string paineis;
      for (char letra : std::string("EPRFOIDHCKTN"))
        if (p->Paineis.count(letra) && !p->Paineis.at(letra)->isHidden()) paineis += letra;
      obtido.push_back(p->SubPaginas->currentWidget()->objectName().toStdString() + "/" + paineis +
                       "/" + p->LblExercicio->text().toStdString() + "/" +
                       (!p->Referencia               ? "-"
                        : p->Referencia->isEnabled() ? "1"
                                                     : "0"));
      if (std::string(c.codigo) == "16")
        favorecido += std::string(p->PnlFavorecido->isHidden() ? "0" : "1") +
                      (p->PnlDadosFavorecido->isHidden() ? "0" : "1") + " ";
      if (c.banco == 33) observacao += f.pnlObservacao->isHidden() ? "0" : "1";
      if (c.banco == 33) {
        legendas.push_back(p->SubPaginas->tabText(p->SubPaginas->currentIndex()).toStdString());
        if (std::string(c.codigo) == "03") {
          bancoSantander03 = p->BancoCredito->isEnabled();
          ASSERT_GE(EscolheForma(f, *p, "01"), 0);
          bancoSantander01 = p->BancoCredito->isEnabled();
        }
      }
      if (c.banco == 356 && std::string(c.codigo) == "25")
        ipvaReal = p->ParcelaIpva->isHidden() ? 0 : 1;
      if (c.banco == 409) {
        (std::string(c.codigo) == "07" ? buscaGps07 : buscaGps05) = !f.psqCodPagGPSUnb->isHidden();
        if (std::string(c.codigo) != "07") continue;
        for (const auto& [botao, valor] :
             {std::pair{f.psqCodPagGPSUnb, "2100"}, std::pair{f.psqTipoDocUnb, "1007"}}) {
          ui::ModalRunner pesquisa;
          pesquisa.Then([&, valor = valor](QWidget* dlg) {
            auto* pg = dynamic_cast<TF_PesquisaGlobal*>(dlg);
            ASSERT_TRUE(pg);
            gps = pg->Query.RecordCount();
            ASSERT_TRUE(pg->Query.Locate("Código", {Variant(valor)}));
            pg->B_OK->Click();
          });
          botao->Click();
        }
        receita = m.FieldByName("CODIGO_RECEITA_TRIBUTO").AsString();
        tipoDocumento = m.FieldByName("TIPO_DOCUMENTO").AsString();
      }
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  std::vector<std::string> esperado;
  for (const Caso& c : casos) esperado.push_back(c.esperado);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(legendas, legendasSantander);
  EXPECT_EQ(favorecido, "00 10 00 00 10 ");  // Real, Itaú, BB, Santander, Bradesco
  EXPECT_EQ(observacao, "00001");            // taxes and vehicle taxes without, the transfer with
  EXPECT_TRUE(bancoSantander03);
  EXPECT_FALSE(bancoSantander01);
  EXPECT_EQ(ipvaReal, 1);
  EXPECT_TRUE(buscaGps07);
  EXPECT_FALSE(buscaGps05);
  EXPECT_EQ(gps, 76);
  EXPECT_EQ(receita, "2100");
  EXPECT_EQ(tipoDocumento, "7");  // 1007's document kind
}

// The account page's bank, agency and account closed where the payment form pays no account;
// the PIX transfer by its key, the PIX payment by its QR code; Banco do Brasil's bill as FGTS
// shows the tax page with its FGTS panel alone.
TEST_F(Modalidades, ContaPixEFgtsPorForma) {
  struct Caso {
    int banco;
    const char* codigo;
    const char* esperado;  // bank/agency/account enabled, then key/QR code for PIX
  };
  const Caso casos[] = {
      {1, "01", "111"},      {1, "02", "100"},      {1, "10", "000"},      {356, "01", "011"},
      {356, "10", "110"},    {341, "02", "100"},    {341, "47", "111/01"}, {237, "10", "100"},
      {237, "45", "111/10"}, {237, "47", "111/01"},
  };
  // Bradesco's service types open by the payment form: the account page's first nine items and
  // the title page's three; a form of the list that the rules do not name closes them all.
  const std::pair<const char*, const char*> servicos[] = {
      {"01", "111011111/000"}, {"05", "101001001/000"}, {"16", "000100000/000"},
      {"31", "001000001/110"}, {"19", "000100000/001"}, {"99", "000000000/000"}};
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  std::string fgts, semFgts;
  std::vector<std::string> obtidosServicos, esperadosServicos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto ativo = [](QWidget* pai, const std::string& nome) {
      auto* c = pai->findChild<QWidget*>(QString::fromStdString(nome));
      return c && c->isEnabled() ? "1" : "0";
    };
    for (const Caso& c : casos) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      if (!p || EscolheForma(f, *p, c.codigo) < 0) {
        obtido.push_back("?");
        continue;
      }
      const std::string s = p->Aba->objectName().toStdString();
      std::string r = std::string(ativo(p->Credito, "dbeCodBancoForn" + s)) +
                      ativo(p->Credito, "dbeAgencia" + s) + ativo(p->Credito, "dbeConta" + s);
      if (p->TipoChave && (std::string(c.codigo) == "45" || std::string(c.codigo) == "47"))
        r += std::string("/") + (p->Chave->isEnabled() ? "1" : "0") +
             (p->QrCode->isEnabled() ? "1" : "0");
      obtido.push_back(r);
    }
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* bradesco = PaginaDe(f, 237);
    ASSERT_TRUE(bradesco);
    for (const auto& [codigo, esperado] : servicos) {
      esperadosServicos.push_back(std::string(codigo) + " " + esperado);
      std::string r = std::string(codigo) + " ";
      if (EscolheForma(f, *bradesco, codigo) >= 0)
        for (ui::DBRadioGroup* g : {f.rgTipoServicoBradesco, f.rgTipoServicoDupBradesco}) {
          const QList<QRadioButton*> itens = g->findChildren<QRadioButton*>();
          for (int i = 0; i < (g == f.rgTipoServicoBradesco ? 9 : 3); ++i)
            r += itens[i]->isEnabled() ? "1" : "0";
          if (g == f.rgTipoServicoBradesco) r += "/";
        }
      obtidosServicos.push_back(r);
    }
    // The visible sub-pages and tax panels of Banco do Brasil's bill, with and without FGTS.
    auto paginas = [&f] {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
      std::string r;
      for (int i = 0; i < p->SubPaginas->count(); ++i)
        if (p->SubPaginas->isTabVisible(i))
          r += p->SubPaginas->widget(i)->objectName().toStdString() + " ";
      for (const auto& [letra, painel] : p->Paineis)
        if (!painel->isHidden()) r += letra;
      return r + "/" + f.MainTable->FieldByName("FINALIDADE_DOC").AsString() + "/" +
             (p->Fgts->isHidden() ? "0" : "1");
    };
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* bb = PaginaDe(f, 1);
    ASSERT_TRUE(bb);
    f.MainTable->FieldByName("PAGAMENTO_FGTS").SetAsFloat(1);
    ASSERT_GE(EscolheForma(f, *bb, "11"), 0);
    f.MainTable->FieldByName("FINALIDADE_DOC").SetAsString("22");
    fgts = paginas();
    bb->Fgts->click();  // unchecked: the tax page goes and the service type is "98"
    semFgts = paginas();
    // Ticked on a new row, the FGTS is paid for a company.
    f.MainTable->FieldByName("TIPO_CONTRIBUINTE").Clear();
    bb->Fgts->click();
    EXPECT_EQ(f.MainTable->FieldByName("TIPO_CONTRIBUINTE").AsString(), "2");
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  std::vector<std::string> esperado;
  for (const Caso& c : casos) esperado.push_back(c.esperado);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(obtidosServicos, esperadosServicos);
  EXPECT_EQ(fgts, "TabDupBancariaBB TabTributoBB F/22/1");
  EXPECT_EQ(semFgts, "TabDupBancariaBB /98/1");
}

// The account page of a bank whose payment forms the database lists shows the bank's service
// types, DOC purposes and TED purposes by name, the reset's defaults among them; a purpose
// chosen by name is stored by its code.
TEST_F(Modalidades, ListasDoBancoNaContaCorrente) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  std::string ted;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    for (int banco : {41, 756}) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, banco);
      ASSERT_TRUE(p);
      ASSERT_GE(EscolheForma(f, *p, "41"), 0);
      const std::string s = p->Aba->objectName().toStdString();
      for (const char* nome : {"cmbFinalidadeDoc", "cmbCompTipoServico", "cmbFinalidadeTed"}) {
        auto* c = p->Credito->findChild<QComboBox*>(QString::fromStdString(nome + s));
        ASSERT_TRUE(c) << nome;
        obtido.push_back(std::to_string(c->count()) + " " + c->currentText().toStdString());
      }
    }
    auto* c = f.PaginaDoBanco()->Credito->findChild<QComboBox*>("cmbFinalidadeTedTbSSicoob");
    c->setCurrentIndex(c->findText("Pagamento de Salários"));
    ted = f.MainTable->FieldByName("FINALIDADE_TED").AsString();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido,
            (std::vector<std::string>{"13 Pagamento Fornecedor", "17 Crédito em Conta",
                                      "11 Pagamento de Fornecedores", "13 Pagamento Fornecedor",
                                      "17 Crédito em Conta", "11 Pagamento de Fornecedores"}));
  EXPECT_EQ(ted, "4");
}

// Bradesco's older layout: each payment form's sub-page and caption, a new row's document kind
// and TED kind; the DOC/TED page's hour proposes another holder's DOC and keeps a chosen one;
// the DDA page shows the bar-code data only for another bank's title.
TEST_F(Modalidades, BradescoLeiauteAntigo) {
  conn_->ExecSQL("UPDATE KAPRO_FIN.BANCO SET LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
  struct Caso {
    const char* codigo;
    const char* banco;  // the supplier's bank set before the choice; nullptr: as it is
    // sub-page/caption/TIPO_DOCUMENTO/CAMPO_LIVRE/account page's hour shown/Panel14 shown (DDA)/
    // value read-only (R) or writable (W)
    const char* esperado;
  };
  const Caso casos[] = {
      {"01", nullptr, "TabSheet_cc/Crédito em Conta Corrente/05//0/-/W"},
      {"05", nullptr, "TabSheet_cc/Crédito em Conta Corrente Real Time/05//1/-/W"},
      {"07", nullptr, "TabSheet_doc/TED CIP/05/C/0/-/R"},
      {"02", nullptr, "TabSheet_ChequeOp/Cheque OP/05/C/0/-/R"},
      {"30", "341", "TabDDA/Rastreamento de Titulos (DDA)/05/C/0/1/W"},
      {"30", "237", "TabDDA/Rastreamento de Titulos (DDA)/05/C/0/0/W"},
      {"30", "", "TabDDA/Rastreamento de Titulos (DDA)/05/C/0/0/W"},
  };
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  std::string tipos, ddaSaida, dda, doc;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 237);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Aba->objectName().toStdString(), "TabBradesco");
    for (const Caso& c : casos) {
      if (c.banco) m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.banco);
      if (EscolheForma(f, *p, c.codigo) < 0) {
        obtido.push_back("?");
        continue;
      }
      std::string visiveis;
      for (int i = 0; i < p->SubPaginas->count(); ++i)
        if (p->SubPaginas->isTabVisible(i)) visiveis += "+";
      obtido.push_back(p->SubPaginas->currentWidget()->objectName().toStdString() + "/" +
                       p->SubPaginas->tabText(p->SubPaginas->currentIndex()).toStdString() + "/" +
                       m.FieldByName("TIPO_DOCUMENTO").AsString() + "/" +
                       m.FieldByName("CAMPO_LIVRE").AsString() + "/" +
                       (f.RadiveDBDateTimeEdit1->isHidden() ? "0" : "1") + "/" +
                       (std::string(c.codigo) != "30" ? "-"
                        : f.Panel14->isHidden()       ? "0"
                                                      : "1") +
                       (f.DBEditValor->ReadOnly() ? "/R" : "/W"));
      EXPECT_EQ(visiveis, "+") << c.codigo;
    }
    // Leaving the DDA page's bank with another bank shows the bar-code data.
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("341");
    f.DBEdit115Exit();
    ddaSaida = m.FieldByName("BANCO_CREDITO").AsString() + (f.Panel14->isHidden() ? "/0" : "/1");
    // The DDA page's account kind proposes the first document kind; a chosen one stays.
    for (const char* antes : {"", "04"}) {
      m.FieldByName("TIPO_DOCUMENTO").SetAsString(antes);
      Clica(f.cxDBRadioGroup10, 1);
      dda += m.FieldByName("TIPO_CONTA").AsString() + "-" +
             m.FieldByName("TIPO_DOCUMENTO").AsString() + " ";
    }
    // The hour's exit: an empty kind becomes "C", a chosen "D" stays.
    ASSERT_GE(EscolheForma(f, *p, "03"), 0);
    for (const char* antes : {"", "D"}) {
      m.FieldByName("CAMPO_LIVRE").SetAsString(antes);
      f.RadiveDBDateTimeEdit4->OnExit();
      tipos += m.FieldByName("CAMPO_LIVRE").AsString();
    }
    // The same holder's DOC takes the title's own purpose, another holder's the modality's.
    m.FieldByName("FINALIDADE_DOC").Clear();
    m.FieldByName("TIPO_CONTA").Clear();
    Clica(f.RadiveRadioGroup2, 1);
    Clica(f.RadiveRadioGroup4, 1);
    doc = m.FieldByName("CAMPO_LIVRE").AsString() + "/" +
          m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
          lista->Q_TituloPagar.FieldByName("FINALIDADE_DOC").AsString() +
          (f.RadiveRadioGroup3->isHidden() ? "/-" : "/3") +
          (f.RadiveRadioGroup4->isHidden() ? "/-" : "/4");
    Clica(f.RadiveRadioGroup2, 0);
    Clica(f.RadiveRadioGroup3, 10);
    doc += " " + m.FieldByName("CAMPO_LIVRE").AsString() + "/" +
           m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
           m.FieldByName("TIPO_CONTA").AsString() +
           (f.RadiveRadioGroup3->isHidden() ? "/-" : "/3") +
           (f.RadiveRadioGroup4->isHidden() ? "/-" : "/4");
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  std::vector<std::string> esperado;
  for (const Caso& c : casos) esperado.push_back(c.esperado);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(tipos, "CD");
  EXPECT_EQ(ddaSaida.substr(ddaSaida.size() - 2), "/1");
  EXPECT_GT(ddaSaida.size(), 2u);  // the bank's name
  EXPECT_EQ(dda, "2-01 2-04 ");
  EXPECT_EQ(doc, "D/1/12/-/4 C/11/01/3/-");
  // The title keeps its purpose.
  data::DataSet& t = lista->Q_TituloPagar;
  if (t.State() != data::DataSetState::Browse) t.Post();
  t.ApplyUpdates();
  EXPECT_EQ(Valor("SELECT FINALIDADE_DOC FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 9111")
                .AsString(),
            "12");
}

// Itaú's DARF: the INSS payment code found on leaving its edit, refused when unknown, searched.
TEST_F(Modalidades, CodigoPagamentoInssDoItau) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  int listados = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 341);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "16"), 0);
    auto estado = [&] {
      obtido.push_back(m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString() + "/" +
                       m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString() + "/" +
                       m.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").AsString());
    };
    for (const char* codigo : {"1007", "9999"}) {
      m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString(codigo);
      f.CodigoPagamentoExit(true);
      estado();
    }
    ui::ModalRunner pesquisa;
    pesquisa.Then([&](QWidget* dlg) {
      auto* pg = dynamic_cast<SearchDialogBase*>(dlg);
      ASSERT_TRUE(pg);
      listados = pg->Query.RecordCount();
      ASSERT_TRUE(pg->Query.Locate("Código", {Variant(2100.0)}));
      pg->B_OK->Click();
    });
    f.psqCodigoPagamentoItau->Click();
    estado();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, (std::vector<std::string>{
                        "1007/9102/Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP",
                        "9999//", "2100/9101/Empresas em Geral CNPJ"}));
  EXPECT_EQ(UltimaMensagem(), "Atenção! \nCódigo de Pagamento não localizado!");
  EXPECT_EQ(listados, 2);
}

// HSBC's payment forms on a new row: the code, account type, service type and supplier bank
// each sets, the account fields and the service type locked or open, the INSS code for federal
// taxes only, the account page's caption; a DOC opens the older Bradesco page's purpose groups.
TEST_F(Modalidades, FormasDeLancamentoDoHSBC) {
  struct Caso {
    const char* codigo;
    const char* banco;  // the supplier bank before the choice
    // code/account type/service type/supplier bank/its name/INSS code/agency, account and
    // service locked/INSS shown/caption/Bradesco's purpose groups enabled
    const char* esperado;
  };
  const Caso casos[] = {
      {"05", "", "05/2//399/HSBC Bank Brasil S.A.//100/0/Crédito em Conta Poupança/0"},
      {"01", "237", "01/1//237///000/0/Crédito em Conta Corrente/0"},
      {"03", "237", "03///237///000/0/DOC - Documento de Ordem de Crédito/1"},
      {"34", "237", "34//95/237//2100/111/1/Arrecadação de Tributos Federeais/0"},
      {"31", "399",
       "31/1/1////000/0/Liquidação de Títulos em Carteira de Cobrança em outros Bancos/0"},
      {"31", "341",
       "31/1/1/341///000/0/Liquidação de Títulos em Carteira de Cobrança em outros Bancos/0"},
  };
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::string finalidade;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + c.banco);
    std::string obtido;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      data::DataSet& m = *f.MainTable;
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 399);
      ASSERT_TRUE(p);
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.banco);
      m.FieldByName("BANCO_CREDITO").Clear();
      m.FieldByName("TIPO_CONTA").Clear();
      m.FieldByName("FINALIDADE_DOC").Clear();
      m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("2100");
      for (QWidget* g : {f.RadiveRadioGroup3, f.RadiveRadioGroup4}) g->setEnabled(false);
      ASSERT_GE(EscolheForma(f, *p, c.codigo), 0);
      auto travado = [&](const char* nome) {
        auto* e = dynamic_cast<ui::DBEdit*>(f.findChild<QWidget*>(nome));
        return e && e->ReadOnly() ? "1" : "0";
      };
      ui::TabSheet* pagina = dynamic_cast<ui::TabSheet*>(p->SubPaginas->currentWidget());
      obtido = m.FieldByName("MODALIDADE_PAGAMENTO").AsString() + "/" +
               m.FieldByName("TIPO_CONTA").AsString() + "/" +
               m.FieldByName("FINALIDADE_DOC").AsString() + "/" +
               m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() + "/" +
               m.FieldByName("BANCO_CREDITO").AsString() + "/" +
               m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString() + "/" +
               travado("dbeAgenciaTabHSBC") + travado("dbeContaTabHSBC") +
               (f.RadiveDBRadioGroup12->ReadOnly() ? "1" : "0") + "/" +
               (f.pnlInssHSBC->isHidden() ? "0" : "1") + "/" +
               p->SubPaginas->tabText(p->SubPaginas->indexOf(pagina)).toStdString() + "/" +
               (f.RadiveRadioGroup3->isEnabled() && f.RadiveRadioGroup4->isEnabled() ? "1" : "0");
      if (std::string(c.codigo) == "01") {
        m.FieldByName("FINALIDADE_DOC").Clear();
        f.RadiveDBRadioGroup6->OnClick();
        finalidade = m.FieldByName("FINALIDADE_DOC").AsString();
      }
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_EQ(obtido, c.esperado);
  }
  EXPECT_EQ(finalidade, "20");
}

}  // namespace
}  // namespace kapro
