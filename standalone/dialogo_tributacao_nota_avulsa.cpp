/*
 * Edits one tax line of a standalone invoice through the invoice form's own dataset, so the dialog
 * holds no copy of the row. Leaving a field or picking from a search list runs a handler that
 * checks the code, fills in the matching description or works out the tax. The tax type and the
 * taxation type then decide together which fields stay open, and values that no longer fit the
 * combination are overwritten while the row is being edited. Search buttons store the chosen code
 * and then run the same exit handler as typing, so both routes end in the same state.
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

// Tax line dialog

TF_Nota_Avulsa_Detalhe_Tributacao::TF_Nota_Avulsa_Detalhe_Tributacao(db::Connection& conn,
                                                                     TF_Nota_Avulsa_Detalhe& nota,
                                                                     QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), nota_(nota) {
  setObjectName("F_Nota_Avulsa_Detalhe_Tributacao");
  SetCaption("Tributação Nota Avulsa");
  resize(620, 380);
  // The source belongs to nota_, which this dialog holds by reference, so the invoice form must
  // outlive it.
  data::DataSource* ds = &nota_.DS_Tributacao;
  DBEdit1 = Edita("DBEdit1", Client(), ds, "CODIGO_NATUREZA_OPERACAO");
  lblNatureza = Rotulo("lblNatureza", Client(), ds, "NOME_NATUREZA_OPERACAO");
  DBEdit3 = Edita("DBEdit3", Client(), ds, "CODIGO_TIPO_IMPOSTO");
  lblImposto = Rotulo("lblImposto", Client(), ds, "DESCRICAO_TIPO_IMPOSTO");
  RadiveDBRadioGroup2 = new ui::DBRadioGroup("RadiveDBRadioGroup2", "Tipo", Client());
  RadiveDBRadioGroup2->SetItems({"Tributado", "Isentas", "Outras", "Substituição Tributária"});
  // Paired by position with the captions above. The codes skip 4, so the fourth option,
  // "Substituição Tributária", stores "5"; an option's index is therefore not its code.
  RadiveDBRadioGroup2->Values = {"1", "2", "3", "5"};
  RadiveDBRadioGroup2->SetDataSource(ds);
  RadiveDBRadioGroup2->SetDataField("CODIGO_TIPO_TRIBUTACAO");
  DBEdit4 = Edita("DBEdit4", Client(), ds, "BASE_CALCULO");
  DBEdit5 = Edita("DBEdit5", Client(), ds, "ALIQUOTA");
  DBEdit2 = Edita("DBEdit2", Client(), ds, "IMPOSTO_DEBITADO");
  DBEdit6 = Edita("DBEdit6", Client(), ds, "ALIQUOTA_ICMS_CORRESP");
  DBEdit7 = Edita("DBEdit7", Client(), ds, "OBSERVACOES");
  lblBase = new ui::Label("lblBase", "Base Cálculo", Client());
  b_nop = new ui::SpeedButton("b_nop", "", Client());
  b_imposto = new ui::SpeedButton("b_imposto", "", Client());
  for (ui::SpeedButton* b : {b_nop, b_imposto}) ui::SetGlyph(b, ui::Glyph::Search);
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields(
               {{"lblNatureza1", "Natureza Operação", {ui::Chars(DBEdit1, 8), b_nop, lblNatureza}},
                {"lblImposto1", "Imposto", {ui::Chars(DBEdit3, 5), b_imposto, lblImposto}}}),
           RadiveDBRadioGroup2, ui::Row({lblBase, ui::Chars(DBEdit4, 14)}),
           ui::Fields({{"lblAliquota", "Alíquota", {ui::Chars(DBEdit5, 8)}},
                       {"lblValor", "Valor", {ui::Chars(DBEdit2, 14)}},
                       {"lblCorresp", "Alíquota Correspondente", {ui::Chars(DBEdit6, 8)}},
                       {"lblObs", "Observações", {ui::Chars(DBEdit7, 50)}}}),
           ui::Stretch()}));
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit3->OnExit = [this] { RunAction([this] { DBEdit3Exit(); }); };
  b_nop->OnClick = [this] { RunAction([this] { b_nopClick(); }); };
  b_imposto->OnClick = [this] { RunAction([this] { b_impostoClick(); }); };
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { b_nopClick(); });
  };
  // The key checks the button's state, so F3 cannot open the tax search while b_imposto is
  // disabled.
  DBEdit3->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_imposto->isEnabled()) RunAction([this] { b_impostoClick(); });
  };
  DBEdit5->OnExit = [this] { RunAction([this] { DBEdit5Exit(); }); };
  // A click adjusts the rate first and then the enabled fields, the same order FormShow uses.
  RadiveDBRadioGroup2->OnClick = [this] {
    RunAction([this] {
      RadiveDBRadioGroup2Exit();
      HabilitaDesabilita();
    });
  };
  MainTable = &nota_.Q_Tributacao;
  FirstTabField = DBEdit1;
}

// Read-only and enabled states depend on the row's values, so they are worked out again each time
// the dialog is shown.
void TF_Nota_Avulsa_Detalhe_Tributacao::FormShow() {
  TF_DetailGrid2::FormShow();
  RadiveDBRadioGroup2Exit();
  HabilitaDesabilita();
}

// Lists the operation codes that suit the company's state and the invoice's state, the same pair
// DBEdit1Exit checks against. Closing the search without a choice leaves the row untouched.
void TF_Nota_Avulsa_Detalhe_Tributacao::b_nopClick() {
  DBEdit1->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = SqlNaturezasSaida(TipoNaturezaEsperado(nota_.Lista().UfEmpresaLista(), nota_.UfNota()));
  a.ResultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  data::DataSet& t = *MainTable;
  // An insert or edit already under way continues; a row that is just being browsed has to enter
  // edit mode before the field is written.
  if (!Editando(t)) t.Edit();
  t.FieldByName("CODIGO_NATUREZA_OPERACAO").SetValue(v);
  DBEdit1Exit();
}

// Offers the outbound taxes of the country of the invoice's company. Types 1, 2, 3, 4 and 11 are
// left out here and also in the lookup of DBEdit3Exit; keep the two lists equal, or a code could
// be picked whose description is not looked up.
void TF_Nota_Avulsa_Detalhe_Tributacao::b_impostoClick() {
  DBEdit3->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT T.CODIGO_TIPO_IMPOSTO \"Código\", T.DESCRICAO \"Nome\" FROM KAPRO_FIS.TIPO_IMPOSTO "
      "T INNER JOIN KAPRO_FIS.PAIS_TIPO_IMPOSTO PT ON PT.CODIGO_TIPO_IMPOSTO = "
      "T.CODIGO_TIPO_IMPOSTO INNER JOIN KAPRO_FIS.EMPRESA E ON E.ID_PAIS = PT.ID_PAIS WHERE "
      "E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND T.SAIDA = 1 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, "
      "3, 4, 11) ORDER BY T.CODIGO_TIPO_IMPOSTO");
  pesquisa.Query.ParamByName("CODIGO_EMPRESA")
      .SetValue(ValorChave(nota_.Lista().Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value()));
  // Counts from 1: the first column is the code, which goes into CODIGO_TIPO_IMPOSTO below.
  pesquisa.ResultField = 1;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  data::DataSet& t = *MainTable;
  if (!Editando(t)) t.Edit();
  t.FieldByName("CODIGO_TIPO_IMPOSTO").SetValue(v);
  DBEdit3Exit();
}

// Checks the typed code against both states and copies its name into the row. An empty code is
// accepted here without a message, and so is a row that is not being edited.
void TF_Nota_Avulsa_Detalhe_Tributacao::DBEdit1Exit() {
  data::DataSet& t = *MainTable;
  if (!Editando(t) || t.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull()) return;
  const NaturezaVerificada n =
      VerificaNatureza(conn_, t.FieldByName("CODIGO_NATUREZA_OPERACAO").Value(),
                       nota_.Lista().UfEmpresaLista(), nota_.UfNota());
  // A filled message means refusal. Focus returns to the code and Abort() ends the action before
  // the name is written.
  if (!n.Mensagem.empty()) {
    ui::MessageDlg(n.Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    DBEdit1->setFocus();
    Abort();
  }
  t.FieldByName("NOME_NATUREZA_OPERACAO").SetAsString(n.NomeMaiusculo);
}

// Looks the description up again from the code, then refreshes the fields because the tax type
// affects which of them apply.
void TF_Nota_Avulsa_Detalhe_Tributacao::DBEdit3Exit() {
  data::DataSet& t = *MainTable;
  if (!Editando(t)) return;
  t.FieldByName("DESCRICAO_TIPO_IMPOSTO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.TIPO_IMPOSTO", "DESCRICAO", "CODIGO_TIPO_IMPOSTO",
                                "CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 11)",
                                t.FieldByName("CODIGO_TIPO_IMPOSTO").Value()));
  HabilitaDesabilita();
}

// The rate can be typed for type 1 alone. For the other types it is set to 0, and DBEdit5Exit is
// called directly because a value set in code does not make the user leave the field.
void TF_Nota_Avulsa_Detalhe_Tributacao::RadiveDBRadioGroup2Exit() {
  data::DataSet& t = *MainTable;
  const bool tributado = Numero(t, "CODIGO_TIPO_TRIBUTACAO") == 1;
  DBEdit5->SetReadOnly(!tributado);
  if (!tributado && Editando(t)) {
    t.FieldByName("ALIQUOTA").SetAsFloat(0);
    DBEdit5Exit();
  }
}

// Derives the tax from rate and base. With a base of 0 it returns early and keeps the value
// already in IMPOSTO_DEBITADO.
void TF_Nota_Avulsa_Detalhe_Tributacao::DBEdit5Exit() {
  data::DataSet& t = *MainTable;
  if (!Editando(t) || Numero(t, "BASE_CALCULO") == 0) return;
  t.FieldByName("IMPOSTO_DEBITADO")
      .SetAsFloat(ImpostoDebitado(Numero(t, "ALIQUOTA"), Numero(t, "BASE_CALCULO")));
}

// Runs from FormShow too, when the row may not be in edit mode, so each write to the row is
// guarded by editando while the widgets are updated regardless.
void TF_Nota_Avulsa_Detalhe_Tributacao::HabilitaDesabilita() {
  data::DataSet& t = *MainTable;
  const int tipo = static_cast<int>(Numero(t, "CODIGO_TIPO_TRIBUTACAO"));
  const double imposto = Numero(t, "CODIGO_TIPO_IMPOSTO");
  const bool editando = Editando(t);
  // The three captions share one field, BASE_CALCULO: type 2 shows "Valor Isentas", type 3 "Valor
  // Outras", and types 1 and 5 "Base Cálculo".
  lblBase->setText(QString::fromUtf8(tipo == 2   ? "Valor Isentas"
                                     : tipo == 3 ? "Valor Outras"
                                                 : "Base Cálculo"));
  DBEdit5->setEnabled(tipo == 1);
  DBEdit2->setEnabled(tipo == 1 || tipo == 5);
  if ((tipo == 2 || tipo == 3) && editando) {
    t.FieldByName("ALIQUOTA").SetAsFloat(0);
    t.FieldByName("IMPOSTO_DEBITADO").SetAsFloat(0);
  }
  // The corresponding rate applies to tax 1 with any type, and to tax 2 with types 2 or 3. Tax 2
  // with type 3 keeps the field open; tax 2 with type 1 closes it and clears the stored rate.
  const bool correspondente = imposto == 1 || (imposto == 2 && (tipo == 2 || tipo == 3));
  DBEdit6->setEnabled(correspondente);
  if (!correspondente && editando) t.FieldByName("ALIQUOTA_ICMS_CORRESP").SetValue(Variant::Null());
  // Tax substitution is reserved for tax 1. An empty tax code does not count as another tax, so
  // the option stays available until one is chosen.
  const bool semSubstituicao = !t.FieldByName("CODIGO_TIPO_IMPOSTO").IsNull() && imposto != 1;
  if (semSubstituicao && tipo == 5 && editando)
    t.FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(1);
  // Index 3 is the fourth caption, the one stored as "5". The size check avoids indexing past the
  // end if the group holds a different number of buttons.
  const auto opcoes = RadiveDBRadioGroup2->findChildren<QRadioButton*>();
  if (opcoes.size() == 4) opcoes[3]->setEnabled(!semSubstituicao);
}

}  // namespace kapro::avulsa
