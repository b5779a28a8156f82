/*
 * Shows three entry-tax rules side by side, one each for ICMS, IPI and PIS/COFINS, in edits that
 * cannot be changed. The constructor sets the SQL and builds each group box from a list of
 * captions and columns, but opens nothing. ChamaTela stores the three rule ids and shows the form
 * modally; showing it runs FormShow, which reopens each query for its id. Display formats are set
 * again at every open, partly by the AfterOpen handlers and partly by Abre.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"

#include <QGridLayout>
#include <QResizeEvent>

#include "framework/app/form_registry.h"
#include "inbound/forms/formularios_entrada.h"
#include "inbound/regra_imposto_entrada.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// One line of a group: its caption, the query column it shows and, when not null, a tooltip for
// the caption.
struct Linha {
  const char* legenda;
  const char* coluna;
  const char* dica = nullptr;
};

// The part before the semicolon formats positive values and the part after it negative ones, both
// with digit grouping.
const char* const kDuasCasas = ",0.00;-,0.00";
const char* const kQuatroCasas = ",0.0000;-,0.0000";

// One read-only edit per line, captions on the left.
ui::GroupBox* Grupo(const char* nome, const char* legenda, data::DataSource& ds,
                    const std::vector<Linha>& linhas, QWidget* pai) {
  auto* grupo = new ui::GroupBox(nome, legenda, pai);
  auto* grade = new QGridLayout;
  grade->setColumnStretch(1, 1);
  grade->setVerticalSpacing(2);
  int i = 0;
  for (const Linha& l : linhas) {
    // The group name is part of the control name because columns repeat between groups: ALIQUOTA
    // gives DB_ICMS_ALIQUOTA and DB_IPI_ALIQUOTA.
    auto* e = new ui::DBEdit(std::string("DB_") + nome + "_" + l.coluna, grupo);
    e->SetDataSource(&ds);
    e->SetDataField(l.coluna);
    e->SetReadOnly(true);
    auto* c = ui::Caption(std::string("lbl_") + nome + "_" + l.coluna, l.legenda);
    if (l.dica != nullptr) c->setToolTip(QString::fromUtf8(l.dica));
    grade->addWidget(c, i, 0);
    // The row number moves on here, after both cells of the line are placed, so caption and edit
    // share a row.
    grade->addWidget(e, i++, 1);
  }
  // After the loop i is the first unused row; giving it the stretch keeps the lines packed at the
  // top when the window is taller than they need.
  grade->setRowStretch(i, 1);
  ui::SetLayout(grupo, grade);
  return grupo;
}

// A column the query does not have is skipped, so a single list can serve queries with different
// columns, as the dates in Abre do.
void Formata(data::DataSet& q, std::initializer_list<const char*> colunas, const char* formato) {
  for (const char* c : colunas)
    if (data::Field* f = q.FindField(c)) f->DisplayFormat = formato;
}

// The edits show the display formats set at the open once the controls are told again.
void Abre(data::Query& q, const char* parametro, double id) {
  // The query is closed so that it runs again with the new id rather than keeping the rule shown
  // before.
  q.Close();
  q.ParamByName(parametro).SetAsFloat(id);
  q.Open();
  Formata(q, {"DATA_INICIAL", "DATA_FINAL", "DATA_CRIACAO", "DATA_ALTERACAO"}, "dd/mm/yyyy hh:mm");
  // Has to come after the formats: moving to the first row is what makes the bound edits draw
  // their text again.
  q.First();
}

}  // namespace

TF_Nota_Entrada_Detalhe_Item_RegrasImposto::TF_Nota_Entrada_Detalhe_Item_RegrasImposto(
    db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), Q_ICMS(&conn), Q_IPI(&conn), Q_PISCOFINS(&conn) {
  setObjectName("F_Nota_Entrada_Detalhe_Item_RegrasImposto");
  SetCaption("Regras de Impostos de Entrada");
  // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent, which
  // uses the three group boxes, first runs when they have been created.
  resize(1180, 760);
  auto* sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  // Ends the ShowModal call in ChamaTela.
  sair->OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
  Q_ICMS.SQL.SetText(entrada::kSqlVisualizaRegraICMS);
  Q_IPI.SQL.SetText(entrada::kSqlVisualizaRegraIPI);
  Q_PISCOFINS.SQL.SetText(entrada::kSqlVisualizaRegraPISCOFINS);
  // Reapplied at each open. Most rates show two decimals; the second list, with the ad rem and
  // deferral rates among others, shows four.
  Q_ICMS.AfterOpen = [this](data::DataSet&) {
    Formata(Q_ICMS,
            {"ALIQUOTA_REDUCAO", "PERC_ST_INTERNO", "PERC_ST_MVA", "PERC_ST_REDUCAO",
             "ALIQUOTA_DIFERENCIAL", "ALIQUOTA_ORIGEM", "ALIQUOTA_ICMS_INTERNO"},
            kDuasCasas);
    Formata(
        Q_ICMS,
        {"ALIQUOTA", "ALIQUOTA_DIFERIMENTO", "ALIQUOTA_DESTINO", "ALIQUOTA_AD_REM_ICMS_RET_ANT"},
        kQuatroCasas);
  };
  Q_IPI.AfterOpen = [this](data::DataSet&) { Formata(Q_IPI, {"ALIQUOTA"}, kDuasCasas); };
  Q_PISCOFINS.AfterOpen = [this](data::DataSet&) {
    Formata(Q_PISCOFINS, {"ALIQUOTA_PIS", "ALIQUOTA_COFINS", "CREDITO_PRESUMIDO"}, kDuasCasas);
  };
  // The lists that more than one group uses are written once, so their captions and order stay the
  // same across the groups.
  const std::vector<Linha> categoria = {{"Código Categoria", "SEQUENCIAL_CATEGORIA_ENTRADA"},
                                        {"Categoria", "DESCRICAO_CATEGORIA_ENTRADA"}};
  const std::vector<Linha> auditoria = {{"Usuário Criação", "USUARIO_CRIACAO"},
                                        {"Data Criação", "DATA_CRIACAO"},
                                        {"Usuário Alteração", "USUARIO_ALTERACAO"},
                                        {"Data Alteração", "DATA_ALTERACAO"}};
  // Joins the blocks in the order given, which is the order of the lines on screen. The IPI group,
  // for example, gets 1 + 2 + 3 + 1 + 2 + 2 + 4 = 15 lines.
  auto junta = [](std::vector<std::vector<Linha>> partes) {
    std::vector<Linha> v;
    for (auto& p : partes) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  // Unlike the other two, this group has no supplier lines: it shows the origin and destination
  // states instead, and lists its validity dates in place.
  GroupBoxICMS = Grupo("ICMS", " ICMS ", DS_ICMS,
                       junta({{{"Código Regra", "ID_PARAMETRO_IMP_ENT_ICMS"}},
                              categoria,
                              {{"UF Origem", "UF_ORIGEM"},
                               {"UF Destino", "UF_DESTINO"},
                               {"Natureza", "DESCRICAO_NATUREZA"},
                               {"Enquadramento", "DESCRICAO_ENQUADRAMENTO"},
                               {"NCM", "CODIGO_NCM"},
                               {"Data Inicial", "DATA_INICIAL"},
                               {"Data Final", "DATA_FINAL"},
                               {"CFOP", "CODIGO_NATUREZA_OPERACAO"},
                               {"CST", "CODIGO_SITUACAO_TRIBUTARIA"},
                               {"Alíquota", "ALIQUOTA"},
                               {"Redução", "ALIQUOTA_REDUCAO"},
                               {"ST Interna", "PERC_ST_INTERNO"},
                               {"ST MVA", "PERC_ST_MVA"},
                               {"ST Redução", "PERC_ST_REDUCAO"},
                               {"Alíquota Diferimento", "ALIQUOTA_DIFERIMENTO"}},
                              auditoria,
                              {{"Alíquota Origem", "ALIQUOTA_ORIGEM"},
                               {"Alíq. ICMS Interno", "ALIQUOTA_ICMS_INTERNO"},
                               {"Alíquota Diferencial", "ALIQUOTA_DIFERENCIAL"},
                               {"Forma Cálculo", "DESCRICAO_DIFAL_FORMA_CALCULO"},
                               {"Monofásico", "TRIBUTACAO_MONOFASICA"},
                               {"Motivo Redução ad rem", "DESC_MOTIVO_REDUCAO_AD_REM"},
                               {"Percentual Destino", "ALIQUOTA_DESTINO"},
                               {"Alíq.ad rem ICMS Retido Ant.", "ALIQUOTA_AD_REM_ICMS_RET_ANT",
                                "Alíquota ad rem ICMS Retido Anteriormente"}}}),
                       Client());
  const std::vector<Linha> fornecedor = {
      {"Fornecedor", "ID_ENTIDADE"}, {"CNPJ", "CGC"}, {"Razão Social", "RAZAO_SOCIAL"}};
  const std::vector<Linha> vigencia = {{"Data Inicial", "DATA_INICIAL"},
                                       {"Data Final", "DATA_FINAL"}};
  GroupBoxIPI = Grupo("IPI", " IPI ", DS_IPI,
                      junta({{{"Código Regra", "ID_PARAMETRO_IMP_ENT_IPI"}},
                             categoria,
                             fornecedor,
                             {{"NCM", "CODIGO_NCM"}},
                             vigencia,
                             {{"CST", "CODIGO_SITUACAO_TRIBUTARIA"}, {"Alíquota", "ALIQUOTA"}},
                             auditoria}),
                      Client());
  GroupBoxPISCOFINS =
      Grupo("PISCOFINS", " PIS/COFINS ", DS_PISCOFINS,
            junta({{{"Código Regra", "ID_PARAMETRO_IMP_ENT_PISCOFINS"}},
                   categoria,
                   fornecedor,
                   {{"Enquadramento", "DESCRICAO_ENQUADRAMENTO"}, {"NCM", "CODIGO_NCM"}},
                   vigencia,
                   {{"Base de Crédito", "CODIGO_BASE_CREDITO"},
                    {"Tipo de Crédito", "CODIGO_TIPO_CREDITO"},
                    {"CST", "CODIGO_SITUACAO_TRIBUTARIA"},
                    {"Alíquota PIS", "ALIQUOTA_PIS"},
                    {"Alíquota COFINS", "ALIQUOTA_COFINS"},
                    {"Crédito Presumido", "CREDITO_PRESUMIDO"}},
                   auditoria}),
            Client());
  ui::Lay(Client(), ui::Row({GroupBoxICMS, GroupBoxIPI, GroupBoxPISCOFINS, ui::Stretch()}));
  // Loading is tied to the show rather than to construction, so a form object that is kept and
  // shown again reads the rules of its latest ids.
  OnShow = [this] { FormShow(); };
}

// The ids must be stored before ShowModal, because FormShow reads them while the form is opening.
// The call returns once the user leaves, and the same object can then be called again with other
// ids.
void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::ChamaTela(double ID_ParametroICMS,
                                                           double ID_ParametroIPI,
                                                           double ID_ParametroPISCOFINS) {
  vID_ParametroICMS = ID_ParametroICMS;
  vID_ParametroIPI = ID_ParametroIPI;
  vID_ParametroPISCOFINS = ID_ParametroPISCOFINS;
  ShowModal();
  Close();
}

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::FormShow() {
  Abre(Q_ICMS, "id_parametro_imp_ent_icms", vID_ParametroICMS);
  Abre(Q_IPI, "id_parametro_imp_ent_ipi", vID_ParametroIPI);
  Abre(Q_PISCOFINS, "id_parametro_imp_ent_piscofins", vID_ParametroPISCOFINS);
}

// Shares the width among the groups, with 50 pixels more for ICMS. At 1180 wide, (1180 - 100) / 3
// - 30 = 330, so IPI and PIS/COFINS get 330 and ICMS 380; the remaining 140 go to margins, spacing
// and the stretch at the end of the row.
void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::resizeEvent(QResizeEvent* event) {
  TF_Global_Form::resizeEvent(event);
  const int w = (event->size().width() - 100) / 3 - 30;
  GroupBoxIPI->setFixedWidth(w);
  GroupBoxPISCOFINS->setFixedWidth(w);
  GroupBoxICMS->setFixedWidth(w + 50);
}

namespace {

// Registers the form by name during static initialisation, with the three rule ids as its
// arguments. The form lives on the stack until ChamaTela returns.
const RegistraForm kRegras("TF_Nota_Entrada_Detalhe_Item_RegrasImposto",
                           {"ID_PARAMETRO_IMP_ENT_ICMS", "ID_PARAMETRO_IMP_ENT_IPI",
                            "ID_PARAMETRO_IMP_ENT_PISCOFINS"},
                           [](db::Connection& conn, const ArgumentosForm& a) {
                             TF_Nota_Entrada_Detalhe_Item_RegrasImposto f(conn);
                             f.ChamaTela(ArgumentoNumero(a, "ID_PARAMETRO_IMP_ENT_ICMS"),
                                         ArgumentoNumero(a, "ID_PARAMETRO_IMP_ENT_IPI"),
                                         ArgumentoNumero(a, "ID_PARAMETRO_IMP_ENT_PISCOFINS"));
                           });

}  // namespace

// Does nothing when called. A reference to it from another unit makes the linker take this object
// file out of a static library, and the kRegras registration comes with it.
void LigaFormRegrasImposto() {}

}  // namespace kapro
