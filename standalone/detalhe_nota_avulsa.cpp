/*
 * Builds the detail form of the standalone outgoing invoice and runs its commands. The header
 * edits are bound to the list form's own query, while items, tax lines, divergences and titles
 * hang on the key of that query's current row. Before a command hands work to a stored procedure,
 * it usually saves the header, because the procedures see just what is in the database. Afterwards
 * the details are read again and Calcula_Valores puts the new totals into the header. The caption
 * of B_Fechar doubles as the state that tells closing from reopening.
 */
#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
#include <cmath>
#include <span>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tela_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"

namespace kapro::avulsa {

using namespace tela;

namespace {

// The item columns the invoice form writes.
const char* const kColunasItem[] = {"SEQUENCIAL_ITEM_NOTA_SERVICO",
                                    "SEQUENCIAL_NOTA_SAIDA",
                                    "TIPO",
                                    "CODIGO_PRODUTO",
                                    "DESCRICAO",
                                    "QUANTIDADE",
                                    "PESO",
                                    "VALOR_UNITARIO",
                                    "VALOR_TOTAL",
                                    "INSS",
                                    "IRRF",
                                    "IPI",
                                    "IPI_VALOR",
                                    "ICMS",
                                    "ISS",
                                    "CODIGO_SITUACAO_TRIBUTARIA",
                                    "CODIGO_UNIDADE_MEDIDA",
                                    "CODIGO_NATUREZA_OPERACAO",
                                    "REDUCAO_BASE_ICMS",
                                    "DESCONTO_PERCENTUAL",
                                    "DESCONTO_VALOR",
                                    "DESPESAS_ACESSORIAS",
                                    "BASE_CALCULO_IPI",
                                    "BASE_CALCULO_ICMS",
                                    "VALOR_ICMS_NFE",
                                    "ALIQUOTA_ICMS_NFE",
                                    "ICMS_DIFERIDO",
                                    "BASE_ICMS_MANUAL",
                                    "SITUACAO_TRIBUTARIA_IPI",
                                    "SITUACAO_TRIBUTARIA_PIS",
                                    "SITUACAO_TRIBUTARIA_COFINS",
                                    "ALIQUOTA_PERCENTUAL_PIS",
                                    "ALIQUOTA_PERCENTUAL_COFINS",
                                    "BASE_CALCULO_PIS",
                                    "BASE_CALCULO_COFINS",
                                    "VALOR_PIS_NFE",
                                    "VALOR_COFINS_NFE",
                                    "BASE_PIS_MANUAL",
                                    "BASE_COFINS_MANUAL",
                                    "BASE_ICMS_ST_MANUAL",
                                    "MODALIDADE_ICMS",
                                    "MODALIDADE_ICMS_ST",
                                    "ID_NATUREZA_RECEITA_PIS_COFINS",
                                    "ID_OBSERVACAO_PIS_COFINS",
                                    "BASE_CALCULO_ICMS_ST",
                                    "VALOR_ICMS_ST",
                                    "BASE_CALCULO_ICMS_UF_DESTINO",
                                    "ALIQ_ICMS_INTERNA_UF_DESTINO",
                                    "PERCENTUAL_COMBATE_POBREZA",
                                    "VALOR_COMBATE_POBREZA",
                                    "VICMSMONORETEN",
                                    "BASE_CALCULO_ISS",
                                    "VALOR_ISS",
                                    "ID_BEM",
                                    "CODIGO_BEM",
                                    "ID_TIPO_BAIXA_BEM",
                                    "OBSERVACAO_BAIXA_BEM",
                                    "CODIGO_OBJETO_CUSTO_BEM",
                                    "ID_LOCAL_BEM",
                                    "RESPONSAVEL_BEM",
                                    "OBSERVACAO_LOCAL_BEM",
                                    "OBJETO_CUSTO_BEM_ANTERIOR",
                                    "ID_LOCAL_BEM_ANTERIOR",
                                    "RESPONSAVEL_BEM_ANTERIOR",
                                    "SITUACAO_ANTERIOR",
                                    "OBSERVACAO_LOCAL_BEM_ANTERIOR",
                                    "DESCRICAO_SITUACAO_TRIBUTARIA",
                                    "DESCRICAO_NATUREZA_OPERACAO",
                                    "ALIQUOTA_DESONERACAO",
                                    "VALOR_DESONERACAO",
                                    "MOTIVO_DESONERACAO_ICMS",
                                    "COD_AJUSTE_ICMS_DESONERADO",
                                    "POSSUI_RESOLUCAO_ICMS_SEFAZ",
                                    "QBCMONORETEN",
                                    "ADREMICMSRETEN",
                                    "QBCMONORET",
                                    "ADREMICMSRET",
                                    "VICMSMONORET",
                                    "VICMSMONOOP",
                                    "VICMSMONODIF",
                                    "MOTREDADREM",
                                    "PERCENTUAL_INDICE_MISTURA",
                                    "PERCENTUAL_DESTINO",
                                    "CODIGO_PRODUTO_ANP",
                                    "ALIQ_INT_REDUCAO_DEST_DIFAL",
                                    "ALIQUOTA_ICMS_INTER",
                                    "PERCENTUAL_ICMS_INTER_PART",
                                    "VALOR_ICMS_INTER_UF_DESTINO",
                                    "VALOR_ICMS_INTER_UF_REM",
                                    "FORMA_CALCULO_DIFAL",
                                    "DESCRICAO_SITUACAO_IPI",
                                    "DESCRICAO_SITUACAO_PIS",
                                    "DESCRICAO_SITUACAO_COFINS",
                                    "VALOR_IPI_NFE",
                                    "ALIQUOTA_IPI_NFE",
                                    "ALIQUOTA_ICMS_ST",
                                    "REDUCAO_BASE_ICMS_ST",
                                    "BASE_CALCULO_ICMS_ST_RETIDO",
                                    "ALIQUOTA_RED_ICMS_ST_RETIDO",
                                    "ALIQUOTA_ICMS_ST_RETIDO",
                                    "VALOR_ICMS_ST_RETIDO",
                                    "FORMATO_ICMS_ST_RETIDO",
                                    "NUMERO_DRAWNBACK",
                                    "CODIGO_MATERIAL",
                                    "SEQUENCIAL_PRODUTO",
                                    "UNIDADE_MEDIDA",
                                    "CODIGO_NCM",
                                    "ID_CLASSIFICACAO_FISCAL",
                                    "CODIGO_ALMOXARIFADO",
                                    "DESCRICAO_ALMOXARIFADO",
                                    "VALOR_UNITARIO_PAUTA",
                                    "IVA_INCISO",
                                    "ALIQUOTA_CREDITO_PRESUMIDO",
                                    "ALIQUOTA_CREDITO_PRESUMIDO_MT",
                                    "ALIQUOTA_RETENCAO",
                                    "COD_AJUSTE_CREDITO_PRESUMIDO",
                                    "ID_HISTORICO_CRED_PRESUMIDO",
                                    "COD_AJUSTE_PRESUMIDO_APURACAO"};

// The tax line columns the invoice form writes.
const char* const kColunasTributacao[] = {"SEQUENCIAL_TRIBUTACAO_SAIDA",
                                          "SEQUENCIAL_NOTA_SAIDA",
                                          "CODIGO_NATUREZA_OPERACAO",
                                          "CODIGO_TIPO_IMPOSTO",
                                          "CODIGO_TIPO_TRIBUTACAO",
                                          "BASE_CALCULO",
                                          "ALIQUOTA",
                                          "IMPOSTO_DEBITADO",
                                          "OBSERVACOES",
                                          "ALIQUOTA_ICMS_CORRESP"};

// The item's released-base flags and its resolution-33 flag are stored as 0 when empty.
bool ZeroQuandoVazioItem(const std::string& coluna) {
  // The names must match the entries of kColunasItem letter for letter. A flag added to that list
  // needs its name here as well if an empty value is to be stored as 0.
  return coluna == "BASE_ICMS_MANUAL" || coluna == "BASE_ICMS_ST_MANUAL" ||
         coluna == "BASE_PIS_MANUAL" || coluna == "BASE_COFINS_MANUAL" ||
         coluna == "POSSUI_RESOLUCAO_ICMS_SEFAZ";
}

}  // namespace

// Detail form

TF_Nota_Avulsa_Detalhe::TF_Nota_Avulsa_Detalhe(db::Connection& conn, TF_Nota_Avulsa& lista,
                                               QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_Item_Servico(&conn),
      Q_Tributacao(&conn),
      Q_Divergencias(&conn),
      Q_Titulo_Receber(&conn),
      Q_NotaSaidaDocumentos(&conn),
      Q_Container(&conn),
      Q_ModalidadeFrete(&conn),
      conn_(conn),
      lista_(lista) {
  setObjectName("F_Nota_Avulsa_Detalhe");
  SetCaption("Detalhes da Nota Fiscal de Saída Manual");
  resize(900, 600);
  // The edits write straight into the list's current row and the form holds no copy of the header.
  // Moving or reloading the list while this form is open therefore changes what it shows and
  // edits.
  data::DataSource* ds = &lista_.DS_Nota_Saida;

  // The caption is more than text: B_FecharClick and B_CancelaClick compare it with "Fec&har" to
  // know whether the invoice is open, and AtivaDesativaTela switches it to "&Reabrir". A new
  // wording has to be changed in all four places, accelerator mark included.
  B_Fechar = ToolBar1->AddButton("B_Fechar", "Fec&har", "Efetua o Fechamento da Nota Fiscal");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "Cance&la", "Efetua o Cancelamento da Nota Fiscal");
  SairPorUltimo(ToolBar1, B_Sair);
  B_Fechar->OnClick = [this] { RunAction([this] { B_FecharClick(); }); };
  B_Cancela->OnClick = [this] { RunAction([this] { B_CancelaClick(); }); };

  pnlCabecalho = new ui::Panel("pnlCabecalho", Client());
  PageControl1 = new ui::PageControl("PageControl1", Client());
  tsNota = PageControl1->AddPage("tsNota", "Corpo da Nota");
  edtNumero = Edita("edtNumero", tsNota, ds, "NOTA_SAIDA");
  // The number is not typed here; NumeraNotaSaida writes it into the field when the company
  // controls its numbering.
  edtNumero->SetReadOnly(true);
  edtEspecie = Edita("edtEspecie", tsNota, ds, "ESPECIE");
  edtSerie = Edita("edtSerie", tsNota, ds, "SERIE");
  // Numbers run separately for each species and series of a company, so leaving either edit may
  // call for another number.
  for (ui::DBEdit* e : {edtEspecie, edtSerie})
    e->OnExit = [this] { RunAction([this] { NumeraNotaSaida(); }); };
  lblComplemento = new ui::Label("lblComplemento", "a", tsNota);
  edtComplemento = Edita("edtComplemento", tsNota, ds, "NUMERO_COMPLEMENTO");
  ckNotaManual = new ui::DBCheckBox("ckNotaManual", "Nota Impressa Manualmente", tsNota);
  ckNotaManual->SetDataSource(ds);
  ckNotaManual->SetDataField("NOTA_MANUAL");
  lblSeloFiscal = new ui::Label("lblSeloFiscal", "Selo Fiscal", tsNota);
  lblDesconto = new ui::Label("lblDesconto", "Descontos", tsNota);
  edtSeloFiscal = Edita("edtSeloFiscal", tsNota, ds, "SELO_FISCAL");
  edtCategoria = Edita("edtCategoria", tsNota, ds, "SEQUENCIAL_CATEGORIA_PEDIDO");
  lblCategoria = Rotulo("lblCategoria", tsNota, ds, "DESCRICAO_CATEGORIA");
  edtCliente = Edita("edtCliente", tsNota, ds, "CODIGO_CLIENTE");
  lblCliente = Rotulo("lblCliente", tsNota, ds, "RAZAO_SOCIAL_CLIENTE");
  edtEmissao = Edita("edtEmissao", tsNota, ds, "DATA_EMISSAO");
  edtSaida = Edita("edtSaida", tsNota, ds, "DATA_SAIDA");
  edtCodigoCondicao = Edita("edtCodigoCondicao", tsNota, ds, "CODIGO_CONDICAO_PAGAMENTO");
  txtValorProdutos = Edita("txtValorProdutos", tsNota, ds, "TOTAL_PRODUTOS");
  edtDespesas = Edita("edtDespesas", tsNota, ds, "DESPESAS_ACESSORIAS");
  edtFrete = Edita("edtFrete", tsNota, ds, "FRETE");
  edtIpi = Edita("edtIpi", tsNota, ds, "VALOR_IPI");
  edtDesconto = Edita("edtDesconto", tsNota, ds, "DESCONTO_VALOR");
  edtTotal = Edita("edtTotal", tsNota, ds, "VALOR_TOTAL");
  // The total is a result of Calcula_Valores, which would overwrite anything typed.
  edtTotal->SetReadOnly(true);
  memoObservacoes = new ui::DBMemo("memoObservacoes", tsNota);
  memoObservacoes->SetDataSource(ds);
  memoObservacoes->SetDataField("OBSERVACOES_CORPO");
  memoObservacoesAdicionais = new ui::DBMemo("memoObservacoesAdicionais", tsNota);
  memoObservacoesAdicionais->SetDataSource(ds);
  memoObservacoesAdicionais->SetDataField("OBSERVACOES_ADICIONAIS");
  edtChaveAcesso = Edita("edtChaveAcesso", tsNota, ds, "CHAVE_ACESSO_NFE");
  edtAliquotaFrete = Edita("edtAliquotaFrete", tsNota, ds, "ALIQUOTA_FRETE");
  edtIcmsSt = Edita("edtIcmsSt", tsNota, ds, "VALOR_ICMS_ST");
  // Both amounts are also written by Calcula_Valores, so they are shown but take no input.
  edtIpi->setEnabled(false);
  edtIcmsSt->setEnabled(false);
  edtCategoria->OnExit = [this] { RunAction([this] { edtCategoriaExit(); }); };
  edtCliente->OnExit = [this] { RunAction([this] { edtClienteExit(); }); };
  edtCodigoCondicao->OnExit = [this] { RunAction([this] { edtCodigoCondicaoExit(); }); };
  lblCondicao = Rotulo("lblCondicao", tsNota, ds, "DESCRICAO_CONDICAO_PAGAMENTO");
  b_cliente = new ui::SpeedButton("b_cliente", "", tsNota);
  b_condicao = new ui::SpeedButton("b_condicao", "", tsNota);
  b_categoria = new ui::SpeedButton("b_categoria", "", tsNota);
  for (ui::SpeedButton* b : {b_cliente, b_condicao, b_categoria})
    ui::SetGlyph(b, ui::Glyph::Search);
  b_categoria->OnClick = [this] { RunAction([this] { PesquisaCategoria(); }); };
  edtCategoria->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida) && b_categoria->isEnabled())
      RunAction([this] { PesquisaCategoria(); });
  };
  b_cliente->OnClick = [this] { RunAction([this] { PesquisaCliente(); }); };
  b_condicao->OnClick = [this] { RunAction([this] { PesquisaCondicao(); }); };
  // Testing the button as well as the edit state makes the key follow the button, which
  // AtivaDesativaTela disables on a locked invoice. Without it F3 could still open the search
  // there.
  edtCliente->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida) && b_cliente->isEnabled())
      RunAction([this] { PesquisaCliente(); });
  };
  edtCodigoCondicao->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida))
      RunAction([this] { PesquisaCondicao(); });
  };
  // These two calls must stay ahead of the layouts below, which place controls such as edtPedido,
  // edtMoeda, pnlAtividade and pnlCupom that the constructor has not created by itself.
  CriaPainelReferencia();
  CriaCamposCabecalho();
  // The order counts: the discount is shared among the items first, the tax lines are generated
  // from the result, and the header totals come last. The item commands follow the same order.
  edtDespesas->OnExit = [this] {
    RunAction([this] {
      RateiaDesconto();
      GerarTributacaoNota(1);
      Calcula_Valores();
    });
  };
  // The freight enters the header totals alone, so neither the discount shares nor the tax lines
  // are generated again.
  edtFrete->OnExit = [this] { RunAction([this] { Calcula_Valores(); }); };
  ui::Lay(
      pnlCabecalho,
      ui::Row({ui::Fields({{"lblNumero",
                            "Nota Fiscal",
                            {ui::Chars(edtNumero, 10), lblComplemento,
                             ui::Chars(edtComplemento, 10), ckNotaManual}},
                           {"lblEspecie", "Espécie", {ui::Chars(edtEspecie, 6)}},
                           {"lblSerie", "Série", {ui::Chars(edtSerie, 5)}},
                           {"lblCategoria1",
                            "Categoria",
                            {ui::Chars(edtCategoria, 6), b_categoria, lblCategoria}}}),
               ui::Fields(
                   {{"lblPedido", "Pedido", {ui::Chars(edtPedido, 8), b_pedido, lblEmissaoPedido}},
                    {"lblCliente1", "Cliente", {ui::Chars(edtCliente, 8), b_cliente, lblCliente}},
                    {"lblPropriedade",
                     "Propriedade Rural",
                     {ui::Chars(edtPropriedade, 8), b_propriedade, lblPropriedade}},
                    {"lblChaveAcesso", "Chave de acesso NFe", {ui::Chars(edtChaveAcesso, 46)}}}),
               pnlAtividade}));
  ui::Lay(
      tsNota,
      ui::Column(
          {ui::Row({ui::Fields({{"lblMoeda", "Moeda", {ui::Chars(edtMoeda, 6), b_moeda, lblMoeda}},
                                {"lblSaida", "Saída", {ui::Chars(edtSaida, 10)}},
                                {"lblEmissao", "Emissão", {ui::Chars(edtEmissao, 10)}},
                                {"lblCondicao1",
                                 "Condição Pagamento",
                                 {ui::Chars(edtCodigoCondicao, 6), b_condicao, lblCondicao}},
                                {"lblEspecieCobranca",
                                 "Espécie Cobrança",
                                 {ui::Chars(edtEspecieCobranca, 6), b_especie_cobranca,
                                  lblEspecieCobranca}}}),
                    ui::Fields(
                        {{"lblProdutos", "Valor Produtos", {ui::Chars(txtValorProdutos, 14)}},
                         {"lblFrete", "Valor Frete", {ui::Chars(edtFrete, 14)}},
                         {"lblAliquotaFrete", "Alíquota Frete", {ui::Chars(edtAliquotaFrete, 8)}},
                         {"lblDespesas", "Despesas Acessórias", {ui::Chars(edtDespesas, 14)}},
                         {lblDesconto, {ui::Chars(edtDesconto, 14)}}}),
                    ui::Fields({{"lblIpi", "Valor IPI", {ui::Chars(edtIpi, 14)}},
                                {"lblIcmsSt", "Subst. ICMS", {ui::Chars(edtIcmsSt, 14)}},
                                {lblSeloFiscal, {ui::Chars(edtSeloFiscal, 14)}},
                                {"lblTotal", "Valor Total", {ui::Chars(edtTotal, 14)}}})}),
           ui::Grow(ui::Row({ui::Grow(ui::Column({ui::Caption("lblObservacoes", "Observações"),
                                                  ui::Grow(memoObservacoes)})),
                             ui::Grow(ui::Column(
                                 {ui::Caption("lblObservacoesAdicionais", "Observações Adicionais"),
                                  ui::Grow(memoObservacoesAdicionais)}))})),
           pnlNotaReferenciada, pnlCupom}));

  CriaAbaTransportador();
  // The invoice's code fields and the tables that hold their codes (the customer refuses an
  // unknown code as an inactive entity).
  const char* const codigos[][4] = {
      {"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", "KAPRO_VEN.CATEGORIA_PEDIDO",
       "SEQUENCIAL_CATEGORIA_PEDIDO"},
      {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "KAPRO_VEN.CONDICAO_PAGAMENTO",
       "CODIGO_CONDICAO_PAGAMENTO"},
      {"CODIGO_INDICE", "Moeda", "KAPRO_FIN.INDICE", "CODIGO_INDICE"},
      {"ID_ESPECIE_COBRANCA", "Espécie Cobrança", "KAPRO_FIN.ESPECIE_COBRANCA",
       "ID_ESPECIE_COBRANCA"},
      {"SEQUENCIAL_TRANSPORTADORA", "Transportadora", "KAPRO_VEN.TRANSPORTADORA",
       "SEQUENCIAL_TRANSPORTADORA"},
      {"SEQUENCIAL_PORTO", "Porto Embarque", "KAPRO_VEN.PORTO", "SEQUENCIAL_PORTO"},
  };
  // Each row gives the invoice field, the name shown to the user, the table and its key column. A
  // further code field to be checked needs one more row above and no other change here.
  for (const auto& c : codigos) DeclaraCodigo(conn_, lista_.Q_Nota_Saida, c[0], c[1], c[2], c[3]);
  tsItens = PageControl1->AddPage("tsItens", "Itens");
  // The key is drawn from a sequence at insertion, so ordering by it keeps the items in the order
  // they were entered.
  Q_Item_Servico.SQL.SetText(
      "SELECT /*PRG# 4488*/ I.* FROM KAPRO_MAT.ITEM_NOTA_SERVICO I "
      "WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
      "I.SEQUENCIAL_ITEM_NOTA_SERVICO");
  GridItens = new ui::DBGrid("GridItens", tsItens);
  GridItens->SetDataSource(&DS_Item_Servico);
  GridItens->SetColumns(
      {Col("TIPO", "Tipo", 40), Col("CODIGO_PRODUTO", "Produto", 70),
       Col("DESCRICAO", "Descrição", 220), Col("CODIGO_UNIDADE_MEDIDA", "Un.", 40),
       Col("QUANTIDADE", "Quantidade", 80, ",0.000"), Col("PESO", "Peso", 80, ",0.000"),
       Col("VALOR_UNITARIO", "Unitário", 80, ",0.0000"), Col("VALOR_TOTAL", "Total", 90, ",0.00"),
       Col("CODIGO_NATUREZA_OPERACAO", "CFOP", 50), Col("ICMS", "ICMS %", 55, ",0.00"),
       Col("VALOR_ICMS_NFE", "Valor ICMS", 80, ",0.00"), Col("IPI", "IPI %", 50, ",0.00"),
       Col("IPI_VALOR", "Valor IPI", 80, ",0.00")});
  // With cached updates a posted row stays in memory until the updates are applied, and then it is
  // written through Upd_Item_Servico.
  Q_Item_Servico.SetCachedUpdates(true);
  Q_Item_Servico.SetUpdateObject(&Upd_Item_Servico);
  // The query reads every column of the table, but just those named in kColunasItem are written
  // back. A new column bound to an edit is shown yet not stored until it is added to that list.
  DefineAtualizacao(Upd_Item_Servico, "KAPRO_MAT.ITEM_NOTA_SERVICO", "SEQUENCIAL_ITEM_NOTA_SERVICO",
                    kColunasItem, ZeroQuandoVazioItem);
  // The item gets its own key and the invoice's key as soon as the row exists, not at the post, so
  // rows that refer to the item can already name it.
  Q_Item_Servico.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_NOTA_SERVICO"));
    q.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    q.FieldByName("TIPO").SetAsString("P");
    // These columns start at 0 instead of null, because in SQL a null operand makes a whole sum or
    // product null. The released-base flags among them start as not released.
    for (const char* c : {"QUANTIDADE",
                          "VALOR_UNITARIO",
                          "VALOR_TOTAL",
                          "PESO",
                          "INSS",
                          "IRRF",
                          "ISS",
                          "IPI",
                          "ICMS",
                          "REDUCAO_BASE_ICMS",
                          "DESCONTO_PERCENTUAL",
                          "DESCONTO_VALOR",
                          "IPI_VALOR",
                          "DESPESAS_ACESSORIAS",
                          "ICMS_DIFERIDO",
                          "PERCENTUAL_INDICE_MISTURA",
                          "BASE_ICMS_MANUAL",
                          "BASE_ICMS_ST_MANUAL",
                          "BASE_PIS_MANUAL",
                          "BASE_COFINS_MANUAL"})
      q.FieldByName(c).SetAsFloat(0);
    q.FieldByName("MODALIDADE_ICMS").SetAsFloat(3);
    // Kept apart from the zeros above because 0 is not the neutral value of this column: 9 stands
    // for no reduction, the same default that ItemNotaAvulsa gives it.
    q.FieldByName("MOTREDADREM").SetAsFloat(9);
  };
  // The item before-post: the item form's recalculation while it shows, the ICMS rate printed
  // on the e-invoice, and no negative DIFAL or poverty fund.
  Q_Item_Servico.BeforePost = [this](data::DataSet& q) {
    // The item form is created further down in this constructor. The handler looks up the pointer
    // when a post happens, so no item may be posted before that creation.
    TF_Nota_Avulsa_Detalhe_Item& item = *F_Nota_Avulsa_Detalhe_Item;
    // The form's working fields describe the item only while the form shows. A post that comes
    // with the form hidden keeps the amounts already in the row.
    if (item.isVisible()) {
      // The company's entry mode decides which value is derived. With quantity 3 and no discounts,
      // a typed total of 30.00 gives the unit value 10.00 in the first case, while a typed unit
      // value of 10.00 gives the total 30.00 in the second. Running it here covers an edit whose
      // exit event has not fired yet.
      if (item.v_lancar_item_valor_total == 1)
        item.Valor_Unitario();
      else
        item.Valor_Total();
      if (item.v_controle_patrimonial == 1 && NOTA_SERVICO_ELETRONICA == 0) item.ValidaPatrimonio();
    }
    // An item of a service e-invoice skips this whole block: the product tax checks, the PIS and
    // COFINS rules and the warehouse check.
    if (NOTA_SERVICO_ELETRONICA == 0) {
      const bool metodoB = Texto(LeConfiguracao(conn_, "METODO_PIS_COFINS")) == "METODO_B";
      const ContextoVerificacaoItem ctx{item.PaginasDeImpostos(), metodoB};
      // RecusaItemSe does not return when there is a refusal, so the checks that follow may rely
      // on this one having passed.
      if (item.isVisible()) RecusaItemSe(VerificaImpostosItem(conn_, q, ctx));
      if (!item.ValidaProdutoServico()) Abort();
      const std::string pis = Texto(q, "SITUACAO_TRIBUTARIA_PIS");
      // With the form showing, the METODO_B rule is handed over as a callback, so the verification
      // decides whether to run it. With the form hidden, the branch below applies the rule
      // directly, and only for a code that is empty or not registered. An empty code settles the
      // test at once and no query is made.
      if (item.isVisible())
        RecusaItemSe(VerificaPisCofinsItem(conn_, q, ctx,
                                           [&item] { item.parametros_pis_cofins_metodo_b(); }));
      // METODO_B: an item without a registered PIS situation takes its classification's rule.
      else if (metodoB && (pis.empty() || conn_
                                              .SelectValue("SELECT /*PRG# 4488*/ 1 FROM "
                                                           "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_"
                                                           "COFINS WHERE "
                                                           "CODIGO_SITUACAO_PIS_COFINS = :C",
                                                           {Variant(pis)})
                                              .IsNullOrEmpty()))
        item.parametros_pis_cofins_metodo_b();
      // A warehouse named must stock the item's material.
      if (Numero(q, "CODIGO_ALMOXARIFADO") != 0 &&
          conn_
              .SelectValue(
                  "SELECT /*PRG# 4488*/ 1 FROM KAPRO_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = :A "
                  "AND CODIGO_MATERIAL = :M",
                  {Variant(Numero(q, "CODIGO_ALMOXARIFADO")),
                   Variant(Numero(q, "CODIGO_MATERIAL"))})
              .IsNullOrEmpty()) {
        // Reached only when the item names a warehouse; a warehouse of 0 counts as none and is not
        // looked up.
        ui::MessageDlg(
            "Almoxarifado não cadastrado para este material, verifique o cadastro de Materiais "
            "na Aba Estoque.",
            MsgDlgType::Warning, {ModalResult::Ok});
        Abort();
      }
    }
    // Under asset control, as many assets as the item's quantity (but for the save before a
    // link, which the links then complete).
    const int bens = item.QuantidadeBens();
    // QuantidadeBens is a whole number compared with a quantity that may have decimals. Three
    // assets match a quantity of 3, two do not, and a quantity of 2.5 matches no count at all.
    // ligandoBem lifts the test for the save that must come before a link, since the links need a
    // stored item.
    if (item.isVisible() && item.v_controle_patrimonial == 1 && !item.ligandoBem &&
        bens != Numero(q, "QUANTIDADE")) {
      ui::MessageDlg(BensDiferentesDosItens(bens, Numero(q, "QUANTIDADE")), MsgDlgType::Warning,
                     {ModalResult::Ok});
      // Focus is moved only to an edit that can take it, and before the Abort, since nothing after
      // that line runs.
      if (item.edtQuantidade->isVisible() && item.edtQuantidade->isEnabled())
        item.edtQuantidade->setFocus();
      Abort();
    }
    // Copied after the recalculation and the checks, so the printed rate is the one that is stored
    // with the item. Copying the value itself also carries an empty rate over as empty.
    q.FieldByName("ALIQUOTA_ICMS_NFE").SetValue(q.FieldByName("ICMS").Value());
    // A computed share of -12.50, for example, is stored as 0, while positive amounts pass
    // unchanged. The test comes last so that nothing above can bring a negative amount back.
    for (const char* c :
         {"VALOR_ICMS_INTER_UF_REM", "VALOR_ICMS_INTER_UF_DESTINO", "VALOR_COMBATE_POBREZA"})
      if (Numero(q, c) < 0) q.FieldByName(c).SetAsFloat(0);
  };
  // The item's asset links and export references go with it.
  for (data::DataSet::Event* e :
       {&Q_Item_Servico.AfterOpen, &Q_Item_Servico.AfterPost, &Q_Item_Servico.AfterDelete})
    *e = [this](data::DataSet&) { HabilitaCategoria(); };
  // The table name is joined into the statement because a bind parameter can carry only a value.
  // It comes from the fixed pair in this list, never from the data, and the item's key is still
  // bound.
  Q_Item_Servico.BeforeDelete = [this](data::DataSet& q) {
    for (const char* tabela : {"ITEM_NOTA_SERVICO_BEM", "ITEM_NOTA_EXPORTACAO"})
      conn_.ExecSQL(std::string("DELETE FROM KAPRO_MAT.") + tabela +
                        " WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = :I",
                    {q.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value()});
  };
  // One item form serves the whole life of this form. Each item command reuses it, setting its
  // working total and commit hook before the call.
  F_Nota_Avulsa_Detalhe_Item = new TF_Nota_Avulsa_Detalhe_Item(conn_, *this, this);
  b_add_item = new ui::Button("b_add_item", "&Adiciona", tsItens);
  b_modifica_item = new ui::Button("b_modifica_item", "&Modifica", tsItens);
  b_exclui_item = new ui::Button("b_exclui_item", "&Exclui   ", tsItens);
  // The position in the list is the command passed on: 0 adds, 1 modifies and 2 deletes. The tax
  // and title buttons use the same numbering, so the order of the buttons here must not change
  // without their handlers.
  LigaComandos(this, {b_add_item, b_modifica_item, b_exclui_item}, GridItens,
               [this](int c) { RunAction([this, c] { b_add_itemClick(c); }); });
  ui::Lay(tsItens, ui::Column({ui::Grow(GridItens), ui::Row({ui::Stretch(), b_add_item,
                                                             b_modifica_item, b_exclui_item})}));

  tsTributacao = PageControl1->AddPage("tsTributacao", "Tributação");
  // The joined descriptions exist in this query alone and have to be kept up by
  // Q_TributacaoBeforePost while a row is edited. A type other than 1, 2, 3 or 5 gets an empty
  // description, as the CASE has no ELSE. The inner joins leave out a line whose tax type or
  // nature of operation is not registered.
  Q_Tributacao.SQL.SetText(
      "SELECT T.*, CASE T.CODIGO_TIPO_TRIBUTACAO WHEN 1 THEN 'Tributado' WHEN 2 THEN 'Isentas' "
      "WHEN 3 THEN 'Outras' WHEN 5 THEN 'Substituição' END DESCRICAO_TIPO_TRIBUTACAO, "
      "TI.DESCRICAO DESCRICAO_TIPO_IMPOSTO, T.CODIGO_NATUREZA_OPERACAO || ' - ' || N.NOME "
      "CODIGO_NOME_NATUREZA_OPERACAO, N.NOME NOME_NATUREZA_OPERACAO "
      "FROM KAPRO_FIS.TRIBUTACAO_SAIDA T "
      "INNER JOIN KAPRO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO "
      "INNER JOIN KAPRO_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = "
      "T.CODIGO_NATUREZA_OPERACAO "
      "WHERE T.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
      "T.SEQUENCIAL_TRIBUTACAO_SAIDA");
  GridTributacao = new ui::DBGrid("GridTributacao", tsTributacao);
  GridTributacao->SetDataSource(&DS_Tributacao);
  GridTributacao->SetColumns({Col("CODIGO_NOME_NATUREZA_OPERACAO", "Natureza de Operação", 320),
                              Col("DESCRICAO_TIPO_IMPOSTO", "Imposto", 120),
                              Col("DESCRICAO_TIPO_TRIBUTACAO", "Tributação", 100),
                              Col("BASE_CALCULO", "Base Cálculo", 100, ",0.00"),
                              Col("ALIQUOTA", "Alíquota", 80, ",0.0000"),
                              Col("IMPOSTO_DEBITADO", "Imposto", 100, ",0.00")});
  B_Reprocessar = new ui::Button("B_Reprocessar", "Re&processar", tsTributacao);
  B_Reprocessar->setToolTip("Exclui Tributação e Gera Novamente");
  QObject::connect(B_Reprocessar, &QPushButton::clicked, this, [this] {
    RunAction([this] {
      // The stored procedure reads the header from the database, so what was typed has to be saved
      // first or the lines would be generated from the old values.
      GravaCabecalho();
      GerarTributacaoNota(1);
    });
  });
  Q_Tributacao.SetCachedUpdates(true);
  Q_Tributacao.SetUpdateObject(&Upd_Tributacao);
  // The descriptions joined by the query are absent from kColunasTributacao on purpose of the
  // table's shape: they are not columns of TRIBUTACAO_SAIDA and must not reach the update
  // statement.
  DefineAtualizacao(Upd_Tributacao, "KAPRO_FIS.TRIBUTACAO_SAIDA", "SEQUENCIAL_TRIBUTACAO_SAIDA",
                    kColunasTributacao, NuncaZero);
  // As with the items, the key and the link to the invoice are set at insertion, and the amounts
  // start at 0 instead of null.
  Q_Tributacao.AfterInsert = [this](data::DataSet& t) {
    t.FieldByName("SEQUENCIAL_TRIBUTACAO_SAIDA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIS.SQ_TRIBUTACAO_SAIDA"));
    t.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    // Type 1 is the one the query's CASE shows as "Tributado".
    t.FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(1);
    for (const char* c : {"BASE_CALCULO", "ALIQUOTA", "IMPOSTO_DEBITADO"})
      t.FieldByName(c).SetAsFloat(0);
  };
  Q_Tributacao.BeforePost = [this](data::DataSet&) { Q_TributacaoBeforePost(); };
  // A generated line is not changed or deleted by hand when the company issues NF-e.
  Q_Tributacao.AfterScroll = [this](data::DataSet& t) {
    // Both conditions are needed for the lock: a generated line stays editable in a company
    // without NF-e, and a line of another origin stays editable with it. The test runs again on
    // each move to another row, since the answer belongs to the row and not to the invoice. The
    // buttons are created after this handler, so the query must not be opened before them.
    const bool livre = !(Texto(t, "ORIGEM") == "A" && lista_.utiliza_nfe == 1);
    b_modifica_trib->setEnabled(livre);
    b_exclui_trib->setEnabled(livre);
  };
  F_Nota_Avulsa_Detalhe_Tributacao = new TF_Nota_Avulsa_Detalhe_Tributacao(conn_, *this, this);
  b_add_trib = new ui::Button("b_add_trib", "Adi&ciona", tsTributacao);
  b_add_trib->setToolTip("Adiciona Tributação");
  b_modifica_trib = new ui::Button("b_modifica_trib", "Modi&fica", tsTributacao);
  b_modifica_trib->setToolTip("Modifica Tributação");
  b_exclui_trib = new ui::Button("b_exclui_trib", "Exclu&i   ", tsTributacao);
  b_exclui_trib->setToolTip("Exclui Tributação");
  LigaComandos(this, {b_add_trib, b_modifica_trib, b_exclui_trib}, GridTributacao,
               [this](int c) { RunAction([this, c] { ComandoTributacao(c); }); });
  ui::Lay(tsTributacao,
          ui::Column({ui::Grow(GridTributacao), ui::Row({ui::Stretch(), b_add_trib, b_modifica_trib,
                                                         b_exclui_trib, B_Reprocessar})}));

  tsDivergencias = PageControl1->AddPage("tsDivergencias", "Divergências");
  // This list is only read here. Closing the invoice reports divergences, and B_FecharClick then
  // brings this page to the front.
  Q_Divergencias.SQL.SetText(
      "SELECT * FROM KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_SAIDA = "
      ":SEQUENCIAL_NOTA_SAIDA ORDER BY ID_NOTA_SAIDA_DIVERGENCIA");
  GridDivergencias = new ui::DBGrid("GridDivergencias", tsDivergencias);
  GridDivergencias->SetDataSource(&DS_Divergencias);
  GridDivergencias->SetColumns({Col("DESCRICAO", "Descrição", 460),
                                Col("VALOR_A", "Valor A", 110, ",0.00"),
                                Col("VALOR_B", "Valor B", 110, ",0.00")});
  ui::Lay(tsDivergencias, ui::Column({ui::Grow(GridDivergencias)}));

  tsTitulos = PageControl1->AddPage("tsTitulos", "Títulos");
  // The net value is the title's value less what was received: 100.00 with 40.00 received gives
  // 60.00. NVL counts an empty receipt as 0, without which the net value of an unpaid title would
  // be null. The left join keeps a title whose species is not registered.
  Q_Titulo_Receber.SQL.SetText(
      "SELECT T.*, NVL(T.VALOR, 0) - NVL(T.VALOR_RECEBIDO, 0) VALOR_LIQUIDO, "
      "ES.DESCRICAO DESCRICAO_ESPECIE_TITULO FROM KAPRO_FIN.TITULO_RECEBER T "
      "INNER JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER LEFT JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.CODIGO_ESPECIE = "
      "T.CODIGO_ESPECIE WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA "
      "ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO");
  GridTitulos = new ui::DBGrid("GridTitulos", tsTitulos);
  GridTitulos->SetDataSource(&DS_Titulo_Receber);
  GridTitulos->SetColumns({Col("CODIGO_ESPECIE", "Espécie", 55), Col("NUMERO_TITULO", "Número", 90),
                           Col("CODIGO_CLIENTE", "Cliente", 60), Col("DATA_EMISSAO", "Emissão", 80),
                           Col("DATA_VENCIMENTO", "Vencimento", 80),
                           Col("DATA_VENCIMENTO_ORIGINAL", "Venc. Original", 90),
                           Col("VALOR", "Valor", 100, "##,###,##0.00"),
                           Col("DATA_BAIXA", "Baixa", 80),
                           Col("VALOR_RECEBIDO", "Recebido", 100, "##,###,##0.00"),
                           Col("CODIGO_TIPO_BAIXA", "Tipo Baixa", 70)});
  b_add_titulo = new ui::Button("b_add_titulo", "A&diciona", tsTitulos);
  b_add_titulo->setToolTip("Adiciona Título");
  b_modifica_titulo = new ui::Button("b_modifica_titulo", "M&odifica", tsTitulos);
  b_modifica_titulo->setToolTip("Modifica Título");
  b_exclui_titulo = new ui::Button("b_exclui_titulo", "E&xclui   ", tsTitulos);
  b_exclui_titulo->setToolTip("Exclui Título");
  LigaComandos(this, {b_add_titulo, b_modifica_titulo, b_exclui_titulo}, GridTitulos,
               [this](int c) { RunAction([this, c] { ComandoTitulo(c); }); });
  ui::Lay(tsTitulos,
          ui::Column({ui::Grow(GridTitulos),
                      ui::Row({ui::Stretch(), b_add_titulo, b_modifica_titulo, b_exclui_titulo})}));
  CriaAbasReferencias();
  // Changing the page can save the header, refuse the change or generate a title, so a page change
  // made while the form is still hidden must not trigger it.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
    if (isVisible()) RunAction([this] { PageControl1Change(); });
  });
  ui::Lay(Client(), ui::Column({pnlCabecalho, ui::Grow(PageControl1)}));
  MainTable = &lista_.Q_Nota_Saida;
}

TF_Nota_Avulsa_Detalhe::~TF_Nota_Avulsa_Detalhe() {
  // The controls hold pointers to the queries and data sources that are members of this class. C++
  // destroys those members before the base class deletes its child widgets, so the controls have
  // to go here, while the members are still alive.
  DestroyControls();
}

// Read from the list's current row at each call, never kept, so it follows that row. The
// procedures and detail queries all take their key from here.
double TF_Nota_Avulsa_Detalhe::Nota() const {
  return Numero(lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
}

// Reads items, tax lines and divergences again, which is needed whenever a stored procedure has
// changed them behind the open queries. Titles are reopened by AbreTitulos. Reopening loses the
// current position in the three grids.
void TF_Nota_Avulsa_Detalhe::AbreDetalhes() {
  for (data::Query* q : {&Q_Item_Servico, &Q_Tributacao, &Q_Divergencias}) {
    // The query is closed before its parameter changes, as an open result would go on showing the
    // rows of the previous key.
    q->Close();
    q->ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    q->Open();
  }
}

void TF_Nota_Avulsa_Detalhe::FormShow() {
  TF_DetailGrid2::FormShow();
  {
    data::Query& nota = lista_.Q_Nota_Saida;
    // The pair and its number are kept as they stood on entry, so that NumeraNotaSaida can give
    // the original number back when the user returns to the original series and species.
    serie_inicial = Texto(nota, "SERIE");
    especie_inicial = Texto(nota, "ESPECIE");
    nota_inicial = nota.FieldByName("NOTA_SAIDA").Value();
    const bool selo =
        Numero(conn_.SelectValue(
            "SELECT UTILIZA_SELO_FISCAL FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
            {ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value())})) == 1;
    lblSeloFiscal->setVisible(selo);
    edtSeloFiscal->setVisible(selo);
    edtSeloFiscal->setEnabled(selo);
    // For a company that does not use the seal the empty mask lifts any restriction on the text.
    edtSeloFiscal->setInputMask(selo ? "0000000 0" : "");
    const bool complemento = Numero(LeConfiguracao(conn_, "VISUALIZA_NUMERO_COMPLEMENTO")) == 1;
    lblComplemento->setVisible(complemento);
    edtComplemento->setVisible(complemento);
  }
  AbreModalidadesFrete();
  // edtCategoriaExit compares against this value to tell a real change of category from merely
  // passing through the edit.
  categoriaAoEntrar = lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  pesagemAnterior = Numero(lista_.Q_Nota_Saida, "ID_PESAGEM");
  AbreDetalhes();
  // The value 2 forbids titles for the category, and the title commands, the titles page and the
  // closing of the form all test it. It is read here for the stored category, and edtCategoriaExit
  // replaces it when the category changes.
  vObrigatorioTituloReceber = static_cast<int>(Numero(conn_.SelectValue(
      "SELECT NVL(OBRIGATORIO_TITULO_RECEBER, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = :C",
      {lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value()})));
  AbreTitulos();
  // The plate shown as "AAA 9A99" and stored without the space.
  edtPlaca->setInputMask("nnn 0n00;_");
  // The handler is set on the shared field, so it applies to any text that reaches the plate
  // through it. It drops every space, not just the one of the mask: "ABC 1D23" is stored as
  // "ABC1D23".
  lista_.Q_Nota_Saida.FieldByName("PLACA_VEICULO").OnSetText = [](data::Field& f,
                                                                  const std::string& texto) {
    std::string placa;
    for (const char c : texto)
      if (c != ' ') placa += c;
    f.SetAsString(placa);
  };
  ConfiguraTelaCategoria();
  HabilitaPropriedade();
  AbreReferencias();
  // isVisibleTo asks whether the panel would show together with the form. isVisible would answer
  // false as long as the form itself is not on screen yet.
  if (pnlCupom->isVisibleTo(this) && Editando(lista_.Q_Nota_Saida)) {
    const Variant nfe = conn_.SelectValue(
        "SELECT NF.SITUACAO FROM KAPRO_NFE.NOTA_FISCAL NF INNER JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
        "NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N",
        {ValorChave(Variant(Nota()))});
    // The coupon's fields stay open when the invoice has no e-invoice or when that e-invoice is in
    // a situation other than "A"; an empty result must be tested first, before its text is read.
    const bool livre = nfe.IsNullOrEmpty() || nfe.AsString() != "A";
    for (QWidget* c : std::initializer_list<QWidget*>{edtCodigoPdv, b_pesquisa_pdv, edtNumeroCupom,
                                                      edtDataCupom})
      c->setEnabled(livre);
  }
  // In any of these four situations the header opens locked and B_Fechar offers to reopen the
  // invoice instead of closing it.
  const std::string situacao = Texto(lista_.Q_Nota_Saida, "SITUACAO");
  AtivaDesativaTela(situacao != "G" && situacao != "I" && situacao != "C" && situacao != "R");
  ConfiguraCabecalho();
  // Cancelling from here exists only for a category whose e-invoice is sent outside the system,
  // and only in situation "I". The next line leaves the button visible but disabled once the
  // invoice is already cancelled.
  B_Cancela->setVisible(NFeTrasmitidaForaSistema() && situacao == "I");
  B_Cancela->setEnabled(Texto(lista_.Q_Nota_Saida, "SITUACAO_NOTA") != "C");
  // The discount is apportioned from the items, never typed here.
  edtDesconto->setEnabled(false);
  lblDesconto->setEnabled(false);
  SairPorUltimo(ToolBar1, B_Sair);
}

void TF_Nota_Avulsa_Detalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid2::FormClose(action);
  data::Query& nota = lista_.Q_Nota_Saida;
  // The question is the last term of the chain, so the user is asked only when everything before
  // it holds: titles are allowed, the payment condition and the charging species are filled, and
  // no title is linked yet. The test for an active, non-empty query comes ahead of the field reads
  // that depend on it.
  if (vObrigatorioTituloReceber != 2 && nota.Active() && !nota.IsEmpty() &&
      !nota.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").IsNull() &&
      !nota.FieldByName("ID_ESPECIE_COBRANCA").IsNull() &&
      conn_
          .SelectValue("SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                       "SEQUENCIAL_NOTA_SAIDA = :N LIMIT 1",
                       {ValorChave(Variant(Nota()))})
          .IsNullOrEmpty() &&
      Confirma("Não existe título gerado para esta nota! Deseja gerar um título neste momento?"))
    conn_.ExecSQL(
        "BEGIN KAPRO_MAT.PKG_NOTA_SAIDA.GERAR_TITULO_NOTA_SAIDA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
        "END;",
        {ValorChave(Variant(Nota()))});
  // Refreshing the list reloads the very query that holds the header, so it is skipped while an
  // edit is pending, which would otherwise be lost.
  if (!Editando(nota)) lista_.AtualizaLista();
}

bool TF_Nota_Avulsa_Detalhe::NFeTrasmitidaForaSistema() {
  // The qualifier is required: inside the class the plain name finds this method itself, and the
  // call would not reach the free function.
  return avulsa::NFeTrasmitidaForaSistema(
      conn_, lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
}

// Locks or releases the header as a whole: edits become read-only and buttons are disabled. It
// also turns B_Fechar into the matching command, so calling it changes what the next click on that
// button does.
void TF_Nota_Avulsa_Detalhe::AtivaDesativaTela(bool ativa) {
  for (ui::DBEdit* e : {edtEspecie, edtSerie, edtCategoria, edtCliente, edtEmissao, edtSaida,
                        txtValorProdutos, edtDespesas, edtFrete, edtIpi, edtDesconto,
                        edtCodigoCondicao, edtSeloFiscal, edtComplemento})
    e->SetReadOnly(!ativa);
  memoObservacoes->SetReadOnly(!ativa);
  for (ui::DBEdit* e :
       {edtNumeroReferenciada, edtEspecieReferenciada, edtSerieReferenciada, edtMoeda,
        edtEspecieCobranca, edtPedido, edtPorto, edtAtividade, edtTransportadora, edtEspecieVolumes,
        edtPesagem, edtPlaca, edtUfPlaca, edtQuantidadeVolumes, edtPesoLiquido, edtPesoBruto})
    e->SetReadOnly(!ativa);
  edtPropriedade->SetReadOnly(!ativa);
  // The search button of the rural property is only switched off here. Releasing the screen does
  // not switch it on, because it depends on more than the invoice being open; HabilitaPropriedade
  // handles it when the form is shown.
  if (!ativa) b_propriedade->setEnabled(false);
  for (ui::SpeedButton* b : {b_cliente, b_condicao, b_transportadora, b_pesagem, b_moeda,
                             b_especie_cobranca, b_pedido, b_porto, b_atividade})
    b->setEnabled(ativa);
  rgFinalidade->SetReadOnly(!ativa);
  b_pesquisa_referenciada->setEnabled(ativa);
  b_add_documento->setEnabled(ativa);
  // The buttons that change or delete a row need a row as well as an open invoice, so with an
  // empty list they stay disabled.
  b_exclui_documento->setEnabled(ativa && !Q_NotaSaidaDocumentos.IsEmpty());
  GridContainer->setEnabled(ativa);
  b_add_container->setEnabled(ativa);
  b_altera_container->setEnabled(ativa && !Q_Container.IsEmpty());
  b_exclui_container->setEnabled(ativa && !Q_Container.IsEmpty());
  B_Reprocessar->setEnabled(ativa);
  // This text is what B_FecharClick and B_CancelaClick read back, so it must stay identical to the
  // literal they compare with.
  B_Fechar->setText(QString::fromUtf8(ativa ? "Fec&har" : "&Reabrir"));
  B_Fechar->setToolTip(
      QString::fromUtf8(ativa ? "Efetua o Fechamento da Nota Fiscal" : "Reabri a Nota Fiscal"));
}

// Applies the rules of a newly chosen category to the invoice and to the screen. It does nothing
// outside an edit or with an empty category.
void TF_Nota_Avulsa_Detalhe::edtCategoriaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant categoria = nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  if (categoria.IsNullOrEmpty()) return;
  // An existing invoice whose category has not changed keeps its data as it is. A new invoice
  // always goes on, since the rules of its category may not have been applied yet, even if the
  // code equals the one found on entry.
  if (nota.State() != data::DataSetState::Insert && categoria == categoriaAoEntrar) return;
  auto q = conn_.Prepare(
      "SELECT NVL(NOTA_SERVICO_ELETRONICA, 0), NVL(NFE_PRODUTOR_RURAL, 0), "
      "NVL(GERA_DOC_SEM_VALIDADE_FISCAL, 0), DESCRICAO, NVL(OBRIGATORIO_TITULO_RECEBER, 0) "
      "FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  q->SetParam("C", categoria);
  q->Execute();
  // Recusa is relied on to leave the method here, before any value is read from a row that does
  // not exist and before the invoice is touched.
  if (!q->Next()) Recusa("Categoria não encontrada ou não permitida para a Empresa da Nota!");
  NOTA_SERVICO_ELETRONICA = static_cast<int>(Numero(q->Value(0)));
  NFE_PRODUTOR_RURAL = static_cast<int>(Numero(q->Value(1)));
  vCategoria = NFE_PRODUTOR_RURAL;
  vObrigatorioTituloReceber = static_cast<int>(Numero(q->Value(4)));
  nota.FieldByName("DESCRICAO_CATEGORIA").SetValue(q->Value(3));
  if (Numero(q->Value(2)) == 1)
    lista_.ValidarCategoria_SemValidacao();
  else
    lista_.ValidarCategoria_ComValidacao();
  // Remembered only after the validation has gone through. If that fails, the old value remains
  // and the next exit from the edit applies the rules again.
  categoriaAoEntrar = categoria;
  pnlAtividade->setVisible(NOTA_SERVICO_ELETRONICA == 1);
  // Numbered by the system unless the category's e-invoice is sent outside it.
  const bool numerada =
      (Numero(conn_.SelectValue(
           "SELECT CONTROLA_NUMERACAO_NOTA FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
           {ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value())})) == 1 ||
       (lista_.utiliza_nfe == 1 && lista_.tipo_ambiente == 1)) &&
      !NFeTrasmitidaForaSistema();
  // When the system numbers the invoice the user has nothing to type here. When the e-invoice is
  // sent outside, the number, species, series and access key come from there, so all four edits
  // are opened.
  for (ui::DBEdit* e : {edtNumero, edtEspecie, edtSerie, edtChaveAcesso}) e->setEnabled(!numerada);
  ConfiguraTelaCategoria();
  // ConfiguraTelaCategoria has to run first, because this test reads the visibility of the panel.
  // The referenced species and series are only suggested: a value already filled in is kept.
  if (pnlNotaReferenciada->isVisibleTo(this)) {
    if (Texto(nota, "ESPECIE_REFERENCIADA").empty())
      nota.FieldByName("ESPECIE_REFERENCIADA").SetValue(nota.FieldByName("ESPECIE").Value());
    if (Texto(nota, "SERIE_REFERENCIADA").empty())
      nota.FieldByName("SERIE_REFERENCIADA").SetValue(nota.FieldByName("SERIE").Value());
    // Focus moves only if the page holding the edit is in front, as an edit on a hidden page
    // cannot take it.
    if (PageControl1->currentWidget() == tsNota) edtNumeroReferenciada->setFocus();
    const std::string finalidade = Texto(nota, "FINALIDADE_EMISSAO");
    // An empty purpose or "1" becomes "2" when the category asks for a referenced invoice. Any
    // other purpose was chosen for a reason and stays.
    if (finalidade.empty() || finalidade == "1")
      nota.FieldByName("FINALIDADE_EMISSAO").SetAsString("2");
  }
}

// Makes the typed header visible to the stored procedures and to the SQL of this form. With no
// edit pending there is nothing to save, so callers may use it without checking first.
void TF_Nota_Avulsa_Detalhe::GravaCabecalho() {
  if (Editando(lista_.Q_Nota_Saida)) {
    Grava();
    // Saving ends the edit state. It is entered again at once so that the user can go on typing
    // and Calcula_Valores can go on writing totals.
    lista_.Q_Nota_Saida.Edit();
  }
}

// Reads the invoice's titles again and sets the controls that depend on whether there are any. It
// has to follow each change to the titles, or the modify and delete buttons would reflect the old
// list.
void TF_Nota_Avulsa_Detalhe::AbreTitulos() {
  Q_Titulo_Receber.Close();
  Q_Titulo_Receber.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  Q_Titulo_Receber.Open();
  const bool comTitulos = !Q_Titulo_Receber.IsEmpty();
  edtCliente->SetReadOnly(comTitulos || Texto(lista_.Q_Nota_Saida, "SITUACAO") == "I");
  b_modifica_titulo->setEnabled(comTitulos);
  b_exclui_titulo->setEnabled(comTitulos);
}

void TF_Nota_Avulsa_Detalhe::ConfiguraCabecalho() {
  data::Query& nota = lista_.Q_Nota_Saida;
  auto p = conn_.Prepare(
      "SELECT CONTROLA_NUMERACAO_NOTA, EXIBIR_PEDIDO_NOTA_AVULSA FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :E");
  p->SetParam("E", ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()));
  p->Execute();
  // A company without a parameter row keeps these defaults: numbering not controlled, and no
  // preference about showing the order.
  double controla = 0;
  Variant exibePedido;
  if (p->Next()) {
    controla = Numero(p->Value(0));
    exibePedido = p->Value(1);
  }
  p->Close();
  const bool bloqueia = controla == 1 || (lista_.utiliza_nfe == 1 && lista_.tipo_ambiente == 1);
  for (QWidget* e : {static_cast<QWidget*>(edtNumero), static_cast<QWidget*>(edtEspecie),
                     static_cast<QWidget*>(edtSerie)})
    e->setEnabled(!bloqueia);
  if (bloqueia) edtChaveAcesso->setEnabled(false);
  if (bloqueia && edtCategoria->isEnabled() && isVisible()) edtCategoria->setFocus();
  // The setting has three outcomes: 0 hides the order, 1 shows it, and an empty or other value
  // leaves the visibility as it is. The label is made by the layout from its name and has no
  // member, so it is looked up by that name and may come back null.
  if (!exibePedido.IsNullOrEmpty() && (exibePedido.AsFloat() == 0 || exibePedido.AsFloat() == 1))
    for (QWidget* w : {findChild<QWidget*>("lblPedido"), static_cast<QWidget*>(edtPedido),
                       static_cast<QWidget*>(b_pedido), static_cast<QWidget*>(lblEmissaoPedido)})
      if (w) w->setVisible(exibePedido.AsFloat() == 1);
  const Variant leitura = LeConfiguracao(conn_, "CALCULO_FATURAMENTO");
  const std::string calculo = leitura.IsNullOrEmpty() ? std::string() : leitura.AsString();
  ckNotaManual->setVisible(calculo == "METODO_A");
  // Written only for an invoice being inserted, so the additional notes of an existing one are not
  // overwritten each time the form opens.
  if (calculo == "METODO_E" && nota.State() == data::DataSetState::Insert)
    nota.FieldByName("OBSERVACOES_ADICIONAIS")
        .SetAsString("ICMS DIFERIDO NOS TERMOS DO ARTIGO 364 DO RICMS / 00 - DECRETO 45.490/00.");
}

// Loads the freight modalities that the company's NF-e version admits. TODAS is 1 from version 4
// on and 0 before it.
void TF_Nota_Avulsa_Detalhe::AbreModalidadesFrete() {
  const Variant versao = conn_.SelectValue(
      "SELECT NVL(VERSAO_XML_NFE, '3.10') FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {ValorChave(lista_.Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value())});
  // NVL in the query covers an empty version, and this default covers a company without any
  // parameter row. Both lead to "3.10".
  const std::string v = versao.IsNullOrEmpty() ? "3.10" : versao.AsString();
  // Only the first character is judged: "4.00" gives 4, which is above 3, so all modalities are
  // listed, while "3.10" gives 3 and the shorter list. A version that does not start with a digit
  // also gives the shorter list.
  const bool todas = !v.empty() && v[0] >= '0' && v[0] <= '9' && v[0] - '0' > 3;
  Q_ModalidadeFrete.Close();
  Q_ModalidadeFrete.ParamByName("TODAS").SetAsFloat(todas ? 1 : 0);
  Q_ModalidadeFrete.Open();
}

// Gives the invoice a number when its species or series changes. It leaves the number alone
// outside an edit and for a company that does not control its numbering.
void TF_Nota_Avulsa_Detalhe::NumeraNotaSaida() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant empresa = nota.FieldByName("CODIGO_EMPRESA").Value();
  if (Numero(conn_.SelectValue("SELECT CONTROLA_NUMERACAO_NOTA FROM KAPRO_VEN.PARAMETROS WHERE "
                               "CODIGO_EMPRESA = :E",
                               {ValorChave(empresa)})) != 1)
    return;
  const std::string serie = Texto(nota, "SERIE"), especie = Texto(nota, "ESPECIE");
  // Going back to the pair found on entry gives the original number back. An invoice opened as
  // number 120 of series 1, moved to series 2 and then back to 1, is 120 again and does not take a
  // new number.
  if (serie == serie_inicial && especie == especie_inicial) {
    nota.FieldByName("NOTA_SAIDA").SetValue(nota_inicial);
    return;
  }
  const double numero = PulaSeisZeros(ProximoNumeroLivre(conn_, Numero(empresa), especie, serie));
  // The format writes whole digits without separators or exponent, so 1234567 becomes "1234567" in
  // the text of the field.
  nota.FieldByName("NOTA_SAIDA").SetAsString(FormatFloat("0", numero));
}

// Guards the way from the first page to the others: no page opens without a customer, and the
// header is saved before details that depend on it are shown.
void TF_Nota_Avulsa_Detalhe::PageControl1Change() {
  QWidget* aba = PageControl1->currentWidget();
  if (aba == tsNota) return;
  data::Query& nota = lista_.Q_Nota_Saida;
  // The text of the edit is tested, not the field behind it, so what the user currently sees
  // decides. Spaces alone count as empty.
  if (RetiraEspacos(edtCliente->Text()).empty()) {
    ui::MessageDlg(
        "Cliente não informado, não é permitido mudar de aba antes de informar o "
        "cliente!",
        MsgDlgType::Information, {ui::ModalResult::Ok});
    // Setting the page back fires the change event once more. That second call ends at the test
    // for tsNota above, so there is no loop.
    PageControl1->SetActivePage(tsNota);
    return;
  }
  if (Editando(nota)) {
    GravaCabecalho();
    // The header has just been saved, so the pair and number it now holds become the ones that
    // NumeraNotaSaida gives back. Keeping the older ones would restore a number the stored invoice
    // no longer has.
    serie_inicial = Texto(nota, "SERIE");
    especie_inicial = Texto(nota, "ESPECIE");
    nota_inicial = nota.FieldByName("NOTA_SAIDA").Value();
  }
  if (aba == tsTributacao) {
    const Variant pais = conn_.SelectValue(
        "SELECT P.CODIGO_PAIS FROM KAPRO_FIS.EMPRESA E INNER JOIN KAPRO_FIS.PAIS P ON P.ID_PAIS "
        "= E.ID_PAIS WHERE E.CODIGO_EMPRESA = :E",
        {ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value())});
    // Manual reprocessing is offered only for a company registered under country code 55. A
    // company without a country does not get the button.
    B_Reprocessar->setVisible(!pais.IsNullOrEmpty() && pais.AsString() == "55");
  } else if (aba == tsTitulos) {
    tsTitulosShow();
  } else if (aba == tsDivergencias) {
    // The divergences are read each time the page opens, because they are written in the database
    // and not through this query.
    Q_Divergencias.Close();
    Q_Divergencias.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    Q_Divergencias.Open();
  }
}

// Merely opening the titles page can create one: if the invoice has no title and the category does
// not forbid it, the database generates it without asking. The header is saved first so that the
// procedure works on the current values.
void TF_Nota_Avulsa_Detalhe::tsTitulosShow() {
  GravaCabecalho();
  AbreTitulos();
  if (vObrigatorioTituloReceber != 2 && Q_Titulo_Receber.IsEmpty()) {
    conn_.ExecSQL(
        "BEGIN KAPRO_MAT.PKG_NOTA_SAIDA.GERAR_TITULO_NOTA_SAIDA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
        "END;",
        {ValorChave(Variant(Nota()))});
    // Read a second time so that the generated title appears and the modify and delete buttons are
    // released.
    AbreTitulos();
  }
}

void TF_Nota_Avulsa_Detalhe::ComandoTitulo(int comando) {
  if (comando == 2) {
    if (Q_Titulo_Receber.IsEmpty() || !Confirma(IDS_0)) return;
    // The key is taken before anything is deleted, as both statements need it and the query is
    // reopened afterwards.
    const Variant titulo = Q_Titulo_Receber.FieldByName("SEQUENCIAL_TITULO_RECEBER").Value();
    // The link and the title go in one transaction, so a failure in the second statement cannot
    // leave a title without its invoice. The link is deleted first because it refers to the title.
    db::Transaction tx(conn_);
    conn_.ExecSQL(
        "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {titulo});
    conn_.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  {titulo});
    tx.Commit();
    Total_Titulo();
    return;
  }
  if (comando == 0) {
    GravaCabecalho();
    // A category set to 2 refuses the new title outright. The header has already been saved by
    // then, so the refusal costs the user nothing that was typed.
    if (vObrigatorioTituloReceber == 2) {
      ui::MessageDlg(
          "Atenção! Para esta Categoria de Saída está configurado que não é permitido "
          "lançamento de Título a Receber! Verifique!",
          MsgDlgType::Warning, {ModalResult::Ok});
      return;
    }
  } else if (Q_Titulo_Receber.IsEmpty()) {
    // With no title to modify, the list is read again and the totals are compared, but no form is
    // opened.
    Total_Titulo();
    return;
  }
  // The receivables form as the engine of one action.
  TF_Titulo_Receber_Novo motor(conn_, this);
  motor.avulsa = true;
  motor.vSeqNotaSaida = Nota();
  motor.Filtro.Empresa = lista_.EmpresaLista();
  // A key of -1 belongs to no title, so for a new one the form starts on an empty result. For a
  // change the filter names exactly the selected title.
  motor.Filtro.Chave = comando == 0 ? -1 : Numero(Q_Titulo_Receber, "SEQUENCIAL_TITULO_RECEBER");
  // One assignment sets the three situations alike. For a change all are on, so the title is found
  // whether it is open, settled or overdue. For a new title all are off. The filter has to be
  // complete before AbreTitulos reads it.
  motor.Filtro.Aberto = motor.Filtro.Liquidado = motor.Filtro.Vencido = comando == 1;
  motor.AbreTitulos();
  data::Query& nota = lista_.Q_Nota_Saida;
  motor.Q_Titulo_Receber.AfterInsert = [&motor, &nota, this](data::DataSet& t) {
    // The form's own defaults are set first and the invoice's values after them, so company,
    // customer, species and currency of the invoice prevail. Replacing the handler without this
    // call would lose those defaults.
    motor.Q_Titulo_ReceberAfterInsert();
    t.FieldByName("CODIGO_EMPRESA").SetValue(ValorChave(Variant(lista_.EmpresaLista())));
    t.FieldByName("CODIGO_CLIENTE").SetValue(nota.FieldByName("CODIGO_CLIENTE").Value());
    t.FieldByName("ORIGEM").SetAsString("F");
    t.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    t.FieldByName("CODIGO_ESPECIE").SetAsString("DUP");
    t.FieldByName("CODIGO_INDICE").SetValue(nota.FieldByName("CODIGO_INDICE").Value());
  };
  if (comando == 0)
    motor.B_NovoClick();
  else
    motor.B_AlteraClick();
  Total_Titulo();
}

// Turns the result of an item check into a message, puts the focus on the edit at fault and ends
// the post. An empty result means that the check passed, and the caller simply goes on.
void TF_Nota_Avulsa_Detalhe::RecusaItemSe(const std::optional<RecusaItem>& recusa) {
  if (!recusa) return;
  if (recusa->Atencao)
    ui::MessageBox(recusa->Mensagem, "Atenção", ui::MsgIcon::Error);
  else
    ui::MessageDlg(recusa->Mensagem, recusa->Aviso ? MsgDlgType::Warning : MsgDlgType::Error,
                   {ModalResult::Ok});
  // The field name of the refusal is translated into the edit of the item form. This has to happen
  // before the Abort, which leaves the method.
  FocaCampo(F_Nota_Avulsa_Detalhe_Item->EditDoCampo(recusa->Campo));
  Abort();
}

// Compares the titles with the invoice total after a title command. A difference only brings up a
// notice and blocks nothing. A category that forbids titles is not compared, since a sum of 0 is
// what it should have.
void TF_Nota_Avulsa_Detalhe::Total_Titulo() {
  AbreTitulos();
  if (vObrigatorioTituloReceber == 2) return;
  const double soma = Numero(conn_.SelectValue(
      "SELECT NVL(SUM(T.VALOR), 0) FROM KAPRO_FIN.TITULO_RECEBER T INNER JOIN "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N",
      {ValorChave(Variant(Nota()))}));
  // Both amounts are compared as text with two decimals, which takes out the noise of binary
  // fractions: titles of 0.10 and 0.20 add up to 0.30000000000000004, yet give "0.30" like a total
  // of 0.30. Comparing the numbers themselves would warn of a difference that does not exist.
  const std::string titulos = FormatFloat("##,###,###,##0.00", soma);
  const std::string total =
      FormatFloat("##,###,###,##0.00", Numero(lista_.Q_Nota_Saida, "VALOR_TOTAL"));
  if (titulos != total)
    ui::MessageDlg("AVISO: O valor total das duplicatas ( " + titulos +
                       " ) não confere com o total da nota ( " + total + " ) !",
                   MsgDlgType::Information, {ModalResult::Ok});
}

// The state stored with the invoice takes precedence. Only when it is empty, or the invoice is not
// in the database yet, is the customer's state from the open query used.
std::string TF_Nota_Avulsa_Detalhe::UfNota() {
  const Variant uf = conn_.SelectValue(
      "SELECT UF FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
      {ValorChave(Variant(Nota()))});
  if (!uf.IsNullOrEmpty()) return RetiraEspacos(uf.AsString());
  return Texto(lista_.Q_Nota_Saida, "UF_CLIENTE_FORNECEDOR");
}

void TF_Nota_Avulsa_Detalhe::ComandoTributacao(int comando) {
  if (comando == 0) {
    // A new tax line refers to the invoice by its key, so the header must be stored before the
    // line is.
    GravaCabecalho();
    F_Nota_Avulsa_Detalhe_Tributacao->NovoRegistro(Q_Tributacao);
  } else if (!Q_Tributacao.IsEmpty()) {
    if (comando == 1)
      F_Nota_Avulsa_Detalhe_Tributacao->AlteraRegistro(Q_Tributacao);
    else
      F_Nota_Avulsa_Detalhe_Tributacao->ExcluiRegistro(Q_Tributacao);
  }
}

// Checks a tax line and completes its descriptions before it is posted. The nature of operation is
// judged against two states, the company's and the invoice's, so the same code can be accepted for
// one customer and refused for another.
void TF_Nota_Avulsa_Detalhe::Q_TributacaoBeforePost() {
  data::DataSet& t = Q_Tributacao;
  const NaturezaVerificada n = VerificaNatureza(
      conn_, t.FieldByName("CODIGO_NATUREZA_OPERACAO").Value(), lista_.UfEmpresaLista(), UfNota());
  if (!n.Mensagem.empty()) {
    ui::MessageDlg(n.Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    F_Nota_Avulsa_Detalhe_Tributacao->DBEdit1->setFocus();
    Abort();
  }
  // These are columns of the joins, which the database would fill only when the query is reopened.
  // Filling them here keeps the grid in step with the edited code.
  t.FieldByName("NOME_NATUREZA_OPERACAO").SetAsString(n.Nome);
  // Mirrors the concatenation made in the query: code 5102 with the name VENDA becomes "5102 -
  // VENDA". The format keeps decimals out of the code.
  t.FieldByName("CODIGO_NOME_NATUREZA_OPERACAO")
      .SetAsString(FormatFloat("0", Numero(t, "CODIGO_NATUREZA_OPERACAO")) + " - " + n.Nome);
  t.FieldByName("DESCRICAO_TIPO_TRIBUTACAO")
      .SetAsString(DescricaoTipoTributacao(static_cast<int>(Numero(t, "CODIGO_TIPO_TRIBUTACAO"))));
  const std::string tipo =
      VerificaTipoImposto(conn_, lista_.Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value(),
                          t.FieldByName("CODIGO_TIPO_IMPOSTO").Value());
  // An empty answer means that the tax type is accepted for the company; any text is the reason
  // for refusing it.
  if (!tipo.empty()) Recusa(tipo);
}

// Runs one item command from start to end: header saved, item edited, discount and taxes done
// again in the database, details reread and totals recalculated. The header is left in edit with
// the new totals.
void TF_Nota_Avulsa_Detalhe::b_add_itemClick(int comando) {
  data::Query& nota = lista_.Q_Nota_Saida;
  GravaCabecalho();
  if (!Editando(nota)) nota.Edit();
  if (comando != 0 && Q_Item_Servico.IsEmpty()) return;
  TF_Nota_Avulsa_Detalhe_Item& item = *F_Nota_Avulsa_Detalhe_Item;
  // The engine needs the product total of the invoice to share expenses among the items, so the
  // working field is refreshed before each command.
  item.valorTotalProdutosNota = Numero(nota, "TOTAL_PRODUTOS");
  // The commit hook: inside the item's save or delete, the invoice's discounts shared out and
  // its taxes written again.
  item.OnCommit = [this](bool) {
    // The discount shares change the amounts that the taxes are computed on, so they have to be
    // settled before the tax lines are generated.
    RateiaDesconto();
    conn_.ExecSQL(
        "BEGIN KAPRO_FIS.PKG_TRIBUTACAO_SAIDA.GERA_TRIBUTACAO_NOTA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
        "END;",
        {ValorChave(Variant(Nota()))});
  };
  if (comando == 0)
    item.NovoRegistro(Q_Item_Servico);
  else if (comando == 1)
    item.AlteraRegistro(Q_Item_Servico);
  else
    item.ExcluiRegistro(Q_Item_Servico);
  // The hook is emptied after the command so that a later commit of the same form does not share
  // out discounts and regenerate taxes unasked. The next command sets it again.
  item.OnCommit = [](bool) {};
  // The procedures have changed items and tax lines in the database. Calcula_Valores adds up the
  // rows of the open query, so without this reread it would total the old amounts.
  AbreDetalhes();
  Calcula_Valores();
}

// Collects the header's amounts, the discounts stored for the invoice and the items, lets the
// engine add them up and writes the results into the header fields. The results are not saved
// here; that is left to the next save of the header.
void TF_Nota_Avulsa_Detalhe::Calcula_Valores() {
  data::Query& nota = lista_.Q_Nota_Saida;
  EntradaTotaisAvulsa e;
  e.DescontosNota =
      Numero(conn_.SelectValue("SELECT NVL(SUM(VALOR), 0) FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE "
                               "SEQUENCIAL_NOTA_SAIDA = :NOTA",
                               {ValorChave(Variant(Nota()))}));
  e.TotalProdutos = Numero(nota, "TOTAL_PRODUTOS");
  e.ValorIpi = Numero(nota, "VALOR_IPI");
  e.DespesasAcessorias = Numero(nota, "DESPESAS_ACESSORIAS");
  e.Frete = Numero(nota, "FRETE");
  e.DescontoValor = Numero(nota, "DESCONTO_VALOR");
  e.IncideIss = lista_.Incide_ISS == 1;
  e.EmpresaAgri = EmpresaAgri(conn_, nota);
  // The walk leaves the query on its last row and not on the item selected before, so callers must
  // be done with the current item.
  for (Q_Item_Servico.First(); !Q_Item_Servico.Eof(); Q_Item_Servico.Next())
    e.Itens.push_back(LeItem(Q_Item_Servico));
  // Qualified to reach the free function of the engine; the plain name would find this method.
  const TotaisAvulsa t = avulsa::Calcula_Valores(e);
  // The fields can be written only in an edit state, so one is opened if needed and stays open
  // afterwards.
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("TOTAL_PRODUTOS").SetAsFloat(t.TOTAL_PRODUTOS);
  nota.FieldByName("VALOR_IPI").SetAsFloat(t.VALOR_IPI);
  nota.FieldByName("VALOR_TOTAL").SetAsFloat(t.VALOR_TOTAL);
  nota.FieldByName("DESCONTO_VALOR").SetAsFloat(t.DESCONTO_VALOR);
  nota.FieldByName("PESO_BRUTO").SetAsFloat(t.PESO_BRUTO);
  nota.FieldByName("PESO_LIQUIDO").SetAsFloat(t.PESO_LIQUIDO);
  nota.FieldByName("QUANTIDADE_VOLUMES").SetAsFloat(t.QUANTIDADE_VOLUMES);
  nota.FieldByName("VALOR_ICMS_ST").SetAsFloat(t.VALOR_ICMS_ST);
  nota.FieldByName("VICMSMONORETEN").SetAsFloat(t.VICMSMONORETEN);
}

// The shares are written directly in the database. The items held by the open query keep their old
// discounts until AbreDetalhes reads them again.
void TF_Nota_Avulsa_Detalhe::RateiaDesconto() {
  conn_.ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_DESCONTO(:SEQUENCIAL_NOTA); END;",
      {ValorChave(Variant(Nota()))});
}

// Has the database write the tax lines of the invoice again and then shows them. With NF-e this
// happens without a question; in other companies it depends on the lines already there, on the
// argument and on the user's answer.
void TF_Nota_Avulsa_Detalhe::GerarTributacaoNota(int reprocesso) {
  const Variant nota = ValorChave(Variant(Nota()));
  const char* const kBloco =
      "BEGIN KAPRO_FIS.PKG_TRIBUTACAO_SAIDA.GERA_TRIBUTACAO_NOTA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
      "END;";
  if (lista_.utiliza_nfe == 1) {
    conn_.ExecSQL(kBloco, {nota});
  } else {
    // Reopened first so that the test for existing lines is made on the database's present state,
    // not on rows read earlier.
    Q_Tributacao.Close();
    Q_Tributacao.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    Q_Tributacao.Open();
    if (!Q_Tributacao.IsEmpty() ||
        (reprocesso == 1 &&
         ui::MessageDlg("Atenção! O sistema irá reprocessar a Tributação Saída! Deseja continuar?",
                        MsgDlgType::Information,
                        {ModalResult::Yes, ModalResult::No}) == ModalResult::Yes))
      conn_.ExecSQL(kBloco, {nota});
  }
  // Read again in every case, so the grid shows the stored lines whether or not they were
  // generated anew.
  Q_Tributacao.Close();
  Q_Tributacao.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  Q_Tributacao.Open();
}

// Closes or reopens the invoice, depending on the caption the button carries at that moment.
// Closing saves first, since the closing rules work on the stored invoice.
void TF_Nota_Avulsa_Detalhe::B_FecharClick() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (B_Fechar->text() == QString::fromUtf8("Fec&har")) {
    GravaCabecalho();
    // The save above leaves the header in edit again. What was typed is already stored, so this
    // cancel only ends that state before the database changes the same row.
    if (Editando(nota)) nota.Cancel();
    const ResultadoFechamento r = FechaNotaAvulsa(conn_, Variant(Nota()));
    lista_.AtualizaLista();
    AbreDetalhes();
    // Without divergences the form has done its work and closes. Otherwise it stays open on the
    // divergences page, whose rows AbreDetalhes has just read.
    if (r.Divergencias == 0) {
      Close();
      return;
    }
    PageControl1->setCurrentWidget(tsDivergencias);
    return;
  }
  // Nothing is saved on this path: a pending edit is ended before the database changes the
  // situation of the invoice and the list is reloaded.
  if (Editando(nota)) nota.Cancel();
  ReabreNotaAvulsa(conn_, Variant(Nota()));
  lista_.AtualizaLista();
  // Also gives the button its closing caption back, so the next click closes the invoice again.
  AtivaDesativaTela(true);
}

void TF_Nota_Avulsa_Detalhe::B_CancelaClick() {
  if (!Confirma("Deseja Cancelar a Nota Fiscal?")) return;
  // The closing caption means that the invoice is still open, and it has to be closed before it
  // can be cancelled.
  if (B_Fechar->text() == QString::fromUtf8("Fec&har")) B_FecharClick();
  // The form closes only if the cancellation went through; otherwise it stays as it is and the
  // list is not reloaded.
  if (CancelaNotaForaSistema(conn_, Variant(Nota()))) {
    lista_.AtualizaLista();
    Close();
  }
}

}  // namespace kapro::avulsa
