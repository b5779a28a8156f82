// The MDF-e's TX2 text: a road manifest with every group compared with a golden written from the
// layout; the rules of the contracting-party, CIOT and insurance groups, the totals and the
// technical-note fields; a manifest without a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/chave_acesso.h"
#include "core/exceptions.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_cte_xml.h"
#include "edoc/tx2_mdfe.h"
#include "tests/edoc/base_edoc.h"
#include "tests/edoc/mdfe_fixture.h"

namespace kapro::teste {

// Fills the database with one road manifest, 7101, and the company, city, note and insurer rows it
// refers to. It expects company 1 to have its PARAMETROS row already, as that is updated, not
// inserted. Parents go in before children, and several INSERTs name no columns, so they depend on
// the tables' column order. Some rows are out of id order, repeated or blank: CUIABA is loaded
// twice, path MG (71012) precedes GO (71011), endorsement 0002 precedes 0001 and a third is
// spaces. Tidying them changes what the golden comparison covers. It stands outside the unnamed
// namespace, so other tests can link to it.
void InsereMDFe(db::Connection& conn) {
  // Adjacent literals join into one statement and only the commas separate them, so a lost comma
  // would fuse two statements into one invalid text. Of the three MDF-e notes, 2021.001 and
  // 2022.001 start before the manifest's date, 18/12/2025, while 2021.002 starts in 2099 and is
  // not yet in force.
  for (const char* sql : {
           "UPDATE KAPRO_NFE.PARAMETROS SET CNPJ_RESP_TECNICO = '99888777000100', "
           "NOME_RESP_TECNICO = 'SUPORTE FISCAL', EMAIL_RESP_TECNICO = 'fiscal@kapro.dev', "
           "FONE_RESP_TECNICO = '1940041234', ENVIA_HASH_RESP_TECNICO = 1 WHERE CODIGO_EMPRESA = 1",
           "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, FUSO_HORARIO) VALUES ('MT', 'MATO GROSSO', "
           "'-04:00')",
           "INSERT INTO KAPRO_PDV.NOTA_TECNICA_VIGENCIA (ID_NOTA_TECNICA_VIGENCIA, CODIGO, VERSAO, "
           "MODELO, AMBIENTE, DATA_VIGENCIA) VALUES (7101, '2021.001', 1.01, '58', 'P', "
           "TO_DATE('01/06/2021', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_PDV.NOTA_TECNICA_VIGENCIA (ID_NOTA_TECNICA_VIGENCIA, CODIGO, VERSAO, "
           "MODELO, AMBIENTE, DATA_VIGENCIA) VALUES (7102, '2022.001', 1, '58', 'P', "
           "TO_DATE('01/08/2022', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_PDV.NOTA_TECNICA_VIGENCIA (ID_NOTA_TECNICA_VIGENCIA, CODIGO, VERSAO, "
           "MODELO, AMBIENTE, DATA_VIGENCIA) VALUES (7103, '2021.002', 1.02, '58', 'P', "
           "TO_DATE('01/01/2099', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
           "CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (7101, 'CB', '0201.30.00')",
           "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, "
           "SITUACAO_MDFE, "
           "SITUACAO_FECHAMENTO, FORMA_EMISSAO, DATA_EMISSAO, CHAVE_ACESSO, CHAVE_ACESSO_DIGITO, "
           "TIPO_AMBIENTE, TIPO_EMITENTE, MODAL, TIPO_TRANSPORTADOR, UF_INICIO, UF_FIM, "
           "EMITENTE_CNPJ, EMITENTE_IE, EMITENTE_RAZAO_SOCIAL, EMITENTE_NOME_FANTASIA, "
           "EMITENTE_LOGRADOURO, EMITENTE_NUMERO, EMITENTE_BAIRRO, EMITENTE_MUNICIPIO_CODIGO, "
           "EMITENTE_MUNICIPIO_DESCRICAO, EMITENTE_CEP, EMITENTE_UF, EMITENTE_UF_CODIGO_IBGE, "
           "EMITENTE_FONE, EMITENTE_EMAIL, TOTAL_QUANTIDADE_CTE, TOTAL_QUANTIDADE_CT, "
           "TOTAL_QUANTIDADE_NFE, TOTAL_QUANTIDADE_NF, TOTAL_VALOR_MERCADORIA_TRANSP, "
           "TOTAL_UNIDADE_MEDIDA_CARGA, TOTAL_PESO_BRUTO_CARGA, INFORMACAO_COMPLEMENTAR, RNTRC, "
           "TIPO_CARGA, PRODUTO_PREDOMINANTE, ID_CLASSIFICACAO_FISCAL, CEP_INICIAL, CEP_FINAL, "
           "VEICULO1_CODIGO, VEICULO1_PLACA, VEICULO1_TARA, VEICULO1_CAPACIDADE_KG, "
           "VEICULO1_CAPACIDADE_M3, VEICULO1_UF, VEICULO1_TIPO_RODADO, VEICULO1_TIPO_CARROCERIA, "
           "VEICULO1_OUTRO_PROPRIETARIO, VEICULO2_CODIGO, VEICULO2_PLACA, VEICULO2_TARA, "
           "VEICULO2_CAPACIDADE_KG, VEICULO2_CAPACIDADE_M3, VEICULO2_UF, "
           "VEICULO2_TIPO_CARROCERIA, VEICULO2_OUTRO_PROPRIETARIO, VEICULO2_PROPRIETARIO_TIPO, "
           "VEICULO2_PROPRIETARIO_CPF_CNPJ, VEICULO2_PROPRIETARIO_RNTRC, "
           "VEICULO2_PROPRIETARIO_NOME, VEICULO2_PROPRIETARIO_IE, VEICULO2_PROPRIETARIO_UF) "
           "VALUES (7101, 1, 45, '1', 'D', 'F', 1, TO_DATE('18/12/2025 09:15:00', 'DD/MM/YYYY "
           "HH24:MI:SS'), '51251211222333000181580010000000451000071010', 0, 1, 2, 1, 'ETC', 'MT', "
           "'RJ', '11.222.333/0001-81', '13.123.456-7', 'FRIGORIFICO KAPRO LTDA', 'KAPRO CARNES', "
           "'ROD BR 364', 'KM 12', 'DISTRITO INDUSTRIAL', 5103403, 'CUIABA', '78098-000', 'MT', "
           "51, '(65) 3311-2200', 'fiscal@kapro.com.br', 1, 1, 1, 1, 48500.5, '01', 12000, "
           "'CARGA REFRIGERADA A -18C', '12.345.678', '05', 'CARNE BOVINA CONGELADA', 7101, "
           "'78098-000', '20040-002', 7101, 'QRS1A23', 9000, 27000, 90, 'MT', '03', '02', 0, "
           "7102, 'TUV4B56', 7000, 30000, 100, 'MT', '02', 1, 'J', '44.555.666/0001-81', "
           "'445566', 'REBOQUES PANTANAL LTDA', '131234567', 'MT')",
           "INSERT INTO KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO VALUES (71011, 7101, 5103403, 'CUIABA')",
           "INSERT INTO KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO VALUES (71012, 7101, 5107602, "
           "'RONDONOPOLIS')",
           "INSERT INTO KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO VALUES (71013, 7101, 5103403, 'CUIABA')",
           "INSERT INTO KAPRO_FIS.MDFE_UF_PERCURSO VALUES (71012, 7101, 'MG')",
           "INSERT INTO KAPRO_FIS.MDFE_UF_PERCURSO VALUES (71011, 7101, 'GO')",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
           "(7101, 'SAO PAULO', 'SP', 3550308)",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
           "(7102, 'RIO DE JANEIRO', 'RJ', 3304557)",
           "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, "
           "FORMA_EMISSAO, CHAVE_ACESSO_CONTINGENCIA) VALUES (7101, 1, "
           "'51251211222333000181550010000012341000071016', 5, "
           "'515000000048500500000001234567890123')",
           "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, "
           "MUNICIPIO_DESCARREGAMENTO_ID, ID_NOTA_FISCAL) VALUES (71011, 7101, 3, 7101, 7101)",
           "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, "
           "MUNICIPIO_DESCARREGAMENTO_ID, CHAVE_ACESSO) VALUES (71012, 7101, 1, 7101, "
           "'51251299888777000166570010000003211000032112')",
           "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, "
           "MUNICIPIO_DESCARREGAMENTO_ID, NUMERO, SERIE, DATA_EMISSAO, VALOR) VALUES (71013, 7101, "
           "2, 7102, '887', '2', TO_DATE('17/12/2025', 'DD/MM/YYYY'), 1200)",
           "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, "
           "MUNICIPIO_DESCARREGAMENTO_ID, NUMERO, SERIE, DATA_EMISSAO, VALOR, CNPJ_EMITENTE, "
           "PIN_SUFRAMA) VALUES (71014, 7101, 4, 7102, '5566', '1', TO_DATE('16/12/2025', "
           "'DD/MM/YYYY'), 3300.75, '33.444.555/0001-81', '123456789')",
           "INSERT INTO KAPRO_FIS.MDFE_LACRE VALUES (71011, 7101, 'LAC-0091')",
           "INSERT INTO KAPRO_FIS.MDFE_MOTORISTA VALUES (71011, 7101, NULL, 'JOAO PEREIRA', "
           "'529.982.247-25')",
           "INSERT INTO KAPRO_FIS.MDFE_CIOT VALUES (71011, 7101, '123456', NULL)",
           "INSERT INTO KAPRO_FIS.MDFE_CONTRATANTE VALUES (71011, 7101, 'J', "
           "'12.345.678/0001-95', 'ATACADO CENTRAL SA', NULL, 'CT-2025-9', 150000)",
           "INSERT INTO KAPRO_FIS.MDFE_CONTRATANTE VALUES (71012, 7101, 'F', '123.456.789-09', "
           "'MARIA SILVA', NULL, NULL, NULL)",
           "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME, CNPJ) VALUES (7101, "
           "'SEGURADORA RODOVIA SA', '55.666.777/0001-81')",
           "INSERT INTO KAPRO_FIS.MDFE_SEGURO VALUES (71011, 7101, 5, '12.345.678/0001-95', 7101, "
           "'AP-7101')",
           "INSERT INTO KAPRO_FIS.MDFE_SEGURO_AVERBACAO VALUES (71012, 71011, '0002')",
           "INSERT INTO KAPRO_FIS.MDFE_SEGURO_AVERBACAO VALUES (71011, 71011, '0001')",
           "INSERT INTO KAPRO_FIS.MDFE_SEGURO_AVERBACAO VALUES (71013, 71011, '  ')",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) VALUES "
           "(7101, 'ATACADO CENTRAL SA', '12345678000195', 'J')",
           "INSERT INTO KAPRO_FIS.MDFE_PAGAMENTO_FRETE (ID_MDFE_PAGAMENTO_FRETE, ID_MDFE, "
           "ID_ENTIDADE, VALOR_CONTRATO, INDICADOR_ALTO_DESEMPENHO, TIPO_PAGAMENTO, CODIGO_BANCO, "
           "CODIGO_AGENCIA, DIGITO_AGENCIA, VALOR_ADIANTAMENTO, INDICADOR_ANTECIPA_ADIANTAMENTO, "
           "TIPO_ANTECIPACAO) VALUES (71011, 7101, 7101, 9800, 0, 1, '1', '1234', '5', 2000, 1, "
           "0)",
           "INSERT INTO KAPRO_FIS.MDFE_COMPONENTES_PAG_FRETE VALUES (71011, 71011, 4, 9000, "
           "'FRETE PESO')",
           "INSERT INTO KAPRO_FIS.MDFE_COMPONENTES_PAG_FRETE VALUES (71012, 71011, 1, 800, "
           "'PEDAGIO')",
           "INSERT INTO KAPRO_FIS.MDFE_PAGAMENTO_PRAZO VALUES (71011, 71011, "
           "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 4900)",
           "INSERT INTO KAPRO_FIS.MDFE_PAGAMENTO_PRAZO VALUES (71012, 71011, "
           "TO_DATE('02/01/2026', 'DD/MM/YYYY'), 4900)",
       })
    conn.ExecSQL(sql);
}

namespace {

// Reaches the build only through Gera's options; the database rows hold just the company's switch
// for sending the hash.
const char* const kCsrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

// Builds manifest 7101 from what the database holds at that moment, so SQL run between two calls
// shows in the second result. The returned struct carries the text's lines in MDFe and the key in
// chave_acesso. The call also writes to the manifest's row, which later checks read back. With
// csrt false both CSRT options keep their defaults. Exceptions from the build pass through to the
// test.
edoc::TMDFe Gera(BaseEdoc& base, bool csrt = true) {
  edoc::OpcoesTx2 opcoes;
  if (csrt) {
    opcoes.Csrt = kCsrt;
    opcoes.IdCsrt = "01";
  }
  edoc::TMDFe mdfe;
  // The id is the one field set beforehand: it selects the row to build from, so it must be in
  // place before the call.
  mdfe.id_mdfe = 7101;
  edoc::gerarTX2MDFe(*base.Conn, mdfe, 318, opcoes);
  return mdfe;
}

// Keeps, in their order, the lines without an equals sign, which are the verbs that open and save
// groups: "incluirRodo" stays and "tara_rodo_7=9000" goes.
std::vector<std::string> Verbos(const std::vector<std::string>& linhas) {
  std::vector<std::string> v;
  std::copy_if(linhas.begin(), linhas.end(), std::back_inserter(v),
               [](const std::string& l) { return l.find('=') == std::string::npos; });
  return v;
}

// Tells whether a field is present whatever its value, even an empty one. The equals sign is added
// so that the whole name must match: asking for "qCT_7" does not find "qCT_70=1".
bool TemCampo(const std::vector<std::string>& linhas, const std::string& id) {
  return std::any_of(linhas.begin(), linhas.end(),
                     [&id](const std::string& l) { return l.starts_with(id + "="); });
}

// Counts lines equal to the whole text given, upper and lower case being distinct, so a verb is
// not found inside a longer one. The cast turns std::count's signed result into the unsigned type
// that the expected counts use.
size_t Conta(const std::vector<std::string>& linhas, const std::string& linha) {
  return static_cast<size_t>(std::count(linhas.begin(), linhas.end(), linha));
}

// Checks the build from both ends: the lines returned to the caller against the golden, then the
// text saved in the manifest's row against those same lines.
TEST(Tx2MDFe, RoadManifestEqualsTheGoldenAndIsStored) {
  BaseEdoc base;
  InsereMDFe(*base.Conn);
  const edoc::TMDFe mdfe = Gera(base);
  EXPECT_EQ(mdfe.chave_acesso, kChaveMDFe7101);
  const std::vector<std::string> golden = LinhasGolden("mdfe_7101.tx2");
  // Runs to the longer of the two lists, with an empty text standing in past the end of the
  // shorter, so a missing or surplus line with content fails too. ASSERT stops at the first
  // difference, because one inserted line would shift the lines after it and bury the cause. The
  // line reported counts from 1, as an editor does.
  for (size_t i = 0; i < std::max(golden.size(), mdfe.MDFe.size()); ++i)
    ASSERT_EQ(i < mdfe.MDFe.size() ? mdfe.MDFe[i] : "", i < golden.size() ? golden[i] : "")
        << "line " << i + 1;
  EXPECT_EQ(base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_FIS.MDFE WHERE ID_MDFE = 7101"),
            edoc::TextoTx2(mdfe.MDFe));
}

// Which of the optional groups and fields the manifest's rows and notes produce.
TEST(Tx2MDFe, GroupRules) {
  // One variation on the standard rows. The statements in sql run after InsereMDFe; contratantes
  // and ciot are how many times those groups must open. Entries in com are complete "name=value"
  // lines, while those in sem are bare names, since an absent field has no value to compare.
  struct Caso {
    const char* nome;
    std::vector<std::string> sql;
    size_t contratantes, ciot;
    std::vector<std::string> com, sem;  // fields present / absent
  };
  // The standard rows have two contracting parties and a CIOT without a responsible party, which
  // gives counts of 2 and 0. Naming the responsible party opens the CIOT group and drops both
  // parties although their rows remain; a toll voucher drops them as well. The expected lines also
  // fix formats: CIOT 123456 is padded to 000000123456, bank 1 to 001 and category 7 to 07, 120.4
  // becomes 120.40, and a CNPJ loses its punctuation. A total that is zero and one that is NULL
  // are both left out.
  const std::vector<Caso> casos = {
      {"a CIOT with its responsible: no contracting party",
       {"UPDATE KAPRO_FIS.MDFE_CIOT SET CNPJ_RESPONSAVEL_CIOT = '12.345.678/0001-95'"},
       0,
       1,
       {"CIOT_rodo_3=000000123456", "CNPJ_rodo_161=12345678000195"},
       {"xNome_210"}},
      {"a toll voucher: no contracting party",
       {"INSERT INTO KAPRO_FIS.MDFE_VALE_PEDAGIO VALUES (71011, 7101, '01.234.567/0001-89', "
        "'11.222.333/0001-81', '7788', 120.4, '01', 7)"},
       0,
       0,
       {"CNPJForn_rodo_25=01234567000189", "vValePed_rodo_71=120.40", "tpValePed_rodo_212=01",
        "CATEGCOMBVEIC_RODO_213=07"},
       {"xNome_210"}},
      {"no note in force: the notes' fields are left out",
       {"DELETE FROM KAPRO_PDV.NOTA_TECNICA_VIGENCIA WHERE MODELO = '58'"},
       2,
       0,
       {"codBanco_191=001"},
       {"NroContrato_219", "indAntecipaAdiant_217", "tpAntecip_218", "tpValePed_rodo_212"}},
      {"a PIX key under 2021.001: no bank fields",
       {"UPDATE KAPRO_FIS.MDFE_PAGAMENTO_FRETE SET CHAVE_PIX = 'frete@kapro.com.br', "
        "INDICADOR_ALTO_DESEMPENHO = 1"},
       2,
       0,
       {"PIX_215=frete@kapro.com.br", "indAltoDesemp_214=1"},
       {"codBanco_191", "codAgencia_192"}},
      {"no carried documents: no totals, no unloading groups",
       {"UPDATE KAPRO_FIS.MDFE SET TOTAL_QUANTIDADE_CTE = 0, TOTAL_QUANTIDADE_CT = 0, "
        "TOTAL_QUANTIDADE_NFE = 0, TOTAL_QUANTIDADE_NF = NULL, TOTAL_PESO_BRUTO_CARGA = 1000",
        "DELETE FROM KAPRO_FIS.MDFE_DOCUMENTO"},
       2,
       0,
       {"qCarga_75=1000.0001"},
       {"qCTe_69", "qCT_70", "qNFe_71", "qNF_72", "cMunDescarga_46"}},
      {"the hash only for a company that sends it",
       {"UPDATE KAPRO_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 0"},
       2,
       0,
       {"CNPJ_179=99888777000100"},
       {"idCSRT_183", "hashCSRT_184"}},
  };
  // The standard rows are inserted anew for each case, since a DELETE or UPDATE kept from an
  // earlier case would alter the counts of the next. The trace adds the case's name to a failure
  // inside the loop.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    BaseEdoc base;
    InsereMDFe(*base.Conn);
    // Must come between the insert, whose rows it changes, and the build, which reads them.
    for (const std::string& sql : c.sql) base.Conn->ExecSQL(sql);
    const edoc::TMDFe mdfe = Gera(base);
    EXPECT_EQ(Conta(mdfe.MDFe, "INCLUIRINFCONTRATANTE"), c.contratantes);
    EXPECT_EQ(Conta(mdfe.MDFe, "INCLUIRINFCIOT"), c.ciot);
    // Searches for the complete line, so a field that is present with another value or format
    // fails as well.
    for (const std::string& campo : c.com)
      EXPECT_NE(std::find(mdfe.MDFe.begin(), mdfe.MDFe.end(), campo), mdfe.MDFe.end()) << campo;
    // Searches by name only, so a field sent with any value at all, an empty one included, fails.
    for (const std::string& campo : c.sem) EXPECT_FALSE(TemCampo(mdfe.MDFe, campo)) << campo;
  }
}

// Without a CSRT in the settings the group is left out, whatever the company says.
TEST(Tx2MDFe, NoCsrtSettingNoHash) {
  BaseEdoc base;
  InsereMDFe(*base.Conn);
  // The inserted rows set ENVIA_HASH_RESP_TECNICO to 1, so the options left out here are the only
  // reason for the two fields to be missing.
  const edoc::TMDFe mdfe = Gera(base, false);
  EXPECT_FALSE(TemCampo(mdfe.MDFe, "hashCSRT_184"));
  EXPECT_FALSE(TemCampo(mdfe.MDFe, "idCSRT_183"));
}

// The key is made from the manifest's data: its code and check digit are those the text sends,
// a contingency changes its emission type and digit, and an authorised manifest keeps its key.
TEST(Tx2MDFe, KeyFollowsTheDataUntilAuthorised) {
  BaseEdoc base;
  InsereMDFe(*base.Conn);
  // The inserted row comes with a key; clearing it makes the build compose one from the row's
  // data.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET CHAVE_ACESSO = NULL WHERE ID_MDFE = 7101");
  const std::string normal = Gera(base).chave_acesso;
  ASSERT_TRUE(ChaveAcessoValida(normal)) << normal;
  // Offsets count from 0 in the 44 digits: state 0-1, year and month 2-5, CNPJ 6-19, model 20-21,
  // series 22-24, number 25-33, emission type 34, code 35-42, check digit 43. In the key
  // InsereMDFe stores, 5125 12 11222333000181 58 001 000000045 1 00007101 0, offset 20 gives 58
  // and offset 34 gives 1.
  EXPECT_EQ(normal.substr(20, 2), "58");
  EXPECT_EQ(normal[34], '1');
  // A second build with the data unchanged. Its lines are compared with pieces of the first key,
  // so the test also requires the key to stay the same from one build to the next.
  const edoc::TMDFe texto = Gera(base);
  EXPECT_EQ(Conta(texto.MDFe, "cMDF_11=" + normal.substr(35, 8)), 1u);
  EXPECT_EQ(Conta(texto.MDFe, "cDV_12=" + normal.substr(43, 1)), 1u);
  EXPECT_EQ(edoc::local::FaltasLayout("mdfe", edoc::TextoTx2(texto.MDFe)), "");
  // Only the emission type changes, so the first 34 digits and the eight-digit code must stay. The
  // check digit is computed over the 43 digits before it and so has to follow, which
  // ChaveAcessoValida confirms.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET FORMA_EMISSAO = 2 WHERE ID_MDFE = 7101");
  const std::string contingencia = Gera(base).chave_acesso;
  EXPECT_TRUE(ChaveAcessoValida(contingencia)) << contingencia;
  EXPECT_EQ(contingencia.substr(0, 34), normal.substr(0, 34));
  EXPECT_EQ(contingencia[34], '2');
  EXPECT_EQ(contingencia.substr(35, 8), normal.substr(35, 8));
  // The emission type returns to 1 together with the authorised status. A recomputed key would
  // have 1 at offset 34 again, so getting the contingency key back shows that the previous build
  // stored it and that status A keeps it. The contingency build must therefore run before this
  // update.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A', FORMA_EMISSAO = 1 WHERE ID_MDFE = 7101");
  EXPECT_EQ(Gera(base).chave_acesso, contingencia);
}

// The local server refuses a manifest without a field its layout requires, naming it, and one
// whose key's check digit is wrong.
TEST(Tx2MDFe, ServerChecksTheLayoutsRequiredFields) {
  BaseEdoc base;
  InsereMDFe(*base.Conn);
  const std::string texto = edoc::TextoTx2(Gera(base).MDFe);
  const std::string chave = Gera(base).chave_acesso;
  // Two spoilt copies of one good text: semUf starts empty and is refilled line by line without
  // one field, while digito starts complete and has a single character altered.
  std::string semUf, digito = texto;
  // Linhas splits the text into lines without their ends, so CR LF is put back after each line
  // kept.
  for (const std::string& l : edoc::local::Linhas(texto))
    if (!l.starts_with("UFFim_19=")) semUf += l + "\r\n";
  // "id_3=MDFe" has 9 characters and 43 key digits follow, so this lands on the 44th digit, the
  // check digit. The text must contain that line for the position to mean anything.
  const size_t id = digito.find("id_3=MDFe") + 9 + 43;
  // A 0 becomes 1 and any other digit becomes 0, so the new digit differs from the right one
  // whatever the key is.
  digito[id] = digito[id] == '0' ? '1' : '0';
  EXPECT_EQ(edoc::local::FaltasLayout("mdfe", semUf),
            "Rejeição: Falha no Schema XML do MDF-e: campos obrigatórios ausentes: UFFim_19 (UF "
            "de término)");
  // The refusal quotes the key as received, hence the good key's first 43 digits followed by the
  // altered one.
  EXPECT_EQ(edoc::local::FaltasLayout("mdfe", digito),
            "Rejeição: Chave de acesso do MDF-e inválida: MDFe" + chave.substr(0, 43) + digito[id]);
}

// With the official schemas the server refuses a text whose XML they refuse, naming the element:
// the road manifest's tractor without its tare.
TEST(Tx2MDFe, ServerRefusesWhatTheSchemasRefuseNamingTheElement) {
  // Schema checking needs the schema files on the machine. Without them the test is reported as
  // skipped, with the folder searched, and GTEST_SKIP leaves the function before anything is
  // built.
  if (!edoc::EsquemasMDFeDisponiveis())
    GTEST_SKIP() << "esquemas do MDF-e ausentes em " << edoc::PastaEsquemasMDFe();
  BaseEdoc base;
  InsereMDFe(*base.Conn);
  const std::string texto = edoc::TextoTx2(Gera(base).MDFe);
  std::string codigo;
  // The unaltered text has to pass first; otherwise the refusal below could come from something
  // other than the removed line.
  EXPECT_EQ(edoc::local::FalhaDocumento("mdfe", texto, codigo), "");
  std::string semTara;
  for (const std::string& l : edoc::local::Linhas(texto))
    if (!l.starts_with("tara_rodo_7=")) semTara += l + "\r\n";
  // The message names capKG, not tara: a schema sequence is read in order, so the element reported
  // is the one found where the missing one should be. RENAVAM is listed beside tara because it may
  // also stand at that point.
  EXPECT_EQ(edoc::local::FalhaDocumento("mdfe", semTara, codigo),
            "Rejeição: Falha no Schema XML do MDF-e: Element 'capKG': This element is not "
            "expected. Expected is one of ( RENAVAM, tara ).");
}

// The authority refuses a CT-e or MDF-e whose CNPJ, CPF or RENAVAM check digits are wrong,
// naming the element; the modal's and the issuer's paths name their groups.
TEST(Tx2MDFe, ServerRefusesWrongCheckDigitsNamingTheElement) {
  // Builds a skeleton holding just the four numbers under test at the paths the messages quote. It
  // lacks most of a real manifest, so it suits RegrasDocumentos but would not pass the schema
  // check.
  const auto xml = [](const std::string& emitente, const std::string& renavam,
                      const std::string& cpf, const std::string& rem) {
    return "<MDFe><infMDFe><emit><CNPJ>" + emitente + "</CNPJ></emit><infModal><rodo><veicTracao>" +
           "<RENAVAM>" + renavam + "</RENAVAM><condutor><CPF>" + cpf +
           "</CPF></condutor></veicTracao></rodo></infModal><rem><CNPJ>" + rem +
           "</CNPJ></rem></infMDFe></MDFe>";
  };
  struct Caso {
    // The rows below fill these strings by position, and each refused row spoils one number only,
    // so code and message can have a single cause. Weighing CNPJ 112223330001 gives 102, and 102
    // mod 11 = 3, so the first check digit is 11 - 3 = 8; with it the sum is 120, remainder 10,
    // second digit 1. Ending in 80 thus breaks the second digit and 91 the first. For CPF
    // 123456789 the sums 210 and 255 leave 1 and 2, giving 0 and 9, so 00 is wrong in its second
    // digit.
    std::string emitente, renavam, cpf, rem, codigo, falha;
  };
  // Valid: CNPJ 11.222.333/0001-81, RENAVAM 00912345675 (its first ten reversed weigh 193;
  // 1930 mod 11 = 5), the old nine-digit 912345675, CPF 123.456.789-09.
  const std::vector<Caso> casos = {
      {"11222333000181", "00912345675", "12345678909", "11222333000181", "", ""},
      {"11222333000181", "912345675", "12345678909", "11222333000181", "", ""},
      {"11222333000180", "00912345675", "12345678909", "11222333000181", "207",
       "Rejeição: CNPJ inválido (emit/CNPJ 11222333000180)"},
      {"11222333000181", "00912345675", "12345678909", "11222333000191", "208",
       "Rejeição: CNPJ inválido (rem/CNPJ 11222333000191)"},
      {"11222333000181", "00912345678", "12345678909", "11222333000181", "593",
       "Rejeição: RENAVAM inválido (veicTracao/RENAVAM 00912345678)"},
      {"11222333000181", "00912345675", "12345678900", "11222333000181", "237",
       "Rejeição: CPF inválido (veicTracao/condutor/CPF 12345678900)"},
  };
  for (const Caso& c : casos) {
    // The expected message serves as the label, so the two accepted rows show an empty one.
    SCOPED_TRACE(c.falha);
    std::string codigo;
    EXPECT_EQ(edoc::local::RegrasDocumentos(xml(c.emitente, c.renavam, c.cpf, c.rem), codigo),
              c.falha);
    // The code is compared only on a refusal; for an accepted document the test makes no demand on
    // what codigo holds.
    if (!c.falha.empty()) {
      EXPECT_EQ(codigo, c.codigo);
    }
  }
  // A CT-e's issuer likewise.
  std::string codigo;
  // The root is CTe here, yet the code and the path in the message are those of the MDF-e's
  // issuer, so the rule does not depend on the document type.
  EXPECT_EQ(edoc::local::RegrasDocumentos(
                "<CTe><infCte><emit><CNPJ>11222333000180</CNPJ></emit></infCte></CTe>", codigo),
            "Rejeição: CNPJ inválido (emit/CNPJ 11222333000180)");
  EXPECT_EQ(codigo, "207");
}

// A key contains the issuer's CNPJ, so the build must stop when none can be found. The stored key,
// the manifest's own CNPJ and the company's CGC are all cleared, which leaves none of the three to
// fall back on.
TEST(Tx2MDFe, IssuerWithoutDocumentStopsTheBuild) {
  BaseEdoc base;
  InsereMDFe(*base.Conn);
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET CHAVE_ACESSO = NULL, EMITENTE_CNPJ = NULL WHERE ID_MDFE = 7101");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET CGC = NULL");
  // A try block is used, not EXPECT_THROW, because the exact message is compared. FAIL records the
  // failure and returns from the test, so reaching it is not mistaken for the expected exception.
  try {
    Gera(base);
    FAIL() << "built without a key";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Atenção! A Chave de acesso não foi gerada corretamente!");
  }
  // The exception has to come before the text is stored: a refused build leaves no text in the
  // row.
  EXPECT_EQ(base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_FIS.MDFE WHERE ID_MDFE = 7101"), "");
}

// A manifest with its own row only: its verbs and the road group.
TEST(Tx2MDFe, ManifestWithoutChildRows) {
  BaseEdoc base;
  InsereMDFe(*base.Conn);
  // Empties the tables whose rows hang directly on the manifest. The statements have no WHERE, so
  // they clear the whole table, not just manifest 7101.
  for (const char* t :
       {"MDFE_LOCAL_CARREGAMENTO", "MDFE_UF_PERCURSO", "MDFE_DOCUMENTO", "MDFE_LACRE",
        "MDFE_MOTORISTA", "MDFE_CIOT", "MDFE_CONTRATANTE", "MDFE_SEGURO", "MDFE_PAGAMENTO_FRETE"})
    base.Conn->ExecSQL(std::string("DELETE FROM KAPRO_FIS.") + t);
  // The second vehicle lives in the manifest's own row, so the deletions above do not remove it.
  // Clearing its code alone must suffice, as its plate, tare and owner columns stay filled.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET VEICULO2_CODIGO = NULL");
  // Comparing whole vectors checks the order and that no other verb appears. The manifest's record
  // is saved before incluirRodo opens, so the road group follows it and is not nested inside.
  EXPECT_EQ(Verbos(Gera(base).MDFe), (std::vector<std::string>{"incluirenviMDFe", "salvarenviMDFe",
                                                               "incluirRodo", "salvarRodo"}));
}

}  // namespace

}  // namespace kapro::teste
