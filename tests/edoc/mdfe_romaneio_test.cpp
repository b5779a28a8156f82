// The MDF-e billing makes for a demo load list and the CT-e of its freight bill released for
// emission, as the managers build their texts: every field the layouts require filled from the
// company, the invoices, their customers and the bill, and a key with a valid check digit that
// the text's code and digit repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/chave_acesso.h"
#include "edoc/gerenciador_cte.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_cte.h"
#include "edoc/tx2_cte_xml.h"
#include "edoc/tx2_mdfe.h"
#include "edoc/tx2_nfe.h"
#include "framework/db/clausula_in.h"
#include "tests/database/database_fixture.h"
#include "tests/database/parametros_vendas.h"

namespace kapro::teste {
namespace {

using MdfeRomaneio = database::testing::DatabaseTest;
using CteRomaneio = database::testing::DatabaseTest;

// A key of the demo company: SP (35), CNPJ 11.222.333/0001-81, `modelo`, series 1, emission
// type 1.
void DaEmpresaDemo(const std::string& chave, const std::string& modelo) {
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(6, 14), "11222333000181");
  EXPECT_EQ(chave.substr(20, 5), modelo + "001");
  EXPECT_EQ(chave[34], '1');
}

// Each demo load list billed and its MDF-e made as billing makes it, one per state of
// unloading: its state's NF-e under their recipients' towns, the exact weight, the truck from the
// fleet and the driver with his CPF; numbered one after the other, each text passes the layout's
// checks and its XML the official schemas.
TEST_F(MdfeRomaneio, BilledLoadListsManifestIsCompleteForTheRoadModal) {
  struct Caso {
    int romaneio;
    std::string uf;
    std::vector<std::string> linhas;
    std::vector<std::pair<std::string, int>> descargas;  // town and its NF-e
  };
  const std::vector<std::string> caminhao75001 = {"placa_rodo_6=KAP7A51",
                                                  "RENAVAM_rodo_45=01023456785",
                                                  "tara_rodo_7=8400",
                                                  "capKG_rodo_8=16000",
                                                  "tpRod_rodo_34=02",
                                                  "tpCar_rodo_35=02",
                                                  "xNome_rodo_13=MARCOS ANTONIO PEREIRA",
                                                  "CPF_rodo_14=98765432100"};
  const auto com = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // 75001's six NF-e of 112.4 kg and 5 459.40 each: five to São Paulo (SP), one to Belo
  // Horizonte (MG).
  const std::vector<Caso> casos = {
      // One NF-e of 210 kg and 3 780.00 to Campinas (SP); truck FRI3A41, driver José Carlos.
      {3401,
       "SP",
       {"UFIni_18=SP", "UFFim_19=SP", "qNFe_71=1", "vCarga_73=3780.00", "qCarga_75=210.0001",
        "placa_rodo_6=FRI3A41", "RENAVAM_rodo_45=00912345675", "tara_rodo_7=7200",
        "tpRod_rodo_34=03", "tpCar_rodo_35=02", "UF_rodo_36=SP",
        "xNome_rodo_13=JOSE CARLOS DA SILVA", "CPF_rodo_14=12345678909"},
       {{"cMunDescarga_46=3509502", 1}}},
      // Four NF-e of 5 459.40 and the ST note of 5 806.11 to São Paulo: 27 643.71.
      {75001,
       "SP",
       com({"UFIni_18=SP", "UFFim_19=SP", "qNFe_71=5", "vCarga_73=27643.71", "qCarga_75=562.0001"},
           caminhao75001),
       {{"cMunDescarga_46=3550308", 5}}},
      {75001,
       "MG",
       com({"UFIni_18=SP", "UFFim_19=MG", "qNFe_71=1", "vCarga_73=5459.40", "qCarga_75=112.4001"},
           caminhao75001),
       {{"cMunDescarga_46=3106200", 1}}},
  };
  auto conn = Open();
  for (int romaneio : {3401, 75001}) {
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R, :D); END;",
                  {Variant(romaneio), Variant(conn->SysDate())});
    conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:R, 1); END;",
                  {Variant(romaneio)});
  }
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = "
                              "75001")
                .AsInteger(),
            2);
  // 75001's manifests follow each other in number, MG's first.
  EXPECT_EQ(conn->SelectValue("SELECT MAX(NUMERO_MDFE) - MIN(NUMERO_MDFE) FROM KAPRO_FIS.MDFE "
                              "WHERE SEQUENCIAL_ROMANEIO = 75001")
                .AsInteger(),
            1);
  EXPECT_EQ(conn->SelectValue("SELECT UF_FIM FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = "
                              "75001 ORDER BY NUMERO_MDFE")
                .AsString(),
            "MG");
  std::vector<std::string> chaves;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.romaneio) + " " + caso.uf);
    const Variant id = conn->SelectValue(
        "SELECT ID_MDFE FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = :R AND UF_FIM = :U",
        {Variant(caso.romaneio), Variant(caso.uf)});
    ASSERT_FALSE(id.IsNullOrEmpty());
    edoc::TMDFe mdfe;
    mdfe.id_mdfe = static_cast<int64_t>(id.AsFloat());
    edoc::gerarTX2MDFe(*conn, mdfe, 1, {});
    const std::string& chave = mdfe.chave_acesso;
    ASSERT_TRUE(ChaveAcessoValida(chave)) << chave;
    DaEmpresaDemo(chave, "58");
    // The stored key, of the manifest's own number.
    EXPECT_EQ(conn->SelectValue("SELECT CHAVE_ACESSO FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :M", {id})
                  .AsString(),
              chave);
    char numero[16];
    std::snprintf(
        numero, sizeof numero, "%09lld",
        static_cast<long long>(
            conn->SelectValue("SELECT NUMERO_MDFE FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :M", {id})
                .AsInteger()));
    EXPECT_EQ(chave.substr(25, 9), numero);
    chaves.push_back(chave);
    const auto& l = mdfe.MDFe;
    const auto tem = [&](const std::string& linha) {
      return std::find(l.begin(), l.end(), linha) != l.end();
    };
    for (const std::string& linha :
         {"cMDF_11=" + chave.substr(35, 8), "cDV_12=" + chave.substr(43, 1),
          std::string("CNPJ_26=11222333000181"), std::string("cMunCarrega_21=3509502")})
      EXPECT_TRUE(tem(linha)) << linha;
    for (const std::string& linha : caso.linhas) EXPECT_TRUE(tem(linha)) << linha;
    // Each town followed by its NF-e, and no other NF-e.
    ASSERT_EQ(std::count(l.begin(), l.end(), "incluirinfMunDescarga"),
              static_cast<long>(caso.descargas.size()));
    long notas = 0;
    for (const auto& [municipio, n] : caso.descargas) {
      auto i = std::find(l.begin(), l.end(), municipio);
      ASSERT_NE(i, l.end()) << municipio;
      const auto fim = std::find(i, l.end(), "salvarinfMunDescarga");
      EXPECT_EQ(std::count(i, fim, "incluirinfNFe"), n) << municipio;
      notas += n;
    }
    EXPECT_EQ(std::count(l.begin(), l.end(), "incluirinfNFe"), notas);
    const std::string texto = edoc::TextoTx2(l);
    EXPECT_EQ(edoc::local::FaltasLayout("mdfe", texto), "") << texto;
    if (edoc::EsquemasMDFeDisponiveis()) {
      EXPECT_EQ(edoc::ValidaEsquemaMDFe(edoc::XmlMDFeDoTx2(texto)), std::vector<std::string>());
    }
  }
  EXPECT_NE(chaves[1], chaves[2]);
}

// 75001 billed, its customer of Belo Horizonte moved to Salvador (BA): the company's state SP does
// not border BA, so the BA manifest declares the state its route crosses, MG, and passes the
// schemas; the SP one declares none.
TEST_F(MdfeRomaneio, AManifestToAStateThatDoesNotBorderTheStartDeclaresItsRoute) {
  auto conn = Open();
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
      "(75009, 'SALVADOR', 'BA', 2927408)");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(75001, :D); END;",
                {Variant(conn->SysDate())});
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET CIDADE = 'SALVADOR', UF = 'BA', CEP = '40020000' WHERE "
      "ID_ENTIDADE = 75002");
  conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(75001, 1); END;");
  for (const auto& [uf, percurso] : {std::pair<std::string, long>{"BA", 1}, {"SP", 0}}) {
    SCOPED_TRACE(uf);
    const Variant id = conn->SelectValue(
        "SELECT ID_MDFE FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 75001 AND UF_FIM = :U",
        {Variant(uf)});
    ASSERT_FALSE(id.IsNullOrEmpty());
    edoc::TMDFe mdfe;
    mdfe.id_mdfe = static_cast<int64_t>(id.AsFloat());
    edoc::gerarTX2MDFe(*conn, mdfe, 1, {});
    const auto& l = mdfe.MDFe;
    EXPECT_EQ(std::count(l.begin(), l.end(), "incluirinfPercurso"), percurso);
    EXPECT_EQ(std::count(l.begin(), l.end(), "UFPer_24=MG"), percurso);
    const std::string xml = edoc::XmlMDFeDoTx2(edoc::TextoTx2(l));
    EXPECT_EQ(xml.find("<infPercurso><UFPer>MG</UFPer></infPercurso>") != std::string::npos,
              percurso == 1)
        << xml;
    if (edoc::EsquemasMDFeDisponiveis()) {
      EXPECT_EQ(edoc::ValidaEsquemaMDFe(xml), std::vector<std::string>());
      // The local server takes it, and refuses the BA one without its route.
      std::string cStat;
      EXPECT_EQ(edoc::local::FalhaDocumento("mdfe", edoc::TextoTx2(l), cStat), "");
      if (percurso == 1) {
        std::vector<std::string> semPercurso;
        for (const std::string& linha : l)
          if (linha.find("nfPercurso") == std::string::npos && linha != "UFPer_24=MG")
            semPercurso.push_back(linha);
        EXPECT_EQ(edoc::local::FalhaDocumento("mdfe", edoc::TextoTx2(semPercurso), cStat),
                  "Rejeição: UF de percurso não informada (UFIni SP, UFFim BA não limítrofes)");
        EXPECT_EQ(cStat, "618");
      }
    }
  }
}

// Undoing 75001's billing takes both its unsent manifests; one already sent stops the undo.
TEST_F(MdfeRomaneio, UndoingTheBillingTakesEveryManifestOfTheLoadList) {
  auto conn = Open();
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(75001, :D); END;",
                {Variant(conn->SysDate())});
  conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(75001, 1); END;");
  conn->ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE SEQUENCIAL_ROMANEIO = 75001 AND "
      "UF_FIM = 'SP'");
  EXPECT_THROW(conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(75001); END;"),
               std::exception);
  conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'D' WHERE SEQUENCIAL_ROMANEIO = 75001");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(75001); END;");
  EXPECT_EQ(
      conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 75001")
          .AsInteger(),
      0);
}

// Called again, billing keeps the load list's manifests, and makes new ones once they are
// cancelled; a load list without invoices is refused.
TEST_F(MdfeRomaneio, AManifestIsMadeOnceForTheInvoicesOfTheLoadList) {
  auto conn = Open();
  const std::string manifestos =
      "SELECT COUNT(*) FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 75001";
  try {
    conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(75001, 1); END;");
    ADD_FAILURE() << "a load list without invoices was not refused";
  } catch (const std::exception& e) {
    EXPECT_NE(
        std::string(e.what()).find("O Romaneio 75001 não possui notas fiscais para gerar o MDFe."),
        std::string::npos)
        << e.what();
  }
  EXPECT_EQ(conn->SelectValue(manifestos).AsInteger(), 0);
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(75001, :D); END;",
                {Variant(conn->SysDate())});
  for (int vez = 0; vez < 2; ++vez)
    conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(75001, 1); END;");
  EXPECT_EQ(conn->SelectValue(manifestos).AsInteger(), 2);
  conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'C' WHERE SEQUENCIAL_ROMANEIO = 75001");
  conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(75001, 1); END;");
  EXPECT_EQ(conn->SelectValue(manifestos).AsInteger(), 4);
}

// A load list whose truck the fleet does not describe and whose driver is not registered: the
// manifest is made, but it is refused naming what the layout requires and it lacks.
TEST_F(MdfeRomaneio, ARoadManifestWithoutVehicleAndDriverDataIsRefusedNamingThem) {
  auto conn = Open();
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET PLACA_VEICULO = 'ZZZ9Z99', CODIGO_MOTORISTA = NULL, "
      "NOME_MOTORISTA = 'MOTORISTA SEM CADASTRO' WHERE SEQUENCIAL_ROMANEIO = 75001");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(75001, :D); END;",
                {Variant(conn->SysDate())});
  conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(75001, 1); END;");
  const Variant id =
      conn->SelectValue("SELECT ID_MDFE FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 75001");
  ASSERT_FALSE(id.IsNullOrEmpty());
  const std::string numero =
      conn->SelectValue("SELECT NUMERO_MDFE FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :M", {id})
          .AsString();
  const auto idMdfe = static_cast<int64_t>(id.AsFloat());
  try {
    edoc::recusaMDFeIncompleto(*conn, idMdfe);
    ADD_FAILURE() << "built";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Atenção! O MDF-e " + numero +
                  " não pode ser gerado: faltam os dados exigidos pelo leiaute: tara do veículo "
                  "de tração, tipo de rodado do veículo de tração, tipo de carroceria do veículo "
                  "de tração, condutor com nome e CPF.");
  }
}

// A second driver with his CPF does not let through a first one without it.
TEST_F(MdfeRomaneio, EveryDriverOfTheManifestNeedsNameAndCpf) {
  auto conn = Open();
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(75001, :D); END;",
                {Variant(conn->SysDate())});
  conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(75001, 1); END;");
  const Variant id = conn->SelectValue(
      "SELECT MIN(ID_MDFE) FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 75001");
  ASSERT_FALSE(id.IsNullOrEmpty());
  const auto idMdfe = static_cast<int64_t>(id.AsFloat());
  ASSERT_TRUE(edoc::faltasRodoviarioMDFe(*conn, idMdfe).empty());
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE_MOTORISTA (ID_MDFE_MOTORISTA, ID_MDFE, NOME, CPF) VALUES "
      "(KAPRO_FIS.SQ_MDFE_MOTORISTA.NEXTVAL, :M, 'SEGUNDO MOTORISTA', NULL)",
      {id});
  EXPECT_EQ(edoc::faltasRodoviarioMDFe(*conn, idMdfe),
            std::vector<std::string>{"condutor com nome e CPF"});
}

// The clerk's road: load list 3401 billed, the freight of its first invoice generated ("Gerar
// Frete": 2 000 kg at 250.00 a tonne), the bill completed as the detail form asks (CFOP, ICMS)
// with its transported NF-e, and released for emission: its CT-e is in typing, closed, on a trip
// of the load list, and its text carries every required field and a valid key. Released again
// it is the same CT-e brought up to date; the bill's undo opens it again.
TEST_F(CteRomaneio, BilledLoadListsFreightBillCarriesTheRequiredFieldsAndAValidKey) {
  auto conn = Open();
  // What the demo leaves out: the company's CT-e parameters and own entity (the sender), the
  // postal code of the customer's entity.
  database::testing::ParametrosVendas(
      *conn, 1, "UTILIZA_CTE, IDENTIFICACAO_AMBIENTE_CTE, SERIE_CTE", "1, 2, '1'");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, "
      "CODIGO_ENTIDADE, UF, CEP) VALUES (8771, 'FRIGORIFICO DEMONSTRACAO LTDA', "
      "'11222333000181', 'J', 8771, 'SP', '13000000')");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET CEP = '12010000', CIDADE = 'TAUBATE' WHERE ID_ENTIDADE = "
      "885001");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R, :D); END;",
                {Variant(3401), Variant(conn->SysDate())});
  const Variant nota = conn->SelectValue(
      "SELECT MIN(SEQUENCIAL_NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = "
      "3401");
  ASSERT_FALSE(nota.IsNullOrEmpty());
  LimpaClausulaIn(*conn, 1);
  InsereClausulaIn(*conn, 1, nota);
  conn->ExecSQL(
      "BEGIN KAPRO_PEC.PKG_FRETE_CTRC.GERAR_FRETE(3401, 8771, 0, 9801, 0, 'CARGA REFRIGERADA', "
      "3401, 2000, 250, 0, 1); END;");
  const Variant frete = conn->SelectValue(
      "SELECT ID_FRETE_CTRC FROM KAPRO_PEC.FRETE_CTRC WHERE SEQUENCIAL_NOTA_SAIDA = :N", {nota});
  ASSERT_FALSE(frete.IsNullOrEmpty());
  conn->ExecSQL(
      "UPDATE KAPRO_PEC.FRETE_CTRC SET CODIGO_NATUREZA_OPERACAO = 5353, "
      "SITUACAO_TRIBUTACAO_ICMS = '000', BASE_CALCULO = 500, ALIQUOTA = 12, VALOR_ICMS = 60, "
      "NUMERO_RNTRC = '12.345.678' "
      "WHERE ID_FRETE_CTRC = :F",
      {frete});
  conn->ExecSQL(
      "INSERT INTO KAPRO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, MODELO_NF, "
      "NOTA_FISCAL_PROPRIA, SEQUENCIAL_NOTA_SAIDA, NUMERO_DOCUMENTO, CHAVE_ACESSO_NFE, SERIE, "
      "DATA_EMISSAO, VALOR_TOTAL_NF) SELECT 8771, :F, '55', 1, NS.SEQUENCIAL_NOTA_SAIDA, "
      "NS.NOTA_SAIDA, NS.CHAVE_ACESSO_NFE, NS.SERIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL FROM "
      "KAPRO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N",
      {frete, nota});
  const auto libera = [&] {
    conn->ExecSQL(
        "BEGIN KAPRO_PEC.PKG_FRETE_CTRC.GERA_NOTA(:F, 0, '', SYSDATE, 0, 0, SYSDATE, '', 0, 0); "
        "END;",
        {frete});
    conn->ExecSQL(
        "UPDATE KAPRO_PEC.FRETE_CTRC SET LIBERADO = 1, SITUACAO_CTE = 'D' WHERE ID_FRETE_CTRC = :F",
        {frete});
  };
  libera();
  const Variant id =
      conn->SelectValue("SELECT ID_CTE FROM KAPRO_FIS.CTE WHERE ID_FRETE_CTRC = :F", {frete});
  ASSERT_FALSE(id.IsNullOrEmpty());
  EXPECT_EQ(
      conn->SelectValue("SELECT SITUACAO FROM KAPRO_FIS.CTE WHERE ID_CTE = :C", {id}).AsString(),
      "D");
  EXPECT_EQ(
      conn->SelectValue("SELECT FECHADO FROM KAPRO_FIS.CTE WHERE ID_CTE = :C", {id}).AsInteger(),
      1);
  // The manager of the load list finds it through its trip.
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM (" + edoc::SqlViagemRomaneio() +
                                  ") X WHERE X.ID_CTE = :C",
                              {Variant(3401), id})
                .AsInteger(),
            1);

  edoc::TCTe cte;
  cte.id_cte = static_cast<int64_t>(id.AsFloat());
  edoc::gerarTX2CTe(*conn, cte, {});
  const std::string& chave = cte.chave_acesso;
  ASSERT_TRUE(ChaveAcessoValida(chave)) << chave;
  DaEmpresaDemo(chave, "57");
  const auto tem = [&](const std::string& linha) {
    return std::find(cte.CTe.begin(), cte.CTe.end(), linha) != cte.CTe.end();
  };
  // 2 000 kg at 250.00 a tonne: 500.00; the company's town Campinas starts, the customer's
  // Taubaté ends; the sender pays; the operation's name cut to the layout's 60 characters.
  for (const std::string& linha :
       {"cCT_6=" + chave.substr(35, 8), "cDV_16=" + chave.substr(43, 1), std::string("CFOP_7=5353"),
        std::string("natOp_8=PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCI"),
        std::string("cMunEnv_672=3509502"), std::string("cMunIni_27=3509502"),
        std::string("cMunFim_30=3554102"), std::string("UFFim_32=SP"), std::string("toma_36=0"),
        std::string("vTPrest_228=500.00"), std::string("vRec_229=500.00"),
        std::string("cst_609=00"), std::string("vICMS_612=60.00"),
        std::string("proPred_271=CARNE BOVINA"), std::string("incluirinfQ"),
        std::string("incluirInfNFe")})
    EXPECT_TRUE(tem(linha)) << linha;
  const std::string texto = edoc::TextoTx2(cte.CTe);
  EXPECT_EQ(edoc::local::FaltasLayout("cte", texto), "") << texto;
  if (edoc::EsquemasCTeDisponiveis()) {
    EXPECT_EQ(edoc::ValidaEsquemaCTe(edoc::XmlCTeDoTx2(texto)), std::vector<std::string>())
        << texto;
  }
  // Layout 4.00: the bill's RNTRC, the issuer's regime, the sender's address from its postal
  // code, and in homologation the recipient's name alone replaced.
  for (const char* linha :
       {"versao_2=4.00", "rntrc_305=12345678", "CRT_1573=3",
        "xNome_115=FRIGORIFICO DEMONSTRACAO LTDA", "xLgr_119=RODOVIA DOS FRIGORIFICOS",
        "xBairro_122=DISTRITO INDUSTRIAL", "cMun_123=3509502",
        "xNome_202=CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"})
    EXPECT_TRUE(tem(linha)) << linha;
  // A bill without its own RNTRC carries the issuer's as a carrier.
  conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET RNTRC = NULL WHERE ID_CTE = :C", {id});
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.TRANSPORTADORA SET RNTRC = '7654321' WHERE CGC = '11222333000181'");
  edoc::gerarTX2CTe(*conn, cte, {});
  EXPECT_TRUE(tem("rntrc_305=07654321"));

  // Released again: the same CT-e, one document; undone: open for typing.
  libera();
  EXPECT_EQ(
      conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.CTE WHERE ID_FRETE_CTRC = :F", {frete})
          .AsInteger(),
      1);
  EXPECT_EQ(
      conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.CTE_DOCUMENTO WHERE ID_CTE = :C", {id})
          .AsInteger(),
      1);
  conn->ExecSQL("BEGIN KAPRO_PEC.PKG_FRETE_CTRC.DESFAZER_NOTA(:F); END;", {frete});
  EXPECT_EQ(
      conn->SelectValue("SELECT FECHADO FROM KAPRO_FIS.CTE WHERE ID_CTE = :C", {id}).AsInteger(),
      0);
}

}  // namespace
}  // namespace kapro::teste

namespace kapro::teste {
namespace {

using DocumentosDemo = database::testing::DatabaseTest;

// Every CT-e and MDF-e of the demo in typing, in process or authorised builds its text, and its
// XML passes the official schemas (the road modal's included).
TEST_F(DocumentosDemo, EveryCTeAndMDFeInTypingInProcessOrAuthorisedPassesItsSchema) {
  if (!edoc::EsquemasCTeDisponiveis() || !edoc::EsquemasMDFeDisponiveis())
    GTEST_SKIP() << "esquemas do CT-e e do MDF-e ausentes em " << edoc::PastaEsquemasCTe();
  auto conn = Open();
  const auto ids = [&](const std::string& sql) {
    std::vector<int64_t> r;
    auto q = conn->Prepare(sql);
    q->Execute();
    while (q->Next()) r.push_back(static_cast<int64_t>(q->Value(0).AsFloat()));
    return r;
  };
  const std::vector<int64_t> ctes = ids(
      "SELECT ID_CTE FROM KAPRO_FIS.CTE WHERE NVL(SITUACAO, 'D') IN ('D', 'P', 'A') ORDER BY 1");
  const std::vector<int64_t> manifestos = ids(
      "SELECT ID_MDFE FROM KAPRO_FIS.MDFE WHERE NVL(SITUACAO_MDFE, 'D') IN ('D', 'P', 'A') ORDER "
      "BY 1");
  EXPECT_GE(ctes.size(), 19u);
  EXPECT_GE(manifestos.size(), 8u);
  for (int64_t id : ctes) {
    SCOPED_TRACE("CT-e " + std::to_string(id));
    edoc::TCTe cte;
    cte.id_cte = id;
    edoc::gerarTX2CTe(*conn, cte, {});
    EXPECT_EQ(edoc::ValidaEsquemaCTe(edoc::XmlCTeDoTx2(edoc::TextoTx2(cte.CTe))),
              std::vector<std::string>());
  }
  for (int64_t id : manifestos) {
    SCOPED_TRACE("MDF-e " + std::to_string(id));
    EXPECT_NO_THROW(edoc::recusaMDFeIncompleto(*conn, id));
    edoc::TMDFe mdfe;
    mdfe.id_mdfe = id;
    edoc::gerarTX2MDFe(*conn, mdfe, 1, {});
    EXPECT_EQ(edoc::ValidaEsquemaMDFe(edoc::XmlMDFeDoTx2(edoc::TextoTx2(mdfe.MDFe))),
              std::vector<std::string>());
  }
}

}  // namespace
}  // namespace kapro::teste
