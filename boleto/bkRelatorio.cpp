// The text report of a collection's titles.
#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/format.h"

namespace kapro {
namespace {

// A zero date does not get here: the `data` lambda of BlocoTitulo, the one caller, drops it first.
std::string Data(TDateTime d) {
  return FormatDateTime("dd/mm/yyyy", d);
}

// "#,##0.00" of the amount rounded to cents by the engine's rule.
std::string Valor(Currency v) {
  // The round trip through cents leaves FormatCurr nothing to round by a rule of its own: 1.0050
  // becomes 101 cents, then 1.0100, and prints with 01 after the separator.
  return FormatCurr("#,##0.00", DeCentavos(ParaCentavos(v)));
}

// The result points to a string literal, so it needs no release and stays valid. Each path returns
// a text, which BlocoTitulo relies on when it builds a std::string from it.
const char* TextoOcorrencia(TTipoOcorrencia t) {
  switch (t) {
    case toRemessaRegistrar:
      return "Registrar o título no banco";
    case toRemessaBaixar:
      return "Baixar o título no banco";
    case toRemessaDebitarEmConta:
      return "Debitar em conta";
    case toRemessaConcederAbatimento:
      return "Conceder abatimento";
    case toRemessaCancelarAbatimento:
      return "Cancelar abatimento";
    case toRemessaConcederDesconto:
      return "Conceder desconto";
    case toRemessaCancelarDesconto:
      return "Cancelar desconto";
    case toRemessaAlterarVencimento:
      return "Alterar vencimento";
    case toRemessaProtestar:
      return "Protestar o título";
    case toRemessaCancelarInstrucaoProtesto:
      return "Cancelar instrução de protesto";
    case toRemessaDispensarJuros:
      return "Dispensar juros";
    case toRemessaAlterarNomeEnderecoSacado:
      return "Alterar nome e endereço do sacado";
    case toRemessaOutrasOcorrencias:
      return "Outras ocorrências de remessa";
    case toRetornoRegistroConfirmado:
      return "Registro do título foi confirmado";
    case toRetornoRegistroRecusado:
      return "Registro do título foi recusado";
    case toRetornoComandoRecusado:
      return "Comando recusado";
    case toRetornoLiquidado:
      return "O título foi liquidado";
    case toRetornoBaixado:
      return "O título foi baixado";
    case toRetornoRecebimentoInstrucaoBaixar:
      return "Recebimento de instrução para baixar título";
    case toRetornoBaixaOuLiquidacaoEstornada:
      return "Baixa / liquidação estornada";
    case toRetornoTituloEmSer:
      return "Título em ser";
    // An instruction received and its outcome are separate occurrences with separate texts, here
    // "Recebimento de instrução para conceder abatimento" against "Abatimento concedido". Keep the
    // pairs apart when adding cases.
    case toRetornoRecebimentoInstrucaoConcederAbatimento:
      return "Recebimento de instrução para conceder abatimento";
    case toRetornoAbatimentoConcedido:
      return "Abatimento concedido";
    case toRetornoRecebimentoInstrucaoCancelarAbatimento:
      return "Recebimento de instrução para cancelar abatimento";
    case toRetornoAbatimentoCancelado:
      return "Abatimento cancelado";
    case toRetornoRecebimentoInstrucaoConcederDesconto:
      return "Recebimento de instrução para conceder desconto";
    case toRetornoDescontoConcedido:
      return "Desconto concedido";
    case toRetornoRecebimentoInstrucaoCancelarDesconto:
      return "Recebimento de instrução para cancelar desconto";
    case toRetornoDescontoCancelado:
      return "Desconto cancelado";
    case toRetornoRecebimentoInstrucaoAlterarDados:
      return "Recebimento de instrução para alterar dados";
    case toRetornoDadosAlterados:
      return "Dados alterados";
    case toRetornoRecebimentoInstrucaoAlterarVencimento:
      return "Recebimento de instrução para alterar vencimento";
    case toRetornoVencimentoAlterado:
      return "Vencimento alterado";
    case toRetornoRecebimentoInstrucaoProtestar:
      return "Recebimento de instrução para protestar título";
    case toRetornoProtestado:
      return "Título protestado";
    case toRetornoRecebimentoInstrucaoSustarProtesto:
      return "Recebimento de instrução para sustar protesto";
    case toRetornoProtestoSustado:
      return "Protesto sustado";
    case toRetornoDebitoEmConta:
      return "Debitado em conta";
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
      return "Recebimento de instrução para alterar nome do sacado";
    case toRetornoNomeSacadoAlterado:
      return "Nome do sacado alterado";
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
      return "Recebimento instrução para alterar endereço do sacado";
    case toRetornoEnderecoSacadoAlterado:
      return "Endereço do sacado alterado";
    case toRetornoEncaminhadoACartorio:
      return "Título encaminhado para cartório";
    case toRetornoRetiradoDeCartorio:
      return "Título retirado do cartório";
    case toRetornoRecebimentoInstrucaoDispensarJuros:
      return "Recebimento de instrucão para dispensar juros";
    case toRetornoJurosDispensados:
      return "Juros dispensados";
    case toRetornoManutencaoTituloVencido:
      return "Manutenção de título vencido";
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
      return "Recebimento de instrução para alterar tipo de cobrança";
    case toRetornoTipoCobrancaAlterado:
      return "Tipo de cobrança alterado";
    case toRetornoDespesasProtesto:
      return "Despesas com protesto";
    case toRetornoDespesasSustacaoProtesto:
      return "Despesas com sustação de protesto";
    case toRetornoProtestoOuSustacaoEstornado:
      return "Protesto ou sustação estornado";
    case toRetornoDebitoTarifas:
      return "Débito de tarifas";
    case toRetornoOutrasOcorrencias:
      return "Outra ocorrência de retorno";
    // An enumerator added without a case of its own lands here, so its title is still reported,
    // only without a specific description.
    default:
      return "Outra ocorrência não identificada";
  }
}

// Trimming first makes a value of nothing but blanks, tabs or line breaks count as empty. The
// instruction block of BlocoTitulo depends on this, since its text gains a line break for each
// instruction.
bool Preenchido(std::string_view s) {
  return !Aparar(s).empty();
}

// Appends one to three lines to `l`: the identity line in every case, then the address and the
// bank account when they hold something. BlocoTitulo calls it for both the Cedente and the Sacado,
// under the heading it has just written.
void BlocoPessoa(const TbkPessoa& p, std::vector<std::string>& l) {
  switch (p.TipoInscricao) {
    case tiPessoaFisica:
      // The "!" of the mask aligns the number to the right: "12345678901" prints as
      // "123.456.789-01", and the nine characters "345678901" as "  3.456.789-01", with blanks in
      // the free places.
      l.push_back(" Nome / CPF      : " + p.Nome + " / " +
                  AplicarMascara("!###\\.###\\.###\\-##;0; ", p.NumeroCPFCGC));
      break;
    case tiPessoaJuridica:
      // Fourteen places, also filled from the right: "12345678000195" gives "12.345.678/0001-95".
      l.push_back(" Nome / CNPJ     : " + p.Nome + " / " +
                  AplicarMascara("!##\\.###\\.###\\/####\\-##;0; ", p.NumeroCPFCGC));
      break;
    default:
      // With any other kind of registration the length is not known, so the number is printed as
      // it is stored, with no mask.
      l.push_back(" Nome / Inscrição: " + p.Nome + " / " + p.NumeroCPFCGC);
  }
  const TbkEndereco& e = p.Endereco;
  // The parts are joined before the test, so a single filled one is enough to print the line. The
  // separators are then written around the empty parts too.
  if (Preenchido(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.str() +
                 e.CEP.str())) {
    l.push_back(" Endereço        : " + e.Rua + " " + e.Numero + " " + e.Complemento + " - " +
                e.Bairro + " - " + e.Cidade + " - " + e.Estado.str() + " - " +
                AplicarMascara("#####\\-##;0; ", e.CEP.str()));
  }
  const TbkContaBancaria& c = p.ContaBancaria;
  // The bank code decides for the whole line: an agency or account number without it is not
  // reported.
  if (Preenchido(c.Banco.Codigo())) {
    l.push_back(" Banco/Ag./Conta : " + c.Banco.Codigo() + "-" + c.Banco.Digito() + " - " +
                c.Banco.Nome() + " / " + std::string(Aparar(c.CodigoAgencia)) + " / " +
                std::string(Aparar(c.NumeroConta)) + "-" + std::string(Aparar(c.DigitoConta)));
  }
}

// Appends the block of one title to `l`, opening with an empty line and closing with a dashed
// rule, so blocks can follow each other with nothing between them. The three lambdas below leave
// out a label whose value is missing; lines pushed directly carry their own condition or appear in
// every block.
void BlocoTitulo(const TbkTitulo& t, std::vector<std::string>& l) {
  // Only the test trims; the value itself is printed with whatever blanks it has around it.
  const auto texto = [&](const char* rotulo, const std::string& valor) {
    if (Preenchido(valor)) l.push_back(rotulo + valor);
  };
  // A date whose Value is 0 stands for "no date" and gives no line.
  const auto data = [&](const char* rotulo, TDateTime d) {
    if (d.Value != 0) l.push_back(rotulo + Data(d));
  };
  // Zero and negative amounts give no line. An amount that must show even then has to be pushed
  // directly, as the document value is.
  const auto valor = [&](const char* rotulo, Currency v) {
    if (v > Currency()) l.push_back(rotulo + Valor(v));
  };
  l.push_back("");
  l.push_back(std::string("Tipo ocorrência  : ") + TextoOcorrencia(t.TipoOcorrencia));
  texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
  texto("Seu número       : ", t.SeuNumero);
  if (Preenchido(t.NossoNumero)) {
    std::string nn = "Nosso número     : " + t.NossoNumero;
    // The check digit is asked for only when the Cedente's account has ImprimirDigitoBoleto equal
    // to 1; with any other setting the number stands alone.
    if (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1) nn += "-" + t.DigitoNossoNumero();
    l.push_back(nn);
  }
  texto("Carteira         : ", t.Carteira);
  texto("Número documento : ", t.NumeroDocumento);
  data("Data documento   : ", t.DataDocumento);
  data("Data vencimento  : ", t.DataVencimento);
  data("Data ocorrência  : ", t.DataOcorrencia);
  data("Data crédito     : ", t.DataCredito);
  l.push_back("Valor documento  : " + Valor(t.ValorDocumento));
  valor("Despesa cobrança : ", t.ValorDespesaCobranca);
  data("Abatimento até   : ", t.DataAbatimento);
  valor("Valor abatimento : ", t.ValorAbatimento);
  // The date changes what the same amount means. With DataDesconto set, a ValorDesconto of 2.00 is
  // labelled as a discount per day up to that date; without it, as a plain discount of 2.00. A
  // date without an amount prints nothing.
  if (t.ValorDesconto > Currency()) {
    if (t.DataDesconto.Value != 0) {
      data("Desconto até     : ", t.DataDesconto);
      valor("Vr. desconto/dia : ", t.ValorDesconto);
    } else {
      valor("Valor desconto   : ", t.ValorDesconto);
    }
  }
  // Same scheme as the discount: a start date turns ValorMoraJuros into interest per day, and no
  // date leaves it a single amount.
  if (t.ValorMoraJuros > Currency()) {
    if (t.DataMoraJuros.Value != 0) {
      data("Juros a partir de: ", t.DataMoraJuros);
      valor("Valor juros/dia  : ", t.ValorMoraJuros);
    } else {
      valor("Valor mora/juros : ", t.ValorMoraJuros);
    }
  }
  valor("Outros acréscimos: ", t.ValorOutrosCreditos);
  valor("Valor IOF        : ", t.ValorIOF);
  // Only a title with a credit date has a credited amount. The sum is made on the unrounded
  // amounts and rounded once by Valor: 100.00 less 2.50 of charges and 5.00 of abatement plus 1.00
  // of interest gives 93.50. It is pushed directly, so a zero or negative result is shown as well.
  if (t.DataCredito.Value != 0) {
    l.push_back("Valor do crédito : " +
                Valor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                      t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                      t.ValorOutrasDespesas));
  }
  data("Protestar em     : ", t.DataProtesto);
  data("Baixar em        : ", t.DataBaixa);
  l.push_back("CEDENTE");
  BlocoPessoa(t.Cedente, l);
  // Code and digit are tested together, so either one alone prints the line, with the hyphen in
  // place.
  if (Preenchido(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente)) {
    l.push_back(" Código cedente  : " + std::string(Aparar(t.Cedente.CodigoCedente)) + "-" +
                std::string(Aparar(t.Cedente.DigitoCodigoCedente)));
  }
  l.push_back("SACADO");
  BlocoPessoa(t.Sacado, l);
  std::string instrucoes;
  // All instructions become a single entry of the list, with line breaks inside and one at the
  // end. Code that goes through the report cannot take each entry for one printed line.
  for (const std::string& linha : t.Instrucoes) instrucoes += linha + "\r\n";
  if (Preenchido(instrucoes)) {
    l.push_back("<INSTRUÇÕES>     :");
    l.push_back(instrucoes);
  }
  l.push_back("");
  l.push_back(std::string(80, '-'));
}

}  // namespace

// Builds the whole report in memory: the file header between two double rules, then one block for
// each title in the order of Titulos. A collection without titles gives the header alone.
std::vector<std::string> TbkCobranca::GerarRelatorio() const {
  std::vector<std::string> l;
  l.push_back(std::string(80, '='));
  l.push_back("");
  l.push_back("Nome do arquivo  : " + NomeArquivo.string());
  l.push_back("Número do arquivo: " + std::to_string(NumeroArquivo));
  l.push_back("Data do arquivo  : " + DateTimeToStr(DataArquivo));
  // LayoutArquivo is used directly as the index, so the order of these texts has to follow the
  // numeric values of its enumerators.
  static constexpr const char* kLayouts[] = {"CNAB240", "CNAB400", "Outro"};
  l.push_back(std::string("Layout do arquivo: ") + kLayouts[LayoutArquivo]);
  // Indexed by TipoMovimento in the same way: a new kind of movement needs its text at the
  // matching position.
  static constexpr const char* kMovimentos[] = {"Remessa", "Retorno", "Remessa - Teste",
                                                "Retorno - Teste", "Outro"};
  l.push_back(std::string("Tipo de movimento: ") + kMovimentos[TipoMovimento]);
  l.push_back("");
  l.push_back(std::string(80, '='));
  for (int i = 0; i < Titulos.Count(); ++i) BlocoTitulo(Titulos[i], l);
  return l;
}

}  // namespace kapro
