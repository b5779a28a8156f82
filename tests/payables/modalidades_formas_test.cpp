// Payment modalities over the demo database: the payment forms the banks list, the title's
// bar code checked on leaving, the services and clearing houses per form, the PIX keys and the
// favoured party, and the code fields refused at the save.
#include "tests/payables/modalidades_fixture.h"

namespace kapro {
using namespace modalidades_teste;
}  // namespace kapro

namespace kapro {
namespace {

// Banrisul, Safra, Sofisa and Sicoob list their payment forms from the database; each form
// shows its sub-page and proposes the clearing house, and a new row's reset clears and sets
// what the form carries (a row leaving a title form loses its bar-code type; a Banrisul PIX
// takes the supplier's key).
TEST_F(Modalidades, FormasDosBancosListadosPeloBanco) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET TIPO_CHAVE = '02', CHAVE_PIX = 'pix@fornecedor.com.br' "
      "WHERE CODIGO_FORNECEDOR = (SELECT CODIGO_FORNECEDOR FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9111)");
  struct Caso {
    int banco;
    std::vector<const char*> formas;  // chosen in turn; the last one is checked
    const char* pagina;               // nullptr: no sub-page
    // Columns after the last choice ("-": empty).
    std::vector<std::pair<const char*, const char*>> colunas;
    bool camara;  // the clearing-house choice enabled
  };
  const Caso casos[] = {
      // The panel proposes DOC for "05"; the reset, which does not know it, keeps it.
      {41,
       {"05"},
       "tabBanrisulContaCorrente",
       {{"CODIGO_COMPENSACAO", "700"}, {"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}},
       false},
      // "10": nothing proposed by the panel, TED from the reset, the choice locked.
      {41,
       {"10"},
       "tabBanrisulContaCorrente",
       {{"CODIGO_COMPENSACAO", "018"},
        {"FINALIDADE_TED", "5"},
        {"FINALIDADE_DOC", "20"},
        {"COMP_TIPO_SERVICO", "01"},
        {"INDICATIVO_FORMA_PAGAMENTO", "01"}},
       false},
      {41, {"01"}, "tabBanrisulContaCorrente", {{"CODIGO_COMPENSACAO", "-"}}, true},
      // PIX: the key from the supplier, the account dropped.
      {41,
       {"45"},
       "tabBanrisulContaCorrente",
       {{"CODIGO_COMPENSACAO", "009"},
        {"TIPO_CHAVE", "02"},
        {"CHAVE_PIX", "pix@fornecedor.com.br"},
        {"CODIGO_BANCO_FORNECEDOR", "-"}},
       true},
      {41, {"30"}, "tabBanrisulTT", {{"FINALIDADE_DOC", "3"}, {"CODIGO_COMPENSACAO", "-"}}, true},
      {41, {"16"}, "tabBanrisulTributo", {{"FINALIDADE_DOC", "3"}}, true},
      {637, {"47"}, "tabSofisaPIX", {{"FINALIDADE_DOC", "01"}}, true},
      {422,
       {"TED"},
       "tabSafraContaCorrente",
       {{"CODIGO_COMPENSACAO", "02"},
        {"TIPO_DOCUMENTO", "OUT"},
        {"INDICATIVO_FORMA_PAGAMENTO", "01"}},
       false},
      {422,
       {"COB"},
       "tabSafraTitulo",
       {{"CODIGO_COMPENSACAO", "-"}, {"TIPO_DOCUMENTO", "OUT"}, {"FINALIDADE_DOC", "-"}},
       true},
      {637, {"03"}, "tabSofisaContaCorrente", {{"CODIGO_COMPENSACAO", "700"}}, false},
      {637, {"11"}, "tabSofisaContasTributosComCodigoBarras", {}, true},
      {756,
       {"41"},
       "TbSCreditoCCSicoob",
       {{"CODIGO_COMPENSACAO", "018"}, {"FINALIDADE_DOC", "20"}},
       false},
      {756, {"01"}, "TbSCreditoCCSicoob", {{"CODIGO_COMPENSACAO", "-"}}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.banco) + " " + c.formas.back());
    auto lista = Lista(9111);
    TF_Titulo_Pagar_Detalhe_Modalidade& f =
        *lista->F_Titulo_Pagar_Detalhe->F_Titulo_Pagar_Detalhe_Modalidade;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      ASSERT_TRUE(p);
      for (const char* forma : c.formas) {
        const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), forma);
        ASSERT_NE(i, p->Codigos.end()) << forma;
        f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      }
      data::DataSet& m = *f.MainTable;
      EXPECT_EQ(m.FieldByName("MODALIDADE_PAGAMENTO").AsString(), c.formas.back());
      EXPECT_EQ(p->SubPaginas->isVisibleTo(p->Aba), c.pagina != nullptr);
      if (c.pagina) {
        EXPECT_EQ(p->SubPaginas->currentWidget()->objectName().toStdString(), c.pagina);
      }
      for (const auto& [coluna, valor] : c.colunas) {
        const std::string v = m.FieldByName(coluna).AsString();
        EXPECT_EQ(v.empty() ? "-" : v, valor) << coluna;
      }
      ASSERT_TRUE(p->Camara);
      EXPECT_EQ(p->Camara->isEnabled(), c.camara);
      // Banrisul's PIX panel only for the PIX transfer.
      if (c.banco == 41 && p->SubPaginas->currentWidget() == p->Credito) {
        EXPECT_EQ(f.pnlBanrisulPix->isEnabled(), c.formas.back() == std::string("45"));
      }
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(lista->F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade);
    EXPECT_TRUE(runner.Done());
  }

  // A new row leaving a title form for an account form loses its bar-code type; one moving
  // between account forms keeps it. A stored Sofisa row moved to DOC is proposed DOC.
  auto lista = Lista(9113);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> tipos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 41);
    ASSERT_TRUE(p);
    data::DataSet& m = *f.MainTable;
    for (const char* forma : {"30", "01", "03", "01"}) {
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), forma);
      f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      tipos.push_back(m.FieldByName("ID_TIPO_CODBAR").AsString());
      m.FieldByName("ID_TIPO_CODBAR").SetAsFloat(9201);
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  ASSERT_EQ(tipos.size(), 4u);  // the first is the title bank's default type
  EXPECT_EQ(std::vector<std::string>(tipos.begin() + 1, tipos.end()),
            (std::vector<std::string>{"", "9201", "9201"}));

  // The tax page: the DARF's period by day with its reference and payment code; the GPS's by
  // month without them; the favoured party's panel hidden.
  struct Tributo {
    int banco;
    const char *forma, *legenda;
    int tamanho;
    bool referencia;
  } tributos[] = {{41, "16", "Exercício (DDMMAAAA)", 8, true},
                  {41, "17", "Exercício (MMAAAA)", 6, false},
                  {756, "18", "Exercício (DDMMAAAA)", 8, false},
                  {637, "22", "Exercício (MMAAAA)", 6, false}};
  for (const Tributo& t : tributos) {
    SCOPED_TRACE(std::to_string(t.banco) + " " + t.forma);
    ui::ModalRunner tributo;
    tributo.Then([&](QWidget* w) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, t.banco);
      ASSERT_TRUE(p);
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), t.forma);
      if (i == p->Codigos.end()) {  // Sofisa's GARE: not in the demo's list
        f.MainTable->FieldByName("MODALIDADE_PAGAMENTO").SetAsString(t.forma);
        f.ConfiguraTelaModalidade();
      } else {
        f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      }
      EXPECT_EQ(p->SubPaginas->currentWidget(), p->Tributo);
      EXPECT_EQ(p->LblExercicio->text().toStdString(), t.legenda);
      EXPECT_EQ(p->Exercicio->maxLength(), t.tamanho);
      EXPECT_EQ(p->Referencia->isVisibleTo(p->Tributo), t.referencia);
      EXPECT_FALSE(p->PnlFavorecido->isVisibleTo(p->Aba));
      Fecha(f, w);
    });
    tributo.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
    EXPECT_TRUE(tributo.Done());
  }

  // Sofisa's PIX: the key for "45", the QR code for "47"; the key's length follows its type.
  std::vector<std::string> pix;
  ui::ModalRunner sofisa;
  sofisa.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 637);
    ASSERT_TRUE(p);
    for (const char* forma : {"45", "47"}) {
      const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), forma);
      f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
      pix.push_back(std::string(forma) + (f.ckb_Sofisa_tipo_chave_pix->isEnabled() ? " tipo" : "") +
                    (f.edt_Sofisa_chave_pix->isEnabled() ? " chave" : "") +
                    (f.edt_sofisa_pix_qrcode->isEnabled() ? " qrcode" : ""));
    }
    for (int item : {0, 1, 2, 3}) {
      f.ckb_Sofisa_tipo_chave_pix->SetItemIndex(item);
      f.ckb_Sofisa_tipo_chave_pixPropertiesChange();
      pix.push_back(std::to_string(f.edt_Sofisa_chave_pix->maxLength()));
    }
    Fecha(f, w);
  });
  sofisa.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(pix, (std::vector<std::string>{"45 tipo chave", "47 qrcode", "14", "77", "14", "40"}));

  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9210.0)}));
  std::string camara;
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    const auto i = std::find(p->Codigos.begin(), p->Codigos.end(), "03");
    f.FormaLancamentoChange(*p, static_cast<int>(i - p->Codigos.begin()));
    camara = f.MainTable->FieldByName("CODIGO_COMPENSACAO").AsString();
    Fecha(f, w);
  });
  altera.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(camara, "700");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// A boleto's bar code and digitable line checked as typed on a title page, and a line turned
// into its bar code.
TEST(CodigoTitulo, ChecagensELinhaParaCodigo) {
  const std::string codigo = kBoleto, linha = kLinhaBoleto;
  std::string digitoErrado = codigo, dacErrado = linha, letra = codigo;
  digitoErrado[4] = '2';
  dacErrado[9] = '3';
  letra[10] = 'A';
  const std::string tamanhoCodigo = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
  const std::string digitoCodigo =
      "Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não confere!";
  const std::string tamanhoLinha = "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
  const std::string dacLinha =
      "Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável não conferem!";
  const struct {
    std::string texto;
    int layout;
    std::string esperado;  // empty: accepted
  } casos[] = {
      {codigo, 0, ""},
      {codigo + "0", 0, tamanhoCodigo},
      {digitoErrado, 0, digitoCodigo},
      {letra, 0, digitoCodigo},
      // Missing digits count as 0: the code ends in "50".
      {codigo.substr(0, 43), 0, ""},
      {codigo.substr(0, 42), 0, digitoCodigo},
      {linha, 1, ""},
      {linha + "0", 1, tamanhoLinha},
      {dacErrado, 1, dacLinha},
      {codigo, 1, dacLinha},  // a bar code is no line
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto + " / " + std::to_string(c.layout));
    const pagar::Rejeicao r = pagar::ChecaCodigoTitulo(c.texto, c.layout);
    EXPECT_EQ(r.value_or(""), c.esperado);
  }
  EXPECT_EQ(pagar::LinhaDigitavelParaCodigoBarras(linha), codigo);
}

// Leaving a title page's bar-code edit: each page checks the forms that pay a boleto, in the
// chosen layout; the pages that need the boleto's bank ask for it first whatever the form;
// Santander keeps the bar code of a line.
TEST_F(Modalidades, CodigoDeBarrasDoTituloAoSair) {
  std::string longo = std::string(kBoleto) + "1", errado = kBoleto;
  errado[4] = '2';
  const std::string tamanho = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
  const std::string digito =
      "Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não confere!";
  const std::string banco = "Informe o banco do fornecedor/pagamento para continuar!";
  const struct {
    int banco;
    const char* codigo;
    int layout;
    std::string texto, bancoTitulo, esperado;
  } casos[] = {
      {237, "31", 0, longo, "237", tamanho},
      {237, "01", 0, longo, "237", ""},  // not a title form: not checked
      {341, "13", 0, longo, "", tamanho},
      {341, "13", 0, errado, "", digito},
      {341, "41", 0, errado, "", ""},
      {1, "30", 1, kBoleto, "",
       "Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável "
       "não conferem!"},
      {745, "081", 0, errado, "", digito},
      {745, "072", 0, errado, "", ""},
      {41, "01", 0, kBoleto, "", banco},  // the bank first, whatever the form
      {41, "31", 0, errado, "237", digito},
      {422, "CAB", 0, longo, "237", tamanho},
      {422, "31", 0, longo, "237", ""},
      {33, "31", 1, kLinhaBoleto, "", ""},
  };
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido, esperado;
  std::string santander;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    for (const auto& c : casos) {
      esperado.push_back(std::to_string(c.banco) + " " + c.codigo + " " + c.esperado);
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      if (!p) {
        obtido.push_back("?");
        continue;
      }
      m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(c.codigo);
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.bancoTitulo);
      m.FieldByName("ID_TIPO_CODBAR").Clear();
      m.FieldByName("CODIGO_BARRA_BOLETO").Clear();
      p->TipoLayout->SetItemIndex(c.layout);
      p->CodBar->SetText(c.texto);
      const size_t antes = dialogs_.Messages().size();
      try {
        f.CodBarTituloExit(*p);
      } catch (const EAbort&) {
      }
      const auto mensagens = dialogs_.Messages();
      obtido.push_back(std::to_string(c.banco) + " " + c.codigo + " " +
                       (mensagens.size() > antes ? mensagens.back().text : ""));
      if (c.banco == 33) santander = m.FieldByName("CODIGO_BARRA_BOLETO").AsString();
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, esperado);
  EXPECT_EQ(santander, kBoleto);
}

// The service types and clearing houses of Banco do Brasil, Banco Real, Unibanco, Itaú and
// Santander follow the payment form: which items open, which panels show; Itaú's boleto shows
// its payer and drawer, a bill does not; Itaú's PIX proposes the suppliers' purpose.
TEST_F(Modalidades, ServicosECamarasPorForma) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  auto itens = [](ui::RadioGroup* g, int n) {
    std::string r;
    const QList<QRadioButton*> b = g->findChildren<QRadioButton*>();
    for (int i = 0; i < n; ++i) r += b[i]->isEnabled() ? "1" : "0";
    return r;
  };
  auto ativo = [](QWidget* w) { return std::string(w->isEnabled() ? "1" : "0"); };
  auto mostra = [](QWidget* w) { return std::string(w->isHidden() ? "0" : "1"); };
  const struct {
    int banco;
    const char *codigo, *esperado;
  } casos[] = {
      // Itaú: the account page's first nine items / the title page's three.
      {341, "01", "111011111/000"},
      {341, "05", "101001001/000"},
      {341, "16", "000100000/000"},
      {341, "13", "001000001/110 0"},
      {341, "31", "001000001/110 1"},
      {341, "28", "000100000/001 0"},
      {341, "45", "000000000/000 20 2"},
      // Unibanco: the clearing houses / the service types.
      {409, "01", "111/111100"},
      {409, "04", "110/000011"},
      {409, "31", "110/000000"},
      // Banco do Brasil: the first service type, its panel, the title's service type.
      {1, "05", "0 1 1"},
      {1, "04", "1 0 1"},
      {1, "31", "1 1 0"},
      // Banco Real: the title's service type, the account bank's search; its own account's bank
      // named.
      {356, "30", "01"},
      {356, "11", "11"},
      {356, "01", "10 Banco Real S.A."},
      // Santander: the service type, account kind and clearing panels.
      {33, "03", "111"},
      {33, "05", "100"},
  };
  std::vector<std::string> obtido, esperado;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    for (const auto& c : casos) {
      esperado.push_back(std::to_string(c.banco) + " " + c.codigo + " " + c.esperado);
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, c.banco);
      if (!p || EscolheForma(f, *p, c.codigo) < 0) {
        obtido.push_back("?");
        continue;
      }
      std::string r;
      const std::string codigo = c.codigo;
      switch (c.banco) {
        case 341:
          r = itens(f.rgTipoServicoItau, 9) + "/" + itens(f.rgTipoServicoDupItau, 3);
          if (p->SubPaginas->currentWidget() == p->Titulo) r += " " + mostra(f.pnlPagadorItau);
          if (codigo == "45")
            r += " " + m.FieldByName("FINALIDADE_DOC").AsString() + " " +
                 std::to_string(f.cxDBRG_itau_pix->ItemIndex());
          break;
        case 409:
          r = itens(f.rgCamaraCompensacaoUnb, 3) + "/" + itens(f.rgTipoServicoUnb, 6);
          break;
        case 1:
          r = itens(f.rgTipoServicoBB, 1) + " " + mostra(f.pnlTipoServPagBB) + " " +
              ativo(f.rgTipoServicoDupBB);
          break;
        case 356:
          r = ativo(f.rgTipoServicoDupReal) + ativo(p->PsqBancoCredito);
          if (codigo == "01") r += " " + m.FieldByName("BANCO_CREDITO").AsString();
          break;
        default:
          r = mostra(f.pnlTipoServicoSantander) + mostra(f.pnlTipoContaSantander) +
              mostra(f.pnlCamaraCompensacaoSantander);
      }
      obtido.push_back(std::to_string(c.banco) + " " + c.codigo + " " + r);
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, esperado);
}

// The favoured party's person type follows a CPF or a CNPJ, formatted or not; anything else
// leaves it.
TEST(Favorecido, TipoPessoaDoDocumento) {
  const std::pair<const char*, const char*> casos[] = {
      {"12345678909", "F"},        {"123.456.789-09", "F"}, {"11222333000181", "J"},
      {"11.222.333/0001-81", "J"}, {"123456789012", ""},    {"", ""}};
  for (const auto& [documento, tipo] : casos)
    EXPECT_EQ(pagar::TipoPessoaDoDocumento(documento), tipo) << documento;
}

// PIX on the pages that take a key: Banrisul's PIX clearing only for the PIX transfer, its key
// type closing the account and its search but for bank data and setting the key's length;
// Bradesco's named key types setting the key's length, and its key checked on leaving it; Itaú's
// key emptied by a new key type; Bradesco's unknown account bank told; the favoured party's name
// setting the person type by the document; the account bank's search.
TEST_F(Modalidades, PixBanrisulBradescoItauEFavorecido) {
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  auto ultima = [this](size_t antes) {
    const auto m = dialogs_.Messages();
    return m.size() > antes ? m.back().caption + " " + m.back().text : std::string("-");
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    auto botao = [](ui::RadioGroup* g, int i) { g->findChildren<QRadioButton*>()[i]->click(); };
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 41);
    ASSERT_TRUE(p);
    m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("41");
    f.rgpBanrisulCamaraCompensacao->setEnabled(true);
    size_t antes = dialogs_.Messages().size();
    botao(f.rgpBanrisulCamaraCompensacao, 2);
    obtido.push_back(ultima(antes));
    m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("45");
    m.FieldByName("CHAVE_PIX").SetAsString("X");
    antes = dialogs_.Messages().size();
    botao(f.rgpBanrisulCamaraCompensacao, 2);
    obtido.push_back(ultima(antes) + " " + (f.pnlBanrisulPix->isEnabled() ? "1" : "0") +
                     m.FieldByName("CHAVE_PIX").AsString() + " " +
                     m.FieldByName("CODIGO_COMPENSACAO").AsString());
    auto* agencia = p->Credito->findChild<ui::DBEdit*>("dbeAgenciatabBanrisul");
    for (int tipo : {4, 2}) {
      botao(f.ckb_Banrisul_tipo_chave_pix, tipo);
      obtido.push_back(std::string(agencia->ReadOnly() ? "0 " : "1 ") +
                       std::to_string(f.edt_Banrisul_chave_pix->maxLength()) + " " +
                       m.FieldByName("TIPO_CHAVE").AsString() +
                       (p->PsqBancoCredito->isEnabled() ? " 1" : " 0"));
    }

    p = PaginaDe(f, 237);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "45"), 0);
    auto* chave = dynamic_cast<ui::DBEdit*>(p->Chave);
    auto* tipoChave = dynamic_cast<ui::RadioGroup*>(p->TipoChave);
    ASSERT_TRUE(tipoChave);
    botao(tipoChave, 2);  // CPF/CNPJ
    obtido.push_back(std::to_string(chave->maxLength()) + " " +
                     m.FieldByName("TIPO_CHAVE").AsString());
    m.FieldByName("TIPO_CHAVE").SetAsString("02");
    chave->SetText("fornecedor.exemplo.com");
    antes = dialogs_.Messages().size();
    try {
      chave->OnExit();
    } catch (const EAbort&) {
    }
    obtido.push_back(ultima(antes));
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("999");
    antes = dialogs_.Messages().size();
    p->BancoCredito->OnExit();
    obtido.push_back(ultima(antes) + " [" + m.FieldByName("BANCO_CREDITO").AsString() + "]");

    p = PaginaDe(f, 341);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "45"), 0);
    m.FieldByName("CHAVE_PIX").SetAsString("12345678909");
    auto* tipo = dynamic_cast<ui::RadioGroup*>(p->TipoChave);
    ASSERT_TRUE(tipo);
    botao(tipo, 0);
    obtido.push_back("[" + m.FieldByName("CHAVE_PIX").AsString() + "] " +
                     std::to_string(f.memoChave->maxLength()));

    p = PaginaDe(f, 399);
    ASSERT_TRUE(p);
    auto* nome = p->Credito->findChild<ui::DBEdit*>("dbeFavorecidoTabHSBC");
    for (const char* documento : {"11.222.333/0001-81", "12345678909", "1234"}) {
      m.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("X");
      m.FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString(documento);
      m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetAsString("FAVORECIDO");
      nome->OnExit();
      obtido.push_back(m.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString());
    }
    // The account page's bank search (F3 on its edit) names the bank picked.
    p = PaginaDe(f, 409);
    ASSERT_TRUE(p);
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
    EscolheNaPesquisa("bradesco", [&] {
      int f3 = Qt::Key_F3;
      p->BancoCredito->OnKeyDown(f3, 0);
    });
    obtido.push_back(m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() + " " +
                     m.FieldByName("BANCO_CREDITO").AsString());
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido,
            (std::vector<std::string>{
                ".:: Opção Não Disponível ::. Atenção: Somente é permitido PIX para Forma de "
                "Lançamento = \"Transferências via PIX\"",
                "- 1X 009", "1 40 05 1", "0 14 03 0", "14 03",
                "Erro O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.",
                "Erro Banco não encontrado. Verifique! []", "[] 14", "J", "F", "X",
                "237 Banco Bradesco S.A."}));
}

// The account bank's name: a stored row without a bank of its own shows the supplier's bank by
// name; leaving an emptied bank empties the name on the pages that ask it, HSBC's bank 0 leaves
// it.
TEST_F(Modalidades, NomeDoBancoDaConta) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_FORNECEDOR = NULL WHERE "
      "ID_TITULO_PAGAR_MODALIDADE = 9206");
  const std::string esperado =
      Valor(
          "SELECT B.NOME FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.FORNECEDOR F ON "
          "F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = "
          "F.CODIGO_BANCO WHERE T.SEQUENCIAL_TITULO_PAGAR = 9107")
          .AsString();
  ASSERT_FALSE(esperado.empty());
  auto lista = Lista(9107);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9206.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::vector<std::string> obtido;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    data::DataSet& m = *f.MainTable;
    obtido.push_back(m.FieldByName("BANCO_CREDITO").AsString());
    for (const auto& [banco, codigo] : {std::pair{33, ""}, std::pair{399, "0"}}) {
      TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, banco);
      ASSERT_TRUE(p);
      m.FieldByName("BANCO_CREDITO").SetAsString("ANTERIOR");
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(codigo);
      p->BancoCredito->OnExit();
      obtido.push_back(m.FieldByName("BANCO_CREDITO").AsString());
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, (std::vector<std::string>{esperado, "", "ANTERIOR"}));
}

// A stored HSBC title of another bank shows, on the form's showing, its caption, its bank by
// name and the bank's default bar-code type.
TEST_F(Modalidades, TituloDoHSBCAoMostrar) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '31', "
      "CODIGO_BANCO_FORNECEDOR = '237', ID_TIPO_CODBAR = NULL WHERE "
      "ID_TITULO_PAGAR_MODALIDADE = 9207");
  auto lista = Lista(9108);
  TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
  ASSERT_TRUE(d.Q_Titulo_Modalidade.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(9207.0)}));
  TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
  std::string obtido;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = f.PaginaDoBanco();
    ASSERT_TRUE(p);
    obtido = p->SubPaginas->currentWidget()->objectName().toStdString() + "/" +
             p->SubPaginas->tabText(p->SubPaginas->currentIndex()).toStdString() + "/" +
             p->NomeBancoTitulo->text().toStdString() + "/" +
             f.MainTable->FieldByName("ID_TIPO_CODBAR").AsString();
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.AlteraRegistro(d.Q_Titulo_Modalidade);
  EXPECT_EQ(
      obtido,
      "TabSheet2/Liquidação de Títulos em Carteira em outros Bancos/Banco Bradesco S.A./9201");
}
}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The modality's code fields: the banks, whose exits refuse an unknown bank in their own
// words, and the bar-code type are refused again at the save, the field named, and no row is
// stored.
TEST_F(Modalidades, CodigosSemCadastroRecusadosNaGravacao) {
  const auto linhas = [this] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE "
               "SEQUENCIAL_TITULO_PAGAR = 9111")
        .AsInteger();
  };
  const int antes = linhas();
  const auto grava = [](TF_Titulo_Pagar_Detalhe_Modalidade& f) { return [&f] { f.Grava(); }; };
  // The modality's bank: its exit's words on leaving, the shared words at the save.
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget* w) {
    teste::RecusadoNaGravacao(w, f.DBEdit2, "999", "Banco não Localizado! Por favor, verifique!",
                              "Banco Modalidade: código 999 não cadastrado!", dialogs_, grava(f));
  });
  // The supplier's bank of a credit to an account.
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 41);
    ASSERT_TRUE(p);
    ASSERT_GE(EscolheForma(f, *p, "01"), 0);
    teste::RecusadoNaGravacao(w, p->Credito->findChild<ui::DBEdit*>("dbeCodBancoForntabBanrisul"),
                              "999", "Banco do Fornecedor não Localizado! Por favor, verifique!",
                              "Banco do Fornecedor: código 999 não cadastrado!", dialogs_,
                              grava(f));
  });
  // The boleto's bar-code type, refused as it is left.
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 237);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->TipoCodBar);
    f.MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsFloat(237);
    teste::RecusadoAoSairEAoGravar(w, p->TipoCodBar, "99999",
                                   "Tipo CodBar: código 99999 não cadastrado!", dialogs_, grava(f));
  });
  // The INSS payment code, text in the row, a number in its table: "01007" is code 1007; a
  // code the table lacks or a text that is no number is refused at the save.
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget*) {
    data::Field& codigo = f.MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS");
    codigo.SetAsString("01007");
    EXPECT_NO_THROW(f.MainTable->CheckChangedCodes());
    for (const char* c : {"999", "1O07"}) {
      codigo.SetAsString(c);
      EXPECT_THROW(f.Grava(), EAbort) << c;
      EXPECT_EQ(UltimaMensagem(),
                std::string("Código de Pagamento: código ") + c + " não cadastrado!");
    }
  });
  EXPECT_EQ(linhas(), antes);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Tab follows the screen: the footer's bank to its value; on a credit to an account, the
// favoured party, the document, then the bank, agency and account rows with their digits.
TEST_F(Modalidades, TabDaModalidadeSegueATela) {
  NaNovaModalidade(9111, [&](TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget*) {
    EXPECT_EQ(teste::ProximaEdicao(f.DBEdit2), f.DBEditValor);
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = PaginaDe(f, 41);
    ASSERT_TRUE(p);
    const auto campo = [p](const char* coluna) -> QWidget* {
      for (auto* e : p->Credito->findChildren<ui::DBEdit*>())
        if (e->Link.FieldName() == coluna) return e;
      return nullptr;
    };
    const char* ordem[] = {"RAZAO_SOCIAL_FAVORECIDO",   "CNPJ_CPF_FAVORECIDO",
                           "CODIGO_BANCO_FORNECEDOR",   "CODIGO_AGENCIA_FORNECEDOR",
                           "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                           "DIGITO_CONTA_FORNECEDOR"};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
      QWidget* atual = campo(ordem[i]);
      ASSERT_NE(atual, nullptr) << ordem[i];
      EXPECT_EQ(teste::ProximaEdicao(atual), campo(ordem[i + 1])) << "after " << ordem[i];
    }
  });
}

// The statement mapping's histories, refused on leaving in their own words (above), are refused
// at the save too, the field named, and no mapping is stored; Tab follows the screen.
TEST_F(Modalidades, HistoricoDoExtratoSemCadastroRecusadoNaGravacao) {
  std::vector<std::string> recusas;
  NoMapaDoExtrato([&](TF_Banco_Detalhe& d, QWidget* m) {
    TF_Banco_Detalhe_Extrato_Bancario& f = *d.F_Banco_Detalhe_Extrato_Bancario;
    data::Query& q = d.Q_HistConcBanco;
    // Tab follows the screen: the description, the credit history, the debit history.
    EXPECT_EQ(teste::ProximaEdicao(f.DBEditDescricao, &f), f.DBEditCredito);
    EXPECT_EQ(teste::ProximaEdicao(f.DBEditCredito, &f), f.DBEditDebito);
    q.FieldByName("HISTORICO_CORRESPONDENTE").SetAsString("PIX RECEBIDO");
    const struct { const char *credito, *debito; } casos[] = {{"9999", ""}, {"9901", "9999"}};
    for (const auto& c : casos) {
      q.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsString(c.credito);
      if (*c.debito != '\0') q.FieldByName("CODIGO_HISTORICO_BANCARIO_DEB").SetAsString(c.debito);
      try {
        f.Grava();
      } catch (const EAbort&) {
        recusas.push_back(UltimaMensagem());
      }
    }
    q.Cancel();
    m->close();
  });
  EXPECT_EQ(recusas,
            (std::vector<std::string>{"Histórico Bancário Crédito: código 9999 não cadastrado!",
                                      "Histórico Bancário Débito: código 9999 não cadastrado!"}));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE "
                  "CODIGO_BANCO = 341")
                .AsInteger(),
            0);
}

// Banrisul's account page follows its PIX key type whenever its screen is set up: a PIX
// transfer by the supplier's e-mail key locks the account and its bank search, a credit to an
// account (the key types closed) opens them.
TEST_F(Modalidades, BanrisulContaSegueOTipoDaChaveNaTela) {
  std::vector<std::string> obtido;
  const std::string fornecedor =
      "(SELECT CODIGO_FORNECEDOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9111)";
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET TIPO_CHAVE = '02', CHAVE_PIX = 'pix@exemplo.com' WHERE "
      "CODIGO_FORNECEDOR = " +
      fornecedor);
  auto lista = Lista(9111);
  TF_Titulo_Pagar_Detalhe_Modalidade& f =
      *lista->F_Titulo_Pagar_Detalhe->F_Titulo_Pagar_Detalhe_Modalidade;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* p = MostraBanco(f, 41);
    ASSERT_TRUE(p);
    data::DataSet& m = *f.MainTable;
    auto* agencia = p->Credito->findChild<ui::DBEdit*>("dbeAgenciatabBanrisul");
    ASSERT_TRUE(agencia);
    for (const char* forma : {"45", "01"}) {
      ASSERT_GE(EscolheForma(f, *p, forma), 0) << forma;
      obtido.push_back(std::string(forma) + " " + m.FieldByName("TIPO_CHAVE").AsString() +
                       (agencia->ReadOnly() ? " 0" : " 1") +
                       (p->PsqBancoCredito->isEnabled() ? "1" : "0"));
    }
    Fecha(f, w);
  });
  runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
  f.NovoRegistro(lista->F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade);
  EXPECT_EQ(obtido, (std::vector<std::string>{"45 02 00", "01  11"}));
}

}  // namespace
}  // namespace kapro
