// The billed-invoice list's prints through the configured routines: the typed number, the
// refusals, the duplicatas, the order's value against its titles and the NF-e installation.
#include <gtest/gtest.h>

#include "tests/billing/nota_faturada_fixture.h"

namespace kapro {
namespace nota_faturada_teste {
namespace {

// A configured invoice print as the layouts behave: it records what the list handed over and
// numbers the invoices of key 0 from the typed number, marking them printed.
struct ChamadaImpressao {
  std::vector<double> chave0;
  std::string clausula_in;
  double numero_nota_inicial = 0;
  bool sqlDoFormulario = false;
};

std::vector<ChamadaImpressao> chamadasImpressao;
db::Connection* conexaoImpressao = nullptr;

void ImpressaoNotaTeste(TF_Nota_Faturada_Contrato* form) {
  ChamadaImpressao c;
  auto st = conexaoImpressao->Prepare(
      "SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY NUMERO");
  st->Execute();
  while (st->Next()) c.chave0.push_back(st->AsFloat(0));
  c.clausula_in = form->clausula_in;
  c.numero_nota_inicial = form->numero_nota_inicial;
  c.sqlDoFormulario = form->sql_impressao.find("FROM KAPRO_MAT.NOTA_SAIDA") != std::string::npos &&
                      !form->Sql(TF_Nota_Faturada_Contrato::Comando::ItemNota).empty();
  for (double id : c.chave0)
    conexaoImpressao->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = :N, SITUACAO = 'I' WHERE "
        "SEQUENCIAL_NOTA_SAIDA = :ID",
        {Variant(FormatFloat("0", form->numero_nota_inicial++)), Variant(id)});
  chamadasImpressao.push_back(c);
}

// A configured duplicata print: what the list handed over.
struct ChamadaDuplicata {
  std::vector<double> chave0, chave1;
  bool verificou = true;
  std::string sql;
};

std::vector<ChamadaDuplicata> chamadasDuplicata;

std::vector<double> Chave(int chave) {
  std::vector<double> ids;
  auto st = conexaoImpressao->Prepare(
      "SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :C ORDER BY NUMERO");
  st->SetParam("C", Variant(chave));
  st->Execute();
  while (st->Next()) ids.push_back(st->AsFloat(0));
  return ids;
}

void ImpressaoDuplicataTeste(TF_Nota_Faturada_Contrato* form) {
  chamadasDuplicata.push_back(
      {Chave(0), Chave(1), form->VerificouCondEspeciais, form->sql_impressao_duplicata});
}

const ExportEntry kExportacoesImpressao[] = {
    {"ex_impressao_nota_saida_lista_teste", reinterpret_cast<void*>(&ImpressaoNotaTeste)},
    {"ex_impressao_duplicata_lista_teste", reinterpret_cast<void*>(&ImpressaoDuplicataTeste)},
};

const RegistraRotinaConfigurada kImpressaoLista(TipoRotina::ImpressaoNotaSaida,
                                                "ex_impressao_nota_saida_lista_teste");

const RegistraRotinaConfigurada kDuplicataLista(TipoRotina::ImpressaoDuplicata,
                                                "ex_impressao_duplicata_lista_teste");

class ImpressaoNotas : public NotaFaturada {
 protected:
  void SetUp() override {
    NotaFaturada::SetUp();
    static const bool registrado = (RegisterExports(kExportacoesImpressao), true);
    (void)registrado;
    chamadasImpressao.clear();
    chamadasDuplicata.clear();
    conexaoImpressao = conn_.get();
    Exec(
        "UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1, IMPRIME_NOTA_SAIDA = "
        "'  ex_impressao_nota_saida_lista_teste '");
    Exec(
        "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET SERIE = '1', ESPECIE = 'CAIXA' WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = 3401");
  }
  // The run over every invoice of the load list, typing `numero` in the number dialog (OK, or
  // Cancel when `confirma` is false).
  void Imprime(TF_Nota_Faturada& f, const std::string& numero, bool confirma = true) {
    f.DBGrid1->selectAll();
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      auto* dialogo = dynamic_cast<TF_Numero_Nota*>(w);
      ASSERT_NE(dialogo, nullptr);
      dialogo->CurrencyEdit1->SetText(numero);
      (confirma ? dialogo->B_OK : dialogo->B_Cancela)->Click();
    });
    f.b_imprime_notaClick();
  }
  std::string Nota(double id) {
    return conn_
        ->SelectValue(
            "SELECT SITUACAO || '/' || NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
            "SEQUENCIAL_NOTA_SAIDA = :ID",
            {Variant(id)})
        .AsString();
  }
};

// The typed number after the question on the last printed one goes to the configured routine
// (its name trimmed) with the selected invoices under key 0; the routine numbers them once and
// the list shows them printed; "Liberar Notas" then turns 512 into 1512, generated again.
TEST_F(ImpressaoNotas, TypedNumberReachesTheRoutineAndReleaseRenumbers) {
  TF_Nota_Faturada& f = Abre(3404);
  dialogs_.Answer(ui::ModalResult::Yes);
  Imprime(f, "512");
  ASSERT_EQ(chamadasImpressao.size(), 1u);
  const ChamadaImpressao& c = chamadasImpressao[0];
  EXPECT_EQ(c.chave0, (std::vector<double>{340401, 340402}));
  EXPECT_EQ(c.clausula_in, "");
  EXPECT_EQ(c.numero_nota_inicial, 512);
  EXPECT_TRUE(c.sqlDoFormulario);
  ASSERT_FALSE(dialogs_.Messages().empty());
  const std::string pergunta = dialogs_.Messages()[0].text;
  EXPECT_EQ(pergunta.rfind("A última Nota de Saída impressa foi a ", 0), 0u) << pergunta;
  EXPECT_NE(pergunta.find("\nConfirma a Impressão da Nota de número: 512?"), std::string::npos);
  EXPECT_EQ(Nota(340401), "I/512");
  EXPECT_EQ(Nota(340402), "I/513");
  EXPECT_EQ(f.numero_nota_inicial, 514);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA IN ('512', "
                   "'513')"),
            2);
  Vai(f, "512");
  EXPECT_EQ(f.Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString(), "Impressa");

  f.DBGrid1->clearSelection();
  f.DBGrid1->selectRow(f.DBGrid1->Model()->RowOfPosition(f.Q_Nota_Fiscal.RecNo() - 1));
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.SpeedButton1Click();
  EXPECT_EQ(Nota(340401), "G/1512");
  EXPECT_EQ(Nota(340402), "I/513");
}

// Each refusal prints nothing: an unresolved routine shows its failure text, a number that is
// not one, a refused question, a cancelled dialog (after the question), a number already used,
// a negative form control (no dialog at all).
TEST_F(ImpressaoNotas, RefusalsPrintNothing) {
  struct Caso {
    const char* nome;
    const char* config;  // CONFIG_KAPRO SET ...
    const char* numero;
    bool confirma;
    std::vector<ui::ModalResult> respostas;
    const char* mensagem;  // the last message shown
  } casos[] = {
      {"sem rotina",
       "IMPRIME_NOTA_SAIDA = '  '",
       "512",
       true,
       {ui::ModalResult::Yes, ui::ModalResult::Ok},
       "Não foi possível executar a impressão da(s) nota(s)!"},
      {"outra caixa",
       "IMPRIME_NOTA_SAIDA = 'EX_IMPRESSAO_NOTA_SAIDA_LISTA_TESTE'",
       "512",
       true,
       {ui::ModalResult::Yes, ui::ModalResult::Ok},
       "Não foi possível executar a impressão da(s) nota(s)!"},
      {"numero invalido",
       "CONTROLA_FORMULARIO = 1",
       "5x",
       true,
       {ui::ModalResult::Ok},
       "Número Inválido!"},
      {"pergunta recusada",
       "CONTROLA_FORMULARIO = 1",
       "512",
       true,
       {ui::ModalResult::No},
       "Confirma a Impressão da Nota de número: 512?"},
      {"dialogo cancelado",
       "CONTROLA_FORMULARIO = 1",
       "512",
       false,
       {ui::ModalResult::Yes},
       "Confirma a Impressão da Nota de número: 512?"},
      {"numero usado",
       "CONTROLA_FORMULARIO = 1",
       "9002",
       true,
       {ui::ModalResult::Yes, ui::ModalResult::Ok},
       " Já existe uma Nota impressa com este mesmo número!"},
      {"controle negativo", "CONTROLA_FORMULARIO = -1", "512", true, {}, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(std::string("UPDATE KAPRO.CONFIG_KAPRO SET ") + c.config);
    TF_Nota_Faturada& f = Abre(3404);
    const size_t antes = dialogs_.Messages().size();
    for (ui::ModalResult r : c.respostas) dialogs_.Answer(r);
    Imprime(f, c.numero, c.confirma);
    EXPECT_TRUE(chamadasImpressao.empty());
    EXPECT_EQ(Nota(340401), "G/9001");
    EXPECT_TRUE(dialogs_.ScriptDone());
    if (c.mensagem) {
      ASSERT_GT(dialogs_.Messages().size(), antes);
      const std::string ultima = dialogs_.Messages().back().text;
      EXPECT_NE(ultima.find(c.mensagem), std::string::npos) << ultima;
    } else {
      EXPECT_EQ(dialogs_.Messages().size(), antes);
    }
    Exec(
        "UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1, IMPRIME_NOTA_SAIDA = "
        "'ex_impressao_nota_saida_lista_teste'");
  }
}

// The duplicata print lists every selected invoice under key 1 and the meat-packing ones under
// key 0, cancelled and denied ones left out, for the configured routine; an empty configuration
// shows the kind's failure text.
TEST_F(ImpressaoNotas, DuplicatasGoToTheConfiguredRoutine) {
  // 9009 generated, 9010 denied.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = 341101");
  TF_Nota_Faturada& f = Abre(3411);
  f.DBGrid1->clearSelection();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_imprime_duplicataClick();
  EXPECT_TRUE(Mostrou("ATENÇÃO: É necessário selecionar a(s) duplicata(s) !"));
  f.DBGrid1->selectAll();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_imprime_duplicataClick();
  EXPECT_TRUE(Mostrou("Não foi possível executar a impressão da(s) duplicata(s)!"));
  EXPECT_TRUE(chamadasDuplicata.empty());
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'ex_impressao_duplicata_lista_teste'");
  f.VerificouCondEspeciais = true;
  f.DBGrid1->selectAll();
  f.b_imprime_duplicataClick();
  ASSERT_EQ(chamadasDuplicata.size(), 1u);
  EXPECT_EQ(chamadasDuplicata[0].chave1, std::vector<double>{341101});
  EXPECT_EQ(chamadasDuplicata[0].chave0, chamadasDuplicata[0].chave1);
  EXPECT_FALSE(chamadasDuplicata[0].verificou);
  EXPECT_EQ(chamadasDuplicata[0].sql, f.sql_impressao_duplicata);
  EXPECT_FALSE(chamadasDuplicata[0].sql.empty());
  // Cancelled and denied only: no duplicata to print, the routine is not called.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 341101");
  f.Ativa_Query(3411);
  f.DBGrid1->selectAll();
  f.b_imprime_duplicataClick();
  EXPECT_EQ(chamadasDuplicata.size(), 1u);
}

// An order whose invoice is worth more than its titles stops at the question: "&Não" prints
// nothing; with the lock only "&Sair" is offered; "&Sim" goes on.
TEST_F(ImpressaoNotas, OrderValueAgainstItsTitles) {
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (340491, 1, 5001, '9001/1', 'DP', TRUNC(SYSDATE), TRUNC(SYSDATE) + 28, 472.49)");
  Exec(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (340491, "
      "340491, 340401, 340401)");
  struct Caso {
    bool trava;
    bool sim;
  } casos[] = {{false, false}, {true, false}, {false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.trava ? "trava" : (c.sim ? "sim" : "nao"));
    Exec(std::string("UPDATE KAPRO_VEN.PARAMETROS SET TRAVAR_FAT_VALOR_DIVERGENTE = ") +
         (c.trava ? "1" : "0"));
    TF_Nota_Faturada& f = Abre(3404);
    Vai(f, "9001");
    f.DBGrid1->selectAll();
    std::string label1, label2, botao;
    bool simVisivel = true;
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      if (auto* m = dynamic_cast<TF_Faturamento_Mensagem*>(w)) {
        label1 = m->Label1->text().toStdString();
        label2 = m->Label2->text().toStdString();
        botao = m->BitBtn2->text().toStdString();
        simVisivel = m->BitBtn3->isVisible();
        (c.sim ? m->BitBtn3 : m->BitBtn2)->Click();
      } else if (auto* n = dynamic_cast<TF_Numero_Nota*>(w)) {
        n->CurrencyEdit1->SetText("700");
        n->B_OK->Click();
      }
    });
    dialogs_.Answer(ui::ModalResult::Yes);
    f.b_imprime_notaClick();
    EXPECT_EQ(label1, "O Valor do Pedido 340401 (R$ 472,50) não confere ");
    EXPECT_EQ(label2, c.trava ? "com o valor do Título (R$ 472,49)!"
                              : "com o valor do Título (R$ 472,49)! Deseja continuar?");
    EXPECT_EQ(botao, c.trava ? "&Sair" : "&Não");
    EXPECT_EQ(simVisivel, !c.trava);
    EXPECT_EQ(chamadasImpressao.size(), c.sim ? 1u : 0u);
  }
}

// Invoices without fiscal validity on an NF-e installation: the NF-e generator is called with an
// empty list from its own sequence, then the document report shows a page per invoice; printed
// to a PDF file, the invoices become printed. No pre-printed routine is called.
TEST_F(ImpressaoNotas, DocumentsWithoutFiscalValidityPrintAsAReport) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1");
  Exec(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET GERA_DOC_SEM_VALIDADE_FISCAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 3401");
  TF_Nota_Faturada& f = Abre(3404);
  f.DBGrid1->selectAll();
  const std::string pdf = (pasta_ / "documentos.pdf").string();
  // What the NF-e generator is handed.
  size_t quantas = 99;
  double nfini = 0;
  const ExportacaoTextoNFe antes =
      DefineExportacaoNFe([&](db::Connection&, const std::vector<double>& notas, const std::string&,
                              double inicial, int, QWidget*) {
        quantas = notas.size();
        nfini = inicial;
      });
  int paginas = -1;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* previa = dynamic_cast<TF_Preview*>(w)) {
      paginas = previa->ppViewer1->PageCount();
      ui::PrintSettings destino;
      destino.printer = pdf;
      dialogs_.AnswerPrint(destino);
      previa->B_Imprime->Click();
      ui::CloseWindow(w);
    }
  });
  f.b_imprime_notaClick();
  DefineExportacaoNFe(antes);
  EXPECT_EQ(paginas, 2);
  EXPECT_EQ(nfini, -1);
  EXPECT_EQ(quantas, 0u);
  FILE* p = ::popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string info;
  char linha[256];
  while (std::fgets(linha, sizeof linha, p)) info += linha;
  ::pclose(p);
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+2\\n"))) << info;
  EXPECT_EQ(Nota(340401), "I/9001");
  EXPECT_EQ(Nota(340402), "I/9002");
  EXPECT_TRUE(chamadasImpressao.empty());
}

// "&Nota Fiscal" on an NF-e installation runs the e-document services' export
// over the selected invoices of kind "F" (left under list key 1); the demo's invoices lack the
// customer's entity, the postal codes and the tax lines the export needs, so the run names both as
// not exported and writes no file. No pre-printed routine runs.
TEST_F(ImpressaoNotas, NfeInstallationRunsTheExportOverTheSelectedInvoices) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, "
      "TIPO_EMISSOR = 2, IMPRIME_DANFE_CONFERENCIA = 0, PASTA_DESTINO_NFE = '" +
      pasta_.string() + "'");
  TF_Nota_Faturada& f = Abre(3404);
  f.DBGrid1->selectAll();
  std::vector<std::string> naoGeradas;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* m = dynamic_cast<TF_NFe_Msg*>(w)) {
      for (int i = 0; i < m->StringGrid1->rowCount(); ++i)
        naoGeradas.push_back(m->StringGrid1->item(i, 0)->text().toStdString());
    }
    ui::CloseWindow(w);
  });
  f.b_imprime_notaClick();
  EXPECT_EQ(naoGeradas, (std::vector<std::string>{"Nota: 000009001", "Nota: 000009002"}));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IN "
                   "(340401, 340402)"),
            2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE"), 0);
  EXPECT_TRUE(std::none_of(std::filesystem::directory_iterator(pasta_),
                           std::filesystem::directory_iterator(),
                           [](const auto& e) { return e.path().extension() == ".txt"; }));
  EXPECT_TRUE(chamadasImpressao.empty());
}

// More invoices than one run holds are refused before anything is exported.
TEST_F(ImpressaoNotas, NfeRunRefusesMoreInvoicesThanItHolds) {
  const std::vector<double> notas(201, 340401);
  EXPECT_THROW(GeraNFeNotas(*conn_, notas, "F", -1, 1, nullptr), Exception);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE"), 0);
}

}  // namespace
}  // namespace nota_faturada_teste
}  // namespace kapro
