// A fresh demo billed and sent as the clerks do it: `erp-host faturar` bills the demo's load
// lists through the billing desk, `erp-host nfe` builds each note's text and XML through the
// server-mode manager's code and sends it as the manager does to the local e-document server,
// which validates each note against the official NF-e schema before it authorises it.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include "edoc/esquema_nfe.h"
#include "edoc/servidor_edoc_local.h"
#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// The values of the first column of a `sql` answer, its header left out.
QStringList Coluna(const Result& r) {
  QStringList valores;
  for (const QString& l : r.out.split('\n').mid(1))
    if (!l.isEmpty()) valores << l.section('\t', 0, 0);
  return valores;
}

int Vezes(const QString& texto, const QString& trecho) {
  return static_cast<int>(texto.count(trecho));
}

// Load list 75001: six orders, one per ICMS situation (00, 10, 20, 40, 60, 90), each of 100 kg
// of picanha at 52.90 (5,290.00) and 4 hamburger boxes at 38.50 (154.00) with IPI at 10%
// (15.40), 5,459.40 in two installments of 2,729.70 (28/56 days), carried by 3401 in KAP7A51.
// Load list 3601 (released for billing): two customers in SP and MG at 18% and 12%. Load list
// 3401, released here by the clerk, one order. The CST 00 note lists the CST 40 one among its
// documents, as the clerk types it before sending.
TEST_F(HostTest, TheDemoLoadListsBillIntoNotesTheLocalServerAuthorises) {
  if (!edoc::EsquemasNFeDisponiveis())
    GTEST_SKIP() << "esquemas da NF-e ausentes em " << edoc::PastaEsquemasNFe()
                 << " (scripts/install-deps)";
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal servidor;
  servidor.DefineValidacaoEsquema(true);
  ApontaServidorEdoc(servidor.Porta());
  ASSERT_EQ(RunHost({"sql", db,
                     "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = 'DEMO' "
                     "WHERE SEQUENCIAL_ROMANEIO = 3401"})
                .code,
            0);
  // Customer 5001's document with its check digits (the demo's does not check).
  for (const char* sql :
       {"UPDATE KAPRO_FIN.CLIENTE SET CGC = '44555666000181' WHERE CODIGO_CLIENTE = 5001",
        "UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = '44555666000181' WHERE ID_ENTIDADE = 885001"})
    ASSERT_EQ(RunHost({"sql", db, sql}).code, 0);
  const Result faturado = RunHost({"faturar", db, "75001", "3601", "3401"});
  ASSERT_EQ(faturado.code, 0) << faturado.out.toStdString() << faturado.err.toStdString();
  for (const char* romaneio : {"75001", "3601", "3401"})
    EXPECT_TRUE(faturado.out.contains(QString("romaneio %1 faturado").arg(romaneio)));
  // Two installments of each 5.459,40 note; the CST 10 note's 5.806,11 with its ST in 2.903,06
  // and 2.903,05.
  EXPECT_EQ(Vezes(faturado.out, "\t2.729,70\n"), 10) << faturado.out.toStdString();
  EXPECT_EQ(Vezes(faturado.out, "\t2.903,06\n") + Vezes(faturado.out, "\t2.903,05\n"), 2)
      << faturado.out.toStdString();

  const QStringList notas = Coluna(RunHost(
      {"sql", db,
       "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO IN (75001, "
       "3601, 3401) AND ID_NOTA_FISCAL IS NOT NULL ORDER BY ID_NOTA_FISCAL"}));
  ASSERT_EQ(notas.size(), 9);
  ASSERT_EQ(RunHost({"sql", db,
                     "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
                     "SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL_REFERENCIADA) SELECT 75001, "
                     "R.SEQUENCIAL_NOTA_SAIDA, Q.ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA R, "
                     "KAPRO_MAT.NOTA_SAIDA Q WHERE R.SEQUENCIAL_ROMANEIO = 75001 AND "
                     "R.SEQUENCIAL_CATEGORIA_PEDIDO = 75100 AND Q.SEQUENCIAL_ROMANEIO = 75001 "
                     "AND Q.SEQUENCIAL_CATEGORIA_PEDIDO = 75140"})
                .code,
            0);
  const QString chave40 = Coluna(RunHost({"sql", db,
                                          "SELECT CHAVE_ACESSO_NFE FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                          "SEQUENCIAL_ROMANEIO = 75001 AND "
                                          "SEQUENCIAL_CATEGORIA_PEDIDO = 75140"}))
                              .value(0);
  ASSERT_EQ(chave40.size(), 44);

  const QString arquivo = dir.filePath("notas.xml");
  const Result esquema = RunHost(QStringList{"nfe", db} + notas + QStringList{"--xml", arquivo});
  EXPECT_EQ(esquema.code, 0) << esquema.out.toStdString();
  EXPECT_EQ(Vezes(esquema.out, " esquema OK regras OK\n"), 9) << esquema.out.toStdString();
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  // 75001's: the ICMS of each situation on its items; on each of its six notes the boxes' IPI,
  // the total, the two installments and the carrier with its vehicle. The CST 10 note adds its
  // ST (35% margin, 18% inside the state): 333.27 + 13.44 on 7,141.50 + 228.69, 5,806.11.
  const std::pair<const char*, int> trechos[] = {
      {"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>5290.00</vBC><pICMS>18.00</"
       "pICMS><vICMS>952.20</vICMS></ICMS00>",
       1},
      {"<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC>", 2},
      {"<vBC>3526.84</vBC><pICMS>12.00</pICMS><vICMS>423.22</vICMS>", 1},
      {"<ICMS40><orig>0</orig><CST>40</CST></ICMS40>", 2},
      {"<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", 2},
      {"<pICMS>7.00</pICMS><vICMS>370.30</vICMS>", 1},
      {"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>154.00</vBC><pIPI>10.00</"
       "pIPI><vIPI>15.40</vIPI></IPITrib></IPI>",
       6},
      {"<vIPI>15.40</vIPI><vIPIDevol>0.00</vIPIDevol>", 6},
      {"<vNF>5459.40</vNF>", 5},
      {"<vDup>2729.70</vDup></dup><dup><nDup>002</nDup>", 5},
      {"<vBCST>7370.19</vBCST><vST>346.71</vST>", 1},
      {"<vNF>5806.11</vNF>", 1},
      {"<vDup>2903.06</vDup></dup><dup><nDup>002</nDup>", 1},
      {"<veicTransp><placa>KAP7A51</placa><UF>SP</UF></veicTransp>", 6},
  };
  for (const auto& [trecho, vezes] : trechos) EXPECT_EQ(Vezes(xml, trecho), vezes) << trecho;
  EXPECT_EQ(Vezes(xml, "<NFref><refNFe>" + chave40 + "</refNFe></NFref>"), 1);
  // Every payment of means 99 describes itself; carrier 3401 (75001's six notes and 3401's)
  // has its CNPJ's check digits.
  EXPECT_GT(Vezes(xml, "<tPag>99</tPag>"), 0);
  EXPECT_EQ(Vezes(xml, "<tPag>99</tPag><xPag>"), Vezes(xml, "<tPag>99</tPag>"));
  EXPECT_EQ(Vezes(xml, "<transporta><CNPJ>33444555000181</CNPJ>"), 7);

  const Result enviado = RunHost(QStringList{"nfe", db} + notas + QStringList{"--enviar"});
  EXPECT_EQ(enviado.code, 0) << enviado.out.toStdString();
  EXPECT_EQ(Vezes(enviado.out, " situacao A\n"), 9) << enviado.out.toStdString();
  for (const QString& chave :
       Coluna(RunHost({"sql", db,
                       "SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (" +
                           notas.join(", ") + ")"})))
    EXPECT_EQ(servidor.Situacao(chave.toStdString()), "AUTORIZADA") << chave.toStdString();
}

// Load lists 3402 and 3403 billed, their NF-e authorised, their boletos issued, the registration
// typed on each title and the demo's Sicoob remittance 900 taking them: all through erp-host.
// 340201: 300 kg x 18,90 + 10 x 45,00 = 6.120,00 at 28/56 days, 3.060,00 each; 340202 in cash;
// 340301 in two halves.
TEST_F(HostTest, BilledTitlesReachTheRemittanceThroughTheirInstructions) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal servidor;
  ApontaServidorEdoc(servidor.Porta());
  const Result faturado = RunHost({"faturar", db, "3402", "3403"});
  ASSERT_EQ(faturado.code, 0) << faturado.err.toStdString();
  EXPECT_TRUE(faturado.out.contains("\t100000000\t98014-1\t"));
  EXPECT_EQ(Vezes(faturado.out, "\t3.060,00\n"), 2) << faturado.out.toStdString();
  const QStringList notas = Coluna(RunHost({"sql", db,
                                            "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                            "SEQUENCIAL_ROMANEIO IN (3402, 3403)"}));
  ASSERT_EQ(notas.size(), 3);
  const Result enviado = RunHost(QStringList{"nfe", db} + notas + QStringList{"--enviar"});
  ASSERT_EQ(enviado.code, 0) << enviado.out.toStdString();
  const QStringList titulos{"100000000", "100000001", "100000003", "100000004"};
  const Result boletos = RunHost(QStringList{"emitir-boletos", db} + titulos);
  ASSERT_EQ(boletos.code, 0) << boletos.out.toStdString() << boletos.err.toStdString();

  const Result instrucao =
      RunHost(QStringList{"instrucao", db} + titulos + QStringList{"--codigo", "1"});
  ASSERT_EQ(instrucao.code, 0) << instrucao.err.toStdString();
  for (const QString& t : titulos)
    EXPECT_TRUE(
        instrucao.out.contains("título " + t + ": instrução 1 registrada (Entrada de Títulos)\n"))
        << instrucao.out.toStdString();
  // A code outside the catalogue, and a title nobody has, are refused.
  Result recusa = RunHost({"instrucao", db, "100000002", "--codigo", "9999"});
  EXPECT_EQ(recusa.code, 1);
  EXPECT_TRUE(recusa.err.contains("A instrução de cobrança informada não é válida."))
      << recusa.err.toStdString();
  EXPECT_TRUE(recusa.err.contains("título 100000002: instrução 9999 não registrada"));
  recusa = RunHost({"instrucao", db, "123456789", "--codigo", "1"});
  EXPECT_EQ(recusa.code, 1);
  EXPECT_TRUE(recusa.err.contains("Título 123456789 não encontrado.")) << recusa.err.toStdString();
  EXPECT_EQ(RunHost({"instrucao", db, "100000002"}).code, 2);

  const Result remessa = RunHost({"remessa", db, "900", "--adicionar", "--dir", dir.path()});
  ASSERT_EQ(remessa.code, 0) << remessa.err.toStdString();
  EXPECT_TRUE(remessa.out.startsWith("4 instruções não enviadas adicionadas à remessa\n"))
      << remessa.out.toStdString();
  QFile f(remessa.out.trimmed().split("\n").back());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Segment P of each title, by its key in fifteen digits: account 10, and its value.
  QMap<QByteArray, QByteArray> valores;
  for (qsizetype i = 0; i + 240 <= bytes.size(); i += 242)
    if (bytes[i + 13] == 'P' && bytes.mid(i + 195, 10) == "0000000010")
      valores[bytes.mid(i + 205, 15)] = bytes.mid(i + 85, 15);
  EXPECT_EQ(valores.value("000000100000000"), "000000000306000");
  EXPECT_EQ(valores.value("000000100000001"), "000000000306000");
  EXPECT_TRUE(valores.contains("000000100000003"));
  EXPECT_TRUE(valores.contains("000000100000004"));
  EXPECT_EQ(valores.value("000000100000003"), valores.value("000000100000004"));
}

// One boleto for a billed Sicoob title, whether issued or printed: 98014-1 of load list 8701
// billed on 04/01/2027, 475,00 due 01/02/2027 (factor 1000 + 709 days after 22/02/2025 = 1709).
// Free field: wallet 1, agency 3069, modality 01, client 0987654, our number 0000001 with its
// digit 9 (3069 0000987654 0000001 weighted 3197: 288, rest 2, 11 - 2) and the instalment "001"
// as the title screens give bank 756; general digit 6 (weights 2 to 9: 753, rest 5, 11 - 5).
TEST_F(HostTest, ABilledSicoobTitleHasOneBarCodeIssuedOrPrinted) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal servidor;
  ApontaServidorEdoc(servidor.Porta());
  ASSERT_EQ(RunHost({"faturar", db, "8701", "--data", "04/01/2027"}).code, 0);
  // A boleto is issued once its invoice's NF-e is transmitted.
  const QStringList notas = Coluna(RunHost(
      {"sql", db,
       "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 8701"}));
  const Result enviado = RunHost(QStringList{"nfe", db} + notas + QStringList{"--enviar"});
  ASSERT_EQ(enviado.code, 0) << enviado.out.toStdString();
  const QString codigo = "75696170900000475001306901098765400000019001";
  const QString linha = "75691.30698 01098.765405 00000.190017 6 17090000047500";
  const Result emitido = RunHost({"emitir-boletos", db, "100000000"});
  ASSERT_EQ(emitido.code, 0) << emitido.err.toStdString();
  EXPECT_TRUE(emitido.out.startsWith(
      QString::fromUtf8("#título\tnúmero\tnosso número\tlinha digitável\tsituação\tmotivo\n") +
      "100000000\t98014-1\t1\t" + linha + "\temitido\t\n"))
      << emitido.out.toStdString();
  const Result impresso = RunHost({"boleto", db, "100000000", "--png", dir.path()});
  ASSERT_EQ(impresso.code, 0) << impresso.err.toStdString();
  const QStringList campos = impresso.out.trimmed().split('\n').last().split('\t');
  ASSERT_EQ(campos.size(), 4) << impresso.out.toStdString();
  EXPECT_EQ(campos[1].toStdString(), codigo.toStdString());
  EXPECT_EQ(campos[2].toStdString(), linha.toStdString());
}

}  // namespace
}  // namespace kapro::host
