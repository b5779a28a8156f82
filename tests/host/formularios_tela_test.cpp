// Forms of erp-host abrir opened as the host opens them (the library loaded, handed the session,
// its host entry called offscreen on the 1366 x 768 screen) on a fresh demo: with the keys
// abrir --lista gives, each shows what it is for (the names, weights and rows a clerk opens it
// to see), and the desk's forms fit that screen with no control out of sight and no column
// title cut. One library a test, and one test a process when CTest runs the shards.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "host/formularios_demo.h"
#include "platform/ui/modal.h"
#include "tests/host/formularios_fixture.h"

namespace kapro::host {
namespace {

// What a control shows: an edit's or a label's text, a text box's, or a grid's cells joined by
// "|" row after row.
std::string TextoDe(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().toStdString();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText().toStdString();
  std::string celulas;
  if (auto* v = qobject_cast<QAbstractItemView*>(w); v != nullptr && v->model() != nullptr)
    for (int r = 0; r < v->model()->rowCount(); ++r)
      for (int c = 0; c < v->model()->columnCount(); ++c)
        celulas += v->model()->index(r, c).data().toString().toStdString() + "|";
  return celulas;
}

// A form to open and what to check in the first window it shows, and in the texts of all (each
// window's title and labels, joined).
struct Pedido {
  const char* classe;
  const char* chaves;  // null: the keys abrir --lista gives
  std::function<void(QWidget*)> confere;
  std::function<void(const std::string&)> textos = nullptr;
};

std::string TextosDaJanela(QWidget* janela) {
  std::string t = janela->windowTitle().toStdString();
  for (auto* l : janela->findChildren<QLabel*>()) t += "\n" + l->text().toStdString();
  return t;
}

// The shown window's faults at 1366 x 768: it is larger than the screen, a visible control
// lies outside its parent (cut by it or scrolled out of sight), or a grid's column title is
// cut (or missing, with `semTitulo` false).
std::vector<std::string> FaltasDeTela(QWidget* janela, bool semTitulo) {
  std::vector<std::string> faltas;
  const QRect moldura = janela->frameGeometry();
  if (moldura.width() > 1366 || moldura.height() > 768)
    faltas.push_back("janela " + std::to_string(moldura.width()) + "x" +
                     std::to_string(moldura.height()));
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    QWidget* pai = w->parentWidget();
    if (!w->isVisibleTo(janela) || pai == nullptr || w->isWindow()) continue;
    // What a scroll area scrolls inside its viewport is the grids' own business, except the
    // form's content, which must fit.
    auto* rolagem = qobject_cast<QAbstractScrollArea*>(pai->parentWidget());
    if (rolagem != nullptr && rolagem->viewport() == pai && rolagem->objectName() != "FormScroll")
      continue;
    if (!pai->rect().contains(w->geometry()))
      faltas.push_back(w->objectName().toStdString() + " fora de " +
                       pai->objectName().toStdString());
  }
  for (QTableView* grade : janela->findChildren<QTableView*>()) {
    if (!grade->isVisibleTo(janela) || grade->model() == nullptr) continue;
    QHeaderView* cabecalho = grade->horizontalHeader();
    const int margem = cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
    for (int c = 0; c < cabecalho->count(); ++c) {
      if (cabecalho->isSectionHidden(c)) continue;
      const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString().trimmed();
      const std::string nome = grade->objectName().toStdString() + " coluna " + std::to_string(c);
      if (titulo.isEmpty() && !semTitulo) faltas.push_back(nome + " sem título");
      if (cabecalho->fontMetrics().horizontalAdvance(titulo) + 2 * margem >
          cabecalho->sectionSize(c))
        faltas.push_back(nome + " \"" + titulo.toStdString() + "\" cortado");
    }
  }
  return faltas;
}

std::function<void(QWidget*)> CabeNaTela(bool semTitulo = true) {
  return [semTitulo](QWidget* janela) {
    EXPECT_EQ(FaltasDeTela(janela, semTitulo), std::vector<std::string>{});
  };
}

// The controls named show texts holding those given.
std::function<void(QWidget*)> Mostra(std::vector<std::pair<const char*, const char*>> textos) {
  return [textos](QWidget* janela) {
    for (const auto& [nome, texto] : textos) {
      auto* w = janela->findChild<QWidget*>(nome);
      ASSERT_NE(w, nullptr) << nome;
      EXPECT_NE(TextoDe(w).find(texto), std::string::npos) << nome << ": " << TextoDe(w);
    }
  };
}

class FormulariosNaTela : public FormulariosDemo {
 protected:
  // Opens each form of `pedidos` in `biblioteca` on one fresh demo, the company sending through
  // a local e-document server (or, without `servidor`, through a port nothing listens on), and
  // checks what it shows.
  void Abre(const char* biblioteca, const std::vector<Pedido>& pedidos, bool servidor = true) {
    NaDemo(biblioteca, servidor, [&](const HostLibrary& library) -> Corpo {
      const auto abrir = library.FindAs<AbrirFn>("Ex_Host_Abrir");
      return [&, abrir] {
        if (abrir == nullptr) return 1;
        for (const Pedido& p : pedidos) {
          SCOPED_TRACE(p.classe);
          const FormDemo* demo = FormDemoDe(p.classe);
          const char* chaves = p.chaves != nullptr ? p.chaves : demo ? demo->Chaves : nullptr;
          if (chaves == nullptr) {
            ADD_FAILURE() << "the list gives no keys";
            continue;
          }
          std::vector<std::string> textos;
          for (const QString& c : QString(chaves).split(' ', Qt::SkipEmptyParts))
            textos.push_back(c.toStdString());
          std::vector<const char*> argumentos;
          for (const std::string& t : textos) argumentos.push_back(t.c_str());
          int janelas = 0;
          std::string vistos;
          ui::ModalRunner runner;
          runner.SetFallback([&](QWidget* w) {
            if (janelas++ == 0 && p.confere) p.confere(w);
            vistos += TextosDaJanela(w) + "\n";
            QPointer<QWidget> vivo(w);
            ui::CloseWindow(w);
            if (vivo && vivo->isVisible()) vivo->hide();
          });
          std::vector<std::string> mensagens;
          EXPECT_EQ(abrir(p.classe, argumentos.data(), static_cast<int>(argumentos.size()), Guarda,
                          &mensagens),
                    0)
              << (mensagens.empty() ? "" : mensagens.front());
          runner.HandleOpenWindows();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          EXPECT_GT(janelas, 0);
          if (p.textos) p.textos(vistos);
        }
        return 0;
      };
    });
  }
};

TEST_F(FormulariosNaTela, Vendrix) {
  Abre("Vendrix",
       {
           // The weights and quantities of the load list's invoices (275 kg in 30 units).
           {"TF_GerarFrete", nullptr,
            Mostra({{"edtPesoNotas", "275,000"}, {"edtQtdeItens", "30,000"}})},
           // The entity's outgoing e-documents of the period the keys give it may reference.
           {"TF_Nota_Avulsa_Detalhe_Documentos_Referenciados", nullptr,
            Mostra({{"lblEntidade", "FRIGORÍFICO VALE DO PARANAPANEMA LTDA"},
                    {"GridDocumentos", "35261211222333000181550010000006011826734610"}})},
           // The invoice entered from its kept XML, in the month asked.
           {"TF_Nota_Entrada_ExportarXml", nullptr,
            Mostra({{"view_NotasEntrada", "|18800|FECHADA|"},
                    {"view_NotasEntrada", "EMBALAGENS PAULISTA S.A."}})},
           // The orders' customers by name, and their agents.
           {"TF_Faturamento_Detalhe", nullptr,
            Mostra({{"DBGrid2", "|3901|SUPERMERCADO PAULISTA LTDA|391|"},
                    {"DBGrid2", "|3902|ACOUGUE BOI NOBRE ME|392|"}})},
           // Each customer's code with its trade name.
           {"TF_ExpedicaoNovoConsultaClienteSefaz", nullptr,
            Mostra({{"redtResultado", "3601-BOA MESA CAMPINAS"},
                    {"redtResultado", "3602-SERRA AZUL CARNES"}})},
           {"TF_Gera_Nota_Saida", nullptr, Mostra({{"Label4", "BOA MESA CAMPINAS"}})},
           {"TF_Fretes_CTRC_Detalhe", nullptr, CabeNaTela()},
           {"TF_Nota_Entrada_Detalhe_Novo", nullptr, CabeNaTela()},
           {"TF_Nota_Entrada_Detalhe_Item_Novo", nullptr, CabeNaTela()},
           {"TF_Faturamento_Detalhe", nullptr, CabeNaTela()},
           {"TF_LiberacaoPrecoProduto", nullptr, CabeNaTela(false)},
       });
}

// A listed form that asks the e-document server as it shows says so in the list: without the
// server it opens with the certificate's refusal.
TEST_F(FormulariosNaTela, OsQuePedemOServidorDeDocumentosDizemNaLista) {
  std::vector<Pedido> pedidos;
  for (const FormDemo& f : FormsDemo()) {
    if (f.Chaves == nullptr || !std::string(f.Classe).starts_with("TF_eDoc")) continue;
    const std::string motivo = f.Motivo != nullptr ? f.Motivo : "";
    pedidos.push_back({f.Classe, nullptr, nullptr, [motivo](const std::string& vistos) {
                         if (vistos.find("localizar o certificado digital") != std::string::npos) {
                           EXPECT_NE(motivo.find("erp-host edoc-servidor 8765"), std::string::npos)
                               << vistos;
                         }
                       }});
  }
  EXPECT_GE(pedidos.size(), 7u);
  Abre("Vendrix", pedidos, false);
}

TEST_F(FormulariosNaTela, Finarel) {
  // A title of a conversion, with every group of its first page shown.
  Abre("Finarel",
       {{"TF_Titulo_Receber_Novo_Detalhe", "SEQUENCIAL_TITULO_RECEBER=5200", CabeNaTela()}});
}

}  // namespace
}  // namespace kapro::host
