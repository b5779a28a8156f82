// The bank pages of the modality form with a set-up of their own: Bradesco's and HSBC's payment
// forms, the lists read per bank (Banrisul, Safra, Sofisa, Sicoob), Real, Unibanco, Citibank
// and Itaú, Santander and Bradesco CNAB 240.
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QApplication>
#include <QGridLayout>
#include <cstdlib>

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

// HSBC's forms: the account page's caption on choosing and whether the agency and the account
// pairs and the service type stay editable.
struct FormaHSBC {
  // `codigo` is compared with the row's launch form code and `legenda` becomes the account page's
  // tab text.
  const char *codigo, *legenda;
  // True leaves the controls editable. AjustaPaginaHSBC turns false into read-only, and for the
  // agency and account also into the button colour.
  bool agencia, conta, servico;
};
// Forms "30" and "31" are not listed because AjustaPaginaHSBC handles them first, on the title
// page. As an example of a row, "07" locks the agency and the account and leaves only the service
// type open.
const FormaHSBC kFormasContaHSBC[] = {
    {"01", "Crédito em Conta Corrente", true, true, true},
    {"02", "Crédito Administrativo", true, false, true},
    {"03", "DOC - Documento de Ordem de Crédito", true, true, true},
    {"05", "Crédito em Conta Poupança", false, true, true},
    {"07", "Emissão de Cheque Salário", false, false, true},
    {"34", "Arrecadação de Tributos Federeais", false, false, false}};

}  // namespace

// Loads the launch forms of the row's bank and reopens the three lookup queries for the same bank.
// Codigos and the combo are filled together, so position i in one is position i in the other;
// sorting or filtering only one of them would pair a caption with the wrong code.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasBanco(Pagina& p) {
  auto st = conn_.Prepare(
      "SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO, TIPO, EVIAR_OBSERVACAO "
      "FROM KAPRO_FIN.V_DESCRICAO_MODALIDADE_PAGTO WHERE CODIGO_BANCO = :codigo_banco ORDER BY "
      "DESCRICAO_MODALIDADE");
  st->SetParam("codigo_banco", Variant(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE"))));
  st->Execute();
  p.Codigos.clear();
  p.FormaLancamento->clear();
  while (st->Next()) {
    p.Codigos.push_back(st->AsString(0));
    // LegendaSantander later cuts this text at the first " - " to get the description, so the
    // separator must stay the same in both places.
    p.FormaLancamento->addItem(QString::fromStdString(st->AsString(0) + " - " + st->AsString(1)));
  }
  st->Close();
  for (data::Query* q : {&Q_FinalidadeDocPagto, &Q_CompTipoServicoPagto, &Q_FinalidadeTedPagto}) {
    // Closed before the parameter changes and opened again after it, so that the rows belong to
    // the current bank and not to the previous one.
    q->Close();
    q->ParamByName("codigo_banco")
        .SetAsFloat(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")));
    q->Open();
  }
}

// Applies to the page what two rule functions decide. PassoPainelBanco, asked first, says which
// sub-page to show and what is enabled on it; PassoLimpezaBanco runs last and may override that or
// discard title data. The order matters: the clean-up has to find the sub-page already set up, or
// the set-up would undo it.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraBancoLista(Pagina& p) {
  data::DataSet& m = *MainTable;
  const pagar::PainelBanco painel = pagar::PassoPainelBanco(p.Banco, m);
  using S = pagar::SubPaginaBanco;
  // Falls to nullptr when the rules name no sub-page, and also when this bank's page was built
  // without the one they name. In both cases the whole set of sub-pages is hidden below.
  ui::TabSheet* pagina = painel.Pagina == S::Credito   ? p.Credito
                         : painel.Pagina == S::Titulo  ? p.Titulo
                         : painel.Pagina == S::Contas  ? p.Contas
                         : painel.Pagina == S::Pix     ? p.Pix
                         : painel.Pagina == S::Tributo ? p.Tributo
                                                       : nullptr;
  // Sub-pages a bank does not have are null here. The test for null keeps such an entry from
  // counting as the chosen one when `pagina` is null too. Ipva is never chosen by the mapping
  // above, so this loop always hides it.
  for (ui::TabSheet* t : {p.Credito, p.Titulo, p.Contas, p.Pix, p.Tributo, p.Ipva})
    MostraAba(p.SubPaginas, t, t != nullptr && t == pagina);
  p.SubPaginas->setVisible(pagina != nullptr);
  if (pagina) {
    p.SubPaginas->SetActivePage(pagina);
    if (!painel.LegendaPagina.empty())
      p.SubPaginas->setTabText(p.SubPaginas->indexOf(pagina),
                               QString::fromStdString(painel.LegendaPagina));
  }
  if (p.Camara) {
    p.Camara->setEnabled(painel.CamaraHabilitada);
    // Safra's cheque goes through no clearing house.
    p.Camara->setVisible(p.Banco != 422 ||
                         m.FieldByName("MODALIDADE_PAGAMENTO").AsString() != "CHQ");
  }
  // The PIX controls start from the state the rules give. They are set again by
  // rgpBanrisulCamaraCompensacaoClick when the user changes the clearing house.
  if (p.Banco == 41) {
    for (QWidget* w : std::initializer_list<QWidget*>{pnlBanrisulPix, ckb_Banrisul_tipo_chave_pix,
                                                      ckb_Banrisul_tipo_conta_pix})
      w->setEnabled(painel.PixHabilitado);
    HabilitaCampo(edt_Banrisul_chave_pix, painel.PixHabilitado);
  }
  if (painel.BancoCredito && p.BancoCredito) BancoCreditoExitEstrita(p.BancoCredito);
  // The grid is prepared before the bank's exit routine runs, and that routine is called only when
  // the bank field holds more than blanks.
  if (pagina && pagina == p.Titulo) {
    MontaGridCampoBoleto();
    if (p.BancoTitulo && !RetiraEspacos(p.BancoTitulo->Text()).empty()) BancoTituloExit(p);
  }
  // The tax page hides the favoured party's panel, and every other outcome, no sub-page included,
  // shows it again. Without the second branch the panel would stay hidden after the user left a
  // tax form.
  if (pagina && pagina == p.Tributo) {
    p.PnlFavorecido->setVisible(false);
    p.LblExercicio->setText(QString::fromStdString(painel.LegendaExercicio));
    p.Exercicio->setMaxLength(painel.TamanhoExercicio);
    for (QWidget* w : p.ControlesReferencia) w->setVisible(painel.ReferenciaVisivel);
  } else if (p.PnlFavorecido) {
    p.PnlFavorecido->setVisible(true);
  }
  // The key fields and the QR code field are switched by separate flags, so the rules can open one
  // way of paying by PIX and close the other.
  if (pagina && pagina == p.Pix && p.Banco == 637) {
    ckb_Sofisa_tipo_chave_pix->setEnabled(painel.PixHabilitado);
    edt_Sofisa_chave_pix->setEnabled(painel.PixHabilitado);
    edt_sofisa_pix_qrcode->setEnabled(painel.QrCodeHabilitado);
  }
  if (pagina && pagina == p.Contas) {
    // Sicoob's bills page has its own layout choice; the others follow the title page's.
    ui::RadioGroup* layout = p.Banco == 756 ? p.TipoLayoutContas : p.TipoLayout;
    // An index above 0 gives "L"; the first option, no option chosen and a page without the group
    // all give "B".
    ConfiguraLayoutCtaTri(layout && layout->ItemIndex() > 0 ? "L" : "B");
  }
  // Receives the row itself, the modality view and the supplier, so it can act on the data as well
  // as report what the screen must drop.
  const pagar::LimpezaBanco r = pagar::PassoLimpezaBanco(
      conn_, p.Banco, m, V_ModalidadePagamento, Titulo().FieldByName("CODIGO_FORNECEDOR").Value());
  // An optional result: when it holds no value, the state set from PassoPainelBanco above stands;
  // when it holds one, that value wins.
  if (r.CamaraHabilitada && p.Camara) p.Camara->setEnabled(*r.CamaraHabilitada);
  // Empties the bar code and closes the grid that MontaGridCampoBoleto may have prepared a few
  // steps earlier, which is why this cannot move above that call.
  if (r.DescartaTitulo) {
    if (p.CodBar) p.CodBar->SetText("");
    Q_Grid.Close();
  }
  if (r.LimpaRotulosTitulo && p.NomeBancoTitulo) p.NomeBancoTitulo->setText("");
  // Banrisul's account follows its PIX key type (closed key types: the account is open).
  if (p.Banco == 41 && pagina == p.Credito) ckb_Banrisul_tipo_chave_pixClick();
}

// Builds the service, clearing house and account kind groups that differ by bank. Captions and
// values are parallel lists: the nth caption stores the nth value, so an entry must be added to or
// moved in both. Groups on the account, title and PIX pages often share the column FINALIDADE_DOC,
// so a code chosen on one page is also the stored code for the others.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiServicos(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  // Shared by banks 1 and 356: choosing "DOC" stores "700" and "TED" stores "018" in
  // CODIGO_COMPENSACAO.
  const std::vector<std::string> docTed = {"DOC", "TED"}, docTedValores = {"700", "018"};
  const std::vector<std::string> pessoas = {"Física ", "Jurídica"}, pessoasValores = {"F", "J"};
  switch (p.Banco) {
    case 1:
      // The panel is created first because it is the group's parent, and is then added to the page
      // as one block below the clearing house.
      pnlTipoServPagBB = new ui::Panel("pnlTipoServPagBB", p.Credito);
      rgTipoServicoBB = Grupo("rgTipoServicoBB", " Tipo do Serviço / Tipo do Pagamento ",
                              pnlTipoServPagBB, ds, "FINALIDADE_DOC",
                              {"Pagamento Fornecedor", "Pagamento Salários", "Pagamentos Diversos"},
                              {"20", "30", "98"}, 3);
      ui::Lay(pnlTipoServPagBB, ui::Row({ui::Grow(rgTipoServicoBB)}));
      rgCamaraCompensacaoBB = Grupo("rgCamaraCompensacaoBB", " Câmara de Compensação ", p.Credito,
                                    ds, "CODIGO_COMPENSACAO", docTed, docTedValores, 2);
      Acrescenta(p.Credito, {rgCamaraCompensacaoBB, pnlTipoServPagBB});
      rgTipoServicoDupBB =
          Grupo("rgTipoServicoDupBB", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", kServicosTitulo, kValoresServicosTitulo, 4);
      Acrescenta(p.Titulo, {rgTipoServicoDupBB});
      break;
    case 356:
      rgCamaraCompensacaoReal =
          Grupo("rgCamaraCompensacaoReal", " Câmara de Compensação ", p.Credito, ds,
                "CODIGO_COMPENSACAO", docTed, docTedValores, 2);
      // Fourteen captions against fourteen values. The fourth pair, "Pagamento Fornecedor" and
      // "20", is the one AjustaFormaLancamento proposes for a new row of this bank.
      rgTipoServicoReal = Grupo(
          "rgTipoServicoReal", " Tipo do Serviço / Tipo do Pagamento ", p.Credito, ds,
          "FINALIDADE_DOC",
          {"Bloqueto Eletrônico", "Pagamento Dividendos", "Consulta de Tributos a pagar",
           "Pagamento Fornecedor", "Pagamento de Contas, Tributos e Impostos", "Alegação do Sacado",
           "Pagamento Salários", "Pagamento Sinistros Segurados",
           "Pagamento Despesas Viajante em Trânsito", "Pagamento Autorizado",
           "Pagamento Credenciados", "Pagamento Representantes/Vendedores Autorizados",
           "Pagamento Benefícios", "Pagamentos Diversos"},
          {"03", "10", "14", "20", "22", "29", "30", "50", "60", "70", "75", "80", "90", "98"}, 3);
      Acrescenta(p.Credito, {rgCamaraCompensacaoReal, rgTipoServicoReal});
      rgTipoServicoDupReal =
          Grupo("rgTipoServicoDupReal", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", kServicosTitulo, kValoresServicosTitulo, 4);
      Acrescenta(p.Titulo, {rgTipoServicoDupReal});
      break;
    case 409:
      // This bank has clearing codes of its own, not the "700" and "018" used above. A new row
      // starts with "5", the DOC, set by AjustaFormaLancamento.
      rgCamaraCompensacaoUnb =
          Grupo("rgCamaraCompensacaoUnb", " Câmara de Compensação ", p.Credito, ds,
                "CODIGO_COMPENSACAO", {"DOC", "TED", "TED Especial"}, {"5", "7", "8"}, 3);
      rgTipoServicoUnb =
          Grupo("rgTipoServicoUnb", " Tipo do Serviço ", p.Credito, ds, "FINALIDADE_DOC",
                {"Pagamento Salários", "Pagamento de Fornecedores", "Pagamento de Terceiros",
                 "Seviços", "Ordem de Pagamento", "Cheque Administrativo"},
                {"1", "2", "3", "4", "7", "8"}, 3);
      Acrescenta(p.Credito, {rgCamaraCompensacaoUnb, rgTipoServicoUnb});
      break;
    case 341: {
      rgTipoServicoItau =
          Grupo("rgTipoServicoItau", " Tipo do Serviço / Tipo do Pagamento ", p.Credito, ds,
                "FINALIDADE_DOC", kServicosItau, kValoresServicosItau, 4);
      Acrescenta(p.Credito, {rgTipoServicoItau});
      // The values follow the captions, not numeric order: "Tributos" comes third and stores "22".
      rgTipoServicoDupItau =
          Grupo("rgTipoServicoDupItau", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", {"Pagamento Fornecedores", "Pagamentos Diversos", "Tributos"},
                {"20", "98", "22"}, 3);
      // The boleto's payer (the company) and drawer (the favoured party).
      pnlPagadorItau = new ui::Panel("pnlPagadorItau", p.Titulo);
      Grade g(pnlPagadorItau);
      g.Linha("lblPagadorItau", "Pagador",
              {Edita("dbePagadorItau", pnlPagadorItau, ds, "RAZAO_SOCIAL_PAGADOR", 40),
               Grupo("cxDBRadioGroup23", "", pnlPagadorItau, ds, "TIPO_PESSOA_PAGADOR", pessoas,
                     pessoasValores, 2),
               Edita("dbeCnpjPagadorItau", pnlPagadorItau, ds, "CNPJ_CPF_PAGADOR", 18)});
      g.Linha("lblSacadorItau", "Sacador",
              {Edita("dbeSacadorItau", pnlPagadorItau, ds, "RAZAO_SOCIAL_SACADOR", 40),
               Grupo("rgTipoPessoaItau", "", pnlPagadorItau, ds, "TIPO_PESSOA_SACADOR", pessoas,
                     pessoasValores, 2),
               Edita("dbeCnpjSacadorItau", pnlPagadorItau, ds, "CNPJ_CPF_SACADOR", 18)});
      Acrescenta(p.Titulo, {rgTipoServicoDupItau, pnlPagadorItau});
      // Uses the same captions and values as the account page's group. For the PIX forms "45" and
      // "47" AjustaFormaLancamento stores "20" here, also on a row that already exists.
      cxDBRG_itau_pix = Grupo("cxDBRG_itau_pix", " Finalidade ", p.Pix, ds, "FINALIDADE_DOC",
                              kServicosItau, kValoresServicosItau, 4);
      rgTipoConta =
          Grupo("rgTipoConta", " Tipo Conta ", p.Pix, ds, "TIPO_CONTA",
                {"Conta Corrente", "Conta Pagamento", "Conta Poupança"}, {"01", "02", "03"}, 3);
      Acrescenta(p.Pix, {rgTipoConta, cxDBRG_itau_pix});
      break;
    }
    case 33: {
      // Wraps a group in a panel of its own on the account page, so that PaineisSantander can show
      // or hide the whole block without touching the group.
      auto painel = [&](const std::string& nome, ui::DBRadioGroup* grupo) {
        auto* w = new ui::Panel(nome, p.Credito);
        ui::Lay(w, ui::Row({ui::Grow(grupo)}));
        return w;
      };
      rgTipoServicoSantander =
          Grupo("rgTipoServicoSantander", " Tipo do Serviço / Tipo do Pagamento ", p.Credito, ds,
                "FINALIDADE_DOC", kServicosSantander, kValoresServicosSantander, 4);
      pnlTipoServicoSantander = painel("pnlTipoServicoSantander", rgTipoServicoSantander);
      pnlTipoContaSantander =
          painel("pnlTipoContaSantander",
                 Grupo("rgTipoContaSantander", " Tipo da Conta ", p.Credito, ds, "TIPO_CONTA",
                       {"1 - Conta Corrente", "2 - Poupança"}, {"CC", "PP"}, 2));
      // "DOC" stands third and stores "700", the value AjustaFormaLancamento writes for form "03",
      // which is also the form for which PaineisSantander shows this panel.
      pnlCamaraCompensacaoSantander =
          painel("pnlCamaraCompensacaoSantander",
                 Grupo("rgCamaraCompensacaoSantander", " Câmara de Compensação ", p.Credito, ds,
                       "CODIGO_COMPENSACAO", {"TED CIP", "TED STR", "DOC", "TED CIP ou STR"},
                       {"018", "810", "700", "888"}, 4));
      // Puts account kind and clearing house side by side, with the clearing house taking the
      // spare width. Both are shown and hidden together.
      auto* linha = new QWidget(p.Credito);
      ui::Lay(linha, ui::Row({pnlTipoContaSantander, ui::Grow(pnlCamaraCompensacaoSantander)}));
      Acrescenta(p.Credito, {linha, pnlTipoServicoSantander});
      rgTipoServicoDupSantander =
          Grupo("rgTipoServicoDupSantander", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", kServicosSantander, kValoresServicosSantander, 4);
      Acrescenta(p.Titulo, {rgTipoServicoDupSantander});
      break;
    }
    case 237:
      // Only the CNAB 240 page gets these PIX groups. The controls of this bank's older page come
      // from ConstroiBradescoAntigo.
      if (!p.Cnab240) break;
      cxDBRG_tipo_do_pagamento =
          Grupo("cxDBRG_tipo_do_pagamento", " Tipo do Serviço / Tipo do Pagamento ", p.Pix, ds,
                "FINALIDADE_DOC", kServicosCnab240, kValoresServicosCnab240, 3);
      Acrescenta(p.Pix, {Grupo("cxDBRG_tipo_conta_pix", " Tipo Conta ", p.Pix, ds, "TIPO_CONTA",
                               {"Conta Corrente", "Conta Pagamento", "Conta Poupança"},
                               {"01", "02", "03"}, 3),
                         cxDBRG_tipo_do_pagamento});
      break;
    default:
      break;
  }
}

// Shows the panels that suit an account form. "03" shows all three; "01" shows the service type
// and hides the account kind and the clearing house. For a code outside the list the method
// returns early and leaves the panels as they were.
void TF_Titulo_Pagar_Detalhe_Modalidade::PaineisSantander(const std::string& codigo) {
  const bool conta = codigo == "01" || codigo == "03" || codigo == "05" || codigo == "10" ||
                     codigo == "20" || codigo == "35";
  if (!conta) return;
  pnlTipoServicoSantander->setVisible(true);
  for (QWidget* w : {pnlTipoContaSantander, pnlCamaraCompensacaoSantander})
    w->setVisible(codigo == "03");
}

// Builds the sub-pages of the older layout and their click and exit handlers: additions to the
// account page, DOC and TED, payment-order cheque and title tracking. ConfiguraBradescoAntigo
// later picks among them by form code and uses the member pointers set here, so this has to run
// first. Several groups write the same columns with different value sets, TIPO_CONTA above all,
// and the handlers take that into account.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiBradescoAntigo(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  // `itens` and `valores` are parallel lists, as in ConstroiServicos. The group is bound to the
  // modality row; a group that belongs to another data source has to be bound again after this
  // call.
  auto grupo = [&](const std::string& nome, const std::string& legenda, QWidget* pai,
                   const char* campo, std::vector<std::string> itens,
                   std::vector<std::string> valores, int colunas) {
    auto* r = new ui::DBRadioGroup(nome, legenda, pai);
    r->SetItems(itens);
    EmColunas(r, colunas);
    r->Values = std::move(valores);
    r->SetDataSource(ds);
    r->SetDataField(campo);
    return r;
  };
  // Moves the controls into a new row widget and packs them to the left. Their parent changes, so
  // the row can be placed in a layout as a single item.
  auto linha = [](QWidget* pai, std::initializer_list<QWidget*> controles) {
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controles) {
      c->setParent(w);
      l->addWidget(c);
    }
    l->addStretch();
    return w;
  };
  // The account page: document kind, account kind and the balance-check hour.
  {
    auto* g = qobject_cast<QGridLayout*>(p.Credito->layout());
    // The account page already has rows, so the new ones start after the last. The counter moves
    // on only once a row is full: the label and the document kind share row n.
    int n = g->rowCount();
    Label45 = ui::Caption("Label45", "Tipo de Documento");
    RadiveRadioGroup5 = grupo("RadiveRadioGroup5", "", p.Credito, "TIPO_DOCUMENTO",
                              {"01- Nota Fiscal / Fatura", "02 - Fatura", "03 - Nota Fiscal",
                               "04 - Duplicata", "05 - Outros"},
                              {"01", "02", "03", "04", "05"}, 5);
    RadiveDBRadioGroup3 = grupo("RadiveDBRadioGroup3", " Tipo da Conta ", p.Credito, "TIPO_CONTA",
                                {"1 - Conta Corrente", "2 - Poupança"}, {"1", "2"}, 2);
    Label3 = ui::Caption("Label3", "Hora Consulta Saldo");
    RadiveDBDateTimeEdit1 = Edita("RadiveDBDateTimeEdit1", p.Credito, ds, "HORA_CONSULTA_SALDO", 8);
    g->addWidget(Label45, n, 0);
    g->addWidget(RadiveRadioGroup5, n++, 1);
    g->addWidget(RadiveDBRadioGroup3, n++, 0, 1, 2);
    g->addWidget(linha(p.Credito, {Label3, RadiveDBDateTimeEdit1}), n++, 0, 1, 2);
    // Clears the stretch of the earlier rows and gives it to the empty row after the last one, so
    // the spare height gathers at the bottom and does not spread the controls apart.
    for (int i = 0; i < n; ++i) g->setRowStretch(i, 0);
    g->setRowStretch(n, 1);
  }
  // DOC and TED: the supplier's account, the hour, the kind, the purpose and the account kind.
  TabSheet_doc = p.SubPaginas->AddPage("TabSheet_doc", "DOC - Documento de Ordem de Crédito");
  {
    Grade g(TabSheet_doc);
    // These controls edit the same supplier account columns as other pages do, so the account
    // follows the row when the user changes the payment form.
    g.Linha("lblAgenciaDoc", "Agência",
            {Edita("DBEdit27", TabSheet_doc, ds, "CODIGO_AGENCIA_FORNECEDOR", 6),
             Edita("DBEdit29", TabSheet_doc, ds, "DIGITO_AGENCIA_FORNECEDOR", 2)});
    g.Linha("lblContaDoc", "Conta Corrente",
            {Edita("DBEdit28", TabSheet_doc, ds, "CONTA_CORRENTE_FORNECEDOR", 12),
             Edita("DBEdit30", TabSheet_doc, ds, "DIGITO_CONTA_FORNECEDOR", 2)});
    Label2 = ui::Caption("Label2", "Hora Consulta Saldo");
    RadiveDBDateTimeEdit4 =
        Edita("RadiveDBDateTimeEdit4", TabSheet_doc, ds, "HORA_CONSULTA_SALDO", 8);
    g.Inteira(linha(TabSheet_doc, {Label2, RadiveDBDateTimeEdit4}));
    // "C" is another holder and "D" the same holder, kept in CAMPO_LIVRE. The handler below relies
    // on "D" being the second item, index 1.
    RadiveRadioGroup2 = grupo("RadiveRadioGroup2", " Tipo DOC/TED ", TabSheet_doc, "CAMPO_LIVRE",
                              {"C (Outra Titularidade)", "D (Mesma Titularidade)"}, {"C", "D"}, 2);
    // Fifteen captions against fifteen values: "1" to "14" in order, and "99" for the last,
    // "Outros".
    RadiveRadioGroup3 =
        grupo("RadiveRadioGroup3", " Finalidade ", TabSheet_doc, "FINALIDADE_DOC",
              {"Crédito em Conta Corrente", "Pagamento de Aluguel/Condomínios",
               "Pagamento de Duplicatas/Títulos", "Pagamento de Dividendos",
               "Pagamento de Mensalidades Escolares", "Pagamento de Salários",
               "Pagamento de Fornec/Honor.", "Operações de Câmbio/Fundos/Bolsa Valores",
               "Repasse Arrec./Pagto Tributos", "Transferência Internac. em Reais",
               "DOC/TED para Poupança", "DOC/TED para Depósito Judicial", "Pensão Alimentícia",
               "Restituição de Imposto de Renda", "Outros"},
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "99"}, 3);
    RadiveRadioGroup4 =
        grupo("RadiveRadioGroup4", " Finalidade ", TabSheet_doc, "FINALIDADE_DOC",
              {"Crédito em Conta Corrente", "DOC para Depósito Judicial"}, {"1", "12"}, 2);
    // Moves the group from the modality row to the title's data source, keeping the field name. It
    // starts hidden, as the purpose group for the other holder is the one shown until "D" is
    // chosen.
    RadiveRadioGroup4->SetDataSource(&detalhe_.Lista().DS_TituloPagar);
    RadiveRadioGroup4->setVisible(false);
    // Writes two-digit codes to TIPO_CONTA, while the account page's group writes "1" or "2" to
    // the same column. The purpose handler below tells the two sets apart.
    RadiveDBRadioGroup1 =
        grupo("RadiveDBRadioGroup1", " Tipo Conta ", TabSheet_doc, "TIPO_CONTA",
              {"Conta Corrente Individual", "Conta Poupança Individual",
               "Cota Depósito judicial/Dep. consignação Individual", "Conta Corrente Conjunta",
               "Conta Poupança Conjunta", "Conta depósito judicial/Dep. consignação conjunta"},
              {"01", "02", "03", "11", "12", "13"}, 3);
    g.Inteira(RadiveRadioGroup2);
    g.Inteira(RadiveRadioGroup3);
    g.Inteira(RadiveRadioGroup4);
    g.Inteira(RadiveDBRadioGroup1);
    g.Fim();
    // Leaving the hour proposes the other holder's DOC; the kind shows the purposes of its
    // holder (the modality's for another holder, the title's for the same) and proposes the
    // first purpose; a purpose proposes the account kind of this page.
    RadiveDBDateTimeEdit4->OnExit = [this] {
      // With the row not in edit, neither the field nor the focus changes, so moving through a
      // title that is only being viewed has no effect.
      if (!Editando()) return;
      const std::string tipo = Texto(MainTable->FieldByName("CAMPO_LIVRE"));
      if (tipo != "C" && tipo != "D") MainTable->FieldByName("CAMPO_LIVRE").SetAsString("C");
      RadiveRadioGroup2->setFocus();
    };
    AposClique(RadiveRadioGroup2, [this] {
      // With no item chosen the index is -1, which counts as another holder here, so one of the
      // two purpose groups is always showing.
      RadiveRadioGroup3->setVisible(RadiveRadioGroup2->ItemIndex() != 1);
      RadiveRadioGroup4->setVisible(RadiveRadioGroup2->ItemIndex() == 1);
      // The groups are switched even while viewing; the purpose is proposed only in edit and only
      // when the modality row has none, so a stored choice is not overwritten.
      if (!Editando() || !Texto(MainTable->FieldByName("FINALIDADE_DOC")).empty()) return;
      MainTable->FieldByName("FINALIDADE_DOC").SetAsString("1");
      (RadiveRadioGroup3->isVisibleTo(TabSheet_doc) ? RadiveRadioGroup3 : RadiveRadioGroup4)
          ->setFocus();
    });
    AposClique(RadiveRadioGroup3, [this] {
      if (!Editando()) return;
      const std::string conta = Texto(MainTable->FieldByName("TIPO_CONTA"));
      // "1" and "2" come from the account page's group and match no button here, so they are
      // replaced by "01" as an empty value is. A stored "11", for example, belongs to this page
      // and is kept.
      if (!conta.empty() && conta != "1" && conta != "2") return;
      MainTable->FieldByName("TIPO_CONTA").SetAsString("01");
      RadiveDBRadioGroup1->setFocus();
    });
  }
  // The payment-order cheque: the agency, the hour and the instruction.
  TabSheet_ChequeOp = p.SubPaginas->AddPage("TabSheet_ChequeOp", "Cheque OP");
  {
    Grade g(TabSheet_ChequeOp);
    g.Linha("lblAgenciaCheque", "Agência",
            {Edita("DBEdit18", TabSheet_ChequeOp, ds, "CODIGO_AGENCIA_FORNECEDOR", 6),
             Edita("DBEdit21", TabSheet_ChequeOp, ds, "DIGITO_AGENCIA_FORNECEDOR", 2)});
    g.Linha("lblHoraCheque", "Hora Consulta Saldo",
            {Edita("cxDBTimeEdit1", TabSheet_ChequeOp, ds, "HORA_CONSULTA_SALDO", 8)});
    // Shares INSTRUCAO with the rest of the modality row. ConfiguraBradescoAntigo clears that
    // column for form "01", so an instruction typed here does not survive a change to the account
    // form.
    Edit1 = Edita("Edit1", TabSheet_ChequeOp, ds, "INSTRUCAO", 40);
    g.Linha("lblInstrucaoCheque", "Instrução", {Edit1});
    g.Fim();
  }
  // Tracking a title of the supplier's bank (DDA).
  TabDDA = p.SubPaginas->AddPage("TabDDA", "Rastreamento de Títulos (DDA)");
  {
    Grade g(TabDDA);
    DBEdit115 = Edita("DBEdit115", TabDDA, ds, "CODIGO_BANCO_FORNECEDOR", 5);
    // Leaving the bank field fills the bank's name and decides whether Panel14 is shown; see
    // DBEdit115Exit.
    DBEdit115->OnExit = [this] { RunAction([this] { DBEdit115Exit(); }); };
    SpeedButton4 = new ui::SpeedButton("SpeedButton4", "...", TabDDA);
    SpeedButton4->setToolTip("Pesquisa Banco");
    SpeedButton4->OnClick = [this] { RunAction([this] { PsqBancoCreditoClick(DBEdit115); }); };
    // F3 goes through the button's own click, so keyboard and mouse follow the same path.
    DBEdit115->OnKeyDown = [this](int& key, int) {
      if (key == Qt::Key_F3) SpeedButton4->Click();
    };
    auto* nome = new ui::DBText("lblBancoDDA", TabDDA);
    nome->SetDataSource(ds);
    nome->SetDataField("BANCO_CREDITO");
    g.Linha("lblBancoDDACaption", "Banco", {DBEdit115, SpeedButton4, nome});
    g.Linha("lblRastreamento", "Código Rastreamento",
            {Edita("DBEdit120", TabDDA, ds, "CODIGO_RASTREAMENTO", 20)});
    // Holds the fields that only apply when the title's bank is filled in and is not 237, which is
    // why they sit in a panel that can be hidden as one.
    Panel14 = new ui::Panel("Panel14", TabDDA);
    Grade d(Panel14);
    d.Linha("lblMoedaDDA", "Moeda", {Edita("DBEdit121", Panel14, ds, "MOEDA", 2)});
    d.Linha("lblCampoLivreDDA", "Campo Livre",
            {Edita("DBEdit125", Panel14, ds, "CAMPO_LIVRE", 26)});
    d.Linha("lblDigitoDDA", "Dígito Código Barra",
            {Edita("DBEdit135", Panel14, ds, "DIGITO_CODIGO_BARRA", 2)});
    d.Linha("lblReconhecimentoDDA", "Reconhecimento Dívida",
            {Edita("DBEdit136", Panel14, ds, "RECONHECIMENTO_DIVIDA", 3)});
    d.Linha("lblMotivoDDA", "Código Motivo Alegação",
            {Edita("DBEdit148", Panel14, ds, "CODIGO_MOTIVO_ALEGACAO", 5)});
    g.Inteira(Panel14);
    // Uses the "1" and "2" set of TIPO_CONTA, like the account page and unlike the DOC page.
    cxDBRadioGroup10 = grupo("cxDBRadioGroup10", " Tipo da Conta ", TabDDA, "TIPO_CONTA",
                             {"1 - Conta Corrente", "2 - Poupança"}, {"1", "2"}, 2);
    cxDBRadioGroup18 = grupo("cxDBRadioGroup18", " Tipo de Documento ", TabDDA, "TIPO_DOCUMENTO",
                             {"01- Nota Fiscal / Fatura", "02 - Fatura", "03 - Nota Fiscal",
                              "04 - Duplicata", "05 - Outros"},
                             {"01", "02", "03", "04", "05"}, 5);
    g.Inteira(cxDBRadioGroup10);
    g.Inteira(cxDBRadioGroup18);
    g.Fim();
    // The account kind, once chosen, proposes the first document kind.
    AposClique(cxDBRadioGroup10, [this] {
      // isVisibleTo asks whether the group would show if its page did, so the test also holds
      // while the tab itself is not in front. A document kind already stored is kept.
      if (!Editando() || !cxDBRadioGroup18->isVisibleTo(TabDDA) ||
          !Texto(MainTable->FieldByName("TIPO_DOCUMENTO")).empty())
        return;
      MainTable->FieldByName("TIPO_DOCUMENTO").SetAsString("01");
      cxDBRadioGroup18->setFocus();
    });
  }
}

// Looks up the name of the supplier's bank and shows the extra tracking fields for another bank. A
// failed lookup is swallowed on purpose of flow: the name stays as it was, and the panel is still
// set from the code after the try block.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit115Exit() {
  try {
    const Variant banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
    // An empty code skips the query and leads to an empty name, so clearing the bank also clears
    // the name shown beside it.
    const Variant nome = banco.IsNullOrEmpty() ? Variant::Null()
                                               : BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME",
                                                                 "CODIGO_BANCO", "", banco);
    if (Editando())
      MainTable->FieldByName("BANCO_CREDITO")
          .SetAsString(nome.IsNullOrEmpty() ? "" : nome.AsString());
  } catch (const std::exception&) {
  }
  const std::string banco = Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR"));
  // An empty code and "237" both hide the panel; "341", for instance, shows it.
  // ConfiguraBradescoAntigo applies the same rule, so change the two together.
  Panel14->setVisible(!banco.empty() && banco != "237");
}

// Shows the older layout's sub-page for a form code and sets what is visible, editable and
// proposed on it. `escolha` is true when the user has just picked the form and false when a stored
// row is shown; some proposals and the tracking tab depend on it. A code that is not in the table
// changes nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraBradescoAntigo(Pagina& p,
                                                                 const std::string& codigo,
                                                                 bool escolha) {
  // A stored tracking form keeps the page as it is.
  if (codigo == "30" && !escolha) return;
  struct Forma {
    const char* codigo;
    ui::TabSheet* pagina;
    const char* legenda;  // nullptr: unchanged
  };
  // Several codes share a sub-page and differ by caption only: "01" and "05" use the account page,
  // while "03", "07" and "08" use the DOC page. With nullptr the tab keeps the text it has.
  const Forma formas[] = {
      {"01", p.Credito, "Crédito em Conta Corrente"},
      {"02", TabSheet_ChequeOp, nullptr},
      {"03", TabSheet_doc, "DOC - Documento de Ordem de Crédito"},
      {"05", p.Credito, "Crédito em Conta Corrente Real Time"},
      {"07", TabSheet_doc, "TED CIP"},
      {"08", TabSheet_doc, "TED STR"},
      {"31", p.Titulo, nullptr},
      {"30", TabDDA, "Rastreamento de Titulos (DDA)"},
  };
  const Forma* f = nullptr;
  for (const Forma& x : formas)
    if (codigo == x.codigo) f = &x;
  if (!f) return;
  p.SubPaginas->setVisible(true);
  // The tracking tab is shown or hidden only on a choice. When a stored row of another form is
  // displayed, that tab keeps its present state.
  for (ui::TabSheet* t : {p.Credito, TabSheet_doc, p.Titulo, TabSheet_ChequeOp, TabDDA})
    if (t != TabDDA || escolha) MostraAba(p.SubPaginas, t, t == f->pagina);
  p.SubPaginas->SetActivePage(f->pagina);
  if (f->legenda)
    p.SubPaginas->setTabText(p.SubPaginas->indexOf(f->pagina), QString::fromStdString(f->legenda));
  data::DataSet& m = *MainTable;
  // The instruction belongs to the cheque form, so it is dropped here for every row. The document
  // kind "05", "Outros", is proposed on a new row only.
  if (codigo == "01") {
    m.FieldByName("INSTRUCAO").Clear();
    if (m.State() == data::DataSetState::Insert) m.FieldByName("TIPO_DOCUMENTO").SetAsString("05");
  }
  // The payment-order cheque, the TED CIP and another bank's title pay what the title says.
  DBEditValor->SetReadOnly(codigo == "02" || codigo == "07" || codigo == "31");
  // Form "05" swaps the document kind for the balance-check hour on the account page; the loop
  // after this one is its exact opposite.
  for (QWidget* w : {static_cast<QWidget*>(Label45), static_cast<QWidget*>(RadiveRadioGroup5)})
    w->setVisible(codigo != "05");
  for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(RadiveDBDateTimeEdit1)})
    w->setVisible(codigo == "05");
  // The hour on the DOC page serves the two TED forms, "07" and "08"; a DOC, "03", does not show
  // it.
  for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(RadiveDBDateTimeEdit4)})
    w->setVisible(codigo == "07" || codigo == "08");
  if (f->pagina == TabSheet_doc) {
    for (QWidget* w : {RadiveRadioGroup2, RadiveRadioGroup3, RadiveRadioGroup4})
      w->setEnabled(true);
    // This proposal comes before CAMPO_LIVRE is read just below. On a new TED CIP the field is
    // therefore "C" by then, and the purposes for another holder are the ones shown.
    if (escolha && codigo == "07" && m.State() == data::DataSetState::Insert)
      m.FieldByName("CAMPO_LIVRE").SetAsString("C");
    const bool mesmoTitular = Texto(m.FieldByName("CAMPO_LIVRE")) == "D";
    RadiveRadioGroup3->setVisible(!mesmoTitular);
    RadiveRadioGroup4->setVisible(mesmoTitular);
  }
  // Form "31" with a bank already in the row runs the title page's bank routine at once, as if the
  // user had left the field. Without a bank there is nothing to look up yet.
  if (codigo == "31" && Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR")) > 0) BancoTituloExit(p);
  // Reached only on a choice, since a stored "30" returned at the top of the method.
  if (codigo == "30") {
    const std::string banco = Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR"));
    Panel14->setVisible(!banco.empty() && banco != "237");
  }
}

// Names the tab after the launch form and decides whether the credit bank may be changed.
void TF_Titulo_Pagar_Detalhe_Modalidade::LegendaSantander(Pagina& p, ui::TabSheet* pagina,
                                                          bool tributo) {
  std::string nome = p.FormaLancamento->currentText().toStdString();
  // Cuts at the first separator only: "03 - DOC" gives "DOC", and a further " - " inside the
  // description stays. If the combo is empty or has no separator, the row's stored description is
  // used.
  const size_t traco = nome.find(" - ");
  nome = nome.empty() || traco == std::string::npos
             ? Texto(MainTable->FieldByName("DESCRICAO_MODALIDADE"))
             : nome.substr(traco + 3);
  if (tributo) nome = "Tributos e Impostos SEM código de barras - " + nome;
  p.SubPaginas->setTabText(p.SubPaginas->indexOf(pagina), QString::fromStdString(nome));
  const bool favorecido = Numero(Titulo().FieldByName("CODIGO_FAVORECIDO")) != 0;
  // The bank is open only when the form is not "01" and the title has no favoured party. Form "01"
  // is closed because AjustaFormaLancamento fixes its bank as 33.
  const bool aberto = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO")) != "01" && !favorecido;
  p.BancoCredito->setEnabled(aberto);
  p.PsqBancoCredito->setEnabled(aberto);
}

// Creates a document kind group under the given name, so each sub-page that needs one gets its own
// control, all bound to the same TIPO_DOCUMENTO. The seven values follow the captions by position:
// the fifth, "Bloqueto", stores "BLQ".
ui::DBRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::SafraTipoDocumento(const std::string& nome,
                                                                         QWidget* pai) {
  auto* r = new ui::DBRadioGroup(nome, " Tipo Documento ", pai);
  r->SetItems(
      {"Duplicata", "Nota Fiscal", "Recibo", "NFF", "Bloqueto", "Outros", "Nota Promissória"});
  EmColunas(r, 4);
  r->Values = {"DUP", "NF", "REC", "NFF", "BLQ", "OUT", "NP"};
  r->SetDataSource(&detalhe_.DS_Titulo_Modalidade);
  r->SetDataField("TIPO_DOCUMENTO");
  return r;
}

// The occurrence is stored in INDICATIVO_FORMA_PAGAMENTO as "01" to "06", in caption order, so
// "Exclusão" stores "03".
ui::DBRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::SafraCodigoOcorrencia(const std::string& nome,
                                                                            QWidget* pai) {
  auto* r = new ui::DBRadioGroup(nome, " Código Ocorrência ", pai);
  r->SetItems({"Inclusão", "Alteração", "Exclusão", "Autorização", "Bloqueio", "Desbloqueio"});
  EmColunas(r, 3);
  r->Values = {"01", "02", "03", "04", "05", "06"};
  r->SetDataSource(&detalhe_.DS_Titulo_Modalidade);
  r->SetDataField("INDICATIVO_FORMA_PAGAMENTO");
  return r;
}

// The length limit follows the key type chosen, so it has to be set again each time the type
// changes.
void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Sofisa_tipo_chave_pixPropertiesChange() {
  edt_Sofisa_chave_pix->setMaxLength(
      pagar::TamanhoChavePix(ValorDoGrupo(ckb_Sofisa_tipo_chave_pix)));
}

// Reacts to the clearing house choice, where index 2 is PIX. It adjusts the PIX controls, clears
// the key for forms other than "45", and refuses PIX on those forms by showing the rejection and
// aborting.
void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick() {
  const bool pix = rgpBanrisulCamaraCompensacao->ItemIndex() == 2;
  // When the rules have disabled the group itself, the PIX controls keep the state
  // ConfiguraBancoLista gave them.
  if (rgpBanrisulCamaraCompensacao->isEnabled()) {
    for (QWidget* w : std::initializer_list<QWidget*>{pnlBanrisulPix, ckb_Banrisul_tipo_chave_pix,
                                                      ckb_Banrisul_tipo_conta_pix})
      w->setEnabled(pix);
    HabilitaCampo(edt_Banrisul_chave_pix, pix);
  }
  // The click can arrive before a table is assigned or opened. The controls are adjusted by then,
  // but there is no row to check.
  if (!MainTable || !MainTable->Active()) return;
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  // Runs for whichever clearing house was clicked, and before the refusal below, so a key does not
  // stay in a row whose form does not use one.
  if (codigo != "45" && Editando()) {
    MainTable->FieldByName("CHAVE_PIX").Clear();
    MainTable->FieldByName("TIPO_CHAVE").Clear();
  }
  if (const pagar::Rejeicao r = pagar::ChecaPixBanrisul(pix, codigo, "", "");
      r && pix && codigo != "45") {
    ui::MessageBox(*r, pagar::kTituloOpcaoNaoDisponivel, ui::MsgIcon::Information);
    Abort();
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Banrisul_tipo_chave_pixClick() {
  const int tipo = ckb_Banrisul_tipo_chave_pix->ItemIndex();
  // The account fields are open when the key type group is disabled, when no type is chosen, or
  // when the type is the fifth item, index 4. Any other type pays by key and closes them.
  const bool conta = !ckb_Banrisul_tipo_chave_pix->isEnabled() || tipo == 4 || tipo < 0;
  Pagina* p = nullptr;
  for (auto& x : Paginas)
    if (x->Banco == 41) p = x.get();
  // The control names are the base name plus the page's suffix, for example "dbeAgencia" and
  // "tabBanrisul". A control the page does not have is passed over.
  for (const char* nome :
       {"dbeCodBancoForn", "dbeAgencia", "dbeDigAgencia", "dbeConta", "dbeDigConta"})
    if (auto* w = p->Credito->findChild<QWidget*>(
            QString::fromStdString(std::string(nome) + "tabBanrisul")))
      HabilitaCampo(w, conta);
  if (p->PsqBancoCredito) p->PsqBancoCredito->setEnabled(conta);
}

// Builds the tax page for banks 41, 637 and 756 from one layout, with the object names taken from
// a table. For other banks it returns before adding a page, so p.Tributo is left as it was.
// ConfiguraBancoLista later sets the caption and length of the period field and shows or hides the
// payment code controls.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiTributoBanco(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  // The page's and its controls' names, by bank.
  struct Nomes {
    int banco;
    const char *pagina, *exercicio, *lblExercicio, *lblReferencia, *referencia, *lblCodigo, *codigo,
        *pesquisa, *descricao;
  };
  static const Nomes kNomes[] = {
      {41, "tabBanrisulTributo", "edtExercicioBanrisul", "LblExercicioBanrisul",
       "lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia",
       "lblBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento",
       "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
      {637, "tabSofisaTributo", "edtExercicioSofisa", "LblExercicioSofisa",
       "lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia",
       "lblSofisaTributoCodPagamento", "edtSofisaTributoCodPagamento",
       "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
      {756, "TbSTributoSicoob", "DBEditExercicioSicoob", "LblExercicioSicoob", "Label310",
       "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob",
       "DBText25"}};
  const Nomes* n = nullptr;
  for (const Nomes& k : kNomes)
    if (k.banco == p.Banco) n = &k;
  if (!n) return;
  // The page name is appended to the shared control names, which keeps the names of the three
  // banks' controls distinct.
  const std::string s = n->pagina;
  p.Tributo = p.SubPaginas->AddPage(n->pagina, "Tributo");
  Grade g(p.Tributo);
  g.Linha("lblIdContribuinte" + s, "Contribuinte",
          {Edita("dbeIdContribuinte" + s, p.Tributo, ds, "ID_CONTRIBUINTE", 18),
           Edita("dbeNomeContribuinte" + s, p.Tributo, ds, "NOME_CONTRIBUINTE", 40)});
  g.Linha("lblCodReceita" + s, "Código Receita",
          {Edita("dbeCodReceita" + s, p.Tributo, ds, "CODIGO_RECEITA_TRIBUTO", 6)});
  p.Exercicio = Edita(n->exercicio, p.Tributo, ds, "EXERCICIO", 10);
  // Kept in the page because the caption is not fixed: ConfiguraBancoLista replaces it with the
  // one the rules give for the form.
  p.LblExercicio = new ui::Label(n->lblExercicio, "Exercício", p.Tributo);
  auto* linha = new QHBoxLayout;
  linha->addWidget(p.LblExercicio);
  linha->addWidget(p.Exercicio);
  linha->addStretch();
  g.g->addLayout(linha, g.linha++, 0, 1, 2);
  // The DARF's reference number and payment code, shown for it alone.
  p.Referencia = Edita(n->referencia, p.Tributo, ds, "NUMERO_REFERENCIA_TRIBUTO", 17);
  auto* codigo = Edita(n->codigo, p.Tributo, ds, "CODIGO_PARAMETRO_PAG_INSS", 6);
  // The argument true asks for the strict check, which tells the user when the code does not
  // exist.
  codigo->OnExit = [this] { RunAction([this] { CodigoPagamentoExit(true); }); };
  auto* pesquisa = new ui::SpeedButton(n->pesquisa, "...", p.Tributo);
  pesquisa->setToolTip("Pesquisa Código de Pagamento");
  pesquisa->OnClick = [this, codigo] {
    RunAction([this, codigo] { PesquisaCodigoPagamento(codigo, true); });
  };
  // F3 does nothing while the field is disabled or hidden, as it is for the forms that do not use
  // the payment code.
  codigo->OnKeyDown = [codigo, pesquisa](int& key, int) {
    if (key == Qt::Key_F3 && codigo->isEnabled() && codigo->isVisible()) pesquisa->Click();
  };
  auto* descricao = new ui::DBText(n->descricao, p.Tributo);
  descricao->SetDataSource(ds);
  descricao->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
  auto* lblReferencia = ui::Caption(n->lblReferencia, "Número Referência");
  auto* lblCodigo = ui::Caption(n->lblCodigo, "Código Pagamento");
  // The label and its field share a grid row, so the row counter advances only with the second of
  // them.
  g.g->addWidget(lblReferencia, g.linha, 0);
  g.g->addWidget(p.Referencia, g.linha++, 1, Qt::AlignLeft);
  g.g->addWidget(lblCodigo, g.linha, 0);
  auto* linhaCodigo = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{codigo, pesquisa, descricao})
    linhaCodigo->addWidget(w);
  linhaCodigo->addStretch();
  g.g->addLayout(linhaCodigo, g.linha++, 1);
  g.Fim();
  // Six controls that are always shown or hidden together. A control added to these two rows must
  // be listed here too, or it would stay visible for the other taxes.
  p.ControlesReferencia = {lblReferencia, p.Referencia, lblCodigo, codigo, pesquisa, descricao};
}

// Sets captions and locks for the launch form. The title forms "30" and "31" end in the first
// block; the others take their caption and editable fields from kFormasContaHSBC, and a code found
// in neither place leaves the page unchanged.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaPaginaHSBC(Pagina& p, const std::string& codigo) {
  if (codigo == "30" || codigo == "31") {
    // Another bank's title is captioned in other words when chosen than when shown.
    const char* legenda = codigo == "30" ? "Liquidação de Títulos em Carteira de Cobrança no HSBC"
                          : escolhendo_
                              ? "Liquidação de Títulos em Carteira de Cobrança em outros Bancos"
                              : "Liquidação de Títulos em Carteira em outros Bancos";
    p.SubPaginas->setTabText(p.SubPaginas->indexOf(p.Titulo), legenda);
    // A stored title names its bank and takes the bank's bar-code type.
    if (!escolhendo_ && Numero(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")) > 0)
      BancoTituloExit(p);
    return;
  }
  const FormaHSBC* forma = nullptr;
  for (const FormaHSBC& f : kFormasContaHSBC)
    if (codigo == f.codigo) forma = &f;
  if (!forma) return;
  p.SubPaginas->setTabText(p.SubPaginas->indexOf(p.Credito), forma->legenda);
  const QPalette cores = QApplication::palette();
  // Locks or opens the named fields and colours them to match, with the button colour for a locked
  // one. Names get the suffix "TabHSBC"; a control that is missing or is not a DBEdit is skipped.
  // With form "02", the agency pair stays open and the account pair is locked.
  auto trava = [&](std::initializer_list<const char*> nomes, bool editavel) {
    for (const char* nome : nomes)
      if (auto* e = dynamic_cast<ui::DBEdit*>(p.Credito->findChild<QWidget*>(
              QString::fromStdString(std::string(nome) + "TabHSBC")))) {
        e->SetReadOnly(!editavel);
        ui::SetColor(e, cores.color(editavel ? QPalette::Base : QPalette::Button));
      }
  };
  trava({"dbeAgencia", "dbeDigAgencia"}, forma->agencia);
  trava({"dbeConta", "dbeDigConta"}, forma->conta);
  // The table says whether the service type is editable, and read-only is the reverse, hence the
  // negation. Only form "34" locks it.
  RadiveDBRadioGroup12->SetReadOnly(!forma->servico);
  pnlInssHSBC->setVisible(codigo == "34");
  // A DOC opens the older Bradesco page's two purpose groups as well.
  if (codigo == "03" && RadiveRadioGroup3)
    for (QWidget* w : {RadiveRadioGroup3, RadiveRadioGroup4}) w->setEnabled(true);
}

// Derives the person type from the document number, but only in edit and once the favoured party
// has a name. If the document gives no type, the present one is kept.
void TF_Titulo_Pagar_Detalhe_Modalidade::FavorecidoExit() {
  if (!Editando() || Texto(MainTable->FieldByName("RAZAO_SOCIAL_FAVORECIDO")).empty()) return;
  const std::string tipo =
      pagar::TipoPessoaDoDocumento(Texto(MainTable->FieldByName("CNPJ_CPF_FAVORECIDO")));
  if (!tipo.empty()) MainTable->FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(tipo);
}

// Proposes "20" only for an empty purpose, so a value the user or the form has set is not
// replaced.
void TF_Titulo_Pagar_Detalhe_Modalidade::FinalidadeHSBC() {
  if (Editando() && Texto(MainTable->FieldByName("FINALIDADE_DOC")).empty())
    MainTable->FieldByName("FINALIDADE_DOC").SetAsString("20");
}

// Lets the user pick a payment code from a list. The first column, the code, is the one returned;
// CodigoPagamentoExit then fills in the key and the description, just as if the code had been
// typed.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaCodigoPagamento(QWidget* edit, bool estrito) {
  edit->setFocus();
  PesquisaArgs a;
  a.SQL =
      "SELECT /*PRG #6018 */ P.CODIGO \"Código\", SUBSTR(P.DESCRICAO, 1, 250) \"Descrição\" "
      "FROM KAPRO_RH.PARAMETRO_PAGAMENTO_INSS P ORDER BY P.CODIGO";
  a.ResultField = 1;
  a.DefaultField = 2;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  // An empty result means nothing was picked. In that case, or when the row is not in edit, the
  // current code stays.
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString(v.AsString());
  CodigoPagamentoExit(estrito);
}

// Completes the payment code with its key and description. With `estrito` the user is told when
// the code is unknown; without it the two fields are just cleared.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoPagamentoExit(bool estrito) {
  if (!Editando()) return;
  data::DataSet& m = *MainTable;
  const std::string codigo = Texto(m.FieldByName("CODIGO_PARAMETRO_PAG_INSS"));
  // atoi gives 0 for text that does not start with a number, so such a code is treated like an
  // empty one and no query is made. "0012" is looked up as 12.
  if (codigo.empty() || std::atoi(codigo.c_str()) == 0) return;
  bool achou = false;
  try {
    auto st = conn_.Prepare(
        "SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO FROM "
        "KAPRO_RH.PARAMETRO_PAGAMENTO_INSS WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS");
    st->SetParam("CODIGO_PARAMETRO_PAG_INSS",
                 Variant(static_cast<double>(std::atoi(codigo.c_str()))));
    st->Execute();
    achou = st->Next();
    // An unknown code sets both fields to null, so the key and description of an earlier code do
    // not remain beside the new one.
    m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").SetValue(achou ? st->Value(0) : Variant::Null());
    m.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").SetValue(achou ? st->Value(1) : Variant::Null());
  } catch (const std::exception&) {
    // A database error ends the method quietly. It must not reach the message below, which would
    // report a failed query as a code that does not exist.
    return;
  }
  if (!achou && estrito)
    ui::MessageDlg("Atenção! \nCódigo de Pagamento não localizado!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
}

// This search and psqTipoDocUnbClick use the same query and differ in the column taken: the first
// for the revenue code here, the third for the document type there.
void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick() {
  if (auto* e = findChild<QWidget*>("dbeCodReceitaUnb")) e->setFocus();
  PesquisaNoCampo(SQL_TipoDocUnb, 1, "CODIGO_RECEITA_TRIBUTO");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick() {
  if (auto* e = findChild<QWidget*>("dbeTipoDocUnb")) e->setFocus();
  PesquisaNoCampo(SQL_TipoDocUnb, 3, "TIPO_DOCUMENTO");
}

// Prepares the modality row for a launch form, with rules by bank number. Assignments tied to
// `novo` are proposals for a row being inserted; the others apply to stored rows too and replace
// what they hold. Within a bank the order counts, because later lines refine or undo earlier ones.
// Banks without a branch, and bank 237 in a layout other than CNAB 240, leave the row untouched.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaFormaLancamento(int banco,
                                                               const std::string& codigo) {
  data::DataSet& m = *MainTable;
  const bool novo = m.State() == data::DataSetState::Insert;
  auto limpa = [&m](std::initializer_list<const char*> campos) {
    for (const char* c : campos) m.FieldByName(c).Clear();
  };
  auto poe = [&m](const char* campo, const char* valor) {
    m.FieldByName(campo).SetAsString(valor);
  };
  auto semContribuinte = [&] { limpa({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"}); };
  auto em = [&codigo](std::initializer_list<const char*> codigos) {
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
  };
  // The supplier's agency and account with their check digits, cleared together so that no digit
  // is left without its number.
  const std::initializer_list<const char*> conta = {
      "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
      "DIGITO_CONTA_FORNECEDOR"};
  // A PIX transfer takes the supplier's key where the row has none, a PIX by QR code no key;
  // neither is paid to an account.
  auto pix = [&] {
    // Each of the two columns is filled separately from the supplier's record, and only where the
    // row has it empty, so a key typed by the user is kept.
    if (codigo == "45") {
      const Variant fornecedor = Titulo().FieldByName("CODIGO_FORNECEDOR").Value();
      for (const char* c : {"CHAVE_PIX", "TIPO_CHAVE"})
        if (Texto(m.FieldByName(c)).empty())
          m.FieldByName(c).SetAsString(
              BuscaValorCampo(conn_, "KAPRO_MAT.FORNECEDOR", c, "CODIGO_FORNECEDOR", "", fornecedor)
                  .AsString());
      limpa({"PIX_QRCODE"});
    }
    if (codigo == "47") limpa({"TIPO_CHAVE", "CHAVE_PIX"});
    if (em({"45", "47"})) {
      // The bank goes along with the account, for both "45" and "47", so data from an earlier
      // account form does not stay in the row.
      limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
      limpa(conta);
    }
  };
  if (banco == 356) {
    limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    // General proposals for a new row, which the form rules below may change. With a new "16", the
    // purpose goes from "20" to "22" and the person type from "F" to empty.
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("TIPO_CONTRIBUINTE", "2");
      poe("FINALIDADE_DOC", "20");
    }
    if (em({"01", "10"})) poe("CODIGO_BANCO_FORNECEDOR", "356");
    if (em({"02", "10"})) {
      poe("CONTA_CORRENTE_FORNECEDOR", "");
      poe("DIGITO_CONTA_FORNECEDOR", "");
    }
    if (em({"01", "02", "03", "10", "31", "41", "43"})) semContribuinte();
    // On a new row, PAGAMENTO_FGTS equal to 0 gives the purpose "98" and any other number gives
    // "22", in place of the "20" proposed above.
    if (codigo == "11" && novo)
      poe("FINALIDADE_DOC", Numero(m.FieldByName("PAGAMENTO_FGTS")) == 0 ? "98" : "22");
    if (em({"16", "17", "18", "22", "23", "24", "25"}) && novo) poe("FINALIDADE_DOC", "22");
    // Both values are starting points for a new row only; on a stored one the user's revenue code
    // and accumulated gross revenue are left alone.
    if (codigo == "18" && novo) {
      poe("CODIGO_RECEITA_TRIBUTO", "6106");
      m.FieldByName("VALOR_RECEITA_BRUTA_ACUMULADA").SetAsFloat(0);
    }
    // Unlike the tax forms above, these two set the purpose on stored rows as well.
    if (em({"26", "27"})) poe("FINALIDADE_DOC", "22");
    if (codigo == "27") poe("NUMERO_PARCELA_NOTIFICACAO", "5");
    if (em({"30", "31"})) poe("FINALIDADE_DOC", "98");
    // The taxes are paid for no favoured party.
    if (!em({"01", "02", "03", "10", "11", "30", "31", "41", "43"})) {
      poe("RAZAO_SOCIAL_FAVORECIDO", "");
      poe("TIPO_PESSOA_FAVORECIDO", "");
    }
  } else if (banco == 409) {
    limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("CODIGO_COMPENSACAO", "5");
    }
    if (em({"01", "02", "03", "04", "30", "31"})) semContribuinte();
    // Form "03" empties the purpose and "04" proposes "7" on a new row, so each of these forms
    // ends with its own starting value.
    if (em({"01", "02"}) && novo) poe("FINALIDADE_DOC", "2");
    if (em({"02", "03", "04"})) poe("CODIGO_BANCO_FORNECEDOR", "409");
    if (codigo == "03") poe("FINALIDADE_DOC", "");
    if (codigo == "04" && novo) poe("FINALIDADE_DOC", "7");
    if (codigo == "31") poe("FINALIDADE_DOC", "9");
    // The tax forms of this bank fix contributor type and purpose on every row, while the revenue
    // code for "05" is proposed on a new row only.
    if (em({"05", "06", "07"})) {
      poe("TIPO_CONTRIBUINTE", "1");
      poe("FINALIDADE_DOC", "6");
    }
    if (codigo == "05" && novo) poe("CODIGO_RECEITA_TRIBUTO", "6106");
  } else if (banco == 399) {
    // The page is needed because two forms below run its own field handlers after filling in the
    // bank.
    Pagina& p = *PaginaDoBanco();
    if (codigo != "34") limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (codigo == "01" && novo) poe("TIPO_CONTA", "1");
    if (codigo == "05") poe("TIPO_CONTA", "2");
    if (codigo == "34") poe("FINALIDADE_DOC", "95");
    // Read once, before the bank is filled in below, so the later test for form "30" sees the
    // state the row came in with.
    const bool semBanco = Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty();
    if (em({"01", "02", "05", "07", "34"}) && semBanco) {
      poe("CODIGO_BANCO_FORNECEDOR", "399");
      // Setting the field from code does not run its exit handler, so it is called by hand to do
      // the work that leaving the field would do.
      auto* e = dynamic_cast<ui::DBEdit*>(p.Credito->findChild<QWidget*>("dbeCodBancoFornTabHSBC"));
      if (e && e->OnExit) e->OnExit();
    }
    if (em({"30", "31"})) {
      poe("TIPO_CONTA", "1");
      poe("FINALIDADE_DOC", "1");
    }
    // Form "31" is for titles of other banks, so the bank's own number is removed and the user has
    // to give another. Form "30" is the opposite and receives 399 when it is empty.
    if (codigo == "31" && Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")) == "399")
      limpa({"CODIGO_BANCO_FORNECEDOR"});
    if (codigo == "30" && semBanco) {
      poe("CODIGO_BANCO_FORNECEDOR", "399");
      BancoTituloExit(p);
    }
  } else if (banco == 33) {
    limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    // For every form but the first of kFormasSantander, the supplier's registered bank replaces
    // the one in the row, together with its name. A supplier without a bank leaves the row as it
    // is.
    if (codigo != kFormasSantander.front().first) {
      const Variant fornecedor = BancoDoFornecedor();
      if (!fornecedor.IsNullOrEmpty()) {
        // Blanks are removed first, and a text that is not a number becomes 0.
        m.FieldByName("CODIGO_BANCO_FORNECEDOR")
            .SetAsFloat(StrToFloatDef(RetiraEspacos(fornecedor.AsString()), 0));
        const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "",
                                             m.FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
        m.FieldByName("BANCO_CREDITO").SetAsString(nome.IsNullOrEmpty() ? "" : nome.AsString());
      }
    }
    if (novo) poe("FINALIDADE_DOC", "20");
    // This form pays into an account at bank 33 only. After the supplier's bank has been copied
    // above, any other number brings the message and is then replaced by 33; the method goes on
    // without aborting.
    if (codigo == "01") {
      poe("CODIGO_COMPENSACAO", "000");
      if (Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR")) != 33) {
        ui::MessageBox(
            "Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco "
            "Santander para efetuar o pagamento!!",
            ".:: Somente Transferência Bancária ::.", ui::MsgIcon::Information);
        poe("CODIGO_BANCO_FORNECEDOR", "33");
      }
    }
    // "700" marks "DOC" in the clearing house group, the panel PaineisSantander shows for this
    // same form.
    if (codigo == "03") poe("CODIGO_COMPENSACAO", "700");
    if (codigo == "10") limpa(conta);
    // Only the account forms send the title's payment-file observation.
    if (!em({"01", "03", "05", "10", "20"}) &&
        !Texto(Titulo().FieldByName("OBSERVACAO_PAGFOR")).empty())
      ui::MessageDlg(
          "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada "
          "não permite o envio.\r\nPor Favor verificar.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  } else if (banco == 237 && leiaute_pagfor == "CNAB 240") {
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("TIPO_CONTRIBUINTE", "2");
      poe("FINALIDADE_DOC", "01");
    }
    if (codigo == "02") limpa(conta);
    pix();
    // The payment code and its key are kept for form "16" alone and cleared for all the others.
    if (codigo != "16") limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
  } else if (banco == 341) {
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("TIPO_CONTRIBUINTE", "2");
      poe("FINALIDADE_DOC", "20");
    }
    if (em({"02", "10"})) limpa(conta);
    pix();
    // Written after the PIX rules and without the test for a new row, so changing a stored row to
    // PIX also resets its purpose to "20".
    if (em({"45", "47"})) poe("FINALIDADE_DOC", "20");
    // The INSS payment code belongs to the DARF alone here.
    if (codigo != "16") limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
  }
}

// The focus goes to the branch field first; the first column of the search is then stored in
// CODIGO_FILIAL.
void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick() {
  dbeFilialCitiBank->setFocus();
  PesquisaNoCampo(SQL_FilialCitiBank, 1, "CODIGO_FILIAL");
}

// Shows the name of the branch in the row. The search query is wrapped as a subquery so that its
// quoted aliases can be selected and filtered by name. With no table or no code there is no query,
// and a code that is not found also empties the label.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit() {
  const std::string filial = MainTable ? Texto(MainTable->FieldByName("CODIGO_FILIAL")) : "";
  const Variant nome =
      filial.empty()
          ? Variant::Null()
          : conn_.SelectValue("SELECT /*PRG #6018 */ \"Filial\" FROM (" + SQL_FilialCitiBank +
                                  ") F WHERE \"Código\" = :codigo_filial",
                              {Variant(filial)});
  lblFilialCitiBank->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
}

}  // namespace kapro
