#pragma once
// "Modalidade de Pagamento": one payment modality of a payable title, edited in place on the
// detail form's Q_Titulo_Modalidade. One tab per bank that sends payment files (only the
// modality bank's shows), each with its payment-form list and its sub-pages: the credit to an
// account with the favoured party, the boleto (its bar code or digitable line cut into the
// record by the bar-code type, and the grid of the cut values), bills and taxes by bar code,
// and PIX. A bar-code reader on a serial port fills the page's bar-code edit.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/leitor_serial.h"
#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Titulo_Pagar_Detalhe;

namespace pagar {
// Gives the title's modality query its statement (the record's columns with the supplier's
// account as fall-back, the bank names and the modality bank's payment-file layout, the
// digitable line's blocks), cached updates and the update statements of `upd`.
void PreparaConsultaModalidades(data::Query& q, data::UpdateSQL& upd);
// Joins CE, the first bank account of the entity of the supplier F, where the supplier has no
// account of its own.
extern const char* const kJuntaContaEntidadeFornecedor;
}  // namespace pagar

// The bar-code reader's port settings for this showing of the form (not stored).
class TF_Configura_Leitor : public TF_Global_Form {
 public:
  TF_Configura_Leitor(QSerialPort& porta, QWidget* owner);
  ~TF_Configura_Leitor() override { DestroyControls(); }
  ui::Edit* edtPorta;
  ui::ComboBox *cbVelocidade, *cbBitsDados, *cbBitsParada, *cbParidade, *cbControleFluxo;
  ui::SpeedButton *B_OK, *B_Cancela;
  // The chosen settings applied to the port.
  void B_OKClick();

 private:
  QSerialPort& porta_;
};

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2 {
 public:
  TF_Titulo_Pagar_Detalhe_Modalidade(db::Connection& conn, TF_Titulo_Pagar_Detalhe& detalhe,
                                     QWidget* owner);
  ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

  // One bank's tab and the controls the rules reach.
  struct Pagina {
    int Banco = 0;
    bool Cnab240 = false;  // bank 237: the page of the "CNAB 240" layout
    ui::TabSheet* Aba = nullptr;
    ui::PageControl* SubPaginas = nullptr;
    ui::ComboBox* FormaLancamento = nullptr;
    std::vector<std::string> Codigos;  // of the payment-form list's items
    ui::TabSheet *Credito = nullptr, *Titulo = nullptr, *Contas = nullptr, *Pix = nullptr;
    QWidget *PnlFavorecido = nullptr, *PnlDadosFavorecido = nullptr;
    ui::DBEdit *BancoTitulo = nullptr, *TipoCodBar = nullptr, *CodBarContas = nullptr;
    ui::DBEdit* BancoCredito = nullptr;          // the account page's bank
    ui::SpeedButton* PsqBancoCredito = nullptr;  // and its search
    ui::SpeedButton* CadastraBancos = nullptr;   // the bank register, from beside it
    ui::DBRadioGroup* Camara = nullptr;  // the clearing house (Banrisul, Safra, Sofisa, Sicoob)
    ui::Label *NomeBancoTitulo = nullptr, *LeitorTitulo = nullptr, *LeitorContas = nullptr;
    // The title page's bank and bar-code type searches.
    ui::SpeedButton *PsqBancoTitulo = nullptr, *PsqTipoCodBar = nullptr;
    ui::Edit* CodBar = nullptr;
    // The payment forms whose bar code or line is checked on leaving CodBar, and whether the
    // boleto's bank must be given first.
    std::vector<std::string> CodigosTitulo;
    bool BancoAntes = false;
    // The bills page: its layout choice, the digitable line's four blocks, due date and value.
    ui::RadioGroup* TipoLayoutContas = nullptr;
    ui::DBEdit* Blocos[4] = {nullptr, nullptr, nullptr, nullptr};
    ui::DBEdit *VencimentoContas = nullptr, *ValorContas = nullptr;
    ui::RadioGroup* TipoLayout = nullptr;
    ui::DBGrid* Grade = nullptr;
    // The tax and vehicle-tax pages (Banco Real, Unibanco, Itaú): the tax page's panels by
    // letter, the period's caption, the reference number and the IPVA instalment.
    ui::TabSheet *Tributo = nullptr, *Ipva = nullptr;
    std::map<char, QWidget*> Paineis;
    ui::Label* LblExercicio = nullptr;
    ui::DBEdit* Referencia = nullptr;  // none on Banco do Brasil's page
    ui::Label* LblReferencia = nullptr;
    QWidget* ParcelaIpva = nullptr;
    // Banco do Brasil's and Banco Real's bill paid by bar code as FGTS (PAGAMENTO_FGTS).
    ui::DBCheckBox* Fgts = nullptr;
    // Itaú's and Bradesco's PIX page: the key type, the key and the QR code.
    QWidget *TipoChave = nullptr, *Chave = nullptr, *QrCode = nullptr;
    // Banrisul's, Sofisa's and Sicoob's tax page: the period and, for the DARF alone, the
    // reference number and payment code with their captions, search and description.
    ui::DBEdit* Exercicio = nullptr;
    std::vector<QWidget*> ControlesReferencia;
  };
  std::vector<std::unique_ptr<Pagina>> Paginas;
  // The tab of the record's modality bank (and layout); nullptr for a bank without one.
  Pagina* PaginaDoBanco();
  // The checks before the row is posted: a refusal shows its message, focuses its control and
  // aborts the post.
  void ChecaAntesDeGravar();
  // What every save of the row runs before it is posted: the codes, Banrisul's PIX, the boleto
  // fields and ChecaAntesDeGravar.
  void PreparaGravacao();

  ui::PageControl* PageControl1;
  ui::DBEdit* DBEdit2;  // CODIGO_BANCO_MODALIDADE
  ui::DBText* DBText2;  // BANCO_MODALIDADE
  ui::DBEdit* DBEditValor;
  ui::SpeedButton *SpeedButton6, *SpeedButton7, *B_AtualizaCadForn, *B_Leitor;
  // Itaú's PIX sub-page.
  ui::DBRadioGroup* cxTipoChave;
  ui::DBEdit* memoChave;
  ui::DBMemo* memoQRCode;
  // Banrisul's clearing choice, and its PIX panel: the key type, the account type and the key.
  ui::DBRadioGroup* rgpBanrisulCamaraCompensacao;
  ui::Panel* pnlBanrisulPix = nullptr;
  ui::DBRadioGroup *ckb_Banrisul_tipo_chave_pix = nullptr, *ckb_Banrisul_tipo_conta_pix = nullptr;
  ui::DBEdit* edt_Banrisul_chave_pix;

  // Sofisa's PIX page: the key type (which sets the key's length), the key, the QR code and the
  // payment's purpose.
  ui::DBRadioGroup *ckb_Sofisa_tipo_chave_pix = nullptr, *ckb_sofisa_tipo_do_pagamento = nullptr;
  ui::DBEdit* edt_Sofisa_chave_pix = nullptr;
  ui::DBMemo* edt_sofisa_pix_qrcode = nullptr;
  void ckb_Sofisa_tipo_chave_pixPropertiesChange();
  // Safra's document kind and instruction, on its account page and its title page.
  ui::DBRadioGroup *rgSafraTipoDocumento = nullptr, *rgSafraCodigoOcorrencia = nullptr,
                   *rgSafraTipoDocumentoTT = nullptr, *rgSafraCodigoOcorrenciaTT = nullptr;
  ui::DBRadioGroup* SafraTipoDocumento(const std::string& nome, QWidget* pai);
  ui::DBRadioGroup* SafraCodigoOcorrencia(const std::string& nome, QWidget* pai);

  // The title's payment-file observation, read-only; shown for Santander's account forms.
  ui::Panel* pnlObservacao = nullptr;
  // What the clerk must still give while no bank tab shows (hidden otherwise).
  ui::Label* lblFaltaBanco = nullptr;
  // Bradesco's CNAB 240 service types of the account page and of the title page, their items
  // open by the payment form.
  ui::DBRadioGroup *rgTipoServicoBradesco = nullptr, *rgTipoServicoDupBradesco = nullptr;
  // Bradesco's page of the older layout: the DOC/TED, payment-order cheque and DDA tracking
  // sub-pages, the account page's document kind, account kind and balance-check hour. The DOC
  // page's second purpose (RadiveRadioGroup4) is the title's own, for the same holder's DOC.
  ui::TabSheet *TabSheet_doc = nullptr, *TabSheet_ChequeOp = nullptr, *TabDDA = nullptr;
  ui::Panel* Panel14 = nullptr;  // the tracked title's bar-code data (another bank's)
  ui::DBRadioGroup *RadiveRadioGroup5 = nullptr, *RadiveDBRadioGroup3 = nullptr,
                   *RadiveRadioGroup2 = nullptr, *RadiveRadioGroup3 = nullptr,
                   *RadiveRadioGroup4 = nullptr, *RadiveDBRadioGroup1 = nullptr,
                   *cxDBRadioGroup10 = nullptr, *cxDBRadioGroup18 = nullptr;
  ui::SpeedButton* SpeedButton4 = nullptr;  // the DDA page's bank search
  ui::Label *Label45 = nullptr, *Label3 = nullptr, *Label2 = nullptr;
  ui::DBEdit *RadiveDBDateTimeEdit1 = nullptr, *RadiveDBDateTimeEdit4 = nullptr,
             *DBEdit115 = nullptr, *Edit1 = nullptr;
  void ConstroiBradescoAntigo(Pagina& p);
  // The sub-page, captions and controls of the payment form; `escolha`: the user picked it.
  void ConfiguraBradescoAntigo(Pagina& p, const std::string& codigo, bool escolha);
  // Leaving the DDA page's bank: its name, the bar-code data only for another bank's title.
  void DBEdit115Exit();

  // The service types and clearing houses of Banco do Brasil, Banco Real, Unibanco, Itaú and
  // Santander, their items open by the payment form; Itaú's PIX purpose and account type and its
  // title page's payer and drawer; Bradesco's PIX service type.
  ui::DBRadioGroup *rgTipoServicoBB = nullptr, *rgTipoServicoDupBB = nullptr,
                   *rgCamaraCompensacaoBB = nullptr;
  ui::Panel* pnlTipoServPagBB = nullptr;
  ui::DBRadioGroup *rgCamaraCompensacaoReal = nullptr, *rgTipoServicoReal = nullptr,
                   *rgTipoServicoDupReal = nullptr;
  ui::DBRadioGroup *rgCamaraCompensacaoUnb = nullptr, *rgTipoServicoUnb = nullptr;
  ui::DBRadioGroup *rgTipoServicoItau = nullptr, *rgTipoServicoDupItau = nullptr,
                   *cxDBRG_itau_pix = nullptr, *rgTipoConta = nullptr;
  ui::Panel* pnlPagadorItau = nullptr;
  ui::Panel *pnlTipoServicoSantander = nullptr, *pnlTipoContaSantander = nullptr,
            *pnlCamaraCompensacaoSantander = nullptr;
  ui::DBRadioGroup *rgTipoServicoSantander = nullptr, *rgTipoServicoDupSantander = nullptr;
  ui::DBRadioGroup* cxDBRG_tipo_do_pagamento = nullptr;
  void ConstroiServicos(Pagina& p);
  // Santander's account page: the service type, account kind and clearing panels of the form.
  void PaineisSantander(const std::string& codigo);

  // Citibank's branch: its edit, search and name.
  ui::DBEdit* dbeFilialCitiBank = nullptr;
  ui::SpeedButton* psqFilialCitiBank = nullptr;
  ui::Label* lblFilialCitiBank = nullptr;
  // The Citibank branches ("Código", "Filial"), a query text built once.
  std::string SQL_FilialCitiBank;

  // The service types, service-type complements and TED purposes of the modality bank
  // (Banrisul, Safra, Sofisa, Sicoob), listed on its account page.
  data::Query Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto;
  data::DataSource DS_FinalidadeDocPagto{&Q_FinalidadeDocPagto},
      DS_CompTipoServicoPagto{&Q_CompTipoServicoPagto},
      DS_FinalidadeTedPagto{&Q_FinalidadeTedPagto};

  // The boleto field grid: DESCRICAO_CAMPO, VALOR_CAMPO, NOME_CAMPO.
  data::MemTable Q_Grid;
  data::DataSource DS_Grid{&Q_Grid};
  LeitorSerial ComPortLeitor;

  std::string leiaute_pagfor;
  double NovoCodBanco = 0;

  void FormShow() override;
  void Grava() override;
  void B_GravaClick() override;

  void MostraTabBanco();
  // Tells, while no bank tab shows (`semPagina`), that the modality bank is missing or has no
  // tab, and that the value is missing when it is 0.
  void AvisaFaltaBanco(bool semPagina);
  // The sub-page of the record's payment form on the modality bank's tab.
  void ConfiguraTelaModalidade();
  // Santander's shown sub-page takes the payment form's name as its caption (a tax's prefixed);
  // the account's bank is open to change but for the credit to a Santander account and a title
  // paid to a favoured party.
  void LegendaSantander(Pagina& p, ui::TabSheet* pagina, bool tributo);
  // The account page's bank, agency and account open or closed by the payment form, and the PIX
  // key or QR code (Banco do Brasil, Banco Real, Itaú and Bradesco's CNAB 240 page).
  void HabilitaPorForma(Pagina& p, const std::string& codigo);
  // Banrisul's, Safra's, Sofisa's and Sicoob's payment-form list and their account page's lists,
  // read from the database for the page's bank.
  void AbreListasBanco(Pagina& p);
  // Their sub-page, controls and proposals for the payment form, and a new record's reset.
  void ConfiguraBancoLista(Pagina& p);
  // The favoured party of a row being edited: the supplier's or the title's favoured party for a
  // new row, Itaú's drawer and payer, dropped where the page has no panel for it.
  void ConfiguraFavorecido(Pagina& p);
  // Banco do Brasil: the payment-form list's item turned into MODALIDADE_PAGAMENTO and the
  // default service type.
  void SetaModalidadeBB();
  void SetaValorCampoBoleto(bool todosCampos);
  void SetarCodBarraBoleto();
  void MontaGridCampoBoleto();
  void AbreLeitorCodBar();
  void ComDataPacketLeitorPacket(const std::string& pacote);
  // The supplier's bank: the stored row's, else the supplier's register.
  Variant BancoDoFornecedor();
  void DBEdit2Exit();
  void SpeedButton6Click();
  // The bank register (the footer's "+" and every account page's).
  void CadastraBancosClick();
  // The page's payment-form list chose item `indice`.
  void FormaLancamentoChange(Pagina& p, int indice);
  // Unibanco's tax page: the GPS payment codes searched for the receipt code and the document
  // kind (SQL_TipoDocUnb).
  std::string SQL_TipoDocUnb;
  ui::SpeedButton *psqCodPagGPSUnb = nullptr, *psqTipoDocUnb = nullptr;
  // The INSS payment code of Itaú's and Bradesco's DARF (strict: "not found" refused with a
  // message) and of HSBC's federal taxes (silent): searched, and looked up on leaving its edit, the
  // code kept.
  ui::DBEdit *dbtCodigoPagamentoItau = nullptr, *dbtCodigoPagamentoBradesco = nullptr;
  ui::SpeedButton *psqCodigoPagamentoItau = nullptr, *psqCodigoPagamentoBradesco = nullptr;
  void PesquisaCodigoPagamento(QWidget* edit, bool estrito);
  void CodigoPagamentoExit(bool estrito);
  // HSBC's account page: account type, clearing, service type and the INSS payment code.
  ui::DBRadioGroup *RadiveDBRadioGroup6 = nullptr, *RadiveDBRadioGroup16 = nullptr,
                   *RadiveDBRadioGroup12 = nullptr;
  ui::DBEdit* DBEdit11 = nullptr;
  ui::SpeedButton* SpeedButton9 = nullptr;
  QWidget* pnlInssHSBC = nullptr;
  // HSBC's form: the sub-page's caption, which account fields and the service type stay
  // editable, the INSS code shown for federal taxes.
  void AjustaPaginaHSBC(Pagina& p, const std::string& codigo);
  // Leaving HSBC's account type or favoured document: an empty service type becomes "20".
  void FinalidadeHSBC();
  // Leaving the favoured party's name: the person type follows the favoured document.
  void FavorecidoExit();
  void psqCodPagGPSUnbClick();
  void psqTipoDocUnbClick();
  // The tax page (and, but for Unibanco, the vehicle-tax page) of a bank page.
  void ConstroiTributos(Pagina& p);
  // Banrisul's, Sofisa's and Sicoob's tax page.
  void ConstroiTributoBanco(Pagina& p);
  // What a payment form of Banco Real, Unibanco, Itaú, Santander or Bradesco's CNAB 240 page
  // sets and clears in the row.
  void AjustaFormaLancamento(int banco, const std::string& codigo);
  // Leaving a title page's bank: its name, the bank's default bar-code type.
  void BancoTituloExit(Pagina& p);
  // Banrisul's and Sicoob's account bank: an unknown bank is refused and the focus stays.
  void BancoCreditoExitEstrita(ui::DBEdit* banco);
  // Bradesco's CNAB 240 account bank: its name; an unknown bank is told and the focus goes back.
  void BancoCreditoExitBradesco(ui::DBEdit* banco);
  // A title paid to a favoured party: the account and favoured-party fields are read-only.
  void TravaFavorecido(bool trava);
  void psqFilialCitiBankClick();
  // The branch's name beside its edit (empty for an unknown or empty branch).
  void dbeFilialCitiBankExit();
  // The title page's searches: the boleto's bank (its exit runs after a pick) and, once the
  // bank is given, one of its bar-code types (the grid is rebuilt after a pick).
  void PsqBancoTituloClick(Pagina& p);
  // An account bank edit's search (the account page's, the DDA page's); its exit runs after a
  // pick.
  void PsqBancoCreditoClick(ui::DBEdit* banco);
  // The bank search dialog: the chosen bank's code, Null for none.
  // The shared search over `sql` (no word search), its column `coluna` of the chosen row or Null.
  Variant Pesquisa(const std::string& sql, int coluna);
  // That search storing its value as text in `campo` while the row is edited.
  void PesquisaNoCampo(const std::string& sql, int coluna, const char* campo);
  void PsqTipoCodBarClick(Pagina& p);
  // Leaving a title page's bar-code edit: the boleto's bank asked for first where the page needs
  // it; the text checked in its layout for the page's title forms (Santander's keeping the bar
  // code); a digitable line cut into the record.
  void CodBarTituloExit(Pagina& p);
  // Leaving a title page's bar-code type: refused without the boleto's bank; the grid rebuilt.
  void TipoCodBarExit(Pagina& p);
  // Leaving a bills-and-taxes bar code: decoded into due date, digitable line and value.
  void CodBarContasExit(Pagina& p);
  // Leaving a block of the bill's digitable line: checked, and the four blocks make the bar code.
  void BlocoLinhaExit(Pagina& p, ui::DBEdit* bloco);
  // The bills page's entry by bar code ("B") or by the line's blocks.
  void ConfiguraLayoutCtaTri(const std::string& layout);
  // A PIX key edit checked on leaving it and kept to its type's characters while typed; the
  // type's choice sets the key's length (`limpa`: and empties the key).
  void LigaChavePix(ui::DBEdit* chave, ui::DBRadioGroup* grupo, bool limpa);
  void ChavePixExit(ui::DBEdit* chave, const std::string& tipo);
  // Banrisul's (and Safra's) clearing house chosen: the PIX panel open for PIX alone, a key
  // dropped for any form but the PIX transfer, PIX refused for the other forms.
  void rgpBanrisulCamaraCompensacaoClick();
  // Banrisul's key type chosen: the account stays open for bank data or no type.
  void ckb_Banrisul_tipo_chave_pixClick();
  void B_LeitorClick();
  // The account, or for a PIX modality of Itaú, Bradesco, Banrisul and Sofisa the key, copied
  // into the title's supplier.
  void B_AtualizaCadFornClick();
  void AtualizaContaFornecedor();

 private:
  TDateTime EmissaoTitulo();
  Pagina& NovaPagina(int banco, bool cnab240, const std::string& aba, const std::string& legenda);
  data::DataSet& Titulo();
  bool Editando() const;
  db::Connection& conn_;
  TF_Titulo_Pagar_Detalhe& detalhe_;
  data::UpdateSQL upd_;
  std::string V_ModalidadePagamento;
  bool configurando_ = false;  // ConfiguraTelaModalidade is running
  bool escolhendo_ = false;    // the rules run for a payment form the user picked
  // A refusal gives the focus back to its control: the exits that this move fires stay quiet, so
  // two refusing controls cannot pass the focus to each other for ever.
  void DevolveFoco(QWidget* controle);
  bool devolvendoFoco_ = false;
};

}  // namespace kapro
