/*
 * Shows, for one company and day, how much of each product was allotted to a sales region or team,
 * how much was sold and what is left, and prints the same rows. The company's filter parameter,
 * read when the form is shown, decides between the region query and the team query; the grid and
 * the report then both use the chosen one. Printing therefore depends on the form having been
 * shown first. With a parameter other than "R" or "E" no query is opened and no report is made.
 */
#include "sales/lista/U_DigitacaoPedidoConsultaSaldo.h"

#include <QHeaderView>
#include <cmath>

#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/layout.h"
#include "sales/lista/lista_pedidos.h"

namespace kapro {

namespace {

// The share of each product of the day's allotment: for a region or a team.
std::string SqlConsulta(bool porEquipe) {
  // The two variants differ in this column's alias, EQUIPE_VENDA or REGIAO_VENDA, and the report
  // header must ask for the matching one. The other aliases are the same, so one grid layout
  // serves both.
  const std::string nome =
      porEquipe ? "EV.CODIGO_EQUIPE_VENDA || ' - ' || EV.DESCRICAO EQUIPE_VENDA"
                : "TO_CHAR(RV.SEQUENCIAL_REGIAO_VENDA, '000') || ' - ' || RV.NOME REGIAO_VENDA";
  // The team code is compared as text, so a search text that is not a number finds no rows instead
  // of failing in a conversion. The region is compared as a number. The inner joins keep only
  // products that have a share for that team or region.
  const std::string juncao =
      porEquipe ? "INNER JOIN KAPRO_VEN.DISPONIBILIDADE_EQUIPE_VENDA Q ON "
                  "Q.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO INNER JOIN "
                  "KAPRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = Q.ID_EQUIPE_VENDA AND "
                  "TO_CHAR(EV.CODIGO_EQUIPE_VENDA) = :CODIGO_EQUIPE_VENDA "
                : "INNER JOIN KAPRO_VEN.DISPONIBILIDADE_REGIAO Q ON Q.ID_DISPONIBILIDADE_PRODUTO = "
                  "DP.ID_DISPONIBILIDADE_PRODUTO AND Q.SEQUENCIAL_REGIAO_VENDA = :REGIAO_VENDA "
                  "INNER JOIN KAPRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = "
                  "Q.SEQUENCIAL_REGIAO_VENDA ";
  // Missing reallocated or sold quantities count as 0. With 100 initial, 20 reallocated and 30
  // sold, ESTOQUE is 120 and DISPONIVEL 90. Shares with a null or zero initial quantity are left
  // out, whatever was reallocated. TRUNC on both sides matches the day and ignores the time. USER
  // repeats the database user on each row for the report's footer.
  return "SELECT USER USUARIO, DV.DATA, " + nome +
         ", SUBSTR(TO_CHAR(P.CODIGO_PRODUTO, '000000') || '-' || SUBSTR(P.NOME, 1, 200), 1, 210) "
         "DESCRICAO_PRODUTO, NVL(Q.QUANTIDADE_INICIAL, 0) + NVL(Q.QUANTIDADE_REALOCADA, 0) "
         "ESTOQUE, NVL(Q.VENDIDO, 0) VENDIDOS, NVL(Q.QUANTIDADE_INICIAL, 0) + "
         "NVL(Q.QUANTIDADE_REALOCADA, 0) - NVL(Q.VENDIDO, 0) DISPONIVEL FROM "
         "KAPRO_VEN.DISPONIBILIDADE_VENDA DV INNER JOIN KAPRO_VEN.DISPONIBILIDADE_PRODUTO DP ON "
         "DP.ID_DISPONIBILIDADE_VENDA = DV.ID_DISPONIBILIDADE_VENDA INNER JOIN KAPRO_VEN.PRODUTO "
         "P ON P.CODIGO_PRODUTO = DP.CODIGO_PRODUTO " +
         juncao +
         "WHERE DV.CODIGO_EMPRESA = :CODIGO_EMPRESA AND TRUNC(DV.DATA) = TRUNC(:DATA) AND "
         "Q.QUANTIDADE_INICIAL > 0 ORDER BY P.NOME";
}

// "Saldo Estoque": one line a product, lines alternately grey and white.
class TRelatorioSaldo : public TF_Relatorio_Default5 {
 public:
  TRelatorioSaldo(data::DataSet& consulta, bool porEquipe, std::function<std::string()> logotipo)
      : TF_Relatorio_Default5(std::move(logotipo)), linhas_(consulta) {
    using print::ReportItem;
    Title = "Saldo Estoque";
    SetTitulo("Saldo Estoque");
    marginLeft = marginRight = marginTop = marginBottom = 6.35;
    const double w = BandWidth();
    QRLabel1().rect.setWidth(w - QRLabel1().rect.left());
    // Moves the right-hand footer items by the difference between the band's width and 190: a band
    // 197 wide shifts them 7 to the right.
    for (const char* nome : kRodapeDireita) pageFooter.Item(nome).rect.translate(w - 190, 0);
    const print::ReportFont rotulo{"DejaVu Sans", 9, true};
    const print::ReportFont texto{"DejaVu Sans", 9};
    // The added header line starts at 23 and is 5 high, so it ends at 28, inside this height.
    pageHeader.height = 30;
    pageHeader.items.push_back(ReportItem::Label(
        "lbRegiao", porEquipe ? "Equipe de Venda:" : "Região de Venda:", QRectF(0, 23, 32, 5),
        rotulo));
    pageHeader.items.push_back(ReportItem::Field(
        "ppRegiao", porEquipe ? "EQUIPE_VENDA" : "REGIAO_VENDA", QRectF(32, 23, 110, 5), texto));
    pageHeader.items.push_back(
        ReportItem::Label("lbData", "Data:", QRectF(145, 23, 12, 5), rotulo));
    ReportItem dia = ReportItem::Field("ppData", "DATA", QRectF(157, 23, 30, 5), texto);
    dia.format = "dd/mm/yyyy";
    pageHeader.items.push_back(dia);
    // The base class gets the address of a member, so the rows live as long as the report, which
    // must not be moved or copied while in use.
    SetRows(&linhas_);
    const Coluna colunas[] = {{"Produto", "DESCRICAO_PRODUTO", 0, false},
                              {"Alocado", "ESTOQUE", 28, true},
                              {"Vendido", "VENDIDOS", 28, true},
                              {"Saldo para Venda", "DISPONIVEL", 32, true}};
    Colunas(colunas, "###,###,##0.000");
    detail.alternateColor = QColor(219, 219, 219);
    pageFooter.Item("QRLabel4").text = "KAPRO - Sistemas Corporativos - RB";
    pageFooter.Item("QRLabel6").text = "Pag.:";
    pageFooter.height = 14;
    pageFooter.items.push_back(
        ReportItem::Label("lbUsuario", "Usuário:", QRectF(0, 8, 18, 5), {"DejaVu Sans", 9}));
    pageFooter.items.push_back(
        ReportItem::Field("ppUsuario", "USUARIO", QRectF(18, 8, 60, 5), {"DejaVu Sans", 9}));
  }

 private:
  print::DataSetRows linhas_;
};

}  // namespace

TF_DigitacaoPedidoConsultaSaldo::TF_DigitacaoPedidoConsultaSaldo(db::Connection& conn,
                                                                 double empresa, TDateTime data,
                                                                 std::string regVenda,
                                                                 std::string eqpVenda,
                                                                 QWidget* owner)
    : TF_Single_Form5(owner),
      Q_ConsultaEstoqueR(&conn),
      Q_ConsultaEstoqueE(&conn),
      conn_(conn),
      empresa_(empresa),
      data_(data),
      regVenda_(std::move(regVenda)),
      eqpVenda_(std::move(eqpVenda)) {
  setObjectName("F_DigitacaoPedidoConsultaSaldo");
  SetCaption("Consulta Saldo Estoque");
  // Both queries get their text here because the filter kind is not known until the form is shown.
  Q_ConsultaEstoqueR.SQL.SetText(SqlConsulta(false));
  Q_ConsultaEstoqueE.SQL.SetText(SqlConsulta(true));
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "&Imprime", "Imprimir");
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetDataSource(&DS_Consulta);
  DBGrid1->SetReadOnly(true);
  std::vector<ui::GridColumn> colunas = {
      ui::GridColumn::Of("colProduto", "DESCRICAO_PRODUTO", "Descrição Produto"),
      ui::GridColumn::Of("colAlocado", "ESTOQUE", "Alocado "),
      ui::GridColumn::Of("colVendidos", "VENDIDOS", "Vendidos"),
      ui::GridColumn::Of("colSaldo", "DISPONIVEL", "Saldo p/ Venda")};
  colunas[0].Width = 380;
  // Starts at 1 because column 0 holds the product's text; the other three are quantities.
  for (size_t i = 1; i < colunas.size(); ++i) colunas[i].DisplayFormat = "###,###,##0.000";
  DBGrid1->SetColumns(colunas);
  QFont negrito = DBGrid1->horizontalHeader()->font();
  negrito.setBold(true);
  DBGrid1->horizontalHeader()->setFont(negrito);
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  resize(760, 440);
  BindSingleFormEvents(this);
}

TF_DigitacaoPedidoConsultaSaldo::~TF_DigitacaoPedidoConsultaSaldo() {
  // Done in the destructor's body, while the queries and the data source the grid uses still
  // exist; members are destroyed only after it.
  DestroyControls();
}

void TF_DigitacaoPedidoConsultaSaldo::FormShow() {
  const Variant filtro = BuscaValorCampo(conn_, "KAPRO_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO",
                                         "CODIGO_EMPRESA", "", Variant(empresa_));
  // A null or empty parameter becomes empty text, which matches neither kind below.
  vFiltro_digitacao_pedido = filtro.IsNullOrEmpty() ? "" : filtro.AsString();
  data::Query* q = nullptr;
  if (vFiltro_digitacao_pedido == "R") {
    q = &Q_ConsultaEstoqueR;
    // Closed before its parameters change, so that showing the form again runs the query with the
    // new values.
    q->Close();
    q->ParamByName("REGIAO_VENDA").SetAsFloat(lista_pedidos::RegiaoVendaPesquisa(regVenda_));
  } else if (vFiltro_digitacao_pedido == "E") {
    q = &Q_ConsultaEstoqueE;
    q->Close();
    q->ParamByName("CODIGO_EQUIPE_VENDA").SetAsString(eqpVenda_);
  }
  // For another filter kind the grid is left without new data and no error is shown.
  if (q == nullptr) return;
  q->ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa_);
  q->ParamByName("DATA").SetAsDateTime(data_);
  q->Open();
  DS_Consulta.SetDataSet(q);
}

std::unique_ptr<print::BandReport> TF_DigitacaoPedidoConsultaSaldo::Relatorio() {
  // Uses the filter kind stored by FormShow, so the report reads the same query that was opened
  // for the grid. The logo callback captures this form, so the report must not outlive it.
  if (vFiltro_digitacao_pedido != "R" && vFiltro_digitacao_pedido != "E") return nullptr;
  const bool porEquipe = vFiltro_digitacao_pedido == "E";
  return std::make_unique<TRelatorioSaldo>(porEquipe ? Q_ConsultaEstoqueE : Q_ConsultaEstoqueR,
                                           porEquipe, [this] { return LogotipoEmpresa(conn_); });
}

void TF_DigitacaoPedidoConsultaSaldo::SpeedButton1Click() {
  // Declared before the preview, so it is destroyed after it and stays valid as long as the
  // preview can refer to it.
  std::unique_ptr<print::BandReport> relatorio = Relatorio();
  if (!relatorio) return;
  TF_Preview F_Preview(this);
  F_Preview.Execute(*relatorio);
}

void VinculaFormsConsultaSaldo() {}

namespace {

// Opened as the order list's "Est&oque" opens it: the list's company, day and search texts.
const RegistraForm kRegistro("TF_DigitacaoPedidoConsultaSaldo",
                             {"CODIGO_EMPRESA", "DATA", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The default applies only when the key is absent; a key given with
                               // empty text stays empty. "0" is also what the order list passes
                               // when its search is not by region or team.
                               const auto texto = [&](const char* chave, const char* padrao) {
                                 const auto it = argumentos.find(chave);
                                 return it == argumentos.end() ? std::string(padrao) : it->second;
                               };
                               // An absent date and an empty one are treated alike: both fall back
                               // to DataServidor.
                               const std::string data = texto("DATA", "");
                               TF_DigitacaoPedidoConsultaSaldo dialogo(
                                   conn, ArgumentoNumero(argumentos, "CODIGO_EMPRESA"),
                                   data.empty() ? DataServidor(conn) : StrToDate(data),
                                   texto("REGIAO_VENDA", "0"), texto("CODIGO_EQUIPE_VENDA", "0"));
                               dialogo.ShowModal();
                             });

}  // namespace

}  // namespace kapro
