#include <gtest/gtest.h>

#include <algorithm>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/outgoing/layouts.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

class NotasSaida : public BaseNotasSaida {
 protected:
  std::string Titulos(int pedido) {
    auto st = conn->Prepare(
        "SELECT T.NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER T "
        "JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
        "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
        "WHERE R.SEQUENCIAL_PEDIDO = :PEDIDO ORDER BY T.NUMERO_TITULO");
    st->SetParam("PEDIDO", Variant(pedido));
    st->Execute();
    std::string numeros;
    while (st->Next()) numeros += (numeros.empty() ? "" : ",") + st->AsString(0);
    return numeros;
  }
  std::string Sequencia(int empresa) {
    return Sql("SELECT SEQUENCIA_NOTA FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = " +
               std::to_string(empresa));
  }
  // What the first invoices of the demo hold before any print.
  void EsperaIntocadas(std::initializer_list<int> ids) {
    for (int id : ids) EXPECT_EQ(Nota(id), "N/" + std::to_string(id)) << id;
  }
  // The text of a page's line of the last job printed.
  std::string Linha(size_t job, int linha) {
    const auto& page = servicos->printed.at(job).document.pages.at(0);
    std::string texto;
    for (int c = 1; c <= page.LineLength(linha); ++c) {
      const char32_t ch = page.At(linha, c).ch;
      texto += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    return texto;
  }
};

TEST_F(NotasSaida, TirolhaGoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaTirolha(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("tirolha_5001.txt")));
}

// controla_formulario 0: each invoice takes the company's next number at its turn; its number,
// mark, order date, titles, the company's last number and the account entries are written, one
// document per invoice.
TEST_F(NotasSaida, EachInvoiceNumberedAndMarkedAfterItsPage) {
  ASSERT_TRUE(Escolhe({5002, 5001}));
  ImprimeNotaSaidaTirolha(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 2u);
  EXPECT_EQ(servicos->setupCalls, 2);
  EXPECT_EQ(Nota(5001), "I/7001");
  EXPECT_EQ(Nota(5002), "I/7002");
  EXPECT_NE(Linha(1, 4).find("007002"), std::string::npos);
  EXPECT_EQ(Sequencia(1), "7002");
  EXPECT_EQ(Titulos(5001), "7001-1,7001-2,7001-3,7001-4,7001-5");
  EXPECT_EQ(Titulos(5002), "7002-1");
  EXPECT_EQ(Sql("SELECT SERIE || ESPECIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
                "5001"),
            "1NF");
  EXPECT_EQ(Sql("SELECT DOCUMENTO FROM KAPRO_VEN.CONTA_CORRENTE_ENTIDADE"), "7001");
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE DATA_IMPRESSAO_NOTA IS NOT NULL"),
            "2");
  EXPECT_FALSE(conn->InTransaction());
}

// The typed first number advances by one per invoice printed; a reprint prints the run's
// number and writes nothing: the invoice keeps its number, its titles theirs, and the typed
// number does not advance.
TEST_F(NotasSaida, TypedNumberAdvancesPerPrintedInvoice) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  EXPECT_FALSE(Escolhe({5001}));  // the number must be given
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  ASSERT_TRUE(Escolhe({5001, 5002, 5006}, 500));
  ImprimeNotaSaidaTirolha(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 3u);
  EXPECT_EQ(Nota(5001), "I/500");
  EXPECT_EQ(Titulos(5001), "500-1,500-2,500-3,500-4,500-5");
  EXPECT_EQ(Nota(5002), "I/5002");
  EXPECT_NE(Linha(1, 4).find("000501"), std::string::npos);
  EXPECT_NE(servicos->printed.at(1).Text().find("5002-1  "), std::string::npos);
  EXPECT_EQ(Titulos(5002), "5002-1");
  EXPECT_EQ(Nota(5006), "I/501");
  EXPECT_NE(Linha(2, 4).find("000501"), std::string::npos);
  EXPECT_EQ(form->numero_nota_inicial, 502);
  EXPECT_EQ(Sequencia(1), "501");
}

// On the company's counter a reprint prints the next number and leaves the counter where it
// was, so the next invoice printed gets that number.
TEST_F(NotasSaida, ReprintLeavesTheCounterWhereItWas) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  ASSERT_TRUE(Escolhe({5001, 5002, 5006}));
  ImprimeNotaSaidaTirolha(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 3u);
  EXPECT_EQ(Nota(5001), "I/7001");
  EXPECT_NE(Linha(1, 4).find("007002"), std::string::npos);
  EXPECT_EQ(Nota(5002), "I/5002");
  EXPECT_EQ(Titulos(5002), "5002-1");
  EXPECT_EQ(Nota(5006), "I/7002");
  EXPECT_EQ(Sequencia(1), "7002");
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE DATA_IMPRESSAO_NOTA IS NOT NULL"),
            "2");
}

// A preview writes nothing (the titles renumbered for the page included) and keeps the number;
// a cancelled set-up prints nothing, writes nothing and ends with the silent abort.
TEST_F(NotasSaida, PreviewAndCancelWriteNothing) {
  ASSERT_TRUE(Escolhe({5001}));
  print::SetupChoice previa;
  previa.preview = true;
  servicos->setupAnswers.push_back(previa);
  ImprimeNotaSaidaTirolha(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_EQ(servicos->previewed[0].botaoImprimir, print::TBotaoPreview::Inativo);
  EXPECT_NE(servicos->previewed[0].Text().find("7001-1  15/01/2027"), std::string::npos);
  EsperaIntocadas({5001});
  EXPECT_EQ(Titulos(5001), "5001-1,5001-2,5001-3,5001-4,5001-5");
  EXPECT_EQ(Sequencia(1), "7000");

  ASSERT_TRUE(Escolhe({5001, 5002}));
  servicos->setupAnswers.push_back(print::SetupChoice{});
  servicos->setupAnswers.push_back(std::nullopt);
  EXPECT_THROW(ImprimeNotaSaidaTirolha(*conn, *form), EAbort);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/7001");
  EsperaIntocadas({5002});
  EXPECT_EQ(Titulos(5002), "5002-1");
  EXPECT_FALSE(form->Componente(0).Aberto());
}

// An error on an invoice leaves the ones before it printed and numbered, and it and the ones
// after it untouched; the run stops with the error.
TEST_F(NotasSaida, InterruptedRunKeepsEarlierInvoices) {
  conn->ExecSQL(
      "CREATE TRIGGER FALHA_5002 BEFORE UPDATE ON KAPRO_MAT.NOTA_SAIDA "
      "WHEN NEW.SEQUENCIAL_NOTA_SAIDA = 5002 BEGIN SELECT RAISE(ABORT, 'falha'); END");
  ASSERT_TRUE(Escolhe({5001, 5002, 5006}));
  EXPECT_THROW(ImprimeNotaSaidaTirolha(*conn, *form), EDatabaseError);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/7001");
  EsperaIntocadas({5002, 5006});
  EXPECT_EQ(Titulos(5002), "5002-1");
  EXPECT_EQ(Sequencia(1), "7001");
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_FALSE(form->Componente(0).Aberto());
}

// A body of more than 13 lines refuses the invoice with the layout's message: the invoices
// before it stay printed, it and the later ones are neither printed nor written.
TEST_F(NotasSaida, TirolhaRefusesMoreThanThirteenBodyLines) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  ASSERT_TRUE(Escolhe({5001, 5003, 5006}));
  EXPECT_THROW(ImprimeNotaSaidaTirolha(*conn, *form), EAbort);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "A nota possui mais itens que o permitido!");
  EXPECT_EQ(dialogos.Messages()[0].icon, ui::MsgIcon::Information);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/7001");
  EsperaIntocadas({5003, 5006});
  EXPECT_FALSE(form->Componente(0).Aberto());
}

// The caller's list: a cancelled invoice is left out, another line of business goes to
// clausula_in, which Tirolha does not read; a foreign customer prints zeros and ISENTO.
TEST_F(NotasSaida, CallerListsAndForeignCustomer) {
  ASSERT_TRUE(Escolhe({5004, 5005, 5006}));
  EXPECT_EQ(form->clausula_in, "5004");
  ImprimeNotaSaidaTirolha(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Linha(0, 12).substr(95, 18), "00.000.000/0000-00");
  EXPECT_EQ(Linha(0, 16).substr(95), "ISENTO");
  EsperaIntocadas({5004});
  EXPECT_EQ(Nota(5005), "C/5005");
}

// Tirolha's ESC/P stream up to the form number: the page's 20 cpi pitch, its 66-line form,
// text past the declared columns, the expanded number.
TEST_F(NotasSaida, TirolhaEscP) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaTirolha(*conn, *form);
  const std::string esc = "\x1B";
  std::string esperado = esc + "@" + esc + "2" + esc + "C" + "\x42" + "\r\n\r\n\r\n";
  esperado += esc + "M" + "\x0F" + std::string(95, ' ') + "XX" + std::string(30, ' ') + esc +
              "W\x01" + "007001\r\n";
  const std::string stream = servicos->printed.back().EscP();
  EXPECT_EQ(stream.substr(0, esperado.size()), esperado);
}

// With the recipient taken from the entity (METODO_C), a document stored with its separators (a
// CPF fits the column with them) is reduced to its digits before the layouts' positional masks:
// every layout of the shared print query prints the CPF and the CNPJ whole.
TEST_F(NotasSaida, EntityDocumentsPrintFromTheirDigits) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = '123.456.789-09' WHERE ID_ENTIDADE = 5002");
  const struct {
    const char* nome;
    Rotina rotina;
  } layouts[] = {
      {"Tirolha", ImprimeNotaSaidaTirolha},
      {"Nuvaro", ImprimeNotaSaidaNuvaro},
      {"Ferlux", ImprimeNotaSaidaFerlux},
      {"Olmadi", ImprimeNotaSaidaOlmadi},
  };
  for (const auto& l : layouts) {
    ASSERT_TRUE(Escolhe({5001, 5002})) << l.nome;
    l.rotina(*conn, *form);
    std::string paginas;
    for (const auto& job : servicos->printed) paginas += job.Text();
    EXPECT_NE(paginas.find("12.345.678/0001-95"), std::string::npos) << l.nome;
    EXPECT_NE(paginas.find("123.456.789-09"), std::string::npos) << l.nome;
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N' WHERE SITUACAO = 'I'");
  }
}

// A billed invoice whose item has a 10 % discount rate: 20 kg x 42,90 = 858,00 before it, the
// item line 772,20 net, the invoice's products 858,00 and discount 85,80 as billing stores them.
// Each layout prints the products as its item lines add up, 772,20, and nowhere 858,00.
TEST_F(NotasSaida, ProductsTotalIsTheNetItemLines) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET DESCONTO = 10, VALOR_TOTAL = 772.20 "
      "WHERE SEQUENCIAL_ITEM_SAIDA = 500201");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 858, DESCONTO = 85.80, VALOR_TOTAL = "
      "772.20, BASE_CALCULO_ICMS = 772.20, VALOR_ICMS = 92.66 WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 772.20 WHERE SEQUENCIAL_TITULO_RECEBER = "
      "500201");
  const struct {
    const char* nome;
    Rotina rotina;
  } layouts[] = {
      {"Tirolha", ImprimeNotaSaidaTirolha}, {"Nuvaro", ImprimeNotaSaidaNuvaro},
      {"Dunaxe", ImprimeNotaSaidaDunaxe},   {"Olmadi", ImprimeNotaSaidaOlmadi},
      {"Ferlux", ImprimeNotaSaidaFerlux},
  };
  for (const auto& l : layouts) {
    ASSERT_TRUE(Escolhe({5002})) << l.nome;
    l.rotina(*conn, *form);
    const std::string pagina = Impresso();
    EXPECT_GE(std::count(pagina.begin(), pagina.end(), '\n'), 10) << l.nome;
    EXPECT_EQ(pagina.find("858,00"), std::string::npos) << l.nome << "\n" << pagina;
    EXPECT_NE(pagina.find("772,20"), std::string::npos) << l.nome << "\n" << pagina;
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N' WHERE SITUACAO = 'I'");
  }
}

// A customer not linked to an entity prints with the entity of its CPF, as its NF-e goes.
TEST_F(NotasSaida, CustomerWithoutLinkPrintsWithTheEntityOfItsDocument) {
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = NULL WHERE CODIGO_CLIENTE = 5102");
  for (Rotina rotina : {ImprimeNotaSaidaTirolha, ImprimeNotaSaidaNuvaro, ImprimeNotaSaidaDunaxe}) {
    ASSERT_TRUE(Escolhe({5002}));
    rotina(*conn, *form);
    EXPECT_NE(Impresso().find("JOAO DA SILVA"), std::string::npos) << Impresso();
    EXPECT_EQ(Nota(5002).substr(0, 2), "I/");
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N' WHERE SITUACAO = 'I'");
  }
}

// An invoice to a customer abroad prints its products' export description.
TEST_F(NotasSaida, ExportInvoicePrintsTheExportDescription) {
  ASSERT_TRUE(Escolhe({5006}));
  ImprimeNotaSaidaTirolha(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_NE(Impresso().find("CHILLED BEEF RUMP CAP VACUUM PACKED"), std::string::npos);
  EXPECT_EQ(Impresso().find("PICANHA BOVINA"), std::string::npos);
}

}  // namespace
}  // namespace kapro::teste
