/*
 * Runs a two-step wizard that gathers collection instructions into new remittances, one for each
 * instruction code that has an OCORRENCIA_PLUGBOLETO. The first form adds the instructions chosen
 * by its filters, lists them and can remove them; the second totals the remittances and either
 * goes back or concludes. What belongs to the run is kept in KAPRO.CLAUSULA_IN, sequentials under
 * key 99 and numbers under key 77, and the list, the totals and the undo read it from there. Those
 * keys are emptied when the first form is built, on conclusion and on cancel, where the undo must
 * come first.
 */
#include "collection/remittance/U_RemessaPlugBoleto.h"

#include <QGuiApplication>

#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/acoes_remessa.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// FormShow replaces the rows under keys 1 and 2 with the caller's bank and company.
constexpr int kChaveBanco = 1;
constexpr int kChaveEmpresa = 2;
// B_RemoveClick leaves the ticked instructions under this key for REMOVE_INSTRUCAO_REMESSA, which
// is called without arguments.
constexpr int kChaveRemover = 0;
// The statements below and those in B_SairClick write 77 and 99 as literals, so a change to either
// constant has to be made in the SQL text too; otherwise rows are stored under one key and looked
// up under another.
constexpr int kChaveNumeros = 77;
constexpr int kChaveRemessas = 99;

// Lists the instructions of the remittances under key 99. SELECIONA starts at 0 in each row and
// has no table column behind it, so opening the query again clears the ticks. The column named
// DATA_VENCIMENTO_ORIGINAL holds the original due date only where the collection species has
// IMPRESSAO_VENCIMENTO_FAT = 'O'; with another value, or no species, it holds the current
// DATA_VENCIMENTO. Client, species and account are left joins, so they drop no title that lacks
// one. kSqlInstrucaoAprovada follows AND directly and runs into ORDER BY, so it must bring its own
// blanks at both ends.
const std::string kSqlInstrucoes =
    "SELECT /*PRG# 7574*/ I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_REMESSA, "
    "I.CODIGO_INSTRUCAO_COBRANCA, I.SEQUENCIAL_TITULO_RECEBER, I.DATA, I.USUARIO, "
    "I.COMPLEMENTO, I.SEQUENCIAL_BORDERO, T.NUMERO_TITULO, T.ID_INTEGRACAO_PLUGBOLETO, "
    "T.CODIGO_ESPECIE, T.DATA_EMISSAO, T.VALOR, T.CODIGO_EMPRESA, T.NUMERO_TITULO_BANCO, "
    "T.NOSSO_NUMERO_BCOCORRESPONDENTE, "
    "CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL "
    "ELSE T.DATA_VENCIMENTO END AS DATA_VENCIMENTO_ORIGINAL, C.RAZAO_SOCIAL, IC.DESCRICAO, "
    "CC.NUMERO_CONTA AS CONTA_CORRENTE_TITULO, 0 AS SELECIONA "
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
    "WHERE I.SEQUENCIAL_REMESSA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99) AND" +
    std::string(kSqlInstrucaoAprovada) + "ORDER BY T.NUMERO_TITULO, I.SEQUENCIAL_INSTRUCAO_RECEBER";

// Key 77 holds NUMERO_REMESSA and not the sequential, so account, company, bank and day narrow the
// match as well. TRUNC drops the time of R.DATA, which lets it equal a plain date. The totals are
// subqueries so that each remittance stays one row; MAX reduces the instruction descriptions to a
// single one, the last in sort order if they differ.
const char* const kSqlGeradas =
    "SELECT /*PRG# 7574*/ R.SEQUENCIAL_REMESSA, R.NUMERO_REMESSA, "
    "(SELECT MAX(IC.DESCRICAO) FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) AS DESC_INSTRUCAO, "
    "(SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) AS TITULOS, "
    "(SELECT SUM(T.VALOR) FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) AS VALOR_AGREGADO "
    "FROM KAPRO_FIN.REMESSA R WHERE R.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CT_CORRENTE "
    "AND R.CODIGO_EMPRESA = :EMPRESA AND R.CODIGO_BANCO = :CODIGO_BANCO "
    "AND TRUNC(R.DATA) = :DATA_REMESSA "
    "AND R.NUMERO_REMESSA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 77) "
    "ORDER BY R.NUMERO_REMESSA";

ui::GridColumn Coluna(const char* nome, const char* campo, const char* legenda,
                      const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, legenda);
  c.DisplayFormat = formato;
  return c;
}

void LimpaChavesDaExecucao(db::Connection& conn) {
  LimpaClausulaIn(conn, kChaveNumeros);
  LimpaClausulaIn(conn, kChaveRemessas);
}

}  // namespace

// The caller's lista supplies bank, company and account along with the callbacks. NovaRemessa has
// to be set, since AnexaInstrucoes calls it without a test, while Atualiza may be left empty.
TF_RemessaPlugBoleto::TF_RemessaPlugBoleto(db::Connection& conn, ListaRemessasPlugBoleto lista,
                                           QWidget* owner)
    : TCF_Global_Form7(owner),
      CDS_InstrucaoTitulo(&conn),
      DTS_InstrucaoTitulo(&CDS_InstrucaoTitulo),
      conn_(conn),
      lista_(std::move(lista)) {
  setObjectName("F_RemessaPlugBoleto");
  SetCaption("Adicionar Instruções na Remessa");
  resize(900, 560);
  auto* filtros = new ui::GroupBox("GBX_Filtros", "Opções de Filtro", Client());
  RB_Todas = new ui::RadioButton("RB_Todas", "Todas instruções não enviadas", filtros);
  RB_GeradasEm = new ui::RadioButton("RB_GeradasEm", "Instruções geradas em", filtros);
  CXD_DataInicial = new ui::Edit("CXD_DataInicial", filtros, ui::cls::TcxDateEdit);
  CXD_DataFinal = new ui::Edit("CXD_DataFinal", filtros, ui::cls::TcxDateEdit);
  RB_TituloAvuslo = new ui::RadioButton("RB_TituloAvuslo", "Título Avulso", filtros);
  EDT_Avulso = new ui::Edit("EDT_Avulso", filtros);
  kqP_Avulsos = new TkqPesquisa("kqP_Avulsos", filtros);
  RB_Bordero = new ui::RadioButton("RB_Bordero", "Borderô", filtros);
  EDT_Bordero = new ui::Edit("EDT_Bordero", filtros);
  kqP_Bordero = new TkqPesquisa("kqP_Bordero", filtros);
  RB_PastaFechada =
      new ui::RadioButton("RB_PastaFechada", "Todos os Títulos de Pastas Fechadas", filtros);
  CHK_Especie = new ui::CheckBox("CHK_Especie", "Espécie", filtros);
  EDT_Especie = new ui::Edit("EDT_Especie", filtros);
  kqP_Especie = new TkqPesquisa("kqP_Especie", filtros);
  ui::Lay(
      filtros,
      ui::Fields({{RB_Todas, {}},
                  {RB_GeradasEm, {ui::Chars(CXD_DataInicial, 10), ui::Chars(CXD_DataFinal, 10)}},
                  {RB_TituloAvuslo, {ui::Chars(EDT_Avulso, 12), kqP_Avulsos}},
                  {RB_Bordero, {ui::Chars(EDT_Bordero, 10), kqP_Bordero}},
                  {RB_PastaFechada, {}},
                  {CHK_Especie, {ui::Chars(EDT_Especie, 6), kqP_Especie}}}));
  CXD_DataRemessa = new ui::Edit("CXD_DataRemessa", Client(), ui::cls::TcxDateEdit);
  CXD_DataRemessa->SetReadOnly(true);
  LBL_Conta = new ui::Label("LBL_Conta", "", Client());
  B_Adiciona = new ui::Button("B_Adiciona", "Adiciona", Client());
  B_Remove = new ui::Button("B_Remove", "Remove", Client());
  LBL_Aviso = new ui::Label("LBL_Aviso", "Adicionando os Títulos à Remessa. Por favor, aguarde...",
                            Client());
  LBL_Aviso->setStyleSheet("color: red; font-weight: bold;");
  LBL_Aviso->hide();
  CXG_TitulosDBTV = new ui::DBGrid("CXG_TitulosDBTV", Client());
  CXG_TitulosDBTV->SetDataSource(&DTS_InstrucaoTitulo);
  ui::GridColumn excluir = Coluna("colSeleciona", "SELECIONA", "Excluir");
  excluir.CheckBox = true;
  ui::GridColumn chave = Coluna("colChave", "SEQUENCIAL_TITULO_RECEBER", "Chave");
  chave.Footer = ui::Summary::Count;
  ui::GridColumn valor = Coluna("colValor", "VALOR", "Valor", "###,###,##0.00");
  valor.Footer = ui::Summary::Sum;
  valor.FooterFormat = "###,###,##0.00";
  // The instruction's key is kept in a hidden column; B_RemoveClick reads it from the dataset, not
  // from the grid.
  ui::GridColumn instrucao =
      Coluna("colSeqInstrucao", "SEQUENCIAL_INSTRUCAO_RECEBER", "Seq. Instrução");
  instrucao.Visible = false;
  CXG_TitulosDBTV->SetColumns({excluir, chave, Coluna("colNumero", "NUMERO_TITULO", "Nº Título"),
                               Coluna("colEspecie", "CODIGO_ESPECIE", "Espécie"),
                               Coluna("colSacado", "RAZAO_SOCIAL", "Sacado"),
                               Coluna("colEmissao", "DATA_EMISSAO", "Emissão"),
                               Coluna("colVencimento", "DATA_VENCIMENTO_ORIGINAL", "Vencimento"),
                               valor, instrucao, Coluna("colInstrucao", "DESCRICAO", "Instrução"),
                               Coluna("colNossoNumero", "NUMERO_TITULO_BANCO", "Nosso Número")});
  B_SelecionarTodos = new ui::Button("B_SelecionarTodos", "Selecionar Todos", Client());
  B_DesmarcarTodos = new ui::Button("B_DesmarcarTodos", "Desmarcar Todos", Client());
  B_InverterSelecao = new ui::Button("B_InverterSelecao", "Inverter Seleção", Client());
  B_Proximo = new ui::Button("B_Proximo", "Próximo", Client());
  B_Sair = new ui::Button("B_Sair", "&Cancela", Client());
  ui::Lay(
      Client(),
      ui::Column({ui::Fields({{"LBL_DataRemessa", "Data Remessa", {ui::Chars(CXD_DataRemessa, 10)}},
                              {"LBL_ContaRotulo", "Conta", {ui::Grow(ui::Chars(LBL_Conta, 40))}}}),
                  ui::Row({ui::Grow(filtros), ui::Column({B_Adiciona, B_Remove, ui::Stretch()})}),
                  LBL_Aviso, ui::Grow(CXG_TitulosDBTV),
                  ui::Row({B_SelecionarTodos, B_DesmarcarTodos, B_InverterSelecao, ui::Stretch(),
                           B_Proximo, B_Sair})}));

  ConfiguraPesquisasInstrucoes(conn_, kqP_Avulsos, EDT_Avulso, kqP_Especie, EDT_Especie,
                               kqP_Bordero, EDT_Bordero);

  CDS_InstrucaoTitulo.SQL.SetText(kSqlInstrucoes);
  // Ticking a row edits and posts it, yet SELECIONA exists only in the query. Cached updates keep
  // those posts in memory, and nothing in this form applies them to the database.
  CDS_InstrucaoTitulo.SetCachedUpdates(true);
  RB_Todas->setChecked(true);
  for (ui::RadioButton* r : {RB_Todas, RB_GeradasEm, RB_TituloAvuslo, RB_Bordero, RB_PastaFechada})
    QObject::connect(r, &QRadioButton::toggled, [this](bool marcado) {
      // A change of mode toggles two buttons, the one left and the one chosen; reacting only to
      // the checked one runs ModoAlterado once.
      if (marcado) ModoAlterado();
    });
  QObject::connect(CHK_Especie, &QCheckBox::toggled, [this] { CHK_EspecieClick(); });
  B_Adiciona->OnClick = [this] { B_AdicionaClick(); };
  B_Remove->OnClick = [this] { B_RemoveClick(); };
  B_Proximo->OnClick = [this] { B_ProximoClick(); };
  B_Sair->OnClick = [this] { B_SairClick(); };
  B_SelecionarTodos->OnClick = [this] { B_SelecionarTodosClick(); };
  B_DesmarcarTodos->OnClick = [this] { B_DesmarcarTodosClick(); };
  B_InverterSelecao->OnClick = [this] { B_InverterSelecaoClick(); };
  OnShow = [this] { FormShow(); };
  // RB_Todas was checked before the handlers were connected, so the enabled state of the filter
  // fields still has to be set here.
  ModoAlterado();
  CHK_EspecieClick();
  // Rows left under 77 and 99 by an earlier run would otherwise be listed as part of this one, and
  // B_SairClick would delete their remittances.
  LimpaChavesDaExecucao(conn_);
}

// The controls are dealt with while the dataset and its data source still exist; as members, both
// are destroyed right after this body, before the base class that owns Client().
TF_RemessaPlugBoleto::~TF_RemessaPlugBoleto() {
  DestroyControls();
}

// Each key is emptied before its insert, so showing the form again leaves one bank and one company
// rather than adding to those of an earlier showing.
void TF_RemessaPlugBoleto::FormShow() {
  LimpaClausulaIn(conn_, kChaveBanco);
  InsereClausulaIn(conn_, kChaveBanco, Variant(lista_.Banco));
  LimpaClausulaIn(conn_, kChaveEmpresa);
  InsereClausulaIn(conn_, kChaveEmpresa, Variant(lista_.Empresa));
  CXD_DataRemessa->SetText(DateToStr(Date()));
  LBL_Conta->setText(QString::fromStdString(lista_.DescricaoConta));
}

// Todas is the fallback, so the result is a valid mode even if no button is checked.
ModoSelecao TF_RemessaPlugBoleto::ModoEscolhido() const {
  if (RB_GeradasEm->isChecked()) return ModoSelecao::Periodo;
  if (RB_TituloAvuslo->isChecked()) return ModoSelecao::Titulo;
  if (RB_Bordero->isChecked()) return ModoSelecao::Bordero;
  if (RB_PastaFechada->isChecked()) return ModoSelecao::PastasFechadas;
  return ModoSelecao::Todas;
}

// Enables just the fields that the chosen mode reads. The dates are rewritten on each change:
// today in both for Periodo, blank otherwise, so a period typed earlier is lost when the user
// leaves that mode and returns.
void TF_RemessaPlugBoleto::ModoAlterado() {
  const ModoSelecao modo = ModoEscolhido();
  const bool datas = modo == ModoSelecao::Periodo;
  CXD_DataInicial->setEnabled(datas);
  CXD_DataFinal->setEnabled(datas);
  const QString hoje = QString::fromStdString(DateToStr(Date()));
  CXD_DataInicial->setText(datas ? hoje : QString());
  CXD_DataFinal->setText(datas ? hoje : QString());
  EDT_Avulso->setEnabled(modo == ModoSelecao::Titulo);
  kqP_Avulsos->setEnabled(modo == ModoSelecao::Titulo);
  EDT_Bordero->setEnabled(modo == ModoSelecao::Bordero);
  kqP_Bordero->setEnabled(modo == ModoSelecao::Bordero);
  // The species filter does not combine with a single title or a bordero. It is unchecked as well
  // as disabled, because Valida and AnexaInstrucoes look only at the check mark.
  const bool comEspecie = modo != ModoSelecao::Titulo && modo != ModoSelecao::Bordero;
  CHK_Especie->setEnabled(comEspecie);
  if (!comEspecie) CHK_Especie->setChecked(false);
  // Unchecking a box that was already clear raises no toggled signal, so the species fields are
  // brought into line here in either case.
  CHK_EspecieClick();
}

void TF_RemessaPlugBoleto::CHK_EspecieClick() {
  const bool marcado = CHK_Especie->isChecked();
  EDT_Especie->setEnabled(marcado);
  kqP_Especie->setEnabled(marcado);
  // Focus is requested after enabling, since Qt gives none to a disabled widget.
  if (marcado) EDT_Especie->setFocus();
}

void TF_RemessaPlugBoleto::Aviso(const std::string& texto, const std::string& titulo) {
  ui::MessageBox(texto, titulo, ui::MsgIcon::Warning, ui::MsgBoxButtons::Ok);
}

// Checks only what the chosen mode needs and stops at the first refusal, which shows its message
// and readies the field for new input. Whether the species exists is left to AnexaInstrucoes,
// which asks the database.
bool TF_RemessaPlugBoleto::Valida() {
  const auto vazio = [](ui::Edit* e) { return e->text().trimmed().isEmpty(); };
  // Returns false in every case, so a caller can warn and leave with one return statement; a null
  // limpar means that no field is cleared or focused.
  const auto recusa = [this](const std::string& texto, ui::Edit* limpar) {
    Aviso(texto);
    if (limpar) {
      limpar->clear();
      if (limpar->isEnabled()) limpar->setFocus();
    }
    return false;
  };
  switch (ModoEscolhido()) {
    case ModoSelecao::Periodo: {
      TDateTime inicial, final_;
      if (vazio(CXD_DataInicial) || vazio(CXD_DataFinal) ||
          !TryStrToDate(CXD_DataInicial->Text(), inicial) ||
          !TryStrToDate(CXD_DataFinal->Text(), final_)) {
        CXD_DataInicial->clear();
        CXD_DataFinal->clear();
        return recusa("É necessário informar a data Inicial e Final.", nullptr);
      }
      // Equal dates pass and select a single day. From 10 to 9 of the same month is refused: the
      // final date is cleared here, the initial one by recusa, which also puts the focus there.
      if (final_.Value < inicial.Value) {
        CXD_DataFinal->clear();
        return recusa("A Data Inicial não pode ser maior que a final.", CXD_DataInicial);
      }
      break;
    }
    case ModoSelecao::Titulo:
      if (vazio(EDT_Avulso))
        return recusa("É necessário informar o título Avulso para continuar.", EDT_Avulso);
      break;
    case ModoSelecao::Bordero:
      if (vazio(EDT_Bordero))
        return recusa("É necessário informar o título Bordero para continuar.", EDT_Bordero);
      break;
    default:
      break;
  }
  if (CHK_Especie->isChecked() && vazio(EDT_Especie))
    return recusa("É necessário informar a Espécie para continuar.", EDT_Especie);
  // Lets the notice that B_AdicionaClick has just shown be painted before the database work holds
  // up the event loop.
  QGuiApplication::processEvents();
  return true;
}

void TF_RemessaPlugBoleto::B_AdicionaClick() {
  LBL_Aviso->show();
  CDS_InstrucaoTitulo.DisableControls();
  // The destructor runs on each way out, whether Valida refuses, AnexaInstrucoes returns early or
  // an exception passes. It reloads the list while the controls are still disabled, so the grid is
  // not redrawn during the reload, and only then enables them and hides the notice.
  struct Fim {
    TF_RemessaPlugBoleto* f;
    ~Fim() {
      f->AbreInstrucoes();
      f->CDS_InstrucaoTitulo.EnableControls();
      f->LBL_Aviso->hide();
    }
  } fim{this};
  if (Valida()) AnexaInstrucoes();
}

// Creates one remittance for each instruction code and attaches to it the instructions that match
// the filters. With three codes of which two have matches, three remittances are created, the
// third is deleted as empty, and two remain. The species and account checks come before the first
// NovaRemessa call, so their refusals create nothing.
void TF_RemessaPlugBoleto::AnexaInstrucoes() {
  std::vector<double> codigos;
  {
    auto q = conn_.Prepare(
        "SELECT /*PRG# 7574*/ CODIGO_INSTRUCAO_COBRANCA FROM KAPRO_FIN.INSTRUCAO_COBRANCA "
        "WHERE OCORRENCIA_PLUGBOLETO IS NOT NULL ORDER BY CODIGO_INSTRUCAO_COBRANCA");
    q->Execute();
    while (q->Next()) codigos.push_back(q->AsFloat(0));
    q->Close();
  }
  const auto erro = [](const std::string& texto) {
    ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  };
  const bool porEspecie = CHK_Especie->isChecked();
  // SelectValue gives null when no row matches, which here means the typed species is not
  // registered.
  if (porEspecie && conn_
                        .SelectValue("SELECT 1 FROM KAPRO_FIN.ESPECIE_TITULO WHERE "
                                     "CODIGO_ESPECIE = :ESPECIE",
                                     {Variant(EDT_Especie->Text())})
                        .IsNull()) {
    erro("Espécie inexistente !");
    EDT_Especie->setFocus();
    return;
  }
  const ModoSelecao modo = ModoEscolhido();
  const TDateTime hoje = Date();
  // Only the first code is used for this check, and codigos must not be empty because front() on
  // an empty vector is undefined. A first column above 1 refuses the title; 1, less, or no row at
  // all lets it through.
  if (modo == ModoSelecao::Titulo && !codigos.empty()) {
    auto st = conn_.Prepare(kSqlContasDoTitulo);
    st->SetParam("CODIGO_BANCO", Variant(lista_.Banco));
    st->SetParam("CODIGO_EMPRESA", Variant(lista_.Empresa));
    st->SetParam("DATA_REMESSA", Variant(hoje));
    st->SetParam("NUMERO_TITULO", Variant(EDT_Avulso->Text()));
    st->SetParam("SEQUENCIAL_REMESSA", Variant(lista_.RemessaAtual));
    st->SetParam("INSTRUCAO_COBRANCA_PB", Variant(codigos.front()));
    st->Execute();
    const bool diferente = st->Next() && st->AsFloat(0) > 1;
    st->Close();
    if (diferente) {
      erro("A conta da instrução a ser inserida é diferente das que já foram inseridas !");
      return;
    }
  }
  const bool bordero = modo == ModoSelecao::Bordero;
  // Prepared once and executed again for each code. The parameters bound only under a condition in
  // the loop follow the same modo, bordero and porEspecie that shape this text, so the two have to
  // be changed together.
  auto st = conn_.Prepare(SqlSelecaoInstrucoes(modo, bordero, porEspecie, true, kRegrasServicoWeb));
  auto r = conn_.Prepare(
      "SELECT NUMERO_REMESSA, DATA FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S");
  for (const double codigo : codigos) {
    const double remessa = lista_.NovaRemessa();
    r->SetParam("S", Variant(remessa));
    r->Execute();
    // A key without a remittance row gives neither number nor date, so that code is skipped and
    // nothing is recorded for it under the run's keys.
    if (!r->Next()) {
      r->Close();
      continue;
    }
    const Variant numero = r->Value(0);
    const TDateTime data = DateOf(r->AsDateTime(1));
    r->Close();
    st->SetParam("SEQUENCIAL_REMESSA", Variant(remessa));
    st->SetParam("CODIGO_BANCO", Variant(lista_.Banco));
    st->SetParam("CODIGO_EMPRESA", Variant(lista_.Empresa));
    st->SetParam("SQ_CONTA_CORRENTE", Variant(lista_.Conta));
    st->SetParam("DATA_REMESSA", Variant(data));
    st->SetParam("INSTRUCAO_COBRANCA_PB", Variant(codigo));
    // Valida has already parsed both dates, so the conversion is repeated here without a test of
    // its own.
    if (modo == ModoSelecao::Periodo) {
      st->SetParam("DATA_INICIAL", Variant(DateOf(StrToDate(CXD_DataInicial->Text()))));
      st->SetParam("DATA_FINAL", Variant(DateOf(StrToDate(CXD_DataFinal->Text()))));
    }
    if (modo == ModoSelecao::Titulo) st->SetParam("NUMERO_TITULO", Variant(EDT_Avulso->Text()));
    if (bordero) st->SetParam("SEQUENCIAL_BORDERO", Variant(StrToFloat(EDT_Bordero->Text())));
    if (porEspecie) st->SetParam("ESPECIE", Variant(EDT_Especie->Text()));
    // The sequential goes to key 99, which the list and the cancel read, and the number to key 77,
    // which the totals of the second form read. Exchanging them would make both queries look up
    // the wrong column.
    InsereClausulaIn(conn_, kChaveRemessas, Variant(remessa));
    InsereClausulaIn(conn_, kChaveNumeros, numero);
    st->Execute();
    // No instruction matched this code, so its remittance is removed at once. Its sequential stays
    // under key 99, where it no longer matches an instruction.
    if (conn_
            .SelectValue("SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :S",
                         {Variant(remessa)})
            .IsNull())
      conn_.ExecSQL("DELETE FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(remessa)});
  }
}

// Closing first makes Open run the query again with the current content of key 99; the user's
// ticks are lost with the old rows.
void TF_RemessaPlugBoleto::AbreInstrucoes() {
  CDS_InstrucaoTitulo.Close();
  CDS_InstrucaoTitulo.Open();
}

// Collects the ticked instructions first and removes them in a single procedure call after the
// loop. If the second of three ticked rows has already been sent, the method leaves there and none
// of the three is removed, not even the first, which is already under the key.
void TF_RemessaPlugBoleto::B_RemoveClick() {
  if (!CDS_InstrucaoTitulo.Active() || CDS_InstrucaoTitulo.IsEmpty()) {
    Aviso("Não existem títulos para serem removidos.", ".::Atenção::.");
    return;
  }
  if (ui::MessageDlg("Deseja remover o(s) registro(s) selecionado(s) ?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // Needed because an attempt that was refused halfway leaves its rows under this key, and they
  // would be removed along with the present selection.
  LimpaClausulaIn(conn_, kChaveRemover);
  for (CDS_InstrucaoTitulo.First(); !CDS_InstrucaoTitulo.Eof(); CDS_InstrucaoTitulo.Next()) {
    if (CDS_InstrucaoTitulo.FieldByName("SELECIONA").AsInteger() != 1) continue;
    const Variant instrucao =
        CDS_InstrucaoTitulo.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER").Value();
    // A filled DATA_ENVIO on the instruction's remittance marks it as sent; it is read from the
    // database for each ticked row, not from the list, which may be older.
    const bool enviada =
        !conn_
             .SelectValue(
                 "SELECT R.DATA_ENVIO FROM KAPRO_FIN.REMESSA R INNER JOIN "
                 "KAPRO_FIN.INSTRUCAO_TITULO I ON I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA "
                 "WHERE I.SEQUENCIAL_INSTRUCAO_RECEBER = :I",
                 {instrucao})
             .IsNull();
    if (enviada) {
      ui::MessageDlg("Não é permitida a exclusão da instrução " + instrucao.AsString() +
                         " pois já foi gerado o arquivo!",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      return;
    }
    InsereClausulaIn(conn_, kChaveRemover, instrucao);
  }
  conn_.ExecSQL("BEGIN KAPRO_FIN.PKG_INSTRUCAO_TITULO.REMOVE_INSTRUCAO_REMESSA; END;");
  // The caller's view is refreshed as well, since the procedure has changed remittances that it
  // may be showing.
  if (lista_.Atualiza) lista_.Atualiza();
  AbreInstrucoes();
}

// Applies novo to the tick of each row and posts only the rows whose value changes. novo is called
// up to twice per row, so its result must depend on its argument alone. The controls are disabled
// so the grid does not follow the walk, which ends with the first row current and not the one the
// user was on.
void TF_RemessaPlugBoleto::Marca(const std::function<int(int)>& novo) {
  if (!CDS_InstrucaoTitulo.Active()) return;
  CDS_InstrucaoTitulo.DisableControls();
  for (CDS_InstrucaoTitulo.First(); !CDS_InstrucaoTitulo.Eof(); CDS_InstrucaoTitulo.Next()) {
    const int atual = static_cast<int>(CDS_InstrucaoTitulo.FieldByName("SELECIONA").AsInteger());
    if (novo(atual) == atual) continue;
    CDS_InstrucaoTitulo.Edit();
    CDS_InstrucaoTitulo.FieldByName("SELECIONA").SetValue(Variant(novo(atual)));
    CDS_InstrucaoTitulo.Post();
  }
  CDS_InstrucaoTitulo.EnableControls();
  CDS_InstrucaoTitulo.First();
}

void TF_RemessaPlugBoleto::B_SelecionarTodosClick() {
  Marca([](int) { return 1; });
}
void TF_RemessaPlugBoleto::B_DesmarcarTodosClick() {
  Marca([](int) { return 0; });
}
void TF_RemessaPlugBoleto::B_InverterSelecaoClick() {
  // A tick of 1 becomes 0, and anything else becomes 1.
  Marca([](int atual) { return atual == 1 ? 0 : 1; });
}

void TF_RemessaPlugBoleto::B_ProximoClick() {
  if (!CDS_InstrucaoTitulo.Active() || CDS_InstrucaoTitulo.IsEmpty()) {
    Aviso("Não existem títulos para gerar essa remessa. Por Favor, Verifique.", ".::Atenção::.");
    return;
  }
  if (lista_.Atualiza) lista_.Atualiza();
  {
    TF_RemessaPlugBoleto_Detalhe detalhe(conn_, *this);
    detalhe.ShowModal();
  }
  // ConcluiuWizard is set only by the Concluir button. After Voltar it is still false, so this
  // form stays open with the run's keys intact and more instructions can be added.
  if (ConcluiuWizard) Close();
}

// With instructions listed, cancelling undoes the run and refreshes the caller; with an empty list
// it only clears the keys and closes.
void TF_RemessaPlugBoleto::B_SairClick() {
  if (CDS_InstrucaoTitulo.Active() && !CDS_InstrucaoTitulo.IsEmpty()) {
    // The whole run goes back: its instructions are pending again, its remittances gone.
    db::Transaction tx(conn_);
    // The instructions are released before their remittances are deleted, so none is left pointing
    // at a missing row. One transaction covers both statements, as either alone would leave the
    // run half undone.
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA "
        "IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99)");
    conn_.ExecSQL(
        "DELETE FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA IN "
        "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99)");
    tx.Commit();
    if (lista_.Atualiza) lista_.Atualiza();
  }
  // Must follow the undo: both statements find the run's remittances through key 99.
  LimpaChavesDaExecucao(conn_);
  Close();
}

// Keeps a reference to the first form, which must therefore outlive this one; B_ProximoClick
// ensures that by creating it as a local variable. The query is only given its text here and is
// opened by FormShow, once the parameters are known.
TF_RemessaPlugBoleto_Detalhe::TF_RemessaPlugBoleto_Detalhe(db::Connection& conn,
                                                           TF_RemessaPlugBoleto& anterior)
    : TCF_Global_Form7(&anterior),
      Q_Geradas(&conn),
      DTS_Geradas(&Q_Geradas),
      conn_(conn),
      anterior_(anterior) {
  setObjectName("F_RemessaPlugBoleto_Detalhe");
  SetCaption("Remessas Geradas");
  resize(640, 400);
  CXD_DataRemessa = new ui::Edit("CXD_DataRemessa", Client(), ui::cls::TcxDateEdit);
  CXD_DataRemessa->SetReadOnly(true);
  LBL_Conta = new ui::Label("LBL_Conta", "", Client());
  CXG_RemessasDBTV = new ui::DBGrid("CXG_RemessasDBTV", Client());
  CXG_RemessasDBTV->SetDataSource(&DTS_Geradas);
  CXG_RemessasDBTV->SetColumns({Coluna("colNumero", "NUMERO_REMESSA", "Número Remessa"),
                                Coluna("colTipo", "DESC_INSTRUCAO", "Tipo Remessa"),
                                Coluna("colTitulos", "TITULOS", "Títulos"),
                                Coluna("colValor", "VALOR_AGREGADO", "Valor", "###,###,##0.00")});
  B_Voltar = new ui::Button("B_Voltar", "Voltar", Client());
  B_Concluir = new ui::Button("B_Concluir", "Concluir", Client());
  ui::Lay(
      Client(),
      ui::Column({ui::Fields({{"LBL_DataRemessa", "Data Remessa", {ui::Chars(CXD_DataRemessa, 10)}},
                              {"LBL_ContaRotulo", "Conta", {ui::Grow(ui::Chars(LBL_Conta, 40))}}}),
                  ui::Grow(CXG_RemessasDBTV), ui::Row({ui::Stretch(), B_Voltar, B_Concluir})}));
  Q_Geradas.SQL.SetText(kSqlGeradas);
  B_Voltar->OnClick = [this] { B_VoltarClick(); };
  B_Concluir->OnClick = [this] { B_ConcluirClick(); };
  OnShow = [this] { FormShow(); };
  OnClose = [this](ui::CloseAction&) { Q_Geradas.Close(); };
}

TF_RemessaPlugBoleto_Detalhe::~TF_RemessaPlugBoleto_Detalhe() {
  DestroyControls();
}

// Date and account are copied from the first form's controls, while the query takes its keys from
// the caller's list. It is closed before the parameters change, so showing the form again reads
// fresh totals.
void TF_RemessaPlugBoleto_Detalhe::FormShow() {
  CXD_DataRemessa->SetText(anterior_.CXD_DataRemessa->Text());
  LBL_Conta->setText(anterior_.LBL_Conta->text());
  const ListaRemessasPlugBoleto& lista = anterior_.Lista();
  Q_Geradas.Close();
  Q_Geradas.ParamByName("SEQUENCIAL_CT_CORRENTE").SetValue(Variant(lista.Conta));
  Q_Geradas.ParamByName("EMPRESA").SetValue(Variant(lista.Empresa));
  Q_Geradas.ParamByName("CODIGO_BANCO").SetValue(Variant(lista.Banco));
  Q_Geradas.ParamByName("DATA_REMESSA").SetValue(Variant(Date()));
  Q_Geradas.Open();
  Q_Geradas.FieldByName("VALOR_AGREGADO").DisplayFormat = "###,###,##0.00";
}

// Leaves the flag and the run's keys untouched, which is what lets the first form carry on with
// the same remittances.
void TF_RemessaPlugBoleto_Detalhe::B_VoltarClick() {
  Close();
}

void TF_RemessaPlugBoleto_Detalhe::B_ConcluirClick() {
  // Tells B_ProximoClick to close the first form once ShowModal returns. That path does not go
  // through B_SairClick, so the remittances are kept.
  anterior_.ConcluiuWizard = true;
  // Once the keys are empty, the undo of the first form can no longer reach the concluded
  // remittances.
  LimpaChavesDaExecucao(conn_);
  Close();
}

}  // namespace kapro
