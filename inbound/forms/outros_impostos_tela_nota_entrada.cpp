// The inbound invoice's taxes page: the nature its ICMS/IPI lines are shown for, the lines
// typed for it, and " Outros Impostos ".
#include <QAbstractItemView>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/outros_impostos_nota_entrada.h"
#include "platform/ui/dialogs.h"

namespace kapro {
namespace {

using entrada::tela::Num;

// A line the generation made (a null origin counts as such).
bool Automatica(const data::DataSet& q) {
  const std::string o = q.FieldByName("ORIGEM").AsString();
  // An origin of "M", which both AfterInsert handlers here write, gives false.
  // HabilitaOutrosImpostos relies on this to keep generated lines from being changed or deleted.
  return o.empty() || o == "A";
}

}  // namespace

// Sets up the query, events, entry form and buttons of the other taxes. Changes stay in the
// dataset's cache until they are applied through Upd_Outra_Tributacao. The table is the same one
// Q_Grid_Tributacao writes to, so the two share its key sequence.
void TF_Nota_Entrada_Detalhe_Novo::PreparaOutrosImpostos() {
  Q_Outra_Tributacao.SetConnection(&conn_);
  Q_Outra_Tributacao.SQL.SetText(entrada::kSqlOutraTributacao);
  Q_Outra_Tributacao.SetCachedUpdates(true);
  Q_Outra_Tributacao.SetUpdateObject(&Upd_Outra_Tributacao);
  // A typed line is stored as typed ('M'), so the generation never takes it for its own.
  entrada::ComandosTabela(
      Upd_Outra_Tributacao, "KAPRO_MAT.TRIBUTACAO_ENTRADA", "SEQUENCIAL_TRIBUTACAO_ENTRADA",
      {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_TIPO_IMPOSTO", "CODIGO_TIPO_TRIBUTACAO", "BASE_CALCULO",
       "ALIQUOTA", "IMPOSTO_CREDITADO", "CODIGO_NATUREZA_OPERACAO", "DESTACADO",
       "ID_TIPO_RETENCAO_IRRF", "LIBERADO_IMPOSTO_CREDITADO", "ORIGEM"});
  // These columns are not among those the commands above write, so they are taken out of the
  // updates on each open.
  Q_Outra_Tributacao.AfterOpen = [](data::DataSet& q) {
    for (const char* c :
         {"CODIGO_RETENCAO", "DESCRICAO_CODIGO_RETENCAO", "NOME_IMPOSTO", "RETENCAO_FONTE",
          "BASE_CALCULO_CUMULATIVA", "TIPO_ALIQUOTA_IMP_RETENCAO"})
      q.FieldByName(c).ProviderFlags = 0;
  };
  // Starts a typed line with its key, its invoice and origin "M". If the invoice has no tax line
  // yet, MIN returns null and the nature starts empty.
  Q_Outra_Tributacao.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_TRIBUTACAO_ENTRADA"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    // Type 1 is the one PreparaTributacao shows as "Tributado".
    q.FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(1);
    // The nature the taxes page shows: the first of the invoice's tax lines.
    q.FieldByName("CODIGO_NATUREZA_OPERACAO")
        .SetValue(conn_.SelectValue("SELECT MIN(CODIGO_NATUREZA_OPERACAO) FROM "
                                    "KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
                                    ":N",
                                    {Variant(Nota())}));
    q.FieldByName("DESTACADO").SetAsFloat(1);
    q.FieldByName("LIBERADO_IMPOSTO_CREDITADO").SetAsFloat(0);
    q.FieldByName("ORIGEM").SetAsString("M");
  };
  // Checks the line before it is posted. On a refusal, controle holds the name of the widget
  // concerned, which gets the focus if it exists and is enabled.
  Q_Outra_Tributacao.BeforePost = [this](data::DataSet& q) {
    const std::string pais = entrada::CodigoPaisEmpresa(
        conn_, lista_.Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA").Value());
    std::string controle;
    try {
      entrada::ChecaOutroImposto(conn_, q, lista_.Q_Nota_Entrada, pais, &controle);
    } catch (const entrada::ERecusaNota& e) {
      // The handler is set before the entry form is created further down, hence the test for null.
      if (F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo != nullptr)
        if (auto* w = F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->findChild<QWidget*>(
                QString::fromStdString(controle)))
          if (w->isEnabled()) w->setFocus();
      entrada::tela::Recusa(e);
    }
    // Blank amounts become 0 only after the check, so the check still sees which ones were left
    // empty.
    for (const char* c : {"BASE_CALCULO", "ALIQUOTA", "IMPOSTO_CREDITADO"})
      if (q.FieldByName(c).IsNull()) q.FieldByName(c).SetAsFloat(0);
  };
  // The buttons depend on the origin of the current line, so they are set again whenever the
  // cursor moves.
  Q_Outra_Tributacao.AfterScroll = [this](data::DataSet&) { HabilitaOutrosImpostos(); };
  F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo = new TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(
      conn_, DS_Outra_Tributacao, lista_.Q_Nota_Entrada, nullptr);
  // The items' own taxes are generated again in the save's transaction.
  F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->OnCommit = [this](bool excluindo) {
    // A save generates the item taxes again; a deletion does not.
    if (!excluindo)
      conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:N); END;",
                    {Variant(Nota())});
  };
  b_exclui_tributacao->OnClick = [this] { RunAction([this] { b_exclui_tributacaoClick(); }); };
  b_add_tributacao->OnClick = [this] { RunAction([this] { b_add_tributacaoClick(); }); };
  b_modifica_tributacao->OnClick = [this] { RunAction([this] { b_modifica_tributacaoClick(); }); };
  b_del_tributacao->OnClick = [this] { RunAction([this] { b_del_tributacaoClick(); }); };
  // The double click calls the handler directly, not through the button, so the handler itself
  // tests whether the button is enabled.
  view_OutrosImpostos->OnDblClick = [this] { RunAction([this] { b_modifica_tributacaoClick(); }); };
  Edit1->OnExit = [this] { RunAction([this] { Edit1Exit(); }); };
  Edit1->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    // Setting the key to 0 marks F3 as used before the search opens.
    key = 0;
    SpeedButton1->OnClick();
  };
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  // A clicked line shows its nature; the grids stay as they are.
  QObject::connect(grd_Tributacao, &QAbstractItemView::clicked, this, [this] {
    if (Q_Grid_Tributacao.IsEmpty()) return;
    const data::Field& f = Q_Grid_Tributacao.FieldByName("CODIGO_NATUREZA_OPERACAO");
    // An empty or non-numeric box leaves 0 here, so a line with another nature is still shown.
    double digitada = 0;
    TryStrToFloat(RetiraEspacos(Edit1->Text()), digitada);
    // When the box already holds the line's nature, the name lookup is spared.
    if (f.IsNull() || f.AsFloat() == digitada) return;
    // The format drops empty decimals: 1102 is written as "1102".
    Edit1->SetText(FormatFloat("0.#", f.AsFloat()));
    Label32->setText(
        QString::fromStdString(BuscaValorCampo(conn_, "KAPRO_MAT.Natureza_Operacao", "Nome",
                                               "Codigo_Natureza_Operacao", "", f.Value())
                                   .AsString()));
  });
}

// Sets up the ICMS/IPI lines. The nature shown on the page, not one typed in the line, is what a
// posted line receives, so the handlers below read Edit1 and Label32.
void TF_Nota_Entrada_Detalhe_Novo::PreparaTributacao() {
  Q_Grid_Tributacao.SetCachedUpdates(true);
  Q_Grid_Tributacao.SetUpdateObject(&UpdateSQL1);
  entrada::ComandosTabela(
      UpdateSQL1, "KAPRO_MAT.TRIBUTACAO_ENTRADA", "SEQUENCIAL_TRIBUTACAO_ENTRADA",
      {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_TIPO_IMPOSTO", "CODIGO_TIPO_TRIBUTACAO",
       "CODIGO_NATUREZA_OPERACAO", "BASE_CALCULO", "ALIQUOTA", "IMPOSTO_CREDITADO", "OBSERVACOES",
       "REDUCAO_BASE_ICMS", "IMPOSTO_CALCULADO", "ID_TRIBUTACAO_BASE", "ALIQUOTA_ICMS_CORRESP",
       "ORIGEM"});
  // FRETE is set on each open, so the several places that reopen this query pass just the invoice
  // number.
  Q_Grid_Tributacao.BeforeOpen = [this](data::DataSet&) {
    Q_Grid_Tributacao.ParamByName("FRETE").SetAsFloat(
        Num(lista_.Q_Nota_Entrada.FieldByName("EH_FRETE")));
  };
  // Texts shown beside the codes are not columns the commands write, so they stay out of the
  // updates.
  Q_Grid_Tributacao.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"IMPOSTO", "TRIBUTACAO", "DESCRICAO_NATUREZA_OPERACAO"})
      q.FieldByName(c).ProviderFlags = 0;
  };
  Q_Grid_Tributacao.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_TRIBUTACAO_ENTRADA"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    // The amounts start at 0 rather than null. The nature is left for BeforePost.
    for (const char* c : {"IMPOSTO_CREDITADO", "ALIQUOTA", "BASE_CALCULO", "REDUCAO_BASE_ICMS",
                          "IMPOSTO_CALCULADO"})
      q.FieldByName(c).SetAsFloat(0);
    q.FieldByName("ORIGEM").SetAsString("M");
  };
  // The remark of the line's nature, tax and kind.
  auto observacao = [this] {
    double natureza = 0;
    TryStrToFloat(RetiraEspacos(Edit1->Text()), natureza);
    return entrada::Observacao_Imposto(conn_, natureza,
                                       Num(Q_Grid_Tributacao.FieldByName("CODIGO_TIPO_IMPOSTO")),
                                       Num(Q_Grid_Tributacao.FieldByName("CODIGO_TIPO_TRIBUTACAO")),
                                       lista_.Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA").Value());
  };
  Q_Grid_Tributacao.BeforePost = [this, observacao](data::DataSet& q) {
    double natureza = 0;
    TryStrToFloat(RetiraEspacos(Edit1->Text()), natureza);
    // This overwrites whatever nature the line had, on an insert and on a change alike.
    q.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(natureza);
    q.FieldByName("DESCRICAO_NATUREZA_OPERACAO").SetAsString(Label32->text().toStdString());
    static const char* const kTipos[] = {"Tributado", "Isentas", "Outras", "Diferença"};
    const double tipo = Num(q.FieldByName("CODIGO_TIPO_TRIBUTACAO"));
    // Types 1 to 4 map to positions 0 to 3, so 3 shows "Outras". Outside that range the text is
    // left as it is, which also keeps the index within the array.
    if (tipo >= 1 && tipo <= 4)
      q.FieldByName("TRIBUTACAO").SetAsString(kTipos[static_cast<int>(tipo) - 1]);
    // A remark is proposed only for a new line that has none. A user who blanks it on an existing
    // line keeps it blank.
    if (q.FieldByName("OBSERVACOES").IsNull() && q.State() == data::DataSetState::Insert)
      q.FieldByName("OBSERVACOES").SetAsString(observacao());
  };
  F_Nota_Entrada_Detalhe_Tributacao_Novo = new TF_Nota_Entrada_Detalhe_Tributacao_Novo(
      DS_Grid_Tributacao, lista_.Q_Nota_Entrada, nullptr);
  F_Nota_Entrada_Detalhe_Tributacao_Novo->Observacao = observacao;
  b_adiciona_tributacao->OnClick = [this] { RunAction([this] { b_adiciona_tributacaoClick(); }); };
  grd_Tributacao->Popup = new ui::PopupMenu("PopupMenuTributacao", this);
  grd_Tributacao->Popup->Add("MenuItemAdicionaTributacao", "Adiciona", QKeySequence(Qt::Key_Insert),
                             [this] {
                               // The menu entry can be chosen whatever the button's state, so that
                               // state is checked here.
                               if (b_adiciona_tributacao->isEnabled())
                                 b_adiciona_tributacao->Click();
                             });
  grd_Tributacao->Popup->Add("MenuItemExcluiTributacao", "Exclui",
                             QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] {
                               if (b_exclui_tributacao->isEnabled()) b_exclui_tributacao->Click();
                             });
}

void TF_Nota_Entrada_Detalhe_Novo::b_adiciona_tributacaoClick() {
  // A line takes its nature from this box when it is posted, so adding cannot start without one. A
  // box holding only spaces counts as empty.
  if (RetiraEspacos(Edit1->Text()).empty()) {
    ui::MessageDlg("Informe a Natureza de Operação!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Edit1->setFocus();
    return;
  }
  // The invoice is stored before a line that refers to it is typed.
  GravaEAltera();
  F_Nota_Entrada_Detalhe_Tributacao_Novo->rtipoimposto->setEnabled(true);
  F_Nota_Entrada_Detalhe_Tributacao_Novo->PnlTributacao->setVisible(true);
  F_Nota_Entrada_Detalhe_Tributacao_Novo->NovoRegistro(Q_Grid_Tributacao);
  PageControl1Change();
}

// Reads both grids again and then puts the first line's nature in the box, even if another was
// typed there. Edit1Exit follows to check that nature, show its name and open the ICMS/IPI lines
// once more.
void TF_Nota_Entrada_Detalhe_Novo::CarregaTributacao() {
  const std::string natureza = RetiraEspacos(Edit1->Text());
  if (natureza.empty()) return;
  Q_Grid_Tributacao.Close();
  Q_Grid_Tributacao.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Grid_Tributacao.Open();
  AbreOutrosImpostos();
  // With no line there is no nature to take over, so the typed one stays and only the generate
  // button is updated.
  if (Q_Grid_Tributacao.IsEmpty()) {
    HabilitaProcessar();
    return;
  }
  Edit1->SetText(
      FormatFloat("0.#", Num(Q_Grid_Tributacao.FieldByName("CODIGO_NATUREZA_OPERACAO"))));
  Edit1Exit();
}

// Generation needs a nature other than blank or "0" and an invoice in none of the situations F, C,
// R and O.
void TF_Nota_Entrada_Detalhe_Novo::HabilitaProcessar() {
  const std::string natureza = RetiraEspacos(Edit1->Text());
  const std::string s = lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString();
  b_gera_tributacao->setEnabled(!natureza.empty() && natureza != "0" && s != "F" && s != "C" &&
                                s != "R" && s != "O");
}

// Checks the nature in the box, shows its name and reopens the ICMS/IPI lines. The generate button
// is set first, so it is right even when the nature is then refused or the box is empty.
void TF_Nota_Entrada_Detalhe_Novo::Edit1Exit() {
  HabilitaProcessar();
  const std::string texto = RetiraEspacos(Edit1->Text());
  if (texto.empty()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  double codigo = 0;
  // Text that is not a number leaves 0, which is then looked up like a typed code.
  TryStrToFloat(texto, codigo);
  auto campo = [&](const char* coluna) {
    return BuscaValorCampo(conn_, "KAPRO_MAT.NATUREZA_OPERACAO", coluna, "CODIGO_NATUREZA_OPERACAO",
                           "", Variant(codigo));
  };
  const Variant nome = campo("NOME");
  // Existence is judged by the key column, so a nature whose name is null is not mistaken for a
  // missing one.
  const bool existe = !campo("CODIGO_NATUREZA_OPERACAO").IsNull();
  const std::string tipo = campo("TIPO_NATUREZA").AsString();
  // Shows the message and sets encontrouDivergencia. It aborts only when the box can take the
  // focus; with the box hidden or disabled it returns, and the grid is still reopened.
  auto recusa = [this](const char* mensagem) {
    ui::MessageDlg(mensagem, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    encontrouDivergencia = true;
    if (Edit1->isVisible() && Edit1->isEnabled()) {
      Edit1->setFocus();
      Abort();
    }
  };
  if (!existe) {
    recusa("CFOP inexistente !");
  } else {
    // The check against the two states is left out for freight invoices and when the configured
    // country code is 5860.
    if (Num(n.FieldByName("EH_FRETE")) == 0 &&
        LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA").AsString() != "5860")
      switch (entrada::NaturezaForaDosEstados(tipo, n.FieldByName("UF_EMPRESA").AsString(),
                                              n.FieldByName("UF_CLIENTE_FORNECEDOR").AsString())) {
        case 'D':
          recusa("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!");
          break;
        case 'E':
          recusa("Não pode utilizar esta CFOP, pois não é Exportação/Importação !");
          break;
        case 'F':
          recusa("Não pode utilizar esta CFOP, pois não é Fora do Estado!");
          break;
        default:
          break;
      }
    Label32->setText(QString::fromStdString(nome.AsString()));
  }
  Q_Grid_Tributacao.Close();
  Q_Grid_Tributacao.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Grid_Tributacao.Open();
}

// Offers the inbound natures that suit the invoice and handles the chosen one as if it had been
// typed.
void TF_Nota_Entrada_Detalhe_Novo::SpeedButton1Click() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  Edit1->setFocus();
  std::string sql =
      "SELECT NOME \"Descrição\", CODIGO_NATUREZA_OPERACAO \"Código\" FROM "
      "KAPRO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E'";
  // A freight invoice lists the inbound natures without this filter. Otherwise the two states
  // decide: SP and SP give 'DE', SP and EX give 'EI', SP and RJ give 'FE'. Equality is tested
  // first.
  if (Num(n.FieldByName("EH_FRETE")) != 1) {
    const std::string empresa = n.FieldByName("UF_EMPRESA").AsString(),
                      fornecedor = n.FieldByName("UF_CLIENTE_FORNECEDOR").AsString();
    sql += empresa == fornecedor ? " AND TIPO_NATUREZA = 'DE'"
           : fornecedor == "EX"  ? " AND TIPO_NATUREZA = 'EI'"
                                 : " AND TIPO_NATUREZA = 'FE'";
  }
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant codigo = pesquisa.Open({.SQL = sql + " ORDER BY NOME",
                                        .ResultField = 2,
                                        .DefaultField = 1,
                                        .DefaultOperator = 1,
                                        .Style = pgWordSearch,
                                        .OrderField = {}});
  // A search closed without a choice leaves the box and the grids as they were.
  if (codigo.IsNullOrEmpty()) return;
  Edit1->SetText(FormatFloat("0.#", codigo.AsFloat()));
  // The chosen code goes through the same checks as a typed one.
  Edit1Exit();
}

// Reads the other taxes again with all three parameters set while the query is closed.
void TF_Nota_Entrada_Detalhe_Novo::AbreOutrosImpostos() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  Q_Outra_Tributacao.Close();
  Q_Outra_Tributacao.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Outra_Tributacao.ParamByName("CODIGO_PAIS")
      .SetAsString(entrada::CodigoPaisEmpresa(conn_, n.FieldByName("CODIGO_EMPRESA").Value()));
  Q_Outra_Tributacao.ParamByName("FRETE").SetAsFloat(Num(n.FieldByName("EH_FRETE")));
  Q_Outra_Tributacao.Open();
  // Called directly so that an empty result, which has no row to move to, also turns the buttons
  // off.
  HabilitaOutrosImpostos();
}

// Shows the taxes of the invoice from the start: generates them if there are none, picks the
// nature and loads both grids.
void TF_Nota_Entrada_Detalhe_Novo::EntraImpostos() {
  // Generation runs only on a count of 0, so an invoice that already has tax lines, typed ones
  // included, keeps them as they are.
  if (conn_
          .SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = :N",
                       {Variant(Nota())})
          .AsInteger() == 0) {
    db::Transaction t(conn_);
    conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:N); END;",
                  {Variant(Nota())});
    // An exception in the package call skips this commit.
    t.Commit();
  }
  // The natures of the invoice's tax lines; the page shows the first.
  const Variant primeira = conn_.SelectValue(
      "SELECT MIN(CODIGO_NATUREZA_OPERACAO) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :N",
      {Variant(Nota())});
  // With lines under 1102 and 2102 the box shows 1102. MIN returns null when no line has a nature,
  // and the box is then empty.
  Edit1->SetText(primeira.IsNullOrEmpty() ? "" : FormatFloat("0.#", primeira.AsFloat()));
  if (RetiraEspacos(Edit1->Text()).empty()) {
    Label32->setText("");
    // Without a nature the grids still show this invoice's lines.
    Q_Grid_Tributacao.Close();
    Q_Grid_Tributacao.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    Q_Grid_Tributacao.Open();
    AbreOutrosImpostos();
    HabilitaProcessar();
  }
  // After the branch above the box is still empty, so this call returns at once and the grids are
  // not read twice.
  CarregaTributacao();
}

// Deletes the current ICMS/IPI line straight from the table by its key, in its own transaction,
// instead of through the dataset's cache.
void TF_Nota_Entrada_Detalhe_Novo::b_exclui_tributacaoClick() {
  if (Q_Grid_Tributacao.IsEmpty()) {
    ui::MessageBox("Não existe Tributação gerada para ser removida!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    Abort();
  }
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  {
    db::Transaction t(conn_);
    conn_.ExecSQL(
        "DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_TRIBUTACAO_ENTRADA = :T",
        {Q_Grid_Tributacao.FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA").Value()});
    t.Commit();
  }
  // Besides reading the grids again, this generates the taxes anew if the deleted line was the
  // invoice's last.
  EntraImpostos();
}

// A generated line allows neither command. A typed one can be opened for change in any situation
// but not deleted in C or F: on an F invoice the change button is on and the delete button off.
void TF_Nota_Entrada_Detalhe_Novo::HabilitaOutrosImpostos() {
  const std::string s = lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString();
  const bool tipada = !Q_Outra_Tributacao.IsEmpty() && !Automatica(Q_Outra_Tributacao);
  b_modifica_tributacao->setEnabled(tipada);
  b_del_tributacao->setEnabled(tipada && s != "C" && s != "F");
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_tributacaoClick() {
  if (!b_add_tributacao->isEnabled()) return;
  // The header is stored first, since the new line refers to it by number.
  GravaEAltera();
  F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->NovoRegistro(Q_Outra_Tributacao);
  AbreOutrosImpostos();
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_tributacaoClick() {
  // The grid's double click arrives here even when the button is disabled, so this test is what
  // keeps generated lines closed.
  if (!b_modifica_tributacao->isEnabled() || Q_Outra_Tributacao.IsEmpty()) return;
  lista_.NotaImportada = false;
  F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->AlteraRegistro(Q_Outra_Tributacao);
  AbreOutrosImpostos();
}

void TF_Nota_Entrada_Detalhe_Novo::b_del_tributacaoClick() {
  // The enabled state already stands for a typed line on an invoice outside C and F; the emptiness
  // test covers a query with no current line.
  if (!b_del_tributacao->isEnabled() || Q_Outra_Tributacao.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->ExcluiRegistro(Q_Outra_Tributacao);
  // Reading again shows what is stored and sets the buttons for the line that is now current.
  AbreOutrosImpostos();
}

}  // namespace kapro
