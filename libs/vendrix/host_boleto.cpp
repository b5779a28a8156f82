#include "libs/vendrix/host_boleto.h"

#include <QPainter>
#include <QString>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "boleto/bkTexto.h"
#include "boleto/issuing/parcela_boleto.h"
#include "boleto/saida/bkPreencherBoleto.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/saida_host.h"
#include "platform/ui/environment.h"

namespace kapro {
namespace {

// A receivable title with its account, agency, wallet, customer and company; its discount is a
// rate of its value until the discount date. The joins are
// outer so that a title missing one of them is told apart from a title that does not exist.
const std::string kTitulo = std::string(R"(
SELECT TR.NUMERO_TITULO_BANCO, TR.NUMERO_TITULO, TR.CODIGO_ESPECIE, TR.DATA_EMISSAO,
       TR.DATA_VENCIMENTO, TR.VALOR, TR.MORA_DIARIA, ROUND(TR.VALOR * TR.DESCONTO / 100, 2) AS
       VALOR_DESCONTO, TR.DATA_DESCONTO, TR.ABATIMENTO,
       TR.OBSERVACAO, TR.QR_CODE_COPIA_COLA, )") +
                            kSqlParcelaBoleto + R"( AS PARCELA,
       TR.CODIGO_BANCO AS BANCO_TITULO, TR.SEQUENCIAL_CONTA_CORRENTE AS CONTA_TITULO,
       TR.CODIGO_CLIENTE AS CLIENTE_TITULO, TR.CODIGO_EMPRESA AS EMPRESA_TITULO,
       c.SEQUENCIAL_CONTA_CORRENTE AS CONTA_ACHADA, c.SEQUENCIAL_AGENCIA AS AGENCIA_CONTA,
       a.SEQUENCIAL_AGENCIA AS AGENCIA_ACHADA, cl.CODIGO_CLIENTE AS CLIENTE_ACHADO,
       em.CODIGO_EMPRESA AS EMPRESA_ACHADA,
       c.CODIGO_BANCO, a.CODIGO_AGENCIA, a.DIGITO AS DIGITO_AGENCIA, c.NUMERO_CONTA,
       c.DIGITO AS DIGITO_CONTA, c.CODIGO_CEDENTE, c.DIGITO_CEDENTE,
       c.IDENTIFICACAO_EMPRESA_COBRANCA, c.CODIGO_EMPRESA_BANCO, c.USO_BANCO_COBRANCA,
       c.BOLETO_RESPONSABILIDADE, c.ACEITE_COBRANCA, c.NOME_BENEFICIARIO,
       c.IMPRIME_SACADOR_AVALISTA, c.SACADOR_AVALISTA, c.TIPO_PESSOA_AVALISTA,
       c.CPF_CNPJ_AVALISTA,
       NVL(e.CODIGO_CARTEIRA, ca.CARTEIRA_IMPRESSAO) AS CARTEIRA,
       NVL(e.COBRANCA_REGISTRADA, 1) AS COBRANCA_REGISTRADA,
       cl.RAZAO_SOCIAL AS SACADO, cl.TIPO_PESSOA, cl.CGC, cl.ENDERECO, cl.NUMERO, cl.BAIRRO,
       cl.CEP, cl.UF, ci.DESCRICAO AS CIDADE,
       em.RAZAO_SOCIAL AS EMPRESA, em.CGC AS CGC_EMPRESA, em.TIPO_PESSOA AS TIPO_EMPRESA,
       em.ENDERECO AS ENDERECO_EMPRESA, em.NUMERO AS NUMERO_EMPRESA,
       em.BAIRRO AS BAIRRO_EMPRESA, em.CEP AS CEP_EMPRESA, em.CIDADE AS CIDADE_EMPRESA,
       em.UF AS UF_EMPRESA
  FROM KAPRO_FIN.TITULO_RECEBER TR
  LEFT JOIN KAPRO_FIN.CONTA_CORRENTE c ON c.SEQUENCIAL_CONTA_CORRENTE = TR.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN KAPRO_FIN.AGENCIA a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA
  LEFT JOIN KAPRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = TR.CODIGO_CLIENTE
  LEFT JOIN KAPRO_FIS.EMPRESA em ON em.CODIGO_EMPRESA = TR.CODIGO_EMPRESA
  LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA
  LEFT JOIN KAPRO_FIN.CARTEIRA ca ON ca.ID_CARTEIRA = e.ID_CARTEIRA
  LEFT JOIN KAPRO_FIN.CEP ce ON ce.CEP = cl.CEP
  LEFT JOIN KAPRO_FIN.CIDADE ci ON ci.ID_CIDADE = ce.CODIGO_CIDADE
 WHERE TR.SEQUENCIAL_TITULO_RECEBER = :titulo)";

std::string Digitos(const std::string& texto) {
  std::string d;
  for (char c : texto) {
    if (c >= '0' && c <= '9') d += c;
  }
  return d;
}

TTipoInscricao Inscricao(const std::string& tipoPessoa) {
  return tipoPessoa == "F" ? tiPessoaFisica : tipoPessoa == "J" ? tiPessoaJuridica : tiOutro;
}

TEspecieDocumento Especie(const std::string& codigo) {
  if (codigo == "DM") return edDuplicataMercantil;
  if (codigo == "DS") return edDuplicataServico;
  if (codigo == "NP") return edNotaPromissoria;
  if (codigo == "RC") return edRecibo;
  return edOutros;
}

Currency Dinheiro(const db::Statement& s, int coluna) {
  return Currency::FromDouble(s.AsFloat(coluna));
}

// Refuses a title whose row lacks what its boleto is made of, naming what is missing.
void ExigeCobranca(const db::Statement& s, double sequencial) {
  auto texto = [&](const char* nome) { return s.AsString(s.FindColumn(nome)); };
  auto falta = [&](const char* nome) { return s.IsNull(s.FindColumn(nome)); };
  const std::string titulo =
      "título a receber " + FloatToStr(sequencial) + " (" + texto("NUMERO_TITULO") + ")";
  const std::string conta = "conta corrente de cobrança " + texto("CONTA_TITULO");
  if (falta("CONTA_TITULO")) {
    if (falta("BANCO_TITULO"))
      throw Exception("O " + titulo + " não tem banco nem conta corrente de cobrança.");
    throw Exception("O " + titulo + " do banco " + texto("BANCO_TITULO") +
                    " não tem conta corrente de cobrança.");
  }
  if (falta("CONTA_ACHADA"))
    throw Exception("A " + conta + " do " + titulo + " não foi encontrada.");
  if (falta("AGENCIA_ACHADA"))
    throw Exception("A agência " + texto("AGENCIA_CONTA") + " da " + conta + " do " + titulo +
                    " não foi encontrada.");
  if (falta("CLIENTE_ACHADO"))
    throw Exception("O cliente " + texto("CLIENTE_TITULO") + " do " + titulo +
                    " não foi encontrado.");
  if (falta("EMPRESA_ACHADA"))
    throw Exception("A empresa " + texto("EMPRESA_TITULO") + " do " + titulo +
                    " não foi encontrada.");
}

// The boleto model of a stored title read by the query kTitulo, prepared once for every title:
// a fresh model per title.
TbkTitulo LerTitulo(db::Statement& s, double sequencial) {
  s.SetParam("titulo", sequencial);
  s.Execute();
  if (!s.Next()) throw Exception("Título a receber não encontrado: " + FloatToStr(sequencial));
  ExigeCobranca(s, sequencial);
  auto c = [&](const char* nome) { return s.FindColumn(nome); };
  auto texto = [&](const char* nome) { return s.AsString(c(nome)); };
  TbkTitulo t;
  TbkCedente& ced = t.Cedente;
  TbkContaBancaria& conta = ced.ContaBancaria;
  conta.Banco.SetCodigo(texto("CODIGO_BANCO"));
  conta.CodigoAgencia = texto("CODIGO_AGENCIA");
  conta.DigitoAgencia = texto("DIGITO_AGENCIA");
  conta.NumeroConta = texto("NUMERO_CONTA");
  conta.DigitoConta = texto("DIGITO_CONTA");
  conta.UsoBanco = texto("USO_BANCO_COBRANCA");
  conta.BoletoResponsabilidade = texto("BOLETO_RESPONSABILIDADE");
  conta.ImprimirDigitoBoleto = 1;
  ced.CodigoCedente = texto("CODIGO_CEDENTE");
  ced.DigitoCodigoCedente = texto("DIGITO_CEDENTE");
  ced.IdentificacaoEmpresa = texto("IDENTIFICACAO_EMPRESA_COBRANCA");
  ced.CodigoEmpresaBanco = texto("CODIGO_EMPRESA_BANCO");
  ced.CodigoConvenio = ced.CodigoEmpresaBanco;
  const std::string beneficiario = texto("NOME_BENEFICIARIO");
  ced.RazaoSocial = texto("EMPRESA");
  ced.Nome = beneficiario.empty() ? ced.RazaoSocial : beneficiario;
  ced.TipoInscricao = Inscricao(texto("TIPO_EMPRESA"));
  ced.NumeroCPFCGC = Digitos(texto("CGC_EMPRESA"));
  TbkEndereco& e = ced.Endereco;
  e.Rua = texto("ENDERECO_EMPRESA");
  e.Numero = texto("NUMERO_EMPRESA");
  e.Bairro = texto("BAIRRO_EMPRESA");
  e.Cidade = texto("CIDADE_EMPRESA");
  e.Estado = texto("UF_EMPRESA");
  e.CEP = Digitos(texto("CEP_EMPRESA"));
  ced.EnderecoCedente = e.Rua + (e.Numero.empty() ? "" : ", " + e.Numero) + " - " + e.Bairro +
                        " - " + e.Cidade + "/" + e.Estado.str() + " - CEP " +
                        AplicarMascara("00000-000;0; ", e.CEP.str());
  if (s.AsInteger(c("IMPRIME_SACADOR_AVALISTA")) == 1) {
    t.SacadoAvalista.Nome = texto("SACADOR_AVALISTA");
    t.SacadoAvalista.TipoInscricao = Inscricao(texto("TIPO_PESSOA_AVALISTA"));
    t.SacadoAvalista.NumeroCPFCGC = Digitos(texto("CPF_CNPJ_AVALISTA"));
  }
  TbkPessoa& sac = t.Sacado;
  sac.Nome = texto("SACADO");
  sac.TipoInscricao = Inscricao(texto("TIPO_PESSOA"));
  sac.NumeroCPFCGC = Digitos(texto("CGC"));
  sac.Endereco.Rua = texto("ENDERECO");
  sac.Endereco.Numero = texto("NUMERO");
  sac.Endereco.Bairro = texto("BAIRRO");
  sac.Endereco.Cidade = texto("CIDADE");
  sac.Endereco.Estado = texto("UF");
  sac.Endereco.CEP = Digitos(texto("CEP"));
  t.NossoNumero = texto("NUMERO_TITULO_BANCO");
  t.NumeroDocumento = texto("NUMERO_TITULO");
  t.SeuNumero = t.NumeroDocumento;
  t.Parcela = texto("PARCELA");
  t.Carteira = texto("CARTEIRA");
  t.CobrancaRegistrada = static_cast<int>(s.AsInteger(c("COBRANCA_REGISTRADA")));
  t.AceiteDocumento = texto("ACEITE_COBRANCA") == "S" ? adSim : adNao;
  t.EspecieDocumento = Especie(texto("CODIGO_ESPECIE"));
  t.DataDocumento = s.AsDateTime(c("DATA_EMISSAO"));
  t.DataVencimento = s.AsDateTime(c("DATA_VENCIMENTO"));
  t.ValorDocumento = Dinheiro(s, c("VALOR"));
  t.ValorAbatimento = Dinheiro(s, c("ABATIMENTO"));
  t.ValorDesconto = Dinheiro(s, c("VALOR_DESCONTO"));
  t.DataDesconto = s.AsDateTime(c("DATA_DESCONTO"));
  t.ValorMoraJuros = Dinheiro(s, c("MORA_DIARIA"));
  t.GeraObsevacaoPadraoVariaveis = 1;
  for (const QString& linha : QString::fromStdString(texto("OBSERVACAO")).split('\n')) {
    if (!linha.trimmed().isEmpty()) t.Instrucoes.push_back(linha.trimmed().toStdString());
  }
  const std::string pix = texto("QR_CODE_COPIA_COLA");
  if (!pix.empty()) {
    t.EmissaoQrCode.Gerar = 1;
    t.QRCodePix.QrCode = pix;
  }
  s.Close();
  return t;
}

// The pages of a boleto one below the other in one picture of `dpi`.
QImage ImagemDoBoleto(const FormularioBoleto& f, double dpi) {
  const int paginas = static_cast<int>(PaginarFormulario(f).size());
  QImage primeira = ImagemPagina(f, 0, dpi);
  if (paginas == 1) return primeira;
  QImage todas(primeira.width(), primeira.height() * paginas, QImage::Format_RGB32);
  todas.setDotsPerMeterX(primeira.dotsPerMeterX());
  todas.setDotsPerMeterY(primeira.dotsPerMeterY());
  QPainter p(&todas);
  p.drawImage(0, 0, primeira);
  for (int i = 1; i < paginas; ++i) p.drawImage(0, primeira.height() * i, ImagemPagina(f, i, dpi));
  return todas;
}

void ImprimeBoletos(std::span<const double> titulos, const std::string& pdf,
                    const std::string& pastaPng, LinhaBoletoHost linha, void* contexto) {
  db::Connection& sessao = DataModule_Library->Database1;
  const TDateTime agora = ui::Env().Now();
  const TDateTime hoje{std::floor(agora.Value)};
  std::optional<PdfBoletos> arquivo;
  if (!pdf.empty()) arquivo.emplace(pdf);
  const auto consulta = sessao.PrepareReadOnly(kTitulo);
  if (!titulos.empty()) {
    const std::string cabecalho =
        arquivo ? CabecalhoSaida("título", {"código de barras", "linha digitável"})
                : CabecalhoSaida("título", {"código de barras", "linha digitável", "imagem"});
    linha(0, cabecalho.c_str(), contexto);
  }
  for (double sequencial : titulos) {
    TbkTitulo t = LerTitulo(*consulta, sequencial);
    const FormularioBoleto f = FormularioPreenchido(t, hoje);
    const TbkCobCodBar codigo = t.CodigoBarra();
    std::string saida =
        FloatToStr(sequencial) + "\t" + codigo.Codigo + "\t" + codigo.LinhaDigitavel();
    if (arquivo) {
      arquivo->Adicionar(f);
    } else {
      const std::string caminho = CriarArquivoBoleto(pastaPng, t, agora, ".png");
      if (!ImagemDoBoleto(f, 300).save(QString::fromStdString(caminho), "PNG")) {
        std::filesystem::remove(caminho);
        throw Exception("Não foi possível gravar o arquivo " + caminho);
      }
      saida += "\t" + caminho;
    }
    linha(0, saida.c_str(), contexto);
  }
  if (arquivo) {
    arquivo->Concluir();
    linha(0, ("gravado " + pdf).c_str(), contexto);
  }
}

}  // namespace
}  // namespace kapro

int Ex_Host_Boleto(const double* titulos, int quantidade, const char* pdf, const char* pastaPng,
                   LinhaBoletoHost linha, void* contexto) {
  try {
    kapro::ImprimeBoletos(std::span(titulos, static_cast<size_t>(quantidade > 0 ? quantidade : 0)),
                          pdf ? pdf : "", pastaPng ? pastaPng : "", linha, contexto);
    return 0;
  } catch (const std::exception& e) {
    linha(2, e.what(), contexto);
  } catch (...) {
    linha(2, "Erro desconhecido ao imprimir os boletos", contexto);
  }
  return 1;
}
