/*
 * Runs the list of standalone outgoing invoices: it filters by company, period and situation,
 * checks and numbers a row on save, and starts cancelling, releasing and deleting. The detail form
 * works on the same query, so the rules sit in that query's event handlers. BeforeOpen rebuilds
 * the situation letters and binds the parameters from the filter controls, so a changed filter
 * takes effect on the next close and open. AfterInsert fills the defaults; BeforePost refuses the
 * row or completes it, taking the number last. FormShow must run before the list is used, as it
 * loads the companies and the default period. The registrations at the end open these forms from
 * named arguments.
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

// The list: the company's standalone invoices of the period in the situations listed under key
// 0 of KAPRO.CLAUSULA_IN. An invoice whose currency has no index row is not listed.
const char* const kSqlNotaSaida = R"(SELECT * FROM (SELECT /*PRG# 4480*/ NS.*,
 CASE WHEN NS.SITUACAO IS NOT NULL THEN NS.SITUACAO
      WHEN EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA D
                   WHERE D.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) THEN 'D'
      ELSE 'P' END SITUACAO_NOTA,
 SUBSTR(CASE WHEN NF.SITUACAO IS NOT NULL AND NVL(NF.EMITENTE, 0) = 0
             THEN KAPRO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO, 'NF')
             ELSE KAPRO_NFE.DESCRICAO_SITUACAO(NS.SITUACAO, 'NS') END, 1, 255) DESC_SITUACAO,
 CL.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CL.CGC CGC_CLIENTE, CL.UF ESTADO_CLIENTE,
 CL.UF UF_CLIENTE_FORNECEDOR, CP.OPERACAO, CP.DESCRICAO DESCRICAO_CATEGORIA,
 CP.NOTA_COMPLEMENTO, CP.NFE_PRODUTOR_RURAL, I.DESCRICAO DESCRICAO_INDICE,
 E.UF UF_EMPRESA, 0 INCIDE_ISS, E.RAMO_ATIVIDADE, 0 TRANSFERENCIA,
 NVL(NS.ID_CUPOM, 0) NOTA_PDV, CO.CODIGO_CONDICAO_PAGAMENTO,
 CO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, NFR.NUMERO_DOCUMENTO NUMERO_NOTA_REFERENCIADA,
 NFR.ESPECIE ESPECIE_REFERENCIADA, NFR.SERIE SERIE_REFERENCIADA,
 NFR.DATA_EMISSAO DATA_EMISSAO_REFERENCIADA, EQ.CODIGO_PDV, EQ.NOME NOME_PDV,
 TR.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, ESC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,
 PDD.NUMERO_PEDIDO, PDD.DATA_EMISSAO EMISSAO_PEDIDO, PRT.DESCRICAO DESC_PORTO,
 ATV.DESCRICAO DESCRICAO_COD_ATIVIDADE, VPR.DESCRICAO
FROM KAPRO_MAT.NOTA_SAIDA NS
INNER JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = NS.CODIGO_INDICE
INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
LEFT JOIN KAPRO_NFE.NOTA_FISCAL NFR ON NFR.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL_REFERENCIA
LEFT JOIN KAPRO_FIN.PDV EQ ON EQ.SEQUENCIAL_PDV = NS.SEQUENCIAL_PDV
LEFT JOIN KAPRO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = NS.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA ESC ON ESC.ID_ESPECIE_COBRANCA = NS.ID_ESPECIE_COBRANCA
LEFT JOIN KAPRO_VEN.PEDIDO PDD ON PDD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_VEN.PORTO PRT ON PRT.SEQUENCIAL_PORTO = NS.SEQUENCIAL_PORTO
LEFT JOIN KAPRO_MAT.CODIGO_ATIVIDADE ATV ON ATV.CODIGO_ATIVIDADE = NS.CODIGO_ATIVIDADE_SERVICO
LEFT JOIN KAPRO_VEN.V_PROPRIEDADE_RURAL VPR
  ON VPR.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL
LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP
  ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CO
  ON CO.SEQUENCIAL_CONDICAO_PAGAMENTO = NS.SEQUENCIAL_CONDICAO_PAGAMENTO
WHERE NS.ORIGEM = 'M' AND NS.CODIGO_EMPRESA = :CODIGO_EMPRESA
  AND NS.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL) NOTAS
WHERE SITUACAO_NOTA IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY DATA_EMISSAO DESC, NOTA_SAIDA DESC)";

// The columns the list writes (its update object names every one).
const char* const kColunas[] = {"SEQUENCIAL_NOTA_SAIDA",
                                "NOTA_SAIDA",
                                "ESPECIE",
                                "SERIE",
                                "CODIGO_EMPRESA",
                                "CODIGO_EMPRESA_ORIGEM",
                                "SEQUENCIAL_LANCAMENTO",
                                "SEQUENCIAL_DISPLAY",
                                "SEQUENCIAL_TIPO_TRANSFERENCIA",
                                "NUMERO_LIVROS",
                                "CODIGO_CLIENTE",
                                "CODIGO_FORNECEDOR",
                                "ID_PROPRIEDADE_RURAL",
                                "UF",
                                "SEQUENCIAL_CATEGORIA_PEDIDO",
                                "SEQUENCIAL_PEDIDO",
                                "SEQUENCIAL_ROMANEIO",
                                "DATA_EMISSAO",
                                "DATA_SAIDA",
                                "TOTAL_PRODUTOS",
                                "VALOR_TOTAL",
                                "DESCONTO",
                                "DESCONTO_VALOR",
                                "FRETE",
                                "ALIQUOTA_FRETE",
                                "DESPESAS_ACESSORIAS",
                                "VALOR_IPI",
                                "CODIGO_INDICE",
                                "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                "ID_ESPECIE_COBRANCA",
                                "PRORROGACAO_VENCIMENTO",
                                "OBSERVACOES",
                                "OBSERVACOES_CORPO",
                                "OBSERVACOES_ADICIONAIS",
                                "OBSERVACOES_LIVROS_FISCAIS",
                                "SEQUENCIAL_TRANSPORTADORA",
                                "TIPO_FRETE",
                                "PLACA_VEICULO",
                                "UF_PLACA",
                                "QUANTIDADE_VOLUMES",
                                "ESPECIE_VOLUMES",
                                "MARCA",
                                "PESO_LIQUIDO",
                                "PESO_BRUTO",
                                "ID_PESAGEM",
                                "SEQUENCIAL_PORTO",
                                "SITUACAO",
                                "ORIGEM",
                                "NOTA_MANUAL",
                                "SELO_FISCAL",
                                "NUMERO_COMPLEMENTO",
                                "ID_NOTA_FISCAL_REFERENCIA",
                                "FINALIDADE_EMISSAO",
                                "SEQUENCIAL_PDV",
                                "NUMERO_CUPOM_FISCAL",
                                "DATA_EMISSAO_CUPOM_FISCAL",
                                "CHAVE_ACESSO_NFE",
                                "CODIGO_ATIVIDADE_SERVICO",
                                "DATA_CANCELAMENTO",
                                "USUARIO_CANCELAMENTO"};

// Stored as 0 when empty.
bool ZeroQuandoVazio(const std::string& coluna) {
  // The comparison is exact, so a name here must be spelled as in kColunas; for any other column
  // the answer is false.
  return coluna == "VALOR_IPI" || coluna == "PRORROGACAO_VENCIMENTO";
}

// A column the colours read, not shown.
ui::GridColumn Oculta(const char* campo) {
  // The grid name is "col" plus the field, so SITUACAO_NOTA becomes colSITUACAO_NOTA, the name the
  // colour callback looks up in the constructor. Changing the prefix here alone would leave that
  // lookup without its column.
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo);
  c.Visible = false;
  return c;
}

// Filter boxes: letter, caption, colour of their rows.
struct Situacao {
  // Must be one of the letters the list query yields as SITUACAO_NOTA: it is written to
  // KAPRO.CLAUSULA_IN to filter the rows and compared with the row's letter to colour them.
  const char* letra;
  // Object name given to the check box, not a text the clerk sees.
  const char* nome;
  const char* legenda;
  // Used twice, in the check box's style sheet and as the text colour of the rows, so the boxes
  // double as the legend of the grid.
  const char* cor;
};

// The order is part of the contract. The constructor hands the check boxes to their members by
// position, BeforeOpen pairs its own array of boxes with the same indexes, and the grid takes
// entry 4 as its fallback colour. A new entry placed before "C", for instance, would shift the
// fallback to another situation and tie the later boxes to the wrong letters.
const Situacao kSituacoes[] = {
    {"P", "CkbAbertas", "Abertas", "#000000"},
    {"D", "CkbDivergentes", "Divergentes", "#C00000"},
    {"G", "CkbEmEmissao", "Em Emissão", "#0000C0"},
    {"I", "CkbEmitidas", "Emitidas", "#006000"},
    {"C", "CkbCanceladas", "Canceladas", "#808080"},
    {"R", "CkbDenegadas", "Denegadas", "#800080"},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cancellation dialog

TF_Nota_Avulsa_Cancela::TF_Nota_Avulsa_Cancela(db::Connection& conn, TF_Nota_Avulsa& lista,
                                               QWidget* owner)
    : TFilter(owner), conn_(conn), lista_(lista) {
  setObjectName("F_Nota_Avulsa_Cancela");
  SetCaption("Cancelamento de Nota Fiscal de Saída Avulsa");
  Edit1 = new ui::Edit("Edit1", Client());
  // Holds the reason handed to CancelaNotaAvulsa to 40 characters; the 42 below is only the width
  // of the box.
  Edit1->setMaxLength(40);
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"Label1", "Motivo do Cancelamento", {ui::Chars(Edit1, 42)}}}),
                      ui::Stretch()}));
  resize(480, 130);
}

// The dialog closes before it asks, so answering no also ends it, with nothing cancelled. The
// invoice is whatever row the list stands on at this moment, which is why b_cancelaClick refreshes
// the list only after ShowModal has returned.
void TF_Nota_Avulsa_Cancela::B_OKClick() {
  Close();
  if (!Confirma("Confirma o cancelamento da Nota de Saida!")) return;
  CancelaNotaAvulsa(conn_, lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(),
                    ValorChave(Variant(lista_.EmpresaLista())), Edit1->Text());
}

// ---------------------------------------------------------------------------------------------
// List

TF_Nota_Avulsa::TF_Nota_Avulsa(db::Connection& conn, QWidget* owner)
    : TNotaAvulsaTitulos(conn), TF_EntryGrid2(owner), Q_Empresa(&conn), conn_(conn) {
  setObjectName("F_Nota_Avulsa");
  SetCaption("Nota Fiscal de Saída Manual");
  resize(1060, 560);

  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localiza");
  b_eDoc = ToolBar1->AddButton("b_eDoc", "e&Doc", "Abrir gerenciador eDoc");
  b_cancela = ToolBar1->AddButton("b_cancela", "&Cancela", "Cancela a Nota Fiscal");
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "Li&berar", "Libera para nova impressão");
  B_Print->hide();
  SairPorUltimo(ToolBar1, B_Sair);
  B_Localiza->OnClick = [this] { RunAction([this] { B_LocalizaClick(); }); };
  b_eDoc->OnClick = [this] { RunAction([this] { b_eDocClick(); }); };
  b_cancela->OnClick = [this] { RunAction([this] { b_cancelaClick(); }); };
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };

  auto* topo = new ui::Panel("pnlTopo", Client());
  combo_empresas = new ui::ComboBox("combo_empresas", topo);
  DataInicial = new ui::Edit("DataInicial", topo, ui::cls::TcxDateEdit);
  DataFinal = new ui::Edit("DataFinal", topo, ui::cls::TcxDateEdit);
  std::vector<ui::CheckBox*> caixas;
  for (const Situacao& s : kSituacoes) {
    auto* c = new ui::CheckBox(s.nome, s.legenda, topo);
    c->setStyleSheet(QString("color: %1;").arg(s.cor));
    caixas.push_back(c);
  }
  // These assignments rely on the boxes having been created in the order of kSituacoes.
  CkbAbertas = caixas[0];
  CkbDivergentes = caixas[1];
  CkbEmEmissao = caixas[2];
  CkbEmitidas = caixas[3];
  CkbCanceladas = caixas[4];
  CkbDenegadas = caixas[5];
  for (ui::CheckBox* c : {CkbAbertas, CkbDivergentes, CkbEmEmissao}) c->setChecked(true);
  ui::Lay(topo,
          ui::Column({ui::Row({ui::Caption("lblEmpresa", "Empresa"), ui::Chars(combo_empresas, 40),
                               ui::Caption("lblPeriodo", "Período"), ui::Chars(DataInicial, 10),
                               ui::Caption("lblA", "a"), ui::Chars(DataFinal, 10), ui::Stretch()}),
                      ui::Row({CkbAbertas, CkbDivergentes, CkbEmEmissao, CkbEmitidas, CkbCanceladas,
                               CkbDenegadas, ui::Stretch()})}));

  // ORDER BY 2 sorts by the composed label, not by the numeric code. The '99' mask pads the code
  // with blanks to a fixed width, so that company 2 comes before company 10 although text is being
  // compared.
  Q_Empresa.SQL.SetText(
      "SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '99') || ') ' || RAZAO_SOCIAL "
      "RAZAO_SOCIAL, UF FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA "
      "FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");

  Q_Nota_Saida.SQL.SetText(kSqlNotaSaida);
  // The query joins many tables, so its changes are written through an update object that names
  // just NOTA_SAIDA, its key and kColunas. Joined or computed columns such as RAZAO_SOCIAL_CLIENTE
  // or SITUACAO_NOTA can be set on the row for display without reaching the database; a new stored
  // column must be added to kColunas to be saved.
  Q_Nota_Saida.SetCachedUpdates(true);
  Q_Nota_Saida.SetUpdateObject(&Upd_Nota_Saida);
  DefineAtualizacao(Upd_Nota_Saida, "KAPRO_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", kColunas,
                    ZeroQuandoVazio);
  // Hooked to the query itself rather than to a button, so that a reopening from any handler picks
  // up the filter as it then stands.
  Q_Nota_Saida.BeforeOpen = [this](data::DataSet&) { Q_Nota_SaidaBeforeOpen(); };
  Q_Nota_Saida.AfterOpen = [](data::DataSet& q) {
    // The freight is money, in cents like the column that keeps it.
    for (const char* c :
         {"TOTAL_PRODUTOS", "DESCONTO", "DESCONTO_VALOR", "VALOR_TOTAL", "VALOR_IPI",
          "ALIQUOTA_FRETE", "DESPESAS_ACESSORIAS", "VALOR_ICMS_ST", "FRETE"})
      q.FieldByName(c).DisplayFormat = "##,###,##0.00";
    // Weights keep three decimals on screen: 0.125 would be rounded to two places under the money
    // mask above.
    for (const char* c : {"PESO_LIQUIDO", "PESO_BRUTO"})
      q.FieldByName(c).DisplayFormat = "##,###,##0.000";
  };
  Q_Nota_Saida.AfterScroll = [this](data::DataSet&) { Q_Nota_SaidaAfterScroll(); };
  Q_Nota_Saida.AfterInsert = [this](data::DataSet&) { Q_Nota_SaidaAfterInsert(); };
  Q_Nota_Saida.BeforePost = [this](data::DataSet&) { Q_Nota_SaidaBeforePost(); };
  Q_Nota_Saida.BeforeDelete = [this](data::DataSet&) { Q_Nota_SaidaBeforeDelete(); };
  MainTable = &Q_Nota_Saida;

  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetDataSource(&DS_Nota_Saida);
  DBGrid1->SetColumns(
      {Col("NOTA_SAIDA", "Nota", 70), Col("ESPECIE", "Espécie", 55), Col("SERIE", "Série", 45),
       Col("DATA_EMISSAO", "Emissão", 80), Col("DESCRICAO_CATEGORIA", "Categoria", 150),
       Col("CODIGO_CLIENTE", "Cliente", 60), Col("RAZAO_SOCIAL_CLIENTE", "Razão Social", 220),
       Col("ESTADO_CLIENTE", "UF", 30),
       Col("TOTAL_PRODUTOS", "Total Produtos", 100, "##,###,##0.00"),
       Col("VALOR_TOTAL", "Valor Total", 100, "##,###,##0.00"),
       Col("DESC_SITUACAO", "Situação", 100), Oculta("SITUACAO_NOTA")});
  ui::DataSetModel* modelo = DBGrid1->Model();
  // The callback gets a position in the grid, which RowOfPosition turns into a row of the model
  // before the hidden letter is read. Only the text colour is changed; the background argument is
  // left alone.
  modelo->OnCellColor = [modelo](int posicao, int, QColor& texto, QColor&) {
    const std::string letra =
        modelo->Text(modelo->RowOfPosition(posicao), modelo->ColumnIndex("colSITUACAO_NOTA"));
    const char* cor = kSituacoes[4].cor;  // any other letter: the cancelled colour
    // The fallback set above stays unless a letter matches, so a situation unknown to the table is
    // still drawn in a defined colour.
    for (const Situacao& s : kSituacoes)
      if (letra == s.letra) cor = s.cor;
    texto = QColor(cor);
  };
  // Follows the state Q_Nota_SaidaAfterScroll gave the button: a double click on a cancelled or
  // denied invoice does nothing, while on an issued one it opens the read-only view, because the
  // button stays enabled there.
  DBGrid1->OnDblClick = [this] {
    if (B_Altera->isEnabled()) B_Altera->Click();
  };
  Grid = DBGrid1;
  ui::Lay(Client(), ui::Column({topo, ui::Grow(DBGrid1)}));
  // One detail form is built with the list and used again for one invoice after another. It
  // receives a reference to this list, so it comes last, when the query, its handlers and the grid
  // are in place.
  F_Nota_Avulsa_Detalhe = new TF_Nota_Avulsa_Detalhe(conn_, *this, this);
}

// The controls have to go here, while the queries and data sources they are bound to still exist.
// C++ destroys the members of this class before the base destructors run, so controls left to the
// base would outlive their data.
TF_Nota_Avulsa::~TF_Nota_Avulsa() {
  DestroyControls();
}

// The combo holds only captions; the code is found in empresas_, which FormShow fills in the same
// order. With three companies, index 2 gives the third code, and index -1 (nothing chosen) gives
// 0.
double TF_Nota_Avulsa::EmpresaLista() const {
  const int i = combo_empresas->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : 0;
}

// Reads ufs_ by the same index as EmpresaLista, so the two vectors must be filled together; with
// no company chosen the result is an empty string.
std::string TF_Nota_Avulsa::UfEmpresaLista() const {
  const int i = combo_empresas->ItemIndex();
  return i >= 0 && i < static_cast<int>(ufs_.size()) ? ufs_[i] : std::string();
}

// Prepares everything Q_Nota_SaidaBeforeOpen reads before the query can open: the companies, the
// selected one and the period. The base FormShow is therefore called near the end, and moving it
// up could open the list on empty filters.
void TF_Nota_Avulsa::FormShow() {
  auto p = conn_.Prepare(
      "SELECT UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :EMPRESA");
  p->SetParam("EMPRESA", EmpresaAtual(conn_));
  p->Execute();
  // A company without a row in PARAMETROS leaves the three settings at the values they had before.
  if (p->Next()) {
    utiliza_nfe = static_cast<int>(Numero(p->Value(0)));
    tipo_ambiente = static_cast<int>(Numero(p->Value(1)));
    tipo_emissor = static_cast<int>(Numero(p->Value(2)));
  }
  sql_q_nota_saida = Q_Nota_Saida.Text();
  Q_Empresa.Close();
  Q_Empresa.Open();
  std::vector<std::string> nomes;
  // The vectors are emptied because FormShow can run again on the same form; old entries would
  // shift the indexes against the combo's captions.
  empresas_.clear();
  ufs_.clear();
  int atual = -1;
  const double empresaAtual = Numero(EmpresaAtual(conn_));
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    // The size is taken before the push, so it is the index this company is about to get: for the
    // second row the size is 1, which is its place in the combo.
    if (Numero(Q_Empresa, "CODIGO_EMPRESA") == empresaAtual)
      atual = static_cast<int>(empresas_.size());
    empresas_.push_back(Numero(Q_Empresa, "CODIGO_EMPRESA"));
    ufs_.push_back(Texto(Q_Empresa, "UF"));
    nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  combo_empresas->SetItems(nomes);
  // Preselects the user's current company, or the first permitted one if the current one is not in
  // the list; with no permitted company nothing is selected and EmpresaLista answers 0.
  combo_empresas->SetItemIndex(atual >= 0 ? atual : (nomes.empty() ? -1 : 0));
  const TDateTime hoje = DateOf(DataServidor(conn_));
  // TDateTime counts days, so subtracting 30 moves the date back by 30 days: if today is 31/03,
  // the period starts on 01/03.
  DataInicial->SetText(FormatDateTime("dd/mm/yyyy", TDateTime(hoje.Value - 30)));
  DataFinal->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  TF_EntryGrid2::FormShow();
  // Opens the list only if the base form has not done so already, which avoids running the query
  // twice.
  if (!Q_Nota_Saida.Active()) Q_Nota_Saida.Open();
}

// Key 0 is emptied first, since letters left from the previous opening would keep their rows in
// the list after their boxes were unticked. With no box ticked the key stays empty and the list
// shows no invoice.
void TF_Nota_Avulsa::Q_Nota_SaidaBeforeOpen() {
  LimpaClausulaIn(conn_, 0);
  const ui::CheckBox* caixas[] = {CkbAbertas,  CkbDivergentes, CkbEmEmissao,
                                  CkbEmitidas, CkbCanceladas,  CkbDenegadas};
  for (int i = 0; i < 6; ++i)
    if (caixas[i]->isChecked()) InsereClausulaIn(conn_, 0, Variant(kSituacoes[i].letra));
  TDateTime inicial, final;
  // A date that cannot be read is replaced by the server's date for this opening, while the text
  // in the box stays as typed. If both are unreadable, the list covers today alone.
  if (!TryStrToDate(DataInicial->Text(), inicial)) inicial = DateOf(DataServidor(conn_));
  if (!TryStrToDate(DataFinal->Text(), final)) final = DateOf(DataServidor(conn_));
  Q_Nota_Saida.ParamByName("CODIGO_EMPRESA").SetValue(ValorChave(Variant(EmpresaLista())));
  Q_Nota_Saida.ParamByName("DATA_INICIAL").SetAsDateTime(inicial);
  // BETWEEN includes both ends. The last day matches issue dates stored without a time of day,
  // which is how AfterInsert sets them.
  Q_Nota_Saida.ParamByName("DATA_FINAL").SetAsDateTime(final);
}

void TF_Nota_Avulsa::Q_Nota_SaidaAfterScroll() {
  // Reads the stored SITUACAO, not the computed SITUACAO_NOTA: an invoice still open or divergent
  // has none and keeps both actions. C and R lose both.
  const std::string situacao = Texto(Q_Nota_Saida, "SITUACAO");
  bool altera = true, exclui = true;
  if (situacao == "C" || situacao == "R") {
    altera = exclui = false;
  } else if (situacao == "I") {
    // An issued invoice can be deleted only when it was printed by hand. Altera stays enabled for
    // it because B_AlteraClick opens such a row for reading only.
    exclui = Numero(Q_Nota_Saida, "NOTA_MANUAL") == 1;
  }
  B_Altera->setEnabled(altera);
  Altera1->setEnabled(altera);
  B_Exclui->setEnabled(exclui);
  Exclui1->setEnabled(exclui);
  Incide_ISS = Numero(Q_Nota_Saida, "INCIDE_ISS");
}

void TF_Nota_Avulsa::Q_Nota_SaidaAfterInsert() {
  // Forgets the suggestion made for an earlier insertion; otherwise NumeraAoGravar could compare
  // this invoice's number with one suggested for another.
  numeroSugerido = Variant::Null();
  data::Query& q = Q_Nota_Saida;
  q.FieldByName("ORIGEM").SetAsString("M");
  // The key is assigned as the insertion begins, so that it is already known to BeforePost, which
  // looks up the stored number with it.
  q.FieldByName("SEQUENCIAL_NOTA_SAIDA")
      .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_SAIDA"));
  const TDateTime hoje = DateOf(DataServidor(conn_));
  q.FieldByName("DATA_SAIDA").SetAsDateTime(hoje);
  q.FieldByName("DATA_EMISSAO").SetAsDateTime(hoje);
  q.FieldByName("CODIGO_EMPRESA").SetValue(ValorChave(Variant(EmpresaLista())));
  q.FieldByName("TIPO_FRETE").SetAsString("C");
  q.FieldByName("FINALIDADE_EMISSAO").SetAsString("1");
  // A null situation with the letter P is what the list query would return for an open invoice
  // without divergences, so the new row gets the right colour before any reopening.
  q.FieldByName("SITUACAO").SetValue(Variant::Null());
  q.FieldByName("SITUACAO_NOTA").SetAsString("P");
  // The zeros matter beyond display: BeforePost refuses a null TOTAL_PRODUTOS but accepts 0, so an
  // invoice can be saved before it has a total.
  for (const char* c : {"TOTAL_PRODUTOS", "VALOR_TOTAL", "PESO_LIQUIDO", "PESO_BRUTO",
                        "NOTA_MANUAL", "ALIQUOTA_FRETE", "NOTA_PDV", "NFE_PRODUTOR_RURAL"})
    q.FieldByName(c).SetAsFloat(0);
  q.FieldByName("CODIGO_INDICE").SetValue(LeConfiguracao(conn_, "MOEDA_NACIONAL"));
}

// Checks the row, fills the columns derived from what was typed, and takes the number at the very
// end. It reads panels and boxes of the detail form as well as the row, so that form has to
// reflect the invoice being posted. A refusal leaves the method at once, which keeps the row from
// being posted.
void TF_Nota_Avulsa::Q_Nota_SaidaBeforePost() {
  data::Query& q = Q_Nota_Saida;
  TF_Nota_Avulsa_Detalhe& d = *F_Nota_Avulsa_Detalhe;
  if (q.FieldByName("DATA_EMISSAO").IsNull())
    Recusa("É necessário informar a Data de Emissão da Nota! Por favor, verifique!");
  if (q.FieldByName("DATA_SAIDA").IsNull())
    Recusa("É necessário informar a Data de Saída da Nota! Por favor, verifique!");
  if (q.FieldByName("TOTAL_PRODUTOS").IsNull())
    Recusa("É necessário informar o Total dos Produtos! Por favor, verifique!");
  if (q.FieldByName("CODIGO_INDICE").IsNull())
    Recusa("É necessário informar a Moeda! Por favor, verifique!");
  const std::string serie = Texto(q, "SERIE");
  // An empty series passes, as this check is only about one that was filled in. Both limits are
  // accepted: 920 and 969 go through, while 919, 970 or a series with letters is refused.
  if (d.vCategoria == 1 && !serie.empty()) {
    double n = 0;
    if (!TryStrToFloat(serie, n) || n < 920 || n > 969) {
      ui::MessageDlg(
          "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, "
          "verifique configuração nos Parametros Comerciais, aba Faturamento!",
          MsgDlgType::Error, {ModalResult::Ok});
      d.edtSerie->setFocus();
      Abort();
    }
  }
  // Zero stands for "no coupon" and is kept as null, so that it is not stored like a real number.
  if (Numero(q, "NUMERO_CUPOM_FISCAL") == 0)
    q.FieldByName("NUMERO_CUPOM_FISCAL").SetValue(Variant::Null());
  // The reference and the coupon the category asks for.
  auto falta = [&](const char* texto, MsgDlgType tipo, QWidget* campo) {
    ui::MessageDlg(texto, tipo, {ModalResult::Ok});
    // The page is brought to the front before the focus is set, so the clerk sees the field the
    // message is about. Abort then leaves BeforePost, so nothing after a call of falta is carried
    // out.
    d.PageControl1->setCurrentWidget(d.tsNota);
    campo->setFocus();
    Abort();
  };
  if (d.pnlNotaReferenciada->isVisibleTo(&d) && Texto(q, "ID_NOTA_FISCAL_REFERENCIA").empty())
    falta("Nota Referencia deve ser informada.", MsgDlgType::Information, d.edtNumeroReferenciada);
  if (d.pnlCupom->isVisibleTo(&d)) {
    if (RetiraEspacos(d.edtCodigoPdv->text().toStdString()).empty())
      falta("ATENÇÃO: É necessário informar o Equipamento ECF. Por favor verifique!",
            MsgDlgType::Information, d.edtCodigoPdv);
    if (RetiraEspacos(d.edtNumeroCupom->text().toStdString()).empty())
      falta("ATENÇÃO: É necessário informar o Número do Cupom Fiscal. Por favor verifique!",
            MsgDlgType::Error, d.edtNumeroCupom);
    if (q.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").IsNull())
      falta(
          "ATENÇÃO: É necessário informar a Data de Emissão do Cupom Fiscal. Por favor "
          "verifique!",
          MsgDlgType::Information, d.edtDataCupom);
  }
  // For an invoice already in the database, the stored number replaces the one in the row, so
  // editing cannot renumber it; a stored null comes back as '0'. A new invoice has no stored row
  // yet, the lookup finds nothing, and the number typed or suggested is kept.
  const Variant chave = q.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  const Variant armazenado = conn_.SelectValue(
      "SELECT NVL(NOTA_SAIDA, '0') FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :K",
      {chave});
  if (!armazenado.IsNullOrEmpty()) q.FieldByName("NOTA_SAIDA").SetValue(armazenado);
  const Variant categoria = q.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  const bool inserindo = q.State() == data::DataSetState::Insert;
  // The category is checked only when the invoice is new or its category changed. An older invoice
  // whose category was deactivated later can thus still be corrected and saved.
  if ((inserindo || !(categoria == q.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").OldValue())) &&
      !CategoriaPedidoAtiva(conn_, Numero(categoria))) {
    if (d.edtCategoria->isVisible()) d.edtCategoria->setFocus();
    Abort();
  }
  // Only operation V with a customer is checked. The latest history entry decides, with the higher
  // id winning on the same date: a customer blocked and later given an entry of another type
  // passes, and so does one without history.
  if (Texto(q, "OPERACAO") == "V" && !q.FieldByName("CODIGO_CLIENTE").IsNull()) {
    const Variant tipo = conn_.SelectValue(
        "SELECT TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = :C "
        "ORDER BY DATA DESC, ID_HISTORICO_BLOQUEIO_CLIENTE DESC LIMIT 1",
        {q.FieldByName("CODIGO_CLIENTE").Value()});
    if (!tipo.IsNullOrEmpty() && tipo.AsString() == "B") {
      ui::MessageBox("Não é possível realizar esta operação com um cliente bloqueado.",
                     "Cliente bloqueado", ui::MsgIcon::Error);
      Abort();
    }
  }
  // AfterInsert already gives new invoices "1", so this value applies only when the field is null
  // at the time of saving.
  if (q.FieldByName("FINALIDADE_EMISSAO").IsNull())
    q.FieldByName("FINALIDADE_EMISSAO").SetAsString("2");
  // The clerk works with the condition's code, which comes from a join and is not written; what is
  // stored is its key. Clearing the code must therefore clear the key too, or the old condition
  // would remain on the invoice.
  q.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
      .SetValue(q.FieldByName("CODIGO_CONDICAO_PAGAMENTO").IsNull()
                    ? Variant::Null()
                    : BuscaValorCampo(conn_, "KAPRO_VEN.CONDICAO_PAGAMENTO",
                                      "SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO",
                                      "", q.FieldByName("CODIGO_CONDICAO_PAGAMENTO").Value()));
  // The order typed: its key and load list; an unknown number is refused, none clears both.
  const std::string pedido = RetiraEspacos(Texto(q, "NUMERO_PEDIDO"));
  Variant sequencialPedido = Variant::Null(), romaneio = Variant::Null();
  if (!pedido.empty()) {
    // The number is looked up within the invoice's company, so an order with the same number in
    // another company does not count as found.
    auto p = conn_.Prepare(
        "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE NUMERO_PEDIDO = "
        ":NUMERO AND CODIGO_EMPRESA = :EMPRESA");
    p->SetParam("NUMERO", Variant(pedido));
    p->SetParam("EMPRESA", q.FieldByName("CODIGO_EMPRESA").Value());
    p->Execute();
    if (!p->Next()) Recusa("Pedido inexistente!");
    sequencialPedido = p->Value(0);
    romaneio = p->Value(1);
  }
  q.FieldByName("SEQUENCIAL_PEDIDO").SetValue(sequencialPedido);
  q.FieldByName("SEQUENCIAL_ROMANEIO").SetValue(romaneio);
  // Under METODO_C and METODO_F an invoice to a rural property is of the property's state.
  const std::string calculo = Texto(LeConfiguracao(conn_, "CALCULO_FATURAMENTO"));
  // This branch needs both the calculation method and a property filled in on the form. If the
  // property leads to no state, UF keeps its value, because the customer branch below is not tried
  // in that case.
  if ((calculo == "METODO_C" || calculo == "METODO_F") &&
      !RetiraEspacos(d.edtPropriedade->text().toStdString()).empty()) {
    const Variant uf = conn_.SelectValue(
        "SELECT CI.UF FROM KAPRO_COOP.PROPRIEDADE_RURAL P INNER JOIN KAPRO_FIN.CEP C ON C.CEP = "
        "P.CEP INNER JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE WHERE "
        "P.ID_PROPRIEDADE_RURAL = :P",
        {q.FieldByName("ID_PROPRIEDADE_RURAL").Value()});
    if (!uf.IsNullOrEmpty()) q.FieldByName("UF").SetValue(uf);
  } else if (Numero(q, "CODIGO_CLIENTE") != 0) {
    // Otherwise the recipient is in its customer's state, the state the CFOP and ICMS rules of
    // the items and tax lines read from the stored row.
    const Variant uf =
        conn_.SelectValue("SELECT UF FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                          {q.FieldByName("CODIGO_CLIENTE").Value()});
    if (!uf.IsNullOrEmpty()) q.FieldByName("UF").SetValue(uf);
  }
  // A changed total discards the titles so that they can be generated again.
  if (!inserindo && Numero(q.FieldByName("VALOR_TOTAL").Value()) !=
                        Numero(q.FieldByName("VALOR_TOTAL").OldValue())) {
    // Both refusals come before the first DELETE, so a title that is settled or has instructions
    // stops the save with all titles intact. If the total goes from 100.00 to 120.00 and the
    // titles are unsettled and without instructions, they are removed; a save that leaves the
    // total alone does not touch them.
    if (!conn_
             .SelectValue("SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = "
                          ":N AND DATA_BAIXA IS NOT NULL LIMIT 1",
                          {chave})
             .IsNullOrEmpty())
      Recusa(
          "A Atualização do valor do Titulo não será permitida, pois existem títulos Baixados "
          "para esta Nota");
    // Instructions carry no origin here: any instruction counts as one typed by hand, so no
    // title with an instruction is lost.
    if (!conn_
             .SelectValue("SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN "
                          "KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
                          "I.SEQUENCIAL_TITULO_RECEBER WHERE T.SEQUENCIAL_NOTA_SAIDA = :N LIMIT 1",
                          {chave})
             .IsNullOrEmpty())
      Recusa(
          "A Atualização do valor do Titulo não será permitida, pois existem instruções "
          "cadastras para este Título");
    // The links go first because they are found through the titles: once the titles were deleted,
    // this subquery would return nothing and the links would remain.
    conn_.ExecSQL(
        "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN "
        "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER WHERE "
        "SEQUENCIAL_NOTA_SAIDA = :N)",
        {chave});
    conn_.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = :N", {chave});
  }
  // A missing category skips this check but not the next one, where comparing with null finds no
  // row and the save is refused.
  if (!categoria.IsNullOrEmpty() &&
      Numero(conn_.SelectValue("SELECT PERMITE_NOTA_AVULSA FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                               "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                               {categoria})) != 1)
    Recusa("Categoria informada não permite fazer nota avulsa.");
  // A category whose PERMISSAO_EMPRESA is 0 or null is open to all companies. With any other value
  // the invoice's company needs its own row in CATEGORIA_PEDIDO_EMPRESA.
  if (conn_
          .SelectValue(
              "SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO C WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = "
              ":C AND C.PERMITE_NOTA_AVULSA = 1 AND (NVL(C.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS "
              "(SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO_EMPRESA E WHERE "
              "E.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND "
              "E.CODIGO_EMPRESA = :E))",
              {categoria, q.FieldByName("CODIGO_EMPRESA").Value()})
          .IsNullOrEmpty())
    Recusa("Categoria não encontrada ou não permitida para a Empresa da Nota!");
  // Visibility is asked relative to the transport page itself, so the answer depends on whether
  // the panel is hidden there and not on which tab happens to be in front. Situation F is exempt
  // from the port.
  if (d.pnlPorto->isVisibleTo(d.tsTransportador) && Texto(q, "SEQUENCIAL_PORTO").empty() &&
      Texto(q, "SITUACAO") != "F")
    Recusa(
        "Categoria informada define que se trata de uma nota de Exportação, portanto é "
        "obrigatório informar o Porto Embarque da aba transportes! Por favor verifique!");
  // A customer code of 0 or null means none was chosen and skips the check; the carrier below is
  // treated likewise.
  if (Numero(q, "CODIGO_CLIENTE") != 0) {
    if (EntidadeCadastroInativa(conn_, "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE",
                                q.FieldByName("CODIGO_CLIENTE").Value()))
      Recusa(
          "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
          "Entidades! ");
  }
  if (Numero(q, "SEQUENCIAL_TRANSPORTADORA") != 0) {
    if (EntidadeCadastroInativa(conn_, "KAPRO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
                                q.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value()))
      Recusa(
          "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro "
          "de Entidades! ");
  }
  // Comes after all the refusals because it may repeat the numbering with the reserve flag set; an
  // invoice that is refused never gets that far.
  NumeraAoGravar();
  // Printed by hand: issued. Set on the row the save writes, so a new invoice is issued too.
  if (Numero(q, "NOTA_MANUAL") == 1) q.FieldByName("SITUACAO").SetAsString("I");
}

// The titles are found through the link table, so they must be deleted before the links.
// B_ExcluiClick already turns away invoices whose links lead to a title, so on that path what is
// normally left here is links without one.
void TF_Nota_Avulsa::Q_Nota_SaidaBeforeDelete() {
  const Variant nota = Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  conn_.ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT "
      "SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N)",
      {nota});
  conn_.ExecSQL(
      "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {nota});
}

void TF_Nota_Avulsa::B_NovoClick() {
  F_Nota_Avulsa_Detalhe->NovoRegistro(Q_Nota_Saida);
}

// Tests the state itself instead of relying on a disabled button, since it is also called directly
// when the detail is opened from arguments. Issued, cancelled and denied invoices end up in the
// read-only view.
void TF_Nota_Avulsa::B_AlteraClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  if (Texto(Q_Nota_Saida, "SITUACAO") == "I") {
    F_Nota_Avulsa_Detalhe->ConsultaRegistro(Q_Nota_Saida);
    return;
  }
  if (B_Altera->isEnabled())
    F_Nota_Avulsa_Detalhe->AlteraRegistro(Q_Nota_Saida);
  else
    F_Nota_Avulsa_Detalhe->ConsultaRegistro(Q_Nota_Saida);
}

// Both questions are put to the database rather than to the loaded rows, so items or titles added
// since the list was opened also stop the deletion. Items are reported first, and the clerk learns
// about titles only once the items are gone.
void TF_Nota_Avulsa::B_ExcluiClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  const Variant nota = Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  if (!conn_
           .SelectValue("SELECT 1 FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_NOTA_SAIDA = "
                        ":N LIMIT 1",
                        {nota})
           .IsNullOrEmpty()) {
    ui::MessageDlg(
        "Atenção. A nota possui item(ns), é necessário excluir ele(s) primeiro e depois "
        "excluir a nota.",
        MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  if (!conn_
           .SelectValue("SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R INNER JOIN "
                        "KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
                        "R.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N LIMIT 1",
                        {nota})
           .IsNullOrEmpty()) {
    ui::MessageDlg(
        "Atenção. A nota possui Título(s) a Receber, é necessário excluir ele(s) primeiro e "
        "depois excluir a nota.",
        MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  F_Nota_Avulsa_Detalhe->ExcluiRegistro(Q_Nota_Saida);
}

// Closing and opening makes BeforeOpen read the filter again. Unlike AtualizaLista, it does not
// return to the row the clerk was on.
void TF_Nota_Avulsa::B_LocalizaClick() {
  Q_Nota_Saida.Close();
  Q_Nota_Saida.Open();
}

// Reopens the list and returns to the same invoice by key, since its position may have changed. If
// the invoice is no longer listed, a message appears only when its issue date explains it; one
// that left because its situation is not ticked disappears without a message.
void TF_Nota_Avulsa::AtualizaLista() {
  const Variant chave = Q_Nota_Saida.Active() && !Q_Nota_Saida.IsEmpty()
                            ? Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value()
                            : Variant::Null();
  Q_Nota_Saida.Close();
  Q_Nota_Saida.Open();
  if (chave.IsNullOrEmpty() || Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {chave})) return;
  // An invoice whose issue date the save put outside the period leaves the list: the clerk is
  // told where it went.
  auto st = conn_.Prepare(
      "SELECT NOTA_SAIDA, DATA_EMISSAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N");
  st->SetParam("N", chave);
  st->Execute();
  // Nothing is said about an invoice that was deleted meanwhile or has no issue date.
  if (!st->Next() || st->IsNull(1)) return;
  const std::string numero = st->IsNull(0) ? std::string() : st->AsString(0);
  const TDateTime emissao = DateOf(st->AsDateTime(1));
  st->Close();
  // Taken from the parameters the query was opened with rather than from the boxes, because they
  // also hold the date substituted for an unreadable one.
  const TDateTime inicial = Q_Nota_Saida.ParamByName("DATA_INICIAL").AsDateTime(),
                  final = Q_Nota_Saida.ParamByName("DATA_FINAL").AsDateTime();
  // With a period of 01/03 to 31/03, an invoice saved with 20/03 returns here, and one saved with
  // 05/04 goes on to the message.
  if (emissao.Value >= inicial.Value && emissao.Value <= final.Value) return;
  ui::MessageDlg("A nota " + numero + " foi gravada com emissão em " +
                     FormatDateTime("dd/mm/yyyy", emissao) + ", fora do período da lista (" +
                     FormatDateTime("dd/mm/yyyy", inicial) + " a " +
                     FormatDateTime("dd/mm/yyyy", final) +
                     "): ela aparece na lista com um período que inclua essa data.",
                 MsgDlgType::Information, {ModalResult::Ok});
}

void TF_Nota_Avulsa::b_eDocClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty() ||
      Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL").IsNull()) {
    ui::MessageDlg("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!",
                   MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  if (F_Nota_Avulsa_Detalhe->NFeTrasmitidaForaSistema()) {
    ui::MessageDlg(
        "ATENÇÃO: Essa Nota Fiscal pertence a uma categoria que não transmite pelo Emissor "
        "Quorvane (eDoc).",
        MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  IImplementsEdoc* tela = nullptr;
  obterTelaEdoc(0, tela, conn_, EmpresaLista());
  // An NFe is handled one at a time, for the current row. Any other kind is passed as a group: the
  // ids are written under key 10, apart from the key 0 of the list filter, and the screen receives
  // only the key.
  if (Texto(Q_Nota_Saida, "ESPECIE") == "NFe") {
    tela->gerenciarNFe(static_cast<int>(Numero(Q_Nota_Saida, "ID_NOTA_FISCAL")));
  } else {
    LimpaClausulaIn(conn_, 10);
    // The loop below moves the query's current row to read each id, so the clerk's place is kept
    // and restored afterwards.
    const data::Bookmark atual = Q_Nota_Saida.GetBookmark();
    std::vector<int> linhas = DBGrid1->SelectedPositions();
    // Grid positions start at 0 and record numbers at 1. With nothing selected, current record 5
    // becomes position 4, and the loop turns it back into record 5.
    if (linhas.empty()) linhas.push_back(Q_Nota_Saida.RecNo() - 1);
    for (int posicao : linhas) {
      Q_Nota_Saida.SetRecNo(posicao + 1);
      // Selected rows without an electronic document are skipped; the check at the top covered
      // only the current row.
      if (!Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL").IsNull())
        InsereClausulaIn(conn_, 10, Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL").Value());
    }
    Q_Nota_Saida.GotoBookmark(atual);
    tela->gerenciarNFSe(10);
  }
  // The document screen may have changed situations, so the rows are read again.
  Q_Nota_Saida.Close();
  Q_Nota_Saida.Open();
}

void TF_Nota_Avulsa::b_cancelaClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  const Variant nota = Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  // Decides from the settings FormShow loaded whether this invoice may be cancelled here; if not,
  // the clerk is sent to the issuer and no dialog opens.
  if (!CancelamentoPeloDialogo(conn_, nota, utiliza_nfe, tipo_ambiente, tipo_emissor)) {
    ui::MessageDlg("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Kapro.",
                   MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  TF_Nota_Avulsa_Cancela dialogo(conn_, *this, this);
  dialogo.ShowModal();
  // Runs even when the clerk gave up in the dialog, as ShowModal's result is not examined; the
  // list is then simply reread.
  AtualizaLista();
}

void TF_Nota_Avulsa::SpeedButton1Click() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  if (!Confirma("Deseja liberar as Notas Selecionadas para uma nova impressão? ")) return;
  LiberaNovaImpressao(conn_, Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  ui::MessageDlg("Processo concluído com sucesso!", MsgDlgType::Information, {ModalResult::Ok});
  AtualizaLista();
}

void TF_Nota_Avulsa::ValidarCategoria_ComValidacao(bool reserva) {
  // The qualification is needed: inside the class the plain name finds this method, not the free
  // function of the same name that does the work on the row.
  avulsa::ValidarCategoria_ComValidacao(
      conn_, Q_Nota_Saida,
      ContextoNumeracao{EmpresaLista(), F_Nota_Avulsa_Detalhe->NOTA_SERVICO_ELETRONICA,
                        F_Nota_Avulsa_Detalhe->NFE_PRODUTOR_RURAL, utiliza_nfe, tipo_ambiente,
                        reserva},
      tipoNumeroNfe);
  // Keeps the number just placed in the row and, below, which variant produced it. NumeraAoGravar
  // needs both to tell whether the clerk replaced the number and which variant to repeat.
  numeroSugerido = Q_Nota_Saida.FieldByName("NOTA_SAIDA").Value();
  sugestaoSemValidacao = false;
}

void TF_Nota_Avulsa::ValidarCategoria_SemValidacao(bool reserva) {
  // The two document flags of the detail form are passed as 0 here, whereas the validating variant
  // passes their current values.
  avulsa::ValidarCategoria_SemValidacao(
      conn_, Q_Nota_Saida,
      ContextoNumeracao{EmpresaLista(), 0, 0, utiliza_nfe, tipo_ambiente, reserva});
  numeroSugerido = Q_Nota_Saida.FieldByName("NOTA_SAIDA").Value();
  sugestaoSemValidacao = true;
}

// Repeats the numbering with the reserve flag only for a new invoice that still carries the
// suggested number. If 1050 was suggested and the clerk typed 2000, the 2000 is kept; if 1050 is
// still there, the variant that suggested it runs again. The comparison is textual, so 01050
// counts as typed.
void TF_Nota_Avulsa::NumeraAoGravar() {
  if (Q_Nota_Saida.State() != data::DataSetState::Insert || numeroSugerido.IsNullOrEmpty() ||
      Q_Nota_Saida.FieldByName("NOTA_SAIDA").Value().AsString() != numeroSugerido.AsString())
    return;
  if (sugestaoSemValidacao)
    ValidarCategoria_SemValidacao(true);
  else
    ValidarCategoria_ComValidacao(true);
}

bool TF_Nota_Avulsa::ExecutaPrintDialog() {
  // Only tells whether the dialog was confirmed; the settings chosen in it are not kept.
  return ui::Dialogs().Print(ui::PrintSettings{}).has_value();
}

}  // namespace kapro::avulsa

namespace kapro::avulsa {

// Loads the list as when it is shown and widens the default period just enough to include the
// invoice. Company and situations are left as FormShow and the check boxes have them, so an
// invoice outside those still ends in the exception.
void ListaNaNota(db::Connection& conn, TF_Nota_Avulsa& lista, const ArgumentosForm& argumentos) {
  lista.FormShow();
  const Variant nota = ValorChave(Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_SAIDA")));
  const Variant emissao = conn.SelectValue(
      "SELECT DATA_EMISSAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA", {nota});
  TDateTime inicial, final;
  if (!emissao.IsNullOrEmpty() && TryStrToDate(lista.DataInicial->Text(), inicial) &&
      TryStrToDate(lista.DataFinal->Text(), final)) {
    const TDateTime dia = DateOf(emissao.AsDateTime());
    if (dia.Value < inicial.Value) lista.DataInicial->SetText(DateToStr(dia));
    if (dia.Value > final.Value) lista.DataFinal->SetText(DateToStr(dia));
    // Compares with the period as it was before widening, since inicial and final keep their old
    // values. For a period of 02/03 to 01/04 and an invoice of 15/01, only the start is moved, and
    // the list is reopened once.
    if (dia.Value < inicial.Value || dia.Value > final.Value) {
      lista.Q_Nota_Saida.Close();
      lista.Q_Nota_Saida.Open();
    }
  }
  if (!lista.Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {nota}))
    throw Exception("Nota " + nota.AsString() + " fora da lista.");
}

namespace {

// The detail of the arguments' invoice, at the item of the arguments.
TF_Nota_Avulsa_Detalhe& DetalheNoItem(db::Connection& conn, TF_Nota_Avulsa& lista,
                                      const ArgumentosForm& argumentos) {
  // The returned reference points into the detail form belonging to lista, so the caller must keep
  // lista alive while using it.
  ListaNaNota(conn, lista, argumentos);
  TF_Nota_Avulsa_Detalhe& detalhe = *lista.F_Nota_Avulsa_Detalhe;
  detalhe.AbreDetalhes();
  const Variant item =
      ValorChave(Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_ITEM_NOTA_SERVICO")));
  if (!detalhe.Q_Item_Servico.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {item}))
    throw Exception("Item " + item.AsString() + " não pertence à nota.");
  return detalhe;
}

// The list as the export opens it, with the period DATA_INICIAL to DATA_FINAL typed.
const RegistraForm kRegistroLista("TF_Nota_Avulsa", {"DATA_INICIAL", "DATA_FINAL"},
                                  [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                    TF_Nota_Avulsa lista(conn);
                                    // FormShow writes its own 30-day period, so the dates from the
                                    // arguments are typed after it and the query is reopened to
                                    // read them. The captured references stay valid because
                                    // ShowModal returns before the lambda's locals go away.
                                    lista.OnShow = [&lista, &argumentos] {
                                      lista.FormShow();
                                      lista.DataInicial->SetText(argumentos.at("DATA_INICIAL"));
                                      lista.DataFinal->SetText(argumentos.at("DATA_FINAL"));
                                      lista.Q_Nota_Saida.Close();
                                      lista.Q_Nota_Saida.Open();
                                    };
                                    lista.ShowModal();
                                  });

// The detail form as "&Altera" of the list opens it on an invoice of the list's period, on one
// of its tabs (ABA 0 "Nota" to 7 "Container", hidden ones counted).
const RegistraForm kRegistroDetalhe("TF_Nota_Avulsa_Detalhe", {"SEQUENCIAL_NOTA_SAIDA", "ABA"},
                                    [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                      TF_Nota_Avulsa lista(conn);
                                      ListaNaNota(conn, lista, argumentos);
                                      // The tab is chosen before the click because the click opens
                                      // the form. B_AlteraClick then decides between editing and
                                      // the read-only view, as it does for the clerk.
                                      lista.F_Nota_Avulsa_Detalhe->PageControl1->setCurrentIndex(
                                          static_cast<int>(ArgumentoNumero(argumentos, "ABA")));
                                      lista.B_AlteraClick();
                                    });

// The item form as "&Modifica" of the items opens it, on one of its tabs (ABA 0 to 8).
const RegistraForm kRegistroItem(
    "TF_Nota_Avulsa_Detalhe_Item", {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_ITEM_NOTA_SERVICO", "ABA"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      TF_Nota_Avulsa lista(conn);
      TF_Nota_Avulsa_Detalhe& detalhe = DetalheNoItem(conn, lista, argumentos);
      detalhe.F_Nota_Avulsa_Detalhe_Item->PageControl1->setCurrentIndex(
          static_cast<int>(ArgumentoNumero(argumentos, "ABA")));
      detalhe.F_Nota_Avulsa_Detalhe_Item->AlteraRegistro(detalhe.Q_Item_Servico);
    });

// A stored export reference of an item in its form, as the page's "Altera" opens it.
void AbreReferenciaExportacao(db::Connection& conn, const ArgumentosForm& argumentos,
                              bool entrada) {
  // Must stay a local of this function: the item form below belongs to it and is used until the
  // reference form closes.
  TF_Nota_Avulsa lista(conn);
  TF_Nota_Avulsa_Detalhe_Item& f =
      *DetalheNoItem(conn, lista, argumentos).F_Nota_Avulsa_Detalhe_Item;
  f.AbreExportacao(entrada);
  // The flag picks the query here and the form at the end; the two choices must agree, since the
  // form edits the row this query is positioned on.
  data::Query& lista_referencias = entrada ? f.Q_ItemExportacao : f.Q_ItemExportacaoSaida;
  const Variant referencia =
      ValorChave(Variant(ArgumentoNumero(argumentos, "ID_ITEM_NOTA_EXPORTACAO")));
  if (!lista_referencias.Locate("ID_ITEM_NOTA_EXPORTACAO", {referencia}))
    throw Exception("Referência " + referencia.AsString() + " não pertence ao item.");
  if (entrada)
    f.F_Nota_Avulsa_Detalhe_item_exportacao->AlteraRegistro(lista_referencias);
  else
    f.F_NotaAvulsaDetalheItemExportacaoRemessa->AlteraRegistro(lista_referencias);
}

const RegistraForm kRegistroReferenciaEntrada(
    "TF_Nota_Avulsa_Detalhe_item_exportacao",
    {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_ITEM_NOTA_SERVICO", "ID_ITEM_NOTA_EXPORTACAO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      AbreReferenciaExportacao(conn, argumentos, true);
    });
const RegistraForm kRegistroReferenciaRemessa(
    "TF_NotaAvulsaDetalheItemExportacaoRemessa",
    {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_ITEM_NOTA_SERVICO", "ID_ITEM_NOTA_EXPORTACAO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      AbreReferenciaExportacao(conn, argumentos, false);
    });

}  // namespace
}  // namespace kapro::avulsa
