// erp-host imprimir DB LIBRARY EXPORT (--devolucoes ID... [--propriedade ID] |
//                   --avulsas ID... [--propriedade ID] | --notas ID... [--numero-inicial N] |
//                   --boletos TITULO... --primeiro-numero N | --certificados ID... |
//                   --duplicatas ID...)
//                   (--texto FILE | --escp FILE | --preview) [--user NAME]
#include <sys/stat.h>

#include <QGuiApplication>
#include <QInputDialog>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>

#include "core/format.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "framework/db/clausula_in.h"
#include "host/commands.h"
#include "host/imprimir_avulsas.h"
#include "host/imprimir_boletos.h"
#include "host/imprimir_notas.h"
#include "host/library.h"
#include "host/sem_tela.h"
#include "libs/shared/exports_tipos.h"
#include "platform/print/escp.h"
#include "platform/print/plain_text.h"
#include "platform/print/system_services.h"
#include "platform/print/text_printer.h"
#include "platform/ui/modal.h"
#include "prints/returns/chamador.h"

namespace kapro::host {
namespace {

enum class Saida { Texto, EscP, Preview };

// A document without a printed character: what a layout closes when none of the listed
// documents is one it prints.
bool EmBranco(const print::TextDocument& document) {
  for (char c : print::RenderPlainText(document))
    if (c != ' ' && c != '\n' && c != '\r' && c != '\f') return false;
  return true;
}

// The keys listed that name no row of `sql` (one bound key), each reported on `err`.
bool Existem(db::Connection& conn, const char* sql, const std::vector<double>& ids,
             const char* documento, std::ostream& err) {
  bool todas = true;
  for (double id : ids)
    if (conn.SelectValue(sql, {Variant(id)}).IsNull()) {
      err << "erp-host: não há " << documento << " " << FloatToStr(id) << "\n";
      todas = false;
    }
  return todas;
}

const char* const kSqlDevolucao =
    "SELECT 1 FROM KAPRO_VEN.DEVOLUCAO_CLIENTE WHERE ID_DEVOLUCAO_CLIENTE = :ID";
const char* const kSqlAvulsa =
    "SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :ID AND ORIGEM = 'M'";

// A file as it stands, without following a link: none, or its inode, time and size.
struct Estado {
  bool existe = false;
  ino_t inode = 0;
  int64_t segundos = 0, nanos = 0;
  off_t tamanho = 0;
  bool operator==(const Estado&) const = default;
};

Estado EstadoDe(const std::filesystem::path& caminho) {
  struct stat st {};
  if (::lstat(caminho.c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}

// The return list form as the host shows it: the returns chosen, the first under the cursor, a
// user who confirms the print dialog.
class ListaDevolucoes : public TF_Devolucao_Nota_Saida {
 public:
  ListaDevolucoes(double atual, double propriedade) : atual_(atual), propriedade_(propriedade) {}
  double DevolucaoAtual() const override { return atual_; }
  bool ExecutaPrintDialog() override { return true; }
  double IdPropriedade() const override { return propriedade_; }

 private:
  double atual_;
  double propriedade_;
};

// The document goes to the file as plain text or ESC/P bytes.
class Arquivo : public print::TextDevice {
 public:
  Arquivo(std::filesystem::path caminho, Saida saida, int& documentos)
      : caminho_(std::move(caminho)), saida_(saida), documentos_(documentos) {}
  // The jobs of one run follow each other in the file (a duplicata layout prints one a title).
  void Output(const print::TextDocument& document) override {
    if (EmBranco(document)) return;
    const std::string bytes =
        saida_ == Saida::Texto ? print::RenderPlainText(document) : print::EncodeEscP(document);
    if (documentos_ == 0)
      WriteFileBytes(caminho_, bytes);
    else
      AppendFileBytes(caminho_, saida_ == Saida::Texto ? "\f\n" + bytes : bytes);
    ++documentos_;
  }

 private:
  std::filesystem::path caminho_;
  Saida saida_;
  int& documentos_;
};

// The preview window, counting the documents it shows that carry text.
class Mostrado : public print::TextDevice {
 public:
  Mostrado(std::unique_ptr<print::TextDevice> janela, int& documentos)
      : janela_(std::move(janela)), documentos_(documentos) {}
  void Output(const print::TextDocument& document) override {
    if (!EmBranco(document)) ++documentos_;
    janela_->Output(document);
  }

 private:
  std::unique_ptr<print::TextDevice> janela_;
  int& documentos_;
};

// The printer of the return list form: its set-up confirmed as it stands (with the preview
// chosen under --preview, so that a layout numbers and marks nothing), its pages to the file
// or the preview.
class Impressora : public print::TextPrinterServices {
 public:
  Impressora(std::filesystem::path caminho, Saida saida)
      : caminho_(std::move(caminho)), saida_(saida) {}
  bool Setup(print::SetupChoice& choice) override {
    if (saida_ == Saida::Preview) choice.preview = true;
    return true;
  }
  std::unique_ptr<print::TextDevice> Printer(const std::string&, int,
                                             const std::string& titulo) override {
    if (saida_ == Saida::Preview)
      return std::make_unique<Mostrado>(sistema_.Preview({titulo, print::TBotaoPreview::Invisivel},
                                                         [](const print::TextDocument&) {}),
                                        documentos);
    return std::make_unique<Arquivo>(caminho_, saida_, documentos);
  }
  // A layout that shows its pages first: the preview when asked for, else the user who looks
  // at them prints them.
  std::unique_ptr<print::TextDevice> Preview(
      const print::PreviewOptions& options,
      std::function<void(const print::TextDocument&)> print) override {
    if (saida_ != Saida::Preview) return std::make_unique<Arquivo>(caminho_, saida_, documentos);
    return std::make_unique<Mostrado>(sistema_.Preview(options, std::move(print)), documentos);
  }
  int documentos = 0;

 private:
  std::filesystem::path caminho_;
  Saida saida_;
  print::SystemTextPrinterServices sistema_;
};

}  // namespace

int Imprimir(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  std::vector<double> devolucoes;
  std::vector<double> notas;
  std::vector<double> avulsas;
  std::vector<double> boletos;
  std::vector<double> certificados;
  std::vector<double> duplicatas;
  std::optional<double> numeroInicial;
  std::optional<double> primeiroNumero;
  double propriedade = 0;
  std::optional<Saida> saida;
  std::filesystem::path arquivo;
  auto numero = [](const std::string& texto, const char* opcao) {
    double valor = 0;
    if (!TryStrToFloat(texto, valor) || valor <= 0)
      throw UsageError(std::string(opcao) + " recebe chaves (números): " + texto);
    return valor;
  };
  auto escolhe = [&](Saida s) {
    if (saida) throw UsageError("imprimir recebe uma só de --texto, --escp e --preview");
    saida = s;
  };
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--devolucoes") {
      while (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0)
        devolucoes.push_back(numero(args[++k], "--devolucoes"));
    } else if (a == "--notas") {
      while (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0)
        notas.push_back(numero(args[++k], "--notas"));
    } else if (a == "--avulsas") {
      while (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0)
        avulsas.push_back(numero(args[++k], "--avulsas"));
    } else if (a == "--boletos") {
      while (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0)
        boletos.push_back(numero(args[++k], "--boletos"));
    } else if (a == "--duplicatas") {
      while (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0)
        duplicatas.push_back(numero(args[++k], "--duplicatas"));
    } else if (a == "--certificados") {
      while (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0)
        certificados.push_back(numero(args[++k], "--certificados"));
    } else if (a == "--primeiro-numero") {
      primeiroNumero = numero(value(), "--primeiro-numero");
    } else if (a == "--numero-inicial") {
      numeroInicial = numero(value(), "--numero-inicial");
    } else if (a == "--propriedade") {
      propriedade = numero(value(), "--propriedade");
    } else if (a == "--texto") {
      escolhe(Saida::Texto);
      arquivo = std::filesystem::absolute(value());
    } else if (a == "--escp") {
      escolhe(Saida::EscP);
      arquivo = std::filesystem::absolute(value());
    } else if (a == "--preview") {
      escolhe(Saida::Preview);
    } else if (a == "--user") {
      o.session.user = value();
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("opção desconhecida para imprimir: " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 3) throw UsageError("imprimir recebe DB BIBLIOTECA EXPORTACAO");
  if (!devolucoes.empty() + !notas.empty() + !avulsas.empty() + !boletos.empty() +
          !certificados.empty() + !duplicatas.empty() !=
      1)
    throw UsageError(
        "imprimir precisa de uma só de --devolucoes ID..., --avulsas ID..., --notas ID..., "
        "--boletos TITULO..., --certificados ID... e --duplicatas ID...");
  if (!boletos.empty() != primeiroNumero.has_value())
    throw UsageError("imprimir recebe --primeiro-numero N somente com --boletos TITULO...");
  if (!saida) throw UsageError("imprimir precisa de --texto ARQUIVO, --escp ARQUIVO ou --preview");
  SemTela(o, positional[0], positional[1].c_str());
  o.offscreen = *saida != Saida::Preview;

  using ExportaFn = void (*)(TF_Devolucao_Nota_Saida*, print::TRDprint*);
  using CertificadoFn = int (*)(const char*, const double*, int, print::TRDprint*);
  using TipoFn = int (*)(const char*);
  return NaBiblioteca(o, [&](const HostLibrary& library, db::Connection& sessao) -> Corpo {
    if (!library.Find(positional[2]))
      throw UsageError("exportação não encontrada em " + library.Path() + ": " + positional[2]);
    // The export is called with the arguments of the option's kind: one of another kind is
    // refused before anything runs.
    if (certificados.empty()) {
      const auto tipo = library.FindAs<TipoFn>("Ex_Host_TipoImpressao");
      if (!tipo) throw UsageError(library.Path() + " não exporta Ex_Host_TipoImpressao");
      const auto [esperado, documento] =
          !devolucoes.empty()   ? std::pair(TipoImpressao::Devolucao, "nota de devolução")
          : !avulsas.empty()    ? std::pair(TipoImpressao::NotaAvulsa, "nota avulsa")
          : !notas.empty()      ? std::pair(TipoImpressao::NotaSaida, "nota de saída")
          : !duplicatas.empty() ? std::pair(TipoImpressao::Duplicata, "duplicata")
                                : std::pair(TipoImpressao::Boleto, "boleto");
      if (tipo(positional[2].c_str()) != static_cast<int>(esperado))
        throw UsageError(positional[2] + " não é impressão de " + documento);
    }
    const auto certificado = library.FindAs<CertificadoFn>("Ex_Host_Certificado");
    if (!certificados.empty() && !certificado)
      throw UsageError(library.Path() + " não exporta Ex_Host_Certificado");
    return [&, certificado] {
      auto impressora = std::make_shared<Impressora>(arquivo, *saida);
      print::TRDprint rd(impressora);
      // A layout that writes its own printer file (Filcor) sends it to the port: the output.
      if (*saida != Saida::Preview) rd.PortaComunicacao = arquivo.string();
      // The output's file is left as it stands until the run writes it (a refused run leaves
      // it): a file written goes in place through a temporary, so it is another file.
      const Estado antes = EstadoDe(arquivo);
      // A preview is chosen before the layout runs: it shows the pages and writes nothing.
      if (*saida == Saida::Preview) rd.OpcoesPreview.Preview = true;
      ListaDevolucoes lista(devolucoes.empty() ? 0 : devolucoes.front(), propriedade);
      std::unique_ptr<NotasFaturadas> faturadas;
      if (!Existem(sessao, kSqlDevolucao, devolucoes, "nota de devolução", err) ||
          !Existem(sessao, kSqlAvulsa, avulsas, "nota avulsa", err) ||
          !Existem(sessao, kSqlAvulsa, certificados, "nota avulsa", err))
        return 1;
      if (!devolucoes.empty()) {
        LimpaClausulaIn(sessao, 0);
        for (double id : devolucoes) InsereClausulaIn(sessao, 0, Variant(id));
      } else if (!notas.empty()) {
        faturadas = std::make_unique<NotasFaturadas>(sessao, impressora, notas.front());
        if (!PreparaNotas(sessao, *faturadas, notas, numeroInicial, err)) return 1;
      } else if (!duplicatas.empty()) {
        faturadas = std::make_unique<NotasFaturadas>(sessao, impressora, duplicatas.front());
        if (!PreparaDuplicatas(sessao, *faturadas, duplicatas, err)) return 1;
        // The text-file layouts send their file to the duplicata printer's port: the output.
        if (*saida != Saida::Preview) faturadas->RDPrintDup().PortaComunicacao = arquivo.string();
      }
      if (faturadas && *saida == Saida::Preview) {
        for (int c = 0; c <= 4; ++c) faturadas->Componente(c).OpcoesPreview.Preview = true;
        faturadas->RDPrintDup().OpcoesPreview.Preview = true;
      }
      // What the layout shows (its messages, an error) is reported and closed.
      ui::ModalRunner runner;
      std::vector<std::string> mensagens;
      // An input box is answered with the value it offers, as the user who confirms it.
      runner.SetFallback([&mensagens](QWidget* janela) {
        if (auto* pergunta = qobject_cast<QInputDialog*>(janela)) {
          pergunta->accept();
          return;
        }
        mensagens.push_back(TextoDaJanela(janela));
        ui::CloseWindow(janela);
      });
      // A person looks at the preview on a display; without one it is closed like the rest.
      if (*saida == Saida::Preview && QGuiApplication::platformName() != "offscreen")
        runner.SetFallback([](QWidget*) {});
      if (faturadas)
        library.FindAs<ExportaNotaSaida>(positional[2])(faturadas.get());
      else if (!certificados.empty()) {
        if (certificado(positional[2].c_str(), certificados.data(),
                        static_cast<int>(certificados.size()), &rd) == 2) {
          err << "erp-host: " << positional[2]
              << " não é impressão de certificado sanitário nem de guia de trânsito\n";
          return 1;
        }
      } else if (!boletos.empty()) {
        if (!ImprimeBoletos(library.FindAs<ExportaBoleto>(positional[2]), sessao, boletos,
                            *primeiroNumero, rd, err))
          return 1;
      } else if (!avulsas.empty())
        ImprimeAvulsas(library.FindAs<ExportaAvulsa>(positional[2]), sessao, avulsas, propriedade,
                       rd);
      else
        library.FindAs<ExportaFn>(positional[2])(&lista, &rd);
      for (const std::string& m : mensagens) err << "erp-host: " << QuebrasDeLinha(m) << "\n";
      // Blank pages and an empty printer file are nothing printed.
      const Estado depois = EstadoDe(arquivo);
      const bool vazio = !depois.existe || depois == antes || depois.tamanho == 0;
      if (impressora->documentos == 0 && vazio) {
        err << "erp-host: nada foi impresso\n";
        return 1;
      }
      if (*saida != Saida::Preview) out << arquivo.string() << "\n";
      return 0;
    };
  });
}

}  // namespace kapro::host
