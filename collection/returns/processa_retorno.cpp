#include "collection/returns/processa_retorno.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "collection/returns/U_InterfaceRetorno.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

constexpr const char* kConfirmar = ".:: Confirmar Processamento do Retorno ::.";
constexpr const char* kAdvertencia = ".:: Advertência ::.";

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

Variant NuloSeZero(double v) {
  return v == 0 ? Variant::Null() : Variant(v);
}

// A row of the return as the processing reads it: its values by column name, the names'
// positions shared by every row.
using Colunas = std::map<std::string, size_t, std::less<>>;
struct Linha {
  std::shared_ptr<const Colunas> colunas;
  std::vector<Variant> v;
  const Variant& operator[](std::string_view c) const {
    static const Variant nulo = Variant::Null();
    auto it = colunas->find(c);
    return it == colunas->end() ? nulo : v[it->second];
  }
  double N(std::string_view c) const { return Numero((*this)[c]); }
  std::string T(std::string_view c) const { return Texto((*this)[c]); }
};

struct ItemLog {
  double titulo = 0;
  Variant ocorrencia, descricao, vencimento, valorTitulo, liquidacao, carteira;
  double acrescimo = 0, desconto = 0, pago = 0;
  std::string motivo;
  int liquidado = 0;
};

struct Falha {
  double id = 0, linha = 0;
  std::string mensagem;
};

struct Parametros {
  double abatimento = 0;
  std::string tipoDesconto, tipoAcrescimo;
  double idParametro = 0;
};

class Processo {
 public:
  Processo(db::Connection& conn, const DadosRetorno& r, double empresa)
      : conn_(conn),
        r_(r),
        empresa_(empresa),
        usuario_(UsuarioBanco(conn)),
        codigoUsuario_(std::to_string(CodigoUsuarioBanco(conn))) {}

  Parametros p;
  std::vector<ItemLog> itens;
  std::vector<Falha> falhas;
  int postados = 0, excluidos = 0;

  void CarregaParametros() {
    auto q = conn_.Prepare(
        "SELECT INSTRUCAO_ABATIMENTO_COBRANCA, UPPER(TIPO_DESCONTO_COBRANCA), "
        "UPPER(TIPO_ACRESCIMO_COBRANCA), ID_PARAMETRO FROM KAPRO_FIN.PARAMETROS "
        "WHERE CODIGO_EMPRESA = :EMPRESA");
    q->SetParam("EMPRESA", Inteiro(empresa_));
    q->Execute();
    if (!q->Next()) return;
    p.abatimento = q->AsFloat(0);
    p.tipoDesconto = q->AsString(1);
    p.tipoAcrescimo = q->AsString(2);
    p.idParametro = q->AsFloat(3);
  }

  void Ignorada(const Linha& l) {
    ++excluidos;
    if (l.N("SEQUENCIAL_TITULO_RECEBER") <= 0) return;
    ItemLog item = Item(l);
    item.motivo = "Linha Ignorada";
    item.liquidado = 0;
    itens.push_back(item);
  }

  void Posta(const Linha& l) {
    const double titulo = l.N("SEQUENCIAL_TITULO_RECEBER");
    ItemLog item = Item(l);
    // The title as the lines before left it: settled, and of a bordereau.
    if (!titulo_)
      titulo_ = conn_.Prepare(
          "SELECT DATA_BAIXA, SEQUENCIAL_BORDERO FROM KAPRO_FIN.TITULO_RECEBER "
          "WHERE SEQUENCIAL_TITULO_RECEBER = :T");
    titulo_->SetParam(0, Inteiro(titulo));
    titulo_->Execute();
    const bool lido = titulo_->Next();
    const bool baixado = titulo > 0 && lido && !titulo_->IsNull(0);
    const double bordero = lido && !titulo_->IsNull(1) ? titulo_->AsFloat(1) : 0;
    titulo_->Close();

    // Decision of the line.
    const double acrescimo = l.N("VALOR_ACRESCIMO"), desconto = l.N("VALOR_DESCONTO");
    const bool movimento = l.N("EXECUTA_MOV_BANCARIO") == 1;
    const bool retida =
        movimento && ((p.tipoDesconto == "N" && l.N("VALOR_TITULO") > l.N("VALOR_PAGO")) ||
                      (p.tipoAcrescimo == "N" && acrescimo > 0 && l.N("VENCIDO") == 0) ||
                      (p.tipoAcrescimo == "T" && acrescimo > 0));
    int insereInstrucao = 0, insereRecebimento = 0, insereAbatimento = 0, parcial = 0;
    if (retida) {
      item.motivo = acrescimo <= 0 ? "Titulo com desconto" : "Titulo com acréscimo";
    } else {
      insereInstrucao = static_cast<int>(l.N("EXECUTA_RET_INSTRUCAO"));
      insereRecebimento = movimento ? 1 : 0;
      insereAbatimento = p.tipoDesconto == "I" ? 1 : 0;
      parcial = p.tipoDesconto == "P" && desconto > 0 ? 1 : 0;
      if (parcial) item.motivo = "Liquidação Parcial";
    }
    item.liquidado = p.tipoDesconto == "P" && desconto > 0 ? 0 : insereRecebimento;
    // A line without its title cannot record an instruction nor settle anything.
    if (titulo <= 0 && (insereInstrucao || insereRecebimento))
      throw Exception("Título não localizado: a linha não pode ser processada.");
    const int instrucao = Instrucao(static_cast<int>(l.N("CODIGO_OCORRENCIA")));

    // Wallet-return rule for titles of a bordereau.
    Variant retornaCarteira = Variant::Null();
    if (bordero != 0)
      retornaCarteira =
          Variant(RetornaTitCartCobranca(instrucao, l.N("TIPO_COBRANCA1"), l.N("TIPO_COBRANCA2")));

    // Settling: the bordereau rule, the dates and the amounts.
    double tipoBaixa = l.N("CODIGO_TIPO_BAIXA");
    int recebimentoFatura = 0;
    Variant dataCredito = Variant::Null(), dataOperacao = Variant::Null();
    double bruto = 0, pago = 0, valorDesconto = 0, valorAcrescimo = 0;
    if (insereRecebimento) {
      if (bordero != 0) {
        tipoBaixa = TipoBaixaBordero(l, bordero);
        recebimentoFatura = Numero(conn_.SelectValue(
                                "SELECT NVL(RETORNADO_CARTEIRA_COBRANCA, 0) FROM "
                                "KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                                {Inteiro(titulo)})) == 1
                                ? 0
                                : UsaRecebimentoFatura(tipoBaixa);
      }
      if (CreditaNaDataCredito(l)) {
        dataCredito = l["DATA_CREDITO"];
        dataOperacao = l["DATA_OPERACAO"];
      } else {
        dataCredito = l["DATA_MOVIMENTO"];
      }
      bruto = l.N("VALOR_BRUTO");
      if (l.T("VALOR_LIQUIDAR_RETORNO").empty() || l.T("VALOR_LIQUIDAR_RETORNO") == "P") {
        pago = l.N("VALOR_PAGO");
        valorDesconto = desconto;
        valorAcrescimo = acrescimo;
      } else {
        pago = l.N("VALOR_ABERTO");
      }
    }
    if (l.N("EXECUTA_RET_INSTRUCAO") == 1) ValidaComplemento(instrucao, l.T("COMPLEMENTO"));

    // The database block of the line.
    const Variant chave = Inteiro(titulo);
    if (l.N("ATUALIZA_NOSSO_NUMERO") == 1)
      conn_.ExecSQL(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :NN "
          "WHERE SEQUENCIAL_TITULO_RECEBER = :T AND NVL(NUMERO_TITULO_BANCO, '.') = '.' "
          "AND DATA_BAIXA IS NULL",
          {l["NOSSO_NUMERO"], chave});
    if (!baixado) {
      conn_.ExecSQL(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET NOSSO_NUMERO_BCOCORRESPONDENTE = :NN, "
          "CARTEIRA_RETORNO_BANCO = :CARTEIRA WHERE SEQUENCIAL_TITULO_RECEBER = :T "
          "AND NOSSO_NUMERO_BCOCORRESPONDENTE IS NULL AND DATA_BAIXA IS NULL "
          "AND (NOSSO_NUMERO_BCOCORRESPONDENTE <> :NN OR CARTEIRA_RETORNO_BANCO <> :CARTEIRA)",
          {l["NOSSO_NUMERO_CORRESPONDENTE"], l["CARTEIRA_BANCO"], chave});
      const double identificador = l.N("IDENTIFICADOR_TITULO_BANCO");
      if (identificador != 0)
        conn_.ExecSQL(
            "UPDATE KAPRO_FIN.TITULO_RECEBER SET IDENTIFICADOR_TITULO_BANCO = :ID "
            "WHERE SEQUENCIAL_TITULO_RECEBER = :T AND IDENTIFICADOR_TITULO_BANCO IS NULL",
            {Variant(Chave(identificador)), chave});
      if (!retornaCarteira.IsNull())
        conn_.ExecSQL(
            "UPDATE KAPRO_FIN.TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = :R, "
            "USUARIO_RETORNO_CARTEIRA = :U, DATA_RETORNO_CARTEIRA = SYSDATE "
            "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
            {retornaCarteira, Variant(usuario_), chave});
    }
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET SITUACAO = 'O', PROCESSADO = 1 "
        "WHERE SEQUENCIAL_RETORNO = :R AND SEQUENCIAL_TITULO_RECEBER = :T",
        {Inteiro(r_.SEQUENCIAL_RETORNO), chave});
    if (insereInstrucao) {
      const std::string complemento = l.T("COMPLEMENTO").empty() ? "-" : l.T("COMPLEMENTO");
      InsereInstrucao(instrucao, titulo, complemento.substr(0, 100),
                      l.T("MOTIVO_REJEICAO").substr(0, 1024));
    }
    const auto ate1900 = [](Variant& d) {
      if (!d.IsNullOrEmpty() && d.AsDateTime().Value < EncodeDate(1901, 1, 1).Value)
        d = Variant::Null();
    };
    ate1900(dataOperacao);
    ate1900(dataCredito);
    if (dataOperacao.IsNullOrEmpty() && dataCredito.IsNullOrEmpty())
      dataCredito = Variant(TDateTime(std::floor(conn_.SysDate().Value)));
    if (!baixado) {
      const bool reduzida = parcial == 1 || insereAbatimento == 1;
      const double brutoRecebido = reduzida && valorDesconto > 0 ? pago : bruto;
      const Variant data = dataOperacao.IsNullOrEmpty() ? dataCredito : dataOperacao;
      const Variant contaAcrescimo =
          valorAcrescimo == 0 ? Variant::Null() : NuloSeZero(l.N("CONTA_ACRESCIMO1"));
      const Variant contaDesconto =
          reduzida || valorDesconto == 0 ? Variant::Null() : NuloSeZero(l.N("CONTA_DESCONTO1"));
      const double desconto1 = reduzida ? 0 : valorDesconto;
      if (recebimentoFatura == 1) {
        conn_.ExecSQL(
            "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
            "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, "
            "ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, "
            "DATA_BASE, CONTA_DESCONTO1, CONTA_DESCONTO2) VALUES (:ID, :T, :TIPO, :DATA, :BRUTO, "
            ":LIQUIDO, :ACRESCIMO, 0, :DESCONTO, 0, :CONTA_ACRESCIMO, NULL, :DATA, "
            ":CONTA_DESCONTO, NULL)",
            {Inteiro(Proximo("KAPRO_FIN.SQ_RECEBIMENTO_FATURA")), chave, Inteiro(tipoBaixa), data,
             Variant(brutoRecebido), Variant(pago), Variant(valorAcrescimo), Variant(desconto1),
             contaAcrescimo, contaDesconto});
        Baixa(titulo, brutoRecebido + desconto1, data);
      } else if (insereRecebimento) {
        const double movimentoBancario = Proximo("KAPRO_FIN.SQ_MOVIMENTO_BANCARIO");
        conn_.ExecSQL(
            "INSERT INTO KAPRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, "
            "CODIGO_HISTORICO, VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, DOCUMENTO, "
            "CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPRESA) VALUES (:ID, 'R', :HISTORICO, :VALOR, "
            ":CONTA, :DATA, :DOCUMENTO, :ESPECIE, :EMPRESA)",
            {Inteiro(movimentoBancario), NuloSeZero(l.N("CODIGO_HISTORICO")), Variant(pago),
             Inteiro(l.N("SEQUENCIAL_CONTA_CORRENTE")),
             dataCredito.IsNullOrEmpty() ? dataOperacao : dataCredito, l["NUMERO_TITULO"],
             l["CODIGO_ESPECIE_MOVIMENTO"], Inteiro(l.N("CODIGO_EMPRESA"))});
        conn_.ExecSQL(
            "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
            "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, "
            "VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, CONTA_ACRESCIMO1, DESCONTO1, "
            "CONTA_DESCONTO1, USUARIO) VALUES (:ID, :T, :MOVIMENTO, :TIPO, :DATA, :BRUTO, "
            ":LIQUIDO, :ACRESCIMO, :CONTA_ACRESCIMO, :DESCONTO, :CONTA_DESCONTO, :USUARIO)",
            {Inteiro(Proximo("KAPRO_FIN.SQ_RECEB_TITULO")), chave, Inteiro(movimentoBancario),
             NuloSeZero(tipoBaixa), data, Variant(brutoRecebido), Variant(pago),
             Variant(valorAcrescimo), contaAcrescimo, Variant(desconto1), contaDesconto,
             Variant(usuario_)});
        Baixa(titulo, brutoRecebido + desconto1, data);
      }
      if (insereAbatimento == 1 && valorDesconto > 0) {
        const double abatimento = InsereInstrucao(
            p.abatimento, titulo, FormatFloat("0.##", std::round(valorDesconto * 100) / 100), "");
        conn_.ExecSQL(
            "INSERT INTO KAPRO_FIN.RELAC_ABATIMENTO_COBRANCA (ID_RELAC_ABATIMENTO_COBRANCA, "
            "SEQUENCIAL_INSTRUCAO_RECEBER, ID_RECEBIMENTO_TITULO) VALUES (:ID, :I, "
            "KAPRO_FIN.SQ_RECEB_TITULO.CURRVAL)",
            {Inteiro(Proximo("KAPRO_FIN.SQ_RELAC_ABATIMENTO_COBRANCA")), Inteiro(abatimento)});
      }
    }
    item.acrescimo = valorAcrescimo;
    item.desconto = p.tipoDesconto == "P" ? 0 : std::max(0.0, valorDesconto);
    item.pago = pago;
    if (!insereRecebimento) {
      item.acrescimo = acrescimo;
      item.desconto = p.tipoDesconto == "P" ? 0 : std::max(0.0, desconto);
      item.pago = l.N("VALOR_PAGO");
    }
    itens.push_back(item);
    ++postados;
  }

 private:
  ItemLog Item(const Linha& l) {
    ItemLog item;
    item.titulo = l.N("SEQUENCIAL_TITULO_RECEBER");
    item.ocorrencia = l["CODIGO_OCORRENCIA"];
    item.descricao = l["DESCRICAO_OCORRENCIA"];
    item.vencimento = l["DATA_VENCIMENTO"];
    item.valorTitulo = l["VALOR_TITULO"];
    item.liquidacao = CreditaNaDataCredito(l) ? l["DATA_CREDITO"] : l["DATA_MOVIMENTO"];
    item.carteira = l["CARTEIRA_BANCO"];
    return item;
  }

  // What the processing reads of accounts and instructions, which it does not change, is read
  // once per run.
  template <typename K, typename V, typename F>
  static const V& UmaVez(std::map<K, V>& lidos, const K& chave, F le) {
    auto it = lidos.find(chave);
    if (it == lidos.end()) it = lidos.emplace(chave, le()).first;
    return it->second;
  }

  bool CreditaNaDataCredito(const Linha& l) {
    const double conta = l.N("SEQUENCIAL_CONTA_CORRENTE");
    return UmaVez(creditaNaData_, conta, [&] {
      return Numero(
                 conn_.SelectValue("SELECT RETORNO_DATA_BAIXA_TITULO FROM "
                                   "KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
                                   {Inteiro(conta)})) == 1;
    });
  }

  int Instrucao(int ocorrencia) {
    return UmaVez(instrucoes_, ocorrencia, [&] {
      return BuscaInstrucaoBanco(conn_, ocorrencia, static_cast<int>(r_.CODIGO_BANCO));
    });
  }

  int RetornaTitCartCobranca(int instrucao, double tipo1, double tipo2) {
    auto q = conn_.Prepare(
        "SELECT NVL(RETORNA_TIT_CARTEIRA_COBRANCA, 0), TIPO_COBRANCA1, TIPO_COBRANCA2 "
        "FROM KAPRO_FIN.INSTRUCAO_BANCO WHERE CODIGO_INSTRUCAO_COBRANCA = :I");
    q->SetParam("I", Variant(instrucao));
    q->Execute();
    if (!q->Next()) return 0;
    const int retorna = static_cast<int>(q->AsInteger(0));
    if (retorna != 1) return retorna;
    if (!q->IsNull(1) && q->AsFloat(1) != tipo1) return 0;
    if (!q->IsNull(2) && q->AsFloat(2) != tipo2) return 0;
    return 1;
  }

  double TipoBaixaBordero(const Linha& l, double bordero) {
    auto q = conn_.Prepare(
        "SELECT B.CODIGO_FACTORING, F.RAZAO_SOCIAL, B.CODIGO_BANCO, BA.NOME "
        "FROM KAPRO_FIN.BORDERO B "
        "LEFT JOIN KAPRO_FIN.FACTORING F ON F.CODIGO_FACTORING = B.CODIGO_FACTORING "
        "LEFT JOIN KAPRO_FIN.BANCO BA ON BA.CODIGO_BANCO = B.CODIGO_BANCO "
        "WHERE B.SEQUENCIAL_BORDERO = :B");
    q->SetParam("B", Inteiro(bordero));
    q->Execute();
    if (!q->Next()) throw Exception("Borderô " + Chave(bordero) + " não encontrado.");
    const std::string empresa = Chave(l.N("CODIGO_EMPRESA"));
    if (q->IsNull(0)) {
      const Variant tipo = conn_.SelectValue(
          "SELECT NVL(NVL(R1.CODIGO_TIPO_BAIXA, R0.CODIGO_TIPO_BAIXA), 0) FROM DUAL "
          "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE_RETORNO R1 "
          "ON R1.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND R1.CODIGO_CARTEIRA = :CARTEIRA "
          "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE_RETORNO R0 "
          "ON R0.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND R0.CODIGO_CARTEIRA = 0",
          {Inteiro(l.N("SEQUENCIAL_CONTA_ORIGINAL")), Inteiro(l.N("CARTEIRA_BANCO"))});
      if (Numero(tipo) == 0)
        throw Exception(" Da empresa " + empresa +
                        "  está vinculado a um Borderô negociado com o Banco " +
                        Chave(q->AsFloat(2)) + " - " + q->AsString(3) + ", Carteira " +
                        Chave(l.N("CARTEIRA_TITULO")) +
                        ",  e não foi encontrado Tipo de Baixa configurada nos Parametros de "
                        "Cobrança para a conta do Título! Por favor, verifique!");
      return Numero(tipo);
    }
    Variant tipo = conn_.SelectValue(
        "SELECT D.TIPO_BAIXA FROM KAPRO_FIN.DESCONTO_DUPLICATA_FACTORING D "
        "INNER JOIN KAPRO_FIN.PARAMETROS P ON P.ID_PARAMETRO = D.ID_PARAMETRO "
        "WHERE P.CODIGO_EMPRESA = :EMPRESA AND D.CODIGO_FACTORING = :F",
        {Inteiro(l.N("CODIGO_EMPRESA")), Inteiro(q->AsFloat(0))});
    if (tipo.IsNullOrEmpty())
      tipo = conn_.SelectValue(
          "SELECT TIPO_BAIXA_DESCONTO_DUPLICATA FROM KAPRO_FIN.PARAMETROS "
          "WHERE CODIGO_EMPRESA = :EMPRESA",
          {Inteiro(l.N("CODIGO_EMPRESA"))});
    if (Numero(tipo) == 0)
      throw Exception(" Da empresa " + empresa + " está vinculado a um Borderô " +
                      " negociado com a Factoring " + Chave(q->AsFloat(0)) + " - " +
                      q->AsString(1) + " , e não foi encontrado Tipo de Baixa" +
                      " configurada nos Parametros Financeiro, aba \"Negociação Desconto "
                      "Títulos\"! Por favor, verifique!");
    return Numero(tipo);
  }

  int UsaRecebimentoFatura(double tipoBaixa) {
    return Numero(conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TIPO_BAIXA "
                                    "WHERE CODIGO_TIPO_BAIXA = :T AND TIPO = 'N'",
                                    {Inteiro(tipoBaixa)})) > 0
               ? 1
               : 0;
  }

  void ValidaComplemento(int instrucao, const std::string& complemento) {
    const std::string& tipo = UmaVez(complementos_, instrucao, [&] {
      return Texto(
          conn_.SelectValue("SELECT TIPO_COMPLEMENTO FROM KAPRO_FIN.INSTRUCAO_COBRANCA "
                            "WHERE CODIGO_INSTRUCAO_COBRANCA = :I",
                            {Variant(instrucao)}));
    });
    const std::string valor = complemento.empty() ? "-" : complemento;
    TDateTime data;
    double numero = 0;
    if (tipo == "D" && !TryStrToDate(valor, data))
      throw Exception("O complemento \"" + valor + "\" da instrução " + std::to_string(instrucao) +
                      " não é uma data.");
    if (tipo == "N" && !TryStrToFloat(valor, numero))
      throw Exception("O complemento \"" + valor + "\" da instrução " + std::to_string(instrucao) +
                      " não é um número.");
  }

  double InsereInstrucao(double instrucao, double titulo, const std::string& complemento,
                         const std::string& observacao) {
    const double id = Proximo("KAPRO_FIN.SQ_INSTRUCAO_TITULO");
    conn_.ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
        "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, "
        "SEQUENCIAL_RETORNO, OBSERVACAO) VALUES (:ID, :I, :T, TRUNC(SYSDATE), :U, :C, :R, :O)",
        {Inteiro(id), Inteiro(instrucao), Inteiro(titulo), Variant(codigoUsuario_),
         Variant(complemento), Inteiro(r_.SEQUENCIAL_RETORNO), Variant(observacao)});
    return id;
  }

  // What the database does with a receipt: the title's received value grows by what the
  // receipt settles, and the title is settled when nothing stays open.
  void Baixa(double titulo, double liquidado, const Variant& data) {
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = NVL(VALOR_RECEBIDO, 0) + :V "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(std::round(liquidado * 100) / 100), Inteiro(titulo)});
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = :DATA "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T AND DATA_BAIXA IS NULL AND " +
            SqlValorAberto("") + " < 0.005",
        {data, Inteiro(titulo)});
  }

  // The next value of a sequence (a statement of the connection's cache).
  double Proximo(const char* sequencia) {
    return conn_.SelectValue(std::string("SELECT ") + sequencia + ".NEXTVAL FROM DUAL").AsFloat();
  }

  db::Connection& conn_;
  const DadosRetorno& r_;
  double empresa_;
  std::string usuario_, codigoUsuario_;
  std::map<double, bool> creditaNaData_;     // account -> credits on the credit date
  std::map<int, int> instrucoes_;            // occurrence -> instruction
  std::map<int, std::string> complementos_;  // instruction -> kind of its complement
  std::unique_ptr<db::Statement> titulo_;
};

std::vector<Linha> LeLinhas(db::Connection& conn, double retorno) {
  auto q = conn.Prepare(
      "SELECT A.*, CASE WHEN NVL(CC.VALOR_LIQUIDAR_RETORNO, 0) = 1 THEN 'A' ELSE 'P' END "
      "AS VALOR_LIQUIDAR_CONTA, " +
      SqlValorAberto("T.") +
      " AS VALOR_ABERTO_TITULO, T.DATA_BAIXA AS DATA_BAIXA_TITULO "
      "FROM KAPRO_FIN.ARQUIVO_RETORNO A "
      "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
      "ON CC.SEQUENCIAL_CONTA_CORRENTE = A.SEQUENCIAL_CONTA_CORRENTE "
      "LEFT JOIN KAPRO_FIN.TITULO_RECEBER T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = A.SEQUENCIAL_TITULO_RECEBER "
      "WHERE A.SEQUENCIAL_RETORNO = :R ORDER BY A.LINHA, A.ID_ARQUIVO_RETORNO");
  q->SetParam("R", Inteiro(retorno));
  q->Execute();
  auto colunas = std::make_shared<Colunas>();
  const size_t n = static_cast<size_t>(q->ColumnCount());
  for (size_t c = 0; c < n; ++c) (*colunas)[q->ColumnAt(static_cast<int>(c)).Name] = c;
  // The account's rule and the title's open value, as the rows' display columns give them.
  (*colunas)["VALOR_LIQUIDAR_RETORNO"] = colunas->at("VALOR_LIQUIDAR_CONTA");
  (*colunas)["VALOR_ABERTO"] = colunas->at("VALOR_ABERTO_TITULO");
  std::vector<Linha> linhas;
  while (q->Next()) {
    Linha l{colunas, std::vector<Variant>(n)};
    for (size_t c = 0; c < n; ++c) l.v[c] = q->Value(static_cast<int>(c));
    linhas.push_back(std::move(l));
  }
  return linhas;
}

}  // namespace

int BuscaInstrucaoBanco(db::Connection& conn, int instrucaoRecebida, int banco) {
  auto q = conn.Prepare(
      "SELECT /*PRG #7885*/ KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.TROCA_INSTRUCAO_COBRANCA("
      ":BANCO, :INSTRUCAO, 'RET') AS INSTRUCAO_RETORNO FROM DUAL");
  q->SetParam("BANCO", Variant(banco));
  q->SetParam("INSTRUCAO", Variant(instrucaoRecebida));
  q->Execute();
  if (!q->Next()) return -1;
  return q->IsNull(0) ? 0 : static_cast<int>(q->AsInteger(0));
}

ResultadoProcessamento ProcessaRetorno(db::Connection& conn, double sequencialRetorno,
                                       double empresa, const MensageiroProcesso& mensageiro) {
  ResultadoProcessamento resultado;
  if (!mensageiro("Deseja realmente processar os títulos importados?", TtipoMensagem::confirmacao,
                  kConfirmar))
    return resultado;
  const DadosRetorno r = LeRetorno(conn, sequencialRetorno);
  const std::string tipo = Texto(conn.SelectValue(
      "SELECT TIPO_REMESSA FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
      {Inteiro(r.SEQUENCIAL_CONTA_CORRENTE)}));
  if (tipo != "SM") return resultado;
  if (r.PROCESSADO > 0 || r.EXCLUIDO > 0) {
    mensageiro(r.PROCESSADO > 0 ? "ATENÇÃO: Este retorno já foi processado!"
                                : "ATENÇÃO: Esse Retoro já esta Excluído/Ignorado!",
               TtipoMensagem::alerta, kAdvertencia);
    return resultado;
  }
  const Variant retorno = Inteiro(sequencialRetorno);
  std::vector<Linha> linhas = LeLinhas(conn, sequencialRetorno);
  if (linhas.empty()) {
    mensageiro(
        "Não existe nenhum título importado para processar o retorno.\r\rImporte algum "
        "\"arquivo retorno\" para poder processá-lo !",
        TtipoMensagem::alerta, kAdvertencia);
    return resultado;
  }
  const Variant idLog = conn.SelectValue(
      "SELECT MIN(ID_LOG_RETORNO) FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
      {retorno});
  const std::string arquivo = Texto(conn.SelectValue(
      "SELECT ARQUIVO FROM KAPRO_FIN.LOG_RETORNO WHERE ID_LOG_RETORNO = :ID", {idLog}));
  if (!arquivo.empty())
    conn.ExecSQL("UPDATE KAPRO_FIN.RETORNO SET NOME_ARQUIVO = :A WHERE SEQUENCIAL_RETORNO = :R",
                 {Variant(arquivo), retorno});
  bool ativo = false, liquidado = false;
  for (const Linha& l : linhas) {
    if (l.N("EXCLUIDO") != 0) continue;
    ativo = true;
    liquidado = liquidado || !l["DATA_BAIXA_TITULO"].IsNullOrEmpty();
  }
  if (!ativo) {
    mensageiro(
        "Não existe item Ativo para ser processado.\r\rVerifique se não foram todos "
        "Ignorados/Excluído!",
        TtipoMensagem::alerta, kAdvertencia);
    return resultado;
  }
  if (liquidado &&
      !mensageiro("O arquivo de retorno contém títulos já liquidados (títulos destacados em "
                  "vermelho)! Deseja continuar o processamento?",
                  TtipoMensagem::confirmacao, kConfirmar))
    return resultado;

  Processo processo(conn, r, empresa);
  {
    db::Transaction tx(conn);
    // A run that another session committed meanwhile is not run again.
    if (LeRetorno(conn, sequencialRetorno).PROCESSADO > 0) {
      tx.Commit();  // nothing written: the transaction ends before the message shows
      mensageiro("ATENÇÃO: Este retorno já foi processado!", TtipoMensagem::alerta, kAdvertencia);
      return resultado;
    }
    processo.CarregaParametros();
    for (const Linha& l : linhas) {
      if (l.N("EXCLUIDO") != 0) {
        processo.Ignorada(l);
        continue;
      }
      try {
        processo.Posta(l);
      } catch (const std::exception& e) {
        processo.falhas.push_back({l.N("ID_ARQUIVO_RETORNO"), l.N("LINHA"),
                                   std::string(Apara(l.T("OBS_IMPORTACAO"))) + " Chave Tit(" +
                                       Chave(l.N("SEQUENCIAL_TITULO_RECEBER")) + ")" + e.what()});
        processo.itens.clear();
      }
    }
    if (processo.falhas.empty()) {
      const double log = LogDoRetorno(conn, sequencialRetorno);
      for (const ItemLog& i : processo.itens)
        conn.ExecSQL(
            "INSERT INTO KAPRO_FIN.LOG_RETORNO_ITEM (ID_LOG_RETORNO_ITEM, ID_LOG_RETORNO, "
            "SEQUENCIAL_TITULO_RECEBER, CODIGO_OCORRENCIA, DESCRICAO_OCORRENCIA, DATA_VENCIMENTO, "
            "VALOR_TITULO, DATA_LIQUIDACAO, ACRESCIMO, DESCONTO, VALOR_PAGO, MOTIVO, LIQUIDADO, "
            "CARTEIRA_BANCO) VALUES (:ID, :LOG, :T, :O, :D, :V, :VT, :DL, :A, :DE, :P, :M, :L, :C)",
            {Inteiro(ProximoSequencial(conn, "KAPRO_FIN.SQ_LOG_RETORNO_ITEM")), Inteiro(log),
             Inteiro(i.titulo), i.ocorrencia, i.descricao, i.vencimento, i.valorTitulo,
             i.liquidacao, Variant(i.acrescimo), Variant(i.desconto), Variant(i.pago),
             Variant(i.motivo), Variant(i.liquidado), i.carteira});
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.LOG_RETORNO SET IMPORTADOS = :P, REJEITADOS = 0, PROCESSADO = 1, "
          "EXCLUIDO = :E WHERE ID_LOG_RETORNO = :ID",
          {Variant(processo.postados), Variant(processo.excluidos), Inteiro(log)});
      std::error_code erro;
      if (!arquivo.empty() && std::filesystem::is_regular_file(arquivo, erro))
        conn.ExecSQL(
            "UPDATE KAPRO_FIN.RETORNO SET ARQUIVO_RETORNO = :A WHERE SEQUENCIAL_RETORNO = :R",
            {Variant(ReadFileBytes(arquivo)), retorno});
      tx.Commit();
      if (!arquivo.empty()) {
        std::filesystem::path bak(arquivo);
        bak.replace_extension(".BAK");
        std::filesystem::rename(arquivo, bak, erro);  // a failed rename is not reported
      }
      resultado.Processado = true;
      resultado.Postados = processo.postados;
      resultado.Excluidos = processo.excluidos;
      mensageiro("Processamento concluído!\rForam processadas " +
                     std::to_string(processo.postados) + " linhas.",
                 TtipoMensagem::informacao, ".:: Confirma Processamento Retorno ::.");
      return resultado;
    }
  }
  // Rolled back: the failed lines, their errors and the log are written after the rollback.
  {
    db::Transaction tx(conn);
    const double log = LogDoRetorno(conn, sequencialRetorno);
    conn.ExecSQL(
        "UPDATE KAPRO_FIN.LOG_RETORNO SET IMPORTADOS = 0, REJEITADOS = :N, PROCESSADO = 0, "
        "EXCLUIDO = :E WHERE ID_LOG_RETORNO = :ID",
        {Variant(static_cast<int>(processo.falhas.size())), Variant(processo.excluidos),
         Inteiro(log)});
    for (const Falha& f : processo.falhas) {
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET SITUACAO = 'R', REJEITADO = 1 "
          "WHERE ID_ARQUIVO_RETORNO = :ID",
          {Inteiro(f.id)});
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.LOG_RETORNO_ERRO (ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, "
          "MENSAGEM) VALUES (:ID, :LOG, :LINHA, :MENSAGEM)",
          {Inteiro(ProximoSequencial(conn, "KAPRO_FIN.SQ_LOG_RETORNO_ERRO")), Inteiro(log),
           Inteiro(f.linha), Variant(f.mensagem.substr(0, 4000))});
    }
    tx.Commit();
  }
  resultado.Rejeitados = static_cast<int>(processo.falhas.size());
  resultado.Excluidos = processo.excluidos;
  mensageiro("Existe " + std::to_string(resultado.Rejeitados) +
                 " linha(s) com inconsistência no Retorno.\rAcerte essas inconsistências e tente "
                 "processar novamente.",
             TtipoMensagem::alerta, ".:: Inconsistências no Processamento de Retorno ::.");
  return resultado;
}

}  // namespace kapro
