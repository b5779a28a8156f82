/*
 * Lays out two paper forms on a text printer, one freight document and the cargo manifest, by
 * putting each value at a fixed line and column. For each form a geometry function sets page size,
 * pitch and line spacing; the printing function relies on those settings without making them, so
 * the geometry has to be applied first. The freight form prints the row the dataset stands on and
 * doesn't move it, while the manifest walks the whole dataset and breaks pages itself. Both share
 * the small helpers for null values, trimming, cutting and right alignment.
 */
#include "freight/impressao_frete_ctrc.h"

#include "core/encoding.h"
#include "core/format.h"
#include "core/kapro_util.h"

namespace kapro::frete {

namespace {

using print::TFonte;
using print::TTipoFonte;

// Characters `inicio` (1-based) to `inicio + tamanho - 1` of the text.
std::string Trecho(const std::string& texto, size_t inicio, size_t tamanho) {
  // Cutting is done on UTF-32 so that an accented letter counts as one character and is never
  // split. `inicio` must be at least 1; a start past the end gives an empty text, where substr
  // would throw.
  const std::u32string u = Utf8ToU32(texto);
  if (inicio > u.size()) return {};
  return U32ToUtf8(u.substr(inicio - 1, tamanho));
}

// Trims blanks only, not tabs or line breaks. A text of nothing but blanks becomes empty, which
// callers use as the test for "not filled in".
std::string Apara(const std::string& texto) {
  const size_t i = texto.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  return texto.substr(i, texto.find_last_not_of(' ') - i + 1);
}

std::string Txt(const data::DataSet& q, const char* campo) {
  return q.FieldByName(campo).AsString();
}

// A null field counts as 0, so amounts print as zero and comparisons with 0 treat null alike.
double Num(const data::DataSet& q, const char* campo) {
  const data::Field& f = q.FieldByName(campo);
  return f.IsNull() ? 0 : f.AsFloat();
}

// The text right-aligned so that it ends at `coluna`.
void ImpDireita(print::TextPrinter& rd, int linha, int coluna, const std::string& texto,
                TFonte fonte = {}) {
  // The end column is inclusive: "150.00" ending at 83 starts at 83 - 6 + 1 = 78.
  const int inicio = coluna - static_cast<int>(Utf8Length(texto)) + 1;
  if (fonte.Empty())
    rd.Imp(linha, inicio, texto);
  else
    rd.ImpF(linha, inicio, texto, fonte);
}

// Line breaks of one piece of the observation become blanks.
std::string RemoveChar(const std::string& texto) {
  // Each CR and each LF is replaced singly, so the length stays the same and a CR LF pair leaves
  // two blanks.
  std::string s = texto;
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// Codes run from 0 to 5; any other gives an empty text instead of reading outside the table.
const char* ResponsavelSeguro(int codigo) {
  static const char* const kTextos[] = {"REMETENTE",    "EXPEDIDOR",    "RECEBEDOR",
                                        "DESTINATARIO", "EMITENTE CTE", "TOMADOR DO SERVICO"};
  return codigo >= 0 && codigo <= 5 ? kTextos[codigo] : "";
}

// Indexed from 0, so month 3 is entry 2, "MARÇO".
const char* const kMeses[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                              "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                              "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};

}  // namespace

// Joins the observation and the labelled transport and insurance data into one running text, which
// the form then cuts into lines. A blank field drops its label too. The labels bring their own
// leading blank as separator; the final trim removes it when the observation is empty.
std::string BlocoObservacaoCTRC(const data::DataSet& frete) {
  std::string bloco = RemoveChar(Txt(frete, "OBSERVACAO"));
  for (auto [rotulo, campo] :
       {std::pair{" RNTRC ", "NUMERO_RNTRC"}, std::pair{" SEGURADORA ", "SEGURADORA"},
        std::pair{" APOLICE ", "NUMERO_APOLICE"}, std::pair{" AVERBACAO ", "AVERBACAO"}}) {
    const std::string valor = Txt(frete, campo);
    if (!Apara(valor).empty()) bloco += RemoveChar(rotulo + valor);
  }
  // The responsible party is mentioned only along with an insurer. With a null code just the label
  // appears, because 0 is a real code (REMETENTE).
  if (!Apara(Txt(frete, "SEGURADORA")).empty()) {
    const data::Field& r = frete.FieldByName("RESPONSAVEL_SEGURO");
    bloco += " RESPONSAVEL SEGURO ";
    if (!r.IsNull()) bloco += ResponsavelSeguro(static_cast<int>(r.AsFloat()));
  }
  return Apara(RemoveQuebraLinha(bloco));
}

void GeometriaFreteCTRC(print::TextPrinter& rd) {
  rd.TamanhoQteLinhas = 48;
  rd.TamanhoQteColunas = 100;
  rd.FonteTamanhoPadrao = print::TSize::S10cpp;
  rd.TamanhoQteLPP = print::TLinha::Seis;
  rd.Titulo = "Emissão dos Fretes";
}

void ImprimeFreteCTRC(print::TextPrinter& rd, const data::DataSet& q,
                      const std::string& cidadeEmpresa,
                      const std::optional<PropriedadeImpressa>& remetente,
                      const std::optional<PropriedadeImpressa>& destinatario) {
  // Comp17 and comp20 are passed line by line for narrower text; the other fields use the default
  // pitch.
  const TFonte c17(TTipoFonte::comp17), c20(TTipoFonte::comp20);
  auto valor = [&q](const char* campo) { return Apara(FormatFloat("0.00", Num(q, campo))); };
  rd.Imp(3, 77, FormatFloat("000000", Num(q, "NUMERO_CTRC")));
  rd.Imp(6, 79, Txt(q, "CODIGO_FRETE"));
  rd.Imp(7, 57, cidadeEmpresa);
  // A null date becomes an empty text, and the three cuts below then print nothing. Otherwise they
  // rely on day, month and year standing at characters 1, 4 and 7: 05/03/2024 gives "05", "03" and
  // "2024".
  const std::string emissao = q.FieldByName("DATA_EMISSAO").IsNull()
                                  ? std::string()
                                  : DateToStr(q.FieldByName("DATA_EMISSAO").AsDateTime());
  rd.Imp(7, 74, Trecho(emissao, 1, 2));
  rd.Imp(7, 78, Trecho(emissao, 4, 2));
  rd.Imp(7, 81, Trecho(emissao, 7, 4));

  rd.Imp(9, 13, Txt(q, "NOME_REMETENTE"));
  // A given property replaces the sender's address, city, state, document and registration
  // together; the name still comes from the freight.
  if (remetente) {
    rd.Imp(10, 13, remetente->Propriedade);
    rd.Imp(11, 13, remetente->Cidade);
    rd.Imp(11, 65, remetente->UF);
    rd.Imp(12, 13, remetente->CPF);
    rd.Imp(12, 61, remetente->Inscricao);
  } else {
    rd.Imp(10, 13, Txt(q, "END_REMETENTE"));
    rd.Imp(11, 13, Txt(q, "CID_REMETENTE"));
    rd.Imp(11, 65, Txt(q, "UF_REMETENTE"));
    rd.Imp(12, 13, Txt(q, "CPF_CNPJ_REMETENTE"));
    rd.Imp(12, 61, Txt(q, "RG_INSC_REMETENTE"));
  }

  rd.Imp(14, 13, Txt(q, "NOME_DESTINATARIO"));
  // Order of precedence for the recipient's address, city and state: the text on the freight
  // itself, then the property, then the registered data. Document and registration have no such
  // text and start at the property.
  auto ouEntidade = [&q](const char* digitado, const std::string& daEntidade) {
    const std::string v = Txt(q, digitado);
    return v.empty() ? daEntidade : v;
  };
  rd.Imp(15, 13,
         ouEntidade("ENDERECO_DESTINATARIO",
                    destinatario ? destinatario->Propriedade : Txt(q, "END_DESTIN")));
  rd.Imp(16, 13,
         ouEntidade("CIDADE_DESTINATARIO",
                    destinatario ? destinatario->Cidade : Txt(q, "CID_DESTIN")));
  rd.Imp(16, 65,
         ouEntidade("UF_DESTINATARIO", destinatario ? destinatario->UF : Txt(q, "UF_DESTIN")));
  rd.Imp(17, 13, destinatario ? destinatario->CPF : Txt(q, "CPF_CNPJ_DESTINATARIO"));
  rd.Imp(17, 61, destinatario ? destinatario->Inscricao : Txt(q, "RG_INSC_DESTINATARIO"));

  rd.ImpF(19, 8, Trecho(Txt(q, "NOME_CONSIGNATARIO"), 1, 48), c17);
  rd.ImpF(20, 8, Trecho(Txt(q, "ENDERECO_CONSIGNATARIO"), 1, 48), c17);
  rd.ImpF(21, 8, Trecho(Txt(q, "CIDADE_CONSIGNATARIO") + " - " + Txt(q, "UF_CONSIGNATARIO"), 1, 48),
          c17);
  // The X goes to column 15 for 0 or null and to column 26 for any other value.
  rd.Imp(22, Num(q, "QUEMPAGA") == 0 ? 15 : 26, "X");
  const std::string cnpj = Txt(q, "CPF_CNPJ_CONSIGNATARIO");
  if (!cnpj.empty()) {
    std::string linha = "CNPJ:" + cnpj;
    const std::string ie = Txt(q, "RG_INSC_CONSIGNATARIO");
    if (!ie.empty()) linha += " I.E.:" + ie;
    rd.ImpF(23, 18, linha, c17);
  }
  rd.Imp(23, 77, FormatFloat("000000", Num(q, "NUMERO_CTRC")));

  rd.Imp(27, 5, Txt(q, "DESCRICAO_NATUREZA"));
  rd.Imp(27, 20, FormatFloat("0", Num(q, "QTDE_VOLUMES")));
  rd.Imp(27, 29, Txt(q, "ESPECIE"));
  rd.Imp(27, 47, FormatFloat("0.00", Num(q, "PESO_FATURA")));
  rd.Imp(27, 57, Txt(q, "M3_LITROS"));
  rd.Imp(27, 62, FormatFloat("000000", Num(q, "NOTA_SAIDA_TRANSPORTADA")));
  ImpDireita(rd, 27, 83, FormatFloat("0.00", Num(q, "TOTAL_FATURA")));

  rd.Imp(31, 5, Txt(q, "MARCA_VEICULO"));
  rd.Imp(31, 25, Txt(q, "PLACA"));
  ImpDireita(rd, 31, 55, Txt(q, "CIDADE_PLACA"));
  ImpDireita(rd, 31, 79, Txt(q, "UF_PLACA"));

  rd.ImpF(35, 5, valor("PESO_FRETE"), c17);
  rd.Imp(35, 16, valor("VALOR_SUBTOTAL"));
  rd.ImpF(35, 26, valor("VALOR_SEC_CAT"), c17);
  rd.ImpF(35, 29, valor("VALOR_DESPESAS"), c17);
  rd.ImpF(35, 32, valor("VALOR_PEDAGIO"), c17);
  rd.ImpF(35, 35, valor("VALOR_OUTROS"), c17);
  rd.Imp(35, 44, valor("VALOR_TOTAL"));
  // With a zero or null rate the base, rate and tax boxes stay empty instead of showing zeros.
  if (Num(q, "ALIQUOTA") > 0) {
    rd.Imp(35, 59, valor("BASE_CALCULO"));
    rd.Imp(35, 68, FormatFloat("0.0", Num(q, "ALIQUOTA")));
    rd.Imp(35, 79, valor("VALOR_ICMS"));
  }

  rd.Imp(38, 6, Txt(q, "CIDADE_COLETA"));
  rd.Imp(38, 46, Txt(q, "CIDADE_ENTREGA"));

  const std::string bloco = BlocoObservacaoCTRC(q);
  // The block fills one line of 54 characters and six of 56, 390 in all; anything beyond is not
  // printed. The second of the six (i = 1) starts at character 111. Cuts ignore word boundaries,
  // and lines past the end come out empty.
  rd.ImpF(40, 59, Trecho(bloco, 1, 54), c20);
  for (int i = 0; i < 6; ++i)
    rd.ImpF(41 + i, 57, Trecho(bloco, 55 + static_cast<size_t>(i) * 56, 56), c20);
}

void GeometriaManifestoCarga(print::TextPrinter& rd) {
  rd.TamanhoQteLinhas = 51;
  rd.TamanhoQteColunas = 170;
  rd.FonteTamanhoPadrao = print::TSize::S20cpp;
  rd.TamanhoQteLPP = print::TLinha::Seis;
}

void ImprimeManifestoCarga(print::TextPrinter& rd, data::DataSet& q,
                           const std::string& cidadeEmpresa, TDateTime hoje) {
  const TFonte c17(TTipoFonte::comp17), c12(TTipoFonte::comp12);
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(hoje, ano, mes, dia);
  const std::string dd = FormatFloat("00", dia), yyyy = FormatFloat("0000", ano);
  const std::string nomeMes = kMeses[mes - 1];
  // Reads the dataset's current row, so plate, city and number are those of the page's first
  // freight.
  auto cabecalho = [&] {
    rd.ImpF(3, 60, "PLACA:", c17);
    rd.ImpF(3, 68, Txt(q, "PLACA"), c17);
    rd.ImpF(4, 123, Txt(q, "CIDADE_EMPRESA"), c17);
    rd.ImpF(4, 151, FormatFloat("000000", Num(q, "NUMERO_MANIFESTO")), c12);
    rd.ImpF(5, 122, dd, c17);
    rd.ImpF(5, 125, "DE", c17);
    rd.ImpF(5, 128, nomeMes, c17);
    rd.ImpF(5, 141, "DE", c17);
    rd.ImpF(5, 144, yyyy, c17);
  };
  // Takes the observation as a parameter because the dataset has already moved on, perhaps to the
  // end, when the footer is printed.
  auto rodape = [&](const std::string& observacao) {
    rd.ImpF(45, 2, observacao, c17);
    rd.ImpF(45, 114, cidadeEmpresa, c17);
    rd.ImpF(45, 131, " / ", c17);
    rd.ImpF(45, 134, dd, c17);
    rd.ImpF(45, 137, "DE", c17);
    rd.ImpF(45, 140, nomeMes, c17);
    rd.ImpF(45, 150, "DE", c17);
    rd.ImpF(45, 153, yyyy, c17);
  };
  q.First();
  // Without rows nothing is printed, not even a header.
  if (q.Eof()) return;
  int linha = 9;
  std::string observacao;
  while (!q.Eof()) {
    if (linha == 9) cabecalho();
    rd.ImpF(linha, 2, Txt(q, "NUMERO_CTRC"), c17);
    rd.ImpF(linha, 17, Txt(q, "SERIE_CONHECIMENTO"), c17);
    rd.ImpF(linha, 25, Txt(q, "NOTA_SAIDA"), c17);
    rd.ImpF(linha, 39, Txt(q, "SERIE_NOTA"), c17);
    ImpDireita(rd, linha, 58, FormatFloat("0.00", Num(q, "VALOR_TOTAL")), c17);
    rd.ImpF(linha, 65, Txt(q, "EMPRESA"), c17);
    rd.ImpF(linha, 115, Txt(q, "CLIENTE"), c17);
    // Must be read before Next; the footer thus shows the observation of the last row on its page.
    observacao = Txt(q, "OBSERVACAO");
    q.Next();
    if (linha == 41) {
      rodape(observacao);
      // A new page is opened only if another row follows, so exactly 33 rows don't leave a blank
      // sheet behind.
      if (!q.Eof()) rd.Novapagina();
      linha = 9;
    } else {
      ++linha;
    }
  }
  // Closes a partly filled page. After 33 rows `linha` is back at 9 and the footer is already
  // there; after 34 it is 10 and the second page still needs one.
  if (linha != 9) rodape(observacao);
}

}  // namespace kapro::frete
