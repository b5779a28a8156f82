/*
 * Builds the boleto page of the title detail, a grid and five buttons, and runs what the buttons
 * do. The title is the current row of the list form's query, read again at each action, while the
 * grid has its own query that Abre must reload for that title. An action checks its button, then
 * whether a boleto exists, then the state of the invoice and receipts, and only then opens a
 * dialog. Refusals end in a message and a return, except VerificaSituacaoNota, which stops the
 * whole action through Abort.
 */
#include "receivables/titles/aba_boleto_titulo.h"

#include <filesystem>
#include <vector>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/boletos_armazenados.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "framework/forms/boleto_impressao.h"
#include "framework/reports/U_Notify.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "receivables/titles/abas_titulo_receber.h"
#include "receivables/titles/boletos_titulo.h"

namespace kapro {

namespace {

// The newest boleto comes first, and the id breaks a tie between two created at the same moment,
// so after opening the query stands on the newest one. Origin 'A' is shown as Faturamento and any
// other value, null included, as Manual.
const char* const kSqlBoletos =
    "SELECT TRB.ID_TITULO_RECEBER_BOLETO, TRB.SEQUENCIAL_TITULO_RECEBER, TRB.BOLETO_IMPRESSO, "
    "TRB.NOME_ARQUIVO, TRB.USUARIO_CRIACAO, TRB.DATA_CRIACAO, TRB.ORIGEM, TRB.VALOR_BOLETO, "
    "TRB.JUSTIFICATIVA, CASE WHEN TRB.ORIGEM = 'A' THEN 'Faturamento' ELSE 'Manual' END "
    "AS DESCRICAO_ORIGEM FROM KAPRO_FIN.TITULO_RECEBER_BOLETO TRB "
    "WHERE TRB.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER "
    "ORDER BY TRB.DATA_CRIACAO DESC, TRB.ID_TITULO_RECEBER_BOLETO DESC";

// Only an explicit Yes counts as consent; leaving the question in another way is a no.
bool Sim(const std::string& pergunta, ui::MsgDlgType tipo) {
  return ui::MessageDlg(pergunta, tipo, {ui::ModalResult::Yes, ui::ModalResult::No}) ==
         ui::ModalResult::Yes;
}

void Informa(const std::string& texto) {
  ExibeMensagem(texto, TtipoMensagem::informacao);
}

// Gives empty text for null, so the comparisons and tags below need no null check of their own.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

}  // namespace

// The page panel starts without a parent and is placed in the tab control later. The click
// handlers keep a pointer to this object, so it has to live as long as the buttons do.
AbaBoletoTitulo::AbaBoletoTitulo(db::Connection& conn, TF_Titulo_Receber_Novo& lista,
                                 TF_Titulo_Receber_Novo_Detalhe& detalhe)
    : qryTituloReceberBoleto(&conn), conn_(conn), lista_(lista), detalhe_(detalhe) {
  TabBoleto = new ui::Panel("TabBoleto", nullptr);
  grdBoleto = new ui::DBGrid("grdBoleto", TabBoleto);
  grdBoleto->SetDataSource(&DS_TituloReceberBoleto);
  grdBoleto->SetReadOnly(true);
  grdBoleto->SetColumns({ui::GridColumn::Of("colOrigem", "DESCRICAO_ORIGEM", "Origem"),
                         ui::GridColumn::Of("colCriacao", "DATA_CRIACAO", "Criação"),
                         ui::GridColumn::Of("colUsuario", "USUARIO_CRIACAO", "Usuário"),
                         ui::GridColumn::Of("colValorBoleto", "VALOR_BOLETO", "Valor Boleto"),
                         ui::GridColumn::Of("colJustificativa", "JUSTIFICATIVA", "Justificativa")});
  pnlBoletoBotao = new ui::Panel("pnlBoletoBotao", TabBoleto);
  btnVisualizaBoleto = new ui::Button("btnVisualizaBoleto", "Visualiza", pnlBoletoBotao);
  btnEnvia = new ui::Button("btnEnvia", "Envia", pnlBoletoBotao);
  btnNovoBoleto = new ui::Button("btnNovoBoleto", "Atualizar", pnlBoletoBotao);
  btnSubstituirBoleto = new ui::Button("btnSubstituirBoleto", "Substituir", pnlBoletoBotao);
  btnComplementar = new ui::Button("btnComplementar", "Complementar", pnlBoletoBotao);
  ui::Lay(pnlBoletoBotao, ui::Column({btnVisualizaBoleto, btnEnvia, btnNovoBoleto,
                                      btnSubstituirBoleto, btnComplementar, ui::Stretch()}));
  ui::Lay(TabBoleto, ui::Row({ui::Grow(grdBoleto), pnlBoletoBotao}));
  btnVisualizaBoleto->OnClick = [this] { btnVisualizaBoletoClick(); };
  btnEnvia->OnClick = [this] { btnEnviaClick(); };
  btnNovoBoleto->OnClick = [this] { btnNovoBoletoClick(); };
  btnSubstituirBoleto->OnClick = [this] { btnSubstituirBoletoClick(); };
  btnComplementar->OnClick = [this] { btnComplementarClick(); };
  qryTituloReceberBoleto.SQL.SetText(kSqlBoletos);
  // Set at each opening, when the field is there to receive it; 1234.5 is shown with a thousands
  // separator and two decimals.
  qryTituloReceberBoleto.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_BOLETO").DisplayFormat = ",0.00";
  };
}

double AbaBoletoTitulo::Titulo() const {
  return lista_.Q_Titulo_Receber.FieldByName("CHAVE").AsFloat();
}

// A query not opened yet counts as no boleto, so the view and send actions then offer to generate
// one instead of reading a closed set.
bool AbaBoletoTitulo::SemBoleto() {
  return !qryTituloReceberBoleto.Active() || qryTituloReceberBoleto.IsEmpty();
}

// Closes before setting the parameter, so the reopened query runs for the title that is current
// now.
void AbaBoletoTitulo::Abre() {
  qryTituloReceberBoleto.Close();
  qryTituloReceberBoleto.ParamByName("SEQUENCIAL_TITULO_RECEBER").SetValue(Variant(Titulo()));
  qryTituloReceberBoleto.Open();
}

// Decides one answer for all five buttons from three independent conditions, any of which is
// enough. A title without a charging species fails the first two, so it is enabled only when its
// origin is F. The invoice number is read from the table, not from the list's row.
void AbaBoletoTitulo::HabilitaBotoes() {
  const data::DataSet& q = lista_.Q_Titulo_Receber;
  const double titulo = Titulo();
  const Variant especie = q.FieldByName("ID_ESPECIE_COBRANCA").Value();
  const Variant nota = conn_.SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(titulo)});
  const bool semNota = !especie.IsNullOrEmpty() && nota.IsNullOrEmpty() &&
                       Texto(LeConfiguracao(conn_, "CALCULO_FATURAMENTO")) == "METODO_A";
  const bool cobranca = !especie.IsNullOrEmpty() &&
                        Texto(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "TIPO",
                                              "ID_ESPECIE_COBRANCA", "", especie)) == "CO";
  const bool habilita = semNota || cobranca || q.FieldByName("ORIGEM").AsString() == "F";
  for (ui::Button* b :
       {btnVisualizaBoleto, btnEnvia, btnNovoBoleto, btnSubstituirBoleto, btnComplementar})
    b->setEnabled(habilita);
}

// Works on top of HabilitaBotoes and has to run after it, since that method sets all five buttons
// again. Without an authorisation code it changes nothing; with one it turns view and send on even
// if HabilitaBotoes had turned them off.
void AbaBoletoTitulo::RestringeBotoesBoleto() {
  const Variant autorizacao =
      BuscaValorCampo(conn_, "KAPRO_FIN.TITULO_RECEBER", "SUPPLIER_CODIGO_AUTORIZACAO",
                      "SEQUENCIAL_TITULO_RECEBER", "", Variant(Titulo()));
  if (autorizacao.IsNullOrEmpty()) return;
  for (ui::Button* b : {btnNovoBoleto, btnSubstituirBoleto, btnComplementar}) b->setEnabled(false);
  btnVisualizaBoleto->setEnabled(true);
  btnEnvia->setEnabled(true);
}

// The lookup returns the number of the invoice that is holding the title back, or empty text when
// there is none. Abort leaves the calling action as well, so callers need no result to test and
// simply carry on when this returns.
void AbaBoletoTitulo::VerificaSituacaoNota(double titulo) {
  const std::string nota = NotaNaoAutorizada(conn_, titulo);
  if (nota.empty()) return;
  ExibeMensagem("Só é possível visualizar o boleto se a Nota Fiscal " + nota +
                    " estiver Autorizada! Por favor, verifique!",
                TtipoMensagem::erro);
  Abort();
}

// Goes through the button's own handler, so its enabled check and all its refusals apply here too.
void AbaBoletoTitulo::OfereceGerar() {
  if (Sim("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?", ui::MsgDlgType::Warning))
    btnNovoBoletoClick();
}

void AbaBoletoTitulo::btnNovoBoletoClick() {
  if (!btnNovoBoleto->isEnabled()) return;
  data::Query& q = lista_.Q_Titulo_Receber;
  // A row under edit goes through Grava first, because the checks below look the title up in the
  // database by its key. The row is then put back into edit, also when it had been an insert, so
  // the user can go on typing.
  if (q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert) {
    detalhe_.Grava();
    q.Edit();
  }
  const double titulo = Titulo();
  const Variant especie = q.FieldByName("ID_ESPECIE_COBRANCA").Value();
  const Variant convenio =
      especie.IsNullOrEmpty()
          ? Variant::Null()
          : BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "ID_CONVENIO_PLUGBOLETO",
                            "ID_ESPECIE_COBRANCA", "", especie);
  // A species with an agreement number may still issue its first boleto here; once one is stored,
  // only the substitute and complement actions remain.
  if (!convenio.IsNullOrEmpty() && ExisteBoletoArmazenado(conn_, titulo)) {
    ExibeMensagem(
        "Atenção! Não é permitido atualizar boletos para Espécie de Cobrança que utiliza "
        "PlugBoleto! Utilize as opções substituir ou complementar",
        TtipoMensagem::alerta);
    return;
  }
  VerificaSituacaoNota(titulo);
  // A settlement history that is not open counts as no receipts, so Abre of the tabs has to have
  // run for this refusal to work.
  if (detalhe_.Abas->Q_Baixa.Active() && !detalhe_.Abas->Q_Baixa.IsEmpty())
    return Informa(kTituloComRecebimento);
  if (ValorModificadoPorInstrucao(conn_, titulo)) return Informa(kValorTituloModificado);
  // A correspondent account greater than zero takes the place of the title's own account in the
  // check, and a missing species is passed as 0. A false answer ends the action with no further
  // message from here.
  const double correspondente = q.FieldByName("SEQ_CONTA_CORRESPONDENTE").AsFloat();
  if (!BoletoHomologado(conn_, q.FieldByName("NUMERO_CONTA").AsString(), true,
                        correspondente > 0 ? correspondente
                                           : q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat(),
                        especie.IsNullOrEmpty() ? 0 : especie.AsFloat()))
    return;
  const Variant trava =
      BuscaValorCampo(conn_, "KAPRO_VEN.PARAMETROS", "DESCONTO_ABATIMENTO_BOLETO", "CODIGO_EMPRESA",
                      "", q.FieldByName("CODIGO_EMPRESA").Value());
  TF_Titulo_Receber_Novo_Detalhe_Boleto dialogo(conn_, nullptr, &detalhe_);
  dialogo.setSequencialTitulo(titulo);
  dialogo.FormShow();
  // Only a stored value of exactly 1 enables the option; null or another number leaves it
  // disabled. It is set after FormShow and before the dialog is shown.
  dialogo.habilitaOpcaoValorDocumento(!trava.IsNullOrEmpty() && trava.AsInteger() == 1);
  dialogo.ShowModal();
  if (dialogo.getNovoBoletoGerado()) Abre();
}

void AbaBoletoTitulo::btnVisualizaBoletoClick() {
  if (!btnVisualizaBoleto->isEnabled()) return;
  if (SemBoleto()) return OfereceGerar();
  const double titulo = Titulo();
  VerificaSituacaoNota(titulo);
  TF_eDocImpressaoBoleto emissor(conn_);
  emissor.ImpressaoBoletoPelaTelaTituloReceber = false;
  emissor.Empresa = lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA").AsFloat();
  emissor.ImprimeBoletoGerado(titulo, true);
}

// Collects the boleto file, the company and client data as tags, and optionally a message
// template, and hands them to the notification form. Nothing is sent by this method itself; the
// user decides in the form it opens at the end.
void AbaBoletoTitulo::btnEnviaClick() {
  if (!btnEnvia->isEnabled()) return;
  if (SemBoleto()) return OfereceGerar();
  if (!Sim("Deseja Gerar Notificação para o Título Selecionado?", ui::MsgDlgType::Confirmation))
    return;
  const data::DataSet& q = lista_.Q_Titulo_Receber;
  const double titulo = Titulo();
  const std::string arquivo = carregarBoleto(conn_, titulo);
  if (arquivo.empty()) throw Exception("Não foi possível gravar o boleto do título.");
  const Variant empresa = q.FieldByName("CODIGO_EMPRESA").Value();
  // The company's data and the client's entity, read as they are stored.
  auto e = conn_.Prepare(
      "SELECT E.CGC, E.RAZAO_SOCIAL, E.ENDERECO, E.CEP, E.UF, E.CIDADE, C.ID_ENTIDADE "
      "FROM KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
      "T.CODIGO_EMPRESA LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :T");
  e->SetParam("T", Variant(titulo));
  e->Execute();
  // One place for each selected column, in the same order, the last being the client's entity. If
  // no row comes back the places stay unset and the tags become empty text; a title without a
  // client still brings the company's data, because the client is an outer join.
  std::vector<Variant> dados(7);
  if (e->Next())
    for (int i = 0; i < 7; ++i) dados[i] = e->Value(i);
  e->Close();
  const std::string nome = RetiraEspacosDireita(
      RetiraEspacosEsquerda(qryTituloReceberBoleto.FieldByName("NOME_ARQUIVO").AsString()));
  TEntidade entidade;
  entidade.idEntidade = dados[6];
  auto tag = [&](const char* nomeTag, const Variant& valor) {
    entidade.adicionarTag(nomeTag, Variant(Texto(valor)));
  };
  tag("<EMPRESA_CNPJ>", dados[0]);
  tag("<EMPRESA_RAZAO_SOCIAL>", dados[1]);
  tag("<EMPRESA_ENDERECO>", dados[2]);
  tag("<EMPRESA_CEP>", dados[3]);
  tag("<EMPRESA_UF>", dados[4]);
  tag("<EMPRESA_CIDADE>", dados[5]);
  tag("<LISTA_ANEXO>", Variant(nome));
  tag("<CLIENTE_CNPJ>", q.FieldByName("CLIENTE_CNPJ").Value());
  tag("<CLIENTE_RAZAO_SOCIAL>", q.FieldByName("RAZAO_SOCIAL_CLIENTE").Value());
  // This action has no values for these tags, and adds them with empty text instead of leaving
  // them out.
  for (const char* vazia :
       {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
        "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
        "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>", "<DATA_REMESSA>",
        "<CONTA_REMESSA>", "<AGENCIA_REMESSA>", "<CLIENTE_TITULOS_VENCIMENTO_DIA>"})
    tag(vazia, Variant(std::string()));
  tag("<RAZAO_SOCIAL_REPRESENTANTE>", q.FieldByName("RAZAO_SOCIAL_REPRESENTANTE").Value());
  tag("<TITULO_NUMERO_NOTA>", q.FieldByName("NOTA_SAIDA").Value());
  // Uses the displayed text, so the date appears in the tag as the screen formats it.
  tag("<TITULO_DATA_VENCIMENTO>", Variant(q.FieldByName("DATA_VENCIMENTO").DisplayText()));
  // The list holds a pointer to the local entity, so both must outlive the form; being declared
  // before it, they are destroyed after it.
  TListaEntidades entidades{&entidade};
  TF_Notify notificacao(conn_, &detalhe_);
  notificacao.gerenciarNotificacoes(1, "KAPRO_VEN.ENTIDADE", &entidades,
                                    empresa.IsNullOrEmpty() ? 0 : empresa.AsInteger(), true);
  TAnexo anexo;
  anexo.caminhoArquivo = Variant(arquivo);
  anexo.nomeArquivo = Variant(std::filesystem::path(arquivo).filename().string());
  anexo.tamanhoArquivo = Variant(notificacao.getTamanhoArquivoFormatado(arquivo));
  notificacao.adicionarAnexo(anexo, 0);
  const Variant envia = BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "ENVIAR_EMAIL_BOLETO",
                                        "CODIGO_EMPRESA", "", empresa);
  // The template is used only when the company's parameter is 1. Its subject replaces what the
  // form has, while its message is appended; with no matching template both are empty.
  if (!envia.IsNullOrEmpty() && envia.AsInteger() == 1) {
    const Variant texto = BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "ID_AUTO_TEXTO",
                                          "CODIGO_EMPRESA", "", empresa);
    auto modelo = conn_.Prepare(
        "SELECT ASSUNTO, MENSAGEM FROM KAPRO.AUTO_TEXTO WHERE ID_AUTO_TEXTO = :I "
        "AND ID_PROCESSO_NOTIFICACAO = 1");
    modelo->SetParam("I", texto);
    modelo->Execute();
    std::string assunto, mensagem;
    if (modelo->Next()) {
      assunto = Texto(modelo->Value(0));
      mensagem = Texto(modelo->Value(1));
    }
    modelo->Close();
    notificacao.edtAssunto->SetText(assunto);
    notificacao.meMensagens->appendPlainText(QString::fromStdString(mensagem));
  }
  notificacao.ShowModal();
}

void AbaBoletoTitulo::btnSubstituirBoletoClick() {
  if (btnSubstituirBoleto->isEnabled()) Complementa("S");
}

void AbaBoletoTitulo::btnComplementarClick() {
  if (btnComplementar->isEnabled()) Complementa("C");
}

// Serves both buttons; any origin other than S is handled as a complement. The refusals run from
// the cheapest to the most specific, and the creation dialog opens only if the title was withdrawn
// from the bank and still has an updated value above zero.
void AbaBoletoTitulo::Complementa(const std::string& origem) {
  const bool substitui = origem == "S";
  if (SemBoleto())
    return Informa(
        "Não é permitido gerar um complemento se não foi gerado boleto! Por favor, "
        "verifique!");
  const double titulo = Titulo();
  VerificaSituacaoNota(titulo);
  const Variant convertido = conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_DESTINO = :T AND ORIGEM = 'B'",
      {Variant(titulo)});
  // A title that was itself born from a substitute or complementary boleto cannot be the source of
  // another one.
  if (convertido.AsInteger() > 0) {
    ExibeMensagem(std::string("Não é permitido gerar um Boleto ") +
                      (substitui ? "Substituto" : "Complementar") +
                      " de um Título que foi originado de um Boleto Substituto ou Complementar! ",
                  TtipoMensagem::erro);
    return;
  }
  const double retirada =
      conn_
          .SelectValue("SELECT KAPRO_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO(:T) FROM DUAL",
                       {Variant(titulo)})
          .AsFloat();
  const bool recebimentos = detalhe_.Abas->Q_Baixa.Active() && !detalhe_.Abas->Q_Baixa.IsEmpty();
  // The two actions have opposite conditions: a substitute needs a title with no receipts, a
  // complement needs at least one. For any given title only one of them gets past this point.
  if (substitui && recebimentos) return Informa(kTituloComRecebimento);
  if (!substitui && !recebimentos)
    return Informa(
        "Operação não permitida porque o título não possui histórico de recebimento! Por favor "
        "utilize a opção Substituir!");
  data::Query& q = lista_.Q_Titulo_Receber;
  const double atualizado = q.FieldByName("VALOR_ATUALIZADO").AsFloat();
  if (retirada == 1 && atualizado > 0) {
    // The source title shown again as the database now has it.
    auto depois = [&] {
      // The row must be in edit or insert before the open amount is written, and Edit is called
      // only if it is in neither. FormShow then rebuilds the detail from the refreshed row.
      if (q.State() != data::DataSetState::Edit && q.State() != data::DataSetState::Insert)
        q.Edit();
      q.FieldByName("VALOR_ABERTO")
          .SetValue(conn_.SelectValue(
              "SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:T) FROM DUAL", {Variant(titulo)}));
      detalhe_.FormShow();
    };
    try {
      TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar complementar(conn_, lista_, detalhe_,
                                                                      &detalhe_);
      complementar.v_origem_processo = origem;
      if (substitui) complementar.SetCaption("Título a Receber Detalhe - Boleto Substituto");
      complementar.ShowModal();
    } catch (...) {
      // A substitute refreshes the source title even when the dialog fails, before the error goes
      // on; a complement refreshes only after success. In both cases the dialog is already
      // destroyed by then.
      if (substitui) depois();
      throw;
    }
    depois();
    return;
  }
  // Reached only when the dialog was not allowed, so what is left is choosing the reason. A
  // complement gets one combined message; a substitute is told first about the missing withdrawal.
  // With withdrawal 1 and updated value 0, for example, it reads that the title is already
  // settled.
  const std::string codigo =
      Texto(BuscaValorCampo(conn_, "KAPRO_VEN.PARAMETROS", "CODIGO_INSTRUCAO_CANCELAMENTO",
                            "CODIGO_EMPRESA", "", q.FieldByName("CODIGO_EMPRESA").Value()));
  if (!substitui)
    return Informa("Operação não permitida! O título não possui a instrução (" + codigo +
                   ") de retirada do banco, ou já está baixado. Por favor verifique!");
  if (retirada == 0)
    return Informa("Operação não permitida! O título não possui a instrução (" + codigo +
                   ") de retirada do banco. Por favor verifique!");
  if (atualizado == 0)
    Informa("Operação não permitida porque o título já foi baixado. Por favor verifique!");
}

}  // namespace kapro
