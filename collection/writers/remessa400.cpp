/*
 * Writes the collection remittance files of 400 and 444 positions from a description of each
 * writer. GeraRemessa400 walks the writer's query once: Linha400 reads the current row, Montador
 * turns a layout into steps and runs them for each record, and CampoEscrito400 puts each value
 * into the field's bytes. A field's value comes from a rule found by the field's name, first among
 * the writer's own, then its family's, then the common ones here. Linha400 must be advanced after
 * the query moves and before anything reads the row, because the texts it gives are mostly views
 * into that row or into buffers it reuses. The tables at the end tie exported names to routines
 * and declare the columns they read.
 */
#include "collection/writers/remessa400.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/percentual_remessa.h"
#include "core/Rotinas.h"
#include "core/textfile.h"

namespace kapro {

namespace {

// The form's rgLayout value for CNAB 444. GeraRemessa400 compares each row's LAYOUT_REMESSA with
// the same 2 to choose the detail.
constexpr int kLayoutCnab444 = 2;

// An empty title gives no prefix at all, so a message about a file without rows doesn't begin with
// a title that isn't there.
std::string Prefixo(const std::string& titulo) {
  return titulo.empty() ? std::string() : "Título " + titulo + ": ";
}

// Rule D2: the nosso número upper-cased and trimmed; ".", "0" or nothing is twelve zeros.
void NossoNumeroD2(const Linha400& l, std::string_view coluna, const CampoEscrito400& c) {
  std::string maiusculas;
  const std::string_view nn = MaiusculasEm(Aparada(l.Texto(coluna)), maiusculas);
  // Only these exact texts become zeros: "0" does, "00" goes on as it is. The view may point into
  // the local buffer, so it has to be written before the function returns.
  c.Valor(nn.empty() || nn == "." || nn == "0" ? std::string_view("000000000000") : nn);
}

// Reads the rate's text column, while MultaPercentual reads PORCENTAGEM_MULTA. A null or empty
// rate counts as 0 and so as no fine.
bool Multa(const Linha400& l) {
  return l.Numero("PORCENTAGEM_MULTA_CHAR") > 0;
}

std::string_view Coluna(const Linha400& l, std::string_view c) {
  return Aparada(l.Texto(c));
}

// The fields of the Bradesco model and of most of its variants, by name.
// clang-format off
const RegraCampo kRegrasComuns[] = {
    {"CODIGO_EMPRESA", Coluna400{"CODIGO_EMPRESA_BANCO"}},
    {"NOME_EMPRESA", ColunaLivre("NOME_EMPRESA")},
    {"DATA_REMESSA", Coluna400{"DATA_REMESSA"}},
    {"NUMERO_REMESSA", Coluna400{"NUMERO_REMESSA"}},
    {"DESC_BANCO", ColunaLivre("DESC_BANCO")},
    {"IDENTIFICACAO_EMPRESA",
     Coluna400{"IDENTIFICACAO_EMPRESA_COBRANCA"}},
    {"BENEFICIARIO", [](const Linha400& l) { return std::string_view(l.Beneficiario()); }},
    {"CONTA", [](const Linha400& l) { return std::string_view(l.Conta()); }},
    {"SEU_NUMERO", ColunaMaiuscula("SEU_NUMERO")},
    {"CODIGO_MULTA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Multa(l) ? "2" : "0"); }},
    {"PERCENTUAL_MULTA", [](const Linha400& l) {
       // Follows the same test as CODIGO_MULTA, so a record with code "0" doesn't carry a rate.
       return Multa(l) ? Coluna(l, "PORCENTAGEM_MULTA_CHAR") : std::string_view(); }},
    {"NOSSO_NUMERO", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroD2(l, "NOSSO_NUMERO", c); }},
    {"NOSSO_NUMERO_BRADESCO", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroD2(l, "NOSSO_NUMERO_BRADESCO", c); }},
    {"EMISSAO_BOLETO", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Inteiro("IMPRIME_BOLETO") == 1 ? "2" : "1"); }},
    {"INSTRUCAO", Coluna400{"CODIGO_INSTRUCAO_COBRANCA"}},
    {"NUMERO_TITULO", ColunaMaiuscula("NUMERO_TITULO")},
    // Layouts that send the title's first ten characters, the rest left out.
    {"NUMERO_TITULO_10", [](const Linha400& l, const CampoEscrito400& c) {
       // The string m holds the upper-cased text the view may point into and must live until the
       // field is written. "abc-1234567/01" gives "ABC-123456".
       std::string m; c.Valor(Utf8Prefix(MaiusculasEm(Coluna(l, "NUMERO_TITULO"), m), 10)); }},
    {"NUMERO_TITULO_10_ORIGINAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Utf8Prefix(Coluna(l, "NUMERO_TITULO"), 10)); }},
    {"NUMERO_TITULO_10_ZEROS", [](const Linha400& l, const CampoEscrito400& c) {
       // Cut first and filled after: "12/01" becomes "0000012/01".
       std::string m; c.Zerado(Utf8Prefix(MaiusculasEm(Coluna(l, "NUMERO_TITULO"), m), 10), 10); }},
    {"VENCIMENTO", Coluna400{"DATA_VENCIMENTO"}},
    {"VALOR", Coluna400{"VALOR"}},
    {"ESPECIE", [](const Linha400& l, const CampoEscrito400& c) {
       // Compared as stored, without the trim and the upper-casing other rules apply, so "dm"
       // counts as neither species and gives "99".
       const std::string_view e = l.Texto("ESPECIE_BOLETO");
       c.Valor(e == "DM" ? "01" : e == "NP" ? "02" : "99"); }},
    {"ACEITE", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("ACEITE_COBRANCA") == "S" ? "A" : "N"); }},
    {"EMISSAO", Coluna400{"DATA_EMISSAO"}},
    {"INSTRUCAO_1", Coluna400{"INSTRUCAO_1"}},
    {"INSTRUCAO_2", Coluna400{"INSTRUCAO_2"}},
    {"MORA", Coluna400{"VALOR_MORA_DIARIA"}},
    {"DATA_DESCONTO", Coluna400{"DATA_DESCONTO"}},
    {"DESCONTO", [](const Linha400& l, const CampoEscrito400& c) {
       // When DescontoDobrado holds, the rebate travels inside the discount: a discount of 1000
       // and a rebate of 250 give 1250 here. The sum is rounded to a whole number and a negative
       // one is refused.
       if (!DescontoDobrado(l)) return c.Valor(Coluna(l, "VALOR_DESCONTO"));
       Inteiro(l.Numero("VALOR_DESCONTO") + l.Numero("VALOR_ABATIMENTO"), l, "DESCONTO", c); }},
    {"ABATIMENTO", [](const Linha400& l) {
       // The counterpart of the sum in DESCONTO: left empty in the same case, or the rebate would
       // be sent twice.
       return DescontoDobrado(l) ? std::string_view() : Coluna(l, "VALOR_ABATIMENTO"); }},
    {"TIPO_INSCRICAO", Coluna400{"TIPO_INSCRICAO_CLIENTE"}},
    {"INSCRICAO", Coluna400{"CPF_CNPJ_CLIENTE"}},
    {"NOME_SACADO", ColunaLivre("RAZAO_SOCIAL_CLIENTE")},
    {"ENDERECO_FORMATADO",
     ColunaLivre("ENDERECO_CLIENTE_FORMATADO")},
    {"ENDERECO", ColunaLivre("ENDERECO_CLIENTE")},
    {"BAIRRO", ColunaLivre("BAIRRO_CLIENTE")},
    {"CIDADE", ColunaLivre("CIDADE_CLIENTE")},
    {"UF", ColunaLivre("UF_CLIENTE")},
    {"CEP", Coluna400{"CEP_CLIENTE"}},
    {"FONE", ColunaLivre("FONE_CLIENTE")},
    {"AVALISTA", [](const Linha400& l, const CampoEscrito400& c) {
       // A guarantor's name in the row is not enough: the flag must be 1, otherwise the field is
       // written empty.
       if (l.Inteiro("IMPRIME_SACADOR_AVALISTA") != 1) return c.Valor({});
       c.Livre(Aparada(l.Texto("SACADOR_AVALISTA"))); }},
    {"CPF_AVALISTA", Coluna400{"CPF_CNPJ_AVALISTA"}},
    {"AVALISTA_PREENCHIDO",
     ColunaLivre("SACADOR_AVALISTA_PREENCHIDO")},
    {"CHAVE_NFE", Coluna400{"CHAVE_ACESSO_NFE"}},
    {"NOTA_SAIDA", ColunaMaiuscula("NOTA_SAIDA")},
    {"NOTA_FISCAL", ColunaMaiuscula("NOTA_FISCAL")},
    {"VALOR_DESCONTO", Coluna400{"VALOR_DESCONTO"}},
    {"VALOR_ABATIMENTO", Coluna400{"VALOR_ABATIMENTO"}},
    {"DIAS_PROTESTO", Coluna400{"DIAS_PROTESTO"}},
    {"MOEDA", Coluna400{"MOEDA"}},
    {"CARTEIRA", [](const Linha400& l) { return Utf8Prefix(l.Texto("CARTEIRA_IMPRESSAO"), 1); }},
    {"ACEITE_AB", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("ACEITE_COBRANCA") == "S" ? "A" : "B"); }},
    {"TIPO_INSCRICAO_EMPRESA", Coluna400{"TIPO_INSCRICAO_EMPRESA"}},
    {"INSCRICAO_EMPRESA", Coluna400{"INSCRICAO_EMPRESA"}},
    {"CODIGO_BANCO", Coluna400{"CODIGO_BANCO"}},
    {"DESCONTO_SOMADO", [](const Linha400& l, const CampoEscrito400& c) {
       // Adds the rebate for every row, with no test of the kind of collection, unlike DESCONTO. A
       // layout that uses this field should not also send the rebate on its own.
       Inteiro(l.Numero("VALOR_DESCONTO") + l.Numero("VALOR_ABATIMENTO"), l, "DESCONTO_SOMADO", c); }},
    {"TIPO_INSCRICAO_SACADOR", Coluna400{"TIPO_INSCRICAO_SACADOR"}},
    {"TIPO_INSCRICAO_SACADOR2", Coluna400{"TIPO_INSCRICAO_SACADOR2"}},
    {"INSCRICAO_EMPRESA_SACADOR",
     Coluna400{"INSCRICAO_EMPRESA_SACADOR"}},
    {"VALOR_NOTA", Coluna400{"VALOR_TOTAL_NOTA_FORMATADO"}},
    {"DATA_EMISSAO_NOTA", Coluna400{"DATA_EMISSAO_NOTA"}},
    {"CODIGO_MULTA_PERCENTUAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaPercentual(l) ? "2" : "0"); }},
    {"INDICADOR_MULTA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaPercentual(l) ? "01" : "00"); }},
    {"PORCENTAGEM_MULTA_4C", Coluna400{"PORCENTAGEM_MULTA_4C"}},
    {"NOSSO_NUMERO_8", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Utf8Prefix(Aparada(l.Texto("NOSSO_NUMERO")), 8), 8); }},
    {"ESPECIE_ZEROS", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Aparada(l.Texto("ESPECIE_BOLETO")), 2); }},
    // The species' first two characters ("DMI" gives "DM").
    {"ESPECIE_2", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Utf8Prefix(Aparada(l.Texto("ESPECIE_BOLETO")), 2), 2); }},
    // The company's code at the bank, its first characters as the field holds, zero-filled.
    {"CODIGO_EMPRESA_PRIMEIROS", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Utf8Prefix(Aparada(l.Texto("CODIGO_EMPRESA_BANCO")), c.Largura), c.Largura); }},
    // The company's name as stored, its first 30 characters.
    {"NOME_EMPRESA_ARMAZENADO", [](const Linha400& l) { return Utf8Prefix(l.Texto("NOME_EMPRESA"), 30); }},
    {"CARTEIRA_IMPRESSAO", Coluna400{"CARTEIRA_IMPRESSAO"}},
    {"NUMERO_TITULO_ZEROS", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Aparada(l.Texto("NUMERO_TITULO")), 10); }},
    {"ACEITE_PRIMEIRA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(AceiteSim(l) ? "A" : "N"); }},
    {"NOSSO_NUMERO_CARTEIRA_6", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroCarteira(l, "6", c); }},
    {"NOSSO_NUMERO_13", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroPreenchido(l, 13, c); }},
    {"NOSSO_NUMERO_11", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroPreenchido(l, 11, c); }},
    // The nosso número by its first characters as the field holds, upper-cased, zero-filled.
    {"NOSSO_NUMERO_PRIMEIROS", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroPrimeiros(l, c.Largura, c); }},
    {"CEP_SACADOR", Coluna400{"CEP_SACADOR"}},
    {"ESTADO_SACADOR", ColunaLivre("ESTADO_SACADOR")},
    {"LOGRADOURO_EMPRESA", ColunaLivre("LOGRADOURO_SACADOR")},
    {"BAIRRO_EMPRESA", ColunaLivre("BAIRRO_SACADOR")},
    {"CIDADE_EMPRESA", ColunaLivre("CIDADE_SACADOR")},
    {"NOME_REMESSA", [](const Linha400& l, const CampoEscrito400& c) {
       // The name and INSCRICAO_REMESSA below follow the same test, so both describe the same
       // party, the company or the bank.
       c.Livre(Aparada(l.Texto(PelaEmpresa(l) ? "NOME_EMPRESA" : "NOME_BANCO"))); }},
    {"INSCRICAO_REMESSA", [](const Linha400& l) {
       return Aparada(l.Texto(PelaEmpresa(l) ? "INSCRICAO_EMPRESA" : "INSCRICAO_AGENCIA")); }},
    {"IDENTIFICACAO_EMPRESA_ZEROS", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA"), 20); }},
    {"NOME_BANCO", ColunaLivre("NOME_BANCO")},
    {"ACEITE_CONTA", [](const Linha400& l, const CampoEscrito400& c) { c.Maiusculo(Utf8Prefix(l.Texto("ACEITE_COBRANCA"), 1)); }},
    {"MORA_NUMERO", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(l.Numero("VALOR_MORA_DIARIA"), l, "MORA_NUMERO", c); }},
    {"NOSSO_NUMERO_10", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroPreenchido(l, 10, c); }},
    {"VENCIMENTO_FINAL", Coluna400{"DATA_VENCIMENTO"}},
    {"CODIGO_EMPRESA_BANCO", Coluna400{"CODIGO_EMPRESA_BANCO"}},
    // The first ten characters of the title's own number: the account's key.
    {"NOSSO_NUMERO_12", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroPreenchido(l, 12, c); }},
    {"IDENTIFICACAO_10", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Aparada(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA")), 10); }},
    {"CARTEIRA_REMESSA", [](const Linha400& l, const CampoEscrito400& c) { c.Maiusculo(Utf8Prefix(l.Texto("CARTEIRA_REMESSA"), 1)); }},
    {"MORA_12", [](const Linha400& l) { return SemZerosAEsquerda(l, "VALOR_MORA_DIARIA"); }},
    {"ENDERECO_AVALISTA", [](const Linha400& l, const CampoEscrito400& c) { c.Livre(Aparada(l.EnderecoAvalista().at(0))); }},
    {"CEP_AVALISTA", [](const Linha400& l) { return Aparada(l.EnderecoAvalista().at(1)); }},
    {"CIDADE_AVALISTA", [](const Linha400& l, const CampoEscrito400& c) { c.Livre(Aparada(l.EnderecoAvalista().at(2))); }},
    {"UF_AVALISTA", [](const Linha400& l, const CampoEscrito400& c) { c.Livre(Aparada(l.EnderecoAvalista().at(3))); }},
};
// clang-format on

// Renders the records of one writer: a record per layout, filled again for each row in one pass
// over its fields, each step's field, rule and column resolved when the layout is first used.
class Montador {
 public:
  // Keeps references only: the writer's description and the row must outlive this object. Steps
  // built for a layout hold column indexes resolved on this row's query, so a Montador can't be
  // used with another.
  Montador(const Escritor400& escritor, const Linha400& linha)
      : escritor_(escritor), linha_(linha) {}

  // Appends one record and its line end to `saida`. The number passed in is used just by the field
  // named kCampoSequencial; the other fields of value take theirs from the row the Linha400 stands
  // on.
  void Acrescenta(std::string& saida, const LayoutFixo& layout, long long numero) {
    Registro& registro = DoLayout(layout);
    // The same Registro serves every record of the layout, so it is started over before the steps
    // write into it.
    registro.Valores.Inicia();
    for (const Passo& p : registro.Passos) {
      switch (p.Fonte) {
        case Origem::Numero:
          p.Campo.Inteiro(numero);
          break;
        case Origem::Coluna:
          linha_.EscreveColuna(p.Campo, p.Coluna, p.Regra->coluna);
          break;
        case Origem::Vista:
          // The rule may give a view into the row or into one of its shared buffers, so it is
          // written at once and not kept.
          p.Campo.Valor(p.Regra->vista(linha_));
          break;
        case Origem::Escrita:
          p.Regra->escrita(linha_, p.Campo);
          break;
        case Origem::Texto:
          p.Campo.Valor(p.Regra->regra(linha_));
          break;
      }
    }
    registro.Valores.MontaEm(saida, linha_.Titulo());
    saida += "\r\n";
  }

 private:
  // Where a field's value comes from: the record's number, a column of the row, or a rule
  // giving a view, writing the field itself or giving a text.
  enum class Origem : uint8_t { Numero, Coluna, Vista, Escrita, Texto };
  // A field of value: where it is written, its rule and a column rule's column.
  struct Passo {
    // Holds pointers to the RegistroFixo beside it and to its bytes, so a Registro must stay where
    // it is once its steps are built.
    CampoEscrito400 Campo;
    Origem Fonte;
    const RegraCampo* Regra;
    // The index Linha400 resolved for a column rule, -1 for the other sources. A negative index
    // makes the column be looked up by name when it is written.
    int Coluna;
  };
  // A record of a layout and the steps that fill its fields of value.
  struct Registro {
    RegistroFixo Valores;
    std::vector<Passo> Passos;
  };

  // The first rule with the field's name wins, so a writer overrides its family and a family
  // overrides the common rules. Null stands for the record's sequential number. A field without a
  // rule throws when its layout is first used, before any record of that layout is built.
  const RegraCampo* Regra(const CampoFixo& c) const {
    if (c.nome == kCampoSequencial) return nullptr;
    for (const auto regras :
         {escritor_.Regras, escritor_.RegrasFamilia, std::span<const RegraCampo>(kRegrasComuns)}) {
      for (const RegraCampo& r : regras) {
        if (r.campo == c.nome) return &r;
      }
    }
    throw ECampoRegistro("Campo " + std::string(c.nome) + " sem regra de preenchimento");
  }
  Registro& DoLayout(const LayoutFixo& layout) {
    // Keyed by the layout's address: two layouts with equal fields still get separate records, and
    // the linear search for rules runs once per layout rather than once per row.
    auto it = registros_.find(&layout);
    if (it != registros_.end()) return it->second;
    // The record goes into the map before any step is made, because the steps take the address of
    // the RegistroFixo stored there. Steps made from a local record would point at an object that
    // is gone.
    Registro& registro =
        registros_.emplace(&layout, Registro{RegistroFixo(layout), {}}).first->second;
    RegistroFixo& r = registro.Valores;
    for (size_t i = 0; i < layout.campos.size(); ++i) {
      const CampoFixo& c = layout.campos[i];
      // A field that takes no value from the row gets no step, so it costs nothing per record.
      if (!c.TemValor()) continue;
      const RegraCampo* regra = Regra(c);
      const CampoEscrito400 campo{&r,         i,
                                  r.Bytes(i), static_cast<size_t>(c.largura),
                                  c.tipo,     RegistroFixo::EscritorDe(c.tipo)};
      // No rule means the sequential number, and a rule that names a column becomes a direct
      // column step. What remains is a function rule.
      if (regra == nullptr) {
        registro.Passos.push_back({campo, Origem::Numero, nullptr, -1});
      } else if (!regra->coluna.nome.empty()) {
        registro.Passos.push_back(
            {campo, Origem::Coluna, regra, linha_.Resolve(regra->coluna.nome)});
      } else {
        // If a rule had more than one function set, the view would win over the writer and the
        // writer over the text. The text form is taken without a test, so a rule with neither
        // column nor function would fail when called.
        const Origem fonte = regra->vista != nullptr     ? Origem::Vista
                             : regra->escrita != nullptr ? Origem::Escrita
                                                         : Origem::Texto;
        registro.Passos.push_back({campo, fonte, regra, -1});
      }
    }
    return registro;
  }

  const Escritor400& escritor_;
  const Linha400& linha_;
  // A std::map leaves its entries in place as others are added, which the pointers inside the
  // steps rely on. A vector would move them as it grows.
  std::map<const LayoutFixo*, Registro> registros_;
};

}  // namespace

std::string Aparado(std::string_view texto) {
  return std::string(Aparada(texto));
}

std::string Livre(std::string_view texto) {
  return TextoNome(Aparada(texto));
}

// Gives a view into the column's text without its leading zeros: "000123" gives "123". Text made
// only of zeros gives an empty view, as does an empty column.
std::string_view SemZerosAEsquerda(const Linha400& l, std::string_view coluna) {
  const std::string_view valor = Aparada(l.Texto(coluna));
  const size_t primeiro = valor.find_first_not_of('0');
  return primeiro == std::string_view::npos ? std::string_view() : valor.substr(primeiro);
}

// Tells when the rebate is added to the discount: collection type 2, unless the flag says there
// are only rebate instructions. A null flag reads as 0, so it counts as not set.
bool DescontoDobrado(const Linha400& l) {
  return l.Numero("POSSUE_APENAS_INST_ABATIMENTO") == 0 && l.Numero("TIPO_COBRANCA") == 2;
}

// Fills with zeros on the left but doesn't cut, so a number longer than `largura` is not shortened
// here. The overload below writes straight into a field, its last argument asking for capitals.
std::string NossoNumeroPreenchido(const Linha400& l, int largura) {
  return TInterfaceRemessa::RetZero(Maiusculas(Aparada(l.Texto("NOSSO_NUMERO"))), largura);
}

void NossoNumeroPreenchido(const Linha400& l, size_t largura, const CampoEscrito400& destino) {
  destino.Zerado(Aparada(l.Texto("NOSSO_NUMERO")), largura, true);
}

// Cuts before it fills, so the result doesn't exceed `largura`: with 11, "123456789012" gives
// "12345678901"; with 5, "ab1" gives "00AB1".
void NossoNumeroPrimeiros(const Linha400& l, size_t largura, const CampoEscrito400& destino) {
  destino.Zerado(Utf8Prefix(Aparada(l.Texto("NOSSO_NUMERO")), largura), largura, true);
}

void NossoNumeroCarteira(const Linha400& l, std::string_view carteira,
                         const CampoEscrito400& destino) {
  // The number is sent only for the wallet given; another one gets eleven zeros. The comparison is
  // of text, so "06" does not match "6".
  if (Aparada(l.Texto("CARTEIRA_IMPRESSAO")) != carteira) return destino.Valor("00000000000");
  NossoNumeroPrimeiros(l, 11, destino);
}

// Looks at the first character alone, in either case: "Sim" counts as accepted here, while the
// ACEITE rule wants exactly "S". There is no trim, so text that starts with a blank counts as not
// accepted.
bool AceiteSim(const Linha400& l) {
  const std::string_view aceite = l.Texto("ACEITE_COBRANCA");
  // Plain ASCII is decided on its first byte without building a string. An empty text or one that
  // starts with a longer character goes on to the general upper-casing, where the empty one
  // doesn't equal "S".
  if (!aceite.empty() && static_cast<unsigned char>(aceite[0]) < 0x80) {
    return aceite[0] == 'S' || aceite[0] == 's';
  }
  std::string maiusculas;
  return MaiusculasEm(Utf8Prefix(aceite, 1), maiusculas) == "S";
}

bool MultaPercentual(const Linha400& l) {
  return l.Numero("PORCENTAGEM_MULTA") > 0;
}

// Anything but exactly "E", a null included, means the file goes out under the bank's name and tax
// number.
bool PelaEmpresa(const Linha400& l) {
  return l.Texto("TIPO_CNPJ_REMESSA") == "E";
}

// Tests for null, not for blank text, and is false as well when the query has no rows.
bool TemNotaSaida(const Linha400& l) {
  return !l.Nulo("NOTA_SAIDA");
}

// Refuses a value that is too long instead of cutting it, since a shortened agency or account
// would name a different one. With a width of 5, "123" gives "00123" and "123456" throws with the
// title and the column in the message.
std::string Ajustado(const Linha400& l, std::string_view coluna, int largura) {
  const std::string valor = Aparado(l.Texto(coluna));
  if (static_cast<int>(valor.size()) > largura) {
    throw ECampoRegistro(Prefixo(l.Titulo()) + "Valor \"" + valor + "\" não cabe no campo " +
                         std::string(coluna) + " (" + std::to_string(largura) + " posições)");
  }
  return TInterfaceRemessa::RetZero(valor, largura);
}

// Keeps one output character for each input character, so positions don't shift: "Nº 12-A" gives
// "N  12 A", where "º" and "-" each became one blank.
std::string SoAlfanumericos(std::string_view texto) {
  std::string saida;
  for (size_t i = 0; i < texto.size(); ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if ((c & 0xC0) == 0x80) continue;  // one blank for a character of several bytes
    // The test for c below 0x80 keeps out high bytes that isalnum may accept in some locales.
    saida += std::isalnum(c) != 0 && c < 0x80 ? static_cast<char>(c) : ' ';
  }
  return saida;
}

std::string Primeiros(std::string_view texto, size_t n) {
  return std::string(Utf8Prefix(texto, n));
}

// Counts characters from the end, not bytes: the last 2 of "São" are "ão", three bytes. When n
// exceeds the length the whole text comes back, and an empty text stays empty.
std::string Ultimos(std::string_view texto, size_t n) {
  size_t i = texto.size();
  for (size_t lidos = 0; i > 0 && lidos < n; ++lidos) {
    // Steps back over the continuation bytes of UTF-8 to the first byte of the character, so the
    // cut can't fall inside one.
    do --i;
    while (i > 0 && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80);
  }
  return std::string(texto.substr(i));
}

namespace {

// std::llround without the library's call: exact below 2^53 (a double beyond it is whole).
long long Arredondado(double valor) {
  // Written as a negated "less than" so that NaN takes this branch too, instead of reaching the
  // cast below, which is undefined for it.
  if (!(std::fabs(valor) < 9007199254740992.0)) return std::llround(valor);
  const auto inteiro = static_cast<long long>(valor);         // toward zero
  const double resto = valor - static_cast<double>(inteiro);  // exact
  // Halves go away from zero: 2.5 leaves a rest of 0.5 and gives 3, -2.5 leaves -0.5 and gives -3.
  // Comparing the rest avoids adding 0.5 before the cut, which would turn the largest double below
  // 0.5 into 1.
  return inteiro + static_cast<long long>(resto >= 0.5) - static_cast<long long>(resto <= -0.5);
}

long long CentavosDe(double valor, bool bancario) {
  const double centavos = valor * 100;
  // The two ways differ on an exact half: 0.125 becomes 12.5, which gives 12 with `bancario` (to
  // the even neighbour, in the default rounding mode) and 13 without it.
  return bancario ? static_cast<long long>(std::nearbyint(centavos)) : Arredondado(centavos);
}

}  // namespace

std::string Centavos(double valor, bool bancario) {
  return std::to_string(CentavosDe(valor, bancario));
}

namespace {

long long NaoNegativo(double valor, const Linha400& linha, std::string_view campo) {
  // The sign is tested after rounding: -0.4 becomes 0 and passes, -0.5 becomes -1 and is refused.
  // The message names the title and the field.
  const long long inteiro = Arredondado(valor);
  if (inteiro < 0) {
    throw ECampoRegistro(Prefixo(linha.Titulo()) + "valor negativo (" + std::to_string(inteiro) +
                         ") no campo " + std::string(campo));
  }
  return inteiro;
}

}  // namespace

// The text form; the overload below shares the same check but writes the digits straight into the
// field, with no string in between.
std::string Inteiro(double valor, const Linha400& linha, std::string_view campo) {
  return std::to_string(NaoNegativo(valor, linha, campo));
}

void Inteiro(double valor, const Linha400& linha, std::string_view campo,
             const CampoEscrito400& destino) {
  destino.Inteiro(NaoNegativo(valor, linha, campo));
}

void CampoEscrito400::Centavos(double valor, bool bancario) const {
  Inteiro(CentavosDe(valor, bancario));
}

namespace {

// "00" to "99", the digits of each number below 100.
constexpr std::array<char, 200> kPares = [] {
  std::array<char, 200> pares{};
  for (int i = 0; i < 100; ++i) {
    // Number i has its tens at 2i and its units at 2i + 1: 42 is found at 84 and 85.
    pares[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pares[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pares;
}();

}  // namespace

void CampoEscrito400::Inteiro(long long valor) const {
  // The quick way covers numbers from zero up in a numeric field. Negative values and other kinds
  // of field go through the general writer at the end, which lays out the digits as the field's
  // kind asks.
  if (valor >= 0 && Tipo == TipoCampo::Numero && Largura != 0) {
    // The field's zeros, then the digits from its right; one too many refuses it below.
    // Two digits at a time, then the last one.
    PreencheBytes(Bytes, '0', Largura);
    auto resto = static_cast<unsigned long long>(valor);
    size_t n = 0;
    // Takes pairs from the right while at least two digits and two positions remain. For 1234 in
    // five positions it places "34", then "12", and the leading zero of the fill stands: "01234".
    // For 105 the pair is "05", so the inner zero is kept.
    for (; resto >= 10 && n + 2 <= Largura; n += 2, resto /= 100) {
      std::memcpy(Bytes + Largura - n - 2, kPares.data() + 2 * (resto % 100), 2);
    }
    // Places what the pairs left over, one digit at a time: the first digit of an odd count, or
    // the last free position of the field.
    for (; resto != 0 && n < Largura; resto /= 10) {
      Bytes[Largura - ++n] = static_cast<char>('0' + resto % 10);
    }
    // A remainder means the number didn't fit. 123456 in five positions ends with 1 left over, so
    // the full digits go on to Valor, which rewrites the field or refuses it. Zero skips both
    // loops and leaves the field's zeros.
    if (resto == 0) return;
  }
  // 24 characters are enough for any long long, which takes at most 20 with its sign, so to_chars
  // can't run out of room here.
  char digitos[24];
  const char* fim = std::to_chars(std::begin(digitos), std::end(digitos), valor).ptr;
  Valor(std::string_view(digitos, static_cast<size_t>(fim - digitos)));
}

namespace {

// ASCII letters upper-cased in place, eight bytes at a time: what MaiusculasEm makes of
// printable ASCII.
void MaiusculasNoLugar(char* bytes, size_t n) {
  constexpr uint64_t kUns = 0x0101010101010101ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    // Copied through memcpy because the field's bytes may start at any address. Each byte is
    // treated on its own, so the order of bytes in the word makes no difference.
    std::memcpy(&x, bytes + i, sizeof x);
    // The high bit of each byte from 'a' to 'z' (the bytes are below 0x80), moved to 0x20.
    const uint64_t minusculas = (x + 0x1F * kUns) & ~(x + 0x05 * kUns) & (0x80 * kUns);
    // Adding 0x1F sets the high bit from 'a' (0x61) up, and adding 0x05 sets it from '{' (0x7B)
    // up, so having the first without the second means a small letter. Moved two places right, the
    // bit is 0x20, and 'a' (0x61) becomes 'A' (0x41). No sum passes 0xFF, so nothing carries into
    // the next byte.
    x ^= minusculas >> 2;
    std::memcpy(bytes + i, &x, sizeof x);
  }
  for (; i < n; ++i) {
    // Handles the fewer than eight bytes that are left, or the whole of a short field.
    if (bytes[i] >= 'a' && bytes[i] <= 'z') bytes[i] = static_cast<char>(bytes[i] - 'a' + 'A');
  }
}

}  // namespace

void CampoEscrito400::Maiusculo(std::string_view texto) const {
  // Printable ASCII is written as it is and its letters upper-cased where it lies (blanks and
  // zeros of the fill are no letters); anything else is upper-cased first.
  if (Escreve(Bytes, Largura, texto)) return MaiusculasNoLugar(Bytes, Largura);
  // The buffer keeps the upper-cased text alive while SetIndice writes it; the field is then
  // filled by its index in the record, not by its bytes.
  std::string maiusculas;
  Registro->SetIndice(Indice, MaiusculasEm(texto, maiusculas));
}

// Fills `texto` with zeros on the left up to `largura`, which may be less than the field's own
// Largura: keep the two names apart. Text longer than `largura` isn't cut here but passed on
// whole.
void CampoEscrito400::Zerado(std::string_view texto, size_t largura, bool maiusculas) const {
  // Printable ASCII (what the field's kind writes at once) is written where it lies, after the
  // zeros that fill it to `largura` when that is the field's own width, then upper-cased there.
  if (texto.size() >= largura || largura == Largura) {
    // With "12a", a width of 5 and a field of 5 there are 2 zeros, then the text in the other 3
    // positions, then capitals over the whole field: "0012A". When no zeros are needed the full
    // width is offered, so that the field's own fill applies.
    const size_t zeros = largura > texto.size() ? largura - texto.size() : 0;
    PreencheBytes(Bytes, '0', zeros);
    if (Escreve(Bytes + zeros, zeros == 0 ? Largura : texto.size(), texto)) {
      if (maiusculas) MaiusculasNoLugar(Bytes, Largura);
      return;
    }
  }
  // Reached when the text isn't plain or when the fill is narrower than the field. Whatever the
  // quick way left in the field is written over by Valor. The string must outlive `texto`, which
  // may now point into it.
  std::string maiusculo;
  if (maiusculas) texto = MaiusculasEm(texto, maiusculo);
  std::array<char, 64> zerado;
  // The length is taken again because `texto` may have been replaced by its upper-cased form. It
  // counts bytes, not characters.
  if (texto.size() >= largura) {
    Valor(texto);
  } else if (largura > zerado.size()) {
    Valor(TInterfaceRemessa::RetZero(texto, static_cast<int>(largura)));
  } else {
    // The usual widths are filled on the stack; only one above 64 needs a string from RetZero. The
    // zeros bring the text to `largura`, and Valor then lays that out in the field's full width.
    const size_t zeros = largura - texto.size();
    std::memset(zerado.data(), '0', zeros);
    std::memcpy(zerado.data() + zeros, texto.data(), texto.size());
    Valor(std::string_view(zerado.data(), largura));
  }
}

void CampoEscrito400::Livre(std::string_view texto) const {
  if (Tipo == TipoCampo::Texto) {
    // A text field is cleaned straight into its bytes, and the blanks then cover the rest, so
    // nothing of the fill shows behind a short name. Other kinds go through a buffer and Valor,
    // which applies their own rules.
    const size_t n = TextoNomeNoCampo(texto, Bytes, Largura);
    PreencheBytes(Bytes + n, ' ', Largura - n);
    return;
  }
  std::string livre;
  Valor(TextoNomeEm(texto, livre));
}

Linha400::Linha400(TInterfaceRemessa& form, data::Query& consulta, bool enderecoAvalista,
                   std::span<const std::string_view> colunasPrimeiraLinha)
    : form_(form),
      q_(consulta),
      textos_(static_cast<size_t>(consulta.FieldCount())),
      lidos_(static_cast<size_t>(consulta.FieldCount())) {
  // Found before Avanca runs, because Avanca compares these rates and amounts for each row. A
  // query without one of the columns leaves a null pointer here, and Avanca skips that pair.
  percentuais_ = {{{"PORCENTAGEM_MORA", "mora diária", q_.FindField("PORCENTAGEM_MORA_DIARIA"),
                    q_.FindField("VALOR_MORA_DIARIA_S_FORMATO")},
                   {"PORCENTAGEM_MULTA", "multa", q_.FindField("PORCENTAGEM_MULTA"),
                    q_.FindField("VALOR_MULTA")}}};
  // Stands on the first row, so the header's rules and the reads below already have one. The
  // caller must have moved the query there first.
  Avanca();
  // Writers that count their records themselves leave the query's totals out.
  if (q_.FindField("TOTAL_LINHAS") != nullptr) totalLinhas_ = Inteiro("TOTAL_LINHAS");
  // Copied into strings, because the views a row gives don't last once the query moves on.
  for (const std::string_view c : colunasPrimeiraLinha) primeiraLinha_.emplace_back(c, Texto(c));
  if (!enderecoAvalista) return;
  data::Query& r7 = form.Q_BradescoRegistro7;
  // Closed before the parameter changes, so that Open runs the query again for this guarantor. The
  // tax number is the first row's, and the one address found serves the whole file.
  r7.Close();
  r7.ParamByName("CNPJ").SetValue(Variant(Texto("CPF_CNPJ_AVALISTA")));
  r7.Open();
  // Without a row the address stays empty, which TemEnderecoAvalista reports. Rules that index
  // into the address should be reached only after that check.
  if (r7.Eof()) return;
  // The order matters: the rules ENDERECO_AVALISTA, CEP_AVALISTA, CIDADE_AVALISTA and UF_AVALISTA
  // read these values by index, 0 to 3.
  for (const char* c : {"ENDERECO", "CEP", "CIDADE", "UF", "TIPO_ENTIDADE", "RG_INSCRICAO"}) {
    endereco_.push_back(r7.FieldByName(c).AsString());
  }
}

const std::string& Linha400::Beneficiario() const {
  // Made once and kept, as Avanca doesn't clear it: each record carries the account of the row
  // that first asked for it. With 4 positions for the wallet the result has 17 characters, against
  // 16 in Conta.
  if (beneficiario_.empty()) beneficiario_ = Identificacao(4);
  return beneficiario_;
}

const std::string& Linha400::Conta() const {
  if (conta_.empty()) conta_ = Identificacao(3);
  return conta_;
}

// Joins wallet, agency, account and check digit at fixed widths. Wallet 9, agency 1234, account
// 56789 and digit 0 give "0009", "01234", "0056789" and "0". A part that is too long throws rather
// than shifting the others.
std::string Linha400::Identificacao(int carteira) const {
  return Ajustado(*this, "CARTEIRA_IMPRESSAO", carteira) + Ajustado(*this, "PREFIXO_AGENCIA", 5) +
         Ajustado(*this, "CONTA_CORRENTE", 7) + Ajustado(*this, "DIGITO_CONTA_CORRENTE", 1);
}

const data::Field* Linha400::Procura(std::string_view coluna) const {
  if (q_.Eof() && q_.Bof()) return nullptr;  // no rows: every column empty
  // The refusal waits until a rate is actually read, so a writer that sends only amounts still
  // writes the title. The prefix also catches variants of the rate's name, such as
  // PORCENTAGEM_MULTA_CHAR. Montante can't be null here, because Avanca sets semPercentual_ only
  // for an amount it could read.
  if (semPercentual_ != nullptr && coluna.starts_with(semPercentual_->Prefixo)) [[unlikely]] {
    throw ECampoRegistro(
        SemPercentual(titulo_, semPercentual_->Nome, semPercentual_->Montante->AsFloat()));
  }
  // Probed on from the entry of the name's address.
  size_t i = Entrada(coluna.data());
  // A small open-addressed table keyed by the address of the name's characters, since the rules
  // mostly pass literals. A taken entry sends the search to the next one, round the end, for at
  // most one full turn.
  for (size_t k = 0; k < campos_.size(); ++k, i = (i + 1) % campos_.size()) {
    CampoLido& lido = campos_[i];
    // The address alone isn't proof, as a name built at run time may reuse the memory of another;
    // the characters are compared as well.
    if (lido.Endereco == coluna.data() && Iguais(lido.Nome, coluna)) return lido.Campo;
    // A free entry, or the same address holding another name now.
    if (lido.Endereco == nullptr || lido.Endereco == coluna.data()) {
      // Keeps its own copy of the name, because the caller's characters may change or go away
      // before the next comparison.
      lido = {coluna.data(), std::string(coluna), &q_.FieldByName(std::string(coluna))};
      return lido.Campo;
    }
  }
  // The table is full of other names: the field is still found, only without being remembered.
  return &q_.FieldByName(std::string(coluna));
}

bool Linha400::InteiroDe(const Variant& v, long long& inteiro) {
  // A whole number held as a double reads as its digits, as AsString writes it, without the
  // general float formatting.
  if (v.Type() == VarType::Integer) {
    inteiro = v.AsInteger();
    return true;
  }
  if (v.Type() != VarType::Double) return false;
  const double d = v.AsFloat();
  // NaN differs from itself and infinity exceeds the limit, so neither passes, and 12.5 fails on
  // its fraction. Below 1e15 a whole double converts to an integer exactly: 1500.0 gives 1500.
  if (d != std::trunc(d) || std::fabs(d) >= 1e15) return false;
  inteiro = static_cast<long long>(d);
  return true;
}

std::string_view Linha400::DigitosDe(const Variant& v, std::span<char, 24> digitos) {
  long long inteiro = 0;
  // An empty view means "not a whole number", not zero, which gives "0". The view otherwise points
  // into the caller's buffer and lasts only as long as it does.
  if (!InteiroDe(v, inteiro)) return {};
  const char* fim = std::to_chars(digitos.data(), digitos.data() + digitos.size(), inteiro).ptr;
  return {digitos.data(), static_cast<size_t>(fim - digitos.data())};
}

std::string_view Linha400::TextoOutro(const data::Field& f) const {
  // Other values are written once into the column's own text.
  const Variant& v = Valor(f);
  if (v.IsNullOrEmpty()) return {};
  // One string per column, so reading a second column doesn't disturb the view of the first;
  // reading the same column again writes over it.
  std::string& texto = textos_.at(static_cast<size_t>(f.Index()));
  std::array<char, 24> digitos;
  const std::string_view inteiro = DigitosDe(v, digitos);
  if (inteiro.empty()) {
    texto = v.AsString();
  } else {
    texto.assign(inteiro);
  }
  return texto;
}

std::string_view Linha400::ColunaPorNome(const Coluna400& coluna) const {
  // When a rule asks for both, free text wins over capitals. Both are built in the one shared
  // buffer, so the view holds only until the next call that uses it.
  if (coluna.livre) return TextoNomeEm(Aparada(Texto(coluna.nome)), livre_);
  const std::string_view texto = Aparada(Texto(coluna.nome));
  return coluna.maiusculas ? MaiusculasEm(texto, livre_) : texto;
}

void Linha400::EscreveOutraColuna(const CampoEscrito400& destino, int indice,
                                  const Coluna400& coluna) const {
  // Going by name passes through Procura, where a rate missing for a real amount is refused and a
  // query without rows reads as empty. The direct way below does neither, so it is barred for such
  // rows.
  if (indice < 0 || !colunasDiretas_) [[unlikely]] {
    const std::string_view texto = ColunaPorNome(coluna);
    destino.Valor(coluna.primeiros ? Utf8Prefix(texto, destino.Largura) : texto);
    return;
  }
  const Variant& v = ValorEm(indice);
  std::string_view texto;
  std::array<char, 24> digitos;
  // Text values, the common case, are viewed where they lie in the row and not copied.
  if (const std::string* s = v.StringIf()) {
    texto = Aparada(*s);
  } else if (!v.IsNullOrEmpty()) {
    long long inteiro = 0;
    // A whole number goes straight to the digits writer only when no change of text is asked for.
    // Cutting to the first characters, for one, needs the digits as text.
    if (!coluna.livre && !coluna.maiusculas && !coluna.primeiros && InteiroDe(v, inteiro)) {
      return destino.Inteiro(inteiro);
    }
    texto = DigitosDe(v, digitos);
    // DigitosDe gives nothing for a number with a fraction, a date and the like; those are
    // formatted into the column's own string.
    if (texto.empty()) texto = Aparada(TextoOutro(q_.Fields(indice)));
  }
  if (coluna.primeiros) texto = Utf8Prefix(texto, destino.Largura);
  if (coluna.livre) {
    destino.Livre(texto);
    return;
  }
  if (coluna.maiusculas) return destino.Maiusculo(texto);
  destino.Valor(texto);
}

bool Linha400::Nulo(std::string_view coluna) const {
  const data::Field* f = Campo(coluna);
  return f == nullptr || Valor(*f).IsNull();
}

// Null, empty and blank text all read as 0, as does a query without rows, so a caller can't tell a
// missing value from a zero here; Nulo can.
double Linha400::Numero(std::string_view coluna) const {
  const data::Field* f = Campo(coluna);
  if (f == nullptr) return 0;
  const Variant& v = Valor(*f);
  if (v.IsNullOrEmpty()) return 0;
  if (f->DataType() != data::FieldType::String) return v.AsFloat();
  std::string_view texto = Aparada(TextoDe(*f));
  if (texto.empty()) return 0;
  // Rates and flags mostly repeat from row to row: the column's last text is read once.
  Lido& lido = lidos_[static_cast<size_t>(f->Index())];
  // The slot starts empty and `texto` isn't, so an unused slot can't match. Only a text that was
  // read in full is stored, below.
  if (lido.Texto == texto) return lido.Valor;
  // A decimal comma reads as a point (in a buffer the row reuses).
  const std::string_view original = texto;
  if (texto.find(',') != std::string_view::npos) {
    ponto_.assign(texto);
    // "2,5" becomes "2.5". A text with thousands marks, such as "1.234,56", ends up with two
    // points and is refused below instead of being misread.
    std::replace(ponto_.begin(), ponto_.end(), ',', '.');
    texto = ponto_;
  }
  double valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole text must be a number: "10%" stops at the percent sign and throws, rather than
  // sending 10.
  if (erro != std::errc() || fim != texto.data() + texto.size()) {
    throw ECampoRegistro(Prefixo(titulo_) + "o campo " + std::string(coluna) + " (\"" +
                         std::string(texto) + "\") não é um número");
  }
  // Stored under the text as it came, comma included, since that is what the next row's text is
  // compared with.
  lido.Texto.assign(original);
  lido.Valor = valor;
  return valor;
}

long long Linha400::Inteiro(std::string_view coluna) const {
  // Rounded to the nearest, halves away from zero, not cut. A null column gives 0.
  return Arredondado(Numero(coluna));
}

void Linha400::Avanca() {
  // What belonged to the previous row goes first; a read before this point would mix the old row's
  // values with the new position.
  dados_.clear();
  valores_ = nullptr;
  semPercentual_ = nullptr;
  for (const Percentual& p : percentuais_) {
    // A rate is suspect only when it is null: a rate of 0 is accepted as it stands. Queries
    // without one of the two columns are not checked.
    if (q_.Eof() || p.Taxa == nullptr || p.Montante == nullptr || !p.Taxa->IsNull()) continue;
    // A fine of 2,50 with a null rate marks the row, an amount of 0 doesn't. Only one mark is
    // kept, so when both interest and fine lack a rate, the fine is the one named.
    if (!p.Montante->IsNull() && p.Montante->AsFloat() != 0) semPercentual_ = &p;
  }
  // Rows with a missing rate and queries without rows must go through Procura, so direct reading
  // by index is allowed only for the others.
  colunasDiretas_ = semPercentual_ == nullptr && !(q_.Eof() && q_.Bof());
  if (!q_.Eof()) {
    const int atual = q_.CurrentPosition();
    // The rows are held apart in memory: the values of the rows ahead are fetched into the
    // cache while this one is written. (A forward-only query has no next row to look at.)
    if (!q_.UniDirectional) {
      // A hint to the processor and nothing more: the output would be the same without it. The
      // step of 64 bytes is the usual size of a cache line, so each line of the row's values is
      // asked for once.
      if (const data::Record* adiante = q_.VisibleRecord(atual + 3)) {
        const auto* valores = reinterpret_cast<const char*>(adiante->values.data());
        const size_t bytes = adiante->values.size() * sizeof(Variant);
        for (size_t i = 0; i < bytes; i += 64) __builtin_prefetch(valores + i);
      }
      // And the texts of the row after next, whose values came in a row ago: its long texts
      // are held elsewhere still.
      if (const data::Record* proxima = q_.VisibleRecord(atual + 2)) {
        for (const Variant& valor : proxima->values) {
          if (const std::string* texto = valor.StringIf()) __builtin_prefetch(texto->data());
        }
      }
    }
    // Found after the rows ahead were fetched (which may move the cache's records): the row
    // stays current, and in place, until the next.
    const data::Record* linha = q_.VisibleRecord(atual);
    // Outside browsing the pointer stays null, so the direct view of the row's values is not
    // offered while the record may be under edit.
    if (linha != nullptr && q_.State() == data::DataSetState::Browse) {
      valores_ = linha->values.data();
    }
  }
  // Read last, because it needs the state set above. The name doesn't begin with either rate's
  // prefix, so it can be read even for a row that will be refused, and the refusal can name the
  // title.
  titulo_ = Aparada(Texto("NUMERO_TITULO"));
}

bool Linha400::TemEnderecoAvalista() const {
  std::string texto;
  // Only street, postal code, city and state count. A row that holds just the last two columns,
  // the entity's kind and registration, has no address.
  for (size_t i = 0; i < endereco_.size() && i < 4; ++i) texto += endereco_[i];
  return !Aparado(texto).empty();
}

// Answers only for the columns the writer listed for its first row; any other name gives an empty
// text and no error.
std::string Linha400::PrimeiraLinha(std::string_view coluna) const {
  for (const auto& [nome, valor] : primeiraLinha_) {
    if (nome == coluna) return valor;
  }
  return {};
}

// The row number the query itself supplies, used by writers that don't count their records.
long long Linha400::Sequencial() const {
  return Inteiro("SEQUENCIAL_LINHA");
}

void GeraRemessa400(const Escritor400& e, TInterfaceRemessa& form) {
  data::Query& q = form.*e.Consulta;
  // Before Linha400 is built, because its constructor reads the row the query stands on.
  q.First();
  const int layout = form.rgLayout;
  // CNAB 400 always passes, CNAB 444 only for a writer that accepts it. Otherwise a message is
  // shown and the function returns before the file is opened, so none is left behind.
  if (!e.QualquerLayout && layout != kLayoutCnab400 &&
      !(layout == kLayoutCnab444 && e.AceitaCnab444)) {
    std::string mensagem(layout == kLayoutCnab240 ? e.MensagemCnab240
                         : layout == kLayoutCnab444 && !e.MensagemCnab444.empty()
                             ? e.MensagemCnab444
                             : e.MensagemLayout);
    // The bank's name is in the rows, so it is added only when there is one.
    if (e.MensagemNomeiaBanco && !q.Eof()) {
      mensagem += " " + q.FieldByName("NOME_BANCO_REMESSA").AsString() + ".";
    }
    form.ExibeMensagem(mensagem, TtipoMensagem::erro);
    return;
  }
  Linha400 linha(form, q, e.EnderecoAvalista, e.ColunasPrimeiraLinha);
  Montador montador(e, linha);
  // The details of CNAB 444 rows, or a writer's own records, may be of another width than the
  // header's.
  std::vector<int> larguras;
  // Detalhe444 and the layouts of optional records may be null; the loop below skips those and
  // keeps each width once.
  std::vector<const LayoutFixo*> layouts = {e.Header, e.Detalhe, e.Detalhe444, e.Trailer};
  for (const Opcional400& opcional : e.Opcionais) layouts.push_back(opcional.Layout);
  for (const LayoutFixo* l : layouts) {
    if (l != nullptr && std::find(larguras.begin(), larguras.end(), l->largura) == larguras.end())
      larguras.push_back(l->largura);
  }
  // The file is written as it is built, a chunk at a time, each checked before it is written;
  // synced when the generation puts it (Grava).
  StreamedFile arquivo(
      form.nome_arquivo,
      [&larguras, anteriores = size_t{0}](std::string_view bloco) mutable {
        // What one check returns is handed to the next, so that a chunk is checked as the
        // continuation of the ones before it. The lambda is mutable because it keeps that value.
        anteriores = VerificarArquivo(bloco, larguras, anteriores);
      },
      static_cast<bool>(form.Grava));
  // A reference to the stream's own buffer: the records are built there, with no copy in between.
  std::string& bytes = arquivo.Chunk();
  // The header is record 1, which is why the counter starts at 2.
  montador.Acrescenta(bytes, *e.Header, 1);
  const bool contador = e.Numeracao == Numeracao400::Contador;
  long long numero = 2;
  while (!q.Eof()) {
    // For the first row this repeats what the constructor did. For the others it is what brings
    // the row's state up to date after Next.
    linha.Avanca();
    // Decided for each row, so one file may hold details of both widths. This is why the widths
    // were gathered above and not taken from the header.
    const bool cnab444 = e.Detalhe444 != nullptr && linha.Inteiro("LAYOUT_REMESSA") == 2;
    montador.Acrescenta(bytes, cnab444 ? *e.Detalhe444 : *e.Detalhe,
                        contador ? numero : linha.Sequencial());
    // Advances even when the details take the query's own number, because optional records are
    // numbered from it.
    ++numero;
    for (const Opcional400& opcional : e.Opcionais) {
      // Optional records follow their detail in the order listed, while the row is still current.
      // With a counter, a header 1, a detail 2 and its optional record 3 make the next detail 4.
      if (opcional.Layout != nullptr && opcional.Condicao(linha)) {
        montador.Acrescenta(bytes, *opcional.Layout, numero++);
      }
    }
    // Once per row, so the chunk handed to the check ends on a whole record.
    arquivo.Flush();
    q.Next();
  }
  // With a counter `numero` is already the number after the last record. Otherwise it is the total
  // the constructor took from the first row. A query without rows gives a file of header and
  // trailer.
  montador.Acrescenta(bytes, *e.Trailer, contador ? numero : linha.TotalLinhas());
  form.GravaArquivo(arquivo);
}

LayoutDerivado::LayoutDerivado(std::string_view nome, const LayoutFixo& base,
                               std::initializer_list<CampoFixo> trocas)
    : layout_{nome, base.largura, {}, base.completo} {
  for (const CampoFixo& c : base.campos) {
    // Any overlap drops the whole base field, not just the shared part. If a field at 10 to 19
    // meets a change at 15 to 19, positions 10 to 14 lose their field as well and need another
    // change to cover them.
    const bool trocado = std::any_of(trocas.begin(), trocas.end(), [&](const CampoFixo& t) {
      return t.inicio <= c.fim() && c.inicio <= t.fim();
    });
    if (!trocado) campos_.push_back(c);
  }
  campos_.insert(campos_.end(), trocas.begin(), trocas.end());
  // The changes were added at the end. The order by first position has to be restored before
  // back() can give the last field, from which the width is taken.
  std::stable_sort(campos_.begin(), campos_.end(),
                   [](const CampoFixo& a, const CampoFixo& b) { return a.inicio < b.inicio; });
  // The width can grow but not shrink: a base of 400 with a change at 401 of 44 positions becomes
  // a layout of 444.
  layout_.largura = std::max(base.largura, campos_.empty() ? 0 : campos_.back().fim());
  // The layout views this object's own vector, so this is set last, and campos_ must not change
  // afterwards.
  layout_.campos = campos_;
}

const std::vector<std::string>& ColunasRemessa400() {
  // Built on the first call and kept. Being local to the function, it is ready even when called
  // while other globals are being initialised, as the declarations below do.
  static const std::vector<std::string> colunas = {"ACEITE_COBRANCA",
                                                   "BAIRRO_CLIENTE",
                                                   "CARTEIRA_IMPRESSAO",
                                                   "CEP_CLIENTE",
                                                   "CHAVE_ACESSO_NFE",
                                                   "CIDADE_CLIENTE",
                                                   "CODIGO_BANCO_REMESSA",
                                                   "CODIGO_CARTEIRA",
                                                   "CODIGO_EMPRESA_BANCO",
                                                   "CODIGO_INSTRUCAO_COBRANCA",
                                                   "CONTA_CORRENTE",
                                                   "CPF_CNPJ_AVALISTA",
                                                   "CPF_CNPJ_CLIENTE",
                                                   "DATA_DESCONTO",
                                                   "DATA_EMISSAO",
                                                   "DATA_REMESSA",
                                                   "DATA_VENCIMENTO",
                                                   "DESC_BANCO",
                                                   "DIAS_PROTESTO",
                                                   "DIGITO_CONTA_CORRENTE",
                                                   "ENDERECO_CLIENTE",
                                                   "ENDERECO_CLIENTE_FORMATADO",
                                                   "ESPECIE_BOLETO",
                                                   "FONE_CLIENTE",
                                                   "IDENTIFICACAO_EMPRESA_COBRANCA",
                                                   "IMPRIME_BOLETO",
                                                   "IMPRIME_SACADOR_AVALISTA",
                                                   "INSCRICAO_EMPRESA_SACADOR",
                                                   "INSTRUCAO_1",
                                                   "INSTRUCAO_2",
                                                   "LAYOUT_REMESSA",
                                                   "MOEDA",
                                                   "NOME_BANCO_REMESSA",
                                                   "NOME_EMPRESA",
                                                   "NOSSO_NUMERO",
                                                   "NOSSO_NUMERO_BRADESCO",
                                                   "NOTA_FISCAL",
                                                   "NOTA_SAIDA",
                                                   "NUMERO_REMESSA",
                                                   "NUMERO_TITULO",
                                                   "PORCENTAGEM_MULTA",
                                                   "PORCENTAGEM_MULTA_CHAR",
                                                   "POSSUE_APENAS_INST_ABATIMENTO",
                                                   "PREFIXO_AGENCIA",
                                                   "RAZAO_SOCIAL_CLIENTE",
                                                   "SACADOR_AVALISTA",
                                                   "SACADOR_AVALISTA_PREENCHIDO",
                                                   "SEQUENCIAL_LINHA",
                                                   "SEU_NUMERO",
                                                   "TIPO_COBRANCA",
                                                   "TIPO_INSCRICAO_CLIENTE",
                                                   "TOTAL_LINHAS",
                                                   "UF_CLIENTE",
                                                   "VALOR",
                                                   "VALOR_ABATIMENTO",
                                                   "VALOR_ABERTO",
                                                   "VALOR_DESCONTO",
                                                   "VALOR_MORA_DIARIA",
                                                   "VALOR_MULTA",
                                                   "VALOR_MORA_DIARIA_S_FORMATO",
                                                   "VALOR_MULTA_DIARIA",
                                                   "QTD_TITULOS",
                                                   "VALOR_TOTAL_TITULOS",
                                                   "CODIGO_BANCO",
                                                   "DATA_MULTA",
                                                   "TIPO_INSCRICAO_EMPRESA",
                                                   "INSCRICAO_EMPRESA",
                                                   "CARTEIRA_REMESSA",
                                                   "TIPO_INSCRICAO_SACADOR",
                                                   "TIPO_INSCRICAO_SACADOR4",
                                                   "NOSSO_NUMERO_BCOCORRESPONDENTE",
                                                   "NUMERO_TITULO_BANCO",
                                                   "TIPO_INSCRICAO_SAC_AVALISTA637",
                                                   "LOGRADOURO_SACADOR",
                                                   "BAIRRO_SACADOR",
                                                   "CEP_SACADOR",
                                                   "CIDADE_SACADOR",
                                                   "ESTADO_SACADOR",
                                                   "PORCENTAGEM_MULTA_4C",
                                                   "DESC_BANCO_CORRESPONDENTE",
                                                   "USO_BANCO_COBRANCA",
                                                   "VALOR_TOTAL_NOTA_FORMATADO",
                                                   "DATA_EMISSAO_NOTA",
                                                   "TIPO_INSCRICAO_SACADOR2",
                                                   "TIPO_CARTEIRA",
                                                   "TIPO_CNPJ_REMESSA",
                                                   "NOME_BANCO",
                                                   "TIPO_INSCRICAO_AGENCIA",
                                                   "INSCRICAO_AGENCIA",
                                                   "VALOR_MULTA_FORMATADO",
                                                   "TIPO_INSCRICAO_CLIENTE_NA",
                                                   "TIPO_INSCRICAO_SAC_AVALISTA",
                                                   "NOSSO_NUMERO_CREDIT_PARTNERS",
                                                   "IDENTIFICADOR_TITULO_BANCO",
                                                   "SERIE",
                                                   "DATA_EMISSAO_NS",
                                                   "SEQUENCIAL_TITULO_RECEBER",
                                                   "PORCENTAGEM_MORA_DIARIA",
                                                   "DIGITO_AGENCIA",
                                                   "CODIGO_CEDENTE",
                                                   "DIGITO_CEDENTE",
                                                   "VARIACAO_CARTEIRA",
                                                   "TIPO_INSCRICAO_SACADOR3",
                                                   "OBSERVACAO",
                                                   "DIAS_RECEB_APOS_VENCIMENTO",
                                                   "NOME_EMPRESA_MAE",
                                                   "QR_CODE_CHAVE_PIX",
                                                   "QR_CODE_ID_LOCATION",
                                                   "PORCENTAGEM_MULTA_2C",
                                                   "DATA_MULTA_240",
                                                   "COBRANCA_REGISTRADA",
                                                   "PROTESTAR",
                                                   "DIAS_DEVOLUCAO",
                                                   "DATA_MORA",
                                                   "CALCULO_MORA",
                                                   "CHAVE",
                                                   "CODIGO_CLIENTE",
                                                   "CODIGO_CEDENTE_FORMATADO",
                                                   "DATA_INSTRUCAO"};
  return colunas;
}

namespace {

// The writers by their exported names.
constexpr std::array<std::pair<std::string_view, Rotina400>, 82> kRotinas = {{
    {"ex_gera_remessa_cobranca_bradesco", GeraRemessaCobrancaBradesco},
    {"ex_gera_remessa_cobranca_sifra_bradesco", GeraRemessaCobrancaSifraBradesco},
    {"ex_gera_remessa_cobranca_ouribank", GeraRemessaCobrancaOuribank},
    {"ex_gera_remessa_cobranca_athena", GeraRemessaCobrancaAthena},
    {"ex_gera_remessa_cobranca_rural", GeraRemessaCobrancaRural},
    {"ex_gera_remessa_cobranca_bradesco_factoring", GeraRemessaCobrancaBradescoFactoring},
    {"ex_gera_remessa_cobranca_sulinvest", GeraRemessaCobrancaSulInvest},
    {"ex_gera_remessa_cobranca_bradesco_sacador", GeraRemessaCobrancaBradescoSacador},
    {"ex_gera_remessa_cobranca_vale_cred", GeraRemessaCobrancaValeCred},
    {"ex_gera_remessa_cobranca_sifra_opiniao", GeraRemessaCobrancaSifraOpiniao},
    {"ex_gera_remessa_cobranca_kobold", GeraRemessaCobrancaKobold},
    {"ex_gera_remessa_cobranca_trend_bank", GeraRemessaCobrancaTrendBank},
    {"ex_gera_remessa_cobranca_zfac", GeraRemessaCobrancaZFAC},
    {"ex_gera_remessa_cobranca_bradesco_sacador_registro7",
     GeraRemessaCobrancaBradescoSacadorRegistro7},
    {"ex_gera_remessa_cobranca_qi_quata", GeraRemessaCobrancaQIQuata},
    {"ex_gera_remessa_cobranca_qi_quata_v2", GeraRemessaCobrancaQIQuataV2},
    {"ex_gera_remessa_cobranca_bradesco_generica", GeraRemessaCobrancaBradescoGernerica},
    {"ex_gera_remessa_cobranca_uy3", GeraRemessaCobrancaUY3},
    {"ex_gera_remessa_cobranca_finaxis", GeraRemessaCobrancaFinaxis},
    {"ex_gera_remessa_cobranca_BMP", GeraRemessaCobrancaBMP},
    {"ex_gera_remessa_cobranca_bocombbm", GeraRemessaCobrancaBocomBBM},
    {"ex_gera_remessa_cobranca_bocombradesco", GeraRemessaCobrancaBocomCorrespBradesco},
    {"ex_gera_remessa_cobranca_safra", GeraRemessaCobrancaSafra},
    {"ex_gera_remessa_cobranca_safrav1", GeraRemessaCobrancaSafrav1},
    {"ex_gera_remessa_cobranca_safrav2", GeraRemessaCobrancaSafrav2},
    {"ex_gera_remessa_cobranca_safrav3", GeraRemessaCobrancaSafrav3},
    {"ex_gera_remessa_cobranca_banconordeste", GeraRemessaCobrancaBancoNordeste},
    {"ex_gera_remessa_cobranca_sofisa", GeraRemessaCobrancaSofisa},
    {"ex_gera_remessa_cobranca_sofisav2", GeraRemessaCobrancaSofisaV2},
    {"ex_gera_remessa_cobranca_sofisav2_sacador", GeraRemessaCobrancaSofisaV2sacador},
    {"ex_gera_remessa_cobranca_sofisav3_sacador", GeraRemessaCobrancaSofisaV3sacador},
    {"ex_gera_remessa_cobranca_sofisav4_sacador", GeraRemessaCobrancaSofisaV4sacador},
    {"ex_gera_remessa_cobranca_daycoval", GeraRemessaCobrancaDaycoval},
    {"ex_gera_remessa_cobranca_daycovalv1", GeraRemessaCobrancaDaycovalv1},
    {"ex_gera_remessa_cobranca_daycoval_102018", GeraRemessaCobrancaDaycovalv102018},
    {"ex_gera_remessa_cobranca_daycovalv2", GeraRemessaCobrancaDaycovalV2},
    {"ex_gera_remessa_cobranca_fibra", GeraRemessaCobrancaFibra},
    {"ex_gera_remessa_cobranca_fibra_v3", GeraRemessaCobrancaFibraV3},
    {"ex_gera_remessa_cobranca_fibra_v4", GeraRemessaCobrancaFibraV4},
    {"ex_gera_remessa_cobranca_fibra_v5", GeraRemessaCobrancaFibraV5},
    {"ex_gera_remessa_cobranca_voiter", GeraRemessaCobrancaVoiter},
    {"ex_gera_remessa_cobranca_pine", GeraRemessaCobrancaPine},
    {"ex_gera_remessa_cobranca_industrial_brasil", GeraRemessaCobrancaIndustrialBrasil},
    {"ex_gera_remessa_cobranca_industrial_brasilv2", GeraRemessaCobrancaIndustrialBrasilV2},
    {"ex_gera_remessa_cobranca_industrial_brasilv3", GeraRemessaCobrancaIndustrialBrasilV3},
    {"ex_gera_remessa_cobranca_banestes", GeraRemessaCobrancaBanestes},
    {"ex_gera_remessa_cobranca_abc_brasil", GeraRemessaCobrancaAbcBrasil},
    {"ex_gera_remessa_cobranca_abc_brasilv2", GeraRemessaCobrancaAbcBrasilV2},
    {"ex_gera_remessa_cobranca_correspondente_autbank", GeraRemessaCobrancaCorrespondenteAutBank},
    {"ex_gera_remessa_cobranca_rendimento", GeraRemessaCobrancaRendimento},
    {"ex_gera_remessa_cobranca_intercap", GeraRemessaCobrancaINTERCAP},
    {"ex_gera_remessa_cobranca_rendimento_v2", GeraRemessaCobrancaRendimentoV2},
    {"ex_gera_remessa_cobranca_factoring_na", GeraRemessaCobrancaFactoringNA},
    {"ex_gera_remessa_cobranca_creditpartners", GeraRemessaCobrancaCreditPartners},
    {"ex_gera_remessa_cobranca_prosper", GeraRemessaCobrancaProsper},
    {"ex_gera_remessa_cobranca_cruzeirodosul", GeraRemessaCobrancaCruzeiroDoSul},
    {"ex_gera_remessa_cobranca_votorantim", GeraRemessaCobrancaVotorantim},
    {"ex_gera_remessa_cobranca_bic", GeraRemessaCobrancaBic},
    {"ex_gera_remessa_cobranca_indusval", GeraRemessaCobrancaIndusval},
    {"ex_gera_remessa_cobranca_paulista", GeraRemessaCobrancaPaulista},
    {"ex_gera_remessa_cobranca_sicoob", GeraRemessaCobrancaSicoob},
    {"ex_gera_remessa_cobranca_brasil", GeraRemessaCobrancaBrasil},
    {"ex_gera_remessa_cobranca_brasil_cbr641_7pos", GeraRemessaCobrancaBrasil_CBR641_7POS},
    {"ex_gera_remessa_cobranca_fidcs_exodus", GeraRemessaCobrancaFIDCSEXODUS},
    {"ex_gera_remessa_cobranca_itau_jan00", GeraRemessaCobrancaItauVersaoJan00},
    {"ex_gera_remessa_cobranca_itau_jan00Ondrel", GeraRemessaCobrancaItauVersaoJan00Ondrel},
    {"ex_gera_remessa_cobranca_itau_jan00_qrcodepix", GeraRemessaCobrancaItauVersaoJan00QRCodePix},
    {"ex_gera_remessa_cobranca_itau_novoCNAB400", GeraRemessaCobrancaItauNovoCNAB400},
    {"ex_gera_remessa_cobranca_ubspactual", GeraRemessaCobrancaUbsPactual},
    {"ex_gera_remessa_cobranca_santander", GeraRemessaCobrancaSantander},
    {"ex_gera_remessa_cobranca_santanderV2_0", GeraRemessaCobrancaSantanderV2_0},
    {"ex_gera_remessa_cobranca_banespa", GeraRemessaCobrancaBanespa},
    {"ex_gera_remessa_cobranca_caixa", GeraRemessaCobrancaCaixa},
    {"ex_gera_remessa_cobranca_caixav2", GeraRemessaCobrancaCaixaV2},
    {"ex_gera_remessa_cobranca_caixav3", GeraRemessaCobrancaCaixaV3},
    {"ex_gera_remessa_cobranca_sicredi", GeraRemessaCobrancaSicredi},
    {"ex_gera_remessa_cobranca_sicrediv1", GeraRemessaCobrancaSicrediv1},
    {"ex_gera_remessa_cobranca_hsbc", GeraRemessaCobrancaHSBC},
    {"ex_gera_remessa_cobranca_citibank", GeraRemessaCobrancaCitiBank},
    {"ex_gera_remessa_cobranca_unibanco", GeraRemessaCobrancaUnibanco},
    {"ex_gera_remessa_cobranca_itau", GeraRemessaCobrancaItau},
    {"ex_gera_remessa_cobranca_real", GeraRemessaCobrancaReal},
}};

// Each writer walks the rows once, from the first to the last, and hands its file over whole.
[[maybe_unused]] const bool kDeclaradas = [] {
  // The major banks' writers read fewer columns, declared with their layouts; Sicoob's also
  // writes CNAB 240.
  std::vector<std::string> bancos;
  // Each name is noted as well as declared, so the last loop can pass over these writers and not
  // declare them again with the long list.
  for (auto& [nome, colunas] : ColunasBancos400()) {
    const bool sicoob = nome == "ex_gera_remessa_cobranca_sicoob";
    bancos.push_back(nome);
    DeclaraUsoConsulta(nome, {std::move(colunas), true,
                              sicoob ? ColunasRemessaCnab240() : std::vector<std::string>()});
  }
  // The older Itaú layout and Banco Real read queries of their own.
  for (const char* nome : {"ex_gera_remessa_cobranca_itau", "ex_gera_remessa_cobranca_real"}) {
    bancos.emplace_back(nome);
    DeclaraUsoConsulta(nome, {{}, false, {}});
  }
  // The others read any column of the query.
  for (const auto& [nome, rotina] : kRotinas) {
    // Whoever is in neither group above gets the full list, so a routine added to kRotinas is
    // declared without further work.
    if (std::find(bancos.begin(), bancos.end(), nome) == bancos.end()) {
      DeclaraUsoConsulta(std::string(nome), {ColunasRemessa400(), true, {}});
    }
  }
  return true;
}();

}  // namespace

Rotina400 RotinaRemessa400(std::string_view exportacao) {
  // An exact, case-sensitive match over a short table; a few names hold capitals. An unknown name
  // gives null, which the caller must test before calling.
  for (const auto& [nome, rotina] : kRotinas) {
    if (nome == exportacao) return rotina;
  }
  return nullptr;
}

std::vector<std::string_view> NomesRemessa400() {
  // Views of the literals in the table, valid for the whole run, in the table's order.
  std::vector<std::string_view> nomes;
  for (const auto& [nome, rotina] : kRotinas) nomes.push_back(nome);
  return nomes;
}

}  // namespace kapro
