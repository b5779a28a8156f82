#include "collection/remittance/U_ArquivoRemessaDetalhe.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <map>
#include <tuple>

#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/acoes_remessa.h"
#include "framework/app/exports.h"
#include "framework/core/exceptions.h"
#include "framework/core/format.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// The instructions of the remittance whose title is approved.
const char* const kSqlInstrucaoTitulo =
    "SELECT /*PRG# 7572*/ I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_REMESSA, "
    "I.CODIGO_INSTRUCAO_COBRANCA, I.SEQUENCIAL_TITULO_RECEBER, I.DATA, I.USUARIO, I.COMPLEMENTO, "
    "T.NUMERO_TITULO, T.DATA_EMISSAO, "
    "CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL "
    "ELSE T.DATA_VENCIMENTO END AS DATA_VENCIMENTO_ORIGINAL, "
    "T.VALOR, C.RAZAO_SOCIAL, IC.DESCRICAO, T.CODIGO_ESPECIE, "
    "CC.NUMERO_CONTA AS CONTA_CORRENTE_TITULO, T.ID_ESPECIE_COBRANCA, "
    "EC.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA, "
    "CASE WHEN R.DATA_ENVIO IS NULL THEN 'Não Envio  ' ELSE 'Enviado' END AS SITUACAO "
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
    "NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE) "
    "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND NVL(T.SITUACAO_APROVACAO, 'A') = 'A' "
    "ORDER BY T.NUMERO_TITULO, I.SEQUENCIAL_INSTRUCAO_RECEBER";

}  // namespace

RotinaRemessa RotinaExportada(std::string_view nome) {
  try {
    return FindExportAs<RotinaRemessa>(nome);
  } catch (const ErroCarregandoDll&) {
    return nullptr;
  }
}

TF_ArquivoRemessaDetalhe::TF_ArquivoRemessaDetalhe(db::Connection& conn, double sequencialRemessa,
                                                   QWidget* owner)
    : TCF_DetailGrid7(owner),
      Q_InstrucaoTitulo(&conn),
      DTS_InstrucaoTitulo(&Q_InstrucaoTitulo),
      conn_(conn),
      sequencialRemessa_(sequencialRemessa) {
  setObjectName("F_ArquivoRemessaDetalhe");
  SetCaption("Arquivo de Remessa Detalhe");
  auto* layout = new QVBoxLayout(Client());
  LBL_Situacao = new ui::Label("LBL_Situacao", "", Client());
  layout->addWidget(LBL_Situacao);
  auto* botoes = new QHBoxLayout;
  b_Enviar = new ui::Button("b_Enviar", "Gerar Arquivo", Client());
  b_cancela = new ui::Button("b_cancela", "Desfazer Remessa", Client());
  b_Adiciona = new ui::Button("b_Adiciona", "Incluir Registro", Client());
  b_Exclui = new ui::Button("b_Exclui", "Remover Selecionados", Client());
  b_remove = new ui::Button("b_remove", "Remover Todos", Client());
  for (ui::Button* b : {b_Enviar, b_cancela, b_Adiciona, b_Exclui, b_remove}) botoes->addWidget(b);
  layout->addLayout(botoes);
  LBL_AvisoRemessa = new ui::Label("LBL_AvisoRemessa",
                                   "Gerando o Arquivo de Remessa. Por Favor, Aguarde...", Client());
  LBL_AvisoRemessa->hide();
  layout->addWidget(LBL_AvisoRemessa);
  DBG_InstrucaoTitulo = new ui::DBGrid("DBG_InstrucaoTitulo", Client());
  DBG_InstrucaoTitulo->SetDataSource(&DTS_InstrucaoTitulo);
  std::vector<ui::GridColumn> colunas;
  for (const auto& [nome, campo, legenda] :
       {std::tuple{"colNumero", "NUMERO_TITULO", "Título"},
        {"colCliente", "RAZAO_SOCIAL", "Cliente"},
        {"colInstrucao", "DESCRICAO", "Instrução"},
        {"colVencimento", "DATA_VENCIMENTO_ORIGINAL", "Vencimento"},
        {"colValor", "VALOR", "Valor"},
        {"colConta", "CONTA_CORRENTE_TITULO", "Conta"},
        {"colSituacao", "SITUACAO", "Situação"}}) {
    ui::GridColumn coluna;
    coluna.Name = nome;
    coluna.FieldName = campo;
    coluna.Caption = legenda;
    colunas.push_back(coluna);
  }
  colunas[4].DisplayFormat = "###,###,##0.00";
  DBG_InstrucaoTitulo->SetColumns(std::move(colunas));
  DBG_InstrucaoTitulo->OnDblClick = [this] { AlternaMarcaAtual(); };
  layout->addWidget(DBG_InstrucaoTitulo, 1);
  LBL_Resumo = new ui::Label("LBL_Resumo", "", Client());
  layout->addWidget(LBL_Resumo);

  b_Enviar->OnClick = [this] { b_EnviarClick(); };
  b_cancela->OnClick = [this] { b_cancelaClick(); };
  b_Adiciona->OnClick = [this] { b_AdicionaClick(); };
  b_Exclui->OnClick = [this] { b_ExcluiClick(); };
  b_remove->OnClick = [this] { b_removeClick(); };
  Q_InstrucaoTitulo.SQL.SetText(kSqlInstrucaoTitulo);
  Atualiza();
}

bool TF_ArquivoRemessaDetalhe::Mensagem(const std::string& texto, TtipoMensagem tipo) {
  static const std::map<TtipoMensagem, ui::MsgIcon> kIcones = {
      {TtipoMensagem::alerta, ui::MsgIcon::Warning},
      {TtipoMensagem::erro, ui::MsgIcon::Error},
      {TtipoMensagem::confirmacao, ui::MsgIcon::Question},
      {TtipoMensagem::informacao, ui::MsgIcon::Information}};
  const bool pergunta = tipo == TtipoMensagem::confirmacao;
  const ui::ModalResult r =
      ui::MessageBox(texto, std::string(TituloMensagem(tipo)), kIcones.at(tipo),
                     pergunta ? ui::MsgBoxButtons::YesNo : ui::MsgBoxButtons::Ok);
  return r == (pergunta ? ui::ModalResult::Yes : ui::ModalResult::Ok);
}

void TF_ArquivoRemessaDetalhe::Atualiza() {
  Q_InstrucaoTitulo.Close();
  Q_InstrucaoTitulo.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa_));
  Q_InstrucaoTitulo.Open();
  const std::set<double> presentes = InstrucoesDaGrade();
  std::erase_if(Marcadas, [&](double s) { return !presentes.contains(s); });

  std::map<std::string, int> porInstrucao;
  Q_InstrucaoTitulo.DisableControls();
  for (Q_InstrucaoTitulo.First(); !Q_InstrucaoTitulo.Eof(); Q_InstrucaoTitulo.Next()) {
    ++porInstrucao[Q_InstrucaoTitulo.FieldByName("DESCRICAO").AsString()];
  }
  Q_InstrucaoTitulo.First();
  Q_InstrucaoTitulo.EnableControls();
  std::string resumo;
  for (const auto& [descricao, quantidade] : porInstrucao) {
    resumo += (resumo.empty() ? "" : "   ") + descricao + ": " + std::to_string(quantidade);
  }
  LBL_Resumo->setText(QString::fromStdString(resumo));

  auto st = conn_.Prepare(
      "SELECT NUMERO_REMESSA, DATA, NOME_ARQUIVO, DATA_ENVIO FROM KAPRO_FIN.REMESSA "
      "WHERE SEQUENCIAL_REMESSA = :S");
  st->SetParam("S", Variant(sequencialRemessa_));
  st->Execute();
  const bool existe = st->Next();
  const bool enviada = existe && !st->IsNull(3);
  std::string situacao = "Remessa não encontrada";
  if (existe) {
    situacao =
        "Remessa " + st->AsString(0) + " de " + FormatDateTime("dd/mm/yyyy", st->AsDateTime(1));
  }
  if (enviada) {
    situacao +=
        " - gerada em " + FormatDateTime("dd/mm/yyyy", st->AsDateTime(3)) + ": " + st->AsString(2);
  }
  st->Close();
  LBL_Situacao->setText(QString::fromStdString(situacao));
  b_Enviar->setEnabled(existe && !enviada);
  b_cancela->setEnabled(enviada && PermiteDesfazerRemessa(conn_));
  b_Adiciona->setEnabled(existe && !enviada);
  b_Exclui->setEnabled(!enviada);
  b_remove->setEnabled(!enviada);
}

std::set<double> TF_ArquivoRemessaDetalhe::InstrucoesDaGrade() {
  std::set<double> todas;
  Q_InstrucaoTitulo.DisableControls();
  for (Q_InstrucaoTitulo.First(); !Q_InstrucaoTitulo.Eof(); Q_InstrucaoTitulo.Next()) {
    todas.insert(Q_InstrucaoTitulo.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER").AsFloat());
  }
  Q_InstrucaoTitulo.First();
  Q_InstrucaoTitulo.EnableControls();
  return todas;
}

void TF_ArquivoRemessaDetalhe::b_EnviarClick() {
  // Stamping the remittance as generated changes it.
  if (!PossuiDireito(conn_, Direito::Alterar)) {
    Mensagem("Usuário sem permissão para esta operação.", TtipoMensagem::alerta);
    return;
  }
  LBL_AvisoRemessa->show();
  OpcoesGeracao opcoes;
  opcoes.Pasta = Pasta;
  opcoes.Resolvedor = RotinaExportada;
  opcoes.Mensageiro = [this](const std::string& texto, TtipoMensagem tipo) {
    return Mensagem(texto, tipo);
  };
  UltimaGeracao = GeraArquivoRemessa(conn_, sequencialRemessa_, opcoes);
  LBL_AvisoRemessa->hide();
  if (UltimaGeracao.Gerada) nome_arquivo = UltimaGeracao.NomeArquivo;
  Atualiza();
}

void TF_ArquivoRemessaDetalhe::b_AdicionaClick() {
  {
    TF_ArquivoRemessaDetalheAdiciona dialogo(conn_, sequencialRemessa_, this);
    dialogo.ShowModal();
  }
  Atualiza();
}

void TF_ArquivoRemessaDetalhe::b_cancelaClick() {
  if (DesfazRemessa(conn_, sequencialRemessa_,
                    [this](const std::string& t, TtipoMensagem k) { return Mensagem(t, k); })) {
    Atualiza();
  }
}

void TF_ArquivoRemessaDetalhe::b_ExcluiClick() {
  RemoveInstrucoesMarcadas(
      conn_, sequencialRemessa_, {Marcadas.begin(), Marcadas.end()},
      [this](const std::string& t, TtipoMensagem k) { return Mensagem(t, k); });
  Atualiza();
}

void TF_ArquivoRemessaDetalhe::b_removeClick() {
  if (RemoveTodasInstrucoes(
          conn_, sequencialRemessa_,
          [this](const std::string& t, TtipoMensagem k) { return Mensagem(t, k); })) {
    Atualiza();
  }
}

void TF_ArquivoRemessaDetalhe::SelecionarTodos() {
  Marcadas = InstrucoesDaGrade();
}

void TF_ArquivoRemessaDetalhe::DesmarcarTodos() {
  Marcadas.clear();
}

void TF_ArquivoRemessaDetalhe::InverterSelecao() {
  std::set<double> invertidas;
  for (double s : InstrucoesDaGrade()) {
    if (!Marcadas.contains(s)) invertidas.insert(s);
  }
  Marcadas = std::move(invertidas);
}

void TF_ArquivoRemessaDetalhe::AlternaMarcaAtual() {
  if (Q_InstrucaoTitulo.IsEmpty()) return;
  const double s = Q_InstrucaoTitulo.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER").AsFloat();
  if (!Marcadas.erase(s)) Marcadas.insert(s);
}

}  // namespace kapro
