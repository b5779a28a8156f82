#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <future>
#include <optional>

#include "bankfiles/texto_remessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/layouts_cnab240.h"
#include "collection/writers/percentual_remessa.h"
#include "collection/writers/remessa400.h"
#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/oracle_format.h"

namespace kapro {

namespace {

using F = TInterfaceRemessa;

// Every column of the writer query the writer reads, by position in kNomes; the generation
// opens those of the rows (ColunasRemessaCnab240) only, and the writer finds each once, before
// the first row. F_ is column F, the fine's amount.
// clang-format off
enum Coluna : uint8_t {
    ABATIMENTO_TITULO, ACEITE_COBRANCA, BAIRRO_CLIENTE, BANCO_CORRESPONDENTE, CARTEIRA_IMPRESSAO, CEP_CLIENTE,
    CGC_CLIENTE, CIDADE_CLIENTE, CODIGO_BANCO_REMESSA, CODIGO_INSTRUCAO_COBRANCA, CONTA_CORRENTE,
    CPF_CNPJ_AVALISTA, D, DATA_DESCONTO_TITULO, DESCONTO, DATA_EMISSAO_TITULO,
    DATA_HORA_REMESSA_240, DATA_REMESSA_240,
    DENSIDADE_GRAVACAO, DIAS_PROTESTO, DIGITO_AGENCIA, DIGITO_CONTA_CORRENTE, ENDERECO_CLIENTE,
    IDENTIFICACAO_EMPRESA_COBRANCA, IMPRIME_BOLETO, IMPRIME_SACADOR_AVALISTA, INSCRICAO_EMPRESA,
    INSCRICAO_EMPRESA_SACADOR, MOEDA, NOME_BANCO_REMESSA, NOME_EMPRESA, NOSSO_NUMERO,
    NOSSO_NUMERO_BCOCORRESPONDENTE,
    NUMERO_REMESSA, NUMERO_TITULO, F_, FR, M, P, PREFIXO_AGENCIA, RAZAO_SOCIAL_CLIENTE,
    SACADOR_AVALISTA, SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_TITULO_RECEBER, TIPO_CNPJ_REMESSA, TIPO_COBRANCA, TIPO_COBRANCA_CARTEIRA,
    TIPO_INSCRICAO_CLIENTE, TIPO_INSCRICAO_EMPRESA, TIPO_INSCRICAO_SACADOR3,
    TIPO_INSCRICAO_SAC_AVAL_240, UF_CLIENTE,
    VALOR_TITULO, VERSAO_LEIAUTE_ARQUIVO,
    VERSAO_LEIAUTE_LOTE, A, X,
    kTotalColunas};
constexpr std::array<std::string_view, kTotalColunas> kNomes = {
    "ABATIMENTO_TITULO", "ACEITE_COBRANCA", "BAIRRO_CLIENTE", "BANCO_CORRESPONDENTE", "CARTEIRA_IMPRESSAO",
    "CEP_CLIENTE", "CGC_CLIENTE", "CIDADE_CLIENTE", "CODIGO_BANCO_REMESSA",
    "CODIGO_INSTRUCAO_COBRANCA", "CONTA_CORRENTE", "CPF_CNPJ_AVALISTA", "D",
    "DATA_DESCONTO_TITULO", "DESCONTO", "DATA_EMISSAO_TITULO", "DATA_HORA_REMESSA_240", "DATA_REMESSA_240",
    "DENSIDADE_GRAVACAO", "DIAS_PROTESTO", "DIGITO_AGENCIA", "DIGITO_CONTA_CORRENTE",
    "ENDERECO_CLIENTE", "IDENTIFICACAO_EMPRESA_COBRANCA", "IMPRIME_BOLETO",
    "IMPRIME_SACADOR_AVALISTA", "INSCRICAO_EMPRESA", "INSCRICAO_EMPRESA_SACADOR", "MOEDA",
    "NOME_BANCO_REMESSA",
    "NOME_EMPRESA", "NOSSO_NUMERO", "NOSSO_NUMERO_BCOCORRESPONDENTE", "NUMERO_REMESSA",
    "NUMERO_TITULO", "F", "FR", "M", "P", "PREFIXO_AGENCIA", "RAZAO_SOCIAL_CLIENTE", "SACADOR_AVALISTA",
    "SEQUENCIAL_CONTA_CORRENTE", "SEQUENCIAL_TITULO_RECEBER", "TIPO_CNPJ_REMESSA", "TIPO_COBRANCA", "TIPO_COBRANCA_CARTEIRA",
    "TIPO_INSCRICAO_CLIENTE", "TIPO_INSCRICAO_EMPRESA", "TIPO_INSCRICAO_SACADOR3",
    "TIPO_INSCRICAO_SAC_AVAL_240", "UF_CLIENTE",
    "VALOR_TITULO",
    "VERSAO_LEIAUTE_ARQUIVO", "VERSAO_LEIAUTE_LOTE", "A", "X"};
// clang-format on
static_assert(!kNomes.back().empty(), "a name for every column");
// The columns of the remittance, its account, agency, company and bank, the same on every row:
// read once, from the first row of a query of their own.
constexpr std::array kDaRemessa = {ACEITE_COBRANCA,
                                   CODIGO_BANCO_REMESSA,
                                   CONTA_CORRENTE,
                                   CPF_CNPJ_AVALISTA,
                                   DATA_HORA_REMESSA_240,
                                   DATA_REMESSA_240,
                                   DENSIDADE_GRAVACAO,
                                   DIGITO_AGENCIA,
                                   DIGITO_CONTA_CORRENTE,
                                   IDENTIFICACAO_EMPRESA_COBRANCA,
                                   IMPRIME_SACADOR_AVALISTA,
                                   INSCRICAO_EMPRESA,
                                   INSCRICAO_EMPRESA_SACADOR,
                                   MOEDA,
                                   NOME_BANCO_REMESSA,
                                   NOME_EMPRESA,
                                   NUMERO_REMESSA,
                                   PREFIXO_AGENCIA,
                                   SACADOR_AVALISTA,
                                   SEQUENCIAL_CONTA_CORRENTE,
                                   TIPO_CNPJ_REMESSA,
                                   TIPO_INSCRICAO_EMPRESA,
                                   TIPO_INSCRICAO_SACADOR3,
                                   TIPO_INSCRICAO_SAC_AVAL_240,
                                   VERSAO_LEIAUTE_ARQUIVO,
                                   VERSAO_LEIAUTE_LOTE,
                                   X};
constexpr bool DaRemessa(size_t coluna) {
  return std::find(kDaRemessa.begin(), kDaRemessa.end(), coluna) != kDaRemessa.end();
}
// The names of the columns of the rows (`daRemessa` false) or of the remittance.
std::vector<std::string> Nomes(bool daRemessa) {
  std::vector<std::string> nomes;
  for (size_t c = 0; c < kNomes.size(); ++c)
    if (DaRemessa(c) == daRemessa) nomes.emplace_back(kNomes[c]);
  return nomes;
}

[[maybe_unused]] const bool kDeclarada =
    DeclaraUsoConsulta("ex_gera_remessa_cobranca_cnab240", {ColunasRemessaCnab240(), true, {}});

// The lot totals by kind of collection of the wallet (0 simple, 4 linked, 1 pledged, 2
// discounted): three records per title, and the sum of the titles' amounts in row order, as
// SQL's SUM adds them, laid out as the query's totals were.
class Totais {
 public:
  static constexpr int kSimples = 0, kVinculada = 4, kCaucionada = 1, kDescontada = 2;

  void Soma(const data::Field& tipo, const data::Field& valor) {
    if (tipo.IsNull()) return;
    const double t = tipo.AsFloat();
    for (Total& total : totais_) {
      if (t != total.Tipo) continue;
      ++total.Titulos;
      if (!valor.IsNull()) total.Valor += valor.AsFloat();
      return;
    }
  }
  std::string Quantidade(int tipo) const {
    return Numero(static_cast<double>(De(tipo).Titulos) * 3, "000000");
  }
  std::string Valor(int tipo) const { return Numero(De(tipo).Valor, "000000000000000V00"); }

 private:
  struct Total {
    int Tipo;
    long long Titulos = 0;
    double Valor = 0;
  };
  const Total& De(int tipo) const {
    return *std::find_if(totais_.begin(), totais_.end(),
                         [&](const Total& t) { return t.Tipo == tipo; });
  }
  static std::string Numero(double valor, std::string_view picture) {
    return RetiraEspacos(db::FormatNumberPicture(valor, picture));
  }

  std::array<Total, 4> totais_ = {{{kSimples}, {kVinculada}, {kCaucionada}, {kDescontada}}};
};

// The rows of a long remittance from one of its instructions on (`Desde`), read whole on a
// connection of its own while the writer walks the rows before it: where the database gives one
// (a SQLite file) and outside a transaction of the caller's, whose rows it would not see. The
// connection gets the database's routines, which the query calls.
class Continuacao {
 public:
  // Opening the connection, registering the routines and preparing the query cost about as much
  // as reading 3,000 rows.
  static constexpr int64_t kMinimo = 6000;
  // The share of the rows the writer's own query gives: the rest must be read by the time the
  // writer reaches them.
  static constexpr double kParteInicial = 0.58;

  static std::unique_ptr<Continuacao> Inicia(const data::Query& q) {
    db::Connection& conn = q.CheckedConnection();
    if (!q.UniDirectional || conn.InTransaction()) return nullptr;
    auto abre = conn.ReaderOpener();
    if (!abre) return nullptr;
    const Variant remessa = q.ParamByName("SEQUENCIAL_REMESSA").Value();
    const int64_t instrucoes =
        conn.SelectValue(
                "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :R",
                {remessa})
            .AsInteger();
    if (instrucoes < kMinimo) return nullptr;
    const Variant desde = conn.SelectValue(
        "SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM KAPRO_FIN.INSTRUCAO_TITULO "
        "WHERE SEQUENCIAL_REMESSA = :R ORDER BY SEQUENCIAL_INSTRUCAO_RECEBER LIMIT 1 OFFSET :N",
        {remessa, Variant(static_cast<int64_t>(static_cast<double>(instrucoes) * kParteInicial))});
    if (desde.IsNullOrEmpty()) return nullptr;
    auto c = std::make_unique<Continuacao>();
    c->Desde = desde.AsFloat();
    c->leitura_ = std::async(
        std::launch::async,
        [abre = std::move(abre), sql = SqlRemessaCNAB400Desde(q.FieldNames()), remessa,
         banco = q.ParamByName("CODIGO_BANCO").Value(), desde]() -> std::unique_ptr<Lidas> {
          auto lidas = std::make_unique<Lidas>(abre());
          database::RegisterDatabase(*lidas->Conn);
          lidas->Q.SQL.SetText(sql);
          lidas->Q.ParamByName("SEQUENCIAL_REMESSA").SetValue(remessa);
          lidas->Q.ParamByName("CODIGO_BANCO").SetValue(banco);
          lidas->Q.ParamByName("DESDE_INSTRUCAO").SetValue(desde);
          lidas->Q.Open();
          return lidas;
        });
    return c;
  }

  double Desde = 0;

  // The rows read, once they are; null where they could not be (the connection or the query
  // failed): the writer's query then gives them.
  data::Query* Linhas() {
    if (leitura_.valid()) {
      try {
        lidas_ = leitura_.get();
      } catch (const std::exception&) {
        // read by the writer's query
      }
    }
    return lidas_ ? &lidas_->Q : nullptr;
  }

 private:
  struct Lidas {
    explicit Lidas(std::unique_ptr<db::Connection> conn) : Conn(std::move(conn)), Q(Conn.get()) {}
    std::unique_ptr<db::Connection> Conn;
    data::Query Q;
  };
  std::unique_ptr<Lidas> lidas_;
  std::future<std::unique_ptr<Lidas>> leitura_;
};

// The records are written as the rows are read, each into the file's chunk as it is filled,
// with the values read in place from the row; one lot, numbered 1.
class Escritor {
 public:
  Escritor(TInterfaceRemessa& form, bool sicoob)
      : form_(form), q_(form.qryRemessaCNAB400), remessa_(q_.Connection()), sicoob_(sicoob) {
    static const std::vector<std::string> daRemessa = Nomes(true);
    remessa_.SQL.SetText(SqlRemessaCNAB400(daRemessa) + "\nLIMIT 1");
    for (const char* parametro : {"SEQUENCIAL_REMESSA", "CODIGO_BANCO"})
      remessa_.ParamByName(parametro).SetValue(q_.ParamByName(parametro).Value());
    remessa_.Open();
    for (size_t c = 0; c < campos_.size(); ++c)
      if (DaRemessa(c)) campos_[c] = &remessa_.FieldByName(kNomes[c]);
    Le(q_);
  }

  void Gera() {
    q_.First();
    banco_ = sicoob_ ? 756 : static_cast<int>(Campo(CODIGO_BANCO_REMESSA).AsInteger());
    codigoBanco_ = sicoob_ ? "756" : Ajusta(CODIGO_BANCO_REMESSA, 3);
    // Each chunk is checked (widths and control characters) and written on the file's thread;
    // synced when the generation puts it (Grava).
    StreamedFile arquivo(
        form_.nome_arquivo,
        [anteriores = size_t{0}](std::string_view bloco) mutable {
          static constexpr int kLargura[] = {240};
          anteriores = VerificarArquivo(bloco, kLargura, anteriores);
        },
        static_cast<bool>(form_.Grava));
    std::string& bytes = arquivo.Chunk();
    Acrescenta(bytes, HeaderArquivo(), {});
    RegistroFixo header = HeaderLote();
    header.Set("LOTE", kLote);
    Acrescenta(bytes, header, {});
    Totais totais;
    long long segmentos = 0;
    const auto titulos = [&](data::Query& q, const data::Field* instrucao, double ate) {
      // The rows are stepped and read on the query's thread while these records are written.
      const data::ReadAheadScope antecipada(q);
      for (; !q.Eof() && !(instrucao && instrucao->AsFloat() >= ate); q.Next()) {
        AntecipaProxima();
        totais.Soma(Campo(TIPO_COBRANCA_CARTEIRA), Campo(VALOR_TITULO));
        titulo_ = Texto(NUMERO_TITULO);
        Encargos();
        Segmento(bytes, SegmentoP(), ++segmentos);
        Segmento(bytes, SegmentoQ(), ++segmentos);
        Segmento(bytes, SegmentoR(), ++segmentos);
        arquivo.Flush();
      }
    };
    const std::unique_ptr<Continuacao> continuacao = Continuacao::Inicia(q_);
    if (!continuacao) {
      titulos(q_, nullptr, 0);
    } else {
      titulos(q_, &q_.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER"), continuacao->Desde);
      data::Query* resto = continuacao->Linhas();
      if (resto != nullptr) {
        // The rest's walk is followed as the writer's query's is.
        resto->AfterScroll = q_.AfterScroll;
        resto->First();
        Le(*resto);
      }
      titulos(resto ? *resto : q_, nullptr, 0);
    }
    RegistroFixo trailer = Comeco(banco_ == 1 ? kTrailerLote240Brasil : kTrailerLote240);
    trailer.Set("LOTE", kLote).Set("QTDE_REGISTROS_LOTE", std::to_string(segmentos + 2));
    TotaisLote(totais, trailer);
    Acrescenta(bytes, trailer, {});
    RegistroFixo final = Comeco(kTrailerArquivo240);
    final.Set("QTDE_LOTES", kLote).Set("QTDE_REGISTROS", std::to_string(segmentos + 4));
    Acrescenta(bytes, final, {});
    form_.GravaArquivo(arquivo);
  }

 private:
  static constexpr std::string_view kLote = "1";

  // The columns of the rows from the query `q`.
  void Le(const data::Query& q) {
    for (size_t c = 0; c < campos_.size(); ++c)
      if (!DaRemessa(c)) campos_[c] = &q.FieldByName(kNomes[c]);
  }

  static void Acrescenta(std::string& bytes, const RegistroFixo& r, std::string_view titulo) {
    r.MontaEm(bytes, titulo);
    bytes += "\r\n";
  }
  void Segmento(std::string& bytes, RegistroFixo& r, long long numero) const {
    char digitos[24];
    const char* fim = std::to_chars(std::begin(digitos), std::end(digitos), numero).ptr;
    r.Set("LOTE", kLote)
        .Set("NUMERO_REGISTRO", std::string_view(digitos, static_cast<size_t>(fim - digitos)));
    Acrescenta(bytes, r, titulo_);
  }

  // Asks the processor for the values the writer reads of the next row while this one is
  // written: a row holds every column of the query, and its values are far apart in memory.
  // (A forward-only query has no next row to look at.)
  void AntecipaProxima() const {
    if (q_.UniDirectional) return;
    const data::Record* proxima = q_.VisibleRecord(q_.CurrentPosition() + 1);
    if (proxima == nullptr) return;
    for (const data::Field* campo : campos_) __builtin_prefetch(&proxima->values[campo->Index()]);
  }
  const data::Field& Campo(Coluna coluna) const { return *campos_[coluna]; }
  // The column's text ("" for Null), read in place: valid until the row changes or the same
  // column of a value that is not a text is read again.
  std::string_view Texto(Coluna coluna) const {
    const Variant& v = Campo(coluna).Value();
    if (const std::string* texto = v.StringIf()) return *texto;
    std::string& texto = textos_[coluna];
    if (v.Type() == VarType::Integer) {
      char digitos[24];
      const char* fim = std::to_chars(std::begin(digitos), std::end(digitos), v.AsInteger()).ptr;
      texto.assign(digitos, static_cast<size_t>(fim - digitos));
      escritos_[coluna] = false;
    } else if (v.Type() != VarType::Double || !escritos_[coluna] ||
               v.AsFloat() != numeros_[coluna]) {
      // A number repeated from the row before keeps its text.
      texto = v.AsString();
      escritos_[coluna] = v.Type() == VarType::Double;
      if (escritos_[coluna]) numeros_[coluna] = v.AsFloat();
    }
    return texto;
  }
  double Numero(Coluna coluna) const {
    const std::string* texto = Campo(coluna).Value().StringIf();
    if (texto == nullptr) return Campo(coluna).AsFloat();
    // Rates and flags mostly repeat from row to row: a column's last text is read once.
    Lido& lido = lidos_[coluna];
    if (lido.Lido && lido.Texto == *texto) return lido.Valor;
    lido.Valor = Campo(coluna).AsFloat();
    lido.Texto = *texto;
    lido.Lido = true;
    return lido.Valor;
  }
  // The column upper-cased, or folded and upper-cased (free text), in its own buffer.
  std::string_view Maiusculo(Coluna coluna) const {
    return MaiusculasEm(Texto(coluna), convertidos_[coluna]);
  }
  std::string_view Nome(Coluna coluna) const {
    return TextoNomeEm(Texto(coluna), convertidos_[coluna]);
  }
  // An amount as the query's columns VALOR and VALOR_ABATIMENTO formatted it (`texto`); a
  // picture too narrow for it gives "#" signs, and the refusal then quotes the amount itself
  // (`bruta`).
  std::string_view Montante(std::string_view texto, Coluna bruta, const RegistroFixo& r,
                            std::string_view campo) const {
    if (texto.find('#') == std::string_view::npos) return texto;
    throw ECampoRegistro("Título " + std::string(titulo_) + ": Valor " +
                         FormatFloat("#,##0.00", Numero(bruta)) + " não cabe no campo " +
                         std::string(campo) + " (" + std::to_string(r.Campo(campo).largura) +
                         " posições)");
  }
  // An amount of the row in `saida`, as TO_CHAR(valor, picture) writes it, trimmed, where the
  // values are formatted (X = 0); else as the number's own text. "" for Null.
  std::string_view Formatado(Coluna coluna, std::string_view picture, std::string& saida) const {
    if (Campo(coluna).IsNull()) return {};
    if (!formatados_) return saida = db::NumberToText(Numero(coluna));
    saida = db::FormatNumberPicture(Numero(coluna), picture);
    return Aparada(saida);
  }
  // The title's value (VALOR): its own column's value where the values are not formatted.
  std::string_view Valor() {
    if (!formatados_) return Texto(VALOR_TITULO);
    return Formatado(VALOR_TITULO, "00000000000V00", valor_);
  }
  // The discount (VALOR_DESCONTO): the title's value times its rate over 100, formatted where
  // the values are; "" for a title without a value.
  std::string_view Desconto() {
    if (Campo(VALOR_TITULO).IsNull()) return {};
    const double desconto = Numero(VALOR_TITULO) * Numero(DESCONTO) / 100;
    if (!formatados_) return valorDesconto_ = Variant(desconto).AsString();
    valorDesconto_ = db::FormatNumberPicture(desconto, "FM00000000000V00");
    return Aparada(valorDesconto_);
  }
  // The rebate (VALOR_ABATIMENTO): the title's own, formatted, for bank 604.
  std::string_view Abatimento() {
    if (Numero(CODIGO_BANCO_REMESSA) != 604) return Formatado(A, "FM00000000000V00", abatimento_);
    if (Campo(ABATIMENTO_TITULO).IsNull()) return {};
    return abatimento_ = db::FormatNumberPicture(Numero(ABATIMENTO_TITULO), "FM00000000000V00");
  }
  // The row's interest and fine as the query's formatted columns gave them, from the base
  // values P (the daily interest rate), M (its amount), F (the fine amount) and FR (the fine rate),
  // each read once: the same pictures and roundings, Null where they are Null. An interest or fine
  // amount without its rate (the title's value is 0) refuses the title.
  void Encargos() {
    formatados_ = Numero(X) == 0;
    const double banco = Numero(CODIGO_BANCO_REMESSA);
    moraDiaria_.reset();
    moraMes_.reset();
    if (banco_ == 133) {
      juros133_ = Campo(M).IsNull() ? std::string()
                                    : db::FormatNumberPicture(Numero(M), "FM0000000000000V00");
    } else if (Campo(P).IsNull()) {
      const double montante = Campo(M).IsNull() ? 0
                              : formatados_     ? Numero(M)
                                                : db::RoundHalfAway(Numero(M), 2);
      if (montante != 0)
        throw ECampoRegistro(SemPercentual(std::string(titulo_), "mora diária", montante));
    } else {
      const double taxa = Numero(P);
      moraDiaria_ = banco == 756  ? db::NumberToText(db::RoundHalfAway(taxa, 2))
                    : formatados_ ? db::FormatNumberPicture(taxa, "FM00000000000V00")
                                  : db::NumberToText(taxa);
      moraMes_ = std::string(Aparada(
          banco == 756 ? db::FormatNumberPicture(db::RoundHalfAway(taxa, 2) * 30, "00000000000V00")
          : banco == 1 || formatados_
              ? db::FormatNumberPicture(db::RoundHalfAway(taxa * 30, 2), "FM0000000000000V00")
              : db::FormatNumberPicture(taxa * 30, "00000000000V00")));
    }
    multa_.reset();
    if (Campo(FR).IsNull()) {
      // The fine's amount (F) as the query's VALOR_MULTA rounds it.
      const double montante = Campo(F_).IsNull() ? 0 : db::RoundHalfAway(Numero(F_), 2);
      if (montante != 0)
        throw ECampoRegistro(SemPercentual(std::string(titulo_), "multa", montante));
      multa2c_.clear();
    } else {
      multa_ = db::RoundHalfAway(Numero(FR), 2);
      multa2c_ = Aparada(db::FormatNumberPicture(Numero(FR), "FM0000000000000V00"));
    }
  }
  // A rate's text read as a number, as the query's column was read: Null is 0.
  static double NumeroDe(const std::optional<std::string>& texto) {
    return texto ? Variant(*texto).AsFloat() : 0;
  }
  // A date of the row `dias` after it as TO_CHAR(date, 'DDMMYYYY') writes it, into `saida`; ""
  // for Null.
  std::string_view Data(Coluna coluna, std::string& saida, double dias = 0) const {
    const Variant& v = Campo(coluna).Value();
    if (v.IsNullOrEmpty()) return {};
    const TDateTime data = v.AsDateTime() + dias;
    const DateParts d = DecodeDate(data);
    if (d.Year < 0 || d.Year > 9999) return saida = db::FormatDatePicture(data, "DDMMYYYY");
    saida.resize(8);
    for (const auto& [inicio, valor] :
         {std::pair{0, d.Day}, {2, d.Month}, {4, d.Year / 100}, {6, d.Year % 100}}) {
      saida[static_cast<size_t>(inicio)] = static_cast<char>('0' + valor / 10);
      saida[static_cast<size_t>(inicio) + 1] = static_cast<char>('0' + valor % 10);
    }
    return saida;
  }
  // A whole number of the row as TO_CHAR(n, 'FM0...0') of `largura` zeros writes it, appended
  // to `saida`; nothing for Null.
  void Zerado(Coluna coluna, int largura, std::string& saida) const {
    const Variant& v = Campo(coluna).Value();
    if (v.IsNullOrEmpty()) return;
    if (v.Type() == VarType::Integer && v.AsInteger() >= 0) {
      char digitos[24];
      const char* fim = std::to_chars(std::begin(digitos), std::end(digitos), v.AsInteger()).ptr;
      const auto n = static_cast<int>(fim - digitos);
      if (n <= largura) {
        saida.append(static_cast<size_t>(largura - n), '0').append(digitos, static_cast<size_t>(n));
        return;
      }
    }
    saida +=
        db::FormatNumberPicture(v.AsFloat(), "FM" + std::string(static_cast<size_t>(largura), '0'));
  }
  // The company's use (segment P, 196-220): the account's key in 10 digits and the title's in
  // 15.
  std::string_view SeuNumero() {
    seuNumero_.clear();
    Zerado(SEQUENCIAL_CONTA_CORRENTE, 10, seuNumero_);
    Zerado(SEQUENCIAL_TITULO_RECEBER, 15, seuNumero_);
    return MaiusculasEm(seuNumero_, convertidos_[SEQUENCIAL_TITULO_RECEBER]);
  }
  // The payer's tax number without its points, dashes, slashes and blanks, then without "CPF".
  std::string_view Inscricao() {
    std::string& digitos = convertidos_[CGC_CLIENTE];
    digitos.clear();
    for (const char c : Texto(CGC_CLIENTE)) {
      if (c != '.' && c != '-' && c != '/' && c != ' ') digitos += c;
    }
    size_t escritos = 0;
    for (size_t i = 0; i < digitos.size();) {
      if (digitos.compare(i, 3, "CPF") == 0) {
        i += 3;
      } else {
        digitos[escritos++] = digitos[i++];
      }
    }
    digitos.resize(escritos);
    return digitos;
  }

  // RetZero of the column to n digits; longer values are refused by the field.
  std::string Ajusta(Coluna coluna, int n) const { return F::RetZero(Texto(coluna), n); }

  RegistroFixo Comeco(const LayoutFixo& layout) const {
    RegistroFixo r(layout);
    r.Set("BANCO", codigoBanco_);
    return r;
  }

  // Character 2 of "01"/"02": the inscription kind in one digit.
  static std::string_view TipoInscricao(std::string_view tipo) {
    return tipo.size() >= 2 ? tipo.substr(1, 1) : std::string_view("0");
  }

  // The company as the file names it: Sicoob's writer names the guarantor when the account
  // says so (TIPO_CNPJ_REMESSA "S").
  bool PeloAvalista() const { return sicoob_ && Texto(TIPO_CNPJ_REMESSA) == "S"; }
  std::string_view TipoInscricaoEmpresa() const {
    return TipoInscricao(Texto(PeloAvalista() ? TIPO_INSCRICAO_SACADOR3 : TIPO_INSCRICAO_EMPRESA));
  }
  std::string_view InscricaoEmpresa() const {
    return Texto(PeloAvalista() ? INSCRICAO_EMPRESA_SACADOR : INSCRICAO_EMPRESA);
  }
  std::string_view NomeEmpresa() const {
    return Nome(PeloAvalista() ? SACADOR_AVALISTA : NOME_EMPRESA);
  }

  std::string_view Convenio() const {
    if (banco_ == 341 || banco_ == 756) return {};
    return Texto(IDENTIFICACAO_EMPRESA_COBRANCA);
  }

  // The 20-character account block; `fecho` closes it. Agency, account and their digits are cut
  // to their parts; the company's identification is refused when longer than the block.
  std::string BlocoConta(const char* fecho) const {
    if (form_.rgLayout == kLayoutCnab400 && !sicoob_) {
      const std::string identificacao = Ajusta(IDENTIFICACAO_EMPRESA_COBRANCA, 20);
      if (identificacao.size() > 20) {
        throw ECampoRegistro("Campo IDENTIFICACAO_EMPRESA_COBRANCA: valor \"" + identificacao +
                             "\" não cabe em 20 posições");
      }
      return identificacao;
    }
    if (banco_ == 341) {
      return "0" + Parte(PREFIXO_AGENCIA, 4) + " 0000000" + Parte(CONTA_CORRENTE, 5) + " " + fecho;
    }
    return Parte(PREFIXO_AGENCIA, 5) + F::RetSpace(Maiusculas(Primeiros(DIGITO_AGENCIA, 1)), 1) +
           Parte(CONTA_CORRENTE, 12) + F::RetSpace(Primeiros(DIGITO_CONTA_CORRENTE, 1), 1) + fecho;
  }
  // The account block of the lot header and the P segments: the remittance's account, the same
  // on every row.
  const std::string& BlocoDetalhe() const {
    if (blocoDetalhe_.empty()) blocoDetalhe_ = BlocoConta(" ");
    return blocoDetalhe_;
  }
  // The first n characters of the column.
  std::string_view Primeiros(Coluna coluna, size_t n) const { return Utf8Prefix(Texto(coluna), n); }
  // A number of the account block: its first n characters, zero-filled to n.
  std::string Parte(Coluna coluna, size_t n) const {
    return F::RetZero(Primeiros(coluna, n), static_cast<int>(n));
  }

  RegistroFixo HeaderArquivo() const {
    RegistroFixo h = Comeco(kHeaderArquivo240);
    h.Set("TIPO_INSCRICAO", TipoInscricaoEmpresa())
        .Set("INSCRICAO", InscricaoEmpresa())
        .Set("CONVENIO", Convenio())
        .Set("CONTA", BlocoConta("0"))
        .Set("NOME_EMPRESA", NomeEmpresa())
        .Set("NOME_BANCO", sicoob_ ? "SICOOB" : Nome(NOME_BANCO_REMESSA))
        .Set("DATA_HORA_GERACAO", Texto(DATA_HORA_REMESSA_240))
        .Set("NUMERO_REMESSA", Texto(NUMERO_REMESSA))
        .Set("VERSAO_LAYOUT", sicoob_ ? "081" : Texto(VERSAO_LEIAUTE_ARQUIVO))
        .Set("DENSIDADE", sicoob_ ? "00000" : Texto(DENSIDADE_GRAVACAO));
    h.Set("RESERVADO", banco_ == 341 ? std::string(54, ' ') + "000" : std::string());
    return h;
  }

  RegistroFixo HeaderLote() const {
    RegistroFixo h(kHeaderLote240);
    h.Set("BANCO", codigoBanco_)
        .Set("USO_BANCO", banco_ == 341 ? "00" : "")
        .Set("VERSAO_LAYOUT_LOTE", sicoob_ ? "040" : Texto(VERSAO_LEIAUTE_LOTE))
        .Set("TIPO_INSCRICAO", TipoInscricaoEmpresa())
        .Set("INSCRICAO", InscricaoEmpresa())
        .Set("CONVENIO", Convenio())
        .Set("CONTA", BlocoDetalhe())
        .Set("NOME_EMPRESA", NomeEmpresa())
        .Set("NUMERO_REMESSA", Texto(NUMERO_REMESSA))
        .Set("DATA_GRAVACAO", Texto(DATA_REMESSA_240));
    return h;
  }

  // The title's identification at the bank (segment P, 38-57), in nossoNumero_: banks 756, 133
  // and 001 on the FEBRABAN layout take the first characters their part holds; the others the
  // whole number, refused when longer than the field.
  std::string_view NossoNumero() {
    const std::string_view nn = Maiusculo(NOSSO_NUMERO);
    const auto primeiros = [&](size_t n) { return Utf8Prefix(nn, n); };
    if (banco_ == 756) {
      const std::string_view parte = primeiros(10);
      nossoNumero_.assign(10 - parte.size(), '0').append(parte).append("01");
      nossoNumero_.append(Numero(TIPO_COBRANCA) == 1 ? "03" : "01").append("4     ");
      return nossoNumero_;
    }
    if (banco_ == 133) {
      const std::string_view parte = primeiros(11);
      nossoNumero_.assign(20 - parte.size(), '0').append(parte);
      return nossoNumero_;
    }
    if (banco_ == 1 && form_.rgLayout == kLayoutCnab240) return primeiros(17);
    return nn;
  }

  // The segments are filled again for each title, every field set anew.
  RegistroFixo& Detalhe(RegistroFixo& r) const {
    r.Limpa();
    r.Set("BANCO", codigoBanco_).Set("MOVIMENTO", Texto(CODIGO_INSTRUCAO_COBRANCA));
    return r;
  }

  RegistroFixo& SegmentoP() {
    RegistroFixo& p = Detalhe(segmentoP_);
    const std::string_view emissao = Numero(IMPRIME_BOLETO) == 0 ? "1" : "2";
    const double protesto = Numero(DIAS_PROTESTO);
    // Sicoob's writer sends the whole wallet, refused when it does not fit.
    std::string_view carteira = Texto(CARTEIRA_IMPRESSAO);
    carteira = Aparada(sicoob_ ? carteira : Primeiros(CARTEIRA_IMPRESSAO, 1));
    if (carteira.empty()) carteira = "0";
    const std::string_view aceite = Maiusculo(ACEITE_COBRANCA);
    const std::string_view desconto = Desconto();
    p.Set("CONTA", BlocoDetalhe())
        .Set("NOSSO_NUMERO", NossoNumero())
        .Set("CARTEIRA", carteira)
        .Set("EMISSAO_BOLETO", emissao)
        .Set("DISTRIBUICAO_BOLETO", emissao)
        .Set("NUMERO_DOCUMENTO", Maiusculas(Primeiros(NUMERO_TITULO, 15)))
        .Set("VENCIMENTO", Data(D, vencimento_))
        .Set("VALOR", Montante(Valor(), VALOR_TITULO, p, "VALOR"))
        .Set("ACEITE", !aceite.empty() && aceite[0] == 'S' ? "A" : "N")
        .Set("DATA_EMISSAO", Data(DATA_EMISSAO_TITULO, emissao_))
        .Set("DATA_JUROS", !sicoob_                 ? Data(D, vencimento_)
                           : NumeroDe(moraMes_) > 0 ? Data(D, seguinte_, 1)
                                                    : "00000000")
        .Set("CODIGO_DESCONTO",
             !desconto.empty() && Variant(std::string(desconto)).AsFloat() > 0 ? "1" : "0")
        .Set("DATA_DESCONTO", Campo(DATA_DESCONTO_TITULO).IsNull()
                                  ? "00000000"
                                  : Data(DATA_DESCONTO_TITULO, desconto_))
        .Set("DESCONTO", desconto)
        .Set("ABATIMENTO", Montante(Abatimento(), A, p, "ABATIMENTO"))
        .Set("USO_EMPRESA", SeuNumero())
        .Set("MOEDA", Texto(MOEDA))
        .Set("USO_LIVRE", banco_ == 133 ? "0" : "");
    if (banco_ == 133) {
      p.Set("CODIGO_JUROS", "1").Set("JUROS", juros133_);
    } else {
      p.Set("CODIGO_JUROS", NumeroDe(moraDiaria_) > 0 ? "2" : "0")
          .Set("JUROS", moraMes_ ? std::string_view(*moraMes_) : std::string_view());
    }
    if (protesto <= 0) {
      p.Set("CODIGO_PROTESTO", "3").Set("PRAZO_PROTESTO", sicoob_ ? Texto(DIAS_PROTESTO) : "00");
    } else {
      p.Set("CODIGO_PROTESTO", banco_ == 133 ? "1" : "2")
          .Set("PRAZO_PROTESTO", Texto(DIAS_PROTESTO));
    }
    return p;
  }

  RegistroFixo& SegmentoQ() {
    if (Aparada(Texto(ENDERECO_CLIENTE)).empty() || Texto(CEP_CLIENTE).empty()) {
      throw ECampoRegistro("Título " + std::string(titulo_) + ": o sacado " +
                           std::string(Texto(RAZAO_SOCIAL_CLIENTE)) +
                           " não tem endereço de cobrança nem endereço com CEP.");
    }
    RegistroFixo& q = Detalhe(segmentoQ_);
    q.Set("TIPO_INSCRICAO", TipoInscricao(Texto(TIPO_INSCRICAO_CLIENTE)))
        .Set("INSCRICAO", Inscricao())
        .Set("NOME", Nome(RAZAO_SOCIAL_CLIENTE))
        .Set("ENDERECO", Nome(ENDERECO_CLIENTE))
        .Set("BAIRRO", Nome(BAIRRO_CLIENTE))
        .Set("CEP", Texto(CEP_CLIENTE))
        .Set("CIDADE", Nome(CIDADE_CLIENTE))
        .Set("UF", Nome(UF_CLIENTE))
        .Set("BANCO_CORRESPONDENTE", Texto(BANCO_CORRESPONDENTE))
        .Set("NOSSO_NUMERO_CORRESPONDENTE", NossoNumeroCorrespondente());
    if (Numero(IMPRIME_SACADOR_AVALISTA) == 1) {
      q.Set("TIPO_INSCRICAO_AVALISTA", TipoInscricao(Texto(TIPO_INSCRICAO_SAC_AVAL_240)))
          .Set("INSCRICAO_AVALISTA", F::RetZero(Texto(CPF_CNPJ_AVALISTA), 15))
          .Set("NOME_AVALISTA",
               TextoNomeEm(Aparada(Texto(SACADOR_AVALISTA)), convertidos_[SACADOR_AVALISTA]));
    } else {
      q.Set("TIPO_INSCRICAO_AVALISTA", {}).Set("INSCRICAO_AVALISTA", {}).Set("NOME_AVALISTA", {});
    }
    return q;
  }

  // Sicoob's writer leaves an empty correspondent's number blank.
  std::string_view NossoNumeroCorrespondente() {
    const std::string_view nn = Utf8Prefix(Maiusculo(NOSSO_NUMERO_BCOCORRESPONDENTE), 20);
    if (sicoob_ && nn.empty()) return {};
    if (nn.size() >= 20) return nn;
    correspondente_.assign(20 - nn.size(), '0').append(nn);
    return correspondente_;
  }

  RegistroFixo& SegmentoR() {
    RegistroFixo& r = Detalhe(segmentoR_);
    const bool multa = multa_.value_or(0) > 0;
    r.Set("CODIGO_MULTA", multa ? "2" : "0")
        .Set("DATA_MULTA", !sicoob_ ? Data(D, vencimento_)
                           : multa  ? Data(D, seguinte_, 1)
                                    : "00000000")
        .Set("MULTA", multa2c_);
    return r;
  }

  void TotaisLote(const Totais& totais, RegistroFixo& trailer) const {
    if (banco_ == 1) return;
    trailer.Set("QTDE_SIMPLES", totais.Quantidade(Totais::kSimples))
        .Set("VALOR_SIMPLES", totais.Valor(Totais::kSimples))
        .Set("QTDE_VINCULADA", totais.Quantidade(Totais::kVinculada))
        .Set("VALOR_VINCULADA", totais.Valor(Totais::kVinculada));
    // Bank 341 leaves the pledged and discounted totals at zero.
    const bool zerados = banco_ == 341;
    trailer.Set("QTDE_CAUCIONADA", zerados ? "" : totais.Quantidade(Totais::kCaucionada))
        .Set("VALOR_CAUCIONADA", zerados ? "" : totais.Valor(Totais::kCaucionada))
        .Set("QTDE_DESCONTADA", zerados ? "" : totais.Quantidade(Totais::kDescontada))
        .Set("VALOR_DESCONTADA", zerados ? "" : totais.Valor(Totais::kDescontada));
  }

  TInterfaceRemessa& form_;
  data::Query& q_;
  // The first row's values of the remittance's columns.
  data::Query remessa_;
  std::array<const data::Field*, kTotalColunas> campos_;
  // Texts of the row's values that are not texts, and values converted, by column.
  mutable std::array<std::string, kTotalColunas> textos_, convertidos_;
  // The number whose text textos_ holds, where escritos_ says it holds one.
  mutable std::array<double, kTotalColunas> numeros_{};
  mutable std::array<bool, kTotalColunas> escritos_{};
  // The last text of each column read as a number, and its value.
  struct Lido {
    std::string Texto;
    double Valor = 0;
    bool Lido = false;
  };
  mutable std::array<Lido, kTotalColunas> lidos_;
  std::string titulo_, nossoNumero_, correspondente_, seuNumero_, valor_, valorDesconto_,
      abatimento_;
  // Whether the row's amounts are formatted (X = 0).
  bool formatados_ = true;
  std::string vencimento_, seguinte_, emissao_, desconto_;
  // The row's interest and fine (Encargos).
  std::optional<std::string> moraDiaria_, moraMes_;
  std::optional<double> multa_;
  std::string juros133_, multa2c_;
  RegistroFixo segmentoP_{kSegmentoP240}, segmentoQ_{kSegmentoQ240}, segmentoR_{kSegmentoR240};
  mutable std::string blocoDetalhe_;
  const bool sicoob_;
  int banco_ = 0;
  std::string codigoBanco_;
};

}  // namespace

void GeraRemessaCobrancaCNAB240(TInterfaceRemessa& form) {
  if (form.rgLayout != kLayoutCnab240 && form.rgLayout != kLayoutCnab400) {
    form.ExibeMensagem("Layout não disponível para o Banco informado.", TtipoMensagem::erro);
    return;
  }
  Escritor(form, false).Gera();
}

void GeraRemessaCobrancaCNAB240Sicoob(TInterfaceRemessa& form) {
  Escritor(form, true).Gera();
}

const std::vector<std::string>& ColunasRemessaCnab240() {
  static const std::vector<std::string> colunas = Nomes(false);
  return colunas;
}

}  // namespace kapro
