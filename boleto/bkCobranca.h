#pragma once
// The boleto model: a title with its beneficiary, payer and guarantor, the title list and the
// collection-file container.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/bkCodigoBarra.h"
#include "core/currency.h"
#include "core/datetime.h"

namespace kapro {

enum TTipoOcorrencia {
  toRemessaRegistrar,
  toRemessaBaixar,
  toRemessaDebitarEmConta,
  toRemessaConcederAbatimento,
  toRemessaCancelarAbatimento,
  toRemessaConcederDesconto,
  toRemessaCancelarDesconto,
  toRemessaAlterarVencimento,
  toRemessaProtestar,
  toRemessaCancelarInstrucaoProtesto,
  toRemessaDispensarJuros,
  toRemessaAlterarNomeEnderecoSacado,
  toRemessaAlterarNumeroControle,
  toRemessaOutrasOcorrencias,
  toRetornoRegistroConfirmado,
  toRetornoRegistroRecusado,
  toRetornoComandoRecusado,
  toRetornoLiquidado,
  toRetornoLiquidadoEmCartorio,
  toRetornoLiquidadoParcialmente,
  toRetornoLiquidadoSaldoRestante,
  toRetornoLiquidadoSemRegistro,
  toRetornoLiquidadoPorConta,
  toRetornoBaixaSolicitada,
  toRetornoBaixado,
  toRetornoBaixadoPorDevolucao,
  toRetornoBaixadoFrancoPagamento,
  toRetornoBaixaPorProtesto,
  toRetornoRecebimentoInstrucaoBaixar,
  toRetornoBaixaOuLiquidacaoEstornada,
  toRetornoTituloEmSer,
  toRetornoRecebimentoInstrucaoConcederAbatimento,
  toRetornoAbatimentoConcedido,
  toRetornoRecebimentoInstrucaoCancelarAbatimento,
  toRetornoAbatimentoCancelado,
  toRetornoRecebimentoInstrucaoConcederDesconto,
  toRetornoDescontoConcedido,
  toRetornoRecebimentoInstrucaoCancelarDesconto,
  toRetornoDescontoCancelado,
  toRetornoRecebimentoInstrucaoAlterarDados,
  toRetornoDadosAlterados,
  toRetornoRecebimentoInstrucaoAlterarVencimento,
  toRetornoVencimentoAlterado,
  toRetornoAlteracaoDadosNovaEntrada,
  toRetornoAlteracaoDadosBaixa,
  toRetornoRecebimentoInstrucaoProtestar,
  toRetornoProtestado,
  toRetornoRecebimentoInstrucaoSustarProtesto,
  toRetornoProtestoSustado,
  toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
  toRetornoDebitoEmConta,
  toRetornoRecebimentoInstrucaoAlterarNomeSacado,
  toRetornoNomeSacadoAlterado,
  toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
  toRetornoEnderecoSacadoAlterado,
  toRetornoEncaminhadoACartorio,
  toRetornoRetiradoDeCartorio,
  toRetornoRecebimentoInstrucaoDispensarJuros,
  toRetornoJurosDispensados,
  toRetornoManutencaoTituloVencido,
  toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
  toRetornoTipoCobrancaAlterado,
  toRetornoDespesasProtesto,
  toRetornoDespesasSustacaoProtesto,
  toRetornoDebitoCustasAntecipadas,
  toRetornoCustasCartorioDistribuidor,
  toRetornoCustasEdital,
  toRetornoProtestoOuSustacaoEstornado,
  toRetornoDebitoTarifas,
  toRetornoAcertoDepositaria,
  toRetornoOutrasOcorrencias
};

enum TEspecieDocumento {
  edAluguel,
  edApoliceSeguro,
  edCheque,
  edContrato,
  edContribuicaoConfederativa,
  edCosseguros,
  edDividaAtivaEstado,
  edDividaAtivaMunicipio,
  edDividaAtivaUniao,
  edDuplicataMercantil,
  edDuplicataMercantialIndicacao,
  edDuplicataRural,
  edDuplicataServico,
  edDuplicataServicoIndicacao,
  edFatura,
  edLetraCambio,
  edMensalidadeEscolar,
  edNotaCreditoComercial,
  edNotaCreditoExportacao,
  edNotaCreditoIndustrial,
  edNotaCreditoRural,
  edNotaDebito,
  edNotaPromissoria,
  edNotaPromissoriaRural,
  edNotaSeguro,
  edOutros,
  edParcelaConsorcio,
  edRecibo,
  edTriplicataMercantil,
  edTriplicataServico,
  edWarrant
};

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

// A text of at most N characters; a longer value is cut.
template <size_t N>
class TextoCurto {
 public:
  TextoCurto() = default;
  TextoCurto(std::string_view v) { *this = v; }
  TextoCurto& operator=(std::string_view v);
  operator const std::string&() const { return valor_; }
  const std::string& str() const { return valor_; }
  bool operator==(const TextoCurto&) const = default;

 private:
  std::string valor_;
};
using TEstado = TextoCurto<2>;
using TCEP = TextoCurto<8>;

struct TbkEndereco {
  std::string Rua, Numero, Complemento, Bairro, Cidade;
  TEstado Estado;
  TCEP CEP;
  std::string EMail;

  void Assign(const TbkEndereco& o) { *this = o; }
};

// The collecting bank of an account, by its three-digit code.
class TbkBanco {
 public:
  const std::string& Codigo() const { return codigo_; }
  // Zero-filled to three digits ("1" reads "001", "1234" reads "234"); "000" clears it.
  void SetCodigo(std::string_view codigo);
  // DigitoModulo11 of the code with weights 2..9; empty when there is no code.
  std::string Digito() const;
  // Raises "O banco %s não está disponível" when no rules are registered for the code.
  std::string Nome() const;

 private:
  std::string codigo_;
};

struct TbkContaBancaria {
  TbkBanco Banco;
  std::string CodigoAgencia, DigitoAgencia, PostoAgencia, NumeroConta, DigitoConta;
  std::string BancoCorrespondente, CodigoAgenciaCorrespondente, DigitoAgenciaCorrespondente,
      NumeroContaCorrespondente, DigitoContaCorrespondente;
  std::string CIP, NomeCliente, TipoConta, UsoBanco, TipoContrato, NumeroContrato, DigitoContrato;
  int ImprimirDigitoBoleto = 0;
  int NossoNumeroRegraPadrao = 0;
  std::string BoletoResponsabilidade;

  // Copies the bank code, branch, account, holder, kind, bank use and contract; the
  // correspondent fields, CIP, the two flags and BoletoResponsabilidade keep their values.
  void Assign(const TbkContaBancaria& o);
};

struct TbkPessoa {
  TTipoInscricao TipoInscricao = tiPessoaFisica;
  std::string NumeroCPFCGC, Nome, EnderecoCedente, RazaoSocial;
  TbkEndereco Endereco;
  TbkContaBancaria ContaBancaria;

  void Assign(const TbkPessoa& o);
};

struct TbkCedente : TbkPessoa {
  std::string CodigoConvenio, IdentificacaoEmpresa, CodigoEmpresaBanco, CodigoCedente,
      DigitoCodigoCedente, LinhaDigitavelRecibPagador;
  bool Cedente7posicoes = false;

  // IdentificacaoEmpresa and CodigoEmpresaBanco keep their values.
  void Assign(const TbkCedente& o);
};

// The PIX provider and receiver of a charge.
struct TConfiguracaoPix {
  std::string ChavePIX, RecebedorNome, RecebedorCEP, RecebedorCidade, RecebedorUF;
  int Ambiente = 0;  // 0 test, 1 production, 2 pre-production
  int TimeOut = 0;   // milliseconds; 0 gives 90 000
  std::string CodigoBanco, ClientID, ClientSecret, ArqChavePrivada, ArqCertificado;
};

// The debtor, dates, amounts and modalities of a PIX charge.
struct TDadosCobrancaPix {
  std::string CompradorDocumento, CompradorNome;
  TDateTime Vencimento;
  int DiasPagarAposVenc = 0;
  Currency ValorOriginal;
  int MultaModaliade = 0;
  Currency MultaValorPerc;
  int JurosModaliade = 0;
  Currency JurosValorPerc;
  int DescontoModaliade = 0;
  Currency DescontoValorPerc;
  int TempoExpiracao = 0;
  int AlterarValor = 0;
};

// PIX charge settings of a title; IdTX and idLocation hold the charge registered before.
struct TEmissaoQrCode : TConfiguracaoPix, TDadosCobrancaPix {
  int Gerar = 0;
  std::string IdTX, idLocation;
};

// The PIX result of a title.
struct TQrCodePIX {
  std::string QrCode, idLocation, IdTX;
};

class TbkTitulo {
 public:
  TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
  std::string OcorrenciaOriginal, MotivoRejeicaoComando;
  std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
  TbkCedente Cedente;
  TbkPessoa Sacado, SacadoAvalista;
  std::string SeuNumero, NossoNumero, NumeroDocumento, Carteira;
  TAceiteDocumento AceiteDocumento = adNao;
  TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
  TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
  TEspecieDocumento EspecieDocumento = edRecibo;
  TDateTime DataProcessamento, DataDocumento, DataVencimento, DataOcorrencia, DataCredito,
      DataAbatimento, DataDesconto, DataMoraJuros, DataProtesto, DataBaixa;
  Currency ValorDocumento, ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorMoraJuros,
      ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos;
  std::vector<std::string> Instrucoes;
  TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
  Currency DescontoAbatimento, ValorCobrado;
  std::string Parcela;
  int TipoIdentificadorBoleto = 4;
  int CobrancaRegistrada = 1;
  std::string DataJuliana, ChaveASBACE;
  int GeraObsevacaoPadraoVariaveis = 0;
  TEmissaoQrCode EmissaoQrCode;
  TQrCodePIX QRCodePix;
  // Today's date for the rules that read it (bank 237 with correspondent 422); tests replace it.
  TDateTime (*Relogio)() = &Date;

  // Copies everything the other title describes; DataJuliana, ChaveASBACE, EmissaoQrCode,
  // QRCodePix and the clock keep their values.
  void Assign(const TbkTitulo& o);

  // The nosso-número check digit by the rules of the beneficiary's bank.
  std::string DigitoNossoNumero() const;
  // The 44-digit bar code and its digitable line. Stores the free field in ChaveASBACE for
  // bank 021, clears it for every other bank. Refuses a due date before 1997-10-07 and a value
  // that does not fit its ten digits.
  TbkCodigoELinha CodigoELinha();
  // The same bar code as a text.
  TbkCobCodBar CodigoBarra();
};

// Titles owned by the list.
class TbkTituloList {
 public:
  // Appends a copy of the title (Assign) and returns its index; the caller keeps its own.
  int Add(const TbkTitulo& titulo);
  // Inserts the title itself; the list owns it from now on.
  void Insert(int index, std::unique_ptr<TbkTitulo> titulo);
  TbkTitulo& GetItem(int index) const;
  TbkTitulo& operator[](int index) const { return GetItem(index); }
  // Puts the title in the slot, destroying the one it replaces.
  void SetItem(int index, std::unique_ptr<TbkTitulo> titulo);
  int IndexOf(const TbkTitulo* titulo) const;
  // Removes and destroys the title; its former index, -1 when absent.
  int Remove(const TbkTitulo* titulo);
  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear() { itens_.clear(); }

 private:
  void Verificar(int index, int limite) const;
  std::vector<std::unique_ptr<TbkTitulo>> itens_;
};

// A collection file: its titles and header data, written as a remittance or read from a return.
class TbkCobranca {
 public:
  std::filesystem::path NomeArquivo;
  int NumeroArquivo = 0;
  TDateTime DataArquivo;
  TLayoutArquivo LayoutArquivo = laCNAB400;
  TTipoMovimento TipoMovimento = tmRetorno;
  TbkTituloList Titulos;

  // Writes NomeArquivo from Titulos through the handler of the first title's bank; true when a
  // file was written (a bank without files answers false and writes nothing).
  bool GerarRemessa();
  // Replaces Titulos with the titles of the return file NomeArquivo; false for a file of fewer
  // than three lines.
  bool LerRetorno();
  // The titles as a text report, one entry per line.
  std::vector<std::string> GerarRelatorio() const;
  std::vector<std::string> Relatorio() const { return GerarRelatorio(); }
};

}  // namespace kapro
