#pragma once
// "Detalhes Fretes": one road freight bill typed or changed on the list's own query: the number,
// series and dates of a new bill, the look-ups that fill names and addresses, the CFOP by the
// states of sender and recipient, the freight value from weight and price, the ICMS value and
// the totals, the standard observation, the vehicle from the fleet and the bill's transported
// invoices.
#include <functional>
#include <string>
#include <vector>

#include "framework/forms/C_DetailGrid2.h"
#include "freight/U_Frete_CTRC_Nota.h"
#include "freight/U_Fretes_CTRC.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro::frete {

class TF_Fretes_CTRC_Detalhe : public TF_DetailGrid2 {
 public:
  TF_Fretes_CTRC_Detalhe(TF_Fretes_CTRC& lista, QWidget* owner = nullptr);
  ~TF_Fretes_CTRC_Detalhe() override;

  ui::PageControl* PageControl1;
  ui::DBEdit *DBEditNumero, *DBEditSerie, *DBEditEmissao, *DBEditRetorno, *DBEditPrevisao,
      *DBEditRemetente, *DBEditDestinatario, *DBEditEnderecoDestinatario, *DBEditCidadeDestinatario,
      *DBEditUFDestinatario, *DBEditConsignatario, *DBEditTransportadora, *DBEditVeiculo,
      *DBEditMarca, *DBEditPlaca, *DBEditUFPlaca, *DBEditPlacaCarreta, *DBEditMotorista,
      *DBEditPesoFrete, *DBEditPrecoFrete, *DBEditSubtotal, *DBEditSecCat, *DBEditDespesas,
      *DBEditPedagio, *DBEditOutros, *DBEditSituacaoTributaria, *DBEditBaseCalculo, *DBEditAliquota,
      *DBEditValorICMS, *DBEditAliquotaReducao, *DBEditTotal, *DBEditCFOP, *DBEditColeta,
      *DBEditEntrega, *DBEditNatureza, *DBEditQuantidade, *DBEditEspecie, *DBEditPesoFatura,
      *DBEditM3, *DBEditValorMercadoria, *DBEditPropriedadeRemetente,
      *DBEditPropriedadeDestinatario, *DBEditCidadePlaca, *DBEditViagem, *DBEditRNTRC,
      *DBEditSeguradora, *DBEditApolice, *DBEditAverbacao;
  ui::DBText* DBTextFormulario;
  ui::DBLookupComboBox *cbResponsavelSeguro, *cbUnidadeMedida;
  // "Pr. Rural": the sender's or recipient's rural property in place of the entity's address.
  ui::DBCheckBox *cbRuralRemetente, *cbRuralDestinatario;
  ui::DBRadioGroup *rgQuemPaga, *rgTipoPreco, *rgTipoViagem, *rgTipoServico;
  ui::DBMemo* DBMemoObservacao;
  ui::Label *lblNomeRemetente, *lblEnderecoRemetente, *lblCidadeRemetente, *lblUFRemetente,
      *lblNomeDestinatario, *lblDescricaoPreco, *lblValorTonelada, *lblColeta, *lblEntrega,
      *lblNatureza, *lblCNPJRemetente, *lblInscricaoRemetente, *lblCNPJDestinatario,
      *lblInscricaoDestinatario, *lblCidadePlaca;
  ui::SpeedButton *b_ObservacaoPadrao, *b_CondicoesTransporte, *b_IncluiNota, *b_AlteraNota,
      *b_ExcluiNota, *b_Remetente, *b_PropriedadeRemetente, *b_Destinatario,
      *b_PropriedadeDestinatario, *b_Consignatario, *b_PrecoFrete, *b_Natureza, *b_Viagem;
  ui::DBGrid* DBGridNotas;
  data::Query Q_FreteCTRCNota;
  data::DataSource DS_Frete_CTRC_Nota{&Q_FreteCTRCNota};
  // The fixed lists "Código" / "Descrição" of the insurance's responsible and the units.
  data::MemTable Q_ResponsavelSeguro, Q_UnidadeMedida;
  data::DataSource DS_ResponsavelSeguro{&Q_ResponsavelSeguro}, DS_UnidadeMedida{&Q_UnidadeMedida};

  // True from the show until the first freight-price exit: the stored toll stays.
  bool InicForm = false;
  double Valor_Frete = 0;
  Variant v_old_id_preco_frete, v_old_natureza_carga, v_new_natureza_carga;

  void FormShow() override;
  void RemetenteExit();
  void DestinatarioExit(bool carregado);
  void NaturezaExit();
  void VeiculoExit();
  // Make, plate, its state and the trailer's plate typed (true) or taken from the fleet.
  void HabilitaBotoesVeiculo(bool Habilita);
  void PrecoFreteEnter() { v_old_id_preco_frete = Campo("ID_PRECO_FRETE").Value(); }
  void PrecoFreteExit();
  void SubtotalEnter();
  void AliquotaExit();
  void Calcula_Total();
  void CidadeExit(const char* campo, ui::Label* rotulo);
  void ConsignatarioExit();
  void SituacaoTributariaExit();
  void UFPlacaExit();
  void ObservacaoPadrao();
  // "Condições Especiais de Transpoortes": how the own invoice's products are kept, as a line.
  void CondicoesTransporte();
  // The two "Pr. Rural" boxes: each shows its property, an unticked one clears it.
  void RuralClick();
  void PropriedadeRemetenteExit();
  void PropriedadeDestinatarioExit(bool carregado);
  // F3 or the search button of a coded field: a chosen row's value goes into the field and the
  // field's exit runs; a cancelled search changes nothing.
  void PesquisaCampo(ui::DBEdit* campo);
  void AbreNotas();
  // The transported invoices: a new one (the bill is stored first), the current one changed or
  // deleted.
  void IncluiNota();
  void AlteraNota();
  void ExcluiNota();
  TF_Frete_CTRC_Nota* F_Frete_CTRC_Nota = nullptr;

 private:
  data::Field& Campo(const char* nome) { return lista_.Q_Fretes.FieldByName(nome); }
  double Numero(const char* nome);
  // The sender's state as its label shows it.
  std::string UFRemetente() const { return lblUFRemetente->text().toStdString(); }

  struct Busca {
    ui::DBEdit* campo;
    std::function<std::string()> sql;
    int padrao, resultado;
    // The first-generation dialog, the typed text bound to :WordSearch.
    bool palavra;
    std::function<void()> saida;
    // The exit runs also after a cancelled search.
    bool sempre = false;
  };
  void AcrescentaLinha(const std::string& linha);
  // Shows the page of the control bound to `campo` and focuses it (the list's save checks).
  void FocaControleDoCampo(const std::string& campo);

  TF_Fretes_CTRC& lista_;
  db::Connection& conn_;
  Variant destinatario_carregado_, propriedade_carregada_;
  std::vector<Busca> buscas_;
};

// The list's "&Novo" (novo) and "&Altera": the detail form on its query.
void AbreDetalheFrete(TF_Fretes_CTRC& lista, bool novo);

}  // namespace kapro::frete
