/*
 * Collects a base date, a justification and a value option for one title and turns them into a
 * boleto, through BoletoServicoWeb or through the issuing object in emissor_. The title has to be
 * set first, then FormShow, which queries by that title and resets the fields; a call that locks
 * fields comes after it, or the reset puts today's date back. NovoBoletoGerado, shared by Gera and
 * B_EnviaClick, tells that a boleto exists and can be shown or notified without generating it
 * again. In batch mode a completed Gera closes the dialog, and exceptions go to FalhaLote instead
 * of a message.
 */
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

#include <QPalette>
#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "receivables/titles/boleto_servico_web.h"

namespace kapro {

namespace {
// Index of "Valor Atualizado" among the items the constructor sets; reordering them means changing
// this value too.
constexpr int kValorAtualizado = 2;
constexpr int kMinimoJustificativa = 10;
const char* const kSemDataBase = "ATENÇÃO: É necessário informar a Data Base. Por favor verifique.";

void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}
void Informa(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}
void Erro(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}
TDateTime Hoje(db::Connection& conn) {
  // Without the time of day, a due date of today compares as equal to today and not as earlier.
  return DateOf(DataServidor(conn));
}
}  // namespace

TF_Titulo_Receber_Novo_Detalhe_Boleto::TF_Titulo_Receber_Novo_Detalhe_Boleto(
    db::Connection& conn, ExecucaoBoletos* execucao, QWidget* owner)
    : TF_Print_Form5(owner),
      conn_(conn),
      execucao_(execucao),
      emissor_(std::make_unique<TF_eDocImpressaoBoleto>(conn)) {
  setObjectName("F_Titulo_Receber_Novo_Detalhe_Boleto");
  SetCaption("Impressão Boleto");
  lblDataBase = new ui::Label("lblDataBase", "Data Base", Client());
  edtDataBase = new ui::Edit("edtDataBase", Client(), ui::cls::TcxDateEdit);
  lblJustificativa = new ui::Label("lblJustificativa", "Justificativa", Client());
  mmJustificativa = new ui::Memo("mmJustificativa", Client());
  rdgValorDocumento = new ui::RadioGroup("rdgValorDocumento", "Valor Documento", Client());
  rdgValorDocumento->SetItems({"Valor Original", "Valor Em Aberto", "Valor Atualizado"});
  rdgValorDocumento->SetItemIndex(0);
  ui::Lay(Client(), ui::Column({ui::Row({lblDataBase, ui::Chars(edtDataBase, 10), ui::Stretch()}),
                                lblJustificativa, ui::Pixels(ui::Chars(mmJustificativa, 50), 0, 80),
                                rdgValorDocumento}));
  B_Exportar->setVisible(false);
  ToolButton1 = ToolBar1->AddSeparator("ToolButton1", 8);
  B_Visualiza->OnClick = [this] { Gera(true); };
  B_Imprime->OnClick = [this] { Gera(false); };
  B_Envia->OnClick = [this] { B_EnviaClick(); };
  rdgValorDocumento->OnClick = [this] { rdgValorDocumentoClick(); };
  FormCreate();
  if (execucao_) execucao_->MostrouTelaImpressaoBoleto = false;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::setSequencialTitulo(double titulo) {
  SequencialTitulo = titulo;
  // Cleared before the insert, or key 10 would still hold the title set before this one when the
  // dialog is reused.
  LimpaClausulaIn(conn_, 10);
  InsereClausulaIn(conn_, 10, Variant(titulo));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::DefineData(TDateTime d) {
  // A value of 0 or less empties the field, and DataBase reads an empty field back as 0, so "no
  // date" survives the replay in Repete.
  edtDataBase->SetText(d.Value > 0 ? DateToStr(d) : "");
}

TDateTime TF_Titulo_Receber_Novo_Detalhe_Boleto::DataBase() const {
  TDateTime d;
  return TryStrToDate(edtDataBase->Text(), d) ? d : TDateTime{};
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::habilitaOpcaoValorDocumento(bool trava) {
  DefineData(trava ? TDateTime{} : Hoje(conn_));
  ui::SetColor(edtDataBase, trava ? ui::MenuColor() : QColor(Qt::white));
  ui::SetTabStop(edtDataBase, !trava);
  rdgValorDocumento->SetItemIndex(0);
  rdgValorDocumento->setEnabled(!trava);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::HabilitaDesabilitaComponentes(bool habilita) {
  DefineData(habilita ? Hoje(conn_) : TDateTime{});
  // Read-only is the state Gera tests: with it set, Gera skips the checks of date and
  // justification, which the user could not fill in here.
  edtDataBase->SetReadOnly(!habilita);
  ui::SetColor(edtDataBase, habilita ? QColor(Qt::white) : ui::MenuColor());
  ui::SetTabStop(edtDataBase, habilita);
  rdgValorDocumento->SetItemIndex(0);
  rdgValorDocumento->setEnabled(habilita);
  mmJustificativa->setEnabled(habilita);
  ui::SetColor(mmJustificativa, habilita ? QColor(Qt::white) : ui::MenuColor());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow() {
  DefineData(Hoje(conn_));
  mmJustificativa->SetText("");
  rdgValorDocumento->SetItemIndex(0);
  const Variant envia = conn_.SelectValue(
      "SELECT P.ENVIAR_EMAIL_BOLETO FROM KAPRO_FIN.PARAMETROS P "
      "JOIN KAPRO_FIN.TITULO_RECEBER T ON T.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(SequencialTitulo)});
  // Only the value 1 shows the button; a null parameter, or no parameter row for the title's
  // company, hides it.
  const bool mostra = !envia.IsNullOrEmpty() && envia.AsInteger() == 1;
  B_Envia->setEnabled(mostra);
  B_Envia->setVisible(mostra);
  // The shown buttons side by side from the left, the separator before "Sair".
  int esquerda = 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{B_Visualiza, B_Imprime, B_Envia, ToolButton1, B_Sair}) {
    // isHidden is true only for a widget hidden explicitly, so the layout also works before the
    // window is on screen, when isVisible would be false for all of them.
    if (w->isHidden()) continue;
    w->move(esquerda, w->y());
    esquerda += w->width();
  }
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::rdgValorDocumentoClick() {
  if (rdgValorDocumento->ItemIndex() != kValorAtualizado) return;
  const TDateTime hoje = Hoje(conn_);
  const Variant vencimento = conn_.SelectValue(
      "SELECT DATA_VENCIMENTO_ORIGINAL FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(SequencialTitulo)});
  const TDateTime v = vencimento.IsNullOrEmpty() ? TDateTime{} : DateOf(vencimento.AsDateTime());
  // Proposes the later of due date and today, the earliest date ValidaDataBase accepts. Due on the
  // 20th with today the 12th gives the 20th; due on the 5th gives the 12th. A null due date counts
  // as 0 and gives today.
  DefineData(v.Value >= hoje.Value ? v : hoje);
}

// Limits the date only for "Valor Atualizado"; the other options accept what was typed. The dates
// are read again here because the user may have changed the proposed one. With today the 12th and
// the due date on the 20th, the 15th is refused by the first message; with the due date on the
// 5th, the 10th is refused by the second.
bool TF_Titulo_Receber_Novo_Detalhe_Boleto::ValidaDataBase(TDateTime base) {
  if (rdgValorDocumento->ItemIndex() != kValorAtualizado) return true;
  const TDateTime hoje = Hoje(conn_);
  const Variant vencimento = conn_.SelectValue(
      "SELECT DATA_VENCIMENTO_ORIGINAL FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(SequencialTitulo)});
  const TDateTime v = vencimento.IsNullOrEmpty() ? TDateTime{} : DateOf(vencimento.AsDateTime());
  if (v.Value >= hoje.Value) {
    if (base.Value < v.Value) {
      Informa("A Data Base não pode ser menor que a data de vencimento!");
      return false;
    }
  } else if (base.Value < hoje.Value) {
    Informa("A Data Base não pode ser menor que a data corrente!");
    return false;
  }
  return true;
}

std::string TF_Titulo_Receber_Novo_Detalhe_Boleto::TipoRemessaTitulo() {
  // A species with a web-service agreement registers its boletos there whatever the account.
  const Variant convenio = conn_.SelectValue(
      "SELECT EC.ID_CONVENIO_PLUGBOLETO FROM KAPRO_FIN.TITULO_RECEBER T "
      "JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(SequencialTitulo)});
  if (!convenio.IsNullOrEmpty()) return "PB";
  const Variant v = conn_.SelectValue(
      "SELECT CC.TIPO_REMESSA FROM KAPRO_FIN.TITULO_RECEBER T "
      "JOIN KAPRO_FIN.CONTA_CORRENTE CC "
      "ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(SequencialTitulo)});
  return v.IsNullOrEmpty() ? "" : v.AsString();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::FalhaLote(const std::string& texto) {
  if (execucao_) {
    // Copied before Close, so that the run's owner finds the homologation result of this title
    // when the dialog returns.
    execucao_->ErroHomologacao = emissor_->VDivergenciaHomologacao;
    if (execucao_->InsereInconsistencia) execucao_->InsereInconsistencia(SequencialTitulo, texto);
  }
  Close();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::Gera(bool visualizar) {
  emissor_->ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
  // Each title of a batch starts without a boleto; a flag left from the previous title would send
  // this one to the reprint branch.
  if (ImpressaoBoletoPelaTelaTituloReceber) NovoBoletoGerado = false;
  const TDateTime base = DataBase();
  if (!edtDataBase->ReadOnly()) {
    if (base.Value <= 0) return Aviso(kSemDataBase);
    // Counted on a QString, since the std::string counts UTF-8 bytes: "Correção" has 8 characters
    // but 10 bytes, and would pass a byte count.
    if (QString::fromStdString(mmJustificativa->Text()).size() < kMinimoJustificativa)
      return Aviso(
          "ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor "
          "verifique.");
  }
  if (execucao_) {
    // Stored before the checks and the generation below, so the choices are there for the next
    // titles even when this one is refused.
    execucao_->ImprimeVisualiza = visualizar ? "V" : "I";
    execucao_->DataBase = base;
    execucao_->Justificativa = mmJustificativa->Text();
    execucao_->ValorDocumento = rdgValorDocumento->ItemIndex();
  }
  emissor_->Imprimir = visualizar ? 0 : 1;
  try {
    if (!ValidaDataBase(base)) return;
    const std::string tipo = TipoRemessaTitulo();
    // "PB" uses the service only to view; printing such a title takes one of the branches below.
    // "PM" and "PA" use it for both, and since this test comes first they call it again even when
    // NovoBoletoGerado is already true.
    const bool servicoWeb = tipo == "PM" || tipo == "PA" || (visualizar && tipo == "PB");
    if (servicoWeb) {
      BoletoServicoWeb(
          conn_, SequencialTitulo, rdgValorDocumento->ItemIndex(), base, mmJustificativa->Text(),
          visualizar ? AcaoServicoWeb::Visualiza : AcaoServicoWeb::Imprime, ServicoWeb);
      NovoBoletoGerado = true;
      if (visualizar) emissor_->ImprimeBoletoGerado(SequencialTitulo, true);
    } else if (NovoBoletoGerado) {
      emissor_->ImprimeBoletoGerado(SequencialTitulo, visualizar);
    } else {
      NovoBoletoGerado =
          emissor_->GerarBoleto("M", visualizar ? "V" : "I", rdgValorDocumento->ItemIndex(), base,
                                mmJustificativa->Text(), true, true, false);
      const auto& r = emissor_->Resultados();
      // GerarBoleto reports a refusal in its results; throwing it sends it through the same
      // handlers as other failures, to a message or, in a batch, to the title's inconsistency.
      if (!NovoBoletoGerado && !r.empty() && !r.front().Recusa.empty())
        throw Exception(r.front().Recusa);
    }
    rdgValorDocumento->setEnabled(false);
    if (ImpressaoBoletoPelaTelaTituloReceber) {
      if (execucao_) execucao_->ErroHomologacao = emissor_->VDivergenciaHomologacao;
      Close();
    }
  } catch (const EAbort&) {
    // Outside a batch an abort ends silently; in a batch it is recorded, so the title does not go
    // without an explanation.
    if (ImpressaoBoletoPelaTelaTituloReceber) FalhaLote("Operation aborted");
  } catch (const std::exception& e) {
    if (ImpressaoBoletoPelaTelaTituloReceber) return FalhaLote(e.what());
    Erro(e.what());
  }
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::Repete(const ExecucaoBoletos& escolhas) {
  DefineData(escolhas.DataBase);
  mmJustificativa->SetText(escolhas.Justificativa);
  rdgValorDocumento->SetItemIndex(escolhas.ValorDocumento);
  // Gera writes its choices into execucao_ again; they are the values just put into the fields, so
  // the run's state keeps its meaning for the next title.
  Gera(escolhas.ImprimeVisualiza == "V");
  // Needed for the paths on which Gera returns without closing, such as a base date refused by
  // ValidaDataBase.
  Close();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::Notifica(bool aposGerar) {
  const bool ok = emissor_->GerarNotificacaoEnvioBoleto("", true, SequencialTitulo);
  if (ok) return Informa("Notificação de Envio de E-mail gerado com sucesso!");
  Erro(aposGerar ? "Falha ao gerar Notificação de Envio de E-mail."
                 : "Não foi possível gerar a notificação. Verifique se o email do destinatário "
                   "para o tipo Financeiro está preenchido!");
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_EnviaClick() {
  if (!B_Envia->isEnabled()) return;
  // An existing boleto only gets its notification again; nothing is generated, so date and
  // justification are not asked for.
  if (NovoBoletoGerado) return Notifica(false);
  const TDateTime base = DataBase();
  if (base.Value <= 0) return Aviso(kSemDataBase);
  if (QString::fromStdString(mmJustificativa->Text()).size() < kMinimoJustificativa)
    return Aviso(
        "ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor "
        "verifique.");
  NovoBoletoGerado = emissor_->GerarBoleto("M", "N", rdgValorDocumento->ItemIndex(), base,
                                           mmJustificativa->Text(), true, true, false);
  if (NovoBoletoGerado) Notifica(true);
}

}  // namespace kapro
