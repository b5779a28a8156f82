// The CT-e's TX2 batch: a road CT-e of layout 2.00 with documents, value components, cargo,
// insurance, a toll voucher, two vehicles and two drivers compared with a golden written from
// the layout; the groups each layout and kind of CT-e leaves out or turns into observations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/chave_acesso.h"
#include "core/exceptions.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_cte.h"
#include "edoc/tx2_cte_xml.h"
#include "edoc/tx2_nfe.h"
#include "tests/edoc/base_edoc.h"
#include "tests/edoc/cte_fixture.h"

namespace kapro::teste {

// CT-e 5701 of company 1, its parties (their cities' codes from the city register),
// documents, components, cargo, insurance, toll voucher,
// vehicles and drivers.
void InsereCTe(db::Connection& conn) {
  // Rows go in from parent to child: parties and cities, then the bill, then what hangs on it, as
  // a foreign key would refuse the reverse. Later tests lean on details here: driver 57012 is
  // inserted before 57011, party 5702 has no street number and no state registration, and the
  // three documents are of models 55, 1 and 99. Numbers come both bare and punctuated, so the
  // golden also covers how the generator writes them.
  for (const char* sql : {
           "UPDATE KAPRO_FIS.EMPRESA SET INSCRICAO_ESTADUAL = '244.123.456.110', FONE = '(19) "
           "3232-1000' WHERE CODIGO_EMPRESA = 1",
           "UPDATE KAPRO_NFE.PARAMETROS SET CNPJ_RESP_TECNICO = '99888777000100', "
           "NOME_RESP_TECNICO = 'SUPORTE FISCAL', EMAIL_RESP_TECNICO = 'fiscal@kapro.dev', "
           "FONE_RESP_TECNICO = '1940041234' WHERE CODIGO_EMPRESA = 1",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, "
           "RG_INSCRICAO, FANTASIA, FONE, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF) VALUES (5701, "
           "'FRIGORIFICO PARCEIRO LTDA', '33444555000181', 'J', '111222333444', 'PARCEIRO', '(19) "
           "3000-1111', 'RUA DO ABATE', '100', 'CENTRO', '13010-100', 'CAMPINAS', 'SP')",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, ENDERECO, "
           "BAIRRO, CEP, CIDADE, UF) VALUES (5702, 'ACOUGUE BOM CORTE', '12345678909', 'F', 'AV "
           "PAULISTA', 'BELA VISTA', '01310100', 'SAO PAULO', 'SP')",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
           "VALUES (5701, 'Sao Paulo', 'SP', 3550308)",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
           "VALUES (5702, 'CAMPINAS', 'SP', 3509502)",
           "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
           "FORMA_EMISSAO, CHAVE_ACESSO, DATA_EMISSAO, VALOR_PRESTACAO_SERVICO_TOTAL, "
           "REMETENTE_ID_ENTIDADE, DESTINATARIO_ID_ENTIDADE, TIPO_CTE, VERSAO_MODAL, TIPO_SERVICO, "
           "TIPO_AMBIENTE, CFOP, NATUREZA_OPERACAO, MODAL, TOMADOR_PAPEL, CODIGO_MUNICIPIO_ENVIO, "
           "MUNICIPIO_ENVIO, UF_ENVIO, CODIGO_MUNICIPIO_INICIO, MUNICIPIO_INICIO, UF_INICIO, "
           "CODIGO_MUNICIPIO_FIM, MUNICIPIO_FIM, UF_FIM, RETIRA, OBSERVACAO, CST_ICMS, BASE_ICMS, "
           "ALIQUOTA_ICMS, VALOR_ICMS, PRODUTO_PREDOMINANTE, RNTRC, DATA_PREVISTA_ENTREGA, "
           "LOTACAO, VALOR_TOTAL_CARGA) VALUES (5701, 1, 123, '1', 'D', 1, "
           "'35251211222333000181570010000001231000057018', TO_DATE('18/12/2025 10:30:00', "
           "'DD/MM/YYYY HH24:MI:SS'), 1500, 5701, 5702, 0, '2.00', 0, 1, 5353, 'PRESTACAO DE "
           "SERVICO DE TRANSPORTE', '01', 0, 3509502, 'CAMPINAS', 'SP', 3509502, 'CAMPINAS', 'SP', "
           "3550308, 'SAO PAULO', 'SP', 0, 'CARGA RESFRIADA', '00', 1500, 12, 180, 'CARNE "
           "BOVINA', '12345678', TO_DATE('19/12/2025', 'DD/MM/YYYY'), 0, 25000)",
           "INSERT INTO KAPRO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, CHAVE_ACESSO) "
           "VALUES (57011, 5701, 55, '35251245987654000110550010000007781000778015')",
           "INSERT INTO KAPRO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, SERIE, NUMERO, "
           "DATA_EMISSAO, VALOR_BASE_ICMS, VALOR_ICMS, VALOR_PRODUTOS, VALOR_NOTA, CFOP, "
           "RETIRADA_DIFERENTE, RETIRADA_ID_ENTIDADE) VALUES (57012, 5701, 1, '1', '778', "
           "TO_DATE('17/12/2025', 'DD/MM/YYYY'), 20000, 2400, 20000, 20000, 5101, 1, 5701)",
           "INSERT INTO KAPRO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, NUMERO, "
           "DATA_EMISSAO, VALOR_NOTA) VALUES (57013, 5701, 99, 'CT-88', TO_DATE('16/12/2025', "
           "'DD/MM/YYYY'), 5000)",
           "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (5701, 'FRETE PESO "
           "CARNE RESFRIADA')",
           "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (5702, 'PEDAGIO')",
           "INSERT INTO KAPRO_FIS.CTE_COMPONENTE_TRANSPORTE VALUES (1, 5701)",
           "INSERT INTO KAPRO_FIS.CTE_COMPONENTE_TRANSPORTE VALUES (2, 5702)",
           "INSERT INTO KAPRO_FIS.CTE_SERVICO_COMPONENTE VALUES (57011, 5701, 1, 1300)",
           "INSERT INTO KAPRO_FIS.CTE_SERVICO_COMPONENTE VALUES (57012, 5701, 2, 200)",
           "INSERT INTO KAPRO_FIS.CTE_CARGA VALUES (57011, 5701, '01', NULL, 12500.5)",
           "INSERT INTO KAPRO_FIS.CTE_CARGA VALUES (57012, 5701, '03', 'CAIXAS', 480)",
           "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME) VALUES (5701, 'SEGURADORA "
           "RODOVIA SA')",
           "INSERT INTO KAPRO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, ID_SEGURADORA, "
           "RESPONSAVEL_SEGURO, NUMERO_AVERBACAO, NUMERO_APOLICE) VALUES (57011, 5701, 5701, 4, "
           "'0001', 'AP-5701')",
           "INSERT INTO KAPRO_FIS.CTE_VALE_PEDAGIO VALUES (57011, 5701, '12.345.678/0001-95', "
           "'998877', '1222333000181')",
           "INSERT INTO KAPRO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, CODIGO_INTERNO, RENAVAM, "
           "PLACA_VEICULO, TARA, CAPACIDADE_KG, TIPO_PROPRIEDADE_VEICULO, TIPO_RODADO, UF) VALUES "
           "(57011, 5701, 'V1', '1234567', 'ABC1D23', 8000, 20000, 'P', '03', 'SP')",
           "INSERT INTO KAPRO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, CODIGO_INTERNO, RENAVAM, "
           "PLACA_VEICULO, TARA, CAPACIDADE_KG, CAPACIDADE_M3, TIPO_PROPRIEDADE_VEICULO, "
           "TIPO_RODADO, TIPO_CARROCERIA, UF, CPF_CNPJ_PROPRIETARIO, RNTRC_PROPRIETARIO, "
           "NOME_PROPRIETARIO, IE_PROPRIETARIO, UF_PROPRIETARIO) VALUES (57012, 5701, 'V2', "
           "'987654321', 'XYZ9K87', 6000, 25000, 80, 'T', '00', '02', 'PR', '33.444.555/0001-81', "
           "'123456', 'TRANSPORTADORA CAMINHO BOM LTDA', 'isento', 'SP')",
           "INSERT INTO KAPRO_FIS.CTE_MOTORISTA (ID_CTE_MOTORISTA, ID_CTE, NOME, CPF) VALUES "
           "(57012, 5701, 'ANA SOUZA', '1234567890')",
           "INSERT INTO KAPRO_FIS.CTE_MOTORISTA (ID_CTE_MOTORISTA, ID_CTE, NOME, CPF) VALUES "
           "(57011, 5701, 'CARLOS MENDES', '529.982.247-25')",
       })
    conn.ExecSQL(sql);
}

namespace {

// ComCsrt hands this to the generator and the hash field is made from it, so changing it changes
// the hash in the golden as well.
const char* const kCsrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
// The same key InsereCTe stores. It reads as state 35, year and month 2512, the 14-digit CNPJ,
// model 57, series 001, number 000000123, emission type 1, code 00005701 and check digit 8, 44
// digits in all.
const char* const kChave = "35251211222333000181570010000001231000057018";

// A trip of CT-e 5701 whose order holds two earlier CT-e keys issued by the order's party
// `papel` (left without any with null).
void InsereDocumentosAnteriores(db::Connection& conn, const char* papel = "0") {
  // Earlier documents hang two levels below the bill: the trip points at CT-e 5701, the order at
  // the trip and the keys at the order.
  conn.ExecSQL("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (5701, 5701)");
  // `papel` is pasted into the SQL as text, so a role is passed as "0" or "3" and no role as the
  // word null; a null pointer is not allowed, as it would be appended to a std::string.
  conn.ExecSQL(std::string("INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, "
                           "ID_CTE_VIAGEM, EMISSOR_DOC_ANTERIOR_PAPEL) VALUES (5701, 5701, ") +
               papel + ")");
  // Row 2 goes in before row 1, so a reader that followed insertion order instead of the id would
  // give the keys the wrong way round.
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO_DOCUMENTO VALUES (2, 5701, "
      "'35251133444555000166570010000004441000044412')");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO_DOCUMENTO VALUES (1, 5701, "
      "'35251133444555000166570010000004431000044313')");
}

// Fills both CSRT settings, since one without the other is not enough for the hash. It is the
// default of Gera, so tests that pass no options get the hash fields.
edoc::OpcoesTx2 ComCsrt() {
  edoc::OpcoesTx2 opcoes;
  opcoes.Csrt = kCsrt;
  opcoes.IdCsrt = "01";
  return opcoes;
}

// Sets just the id; the generator reads the rest from the database and fills in the key and the
// batch lines. Each call starts from a fresh TCTe, so whatever carries over between two calls
// comes from the stored row and not from memory.
edoc::TCTe Gera(BaseEdoc& base, const edoc::OpcoesTx2& opcoes = ComCsrt()) {
  edoc::TCTe cte;
  cte.id_cte = 5701;
  edoc::gerarTX2CTe(*base.Conn, cte, opcoes);
  return cte;
}

// The verbs of the batch (its lines without "=").
std::vector<std::string> Verbos(const std::vector<std::string>& linhas) {
  // A field line has the form name=value, so a line without "=" opens or closes a group. Order is
  // kept, which lets tests compare the nesting of groups as one list.
  std::vector<std::string> v;
  std::copy_if(linhas.begin(), linhas.end(), std::back_inserter(v),
               [](const std::string& l) { return l.find('=') == std::string::npos; });
  return v;
}

// Matches the whole line, name and value; use TemCampo when the value does not matter or the field
// should be absent.
bool Tem(const std::vector<std::string>& linhas, const std::string& linha) {
  return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

// The "=" is part of the prefix, so asking for toma_3 does not match toma_36=0.
bool TemCampo(const std::vector<std::string>& linhas, const std::string& id) {
  return std::any_of(linhas.begin(), linhas.end(),
                     [&id](const std::string& l) { return l.starts_with(id + "="); });
}

TEST(Tx2CTe, RoadBillEqualsTheGoldenAndIsStored) {
  BaseEdoc base;
  InsereCTe(*base.Conn);
  const edoc::TCTe cte = Gera(base);
  // The stored key already agrees with the bill's data, so generation leaves it as it was.
  EXPECT_EQ(cte.chave_acesso, kChave);
  EXPECT_EQ(cte.CTe, LinhasGolden("cte_5701.tx2"));
  // The column holds the returned lines joined by TextoTx2, so what the caller gets and what is
  // stored are the same text.
  EXPECT_EQ(base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_FIS.CTE WHERE ID_CTE = 5701"),
            edoc::TextoTx2(cte.CTe));
}

// A bill without child rows is its own row between "incluirCTe" and "salvarCTe".
TEST(Tx2CTe, BillWithoutChildRowsIsOneGroup) {
  BaseEdoc base;
  InsereCTe(*base.Conn);
  // The deletes have no WHERE and empty each table. The list covers the child tables InsereCTe
  // fills; a child group added there has to be added here too, or its verbs would show up below.
  for (const char* t : {"CTE_DOCUMENTO", "CTE_SERVICO_COMPONENTE", "CTE_CARGA", "CTE_SEGURO",
                        "CTE_VALE_PEDAGIO", "CTE_VEICULO", "CTE_MOTORISTA"})
    base.Conn->ExecSQL(std::string("DELETE FROM KAPRO_FIS.") + t);
  const edoc::TCTe cte = Gera(base);
  EXPECT_EQ(Verbos(cte.CTe), (std::vector<std::string>{"incluirCTe", "salvarCTe"}));
  // With two verbs in the list, first and last place mean that every field line lies between them.
  EXPECT_EQ(cte.CTe.front(), "incluirCTe");
  EXPECT_EQ(cte.CTe.back(), "salvarCTe");
}

// The layout and the kind of CT-e pick the child groups.
TEST(Tx2CTe, GroupsByLayoutAndKind) {
  // `sql` runs after the fixture and bends bill 5701 into the case; `verbos` is the full expected
  // list, so an extra group fails just as a missing one does. `anteriores` defaults to false,
  // which lets most cases leave it out.
  struct Caso {
    const char* nome;
    std::vector<std::string> sql;
    std::vector<std::string> verbos;
    bool anteriores = false;  // the trip's earlier documents too
  };
  const std::vector<std::string> obsVeiculos = {"incluirObsCont", "salvarObsCont", "incluirObsCont",
                                                "salvarObsCont"};
  // The counts follow from the fixture. Its two vehicles plus three make five, and four pairs are
  // written. In 3.00 two vehicles and two drivers give four observations, while insurance and
  // voucher rows still exist but are left out. Of two complements the first has components 1 and 2
  // and the second none, so its pair stands alone. The voiding bill keeps one of three documents,
  // the model 99 one, and both components. The multimodal case turns the two earlier keys into two
  // groups.
  const std::vector<Caso> casos = {
      {"five vehicles: four are written",
       {"INSERT INTO KAPRO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA_VEICULO) VALUES (57013, "
        "5701, 'AAA0001')",
        "INSERT INTO KAPRO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA_VEICULO) VALUES (57014, "
        "5701, 'AAA0002')",
        "INSERT INTO KAPRO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA_VEICULO) VALUES (57015, "
        "5701, 'AAA0003')",
        "DELETE FROM KAPRO_FIS.CTE_DOCUMENTO", "DELETE FROM KAPRO_FIS.CTE_SERVICO_COMPONENTE",
        "DELETE FROM KAPRO_FIS.CTE_CARGA", "DELETE FROM KAPRO_FIS.CTE_SEGURO",
        "DELETE FROM KAPRO_FIS.CTE_VALE_PEDAGIO", "DELETE FROM KAPRO_FIS.CTE_MOTORISTA"},
       {"incluirCTe", "salvarCTe", "incluirveic", "salvarveic", "incluirveic", "salvarveic",
        "incluirveic", "salvarveic", "incluirveic", "salvarveic"}},
      {"layout 3.00: vehicles and drivers as observations, no insurance or toll voucher",
       {"UPDATE KAPRO_FIS.CTE SET VERSAO_MODAL = '3.00'", "DELETE FROM KAPRO_FIS.CTE_DOCUMENTO",
        "DELETE FROM KAPRO_FIS.CTE_SERVICO_COMPONENTE", "DELETE FROM KAPRO_FIS.CTE_CARGA"},
       {"incluirCTe", "salvarCTe", "incluirObsCont", "salvarObsCont", "incluirObsCont",
        "salvarObsCont", "incluirObsCont", "salvarObsCont", "incluirObsCont", "salvarObsCont"}},
      {"complement: one group per complemented CT-e, each with its components",
       {"UPDATE KAPRO_FIS.CTE SET TIPO_CTE = 1",
        "INSERT INTO KAPRO_FIS.CTE_COMPLEMENTO VALUES (1, 5701, "
        "'35251111222333000181570010000000991000009911')",
        "INSERT INTO KAPRO_FIS.CTE_COMPLEMENTO VALUES (2, 5701, "
        "'35251111222333000181570010000000981000009812')",
        "INSERT INTO KAPRO_FIS.CTE_COMPLEMENTO_COMPONENTE VALUES (1, 1, 1, 50)",
        "INSERT INTO KAPRO_FIS.CTE_COMPLEMENTO_COMPONENTE VALUES (2, 1, 2, 10)"},
       {"incluirCTe", "salvarCTe", "incluirinfCTeComp", "salvarinfCTeComp", "incluircompComp",
        "salvarcompComp", "incluircompComp", "salvarcompComp", "incluirinfCTeComp",
        "salvarinfCTeComp"}},
      {"voiding CT-e: documents other than NF-e kinds only, no road groups",
       {"UPDATE KAPRO_FIS.CTE SET TIPO_CTE = 2"},
       {"incluirCTe", "salvarCTe", "incluirInfOutros", "salvarInfOutros", "incluirComp",
        "salvarComp", "incluirComp", "salvarComp"}},
      {"multimodal: the trip's multimodal CT-e, no documents nor earlier documents",
       {"UPDATE KAPRO_FIS.CTE SET TIPO_SERVICO = 4", "DELETE FROM KAPRO_FIS.CTE_SERVICO_COMPONENTE",
        "DELETE FROM KAPRO_FIS.CTE_CARGA", "DELETE FROM KAPRO_FIS.CTE_SEGURO",
        "DELETE FROM KAPRO_FIS.CTE_VALE_PEDAGIO", "DELETE FROM KAPRO_FIS.CTE_VEICULO",
        "DELETE FROM KAPRO_FIS.CTE_MOTORISTA"},
       {"incluirCTe", "salvarCTe", "incluirinfCTeMultimodal", "salvarinfCTeMultimodal",
        "incluirinfCTeMultimodal", "salvarinfCTeMultimodal"},
       true},
      {"intermediate redispatch: no documents",
       {"UPDATE KAPRO_FIS.CTE SET TIPO_SERVICO = 3", "DELETE FROM KAPRO_FIS.CTE_SERVICO_COMPONENTE",
        "DELETE FROM KAPRO_FIS.CTE_CARGA", "DELETE FROM KAPRO_FIS.CTE_SEGURO",
        "DELETE FROM KAPRO_FIS.CTE_VALE_PEDAGIO", "DELETE FROM KAPRO_FIS.CTE_VEICULO",
        "DELETE FROM KAPRO_FIS.CTE_MOTORISTA"},
       {"incluirCTe", "salvarCTe"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case gets its own database, which is why its statements can update or delete without a
    // WHERE and not disturb the next one.
    BaseEdoc base;
    InsereCTe(*base.Conn);
    // The trip goes in before the case's own statements, so those could still change it.
    if (caso.anteriores) InsereDocumentosAnteriores(*base.Conn);
    for (const std::string& sql : caso.sql) base.Conn->ExecSQL(sql);
    EXPECT_EQ(Verbos(Gera(base).CTe), caso.verbos);
  }
}

// In 3.00 and 4.00 a vehicle is the observation "PLACA" and a driver "MOTORISTA"; the issue
// time carries the state's offset and the taker its registration indicator.
TEST(Tx2CTe, ObservationLayoutsWriteThePlateAndTheDriver) {
  for (const char* versao : {"3.00", "4.00"}) {
    SCOPED_TRACE(versao);
    BaseEdoc base;
    InsereCTe(*base.Conn);
    base.Conn->ExecSQL(std::string("UPDATE KAPRO_FIS.CTE SET VERSAO_MODAL = '") + versao + "'");
    const edoc::TCTe cte = Gera(base);
    const auto& l = cte.CTe;
    // find stops at the first plate, which belongs to vehicle 57011; the value has to be on the
    // very next line, as name and text form one observation.
    const auto placa = std::find(l.begin(), l.end(), "xCampo_89=PLACA");
    // The iterator is read in the next statement, so a missing plate has to end the test here.
    ASSERT_NE(placa, l.end());
    EXPECT_EQ(*(placa + 1), "xTexto_90=ABC1D23");
    // The first driver is 57011 although 57012 was inserted earlier, so drivers come out by id.
    const auto motorista = std::find(l.begin(), l.end(), "xCampo_89=MOTORISTA");
    ASSERT_NE(motorista, l.end());
    EXPECT_EQ(*(motorista + 1), "xTexto_90=CARLOS MENDES");
    EXPECT_TRUE(Tem(l, std::string("versao_2=") + versao));
    // The stored 18/12/2025 10:30:00 has no zone; the clock time stays as it is and the offset is
    // added behind it.
    EXPECT_TRUE(Tem(l, "dhEmi_13=2025-12-18T10:30:00-03:00"));
    EXPECT_TRUE(Tem(l, "indIEToma_1406=1"));
    EXPECT_FALSE(TemCampo(l, "forpag_9"));
    EXPECT_FALSE(TemCampo(l, "placa_334"));
    EXPECT_FALSE(TemCampo(l, "CPF_355"));
    // Comparing two bools checks both directions at once: the regime field is present in 4.00 and
    // absent in 3.00.
    EXPECT_EQ(TemCampo(l, "CRT_1573"), std::string(versao) == "4.00");
  }
}

// idCSRT and hashCSRT need the company's flag and both CSRT settings.
TEST(Tx2CTe, TechnicalResponsibleHashFollowsTheFlagAndTheSettings) {
  BaseEdoc base;
  InsereCTe(*base.Conn);
  // Captures the database by reference, so the flag changed further down takes effect in the next
  // call. The check inside holds in each call: the id and the hash appear together or not at all.
  const auto temHash = [&](const edoc::OpcoesTx2& opcoes) {
    const edoc::TCTe cte = Gera(base, opcoes);
    EXPECT_EQ(TemCampo(cte.CTe, "idCSRT_475"), TemCampo(cte.CTe, "hashCSRT_476"));
    return TemCampo(cte.CTe, "hashCSRT_476");
  };
  EXPECT_TRUE(temHash(ComCsrt()));
  // Default options carry no CSRT settings, so the company's flag alone does not produce the hash.
  EXPECT_FALSE(temHash({}));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 0 WHERE CODIGO_EMPRESA = 1");
  // The reverse case: both settings are given and the flag is off.
  EXPECT_FALSE(temHash(ComCsrt()));
}

// Outside production the parties' names are replaced: by the fixed text in 2.00 and 3.00, by
// the sender's name in 4.00.
TEST(Tx2CTe, HomologationReplacesTheNames) {
  const std::string texto = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  // Before 4.00 every party's name; in 4.00 the recipient's alone, the issuer and the sender
  // named as they are.
  struct Caso {
    const char* versao;
    std::string emitente, remetente, destinatario;
  };
  // In 4.00 the issuer keeps the company's name and the sender that of party 5701; the recipient,
  // party 5702, gets the fixed text in all three layouts.
  for (const Caso& caso :
       {Caso{"2.00", texto, texto, texto}, Caso{"3.00", texto, texto, texto},
        Caso{"4.00", "FRIGORIFICO DEMONSTRACAO LTDA", "FRIGORIFICO PARCEIRO LTDA", texto}}) {
    SCOPED_TRACE(caso.versao);
    BaseEdoc base;
    InsereCTe(*base.Conn);
    // The fixture's bill is in environment 1; 2 is homologation and is what triggers the
    // replacement.
    base.Conn->ExecSQL(std::string("UPDATE KAPRO_FIS.CTE SET TIPO_AMBIENTE = 2, VERSAO_MODAL = '") +
                       caso.versao + "'");
    const edoc::TCTe cte = Gera(base);
    EXPECT_TRUE(Tem(cte.CTe, "xNome_97=" + caso.emitente));
    EXPECT_TRUE(Tem(cte.CTe, "xNome_115=" + caso.remetente));
    EXPECT_TRUE(Tem(cte.CTe, "xNome_202=" + caso.destinatario));
    // Shows that the environment itself reached the batch and not just its effect on the names.
    EXPECT_TRUE(Tem(cte.CTe, "tpAmb_17=2"));
  }
}

// A 4.00 CT-e's XML passes the official schemas; without the carrier's RNTRC the server's
// refusal names the road modal's element.
TEST(Tx2CTe, ServerChecksTheXmlAgainstTheSchemasAndTheRoadModal) {
  // Without the schema folder there is nothing to validate against. GTEST_SKIP leaves the test at
  // once, so the database is not even built.
  if (!edoc::EsquemasCTeDisponiveis())
    GTEST_SKIP() << "esquemas do CT-e ausentes em " << edoc::PastaEsquemasCTe();
  BaseEdoc base;
  InsereCTe(*base.Conn);
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET VERSAO_MODAL = '4.00'");
  const std::string texto = edoc::TextoTx2(Gera(base).CTe);
  std::string codigo;
  // An empty answer means accepted; a refusal comes back as its text.
  EXPECT_EQ(edoc::local::FalhaDocumento("cte", texto, codigo), "");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET RNTRC = NULL");
  // The batch is generated again because `texto` still holds the carrier's RNTRC from before the
  // update. The message is compared whole, including the validator's part that names the missing
  // element.
  EXPECT_EQ(edoc::local::FalhaDocumento("cte", edoc::TextoTx2(Gera(base).CTe), codigo),
            "Rejeição: Falha no Schema XML do CT-e: Element 'rodo': Missing child element(s). "
            "Expected is ( RNTRC ).");
}

// A subcontracting CT-e names the issuer of its trip's earlier CT-e (the party the order
// names) once, around their keys, after the insurance; a normal service the same.
TEST(Tx2CTe, EarlierDocumentsAroundTheirIssuer) {
  struct Caso {
    const char* papel;
    std::vector<std::string> emissor;
  };
  // Role 0 is the sender, party 5701, and role 3 the recipient, party 5702. The recipient is a
  // person: the 11-digit CPF goes out in the same CNPJ_284 field, and there is no IE_286 line
  // because the party has no registration.
  const std::vector<Caso> casos = {
      {"0",
       {"CNPJ_284=33444555000181", "IE_286=111222333444", "UF_287=SP",
        "xNome_288=FRIGORIFICO PARCEIRO LTDA"}},
      {"3", {"CNPJ_284=12345678909", "UF_287=SP", "xNome_288=ACOUGUE BOM CORTE"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.papel);
    BaseEdoc base;
    InsereCTe(*base.Conn);
    InsereDocumentosAnteriores(*base.Conn, caso.papel);
    base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET TIPO_SERVICO = 1");
    const edoc::TCTe cte = Gera(base);
    // The insurance group's closing verb is the anchor: the issuer's group has to start on the
    // line right after it.
    const auto seg = std::find(cte.CTe.begin(), cte.CTe.end(), "salvarseg");
    ASSERT_NE(seg, cte.CTe.end());
    std::vector<std::string> esperado = {"incluiremiDocAnt"};
    esperado.insert(esperado.end(), caso.emissor.begin(), caso.emissor.end());
    // Key 443 has id 1 and comes first although it was inserted second. One issuer group encloses
    // both keys, so the issuer is not repeated.
    esperado.insert(esperado.end(), {"incluiridDocAntEle",
                                     "chCTe_1410=35251133444555000166570010000004431000044313",
                                     "salvaridDocAntEle", "incluiridDocAntEle",
                                     "chCTe_1410=35251133444555000166570010000004441000044412",
                                     "salvaridDocAntEle", "salvaremiDocAnt"});
    // Guards the slice below, which would run past the end of the batch if fewer lines followed.
    // The -1 leaves out the anchor line itself.
    ASSERT_LE(esperado.size(), static_cast<size_t>(cte.CTe.end() - seg - 1));
    EXPECT_EQ(std::vector<std::string>(seg + 1, seg + 1 + esperado.size()), esperado);
  }
}

// The service's ICMS goes to the set of its tax situation (CST 90 by the start state against
// the issuer's); a company in the simple national regime sends only the regime's flag.
TEST(Tx2CTe, IcmsSetByTaxSituation) {
  // `linhas` is the complete list of ICMS lines expected in the bill's row, in order; an empty one
  // means that nothing about ICMS is written.
  struct Caso {
    const char* cst;
    const char* ufInicio;
    const char* versao;
    int simples;
    std::vector<std::string> linhas;
  };
  // Amounts come from the fixture: 12 % of 1500.00 is 180.00. CST 45 writes nothing in 2.00 but
  // shares field 618 with CST 41 in 3.00. CST 90 uses fields 624 to 628 when the trip starts in
  // the issuer's state SP, and 630 to 634 when it starts in MG. Under the simple national regime
  // CST 00 and its values give way to indSN_635, with CRT_1573 before it in 4.00.
  const std::vector<Caso> casos = {
      {"20",
       "SP",
       "2.00",
       0,
       {"cst_613=20", "pRedBC_614=10.00", "vBC_615=1500.00", "pICMS_616=12.00",
        "vICMS_617=180.00"}},
      {"41", "SP", "2.00", 0, {"cst_618=41"}},
      {"45", "SP", "2.00", 0, {}},
      {"45", "SP", "3.00", 0, {"cst_618=45"}},
      {"60",
       "SP",
       "2.00",
       0,
       {"cst_619=60", "vBCSTRet_620=1500.00", "vICMSSTRet_621=180.00", "pICMSSTRet_622=12.00"}},
      {"90",
       "SP",
       "2.00",
       0,
       {"cst_624=90", "pRedBC_625=10.00", "vBC_626=1500.00", "pICMS_627=12.00",
        "vICMS_628=180.00"}},
      {"90",
       "MG",
       "2.00",
       0,
       {"cst_630=90", "pRedBCOutraUF_631=10.00", "vBCOutraUF_632=1500.00", "pICMSOutraUF_633=12.00",
        "vICMSOutraUF_634=180.00"}},
      {"00", "SP", "2.00", 1, {"indSN_635=1"}},
      {"00", "SP", "4.00", 1, {"CRT_1573=1", "indSN_635=1"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.cst) + " " + caso.ufInicio + " " + caso.versao);
    BaseEdoc base;
    InsereCTe(*base.Conn);
    // The 10 % reduction is set for each case, yet it appears with CST 20 and 90 alone, so the set
    // and not the column decides whether it is written.
    base.Conn->ExecSQL(std::string("UPDATE KAPRO_FIS.CTE SET PERCENTUAL_REDUCAO_BC = 10, "
                                   "CST_ICMS = '") +
                       caso.cst + "', UF_INICIO = '" + caso.ufInicio + "', VERSAO_MODAL = '" +
                       caso.versao + "'");
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET ICMS_SIMPLES_NACIONAL = " +
                       std::to_string(caso.simples) + " WHERE CODIGO_EMPRESA = 1");
    const edoc::TCTe cte = Gera(base);
    std::vector<std::string> icms;  // of the bill's row (the documents carry ICMS of their own)
    // The bill's row ends at this verb; stopping there keeps out the ICMS values of the documents
    // that follow.
    const auto fim = std::find(cte.CTe.begin(), cte.CTe.end(), "salvarCTe");
    // The prefixes carry no field number, so a value written to the wrong set, such as vBC_615
    // where vBC_626 is due, is still collected and shows up as a difference. pICMS and vICMS also
    // cover the STRet and OutraUF names.
    for (const std::string& l : std::vector<std::string>(cte.CTe.begin(), fim))
      for (const char* prefixo : {"cst_", "pRedBC", "vBC", "pICMS", "vICMS", "indSN_", "CRT_"})
        if (l.starts_with(prefixo)) {
          icms.push_back(l);
          // One match is enough; going on could add the same line twice.
          break;
        }
    EXPECT_EQ(icms, caso.linhas);
  }
}

// The bill's own pick-up place goes out in layout 2.00 when it differs from the sender's.
TEST(Tx2CTe, PickUpPlaceOfTheBillInLayout200) {
  // `diferente` is the bill's flag for a pick-up place of its own; `escrito` says whether the
  // address block is expected.
  struct Caso {
    const char* versao;
    int diferente;
    bool escrito;
  };
  // The three cases show that both conditions are needed: layout 2.00 with the flag off writes
  // nothing, and neither does 3.00 with the flag on.
  for (const Caso& caso : {Caso{"2.00", 1, true}, Caso{"2.00", 0, false}, Caso{"3.00", 1, false}}) {
    SCOPED_TRACE(std::string(caso.versao) + " " + std::to_string(caso.diferente));
    BaseEdoc base;
    InsereCTe(*base.Conn);
    // The pick-up party is set in each case, so its presence alone does not bring the block out.
    base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET RETIRADA_ID_ENTIDADE = 5702, VERSAO_MODAL = '" +
                       std::string(caso.versao) +
                       "', RETIRADA_DIFERENTE = " + std::to_string(caso.diferente));
    const edoc::TCTe cte = Gera(base);
    // The recipient's state marks the place. The slice below starts three lines on, past this line
    // and the two of the country.
    const auto uf = std::find(cte.CTe.begin(), cte.CTe.end(), "uf_213=SP");
    ASSERT_NE(uf, cte.CTe.end());
    // Party 5702 has no street number, which becomes S/N. The municipality code 3550308 is not in
    // the party's row: it comes from the city register, where the name is spelled Sao Paulo, so
    // letter case does not stop the match.
    const std::vector<std::string> esperado = {
        "cnpj_217=12345678909",   "xNome_219=ACOUGUE BOM CORTE",
        "xLgr_220=AV PAULISTA",   "nro_221=S/N",
        "xBairro_223=BELA VISTA", "cMun_224=3550308",
        "xMun_225=SAO PAULO",     "uf_226=SP"};
    // After the recipient's country, before the values.
    const auto valores = std::find_if(cte.CTe.begin(), cte.CTe.end(), [](const std::string& l) {
      return l.starts_with("vTPrest_228=");
    });
    // Takes everything between the two marks, so a stray line fails the test as well as a missing
    // one. If the values were absent the slice would run to the end of the batch and fail too.
    const std::vector<std::string> entre(uf + 3, valores);
    EXPECT_EQ(entre, caso.escrito ? esperado : std::vector<std::string>{});
  }
}

// The sender, the recipient and a taker of role 4 give their first billing address.
TEST(Tx2CTe, PartiesGiveTheirFirstBillingAddress) {
  BaseEdoc base;
  InsereCTe(*base.Conn);
  // Party 5701 has two FA addresses and the one with the lower id is expected. Party 5702 has one
  // address, of type CO. Role 4 makes the bill name its taker by entity, here 5701 again.
  for (const char* sql : {
           "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
           "EMAIL) VALUES (57011, 5701, 'FA', 'nfe@parceiro.com.br')",
           "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
           "EMAIL) VALUES (57012, 5701, 'FA', 'xml@parceiro.com.br')",
           "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
           "EMAIL) VALUES (57013, 5702, 'CO', 'compras@bomcorte.com.br')",
           "UPDATE KAPRO_FIS.CTE SET TOMADOR_PAPEL = 4, TOMADOR_ID_ENTIDADE = 5701",
       })
    base.Conn->ExecSQL(sql);
  const edoc::TCTe cte = Gera(base);
  // With role 4 the taker is written out with its own document, and toma_36, used for the other
  // roles, is left out.
  EXPECT_TRUE(Tem(cte.CTe, "toma_38=4"));
  EXPECT_TRUE(Tem(cte.CTe, "cnpj_39=33444555000181"));
  // Party 5701 is both sender and taker, so the same address is expected in two fields.
  EXPECT_TRUE(Tem(cte.CTe, "Email_601=nfe@parceiro.com.br"));
  EXPECT_TRUE(Tem(cte.CTe, "email_604=nfe@parceiro.com.br"));
  // The recipient's CO address does not count as a billing one, so the field is left out
  // altogether and not sent blank.
  EXPECT_FALSE(TemCampo(cte.CTe, "email_608"));
  EXPECT_FALSE(TemCampo(cte.CTe, "toma_36"));
}

// The contingency's date and reason are written only outside the normal emission form.
TEST(Tx2CTe, ContingencyDateAndReasonOutsideTheNormalForm) {
  BaseEdoc base;
  InsereCTe(*base.Conn);
  // Date and reason are filled while the form is still 1, so their absence below comes from the
  // form and not from missing data.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET CONTINGENCIA_DATA = TO_DATE('18/12/2025 10:05:00', 'DD/MM/YYYY "
      "HH24:MI:SS'), CONTINGENCIA_JUSTIFICATIVA = 'FALHA DE COMUNICACAO COM A SEFAZ'");
  EXPECT_FALSE(TemCampo(Gera(base).CTe, "dhCont_602"));
  EXPECT_FALSE(TemCampo(Gera(base).CTe, "xJust_603"));
  // Nothing but the form changes; the date and the reason stored above now go out.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET FORMA_EMISSAO = 5");
  const edoc::TCTe cte = Gera(base);
  EXPECT_TRUE(Tem(cte.CTe, "tpEmis_15=5"));
  // In this 2.00 bill the time is written without an offset, unlike the issue time of the later
  // layouts.
  EXPECT_TRUE(Tem(cte.CTe, "dhCont_602=2025-12-18T10:05:00"));
  EXPECT_TRUE(Tem(cte.CTe, "xJust_603=FALHA DE COMUNICACAO COM A SEFAZ"));
}

// The key is made from the bill's data: its code and check digit are those the text sends, EPEC
// changes its emission type and digit, and an authorised bill keeps its key. The local server
// takes the text and refuses it without a field the layout requires.
TEST(Tx2CTe, KeyFollowsTheDataAndTheServerChecksTheLayout) {
  BaseEdoc base;
  InsereCTe(*base.Conn);
  // Without a stored key the generator has to build one from the bill's data.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET CHAVE_ACESSO = NULL WHERE ID_CTE = 5701");
  const edoc::TCTe cte = Gera(base);
  const std::string normal = cte.chave_acesso;
  // Stops here on a bad key, because the substr calls below rely on its 44 digits.
  ASSERT_TRUE(ChaveAcessoValida(normal)) << normal;
  // Positions count from 0: 2 digits of state, 4 of year and month and 14 of CNPJ put the model at
  // 20.
  EXPECT_EQ(normal.substr(20, 2), "57");
  // The eight-digit code starts at 35, right after the emission type at 34, and the check digit is
  // the last, at 43. Both are also sent as fields and have to match the key.
  EXPECT_TRUE(Tem(cte.CTe, "cCT_6=" + normal.substr(35, 8)));
  EXPECT_TRUE(Tem(cte.CTe, "cDV_16=" + normal.substr(43, 1)));
  const std::string texto = edoc::TextoTx2(cte.CTe);
  EXPECT_EQ(edoc::local::FaltasLayout("cte", texto), "");
  // Rebuilds the batch line by line with its CRLF ends and leaves out the CFOP, so that field is
  // the one difference from the text just accepted.
  std::string semCfop;
  for (const std::string& l : edoc::local::Linhas(texto))
    if (!l.starts_with("CFOP_7=")) semCfop += l + "\r\n";
  EXPECT_EQ(edoc::local::FaltasLayout("cte", semCfop),
            "Rejeição: Falha no Schema XML do CT-e: campos obrigatórios ausentes: CFOP_7 (CFOP)");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET FORMA_EMISSAO = 4 WHERE ID_CTE = 5701");
  const std::string epec = Gera(base).chave_acesso;
  EXPECT_TRUE(ChaveAcessoValida(epec)) << epec;
  // Joins the key without positions 34 and 43, the emission type and the check digit that depends
  // on it. The rest has to be equal, so the eight-digit code is kept and not drawn anew.
  EXPECT_EQ(epec.substr(0, 34) + epec.substr(35, 8), normal.substr(0, 34) + normal.substr(35, 8));
  EXPECT_EQ(epec[34], '4');
  // The form goes back to 1, which would change the key of a bill in typing; with situation A the
  // stored key wins, and its 35th digit stays 4.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'A', FORMA_EMISSAO = 1 WHERE ID_CTE = 5701");
  EXPECT_EQ(Gera(base).chave_acesso, epec);
}

// A bill whose company has no document (or without a row) is refused and nothing is stored.
TEST(Tx2CTe, BillWithoutKeyIsRefusedAndNotStored) {
  BaseEdoc base;
  InsereCTe(*base.Conn);
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET CHAVE_ACESSO = NULL WHERE ID_CTE = 5701");
  // The CNPJ is part of the key, so without it no valid key can be built.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET CGC = NULL");
  // 5701 exists but its company has no document; 5799 has no row at all. Both end in the same
  // message.
  for (const int64_t id : {int64_t{5701}, int64_t{5799}}) {
    edoc::TCTe cte;
    cte.id_cte = id;
    try {
      edoc::gerarTX2CTe(*base.Conn, cte, ComCsrt());
      // ADD_FAILURE does not leave the test, so the second id is still tried when the first is not
      // refused.
      ADD_FAILURE() << "no refusal for " << id;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Atenção! A Chave de acesso não foi gerada corretamente!");
    }
  }
  // The fixture leaves this column unset, so an empty value shows that the refusal came before
  // anything was stored.
  EXPECT_EQ(base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_FIS.CTE WHERE ID_CTE = 5701"), "");
}

}  // namespace
}  // namespace kapro::teste
