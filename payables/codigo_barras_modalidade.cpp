// Bills and taxes paid by bar code on the modality form, the boleto's cut fields and the serial
// bar-code reader.
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QGridLayout>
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

// Builds the tax tab of one bank's page and, except for banks 409 and 1, the IPVA tab after it.
// The controls bind to DS_Titulo_Modalidade, so both tabs edit the same record: ID_CONTRIBUINTE,
// for example, is reached from either one.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiTributos(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  // This suffix keeps object names apart between banks. A bank code not listed falls through to
  // "Bradesco", although later tests ask for 237 explicitly, so a new bank needs its own entry
  // here.
  const std::string s = p.Banco == 356   ? "Real"
                        : p.Banco == 409 ? "Unb"
                        : p.Banco == 341 ? "Itau"
                        : p.Banco == 1   ? "BB"
                        : p.Banco == 33  ? "Santander"
                                         : "Bradesco";
  // Makes a radio group whose captions and stored values pair up by position, so the two lists
  // must keep the same length and order. More than four items are laid out in four columns,
  // otherwise in two: the eight document kinds take four, the four service types take two.
  auto grupo = [&](const std::string& nome, const std::string& legenda, QWidget* pai,
                   const char* campo, std::vector<std::string> itens,
                   std::vector<std::string> valores) {
    auto* r = new ui::DBRadioGroup(nome, legenda, pai);
    r->SetItems(itens);
    EmColunas(r, itens.size() > 4 ? 4 : 2);
    r->Values = std::move(valores);
    r->SetDataSource(ds);
    r->SetDataField(campo);
    return r;
  };
  // The contributor's document kinds; the tax page of Unibanco, Itaú and Santander swaps CNPJ
  // and CPF.
  const std::vector<std::string> documentos = {
      "CNPJ", "CPF", "NIT / PIS / PASEP", "CEI", "NB", "Nº do Título", "DEBCAD", "REFERÊNCIA"};
  // The stored codes skip "5": the fifth caption, NB, stores "6" and the eighth, REFERÊNCIA,
  // stores "9". The position in the list is therefore not the stored value.
  const std::vector<std::string> valores = {"1", "2", "3", "4", "6", "7", "8", "9"};
  // Only the first two codes trade places, so with this list CNPJ stores "2" and CPF stores "1".
  // The IPVA tab below uses the unswapped list for every bank that has one.
  const std::vector<std::string> trocados = {"2", "1", "3", "4", "6", "7", "8", "9"};

  p.Tributo = p.SubPaginas->AddPage("TabTributo" + s, "Tributo ");
  {
    Grade g(p.Tributo);
    g.Inteira(grupo(p.Banco == 356   ? "cxDBRadioGroup1"
                    : p.Banco == 409 ? "cxDBRadioGroup8"
                    : p.Banco == 341 ? "cxDBRadioGroup9"
                                     : "rgContribuinteTributo" + s,
                    " Identificação do Contribuinte ", p.Tributo, "TIPO_CONTRIBUINTE", documentos,
                    p.Banco == 409 || p.Banco == 341 || p.Banco == 33 ? trocados : valores));
    g.Linha("lblIdContribuinte" + s, "Contribuinte",
            {Edita("dbeIdContribuinte" + s, p.Tributo, ds, "ID_CONTRIBUINTE", 18),
             Edita("dbeNomeContribuinte" + s, p.Tributo, ds, "NOME_CONTRIBUINTE", 40)});
    ui::DBEdit* receita = Edita("dbeCodReceita" + s, p.Tributo, ds, "CODIGO_RECEITA_TRIBUTO", 6);
    if (p.Banco == 409) {
      psqCodPagGPSUnb = new ui::SpeedButton("psqCodPagGPSUnb", "...", p.Tributo);
      psqCodPagGPSUnb->setToolTip("Pesquisa Código de Pagamento GPS");
      psqCodPagGPSUnb->OnClick = [this] { RunAction([this] { psqCodPagGPSUnbClick(); }); };
      // F3 in the field acts as a click on the search button, and only while that button is
      // visible, so hiding the button turns off the shortcut too.
      receita->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_F3 && psqCodPagGPSUnb->isVisible()) psqCodPagGPSUnb->Click();
      };
      g.Linha("lblCodReceita" + s, "Código Receita", {receita, psqCodPagGPSUnb});
    } else {
      g.Linha("lblCodReceita" + s, "Código Receita", {receita});
    }
    // One panel per kind of tax data, two to a line.
    auto* caixa = new QWidget(p.Tributo);
    auto* grade = new QGridLayout(caixa);
    grade->setContentsMargins(0, 0, 0, 0);
    // Counts grid cells, not panels: row is paineis / 2 and column is paineis % 2. The fourth
    // panel, with the count at 3, lands in row 1, column 1.
    int paineis = 0;
    g.Inteira(caixa);
    // Wraps the controls in a named panel, puts it in the next free cell and files it in p.Paineis
    // under its letter. A letter must be used once per page, since a second use would replace the
    // first pointer.
    auto painel = [&](char letra, const std::string& nome, const std::string& legenda,
                      std::initializer_list<QWidget*> controles) {
      auto* w = new ui::Panel(nome, caixa);
      auto* l = new QHBoxLayout;
      l->setContentsMargins(0, 0, 0, 0);
      if (!legenda.empty()) l->addWidget(ui::Caption("lbl" + nome, legenda));
      for (QWidget* c : controles) {
        // The controls were created on the tab page. As children of the panel they are shown,
        // hidden and destroyed together with it.
        c->setParent(w);
        l->addWidget(c);
      }
      l->addStretch();
      ui::SetLayout(w, l);
      p.Paineis[letra] = w;
      if (letra == 'T') {  // the service type on a line of its own
        // Rounds the count up to an even number so the wide panel starts a fresh row. With seven
        // panels placed the count goes from 7 to 8, the panel spans row 4, and the count becomes
        // 10, so the next panel opens row 5. With six placed it takes row 3 and leaves no gap.
        paineis += paineis % 2;
        grade->addWidget(w, paineis / 2, 0, 1, 2);
        paineis += 2;
      } else {
        grade->addWidget(w, paineis / 2, paineis % 2);
        ++paineis;
      }
      return w;
    };
    // The label is kept in the page record as well as placed in the panel, so its caption can be
    // reached without looking it up by name.
    p.LblExercicio =
        new ui::Label(p.Banco == 356 ? "lblExercicio" : "lblExercicio" + s, "Exercício", p.Tributo);
    painel('E', p.Banco == 356 ? "pnlDataExercicio" : "pnlDataExercicio" + s, "",
           {p.LblExercicio, Edita("dbeExercicio" + s, p.Tributo, ds, "EXERCICIO", 10)});
    painel('P', "pnlParcelaTributo" + s, "Parcela / Notificação",
           {Edita("dbeParcela" + s, p.Tributo, ds, "NUMERO_PARCELA_NOTIFICACAO", 14)});
    painel('R', "pnlReceitaTributo" + s, "Receita Bruta Acumulada",
           {Edita("dbeReceitaBruta" + s, p.Tributo, ds, "VALOR_RECEITA_BRUTA_ACUMULADA", 14)});
    painel('O', "pnlValorOutrasEntidades" + s, "Valor Outras Entidades",
           {Edita("dbeOutrasEntidades" + s, p.Tributo, ds, "VALOR_OUTRAS_ENTIDADES", 14)});
    painel('I', "pnlIeTributo" + s, "Inscrição Estadual",
           {Edita("dbeInscricao" + s, p.Tributo, ds, "INSCRICAO_ESTADUAL", 16)});
    painel('D', "pnlDividaAtivaTributo" + s, "Dívida Ativa / Etiqueta",
           {Edita("dbeDividaAtiva" + s, p.Tributo, ds, "CODIGO_DIVIDA_ATIVA", 16)});
    // Banks other than 356 and 1 get no 'F' panel, and likewise 'H', 'C', 'K' and 'N' exist only
    // for some banks. Code that uses p.Paineis has to allow for a missing letter.
    if (p.Banco == 356 || p.Banco == 1)
      painel('F', "pnlFGTS" + s, "Identificador FGTS / Lacre",
             {Edita("dbeIdFgts" + s, p.Tributo, ds, "ID_FGTS", 16),
              Edita("dbeLacre" + s, p.Tributo, ds, "NUMERO_LACRE_CONECT_SOCIAL", 9),
              Edita("dbeDigLacre" + s, p.Tributo, ds, "DIGITO_LACRE_CONECT_SOCIAL", 2)});
    if (p.Banco == 341 || p.Banco == 237) {
      const bool itau = p.Banco == 341;
      painel('H', "pnlHonorario" + s, "Valor Honorário",
             {Edita("dbeHonorario" + s, p.Tributo, ds, "VALOR_HONORARIO", 14)});
      // The INSS payment code: searched, and refused on leaving when unknown.
      ui::DBEdit* codigo =
          Edita("dbtCodigoPagamento" + s, p.Tributo, ds, "CODIGO_PARAMETRO_PAG_INSS", 6);
      codigo->OnExit = [this] { RunAction([this] { CodigoPagamentoExit(true); }); };
      auto* pesquisa = new ui::SpeedButton("psqCodigoPagamento" + s, "...", p.Tributo);
      pesquisa->setToolTip("Pesquisa Código de Pagamento");
      // The lambda holds the field pointer itself, so the same search routine serves both the Itaú
      // and the Bradesco field.
      pesquisa->OnClick = [this, codigo] {
        RunAction([this, codigo] { PesquisaCodigoPagamento(codigo, true); });
      };
      // Here F3 also requires the field to be enabled, so a locked payment code cannot be changed
      // through the search.
      codigo->OnKeyDown = [codigo, pesquisa](int& key, int) {
        if (key == Qt::Key_F3 && codigo->isEnabled() && codigo->isVisible()) pesquisa->Click();
      };
      auto* descricao = new ui::DBText("lblDescricaoPagamento" + s, p.Tributo);
      descricao->SetDataSource(ds);
      descricao->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
      painel('C', itau ? "pnlCodigoPagamento" : "pnlCodigoPagamento" + s, "Código Pagamento INSS",
             {codigo, pesquisa, descricao});
      (itau ? dbtCodigoPagamentoItau : dbtCodigoPagamentoBradesco) = codigo;
      (itau ? psqCodigoPagamentoItau : psqCodigoPagamentoBradesco) = pesquisa;
    }
    if (p.Banco == 409) {
      ui::DBEdit* tipo = Edita("dbeTipoDocUnb", p.Tributo, ds, "TIPO_DOCUMENTO", 4);
      psqTipoDocUnb = new ui::SpeedButton("psqTipoDocUnb", "...", p.Tributo);
      psqTipoDocUnb->setToolTip("Pesquisa Tipo de Documento");
      psqTipoDocUnb->OnClick = [this] { RunAction([this] { psqTipoDocUnbClick(); }); };
      tipo->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_F3 && psqTipoDocUnb->isVisible()) psqTipoDocUnb->Click();
      };
      painel('K', "pnlTipoDocumentoTribUnb", "Tipo Documento", {tipo, psqTipoDocUnb});
    }
    // Itaú's and Bradesco's service types leave the tax inquiry out.
    const bool curto = p.Banco == 341 || p.Banco == 237;
    // FINALIDADE_DOC receives the code paired with the caption, not the position. The short list
    // drops "14", so its first entry stores "22" while the first entry of the long list stores
    // "14".
    painel(
        'T', "pnlTipoServicoTributo" + s, "",
        {curto ? grupo(p.Banco == 341 ? "cxDBRadioGroup11" : "rgTipoServicoTributo" + s,
                       " Tipo de Serviço ", p.Tributo, "FINALIDADE_DOC",
                       {"Pagamento de Tributos", "Pagamento Benefícios", "Pagamentos Diversos"},
                       {"22", "90", "98"})
               : grupo(p.Banco == 356   ? "cxDBRadioGroup2"
                       : p.Banco == 409 ? "cxDBRadioGroup7"
                                        : "rgTipoServicoTributo" + s,
                       " Tipo de Serviço ", p.Tributo, "FINALIDADE_DOC",
                       {"Consulta de Tributos a pagar", "Pagamento de Contas, Tributos e Impostos",
                        "Pagamento Benefícios", "Pagamentos Diversos"},
                       {"14", "22", "90", "98"})});
    // Banco do Brasil's taxes carry no reference number.
    if (p.Banco != 1) {
      // For bank 1 neither p.Referencia nor p.LblReferencia is assigned here, so users of these
      // pointers must check them or the bank first.
      p.Referencia = Edita(p.Banco == 356 ? "dbeReferenciaTributo" : "dbeReferencia" + s, p.Tributo,
                           ds, "NUMERO_REFERENCIA_TRIBUTO", 18);
      p.LblReferencia = ui::Caption(p.Banco == 356 ? "lblReferenciaTributo" : "lblReferencia" + s,
                                    "Número Referência");
      painel('N', "pnlNumReferencia" + s, "", {p.LblReferencia, p.Referencia});
    }
    g.Fim();
  }
  // These two banks end with the tax tab alone, and p.Ipva is not assigned for them.
  if (p.Banco == 409 || p.Banco == 1) return;
  p.Ipva = p.SubPaginas->AddPage(p.Banco == 237 ? "TabIpvaBradeco" : "TabIpva" + s, "Ipva");
  Grade g(p.Ipva);
  g.Inteira(grupo(p.Banco == 356   ? "cxDBRadioGroup3"
                  : p.Banco == 341 ? "cxDBRadioGroup12"
                                   : "rgContribuinteIpva" + s,
                  " Identificação do Contribuinte ", p.Ipva, "TIPO_CONTRIBUINTE", documentos,
                  valores));
  g.Linha("lblIdContribuinteIpva" + s, "Contribuinte",
          {Edita("dbeIdContribuinteIpva" + s, p.Ipva, ds, "ID_CONTRIBUINTE", 18),
           Edita("dbeNomeContribuinteIpva" + s, p.Ipva, ds, "NOME_CONTRIBUINTE", 40)});
  g.Linha("lblRenavam" + s, "Renavam",
          {Edita("dbeRenavam" + s, p.Ipva, ds, "RENAVAM", 12), ui::Caption("lblPlaca" + s, "Placa"),
           Edita("dbePlaca" + s, p.Ipva, ds, "PLACA", 8)});
  g.Linha("lblUF" + s, "UF",
          {Edita("dbeUF" + s, p.Ipva, ds, "UNIDADE_FEDERATIVA", 3),
           ui::Caption("lblMunicipio" + s, "Município"),
           Edita("dbeMunicipio" + s, p.Ipva, ds, "CODIGO_MUNICIPIO", 8),
           ui::Caption("lblExercicioIpva" + s, "Exercício"),
           Edita("dbeExercicioIpva" + s, p.Ipva, ds, "EXERCICIO", 6)});
  std::vector<std::string> parcelas = {"Parcela Única com Desconto", "Parcela Única sem Desconto"};
  std::vector<std::string> numeros = {"1", "2"};
  // Values 1 and 2 belong to the two single-payment options, so numbered instalments are shifted
  // by two: "Parcela Nº 1" stores "3" and "Parcela Nº 6" stores "8".
  for (int i = 1; i <= 6; ++i) {
    parcelas.push_back("Parcela Nº " + std::to_string(i));
    numeros.push_back(std::to_string(i + 2));
  }
  // The DPVAT entry goes to the front of both lists at once, which keeps captions and values
  // aligned. The other stored values do not change, only their positions on screen.
  if (p.Banco == 341 || p.Banco == 237) {
    parcelas.insert(parcelas.begin(), "Pagamento de DPVAT");
    numeros.insert(numeros.begin(), "0");
  }
  auto* parcela = new ui::Panel("pnlParcelaIpva" + s, p.Ipva);
  ui::Lay(parcela,
          ui::Row({grupo(p.Banco == 356   ? "cxDBRadioGroup4"
                         : p.Banco == 341 ? "cxDBRadioGroup13"
                                          : "rgParcelaIpva" + s,
                         " Parcela ", parcela, "NUMERO_PARCELA_NOTIFICACAO", parcelas, numeros)}));
  // Only bank 356 keeps a pointer to its instalment panel; for the others the panel is reachable
  // just through its parent or its name.
  if (p.Banco == 356) p.ParcelaIpva = parcela;
  g.Inteira(parcela);
  g.Fim();
}

// Refills the in-memory grid with one row per field of the boleto, according to the bar-code type
// and the layout chosen on the page. Without a page or a type the current grid is left as it is.
void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCampoBoleto() {
  Pagina* p = PaginaDoBanco();
  if (!p || Texto(MainTable->FieldByName("ID_TIPO_CODBAR")).empty()) return;
  const std::vector<pagar::LinhaGradeBoleto> linhas =
      pagar::LinhasGradeBoleto(conn_, *MainTable, Numero(MainTable->FieldByName("ID_TIPO_CODBAR")),
                               p->TipoLayout->ItemIndex());
  // The old rows go before the emptiness test, so a layout without fields leaves the grid closed,
  // and SetaValorCampoBoleto then does nothing.
  Q_Grid.Close();
  if (linhas.empty()) return;
  // The handlers must be off while the rows are loaded. From a previous run BeforeInsert would
  // abort the first Append, and the scroll events would write half-loaded rows back to the record.
  Q_Grid.BeforeInsert = nullptr;
  Q_Grid.BeforeScroll = nullptr;
  Q_Grid.AfterScroll = nullptr;
  Q_Grid.CreateDataSet();
  for (const pagar::LinhaGradeBoleto& l : linhas) {
    Q_Grid.Append();
    Q_Grid.FieldByName("DESCRICAO_CAMPO").SetAsString(l.Descricao);
    Q_Grid.FieldByName("VALOR_CAMPO").SetAsString(l.Valor);
    Q_Grid.FieldByName("NOME_CAMPO").SetAsString(l.NomeCampo);
    Q_Grid.Post();
  }
  Q_Grid.First();
  // Set only after loading and after First: from here on the user can edit the rows but not add
  // any, and moving between rows saves values to the record.
  Q_Grid.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_Grid.BeforeScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };
  Q_Grid.AfterScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };
}

// Copies grid values into the fields of MainTable named by NOME_CAMPO. With false it takes the
// current row only, which is how the scroll events use it; with true it walks the whole grid. Rows
// without a field name are skipped, and nothing happens unless the record is being edited.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos) {
  if (!Editando() || !Q_Grid.Active() || Q_Grid.IsEmpty()) return;
  auto grava = [this] {
    const std::string nome = Q_Grid.FieldByName("NOME_CAMPO").AsString();
    if (!nome.empty())
      pagar::GravaValorGrade(*MainTable, nome, Q_Grid.FieldByName("VALOR_CAMPO").AsString());
  };
  if (!todosCampos) {
    grava();
    return;
  }
  // The walk itself scrolls, so the handlers are set aside to keep each step from saving rows a
  // second and third time. They return only after the cursor is back on its original row.
  const auto antes = std::move(Q_Grid.AfterScroll);
  const auto antesScroll = std::move(Q_Grid.BeforeScroll);
  Q_Grid.AfterScroll = nullptr;
  Q_Grid.BeforeScroll = nullptr;
  const int atual = Q_Grid.RecNo();
  for (Q_Grid.First(); !Q_Grid.Eof(); Q_Grid.Next()) grava();
  Q_Grid.SetRecNo(atual);
  Q_Grid.AfterScroll = antes;
  Q_Grid.BeforeScroll = antesScroll;
}

// Cuts the bar code typed or read on the page into the record's fields, then rebuilds the grid
// from the record. An empty text or a lone "!" counts as no code and leaves everything untouched.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto() {
  Pagina* p = PaginaDoBanco();
  if (!p || !Editando()) return;
  // The code comes from the control, not from a field, which is why the serial reader only has to
  // set the control's text. The trimmed copy below serves the test alone; the cut receives the
  // text as it stands.
  const std::string codigo = p->CodBar->Text();
  // Citibank's page judges the text without its surrounding spaces.
  const std::string teste = p->Banco == 745 ? RetiraEspacos(codigo) : codigo;
  if (teste.empty() || teste == "!") return;
  const double tipo = Numero(MainTable->FieldByName("ID_TIPO_CODBAR"));
  const std::vector<pagar::EntradaCodBar> entradas =
      pagar::EntradasCodBar(conn_, tipo, p->TipoLayout->ItemIndex());
  pagar::Rejeicao r;
  try {
    r = pagar::CortaCodigoBoleto(*MainTable, codigo, entradas);
  } catch (...) {
    // The grid is rebuilt on this path too, so that it shows what the record holds after the
    // interrupted cut, and the error then continues to the caller.
    MontaGridCampoBoleto();
    throw;
  }
  MontaGridCampoBoleto();
  // The grid has already been refreshed when the message appears. Abort then stops the action that
  // led here, such as leaving the field.
  if (r) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

// Issue date of the bill, or zero when it is blank. Decoding and the due-date lock both use it, so
// they judge a code against the same date.
TDateTime TF_Titulo_Pagar_Detalhe_Modalidade::EmissaoTitulo() {
  const Variant emissao = Titulo().FieldByName("DATA_EMISSAO").Value();
  return emissao.IsNullOrEmpty() ? TDateTime(0) : emissao.AsDateTime();
}

// Decodes the bar code of a bill or tax and spreads the result over the due date, the four
// typed-line blocks, the full line and the amount. The decoder fills a local structure, so a
// rejected code changes none of those fields.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarContasExit(Pagina& p) {
  if (!Editando()) return;
  // Pushes the typed text into the field first, because the code is read from the field and would
  // otherwise be the previous one.
  p.CodBarContas->UpdateRecord();
  const std::string codigo = Texto(MainTable->FieldByName("CODIGO_BARRA_BOLETO"));
  if (codigo.empty()) return;
  pagar::TCodBarFEBRABAN c;
  if (const pagar::Rejeicao r = pagar::DecodificaCodBarFEBRABAN(codigo, EmissaoTitulo(), c)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    p.CodBarContas->setFocus();
    Abort();
  }
  data::DataSet& m = *MainTable;
  // A zero date means the code carries no due date. The date already in the record then stays, and
  // the due-date control below is left open for typing.
  if (c.DataVencimento.Value != 0)
    m.FieldByName("DATA_VENCIMENTO_BOLETO").SetAsDateTime(c.DataVencimento);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO1").SetAsString(c.linhaDigitavelBloco1);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO2").SetAsString(c.linhaDigitavelBloco2);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO3").SetAsString(c.linhaDigitavelBloco3);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO4").SetAsString(c.linhaDigitavelBloco4);
  m.FieldByName("LINHA_DIGITAVEL_BOLETO").SetAsString(pagar::LinhaDigitavel(c));
  m.FieldByName("VALOR").SetAsFloat(c.Valor);
  if (p.Banco == 33) m.FieldByName("VALOR_DOCUMENTO").SetAsFloat(c.Valor);
  p.VencimentoContas->setReadOnly(c.DataVencimento.Value != 0);
}

// Checks one block of the typed line as the user leaves it and, when the blocks yield a code,
// carries on as if that bar code had been entered. It acts only with the second layout option
// selected, index 1.
void TF_Titulo_Pagar_Detalhe_Modalidade::BlocoLinhaExit(Pagina& p, ui::DBEdit* bloco) {
  if (!Editando() || p.TipoLayoutContas->ItemIndex() != 1) return;
  bloco->UpdateRecord();
  const std::string texto = bloco->Text();
  if (texto.empty()) return;
  // Sofisa and Banrisul send the focus back elsewhere.
  const bool outro = p.Banco == 637 || p.Banco == 41;
  const std::string b1 = p.Blocos[0]->Text();
  // Each block is checked together with block 1. The kind of rejection is recognised by words
  // inside its message, so rewording those messages changes the icon and where the focus goes.
  if (const pagar::Rejeicao r = pagar::ChecaBlocoLinhaDigitavel(texto, b1)) {
    const bool digito = r->find("Verificardo") != std::string::npos;
    const bool primeiro = r->find("Bloco 1") != std::string::npos;
    ui::MessageDlg(*r, digito ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    (outro && primeiro ? static_cast<QWidget*>(p.CodBarContas)
     : outro && digito ? static_cast<QWidget*>(p.Blocos[0])
                       : static_cast<QWidget*>(bloco))
        ->setFocus();
    Abort();
  }
  const std::string codigo = pagar::CodigoDosBlocos(p.Blocos[0]->Text(), p.Blocos[1]->Text(),
                                                    p.Blocos[2]->Text(), p.Blocos[3]->Text());
  // When the blocks do not yet give a code the stored bar code is left alone, so the blocks can be
  // filled one at a time.
  if (codigo.empty()) return;
  MainTable->FieldByName("CODIGO_BARRA_BOLETO").SetAsString(codigo);
  // The control must be set as well as the field: CodBarContasExit begins by writing the control's
  // text into the field, and an old text there would overwrite the new code.
  p.CodBarContas->SetText(codigo);
  CodBarContasExit(p);
}

// Decides which side is typed: "B" opens the bar code and locks the blocks, while any other value,
// blank included, does the reverse. The amount stays locked in both cases, since it comes from the
// decoded code.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLayoutCtaTri(const std::string& layout) {
  Pagina* p = PaginaDoBanco();
  if (!p || !p->Contas) return;
  const bool linha = layout != "B";
  for (ui::DBEdit* b : p->Blocos) b->setReadOnly(!linha);
  p->CodBarContas->setReadOnly(linha);
  // Worked out again from the stored code, so the due date follows the same rule as in
  // CodBarContasExit even when no code has just been typed.
  p->VencimentoContas->setReadOnly(pagar::PossuiVencimentoCodigoBarra(
      Texto(MainTable->FieldByName("CODIGO_BARRA_BOLETO")), EmissaoTitulo()));
  p->ValorContas->setReadOnly(true);
}

// Reopens the serial reader with the settings stored for the current company and this workstation;
// a blank company counts as 0. It closes the port first so that the new settings start from a
// closed connection.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreLeitorCodBar() {
  try {
    ComPortLeitor.Fecha();
    const Variant empresa = EmpresaAtual(conn_);
    const ConfiguracaoLeitor c =
        LeConfiguracaoLeitor(conn_, empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat(), NomeEstacao());
    // A station without stored settings is taken as having no reader: the port stays closed and no
    // message appears.
    if (!c.Existe) return;
    // A failed opening is turned into an exception so that it ends in the same message as an error
    // while reading the settings.
    if (!ComPortLeitor.Abre(c)) throw Exception(ComPortLeitor.Porta().errorString().toStdString());
  } catch (const std::exception&) {
    ui::MessageDlg(
        "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
        "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

// Takes one reading from the serial reader and puts it in the bar-code control that suits the bank
// and payment method. It does not decode; that is left to CodBarContasExit and
// SetarCodBarraBoleto.
void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(const std::string& pacote) {
  std::string s = pacote;
  // Counts spaces and control characters as blank, so a reading of "123" followed by carriage
  // return and line feed becomes "123". Taking the byte as unsigned keeps values above 127 from
  // looking negative and being stripped.
  auto branco = [](unsigned char c) { return c <= ' ' || c == 0x7f; };
  while (!s.empty() && branco(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && branco(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!MainTable) return;
  const int banco = static_cast<int>(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")));
  const bool contas = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO")) == "11";
  Pagina* p = PaginaDoBanco();
  // The first set lists banks whose bills go to a separate control, the second those that accept
  // the reader at all. Bank 341 with method "11" is only in the second, so its reading goes to the
  // ordinary boleto control.
  static const std::set<int> comContas = {33, 41, 237, 637, 756};
  static const std::set<int> comLeitor = {1, 33, 41, 237, 341, 356, 399, 409, 637, 745, 756};
  if (!p || !comLeitor.count(banco)) {
    ui::MessageDlg("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  if (contas && comContas.count(banco) && p->CodBarContas) {
    // As if typed: the column takes it.
    p->CodBarContas->SetText(s);
    // The control accepts the text even outside editing, but the record is written only while it
    // is being edited.
    if (Editando()) MainTable->FieldByName("CODIGO_BARRA_BOLETO").SetAsString(s);
  } else
    p->CodBar->SetText(s);
}

// Dialog for the serial settings of the reader. It works on the caller's port by reference, so the
// port must outlive it, and it starts from the port's present settings rather than the stored
// ones.
TF_Configura_Leitor::TF_Configura_Leitor(QSerialPort& porta, QWidget* owner)
    : TF_Global_Form(owner), porta_(porta) {
  setObjectName("F_Configura_Leitor");
  SetCaption("Leitor CodBar");
  resize(340, 240);
  edtPorta = new ui::Edit("edtPorta", Client());
  edtPorta->SetText(porta_.portName().toStdString());
  auto lista = [this](const char* nome, const std::vector<std::string>& itens,
                      const std::string& atual) {
    auto* c = new ui::ComboBox(nome, Client());
    c->SetItems(itens);
    c->setCurrentText(QString::fromStdString(atual));
    return c;
  };
  cbVelocidade = lista("cbVelocidade", {"2400", "4800", "9600", "14400", "19200", "38400"},
                       std::to_string(porta_.baudRate()));
  cbBitsDados = lista("cbBitsDados", {"5", "6", "7", "8"}, std::to_string(porta_.dataBits()));
  cbBitsParada = lista("cbBitsParada", {"1", "1.5", "2"},
                       porta_.stopBits() == QSerialPort::OneStop          ? "1"
                       : porta_.stopBits() == QSerialPort::OneAndHalfStop ? "1.5"
                                                                          : "2");
  // The captions are also the values: B_OKClick hands the chosen text to LeitorSerial::Configura,
  // so changing a word here changes what that routine receives. The same holds for flow control.
  cbParidade = lista("cbParidade", {"Nenhum", "Par", "Ímpar", "Marca", "Espaço"},
                     porta_.parity() == QSerialPort::NoParity     ? "Nenhum"
                     : porta_.parity() == QSerialPort::EvenParity ? "Par"
                     : porta_.parity() == QSerialPort::OddParity  ? "Ímpar"
                     : porta_.parity() == QSerialPort::MarkParity ? "Marca"
                                                                  : "Espaço");
  cbControleFluxo = lista("cbControleFluxo", {"Nenhum", "Hardware", "Software"},
                          porta_.flowControl() == QSerialPort::HardwareControl   ? "Hardware"
                          : porta_.flowControl() == QSerialPort::SoftwareControl ? "Software"
                                                                                 : "Nenhum");
  B_OK = new ui::SpeedButton("B_OK", "&OK", Client());
  B_Cancela = new ui::SpeedButton("B_Cancela", "&Cancela", Client());
  B_OK->OnClick = [this] { RunAction([this] { B_OKClick(); }); };
  // Cancelling only closes the dialog. The port is untouched, because the choices are read solely
  // in B_OKClick.
  B_Cancela->OnClick = [this] { Close(); };
  ui::Lay(Client(), ui::Column({ui::Fields({{"lblPorta", "Porta", {ui::Chars(edtPorta, 16)}},
                                            {"lblVelocidade", "Bits por segundo", {cbVelocidade}},
                                            {"lblBitsDados", "Bits de dados", {cbBitsDados}},
                                            {"lblBitsParada", "Bits de parada", {cbBitsParada}},
                                            {"lblParidade", "Paridade", {cbParidade}},
                                            {"lblFluxo", "Controle de fluxo", {cbControleFluxo}}}),
                                ui::Row({ui::Stretch(), B_OK, B_Cancela})}));
}

// Gathers the choices into a ConfiguracaoLeitor and applies it to the port. Nothing is saved to
// the database here.
void TF_Configura_Leitor::B_OKClick() {
  ConfiguracaoLeitor c;
  c.Porta = edtPorta->Text();
  c.BitsSegundo = Variant(static_cast<int64_t>(std::stoi(cbVelocidade->Text())));
  c.BitsDados = Variant(static_cast<int64_t>(std::stoi(cbBitsDados->Text())));
  // "1.5" is matched as text because std::stod follows the C locale in force: where the decimal
  // separator is a comma it would stop at the point and return 1.
  c.BitsParada = Variant(cbBitsParada->Text() == "1.5" ? 1.5 : std::stod(cbBitsParada->Text()));
  c.Paridade = cbParidade->Text();
  c.ControleFluxo = cbControleFluxo->Text();
  LeitorSerial::Configura(porta_, c);
  Close();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick() {
  // The dialog's settings serve this showing only: the next one applies the stored row again.
  try {
    // The port is released before the dialog changes it, and no readings arrive while the dialog
    // is open.
    if (ComPortLeitor.Aberto()) ComPortLeitor.Fecha();
    TF_Configura_Leitor dialogo(ComPortLeitor.Porta(), this);
    dialogo.ShowModal();
    // ShowModal returns once the dialog is closed, by either button. The port is then opened with
    // whatever settings it now holds, so after a cancel it reopens as it was.
    if (!ComPortLeitor.Aberto()) ComPortLeitor.AbreComoEsta();
  } catch (const std::exception&) {
  }
}

}  // namespace kapro
