// An instruction given from the title's instruction tab ("Detalhes Instrução") reaches the next
// remittance of its account through the add-titles dialog, and the bank file carries it: a
// write-off, a rebate with its amount and a new due date, each with the bank's own code.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "core/textfile.h"
#include "framework/app/exports.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/titles/abas_titulo_receber.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

const ExportEntry kExportadas[] = {
    {"ex_gera_remessa_cobranca_cnab240", reinterpret_cast<void*>(&teste::RotinaCnab240)},
};

struct CasoInstrucao {
  int codigo;
  const char* complemento;  // typed in the dialog; nullptr: the kind takes none
  const char* movimento;    // the bank's code in segment P
  size_t posicao;           // a field of segment P (0-based) and what it holds
  const char* campo;
};

void DaInstrucaoEGeraRemessa(const CasoInstrucao& caso) {
  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
  db::Connection& c = *base.Conn;
  c.Session().User = "DEMO";
  c.ExecSQL(
      "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) SELECT 'DEMO', 1 FROM "
      "DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO.USUARIO_EMPRESA WHERE USERNAME = 'DEMO')");
  // What the title list joins besides the collection rows.
  c.ExecSQL(
      "INSERT INTO KAPRO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES "
      "(1, 'Receitas', 'R')");
  c.ExecSQL(
      "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, "
      "ATIVO) VALUES (1, 'Vendas', 1, 1)");
  c.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_EMPENHO = 1, CODIGO_INDICE = 1, "
      "CODIGO_EMPRESA_LOCAL = 1 WHERE SEQUENCIAL_TITULO_RECEBER = 1002");
  c.ExecSQL("UPDATE KAPRO_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO) SELECT 'DM', "
      "'Duplicata Mercantil' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = 'DM')");
  c.ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_RECEBER = 1 WHERE USERNAME = "
      "'DEMO'");
  // A write-off takes no complement; the rebate a number, the new due date a date.
  c.ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET COMPLEMENTO = 0 WHERE "
      "CODIGO_INSTRUCAO_COBRANCA = 2");
  c.ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET COMPLEMENTO = 1 WHERE "
      "CODIGO_INSTRUCAO_COBRANCA IN (4, 6)");

  TF_Titulo_Receber_Novo lista(c);
  lista.Filtro.Chave = 1002;
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  lista.AbreTitulos();
  ASSERT_FALSE(lista.Q_Titulo_Receber.IsEmpty());
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    lista.F_Detalhe->Abas->b_add_instrucaoClick();
    w->close();
  });
  runner.Then([&](QWidget*) {
    TF_Titulo_Receber_Novo_Detalhe_Instrucao& i = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
    data::DataSet& q = *lista.F_Detalhe->Abas->DSQ_Instrucao_Titulo.GetDataSet();
    q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetAsInteger(caso.codigo);
    i.RunAction([&] { i.DBEdit1Exit(); });
    if (caso.complemento == nullptr)
      EXPECT_EQ(q.FieldByName("COMPLEMENTO").AsString(), ".");
    else
      q.FieldByName("COMPLEMENTO").SetAsString(caso.complemento);
    i.B_Grava->Click();
  });
  lista.B_AlteraClick();
  ASSERT_TRUE(runner.Done()) << (dialogos.Messages().empty() ? ""
                                                             : dialogos.Messages().back().text);
  const Variant instrucao = c.SelectValue(
      "SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 1002 AND CODIGO_INSTRUCAO_COBRANCA = :C AND "
      "SEQUENCIAL_REMESSA IS NULL",
      {Variant(caso.codigo)});
  ASSERT_FALSE(instrucao.IsNullOrEmpty());

  // The next remittance of the account takes it and writes it.
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (30, 1, 756, 10, "
      "TO_DATE('19/12/2026', 'DD/MM/YYYY'), 10)");
  TF_ArquivoRemessaDetalhe detalhe(c, 30);
  detalhe.Pasta = base.Saida;
  ui::ModalRunner remessa;
  remessa.Then([&](QWidget* w) {
    auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheAdiciona*>(w);
    ASSERT_NE(dialogo, nullptr);
    dialogo->B_OK->Click();
  });
  detalhe.b_Adiciona->Click();
  EXPECT_EQ(c.SelectValue("SELECT SEQUENCIAL_REMESSA FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
                          "SEQUENCIAL_INSTRUCAO_RECEBER = :I",
                          {instrucao})
                .AsString(),
            "30");
  remessa.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_ArquivoRemessaDetalheArquivo*>(w);
    ASSERT_NE(d, nullptr);
    d->edtArquivo->setText("BAIXA.REM");
    d->B_OK->Click();
  });
  detalhe.show();
  detalhe.b_Enviar->Click();
  ASSERT_TRUE(detalhe.UltimaGeracao.Gerada)
      << (dialogos.Messages().empty() ? "" : dialogos.Messages().back().text);
  // Segment P of the title: the bank's movement code of the kind, the title's number as the
  // company's document, and the field the instruction changes.
  const std::string numero = c.SelectValue(
                                  "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                                  "SEQUENCIAL_TITULO_RECEBER = 1002")
                                 .AsString();
  int segmentos = 0;
  for (const std::string& linha : ReadAnsiLines(base.Saida / "BAIXA.REM")) {
    if (linha.size() < 240 || linha[13] != 'P') continue;
    ++segmentos;
    EXPECT_EQ(linha.substr(15, 2), caso.movimento);
    EXPECT_NE(linha.find(numero), std::string::npos) << linha;
    const std::string campo = caso.campo;
    EXPECT_EQ(linha.substr(caso.posicao, campo.size()), campo) << linha;
  }
  EXPECT_EQ(segmentos, 1);
}

TEST(InstrucaoRemessa, InstrucaoDadaNoTituloChegaAoArquivo) {
  static int argc = 1;
  static char nome[] = "instrucao_remessa_test";
  static char* argv[] = {nome, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  RegisterExports(kExportadas);
  // Segment P: the due date at 78-85 (DDMMYYYY), the rebate at 181-195 in cents.
  const CasoInstrucao casos[] = {
      {2, nullptr, "02", 77, ""},
      {4, "35,50", "04", 180, "000000000003550"},
      {6, "15/03/2027", "06", 77, "15032027"},
  };
  for (const CasoInstrucao& caso : casos) {
    SCOPED_TRACE(caso.codigo);
    DaInstrucaoEGeraRemessa(caso);
  }
}

}  // namespace
}  // namespace kapro
