/*
 * Builds the title that the boleto tests start from, with fixed data and a clock that stands
 * still; a test then changes just the fields it is about.
 */
#include "tests/boleto/titulo_exemplo.h"

namespace kapro::teste {

TDateTime RelogioFixo() {
  return EncodeDate(2026, 3, 15);
}

TbkTitulo TituloExemplo(const std::string& banco) {
  TbkTitulo t;
  // The title holds a pointer to the function, not a date, so whatever asks it for the time gets
  // 2026-03-15 on any day the tests run.
  t.Relogio = &RelogioFixo;
  auto& c = t.Cedente;
  c.Nome = "Frigorífico São João Ltda";
  c.TipoInscricao = tiPessoaJuridica;
  c.NumeroCPFCGC = "12345678000195";
  c.CodigoCedente = "1234567";
  c.DigitoCodigoCedente = "8";
  c.CodigoConvenio = "7654321";
  c.CodigoEmpresaBanco = "87654321";
  auto& conta = c.ContaBancaria;
  // The bank is the one value that varies; agency, account and the rest are the same for each
  // code.
  conta.Banco.SetCodigo(banco);
  conta.CodigoAgencia = "1234";
  conta.DigitoAgencia = "5";
  conta.PostoAgencia = "07";
  conta.NumeroConta = "98765";
  conta.DigitoConta = "4";
  conta.TipoContrato = "12";
  conta.NumeroContrato = "3456789";
  conta.DigitoContrato = "1";
  t.NossoNumero = "12345678";
  t.Carteira = "109";
  t.Parcela = "1";
  t.DataJuliana = "3655";
  t.SeuNumero = "NF 1234/1";
  t.NumeroDocumento = "1234/1";
  t.DataDocumento = EncodeDate(2026, 3, 1);
  t.DataVencimento = EncodeDate(2026, 4, 10);
  t.ValorDocumento = Currency::FromScaled(15'432'100);  // 1.543,21
  t.EspecieDocumento = edDuplicataMercantil;
  auto& s = t.Sacado;
  s.Nome = "Açougue Boi Gordo";
  s.TipoInscricao = tiPessoaFisica;
  s.NumeroCPFCGC = "12345678909";
  s.Endereco.Rua = "Rua das Palmeiras";
  s.Endereco.Numero = "120";
  s.Endereco.Complemento = "Sala 2";
  s.Endereco.Bairro = "Centro";
  s.Endereco.Cidade = "Chapecó";
  s.Endereco.Estado = "SC";
  s.Endereco.CEP = "89801";
  return t;
}

}  // namespace kapro::teste
