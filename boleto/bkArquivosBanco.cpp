/*
 * Converts values between the program's billing types and the text fields of bank remittance and
 * return files. On the way out, dates, amounts and payer data become strings, and
 * RegistroBanco::Set passes each value through DobrarTexto before storing it. On the way back, the
 * Ler functions turn digit fields into numbers, amounts and dates. The code tables passed in by
 * the caller are searched in both directions, from member to bank code and from bank code to
 * member. No state is kept between calls.
 */
#include "boleto/bkArquivosBanco.h"

#include "boleto/bkTexto.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {

namespace {

std::string Dois(int n) {
  return FormatarCampo(std::to_string(n), 2, false, '0');
}

bool SoZerosOuBrancos(std::string_view s) {
  return s.find_first_not_of("0 ") == std::string_view::npos;
}

// Characters of a field read from a record that may be short: what there is of them.
std::string_view Parte(std::string_view texto, size_t inicio, size_t n) {
  // The bounds test comes first because substr throws when the start lies beyond the end of the
  // text.
  return inicio < texto.size() ? texto.substr(inicio, n) : std::string_view();
}

}  // namespace

std::string DobrarTexto(std::string_view texto) {
  // The width passed on is the trimmed text's own length in characters, not bytes: "São" counts 3,
  // though it takes 4 bytes in UTF-8.
  const std::string_view aparado = Aparar(texto);
  return FormatarCampo(aparado, static_cast<int>(Utf8Length(aparado)), true, ' ');
}

RegistroBanco& RegistroBanco::Set(std::string_view campo, std::string_view valor) {
  registro_.Set(campo, DobrarTexto(valor));
  return *this;
}

std::string DataDdMmAa(TDateTime data) {
  const DateParts d = DecodeDate(data);
  return Dois(d.Day) + Dois(d.Month) + Dois(d.Year % 100);
}

std::string DataDdMmAaaa(TDateTime data) {
  const DateParts d = DecodeDate(data);
  return Dois(d.Day) + Dois(d.Month) + FormatarCampo(std::to_string(d.Year), 4, false, '0');
}

std::string HoraHhMmSs(TDateTime data) {
  const TimeParts t = DecodeTime(data);
  return Dois(t.Hour) + Dois(t.Minute) + Dois(t.Second);
}

std::string Centavos(Currency valor) {
  return std::to_string(ParaCentavos(valor));
}

int64_t LerInteiro(std::string_view texto) {
  return LerDigitos(texto);
}

Currency LerValor(std::string_view texto) {
  return DeCentavos(LerInteiro(texto));
}

TDateTime LerDataDdMmAa(std::string_view texto) {
  // An empty, blank or zero-filled field means no date and gives a default TDateTime, so
  // EncodeDate never sees day 0 of month 0.
  if (SoZerosOuBrancos(texto)) return TDateTime();
  const int ano = static_cast<int>(LerInteiro(Parte(texto, 4, 2)));
  // Two-digit years pivot at 69: "70" reads as 1970 and "69" as 2069.
  return EncodeDate(ano > 69 ? 1900 + ano : 2000 + ano,
                    static_cast<int>(LerInteiro(Parte(texto, 2, 2))),
                    static_cast<int>(LerInteiro(Parte(texto, 0, 2))));
}

TDateTime LerDataDdMmAaaa(std::string_view texto) {
  if (SoZerosOuBrancos(texto)) return TDateTime();
  return EncodeDate(static_cast<int>(LerInteiro(Parte(texto, 4, 4))),
                    static_cast<int>(LerInteiro(Parte(texto, 2, 2))),
                    static_cast<int>(LerInteiro(Parte(texto, 0, 2))));
}

std::string ComandoDeRemessa(std::span<const CodigoArquivo> comandos, const TbkTitulo& t) {
  for (const auto& c : comandos) {
    if (c.membro == t.TipoOcorrencia) return std::to_string(c.codigo);
  }
  // An occurrence absent from the bank's table stops the remittance here, whereas CodigoDoMembro
  // falls back to the caller's value.
  throw Exception("Ocorrência inválida em remessa - Nosso número: " + t.NossoNumero +
                  " / Seu número: " + t.SeuNumero);
}

std::string CodigoDoMembro(std::span<const CodigoArquivo> tabela, int membro,
                           std::string_view outro) {
  for (const auto& c : tabela) {
    if (c.membro == membro) return std::to_string(c.codigo);
  }
  return std::string(outro);
}

int MembroDoCodigo(std::span<const CodigoArquivo> tabela, std::string_view codigo, int outro) {
  // Codes are compared as numbers, so "02" matches a table entry of 2; if a code is repeated, the
  // first entry wins.
  const int64_t n = LerInteiro(codigo);
  for (const auto& c : tabela) {
    if (c.codigo == n) return c.membro;
  }
  return outro;
}

void ExigirRetorno(const std::vector<std::string>& retorno) {
  if (retorno.empty()) throw Exception("O retorno está vazio. Não há dados para processar");
}

std::string CodigosInscricao::De(TTipoInscricao t) const {
  return t == tiPessoaFisica ? fisica : t == tiPessoaJuridica ? juridica : outro;
}

TTipoInscricao CodigosInscricao::Lida(std::string_view codigo) const {
  // This comparison is on exact text, so "01" does not match a configured "1" and yields tiOutro.
  return codigo == fisica ? tiPessoaFisica : codigo == juridica ? tiPessoaJuridica : tiOutro;
}

void ValoresSacado(const TbkPessoa& sacado, const CodigosInscricao& codigos, RegistroBanco& r) {
  const TbkEndereco& e = sacado.Endereco;
  r.Set("inscricaoSacado", codigos.De(sacado.TipoInscricao))
      .Set("cpfSacado", sacado.NumeroCPFCGC)
      .Set("nomeSacado", sacado.Nome)
      .Set("endereco", e.Rua + " " + e.Numero + " " + e.Complemento)
      .Set("bairro", e.Bairro)
      .Set("cep", e.CEP.str())
      .Set("cidade", e.Cidade)
      .Set("estado", e.Estado.str());
}

}  // namespace kapro
