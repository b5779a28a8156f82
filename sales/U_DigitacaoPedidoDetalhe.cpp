#include "sales/U_DigitacaoPedidoDetalhe.h"

#include <algorithm>
#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/pedido_cabecalho.h"

namespace kapro {

TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

namespace {

const char* const kPedido =
    "SELECT /*PRG#270*/ P.*, C.RAZAO_SOCIAL NOME_CLIENTE, C.UF UF_CLIENTE, "
    "R.NOME_FANTASIA NOME_FANTASIA_REPRESENTANTE, CP.DESCRICAO DESCRICAO_CATEGORIA, "
    "T.NUMERO_TABELA, T.DESCRICAO DESCRICAO_TABELA_PRECO, T.TIPO_PRECO, T.TIPO_QTDE_NEGOCIADA, "
    "T.VARIACAO_UNIDADE_VENDIDA, CO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, "
    "E.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, E.TIPO TIPO_ESPECIE_COBRANCA, RV.NOME REGIAO_VENDA, "
    "S.DESCRICAO DESCRICAO_SECAO_COMERCIAL, PO.DESCRICAO DESCRICAO_PORTO, "
    "RM.RAZAO_SOCIAL RAZAO_CLIENTE_REMESSA, RO.NUMERO_LACRE, MF.DESCRICAO DESC_MODALIDADE, "
    "CASE WHEN E.ID_ESPECIE_COBRANCA IS NULL THEN NULL WHEN NVL(E.VALIDA_MINIMO_PARCELAS, 0) <> 1 "
    "THEN 'Não há' ELSE NULL END DESCR_VALOR_MIN_PARCELA, C.ID_ENTIDADE ID_ENTIDADE_CLIENTE_CAD, "
    "' ' SITUACAO_PED, ' ' SITUACAO_PEDIDO, ' ' CONDICAO_PEDIDO "
    "FROM KAPRO_VEN.PEDIDO P "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE "
    "LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "P.SEQUENCIAL_CATEGORIA_PEDIDO "
    "LEFT JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO "
    "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CO ON CO.SEQUENCIAL_CONDICAO_PAGAMENTO = "
    "P.SEQUENCIAL_CONDICAO_PAGAMENTO "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA "
    "LEFT JOIN KAPRO_VEN.SECAO_COMERCIAL S ON S.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL "
    "LEFT JOIN KAPRO_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = P.SEQUENCIAL_PORTO "
    "LEFT JOIN KAPRO_FIN.CLIENTE RM ON RM.CODIGO_CLIENTE = P.CODIGO_CLIENTE_REMESSA "
    "LEFT JOIN KAPRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
    "LEFT JOIN KAPRO_FIS.MODALIDADE_FRETE_NFE MF ON MF.CODIGO_MODALIDADE_FRETE = "
    "P.CODIGO_MODALIDADE_FRETE "
    "WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// The header columns the order's save writes (the closing and reopening blocks write FECHADO,
// SITUACAO, REVALIDAR_PEDIDO and SITUACAO_PRODUCAO).
const char* const kColunasPedido[] = {"CODIGO_CLIENTE",
                                      "CODIGO_ENTIDADE_CLIENTE",
                                      "CODIGO_REPRESENTANTE",
                                      "CODIGO_ENTIDADE_REPRESENTANTE",
                                      "FORMA_PEDIDO",
                                      "SEQUENCIAL_CATEGORIA_PEDIDO",
                                      "SEQUENCIAL_TABELA_PRECO",
                                      "CODIGO_CONDICAO_PAGAMENTO",
                                      "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                      "ID_ESPECIE_COBRANCA",
                                      "SEQUENCIAL_REGIAO_VENDA",
                                      "ID_SECAO_COMERCIAL",
                                      "CODIGO_EQUIPE_VENDA",
                                      "ID_EQUIPE_VENDA",
                                      "NOTA_DEVOLUCAO",
                                      "SEQUENCIAL_LOCAL_ENTREGA",
                                      "DATA_ENTREGA",
                                      "VALOR_TOTAL",
                                      "QUANTIDADE_PREVISTA",
                                      "RESTANTE_MIX_PRODUTO",
                                      "PEDIDO_CLIENTE",
                                      "DESCONTO_PROMOCIONAL",
                                      "DESCONTO_ESPECIAL",
                                      "DESCONTO_DUPLICATA",
                                      "CODIGO_MODALIDADE_FRETE",
                                      "COBRAR_FRETE_VENDA",
                                      "VALOR_FRETE",
                                      "SEQUENCIAL_PORTO",
                                      "CODIGO_CLIENTE_REMESSA",
                                      "OBSERVACAO",
                                      "OBSERVACAO_PEDIDO",
                                      "SITUACAO_SINTEGRA",
                                      "DISTRIBUICAO_REDE"};
// What only a new order's insert writes.
const char* const kColunasNovoPedido[] = {"SEQUENCIAL_PEDIDO",  "NUMERO_PEDIDO", "CODIGO_EMPRESA",
                                          "DATA_EMISSAO",       "SITUACAO",      "FECHADO",
                                          "USUARIO_DIGITACAO",  "REENTREGA",     "TIPO_FRETE",
                                          "ORDEM_CARREGAMENTO", "CRIACAO",       "DATA_CRIACAO"};

// The parameter of a column; a customer order number left blank is stored as "S/N".
std::string Valor(const std::string& coluna) {
  return coluna == "PEDIDO_CLIENTE" ? "NVL(:PEDIDO_CLIENTE, 'S/N')" : ":" + coluna;
}

std::string AlteraPedido() {
  std::string sql = "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO SET ";
  for (const char* c : kColunasPedido) sql += std::string(c) + " = " + Valor(c) + ", ";
  sql.resize(sql.size() - 2);
  return sql + " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO";
}

std::string InserePedido() {
  std::string colunas, valores;
  auto junta = [&](const char* c) {
    colunas += std::string(colunas.empty() ? "" : ", ") + c;
    valores += std::string(valores.empty() ? "" : ", ") + Valor(c);
  };
  for (const char* c : kColunasPedido) junta(c);
  for (const char* c : kColunasNovoPedido) junta(c);
  return "INSERT INTO /*PRG#270*/ KAPRO_VEN.PEDIDO (" + colunas + ") VALUES (" + valores + ")";
}

const char* const kItens =
    "SELECT /*PRG#270*/ I.SEQUENCIAL_ITEM SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, "
    "I.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, PR.NOME, PR.PESO_LIQUIDO, PR.SEQUENCIAL_LINHA, "
    "ROUND(I.QUANTIDADE, 3) QUANTIDADE, "
    "CASE I.TIPO_UNIDADE WHEN 'U' THEN 'UN' ELSE 'KG' END TIPO_UNIDADE_MEDIDA, "
    "I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA, I.VALOR_UNITARIO_MINIMO, I.PESO_MINIMO_NEGOCIADO, "
    "I.MODO_EMBARQUE, I.EXPEDIDO EXPEDIDO_ITEM, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, "
    "I.PESO_MEDIO_ESTOQUE, NVL(I.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO, I.LIMITE_CREDITO_CLIENTE, "
    "I.ROTULO, I.QUANTIDADE_ORIGINAL, "
    "NVL(I.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO) SEQUENCIAL_TABELA_PRECO, "
    "T.NUMERO_TABELA, T.DESCRICAO DESCRICAO_TABELA, "
    "KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE, I.QUANTIDADE_PESO, "
    "I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE, "
    "PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, CF.CODIGO_PAIS_EMPRESA, "
    ":V_INDICE_DOLAR, CF.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL, "
    "CASE WHEN I.TIPO_UNIDADE = 'U' THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, "
    "NVL(PR.PESO_LIQUIDO, 0)) ELSE NVL(I.QUANTIDADE, 0) END PESO_ITEM "
    "FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
    "I.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
    "LEFT JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = "
    "NVL(I.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO) "
    "LEFT JOIN KAPRO.CONFIG_KAPRO CF ON 1 = 1 "
    "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_ITEM > 0 "
    "ORDER BY I.SEQUENCIAL_ITEM";

const char* const kInsereItem =
    "INSERT INTO /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
    "CODIGO_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, "
    "VALOR_UNITARIO_MINIMO, PESO_MINIMO_NEGOCIADO, VALOR_TOTAL, PESO_LIQUIDO, MODO_EMBARQUE, "
    "EXPEDIDO, QUANTIDADE_ORIGINAL, LIMITE_CREDITO_CLIENTE, SEQUENCIAL_TABELA_PRECO, "
    "ID_CAMPANHA_FIFO, PESO_MEDIO_ESTOQUE) VALUES (:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, "
    ":CODIGO_PRODUTO, :QUANTIDADE, :TIPO_UNIDADE_MEDIDA, :VALOR_UNITARIO, :VALOR_UNITARIO_TABELA, "
    ":VALOR_UNITARIO_MINIMO, :PESO_MINIMO_NEGOCIADO, :VALOR_TOTAL, :PESO_ITEM, :MODO_EMBARQUE, "
    ":EXPEDIDO_ITEM, :QUANTIDADE, :LIMITE_CREDITO_CLIENTE, :SEQUENCIAL_TABELA_PRECO, "
    ":ID_CAMPANHA_FIFO, :PESO_MEDIO_ESTOQUE)";

const char* const kAlteraItem =
    "UPDATE /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO SET CODIGO_PRODUTO = :CODIGO_PRODUTO, "
    "QUANTIDADE = :QUANTIDADE, TIPO_UNIDADE = :TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO = "
    ":VALOR_UNITARIO, VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA, VALOR_UNITARIO_MINIMO = "
    ":VALOR_UNITARIO_MINIMO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_TOTAL = "
    ":VALOR_TOTAL, PESO_LIQUIDO = :PESO_ITEM, MODO_EMBARQUE = :MODO_EMBARQUE, EXPEDIDO = "
    ":EXPEDIDO_ITEM, LIMITE_CREDITO_CLIENTE = :LIMITE_CREDITO_CLIENTE, SEQUENCIAL_TABELA_PRECO = "
    ":SEQUENCIAL_TABELA_PRECO, PESO_MEDIO_ESTOQUE = :PESO_MEDIO_ESTOQUE "
    "WHERE SEQUENCIAL_ITEM = :OLD_SEQUENCIAL_ITEM_PEDIDO";

ui::GridColumn Coluna(const char* nome, const char* campo, const char* titulo, int largura,
                      const char* formato) {
  ui::GridColumn c;
  c.Name = nome;
  c.FieldName = campo;
  c.Caption = titulo;
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

struct CampoPedido {
  const char* Controle;
  const char* Coluna;
  const char* Legenda;
  const char* Descricao;
};

const CampoPedido kCabecalho[] = {
    {"DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE", "Agente", "NOME_FANTASIA_REPRESENTANTE"},
    {"DBEdit4", "CODIGO_ENTIDADE_CLIENTE", "Cliente", "NOME_CLIENTE"},
    {"DBEdit9", "ID_SECAO_COMERCIAL", "Seção Comercial", "DESCRICAO_SECAO_COMERCIAL"},
    {"DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", "DESCRICAO_CATEGORIA"},
    {"DBEdit5", "NUMERO_TABELA", "Tabela Preço", "DESCRICAO_TABELA_PRECO"},
    {"DBEdit6", "CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "DESCRICAO_CONDICAO_PAGAMENTO"},
    {"DBEdit11", "ID_ESPECIE_COBRANCA", "Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA"},
    {"DBEditRegiao", "SEQUENCIAL_REGIAO_VENDA", "Região Venda", "REGIAO_VENDA"},
};

const char* const kLinhasCredito[][3] = {
    {"Limite Crédito", "dbLimiteCreditoC", "dbLimiteCreditoR"},
    {"Tolerância Categ.", "dbTolLimiteCreditoC", "dbTolLimiteCreditoR"},
    {"Débito", "dbDebitoC", "dbDebitoR"},
    {"Pedidos Pendentes", "dbPedPendenteC", "dbPedPendenteR"},
    {"Saldo", "dbSaldoC", "dbSaldoR"},
    {"Limite p/ Pedido", "dbLimitePedidoC", "dbLimitePedidoR"},
};

ui::DBEdit* Edit(std::map<std::string, ui::DBEdit*>& edits, data::DataSource* ds, const char* nome,
                 const char* coluna, QWidget* pai) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(coluna);
  edits[nome] = e;
  return e;
}

ui::DBText* Texto(data::DataSource* ds, const std::string& nome, const char* coluna, QWidget* pai) {
  auto* t = new ui::DBText(nome, pai);
  t->SetDataSource(ds);
  t->SetDataField(coluna);
  return t;
}

}  // namespace

TF_DigitacaoPedido::TF_DigitacaoPedido(db::Connection& conn)
    : Conn(conn), MainTable(&conn), Q_Parametros(&conn) {
  MainTable.SQL.SetText(kPedido);
  MainTable.SetCachedUpdates(true);
  MainTable.SetUpdateObject(&UpdMainTable);
  UpdMainTable.ModifySQL.SetText(AlteraPedido());
  UpdMainTable.InsertSQL.SetText(InserePedido());
  // A new order (the list's defaults of a new record).
  MainTable.OnNewRecord = [this](data::DataSet&) {
    data::Query& m = MainTable;
    const Variant sequencial = Conn.SelectValue("SELECT KAPRO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL");
    const TDateTime agora = DataServidor(Conn);
    m.FieldByName("SEQUENCIAL_PEDIDO").SetValue(sequencial);
    m.FieldByName("NUMERO_PEDIDO").SetValue(sequencial);
    m.FieldByName("CODIGO_EMPRESA").SetValue(EmpresaAtual(Conn));
    m.FieldByName("USUARIO_DIGITACAO").SetAsString(UsuarioBanco(Conn));
    m.FieldByName("DATA_EMISSAO").SetAsDateTime(TDateTime(std::floor(agora.Value)));
    m.FieldByName("SITUACAO").SetAsString("A");
    m.FieldByName("FECHADO").SetAsFloat(0);
    m.FieldByName("SITUACAO_PED").SetAsString("Incompleto");
    for (const char* zero :
         {"DISTRIBUICAO_REDE", "VALOR_FRETE", "REENTREGA", "ORDEM_CARREGAMENTO",
          "DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "VALOR_TOTAL"})
      m.FieldByName(zero).SetAsFloat(0);
    m.FieldByName("TIPO_FRETE").SetAsString("C");
    m.FieldByName("CRIACAO").SetAsString(UsuarioBanco(Conn) + " " +
                                         FormatDateTime("dd/mm/yyyy hh:nn:ss", agora));
    m.FieldByName("DATA_CRIACAO").SetAsDateTime(agora);
    if (!Q_Parametros.IsEmpty() && !Q_Parametros.FieldByName("FRETE_PADRAO").IsNull())
      m.FieldByName("CODIGO_MODALIDADE_FRETE")
          .SetValue(Q_Parametros.FieldByName("FRETE_PADRAO").Value());
    novo = true;
    altera = false;
    vExibirQtdeNegociadaMixProduto = false;
    vQtdeNegociadaPorItem = false;
  };
  // The checks of the save; a refusal cancels it.
  MainTable.BeforePost = [this](data::DataSet&) {
    if (lendo_) return;
    const bool porEquipe = pedido::DigitacaoPorEquipe(FiltroDigitacao());
    if (!porEquipe) MainTable.FieldByName("ID_EQUIPE_VENDA").Clear();
    if (auto r = pedido::VerificaGravacao(
            porEquipe, MainTable.FieldByName("CODIGO_EQUIPE_VENDA").Value(),
            MainTable.FieldByName("COBRAR_FRETE_VENDA").Value(),
            MainTable.FieldByName("CODIGO_MODALIDADE_FRETE").Value())) {
      ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
  };

  Q_Parametros.SQL.SetText(
      "SELECT /*PRG#270*/ * FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
  vCalculoFaturamento = Txt(LeConfiguracao(conn, "CALCULO_FATURAMENTO"));
}

double TF_DigitacaoPedido::Parametro(const char* campo) {
  if (Q_Parametros.IsEmpty()) return 0;
  return Num(Q_Parametros.FieldByName(campo).Value());
}

std::string TF_DigitacaoPedido::FiltroDigitacao() {
  if (Q_Parametros.IsEmpty()) return "R";
  const std::string f = Txt(Q_Parametros.FieldByName("FILTRO_DIGITACAO_PEDIDO").Value());
  return f.empty() ? "R" : f;
}

void TF_DigitacaoPedido::AbrePedido(double sequencialPedido) {
  MainTable.Close();
  MainTable.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(sequencialPedido);
  MainTable.Open();
  Q_Parametros.Close();
  Q_Parametros.ParamByName("CODIGO_EMPRESA")
      .SetAsFloat(MainTable.IsEmpty() ? Num(Variant(Conn.Session().Company))
                                      : MainTable.FieldByName("CODIGO_EMPRESA").AsFloat());
  Q_Parametros.Open();
  // The list reads the order with its situation texts: they are part of the row as loaded,
  // not a change of it.
  if (!MainTable.IsEmpty()) {
    const pedido::Situacao s =
        pedido::SituacaoDoPedido(Conn, MainTable.FieldByName("SEQUENCIAL_PEDIDO").Value());
    lendo_ = true;
    MainTable.Edit();
    MainTable.FieldByName("SITUACAO_PED").SetAsString(s.SituacaoPed);
    MainTable.FieldByName("SITUACAO_PEDIDO").SetAsString(s.SituacaoPedido);
    MainTable.FieldByName("CONDICAO_PEDIDO").SetAsString(s.CondicaoPedido);
    MainTable.Post();
    MainTable.CommitUpdates();
    lendo_ = false;
  }
}

TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(TF_DigitacaoPedidoDetalhe& p)
    : TF_DetailGrid5(&p) {
  setObjectName("F_DigitacaoPedidoDetalheProduto");
  SetCaption("Detalhe Itens");
  F_DigitacaoPedidoDetalheProduto = this;
  std::map<std::string, ui::DBEdit*> edits;
  data::DataSource* ds = &p.DSQ_Item_Pedido;
  Codigo_Produto = Edit(edits, ds, "Codigo_Produto", "CODIGO_PRODUTO", Client());
  DBEdit2 = Edit(edits, ds, "DBEdit2", "QUANTIDADE", Client());
  DBEditUnidade = Edit(edits, ds, "DBEditUnidade", "TIPO_UNIDADE_MEDIDA", Client());
  DBEdit3 = Edit(edits, ds, "DBEdit3", "VALOR_UNITARIO", Client());
  lbMedia = new ui::Label("lbMedia", "0", Client());
  auto* aviso = new ui::Label(
      "lblAviso",
      "A tela completa de itens do pedido ainda não está disponível neste sistema: aqui se "
      "informam o produto, a quantidade, a unidade (UN ou KG) e o valor unitário.",
      Client());
  aviso->setWordWrap(true);
  ui::Lay(Client(),
          ui::Column({aviso,
                      ui::Fields({{"lblProduto", "Produto", {ui::Chars(Codigo_Produto, 10)}},
                                  {"lblQuantidade", "Quantidade", {ui::Chars(DBEdit2, 12)}},
                                  {"lblUnidade", "Tipo de Medida", {ui::Chars(DBEditUnidade, 4)}},
                                  {"lblUnitario", "Valor Unitário", {ui::Chars(DBEdit3, 12)}},
                                  {"lblMedia", "Média", {ui::Chars(lbMedia, 10)}}}),
                      ui::Stretch()}));
  resize(460, 260);
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto() {
  if (F_DigitacaoPedidoDetalheProduto == this) F_DigitacaoPedidoDetalheProduto = nullptr;
  DestroyControls();
}

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem() {
  if (!isVisible()) return;
  if (MainTable != nullptr && MainTable->State() == data::DataSetState::Insert)
    Codigo_Produto->setFocus();
  else
    DBEdit2->setFocus();
}

TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(db::Connection& conn,
                                                     TF_DigitacaoPedido& lista, QWidget* owner)
    : TF_DetailGrid5(owner), Q_Item_Pedido(&conn), conn_(conn), lista_(lista) {
  setObjectName("F_DigitacaoPedidoDetalhe");
  SetCaption("Detalhe Pedido");
  resize(1100, 720);
  data::DataSource* ds = &lista_.DS_MainTable;
  B_FecharPedido = ToolBar1->AddButton("B_FecharPedido", "&Fechar", "Fechar / Reabrir o Pedido");
  B_FecharPedido->OnClick = [this] { RunAction([this] { B_FecharPedidoClick(); }); };

  // Header.
  auto* cabecalho = new ui::Panel("Panel_Abaixo_DbEdits", Client());
  std::vector<ui::Field> linhas;
  for (const CampoPedido& c : kCabecalho) {
    ui::DBEdit* e = Edit(Edits, ds, c.Controle, c.Coluna, cabecalho);
    e->SetReadOnly(true);
    ui::DBText* d = Texto(ds, std::string("DBText") + c.Controle, c.Descricao, cabecalho);
    linhas.push_back(
        {std::string("lbl") + c.Controle, c.Legenda, {ui::Chars(e, 8), ui::Chars(d, 36)}});
  }
  const std::pair<const char*, void (TF_DigitacaoPedidoDetalhe::*)()> saidas[] = {
      {"DBEdit1", &TF_DigitacaoPedidoDetalhe::DBEdit1Exit},
      {"DBEdit4", &TF_DigitacaoPedidoDetalhe::DBEdit4Exit},
      {"DBEdit3", &TF_DigitacaoPedidoDetalhe::DBEdit3Exit},
      {"DBEdit6", &TF_DigitacaoPedidoDetalhe::DBEdit6Exit},
      {"DBEdit11", &TF_DigitacaoPedidoDetalhe::DBEdit11Exit},
      {"DBEdit5", &TF_DigitacaoPedidoDetalhe::DBEdit5Exit},
      {"DBEdit9", &TF_DigitacaoPedidoDetalhe::DBEdit9Exit}};
  for (const auto& [controle, saida] : saidas)
    Edits.at(controle)->OnExit = [this, saida] { RunAction([this, saida] { (this->*saida)(); }); };
  ui::DBEdit* numero = Edit(Edits, ds, "DBEditNumero", "NUMERO_PEDIDO", cabecalho);
  numero->SetReadOnly(true);
  ui::DBEdit* emissao = Edit(Edits, ds, "DBEditEmissao", "DATA_EMISSAO", cabecalho);
  emissao->SetReadOnly(true);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Data Entrega", cabecalho);
  ui::DBEdit* entrega = Edit(Edits, ds, "RadiveDBDateTimeEdit1", "DATA_ENTREGA", cabecalho);
  ui::DBEdit* pedidoCliente = Edit(Edits, ds, "DBEdit12", "PEDIDO_CLIENTE", cabecalho);
  txtSituacaoPedido = new ui::Label("txtSituacaoPedido", "", cabecalho);
  QFont grande = txtSituacaoPedido->font();
  grande.setBold(true);
  grande.setPointSize(grande.pointSize() + 4);
  txtSituacaoPedido->setFont(grande);
  ui::Lay(
      cabecalho,
      ui::Row({ui::Fields({linhas[0], linhas[1], linhas[2], linhas[3]}),
               ui::Fields({linhas[4], linhas[5], linhas[6], linhas[7]}),
               ui::Fields({{"lblNumero", "Número", {ui::Chars(numero, 10)}},
                           {"lblEmissao", "Emissão", {ui::Chars(emissao, 10)}},
                           {CheckBox1, {ui::Chars(entrega, 10)}},
                           {"lblPedidoCliente", "Pedido Cliente", {ui::Chars(pedidoCliente, 12)}},
                           {"lblSituacao", "Situação", {ui::Chars(txtSituacaoPedido, 14)}}})}));

  // Credit situation of the customer.
  gbSituacaoCliente = new ui::GroupBox("gbSituacaoCliente", "Situação do Cliente ", Client());
  std::vector<ui::Field> credito;
  for (const auto& l : kLinhasCredito) {
    auto* c = new ui::Label(l[1], "", gbSituacaoCliente);
    auto* r = new ui::Label(l[2], "", gbSituacaoCliente);
    c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Credito[l[1]] = c;
    Credito[l[2]] = r;
    credito.push_back({std::string("lbl") + l[1], l[0], {ui::Chars(c, 14), ui::Chars(r, 14)}});
  }
  for (const char* nome : {"DBText6", "dbSitVencimento"}) {
    Credito[nome] = new ui::Label(nome, "", gbSituacaoCliente);
    Credito[nome]->setWordWrap(true);
  }
  Label20 = new ui::Label("Label20", "Limite p/ Pedido", gbSituacaoCliente);
  credito.back() = {
      Label20,
      {ui::Chars(Credito["dbLimitePedidoC"], 14), ui::Chars(Credito["dbLimitePedidoR"], 14)}};
  credito.push_back({"lblDBText6", "Situação Cliente", {ui::Chars(Credito["DBText6"], 28)}});
  credito.push_back({"lblVencimentos", "Vencimentos", {ui::Chars(Credito["dbSitVencimento"], 28)}});
  B_SolicitaCredito = new ui::Button("B_SolicitaCredito", "Solicitar &Crédito", gbSituacaoCliente);
  B_SolicitaCredito->OnClick = [this] { RunAction([this] { B_SolicitaCreditoClick(); }); };
  auto* colunas = new ui::Label("lblColunas", "Cliente / Rede", gbSituacaoCliente);
  ui::Lay(gbSituacaoCliente,
          ui::Column({colunas,
                      ui::Fields({credito[0], credito[1], credito[2], credito[3], credito[4],
                                  credito[5], credito[6], credito[7]}),
                      B_SolicitaCredito, ui::Stretch()}));

  // Tabs.
  PageControl1 = new QTabWidget(Client());
  PageControl1->setObjectName("PageControl1");
  auto* produtos = new ui::Panel("Tab_Produto", nullptr);
  cxGridItensDBTV = new ui::DBGrid("cxGridItensDBTV", produtos);
  cxGridItensDBTV->SetDataSource(&DSQ_Item_Pedido);
  cxGridItensDBTV->SetColumns(
      {Coluna("colProduto", "CODIGO_PRODUTO", "Produto", 0, ""),
       Coluna("colNome", "NOME", "Descrição", 260, ""),
       Coluna("colQuantidade", "QUANTIDADE", "Quantidade", 0, "###,##0.000"),
       Coluna("colPeso", "PESO_ITEM", "Peso", 0, "###,##0.000"),
       Coluna("colUnd", "TIPO_UNIDADE_MEDIDA", "Und", 0, ""),
       Coluna("colUnitario", "VALOR_UNITARIO", "Unitário", 0, "###,##0.0000"),
       Coluna("colTotal", "VALOR_TOTAL", "Total", 0, "#,###,###,##0.00"),
       Coluna("colQtdeOriginal", "QUANTIDADE_ORIGINAL", "Qtde Original", 0, "###,##0.000"),
       Coluna("colCodigoTabela", "NUMERO_TABELA", "Código", 0, ""),
       Coluna("colTabela", "DESCRICAO_TABELA", "Tabela de Preço", 160, "")});
  cxGridItensDBTV->SetReadOnly(true);
  cxGridItensDBTV->OnDblClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  auto* painel = new ui::Panel("Panel2", produtos);
  B_Adiciona = new ui::Button("B_Adiciona", "&Adiciona", painel);
  B_Altera = new ui::Button("B_Altera", "&Modifica", painel);
  B_Exclui = new ui::Button("B_Exclui", "E&xclui", painel);
  B_Adiciona->setToolTip("Inclui Itens Pedido");
  B_Altera->setToolTip("Altera Itens Pedido");
  B_Exclui->setToolTip("Exclui Itens Pedido");
  B_Adiciona->OnClick = [this] { RunAction([this] { B_AdicionaClick(); }); };
  B_Altera->OnClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  B_Exclui->OnClick = [this] { RunAction([this] { B_ExcluiClick(); }); };
  lblPeso = new ui::Label("lblPeso", "", painel);
  ui::Lay(painel, ui::Row({B_Adiciona, B_Altera, B_Exclui, ui::Stretch(), lblPeso}));
  gbQtdeNegociadaMixProduto = new ui::GroupBox(
      "gbQtdeNegociadaMixProduto", "Quantidade Negociada Por Pedido (Mix de Produtos)", produtos);
  ui::DBEdit* prevista =
      Edit(Edits, ds, "edtQuantidadePrevista", "QUANTIDADE_PREVISTA", gbQtdeNegociadaMixProduto);
  prevista->OnExit = [this] { RunAction([this] { edtQuantidadePrevistaExit(); }); };
  DBText9 = Texto(ds, "DBText9", "RESTANTE_MIX_PRODUTO", gbQtdeNegociadaMixProduto);
  btnCalcular = new ui::Button("btnCalcular", "&Calcular", gbQtdeNegociadaMixProduto);
  btnCalcular->setToolTip("Calcula Preço Mínimo para os itens do pedido");
  btnCalcular->OnClick = [this] { RunAction([this] { btnCalcularClick(); }); };
  ui::Lay(gbQtdeNegociadaMixProduto,
          ui::Row({ui::Fields(
                       {{"lblQuantidadePrevista", "Quantidade Prevista", {ui::Chars(prevista, 10)}},
                        {"lblRestante", "Restante", {ui::Chars(DBText9, 10)}}}),
                   btnCalcular, ui::Stretch()}));
  auto* obs1 = new ui::DBMemo("DBMemo1", produtos);
  obs1->SetDataSource(ds);
  obs1->SetDataField("OBSERVACAO");
  auto* obs5 = new ui::DBMemo("DBMemo5", produtos);
  obs5->SetDataSource(ds);
  obs5->SetDataField("OBSERVACAO_PEDIDO");
  auto* gbExp = new ui::GroupBox("gbObservacaoExpedicao", " Observações de Expedição ", produtos);
  auto* gbPed = new ui::GroupBox("gbObservacaoPedido", " Observações do Pedido ", produtos);
  obs1->setParent(gbExp);
  obs5->setParent(gbPed);
  ui::Lay(gbExp, ui::Column({obs1}));
  ui::Lay(gbPed, ui::Column({obs5}));
  auto* pnObs = new ui::Panel("pnObervacao", produtos);
  ui::Lay(pnObs, ui::Row({ui::Grow(gbPed), ui::Grow(gbExp)}));
  pnObs->setMaximumHeight(110);
  ui::Lay(produtos,
          ui::Column({gbQtdeNegociadaMixProduto, ui::Grow(cxGridItensDBTV), painel, pnObs}));
  PageControl1->addTab(produtos, "&Produtos");

  auto* descontos = new ui::Panel("TabSheet1", nullptr);
  TabSheet1 = descontos;
  ui::Lay(descontos,
          ui::Column(
              {ui::Fields(
                   {{"Label14",
                     "Desconto Promocional",
                     {ui::Chars(Edit(Edits, ds, "DBEdit2", "DESCONTO_PROMOCIONAL", descontos), 8),
                      ui::Caption("Label19", "%")}},
                    {"Label15",
                     "Desconto Especial",
                     {ui::Chars(Edit(Edits, ds, "DBEdit7", "DESCONTO_ESPECIAL", descontos), 8),
                      ui::Caption("Label21", "%")}},
                    {"Label16",
                     "Desconto Financeiro",
                     {ui::Chars(Edit(Edits, ds, "DBEdit8", "DESCONTO_DUPLICATA", descontos), 8),
                      ui::Caption("Label22", "%")}}}),
               ui::Stretch()}));
  PageControl1->addTab(descontos, "&Descontos");

  auto* entregaTab = new ui::Panel("Tab_LocalEntrega", nullptr);
  lbLocalEntrega = new ui::Label("lb_local_entrega", "", entregaTab);
  ui::Lay(entregaTab,
          ui::Column({ui::Fields({{"lblLocal",
                                   "Local de Entrega",
                                   {ui::Chars(Edit(Edits, ds, "DBLookupComboBox2",
                                                   "SEQUENCIAL_LOCAL_ENTREGA", entregaTab),
                                              8),
                                    ui::Chars(lbLocalEntrega, 60)}}}),
                      ui::Stretch()}));
  PageControl1->addTab(entregaTab, "&Entrega");

  auto* fretes = new ui::Panel("TabFretes", nullptr);
  chkCobrarFrete = new ui::DBCheckBox("chkCobrarFrete", "Cobrar Frete do Cliente", fretes);
  chkCobrarFrete->SetDataSource(ds);
  chkCobrarFrete->SetDataField("COBRAR_FRETE_VENDA");
  ui::Lay(
      fretes,
      ui::Column(
          {ui::Fields(
               {{"lblModalidade",
                 "Modalidade Frete",
                 {ui::Chars(
                      Edit(Edits, ds, "dblkModalidadeFrete", "CODIGO_MODALIDADE_FRETE", fretes), 4),
                  ui::Chars(Texto(ds, "DBTextModalidade", "DESC_MODALIDADE", fretes), 50)}},
                {"lblValorFrete",
                 "Valor do Frete ",
                 {ui::Chars(Edit(Edits, ds, "edtValorFrete", "VALOR_FRETE", fretes), 12)}}}),
           chkCobrarFrete, ui::Stretch()}));
  PageControl1->addTab(fretes, "&Fretes");

  Tab_Exp = new ui::Panel("Tab_Exp", nullptr);
  ui::Lay(
      Tab_Exp,
      ui::Column(
          {ui::Fields({{"lblPorto",
                        "Porto",
                        {ui::Chars(Edit(Edits, ds, "DBEdit14", "SEQUENCIAL_PORTO", Tab_Exp), 8),
                         ui::Chars(Texto(ds, "DBTextPorto", "DESCRICAO_PORTO", Tab_Exp), 40)}}}),
           ui::Stretch()}));
  PageControl1->addTab(Tab_Exp, "E&xportação");

  tabRemessaContaOrdem = new ui::Panel("tabRemessaContaOrdem", nullptr);
  ui::Lay(tabRemessaContaOrdem,
          ui::Column({ui::Fields({{"lblClienteRemessa",
                                   "Cliente",
                                   {ui::Chars(Edit(Edits, ds, "DBEdit15", "CODIGO_CLIENTE_REMESSA",
                                                   tabRemessaContaOrdem),
                                              8),
                                    ui::Chars(Texto(ds, "DBTextRemessa", "RAZAO_CLIENTE_REMESSA",
                                                    tabRemessaContaOrdem),
                                              50)}}}),
                      ui::Stretch()}));
  PageControl1->addTab(tabRemessaContaOrdem, "Remessa por Conta e Ordem");

  auto* comissao = new ui::Panel("tabComissao", nullptr);
  ui::Lay(comissao, ui::Column({ui::Caption("lblComissao",
                                            "As comissões do pedido aparecem aqui quando os "
                                            "lançamentos de comissão estiverem disponíveis."),
                                ui::Stretch()}));
  PageControl1->addTab(comissao, "Comissão");

  ui::Lay(Client(),
          ui::Column({ui::Row({ui::Grow(cabecalho), gbSituacaoCliente}), ui::Grow(PageControl1)}));

  Q_Item_Pedido.SQL.SetText(kItens);
  Q_Item_Pedido.SetCachedUpdates(true);
  Q_Item_Pedido.SetUpdateObject(&UpdQ_Item_Pedido);
  UpdQ_Item_Pedido.InsertSQL.SetText(kInsereItem);
  UpdQ_Item_Pedido.ModifySQL.SetText(kAlteraItem);
  UpdQ_Item_Pedido.DeleteSQL.SetText(
      "DELETE /*PRG#270*/ FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = "
      ":OLD_SEQUENCIAL_ITEM_PEDIDO");
  Q_Item_Pedido.BeforeEdit = [this](data::DataSet&) {
    valorAntes_ = Num(Q_Item_Pedido.FieldByName("VALOR_TOTAL").Value());
  };
  Q_Item_Pedido.OnNewRecord = [this](data::DataSet&) {
    valorAntes_ = 0;
    Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO")
        .SetValue(conn_.SelectValue("SELECT KAPRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL"));
    Q_Item_Pedido.FieldByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("UN");
    Q_Item_Pedido.FieldByName("MODO_EMBARQUE").SetAsString("L");
    Q_Item_Pedido.FieldByName("EXPEDIDO_ITEM").SetAsFloat(0);
    Q_Item_Pedido.FieldByName("ID_CAMPANHA_FIFO").SetAsFloat(0);
  };
  Q_Item_Pedido.BeforeInsert = [this](data::DataSet&) {
    if (Txt(Pedido("SITUACAO_SINTEGRA")) == "B") {
      ui::MessageDlg("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz",
                     ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    if (lista_.vExibirQtdeNegociadaMixProduto && Num(Pedido("QUANTIDADE_PREVISTA")) <= 0) {
      ui::MessageDlg(
          "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade "
          "Negociada por Pedido (Mix de Produtos) e não foi informado a Quantidade "
          "Prevista!",
          ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
  };
  Q_Item_Pedido.BeforePost = [this](data::DataSet&) { Q_Item_PedidoBeforePost(); };
  Q_Item_Pedido.AfterPost = [this](data::DataSet&) {
    // The item and the order's new total are written together.
    db::Transaction t(conn_);
    Q_Item_Pedido.ApplyUpdates();
    lista_.MainTable.ApplyUpdates();
    t.Commit();
    // Applied once: a later post must not write these again.
    Q_Item_Pedido.CommitUpdates();
    lista_.MainTable.CommitUpdates();
    // The order stays in edit on the form; its condition is fixed once it has items.
    if (lista_.MainTable.State() == data::DataSetState::Browse) lista_.MainTable.Edit();
    HabilitaCondicaoPagamento();
    vExecutouAtualizacaoLimiteCredCliente = false;
  };
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe() {
  DestroyControls();
}

Variant TF_DigitacaoPedidoDetalhe::Pedido(const char* campo) {
  return lista_.MainTable.FieldByName(campo).Value();
}

double TF_DigitacaoPedidoDetalhe::Parametro(const char* campo) {
  return lista_.Parametro(campo);
}

void TF_DigitacaoPedidoDetalhe::FormShow() {
  TF_DetailGrid5::FormShow();
  MainTable = &lista_.MainTable;
  const std::string tipo = Txt(Pedido("TIPO_QTDE_NEGOCIADA"));
  const double variacao = Num(Pedido("VARIACAO_UNIDADE_VENDIDA"));
  lista_.vExibirQtdeNegociadaMixProduto = tipo == "P" && variacao == 1;
  lista_.vQtdeNegociadaPorItem = tipo == "I" && variacao == 1;
  limite_itens_pedido = static_cast<int>(Num(LeConfiguracao(conn_, "LIMITE_ITENS_PEDIDO")));
  sair = false;
  GravandoPedido = false;
  permiteFechar = true;
  exibeMensagem = true;
  vExecutouAtualizacaoLimiteCredCliente = false;
  CheckBox1->setChecked(!Pedido("DATA_ENTREGA").IsNullOrEmpty());
  vcodClienteAntigo = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
  Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK =
      EspeciePagamento_OK = Secao_OK = false;
  NotaDevolucao_Ok = QuantidadePrevista_OK = true;
  DataEntrega_OK = Parametro("LAYOUT_EXPORTACAO_DADOS") != 3;
  Label20->setText(QString::fromStdString(
      Txt(conn_.SelectValue("SELECT TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE "
                            "CODIGO_CLIENTE = :C",
                            {Pedido("CODIGO_CLIENTE")})) == "D"
          ? "Limite p/ Dia"
          : "Limite p/ Pedido"));
  // The export tab follows the category's sub-operation or a foreign customer; the remittance
  // tab the category's remittance flag.
  const Variant categoria = Pedido("SEQUENCIAL_CATEGORIA_PEDIDO");
  auto cat = conn_.Prepare(
      "SELECT NVL(SUB_OPERACAO, ' '), NVL(GERAR_NOTA_REMESSA, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  cat->SetParam("C", categoria);
  cat->Execute();
  bool exportacao = Txt(Pedido("UF_CLIENTE")) == "EX", remessa = false;
  if (cat->Next()) {
    exportacao = exportacao || cat->AsString(0) == "EXP";
    remessa = cat->AsFloat(1) == 1;
  }
  cat->Close();
  PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), exportacao);
  PageControl1->setTabVisible(PageControl1->indexOf(tabRemessaContaOrdem), remessa);
  const Variant local = Pedido("SEQUENCIAL_LOCAL_ENTREGA");
  if (!local.IsNullOrEmpty()) {
    auto st = conn_.Prepare(
        "SELECT ENDERECO || ', ' || NUMERO || ' - ' || BAIRRO || ' - ' || CIDADE || '/' || UF || "
        "' - CEP ' || CEP FROM KAPRO_VEN.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = :L");
    st->SetParam("L", local);
    st->Execute();
    lbLocalEntrega->setText(QString::fromStdString(st->Next() ? st->AsString(0) : ""));
  } else {
    lbLocalEntrega->setText(QString::fromStdString("Endereço Principal"));
  }
  B_SolicitaCredito->setVisible(Parametro("ATIVAR_CONTROLE_ANALI_CREDITO") == 1);
  ValidaIndiceDolar();
  Visualiza_Descontos();
  AbreItens();
  AtualizaCreditoCliente();
  atualizaSituacao();
  AtualizaBotaoFechar();
}

void TF_DigitacaoPedidoDetalhe::FormClose(ui::CloseAction& action) {
  if (exibeMensagem) TF_DetailGrid5::FormClose(action);
  sair = true;
}

void TF_DigitacaoPedidoDetalhe::AbreItens() {
  Q_Item_Pedido.Close();
  Q_Item_Pedido.ParamByName("V_INDICE_DOLAR").SetAsFloat(vIndiceDolar);
  Q_Item_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_Item_Pedido.Open();
  const Variant peso = conn_.SelectValue(
      "SELECT SUM(CASE WHEN NVL(I.ROTULO, ' ') = 'CANCELADO' THEN 0 WHEN I.TIPO_UNIDADE = 'P' THEN "
      "I.QUANTIDADE ELSE NVL(PR.PESO_LIQUIDO, 0) * I.QUANTIDADE END) FROM KAPRO_VEN.ITEM_PEDIDO I "
      "LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
      "WHERE I.SEQUENCIAL_PEDIDO = :P",
      {Pedido("SEQUENCIAL_PEDIDO")});
  lblPeso->setText(QString::fromStdString(
      "Peso Bruto: " + FormatFloat("#,###,###,##0.000", Num(peso)) +
      "    Total: " + FormatFloat("#,###,###,##0.00", Num(Pedido("VALOR_TOTAL")))));
}

bool TF_DigitacaoPedidoDetalhe::alterarPedido() {
  return Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && Num(Pedido("FECHADO")) != 1 &&
         Txt(Pedido("SITUACAO_PED")) != "Faturado" && Num(Pedido("PEDIDO_REFATURADO")) != 1 &&
         Txt(Pedido("CONDICAO_PEDIDO")) != "FATURADO" &&
         (Txt(Pedido("CONDICAO_PEDIDO")) != "CANCELADO" ||
          pedido::PossuiPedidosDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"))) &&
         Pedido("NUMERO_LACRE").IsNullOrEmpty();
}

void TF_DigitacaoPedidoDetalhe::atualizaSituacao() {
  // A new order not yet saved keeps the situation the list gave it.
  const pedido::Situacao s =
      PedidoNovo() ? pedido::Situacao{Txt(Pedido("SITUACAO_PED")), Txt(Pedido("SITUACAO_PEDIDO")),
                                      Txt(Pedido("CONDICAO_PEDIDO"))}
                   : pedido::SituacaoDoPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"));
  data::Query& m = lista_.MainTable;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    m.FieldByName("SITUACAO_PED").SetAsString(s.SituacaoPed);
    m.FieldByName("SITUACAO_PEDIDO").SetAsString(s.SituacaoPedido);
    m.FieldByName("CONDICAO_PEDIDO").SetAsString(s.CondicaoPedido);
  }
  txtSituacaoPedido->setText(QString::fromStdString(s.SituacaoPed));
  if (auto cor = pedido::CorSituacao(s.SituacaoPed))
    txtSituacaoPedido->setStyleSheet(QString("color: #%1;").arg(*cor, 6, 16, QChar('0')));
  HabilitaEdicaoPedido();
}

void TF_DigitacaoPedidoDetalhe::HabilitaEdicaoPedido() {
  const bool aberto = alterarPedido();
  B_FecharPedido->setText(
      QString::fromStdString(Num(Pedido("FECHADO")) == 1 ? "&Reabrir" : "&Fechar"));
  for (ui::Button* b : {B_Adiciona, B_Exclui}) b->setEnabled(aberto);
  B_Altera->setEnabled(!Q_Item_Pedido.IsEmpty());
  const std::string sit = Txt(Pedido("SITUACAO"));
  B_FecharPedido->setEnabled(sit != "F" && !(sit == "C" && Num(Pedido("DISTRIBUICAO_REDE")) != 1) &&
                             Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty());
  for (const char* nome : {"DBEdit2", "DBEdit7", "DBEdit8", "RadiveDBDateTimeEdit1", "DBEdit12",
                           "edtQuantidadePrevista", "dblkModalidadeFrete", "edtValorFrete",
                           "DBEdit14", "DBEdit15", "DBLookupComboBox2"})
    Edits.at(nome)->SetReadOnly(!aberto);
  CheckBox1->setEnabled(aberto);
  chkCobrarFrete->setEnabled(aberto);
  // Representative and customer are typed on a new order only; the category while the order
  // is open and not billed; the charge kind unless the system proposes it.
  const bool novo = PedidoNovo();
  Edits.at("DBEdit1")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit4")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit3")->SetReadOnly(!(aberto && sit != "F"));
  Edits.at("DBEdit9")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit11")->SetReadOnly(!(aberto && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 0));
  if (aberto)
    HabilitaCondicaoPagamento();
  else
    for (const char* e : {"DBEdit5", "DBEdit6"}) Edits.at(e)->SetReadOnly(true);
}

void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento() {
  const double itens = Num(
      conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                        {Pedido("SEQUENCIAL_PEDIDO")}));
  Edits.at("DBEdit6")->SetReadOnly(itens > 0);
  Edits.at("DBEdit5")->SetReadOnly(itens > 0);
}

void TF_DigitacaoPedidoDetalhe::AtualizaBotaoFechar() {
  const bool mix =
      Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && lista_.vExibirQtdeNegociadaMixProduto;
  gbQtdeNegociadaMixProduto->setVisible(mix);
  btnCalcular->setEnabled(mix && Num(Pedido("FECHADO")) != 1 && !Q_Item_Pedido.IsEmpty());
  B_FecharPedido->setText(
      QString::fromStdString(Num(Pedido("FECHADO")) != 1 ? "&Fechar" : "&Reabrir"));
}

void TF_DigitacaoPedidoDetalhe::AtualizaCreditoCliente() {
  CreditoCliente = pedido::LeCredito(
      conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"),
      Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Pedido("CODIGO_EMPRESA"), Pedido("DATA_ENTREGA"));
  const pedido::LinhaCredito& c = CreditoCliente;
  const bool rede =
      !Txt(conn_.SelectValue("SELECT CGC_MATRIZ FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C "
                             "AND NVL(IGNORAR_LIMITE_CREDITO_MATRIZ, 0) <> 1",
                             {Pedido("CODIGO_CLIENTE")}))
           .empty();
  const char* const mascara = "#,###,###,##0.00";
  auto poe = [&](const char* c1, const char* r1, double valor) {
    Credito[c1]->setText(QString::fromStdString(c.Aberta ? FormatFloat(mascara, valor) : ""));
    Credito[r1]->setText(QString::fromStdString(c.Aberta ? FormatFloat(mascara, valor) : ""));
    Credito[c1]->setVisible(!rede);
    Credito[r1]->setVisible(rede);
  };
  poe("dbLimiteCreditoC", "dbLimiteCreditoR", c.CreditoTotal);
  poe("dbTolLimiteCreditoC", "dbTolLimiteCreditoR", c.Tolerancia);
  poe("dbDebitoC", "dbDebitoR", c.DebitoFinanceiro);
  poe("dbPedPendenteC", "dbPedPendenteR", c.PedidosPendentes);
  poe("dbSaldoC", "dbSaldoR", c.Disponivel);
  Credito["dbDebitoC"]->setVisible(true);
  Credito["dbLimitePedidoC"]->setText(QString::fromStdString(FormatFloat(mascara, c.LimitePedido)));
  Credito["dbLimitePedidoR"]->setText(
      QString::fromStdString(FormatFloat(mascara, c.LimitePedidoRede)));
  for (const char* saldo : {"dbSaldoC", "dbSaldoR"})
    Credito[saldo]->setStyleSheet(c.Disponivel <= 0 ? "color: red;" : "color: navy;");
  Credito["DBText6"]->setText(QString::fromStdString(c.DescricaoSituacao));
  Credito["dbSitVencimento"]->setText(QString::fromStdString(c.Vencimentos));
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) {
  const bool cartao = Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT";
  if (cartao) return false;
  if (!CreditoCliente.Aberta || Parametro("UTILIZA_LIMITE_CREDITO_RPL") == 0)
    AtualizaCreditoCliente();
  if (atualizaItem) {
    if (Q_Item_Pedido.State() != data::DataSetState::Edit &&
        Q_Item_Pedido.State() != data::DataSetState::Insert)
      Q_Item_Pedido.Edit();
    Q_Item_Pedido.FieldByName("LIMITE_CREDITO_CLIENTE").SetAsFloat(CreditoCliente.Disponivel);
  }
  const bool bloqueia =
      Num(conn_.SelectValue("SELECT BLOQUEIO_POR_LIMITE FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                            "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == 1;
  return pedido::UltrapassaCredito(CreditoCliente, cartao, bloqueia, valorPendente);
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente) {
  if (!CreditoCliente.Aberta) AtualizaCreditoCliente();
  return pedido::UltrapassaPedido(CreditoCliente, Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT",
                                  Num(Pedido("VALOR_TOTAL")), valorPendente);
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente) {
  const double dia =
      pedido::ValorPedidosDia(conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_PEDIDO"),
                              Pedido("DATA_EMISSAO"), CreditoCliente.LimitePedidoRede);
  if (!CreditoCliente.Aberta) AtualizaCreditoCliente();
  return pedido::UltrapassaDia(CreditoCliente, dia, Num(Pedido("VALOR_TOTAL")), valorPendente);
}

void TF_DigitacaoPedidoDetalhe::Recusa(const pedido::Recusa& r) {
  ui::MessageDlg(r.Mensagem, r.Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  if (F_DigitacaoPedidoDetalheProduto != nullptr) {
    if (r.Campo == pedido::Foco::ValorUnitario && F_DigitacaoPedidoDetalheProduto->isVisible())
      F_DigitacaoPedidoDetalheProduto->DBEdit3->setFocus();
    else if (r.Campo == pedido::Foco::CodigoProduto && F_DigitacaoPedidoDetalheProduto->isVisible())
      F_DigitacaoPedidoDetalheProduto->Codigo_Produto->setFocus();
    else if (r.Campo == pedido::Foco::Padrao)
      F_DigitacaoPedidoDetalheProduto->FocaEditAposMensagem();
  }
  Abort();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost() {
  data::Query& it = Q_Item_Pedido;
  const bool inserindo = it.State() == data::DataSetState::Insert;
  auto campo = [&](const char* nome) { return it.FieldByName(nome).Value(); };
  // 1. An item keeps a table of its own only when it differs from the order's.
  Variant tabela = campo("SEQUENCIAL_TABELA_PRECO");
  if (tabela.IsNullOrEmpty() || Num(tabela) == Num(Pedido("SEQUENCIAL_TABELA_PRECO"))) {
    tabela = Pedido("SEQUENCIAL_TABELA_PRECO");
    it.FieldByName("SEQUENCIAL_TABELA_PRECO").SetValue(Variant::Null());
  }
  // 4. Items per order.
  if (inserindo && limite_itens_pedido > 0 &&
      limite_itens_pedido <=
          Num(conn_.SelectValue("SELECT /*PRG#4189*/ COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                                "SEQUENCIAL_PEDIDO = :PEDIDO",
                                {Pedido("SEQUENCIAL_PEDIDO")})))
    Recusa({"Quantidade de itens maior que a quantidade permitida."});
  // 7. Quantity.
  const double quantidade = Num(campo("QUANTIDADE"));
  if (quantidade <= 0)
    Recusa(
        {"Valor inválido para o campo quantidade.\rValor informado: " + Txt(campo("QUANTIDADE"))});
  // 8. The product's line must be released to the representative.
  if (conn_
          .SelectValue(
              "SELECT 1 FROM KAPRO_VEN.LINHA_REPRESENTANTE L INNER JOIN KAPRO_VEN.PRODUTO P "
              "ON P.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA WHERE L.CODIGO_REPRESENTANTE = "
              ":R AND P.CODIGO_PRODUTO = :P",
              {Pedido("CODIGO_REPRESENTANTE"), campo("CODIGO_PRODUTO")})
          .IsNullOrEmpty())
    Recusa(
        {"Este produto pertence a uma linha que não está liberada para o agente.\rVerifique "
         "as preferências do cadastro do agente."});
  // 10. Product key and weight.
  auto produto = conn_.Prepare(
      "SELECT SEQUENCIAL_PRODUTO, PESO_LIQUIDO FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :P");
  produto->SetParam("P", campo("CODIGO_PRODUTO"));
  produto->Execute();
  if (!produto->Next() || produto->IsNull(1) || produto->AsFloat(1) <= 0)
    Recusa({"Produto sem Peso Líquido Cadastrado!"});
  const Variant sequencialProduto = produto->Value(0);
  const double pesoLiquido = produto->AsFloat(1);
  produto->Close();
  it.FieldByName("SEQUENCIAL_PRODUTO").SetValue(sequencialProduto);
  // 11-12. The price list for the quantity.
  const bool porPeso =
      Txt(campo("TIPO_UNIDADE_MEDIDA")) == "KG" || Txt(campo("TIPO_UNIDADE_MEDIDA")) == "P";
  double q;
  if (lista_.vExibirQtdeNegociadaMixProduto)
    q = std::max(quantidade, Num(Pedido("QUANTIDADE_PREVISTA")));
  else
    q = Num(conn_.SelectValue(
        "SELECT KAPRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:T, :P, :Q) QUANTIDADE_FATOR FROM DUAL",
        {tabela, sequencialProduto, Variant(porPeso ? quantidade / pesoLiquido : quantidade)}));
  pedido::ConsultaPreco consulta{tabela,
                                 sequencialProduto,
                                 Pedido("CODIGO_EMPRESA"),
                                 Pedido("CODIGO_CLIENTE"),
                                 Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                 Variant(0.0),
                                 Pedido("SEQUENCIAL_REGIAO_VENDA"),
                                 Pedido("CODIGO_REPRESENTANTE"),
                                 Pedido("ID_ESPECIE_COBRANCA"),
                                 Pedido("ID_SECAO_COMERCIAL"),
                                 Variant(q),
                                 campo("SEQUENCIAL_ITEM_PEDIDO"),
                                 campo("ID_CAMPANHA_FIFO"),
                                 Pedido("DATA_EMISSAO")};
  const pedido::LinhaPreco lista = pedido::LePreco(conn_, consulta);
  if (lista.VendaLiberada != 1) Recusa({"Este produto não está liberado na tabela de preço ! "});
  // 13-14. FIFO floor and price regime.
  pedido::RegimePreco regime;
  regime.ValorUnitario = Num(campo("VALOR_UNITARIO"));
  regime.CampanhaFifo = static_cast<int>(Num(campo("ID_CAMPANHA_FIFO")));
  regime.CodigoProduto = Txt(campo("CODIGO_PRODUTO"));
  regime.ItemAbaixoTabela = Parametro("ITEM_PEDIDO_ABAIXO_TABELA") != 0;
  regime.CondicaoDescontoAcrescer = Num(Pedido("CONDICAO_DESCONTO_ACRESCER")) == 1;
  regime.UtilizaTabelaPreco = Num(LeConfiguracao(conn_, "UTILIZA_TABELA_PRECO")) == 1;
  regime.NecessitaAprovacao =
      Txt(conn_.SelectValue("SELECT NECESSITA_APROVACAO FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                            "SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == "S";
  regime.CalculoFaturamento = lista_.vCalculoFaturamento;
  std::optional<pedido::Recusa> recusa;
  const pedido::PrecoAceito aceito = pedido::VerificaPreco(regime, lista, recusa);
  if (recusa) {
    if (recusa->LimpaQuantidadeValor) {
      it.FieldByName("QUANTIDADE").SetValue(Variant::Null());
      it.FieldByName("VALOR_UNITARIO").SetValue(Variant::Null());
    }
    Recusa(*recusa);
  }
  if (!aceito.AvisoAprovacao.empty())
    ui::MessageDlg(aceito.AvisoAprovacao, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  if (aceito.ValorUnitarioTabela)
    it.FieldByName("VALOR_UNITARIO_TABELA").SetAsFloat(*aceito.ValorUnitarioTabela);
  if (aceito.ValorUnitarioMinimo)
    it.FieldByName("VALOR_UNITARIO_MINIMO").SetAsFloat(*aceito.ValorUnitarioMinimo);
  if (aceito.PesoMinimoNegociado)
    it.FieldByName("PESO_MINIMO_NEGOCIADO").SetAsFloat(*aceito.PesoMinimoNegociado);
  // 18. The product must be on the table.
  if (conn_
          .SelectValue("SELECT 1 FROM KAPRO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T AND "
                       "SEQUENCIAL_PRODUTO = :P",
                       {tabela, sequencialProduto})
          .IsNullOrEmpty())
    Recusa({"Este produto não pertence à esta tabela! "});
  // 22-23. The stored price is truncated to 4 decimals by the database.
  double unitario = Num(campo("VALOR_UNITARIO"));
  if (unitario < aceito.PisoFifo && regime.CampanhaFifo > 0)
    unitario = aceito.PisoFifo;
  else
    unitario = Num(conn_.SelectValue("select /*PRG#270*/ trunc(:valor,4) valor from dual",
                                     {Variant(unitario)}));
  it.FieldByName("VALOR_UNITARIO").SetAsFloat(unitario);
  if (unitario == 0)
    Recusa(
        {"O item está com o valor unitário zerado. Verifique!", true, pedido::Foco::ValorUnitario});
  // 30. A billed order takes no change.
  if (Txt(conn_.SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                            {Pedido("SEQUENCIAL_PEDIDO")})) == "F")
    Recusa({"Alteração não permitida! O Pedido já foi faturado!", true});
  // The item's value at the truncated price, and the weight column.
  const double peso = porPeso ? quantidade : quantidade * pesoLiquido;
  it.FieldByName("PESO_ITEM").SetAsFloat(peso);
  const double valor = Num(conn_.SelectValue(
      "SELECT KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(0, :TIPO, 0, :UNITARIO, 0, "
      ":QUANTIDADE, "
      "NULL, PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, 0, 0, 0, 2) FROM "
      "KAPRO_VEN.PRODUTO PR WHERE PR.CODIGO_PRODUTO = :PRODUTO",
      {Variant(porPeso ? "P" : "U"), Variant(unitario), Variant(quantidade),
       campo("CODIGO_PRODUTO")}));
  it.FieldByName("VALOR_TOTAL").SetAsFloat(valor);
  // 16. Credit gate on what the order grows by.
  const double pendente = pedido::ArredondaDecimais(2, inserindo ? valor : valor - valorAntes_);
  if (inserindo || pendente > 0) {
    CreditoCliente.Aberta = false;
    const char* const titulo = ".:: Advertência ::.";
    auto recusaCredito = [&](const char* texto) {
      ui::MessageBox(texto, titulo, ui::MsgIcon::Warning);
      if (F_DigitacaoPedidoDetalheProduto != nullptr)
        F_DigitacaoPedidoDetalheProduto->FocaEditAposMensagem();
      Abort();
    };
    if (UltrapassouLimiteCredito(pendente, true))
      recusaCredito("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
    const bool porDia =
        Txt(conn_.SelectValue(
            "SELECT TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
            {Pedido("CODIGO_CLIENTE")})) == "D";
    if (!porDia && UltrapassouLimitePedido(pendente))
      recusaCredito("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    if (porDia && UltrapassouLimiteDia(pendente))
      recusaCredito("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
  }
  // 17. The order's total grows only once the item is accepted.
  data::Query& m = lista_.MainTable;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  m.FieldByName("VALOR_TOTAL").SetAsFloat(Num(Pedido("VALOR_TOTAL")) + pendente);
  // 36. The unit code back to its stored form.
  const std::string unidade = Txt(campo("TIPO_UNIDADE_MEDIDA"));
  if (unidade == "KG") it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("P");
  if (unidade == "UN") it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("U");
}

void TF_DigitacaoPedidoDetalhe::ComandoItem(
    const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& comando) {
  data::Query& m = lista_.MainTable;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    Grava();
    m.Edit();
  }
  auto dialogo = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(*this);
  try {
    comando(*dialogo);
  } catch (...) {
    dialogo.reset();
    AbreItens();
    throw;
  }
  dialogo.reset();
  AbreItens();
  AtualizaCreditoCliente();
  atualizaSituacao();
  AtualizaBotaoFechar();
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick() {
  if (lista_.vExibirQtdeNegociadaMixProduto && Num(Pedido("QUANTIDADE_PREVISTA")) == 0) {
    ui::MessageDlg("Por favor Informe a Quantidade Prevista, não pode ser 0",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) { d.NovoRegistro(Q_Item_Pedido); });
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick() {
  if (Q_Item_Pedido.IsEmpty()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) {
    d.Quantidade = Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
    d.AlteraRegistro(Q_Item_Pedido);
  });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick() {
  if (Q_Item_Pedido.IsEmpty()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) {
    const double valor = Num(Q_Item_Pedido.FieldByName("VALOR_TOTAL").Value());
    const double antes = Num(Pedido("VALOR_TOTAL"));
    Q_Item_Pedido.AfterDelete = [this, valor, antes](data::DataSet&) {
      data::Query& m = lista_.MainTable;
      if (m.State() == data::DataSetState::Browse) m.Edit();
      m.FieldByName("VALOR_TOTAL").SetAsFloat(antes - valor);
      db::Transaction t(conn_);
      Q_Item_Pedido.ApplyUpdates();
      m.ApplyUpdates();
      t.Commit();
    };
    d.ExcluiRegistro(Q_Item_Pedido, true, 0);
    Q_Item_Pedido.AfterDelete = nullptr;
  });
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit() {
  if (!lista_.vExibirQtdeNegociadaMixProduto) return;
  data::Query& m = lista_.MainTable;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  const double resto = Num(Pedido("QUANTIDADE_PREVISTA")) - TotalQuantidadeItens();
  m.FieldByName("RESTANTE_MIX_PRODUTO").SetAsFloat(resto < 0 ? 0 : resto);
  QuantidadePrevista_OK = Num(Pedido("QUANTIDADE_PREVISTA")) > 0;
}

double TF_DigitacaoPedidoDetalhe::TotalQuantidadeItens() {
  double total = 0;
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next())
    if (Txt(Q_Item_Pedido.FieldByName("ROTULO").Value()) != "CANCELADO")
      total += Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
  return pedido::ArredondaDecimais(0, total);
}

void TF_DigitacaoPedidoDetalhe::btnCalcularClick() {
  if (!btnCalcular->isEnabled()) return;
  data::Query& m = lista_.MainTable;
  auto grava = [&] {
    if (m.State() != data::DataSetState::Edit && m.State() != data::DataSetState::Insert) return;
    if (alterarPedido())
      Grava();
    else
      m.Cancel();
    m.Edit();
  };
  const double total = TotalQuantidadeItens();
  if (Num(Pedido("RESTANTE_MIX_PRODUTO")) > 0) {
    if (ui::MessageDlg("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja "
                       "atualizar a quantidade prevista e prosseguir?\r\n(Obs: O Valor Unitário "
                       "Mínimo será calculado com base na nova quantidade prevista).",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
      Abort();
    grava();
    Poe("QUANTIDADE_PREVISTA", Variant(total));
    Poe("RESTANTE_MIX_PRODUTO", Variant(0.0));
  }
  grava();
  // Every item to its minimum price for the quantity reached, all or none.
  db::Transaction transacao(conn_);
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next()) {
    auto campo = [&](const char* c) { return Q_Item_Pedido.FieldByName(c).Value(); };
    const pedido::LinhaPreco preco = pedido::LePreco(
        conn_,
        {Pedido("SEQUENCIAL_TABELA_PRECO"), campo("SEQUENCIAL_PRODUTO"), Pedido("CODIGO_EMPRESA"),
         Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Variant(0.0),
         Pedido("SEQUENCIAL_REGIAO_VENDA"), Pedido("CODIGO_REPRESENTANTE"),
         Pedido("ID_ESPECIE_COBRANCA"), Pedido("ID_SECAO_COMERCIAL"), Variant(total),
         campo("SEQUENCIAL_ITEM_PEDIDO"), campo("ID_CAMPANHA_FIFO"), Pedido("DATA_EMISSAO")});
    if (preco.PrecoMinimo <= 0) continue;
    conn_.ExecSQL(
        "UPDATE /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = :M, PESO_MINIMO_NEGOCIADO "
        "= :P, VALOR_UNITARIO_TABELA = :T, VALOR_UNITARIO_MINIMO = :M WHERE SEQUENCIAL_ITEM = :I",
        {Variant(preco.PrecoMinimo), Variant(preco.PesoMinimoNegociado),
         Variant(preco.PrecoMinimoTabela), campo("SEQUENCIAL_ITEM_PEDIDO")});
  }
  transacao.Commit();
  AbreItens();
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimo() {
  exibeMensagem = true;
  if (especie_pagamento_cliente != 0) return;
  const double expedidos = Num(conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND EXPEDIDO = 1 "
      "AND NVL(QUANTIDADE_EXPEDIDO, 0) = 0",
      {Pedido("SEQUENCIAL_PEDIDO")}));
  const Variant minimo = conn_.SelectValue(
      "SELECT PEDIDO_MINIMO FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :E "
      "AND CODIGO_REPRESENTANTE = :R",
      {Pedido("ID_ESPECIE_COBRANCA"), Pedido("CODIGO_REPRESENTANTE")});
  if ((minimo.IsNullOrEmpty() || Q_Item_Pedido.IsEmpty()) && expedidos == 0) return;
  if (Num(minimo) > Num(Pedido("VALOR_TOTAL")) && expedidos == 0 &&
      (GravandoPedido || FechandoPedido)) {
    const std::string texto = "O Valor do pedido está abaixo do valor mínimo ( " +
                              FormatFloat("##,###,##0.00", Num(minimo)) +
                              " ) para a Espécie Pagamento ( " +
                              Txt(Pedido("ID_ESPECIE_COBRANCA")) + " )!";
    ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    GravandoPedido = permiteFechar = FechandoPedido = false;
    Abort();
  }
  permiteFechar = true;
  exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick() {
  if (B_FecharPedido->text() != "&Fechar") {
    ReabrirPedido();
    return;
  }
  FechandoPedido = true;
  ValidaPedidoMinimo();
  FecharPedido();
  if (Num(Pedido("FECHADO")) == 1) close();
  AtualizaBotaoFechar();
  atualizaSituacao();
}

void TF_DigitacaoPedidoDetalhe::FecharPedido() {
  data::Query& m = lista_.MainTable;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    if (!CheckBox1->isChecked()) m.FieldByName("DATA_ENTREGA").SetValue(Variant::Null());
    Grava();
    m.Edit();
    if (tabRemessaContaOrdem->isVisible() && Num(Pedido("CODIGO_CLIENTE_REMESSA")) <= 0) {
      ui::MessageDlg(
          "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. "
          "Por favor verifique.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    if (Q_Item_Pedido.IsEmpty()) AbreItens();
    if (Q_Item_Pedido.IsEmpty()) {
      ui::MessageDlg("Atenção! É Necessário informar os itens do pedido.", ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      Abort();
    }
    if (lista_.vExibirQtdeNegociadaMixProduto) {
      edtQuantidadePrevistaExit();
      double total = 0;
      for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next())
        total += Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
      if (Num(Pedido("QUANTIDADE_PREVISTA")) > total) {
        ui::MessageDlg(
            "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! "
            "Ajuste a Quantidade Prevista para realizar o Fechamento do Pedido!",
            ui::MsgDlgType::Error, {ui::ModalResult::Ok});
        Abort();
      }
      m.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(pedido::ArredondaDecimais(0, total));
    }
    const bool encomenda =
        Parametro("UTILIZA_PRODUCAO_ENCOMENDA") == 1 &&
        Num(conn_.SelectValue("SELECT SUM(PRODUTO_ENCOMENDA) FROM "
                              "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                              {Pedido("SEQUENCIAL_PEDIDO")})) > 0;
    pedido::FechaPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"), encomenda ? "PL" : "ES");
    Grava();
    m.Edit();
    m.FieldByName("FECHADO").SetAsFloat(1);
    btnCalcular->setEnabled(false);
    B_FecharPedido->setText(QString::fromStdString("&Reabrir"));
  }
  exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ReabrirPedido() {
  data::Query& m = lista_.MainTable;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    if (auto r = pedido::MotivoNaoReabrir(conn_, Pedido("SEQUENCIAL_PEDIDO"))) {
      ui::MessageDlg(r->Mensagem, r->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      Abort();
    }
    const bool distribuicao = pedido::PossuiPedidosDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"));
    pedido::ReabrePedido(conn_, Pedido("SEQUENCIAL_PEDIDO"), distribuicao);
    m.FieldByName("FECHADO").SetAsFloat(0);
    if (distribuicao) m.FieldByName("SITUACAO").SetAsString("A");
    btnCalcular->setEnabled(false);
  }
  B_FecharPedido->setText(QString::fromStdString("&Fechar"));
  exibeMensagem = true;
  atualizaSituacao();
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick() {
  if (Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) {
    ui::MessageDlg("É Necessário Selecionar um Cliente Para Solicitar Crédito",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Edits.at("DBEdit4")->setFocus();
    Abort();
  }
  TF_Solicita_Alteracao_Limite_Credito solicitacao(conn_);
  solicitacao.F_Detalhe->DadosCliente(Num(Pedido("CODIGO_CLIENTE")), "PD");
}

void TF_DigitacaoPedidoDetalhe::Poe(const char* campo, const Variant& valor) {
  data::Query& m = lista_.MainTable;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  m.FieldByName(campo).SetValue(valor);
}

bool TF_DigitacaoPedidoDetalhe::PedidoNovo() {
  return lista_.MainTable.State() == data::DataSetState::Insert;
}

void TF_DigitacaoPedidoDetalhe::Foca(const char* controle) {
  ui::DBEdit* e = Edits.at(controle);
  if (e->isVisible() && e->isEnabled()) e->setFocus();
}

void TF_DigitacaoPedidoDetalhe::CabecalhoCompleto() {
  if (!PedidoNovo() || !Agente_OK) return;
  // The field before the first one missing, in the header's order.
  const std::pair<bool, const char*> ordem[] = {{Cliente_OK, "DBEdit1"},
                                                {Secao_OK, "DBEdit4"},
                                                {Categoria_OK, "DBEdit9"},
                                                {TabelaPreco_OK, "DBEdit3"},
                                                {CondicaoPagamento_OK, "DBEdit5"},
                                                {EspeciePagamento_OK, "DBEdit6"},
                                                {NotaDevolucao_Ok, "DBEdit11"},
                                                {DataEntrega_OK, "RadiveDBDateTimeEdit1"},
                                                {QuantidadePrevista_OK, "edtQuantidadePrevista"}};
  for (const auto& [pronto, controle] : ordem)
    if (!pronto) {
      Foca(controle);
      return;
    }
  B_AdicionaClick();
}

void TF_DigitacaoPedidoDetalhe::DBEdit1Exit() {
  const Variant entidade = Pedido("CODIGO_ENTIDADE_REPRESENTANTE");
  const bool alterado = RegistroAlterado(&lista_.MainTable);
  if (Num(entidade) != 0 && alterado && !sair) {
    const auto representante = pedido::LeRepresentante(conn_, entidade);
    if (auto r = pedido::RepresentanteDoUsuario(
            conn_, pedido::DigitacaoPorEquipe(lista_.FiltroDigitacao()),
            representante ? representante->Codigo : Variant(), Pedido("SEQUENCIAL_REGIAO_VENDA"),
            Pedido("CODIGO_EQUIPE_VENDA"), UsuarioBanco(conn_))) {
      ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Foca("DBEdit1");
      Abort();
    }
  }
  const auto representante =
      Num(entidade) != 0 ? pedido::LeRepresentante(conn_, entidade) : std::nullopt;
  // The representative's columns follow a typed change only: leaving the field unchanged
  // leaves the order as it was read.
  if (representante && alterado) {
    Poe("CODIGO_REPRESENTANTE", representante->Codigo);
    Poe("NOME_FANTASIA_REPRESENTANTE", Variant(representante->Fantasia));
    Poe("FORMA_PEDIDO", Variant(representante->VendaPadrao));
    if (pedido::DigitacaoPorEquipe(lista_.FiltroDigitacao()) &&
        Pedido("CODIGO_EQUIPE_VENDA").IsNullOrEmpty()) {
      const std::string equipe =
          pedido::EquipeVendaRepresentante(conn_, representante->Codigo, UsuarioBanco(conn_));
      if (!equipe.empty()) Poe("CODIGO_EQUIPE_VENDA", Variant(equipe));
    }
  } else if (!representante && alterado) {
    for (const char* c : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
      Poe(c, Variant());
  }
  Visualiza_Descontos();
  Agente_OK = representante.has_value();
  if (representante && EntidadeAtiva(conn_, Num(representante->IdEntidade)) == 0) {
    ui::MessageDlg(
        "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

void TF_DigitacaoPedidoDetalhe::CarregaClienteRegiao() {
  const auto regiao = pedido::RegiaoDoCliente(conn_, Pedido("CODIGO_ENTIDADE_CLIENTE"));
  if (!regiao) {
    ui::MessageDlg(pedido::kClienteSemRegiao, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  Poe("SEQUENCIAL_REGIAO_VENDA", regiao->Sequencial);
  Poe("REGIAO_VENDA", Variant(regiao->Nome));
  const auto representantes = pedido::RepresentantesDoCliente(
      conn_, Pedido("CODIGO_ENTIDADE_CLIENTE"), regiao->Sequencial, UsuarioBanco(conn_));
  if (representantes.empty()) {
    ui::MessageDlg("Não existe Representante relacionado com este cliente!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit4");
    Abort();
  }
  if (representantes.size() == 1) {
    Poe("CODIGO_ENTIDADE_REPRESENTANTE", representantes[0]);
    DBEdit1Exit();
  }
}

void TF_DigitacaoPedidoDetalhe::PoeEspecie(const Variant& especie) {
  Poe("ID_ESPECIE_COBRANCA", especie);
  const auto e = pedido::EspeciePermitida(conn_, especie, Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
  Poe("DESCRICAO_ESPECIE_COBRANCA", e ? Variant(e->Descricao) : Variant());
  Poe("TIPO_ESPECIE_COBRANCA", e ? Variant(e->Tipo) : Variant());
  Poe("DESCR_VALOR_MIN_PARCELA", e ? Variant(e->MinimoParcela) : Variant());
}

void TF_DigitacaoPedidoDetalhe::CarregaCliente(bool alterado) {
  Poe("ID_ESPECIE_COBRANCA", Variant());
  const Variant cliente = Pedido("CODIGO_ENTIDADE_CLIENTE");
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ CODIGO_CLIENTE, RAZAO_SOCIAL, UF, ID_ENTIDADE, NVL(TEM_SECAO, 0), "
      "TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C");
  st->SetParam("C", ValorChave(cliente));
  st->Execute();
  const bool achou = st->Next();
  const Variant codigo = achou ? st->Value(0) : Variant();
  Poe("CODIGO_CLIENTE", codigo);
  Poe("NOME_CLIENTE", achou ? st->Value(1) : Variant());
  Poe("UF_CLIENTE", achou ? st->Value(2) : Variant());
  Poe("ID_ENTIDADE_CLIENTE", achou ? st->Value(3) : Variant());
  const bool secoes = achou && st->AsFloat(4) > 0;
  const bool porDia = achou && st->AsString(5) == "D";
  st->Close();
  PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), Txt(Pedido("UF_CLIENTE")) == "EX");
  if (!achou) return;
  Label20->setText(QString::fromStdString(porDia ? "Limite p/ Dia" : "Limite p/ Pedido"));
  Cliente_OK = true;
  // Region: kept for the same customer, else the customer's.
  if (!(Num(Pedido("SEQUENCIAL_REGIAO_VENDA")) > 0 && vcodClienteAntigo == vcodClienteNovo)) {
    const auto regiao = pedido::RegiaoDoCliente(conn_, codigo);
    if (!regiao) {
      ui::MessageDlg(pedido::kClienteSemRegiao, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    }
    Poe("SEQUENCIAL_REGIAO_VENDA", regiao->Sequencial);
    Poe("REGIAO_VENDA", Variant(regiao->Nome));
  }
  // Category.
  if (Pedido("SEQUENCIAL_CATEGORIA_PEDIDO").IsNullOrEmpty() || alterado) {
    const bool semCategoria = Pedido("SEQUENCIAL_CATEGORIA_PEDIDO").IsNullOrEmpty();
    const auto categoria = pedido::CategoriaPadrao(
        pedido::CategoriasDoFiltro(conn_, static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")),
                                   Pedido("CODIGO_REPRESENTANTE"), codigo));
    if (categoria && (PedidoNovo() || semCategoria)) {
      Poe("SEQUENCIAL_CATEGORIA_PEDIDO", categoria->Codigo);
      Poe("DESCRICAO_CATEGORIA", Variant(categoria->Descricao));
      DBEdit3Exit();
    }
  }
  Categoria_OK = Num(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")) != 0;
  // Price table, for a customer without commercial sections.
  if (!secoes) {
    Secao_OK = true;
    if (Txt(Pedido("NUMERO_TABELA")).empty() || alterado) {
      const bool descentralizada = Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1;
      auto tabelas =
          pedido::TabelasDoCliente(conn_, codigo, Pedido("CODIGO_EMPRESA"), descentralizada);
      bool unica = tabelas.size() == 1;
      if (tabelas.empty()) {
        tabelas = pedido::TabelasDoRepresentante(conn_, Pedido("CODIGO_REPRESENTANTE"),
                                                 Pedido("CODIGO_EMPRESA"), descentralizada);
        unica = tabelas.size() == 1;
        if (!unica) tabelas.clear();
      }
      if (!tabelas.empty()) {
        const pedido::Tabela& t = tabelas.front();
        Poe("SEQUENCIAL_TABELA_PRECO", t.Sequencial);
        Poe("NUMERO_TABELA", Variant(t.Numero));
        Poe("DESCRICAO_TABELA_PRECO", Variant(t.Descricao));
        Poe("TIPO_QTDE_NEGOCIADA", Variant(t.TipoQtdeNegociada));
        Poe("VARIACAO_UNIDADE_VENDIDA", t.VariacaoUnidadeVendida);
        TabelaPreco_OK = true;
        lista_.vExibirQtdeNegociadaMixProduto =
            t.TipoQtdeNegociada == "P" && Num(t.VariacaoUnidadeVendida) == 1;
        lista_.vQtdeNegociadaPorItem =
            t.TipoQtdeNegociada == "I" && Num(t.VariacaoUnidadeVendida) == 1;
      }
    }
  }
  // Payment condition.
  if (Pedido("CODIGO_CONDICAO_PAGAMENTO").IsNullOrEmpty() || alterado) {
    bool unica = false;
    if (const auto condicao = pedido::CondicaoPadrao(conn_, codigo, Pedido("CODIGO_EMPRESA"),
                                                     Txt(Pedido("NUMERO_TABELA")), unica)) {
      Poe("CODIGO_CONDICAO_PAGAMENTO", Variant(condicao->Codigo));
      Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant(condicao->Descricao));
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", condicao->Sequencial);
      CondicaoPagamento_OK = unica;
    }
  }
  // Charge kind: the customer's single one allowed with the condition, its default, the
  // representative's single one, or the one the system proposes.
  const Variant condicao = Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO");
  const pedido::EspeciesCliente proprias = pedido::EspeciesDoCliente(conn_, codigo, condicao);
  especie_pagamento_cliente = proprias.Quantidade;
  Variant especie;
  if (proprias.Quantidade == 1 || proprias.Padroes == 1) {
    especie = proprias.Primeira;
    EspeciePagamento_OK = proprias.Quantidade == 1;
  } else if (proprias.Quantidade == 0 && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) {
    especie = Variant(pedido::BuscaEspecieCobrancaPadrao(
        conn_, Pedido("CODIGO_EMPRESA"), codigo, Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"), condicao,
        Parametro("ID_ESPECIE_COBRANCA_PADRAO")));
    EspeciePagamento_OK = Num(especie) != 0;
  } else {
    especie = pedido::EspecieUnicaRepresentante(conn_, Pedido("CODIGO_REPRESENTANTE"));
    EspeciePagamento_OK = proprias.Quantidade == 0 && !especie.IsNullOrEmpty();
  }
  if (Num(especie) != 0) PoeEspecie(especie);
  // The customer's address.
  if (auto r = pedido::VerificaEnderecoCliente(conn_, codigo)) {
    ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit() {
  data::Query& m = lista_.MainTable;
  if (Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse) {
      Poe("CODIGO_CLIENTE", Variant());
      Poe("NOME_CLIENTE", Variant());
      Poe("UF_CLIENTE", Variant());
      Poe("ID_ENTIDADE_CLIENTE", Variant(0.0));
    }
    return;
  }
  const bool alterado = RegistroAlterado(&m);
  if (Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty() && alterado && !sair)
    CarregaClienteRegiao();
  vcodClienteNovo = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
  if (!Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty() && alterado) {
    const bool porEquipe = pedido::DigitacaoPorEquipe(lista_.FiltroDigitacao());
    if (auto r = pedido::ClienteDoRepresentante(
            conn_, porEquipe, Pedido("CODIGO_ENTIDADE_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"),
            Pedido("SEQUENCIAL_REGIAO_VENDA"), vcodClienteAntigo == vcodClienteNovo)) {
      ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      if (!porEquipe) Poe("CODIGO_ENTIDADE_CLIENTE", Variant());
      Foca("DBEdit4");
      Abort();
    }
    if (!sair) CarregaCliente(alterado);
  }
  Visualiza_Descontos();
  if (vcodClienteAntigo != vcodClienteNovo) vExecutouAtualizacaoLimiteCredCliente = false;
  vcodClienteAntigo = vcodClienteNovo;
  AtualizaCreditoCliente();
  if (Cliente_OK && EntidadeAtiva(conn_, Num(Pedido("ID_ENTIDADE_CLIENTE"))) == 0) {
    ui::MessageDlg(
        "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit() {
  data::Query& m = lista_.MainTable;
  const Variant categoria = Pedido("SEQUENCIAL_CATEGORIA_PEDIDO");
  if (categoria.IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse) Poe("DESCRICAO_CATEGORIA", Variant());
    return;
  }
  if (Num(categoria) == 0 || !RegistroAlterado(&m)) return;
  Poe("DESCRICAO_CATEGORIA",
      conn_.SelectValue("SELECT DESCRICAO FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                        "SEQUENCIAL_CATEGORIA_PEDIDO = :C AND ATIVA = 1",
                        {ValorChave(categoria)}));
  const auto achadas = pedido::CategoriasDoFiltro(
      conn_, static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")), Pedido("CODIGO_REPRESENTANTE"),
      Pedido("CODIGO_CLIENTE"), categoria);
  Categoria_OK = !achadas.empty();
  AtualizaCreditoCliente();
  if (achadas.empty()) {
    ui::MessageDlg(pedido::kCategoriaNaoLocalizada, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit3");
    Abort();
  }
  NotaDevolucao_Ok = achadas.front().FaturamentoProdutoFalta == 1
                         ? !Pedido("NOTA_DEVOLUCAO").IsNullOrEmpty()
                         : true;
  if (achadas.front().FaturamentoProdutoFalta != 1) Poe("NOTA_DEVOLUCAO", Variant());
  if (Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 1)
    PoeEspecie(Variant(pedido::BuscaEspecieCobrancaPadrao(
        conn_, Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"), categoria,
        Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Parametro("ID_ESPECIE_COBRANCA_PADRAO"))));
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit() {
  data::Query& m = lista_.MainTable;
  const std::string codigo = Txt(Pedido("CODIGO_CONDICAO_PAGAMENTO"));
  if (codigo.empty()) {
    if (m.State() != data::DataSetState::Browse) {
      Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant());
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", Variant());
    }
    return;
  }
  if (!RegistroAlterado(&m)) return;
  const pedido::CondicaoDigitada r =
      pedido::ValidaCondicaoPagamento(conn_, codigo, Pedido("CODIGO_CLIENTE"),
                                      Pedido("CODIGO_EMPRESA"), Txt(Pedido("NUMERO_TABELA")));
  if (!r.Altera) return;
  Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant(r.Valor.Descricao));
  Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", r.Valor.Sequencial);
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem,
                   r.Motivo->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Foca("DBEdit6");
    Abort();
  }
  CondicaoPagamento_OK = true;
  CabecalhoCompleto();
  Visualiza_Descontos();
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit() {
  data::Query& m = lista_.MainTable;
  const Variant especie = Pedido("ID_ESPECIE_COBRANCA");
  if (especie.IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse)
      for (const char* c :
           {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
        Poe(c, Variant());
    return;
  }
  if (Num(especie) == 0 || !RegistroAlterado(&m)) return;
  const pedido::EspecieDigitada r = pedido::ValidaEspecieCobranca(
      conn_, especie, Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
      Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0, especie_pagamento_cliente,
      Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"));
  if (r.Valor) {
    Poe("DESCRICAO_ESPECIE_COBRANCA", Variant(r.Valor->Descricao));
    Poe("TIPO_ESPECIE_COBRANCA", Variant(r.Valor->Tipo));
    Poe("DESCR_VALOR_MIN_PARCELA", Variant(r.Valor->MinimoParcela));
  } else if (Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")) > 0) {
    Poe("DESCRICAO_ESPECIE_COBRANCA", Variant());
    Poe("DESCR_VALOR_MIN_PARCELA", Variant());
  }
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit11");
    Abort();
  }
  EspeciePagamento_OK = true;
  CabecalhoCompleto();
  if (CheckBox1->isVisible() && CheckBox1->isEnabled()) CheckBox1->setFocus();
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar() {
  vIndiceDolar = 0;
  if (Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) != 5860) return;
  if (const auto indice =
          pedido::IndiceDaTabela(conn_, Txt(Pedido("NUMERO_TABELA")), Pedido("CODIGO_EMPRESA")))
    vIndiceDolar = indice->Codigo;
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit() {
  data::Query& m = lista_.MainTable;
  const std::string numero = Txt(Pedido("NUMERO_TABELA"));
  if (numero.empty()) {
    if (m.State() != data::DataSetState::Browse) Poe("DESCRICAO_TABELA_PRECO", Variant());
    return;
  }
  if (numero == "0" || !RegistroAlterado(&m)) return;
  const pedido::TabelaDigitada r = pedido::ValidaTabelaPreco(
      conn_, numero, Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"),
      Pedido("CODIGO_EMPRESA"), Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1);
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit5");
    Abort();
  }
  const pedido::Tabela& t = *r.Valor;
  lista_.vExibirQtdeNegociadaMixProduto =
      t.TipoQtdeNegociada == "P" && Num(t.VariacaoUnidadeVendida) == 1;
  lista_.vQtdeNegociadaPorItem = t.TipoQtdeNegociada == "I" && Num(t.VariacaoUnidadeVendida) == 1;
  Poe("SEQUENCIAL_TABELA_PRECO", t.Sequencial);
  Poe("TIPO_PRECO", Variant(r.TipoPreco));
  Poe("VARIACAO_UNIDADE_VENDIDA", t.VariacaoUnidadeVendida);
  Poe("TIPO_QTDE_NEGOCIADA", Variant(t.TipoQtdeNegociada));
  std::string descricao = t.Descricao;
  if (Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860) {
    const auto indice = pedido::IndiceDaTabela(conn_, numero, Pedido("CODIGO_EMPRESA"));
    vIndiceDolar = indice ? indice->Codigo : 0;
    if (indice) descricao += " - " + indice->Descricao;
  }
  Poe("DESCRICAO_TABELA_PRECO", Variant(descricao));
  TabelaPreco_OK = true;
  AtualizaBotaoFechar();
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit() {
  if (Pedido("ID_SECAO_COMERCIAL").IsNullOrEmpty() || !RegistroAlterado(&lista_.MainTable)) return;
  const auto secao =
      pedido::SecaoDoCliente(conn_, Pedido("CODIGO_CLIENTE"), Pedido("ID_SECAO_COMERCIAL"));
  if (!secao) return;
  Poe("DESCRICAO_SECAO_COMERCIAL", Variant(secao->Descricao));
  Poe("SEQUENCIAL_TABELA_PRECO", secao->TabelaPreco.Sequencial);
  Poe("NUMERO_TABELA", Variant(secao->TabelaPreco.Numero));
  Poe("DESCRICAO_TABELA_PRECO", Variant(secao->TabelaPreco.Descricao));
  Secao_OK = TabelaPreco_OK = true;
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos() {
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ NVL(R.DESCONTO_PROMOCIONAL, 0), NVL(R.DESCONTO_CONCEDIDO, 0), "
      "NVL(R.DESCONTO_ESPECIAL, 0), NVL(C.PERMITIR_DESCONTO_ESPECIAL, 0) FROM KAPRO_FIN.CLIENTE C, "
      "KAPRO_FIN.REPRESENTANTE R WHERE C.CODIGO_CLIENTE = :C AND R.CODIGO_REPRESENTANTE = :R");
  st->SetParam("C", ValorChave(Pedido("CODIGO_CLIENTE")));
  st->SetParam("R", ValorChave(Pedido("CODIGO_REPRESENTANTE")));
  st->Execute();
  const bool linha = st->Next();
  const bool promocional = linha && st->AsFloat(0) == 1;
  const bool financeiro = linha && st->AsFloat(1) == 1;
  const bool especial = linha && st->AsFloat(2) == 1 && st->AsFloat(3) == 1;
  st->Close();
  const int aba = PageControl1->indexOf(TabSheet1);
  PageControl1->setTabVisible(aba, promocional || financeiro || especial);
  if (!PageControl1->isTabVisible(aba)) return;
  // A discount the representative may not grant is hidden and, unless the order is billed,
  // cleared.
  const bool podeGravar = Txt(Pedido("SITUACAO")) != "F";
  const struct {
    bool concedido;
    const char *edit, *legenda, *sinal, *coluna;
  } descontos[] = {{promocional, "DBEdit2", "Label14", "Label19", "DESCONTO_PROMOCIONAL"},
                   {especial, "DBEdit7", "Label15", "Label21", "DESCONTO_ESPECIAL"},
                   {financeiro, "DBEdit8", "Label16", "Label22", "DESCONTO_DUPLICATA"}};
  for (const auto& d : descontos) {
    Edits.at(d.edit)->setVisible(d.concedido);
    for (const char* nome : {d.legenda, d.sinal})
      if (auto* l = TabSheet1->findChild<QWidget*>(nome)) l->setVisible(d.concedido);
    if (!d.concedido && podeGravar && Num(Pedido(d.coluna)) != 0) Poe(d.coluna, Variant(0.0));
  }
}

void VinculaFormsPedido() {}

namespace {

// Opened as the order list opens it: to change the order on which it stands, or, with key 0,
// for a new order.
const RegistraForm kRegistro("TF_DigitacaoPedidoDetalhe", {"SEQUENCIAL_PEDIDO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               const double chave =
                                   ArgumentoNumero(argumentos, "SEQUENCIAL_PEDIDO");
                               TF_DigitacaoPedido lista(conn);
                               lista.AbrePedido(chave);
                               if (chave == 0) {
                                 lista.novo = true;
                                 TF_DigitacaoPedidoDetalhe detalhe(conn, lista);
                                 detalhe.NovoRegistro(lista.MainTable);
                                 return;
                               }
                               if (lista.MainTable.IsEmpty())
                                 throw Exception("no sales order " + FormatFloat("0", chave));
                               lista.altera = true;
                               TF_DigitacaoPedidoDetalhe detalhe(conn, lista);
                               detalhe.AlteraRegistro(lista.MainTable);
                             });

}  // namespace

}  // namespace kapro
