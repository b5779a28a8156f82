/*
 * Provides three dialogs for a standalone invoice: one adds referenced documents, one edits a
 * container and one a discount. The documents dialog searches by filter, lets rows be ticked in a
 * cached data set and inserts the ticked ones, or a single typed access key, in a transaction. Its
 * vSeqeuncialNotaSaida must be set before the first search, because both the query and the inserts
 * use it. The other two dialogs bind their controls to data sources and write only into the
 * current record. Registrations at the end open the documents and container dialogs for an invoice
 * given by arguments.
 */
#include "standalone/U_Nota_Avulsa_Referencias.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "standalone/U_Nota_Avulsa.h"

namespace kapro::avulsa {

namespace {

using ui::ModalResult;
using ui::MsgDlgType;

// E-documents of one recipient entity, category (0: any), kind and period that the invoice
// does not reference yet, its own e-document excepted.
const char* const kSqlDocumentos = R"(SELECT /*PRG# 4495*/ 0 SELECIONAR,
 CASE WHEN NF.TIPO_DOCUMENTO = 0 THEN 'Entrada' ELSE 'Saída' END TIPO_DOCUMENTO,
 M.CODIGO_MODELO CODIGO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, NF.CATEGORIA,
 NF.DATA_EMISSAO, NF.CHAVE_ACESSO, NF.VALOR_TOTAL, NF.ID_NOTA_FISCAL
FROM KAPRO_NFE.NOTA_FISCAL NF
INNER JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = NF.ID_ENTIDADE_DEST
LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD M ON M.CODIGO_MODELO = NF.MODELO_NF
WHERE EN.CODIGO_ENTIDADE = :CODIGO_ENTIDADE
  AND (:CATEGORIA = 0 OR NF.CATEGORIA = :CATEGORIA_FILTRO)
  AND NF.TIPO_DOCUMENTO = :TIPO_DOCUMENTO
  AND TRUNC(NF.DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL
  AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS D
                  WHERE D.SEQUENCIAL_NOTA_SAIDA = :NOTA
                    AND D.ID_NOTA_FISCAL_REFERENCIADA = NF.ID_NOTA_FISCAL)
  AND (NF.TIPO_DOCUMENTO = 0 OR NVL(NF.SEQUENCIAL_NOTA, 0) <> :NOTA_PROPRIA)
ORDER BY NF.DATA_EMISSAO)";

// Each insert made here fills one of the last two columns and leaves the other null: a ticked
// document gives its ID_NOTA_FISCAL, a typed key gives CHAVE_ACESSO.
const char* const kInsereDocumento =
    "BEGIN INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
    "SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL_REFERENCIADA, CHAVE_ACESSO) VALUES (:ID, :NOTA, "
    ":ID_NOTA_FISCAL, :CHAVE_ACESSO); END;";

void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, MsgDlgType::Warning, {ModalResult::Ok});
}

// An empty box means 0, which the category filter reads as no restriction. Other text goes to
// StrToFloat as it is.
double NumeroDoTexto(const std::string& texto) {
  return texto.empty() ? 0.0 : StrToFloat(texto);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Referenced documents dialog

TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::TF_Nota_Avulsa_Detalhe_Documentos_Referenciados(
    db::Connection& conn, TF_Nota_Avulsa_Detalhe& nota, QWidget* owner)
    : TF_Consult_Form(owner), Q_Documentos(&conn), conn_(conn), nota_(nota) {
  setObjectName("F_Nota_Avulsa_Detalhe_Documentos_Referenciados");
  SetCaption("Detalhes da Nota Fiscal de Saída Manual - Documentos Referenciados");
  resize(860, 520);
  B_Sair->hide();
  b_detalhe->hide();
  b_imprime->hide();
  b_localizar = ToolBar1->AddButton("b_localizar", "&Localizar");
  b_confirmar = ToolBar1->AddButton("b_confirmar", "&Confirmar");
  b_cancelar = ToolBar1->AddButton("b_cancelar", "C&ancelar");
  b_localizar->OnClick = [this] { RunAction([this] { b_localizarClick(); }); };
  b_confirmar->OnClick = [this] { RunAction([this] { b_confirmarClick(); }); };
  b_cancelar->OnClick = [this] { Close(); };

  rgTipo = new ui::RadioGroup("rgTipo", "Tipo", Client());
  // The order carries meaning: index 0 or 1 is sent to the query as TIPO_DOCUMENTO, where 0 is
  // "Entrada", and index 2 switches the dialog to typing an access key. Moving an item would
  // change what is searched.
  rgTipo->SetItems({"Entrada", "Saída", "Terceiro"});
  // The choice is made before OnClick is attached, so it cannot start a search while the panels
  // and the query text are not set up yet.
  rgTipo->SetItemIndex(1);
  rgTipo->OnClick = [this] { RunAction([this] { rgTipoClick(); }); };

  pnlFiltro = new ui::Panel("pnlFiltro", Client());
  edtCategoria = new ui::Edit("edtCategoria", pnlFiltro);
  edtCategoria->SetText("0");
  b_categoria = new ui::SpeedButton("b_categoria", "", pnlFiltro);
  lblCategoria = new ui::Label("lblCategoria", "< Todas >", pnlFiltro);
  edtEntidade = new ui::Edit("edtEntidade", pnlFiltro);
  b_entidade = new ui::SpeedButton("b_entidade", "", pnlFiltro);
  lblEntidade = new ui::Label("lblEntidade", "", pnlFiltro);
  edtDataInicial = new ui::Edit("edtDataInicial", pnlFiltro);
  edtDataFinal = new ui::Edit("edtDataFinal", pnlFiltro);
  for (ui::SpeedButton* b : {b_categoria, b_entidade}) ui::SetGlyph(b, ui::Glyph::Search);
  b_categoria->OnClick = [this] { RunAction([this] { b_categoriaClick(); }); };
  b_entidade->OnClick = [this] { RunAction([this] { b_entidadeClick(); }); };
  // Leaving either code box refreshes only the description beside it; the search waits for the
  // button or a change of kind.
  edtCategoria->OnExit = [this] { RunAction([this] { edtCategoriaExit(); }); };
  edtEntidade->OnExit = [this] { RunAction([this] { edtEntidadeExit(); }); };
  ui::Lay(pnlFiltro,
          ui::Fields({{"lblCategoria1",
                       "Categoria",
                       {ui::Chars(edtCategoria, 8), b_categoria, ui::Grow(lblCategoria)}},
                      {"lblEntidade1",
                       "Entidade",
                       {ui::Chars(edtEntidade, 8), b_entidade, ui::Grow(lblEntidade)}},
                      {"lblEmissao",
                       "Emissão",
                       {ui::Chars(edtDataInicial, 10), ui::Caption("lblA", "a"),
                        ui::Chars(edtDataFinal, 10), ui::Stretch()}}}));

  pnlChave = new ui::Panel("pnlChave", Client());
  edtChaveAcesso = new ui::Edit("edtChaveAcesso", pnlChave);
  // This only stops longer input. A shorter key can still be typed and is refused on confirming.
  edtChaveAcesso->setMaxLength(44);
  ui::Lay(pnlChave,
          ui::Fields({{"lblChaveAcesso", "Chave Acesso", {ui::Chars(edtChaveAcesso, 46)}}}));

  Q_Documentos.SQL.SetText(kSqlDocumentos);
  // Ticks stay in the cache: nothing is written back from this data set.
  Q_Documentos.SetCachedUpdates(true);
  GridDocumentos = new ui::DBGrid("GridDocumentos", Client());
  GridDocumentos->SetDataSource(&DS_Documentos);
  // The query returns SELECIONAR as a constant 0, so each search starts with no row ticked;
  // b_confirmarClick takes 1 as ticked.
  ui::GridColumn tick = ui::GridColumn::Of("colSELECIONAR", "SELECIONAR", " ");
  tick.CheckBox = true;
  tick.Width = 30;
  // The column's name is derived from its field, so "SERIE" gives "colSERIE".
  auto col = [](const char* campo, const char* legenda, int largura, const char* formato = "") {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    c.DisplayFormat = formato;
    return c;
  };
  GridDocumentos->SetColumns({tick, col("ESPECIE", "Espécie", 60), col("SERIE", "Série", 50),
                              col("NUMERO_DOCUMENTO", "Documento", 90),
                              col("CATEGORIA", "Categoria", 70), col("DATA_EMISSAO", "Emissão", 80),
                              col("CHAVE_ACESSO", "Chave de Acesso", 370)});
  // The stretch takes the grid's room while the key panel shows alone.
  ui::Lay(Client(), ui::Column({ui::Row({rgTipo, ui::Stretch()}), pnlFiltro, pnlChave,
                                ui::Grow(GridDocumentos, 100), ui::Stretch()}));
  rgTipo->setFlat(false);
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::FormShow() {
  TF_Consult_Form::FormShow();
  // The period is counted from the database server's date and covers the last 30 days: on 31 March
  // it runs from 1 March to 31 March.
  const TDateTime hoje = DataServidor(conn_);
  edtDataInicial->SetText(DateToStr(TDateTime(hoje.Value - 30)));
  edtDataFinal->SetText(DateToStr(hoje));
  // The entity starts as the client of the invoice current in the list. With no client the box
  // stays empty, and a search would then look for entity 0.
  const Variant cliente = nota_.Lista().Q_Nota_Saida.FieldByName("CODIGO_CLIENTE").Value();
  edtEntidade->SetText(cliente.IsNullOrEmpty() ? std::string()
                                               : FormatFloat("0", cliente.AsFloat()));
  // Setting the text in code is not an exit from the box, so the name lookup is called by hand.
  edtEntidadeExit();
  pnlFiltro->show();
  GridDocumentos->show();
  pnlChave->hide();
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::edtEntidadeExit() {
  const std::string codigo = RetiraEspacos(edtEntidade->Text());
  if (codigo.empty()) {
    lblEntidade->setText(QString());
    return;
  }
  // The name is only a label. An unknown code leaves it blank and does not stop the search from
  // running with that code.
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", "",
                                       Variant(NumeroDoTexto(codigo)));
  lblEntidade->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::edtCategoriaExit() {
  const std::string codigo = RetiraEspacos(edtCategoria->Text());
  // An empty box and "0" both mean all categories; the box is set to "0" so it shows the value the
  // search will use.
  if (codigo.empty() || codigo == "0") {
    edtCategoria->SetText("0");
    lblCategoria->setText(QString::fromUtf8("<Todas>"));
    return;
  }
  // Inbound and outbound categories live in different tables, so the chosen kind decides where the
  // code is looked up. b_categoriaClick makes the same choice, which lets a picked code find its
  // description here.
  const bool entrada = rgTipo->ItemIndex() == 0;
  const Variant nome =
      entrada ? BuscaValorCampo(conn_, "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA", "DESCRICAO",
                                "SEQUENCIAL_CATEGORIA_ENTRADA", "", Variant(NumeroDoTexto(codigo)))
              : BuscaValorCampo(conn_, "KAPRO_VEN.CATEGORIA_PEDIDO", "DESCRICAO",
                                "SEQUENCIAL_CATEGORIA_PEDIDO", "", Variant(NumeroDoTexto(codigo)));
  lblCategoria->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::b_entidadeClick() {
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  // The list offers only entities that are also a supplier or a client. A code typed by hand is
  // looked up among all entities.
  a.SQL =
      "SELECT EN.CODIGO_ENTIDADE \"Código\", EN.NOME \"Razão Social\" FROM KAPRO_VEN.ENTIDADE EN "
      "WHERE EXISTS (SELECT 1 FROM KAPRO_MAT.FORNECEDOR F WHERE F.ID_ENTIDADE = EN.ID_ENTIDADE) "
      "OR EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE C WHERE C.ID_ENTIDADE = EN.ID_ENTIDADE)";
  a.DefaultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  edtEntidade->SetText(FormatFloat("0", v.AsFloat()));
  edtEntidadeExit();
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::b_categoriaClick() {
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = rgTipo->ItemIndex() == 0
              ? "SELECT SEQUENCIAL_CATEGORIA_ENTRADA \"Código\", DESCRICAO \"Descrição\" FROM "
                "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ORDER BY SEQUENCIAL_CATEGORIA_ENTRADA"
              : "SELECT SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", DESCRICAO \"Descrição\" FROM "
                "KAPRO_VEN.CATEGORIA_PEDIDO ORDER BY SEQUENCIAL_CATEGORIA_PEDIDO";
  a.DefaultField = 2;
  const Variant v = pesquisa.Open(a);
  // Cancelling keeps the current category and its description.
  if (v.IsNullOrEmpty()) return;
  edtCategoria->SetText(FormatFloat("0", v.AsFloat()));
  edtCategoriaExit();
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::rgTipoClick() {
  // Typing a key needs neither the filter nor the grid, so this kind returns before any search.
  if (rgTipo->ItemIndex() == 2) {
    pnlChave->show();
    pnlFiltro->hide();
    GridDocumentos->hide();
    return;
  }
  pnlFiltro->show();
  GridDocumentos->show();
  pnlChave->hide();
  // The same number can stand for a different category in the other kind's table, so the filter
  // goes back to all before searching.
  edtCategoria->SetText("0");
  edtCategoriaExit();
  b_localizarClick();
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::b_localizarClick() {
  const double entidade = NumeroDoTexto(RetiraEspacos(edtEntidade->Text()));
  const double categoria = NumeroDoTexto(RetiraEspacos(edtCategoria->Text()));
  // The data set is closed before its parameters change and opened again at the end. Reopening
  // reads SELECIONAR as 0 again, so ticks not yet confirmed are lost.
  Q_Documentos.Close();
  Q_Documentos.ParamByName("CODIGO_ENTIDADE").SetAsFloat(entidade);
  Q_Documentos.ParamByName("CATEGORIA").SetAsFloat(categoria);
  // The category is sent under two names: one tests for 0, the other is compared with the
  // document. A category of 0 lets all through; 7 keeps only documents of category 7.
  Q_Documentos.ParamByName("CATEGORIA_FILTRO").SetAsFloat(categoria);
  Q_Documentos.ParamByName("TIPO_DOCUMENTO").SetAsFloat(rgTipo->ItemIndex());
  Q_Documentos.ParamByName("DATA_INICIAL").SetAsDateTime(StrToDate(edtDataInicial->Text()));
  // Both days are included, because the query truncates the issue date: a document issued at 15:00
  // on the final day is still found.
  Q_Documentos.ParamByName("DATA_FINAL").SetAsDateTime(StrToDate(edtDataFinal->Text()));
  // The invoice's number serves two exclusions: NOTA drops documents it already references, and
  // NOTA_PROPRIA drops its own e-document, a test that inbound documents skip.
  Q_Documentos.ParamByName("NOTA").SetAsFloat(vSeqeuncialNotaSaida);
  Q_Documentos.ParamByName("NOTA_PROPRIA").SetAsFloat(vSeqeuncialNotaSaida);
  Q_Documentos.Open();
}

void TF_Nota_Avulsa_Detalhe_Documentos_Referenciados::b_confirmarClick() {
  const bool terceiro = rgTipo->ItemIndex() == 2;
  // The dialog starts, commits and rolls back a transaction only when none was open. Inside a
  // caller's transaction, the fate of the inserts is left to that caller.
  const bool propria = !conn_.InTransaction();
  auto desfaz = [&] {
    if (propria) conn_.Rollback();
  };
  try {
    // Searching again discards ticks left from another kind, so the loop below inserts nothing and
    // the typed key is the only reference added.
    if (terceiro) b_localizarClick();
    if (propria) conn_.StartTransaction();
    int inseridos = 0;
    // Each row takes its own number from the sequence. The count rises only after the insert has
    // succeeded, so it tells how many rows were really added.
    auto insere = [&](const Variant& idNotaFiscal, const Variant& chave) {
      conn_.ExecSQL(
          kInsereDocumento,
          {ValorChave(Variant(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_SAIDA_DOCUMENTO"))),
           ValorChave(Variant(vSeqeuncialNotaSaida)), idNotaFiscal, chave});
      ++inseridos;
    };
    for (Q_Documentos.First(); !Q_Documentos.Eof(); Q_Documentos.Next())
      if (Q_Documentos.FieldByName("SELECIONAR").AsInteger() == 1)
        insere(Q_Documentos.FieldByName("ID_NOTA_FISCAL").Value(), Variant::Null());
    if (terceiro) {
      const std::string chave = RetiraEspacos(edtChaveAcesso->Text());
      if (chave.empty()) {
        Aviso("Informe uma chave de acesso para Confirmar a Inserção de Documentos Referenciados");
        desfaz();
        return;
      }
      // The length is measured after RetiraEspacos. A key of 43 characters stops here, and the
      // dialog stays open with the text still there to be completed.
      if (chave.size() != 44) {
        Aviso("Chave de Acesso deve possuir 44 dígitos");
        desfaz();
        return;
      }
      insere(Variant::Null(), Variant(chave));
    }
    if (inseridos > 0) {
      // The commit comes before closing, so if it fails the dialog is still open and the handler
      // below reports the error.
      if (propria) conn_.Commit();
      Close();
      return;
    }
    // Only the two searched kinds get here, when no row was ticked: a typed key has by now either
    // been inserted or caused a return.
    Aviso("Selecione ao menos um documento para Confirmar a Inserção de Documentos Referenciados");
    desfaz();
  } catch (const EAbort&) {
    desfaz();
    // An abort passes on without a message. Its handler stands before the general one so that it
    // is not reported as an insert problem.
    throw;
  } catch (const std::exception& e) {
    // Rolling back before the message keeps the transaction from staying open while the box waits
    // for an answer.
    desfaz();
    ui::MessageDlg(std::string("Problemas ao Inserir Documentos Referenciados\r") + e.what(),
                   MsgDlgType::Error, {ModalResult::Ok});
  }
}

// ---------------------------------------------------------------------------------------------
// Container dialog

TF_Nota_Avulsa_Detalhe_Container::TF_Nota_Avulsa_Detalhe_Container(db::Connection& conn,
                                                                   TF_Nota_Avulsa_Detalhe& nota,
                                                                   QWidget* owner)
    : TF_DetailGrid2(owner), Q_TipoContainer(&conn) {
  setObjectName("F_Nota_Avulsa_Detalhe_Container");
  SetCaption("Detalhes Container");
  resize(460, 220);
  // The fields belong to the detail form's container data set, so typed values go straight into
  // its current record, and that form must outlive this dialog.
  data::DataSource* ds = &nota.DS_Container;
  DBEdit1 = new ui::DBEdit("DBEdit1", Client());
  DBEdit1->SetDataSource(ds);
  DBEdit1->SetDataField("NUMERO_OS");
  DBEdit2 = new ui::DBEdit("DBEdit2", Client());
  DBEdit2->SetDataSource(ds);
  DBEdit2->SetDataField("NUMERO_CONTAINER");
  Q_TipoContainer.SQL.SetText(
      "SELECT CODIGO, DESCRICAO FROM KAPRO_FIS.V_TIPO_CONTAINER ORDER BY DESCRICAO");
  DBLookupComboBox1 = new ui::DBLookupComboBox("DBLookupComboBox1", Client());
  DBLookupComboBox1->SetDataSource(ds);
  DBLookupComboBox1->SetDataField("TIPO_CONTAINER");
  // The record stores CODIGO in TIPO_CONTAINER while the list shows DESCRICAO.
  DBLookupComboBox1->SetList(&DS_TipoContainer, "CODIGO", "DESCRICAO");
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblNumeroOs", "Número OS", {ui::Chars(DBEdit1, 20)}},
                       {"lblNumeroContainer", "Número Container", {ui::Chars(DBEdit2, 20)}},
                       {"lblTipoContainer", "Tipo Container", {ui::Chars(DBLookupComboBox1, 24)}}}),
           ui::Stretch()}));
  // The base form is given the same data set that the controls edit; the two must stay in step.
  MainTable = &nota.Q_Container;
  FirstTabField = DBEdit1;
}

void TF_Nota_Avulsa_Detalhe_Container::FormShow() {
  TF_DetailGrid2::FormShow();
  // Closing and reopening reads the container types afresh at each show, so a type added meanwhile
  // appears in the list.
  Q_TipoContainer.Close();
  Q_TipoContainer.Open();
}

// ---------------------------------------------------------------------------------------------
// Discount dialog

TF_Nota_Avulsa_Detalhe_Desconto::TF_Nota_Avulsa_Detalhe_Desconto(TF_Nota_Avulsa_Detalhe& nota,
                                                                 QWidget* owner)
    : TF_DetailGrid2(owner), nota_(nota) {
  setObjectName("F_Nota_Avulsa_Detalhe_Desconto");
  SetCaption("Detalhes Desconto");
  resize(420, 240);
  RadiveDBRadioGroup1 = new ui::DBRadioGroup("RadiveDBRadioGroup1", "Tipo", Client());
  RadiveDBRadioGroup1->SetItems({"Promocional", "Especial", "Concedido", "Troca"});
  // These pair with the items by position: choosing "Especial", the second item, stores "ES". A
  // new item needs its code at the same place.
  RadiveDBRadioGroup1->Values = {"PR", "ES", "CO", "TR"};
  RadiveDBRadioGroup1->SetDataSource(&DS_Desconto);
  RadiveDBRadioGroup1->SetDataField("TIPO");
  txtPercentualDesconto = new ui::DBEdit("txtPercentualDesconto", Client());
  txtPercentualDesconto->SetDataSource(&DS_Desconto);
  txtPercentualDesconto->SetDataField("PERCENTUAL");
  txtValorDesconto = new ui::DBEdit("txtValorDesconto", Client());
  txtValorDesconto->SetDataSource(&DS_Desconto);
  txtValorDesconto->SetDataField("VALOR");
  // Only the percentage has an exit handler. The value can be overtyped without changing the
  // percentage, but leaving the percentage box again recalculates it.
  txtPercentualDesconto->OnExit = [this] { RunAction([this] { CalculaValorDesconto(); }); };
  ui::Lay(Client(),
          ui::Column(
              {RadiveDBRadioGroup1,
               ui::Fields({{"lblPercentual", "Percentual", {ui::Chars(txtPercentualDesconto, 10)}},
                           {"lblValor", "Valor", {ui::Chars(txtValorDesconto, 14)}}}),
               ui::Stretch()}));
  FirstTabField = RadiveDBRadioGroup1;
}

void TF_Nota_Avulsa_Detalhe_Desconto::FormShow() {
  // Set before the base form's show code runs, so each show begins with the discount type as first
  // field, whatever was assigned in between.
  FirstTabField = RadiveDBRadioGroup1;
  TF_DetailGrid2::FormShow();
}

// The percentage applies to the TOTAL_PRODUTOS of the invoice current in the list: 5 percent of
// 2000 gives 5 * 2000 / 100 = 100. A blank percentage or total counts as 0 and gives a value of 0.
// The result is not rounded here.
void TF_Nota_Avulsa_Detalhe_Desconto::CalculaValorDesconto() {
  data::DataSet* d = DS_Desconto.GetDataSet();
  // With no data set attached, or a closed one, there is no record to write to and nothing
  // happens.
  if (d == nullptr || !d->Active()) return;
  const Variant perc = d->FieldByName("PERCENTUAL").Value();
  const double percentual = perc.IsNullOrEmpty() ? 0.0 : perc.AsFloat();
  const Variant produtos = nota_.Lista().Q_Nota_Saida.FieldByName("TOTAL_PRODUTOS").Value();
  const double total = produtos.IsNullOrEmpty() ? 0.0 : produtos.AsFloat();
  // A record that is only being browsed must enter edit mode before a field is set; one already
  // being inserted or edited keeps its state.
  if (d->State() == data::DataSetState::Browse) d->Edit();
  d->FieldByName("VALOR").SetAsFloat(percentual * total / 100);
}

}  // namespace kapro::avulsa

namespace kapro::avulsa {
namespace {

// The detail form's list positioned on the arguments' invoice.
TF_Nota_Avulsa_Detalhe& DetalheDaNota(db::Connection& conn, TF_Nota_Avulsa& lista,
                                      const ArgumentosForm& argumentos) {
  // The detail form is reached through the list, so the returned reference is good only while the
  // caller's list exists.
  ListaNaNota(conn, lista, argumentos);
  return *lista.F_Nota_Avulsa_Detalhe;
}

// "A&diciona" of the referenced documents, with the kind TIPO (0 to 2) chosen and the period
// DATA_INICIAL to DATA_FINAL typed.
const RegistraForm kRegistroDocumentos(
    "TF_Nota_Avulsa_Detalhe_Documentos_Referenciados",
    {"SEQUENCIAL_NOTA_SAIDA", "TIPO", "DATA_INICIAL", "DATA_FINAL"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      TF_Nota_Avulsa lista(conn);
      TF_Nota_Avulsa_Detalhe& detalhe = DetalheDaNota(conn, lista, argumentos);
      // Declared after the list, the dialog is destroyed first. It is a child of the detail form,
      // so it has to be gone before that form is.
      TF_Nota_Avulsa_Detalhe_Documentos_Referenciados dialogo(conn, detalhe, &detalhe);
      // Needed before the dialog is shown, since the show handler below may already run a search
      // for this invoice.
      dialogo.vSeqeuncialNotaSaida = ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_SAIDA");
      const int tipo = static_cast<int>(ArgumentoNumero(argumentos, "TIPO"));
      dialogo.OnShow = [&dialogo, &argumentos, tipo] {
        // FormShow writes its default period, so it comes first and the arguments then replace
        // those dates. The kind follows, and rgTipoClick is last because it searches with all of
        // them; with TIPO 2 it only shows the key panel.
        dialogo.FormShow();
        dialogo.edtDataInicial->SetText(argumentos.at("DATA_INICIAL"));
        dialogo.edtDataFinal->SetText(argumentos.at("DATA_FINAL"));
        dialogo.rgTipo->SetItemIndex(tipo);
        dialogo.rgTipoClick();
      };
      ui::ShowModal(&dialogo);
    });

// "Altera Item" of the containers on the invoice's first service order.
const RegistraForm kRegistroContainer("TF_Nota_Avulsa_Detalhe_Container", {"SEQUENCIAL_NOTA_SAIDA"},
                                      [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                        TF_Nota_Avulsa lista(conn);
                                        TF_Nota_Avulsa_Detalhe& detalhe =
                                            DetalheDaNota(conn, lista, argumentos);
                                        // The container data set must be open before it can be
                                        // tested for rows.
                                        detalhe.AbreReferencias();
                                        if (detalhe.Q_Container.IsEmpty())
                                          throw Exception("A nota não tem ordens de serviço.");
                                        // The detail form's own container dialog is used, on the
                                        // row that is current after opening.
                                        detalhe.F_Nota_Avulsa_Detalhe_Container->AlteraRegistro(
                                            detalhe.Q_Container);
                                      });

}  // namespace
}  // namespace kapro::avulsa
