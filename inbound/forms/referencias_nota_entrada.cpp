/*
 * Handles the parts of the invoice detail form that tie the incoming invoice to something else:
 * invoices, related documents, equipment history, document model, origin invoice, contract
 * instalment, commissions and the electronic access key. The handlers share the header record in
 * lista_.Q_Nota_Entrada and leave SQL and business rules to functions in entrada, keeping focus,
 * messages and widget state here. The field searches follow one path: pick a value, write it or
 * let entrada apply it, then run the exit handler by hand, since a value set by code does not pass
 * through leaving the field. The v_..._old members and v_ChaveAcessoNfe remember what was last
 * handled, so that a later exit can tell a real change from a mere visit.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"

#include "inbound/item_entrada.h"

#include <QAction>
#include <QTabBar>
#include <QTimer>
#include <cmath>
#include <set>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/historico_bem.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using entrada::tela::Num;

}  // namespace

// Adds up VALOR over the visible records by index, which leaves the current row where it is. Empty
// values and missing records are skipped: 100.00, empty and 50.50 give 150.50, and a closed
// dataset gives 0. The sum is stored in valor_total_invoice before the check, so it is kept even
// when the check refuses it. A refusal is only shown, not thrown, so the caller carries on.
void TF_Nota_Entrada_Detalhe_Novo::SomaInvoices() {
  double soma = 0;
  if (Q_NotaEntradaInvoice.Active())
    for (int i = 0; i < Q_NotaEntradaInvoice.RecordCount(); ++i)
      if (const data::Record* r = Q_NotaEntradaInvoice.VisibleRecord(i))
        if (const Variant& v = r->values[Q_NotaEntradaInvoice.FieldByName("VALOR").Index()];
            !v.IsNullOrEmpty())
          soma += v.AsFloat();
  valor_total_invoice = soma;
  const std::string recusa =
      entrada::VerificaSomaInvoices(soma, Num(lista_.Q_Nota_Entrada.FieldByName("VALOR_TOTAL")));
  if (recusa.empty()) return;
  ui::MessageDlg(recusa, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  // Focus can only go to the grid while it is on screen; the sum may also be checked while the
  // grid is hidden.
  if (view_NotaEntradaInvoice->isVisible()) view_NotaEntradaInvoice->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton4Click() {
  if (!SpeedButton4->isEnabled()) return;
  // GravaEAltera runs before Append, so work on the header is done before the new child row is
  // opened. The reverse order would leave a half-filled invoice row open during that call.
  GravaEAltera();
  view_NotaEntradaInvoice->setFocus();
  Q_NotaEntradaInvoice.Append();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton6Click() {
  if (!SpeedButton6->isEnabled() || Q_NotaEntradaInvoice.IsEmpty()) return;
  // This runs before the question, so its effect on the header stands even when the answer is No;
  // only the deletion depends on Yes.
  GravaEAltera();
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Q_NotaEntradaInvoice.Delete();
}

void TF_Nota_Entrada_Detalhe_Novo::cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick() {
  if (!b_NumeroInvoice->isEnabled() || !Q_NotaEntradaInvoice.Active()) return;
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaInvoice;
  a.ResultField = 2;
  a.DefaultField = 3;
  a.DefaultOperator = 3;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  // A row is appended only when the grid is empty and nobody is typing. With a row already there,
  // or one being inserted, the chosen invoice goes into that current row instead of a second one.
  if (Q_NotaEntradaInvoice.IsEmpty() && Q_NotaEntradaInvoice.State() == data::DataSetState::Browse)
    Q_NotaEntradaInvoice.Append();
  entrada::EscolheInvoice(conn_, Q_NotaEntradaInvoice, v);
}

// The list of types is opened once and kept, while the related documents are closed and reopened
// with the current invoice number on each call. The widget state comes last because it depends on
// whether the reopened list is empty.
void TF_Nota_Entrada_Detalhe_Novo::AbreDocumentosRelacionados() {
  if (!Q_TipoDocRelacionados.Active()) Q_TipoDocRelacionados.Open();
  q_DocumentosRelacionados.Close();
  q_DocumentosRelacionados.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  q_DocumentosRelacionados.Open();
  EstadoDocumentosRelacionados();
}

// Derives the widget state from the header and the list, so it has to be called again after a
// change to either. SITUACAO "F" or "C" locks editing but leaves the rows visible.
void TF_Nota_Entrada_Detalhe_Novo::EstadoDocumentosRelacionados() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const bool vazia = q_DocumentosRelacionados.IsEmpty();
  const std::string tipo = n.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString();
  const std::string s = n.FieldByName("SITUACAO").AsString();
  const bool editavel = s != "F" && s != "C";
  // The type can change only while there are no rows, so rows entered under one type do not end up
  // under another.
  dbcomboTipo->setEnabled(editavel && vazia);
  // The box is shown for "NE" or as soon as rows exist, but can be ticked only for an editable
  // "NE" invoice without rows. With "NE" and one row it is visible and disabled; with "CT" and no
  // rows it is hidden.
  checkRateioManual->setVisible(tipo == "NE" || !vazia);
  checkRateioManual->setEnabled(editavel && vazia && tipo == "NE");
  for (QWidget* w : std::initializer_list<QWidget*>{b_addDocumentosRelacionados, B_modificaRef,
                                                    b_delDocumentosRelacionados})
    w->setEnabled(editavel);
  view_DocRelacionados->setColumnHidden(0, Num(n.FieldByName("RATEIO_MANUAL")) == 0);
  // The freight an outgoing invoice pays, for freight invoices of companies that close it.
  const Variant fechamento =
      BuscaValorCampo(conn_, "KAPRO_VEN.PARAMETROS", "FECHAMENTO_FRETE_FATURAMENTO",
                      "CODIGO_EMPRESA", "", n.FieldByName("CODIGO_EMPRESA").Value());
  // Column 9 appears only when four things hold together: type "NS", EH_FRETE equal to 1, a
  // company parameter that is filled in, and that parameter equal to 1. The empty test comes
  // before AsFloat so a missing parameter simply hides the column.
  view_DocRelacionados->setColumnHidden(
      9, !(tipo == "NS" && Num(n.FieldByName("EH_FRETE")) == 1 && !fechamento.IsNullOrEmpty() &&
           fechamento.AsFloat() == 1));
  // Columns 5 and 6 take turns: "CT" shows 6 and hides 5, while other types, an empty one
  // included, show 5 and hide 6.
  view_DocRelacionados->setColumnHidden(6, tipo != "CT");
  view_DocRelacionados->setColumnHidden(5, tipo == "CT");
}

void TF_Nota_Entrada_Detalhe_Novo::dbcomboTipoCloseUp() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Manual sharing belongs to "NE" only. It is reset before the state is recomputed, because that
  // step reads RATEIO_MANUAL to show or hide column 0.
  if (n.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString() != "NE")
    n.FieldByName("RATEIO_MANUAL").SetAsFloat(0);
  EstadoDocumentosRelacionados();
}

void TF_Nota_Entrada_Detalhe_Novo::DialogoDocumentoRelacionado(bool novo) {
  TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo dialogo(conn_, ds_DocumentosRelacionados,
                                                               lista_.Q_Nota_Entrada);
  // Resets F_Documento when the function is left, by an exception too, since it points to a dialog
  // on the stack. Being declared after dialogo, this guard is destroyed first, so the member is
  // null before the dialog goes away.
  struct Solta {
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*& f;
    ~Solta() { f = nullptr; }
  } solta{F_Documento};
  F_Documento = &dialogo;
  if (novo)
    dialogo.NovoRegistro(q_DocumentosRelacionados);
  else
    dialogo.AlteraRegistro(q_DocumentosRelacionados);
  // Reopening picks up what the dialog wrote and recomputes the widget state, for example locking
  // the type after the first row is added.
  AbreDocumentosRelacionados();
}

void TF_Nota_Entrada_Detalhe_Novo::b_addDocumentosRelacionadosClick() {
  if (!b_addDocumentosRelacionados->isEnabled()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Unlike the modify button, adding calls GravaEAltera only when the header has an edit or insert
  // pending.
  if (n.State() == data::DataSetState::Edit || n.State() == data::DataSetState::Insert)
    GravaEAltera();
  DialogoDocumentoRelacionado(true);
}

void TF_Nota_Entrada_Detalhe_Novo::B_modificaRefClick() {
  if (!B_modificaRef->isEnabled() || q_DocumentosRelacionados.IsEmpty()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // The refusal needs both conditions: a row marked "Inconsistência" and a header in Edit. With
  // the header in another state the same row goes on to the dialog.
  if (q_DocumentosRelacionados.FieldByName("TIPO").AsString() == "Inconsistência" &&
      n.State() == data::DataSetState::Edit) {
    ui::MessageDlg(
        "Operação Não Permitida! Não é possível alterar este registro pois não foi encontrado no "
        "sistema após a importação!Por favor, exclua e lance-o novamente!",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  // The id is read before GravaEAltera, while the chosen row is still current. Locate then returns
  // to that row, so the dialog does not open on another one if the cursor has moved.
  const double id = Num(q_DocumentosRelacionados.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS"));
  GravaEAltera();
  q_DocumentosRelacionados.Locate("ID_NOTA_ENTRADA_DOCUMENTOS", {Variant(id)});
  DialogoDocumentoRelacionado(false);
}

void TF_Nota_Entrada_Detalhe_Novo::b_delDocumentosRelacionadosClick() {
  if (!b_delDocumentosRelacionados->isEnabled() || q_DocumentosRelacionados.IsEmpty()) return;
  if (ui::MessageDlg("Confirma exclusão do registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The row is deleted by its key through the connection, not through the dataset, which therefore
  // goes on holding it until the reopen below.
  entrada::ExcluiDocumentoRelacionado(
      conn_, Num(q_DocumentosRelacionados.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")));
  AbreDocumentosRelacionados();
}

void TF_Nota_Entrada_Detalhe_Novo::b_AdicionaHistoricoClick() {
  if (!b_AdicionaHistorico->isEnabled()) return;
  GravaEAltera();
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->NovoRegistro(Q_HistoricoEquip);
}

void TF_Nota_Entrada_Detalhe_Novo::b_ModificaHistClick() {
  if (!b_ModificaHist->isEnabled() || Q_HistoricoEquip.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->AlteraRegistro(Q_HistoricoEquip);
  // Closing and opening reads the history again after the edit; the row that was selected is not
  // sought afterwards.
  Q_HistoricoEquip.Close();
  Q_HistoricoEquip.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_ExcluiHistoricoClick() {
  if (!b_ExcluiHistorico->isEnabled() || Q_HistoricoEquip.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->ExcluiRegistro(Q_HistoricoEquip);
}

void TF_Nota_Entrada_Detalhe_Novo::B_ModeloDocumentoClick() {
  DBEdtModeloDocumento->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaModelo);
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  lista_.Q_Nota_Entrada.FieldByName("CODIGO_MODELO_DOCUMENTO").SetValue(v);
  DBEdtModeloDocumentoExit();
}

// Runs on leaving the model field and after a search. Outside Insert and Edit it does nothing,
// because the steps below write to the header. The model is read only after SaidaModeloDocumento,
// which receives the record and may have a say in its contents.
void TF_Nota_Entrada_Detalhe_Novo::DBEdtModeloDocumentoExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.State() != data::DataSetState::Insert && n.State() != data::DataSetState::Edit) return;
  entrada::SaidaModeloDocumento(conn_, n);
  const std::string modelo = n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString();
  // An empty model goes straight to the access key.
  if (!modelo.empty()) {
    // Only a real change touches the transport tab, so leaving the field twice with the same model
    // keeps what was typed. Going from a transport model to another kind clears the freight type
    // and transport mode, which would otherwise stay in the record behind a hidden tab. A change
    // between two transport models keeps them.
    if (modelo != v_codigo_modelo_documento_old) {
      const bool transporte = entrada::ModeloTransporte(modelo);
      PageControl1->setTabVisible(PageControl1->indexOf(tbsTransporte), transporte);
      if (!transporte && entrada::ModeloTransporte(v_codigo_modelo_documento_old))
        for (const char* c : {"TIPO_FRETE", "ID_MODALIDADE_TRANSPORTE"}) n.FieldByName(c).Clear();
    }
    // Must follow the tab change above, since it acts only while the transport tab is visible.
    atualizaTransportadoraCTe();
    configuraTransporte();
    // Updated last, after the comparisons that need the former model. An empty model does not get
    // here, so the next one typed is compared with the last non-empty one.
    v_codigo_modelo_documento_old = modelo;
  }
  configuraAbaEnergia();
  // The access key is checked at the tax authority for the models that ask it.
  PainelConsultaChave =
      entrada::ConsultaChaveAcessoSefaz(conn_, Num(n.FieldByName("CODIGO_EMPRESA")), modelo);
  SBConsultaSEFAZ->setVisible(PainelConsultaChave);
  SBSinconizaSEFAZ->setVisible(PainelConsultaChave);
  if (PainelConsultaChave) {
    // The flag is reset before the key is examined again, so an error found under the former model
    // does not linger. PainelConsultaChave must already be set, as the key's exit handler reads it
    // to decide whether to query.
    ChaveSefaz.ErroChaveAcessoSefaz = "N";
    DBEdit_ChaveAcessoNFeExit();
  }
  // Models other than "55", an empty one included, end with the error flag at "N", even when the
  // key query just above set it.
  if (modelo != "55") ChaveSefaz.ErroChaveAcessoSefaz = "N";
}

void TF_Nota_Entrada_Detalhe_Novo::atualizaTransportadoraCTe() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (PageControl1->isTabVisible(PageControl1->indexOf(tbsTransporte)))
    entrada::AtualizaTransportadoraCTe(
        conn_, n, v_codigo_fornecedor_old, v_codigo_cliente_old, [](const std::string& p) {
          return ui::MessageDlg(p, ui::MsgDlgType::Confirmation,
                                {ui::ModalResult::Yes, ui::ModalResult::No}) ==
                 ui::ModalResult::Yes;
        });
  // The last supplier and client are recorded even when the tab is hidden and nothing was updated.
  // Otherwise showing the tab later would compare against parties from long before.
  v_codigo_fornecedor_old = n.FieldByName("CODIGO_FORNECEDOR").AsString();
  v_codigo_cliente_old = n.FieldByName("CODIGO_CLIENTE").AsString();
}

void TF_Nota_Entrada_Detalhe_Novo::b_NF_OrigemClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  dbNFOrigem->setFocus();
  // DEVOLUCAO is read once, and the same answer picks the SQL, the way the origin is applied and
  // the exit handler run at the end: the client's for a return, DBEdit1's otherwise.
  const bool cliente = Num(n.FieldByName("DEVOLUCAO")) == 1;
  PesquisaArgs a;
  a.SQL = entrada::SqlPesquisaNotaOrigem(n, cliente);
  a.ResultField = 5;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  entrada::EscolheNotaOrigem(conn_, n, v.AsFloat(), cliente);
  if (cliente) {
    DBEdit_Cliente->OnExit();
  } else {
    DBEdit1->OnExit();
  }
}

// Common search for this form; a cancelled one shows up as a null or empty result, which callers
// must test. Columns count from 1: SpeedButton2Click passes 1 and 2 for a two-column SELECT, so
// the id in column 1 is returned and the search starts on the description in column 2.
Variant TF_Nota_Entrada_Detalhe_Novo::Pesquisa5(const std::string& sql, int resultado, int campo) {
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = campo;
  a.DefaultOperator = 1;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  return pesquisa.Open(a);
}

void TF_Nota_Entrada_Detalhe_Novo::btnContratoClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (edtContrato->isEnabled()) edtContrato->setFocus();
  // Without a supplier the contract and instalment fields are emptied before the warning, so
  // nothing of an earlier contract stays in the record. Abort() then ends the action before the
  // search, which needs the supplier's code.
  if (n.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
    for (const char* c : {"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO",
                          "VENCIMENTO_PARCELA"})
      n.FieldByName(c).Clear();
    ui::MessageDlg("É necessário informar o fornecedor!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Abort();
  }
  const Variant v = Pesquisa5(
      entrada::SqlPesquisaContrato(Num(n.FieldByName("CODIGO_FORNECEDOR")), Nota()), 1, 1);
  if (v.IsNullOrEmpty()) return;
  n.FieldByName("ID_CONTRATO").SetValue(v);
  edtContratoExit();
}

void TF_Nota_Entrada_Detalhe_Novo::edtContratoExit() {
  entrada::SaidaContrato(conn_, lista_.Q_Nota_Entrada);
  // The cursor moves on to the instalment only when that field can take focus, as setFocus on a
  // disabled or hidden one has no immediate effect.
  if (edtParcela->isEnabled() && edtParcela->isVisible()) edtParcela->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::btnParcelaClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (edtParcela->isEnabled()) edtParcela->setFocus();
  // An instalment is searched within a contract, so without one there is nothing to filter by.
  // Only the title number is cleared here, not the whole group that btnContratoClick empties.
  if (n.FieldByName("ID_CONTRATO").IsNull()) {
    n.FieldByName("NUMERO_TITULO").Clear();
    ui::MessageDlg("É necessário informar o contrato antes de pesquisar a parcela!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  const Variant v =
      Pesquisa5(entrada::SqlPesquisaParcela(Num(n.FieldByName("ID_CONTRATO")), Nota()), 1, 2);
  if (v.IsNullOrEmpty()) return;
  entrada::EscolheParcela(conn_, n, v.AsFloat());
  edtParcelaExit();
}

void TF_Nota_Entrada_Detalhe_Novo::edtParcelaExit() {
  entrada::SaidaParcela(conn_, lista_.Q_Nota_Entrada);
}

void TF_Nota_Entrada_Detalhe_Novo::edtDataVencimentoExit() {
  entrada::SaidaVencimentoParcela(lista_.Q_Nota_Entrada, contrato_despesa == 1);
}

void TF_Nota_Entrada_Detalhe_Novo::SbtContaCorrenteClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
    ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    // The warning returns quietly and leads the user to the supplier field, unless that is
    // disabled.
    if (DBEdit1->isEnabled()) DBEdit1->setFocus();
    return;
  }
  if (!valida_comissao) return;
  const Variant v = Pesquisa5(
      entrada::SqlPesquisaComissaoVenda(conn_, Num(n.FieldByName("CODIGO_FORNECEDOR")), Nota()), 4,
      1);
  if (v.IsNullOrEmpty()) return;
  n.FieldByName("ID_CONTA_CORRENTE_AGENTE").SetValue(v);
  DBContaCorrenteExit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBContaCorrenteExit() {
  const std::string recusa =
      entrada::SaidaComissaoVenda(conn_, lista_.Q_Nota_Entrada, valida_comissao);
  // An empty text means the value was accepted. On a refusal the focus goes back only after the
  // message closes, so the user lands on the field to correct.
  if (recusa.empty()) return;
  ui::MessageDlg(recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  DBContaCorrente->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::b_comissaoentidadeClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
    ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    if (DBEdit1->isEnabled()) DBEdit1->setFocus();
    return;
  }
  // Either flag is enough to search. The type passed on follows valida_comissao_compra alone, so
  // with both flags set commission decides. DBE_ComissaoEntidadeExit builds its type the same way,
  // and the two must stay in step or a value picked here could be refused there.
  if (!valida_comissao_compra && !valida_fechamento_frete_compra) return;
  const Variant v = Pesquisa5(
      entrada::SqlPesquisaComissaoCompra(conn_, Num(n.FieldByName("CODIGO_FORNECEDOR")), Nota(),
                                         entrada::TipoFechamentoCompra(valida_comissao_compra)),
      4, 1);
  if (v.IsNullOrEmpty()) return;
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetValue(v);
  DBE_ComissaoEntidadeExit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBE_ComissaoEntidadeExit() {
  const std::string recusa = entrada::SaidaComissaoCompra(
      conn_, lista_.Q_Nota_Entrada, valida_comissao_compra || valida_fechamento_frete_compra,
      entrada::TipoFechamentoCompra(valida_comissao_compra));
  if (recusa.empty()) return;
  ui::MessageDlg(recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  DBE_ComissaoEntidade->setFocus();
}

namespace {

// The request to synchronise says so in the label before it goes out.
entrada::ServicosChave ComAvisoDeEnvio(const entrada::ServicosChave& servicos, ui::Label* rotulo) {
  // Works on a copy: wrapping the form's own ServicosSefaz would add one more layer of notice at
  // each request. The lambda keeps the plain label pointer, so the result must not outlive the
  // label.
  entrada::ServicosChave s = servicos;
  s.Sincroniza = [envia = servicos.Sincroniza, rotulo](const entrada::ServidorXml& servidor) {
    rotulo->setStyleSheet("color: #000000");
    rotulo->setText("Enviando solicitação a Sefaz...(esse processo demora um pouco)");
    rotulo->show();
    // Paints at once. The request that follows blocks this thread, and an ordinary update would
    // wait for the event loop and show the notice only after the answer.
    rotulo->repaint();
    return envia(servidor);
  };
  return s;
}

}  // namespace

void TF_Nota_Entrada_Detalhe_Novo::MostraResultadoSefaz(const entrada::ResultadoChave& r) {
  LblResultadoSefaz->setText(QString::fromStdString(
      r.Sinal == entrada::Marca::Autorizada ? "Nota autorizada na SEFAZ." : r.Rotulo));
  LblResultadoSefaz->setStyleSheet(r.Vermelho ? "color: #FF0000" : "color: #0000FF");
  LblResultadoSefaz->setVisible(!LblResultadoSefaz->text().isEmpty());
  // TimerSefaz: a result text stays up to 6 seconds.
  auto* timer = findChild<QTimer*>("TimerSefaz");
  // The timer is created at the first result and found again by its object name, so repeated
  // queries do not pile up timers. The form is its parent and frees it.
  if (timer == nullptr) {
    timer = new QTimer(this);
    timer->setObjectName("TimerSefaz");
    timer->setInterval(6000);
    QObject::connect(timer, &QTimer::timeout, this, [this] {
      // The timer is not single-shot and goes on firing every 6 seconds; with the label already
      // hidden a tick has nothing to do.
      if (!LblResultadoSefaz->isVisible()) return;
      LblResultadoSefaz->setText("");
      LblResultadoSefaz->hide();
      LblResultadoSefaz->setStyleSheet("");
    });
  }
  // Starting a running timer restarts its count: a result arriving 4 seconds after another still
  // gets its own full 6 seconds.
  timer->start();
  if (!r.Dialogo.empty()) ui::MessageDlg(r.Dialogo, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ChaveAcessoNFeExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const std::string chave = RetiraEspacos(n.FieldByName("CHAVE_ACESSO_NFE").AsString());
  // A missing key, or an imported invoice, is not queried and carries no key error.
  // v_ChaveAcessoNfe keeps its value here.
  if (chave.empty() || Num(n.FieldByName("IMPORTADA")) != 0) {
    ChaveSefaz.ErroChaveAcessoSefaz = "N";
    return;
  }
  // Queries only when the text differs from the last one handled, so passing through the field
  // with the same key does not send another request.
  if (PainelConsultaChave && DBEdit_ChaveAcessoNFe->Text() != v_ChaveAcessoNfe) {
    ChaveSefaz.SincronizaTecnoSpeed = 0;
    SBSinconizaSEFAZClick();
  }
  // Set after the query, so if the query throws, the key still counts as new at the next exit.
  v_ChaveAcessoNfe = DBEdit_ChaveAcessoNFe->Text();
}

void TF_Nota_Entrada_Detalhe_Novo::SBSinconizaSEFAZClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Emptied before the parameters are read, so the result of an earlier key does not remain if a
  // later step fails.
  LblResultadoSefaz->setText("");
  LblResultadoSefaz->hide();
  const entrada::ParametrosEDoc p = entrada::LeParametrosEDoc(conn_);
  const entrada::ServidorXml s = entrada::ConfiguraServidorXML(p);
  LblResultadoSefaz->setText(QString::fromStdString(s.Aviso));
  LblResultadoSefaz->setVisible(!s.Aviso.empty());
  MostraResultadoSefaz(entrada::ConsultaSituacaoChave(
      p, n.FieldByName("CHAVE_ACESSO_NFE").AsString(), n.FieldByName("DATA_ENTRADA").Value(),
      n.FieldByName("DATA_EMISSAO").Value(), ChaveSefaz,
      ComAvisoDeEnvio(ServicosSefaz, LblResultadoSefaz)));
}

void TF_Nota_Entrada_Detalhe_Novo::SBConsultaSEFAZClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  LblResultadoSefaz->setText("");
  LblResultadoSefaz->hide();
  const entrada::ParametrosEDoc p = entrada::LeParametrosEDoc(conn_);
  MostraResultadoSefaz(entrada::SincronizaDocumentosSefaz(
      p, n.FieldByName("CHAVE_ACESSO_NFE").AsString(), n.FieldByName("DATA_ENTRADA").Value(),
      n.FieldByName("DATA_EMISSAO").Value(), ChaveSefaz,
      ComAvisoDeEnvio(ServicosSefaz, LblResultadoSefaz)));
}

std::string TF_Nota_Entrada_Detalhe_Novo::retornaSituacaoNfe(double nota) {
  return entrada::RetornaSituacaoNfe(conn_, nota);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ClienteExit() {
  // The client is loaded first, because atualizaTransportadoraCTe works on the record's client and
  // then remembers its code as the last one seen.
  entrada::CarregaCliente(conn_, lista_.Q_Nota_Entrada, false);
  atualizaTransportadoraCTe();
}

}  // namespace kapro
