/*
 * Shows the returns of the list's company that still wait for processing and takes the user to one
 * of them. The constructor builds a read-only grid over the pending query; FormShow binds the
 * company currently selected in the list and reopens it. A double click works in the other
 * direction: it fills the list's bank and period, runs its search and closes this form. The list
 * is held by reference, so it must outlive this form.
 */
#include "collection/returns/U_ArquivoRetornoAtencao.h"

#include "collection/returns/U_ArquivoRetorno.h"
#include "collection/returns/linha_retorno.h"
#include "core/format.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The LEFT JOIN keeps returns without a log row, and the grouping gives one row per return:
// PROCESSADO flags 0 and 1 have MAX 1 and drop the return, while 0 or nulls give 0 and keep it.
// ORDER BY 7 is positional and means DATA_RETORNO.
const char* const kSqlPendentes =
    "SELECT /*PRG #7884*/ R.CODIGO_BANCO, B.NOME AS DESCRICAO_BANCO, CC.NUMERO_CONTA, "
    "R.SEQUENCIAL_CONTA_CORRENTE, R.SEQUENCIAL_RETORNO, R.DATA, TRUNC(R.DATA) AS DATA_RETORNO, "
    "'Pendente' AS SITUACAO FROM KAPRO_FIN.RETORNO R "
    "INNER JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = R.CODIGO_BANCO "
    "LEFT JOIN KAPRO_FIN.LOG_RETORNO L ON L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO "
    "WHERE R.CODIGO_EMPRESA = :EMPRESA AND NVL(R.EXCLUIDO, 0) = 0 "
    "GROUP BY R.CODIGO_BANCO, B.NOME, CC.NUMERO_CONTA, R.SEQUENCIAL_CONTA_CORRENTE, "
    "R.SEQUENCIAL_RETORNO, R.DATA HAVING NVL(MAX(NVL(L.PROCESSADO, 0)), 0) = 0 "
    "ORDER BY 7";

}  // namespace

TF_ArquivoRetornoAtencao::TF_ArquivoRetornoAtencao(db::Connection& conn, TF_ArquivoRetorno& lista)
    : TCF_EntryGrid7(&conn, &lista), lista_(lista) {
  setObjectName("F_ArquivoRetornoAtencao");
  SetCaption("Arquivo de Retorno Atenção");
  resize(640, 400);
  grdAtencaoTV = new ui::DBGrid("grdAtencaoTV", Client());
  grdAtencaoTV->SetDataSource(&Main_DTS);
  const auto coluna = [](const char* campo, const char* legenda) {
    return ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  };
  ui::GridColumn data = coluna("DATA_RETORNO", "Data");
  data.Footer = ui::Summary::Count;
  grdAtencaoTV->SetColumns({coluna("CODIGO_BANCO", "Banco"),
                            coluna("DESCRICAO_BANCO", "Nome Banco"),
                            coluna("NUMERO_CONTA", "Número Conta"),
                            coluna("SEQUENCIAL_RETORNO", "Número Retorno"), data});
  grdAtencaoTV->OnDblClick = [this] { grdAtencaoTVDblClick(); };
  ui::Lay(Client(), ui::Column({ui::Grow(grdAtencaoTV)}));
  for (ui::SpeedButton* b : {B_Novo, B_Altera, btnIgnorado, B_Exclui, B_Localiza, B_Print})
    b->setVisible(false);
  // The text must be in place before FormShow, which sets the EMPRESA parameter of this query.
  Main_QRY.SQL.SetText(kSqlPendentes);
  FormShow();
}

TF_ArquivoRetornoAtencao::~TF_ArquivoRetornoAtencao() {
  DestroyControls();
}

void TF_ArquivoRetornoAtencao::FormShow() {
  TCF_EntryGrid7::FormShow();
  Main_CDS.Close();
  Main_QRY.ParamByName("EMPRESA").SetValue(Inteiro(lista_.EmpresaSelecionada()));
  OpenDataSet();
}

void TF_ArquivoRetornoAtencao::grdAtencaoTVDblClick() {
  if (!Main_CDS.Active() || Main_CDS.IsEmpty()) return;
  lista_.nedtCodBanco->SetText(FormatFloat("0", Main_CDS.FieldByName("CODIGO_BANCO").AsFloat()));
  const std::string dia =
      FormatDateTime("dd/mm/yyyy", Main_CDS.FieldByName("DATA_RETORNO").AsDateTime());
  // Both ends get the same day, so the period covers just the day of the chosen return.
  lista_.cxDataInicial->SetText(dia);
  lista_.cxDataFinal->SetText(dia);
  // Text set by code does not leave the field, so the exit handler is run by hand, before the
  // search.
  lista_.nedtCodBanco->OnExit();
  lista_.B_Localiza->Click();
  Close();
}

}  // namespace kapro
