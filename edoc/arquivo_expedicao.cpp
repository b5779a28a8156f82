/*
 * Writes a shipment's data to a temporary file in the customer's layout and sends it to the
 * customer's addresses. The layout's fields become the columns of a query on a view, each aliased
 * with its title, and the writers then read that title back as the field name to decide how a
 * value is formatted. Delimited and fixed-width text, JSON and CSV each have their own writer or
 * branch, and all fetch a field's format by its position. CampoAtual is kept up to date along the
 * way so that a failure can be reported with the field that caused it.
 */
#include "edoc/arquivo_expedicao.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>

#include "boleto/bkTexto.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/U_eDoc.h"
#include "edoc/texto_edoc.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro::edoc {

namespace {

namespace fs = std::filesystem;

// Decides which of two routes a value takes in the writers: these types go through the numeric
// format, while all others, dates included, are handled as text.
bool Numerica(const data::Field& f) {
  switch (f.DataType()) {
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::LargeInt:
    case data::FieldType::Float:
    case data::FieldType::Currency:
    case data::FieldType::BCD:
    case data::FieldType::FMTBcd:
      return true;
    default:
      return false;
  }
}

bool ComecaCom(const std::string& texto, std::string_view prefixo) {
  return texto.starts_with(prefixo);
}

// The title is compared in capitals, so "Hora Saida" and "HORA" both count, and the word may stand
// anywhere in it.
bool TemHora(const std::string& titulo) {
  return MaiusculasAscii(titulo).find("HORA") != std::string::npos;
}

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. The cast keeps the
// test independent of whether char is signed.
bool Continuacao(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters of a UTF-8 text.
int Caracteres(const std::string& texto) {
  return static_cast<int>(
      std::count_if(texto.begin(), texto.end(), [](char c) { return !Continuacao(c); }));
}

// The first `n` characters of the text, blanks added on the left (`esquerda`) or the right up to
// `n`; nothing for n of 0, as the database's LPAD and RPAD give.
std::string Ajusta(const std::string& texto, int n, bool esquerda) {
  if (n <= 0) return {};
  // Walks whole characters so that a cut never splits one: "São" is 4 bytes but 3 characters, and
  // with n of 2 the loop stops at byte 3, giving "Sã".
  size_t fim = 0;
  int tomados = 0;
  while (fim < texto.size() && tomados < n) {
    ++fim;
    while (fim < texto.size() && Continuacao(texto[fim])) ++fim;
    ++tomados;
  }
  // The loop stops at n characters at the latest, so the count of blanks cannot be negative.
  const std::string brancos(static_cast<size_t>(n - tomados), ' ');
  return esquerda ? brancos + texto.substr(0, fim) : texto.substr(0, fim) + brancos;
}

// No row, a null and an empty value all come back as an empty string, so callers cannot tell them
// apart.
std::string TextoDe(db::Connection& conn, const std::string& sql,
                    const std::vector<Variant>& valores) {
  const Variant v = conn.SelectValue(sql, valores);
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The file opened for writing, replacing what it held; a failure raises.
std::ofstream Cria(const std::string& arquivo) {
  // Binary mode keeps the "\r\n" written by the callers as it is; text mode on Windows would add a
  // second "\r".
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  if (!out) throw Exception("Não foi possível criar o arquivo \"" + arquivo + "\".");
  return out;
}

void Escreve(std::ofstream& out, const std::string& texto, const std::string& arquivo) {
  out << texto;
  // Flushing at each write makes a full disk show up here, while CampoAtual still names the last
  // field handled, and not silently when the stream closes.
  out.flush();
  if (!out) throw Exception("Não foi possível gravar o arquivo \"" + arquivo + "\".");
}

// Gives the text quoted and escaped as a JSON string. Bytes from 0x80 up pass unchanged, which
// leaves UTF-8 characters intact.
std::string TextoJson(const std::string& texto) {
  std::string r = "\"";
  for (const char c : texto) {
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
          r += hex;
        } else {
          r += c;
        }
    }
  }
  return r + "\"";
}

// to_chars ignores the locale, so the decimal sign is a point as JSON requires, and it gives the
// shortest text that reads back as the same number: 0.1 gives "0.1".
std::string NumeroJson(double valor) {
  char texto[64];
  const auto fim = std::to_chars(texto, texto + sizeof texto, valor);
  return std::string(texto, fim.ptr);
}

}  // namespace

// The database does the formatting with a point as decimal sign, and the comma is put back only if
// the layout's format had one. Format "990,00" with 12.5 goes as "FM990.00", returns "12.50" and
// ends as "12,50". A null counts as 0. The padding to the model's width is trimmed off again, so
// what remains of that step is the cut to that width.
std::string formatarNumeroLayout(db::Connection& conn, const std::string& formato,
                                 const Variant& valor) {
  const std::string modelo = SubstituiTexto(SubstituiTexto(formato, ",", "."), "FM", "");
  std::string texto = Trim(Ajusta(
      TextoDe(conn, "SELECT TO_CHAR(:V, :M) FROM DUAL",
              {Variant(valor.IsNullOrEmpty() ? 0.0 : valor.AsFloat()), Variant("FM" + modelo)}),
      Caracteres(modelo), true));
  if (formato.find(',') != std::string::npos) texto = SubstituiTexto(texto, ".", ",");
  return texto;
}

// The text must be a full day and time in the order of the mask, or the database raises an error.
// A time of 14:30:00 with format "HH24:MI" gives "14:30"; an empty text is a null to Oracle and
// gives an empty result.
std::string formatarHoraLayout(db::Connection& conn, const std::string& valor,
                               const std::string& formato) {
  return TextoDe(conn, "SELECT TO_CHAR(TO_DATE(:T, 'DD/MM/YYYY HH24:MI:SS'), :F) FROM DUAL",
                 {Variant(valor), Variant(SubstituiTexto(formato, ",", "."))});
}

// Only the length of the format counts here, as the width of the column: "XXXXX" turns "AB" into
// "AB" plus three blanks, and an empty value into five blanks.
std::string FormataTextoLayout(const std::string& formato, const Variant& valor) {
  const std::string texto = valor.IsNullOrEmpty() ? std::string() : valor.AsString();
  return Ajusta(texto.empty() ? std::string(" ") : texto, Caracteres(formato), false);
}

std::string obterFormatoLayoutArquivo(db::Connection& conn, double idLayout) {
  return TextoDe(conn,
                 " SELECT FORMATO FROM KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE "
                 "ID_LAYOUT_ARQUIVO_EXP_REC = :PARAMETRO",
                 {Variant(idLayout)});
}

// The id breaks ties between fields with the same ORDEM, so the order is stable. FormatoCampo
// counts positions by the same join and ordering; change both together, or fields get each other's
// formats.
void AbreCamposLayout(data::Query& campos, double idLayout) {
  campos.Close();
  campos.SQL.SetText(
      "SELECT C.CAMPO, D.DESCRICAO FROM KAPRO_VEN.LAYOUT_EXP_REC_CAMPOS C JOIN "
      "KAPRO_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP D ON D.CAMPO = C.CAMPO WHERE "
      "C.ID_LAYOUT_ARQUIVO_EXP_REC = :ID ORDER BY C.ORDEM, C.ID_LAYOUT_EXP_REC_CAMPOS");
  campos.ParamByName("ID").SetValue(Variant(idLayout));
  campos.Open();
}

// Finds the field by its 1-based position: the subquery counts the layout's fields up to and
// including each one, and the one whose count equals numero is taken. The third field in order has
// a count of 3. A position beyond the last field gives an empty format.
std::string TArquivoLayoutExpedicao::FormatoCampo(double idLayout, int numero) {
  return TextoDe(
      FConn,
      "SELECT C.FORMATO FROM KAPRO_VEN.LAYOUT_EXP_REC_CAMPOS C JOIN "
      "KAPRO_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP D ON D.CAMPO = C.CAMPO WHERE "
      "C.ID_LAYOUT_ARQUIVO_EXP_REC = :ID AND (SELECT COUNT(*) FROM "
      "KAPRO_VEN.LAYOUT_EXP_REC_CAMPOS A JOIN KAPRO_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP B ON "
      "B.CAMPO = A.CAMPO WHERE A.ID_LAYOUT_ARQUIVO_EXP_REC = C.ID_LAYOUT_ARQUIVO_EXP_REC AND "
      "(A.ORDEM < C.ORDEM OR (A.ORDEM = C.ORDEM AND A.ID_LAYOUT_EXP_REC_CAMPOS <= "
      "C.ID_LAYOUT_EXP_REC_CAMPOS))) = :VALOR",
      {Variant(idLayout), Variant(numero)});
}

// A null stays blank only when the format starts with "9", the optional digit; otherwise it is
// formatted as zero, so a null with "000" gives "000".
std::string TArquivoLayoutExpedicao::BrancoOuNumero(const Variant& valor, bool nulo,
                                                    const std::string& formato) {
  if (nulo && ComecaCom(formato, "9")) return " ";
  return formatarNumeroLayout(FConn, formato, nulo ? Variant(0) : valor);
}

// The order of the tests matters: a title such as "Data e Hora" is caught as a date and keeps its
// text, which DataOuMascara formats afterwards, and does not reach the hour conversion. A text
// field whose format starts with "0" or "9" is treated as a number, so "00123" with "99999" gives
// "123".
std::string TArquivoLayoutExpedicao::ValorSimples(const std::string& titulo, const Variant& valor,
                                                  bool nulo, const std::string& formato) {
  const std::string texto = nulo ? std::string() : valor.AsString();
  if (ComecaCom(titulo, "Texto Fixo")) return formato;
  if (ComecaCom(titulo, "Data")) return texto;
  if (TemHora(titulo)) return formatarHoraLayout(FConn, texto, formato);
  if (ComecaCom(formato, "0") || ComecaCom(formato, "9"))
    return formatarNumeroLayout(FConn, formato, Variant(nulo ? 0.0 : valor.AsFloat()));
  return FormataTextoLayout(formato, valor);
}

// Second pass over a text value. Anything that reads as a date takes the layout's format, whatever
// its title. Otherwise a format with a "9" serves as an edit mask if the caller allows it, and
// gets the trailing mask parts only when it has no ";" of its own: "99.999" is applied as
// "99.999;1; ".
std::string TArquivoLayoutExpedicao::DataOuMascara(const std::string& texto,
                                                   const std::string& titulo,
                                                   const std::string& formato, bool mascara) {
  TDateTime data;
  if (TryStrToDate(texto, data)) return FormatDateTime(formato, data);
  if (mascara && formato.find('9') != std::string::npos && !ComecaCom(titulo, "Texto Fixo"))
    return AplicarMascara(formato.find(';') == std::string::npos ? formato + ";1; " : formato,
                          texto);
  return texto;
}

// Text values after the first column of a delimited line, and in type T the first one too. The
// separator inside a fixed text becomes a blank, so it does not open an extra column in types P
// and I. Other values have their commas turned into points.
std::string TArquivoLayoutExpedicao::ValorPosterior(char tipo, const std::string& titulo,
                                                    const Variant& valor,
                                                    const std::string& formato) {
  const std::string texto = valor.IsNullOrEmpty() ? std::string() : valor.AsString();
  if (ComecaCom(titulo, "Texto Fixo")) {
    if (tipo == 'P') return SubstituiTexto(formato, ";", " ");
    if (tipo == 'I') return SubstituiTexto(formato, "|", " ");
    return formato;
  }
  // The two branches differ only in which test comes first, which matters for a title that starts
  // with "Zeros" and also contains "Hora": T gives the format, the others convert the hour.
  if (tipo == 'T') {
    if (ComecaCom(titulo, "Zeros")) return formato;
    if (TemHora(titulo)) return formatarHoraLayout(FConn, texto, formato);
  } else {
    if (TemHora(titulo)) return formatarHoraLayout(FConn, texto, formato);
    if (ComecaCom(titulo, "Zeros")) return formato;
  }
  return SubstituiTexto(texto, ",", ".");
}

// Reads from the dataset's current row to its end without rewinding, and writes one line per row.
void TArquivoLayoutExpedicao::GeraArquivoLayoutExpedicao(data::DataSet& q, const std::string& tipo,
                                                         double idLayout,
                                                         const std::string& arquivo) {
  std::ofstream out = Cria(arquivo);
  const char letra = tipo.size() == 1 ? tipo[0] : '\0';
  const std::string separador = letra == 'P' ? ";" : letra == 'I' ? "|" : letra == 'T' ? "," : "";
  // Fixed width is the one type that may lack a separator. Any other type stops here, with the
  // file already created and empty.
  if (letra != 'F' && separador.empty()) return;
  for (; !q.Eof(); q.Next()) {
    std::string linha;
    for (int i = 0; i < q.FieldCount(); ++i) {
      const data::Field& campo = q.Fields(i);
      const std::string titulo = campo.FieldName();
      // Set before the format is fetched, so an error in the query or the conversion is reported
      // with this field's position and title.
      CampoAtual = std::to_string(i + 1) + " - " + titulo;
      const std::string formato = FormatoCampo(idLayout, i + 1);
      const Variant valor = campo.Value();
      const bool nulo = campo.IsNull(), numero = Numerica(campo);
      if (letra == 'F') {
        // Values are joined without a separator or a trim, since the blanks that
        // FormataTextoLayout adds are what keep the columns in place.
        linha += numero ? BrancoOuNumero(valor, nulo, formato)
                        : DataOuMascara(ValorSimples(titulo, valor, nulo, formato), titulo, formato,
                                        true);
      } else if (letra == 'T') {
        // T separates with a comma, so commas in the later values become points: 12.5 with
        // "990,00" is added as ",12.50". In those columns a null number is written as zero, while
        // the first column may leave it blank.
        if (i == 0)
          linha += Trim(numero ? BrancoOuNumero(valor, nulo, formato)
                               : DataOuMascara(ValorPosterior('T', titulo, valor, formato), titulo,
                                               formato, false));
        else
          linha +=
              Trim("," + SubstituiTexto(
                             numero ? formatarNumeroLayout(
                                          FConn, formato,
                                          Variant(valor.IsNullOrEmpty() ? 0.0 : valor.AsFloat()))
                                    : DataOuMascara(ValorPosterior('T', titulo, valor, formato),
                                                    titulo, formato, false),
                             ",", "."));
      } else if (i == 0) {
        linha += Trim(numero ? BrancoOuNumero(valor, nulo, formato)
                             : DataOuMascara(ValorSimples(titulo, valor, nulo, formato), titulo,
                                             formato, true));
      } else {
        // The separator stands before the outer trim and so survives it: a null number with format
        // "999" gives "; " and then ";", an empty column. Numbers keep their decimal comma here,
        // as it is not the separator.
        linha += Trim(separador +
                      (numero ? BrancoOuNumero(valor, nulo, formato)
                              : Trim(DataOuMascara(ValorPosterior(letra, titulo, valor, formato),
                                                   titulo, formato, true))));
      }
    }
    Escreve(out, linha + "\r\n", arquivo);
  }
}

// Builds one array with an object per row, keyed by the field titles. Numbers skip the layout's
// format, because a padded or comma-separated number would not be valid JSON.
void TArquivoLayoutExpedicao::GeraJson(data::DataSet& q, double idLayout,
                                       const std::string& arquivo) {
  std::string json = "[";
  for (bool primeiro = true; !q.Eof(); q.Next(), primeiro = false) {
    json += primeiro ? "{" : ",{";
    for (int i = 0; i < q.FieldCount(); ++i) {
      const data::Field& campo = q.Fields(i);
      const std::string titulo = campo.FieldName();
      CampoAtual = std::to_string(i + 1) + " - " + titulo;
      const std::string formato = FormatoCampo(idLayout, i + 1);
      std::string valor;
      if (Numerica(campo)) {
        valor = NumeroJson(campo.AsFloat());
      } else {
        // A fixed text has its content in the format itself, so the database value is ignored.
        std::string texto = ComecaCom(titulo, "Texto Fixo") ? formato : campo.AsString();
        TDateTime data;
        if (TryStrToDate(texto, data)) texto = FormatDateTime(formato, data);
        valor = TextoJson(texto);
      }
      json += (i ? "," : "") + TextoJson(titulo) + ":" + valor;
    }
    json += "}";
  }
  // The file is created only once the whole text is ready, so an error in a field leaves no
  // partial JSON behind.
  std::ofstream out = Cria(arquivo);
  Escreve(out, json + "]", arquivo);
}

void TArquivoLayoutExpedicao::GeraCsv(data::DataSet& q, double idLayout,
                                      const std::string& arquivo) {
  std::ofstream out = Cria(arquivo);
  std::string titulos;
  // The heading line uses the field names, which are the layout's titles because the query aliases
  // its columns with them.
  for (int i = 0; i < q.FieldCount(); ++i) titulos += (i ? ";" : "") + q.Fields(i).FieldName();
  Escreve(out, titulos + "\r\n", arquivo);
  for (; !q.Eof(); q.Next()) {
    std::string linha;
    for (int i = 0; i < q.FieldCount(); ++i) {
      const data::Field& campo = q.Fields(i);
      const std::string titulo = campo.FieldName();
      CampoAtual = std::to_string(i + 1) + " - " + titulo;
      const std::string formato = FormatoCampo(idLayout, i + 1);
      // Text is trimmed, so the padding to the format's width does not reach the file; a null
      // number with a "9" format remains a single blank.
      linha +=
          Numerica(campo)
              ? BrancoOuNumero(campo.Value(), campo.IsNull(), formato)
              : Trim(DataOuMascara(ValorSimples(titulo, campo.Value(), campo.IsNull(), formato),
                                   titulo, formato, true));
      // The separator goes between columns only, so a line does not end with ";".
      if (i + 1 < q.FieldCount()) linha += ";";
    }
    Escreve(out, linha + "\r\n", arquivo);
  }
}

namespace {

// The steps of gerarArquivoExpedicao up to its last message; any error leaves them with the
// writer's current field.
void GeraEEnviaArquivo(db::Connection& conn, TExpedicaoManager& manager,
                       TArquivoLayoutExpedicao& escritor, data::DataSet& campos,
                       const std::string& numeroDocumento, double empresa, double idLayout,
                       double idNota, double idEntidade) {
  // The join with the parameters has no condition linking it to the addresses: it serves as a
  // check that the company has a row there, and without one no address is found. DISTINCT removes
  // repeated addresses.
  data::Query emails(&conn);
  emails.SQL.SetText(
      "SELECT DISTINCT E.EMAIL FROM KAPRO_VEN.ENTIDADE_EMAIL E, KAPRO_NFE.PARAMETROS P WHERE "
      "E.ID_ENTIDADE = :ID_ENTIDADE AND E.TIPO_MAIL = 'FA' AND P.CODIGO_EMPRESA = "
      ":CODIGO_EMPRESA ORDER BY E.EMAIL");
  emails.ParamByName("ID_ENTIDADE").SetValue(Variant(idEntidade));
  emails.ParamByName("CODIGO_EMPRESA").SetValue(Variant(empresa));
  emails.Open();
  // Only the view's own columns, each under its title as a quoted name.
  std::set<std::string> colunas;
  {
    // The false condition returns no rows, only the column names, which are kept in capitals for
    // the comparison below.
    data::Query vista(&conn);
    vista.SQL.SetText("SELECT * FROM KAPRO_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC WHERE 1 = 0");
    vista.Open();
    for (int i = 0; i < vista.FieldCount(); ++i)
      colunas.insert(MaiusculasAscii(vista.Fields(i).FieldName()));
  }
  std::string itens;
  for (; !campos.Eof(); campos.Next()) {
    const std::string campo = MaiusculasAscii(Trim(campos.FieldByName("CAMPO").AsString()));
    // Set before the check so that the report names the rejected field. The name is joined into
    // the SQL text and cannot be a bound parameter, so it must be both a column of the view and a
    // plain SQL name.
    escritor.CampoAtual = campo;
    if (!colunas.count(campo) || !db::IsSqlName(campo))
      throw Exception("Campo \"" + campo +
                      "\" do Layout de Arquivo Expedição/Recepção não existe nos dados da "
                      "Expedição!");
    itens += (itens.empty() ? "" : ", ") + campo + " \"" +
             SubstituiTexto(campos.FieldByName("DESCRICAO").AsString(), "\"", "\"\"") + "\"";
  }
  // Cleared so that an error in the steps up to the writer is not blamed on the last field listed.
  escritor.CampoAtual.clear();
  if (itens.empty()) throw Exception("O Layout de Arquivo Expedição/Recepção não possui campos!");
  data::Query dados(&conn);
  // Ordering by the item's lot id gives the file's lines a fixed order from one run to the next.
  dados.SQL.SetText("SELECT " + itens +
                    " FROM KAPRO_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC WHERE ID_NOTA_FISCAL = "
                    ":ID_NOTA_FISCAL ORDER BY ID_ITEM_SAIDA_PRODUTO_LOTE");
  dados.ParamByName("ID_NOTA_FISCAL").SetValue(Variant(idNota));
  dados.Open();
  if (dados.IsEmpty()) {
    manager.Log(
        "Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por "
        "Leitora para envio do Arquivo por E-mail!",
        kCorVermelho);
    manager.ArquivoExpedicao = 0;
    return;
  }
  // Set as soon as there is data and taken back to 0 if no address is found or an error reaches
  // the caller.
  manager.ArquivoExpedicao = 1;
  const std::string base =
      (fs::path(obterDiretorioTemporario()) / ("EXPEDICAO_NF" + numeroDocumento)).string();
  const std::string tipo = obterFormatoLayoutArquivo(conn, idLayout);
  std::string arquivo;
  std::error_code erro;
  if (tipo == "T" || tipo == "P" || tipo == "F" || tipo == "I") {
    arquivo = base + ".txt";
    // The error_code form does not throw, so a file that is not there yet is no problem.
    fs::remove(arquivo, erro);
    escritor.GeraArquivoLayoutExpedicao(dados, tipo, idLayout, arquivo);
  } else if (tipo == "J") {
    arquivo = base + ".json";
    fs::remove(arquivo, erro);
    escritor.GeraJson(dados, idLayout, arquivo);
  } else if (tipo == "E") {
    arquivo = base + ".csv";
    fs::remove(arquivo, erro);
    escritor.GeraCsv(dados, idLayout, arquivo);
  }
  if (!arquivo.empty()) {
    // The same file serves all addresses and is deleted after the last one, so Notificar must be
    // finished with it when it returns. FormatFloat passes the invoice id without decimals.
    for (emails.First(); !emails.Eof(); emails.Next())
      manager.Notificar(arquivo, emails.FieldByName("EMAIL").AsString(), empresa,
                        FormatFloat("0", idNota));
    fs::remove(arquivo, erro);
  }
  // Checked at the end, so a layout fault is reported even for a customer without an address.
  if (emails.IsEmpty()) {
    manager.Log(
        "Este cliente não possui email parametrizado no cadastro de entidade, para o "
        "recebimento do documento " +
            numeroDocumento + "!",
        kCorVermelho);
    manager.ArquivoExpedicao = 0;
  }
}

}  // namespace

void gerarArquivoExpedicao(db::Connection& conn, TExpedicaoManager& manager, data::DataSet& campos,
                           const std::string& numeroDocumento, double empresa, double idLayout,
                           double idNota, double idEntidade) {
  // Declared outside the try so that CampoAtual is still there for the message in the handler.
  TArquivoLayoutExpedicao escritor(conn);
  try {
    GeraEEnviaArquivo(conn, manager, escritor, campos, numeroDocumento, empresa, idLayout, idNota,
                      idEntidade);
  } catch (const std::exception& e) {
    // No error leaves: a layout fault ends this invoice's file, not the caller's run.
    manager.Log(
        "Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout "
        "configurado possui o campo " +
            escritor.CampoAtual + " com problema de formato." +
            " Por favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! " + e.what(),
        kCorVermelho);
    manager.ArquivoExpedicao = 0;
  }
}

}  // namespace kapro::edoc
