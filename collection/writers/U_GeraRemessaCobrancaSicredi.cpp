// Sicredi's CNAB 400 (748): a detail per title, then the bank's boleto message, the guarantor and
// the discount records that apply; records numbered by the writer. The first version sends the
// message of the boletos the bank prints in four slices of 80; version 1 sends it with every
// title, broken into lines by words, with the payer's code in five and the guarantor's own
// registration.
#include <algorithm>
#include <string_view>
#include <vector>

#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"
#include "core/Rotinas.h"
#include "core/encoding.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;
using F = TInterfaceRemessa;

// The width of a message line.
constexpr size_t kLinhaMensagem = 80;

// The entries cover 27 to 394 without a gap, so the Bradesco header keeps 1 to 26 and the
// sequential number at 395. The blanks inside the bank's literal count: they bring it to the
// eighteen characters of 77 to 94.
const LayoutDerivado kHeaderSicredi(
    "SICREDI_HEADER", kHeaderBradesco400,
    {Entre(27, 31, "CEDENTE_SICREDI", T::Numero), Entre(32, 45, "INSCRICAO_EMPRESA", T::Numero),
     Entre(46, 76, "", T::Brancos), Entre(77, 94, "", K, "748SICREDI        "),
     Entre(95, 102, "DATA_REMESSA", T::Numero), Entre(103, 110, "", T::Brancos),
     Entre(111, 117, "NUMERO_REMESSA", T::Numero), Entre(118, 390, "", T::Brancos),
     Entre(391, 394, "", K, "2.00")});

// Two fields are groups put together by one rule each: EMISSAO_SICREDI (48 to 74, 27 characters)
// and PAGADOR_SICREDI (335 to 394, 60 characters). Their inner positions come from the strings
// built in kRegras and Pagador, so a change of width there shifts what follows inside the group
// without any change in this table.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_COBRANCA_SICREDI", T::Codigo),
    Entre(4, 4, "", K, "A"),
    Entre(5, 16, "", T::Brancos),
    Entre(17, 19, "", K, "AAA"),
    Entre(20, 47, "", T::Brancos),
    Entre(48, 74, "EMISSAO_SICREDI", T::Codigo),
    Entre(75, 78, "", T::Zeros),
    Entre(79, 82, "", T::Brancos),
    Entre(83, 92, "", T::Zeros),
    Entre(93, 96, "MULTA_SICREDI", T::Numero),
    Entre(97, 108, "", T::Brancos),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_2_11", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 148, "", T::Brancos),
    Entre(149, 149, "ESPECIE_SICREDI", T::Codigo),
    Entre(150, 150, "ACEITE_REGISTRADA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "PROTESTO_SICREDI", T::Codigo),
    Entre(159, 160, "DIAS_PROTESTO", T::Numero),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 219, "TIPO_INSCRICAO_NUMERO", T::Numero),
    Entre(220, 220, "", K, "0"),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 325, "", T::Zeros),
    Entre(326, 326, "", T::Brancos),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 394, "PAGADOR_SICREDI", T::Codigo),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheSicredi{"SICREDI_DETALHE", 400, kDetalhe};

// The message has 320 positions, four lines of kLinhaMensagem. LinhasMensagem relies on that
// product, so the field, the line width and the limit of four lines belong together.
constexpr CampoFixo kMensagem[] = {
    Entre(1, 1, "", K, "2"),
    Entre(2, 12, "", T::Brancos),
    Entre(13, 21, "NOSSO_NUMERO_SICREDI", T::Codigo),
    Entre(22, 341, "MENSAGEM_SICREDI", T::Texto),
    Entre(342, 351, "NUMERO_TITULO_1_10", T::Codigo),
    Entre(352, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kMensagemSicredi{"SICREDI_MENSAGEM", 400, kMensagem};

// NOSSO_NUMERO_SICREDI has fifteen positions here and nine in the message record. The same rule
// serves both and returns nine characters, leaving the rest to the field's filling.
constexpr CampoFixo kAvalista[] = {
    Entre(1, 1, "", K, "6"),
    Entre(2, 16, "NOSSO_NUMERO_SICREDI", T::Codigo),
    Entre(17, 26, "NUMERO_TITULO_2_11", T::Codigo),
    Entre(27, 31, "PAGADOR", T::Numero),
    Entre(32, 45, "REGISTRO_AVALISTA", T::Numero),
    Entre(46, 86, "SACADOR_AVALISTA", T::Texto),
    Entre(87, 131, "LOGRADOURO_EMPRESA", T::Texto),
    Entre(132, 151, "CIDADE_EMPRESA", T::Texto),
    Entre(152, 159, "CEP_SACADOR", T::Texto),
    Entre(160, 161, "ESTADO_SACADOR", T::Texto),
    Entre(162, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kAvalistaSicredi{"SICREDI_AVALISTA", 400, kAvalista};

// The date and the value use the same field names as positions 174 to 192 of the detail, so both
// records draw on the same rules. ComDesconto decides whether this record is written.
constexpr CampoFixo kDesconto[] = {
    Entre(1, 1, "", K, "7"),
    Entre(2, 16, "NOSSO_NUMERO_SICREDI", T::Codigo),
    Entre(17, 26, "NUMERO_TITULO_2_11", T::Codigo),
    Entre(27, 40, "REGISTRO_AVALISTA", T::Numero),
    Entre(41, 46, "DATA_DESCONTO", T::Numero),
    Entre(47, 59, "VALOR_DESCONTO", T::Numero),
    Entre(60, 97, "", T::Zeros),
    Entre(98, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDescontoSicredi{"SICREDI_DESCONTO", 400, kDesconto};

// CEDENTE is a different key from the header's CEDENTE_SICREDI. A change to the CEDENTE_SICREDI
// rule in kRegras therefore leaves this field as it is.
constexpr CampoFixo kTrailer[] = {
    Entre(1, 5, "", K, "91748"),
    Entre(6, 10, "CEDENTE", T::Numero),
    Entre(11, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kTrailerSicredi{"SICREDI_TRAILER", 400, kTrailer};

// Version 1: the title's first ten characters, the payer's last five, the guarantor's own
// registration, the message broken into lines by words.
const LayoutDerivado kDetalheSicrediV1("SICREDI_V1_DETALHE", kDetalheSicredi,
                                       {Entre(111, 120, "NUMERO_TITULO_1_10", T::Codigo),
                                        Entre(335, 394, "PAGADOR_SICREDI_V1", T::Codigo)});
// The field keeps its place and width and changes its name. That is how the versions differ
// throughout: both use the one kRegras table, and the name in the layout picks the rule.
const LayoutDerivado kMensagemSicrediV1("SICREDI_V1_MENSAGEM", kMensagemSicredi,
                                        {Entre(22, 341, "MENSAGEM_SICREDI_V1", T::Texto)});
const LayoutDerivado kAvalistaSicrediV1("SICREDI_V1_AVALISTA", kAvalistaSicredi,
                                        {Entre(27, 31, "PAGADOR_V1", T::Numero),
                                         Entre(32, 45, "REGISTRO_AVALISTA_V1", T::Numero)});
const LayoutDerivado kDescontoSicrediV1("SICREDI_V1_DESCONTO", kDescontoSicredi,
                                        {Entre(27, 40, "REGISTRO_AVALISTA_V1", T::Numero)});

// This flag picks the form of two groups of the detail, 48 to 74 and 335 to 394, in both versions.
// The first version's message record has a test of its own, for 0.
bool Imprime(const Linha400& l) {
  return l.Numero("IMPRIME_BOLETO") == 1;
}
// The same test decides the guarantor record and the guarantor's part of Pagador, so the two agree
// for a title.
bool Avalista(const Linha400& l) {
  return l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1;
}

// The nosso número's first nine characters, zero-filled to nine.
std::string NossoNumero9(const Linha400& l) {
  // Trimming comes before the cut, so leading blanks do not use up any of the nine characters: "
  // 12345678901" gives "123456789". An empty number gives nine zeros.
  return F::RetZero(Primeiros(Maiusculas(Aparada(l.Texto("NOSSO_NUMERO"))), 9), 9);
}

// Characters `de` (1-based) to de + 9 of the title's number, zero-filled to ten.
std::string NumeroTitulo(const Linha400& l, size_t de) {
  const std::string_view numero = l.Texto("NUMERO_TITULO");
  // The length is in characters, not bytes, to match how Ultimos and Primeiros are used here.
  const size_t tamanho = Utf8Length(numero);
  // Dropping the first de - 1 characters is done by keeping the last ones. For "A1234567890",
  // eleven characters, de = 2 gives "1234567890" and de = 1 gives "A123456789". The min keeps the
  // unsigned subtraction from wrapping when the number is shorter than the part to drop; an empty
  // number ends up as ten zeros. The argument de must be at least 1.
  return F::RetZero(Primeiros(Ultimos(numero, tamanho - std::min(tamanho, de - 1)), 10), 10);
}

std::string PagadorV0(const Linha400& l) {
  return Aparado(l.Texto("CODIGO_CLIENTE"));
}
// Keeps the end of the code: "0012345" gives "12345". Trimming first keeps trailing blanks from
// counting among the five.
std::string PagadorV1(const Linha400& l) {
  return Ultimos(Aparada(l.Texto("CODIGO_CLIENTE")), 5);
}
std::string RegistroV0(const Linha400& l) {
  return Aparado(l.Texto("INSCRICAO_EMPRESA"));
}
// A blank guarantor registration falls back to the company's, the one the first version sends.
std::string RegistroV1(const Linha400& l) {
  const std::string sacador = Aparado(l.Texto("INSCRICAO_EMPRESA_SACADOR"));
  return sacador.empty() ? RegistroV0(l) : sacador;
}

// Positions 335-394: for the boletos the company prints, the payer's code and the guarantor; for
// those the bank prints, the payer's city and state and the payer's code.
std::string Pagador(const Linha400& l, const std::string& pagador, const std::string& registro) {
  // The code is built first because both forms use it, at the start of the group in one and after
  // the city and state in the other.
  const std::string codigo = F::RetZero(pagador, 5);
  if (Imprime(l)) {
    const bool avalista = Avalista(l);
    // 5 + 14 + 41 characters fill the sixty of the group: the code at 335, the registration at
    // 340, the name at 354. Without a guarantor the last two become zeros and blanks of the same
    // width, so the places do not move.
    return codigo + F::RetZero(avalista ? registro : std::string(), 14) +
           F::RetSpace(avalista ? Primeiros(Livre(l.Texto("SACADOR_AVALISTA")), 41) : "", 41);
  }
  // The city takes 335 to 359, the state 360 and 361, the code 362 to 366. Each text is cut and
  // then filled to its width, since a short city would otherwise pull the code to the left.
  return F::RetSpace(Primeiros(Livre(l.Texto("CIDADE_CLIENTE")), 25), 25) +
         F::RetSpace(Primeiros(Livre(l.Texto("UF_CLIENTE")), 2), 2) + codigo;
}

// A paragraph broken into lines of at most `largura` characters by words, the blanks between
// the words of a line kept; a word longer than a line is broken where the line ends.
void QuebraPorPalavras(std::string_view paragrafo, size_t largura,
                       std::vector<std::string>& linhas) {
  // Holds the line being filled. With a width of 10, "abc  defg hi" first gives "abc  defg" (3 + 2
  // + 4 = 9); adding " hi" would make 12, so "hi" starts the next line.
  std::string linha;
  size_t inicio = 0;
  while (inicio < paragrafo.size()) {
    // find returns npos when nothing is left; the min turns that into the end of the paragraph,
    // which keeps the substr calls in range.
    const size_t comeco = std::min(paragrafo.find_first_not_of(' ', inicio), paragrafo.size());
    const size_t fim = std::min(paragrafo.find(' ', comeco), paragrafo.size());
    const std::string_view brancos = paragrafo.substr(inicio, comeco - inicio);
    std::string palavra(paragrafo.substr(comeco, fim - comeco));
    inicio = fim;
    // The word is empty only when nothing but blanks remained, so trailing blanks are dropped
    // here.
    if (palavra.empty()) break;
    // The blanks before a word are kept only if the word joins the line. At the start of the
    // paragraph or of a new line they are lost.
    if (!linha.empty() && Utf8Length(linha) + brancos.size() + Utf8Length(palavra) <= largura) {
      linha.append(brancos).append(palavra);
      continue;
    }
    if (!linha.empty()) linhas.push_back(linha);
    // A word of 170 characters with a width of 80 gives two full lines, and its last 10 characters
    // start the next one, where further words may join them.
    while (Utf8Length(palavra) > largura) {
      linhas.push_back(Primeiros(palavra, largura));
      palavra = Ultimos(palavra, Utf8Length(palavra) - largura);
    }
    linha = palavra;
  }
  // Runs for an empty paragraph too, which yields one empty line; LinhasMensagem skips it.
  linhas.push_back(linha);
}

// The message as four lines of kLinhaMensagem: folded, broken by words and at its line breaks,
// the first four lines that are not blank.
std::string LinhasMensagem(std::string_view texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  // The test is <= so that the piece after a final line break, or an empty text, still gets its
  // pass. substr accepts a start equal to the size, and the step of at least 1 past fim then ends
  // the loop.
  while (inicio <= texto.size()) {
    const size_t fim = std::min(texto.find_first_of("\r\n", inicio), texto.size());
    // The text is folded before it is broken, so the width is measured on the characters that are
    // sent.
    QuebraPorPalavras(TextoBanco(texto.substr(inicio, fim - inicio)), kLinhaMensagem, linhas);
    // "\r\n" counts as one break, a lone "\r" or "\n" also as one. For "A\r\nB" the passes start
    // at 0 and 3, and the next start, 5, ends the loop.
    inicio = fim + (texto.substr(fim, 2) == "\r\n" ? 2 : 1);
  }
  std::string saida;
  int usadas = 0;
  for (const std::string& linha : linhas) {
    // Blank lines are passed over without using up one of the four places.
    if (Aparado(linha).empty() || usadas == 4) continue;
    // Filling each line to 80 makes the next one start on its own slice: 22, 102, 182 and 262 in
    // the record.
    saida += F::RetSpace(linha, kLinhaMensagem);
    ++usadas;
  }
  return saida;
}

// clang-format off
const RegraCampo kRegras[] = {
    {"CEDENTE_SICREDI", [](const Linha400& l) {
       return RemoveAcentos(Primeiros(Aparada(l.Texto("CODIGO_CEDENTE_FORMATADO")), 5)); }},
    {"TIPO_COBRANCA_SICREDI", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(CobrancaRegistrada(l) ? "AA" : "C"); }},
    // The bank prints the boleto: the writer's own sixteen characters, filled to the group.
    {"EMISSAO_SICREDI", [](const Linha400& l) {
       // The sixteen characters are nine blanks and " B S A ", which puts B, S and A at 58, 60 and
       // 62.
       if (!Imprime(l)) return std::string(9, ' ') + " B S A ";
       // 9 + 6 + 8 + 4 characters make the 27 of the group: the number at 48, blanks at 57, the
       // date at 63, then N at 72 and B at 74.
       return NossoNumero9(l) + std::string(6, ' ') +
              F::RetZero(Aparada(l.Texto("DATA_INSTRUCAO")), 8) + " N B"; }},
    {"MULTA_SICREDI", [](const Linha400& l, const CampoEscrito400& c) { c.Centavos(l.Numero("PORCENTAGEM_MULTA")); }},
    {"NUMERO_TITULO_2_11", [](const Linha400& l) { return NumeroTitulo(l, 2); }},
    {"NUMERO_TITULO_1_10", [](const Linha400& l) { return NumeroTitulo(l, 1); }},
    {"ESPECIE_SICREDI", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Aparada(l.Texto("ESPECIE_BOLETO")), 1); }},
    {"PROTESTO_SICREDI", [](const Linha400& l) {
       // Without registered collection the field gets no code at all, which is different from
       // "00", sent when a registered title is not to be protested.
       if (!CobrancaRegistrada(l)) return std::string();
       return std::string(l.Numero("PROTESTAR") == 1 ? "06" : "00"); }},
    {"PAGADOR_SICREDI", [](const Linha400& l) { return Pagador(l, PagadorV0(l), RegistroV0(l)); }},
    {"PAGADOR_SICREDI_V1", [](const Linha400& l) { return Pagador(l, PagadorV1(l), RegistroV1(l)); }},
    {"NOSSO_NUMERO_SICREDI", NossoNumero9},
    {"MENSAGEM_SICREDI", [](const Linha400& l) { return TextoBanco(MensagemBoleto(l, 748)); }},
    {"MENSAGEM_SICREDI_V1", [](const Linha400& l) {
       return LinhasMensagem(MensagemBoleto(l, 748)); }},
    {"PAGADOR", PagadorV0},
    {"PAGADOR_V1", PagadorV1},
    {"REGISTRO_AVALISTA", RegistroV0},
    {"REGISTRO_AVALISTA_V1", RegistroV1},
    {"SACADOR_AVALISTA", ColunaLivre("SACADOR_AVALISTA")},
};
// clang-format on

bool ComDesconto(const Linha400& l) {
  return l.Numero("VALOR_DESCONTO") > 0;
}

// Takes what differs between the versions; header, trailer and rules are common. The writer stores
// the addresses of the layouts, so the arguments must outlive it, as constants of the file do.
Escritor400 EscritorSicredi(const LayoutFixo& detalhe, const LayoutFixo& mensagem,
                            Condicao400 comMensagem, const LayoutFixo& avalista,
                            const LayoutFixo& desconto) {
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Sicredi.";
  e.MensagemLayout = "Layout não disponível para o Banco Sicredi.";
  e.Numeracao = Numeracao400::Contador;
  e.Header = &kHeaderSicredi.Layout();
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerSicredi;
  // Each optional record is paired with the condition that decides it for a row, so a title can
  // have from none to three of them after its detail.
  e.Opcionais = {{{&mensagem, comMensagem}, {&avalista, Avalista}, {&desconto, ComDesconto}}};
  e.Regras = kRegras;
  e.RegrasFamilia = RegrasBancos400();
  return e;
}

}  // namespace

// Covers both versions. The header and the trailer appear once because version 1 uses the same
// ones.
std::vector<const LayoutFixo*> LayoutsSicredi() {
  return {&kHeaderSicredi.Layout(),
          &kDetalheSicredi,
          &kMensagemSicredi,
          &kAvalistaSicredi,
          &kDescontoSicredi,
          &kTrailerSicredi,
          &kDetalheSicrediV1.Layout(),
          &kMensagemSicrediV1.Layout(),
          &kAvalistaSicrediV1.Layout(),
          &kDescontoSicrediV1.Layout()};
}

void GeraRemessaCobrancaSicredi(TInterfaceRemessa& form) {
  static const Escritor400 e = EscritorSicredi(
      kDetalheSicredi, kMensagemSicredi,
      [](const Linha400& l) { return l.Numero("IMPRIME_BOLETO") == 0; }, kAvalistaSicredi,
      kDescontoSicredi);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaSicrediv1(TInterfaceRemessa& form) {
  // The condition is true for every row, so version 1 writes the message record even when the
  // company prints the boleto. Each version has its own static writer, built on its first call.
  static const Escritor400 e = EscritorSicredi(
      kDetalheSicrediV1, kMensagemSicrediV1, [](const Linha400&) { return true; },
      kAvalistaSicrediV1, kDescontoSicrediV1);
  GeraRemessa400(e, form);
}

}  // namespace kapro
