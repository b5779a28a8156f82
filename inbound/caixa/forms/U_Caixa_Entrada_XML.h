#pragma once
// The "Importação XML" page of the inbox: the documents addressed to the company without an
// inbound invoice, coloured by their legend, ticked by the user; the commands that download,
// import, register by hand and ignore them, and the result log.
#include <functional>
#include <string>

#include <QWidget>

#include "inbound/caixa/caixa_entrada.h"
#include "inbound/caixa/impressao_fiscal.h"
#include "inbound/nota_entrada.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

class QTextEdit;

namespace kapro {

class TF_Caixa_Entrada_XML : public QWidget {
 public:
  // `empresa` gives the company chosen in the inbox's company box (0 for "<Todas>").
  TF_Caixa_Entrada_XML(db::Connection& conn, QWidget* parent, std::function<double()> empresa);
  ~TF_Caixa_Entrada_XML() override;

  ui::Edit *cxDataInicial, *cxDataFinal;
  ui::CheckBox* cbExibiDocumentosImportacaoXmllgnorada;
  ui::SpeedButton *btnLocalizar, *b_importa_nota, *b_mde, *btnImportarManual, *btnIgnorarImportacao,
      *btnDesfazerIgnorarImportacao, *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao,
      *btnExportarXML, *btnArquivoRTM;
  ui::DBGrid* view_ImportacaoXml;
  QTextEdit* redtResultado;
  data::Query Q_ImportaXML;
  data::MemTable RxImportaXML;
  data::DataSource DS_ImportaXML{&RxImportaXML};
  // The fiscal components (not available unless a simulated one is configured).
  entrada::FabricaComponente Componentes = entrada::ComponentesDaInstalacao();
  entrada::caixa::FabricaImpressao Impressao = entrada::caixa::ImpressaoIndisponivel();
  // Handed to the import forms: the inbox's refresh after an import is saved.
  std::function<void(double)> AtualizaAposGravar;
  // The inbox's search bar as it stands (none by default).
  std::function<entrada::PesquisaCaixa()> Pesquisa = [] { return entrada::PesquisaCaixa(); };

  void btnLocalizarClick();
  void b_importa_notaClick();
  // "Manifestação": the ticked keys through the dialog "Manifestação do Destinatário".
  void b_mdeClick();
  void btnImportarManualClick();
  // The manifestation history of a key, as the "MDe" cell opens it.
  void MostraHistorico(const std::string& chave);
  void IgnoraImportacao(bool ignorar);
  // "Exportar XML em pasta local": the export form over the chosen company.
  void btnExportarXMLClick();
  // "Download DaNFe/DaCTe": the DANFE or DACTE of the ticked documents as PDF files in a chosen
  // folder, packed into one archive there when more than one authorised document is ticked.
  void ExportaDanfeDacte();
  // A tick of the current row next to a ticked row of the other kind is taken back.
  void ValidaEspecieSelecionada();
  // 1 ticks every row, 0 clears them, -1 inverts.
  void MarcaTodos(int marca);
  // "Exportar para Excel": the XML grid as a spreadsheet (only with rows).
  ui::SpeedButton* btnExportaExcel;
  void btnExportaExcelClick();
  void EscreveResultado(const std::string& texto, int cor);

 private:
  void Escreve(const entrada::caixa::TResultado& log);
  std::string CnpjEmpresa() const;

  db::Connection& conn_;
  std::function<double()> empresa_;
};

}  // namespace kapro
