// Banco Paulista's CNAB 400 remittance (611): the party by the account's choice, and after
// each detail a message record with up to five lines of the title's newest boleto message.
#include <algorithm>
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

#include "core/kapro_util.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// Columns 1-26, 95-100 and 395-400 still come from kHeaderBradesco400; only the ranges listed here
// replace the base. The bank literal must keep its trailing blank, because 3 digits, 14 characters
// of name and 1 blank fill the 18 columns of 77-94.
const LayoutDerivado kHeaderPaulista("PAULISTA_HEADER", kHeaderBradesco400,
                                     {Entre(27, 40, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
                                      Entre(41, 46, "", T::Brancos),
                                      Entre(47, 76, "NOME_REMESSA", T::Texto),
                                      Entre(77, 94, "", K, "611Banco Paulista "),
                                      Entre(101, 394, "", T::Brancos)});

// Ranges run from 1 to 400 without gap or overlap, so widening one field means narrowing its
// neighbour. The discount date and value go out twice, at 89-107 and at 174-192; the first pair
// has its own names, which kRegras points back to the same two columns. Names that kRegras does
// not list, such as VENCIMENTO, have to be known to the shared writer.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 17, "", T::Brancos),
    Entre(18, 31, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
    Entre(32, 37, "", T::Brancos),
    Entre(38, 58, "SEU_NUMERO_PAULISTA", T::Codigo),
    Entre(59, 70, "NOSSO_NUMERO_BRADESCO_ZEROS", T::Codigo),
    Entre(71, 80, "IDENTIFICACAO_10", T::Codigo),
    Entre(81, 88, "", T::Brancos),
    Entre(89, 94, "DATA_DESCONTO_INICIO", T::Numero),
    Entre(95, 107, "VALOR_DESCONTO_INICIO", T::Numero),
    Entre(108, 108, "CARTEIRA_REMESSA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_ZEROS", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 146, "", T::Zeros),
    Entre(147, 147, "", T::Brancos),
    Entre(148, 149, "", K, "01"),
    Entre(150, 150, "ACEITE_PRIMEIRA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 161, "", K, "0"),
    Entre(162, 173, "MORA_12", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "", T::Brancos),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 391, "AVALISTA", T::Texto),
    Entre(392, 393, "", T::Brancos),
    Entre(394, 394, "", K, "0"),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// Five lines of the boleto message, each closed by "3".
constexpr CampoFixo kMensagem[] = {
    Entre(1, 2, "", K, "21"),
    Entre(3, 17, "", T::Brancos),
    Entre(18, 31, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
    Entre(32, 37, "", T::Brancos),
    Entre(38, 106, "MENSAGEM_1", T::Texto),
    Entre(107, 107, "", K, "3"),
    Entre(108, 176, "MENSAGEM_2", T::Texto),
    Entre(177, 177, "", K, "3"),
    Entre(178, 246, "MENSAGEM_3", T::Texto),
    Entre(247, 247, "", K, "3"),
    Entre(248, 316, "MENSAGEM_4", T::Texto),
    Entre(317, 317, "", K, "3"),
    Entre(318, 386, "MENSAGEM_5", T::Texto),
    Entre(387, 387, "", K, "3"),
    Entre(388, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// Both tables add up to 400 columns, the width declared here.
const LayoutFixo kDetalhePaulista{"PAULISTA_DETALHE", 400, kDetalhe};
const LayoutFixo kMensagemPaulista{"PAULISTA_MENSAGEM", 400, kMensagem};

// Only the first five lines reach the record. The number must not fall below five, since
// LinhaMensagem<5> reads index 4.
constexpr size_t kLinhasMensagem = 8;

// The message's lines: the pieces between returns and line feeds that hold more than blanks,
// the first eight of them.
std::vector<std::string> LinhasMensagem(const std::string& mensagem) {
  // Both kinds of break become the same separator, so one search finds either. A return followed
  // by a line feed turns "A\r\nB" into "A**B", and the empty piece between the two is dropped in
  // the loop.
  const std::string texto = SubstituiTexto(SubstituiTexto(mensagem, "\r", "*"), "\n", "*");
  std::vector<std::string> linhas;
  // The test is <= so that an empty message, or text ending in a separator, still gets a last,
  // empty piece; inicio then becomes size + 1 and the loop ends.
  for (size_t inicio = 0; inicio <= texto.size() && linhas.size() < kLinhasMensagem;) {
    // When no separator is left, find returns npos, the largest size_t, and min turns it into the
    // end of the text.
    const size_t fim = std::min(texto.find('*', inicio), texto.size());
    std::string linha = Aparado(std::string_view(texto).substr(inicio, fim - inicio));
    if (!linha.empty()) linhas.push_back(std::move(linha));
    inicio = fim + 1;
  }
  // Short messages are padded with empty strings, so that reading any of the five lines by index
  // is valid and missing lines go out blank.
  linhas.resize(kLinhasMensagem);
  return linhas;
}

// Looks up the title's newest boleto message and keeps its lines for the row; false when the
// title has none. A failed lookup only leaves the title without a message record.
bool TemMensagem(const Linha400& l) {
  const double titulo = l.Numero("SEQUENCIAL_TITULO_RECEBER");
  // A title without a positive key is answered here, without a query.
  if (titulo <= 0) return false;
  std::string mensagem;
  try {
    // Getting the connection is inside the try as well, so a failure there also ends as "no
    // message record" and does not stop the remittance.
    auto consulta = l.Form().qryRemessaCNAB400.CheckedConnection().Prepare(
        "SELECT B.MENSAGEM_COMPLETA FROM KAPRO_FIN.TITULO_RECEBER_BOLETO B "
        "WHERE B.SEQUENCIAL_TITULO_RECEBER = :SEQ_TIT ORDER BY B.DATA_CRIACAO DESC");
    consulta->SetParam("SEQ_TIT", Variant(titulo));
    consulta->Execute();
    // The newest message sorts first, so one Next is enough and older ones are never read.
    if (!consulta->Next()) return false;
    // A NULL text in the newest row counts as an empty message: the title still gets its record,
    // with five blank lines.
    mensagem = consulta->IsNull(0) ? std::string() : consulta->AsString(0);
  } catch (const std::exception&) {
    return false;
  }
  // The lines must be stored before true is returned, because the MENSAGEM_ rules read them from
  // the row when the record is written.
  l.DadosLinha() = LinhasMensagem(mensagem);
  return true;
}

// N counts from 1 like the field names, so MENSAGEM_1 reads index 0. The at() call throws if
// TemMensagem has not filled the row first.
template <size_t N>
std::string LinhaMensagem(const Linha400& l) {
  return Livre(l.DadosLinha().at(N - 1));
}

// clang-format off
const RegraCampo kRegras[] = {
    // The last 8 digits of the account key and the last 13 of the title key.
    {"SEU_NUMERO_PAULISTA", [](const Linha400& l) {
       // Positions are counted after trimming, so a leading blank does not shift the two cuts
       // below.
       const std::string seu = Maiusculas(Aparada(l.Texto("SEU_NUMERO")));
       // Takes characters 3-10 and everything from the 13th on. With 25 characters,
       // "0012345678009876543210123" gives "12345678" and "9876543210123", 21 in all, the width of
       // 38-58. The min calls keep substr from throwing on a shorter number, which then gives a
       // shorter or empty result.
       return seu.substr(std::min<size_t>(2, seu.size()), 8) + seu.substr(std::min<size_t>(12, seu.size())); }},
    {"NOSSO_NUMERO_BRADESCO_ZEROS", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Maiusculas(Aparada(l.Texto("NOSSO_NUMERO_BRADESCO"))), 12); }},
    {"DATA_DESCONTO_INICIO", Coluna400{"DATA_DESCONTO"}},
    {"VALOR_DESCONTO_INICIO", Coluna400{"VALOR_DESCONTO"}},
    {"MENSAGEM_1", LinhaMensagem<1>},
    {"MENSAGEM_2", LinhaMensagem<2>},
    {"MENSAGEM_3", LinhaMensagem<3>},
    {"MENSAGEM_4", LinhaMensagem<4>},
    {"MENSAGEM_5", LinhaMensagem<5>},
};
// clang-format on

}  // namespace

// The pointers lead to objects of static duration, so callers may keep them. The trailer is not in
// the list because it belongs to the shared Bradesco layouts.
std::vector<const LayoutFixo*> LayoutsPaulista() {
  return {&kHeaderPaulista.Layout(), &kDetalhePaulista, &kMensagemPaulista};
}

void GeraRemessaCobrancaPaulista(TInterfaceRemessa& form) {
  // Built on the first call and reused by later ones; nothing from the form goes into it, so one
  // remittance leaves no trace in the next.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Paulista.";
    e.MensagemLayout = "Layout não disponível para o Banco Paulista.";
    // Some titles add a message record and others do not, so a record's number cannot be worked
    // out from the title's position and has to be counted.
    e.Numeracao = Numeracao400::Contador;
    e.Header = &kHeaderPaulista.Layout();
    e.Detalhe = &kDetalhePaulista;
    e.Trailer = &kTrailerBradesco400;
    // TemMensagem is more than a test: it also loads the lines that kMensagemPaulista prints, so
    // the two must stay paired.
    e.Opcionais[0] = {&kMensagemPaulista, TemMensagem};
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
