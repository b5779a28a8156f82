#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <map>
#include <string>

#include "edoc/servidor_edoc_local.h"
#include "host/formularios_demo.h"
#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// A line of erp-host abrir --lista: library, form, the keys it takes, demo keys (or "-" and
// why there are none).
struct Listado {
  QString biblioteca, classe, chaves, demo;
};

std::vector<Listado> Lista() {
  const Result r = RunHost({"abrir", "--lista"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  std::vector<Listado> forms;
  for (const QString& linha : r.out.split('\n', Qt::SkipEmptyParts)) {
    const QStringList campos = linha.split('\t');
    EXPECT_EQ(campos.size(), 4) << linha.toStdString();
    if (campos.size() == 4) forms.push_back({campos[0], campos[1], campos[2], campos[3]});
  }
  return forms;
}

// Every form the libraries register, opened offscreen on a screen of 1366 x 768 over a fresh
// demo with the demo keys the list gives it: it opens with no other window (no error box), and
// its picture fits the screen (a larger design scrolls inside the window). The managers ask
// the e-document server for their certificate as they show: a local one answers.
TEST_F(HostTest, EveryRegisteredFormOpensOnTheDemoInsideA1366x768Screen) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal edoc;
  ApontaServidorEdoc(edoc.Porta());
  const std::vector<Listado> forms = Lista();
  ASSERT_FALSE(forms.empty());
  std::map<QString, int> porBiblioteca;
  QStringList semDemo;
  for (const Listado& f : forms) {
    ++porBiblioteca[f.biblioteca];
    if (f.demo.startsWith('-')) {
      semDemo << f.classe + " (" + f.demo.mid(2) + ")";
      continue;
    }
    SCOPED_TRACE((f.biblioteca + " " + f.classe + " " + f.demo).toStdString());
    const QString png = dir.filePath(f.classe + ".png");
    // The keys, before what else shows in brackets.
    const QString chaves = f.demo.section(" (", 0, 0);
    const Result r =
        RunHost(QStringList{"abrir", db, f.biblioteca, f.classe} +
                chaves.split(' ', Qt::SkipEmptyParts) + QStringList{"--screenshot", png});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // A picture of each window the list names (the form's, and a question it says it asks);
    // any other window would be an error box.
    const FormDemo* demo = FormDemoDe(f.classe.toStdString());
    ASSERT_NE(demo, nullptr);
    QStringList pictures{png};
    for (int k = 2; k <= demo->Janelas; ++k)
      pictures << dir.filePath(f.classe + "-" + QString::number(k) + ".png");
    QString esperado;
    for (const QString& p : pictures) esperado += "gravado " + p + "\n";
    EXPECT_EQ(r.out.toStdString(), esperado.toStdString()) << r.err.toStdString();
    for (const QString& p : pictures) {
      const QImage picture(p);
      EXPECT_FALSE(picture.isNull()) << p.toStdString();
      EXPECT_LE(picture.width(), 1366) << p.toStdString();
      EXPECT_LE(picture.height(), 768) << p.toStdString();
      QFile::remove(p);
    }
  }
  // Each library registers forms.
  for (const char* biblioteca : {"Vendrix", "Finarel", "Bancora"})
    EXPECT_GT(porBiblioteca[biblioteca], 0) << biblioteca;
  if (!semDemo.isEmpty())
    std::cout << "forms without demo keys: " << semDemo.join(", ").toStdString() << "\n";
}

// The clerk opens a demo order from the order list, or an existing item of an order, of a
// standalone invoice or of an inbound invoice, and leaves it untouched: closed (approved), billed
// or open, and whatever the item's form derives as it shows (a legacy measure, an empty
// reduction or renewal value taken as 0), it closes with no question whether to save it.
TEST_F(HostTest, LeavingAnUntouchedOrderOrItemAsksNothing) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  struct Caso {
    const char *biblioteca, *classe, *chaves;
  };
  for (const Caso& c : {
           Caso{"Vendrix", "TF_DigitacaoPedidoDetalhe", "SEQUENCIAL_PEDIDO=39003"},
           Caso{"Vendrix", "TF_DigitacaoPedidoDetalhe", "SEQUENCIAL_PEDIDO=39004"},
           Caso{"Vendrix", "TF_DigitacaoPedidoDetalhe", "SEQUENCIAL_PEDIDO=39001"},
           Caso{"Vendrix", "TF_DigitacaoPedidoDetalheProduto",
                "SEQUENCIAL_PEDIDO=39001 SEQUENCIAL_ITEM_PEDIDO=39011 ABA=0"},
           Caso{"Vendrix", "TF_Nota_Avulsa_Detalhe_Item",
                "SEQUENCIAL_NOTA_SAIDA=5501 SEQUENCIAL_ITEM_NOTA_SERVICO=5501 ABA=0"},
           Caso{"Vendrix", "TF_Nota_Entrada_Detalhe_Item_Novo",
                "SEQUENCIAL_NOTA_ENTRADA=95001 ABA=0 PAGINA=0"},
       }) {
    SCOPED_TRACE(std::string(c.classe) + " " + c.chaves);
    const QString png = dir.filePath(QString("deixado.png"));
    const Result r = RunHost(QStringList{"abrir", db, c.biblioteca, c.classe} +
                             QString(c.chaves).split(' ') + QStringList{"--screenshot", png});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The form's own picture only: a question would be a second window.
    EXPECT_EQ(r.out.toStdString(), ("gravado " + png + "\n").toStdString()) << r.err.toStdString();
    QFile::remove(png);
  }
}

}  // namespace
}  // namespace kapro::host
