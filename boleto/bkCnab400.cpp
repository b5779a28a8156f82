// CNAB 400 remittance and return files of banks 341 and 653, and of bank 104.
#include <array>

#include "boleto/bkArquivosBanco.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

using T = TipoCampo;

// ---- Remittance records shared by both families: trailer.
constexpr CampoFixo kTrailer[] = {
    Entre(1, 1, "registro", T::Constante, "9"),
    Entre(2, 394, "", T::Brancos),
    Entre(395, 400, "sequencia", T::Numero),
};
// Shared because the two families end their files alike; just the record number changes.
constexpr LayoutFixo kLayoutTrailer{"CNAB400 trailer", 400, kTrailer};

// ---- Banks 341 and 653.
constexpr CampoFixo kHeaderItau[] = {
    Entre(1, 11, "registro", T::Constante, "01REMESSA01"),
    Entre(12, 26, "servico", T::Constante, "COBRANCA       "),
    Entre(27, 30, "agencia", T::Numero),
    Entre(31, 32, "zeros1", T::Constante, "00"),
    Entre(33, 37, "conta", T::Numero),
    Entre(38, 38, "digitoConta", T::Texto),
    Entre(39, 46, "", T::Brancos),
    Entre(47, 76, "nomeEmpresa", T::Texto),
    Entre(77, 79, "banco", T::Numero),
    Entre(80, 94, "nomeBanco", T::Texto),
    Entre(95, 100, "dataArquivo", T::Numero),
    Entre(101, 394, "", T::Brancos),
    Entre(395, 400, "sequencia", T::Constante, "000001"),
};
// One layout serves two banks, so the bank's code and name are fields filled at run time, while
// the bank 104 header has its name as a constant. The account has 5 columns here and 11 there.
constexpr LayoutFixo kLayoutHeaderItau{"CNAB400 341/653 header", 400, kHeaderItau};

// The rows cover 1 to 400 without a gap, so a change of width has to be made up by a neighbour.
// Dates have 6 columns and amounts 13, against 8 and 15 in CNAB 240. The names that DetalheRemessa
// sets must exist here and in the bank 104 detail, whatever their width.
constexpr CampoFixo kDetalheItau[] = {
    Entre(1, 1, "registro", T::Constante, "1"),
    Entre(2, 3, "inscricaoCedente", T::Numero),
    Entre(4, 17, "cpfCedente", T::Numero),
    Entre(18, 21, "agencia", T::Numero),
    Entre(22, 23, "zeros1", T::Constante, "00"),
    Entre(24, 28, "conta", T::Numero),
    Entre(29, 29, "digitoConta", T::Texto),
    Entre(30, 37, "", T::Brancos),
    Entre(38, 62, "seuNumero", T::Texto),
    Entre(63, 70, "nossoNumero", T::Numero),
    Entre(71, 83, "", T::Zeros),
    Entre(84, 86, "carteira", T::Numero),
    Entre(87, 107, "", T::Brancos),
    Entre(108, 108, "carteiraCodigo", T::Constante, "I"),
    Entre(109, 110, "comando", T::Numero),
    Entre(111, 120, "numeroDocumento", T::Texto),
    Entre(121, 126, "vencimento", T::Numero),
    Entre(127, 139, "valor", T::Numero),
    Entre(140, 142, "banco", T::Numero),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "especie", T::Numero),
    Entre(150, 150, "aceite", T::Texto),
    Entre(151, 156, "dataDocumento", T::Numero),
    Entre(157, 160, "", T::Brancos),
    Entre(161, 173, "mora", T::Numero),
    Entre(174, 179, "dataDesconto", T::Numero),
    Entre(180, 192, "desconto", T::Numero),
    Entre(193, 205, "iof", T::Numero),
    Entre(206, 218, "abatimento", T::Numero),
    Entre(219, 220, "inscricaoSacado", T::Numero),
    Entre(221, 234, "cpfSacado", T::Numero),
    Entre(235, 264, "nomeSacado", T::Texto),
    Entre(265, 274, "", T::Brancos),
    Entre(275, 314, "endereco", T::Texto),
    Entre(315, 326, "bairro", T::Texto),
    Entre(327, 334, "cep", T::NumeroEsquerda),
    Entre(335, 349, "cidade", T::Texto),
    Entre(350, 351, "estado", T::TextoDireita),
    Entre(352, 394, "", T::Brancos),
    Entre(395, 400, "sequencia", T::Numero),
};
constexpr LayoutFixo kLayoutDetalheItau{"CNAB400 341/653 detail", 400, kDetalheItau};

// Return header of every CNAB 400 family.
constexpr CampoFixo kRetornoHeader[] = {
    Entre(1, 19, "registro", T::Constante, "02RETORNO01COBRANCA"),
    Entre(47, 76, "nomeEmpresa", T::Texto),
    Entre(77, 79, "banco", T::Numero),
    Entre(95, 100, "dataArquivo", T::Numero),
    Entre(109, 113, "numeroArquivo341", T::Numero),
    Entre(390, 394, "numeroArquivo104", T::Numero),
};
// The file number stands in a different place in each family, so the table has two rows for it and
// each reader asks for its own by name. The row for bank 104 uses the columns where its remittance
// header writes the number.
constexpr LayoutFixo kLayoutRetornoHeader{"CNAB400 return header", 400, kRetornoHeader, false};

// Columns are those of the return and cannot be copied from the remittance detail: the wallet is
// at 83 to 85 here and at 84 to 86 there. The species is declared for this family alone, which is
// why it is not read in LerDetalheComum.
constexpr CampoFixo kRetornoItau[] = {
    Entre(1, 1, "registro", T::Constante, "1"), Entre(2, 3, "inscricaoCedente", T::Numero),
    Entre(4, 17, "cpfCedente", T::Numero),      Entre(18, 21, "agencia", T::Numero),
    Entre(24, 28, "conta", T::Numero),          Entre(29, 29, "digitoConta", T::Texto),
    Entre(38, 62, "seuNumero", T::Texto),       Entre(63, 70, "nossoNumero", T::Numero),
    Entre(83, 85, "carteira", T::Numero),       Entre(109, 110, "ocorrencia", T::Numero),
    Entre(153, 165, "valor", T::Numero),        Entre(174, 175, "especie", T::Numero),
    Entre(176, 188, "despesa", T::Numero),      Entre(215, 227, "iof", T::Numero),
    Entre(228, 240, "abatimento", T::Numero),   Entre(241, 253, "desconto", T::Numero),
    Entre(267, 279, "mora", T::Numero),         Entre(280, 292, "outrosCreditos", T::Numero),
    Entre(296, 301, "dataCredito", T::Numero),  Entre(325, 354, "nomeSacado", T::Texto),
};
constexpr LayoutFixo kLayoutRetornoItau{"CNAB400 341/653 return detail", 400, kRetornoItau, false};

// ---- Bank 104.
constexpr CampoFixo kHeaderCaixa[] = {
    Entre(1, 11, "registro", T::Constante, "01REMESSA01"),
    Entre(12, 26, "servico", T::Constante, "COBRANCA       "),
    Entre(27, 30, "agencia", T::Numero),
    Entre(31, 41, "conta", T::Numero),
    Entre(42, 42, "digitoConta", T::Texto),
    Entre(43, 46, "", T::Brancos),
    Entre(47, 76, "nomeEmpresa", T::Texto),
    Entre(77, 79, "banco", T::Numero),
    Entre(80, 94, "nomeBanco", T::Constante, "C ECON FEDERAL "),
    Entre(95, 100, "dataArquivo", T::Numero),
    Entre(101, 389, "", T::Brancos),
    Entre(390, 394, "numeroArquivo", T::NumeroCortado),  // sequence of the file, rolls over
    Entre(395, 400, "sequencia", T::Constante, "000001"),
};
// The file number is of the type that is cut to its width, so a counter past 99999 still produces
// a header, with 5 columns of it.
constexpr LayoutFixo kLayoutHeaderCaixa{"CNAB400 104 header", 400, kHeaderCaixa};

// Columns 161 to 218, where the 341/653 detail has interest, discount, IOF and rebate, are plain
// zeros here, so GerarRemessaCnab400Caixa does not set those amounts. Species and acceptance are
// constants as well, whatever the title says.
constexpr CampoFixo kDetalheCaixa[] = {
    Entre(1, 1, "registro", T::Constante, "1"),
    Entre(2, 3, "inscricaoCedente", T::Numero),
    Entre(4, 17, "cpfCedente", T::Numero),
    Entre(18, 21, "agencia", T::Numero),
    Entre(22, 32, "conta", T::Numero),
    Entre(33, 33, "digitoConta", T::Texto),
    Entre(34, 35, "", T::Brancos),
    Entre(36, 37, "zeros1", T::Constante, "00"),
    Entre(38, 62, "seuNumero", T::Texto),
    Entre(63, 72, "nossoNumero", T::Numero),
    Entre(73, 73, "digitoNossoNumero", T::Numero),
    Entre(74, 76, "", T::Brancos),
    Entre(77, 106, "instrucoes", T::Texto),
    // The two last digits of the wallet code ("109" is sent as "09").
    Entre(107, 108, "carteira", T::Numero),
    Entre(109, 110, "comando", T::Numero),
    Entre(111, 120, "seuNumeroCurto", T::Texto),
    Entre(121, 126, "vencimento", T::Numero),
    Entre(127, 139, "valor", T::Numero),
    Entre(140, 142, "banco", T::Numero),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "especie", T::Constante, "09"),
    Entre(150, 150, "aceite", T::Constante, "N"),
    Entre(151, 156, "dataDocumento", T::Numero),
    Entre(157, 160, "", T::Brancos),
    Entre(161, 218, "", T::Zeros),
    Entre(219, 220, "inscricaoSacado", T::Numero),
    Entre(221, 234, "cpfSacado", T::Numero),
    Entre(235, 274, "nomeSacado", T::Texto),
    Entre(275, 314, "endereco", T::Texto),
    Entre(315, 326, "bairro", T::Texto),
    Entre(327, 334, "cep", T::NumeroEsquerda),
    Entre(335, 349, "cidade", T::Texto),
    Entre(350, 351, "estado", T::TextoDireita),
    Entre(352, 367, "", T::Zeros),
    Entre(368, 389, "", T::Brancos),
    Entre(390, 394, "fim", T::Constante, "00001"),
    Entre(395, 400, "sequencia", T::Numero),
};
// The title's own reference is sent twice, in 25 columns as seuNumero and in 10 as seuNumeroCurto;
// the second occupies the place that numeroDocumento has in the 341/653 detail.
constexpr LayoutFixo kLayoutDetalheCaixa{"CNAB400 104 detail", 400, kDetalheCaixa};

// Names match those of kRetornoItau wherever LerDetalheComum reads them, though several columns
// differ: the account is at 22 to 32 against 24 to 28, and the credit date at 294 against 296.
// Removing or renaming a shared row in one table breaks the common reader for that family.
constexpr CampoFixo kRetornoCaixa[] = {
    Entre(1, 1, "registro", T::Constante, "1"),
    Entre(2, 3, "inscricaoCedente", T::Numero),
    Entre(4, 17, "cpfCedente", T::Numero),
    Entre(18, 21, "agencia", T::Numero),
    Entre(22, 32, "conta", T::Numero),
    Entre(33, 33, "digitoConta", T::Texto),
    Entre(38, 62, "seuNumero", T::Texto),
    Entre(63, 72, "nossoNumero", T::Numero),
    Entre(80, 82, "ocorrencia", T::Numero),
    Entre(107, 108, "carteira", T::Numero),
    Entre(153, 165, "valor", T::Numero),
    Entre(176, 188, "despesa", T::Numero),
    Entre(215, 227, "iof", T::Numero),
    Entre(228, 240, "abatimento", T::Numero),
    Entre(241, 253, "desconto", T::Numero),
    Entre(267, 279, "mora", T::Numero),
    Entre(280, 292, "outrosCreditos", T::Numero),
    Entre(294, 299, "dataCredito", T::Numero),
    Entre(325, 354, "nomeSacado", T::Texto),
};
// The occurrence has three columns here and two in the 341/653 return, while the tables hold plain
// numbers, so "021" corresponds to the entry 21.
constexpr LayoutFixo kLayoutRetornoCaixa{"CNAB400 104 return detail", 400, kRetornoCaixa, false};

// ---- Codes.
constexpr CodigoArquivo kComandosItau[] = {
    {1, toRemessaRegistrar},          {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento}, {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},  {8, toRemessaAlterarNumeroControle},
    {9, toRemessaProtestar},          {18, toRemessaCancelarInstrucaoProtesto},
    {47, toRemessaDispensarJuros},
};
// Bank 104 registers and writes off titles in this file; any other command is refused.
constexpr CodigoArquivo kComandosCaixa[] = {{1, toRemessaRegistrar}, {2, toRemessaBaixar}};

// Many codes fall together as bank charges, and the rows are grouped by member, not sorted. A code
// that is not listed, such as 10, is reported as toRetornoOutrasOcorrencias by the reader. Numbers
// are not shared with the 240 table: 17 is a refused command here and a settlement there.
constexpr CodigoArquivo kRetornoOcorrenciasItau[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {8, toRetornoLiquidado},
    {9, toRetornoBaixado},
    {11, toRetornoTituloEmSer},
    {12, toRetornoAbatimentoConcedido},
    {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},
    {16, toRetornoComandoRecusado},
    {17, toRetornoComandoRecusado},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {32, toRetornoProtestado},
    {34, toRetornoDespesasProtesto},
    {45, toRetornoDespesasProtesto},
    {35, toRetornoDespesasSustacaoProtesto},
    {46, toRetornoDespesasSustacaoProtesto},
    {26, toRetornoDebitoTarifas},
    {27, toRetornoDebitoTarifas},
    {28, toRetornoDebitoTarifas},
    {29, toRetornoDebitoTarifas},
    {30, toRetornoDebitoTarifas},
    {33, toRetornoDebitoTarifas},
    {36, toRetornoDebitoTarifas},
    {37, toRetornoDebitoTarifas},
    {38, toRetornoDebitoTarifas},
    {39, toRetornoDebitoTarifas},
    {40, toRetornoDebitoTarifas},
    {41, toRetornoDebitoTarifas},
    {42, toRetornoDebitoTarifas},
    {43, toRetornoDebitoTarifas},
    {44, toRetornoDebitoTarifas},
    {48, toRetornoDebitoTarifas},
    {51, toRetornoDebitoTarifas},
    {52, toRetornoDebitoTarifas},
    {53, toRetornoDebitoTarifas},
    {54, toRetornoDebitoTarifas},
    {55, toRetornoDebitoTarifas},
    {56, toRetornoDebitoTarifas},
};

// Bank 104 uses its own numbering in this layout: 2 is a write-off here, but a confirmed
// registration in the table above. Codes 6 to 12 and 30 are merged into one member, so the reader
// also keeps the code itself for those who need the difference.
constexpr CodigoArquivo kRetornoOcorrenciasCaixa[] = {
    {1, toRetornoRegistroConfirmado},
    {2, toRetornoBaixado},
    {23, toRetornoBaixado},
    {24, toRetornoBaixado},
    {3, toRetornoAbatimentoConcedido},
    {4, toRetornoAbatimentoCancelado},
    {5, toRetornoVencimentoAlterado},
    {6, toRetornoDadosAlterados},
    {7, toRetornoDadosAlterados},
    {8, toRetornoDadosAlterados},
    {9, toRetornoDadosAlterados},
    {10, toRetornoDadosAlterados},
    {11, toRetornoDadosAlterados},
    {12, toRetornoDadosAlterados},
    {30, toRetornoDadosAlterados},
    {20, toRetornoTituloEmSer},
    {21, toRetornoLiquidado},
    {22, toRetornoLiquidado},
    {25, toRetornoProtestado},
    {26, toRetornoEncaminhadoACartorio},
    {27, toRetornoProtestoSustado},
    {28, toRetornoProtestoOuSustacaoEstornado},
    {29, toRetornoProtestoOuSustacaoEstornado},
    {31, toRetornoDebitoTarifas},
    {32, toRetornoDebitoTarifas},
    {33, toRetornoBaixaOuLiquidacaoEstornada},
    {99, toRetornoRegistroRecusado},
};

// Species of the remittance; the first entry of a code is the one a return gives back.
constexpr CodigoArquivo kEspecies[] = {
    {1, edDuplicataMercantil},
    {1, edDuplicataMercantialIndicacao},
    {2, edNotaPromissoria},
    {2, edNotaPromissoriaRural},
    {3, edNotaSeguro},
    {4, edMensalidadeEscolar},
    {5, edRecibo},
    {6, edContrato},
    {7, edCosseguros},
    {8, edDuplicataServico},
    {8, edDuplicataServicoIndicacao},
    {9, edLetraCambio},
    {13, edNotaDebito},
};

// A blank field is answered before the lookup, which expects a number. Code "01" has two entries
// and gives the first, edDuplicataMercantil, so a title sent as edDuplicataMercantialIndicacao
// comes back as the plain one. A code without an entry, like the "99" sent for unlisted species,
// gives edOutros.
TEspecieDocumento EspecieDeRetorno(std::string_view texto) {
  if (Aparar(texto).empty()) return edOutros;
  return static_cast<TEspecieDocumento>(MembroDoCodigo(kEspecies, texto, edOutros));
}

// Two digits, because the CNAB 400 records give the registration type two columns. One set serves
// assignor and payer, unlike CNAB 240, where their third codes differ.
constexpr CodigosInscricao kInscricao{"01", "02", "03"};

// `sequencia` is the trailer's own record number, which is also the number of records in the file.
std::string Trailer(int sequencia) {
  return RegistroBanco(kLayoutTrailer).Set("sequencia", std::to_string(sequencia)).Monta();
}

// Makes an owned string of the name, so the error messages can join it with +.
std::string NomeBanco(const TbkBancoRegras& b) {
  return std::string(b.Nome);
}

void ExigirBanco(const TbkBancoRegras& banco, const TbkTitulo& t) {
  // The code is compared with the rules passed in and not with a constant, because one writer
  // serves both 341 and 653. The title's code is brought to three digits first.
  if (CodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != banco.Codigo) {
    throw Exception("Titulo não pertence ao banco " + std::string(banco.Codigo) + " - " +
                    NomeBanco(banco));
  }
}

// Checks the header of a return and reads its company name and date.
std::string LerCabecalho(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                         const std::vector<std::string>& retorno, std::string_view mensagemLayout) {
  // front() needs a file with at least one record, so the readers call ExigirRetorno before coming
  // here.
  const std::string& h = retorno.front();
  // The 19 fixed characters identify a collection return; a remittance starts with "01REMESSA01"
  // and is refused. A shorter record is no problem for substr from position 0, it just fails the
  // comparison. The message text follows the file name directly, which is why the callers start
  // theirs with a blank.
  if (h.substr(0, 19) != "02RETORNO01COBRANCA") {
    throw Exception(cobranca.NomeArquivo.string() + std::string(mensagemLayout));
  }
  if (LerCampo(kLayoutRetornoHeader, h, "banco") != banco.Codigo) {
    throw Exception("Este não é um retorno de cobrança do banco " + std::string(banco.Codigo) +
                    " - " + NomeBanco(banco));
  }
  // The year has two digits in CNAB 400, hence a different date reader from the one used for CNAB
  // 240.
  cobranca.DataArquivo = LerDataDdMmAa(LerCampo(kLayoutRetornoHeader, h, "dataArquivo"));
  // The trimmed name is copied into a string of its own, which the readers keep for the whole
  // loop.
  return std::string(Aparar(LerCampo(kLayoutRetornoHeader, h, "nomeEmpresa")));
}

// Fields every CNAB 400 return detail has at the same place for both families.
void LerDetalheComum(const LayoutFixo& l, std::string_view r, const TbkBancoRegras& banco,
                     const std::string& empresa, TbkTitulo& t) {
  // Fields are found by name in `l`, so the positions may differ between families; what has to
  // agree is the set of names. Fields that belong to a single family, such as the occurrence, are
  // left to the calling reader.
  auto& conta = t.Cedente.ContaBancaria;
  t.Cedente.TipoInscricao = kInscricao.Lida(LerCampo(l, r, "inscricaoCedente"));
  t.Cedente.NumeroCPFCGC = LerCampo(l, r, "cpfCedente");
  // The detail records do not carry the company name, so the one read from the header is repeated
  // in the titles.
  t.Cedente.Nome = empresa;
  conta.Banco.SetCodigo(banco.Codigo);
  conta.CodigoAgencia = LerCampo(l, r, "agencia");
  conta.NumeroConta = LerCampo(l, r, "conta");
  conta.DigitoConta = LerCampo(l, r, "digitoConta");
  t.SeuNumero = LerCampo(l, r, "seuNumero");
  t.NossoNumero = LerCampo(l, r, "nossoNumero");
  // Kept at the width of the file: three digits for 341 and 653, two for 104, where wallet "109"
  // was sent as "09".
  t.Carteira = LerCampo(l, r, "carteira");
  t.ValorDocumento = LerValor(LerCampo(l, r, "valor"));
  t.ValorDespesaCobranca = LerValor(LerCampo(l, r, "despesa"));
  t.ValorIOF = LerValor(LerCampo(l, r, "iof"));
  t.ValorAbatimento = LerValor(LerCampo(l, r, "abatimento"));
  t.ValorDesconto = LerValor(LerCampo(l, r, "desconto"));
  t.ValorMoraJuros = LerValor(LerCampo(l, r, "mora"));
  t.ValorOutrosCreditos = LerValor(Aparar(LerCampo(l, r, "outrosCreditos")));
  t.DataCredito = LerDataDdMmAa(LerCampo(l, r, "dataCredito"));
  t.Sacado.Nome = LerCampo(l, r, "nomeSacado");
}

// The header fields both remittance layouts share, from the first title's assignor.
RegistroBanco CabecalhoRemessa(const LayoutFixo& layout, const TbkCobranca& cobranca) {
  // Agency, account and company come from the first title, so the list must not be empty. The
  // loops of the writers then check the bank of the titles, the first one included.
  const TbkTitulo& primeiro = cobranca.Titulos[0];
  const auto& conta = primeiro.Cedente.ContaBancaria;
  RegistroBanco r(layout);
  r.Set("agencia", conta.CodigoAgencia)
      .Set("conta", conta.NumeroConta)
      .Set("digitoConta", conta.DigitoConta)
      .Set("nomeEmpresa", primeiro.Cedente.Nome)
      .Set("banco", conta.Banco.Codigo())
      .Set("dataArquivo", DataDdMmAa(cobranca.DataArquivo));
  return r;
}

// The detail fields both remittance layouts share; `i` is the title's place in the file.
RegistroBanco DetalheRemessa(const LayoutFixo& layout, const TbkTitulo& t, int i) {
  // The caller gets the record unfinished and adds the fields of its own layout before calling
  // Monta. Widths are decided by the layout: the same nosso número goes into 8 columns for 341 and
  // 653 and into 10 for 104.
  const auto& c = t.Cedente.ContaBancaria;
  RegistroBanco v(layout);
  // The header is record 1 and titles count from 0, so the first title is record 0 + 2 = 2 and the
  // third is record 4.
  v.Set("inscricaoCedente", kInscricao.De(t.Cedente.TipoInscricao))
      .Set("cpfCedente", t.Cedente.NumeroCPFCGC)
      .Set("agencia", c.CodigoAgencia)
      .Set("conta", c.NumeroConta)
      .Set("digitoConta", c.DigitoConta)
      .Set("seuNumero", t.SeuNumero)
      .Set("nossoNumero", t.NossoNumero)
      .Set("carteira", t.Carteira)
      .Set("vencimento", DataDdMmAa(t.DataVencimento))
      .Set("valor", Centavos(t.ValorDocumento))
      .Set("banco", c.Banco.Codigo())
      .Set("dataDocumento", DataDdMmAa(t.DataDocumento))
      .Set("sequencia", std::to_string(i + 2));
  // The payer is filled by the helper that CNAB 240 also uses, with the two-digit registration
  // codes of this layout.
  ValoresSacado(t.Sacado, kInscricao, v);
  return v;
}

}  // namespace

// Static, so that the returned span stays valid. It lists remittance and return layouts of both
// families, and a layout added above has to be added here too.
std::span<const LayoutFixo* const> LayoutsCnab400() {
  static const LayoutFixo* const kTodos[] = {
      &kLayoutTrailer,     &kLayoutHeaderItau,  &kLayoutDetalheItau,  &kLayoutRetornoHeader,
      &kLayoutRetornoItau, &kLayoutHeaderCaixa, &kLayoutDetalheCaixa, &kLayoutRetornoCaixa};
  return kTodos;
}

bool GerarRemessaCnab400Itau(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                             std::vector<std::string>& remessa) {
  remessa.clear();
  // The shared header lacks the bank's name, which is a constant in the other family, so it is
  // added here from the first title's account.
  remessa.push_back(CabecalhoRemessa(kLayoutHeaderItau, cobranca)
                        .Set("nomeBanco", cobranca.Titulos[0].Cedente.ContaBancaria.Banco.Nome())
                        .Monta());
  for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
    const TbkTitulo& t = cobranca.Titulos[i];
    // Checked title by title before the record is built. A title of another bank throws, and
    // `remessa` then holds the header and the details written before it, so the caller should not
    // use it after an exception.
    ExigirBanco(banco, t);
    RegistroBanco v = DetalheRemessa(kLayoutDetalheItau, t, i);
    // Unlike the bank 104 detail, this one sends species, acceptance and the amounts of interest,
    // discount, IOF and rebate. An unlisted species goes as "99", and a discount date that was not
    // set goes as zero.
    v.Set("comando", ComandoDeRemessa(kComandosItau, t))
        .Set("numeroDocumento", t.NumeroDocumento)
        .Set("especie", CodigoDoMembro(kEspecies, t.EspecieDocumento, "99"))
        .Set("aceite", t.AceiteDocumento == adSim ? "A" : "N")
        .Set("mora", Centavos(t.ValorMoraJuros))
        .Set("dataDesconto", t.DataDesconto.Value != 0 ? DataDdMmAa(t.DataDesconto) : "0")
        .Set("desconto", Centavos(t.ValorDesconto))
        .Set("iof", Centavos(t.ValorIOF))
        .Set("abatimento", Centavos(t.ValorAbatimento));
    remessa.push_back(v.Monta(t.NossoNumero));
  }
  // Header and trailer are the 2: with 3 titles the details are records 2 to 4 and the trailer is
  // record 5.
  remessa.push_back(Trailer(cobranca.Titulos.Count() + 2));
  return true;
}

bool LerRetornoCnab400Itau(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                           const std::vector<std::string>& retorno) {
  TbkTitulo t;
  cobranca.Titulos.Clear();
  // Must precede LerCabecalho, which takes the first record for granted. The titles of an earlier
  // reading are dropped before that, so a refused file leaves the list empty.
  ExigirRetorno(retorno);
  const std::string empresa =
      LerCabecalho(banco, cobranca, retorno, " não é um arquivo de retorno de cobrança");
  // Read with the row of this family; numeroArquivo104 would look at the end of the header
  // instead.
  cobranca.NumeroArquivo = static_cast<int>(
      LerInteiro(Aparar(LerCampo(kLayoutRetornoHeader, retorno[0], "numeroArquivo341"))));
  const LayoutFixo& l = kLayoutRetornoItau;
  // Starts after the header and stops before the last record, the trailer: with 5 records it reads
  // indexes 1 to 3. The test is written as i + 1 < size() because size() - 1 is unsigned.
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& r = retorno[i];
    // Blank lines and other kinds of record are passed over without an error. The test for empty
    // comes first, as it protects r[0].
    if (r.empty() || r[0] != '1') continue;
    LerDetalheComum(l, r, banco, empresa, t);
    // These copy what LerDetalheComum has just stored, so they must come after it. The layout has
    // no separate assignor code, and the account takes its place.
    t.Cedente.CodigoCedente = t.Cedente.ContaBancaria.NumeroConta;
    t.Cedente.DigitoCodigoCedente = t.Cedente.ContaBancaria.DigitoConta;
    t.TipoOcorrencia = static_cast<TTipoOcorrencia>(MembroDoCodigo(
        kRetornoOcorrenciasItau, LerCampo(l, r, "ocorrencia"), toRetornoOutrasOcorrencias));
    t.EspecieDocumento = EspecieDeRetorno(LerCampo(l, r, "especie"));
    // The return detail declares no registration type for the payer, so the title says tiOutro
    // rather than a type that was not read.
    t.Sacado.TipoInscricao = tiOutro;
    cobranca.Titulos.Add(t);
  }
  return true;
}

bool GerarRemessaCnab400Caixa(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                              std::vector<std::string>& remessa) {
  remessa.clear();
  // The file number is added here because, in the remittance, this family alone declares it in the
  // header. The layout cuts it to 5 columns.
  remessa.push_back(CabecalhoRemessa(kLayoutHeaderCaixa, cobranca)
                        .Set("numeroArquivo", std::to_string(cobranca.NumeroArquivo))
                        .Monta());
  for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
    const TbkTitulo& t = cobranca.Titulos[i];
    ExigirBanco(banco, t);
    // Declared inside the loop so that each title starts from an empty text. The lines are joined
    // with a CR LF after each, so "A" and "B" give 6 characters, all meant for the single field of
    // 30 columns.
    std::string instrucoes;
    for (const std::string& linha : t.Instrucoes) instrucoes += linha + "\r\n";
    RegistroBanco v = DetalheRemessa(kLayoutDetalheCaixa, t, i);
    // The check digit comes from the title's own calculation and goes right after the nosso
    // número, in column 73. The command is looked up in the short table of this bank, so an
    // instruction such as a protest is refused here although the other family accepts it.
    v.Set("digitoNossoNumero", t.DigitoNossoNumero())
        .Set("instrucoes", instrucoes)
        .Set("comando", ComandoDeRemessa(kComandosCaixa, t))
        .Set("seuNumeroCurto", t.SeuNumero);
    remessa.push_back(v.Monta(t.NossoNumero));
  }
  // Counts header and trailer as in the other writer, which matches the i + 2 numbering of
  // DetalheRemessa.
  remessa.push_back(Trailer(cobranca.Titulos.Count() + 2));
  return true;
}

bool LerRetornoCnab400Caixa(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                            const std::vector<std::string>& retorno) {
  TbkTitulo t;
  cobranca.Titulos.Clear();
  ExigirRetorno(retorno);
  // The length is tested here even though LerRetorno104 has already chosen by it, so the function
  // can also be called directly. LayoutArquivo is set before the exception and tells the caller
  // that the format was another one.
  if (retorno[0].size() != 400) {
    cobranca.LayoutArquivo = laOutro;
    throw Exception("Tamanho de registro diferente de 400 bytes. Tamanho = " +
                    std::to_string(retorno[0].size()) + " bytes");
  }
  cobranca.LayoutArquivo = laCNAB400;
  const std::string empresa = LerCabecalho(
      banco, cobranca, retorno, " não é um arquivo de retorno de cobrança com layout CNAB400");
  // Five columns at the end of the header, so the number read is at most 99999, even when the
  // counter kept by the sender is higher.
  cobranca.NumeroArquivo = static_cast<int>(
      LerInteiro(Aparar(LerCampo(kLayoutRetornoHeader, retorno[0], "numeroArquivo104"))));
  const LayoutFixo& l = kLayoutRetornoCaixa;
  // Same limits as in the other reader: the header at 0 and the trailer at the end are left out,
  // so a file with just those two gives an empty list and still returns true.
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& r = retorno[i];
    if (r.empty() || r[0] != '1') continue;
    LerDetalheComum(l, r, banco, empresa, t);
    // Kept in a variable because it is used twice, once for the lookup and once as it stands.
    const std::string ocorrencia = LerCampo(l, r, "ocorrencia");
    t.TipoOcorrencia = static_cast<TTipoOcorrencia>(
        MembroDoCodigo(kRetornoOcorrenciasCaixa, ocorrencia, toRetornoOutrasOcorrencias));
    // The table merges several codes into one member, so the original text is kept beside it:
    // "008" gives toRetornoDadosAlterados, and the title still shows which change it was.
    t.MotivoRejeicaoComando = ocorrencia;
    cobranca.Titulos.Add(t);
  }
  return true;
}

}  // namespace kapro
