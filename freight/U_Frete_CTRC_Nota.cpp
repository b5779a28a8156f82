/*
 * Edits the invoices carried under one freight CTRC, through a query and data source supplied by
 * the caller. The constructor equips the query with its update statements, the defaults of a new
 * row and the check made before posting, then binds the controls to the row's fields. MODELO_NF
 * and NOTA_FISCAL_PROPRIA decide which panel is visible: own NFe, third-party NFe or paper model
 * 1A. For an own invoice, the number can be typed or picked from a search, and both ways end in
 * NotaSaidaExit, which looks up the access key.
 */
#include "freight/U_Frete_CTRC_Nota.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro::frete {

namespace {

// Columns written by both the insert and the update; each name is also the parameter's name, so it
// must match a field of the query. The key ID_FRETE_CTRC_NOTA stays out because the statements
// below treat it separately.
const char* const kColunas[] = {"ID_FRETE_CTRC",
                                "MODELO_NF",
                                "NOTA_FISCAL_PROPRIA",
                                "SEQUENCIAL_NOTA_SAIDA",
                                "NUMERO_DOCUMENTO",
                                "CHAVE_ACESSO_NFE",
                                "SERIE",
                                "DATA_EMISSAO",
                                "CODIGO_NATUREZA_OPERACAO",
                                "BASE_CALCULO_ICMS",
                                "VALOR_ICMS",
                                "BASE_CALCULO_ICMS_ST",
                                "VALOR_ICMS_ST",
                                "VALOR_PRODUTOS",
                                "VALOR_TOTAL_NF"};

}  // namespace

TF_Frete_CTRC_Nota::TF_Frete_CTRC_Nota(db::Connection& conn, data::Query& notas,
                                       data::DataSource& fonte, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), notas_(notas) {
  setObjectName("F_Frete_CTRC_Nota");
  SetCaption("Frete CTRC - Notas Fiscais Transportadas");
  resize(520, 200);
  std::string sets, colunas, valores;
  for (const char* c : kColunas) {
    // The three lists grow together. For the first two columns, sets reads "ID_FRETE_CTRC =
    // :ID_FRETE_CTRC, MODELO_NF = :MODELO_NF". The other two begin each name with a comma, since
    // they follow the key column in the insert.
    sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
    colunas += std::string(", ") + c;
    valores += std::string(", :") + c;
  }
  // The OLD_ parameter stands for the key as it was before the edit, so the statement finds the
  // stored row.
  UpdFreteCTRCNota.ModifySQL.SetText("UPDATE KAPRO_PEC.FRETE_CTRC_NOTA SET " + sets +
                                     " WHERE ID_FRETE_CTRC_NOTA = :OLD_ID_FRETE_CTRC_NOTA");
  UpdFreteCTRCNota.InsertSQL.SetText("INSERT INTO KAPRO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA" +
                                     colunas + ") VALUES (:ID_FRETE_CTRC_NOTA" + valores + ")");
  UpdFreteCTRCNota.DeleteSQL.SetText(
      "DELETE FROM KAPRO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC_NOTA = :OLD_ID_FRETE_CTRC_NOTA");
  // With cached updates a posted row waits in memory until the updates are applied, and the update
  // object's statements then write it.
  notas_.SetCachedUpdates(true);
  notas_.SetUpdateObject(&UpdFreteCTRCNota);
  // A new row starts as an own NFe, the same state in which Paineis shows the own-invoice panel.
  notas_.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("MODELO_NF").SetAsString("55");
    q.FieldByName("NOTA_FISCAL_PROPRIA").SetAsFloat(1);
    // The key is taken from the sequence as soon as the row is inserted, so cancelling the row
    // leaves a gap in the numbering.
    q.FieldByName("ID_FRETE_CTRC_NOTA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_PEC.SQ_FRETE_CTRC_NOTA"));
    // Ties the row to the CTRC the query was opened for; the parameter must therefore hold a value
    // before inserting.
    q.FieldByName("ID_FRETE_CTRC").SetValue(notas_.ParamByName("ID_FRETE_CTRC").Value());
  };
  notas_.BeforePost = [this](data::DataSet& q) {
    // Own invoices exist only among NFe here, so a model 1A row is forced to 0 whatever the
    // default or the check box left in the field.
    if (q.FieldByName("MODELO_NF").AsString() == "1A")
      q.FieldByName("NOTA_FISCAL_PROPRIA").SetAsFloat(0);
    // All notes of a CTRC must be of one kind, so the first one stored is enough to compare with.
    // With none stored, either kind passes. If the stored one is '55' and this row is "1A", the
    // message names "NFe" and the post is stopped.
    auto st = conn_.Prepare(
        "SELECT MODELO_NF, CASE WHEN MODELO_NF = '55' THEN 'NFe' ELSE 'NF Modelo 1A' END FROM "
        "KAPRO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = :F ORDER BY ID_FRETE_CTRC_NOTA");
    st->SetParam("F", q.FieldByName("ID_FRETE_CTRC").Value());
    st->Execute();
    if (st->Next() && st->Value(0).AsString() != q.FieldByName("MODELO_NF").AsString()) {
      // The description is copied out before Close, which releases the cursor so that it is not
      // held open while the message waits for the user.
      const std::string descricao = st->Value(1).AsString();
      st->Close();
      ui::MessageDlg(
          "Não é possível inserir a nota com a espécie informada, pois já existe(m) "
          "nota(s) cadastras com a espécie " +
              descricao + "!\rSomente é possível inserir notas com a mesma espécie.",
          ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
  };

  // Binds an edit to one field. The caller's fonte has to serve the same query as notas, because
  // the edits work through fonte while the code reads and changes the fields through notas_.
  auto edita = [&fonte](const char* nome, QWidget* pai, const char* campo) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(&fonte);
    e->SetDataField(campo);
    return e;
  };
  rgEspecie = new ui::DBRadioGroup("rgEspecie", "  Espécie  ", Client());
  rgEspecie->SetItems({"NFe", "NF Modelo 1A"});
  // Values pairs with the items by position: choosing "NFe" stores "55" and choosing "NF Modelo
  // 1A" stores "1A", the texts compared elsewhere in this class.
  rgEspecie->Values = {"55", "1A"};
  rgEspecie->SetDataSource(&fonte);
  rgEspecie->SetDataField("MODELO_NF");
  pnlNFe = new ui::GroupBox("pnlNFe", "", Client());
  ckPropria = new ui::DBCheckBox("ckPropria", "Nota Fiscal Própria", pnlNFe);
  ckPropria->SetDataSource(&fonte);
  ckPropria->SetDataField("NOTA_FISCAL_PROPRIA");
  pnlPropria = new ui::Panel("pnlPropria", pnlNFe);
  pnlTerceiros = new ui::Panel("pnlTerceiros", pnlNFe);
  // Bound to the same field as edtDocumento in the model 1A panel; only one of the two panels is
  // visible at a time, so the field has one visible editor.
  edtNotaSaida = edita("edtNotaSaida", pnlPropria, "NUMERO_DOCUMENTO");
  lblChave = new ui::Label("lblChave", "", pnlPropria);
  b_NotaSaida = new ui::SpeedButton("b_NotaSaida", "", pnlPropria);
  ui::SetGlyph(b_NotaSaida, ui::Glyph::Ellipsis);
  edtChaveAcesso = edita("edtChaveAcesso", pnlTerceiros, "CHAVE_ACESSO_NFE");
  ui::Lay(pnlPropria,
          ui::Fields({{"lblNotaSaida",
                       "Nota Saída",
                       {ui::Chars(edtNotaSaida, 10), b_NotaSaida, ui::Grow(lblChave)}}}));
  ui::Lay(pnlTerceiros,
          ui::Fields({{"lblChaveAcesso", "Chave Acesso NFe", {ui::Chars(edtChaveAcesso, 44)}}}));
  ui::Lay(pnlNFe, ui::Column({ckPropria, pnlPropria, pnlTerceiros}));
  pnlModelo1A = new ui::GroupBox("pnlModelo1A", "", Client());
  edtDataEmissao = edita("edtDataEmissao", pnlModelo1A, "DATA_EMISSAO");
  edtCFOP = edita("edtCFOP", pnlModelo1A, "CODIGO_NATUREZA_OPERACAO");
  edtSerie = edita("edtSerie", pnlModelo1A, "SERIE");
  edtDocumento = edita("edtDocumento", pnlModelo1A, "NUMERO_DOCUMENTO");
  edtBaseICMS = edita("edtBaseICMS", pnlModelo1A, "BASE_CALCULO_ICMS");
  edtICMS = edita("edtICMS", pnlModelo1A, "VALOR_ICMS");
  edtBaseICMSST = edita("edtBaseICMSST", pnlModelo1A, "BASE_CALCULO_ICMS_ST");
  edtICMSST = edita("edtICMSST", pnlModelo1A, "VALOR_ICMS_ST");
  edtTotalProdutos = edita("edtTotalProdutos", pnlModelo1A, "VALOR_PRODUTOS");
  edtTotalNF = edita("edtTotalNF", pnlModelo1A, "VALOR_TOTAL_NF");
  ui::Lay(
      pnlModelo1A,
      ui::Fields(
          {{"lblDataEmissao",
            "Data Emissão",
            {ui::Chars(edtDataEmissao, 10), ui::Caption("lblCFOP", "CFOP"), ui::Chars(edtCFOP, 6),
             ui::Caption("lblSerie", "Série"), ui::Chars(edtSerie, 4),
             ui::Caption("lblDocumento", "Documento"), ui::Chars(edtDocumento, 10)}},
           {"lblBaseICMS",
            "BC Cálculo ICMS",
            {ui::Chars(edtBaseICMS, 12), ui::Caption("lblICMS", "ICMS"), ui::Chars(edtICMS, 12)}},
           {"lblBaseICMSST",
            "BC Cálculo ICMS ST",
            {ui::Chars(edtBaseICMSST, 12), ui::Caption("lblICMSST", "ICMS ST"),
             ui::Chars(edtICMSST, 12)}},
           {"lblTotalProdutos",
            "Total Produtos",
            {ui::Chars(edtTotalProdutos, 12), ui::Caption("lblTotalNF", "Total NF"),
             ui::Chars(edtTotalNF, 12)}}}));
  ui::Lay(Client(), ui::Column({rgEspecie, pnlNFe, pnlModelo1A, ui::Stretch()}));
  // Changing the kind clears the entered data, as values typed for an NFe do not belong to a model
  // 1A note and the reverse.
  rgEspecie->OnClick = [this] { RunAction([this] { Paineis(true); }); };
  // The clicked signal comes from the user's action and not from setChecked, so loading a record
  // does not trigger it. This path only swaps panels and keeps the data.
  QObject::connect(ckPropria, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { Paineis(false); }); });
  DeclaraCodigo(conn_, notas_, "CODIGO_NATUREZA_OPERACAO", "CFOP", "KAPRO_MAT.NATUREZA_OPERACAO",
                "CODIGO_NATUREZA_OPERACAO");
  edtNotaSaida->OnExit = [this] { RunAction([this] { NotaSaidaExit(); }); };
  b_NotaSaida->OnClick = [this] { RunAction([this] { NotaSaidaClick(); }); };
  edtNotaSaida->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    // Zeroing the key marks F3 as used, so that it is not processed further after the search
    // opens.
    key = 0;
    b_NotaSaida->Click();
  };
}

TF_Frete_CTRC_Nota::~TF_Frete_CTRC_Nota() {
  // The query belongs to the caller and may outlive this form, so it must let go of the update
  // object before that object is destroyed.
  notas_.SetUpdateObject(nullptr);
  DestroyControls();
}

void TF_Frete_CTRC_Nota::FormShow() {
  TF_DetailGrid2::FormShow();
  // Adjusts the panels to the current row without clearing; passing true here would wipe a stored
  // note as soon as it was opened.
  Paineis(false);
}

// Chooses the panels from the row's fields and not from the controls. The own and third-party
// panels sit inside pnlNFe, so for model 1A both disappear with it, whatever propria says. The
// form grows from 200 to 300 in height for the model 1A fields.
void TF_Frete_CTRC_Nota::Paineis(bool limpa) {
  const bool modelo1A = notas_.FieldByName("MODELO_NF").AsString() == "1A";
  const bool propria = notas_.FieldByName("NOTA_FISCAL_PROPRIA").AsString() == "1";
  pnlNFe->setVisible(!modelo1A);
  pnlModelo1A->setVisible(modelo1A);
  pnlPropria->setVisible(propria);
  pnlTerceiros->setVisible(!propria);
  resize(width(), modelo1A ? 300 : 200);
  if (limpa) LimparCampos();
}

void TF_Frete_CTRC_Nota::LimparCampos() {
  // Fields can be changed only while editing or inserting; a row already in one of those states is
  // left in it.
  if (notas_.State() == data::DataSetState::Browse) notas_.Edit();
  // MODELO_NF is not in the list, since clearing it would undo the choice that led here.
  for (const char* c :
       {"DATA_EMISSAO", "CODIGO_NATUREZA_OPERACAO", "NUMERO_DOCUMENTO", "CHAVE_ACESSO_NFE", "SERIE",
        "BASE_CALCULO_ICMS", "VALOR_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST",
        "VALOR_PRODUTOS", "VALOR_TOTAL_NF"})
    notas_.FieldByName(c).SetValue(Variant::Null());
  lblChave->setText("");
}

void TF_Frete_CTRC_Nota::NotaSaidaExit() {
  // The number is an integer; another text stops here with the conversion error.
  const double numero = StrToInt(edtNotaSaida->Text());
  // MIN makes the query return exactly one row: the lowest key when several invoices share the
  // number, or null when none has it.
  const Variant chave = conn_.SelectValue(
      "SELECT MIN(CHAVE_ACESSO) FROM KAPRO_NFE.NOTA_FISCAL WHERE NUMERO_DOCUMENTO = :N",
      {Variant(numero)});
  notas_.FieldByName("CHAVE_ACESSO").SetValue(chave);
  lblChave->setText(QString::fromStdString(chave.AsString()));
}

void TF_Frete_CTRC_Nota::NotaSaidaClick() {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT NF.NUMERO_DOCUMENTO \"Nota Saida\", NF.SERIE \"Série\", NF.DATA_EMISSAO \"Data "
      "Emissão\", NF.CHAVE_ACESSO \"Chave de Acesso\", NS.SEQUENCIAL_NOTA_SAIDA \"Sequencial\" "
      "FROM KAPRO_NFE.NOTA_FISCAL NF JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
      "NF.ID_NOTA_FISCAL WHERE (NF.SITUACAO = 'A' OR NF.FORMA_EMISSAO = 2) ORDER BY 1";
  // Selects the fifth column of the query, "Sequencial", as the result; changing the order of the
  // columns above requires changing this number.
  a.ResultField = 5;
  const Variant sequencial = pesquisa.Open(a);
  // Leaving the search without a choice ends here, before the row is put into editing, so it stays
  // unchanged.
  if (sequencial.IsNullOrEmpty()) return;
  if (notas_.State() == data::DataSetState::Browse) notas_.Edit();
  notas_.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetValue(sequencial);
  // The outgoing invoice's number is text; the row keeps it as a number.
  notas_.FieldByName("NUMERO_DOCUMENTO")
      .SetAsFloat(StrToInt(conn_
                               .SelectValue("SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                            "SEQUENCIAL_NOTA_SAIDA = :S",
                                            {sequencial})
                               .AsString()));
  // Runs last because it reads the number from edtNotaSaida, which shows the NUMERO_DOCUMENTO just
  // assigned; called earlier, it would look up the previous number.
  NotaSaidaExit();
}

}  // namespace kapro::frete
