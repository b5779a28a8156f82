#pragma once
// "Parâmetros de Impressão do Certificado / Guia": the print parameters of the sanitary
// certificate or the animal-product transit guide of one standalone invoice, the page of the
// text printer set for the layout in use, and the call of the routine the configuration names
// (imprime_certificado_inspecao, imprime_guia_transito). The routine reads this form's data
// sets, parameter controls and shared fields, prints into RDprint1's open job and returns; the
// form then closes the job (printed, or shown in the preview).
#include <memory>
#include <string>

#include "framework/app/rotinas_configuradas.h"
#include "framework/reports/C_Print_Form.h"
#include "platform/data/query.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"

class QTimeEdit;

namespace kapro {

// The invoice to certify as the standalone-invoice list has it current: the list's company,
// the invoice key and its number.
struct NotaCertificado {
  double empresa = 0;
  double sequencial = 0;
  double numero = 0;
};

// The invoice by its key: its company and number; "Nota fiscal de saída não encontrada." when
// there is none.
NotaCertificado NotaDaChave(db::Connection& conn, double sequencial);

class TF_Rel_Nota_Avulsa_Certificado_Inspecao : public TF_Print_Form {
  std::unique_ptr<print::TRDprint> propria_;  // the form's own printer, unless it was given one

 public:
  TF_Rel_Nota_Avulsa_Certificado_Inspecao(
      db::Connection& conn, NotaCertificado nota, QWidget* owner = nullptr,
      std::shared_ptr<print::TextPrinterServices> impressora = print::DefaultTextPrinterServices());
  // Printing through the caller's printer.
  TF_Rel_Nota_Avulsa_Certificado_Inspecao(db::Connection& conn, NotaCertificado nota,
                                          print::TRDprint& impressora, QWidget* owner = nullptr);
  ~TF_Rel_Nota_Avulsa_Certificado_Inspecao() override;

  void FormShow() override;
  // "&Visualiza" (preview) and "&Imprime": the configured routine of the chosen kind.
  void B_VisualizaClick(ui::SpeedButton* sender);
  // The document of kind `tipo` (0 the transit guide, 1 the certificate) through the routine
  // named `rotina`: the invoice's rows, the routine's page, the job opened, the routine, the job
  // closed. No rows: the message and the silent abort.
  void Imprime(int tipo, bool preview, const std::string& rotina);

  // Consignee and destination of the current row; decides ImprimeDiversos once per form.
  void VerificaDiversos();
  // The text without its leading and trailing blanks and control characters.
  static std::string Apara(std::string_view texto);
  // The line with the carriage returns and line feeds inside its trimmed length made blanks.
  static std::string RemoveChar(const std::string& Line);
  // COMESTIVEL of the first product of the invoice (0 when empty); none: the message and the
  // silent abort.
  int VerificaProdutoComestivelNaoComestivel();

  // The closing blocks the layouts call: the Ferlux certificate's (two placements by the
  // billing method), the Yrcano certificate's and guide's (one block).
  void ImprimeTotaisCertificadoSanitario();
  void ImprimeTotaisCertificadoSanitarioYrcano();
  void ImprimeTotaisGuiaTransitoYrcano();
  // The Ventrel guide's (two placements by the billing method) and the Astrel guide's.
  void ImprimeTotaisGuiaTransitoVentrel();
  void ImprimeTotaisGuiaTransitoAstrel();

  db::Connection& Conexao() const { return conn_; }
  const NotaCertificado& Nota() const { return nota_; }

  data::Query Q_Relatorio, Q_Verifica_Imprime_Dados, Q_Parametro_Impressao;
  print::TRDprint& RDprint1;

  ui::RadioGroup* rgTipoDocumento;
  ui::Edit *edSerie, *edGrau1, *edGrau2, *edVias, *edNumeroLacre, *edtEstabelecimentoOrigem,
      *edMeioTransporte, *edPlaca, *EdtSif;
  ui::Label* lblSif;
  QTimeEdit* RadiveDateTimeEdit3;
  ui::Memo* Memo1;

  double Total_Quantidade = 0, Total_Peso = 0, Total_Formulario_Qtde = 0, Total_Formulario_Peso = 0;
  std::string Consignatario_Ini, Destino_Ini, Consignatario_Fim, Destino_Fim;
  bool ImprimeDiversos = false, ChecouDiversos = false;
  int layout_comestivel = 0;
  int Col = 0;

  // The parameter controls as the routines read them.
  // Memo1's text with its line breaks as CR LF; Observacao without blanks and control characters
  // at its ends.
  std::string TextoObservacao() const;
  std::string Observacao() const { return Apara(TextoObservacao()); }
  int Vias() const;           // edVias, 0 when not a number
  double HoraLacre() const;   // the seal time as a fraction of a day; 0 when none
  bool ImprimeDados() const;  // IMPRIME_DADOS_CERTIFICADO is 1

 private:
  void ImprimeRotina(const std::string& nome, TipoRotina tipo);
  // The closing blocks' item at a line and column (shifted by Col), the report's column, an
  // edit's text.
  void ImpBloco(int linha, int coluna, const std::string& texto,
                print::TFonte fonte = print::TTipoFonte::comp17);
  std::string CampoRelatorio(const char* coluna) const;
  static std::string TextoEdit(const QLineEdit* e);
  db::Connection& conn_;
  NotaCertificado nota_;
};

// The certificate and transit-guide routines: a reference to the variable holding the form.
using RotinaCertificado =
    void (*)(TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao);

}  // namespace kapro
