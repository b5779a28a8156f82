// The payable title's amounts payable and the detail form's history tabs: payments with their
// currency panels and print, and the conversions.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include <optional>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/reports/U_Preview7.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/auxiliares_detalhe_pagar.h"
#include "payables/regras_modalidade.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

using namespace detalhe_pagar;

namespace {

// What the title's payments and invoice payments settled in the national currency, in the
// configured foreign ones and in the currencies of its first two payments in another currency
// (:M1, :M2).
const char* const kSqlResumo =
    "SELECT /*PRG #4044*/ SUM(CASE WHEN COALESCE(P.MOEDA_PAGAMENTO, C.MOEDA_NACIONAL) =\n"
    " C.MOEDA_NACIONAL THEN P.VALOR_LIQUIDO ELSE 0 END) N,\n"
    " SUM(CASE WHEN P.MOEDA_PAGAMENTO = C.MOEDA_ESTRANGEIRA1 THEN P.VALOR_LIQUIDO ELSE 0 END) E1,\n"
    " SUM(CASE WHEN P.MOEDA_PAGAMENTO = C.MOEDA_ESTRANGEIRA2 THEN P.VALOR_LIQUIDO ELSE 0 END) E2,\n"
    " SUM(CASE WHEN P.MOEDA_PAGAMENTO = :M1 THEN P.VALOR_LIQUIDO ELSE 0 END) I1,\n"
    " SUM(CASE WHEN P.MOEDA_PAGAMENTO = :M2 THEN P.VALOR_LIQUIDO ELSE 0 END) I2\n"
    " FROM (SELECT P.MOEDA_PAGAMENTO, P.VALOR_LIQUIDO FROM KAPRO_FIN.PAGAMENTO_TITULO P\n"
    "  WHERE P.SEQUENCIAL_TITULO_PAGAR = :T\n"
    // An invoice payment counts in the first foreign currency when the title is in it.
    "  UNION ALL SELECT CASE WHEN T.CODIGO_INDICE = C2.MOEDA_ESTRANGEIRA1 THEN T.CODIGO_INDICE\n"
    "  END, F.VALOR_LIQUIDO FROM KAPRO_FIN.PAGAMENTO_FATURA F INNER JOIN KAPRO_FIN.TITULO_PAGAR T\n"
    "  ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR CROSS JOIN KAPRO.CONFIG_KAPRO C2\n"
    "  WHERE F.SEQUENCIAL_TITULO_PAGAR = :T) P CROSS JOIN KAPRO.CONFIG_KAPRO C";

}  // namespace

// Refreshes the stored net amount from the title's current terms. Outside edit and insert it does
// nothing, because the field can't be written then.
void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido() {
  data::Query& q = lista_.Q_TituloPagar;
  if (q.State() != data::DataSetState::Edit && q.State() != data::DataSetState::Insert) return;
  q.FieldByName("VALOR_LIQUIDO").SetAsFloat(ValorPagarHoje());
}

// Gathers the title's amounts and dates into a plain structure and leaves the arithmetic to
// pagar::CalculaValorPagarHoje, which needs neither form nor dataset. The values come from the
// record as it stands, including unsaved changes.
double TF_Titulo_Pagar_Detalhe::ValorPagarHoje() {
  data::Query& q = lista_.Q_TituloPagar;
  auto n = [&](const char* c) { return Num(q.FieldByName(c)); };
  pagar::ValoresTitulo v;
  v.Valor = n("VALOR");
  v.Abatimento = n("ABATIMENTO");
  v.Multa = n("MULTA");
  v.MoraDiaria = n("MORA_DIARIA");
  v.ValorJuros = n("VALOR_JUROS");
  v.Desconto = n("DESCONTO");
  v.DescontoDiario = n("DESCONTO_DIARIO");
  v.TaxaBoleto = n("TAXA_BOLETO");
  // The discount type decides how the discount is read: with "%" a Desconto of 10 is a percentage,
  // otherwise an amount.
  v.DescontoPercentual = q.FieldByName("DESC_TIPO_DESCONTO").AsString() == "%";
  // The dates are handed over as Variant, so an empty one can arrive as null and not as a made-up
  // date.
  v.VencimentoOriginal = q.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value();
  v.Vencimento = q.FieldByName("DATA_VENCIMENTO").Value();
  v.DataDesconto = q.FieldByName("DATA_DESCONTO").Value();
  v.DataBaixa = q.FieldByName("DATA_BAIXA").Value();
  // The current moment is passed in from the environment, so the same title can give a different
  // amount on another day.
  return pagar::CalculaValorPagarHoje(v, ui::Env().Now());
}

// Does the work a tab needs when it is opened, so its queries don't run for tabs nobody visits.
// Tabs are recognised by object name and not by position: they can be reordered, but a renamed one
// would lose its step here.
void TF_Titulo_Pagar_Detalhe::PageControl1Change() {
  QWidget* aba = PageControl1->currentWidget();
  if (aba == nullptr || !lista_.Q_TituloPagar.Active()) return;
  const std::string nome = aba->objectName().toStdString();
  data::Query& t = lista_.Q_TituloPagar;
  if (nome == "TabModalidade") {
    Q_Titulo_Modalidade.Close();
    Q_Titulo_Modalidade.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
    Q_Titulo_Modalidade.Open();
  } else if (nome == "TabBaixa") {
    // The panels follow the index as it now stands in the record.
    PaineisMoeda();
    const bool editando =
        t.State() == data::DataSetState::Edit || t.State() == data::DataSetState::Insert;
    // The quotation is reset when nothing is open any more. Testing that it isn't zero already
    // avoids marking the record as changed for no reason.
    if (editando && Num(t.FieldByName("VALOR_ABERTO")) == 0 &&
        Num(t.FieldByName("COTACAO_HOJE")) != 0)
      t.FieldByName("COTACAO_HOJE").SetAsFloat(0);
  } else if (nome == "TabFavorecido") {
    MascaraFavorecido();
  }
  // This can save the title and rebuild its shares, through the conditions in RegeneraCusto, so it
  // is tied to the distribution tab.
  if (nome == "TabCusto") GeraCustoTituloPagar();
  desabilita_origem_avulso();
}

void TF_Titulo_Pagar_Detalhe::MostraPaineisMoeda(bool estrangeira) {
  pLegenda->setVisible(true);
  pMoedaNacional->setVisible(true);
  pCotacao->setVisible(estrangeira);
  pMoedaEstrangeira->setVisible(estrangeira);
  // The national panel narrows to make room for the foreign panels and takes the wider size when
  // they are hidden.
  pMoedaNacional->setFixedWidth(estrangeira ? 409 : 608);
}

// Builds the captions and amounts of the currency panels from the configuration, the title and its
// payments. It also leaves the settled totals in liquidadoNacional_ and liquidadoEstrangeiro_,
// which ResumoImpressao prints, so the printed totals are those of the last run of this method.
void TF_Titulo_Pagar_Detalhe::PaineisMoeda() {
  data::Query& q = lista_.Q_TituloPagar;
  const Variant chave(Chave());
  // A missing currency gives an empty symbol, and the choice of captions below uses that emptiness
  // as the sign that there is no such currency.
  auto cifra = [this](const Variant& indice) {
    return indice.IsNullOrEmpty()
               ? std::string()
               : BuscaValorCampo(conn_, "KAPRO_FIN.INDICE", "CIFRA", "CODIGO_INDICE", "", indice)
                     .AsString();
  };
  auto st = conn_.Prepare(
      "SELECT C.MOEDA_NACIONAL, C.MOEDA_ESTRANGEIRA1, COALESCE(C.CONTA_MOEDA_INTERNACIONAL, 0) "
      "FROM KAPRO.CONFIG_KAPRO C");
  st->Execute();
  Variant nacional, estrangeira1;
  double conta = 0;
  if (st->Next()) {
    nacional = st->Value(0);
    estrangeira1 = st->Value(1);
    conta = Num(st->Value(2));
  }
  st->Close();
  // The currencies of the title's first two payments in another currency, by movement.
  Variant moedas[2] = {Variant::Null(), Variant::Null()};
  st = conn_.Prepare(
      "SELECT P.MOEDA_PAGAMENTO FROM KAPRO_FIN.PAGAMENTO_TITULO P CROSS JOIN KAPRO.CONFIG_KAPRO "
      "C WHERE P.SEQUENCIAL_TITULO_PAGAR = :T AND P.MOEDA_PAGAMENTO <> C.MOEDA_NACIONAL ORDER BY "
      "P.SEQUENCIAL_MOVIMENTO_BANCARIO, P.SEQUENCIAL_PAGAMENTO_TITULO");
  st->SetParam("T", chave);
  st->Execute();
  // With fewer than two such payments the remaining entries stay null. Bound to :M1 or :M2, a null
  // matches no payment in the CASE, so its sum comes to zero.
  for (Variant& m : moedas)
    if (st->Next()) m = st->Value(0);
  st->Close();
  const std::string ce1 = cifra(estrangeira1), ci1 = cifra(moedas[0]), ci2 = cifra(moedas[1]);
  // Captions from their designed texts, so a second show repeats no symbol.
  lbMoedaNacional->setText(QString::fromStdString("Moeda Nacional (" + cifra(nacional) + ") "));
  const Variant indice = q.FieldByName("CODIGO_INDICE").Value();
  // A title without an index counts as national, which hides the foreign panels and fixes the
  // quotation at 1.
  const bool outra = !indice.IsNullOrEmpty() && Num(indice) != Num(nacional);
  MostraPaineisMoeda(outra);
  std::string legendaEstrangeira = outra ? cifra(indice) : q.FieldByName("CIFRA").AsString();
  bool linha1 = false, linha2 = false;
  std::string legenda1, legenda2;
  // Chooses the settled rows. With no symbol at all and conta at 0, both rows stay hidden. With
  // conta at 0, no foreign payments and US$ as first foreign currency, one row reads "Liquidado
  // (US$)". Otherwise the payments' own currencies name the rows, and a row without a currency is
  // hidden.
  if (ce1.empty() && conta == 0 && ci1.empty() && ci2.empty()) {
  } else if (conta != 1 && ci1.empty() && ci2.empty()) {
    linha1 = true;
    legenda1 = "Liquidado (" + ce1 + ") ";
  } else {
    legendaEstrangeira += " (" + ci1 + ") ";
    linha1 = !ci1.empty();
    linha2 = !ci2.empty();
    legenda1 = "Liquidado (" + ci1 + ") ";
    legenda2 = "Liquidado (" + ci2 + ") ";
  }
  lbMoedaEstrangeira->setText(QString::fromStdString(legendaEstrangeira));
  for (QLabel* l : LinhasMoeda.at("Liquidado1")) l->setVisible(linha1);
  for (QLabel* l : LinhasMoeda.at("Liquidado2")) l->setVisible(linha2);
  LinhasMoeda.at("Liquidado1").front()->setText(QString::fromStdString(legenda1));
  LinhasMoeda.at("Liquidado2").front()->setText(QString::fromStdString(legenda2));
  // The amounts: settled by currency (a configured foreign currency, or else the payments'
  // own), the title's in the national currency at the day's quotation and in its own.
  st = conn_.Prepare(kSqlResumo);
  st->SetParam("M1", moedas[0]);
  st->SetParam("M2", moedas[1]);
  st->SetParam("T", chave);
  st->Execute();
  // The positions follow the columns of kSqlResumo: national, the two configured foreign
  // currencies, then the currencies of :M1 and :M2. The code below relies on that order.
  double liquidado[5] = {0, 0, 0, 0, 0};
  if (st->Next())
    for (int i = 0; i < 5; ++i) liquidado[i] = Num(st->Value(i));
  st->Close();
  // The configured currency's sum is used while conta is 0 and that sum isn't zero; otherwise the
  // sum in the payment's own currency. With conta at 0 and 500.00 settled in the first foreign
  // currency, e1 is 500.00; with conta at 1 it is the :M1 sum.
  const double e1 = conta == 0 && liquidado[1] != 0 ? liquidado[1] : liquidado[3];
  liquidadoNacional_ = liquidado[0];
  liquidadoEstrangeiro_ = e1;
  const double e2 = conta == 0 && liquidado[2] != 0 ? liquidado[2] : liquidado[4];
  // The factor 1 leaves a national title's amounts unchanged. For a foreign title, 200.00 at a
  // quotation of 5.10 shows as 1020.00 in the national panel.
  const double cotacao = outra ? Num(q.FieldByName("COTACAO_HOJE")) : 1.0;
  const double atualizado = Num(q.FieldByName("VALOR_ATUALIZADO"));
  // Without payments the whole updated amount is still open, so the stored open value is used just
  // when there are some.
  const double aberto = Q_Baixa.IsEmpty() ? atualizado : Num(q.FieldByName("VALOR_ABERTO"));
  // An absent value blanks the cell, while zero is shown as 0.00. The names must exist in
  // ValoresMoeda, because at() throws on an unknown one.
  auto poe = [this](const std::string& nome, const std::optional<double>& v) {
    ValoresMoeda.at(nome)->setText(v ? QString::fromStdString(FormatFloat(",0.00", *v))
                                     : QString());
  };
  poe("N_Original", Num(q.FieldByName("VALOR_TITULO")));
  poe("N_Atualizado", atualizado * cotacao);
  poe("N_Liquidado", liquidado[0]);
  poe("N_Liquidado1", std::nullopt);
  poe("N_Liquidado2", std::nullopt);
  poe("N_EmAberto", aberto * cotacao);
  poe("E_Original", Num(q.FieldByName("VALOR")));
  poe("E_Atualizado", atualizado);
  poe("E_Liquidado", std::nullopt);
  poe("E_Liquidado1", e1);
  poe("E_Liquidado2", e2);
  poe("E_EmAberto", aberto);
  lbCotacaoHoje->setText(QString::fromStdString(FormatFloat(",0.0000", cotacao)));
}

// Reloads both sides of the current conversion. With no conversion the key 0 is used, so the
// queries are still reopened and don't keep the rows of the one shown before.
void TF_Titulo_Pagar_Detalhe::AbreConversao() {
  const Variant item = Q_Conversao.Active() && !Q_Conversao.IsEmpty()
                           ? Q_Conversao.FieldByName("SEQUENCIAL_CONVERSAO").Value()
                           : Variant(0.0);
  for (data::Query* q : {&Q_ConversaoOrigem, &Q_ConversaoDestino}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_CONVERSAO").SetAsFloat(Num(item));
    q->Open();
  }
}

// Collects the heading and totals for the printed payment history. The settled totals are not
// computed again: they come from the last run of PaineisMoeda, so paper and screen agree.
ResumoHistoricoPagamento TF_Titulo_Pagar_Detalhe::ResumoImpressao() {
  data::Query& t = lista_.Q_TituloPagar;
  ResumoHistoricoPagamento r;
  r.Empresa = t.FieldByName("CODIGO_EMPRESA").AsString() + " - " +
              t.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString();
  r.Numero = t.FieldByName("NUMERO_TITULO").AsString();
  r.Fornecedor = t.FieldByName("CODIGO_FORNECEDOR").AsString() + " - " +
                 t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").AsString();
  r.Vencimento = t.FieldByName("DATA_VENCIMENTO").DisplayText();
  r.Valor = Num(t.FieldByName("VALOR"));
  r.Atualizado = Num(t.FieldByName("VALOR_LIQUIDO"));
  r.Aberto = Num(t.FieldByName("VALOR_ABERTO"));
  // The settled totals the panels show, in the rows the panels show: without the first foreign
  // row the national one stands alone under the screen's caption; without the national row the
  // foreign one takes its place.
  r.MostraNacional = r.MostraEstrangeiro = true;
  r.LiquidadoNacional = liquidadoNacional_;
  r.LiquidadoEstrangeiro = liquidadoEstrangeiro_;
  QLabel* legendaNacional = LinhasMoeda.at("Liquidado").front();
  QLabel* legendaEstrangeira = LinhasMoeda.at("Liquidado1").front();
  // isHidden tells whether the widget itself was hidden. isVisible would also be false while
  // another tab is in front, and rows would then drop out of the print.
  auto oculta = [](QLabel* legenda, QLabel* valor) {
    return legenda->isHidden() && valor->isHidden();
  };
  r.LegendaEstrangeiro = legendaEstrangeira->text().toStdString();
  // The foreign row is tested first and the two cases exclude each other, so at least one settled
  // row remains in the print.
  if (oculta(legendaEstrangeira, ValoresMoeda.at("E_Liquidado1"))) {
    r.MostraEstrangeiro = false;
    r.LegendaNacional = legendaNacional->text().toStdString();
  } else if (oculta(legendaNacional, ValoresMoeda.at("N_Liquidado"))) {
    r.MostraNacional = false;
  }
  return r;
}

// Refuses to print when no payments are listed; otherwise it builds the summary, hands it to the
// report with the payment rows, and opens the preview.
void TF_Titulo_Pagar_Detalhe::b_imprimirClick() {
  if (Q_Baixa.IsEmpty()) {
    ui::MessageDlg("Não há Dados para Imprimir! ", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    Abort();
  }
  const ResumoHistoricoPagamento r = ResumoImpressao();
  // The logo is passed as a function, so the lookup is made when the report asks for it and not
  // here.
  TRelatorioHistoricoPagamento relatorio(Q_Baixa, r, [this] { return LogotipoEmpresa(conn_); });
  TCF_Preview7 preview(this);
  preview.Execute(relatorio);
}

}  // namespace kapro
