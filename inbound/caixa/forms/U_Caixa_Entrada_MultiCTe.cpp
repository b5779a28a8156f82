/*
 * Shows the freight platform's unfinished bills in a read-only grid and acts on the current row. A
 * search fills Q_MultiCTE, which feeds the grid through DS_MultiCTE; the import and the jump to
 * the problem both read their keys from that open query. The company and the search bar are asked
 * for through callbacks at the moment of use, so the page keeps no copy of either. Dates come from
 * the database server.
 */
#include "inbound/caixa/forms/U_Caixa_Entrada_MultiCTe.h"

#include <cmath>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/caixa/multicte.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

// The column's name is the grid's name followed by the field, as in view_MultiCTETIPO.
ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* banda) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("view_MultiCTE") + campo, campo, legenda);
  c.Width = largura;
  (void)banda;  // the bands of the design; this grid shows one header row
  return c;
}

// Empty or unreadable text gives padrao, so a bad date never stops a search.
TDateTime LeData(const ui::Edit& e, TDateTime padrao) {
  TDateTime d;
  return TryStrToDate(e.Text(), d) ? d : padrao;
}

}  // namespace

// The query takes the parameter conn, not conn_: members are built in declaration order and conn_
// is declared after Q_MultiCTE, so it is not bound yet at that point.
TF_Caixa_Entrada_MultiCTe::TF_Caixa_Entrada_MultiCTe(db::Connection& conn, QWidget* parent,
                                                     std::function<double()> empresa)
    : QWidget(parent), Q_MultiCTE(&conn), conn_(conn), empresa_(std::move(empresa)) {
  setObjectName("tsMultiCTE");
  auto* barra = new ui::Panel("pnlMultiCTE", this);
  cxDataInicialMultiCTE = new ui::Edit("cxDataInicialMultiCTE", barra, ui::cls::TcxDateEdit);
  cxDataFinalMultiCTE = new ui::Edit("cxDataFinalMultiCTE", barra, ui::cls::TcxDateEdit);
  btnLocalizarMultiCTE = new ui::SpeedButton("btnLocalizarMultiCTE", "Localizar", barra);
  btnImportarMultiCTE = new ui::SpeedButton("btnImportarMultiCTE", "Importar Multi CTe", barra);
  btnPosicinarInconcistencia =
      new ui::SpeedButton("btnPosicinarInconcistencia", "Posicionar na Inconsistência", barra);
  ui::Lay(barra, ui::Row({ui::Fields({{"lblPeriodoMultiCTE",
                                       "Período Emissão",
                                       {ui::Chars(cxDataInicialMultiCTE, 10),
                                        ui::Chars(cxDataFinalMultiCTE, 10)}}}),
                          btnLocalizarMultiCTE, ui::Stretch(), btnImportarMultiCTE,
                          btnPosicinarInconcistencia}));
  view_MultiCTE = new ui::DBGrid("view_MultiCTE", this);
  view_MultiCTE->SetReadOnly(true);
  view_MultiCTE->SetDataSource(&DS_MultiCTE);
  view_MultiCTE->SetColumns(
      {Col("CTE_NUMERO", "Documento", 80, "Multi CTe"), Col("CTE_SERIE", "Série", 50, "Multi CTe"),
       Col("CTE_CHAVE_ACESSO", "Chave de Acesso", 370, "Multi CTe"),
       Col("CTE_DATA_EMISSAO", "Data Emissão", 140, "Multi CTe"),
       Col("DESCRICAO_CTE_SITUACAO", "Situação", 90, "Multi CTe"),
       Col("TIPO", "Tipo", 170, "Multi CTe"), Col("CTE_LOG_ERROS", "Erro", 300, "Multi CTe"),
       Col("DOCUMENTO_NOTA_ENTRADA", "Nota Entrada", 95, "Nota Entrada"),
       Col("SERIE_NOTA_ENTRADA", "Série", 45, "Nota Entrada"),
       Col("EMISSAO_NOTA_ENTRADA", "Data Emissão", 100, "Nota Entrada")});
  ui::Lay(this, ui::Column({barra, ui::Grow(view_MultiCTE)}));
  Q_MultiCTE.SQL.SetText(entrada::caixa::kSqlMultiCTE);
  // A date value counts days with the time as fraction, so floor leaves midnight: 45000.75 becomes
  // 45000.
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  cxDataInicialMultiCTE->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  cxDataFinalMultiCTE->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  btnLocalizarMultiCTE->OnClick = [this] { ui::Guard([this] { btnLocalizarClick(); }); };
  btnImportarMultiCTE->OnClick = [this] { ui::Guard([this] { btnImportarMultiCTEClick(); }); };
  btnPosicinarInconcistencia->OnClick = [this] {
    ui::Guard([this] { btnPosicinarInconcistenciaClick(); });
  };
  view_MultiCTE->OnDblClick = [this] { ui::Guard([this] { btnPosicinarInconcistenciaClick(); }); };
}

TF_Caixa_Entrada_MultiCTe::~TF_Caixa_Entrada_MultiCTe() {
  // The grid is a child widget, deleted by the QWidget base after this class's members are gone.
  // Detaching it here keeps it from holding a pointer to the destroyed DS_MultiCTE.
  view_MultiCTE->SetDataSource(nullptr);
}

void TF_Caixa_Entrada_MultiCTe::btnLocalizarClick() {
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  const entrada::PesquisaCaixa pesquisa = Pesquisa();
  Q_MultiCTE.Close();
  // The search starts again from the base text, so conditions of the previous search do not pile
  // up. Parameters follow once the text is final.
  Q_MultiCTE.SQL.SetText(entrada::caixa::kSqlMultiCTE);
  entrada::AplicaPesquisa(Q_MultiCTE, entrada::kPesquisaMultiCTe, pesquisa);
  // A search by key ignores the period: the bill is found whatever its issue date, though both
  // dates are still bound.
  Q_MultiCTE.ParamByName("ELIMINAR_FILTRO_DATA").SetAsInteger(pesquisa.PorChave() ? 1 : 0);
  Q_MultiCTE.ParamByName("DATA_INICIAL").SetAsDateTime(LeData(*cxDataInicialMultiCTE, hoje));
  Q_MultiCTE.ParamByName("DATA_FINAL").SetAsDateTime(LeData(*cxDataFinalMultiCTE, hoje));
  Q_MultiCTE.Open();
}

void TF_Caixa_Entrada_MultiCTe::btnPosicinarInconcistenciaClick() {
  // Posiciona stays empty until the inbox assigns it, and calling an empty std::function throws.
  // The query must be open before its rows are looked at.
  if (!Posiciona || !Q_MultiCTE.Active() || Q_MultiCTE.IsEmpty()) return;
  const data::Field& nota = Q_MultiCTE.FieldByName("SEQUENCIAL_NOTA_ENTRADA");
  // A bill without an inbound invoice has a null sequence number, passed on as 0.
  Posiciona(Q_MultiCTE.FieldByName("CTE_CHAVE_ACESSO").AsString(),
            nota.IsNull() ? 0 : nota.AsFloat(),
            Q_MultiCTE.FieldByName("SITUACAO_NOTA_ENTRADA").AsString());
}

void TF_Caixa_Entrada_MultiCTe::btnImportarMultiCTEClick() {
  if (!Q_MultiCTE.Active() || Q_MultiCTE.IsEmpty()) return;
  // The bill is identified by the pair TIPO and PROTOCOLO_INTEGRACAO; the other grid columns play
  // no part in the import.
  const entrada::caixa::TLinhaMultiCTe linha =
      entrada::caixa::LeLinhaMultiCTe(conn_, Q_MultiCTE.FieldByName("TIPO").AsString(),
                                      Q_MultiCTE.FieldByName("PROTOCOLO_INTEGRACAO").AsString());
  entrada::caixa::ImportaMultiCTe(conn_, empresa_(), linha,
                                  TDateTime(std::floor(DataServidor(conn_).Value)));
  // The search runs again so the grid shows the outcome. An exception from the import leaves
  // before this line and the old list stays.
  btnLocalizarClick();
}

}  // namespace kapro
