#pragma once
// "Importação de XML CTe 3.00 e NFe 4.00": one received NF-e or CT-e turned into an inbound
// invoice. The caller sets the company, the key and the kind, hands over the XML (ExecutaWS);
// the entry date and category load and map the items (edt_CategoriaEntradaExit); the user
// completes the "Para" columns and the titles; "&Importar" saves everything in one transaction.
#include <functional>
#include <string>

#include "framework/forms/C_Global_Form.h"
#include "inbound/caixa/forms/relatorio_divergencia_xml.h"
#include "inbound/componente_fiscal.h"
#include "inbound/importacao/importacao_xml.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo : public TF_Global_Form {
 public:
  explicit TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo() override;

  // Set by the caller before ExecutaWS.
  double CodigoEmpresa = 0;
  std::string nChaveAcesso, nEspecie;
  // The save's result: the new invoice, 0 until it is saved.
  double SequenceNotaEntradaImportacao = 0;
  // The refresh after saving, given by the inbox that opened the form: its invoice list on the
  // new invoice, opened in the inbound invoice form. Empty without an inbox.
  std::function<void(double)> AtualizaAposGravar;
  // The fiscal components of the confirmation sent after an NF-e import.
  entrada::FabricaComponente Componentes = entrada::ComponentesDaInstalacao();

  ui::SpeedButton *B_Novo, *B_Grava, *B_Sair;
  // "&DANFE" (an NF-e only) and the current item's entry-tax rules (automatic taxes only).
  ui::SpeedButton *btnPreview, *btnVisualizaRegrasImpostos;
  ui::Label *L_Documento, *L_Remetente, *L_Valor, *lblCategoria, *lbPreenchimento;
  ui::Edit *edt_Data, *edt_DataEmi, *edt_CategoriaEntrada;
  // The category's boxes (one shown, by the category): the purchase orders listed one per line
  // as year/number, the occurrence report with its financial rule, the expense contract and
  // its instalment, the animal orders.
  ui::GroupBox *gbOrdemCompra, *gbBoletimOcorrencia, *gbContratoDespesas, *gbOrdemCompraAnimais;
  ui::Memo* Memo_OrdemCompra;
  ui::RadioGroup* GRB_RegraFinanceira;
  ui::Edit *edtContrato, *edtParcela, *edtDataVencimento;
  ui::SpeedButton *b_Pesquisa, *btnContrato, *btnParcela, *btnAdicionaBO, *btnExcluiBO;
  ui::Label *txtContrato, *txtValor;
  // The occurrence reports chosen for a return: "B.O.", "Data", "Pedido", "N.F.", "Tipo
  // Devolução"; the customer of the emitter they were searched for.
  data::MemTable RxMemoryBO;
  data::DataSource DS_BO{&RxMemoryBO};
  ui::DBGrid* cxGridBO;
  double ClienteBOCodigo = 0;
  std::string ClienteBOCnpj;
  // The cattle purchase orders the invoice settles: "Número", "Pecuarista", "Propriedade",
  // "Valor Total".
  data::MemTable RxMemoryOcAnimais;
  data::DataSource DS_OcAnimais{&RxMemoryOcAnimais};
  ui::DBGrid* cxGridOcAnimais;
  ui::SpeedButton *btnAdicionaOcAnimais, *btnExcluiOcAnimais;
  // The contract's instalment chosen (its payable title and number), 0 / empty without one.
  // The category is a return or a complement: "Qtde Compra" and "Qtde Estoque" are typed.
  bool QuantidadesEditaveis = false;
  double SeqTituloPagar = 0;
  std::string NumeroTitulo;
  ui::DBGrid *cxGrid1, *cxGrid2;
  // "Títulos a Pagar": the advances the invoice settles drawn blue and not edited; a CT-e's
  // titles added and deleted by hand unless the carrier's plan makes them.
  ui::SpeedButton *sbInserirTitulo, *sbExcluirTitulo;
  data::MemTable RxMemoryData, RxMTitulos;
  data::DataSource DS_Itens{&RxMemoryData}, DS_Titulos{&RxMTitulos};
  // A CT-e's referenced documents, those not found or not in a usable state drawn red (an
  // inbound invoice) or blue (an outgoing one) with their warning panel shown.
  ui::GroupBox* gbDocumentos;
  ui::DBGrid* cxGridDocumentos;
  data::MemTable RxMemoryDocRelacionados;
  data::DataSource DS_DocRelacionados{&RxMemoryDocRelacionados};
  ui::Panel *pnlDocRefNaoEncontrado, *pnlDocRefNaoEncontradoSaida;
  ui::Panel* pnlGerandoNota;  // "Aguarde, criando nota!" while the new invoice is opened
  ui::Label* lbDocRefNaoEncontrado;
  // "Distribuição Financeira" of the direct-application items: the rows of the current item's
  // material (the rows of a material are shared by all its items).
  ui::GroupBox* GBDistribuicao;
  ui::DBGrid* cxGridDBDistribuicaoFinanceira;
  ui::SpeedButton *BIncluirDistribuicao, *BExcluirDistribuicao;
  data::MemTable RxMDistribuicaoCusto;
  data::DataSource DS_DistribuicaoCusto{&RxMDistribuicaoCusto};

  // Reads the XML (the header, the emitter, the titles).
  void ExecutaWS(const std::string& xml);
  // The form as it was built, for the next document of a batch: the caller's settings, the
  // import, the tables, texts, boxes and item columns back to their start.
  void Reinicia();
  // The entry date typed: the entry-tax mode and the rules button follow it; the mapped items
  // stay as they are.
  void edt_DataChange();
  // "lbPreenchimento" while the entry date is missing or the category is no whole number but 0.
  void MostraAvisoPreenchimento();
  // The entry date and category confirmed: the items mapped and shown.
  void edt_CategoriaEntradaExit();
  TF_Rel_DivergenciaXml Divergencias;
  // "&Imprimir Divergencias" (hidden; the Insert key): today's divergences of the XML imports.
  void B_NovoClick();
  void B_GravaClick();
  // The category search (F3 in the category edit); a chosen code runs the category exit.
  void b_PesquisaClick();
  void btnAdicionaBOClick();
  void btnExcluiBOClick();
  void btnAdicionaOcAnimaisClick();
  void btnExcluiOcAnimaisClick();
  void btnContratoClick();
  void edtContratoExit();
  void btnParcelaClick();
  void edtParcelaExit();
  void edtDataVencimentoExit();
  // "Inclui Titulo" and "Exclui Titulo" (also the grid's menu): a CT-e's titles by hand.
  void sbInserirTituloClick();
  void sbExcluirTituloClick();
  // F3 on the titles' supplier column: the supplier search, the code chosen written.
  void cxGrid2DBTableView1FornedeorPropertiesButtonClick();
  // A title's supplier changed: its name, "Fornecedor não existe!" for an unknown code.
  void RxMTitulosfornecedorChange();
  // "Nota Remessa" (F3 on its column): the sender's storage-remittance invoices of the item's
  // material; a typed number is checked ("Nota Remessa inválido ou não localizada.").
  void btnNotaRemessaClick();
  void NotaRemessaValidate();
  // F3 on an item column: its search (material, CFOP, ICMS, IPI, PIS/COFINS, warehouse, unit,
  // remittance), the code chosen written into the row.
  void PesquisaColuna(const std::string& campo);
  // "ICMS inválido.", "IPI inválido." or "PIS/Cofins inválido." for a typed situation that does
  // not exist; the previous code stays.
  void SituacaoParaValidate(const std::string& campo, const Variant& antes);
  void SituacaoParaChange(const std::string& campo);
  void btnVisualizaRegrasImpostosClick();
  // A typed entry CFOP outside the search: the direction's refusal, else "CFOP Inválido, ou não
  // cadastrado!"; the previous CFOP stays.
  void CfopParaValidate(const Variant& antes);
  // "% Redução" typed for an ICMS other than 020 or 070: refused and cleared.
  void ReducaoIcmsValidate();
  // "Fator" typed: "Qtde Compra" is the document's quantity, "Qtde Estoque" that times the
  // factor (3 decimals).
  void FatorConversaoChange();
  // The current item's distribution shown (direct application) or the box hidden.
  void RxMemoryDataAfterScroll();
  void BIncluirDistribuicaoClick();
  void BExcluirDistribuicaoClick();
  // F3 on the distribution's account or cost-object column: the lookup, the code chosen
  // stored and checked as if typed.
  void cxGrid5DBCodigoContaContabilPropertiesButtonClick();
  void cxGrid5DBCodObjetoCustoPropertiesButtonClick();
  // The search dialog over one of the grid's lookups (0: materials, 1: entry CFOPs, 2-4: the
  // ICMS, IPI and PIS/COFINS situations, 5: the material's warehouses, 6: the suppliers, 7: the
  // material's units, 8: the current material's accounts, 9: the cost objects of the
  // distribution row's account, 10: the storage-remittance invoices of the current material);
  // the chosen code, or empty text.
  std::string PesquisaCampoGrade(int Tipo, std::string& Valor);

  entrada::importacao::TImportacao& Importacao() { return imp_; }

 protected:
  // The previous generation's failures read "Importação não realizada!" and the reason.
  bool GeracaoAnterior = false;

 private:
  // The contract box's one row as the form opens.
  void ContratoInicial();
  void MostraItens();
  bool Mapeia();
  void Atualiza();
  void MostraTitulos();
  void LeTitulosDaGrade();
  void LeItensDaGrade();
  void LeDistribuicao();
  void MostraSecoesCategoria();
  void ColunaReducao();
  void LeSecoesCategoria();
  std::vector<std::string> OrdensListadas() const;
  // The import's item of the current grid row.
  entrada::importacao::TItemImportacao& ItemAtual();
  // A material typed on the current item: completed at once, its row refreshed.
  void ProdutoParaChange();
  void AplicacaoDiretaDoMaterial();
  void DistribuicaoEditada(int coluna, const Variant& antes);
  void ChecaDistribuicaoDigitada();
  bool DistribuicaoDigitada = false;  // a cell of the current cost row typed since it was entered
  // The contract box through the inbound invoice's contract rules: the edits copied into
  // contrato_, `passo` run, the result shown again (also when it refuses).
  void ComContrato(const std::function<void(data::DataSet&)>& passo);
  std::string AbrePesquisa(const std::string& sql, Variant& resultado, int coluna,
                           int operador = 3);
  void EscolheNaDistribuicao(int coluna, const char* campo, int Tipo);

  db::Connection& conn_;
  entrada::importacao::TImportacao imp_;
  data::MemTable contrato_;
};

// The import form of a batch of documents on one connection (the host's import of XML files):
// built on the first call, made as new (Reinicia) on each next one; freed by
// DescartaFormImportacaoDoLote or at the library's exit.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& FormImportacaoDoLote(db::Connection& conn);
void DescartaFormImportacaoDoLote();

// "Importação de XML CTe 2.00 e NFe 3.10": the previous generation, which the Multi CTe import
// uses for CT-e other than 3.00; the same screen and save with its own failure text.
class TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo {
 public:
  explicit TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(db::Connection& conn, QWidget* owner = nullptr);
};

}  // namespace kapro
