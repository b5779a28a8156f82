/*
 * Holds the load list's rules as functions over plain values: reading lines of the weights and
 * return files, freight and credit arithmetic, the state of buttons and panels, and checks on what
 * the user typed. Nothing here opens a file, a query or a window; callers bring the values and act
 * on the result. The line readers cut fields by position and throw ERecusa on a bad one, while the
 * Confere functions return a message, empty when the input is accepted. Those checks stop at the
 * first problem, so their order decides which message is shown.
 */
#include "billing/romaneio/regras_romaneio.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/format_settings.h"
#include "platform/db/oracle_format.h"

namespace kapro::romaneio {

std::string Apara(std::string_view texto) {
  const auto inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string_view::npos) return {};
  const auto fim = texto.find_last_not_of(" \t\r\n");
  return std::string(texto.substr(inicio, fim - inicio + 1));
}

namespace {

// Characters `posicao` (from 1) to `posicao + tamanho - 1`, trimmed; what the line lacks is empty.
std::string Corte(std::string_view linha, int posicao, int tamanho) {
  // A position below 1 would wrap to a huge number here, so the test below must come before any
  // use of it. A field that starts inside the line but runs past its end is cut short: 8
  // characters from position 8 of a 10-character line give 3.
  const size_t de = static_cast<size_t>(posicao - 1);
  if (posicao < 1 || tamanho <= 0 || de >= linha.size()) return {};
  return Apara(linha.substr(de, static_cast<size_t>(tamanho)));
}

// The weights file writes its numbers with a decimal comma.
const FormatSettings& Virgula() {
  static const FormatSettings fs = [] {
    FormatSettings s;
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    return s;
  }();
  return fs;
}

// The return file writes its numbers with a decimal point.
const FormatSettings& Ponto() {
  static const FormatSettings fs = [] {
    FormatSettings s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    return s;
  }();
  return fs;
}

double NumeroCampo(const std::string& texto, const char* campo, const FormatSettings& fs) {
  double valor = 0;
  if (!TryStrToFloat(texto, valor, fs))
    throw ERecusa(std::string("Valor inválido no campo ") + campo + ": \"" + texto + "\"");
  return valor;
}

int InteiroCampo(const std::string& texto, const char* campo) {
  int64_t valor = 0;
  if (!TryStrToInt(texto, valor))
    throw ERecusa(std::string("Valor inválido no campo ") + campo + ": \"" + texto + "\"");
  // The callers pass at most four characters, so the value fits an int.
  return static_cast<int>(valor);
}

// The blanks between the fields of a weights line (first and last position, from 1).
constexpr std::pair<int, int> kSeparadoresPesos[] = {{7, 7},   {16, 16}, {20, 28}, {33, 38},
                                                     {47, 47}, {55, 55}, {59, 62}, {71, 71}};
// The minutes, at positions 74 and 75, end the line.
constexpr size_t kTamanhoLinhaPesos = 75;

double PesoCampo(const std::string& texto, const char* campo) {
  const double peso = NumeroCampo(texto, campo, Virgula());
  if (peso < 0)
    throw ERecusa(std::string("Valor negativo no campo ") + campo + ": \"" + texto + "\"");
  return peso;
}

}  // namespace

CaixaPesada LeLinhaPesos(std::string_view linha) {
  // A line cut short or shifted would put one field's digits into another.
  bool separada = linha.size() >= kTamanhoLinhaPesos;
  // The length is tested first because the loop indexes the line directly; once separada is false
  // no further position is read.
  for (const auto& [de, ate] : kSeparadoresPesos)
    for (int p = de; separada && p <= ate; ++p) separada = linha[static_cast<size_t>(p - 1)] == ' ';
  if (!separada)
    throw ERecusa(
        "Linha sem os separadores dos campos (" + std::to_string(kTamanhoLinhaPesos) +
        " posições, brancos nas posições 7, 16, 20 a 28, 33 a 38, 47, 55, 59 a 62 e 71).");
  CaixaPesada c;
  c.pedido = NumeroCampo(Corte(linha, 1, 6), "pedido", Virgula());
  const std::string caixa1 = Corte(linha, 8, 8), caixa2 = Corte(linha, 17, 3);
  c.codigoProduto = Corte(linha, 29, 4);
  const double produto = NumeroCampo(c.codigoProduto, "produto", Virgula());
  const std::string campoPeso = Corte(linha, 39, 8);
  c.peso = PesoCampo(campoPeso, "peso");
  c.pesoEmbalagem = PesoCampo(Corte(linha, 48, 7), "peso da embalagem");
  c.quantidade = NumeroCampo(Corte(linha, 56, 3), "quantidade", Virgula());
  const std::string ano = Corte(linha, 63, 4), mes = Corte(linha, 67, 2), dia = Corte(linha, 69, 2);
  TDateTime data, hora;
  if (!TryEncodeDate(InteiroCampo(ano, "ano"), InteiroCampo(mes, "mês"), InteiroCampo(dia, "dia"),
                     data) ||
      !TryEncodeTime(InteiroCampo(Corte(linha, 72, 2), "hora"),
                     InteiroCampo(Corte(linha, 74, 2), "minuto"), 0, 0, hora))
    throw ERecusa("Data de produção inválida: " + dia + "/" + mes + "/" + ano);
  // A TDateTime counts days, with the time as the fraction, so adding the two gives date and time
  // together.
  c.dataProducao = TDateTime(data.Value + hora.Value);
  // A box without a number gets one of 11 characters, as long as the 8 plus 3 of a full one.
  // Product 123 with weight 25,340 gives 9, then 0123, then the first six digits of 0025340:
  // 90123002534.
  if (caixa1 == "00000000")
    c.numeroCaixa =
        "9" + FormatFloat("0000", produto) + FormatFloat("0000000", c.peso * 1000).substr(0, 6);
  else
    c.numeroCaixa = caixa1 + caixa2;
  // The padding keeps substr from throwing on a short weight. From 0025,340 the lot takes 0025 and
  // 340, leaving out the comma at index 4.
  const std::string pesoTexto = campoPeso + std::string(8, ' ');
  c.idLote = c.numeroCaixa + "000000000" + c.codigoProduto + pesoTexto.substr(0, 4) +
             Apara(pesoTexto.substr(5, 3)) + "0" + (ano.size() >= 4 ? ano.substr(2, 2) : ano) +
             mes + dia;
  return c;
}

// Order 1234 in folder pesos gives pesos/001234.EXP; an empty folder gives the bare name, with no
// leading slash.
std::string ArquivoPesos(const std::string& pasta, double pedido) {
  std::string base = pasta;
  if (!base.empty() && base.back() != '/') base += '/';
  return base + FormatFloat("000000", pedido) + ".EXP";
}

double BonusKm(const LinhaTabelaFrete& l, double d) {
  return l.faixaKmInicial < d ? l.valorBonusKm * (d - l.faixaKmInicial) : 0.0;
}

// Due only when a maximum weight is set and the load list exceeds it. It is charged per km beyond
// the start of the range, not per kg: from 100 to 150 km at 0.50 it adds 25.
double BonusPeso(const LinhaTabelaFrete& l, double d) {
  return l.pesoMaximo > 0 && l.pesoMaximo < l.pesoBrutoRomaneio
             ? l.valorBonusKmPeso * (d - l.faixaKmInicial)
             : 0.0;
}

double ValorTotalFrete(const LinhaTabelaFrete& l, double d) {
  return l.valor + BonusKm(l, d) + BonusPeso(l, d);
}

std::string LabelPesoAcima(double pesoMaximo) {
  return "(Acima Peso Combinado " + FormatFloat("#,##0.000", pesoMaximo) + " Kg)";
}

// The capacity is the least weight charged, unless the flag turns that off. At 50 per 1000 kg with
// capacity 12000 and gross weight 10000, the result is 600, or 500 with the flag.
double ValorDescarga(double valorTonelada, double capacidade, double pesoBruto,
                     bool desconsiderarCapacidade) {
  const double peso = capacidade >= pesoBruto && !desconsiderarCapacidade ? capacidade : pesoBruto;
  return valorTonelada / 1000.0 * peso;
}

// Up to the capacity, the orders share the price of a full vehicle by weight: rate 0.10, capacity
// 10000 and total 8000 charge an order of 2000 with 250. Above the capacity each kg pays the plain
// rate, 200 for the same order. The additional expense is added whole, and an order without weight
// pays nothing, not even that.
double FretePedido(double valorFrete, double capacidade, double pesoBrutoPedido,
                   double pesoBrutoTotal, double despesaAdicional) {
  if (pesoBrutoPedido == 0) return 0;
  double frete;
  if (pesoBrutoTotal > capacidade)
    frete = valorFrete * pesoBrutoPedido + despesaAdicional;
  else
    frete = db::RoundHalfAway(
        valorFrete * capacidade / pesoBrutoTotal * pesoBrutoPedido + despesaAdicional, 2);
  // Rounded as the database rounds (half away from zero).
  return db::RoundHalfAway(frete, 2);
}

double RetencaoIcmsFrete(double base, double aliquota) {
  return Arredonda(2, aliquota / 100.0 * base);
}

// Combinations not handled here keep the defaults of BotoesFrete. With automatic calculation,
// modality 0, permission and a closed freight, calculating and changing are off, the columns are
// read-only and the button offers to reopen.
BotoesFrete RegrasBotoesFrete(double calculaAutomatico, double modalidade, bool permissao,
                              bool aberto) {
  BotoesFrete b;
  auto fechar = [&](bool habilitado) {
    b.textoFechar = permissao && !aberto ? "Reabrir Frete" : "Fechar Frete";
    b.fechar = habilitado;
    b.mostraFechar = habilitado;
  };
  if (calculaAutomatico == 1) {
    const bool liberado = modalidade == 0 && permissao && aberto;
    b.calcular = liberado;
    b.alterar = liberado;
    b.colunasSomenteLeitura = modalidade == 0 && permissao && !aberto;
    if (modalidade != 0) {
      fechar(false);
      b.abaFrete = false;
      b.painel = true;
    } else {
      fechar(permissao);
      b.abaFrete = liberado;
      b.painel = liberado;
    }
  } else if (calculaAutomatico == 0 && modalidade == 0) {
    fechar(permissao);
  }
  return b;
}

// Updates p in place, so what a case does not set keeps the caller's value. Later blocks overwrite
// earlier ones, so their order is part of the rule.
void AplicaPainelTabelaFrete(PainelTabelaFrete& p, std::string_view tipoValor,
                             std::string_view tipo, std::string_view fator, bool mudancaPagina) {
  if (tipoValor == "M") {
    p.valor = false;
    p.fator = true;
    if (tipo == "R")
      p.textoFator = "- Fator:" + std::string(fator) + " Peso Real(Bruto) qdo acima da capacidade";
    else if (tipo == "C")
      p.textoFator = "- Fator:" + std::string(fator) + " Capacidade Frota";
  } else if (!mudancaPagina) {
    p.valor = true;
    p.fator = false;
  } else if (tipoValor == "V") {
    p.valor = true;
    p.fator = false;
    p.tipoValor = true;
    p.faixaKm = true;
  } else {
    p.valor = p.tipoValor = p.faixaKm = false;
  }
  p.bonus = tipoValor == "FB";
  if (p.bonus) {
    // Must follow the block above, which without a page change has just set valor to true for this
    // type.
    p.valor = p.tipoValor = false;
  } else if (!mudancaPagina) {
    p.valor = p.tipoValor = true;
  }
  if (!mudancaPagina && tipoValor != "V") p.faixaKm = false;
}

bool JustificativaFreteValida(std::string_view justificativa) {
  return Apara(justificativa).size() >= 15;
}

bool UltrapassouLimiteCredito(bool bloqueioCategoria, bool bloqueioCliente, double valor,
                              double disponivel) {
  return bloqueioCategoria && bloqueioCliente && valor > disponivel;
}

bool UltrapassouLimitePedido(double limite, double valorPedido) {
  return limite > 0 && valorPedido > limite;
}

// Takes valorCliente without valorPendente, since both are added here. With a limit of 1000 and
// 700 in other orders, 300 is left: 250 plus 50 still passes, 250 plus 60 does not. A limit of
// zero or less means no limit.
bool UltrapassouLimiteDia(double limite, double valorOutrosPedidosDia, double valorCliente,
                          double valorPendente) {
  if (limite <= 0) return false;
  const double resta = limite - valorOutrosPedidosDia;
  return resta <= 0 || resta < valorCliente + valorPendente;
}

double QuantidadePrevista(double quantidadePeso, double pesoLiquido) {
  return std::nearbyint(quantidadePeso / pesoLiquido + 0.4999);
}

std::string ConfereItemFechamento(const ItemFechamento& i, bool consistePesoLiquido) {
  const std::string produto = i.codigoProduto + " - " + i.descricao;
  if (i.quantidadePeso == 0 && !i.cancelado)
    return "Atenção! Informe o Peso para o Produto " + produto;
  if (i.quantidadeExpedido == 0 && !i.cancelado)
    return "Atenção! Informe a Quantidade para o Produto " + produto;
  if (!consistePesoLiquido) return {};
  if (i.pesoLiquido == 0) return "Atenção! Informe o Peso Líquido para o Produto " + produto;
  const double previsto = i.quantidadePeso / i.pesoLiquido;
  // Compares with the unrounded quotient and allows a difference of one. For 4.04, both 4 and 5
  // pass and 3 is refused, with 5 shown as the expected quantity.
  if (std::fabs(i.quantidadeExpedido - previsto) > 1)
    return "Atenção! Quantidade x Peso divergente. Pedido: " + i.numeroPedido + ", Produto " +
           produto + ". Quantidade Prevista " +
           FloatToStr(QuantidadePrevista(i.quantidadePeso, i.pesoLiquido)) +
           " quantidade informada " + FloatToStr(Arredonda(2, i.quantidadeExpedido));
  return {};
}

// The layout decides which fields are read; names not listed here are skipped. Order and product
// must be numbers or the line is refused, an unreadable quantity or weight becomes zero, and an
// empty text becomes Null.
LinhaRemessa LeLinhaRemessa(const std::vector<CampoLayout>& layout, std::string_view linha,
                            int numeroLinha) {
  LinhaRemessa r;
  const std::string onde = " na linha " + std::to_string(numeroLinha) + " do arquivo.";
  for (const CampoLayout& c : layout) {
    const std::string v = Corte(linha, c.posicao, c.tamanho);
    double n = 0;
    if (c.nome == "SEQUENCIAL_PEDIDO") {
      if (!TryStrToFloat(v, n, Ponto())) throw ERecusa("Pedido inválido (\"" + v + "\")" + onde);
      r.sequencialPedido = Variant(n);
      r.pedidoTexto = v;
    } else if (c.nome == "CODIGO_PRODUTO") {
      if (!TryStrToFloat(v, n, Ponto())) throw ERecusa("Produto inválido (\"" + v + "\")" + onde);
      // Passing through a number drops leading zeros, so 00123 becomes 123.
      r.codigoProduto = Variant(FloatToStr(n, Ponto()));
    } else if (c.nome == "QUANTIDADE") {
      r.quantidade = TryStrToFloat(v, n, Ponto()) ? n : 0.0;
    } else if (c.nome == "PESO") {
      r.peso = TryStrToFloat(v, n, Ponto()) ? n : 0.0;
    } else if (c.nome == "CODIGO_BARRA") {
      r.codigoBarras = v.empty() ? Variant::Null() : Variant(v);
    } else if (c.nome == "UNIDADE") {
      r.unidade = v.empty() ? Variant::Null() : Variant(v);
    } else if (c.nome == "CARGA") {
      r.carga = v.empty() ? Variant::Null() : Variant(v);
    } else if (c.nome == "LINHA_ENTREGA") {
      r.linhaEntrega = v.empty() ? Variant::Null() : Variant(v);
    }
  }
  return r;
}

// Compares whole cents and allows one of difference: 10.00 matches 10.01 but not 10.02.
bool ValoresConferem(double a, double b) {
  return std::llabs(std::llround(a * 100.0) - std::llround(b * 100.0)) <= 1;
}

std::string ConferePagamentoFrete(const PagamentoFrete& p) {
  const std::string banco = Apara(p.banco), agencia = Apara(p.agencia), cnpj = Apara(p.cnpjIpef),
                    pix = Apara(p.chavePix);
  if (p.responsavel.IsNullOrEmpty())
    return "É necessário informar o Responsável Pagamento. Por favor, verifique!";
  if (p.tipoPagamento.IsNullOrEmpty())
    return "É necessário informar o Tipo do Pagamento. Por favor, verifique!";
  if (p.valorTotalFrete.IsNullOrEmpty())
    return "É necessário informar o Valor Total do Frete. Por favor, verifique!";
  if (banco.empty() && agencia.empty() && cnpj.empty())
    return "É necessário informar o CNPJ da IPEF. Por favor, verifique!";
  if (!banco.empty() && !agencia.empty() && !cnpj.empty())
    return "Atenção! O Campo \"CNPJ da IPEF\" só deverá ser informado quando os campo \"Banco\" "
           "e \"Agencia\" não forem informados. ";
  // Without a PIX key, either both bank and agency or the CNPJ must be there. The CNPJ in turn
  // demands the key just below, so without a key only bank plus agency gets through.
  if (pix.empty()) {
    if (banco.empty() && cnpj.empty())
      return "É obrigatório informar o Código do Banco. Por favor, verifique!";
    if (agencia.empty() && cnpj.empty())
      return "É obrigatório informar a Agência. Por favor, verifique!";
  }
  if (!cnpj.empty() && pix.empty())
    return "Atenção! Quando o campo \"CNPJ da IPEF\" for informado é necessário informar o "
           "campo \"Chave PIX\".";
  if (!cnpj.empty() && !ValidaCNPJ(cnpj)) return "CNPJ Inválido. Por favor, verifique!";
  if (p.valorContrato.IsNullOrEmpty())
    return "É necessário informar o Valor Contrato. Por favor, verifique!";
  if (p.valorContrato.AsFloat() <= 0)
    return "É necessário que o Valor Contrato seja Maior que Zero. Por favor, verifique!";
  return {};
}

// An order with only qtdeCco above zero has its value forced to 0 and gets an informative message.
// With both counts at zero just the value is tested. An empty message means accepted.
ValidacaoPallet ValidaQuantidadePallet(int qtdeCso, int qtdeCco, double valor) {
  ValidacaoPallet v;
  v.valor = valor;
  if (qtdeCso == 0 && qtdeCco > 0) {
    v.valor = 0;
    v.informacao = true;
    v.mensagem =
        "Atenção! Não é permitido informar quantidade de pallets em pedidos que possuam apenas "
        "Produtos Carne com Osso!";
  } else if (valor <= 0) {
    v.mensagem = "Informe um valor maior que zero!";
  }
  return v;
}

std::string DigitosDocumento(std::string_view documento) {
  std::string d;
  for (char c : documento)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// Picks the mask by digit count, 14 for CNPJ and 11 for CPF. Any other length comes back exactly
// as given, so a partly typed document is not altered.
std::string MascaraDocumento(std::string_view documento) {
  std::string d = DigitosDocumento(documento);
  if (d.size() == 14) return FormataCNPJ(d);
  if (d.size() == 11) return FormataCPF(d);
  return std::string(documento);
}

// Equal numbers are accepted, which selects a single load list.
std::string ConfereFaixaRomaneios(double inicial, double final) {
  if (inicial == 0 || final == 0) return "Romaneio inicial e/ou final deve ser maior que ZERO !";
  if (inicial > final) return "Romaneio inicial não pode ser maior que o final !";
  return {};
}

// The comparison is exact, so an empty or lower-case code gets the mask without the space, like
// any code outside the list.
std::string MascaraPlaca(std::string_view uf) {
  static const char* const kUfs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                     "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                     "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  for (const char* u : kUfs)
    if (uf == u) return "lll 9a99";
  return "lll9a99";
}

}  // namespace kapro::romaneio
