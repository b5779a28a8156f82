/*
 * Shows the open boleto titles of one load list's invoices and prints them by one of two paths.
 * Prepara must fill the list before the dialog is shown, because FormShow takes the starting bank
 * from its first row. The pre-printed path writes the chosen invoices to KAPRO.CLAUSULA_IN under
 * key 0 and gives a query over them to the bank's own routine. The laser path gives them to Laser,
 * which calls back into this form to adjust a title's model or to print it through an external
 * component. Both paths reopen the list afterwards so that it shows the stored state.
 */
#include "billing/faturamento/U_Nota_Faturada_Detalhe_Impressao.h"

#include <QItemSelection>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "boleto/encargos_titulo.h"
#include "boleto/issuing/observacao_boleto.h"
#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"

namespace kapro::faturamento {

namespace {

// The load list's invoices with an open boleto title, one row per invoice and title bank. The
// invoice is the relation's, or the order's when the relation names none. CLIENTE_NOTA picks
// the customer: the title's, or the invoice's for a distribution.
std::string SqlNotas(const char* cliente) {
  // DISTINCT folds an invoice's several titles at one bank into one row, but titles that differ in
  // SITUACAO or in MORA still come out as separate rows; NotasSelecionadas folds those later. The
  // join condition on the customer is text put into the statement, not a bound parameter, so the
  // argument must be a column name fixed in the code. MORA is a fraction: a stored 2 percent gives
  // 0.02.
  return std::string(R"SQL(SELECT DISTINCT /*PRG# 4493*/ TR.CODIGO_BANCO, NS.SEQUENCIAL_NOTA_SAIDA,
  NS.NOTA_SAIDA, NS.VALOR_TOTAL, NS.DATA_EMISSAO, NS.CODIGO_EMPRESA, NS.SEQUENCIAL_CATEGORIA_PEDIDO,
  CLI.CGC, CLI.RAZAO_SOCIAL,
  CASE WHEN CLI.ENDERECO_COBRANCA IS NOT NULL THEN CLI.ENDERECO_COBRANCA ELSE CLI.ENDERECO END ENDERECO,
  CASE WHEN CLI.ENDERECO_COBRANCA IS NOT NULL THEN CLI.CEP_COBRANCA ELSE CLI.CEP END CEP,
  CID.DESCRICAO CIDADE, CID.UF,
  CASE TR.SITUACAO WHEN 'G' THEN 'Gerado' WHEN 'I' THEN 'Impresso' END SITUACAO,
  CASE WHEN CLI.UTILIZA_MORA_DIARIA = 1 THEN CLI.PERCENTUAL_MORA_DIARIA
       ELSE E.PERCENTUAL_MORA_DIARIA END / 100 MORA
FROM KAPRO_FIN.TITULO_RECEBER TR
JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA AND E.TIPO = 'CO'
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER REL
  ON REL.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = REL.SEQUENCIAL_NOTA_SAIDA
  OR (REL.SEQUENCIAL_NOTA_SAIDA IS NULL AND NS.SEQUENCIAL_PEDIDO = REL.SEQUENCIAL_PEDIDO)
JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = )SQL") +
         cliente + R"SQL(
LEFT JOIN KAPRO_FIN.CEP CEP ON CEP.CEP = CASE WHEN CLI.ENDERECO_COBRANCA IS NOT NULL
                                              THEN CLI.CEP_COBRANCA ELSE CLI.CEP END
LEFT JOIN KAPRO_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE
WHERE TR.DATA_BAIXA IS NULL AND NS.SEQUENCIAL_ROMANEIO = :romaneio
ORDER BY NS.NOTA_SAIDA, TR.CODIGO_BANCO)SQL";
}

// The bank's pre-printed boleto data set: the open boleto titles of the bank of the invoices
// listed under key 0, with the first number typed and the value by the title's index at the
// base date.
constexpr const char* kSqlImpressaoBoleto = R"SQL(
SELECT /*PRG# 4493*/ :numero_primeiro_boleto NUMERO_PRIMEIRO_BOLETO, TR.SEQUENCIAL_TITULO_RECEBER,
  TR.DATA_EMISSAO, TR.NUMERO_TITULO, TR.NUMERO_TITULO_BANCO,
  CASE WHEN E.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN NVL(TR.DATA_VENCIMENTO_ORIGINAL, TR.DATA_VENCIMENTO)
       ELSE TR.DATA_VENCIMENTO END DATA_VENCIMENTO,
  CASE WHEN NVL(TR.CODIGO_INDICE, 1) = 1 THEN TR.VALOR
       ELSE TR.VALOR * KAPRO_FIN.VALOR_INDICE(TR.CODIGO_INDICE, :data_base) END VALOR,
  ROUND(TR.VALOR * NVL(TR.DESCONTO, 0) / 100, 2) VALOR_DESCONTO, TR.DATA_DESCONTO, TR.MORA_DIARIA,
  TR.CODIGO_EMPRESA, EMP.CGC CNPJ, EMP.RAZAO_SOCIAL NOME_EMPRESA,
  CLI.RAZAO_SOCIAL, KAPRO.FORMATA_CNPJ(CLI.CGC) CNPJ_CLIENTE,
  CLI.RAZAO_SOCIAL || ', ' || KAPRO.FORMATA_CNPJ(CLI.CGC) NOME_CGC_CLIENTE,
  CASE WHEN COB.COBRANCA = 1 THEN CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA
       ELSE CLI.ENDERECO || ' ' || CLI.NUMERO END ENDERECO,
  CASE WHEN COB.COBRANCA = 1 THEN CLI.BAIRRO_COBRANCA ELSE CLI.BAIRRO END BAIRRO,
  CASE WHEN COB.COBRANCA = 1 THEN CLI.CEP_COBRANCA ELSE CLI.CEP END CEP,
  NVL(CID.DESCRICAO, CASE WHEN COB.COBRANCA = 1 THEN CLI.CIDADE_COBRANCA END) CIDADE,
  NVL(CID.UF, CASE WHEN COB.COBRANCA = 1 THEN CLI.UF_COBRANCA ELSE CLI.UF END) UF,
  CASE WHEN COB.COBRANCA = 1 THEN CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA || ' - ' ||
            CLI.BAIRRO_COBRANCA
       ELSE CLI.ENDERECO || ' ' || CLI.NUMERO || ' - ' || CLI.BAIRRO END ENDERECO_BAIRRO_CLIENTE,
  'CEP: ' || CLI.CEP_COBRANCA || ' - ' || CLI.CIDADE_COBRANCA CEP_CIDADE_CLIENTE,
  TR.CODIGO_CLIENTE, TR.CODIGO_REPRESENTANTE,
  TR.CODIGO_CLIENTE || '/' || TR.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,
  E.VALOR_MINIMO VALOR_MINIMO_BOLETO, E.TAXA_ADICIONAL, ' ' INSTRUCAO, ' ' OBSERVACAO_ESPECIE,
  CASE WHEN CLI.UTILIZA_MORA_DIARIA = 1 THEN CLI.PERCENTUAL_MORA_DIARIA
       ELSE E.PERCENTUAL_MORA_DIARIA END / 100 MORA
FROM KAPRO_FIN.TITULO_RECEBER TR
JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA AND E.TIPO = 'CO'
JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = TR.CODIGO_CLIENTE
JOIN (SELECT C.CODIGO_CLIENTE,
             CASE WHEN TRIM(C.ENDERECO_COBRANCA || ' ' || C.NUMERO_COBRANCA) IS NOT NULL THEN 1
                  ELSE 0 END COBRANCA
        FROM KAPRO_FIN.CLIENTE C) COB ON COB.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE
JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = TR.CODIGO_EMPRESA
LEFT JOIN KAPRO_FIN.CEP CEP
  ON CEP.CEP = CASE WHEN COB.COBRANCA = 1 THEN CLI.CEP_COBRANCA ELSE CLI.CEP END
LEFT JOIN KAPRO_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE
WHERE TR.DATA_BAIXA IS NULL AND TR.CODIGO_BANCO = :banco
  AND EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
      JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA
        OR (R.SEQUENCIAL_NOTA_SAIDA IS NULL AND N.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO)
     WHERE R.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER
       AND N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0))
ORDER BY TR.NUMERO_TITULO)SQL";

std::string Texto(const data::DataSet& q, const char* coluna) {
  return q.FieldByName(coluna).AsString();
}
// A null column reads as 0, so callers can't tell a missing amount from a zero one; the flags
// compared with 1 therefore count as off when they are null.
double Numero(const data::DataSet& q, const char* coluna) {
  const data::Field& f = q.FieldByName(coluna);
  return f.IsNull() ? 0 : f.AsFloat();
}
// There is no null test here, so the caller makes it first, as PreencheDocumentoCobreBemX does for
// the due date.
std::string Data(const data::Field& f) {
  return FormatDateTime("dd/mm/yyyy", f.AsDateTime());
}

}  // namespace

TF_Nota_Faturada_Detalhe_Impressao::TF_Nota_Faturada_Detalhe_Impressao(db::Connection& conn,
                                                                       QWidget* owner)
    : TFilter(owner),
      Q_Nota(&conn),
      Q_Indice(&conn),
      Q_Impressao_Boleto(&conn),
      Q_SequenciaBoleto(&conn),
      Q_Parametros(&conn),
      Q_ParametrosFinanceiro(&conn),
      Q_Observacao_Banco(&conn),
      Laser(conn),
      conn_(conn) {
  setObjectName("F_Nota_Faturada_Detalhe_Impressao");
  SetCaption("Detalhe Nota Faturada");
  // The inherited confirm and cancel buttons have no role in this dialog; they are disabled as
  // well as hidden, and the toolbar buttons added below take their place.
  for (ui::SpeedButton* b : {B_OK, B_Cancela}) {
    b->setVisible(false);
    b->setEnabled(false);
  }
  b_imprime = ToolBar1->AddButton("b_imprime", "&Imprimir");
  B_ImpressaoLaser = ToolBar1->AddButton("B_ImpressaoLaser", "Impressão a &Laser", {}, 120);
  // The laser button stays hidden until FormShow has read the company's parameter.
  B_ImpressaoLaser->setVisible(false);
  b_Sair = ToolBar1->AddButton("b_Sair", "&Sair");
  b_imprime->OnClick = [this] { b_imprimeClick(); };
  B_ImpressaoLaser->OnClick = [this] { B_ImpressaoLaserClick(); };
  b_Sair->OnClick = [this] { Close(); };

  QWidget* c = Client();
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  DBGrid1->SetDataSource(&DS_Nota);
  // Several rows can be chosen at once and each choice covers the whole row, which
  // NotasSelecionadas relies on when it reads positions and later rebuilds the selection.
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto coluna = [](const char* campo, const char* legenda, int largura) {
    ui::GridColumn g = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    g.Width = largura;
    return g;
  };
  ui::GridColumn valor = coluna("VALOR_TOTAL", "Valor Total", 100);
  valor.DisplayFormat = "###,###,##0.00";
  DBGrid1->SetColumns({coluna("CODIGO_BANCO", "Banco", 55), coluna("NOTA_SAIDA", "Nota Fiscal", 80),
                       coluna("DATA_EMISSAO", "Data Emissão", 105), valor,
                       coluna("CGC", "CNPJ", 130), coluna("RAZAO_SOCIAL", "Razão Social", 260),
                       coluna("SITUACAO", "Situação Título", 125)});
  CurrencyEdit1 = new ui::Edit("CurrencyEdit1", c);
  CurrencyEdit1->setAlignment(Qt::AlignRight);
  CurrencyEdit1->SetText("0");
  CurrencyEdit1->OnExit = [this] { RunAction([this] { CurrencyEdit1Exit(); }); };
  Label5 = new ui::Label("Label5", "<Todos>", c);
  b_banco = new ui::SpeedButton("b_banco", "", c, "Pesquisa Bancos");
  ui::SetGlyph(b_banco, ui::Glyph::Ellipsis);
  b_banco->OnClick = [this] { b_bancoClick(); };
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), CurrencyEdit1);
  // With the widget context F3 opens the bank search only while the bank field itself has the
  // focus, not from elsewhere in the dialog.
  f3->setContext(Qt::WidgetShortcut);
  QObject::connect(f3, &QShortcut::activated, this,
                   [this] { RunAction([this] { b_bancoClick(); }); });
  RadiveDateTimeEdit1 = new ui::Edit("RadiveDateTimeEdit1", c, ui::cls::TcxDateEdit);
  boleto_1 = new ui::Edit("boleto_1", c);
  boleto_2 = new ui::Edit("boleto_2", c);
  for (ui::Edit* e : {boleto_1, boleto_2}) e->setAlignment(Qt::AlignRight);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Selecionar Todos", c);
  QObject::connect(CheckBox1, &QCheckBox::clicked,
                   [this] { RunAction([this] { CheckBox1Click(); }); });
  ui::Lay(
      c, ui::Column(
             {ui::Grow(DBGrid1), ui::Row({CheckBox1, ui::Stretch()}),
              ui::Fields({{"Label1",
                           "Banco",
                           {ui::Chars(CurrencyEdit1, 6), b_banco, ui::Grow(ui::Chars(Label5, 30))}},
                          {"Label2", "Data Base", {ui::Chars(RadiveDateTimeEdit1, 10)}},
                          {"Label3", "Nro. 1º Boleto", {ui::Chars(boleto_1, 14)}},
                          {"Label4", "Confirme Nro. 1º Boleto", {ui::Chars(boleto_2, 14)}}})}));
  // The pre-printed forms' printer as designed.
  RDprint.TamanhoQteLinhas = 24;
  RDprint.TamanhoQteColunas = 82;
  RDprint.TamanhoQteLPP = print::TLinha::Seis;
  RDprint.FonteTamanhoPadrao = print::TSize::S12cpp;
  RDprint.OpcoesPreview.Preview = false;

  // Returns a row when an order of the load list uses a price table whose index is not 1; a null
  // index counts as 1. The parameter :nota must be 'F' or nothing is found, and an invoice number
  // of 0 switches the invoice condition off, which is how Prepara asks about the whole load list.
  Q_Indice.SQL.SetText(
      "SELECT /*PRG# 4493*/ 1 FROM KAPRO_VEN.PEDIDO PE "
      "JOIN KAPRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PE.SEQUENCIAL_TABELA_PRECO "
      "WHERE :nota = 'F' AND PE.SEQUENCIAL_ROMANEIO = :sequencial_romaneio "
      "AND NVL(TP.CODIGO_INDICE, 1) <> 1 AND (:sequencial_nota_saida = 0 OR EXISTS (SELECT 1 "
      "FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO AND "
      "NS.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida)) LIMIT 1");
  Q_Impressao_Boleto.SQL.SetText(kSqlImpressaoBoleto);
  // The latest 11-digit bank number of the company's titles of the bank.
  Q_SequenciaBoleto.SQL.SetText(
      "SELECT /*PRG# 4493*/ T.NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER T WHERE "
      "T.SEQUENCIAL_TITULO_RECEBER = (SELECT MAX(S.SEQUENCIAL_TITULO_RECEBER) FROM "
      "KAPRO_FIN.TITULO_RECEBER S WHERE LENGTH(S.NUMERO_TITULO_BANCO) = 11 AND S.CODIGO_EMPRESA = "
      ":empresa AND S.CODIGO_BANCO = :banco)");
  Q_Parametros.SQL.SetText(
      "SELECT /*PRG# 4493*/ VALOR_MINIMO_BOLETO, TAXA_ADICIONAL, DESCONTO_ABATIMENTO_BOLETO "
      "FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa");
  Q_ParametrosFinanceiro.SQL.SetText(
      "SELECT /*PRG# 4048*/ IMPRIME_COMPROVANTE_ENTREGA, CAMINHO_IMAGENS_COBREBEMX, "
      "IMPRIME_BOLETO_LASER FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa");
  // The account's observation and the bank's, which stands in when the account's is blank.
  Q_Observacao_Banco.SQL.SetText(
      "SELECT /*PRG# 4493*/ (SELECT CC.OBSERVACAO_BOLETO FROM KAPRO_FIN.CONTA_CORRENTE CC WHERE "
      "CC.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE) OBSERVACAO_CONTA, "
      "B.OBSERVACAO_BOLETO FROM KAPRO_FIN.BANCO B WHERE B.CODIGO_BANCO = :BANCO");

  // Both callbacks capture this form, so they may run only while it lives; Laser is a member of
  // the form and calls them during Laser.Imprime.
  Laser.Ajuste = [this](const data::DataSet& t, ModeloPreenchido& m) { AjustaModelo(t, m); };
  Laser.Externo = [this](const data::DataSet& t, const std::string& nossoNumero) {
    NumeroBoletoTitulo = nossoNumero;
    // Bank 104's component number goes without its first character.
    if (Codigo_Banco == 104 && !NumeroBoletoTitulo.empty()) NumeroBoletoTitulo.erase(0, 1);
    ImprimeBoletosCobreBemX(t);
  };
  OnShow = [this] { FormShow(); };
  resize(900, 520);
}

TF_Nota_Faturada_Detalhe_Impressao::~TF_Nota_Faturada_Detalhe_Impressao() {
  DestroyControls();
}

// The dialog is owned here and destroyed when ShowModal returns. Empresa and the list are set
// between creation and showing, because FormShow reads both; a company of 0 makes it fall back to
// the current one.
void TF_Nota_Faturada_Detalhe_Impressao::Abre(db::Connection& conn, double empresa, double romaneio,
                                              bool distribuicao, QWidget* owner) {
  std::unique_ptr<TF_Nota_Faturada_Detalhe_Impressao> dialogo(
      ui::CreateForm<TF_Nota_Faturada_Detalhe_Impressao>(conn, owner));
  dialogo->Empresa = empresa;
  dialogo->Prepara(romaneio, distribuicao);
  dialogo->ShowModal();
}

void TF_Nota_Faturada_Detalhe_Impressao::Prepara(double romaneio, bool distribuicao) {
  Q_Nota.Close();
  // The customer column is part of the SQL text, so the statement is set again on each call, while
  // the query is closed and before its parameter is bound.
  Q_Nota.SQL.SetText(SqlNotas(distribuicao ? "NS.CODIGO_CLIENTE" : "TR.CODIGO_CLIENTE"));
  Q_Nota.ParamByName("romaneio").SetAsFloat(romaneio);
  Q_Nota.Open();
  Q_Indice.Close();
  Q_Indice.ParamByName("sequencial_romaneio").SetAsFloat(romaneio);
  Q_Indice.ParamByName("nota").SetAsString("F");
  Q_Indice.ParamByName("sequencial_nota_saida").SetAsFloat(0);
  Q_Indice.Open();
  const bool indexado = !Q_Indice.IsEmpty();
  Q_Indice.Close();
  // The enabled state of the date field doubles as a flag: DataBase reads the typed date only when
  // the field is enabled. Without an indexed price table the field is blank and disabled. The
  // floor drops the time of day, so 45000.75 becomes 45000.
  RadiveDateTimeEdit1->setEnabled(indexado);
  RadiveDateTimeEdit1->SetText(
      indexado ? FormatDateTime("dd/mm/yyyy", TDateTime{std::floor(DataServidor(conn_).Value)})
               : "");
}

// The order matters: the laser parameter decides which buttons and fields are usable, the first
// row then supplies the bank, and only after that can the next boleto number be looked up, since
// its query needs the bank.
void TF_Nota_Faturada_Detalhe_Impressao::FormShow() {
  const double empresa = Empresa != 0 ? Empresa : EmpresaAtual(conn_).AsFloat();
  const Variant metodo = LeConfiguracao(conn_, "CALCULO_FATURAMENTO");
  Metodo_Faturamento = metodo.IsNullOrEmpty() ? "" : metodo.AsString();
  Calculo_Mora = LeConfiguracao(conn_, "calculo_mora").AsString();
  Calculo_Multa = LeConfiguracao(conn_, "calculo_multa").AsString();
  Q_ParametrosFinanceiro.Close();
  Q_ParametrosFinanceiro.ParamByName("codigo_empresa").SetAsFloat(empresa);
  Q_ParametrosFinanceiro.Open();
  // Laser printing needs both a parameter row for the company and the flag at 1. The query is
  // closed again at once, because B_ImpressaoLaserClick reopens it for the company of the titles
  // being printed.
  laser_ = !Q_ParametrosFinanceiro.IsEmpty() &&
           Numero(Q_ParametrosFinanceiro, "IMPRIME_BOLETO_LASER") == 1;
  Q_ParametrosFinanceiro.Close();
  B_ImpressaoLaser->setVisible(laser_);
  // The two ways of printing exclude each other: with laser on, the pre-printed button is disabled
  // and the laser one shown; with laser off it is the other way round.
  b_imprime->setEnabled(!laser_);
  // The shown buttons side by side.
  int esquerda = 0;
  for (QWidget* b : {static_cast<QWidget*>(b_imprime), static_cast<QWidget*>(B_ImpressaoLaser),
                     static_cast<QWidget*>(b_Sair)}) {
    // isHidden reports only an explicit hide. isVisible would also be false while the parent
    // window is not yet on screen, and every button would then be skipped.
    if (b->isHidden()) continue;
    b->move(esquerda, b->y());
    esquerda += b->width();
  }
  RamoAtividade = RamoAtividadeEmpresa(conn_, empresa);
  CheckBox1Click();
  // The list is ordered by invoice and then bank, so the starting bank is the lowest one of the
  // first invoice. An empty list gives 0, which stands for all banks.
  CurrencyEdit1->SetText(Q_Nota.IsEmpty() ? "0" : FormatFloat("0", Numero(Q_Nota, "CODIGO_BANCO")));
  CurrencyEdit1Exit();
  if (laser_) {
    // On the laser path no number is typed, so both number fields are locked, greyed and set to 0.
    for (ui::Edit* e : {boleto_1, boleto_2}) {
      e->setEnabled(false);
      ui::SetColor(e, ui::MenuColor());
      e->SetText("0");
    }
  } else {
    Q_SequenciaBoleto.Close();
    Q_SequenciaBoleto.ParamByName("empresa").SetAsFloat(empresa);
    Q_SequenciaBoleto.ParamByName("banco").SetAsFloat(BancoDigitado());
    Q_SequenciaBoleto.Open();
    double proximo = 0;
    // The last number used is read as a number and raised by one: "00000012345" proposes 12346,
    // without the leading zeros. Both fields get the same value, so the confirmation matches if
    // the user accepts it. With no earlier number, or one that is not numeric, the fields are left
    // as they were and the user has to type the number.
    if (!Q_SequenciaBoleto.IsEmpty() &&
        TryStrToFloat(Texto(Q_SequenciaBoleto, "NUMERO_TITULO_BANCO"), proximo)) {
      for (ui::Edit* e : {boleto_1, boleto_2}) {
        e->setEnabled(true);
        ui::SetColor(e, Qt::white);
        e->SetText(FormatFloat("0", proximo + 1));
      }
    }
    Q_SequenciaBoleto.Close();
  }
  CurrencyEdit1->setFocus();
}

void TF_Nota_Faturada_Detalhe_Impressao::CheckBox1Click() {
  // The grid follows the first row before every row is selected: a move selects the row alone.
  Q_Nota.DisableControls();
  Q_Nota.First();
  Q_Nota.EnableControls();
  DBGrid1->selectAll();
}

// Blank or non-numeric text counts as 0, the value the callers treat as no bank typed.
double TF_Nota_Faturada_Detalhe_Impressao::BancoDigitado() const {
  double banco = 0;
  return TryStrToFloat(CurrencyEdit1->Text(), banco) ? banco : 0;
}

TDateTime TF_Nota_Faturada_Detalhe_Impressao::DataBase() const {
  // Today's date without its time is the starting value, and it stands whenever the date field is
  // disabled, that is, when no price table is indexed.
  TDateTime data{std::floor(ui::Env().Now().Value)};
  if (RadiveDateTimeEdit1->isEnabled()) TryStrToDate(RadiveDateTimeEdit1->Text(), data);
  return data;
}

void TF_Nota_Faturada_Detalhe_Impressao::CurrencyEdit1Exit() {
  const double banco = BancoDigitado();
  // The text is written back as the number that was understood, so "007" becomes 7 and "abc"
  // becomes 0. An unknown bank is kept but leaves the name label blank, while 0 shows the label
  // for all banks.
  CurrencyEdit1->SetText(FormatFloat("0", banco));
  if (banco == 0) {
    Label5->setText("<Todos>");
    return;
  }
  const Variant nome =
      BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", Variant(banco));
  Label5->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
}

void TF_Nota_Faturada_Detalhe_Impressao::b_bancoClick() {
  CurrencyEdit1->setFocus();
  const Variant v = PesquisaBanco(conn_, this, "/*PRG# 4493*/");
  // A search closed without a choice keeps the typed bank. After a choice the exit handler is
  // called directly, because the focus is still in the field and the name label would otherwise
  // keep the old bank's name.
  if (v.IsNullOrEmpty()) return;
  CurrencyEdit1->SetText(v.AsString());
  CurrencyEdit1Exit();
}

// Returns invoice and bank pairs for the selected rows, sorted and without duplicates. The data
// set's cursor has to visit each row to read it, so the current record and the selection are saved
// first and restored at the end.
std::vector<std::pair<double, double>> TF_Nota_Faturada_Detalhe_Impressao::NotasSelecionadas() {
  std::vector<std::pair<double, double>> notas;
  // The positions are copied before the cursor moves, because a move would reduce the selection to
  // a single row.
  const std::vector<int> selecionadas = DBGrid1->SelectedPositions();
  const int atual = Q_Nota.RecNo();
  Q_Nota.DisableControls();
  for (int posicao : selecionadas) {
    // Grid positions count from 0 and record numbers from 1, so position 0 is record 1.
    Q_Nota.SetRecNo(posicao + 1);
    notas.emplace_back(Numero(Q_Nota, "SEQUENCIAL_NOTA_SAIDA"), Numero(Q_Nota, "CODIGO_BANCO"));
  }
  // On an empty list there is no current record to return to.
  if (atual > 0) Q_Nota.SetRecNo(atual);
  Q_Nota.EnableControls();
  // The selection as it was.
  QItemSelection selecao;
  for (int posicao : selecionadas) {
    // The saved values are data positions, so each is turned back into the grid row that shows it
    // before the whole row is selected again.
    const int linha = DBGrid1->Model()->RowOfPosition(posicao);
    selecao.select(DBGrid1->Model()->index(linha, 0),
                   DBGrid1->Model()->index(linha, DBGrid1->Model()->columnCount() - 1));
  }
  DBGrid1->selectionModel()->select(selecao, QItemSelectionModel::ClearAndSelect);
  // Sorting puts equal pairs side by side, which std::unique needs. Pairs (101, 237), (100, 1),
  // (101, 237) become (100, 1), (101, 237). Invoices come out in ascending order, and
  // B_ImpressaoLaserClick relies on that to drop repeats.
  std::sort(notas.begin(), notas.end());
  notas.erase(std::unique(notas.begin(), notas.end()), notas.end());
  return notas;
}

// The first number is checked before any table is touched: it must not be 0, and it must equal the
// confirmation field. A mismatch clears both fields so that the number is typed twice again.
void TF_Nota_Faturada_Detalhe_Impressao::b_imprimeClick() {
  double primeiro = 0, confirmacao = 0;
  TryStrToFloat(boleto_1->Text(), primeiro);
  TryStrToFloat(boleto_2->Text(), confirmacao);
  if (primeiro == 0) {
    ui::MessageDlg("Digite o número do primeiro boleto!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    return;
  }
  if (primeiro != confirmacao) {
    ui::MessageDlg("Número do boleto não confere! Digite novamente!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    boleto_1->SetText("");
    boleto_2->SetText("");
    boleto_1->setFocus();
    return;
  }
  // The format pads to 11 digits, so shorter numbers pass and only longer ones fail: 12345 becomes
  // "00000012345" with 11 characters, while 123456789012 stays at 12 and is refused. Other lines
  // of business skip this test.
  if ((RamoAtividade == "FRIG" || RamoAtividade == "SOAP") &&
      FormatFloat("00000000000", primeiro).size() != 11) {
    ui::MessageDlg("Número de Boleto inválido!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  // Each invoice's titles go to the routine of their own bank (only the typed bank's when one
  // is typed), one run per bank.
  const std::vector<std::pair<double, double>> notas = NotasSelecionadas();
  // With a bank typed, the list holds that bank alone. Otherwise it holds each bank of the
  // selected rows once, in the order of the sorted invoices, and an empty selection leaves no bank
  // to run.
  std::vector<double> bancos;
  if (BancoDigitado() != 0)
    bancos.push_back(BancoDigitado());
  else
    for (const auto& [nota, banco] : notas)
      if (std::find(bancos.begin(), bancos.end(), banco) == bancos.end()) bancos.push_back(banco);
  for (double banco : bancos) {
    // Key 0 is emptied for each bank, or the invoices of the previous bank would still be listed.
    // When a bank is typed all selected invoices go in, whatever their row's bank, because the
    // query itself keeps only titles of the :banco parameter.
    LimpaClausulaIn(conn_, 0);
    for (const auto& [nota, bancoNota] : notas)
      if (BancoDigitado() != 0 || bancoNota == banco) InsereClausulaIn(conn_, 0, Variant(nota));
    Q_Impressao_Boleto.Close();
    Q_Impressao_Boleto.ParamByName("numero_primeiro_boleto").SetAsFloat(primeiro);
    Q_Impressao_Boleto.ParamByName("banco").SetAsFloat(banco);
    Q_Impressao_Boleto.ParamByName("data_base").SetValue(Variant(DataBase()));
    try {
      const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "PROCEDURE_IMPRIME_BOLETO",
                                           "CODIGO_BANCO", "", Variant(banco));
      // The bank's record names the routine to run. The cast can't be checked by the compiler, so
      // each routine registered for this type must have exactly the RotinaBoletoBanco signature.
      // It gets the addresses of two local pointers, which are valid only during the call, and the
      // query is passed with its parameters set but not opened here.
      auto rotina = reinterpret_cast<RotinaBoletoBanco>(
          ResolveRotina(TipoRotina::BoletoBanco, nome.IsNullOrEmpty() ? "" : nome.AsString()));
      data::DataSet* boletos = &Q_Impressao_Boleto;
      print::TRDprint* impressora = &RDprint;
      rotina(&boletos, &impressora);
    } catch (const ErroCarregandoDll&) {
      ui::MessageBox(MensagemFalhaRotina(TipoRotina::BoletoBanco), "Erro na impressão",
                     ui::MsgIcon::Warning);
    }
    Q_Impressao_Boleto.Close();
  }
  // The work list is emptied once the last bank has run, and the invoice list is read again so
  // that the title situation reflects what the routines stored.
  LimpaClausulaIn(conn_, 0);
  Q_Nota.Close();
  Q_Nota.Open();
}

void TF_Nota_Faturada_Detalhe_Impressao::B_ImpressaoLaserClick() {
  const double banco = BancoDigitado();
  // Laser.Abre takes a single bank, so the value for all banks that the pre-printed path accepts
  // is refused here.
  if (banco == 0) {
    ui::ShowMessage("Não é possível imprimir os boletos para o banco 000!!!");
    return;
  }
  const std::vector<std::pair<double, double>> selecionadas = NotasSelecionadas();
  if (selecionadas.empty()) {
    ui::MessageBox("Selecione alguma Nota para poder imprimir o boleto!!!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    return;
  }
  // The pairs are ordered by invoice, so comparing with the last one added is enough to drop
  // repeats: rows (100, 1), (100, 237), (101, 1) give 100 and 101.
  std::vector<double> notas;
  for (const auto& [nota, bancoNota] : selecionadas)
    if (notas.empty() || notas.back() != nota) notas.push_back(nota);
  if (!Laser.Abre(notas, banco, DataBase(), 0)) {
    ui::MessageDlg("Não há boletos a serem impressos para este banco!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    return;
  }
  data::Query& q = Laser.Q_Impressao_Boleto_Laser;
  // The account is checked on the first title only, before anything is printed; a null there stops
  // the whole run.
  q.First();
  if (q.FieldByName("CONTA_CORRENTE_DEFAULT").IsNull()) {
    ui::MessageDlg(
        "Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  // The parameters are now those of the company on the first title, which may differ from the
  // dialog's. The query must stay open through Laser.Imprime, because ConfiguraCobreBemX reads the
  // image path from it.
  Q_ParametrosFinanceiro.Close();
  Q_ParametrosFinanceiro.ParamByName("codigo_empresa")
      .SetValue(q.FieldByName("CODIGO_EMPRESA").Value());
  Q_ParametrosFinanceiro.Open();
  Laser.Imprime();
  Q_Nota.Close();
  Q_Nota.Open();
}

// A company without a parameter row, or with a null flag, counts as not granting the rebate as a
// discount.
bool TF_Nota_Faturada_Detalhe_Impressao::DescontoAbatimentoBoleto(double empresa) {
  Q_Parametros.Close();
  Q_Parametros.ParamByName("codigo_empresa").SetAsFloat(empresa);
  Q_Parametros.Open();
  const bool desconto =
      !Q_Parametros.IsEmpty() && Numero(Q_Parametros, "DESCONTO_ABATIMENTO_BOLETO") == 1;
  Q_Parametros.Close();
  return desconto;
}

// Called through Laser.Ajuste to correct one title's filled model. With the company's flag on and
// a rebate of 12.50, the model gets 12.50, unless the observation text holds the rebate
// placeholder; then it gets 0, so the rebate is not given twice.
void TF_Nota_Faturada_Detalhe_Impressao::AjustaModelo(const data::DataSet& t, ModeloPreenchido& m) {
  m.Titulo.Sacado.NumeroCPFCGC = CNPJSemMascara(Texto(t, "CNPJ_CLIENTE"));
  // The rebate by the title's own company, unless the observation already grants it.
  const bool naObservacao =
      m.Pecas.ObservacaoBoleto.find("<valor abatimento>") != std::string::npos;
  m.Titulo.DescontoAbatimento =
      Currency::FromDouble(DescontoAbatimentoBoleto(Numero(t, "CODIGO_EMPRESA")) && !naObservacao
                               ? Numero(t, "DESCONTO_ABATIMENTO")
                               : 0);
}

// Prints one title through the external component. The title's keys are copied into fields first,
// because the two filling steps read them from there. A new component and an empty account are
// made each time, so nothing carries over from the title before. The account is filled before the
// document, which asks the component for the number mask of that account.
void TF_Nota_Faturada_Detalhe_Impressao::ImprimeBoletosCobreBemX(const data::DataSet& t) {
  Seq_Titulo = Numero(t, "SEQUENCIAL_TITULO_RECEBER");
  Codigo_Banco = Numero(t, "CODIGO_BANCO");
  Banco_Correspondente = t.FieldByName("BANCO_CORRESPONDENTE").Value();
  conta_correspondente = t.FieldByName("SEQ_CONTA_CORRESPONDENTE").Value();
  sequencial_conta = Laser.sequencial_conta;
  CobreBemX = CriaComponenteBoletoExterno();
  ContaCobreBemX = ContaCorrenteExterna{};
  ConfiguraCobreBemX(t);
  PreencheDocumentoCobreBemX(t);
  CobreBemX->ImprimeBoletosSemPreview(ContaCobreBemX);
}

void TF_Nota_Faturada_Detalhe_Impressao::ConfiguraCobreBemX(const data::DataSet& t) {
  ContaCorrenteExterna& conta = ContaCobreBemX;
  // Q_ParametrosFinanceiro must already be open here. Without an image path the title is given up
  // by Abort, before any document is filled or printed.
  if (Q_ParametrosFinanceiro.IsEmpty() ||
      Q_ParametrosFinanceiro.FieldByName("CAMINHO_IMAGENS_COBREBEMX").IsNull()) {
    ui::MessageDlg("É necessário informar o caminho das imagens nos Parâmetros Financeiro! ",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  conta.CodigoAgencia = Texto(t, "CODIGO_AGENCIA_DEFAULT");
  const std::string digito = Texto(t, "DIGITO_AGENCIA_DEFAULT");
  // The check digit is optional: agency 1234 with digit 5 becomes "1234-5", and a blank digit
  // leaves "1234" without a trailing hyphen.
  if (!RemoveBrancos(digito).empty()) conta.CodigoAgencia = conta.CodigoAgencia + "-" + digito;
  conta.NumeroContaCorrente =
      Texto(t, "CONTA_CORRENTE_DEFAULT") + "-" + Texto(t, "DIGITO_CONTA_CORRENTE_DEFAULT");
  conta.CodigoCedente = RemoveBrancos(Texto(t, "CODIGO_CEDENTE_FORMATADO"));
  // This number range is the same for every account; the title's own number goes into the
  // document's NossoNumero later.
  conta.InicioNossoNumero = "1";
  conta.FimNossoNumero = "4";
  conta.ProximoNossoNumero = "2";
  // No mail is sent: the account's mail defaults only.
  const ConfiguracaoComponenteBoleto cfg = LeConfiguracaoComponenteBoleto();
  auto& email = conta.PadroesBoletoEmail;
  email.SMTP.Servidor = "localhost";
  email.SMTP.Porta = 25;
  email.SMTP.Usuario = cfg.SmtpUsuario;
  email.SMTP.Senha = cfg.SmtpSenha;
  email.URLImagensCodigoBarras = cfg.UrlImagensCodigoBarras;
  email.URLLogotipo = cfg.UrlLogotipo;
  email.PadroesEmail.Assunto = "Boleto de Cobrança";
  const Variant emailEmpresa =
      BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "EMAIL_FINANCEIRO", "CODIGO_EMPRESA", "",
                      t.FieldByName("CODIGO_EMPRESA").Value());
  email.PadroesEmail.EmailFrom.Endereco =
      emailEmpresa.IsNullOrEmpty() ? "" : emailEmpresa.AsString();
  email.PadroesEmail.EmailFrom.Nome = Texto(t, "NOME_EMPRESA");
  email.PadroesEmail.FormaEnvio = 0;
  CaminhoExe = Texto(Q_ParametrosFinanceiro, "CAMINHO_IMAGENS_COBREBEMX");
  // The emptiness test comes first because back() on an empty string is undefined. The field is
  // used twice: "C:\img" becomes "C:\img\" for the barcode images, and then gets the banner's file
  // name added for the logo.
  if (CaminhoExe.empty() || CaminhoExe.back() != '\\') CaminhoExe += '\\';
  conta.PadroesBoletoImpresso.CaminhoImagensCodigoBarras = CaminhoExe;
  CaminhoExe += "BannerCBX.gif";
  conta.PadroesBoletoImpresso.ArquivoLogotipo = CaminhoExe;
  conta.PadroesBoletoImpresso.MargemSuperior = 3;
}

void TF_Nota_Faturada_Detalhe_Impressao::PreencheDocumentoCobreBemX(const data::DataSet& t) {
  ContaCorrenteExterna& conta = ContaCobreBemX;
  conta.DocumentosCobranca.clear();
  // A bank with its own HTML gets the customised layout; any other gets the standard one with the
  // receipt on top.
  const std::string html = HtmlBoletoCobreBemX(Codigo_Banco);
  if (!html.empty()) {
    conta.PadroesBoletoImpresso.LayoutBoleto = "PadraoReciboPersonalizado";
    conta.PadroesBoletoImpresso.HTMLReciboPersonalizado = html;
  } else {
    conta.PadroesBoletoImpresso.LayoutBoleto = "CarnetReciboTopo";
  }
  // The reference points into the vector, so no other document may be added while it is in use.
  DocumentoCobrancaExterno& d = conta.DocumentosCobranca.emplace_back();
  d.NumeroDocumento = Texto(t, "NUMERO_TITULO");
  d.NomeSacado = Texto(t, "NOME_CLIENTE");
  // Type F puts the customer's number in the CPF field; any other value, blank included, puts it
  // in the CNPJ field.
  if (Texto(t, "TIPO_INSCRICAO") == "F")
    d.CPFSacado = Texto(t, "CNPJ_CLIENTE");
  else
    d.CNPJSacado = Texto(t, "CNPJ_CLIENTE");
  d.EnderecoSacado = Texto(t, "ENDERECO");
  d.BairroSacado = Texto(t, "BAIRRO");
  d.CidadeSacado = Texto(t, "CIDADE");
  d.EstadoSacado = Texto(t, "UF");
  d.CepSacado = Texto(t, "CEP");
  const TDateTime hoje = ui::Env().Now();
  d.DataDocumento = FormatDateTime("dd/mm/yyyy", hoje);
  if (!t.FieldByName("DATA_VENCIMENTO").IsNull())
    d.DataVencimento = Data(t.FieldByName("DATA_VENCIMENTO"));
  d.DataProcessamento = FormatDateTime("dd/mm/yyyy", hoje);
  d.ValorDocumento = Numero(t, "VALOR");
  if (CalculoMetodoC(Calculo_Mora))
    d.PercentualJurosDiaAtraso = Numero(t, "MORA_DIARIA");
  else
    d.ValorJurosDiaAtraso = Numero(t, "MORA_DIARIA");
  // The title's stored fine: an amount under METODO_C, else a percentage of the value.
  if (CalculoMetodoC(Calculo_Multa))
    d.valorMultaAtraso = Numero(t, "MULTA_TITULO");
  else
    d.PercentualMultaAtraso = Numero(t, "MULTA_TITULO");
  d.ValorDesconto =
      DescontoAbatimentoBoleto(Numero(t, "CODIGO_EMPRESA")) ? Numero(t, "DESCONTO_ABATIMENTO") : 0;
  d.ValorOutrosAcrescimos = 0;
  d.PadroesBoleto.Demonstrativo = "";
  // The bank's observation, its placeholders replaced for the title, as the cashier's lines.
  Q_Observacao_Banco.Close();
  // A title with a correspondent bank takes that bank's observation in place of its own bank's.
  Q_Observacao_Banco.ParamByName("BANCO").SetValue(
      Banco_Correspondente.IsNullOrEmpty() ? Variant(Codigo_Banco) : Banco_Correspondente);
  Q_Observacao_Banco.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(sequencial_conta);
  Q_Observacao_Banco.Open();
  d.PadroesBoleto.InstrucoesCaixa = "";
  std::string texto;
  if (!Q_Observacao_Banco.IsEmpty()) {
    texto = Texto(Q_Observacao_Banco, "OBSERVACAO_CONTA");
    // An account observation made up only of blanks counts as missing, so the bank's text is used.
    // If both are blank or no row is found, no instructions are printed.
    if (RemoveBrancos(texto).empty()) texto = Texto(Q_Observacao_Banco, "OBSERVACAO_BOLETO");
  }
  if (!texto.empty()) {
    MarcasObservacao marcas;
    // Each step works on the text left by the one before, so the result must be passed along. The
    // first three look their values up by the title's key; the last two take theirs from the
    // title's row.
    texto = SubstituiNumeroNota(conn_, texto, Seq_Titulo);
    texto = SubstituiNumeroPedido(conn_, texto, Seq_Titulo);
    texto = SubstituiCodigoClienteAgente(conn_, texto, Seq_Titulo);
    texto = SubstituiValorAbatimento(texto, 1, 0, Numero(t, "DESCONTO_ABATIMENTO"), marcas);
    d.PadroesBoleto.InstrucoesCaixa = SubstituiValorMulta(texto, Numero(t, "VALOR_MULTA"));
  }
  Q_Observacao_Banco.Close();
  d.EnderecosEmailSacado.push_back({d.NomeSacado, ""});
  d.ControleProcessamentoDocumento = {0, 0, 0};
  d.NossoNumero = NumeroBoletoTitulo;
  // The length is counted in characters, not bytes, against the mask plus one. With a mask of 10,
  // a number of 10 characters turns the calculation on, while one of 11 is taken as complete.
  if (!d.NossoNumero.empty() &&
      static_cast<int>(Utf8ToU32(d.NossoNumero).size()) < CobreBemX->MascaraNossoNumero(conta) + 1)
    d.CalculaDacNossoNumero = true;
  // The empty test comes first so that StrToFloat never gets an empty string. A number such as
  // "000" is refused too, and Abort leaves before ImprimeBoletosCobreBemX reaches its print call.
  if (d.NossoNumero.empty() || StrToFloat(d.NossoNumero) == 0) {
    ui::MessageDlg("Nosso Número em branco ou Inválido (" + d.NossoNumero + ")",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

std::string TF_Nota_Faturada_Detalhe_Impressao::HtmlBoletoCobreBemX(double CodigoBanco) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT HTML_BOLETO_COBREBEMX FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = :BANCO AND "
      "HTML_BOLETO_COBREBEMX IS NOT NULL");
  q.ParamByName("BANCO").SetAsFloat(CodigoBanco);
  q.Open();
  // A missing bank and a null HTML both give an empty string, which the caller reads as no layout
  // of its own.
  return q.IsEmpty() ? "" : Texto(q, "HTML_BOLETO_COBREBEMX");
}

namespace {

// As the billed-invoice list opens it for a load list.
const RegistraForm kNotaFaturadaDetalheImpressao("TF_Nota_Faturada_Detalhe_Impressao",
                                                 {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA"},
                                                 [](db::Connection& conn, const ArgumentosForm& a) {
                                                   // Arguments are fetched by name, so they must match
                                                   // the two names registered above. Opened this way
                                                   // the list takes the customer from the title, not
                                                   // from the invoice.
                                                   TF_Nota_Faturada_Detalhe_Impressao::Abre(
                                                       conn, ArgumentoNumero(a, "CODIGO_EMPRESA"),
                                                       ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO"),
                                                       false);
                                                 });

}  // namespace

}  // namespace kapro::faturamento
