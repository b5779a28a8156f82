/*
 * Handles the item, weighing, import, closing, pallet and certificate actions of the load-list
 * form. Closing and the return import follow one path: save what is on screen, call a romaneio
 * function with conn_ and the number from Romaneio(), then reread the datasets and refresh the
 * buttons. Those functions refuse by throwing ERecusa, which is turned into a message here. The
 * reread matters because Q_Romaneio and Q_Item_Pedido still hold the rows as they were before the
 * call.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio.h"

#include "billing/romaneio/U_ControlePallet.h"
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio_Remessa.h"
#include "billing/romaneio/detalhe_romaneio.h"
#include "billing/romaneio/romaneio_banco.h"
#include "billing/romaneio/sql_romaneio.h"
#include "core/Rotinas.h"
#include "core/textfile.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {

using detalhe_romaneio::Confirma;
using detalhe_romaneio::Numero;
using detalhe_romaneio::Recusa;
using romaneio::ERecusa;

// Completes the item before it is stored: gross weight, then value, then the credit check, which
// can still stop the post.
void TF_Faturamento_Detalhe_Romaneio::Q_Item_PedidoBeforePost() {
  data::Query& q = Q_Item_Pedido;
  // Gross weight from the database function, unless the load list is an export one.
  if (!v_pedido_exportacao) CalculaPesoBrutoItem();
  // The item's new value and what it raises its order by.
  const bool porUnidade = q.FieldByName("TIPO_UNIDADE_MEDIDA").AsString() == "U" &&
                          q.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString() != "KG";
  const double unitario = q.FieldByName("VALOR_UNITARIO").AsFloat();
  // Items sold by unit are valued by shipped quantity, the others by weight, and a type U item
  // measured in KG counts as weight. At a price of 10, with 3 shipped and a weight of 25.5, the
  // first is worth 30 and the second 255.
  const double v = unitario * (porUnidade ? q.FieldByName("QUANTIDADE_EXPEDIDO").AsFloat()
                                          : q.FieldByName("QUANTIDADE_PESO").AsFloat());
  if (v > 0) q.FieldByName("VALOR_ITEM_PEDIDO_FECHAMENTO").SetValue(Variant(Arredonda(2, v)));
  // Only a rise needs credit: going from 100.00 to 120.00 leaves 20.00 to check, while an equal or
  // lower value returns before the query.
  const double valorPendente = Arredonda(2, v - valorItemAntes_);
  if (valorPendente <= 0) return;
  // The order's and the customer's values on the load list after the change.
  double valorPedido = 0, valorCliente = 0;
  const double pedido = q.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(),
               cliente = q.FieldByName("CODIGO_CLIENTE").AsFloat();
  // This post has not reached the database yet, so the rows still carry the item's old value. If
  // the order adds up to 300.00 here, a rise of 20.00 makes 320.00, hence the sum passed to the
  // credit check.
  auto itens = conn_->Prepare(romaneio::kSqlItensRomaneio);
  itens->SetParam("sequencial_romaneio", Variant(Romaneio()));
  itens->Execute();
  while (itens->Next()) {
    const double valor = itens->AsFloat(itens->FindColumn("VALOR_ITEM_PEDIDO_FECHAMENTO"));
    if (itens->AsFloat(itens->FindColumn("SEQUENCIAL_PEDIDO")) == pedido) valorPedido += valor;
    if (itens->AsFloat(itens->FindColumn("CODIGO_CLIENTE")) == cliente) valorCliente += valor;
  }
  itens->Close();
  try {
    romaneio::ConfereCreditoItem(*conn_, pedido, valorPendente, valorPedido + valorPendente,
                                 valorCliente, vUtilizaLimiteCreditoRpl);
  } catch (const ERecusa& e) {
    ui::MessageBox(e.what(), ".:: Advertência ::.", ui::MsgIcon::Warning, ui::MsgBoxButtons::Ok);
    Abort();
  }
}

// Works from the weight and quantity already in the row, so btnObterPesoClick sets QUANTIDADE_PESO
// before calling it. A closed dataset is left alone.
void TF_Faturamento_Detalhe_Romaneio::CalculaPesoBrutoItem() {
  data::Query& q = Q_Item_Pedido;
  if (!q.Active()) return;
  if (q.State() != data::DataSetState::Edit) q.Edit();
  q.FieldByName("QUANTIDADE_PESO_BRUTO")
      .SetValue(romaneio::PesoBrutoItem(*conn_, q.FieldByName("CODIGO_PRODUTO").Value(),
                                        q.FieldByName("QUANTIDADE_PESO").AsFloat(),
                                        q.FieldByName("QUANTIDADE_EXPEDIDO").AsFloat()));
}

void TF_Faturamento_Detalhe_Romaneio::btnObterPesoClick() {
  if (!Q_Item_Pedido.Active() || Q_Item_Pedido.IsEmpty()) return;
  const Variant pesagem = Q_Romaneio.FieldByName("ID_PESAGEM").Value();
  // Without a weighing the query is skipped and the result is Null, so one test below covers both
  // a missing weighing and one not found. The message tells them apart by looking at pesagem
  // again.
  const Variant peso =
      pesagem.IsNullOrEmpty()
          ? Variant::Null()
          : conn_->SelectValue("SELECT PESO_LIQUIDO FROM KAPRO_PEC.PESAGEM WHERE ID_PESAGEM = :P",
                               {pesagem});
  if (peso.IsNullOrEmpty()) {
    DBEdit13->setFocus();
    Recusa(pesagem.IsNullOrEmpty()
               ? "Atenção: É necessário informar uma pesagem para poder obter o peso "
                 "correspondente. Por favor verifique!"
               : "Atenção: A Pesagem informada não foi localizada. Por favor verifique!");
  }
  if (Q_Item_Pedido.State() != data::DataSetState::Edit) Q_Item_Pedido.Edit();
  // Relies on Recusa not returning above, otherwise an empty weight would be written here.
  Q_Item_Pedido.FieldByName("QUANTIDADE_PESO").SetValue(peso);
  CalculaPesoBrutoItem();
}

void TF_Faturamento_Detalhe_Romaneio::CheckBox1Click() {
  b_ImportaPesos->setEnabled(CheckBox1->isChecked());
  AjustaColunasItens();
}

void TF_Faturamento_Detalhe_Romaneio::ReabreItens() {
  Q_Item_Pedido.Close();
  Q_Item_Pedido.Open();
}

void TF_Faturamento_Detalhe_Romaneio::b_ImportaPesosClick() {
  try {
    romaneio::ImportaPesos(*conn_, Romaneio(), PastaPesos());
  } catch (const ERecusa& e) {
    Recusa(e.what(), ui::MsgDlgType::Information);
  }
  ReabreItens();
}

// Stores pending changes and leaves the row in edit again, so the caller can go on setting fields.
// A row that is only being browsed is not saved, just opened for editing.
void TF_Faturamento_Detalhe_Romaneio::GravaRomaneio() {
  if (Q_Romaneio.State() == data::DataSetState::Edit ||
      Q_Romaneio.State() == data::DataSetState::Insert)
    Grava();
  Q_Romaneio.Edit();
}

void TF_Faturamento_Detalhe_Romaneio::btnEncerrarClick() {
  grava_romaneio = true;
  if (Fechado()) {
    if (Confirma("Deseja reabrir o romaneio? ")) {
      try {
        romaneio::ReabreRomaneio(*conn_, Romaneio());
      } catch (const ERecusa& e) {
        Recusa(e.what());
      }
    }
  } else if (Confirma("Deseja fechar o Romaneio? ")) {
    // The open item is posted first, which also runs its value and credit steps. FechaRomaneio
    // gets just the load-list number and the options, so item changes still on screen would not
    // reach it.
    if (Q_Item_Pedido.State() == data::DataSetState::Edit) Q_Item_Pedido.Post();
    const std::string lacre = Q_Romaneio.FieldByName("NUMERO_LACRE").AsString();
    if (lacre.empty()) Recusa("Atenção! É necessário informar o número do lacre!");
    GravaRomaneio();
    romaneio::OpcoesFechamento o;
    o.lacre = lacre;
    o.horarioLacre = Q_Romaneio.FieldByName("HORARIO_LACRE").AsString();
    o.consistePesoLiquido = ParametroNumero("CONSISTE_EXPED_PESO_LIQUIDO") == 1;
    o.exportacao = v_pedido_exportacao;
    o.monitoramentoTrafegus = Q_Parametros.Active() && !Q_Parametros.IsEmpty() &&
                              Q_Parametros.FieldByName("LAYOUT_INTEGRACAO").AsString() == "T";
    vCodigoModalidadeFrete =
        static_cast<int>(Q_Romaneio.FieldByName("CODIGO_MODALIDADE_FRETE").AsFloat());
    const Variant cobra =
        BuscaValorCampo(*conn_, "KAPRO_VEN.PEDIDO", "MAX(NVL(COBRAR_FRETE_VENDA, 0))",
                        "SEQUENCIAL_ROMANEIO", "", Variant(Romaneio()));
    // Needs the parameter at 1. Modality 0 is then enough, while modality 3 also needs an order
    // with COBRAR_FRETE_VENDA above zero: with orders at 0, 0 and 1 the MAX is 1 and the freight
    // closing is demanded.
    frete = ParametroNumero("FECHAMENTO_FRETE_FATURAMENTO") == 1 &&
            (vCodigoModalidadeFrete == 0 || (vCodigoModalidadeFrete == 3 && Numero(cobra) > 0));
    o.exigeFechamentoFrete = frete;
    try {
      romaneio::FechaRomaneio(*conn_, Romaneio(), o);
    } catch (const ERecusa& e) {
      Recusa(e.what());
    }
  }
  // The row again from the database, still in edit.
  Q_Romaneio.Cancel();
  Q_Romaneio.Close();
  Q_Romaneio.Open();
  Q_Romaneio.Edit();
  ReabreItens();
  HabilitaBotoesFrete();
  AplicaEstadoEncerramento(Q_Romaneio.FieldByName("NUMERO_LACRE").AsString());
}

// Derives the import controls from the stored state. An imported list has either the inconsistency
// tab or the details button available, never both; one not imported has neither and keeps the
// return note editable. B_importarClick reads the caption set here to choose between importing and
// undoing, so the two texts must change together.
void TF_Faturamento_Detalhe_Romaneio::AtualizaEstadoImportacao() {
  const bool importado = Q_Romaneio.FieldByName("ARQUIVO_IMPORTADO").AsFloat() == 1;
  B_importar->setText(importado ? "Desfazer &Importar" : "&Importar");
  Q_Inconsistencias.Close();
  Q_Inconsistencias.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(Romaneio());
  Q_Inconsistencias.Open();
  PageControl2->setTabVisible(1, importado && !Q_Inconsistencias.IsEmpty());
  B_Detalhes->setEnabled(importado && Q_Inconsistencias.IsEmpty());
  DBEditNotaRetorno->setEnabled(!importado);
}

void TF_Faturamento_Detalhe_Romaneio::B_importarClick() {
  GravaRomaneio();
  const bool desfazer = B_importar->text() != "&Importar";
  try {
    if (desfazer) {
      romaneio::DesfazImportacaoRetorno(*conn_, Romaneio());
    } else {
      if (Q_Romaneio.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull())
        Recusa("É necessário informar a Nota de Retorno! ");
      ui::FileRequest pedido;
      pedido.title = "Arquivo de Retorno";
      pedido.filter = "Arquivos texto (*.txt)|*.txt|Todos (*.*)|*.*";
      const std::optional<std::string> arquivo = ui::Dialogs().ChooseFile(pedido);
      if (arquivo) {
        const romaneio::ResultadoRetorno r =
            romaneio::ImportaRetornoArmazem(*conn_, Romaneio(), ReadFileBytes(*arquivo));
        // Told once, and success only when the import was applied.
        if (r == romaneio::ResultadoRetorno::Inconsistente)
          ui::MessageDlg("O Arquivo possui inconsistências. Por favor, verifique! ",
                         ui::MsgDlgType::Information, {ui::ModalResult::Ok});
        else
          ui::MessageDlg("Arquivo Importado com Sucesso! ", ui::MsgDlgType::Information,
                         {ui::ModalResult::Ok});
      }
    }
  } catch (const ERecusa& e) {
    Recusa(e.what());
  }
  // Drops the edit that GravaRomaneio reopened, so the row comes back with the ARQUIVO_IMPORTADO
  // value that AtualizaEstadoImportacao needs.
  Q_Romaneio.Cancel();
  Q_Romaneio.Close();
  Q_Romaneio.Open();
  Q_Romaneio.Edit();
  AtualizaEstadoImportacao();
  ReabreItens();
}

void TF_Faturamento_Detalhe_Romaneio::B_DetalhesClick() {
  TF_Faturamento_Detalhe_Romaneio_Remessa caixas(*conn_, this);
  caixas.Abre(Romaneio());
  caixas.ShowModal();
}

void TF_Faturamento_Detalhe_Romaneio::btnControlePalletClick() {
  TF_ControlePallet pallets(*conn_, this);
  // Brings the pallet count back into QUANTIDADE_PALLET. It has to be set before ShowModal, while
  // the dialog can still use it.
  pallets.vAtualizaQtde = [this](QObject* sender, int qtde) { prc_atualizaQtde(sender, qtde); };
  pallets.Abre(Romaneio());
  pallets.ShowModal();
}

void TF_Faturamento_Detalhe_Romaneio::RecarregaItensSemLeitorHestral() {
  data::Query& q = Q_ItensSemLeitorHestral;
  // Taken before Close, since the current row is lost with it; Locate then puts the cursor back on
  // the same item.
  const Variant item = q.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value();
  q.Close();
  q.Open();
  q.Locate("SEQUENCIAL_ITEM_PEDIDO", {item});
  Q_TotalItensHestral.Close();
  Q_TotalItensHestral.Open();
}

void TF_Faturamento_Detalhe_Romaneio::btn_AdicionaClick() {
  Q_Certificado.Append();
  DBGrid2->setFocus();
}

void TF_Faturamento_Detalhe_Romaneio::btn_excluirClick() {
  if (Q_Certificado.IsEmpty()) {
    ui::MessageBox("Não existe nenhum registro para ser excluído!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning, ui::MsgBoxButtons::Ok);
    return;
  }
  Q_Certificado.Delete();
}

// Keeps a blank row ready for the next certificate. A filled row is posted and a new one appended,
// while a new row still blank is neither posted nor followed by another, so empty rows do not pile
// up.
void TF_Faturamento_Detalhe_Romaneio::DBGrid2ColExit() {
  data::Query& c = Q_Certificado;
  if ((c.State() == data::DataSetState::Insert || c.State() == data::DataSetState::Edit) &&
      !romaneio::Apara(c.FieldByName("CERTIFICADO_SANITARIO_NACIONAL").AsString()).empty())
    c.Post();
  if (c.State() != data::DataSetState::Insert) {
    c.Append();
    DBGrid2->setFocus();
  }
}

void TF_Faturamento_Detalhe_Romaneio::prc_atualizaQtde(QObject*, int qtde) {
  if (Q_Romaneio.State() != data::DataSetState::Edit) Q_Romaneio.Edit();
  Q_Romaneio.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(qtde));
}

}  // namespace kapro
