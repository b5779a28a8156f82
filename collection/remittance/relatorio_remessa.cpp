#include "collection/remittance/relatorio_remessa.h"

namespace kapro {

using print::ReportFont;
using print::ReportItem;

const char* const kSqlRelatorioRemessa =
    "SELECT /*PRG# 7571*/ USER USUARIO_USER, I.SEQUENCIAL_INSTRUCAO_RECEBER, "
    "I.SEQUENCIAL_REMESSA, I.CODIGO_INSTRUCAO_COBRANCA, I.SEQUENCIAL_TITULO_RECEBER, I.DATA, "
    "I.USUARIO, I.COMPLEMENTO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, "
    "CASE WHEN KAPRO_FIN.POSSUE_INSTRUCAO_REMESSA(I.SEQUENCIAL_REMESSA, "
    "I.SEQUENCIAL_TITULO_RECEBER, I.CODIGO_INSTRUCAO_COBRANCA) = 0 THEN T.VALOR ELSE 0 END VALOR, "
    "CASE WHEN IC.CAMPO_MODIFICACAO = 'A' THEN "
    "KAPRO_FIN.VALOR_COMPLEMENTO(I.COMPLEMENTO, I.SEQUENCIAL_TITULO_RECEBER) ELSE 0 END "
    "VALOR_ABATIMENTO, "
    "C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, IC.DESCRICAO DESCRICAO_INSTRUCAO, R.CODIGO_BANCO, "
    "R.NUMERO_REMESSA, R.DATA DATA_REMESSA, R.CODIGO_EMPRESA, "
    "E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, B.NOME NOME_BANCO "
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA "
    "INNER JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = R.CODIGO_BANCO "
    "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
    "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA "
    "ORDER BY I.SEQUENCIAL_REMESSA, T.NUMERO_TITULO, I.CODIGO_INSTRUCAO_COBRANCA";

void AbreRelatorioRemessa(data::Query& Q_Relatorio, double sequencialRemessa) {
  Q_Relatorio.Close();
  if (Q_Relatorio.SQL.Text().empty()) Q_Relatorio.SQL.SetText(kSqlRelatorioRemessa);
  Q_Relatorio.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa));
  Q_Relatorio.Open();
}

TRelatorioRemessa::TRelatorioRemessa(data::DataSet& linhas, std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)), linhas_(linhas) {
  Title = "Remessa Bancária";
  SetTitulo("Remessa de Títulos Bancários");
  const double w = BandWidth();
  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  const char* const kValor = "#,0.00;-#,0.00";

  pageHeader.height = 40;
  auto par = [&](const char* nome, const char* legenda, const char* campo, double x, double y,
                 double rotuloLargura, double largura) {
    pageHeader.items.push_back(ReportItem::Label(std::string("lb") + nome, legenda,
                                                 QRectF(x, y, rotuloLargura, 5), rotulo));
    pageHeader.items.push_back(ReportItem::Field(std::string("db") + nome, campo,
                                                 QRectF(x + rotuloLargura, y, largura, 5), texto));
  };
  par("Empresa", "Empresa:", "RAZAO_SOCIAL_EMPRESA", 0, 23, 20, w - 20);
  par("Banco", "Banco:", "NOME_BANCO", 0, 28, 20, 100);
  par("Remessa", "Remessa:", "SEQUENCIAL_REMESSA", 0, 33, 20, 30);
  par("NumeroRemessa", "Número Remessa: ", "NUMERO_REMESSA", 55, 33, 36, 25);
  par("Data", "Data:", "DATA_REMESSA", 125, 33, 12, w - 137);

  // Captions, dates and amounts print whole in their columns; the customer's name and the
  // instruction wrap within theirs.
  const Coluna colunas[] = {{"No. Título", "NUMERO_TITULO", 22, false},
                            {"Sacado", "RAZAO_SOCIAL_CLIENTE", 0, false},
                            {"Emissão", "DATA_EMISSAO", 19, false},
                            {"Vencimento", "DATA_VENCIMENTO", 22, false},
                            {"Valor", "VALOR", 28, true},
                            {"Instrução", "DESCRICAO_INSTRUCAO", 34, false},
                            {"Valor Abatimento", "VALOR_ABATIMENTO", 30, true}};
  Colunas(colunas, kValor);
  detail.Item("RAZAO_SOCIAL_CLIENTE").wordWrap = true;
  detail.Item("DESCRICAO_INSTRUCAO").wordWrap = true;

  pageFooter.Item("QRLabel4").text = "KAPRO - Sistemas Corporativos";
  pageFooter.Item("QRLabel6").text = "Pag.:";
  pageFooter.Item("QRSysData1").format = "dd/mm/yyyy hh:nn:ss";
  pageFooter.height = 14;
  pageFooter.items.push_back(
      ReportItem::Label("lbUsuario", "Usuário:", QRectF(0, 8, 18, 5), {"DejaVu Sans", 10}));
  pageFooter.items.push_back(
      ReportItem::Field("dbUsuario", "USUARIO_USER", QRectF(18, 8, 60, 5), {"DejaVu Sans", 10}));
  SetRows(&linhas_);
}

}  // namespace kapro
