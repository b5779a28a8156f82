// What the modality form shows for the modality bank and payment form, and the handlers every
// bank page shares: the favoured party, the banks' look-ups, the boleto's bar code and type, the
// pix key.
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QApplication>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <set>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/construcao_modalidade.h"
#include "payables/modalidade_bancos.h"
#include "payables/modalidade_pagamento.h"
#include "payables/regras_modalidade.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

using namespace modalidade;

namespace {

const char* const kMarca = "/*PRG #6018 */";  // the form's queries carry it

// What the tax and vehicle-tax codes of the banks with a tax page show: the page ('T' tax,
// 'V' vehicle tax), the favoured party's name and data panels, the tax panels (letters), the
// period's caption and the reference number (-1 as it is, 0 disabled, 1 enabled).
struct RegraTributo {
  int banco;
  std::vector<std::string> codigos;
  char pagina;
  bool nome, dados;
  // `paineis` is used as a set of letters, each matching a key of the page's Paineis, so their
  // order is free; an empty one hides every panel. An empty `exercicio` leaves the caption as it
  // was.
  const char *paineis, *exercicio;
  int referencia;
};
// No bank and code pair appears twice, so the order of the rows does not matter; keep it that way,
// as the look-up stops at the first match. A code without a row here is treated as an ordinary
// payment. All rows have `dados` false, so no tax code shows the favoured party's data panel.
const RegraTributo kRegrasTributo[] = {
    {356, {"16"}, 'T', false, false, "EOTN", "Exercício (\"DDMMAAAA\")", 1},
    {356, {"17"}, 'T', false, false, "EOTN", "Exercício (\"MMAAAA\")", 0},
    {356, {"18"}, 'T', false, false, "EROTN", "Exercício (\"DDMMAAAA\")", -1},
    {356, {"19"}, 'T', false, false, "TN", "", -1},
    {356, {"22", "23", "24"}, 'T', false, false, "EPIDTN", "Exercício (\"MMAAAA\")", -1},
    {356, {"25", "26", "27"}, 'V', false, false, "", "", -1},
    {409, {"05"}, 'T', true, false, "EROTN", "Exercício (AAAAMMDD)", 0},
    {409, {"06"}, 'T', true, false, "EOTN", "Exercício (AAAAMMDD)", 1},
    {409, {"07"}, 'T', true, false, "EOTKN", "Exercício (AAAAMM)", 1},
    {341, {"16"}, 'T', true, false, "EOCTN", "Exercício (DDMMAAAA)", -1},
    {341, {"17"}, 'T', true, false, "EOT", "Exercício (MMAAAA)", -1},
    {341, {"18"}, 'T', true, false, "EROT", "Exercício (DDMMAAAA)", -1},
    {341, {"22"}, 'T', true, false, "EPIDHT", "Exercício (MMAAAA)", -1},
    {341, {"25", "27"}, 'V', true, false, "", "", -1},
    {1, {"16"}, 'T', false, false, "EO", "Exercício (DDMMAAAA)", -1},
    {1, {"17"}, 'T', false, false, "EO", "Exercício (MMAAAA)", -1},
    {1, {"18"}, 'T', false, false, "ERO", "Exercício (MMAAAA)", -1},
    {1, {"21"}, 'T', false, false, "EI", "Exercício (MMAAAA) / N° Parcela", -1},
    {1, {"22", "23", "24"}, 'T', false, false, "EPOID", "Exercício (MMAAAA)", -1},
    {33, {"16"}, 'T', false, false, "EOTN", "Exercício (\"DDMMAAAA\")", 1},
    {33, {"17"}, 'T', false, false, "EOTN", "Exercício (\"MMAAAA\")", 0},
    {33, {"18"}, 'T', false, false, "EROTN", "Exercício (\"DDMMAAAA\")", -1},
    {33, {"22", "23", "24"}, 'T', false, false, "EPIDTN", "Exercício (\"MMAAAA\")", -1},
    {33, {"25", "26", "27"}, 'V', false, false, "", "", -1},
    {237, {"16"}, 'T', true, false, "EOCTN", "Exercício (DDMMAAAA)", -1},
    {237, {"17"}, 'T', true, false, "EOT", "Exercício (MMAAAA)", -1},
    {237, {"18"}, 'T', true, false, "EROT", "Exercício (DDMMAAAA)", -1},
    {237, {"22"}, 'T', true, false, "EPIDHT", "Exercício (MMAAAA)", -1},
    {237, {"25", "27"}, 'V', true, false, "", "", -1},
};
// Null means that the payment form has no tax rule at this bank, which the caller uses to fall
// back to the other pages.
const RegraTributo* RegraDoTributo(int banco, const std::string& codigo) {
  for (const RegraTributo& r : kRegrasTributo)
    if (r.banco == banco &&
        std::find(r.codigos.begin(), r.codigos.end(), codigo) != r.codigos.end())
      return &r;
  return nullptr;
}

// The items of a choice that each payment form opens, item by item; items past the rules keep
// their state.
using RegrasItens = std::vector<std::set<std::string>>;
// The rules are matched to the radio buttons by position, so a new item in the group needs its
// rule at the same index. Only the enabled state changes: an item already chosen stays chosen even
// when it is disabled here. A blank code opens just the items whose set contains "".
void HabilitaItens(ui::RadioGroup* grupo, const RegrasItens& regras, const std::string& codigo) {
  const QList<QRadioButton*> itens = grupo->findChildren<QRadioButton*>();
  for (size_t i = 0; i < regras.size() && i < static_cast<size_t>(itens.size()); ++i)
    itens[static_cast<int>(i)]->setEnabled(regras[i].count(codigo) > 0);
}

// Codes that pay a boleto, a bill or a tax by bar code, and PIX.
const std::set<std::string> kTitulos = {"30", "31", "13", "19", "28", "081"};

}  // namespace

// Brings the whole bank page in line with the record's payment form: selects it in the combo,
// enables its controls, chooses the page and panels to show, and lastly settles the favoured
// party. It reads MODALIDADE_PAGAMENTO from the record, so whoever changes the payment form must
// write it there first.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaModalidade() {
  Pagina* p = PaginaDoBanco();
  // A refusal on the way moves the focus, whose exits may ask for the rules again: they run once.
  if (!p || configurando_) return;
  configurando_ = true;
  // The flag is lowered by the destructor, so every return below, and an exception too, leaves the
  // rules ready to run again.
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{configurando_};
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  pnlObservacao->setVisible(p->Banco == 33 && (codigo == "01" || codigo == "03" || codigo == "05" ||
                                               codigo == "10" || codigo == "20"));
  const auto item = std::find(p->Codigos.begin(), p->Codigos.end(), codigo);
  // A code the page does not offer, such as the blank one of a new row, leaves the combo with
  // nothing selected.
  p->FormaLancamento->setCurrentIndex(
      item == p->Codigos.end() ? -1 : static_cast<int>(item - p->Codigos.begin()));
  // These banks have a set-up of their own that does not depend on the code being in the list, so
  // they leave before that test.
  if (pagar::BancoListaDoBanco(p->Banco)) {
    ConfiguraBancoLista(*p);
    ConfiguraFavorecido(*p);
    return;
  }
  // Runs before the return below, so that the controls follow the payment form even when the page
  // does not list it.
  HabilitaPorForma(*p, codigo);
  if (item == p->Codigos.end()) return;
  // Bank 237 has two pages. The one that is not CNAB 240 is set up apart and is told through
  // escolhendo_ whether the user has just picked the payment form or the record is merely being
  // displayed.
  if (p->Banco == 237 && !p->Cnab240) {
    ConfiguraBradescoAntigo(*p, codigo, escolhendo_);
    ConfiguraFavorecido(*p);
    return;
  }
  // The credit page is the default. Code "11" goes to the bills page if the bank has one and to
  // the boleto page if not.
  ui::TabSheet* pagina = p->Credito;
  if (kTitulos.count(codigo) || (codigo == "11" && !p->Contas))
    pagina = p->Titulo;
  else if (codigo == "11")
    pagina = p->Contas;
  else if ((codigo == "45" || codigo == "47") && p->Pix)
    pagina = p->Pix;
  const RegraTributo* tributo = p->Tributo ? RegraDoTributo(p->Banco, codigo) : nullptr;
  // A tax rule comes last and so overrides the choice above: "19" is among kTitulos, yet bank 356
  // has a rule for it and shows the tax page, while bank 341 has none and shows the boleto page.
  if (tributo) pagina = tributo->pagina == 'T' ? p->Tributo : p->Ipva;
  // A bill paid by bar code as FGTS shows the tax page too, with the FGTS panel alone.
  const bool fgts =
      p->Fgts && codigo == "11" && Numero(MainTable->FieldByName("PAGAMENTO_FGTS")) == 1;
  // The FGTS choice belongs to code "11" alone. With that code and FGTS not marked, the purpose is
  // set to "98".
  if (p->Fgts) {
    p->Fgts->setVisible(codigo == "11");
    if (codigo == "11" && !fgts) MainTable->FieldByName("FINALIDADE_DOC").SetAsString("98");
  }
  if (p->Tributo) {
    // Without a tax rule both panels show. These flags matter beyond the display:
    // ConfiguraFavorecido reads them to decide which columns to fill and which to clear.
    p->PnlFavorecido->setVisible(!tributo || tributo->nome);
    p->PnlDadosFavorecido->setVisible(!tributo || tributo->dados);
    if (p->Fgts && codigo == "11") p->PnlDadosFavorecido->setVisible(false);
    // With a rule, a panel shows when its letter is in the rule's text. Without one they are all
    // hidden, except panel F for an FGTS bill.
    for (auto& [letra, painel] : p->Paineis)
      painel->setVisible(tributo ? std::strchr(tributo->paineis, letra) != nullptr
                                 : fgts && letra == 'F');
    if (tributo && *tributo->exercicio)
      p->LblExercicio->setText(QString::fromStdString(tributo->exercicio));
    if (tributo && tributo->referencia >= 0 && p->Referencia)
      for (QWidget* w :
           {static_cast<QWidget*>(p->Referencia), static_cast<QWidget*>(p->LblReferencia)})
        w->setEnabled(tributo->referencia == 1);
    if (p->ParcelaIpva) p->ParcelaIpva->setVisible(codigo != "27");
    if (p->Banco == 409) psqCodPagGPSUnb->setVisible(codigo == "07");
  }
  // One tab is left showing, or two for an FGTS bill: the bills page, which is the active one, and
  // the tax page beside it.
  for (ui::TabSheet* t : {p->Credito, p->Titulo, p->Contas, p->Pix, p->Tributo, p->Ipva})
    MostraAba(p->SubPaginas, t, t == pagina || (fgts && t == p->Tributo));
  // Activated after the loop, once its tab has been made visible.
  p->SubPaginas->SetActivePage(pagina);
  if (p->Banco == 33) {
    LegendaSantander(*p, pagina, tributo != nullptr);
    PaineisSantander(codigo);
  }
  // The payer and drawer of a boleto paid by Itaú; a bill has none.
  if (p->Banco == 341 && pagina == p->Titulo)
    pnlPagadorItau->setVisible(codigo == "30" || codigo == "31");
  if (p->Banco == 399) AjustaPaginaHSBC(*p, codigo);
  // The boleto grid and the bills' layout are prepared just for the page that has been chosen.
  if (pagina == p->Titulo) MontaGridCampoBoleto();
  if (pagina == p->Contas) ConfiguraLayoutCtaTri("B");
  if (pagina == p->Credito && p->Banco == 745) dbeFilialCitiBankExit();
  // Has to stay last, since it tests the panels whose visibility was decided above.
  ConfiguraFavorecido(*p);
}

// Opens and closes the account fields, service types and PIX controls that the payment form
// allows. It changes enabled states, not what was already entered, apart from the purpose written
// for PIX at the end.
void TF_Titulo_Pagar_Detalhe_Modalidade::HabilitaPorForma(Pagina& p, const std::string& codigo) {
  // The controls of each bank page carry the tab's object name as a suffix, so one list of base
  // names serves all the banks. A control that the page does not have is not found and is skipped,
  // so a misspelt name goes unnoticed.
  const std::string s = p.Aba->objectName().toStdString();
  auto habilita = [&](std::initializer_list<const char*> nomes, bool sim) {
    for (const char* nome : nomes)
      if (auto* w = p.Credito->findChild<QWidget*>(QString::fromStdString(nome + s)))
        w->setEnabled(sim);
  };
  // Codes "02" and "10" are the ones that take no account.
  const bool semConta = codigo == "02" || codigo == "10";
  if (p.Banco == 1) {
    habilita({"dbeCodBancoForn"}, codigo != "10");
    habilita({"dbeAgencia", "dbeDigAgencia", "dbeConta", "dbeDigConta"}, !semConta);
  } else if (p.Banco == 356) {
    habilita({"dbeCodBancoForn"}, codigo != "01");
    // The bank's search also stays closed when the title has a favoured party, whose bank is not
    // to be replaced. TravaFavorecido leaves the reopening of this button to this line.
    p.PsqBancoCredito->setEnabled(codigo != "01" &&
                                  Numero(Titulo().FieldByName("CODIGO_FAVORECIDO")) <= 0);
    habilita({"dbeConta", "dbeDigConta"}, !semConta);
  } else if (p.Banco == 341 || (p.Banco == 237 && p.Cnab240)) {
    habilita({"dbeAgencia", "dbeDigAgencia", "dbeConta", "dbeDigConta", "lblAgencia", "lblConta"},
             !semConta);
  }
  if (p.Banco == 237 && p.Cnab240) {
    // The service types each payment form may send; the account page's items past the ninth
    // keep their state.
    static const RegrasItens conta = {{"01", "02", "03", "05", "10", "41"},
                                      {"01", "02", "03", "10", "41"},
                                      {"01", "02", "03", "05", "10", "30", "31", "41", "43"},
                                      {"16", "17", "18", "19", "21", "22", "25", "27"},
                                      {"01", "02", "03", "04", "10", "41"},
                                      {"01", "02", "03", "05", "10", "41"},
                                      {"01", "02", "03", "10", "41"},
                                      {"01", "02", "03", "10", "41"},
                                      {"01", "02", "03", "05", "06", "10", "30", "31", "41", "43"}};
    static const RegrasItens titulo = {{"30", "31"}, {"13", "30", "31"}, {"19", "28"}};
    // With code "05" the account page's items 1, 3, 6 and 9 are open, and all three of the boleto
    // page's are closed, as none of its sets has "05".
    HabilitaItens(rgTipoServicoBradesco, conta, codigo);
    HabilitaItens(rgTipoServicoDupBradesco, titulo, codigo);
  }
  if (p.Banco == 341) {
    // The two sets that repeat in the table; they differ only in "05".
    static const std::set<std::string> a = {"01", "02", "03", "05", "10", "41"},
                                       b = {"01", "02", "03", "10", "41"};
    static const RegrasItens conta = {
        a,
        b,
        {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"},
        {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"},
        {"01", "02", "03", "10", "41", "60"},
        a,
        b,
        b,
        {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"}};
    static const RegrasItens titulo = {{"13", "30", "31"}, {"13", "30", "31"}, {"19", "28"}};
    // With code "13" the account page opens items 3 and 9 and the boleto page its first two.
    HabilitaItens(rgTipoServicoItau, conta, codigo);
    HabilitaItens(rgTipoServicoDupItau, titulo, codigo);
  }
  if (p.Banco == 1) {
    // The items are addressed by position here, without the size test HabilitaItens makes, so the
    // group must already have its buttons when the rules run.
    rgTipoServicoBB->findChildren<QRadioButton*>()[0]->setEnabled(codigo != "05");
    rgTipoServicoDupBB->setEnabled(codigo != "30" && codigo != "31");
    pnlTipoServPagBB->setVisible(codigo != "04");
  }
  if (p.Banco == 356) rgTipoServicoDupReal->setEnabled(codigo != "30" && codigo != "31");
  if (p.Banco == 409) {
    rgCamaraCompensacaoUnb->findChildren<QRadioButton*>()[2]->setEnabled(codigo == "01");
    const std::set<std::string> conta = {"01", "02"}, ordem = {"04", ""};
    // The first four items open for "01" and "02" and the last two for "04" or a blank payment
    // form, so on a new row without a code just those two can be chosen.
    HabilitaItens(rgTipoServicoUnb, {conta, conta, conta, conta, ordem, ordem}, codigo);
  }
  // For any other payment form the PIX controls keep the state they had.
  if (!p.TipoChave || (codigo != "45" && codigo != "47")) return;
  // A transfer goes by its key, a payment by its QR code.
  for (QWidget* w : {p.TipoChave, p.Chave}) w->setEnabled(codigo == "45");
  p.QrCode->setEnabled(codigo == "47");
  // The rules also run when a record is merely displayed; the purpose is written only while it is
  // being edited.
  if (p.Banco == 237 && Editando()) MainTable->FieldByName("FINALIDADE_DOC").SetAsString("01");
  if (p.Banco == 341 && Editando()) MainTable->FieldByName("FINALIDADE_DOC").SetAsString("20");
}

// Fills the favoured party, the drawer and the payer with defaults. The steps depend on their
// order: the supplier's data come first, the drawer is copied from them, then the title's favoured
// party replaces them, and at the end the columns that the current page does not show are emptied.
// Nothing happens when the record is not being edited.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraFavorecido(Pagina& p) {
  if (!Editando()) return;
  // The favoured party of a new row: the supplier's, or the title's favoured party; the drawer
  // and payer. The panels tested are those of every bank's page, each by its own flag (left by
  // the last rules of its bank), whether or not its page shows.
  data::DataSet& m = *MainTable;
  data::DataSet& t = Titulo();
  const bool novo = m.State() == data::DataSetState::Insert;
  // Matches both the bank and the layout, as bank 237 has a page for each. Null when there is no
  // such page; the helpers below pass that null on, and `marcado` counts it as not shown.
  auto pagina = [this](int banco, bool cnab240 = false) -> const Pagina* {
    for (const auto& q : Paginas)
      if (q->Banco == banco && q->Cnab240 == cnab240) return q.get();
    return nullptr;
  };
  // Tests the widget's own flag and not isVisible(), which would be false for every panel on a tab
  // that is not in front. A panel that was never explicitly shown or hidden counts as shown.
  auto marcado = [](const QWidget* w) {
    return w && (!w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide));
  };
  auto algum = [&](std::initializer_list<QWidget*> lista) {
    return std::any_of(lista.begin(), lista.end(), marcado);
  };
  auto nome = [](const Pagina* q) -> QWidget* { return q ? q->PnlFavorecido : nullptr; };
  auto dados = [](const Pagina* q) -> QWidget* { return q ? q->PnlDadosFavorecido : nullptr; };
  auto aba = [](const Pagina* q) -> QWidget* { return q ? q->Aba : nullptr; };
  const Pagina *cnab240 = pagina(237, true), *bradesco = pagina(237), *hsbc = pagina(399),
               *brasil = pagina(1), *real = pagina(356), *santander = pagina(33),
               *unibanco = pagina(409), *citibank = pagina(745), *sicoob = pagina(756),
               *itau = pagina(341);
  // Itaú's drawer and payer: on a new row by the Itaú name panel's own flag; a stored row takes
  // them only once Itaú's rules have shown that panel, so opening another bank's row leaves it
  // as it was.
  const QWidget* itauNome = nome(itau);
  const bool sacador = novo ? marcado(itauNome)
                            : itauNome && itauNome->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                                  !itauNome->isHidden();
  auto vazio = [&m](const char* c) { return Texto(m.FieldByName(c)).empty(); };
  auto copia = [&m, &t](const char* destino, const char* origem) {
    m.FieldByName(destino).SetValue(t.FieldByName(origem).Value());
  };
  // Filled only when blank, so running the rules again does not overwrite a name the user has
  // typed.
  if (novo && vazio("RAZAO_SOCIAL_FAVORECIDO") &&
      algum({nome(cnab240), nome(brasil), nome(real), nome(santander), nome(unibanco),
             nome(citibank), aba(bradesco), aba(cnab240), aba(hsbc), nome(sicoob)}))
    copia("RAZAO_SOCIAL_FAVORECIDO", "RAZAO_SOCIAL_FORNECEDOR");
  if (sacador) {
    // Comes after the name above, which it copies. If the favoured party's name is still blank,
    // the drawer's stays blank too.
    if (vazio("RAZAO_SOCIAL_SACADOR"))
      m.FieldByName("RAZAO_SOCIAL_SACADOR")
          .SetValue(m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").Value());
    auto empresa = conn_.Prepare(
        "SELECT /*PRG #6018 */ CGC, RAZAO_SOCIAL, TIPO_PESSOA FROM KAPRO_FIS.EMPRESA WHERE "
        "CODIGO_EMPRESA = :codigo_empresa");
    empresa->SetParam("codigo_empresa", t.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
    empresa->Execute();
    // The payer is the title's local company. Its name, person type and document are written
    // together, and only while the name is blank, so a payer typed by the user is not mixed with
    // the company's data.
    if (empresa->Next() && vazio("RAZAO_SOCIAL_PAGADOR")) {
      m.FieldByName("RAZAO_SOCIAL_PAGADOR").SetValue(empresa->Value(1));
      m.FieldByName("TIPO_PESSOA_PAGADOR").SetValue(empresa->Value(2));
      m.FieldByName("CNPJ_CPF_PAGADOR").SetValue(empresa->Value(0));
    }
  }
  if (novo && vazio("CNPJ_CPF_FAVORECIDO") &&
      algum({aba(hsbc), aba(bradesco), dados(brasil), dados(real), dados(unibanco), dados(citibank),
             nome(santander), nome(cnab240), nome(sicoob)})) {
    // Person type and document are copied as a pair, so that the type describes the document
    // beside it.
    copia("TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FORNECEDOR");
    copia("CNPJ_CPF_FAVORECIDO", "CGC_FORNECEDOR");
  }
  // Takes the document just copied, so it has to follow that step.
  if (sacador && vazio("CNPJ_CPF_SACADOR")) {
    m.FieldByName("TIPO_PESSOA_SACADOR").SetValue(m.FieldByName("TIPO_PESSOA_FAVORECIDO").Value());
    m.FieldByName("CNPJ_CPF_SACADOR").SetValue(m.FieldByName("CNPJ_CPF_FAVORECIDO").Value());
  }
  const double favorecido = Numero(t.FieldByName("CODIGO_FAVORECIDO"));
  // A favoured party on the title wins over the supplier: these columns are written even when they
  // are already filled. The drawer was copied before this point and keeps the values it took then.
  if (novo && favorecido != 0) {
    copia("TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FORNECEDOR");
    copia("CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO");
    copia("CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE");
    copia("CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE");
    copia("CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE");
    copia("DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE");
    copia("DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE");
    copia("RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO");
  }
  // The modality bank's own panels drop what they do not show.
  if (novo && !vazio("RAZAO_SOCIAL_FAVORECIDO") && !marcado(p.PnlFavorecido))
    m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").Clear();
  // This tests the current page's own panel, unlike the filling above, which accepts any bank's.
  // With code "16" at bank 341 the name panel shows and the data panel does not, so the name stays
  // while the person type and document are emptied. A page without the panel counts as not showing
  // it.
  if (novo && !vazio("CNPJ_CPF_FAVORECIDO") && !marcado(p.PnlDadosFavorecido)) {
    m.FieldByName("TIPO_PESSOA_FAVORECIDO").Clear();
    m.FieldByName("CNPJ_CPF_FAVORECIDO").Clear();
  }
}

// Writes the payment form picked in bank 1's combo and the defaults that go with it. The INSS
// parameters are cleared on every change, before the index is looked at.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetaModalidadeBB() {
  Pagina* p = PaginaDoBanco();
  if (!p || p->Banco != 1 || !Editando()) return;
  data::DataSet& m = *MainTable;
  m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").Clear();
  m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").Clear();
  const bool novo = m.State() == data::DataSetState::Insert;
  // General defaults for a new row; the branches below may replace the purpose, with "30" for code
  // "04" and "98" for the codes that have no branch.
  if (novo) {
    m.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
    m.FieldByName("FINALIDADE_DOC").SetAsString("20");
  }
  const int item = p->FormaLancamento->currentIndex();
  if (item < 0 || item >= static_cast<int>(p->Codigos.size())) return;
  const std::string codigo = p->Codigos[static_cast<size_t>(item)];
  // Written here because ConfiguraTelaModalidade, which the caller runs next, reads the payment
  // form from the record.
  m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(codigo);
  auto semContribuinte = [&m] {
    m.FieldByName("TIPO_CONTRIBUINTE").Clear();
    m.FieldByName("ID_CONTRIBUINTE").Clear();
  };
  // Fixes the supplier's bank to 1. The caller compares the bank before and after, and fetches the
  // new bank's name.
  if (codigo == "01") {
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
    semContribuinte();
  } else if (codigo == "02") {
    m.FieldByName("CONTA_CORRENTE_FORNECEDOR").SetAsString("");
    m.FieldByName("DIGITO_CONTA_FORNECEDOR").SetAsString("");
    semContribuinte();
  } else if (codigo == "03") {
    semContribuinte();
  } else if (codigo == "04") {
    m.FieldByName("FINALIDADE_DOC").SetAsString("30");
    semContribuinte();
  } else if (codigo == "05") {
    if (novo) m.FieldByName("FINALIDADE_DOC").SetAsString("20");
  } else if (codigo == "10") {
    // Code "10" has no account to credit, so bank, branch and account are all emptied, matching
    // the fields HabilitaPorForma disables.
    for (const char* c :
         {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
          "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
      m.FieldByName(c).Clear();
  } else if (novo) {
    // Applies to a new row only, so changing the payment form of a stored row keeps its purpose
    // and, for "18", its revenue code and gross revenue.
    m.FieldByName("FINALIDADE_DOC").SetAsString("98");
    if (codigo == "18") {
      m.FieldByName("CODIGO_RECEITA_TRIBUTO").SetAsString("6106");
      m.FieldByName("VALOR_RECEITA_BRUTA_ACUMULADA").SetAsFloat(0);
    }
  }
}

// Handles a payment form picked by the user: adjusts the record for the bank, stores the code and
// its description, then runs the screen rules over the result. Index -1, which the rules set for
// an unknown code, is ignored, as is a change outside editing.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoChange(Pagina& p, int indice) {
  if (!Editando() || indice < 0 || indice >= static_cast<int>(p.Codigos.size())) return;
  // A payment form that names the account's bank shows that bank's name, not the old one's.
  data::Field& banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
  // Taken before the adjustments below, which may change the bank.
  const std::string bancoAntes = Texto(banco);
  auto nomeDoBanco = [&] {
    // An unchanged bank needs no query, and an emptied one has no name to fetch.
    if (Texto(banco) == bancoAntes || Texto(banco).empty()) return;
    MainTable->FieldByName("BANCO_CREDITO").SetAsString(NomeBanco(conn_, banco.Value()));
  };
  if (p.Banco == 1) {
    std::string nome = p.FormaLancamento->itemText(indice).toStdString();
    // The items read "code - name", and the name starts three characters after the separator is
    // found: in "01 - Nome" it is at 2, so the text is cut from 5. Every item's text must
    // therefore contain " - ".
    MainTable->FieldByName("DESCRICAO_MODALIDADE").SetAsString(nome.substr(nome.find(" - ") + 3));
    // Bank 1 takes its code through this method instead of the assignment further down, so it has
    // to come before the rules.
    SetaModalidadeBB();
    nomeDoBanco();
    ConfiguraTelaModalidade();
    return;
  }
  const std::string codigo = p.Codigos[static_cast<size_t>(indice)];
  AjustaFormaLancamento(p.Banco, codigo);
  nomeDoBanco();
  // Raised while the rules run, so they can tell a choice by the user from the display of a
  // record; the destructor lowers it even if they raise an exception.
  escolhendo_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{escolhendo_};
  // What the previous payment form left is cleared before the new one is stored, so that the
  // screen rules work on clean columns.
  if (p.Banco == 745) {
    for (const char* c : {"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
                          "FINALIDADE_DOC", "CODIGO_COMPENSACAO"})
      MainTable->FieldByName(c).Clear();
    if (MainTable->State() == data::DataSetState::Insert)
      MainTable->FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
    if (codigo != "073") MainTable->FieldByName("CODIGO_FILIAL").Clear();  // cheque keeps it
  }
  // The code must be in the record before ConfiguraTelaModalidade runs, or the rules would restore
  // the old payment form on the screen.
  MainTable->FieldByName("MODALIDADE_PAGAMENTO").SetAsString(codigo);
  std::string nome = p.FormaLancamento->itemText(indice).toStdString();
  nome = nome.substr(nome.find(" - ") + 3);
  MainTable->FieldByName("DESCRICAO_MODALIDADE").SetAsString(nome);
  ConfiguraTelaModalidade();
}

// Ties a key's editor to its type's group: filters the typing, limits the length and checks the
// key on leaving. With `limpa`, a change of type also empties the stored key, as a key of one type
// seldom suits another.
void TF_Titulo_Pagar_Detalhe_Modalidade::LigaChavePix(ui::DBEdit* chave, ui::DBRadioGroup* grupo,
                                                      bool limpa) {
  // Read at each event and not once here, so the handlers follow the type chosen at that moment.
  auto tipo = [grupo] { return ValorDoGrupo(grupo); };
  chave->OnExit = [this, chave, tipo] {
    RunAction([this, chave, tipo] { ChavePixExit(chave, tipo()); });
  };
  // textEdited is sent for the user's editing and not for SetText, so the correction below does
  // not call this handler again.
  QObject::connect(chave, &QLineEdit::textEdited, this, [chave, tipo] {
    const std::string tipoChave = tipo();
    const std::string atual = chave->Text();
    std::string aceita;
    // The whole text is filtered, not just the last character, so pasted text is covered: under
    // the CPF/CNPJ type "123.456" becomes "123456". The "+" is let through for all types, or the
    // "+55" put before a phone would be removed at the next key.
    for (char c : atual)
      if (pagar::AceitaTeclaChavePix(tipoChave, static_cast<unsigned char>(c)) || c == '+')
        aceita += c;
    aceita = pagar::CompletaTelefonePix(tipoChave, aceita);
    // Rewriting only when something changed leaves the cursor alone during ordinary typing; after
    // a correction it goes to the end.
    if (aceita != atual) {
      chave->SetText(aceita);
      chave->setCursorPosition(static_cast<int>(aceita.size()));
    }
  });
  auto muda = [this, chave, tipo, limpa] {
    // The limit applies to later typing and follows the type, for example 14 for a phone and 77
    // for an e-mail.
    chave->setMaxLength(pagar::TamanhoChavePix(tipo()));
    if (limpa && Editando()) MainTable->FieldByName("CHAVE_PIX").Clear();
  };
  AposClique(grupo, muda);
}

// Checks the key and stores it in its final form. A blank key passes here, as ChecaChavePix is
// called with its default.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixExit(ui::DBEdit* chave, const std::string& tipo) {
  if (devolvendoFoco_) return;
  std::string texto = chave->Text();
  // `texto` is passed by reference and may come back changed, in upper case, so the editor and the
  // record are updated from it below.
  if (const pagar::Rejeicao r = pagar::ChecaChavePix(tipo, texto)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // The focus is returned before Abort, which ends the method and so keeps the refused key from
    // being stored by the line at the end.
    DevolveFoco(chave);
    Abort();
  }
  if (texto != chave->Text()) chave->SetText(texto);
  if (Editando()) MainTable->FieldByName("CHAVE_PIX").SetAsString(texto);
}

// Locks or opens the favoured party's fields on all the bank pages at once, finding them by their
// data field and not by control name, so a new page is covered without a change here.
void TF_Titulo_Pagar_Detalhe_Modalidade::TravaFavorecido(bool trava) {
  static const std::set<std::string> campos = {
      "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
      "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO",   "CONTA_CORRENTE_FORNECEDOR",
      "CNPJ_CPF_FAVORECIDO"};
  const QPalette cores = QApplication::palette();
  // The form is shown again for other titles: a title without a favoured party opens them.
  for (auto* e : Controles<ui::DBEdit>(PageControl1)) {
    const bool doFavorecido = campos.count(e->Link.FieldName()) > 0;
    if (doFavorecido) e->SetReadOnly(trava);
    // While locking, every read-only editor is greyed, also those that were read-only for other
    // reasons. Unlocking restores the colour of the favoured party's fields alone.
    if (trava && e->ReadOnly())
      ui::SetColor(e, cores.color(QPalette::Button));
    else if (doFavorecido)
      ui::SetColor(e, cores.color(QPalette::Base));
  }
  for (auto* r : Controles<ui::DBRadioGroup>(PageControl1))
    if (r->Link.FieldName() == "TIPO_PESSOA_FAVORECIDO") r->SetReadOnly(trava);
  // Locking closes the search button on every page. Unlocking skips banks 33 and 356, whose button
  // depends on more than this lock; for 356 HabilitaPorForma decides.
  for (auto& p : Paginas)
    if (p->PsqBancoCredito && (trava || (p->Banco != 33 && p->Banco != 356)))
      p->PsqBancoCredito->setEnabled(!trava);
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::Pesquisa(const std::string& sql, int coluna) {
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(sql);
  pesquisa.ResultField = coluna;
  return pesquisa.Open();
}

// Nothing chosen leaves the field as it was, and so does a record not being edited.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaNoCampo(const std::string& sql, int coluna,
                                                         const char* campo) {
  const Variant v = Pesquisa(sql, coluna);
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName(campo).SetAsString(v.AsString());
}

// Reads the stored row from the table and not from the record on screen, so an unsaved change of
// bank is not seen. A row not yet stored is not found there, and the supplier's bank is used.
Variant TF_Titulo_Pagar_Detalhe_Modalidade::BancoDoFornecedor() {
  data::DataSet& m = *MainTable;
  // The stored row's, else the supplier's, else its entity's first account's.
  return conn_.SelectValue(
      std::string("SELECT /*PRG #6018 */ NVL((SELECT M.CODIGO_BANCO_FORNECEDOR FROM "
                  "KAPRO_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.ID_TITULO_PAGAR_MODALIDADE = :M), "
                  "NVL(TO_CHAR(F.CODIGO_BANCO), TO_CHAR(CE.CODIGO_BANCO))) "
                  "FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.FORNECEDOR F ON "
                  "F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR") +
          pagar::kJuntaContaEntidadeFornecedor + "WHERE T.SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(m.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsString()),
       Variant(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString())});
}

// Leaving the modality bank: refreshes the credited bank, checks that the modality bank takes
// electronic payments, loads its layout and shows its page. A blank or zero bank skips the checks
// and goes straight to MostraTabBanco.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit() {
  if (!Editando()) return;
  data::DataSet& m = *MainTable;
  if (Numero(m.FieldByName("CODIGO_BANCO_MODALIDADE")) != 0) {
    if (Editando()) {
      const Variant fornecedor = BancoDoFornecedor();
      data::Field& f = m.FieldByName("CODIGO_BANCO_FORNECEDOR");
      const bool vazio = Texto(f).empty();
      // On a stored row the bank found is written over the field; on a new row it only fills a
      // blank one, so what the user typed stays.
      if (!fornecedor.IsNullOrEmpty() && (m.State() == data::DataSetState::Edit || vazio))
        f.SetAsString(fornecedor.AsString());
      const Variant nomeBanco = Texto(f).empty() ? Variant::Null()
                                                 : BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME",
                                                                   "CODIGO_BANCO", "", f.Value());
      m.FieldByName("BANCO_CREDITO")
          .SetAsString(nomeBanco.IsNullOrEmpty() ? "" : nomeBanco.AsString());
    }
    const Variant banco = m.FieldByName("CODIGO_BANCO_MODALIDADE").Value();
    // A bank that exists but has no electronic remittance is not returned, so it is refused just
    // like an unknown one.
    auto nome = conn_.Prepare(
        "SELECT /*PRG #6018 */ NOME, LEIAUTE_PAGFOR FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = "
        ":CODIGO_BANCO AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL");
    nome->SetParam("CODIGO_BANCO", banco);
    nome->Execute();
    const bool achou = nome->Next();
    m.FieldByName("BANCO_MODALIDADE").SetValue(achou ? nome->Value(0) : Variant::Null());
    // A bank found with a blank layout also ends up empty here and gets the same refusal.
    leiaute_pagfor = achou ? RetiraEspacos(nome->AsString(1)) : std::string();
    nome->Close();
    if (leiaute_pagfor.empty()) {
      ui::MessageDlg("Banco não Localizado! Por favor, verifique!", ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
      // No bank's page may stay open for a bank that was refused. The Abort that follows keeps
      // MostraTabBanco from running.
      for (auto& p : Paginas) MostraAba(PageControl1, p->Aba, false);
      DBEdit2->setFocus();
      Abort();
    }
  }
  MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click() {
  DBEdit2->setFocus();
  const Variant v = PesquisaBanco(conn_, this, kMarca, true);
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetValue(v);
  // The focus is still in DBEdit2 after the search, so its exit has not happened; it is called
  // here to load the chosen bank's data and page.
  DBEdit2Exit();
}

// Shows the name of the boleto's bank, proposes that bank's standard bar-code type and rebuilds
// the field grid.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoTituloExit(Pagina& p) {
  data::DataSet& m = *MainTable;
  const Variant banco = m.FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
  const Variant nome =
      Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()
          ? Variant::Null()
          : BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco);
  p.NomeBancoTitulo->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
  // Just the CNAB 240 page of bank 237 complains about an unknown bank. There is no Abort, so the
  // rest of the method still runs.
  if (p.Banco == 237 && p.Cnab240 && nome.IsNullOrEmpty() &&
      !Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    ui::MessageDlg("Banco não encontrado. Verifique!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    DevolveFoco(p.BancoTitulo);
  }
  const double codigo = Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR"));
  // A type is proposed when the bank differs from the one last handled or when there is no type
  // yet. Leaving the field again with the same bank thus keeps a type the user chose by hand.
  const bool escolhe = (!RetiraEspacos(p.BancoTitulo->Text()).empty() && codigo != NovoCodBanco) ||
                       Texto(m.FieldByName("ID_TIPO_CODBAR")).empty();
  if (escolhe && Editando()) {
    // When a bank has several standard types, the one with the lowest key is taken; with none, the
    // current type stays.
    const Variant padrao = conn_.SelectValue(
        "SELECT /*PRG #6018 */ MIN(ID_TIPO_CODBAR) FROM KAPRO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO "
        "= :B AND CODIGO_BARRA_PADRAO = 1",
        {Variant(codigo)});
    NovoCodBanco = codigo;
    if (!padrao.IsNullOrEmpty() && padrao.AsFloat() > 0) {
      m.FieldByName("ID_TIPO_CODBAR").SetValue(padrao);
      MontaGridCampoBoleto();
    }
  }
  MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqBancoTituloClick(Pagina& p) {
  p.BancoTitulo->setFocus();
  const Variant v = PesquisaBanco(conn_, this, kMarca);
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsFloat(v.AsFloat());
  // Storing the bank from code does not leave the editor, so its exit is run here to update the
  // name, type and grid.
  BancoTituloExit(p);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CadastraBancosClick() {
  TF_Banco bancos(conn_, this);
  bancos.ShowModal();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqBancoCreditoClick(ui::DBEdit* banco) {
  banco->setFocus();
  const Variant v = PesquisaBanco(conn_, this, kMarca);
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsFloat(v.AsFloat());
  // The pages give this editor different exit handlers, so whichever one it has is run, rather
  // than a fixed method.
  if (banco->OnExit) banco->OnExit();
}

// Moving the focus makes the control that loses it run its exit handler. With the flag raised
// those handlers return at once, so a refusal does not set off a second message or send the focus
// elsewhere. The flag is lowered as soon as the focus has moved.
void TF_Titulo_Pagar_Detalhe_Modalidade::DevolveFoco(QWidget* controle) {
  devolvendoFoco_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{devolvendoFoco_};
  controle->setFocus();
}

// Checks the code typed for a boleto or bill against the chosen layout, and for a digitable line
// goes on to fill the record from it. Refusals return the focus and abort, so nothing after them
// runs.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarTituloExit(Pagina& p) {
  if (devolvendoFoco_) return;
  if (!MainTable || !MainTable->Active()) return;
  const std::string texto = p.CodBar->Text();
  // On pages marked BancoAntes the bank must come before the code; a blank code does not ask for
  // it, so the user can pass through the field.
  if (p.BancoAntes && RetiraEspacos(p.BancoTitulo->Text()).empty() && !texto.empty()) {
    ui::MessageBox("Informe o banco do fornecedor/pagamento para continuar!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    DevolveFoco(p.BancoTitulo);
    Abort();
  }
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  const int layout = p.TipoLayout->ItemIndex();
  // Only the payment forms listed for the page are checked; for the others the text passes as
  // typed.
  if (!texto.empty() &&
      std::find(p.CodigosTitulo.begin(), p.CodigosTitulo.end(), codigo) != p.CodigosTitulo.end()) {
    if (const pagar::Rejeicao r = pagar::ChecaCodigoTitulo(texto, layout)) {
      ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      DevolveFoco(p.CodBar);
      Abort();
    }
    // Bank 33 also keeps the 44-digit bar code: a digitable line is converted, a bar code is
    // stored as it is. This comes after the check, so the conversion works on a text that has
    // passed it.
    if (p.Banco == 33 && Editando())
      MainTable->FieldByName("CODIGO_BARRA_BOLETO")
          .SetAsString(layout == 1 ? pagar::LinhaDigitavelParaCodigoBarras(texto) : texto);
  }
  if (layout == 1) SetarCodBarraBoleto();
}

// A bar-code type belongs to a bank, so the bank is required first; then the grid is rebuilt for
// the type just entered.
void TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarExit(Pagina& p) {
  if (devolvendoFoco_) return;
  if (!MainTable || !MainTable->Active()) return;
  if (Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    ui::MessageBox("Informe o banco do fornecedor/pagamento para continuar!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    DevolveFoco(p.BancoTitulo);
    Abort();
  }
  MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqTipoCodBarClick(Pagina& p) {
  p.TipoCodBar->setFocus();
  // The search below filters by bank and would have nothing to list without one, so the user is
  // taken to the bank instead.
  if (Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    p.BancoTitulo->setFocus();
    return;
  }
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT /*PRG #6018 */ DESCRICAO \"Descrição\", ID_TIPO_CODBAR \"Código\" FROM "
      "KAPRO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :codigo_banco AND UPPER(DESCRICAO) LIKE "
      ":wordsearch ORDER BY DESCRICAO");
  pesquisa.Query.ParamByName("codigo_banco")
      .SetValue(Variant(Numero(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR"))));
  // The second column, the type's key, is the result; the description is just for the user to
  // search and read.
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("ID_TIPO_CODBAR").SetValue(v);
  MontaGridCampoBoleto();
}

// The strict form of the credited bank's exit: an unknown bank is refused, the focus returns and
// the action is aborted. A blank editor passes without touching the bank's name.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoCreditoExitEstrita(ui::DBEdit* banco) {
  if (devolvendoFoco_) return;
  if (RetiraEspacos(banco->Text()).empty()) return;
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "",
                                       MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
  if (nome.IsNullOrEmpty()) {
    ui::MessageDlg("Banco do Fornecedor não Localizado! Por favor, verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // The name of the bank entered before is removed, so that it does not stand beside the refused
    // code.
    if (Editando()) MainTable->FieldByName("BANCO_CREDITO").Clear();
    DevolveFoco(banco);
    Abort();
  }
  if (Editando()) MainTable->FieldByName("BANCO_CREDITO").SetAsString(nome.AsString());
}

// The lenient form: a blank bank clears the name, and an unknown one gets a message and the focus
// back, but without Abort, so the caller goes on with the typed code and an empty name in the
// record.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoCreditoExitBradesco(ui::DBEdit* banco) {
  if (devolvendoFoco_) return;
  if (!Editando()) return;
  data::DataSet& m = *MainTable;
  if (Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    m.FieldByName("BANCO_CREDITO").Clear();
    return;
  }
  const std::string nome = NomeBanco(conn_, m.FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
  m.FieldByName("BANCO_CREDITO").SetAsString(nome);
  if (nome.empty()) {
    ui::MessageDlg("Banco não encontrado. Verifique!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    DevolveFoco(banco);
  }
}

}  // namespace kapro
