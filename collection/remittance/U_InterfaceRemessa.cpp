/*
 * Carries one remittance from its prepared queries to a written bank file. ExecutaRotinaRemessa
 * looks up the writer named by the bank row and runs it; the writer formats its fields with the
 * padding helpers and hands the result to GravaArquivo, which checks widths before asking the
 * callbacks. Refusals, shown errors and exceptions come back as state on the form, which
 * ExecutaRotinaRemessa resets before the call and reads after it.
 */
#include "collection/remittance/U_InterfaceRemessa.h"

#include <filesystem>
#include <map>

#include "collection/remittance/sql_remessa.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"

namespace kapro {

TInterfaceRemessa::TInterfaceRemessa(db::Connection& conn)
    : qryRemessaCNAB400(&conn),
      Q_Banco(&conn),
      Q_Parametros(&conn),
      Q_BradescoRegistro7(&conn),
      Q_ArquivoItau(&conn),
      Q_ArquivoReal(&conn) {
  Q_BradescoRegistro7.SQL.SetText(kSqlBradescoRegistro7);
  Q_ArquivoItau.SQL.SetText(kSqlArquivoItau);
  Q_ArquivoReal.SQL.SetText(kSqlArquivoReal);
}

bool TInterfaceRemessa::ExibeMensagem(const std::string& texto, TtipoMensagem tipo) {
  Mensagens.push_back(texto);
  if (tipo == TtipoMensagem::erro) ErroExibido = true;
  return Mensageiro ? Mensageiro(texto, tipo) : true;
}

bool TInterfaceRemessa::GravaArquivo(const std::string& bytes, std::span<const int> larguras) {
  if (larguras.empty()) {
    VerificarArquivo(bytes);
  } else {
    VerificarArquivo(bytes, larguras);
  }
  // AntesDeGravar comes first, and its refusal means Grava is not called. When Grava is set, the
  // write happens inside it, so the plain write below must stay limited to the case without it.
  GravacaoRecusada = (AntesDeGravar && !AntesDeGravar()) ||
                     (Grava && !Grava([&] { WriteFileBytesSynced(nome_arquivo, bytes); }, {}));
  if (GravacaoRecusada) return false;
  if (!Grava) WriteFileBytes(nome_arquivo, bytes);
  return true;
}

bool TInterfaceRemessa::GravaArquivo(StreamedFile& arquivo) {
  arquivo.Finish();
  GravacaoRecusada = (AntesDeGravar && !AntesDeGravar()) ||
                     (Grava && !Grava([&] { arquivo.Commit(); }, arquivo.Temporary()));
  if (GravacaoRecusada) return false;
  if (!Grava) arquivo.Commit();
  return true;
}

// RetZero("45", 5) lacks 3 characters and gives "00045"; RetZero("123456", 5) lacks -1 and comes
// back whole.
std::string TInterfaceRemessa::RetZero(std::string_view ZEROS, int QUANT) {
  const int falta = QUANT - static_cast<int>(ZEROS.size());
  return falta > 0 ? std::string(static_cast<size_t>(falta), '0') + std::string(ZEROS)
                   : std::string(ZEROS);
}

std::string TInterfaceRemessa::RetSpace(std::string_view SPACE, int QUANT) {
  const int falta = QUANT - static_cast<int>(SPACE.size());
  return falta > 0 ? std::string(SPACE) + std::string(static_cast<size_t>(falta), ' ')
                   : std::string(SPACE);
}

std::string TInterfaceRemessa::FormataCampo(std::string_view Dado, char tipoDado, int qtdPosicoes,
                                            bool cortar) {
  std::string texto = RetiraEspacos(Dado);
  if (tipoDado == 'A') texto = RetSpace(texto, qtdPosicoes);
  if (tipoDado == 'N') texto = RetZero(texto, qtdPosicoes);
  // The cut keeps the leftmost characters: "ABCDE" with 3 positions becomes "ABC".
  if (cortar && static_cast<int>(texto.size()) > qtdPosicoes) {
    texto.resize(static_cast<size_t>(qtdPosicoes));
  }
  return texto;
}

namespace {

// Built on first use, because writers declare themselves from static initialisers in other files,
// whose order against this one is not defined.
std::map<std::string, UsoConsultaRotina, std::less<>>& UsosDeclarados() {
  static std::map<std::string, UsoConsultaRotina, std::less<>> usos;
  return usos;
}

}  // namespace

bool DeclaraUsoConsulta(std::string nome, UsoConsultaRotina uso) {
  UsosDeclarados()[std::move(nome)] = std::move(uso);
  return true;
}

const UsoConsultaRotina* UsoConsultaDeclarado(std::string_view nome) {
  const auto it = UsosDeclarados().find(nome);
  return it == UsosDeclarados().end() ? nullptr : &it->second;
}

std::string NomeRotinaRemessa(const TInterfaceRemessa& form) {
  return RetiraEspacos(form.Q_Banco.FieldByName("REMESSA_COBRANCA_ELETRONICA").AsString());
}

bool ExecutaRotinaRemessa(TInterfaceRemessa& form, const ResolvedorRotina& resolve) {
  const std::string nome = NomeRotinaRemessa(form);
  const RotinaRemessa rotina = nome.empty() || !resolve ? nullptr : resolve(nome);
  if (rotina == nullptr) {
    form.ExibeMensagem("Não foi possível gerar o arquivo de remessa!", TtipoMensagem::erro);
    return false;
  }
  TInterfaceRemessa* variavel = &form;
  form.FalhaRotina = nullptr;
  form.ErroExibido = false;
  form.GravacaoRecusada = false;
  rotina(&variavel);
  // A kept exception goes first, so that the caller receives the real error and not a plain false.
  if (form.FalhaRotina) std::rethrow_exception(form.FalhaRotina);
  // Returning without complaint is not enough for success: the file must also exist under
  // nome_arquivo.
  if (form.ErroExibido || form.GravacaoRecusada || !std::filesystem::exists(form.nome_arquivo))
    return false;
  form.ExibeMensagem("Processo de Geração do Arquivo concluído!", TtipoMensagem::informacao);
  return true;
}

// With a null form there is nowhere to keep an exception, so the writer is not run.
void ChamaRotinaExportada(TInterfaceRemessa** form, void (*rotina)(TInterfaceRemessa&)) {
  if (form == nullptr || *form == nullptr) return;
  try {
    rotina(**form);
  } catch (...) {
    (*form)->FalhaRotina = std::current_exception();
  }
}

}  // namespace kapro
