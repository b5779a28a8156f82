#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"

#include <algorithm>
#include <array>

#include "bankfiles/cnab240.h"
#include "bankfiles/texto_remessa.h"
#include "collection/writers/layouts_cnab240.h"
#include "collection/writers/percentual_remessa.h"
#include "collection/writers/remessa400.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "platform/db/oracle_format.h"

namespace kapro {

namespace {

using F = TInterfaceRemessa;

// Every column of qryRemessaCNAB400 the writer reads, by position in kColunas; the generation
// opens only these, and the writer finds each once, before the first row.
// clang-format off
enum Coluna : uint8_t {
    ACEITE_COBRANCA, BAIRRO_CLIENTE, BANCO_CORRESPONDENTE, CARTEIRA_IMPRESSAO, CEP_CLIENTE,
    CIDADE_CLIENTE, CODIGO_BANCO_REMESSA, CODIGO_INSTRUCAO_COBRANCA, CONTA_CORRENTE,
    CPF_CNPJ_AVALISTA, CPF_CNPJ_CLIENTE, DATA_DESCONTO_240, DATA_EMISSAO_240,
    DATA_HORA_REMESSA_240, DATA_MULTA_240, DATA_REMESSA_240, DATA_VENCIMENTO_240,
    DENSIDADE_GRAVACAO, DIAS_PROTESTO, DIGITO_AGENCIA, DIGITO_CONTA_CORRENTE, ENDERECO_CLIENTE,
    IDENTIFICACAO_EMPRESA_COBRANCA, IMPRIME_BOLETO, IMPRIME_SACADOR_AVALISTA, INSCRICAO_EMPRESA,
    INSCRICAO_EMPRESA_SACADOR, MOEDA, NOME_BANCO_REMESSA, NOME_EMPRESA, NOSSO_NUMERO,
    NOSSO_NUMERO_BCOCORRESPONDENTE,
    NUMERO_REMESSA, NUMERO_TITULO, PORCENTAGEM_MORA_DIARIA, PORCENTAGEM_MORA_MES,
    PORCENTAGEM_MULTA, PORCENTAGEM_MULTA_2C, PREFIXO_AGENCIA, RAZAO_SOCIAL_CLIENTE,
    SACADOR_AVALISTA, SEU_NUMERO, TIPO_CNPJ_REMESSA, TIPO_COBRANCA, TIPO_COBRANCA_CARTEIRA,
    TIPO_INSCRICAO_CLIENTE, TIPO_INSCRICAO_EMPRESA, TIPO_INSCRICAO_SACADOR3,
    TIPO_INSCRICAO_SAC_AVAL_240, UF_CLIENTE, VALOR, VALOR_ABATIMENTO,
    VALOR_DESCONTO, VALOR_MORA_DIARIA_133, VALOR_MORA_DIARIA_S_FORMATO, VALOR_MULTA, VALOR_TITULO,
    VERSAO_LEIAUTE_ARQUIVO,
    VERSAO_LEIAUTE_LOTE, A,
    kTotalColunas};
constexpr std::array<std::string_view, kTotalColunas> kNomes = {
    "ACEITE_COBRANCA", "BAIRRO_CLIENTE", "BANCO_CORRESPONDENTE", "CARTEIRA_IMPRESSAO",
    "CEP_CLIENTE", "CIDADE_CLIENTE", "CODIGO_BANCO_REMESSA", "CODIGO_INSTRUCAO_COBRANCA",
    "CONTA_CORRENTE", "CPF_CNPJ_AVALISTA", "CPF_CNPJ_CLIENTE", "DATA_DESCONTO_240",
    "DATA_EMISSAO_240", "DATA_HORA_REMESSA_240", "DATA_MULTA_240", "DATA_REMESSA_240",
    "DATA_VENCIMENTO_240",
    "DENSIDADE_GRAVACAO", "DIAS_PROTESTO", "DIGITO_AGENCIA", "DIGITO_CONTA_CORRENTE",
    "ENDERECO_CLIENTE", "IDENTIFICACAO_EMPRESA_COBRANCA", "IMPRIME_BOLETO",
    "IMPRIME_SACADOR_AVALISTA", "INSCRICAO_EMPRESA", "INSCRICAO_EMPRESA_SACADOR", "MOEDA",
    "NOME_BANCO_REMESSA",
    "NOME_EMPRESA", "NOSSO_NUMERO", "NOSSO_NUMERO_BCOCORRESPONDENTE", "NUMERO_REMESSA",
    "NUMERO_TITULO", "PORCENTAGEM_MORA_DIARIA", "PORCENTAGEM_MORA_MES", "PORCENTAGEM_MULTA",
    "PORCENTAGEM_MULTA_2C", "PREFIXO_AGENCIA", "RAZAO_SOCIAL_CLIENTE", "SACADOR_AVALISTA",
    "SEU_NUMERO", "TIPO_CNPJ_REMESSA", "TIPO_COBRANCA", "TIPO_COBRANCA_CARTEIRA",
    "TIPO_INSCRICAO_CLIENTE", "TIPO_INSCRICAO_EMPRESA", "TIPO_INSCRICAO_SACADOR3",
    "TIPO_INSCRICAO_SAC_AVAL_240", "UF_CLIENTE", "VALOR",
    "VALOR_ABATIMENTO", "VALOR_DESCONTO", "VALOR_MORA_DIARIA_133",
    "VALOR_MORA_DIARIA_S_FORMATO", "VALOR_MULTA", "VALOR_TITULO",
    "VERSAO_LEIAUTE_ARQUIVO", "VERSAO_LEIAUTE_LOTE", "A"};
// clang-format on
static_assert(!kNomes.back().empty(), "a name for every column");
const std::vector<std::string>& kColunas = ColunasRemessaCnab240();

[[maybe_unused]] const bool kDeclarada =
    DeclaraUsoConsulta("ex_gera_remessa_cobranca_cnab240", {kColunas, true, {}});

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

class Escritor {
 public:
  Escritor(TInterfaceRemessa& form, bool sicoob)
      : form_(form), q_(form.qryRemessaCNAB400), sicoob_(sicoob) {
    for (size_t c = 0; c < campos_.size(); ++c) campos_[c] = &q_.FieldByName(kColunas[c]);
  }

  std::vector<std::string> Gera() {
    q_.First();
    banco_ = sicoob_ ? 756 : static_cast<int>(Campo(CODIGO_BANCO_REMESSA).AsInteger());
    codigoBanco_ = sicoob_ ? "756" : Ajusta(CODIGO_BANCO_REMESSA, 3);
    Arquivo240 arquivo(HeaderArquivo(), Comeco(kTrailerArquivo240));
    Lote240& lote = arquivo.NovoLote(HeaderLote(),
                                     Comeco(banco_ == 1 ? kTrailerLote240Brasil : kTrailerLote240));
    Totais totais;
    for (; !q_.Eof(); q_.Next()) {
      AntecipaProxima();
      totais.Soma(Campo(TIPO_COBRANCA_CARTEIRA), Campo(VALOR_TITULO));
      const std::string titulo = Texto(NUMERO_TITULO);
      if (banco_ != 133)
        Percentual(PORCENTAGEM_MORA_DIARIA, VALOR_MORA_DIARIA_S_FORMATO, "mora diária", titulo);
      Percentual(PORCENTAGEM_MULTA, VALOR_MULTA, "multa", titulo);
      lote.AdicionaSegmento(SegmentoP(titulo), titulo);
      lote.AdicionaSegmento(SegmentoQ(titulo), titulo);
      lote.AdicionaSegmento(SegmentoR(), titulo);
    }
    TotaisLote(totais, lote.Trailer());
    return arquivo.Linhas();
  }

 private:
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
  std::string Texto(Coluna coluna) const { return Campo(coluna).AsString(); }
  double Numero(Coluna coluna) const { return Campo(coluna).AsFloat(); }
  // An amount as the query formats it (`formatada`); a picture too narrow for it gives "#" signs,
  // and the refusal then quotes the amount itself (`bruta`).
  std::string Montante(Coluna formatada, Coluna bruta, const RegistroFixo& r,
                       std::string_view campo, const std::string& titulo) const {
    std::string texto = Texto(formatada);
    if (texto.find('#') == std::string::npos) return texto;
    throw ECampoRegistro("Título " + titulo + ": Valor " + FormatFloat("#,##0.00", Numero(bruta)) +
                         " não cabe no campo " + std::string(campo) + " (" +
                         std::to_string(r.Campo(campo).largura) + " posições)");
  }
  // An interest or fine amount without its rate (the title's value is 0) refuses the title.
  void Percentual(Coluna percentual, Coluna montante, std::string_view nome,
                  const std::string& titulo) const {
    if (Campo(percentual).IsNull() && Numero(montante) != 0)
      throw ECampoRegistro(SemPercentual(titulo, nome, Numero(montante)));
  }
  // RetZero of the column to n digits; longer values are refused by the field.
  std::string Ajusta(Coluna coluna, int n) const { return F::RetZero(Texto(coluna), n); }

  RegistroFixo Comeco(const LayoutFixo& layout) const {
    RegistroFixo r(layout);
    r.Set("BANCO", codigoBanco_);
    return r;
  }

  // Character 2 of "01"/"02": the inscription kind in one digit.
  static std::string TipoInscricao(const std::string& tipo) {
    return F::RetZero(tipo.size() >= 2 ? tipo.substr(1, 1) : std::string(), 1);
  }

  // The company as the file names it: Sicoob's writer names the guarantor when the account
  // says so (TIPO_CNPJ_REMESSA "S").
  bool PeloAvalista() const { return sicoob_ && Texto(TIPO_CNPJ_REMESSA) == "S"; }
  std::string TipoInscricaoEmpresa() const {
    return TipoInscricao(Texto(PeloAvalista() ? TIPO_INSCRICAO_SACADOR3 : TIPO_INSCRICAO_EMPRESA));
  }
  std::string InscricaoEmpresa() const {
    return Texto(PeloAvalista() ? INSCRICAO_EMPRESA_SACADOR : INSCRICAO_EMPRESA);
  }
  std::string NomeEmpresa() const {
    return TextoNome(Texto(PeloAvalista() ? SACADOR_AVALISTA : NOME_EMPRESA));
  }

  std::string Convenio() const {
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
  std::string Primeiros(Coluna coluna, size_t n) const {
    return std::string(PrimeirosDe(Texto(coluna), n));
  }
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
        .Set("NOME_BANCO", sicoob_ ? "SICOOB" : TextoNome(Texto(NOME_BANCO_REMESSA)))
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

  // The title's identification at the bank (segment P, 38-57): banks 756, 133 and 001 on the
  // FEBRABAN layout take the first characters their part holds; the others the whole number,
  // refused when longer than the field.
  std::string NossoNumero() const {
    if (banco_ == 756) {
      const std::string modalidade = Numero(TIPO_COBRANCA) == 1 ? "03" : "01";
      return F::RetZero(Maiusculas(Primeiros(NOSSO_NUMERO, 10)), 10) + "01" + modalidade + "4" +
             std::string(5, ' ');
    }
    if (banco_ == 133) return "00000000" + F::RetZero(Maiusculas(Primeiros(NOSSO_NUMERO, 11)), 12);
    if (banco_ == 1 && form_.rgLayout == kLayoutCnab240) {
      return Maiusculas(Primeiros(NOSSO_NUMERO, 17));
    }
    return Maiusculas(Texto(NOSSO_NUMERO));
  }

  // The segments are filled again for each title, every field set anew.
  RegistroFixo& Detalhe(RegistroFixo& r) const {
    r.Limpa();
    r.Set("BANCO", codigoBanco_).Set("MOVIMENTO", Texto(CODIGO_INSTRUCAO_COBRANCA));
    return r;
  }

  RegistroFixo& SegmentoP(const std::string& titulo) {
    RegistroFixo& p = Detalhe(segmentoP_);
    const std::string emissao = Numero(IMPRIME_BOLETO) == 0 ? "1" : "2";
    const double protesto = Numero(DIAS_PROTESTO);
    // Sicoob's writer sends the whole wallet, refused when it does not fit.
    std::string carteira =
        RetiraEspacos(sicoob_ ? Texto(CARTEIRA_IMPRESSAO) : Primeiros(CARTEIRA_IMPRESSAO, 1));
    if (carteira.empty()) carteira = "0";
    const std::string aceite = Maiusculas(Texto(ACEITE_COBRANCA));
    p.Set("CONTA", BlocoDetalhe())
        .Set("NOSSO_NUMERO", NossoNumero())
        .Set("CARTEIRA", carteira)
        .Set("EMISSAO_BOLETO", emissao)
        .Set("DISTRIBUICAO_BOLETO", emissao)
        .Set("NUMERO_DOCUMENTO", Maiusculas(Primeiros(NUMERO_TITULO, 15)))
        .Set("VENCIMENTO", Texto(DATA_VENCIMENTO_240))
        .Set("VALOR", Montante(VALOR, VALOR_TITULO, p, "VALOR", titulo))
        .Set("ACEITE", !aceite.empty() && aceite[0] == 'S' ? "A" : "N")
        .Set("DATA_EMISSAO", Texto(DATA_EMISSAO_240))
        .Set("DATA_JUROS", !sicoob_                           ? Texto(DATA_VENCIMENTO_240)
                           : Numero(PORCENTAGEM_MORA_MES) > 0 ? Texto(DATA_MULTA_240)
                                                              : "00000000")
        .Set("CODIGO_DESCONTO", Numero(VALOR_DESCONTO) > 0 ? "1" : "0")
        .Set("DATA_DESCONTO", Texto(DATA_DESCONTO_240))
        .Set("DESCONTO", Texto(VALOR_DESCONTO))
        .Set("ABATIMENTO", Montante(VALOR_ABATIMENTO, A, p, "ABATIMENTO", titulo))
        .Set("USO_EMPRESA", Maiusculas(Primeiros(SEU_NUMERO, 25)))
        .Set("MOEDA", Texto(MOEDA))
        .Set("USO_LIVRE", banco_ == 133 ? "0" : "");
    if (banco_ == 133) {
      p.Set("CODIGO_JUROS", "1").Set("JUROS", Texto(VALOR_MORA_DIARIA_133));
    } else {
      p.Set("CODIGO_JUROS", Numero(PORCENTAGEM_MORA_DIARIA) > 0 ? "2" : "0")
          .Set("JUROS", Texto(PORCENTAGEM_MORA_MES));
    }
    if (protesto <= 0) {
      p.Set("CODIGO_PROTESTO", "3").Set("PRAZO_PROTESTO", sicoob_ ? Texto(DIAS_PROTESTO) : "00");
    } else {
      p.Set("CODIGO_PROTESTO", banco_ == 133 ? "1" : "2")
          .Set("PRAZO_PROTESTO", Texto(DIAS_PROTESTO));
    }
    return p;
  }

  RegistroFixo& SegmentoQ(const std::string& titulo) {
    if (RetiraEspacos(Texto(ENDERECO_CLIENTE)).empty() || Texto(CEP_CLIENTE).empty()) {
      throw ECampoRegistro("Título " + titulo + ": o sacado " + Texto(RAZAO_SOCIAL_CLIENTE) +
                           " não tem endereço de cobrança nem endereço com CEP.");
    }
    RegistroFixo& q = Detalhe(segmentoQ_);
    q.Set("TIPO_INSCRICAO", TipoInscricao(Texto(TIPO_INSCRICAO_CLIENTE)))
        .Set("INSCRICAO", Texto(CPF_CNPJ_CLIENTE))
        .Set("NOME", TextoNome(Texto(RAZAO_SOCIAL_CLIENTE)))
        .Set("ENDERECO", TextoNome(Texto(ENDERECO_CLIENTE)))
        .Set("BAIRRO", TextoNome(Texto(BAIRRO_CLIENTE)))
        .Set("CEP", Texto(CEP_CLIENTE))
        .Set("CIDADE", TextoNome(Texto(CIDADE_CLIENTE)))
        .Set("UF", TextoNome(Texto(UF_CLIENTE)))
        .Set("BANCO_CORRESPONDENTE", Texto(BANCO_CORRESPONDENTE))
        .Set("NOSSO_NUMERO_CORRESPONDENTE", NossoNumeroCorrespondente());
    const bool avalista = Numero(IMPRIME_SACADOR_AVALISTA) == 1;
    q.Set("TIPO_INSCRICAO_AVALISTA",
          avalista ? TipoInscricao(Texto(TIPO_INSCRICAO_SAC_AVAL_240)) : std::string())
        .Set("INSCRICAO_AVALISTA",
             avalista ? F::RetZero(Texto(CPF_CNPJ_AVALISTA), 15) : std::string())
        .Set("NOME_AVALISTA",
             avalista ? TextoNome(RetiraEspacos(Texto(SACADOR_AVALISTA))) : std::string());
    return q;
  }

  // Sicoob's writer leaves an empty correspondent's number blank.
  std::string NossoNumeroCorrespondente() const {
    const std::string nn = Maiusculas(Primeiros(NOSSO_NUMERO_BCOCORRESPONDENTE, 20));
    return sicoob_ && nn.empty() ? std::string() : F::RetZero(nn, 20);
  }

  RegistroFixo& SegmentoR() {
    RegistroFixo& r = Detalhe(segmentoR_);
    const bool multa = Numero(PORCENTAGEM_MULTA) > 0;
    r.Set("CODIGO_MULTA", multa ? "2" : "0")
        .Set("DATA_MULTA", !sicoob_ ? Texto(DATA_VENCIMENTO_240)
                           : multa  ? Texto(DATA_MULTA_240)
                                    : "00000000")
        .Set("MULTA", Texto(PORCENTAGEM_MULTA_2C));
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
  std::array<const data::Field*, kTotalColunas> campos_;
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
  // The records are already Windows-1252: they go to the file as they are, in one write.
  form.GravaArquivo(ArquivoRegistros(Escritor(form, false).Gera(), 240));
}

void GeraRemessaCobrancaCNAB240Sicoob(TInterfaceRemessa& form) {
  form.GravaArquivo(ArquivoRegistros(Escritor(form, true).Gera(), 240));
}

const std::vector<std::string>& ColunasRemessaCnab240() {
  static const std::vector<std::string> colunas(kNomes.begin(), kNomes.end());
  return colunas;
}

}  // namespace kapro
