#include "payments/remittance/gerador_pagamento.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "payments/frame/digitos.h"

namespace kapro {

namespace {

const Variant& Coluna(const RegistroConsulta& registro, std::string_view coluna) {
  static const Variant nulo = Variant::Null();
  const auto i = registro.find(coluna);
  return i == registro.end() ? nulo : i->second;
}

void DefineParametro(db::Statement& consulta, std::string_view nome, const Variant& valor) {
  const int i = consulta.FindParam(nome);
  if (i >= 0) consulta.SetParam(i, valor);
}

// Steps 1 to 4 and the records of step 11: every payment checked, its problems logged, and,
// while the run has none, added to the file in memory; any problem cancels the run. Returns
// the refusal of a value that did not fit its field, if any.
std::string VerificaPagamentos(ExecucaoPagamento& execucao, LeiautePagamento& leiaute) {
  const double run = execucao.SequencialPagamento();
  execucao.Base.ExecSQL(
      "DELETE FROM KAPRO_FIN.LOG_REMESSA_PAGFOR WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO",
      {run});
  SenhaPagamento& senha = execucao.Senha;
  senha.ValorTotalPagamento = 0;
  execucao.ErroRemessa = 0;
  execucao.QtdeTitulosRemessa = 0;
  senha.QtdeRegistrosArquivo = 0;
  senha.ValorTotalArquivo = 0;
  leiaute.Prepara(execucao);
  const std::string ordem = leiaute.Ordem();
  ConsultaPagamento pagamentos(
      execucao.Base, execucao.Envio.SQLArquivo + (ordem.empty() ? "" : "\nORDER BY " + ordem),
      execucao.Envio.Q_Pagamento);
  // The configuration's switch, read once: on only when it is 1 (no row, no value: off).
  const bool inscricoes =
      leiaute.ValidaCnpjCpf() &&
      execucao.Base.SelectValue("SELECT NVL(MAX(VALIDAR_CNPJ_CPF), 0) FROM KAPRO.CONFIG_KAPRO")
              .AsFloat() == 1;
  bool problemas = false;
  std::string recusa;
  while (pagamentos.Proximo()) {
    ++execucao.Pagamentos;
    senha.ValorTotalPagamento += pagamentos.Numero("VALOR_BRUTO");
    const double titulo = pagamentos.Numero("SEQUENCIAL_TITULO_PAGAR");
    const double fornecedor = pagamentos.Numero("CODIGO_FORNECEDOR");
    const Problema problema = [&](const std::string& mensagem) {
      GravaLogRemessaPagfor(execucao.Base, run, mensagem, titulo, fornecedor);
      problemas = true;
    };
    if (pagamentos.Texto("TIPO") == "D" && !pagamentos.Nulo("DATA_BAIXA"))
      problema("Título já está liquidado!");
    if (pagamentos.Texto("TIPO") == "D" && inscricoes) {
      const std::string cgc = pagamentos.Texto("CGC_FORNECEDOR");
      const Variant pessoa = execucao.Base.SelectValue(
          "SELECT TIPO_PESSOA FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO",
          {fornecedor});
      if (pessoa.AsString() == "F") {
        if (!ValidaCPF(cgc)) problema("CPF " + cgc + " está inválido!");
      } else if (!ValidaCNPJ(cgc)) {
        problema("CNPJ " + cgc + " está inválido!");
      }
    }
    if (pagamentos.Aparado("MODALIDADE_PAGAMENTO").empty()) problema(leiaute.MensagemModalidade());
    leiaute.Verifica(execucao, pagamentos, problema);
    if (problemas || !recusa.empty()) continue;
    try {
      leiaute.Acrescenta(execucao, pagamentos);
    } catch (const ECampoRegistro& e) {
      recusa = e.what();
    }
  }
  const Variant registros = execucao.Base.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIN.LOG_REMESSA_PAGFOR WHERE SEQUENCIAL_PAGAMENTO = :S", {run});
  if (!problemas && registros.AsInteger() == 0) return recusa;
  execucao.ErroRemessa = 1;
  // The run is cancelled with its message even when the report cannot be shown.
  try {
    if (senha.RelatorioLog) senha.RelatorioLog(execucao.Base, execucao.Envio.Q_Pagamento);
  } catch (const std::exception&) {
  }
  execucao.Mensagem(TipoMensagem::Informacao, "Envio do arquivo cancelado !");
  Abort();
}

// Step 8: the file's name is taken; the user gives another or the run ends.
void OutroNome(ExecucaoPagamento& execucao) {
  execucao.Mensagem(TipoMensagem::Aviso,
                    "O arquivo " + execucao.NomeArquivo +
                        " já existe no diretório! Por favor, digite outro nome!");
  const auto outro =
      execucao.Senha.OpenDialog1 ? execucao.Senha.OpenDialog1(execucao.NomeArquivo) : std::nullopt;
  if (!outro) Abort();
  // The file is created under the chosen name in upper case, in the chosen folder as given.
  std::filesystem::path escolhido(*outro);
  escolhido.replace_filename(MaiusculasAscii(escolhido.filename().string()));
  execucao.NomeArquivo = escolhido.string();
  execucao.NomePuro = escolhido.stem().string();
}

// The file an earlier send of the run recorded before writing it and did not mark as sent;
// empty when there is none.
std::string ArquivoReservado(db::Connection& base, double sequencialPagamento) {
  return base
      .SelectValue(
          "SELECT ARQUIVO_RESERVADO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
          "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO "
          "AND NVL(SITUACAO, ' ') <> 'E'",
          {sequencialPagamento})
      .AsString();
}

// Steps 5 to 8: the file's full name, in the account's folder, not taken yet. The file an
// earlier send recorded and left in place is the run's file: true, and the name is that file's.
bool NomeiaArquivo(ExecucaoPagamento& execucao, const LeiautePagamento& leiaute,
                   const std::string& reservado) {
  const std::string pasta(Apara(execucao.Parametro("DIRETORIO_ARQUIVO_REMESSA").AsString()));
  if (!execucao.Envio.Q_Parametro || pasta.empty()) {
    execucao.Mensagem(TipoMensagem::Erro,
                      "É necessário parametrizar o diretório do arquivo de remessa!");
    Abort();
  }
  if (!reservado.empty() && std::filesystem::exists(reservado)) {
    // Taken from another folder, it would be reported as this folder's file: refused.
    std::error_code erro;
    if (std::filesystem::weakly_canonical(std::filesystem::path(reservado).parent_path(), erro) !=
        std::filesystem::weakly_canonical(pasta, erro)) {
      execucao.Mensagem(TipoMensagem::Erro,
                        "O arquivo " + reservado +
                            ", gravado por um envio anterior desta remessa, está em outra pasta; "
                            "o pagamento não foi marcado como enviado. Gere a remessa na pasta "
                            "desse arquivo, ou confira se ele foi enviado ao banco e remova-o "
                            "para gerá-la novamente.");
      Abort();
    }
    execucao.NomeArquivo = reservado;
    execucao.NomePuro = std::filesystem::path(reservado).stem().string();
    return true;
  }
  const Variant remessa =
      execucao.Base.SelectValue(execucao.Envio.SQLRemessa, {execucao.Pagamento("DATA_PAGAMENTO")});
  std::string numero = remessa.IsNull() ? "0" : std::to_string(remessa.AsInteger());
  if (numero.size() < 2) numero.insert(0, 2 - numero.size(), '0');
  const std::string hoje = DataDDMMAAAA(execucao.Base.SysDate());
  execucao.NomePuro = "PG" + hoje.substr(0, 4) + numero;
  execucao.NomeArquivo =
      (std::filesystem::path(pasta) / (execucao.NomePuro + leiaute.Extensao())).string();
  while (std::filesystem::exists(execucao.NomeArquivo)) OutroNome(execucao);
  return false;
}

// The refusal of a run already sent, naming the file it was sent in; empty while it is not.
std::string RecusaEnviado(db::Connection& base, double sequencialPagamento) {
  auto consulta = base.Prepare(
      "SELECT NOME_ARQUIVO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
      "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO AND SITUACAO = 'E'");
  consulta->SetParam(0, Variant(sequencialPagamento));
  consulta->Execute();
  if (!consulta->Next()) return {};
  return "Esta remessa já foi gerada. Desfaça a remessa para gerá-la novamente. Arquivo gerado: " +
         consulta->AsString(0) + ".";
}

// Records the file's name in the run before the file is written, in place of `anterior` (what
// the run held when the send read it). A run another desk claimed or sent meanwhile is refused
// with the message, and nothing is written.
void ReservaArquivo(ExecucaoPagamento& execucao, std::string& anterior) {
  const double run = execucao.SequencialPagamento();
  const std::string condicao =
      anterior.empty() ? "ARQUIVO_RESERVADO IS NULL" : "ARQUIVO_RESERVADO = :ANTERIOR";
  std::vector<Variant> parametros = {execucao.NomeArquivo, run};
  if (!anterior.empty()) parametros.emplace_back(anterior);
  if (execucao.Base.ExecSQL("UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO "
                            "SET ARQUIVO_RESERVADO = :ARQUIVO "
                            "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO "
                            "AND NVL(SITUACAO, ' ') <> 'E' AND " +
                                condicao,
                            parametros) == 0) {
    const std::string enviado = RecusaEnviado(execucao.Base, run);
    execucao.Mensagem(TipoMensagem::Aviso,
                      !enviado.empty() ? enviado
                                       : "Esta remessa foi gerada em outra estação enquanto esta "
                                         "a gerava. O arquivo desta estação não foi gravado.");
    Abort();
  }
  anterior = execucao.NomeArquivo;
}

// Writes the file under its name, recorded in the run first, unless a file of that name exists,
// then asks for another: a name another desk took meanwhile is never written over, so two runs
// never share a file. The bytes reach the disk before the run can be marked as sent.
void GravaArquivo(ExecucaoPagamento& execucao, const std::string& bytes, std::string anterior) {
  for (;;) {
    ReservaArquivo(execucao, anterior);
    const int arquivo = ::open(execucao.NomeArquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (arquivo >= 0) {
      ::close(arquivo);
      WriteFileBytesSynced(execucao.NomeArquivo, bytes);
      return;
    }
    if (errno != EEXIST)
      throw Exception("Não foi possível criar o arquivo " + execucao.NomeArquivo + ": " +
                      MotivoFalhaArquivo(errno));
    OutroNome(execucao);
  }
}

// Step 12 after a check that passed: the account's counter, the file's name and the sent
// state, all or nothing (in the caller's transaction when one is open), for the file the run
// recorded. A run another desk marked sent or claimed meanwhile keeps its own file: this one is
// refused. Returns false then.
bool MarcaEnviado(ExecucaoPagamento& execucao) {
  std::optional<db::Transaction> transacao;
  if (!execucao.Base.InTransaction()) transacao.emplace(execucao.Base);
  if (execucao.Base.ExecSQL(
          "UPDATE /*PRG #7863*/ KAPRO_FIN.PAGAMENTO_ELETRONICO "
          "SET NOME_ARQUIVO = :NOME_ARQUIVO_PURO, SITUACAO = 'E' "
          "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO "
          "AND NVL(SITUACAO, ' ') <> 'E' AND ARQUIVO_RESERVADO = :ARQUIVO",
          {execucao.NomePuro, execucao.SequencialPagamento(), execucao.NomeArquivo}) == 0)
    return false;
  execucao.Base.ExecSQL(
      "UPDATE /*PRG #7863*/ KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "
      "SET SEQUENCIAL_PAGA_ELETRONICO = NVL(SEQUENCIAL_PAGA_ELETRONICO, 0) + 1 "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
      {execucao.Pagamento("SEQUENCIAL_CONTA_CORRENTE")});
  if (transacao) transacao->Commit();
  return true;
}

// Whether the run was marked sent with this send's file (by another desk that finished it).
bool EnviadoComEsteArquivo(const ExecucaoPagamento& execucao) {
  return execucao.Base
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
                 "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO AND SITUACAO = 'E' "
                 "AND ARQUIVO_RESERVADO = :ARQUIVO",
                 {execucao.SequencialPagamento(), execucao.NomeArquivo})
             .AsInteger() > 0;
}

// Whether the file an earlier send left holds what the run builds now: every record after the
// file header (which carries the time it was written) the same. A file that cannot be read
// does not.
bool ConfereComOAnterior(const std::string& arquivo, const std::string& bytes) {
  std::string anterior;
  try {
    anterior = ReadFileBytes(arquivo);
  } catch (const std::exception&) {
    return false;
  }
  const size_t fim = anterior.find("\r\n"), fimNovo = bytes.find("\r\n");
  return fim != std::string::npos && fimNovo != std::string::npos &&
         std::string_view(anterior).substr(fim) == std::string_view(bytes).substr(fimNovo);
}

// A rejected file keeps a name no bank upload takes for a remittance; one that cannot be renamed
// is removed.
void Rejeita(const ExecucaoPagamento& execucao) {
  std::error_code erro;
  std::filesystem::rename(execucao.NomeArquivo, execucao.NomeArquivo + ".REJEITADO", erro);
  if (erro) std::filesystem::remove(execucao.NomeArquivo, erro);
}

}  // namespace

ConsultaPagamento::ConsultaPagamento(db::Connection& base, const std::string& sql,
                                     const RegistroConsulta& pagamento,
                                     const RegistroConsulta& extras)
    : consulta_(base.Prepare(sql)) {
  DefineParametro(*consulta_, "SEQUENCIAL_PAGAMENTO", Coluna(pagamento, "SEQUENCIAL_PAGAMENTO"));
  DefineParametro(*consulta_, "DATA_PAGAMENTO", Coluna(pagamento, "DATA_PAGAMENTO"));
  for (const auto& [nome, valor] : extras) DefineParametro(*consulta_, nome, valor);
  consulta_->Execute();
  for (int c = 0; c < consulta_->ColumnCount(); ++c)
    indices_.emplace(consulta_->ColumnAt(c).Name, c);
}

bool ConsultaPagamento::Proximo() {
  return consulta_->Next();
}

int ConsultaPagamento::Indice(std::string_view coluna) const {
  Dica& dica = dicas_[(reinterpret_cast<uintptr_t>(coluna.data()) >> 3) % dicas_.size()];
  if (dica.endereco == coluna.data() && consulta_->ColumnAt(dica.indice).Name == coluna)
    return dica.indice;
  const auto i = indices_.find(coluna);
  if (i == indices_.end())
    throw Exception("Coluna " + std::string(coluna) + " ausente da consulta de pagamentos");
  dica = {coluna.data(), i->second};
  return i->second;
}

bool ConsultaPagamento::Nulo(std::string_view coluna) const {
  return consulta_->IsNull(Indice(coluna));
}

std::string ConsultaPagamento::Texto(std::string_view coluna) const {
  return consulta_->AsString(Indice(coluna));
}

std::string ConsultaPagamento::Aparado(std::string_view coluna) const {
  return std::string(Apara(Texto(coluna)));
}

double ConsultaPagamento::Numero(std::string_view coluna) const {
  return consulta_->AsFloat(Indice(coluna));
}

TDateTime ConsultaPagamento::Data(std::string_view coluna) const {
  return consulta_->AsDateTime(Indice(coluna));
}

const Variant& ExecucaoPagamento::Pagamento(std::string_view coluna) const {
  return Coluna(Envio.Q_Pagamento, coluna);
}

const Variant& ExecucaoPagamento::Parametro(std::string_view coluna) const {
  static const Variant nulo = Variant::Null();
  return Envio.Q_Parametro ? Coluna(*Envio.Q_Parametro, coluna) : nulo;
}

double ExecucaoPagamento::SequencialPagamento() const {
  return Pagamento("SEQUENCIAL_PAGAMENTO").AsFloat();
}

void ExecucaoPagamento::Mensagem(TipoMensagem tipo, const std::string& texto) const {
  if (Senha.Mensagem) Senha.Mensagem(tipo, texto);
}

const char* const kSqlRelatorioLogRemessa =
    "SELECT L.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, L.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, "
    "L.OBSERVACAO FROM KAPRO_FIN.LOG_REMESSA_PAGFOR L "
    "LEFT JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = L.SEQUENCIAL_TITULO_PAGAR "
    "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
    "WHERE L.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO";

std::vector<std::string> CabecalhoRelatorioLog(const RegistroConsulta& pagamento) {
  return {"Empresa: " + Coluna(pagamento, "RAZAO_SOCIAL_EMPRESA").AsString(),
          "Número Pagamento: " + Coluna(pagamento, "SEQUENCIAL_PAGAMENTO").AsString(),
          "Data Pagamento: " + Coluna(pagamento, "DATA_PAGAMENTO").AsString()};
}

std::vector<std::string> LinhasRelatorioLog(db::Connection& base,
                                            const RegistroConsulta& pagamento) {
  std::vector<std::string> linhas = {"Inconsistências Arquivo Remessa Pag-For"};
  for (const std::string& l : CabecalhoRelatorioLog(pagamento)) linhas.push_back(l);
  auto consulta = base.Prepare(kSqlRelatorioLogRemessa);
  consulta->SetParam("SEQUENCIAL_PAGAMENTO", Coluna(pagamento, "SEQUENCIAL_PAGAMENTO"));
  consulta->Execute();
  while (consulta->Next()) {
    std::string linha;
    for (int c = 0; c < 5; ++c) linha += (c ? "\t" : "") + consulta->AsString(c);
    linhas.push_back(linha);
  }
  return linhas;
}

void GravaLogRemessaPagfor(db::Connection& base, double pagamento, const std::string& mensagem,
                           double titulo, double fornecedor) {
  base.ExecSQL(
      "INSERT INTO KAPRO_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "CODIGO_FORNECEDOR, OBSERVACAO) VALUES (:PAGAMENTO, :SEQUENCIAL, :CODIGO, :MENSAGEM)",
      {pagamento, titulo, fornecedor, mensagem});
}

void GeraPagamentoEletronico(EnvioPagamento& envio, SenhaPagamento& senha,
                             LeiautePagamento& leiaute) {
  ExecucaoPagamento execucao{envio, senha, *envio.Base, 0, 0, {}, {}, 0};
  if (const std::string enviado = RecusaEnviado(execucao.Base, execucao.SequencialPagamento());
      !enviado.empty()) {
    execucao.Mensagem(TipoMensagem::Aviso, enviado);
    Abort();
  }
  const std::string recusa = VerificaPagamentos(execucao, leiaute);
  // A run without payments ends here, quietly, for the layouts that write no file for it.
  if (execucao.Pagamentos == 0 && !leiaute.ArquivoSemPagamentos()) return;
  const std::string reservado = ArquivoReservado(execucao.Base, execucao.SequencialPagamento());
  // An earlier send wrote the run's file and stopped before its mark: that file is checked and
  // marked, never written again under another name.
  const bool pendente = NomeiaArquivo(execucao, leiaute, reservado);
  std::string bytes;
  try {
    if (!recusa.empty()) throw ECampoRegistro(recusa);
    const std::vector<std::string> linhas = leiaute.Fecha(execucao);
    size_t tamanho = 0;
    for (const std::string& linha : linhas) tamanho += linha.size() + 2;
    bytes.reserve(tamanho);
    for (const std::string& linha : linhas) bytes.append(linha).append("\r\n");
  } catch (const ECampoRegistro& e) {
    execucao.Mensagem(TipoMensagem::Erro, e.what());
    Abort();
  }
  // The payments changed since that file was written (it may have gone to the bank): refused.
  if (pendente && !ConfereComOAnterior(execucao.NomeArquivo, bytes)) {
    execucao.Mensagem(TipoMensagem::Erro,
                      "O arquivo " + execucao.NomeArquivo +
                          ", gravado por um envio anterior desta remessa, não confere com os "
                          "pagamentos da remessa; o pagamento não foi marcado como enviado. "
                          "Confira se ele foi enviado ao banco e remova-o para gerá-lo novamente.");
    Abort();
  }
  if (!pendente) GravaArquivo(execucao, bytes, reservado);
  // A failure once this send's file is in place renames it; the file of an earlier send stays
  // as it was found.
  const auto rejeita = [&] {
    if (!pendente) Rejeita(execucao);
  };
  const auto recusado = [&] {
    rejeita();
    execucao.Mensagem(TipoMensagem::Erro,
                      pendente ? "O arquivo " + execucao.NomeArquivo +
                                     ", gravado por um envio anterior desta remessa, foi recusado "
                                     "pela verificação; o pagamento não foi marcado como enviado. "
                                     "Remova o arquivo para gerá-lo novamente."
                               : "Arquivo " + execucao.NomeArquivo +
                                     ".REJEITADO recusado pela verificação; o "
                                     "pagamento não foi marcado como enviado.");
  };
  try {
    ValidaArquivoRemessa(execucao);
  } catch (...) {
    execucao.ErroRemessa = 1;
    recusado();
    throw;
  }
  if (execucao.ErroRemessa != 0) {
    recusado();
    Abort();
  }
  bool marcado = false;
  try {
    marcado = MarcaEnviado(execucao);
  } catch (...) {
    rejeita();
    throw;
  }
  if (!marcado) {
    if (!EnviadoComEsteArquivo(execucao)) rejeita();
    execucao.Mensagem(TipoMensagem::Aviso,
                      RecusaEnviado(execucao.Base, execucao.SequencialPagamento()));
    Abort();
  }
  senha.ArquivoGerado = execucao.NomeArquivo;
  execucao.Mensagem(TipoMensagem::Informacao, "Arquivo " + execucao.NomeArquivo + leiaute.Gerado());
}

}  // namespace kapro
