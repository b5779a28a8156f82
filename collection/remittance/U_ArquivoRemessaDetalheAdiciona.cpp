/*
 * Lets the user pick a way of choosing collection instructions and adds the matching ones to a
 * remittance that already exists. The constructor builds the controls and loads the remittance's
 * bank, company, account, date and type, which later checks and queries use as fixed context. The
 * checked radio button is the single source of the selection mode: it decides which fields are
 * enabled and, on confirmation, which SELECT is built and which parameters are bound. Confirmation
 * validates first, then hands the prepared statement to IncluiInstrucoesRemessa, and reaches the
 * base class's OK handling only if that succeeds.
 */
#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/acoes_remessa.h"
#include "core/format.h"
#include "framework/app/TipoMensagem.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// Keys of the two value lists that FormShow fills through the connection. They must differ: with
// one shared key, clearing the company list would also drop the bank just inserted.
constexpr int kChaveBanco = 1;
constexpr int kChaveEmpresa = 2;

}  // namespace

TF_ArquivoRemessaDetalheAdiciona::TF_ArquivoRemessaDetalheAdiciona(
    db::Connection& conn, double sequencialRemessa, TF_ArquivoRemessaDetalhe* detalhe,
    QWidget* owner)
    : TCF_Dialog_Form7(owner),
      conn_(conn),
      sequencialRemessa_(sequencialRemessa),
      detalhe_(detalhe) {
  setObjectName("F_ArquivoRemessaDetalheAdiciona");
  SetCaption("Adicionar Instruções na Remessa");
  resize(560, 300);
  cxRadioButton1 = new ui::RadioButton("cxRadioButton1", "Todas instruções não enviadas", Client());
  cxRadioButton2 = new ui::RadioButton("cxRadioButton2", "Instruções geradas em", Client());
  cxDateEdit1 = new ui::Edit("cxDateEdit1", Client(), ui::cls::TcxDateEdit);
  cxDateEdit2 = new ui::Edit("cxDateEdit2", Client(), ui::cls::TcxDateEdit);
  cxRadioButton3 = new ui::RadioButton("cxRadioButton3", "Título Avulso", Client());
  Edit2 = new ui::Edit("Edit2", Client());
  kqPesquisa1 = new TkqPesquisa("kqPesquisa1", Client());
  cxRadioButton4 =
      new ui::RadioButton("cxRadioButton4", "Todos os Títulos de Pastas Fechadas", Client());
  cxRadioButton5 = new ui::RadioButton("cxRadioButton5", "Borderô", Client());
  Edit3 = new ui::Edit("Edit3", Client());
  kqPesquisa3 = new TkqPesquisa("kqPesquisa3", Client());
  CheckBox1 = new ui::CheckBox("CheckBox1", "Espécie", Client());
  Edit1 = new ui::Edit("Edit1", Client());
  kqPesquisa2 = new TkqPesquisa("kqPesquisa2", Client());
  Label1 = new ui::Label("Label1", "-", Client());
  ui::Lay(Client(),
          ui::Column(
              {ui::Fields({
                   {cxRadioButton1, {}},
                   {cxRadioButton2, {ui::Chars(cxDateEdit1, 10), ui::Chars(cxDateEdit2, 10)}},
                   {cxRadioButton3, {ui::Chars(Edit2, 12), kqPesquisa1}},
                   {cxRadioButton4, {}},
                   {cxRadioButton5, {ui::Chars(Edit3, 10), kqPesquisa3}},
                   {CheckBox1, {ui::Chars(Edit1, 6), kqPesquisa2, ui::Grow(ui::Chars(Label1, 24))}},
               }),
               ui::Stretch()}));
  CriaPesquisas();
  // Checked before the signals are connected, so no handler runs here; the direct calls to
  // ModoAlterado and CheckBox1Click below set the initial enabled states instead.
  cxRadioButton1->setChecked(true);
  for (ui::RadioButton* r :
       {cxRadioButton1, cxRadioButton2, cxRadioButton3, cxRadioButton4, cxRadioButton5}) {
    // Changing the choice fires toggled twice, once for the button going off and once for the one
    // going on. Reacting only to the latter updates the fields once, when the new mode is already
    // readable.
    QObject::connect(r, &QRadioButton::toggled, [this](bool marcado) {
      if (marcado) ModoAlterado();
    });
  }
  QObject::connect(CheckBox1, &QCheckBox::toggled, [this] { CheckBox1Click(); });
  ModoAlterado();
  CheckBox1Click();
  OnShow = [this] { FormShow(); };

  // The LEFT JOIN keeps the remittance's own columns available even when no account row matches.
  // The values are read by position below, so the column order here must stay in step with those
  // reads.
  auto st = conn_.Prepare(
      "SELECT /*PRG# 7574*/ R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.SEQUENCIAL_CONTA_CORRENTE, "
      "R.DATA, CC.TIPO_REMESSA FROM KAPRO_FIN.REMESSA R LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
      "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE R.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA");
  st->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa_));
  st->Execute();
  if (st->Next()) {
    banco_ = st->AsFloat(0);
    empresa_ = st->AsFloat(1);
    conta_ = st->AsFloat(2);
    data_ = DateOf(st->AsDateTime(3));
    tipoRemessa_ = st->AsString(4);
  }
  st->Close();
}

// Takes its widgets as arguments and touches no dialog state. The search buttons keep the address
// of the connection, so it must outlive them.
void ConfiguraPesquisasInstrucoes(db::Connection& conn, TkqPesquisa* titulo, ui::Edit* numero,
                                  TkqPesquisa* especie, ui::Edit* codigo, TkqPesquisa* bordero,
                                  ui::Edit* lote) {
  struct Pesquisa {
    TkqPesquisa* botao;
    ui::Edit* retorno;
    const std::string& sql;
    int resultado;
    const char* naoEncontrado;
  };
  // The species search takes its result from 2, the other two from 1; CriaPesquisas then uses 1 of
  // the species search for the description shown in Label1.
  for (const Pesquisa& p : {
           Pesquisa{titulo, numero, kSqlPesquisaTitulo, 1, "Título Não Encontrado"},
           Pesquisa{especie, codigo, kSqlPesquisaEspecie, 2, "Espécie Não Encontrada"},
           Pesquisa{bordero, lote, kSqlPesquisaBordero, 1, "Borderô Não Encontrado"},
       }) {
    TkqPesquisa::TQuorvane& o = p.botao->QuorvaneOptions;
    o.PacketRecords = -1;
    o.Connection = &conn;
    o.Operator = Iniciado;
    o.SQL = p.sql;
    o.Result = p.resultado;
    o.Default = p.resultado;
    o.MsgNotFound = p.naoEncontrado;
    p.botao->SetReturn(p.retorno);
  }
}

void TF_ArquivoRemessaDetalheAdiciona::CriaPesquisas() {
  ConfiguraPesquisasInstrucoes(conn_, kqPesquisa1, Edit2, kqPesquisa2, Edit1, kqPesquisa3, Edit3);
  kqPesquisa2->QuorvaneOptions.Description = Label1;
  kqPesquisa2->QuorvaneOptions.ResultDesc = 1;
}

// Runs on showing, after the constructor has loaded the bank and company. Each list is emptied
// before its insert so that it holds just this remittance's value, and both dates go back to
// today, discarding what was typed before.
void TF_ArquivoRemessaDetalheAdiciona::FormShow() {
  LimpaClausulaIn(conn_, kChaveBanco);
  InsereClausulaIn(conn_, kChaveBanco, Variant(banco_));
  LimpaClausulaIn(conn_, kChaveEmpresa);
  InsereClausulaIn(conn_, kChaveEmpresa, Variant(empresa_));
  cxDateEdit1->SetText(DateToStr(Date()));
  cxDateEdit2->SetText(DateToStr(Date()));
}

ModoSelecao TF_ArquivoRemessaDetalheAdiciona::ModoEscolhido() const {
  if (cxRadioButton2->isChecked()) return ModoSelecao::Periodo;
  if (cxRadioButton3->isChecked()) return ModoSelecao::Titulo;
  if (cxRadioButton4->isChecked()) return ModoSelecao::PastasFechadas;
  if (cxRadioButton5->isChecked()) return ModoSelecao::Bordero;
  // Also the fallback when no button is checked.
  return ModoSelecao::Todas;
}

void TF_ArquivoRemessaDetalheAdiciona::ModoAlterado() {
  const ModoSelecao modo = ModoEscolhido();
  cxDateEdit1->setEnabled(modo == ModoSelecao::Periodo);
  cxDateEdit2->setEnabled(modo == ModoSelecao::Periodo);
  Edit2->setEnabled(modo == ModoSelecao::Titulo);
  kqPesquisa1->setEnabled(modo == ModoSelecao::Titulo);
  Edit3->setEnabled(modo == ModoSelecao::Bordero);
  kqPesquisa3->setEnabled(modo == ModoSelecao::Bordero);
  const bool comEspecie = modo != ModoSelecao::Titulo && modo != ModoSelecao::Bordero;
  CheckBox1->setEnabled(comEspecie);
  // Disabling alone would leave the box checked, and B_OKClick would still filter by species.
  // Unchecking it also fires CheckBox1Click, which disables the code, its search and the
  // description. Returning to another mode does not check it again.
  if (!comEspecie) CheckBox1->setChecked(false);
}

void TF_ArquivoRemessaDetalheAdiciona::CheckBox1Click() {
  const bool marcado = CheckBox1->isChecked();
  Edit1->setEnabled(marcado);
  kqPesquisa2->setEnabled(marcado);
  Label1->setEnabled(marcado);
  // Must follow the enabling above, because a disabled widget does not accept focus.
  if (marcado) Edit1->setFocus();
}

void TF_ArquivoRemessaDetalheAdiciona::Erro(const std::string& texto) {
  ui::MessageBox(texto, std::string(TituloMensagem(TtipoMensagem::erro)), ui::MsgIcon::Error,
                 ui::MsgBoxButtons::Ok);
}

// The instruction code that additions must share, taken from the current row of the detail
// window's query. Empty for remittance types other than PM and PA, or when there is no detail
// window or it has no rows.
std::optional<double> TF_ArquivoRemessaDetalheAdiciona::InstrucaoUnica() {
  if (tipoRemessa_ != "PM" && tipoRemessa_ != "PA") return std::nullopt;
  if (detalhe_ == nullptr || detalhe_->Q_InstrucaoTitulo.IsEmpty()) return std::nullopt;
  return detalhe_->Q_InstrucaoTitulo.FieldByName("CODIGO_INSTRUCAO_COBRANCA").AsFloat();
}

bool TF_ArquivoRemessaDetalheAdiciona::ContaDiferente(std::optional<double> instrucaoUnica) {
  auto st = conn_.Prepare(kSqlContasDoTitulo);
  st->SetParam("CODIGO_BANCO", Variant(banco_));
  st->SetParam("CODIGO_EMPRESA", Variant(empresa_));
  st->SetParam("DATA_REMESSA", Variant(data_));
  st->SetParam("NUMERO_TITULO", Variant(Edit2->Text()));
  st->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa_));
  st->SetParam("INSTRUCAO_COBRANCA_PB", Variant(instrucaoUnica.value_or(0)));
  st->Execute();
  // No row, or a first column of 1, returns false; 2 or more returns true.
  const bool diferente = st->Next() && st->AsFloat(0) > 1;
  st->Close();
  return diferente;
}

void TF_ArquivoRemessaDetalheAdiciona::B_OKClick() {
  const ModoSelecao modo = ModoEscolhido();
  const bool porEspecie = CheckBox1->isChecked();
  // The query selects a constant, so a null result can only mean that no species has this code.
  if (porEspecie && conn_
                        .SelectValue("SELECT /*PRG# 7574*/ 1 FROM KAPRO_FIN.ESPECIE_TITULO  "
                                     " WHERE CODIGO_ESPECIE = :ESPECIE ",
                                     {Variant(Edit1->Text())})
                        .IsNull()) {
    Erro("Espécie inexistente !");
    Edit1->setFocus();
    return;
  }
  // Stays empty outside Bordero mode; its presence later decides both the SQL variant and the
  // binding. Surrounding spaces are dropped, so " 123 " gives 123, while a blank field stops with
  // a warning.
  std::optional<int64_t> bordero;
  if (modo == ModoSelecao::Bordero) {
    const std::string texto = Edit3->text().trimmed().toStdString();
    if (texto.empty()) {
      ui::MessageBox("Borderô não informado!", "Atenção", ui::MsgIcon::Warning,
                     ui::MsgBoxButtons::Ok);
      return;
    }
    bordero = StrToInt(texto);
  }
  const bool temInstrucoes =
      !conn_
           .SelectValue("SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :S",
                        {Variant(sequencialRemessa_)})
           .IsNull();
  // A remittance without instructions imposes no code, so the first addition is unrestricted. For
  // type "PM" with code 5 on the current row, the flag passed below is true and 5 is bound as
  // INSTRUCAO_COBRANCA_PB.
  const std::optional<double> instrucaoUnica =
      temInstrucoes ? InstrucaoUnica() : std::optional<double>();
  if (modo == ModoSelecao::Titulo && temInstrucoes && ContaDiferente(instrucaoUnica)) {
    Erro("A conta da instrução a ser inserida é diferente das que já foram inseridas !");
    return;
  }

  // The flags passed here and the conditions on the bindings below must change together, since
  // each optional parameter is bound under the same condition that selects its SQL variant.
  auto st = conn_.Prepare(
      SqlSelecaoInstrucoes(modo, bordero.has_value(), porEspecie, instrucaoUnica.has_value()));
  st->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa_));
  st->SetParam("CODIGO_BANCO", Variant(banco_));
  st->SetParam("CODIGO_EMPRESA", Variant(empresa_));
  st->SetParam("SQ_CONTA_CORRENTE", Variant(conta_));
  st->SetParam("DATA_REMESSA", Variant(data_));
  if (modo == ModoSelecao::Periodo) {
    st->SetParam("DATA_INICIAL", Variant(DateOf(StrToDate(cxDateEdit1->Text()))));
    st->SetParam("DATA_FINAL", Variant(DateOf(StrToDate(cxDateEdit2->Text()))));
  }
  if (modo == ModoSelecao::Titulo) st->SetParam("NUMERO_TITULO", Variant(Edit2->Text()));
  if (bordero) st->SetParam("SEQUENCIAL_BORDERO", Variant(*bordero));
  if (porEspecie) st->SetParam("ESPECIE", Variant(Edit1->Text()));
  if (instrucaoUnica) st->SetParam("INSTRUCAO_COBRANCA_PB", Variant(*instrucaoUnica));
  // Messages are shown as errors whatever their type, and the callback answers false to each. On
  // failure the method returns without the base handler, leaving the choices in place for another
  // try.
  if (!IncluiInstrucoesRemessa(conn_, sequencialRemessa_, *st,
                               [this](const std::string& texto, TtipoMensagem) {
                                 Erro(texto);
                                 return false;
                               })) {
    return;
  }
  TCF_Dialog_Form7::B_OKClick();
}

}  // namespace kapro
