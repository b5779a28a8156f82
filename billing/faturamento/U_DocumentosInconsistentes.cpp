/*
 * Shows in a read-only grid the outgoing invoices selected by the criteria blocks left active in
 * its query, and sends their load lists back to the billing form. ExibeDocumentosPainel in the
 * billing form switches the blocks, binds the parameters and opens the query before showing this
 * form. "Exibir Notas" then copies the load list numbers into list key 99, raises the billing
 * form's panel flag, runs its search, writes the date span of the rows into its period fields and
 * closes. The connection and the billing form are held by reference, so both have to outlive this
 * form.
 */
#include "billing/faturamento/U_DocumentosInconsistentes.h"

#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The criteria blocks the billing form keeps or removes are between their comment markers.
const char* const kSqlDocumentos =
    "SELECT X.*, SUM(X.NOTAS_PEDIDO) OVER () NOTAS_FISCAIS, SUM(X.IMPRESSAS_PEDIDO) OVER () "
    "NOTAS_IMPRESSAS, MIN(X.DATA_ROMANEIO) OVER () MENOR_DATA, MAX(X.DATA_ROMANEIO) OVER () "
    "MAIOR_DATA FROM (SELECT NVL(NF.MODELO_NF, ME.CODIGO_MODELO) MODELO, NS.ESPECIE, NS.SERIE, "
    "NVL(TO_CHAR(NF.NUMERO_DOCUMENTO), NS.NOTA_SAIDA) NUMERO_DOCUMENTO, NS.SEQUENCIAL_ROMANEIO, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO), 1, 100) SITUACAO_NOTA, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(NF.FORMA_EMISSAO), 1, 100) MODO, "
    "CASE WHEN PE.REENTREGA = 1 THEN 'Sim' ELSE 'Não' END REENTREGA, EN.CODIGO_ENTIDADE "
    "CODIGO_ENTIDADE_DEST, EN.NOME NOME_DEST, NS.DATA_EMISSAO, "
    "(SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_PEDIDO = "
    "PE.SEQUENCIAL_PEDIDO AND NVL(N2.ORIGEM, ' ') <> 'M') NOTAS_PEDIDO, "
    "(SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_PEDIDO = "
    "PE.SEQUENCIAL_PEDIDO AND NVL(N2.ORIGEM, ' ') <> 'M' AND (N2.SITUACAO IN ('C', 'R', 'I') OR "
    "(N2.SITUACAO = 'G' AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 1) <> 0))) IMPRESSAS_PEDIDO, "
    "TRUNC(RO.DATA) DATA_ROMANEIO "
    "FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = "
    "NS.SEQUENCIAL_ROMANEIO JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = "
    "NS.ID_NOTA_FISCAL JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = "
    "NVL(NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NS.SEQUENCIAL_PEDIDO) LEFT JOIN "
    "KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "PE.SEQUENCIAL_CATEGORIA_PEDIDO LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD ME ON "
    "ME.ID_MODELO_DOCUMENTO_EFD = CP.ID_MODELO_DOCUMENTO_EFD LEFT JOIN KAPRO_VEN.ENTIDADE EN ON "
    "EN.ID_ENTIDADE = NF.ID_ENTIDADE_DEST "
    "WHERE NS.ORIGEM = 'A' AND NS.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "/*CRITERIO-DATA-SAIDA(I)*/ AND TRUNC(NS.DATA_SAIDA) = :DATA_FATURAMENTO "
    "/*CRITERIO-DATA-SAIDA(F)*/\n"
    "/*CRITERIO-EMISSAO-NORMAL(I)*/ AND NF.FORMA_EMISSAO = 1 /*CRITERIO-EMISSAO-NORMAL(F)*/\n"
    "/*CRITERIO-FATURADO(I)*/ AND PE.SITUACAO = 'F' /*CRITERIO-FATURADO(F)*/\n"
    "/*CRITERIO-AUTORIZADO(I)*/ AND NF.SITUACAO = 'A' /*CRITERIO-AUTORIZADO(F)*/\n"
    "/*CRITERIO-DIGITACAO(I)*/ AND NF.SITUACAO = 'D' /*CRITERIO-DIGITACAO(F)*/\n"
    "/*CRITERIO-PROCESSAMENTO(I)*/ AND NF.SITUACAO = 'P' /*CRITERIO-PROCESSAMENTO(F)*/\n"
    "/*CRITERIO-CONTINGENCIA(I)*/ AND NF.SITUACAO = 'P' /*CRITERIO-CONTINGENCIA(F)*/\n"
    "/*CRITERIO-EMISSAO-CONTINGENCIA(I)*/ AND NF.FORMA_EMISSAO IN (2, 3, 4, 5) "
    "/*CRITERIO-EMISSAO-CONTINGENCIA(F)*/\n"
    "/*CRITERIO-CONTINGENCIA-ANTERIORES(I)*/ AND TRUNC(NS.DATA_SAIDA) < :DATA_FATURAMENTO "
    "/*CRITERIO-CONTINGENCIA-ANTERIORES(F)*/\n"
    "/*CRITERIO-DENEGADO(I)*/ AND NF.SITUACAO = 'G' /*CRITERIO-DENEGADO(F)*/\n"
    "/*CRITERIO-CANCELADA(I)*/ AND NF.SITUACAO = 'C' /*CRITERIO-CANCELADA(F)*/\n"
    ") X WHERE 1 = 1\n"
    "/*CRITERIO-FATURADO-02(I)*/ AND X.IMPRESSAS_PEDIDO < X.NOTAS_PEDIDO "
    "/*CRITERIO-FATURADO-02(F)*/\n"
    "ORDER BY X.NUMERO_DOCUMENTO";

// The width goes to the grid exactly as given, without the font measuring that Coluna does in the
// billing form, so a longer title needs a larger number here.
ui::GridColumn Col(const char* nome, const char* campo, const char* titulo, int largura,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

// The query takes the parameter conn and not the member conn_: members are initialised in the
// order of the class declaration, where conn_ comes after the query and would not be bound yet.
TF_DocumentosInconsistentes::TF_DocumentosInconsistentes(db::Connection& conn,
                                                         TF_Faturamento& faturamento,
                                                         QWidget* owner)
    : TF_Consult_Form5(owner),
      Q_DocumentosInconsistentes(&conn),
      conn_(conn),
      faturamento_(faturamento) {
  setObjectName("F_DocumentosInconsistentes");
  SetCaption("Documentos Inconsistentes");
  B_Localiza->setText("Exibir Notas");
  B_Localiza->setToolTip("Exibir as notas inconsistentes na tela principal");
  b_detalhe->hide();
  b_imprime->hide();
  // The text is loaded with its criteria blocks side by side, and several exclude each other
  // (SITUACAO = 'A' next to SITUACAO = 'D'). Opened like this it would return no rows, so the
  // caller has to switch blocks off first.
  Q_DocumentosInconsistentes.SQL.SetText(kSqlDocumentos);
  cxGridDocumentos = new ui::DBGrid("cxGridDocumentos", Client());
  cxGridDocumentos->SetDataSource(&DS_DocumentosInconsistentes);
  cxGridDocumentos->SetReadOnly(true);
  cxGridDocumentos->SetColumns(
      {Col("colModelo", "MODELO", "Mod", 40), Col("colEspecie", "ESPECIE", "Esp", 60),
       Col("colSerie", "SERIE", "Série", 45),
       Col("colDocumento", "NUMERO_DOCUMENTO", "Documento", 80),
       Col("colRomaneio", "SEQUENCIAL_ROMANEIO", "Romaneio", 70),
       Col("colSituacao", "SITUACAO_NOTA", "Situação", 130), Col("colModo", "MODO", "Modo", 130),
       Col("colReentrega", "REENTREGA", "Reentrega", 70),
       Col("colDestinatario", "CODIGO_ENTIDADE_DEST", "Destinatário", 85),
       Col("colRazaoSocial", "NOME_DEST", "Razão Social", 220),
       Col("colEmissao", "DATA_EMISSAO", "Emissão", 85, "dd/mm/yyyy")});
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridDocumentos)}));
  resize(1080, 420);
}

// Members are destroyed after this body, so DestroyControls runs while the query and data source
// the grid is bound to still exist.
TF_DocumentosInconsistentes::~TF_DocumentosInconsistentes() {
  DestroyControls();
}

void TF_DocumentosInconsistentes::B_LocalizaClick() {
  TF_Consult_Form5::B_LocalizaClick();
  data::Query& q = Q_DocumentosInconsistentes;
  // Key 99 is emptied before it is filled, otherwise load lists from an earlier use would be shown
  // together with the new ones.
  LimpaClausulaIn(conn_, 99);
  Variant menor, maior;
  if (q.Active()) {
    // One insert per invoice row: a load list with three invoices in the result is inserted three
    // times. The loop ends past the last row, which is why First() is needed before the dates are
    // read.
    for (q.First(); !q.Eof(); q.Next())
      InsereClausulaIn(conn_, 99, q.FieldByName("SEQUENCIAL_ROMANEIO").Value());
    if (!q.IsEmpty()) {
      q.First();
      // MENOR_DATA and MAIOR_DATA are window aggregates over the whole result, so whichever row is
      // current carries both ends of the span.
      menor = q.FieldByName("MENOR_DATA").Value();
      maior = q.FieldByName("MAIOR_DATA").Value();
    }
  }
  // Ticking a box that was off fires its toggled handler in the billing form, which runs a search
  // by itself; a box that was already on fires nothing.
  for (ui::CheckBox* c : {faturamento_.cbPendentes, faturamento_.cbAptosFaturar,
                          faturamento_.cbFaturados, faturamento_.cbAutorizados})
    c->setChecked(true);
  // While this flag is not 0, Timer1Timer skips its automatic search, so the invoices brought in
  // here are not replaced a minute later.
  faturamento_.SetExibindoNotasPaineis(1);
  faturamento_.b_executaClick();
  faturamento_.SetExibindoNotasPaineis(1);
  // Written after the search on purpose: with a preset period the search refills both date fields
  // and would overwrite the span. With no rows both variants stay null and the fields keep what
  // the search left in them.
  if (!menor.IsNullOrEmpty())
    faturamento_.DataInicial->SetText(FormatDateTime("dd/mm/yyyy", menor.AsDateTime()));
  if (!maior.IsNullOrEmpty())
    faturamento_.DataFinal->SetText(FormatDateTime("dd/mm/yyyy", maior.AsDateTime()));
  Close();
}

}  // namespace kapro
