// Remittance and return dispatch of the collection component.
#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"

namespace kapro {
namespace {

// Turns a failed lookup into an exception, so both callers can use the returned rules without a
// null check.
const TbkBancoRegras& HandlerDoBanco(const std::string& codigo) {
  const TbkBancoRegras* banco = ProcurarBanco(codigo);
  if (banco == nullptr) {
    throw Exception("Processamento de arquivos remessa / retorno para o banco " + codigo +
                    " não está disponível");
  }
  return *banco;
}

}  // namespace

bool TbkCobranca::GerarRemessa() {
  if (Titulos.Count() == 0) {
    throw Exception("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
  }
  // Either remittance kind chosen by the caller is kept; another value, such as the tmRetorno left
  // by LerRetorno, becomes tmRemessa before the bank's generator runs.
  if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
  // The first title's account decides the bank for the whole file.
  const TbkBancoRegras& banco =
      HandlerDoBanco(CodigoBanco3(Titulos[0].Cedente.ContaBancaria.Banco.Codigo()));
  std::vector<std::string> remessa;
  if (!banco.GerarRemessa(*this, remessa)) return false;
  // The records are Windows-1252, each the width of the file's layout (its header's).
  WriteFileBytes(
      NomeArquivo,
      ArquivoRegistros(remessa, remessa.empty() ? 0 : static_cast<int>(remessa[0].size())));
  return true;
}

bool TbkCobranca::LerRetorno() {
  // Cleared before the checks below, so a missing or rejected file leaves the collection empty.
  Titulos.Clear();
  if (!std::filesystem::exists(NomeArquivo)) {
    throw Exception("O arquivo " + NomeArquivo.string() + " não foi localizado");
  }
  // Records keep their Windows-1252 bytes so that positions count one byte per character.
  std::vector<std::string> linhas = ReadAnsiLines(NomeArquivo);
  // In UTF-8 an accented letter takes two bytes and would shift the fields after it.
  for (std::string& linha : linhas) linha = Utf8ToCp1252(linha);
  // Also covers an empty file, for which front() below would be invalid.
  if (linhas.size() < 3) return false;
  const std::string& primeira = linhas.front();
  std::string codigo;
  if (primeira.size() == 240) {
    LayoutArquivo = laCNAB240;
    // Index 142 is position 143 of the record.
    if (primeira[142] != '2') {
      throw Exception(NomeArquivo.string() +
                      " não é um arquivo de retorno de cobrança com layout CNAB240");
    }
    codigo = primeira.substr(0, 3);
  } else if (primeira.size() == 400) {
    LayoutArquivo = laCNAB400;
    if (primeira.substr(0, 19) != "02RETORNO01COBRANCA") {
      throw Exception(NomeArquivo.string() +
                      " não é um arquivo de retorno de cobrança com layout CNAB400");
    }
    codigo = primeira.substr(76, 3);
  } else {
    LayoutArquivo = laOutro;
    throw Exception(NomeArquivo.string() +
                    " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
  }
  TipoMovimento = tmRetorno;
  // LayoutArquivo and TipoMovimento are set before the bank's reader receives this object; an
  // unsupported code throws with both already changed.
  HandlerDoBanco(codigo).LerRetorno(*this, linhas);
  return true;
}

}  // namespace kapro
