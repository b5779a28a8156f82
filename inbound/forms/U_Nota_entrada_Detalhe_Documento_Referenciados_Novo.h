#pragma once
// "Detalhes Documentos Relacionados": one related document of an inbound invoice, edited on
// the detail form's q_DocumentosRelacionados: an inbound invoice by CNPJ and number, an
// outgoing invoice or a whole load list, or a CT-e. The pages shown follow the invoice's kind.
#include <optional>
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "inbound/documentos_relacionados.h"
#include "platform/data/data_source.h"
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
  ui::TabSheet *ts_nota_entrada, *ts_nota_saida, *TabCTe;
  ui::DBEdit *edt_fornecedor_cliente_ne, *edt_numero_nota_ne, *DBEditValorRateio;
  ui::DBEdit *edt_romaneio_ns, *edt_numero_nota_ns, *edtNumeroCTe;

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

 private:
  data::DataSet& Doc();
  db::Connection& conn_;
  data::DataSource& documentos_;
  data::DataSet& nota_;
  std::optional<Variant> nota_entrada_relacionada, nota_saida_relacionada;
  std::string cgc_anterior, seq_anterior, rom_anterior, cte_anterior;
  bool mostrando_ = false;
};

}  // namespace kapro
