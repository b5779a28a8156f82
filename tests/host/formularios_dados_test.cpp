// Every form erp-host abrir --lista names, opened with its demo keys on a fresh demo, as the
// host opens it (the library loaded, handed the session, its host entry called offscreen): each
// window it shows holds data, a grid row or a filled field, unless the list says why it cannot.
// One library a test, and one test a process when CTest runs the shards.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "host/formularios_demo.h"
#include "platform/data/field.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/modal.h"
#include "tests/host/formularios_fixture.h"

namespace kapro::host {
namespace {

// A text that tells nothing of the record: blank, a zero, a bare date (a filter's default).
bool SemValor(const QString& texto) {
  static const QRegularExpression vazio(R"(^[\s0,.%R$-]*$)");
  static const QRegularExpression data(R"(^\d\d/\d\d/\d{4}( \d\d:\d\d(:\d\d)?)?$)");
  const QString t = texto.trimmed();
  return vazio.match(t).hasMatch() || data.match(t).hasMatch();
}

// What a window shows of its records: the first grid cell or field (on the page in front)
// holding a value, or "" when none does.
QString DadoMostrado(QWidget* janela) {
  for (auto* grade : janela->findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* m = grade->model();
    if (!grade->isVisibleTo(janela) || m == nullptr) continue;
    for (int r = 0; r < std::min(m->rowCount(), 50); ++r)
      for (int c = 0; c < m->columnCount(); ++c) {
        const QString t = m->index(r, c).data().toString();
        if (!SemValor(t)) return grade->objectName() + ": " + t;
      }
  }
  for (auto* e : janela->findChildren<QLineEdit*>())
    if (e->isVisibleTo(janela) && qobject_cast<QComboBox*>(e->parentWidget()) == nullptr &&
        qobject_cast<QAbstractSpinBox*>(e->parentWidget()) == nullptr && !SemValor(e->text()))
      return e->objectName() + ": " + e->text();
  // A window without a grid may show its record in texts and marks.
  const QList<QAbstractItemView*> grades = janela->findChildren<QAbstractItemView*>();
  const bool grade = std::any_of(grades.begin(), grades.end(),
                                 [janela](QAbstractItemView* v) { return v->isVisibleTo(janela); });
  if (!grade) {
    static const QRegularExpression algarismo("[1-9]");
    for (auto* l : janela->findChildren<QLabel*>())
      if (l->isVisibleTo(janela) && algarismo.match(l->text()).hasMatch() && !SemValor(l->text()))
        return l->objectName() + ": " + l->text();
    for (auto* c : janela->findChildren<QCheckBox*>())
      if (c->isVisibleTo(janela) && c->isEnabled() && c->isChecked()) return c->objectName();
  }
  for (auto* e : janela->findChildren<QTextEdit*>())
    if (e->isVisibleTo(janela) && !SemValor(e->toPlainText())) return e->objectName();
  for (auto* e : janela->findChildren<QPlainTextEdit*>())
    if (e->isVisibleTo(janela) && !SemValor(e->toPlainText())) return e->objectName();
  return {};
}

bool Fracionario(data::FieldType tipo) {
  return tipo == data::FieldType::Float || tipo == data::FieldType::Currency ||
         tipo == data::FieldType::BCD || tipo == data::FieldType::FMTBcd;
}

// Why the text a control shows of number `valor` of `campo` under `mascara` (the column's or the
// field's display format) is not a figure the shared formatter would give ("" when it is): a
// Brazilian figure of the value (thousands points, a decimal comma; a leading "R$" or a trailing
// "%" aside), with no fewer places than the field's column declares and, out of an edit, the
// thousands points the formatter gives. A number whose column declares no places (an
// expression) may show whole, but not with places that vary with its value. Codes show plain.
std::string FormatoErrado(const data::Field& campo, const Variant& valor, const QString& mostrado,
                          const std::string& mascara, bool digitando = false) {
  const data::FieldType tipo = campo.DataType();
  const bool inteiro = tipo == data::FieldType::SmallInt || tipo == data::FieldType::Integer ||
                       tipo == data::FieldType::LargeInt;
  const bool comoData = mascara.find("dd") != std::string::npos;  // a date handed over as days
  if (valor.IsNullOrEmpty() || data::IsCodeField(campo) || !(inteiro || Fracionario(tipo)) ||
      comoData)
    return {};
  const std::string descricao = campo.FieldName() + " \"" + mostrado.toStdString() + "\"";
  QString t = mostrado.trimmed();
  if (t.startsWith("R$")) t = t.mid(2).trimmed();
  if (t.endsWith('%')) t = t.chopped(1).trimmed();
  static const QRegularExpression figura(R"(^-?(\d{1,3}(\.\d{3})+|\d+)(,(\d+))?$)");
  const QRegularExpressionMatch m = figura.match(t);
  if (!m.hasMatch()) return descricao + " is not a Brazilian figure";
  const int casas = static_cast<int>(m.captured(4).size());
  const double lido = QString(t).remove('.').replace(',', '.').toDouble();
  const double numero = valor.AsFloat();
  if (std::abs(lido - numero) > 0.5 * std::pow(10.0, -casas) + 1e-9)
    return descricao + " is not " + data::ShownText(campo, "", valor);
  if (inteiro) return {};
  const int escala = data::ShownScale(campo);
  if (escala < 0) {
    const bool variam = mascara.empty() || mascara.find(".#") != std::string::npos;
    const bool inteiroNoValor = std::abs(numero - std::round(numero)) < 1e-9;
    return variam && !inteiroNoValor ? descricao + " has no places of its own" : std::string();
  }
  const std::string esperado = data::ShownText(campo, "", valor);
  if (casas < std::min(escala, escala > 3 ? 2 : escala))
    return descricao + " has fewer places than its column's: " + esperado;
  if (!digitando && std::abs(numero) >= 1000 && !m.captured(2).size())
    return descricao + " has no thousands points: " + esperado;
  return {};
}

// Every number a window shows of its fields, in edits, texts, grid cells and footers, checked
// against the shared formatter: the faults, each named by its control.
std::vector<std::string> FormatosErrados(QWidget* janela) {
  std::vector<std::string> erros;
  const auto anota = [&erros](const QObject* controle, const std::string& erro) {
    if (!erro.empty()) erros.push_back(controle->objectName().toStdString() + ": " + erro);
  };
  // The controls carry no meta-object of their own: found by their C++ types.
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(janela)) continue;
    if (auto* e = dynamic_cast<ui::DBEdit*>(w)) {
      const data::Field* f = e->Link.GetField();
      if (f == nullptr) continue;
      const bool digitando = e->hasFocus() && f->Owner().State() != data::DataSetState::Browse;
      anota(e, FormatoErrado(*f, f->Value(), e->text(), f->DisplayFormat, digitando));
    } else if (auto* t = dynamic_cast<ui::DBText*>(w)) {
      const data::Field* f = t->Link.GetField();
      if (f != nullptr) anota(t, FormatoErrado(*f, f->Value(), t->text(), f->DisplayFormat));
    } else if (auto* g = dynamic_cast<ui::DBGrid*>(w)) {
      const ui::DataSetModel* m = g->Model();
      const data::DataSet* ds = m->DataSet();
      if (ds == nullptr) continue;
      for (int c = 0; c < m->columnCount(); ++c) {
        const ui::GridColumn& coluna = m->Columns()[static_cast<size_t>(c)];
        const data::Field* f = ds->FindField(coluna.FieldName);
        if (f == nullptr || !coluna.Visible || coluna.CheckBox || g->isColumnHidden(c)) continue;
        const std::string& mascara =
            coluna.DisplayFormat.empty() ? f->DisplayFormat : coluna.DisplayFormat;
        for (int r = 0; r < std::min(m->rowCount(), 50); ++r)
          anota(g,
                FormatoErrado(*f, m->Value(r, c), QString::fromStdString(m->Text(r, c)), mascara));
        const Variant soma = m->FooterValue(c);
        if (soma.Type() == VarType::Double && coluna.Footer != ui::Summary::Count)
          anota(g, FormatoErrado(*f, soma, QString::fromStdString(m->FooterText(c)),
                                 coluna.FooterFormat));
      }
    }
  }
  return erros;
}

struct Janela {
  std::string titulo, dado;           // what it shows of its records, "" when nothing
  std::vector<std::string> formatos;  // its numbers not shown as the shared formatter gives them
};
struct Aberto {
  std::string classe;
  int resultado = -1;
  std::vector<Janela> janelas;
  std::vector<std::string> mensagens;  // what the host entry reports
};

class FormulariosMostramDados : public FormulariosDemo {
 protected:
  // Opens every form of `biblioteca` the list gives demo keys, on one fresh demo.
  std::vector<Aberto> AbreTodos(const char* biblioteca) {
    std::vector<Aberto> abertos;
    using ListaFn = void (*)(LinhaFn, void*);
    NaDemo(biblioteca, true, [&](const HostLibrary& library) -> Corpo {
      const auto lista = library.FindAs<ListaFn>("Ex_Host_Lista");
      const auto abrir = library.FindAs<AbrirFn>("Ex_Host_Abrir");
      return [&, lista, abrir] {
        if (lista == nullptr || abrir == nullptr) return 1;
        std::vector<std::string> linhas;
        lista(Guarda, &linhas);
        for (const std::string& linha : linhas) {
          const std::string classe = linha.substr(0, linha.find('\t'));
          const FormDemo* demo = FormDemoDe(classe);
          if (demo == nullptr || demo->Chaves == nullptr) continue;
          Aberto a;
          a.classe = classe;
          const QStringList chaves = QString(demo->Chaves).split(' ', Qt::SkipEmptyParts);
          std::vector<std::string> textos;
          for (const QString& c : chaves) textos.push_back(c.toStdString());
          std::vector<const char*> argumentos;
          for (const std::string& t : textos) argumentos.push_back(t.c_str());
          ui::ModalRunner runner;
          runner.SetFallback([&a](QWidget* w) {
            a.janelas.push_back({w->windowTitle().toStdString(), DadoMostrado(w).toStdString(),
                                 FormatosErrados(w)});
            QPointer<QWidget> vivo(w);
            ui::CloseWindow(w);
            if (vivo && vivo->isVisible()) vivo->hide();
          });
          a.resultado = abrir(classe.c_str(), argumentos.data(),
                              static_cast<int>(argumentos.size()), Guarda, &a.mensagens);
          runner.HandleOpenWindows();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          abertos.push_back(a);
        }
        return 0;
      };
    });
    return abertos;
  }
  void Confere(const char* biblioteca) {
    const std::vector<Aberto> abertos = AbreTodos(biblioteca);
    EXPECT_FALSE(abertos.empty());
    for (const Aberto& a : abertos) {
      SCOPED_TRACE(a.classe);
      EXPECT_EQ(a.resultado, 0) << (a.mensagens.empty() ? "" : a.mensagens.front());
      ASSERT_FALSE(a.janelas.empty());
      // The form's window, or a window it opens first (a question before it), shows data.
      std::string dado, titulos;
      for (const Janela& j : a.janelas) {
        titulos += " \"" + j.titulo + "\"";
        if (dado.empty()) dado = j.dado;
      }
      if (FormDemoDe(a.classe)->SemDados == nullptr) {
        EXPECT_FALSE(dado.empty()) << titulos << " show no data";
      }
      for (const Janela& j : a.janelas)
        for (const std::string& erro : j.formatos) ADD_FAILURE() << j.titulo << ": " << erro;
    }
  }
};

TEST_F(FormulariosMostramDados, Vendrix) {
  Confere("Vendrix");
}
TEST_F(FormulariosMostramDados, Finarel) {
  Confere("Finarel");
}
TEST_F(FormulariosMostramDados, Bancora) {
  Confere("Bancora");
}

}  // namespace
}  // namespace kapro::host
