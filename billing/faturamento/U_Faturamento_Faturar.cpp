// Billing a load list from the billing form: the checks in their order, the truck weighing,
// the billing transaction and the documents after billing.

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/U_FaturamentoAntecipadoContainer.h"
#include "billing/faturamento/U_Faturamento_Consulta_Pedidos.h"
#include "billing/faturamento/U_VerificaPeso.h"
#include "billing/faturamento/sql_faturamento.h"
#include "billing/faturamento/telas_externas.h"
#include "billing/faturamento_romaneio.h"
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/pasta_privada.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/db/sql_text.h"
#include "framework/forms/boleto_impressao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "sales/itens/U_ExpedicaoNovoConsultaClienteSefaz.h"

namespace kapro {

namespace {

namespace fs = std::filesystem;

// Shows the refusal and leaves through Abort(), which throws, so the checks below need no return
// after a call to it. Anything opened by a caller must therefore be released by its destructor.
[[noreturn]] void Recusa(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Warning) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
  Abort();
}

// A Yes is the sole agreement; a dialog closed in another way counts as a No.
bool Pergunta(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Confirmation) {
  return ui::MessageDlg(texto, tipo, {ui::ModalResult::Yes, ui::ModalResult::No}) ==
         ui::ModalResult::Yes;
}

// A null or empty value reads as 0, which lets the optional weights and codes below be compared
// and subtracted without a test for null each time.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// Runs `sql` with its named parameters and keeps its rows.
std::unique_ptr<data::Query> Consulta(db::Connection& conn, const char* sql,
                                      const std::vector<std::pair<std::string, Variant>>& p) {
  // AbreConsulta takes a list of statements, so the single text is wrapped in one. The caller owns
  // the query that comes back, and its rows go away with it.
  return AbreConsulta(conn, std::vector<std::string>{sql}, p);
}

}  // namespace

// Runs the checks on the one ticked load list and then sends it down one of three routes:
// faturamentoAntecipado when an anticipated value exists, faturar directly, or the order dialog
// that calls faturar when the billing form is "P". A refused check ends the method by exception,
// so nothing after it runs.
void TF_Faturamento::b_faturarClick() {
  const int marcados = QuantidadeRomaneiosSelecionados();
  if (marcados == 0) Recusa("Não foi selecionado um romaneio para gerar as notas fiscais.");
  if (marcados > 1) Recusa("É permitido selecionar apenas 1 romaneio para gerar as notas fiscais.");
  // front() relies on the two tests above, which leave exactly one ticked load list.
  const double romaneio = RomaneiosSelecionados().front();
  // Places the cursor of Q_Romaneio on the ticked row. faturar, faturamentoAntecipado and
  // ConferePesagem take no number and read the current row, so this must come before them. A row
  // that is no longer in the list ends the click without a message.
  if (!Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)})) return;
  const std::string forma = LeConfiguracao(conn_, "forma_faturamento").AsString();
  data::Query& r = Q_Romaneio;
  if (ParametroNumero("HORA_SAIDA_FATURAMENTO") == 1) {
    // A time of "0" counts as not filled in, just like blanks. An export load list needs the time
    // of its "Simples Remessa" too, and there only a blank is refused.
    const std::string hora = RemoveBrancos(r.FieldByName("HORARIO_SAIDA").AsString());
    if (hora.empty() || hora == "0")
      Recusa("O horário de saída deve ser preenchido manualmente no Romaneio antes de faturar\".");
    if (r.FieldByName("EXPORTACAO").AsFloat() == 1 &&
        RemoveBrancos(r.FieldByName("HORARIO_SAIDA_REMESSA").AsString()).empty())
      Recusa(
          "O horário de saída \"Simples Remessa\" deve ser preenchido manualmente no Romaneio "
          "antes de faturar\".");
  }
  if (r.FieldByName("TIPO_ROMANEIO").AsString() != "A")
    Recusa("Para faturar o Romaneio deve estar com a situação \"Apto a Faturar\".");
  if (FparametroControleDataFaturamento == 1) {
    // The date control is read again before it is tested, since the state on screen may be old.
    // With no row the state is an empty string, which passes the "F" test and is refused by the
    // next one as a date not opened.
    AtualizaControleDataFaturamento();
    const std::string situacao = Q_ControleDataFaturamento.IsEmpty()
                                     ? ""
                                     : Q_ControleDataFaturamento.FieldByName("SITUACAO").AsString();
    if (situacao == "F")
      Recusa("Operação não permitida! A Data de Faturamento escolhida está Fechada!");
    if (situacao != "A")
      Recusa("Operação não permitida! A Data de Faturamento escolhida não foi aberta!");
  }
  const double empresaRomaneio = r.FieldByName("CODIGO_EMPRESA").AsFloat();
  if (ConsultaSefazHabilitada(conn_, "FATSAIDA", empresaRomaneio, 0)) {
    auto c = Consulta(conn_, faturamento::kSqlConsultaSefaz,
                      {{"sequencial_romaneio", Variant(romaneio)}});
    // The dialog is built only when at least one of the two counts is positive; otherwise the
    // Sefaz step asks the user nothing.
    if (c->FieldByName("CONSULTA_SEFAZ").AsFloat() > 0 ||
        c->FieldByName("GERAR_NOTA_REMESSA").AsFloat() > 0) {
      ConsultaClienteSefazDialogo consulta(conn_, kConsultaSefazFaturamento, this);
      consulta.gerenciaConsultaClienteSefaz(romaneio);
      // A blocked client stops billing outright. Orders that could not be consulted are softer:
      // the user must say Yes and validarPedidosSemConsulta must also accept, and either refusal
      // aborts.
      if (consulta.bloqueado)
        Recusa("OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + FormatFloat("0", romaneio) +
                   ") possui Cliente(s) Bloqueado(s). \r" + consulta.mensagem,
               ui::MsgDlgType::Error);
      if (consulta.qtdeNaoConsultado > 0) {
        if (!Pergunta("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o "
                      "Romaneio para Faturar?"))
          Abort();
        if (!consulta.validarPedidosSemConsulta()) Abort();
      }
    }
    // A failure while making the export files is shown and billing goes on. EAbort has its own
    // handler ahead of the general one so that a cancelled operation still ends the click instead
    // of appearing as an error message.
    try {
      GeraArquivosExportacaoPedido(romaneio);
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      ui::MessageDlg(e.what(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    }
  }
  auto antecipado = Consulta(conn_, faturamento::kSqlFaturamentoAntecipado,
                             {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}});
  // No row means 0, and 0 means that the load list follows the ordinary routes below.
  const double faturamentoAntecipadoValor =
      antecipado->IsEmpty() ? 0 : antecipado->Fields(0).AsFloat();
  // The stock of retained ICMS-ST is looked up only when some item uses it. If it is short the
  // user may still go on, and that decision is what GeraLogKAPRO records.
  if (UtilizaICMSSTRet(romaneio) > 0 && !VerificaICMSRetido(romaneio)) {
    if (!Pergunta("O Romaneio selecionado possui ítens configurados para calcular o ICMS-ST "
                  "Retido Anteriormente, porém não foi encontrado quantidade suficiente destes "
                  "produtos nas Notas de Entrada! Deseja continuar?"))
      Abort();
    GeraLogKAPRO(romaneio);
  }
  if (faturamentoAntecipadoValor != 0) {
    faturamentoAntecipado();
  } else if (forma != "P") {
    faturar();
  } else {
    // The dialog receives faturar as a callback, so the billing is started from inside it while
    // Q_Romaneio still stands on the row located above.
    TF_Faturamento_Consulta_Pedidos pedidos(conn_, [this] { faturar(); });
    pedidos.Q_Pedidos.Close();
    pedidos.Q_Pedidos.ParamByName("sequencial_romaneio").SetAsFloat(romaneio);
    pedidos.Q_Pedidos.Open();
    pedidos.ShowModal();
    if (FparametroControleDataFaturamento == 1) AtualizaPainel();
  }
  // Reached after each of the three routes, including when faturar returned without billing
  // because the user answered No. An Abort on the way skips it.
  ExcluiEnvioArquivoFaturamento(romaneio);
  // faturar stops Timer1, and this is where the automatic search starts again. Without automatic
  // search the list is refreshed once for this load list.
  if (PesquisaAutomatica())
    Timer1.start();
  else
    AtualizaRomaneios(romaneio);
}

void TF_Faturamento::faturar() {
  // The processEvents calls further down let a pending timer fire, and an automatic search then
  // could move or reopen Q_Romaneio in the middle of the billing.
  Timer1.stop();
  data::Query& r = Q_Romaneio;
  const double romaneio = r.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
  const Variant chave(romaneio);

  auto exportacao =
      Consulta(conn_, faturamento::kSqlItemPedidoExportacao, {{"SEQUENCIAL_ROMANEIO", chave}});
  // Each exported line must find its product in the order, and the weight to bill must equal the
  // exported quantity exactly, with no tolerance. For example, 100.5 exported against a weight of
  // 100.4 is refused with both figures in the message.
  for (exportacao->First(); !exportacao->Eof(); exportacao->Next()) {
    auto itens =
        Consulta(conn_, faturamento::kSqlValidaPedidoSemLeitor,
                 {{"sequencial_produto", exportacao->FieldByName("SEQUENCIAL_PRODUTO").Value()},
                  {"sequencial_pedido", exportacao->FieldByName("SEQUENCIAL_PEDIDO").Value()}});
    const std::string produto = exportacao->FieldByName("DESCRICAO_PRODUTO").AsString();
    if (itens->IsEmpty())
      Recusa("ATENÇÃO! Produto : " + produto + ", não encontrato para o Faturamento!");
    const double exportada = exportacao->FieldByName("QUANTIDADE_EXPORTADA").AsFloat();
    const double peso = itens->FieldByName("QUANTIDADE_PESO").AsFloat();
    if (peso != exportada)
      Recusa("ATENÇÃO! O produto: " + produto + ", possui a quantidade a faturar de ( " +
             FormatFloat("0.###", peso) + " ) e a quantidade exportada de ( " +
             FormatFloat("0.###", exportada) + " ) !");
  }

  if (ParametroNumero("FECHAMENTO_FRETE_FATURAMENTO") == 1) {
    auto frete = Consulta(conn_, faturamento::kSqlFreteNaoInformado,
                          {{"SEQUENCIAL_ROMANEIO", Variant(static_cast<long long>(romaneio))}});
    if (!frete->IsEmpty() && frete->FieldByName("CODIGO_MODALIDADE_FRETE").AsFloat() == 0)
      Recusa("ATENÇÃO! Valor do Frete não informado no Romaneio.");
    // A null modality reads as 0 here, so it needs a freight closing date just as the code 0 does.
    if (Numero(r.FieldByName("CODIGO_MODALIDADE_FRETE").Value()) == 0 &&
        r.FieldByName("DATA_FECHAMENTO_FRETE").IsNull())
      Recusa(
          "ATENÇÃO! É necessário calcular o frete na tela de fechamento, antes de realizar o "
          "faturamento do Romaneio: " +
          FormatFloat("0", romaneio));
  }

  const double empresaRomaneio = r.FieldByName("CODIGO_EMPRESA").AsFloat();
  // Kept as a lambda so that the company's line of business is fetched only if a condition gets
  // that far. In the test below it is asked for when the mode is automatic, the load list has no
  // marchant and DISTRIBUIR is "C".
  const auto ramo = [&] { return RamoAtividadeEmpresa(conn_, empresaRomaneio); };
  const auto frigorifico = [](const std::string& ramo) { return ramo == "FRIG" || ramo == "SOAP"; };
  const bool marchant = r.FieldByName("MARCHANT").AsFloat() > 0;
  const std::string distribuir = r.FieldByName("DISTRIBUIR").AsString();
  const bool automatico = ParametroTexto("DISTRIBUICAO_MARCHANT") == "A";
  // In automatic mode the distribution must already exist. With mode "A", no marchant, DISTRIBUIR
  // "C" and a "FRIG" company, an empty result stops the billing. In the other modes the user is
  // asked further down.
  if (automatico && (marchant || (distribuir == "C" && frigorifico(ramo())))) {
    auto distribuicao =
        Consulta(conn_, faturamento::kSqlDistribuicao, {{"SEQUENCIAL_ROMANEIO", chave}});
    if (distribuicao->IsEmpty()) {
      ui::ShowMessage("É necessário fazer a distribuição! ");
      Abort();
    }
  }

  double diferenca = 0, idPesagem = 0;
  // Both results are kept for later: the difference is not written here but by AntesDoFaturamento,
  // as part of the billing. An id of 0 means that there is no weighing to update.
  ConferePesagem(diferenca, idPesagem);

  auto pendentes =
      Consulta(conn_, faturamento::kSqlPedidosPendentes, {{"SEQUENCIAL_ROMANEIO", chave}});
  // Equal counts mean that no order can be billed. A load list without orders ends here as well,
  // since 0 equals 0.
  if (pendentes->FieldByName("COUNT_TOTAL_PEDIDOS").AsFloat() ==
      pendentes->FieldByName("COUNT_PEDIDOS_PENDENTES").AsFloat()) {
    ui::MessageDlg(
        "Todos os pedidos deste romaneio estão com a situação Pendente. \nPara faturar é "
        "necessário que haja pelo menos um pedido Aprovado.",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  if (!Pergunta("Confirma a geração do Faturamento ?", ui::MsgDlgType::Information)) return;

  // What the transaction will do is decided before it starts: no dialog runs inside it.
  billing::OpcoesFaturamento opcoes;
  opcoes.RamoAtividade = ramo();
  opcoes.DataFaturamento = DataFaturamentoEscolhida();
  // At most one of the two becomes true. The automatic distribution runs in the
  // DepoisDoFaturamento step, while the manual one waits until FaturaRomaneio has returned.
  bool distribuicaoManual = false, distribuicaoAutomatica = false;
  if (frigorifico(opcoes.RamoAtividade)) {
    // DISTRIBUIR is read again from the database because the row in Q_Romaneio may be older. A "C"
    // in either place, or a marchant, is enough.
    auto valida =
        Consulta(conn_, faturamento::kSqlValidaRomaneio, {{"sequencial_romaneio", chave}});
    const std::string distribuirAtual =
        valida->IsEmpty() ? "" : valida->FieldByName("DISTRIBUIR").AsString();
    if (marchant || distribuir == "C" || distribuirAtual == "C") {
      if (!automatico) {
        distribuido = Pergunta("Deseja distribuir?");
        distribuicaoManual = distribuido;
      } else {
        distribuido = true;
        distribuicaoAutomatica = true;
      }
    }
  }
  auto contas =
      Consulta(conn_, faturamento::kSqlContaTipoParametroCR, {{"SEQUENCIAL_ROMANEIO", chave}});
  const bool linhaDigitavel = ParametroNumero("INCLUIR_LINHA_DIGITAVEL_DANFE") == 1;
  // The callback stays unset unless three things hold: the account query counts 0, the digitable
  // line is wanted on the DANFE, and the load list has boletos.
  if (contas->FieldByName("QUANTIDADE_CONTAS").AsFloat() == 0 && linhaDigitavel &&
      r.FieldByName("QUANTIDADE_BOLETOS").AsFloat() > 0)
    opcoes.GeraBoletos = [this](double numero) {
      LblMensagem->setText("Atualizando Linha Digitável...");
      LblMensagem->setText(QString::fromStdString("Gerando Boleto para os Títulos do Romaneio " +
                                                  FormatFloat("0", numero) + " ..."));
      // The work runs on the interface thread, so pending events are handled here to let the label
      // be painted before the boletos start.
      QCoreApplication::processEvents();
      GeraBoletosFaturamento(true, numero);
    };
  opcoes.MdfeAutomatico = GeraMDFeAutomaticoEmpresa(empresaRomaneio);
  // The id and the difference are captured by value as ConferePesagem left them. Without a
  // weighing there is no row to update.
  opcoes.AntesDoFaturamento = [this, idPesagem, diferenca] {
    if (idPesagem != 0) AtualizaDiferencaPeso(idPesagem, diferenca);
  };
  // opcoes is captured by reference and read when the step runs. It is a local of this method,
  // which outlives the FaturaRomaneio call below; the callback must not be stored for longer than
  // that.
  opcoes.DepoisDoFaturamento = [this, romaneio, distribuicaoAutomatica, &opcoes] {
    billing::AtualizaNumeroTitulos(conn_, romaneio, false);
    if (distribuicaoAutomatica) {
      auto st = conn_.Prepare(
          " BEGIN /*PRG# 4405*/ KAPRO_VEN.PKG_NOTA_SAIDA.GERA_NOTA_MARCHANT(:sequencial_romaneio, "
          ":data); END;");
      st->SetParam("sequencial_romaneio", Variant(romaneio));
      st->SetParam("data", Variant(opcoes.DataFaturamento));
      st->Execute();
      // The numbering is repeated with its flag set, after the package has generated the marchant
      // notes, so this order of the two steps matters.
      billing::AtualizaNumeroTitulos(conn_, romaneio, true);
    }
  };
  // A webhook cannot be rolled back, so the notice to the outside system hangs on the step after
  // the commit.
  opcoes.DepoisDoCommit = [this](double numero) {
    EnviaReclassificacaoWebhook(FormatFloat("0", numero), "I");
  };

  LblMensagem->setVisible(linhaDigitavel);
  LblMensagem->setText("Gerando o Faturamento...");
  QCoreApplication::processEvents();
  const billing::ResultadoFaturamento resultado = billing::FaturaRomaneio(conn_, romaneio, opcoes);
  // These two errors are shown, but they do not end the method: the manual notes, the closing
  // message and the refresh of the list still follow.
  if (!resultado.ErroBoletos.empty())
    ui::MessageDlg(resultado.ErroBoletos, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  if (!resultado.ErroDepoisDoCommit.empty())
    ui::MessageDlg(resultado.ErroDepoisDoCommit, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  if (distribuicaoManual) GeraNotasManuais(romaneio);
  LblMensagem->setText("Processamento Concluído!");
  ui::MessageDlg("Processamento Concluído!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  LblMensagem->hide();
  // Reopening refreshes what the list shows and drops the row that r was reading. The number was
  // copied to a local at the top, so nothing here depends on that row any more.
  Q_Romaneio.Close();
  Q_Romaneio.Open();
}

void TF_Faturamento::faturamentoAntecipado() {
  // The number is taken before the dialog opens, because the dialog gets this form and the row
  // could change. Cancelling leaves the list as it is; a missing note is reported and the list is
  // still reopened.
  const double romaneio = Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
  TF_FaturamentoAntecipadoContainer dialogo(conn_, *this, this);
  if (dialogo.ShowModal() != ui::ModalResult::Ok) return;
  if (dialogo.SequencialNotaFiscalAntecipada <= 0) {
    ui::MessageDlg("ATENÇÃO! Nota Fiscal Antecipada não informada. O Faturamento será abortado.",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  } else {
    // The commit comes after Execute, so an exception in the package leaves without reaching it.
    db::Transaction tx(conn_);
    auto st = conn_.Prepare(
        "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO_ANTECIPADO(:SEQUENCIAL_ROMANEIO, "
        ":NOTA_ANTECIPADA); END;");
    st->SetParam("SEQUENCIAL_ROMANEIO", Variant(romaneio));
    st->SetParam("NOTA_ANTECIPADA", Variant(dialogo.SequencialNotaFiscalAntecipada));
    st->Execute();
    tx.Commit();
  }
  Q_Romaneio.Close();
  Q_Romaneio.Open();
}

// Counts the lines whose flag is 1. The caller asks only whether there are more than none.
int TF_Faturamento::UtilizaICMSSTRet(double ARomaneio) {
  auto q =
      Consulta(conn_, faturamento::kSqlIcmsStRetido, {{"SEQUENCIAL_ROMANEIO", Variant(ARomaneio)}});
  int n = 0;
  for (q->First(); !q->Eof(); q->Next())
    if (q->FieldByName("CALCULA_ICMSST_RETIDO_ANT").AsFloat() == 1) ++n;
  return n;
}

// Stops at the first product whose retained quantity is too small. A load list without products
// returns true.
bool TF_Faturamento::VerificaICMSRetido(double ASequencial) {
  auto produtos = Consulta(conn_, faturamento::kSqlProdutosRomaneio,
                           {{"SEQUENCIAL_ROMANEIO", Variant(ASequencial)}});
  for (produtos->First(); !produtos->Eof(); produtos->Next()) {
    const double material = RetornaMaterial(produtos->FieldByName("SEQUENCIAL_PRODUTO").AsFloat());
    if (!ExisteQtdSuficiente(EmpresaCombo(), material,
                             produtos->FieldByName("QUANTIDADE").AsFloat()))
      return false;
  }
  return true;
}

bool TF_Faturamento::ExisteQtdSuficiente(double AEmpresa, double AMaterial, double AQtd) {
  auto q = Consulta(conn_, faturamento::kSqlEstoqueRetido,
                    {{"EMPRESA", Variant(AEmpresa)}, {"MATERIAL", Variant(AMaterial)}});
  // A material without entry notes has a total of 0. With a total of 80, a need of 100 fails and a
  // need of 80 passes.
  const double total = q->IsEmpty() ? 0 : Numero(q->FieldByName("QUANTIDADE_TOTAL").Value());
  return total >= AQtd;
}

// A product that is unknown or has no material gives 0, which then goes to ExisteQtdSuficiente as
// the material code.
double TF_Faturamento::RetornaMaterial(double ASequencial) {
  auto q = Consulta(conn_, faturamento::kSqlMaterialProduto,
                    {{"SEQUENCIAL_PRODUTO", Variant(ASequencial)}});
  return q->IsEmpty() ? 0 : Numero(q->Fields(0).Value());
}

bool TF_Faturamento::GeraLogKAPRO(double sequencial) {
  const Variant ativa = LeConfiguracao(conn_, "ativa_log_auditoria");
  if (ativa.IsNullOrEmpty() || ativa.AsFloat() != 0) return false;
  // User and time come from the database session through USER and SYSDATE, not from this machine.
  // The three nulls are the field name and its old and new values, as the entry concerns a whole
  // load list.
  conn_.ExecSQL(
      "INSERT INTO KAPRO.LOG_KAPRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO, CAMPO, "
      "VALOR_ANTERIOR, VALOR_ATUAL) VALUES (USER, SYSDATE, :FORM, :ACTION, :OBSERVACAO, :CAMPO, "
      ":VALOR_ANTERIOR, :VALOR_ATUAL)",
      {Variant("F_Faturamento"), Variant("Insert"),
       Variant("SEQUENCIAL_ROMANEIO " + FormatFloat("0", sequencial) +
               " - ICMS-ST Retido Anteriormente não foi gerado para alguns itens porque não foi "
               "encontrado quantidade suficiente de alguns produtos nas Notas de Entrada."),
       Variant::Null(), Variant::Null(), Variant::Null()});
  return false;
}

// --- Truck weighing -------------------------------------------------------------------------

void TF_Faturamento::ConferePesagem(double& diferencaGravar, double& idPesagem) {
  // Checks that the required weighing exists, compares the net weight on the scale with the weight
  // shipped and hands back the difference to store. It writes nothing itself. When the difference
  // that will be stored has no release, the verification dialog must end in Ok or the billing
  // aborts.
  data::Query& r = Q_Romaneio;
  const double romaneio = r.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
  const double pesagemRomaneio = Numero(r.FieldByName("ID_PESAGEM").Value());
  // These refusals apply while the scale is not disabled. A load list without a weighing is
  // stopped only if the weighing is mandatory for it; one that has a weighing needs its gross
  // weight.
  if (ParametroNumero("DESABILITAR_PESAGEM_BALANCAO") == 0) {
    if (pesagemRomaneio == 0) {
      if (r.FieldByName("OBRIGA_CONFERENCIA_PESAGEM").AsFloat() > 0)
        Recusa(
            "Atenção! Para este romaneio é obrigatório a pesagem do caminhão. Por favor, "
            "informe a pesagem para continuar com o faturamento!",
            ui::MsgDlgType::Error);
    } else {
      auto sem = Consulta(conn_, faturamento::kSqlPesagemSemPesoBruto,
                          {{"ID_PESAGEM", Variant(pesagemRomaneio)}});
      if (!sem->IsEmpty())
        Recusa("ATENÇÃO! A Pesagem número " + sem->FieldByName("ID_PESAGEM").AsString() +
               " do dia " + sem->FieldByName("DATA").AsString() +
               " não possui \"Peso Bruto\" informado!");
    }
  }
  Q_Pesagem.Close();
  Q_Pesagem.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  Q_Pesagem.Open();
  double maximo = ParametroNumero("PESO_MAXIMO_BALANCAO");
  double minimo = ParametroNumero("PESO_MINIMO_BALANCAO");
  idPesagem = Q_Pesagem.IsEmpty() ? 0 : Numero(Q_Pesagem.FieldByName("ID_PESAGEM").Value());
  // Both queries depend on the weighing just found, so they must be opened after Q_Pesagem.
  // Without one they are opened with 0.
  for (data::Query* q : {&Q_PesoRomaneios, &Q_PesoTipoFrota}) {
    q->Close();
    q->ParamByName("ID_PESAGEM").SetAsFloat(idPesagem);
    q->Open();
  }
  // The limits of the fleet type replace both general limits together. A limit left null there
  // becomes 0, so the general one does not come back for it.
  if (!Q_PesoTipoFrota.IsEmpty()) {
    maximo = Numero(Q_PesoTipoFrota.FieldByName("PESO_MAXIMO_FROTA_BALANCAO").Value());
    minimo = Numero(Q_PesoTipoFrota.FieldByName("PESO_MINIMO_FROTA_BALANCAO").Value());
  }
  const double liquido =
      Q_Pesagem.IsEmpty() ? 0 : Numero(Q_Pesagem.FieldByName("PESO_LIQUIDO_PESAGEM").Value());
  const double expedido = Q_PesoRomaneios.IsEmpty()
                              ? 0
                              : Numero(Q_PesoRomaneios.FieldByName("PESO_TOTAL_EXPEDIDO").Value());
  const double d = liquido - expedido;
  // Only a difference beyond the limits is kept. With limits of 200 above and 100 below, 10250
  // weighed against 10000 shipped gives 250, while 9950 gives -50 and is stored as 0. A difference
  // exactly on a limit also becomes 0.
  diferencaGravar = d > maximo || d < -minimo ? d : 0;

  // What the load list holds once the difference is stored in the billing transaction: an
  // unreleased load list of the weighing takes the new difference and loses its release.
  auto gravada = Consulta(conn_, faturamento::kSqlDiferencaPesoGravada,
                          {{"SEQUENCIAL_ROMANEIO", Variant(static_cast<long long>(romaneio))}});
  if (gravada->IsEmpty()) return;
  const bool liberado = !gravada->FieldByName("DATA_LIBERACAO_PESO").IsNull();
  // The stored row must belong to this same weighing; id 0 never matches, so a load list without a
  // weighing keeps its stored difference.
  const bool naPesagem =
      idPesagem != 0 && Numero(gravada->FieldByName("ID_PESAGEM").Value()) == idPesagem;
  const bool substitui = naPesagem && !liberado;
  const double diferenca =
      substitui ? diferencaGravar : Numero(gravada->FieldByName("DIFERENCA_PESO").Value());
  // After a replacement any earlier release is treated as lost. Otherwise the load list counts as
  // unreleased when both the user and the justification are empty.
  const bool semLiberacao =
      substitui || (gravada->FieldByName("USUARIO_LIBERACAO_PESO").IsNull() &&
                    gravada->FieldByName("JUSTIFICATIVA_LIBERACAO_PESO").IsNull());
  if (diferenca != 0 && !gravada->FieldByName("ID_PESAGEM").IsNull() && semLiberacao) {
    TF_VerificaPeso verifica(conn_, *this, this);
    if (verifica.ShowModal() != ui::ModalResult::Ok) Abort();
  }
}

void TF_Faturamento::AtualizaDiferencaPeso(double idPesagem, double diferenca) {
  // The values are bound by position: the difference first, the weighing second.
  conn_.ExecSQL(faturamento::kSqlAtualizaDiferencaPeso, {Variant(diferenca), Variant(idPesagem)});
}

// --- Documents after billing ----------------------------------------------------------------

void TF_Faturamento::GeraBoletosFaturamento(bool SomenteLinhaDigitavel, double romaneio) {
  // Puts the notes of the load list into the list table and has the boleto form work on them. With
  // SomenteLinhaDigitavel no file is made. Key 7 holds the ids of the fiscal notes and key 9 the
  // numbers of the outgoing notes; both are emptied before use and on each way out.
  Q_Notas.Close();
  Q_Notas.ParamByName("sequencial_romaneio").SetAsFloat(romaneio);
  Q_Notas.Open();
  LimpaClausulaIn(conn_, 7);
  LimpaClausulaIn(conn_, 9);
  for (Q_Notas.First(); !Q_Notas.Eof(); Q_Notas.Next()) {
    // A note may still lack its fiscal id; it then goes into key 9 alone.
    if (!Q_Notas.FieldByName("ID_NOTA_FISCAL").IsNull())
      InsereClausulaIn(conn_, 7, Q_Notas.FieldByName("ID_NOTA_FISCAL").Value());
    InsereClausulaIn(conn_, 9, Q_Notas.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  }
  try {
    TF_eDocImpressaoBoleto boletos(conn_);
    boletos.Faturamento = 1;
    boletos.GerarArquivo = !SomenteLinhaDigitavel;
    boletos.Aviso = [](const std::string& texto) {
      ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    };
    boletos.AvisoFaixa = ExibeMensagemNossoNumero;
    if (!Q_Notas.IsEmpty()) {
      // The loop above left the cursor past the last note, so it returns to the first, whose
      // company is used for the whole run.
      Q_Notas.First();
      boletos.Empresa = Q_Notas.FieldByName("CODIGO_EMPRESA").AsFloat();
      if (BoletosHomologados())
        boletos.GerenciarGeracaoBoleto(opVisualizar, false, SomenteLinhaDigitavel);
    }
  } catch (...) {
    // The rows are removed before the error goes on, so a failed run does not leave its notes for
    // the next use of these keys.
    LimpaClausulaIn(conn_, 7);
    LimpaClausulaIn(conn_, 9);
    throw;
  }
  LimpaClausulaIn(conn_, 7);
  LimpaClausulaIn(conn_, 9);
}

// One account that is not approved is enough to hold back all the boletos of the run. No rows
// gives true.
bool TF_Faturamento::BoletosHomologados() {
  auto q = Consulta(conn_, faturamento::kSqlHomologacaoBoletos, {});
  for (q->First(); !q->Eof(); q->Next())
    if (!BoletoHomologado(conn_, q->FieldByName("CONTA").AsString(), true,
                          Numero(q->FieldByName("SEQUENCIAL_CONTA_CORRENTE").Value()),
                          Numero(q->FieldByName("ID_ESPECIE_COBRANCA").Value())))
      return false;
  return true;
}

bool TF_Faturamento::GeraMDFeAutomaticoEmpresa(double codigoEmpresa) {
  auto q = Consulta(conn_, faturamento::kSqlMdfeAutomatico,
                    {{"codigo_empresa", Variant(codigoEmpresa)}});
  // A company without a row counts as not automatic.
  return !q->IsEmpty() && q->Fields(0).AsFloat() == 1;
}

bool TF_Faturamento::PossuiItemContaCorrenteProduto(double romaneio) {
  return !Consulta(conn_, faturamento::kSqlItemContaCorrenteProduto,
                   {{"sequencial_romaneio", Variant(romaneio)}})
              ->IsEmpty();
}

void TF_Faturamento::EnviaReclassificacaoWebhook(const std::string& romaneio,
                                                 const std::string& operacao) {
  // Nothing is sent for a load list without such an item, or while the integration is switched
  // off.
  if (!PossuiItemContaCorrenteProduto(ConverteValor(romaneio, 0)) ||
      !IntegracaoRecursoHabilitado(conn_, "QuorvaneWebhooks", "Reclassificacao"))
    return;
  try {
    const std::string resposta = Post_Reclassificacao(romaneio, operacao, "FAT", "N");
    // An answer other than "OK" is thrown into the handler below, so a refusal by the service and
    // a failed connection reach the caller with the same prefix.
    if (resposta != "OK") throw Exception(resposta);
  } catch (const std::exception& e) {
    throw Exception(std::string("Erro ao comunicar com o WebHooks \r") + e.what());
  }
}

void TF_Faturamento::GeraArquivosExportacaoPedido(double romaneio) {
  auto q = AbreConsulta(conn_, std::vector<std::string>{faturamento::kSqlExportacaoPedido},
                        {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)},
                         {"DIRETORIO", Variant(DiretorioTemporario())},
                         {"SITUACAO_NOTA", Variant("D")},
                         {"GERA_LOG", Variant(1)}});
  for (q->First(); !q->Eof(); q->Next()) {
    try {
      // The cast trusts the name in COMANDO: nothing checks that the routine has the signature of
      // RotinaExportacaoPedido.
      auto rotina = reinterpret_cast<RotinaExportacaoPedido>(
          ResolveRotina(TipoRotina::ExportacaoPedido, q->FieldByName("COMANDO").AsString()));
      // The routine receives the open query standing on its row and takes its data from there. A
      // library that cannot be loaded is reported and the next row is tried; other errors leave
      // the loop for the handler in b_faturarClick.
      rotina(q.get());
    } catch (const ErroCarregandoDll&) {
      ui::MessageDlg(MensagemFalhaRotina(TipoRotina::ExportacaoPedido), ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
    }
  }
}

void TF_Faturamento::ExcluiEnvioArquivoFaturamento(double romaneio) {
  conn_.ExecSQL(faturamento::kSqlExcluiEnvioArquivo, {Variant(romaneio)});
}

std::string TF_Faturamento::DiretorioTemporario() {
  // The folder is prepared on the first call and remembered. The member is set after
  // GarantePastaPrivada returns, so a failure is tried again next time.
  if (pastaTemporaria_.empty()) {
    const std::string pasta = ui::Env().TempFolder() + "faturamento";
    GarantePastaPrivada(pasta);
    pastaTemporaria_ = pasta + "/";
  }
  return pastaTemporaria_;
}

}  // namespace kapro
