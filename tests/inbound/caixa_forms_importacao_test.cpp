// The import form's closing and its reports, offscreen over the demo data: the save's closing
// check, the run without the fiscal components, today's divergences, the first generation's
// entry and the key's manifestation history.
#include <gtest/gtest.h>

#include <unistd.h>

#include <zlib.h>
#include <QColor>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/caixa/exporta_xml.h"
#include "inbound/caixa/forms/U_Caixa_Entrada_XML.h"
#include "inbound/caixa/forms/U_Dados_XML_Novo.h"
#include "inbound/caixa/forms/U_HistoricoManifesto.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "inbound/caixa/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "inbound/caixa/forms/U_Nota_Entrada_ExportarXml.h"
#include "inbound/caixa/forms/U_Notas_Destinadas_Mde.h"
#include "inbound/caixa/forms/danfe_servidor.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "platform/net/servidor_roteiro.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/inbound/caixa_forms_fixture.h"
#include "tests/inbound/linhas_gravadas.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// The save runs the invoice's closing check after its commit: a refusal (here a return report
// tied to the new invoice without a financial rule) leaves the invoice open and says so.
TEST_F(CaixaForms, ImportacaoFechaANotaOuAvisaDasInconsistencias) {
  const auto importa = [&] {
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
    AbreComItemDeAplicacaoDireta(f);
    f.BIncluirDistribuicaoClick();
    f.RxMDistribuicaoCusto.Edit();
    f.RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").SetAsFloat(99311);
    f.RxMDistribuicaoCusto.FieldByName("Valor").SetAsFloat(800);
    f.RxMDistribuicaoCusto.Post();
    const double proxima =
        conn_->SelectValue("SELECT KAPRO_MAT.SQ_NOTA_ENTRADA.NEXTVAL FROM DUAL").AsFloat() + 1;
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
        "CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA) VALUES (9791, 1, " +
        FormatFloat("0", proxima) + ")");
    dialogs_.Answer(ui::ModalResult::Ok);
    f.RunAction([&f] { f.B_GravaClick(); });
    EXPECT_GT(f.SequenceNotaEntradaImportacao, 0) << dialogs_.Messages().back().text;
    return conn_
        ->SelectValue(
            "SELECT SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA "
            "= :N",
            {Variant(f.SequenceNotaEntradaImportacao)})
        .AsString();
  };
  EXPECT_EQ(importa(), "A");
  EXPECT_EQ(dialogs_.Messages().back().text, "Documento 4567 - Importado com inconsistências!");
  EXPECT_EQ(dialogs_.Messages().back().caption, "Atenção");
}

// Saved where the fiscal components are not installed: the import ends on its success, the
// confirmation that could not be sent told as a warning.
TEST_F(CaixaForms, ImportacaoGravadaSemComponentesTerminaNoSucesso) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  AbreComItemDeAplicacaoDireta(f);
  f.BIncluirDistribuicaoClick();
  f.RxMDistribuicaoCusto.Edit();
  f.RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").SetAsFloat(99311);
  f.RxMDistribuicaoCusto.FieldByName("Valor").SetAsFloat(800);
  f.RxMDistribuicaoCusto.Post();
  f.Componentes = entrada::ComponentesIndisponiveis();
  const size_t antes = dialogs_.Messages().size();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.B_Grava->click();
  EXPECT_GT(f.SequenceNotaEntradaImportacao, 0);
  // The demo's key is sound: the confirmation's warning is the only one before the success.
  ASSERT_EQ(dialogs_.Messages().size(), antes + 2);
  EXPECT_EQ(dialogs_.Messages()[antes].icon, ui::MsgIcon::Warning);
  EXPECT_EQ(dialogs_.Messages()[antes].text,
            "Chave de Acesso 35261223456789000104550010000045671381502742 não pode ser "
            "manifestada pelo seguinte motivo: Os componentes de documentos fiscais (NF-e) não "
            "estão disponíveis nesta instalação: a situação da chave de acesso não pode ser "
            "consultada na SEFAZ.!");
  EXPECT_EQ(dialogs_.Messages().back().text, "Documento 4567 - Dados Importados com sucesso.");
}

// The hidden "Imprimir Divergencias" of both import forms: today's divergences of the company,
// the first generation with the user last, the current one with the user after the day.
TEST_F(CaixaForms, RelatorioDasDivergenciasDeHojeDaImportacao) {
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.DIVERGENCIAS_SEFAZ VALUES ('217', 'NF-e não encontrada')",
           "INSERT INTO KAPRO_MAT.DIVERGENCIAS_SEFAZ VALUES ('101', 'NF-e cancelada')",
           "INSERT INTO KAPRO_MAT.DIVERGENCIA_XML VALUES (1, 1, TO_DATE('19/12/2026 08:15', "
           "'DD/MM/YYYY HH24:MI'), 'COMPRAS', '35101112345678000195550010000043211000043210', "
           "'217')",
           "INSERT INTO KAPRO_MAT.DIVERGENCIA_XML VALUES (2, 1, TO_DATE('19/12/2026', "
           "'DD/MM/YYYY'), 'DEMO', '35101112345678000195550010000043221000043225', '101')",
           // Yesterday's and another company's are not listed.
           "INSERT INTO KAPRO_MAT.DIVERGENCIA_XML VALUES (3, 1, TO_DATE('18/12/2026', "
           "'DD/MM/YYYY'), 'DEMO', '35101112345678000195550010000043231000043230', '217')",
           "INSERT INTO KAPRO_MAT.DIVERGENCIA_XML VALUES (4, 2, TO_DATE('19/12/2026', "
           "'DD/MM/YYYY'), 'DEMO', '35101112345678000195550010000043241000043235', '217')",
       })
    conn_->ExecSQL(sql);
  ui::FixedEnvironment ambiente;
  ambiente.now = EncodeDateTime({2026, 12, 19}, {12, 0});
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  auto pagina = [&](ui::SpeedButton* botao, TF_Rel_DivergenciaXml& relatorio) {
    std::string texto;
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      EXPECT_NE(dynamic_cast<TF_Preview*>(w), nullptr);
      const auto& paginas = relatorio.ppRDivergencia.Pages();
      EXPECT_EQ(paginas.size(), 1u);
      if (!paginas.empty()) texto = paginas[0].Text();
      ui::CloseWindow(w);
    });
    botao->Click();
    EXPECT_FALSE(relatorio.Q_Divergencia.Active());
    return texto;
  };
  TF_Nota_Entrada_DE_PARA_Produtos primeira(*conn_);
  primeira.CodigoEmpresa = 1;
  EXPECT_FALSE(primeira.B_Novo->isVisible());
  EXPECT_TRUE(print::MatchesGolden(
      pagina(primeira.B_Novo, primeira.Divergencias),
      fs::path(KAPRO_SOURCE_DIR) / "tests/inbound/golden/importacao_divergencias_xml.txt"));
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo atual(*conn_);
  atual.CodigoEmpresa = 1;
  EXPECT_NE(pagina(atual.B_Novo, atual.Divergencias)
                .find("Data Importação\nUsuário\nCód. Divergencia\nDescrição "
                      "Divergencia\nChave NFe\n19/12/2026\nCOMPRAS\n217\n"),
            std::string::npos);
}

// The XML-data form over the demo's NF-e 2.00: the first-generation import form opens with the
// document's date and the category's mapping; a key some inbound invoice holds is refused
// before the form opens.
TEST_F(CaixaForms, DadosXmlAbreAImportacaoDaPrimeiraGeracaoOuRecusaAChaveJaImportada) {
  const char* const chave = "35101123456789000104550010000012121000012125";
  TF_Dados_XML_Novo dados(*conn_);
  dados.RGPTIPO->SetItemIndex(0);
  dados.codEmpresa->SetText("1");
  dados.edt_ChaveAcesso->SetText(chave);
  dados.DataEntrada = "18/12/2026";
  dados.Categoria = "9511";
  std::string emissao, material;
  int linhas = 0;
  {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos&>(*w);
      emissao = f.edt_DataEmi->Text();
      linhas = f.RxMemoryData.RecordCount();
      for (f.RxMemoryData.First(); !f.RxMemoryData.Eof(); f.RxMemoryData.Next())
        if (f.RxMemoryData.FieldByName("ProdutoDe").AsString() == "6040")
          material = f.RxMemoryData.FieldByName("ProdutoPara").AsString();
      f.B_Sair->Click();
    });
    dados.RunAction([&] { dados.B_ImportaClick(); });
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(emissao, "05/11/2010");
  EXPECT_EQ(linhas, 2);
  EXPECT_EQ(material, "95001");
  EXPECT_EQ(dados.CNPJDestinatario, "11222333000181");
  conn_->ExecSQL(std::string("INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, "
                             "CODIGO_EMPRESA, NOTA_ENTRADA, DATA_ENTRADA, CHAVE_ACESSO_NFE) "
                             "VALUES (99511, 1, '1212', TO_DATE('17/12/2026', 'DD/MM/YYYY'), '") +
                 chave + "')");
  dados.RunAction([&] { dados.B_ImportaClick(); });
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_EQ(dialogs_.Messages().back().text,
            std::string("Uma nota de entrada com esta chave de acesso já existe cadastrada no "
                        "sistema\r\rDocumento: 1212\rData de Entrada: 17/12/2026\rChave de "
                        "Acesso: ") +
                chave);
}

// The first generation's category maps a line to an entry CFOP that its check refuses: the
// loading stops with the check's own caption, and the form does not open.
TEST_F(CaixaForms, PrimeiraGeracaoRecusaOCfopMapeadoComALegendaDaColuna) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.DEPARA_NATUREZA_OPERACAO SET CODIGO_NATUREZA_OPERACAO_PARA = '9999' "
      "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9511");
  TF_Dados_XML_Novo dados(*conn_);
  dados.RGPTIPO->SetItemIndex(0);
  dados.codEmpresa->SetText("1");
  dados.edt_ChaveAcesso->SetText("35101123456789000104550010000012121000012125");
  dados.DataEntrada = "18/12/2026";
  dados.Categoria = "9511";
  dados.RunAction([&] { dados.B_ImportaClick(); });
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_EQ(dialogs_.Messages().back().text, "CFOP inválido.");
  EXPECT_EQ(dialogs_.Messages().back().caption, "CFOP");
}

// A rule step that fails in the previous generation: the missing rule's warning, the step's
// error with the abort that followed it, and the form closes with no item mapped after it.
TEST_F(CaixaForms, RegraQueFaltaNaGeracaoAnteriorAvisaEFechaOFormulario) {
  conn_->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/12/2026', "
      "'DD/MM/YYYY')");
  conn_->ExecSQL(
      "DELETE FROM KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo f(*conn_);
  CarregaNFeDemo(f);
  f.show();
  const size_t antes = dialogs_.Messages().size();
  f.edt_CategoriaEntradaExit();
  const auto m = dialogs_.Messages();
  ASSERT_EQ(m.size(), antes + 2);
  EXPECT_TRUE(m[antes].text.starts_with(
      "Não foi encontrado uma Regra de impostos de ICMS para entrada desse produto: \r Produto: "
      "95001 - "))
      << m[antes].text;
  EXPECT_EQ(m[antes + 1].text,
            "Ocorreu um erro ao buscar as Regras de Impostos de ICMS: \rOperation aborted");
  EXPECT_TRUE(f.isHidden());
  EXPECT_EQ(f.RxMemoryData.RecordCount(), 0);
}

// The history of a key: its events newest first with their texts and the answer of the current
// one; "&Sincronizar" shows an event recorded meanwhile.
TEST_F(CaixaForms, HistoricoDeManifestoDaChave) {
  const std::string chave = "35261223456789000104550010000045671381502742";
  TF_HistoricoManifesto f(*conn_);
  EXPECT_EQ(f.windowTitle().toStdString(), "Histórico de Manifestação do Destinatário");
  EXPECT_FALSE(f.B_Novo->isVisibleTo(&f));
  EXPECT_EQ(f.B_Grava->text().toStdString(), "&Sincronizar");
  f.Q_Historico.ParamByName("chave").SetAsString(chave);
  f.Q_Historico.Open();
  auto linhas = [&] {
    std::string r;
    for (f.Q_Historico.First(); !f.Q_Historico.Eof(); f.Q_Historico.Next())
      r += f.Q_Historico.FieldByName("DESCR_EVENTO").AsString() + "|" +
           f.Q_Historico.FieldByName("USUARIO").AsString() + "|" +
           f.Q_Historico.FieldByName("RETORNO_WEB_SERVICE").AsString() + "\n";
    f.Q_Historico.First();
    return r;
  };
  EXPECT_EQ(linhas(),
            "Confirmação da Operação|DEMO|<retEnvEvento><cStat>135</cStat></retEnvEvento>\n");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
      "DATA_EVENTO, EVENTO, USUARIO, WEBSERVICE_RETORNO) VALUES (9510901, :K, TO_DATE('20/12/2026 "
      "08:00', 'DD/MM/YYYY HH24:MI'), 'X', 'DEMO', :R)",
      {Variant(chave), Variant(std::string(600, 'r'))});
  f.B_GravaClick();
  EXPECT_EQ(f.chave, chave);
  // The newest first; the answer shown to its first 512 characters.
  EXPECT_EQ(linhas(), "Desacordo|DEMO|" + std::string(512, 'r') +
                          "\nConfirmação da Operação|DEMO|<retEnvEvento><cStat>135</cStat></"
                          "retEnvEvento>\n");
  EXPECT_EQ(f.DBMemoRetorno->Text(), std::string(512, 'r'));
}

}  // namespace
}  // namespace kapro
