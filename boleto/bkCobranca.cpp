/*
 * Turns a title into its 44-digit bar code and digitable line, and implements the copying and
 * owning of titles. Each public call for a code looks up the bank's rules, checks the title's
 * data, lets those rules write the free field and then builds the fixed part around it; the
 * digitable line is derived from the finished code. The Assign methods nest from title to person
 * to account, each copying a chosen set of fields. TbkTituloList relies on them to store its own
 * copy in Add, while Insert and SetItem take over the caller's object.
 */
#include "boleto/bkCobranca.h"

#include <algorithm>
#include <array>

#include "boleto/bkBancos.h"
#include "boleto/bkTexto.h"
#include "core/exceptions.h"
#include "core/nao_converte.h"

namespace kapro {
namespace {

// The code as the engine's messages show it: zero-filled, "229" shown as "237".
std::string_view CodigoNaMensagem(std::string_view codigo3) {
  return codigo3 == "229" ? "237" : codigo3;
}

// Looks up by the code as given, so 229 needs rules of its own; only the message shows it as 237.
// Callers can use the reference without a null check, because an unknown bank ends in the
// exception.
const TbkBancoRegras& RegrasDoBoleto(std::string_view codigo3) {
  const TbkBancoRegras* regras = ProcurarBanco(codigo3);
  if (regras == nullptr) {
    throw Exception("Os boletos para o banco " + std::string(CodigoNaMensagem(codigo3)) +
                    " não estão disponíveis");
  }
  return *regras;
}

// An empty nosso número would give a code full of zeros: refused with the conversion error the
// digit routines raise for a text that is not a number.
void ExigirNossoNumero(const TbkTitulo& t) {
  if (Aparar(t.NossoNumero).empty()) throw NaoEInteiro("");
}

constexpr int64_t kMaiorValorCodigoBarra = 9'999'999'999;  // cents in ten digits

}  // namespace

// Counts UTF-8 characters rather than bytes, and stops at the lead byte of character N+1, so a
// multi-byte letter is never split. With N = 2, "São" stops at the "o" and keeps "Sã", which takes
// three bytes.
template <size_t N>
TextoCurto<N>& TextoCurto<N>::operator=(std::string_view v) {
  size_t caracteres = 0, fim = 0;
  for (; fim < v.size(); ++fim) {
    if ((static_cast<unsigned char>(v[fim]) & 0xC0) == 0x80) continue;  // continuation byte
    if (caracteres++ == N) break;
  }
  valor_.assign(v.substr(0, fim));
  return *this;
}
// The operator's body is visible only in this source file, so a TextoCurto of another size needs
// its own instantiation here to link.
template class TextoCurto<2>;
template class TextoCurto<8>;

// Keeps codigo_ either empty or in the normalised form, never "000"; Digito and the bar code
// writer build on that.
void TbkBanco::SetCodigo(std::string_view codigo) {
  const std::string formatado = CodigoBanco3(codigo);
  codigo_ = formatado == "000" ? std::string() : formatado;
}

std::string TbkBanco::Digito() const {
  return codigo_.empty() ? std::string() : DigitoModulo11(codigo_, 9, false);
}

// Unlike the boleto lookup, the message here shows the code unchanged, so 229 stays 229.
std::string TbkBanco::Nome() const {
  const std::string codigo3 = CodigoBanco3(codigo_);
  const TbkBancoRegras* regras = ProcurarBanco(codigo3);
  if (regras == nullptr) throw Exception("O banco " + codigo3 + " não está disponível");
  return regras->GetNomeBanco();
}

void TbkContaBancaria::Assign(const TbkContaBancaria& o) {
  Banco.SetCodigo(o.Banco.Codigo());
  CodigoAgencia = o.CodigoAgencia;
  DigitoAgencia = o.DigitoAgencia;
  PostoAgencia = o.PostoAgencia;
  NumeroConta = o.NumeroConta;
  DigitoConta = o.DigitoConta;
  NomeCliente = o.NomeCliente;
  TipoConta = o.TipoConta;
  UsoBanco = o.UsoBanco;
  TipoContrato = o.TipoContrato;
  NumeroContrato = o.NumeroContrato;
  DigitoContrato = o.DigitoContrato;
}

// The account goes through its own Assign instead of plain assignment, which is what preserves the
// target's correspondent-bank fields.
void TbkPessoa::Assign(const TbkPessoa& o) {
  TipoInscricao = o.TipoInscricao;
  NumeroCPFCGC = o.NumeroCPFCGC;
  Nome = o.Nome;
  EnderecoCedente = o.EnderecoCedente;
  RazaoSocial = o.RazaoSocial;
  Endereco.Assign(o.Endereco);
  ContaBancaria.Assign(o.ContaBancaria);
}

void TbkCedente::Assign(const TbkCedente& o) {
  TbkPessoa::Assign(o);
  CodigoConvenio = o.CodigoConvenio;
  CodigoCedente = o.CodigoCedente;
  DigitoCodigoCedente = o.DigitoCodigoCedente;
  LinhaDigitavelRecibPagador = o.LinhaDigitavelRecibPagador;
  Cedente7posicoes = o.Cedente7posicoes;
}

// A field added to the class is not copied until it is listed here, and titles stored through
// TbkTituloList::Add would then hold its default.
void TbkTitulo::Assign(const TbkTitulo& o) {
  OcorrenciaOriginal = o.OcorrenciaOriginal;
  TipoOcorrencia = o.TipoOcorrencia;
  MotivoRejeicaoComando = o.MotivoRejeicaoComando;
  Cedente.Assign(o.Cedente);
  Sacado.Assign(o.Sacado);
  SacadoAvalista.Assign(o.SacadoAvalista);
  LocalPagamento = o.LocalPagamento;
  SeuNumero = o.SeuNumero;
  NossoNumero = o.NossoNumero;
  NumeroDocumento = o.NumeroDocumento;
  Carteira = o.Carteira;
  AceiteDocumento = o.AceiteDocumento;
  ImprimeComprovanteEntrega = o.ImprimeComprovanteEntrega;
  ImprimeFichaRegistro = o.ImprimeFichaRegistro;
  EspecieDocumento = o.EspecieDocumento;
  DataProcessamento = o.DataProcessamento;
  DataDocumento = o.DataDocumento;
  DataVencimento = o.DataVencimento;
  DataOcorrencia = o.DataOcorrencia;
  DataCredito = o.DataCredito;
  DataAbatimento = o.DataAbatimento;
  DataDesconto = o.DataDesconto;
  DataMoraJuros = o.DataMoraJuros;
  DataProtesto = o.DataProtesto;
  DataBaixa = o.DataBaixa;
  ValorDocumento = o.ValorDocumento;
  ValorDespesaCobranca = o.ValorDespesaCobranca;
  ValorAbatimento = o.ValorAbatimento;
  ValorDesconto = o.ValorDesconto;
  ValorMoraJuros = o.ValorMoraJuros;
  ValorIOF = o.ValorIOF;
  ValorOutrasDespesas = o.ValorOutrasDespesas;
  ValorOutrosCreditos = o.ValorOutrosCreditos;
  Instrucoes = o.Instrucoes;
  EmissaoBoleto = o.EmissaoBoleto;
  DescontoAbatimento = o.DescontoAbatimento;
  ValorCobrado = o.ValorCobrado;
  Parcela = o.Parcela;
  TipoIdentificadorBoleto = o.TipoIdentificadorBoleto;
  CobrancaRegistrada = o.CobrancaRegistrada;
  GeraObsevacaoPadraoVariaveis = o.GeraObsevacaoPadraoVariaveis;
}

// The bank is resolved before the number is checked, so a title lacking both reports the bank. Due
// date and value play no part.
std::string TbkTitulo::DigitoNossoNumero() const {
  const TbkBancoRegras& regras = RegrasDoBoleto(CodigoBanco3(Cedente.ContaBancaria.Banco.Codigo()));
  ExigirNossoNumero(*this);
  return regras.CalcularDigitoNossoNumero(*this);
}

namespace {

// The last `quantos` digits of the number, ending just before `fim`, two at a time.
void Algarismos(char* fim, int quantos, uint32_t numero) {
  static constexpr auto kPares = [] {
    std::array<char, 200> pares{};
    for (int i = 0; i < 100; ++i) {
      pares[2 * i] = static_cast<char>('0' + i / 10);
      pares[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pares;
  }();
  for (; quantos >= 2; quantos -= 2, numero /= 100) {
    fim -= 2;
    std::copy_n(kPares.data() + 2 * (numero % 100), 2, fim);
  }
  if (quantos == 1) *--fim = static_cast<char>('0' + numero % 10);
}

// The bar code written at `codigo` (44 characters); returns its length.
size_t EscreverCodigoBarra(TbkTitulo& t, char* codigo) {
  const std::string& banco = t.Cedente.ContaBancaria.Banco.Codigo();
  // Must outlive the if below, since codigo3 may be a view into it until the end of the function.
  std::string formatado;
  std::string_view codigo3 = banco;
  if (banco.size() != 3) codigo3 = formatado = CodigoBanco3(banco);
  const TbkBancoRegras& regras = RegrasDoBoleto(codigo3);
  const int fator = FatorVencimento(t.DataVencimento);
  if (fator < 0) {
    throw Exception(
        "Vencimento anterior a 07/10/1997 não cabe no código de barras (Nosso número: " +
        t.NossoNumero + ")");
  }
  const int64_t centavos = ParaCentavos(t.ValorDocumento);
  if (centavos < 0 || centavos > kMaiorValorCodigoBarra) {
    throw Exception(
        "Valor do documento fora da faixa do código de barras, de 0,00 a 99.999.999,99 (Nosso "
        "número: " +
        t.NossoNumero + ")");
  }
  ExigirNossoNumero(t);
  // Bank, currency, factor (its last four digits) and value in cents, then the free field; the
  // general digit goes in at the fifth position when the rest is known.
  char* s = codigo + 1;
  // Everything is first laid out one place to the right, without the general digit, so the digit
  // can be computed over one contiguous run. The free field starts after 18 characters and has
  // room for 25.
  const size_t n = 18 + regras.CampoLivreEm(t, s + 18, 44 - 19);
  if (codigo3 == "021") {
    t.ChaveASBACE.assign(s + 18, n - 18);
  } else {
    t.ChaveASBACE.clear();
  }
  // A code with rules has three characters.
  std::copy_n(CodigoNaMensagem(codigo3).data(), 3, s);
  s[3] = '9';
  Algarismos(s + 8, 4, static_cast<uint32_t>(fator));
  // Ten digits can exceed 32 bits, so the value is written as two halves of five: 123456 cents
  // gives "23456" here and "00001" below, read together as 0000123456.
  Algarismos(s + 18, 5, static_cast<uint32_t>(centavos % 100'000));
  Algarismos(s + 13, 5, static_cast<uint32_t>(centavos / 100'000));
  // Remainders 0 and 1 give the digit 1.
  char g = CalcularDigito(std::string_view(s, n), kModulo11);
  if (g == '0') g = '1';
  // Bank and currency move one place left, freeing the fifth position. The copy has to come first,
  // because codigo[4] is still s[3], the currency digit.
  std::copy(s, s + 4, codigo);
  codigo[4] = g;
  return n + 1;
}

}  // namespace

TbkCodigoELinha TbkTitulo::CodigoELinha() {
  TbkCodigoELinha cl;
  cl.tamanhoCodigo = static_cast<uint8_t>(EscreverCodigoBarra(*this, cl.codigo.data()));
  cl.tamanhoLinha = static_cast<uint8_t>(EscreverLinhaDigitavel(cl.Codigo(), cl.linha.data()));
  return cl;
}

TbkCobCodBar TbkTitulo::CodigoBarra() {
  char codigo[44];
  TbkCobCodBar cb;
  // The buffer has no terminating zero, so the returned length sets how much is taken.
  cb.Codigo.assign(codigo, EscreverCodigoBarra(*this, codigo));
  return cb;
}

// The copy starts from a fresh title, so whatever Assign skips, such as the PIX settings, has its
// default in the list; Insert keeps the whole object.
int TbkTituloList::Add(const TbkTitulo& titulo) {
  auto novo = std::make_unique<TbkTitulo>();
  novo->Assign(titulo);
  itens_.push_back(std::move(novo));
  return Count() - 1;
}

// `limite` is exclusive. With three titles, Insert passes 4 and accepts index 3 as an append,
// while GetItem and SetItem accept 0 to 2.
void TbkTituloList::Verificar(int index, int limite) const {
  if (index < 0 || index >= limite) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
}

// Ownership passes with the call: a refused index destroys the title along with the parameter.
// Later titles move up one index, but their addresses stay valid.
void TbkTituloList::Insert(int index, std::unique_ptr<TbkTitulo> titulo) {
  Verificar(index, Count() + 1);
  itens_.insert(itens_.begin() + index, std::move(titulo));
}

TbkTitulo& TbkTituloList::GetItem(int index) const {
  Verificar(index, Count());
  return *itens_[index];
}

void TbkTituloList::SetItem(int index, std::unique_ptr<TbkTitulo> titulo) {
  Verificar(index, Count());
  if (itens_[index] != titulo) itens_[index] = std::move(titulo);
}

// Compares addresses, not contents, so the original of a title stored through Add is not found.
int TbkTituloList::IndexOf(const TbkTitulo* titulo) const {
  for (int i = 0; i < Count(); ++i) {
    if (itens_[i].get() == titulo) return i;
  }
  return -1;
}

// After a successful removal the caller's pointer dangles and later titles move down one index.
int TbkTituloList::Remove(const TbkTitulo* titulo) {
  const int i = IndexOf(titulo);
  if (i >= 0) itens_.erase(itens_.begin() + i);
  return i;
}

}  // namespace kapro
