/*
 * Shows the goods-return form and opens the title settlement form in return mode, either from that
 * form's button or through entries registered by name. Both routes pass through PreparaLiquidacao,
 * which sets the return flags and fixes date, mode and client before control goes on. From there
 * AbreLiquidacaoDevolucao shows the form modally, while AbreDialogoBaixa drives it by code: it
 * enters a settlement type, selects the client's titles and triggers the settle button. The
 * registration objects at the end run during static initialization and receive their arguments by
 * name when an entry is opened.
 */
#include "receivables/settlement/U_DevolucaoMercadoria.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/settlement/U_RRelatorioNotaPromissoria.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

namespace kapro {

// Points to the form constructed last, and is null before the first one and after that form is
// destroyed.
TF_DevolucaoMercadoria* F_DevolucaoMercadoria = nullptr;

// A company or local company of 0 switches that filter off, because DECODE then compares the
// column with itself; a code such as 3 is compared directly. A null bind would match no row, so
// "no filter" must be sent as 0. The permitted-companies condition applies in both cases. The text
// ends inside the WHERE clause with a trailing blank, so a further AND condition can follow
// directly.
const char* const kSqlTitulosPendentes =
    "SELECT V.*, KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(V.SEQUENCIAL_TITULO_RECEBER, "
    ":DATA_BASE) AS VALOR_MULTA, KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_MORA("
    "V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) AS VALOR_MORA, "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) AS "
    "VALOR_ATUALIZADO FROM KAPRO_FIN.V_TITULO_RECEBER_ABERTO V "
    "WHERE V.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, V.CODIGO_EMPRESA, :EMPRESA) "
    "AND V.CODIGO_EMPRESA_LOCAL = DECODE(:LOCAL, 0, V.CODIGO_EMPRESA_LOCAL, :LOCAL) "
    "AND V.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS P) ";

// The order link is tested with IN rather than a join, so a title related to the order by several
// rows is still listed once. Quoted aliases keep their mixed case and accents in Oracle, so they
// are part of the contract with whatever reads the columns by name.
const char* const kSqlInstrucaoTitulo =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER AS \"Chave\", T.NUMERO_TITULO AS \"Numero\", "
    "T.CODIGO_EMPRESA AS \"Codigo Empresa\", T.CODIGO_ESPECIE AS \"Especie\", "
    "SUBSTR(KAPRO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) AS "
    "\"Favorecido\", T.DATA_VENCIMENTO AS \"Vencimento\", T.VALOR AS \"Valor\", "
    "T.CODIGO_CLIENTE AS \"Codigo Cliente\", T.DATA_EMISSAO AS \"Data Emissão\", T.ORIGEM AS "
    "\"Origem\", T.CODIGO_BANCO AS \"Codigo Banco\", T.ABATIMENTO AS \"Abatimento\", "
    "T.NUMERO_TITULO_BANCO, "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) AS VALOR_ABERTO "
    "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.DATA_BAIXA IS NULL AND "
    "T.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER FROM "
    "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) ";

TF_DevolucaoMercadoria::TF_DevolucaoMercadoria(db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner), conn_(conn) {
  setObjectName("F_DevolucaoMercadoria");
  SetCaption("Devolução de Produtos");
  resize(520, 300);
  F_DevolucaoMercadoria = this;
  B_BaixaTitulo = ToolBar1->AddButton("B_BaixaTitulo", "&Baixa Título", "Liquida os títulos");
  B_BaixaTitulo->OnClick = [this] { B_BaixaTituloClick(); };
  B_ExcluiItem = ToolBar1->AddButton("B_ExcluiItem", "E&xclui Item", "Exclui o item devolvido");
  B_ExcluiItem->OnClick = [this] { B_ExcluiItemClick(); };
  // The field definitions have to come before CreateDataSet, which builds the in-memory table from
  // them.
  Q_ItensDevolvidos.AddFieldDef("SEQUENCIAL_PRODUTO", data::FieldType::Float);
  Q_ItensDevolvidos.AddFieldDef("QUANTIDADE", data::FieldType::Float);
  Q_ItensDevolvidos.AddFieldDef("DESCONTO", data::FieldType::Float);
  Q_ItensDevolvidos.CreateDataSet();
  QWidget* c = Client();
  auto* aviso = new ui::Label(
      "lbAviso",
      "A devolução de mercadorias ainda não está disponível; esta tela guarda o que a "
      "liquidação e as instruções dos títulos leem dela.",
      c);
  aviso->setWordWrap(true);
  RadiveRadioGroup1 = new ui::RadioGroup("RadiveRadioGroup1", "Tipo", c);
  // The position of each entry matters: B_BaixaTituloClick tests indexes 0 and 1, so new types
  // belong at the end of the list.
  RadiveRadioGroup1->SetItems({"Devolução", "Refaturamento", "Instruções", "Bonificação",
                               "Retorno de Bonificação", "Devolução Rejeitada", "Classificação",
                               "Devolução com Título a Pagar",
                               "Devolução com Abatimento Outra Venda"});
  RadiveRadioGroup1->SetItemIndex(0);
  RadiveRadioGroup2 = new ui::RadioGroup("RadiveRadioGroup2", "Abrangência", c);
  // Index 1, "Integral", is the value B_BaixaTituloClick looks for.
  RadiveRadioGroup2->SetItems({"Parcial", "Integral"});
  RadiveRadioGroup2->SetItemIndex(0);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Quebra de Peso", c);
  Edit_Cliente = new ui::Edit("Edit_Cliente", c);
  Edit_Pedido = new ui::Edit("Edit_Pedido", c);
  DBLookupComboBox1 = new ui::Edit("DBLookupComboBox1", c);
  ui::Lay(c,
          ui::Column({aviso,
                      ui::Fields({{"Label1", "Cliente", {ui::Chars(Edit_Cliente, 8)}},
                                  {"Label2", "Pedido", {ui::Chars(Edit_Pedido, 10)}},
                                  {"Label3", "Empresa", {ui::Chars(DBLookupComboBox1, 4)}}}),
                      ui::Row({RadiveRadioGroup1, RadiveRadioGroup2}), CheckBox1, ui::Stretch()}));
  BindSingleFormEvents(this);
}

TF_DevolucaoMercadoria::~TF_DevolucaoMercadoria() {
  // A later instance may have taken over the global pointer, so it is cleared only when it still
  // refers to this form.
  if (F_DevolucaoMercadoria == this) F_DevolucaoMercadoria = nullptr;
  DestroyControls();
}

// Blank or non-numeric text yields 0 instead of an exception.
double TF_DevolucaoMercadoria::Cliente() const {
  return StrToFloatDef(RetiraEspacos(Edit_Cliente->Text()), 0);
}

double TF_DevolucaoMercadoria::Empresa() const {
  return StrToFloatDef(RetiraEspacos(DBLookupComboBox1->Text()), 0);
}

void TF_DevolucaoMercadoria::B_ExcluiItemClick() {
  // Delete works on the current row, so an empty list is left alone.
  if (!Q_ItensDevolvidos.IsEmpty()) Q_ItensDevolvidos.Delete();
}

void TF_DevolucaoMercadoria::B_BaixaTituloClick() {
  const int tipo = RadiveRadioGroup1->ItemIndex();
  // Scope counts only for the first two types: type 1 with "Integral" gives true, while type 3
  // with "Integral" gives false.
  const bool integral = (tipo == 0 || tipo == 1) && RadiveRadioGroup2->ItemIndex() == 1;
  AbreLiquidacaoDevolucao(conn_, Q_TitulosPendentes, Cliente(), integral, this);
  // The call above is modal, so this runs once the settlement form has closed, whether or not
  // anything was settled. An exception from it leaves the button enabled.
  B_BaixaTitulo->setEnabled(false);
}

namespace {

// What the wizard does to the settlement form before showing it.
void PreparaLiquidacao(db::Connection& conn, TF_Recebimento_Titulo& f, double cliente,
                       bool integral) {
  f.devolucao = true;
  f.devolucao_integral = integral;
  f.DataBase->SetText(FormatDateTime("dd/mm/yyyy", ui::Env().Now()));
  f.ComboBox1->SetItemIndex(2);
  // The change handler is called directly, and the client code and name are written after it so
  // that they are the values that remain.
  f.ComboBox1Change();
  f.Edit2->SetText(FormatFloat("0", cliente));
  // A client that isn't found, or has no name, leaves the label blank.
  const Variant nome = BuscaValorCampo(conn, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE",
                                       "", Variant(cliente));
  f.Label2->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
  // The casts give the list one element type. Disabling these controls keeps the user from moving
  // the settlement to another client, date or mode.
  for (QWidget* w : {static_cast<QWidget*>(f.DBLookupComboBox1),
                     static_cast<QWidget*>(f.DBLookupComboBox3), static_cast<QWidget*>(f.DataBase),
                     static_cast<QWidget*>(f.ComboBox1), static_cast<QWidget*>(f.Edit2),
                     static_cast<QWidget*>(f.Edit_Mes), static_cast<QWidget*>(f.b_cliente)})
    w->setEnabled(false);
}

// The settlement dialog of the first usable type of letter `letra`, as "&Baixar" opens it over
// every pending title of the client marked (the current one alone for the single-title types).
void AbreDialogoBaixa(db::Connection& conn, const ArgumentosForm& a, const char* letra) {
  TF_Recebimento_Titulo f(conn, kSqlTitulosPendentes);
  PreparaLiquidacao(conn, f, ArgumentoNumero(a, "CODIGO_CLIENTE"), false);
  // This form isn't opened with ShowModal here, so its show handler is called by hand before any
  // field is used.
  f.FormShow();
  // MIN over no matching row still returns one row holding null, hence the check below. With
  // usable types 7 and 12 for the letter, 7 is chosen and entered as "7".
  const Variant tipo = conn.SelectValue(
      "SELECT MIN(CODIGO_TIPO_BAIXA) FROM KAPRO_FIN.TIPO_BAIXA WHERE TIPO = :L AND RECEBER = 1 "
      "AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(CODIGO_TIPO_BAIXA) = 1",
      {Variant(std::string(letra))});
  if (tipo.IsNullOrEmpty())
    throw Exception(std::string("no settlement type of letter ") + letra + " the user may use");
  f.Edit3->SetText(FormatFloat("0", tipo.AsFloat()));
  // A refused type stops here, before any title is selected or settled.
  if (!f.Edit3Exit()) throw EAbort();
  if (!f.Q_Titulo_Aberto.Active() || f.Q_Titulo_Aberto.IsEmpty())
    throw Exception("o cliente não tem título aberto");
  // The rows must be selected before b_baixarClick, which acts on the marked titles.
  f.DBGrid3->selectAll();
  f.b_baixarClick();
}

}  // namespace

void AbreLiquidacaoDevolucao(db::Connection& conn, const std::string& sqlPendentes, double cliente,
                             bool integral, QWidget* owner) {
  TF_Recebimento_Titulo f(conn, sqlPendentes, owner);
  PreparaLiquidacao(conn, f, cliente, integral);
  ui::ShowModal(&f);
  // Return mode ends before the form is destroyed on leaving this scope.
  f.devolucao = false;
}

// Empty on purpose: a call to it makes the linker keep this object file from a static library, and
// with it the registration objects below, which nothing else refers to by name.
void LigaFormsLiquidacao() {}

namespace {

const RegistraForm kDevolucao("TF_DevolucaoMercadoria", {"CODIGO_CLIENTE"},
                              [](db::Connection& conn, const ArgumentosForm& a) {
                                TF_DevolucaoMercadoria f(conn);
                                // The code travels as text, formatted without decimals, and
                                // Cliente() parses it back when the settlement is opened.
                                f.Edit_Cliente->SetText(
                                    FormatFloat("0", ArgumentoNumero(a, "CODIGO_CLIENTE")));
                                ui::ShowModal(&f);
                              });

const RegistraForm kLiquidacao("TF_Recebimento_Titulo", {"CODIGO_CLIENTE"},
                               [](db::Connection& conn, const ArgumentosForm& a) {
                                 // Opened by name, the settlement always starts as a partial
                                 // return and has no owner window.
                                 AbreLiquidacaoDevolucao(conn, kSqlTitulosPendentes,
                                                         ArgumentoNumero(a, "CODIGO_CLIENTE"),
                                                         false, nullptr);
                               });

const RegistraForm kBanco("TF_Recebimento_Titulo_Banco", {"CODIGO_CLIENTE"},
                          [](db::Connection& conn, const ArgumentosForm& a) {
                            AbreDialogoBaixa(conn, a, "B");
                          });

const RegistraForm kCheque("TF_Recebimento_Titulo_Cheque", {"CODIGO_CLIENTE"},
                           [](db::Connection& conn, const ArgumentosForm& a) {
                             AbreDialogoBaixa(conn, a, "C");
                           });

const RegistraForm kConversao("TF_Recebimento_Titulo_Conversao", {"CODIGO_CLIENTE"},
                              [](db::Connection& conn, const ArgumentosForm& a) {
                                AbreDialogoBaixa(conn, a, "V");
                              });

// The title-line dialog of a single-title settlement ("A Vista").
const RegistraForm kLinha("TF_Recebimento_Titulo_Banco_Detalhe", {"CODIGO_CLIENTE"},
                          [](db::Connection& conn, const ArgumentosForm& a) {
                            AbreDialogoBaixa(conn, a, "D");
                          });

// The notes of a conversion's new titles, as the settled list's "Im&prime" prints them.
const RegistraForm kNotas("TF_RRelatorioNotaPromissoria", {"SEQUENCIAL_CONVERSAO"},
                          [](db::Connection& conn, const ArgumentosForm& a) {
                            // This entry builds no form; it looks up the conversion's new titles
                            // and passes them to the note printing.
                            const double conversao = ArgumentoNumero(a, "SEQUENCIAL_CONVERSAO");
                            const std::vector<double> titulos =
                                TitulosDestinoConversao(conn, conversao);
                            // An unknown conversion has no note to show.
                            if (titulos.empty())
                              throw Exception("não há conversão " + FormatFloat("0", conversao) +
                                              " com novos títulos");
                            ImprimeNotasPromissorias(conn, titulos);
                          });

}  // namespace

}  // namespace kapro
