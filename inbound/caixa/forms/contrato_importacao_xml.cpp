/*
 * Keeps the contract and instalment edits of the import form in step with the row `contrato_`. The
 * handlers go through ComContrato, which copies the edits into the row, runs the handler's step on
 * it, posts it and writes the result back to the edits. What is displayed afterwards is therefore
 * what the row holds, and a choice made in a search window continues into the exit handler of its
 * edit.
 */
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <QShortcut>
#include <algorithm>
#include <tuple>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/caixa/caixa_entrada.h"
#include "inbound/caixa/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "inbound/caixa/forms/danfe_servidor.h"
#include "inbound/caixa/forms/formularios_caixa.h"
#include "inbound/caixa/forms/grade_caixa.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/importacao/primeira_geracao.h"
#include "inbound/importacao/secoes_importacao.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using caixa::Aviso;

}  // namespace

// `passo` gets the row in edit state with the current edits already in it, and must leave it so,
// because Post follows here.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ComContrato(
    const std::function<void(data::DataSet&)>& passo) {
  data::DataSet& c = contrato_;
  // Row to form: a null column empties its edit. NumeroTitulo and SeqTituloPagar are refreshed in
  // the same pass, where a null title becomes 0.
  const auto mostra = [this, &c] {
    const auto texto = [&c](const char* campo) {
      const data::Field& f = c.FieldByName(campo);
      return f.IsNull() ? std::string() : f.AsString();
    };
    const data::Field& contrato = c.FieldByName("ID_CONTRATO");
    edtContrato->SetText(contrato.IsNull() ? "" : FormatFloat("0", contrato.AsFloat()));
    txtContrato->setText(QString::fromStdString(texto("DESCRICAO_CONTRATO")));
    NumeroTitulo = texto("NUMERO_TITULO");
    edtParcela->SetText(NumeroTitulo);
    const data::Field& valor = c.FieldByName("VALOR_TITULO");
    txtValor->setText(
        QString::fromStdString(valor.IsNull() ? "" : FormatFloat(",0.00", valor.AsFloat())));
    const data::Field& vencimento = c.FieldByName("VENCIMENTO_PARCELA");
    edtDataVencimento->SetText(
        vencimento.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", vencimento.AsDateTime()));
    const data::Field& titulo = c.FieldByName("SEQUENCIAL_TITULO_PAGAR");
    SeqTituloPagar = titulo.IsNull() ? 0 : titulo.AsFloat();
  };
  // Codes of 0 or below count as "none" and are stored as null.
  const auto numeroOuNulo = [&c](const char* campo, double v) {
    if (v > 0)
      c.FieldByName(campo).SetAsFloat(v);
    else
      c.FieldByName(campo).Clear();
  };
  c.Edit();
  numeroOuNulo("CODIGO_FORNECEDOR", imp_.codFornec);
  const double contrato =
      ConverteValor(QString::fromStdString(edtContrato->Text()).trimmed().toStdString(), 0);
  // A title belongs to the contract it was found for, so another number drops it: with 15 in the
  // row and 18 typed, the title is cleared. The comparison has to come before ID_CONTRATO is
  // overwritten below.
  const data::Field& anterior = c.FieldByName("ID_CONTRATO");
  if (anterior.IsNull() || anterior.AsFloat() != contrato)
    c.FieldByName("SEQUENCIAL_TITULO_PAGAR").Clear();
  numeroOuNulo("ID_CONTRATO", contrato);
  const std::string parcela = QString::fromStdString(edtParcela->Text()).trimmed().toStdString();
  if (parcela.empty())
    c.FieldByName("NUMERO_TITULO").Clear();
  else
    c.FieldByName("NUMERO_TITULO").SetAsString(parcela);
  // Text that is no valid date clears the column, so an older date cannot survive behind an edit
  // the user has emptied.
  for (auto [campo, edit] :
       {std::pair{"VENCIMENTO_PARCELA", edtDataVencimento}, std::pair{"DATA_ENTRADA", edt_Data}}) {
    TDateTime d;
    if (TryStrToDate(edit->Text(), d))
      c.FieldByName(campo).SetAsDateTime(d);
    else
      c.FieldByName(campo).Clear();
  }
  try {
    passo(c);
  } catch (const entrada::ERecusaNota& e) {
    // A refused step still has its changes posted and displayed before the warning. Aviso aborts,
    // so the two calls after this block run only for a step that went through.
    c.Post();
    mostra();
    Aviso(e.what());
  }
  c.Post();
  mostra();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnContratoClick() {
  if (edtContrato->isEnabled()) edtContrato->setFocus();
  if (imp_.codFornec <= 0) {
    // The edits are emptied first because ComContrato reads them: called with a step that does
    // nothing, it carries the blanks into the row. The warning then ends the click.
    for (ui::Edit* e : {edtContrato, edtParcela, edtDataVencimento}) e->SetText("");
    ComContrato([](data::DataSet&) {});
    Aviso("É necessário informar o fornecedor!");
  }
  Variant escolha;
  const std::string contrato =
      AbrePesquisa(entrada::SqlPesquisaContrato(imp_.codFornec, 0), escolha, 1, 1);
  if (contrato.empty()) return;
  edtContrato->SetText(contrato);
  edtContratoExit();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edtContratoExit() {
  // A refusal aborts inside ComContrato, so the focus moves on to the instalment only when the
  // contract was accepted.
  ComContrato([this](data::DataSet& c) { entrada::SaidaContrato(conn_, c); });
  if (edtParcela->isEnabled() && edtParcela->isVisible()) edtParcela->setFocus();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnParcelaClick() {
  if (edtParcela->isEnabled()) edtParcela->setFocus();
  const double contrato = ConverteValor(edtContrato->Text(), 0);
  if (contrato <= 0) {
    edtParcela->SetText("");
    // Without a contract there can be no title either, so it is cleared along with the emptied
    // instalment.
    ComContrato([](data::DataSet& c) { c.FieldByName("SEQUENCIAL_TITULO_PAGAR").Clear(); });
    Aviso("É necessário informar o contrato antes de pesquisar a parcela!");
  }
  Variant escolha;
  if (AbrePesquisa(entrada::SqlPesquisaParcela(contrato, 0), escolha, 2, 1).empty()) return;
  // The search's text only tells whether something was picked; EscolheParcela takes the raw value
  // as a number. ComContrato has refilled the edits when the exit handler below reads them again.
  ComContrato(
      [this, &escolha](data::DataSet& c) { entrada::EscolheParcela(conn_, c, escolha.AsFloat()); });
  edtParcelaExit();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edtParcelaExit() {
  ComContrato([this](data::DataSet& c) { entrada::SaidaParcela(conn_, c); });
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edtDataVencimentoExit() {
  ComContrato(
      [this](data::DataSet& c) { entrada::SaidaVencimentoParcela(c, imp_.contrato_despesa == 1); });
}

}  // namespace kapro
