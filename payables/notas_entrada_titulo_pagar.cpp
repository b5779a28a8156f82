// The inbound invoices' views of a payable title: the invoice's maturities and its attachments.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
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

// One title of the invoice: its origin written out, its species and its open and paid values.
std::string VencimentoNota(const char* origem) {
  // The text ends right after "WHERE ", so each caller must append a condition at once. `origem`
  // must bring in KAPRO_FIN.TITULO_PAGAR under the alias T, since the columns and the species join
  // name it. An ORIGEM letter outside the list comes back null, as the DECODE has no default.
  return std::string(
             "SELECT DECODE(T.ORIGEM, 'M', 'Notas de Entradas', 'T', 'Contatos', 'A', "
             "'Adiantamentos', 'D', 'Outras Despesas', 'P', 'Previsões', 'C', 'Acadêmico', 'O', "
             "'Conversão', 'L', 'Folha de Pagamento') ORIGEM, T.SEQUENCIAL_TITULO_PAGAR, "
             "E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, "
             "T.VALOR, KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) "
             "VALOR_ABERTO, KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) "
             "VALOR_LIQUIDADO FROM ") +
         origem +
         " INNER JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
         "T.SEQUENCIAL_ESPECIE_TITULO WHERE ";
}

}  // namespace

// Only the query's text and the grid are set here; the query stays closed until FormShow, when the
// invoice's key is known. Both halves of the UNION name the same parameter,
// SEQUENCIAL_NOTA_ENTRADA, and the NOT EXISTS keeps a title tied to a maturity out of the first
// half, so it is listed through the second.
TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(
    db::Connection& conn, QWidget* owner)
    : TF_Single_Form5(owner), Q_VencimentosNotaEntrada(&conn) {
  setObjectName("F_Titulo_Pagar_Vencimentos_Notas_Entrada");
  SetCaption("Vencimentos da Nota de Entrada");
  resize(900, 320);
  // The invoice's own titles outside its split maturities, then the titles of its maturities.
  Q_VencimentosNotaEntrada.SQL.SetText(
      "SELECT /* PRG #7927 */ X.* FROM (" + VencimentoNota("KAPRO_FIN.TITULO_PAGAR T") +
      "T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NOT EXISTS (SELECT 1 FROM "
      "KAPRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) "
      "UNION " +
      VencimentoNota("KAPRO_MAT.VENCIMENTOS_NOTA V INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON "
                     "T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR") +
      "V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA) X ORDER BY X.DATA_EMISSAO, "
      "X.DATA_VENCIMENTO");
  cxGrid1 = Grade("cxGrid1", Client(), &DS_VencimentosNotaEntrada,
                  {Col("ORIGEM", "Origem", 130), Col("SEQUENCIAL_TITULO_PAGAR", "Chave", 70),
                   Col("CODIGO_ESPECIE", "Espécie", 60), Col("NUMERO_TITULO", "Número Título", 120),
                   Col("DATA_EMISSAO", "Emissão", 85), Col("DATA_VENCIMENTO", "Vencimento", 85),
                   Col("VALOR", "Valor", 100, ",0.00"), Col("VALOR_ABERTO", "Aberto", 100, ",0.00"),
                   Col("VALOR_LIQUIDADO", "Liquidado", 100, ",0.00")});
  ui::Lay(Client(), ui::Column({ui::Grow(cxGrid1)}));
}

// The caller must fill pb_Sequencial_Nota_Entrada before ShowModal, because the key is read here,
// as the window appears.
void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow() {
  TF_Single_Form5::FormShow();
  // Closed first so that the Open below runs the query again with the new key.
  Q_VencimentosNotaEntrada.Close();
  Q_VencimentosNotaEntrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA")
      .SetAsFloat(pb_Sequencial_Nota_Entrada);
  Q_VencimentosNotaEntrada.Open();
}

// As with the maturities, the query gets its text here and its key later, in Abre.
TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(
    db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner), Q_NotaEntradaAnexos(&conn), conn_(conn) {
  setObjectName("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada");
  SetCaption("Titulo Pagar Detalhe Anexos Nota Entrada");
  resize(760, 300);
  Q_NotaEntradaAnexos.SQL.SetText(pagar::SqlAnexosNotaEntrada());
  cxGridAnexos = Grade("cxGridAnexos", Client(), &DS_NotaEntradaAnexos,
                       {Col("ORIGEM", "Origem", 170), Col("DESCRICAO", "Descrição", 330),
                        Col("NOME_ARQUIVO", "Arquivo", 220)});
  // A click on a file name opens it.
  QObject::connect(cxGridAnexos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    // The column is found by its name in the model ("col" and the field's name) rather than by a
    // fixed position, so the grid's columns may be reordered without breaking the click.
    if (i.column() == cxGridAnexos->Model()->ColumnIndex("colNOME_ARQUIVO"))
      RunAction([this] { cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(); });
  });
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridAnexos)}));
}

// Loads the attachments of `nota` and tells whether there are any. It runs before the window is
// shown, so the caller can give a message instead of opening an empty grid.
bool TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::Abre(double nota) {
  Q_NotaEntradaAnexos.Close();
  Q_NotaEntradaAnexos.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(nota);
  Q_NotaEntradaAnexos.Open();
  return !Q_NotaEntradaAnexos.IsEmpty();
}

// The clicked index is not passed on: the attachment opened is worked out from the query itself,
// so its current record matters here.
void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::
    cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick() {
  pagar::AbreAnexoNotaEntrada(conn_, Q_NotaEntradaAnexos);
}

// Without an open invoice query holding a row there is nothing to show, and a key below 1 (0, for
// example) is taken as no invoice. The key is handed over before ShowModal because FormShow reads
// it.
void TF_Titulo_Pagar_Detalhe::SpeedButton6Click() {
  if (!Q_NotaEntrada.Active() || Q_NotaEntrada.IsEmpty()) return;
  const double nota = Num(Q_NotaEntrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
  if (nota < 1) return;
  TF_Titulo_Pagar_Vencimentos_Notas_Entrada vencimentos(conn_, this);
  vencimentos.pb_Sequencial_Nota_Entrada = nota;
  vencimentos.ShowModal();
}

// The enabled state is tested as well, so a call that does not come from the button obeys it too.
void TF_Titulo_Pagar_Detalhe::B_AnexosNotaEntradaClick() {
  if (!B_AnexosNotaEntrada->isEnabled() || !Q_NotaEntrada.Active() || Q_NotaEntrada.IsEmpty())
    return;
  TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada anexos(conn_, this);
  // Abre has already run the query when the window opens; with no rows the window is not shown at
  // all.
  if (anexos.Abre(Num(Q_NotaEntrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA"))))
    anexos.ShowModal();
  else
    ui::MessageDlg("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
}

}  // namespace kapro
