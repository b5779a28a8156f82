#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"

#include "inbound/item_entrada.h"

#include <QAction>
#include <QTabBar>
#include <cmath>
#include <set>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/historico_bem.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using entrada::TipoRecusa;

[[noreturn]] void Recusa(const entrada::ERecusaNota& e) {
  const ui::MsgDlgType tipo = e.Tipo == TipoRecusa::Erro          ? ui::MsgDlgType::Error
                              : e.Tipo == TipoRecusa::Advertencia ? ui::MsgDlgType::Warning
                                                                  : ui::MsgDlgType::Information;
  ui::MessageDlg(e.what(), tipo, {ui::ModalResult::Ok});
  Abort();
}

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

ui::DBGrid* Grade(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  std::vector<ui::GridColumn> colunas) {
  auto* g = new ui::DBGrid(nome, pai);
  g->SetReadOnly(true);
  g->SetDataSource(ds);
  g->SetColumns(std::move(colunas));
  return g;
}

// The typed-in producer note's columns, written only for a row of kind 'P' (`tipo`: the new
// kind's parameter on insert, the stored column on change); `atribuicao` gives "COLUMN = ".
std::string NotaProdutorDigitada(const std::string& tipo, bool atribuicao) {
  static const std::pair<const char*, const char*> kColunas[] = {
      {"NP_MODELO_DOCUMENTO_FISCAL", ":NP_MODELO_DOCUMENTO_FISCAL"},
      {"NP_ESPECIE", ":ESPECIE"},
      {"NP_CHAVE_ACESSO", ":CHAVE_ACESSO"},
      {"NP_NUMERO_NOTA_FISCAL_PRODUTOR", "TO_NUMBER(:NUMERO_DOCUMENTO)"},
      {"NP_SERIE", ":SERIE"},
      {"NP_ID_PROPRIEDADE_RURAL", ":NP_ID_PROPRIEDADE_RURAL"},
      {"NP_ID_ENTIDADE", ":NP_ID_ENTIDADE"},
      {"NP_DATA_EMISSAO", ":DATA_EMISSAO"}};
  std::string r;
  for (const auto& [coluna, valor] : kColunas)
    r += std::string(r.empty() ? "" : ", ") + (atribuicao ? std::string(coluna) + " = " : "") +
         "CASE WHEN " + tipo + " = 'P' THEN " + valor + " END";
  return r;
}

const char* const kSqlItens =
    "SELECT I.*, M.DESCRICAO DESCRICAO_MATERIAL, M.DESCRICAO NOME_MATERIAL, M.UNIDADE, "
    "A.NOME NOME_ALMOXARIFADO, M.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, "
    "NAT.NOME DESCRICAO_NATUREZA_OPERACAO, M.UTILIZA_LOTE_VALIDADE, "
    "CAST(NULL AS VARCHAR2(10)) CODIGO_PRODUTO_ANP, CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_PRINCIPAL, "
    "CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_ADICIONAL, CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_GERAL, "
    "UFD.NOME UF_DESEMBARACO_DESCRICAO, FEX.CODIGO_FORNECEDOR CODIGO_FORNECEDOR_EXPORTADOR, "
    "FEX.RAZAO_SOCIAL RAZAO_FORNECEDOR_EXPORTADOR, ENI.NOME NOME_INTERMEDIADOR, "
    "BCAT.DESCRICAO DESC_CATEGORIA, BCAT.CALCULAR_DEPRECIACAO, BMAR.DESCRICAO DESC_MARCA_BEM, "
    "BMDL.DESCRICAO DESC_MODELO_BEM, BOC.DESCRICAO DESC_OBJETO_CUSTO, BLOC.DESCRICAO DESC_LOCAL, "
    "BAGR.DESCRICAO DESC_AGREGADO FROM KAPRO_MAT.ITEM_ENTRADA I LEFT JOIN KAPRO_FIS.CATEGORIA "
    "BCAT ON BCAT.ID_CATEGORIA = I.ID_CATEGORIA_BEM LEFT JOIN KAPRO_FIS.MARCA_BEM BMAR ON "
    "BMAR.ID_MARCA_BEM = I.ID_MARCA_BEM LEFT JOIN KAPRO_FIS.MODELO_BEM BMDL ON BMDL.ID_MODELO_BEM "
    "= I.ID_MODELO_BEM LEFT JOIN KAPRO_GER.OBJETO_CUSTO BOC ON BOC.CODIGO_OBJETO_CUSTO = "
    "I.CODIGO_OBJETO_CUSTO_BEM LEFT JOIN KAPRO_FIS.LOCAL BLOC ON BLOC.ID_LOCAL = I.ID_LOCAL_BEM "
    "LEFT JOIN KAPRO_FIS.BEM BAGR ON BAGR.ID_BEM = I.ID_AGREGADO LEFT JOIN KAPRO_MAT.ESTADO UFD ON "
    "UFD.UF = I.UF_DESEMBARACO AND "
    "UFD.UF <> 'EX' LEFT JOIN KAPRO_MAT.FORNECEDOR FEX ON FEX.CODIGO_FORNECEDOR = (SELECT "
    "MIN(X.CODIGO_FORNECEDOR) FROM KAPRO_MAT.FORNECEDOR X WHERE X.ID_ENTIDADE = "
    "I.ID_ENTIDADE_EXPORTADOR) LEFT JOIN KAPRO_VEN.ENTIDADE ENI ON ENI.ID_ENTIDADE = "
    "I.IMPORT_ID_ENTIDADE_INTER LEFT JOIN "
    "KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL LEFT JOIN "
    "KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL "
    "LEFT JOIN KAPRO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO "
    "LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = "
    "I.CODIGO_NATUREZA_OPERACAO WHERE "
    "I.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA ORDER BY I.SEQUENCIAL_ITEM_ENTRADA";
const char* const kItemColunas[] = {"CODIGO_MATERIAL",
                                    "CODIGO_NATUREZA_OPERACAO",
                                    "QUANTIDADE",
                                    "VALOR_UNITARIO",
                                    "VALOR_TOTAL",
                                    "VALOR_DESCONTO_ITEM",
                                    "BASE_CALCULO_ICMS",
                                    "ALIQUOTA_ICMS",
                                    "VALOR_ICMS",
                                    "ALIQUOTA_IPI",
                                    "VALOR_IPI",
                                    "VALOR_FRETE",
                                    "SITUACAO_TRIBUTARIA",
                                    "SEQUENCIAL_NOTA_ENTRADA",
                                    "UTILIZACAO",
                                    "QUANTIDADE_UND",
                                    "ICMS_DIFERIDO",
                                    "UF_DESEMBARACO",
                                    "CODIGO_ALMOXARIFADO",
                                    "CODIGO_SITUACAO_TRIBUTARIA",
                                    "REDUCAO_ICMS",
                                    "DIFERENCIAL_ALIQUOTA",
                                    "ALIQUOTA_ICMS_INTERNO"};

const char* const kSqlTributacao =
    "SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.CODIGO_TIPO_IMPOSTO, CASE T.CODIGO_TIPO_IMPOSTO "
    "WHEN 1 THEN 'ICMS' WHEN 2 THEN 'IPI' WHEN 3 THEN 'PIS' WHEN 4 THEN 'COFINS' ELSE 'ISS' END "
    "IMPOSTO, CASE T.CODIGO_TIPO_TRIBUTACAO WHEN 2 THEN 'Substituição' ELSE 'Própria' END "
    "TRIBUTACAO, T.CODIGO_NATUREZA_OPERACAO, T.BASE_CALCULO, T.ALIQUOTA, T.IMPOSTO_CREDITADO, "
    "T.OBSERVACOES FROM KAPRO_MAT.TRIBUTACAO_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA ORDER BY T.CODIGO_TIPO_IMPOSTO, T.CODIGO_NATUREZA_OPERACAO";

const char* const kSqlFrete =
    "SELECT F.ID_FRETE_NOTA_ENTRADA, F.SEQUENCIAL_NOTA_ENTRADA, F.SEQUENCIAL_NOTA_RATEADA, "
    "F.VALOR_FRETE, N.NOTA_ENTRADA, N.SERIE, N.DATA_ENTRADA, N.TOTAL_PRODUTOS FROM "
    "KAPRO_MAT.FRETE_NOTA_ENTRADA F LEFT JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = F.SEQUENCIAL_NOTA_RATEADA WHERE F.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA ORDER BY F.ID_FRETE_NOTA_ENTRADA";

const char* const kSqlCusto =
    "SELECT C.ID_NOTA_ENTRADA_CUSTO, C.SEQUENCIAL_NOTA_ENTRADA, C.CODIGO_OBJETO_CUSTO, "
    "O.DESCRICAO DESCRICAO_OBJETO_CUSTO, C.CODIGO_EMPENHO, E.DESCRICAO DESCRICAO_EMPENHO, "
    "C.VALOR, C.ORIGEM FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO C LEFT JOIN KAPRO_GER.OBJETO_CUSTO O ON "
    "O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO LEFT JOIN KAPRO_GER.EMPENHO E ON "
    "E.CODIGO_EMPENHO = C.CODIGO_EMPENHO WHERE C.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA ORDER BY C.ID_NOTA_ENTRADA_CUSTO";

const char* const kSqlAnexos =
    "SELECT ID_NOTA_ENTRADA_ANEXOS, TIPO, DESCRICAO, NOME_ARQUIVO, USUARIO, DATA_CRIACAO FROM "
    "KAPRO_MAT.NOTA_ENTRADA_ANEXOS WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "ORDER BY ID_NOTA_ENTRADA_ANEXOS";

const char* const kSqlDivergencias =
    "SELECT ID_NOTA_ENTRADA_DIVERGENCIA, CASE TIPO WHEN 'O' THEN 'Obrigatória' ELSE 'Advertência' "
    "END DESCRICAO_TIPO, CASE NVL(SITUACAO, 'P') WHEN 'R' THEN 'Resolvida' ELSE 'Pendente' END "
    "DESCRICAO_SITUACAO, DESCRICAO, VALOR_A, VALOR_B FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA "
    "WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY TIPO DESC, "
    "ID_NOTA_ENTRADA_DIVERGENCIA";

double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

}  // namespace

// ---------------------------------------------------------------- line dialogs

TF_Nota_Entrada_Detalhe_Linha::TF_Nota_Entrada_Detalhe_Linha(const char* nome, const char* legenda,
                                                             data::DataSource& ds,
                                                             std::initializer_list<Campo> campos,
                                                             QWidget* owner)
    : TF_DetailGrid2(owner) {
  setObjectName(nome);
  SetCaption(legenda);
  resize(520, 80 + 34 * static_cast<int>(campos.size()));
  std::vector<ui::Field> f;
  for (const Campo& c : campos) {
    auto* e = new ui::DBEdit(std::string("DB_") + c.Coluna, Client());
    e->SetDataSource(&ds);
    e->SetDataField(c.Coluna);
    if (FirstTabField == nullptr) FirstTabField = e;
    f.push_back({std::string("lbl") + c.Coluna, c.Legenda, {ui::Chars(e, c.Largura)}});
  }
  ui::Lay(Client(), ui::Column({f.size() == 1 ? ui::Fields({f[0]}) : ui::Fields({f[0], f[1], f[2]}),
                                ui::Stretch()}));
}

TF_Consulta_Divergencia_Detalhe_Novo::TF_Consulta_Divergencia_Detalhe_Novo(
    data::DataSource& divergencias, QWidget* owner)
    : TF_Global_Form(owner) {
  setObjectName("F_Consulta_Divergencia_Detalhe_Novo");
  SetCaption("Divergências da Nota");
  resize(860, 300);
  auto* sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  sair->OnClick = [this] { Close(); };
  DBGrid1 = Grade("DBGrid1", Client(), &divergencias,
                  {Col("DESCRICAO_TIPO", "Tipo", 100), Col("DESCRICAO_SITUACAO", "Situação", 90),
                   Col("DESCRICAO", "Ocorrência", 420), Col("VALOR_A", "Valor A", 100, ",0.00"),
                   Col("VALOR_B", "Valor B", 100, ",0.00")});
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
}

// ---------------------------------------------------------------- detail form

TF_Nota_Entrada_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Novo(db::Connection& conn,
                                                           TF_Nota_Entrada_Novo& lista,
                                                           QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_Item_Entrada(&conn),
      Q_Grid_Tributacao(&conn),
      Q_Frete_Nota(&conn),
      Q_DistribuicaoCusto(&conn),
      Q_Titulo_Pagar(&conn),
      Q_NotaEntradaAnexos(&conn),
      Q_Compra(&conn),
      Q_Ordem_Compra_Entregue(&conn),
      Q_BO(&conn),
      Q_Titulo_Compensacao(&conn),
      Q_ItensOrdemCompra(&conn),
      qryOrdCompAnimais(&conn),
      Q_OrdemAbastecimento(&conn),
      Q_HistoricoEquip(&conn),
      Q_NotaEntradaInvoice(&conn),
      q_DocumentosRelacionados(&conn),
      Q_TipoDocRelacionados(&conn),
      conn_(conn),
      lista_(lista) {
  setObjectName("F_Nota_Entrada_Detalhe_Novo");
  SetCaption("Detalhes Nota Entrada");
  resize(1180, 780);
  b_conferir_nota = ToolBar1->AddButton("b_conferir_nota", "&Fechar Nota", "Fecha/Reabre a Nota");
  btnProtocolo = ToolBar1->AddButton("btnProtocolo", "Protocolo", "Protocolo de pagamento");
  data::DataSource* ds = &lista_.DS_Nota_Entrada;
  auto edit = [&](QWidget* pai, const char* nome, const char* campo, bool leitura = false) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    if (leitura) e->SetReadOnly(true);
    return e;
  };
  auto texto = [&](QWidget* pai, const char* campo) {
    auto* t = new ui::DBText(std::string("txt") + campo, pai);
    t->SetDataSource(ds);
    t->SetDataField(campo);
    return t;
  };

  Panel1 = new ui::Panel("Panel1", Client());
  DBEdit5 = edit(Panel1, "DBEdit5", "CODIGO_EMPRESA");
  DBEdit1 = edit(Panel1, "DBEdit1", "CODIGO_FORNECEDOR");
  DBEdit28 = edit(Panel1, "DBEdit28", "SEQUENCIAL_CATEGORIA_ENTRADA");
  DBEdit4 = edit(Panel1, "DBEdit4", "NOTA_ENTRADA");
  DBEdit_ChaveAcessoNFe = edit(Panel1, "DBEdit_ChaveAcessoNFe", "CHAVE_ACESSO_NFE");
  SBConsultaSEFAZ = new ui::SpeedButton("SBConsultaSEFAZ", "Consultar", Panel1);
  SBConsultaSEFAZ->setToolTip("Consultar situação da Nota na SEFAZ.");
  SBSinconizaSEFAZ = new ui::SpeedButton("SBSinconizaSEFAZ", "Sincronizar", Panel1);
  SBSinconizaSEFAZ->setToolTip("Sincronizar com SEFAZ.");
  LblResultadoSefaz = new ui::Label("LblResultadoSefaz", "", Panel1);
  // The purchase orders the invoice delivers, and the occurrence reports of a return with its
  // financial rule.
  auto* grupos = new ui::Panel("pnGrupos", Client());
  GroupBox1 = new ui::GroupBox("GroupBox1", "Ordem Compra", grupos);
  view_OC = Grade("view_OC", GroupBox1, &DS_Ordem_Compra_Entregue,
                  {Col("ANO_ORDEM_COMPRA", "Ano", 45), Col("NUMERO_ORDEM_COMPRA", "Número", 70),
                   Col("CODIGO_EMPENHO", "Conta Contábil", 105),
                   Col("PRAZO_PAGAMENTO", "Prazo Pagamento", 150)});
  view_OC->setMaximumHeight(64);
  b_add_ordem = new ui::SpeedButton("b_add_ordem", "+", GroupBox1, "Adiciona registro ");
  b_exclui_ordem = new ui::SpeedButton("b_exclui_ordem", "-", GroupBox1, "Exclui registro ");
  ui::Lay(GroupBox1,
          ui::Row({ui::Column({b_add_ordem, b_exclui_ordem, ui::Stretch()}), ui::Grow(view_OC)}));
  groupOrdemCompraAnimais =
      new ui::GroupBox("groupOrdemCompraAnimais", "Ordem Compra Animais", grupos);
  view_OrdCompAnimais =
      Grade("view_OrdCompAnimais", groupOrdemCompraAnimais, &dsOrdCompAnimais,
            {Col("ID_ORDEM_COMPRA_GADO", "Núumero", 60), Col("PECUARISTA", "Pecuarista", 150),
             Col("PROPRIEDADE", "Propriedade", 150),
             Col("VALOR_TOTAL", "Valor Total", 90, "###,###,##0.00")});
  view_OrdCompAnimais->setMaximumHeight(64);
  btnAdicionaOc = new ui::SpeedButton("btnAdicionaOc", "+", groupOrdemCompraAnimais);
  btnExcluiOc = new ui::SpeedButton("btnExcluiOc", "-", groupOrdemCompraAnimais);
  ui::Lay(groupOrdemCompraAnimais, ui::Row({ui::Column({btnAdicionaOc, btnExcluiOc, ui::Stretch()}),
                                            ui::Grow(view_OrdCompAnimais)}));
  groupOrdemCompraAnimais->setVisible(false);
  gbOrdemAbastecimento = new ui::GroupBox("gbOrdemAbastecimento", "Ordem Abastecimento", grupos);
  view_OrdemAbastecimento =
      Grade("view_OrdemAbastecimento", gbOrdemAbastecimento, &DS_OrdemAbastecimento,
            {Col("CODIGO_ORDEM_ABASTECIMENTO", "Abastecimento", 90, "#00000"),
             Col("ID_CTE_VIAGEM", "Viagem", 70), Col("DATA_EMISSAO", "Data Emissão", 85)});
  view_OrdemAbastecimento->setMaximumHeight(64);
  btnAdicionaOrdemAbastecimento =
      new ui::SpeedButton("btnAdicionaOrdemAbastecimento", "+", gbOrdemAbastecimento);
  btnExcluiOrdemAbastecimento = new ui::SpeedButton("btnExcluiOrdemAbastecimento", "-",
                                                    gbOrdemAbastecimento, "Exclui registro ");
  ui::Lay(gbOrdemAbastecimento, ui::Row({ui::Column({btnAdicionaOrdemAbastecimento,
                                                     btnExcluiOrdemAbastecimento, ui::Stretch()}),
                                         ui::Grow(view_OrdemAbastecimento)}));
  gbOrdemAbastecimento->setVisible(false);
  GroupBox6 = new ui::GroupBox("GroupBox6", "Boletim Ocorrência", grupos);
  grd_BO = Grade("grd_BO", GroupBox6, &DS_BO,
                 {Col("ID_BOLETIM_OCORRENCIA_DEV", "B.O.", 60), Col("DATA", "Data", 80),
                  Col("SEQUENCIAL_PEDIDO", "Pedido", 60), Col("NF", "N.F.", 60),
                  Col("TIPO_DEVOLUCAO", "Tipo Devolução", 110)});
  SpeedButton8 = new ui::SpeedButton("SpeedButton8", "+", GroupBox6, "Adiciona registro ");
  SpeedButton9 = new ui::SpeedButton("SpeedButton9", "-", GroupBox6, "Exclui registro ");
  grd_BO->setMaximumHeight(64);
  cxDB_RegraFinanceira =
      new ui::DBRadioGroup("cxDB_RegraFinanceira", "Regra Financeira", GroupBox6);
  cxDB_RegraFinanceira->SetItems({"Reembolso", "Compensação"});
  cxDB_RegraFinanceira->Values = {"R", "C"};
  cxDB_RegraFinanceira->SetDataSource(&lista_.DS_Nota_Entrada);
  cxDB_RegraFinanceira->SetDataField("REGRA_FINANCEIRA_DEVOLUCAO");
  ui::Lay(GroupBox6, ui::Row({ui::Column({SpeedButton8, SpeedButton9, ui::Stretch()}),
                              ui::Grow(grd_BO), cxDB_RegraFinanceira}));
  PnRecepcao = new ui::GroupBox("PnRecepcao", "Recepção Produto", grupos);
  DBEdit16 = edit(PnRecepcao, "DBEdit16", "ID_RECEPCAO_PRODUTO");
  SpeedButton7 = new ui::SpeedButton("SpeedButton7", "...", PnRecepcao);
  ui::Lay(PnRecepcao, ui::Row({ui::Chars(DBEdit16, 8), SpeedButton7, ui::Stretch()}));
  PnRecepcao->setVisible(false);
  grbContratoDespesas = new ui::GroupBox("grbContratoDespesas", "Contrato Despesas", grupos);
  edtContrato = edit(grbContratoDespesas, "edtContrato", "ID_CONTRATO");
  btnContrato = new ui::SpeedButton("btnContrato", "...", grbContratoDespesas);
  edtParcela = edit(grbContratoDespesas, "edtParcela", "NUMERO_TITULO");
  btnParcela = new ui::SpeedButton("btnParcela", "...", grbContratoDespesas);
  edtDataVencimento = edit(grbContratoDespesas, "edtDataVencimento", "VENCIMENTO_PARCELA");
  auto* txtContrato = new ui::DBText("txtContrato", grbContratoDespesas);
  txtContrato->SetDataSource(ds);
  txtContrato->SetDataField("DESCRICAO_CONTRATO");
  auto* txtValor = new ui::DBText("txtValor", grbContratoDespesas);
  txtValor->SetDataSource(ds);
  txtValor->SetDataField("VALOR_TITULO");
  ui::Lay(grbContratoDespesas,
          ui::Fields({{"lblContrato",
                       "Contrato",
                       {ui::Chars(edtContrato, 8), btnContrato, ui::Chars(txtContrato, 24)}},
                      {"lblParcela",
                       "Parcela",
                       {ui::Chars(edtParcela, 10), btnParcela, ui::Chars(txtValor, 12)}},
                      {"lblVencimentoParcela", "Vencimento", {ui::Chars(edtDataVencimento, 10)}}}));
  PnlContaCorrente = new ui::GroupBox("PnlContaCorrente", "Fechamento Comissão Venda", grupos);
  DBContaCorrente = edit(PnlContaCorrente, "DBContaCorrente", "ID_CONTA_CORRENTE_AGENTE");
  SbtContaCorrente = new ui::SpeedButton("SbtContaCorrente", "...", PnlContaCorrente);
  ui::Lay(PnlContaCorrente, ui::Row({ui::Chars(DBContaCorrente, 10), SbtContaCorrente}));
  Pnl_FechamentoComissaEntidade =
      new ui::GroupBox("Pnl_FechamentoComissaEntidade", "Fechamento Comissão Compra", grupos);
  DBE_ComissaoEntidade =
      edit(Pnl_FechamentoComissaEntidade, "DBE_ComissaoEntidade", "ID_CONTA_CORRENTE_ENTIDADE");
  b_comissaoentidade =
      new ui::SpeedButton("b_comissaoentidade", "...", Pnl_FechamentoComissaEntidade);
  ui::Lay(Pnl_FechamentoComissaEntidade,
          ui::Row({ui::Chars(DBE_ComissaoEntidade, 10), b_comissaoentidade}));
  ui::Lay(grupos, ui::Row({ui::Grow(GroupBox1), ui::Grow(groupOrdemCompraAnimais),
                           ui::Grow(gbOrdemAbastecimento), ui::Grow(GroupBox6), PnRecepcao,
                           grbContratoDespesas, PnlContaCorrente, Pnl_FechamentoComissaEntidade}));
  auto* situacao = new ui::GroupBox("GroupBox5", "Situação", Panel1);
  auto* descricao = texto(situacao, "DESCRICAO_SITUACAO");
  descricao->setStyleSheet("font-weight: bold");
  ui::Lay(
      situacao,
      ui::Fields({{"lblSit", "", {ui::Chars(descricao, 16)}},
                  {"lblSenha",
                   "Senha",
                   {ui::Chars(edit(situacao, "DBEdit7", "SEQUENCIAL_NOTA_ENTRADA", true), 10)}}}));
  ui::Lay(
      Panel1,
      ui::Row(
          {ui::Fields(
               {{"lblEmpresa",
                 "Empresa",
                 {ui::Chars(DBEdit5, 5), ui::Chars(texto(Panel1, "RAZAO_SOCIAL_EMPRESA"), 34)}},
                {"lblEntrada",
                 "Data Entrada",
                 {ui::Chars(edit(Panel1, "DBDateEdit1", "DATA_ENTRADA"), 10)}},
                {"Label1",
                 "Fornecedor",
                 {ui::Chars(DBEdit1, 8), ui::Chars(texto(Panel1, "RAZAO_SOCIAL_FORNECEDOR"), 34)}},
                {"lblCliente",
                 "Cliente",
                 {ui::Chars(DBEdit_Cliente = edit(Panel1, "DBEdit_Cliente", "CODIGO_CLIENTE"), 8),
                  ui::Chars(texto(Panel1, "RAZAO_SOCIAL_CLIENTE"), 34)}},
                {"lblCategoria",
                 "Categoria",
                 {ui::Chars(DBEdit28, 5), ui::Chars(texto(Panel1, "NOME_CATEGORIA"), 34)}}}),
           ui::Fields(
               {{"lblChave",
                 "Chave de acesso",
                 {ui::Chars(DBEdit_ChaveAcessoNFe, 44), SBConsultaSEFAZ, SBSinconizaSEFAZ}},
                {"lblResultado", "", {ui::Grow(LblResultadoSefaz)}},
                {"lblMoeda",
                 "Moeda / Modelo Doc.",
                 {ui::Chars(DBEdit31 = edit(Panel1, "DBEdit31", "CODIGO_INDICE"), 4),
                  ui::Chars(texto(Panel1, "DESCRICAO_INDICE"), 12),
                  ui::Chars(DBEdtModeloDocumento =
                                edit(Panel1, "DBEdtModeloDocumento", "CODIGO_MODELO_DOCUMENTO"),
                            3),
                  B_ModeloDocumento = new ui::SpeedButton("B_ModeloDocumento", "...", Panel1),
                  ui::Chars(texto(Panel1, "DESCRICAO_MODELO_DOCUMENTO"), 16)}},
                {"lblEspecie",
                 "Espécie / Série",
                 {ui::Chars(edit(Panel1, "DBEdit2", "ESPECIE"), 5),
                  ui::Chars(edit(Panel1, "DBEdit3", "SERIE"), 4)}},
                {"lblEmissao",
                 "Emissão / UF Destino",
                 {ui::Chars(edit(Panel1, "dbDataEmissao", "DATA_EMISSAO"), 10),
                  ui::Chars(edit(Panel1, "DBEdit_UF", "UF_DESTINO"), 3)}},
                {"lblNumero",
                 "Nota / Documento",
                 {ui::Chars(DBEdit4, 10), ui::Chars(edit(Panel1, "DBEdit25", "DOCUMENTO"), 12)}},
                {"lblNFOrigem",
                 "NF Origem",
                 {ui::Chars(dbNFOrigem = edit(Panel1, "dbNFOrigem", "NOTA_COMPLEMENTO"), 10),
                  ui::Chars(edit(Panel1, "dbSerieOrigem", "SERIE_COMPLEMENTO"), 4),
                  b_NF_Origem = new ui::SpeedButton("b_NF_Origem", "...", Panel1)}}}),
           ui::Column({situacao, ui::Stretch()})}));

  PageControl1 = new ui::PageControl("PageControl1", Client());
  TabSheetItens = PageControl1->AddPage("TabSheetItens", "I&tens");
  grd_Itens =
      Grade("grd_Itens", TabSheetItens, &DS_Item_Entrada,
            {Col("CODIGO_MATERIAL", "Material", 70), Col("DESCRICAO_MATERIAL", "Descrição", 220),
             Col("UNIDADE", "Un.", 40), Col("NOME_ALMOXARIFADO", "Almoxarifado", 120),
             Col("CODIGO_NATUREZA_OPERACAO", "CFOP", 60, "0.#"),
             Col("QUANTIDADE", "Quantidade", 90, ",0.0000"),
             Col("VALOR_UNITARIO", "Valor Unitário", 100, ",0.000000"),
             Col("VALOR_TOTAL", "Valor Total", 100, ",0.00"),
             Col("BASE_CALCULO_ICMS", "Base ICMS", 100, ",0.00"),
             Col("ALIQUOTA_ICMS", "% ICMS", 60, ",0.00"), Col("VALOR_ICMS", "ICMS", 90, ",0.00"),
             Col("ALIQUOTA_IPI", "% IPI", 60, ",0.00"), Col("VALOR_IPI", "IPI", 90, ",0.00")});
  b_add_item = new ui::Button("b_add_item", "&Adiciona", TabSheetItens);
  b_modifica_item = new ui::Button("b_modifica_item", "&Modifica", TabSheetItens);
  b_exclui_item = new ui::Button("b_exclui_item", "E&xclui", TabSheetItens);
  b_Historico_OC =
      new ui::SpeedButton("b_Historico_OC", "Histórico OC", TabSheetItens, "Histórico OC");
  b_Historico_OC->setVisible(false);
  ui::Lay(TabSheetItens, ui::Column({ui::Row({b_add_item, b_modifica_item, b_exclui_item,
                                              ui::Stretch(), b_Historico_OC}),
                                     ui::Grow(grd_Itens)}));

  TabSheetImpostos = PageControl1->AddPage("TabSheetImpostos", "Imp&ostos");
  grd_Tributacao = Grade("grd_Tributacao", TabSheetImpostos, &DS_Grid_Tributacao,
                         {Col("IMPOSTO", "Imposto", 80), Col("TRIBUTACAO", "Tributação", 100),
                          Col("CODIGO_NATUREZA_OPERACAO", "CFOP", 60, "0.#"),
                          Col("BASE_CALCULO", "Base de Cálculo", 120, "#,###,###,##0.00"),
                          Col("ALIQUOTA", "Alíquota", 80, "#,###,###,##0.0000"),
                          Col("IMPOSTO_CREDITADO", "Imposto Creditado", 120, "#,###,###,##0.00"),
                          Col("OBSERVACOES", "Observações", 260)});
  b_gera_tributacao = new ui::Button("b_gera_tributacao", "&Gera Tributação", TabSheetImpostos);
  ui::Lay(TabSheetImpostos,
          ui::Column({ui::Row({b_gera_tributacao, ui::Stretch()}), ui::Grow(grd_Tributacao)}));

  TabSheetFrete = PageControl1->AddPage("TabSheetFrete", "Rateio de Frete");
  grd_Frete = Grade("grd_Frete", TabSheetFrete, &DS_Frete_Nota,
                    {Col("SEQUENCIAL_NOTA_RATEADA", "Senha", 80), Col("NOTA_ENTRADA", "Nota", 90),
                     Col("SERIE", "Série", 50), Col("DATA_ENTRADA", "Entrada", 90),
                     Col("TOTAL_PRODUTOS", "Produtos", 110, ",0.00"),
                     Col("VALOR_FRETE", "Valor Frete", 110, ",0.00")});
  b_add_frete = new ui::Button("b_add_frete", "&Adiciona", TabSheetFrete);
  b_exclui_frete = new ui::Button("b_exclui_frete", "E&xclui", TabSheetFrete);
  b_rateia_frete = new ui::Button("b_rateia_frete", "&Ratear Frete", TabSheetFrete);
  ui::Lay(TabSheetFrete,
          ui::Column({ui::Row({b_add_frete, b_exclui_frete, b_rateia_frete, ui::Stretch()}),
                      ui::Grow(grd_Frete)}));

  TabSheetCusto = PageControl1->AddPage("TabSheetCusto", "Fin&anceiro");
  auto* GrCusto = new ui::GroupBox("GrCusto", " Distribuição Financeira ", TabSheetCusto);
  grd_Custo =
      Grade("grd_Custo", GrCusto, &DS_DistribuicaoCusto,
            {Col("CODIGO_OBJETO_CUSTO", "Objeto Custo", 90),
             Col("DESCRICAO_OBJETO_CUSTO", "Descrição", 220), Col("CODIGO_EMPENHO", "Empenho", 80),
             Col("DESCRICAO_EMPENHO", "Descrição", 220), Col("VALOR", "Valor", 110, ",0.00"),
             Col("ORIGEM", "Origem", 50)});
  b_AdicionaCusto = new ui::Button("b_AdicionaCusto", "Adiciona", GrCusto);
  b_ModificaCusto = new ui::Button("b_ModificaCusto", "Modifica", GrCusto);
  b_ExcluiCusto = new ui::Button("b_ExcluiCusto", "Exclui", GrCusto);
  L_Distribuir = new ui::Label("L_Distribuir", "", GrCusto);
  ui::Lay(GrCusto, ui::Column({ui::Row({b_AdicionaCusto, b_ModificaCusto, b_ExcluiCusto,
                                        ui::Stretch(), ui::Chars(L_Distribuir, 40)}),
                               ui::Grow(grd_Custo)}));
  pgcTitulos = new ui::PageControl("pgcTitulos", TabSheetCusto);
  tbsTituloPagar = pgcTitulos->AddPage("tbsTituloPagar", " Títulos a Pagar ");
  tbsTituloReceber = pgcTitulos->AddPage("tbsTituloReceber", " Título a Receber Compensados ");
  GrTitulo = new ui::GroupBox("GrTitulo", " Títulos a Pagar ", tbsTituloPagar);
  grd_Titulo_Pagar =
      Grade("grd_Titulo_Pagar", GrTitulo, &DS_Titulo_Pagar,
            {Col("DATA_VENCIMENTO", "Vencimento", 90), Col("NUMERO_TITULO", "Título", 120),
             Col("CIFRA", "Moeda", 50), Col("ORIGEM", "Origem", 50),
             Col("MORA_DIARIA", "Mora Diária", 90, ",0.00"), Col("MULTA", "Multa", 90, ",0.00"),
             Col("VALOR_TITULO", "Valor", 110, ",0.00")});
  b_add_vencimento = new ui::Button("b_add_vencimento", "Adiciona", GrTitulo);
  b_add_vencimento->setToolTip("Adiciona um novo registro");
  b_modifica_vencimento = new ui::Button("b_modifica_vencimento", "Modifica", GrTitulo);
  b_modifica_vencimento->setToolTip("Edita o registro corrente");
  b_exclui_vencimento = new ui::Button("b_exclui_vencimento", "Exclui", GrTitulo);
  b_exclui_vencimento->setToolTip("Exclui o registro corrente");
  ui::Lay(GrTitulo, ui::Column({ui::Row({b_add_vencimento, b_modifica_vencimento,
                                         b_exclui_vencimento, ui::Stretch()}),
                                ui::Grow(grd_Titulo_Pagar)}));
  ui::Lay(tbsTituloPagar, ui::Column({ui::Grow(GrTitulo)}));
  auto soma = [](ui::GridColumn c) {
    c.Footer = ui::Summary::Sum;
    c.FooterFormat = ",0.00";
    return c;
  };
  auto* grdCompensados =
      new ui::CxGrid("grdTitulosCompensados", "view_TitulosCompensados", tbsTituloReceber);
  view_TitulosCompensados = grdCompensados->View;
  view_TitulosCompensados->SetReadOnly(true);
  view_TitulosCompensados->SetDataSource(&DS_Titulo_Compensacao);
  view_TitulosCompensados->SetColumns(
      {Col("DATA_VENCIMENTO", "Vencimento", 90), Col("SEQUENCIAL_TITULO_RECEBER", "Chave", 80),
       Col("NUMERO_TITULO", "Título", 120), soma(Col("VALOR_ABERTO", "Valor Aberto", 110, ",0.00")),
       soma(Col("VALOR", "Valor", 110, ",0.00")), Col("MORA_DIARIA", "Mora Diária", 90, ",0.00"),
       Col("MULTA", "Multa", 90, ",0.00"), Col("CIFRA", "Moeda", 50),
       soma(Col("VALOR_COMPENSADO", "Valor Compensado", 120, ",0.00"))});
  grdCompensados->ShowFooter = true;
  grdCompensados->RefreshFooter();
  ui::Lay(tbsTituloReceber, ui::Column({ui::Grow(grdCompensados)}));
  ui::Lay(TabSheetCusto, ui::Column({ui::Grow(GrCusto), ui::Grow(pgcTitulos)}));

  TabSheetEquipamento = PageControl1->AddPage("TabSheetEquipamento", "Histórico do Bem");
  view_HistoricoEquip = Grade("view_HistoricoEquip", TabSheetEquipamento, &DS_HistoricoEquip,
                              {Col("CODIGO_BEM", "Bem", 90), Col("DESCRICAO", "Descrição", 300),
                               Col("OBSERVACAO", "Observação", 420)});
  b_AdicionaHistorico = new ui::Button("b_AdicionaHistorico", "&Adiciona", TabSheetEquipamento);
  b_ModificaHist = new ui::Button("b_ModificaHist", "&Modifica", TabSheetEquipamento);
  b_ExcluiHistorico = new ui::Button("b_ExcluiHistorico", "E&xclui", TabSheetEquipamento);
  ui::Lay(
      TabSheetEquipamento,
      ui::Column({ui::Row({b_AdicionaHistorico, b_ModificaHist, b_ExcluiHistorico, ui::Stretch()}),
                  ui::Grow(view_HistoricoEquip)}));

  TabInvoice = PageControl1->AddPage("TabInvoice", "Invoices");
  {
    auto* grade = new ui::CxGrid("cxGrid1", "view_NotaEntradaInvoice", TabInvoice);
    view_NotaEntradaInvoice = grade->View;
    view_NotaEntradaInvoice->SetDataSource(&DS_NotaEntradaInvoice);
    ui::GridColumn valor = Col("VALOR", "Valor Despesa", 120, "###,###,##0.00");
    valor.Editable = true;
    valor.Footer = ui::Summary::Sum;
    valor.FooterFormat = "0.00";
    view_NotaEntradaInvoice->SetColumns(
        {Col("CODIGO_EMPRESA", "Empresa", 70), Col("NUMERO_INVOICE", "Número Invoice", 140),
         Col("ID_ORDEM_VENDA", "Ordem de Venda", 110), Col("DESCRICAO", "Descrição", 320), valor});
    grade->ShowFooter = true;
    SpeedButton4 = new ui::Button("SpeedButton4", "&Adiciona", TabInvoice);
    SpeedButton4->setToolTip("Adiciona registro ");
    SpeedButton6 = new ui::Button("SpeedButton6", "E&xclui", TabInvoice);
    SpeedButton6->setToolTip("Exclui registro ");
    b_NumeroInvoice = new ui::Button("b_NumeroInvoice", "Número &Invoice...", TabInvoice);
    ui::Lay(TabInvoice,
            ui::Column({ui::Row({SpeedButton4, SpeedButton6, b_NumeroInvoice, ui::Stretch()}),
                        ui::Grow(grade)}));
  }

  tsDocumentosRelacionados =
      PageControl1->AddPage("tsDocumentosRelacionados", "Documentos Relacionados");
  {
    auto* grade =
        new ui::CxGrid("grdDocRelacionados", "view_DocRelacionados", tsDocumentosRelacionados);
    view_DocRelacionados = grade->View;
    view_DocRelacionados->SetReadOnly(true);
    view_DocRelacionados->SetDataSource(&ds_DocumentosRelacionados);
    auto soma = [](ui::GridColumn c) {
      c.Footer = ui::Summary::Sum;
      c.FooterFormat = " ,0.00;- ,0.00";
      return c;
    };
    view_DocRelacionados->SetColumns(
        {soma(Col("VALOR_RATEIO", "Rateio", 90, "0.00")), Col("TIPO", "Tipo", 100),
         Col("ESPECIE", "Espécie", 60), Col("SERIE", "Série", 50),
         Col("NUMERO_DOCUMENTO", "Documento", 90), Col("DATA_ENTRADA", "Data Entrada", 90),
         Col("DATA_EMISSAO", "Data Emissão", 90),
         Col("CLIENTE_FORNECEDOR", "Cliente/Fornecedor", 260),
         soma(Col("VALOR_TOTAL", "Valor Documento", 110, "0.00")),
         soma(Col("VALOR_FRETE", "Valor Frete", 100, "0.00")),
         Col("SEQUENCIAL_ROMANEIO", "Romaneio", 80)});
    grade->ShowFooter = true;
    auto* Panel22 = new ui::Panel("Panel22", tsDocumentosRelacionados);
    b_addDocumentosRelacionados =
        new ui::Button("b_addDocumentosRelacionados", "&Adiciona", Panel22);
    b_addDocumentosRelacionados->setToolTip("Adiciona registro ");
    B_modificaRef = new ui::Button("B_modificaRef", "&Modifica", Panel22);
    B_modificaRef->setToolTip("Modifica registro ");
    b_delDocumentosRelacionados = new ui::Button("b_delDocumentosRelacionados", "E&xclui", Panel22);
    b_delDocumentosRelacionados->setToolTip("Exclui registro ");
    dbcomboTipo = new ui::DBLookupComboBox("dbcomboTipo", Panel22);
    dbcomboTipo->SetDataSource(ds);
    dbcomboTipo->SetDataField("TIPO_DOCUMENTOS_RELACIONADOS");
    dbcomboTipo->SetList(&DS_TipoDocRelacionados, "CODIGO", "DESCRICAO");
    checkRateioManual = new ui::DBCheckBox("checkRateioManual", "Rateio Manual", Panel22);
    checkRateioManual->SetDataSource(ds);
    checkRateioManual->SetDataField("RATEIO_MANUAL");
    ui::Lay(Panel22,
            ui::Row({b_addDocumentosRelacionados, B_modificaRef, b_delDocumentosRelacionados,
                     ui::Fields({{"lblTipoDoc", "Tipo", {ui::Chars(dbcomboTipo, 18)}}}),
                     checkRateioManual, ui::Stretch()}));
    ui::Lay(tsDocumentosRelacionados, ui::Column({Panel22, ui::Grow(grade)}));
  }

  tabAnexos = PageControl1->AddPage("tabAnexos", "Anexos");
  grd_Anexos = Grade("grd_Anexos", tabAnexos, &DS_NotaEntradaAnexos,
                     {Col("DESCRICAO", "Descrição", 380), Col("NOME_ARQUIVO", "Arquivo", 260),
                      Col("USUARIO", "Usuário", 100), Col("DATA_CRIACAO", "Data", 90)});
  ui::Lay(tabAnexos, ui::Column({ui::Grow(grd_Anexos)}));

  TabSheetConferencia = PageControl1->AddPage("TabSheetConferencia", "Conferência");
  grd_Divergencias =
      Grade("grd_Divergencias", TabSheetConferencia, &DS_Compra,
            {Col("DESCRICAO_TIPO", "Tipo", 100), Col("DESCRICAO_SITUACAO", "Situação", 90),
             Col("DESCRICAO", "Ocorrência", 420), Col("VALOR_A", "Valor A", 110, ",0.00"),
             Col("VALOR_B", "Valor B", 110, ",0.00")});
  b_baixar = new ui::Button("b_baixar", "&Baixar Divergências da Nota", TabSheetConferencia);
  b_baixar->setToolTip("Baixa as divergências da nota");
  lblWorkflow = new ui::Label("lblWorkflow", "", TabSheetConferencia);
  auto* baixa = new ui::Panel("Panel36", TabSheetConferencia);
  ui::Lay(
      baixa,
      ui::Row(
          {ui::Fields(
               {{"lblDataBaixa",
                 "Data da Baixa",
                 {ui::Chars(edit(baixa, "DBEdit_DataBaixa", "DATA_BAIXA_DIVERGENCIA", true), 16)}},
                {"lblUsuarioBaixa",
                 "Usuário",
                 {ui::Chars(edit(baixa, "DBEdit_UsuarioBaixa", "USUARIO_BAIXA_DIVERGENCIA", true),
                            16)}}}),
           ui::Grow(ui::Fields({{"lblJustificativa",
                                 "Justificativa",
                                 {ui::Grow(edit(baixa, "DBEdit_Justificativa",
                                                "JUSTIFICATIVA_BAIXA_DIVERGEN", true))}}}))}));
  ui::Lay(TabSheetConferencia,
          ui::Column({ui::Row({b_baixar, ui::Chars(lblWorkflow, 40), ui::Stretch()}),
                      ui::Grow(grd_Divergencias), baixa}));

  tbsTransporte = PageControl1->AddPage("tbsTransporte", "Transporte");
  ui::Lay(
      tbsTransporte,
      ui::Column(
          {ui::Row(
               {ui::Fields(
                    {{"lblTipoFrete",
                      "Tipo Frete",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_TipoFrete", "TIPO_FRETE"), 3)}},
                     {"lblTransportadora",
                      "Transportadora",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_Transp", "SEQUENCIAL_TRANSPORTADORA"),
                                 8),
                       ui::Chars(texto(tbsTransporte, "RAZAO_SOCIAL"), 34)}},
                     {"lblPlaca",
                      "Placa Veículo / UF",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_Placa", "PLACA_VEICULO"), 8),
                       ui::Chars(edit(tbsTransporte, "DBEdit_UFPlaca", "UF_PLACA"), 3)}}}),
                ui::Fields(
                    {{"lblPesoBruto",
                      "Peso Bruto",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_PesoBruto", "PESO_BRUTO"), 12)}},
                     {"lblPesoLiquido",
                      "Peso Líquido",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_PesoLiquido", "PESO_LIQUIDO"), 12)}},
                     {"lblVolumes",
                      "Volumes / Espécie",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_Volumes", "QUANTIDADE_VOLUMES"), 8),
                       ui::Chars(edit(tbsTransporte, "DBEdit_Especie", "ESPECIE_VOLUMES"),
                                 12)}}})}),
           ui::Stretch()}));

  Panel3 = new ui::Panel("Panel3", Client());
  DBEdit8 = edit(Panel3, "DBEdit8", "DESCONTOS");
  auto total = [&](const char* nome, const char* campo) {
    return ui::Chars(edit(Panel3, nome, campo), 12);
  };
  auto* observacao = new ui::DBMemo("DBMemo_Observacao", Panel3);
  observacao->SetDataSource(ds);
  observacao->SetDataField("OBSERVACOES");
  observacao->setMaximumHeight(96);
  ui::Lay(
      Panel3,
      ui::Row({ui::Fields(
                   {{"lblProdutos", "Total Produtos", {total("DBEdit_Produtos", "TOTAL_PRODUTOS")}},
                    {"lblFrete", "Frete", {total("DBEdit6", "FRETE")}},
                    {"lblDespesas",
                     "Despesas Acessórias",
                     {total("DBEdit_Despesas", "DESPESAS_ACESSORIAS")}}}),
               ui::Fields(
                   {{"lblIpi", "Valor IPI", {total("DBEdit27", "VALOR_IPI")}},
                    {"lblSt", "ICMS Substituição", {total("DBEdit26", "SUBSTITUICAO_ICMS")}},
                    {"lblServico", "Valor Serviço", {total("DBEdit_Servico", "VALOR_SERVICO")}}}),
               ui::Fields({{"lblDescontos", "Descontos", {ui::Chars(DBEdit8, 12)}},
                           {"lblTotal",
                            "Valor Total",
                            {ui::Chars(edit(Panel3, "DBEdit_Total", "VALOR_TOTAL", true), 12)}}}),
               ui::Grow(ui::Fields({{"lblObservacao", " Observação ", {ui::Grow(observacao)}}}))}));
  ui::Lay(Client(), ui::Column({Panel1, grupos, ui::Grow(PageControl1), Panel3}));

  Q_Item_Entrada.SQL.SetText(kSqlItens);
  Q_Item_Entrada.SetCachedUpdates(true);
  Q_Item_Entrada.SetUpdateObject(&Upd_Item_Entrada);
  entrada::ComandosTabela(
      Upd_Item_Entrada, "KAPRO_MAT.ITEM_ENTRADA", "SEQUENCIAL_ITEM_ENTRADA", [] {
        std::vector<const char*> c(std::begin(kItemColunas), std::end(kItemColunas));
        c.insert(c.end(), entrada::kColunasItemEntrada.begin(), entrada::kColunasItemEntrada.end());
        return c;
      }());
  Q_Item_Entrada.AfterOpen = [](data::DataSet& q) {
    for (const char* c :
         {"DESCRICAO_MATERIAL", "NOME_MATERIAL", "UNIDADE", "NOME_ALMOXARIFADO",
          "ID_CLASSIFICACAO_FISCAL", "CODIGO_NCM", "CODIGO_PRODUTO_ANP", "PREV_TOTAL_PRINCIPAL",
          "PREV_TOTAL_ADICIONAL", "PREV_TOTAL_GERAL", "DESCRICAO_NATUREZA_OPERACAO",
          "UTILIZA_LOTE_VALIDADE", "UF_DESEMBARACO_DESCRICAO", "CODIGO_FORNECEDOR_EXPORTADOR",
          "RAZAO_FORNECEDOR_EXPORTADOR", "NOME_INTERMEDIADOR"})
      q.FieldByName(c).ProviderFlags = 0;
    for (const char* c : entrada::kColunasDescricaoBem) q.FieldByName(c).ProviderFlags = 0;
  };
  Q_Item_Entrada.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_ENTRADA"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  };
  Q_Item_Entrada.BeforePost = [this](data::DataSet& q) {
    entrada::ContextoItem ctx;
    ctx.ImportandoMultiCTe = ImportandoMultiCTe;
    std::string controle;
    try {
      entrada::ChecaLancamentoItem(conn_, q, lista_.Q_Nota_Entrada, ctx, &controle);
    } catch (const entrada::ERecusaNota& e) {
      if (auto* w = F_Nota_Entrada_Detalhe_Item_Novo->findChild<QWidget*>(
              QString::fromStdString(controle)))
        if (w->isEnabled()) w->setFocus();
      Recusa(e);
    }
    const entrada::ControlePatrimonial patrimonio =
        entrada::LeControlePatrimonial(conn_, lista_.Q_Nota_Entrada);
    const std::string ciap = entrada::ValidaSomaParcelaCiap(conn_, q, patrimonio);
    if (!ciap.empty()) {
      ui::MessageDlg(ciap, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    }
    entrada::GravaBensItem(conn_, q, patrimonio,
                           lista_.Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA").AsFloat());
  };
  Q_Item_Entrada.BeforeDelete = [this](data::DataSet& q) {
    entrada::ExcluiCiapItem(conn_, q.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat());
    entrada::ExcluiBensItem(conn_, q.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat());
  };
  Q_Grid_Tributacao.SQL.SetText(kSqlTributacao);
  Q_Frete_Nota.SQL.SetText(kSqlFrete);
  Q_Frete_Nota.SetCachedUpdates(true);
  Q_Frete_Nota.SetUpdateObject(&Upd_Frete_Nota);
  entrada::ComandosTabela(Upd_Frete_Nota, "KAPRO_MAT.FRETE_NOTA_ENTRADA", "ID_FRETE_NOTA_ENTRADA",
                          {"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_RATEADA", "VALOR_FRETE"});
  Q_Frete_Nota.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"NOTA_ENTRADA", "SERIE", "DATA_ENTRADA", "TOTAL_PRODUTOS"})
      q.FieldByName(c).ProviderFlags = 0;
  };
  Q_Frete_Nota.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_FRETE_NOTA_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_FRETE_NOTA_ENTRADA"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  };
  Q_DistribuicaoCusto.SQL.SetText(kSqlCusto);
  Q_DistribuicaoCusto.SetCachedUpdates(true);
  Q_DistribuicaoCusto.SetUpdateObject(&Upd_DistribuicaoCusto);
  entrada::ComandosTabela(
      Upd_DistribuicaoCusto, "KAPRO_MAT.NOTA_ENTRADA_CUSTO", "ID_NOTA_ENTRADA_CUSTO",
      {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_OBJETO_CUSTO", "CODIGO_EMPENHO", "VALOR", "ORIGEM"});
  Q_DistribuicaoCusto.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"DESCRICAO_OBJETO_CUSTO", "DESCRICAO_EMPENHO"})
      q.FieldByName(c).ProviderFlags = 0;
  };
  Q_DistribuicaoCusto.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_NOTA_ENTRADA_CUSTO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_CUSTO"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q.FieldByName("ORIGEM").SetAsString("M");
  };
  Q_Titulo_Pagar.SQL.SetText(entrada::kSqlTitulosNota);
  Q_Titulo_Compensacao.SQL.SetText(entrada::kSqlTitulosCompensados);
  Q_HistoricoEquip.SQL.SetText(entrada::kSqlHistoricoEquip);
  Q_HistoricoEquip.SetCachedUpdates(true);
  Q_HistoricoEquip.SetUpdateObject(&Upd_HistoricoEquip);
  Upd_HistoricoEquip.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO (ID_HISTORICO_NOTA_EQUIPAMENTO, ID_BEM, "
      "SEQUENCIAL_NOTA_ENTRADA, OBSERVACOES) VALUES (:ID_HISTORICO_NOTA_EQUIPAMENTO, :ID_BEM, "
      ":SEQUENCIAL_NOTA_ENTRADA, :OBSERVACOES)");
  Upd_HistoricoEquip.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO SET ID_BEM = :ID_BEM, OBSERVACOES = "
      ":OBSERVACOES WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = :OLD_ID_HISTORICO_NOTA_EQUIPAMENTO");
  Upd_HistoricoEquip.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = "
      ":OLD_ID_HISTORICO_NOTA_EQUIPAMENTO");
  Q_HistoricoEquip.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q.FieldByName("ID_HISTORICO_NOTA_EQUIPAMENTO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_HISTORICO_NOTA_EQUIPAMENTO"));
  };
  Q_HistoricoEquip.BeforePost = [this](data::DataSet& q) {
    try {
      entrada::VerificaHistoricoBem(conn_, Nota(), q);
    } catch (const entrada::ERecusaNota& e) {
      F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->DBEdit4->setFocus();
      Recusa(e);
    }
  };
  Q_NotaEntradaInvoice.SQL.SetText(entrada::kSqlNotaEntradaInvoice);
  Q_NotaEntradaInvoice.SetCachedUpdates(true);
  Q_NotaEntradaInvoice.SetUpdateObject(&Upd_NotaEntradaInvoice);
  Upd_NotaEntradaInvoice.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_INVOICE (ID_NOTA_ENTRADA_INVOICE, "
      "SEQUENCIAL_NOTA_ENTRADA, ID_INVOICE, VALOR) VALUES (:ID_NOTA_ENTRADA_INVOICE, "
      ":SEQUENCIAL_NOTA_ENTRADA, :ID_INVOICE, :VALOR)");
  Upd_NotaEntradaInvoice.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_INVOICE SET ID_INVOICE = :ID_INVOICE, VALOR = :VALOR WHERE "
      "ID_NOTA_ENTRADA_INVOICE = :OLD_ID_NOTA_ENTRADA_INVOICE");
  Upd_NotaEntradaInvoice.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE WHERE ID_NOTA_ENTRADA_INVOICE = "
      ":OLD_ID_NOTA_ENTRADA_INVOICE");
  Q_NotaEntradaInvoice.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"NUMERO_INVOICE", "ID_ORDEM_VENDA", "DESCRICAO", "CODIGO_EMPRESA"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("VALOR").DisplayFormat = "###,###,##0.00";
  };
  Q_NotaEntradaInvoice.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q.FieldByName("ID_NOTA_ENTRADA_INVOICE")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_INVOICE"));
  };
  Q_NotaEntradaInvoice.BeforePost = [this](data::DataSet& q) {
    if (!PageControl1->isTabVisible(PageControl1->indexOf(TabInvoice))) return;
    try {
      entrada::VerificaInvoiceRelacionada(conn_, q);
    } catch (const entrada::ERecusaNota& e) {
      // The change goes: a new link disappears, a changed one keeps its invoice.
      q.Cancel();
      Recusa(e);
    }
  };
  // Each link is written at once.
  auto gravaInvoices = [this](data::DataSet&) {
    db::Transaction t(conn_);
    Q_NotaEntradaInvoice.ApplyUpdates();
    t.Commit();
    Q_NotaEntradaInvoice.CommitUpdates();
    SomaInvoices();
  };
  Q_NotaEntradaInvoice.AfterPost = gravaInvoices;
  Q_NotaEntradaInvoice.AfterDelete = gravaInvoices;
  Q_TipoDocRelacionados.SQL.SetText(entrada::SqlTiposDocumentosRelacionados());
  q_DocumentosRelacionados.SQL.SetText(entrada::kSqlDocumentosRelacionados);
  q_DocumentosRelacionados.SetCachedUpdates(true);
  q_DocumentosRelacionados.SetUpdateObject(&UPD_DocumentosRelacionados);
  UPD_DocumentosRelacionados.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, TIPO, "
      "VALOR_RATEIO, SEQUENCIAL_ROMANEIO, ID_CTE, ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO, "
      "NP_MODELO_DOCUMENTO_FISCAL, NP_ESPECIE, NP_CHAVE_ACESSO, NP_NUMERO_NOTA_FISCAL_PRODUTOR, "
      "NP_SERIE, NP_ID_PROPRIEDADE_RURAL, NP_ID_ENTIDADE, NP_DATA_EMISSAO) VALUES "
      "(:ID_NOTA_ENTRADA_DOCUMENTOS, :SEQUENCIAL_NOTA_ENTRADA, DECODE(:NOTA_ENTRADA_RELACIONADA, "
      "0, NULL, :NOTA_ENTRADA_RELACIONADA), DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, "
      ":NOTA_SAIDA_RELACIONADA), :TIPO, :VALOR_RATEIO, :SEQUENCIAL_ROMANEIO, :ID_CTE, "
      ":ID_NOTA_FISCAL_PRODUTOR, :ID_RECEBIMENTO_GADO, " +
      NotaProdutorDigitada(":TIPO", false) + ")");
  UPD_DocumentosRelacionados.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS SET NOTA_ENTRADA_RELACIONADA = "
      "DECODE(:NOTA_ENTRADA_RELACIONADA, 0, NULL, :NOTA_ENTRADA_RELACIONADA), "
      "NOTA_SAIDA_RELACIONADA = DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, "
      ":NOTA_SAIDA_RELACIONADA), VALOR_RATEIO = :VALOR_RATEIO, SEQUENCIAL_ROMANEIO = "
      ":SEQUENCIAL_ROMANEIO, ID_CTE = :ID_CTE, ID_NOTA_FISCAL_PRODUTOR = "
      ":ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO = :ID_RECEBIMENTO_GADO, " +
      NotaProdutorDigitada("TIPO", true) +
      " WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :OLD_ID_NOTA_ENTRADA_DOCUMENTOS");
  q_DocumentosRelacionados.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"VALOR_TOTAL", "VALOR_FRETE", "VALOR_RATEIO"})
      q.FieldByName(c).DisplayFormat = "0.00";
    for (int i = 0; i < q.FieldCount(); ++i) q.Fields(i).ReadOnly = false;
  };
  q_DocumentosRelacionados.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS"));
    data::DataSet& n = lista_.Q_Nota_Entrada;
    if (Num(n.FieldByName("RATEIO_MANUAL")) == 1)
      q.FieldByName("VALOR_RATEIO").SetAsFloat(entrada::RetornaValorPendenteRel(conn_, Nota()));
    if (n.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString() != "NP") return;
    // A producer note typed in starts with the header's producer and property.
    q.FieldByName("ESPECIE").SetAsString("NFP");
    if (!n.FieldByName("CODIGO_FORNECEDOR").IsNull() &&
        !n.FieldByName("ID_PROPRIEDADE_RURAL").IsNull()) {
      q.FieldByName("CODIGO_ENTIDADE").SetValue(n.FieldByName("CODIGO_FORNECEDOR").Value());
      q.FieldByName("CLIENTE_FORNECEDOR")
          .SetValue(n.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Value());
      q.FieldByName("NP_ID_PROPRIEDADE_RURAL")
          .SetValue(n.FieldByName("ID_PROPRIEDADE_RURAL").Value());
      q.FieldByName("DESC_PROPRIEDADE_RURAL")
          .SetValue(BuscaValorCampo(conn_, "KAPRO_PEC.PROPRIEDADE_RURAL", "DESCRICAO",
                                    "ID_PROPRIEDADE_RURAL", "",
                                    n.FieldByName("ID_PROPRIEDADE_RURAL").Value()));
    }
    q.FieldByName("DATA_EMISSAO").SetValue(n.FieldByName("DATA_EMISSAO").Value());
    q.FieldByName("TIPO").SetAsString("P");
    q.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").SetAsFloat(4);
  };
  q_DocumentosRelacionados.BeforePost = [this](data::DataSet& q) {
    if (F_Documento == nullptr) return;
    entrada::DialogoDocumento estado = F_Documento->Estado();
    try {
      F_Documento->RomaneioInteiro =
          entrada::VerificaDocumentoRelacionado(conn_, q, lista_.Q_Nota_Entrada, estado,
                                                q.State() == data::DataSetState::Insert, vNF_Frete);
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
  };
  Q_NotaEntradaAnexos.SQL.SetText(kSqlAnexos);
  Q_Compra.SQL.SetText(kSqlDivergencias);
  Q_Ordem_Compra_Entregue.SQL.SetText(entrada::SqlOrdensNota());
  Q_Ordem_Compra_Entregue.SetCachedUpdates(true);
  Q_Ordem_Compra_Entregue.SetUpdateObject(&Upd_Ordem_Compra_Entregue);
  // The link takes the order's emission and value (the closing compares what orders deliver).
  Upd_Ordem_Compra_Entregue.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, DATA_EMISSAO, VALOR_ORDEM, "
      "VALOR_ENTREGUE) SELECT :ID_ORDEM_COMPRA_ENTREGUE, :SEQUENCIAL_NOTA_ENTRADA, "
      "OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, OC.DATA_EMISSAO, OC.VALOR_TOTAL, "
      "OC.VALOR_TOTAL FROM KAPRO_MAT.ORDEM_COMPRA OC WHERE OC.ANO_ORDEM_COMPRA = "
      ":ANO_ORDEM_COMPRA AND OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA");
  Upd_Ordem_Compra_Entregue.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.ORDEM_COMPRA_ENTREGUE SET SEQUENCIAL_NOTA_ENTRADA = "
      ":SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA = "
      ":NUMERO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_ENTREGUE = :OLD_ID_ORDEM_COMPRA_ENTREGUE");
  Upd_Ordem_Compra_Entregue.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE ID_ORDEM_COMPRA_ENTREGUE = "
      ":OLD_ID_ORDEM_COMPRA_ENTREGUE");
  Q_Ordem_Compra_Entregue.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "###,###,##0.00";
  };
  Q_Ordem_Compra_Entregue.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q.FieldByName("ID_ORDEM_COMPRA_ENTREGUE")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ORDEM_COMPRA_ENTREGUE"));
  };
  Q_Ordem_Compra_Entregue.BeforePost = [this](data::DataSet& q) {
    try {
      const entrada::OrdemCompra o = entrada::VerificaVinculoOrdem(
          conn_, lista_.Q_Nota_Entrada, q.FieldByName("NUMERO_ORDEM").AsString(),
          validar_emissao_compra());
      q.FieldByName("NUMERO_ORDEM_COMPRA").SetValue(o.Numero);
      q.FieldByName("ANO_ORDEM_COMPRA").SetValue(o.Ano);
      q.FieldByName("CODIGO_EMPENHO").SetValue(o.CodigoEmpenho);
      q.FieldByName("PRAZO_PAGAMENTO").SetValue(o.Prazo);
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
  };
  Q_ItensOrdemCompra.SQL.SetText(entrada::kSqlItensOrdemCompra);
  Q_ItensOrdemCompra.AfterScroll = [this](data::DataSet&) { AtualizaBotaoHistoricoOC(); };
  qryOrdCompAnimais.SQL.SetText(entrada::kSqlOrdensGadoNota);
  qryOrdCompAnimais.SetCachedUpdates(true);
  qryOrdCompAnimais.SetUpdateObject(&Upd_OrdCompAnimais);
  Upd_OrdCompAnimais.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, "
      "SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO) VALUES (:ID_NOTA_ENTRADA_ORD_COMP_GADO, "
      ":SEQUENCIAL_NOTA_ENTRADA, :ID_ORDEM_COMPRA_GADO)");
  Upd_OrdCompAnimais.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO SET SEQUENCIAL_NOTA_ENTRADA = "
      ":SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO WHERE "
      "ID_NOTA_ENTRADA_ORD_COMP_GADO = :OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO");
  Upd_OrdCompAnimais.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE ID_NOTA_ENTRADA_ORD_COMP_GADO = "
      ":OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO");
  qryOrdCompAnimais.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "###,###,##0.00";
  };
  qryOrdCompAnimais.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_NOTA_ENTRADA_ORD_COMP_GADO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  };
  // Each cattle link is written at once.
  auto gravaGado = [this](data::DataSet&) {
    db::Transaction t(conn_);
    qryOrdCompAnimais.ApplyUpdates();
    t.Commit();
    qryOrdCompAnimais.CommitUpdates();
  };
  qryOrdCompAnimais.AfterPost = gravaGado;
  qryOrdCompAnimais.AfterDelete = gravaGado;
  Q_OrdemAbastecimento.SQL.SetText(entrada::kSqlAbastecimentosNota);
  Q_OrdemAbastecimento.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("CODIGO_ORDEM_ABASTECIMENTO").DisplayFormat = "#00000";
  };
  Q_BO.SQL.SetText(entrada::SqlBoletinsNota());

  F_Nota_Entrada_Detalhe_Item_Novo =
      new TF_Nota_Entrada_Detalhe_Item_Novo(conn, DS_Item_Entrada, lista.Q_Nota_Entrada, nullptr);
  F_Nota_Entrada_Detalhe_Custo_Novo = new TF_Nota_Entrada_Detalhe_Linha(
      "F_Nota_Entrada_Detalhe_Custo_Novo", "Distribuição Financeira", DS_DistribuicaoCusto,
      {{"VALOR", "Valor", 14},
       {"CODIGO_OBJETO_CUSTO", "Objeto Custo", 8},
       {"CODIGO_EMPENHO", "Empenho", 8}},
      nullptr);
  F_Nota_Entrada_Frete_Novo = new TF_Nota_Entrada_Detalhe_Linha(
      "F_Nota_Entrada_Frete_Novo", "Rateio de Frete", DS_Frete_Nota,
      {{"SEQUENCIAL_NOTA_RATEADA", "Senha da nota", 10}}, nullptr);
  F_Consulta_Divergencia_Detalhe_Novo =
      new TF_Consulta_Divergencia_Detalhe_Novo(DS_Compra, nullptr);
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo =
      new TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(
          conn_, DS_HistoricoEquip, [this] { return Nota(); }, nullptr);
  F_Nota_Entrada_Detalhe_Ordem_Novo = new TF_Nota_Entrada_Detalhe_Ordem_Novo(conn_, *this, nullptr);
  ServicosSefaz = entrada::ServicosReais(entrada::EnderecoXmlDb());

  b_conferir_nota->OnClick = [this] { RunAction([this] { b_conferir_notaClick(); }); };
  b_baixar->OnClick = [this] { RunAction([this] { b_baixarClick(); }); };
  b_gera_tributacao->OnClick = [this] { RunAction([this] { b_gera_tributacaoClick(); }); };
  b_add_item->OnClick = [this] { RunAction([this] { b_add_itemClick(); }); };
  b_add_ordem->OnClick = [this] { RunAction([this] { b_add_ordemClick(); }); };
  b_exclui_ordem->OnClick = [this] { RunAction([this] { b_exclui_ordemClick(); }); };
  b_Historico_OC->OnClick = [this] { RunAction([this] { b_Historico_OCClick(); }); };
  Q_Item_Entrada.AfterScroll = [this](data::DataSet&) { AtualizaBotaoHistoricoOC(); };
  btnAdicionaOc->OnClick = [this] { RunAction([this] { btnAdicionaOcClick(); }); };
  btnExcluiOc->OnClick = [this] { RunAction([this] { btnExcluiOcClick(); }); };
  view_OrdCompAnimais->Popup = new ui::PopupMenu("PopupMenuOrdCompAnimais", this);
  view_OrdCompAnimais->Popup->Add("MenuItem21", "Adiciona", QKeySequence(Qt::Key_Insert),
                                  [this] { btnAdicionaOc->Click(); });
  view_OrdCompAnimais->Popup->Add("MenuItem23", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                  [this] { btnExcluiOc->Click(); });
  btnAdicionaOrdemAbastecimento->OnClick = [this] {
    RunAction([this] { btnAdicionaOrdemAbastecimentoClick(); });
  };
  btnExcluiOrdemAbastecimento->OnClick = [this] {
    RunAction([this] { btnExcluiOrdemAbastecimentoClick(); });
  };
  view_OrdemAbastecimento->Popup = new ui::PopupMenu("PopupMenuAbastecimento", this);
  view_OrdemAbastecimento->Popup->Add("MenuItem13", "Adiciona", QKeySequence(Qt::Key_Insert),
                                      [this] { btnAdicionaOrdemAbastecimento->Click(); });
  // The popup unlinks also while the button is disabled.
  view_OrdemAbastecimento->Popup->Add(
      "MenuItem15", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
      [this] { RunAction([this] { btnExcluiOrdemAbastecimentoClick(); }); });
  if (auto* produtos = findChild<ui::DBEdit*>("DBEdit_Produtos"))
    produtos->installEventFilter(
        new AoEntrar(produtos, [this] { RunAction([this] { DBEdit_ProdutosEnter(); }); }));
  b_modifica_item->OnClick = [this] { RunAction([this] { b_modifica_itemClick(); }); };
  b_exclui_item->OnClick = [this] { RunAction([this] { b_exclui_itemClick(); }); };
  b_add_frete->OnClick = [this] { RunAction([this] { b_add_freteClick(); }); };
  b_exclui_frete->OnClick = [this] { RunAction([this] { b_exclui_freteClick(); }); };
  b_rateia_frete->OnClick = [this] { RunAction([this] { b_rateia_freteClick(); }); };
  b_AdicionaCusto->OnClick = [this] { RunAction([this] { b_AdicionaCustoClick(); }); };
  b_ModificaCusto->OnClick = [this] { RunAction([this] { b_ModificaCustoClick(); }); };
  b_ExcluiCusto->OnClick = [this] { RunAction([this] { b_ExcluiCustoClick(); }); };
  b_add_vencimento->OnClick = [this] { RunAction([this] { b_add_vencimentoClick(); }); };
  b_modifica_vencimento->OnClick = [this] { RunAction([this] { b_modifica_vencimentoClick(); }); };
  b_exclui_vencimento->OnClick = [this] { RunAction([this] { b_exclui_vencimentoClick(); }); };
  b_AdicionaHistorico->OnClick = [this] { RunAction([this] { b_AdicionaHistoricoClick(); }); };
  btnContrato->OnClick = [this] { RunAction([this] { btnContratoClick(); }); };
  btnParcela->OnClick = [this] { RunAction([this] { btnParcelaClick(); }); };
  SbtContaCorrente->OnClick = [this] { RunAction([this] { SbtContaCorrenteClick(); }); };
  b_comissaoentidade->OnClick = [this] { RunAction([this] { b_comissaoentidadeClick(); }); };
  b_ModificaHist->OnClick = [this] { RunAction([this] { b_ModificaHistClick(); }); };
  b_ExcluiHistorico->OnClick = [this] { RunAction([this] { b_ExcluiHistoricoClick(); }); };
  SpeedButton4->OnClick = [this] { RunAction([this] { SpeedButton4Click(); }); };
  btnProtocolo->OnClick = [this] { RunAction([this] { btnProtocoloClick(); }); };
  SpeedButton6->OnClick = [this] { RunAction([this] { SpeedButton6Click(); }); };
  b_NumeroInvoice->OnClick = [this] {
    RunAction([this] { cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(); });
  };
  b_addDocumentosRelacionados->OnClick = [this] {
    RunAction([this] { b_addDocumentosRelacionadosClick(); });
  };
  B_modificaRef->OnClick = [this] { RunAction([this] { B_modificaRefClick(); }); };
  b_delDocumentosRelacionados->OnClick = [this] {
    RunAction([this] { b_delDocumentosRelacionadosClick(); });
  };
  QObject::connect(dbcomboTipo, QOverload<int>::of(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { dbcomboTipoCloseUp(); }); });
  QObject::connect(checkRateioManual, &QCheckBox::toggled, this,
                   [this](bool marcado) { view_DocRelacionados->setColumnHidden(0, !marcado); });
  SBConsultaSEFAZ->OnClick = [this] { RunAction([this] { SBConsultaSEFAZClick(); }); };
  SBSinconizaSEFAZ->OnClick = [this] { RunAction([this] { SBSinconizaSEFAZClick(); }); };
  DBEdit_ChaveAcessoNFe->OnExit = [this] { RunAction([this] { DBEdit_ChaveAcessoNFeExit(); }); };
  // A refusal of an exit shows its message and gives the focus back.
  auto saida = [this](ui::DBEdit* e, std::function<void()> f) {
    e->OnExit = [this, e, f] {
      RunAction([e, f] {
        try {
          f();
        } catch (const entrada::ERecusaNota& r) {
          e->setFocus();
          Recusa(r);
        }
      });
    };
  };
  saida(DBEdtModeloDocumento, [this] { DBEdtModeloDocumentoExit(); });
  B_ModeloDocumento->OnClick = [this] { RunAction([this] { B_ModeloDocumentoClick(); }); };
  b_NF_Origem->OnClick = [this] { RunAction([this] { b_NF_OrigemClick(); }); };
  saida(DBEdit1, [this] {
    // The supplier is loaded again only when it changed: loading clears the contract parcel.
    data::DataSet& n = lista_.Q_Nota_Entrada;
    const std::string codigo = n.FieldByName("CODIGO_FORNECEDOR").AsString();
    struct Lembra {
      std::string& antigo;
      data::DataSet& n;
      ~Lembra() { antigo = n.FieldByName("CODIGO_FORNECEDOR").AsString(); }
    } lembra{vCGCFornecedorold, n};
    if (codigo != vCGCFornecedorold || codigo.empty() || codigo == "0")
      entrada::CarregaFornecedor(conn_, n, false);
    atualizaTransportadoraCTe();
  });
  saida(DBEdit_Cliente, [this] { DBEdit_ClienteExit(); });
  saida(DBEdit16, [this] { DBEdit16Exit(); });
  saida(findChild<ui::DBEdit*>("DBDateEdit1"), [this] { DBDateEdit1Exit(); });
  SpeedButton7->OnClick = [this] { RunAction([this] { SpeedButton7Click(); }); };
  DBEdit16->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && SpeedButton7->isEnabled()) {
      key = 0;
      SpeedButton7->Click();
    }
  };
  SpeedButton8->OnClick = [this] { RunAction([this] { SpeedButton8Click(); }); };
  SpeedButton9->OnClick = [this] { RunAction([this] { SpeedButton9Click(); }); };
  grd_BO->Popup = new ui::PopupMenu("PopupMenu10", this);
  grd_BO->Popup->Add("Adiciona1", "Adiciona", QKeySequence(Qt::Key_Insert),
                     [this] { SpeedButton8->Click(); });
  grd_BO->Popup->Add("Exclui1", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     [this] { SpeedButton9->Click(); });
  saida(DBEdit5, [this] { entrada::SaidaEmpresa(conn_, lista_.Q_Nota_Entrada); });
  saida(findChild<ui::DBEdit*>("DBEdit_Produtos"), [this] { DBEdit_ProdutosExit(); });
  saida(DBEdit8, [this] { DBEdit8Exit(); });
  saida(findChild<ui::DBEdit*>("DBEdit_Despesas"), [this] { DBEdit_DespesasExit(); });
  saida(DBEdit28, [this] { DBEdit28Exit(); });
  saida(DBEdit31, [this] { entrada::SaidaMoeda(conn_, lista_.Q_Nota_Entrada); });
  saida(edtContrato, [this] { edtContratoExit(); });
  saida(edtParcela, [this] { edtParcelaExit(); });
  saida(edtDataVencimento, [this] { edtDataVencimentoExit(); });
  DBContaCorrente->OnExit = [this] { RunAction([this] { DBContaCorrenteExit(); }); };
  DBE_ComissaoEntidade->OnExit = [this] { RunAction([this] { DBE_ComissaoEntidadeExit(); }); };
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this](int) { RunAction([this] { PageControl1Change(); }); });
  FirstTabField = DBEdit1;
}

TF_Nota_Entrada_Detalhe_Novo::~TF_Nota_Entrada_Detalhe_Novo() {
  delete F_Nota_Entrada_Detalhe_Item_Novo;
  delete F_Nota_Entrada_Detalhe_Custo_Novo;
  delete F_Nota_Entrada_Frete_Novo;
  delete F_Consulta_Divergencia_Detalhe_Novo;
  delete F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
  delete F_Nota_Entrada_Detalhe_Ordem_Novo;
  DestroyControls();
}

double TF_Nota_Entrada_Detalhe_Novo::Nota() {
  return Num(lista_.Q_Nota_Entrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
}

void TF_Nota_Entrada_Detalhe_Novo::AbreDetalhes() {
  for (data::Query* q :
       {&Q_Item_Entrada, &Q_Grid_Tributacao, &Q_Frete_Nota, &Q_DistribuicaoCusto, &Q_Titulo_Pagar,
        &Q_NotaEntradaAnexos, &Q_Compra, &Q_Ordem_Compra_Entregue, &Q_BO, &Q_HistoricoEquip,
        &Q_NotaEntradaInvoice, &qryOrdCompAnimais, &Q_OrdemAbastecimento}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q->Open();
  }
  data::DataSet& n = lista_.Q_Nota_Entrada;
  AbreDocumentosRelacionados();
  if (PageControl1->isTabVisible(PageControl1->indexOf(TabInvoice))) SomaInvoices();
  double distribuido = 0;
  for (Q_DistribuicaoCusto.First(); !Q_DistribuicaoCusto.Eof(); Q_DistribuicaoCusto.Next())
    distribuido += Num(Q_DistribuicaoCusto.FieldByName("VALOR"));
  Q_DistribuicaoCusto.First();
  L_Distribuir->setText(QString::fromStdString(
      "A distribuir: " + FormatFloat(",0.00", Num(n.FieldByName("VALOR_TOTAL")) - distribuido)));
}

void TF_Nota_Entrada_Detalhe_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  Tipo_Operacao = "N";
  // The number the invoice had when it was shown, for the audit of a changed number.
  if (n.State() == data::DataSetState::Edit)
    numero_antigo = n.FieldByName("NOTA_ENTRADA").AsString();
  vCGCFornecedorold = n.FieldByName("CODIGO_FORNECEDOR").AsString();
  v_codigo_fornecedor_old = vCGCFornecedorold;
  v_codigo_cliente_old = n.FieldByName("CODIGO_CLIENTE").AsString();
  v_codigo_modelo_documento_old = n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString();
  ChaveSefaz = entrada::EstadoChave();
  v_ChaveAcessoNfe.clear();
  LblResultadoSefaz->setText("");
  const Variant modo =
      BuscaValorCampo(conn_, "KAPRO_MAT.PARAMETRO_MATERIAIS", "RESSARCIMENTO_AUTOMATICO",
                      "CODIGO_EMPRESA", "", n.FieldByName("CODIGO_EMPRESA").Value());
  V_Ressarcimento_Automatico = modo.IsNullOrEmpty() ? "N" : modo.AsString();
  const Variant gerar = LeConfiguracao(conn_, "GERAR_ITEM_ENTRADA");
  GERAR_ITEM_ENTRADA = gerar.IsNullOrEmpty() ? 0 : static_cast<int>(gerar.AsFloat());
  AbreDetalhes();
  DBEdit28Exit();
  new_total_produtos = old_total_produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  new_descontos = old_descontos = Num(n.FieldByName("DESCONTOS"));
  new_despesas_acessorias = old_despesas_acessorias = Num(n.FieldByName("DESPESAS_ACESSORIAS"));
  const bool modelo55 =
      entrada::ConsultaChaveAcessoSefaz(conn_, Num(n.FieldByName("CODIGO_EMPRESA")),
                                        n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString());
  PainelConsultaChave = modelo55;
  SBConsultaSEFAZ->setVisible(modelo55);
  SBSinconizaSEFAZ->setVisible(modelo55);
  PageControl1->SetActivePage(encontrouDivergencia ? TabSheetConferencia : TabSheetItens);
  const std::string s = n.FieldByName("SITUACAO").AsString();
  ativaDesativaTela(s != "F" && s != "C" && s != "R" && s != "O");
  verificaWorkflow();
  AtualizaBotaoHistoricoOC();
  valida_ordem_compra_animais = true;
  if (PaginaInicial >= 0) PageControl1->setCurrentIndex(PaginaInicial);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit28Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const entrada::EfeitosCategoria e = entrada::SaidaCategoria(conn_, n);
  const bool frete = e.Encontrada ? e.Frete : Num(n.FieldByName("EH_FRETE")) == 1;
  // The freight apportionment belongs to freight invoices.
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetFrete), frete);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetImpostos), e.Impostos);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsTransporte), e.Transporte);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetEquipamento), e.Equipamento);
  PageControl1->setTabVisible(PageControl1->indexOf(tsDocumentosRelacionados),
                              e.RelacionarDocumentos);
  PageControl1->setTabVisible(PageControl1->indexOf(TabInvoice), e.Invoices);
  vNF_Frete = frete;
  contrato_despesa = e.ContratoDespesa ? 1 : 0;
  valida_comissao = e.ValidaComissao;
  valida_comissao_compra = e.ValidaComissaoCompra;
  valida_fechamento_frete_compra = e.ValidaFreteCompra;
  grbContratoDespesas->setVisible(contrato_despesa == 1);
  // The sales-commission closing, else the purchase commission or freight closing.
  PnlContaCorrente->setVisible(valida_comissao);
  Pnl_FechamentoComissaEntidade->setVisible(
      !valida_comissao && (valida_comissao_compra || valida_fechamento_frete_compra));
  Pnl_FechamentoComissaEntidade->setTitle(valida_comissao_compra ? "Fechamento Comissão Compra"
                                                                 : "Fechamento Frete Compra");
  v_credito_icms_ativo_permanente = e.CreditoAtivo ? 1 : 0;
  // The header group: occurrence reports, else fuelling orders, else the expense contract,
  // else purchase orders; cattle orders take the place of reports and purchase orders.
  FsolicitarBoletimOcorrencia = e.SolicitarBoletim ? 1 : 0;
  solicita_boletim_ocorrencia = e.SolicitarBoletim ? 1 : 0;
  exige_ordem_abastecimento = !e.SolicitarBoletim && e.ExigeAbastecimento ? 1 : 0;
  GroupBox6->setVisible(e.SolicitarBoletim);
  gbOrdemAbastecimento->setVisible(exige_ordem_abastecimento == 1);
  GroupBox1->setVisible(!e.SolicitarBoletim && !e.ExigeAbastecimento && contrato_despesa == 0);
  groupOrdemCompraAnimais->setVisible(e.ExigeAnimais);
  if (e.ExigeAnimais) {
    GroupBox6->setVisible(false);
    GroupBox1->setVisible(false);
    solicita_boletim_ocorrencia = 0;
  }
  HabilitaBoletins();
  DBDateEdit1Exit();
  if (e.Encontrada) {
    v_atualiza_boletim = !e.ImprimeNota;
    PnRecepcao->setVisible(e.SolicitaRecepcao);
  }
  MostraCompensacao();
}

void TF_Nota_Entrada_Detalhe_Novo::MostraCompensacao() {
  const bool mostra = entrada::UtilizaCompensacao(conn_) &&
                      Num(lista_.Q_Nota_Entrada.FieldByName("DEVOLUCAO")) == 0;
  pgcTitulos->setTabVisible(pgcTitulos->indexOf(tbsTituloReceber), mostra);
  pgcTitulos->tabBar()->setVisible(mostra);
  GrTitulo->setTitle(mostra ? "" : " Títulos a Pagar ");
  Q_Titulo_Compensacao.Close();
  if (!mostra) return;
  Q_Titulo_Compensacao.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Titulo_Compensacao.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::ativaDesativaTela(bool status) {
  const std::string s = lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString();
  b_conferir_nota->setText(status || s == "O" ? "&Fechar Nota" : "&Reabrir Nota");
  b_conferir_nota->setEnabled(s != "C" && s != "R");
  for (QWidget* w : std::initializer_list<QWidget*>{
           b_add_item, b_exclui_item, b_gera_tributacao, b_add_frete, b_exclui_frete,
           b_rateia_frete, b_AdicionaCusto, b_ExcluiCusto, b_add_vencimento, b_exclui_vencimento,
           b_AdicionaHistorico, b_ModificaHist, b_ExcluiHistorico, SpeedButton4, SpeedButton6,
           b_NumeroInvoice, DBEdit4, DBEdit8, DBEdit_ChaveAcessoNFe})
    w->setEnabled(status);
  // The header, totals and transport data are edited only while the invoice may change;
  // what is computed or read from elsewhere stays read-only.
  for (QWidget* area : std::initializer_list<QWidget*>{Panel1, Panel3, tbsTransporte})
    HabilitaEdicaoControles(area, status ? 1 : 0);
  for (const char* nome : {"DBEdit7", "DBEdit_Total", "DBEdit_DataBaixa", "DBEdit_UsuarioBaixa",
                           "DBEdit_Justificativa"})
    if (auto* e = findChild<ui::DBEdit*>(nome)) e->SetReadOnly(true);
  // Company and category are chosen on a new invoice only.
  const bool insere = lista_.Q_Nota_Entrada.State() == data::DataSetState::Insert;
  DBEdit28->setEnabled(status && insere);
  DBEdit5->setEnabled(status && insere);
  // HabilitaFornecedorOuCliente: a return's party is a client, any other a supplier.
  const bool devolucao = Num(lista_.Q_Nota_Entrada.FieldByName("DEVOLUCAO")) == 1;
  DBEdit1->setEnabled(status && !devolucao);
  DBEdit_Cliente->setEnabled(status && devolucao);
  // The fixed-asset ICMS credit pays no titles.
  if (v_credito_icms_ativo_permanente == 1)
    for (QWidget* w : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
      w->setEnabled(false);
  b_baixar->setEnabled(s == "V" || s == "D");
  btnProtocolo->setEnabled(s == "F");
  // The expense contract is chosen while the invoice is open.
  for (QWidget* w : std::initializer_list<QWidget*>{edtContrato, btnContrato, edtParcela,
                                                    btnParcela, edtDataVencimento})
    w->setEnabled(s == "A" || s == "D");
  B_Grava->setEnabled(s != "O");
  // Orders are linked to an open invoice typed here; an imported one brings its own.
  const bool importada = Num(lista_.Q_Nota_Entrada.FieldByName("IMPORTADA")) == 1 && !insere;
  b_add_ordem->setEnabled(status && !importada && (s == "A" || s == "D"));
  for (QWidget* w :
       std::initializer_list<QWidget*>{b_exclui_ordem, btnAdicionaOc, btnExcluiOc,
                                       btnAdicionaOrdemAbastecimento, btnExcluiOrdemAbastecimento})
    w->setEnabled(status);
  GroupBox1->setEnabled(lista_.Q_Nota_Entrada.FieldByName("ORIGEM").AsString() != "R");
  HabilitaBoletins();
}

void TF_Nota_Entrada_Detalhe_Novo::verificaWorkflow() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  Bloqueado = false;
  lblWorkflow->setText("");
  if (entrada::FormaBaixarDivergencia(conn_, Num(n.FieldByName("CODIGO_EMPRESA"))) == 0) return;
  const std::string w = entrada::SituacaoWorkflow(conn_, Nota());
  if (!w.empty()) lblWorkflow->setText(QString::fromStdString("Workflow: " + w));
  if (w == "Pendente" || w == "Vistado") {
    // A request waits for approval: nothing of the invoice may change meanwhile.
    Bloqueado = true;
    ativaDesativaTela(false);
    b_conferir_nota->setEnabled(false);
    b_baixar->setEnabled(false);
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
  }
}

void TF_Nota_Entrada_Detalhe_Novo::PageControl1Change() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.State() == data::DataSetState::Inactive) return;
  if (PageControl1->ActivePage() == TabSheetCusto && n.FieldByName("SITUACAO").AsString() != "F" &&
      !Bloqueado) {
    GravaEAltera();
    // From the cost-system date on, the system's cost row follows the invoice.
    const Variant desde = LeConfiguracao(conn_, "DATA_SISTEMA_CUSTO_NE");
    const Variant entrada = n.FieldByName("DATA_ENTRADA").Value();
    if (!desde.IsNullOrEmpty() && !entrada.IsNullOrEmpty() &&
        entrada.AsDateTime().Value >= std::floor(desde.AsDateTime().Value)) {
      db::Transaction t(conn_);
      conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE(:N); END;",
                    {Variant(Nota())});
      t.Commit();
    }
    AbreDetalhes();
  }
  if (PageControl1->ActivePage() == TabSheetEquipamento) {
    Q_HistoricoEquip.Close();
    Q_HistoricoEquip.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    Q_HistoricoEquip.Open();
  }
  if (PageControl1->ActivePage() == TabSheetConferencia) {
    Q_Compra.Close();
    Q_Compra.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    Q_Compra.Open();
  }
}

void TF_Nota_Entrada_Detalhe_Novo::AtualizaValorNota() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.State() != data::DataSetState::Insert && n.State() != data::DataSetState::Edit) return;
  auto v = [&](const char* c) -> std::optional<double> {
    const data::Field& f = n.FieldByName(c);
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
  };
  fiscal::TotaisNota t;
  t.TotalProdutos = v("TOTAL_PRODUTOS");
  t.Frete = v("FRETE");
  t.DespesasAcessorias = v("DESPESAS_ACESSORIAS");
  t.ValorIpi = v("VALOR_IPI");
  t.IcmsMonofasicoRetido = v("VICMSMONORETEN");
  t.SubstituicaoIcms = v("SUBSTITUICAO_ICMS");
  t.ValorServico = v("VALOR_SERVICO");
  t.Descontos = v("DESCONTOS");
  n.FieldByName("VALOR_TOTAL").SetAsFloat(fiscal::ArredondaFiscal(fiscal::ValorTotalNota(t)));
}

namespace {

bool EmEdicao(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

}  // namespace

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ProdutosExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!EmEdicao(n)) return;
  if (Num(n.FieldByName("TOTAL_PRODUTOS")) > 0) AtualizaValorNota();
  new_total_produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_DespesasExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!EmEdicao(n)) return;
  new_despesas_acessorias = Num(n.FieldByName("DESPESAS_ACESSORIAS"));
  if (Num(n.FieldByName("TOTAL_PRODUTOS")) > 0) AtualizaValorNota();
  RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit8Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!EmEdicao(n)) return;
  new_descontos = Num(n.FieldByName("DESCONTOS"));
  // A discount is given either on the header or on the lines.
  const bool itens = new_descontos <= 0;
  F_Nota_Entrada_Detalhe_Item_Novo->DBEdit12->setEnabled(itens);
  F_Nota_Entrada_Detalhe_Item_Novo->DBEdit17->setEnabled(itens);
  if (Num(n.FieldByName("TOTAL_PRODUTOS")) > 0) AtualizaValorNota();
  RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::RecalculaImpostoItens() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (new_despesas_acessorias > 0 && new_total_produtos == 0 &&
      Num(n.FieldByName("VALOR_SERVICO")) == 0) {
    ui::MessageDlg(
        "Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    if (auto* e = findChild<ui::DBEdit*>("DBEdit_Produtos")) e->setFocus();
    Abort();
  }
  entrada::TotaisRecalculo t;
  t.ProdutosAntigo = old_total_produtos;
  t.ProdutosNovo = new_total_produtos;
  t.DescontosAntigo = old_descontos;
  t.DescontosNovo = new_descontos;
  t.DespesasAntigo = old_despesas_acessorias;
  t.DespesasNovo = new_despesas_acessorias;
  if (!entrada::PrecisaRecalcular(t)) return;
  const entrada::MarcaManual marca = entrada::LeMarcaManual(conn_, Nota());
  if (marca.Linhas == 0) return;
  if (marca.AlgumaManual &&
      ui::MessageDlg("Existem tributações que foram alteradas manualmente, devido a essa "
                     "alteração as tributações serão reprocessadas e as alterações manuais serão "
                     "perdidas, deseja continuar?",
                     ui::MsgDlgType::Warning,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(old_total_produtos);
    n.FieldByName("DESCONTOS").SetAsFloat(old_descontos);
    n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(old_despesas_acessorias);
    new_total_produtos = old_total_produtos;
    new_descontos = old_descontos;
    new_despesas_acessorias = old_despesas_acessorias;
    return;
  }
  // The whole recalculation is one transaction.
  entrada::CabecalhoRecalculo c;
  c.Produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  c.Servicos = Num(n.FieldByName("VALOR_SERVICO"));
  c.Descontos = Num(n.FieldByName("DESCONTOS"));
  c.Despesas = Num(n.FieldByName("DESPESAS_ACESSORIAS"));
  {
    db::Transaction transacao(conn_);
    entrada::RecalculaLinhas(conn_, Nota(), c);
    transacao.Commit();
  }
  Q_Item_Entrada.Close();
  Q_Item_Entrada.Open();
  b_gera_tributacaoClick();
  old_total_produtos = new_total_produtos;
  old_descontos = new_descontos;
  old_despesas_acessorias = new_despesas_acessorias;
}

void TF_Nota_Entrada_Detalhe_Novo::RecusaSeBloqueado() {
  if (!Bloqueado) return;
  ui::MessageDlg("A nota aguarda a aprovação do workflow e não pode ser alterada.",
                 ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  Abort();
}

void TF_Nota_Entrada_Detalhe_Novo::Grava() {
  RecusaSeBloqueado();
  AtualizaValorNota();
  // The detail tables are written in the header's transaction, after it.
  OnCommit = [this](bool excluindo) {
    if (excluindo) return;
    for (data::Query* q : {&Q_Item_Entrada, &Q_Frete_Nota, &Q_DistribuicaoCusto})
      if (q->Active()) q->ApplyUpdates();
  };
  TF_DetailGrid2::Grava();
  for (data::Query* q : {&Q_Item_Entrada, &Q_Frete_Nota, &Q_DistribuicaoCusto})
    if (q->Active()) q->CommitUpdates();
  EnviaWebHookPendente();
}

void TF_Nota_Entrada_Detalhe_Novo::GravaEAltera() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.State() == data::DataSetState::Browse) n.Edit();
  Grava();
  if (n.State() == data::DataSetState::Browse) n.Edit();
}

void TF_Nota_Entrada_Detalhe_Novo::EnviaWebHookPendente() {
  if (EnviaWebHooks != "S" || (Tipo_Operacao != "I" && Tipo_Operacao != "D")) return;
  try {
    entrada::PostReclassificacao(conn_, Nota(), Tipo_Operacao);
    EnviaWebHooks = "N";
  } catch (const std::exception& e) {
    // The invoice is stored; the post is sent again with the next save.
    ui::MessageDlg(
        std::string(e.what()) + "\rA nota foi gravada; o envio será repetido na próxima gravação.",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  }
}

void TF_Nota_Entrada_Detalhe_Novo::B_GravaClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const std::string s = n.FieldByName("SITUACAO").AsString();
  if (s != "F" && s != "C" && s != "R" && n.FieldByName("DATA_BAIXA_DIVERGENCIA").IsNull() &&
      b_conferir_nota->isEnabled() && b_conferir_nota->text() == "&Fechar Nota")
    b_conferir_notaClick();
  if (n.State() != data::DataSetState::Insert &&
      n.FieldByName("NOTA_ENTRADA").AsString() != numero_antigo) {
    Usuario = UsuarioBanco(conn_);
    Log_Kapro = "(Alteração) Numero Antigo da Nota: " + numero_antigo + " - " +
                "Numero Novo da Nota: " + n.FieldByName("NOTA_ENTRADA").AsString() +
                " - Usuário: " + Usuario +
                " - Data: " + FormatDateTime("dd/mm/yyyy", DataServidor(conn_));
    GravaLogAuditoria(conn_, Log_Kapro, "update", "F_Nota_Entrada_Detalhe");
  }
  Grava();
  Close();
}

void TF_Nota_Entrada_Detalhe_Novo::b_conferir_notaClick() {
  const bool fechar = b_conferir_nota->text() == "&Fechar Nota";
  Tipo_Operacao = "N";
  EnviaWebHooks = "N";
  GravaEAltera();
  entrada::ContextoFechamento ctx;
  ctx.Importacao = lista_.NotaImportada;
  ctx.RessarcimentoAutomatico = V_Ressarcimento_Automatico;
  ctx.Componentes = Componentes;
  ctx.Confirma = [](const std::string& pergunta) {
    return ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                          {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
  };
  entrada::ResultadoFechamento r;
  const double nota = Nota();
  try {
    r = fechar ? entrada::FechaNota(conn_, nota, ctx) : entrada::ReabreNota(conn_, nota, ctx);
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  encontrouDivergencia = r.EncontrouDivergencia;
  lista_.AtualizaConsulta(nota);
  lista_.Q_Nota_Entrada.Edit();
  AbreDetalhes();
  Tipo_Operacao = r.TipoOperacao;
  EnviaWebHooks = r.EnviaWebHooks;
  EnviaWebHookPendente();
  ativaDesativaTela(r.Situacao != "F" && r.Situacao != "C" && r.Situacao != "R" &&
                    r.Situacao != "O");
  if ((r.Situacao == "D" || r.Situacao == "V") && !ctx.Importacao) {
    PageControl1->SetActivePage(TabSheetConferencia);
    if (lista_.utiliza_console_divergencia == 0 && !Q_Compra.IsEmpty())
      F_Consulta_Divergencia_Detalhe_Novo->ShowModal();
  }
}

void TF_Nota_Entrada_Detalhe_Novo::B_NovoClick() {
  RecusaSeBloqueado();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const std::string s = n.FieldByName("SITUACAO").AsString();
  if (s != "F" && s != "C" && s != "R" && n.FieldByName("DATA_BAIXA_DIVERGENCIA").IsNull() &&
      b_conferir_nota->isEnabled() && b_conferir_nota->text() == "&Fechar Nota") {
    b_conferir_notaClick();
    // An invoice left with divergences stays on screen.
    if (n.FieldByName("SITUACAO").AsString() == "D") {
      if (n.State() == data::DataSetState::Browse) n.Edit();
      Abort();
    }
  }
  TF_DetailGrid2::B_NovoClick();
}

void TF_Nota_Entrada_Detalhe_Novo::FormClose(ui::CloseAction& action) {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (PageControl1->isTabVisible(PageControl1->indexOf(TabInvoice)) && n.Active() &&
      Q_NotaEntradaInvoice.Active() &&
      std::fabs(valor_total_invoice - Num(n.FieldByName("VALOR_TOTAL"))) > 0.000001 &&
      ui::MessageDlg(
          "A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja "
          "continuar?",
          ui::MsgDlgType::Confirmation,
          {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    action = ui::CloseAction::caNone;
    return;
  }
  if (!lista_.v_AprovacaoTituloPagar && n.Active() && n.FieldByName("SITUACAO").AsString() == "D" &&
      ui::MessageDlg("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    if (n.State() == data::DataSetState::Browse) n.Edit();
    action = ui::CloseAction::caNone;
    return;
  }
  // The pending change is asked for first; the data sets close only when the form does.
  TF_DetailGrid2::FormClose(action);
  if (action == ui::CloseAction::caNone) return;
  for (data::Query* q :
       {&Q_Item_Entrada, &Q_Grid_Tributacao, &Q_Frete_Nota, &Q_DistribuicaoCusto, &Q_Titulo_Pagar,
        &Q_NotaEntradaAnexos, &Q_Compra, &Q_Ordem_Compra_Entregue, &Q_BO, &Q_HistoricoEquip})
    q->Close();
  if (n.State() != data::DataSetState::Insert && n.Active() && !n.IsEmpty()) {
    const double nota = Nota();
    if (n.State() == data::DataSetState::Edit) n.Cancel();
    // The list shows the stored state again, on the same invoice when its filter keeps it.
    lista_.B_PesquisaClick();
    n.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(nota)});
  }
}

void TF_Nota_Entrada_Detalhe_Novo::b_baixarClick() {
  EnviaWebHooks = "N";
  GravaEAltera();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const double nota = Nota();
  const bool workflow =
      entrada::FormaBaixarDivergencia(conn_, Num(n.FieldByName("CODIGO_EMPRESA"))) != 0;
  std::optional<std::string> justificativa;
  if (PedeJustificativa) {
    justificativa = PedeJustificativa();
  } else {
    justificativa = ui::Dialogs().Input("Informe uma Justificativa...", "Justificativa", "");
  }
  if (!justificativa) return;
  if (justificativa->empty()) {
    ui::MessageDlg("Justificativa inválida !", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  entrada::ContextoFechamento ctx;
  ctx.RessarcimentoAutomatico = V_Ressarcimento_Automatico;
  try {
    if (workflow) {
      entrada::SolicitaBaixaWorkflow(conn_, nota, *justificativa);
    } else {
      const entrada::ResultadoFechamento r =
          entrada::BaixaDivergencias(conn_, nota, *justificativa, ctx);
      Tipo_Operacao = r.TipoOperacao;
      EnviaWebHooks = r.EnviaWebHooks;
    }
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  lista_.AtualizaConsulta(nota);
  lista_.Q_Nota_Entrada.Edit();
  AbreDetalhes();
  EnviaWebHookPendente();
  const std::string s = n.FieldByName("SITUACAO").AsString();
  ativaDesativaTela(s != "F" && s != "C" && s != "R");
  verificaWorkflow();
}

void TF_Nota_Entrada_Detalhe_Novo::b_gera_tributacaoClick() {
  GravaEAltera();
  {
    db::Transaction t(conn_);
    conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:N); END;",
                  {Variant(Nota())});
    t.Commit();
  }
  Q_Grid_Tributacao.Close();
  Q_Grid_Tributacao.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_itemClick() {
  GravaEAltera();
  Q_Item_Entrada.Insert();
  F_Nota_Entrada_Detalhe_Item_Novo->NovoRegistro(Q_Item_Entrada);
  if (Q_Item_Entrada.State() == data::DataSetState::Insert) Q_Item_Entrada.Cancel();
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_itemClick() {
  if (Q_Item_Entrada.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Item_Novo->AlteraRegistro(Q_Item_Entrada);
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_itemClick() {
  if (Q_Item_Entrada.IsEmpty()) return;
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Q_Item_Entrada.Delete();
  GravaEAltera();
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_freteClick() {
  GravaEAltera();
  F_Nota_Entrada_Frete_Novo->NovoRegistro(Q_Frete_Nota);
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_freteClick() {
  if (Q_Frete_Nota.IsEmpty()) return;
  Q_Frete_Nota.Delete();
  GravaEAltera();
}

void TF_Nota_Entrada_Detalhe_Novo::b_rateia_freteClick() {
  GravaEAltera();
  {
    db::Transaction t(conn_);
    conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE(:N); END;",
                  {Variant(Nota())});
    t.Commit();
  }
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::b_AdicionaCustoClick() {
  GravaEAltera();
  F_Nota_Entrada_Detalhe_Custo_Novo->NovoRegistro(Q_DistribuicaoCusto);
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::b_ModificaCustoClick() {
  if (Q_DistribuicaoCusto.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Custo_Novo->AlteraRegistro(Q_DistribuicaoCusto);
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::b_ExcluiCustoClick() {
  if (Q_DistribuicaoCusto.IsEmpty()) return;
  // The system's own row (ORIGEM A) is rebuilt by the cost routine, never deleted by hand.
  if (Q_DistribuicaoCusto.FieldByName("ORIGEM").AsString() == "A") return;
  F_Nota_Entrada_Detalhe_Custo_Novo->ExcluiRegistro(Q_DistribuicaoCusto);
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_vencimentoClick() {
  // No title while a line's cost distribution is off.
  const std::string divergentes = entrada::DivergenciaRateioItens(conn_, Nota());
  if (!divergentes.empty()) {
    ui::MessageDlg("Existem os itens (" + divergentes +
                       ") com divergência de rateio de custo. Necessário ajustar antes de "
                       "adicionar os títulos a pagar!",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  GravaEAltera();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Advances while the invoice is not paid yet: those of the delivered purchase orders go with
  // it by themselves, the others are picked in the advance dialog.
  auto usado = [this] {
    const Variant u = conn_.SelectValue(
        "SELECT SUM(VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
        {Variant(Nota())});
    return u.IsNullOrEmpty() ? 0.0 : u.AsFloat();
  };
  const double total = Num(n.FieldByName("VALOR_TOTAL"));
  if (usado() < total) {
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento adiantamentos(conn_, Nota(), [this] {
      Q_Titulo_Pagar.Close();
      Q_Titulo_Pagar.Open();
    });
    adiantamentos.Abre(n.FieldByName("CGC_FORNECEDOR").Value(),
                       n.FieldByName("CODIGO_EMPRESA").Value());
    const std::vector<std::string> vinculos =
        entrada::VinculaAdiantamentoOrdemCompra(conn_, Nota(), total);
    for (const std::string& m : vinculos)
      ui::MessageDlg(m, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    if (!vinculos.empty())
      adiantamentos.Abre(n.FieldByName("CGC_FORNECEDOR").Value(),
                         n.FieldByName("CODIGO_EMPRESA").Value());
    if (usado() < total && !adiantamentos.Q_Titulo_Adiantamento.IsEmpty())
      adiantamentos.ShowModal();
    AbreDetalhes();
  }
  double valor = 0;
  try {
    valor = entrada::ValorTituloAGerar(conn_, Nota());
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  InseriuCompensacao = false;
  const bool compensa = entrada::UtilizaCompensacao(conn_);
  if (Num(n.FieldByName("DEVOLUCAO")) == 0) {
    LimpaClausulaIn(conn_, entrada::kClausulaCompensacao);
    if (compensa) OfereceCompensacao();
  }
  double novo = 0;
  // A freight invoice of a carrier with a parcel rule gets its titles by the rule.
  if (const auto parcelas = entrada::ParcelasTransportadora(conn_, Nota()); !parcelas.empty()) {
    try {
      novo = entrada::GeraTitulosParcelas(conn_, Nota(), valor, parcelas);
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
    Q_Titulo_Pagar.Close();
    Q_Titulo_Pagar.Open();
    Q_Titulo_Pagar.Last();
  } else {
    novo = AdicionaTituloManual(valor);
  }
  if (!compensa || Q_Titulo_Pagar.IsEmpty()) return;
  if (novo == 0) {
    Q_Titulo_Pagar.Last();
    novo = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
  }
  entrada::VinculaCompensacaoTitulo(conn_, Nota(), novo, InseriuCompensacao);
  MostraCompensacao();
}

double TF_Nota_Entrada_Detalhe_Novo::AdicionaTituloManual(double valor) {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // The title the payables form adds is the one not among the invoice's titles before it.
  std::set<double> antes;
  for (Q_Titulo_Pagar.First(); !Q_Titulo_Pagar.Eof(); Q_Titulo_Pagar.Next())
    antes.insert(Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR")));
  pagar::NotaEntradaDoTitulo dados;
  dados.Sequencial = Variant(Nota());
  dados.Empresa = n.FieldByName("CODIGO_EMPRESA").Value();
  dados.Fornecedor = n.FieldByName("CODIGO_FORNECEDOR").Value();
  dados.Cliente = n.FieldByName("CODIGO_CLIENTE").Value();
  dados.ValorTotal = Variant(valor);
  dados.Numero = n.FieldByName("NOTA_ENTRADA").Value();
  dados.Categoria = n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value();
  const entrada::VencimentoTitulo vencimento = entrada::VencimentoNovoTitulo(conn_, Nota());
  InsereDataVencimentoTitulo = vencimento.DaCondicao ? "S" : "";
  if (vencimento.DaCondicao) dados.Vencimento = vencimento.Data;
  struct Restaura {
    ~Restaura() { pagar::NotaEntradaAberta = nullptr; }
  } restaura;
  pagar::NotaEntradaAberta = &dados;
  TF_Titulo_Pagar titulos(conn_);
  titulos.Filtro = pagar::Filtro();
  titulos.Filtro.Chave = 1;
  titulos.AbreTitulos();
  TF_Titulo_Pagar_Detalhe& detalhe = *titulos.F_Titulo_Pagar_Detalhe;
  detalhe.B_Novo->setVisible(false);
  detalhe.RG_Origem->setEnabled(false);
  detalhe.NovoRegistro(titulos.Q_TituloPagar);
  Q_Titulo_Pagar.Close();
  Q_Titulo_Pagar.Open();
  double novo = 0;
  for (Q_Titulo_Pagar.First(); !Q_Titulo_Pagar.Eof(); Q_Titulo_Pagar.Next())
    if (const double t = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
        !antes.contains(t))
      novo = t;
  return novo;
}

void TF_Nota_Entrada_Detalhe_Novo::OfereceCompensacao() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const double cliente = Num(n.FieldByName("CODIGO_CLIENTE_FORNECEDOR"));
  if (entrada::ReceberEmAberto(conn_, cliente) <= 0) return;
  if (ui::MessageDlg("Existem Títulos a Receber abertos a compensar. Deseja utiliza-los?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  TF_Nota_Entrada_Detalhe_Titulos_Compensacao dialogo(conn_);
  dialogo.vSequencialNotaEntrada = Nota();
  dialogo.AbreCandidatos(cliente, Num(n.FieldByName("CODIGO_INDICE")),
                         Num(n.FieldByName("CODIGO_EMPRESA")));
  if (dialogo.Q_Titulo_Compensacao.IsEmpty()) return;
  dialogo.ShowModal();
  InseriuCompensacao = dialogo.InseriuCompensacao;
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_vencimentoClick() {
  if (Q_Titulo_Pagar.IsEmpty()) return;
  lista_.NotaImportada = false;
  TF_Titulo_Pagar titulos(conn_);
  titulos.Filtro = pagar::Filtro();
  titulos.Filtro.Chave = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
  titulos.AbreTitulos();
  if (titulos.Q_TituloPagar.IsEmpty()) {
    ui::MessageDlg("Usuário não possui direitos para alterar este vencimento !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  const std::string s = lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString();
  titulos.F_Titulo_Pagar_Detalhe->B_Novo->setVisible(false);
  titulos.F_Titulo_Pagar_Detalhe->RG_Origem->setEnabled(false);
  titulos.F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado = s == "C" || s == "F" || s == "R";
  titulos.B_AlteraClick();
  Q_Titulo_Pagar.Close();
  Q_Titulo_Pagar.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_vencimentoClick() {
  if (Q_Titulo_Pagar.IsEmpty()) return;
  const double titulo = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
  const std::string origem = Q_Titulo_Pagar.FieldByName("ORIGEM").AsString();
  if (origem == "A" || origem == "T") {
    if (origem == "A" &&
        ui::MessageDlg("Deseja DESVINCULAR o título de adiantamento da Nota?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
      Abort();
    entrada::DesvinculaTitulo(conn_, Nota(), titulo);
  } else {
    TF_Titulo_Pagar titulos(conn_);
    titulos.Filtro = pagar::Filtro();
    titulos.Filtro.Chave = titulo;
    titulos.AbreTitulos();
    if (titulos.Q_TituloPagar.IsEmpty()) {
      ui::MessageDlg("Usuário não possui direitos para excluir este vencimento !",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    } else {
      titulos.v_origem = "O";
      titulos.F_Titulo_Pagar_Detalhe->ExcluiRegistro(titulos.Q_TituloPagar);
    }
  }
  Q_Titulo_Pagar.Close();
  Q_Titulo_Pagar.Open();
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::btnProtocoloClick() {
  if (!btnProtocolo->isEnabled()) return;
  data::Query protocolo(&conn_);
  protocolo.SQL.SetText(entrada::SqlProtocolo());
  protocolo.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  protocolo.Open();
  if (protocolo.IsEmpty()) {
    ui::MessageDlg("Não existe Protocolo a ser impresso!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  entrada::RelatorioProtocolo relatorio(protocolo);
  TF_Preview preview(this);
  preview.Execute(relatorio);
}

void TF_Nota_Entrada_Detalhe_Novo::SomaInvoices() {
  double soma = 0;
  if (Q_NotaEntradaInvoice.Active())
    for (int i = 0; i < Q_NotaEntradaInvoice.RecordCount(); ++i)
      if (const data::Record* r = Q_NotaEntradaInvoice.VisibleRecord(i))
        if (const Variant& v = r->values[Q_NotaEntradaInvoice.FieldByName("VALOR").Index()];
            !v.IsNullOrEmpty())
          soma += v.AsFloat();
  valor_total_invoice = soma;
  const std::string recusa =
      entrada::VerificaSomaInvoices(soma, Num(lista_.Q_Nota_Entrada.FieldByName("VALOR_TOTAL")));
  if (recusa.empty()) return;
  ui::MessageDlg(recusa, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  if (view_NotaEntradaInvoice->isVisible()) view_NotaEntradaInvoice->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton4Click() {
  if (!SpeedButton4->isEnabled()) return;
  GravaEAltera();
  view_NotaEntradaInvoice->setFocus();
  Q_NotaEntradaInvoice.Append();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton6Click() {
  if (!SpeedButton6->isEnabled() || Q_NotaEntradaInvoice.IsEmpty()) return;
  GravaEAltera();
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Q_NotaEntradaInvoice.Delete();
}

void TF_Nota_Entrada_Detalhe_Novo::cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick() {
  if (!b_NumeroInvoice->isEnabled() || !Q_NotaEntradaInvoice.Active()) return;
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaInvoice;
  a.ResultField = 2;
  a.DefaultField = 3;
  a.DefaultOperator = 3;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  if (Q_NotaEntradaInvoice.IsEmpty() && Q_NotaEntradaInvoice.State() == data::DataSetState::Browse)
    Q_NotaEntradaInvoice.Append();
  entrada::EscolheInvoice(conn_, Q_NotaEntradaInvoice, v);
}

void TF_Nota_Entrada_Detalhe_Novo::AbreDocumentosRelacionados() {
  if (!Q_TipoDocRelacionados.Active()) Q_TipoDocRelacionados.Open();
  q_DocumentosRelacionados.Close();
  q_DocumentosRelacionados.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  q_DocumentosRelacionados.Open();
  EstadoDocumentosRelacionados();
}

void TF_Nota_Entrada_Detalhe_Novo::EstadoDocumentosRelacionados() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const bool vazia = q_DocumentosRelacionados.IsEmpty();
  const std::string tipo = n.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString();
  const std::string s = n.FieldByName("SITUACAO").AsString();
  const bool editavel = s != "F" && s != "C";
  dbcomboTipo->setEnabled(editavel && vazia);
  checkRateioManual->setVisible(tipo == "NE" || !vazia);
  checkRateioManual->setEnabled(editavel && vazia && tipo == "NE");
  for (QWidget* w : std::initializer_list<QWidget*>{b_addDocumentosRelacionados, B_modificaRef,
                                                    b_delDocumentosRelacionados})
    w->setEnabled(editavel);
  view_DocRelacionados->setColumnHidden(0, Num(n.FieldByName("RATEIO_MANUAL")) == 0);
  // The freight an outgoing invoice pays, for freight invoices of companies that close it.
  const Variant fechamento =
      BuscaValorCampo(conn_, "KAPRO_VEN.PARAMETROS", "FECHAMENTO_FRETE_FATURAMENTO",
                      "CODIGO_EMPRESA", "", n.FieldByName("CODIGO_EMPRESA").Value());
  view_DocRelacionados->setColumnHidden(
      9, !(tipo == "NS" && Num(n.FieldByName("EH_FRETE")) == 1 && !fechamento.IsNullOrEmpty() &&
           fechamento.AsFloat() == 1));
  view_DocRelacionados->setColumnHidden(6, tipo != "CT");
  view_DocRelacionados->setColumnHidden(5, tipo == "CT");
}

void TF_Nota_Entrada_Detalhe_Novo::dbcomboTipoCloseUp() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString() != "NE")
    n.FieldByName("RATEIO_MANUAL").SetAsFloat(0);
  EstadoDocumentosRelacionados();
}

void TF_Nota_Entrada_Detalhe_Novo::DialogoDocumentoRelacionado(bool novo) {
  TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo dialogo(conn_, ds_DocumentosRelacionados,
                                                               lista_.Q_Nota_Entrada);
  struct Solta {
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo*& f;
    ~Solta() { f = nullptr; }
  } solta{F_Documento};
  F_Documento = &dialogo;
  if (novo)
    dialogo.NovoRegistro(q_DocumentosRelacionados);
  else
    dialogo.AlteraRegistro(q_DocumentosRelacionados);
  AbreDocumentosRelacionados();
}

void TF_Nota_Entrada_Detalhe_Novo::b_addDocumentosRelacionadosClick() {
  if (!b_addDocumentosRelacionados->isEnabled()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.State() == data::DataSetState::Edit || n.State() == data::DataSetState::Insert)
    GravaEAltera();
  DialogoDocumentoRelacionado(true);
}

void TF_Nota_Entrada_Detalhe_Novo::B_modificaRefClick() {
  if (!B_modificaRef->isEnabled() || q_DocumentosRelacionados.IsEmpty()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (q_DocumentosRelacionados.FieldByName("TIPO").AsString() == "Inconsistência" &&
      n.State() == data::DataSetState::Edit) {
    ui::MessageDlg(
        "Operação Não Permitida! Não é possível alterar este registro pois não foi encontrado no "
        "sistema após a importação!Por favor, exclua e lance-o novamente!",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  const double id = Num(q_DocumentosRelacionados.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS"));
  GravaEAltera();
  q_DocumentosRelacionados.Locate("ID_NOTA_ENTRADA_DOCUMENTOS", {Variant(id)});
  DialogoDocumentoRelacionado(false);
}

void TF_Nota_Entrada_Detalhe_Novo::b_delDocumentosRelacionadosClick() {
  if (!b_delDocumentosRelacionados->isEnabled() || q_DocumentosRelacionados.IsEmpty()) return;
  if (ui::MessageDlg("Confirma exclusão do registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  entrada::ExcluiDocumentoRelacionado(
      conn_, Num(q_DocumentosRelacionados.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")));
  AbreDocumentosRelacionados();
}

void TF_Nota_Entrada_Detalhe_Novo::b_AdicionaHistoricoClick() {
  if (!b_AdicionaHistorico->isEnabled()) return;
  GravaEAltera();
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->NovoRegistro(Q_HistoricoEquip);
}

void TF_Nota_Entrada_Detalhe_Novo::b_ModificaHistClick() {
  if (!b_ModificaHist->isEnabled() || Q_HistoricoEquip.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->AlteraRegistro(Q_HistoricoEquip);
  Q_HistoricoEquip.Close();
  Q_HistoricoEquip.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_ExcluiHistoricoClick() {
  if (!b_ExcluiHistorico->isEnabled() || Q_HistoricoEquip.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->ExcluiRegistro(Q_HistoricoEquip);
}

void TF_Nota_Entrada_Detalhe_Novo::B_ModeloDocumentoClick() {
  DBEdtModeloDocumento->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaModelo);
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  lista_.Q_Nota_Entrada.FieldByName("CODIGO_MODELO_DOCUMENTO").SetValue(v);
  DBEdtModeloDocumentoExit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdtModeloDocumentoExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.State() != data::DataSetState::Insert && n.State() != data::DataSetState::Edit) return;
  entrada::SaidaModeloDocumento(conn_, n);
  const std::string modelo = n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString();
  if (modelo != v_codigo_modelo_documento_old) {
    const bool transporte = entrada::ModeloTransporte(modelo);
    PageControl1->setTabVisible(PageControl1->indexOf(tbsTransporte), transporte);
    if (!transporte && entrada::ModeloTransporte(v_codigo_modelo_documento_old))
      for (const char* c : {"TIPO_FRETE", "ID_MODALIDADE_TRANSPORTE"}) n.FieldByName(c).Clear();
  }
  atualizaTransportadoraCTe();
  v_codigo_modelo_documento_old = modelo;
  // The access key is checked at the tax authority for the models that ask it.
  PainelConsultaChave =
      entrada::ConsultaChaveAcessoSefaz(conn_, Num(n.FieldByName("CODIGO_EMPRESA")), modelo);
  SBConsultaSEFAZ->setVisible(PainelConsultaChave);
  SBSinconizaSEFAZ->setVisible(PainelConsultaChave);
  ChaveSefaz.ErroChaveAcessoSefaz = "N";
  if (PainelConsultaChave) DBEdit_ChaveAcessoNFeExit();
}

void TF_Nota_Entrada_Detalhe_Novo::atualizaTransportadoraCTe() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (PageControl1->isTabVisible(PageControl1->indexOf(tbsTransporte)))
    entrada::AtualizaTransportadoraCTe(
        conn_, n, v_codigo_fornecedor_old, v_codigo_cliente_old, [](const std::string& p) {
          return ui::MessageDlg(p, ui::MsgDlgType::Confirmation,
                                {ui::ModalResult::Yes, ui::ModalResult::No}) ==
                 ui::ModalResult::Yes;
        });
  v_codigo_fornecedor_old = n.FieldByName("CODIGO_FORNECEDOR").AsString();
  v_codigo_cliente_old = n.FieldByName("CODIGO_CLIENTE").AsString();
}

void TF_Nota_Entrada_Detalhe_Novo::b_NF_OrigemClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  dbNFOrigem->setFocus();
  const bool cliente = Num(n.FieldByName("DEVOLUCAO")) == 1;
  PesquisaArgs a;
  a.SQL = entrada::SqlPesquisaNotaOrigem(n, cliente);
  a.ResultField = 5;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  entrada::EscolheNotaOrigem(conn_, n, v.AsFloat(), cliente);
  if (cliente) {
    DBEdit_Cliente->OnExit();
  } else {
    DBEdit1->OnExit();
  }
}

Variant TF_Nota_Entrada_Detalhe_Novo::Pesquisa5(const std::string& sql, int resultado, int campo) {
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = campo;
  a.DefaultOperator = 1;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  return pesquisa.Open(a);
}

void TF_Nota_Entrada_Detalhe_Novo::btnContratoClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (edtContrato->isEnabled()) edtContrato->setFocus();
  if (n.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
    for (const char* c : {"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO",
                          "VENCIMENTO_PARCELA"})
      n.FieldByName(c).Clear();
    ui::MessageDlg("É necessário informar o fornecedor!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Abort();
  }
  const Variant v = Pesquisa5(
      entrada::SqlPesquisaContrato(Num(n.FieldByName("CODIGO_FORNECEDOR")), Nota()), 1, 1);
  if (v.IsNullOrEmpty()) return;
  n.FieldByName("ID_CONTRATO").SetValue(v);
  edtContratoExit();
}

void TF_Nota_Entrada_Detalhe_Novo::edtContratoExit() {
  entrada::SaidaContrato(conn_, lista_.Q_Nota_Entrada);
  if (edtParcela->isEnabled() && edtParcela->isVisible()) edtParcela->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::btnParcelaClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (edtParcela->isEnabled()) edtParcela->setFocus();
  if (n.FieldByName("ID_CONTRATO").IsNull()) {
    n.FieldByName("NUMERO_TITULO").Clear();
    ui::MessageDlg("É necessário informar o contrato antes de pesquisar a parcela!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  const Variant v =
      Pesquisa5(entrada::SqlPesquisaParcela(Num(n.FieldByName("ID_CONTRATO")), Nota()), 1, 2);
  if (v.IsNullOrEmpty()) return;
  entrada::EscolheParcela(conn_, n, v.AsFloat());
  edtParcelaExit();
}

void TF_Nota_Entrada_Detalhe_Novo::edtParcelaExit() {
  entrada::SaidaParcela(conn_, lista_.Q_Nota_Entrada);
}

void TF_Nota_Entrada_Detalhe_Novo::edtDataVencimentoExit() {
  entrada::SaidaVencimentoParcela(lista_.Q_Nota_Entrada, contrato_despesa == 1);
}

void TF_Nota_Entrada_Detalhe_Novo::SbtContaCorrenteClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
    ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    if (DBEdit1->isEnabled()) DBEdit1->setFocus();
    return;
  }
  if (!valida_comissao) return;
  const Variant v = Pesquisa5(
      entrada::SqlPesquisaComissaoVenda(conn_, Num(n.FieldByName("CODIGO_FORNECEDOR")), Nota()), 4,
      1);
  if (v.IsNullOrEmpty()) return;
  n.FieldByName("ID_CONTA_CORRENTE_AGENTE").SetValue(v);
  DBContaCorrenteExit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBContaCorrenteExit() {
  const std::string recusa =
      entrada::SaidaComissaoVenda(conn_, lista_.Q_Nota_Entrada, valida_comissao);
  if (recusa.empty()) return;
  ui::MessageDlg(recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  DBContaCorrente->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::b_comissaoentidadeClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
    ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    if (DBEdit1->isEnabled()) DBEdit1->setFocus();
    return;
  }
  if (!valida_comissao_compra && !valida_fechamento_frete_compra) return;
  const Variant v = Pesquisa5(
      entrada::SqlPesquisaComissaoCompra(conn_, Num(n.FieldByName("CODIGO_FORNECEDOR")), Nota(),
                                         entrada::TipoFechamentoCompra(valida_comissao_compra)),
      4, 1);
  if (v.IsNullOrEmpty()) return;
  n.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetValue(v);
  DBE_ComissaoEntidadeExit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBE_ComissaoEntidadeExit() {
  const std::string recusa = entrada::SaidaComissaoCompra(
      conn_, lista_.Q_Nota_Entrada, valida_comissao_compra || valida_fechamento_frete_compra,
      entrada::TipoFechamentoCompra(valida_comissao_compra));
  if (recusa.empty()) return;
  ui::MessageDlg(recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  DBE_ComissaoEntidade->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::MostraResultadoSefaz(const entrada::ResultadoChave& r) {
  LblResultadoSefaz->setText(QString::fromStdString(
      r.Sinal == entrada::Marca::Autorizada ? "Nota autorizada na SEFAZ." : r.Rotulo));
  LblResultadoSefaz->setStyleSheet(r.Vermelho ? "color: #FF0000" : "color: #0000FF");
  if (!r.Dialogo.empty()) ui::MessageDlg(r.Dialogo, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ChaveAcessoNFeExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const std::string chave = RetiraEspacos(n.FieldByName("CHAVE_ACESSO_NFE").AsString());
  if (chave.empty() || Num(n.FieldByName("IMPORTADA")) != 0) {
    ChaveSefaz.ErroChaveAcessoSefaz = "N";
    return;
  }
  if (PainelConsultaChave && DBEdit_ChaveAcessoNFe->Text() != v_ChaveAcessoNfe) {
    ChaveSefaz.SincronizaTecnoSpeed = 0;
    SBSinconizaSEFAZClick();
  }
  v_ChaveAcessoNfe = DBEdit_ChaveAcessoNFe->Text();
}

void TF_Nota_Entrada_Detalhe_Novo::SBSinconizaSEFAZClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const entrada::ParametrosEDoc p = entrada::LeParametrosEDoc(conn_);
  const entrada::ServidorXml s = entrada::ConfiguraServidorXML(p);
  LblResultadoSefaz->setText(QString::fromStdString(s.Aviso));
  MostraResultadoSefaz(entrada::ConsultaSituacaoChave(
      p, n.FieldByName("CHAVE_ACESSO_NFE").AsString(), n.FieldByName("DATA_ENTRADA").Value(),
      n.FieldByName("DATA_EMISSAO").Value(), ChaveSefaz, ServicosSefaz));
}

void TF_Nota_Entrada_Detalhe_Novo::SBConsultaSEFAZClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const entrada::ParametrosEDoc p = entrada::LeParametrosEDoc(conn_);
  MostraResultadoSefaz(entrada::SincronizaDocumentosSefaz(
      p, n.FieldByName("CHAVE_ACESSO_NFE").AsString(), n.FieldByName("DATA_ENTRADA").Value(),
      n.FieldByName("DATA_EMISSAO").Value(), ChaveSefaz, ServicosSefaz));
}

std::string TF_Nota_Entrada_Detalhe_Novo::retornaSituacaoNfe(double nota) {
  return entrada::RetornaSituacaoNfe(conn_, nota);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ClienteExit() {
  entrada::CarregaCliente(conn_, lista_.Q_Nota_Entrada, false);
  atualizaTransportadoraCTe();
}

namespace {

// The header in edit, as the report's values go into it.
data::DataSet& EmEdicaoCabecalho(data::DataSet& n) {
  if (n.State() != data::DataSetState::Edit && n.State() != data::DataSetState::Insert) n.Edit();
  return n;
}

}  // namespace

void TF_Nota_Entrada_Detalhe_Novo::PreencherDados(bool Adiciona, double BO) {
  data::DataSet& n = EmEdicaoCabecalho(lista_.Q_Nota_Entrada);
  const double valor = entrada::ValorBoletim(conn_, BO);
  const double produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  if (Adiciona && Q_BO.IsEmpty()) {
    n.FieldByName("CODIGO_CLIENTE").SetValue(entrada::ClienteBoletim(conn_, BO));
    DBEdit_ClienteExit();
    if (n.FieldByName("DATA_EMISSAO").IsNull())
      n.FieldByName("DATA_EMISSAO").SetAsDateTime(DateOf(DataServidor(conn_)));
    n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(valor);
  } else {
    n.FieldByName("TOTAL_PRODUTOS")
        .SetAsFloat(fiscal::ArredondaFiscal(Adiciona ? produtos + valor : produtos - valor));
  }
  n.FieldByName("VALOR_TOTAL").SetValue(n.FieldByName("TOTAL_PRODUTOS").Value());
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton8Click() {
  if (!SpeedButton8->isEnabled()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaBoletins);
  pesquisa.Query.ParamByName("EMPRESA").SetValue(n.FieldByName("CODIGO_EMPRESA").Value());
  pesquisa.Query.ParamByName("CLIENTE").SetValue(n.FieldByName("CODIGO_CLIENTE").Value());
  pesquisa.Query.ParamByName("CGC").SetValue(n.FieldByName("CGC_CLIENTE").Value());
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaBoletins;
  a.ResultField = 1;
  a.Style = pgWordSearch;
  const Variant escolhido = pesquisa.Open(a);
  if (!escolhido.IsNullOrEmpty()) {
    const double bo = escolhido.AsFloat();
    if (auto* produtos = findChild<ui::DBEdit*>("DBEdit_Produtos");
        produtos && produtos->hasFocus())
      if (auto* servicos = findChild<ui::DBEdit*>("DBEdit_Servico")) servicos->setFocus();
    if (!entrada::BoletimTemItens(conn_, bo)) {
      ui::MessageDlg(
          "Não foram encontrados itens para este B.O. selecionado ! Favor verificar "
          "este B.O. ",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    const Variant produtos = n.FieldByName("TOTAL_PRODUTOS").Value();
    const Variant total = n.FieldByName("VALOR_TOTAL").Value();
    try {
      // The first report stores the header with its client and value.
      const bool primeiro = Q_BO.IsEmpty();
      PreencherDados(true, bo);
      if (primeiro) GravaEAltera();
      entrada::VinculaBoletim(conn_, bo, Nota(), v_atualiza_boletim);
      Q_BO.Close();
      Q_BO.Open();
    } catch (const std::exception& e) {
      entrada::VinculaBoletim(conn_, bo, 0, v_atualiza_boletim);
      data::DataSet& h = EmEdicaoCabecalho(n);
      h.FieldByName("TOTAL_PRODUTOS").SetValue(produtos);
      h.FieldByName("VALOR_TOTAL").SetValue(total);
      ui::MessageDlg(std::string("Problemas ao adicionar o B.O.! ") + e.what(),
                     ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    }
  }
  AposBoletins();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton9Click() {
  if (!SpeedButton9->isEnabled() || Q_BO.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir o registro selecionado?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    const double bo = Num(Q_BO.FieldByName("ID_BOLETIM_OCORRENCIA_DEV"));
    try {
      entrada::VinculaBoletim(conn_, bo, 0, v_atualiza_boletim);
      PreencherDados(false, bo);
    } catch (const std::exception& e) {
      entrada::VinculaBoletim(conn_, bo, Nota(), v_atualiza_boletim);
      ui::MessageDlg(std::string("Problemas ao excluir o B.O.! ") + e.what(), ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
    }
  }
  Q_BO.Close();
  Q_BO.Open();
  RegraFinanceiraDevolucao();
}

void TF_Nota_Entrada_Detalhe_Novo::AposBoletins() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (EmEdicao(n)) {
    AtualizaValorNota();
    const entrada::PesosNota pesos = entrada::PesoNota(conn_, Nota());
    n.FieldByName("PESO_BRUTO").SetValue(pesos.Bruto);
    n.FieldByName("PESO_LIQUIDO").SetValue(pesos.Liquido);
  }
  RegraFinanceiraDevolucao();
  Q_Item_Entrada.Close();
  Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Item_Entrada.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::RegraFinanceiraDevolucao() {
  if (cxDB_RegraFinanceira->isHidden()) return;
  vSelecao = true;
  struct Baixa {
    bool& v;
    ~Baixa() { v = false; }
  } baixa{vSelecao};
  cxDB_RegraFinanceira->setEnabled(true);
  // An order paid by card is refunded.
  if (entrada::BoletimPedidoCartao(conn_, Nota())) {
    EmEdicaoCabecalho(lista_.Q_Nota_Entrada)
        .FieldByName("REGRA_FINANCEIRA_DEVOLUCAO")
        .SetAsString("R");
    cxDB_RegraFinanceira->setEnabled(false);
  }
}

void TF_Nota_Entrada_Detalhe_Novo::DBDateEdit1Exit() {
  // A return entered since the new financial treatment chooses its rule.
  cxDB_RegraFinanceira->setVisible(entrada::NovaDevolucaoFinanceira(
      conn_, lista_.Q_Nota_Entrada.FieldByName("DATA_ENTRADA").Value()));
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton7Click() {
  if (!SpeedButton7->isEnabled()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  DBEdit16->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const std::string sql = entrada::SqlPesquisaRecepcao();
  pesquisa.Query.SQL.SetText(sql);
  pesquisa.Query.ParamByName("EMPRESA").SetValue(n.FieldByName("CODIGO_EMPRESA").Value());
  pesquisa.Query.ParamByName("ENTIDADE").SetValue(entrada::EntidadeFornecedor(conn_, n));
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = 1;
  a.Style = pgWordSearch;
  const Variant recepcao = pesquisa.Open(a);
  if (recepcao.IsNullOrEmpty()) return;
  EmEdicaoCabecalho(n).FieldByName("ID_RECEPCAO_PRODUTO").SetValue(recepcao);
  DBEdit16Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit16Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.FieldByName("ID_RECEPCAO_PRODUTO").IsNull()) return;
  const Variant gravada = BuscaValorCampo(conn_, "KAPRO_MAT.NOTA_ENTRADA", "ID_RECEPCAO_PRODUTO",
                                          "SEQUENCIAL_NOTA_ENTRADA", "", Variant(Nota()));
  if (entrada::RecepcaoValida(conn_, n, gravada)) return;
  ui::MessageDlg("Recepção do Produto não informada no Sistema!", ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  EmEdicaoCabecalho(n).FieldByName("ID_RECEPCAO_PRODUTO").Clear();
  DBEdit16->setFocus();
  Abort();
}

void TF_Nota_Entrada_Detalhe_Novo::HabilitaBoletins() {
  const bool habilita =
      lista_.Q_Nota_Entrada.State() == data::DataSetState::Edit && solicita_boletim_ocorrencia == 1;
  SpeedButton8->setEnabled(habilita);
  SpeedButton9->setEnabled(habilita);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ProdutosEnter() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  old_total_produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  if (FsolicitarBoletimOcorrencia != 1) return;
  if (Q_BO.Active() && !Q_BO.IsEmpty()) {
    // The products value is the bound reports' value.
    if (auto* servicos = findChild<ui::DBEdit*>("DBEdit_Servico")) servicos->setFocus();
    ui::MessageDlg(
        "Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia "
        "vinculado na Nota de Entrada ",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  EmEdicaoCabecalho(n).FieldByName("TOTAL_PRODUTOS").SetAsFloat(0);
}

bool TF_Nota_Entrada_Detalhe_Novo::validar_emissao_compra() {
  return entrada::ValidarEmissaoCompra(
      conn_, lista_.Q_Nota_Entrada.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value());
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_ordemClick() {
  if (!b_add_ordem->isEnabled()) return;
  if (!conn_
           .SelectValue("SELECT 1 FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                        {Variant(Nota())})
           .IsNullOrEmpty() &&
      ui::MessageDlg("Atencão! Existem itens lançados na Nota de Entrada. Confirmar a Operação ?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  GravaEAltera();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!entrada::PermiteVariasOrdens(conn_, n.FieldByName("CODIGO_EMPRESA").Value()) &&
      entrada::NotaTemOrdem(conn_, Nota()))
    Recusa(entrada::ERecusaNota(entrada::kMsgVariasOrdens, entrada::TipoRecusa::Erro));
  Q_Ordem_Compra_Entregue.Close();
  Q_Ordem_Compra_Entregue.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Ordem_Compra_Entregue.Open();
  F_Nota_Entrada_Detalhe_Ordem_Novo->NovoRegistro(Q_Ordem_Compra_Entregue);
  data::DataSet& h = EmEdicaoCabecalho(n);
  const entrada::PesosNota pesos = entrada::PesoNota(conn_, Nota());
  h.FieldByName("PESO_BRUTO").SetValue(pesos.Bruto);
  h.FieldByName("PESO_LIQUIDO").SetValue(pesos.Liquido);
  DBEdit_ProdutosExit();
  if (Num(h.FieldByName("TOTAL_PRODUTOS")) > 0 || Num(h.FieldByName("VALOR_SERVICO")) > 0)
    AtualizaValorNota();
  GravaEAltera();
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_ordemClick() {
  if (!b_exclui_ordem->isEnabled() || Q_Ordem_Compra_Entregue.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Ordem_Novo->ExcluiRegistro(Q_Ordem_Compra_Entregue);
}

void TF_Nota_Entrada_Detalhe_Novo::AtualizaBotaoHistoricoOC() {
  b_Historico_OC->setVisible(
      Q_Ordem_Compra_Entregue.Active() && !Q_Ordem_Compra_Entregue.IsEmpty() &&
      Q_Item_Entrada.Active() && !Q_Item_Entrada.IsEmpty() &&
      entrada::TemHistoricoOrdem(conn_, Nota(),
                                 Q_Item_Entrada.FieldByName("CODIGO_MATERIAL").Value()));
}

void TF_Nota_Entrada_Detalhe_Novo::atualizaDados() {
  const entrada::TotaisOrdens t = entrada::TotaisOrdensNota(conn_, Nota());
  data::DataSet& n = EmEdicaoCabecalho(lista_.Q_Nota_Entrada);
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(t.Produtos);
  n.FieldByName("VALOR_SERVICO").SetAsFloat(t.Servicos);
  n.FieldByName("VALOR_IPI").SetAsFloat(t.Ipi);
  if ((t.Descontos > 0 && t.Produtos > 0) || t.Servicos > 0) {
    n.FieldByName("DESCONTOS").SetAsFloat(t.Descontos);
    DBEdit8Exit();
  }
  if ((t.Acrescimos > 0 && t.Produtos > 0) || t.Servicos > 0) {
    n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(t.Acrescimos);
    DBEdit_DespesasExit();
  }
}

void TF_Nota_Entrada_Detalhe_Novo::b_Historico_OCClick() {
  if (Q_Item_Entrada.IsEmpty()) return;
  Q_ItensOrdemCompra.Close();
  Q_ItensOrdemCompra.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_ItensOrdemCompra.ParamByName("CODIGO_MATERIAL")
      .SetValue(Q_Item_Entrada.FieldByName("CODIGO_MATERIAL").Value());
  Q_ItensOrdemCompra.Open();
  if (Q_ItensOrdemCompra.IsEmpty()) return;
  for (const char* c : {"VALOR_UNITARIO", "FRETE", "VALOR_IMPOSTOS", "ACRESCIMO_VALOR",
                        "DESCONTO_VALOR", "VALOR_TOTAL"})
    Q_ItensOrdemCompra.FieldByName(c).DisplayFormat = "#,###,###,##0.00";
  for (const char* c : {"QUANTIDADE", "QUANTIDADE_RECEBIDA", "QUANTIDADE_SALDO"})
    Q_ItensOrdemCompra.FieldByName(c).DisplayFormat = "#,###,###,##0.0000 UN";
  TF_Nota_Entrada_Detalhe_OC_Novo historico(conn_, DS_ItensOrdemCompra, this);
  data::Query& q = historico.Q_Notas;
  q.ParamByName("ANO_ORDEM_COMPRA")
      .SetValue(Q_ItensOrdemCompra.FieldByName("ANO_ORDEM_COMPRA").Value());
  q.ParamByName("NUMERO_ORDEM_COMPRA")
      .SetValue(Q_ItensOrdemCompra.FieldByName("NUMERO_ORDEM_COMPRA").Value());
  q.ParamByName("CODIGO_MATERIAL")
      .SetValue(Q_ItensOrdemCompra.FieldByName("CODIGO_MATERIAL").Value());
  q.Open();
  historico.DBText3->setText(QString::fromStdString(
      Q_ItensOrdemCompra.FieldByName("CODIGO_DESCRICAO_MATERIAL").AsString()));
  historico.ShowModal();
}

void TF_Nota_Entrada_Detalhe_Novo::btnAdicionaOcClick() {
  if (!btnAdicionaOc->isEnabled()) return;
  valida_ordem_compra_animais = false;
  try {
    GravaEAltera();
  } catch (...) {
    valida_ordem_compra_animais = true;
    throw;
  }
  valida_ordem_compra_animais = true;
  EmEdicaoCabecalho(lista_.Q_Nota_Entrada);
  view_OrdCompAnimais->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaOrdensGado);
  pesquisa.Query.ParamByName("NOTA").SetAsFloat(Nota());
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaOrdensGado;
  a.ResultField = 1;
  a.DefaultField = 4;
  a.DefaultOperator = 1;
  a.Style = pgWordSearch;
  const Variant v = pesquisa.Open(a);
  if (!v.IsNullOrEmpty()) {
    qryOrdCompAnimais.Insert();
    qryOrdCompAnimais.FieldByName("ID_ORDEM_COMPRA_GADO").SetValue(v);
    qryOrdCompAnimais.Post();
  }
  qryOrdCompAnimais.Close();
  qryOrdCompAnimais.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::btnExcluiOcClick() {
  if (!btnExcluiOc->isEnabled() || qryOrdCompAnimais.IsEmpty()) return;
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
    qryOrdCompAnimais.Delete();
}

void TF_Nota_Entrada_Detalhe_Novo::btnAdicionaOrdemAbastecimentoClick() {
  if (!btnAdicionaOrdemAbastecimento->isEnabled()) return;
  view_OrdemAbastecimento->setFocus();
  GravaEAltera();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaAbastecimentos);
  pesquisa.Query.ParamByName("FORNECEDOR")
      .SetValue(lista_.Q_Nota_Entrada.FieldByName("CODIGO_FORNECEDOR").Value());
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaAbastecimentos;
  a.ResultField = 1;
  a.DefaultField = 1;
  a.DefaultOperator = 1;
  a.Style = pgWordSearch;
  const Variant v = pesquisa.Open(a);
  if (!v.IsNullOrEmpty()) entrada::VinculaAbastecimento(conn_, Nota(), v);
  Q_OrdemAbastecimento.Close();
  Q_OrdemAbastecimento.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::btnExcluiOrdemAbastecimentoClick() {
  if (Q_OrdemAbastecimento.IsEmpty()) return;
  if (ui::MessageDlg("Deseja remover a Ordem de Abastecimento selecionada?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  entrada::DesvinculaAbastecimento(
      conn_, Q_OrdemAbastecimento.FieldByName("ID_CTE_VIAGEM_ABASTECIMENTO").Value());
  Q_OrdemAbastecimento.Close();
  Q_OrdemAbastecimento.Open();
}

TF_Nota_Entrada_Detalhe_Ordem_Novo::TF_Nota_Entrada_Detalhe_Ordem_Novo(
    db::Connection& conn, TF_Nota_Entrada_Detalhe_Novo& detalhe, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), detalhe_(detalhe) {
  setObjectName("F_Nota_Entrada_Detalhe_Ordem_Novo");
  SetCaption("Detalhes Ordem Compra");
  resize(520, 200);
  DBEdit1 = new ui::DBEdit("DBEdit1", Client());
  DBEdit1->SetDataSource(&detalhe.DS_Ordem_Compra_Entregue);
  DBEdit1->SetDataField("NUMERO_ORDEM");
  b_pesquisa = new ui::SpeedButton("b_pesquisa", "...", Client());
  auto rotulo = [this](const char* nome) {
    auto* l = new ui::Label(nome, "", Client());
    l->setStyleSheet("font-weight: bold; color: navy");
    return l;
  };
  Edit1 = rotulo("Edit1");
  Edit2 = rotulo("Edit2");
  Edit4 = rotulo("Edit4");
  Edit4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui::Lay(
      Client(),
      ui::Column({ui::Fields({{"lblOrdem", "Ordem Compra", {ui::Chars(DBEdit1, 20), b_pesquisa}},
                              {"lblData", "Data", {ui::Chars(Edit1, 12)}},
                              {"lblProcesso", "Processo Compra", {ui::Chars(Edit2, 14)}},
                              {"lblValor", "Valor", {ui::Chars(Edit4, 18)}}}),
                  ui::Stretch()}));
  FirstTabField = DBEdit1;
  b_pesquisa->OnClick = [this] { RunAction([this] { b_pesquisaClick(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      key = 0;
      b_pesquisa->Click();
    }
  };
  auto* enter = new QAction(this);
  enter->setShortcut(QKeySequence(Qt::Key_Return));
  enter->setShortcutContext(Qt::WidgetShortcut);
  DBEdit1->addAction(enter);
  QObject::connect(enter, &QAction::triggered, this,
                   [this] { RunAction([this] { DBEdit1Exit(); }); });
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::LimpaRotulos() {
  for (ui::Label* l : {Edit1, Edit2, Edit4}) l->setText("");
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  LimpaRotulos();
  DBEdit1->setFocus();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::b_pesquisaClick() {
  DBEdit1->setFocus();
  data::DataSet& n = detalhe_.MainTable ? *detalhe_.MainTable : *MainTable;
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::SqlPesquisaOrdens());
  pesquisa.Query.ParamByName("CGC").SetValue(Variant(entrada::CnpjGrupoFornecedor(conn_, n)));
  pesquisa.Query.ParamByName("EMPRESA").SetValue(n.FieldByName("CODIGO_EMPRESA").Value());
  const Variant emissao = n.FieldByName("DATA_EMISSAO").Value();
  pesquisa.Query.ParamByName("DATA_EMISSAO")
      .SetValue(emissao.IsNullOrEmpty() ? Variant(Now()) : emissao);
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = false;
  pesquisa.resize(750, pesquisa.height());
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  MainTable->FieldByName("NUMERO_ORDEM").SetAsString(v.AsString());
  DBEdit1Exit();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::DBEdit1Exit() {
  data::DataSet& o = *MainTable;
  if (o.State() != data::DataSetState::Insert && o.State() != data::DataSetState::Edit) return;
  DBEdit1->UpdateRecord();
  const std::string numero = o.FieldByName("NUMERO_ORDEM").AsString();
  if (numero.empty()) return;
  data::DataSet& n = *detalhe_.MainTable;
  const entrada::OrdemCompra oc = entrada::LocalizaOrdemPendente(
      conn_, numero, entrada::CnpjGrupoFornecedor(conn_, n), n.FieldByName("DATA_EMISSAO").Value());
  if (!oc.Encontrada) {
    LimpaRotulos();
    ui::MessageDlg("Ordem de Compra não cadastrada ou já baixada!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    o.FieldByName("NUMERO_ORDEM").Clear();
    return;
  }
  Edit1->setText(QString::fromStdString(oc.Data));
  Edit2->setText(QString::fromStdString(oc.Processo));
  Edit4->setText(QString::fromStdString(oc.Valor));
  o.FieldByName("ANO_ORDEM_COMPRA").SetValue(oc.Ano);
  o.FieldByName("NUMERO_ORDEM_COMPRA").SetValue(oc.Numero);
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::GeraItemEntrada() {
  data::DataSet& o = *MainTable;
  if (o.State() == data::DataSetState::Insert || o.State() == data::DataSetState::Edit) {
    Grava();
    o.Edit();
  }
  if (detalhe_.GERAR_ITEM_ENTRADA != 1 ||
      !detalhe_.PageControl1->isTabVisible(detalhe_.PageControl1->indexOf(detalhe_.TabSheetItens)))
    return;
  entrada::GeraItemEntrada(conn_, o.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(),
                           o.FieldByName("ANO_ORDEM_COMPRA").Value(),
                           o.FieldByName("NUMERO_ORDEM_COMPRA").Value());
  detalhe_.Q_Item_Entrada.Close();
  detalhe_.Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(detalhe_.Nota());
  detalhe_.Q_Item_Entrada.Open();
  detalhe_.atualizaDados();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_GravaClick() {
  LimpaRotulos();
  if (MainTable->FieldByName("NUMERO_ORDEM").AsString().empty()) {
    ui::MessageDlg("Ordem de Compra inválida!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  GeraItemEntrada();
  Close();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_NovoClick() {
  LimpaRotulos();
  data::DataSet& o = *MainTable;
  const double nota = o.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  const Variant ano = o.FieldByName("ANO_ORDEM_COMPRA").Value(),
                numero = o.FieldByName("NUMERO_ORDEM_COMPRA").Value();
  TF_DetailGrid2::B_NovoClick();
  if ((o.State() == data::DataSetState::Insert || o.State() == data::DataSetState::Edit) &&
      o.FieldByName("NUMERO_ORDEM").AsString().empty() && !numero.IsNullOrEmpty())
    entrada::GeraItemEntrada(conn_, nota, ano, numero);
  data::Query& q = detalhe_.Q_Ordem_Compra_Entregue;
  q.Close();
  q.Open();
  detalhe_.Q_Item_Entrada.Close();
  detalhe_.Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(detalhe_.Nota());
  detalhe_.Q_Item_Entrada.Open();
  detalhe_.atualizaDados();
  q.Insert();
}

TF_Nota_Entrada_Detalhe_OC_Novo::TF_Nota_Entrada_Detalhe_OC_Novo(db::Connection& conn,
                                                                 data::DataSource& itens,
                                                                 QWidget* owner)
    : TF_Global_Form(owner), Q_Notas(&conn) {
  setObjectName("F_Nota_Entrada_Detalhe_OC_Novo");
  SetCaption("Notas de Entrada vinculadas ao Item da Ordem de Compra");
  resize(1000, 460);
  Q_Notas.SQL.SetText(entrada::kSqlNotasOrdemCompra);
  auto* topo = new ui::Panel("Panel1", Client());
  DBText3 = new ui::Label("DBText3", "", topo);
  DBText3->setStyleSheet("font-weight: bold");
  auto campo = [&](const char* c) {
    auto* t = new ui::DBText(std::string("txt") + c, topo);
    t->SetDataSource(&itens);
    t->SetDataField(c);
    return t;
  };
  ui::Lay(
      topo,
      ui::Column(
          {ui::Fields({{"lblMaterial", "Material", {ui::Grow(DBText3)}}}),
           ui::Row(
               {ui::Fields(
                    {{"lblOrdem",
                      "Ano / Ordem Compra",
                      {ui::Chars(campo("ANO_NUMERO_ORDEM_COMPRA"), 12)}},
                     {"lblUnitario", "Valor Unitário", {ui::Chars(campo("VALOR_UNITARIO"), 14)}},
                     {"lblImpostos", "Impostos", {ui::Chars(campo("VALOR_IMPOSTOS"), 14)}},
                     {"lblFrete", "Frete", {ui::Chars(campo("FRETE"), 14)}}}),
                ui::Fields(
                    {{"lblAcrescimos", "Acréscimos", {ui::Chars(campo("ACRESCIMO_VALOR"), 14)}},
                     {"lblDescontos", "Descontos", {ui::Chars(campo("DESCONTO_VALOR"), 14)}},
                     {"lblTotal", "Valor Total", {ui::Chars(campo("VALOR_TOTAL"), 14)}}}),
                ui::Fields(
                    {{"lblComprada", "Quantidade Comprada", {ui::Chars(campo("QUANTIDADE"), 18)}},
                     {"lblRecebida",
                      "Quantidade Recebida",
                      {ui::Chars(campo("QUANTIDADE_RECEBIDA"), 18)}},
                     {"lblSaldo", "Saldo", {ui::Chars(campo("QUANTIDADE_SALDO"), 18)}}}),
                ui::Stretch()})}));
  auto* grupo = new ui::GroupBox("GroupBox1", " Notas de Entrada ", Client());
  ui::GridColumn quantidade = Col("QUANTIDADE", "Quantidade", 90, ",0.0000");
  quantidade.Footer = ui::Summary::Sum;
  quantidade.FooterFormat = ",0.0000";
  ui::GridColumn total = Col("VALOR_TOTAL", "Valor Total", 100, ",0.00");
  total.Footer = ui::Summary::Sum;
  total.FooterFormat = ",0.00";
  view_Notas =
      Grade("view_Notas", grupo, &DS_Notas,
            {Col("MODELO", "Mod.", 40), Col("ESPECIE", "Esp.", 45), Col("SERIE", "Série", 40),
             Col("DOCUMENTO", "Documento", 80), Col("DATA_EMISSAO", "Emissão", 80),
             Col("DATA_ENTRADA", "Entrada", 80), Col("SITUACAO", "Situação", 100),
             Col("REMETENTE", "Remetente", 70), Col("RAZAO_SOCIAL", "Razão Social", 200),
             quantidade, Col("CODIGO_UNIDADE_MEDIDA", "Unid.", 45),
             Col("VALOR_UNITARIO", "Unitário", 90, ",0.00"), total});
  ui::Lay(grupo, ui::Column({ui::Grow(view_Notas)}));
  ui::Lay(Client(), ui::Column({topo, ui::Grow(grupo)}));
}

}  // namespace kapro
