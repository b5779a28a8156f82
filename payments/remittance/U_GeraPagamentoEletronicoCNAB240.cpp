#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"

#include <cmath>
#include <optional>

#include "boleto/bkCodigoBarra.h"
#include "collection/writers/cnab240.h"
#include "collection/writers/texto_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/gerador_pagamento.h"
#include "payments/remittance/layouts_pagamento240.h"

namespace kapro {

namespace {

enum class Segmentos { Credito, Boleto, Conta, Tributo, Nenhum };

bool Em(std::string_view modalidade, std::initializer_list<std::string_view> lista) {
  for (std::string_view m : lista) {
    if (m == modalidade) return true;
  }
  return false;
}

Segmentos SegmentosDaModalidade(std::string_view modalidade) {
  if (Em(modalidade, {"01", "03", "05", "41", "43"})) return Segmentos::Credito;
  if (Em(modalidade, {"30", "31"})) return Segmentos::Boleto;
  if (modalidade == "11") return Segmentos::Conta;
  if (Em(modalidade, {"16", "17", "18"})) return Segmentos::Tributo;
  return Segmentos::Nenhum;
}

std::string Primeiros(std::string_view texto, size_t n) {
  return std::string(texto.substr(0, n));
}

std::string Caractere(std::string_view texto, size_t i) {
  return i < texto.size() ? std::string(1, texto[i]) : std::string();
}

std::string Maiuscula(std::string texto) {
  for (char& c : texto) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return texto;
}

std::string TipoInscricao(std::string_view tipoPessoa) {
  return tipoPessoa == "F" ? "1" : "2";
}

std::string Inteiro(double valor) {
  return std::to_string(std::llround(valor));
}

bool ENumero(std::string_view texto) {
  double valor = 0;
  return TryStrToFloat(texto, valor);
}

// The company's account as the file and batch headers carry it.
void PreencheEmpresa(RegistroFixo& r, const ExecucaoPagamento& e) {
  const auto p = [&](std::string_view c) { return e.Parametro(c).AsString(); };
  r.Set("BANCO", p("CODIGO_BANCO"));
  r.Set("TIPO_INSCRICAO", Inteiro(e.Parametro("TIPO_INSCRICAO_EMPRESA").AsFloat()));
  r.Set("INSCRICAO", Primeiros(SoNumeros(p("CNPJ_EMPRESA")), 14));
  r.Set("AGENCIA", Primeiros(p("CODIGO_AGENCIA"), 5));
  r.Set("DV_AGENCIA", Caractere(p("DIGITO_AGENCIA"), 0));
  r.Set("CONTA", Primeiros(p("NUMERO_CONTA"), 12));
  r.Set("DV_CONTA", Maiuscula(Caractere(p("DIGITO_CONTA"), 0)));
  r.Set("DV_AGENCIA_CONTA", Maiuscula(Caractere(p("DIGITO_CONTA"), 1)));
  r.Set("NOME_EMPRESA", TextoNome(p("RAZAO_SOCIAL_EMPRESA")));
}

// The values of one payment, computed before its segments.
struct ValoresPagamento {
  double valor = 0;
  double acrescimos = 0;
  double desconto = 0;
  std::string referencia;  // TIPO and SEQUENCIAL_ITEM_PAGAMENTO: what the returns echo
  std::string titulo;      // names the payment in refusals
};

ValoresPagamento Valores(const ConsultaPagamento& p, TDateTime pagamento, TDateTime hoje) {
  ValoresPagamento v;
  v.valor = p.Numero("VALOR_BRUTO");
  v.referencia = p.Aparado("TIPO") + p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO");
  v.titulo = p.Aparado("NUMERO_TITULO");
  if (v.titulo.empty()) v.titulo = v.referencia;
  if (p.Texto("TIPO") != "D") return v;
  v.acrescimos =
      p.Numero("DESPESAS") + p.Numero("TAXA_BOLETO") + p.Numero("VALOR_MORA") + p.Numero("MULTA");
  const double diaPagamento = std::floor(pagamento.Value);
  v.desconto = p.Numero("ABATIMENTO");
  if (std::floor(p.Data("DATA_DESCONTO1").Value) >= diaPagamento) {
    v.desconto += p.Texto("TIPO_DESCONTO") == "P" ? v.valor * p.Numero("DESCONTO") / 100
                                                  : p.Numero("DESCONTO");
  }
  const double vencimento = std::floor(p.Data("DATA_VENCIMENTO_ORIGINAL").Value);
  const double dia = std::floor(hoje.Value);
  if (vencimento >= diaPagamento && dia < vencimento)
    v.desconto += p.Numero("DESCONTO_DIARIO") * (vencimento - dia);
  return v;
}

// The boleto's 44-digit bar code from its parts; without a document amount it is rebuilt from
// the due date's factor and the amount paid, with its check digit computed again.
std::string CodigoBarrasBoleto(const ConsultaPagamento& p, double valor) {
  std::string codigo = p.Aparado("CODIGO_BANCO_FORNECEDOR");
  if (codigo.size() < 3) codigo.insert(0, 3 - codigo.size(), '0');
  codigo += '9';
  const double documento = p.Numero("VALOR_DOCUMENTO");
  std::string fator;
  std::string montante;
  if (documento != 0) {
    codigo += Caractere(p.Texto("DIGITO_CODIGO_BARRA"), 0);
    fator = p.Aparado("FATOR_VENCIMENTO");
    montante = Centavos(documento);
  } else {
    codigo += '0';
    fator = std::to_string(FatorVencimento(p.Data("DATA_VENCIMENTO_ORIGINAL")));
    montante = Centavos(valor);
  }
  if (fator.size() < 4) fator.insert(0, 4 - fator.size(), '0');
  if (montante.size() < 10) montante.insert(0, 10 - montante.size(), '0');
  std::string livre = TextoNome(p.Texto("CAMPO_LIVRE"));
  if (livre.size() < 25) livre.append(25 - livre.size(), ' ');
  codigo += fator + montante + livre;
  if (documento == 0 && codigo.size() >= 5)
    codigo[4] = static_cast<char>('0' + DigitoCodigoBarras(codigo));
  codigo = TextoNome(codigo);
  if (codigo.size() < 44) codigo.insert(0, 44 - codigo.size(), '0');
  return codigo;
}

class LeiauteCNAB240 : public LeiautePagamento {
 public:
  void Prepara(ExecucaoPagamento& e) override;

  std::string Ordem() const override {
    return "V.MODALIDADE_PAGAMENTO, V.FINALIDADE_DOC, V.TIPO, V.SEQUENCIAL_ITEM_PAGAMENTO";
  }

  void Verifica(ExecucaoPagamento& e, const ConsultaPagamento& p,
                const Problema& problema) override {
    const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
    const std::string banco = p.Aparado("CODIGO_BANCO_FORNECEDOR");
    const auto vazio = [&](std::string_view coluna) { return p.Aparado(coluna).empty(); };
    if (Em(modalidade, {"01", "03", "05", "41", "43", "30", "31"}) && banco.empty())
      problema("Código banco fornecedor incorreto!");
    if (modalidade == "02" &&
        (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR")))
      problema("Verifique a Agencia e dígito da Agência!");
    if (Em(modalidade, {"01", "03", "05", "41", "43"}) &&
        (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR") ||
         vazio("CONTA_CORRENTE") || vazio("DIGITO_CONTA_CORRENTE")))
      problema(
          "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da "
          "Conta_Corrente!");
    if (modalidade == "31") {
      double numeroBanco = 0;
      const bool bradesco = TryStrToFloat(banco, numeroBanco) && numeroBanco == 237;
      if (bradesco && vazio("CARTEIRA"))
        problema(
            "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento "
            "31!");
      const std::string teste = p.Aparado(banco == "237" ? "NOSSO_NUMERO" : "CAMPO_LIVRE");
      if (teste.size() <= 4 || vazio("DIGITO_CODIGO_BARRA") || vazio("CODIGO_INDICE"))
        problema(
            "A leitura do código de barras ou o preenchimento da linha digitável não ficou "
            "correto!");
      if (vazio("FATOR_VENCIMENTO"))
        problema(
            "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade "
            "pagamento 31!");
    }
    if (p.Texto("TIPO") == "D" && modalidade == "01" &&
        Em(p.Texto("TIPO_DOCUMENTO"), {"01", "03"})) {
      std::string numero = Primeiros(p.Texto("NUMERO_TITULO"), 10);
      for (char separador : {'-', '/'}) {
        const size_t i = numero.find(separador);
        if (i != std::string::npos) numero.erase(i, 1);
      }
      if (!ENumero(numero))
        problema(
            "Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de "
            "título não é válido!");
    }
    if (Apara(e.Parametro("VERSAO_LEIAUTE_ARQUIVO_PAGFOR").AsString()).empty() ||
        Apara(e.Parametro("DENSIDADE_GRAVACAO_PAGFOR").AsString()).empty())
      problema(
          "Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão "
          "preenchidos corretamente no Cadastro do Banco " +
          e.Parametro("CODIGO_BANCO").AsString());
    // Every payment written is counted and summed; one that would be left out is a problem.
    if (!modalidade.empty() && SegmentosDaModalidade(modalidade) == Segmentos::Nenhum)
      problema("Modalidade de pagamento " + modalidade + " não é enviada no arquivo CNAB 240!");
    const std::pair<std::string, std::string> chave{modalidade, p.Aparado("FINALIDADE_DOC")};
    if (std::find(lotes_.begin(), lotes_.end(), chave) == lotes_.end())
      problema("Pagamento fora de todos os lotes do arquivo!");
  }

  void Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) override;
  std::vector<std::string> Fecha(ExecucaoPagamento& e) override;

 private:
  void FechaLote();

  std::vector<std::pair<std::string, std::string>> lotes_;  // modality and purpose
  TDateTime agora_, dataPagamento_;
  std::string pagamento_;  // DDMMYYYY
  std::string banco_;
  std::optional<Arquivo240> arquivo_;
  Lote240* lote_ = nullptr;  // the batch being filled
  std::string modalidade_, finalidade_;
  Segmentos segmentos_ = Segmentos::Nenhum;
  int64_t centavosLote_ = 0;
  RegistroFixo a_{kSegmentoA240}, b_{kSegmentoB240}, j_{kSegmentoJ240}, j52_{kSegmentoJ52240},
      o_{kSegmentoO240}, w_{kSegmentoWCurto240}, n16_{kSegmentoNDarf240}, n17_{kSegmentoNGps240},
      n18_{kSegmentoNDarfSimples240};
};

std::string VersaoLote(const ExecucaoPagamento& e, std::string_view modalidade) {
  if (Em(modalidade, {"01", "02", "03", "05", "41", "43", "44", "45", "47"})) {
    return e.Parametro("CODIGO_BANCO").AsInteger() == 41
               ? e.Parametro("VERSAO_LEIAUTE_ARQUIVO_PAGFOR").AsString()
               : "045";
  }
  return Em(modalidade, {"30", "31"}) ? "040" : "012";
}

// A new batch of the file for a payment form and purpose.
Lote240& NovoLote(Arquivo240& arquivo, const ExecucaoPagamento& e, const std::string& modalidade,
                  const std::string& finalidade) {
  RegistroFixo cabecalho(kHeaderLotePagamento240);
  PreencheEmpresa(cabecalho, e);
  cabecalho.Set("TIPO_SERVICO", finalidade);
  cabecalho.Set("FORMA_LANCAMENTO", modalidade);
  cabecalho.Set("VERSAO_LAYOUT_LOTE", VersaoLote(e, modalidade));
  std::string convenio = Primeiros(e.Parametro("CODIGO_CONVENIO_PAGAMENTO").AsString(), 9);
  convenio.insert(0, 9 - convenio.size(), '0');
  cabecalho.Set("CONVENIO", convenio);
  cabecalho.Set("ENDERECO", TextoNome(e.Parametro("ENDERECO").AsString()));
  cabecalho.Set("CIDADE", TextoNome(e.Parametro("CIDADE").AsString()));
  cabecalho.Set("CEP", e.Parametro("CEP").AsString());
  cabecalho.Set("COMPLEMENTO_CEP", e.Parametro("COMPLEMENTO_CEP").AsString());
  cabecalho.Set("UF", TextoNome(e.Parametro("UF").AsString()));
  cabecalho.Set("FORMA_PAGAMENTO", SegmentosDaModalidade(modalidade) == Segmentos::Credito ||
                                           Em(modalidade, {"02", "44", "45", "47"})
                                       ? "01"
                                       : "");
  RegistroFixo rodape(kTrailerLotePagamento240);
  rodape.Set("BANCO", e.Parametro("CODIGO_BANCO").AsString());
  return arquivo.NovoLote(std::move(cabecalho), std::move(rodape));
}

void LeiauteCNAB240::Prepara(ExecucaoPagamento& e) {
  lotes_.clear();
  ConsultaPagamento lote(e.Base, e.Envio.SQLLote, e.Envio.Q_Pagamento);
  while (lote.Proximo())
    lotes_.push_back({lote.Aparado("MODALIDADE_PAGAMENTO"), lote.Aparado("FINALIDADE_DOC")});
  agora_ = e.Base.SysDate();
  dataPagamento_ = e.Pagamento("DATA_PAGAMENTO").AsDateTime();
  pagamento_ = DataDDMMAAAA(dataPagamento_);
  banco_ = e.Parametro("CODIGO_BANCO").AsString();
  RegistroFixo header(kHeaderArquivoPagamento240);
  PreencheEmpresa(header, e);
  header.Set("CONVENIO", e.Parametro("CODIGO_CONVENIO_PAGAMENTO").AsString());
  header.Set("NOME_BANCO", TextoNome(e.Parametro("BANCO").AsString()));
  header.Set("DATA_GERACAO", DataDDMMAAAA(agora_));
  header.Set("HORA_GERACAO", FormatDateTime("hhnnss", agora_));
  header.Set("NUMERO_REMESSA", e.Pagamento("NUMERO_PAGAMENTO").AsString());
  header.Set("VERSAO_LAYOUT", e.Parametro("VERSAO_LEIAUTE_ARQUIVO_PAGFOR").AsString());
  header.Set("DENSIDADE", e.Parametro("DENSIDADE_GRAVACAO_PAGFOR").AsString());
  header.Set("RESERVADO_BANCO", e.Pagamento("REMESSA_PIX").AsString() == "1" ? "PIX" : "");
  RegistroFixo trailer(kTrailerArquivoPagamento240);
  trailer.Set("BANCO", banco_);
  arquivo_.emplace(std::move(header), std::move(trailer));
  e.Senha.QtdeRegistrosControle += 2;
  lote_ = nullptr;
}

// A batch begins where the payment form or purpose changes (the walk is grouped by them) and
// is summed as its payments are added.
void LeiauteCNAB240::Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) {
  if (!lote_ || p.Aparado("MODALIDADE_PAGAMENTO") != modalidade_ ||
      p.Aparado("FINALIDADE_DOC") != finalidade_) {
    FechaLote();
    modalidade_ = p.Aparado("MODALIDADE_PAGAMENTO");
    finalidade_ = p.Aparado("FINALIDADE_DOC");
    lote_ = &NovoLote(*arquivo_, e, modalidade_, finalidade_);
    e.Senha.QtdeRegistrosControle += 2;
    segmentos_ = SegmentosDaModalidade(modalidade_);
    centavosLote_ = 0;
  }
  const ValoresPagamento v = Valores(p, dataPagamento_, agora_);
  const std::string valor = Centavos(v.valor);
  const auto adiciona = [&](RegistroFixo& r) {
    r.Set("BANCO", banco_);
    lote_->AdicionaSegmento(r, v.titulo);
    r.Limpa();
    e.QtdeTitulosRemessa += 1;
  };
  switch (segmentos_) {
    case Segmentos::Credito: {
      a_.Set("CAMARA", p.Aparado("CODIGO_COMPENSACAO"));
      a_.Set("BANCO_FAVORECIDO", p.Aparado("CODIGO_BANCO_FORNECEDOR"));
      a_.Set("AGENCIA_FAVORECIDO", p.Aparado("CODIGO_AGENCIA_FORNECEDOR"));
      a_.Set("DV_AGENCIA_FAVORECIDO", Caractere(p.Texto("DIGITO_AGENCIA_FORNECEDOR"), 0));
      a_.Set("CONTA_FAVORECIDO", p.Aparado("CONTA_CORRENTE"));
      const std::string digito = p.Aparado("DIGITO_CONTA_CORRENTE");
      a_.Set("DV_CONTA_FAVORECIDO", Caractere(digito, 0));
      a_.Set("DV_AGENCIA_CONTA_FAVORECIDO", Caractere(digito, 1));
      a_.Set("NOME_FAVORECIDO", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      a_.Set("SEU_NUMERO", v.referencia);
      a_.Set("DATA_PAGAMENTO", pagamento_);
      a_.Set("VALOR_PAGAMENTO", valor);
      a_.Set("COMPLEMENTO_TIPO_SERVICO", p.Aparado("COMP_TIPO_SERVICO"));
      a_.Set("FINALIDADE_TED", p.Aparado("FINALIDADE_DOC"));
      const bool ted = Em(modalidade_, {"41", "43"});
      const bool poupanca = Em(p.Texto("TIPO_CONTA_TITULO_PAGAR"), {"02", "12"});
      a_.Set("FINALIDADE_COMPLEMENTAR", ted ? (poupanca ? "PP" : "CC") : "");
      adiciona(a_);
      b_.Set("TIPO_INSCRICAO", TipoInscricao(p.Texto("TIPO_PESSOA_FAVORECIDO")));
      b_.Set("INSCRICAO", Primeiros(SoNumeros(p.Texto("CNPJ_FAVORECIDO")), 14));
      b_.Set("LOGRADOURO", TextoNome(p.Texto("ENDERECO_FORNECEDOR")));
      b_.Set("BAIRRO", TextoNome(p.Texto("BAIRRO_FORNECEDOR")));
      b_.Set("CIDADE", TextoNome(p.Texto("CIDADE_FORNECEDOR")));
      const std::string cep = CEPSemMascara(p.Texto("CEP_FORNECEDOR"));
      b_.Set("CEP", cep.substr(0, 5));
      b_.Set("COMPLEMENTO_CEP", cep.substr(5, 3));
      b_.Set("UF", Maiuscula(p.Texto("UF_FORNECEDOR")));
      b_.Set("VENCIMENTO", DataDDMMAAAA(p.Data("DATA_VENCIMENTO_SEM_FORMATO")));
      b_.Set("VALOR_DOCUMENTO", valor);
      b_.Set("ABATIMENTO", Centavos(p.Numero("ABATIMENTO")));
      b_.Set("DESCONTO", Centavos(v.desconto));
      b_.Set("MORA", Centavos(p.Numero("VALOR_MORA")));
      adiciona(b_);
      break;
    }
    case Segmentos::Boleto:
      j_.Set("CODIGO_BARRAS", CodigoBarrasBoleto(p, v.valor));
      j_.Set("NOME_CEDENTE", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      j_.Set("VENCIMENTO", DataDDMMAAAA(p.Data("DATA_VENCIMENTO_ORIGINAL")));
      j_.Set("VALOR_TITULO", Centavos(v.valor - v.acrescimos + v.desconto));
      j_.Set("DESCONTO", Centavos(v.desconto));
      j_.Set("ACRESCIMOS", Centavos(v.acrescimos));
      j_.Set("DATA_PAGAMENTO", pagamento_);
      j_.Set("VALOR_PAGAMENTO", valor);
      j_.Set("SEU_NUMERO", v.referencia);
      j_.Set("CODIGO_MOEDA", p.Aparado("CODIGO_INDICE"));
      adiciona(j_);
      j52_.Set("TIPO_INSCRICAO_PAGADOR", TipoInscricao(p.Texto("TIPO_PESSOA_PAGADOR")));
      j52_.Set("INSCRICAO_PAGADOR", Primeiros(SoNumeros(p.Texto("CNPJ_CPF_PAGADOR")), 15));
      j52_.Set("NOME_PAGADOR", TextoNome(p.Texto("RAZAO_SOCIAL_PAGADOR")));
      j52_.Set("TIPO_INSCRICAO_BENEFICIARIO", TipoInscricao(p.Texto("TIPO_PESSOA_FAVORECIDO")));
      j52_.Set("INSCRICAO_BENEFICIARIO", Primeiros(SoNumeros(p.Texto("CNPJ_FAVORECIDO")), 15));
      j52_.Set("NOME_BENEFICIARIO", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      j52_.Set("TIPO_INSCRICAO_SACADOR", TipoInscricao(p.Texto("TIPO_PESSOA_SACADOR")));
      j52_.Set("INSCRICAO_SACADOR", Primeiros(SoNumeros(p.Texto("CNPJ_CPF_SACADOR")), 15));
      j52_.Set("NOME_SACADOR", TextoNome(p.Texto("RAZAO_SOCIAL_SACADOR")));
      adiciona(j52_);
      break;
    case Segmentos::Conta:
      o_.Set("CODIGO_BARRAS", TextoNome(p.Texto("CODIGO_BARRA_BOLETO")));
      o_.Set("NOME_CONCESSIONARIA", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      o_.Set("VENCIMENTO", DataDDMMAAAA(p.Data("DATA_VENCIMENTO_BOLETO")));
      o_.Set("DATA_PAGAMENTO", DataDDMMAAAA(p.Data("DATA_PAGAMENTO_BOLETO")));
      o_.Set("VALOR_PAGAMENTO", valor);
      o_.Set("SEU_NUMERO", v.referencia);
      o_.Set("NOSSO_NUMERO", p.Texto("NOSSO_NUMERO"));
      adiciona(o_);
      if (p.Numero("PAGAMENTO_FGTS") == 1) {
        w_.Set("LACRE", Primeiros(p.Aparado("NUMERO_LACRE_CONECT_SOCIAL"), 9));
        w_.Set("DV_LACRE", Primeiros(p.Aparado("DIGITO_LACRE_CONECT_SOCIAL"), 2));
        w_.Set("BANCO", e.Pagamento("CODIGO_BANCO").AsString());
        lote_->AdicionaSegmento(w_, v.titulo);
        w_.Limpa();
        e.QtdeTitulosRemessa += 1;
      }
      break;
    case Segmentos::Tributo: {
      RegistroFixo& t = modalidade_ == "16" ? n16_ : modalidade_ == "17" ? n17_ : n18_;
      t.Set("SEU_NUMERO", v.referencia);
      t.Set("NOME_CONTRIBUINTE", TextoNome(p.Texto("NOME_CONTRIBUINTE")));
      t.Set("DATA_PAGAMENTO", pagamento_);
      t.Set("VALOR_TOTAL", valor);
      t.Set("RECEITA", Primeiros(p.Texto("CODIGO_RECEITA_TRIBUTO"), 6));
      t.Set("TIPO_CONTRIBUINTE", Primeiros(p.Texto("TIPO_CONTRIBUINTE"), 2));
      t.Set("ID_CONTRIBUINTE", Primeiros(SoNumeros(p.Texto("ID_CONTRIBUINTE")), 14));
      t.Set("CODIGO_TRIBUTO", Primeiros(modalidade_, 2));
      const std::string exercicio = p.Aparado("EXERCICIO");
      const std::string juros =
          Centavos(p.Numero("VALOR_MORA") + p.Numero("VALOR_OUTRAS_ENTIDADES"));
      if (modalidade_ == "17") {
        t.Set("COMPETENCIA", Primeiros(exercicio, 6));
        t.Set("VALOR_TRIBUTO", valor);
        t.Set("OUTRAS_ENTIDADES", Centavos(p.Numero("VALOR_OUTRAS_ENTIDADES")));
      } else {
        t.Set("PERIODO", Primeiros(exercicio, 8));
        t.Set("VALOR_PRINCIPAL", valor);
        t.Set("MULTA", Centavos(p.Numero("MULTA")));
        t.Set("JUROS", juros);
      }
      if (modalidade_ == "16") {
        t.Set("REFERENCIA", Primeiros(p.Texto("NUMERO_REFERENCIA_TRIBUTO"), 17));
        t.Set("VENCIMENTO", DataDDMMAAAA(p.Data("DATA_VENCIMENTO_SEM_FORMATO")));
      } else if (modalidade_ == "18") {
        const double receita = p.Numero("VALOR_RECEITA_BRUTA_ACUMULADA");
        if (receita == 0)
          throw ECampoRegistro("Título " + v.titulo +
                               ": sem VALOR_RECEITA_BRUTA_ACUMULADA para o PERCENTUAL");
        t.Set("RECEITA_BRUTA", Centavos(receita));
        t.Set("PERCENTUAL", Inteiro(std::nearbyint(v.valor / receita * 10000)));
      }
      adiciona(t);
      break;
    }
    case Segmentos::Nenhum:
      break;
  }
  centavosLote_ += std::stoll(valor);
  e.Senha.ValorTotalArquivo += v.valor;
}

void LeiauteCNAB240::FechaLote() {
  if (lote_) lote_->Trailer().Set("VALOR_TOTAL", std::to_string(centavosLote_));
}

std::vector<std::string> LeiauteCNAB240::Fecha(ExecucaoPagamento& e) {
  FechaLote();
  lote_ = nullptr;
  std::vector<std::string> linhas = arquivo_->Linhas();
  e.Senha.QtdeRegistrosArquivo = static_cast<double>(linhas.size());
  return linhas;
}

}  // namespace

void GeraPagamentoEletronicoCNAB240(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteCNAB240 leiaute;
  GeraPagamentoEletronico(**Envio, *Senha, leiaute);
}

}  // namespace kapro
