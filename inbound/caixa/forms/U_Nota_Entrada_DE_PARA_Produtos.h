#pragma once
// "Importação de XML": an NF-e 2.00 or CT-e 1.04 turned into an inbound invoice. The XML-data
// form hands over the document (ExecutaWS) and shows the form; the entry category loads and
// maps the lines; the user completes the PARA columns, the titles of a CT-e and the purchase
// orders; the save writes everything in one transaction.
#include <string>

#include "framework/forms/C_Global_Form.h"
#include "inbound/caixa/forms/relatorio_divergencia_xml.h"
#include "inbound/importacao/primeira_geracao.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_DE_PARA_Produtos : public TF_Global_Form {
 public:
  explicit TF_Nota_Entrada_DE_PARA_Produtos(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_DE_PARA_Produtos() override;

  // Set by the caller before ExecutaWS.
  double CodigoEmpresa = 0;
  std::string ChaveNFe;
  bool CTe = false;
  // The saved invoice, 0 until the save.
  double SequenceNotaEntradaImportacao = 0;

  ui::SpeedButton *B_Novo, *B_Grava, *B_Sair, *btnPreview, *b_Pesquisa, *B_OrdemCompra, *B_LimpaOC,
      *sbInserirTitulo, *sbExcluirTitulo;
  ui::Label *L_Documento, *L_Remetente, *L_Valor, *lblCategoria;
  ui::Edit *edt_DataEmi, *edt_Data, *edt_CategoriaEntrada;
  ui::Memo* Memo_OrdemCompra;
  ui::DBGrid *cxGrid1, *cxGrid2, *cxGridDocumentos, *cxGridItensCompra;
  ui::PageControl* pgcItens;
  ui::GroupBox *gbTitulos, *gbDocumentos;
  data::MemTable RxMemoryData, RxMTitulos, RxMemoryDocRelacionados;
  data::Query qryItensCompra;
  data::DataSource DataSource{&RxMemoryData}, DS_Titulos{&RxMTitulos},
      DS_Documentos{&RxMemoryDocRelacionados}, DS_ItensCompra{&qryItensCompra};

  // Binds the document: the recipient, the emitter, the taker of a CT-e.
  void ExecutaWS(const std::string& xml);
  // The show without a window: header, titles and related documents.
  void FormShow();
  void edt_CategoriaEntradaExit();
  void b_PesquisaClick();
  TF_Rel_DivergenciaXml Divergencias;
  // "&Imprimir Divergencias" (hidden; the Insert key): today's divergences of the XML imports.
  void B_NovoClick();
  void B_GravaClick();
  void sbInserirTituloClick();
  void sbExcluirTituloClick();
  void B_OrdemCompraClick();
  void B_LimpaOCClick();
  // The "Itens Compra" tab from the listed orders.
  void carregaItensCompra();
  void btnPreviewClick();
  // The search of the grid's current PARA column (F3 or the column's button).
  void PesquisaColuna();

  entrada::importacao::primeira::TImportacao& Importacao() { return imp_; }

 private:
  void MostraItens();
  void MostraTitulos();
  void LeGrades();
  void LinhaMudou(data::Field& campo);
  std::string Pesquisa(const std::string& sql, int resultado = 1);

  db::Connection& conn_;
  entrada::importacao::primeira::TImportacao imp_;
  bool carregando_ = false;
};

}  // namespace kapro
