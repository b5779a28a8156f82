/*
 * Shows one toll voucher in six edits bound straight to the current row of the caller's data
 * source, so the dialog keeps no copy of the values and leaves saving to the inherited detail
 * form.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_RomaneioValePedagio.h"

#include "platform/ui/layout.h"

namespace kapro {

TF_Faturamento_Detalhe_RomaneioValePedagio::TF_Faturamento_Detalhe_RomaneioValePedagio(
    data::DataSource& vales, QWidget* owner)
    : TF_DetailGrid5(owner) {
  setObjectName("F_Faturamento_Detalhe_RomaneioValePedagio");
  SetCaption("Detalhes CT-e Vale Pedagio");
  // The inherited controls for a new row are hidden, which keeps the dialog on the voucher it was
  // opened for.
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  auto edita = [&](const char* nome, const char* campo) {
    auto* e = new ui::DBEdit(nome, Client());
    e->SetDataSource(&vales);
    e->SetDataField(campo);
    return e;
  };
  edtCnpjFornecedor = edita("edtCnpjFornecedor", "FORNECEDOR_CNPJ");
  edtNumeroComprovante = edita("edtNumeroComprovante", "NUM_COMPROVANTE");
  edtCnpjResponsavelPagamento = edita("edtCnpjResponsavelPagamento", "RESPONSAVEL_CNPJ");
  edtValorValePedagio = edita("edtValorValePedagio", "VALOR");
  // Type and vehicle combination are plain edits with no list behind them, so their codes are
  // typed as they are stored.
  lcbTipo = edita("lcbTipo", "TIPO");
  lcbCombinacaoVeicular = edita("lcbCombinacaoVeicular", "COMBINACAO_VEICULAR");
  ui::Lay(
      Client(),
      ui::Fields(
          {{"lblCnpjFornecedor", "CNPJ Fornecedor", {ui::Chars(edtCnpjFornecedor, 18)}},
           {"lblNumeroComprovante", "Número Comprovante", {ui::Chars(edtNumeroComprovante, 18)}},
           {"lblCnpjResponsavel",
            "CNPJ Responsável Pagamento",
            {ui::Chars(edtCnpjResponsavelPagamento, 18)}},
           {"lblValorValePedagio", "Valor Vale Pedágio", {ui::Chars(edtValorValePedagio, 12)}},
           {"lblTipo", "Tipo", {ui::Chars(lcbTipo, 4)}},
           {"lblCombinacao", "Combinação Veicular", {ui::Chars(lcbCombinacaoVeicular, 4)}}}));
  // Assigned last because it copies a pointer that exists only once the edits are created.
  FirstTabField = edtCnpjFornecedor;
}

}  // namespace kapro
