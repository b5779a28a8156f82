// The NF-e block of the TX2 text of demo note 4201, compared with a golden written from the
// layout's field lists; the technical responsible's group follows the CSRT setting; the bill
// and instalments; the parties authorised to download the XML. The golden carries the first
// contributor observation of the note only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/textfile.h"
#include "edoc/tx2_nfe.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

TEST(Tx2NFe, DemoNoteEqualsTheGolden) {
  BaseEdoc base;
  for (const char* obs : {"(7702, 4201, 'CONTRATO', 'CT-2025-041')",
                          "(7701, 4201, 'PEDIDO CLIENTE', ' PC-88120 /\n DOCA 3 ')"})
    base.Conn->ExecSQL(std::string("INSERT INTO KAPRO_NFE.NOTA_FISCAL_OBS_CONT VALUES ") + obs);
  edoc::OpcoesTx2 opcoes;
  opcoes.Csrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  opcoes.IdCsrt = "01";
  TNFe fe;
  fe.id_nota = 4201;
  edoc::montarTx2NFe(*base.Conn, fe, opcoes);
  EXPECT_EQ(fe.chave_acesso, "35251211222333000181550010000042011104242015");
  EXPECT_EQ(fe.NFe, LinhasGolden("nfe_4201.tx2"));
  EXPECT_EQ(edoc::TextoTx2({"INCLUIR", "SALVAR"}), "INCLUIR\r\nSALVAR\r\n");
}

TEST(Tx2NFe, WithoutCsrtOrWithTheCompanyFlagOffTheGroupIsLeftOut) {
  BaseEdoc base;
  const auto temGrupo = [&](const edoc::OpcoesTx2& opcoes) {
    TNFe fe;
    fe.id_nota = 4201;
    edoc::montarTx2NFe(*base.Conn, fe, opcoes);
    for (const std::string& l : fe.NFe)
      if (l.starts_with("idCSRT_ZD08=") || l.starts_with("hashCSRT_ZD09=")) return true;
    return false;
  };
  edoc::OpcoesTx2 opcoes;
  EXPECT_FALSE(temGrupo(opcoes));
  opcoes.Csrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  opcoes.IdCsrt = "01";
  EXPECT_TRUE(temGrupo(opcoes));
  // Before the technical note that brought the hash is in force, no hash either.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = SYSDATE + 30 WHERE CODIGO = "
      "'2020.005'");
  EXPECT_FALSE(temGrupo(opcoes));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = SYSDATE - 30 WHERE CODIGO = "
      "'2020.005'");
  EXPECT_TRUE(temGrupo(opcoes));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 0 WHERE CODIGO_EMPRESA = 1");
  EXPECT_FALSE(temGrupo(opcoes));
}

// A recipient abroad goes by its foreign id, without CNPJ, city code 9999999 and state EX; a
// domestic recipient without CNPJ or CPF stops the note with the customer's name.
TEST(Tx2NFe, ForeignAndDocumentlessRecipients) {
  BaseEdoc base;
  const auto linhas = [&] {
    TNFe fe;
    fe.id_nota = 4201;
    edoc::montarTx2NFe(*base.Conn, fe, {});
    return fe.NFe;
  };
  const auto tem = [](const std::vector<std::string>& l, const std::string& linha) {
    return std::find(l.begin(), l.end(), linha) != l.end();
  };
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET UF = 'EX', CPF_CNPJ = NULL WHERE ID_ENTIDADE = 4201");
  const std::vector<std::string> fora = linhas();
  for (const char* l : {"idEstrangeiro_E03a=", "cMun_E10=9999999", "xMun_E11=EXTERIOR", "UF_E12=EX",
                        "indIEDest_E16a=9", "idDest_B11a=3"})
    EXPECT_TRUE(tem(fora, l)) << l;
  EXPECT_FALSE(std::any_of(fora.begin(), fora.end(),
                           [](const std::string& l) { return l.starts_with("CNPJ_E02"); }));
  // No state and a country other than Brazil is abroad too, not a taxpayer.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.PAIS (ID_PAIS, CODIGO_PAIS, NOME, CODIGO_BACEN) VALUES (42, '063', "
      "'ARGENTINA', '0639')");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET UF = NULL, ID_PAIS = 42 WHERE ID_ENTIDADE = 4201");
  const std::vector<std::string> semUf = linhas();
  for (const char* l : {"UF_E12=EX", "cPais_E14=0639", "indIEDest_E16a=9", "indFinal_B25a=1"})
    EXPECT_TRUE(tem(semUf, l)) << l;
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET UF = 'SP', ID_PAIS = NULL WHERE ID_ENTIDADE = 4201");
  try {
    linhas();
    ADD_FAILURE() << "sem documento";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("SUPERMERCADO BOA COMPRA LTDA"), std::string::npos);
  }
}

// Each party authorised to download the XML is one AUTXML group after the header, its tax
// number as CNPJ (14 digits) or CPF; the items follow.
TEST(Tx2NFe, AuthorisedDownloadersAsAutxmlGroups) {
  BaseEdoc base;
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL_AUTORIZA_XML VALUES (2, 4201, 4202)");  // CPF
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL_AUTORIZA_XML VALUES (1, 4201, 4201)");  // CNPJ
  TNFe fe;
  fe.id_nota = 4201;
  edoc::montarTx2NFe(*base.Conn, fe, {});
  const auto item = std::find(fe.NFe.begin(), fe.NFe.end(), "INCLUIRITEM");
  ASSERT_GE(item - fe.NFe.begin(), 6);
  EXPECT_EQ(std::vector<std::string>(item - 6, item),
            (std::vector<std::string>{"INCLUIRPARTE=AUTXML", "CNPJ_GA02=45987654000199",
                                      "SALVARPARTE=AUTXML", "INCLUIRPARTE=AUTXML",
                                      "CPF_GA03=52998224725", "SALVARPARTE=AUTXML"}));
  EXPECT_EQ(std::count(fe.NFe.begin(), fe.NFe.end(), "INCLUIRPARTE=AUTXML"), 2);
}

// The receivable titles of the invoice: the bill, then its instalments by due date; a note
// without titles has no billing lines (the golden above).
TEST(Tx2NFe, BillAndInstalmentsFromTheReceivableTitles) {
  BaseEdoc base;
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (91, 1, 4201, '4201/2', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
        "TO_DATE('17/02/2026', 'DD/MM/YYYY'), 875.4)",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (92, 1, 4201, '4201/1', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
        "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1000)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (91, 91, 4201)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (92, 92, 4201)"})
    base.Conn->ExecSQL(sql);
  TNFe fe;
  fe.id_nota = 4201;
  edoc::montarTx2NFe(*base.Conn, fe, {});
  const auto inicio = std::find(fe.NFe.begin(), fe.NFe.end(), "INCLUIRCOBRANCA");
  ASSERT_LE(inicio + 16, fe.NFe.end());
  EXPECT_EQ(std::vector<std::string>(inicio, inicio + 16),
            (std::vector<std::string>{
                "INCLUIRCOBRANCA", "nFat_Y03=4201", "vOrig_Y04=1875.40", "vDesc_Y05=0.00",
                "vLiq_Y06=1875.40", "SALVARCOBRANCA", "INCLUIRCOBRANCA", "nDup_Y08=001",
                "dVenc_Y09=2026-01-17", "vDup_Y10=1000.00", "SALVARCOBRANCA", "INCLUIRCOBRANCA",
                "nDup_Y08=002", "dVenc_Y09=2026-02-17", "vDup_Y10=875.40", "SALVARCOBRANCA"}));
  EXPECT_EQ(inicio[16], "INCLUIRITEM");
}

// The carrier's billing addresses go as the blind copy, or alone as the recipient's when the
// recipient has none.
TEST(Tx2NFe, CarrierAddressesInTheEmailLines) {
  BaseEdoc base;
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (9301, 'TRANSPORTES RAPIDO')",
        "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "VALUES (9301, 9301, 'FA', 'nfe@rapido.com.br')",
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE) VALUES "
        "(93, 9301)",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = 93 WHERE ID_NOTA_FISCAL IN "
        "(4201, 4202)"})
    base.Conn->ExecSQL(sql);
  const auto emails = [&](int64_t id) {
    TNFe fe;
    fe.id_nota = id;
    edoc::montarTx2NFe(*base.Conn, fe, {});
    const auto de = std::find_if(fe.NFe.begin(), fe.NFe.end(), [](const std::string& l) {
      return l.starts_with("EmailDestinatario=");
    });
    return std::vector<std::string>(de, fe.NFe.end());
  };
  EXPECT_EQ(emails(4201), (std::vector<std::string>{
                              "EmailDestinatario=compras@boacompra.com.br,fiscal@boacompra.com.br",
                              "EmailCCo=nfe@rapido.com.br", "Assunto=NOTA FISCAL ELETRÔNICA : 4201",
                              "Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ",
                              "AnexaPDF=1", "SALVAR"}));
  EXPECT_EQ(emails(4202).front(), "EmailDestinatario=nfe@rapido.com.br");
  EXPECT_EQ(emails(4202)[1], "Assunto=NOTA FISCAL ELETRÔNICA : 4202");
}

// An issuer that is a natural person may use the series 920 to 969 only.
TEST(Tx2NFe, NaturalPersonIssuerSeries) {
  BaseEdoc base;
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET TIPO_PESSOA = 'F' WHERE CODIGO_EMPRESA = 1");
  for (const auto& [serie, aceita] : std::vector<std::pair<std::string, bool>>{
           {"1", false}, {"919", false}, {"920", true}, {"969", true}, {"970", false}}) {
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SERIE = :S WHERE ID_NOTA_FISCAL = 4201",
                       {Variant(serie)});
    TNFe fe;
    fe.id_nota = 4201;
    try {
      edoc::montarTx2NFe(*base.Conn, fe, {});
      EXPECT_TRUE(aceita) << serie;
    } catch (const std::exception& e) {
      EXPECT_FALSE(aceita) << serie;
      EXPECT_EQ(std::string(e.what()),
                "Atenção! Série " + serie +
                    " não permitida para emitente Pessoa Física. Para este tipo de emitente "
                    "utilize série entre 920 e 969");
    }
  }
}

// The load list's vehicle goes with the note unless the company keeps it out of deliveries
// beyond its own municipality (Campinas): then only a recipient in Campinas gets it.
TEST(Tx2NFe, VehicleOnlyWithinTheIssuersMunicipalityWhenTheCompanyAsks) {
  BaseEdoc base;
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
      "(4202, 'CAMPINAS', 'SP', 3509502)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET PLACA_VEICULO = 'ABC1D23' WHERE SEQUENCIAL_ROMANEIO = 4200");
  struct Caso {
    int naoEnvia;
    const char* cidade;  // of the recipient
    bool placa;
  };
  for (const Caso& c :
       {Caso{0, "VALINHOS", true}, Caso{1, "VALINHOS", false}, Caso{1, "CAMPINAS", true}}) {
    SCOPED_TRACE(std::to_string(c.naoEnvia) + " " + c.cidade);
    base.Conn->ExecSQL(
        "UPDATE KAPRO_VEN.ENTIDADE SET CIDADE = :C WHERE ID_ENTIDADE = (SELECT ID_ENTIDADE_DEST "
        "FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201)",
        {Variant(c.cidade)});
    edoc::OpcoesTx2 opcoes;
    opcoes.NaoEnviaTransp = c.naoEnvia;
    TNFe fe;
    fe.id_nota = 4201;
    edoc::montarTx2NFe(*base.Conn, fe, opcoes);
    EXPECT_EQ(std::count(fe.NFe.begin(), fe.NFe.end(), "placa_X19=ABC1D23"), c.placa ? 1 : 0);
  }
}

TEST(Tx2NFe, NoteWithoutKeyIsRefusedBeforeAnyLine) {
  BaseEdoc base;
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = 4201");
  TNFe fe;
  fe.id_nota = 4201;
  try {
    edoc::montarTx2NFe(*base.Conn, fe, {});
    FAIL() << "no refusal";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Atenção! A Chave de acesso não foi gerada corretamente!");
  }
  EXPECT_EQ(fe.NFe, std::vector<std::string>{"INCLUIR"});
}

}  // namespace
}  // namespace kapro::teste
