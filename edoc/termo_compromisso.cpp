// "Termo Compromisso" of both managers: the company's commitment-term template printed, without
// the template screen, for the load lists of the invoices marked on the load-list tab.
#include "edoc/U_eDoc.h"
#include "edoc/dialogos_edoc.h"
#include "servicos/U_ImprimeDocumento.h"

namespace kapro {

// Being the active page is not enough: the tab must also be shown, so the button stays hidden
// while the load-list tab is.
void TF_eDoc::mostrarTermoCompromisso() {
  btnTermoCompromisso->setVisible(
      PageControl1->ActivePage() == TabSheetRomaneio &&
      PageControl1->isTabVisible(PageControl1->indexOf(TabSheetRomaneio)));
}

// The template is looked up before anything is selected, so a company without one gets the warning
// and the selection list is left untouched.
void TF_eDoc::btnTermoCompromissoClick() {
  const Variant modelo = conn_.SelectValue(
      "SELECT ID_DOCUMENTO_TERMO_COMPROMISSO FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {Variant(EmpresaDaLista())});
  if (modelo.IsNullOrEmpty()) {
    edoc::Aviso(
        "É necessário parametrizar o documento referente ao Termo de Compromisso nos Parâmetros "
        "Comerciais aba Faturamento. Verifique!");
    return;
  }
  // Must come before the query, which reads the marked invoices from list key 1.
  selecionarNFe();
  data::Query romaneios(&conn_);
  romaneios.SQL.SetText(
      "SELECT DISTINCT S.SEQUENCIAL_ROMANEIO FROM KAPRO_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL "
      "IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND S.SEQUENCIAL_ROMANEIO IS NOT "
      "NULL ORDER BY S.SEQUENCIAL_ROMANEIO");
  romaneios.Open();
  std::string lista;
  // Load lists 10 and 12 become "10", a line break and "12", handed over as a single text
  // parameter. DISTINCT in the query keeps a load list with several marked invoices from being
  // repeated.
  for (romaneios.First(); !romaneios.Eof(); romaneios.Next())
    lista +=
        (lista.empty() ? "" : "\r\n") + romaneios.FieldByName("SEQUENCIAL_ROMANEIO").AsString();
  // Invoices without a load list leave the text empty, and nothing is printed.
  if (lista.empty()) return;
  TF_ImprimeDocumento tela(conn_, this);
  data::Params params;
  params.Add("SEQUENCIAL_ROMANEIO").SetAsString(lista);
  tela.ImprimeDocumentoSemTela(modelo.AsFloat(), params, tela.B_Visualiza);
}

}  // namespace kapro
