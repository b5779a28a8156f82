#pragma once
// The "Boleto" tab of the receivable title detail: the boletos stored for the title, newest
// first, and its actions: "Visualiza" (the newest one opened), "Envia" (e-mailed to the client
// through the notification form), "Atualizar" (a new boleto through "Impressão Boleto"),
// "Substituir" and "Complementar" (a substitute or complementary title with its own boleto).
#include <string>

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Titulo_Receber_Novo;
class TF_Titulo_Receber_Novo_Detalhe;

class AbaBoletoTitulo {
 public:
  AbaBoletoTitulo(db::Connection& conn, TF_Titulo_Receber_Novo& lista,
                  TF_Titulo_Receber_Novo_Detalhe& detalhe);
  AbaBoletoTitulo(const AbaBoletoTitulo&) = delete;
  AbaBoletoTitulo& operator=(const AbaBoletoTitulo&) = delete;

  ui::Panel* TabBoleto;
  ui::DBGrid* grdBoleto;
  ui::Panel* pnlBoletoBotao;
  ui::Button *btnVisualizaBoleto, *btnEnvia, *btnNovoBoleto, *btnSubstituirBoleto, *btnComplementar;
  data::Query qryTituloReceberBoleto;
  data::DataSource DS_TituloReceberBoleto{&qryTituloReceberBoleto};

  // The title's stored boletos read again.
  void Abre();
  // The tab became the active page: the five buttons by the title's species, invoice and
  // origin.
  void HabilitaBotoes();
  // A title the supplier portal authorised keeps only "Visualiza" and "Envia".
  void RestringeBotoesBoleto();
  // Refuses (message and silent stop) a title whose outgoing invoice is not authorised.
  void VerificaSituacaoNota(double titulo);

  void btnNovoBoletoClick();
  void btnVisualizaBoletoClick();
  void btnEnviaClick();
  void btnSubstituirBoletoClick();
  void btnComplementarClick();

 private:
  double Titulo() const;
  bool SemBoleto();
  // "Não existe Boleto Gerado. Deseja gerar?": Yes issues one.
  void OfereceGerar();
  // "Substituir" (origem "S") and "Complementar" ("C").
  void Complementa(const std::string& origem);
  db::Connection& conn_;
  TF_Titulo_Receber_Novo& lista_;
  TF_Titulo_Receber_Novo_Detalhe& detalhe_;
};

}  // namespace kapro
