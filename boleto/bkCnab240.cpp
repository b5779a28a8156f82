// CNAB 240 remittance and return files of bank 104, and the layout choice of its handler.
#include <cmath>

#include "boleto/bkArquivosBanco.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkLayoutCnab.h"
#include "boleto/bkTexto.h"
#include "framework/core/exceptions.h"

namespace kapro {
namespace {

using T = TipoCampo;

constexpr CampoCnab kHeaderArquivo[] = {
    {1, 3, "banco", T::Constante, "104"},
    {4, 7, "lote", T::Constante, "0000"},
    {8, 8, "registro", T::Constante, "0"},
    {9, 17, "", T::Brancos},
    {18, 18, "inscricao", T::Numero},
    {19, 32, "cpfCedente", T::Numero},
    {33, 48, "codigoCedente", T::Numero},
    {49, 52, "", T::Brancos},
    {53, 57, "agencia", T::Numero},
    {58, 58, "digitoAgencia", T::Numero},
    {59, 70, "conta", T::Numero},
    {71, 71, "digitoConta", T::Numero},
    {72, 72, "digitoAgenciaConta", T::Numero},
    {73, 102, "nomeEmpresa", T::Texto},
    {103, 132, "nomeBanco", T::Constante, "CAIXA ECONOMICA FEDERAL       "},
    {133, 142, "", T::Brancos},
    {143, 143, "remessa", T::Constante, "1"},
    {144, 151, "dataArquivo", T::Numero},
    {152, 157, "horaArquivo", T::Numero},
    {158, 163, "numeroArquivo", T::Numero},
    {164, 166, "versao", T::Constante, "030"},
    {167, 171, "", T::Zeros},
    {172, 191, "", T::Brancos},
    {192, 211, "teste", T::Texto},
    {212, 240, "", T::Brancos},
};
constexpr LayoutCnab kLayoutHeaderArquivo{"CNAB240 104 file header", 240, kHeaderArquivo};

constexpr CampoCnab kHeaderLote[] = {
    {1, 3, "banco", T::Constante, "104"},
    {4, 7, "lote", T::Constante, "0001"},
    {8, 8, "registro", T::Constante, "1"},
    {9, 9, "operacao", T::Constante, "R"},
    {10, 11, "servico", T::Constante, "01"},
    {12, 13, "zeros1", T::Constante, "00"},
    {14, 16, "versao", T::Constante, "020"},
    {17, 17, "", T::Brancos},
    {18, 18, "inscricao", T::Numero},
    {19, 33, "cpfCedente", T::Numero},
    {34, 49, "codigoCedente", T::Numero},
    {50, 53, "", T::Brancos},
    {54, 58, "agencia", T::Numero},
    {59, 59, "digitoAgencia", T::Numero},
    {60, 71, "conta", T::Numero},
    {72, 72, "digitoConta", T::Numero},
    {73, 73, "digitoAgenciaConta", T::Numero},
    {74, 103, "nomeEmpresa", T::Texto},
    {104, 183, "", T::Brancos},
    {184, 191, "numeroArquivo", T::Numero},
    {192, 199, "dataArquivo", T::Numero},
    {200, 240, "", T::Brancos},
};
constexpr LayoutCnab kLayoutHeaderLote{"CNAB240 104 batch header", 240, kHeaderLote};

constexpr CampoCnab kSegmentoP[] = {
    {1, 3, "banco", T::Constante, "104"},
    {4, 7, "lote", T::Constante, "0001"},
    {8, 8, "registro", T::Constante, "3"},
    {9, 13, "sequencia", T::Numero},
    {14, 14, "segmento", T::Constante, "P"},
    {15, 15, "", T::Brancos},
    {16, 17, "comando", T::Numero},
    {18, 22, "agencia", T::Numero},
    {23, 23, "digitoAgencia", T::Numero},
    {24, 35, "conta", T::Numero},
    {36, 36, "digitoConta", T::Numero},
    {37, 37, "digitoAgenciaConta", T::Numero},
    {38, 46, "", T::Brancos},
    {47, 57, "nossoNumero", T::Numero},
    {58, 60, "cobranca", T::Constante, "111"},
    {61, 62, "emissao", T::Numero},
    {63, 73, "seuNumero", T::Numero},
    {74, 77, "", T::Brancos},
    {78, 85, "vencimento", T::Numero},
    {86, 100, "valor", T::Numero},
    {101, 105, "", T::Zeros},
    {106, 106, "", T::Brancos},
    {107, 108, "especie", T::Numero},
    {109, 109, "aceite", T::Texto},
    {110, 117, "dataDocumento", T::Numero},
    {118, 118, "codigoJuros", T::Numero},
    {119, 126, "dataJuros", T::Numero},
    {127, 141, "juros", T::Numero},
    {142, 142, "codigoDesconto", T::Numero},
    {143, 150, "dataDesconto", T::Numero},
    {151, 165, "desconto", T::Numero},
    {166, 180, "iof", T::Numero},
    {181, 195, "abatimento", T::Numero},
    {196, 220, "seuNumeroEmpresa", T::Texto},
    {221, 221, "codigoProtesto", T::Numero},
    {222, 223, "prazoProtesto", T::Numero},
    {224, 224, "codigoBaixa", T::Numero},
    {225, 227, "prazoBaixa", T::Numero},
    {228, 229, "moeda", T::Constante, "09"},
    {230, 240, "", T::Brancos},
};
constexpr LayoutCnab kLayoutSegmentoP{"CNAB240 104 segment P", 240, kSegmentoP};

constexpr CampoCnab kSegmentoQ[] = {
    {1, 3, "banco", T::Constante, "104"},
    {4, 7, "lote", T::Constante, "0001"},
    {8, 8, "registro", T::Constante, "3"},
    {9, 13, "sequencia", T::Numero},
    {14, 14, "segmento", T::Constante, "Q"},
    {15, 15, "", T::Brancos},
    {16, 17, "comando", T::Numero},
    {18, 18, "inscricaoSacado", T::Numero},
    {19, 33, "cpfSacado", T::Numero},
    {34, 73, "nomeSacado", T::Texto},
    {74, 113, "endereco", T::Texto},
    {114, 128, "bairro", T::Texto},
    {129, 136, "cep", T::NumeroEsquerda},
    {137, 151, "cidade", T::Texto},
    {152, 153, "estado", T::TextoDireita},
    {154, 154, "inscricaoAvalista", T::Constante, "0"},
    {155, 169, "", T::Zeros},
    {170, 240, "", T::Brancos},
};
constexpr LayoutCnab kLayoutSegmentoQ{"CNAB240 104 segment Q", 240, kSegmentoQ};

constexpr CampoCnab kTrailerLote[] = {
    {1, 3, "banco", T::Constante, "104"},
    {4, 7, "lote", T::Constante, "0001"},
    {8, 8, "registro", T::Constante, "5"},
    {9, 17, "", T::Brancos},
    {18, 23, "quantidade", T::Numero},
    {24, 46, "zeros1", T::Zeros},
    {47, 69, "brancos1", T::Brancos},
    {70, 92, "zeros2", T::Zeros},
    {93, 240, "", T::Brancos},
};
constexpr LayoutCnab kLayoutTrailerLote{"CNAB240 104 batch trailer", 240, kTrailerLote};

constexpr CampoCnab kTrailerArquivo[] = {
    {1, 3, "banco", T::Constante, "104"},
    {4, 7, "lote", T::Constante, "9999"},
    {8, 8, "registro", T::Constante, "9"},
    {9, 17, "", T::Brancos},
    {18, 23, "lotes", T::Constante, "000001"},
    {24, 29, "quantidade", T::Numero},
    {30, 240, "", T::Brancos},
};
constexpr LayoutCnab kLayoutTrailerArquivo{"CNAB240 104 file trailer", 240, kTrailerArquivo};

// Return records: only the fields read.
constexpr CampoCnab kRetornoHeaderArquivo[] = {
    {1, 3, "banco", T::Numero},           {8, 8, "registro", T::Numero},
    {18, 18, "inscricao", T::Numero},     {19, 32, "cpfCedente", T::Numero},
    {33, 48, "codigoCedente", T::Numero}, {53, 57, "agencia", T::Numero},
    {58, 58, "digitoAgencia", T::Numero}, {59, 70, "conta", T::Numero},
    {71, 71, "digitoConta", T::Numero},   {73, 102, "nomeEmpresa", T::Texto},
    {143, 143, "movimento", T::Numero},
};
constexpr LayoutCnab kLayoutRetornoHeaderArquivo{"CNAB240 104 return file header", 240,
                                                 kRetornoHeaderArquivo, false};

constexpr CampoCnab kRetornoHeaderLote[] = {
    {9, 11, "operacao", T::Texto},
    {184, 191, "numeroArquivo", T::Numero},
    {192, 199, "dataArquivo", T::Numero},
};
constexpr LayoutCnab kLayoutRetornoHeaderLote{"CNAB240 104 return batch header", 240,
                                              kRetornoHeaderLote, false};

constexpr CampoCnab kSegmentoT[] = {
    {14, 14, "segmento", T::Constante, "T"},  {16, 17, "ocorrencia", T::Numero},
    {47, 56, "nossoNumero", T::Numero},       {59, 69, "seuNumero", T::Numero},
    {74, 81, "vencimento", T::Numero},        {82, 96, "valor", T::Numero},
    {133, 133, "inscricaoSacado", T::Numero}, {134, 148, "cpfSacado", T::Numero},
    {149, 188, "nomeSacado", T::Texto},       {199, 213, "despesa", T::Numero},
    {214, 223, "motivo", T::Texto},
};
constexpr LayoutCnab kLayoutSegmentoT{"CNAB240 104 segment T", 240, kSegmentoT, false};

constexpr CampoCnab kSegmentoU[] = {
    {14, 14, "segmento", T::Constante, "U"},
    {18, 32, "juros", T::Numero},
    {33, 47, "desconto", T::Numero},
    {48, 62, "abatimento", T::Numero},
    {63, 77, "iof", T::Numero},
    {108, 122, "outrasDespesas", T::Numero},
    {123, 137, "outrosCreditos", T::Numero},
    {146, 153, "dataCredito", T::Numero},
};
constexpr LayoutCnab kLayoutSegmentoU{"CNAB240 104 segment U", 240, kSegmentoU, false};

constexpr CodigoArquivo kComandos[] = {
    {1, toRemessaRegistrar},
    {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaConcederDesconto},
    {8, toRemessaCancelarDesconto},
    {9, toRemessaProtestar},
    {10, toRemessaCancelarInstrucaoProtesto},
    {31, toRemessaDispensarJuros},
    {31, toRemessaAlterarNomeEnderecoSacado},
};

constexpr CodigoArquivo kEspecies[] = {
    {1, edCheque},
    {2, edDuplicataMercantil},
    {3, edDuplicataMercantialIndicacao},
    {4, edDuplicataServico},
    {5, edDuplicataServicoIndicacao},
    {6, edDuplicataRural},
    {7, edLetraCambio},
    {8, edNotaCreditoComercial},
    {9, edNotaCreditoExportacao},
    {10, edNotaCreditoIndustrial},
    {11, edNotaCreditoRural},
    {12, edNotaPromissoria},
    {13, edNotaPromissoriaRural},
    {14, edTriplicataMercantil},
    {15, edTriplicataServico},
    {16, edNotaSeguro},
    {17, edRecibo},
    {18, edFatura},
    {19, edNotaDebito},
    {20, edApoliceSeguro},
    {21, edMensalidadeEscolar},
    {22, edParcelaConsorcio},
};

constexpr CodigoArquivo kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {30, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {17, toRetornoLiquidado},
    {9, toRetornoBaixado},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoRetiradoDeCartorio},
    {25, toRetornoProtestado},
    {26, toRetornoComandoRecusado},
    {27, toRetornoRecebimentoInstrucaoAlterarDados},
    {28, toRetornoDebitoTarifas},
    {36, toRetornoRecebimentoInstrucaoConcederDesconto},
    {37, toRetornoRecebimentoInstrucaoCancelarDesconto},
    {43, toRetornoProtestoOuSustacaoEstornado},
    {44, toRetornoBaixaOuLiquidacaoEstornada},
    {45, toRetornoDadosAlterados},
};

const char kBanco[] = "104";
const char kNomeBanco[] = "Caixa Econ. Federal";

std::string Emissao(TEmissaoBoleto e) {
  switch (e) {
    case ebBancoEmite:
      return "11";
    case ebClienteEmite:
      return "22";
    case ebBancoReemite:
      return "41";
    default:
      return "52";
  }
}

constexpr CodigosInscricao kInscricaoCedente{"1", "2", "3"};
constexpr CodigosInscricao kInscricaoSacado{"1", "2", "9"};

// Modulo-11 digit of the agency (5) and account (12).
std::string DigitoAgenciaConta(const TbkContaBancaria& c) {
  return DigitoModulo11(
      FormatarCampo(c.CodigoAgencia, 5, false, '0') + FormatarCampo(c.NumeroConta, 12, false, '0'),
      9, false);
}

void ExigirBanco(const TbkTitulo& t) {
  if (CodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kBanco) {
    throw Exception("O título (Nosso Número: " + t.NossoNumero + ") não pertence ao banco " +
                    kBanco + " (" + kNomeBanco + ")");
  }
}

ValoresCnab ValoresConta(const TbkCedente& cedente) {
  const auto& c = cedente.ContaBancaria;
  return {{"inscricao", kInscricaoCedente.De(cedente.TipoInscricao)},
          {"cpfCedente", cedente.NumeroCPFCGC},
          {"codigoCedente", cedente.CodigoCedente},
          {"agencia", c.CodigoAgencia},
          {"digitoAgencia", c.DigitoAgencia},
          {"conta", c.NumeroConta},
          {"digitoConta", c.DigitoConta},
          {"digitoAgenciaConta", DigitoAgenciaConta(c)},
          {"nomeEmpresa", cedente.Nome}};
}

// Whole days from the due date to a later date, or none.
bool Prazo(TDateTime data, TDateTime vencimento, std::string& dias) {
  if (data <= vencimento) return false;
  dias = std::to_string(static_cast<int64_t>(std::trunc(data - vencimento)));
  return true;
}

std::string SegmentoP(const TbkTitulo& t, int indice) {
  ValoresCnab v = ValoresConta(t.Cedente);
  const std::string data0 = "0";
  const bool juros = t.ValorMoraJuros > Currency();
  const bool desconto = t.ValorDesconto > Currency();
  std::string protesto, baixa;
  const bool comProtesto = Prazo(t.DataProtesto, t.DataVencimento, protesto);
  const bool comBaixa = Prazo(t.DataBaixa, t.DataVencimento, baixa);
  v.insert(
      {{"sequencia", std::to_string(2 * indice + 1)},
       {"comando", ComandoDeRemessa(kComandos, t)},
       {"nossoNumero", t.NossoNumero},
       {"emissao", Emissao(t.EmissaoBoleto)},
       {"seuNumero", t.SeuNumero},
       {"vencimento", DataDdMmAaaa(t.DataVencimento)},
       {"valor", Centavos(t.ValorDocumento)},
       {"especie", CodigoDoMembro(kEspecies, t.EspecieDocumento, "99")},
       {"aceite", t.AceiteDocumento == adSim ? "A" : "N"},
       {"dataDocumento", DataDdMmAaaa(t.DataDocumento)},
       {"codigoJuros", juros ? "1" : "4"},
       {"dataJuros", juros && t.DataMoraJuros.Value != 0 ? DataDdMmAaaa(t.DataMoraJuros) : data0},
       {"juros", juros ? Centavos(t.ValorMoraJuros) : data0},
       {"codigoDesconto", desconto ? "1" : "0"},
       {"dataDesconto",
        desconto && t.DataDesconto.Value != 0 ? DataDdMmAaaa(t.DataDesconto) : data0},
       {"desconto", desconto ? Centavos(t.ValorDesconto) : data0},
       {"iof", Centavos(t.ValorIOF)},
       {"abatimento", Centavos(t.ValorAbatimento)},
       {"seuNumeroEmpresa", t.SeuNumero},
       {"codigoProtesto", comProtesto ? "1" : "3"},
       {"prazoProtesto", comProtesto ? protesto : data0},
       {"codigoBaixa", comBaixa ? "1" : "2"},
       {"prazoBaixa", comBaixa ? baixa : data0}});
  return MontarRegistro(kLayoutSegmentoP, v);
}

std::string SegmentoQ(const TbkTitulo& t, int indice) {
  ValoresCnab v{{"sequencia", std::to_string(2 * indice + 2)},
                {"comando", ComandoDeRemessa(kComandos, t)}};
  ValoresSacado(t.Sacado, kInscricaoSacado, v);
  return MontarRegistro(kLayoutSegmentoQ, v);
}

bool GerarRemessaCnab240(TbkCobranca& cobranca, std::vector<std::string>& remessa) {
  remessa.clear();
  const TbkTitulo& primeiro = cobranca.Titulos[0];
  ExigirBanco(primeiro);
  ValoresCnab cabecalho = ValoresConta(primeiro.Cedente);
  cabecalho.insert({{"dataArquivo", DataDdMmAaaa(cobranca.DataArquivo)},
                    {"horaArquivo", HoraHhMmSs(cobranca.DataArquivo)},
                    {"numeroArquivo", std::to_string(cobranca.NumeroArquivo)},
                    {"teste", cobranca.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : ""}});
  remessa.push_back(MontarRegistro(kLayoutHeaderArquivo, cabecalho));
  remessa.push_back(MontarRegistro(kLayoutHeaderLote, cabecalho));
  for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
    const TbkTitulo& t = cobranca.Titulos[i];
    ExigirBanco(t);
    remessa.push_back(SegmentoP(t, i));
    remessa.push_back(SegmentoQ(t, i));
  }
  remessa.push_back(
      MontarRegistro(kLayoutTrailerLote, {{"quantidade", std::to_string(remessa.size())}}));
  remessa.push_back(
      MontarRegistro(kLayoutTrailerArquivo, {{"quantidade", std::to_string(remessa.size() + 1)}}));
  return true;
}

bool LerRetornoCnab240(TbkCobranca& cobranca, const std::vector<std::string>& retorno) {
  TbkTitulo t;
  cobranca.Titulos.Clear();
  ExigirRetorno(retorno);
  const std::string& h = retorno[0];
  if (h.size() != 240) {
    cobranca.LayoutArquivo = laOutro;
    throw Exception("Tamanho de registro diferente de 240 bytes. Tamanho = " +
                    std::to_string(h.size()) + " bytes");
  }
  cobranca.LayoutArquivo = laCNAB240;
  const LayoutCnab& lh = kLayoutRetornoHeaderArquivo;
  if (LerCampo(lh, h, "movimento") != "2") {
    throw Exception(cobranca.NomeArquivo.string() +
                    " não é um arquivo de retorno de cobrança com layout CNAB240");
  }
  if (LerCampo(lh, h, "banco") != kBanco) {
    throw Exception(std::string("Este não é um retorno de cobrança do banco ") + kBanco + " - " +
                    kNomeBanco);
  }
  if (LerCampo(lh, h, "registro") != "0") {
    throw Exception(
        "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout "
        "CNAB240");
  }
  const std::string& lote = retorno.size() > 1 ? retorno[1] : std::string();
  if (LerCampo(kLayoutRetornoHeaderLote, lote, "operacao") != "T01") {
    throw Exception("Este não é um lote de retorno de cobrança");
  }
  cobranca.DataArquivo = LerDataDdMmAaaa(LerCampo(kLayoutRetornoHeaderLote, lote, "dataArquivo"));
  cobranca.NumeroArquivo = static_cast<int>(
      LerInteiro(Aparar(LerCampo(kLayoutRetornoHeaderLote, lote, "numeroArquivo"))));
  const auto segmento = [&](size_t i, char tipo) {
    return i + 2 < retorno.size() && retorno[i].size() >= 14 && retorno[i][13] == tipo;
  };
  size_t i = 2;
  while (i + 2 < retorno.size()) {
    bool lido = false;
    if (segmento(i, 'T')) {
      const LayoutCnab& l = kLayoutSegmentoT;
      const std::string& r = retorno[i];
      auto& conta = t.Cedente.ContaBancaria;
      t.Cedente.TipoInscricao = kInscricaoCedente.Lida(LerCampo(lh, h, "inscricao"));
      t.Cedente.NumeroCPFCGC = LerCampo(lh, h, "cpfCedente");
      t.Cedente.CodigoCedente = LerCampo(lh, h, "codigoCedente");
      t.Cedente.Nome = Aparar(LerCampo(lh, h, "nomeEmpresa"));
      conta.Banco.SetCodigo(LerCampo(lh, h, "banco"));
      conta.CodigoAgencia = LerCampo(lh, h, "agencia");
      conta.DigitoAgencia = LerCampo(lh, h, "digitoAgencia");
      conta.NumeroConta = LerCampo(lh, h, "conta");
      conta.DigitoConta = LerCampo(lh, h, "digitoConta");
      t.TipoOcorrencia = static_cast<TTipoOcorrencia>(
          MembroDoCodigo(kOcorrencias, LerCampo(l, r, "ocorrencia"), toRetornoOutrasOcorrencias));
      t.NossoNumero = LerCampo(l, r, "nossoNumero");
      t.SeuNumero = LerCampo(l, r, "seuNumero");
      t.DataVencimento = LerDataDdMmAaaa(LerCampo(l, r, "vencimento"));
      t.ValorDocumento = LerValor(LerCampo(l, r, "valor"));
      t.Sacado.TipoInscricao = kInscricaoSacado.Lida(LerCampo(l, r, "inscricaoSacado"));
      t.Sacado.NumeroCPFCGC = LerCampo(l, r, "cpfSacado");
      t.Sacado.Nome = Aparar(LerCampo(l, r, "nomeSacado"));
      t.ValorDespesaCobranca = LerValor(LerCampo(l, r, "despesa"));
      t.MotivoRejeicaoComando = LerCampo(l, r, "motivo");
      lido = true;
      ++i;
    }
    if (segmento(i, 'U')) {
      const LayoutCnab& l = kLayoutSegmentoU;
      const std::string& r = retorno[i];
      t.ValorMoraJuros = LerValor(LerCampo(l, r, "juros"));
      t.ValorDesconto = LerValor(LerCampo(l, r, "desconto"));
      t.ValorAbatimento = LerValor(LerCampo(l, r, "abatimento"));
      t.ValorIOF = LerValor(LerCampo(l, r, "iof"));
      t.ValorOutrasDespesas = LerValor(Aparar(LerCampo(l, r, "outrasDespesas")));
      t.ValorOutrosCreditos = LerValor(Aparar(LerCampo(l, r, "outrosCreditos")));
      t.DataCredito = LerDataDdMmAaaa(LerCampo(l, r, "dataCredito"));
      lido = true;
      ++i;
    }
    if (lido) {
      cobranca.Titulos.Add(t);
    } else {
      ++i;
    }
  }
  return true;
}

}  // namespace

std::vector<LayoutCnab> LayoutsCnab240() {
  return {kLayoutHeaderArquivo,
          kLayoutHeaderLote,
          kLayoutSegmentoP,
          kLayoutSegmentoQ,
          kLayoutTrailerLote,
          kLayoutTrailerArquivo,
          kLayoutRetornoHeaderArquivo,
          kLayoutRetornoHeaderLote,
          kLayoutSegmentoT,
          kLayoutSegmentoU};
}

bool GerarRemessa104(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                     std::vector<std::string>& remessa) {
  switch (cobranca.LayoutArquivo) {
    case laCNAB240:
      return GerarRemessaCnab240(cobranca, remessa);
    case laCNAB400:
      return GerarRemessaCnab400Caixa(banco, cobranca, remessa);
    default:
      return false;
  }
}

bool LerRetorno104(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                   const std::vector<std::string>& retorno) {
  cobranca.Titulos.Clear();
  ExigirRetorno(retorno);
  const size_t tamanho = retorno[0].size();
  if (tamanho == 240) {
    cobranca.LayoutArquivo = laCNAB240;
    return LerRetornoCnab240(cobranca, retorno);
  }
  if (tamanho == 400) {
    cobranca.LayoutArquivo = laCNAB400;
    return LerRetornoCnab400Caixa(banco, cobranca, retorno);
  }
  cobranca.LayoutArquivo = laOutro;
  throw Exception("Tamanho de registro inválido: " + std::to_string(tamanho));
}

}  // namespace kapro
