/*
 * Builds a dialog that displays one receivable title and its customer in labels, with no editing.
 * The constructor creates the labels, lays them out and gives the query its text, but reads
 * nothing. The caller sets chave_titulo before the dialog is shown; FormShow then binds that key,
 * opens the query and copies the row into the labels.
 */
#include "collection/returns/U_ArquivoRetornoDetalheTitulo.h"

#include "collection/returns/linha_retorno.h"
#include "core/format.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_ArquivoRetornoDetalheTitulo::TF_ArquivoRetornoDetalheTitulo(db::Connection& conn, QWidget* owner)
    : TCF_Single_Form7(owner), cdsTitulo(&conn) {
  setObjectName("F_ArquivoRetornoDetalheTitulo");
  SetCaption("Detalhes do Título");
  resize(560, 300);
  // The name serves twice: "Valor" gives a label called LBL_Valor, created empty until FormShow
  // fills it, and sized by a count of characters.
  const auto valor = [](const char* nome, QWidget* pai, int caracteres) {
    return ui::Chars(new ui::Label(std::string("LBL_") + nome, "", pai), caracteres);
  };
  LBL_NumeroTitulo = valor("NumeroTitulo", Client(), 15);
  LBL_VencimentoOriginal = valor("VencimentoOriginal", Client(), 10);
  LBL_Vencimento = valor("Vencimento", Client(), 10);
  LBL_Valor = valor("Valor", Client(), 14);
  // Created before the two customer labels because it is their parent; the other labels sit
  // directly on Client().
  auto* cliente = new ui::GroupBox("GB_Cliente", "Cliente", Client());
  LBL_RazaoSocial = valor("RazaoSocial", cliente, 50);
  LBL_NomeFantasia = valor("NomeFantasia", cliente, 50);
  ui::Lay(cliente, ui::Fields({{"LBL_RazaoSocialLegenda", "Razão Social", {LBL_RazaoSocial}},
                               {"LBL_NomeFantasiaLegenda", "Nome Fantasia", {LBL_NomeFantasia}}}));
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields(
               {{"LBL_NumeroTituloLegenda", "N° Titulo", {LBL_NumeroTitulo}},
                {"LBL_VencimentoOriginalLegenda", "Vencimento Original", {LBL_VencimentoOriginal}},
                {"LBL_VencimentoLegenda", "Vencimento", {LBL_Vencimento}},
                {"LBL_ValorLegenda", "Valor", {LBL_Valor}}}),
           cliente, ui::Stretch()}));
  // A key of 0 matches every title, as the query was written; the dialog shows the first.
  cdsTitulo.SQL.SetText(
      "SELECT T.*, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, C.NOME_FANTAZIA AS "
      "NOME_FANTAZIA_CLIENTE "
      "FROM KAPRO_FIN.TITULO_RECEBER T "
      "INNER JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
      "WHERE (T.SEQUENCIAL_TITULO_RECEBER = :CHAVE_TIT OR :CHAVE_TIT = 0)");
  OnShow = [this] { FormShow(); };
}

TF_ArquivoRetornoDetalheTitulo::~TF_ArquivoRetornoDetalheTitulo() {
  // Runs while cdsTitulo and the other members still exist, since members are destroyed only after
  // this body ends.
  DestroyControls();
}

void TF_ArquivoRetornoDetalheTitulo::FormShow() {
  // Closed first so that each showing runs the query again with the current key.
  cdsTitulo.Close();
  cdsTitulo.ParamByName("CHAVE_TIT").SetValue(Inteiro(chave_titulo));
  cdsTitulo.Open();
  const auto texto = [this](const char* campo) {
    return QString::fromStdString(cdsTitulo.FieldByName(campo).AsString());
  };
  // A null date gives empty text; 5 March 2024 gives 05/03/2024.
  const auto data = [this](const char* campo) {
    const data::Field& f = cdsTitulo.FieldByName(campo);
    return QString::fromStdString(f.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", f.AsDateTime()));
  };
  LBL_NumeroTitulo->setText(texto("NUMERO_TITULO"));
  LBL_VencimentoOriginal->setText(data("DATA_VENCIMENTO_ORIGINAL"));
  LBL_Vencimento->setText(data("DATA_VENCIMENTO"));
  // A null amount leaves the label blank, while a zero amount still shows with two decimals.
  const data::Field& valor = cdsTitulo.FieldByName("VALOR");
  LBL_Valor->setText(
      QString::fromStdString(valor.IsNull() ? "" : FormatFloat("###,###,##0.00", valor.AsFloat())));
  LBL_RazaoSocial->setText(texto("RAZAO_SOCIAL_CLIENTE"));
  LBL_NomeFantasia->setText(texto("NOME_FANTAZIA_CLIENTE"));
}

}  // namespace kapro
