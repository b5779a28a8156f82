#pragma once
// "Detalhe Recebimento Cheque": one cheque received, typed or read by the cheque reader (its
// CMC-7 line cut into bank, agency, number and account).
#include <memory>
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "receivables/settlement/leitor_cheque.h"

namespace kapro {

class TF_Recebimento_Titulo_Cheque;

class TF_Recebimento_Titulo_Cheque_Detalhe : public TF_DetailGrid2 {
 public:
  TF_Recebimento_Titulo_Cheque_Detalhe(db::Connection& conn, TF_Recebimento_Titulo_Cheque& dialogo);
  ~TF_Recebimento_Titulo_Cheque_Detalhe() override;

  bool mostra_valor = false;
  int utiliza_leitor_cheque = 0;
  std::string Tipo_Leitor;

  ui::SpeedButton* B_Porta;  // "Configurar"
  ui::Label* ComLed1;        // the reader's lamp
  ui::DBEdit* DBEdit1;       // bank
  ui::SpeedButton* b_banco;
  ui::DBText* DBText1;
  ui::DBEdit *DBEdit2, *DBEdit3;  // agency, account
  ui::DBEdit* DBEdit5;            // species
  ui::SpeedButton* B_Especie;
  ui::DBText* DBText2;
  ui::DBEdit* DBEdit6;  // cheque number
  ui::DBEdit* DBEdit4;  // bar code
  ui::SpeedButton* B_CodigoBarra;
  ui::DBEdit *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10;  // due dates, bearer, value
  ui::Label *lbCliente, *lbEmpenho, *lbLegendaEmpenho;
  LeitorCheque ComPort;

  void FormShow() override;
  void ConfiguraLeitor();
  // A reading of the reader or of the bar-code field.
  void ComDataPacket1Packet(const std::string& texto);
  void DBEdit4Exit();
  void B_CodigoBarraClick();
  void B_PortaClick();
  void DBEdit1Exit();
  void DBEdit5Exit();
  // A due date left: false when it is before today.
  bool VencimentoExit(ui::DBEdit* campo, bool original);
  void B_GravaClick() override;
  void Novo() override;

 private:
  void Editavel(ui::DBEdit* e, bool editavel);
  db::Connection& conn_;
  TF_Recebimento_Titulo_Cheque& dialogo_;
};

}  // namespace kapro
