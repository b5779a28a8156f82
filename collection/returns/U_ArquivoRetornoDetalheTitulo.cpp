#include "collection/returns/U_ArquivoRetornoDetalheTitulo.h"

#include <QGridLayout>

#include "collection/returns/linha_retorno.h"
#include "core/format.h"

namespace kapro {

TF_ArquivoRetornoDetalheTitulo::TF_ArquivoRetornoDetalheTitulo(db::Connection& conn, QWidget* owner)
    : TCF_Single_Form7(owner), cdsTitulo(&conn) {
  setObjectName("F_ArquivoRetornoDetalheTitulo");
  SetCaption("Detalhes do Título");
  auto* grade = new QGridLayout(Client());
  int linha = 0;
  const auto campo = [&](const char* nome, const char* legenda, QWidget* pai, QGridLayout* onde) {
    onde->addWidget(new ui::Label(std::string("LBL_") + nome + "Legenda", legenda, pai), linha, 0);
    auto* valor = new ui::Label(std::string("LBL_") + nome, "", pai);
    onde->addWidget(valor, linha++, 1);
    return valor;
  };
  LBL_NumeroTitulo = campo("NumeroTitulo", "N° Titulo", Client(), grade);
  LBL_VencimentoOriginal = campo("VencimentoOriginal", "Vencimento Original", Client(), grade);
  LBL_Vencimento = campo("Vencimento", "Vencimento", Client(), grade);
  LBL_Valor = campo("Valor", "Valor", Client(), grade);
  auto* cliente = new ui::GroupBox("GB_Cliente", "Cliente", Client());
  auto* dados = new QGridLayout(cliente);
  const int fim = linha;
  linha = 0;
  LBL_RazaoSocial = campo("RazaoSocial", "Razão Social", cliente, dados);
  LBL_NomeFantasia = campo("NomeFantasia", "Nome Fantasia", cliente, dados);
  grade->addWidget(cliente, fim, 0, 1, 2);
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
  DestroyControls();
}

void TF_ArquivoRetornoDetalheTitulo::FormShow() {
  cdsTitulo.Close();
  cdsTitulo.ParamByName("CHAVE_TIT").SetValue(Inteiro(chave_titulo));
  cdsTitulo.Open();
  const auto texto = [this](const char* campo) {
    return QString::fromStdString(cdsTitulo.FieldByName(campo).AsString());
  };
  const auto data = [this](const char* campo) {
    const data::Field& f = cdsTitulo.FieldByName(campo);
    return QString::fromStdString(f.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", f.AsDateTime()));
  };
  LBL_NumeroTitulo->setText(texto("NUMERO_TITULO"));
  LBL_VencimentoOriginal->setText(data("DATA_VENCIMENTO_ORIGINAL"));
  LBL_Vencimento->setText(data("DATA_VENCIMENTO"));
  const data::Field& valor = cdsTitulo.FieldByName("VALOR");
  LBL_Valor->setText(
      QString::fromStdString(valor.IsNull() ? "" : FormatFloat("###,###,##0.00", valor.AsFloat())));
  LBL_RazaoSocial->setText(texto("RAZAO_SOCIAL_CLIENTE"));
  LBL_NomeFantasia->setText(texto("NOME_FANTAZIA_CLIENTE"));
}

}  // namespace kapro
