#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QPixmap>
#include <QRadioButton>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/format.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "receivables/titles/abas_titulo_receber.h"
#include "receivables/titles/relatorio_titulo_manual.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_receber.h"
#include "tests/receivables/tela_receber.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

const TDateTime kHoje = teste::kHojeReceber;

class Abas : public teste::TelaReceber {
 protected:
  Abas() {
    const fs::path raiz(KAPRO_SOURCE_DIR);
    for (const fs::path& p :
         {raiz / "database/demo/demo_rtabs.sql", raiz / "tests/receivables/fixtures/abas.sql"})
      for (const std::string& c : db::SplitStatements(ReadFileBytes(p))) base.Conn->ExecSQL(c);
    AbreLista();
    lista->CheckBox1->setChecked(true);
    lista->CheckBox2->setChecked(true);
    lista->CheckBox3->setChecked(true);
    lista->B_PesquisaClick();
  }

  // Opens the detail form on the title and runs `passo` while it shows.
  void Abre(int chave, const std::function<void(TF_Titulo_Receber_Novo_Detalhe&)>& passo) {
    TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      passo(d);
      w->close();
    });
    ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(chave)}));
    lista->B_AlteraClick();
    EXPECT_TRUE(runner.Done());
  }
  static void Ativa(TF_Titulo_Receber_Novo_Detalhe& d, QWidget* aba) {
    d.PageControl1->setCurrentWidget(aba);
  }
  static bool Visivel(TF_Titulo_Receber_Novo_Detalhe& d, QWidget* aba) {
    return d.PageControl1->indexOf(aba) >= 0;
  }
  static std::string Linhas(data::DataSet& q, const std::vector<std::string>& campos) {
    std::string r;
    for (q.First(); !q.Eof(); q.Next()) {
      for (const std::string& c : campos) r += q.FieldByName(c).DisplayText() + "|";
      r += "\n";
    }
    return r;
  }
};

TEST_F(Abas, TabsStandInTheFormsOrder) {
  auto legendas = [](TF_Titulo_Receber_Novo_Detalhe& d) {
    std::vector<std::string> r;
    for (int i = 0; i < d.PageControl1->count(); ++i)
      r.push_back(d.PageControl1->tabText(i).toStdString());
    return r;
  };
  // A title in a bordereau, of a company that controls profit and loss and is a cooperative.
  Abre(5200, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_EQ(legendas(d),
              (std::vector<std::string>{"Documento", "Instruções", "Boleto", "Negociação",
                                        "Histórico Recebimento", "Conversão", "Serasa/PEFIN",
                                        "Lucros e Perdas", "Observações", "Comentários", "Comissão",
                                        "Hist. Cancelamento Baixa"}));
    EXPECT_EQ(d.PageControl1->currentIndex(), 0);
  });
  // No bordereau, no profit and loss, no cooperative.
  base.Conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_LUCRO_PERDA = 0, CODIGO_COOPERATIVA = 0");
  Abre(5101, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_EQ(legendas(d),
              (std::vector<std::string>{"Documento", "Instruções", "Boleto",
                                        "Histórico Recebimento", "Conversão", "Serasa/PEFIN",
                                        "Comentários", "Comissão", "Hist. Cancelamento Baixa"}));
  });
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_TRUE(Visivel(d, d.Abas->TabSheet4));
    EXPECT_FALSE(Visivel(d, d.Abas->TabSheet7));
  });
}

// Every kind of settlement record is one line, by date and then bank; the cheque line has no
// credit date, the invoice awaiting approval says so, amounts without a second surcharge or
// discount still add up.
TEST_F(Abas, SettlementHistoryMergesEverySource) {
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    data::Query& q = d.Abas->Q_Baixa;
    EXPECT_EQ(
        Linhas(q, {"ESPECIE", "DOCUMENTO", "DATA_LIQUIDACAO", "BANCO", "AGENCIA", "CONTA", "VALOR",
                   "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "ID_TRANSACAO_LIQUIDACAO", "CIFRA",
                   "SITUACAO", "DESCRICAO_ORIGEM_LANCAMENTO"}),
        "PRE|104552||756|3069|88123|2.500,00|0,00|0,00|2.500,00|310|R$|Aprovação|Receber|\n"
        "DEP|DEP-5210|27/02/2025|756|3069|12345|1.000,00|10,00|0,00|1.010,00||R$|"
        "Aprovação|Receber|\n"
        "FAT|5200/1||0| |0|1.500,00|0,00|15,00|1.485,00|320|R$|Aprovação|Receber|\n"
        "FAT|5200/1||0| |0|800,00|0,00|0,00|800,00|320|R$|Aguardando Aprovação|Receber|\n");
    q.First();
    EXPECT_EQ(q.FieldByName("TIPO_BAIXA").AsInteger(), 5200);
    EXPECT_EQ(q.FieldByName("DESCRICAO_BAIXA").AsString(), "Cheque Pré-Datado");
  });
}

TEST_F(Abas, TitleSettledOnItsRowShowsOneLine) {
  Abre(5103, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_EQ(
        Linhas(d.Abas->Q_Baixa, {"ESPECIE", "DOCUMENTO", "VALOR", "VALOR_LIQUIDO", "SITUACAO"}),
        "BAI|5003/1|980,00|980,00|Aprovação|\n");
  });
}

TEST_F(Abas, NegotiationShowsTheBordereauAndWhoBoughtIt) {
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    data::Query& b = d.Abas->Q_Bordero;
    ASSERT_EQ(b.RecordCount(), 1);
    EXPECT_EQ(b.FieldByName("CARTEIRA").AsString(), "DES Cobrança Descontada");
    EXPECT_EQ(b.FieldByName("FACTORING").AsString(), "5200 FOMENTO PAULISTA FACTORING LTDA");
    EXPECT_EQ(b.FieldByName("QTD_TITULOS").AsInteger(), 1);
    EXPECT_EQ(b.FieldByName("VALOR_LIQUIDO").DisplayText(), "9.485,50");
    EXPECT_EQ(b.FieldByName("VALOR_TAXA_BANCO").DisplayText(), "0,00");
    EXPECT_EQ(d.Abas->TabSheet4->findChild<QLabel*>("DBTextVALOR_LIQUIDO")->text().toStdString(),
              "9.485,50");
    EXPECT_TRUE(d.Abas->cxRB_Factoring->isChecked());
    EXPECT_FALSE(d.Abas->cxRB_Banco->isChecked());
    EXPECT_FALSE(d.Abas->dbckbTitRetornaCartCobranca->isChecked());
  });
  // A bordereau to a bank checks "Banco"; one to an associated company checks neither.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.BORDERO SET CODIGO_BANCO = 756 WHERE SEQUENCIAL_BORDERO = 5200");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = 1 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 5200");
  lista->B_PesquisaClick();
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_TRUE(d.Abas->cxRB_Banco->isChecked());
    EXPECT_FALSE(d.Abas->cxRB_Factoring->isChecked());
    EXPECT_EQ(d.Abas->Q_Bordero.FieldByName("NOME_BANCO").AsString(), "756 SICOOB");
    EXPECT_TRUE(d.Abas->dbckbTitRetornaCartCobranca->isChecked());
  });
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.BORDERO SET CODIGO_EMPRESA_COLIGADA = 2 WHERE SEQUENCIAL_BORDERO = 5200");
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_FALSE(d.Abas->cxRB_Banco->isChecked());
    EXPECT_FALSE(d.Abas->cxRB_Factoring->isChecked());
  });
}

// The settled amounts by currency: national receipts of every source (a receipt without a
// receiving currency is national); a dollar receipt goes to the first foreign line, whose
// caption takes the symbol once however often the form opens.
TEST_F(Abas, CurrencySummaryByCurrency) {
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    data::Query& r = d.Abas->Q_Resumo;
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_LIQUIDO_N").AsFloat(), 1010.00 + 2500.00 + 1485.00);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_LIQUIDO_E1").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_LIQUIDO_DOLAR").AsFloat(), 1010.00 + 2500.00 + 1485.00);
    EXPECT_EQ(d.Abas->Valores["VALOR_LIQUIDO_N"]->text().toStdString(), "4.995,00");
    EXPECT_EQ(d.Abas->Valores["VALOR_CONVERTIDO"]->text().toStdString(), "9.800,00");
    EXPECT_EQ(d.Abas->LayoutResumo, 'B');
    EXPECT_EQ(d.Abas->lbMoedaNacional->text().toStdString(), "Moeda Nacional (R$) ");
    EXPECT_EQ(d.Abas->LbEstrangeira1->text().toStdString(), "Liquidado (US$) ");
    EXPECT_FALSE(d.Abas->pMoedaEstrangeira->isVisibleTo(d.Abas->TabSheet2));
  });
  for (int vez = 0; vez < 2; ++vez)
    Abre(5101, [](TF_Titulo_Receber_Novo_Detalhe& d) {
      data::Query& r = d.Abas->Q_Resumo;
      EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_LIQUIDO_N").AsFloat(), 0);
      EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_LIQUIDO_E1").AsFloat(), 300.00);
      EXPECT_EQ(d.Abas->Q_ConfigKapro.FieldByName("MOEDA_INTERNACIONAL1").AsInteger(), 2);
      // A receiving currency of its own: only its line, with its symbol.
      EXPECT_EQ(d.Abas->LayoutResumo, 'D');
      EXPECT_EQ(d.Abas->LbEstrangeira1->text().toStdString(), "Liquidado (US$) ");
      EXPECT_TRUE(d.Abas->LbEstrangeira1->isVisibleTo(d.Abas->TabSheet2));
      EXPECT_FALSE(d.Abas->LbEstrangeira2->isVisibleTo(d.Abas->TabSheet2));
      EXPECT_EQ(d.Abas->Q_Baixa.FieldByName("CIFRA").AsString(), "US$");
    });
  // Counting in the receiving currency takes the receipts in each of the first two foreign
  // currencies, in the order of their movements.
  db::Connection& c = *base.Conn;
  c.ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTA_MOEDA_INTERNACIONAL = 1");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (3, 'Euro', 'EUR')");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
      "SEQUENCIAL_MOVIMENTO_BANCARIO, DATA, VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_RECEBIMENTO) "
      "VALUES (5212, 5101, 5212, TO_DATE('09/03/2025', 'DD/MM/YYYY'), 120, 120, 3)");
  Abre(5101, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_DOUBLE_EQ(d.Abas->Q_Resumo.FieldByName("VALOR_LIQUIDO_E1").AsFloat(), 300.00);
    EXPECT_DOUBLE_EQ(d.Abas->Q_Resumo.FieldByName("VALOR_LIQUIDO_E2").AsFloat(), 120.00);
    EXPECT_EQ(d.Abas->LayoutResumo, 'C');
    EXPECT_EQ(d.Abas->LbEstrangeira2->text().toStdString(), "Liquidado (EUR) ");
    EXPECT_TRUE(d.Abas->LbEstrangeira2->isVisibleTo(d.Abas->TabSheet2));
  });
  // Without a configuration row both foreign lines are hidden.
  base.Conn->ExecSQL("DELETE FROM KAPRO.CONFIG_KAPRO");
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_EQ(d.Abas->LayoutResumo, 'A');
    EXPECT_FALSE(d.Abas->LbEstrangeira1->isVisibleTo(d.Abas->TabSheet2));
    EXPECT_EQ(d.Abas->lbMoedaNacional->text().toStdString(), "Moeda Nacional");
  });
}

// Invoice settlements of foreign-currency titles: with an exchange-contract movement the
// national amount is the movement at its rate; without one the reference amount divides by
// the settlement's quotation, and without a quotation (none, or 0) there is no reference amount.
TEST_F(Abas, ForeignTitleInvoiceSettlements) {
  db::Connection& c = *base.Conn;
  c.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 3 WHERE SEQUENCIAL_TITULO_RECEBER = "
      "5200");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, VALOR, "
      "TAXA_CONVERSAO) VALUES (5200, 100.00, 5.123)");
  c.ExecSQL(
      "UPDATE KAPRO_FIN.RECEBIMENTO_FATURA SET ID_MOVIMENTO_CONTRATO_CAMBIO = 5200 WHERE "
      "SEQUENCIAL_RECEBIMENTO_FATURA = 5200");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, "
      "DATA, VALOR_BRUTO, VALOR_LIQUIDO, VALOR_COTACAO) VALUES (5201, 5200, TO_DATE('01/03/2025', "
      "'DD/MM/YYYY'), 510, 510, 5.1)");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO, VALOR_COTACAO) "
      "SELECT 5202, 5200, TO_DATE('02/03/2025', 'DD/MM/YYYY'), 77, 77, 0 FROM DUAL UNION ALL "
      "SELECT 5203, 5200, TO_DATE('03/03/2025', 'DD/MM/YYYY'), 33, 33, NULL FROM DUAL");
  lista->B_PesquisaClick();
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    data::Query& r = d.Abas->Q_Resumo;
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_LIQUIDO_N").AsFloat(),
                     1010.00 + 2500.00 + 512.30 + 510 + 77 + 33);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_LIQUIDO_DOLAR").AsFloat(),
                     1010.00 + 2500.00 + 100.00 + 100.00);
  });
}

// A fully settled title keeps no quotation of the day once a tab changes; an open one keeps it.
// The tabs stand here on a title row of their own that carries the quotation.
TEST_F(Abas, SettledTitleLosesTheDayQuotation) {
  data::Query titulo(base.Conn.get());
  titulo.SQL.SetText(
      "SELECT SEQUENCIAL_TITULO_RECEBER AS CHAVE, SEQUENCIAL_BORDERO, CODIGO_INDICE, "
      "CODIGO_EMPRESA, VALOR, :ABERTO AS VALOR_ABERTO, 5.1 AS COTACAO_HOJE, 'R$' AS CIFRA, "
      "0 AS RETORNADO_CARTEIRA_COBRANC, DATA_LUCRO_PERDA, CODIGO_INDICE_LUCRO_PERDA, "
      "VALOR_LUCRO_PERDA FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE");
  titulo.SetCachedUpdates(true);
  data::DataSource fonte(&titulo);
  ui::Form form;
  AbasTituloReceber abas(*base.Conn, fonte, form);
  // The tab bar goes first, with the controls bound to the tabs' queries.
  QTabWidget pages(&form);
  abas.Monta(&pages);
  struct Caso {
    int chave;
    double aberto, cotacao;
  } const casos[] = {{5200, 0, 0}, {5101, 0, 0}, {5102, 0, 5.1}, {5200, 10, 5.1}};
  for (const Caso& c : casos) {
    titulo.Close();
    titulo.ParamByName("CHAVE").SetValue(Variant(c.chave));
    titulo.ParamByName("ABERTO").SetValue(Variant(c.aberto));
    titulo.Open();
    abas.Abre();
    pages.setCurrentWidget(abas.TabSheet9);
    abas.ZeraCotacaoLiquidado();
    EXPECT_DOUBLE_EQ(titulo.FieldByName("COTACAO_HOJE").AsFloat(), c.cotacao) << c.chave;
    if (titulo.State() != data::DataSetState::Browse) titulo.Cancel();
    abas.Fecha();
  }
}

// Conversions in and out of the title, with the conversion numbers under key 50.
TEST_F(Abas, ConversionOriginsAndDestinations) {
  Abre(5200, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    Ativa(d, d.Abas->TabConversao);
    EXPECT_EQ(Linhas(d.Abas->Q_Origem, {"SEQUENCIAL_TITULO_ORIGEM", "NUMERO_TITULO", "VALOR"}),
              "5201|4870/1|6.300,00|\n5202|4871/1|7.950,00|\n");
    EXPECT_EQ(Linhas(d.Abas->Q_Destino,
                     {"SEQUENCIAL_TITULO_DESTINO", "NUMERO_TITULO", "DESCRICAO_INDICE"}),
              "5200|5200/1|Real|\n5203|5200/2|Real|\n");
    EXPECT_EQ(d.Abas->grdOrigem->FooterCaption(), "Valor: 14.250,00");
    EXPECT_EQ(d.Abas->grdDestino->FooterCaption(), "Valor: 14.250,00");
    EXPECT_EQ(
        base.Conn->SelectValue("SELECT MAX(NUMERO) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 50", {})
            .AsInteger(),
        5200);
  });
  // An origin title finds the same conversion.
  Abre(5201, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    Ativa(d, d.Abas->TabConversao);
    EXPECT_EQ(d.Abas->Q_Destino.RecordCount(), 2);
  });
  // Their commission went to the new titles: the commission tab says where.
  Abre(5201, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    QWidget* comissao = d.PageControl1->findChild<QWidget*>("TabSheet8");
    Ativa(d, comissao);
    EXPECT_TRUE(d.Abas->Pnl_ComissaoConversao->isVisibleTo(comissao));
    EXPECT_EQ(d.Abas->Lbl_TituloConversao->text().toStdString(),
              "5200/1, chave 5200\n5200/2, chave 5203\n");
    Ativa(d, d.Abas->TabConversao);
    EXPECT_FALSE(d.Abas->Pnl_ComissaoConversao->isVisibleTo(comissao));
  });
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    QWidget* comissao = d.PageControl1->findChild<QWidget*>("TabSheet8");
    Ativa(d, comissao);
    EXPECT_FALSE(d.Abas->Pnl_ComissaoConversao->isVisibleTo(comissao));
    EXPECT_TRUE(d.Grd_Comissao->isVisibleTo(comissao));
  });
  Abre(5101, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    Ativa(d, d.Abas->TabConversao);
    EXPECT_TRUE(d.Abas->Q_Origem.IsEmpty());
    EXPECT_TRUE(d.Abas->Q_Destino.IsEmpty());
  });
}

TEST_F(Abas, CommentsCancellationsInstructionsAndCreditBureau) {
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    Ativa(d, d.Abas->TabSheet6);
    EXPECT_EQ(Linhas(d.Abas->Q_Comentario, {"USUARIO", "DATA_PROX_OCORRENCIA"}),
              "COBRANCA|14/03/2025|\nDEMO|07/03/2025|\n");
    Ativa(d, d.Abas->TabSheet9);
    EXPECT_EQ(Linhas(d.Abas->Q_HistCancelamentoBaixa,
                     {"NUMERO_TITULO", "USUARIO", "DATA_BAIXA", "VALOR"}),
              "5200/1|DEMO|27/02/2025|2.500,00|\n");
    EXPECT_EQ(Linhas(d.Abas->Q_Instrucao,
                     {"SEQUENCIAL_INSTRUCAO_RECEBER", "USERNAME", "DESCRICAO", "NUMERO_REMESSA",
                      "USUARIO_VISTO", "USUARIO_APROVACAO", "OBSERVACAO_MOSTRAR"}),
              "5210|DEMO|Concessão de Abatimento|77|SUPERVISOR|GERENTE|Abatimento negociado.|\n"
              "5211|COBRANCA|Concessão de Abatimento|||||\n");
    d.Abas->Q_Instrucao.First();
    EXPECT_EQ(d.Abas->Q_Instrucao.FieldByName("DATA_VISTO").AsString(), "01/03/2025 12:00:00");
    Ativa(d, d.Abas->TabSerasa);
    EXPECT_TRUE(d.Abas->Q_OrigemSerasa.IsEmpty());
    EXPECT_TRUE(d.Abas->Q_BoletoSerasa.IsEmpty());
  });
  Abre(5204, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    Ativa(d, d.Abas->TabSerasa);
    EXPECT_EQ(Linhas(d.Abas->Q_OrigemSerasa, {"SEQUENCIAL_TITULO_RECEBER", "VALOR"}),
              "5204|1.830,20|\n5205|2.240,00|\n");
    EXPECT_EQ(d.Abas->grdOrigemSerasa->FooterCaption(), "Valor: 4.070,20");
    EXPECT_EQ(Linhas(d.Abas->Q_BoletoSerasa, {"NUMERO_TITULO", "VALOR_BOLETO", "NUMERO_REMESSA"}),
              "PEFIN-5200|4.212,75|37|\n");
  });
}

// Comments: a new one carries the user and the moment; only its author changes a comment
// (whole, however long); deletion follows the company's sales parameters.
TEST_F(Abas, CommentsByTheirAuthorAndAsTheParametersAllow) {
  db::Connection& c = *base.Conn;
  auto quantos = [&] {
    return c
        .SelectValue(
            "SELECT COUNT(*) FROM KAPRO_FIN.COMENTARIO_TITULO_RECEBER "
            "WHERE SEQUENCIAL_TITULO_RECEBER = 5200",
            {})
        .AsInteger();
  };
  auto recusou = [&](const std::string& inicio) {
    const auto m = dialogs.Messages();
    return !m.empty() && m.back().text.starts_with(inicio) &&
           m.back().caption == "Mensagem do Sistema";
  };
  const std::string longo(300, 'x');
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    AbasTituloReceber& a = *d.Abas;
    Ativa(d, a.TabSheet6);
    // The newest comment is another user's.
    a.Q_Comentario.First();
    a.b_Mod_Comentario->click();
    EXPECT_TRUE(recusou("Não foi possível alterar o comentário."));
    a.Q_Comentario.Next();
    a.b_Mod_Comentario->click();
    EXPECT_EQ(c.SelectValue("SELECT LENGTH(COMENTARIO) FROM KAPRO_FIN.COMENTARIO_TITULO_RECEBER "
                            "WHERE ID_COMENTARIO_TITULO_RECEBER = 5200",
                            {})
                  .AsInteger(),
              300);
    a.b_add_adiciona->click();
    EXPECT_EQ(quantos(), 3);
    EXPECT_EQ(a.Q_Comentario.RecordCount(), 3);
    a.Q_Comentario.First();
    EXPECT_EQ(a.Q_Comentario.FieldByName("USUARIO").AsString(), "DEMO");
    EXPECT_EQ(a.Q_Comentario.FieldByName("DATA_OCORRENCIA").AsDateTime().Value, kHoje.Value + 0.6);
    EXPECT_EQ(a.Q_Comentario.FieldByName("COMENTARIO").AsString(), "Cliente pediu boleto novo.");

    // Deleting: no parameters, then own comments only, then the company's collection users.
    a.Q_Comentario.First();
    a.b_Del_comentario->click();
    EXPECT_TRUE(recusou("Não foi possível excluir o comentário."));
    database::testing::ParametrosVendas(
        c, 1, "BO_PERMITE_USUARIO_EXCLUIR, BO_PERMITE_OUTROS_EXCLUIR", "1, 0");
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.PARAMETROS_USUARIO_COBRANCA (CODIGO_EMPRESA, USUARIO) "
        "VALUES (1, 'DEMO')");
    ASSERT_TRUE(a.Q_Comentario.Locate("USUARIO", {Variant("COBRANCA")}));
    a.b_Del_comentario->click();
    EXPECT_TRUE(recusou("Não foi possível excluir o comentário."));
    EXPECT_EQ(quantos(), 3);
    c.ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET BO_PERMITE_OUTROS_EXCLUIR = 1");
    dialogs.Answer(ui::ModalResult::Yes);
    ASSERT_TRUE(a.Q_Comentario.Locate("USUARIO", {Variant("COBRANCA")}));
    a.b_Del_comentario->click();
    EXPECT_EQ(quantos(), 2);
    w->close();
  });
  // The change: the whole comment is saved.
  runner.Then([&](QWidget* w) {
    auto& f = dynamic_cast<TF_Acompanhamento_Titulo_Receber&>(*w);
    EXPECT_EQ(f.Caption(), "Acompanhamento de Cobrança");
    EXPECT_TRUE(f.cbProxAcompanhamento->isChecked());
    EXPECT_TRUE(f.DBEDATA_PROX_OCORRENCIA->isEnabled());
    d.Abas->Q_Comentario.FieldByName("COMENTARIO").SetAsString(longo);
    f.B_GravaClick();
  });
  // The new comment.
  runner.Then([&](QWidget* w) {
    auto& f = dynamic_cast<TF_Acompanhamento_Titulo_Receber&>(*w);
    EXPECT_FALSE(f.cbProxAcompanhamento->isChecked());
    EXPECT_FALSE(f.DBEDATA_PROX_OCORRENCIA->isEnabled());
    d.Abas->Q_Comentario.FieldByName("COMENTARIO").SetAsString("Cliente pediu boleto novo.");
    f.B_GravaClick();
  });
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(5200)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// A double click on an instruction with an observation shows it whole; without one, nothing.
TEST_F(Abas, InstructionObservationOnDoubleClick) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  int vistas = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    AbasTituloReceber& a = *d.Abas;
    ASSERT_TRUE(a.Q_Instrucao.Locate("SEQUENCIAL_INSTRUCAO_RECEBER", {Variant(5211)}));
    a.DBGrid2DblClick();
    ASSERT_TRUE(a.Q_Instrucao.Locate("SEQUENCIAL_INSTRUCAO_RECEBER", {Variant(5210)}));
    a.DBGrid2DblClick();
    EXPECT_EQ(vistas, 1);
    w->close();
  });
  runner.Then([&](QWidget* w) {
    auto& f = dynamic_cast<TF_Titulo_Receber_Novo_Observacao_Instrucao&>(*w);
    EXPECT_EQ(f.DBMemo1->toPlainText().toStdString(), "Abatimento negociado.");
    EXPECT_TRUE(f.DBMemo1->ReadOnly());
    EXPECT_EQ(f.B_OK->text().toStdString(), "&Sair");
    ++vistas;
    f.B_OKClick();
  });
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(5200)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// The profit/loss value: the open value at the index's quotation of the due date (the latest
// up to that day).
TEST_F(Abas, ProfitLossValueFromTheIndex) {
  Abre(5200, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    data::DataSet& t = lista->Q_Titulo_Receber;
    t.FieldByName("CODIGO_INDICE_LUCRO_PERDA").SetValue(Variant(2));
    d.Abas->IndiceLucroPerdaExit();
    EXPECT_NEAR(t.FieldByName("VALOR_LUCRO_PERDA").AsFloat(), 9800.00 * 5.10, 1e-6);
    t.FieldByName("DATA_LUCRO_PERDA").SetAsDateTime(TDateTime(kHoje.Value + 0.3));
    // The title's save keeps the three (the date without its time).
    d.Grava();
    EXPECT_EQ(
        base.Conn
            ->SelectValue("SELECT TO_CHAR(DATA_LUCRO_PERDA, 'DD/MM/YYYY HH24:MI') || ' ' || "
                          "CODIGO_INDICE_LUCRO_PERDA || ' ' || VALOR_LUCRO_PERDA "
                          "FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5200",
                          {})
            .AsString(),
        "10/03/2025 00:00 2 49980");
    t.Edit();
    t.FieldByName("CODIGO_INDICE_LUCRO_PERDA").SetValue(Variant(1));
    d.Abas->IndiceLucroPerdaExit();
    EXPECT_EQ(t.FieldByName("VALOR_LUCRO_PERDA").AsFloat(), 0);
    t.Cancel();
  });
}

// The filled tabs of the demo titles are readable; with KAPRO_SCREENSHOTS set the pictures
// are kept in that folder.
TEST_F(Abas, FilledTabsAreReadable) {
  auto fotografa = [](TF_Titulo_Receber_Novo_Detalhe& d, QWidget* aba) {
    d.resize(1400, 560);
    Ativa(d, aba);
    EXPECT_EQ(ui::CutControls(&d), std::vector<std::string>{}) << aba->objectName().toStdString();
    const QPixmap imagem = d.grab();
    if (const char* pasta = std::getenv("KAPRO_SCREENSHOTS"))
      imagem.save(QString::fromStdString(std::string(pasta) + "/detalhe_" +
                                         aba->objectName().toStdString() + ".png"));
  };
  Abre(5200, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    for (QWidget* aba :
         {d.Abas->TabSheet2, d.Abas->TabSheet4, d.Abas->TabConversao, d.Abas->TabSheet6,
          d.Abas->TabSheet9, d.Abas->TabSheet5, d.Abas->TabSheet7})
      fotografa(d, aba);
  });
  Abre(5204, [&](TF_Titulo_Receber_Novo_Detalhe& d) { fotografa(d, d.Abas->TabSerasa); });
  Abre(5201, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    fotografa(d, d.PageControl1->findChild<QWidget*>("TabSheet8"));
  });
}

// The currency side of a title: the list's converted values, the day's quotation and the
// conversion of a new title's value. Title 5600 is in euros (quoted 5.9123 at its emission,
// 6.1045 yesterday and 6.0872 today), an index that is none of the company's currencies.
class Moeda : public Abas {
 protected:
  Moeda() {
    const fs::path demo = fs::path(KAPRO_SOURCE_DIR) / "database/demo/demo_rcurrency.sql";
    for (const std::string& c : db::SplitStatements(ReadFileBytes(demo))) base.Conn->ExecSQL(c);
    lista->B_PesquisaClick();
  }
  void Pesquisa(int chave) {
    lista->B_PesquisaClick();
    ASSERT_TRUE(Q().Locate("CHAVE", {Variant(chave)}));
  }
  static std::string Texto(QWidget* w) { return dynamic_cast<ui::Label*>(w)->text().toStdString(); }
};

TEST_F(Moeda, ListConvertsByTheTitlesIndex) {
  struct Caso {
    const char* nome;
    const char* ajuste;  // run on title 5600 before the search
    int chave;
    double cambio, convertido, cotacao, aberto, abertoDolar;
  } const casos[] = {
      {"national", "", 5200, 1, 9800, 1, 9800, 9800},
      {"euro", "", 5600, 5.9123, 12500 * 5.9123, 6.0872, 12500 * 6.0872, 12500},
      // Received up to today counts; a receipt dated tomorrow does not.
      {"euro received",
       "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
       "SEQUENCIAL_TITULO_RECEBER, "
       "DATA, VALOR_BRUTO, VALOR_LIQUIDO) SELECT 5600, 5600, TRUNC(SYSDATE) + 1, 500, 500 FROM "
       "DUAL; "
       "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 2500 "
       "WHERE SEQUENCIAL_TITULO_RECEBER = 5600",
       5600, 5.9123, 12500 * 5.9123, 6.0872, 10500 * 6.0872, 10500},
      // Billing fixed the exchange rate.
      {"billed",
       "UPDATE KAPRO_FIN.TITULO_RECEBER SET ORIGEM = 'F', VALOR_CAMBIO_FATURAMENTO = 6 "
       "WHERE SEQUENCIAL_TITULO_RECEBER = 5600",
       5600, 6, 75000, 6.0872, 12500 * 6.0872, 12500},
      // A quotation of 0 today: the day's quotation is yesterday's.
      {"no quotation today",
       "UPDATE KAPRO_FIN.COTACAO_INDICE SET VALOR = 0 WHERE CODIGO_INDICE = 5600 "
       "AND DATA = TRUNC(SYSDATE)",
       5600, 5.9123, 12500 * 5.9123, 6.1045, 0, 12500},
      // The company's foreign currencies: what the package leaves open in the title's own
      // index, worth the emission day's quotation in reais.
      {"dollar",
       "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 2 WHERE SEQUENCIAL_TITULO_RECEBER = "
       "5600",
       5600, 5.10, 12500 * 5.10, 5.10, 12500 * 5.10, 12500},
      {"euro as second foreign currency", "UPDATE KAPRO.CONFIG_KAPRO SET MOEDA_ESTRANGEIRA2 = 5600",
       5600, 5.9123, 12500 * 5.9123, 6.0872, 12500 * 5.9123, 12500},
      // No quotation on the emission day: today's.
      {"euro as second foreign currency, not quoted at emission",
       "UPDATE KAPRO.CONFIG_KAPRO SET MOEDA_ESTRANGEIRA2 = 5600; "
       "DELETE FROM KAPRO_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = 5600 "
       "AND DATA = TRUNC(SYSDATE) - 20",
       5600, 0, 0, 6.0872, 12500 * 6.0872, 12500},
  };
  for (const Caso& c : casos) {
    // Each case changes the stored rows only until its end.
    db::Transaction tx(*base.Conn);
    for (const std::string& s : db::SplitStatements(c.ajuste)) base.Conn->ExecSQL(s);
    Pesquisa(c.chave);
    EXPECT_NEAR(Q().FieldByName("VALOR_CAMBIO").AsFloat(), c.cambio, 1e-9) << c.nome;
    EXPECT_NEAR(Q().FieldByName("VALOR_CONVERTIDO").AsFloat(), c.convertido, 1e-6) << c.nome;
    EXPECT_DOUBLE_EQ(Q().FieldByName("VALOR_TOTAL_CONVERTIDO").AsFloat(),
                     Q().FieldByName("VALOR").AsFloat())
        << c.nome;
    EXPECT_NEAR(Q().FieldByName("COTACAO_HOJE").AsFloat(), c.cotacao, 1e-9) << c.nome;
    for (const char* campo : {"VALOR_ABERTO", "VALOR_ATUALIZADO"})
      EXPECT_NEAR(Q().FieldByName(campo).AsFloat(), c.aberto, 1e-6) << c.nome << campo;
    for (const char* campo : {"VALOR_ABERTO_DOLAR", "VALOR_ATUALIZADO_DOLAR"})
      EXPECT_NEAR(Q().FieldByName(campo).AsFloat(), c.abertoDolar, 1e-6) << c.nome << campo;
  }
  Pesquisa(5600);
  EXPECT_EQ(Q().FieldByName("COTACAO_DIA").AsString(), "10/03/2025 - 6,08720");
  EXPECT_EQ(Q().FieldByName("COTACAO_EMISSAO").AsString(), "18/02/2025 - 5,91230");
  // The approval page shows the same updated value.
  EXPECT_NEAR(
      Valor("SELECT VALOR_ATUALIZADO FROM (" + std::string(kSqlRelatorioTituloReceber) + ") R",
            {Variant(5600)})
          .AsFloat(),
      12500 * 6.0872, 1e-6);
}

// A title whose profit or loss is kept in another index is worth its profit/loss value, fixed
// at that index's quotation on the due date and carried by the index to today (to the
// settlement day once settled). Title 5200 is in reais; its profit/loss is kept in euros.
TEST_F(Moeda, ProfitOrLossInAnotherIndexCarriesTheConvertedValue) {
  const std::string lucroPerda =
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE_LUCRO_PERDA = 5600, "
      "VALOR_LUCRO_PERDA = 1000, DATA_VENCIMENTO = TRUNC(SYSDATE) - 10 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 5200; ";
  struct Caso {
    const char* nome;
    std::string ajuste;
    double convertido;
  } const casos[] = {
      {"open: today", lucroPerda, 1000 * 6.0872 / 5.9123},
      {"settled: the settlement day",
       lucroPerda + "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TRUNC(SYSDATE) - 1 "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 5200",
       1000 * 6.1045 / 5.9123},
      {"index not quoted on the due date: as fixed",
       lucroPerda + "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TRUNC(SYSDATE) - 30 "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 5200",
       1000},
      {"kept in the title's own index",
       lucroPerda + "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE_LUCRO_PERDA = 1 "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 5200",
       9800},
      {"no profit/loss value",
       lucroPerda + "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_LUCRO_PERDA = 0 "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 5200",
       9800},
  };
  for (const Caso& c : casos) {
    db::Transaction tx(*base.Conn);
    for (const std::string& s : db::SplitStatements(c.ajuste)) base.Conn->ExecSQL(s);
    Pesquisa(5200);
    EXPECT_NEAR(Q().FieldByName("VALOR_CONVERTIDO").AsFloat(), c.convertido, 1e-9) << c.nome;
    EXPECT_NEAR(Q().FieldByName("VALOR_TOTAL_CONVERTIDO").AsFloat(), c.convertido, 1e-9) << c.nome;
  }
  // The detail's summary shows it as the title's original value in reais.
  for (const std::string& s : db::SplitStatements(lucroPerda)) base.Conn->ExecSQL(s);
  Pesquisa(5200);
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_EQ(Texto(d.Abas->Valores["VALOR_CONVERTIDO"]), "1.029,58");
  });
}

// The detail of a title in euros shows the day's quotation, the symbols and the summary in both
// currencies; a national title hides them. Any settlement freezes the index.
TEST_F(Moeda, DetailShowsTheQuotationAndFreezesTheIndexOnceSettled) {
  Abre(5600, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_TRUE(d.pnCotacaoDia->isVisibleTo(&d));
    EXPECT_TRUE(d.DBTextMoeda1->isVisibleTo(&d));
    EXPECT_EQ(d.DBText28->text().toStdString(), "10/03/2025 - 6,08720");
    EXPECT_TRUE(d.Abas->pMoedaEstrangeira->isVisibleTo(d.Abas->TabSheet2));
    EXPECT_TRUE(d.Abas->pCotacao->isVisibleTo(d.Abas->TabSheet2));
    EXPECT_EQ(Texto(d.Abas->Valores["VALOR_ABERTO"]), "76.090,00");
    EXPECT_EQ(Texto(d.Abas->Valores["VALOR_ABERTO_DOLAR"]), "12.500,00");
    EXPECT_TRUE(d.Edits["DBEdit13"]->isEnabled());
    // Left to right: reais, the quotation, euros.
    Ativa(d, d.Abas->TabSheet2);
    QApplication::sendPostedEvents();
    EXPECT_LT(d.Abas->pMoedaNacional->x(), d.Abas->pCotacao->x());
    EXPECT_LT(d.Abas->pCotacao->x(), d.Abas->pMoedaEstrangeira->x());
  });
  Abre(5200, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_FALSE(d.pnCotacaoDia->isVisibleTo(&d));
    EXPECT_FALSE(d.DBTextMoeda1->isVisibleTo(&d));
    EXPECT_FALSE(d.Abas->pMoedaEstrangeira->isVisibleTo(d.Abas->TabSheet2));
    // Alone, the national panel takes the others' room.
    ui::Panel* nacional = d.Abas->pMoedaNacional;
    EXPECT_GT(nacional->minimumWidth(), nacional->layout()->sizeHint().width() +
                                            d.Abas->pCotacao->layout()->sizeHint().width());
  });
  // As one of the company's foreign currencies the euro is worth its emission day's quotation.
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET MOEDA_ESTRANGEIRA2 = 5600");
  Pesquisa(5600);
  Abre(5600, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_EQ(Texto(d.Abas->Valores["VALOR_ABERTO"]), "73.903,75");
    EXPECT_EQ(Texto(d.Abas->Valores["VALOR_ABERTO_DOLAR"]), "12.500,00");
  });
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET MOEDA_ESTRANGEIRA2 = NULL");
  // A cheque is a settlement too.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, "
      "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
      "SELECT 5600, 5600, TRUNC(SYSDATE), 100, 100 FROM DUAL");
  Abre(5600,
       [](TF_Titulo_Receber_Novo_Detalhe& d) { EXPECT_FALSE(d.Edits["DBEdit13"]->isEnabled()); });
}

// Changing tabs applies the locks of the instructions that change the discount ('T') or the
// local company ('L').
TEST_F(Moeda, TabChangeLocksDiscountAndLocalCompanyByInstruction) {
  db::Connection& c = *base.Conn;
  Abre(5600, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_TRUE(d.Edits["DBEdit7"]->isEnabled());
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
        "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO) "
        "SELECT 5600, 4, 5600, TRUNC(SYSDATE), 'DEMO' FROM DUAL");
    c.ExecSQL(
        "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET CAMPO_MODIFICACAO = 'T' "
        "WHERE CODIGO_INSTRUCAO_COBRANCA = 4");
    Ativa(d, d.Abas->TabSheet6);
    EXPECT_FALSE(d.Edits["DBEdit7"]->isEnabled());
    EXPECT_TRUE(d.Edits["DBEdit11"]->isEnabled());
    c.ExecSQL(
        "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET CAMPO_MODIFICACAO = 'L' "
        "WHERE CODIGO_INSTRUCAO_COBRANCA = 4");
    Ativa(d, d.Abas->TabSheet2);
    EXPECT_TRUE(d.Edits["DBEdit7"]->isEnabled());
    EXPECT_FALSE(d.Edits["DBEdit11"]->isEnabled());
  });
}

// A new title: leaving the index reads the day's quotation; leaving the value converts it at
// today's quotation and takes the exchange rate of the emission date. A title in the index 1
// keeps its open value.
TEST_F(Moeda, NewTitleConvertsItsValue) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    Q().FieldByName("DATA_EMISSAO").SetAsDateTime(kHoje - 20);
    Q().FieldByName("VALOR").SetAsFloat(1000);
    Q().FieldByName("CODIGO_INDICE").SetAsFloat(5600);
    d.DBEdit13Exit();
    EXPECT_EQ(Q().FieldByName("DESCRICAO_INDICE").AsString(), "Euro");
    EXPECT_EQ(Q().FieldByName("COTACAO_DIA").AsString(), "10/03/2025 - R$ 6,08720");
    EXPECT_TRUE(d.pnCotacaoDia->isVisibleTo(&d));
    d.DBEdit4Exit();
    for (const char* campo : {"VALOR_CONVERTIDO", "VALOR_ATUALIZADO", "VALOR_ABERTO"})
      EXPECT_NEAR(Q().FieldByName(campo).AsFloat(), 6087.2, 1e-9) << campo;
    EXPECT_DOUBLE_EQ(Q().FieldByName("VALOR_TOTAL_CONVERTIDO").AsFloat(), 1000);
    EXPECT_DOUBLE_EQ(Q().FieldByName("VALOR_CAMBIO").AsFloat(), 5.9123);
    EXPECT_DOUBLE_EQ(Q().FieldByName("COTACAO_HOJE").AsFloat(), 5.9123);
    EXPECT_EQ(d.Abas->lbMoedaEstrangeira->text().toStdString(), "€");
    EXPECT_TRUE(d.Abas->pMoedaEstrangeira->isVisibleTo(d.Abas->TabSheet2));
    EXPECT_EQ(Texto(d.Abas->Valores["VALOR_CONVERTIDO"]), "6.087,20");
    Q().FieldByName("VALOR_ABERTO").Clear();
    Q().FieldByName("CODIGO_INDICE").SetAsFloat(1);
    d.DBEdit13Exit();
    EXPECT_FALSE(d.pnCotacaoDia->isVisibleTo(&d));
    d.DBEdit4Exit();
    EXPECT_TRUE(Q().FieldByName("VALOR_ABERTO").IsNull());
    EXPECT_DOUBLE_EQ(Q().FieldByName("VALOR_CONVERTIDO").AsFloat(), 1000);
    EXPECT_FALSE(d.Abas->pMoedaEstrangeira->isVisibleTo(d.Abas->TabSheet2));
    Q().Cancel();
    w->close();
  });
  lista->B_NovoClick();
  EXPECT_TRUE(runner.Done());
}

// The day's quotation hidden by a national index chosen in the detail is whole again the next
// time a foreign title opens.
TEST_F(Moeda, QuotationPanelComesBackWhole) {
  Abre(5600, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    Q().FieldByName("CODIGO_INDICE").SetAsFloat(1);
    d.DBEdit13Exit();
    EXPECT_FALSE(d.pnCotacaoDia->isVisibleTo(&d));
    Q().Cancel();
  });
  Abre(5600, [](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_TRUE(d.Label45->isVisibleTo(&d));
    EXPECT_TRUE(d.DBText28->isVisibleTo(&d));
  });
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The instruction tab: a row added through "Detalhes Instrução", its observation changed, the
// refusals of the dialog and of deletion, and a row deleted by an employee with the right.
TEST_F(Abas, InstructionsAddedChangedAndDeletedFromTheTab) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
      "GERA_REMESSA, TIPO_COMPLEMENTO, COMPLEMENTO) VALUES (9, 'Protestar', 1, 'V', 1)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
      "GERA_REMESSA, TIPO_COMPLEMENTO, COMPLEMENTO) VALUES (12, 'Só do gerente', 1, 'C', 1)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA_USUARIO (CODIGO_INSTRUCAO_COBRANCA, USERNAME) "
      "VALUES (12, 'GERENTE')");
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  std::vector<std::string> mensagens;
  auto ultima = [&] { return dialogs.Messages().empty() ? "" : dialogs.Messages().back().text; };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    AbasTituloReceber& a = *d.Abas;
    ASSERT_TRUE(a.Q_Instrucao.Locate("SEQUENCIAL_INSTRUCAO_RECEBER", {Variant(5210)}));
    EXPECT_FALSE(a.b_del_instrucao->isEnabled());  // sent in a remittance
    ASSERT_TRUE(a.Q_Instrucao.Locate("SEQUENCIAL_INSTRUCAO_RECEBER", {Variant(5211)}));
    EXPECT_TRUE(a.b_del_instrucao->isEnabled());
    a.b_add_instrucaoClick();  // refused without a kind, then a kind of another user, then saved
    EXPECT_EQ(Valor("SELECT COMPLEMENTO || '|' || USUARIO_CRIACAO || '|' || OBSERVACAO FROM "
                    "KAPRO_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA = 9")
                  .AsString(),
              ".|DEMO|Protesto pedido pelo cliente.");
    ASSERT_TRUE(a.Q_Instrucao.Locate("SEQUENCIAL_INSTRUCAO_RECEBER", {Variant(5211)}));
    a.b_del_instrucaoClick();  // no right to delete
    mensagens.push_back(ultima());
    base.Conn->ExecSQL(
        "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_INSTRUCOES = 1 WHERE USERNAME = 'DEMO'");
    a.Q_Instrucao.Last();
    a.b_mod_InstrucaoClick();
    EXPECT_EQ(Valor("SELECT OBSERVACAO FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
                    "CODIGO_INSTRUCAO_COBRANCA = 9")
                  .AsString(),
              "Protestar já.");
    dialogs.Answer(ui::ModalResult::Yes);
    a.b_del_instrucaoClick();
    w->close();
  });
  runner.Then([&](QWidget*) {
    TF_Titulo_Receber_Novo_Detalhe_Instrucao& i = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
    data::DataSet& q = *d.Abas->DSQ_Instrucao_Titulo.GetDataSet();
    EXPECT_TRUE(i.DBEdit1->isEnabled());
    i.B_Grava->Click();
    mensagens.push_back(ultima());
    q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetAsInteger(12);
    i.RunAction([&] { i.DBEdit1Exit(); });
    mensagens.push_back(ultima());
    q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetAsInteger(9);
    i.RunAction([&] { i.DBEdit1Exit(); });
    EXPECT_EQ(q.FieldByName("COMPLEMENTO").AsString(), ".");
    EXPECT_TRUE(i.DBEdit2->ReadOnly());
    q.FieldByName("OBSERVACAO").SetAsString("Protesto pedido pelo cliente.");
    EXPECT_EQ(ui::CutControls(&i), std::vector<std::string>{});
    i.grab().save(QString::fromStdString((std::filesystem::path(PastaTemporariaPrivada()) /
                                          "kapro_titulo_receber_novo_detalhe_instrucao.png")
                                             .string()));
    i.B_Grava->Click();
  });
  runner.Then([&](QWidget*) {  // the change: only the observation is open
    TF_Titulo_Receber_Novo_Detalhe_Instrucao& i = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
    EXPECT_FALSE(i.DBEdit1->isEnabled());
    EXPECT_FALSE(i.RadiveDBDateTimeEdit1->isEnabled());
    d.Abas->DSQ_Instrucao_Titulo.GetDataSet()
        ->FieldByName("OBSERVACAO")
        .SetAsString("Protestar já.");
    i.B_Grava->Click();
  });
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(5200)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(mensagens,
            (std::vector<std::string>{
                "É necessário informar uma instrução de cobrança! Por Favor verifique! .",
                "Operação não permitida! Usuário: \"DEMO\", não tem permissão na instrução de "
                "cobrança: \"Só do gerente\".  Por favor, verifique",
                "Usuário não possui permissão para excluir a Instrução !"}));
  // The new row was written (its observation changed after) and then deleted.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
                  "CODIGO_INSTRUCAO_COBRANCA = 9")
                .AsInteger(),
            0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 5200")
                .AsInteger(),
            2);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// "Documento Origem" shows the invoice of a billed title only; "Mensalidades" is an origin
// before "Conversão" when the company keeps academic fees.
TEST_F(Abas, OriginDocumentAndMonthlyFees) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE) "
      "VALUES (7201, 1, '98765', '1')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (7201, 5200, 7201)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ORIGEM = 'F' WHERE SEQUENCIAL_TITULO_RECEBER = 5200");
  lista->B_PesquisaClick();
  Abre(5200, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    EXPECT_TRUE(d.Label40->isVisibleTo(&d));
    EXPECT_EQ(d.DBText26->text().toStdString(), "98765");
  });
  Abre(5101, [&](TF_Titulo_Receber_Novo_Detalhe& d) { EXPECT_FALSE(d.Label40->isVisibleTo(&d)); });
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_ACADEMICO = 1");
  TF_Titulo_Receber_Novo academica(*base.Conn);
  std::vector<std::string> itens;
  for (QRadioButton* r : academica.F_Detalhe->RadiveDBRadioGroup1->findChildren<QRadioButton*>())
    itens.push_back(r->text().toStdString());
  EXPECT_EQ(itens, (std::vector<std::string>{"Diversos", "Previsões", "Faturamento", "Contrato",
                                             "Adiantamento", "Mensalidades", "Conversão"}));
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// An instruction no row holds: the dialog's exit refuses it in its own words, the save again
// with the field named, and nothing is stored; Tab follows the screen.
TEST_F(Abas, AnUnknownInstructionIsRefusedAtTheSave) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  const auto linhas = [this] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
               "SEQUENCIAL_TITULO_RECEBER = 5200")
        .AsInteger();
  };
  const int antes = linhas();
  const auto ultima = [&] {
    return dialogs.Messages().empty() ? "" : dialogs.Messages().back().text;
  };
  std::vector<std::string> mensagens;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    d.Abas->b_add_instrucaoClick();
    w->close();
  });
  runner.Then([&](QWidget* w) {
    TF_Titulo_Receber_Novo_Detalhe_Instrucao& i = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
    // Tab follows the screen: the date, the instruction, its complement.
    EXPECT_EQ(teste::ProximaEdicao(i.RadiveDBDateTimeEdit1, &i), i.DBEdit1);
    EXPECT_EQ(teste::ProximaEdicao(i.DBEdit1, &i), i.DBEdit2);
    teste::DigitaESai(w, i.DBEdit1, "99999");
    mensagens.push_back(ultima());
    EXPECT_THROW(i.Grava(), EAbort);
    mensagens.push_back(ultima());
    d.Abas->DSQ_Instrucao_Titulo.GetDataSet()->Cancel();
    i.Cancela();
    w->close();
  });
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(5200)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(mensagens, (std::vector<std::string>{"A instrução de cobrança informada não é válida.",
                                                 "Instrução: código 99999 não cadastrado!"}));
  EXPECT_EQ(linhas(), antes);
}

// An instruction's save carries the title as the database left it into the list row (no
// pending change of its own); one that leaves the title without an updated value makes the
// list search again on closing, and a local-company instruction locks that field at once.
TEST_F(Abas, AnInstructionRefreshesTheTitleAndItsLocks) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
      "GERA_REMESSA, TIPO_COMPLEMENTO, COMPLEMENTO, CAMPO_MODIFICACAO) VALUES (21, "
      "'Alteração de Empresa Local', 1, 'V', 0, 'L')");
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  const double valor =
      Valor("SELECT VALOR FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5200")
          .AsFloat();
  ASSERT_GT(valor, 0);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(d.Edits.at("DBEdit11")->isEnabled());
    EXPECT_NE(Q().FieldByName("VALOR_ATUALIZADO").AsFloat(), 0);
    d.Abas->b_add_instrucaoClick();
    EXPECT_FALSE(d.Edits.at("DBEdit11")->isEnabled());
    EXPECT_EQ(Q().State(), data::DataSetState::Edit);
    EXPECT_FALSE(Q().UpdatesPending());
    EXPECT_DOUBLE_EQ(Q().FieldByName("ABATIMENTO").AsFloat(), valor);
    EXPECT_DOUBLE_EQ(Q().FieldByName("VALOR_ATUALIZADO").AsFloat(), 0);
    EXPECT_EQ(d.gerou_abatimento_integral, 1);
    w->close();
  });
  runner.Then([&](QWidget*) {
    TF_Titulo_Receber_Novo_Detalhe_Instrucao& i = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
    d.Abas->DSQ_Instrucao_Titulo.GetDataSet()
        ->FieldByName("CODIGO_INSTRUCAO_COBRANCA")
        .SetAsInteger(21);
    i.RunAction([&] { i.DBEdit1Exit(); });
    // What the database does to the title with the instruction: its whole value abated.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET ABATIMENTO = VALOR "
        "WHERE SEQUENCIAL_TITULO_RECEBER = 5200");
    i.B_Grava->Click();
  });
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(5200)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 5200 AND CODIGO_INSTRUCAO_COBRANCA = 21")
                .AsInteger(),
            1);
}

// A due-date change whose new date is not a date of the calendar is refused at the save, as the
// instruction form refuses it, and nothing is stored; a real date is saved.
TEST_F(Abas, ADueDateChangeToAnImpossibleDateIsRefused) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
      "GERA_REMESSA, TIPO_COMPLEMENTO, COMPLEMENTO) VALUES (6, 'Alteração de Vencimento', 1, "
      "'D', 1)");
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  const auto complementos = [this] {
    return Valor(
               "SELECT COUNT(*) || '|' || MAX(COMPLEMENTO) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
               "SEQUENCIAL_TITULO_RECEBER = 5200 AND CODIGO_INSTRUCAO_COBRANCA = 6")
        .AsString();
  };
  ASSERT_EQ(complementos(), "0|");
  std::string recusa;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    d.Abas->b_add_instrucaoClick();
    w->close();
  });
  runner.Then([&](QWidget* w) {
    TF_Titulo_Receber_Novo_Detalhe_Instrucao& i = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
    data::DataSet& q = *d.Abas->DSQ_Instrucao_Titulo.GetDataSet();
    q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetAsInteger(6);
    i.RunAction([&] { i.DBEdit1Exit(); });
    q.FieldByName("COMPLEMENTO").SetAsString("31/02/2027");
    EXPECT_THROW(i.Grava(), EAbort);
    recusa = dialogs.Messages().empty() ? "" : dialogs.Messages().back().text;
    q.FieldByName("COMPLEMENTO").SetAsString("20/03/2027");
    i.B_Grava->Click();
    EXPECT_FALSE(i.isVisible());
    if (i.isVisible()) w->close();
  });
  runner.SetFallback([](QWidget* w) { w->close(); });
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(5200)}));
  lista->B_AlteraClick();
  EXPECT_EQ(recusa, "Data inválida. Por favor, verifique!");
  EXPECT_EQ(complementos(), "1|20/03/2027");
}

// The instruction dialog opens centred on the title detail that the clerk clicked "Adiciona"
// in, wherever the detail stands.
TEST_F(Abas, TheInstructionDialogOpensCentredOnTheTitle) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  QRect detalhe, dialogo;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    w->move(12, 30);
    detalhe = w->frameGeometry();
    d.Abas->b_add_instrucao->click();
    w->close();
  });
  runner.Then([&](QWidget* w) {
    dialogo = w->frameGeometry();
    d.Abas->DSQ_Instrucao_Titulo.GetDataSet()->Cancel();
    F_Titulo_Receber_Novo_Detalhe_Instrucao->Cancela();
    w->close();
  });
  runner.SetFallback([](QWidget* w) { w->close(); });
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(5200)}));
  lista->B_AlteraClick();
  ASSERT_FALSE(dialogo.isEmpty());
  EXPECT_LE(std::abs(dialogo.center().x() - detalhe.center().x()), 1)
      << dialogo.x() << " " << detalhe.x();
  EXPECT_LE(std::abs(dialogo.center().y() - detalhe.center().y()), 1)
      << dialogo.y() << " " << detalhe.y();
}

}  // namespace
}  // namespace kapro
