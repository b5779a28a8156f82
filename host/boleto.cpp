// erp-host boleto DB SEQUENCIAL_TITULO_RECEBER... --pdf FILE | --png DIR
#include <QApplication>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "boleto/bkTexto.h"
#include "boleto/saida/bkPreencherBoleto.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/format.h"
#include "host/commands.h"
#include "host/database.h"
#include "platform/ui/environment.h"

namespace kapro::host {
namespace {

// A receivable title with its account, agency, wallet, customer and company.
constexpr const char* kTitulo = R"(
SELECT t.NUMERO_TITULO_BANCO, t.NUMERO_TITULO, t.CODIGO_ESPECIE, t.DATA_EMISSAO,
       t.DATA_VENCIMENTO, t.VALOR, t.MORA_DIARIA, t.DESCONTO, t.DATA_DESCONTO, t.ABATIMENTO,
       t.OBSERVACAO, t.QR_CODE_COPIA_COLA,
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
  FROM KAPRO_FIN.TITULO_RECEBER t
  JOIN KAPRO_FIN.CONTA_CORRENTE c ON c.SEQUENCIAL_CONTA_CORRENTE = t.SEQUENCIAL_CONTA_CORRENTE
  JOIN KAPRO_FIN.AGENCIA a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA
  JOIN KAPRO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = t.CODIGO_CLIENTE
  JOIN KAPRO_FIS.EMPRESA em ON em.CODIGO_EMPRESA = t.CODIGO_EMPRESA
  LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA
  LEFT JOIN KAPRO_FIN.CARTEIRA ca ON ca.ID_CARTEIRA = e.ID_CARTEIRA
  LEFT JOIN KAPRO_FIN.CEP ce ON ce.CEP = cl.CEP
  LEFT JOIN KAPRO_FIN.CIDADE ci ON ci.ID_CIDADE = ce.CODIGO_CIDADE
 WHERE t.SEQUENCIAL_TITULO_RECEBER = :titulo)";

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

// The boleto model of a stored title: a fresh model per title.
TbkTitulo LerTitulo(db::Connection& sessao, double sequencial) {
  auto s = sessao.PrepareReadOnly(kTitulo);
  s->SetParam("titulo", sequencial);
  s->Execute();
  if (!s->Next()) throw Exception("Título a receber não encontrado: " + FloatToStr(sequencial));
  auto c = [&](const char* nome) { return s->FindColumn(nome); };
  auto texto = [&](const char* nome) { return s->AsString(c(nome)); };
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
  if (s->AsInteger(c("IMPRIME_SACADOR_AVALISTA")) == 1) {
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
  // The instalment is the document number's part after "/" ("3004/02" is instalment 2).
  const size_t barra = t.NumeroDocumento.rfind('/');
  const std::string parcela =
      barra == std::string::npos ? "" : Digitos(t.NumeroDocumento.substr(barra + 1));
  t.Parcela = parcela.empty() ? "1" : parcela;
  t.Carteira = texto("CARTEIRA");
  t.CobrancaRegistrada = static_cast<int>(s->AsInteger(c("COBRANCA_REGISTRADA")));
  t.AceiteDocumento = texto("ACEITE_COBRANCA") == "S" ? adSim : adNao;
  t.EspecieDocumento = Especie(texto("CODIGO_ESPECIE"));
  t.DataDocumento = s->AsDateTime(c("DATA_EMISSAO"));
  t.DataVencimento = s->AsDateTime(c("DATA_VENCIMENTO"));
  t.ValorDocumento = Dinheiro(*s, c("VALOR"));
  t.ValorAbatimento = Dinheiro(*s, c("ABATIMENTO"));
  t.ValorDesconto = Dinheiro(*s, c("DESCONTO"));
  t.DataDesconto = s->AsDateTime(c("DATA_DESCONTO"));
  t.ValorMoraJuros = Dinheiro(*s, c("MORA_DIARIA"));
  t.GeraObsevacaoPadraoVariaveis = 1;
  for (const QString& linha : QString::fromStdString(texto("OBSERVACAO")).split('\n')) {
    if (!linha.trimmed().isEmpty()) t.Instrucoes.push_back(linha.trimmed().toStdString());
  }
  const std::string pix = texto("QR_CODE_COPIA_COLA");
  if (!pix.empty()) {
    t.EmissaoQrCode.Gerar = 1;
    t.QRCodePix.QrCode = pix;
  }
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

}  // namespace

std::vector<double> TitulosReceber(const std::vector<std::string>& positional) {
  std::vector<double> titulos;
  for (size_t i = 1; i < positional.size(); ++i) {
    double sequencial = 0;
    if (!TryStrToFloat(positional[i], sequencial))
      throw UsageError("not a SEQUENCIAL_TITULO_RECEBER: " + positional[i]);
    titulos.push_back(sequencial);
  }
  RequireDatabase(positional[0]);
  return titulos;
}

std::unique_ptr<QApplication> AplicacaoSemTela() {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "erp-host";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

int Boleto(const std::vector<std::string>& args, std::ostream& out) {
  std::vector<std::string> positional;
  std::string pdf, png;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++k];
    };
    if (a == "--pdf")
      pdf = value();
    else if (a == "--png")
      png = value();
    else if (a.rfind("--", 0) == 0)
      throw UsageError("unknown option for boleto: " + a);
    else
      positional.push_back(a);
  }
  if (positional.size() < 2 || pdf.empty() == png.empty())
    throw UsageError(
        "boleto takes DB SEQUENCIAL_TITULO_RECEBER... and either --pdf FILE or --png DIR");
  const std::vector<double> titulos = TitulosReceber(positional);
  if (!png.empty() && !std::filesystem::is_directory(png))
    throw UsageError("--png takes an existing folder: " + png);

  const auto app = AplicacaoSemTela();
  auto sessao = OpenSession(positional[0]);
  const TDateTime agora = ui::Env().Now();
  const TDateTime hoje{std::floor(agora.Value)};
  std::optional<PdfBoletos> arquivo;
  if (!pdf.empty()) arquivo.emplace(pdf);
  for (double sequencial : titulos) {
    TbkTitulo t = LerTitulo(*sessao, sequencial);
    const FormularioBoleto f = FormularioPreenchido(t, hoje);
    const TbkCobCodBar codigo = t.CodigoBarra();
    out << FloatToStr(sequencial) << "\t" << codigo.Codigo << "\t" << codigo.LinhaDigitavel();
    if (arquivo) {
      arquivo->Adicionar(f);
    } else {
      const std::string caminho = CriarArquivoBoleto(png, t, agora, ".png");
      if (!ImagemDoBoleto(f, 300).save(QString::fromStdString(caminho), "PNG")) {
        std::filesystem::remove(caminho);
        throw Exception("Não foi possível gravar o arquivo " + caminho);
      }
      out << "\t" << caminho;
    }
    out << "\n";
  }
  if (arquivo) {
    arquivo->Concluir();
    out << "saved " << pdf << "\n";
  }
  return 0;
}

}  // namespace kapro::host
