// CNAB 400 remittance and return files of banks 341 and 653, and of bank 104.
#include <array>

#include "boleto/bkArquivosBanco.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkLayoutCnab.h"
#include "boleto/bkTexto.h"
#include "framework/core/exceptions.h"

namespace kapro {
namespace {

using T = TipoCampo;

// ---- Remittance records shared by both families: trailer.
constexpr CampoCnab kTrailer[] = {
    {1, 1, "registro", T::Constante, "9"},
    {2, 394, "", T::Brancos},
    {395, 400, "sequencia", T::Numero},
};
constexpr LayoutCnab kLayoutTrailer{"CNAB400 trailer", 400, kTrailer};

// ---- Banks 341 and 653.
constexpr CampoCnab kHeaderItau[] = {
    {1, 11, "registro", T::Constante, "01REMESSA01"},
    {12, 26, "servico", T::Constante, "COBRANCA       "},
    {27, 30, "agencia", T::Numero},
    {31, 32, "zeros1", T::Constante, "00"},
    {33, 37, "conta", T::Numero},
    {38, 38, "digitoConta", T::Texto},
    {39, 46, "", T::Brancos},
    {47, 76, "nomeEmpresa", T::Texto},
    {77, 79, "banco", T::Numero},
    {80, 94, "nomeBanco", T::Texto},
    {95, 100, "dataArquivo", T::Numero},
    {101, 394, "", T::Brancos},
    {395, 400, "sequencia", T::Constante, "000001"},
};
constexpr LayoutCnab kLayoutHeaderItau{"CNAB400 341/653 header", 400, kHeaderItau};

constexpr CampoCnab kDetalheItau[] = {
    {1, 1, "registro", T::Constante, "1"},
    {2, 3, "inscricaoCedente", T::Numero},
    {4, 17, "cpfCedente", T::Numero},
    {18, 21, "agencia", T::Numero},
    {22, 23, "zeros1", T::Constante, "00"},
    {24, 28, "conta", T::Numero},
    {29, 29, "digitoConta", T::Texto},
    {30, 37, "", T::Brancos},
    {38, 62, "seuNumero", T::Texto},
    {63, 70, "nossoNumero", T::Numero},
    {71, 83, "", T::Zeros},
    {84, 86, "carteira", T::Numero},
    {87, 107, "", T::Brancos},
    {108, 108, "carteiraCodigo", T::Constante, "I"},
    {109, 110, "comando", T::Numero},
    {111, 120, "numeroDocumento", T::Texto},
    {121, 126, "vencimento", T::Numero},
    {127, 139, "valor", T::Numero},
    {140, 142, "banco", T::Numero},
    {143, 147, "", T::Zeros},
    {148, 149, "especie", T::Numero},
    {150, 150, "aceite", T::Texto},
    {151, 156, "dataDocumento", T::Numero},
    {157, 160, "", T::Brancos},
    {161, 173, "mora", T::Numero},
    {174, 179, "dataDesconto", T::Numero},
    {180, 192, "desconto", T::Numero},
    {193, 205, "iof", T::Numero},
    {206, 218, "abatimento", T::Numero},
    {219, 220, "inscricaoSacado", T::Numero},
    {221, 234, "cpfSacado", T::Numero},
    {235, 264, "nomeSacado", T::Texto},
    {265, 274, "", T::Brancos},
    {275, 314, "endereco", T::Texto},
    {315, 326, "bairro", T::Texto},
    {327, 334, "cep", T::NumeroEsquerda},
    {335, 349, "cidade", T::Texto},
    {350, 351, "estado", T::TextoDireita},
    {352, 394, "", T::Brancos},
    {395, 400, "sequencia", T::Numero},
};
constexpr LayoutCnab kLayoutDetalheItau{"CNAB400 341/653 detail", 400, kDetalheItau};

// Return header of every CNAB 400 family.
constexpr CampoCnab kRetornoHeader[] = {
    {1, 19, "registro", T::Constante, "02RETORNO01COBRANCA"},
    {47, 76, "nomeEmpresa", T::Texto},
    {77, 79, "banco", T::Numero},
    {95, 100, "dataArquivo", T::Numero},
    {109, 113, "numeroArquivo341", T::Numero},
    {390, 394, "numeroArquivo104", T::Numero},
};
constexpr LayoutCnab kLayoutRetornoHeader{"CNAB400 return header", 400, kRetornoHeader, false};

constexpr CampoCnab kRetornoItau[] = {
    {1, 1, "registro", T::Constante, "1"}, {2, 3, "inscricaoCedente", T::Numero},
    {4, 17, "cpfCedente", T::Numero},      {18, 21, "agencia", T::Numero},
    {24, 28, "conta", T::Numero},          {29, 29, "digitoConta", T::Texto},
    {38, 62, "seuNumero", T::Texto},       {63, 70, "nossoNumero", T::Numero},
    {83, 85, "carteira", T::Numero},       {109, 110, "ocorrencia", T::Numero},
    {153, 165, "valor", T::Numero},        {174, 175, "especie", T::Numero},
    {176, 188, "despesa", T::Numero},      {215, 227, "iof", T::Numero},
    {228, 240, "abatimento", T::Numero},   {241, 253, "desconto", T::Numero},
    {267, 279, "mora", T::Numero},         {280, 292, "outrosCreditos", T::Numero},
    {296, 301, "dataCredito", T::Numero},  {325, 354, "nomeSacado", T::Texto},
};
constexpr LayoutCnab kLayoutRetornoItau{"CNAB400 341/653 return detail", 400, kRetornoItau, false};

// ---- Bank 104.
constexpr CampoCnab kHeaderCaixa[] = {
    {1, 11, "registro", T::Constante, "01REMESSA01"},
    {12, 26, "servico", T::Constante, "COBRANCA       "},
    {27, 30, "agencia", T::Numero},
    {31, 41, "conta", T::Numero},
    {42, 42, "digitoConta", T::Texto},
    {43, 46, "", T::Brancos},
    {47, 76, "nomeEmpresa", T::Texto},
    {77, 79, "banco", T::Numero},
    {80, 94, "nomeBanco", T::Constante, "C ECON FEDERAL "},
    {95, 100, "dataArquivo", T::Numero},
    {101, 389, "", T::Brancos},
    {390, 394, "numeroArquivo", T::Numero},
    {395, 400, "sequencia", T::Constante, "000001"},
};
constexpr LayoutCnab kLayoutHeaderCaixa{"CNAB400 104 header", 400, kHeaderCaixa};

constexpr CampoCnab kDetalheCaixa[] = {
    {1, 1, "registro", T::Constante, "1"},
    {2, 3, "inscricaoCedente", T::Numero},
    {4, 17, "cpfCedente", T::Numero},
    {18, 21, "agencia", T::Numero},
    {22, 32, "conta", T::Numero},
    {33, 33, "digitoConta", T::Texto},
    {34, 35, "", T::Brancos},
    {36, 37, "zeros1", T::Constante, "00"},
    {38, 62, "seuNumero", T::Texto},
    {63, 72, "nossoNumero", T::Numero},
    {73, 73, "digitoNossoNumero", T::Numero},
    {74, 76, "", T::Brancos},
    {77, 106, "instrucoes", T::Texto},
    {107, 108, "carteira", T::Numero},
    {109, 110, "comando", T::Numero},
    {111, 120, "seuNumeroCurto", T::Texto},
    {121, 126, "vencimento", T::Numero},
    {127, 139, "valor", T::Numero},
    {140, 142, "banco", T::Numero},
    {143, 147, "", T::Zeros},
    {148, 149, "especie", T::Constante, "09"},
    {150, 150, "aceite", T::Constante, "N"},
    {151, 156, "dataDocumento", T::Numero},
    {157, 160, "", T::Brancos},
    {161, 218, "", T::Zeros},
    {219, 220, "inscricaoSacado", T::Numero},
    {221, 234, "cpfSacado", T::Numero},
    {235, 274, "nomeSacado", T::Texto},
    {275, 314, "endereco", T::Texto},
    {315, 326, "bairro", T::Texto},
    {327, 334, "cep", T::NumeroEsquerda},
    {335, 349, "cidade", T::Texto},
    {350, 351, "estado", T::TextoDireita},
    {352, 367, "", T::Zeros},
    {368, 389, "", T::Brancos},
    {390, 394, "fim", T::Constante, "00001"},
    {395, 400, "sequencia", T::Numero},
};
constexpr LayoutCnab kLayoutDetalheCaixa{"CNAB400 104 detail", 400, kDetalheCaixa};

constexpr CampoCnab kRetornoCaixa[] = {
    {1, 1, "registro", T::Constante, "1"},
    {2, 3, "inscricaoCedente", T::Numero},
    {4, 17, "cpfCedente", T::Numero},
    {18, 21, "agencia", T::Numero},
    {22, 32, "conta", T::Numero},
    {33, 33, "digitoConta", T::Texto},
    {38, 62, "seuNumero", T::Texto},
    {63, 72, "nossoNumero", T::Numero},
    {80, 82, "ocorrencia", T::Numero},
    {107, 108, "carteira", T::Numero},
    {153, 165, "valor", T::Numero},
    {176, 188, "despesa", T::Numero},
    {215, 227, "iof", T::Numero},
    {228, 240, "abatimento", T::Numero},
    {241, 253, "desconto", T::Numero},
    {267, 279, "mora", T::Numero},
    {280, 292, "outrosCreditos", T::Numero},
    {294, 299, "dataCredito", T::Numero},
    {325, 354, "nomeSacado", T::Texto},
};
constexpr LayoutCnab kLayoutRetornoCaixa{"CNAB400 104 return detail", 400, kRetornoCaixa, false};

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

TEspecieDocumento EspecieDeRetorno(std::string_view texto) {
  if (Aparar(texto).empty()) return edOutros;
  return static_cast<TEspecieDocumento>(MembroDoCodigo(kEspecies, texto, edOutros));
}

constexpr CodigosInscricao kInscricao{"01", "02", "03"};

std::string Trailer(int sequencia) {
  return MontarRegistro(kLayoutTrailer, {{"sequencia", std::to_string(sequencia)}});
}

std::string NomeBanco(const TbkBancoRegras& b) {
  return std::string(b.Nome);
}

void ExigirBanco(const TbkBancoRegras& banco, const TbkTitulo& t) {
  if (CodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != banco.Codigo) {
    throw Exception("Titulo não pertence ao banco " + std::string(banco.Codigo) + " - " +
                    NomeBanco(banco));
  }
}

// Checks the header of a return and reads its company name and date.
std::string LerCabecalho(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                         const std::vector<std::string>& retorno, std::string_view mensagemLayout) {
  const std::string& h = retorno.front();
  if (h.substr(0, 19) != "02RETORNO01COBRANCA") {
    throw Exception(cobranca.NomeArquivo.string() + std::string(mensagemLayout));
  }
  if (LerCampo(kLayoutRetornoHeader, h, "banco") != banco.Codigo) {
    throw Exception("Este não é um retorno de cobrança do banco " + std::string(banco.Codigo) +
                    " - " + NomeBanco(banco));
  }
  cobranca.DataArquivo = LerDataDdMmAa(LerCampo(kLayoutRetornoHeader, h, "dataArquivo"));
  return std::string(Aparar(LerCampo(kLayoutRetornoHeader, h, "nomeEmpresa")));
}

// Fields every CNAB 400 return detail has at the same place for both families.
void LerDetalheComum(const LayoutCnab& l, std::string_view r, const TbkBancoRegras& banco,
                     const std::string& empresa, TbkTitulo& t) {
  auto& conta = t.Cedente.ContaBancaria;
  t.Cedente.TipoInscricao = kInscricao.Lida(LerCampo(l, r, "inscricaoCedente"));
  t.Cedente.NumeroCPFCGC = LerCampo(l, r, "cpfCedente");
  t.Cedente.Nome = empresa;
  conta.Banco.SetCodigo(banco.Codigo);
  conta.CodigoAgencia = LerCampo(l, r, "agencia");
  conta.NumeroConta = LerCampo(l, r, "conta");
  conta.DigitoConta = LerCampo(l, r, "digitoConta");
  t.SeuNumero = LerCampo(l, r, "seuNumero");
  t.NossoNumero = LerCampo(l, r, "nossoNumero");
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

}  // namespace

std::vector<LayoutCnab> LayoutsCnab400() {
  return {kLayoutTrailer,     kLayoutHeaderItau,  kLayoutDetalheItau,  kLayoutRetornoHeader,
          kLayoutRetornoItau, kLayoutHeaderCaixa, kLayoutDetalheCaixa, kLayoutRetornoCaixa};
}

bool GerarRemessaCnab400Itau(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                             std::vector<std::string>& remessa) {
  remessa.clear();
  const TbkTitulo& primeiro = cobranca.Titulos[0];
  const auto& conta = primeiro.Cedente.ContaBancaria;
  remessa.push_back(
      MontarRegistro(kLayoutHeaderItau, {{"agencia", conta.CodigoAgencia},
                                         {"conta", conta.NumeroConta},
                                         {"digitoConta", conta.DigitoConta},
                                         {"nomeEmpresa", primeiro.Cedente.Nome},
                                         {"banco", conta.Banco.Codigo()},
                                         {"nomeBanco", conta.Banco.Nome()},
                                         {"dataArquivo", DataDdMmAa(cobranca.DataArquivo)}}));
  for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
    const TbkTitulo& t = cobranca.Titulos[i];
    ExigirBanco(banco, t);
    const auto& c = t.Cedente.ContaBancaria;
    ValoresCnab v{{"inscricaoCedente", kInscricao.De(t.Cedente.TipoInscricao)},
                  {"cpfCedente", t.Cedente.NumeroCPFCGC},
                  {"agencia", c.CodigoAgencia},
                  {"conta", c.NumeroConta},
                  {"digitoConta", c.DigitoConta},
                  {"seuNumero", t.SeuNumero},
                  {"nossoNumero", t.NossoNumero},
                  {"carteira", t.Carteira},
                  {"comando", ComandoDeRemessa(kComandosItau, t)},
                  {"numeroDocumento", t.NumeroDocumento},
                  {"vencimento", DataDdMmAa(t.DataVencimento)},
                  {"valor", Centavos(t.ValorDocumento)},
                  {"banco", c.Banco.Codigo()},
                  {"especie", CodigoDoMembro(kEspecies, t.EspecieDocumento, "99")},
                  {"aceite", t.AceiteDocumento == adSim ? "A" : "N"},
                  {"dataDocumento", DataDdMmAa(t.DataDocumento)},
                  {"mora", Centavos(t.ValorMoraJuros)},
                  {"dataDesconto", t.DataDesconto.Value != 0 ? DataDdMmAa(t.DataDesconto) : "0"},
                  {"desconto", Centavos(t.ValorDesconto)},
                  {"iof", Centavos(t.ValorIOF)},
                  {"abatimento", Centavos(t.ValorAbatimento)},
                  {"sequencia", std::to_string(i + 2)}};
    ValoresSacado(t.Sacado, kInscricao, v);
    remessa.push_back(MontarRegistro(kLayoutDetalheItau, v));
  }
  remessa.push_back(Trailer(cobranca.Titulos.Count() + 2));
  return true;
}

bool LerRetornoCnab400Itau(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                           const std::vector<std::string>& retorno) {
  TbkTitulo t;
  cobranca.Titulos.Clear();
  ExigirRetorno(retorno);
  const std::string empresa =
      LerCabecalho(banco, cobranca, retorno, " não é um arquivo de retorno de cobrança");
  cobranca.NumeroArquivo = static_cast<int>(
      LerInteiro(Aparar(LerCampo(kLayoutRetornoHeader, retorno[0], "numeroArquivo341"))));
  const LayoutCnab& l = kLayoutRetornoItau;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& r = retorno[i];
    if (r.empty() || r[0] != '1') continue;
    LerDetalheComum(l, r, banco, empresa, t);
    t.Cedente.CodigoCedente = t.Cedente.ContaBancaria.NumeroConta;
    t.Cedente.DigitoCodigoCedente = t.Cedente.ContaBancaria.DigitoConta;
    t.TipoOcorrencia = static_cast<TTipoOcorrencia>(MembroDoCodigo(
        kRetornoOcorrenciasItau, LerCampo(l, r, "ocorrencia"), toRetornoOutrasOcorrencias));
    t.EspecieDocumento = EspecieDeRetorno(LerCampo(l, r, "especie"));
    t.Sacado.TipoInscricao = tiOutro;
    cobranca.Titulos.Add(t);
  }
  return true;
}

bool GerarRemessaCnab400Caixa(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                              std::vector<std::string>& remessa) {
  remessa.clear();
  const TbkTitulo& primeiro = cobranca.Titulos[0];
  const auto& conta = primeiro.Cedente.ContaBancaria;
  remessa.push_back(MontarRegistro(kLayoutHeaderCaixa,
                                   {{"agencia", conta.CodigoAgencia},
                                    {"conta", conta.NumeroConta},
                                    {"digitoConta", conta.DigitoConta},
                                    {"nomeEmpresa", primeiro.Cedente.Nome},
                                    {"banco", conta.Banco.Codigo()},
                                    {"dataArquivo", DataDdMmAa(cobranca.DataArquivo)},
                                    {"numeroArquivo", std::to_string(cobranca.NumeroArquivo)}}));
  for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
    const TbkTitulo& t = cobranca.Titulos[i];
    ExigirBanco(banco, t);
    const auto& c = t.Cedente.ContaBancaria;
    std::string instrucoes;
    for (const std::string& linha : t.Instrucoes) instrucoes += linha + "\r\n";
    ValoresCnab v{{"inscricaoCedente", kInscricao.De(t.Cedente.TipoInscricao)},
                  {"cpfCedente", t.Cedente.NumeroCPFCGC},
                  {"agencia", c.CodigoAgencia},
                  {"conta", c.NumeroConta},
                  {"digitoConta", c.DigitoConta},
                  {"seuNumero", t.SeuNumero},
                  {"nossoNumero", t.NossoNumero},
                  {"digitoNossoNumero", t.DigitoNossoNumero()},
                  {"instrucoes", instrucoes},
                  {"carteira", t.Carteira},
                  {"comando", ComandoDeRemessa(kComandosCaixa, t)},
                  {"seuNumeroCurto", t.SeuNumero},
                  {"vencimento", DataDdMmAa(t.DataVencimento)},
                  {"valor", Centavos(t.ValorDocumento)},
                  {"banco", c.Banco.Codigo()},
                  {"dataDocumento", DataDdMmAa(t.DataDocumento)},
                  {"sequencia", std::to_string(i + 2)}};
    ValoresSacado(t.Sacado, kInscricao, v);
    remessa.push_back(MontarRegistro(kLayoutDetalheCaixa, v));
  }
  remessa.push_back(Trailer(cobranca.Titulos.Count() + 2));
  return true;
}

bool LerRetornoCnab400Caixa(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                            const std::vector<std::string>& retorno) {
  TbkTitulo t;
  cobranca.Titulos.Clear();
  ExigirRetorno(retorno);
  if (retorno[0].size() != 400) {
    cobranca.LayoutArquivo = laOutro;
    throw Exception("Tamanho de registro diferente de 400 bytes. Tamanho = " +
                    std::to_string(retorno[0].size()) + " bytes");
  }
  cobranca.LayoutArquivo = laCNAB400;
  const std::string empresa = LerCabecalho(
      banco, cobranca, retorno, " não é um arquivo de retorno de cobrança com layout CNAB400");
  cobranca.NumeroArquivo = static_cast<int>(
      LerInteiro(Aparar(LerCampo(kLayoutRetornoHeader, retorno[0], "numeroArquivo104"))));
  const LayoutCnab& l = kLayoutRetornoCaixa;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& r = retorno[i];
    if (r.empty() || r[0] != '1') continue;
    LerDetalheComum(l, r, banco, empresa, t);
    const std::string ocorrencia = LerCampo(l, r, "ocorrencia");
    t.TipoOcorrencia = static_cast<TTipoOcorrencia>(
        MembroDoCodigo(kRetornoOcorrenciasCaixa, ocorrencia, toRetornoOutrasOcorrencias));
    t.MotivoRejeicaoComando = ocorrencia;
    cobranca.Titulos.Add(t);
  }
  return true;
}

}  // namespace kapro
