/*
 * Builds the JSON bodies that send titles to the boleto web service and request their PDF.
 * LinhasTitulos first copies a caller's data set into LinhaTitulo rows, and the builders then work
 * from those rows alone. A map drives Objeto, which asks Converte for each member's value and
 * writes the members in map order. MontaJSONBoletos adds the message lines cut by
 * LinhasMensagemBoleto after the mapped members, while MontaJSONImpressao adds the list of ids.
 */
#include "collection/webservice/mapa_plugboleto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/kapro_util.h"

namespace kapro {

namespace {

using ojson = nlohmann::ordered_json;
using T = TJSONTipoCampo;

// Comparing the sizes first keeps std::equal from reading past the end of b. The casts are needed
// because toupper is undefined for negative values, which a signed char can hold.
bool MesmoNome(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool Fracionario(const Variant& v) {
  return v.Type() == VarType::Double || v.Type() == VarType::Currency;
}

// The text a column shows: a date as dd/mm/yyyy, followed by its time when it has one.
std::string TextoColuna(const Variant& v) {
  if (v.IsNullOrEmpty()) return {};
  if (v.Type() != VarType::Date) return v.AsString();
  const TDateTime d = v.AsDateTime();
  // The whole part of a TDateTime counts days and the fraction is the time of day, so 45000.5 is
  // shown with 12:00:00 and 45000.0 as a date alone.
  const bool temHora = d.Value != std::floor(d.Value);
  return FormatDateTime(temHora ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy", d);
}

ojson Data(const Variant& v, const char* formato) {
  // Blank is tested on the column's text, so a null and a text of spaces both become a JSON null
  // instead of being formatted.
  if (RetiraEspacos(TextoColuna(v)).empty()) return nullptr;
  return FormatDateTime(formato, v.AsDateTime());
}

// The member of one map item for the title; false when the item adds no member.
bool Converte(const TDeDadosParaJSON& item, const LinhaTitulo& titulo, ojson& valor) {
  const Variant* campo =
      item.NomeColunaDataSet.empty() ? nullptr : titulo.Campo(item.NomeColunaDataSet);
  // A member without a column, or whose column the title lacks, is still sent with a default of
  // its kind. A column that exists but is null goes to the second switch instead: for tpMoney a
  // missing column gives the number 0, a null one the formatted text of 0.00.
  if (campo == nullptr) {
    switch (item.TipoDoCampoJSON) {
      case T::tpString:
        valor = "";
        break;
      case T::tpBoolean:
        valor = false;
        break;
      case T::tpDate:
      case T::tpDateTime:
        valor = nullptr;
        break;
      default:
        valor = 0;
        break;
    }
    return true;
  }
  const Variant& v = *campo;
  switch (item.TipoDoCampoJSON) {
    case T::tpString:
      valor = SubstituiTexto(TextoColuna(v), "Á", "A");
      return true;
    case T::tpNumeric:
      // A value with decimals is sent as text and a whole one as a JSON number; any other type,
      // null included, leaves the member out of the object.
      if (Fracionario(v)) {
        valor = v.AsString();
        return true;
      }
      if (v.Type() != VarType::Integer) return false;
      valor = v.AsInteger();
      return true;
    case T::tpInteger:
      valor = v.IsNullOrEmpty() ? 0 : v.AsInteger();
      return true;
    case T::tpBoolean:
      valor = !v.IsNullOrEmpty() && v.AsBoolean();
      return true;
    case T::tpDate:
      valor = Data(v, "dd-mm-yyyy");
      return true;
    case T::tpDateTime:
      valor = Data(v, "dd-mm-yyyy\"T\"hh:nn:ss.zzz");
      return true;
    case T::tpMoney:
      // A stored amount may read back as a whole number; it is still an amount.
      if (!v.IsNumeric() && !v.IsNullOrEmpty()) return false;
      valor = FormatFloat("#,##0.00", v.IsNullOrEmpty() ? 0.0 : v.AsFloat());
      return true;
  }
  return false;
}

ojson Objeto(const LinhaTitulo& titulo, const std::vector<TDeDadosParaJSON>& mapa) {
  ojson objeto = ojson::object();
  for (const TDeDadosParaJSON& item : mapa) {
    ojson valor;
    // ordered_json keeps the order of insertion, so the map's order becomes the order in the body;
    // plain json would sort the members by name.
    if (Converte(item, titulo, valor)) objeto[item.NomeColunaAPI] = std::move(valor);
  }
  return objeto;
}

}  // namespace

// The lambda runs on the first call and the vector then lasts for the whole run, so the reference
// can be kept. Columns are matched without regard to case, but member names go into the JSON
// exactly as spelled here. An entry with an empty column holds its place by sending its default,
// "" for tpString.
const std::vector<TDeDadosParaJSON>& MapaBoleto() {
  static const std::vector<TDeDadosParaJSON> mapa = [] {
    std::vector<TDeDadosParaJSON> m = {
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", T::tpString},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", T::tpString},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", T::tpString},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco", T::tpString},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ", T::tpString},
        {"EMAIL_FINANCEIRO", "SacadoEmail", T::tpString},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", T::tpString},
        {"BAIRRO", "SacadoEnderecoBairro", T::tpString},
        {"CEP", "SacadoEnderecoCep", T::tpString},
        {"CIDADE", "SacadoEnderecoCidade", T::tpString},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", T::tpString},
        {"ENDERECO", "SacadoEnderecoLogradouro", T::tpString},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
        {"UF", "SacadoEnderecoUf", T::tpString},
        {"NOME_CLIENTE", "SacadoNome", T::tpString},
        {"SacadoTelefone", "SacadoTelefone", T::tpString},
        {"SacadoCelular", "SacadoCelular", T::tpString},
        {"DATA_EMISSAO", "TituloDataEmissao", T::tpString},
        {"DATA_VENCIMENTO", "TituloDataVencimento", T::tpString},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero", T::tpString},
        {"NUMERO_TITULO", "TituloNumeroDocumento", T::tpString},
        {"VALOR", "TituloValor", T::tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite", T::tpString},
        {"TituloDocEspecie", "TituloDocEspecie", T::tpString},
        {"", "TituloCodDesconto", T::tpString},
        {"DATA_DESCONTO", "TituloDataDesconto", T::tpString},
        {"DESCONTO", "TituloValorDescontoTaxa", T::tpString},
    };
    for (const char* membro :
         {"TituloCodDesconto2", "TituloDataDesconto2", "TituloValorDescontoTaxa2",
          "TituloCodigoJuros", "TituloDataJuros", "TituloValorJuros"})
      m.push_back({"", membro, T::tpString});
    m.push_back({"TituloCodigoMulta", "TituloCodigoMulta", T::tpString});
    m.push_back({"TituloDataMulta", "TituloDataMulta", T::tpString});
    m.push_back({"MULTA", "TituloValorMultaTaxa", T::tpString});
    m.push_back({"CODIGO_PROTESTO", "titulocodprotesto", T::tpString});
    m.push_back({"DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString});
    for (const char* membro :
         {"TituloCodBaixaDevolucao", "TituloPrazoBaixa", "TituloSacadorAvalista",
          "TituloSacadorAvalistaEndereco", "TituloSacadorAvalistaCidade",
          "TituloSacadorAvalistaCEP", "TituloSacadorAvalistaUF", "TituloInscricaoSacadorAvalista",
          "TituloEmissaoBoleto", "TituloCategoria", "TituloPostagemBoleto",
          "TituloCodEmissaoBloqueto", "TituloOutrosAcrescimos", "TituloInformacoesAdicionais",
          "TituloInstrucoes", "TituloParcela", "TituloVariacaoCarteira", "TituloCodigoReferencia",
          "TituloTipoCobranca"})
      m.push_back({"", membro, T::tpString});
    m.push_back({"hibrido", "hibrido", T::tpBoolean});
    return m;
  }();
  return mapa;
}

const std::vector<TDeDadosParaJSON>& MapaImpressao() {
  static const std::vector<TDeDadosParaJSON> mapa = {
      {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger}};
  return mapa;
}

// The first match wins if two columns differ in case alone. The pointer leads into Colunas and is
// invalid once that vector grows or is destroyed.
const Variant* LinhaTitulo::Campo(const std::string& nome) const {
  for (const auto& [coluna, valor] : Colunas)
    if (MesmoNome(coluna, nome)) return &valor;
  return nullptr;
}

std::string LinhaTitulo::Texto(const std::string& nome) const {
  const Variant* v = Campo(nome);
  return v == nullptr ? std::string() : TextoColuna(*v);
}

double LinhaTitulo::Numero(const std::string& nome) const {
  const Variant* v = Campo(nome);
  return v == nullptr || v->IsNullOrEmpty() ? 0.0 : v->AsFloat();
}

std::vector<LinhaTitulo> LinhasTitulos(data::DataSet& titulos) {
  std::vector<LinhaTitulo> linhas;
  for (titulos.First(); !titulos.Eof(); titulos.Next()) {
    LinhaTitulo& linha = linhas.emplace_back();
    for (int i = 0; i < titulos.FieldCount(); ++i) {
      const data::Field& campo = titulos.Fields(i);
      Variant valor = campo.Value();
      // Forcing a double keeps a whole amount such as 100 from being taken for an integer by
      // Fracionario, and a date value lets TextoColuna use its date formats. Nulls stay as they
      // are, so a missing amount can still be told from 0.
      if (!valor.IsNullOrEmpty()) {
        switch (campo.DataType()) {
          case data::FieldType::Float:
          case data::FieldType::Currency:
          case data::FieldType::BCD:
          case data::FieldType::FMTBcd:
            valor = Variant(valor.AsFloat());
            break;
          case data::FieldType::Date:
          case data::FieldType::DateTime:
            valor = Variant(valor.AsDateTime());
            break;
          default:
            break;
        }
      }
      linha.Colunas.emplace_back(campo.FieldName(), std::move(valor));
    }
  }
  return linhas;
}

// The accents have to be replaced first, because the mapping turns whatever is still at or above
// 0x80 into a question mark. Working by code point gives one "?" for a character of several bytes.
std::string RemoveAcento(const std::string& texto) {
  return MapCodePoints(SubstituiAcentos(texto),
                       [](char32_t c) { return c < 0x80 ? c : char32_t{U'?'}; });
}

// "Pagar hoje. Sem desconto. Fim" gives "Pagar hoje." and "Sem desconto."; "Fim" has no period and
// is dropped. Line breaks are erased beforehand, so a sentence may span them. A sentence of 75
// characters loses its last five, the period among them.
std::vector<std::string> LinhasMensagemBoleto(const std::string& texto) {
  std::vector<std::string> linhas;
  if (RetiraEspacos(texto).empty()) return linhas;
  std::string resto = texto;
  std::erase(resto, '\r');
  std::erase(resto, '\n');
  while (linhas.size() < 8) {
    const size_t ponto = resto.find('.');
    if (ponto == std::string::npos) break;
    // Without accents every character is one byte, so the cut counts characters.
    linhas.push_back(
        RemoveAcento(RetiraEspacos(std::string_view(resto).substr(0, ponto + 1))).substr(0, 70));
    resto.erase(0, ponto + 1);
  }
  return linhas;
}

std::string MontaJSONBoletos(const std::vector<LinhaTitulo>& titulos,
                             const std::vector<TDeDadosParaJSON>& mapa,
                             const ObservacaoBoleto& observacao) {
  // Starting from an array gives "[]" when there are no titles, where a default value would give
  // null.
  ojson boletos = ojson::array();
  for (const LinhaTitulo& titulo : titulos) {
    ojson objeto = Objeto(titulo, mapa);
    // Calling an empty std::function throws, so a caller without messages gets an empty text,
    // which yields no lines.
    const std::vector<std::string> linhas =
        LinhasMensagemBoleto(observacao ? observacao(titulo) : std::string());
    // The fixed 0 in the name fits because LinhasMensagemBoleto returns at most eight lines; the
    // first becomes TituloMensagem01.
    for (size_t k = 0; k < linhas.size(); ++k)
      if (!linhas[k].empty()) objeto["TituloMensagem0" + std::to_string(k + 1)] = linhas[k];
    boletos.push_back(std::move(objeto));
  }
  return boletos.dump();
}

std::string MontaJSONImpressao(const LinhaTitulo& titulo, const std::vector<TDeDadosParaJSON>& mapa,
                               const std::vector<std::string>& ids) {
  ojson objeto = Objeto(titulo, mapa);
  objeto["Boletos"] = ids;
  return objeto.dump();
}

}  // namespace kapro
