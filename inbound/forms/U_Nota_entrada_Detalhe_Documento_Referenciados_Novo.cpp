/*
 * Runs the dialog that relates one document to an inbound invoice, with one page for each kind of
 * document, all bound to the same record. FormShow picks the page from the invoice's type or from
 * the key filled in the row, then snapshots the boxes. Leaving a box compares it with its snapshot
 * where one is kept, looks the value up and fills the companion fields. A search button writes its
 * pick into the record and calls the same exit handler by hand. The keys found stay in members
 * outside the record, and Estado() hands them over together with the active page.
 */
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/forms/ao_entrar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// Null reads as 0, so a test such as `codigo == 0` in DBEdit2Exit covers both an empty field and a
// typed zero.
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// Fields the data set does not have are skipped, so one list can serve record layouts that differ.
// The state of the record is not checked here; limparCampos tests for Insert or Edit before it
// calls this.
void Limpa(data::DataSet& q, std::initializer_list<const char*> campos) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->Clear();
}

}  // namespace

// Builds the pages once and wires the handlers; what depends on the record waits for FormShow. The
// local helpers capture by reference and may run only inside this constructor, while the handlers
// stored in controls capture their pointers by value. The connection, the data source and the
// invoice's data set are used long after construction, so they have to outlive the form.
TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(db::Connection& conn,
                                                         data::DataSource& documentos,
                                                         data::DataSet& nota, QWidget* owner)
    : TF_DetailGrid5(owner), conn_(conn), documentos_(documentos), nota_(nota) {
  setObjectName("F_Nota_entrada_Detalhe_Documento_Referenciados_Novo");
  SetCaption("Detalhes Documentos Relacionados");
  resize(760, 300);
  pc_Notas = new ui::PageControl("pc_Notas", Client());
  lblEmpresa = new ui::Label("lblEmpresa", "", Client());
  // Creates a box bound to the related document's record. With `leitura` it is disabled as well as
  // read-only, which keeps the focus from stopping on it.
  auto edit = [&](QWidget* pai, const char* nome, const char* campo, bool leitura = false) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(&documentos);
    e->SetDataField(campo);
    if (leitura) {
      e->SetReadOnly(true);
      e->setEnabled(false);
    }
    return e;
  };
  // Display boxes take their name from page and field, so a field shown on several pages still
  // gets distinct names: SERIE on TabCTe becomes "txtTabCTeSERIE", on TabNFP "txtTabNFPSERIE".
  auto mostra = [&](QWidget* pai, const char* campo) {
    return edit(pai, (std::string("txt") + pai->objectName().toStdString() + campo).c_str(), campo,
                true);
  };
  // A search button beside its box; F3 in the box clicks it while it is enabled.
  auto busca = [&](QWidget* pai, const char* nome, ui::DBEdit* caixa) {
    auto* b = new ui::SpeedButton(nome, "...", pai);
    // The handler keeps a plain pointer to the button; box and button are created under the same
    // page. The isEnabled() test matters because FormShow and EDTnfpExit disable buttons, and F3
    // must not open a search that the button itself refuses.
    caixa->OnKeyDown = [b](int& key, int) {
      if (key == Qt::Key_F3 && b->isEnabled()) {
        key = 0;
        b->Click();
      }
    };
    return b;
  };
  ts_nota_entrada = pc_Notas->AddPage("ts_nota_entrada", "Nota Entrada");
  // CODIGO_FORNECEDOR also backs edtforn on the cattle page, but here the text is used as the CNPJ
  // that finds the name and narrows the invoice search. A change of page therefore clears the
  // field.
  edt_fornecedor_cliente_ne =
      edit(ts_nota_entrada, "edt_fornecedor_cliente_ne", "CODIGO_FORNECEDOR");
  edt_numero_nota_ne = edit(ts_nota_entrada, "edt_numero_nota_ne", "NUMERO_DOCUMENTO");
  DBEditValorRateio = edit(ts_nota_entrada, "DBEditValorRateio", "VALOR_RATEIO");
  b_fornecedor_cliente_ne =
      busca(ts_nota_entrada, "b_fornecedor_cliente_ne", edt_fornecedor_cliente_ne);
  b_numero_nota_ne = busca(ts_nota_entrada, "b_numero_nota_ne", edt_numero_nota_ne);
  ui::Lay(ts_nota_entrada,
          ui::Column(
              {ui::Fields({{"lblFornecedorNe",
                            "Fornecedor/Cliente",
                            {ui::Chars(edt_fornecedor_cliente_ne, 16), b_fornecedor_cliente_ne,
                             ui::Grow(mostra(ts_nota_entrada, "CLIENTE_FORNECEDOR"))}},
                           {"lblNumeroNe",
                            "Nº Nota",
                            {ui::Chars(edt_numero_nota_ne, 10), b_numero_nota_ne,
                             ui::Caption("lblEspecieNe", "Espécie"),
                             ui::Chars(mostra(ts_nota_entrada, "ESPECIE"), 5),
                             ui::Caption("lblSerieNe", "Série"),
                             ui::Chars(mostra(ts_nota_entrada, "SERIE"), 4),
                             ui::Caption("lblDataEntradaNe", "Data Entrada"),
                             ui::Chars(mostra(ts_nota_entrada, "DATA_ENTRADA"), 10)}},
                           {"lblChaveNe",
                            "Chave de Acesso",
                            {ui::Chars(mostra(ts_nota_entrada, "CHAVE_ACESSO"), 44)}},
                           {"lblValorRateio", "Valor Rateio", {ui::Chars(DBEditValorRateio, 12)}}}),
               ui::Stretch()}));
  ts_nota_saida = pc_Notas->AddPage("ts_nota_saida", "Nota Saída");
  edt_romaneio_ns = edit(ts_nota_saida, "edt_romaneio_ns", "SEQUENCIAL_ROMANEIO");
  // NUMERO_DOCUMENTO serves the inbound, outgoing and producer pages. The exits of the inbound and
  // outgoing number boxes also share seq_anterior as the last number handled.
  edt_numero_nota_ns = edit(ts_nota_saida, "edt_numero_nota_ns", "NUMERO_DOCUMENTO");
  b_romaneio_ns = busca(ts_nota_saida, "b_romaneio_ns", edt_romaneio_ns);
  b_numero_nota_ns = busca(ts_nota_saida, "b_numero_nota_ns", edt_numero_nota_ns);
  ui::Lay(
      ts_nota_saida,
      ui::Column(
          {ui::Fields({{"lblRomaneio", "Romaneio", {ui::Chars(edt_romaneio_ns, 10), b_romaneio_ns}},
                       {"lblNumeroNs",
                        "Nº Nota",
                        {ui::Chars(edt_numero_nota_ns, 10), b_numero_nota_ns,
                         ui::Caption("lblEspecieNs", "Espécie"),
                         ui::Chars(mostra(ts_nota_saida, "ESPECIE"), 5),
                         ui::Caption("lblSerieNs", "Série"),
                         ui::Chars(mostra(ts_nota_saida, "SERIE"), 4)}},
                       {"lblClienteNs",
                        "Cliente",
                        {ui::Grow(mostra(ts_nota_saida, "CLIENTE_FORNECEDOR"))}},
                       {"lblChaveNs",
                        "Chave de Acesso",
                        {ui::Chars(mostra(ts_nota_saida, "CHAVE_ACESSO"), 44)}}}),
           ui::Stretch()}));
  TabNFP = pc_Notas->AddPage("TabNFP", "Recebimento de Gado");
  // On this page three exits cooperate through the record: supplier, producer invoice and
  // receiving. The invoice and receiving searches each take the other's key as a parameter.
  edtforn = edit(TabNFP, "edtforn", "CODIGO_FORNECEDOR");
  EDTnfp = edit(TabNFP, "EDTnfp", "ID_NOTA_FISCAL_PRODUTOR");
  edtRecebimento = edit(TabNFP, "edtRecebimento", "ID_RECEBIMENTO_GADO");
  B_FORN = busca(TabNFP, "B_FORN", edtforn);
  BT_NFP = busca(TabNFP, "BT_NFP", EDTnfp);
  b_recebimento = busca(TabNFP, "b_recebimento", edtRecebimento);
  ui::Lay(
      TabNFP,
      ui::Column(
          {ui::Fields(
               {{"lblForn",
                 "Fornecedor",
                 {ui::Chars(edtforn, 8), B_FORN, ui::Grow(mostra(TabNFP, "DESCRICAO_FORNECEDOR"))}},
                {"lblNfp",
                 "Nota",
                 {ui::Chars(EDTnfp, 8), BT_NFP, ui::Grow(mostra(TabNFP, "DESCRICAO_NOTA"))}},
                {"lblSerieNfp",
                 "Série",
                 {ui::Chars(mostra(TabNFP, "SERIE"), 4), ui::Caption("lblValorNfp", "Valor"),
                  ui::Chars(mostra(TabNFP, "VALOR_TOTAL"), 12)}},
                {"lblRecebimento",
                 "Recebimento",
                 {ui::Chars(edtRecebimento, 8), b_recebimento, ui::Caption("lblFreteNfp", "Frete"),
                  ui::Chars(mostra(TabNFP, "VALOR_FRETE"), 12)}}}),
           ui::Stretch()}));
  TabNP = pc_Notas->AddPage("TabNP", "Nota Fiscal Produtor");
  // The list of fiscal models is only prepared here. FormShow opens it when the invoice's type is
  // "NP", the one case that shows this page.
  Q_modeloDocumentoFiscal.SetConnection(&conn);
  Q_modeloDocumentoFiscal.SQL.SetText(entrada::SqlModelosNotaProdutor());
  DBLookupComboBox1 = new ui::DBLookupComboBox("DBLookupComboBox1", TabNP);
  DBLookupComboBox1->SetDataSource(&documentos);
  DBLookupComboBox1->SetDataField("NP_MODELO_DOCUMENTO_FISCAL");
  DBLookupComboBox1->SetList(&DS_modeloDocumentoFiscal, "CODIGO", "DESCRICAO");
  DBEdit10ChaveAcesso = edit(TabNP, "DBEdit10ChaveAcesso", "CHAVE_ACESSO");
  // An NF-e access key has 44 digits. The box is enabled only while the document is an NF-e; see
  // DBLookupComboBox1CloseUp.
  DBEdit10ChaveAcesso->setMaxLength(44);
  DBEdit1 = edit(TabNP, "DBEdit1", "NUMERO_DOCUMENTO");
  DBEdit1->setMaxLength(9);
  DBEdit8 = edit(TabNP, "DBEdit8", "SERIE");
  DBEdit8->SetCharCase(ui::CharCase::ecUpperCase);
  cbEspecieNP = new ui::DBComboBox("cbEspecieNP", TabNP);
  cbEspecieNP->SetItems({"NF", "NFe", "NFP"});
  cbEspecieNP->SetDataSource(&documentos);
  cbEspecieNP->SetDataField("ESPECIE");
  // Not for typing: the species follows from the chosen model, set by FormShow for a new row and
  // by DBLookupComboBox1CloseUp after that.
  cbEspecieNP->setEnabled(false);
  DBEdit2 = edit(TabNP, "DBEdit2", "CODIGO_ENTIDADE");
  DBEdit3 = edit(TabNP, "DBEdit3", "NP_ID_PROPRIEDADE_RURAL");
  edtDataEmissaoNP = edit(TabNP, "edtDataEmissaoNP", "DATA_EMISSAO");
  SpeedButton3 = busca(TabNP, "SpeedButton3", DBEdit2);
  SpeedButton3->setToolTip("Pesquisa Proprietários");
  SpeedButton12 = busca(TabNP, "SpeedButton12", DBEdit3);
  SpeedButton12->setToolTip("Pesquisa Propriedades Rurais");
  ui::Lay(TabNP,
          ui::Column(
              {ui::Fields({{"lblModeloNP",
                            "Modelo Documento Fiscal",
                            {ui::Chars(DBLookupComboBox1, 30),
                             ui::Caption("lblEspecieNP", "Espécie"), ui::Chars(cbEspecieNP, 6)}},
                           {"lblChaveNP", "Chave de Acesso", {ui::Chars(DBEdit10ChaveAcesso, 44)}},
                           {"lblNumeroNP",
                            " Número",
                            {ui::Chars(DBEdit1, 10), ui::Caption("lblSerieNP", "Série / Sub-Série"),
                             ui::Chars(DBEdit8, 5), ui::Caption("lblDataNP", "Data Emissão"),
                             ui::Chars(edtDataEmissaoNP, 10)}},
                           {"lblPecuarista",
                            "Pecuarista",
                            {ui::Chars(DBEdit2, 8), SpeedButton3,
                             ui::Grow(mostra(TabNP, "CLIENTE_FORNECEDOR"))}},
                           {"lblPropriedade",
                            "Propriedade Rural",
                            {ui::Chars(DBEdit3, 8), SpeedButton12,
                             ui::Grow(mostra(TabNP, "DESC_PROPRIEDADE_RURAL"))}}}),
               ui::Stretch()}));
  TabCTe = pc_Notas->AddPage("TabCTe", "CT-e");
  edtNumeroCTe = edit(TabCTe, "edtNumeroCTe", "ID_CTE");
  spbBuscaCTe = busca(TabCTe, "spbBuscaCTe", edtNumeroCTe);
  ui::Lay(
      TabCTe,
      ui::Column(
          {ui::Fields(
               {{"lblCTe",
                 "CT-e",
                 {ui::Chars(edtNumeroCTe, 10), spbBuscaCTe, ui::Caption("lblEspecieCTe", "Espécie"),
                  ui::Chars(mostra(TabCTe, "ESPECIE"), 5), ui::Caption("lblSerieCTe", "Série"),
                  ui::Chars(mostra(TabCTe, "SERIE"), 4), ui::Caption("lblDataCTe", "Data Emissão"),
                  ui::Chars(mostra(TabCTe, "DATA_EMISSAO"), 10)}},
                {"lblChaveCTe",
                 "Chave de Acesso",
                 {ui::Chars(mostra(TabCTe, "CHAVE_ACESSO"), 44)}}}),
           ui::Stretch()}));
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"lblEmpresaCaption", "Empresa", {ui::Grow(lblEmpresa)}}}),
                      ui::Grow(pc_Notas)}));
  using F = TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
  // Binds a box's exit to a method. The call goes through RunAction instead of being made bare,
  // because some handlers, such as edt_romaneio_nsExit and DBEdit2Exit, leave by Abort().
  auto saida = [this](ui::DBEdit* e, void (F::*f)()) {
    e->OnExit = [this, f] { RunAction([this, f] { (this->*f)(); }); };
  };
  saida(edt_fornecedor_cliente_ne, &F::edt_fornecedor_cliente_neExit);
  saida(edt_numero_nota_ne, &F::edt_numero_nota_neExit);
  saida(edt_romaneio_ns, &F::edt_romaneio_nsExit);
  saida(edt_numero_nota_ns, &F::edt_numero_nota_nsExit);
  saida(edtNumeroCTe, &F::edtNumeroCTeExit);
  saida(edtforn, &F::edtfornExit);
  saida(EDTnfp, &F::EDTnfpExit);
  saida(edtRecebimento, &F::edtRecebimentoExit);
  saida(DBEdit2, &F::DBEdit2Exit);
  // The producer as the box was entered: leaving it unchanged brings no other property.
  DBEdit2->installEventFilter(new AoEntrar(
      DBEdit2, [this] { vPecuaristaOld = Num(Doc().FieldByName("CODIGO_ENTIDADE")); }));
  saida(DBEdit3, &F::DBEdit3Exit);
  auto clique = [this](ui::SpeedButton* b, void (F::*f)()) {
    b->OnClick = [this, f] { RunAction([this, f] { (this->*f)(); }); };
  };
  clique(b_fornecedor_cliente_ne, &F::b_fornecedor_cliente_neClick);
  clique(b_numero_nota_ne, &F::b_numero_nota_neClick);
  clique(b_romaneio_ns, &F::b_romaneio_nsClick);
  clique(b_numero_nota_ns, &F::b_numero_nota_nsClick);
  clique(B_FORN, &F::B_FORNClick);
  clique(BT_NFP, &F::BT_NFPClick);
  clique(b_recebimento, &F::b_recebimentoClick);
  clique(SpeedButton3, &F::SpeedButton3Click);
  clique(SpeedButton12, &F::SpeedButton12Click);
  clique(spbBuscaCTe, &F::spbBuscaCTeClick);
  // `activated` fires on a choice by the user, not when code sets the value. The default model
  // that FormShow writes thus does not reach this handler, and FormShow has to set the species and
  // the key box itself.
  QObject::connect(DBLookupComboBox1, QOverload<int>::of(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { DBLookupComboBox1CloseUp(); }); });
  // `currentChanged` also fires when code switches or hides pages. Without the mostrando_ test,
  // FormShow arranging the pages would run limparCampos and wipe the row just opened for change.
  QObject::connect(pc_Notas, &QTabWidget::currentChanged, this, [this](int) {
    if (!mostrando_) RunAction([this] { pc_NotasChange(); });
  });
  FirstTabField = edt_fornecedor_cliente_ne;
}

// Asks the data source at each call, so it follows a change of data set. The source must have one:
// the pointer is dereferenced without a test.
data::DataSet& TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::Doc() {
  return *documentos_.GetDataSet();
}

// Snapshot of what the record alone does not tell: the active page, the keys resolved by the
// lookups, the load list's text as typed and whether a CT-e was entered. An active page that
// matches none of the four tests counts as the inbound invoice page. A CT-e box holding only
// spaces counts as not informed.
entrada::DialogoDocumento TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::Estado() {
  entrada::DialogoDocumento d;
  ui::TabSheet* aba = pc_Notas->ActivePage();
  d.Aba = aba == ts_nota_saida ? entrada::AbaDocumento::NotaSaida
          : aba == TabNFP      ? entrada::AbaDocumento::RecebimentoGado
          : aba == TabNP       ? entrada::AbaDocumento::NotaProdutor
          : aba == TabCTe      ? entrada::AbaDocumento::CTe
                               : entrada::AbaDocumento::NotaEntrada;
  d.NotaEntrada = nota_entrada_relacionada;
  d.NotaSaida = nota_saida_relacionada;
  d.Romaneio = edt_romaneio_ns->Text();
  d.CTeInformado = !RetiraEspacos(edtNumeroCTe->Text()).empty();
  return d;
}

// Key of the inbound invoice that owns the related documents, bound as NOTA in the searches. It
// stays a Variant, so a null key is passed on as null, not as the 0 that Num would give.
Variant TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::NotaAtual() const {
  return nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
}

// Prepares the dialog for one row, in an order that matters: pages and controls go back to a
// neutral state, the row decides page and locks, the invoice's type then overrides the page, and
// the snapshots come last. mostrando_ stays true through all the page switching.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::FormShow() {
  TF_DetailGrid5::FormShow();
  data::DataSet& q = Doc();
  mostrando_ = true;
  // reset() leaves the keys without a value, meaning no lookup touched them in this showing.
  // limparCampos and failed lookups store Variant::Null() instead, meaning the relation was
  // cleared. Estado() passes on whichever it finds.
  nota_entrada_relacionada.reset();
  nota_saida_relacionada.reset();
  resultado_ = Variant::Null();
  RomaneioInteiro = false;
  // Only the Edit state counts as changing a row; any other state takes the path of a new one,
  // which clears fields.
  const bool alterando = q.State() == data::DataSetState::Edit;
  const std::string tipo = nota_.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString();
  lblEmpresa->setText(QString::fromStdString(nota_.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString()));
  const std::initializer_list<ui::TabSheet*> abas = {ts_nota_entrada, ts_nota_saida, TabNFP, TabNP,
                                                     TabCTe};
  auto exibe = [&](ui::TabSheet* t, bool visivel) {
    pc_Notas->setTabVisible(pc_Notas->indexOf(t), visivel);
  };
  // Leaves one page visible and makes it active. Hiding the current tab makes Qt move to another,
  // so this belongs under mostrando_.
  auto so = [&](ui::TabSheet* t) {
    for (ui::TabSheet* a : abas) exibe(a, a == t);
    pc_Notas->SetActivePage(t);
  };
  // All pages start hidden and the controls below are enabled again, because an earlier showing
  // may have locked them for an outgoing or inbound row, or EDTnfpExit may have disabled
  // b_recebimento.
  for (ui::TabSheet* t : abas) exibe(t, false);
  B_Novo->setEnabled(true);
  B_Grava->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           edt_fornecedor_cliente_ne, edt_numero_nota_ne, edt_romaneio_ns, edt_numero_nota_ns,
           DBEditValorRateio, b_fornecedor_cliente_ne, b_numero_nota_ne, b_romaneio_ns,
           b_numero_nota_ns, b_recebimento})
    w->setEnabled(true);
  // An existing row is recognised by which of its three keys is filled, and just one may be. With
  // NOTA_SAIDA_RELACIONADA set and the other two null, for example, the outgoing page comes up
  // locked. A row with none or several of them falls through to the "NP" test.
  if (alterando) {
    const bool produtor = !q.FieldByName("ID_NOTA_FISCAL_PRODUTOR").IsNull();
    const bool entrada = !q.FieldByName("NOTA_ENTRADA_RELACIONADA").IsNull();
    const bool saida = !q.FieldByName("NOTA_SAIDA_RELACIONADA").IsNull();
    if (produtor && !entrada && !saida) {
      so(TabNFP);
    } else if (saida && !entrada && !produtor) {
      // An outgoing invoice is related or removed, never changed.
      so(ts_nota_saida);
      for (QWidget* w :
           std::initializer_list<QWidget*>{B_Novo, B_Grava, edt_romaneio_ns, edt_numero_nota_ns,
                                           b_romaneio_ns, b_numero_nota_ns})
        w->setEnabled(false);
    } else if (entrada && !saida && !produtor) {
      // Only the apportioned value of an inbound invoice changes.
      so(ts_nota_entrada);
      for (QWidget* w :
           std::initializer_list<QWidget*>{B_Novo, edt_fornecedor_cliente_ne, edt_numero_nota_ne,
                                           b_fornecedor_cliente_ne, b_numero_nota_ne})
        w->setEnabled(false);
    } else if (tipo == "NP") {
      so(TabNP);
    }
  } else {
    // A new row offers three pages until the type narrows them below. The CT-e and producer
    // invoice pages appear only through the types "CT" and "NP".
    for (ui::TabSheet* t : {ts_nota_entrada, ts_nota_saida, TabNFP}) exibe(t, true);
    Limpa(q, {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO",
              "CODIGO_FORNECEDOR", "SERIE", "CHAVE_ACESSO", "ESPECIE"});
  }
  const bool rateio = Num(nota_.FieldByName("RATEIO_MANUAL")) == 1;
  // Shown again first, since an earlier showing for type "NE" without manual apportionment may
  // have hidden it. The label is found by the name given in the layout, and the result is tested
  // because the search can return null.
  DBEditValorRateio->setVisible(true);
  if (auto* l = findChild<QWidget*>("lblValorRateio")) l->setVisible(true);
  // The invoice's type has the last word on the page, for new and existing rows alike; the locks
  // set above stay. A type outside these five keeps the pages already chosen, so a new row then
  // shows all three.
  if (tipo == "NE") {
    so(ts_nota_entrada);
    DBEditValorRateio->setVisible(rateio);
    if (auto* l = findChild<QWidget*>("lblValorRateio")) l->setVisible(rateio);
  } else if (tipo == "NS") {
    so(ts_nota_saida);
  } else if (tipo == "RG") {
    so(TabNFP);
  } else if (tipo == "CT") {
    so(TabCTe);
  } else if (tipo == "NP") {
    so(TabNP);
    // Closed and opened so that each showing reads the models again.
    Q_modeloDocumentoFiscal.Close();
    Q_modeloDocumentoFiscal.Open();
    // Covers a producer picked with the button before the box was ever entered: against 0, the
    // pick counts as a new producer and brings a property.
    vPecuaristaOld = 0;
    // A new producer invoice starts with the server's date, without the time, and model 4 with its
    // species. The key box starts disabled, as DBLookupComboBox1CloseUp would leave it for any
    // model but 5.
    if (!alterando) {
      q.FieldByName("DATA_EMISSAO").SetAsDateTime(DateOf(DataServidor(conn_)));
      q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").SetAsFloat(4);
      q.FieldByName("ESPECIE").SetAsString(entrada::EspecieModeloNotaProdutor(4));
      DBEdit10ChaveAcesso->setEnabled(false);
    } else {
      // For a stored row the species decides, not the model. It is stripped of spaces first, so a
      // padded "NFe " still enables the key box.
      DBEdit10ChaveAcesso->setEnabled(RetiraEspacos(q.FieldByName("ESPECIE").AsString()) == "NFe");
      if (q.State() != data::DataSetState::Edit && q.State() != data::DataSetState::Insert)
        q.Edit();
    }
  }
  int visiveis = 0;
  ui::TabSheet* unica = nullptr;
  for (ui::TabSheet* t : abas)
    if (pc_Notas->isTabVisible(pc_Notas->indexOf(t))) {
      ++visiveis;
      unica = t;
    }
  // With several pages up, as for a new row of an unlisted type, the active page is left as it is.
  if (visiveis == 1) pc_Notas->SetActivePage(unica);
  // Snapshots for the exit handlers, taken after the clearing and the defaults. Without them,
  // merely tabbing through a loaded row would look like a change and erase its companion fields.
  cgc_anterior = edt_fornecedor_cliente_ne->Text();
  seq_anterior = q.FieldByName("NUMERO_DOCUMENTO").AsString();
  rom_anterior = edt_romaneio_ns->Text();
  cte_anterior = edtNumeroCTe->Text();
  mostrando_ = false;
  // Focus goes to a box only if its page is shown and the box is enabled, so a row locked above
  // does not receive it.
  auto foca = [&](ui::TabSheet* t, ui::DBEdit* e) {
    if (pc_Notas->isTabVisible(pc_Notas->indexOf(t)) && e->isEnabled()) e->setFocus();
  };
  foca(ts_nota_entrada, edt_fornecedor_cliente_ne);
  foca(ts_nota_saida, edt_romaneio_ns);
  foca(TabNFP, edtforn);
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::B_GravaClick() {
  // Read before the base save, so the cleanup below does not depend on what saving does to the
  // invoice's data set. If the base save throws, the cleanup does not run.
  const bool saidas = nota_.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString() == "NS";
  TF_DetailGrid5::B_GravaClick();
  // The row posted in place of a whole load list goes.
  if (saidas)
    entrada::ExcluiDocumentosSemNotaSaida(conn_, Num(nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA")));
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::pc_NotasChange() {
  limparCampos();
}

// The pages share fields, so what one page filled would show up on the next as if it belonged
// there. The record is cleared only in Insert or Edit; the two keys held outside it are set to
// null in any state, so a relation found on the former page is not carried over.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::limparCampos() {
  data::DataSet& q = Doc();
  if (q.State() == data::DataSetState::Insert || q.State() == data::DataSetState::Edit)
    Limpa(q, {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO",
              "CODIGO_FORNECEDOR", "SERIE", "CHAVE_ACESSO", "ESPECIE", "ID_RECEBIMENTO_GADO",
              "DESCRICAO_FORNECEDOR", "DESCRICAO_NOTA", "VALOR_FRETE", "CLIENTE_FORNECEDOR",
              "DATA_ENTRADA", "ID_CTE"});
  nota_entrada_relacionada = Variant::Null();
  nota_saida_relacionada = Variant::Null();
}

// Leaving the box unchanged does nothing. Another CNPJ drops the invoice fields, which belonged to
// the former supplier, before the new name is fetched. An emptied box ends there: the name becomes
// "" and no lookup runs.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_fornecedor_cliente_neExit() {
  data::DataSet& q = Doc();
  const std::string cnpj = RetiraEspacos(edt_fornecedor_cliente_ne->Text());
  if (cnpj == cgc_anterior) return;
  cgc_anterior = cnpj;
  q.FieldByName("CLIENTE_FORNECEDOR").SetAsString("");
  Limpa(q, {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"});
  if (!cnpj.empty())
    q.FieldByName("CLIENTE_FORNECEDOR").SetAsString(entrada::NomePorCnpj(conn_, cnpj));
}

// Serves both a typed number and a pick from b_numero_nota_neClick. In the second case
// NUMERO_DOCUMENTO holds the invoice's key for the moment, because the search writes its result
// into the box's field.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_neExit() {
  data::DataSet& q = Doc();
  const std::string numero = RetiraEspacos(q.FieldByName("NUMERO_DOCUMENTO").AsString());
  // The search's pick is the invoice's key; a typed number is looked up.
  Variant achada = resultado_;
  // Taken once and cleared before the early return, so an old pick cannot be applied to a number
  // typed later.
  resultado_ = Variant::Null();
  if (numero == seq_anterior) return;
  seq_anterior = numero;
  // Only a typed number gets here. The supplier's text narrows the lookup, since different
  // suppliers can issue the same number.
  if (achada.IsNullOrEmpty() && !numero.empty())
    achada = entrada::BuscaNotaEntrada(conn_, Num(nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA")),
                                       numero, RetiraEspacos(edt_fornecedor_cliente_ne->Text()));
  nota_entrada_relacionada = achada.IsNullOrEmpty() ? Variant::Null() : achada;
  if (!achada.IsNullOrEmpty()) {
    entrada::PreencheNotaEntrada(conn_, q, achada);
    // Read back after the fill, which may have changed both fields. The next exit then compares
    // with what the boxes now show and not with the key or number that came in.
    cgc_anterior = edt_fornecedor_cliente_ne->Text();
    seq_anterior = q.FieldByName("NUMERO_DOCUMENTO").AsString();
  } else {
    Limpa(q, {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"});
  }
}

// The load list is checked at every exit while it is filled, even when unchanged. A refusal clears
// the field, returns the focus and aborts, so rom_anterior keeps the last value that passed.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_romaneio_nsExit() {
  data::DataSet& q = Doc();
  const std::string romaneio = RetiraEspacos(edt_romaneio_ns->Text());
  if (!romaneio.empty() &&
      !entrada::RomaneioDoFornecedor(conn_, q.FieldByName("SEQUENCIAL_ROMANEIO").Value(),
                                     Num(nota_.FieldByName("CODIGO_FORNECEDOR")))) {
    ui::MessageDlg(
        "O Romaneio informado não foi transportado pela transportadora informada na nota \rou "
        "não possue nenhum nota saída para o fornecedor informado na nota! Por Favor verifique!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    q.FieldByName("SEQUENCIAL_ROMANEIO").Clear();
    edt_romaneio_ns->setFocus();
    Abort();
  }
  if (romaneio != rom_anterior) {
    Limpa(q, {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"});
    // Forgets the last number so that the same one is looked up again under the new load list.
    // With invoice 10 found under load 5, changing to load 6 and typing 10 again must not pass as
    // unchanged.
    seq_anterior.clear();
  }
  rom_anterior = romaneio;
}

// Resolves an outgoing invoice from a typed number or from the key picked in the search, and keeps
// its key in nota_saida_relacionada.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_nsExit() {
  data::DataSet& q = Doc();
  const std::string numero = RetiraEspacos(q.FieldByName("NUMERO_DOCUMENTO").AsString());
  const Variant escolhida = resultado_;
  resultado_ = Variant::Null();
  const bool pesquisa = !escolhida.IsNullOrEmpty();
  // A pick goes on even if its text equals the last number: a key of 98 picked after number 98 is
  // a different thing and must still be resolved.
  if (numero == seq_anterior && !pesquisa) return;
  if (numero.empty()) {
    Limpa(q, {"SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"});
    seq_anterior.clear();
    return;
  }
  // The flag `pesquisa` tells how to read the value before it: true for an invoice key, false for
  // a typed number. Load list and supplier go along in both cases.
  const Variant chave = entrada::PreencheNotaSaida(
      conn_, q, pesquisa ? escolhida : Variant(numero), pesquisa,
      q.FieldByName("SEQUENCIAL_ROMANEIO").Value(), Num(nota_.FieldByName("CODIGO_FORNECEDOR")));
  if (!chave.IsNullOrEmpty()) {
    nota_saida_relacionada = chave;
    seq_anterior = q.FieldByName("NUMERO_DOCUMENTO").AsString();
  } else {
    // An invoice found before is forgotten: the save resolves the typed number itself, or
    // refuses it.
    nota_saida_relacionada = Variant::Null();
    Limpa(q, {"SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"});
    // The unresolved number stays in the box and is remembered, so leaving the box again does not
    // repeat a lookup that found nothing.
    seq_anterior = numero;
  }
}

// The box's text only decides whether something changed or was emptied; the lookup uses the ID_CTE
// field. The invoice goes along with it, and clearing the box also clears what a former CT-e
// filled.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNumeroCTeExit() {
  data::DataSet& q = Doc();
  const std::string texto = RetiraEspacos(edtNumeroCTe->Text());
  if (texto == cte_anterior) return;
  cte_anterior = texto;
  if (texto.empty())
    Limpa(q, {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_EMISSAO", "TIPO"});
  else
    entrada::PreencheCTe(conn_, q, nota_, q.FieldByName("ID_CTE").Value());
}

// No earlier value is kept here, so the lookup runs at each exit. In Browse state it is skipped,
// because filling the supplier writes to the record.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtfornExit() {
  data::DataSet& q = Doc();
  if (q.State() == data::DataSetState::Browse) return;
  entrada::PreencheFornecedorGado(conn_, q);
}

// Once a producer invoice is found, the receiving search is disabled, and with it F3 in that box.
// It is enabled again at the next FormShow.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::EDTnfpExit() {
  data::DataSet& q = Doc();
  if (q.FieldByName("ID_NOTA_FISCAL_PRODUTOR").IsNull()) return;
  if (entrada::PreencheNotaProdutor(conn_, q, q.FieldByName("ID_NOTA_FISCAL_PRODUTOR").Value()))
    b_recebimento->setEnabled(false);
}

// The freight is taken from the receiving on each exit with a filled key; a null key leaves the
// record as it is.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtRecebimentoExit() {
  data::DataSet& q = Doc();
  if (q.FieldByName("ID_RECEBIMENTO_GADO").IsNull()) return;
  q.FieldByName("VALOR_FRETE")
      .SetAsFloat(
          entrada::FreteRecebimentoGado(conn_, q.FieldByName("ID_RECEBIMENTO_GADO").Value()));
}

// Keeps species and access key in step with the chosen model. Going from model 5 to 4 erases a key
// already typed and locks its box, so no key is left behind on a document without one. A null
// model reads as 0 and takes the same path.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::DBLookupComboBox1CloseUp() {
  data::DataSet& q = Doc();
  const int modelo = static_cast<int>(Num(q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL")));
  q.FieldByName("ESPECIE").SetAsString(entrada::EspecieModeloNotaProdutor(modelo));
  // Only an NF-e carries an access key.
  if (modelo == 5) {
    DBEdit10ChaveAcesso->setEnabled(true);
    DBEdit10ChaveAcesso->setFocus();
  } else {
    q.FieldByName("CHAVE_ACESSO").Clear();
    DBEdit10ChaveAcesso->setEnabled(false);
  }
}

// Validates the producer, stores the entity behind the code and, on a new row, proposes a
// property. An unknown code or a producer without properties puts the focus back on the box and
// aborts.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::DBEdit2Exit() {
  data::DataSet& q = Doc();
  const double codigo = Num(q.FieldByName("CODIGO_ENTIDADE"));
  const double anterior = vPecuaristaOld;
  if (codigo == 0) {
    q.FieldByName("CLIENTE_FORNECEDOR").Clear();
    return;
  }
  const std::optional<entrada::Pecuarista> p =
      entrada::BuscaPecuarista(conn_, q.FieldByName("CODIGO_ENTIDADE").Value());
  if (!p) {
    ui::MessageDlg("O Código selecionado não é um pecuarista válido! ", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    q.FieldByName("CLIENTE_FORNECEDOR").Clear();
    DBEdit2->setFocus();
    Abort();
  }
  q.FieldByName("CLIENTE_FORNECEDOR").SetAsString(p->Nome);
  // The property search and DBEdit3Exit both filter by this entity, so it has to be stored before
  // either is used.
  q.FieldByName("NP_ID_ENTIDADE").SetValue(p->IdEntidade);
  // A stored row keeps its property, and so does a box left unchanged. On a new row, going from
  // producer 12 to 15 replaces the property with the first one of 15, while 12 to 12 returns here.
  if (q.State() != data::DataSetState::Insert || codigo == anterior) return;
  // A new producer brings his first rural property.
  const auto propriedade = entrada::PrimeiraPropriedade(conn_, p->IdEntidade);
  if (!propriedade) {
    ui::MessageDlg("Não existe Propriedade Rural cadastrada para o Pecuarista! ",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Limpa(q, {"CLIENTE_FORNECEDOR", "DESC_PROPRIEDADE_RURAL", "NP_ID_PROPRIEDADE_RURAL"});
    DBEdit2->setFocus();
    Abort();
  }
  // The pair holds the property's key first and its description second.
  q.FieldByName("NP_ID_PROPRIEDADE_RURAL").SetValue(propriedade->first);
  q.FieldByName("DESC_PROPRIEDADE_RURAL").SetValue(propriedade->second);
}

// Finds the description by property and entity together, so it relies on NP_ID_ENTIDADE as
// DBEdit2Exit left it.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::DBEdit3Exit() {
  data::DataSet& q = Doc();
  if (q.FieldByName("NP_ID_PROPRIEDADE_RURAL").IsNull()) return;
  q.FieldByName("DESC_PROPRIEDADE_RURAL")
      .SetValue(entrada::DescricaoPropriedade(conn_,
                                              q.FieldByName("NP_ID_PROPRIEDADE_RURAL").Value(),
                                              q.FieldByName("NP_ID_ENTIDADE").Value()));
}

// Common path of the search buttons: opens the search on `sql`, writes the value of result column
// `coluna` into the field the box is bound to, and returns it. Leaving without a pick returns Null
// and also empties that field. Callers test the result and run the exit handler only after a pick.
Variant TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_pesquisaClick(
    ui::DBEdit* caixa, const std::string& sql,
    std::initializer_list<std::pair<const char*, Variant>> parametros, int coluna) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  // The text is set before the values are bound, since ParamByName looks for parameters that the
  // statement defines.
  pesquisa.Query.SQL.SetText(sql);
  for (const auto& [nome, valor] : parametros) pesquisa.Query.ParamByName(nome).SetValue(valor);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = coluna;
  a.Style = pgWordSearch;
  const Variant v = pesquisa.Open(a);
  // The target comes from the box's own binding, so a button always writes to the field its box
  // shows.
  data::Field& campo = Doc().FieldByName(caixa->Link.FieldName());
  if (v.IsNullOrEmpty()) {
    campo.Clear();
    return Variant::Null();
  }
  campo.SetValue(v);
  return v;
}

namespace {

// A box's text as a bound value: Null when empty.
Variant OuNulo(const std::string& texto) {
  // A box with nothing but spaces counts as empty too: "  " gives Null and "12 " gives "12".
  const std::string t = RetiraEspacos(texto);
  return t.empty() ? Variant::Null() : Variant(t);
}

}  // namespace

// Setting the field from code is not an exit of the box, so the handler is called here. When the
// focus does leave the box later, cgc_anterior already matches and nothing is fetched twice.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_fornecedor_cliente_neClick() {
  if (!b_pesquisaClick(edt_fornecedor_cliente_ne,
                       entrada::pesquisa_documento::kClientesFornecedores, {}, 2)
           .IsNullOrEmpty())
    edt_fornecedor_cliente_neExit();
}

// The pick has to be in resultado_ before the exit handler runs, as the handler takes it from
// there as the invoice's key. A blank supplier is bound as Null.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_numero_nota_neClick() {
  resultado_ = b_pesquisaClick(
      edt_numero_nota_ne, entrada::pesquisa_documento::kNotasEntrada,
      {{"CGC", OuNulo(edt_fornecedor_cliente_ne->Text())}, {"NOTA", NotaAtual()}}, 5);
  if (!resultado_.IsNullOrEmpty()) edt_numero_nota_neExit();
}

// The pick passes through the same check as a typed load list, so it too can be refused and
// cleared.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_romaneio_nsClick() {
  if (!b_pesquisaClick(edt_romaneio_ns, entrada::pesquisa_documento::Romaneios(),
                       {{"FORNECEDOR", nota_.FieldByName("CODIGO_FORNECEDOR").Value()}}, 1)
           .IsNullOrEmpty())
    edt_romaneio_nsExit();
}

// The load list comes from the record or, if that is empty, from the text in the box. As on the
// inbound page, resultado_ tells the exit handler that the value is a key and not a number.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_numero_nota_nsClick() {
  data::DataSet& q = Doc();
  Variant romaneio = q.FieldByName("SEQUENCIAL_ROMANEIO").Value();
  if (romaneio.IsNullOrEmpty()) romaneio = OuNulo(edt_romaneio_ns->Text());
  resultado_ = b_pesquisaClick(edt_numero_nota_ns, entrada::pesquisa_documento::NotasSaida(),
                               {{"ROMANEIO", romaneio},
                                {"FORNECEDOR", nota_.FieldByName("CODIGO_FORNECEDOR").Value()},
                                {"NOTA", NotaAtual()}},
                               6);
  if (!resultado_.IsNullOrEmpty()) edt_numero_nota_nsExit();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::B_FORNClick() {
  if (!b_pesquisaClick(edtforn, entrada::pesquisa_documento::kFornecedoresGado, {}, 1)
           .IsNullOrEmpty())
    edtfornExit();
}

// A missing supplier is bound as 0, through Num, while a missing receiving is bound as null.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::BT_NFPClick() {
  data::DataSet& q = Doc();
  if (!b_pesquisaClick(EDTnfp, entrada::pesquisa_documento::kNotasProdutor,
                       {{"FORNECEDOR", Variant(Num(q.FieldByName("CODIGO_FORNECEDOR")))},
                        {"RECEBIMENTO", q.FieldByName("ID_RECEBIMENTO_GADO").Value()},
                        {"NOTA", NotaAtual()}},
                       1)
           .IsNullOrEmpty())
    EDTnfpExit();
}

// Bound to the producer invoice already in the row. EDTnfpExit disables this button once such an
// invoice is found, so the search serves the receiving that is chosen first.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_recebimentoClick() {
  if (!b_pesquisaClick(edtRecebimento, entrada::pesquisa_documento::kRecebimentos,
                       {{"NOTA_PRODUTOR", Doc().FieldByName("ID_NOTA_FISCAL_PRODUTOR").Value()}}, 1)
           .IsNullOrEmpty())
    edtRecebimentoExit();
}

// DBEdit2Exit compares the pick with the producer noted when the box was last entered, or with the
// 0 set by FormShow if it has not been entered.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::SpeedButton3Click() {
  if (!b_pesquisaClick(DBEdit2, entrada::pesquisa_documento::kPecuaristas, {}, 1).IsNullOrEmpty())
    DBEdit2Exit();
}

// Bound to the entity that DBEdit2Exit stored, so the producer is to be chosen before the
// property.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::SpeedButton12Click() {
  if (!b_pesquisaClick(DBEdit3, entrada::pesquisa_documento::kPropriedades,
                       {{"ENTIDADE", Doc().FieldByName("NP_ID_ENTIDADE").Value()}}, 1)
           .IsNullOrEmpty())
    DBEdit3Exit();
}

// The entity used as a parameter is worked out from the invoice at each click, so a change in the
// invoice is taken into account.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::spbBuscaCTeClick() {
  if (!b_pesquisaClick(
           edtNumeroCTe, entrada::pesquisa_documento::CTes(),
           {{"ENTIDADE", entrada::EntidadeParteCTe(conn_, nota_)}, {"NOTA", NotaAtual()}}, 1)
           .IsNullOrEmpty())
    edtNumeroCTeExit();
}

}  // namespace kapro
