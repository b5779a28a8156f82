/*
 * Compares the truck's scale weight with the weight its load lists shipped, and lets an authorised
 * user release a difference. The dialog owns no weighing data: it reads the data sets of the
 * billing form, which must be open before it is shown and which it closes when it closes. A
 * release goes through a login, a permission check and the written justification, and ends the
 * dialog with Ok; a step that fails leaves it open. The registrations at the end prepare a billing
 * form of their own so that the dialogs can be opened from a load list number.
 */
#include "billing/faturamento/U_VerificaPeso.h"

#include <memory>

#include "billing/faturamento/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/forms/login_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// A closed set, an empty one and a null column all read as 0, so the dialog can be shown without a
// weighing; a 0 therefore does not prove that a weight was recorded.
double Numero(data::Query& q, const char* campo) {
  if (!q.Active() || q.IsEmpty()) return 0;
  const Variant v = q.FieldByName(campo).Value();
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// Blank for a closed or empty set, where reading the field would have no row to read from.
std::string Texto(data::Query& q, const char* campo) {
  if (!q.Active() || q.IsEmpty()) return {};
  return q.FieldByName(campo).AsString();
}

// What the justification shows of weighing `idPesagem` the billing form's Q_Pesagem and
// Q_PesoRomaneios hold: the scale's net weight against what its load lists shipped, within the
// limits of the truck's fleet type, else the company's.
void PreencheDivergencia(TF_Faturamento& f, double idPesagem, TDadosJustificativa& d) {
  // Q_Pesagem and Q_PesoRomaneios must already hold the weighing `idPesagem`; the fleet query is
  // run here. The company code and the user are left to the caller, which takes them from
  // different places.
  data::Query& frota = f.Q_PesoTipoFrota;
  // Closed before the parameter changes, so that Open runs the query for this weighing instead of
  // keeping the rows of an earlier one.
  frota.Close();
  frota.ParamByName("ID_PESAGEM").SetAsFloat(idPesagem);
  frota.Open();
  d.tipo = 'P';
  d.idPesagem = idPesagem;
  d.pesagem1 = Numero(f.Q_Pesagem, "PESO_LIQUIDO_PESAGEM");
  d.pesagem2 = Numero(f.Q_PesoRomaneios, "PESO_TOTAL_EXPEDIDO");
  // Positive when the scale shows more than was shipped: 12500 on the scale against 12380 shipped
  // gives 120, and the reverse gives -120.
  d.diferenca = d.pesagem1 - d.pesagem2;
  // One test picks both the data set and the column names, so the two limits come from the same
  // source: a weighing with a fleet row takes both from it, one without takes both from the
  // company's parameters.
  const bool daFrota = !frota.IsEmpty();
  data::Query& limites = daFrota ? frota : f.Q_Parametros;
  d.limiteMaior = Numero(limites, daFrota ? "PESO_MAXIMO_FROTA_BALANCAO" : "PESO_MAXIMO_BALANCAO");
  d.limiteMenor = Numero(limites, daFrota ? "PESO_MINIMO_FROTA_BALANCAO" : "PESO_MINIMO_BALANCAO");
  d.romaneio = Texto(f.Q_PesoRomaneios, "ROMANEIO");
  d.strMensagem = "\"Diferença de peso maior que o limite permitido\"";
}

}  // namespace

// Keeps a reference to the billing form, which must outlive the dialog. The labels are created
// empty here and get their values in FormShow.
TF_VerificaPeso::TF_VerificaPeso(db::Connection& conn, TF_Faturamento& faturamento, QWidget* owner)
    : TF_Single_Form5(owner), conn_(conn), faturamento_(faturamento) {
  setObjectName("F_VerificaPeso");
  SetCaption("Verificação de Pesos");
  btnLiberarDivergencia =
      ToolBar1->AddButton("btnLiberarDivergencia", "Liberar Divergência", "Liberar Divergência");
  btnLiberarDivergencia->OnClick = [this] { RunAction([this] { btnLiberarDivergenciaClick(); }); };
  // Creates a value label and registers it in Valores under `chave`. Mostra finds labels by these
  // keys, which are the column names of the queries, so a renamed key has to change in both
  // places.
  auto valor = [this](const std::string& chave, QWidget* pai) {
    auto* l = new ui::Label("lbl_" + chave, "", pai);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    Valores[chave] = l;
    return ui::Chars(l, 16);
  };
  gbRomaneio = new ui::GroupBox("gbRomaneio", "Romaneio a Faturar", Client());
  ui::Lay(
      gbRomaneio,
      ui::Fields(
          {{"lblRomaneio", "Romaneio", {valor("ROMANEIO", gbRomaneio)}},
           {"lblPesoLiquidoRomaneio", "Peso Líquido", {valor("PESO_LIQUIDO_ROMANEIO", gbRomaneio)}},
           {"lblQtdeCaixasRomaneio", "Qtde. Caixas", {valor("QTDE_CAIXAS_ROMANEIO", gbRomaneio)}},
           {"lblPesoBrutoRomaneio", "Peso Bruto", {valor("PESO_BRUTO_ROMANEIO", gbRomaneio)}},
           {"lblPesoGanchos", "Peso Ganchos", {valor("QUANTIDADE_GANCHO", gbRomaneio)}},
           {"lblPesoPallet", "Peso Pallet", {valor("QUANTIDADE_PALLET", gbRomaneio)}}}));
  gbPesagem = new ui::GroupBox("gbPesagem", "Pesagem", Client());
  ui::Lay(
      gbPesagem,
      ui::Fields(
          {{"lblPesagem", "Pesagem", {valor("PESAGEM", gbPesagem)}},
           {"lblPesoLiquidoPesagem", "Peso Líquido", {valor("PESO_LIQUIDO_PESAGEM", gbPesagem)}},
           {"lblTara", "Tara", {valor("TARA_PESAGEM", gbPesagem)}},
           {"lblPesoBrutoPesagem", "Peso Bruto", {valor("PESO_BRUTO_PESAGEM", gbPesagem)}}}));
  // The MP_ prefix keeps the totals of the whole weighing apart from the values of the single load
  // list: ROMANEIO, for one, is a column of both data sets.
  gbMesmaPesagem = new ui::GroupBox("gbMesmaPesagem", "Romaneios da Mesma Pesagem", Client());
  ui::Lay(
      gbMesmaPesagem,
      ui::Fields(
          {{"lblRomaneios", "Romaneios", {valor("MP_ROMANEIO", gbMesmaPesagem)}},
           {"lblMpPesoLiquido", "Peso Líquido", {valor("MP_QUANTIDADE_PESO", gbMesmaPesagem)}},
           {"lblMpQtdeCaixas", "Qtde. Caixas", {valor("MP_QUANTIDADE_EXPEDIDO", gbMesmaPesagem)}},
           {"lblMpPesoGanchos", "Peso Ganchos", {valor("MP_PESO_TOTAL_GANCHO", gbMesmaPesagem)}},
           {"lblMpPesoPallet", "Peso Pallet", {valor("MP_PESO_TOTAL_PALLET", gbMesmaPesagem)}},
           {"lblMpPesoBruto", "Peso Bruto", {valor("MP_PESO_TOTAL_EXPEDIDO", gbMesmaPesagem)}}}));
  // This group shows one difference for the whole truck and the next one splits it by loading
  // place; FormShow leaves one of the two visible.
  gbDiferenca = new ui::GroupBox("gbDiferenca", "Diferença", Client());
  lbl_dif_peso_bruto = new ui::Label("lbl_dif_peso_bruto", "", gbDiferenca);
  lbl_dif_peso_bruto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont negrito = lbl_dif_peso_bruto->font();
  negrito.setBold(true);
  lbl_dif_peso_bruto->setFont(negrito);
  ui::Lay(gbDiferenca,
          ui::Column(
              {new ui::Label("lblDiferencaLegenda",
                             "(Peso Líquido da Pesagem - Peso Bruto dos Romaneios)", gbDiferenca),
               ui::Row({ui::Stretch(), ui::Chars(lbl_dif_peso_bruto, 16),
                        ui::Caption("lblDiferencaKg", "kg")})}));
  gbDiferencaLocais = new ui::GroupBox("gbDiferencaLocais", "Diferença", Client());
  // The value label is made through `valor`, so these differences are also registered in Valores
  // and filled by Mostra.
  auto kg = [this, &valor](const char* nome, const char* campo) {
    return ui::Row({valor(campo, gbDiferencaLocais), ui::Caption(nome, "kg")});
  };
  ui::Lay(gbDiferencaLocais,
          ui::Fields({{"lblCaixaria", "Caixaria", {kg("lblCaixariaKg", "DIFERENCA_PESO_CAIXARIA")}},
                      {"lblTendal", "Tendal", {kg("lblTendalKg", "DIFERENCA_PESO_TENDAL")}},
                      {"lblTotal", "Total", {kg("lblTotalKg", "DIFERENCA_PESO")}}}));
  ui::Lay(Client(), ui::Column({ui::Row({gbRomaneio, gbPesagem}), gbMesmaPesagem, gbDiferenca,
                                gbDiferencaLocais, ui::Stretch()}));
  // FormClose has to be attached for the billing form's data sets to be closed along with the
  // dialog.
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  resize(640, 520);
}

// Done in this body because Valores and the other members are gone by the time the base destructor
// runs.
TF_VerificaPeso::~TF_VerificaPeso() {
  DestroyControls();
}

// Fills the labels from the current rows. With no weighing found the texts are blank and the
// weights show as zero, since Numero and Texto accept an empty set.
void TF_VerificaPeso::Mostra() {
  data::Query& p = faturamento_.Q_Pesagem;
  data::Query& m = faturamento_.Q_PesoRomaneios;
  auto peso = [](double v) { return FormatFloat("###,###,##0.000", v); };
  Valores["ROMANEIO"]->setText(QString::fromStdString(Texto(p, "ROMANEIO")));
  Valores["PESAGEM"]->setText(QString::fromStdString(Texto(p, "PESAGEM")));
  // For this data set the label key and the column name are the same, so one loop covers the
  // weights; box counts are written separately because they take no decimals.
  for (const char* c :
       {"PESO_LIQUIDO_ROMANEIO", "PESO_BRUTO_ROMANEIO", "QUANTIDADE_GANCHO", "QUANTIDADE_PALLET",
        "PESO_LIQUIDO_PESAGEM", "TARA_PESAGEM", "PESO_BRUTO_PESAGEM", "DIFERENCA_PESO_CAIXARIA",
        "DIFERENCA_PESO_TENDAL", "DIFERENCA_PESO"})
    Valores[c]->setText(QString::fromStdString(peso(Numero(p, c))));
  Valores["QTDE_CAIXAS_ROMANEIO"]->setText(
      QString::fromStdString(FormatFloat("###,###,##0", Numero(p, "QTDE_CAIXAS_ROMANEIO"))));
  Valores["MP_ROMANEIO"]->setText(QString::fromStdString(Texto(m, "ROMANEIO")));
  // The label key is the column name with MP_ in front: QUANTIDADE_PESO is shown in the label
  // MP_QUANTIDADE_PESO.
  for (const char* c :
       {"QUANTIDADE_PESO", "PESO_TOTAL_GANCHO", "PESO_TOTAL_PALLET", "PESO_TOTAL_EXPEDIDO"})
    Valores[std::string("MP_") + c]->setText(QString::fromStdString(peso(Numero(m, c))));
  Valores["MP_QUANTIDADE_EXPEDIDO"]->setText(
      QString::fromStdString(FormatFloat("###,###,##0", Numero(m, "QUANTIDADE_EXPEDIDO"))));
}

void TF_VerificaPeso::FormShow() {
  TF_Single_Form5::FormShow();
  data::Query& p = faturamento_.Q_Pesagem;
  // The scale's net weight still includes packaging, hooks and pallets, so it is set against the
  // gross weight of the load lists, not their net weight. For example 8250.5 on the scale and 8200
  // shipped give 50.5.
  diferencaPeso = Numero(p, "PESO_LIQUIDO_PESAGEM") -
                  Numero(faturamento_.Q_PesoRomaneios, "PESO_TOTAL_EXPEDIDO");
  lbl_dif_peso_bruto->setText(
      QString::fromStdString(FormatFloat("###,###,##0.000", diferencaPeso)));
  Mostra();
  // The value 1 selects the split by loading place (Caixaria and Tendal); other values, and a
  // missing weighing, show the single difference.
  const bool doisLocais = Numero(p, "PESAGEM_LOCAL_EMBARQUE") == 1;
  ui::GroupBox* oculto = doisLocais ? gbDiferenca : gbDiferencaLocais;
  // The window gives up the height of the hidden group but does not go below its minimum: at 520
  // high with a hidden group of 90 it becomes 430, or the minimum if that is larger.
  const int altura = oculto->sizeHint().height();
  gbDiferenca->setVisible(!doisLocais);
  gbDiferencaLocais->setVisible(doisLocais);
  resize(width(), std::max(minimumSizeHint().height(), height() - altura));
}

// These sets belong to the billing form, so code that needs them after the dialog has to open them
// again.
void TF_VerificaPeso::FormClose(ui::CloseAction&) {
  faturamento_.Q_Pesagem.Close();
  faturamento_.Q_PesoRomaneios.Close();
}

void TF_VerificaPeso::btnLiberarDivergenciaClick() {
  // The handler can also be reached by a direct call, so the button's state is checked here as
  // well.
  if (!btnLiberarDivergencia->isEnabled()) return;
  auto senha = std::make_unique<TF_Verifica_Senha>(&conn_, this);
  senha->ShowModal();
  // Without a successful login nothing is released and the dialog stays as it was.
  if (!senha->Conectou) return;
  const std::string usuario = senha->Usuario->Text();
  // The right is looked up for the user who has just logged in here, so a superior can release on
  // a workstation where someone else is working.
  const Variant direito = conn_.SelectValue(
      "SELECT LIBERA_CARREGAMENTO_DIVERGENTE FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = :U",
      {Variant(usuario)});
  // A user with no value in this column is refused just like one with a value other than 1.
  if (direito.IsNullOrEmpty() || direito.AsFloat() != 1) {
    ui::MessageDlg("Usuário sem permissão para Liberar Divergência de Peso!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  // Taken from the weighing on display, before the justification is filled; without a weighing it
  // is 0.
  const double idPesagem = Numero(faturamento_.Q_Pesagem, "ID_PESAGEM");
  // Run again so that the justification uses the load lists' present totals, not those read when
  // the dialog was opened. The parameter is unchanged, so it is the same weighing.
  faturamento_.Q_PesoRomaneios.Close();
  faturamento_.Q_PesoRomaneios.Open();
  auto justificativa =
      std::make_unique<TF_PesagemJustificativaDivergenciaCarregamento>(conn_, this);
  TDadosJustificativa& d = justificativa->dadosJustificativa;
  PreencheDivergencia(faturamento_, idPesagem, d);
  d.codigoEmpresa = Numero(faturamento_.Q_Romaneio, "CODIGO_EMPRESA");
  // The name recorded is that of the user who authorised the release.
  d.usuario = usuario;
  // Ok here is what tells the caller that the divergence was released. If the justification is
  // abandoned the dialog stays open and the user can try again.
  if (justificativa->ShowModal() == ui::ModalResult::Ok) SetModalResult(ui::ModalResult::Ok);
}

}  // namespace kapro

namespace kapro {

namespace {

// As billing opens it for a load list: the billing form's weighing data sets of that load list,
// and the dialog modally.
const RegistraForm kVerificaPeso(
    "TF_VerificaPeso", {"SEQUENCIAL_ROMANEIO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // The order matters: the load list gives the company for the parameters and the weighing,
      // and the weighing gives the id the other load lists are found by.
      const double romaneio = ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
      std::unique_ptr<TF_Faturamento> f(ui::CreateForm<TF_Faturamento>(conn));
      const Variant empresa = conn.SelectValue(
          "SELECT CODIGO_EMPRESA FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
          {Variant(romaneio)});
      // An unknown load list stops here, before the company's parameters are queried with a null
      // code.
      if (empresa.IsNull()) throw Exception("não há romaneio " + FormatFloat("0", romaneio));
      f->Q_Parametros.Close();
      f->Q_Parametros.ParamByName("codigo_empresa").SetValue(empresa);
      f->Q_Parametros.Open();
      f->Q_Pesagem.Close();
      f->Q_Pesagem.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
      f->Q_Pesagem.Open();
      // A load list not yet weighed gives id 0, and the dialog still opens, with blank texts and
      // zero weights.
      const double pesagem =
          f->Q_Pesagem.IsEmpty() ? 0 : f->Q_Pesagem.FieldByName("ID_PESAGEM").AsFloat();
      f->Q_PesoRomaneios.Close();
      f->Q_PesoRomaneios.ParamByName("ID_PESAGEM").SetAsFloat(pesagem);
      f->Q_PesoRomaneios.Open();
      // Declared after `f`, so it is destroyed first and its reference to the billing form stays
      // valid throughout.
      TF_VerificaPeso verifica(conn, *f);
      verifica.ShowModal();
    });

// The justification of a weighing's divergence as the weighing check fills it: the scale's net
// weight against what the load lists of the weighing shipped, the company's limits.
const RegistraForm kJustificativa(
    "TF_PesagemJustificativaDivergenciaCarregamento", {"SEQUENCIAL_ROMANEIO", "USUARIO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      const double romaneio = ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
      std::unique_ptr<TF_Faturamento> f(ui::CreateForm<TF_Faturamento>(conn));
      f->Q_Pesagem.Close();
      f->Q_Pesagem.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
      f->Q_Pesagem.Open();
      // Unlike the weighing check above, this stops when there is no weighing, because a
      // justification is written for a given weighing id.
      if (f->Q_Pesagem.IsEmpty())
        throw Exception("não há pesagem do romaneio " + FormatFloat("0", romaneio));
      const double pesagem = f->Q_Pesagem.FieldByName("ID_PESAGEM").AsFloat();
      f->Q_PesoRomaneios.Close();
      f->Q_PesoRomaneios.ParamByName("ID_PESAGEM").SetAsFloat(pesagem);
      f->Q_PesoRomaneios.Open();
      TF_PesagemJustificativaDivergenciaCarregamento j(conn);
      TDadosJustificativa& d = j.dadosJustificativa;
      PreencheDivergencia(*f, pesagem, d);
      // Read from the load list itself, as this path does not go through the billing form's
      // Q_Romaneio.
      d.codigoEmpresa = conn.SelectValue(
                                "SELECT CODIGO_EMPRESA FROM KAPRO_VEN.ROMANEIO WHERE "
                                "SEQUENCIAL_ROMANEIO = :R",
                                {Variant(romaneio)})
                            .AsFloat();
      // `at` throws when USUARIO was not passed, so the form does not open without a user.
      d.usuario = argumentos.at("USUARIO");
      j.ShowModal();
    });

}  // namespace

}  // namespace kapro
