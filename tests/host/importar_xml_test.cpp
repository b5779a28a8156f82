// erp-host importar-xml on the demo with the dairy supplier's shipped NF-e: a file whose
// protocol answers another document's key is refused before anything is registered.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

const QString kChave7711 = "35261277123456000173550010000077111771100117";
const QString kChave7712 = "35261277123456000173550010000077121771200127";

QString Demo(const char* nome) {
  QFile f(QString(KAPRO_SOURCE_DIR "/database/demo/files/") + nome);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
  return QString::fromUtf8(f.readAll());
}

// Document 7712 carrying the authorised protocol of 7711 of the same supplier: refused naming
// both keys, no inbox row nor stored XML under either key; 7711 itself then imports as itself.
TEST_F(HostTest, AFileWithTheProtocolOfAnotherKeyIsRefusedAndThatKeyStillImports) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  QString xml = Demo("nfe_serra_azul_7712.xml");
  const QString protocolo = "<chNFe>" + kChave7712 + "</chNFe>";
  ASSERT_TRUE(xml.contains(protocolo));
  xml.replace(protocolo, "<chNFe>" + kChave7711 + "</chNFe>");
  QFile arquivo(dir.filePath("nfe_7712_protocolo_7711.xml"));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(xml.toUtf8());
  arquivo.close();
  const Result r = RunHost({"importar-xml", db, arquivo.fileName(), "--categoria", "77001"});
  EXPECT_EQ(r.code, 1) << r.out.toStdString();
  EXPECT_TRUE(
      r.err.contains("erp-host: O arquivo não foi registrado na caixa de entrada: O "
                     "protocolo do XML é da chave " +
                     kChave7711 + " e não da chave do documento " + kChave7712 +
                     ": o arquivo não pode ser registrado nem importado."))
      << r.err.toStdString();
  const QString chaves = "('" + kChave7711 + "', '" + kChave7712 + "')";
  for (const QString& tabela : QStringList{"KAPRO_FIS.MDE_CONSULTARETORNO", "KAPRO_FIS.MDE_XMLNFE",
                                           "KAPRO_MAT.NOTA_ENTRADA"}) {
    const QString coluna = tabela.endsWith("NOTA_ENTRADA") ? "CHAVE_ACESSO_NFE" : "CHAVE";
    const Result n = RunHost(
        {"sql", db, "SELECT COUNT(*) N FROM " + tabela + " WHERE " + coluna + " IN " + chaves});
    EXPECT_EQ(n.out, "N\n0\n") << tabela.toStdString() << n.err.toStdString();
  }

  QFile genuina(dir.filePath("nfe_7711.xml"));
  ASSERT_TRUE(genuina.open(QIODevice::WriteOnly));
  genuina.write(Demo("nfe_serra_azul_7711.xml").toUtf8());
  genuina.close();
  const Result g = RunHost({"importar-xml", db, genuina.fileName(), "--categoria", "77001"});
  EXPECT_EQ(g.code, 0) << g.err.toStdString();
  // Its own number and its two lines: 50 kg of butter (77001) and 200 pots (77003).
  const Result itens = RunHost(
      {"sql", db,
       "SELECT N.NOTA_ENTRADA, I.CODIGO_MATERIAL, I.QUANTIDADE, I.VALOR_MERCADORIA FROM "
       "KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = "
       "N.SEQUENCIAL_NOTA_ENTRADA WHERE N.CHAVE_ACESSO_NFE = '" +
           kChave7711 + "' ORDER BY I.CODIGO_MATERIAL"});
  EXPECT_EQ(itens.out,
            "NOTA_ENTRADA\tCODIGO_MATERIAL\tQUANTIDADE\tVALOR_MERCADORIA\n"
            "7711\t77001\t50\t1270\n7711\t77003\t200\t500\n")
      << itens.err.toStdString();
}

// A key that cannot be the document's: the import's closing tells what ValidaChaveAcesso finds
// and goes on, the invoice stored and closed. The wrong check digit is found even when the
// state has no tax-authority code; the number only against the state's code (SP is 35).
TEST_F(HostTest, AKeyThatCannotBeTheDocumentsIsWarnedOfAndTheImportGoesOn) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const struct {
    const char *chave, *numero;
    bool orgao;
    const char* aviso;
  } casos[] = {
      // 7711's key with its last digit 7 made 8.
      {"35261277123456000173550010000077111771100118", "7711", false, "Chave de Acesso Inválida!"},
      // Number 7719 with its own check digit (5), on the same document numbered 7713.
      {"35261277123456000173550010000077191771100115", "7713", true,
       "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \n   Número "
       "inválido\nPor Favor Corrija a Informação e Tente Novamente!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    if (c.orgao) {
      ASSERT_EQ(RunHost({"sql", db,
                         "UPDATE KAPRO_MAT.ESTADO SET CODIGO_ORGAO_SEFAZ = 35 WHERE UF = 'SP'"})
                    .code,
                0);
    }
    const QString numero = QString::fromUtf8(c.numero);
    QFile arquivo(dir.filePath("nfe_" + numero + ".xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(Demo("nfe_serra_azul_7711.xml")
                      .replace(kChave7711, c.chave)
                      .replace("<nNF>7711</nNF>", "<nNF>" + numero + "</nNF>")
                      .toUtf8());
    arquivo.close();
    const Result r = RunHost({"importar-xml", db, arquivo.fileName(), "--categoria", "77001"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("mensagem\t" + QString::fromUtf8(c.aviso))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\t" + numero + "\t1\t77001\t1.770,00\tF\n")) << r.out.toStdString();
  }
}

}  // namespace
}  // namespace kapro::host
