/*
 * Builds and runs the part of the detail screen that ties an invoice to other records: one
 * referenced invoice or fiscal coupon, a list of referenced documents, and containers.
 * CriaPainelReferencia and CriaAbasReferencias create the controls and must run before
 * AbreReferencias loads the two lists and ConfiguraTelaCategoria decides what the order category
 * shows. The fields edit the row of lista_.Q_Nota_Saida directly, so a handler that changes it
 * first makes sure the row is in edit. Coupon and invoice lookups, whether by search window or
 * typed number, end in PreencheReferencia, which copies the found invoice into that row. Search
 * values travel through KAPRO.CLAUSULA_IN: keys 0 and 1 for invoices, 2 to 5 for coupons.
 */
#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
#include <cmath>
#include <span>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tela_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"

namespace kapro::avulsa {

using namespace tela;

namespace {

// Coupons of an ECF equipment from a day on, and the invoices issued at the point of sale
// without a coupon, with the equipment, the day, the number (0: any) and the e-document key
// (0: any) under keys 2 to 5 of KAPRO.CLAUSULA_IN.
const char* const kSqlCupons = R"(SELECT * FROM (SELECT /*PRG# 4496*/ C.ESPECIE "Espécie",
 NVL(C.NUMERO_DOCUMENTO, C.NUMERO_CUPOM) "Num. Cupom", SUBSTR(NVL(PE.SERIE_NFE, C.SERIE), 1, 3)
 "Série", C.DATA_EMISSAO "Data Emissão", TO_CHAR(C.VALOR_LIQUIDO, 'FM999999999D00') "Valor",
 NS.ID_NOTA_FISCAL "Id Nota"
FROM KAPRO_PDV.CUPOM C
INNER JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = C.ID_MODELO_DOCUMENTO_EFD
INNER JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_CUPOM = C.ID_CUPOM
INNER JOIN KAPRO_PDV.PDV T ON T.SEQUENCIAL_PDV = C.SEQUENCIAL_PDV
LEFT JOIN KAPRO_PDV.PARAMETRO_EMPRESA PE ON PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA
WHERE C.SITUACAO = 'A' AND M.CODIGO_MODELO <> '55'
  AND C.SEQUENCIAL_PDV IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)
  AND TRUNC(C.DATA_EMISSAO) >= (SELECT MIN(DATA) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 3)
  AND (NVL(C.NUMERO_DOCUMENTO, C.NUMERO_CUPOM) IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN
       WHERE CHAVE = 4) OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 4))
  AND (NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5)
       OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5))
UNION ALL
SELECT NS.ESPECIE, TO_NUMBER(NS.NOTA_SAIDA), SUBSTR(NS.SERIE, 1, 3), NS.DATA_EMISSAO,
 TO_CHAR(NS.VALOR_TOTAL, 'FM999999999D00'), NS.ID_NOTA_FISCAL
FROM KAPRO_MAT.NOTA_SAIDA NS
INNER JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
WHERE NS.ID_CUPOM IS NULL AND NS.SITUACAO = 'I' AND NF.MODELO_NF = '2D'
  AND NS.SEQUENCIAL_PONTO_VENDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)
  AND TRUNC(NS.DATA_EMISSAO) >= (SELECT MIN(DATA) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 3)
  AND (TO_NUMBER(NS.NOTA_SAIDA) IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 4)
       OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 4))
  AND (NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5)
       OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5))) CUPONS
ORDER BY "Num. Cupom")";

}  // namespace

// References of the invoice: the referenced invoice, the referenced documents and the
// containers

void TF_Nota_Avulsa_Detalhe::CriaPainelReferencia() {
  // Both panels bind to the data source of the list form, so there is no separate copy of the
  // invoice here: what the user types lands in the row that the list holds.
  data::DataSource* ds = &lista_.DS_Nota_Saida;
  pnlNotaReferenciada = new ui::Panel("pnlNotaReferenciada", tsNota);
  edtNumeroReferenciada =
      Edita("edtNumeroReferenciada", pnlNotaReferenciada, ds, "NUMERO_NOTA_REFERENCIADA");
  edtEspecieReferenciada =
      Edita("edtEspecieReferenciada", pnlNotaReferenciada, ds, "ESPECIE_REFERENCIADA");
  edtSerieReferenciada =
      Edita("edtSerieReferenciada", pnlNotaReferenciada, ds, "SERIE_REFERENCIADA");
  edtDataReferenciada =
      Edita("edtDataReferenciada", pnlNotaReferenciada, ds, "DATA_EMISSAO_REFERENCIADA");
  // The date is derived: PreencheReferencia copies it from the invoice found, and
  // edtNumeroReferenciadaExit clears it with the number. Typing over it would break that link.
  edtDataReferenciada->SetReadOnly(true);
  b_pesquisa_referenciada = new ui::SpeedButton("b_pesquisa_referenciada", "", pnlNotaReferenciada);
  ui::SetGlyph(b_pesquisa_referenciada, ui::Glyph::Search);
  rgFinalidade = new ui::DBRadioGroup("rgFinalidade", "Finalidade", pnlNotaReferenciada);
  rgFinalidade->SetItems({"Complemento", "Ajuste"});
  // Items and values pair by position, so Complemento stores 2 and Ajuste stores 3 in
  // FINALIDADE_EMISSAO. Reordering one list without the other would swap the meanings of the
  // stored values.
  rgFinalidade->Values = {"2", "3"};
  rgFinalidade->SetDataSource(ds);
  rgFinalidade->SetDataField("FINALIDADE_EMISSAO");
  b_pesquisa_referenciada->OnClick = [this] { RunAction([this] { PesquisaNotaReferenciada(); }); };
  edtNumeroReferenciada->OnExit = [this] { RunAction([this] { edtNumeroReferenciadaExit(); }); };
  edtNumeroReferenciada->OnKeyDown = [this](int& key, int) {
    // The shortcut needs the row already in edit, because PreencheReferencia would otherwise put
    // it in edit by itself. It also follows the button, so disabling the button disables F3 too.
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida) && b_pesquisa_referenciada->isEnabled())
      RunAction([this] { PesquisaNotaReferenciada(); });
  };
  ui::Lay(
      pnlNotaReferenciada,
      ui::Column(
          {ui::Caption("lblNotaReferenciada", "Nota Referenciada"),
           ui::Row(
               {ui::Fields(
                    {{"lblNumeroReferenciada",
                      "Número",
                      {ui::Chars(edtNumeroReferenciada, 10), b_pesquisa_referenciada}},
                     {"lblEspecieReferenciada", "Espécie", {ui::Chars(edtEspecieReferenciada, 6)}},
                     {"lblSerieReferenciada", "Série", {ui::Chars(edtSerieReferenciada, 5)}},
                     {"lblDataReferenciada", "Emissão", {ui::Chars(edtDataReferenciada, 10)}}}),
                rgFinalidade, ui::Stretch()})}));
  // Both panels start hidden; ConfiguraTelaCategoria shows at most one of them, according to the
  // order category.
  pnlNotaReferenciada->hide();

  pnlCupom = new ui::Panel("pnlCupom", tsNota);
  edtCodigoPdv = Edita("edtCodigoPdv", pnlCupom, ds, "CODIGO_PDV");
  lblNomePdv = Rotulo("lblNomePdv", pnlCupom, ds, "NOME_PDV");
  edtNumeroCupom = Edita("edtNumeroCupom", pnlCupom, ds, "NUMERO_CUPOM_FISCAL");
  edtDataCupom = Edita("edtDataCupom", pnlCupom, ds, "DATA_EMISSAO_CUPOM_FISCAL");
  b_pesquisa_pdv = new ui::SpeedButton("b_pesquisa_pdv", "", pnlCupom);
  b_pesquisa_cupom = new ui::SpeedButton("b_pesquisa_cupom", "", pnlCupom);
  for (ui::SpeedButton* b : {b_pesquisa_pdv, b_pesquisa_cupom}) ui::SetGlyph(b, ui::Glyph::Search);
  b_pesquisa_pdv->OnClick = [this] { RunAction([this] { PesquisaPdv(); }); };
  b_pesquisa_cupom->OnClick = [this] { RunAction([this] { PesquisaCupom(); }); };
  edtCodigoPdv->OnExit = [this] { RunAction([this] { edtCodigoPdvExit(); }); };
  edtNumeroCupom->OnExit = [this] { RunAction([this] { edtNumeroCupomExit(); }); };
  edtCodigoPdv->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_pesquisa_pdv->isVisible()) RunAction([this] { PesquisaPdv(); });
  };
  edtNumeroCupom->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      RunAction([this] { PesquisaCupom(); });
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && Editando(lista_.Q_Nota_Saida)) {
      // A typed digit makes the stored reference stale. edtNumeroCupomExit passes this id as key 5
      // of the coupon search, so an old id left here would restrict the search for the new number
      // to the invoice referenced before.
      lista_.Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL_REFERENCIA").SetValue(Variant::Null());
    }
  };
  ui::Lay(
      pnlCupom,
      ui::Column({ui::Caption("lblCupom", "Cupom Fiscal Referenciado"),
                  ui::Fields({{"lblCodigoPdv",
                               "Equipamento ECF",
                               {ui::Chars(edtCodigoPdv, 8), b_pesquisa_pdv, ui::Grow(lblNomePdv)}},
                              {"lblNumeroCupom",
                               "Número Cupom",
                               {ui::Chars(edtNumeroCupom, 10), b_pesquisa_cupom}},
                              {"lblDataCupom", "Emissão Cupom", {ui::Chars(edtDataCupom, 10)}}})}));
  pnlCupom->hide();
}

// The coupon template's four values, bound through the list table.
void TF_Nota_Avulsa_Detalhe::ValoresCupom(const Variant& numero, const Variant& idNota) {
  data::Query& nota = lista_.Q_Nota_Saida;
  // The template reads keys 2, 4 and 5 from the NUMERO column and key 3 from DATA, hence the
  // conversion of all but the date with Numero. The date must be filled in: with a null one the
  // comparison in the template is never true and no coupon is found, which is why both callers
  // check it first.
  const std::pair<int, Variant> valores[] = {
      {2, Variant(Numero(nota, "SEQUENCIAL_PDV"))},
      {3, nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").Value()},
      {4, Variant(Numero(numero))},
      {5, Variant(Numero(idNota))}};
  for (const auto& [chave, valor] : valores) {
    // Each key is emptied before its value goes in. A value left from an earlier search would stay
    // in the IN list and widen the result, and a leftover 0 under key 4 or 5 would switch that
    // filter off.
    LimpaClausulaIn(conn_, chave);
    InsereClausulaIn(conn_, chave, valor);
  }
}

// Lists the equipment of the invoice's company and stores only the chosen code. The internal
// sequence and the name come from edtCodigoPdvExit, called at the end just as if the code had been
// typed, so both ways of entry share one lookup. Cancelling changes nothing.
void TF_Nota_Avulsa_Detalhe::PesquisaPdv() {
  data::Query& nota = lista_.Q_Nota_Saida;
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  // The company's code is a number of the invoice row, never typed text.
  a.SQL =
      "SELECT CODIGO_PDV \"Código\", NOME \"Nome\", MODELO \"Modelo\", NUMERO_SERIE "
      "\"Numero de Série\" FROM KAPRO_FIN.PDV WHERE CODIGO_EMPRESA = " +
      FormatFloat("0", Numero(nota, "CODIGO_EMPRESA")) + " ORDER BY CODIGO_PDV";
  // Result columns count from 1: here the code, in PesquisaCupom the sixth column and in
  // PesquisaNotaReferenciada the eighth, both the invoice id. Adding or moving a column in a
  // SELECT means changing this number too.
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 1;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("CODIGO_PDV").SetValue(v);
  edtCodigoPdvExit();
}

// Turns the equipment code into SEQUENCIAL_PDV and NOME_PDV. The coupon search filters by the
// sequence and not by the code, so the two must stay in step: an empty or unknown code clears both
// derived fields.
void TF_Nota_Avulsa_Detalhe::edtCodigoPdvExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  auto limpa = [&] {
    if (!Editando(nota)) nota.Edit();
    nota.FieldByName("SEQUENCIAL_PDV").SetValue(Variant::Null());
    nota.FieldByName("NOME_PDV").SetValue(Variant::Null());
  };
  const std::string codigo = Texto(nota, "CODIGO_PDV");
  if (codigo.empty()) {
    // Clears only when something is filled in, so merely passing through an empty field does not
    // put the row in edit.
    if (!nota.FieldByName("SEQUENCIAL_PDV").IsNull() || !nota.FieldByName("NOME_PDV").IsNull())
      limpa();
    return;
  }
  auto q = conn_.Prepare(
      "SELECT SEQUENCIAL_PDV, NOME FROM KAPRO_FIN.PDV WHERE CODIGO_EMPRESA = :EMPRESA AND "
      "CODIGO_PDV = :CODIGO");
  q->SetParam("EMPRESA", nota.FieldByName("CODIGO_EMPRESA").Value());
  q->SetParam("CODIGO", Variant(codigo));
  q->Execute();
  if (!q->Next()) {
    // The derived fields go before the message, so that the unknown code does not keep the
    // sequence of the previous equipment. The typed code stays for correction, and Abort keeps
    // control from reaching the lines below, which read a row that was not found.
    limpa();
    ui::MessageDlg("ATENÇÃO: Equipamento ECF não cadastro. Por favor verifique!",
                   MsgDlgType::Warning, {ModalResult::Ok});
    edtCodigoPdv->setFocus();
    Abort();
  }
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("SEQUENCIAL_PDV").SetValue(q->Value(0));
  nota.FieldByName("NOME_PDV").SetValue(q->Value(1));
}

namespace {

// A code of 0 counts as no equipment, the same as an empty one. Both coupon handlers use this test
// before they search.
bool SemPdv(const std::string& codigo) {
  return codigo.empty() || codigo == "0";
}

}  // namespace

// Opens the list of coupons for the equipment and day of the invoice row. The current coupon
// number is cleared before the checks, so a missing equipment, a missing date or a cancelled
// search leaves the number empty.
void TF_Nota_Avulsa_Detalhe::PesquisaCupom() {
  data::Query& nota = lista_.Q_Nota_Saida;
  edtNumeroCupom->setFocus();
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("NUMERO_CUPOM_FISCAL").SetValue(Variant::Null());
  if (SemPdv(Texto(nota, "CODIGO_PDV"))) {
    ui::MessageBox("Informe o PDV para realizar a pesquisa dos cupons!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  if (nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").IsNull()) {
    ui::MessageBox("Informe a data de emissão realizar a pesquisa dos cupons!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  // Zero under keys 4 and 5 turns off the filters by number and by id, so the list holds all
  // coupons of the equipment from the given day on.
  ValoresCupom(Variant(0.0), Variant(0.0));
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = kSqlCupons;
  a.ResultField = 6;
  a.DefaultField = 3;
  a.DefaultOperator = 2;
  const Variant id = pesquisa.Open(a);
  if (id.IsNullOrEmpty()) return;
  // The window returns the invoice id, not the coupon number. PreencheReferencia first loads that
  // invoice, and the number is then taken from the field it has just filled, so this order
  // matters.
  if (PreencheReferencia(id))
    nota.FieldByName("NUMERO_CUPOM_FISCAL")
        .SetValue(nota.FieldByName("NUMERO_NOTA_REFERENCIADA").Value());
}

// Resolves a typed coupon number without opening the list when exactly one record matches. It does
// nothing when the row is not in edit or the number is empty or 0, so leaving the field while only
// viewing has no effect.
void TF_Nota_Avulsa_Detalhe::edtNumeroCupomExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const std::string numero = Texto(nota, "NUMERO_CUPOM_FISCAL");
  if (!Editando(nota) || numero.empty() || numero == "0") return;
  if (SemPdv(Texto(nota, "CODIGO_PDV"))) {
    ui::MessageBox("Informe o PDV para realizar a pesquisa do cupom!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  if (nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").IsNull()) {
    ui::MessageBox("Informe a data de emissão realizar a pesquisa do cupom!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  // Must run before the number is cleared further down, since it reads the typed number from the
  // row. An id already stored goes in as key 5 and narrows the search to that invoice.
  ValoresCupom(nota.FieldByName("NUMERO_CUPOM_FISCAL").Value(),
               nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").Value());
  std::vector<Variant> ids;
  // Wraps the same template that the search window uses, so both apply the same filters, and takes
  // only the id. The quoted name must match the column alias in the template exactly, including
  // case and space.
  auto q = conn_.Prepare(std::string("SELECT \"Id Nota\" FROM (") + kSqlCupons + ") ACHADOS");
  q->Execute();
  while (q->Next()) ids.push_back(q->Value(0));
  // One match fills the reference. With none, the number is cleared and focus returns to the
  // field. With several, which can happen because the search covers every day from the given one
  // on, PesquisaCupom opens so the user can choose; that list is no longer limited to the typed
  // number.
  if (ids.size() == 1) {
    PreencheReferencia(ids.front());
    return;
  }
  nota.FieldByName("NUMERO_CUPOM_FISCAL").SetValue(Variant::Null());
  if (ids.empty()) {
    ui::MessageDlg(
        "Não foi encontrado o Cupom Fiscal informado, clique no botão para realizar a pesquisa!",
        MsgDlgType::Information, {ModalResult::Ok});
    edtNumeroCupom->setFocus();
    return;
  }
  ui::MessageDlg(
      "Foram encontrados " + std::to_string(ids.size()) + " Cupons Fiscais com o número informado!",
      MsgDlgType::Information, {ModalResult::Ok});
  PesquisaCupom();
}

void TF_Nota_Avulsa_Detalhe::CriaAbasReferencias() {
  tsDocumentos = PageControl1->AddPage("tsDocumentos", "Documentos Referenciados");
  // Joins two kinds of reference. The first half has documents linked by id to an invoice in the
  // system; the second has third-party ones known only by access key, whose columns are cut out of
  // the key. If characters 21 to 34 are 55001000001234, the grid shows model 55, series 001 and
  // number 1234. A key whose length is not 44 leaves those three columns empty. The halves exclude
  // each other through the test on ID_NOTA_FISCAL_REFERENCIADA, so no row appears twice.
  Q_NotaSaidaDocumentos.SQL.SetText(
      "SELECT /*PRG# 4495*/ CASE WHEN NF.TIPO_DOCUMENTO = 0 THEN 'Entrada' ELSE 'Saída' END "
      "TIPO_DOCUMENTO, M.CODIGO_MODELO CODIGO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, "
      "NF.CATEGORIA, NF.DATA_EMISSAO, NF.VALOR_TOTAL, NF.CHAVE_ACESSO, "
      "D.ID_NOTA_SAIDA_DOCUMENTOS FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS D "
      "INNER JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA "
      "LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD M ON M.CODIGO_MODELO = NF.MODELO_NF "
      "WHERE D.SEQUENCIAL_NOTA_SAIDA = :NOTA_SISTEMA "
      "UNION ALL "
      "SELECT 'Terceiro', CASE WHEN LENGTH(D.CHAVE_ACESSO) = 44 THEN SUBSTR(D.CHAVE_ACESSO, 21, "
      "2) END, 'NFe', CASE WHEN LENGTH(D.CHAVE_ACESSO) = 44 THEN SUBSTR(D.CHAVE_ACESSO, 23, 3) "
      "END, CASE WHEN LENGTH(D.CHAVE_ACESSO) = 44 THEN TO_NUMBER(SUBSTR(D.CHAVE_ACESSO, 26, 9)) "
      "END, NULL, NULL, NULL, D.CHAVE_ACESSO, D.ID_NOTA_SAIDA_DOCUMENTOS "
      "FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_SAIDA = :NOTA_TERCEIRO "
      "AND D.ID_NOTA_FISCAL_REFERENCIADA IS NULL AND D.CHAVE_ACESSO IS NOT NULL");
  GridDocumentos = new ui::DBGrid("GridDocumentos", tsDocumentos);
  GridDocumentos->SetDataSource(&DS_NotaSaidaDocumentos);
  GridDocumentos->SetColumns({Col("CODIGO", "Modelo", 58), Col("TIPO_DOCUMENTO", "Tipo", 65),
                              Col("ESPECIE", "Espécie", 55), Col("SERIE", "Série", 45),
                              Col("NUMERO_DOCUMENTO", "Documento", 80),
                              Col("CATEGORIA", "Categoria", 65), Col("DATA_EMISSAO", "Emissão", 80),
                              Col("VALOR_TOTAL", "Valor ", 100, "##,###,##0.00"),
                              Col("CHAVE_ACESSO", "Chave de Acesso", 370)});
  b_add_documento = new ui::Button("b_add_documento", "A&diciona", tsDocumentos);
  b_exclui_documento = new ui::Button("b_exclui_documento", "E&xclui   ", tsDocumentos);
  // The command number is the position of the button in this list: 0 adds and 1 excludes, as
  // ComandoDocumento expects. The container buttons below follow the same scheme with 0, 1 and 2,
  // so the order of the list is part of the contract.
  LigaComandos(this, {b_add_documento, b_exclui_documento}, nullptr,
               [this](int c) { RunAction([this, c] { ComandoDocumento(c); }); });
  ui::Lay(tsDocumentos,
          ui::Column({ui::Grow(GridDocumentos),
                      ui::Row({ui::Stretch(), b_add_documento, b_exclui_documento})}));

  tsContainer = PageControl1->AddPage("tsContainer", "Container");
  Q_Container.SQL.SetText(
      "SELECT C.*, T.DESCRICAO DESCRICAO_TIPO_CONTAINER FROM KAPRO_MAT.NOTA_SAIDA_ORDEM_SERVICO C "
      "LEFT JOIN KAPRO_FIS.V_TIPO_CONTAINER T ON T.CODIGO = C.TIPO_CONTAINER "
      "WHERE C.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
      "C.ID_NOTA_SAIDA_ORDEM_SERVICO");
  // Columns written back to the table. DESCRICAO_TIPO_CONTAINER is left out because it comes from
  // the joined view and does not belong to NOTA_SAIDA_ORDEM_SERVICO.
  static const char* const kColunasContainer[] = {"ID_NOTA_SAIDA_ORDEM_SERVICO",
                                                  "SEQUENCIAL_NOTA_SAIDA", "NUMERO_OS",
                                                  "NUMERO_CONTAINER", "TIPO_CONTAINER"};
  Q_Container.SetCachedUpdates(true);
  Q_Container.SetUpdateObject(&Upd_Container);
  DefineAtualizacao(Upd_Container, "KAPRO_MAT.NOTA_SAIDA_ORDEM_SERVICO",
                    "ID_NOTA_SAIDA_ORDEM_SERVICO", kColunasContainer, NuncaZero);
  // A new row gets its key from the sequence and its link to the current invoice at once, before
  // the user fills in anything. The query filters by that link, so a row without it would vanish
  // on the next reopening.
  Q_Container.AfterInsert = [this](data::DataSet& c) {
    c.FieldByName("ID_NOTA_SAIDA_ORDEM_SERVICO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_SAIDA_ORDEM_SERVICO"));
    c.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  };
  Q_Container.BeforePost = [this](data::DataSet&) { Q_ContainerBeforePost(); };
  // Runs on every opening, from AbreReferencias as well as ComandoContainer, and lets alter and
  // exclude follow whether there are rows.
  Q_Container.AfterOpen = [this](data::DataSet& c) {
    // The state of the invoice is read from the caption of the close button: while it offers to
    // reopen, the buttons are left as they are. AbreReferencias compares the same text, so
    // changing the caption, even its ampersand, means changing these tests as well.
    if (B_Fechar->text() == QString::fromUtf8("&Reabrir")) return;
    b_altera_container->setEnabled(!c.IsEmpty());
    b_exclui_container->setEnabled(!c.IsEmpty());
  };
  GridContainer = new ui::DBGrid("GridContainer", tsContainer);
  GridContainer->SetDataSource(&DS_Container);
  GridContainer->SetColumns({Col("NUMERO_OS", "Número OS", 140),
                             Col("NUMERO_CONTAINER", "Número Container", 160),
                             Col("DESCRICAO_TIPO_CONTAINER", "Tipo Container", 200)});
  b_add_container = new ui::Button("b_add_container", "Inclui", tsContainer);
  b_add_container->setToolTip("Inclui Item");
  b_altera_container = new ui::Button("b_altera_container", "Altera", tsContainer);
  b_altera_container->setToolTip("Altera Item");
  b_exclui_container = new ui::Button("b_exclui_container", "Exclui", tsContainer);
  b_exclui_container->setToolTip("Exclui Item");
  LigaComandos(this, {b_add_container, b_altera_container, b_exclui_container}, GridContainer,
               [this](int c) { RunAction([this, c] { ComandoContainer(c); }); });
  ui::Lay(tsContainer,
          ui::Column({ui::Grow(GridContainer), ui::Row({ui::Stretch(), b_add_container,
                                                        b_altera_container, b_exclui_container})}));
  // Created once and kept: ComandoContainer dereferences this pointer without a check, so this
  // method must have run first. The dialog for referenced documents, in contrast, is created anew
  // for each use.
  F_Nota_Avulsa_Detalhe_Container = new TF_Nota_Avulsa_Detalhe_Container(conn_, *this, this);
  F_Nota_Avulsa_Detalhe_Desconto = new TF_Nota_Avulsa_Detalhe_Desconto(*this, this);
}

// Reloads both lists for the current invoice. Closing first is needed for the new parameter values
// to take effect. ComandoDocumento calls it again after each change, which also refreshes the
// exclude button.
void TF_Nota_Avulsa_Detalhe::AbreReferencias() {
  Q_NotaSaidaDocumentos.Close();
  // Each half of the UNION has its own parameter for the same invoice; setting only one would drop
  // the other kind of document from the grid.
  Q_NotaSaidaDocumentos.ParamByName("NOTA_SISTEMA").SetAsFloat(Nota());
  Q_NotaSaidaDocumentos.ParamByName("NOTA_TERCEIRO").SetAsFloat(Nota());
  Q_NotaSaidaDocumentos.Open();
  b_exclui_documento->setEnabled(!Q_NotaSaidaDocumentos.IsEmpty() &&
                                 B_Fechar->text() != QString::fromUtf8("&Reabrir"));
  Q_Container.Close();
  Q_Container.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  Q_Container.Open();
}

// True only when the category's flag is exactly 1. ConfiguraTelaCategoria uses it to decide
// whether the container tab is visible.
bool TF_Nota_Avulsa_Detalhe::InformaOrdemServicoTerceiro(const Variant& categoria) {
  return Numero(conn_.SelectValue("SELECT INFORMAR_OS_TERCEIRO FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                                  "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                                  {categoria})) == 1;
}

// Adapts the screen to the order category of the invoice. If the category is not found, the
// reference panels, the port panel and the documents tab are hidden, and the operation stays as it
// was.
void TF_Nota_Avulsa_Detalhe::ConfiguraTelaCategoria() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const Variant categoria = nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  auto q = conn_.Prepare(
      "SELECT NVL(NOTA_COMPLEMENTO, 0), NVL(INFORMAR_REF_NFE, 0), OPERACAO, "
      "NVL(CUPOM_FISCAL_REFERENCIADO, 0), SUB_OPERACAO, NVL(NOTA_SERVICO_ELETRONICA, 0) FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  q->SetParam("C", categoria);
  q->Execute();
  const bool achou = q->Next();
  // The three kinds of reference exclude each other, in the order complement, coupon, NF-e list. A
  // category with all three flags at 1 shows only the referenced invoice panel; with 0 for
  // complement and 1 for the other two, only the coupon panel. Testing achou first keeps the
  // values from being read when there is no row.
  const bool complemento = achou && Numero(q->Value(0)) == 1;
  const bool cupom = !complemento && achou && Numero(q->Value(3)) == 1;
  const bool referenciaNfe = !complemento && !cupom && achou && Numero(q->Value(1)) == 1;
  // The operation is copied only while the row is in edit, so opening an invoice just to look at
  // it does not alter it.
  if (achou && Editando(nota)) nota.FieldByName("OPERACAO").SetValue(q->Value(2));
  pnlNotaReferenciada->setVisible(complemento);
  pnlCupom->setVisible(cupom);
  if (achou && Numero(q->Value(5)) == 1) pnlAtividade->show();
  pnlPorto->setVisible(achou && !q->Value(4).IsNullOrEmpty() && q->Value(4).AsString() == "EXP");
  PageControl1->setTabVisible(PageControl1->indexOf(tsDocumentos), referenciaNfe);
  // When the category takes no coupon, coupon data entered under an earlier category would stay in
  // the row behind a hidden panel, so it is cleared. Fields already null are skipped to avoid
  // needless writes.
  if (!cupom && Editando(nota))
    for (const char* c : {"SEQUENCIAL_PDV", "NUMERO_CUPOM_FISCAL", "DATA_EMISSAO_CUPOM_FISCAL",
                          "CODIGO_PDV", "NOME_PDV"})
      if (!nota.FieldByName(c).IsNull()) nota.FieldByName(c).SetValue(Variant::Null());
  // The container tab does not take part in the choice above: it can appear together with any of
  // the three kinds of reference, or with none.
  PageControl1->setTabVisible(PageControl1->indexOf(tsContainer),
                              InformaOrdemServicoTerceiro(categoria));
}

// Copies species, series, number, id and date of the invoice with this id into the current row. If
// several rows share the id, the one with the lowest SEQUENCIAL_NOTA_SAIDA is used. When none is
// found it returns false before touching the row, so callers can report the failure with the
// earlier data intact.
bool TF_Nota_Avulsa_Detalhe::PreencheReferencia(const Variant& idNotaFiscal) {
  auto q = conn_.Prepare(
      "SELECT ESPECIE, SERIE, NOTA_SAIDA, ID_NOTA_FISCAL, DATA_EMISSAO FROM KAPRO_MAT.NOTA_SAIDA "
      "WHERE ID_NOTA_FISCAL = :ID ORDER BY SEQUENCIAL_NOTA_SAIDA");
  q->SetParam("ID", idNotaFiscal);
  q->Execute();
  if (!q->Next()) return false;
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("ESPECIE_REFERENCIADA").SetValue(q->Value(0));
  nota.FieldByName("SERIE_REFERENCIADA").SetValue(q->Value(1));
  nota.FieldByName("NUMERO_NOTA_REFERENCIADA").SetValue(q->Value(2));
  nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").SetValue(q->Value(3));
  nota.FieldByName("DATA_EMISSAO_REFERENCIADA").SetValue(q->Value(4));
  return true;
}

// Searches the company's invoices whose customer has the same CGC as this invoice's customer,
// either as its own or as that of its head office, or whose supplier has that CGC. The CGC goes in
// as key 0 and the optional series as key 1.
void TF_Nota_Avulsa_Detalhe::PesquisaNotaReferenciada() {
  data::Query& nota = lista_.Q_Nota_Saida;
  edtNumeroReferenciada->setFocus();
  const Variant cnpj = BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "CGC", "CODIGO_CLIENTE", "",
                                       nota.FieldByName("CODIGO_CLIENTE").Value());
  LimpaClausulaIn(conn_, 0);
  InsereClausulaIn(conn_, 0, Variant(cnpj.IsNullOrEmpty() ? std::string() : cnpj.AsString()));
  // The typed series goes through the list table too, so the search binds it.
  const std::string serie = Texto(nota, "SERIE_REFERENCIADA");
  // Key 1 is emptied even when no series was typed. The condition on it is added to the SQL only
  // for a typed series; without that choice, an empty list under key 1 would let no invoice
  // through.
  LimpaClausulaIn(conn_, 1);
  if (!serie.empty()) InsereClausulaIn(conn_, 1, Variant(serie));
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  pesquisa.resize(693, 513);
  pesquisa.Word_Search->setFixedWidth(439);
  PesquisaArgs a;
  // NVL on SITUACAO matters: a null compared with NOT IN gives neither true nor false, so invoices
  // without a status would drop out. The id must not be null because it is the value returned and
  // the one PreencheReferencia searches by.
  a.SQL = std::string(
              "SELECT NS.ESPECIE \"Espécie\", NS.SERIE \"Série\", NS.NOTA_SAIDA \"Nota Saída\", "
              "NS.DATA_SAIDA \"Data Saída\", NS.DATA_EMISSAO \"Data Emissão\", NS.VALOR_TOTAL "
              "\"Valor Total\", NS.CODIGO_EMPRESA \"Codigo Empresa\", NS.ID_NOTA_FISCAL \"Id "
              "Nota\" FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.CODIGO_EMPRESA = "
              "KAPRO.PKG_KAPRO.GET_EMPRESA AND NVL(NS.SITUACAO, ' ') NOT IN ('C', 'R') AND "
              "NS.ID_NOTA_FISCAL IS NOT NULL ") +
          (serie.empty() ? ""
                         : "AND NS.SERIE IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE "
                           "CHAVE = 1) ") +
          "AND (EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE CL WHERE CL.CODIGO_CLIENTE = "
          "NS.CODIGO_CLIENTE AND (CL.CGC IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = "
          "0) OR CL.CGC_MATRIZ IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0))) OR "
          "EXISTS (SELECT 1 FROM KAPRO_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = "
          "NS.CODIGO_FORNECEDOR AND F.CGC IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = "
          "0))) ORDER BY NS.SERIE";
  a.ResultField = 8;
  a.DefaultField = 3;
  a.DefaultOperator = 2;
  const Variant id = pesquisa.Open(a);
  if (id.IsNullOrEmpty()) return;
  if (!PreencheReferencia(id)) {
    ui::MessageDlg("Erro ao buscar dados da nota", MsgDlgType::Error, {ModalResult::Ok});
    edtNumeroReferenciada->setFocus();
  }
}

// Looks up the typed invoice number, which identifies an invoice only together with species,
// series and company. Species and series are therefore required; a missing one gets the focus and
// Abort ends the handler before the query.
void TF_Nota_Avulsa_Detalhe::edtNumeroReferenciadaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  // An emptied number removes the reference: the id and date derived from it go too, since they
  // would otherwise still point to the former invoice.
  if (Texto(nota, "NUMERO_NOTA_REFERENCIADA").empty()) {
    if (!Editando(nota)) nota.Edit();
    nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").SetValue(Variant::Null());
    nota.FieldByName("DATA_EMISSAO_REFERENCIADA").SetValue(Variant::Null());
    return;
  }
  const std::string especie = Texto(nota, "ESPECIE_REFERENCIADA");
  const std::string serie = Texto(nota, "SERIE_REFERENCIADA");
  if (especie.empty()) {
    ui::MessageDlg("A espécie da nota de referência deve ser informada.", MsgDlgType::Information,
                   {ModalResult::Ok});
    edtEspecieReferenciada->setFocus();
    Abort();
  }
  if (serie.empty()) {
    ui::MessageDlg("A série da nota de referência deve ser informada.", MsgDlgType::Information,
                   {ModalResult::Ok});
    edtSerieReferenciada->setFocus();
    Abort();
  }
  // The series passes through a number and back to drop leading zeros, so a typed 001 is searched
  // as 1; it must therefore be numeric text. Among several matches the lowest
  // SEQUENCIAL_NOTA_SAIDA is taken, the same choice as in PreencheReferencia.
  const Variant id = conn_.SelectValue(
      "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = :NUMERO AND ESPECIE = "
      ":ESPECIE AND SERIE = :SERIE AND CODIGO_EMPRESA = :EMPRESA AND ID_NOTA_FISCAL IS NOT NULL "
      "ORDER BY SEQUENCIAL_NOTA_SAIDA LIMIT 1",
      {Variant(Texto(nota, "NUMERO_NOTA_REFERENCIADA")), Variant(especie),
       Variant(FormatFloat("0", StrToFloat(serie))), nota.FieldByName("CODIGO_EMPRESA").Value()});
  // The second test runs only when an id was found, and it is also the step that fills the row;
  // swapping the two would search with an empty id.
  if (id.IsNullOrEmpty() || !PreencheReferencia(id)) {
    ui::MessageDlg("Nota de Referência não encontrada!", MsgDlgType::Information,
                   {ModalResult::Ok});
    edtNumeroReferenciada->setFocus();
  }
}

void TF_Nota_Avulsa_Detalhe::ComandoDocumento(int comando) {
  // The state of the button decides here as well, so a command that arrives by another route than
  // a click is ignored while its button is disabled.
  if (comando == 0 ? !b_add_documento->isEnabled() : !b_exclui_documento->isEnabled()) return;
  // The header goes first because the linked rows refer to the invoice by its sequence number.
  // ComandoContainer starts the same way.
  GravaCabecalho();
  if (comando == 0) {
    TF_Nota_Avulsa_Detalhe_Documentos_Referenciados dialogo(conn_, *this, this);
    dialogo.vSeqeuncialNotaSaida = Nota();
    ui::ShowModal(&dialogo);
    AbreReferencias();
    return;
  }
  if (Q_NotaSaidaDocumentos.IsEmpty() || !Confirma(IDS_0)) return;
  // The COMMIT sits in the same block as the DELETE, so the exclusion is final at once and does
  // not wait for the invoice to be saved. Other changes pending in the same transaction are
  // committed with it.
  conn_.ExecSQL(
      "BEGIN DELETE FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS WHERE ID_NOTA_SAIDA_DOCUMENTOS = :ID; "
      "COMMIT; END;",
      {Q_NotaSaidaDocumentos.FieldByName("ID_NOTA_SAIDA_DOCUMENTOS").Value()});
  AbreReferencias();
}

// Command 0 includes, 1 alters and any other excludes. Only inclusion works on an empty list; the
// others need a current row and return without one.
void TF_Nota_Avulsa_Detalhe::ComandoContainer(int comando) {
  GravaCabecalho();
  TF_Nota_Avulsa_Detalhe_Container& dialogo = *F_Nota_Avulsa_Detalhe_Container;
  if (comando == 0) {
    dialogo.NovoRegistro(Q_Container);
  } else if (Q_Container.IsEmpty()) {
    return;
  } else if (comando == 1) {
    dialogo.AlteraRegistro(Q_Container);
    return;
  } else {
    dialogo.ExcluiRegistro(Q_Container);
  }
  // After including or excluding, the list is read again with the parameter set by
  // AbreReferencias. This fetches the joined type description and fires AfterOpen, so alter and
  // exclude become available with the first container and unavailable after the last. Altering
  // returns earlier and skips this.
  Q_Container.Close();
  Q_Container.Open();
}

// Checks the three required fields before a container row is posted. They are tested in the order
// listed, so with all of them empty the first message concerns the OS number. A further required
// field needs only another pair in the table.
void TF_Nota_Avulsa_Detalhe::Q_ContainerBeforePost() {
  const std::pair<const char*, const char*> obrigatorios[] = {
      {"NUMERO_OS", "O Número OS deve ser informado!"},
      {"NUMERO_CONTAINER", "O Número Container deve ser informado!"},
      {"TIPO_CONTAINER", "O Tipo Container deve ser informado!"}};
  for (const auto& [campo, mensagem] : obrigatorios)
    if (Texto(Q_Container, campo).empty()) Recusa(mensagem, MsgDlgType::Information);
}

}  // namespace kapro::avulsa
