#pragma once
// "Detalhes Documentos Relacionados": one related document of an inbound invoice, edited on
// the detail form's q_DocumentosRelacionados: an inbound invoice by CNPJ and number, an
// outgoing invoice or a whole load list, the producer note of a cattle reception, a producer
// note typed in, or a CT-e. The pages shown follow the invoice's kind.
#include <optional>
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "inbound/documentos_relacionados.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo : public TF_DetailGrid5 {
 public:
  // `documentos` is the related-document list, `nota` the invoice's header row.
  TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(db::Connection& conn,
                                                       data::DataSource& documentos,
                                                       data::DataSet& nota,
                                                       QWidget* owner = nullptr);
  ~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo() override { DestroyControls(); }

  ui::PageControl* pc_Notas;
  ui::TabSheet *ts_nota_entrada, *ts_nota_saida, *TabNFP, *TabNP, *TabCTe;
  ui::DBEdit *edt_fornecedor_cliente_ne, *edt_numero_nota_ne, *DBEditValorRateio;
  ui::DBEdit *edt_romaneio_ns, *edt_numero_nota_ns, *edtNumeroCTe;
  ui::DBEdit *edtforn, *EDTnfp, *edtRecebimento;
  ui::DBLookupComboBox* DBLookupComboBox1;
  ui::DBComboBox* cbEspecieNP;
  ui::DBEdit *DBEdit10ChaveAcesso, *DBEdit1, *DBEdit8, *DBEdit2, *DBEdit3, *edtDataEmissaoNP;
  ui::SpeedButton *b_fornecedor_cliente_ne, *b_numero_nota_ne, *b_romaneio_ns, *b_numero_nota_ns;
  ui::SpeedButton *B_FORN, *BT_NFP, *b_recebimento, *SpeedButton3, *SpeedButton12, *spbBuscaCTe;
  ui::Label* lblEmpresa;
  data::Query Q_modeloDocumentoFiscal;
  data::DataSource DS_modeloDocumentoFiscal{&Q_modeloDocumentoFiscal};

  // What the checks before the row is stored read (the page and the keys found).
  entrada::DialogoDocumento Estado();
  // The load list was related whole: the dialog ends once the save returns.
  bool RomaneioInteiro = false;

  void FormShow() override;
  void B_GravaClick() override;
  void pc_NotasChange();
  void limparCampos();
  void edt_fornecedor_cliente_neExit();
  void edt_numero_nota_neExit();
  void edt_romaneio_nsExit();
  void edt_numero_nota_nsExit();
  void edtNumeroCTeExit();
  void edtfornExit();
  void EDTnfpExit();
  void edtRecebimentoExit();
  void DBLookupComboBox1CloseUp();
  void DBEdit2Exit();
  void DBEdit3Exit();
  // The searches: the picked value into the box's column, then the box's exit; a cancelled
  // search empties the box.
  void b_fornecedor_cliente_neClick();
  void b_numero_nota_neClick();
  void b_romaneio_nsClick();
  void b_numero_nota_nsClick();
  void B_FORNClick();
  void BT_NFPClick();
  void b_recebimentoClick();
  void SpeedButton3Click();
  void SpeedButton12Click();
  void spbBuscaCTeClick();

 private:
  data::DataSet& Doc();
  // b_pesquisaClick: the search over `sql` with `parametros` bound; the value picked (already
  // in the box's column), or Null after the box was emptied.
  Variant b_pesquisaClick(ui::DBEdit* caixa, const std::string& sql,
                          std::initializer_list<std::pair<const char*, Variant>> parametros,
                          int coluna);
  Variant NotaAtual() const;
  db::Connection& conn_;
  data::DataSource& documentos_;
  data::DataSet& nota_;
  std::optional<Variant> nota_entrada_relacionada, nota_saida_relacionada;
  Variant resultado_;
  std::string cgc_anterior, seq_anterior, rom_anterior, cte_anterior;
  double vPecuaristaOld = 0;
  bool mostrando_ = false;
};

}  // namespace kapro
