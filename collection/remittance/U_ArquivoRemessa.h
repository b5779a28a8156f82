#pragma once
// The remittance list "Arquivo de Remessa": the user picks a company and one of its bank
// accounts and sees that account's remittances; new remittances are numbered and opened in the
// detail form, empty ones can be deleted (today's are deleted when the list loads), a
// remittance's instructions are printed and its NF-e XML files sent by e-mail. Rights are
// checked when each action runs.
#include <QProgressBar>
#include <optional>
#include <string>
#include <vector>

#include "collection/remittance/acoes_remessa.h"
#include "collection/remittance/xml_remessa.h"
#include "framework/forms/C_EntryGrid7.h"
#include "framework/forms/kqDataControl.h"
#include "framework/forms/kqFiltro.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_ArquivoRemessa : public TCF_EntryGrid7 {
 public:
  explicit TF_ArquivoRemessa(db::Connection& conn, QWidget* owner = nullptr);

  TkqFiltro* kqFiltro1;
  ui::ComboBox* DBKLP_Empresa;
  ui::Edit* EDT_ContaCorrente;
  ui::SpeedButton* B_Conta;
  ui::Label* LBL_NomeBanco;
  ui::Label* LBL_DescBanco;
  ui::Label* LBL_DescAgencia;
  ui::SpeedButton* B_XML;
  ui::Panel* pXML;
  QProgressBar* ProgressBar1;
  ui::DBGrid* DBG_Remessa;
  TkqDataControl* Main_kqDataControl;
  // The companies the user may use: CODIGO_EMPRESA and the text shown.
  data::Query Q_Empresa;
  // The chosen account with its agency and bank.
  data::Query Q_Conta;
  data::Query Q_Relatorio;

  double Sequencial_CT_Corrente = 0;
  double Codigo_Banco = 0;
  std::string DescricaoContaBanco;
  // The number given to the last remittance created here.
  double Numero_Remessa = 0;
  // The typed number belongs to more than one account of the company.
  bool FContaDuplicada = false;
  // The account box or the company changed since the last account lookup.
  bool V_PesquisarConta = false;
  // The account in the box was picked in the search: its number needs no lookup.
  bool ContaEscolhida = false;
  // Name of the account chosen by typing its number.
  std::string FNomeConta;
  // Queues the XML notifications; unset: through a TF_Notify owned by the form.
  FuncaoNotificar NotificarXML;

  void FormShow() override;
  double EmpresaSelecionada() const;
  // The remittance mode (TIPO_REMESSA) of the typed account; "" when it has none.
  std::string TipoParametrizacaoBoleto();
  // The id of the company's active account with that number (the account picked in the search,
  // when it was). None or several: a message, the account cleared (several: the account
  // search), and a silent abort.
  double PesquisaSequencialCC(double ANumeroConta);
  // Deletes the list's empty remittances created today (no instructions, no charge
  // parameters); a failure leaves them.
  void VerificaEDeletaRemessasZeradas();
  void LimpaConta();

  // Looks the typed account up when the box or the company changed; loads its list when found.
  void EDT_ContaCorrenteExit();
  // The account search, restricted to the typed number when it is duplicated.
  void B_ContaClick();
  void B_LocalizaClick();
  void kqFiltro1Param();
  void B_NovoClick();
  void B_AlteraClick();
  void B_ExcluiClick();
  void B_PrintClick() override;
  void B_XMLClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the account in the labels; false when it is not an active account.
  bool MostraConta(double sequencialConta);
  // Reloads the list keeping the current remittance.
  void RecarregaLista(double sequencialRemessa);
  void AbreDetalhe(double sequencialRemessa);
  void AbreAssistentePlugBoleto();
  void Main_QRYAfterOpen();
  void Main_CDSAfterInsert();
  void Main_CDSBeforePost();
  void Main_CDSBeforeDelete();
  // Inserts (with the new-row defaults) or edits the current row, posts it and writes it; a
  // failure leaves the list as it was read.
  void GravaRemessa(bool nova);
  // The user holds the right now; otherwise a message.
  bool VerificaDireito(Direito direito);

  db::Connection& conn_;
  std::vector<double> empresas_;
  std::optional<std::string> logotipo_;
};

}  // namespace kapro
