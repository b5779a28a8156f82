#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <map>
#include <string>

#include "edoc/servidor_edoc_local.h"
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
    const Result r =
        RunHost(QStringList{"abrir", db, f.biblioteca, f.classe} +
                f.demo.split(' ', Qt::SkipEmptyParts) + QStringList{"--screenshot", png});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // One picture: the form's; a second window would be an error box or a question.
    EXPECT_EQ(r.out.toStdString(), ("saved " + png + "\n").toStdString()) << r.err.toStdString();
    const QImage picture(png);
    EXPECT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), 1366);
    EXPECT_LE(picture.height(), 768);
    QFile::remove(png);
  }
  // Each library registers forms.
  for (const char* biblioteca : {"Vendrix", "Finarel", "Bancora"})
    EXPECT_GT(porBiblioteca[biblioteca], 0) << biblioteca;
  if (!semDemo.isEmpty())
    std::cout << "forms without demo keys: " << semDemo.join(", ").toStdString() << "\n";
}

}  // namespace
}  // namespace kapro::host
