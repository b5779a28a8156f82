#pragma once
// The older NF-e path: the selected invoices of one kind written into one text file of the
// issuer program's TXT import, each invoice's text archived in the database, and the invoices
// left out listed (TF_NFe_Msg). TF_NFe (" Nota Fiscal Eletrônica") shows the run's progress.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "servicos/nfe_texto.h"

class QProgressBar;
class QTableWidget;

namespace kapro {

// A selected invoice as the dialog of invoices without a file names it.
struct NotaSelecionadaNFe {
  std::string Chave;         // the invoice key as text
  std::string Nota;          // number, 9 digits
  std::string Serie;         // 3 digits
  std::string Destinatario;  // code " - " name, 40 characters
};

// The queries of one invoice kind. Each header row holds the layout's fields and
// SEQUENCIAL_NOTA, ID_NOTA_FISCAL, nNF and, for "F", SEQUENCIAL_ROMANEIO.
class FonteNFe {
 public:
  virtual ~FonteNFe() = default;
  virtual std::optional<NotaSelecionadaNFe> Selecionada(double chave) = 0;
  // The invoices whose keys are under list key 1, in the kind's order.
  virtual std::vector<LinhaNFe> Cabecalhos() = 0;
  virtual std::string ObservacoesExtras(const LinhaNFe& cabecalho) = 0;
  virtual std::vector<LinhaNFe> Referenciadas(const LinhaNFe& cabecalho) = 0;
  virtual std::vector<LinhaNFe> Itens(const LinhaNFe& cabecalho) = 0;
  virtual DuplicatasNFe Duplicatas(const LinhaNFe& cabecalho, const std::string& numero) = 0;
  // KAPRO.CONFIG_KAPRO's RECUPERA_IPI is 1.
  virtual bool RecuperaIPI() = 0;
};

// The queries of the kind, or an Exception naming a kind this system does not export.
std::unique_ptr<FonteNFe> CriaFonteNFe(db::Connection& conn, const std::string& tpnf);

// The company's NF-e parameters of the run (KAPRO_VEN.PARAMETROS).
struct ParametrosNFe {
  std::string Pasta, IP, Porta;
  int Ambiente = 0, TipoEmissor = 0, ImprimeConferencia = 0;
};
ParametrosNFe LeParametrosNFe(db::Connection& conn);
// "http://" + address + ":" + port + "/kapro-nfe/"; an address that is not a plain host name or
// IP, or a port that is not a number, raises Exception.
std::string EnderecoAplicacaoNFe(const ParametrosNFe& p);

struct ResultadoNFe {
  ParametrosNFe Parametros;
  int Exportadas = 0;             // invoices the header query returned
  int RegistrosNFe = 0;           // their records in KAPRO_NFE.NOTA_FISCAL
  std::vector<double> Registros;  // the records' ids
  std::string Arquivo;            // the file written (full path); empty when none
  // Rows of the dialog: "Nota: ", "Série: ", "Destinatário: " texts after the key.
  std::vector<std::array<std::string, 4>> NaoGeradas;
};

// The run without a screen. Archive rows and lists are written in one transaction that a
// failure rolls back, so a failed run leaves no archive row of its own.
class ExportacaoNFe {
 public:
  ExportacaoNFe(db::Connection& conn, FonteNFe& fonte, std::string tpnf)
      : conn_(conn), fonte_(fonte), tpnf_(std::move(tpnf)) {}
  ResultadoNFe Executa(const std::vector<double>& chaves, double nfini);

  // Each exported invoice, after it is counted.
  std::function<void()> Avanca;
  // The phases: 1 reading the invoices, 2 building the texts, 3 writing the file.
  std::function<void(int fase)> Fase;

 private:
  void Arquiva(const std::string& chave, const std::string& texto);

  db::Connection& conn_;
  FonteNFe& fonte_;
  std::string tpnf_;
};

using TNronf = std::array<int, 200>;

class TF_NFe_Msg : public ui::Form {
 public:
  explicit TF_NFe_Msg(QWidget* owner = nullptr);
  ~TF_NFe_Msg() override;
  void preencher_grid(const std::vector<std::array<std::string, 4>>& mtx_nota, int mtx_linha);
  void BitBtn_OkClick();
  void BitBtn_DicaClick();

  QTableWidget* StringGrid1;
  ui::Button *BitBtn_Ok, *BitBtn_Dica;
  ui::Panel* PanelDica;
  ui::Memo* MemoDica;
};

class TF_NFe : public ui::Form {
 public:
  explicit TF_NFe(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_NFe() override;

  // The run for the first `count` keys of `nronf`; failures are raised. The form is closed
  // at the end; the caller releases it.
  void gerarNFe(TNronf& nronf, int count, const std::string& tpnf, double nfini, int funcaoEmissor);

  QProgressBar* GaugeProgressao;
  ui::Label *lblBuscandoNFs, *lblMontandoNFe, *lblGravandoNFe;
  // Opens the NF-e web application in the browser (the desktop's by default).
  std::function<bool(const std::string& endereco)> AbreEndereco;

 private:
  void Destaca(ui::Label* label, bool negrito);

  db::Connection& conn_;
};

// The callers' run: TF_NFe owned by `owner`, shown, `gerarNFe` over `notas` and released. More
// invoices than TNronf holds raise Exception before anything is exported.
void GeraNFeNotas(db::Connection& conn, const std::vector<double>& notas, const std::string& tpnf,
                  double nfini, int funcaoEmissor, QWidget* owner);

}  // namespace kapro
