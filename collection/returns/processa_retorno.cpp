#include "collection/returns/processa_retorno.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "collection/returns/U_InterfaceRetorno.h"
#include "collection/returns/importa_retorno.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/db/helpers.h"
#include "platform/db/batch.h"
#include "platform/db/plans.h"

namespace kapro {

namespace {

constexpr const char* kConfirmar = ".:: Confirmar Processamento do Retorno ::.";
constexpr const char* kAdvertencia = ".:: Advertência ::.";
constexpr const char* kJaProcessado = "ATENÇÃO: Este retorno já foi processado!";
// The rows of a title, marked processed by its first line.
constexpr const char* kMarcaLinhas =
    "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET SITUACAO = 'O', PROCESSADO = 1";
// The return row's columns the processing reads (not the file's other fields).
constexpr const char* kLeLinhas =
    "SELECT A.ID_ARQUIVO_RETORNO, A.LINHA, A.EXCLUIDO, A.OBS_IMPORTACAO, A.CODIGO_EMPRESA, "
    "A.SEQUENCIAL_TITULO_RECEBER, A.SEQUENCIAL_CONTA_CORRENTE, A.SEQUENCIAL_CONTA_ORIGINAL, "
    "A.CODIGO_OCORRENCIA, A.DESCRICAO_OCORRENCIA, A.MOTIVO_REJEICAO, A.COMPLEMENTO, "
    "A.NOSSO_NUMERO, A.NOSSO_NUMERO_CORRESPONDENTE, A.IDENTIFICADOR_TITULO_BANCO, "
    "A.NUMERO_TITULO, A.ATUALIZA_NOSSO_NUMERO, A.CARTEIRA_BANCO, A.CARTEIRA_TITULO, "
    "A.TIPO_COBRANCA1, A.TIPO_COBRANCA2, A.EXECUTA_MOV_BANCARIO, A.EXECUTA_RET_INSTRUCAO, "
    "A.CODIGO_TIPO_BAIXA, A.CODIGO_HISTORICO, A.CODIGO_ESPECIE_MOVIMENTO, A.CONTA_ACRESCIMO1, "
    "A.CONTA_DESCONTO1, A.DATA_VENCIMENTO, A.DATA_OPERACAO, A.DATA_CREDITO, A.DATA_MOVIMENTO, "
    "A.VENCIDO, A.VALOR_TITULO, A.VALOR_PAGO, A.VALOR_BRUTO, A.VALOR_ACRESCIMO, "
    "A.VALOR_DESCONTO";
// Rows read and posted at a time.
constexpr size_t kLinhasPorLote = 500;
// Sequence values drawn by one statement.
constexpr size_t kPorConsulta = 64;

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
// positions shared by the rows of a lot.
using Colunas = std::map<std::string, size_t, std::less<>>;
struct Linha {
  std::shared_ptr<const Colunas> colunas;
  std::vector<Variant> v;
  const Variant& operator[](std::string_view c) const {
    static const Variant nulo = Variant::Null();
    auto it = colunas->find(c);
    return it == colunas->end() ? nulo : v[it->second];
  }
  // Every column written here is a column of the return rows.
  void Define(std::string_view c, Variant valor) { v[colunas->find(c)->second] = std::move(valor); }
  double N(std::string_view c) const { return Numero((*this)[c]); }
  std::string T(std::string_view c) const { return Texto((*this)[c]); }
};

// The return's rows in the order of their lines (rows without a line number last), a lot at
// a time: each lot starts after the last row of the one before. A run cancelled earlier left
// its finished lots marked processed; the lots start after them.
class LotesDeLinhas {
 public:
  LotesDeLinhas(db::Connection& conn, double retorno) : conn_(conn), retorno_(Inteiro(retorno)) {
    auto q = conn_.Prepare(
        "SELECT MAX(ID_ARQUIVO_RETORNO) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = "
        ":R AND LINHA IS NULL AND PROCESSADO = 1");
    q->SetParam(0, retorno_);
    q->Execute();
    if (q->Next() && !q->IsNull(0)) {
      semLinha_ = true;
      id_ = q->AsFloat(0);
    } else {
      q = conn_.Prepare(
          "SELECT LINHA, ID_ARQUIVO_RETORNO FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE "
          "SEQUENCIAL_RETORNO = :R AND LINHA IS NOT NULL AND PROCESSADO = 1 "
          "ORDER BY LINHA DESC, ID_ARQUIVO_RETORNO DESC LIMIT 1");
      q->SetParam(0, retorno_);
      q->Execute();
      if (q->Next()) {
        linha_ = q->AsFloat(0);
        id_ = q->AsFloat(1);
      }
    }
  }

  // Marks the rows of the lots read so far processed and gives the rows after them back their
  // state before the run (the first line of a title marks all of its rows); returns how many
  // rows are marked processed.
  int GuardaLotesLidos() {
    const std::string depois = semLinha_ ? "A.LINHA IS NULL AND A.ID_ARQUIVO_RETORNO > :ID"
                                         : "(A.LINHA > :L OR (A.LINHA = :L AND "
                                           "A.ID_ARQUIVO_RETORNO > :ID) OR A.LINHA IS NULL)";
    std::vector<Variant> posicao = {retorno_};
    if (!semLinha_) posicao.emplace_back(linha_);
    posicao.emplace_back(id_);
    const std::string linhas =
        "ID_ARQUIVO_RETORNO IN (SELECT A.ID_ARQUIVO_RETORNO FROM KAPRO_FIN.ARQUIVO_RETORNO A "
        "WHERE A.SEQUENCIAL_RETORNO = :R AND ";
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET PROCESSADO = 0, SITUACAO = CASE WHEN "
        "REJEITADO = 1 THEN 'R' END WHERE " +
            linhas + depois + " AND A.PROCESSADO = 1)",
        posicao);
    conn_.ExecSQL("UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET PROCESSADO = 1 WHERE " + linhas + "NOT (" +
                      depois + ") AND NVL(A.PROCESSADO, 0) = 0)",
                  posicao);
    return static_cast<int>(Numero(conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R AND "
        "PROCESSADO = 1",
        {retorno_})));
  }

  // Reads with each row the `n` columns `colunas` of its title (`T`, null without one), given
  // with the row to `le` from the statement's column `primeira`.
  using LeTitulo = std::function<void(const Linha&, db::Statement&, int primeira)>;
  void ComTitulos(const std::string& colunas, size_t n, LeTitulo le) {
    titulos_ = ", " + colunas;
    colunasTitulo_ = n;
    juncao_ =
        " LEFT JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
        "A.SEQUENCIAL_TITULO_RECEBER";
    leTitulo_ = std::move(le);
  }

  // The next lot; empty at the end. The statements `junto` (none reading the return's rows or
  // titles) run with its read.
  std::vector<Linha> Proximo(std::vector<db::Statement*> junto = {}) {
    std::vector<Linha> lote;
    const std::string linhas = kLeLinhas + titulos_ + " FROM KAPRO_FIN.ARQUIVO_RETORNO A" +
                               juncao_ + " WHERE A.SEQUENCIAL_RETORNO = :R ";
    if (!semLinha_) {
      Le(lote,
         linhas +
             "AND A.LINHA >= :L AND (A.LINHA > :L OR A.ID_ARQUIVO_RETORNO > :ID) "
             "ORDER BY A.LINHA, A.ID_ARQUIVO_RETORNO LIMIT " +
             std::to_string(kLinhasPorLote),
         {retorno_, Variant(linha_), Variant(id_)}, junto);
      if (!lote.empty()) return lote;
      junto.clear();  // run
      semLinha_ = true;
      id_ = -1;
    }
    Le(lote,
       linhas +
           "AND A.LINHA IS NULL AND A.ID_ARQUIVO_RETORNO > :ID ORDER BY A.ID_ARQUIVO_RETORNO "
           "LIMIT " +
           std::to_string(kLinhasPorLote),
       {retorno_, Variant(id_)}, junto);
    return lote;
  }

 private:
  void Le(std::vector<Linha>& lote, const std::string& sql, const std::vector<Variant>& params,
          const std::vector<db::Statement*>& junto) {
    auto q = conn_.Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i) q->SetParam(static_cast<int>(i), params[i]);
    db::Lote leitura(conn_);
    for (db::Statement* st : junto) leitura.Adiciona(*st);
    leitura.Adiciona(*q);
    leitura.Envia();
    // The row's columns are those before the title's.
    const size_t n = static_cast<size_t>(q->ColumnCount()) - colunasTitulo_;
    if (!colunas_) {
      auto colunas = std::make_shared<Colunas>();
      for (size_t c = 0; c < n; ++c) (*colunas)[q->ColumnAt(static_cast<int>(c)).Name] = c;
      colunas_ = std::move(colunas);
    }
    while (q->Next()) {
      Linha l{colunas_, std::vector<Variant>(n)};
      for (size_t c = 0; c < n; ++c) l.v[c] = q->Value(static_cast<int>(c));
      if (leTitulo_) leTitulo_(l, *q, static_cast<int>(n));
      lote.push_back(std::move(l));
    }
    if (lote.empty()) return;
    linha_ = lote.back().N("LINHA");
    id_ = lote.back().N("ID_ARQUIVO_RETORNO");
  }

  db::Connection& conn_;
  Variant retorno_;
  std::shared_ptr<const Colunas> colunas_;
  std::string titulos_, juncao_;
  size_t colunasTitulo_ = 0;
  LeTitulo leTitulo_;
  bool semLinha_ = false;
  double linha_ = -1, id_ = -1;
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
};

// What the processing reads of an account: the date a receipt takes ('C': the credit date)
// and what a settling line settles ('P' or empty: what the bank paid; else the open value).
struct ContaRetorno {
  bool dataCredito = false;
  bool valorPago = true;
};

class Processo {
 public:
  // `exato` (and a web service's rows, which read what the lines before them wrote): every
  // statement runs as the line reaches it, so a write's failure is the line's own; else the
  // writes of a lot go to the database together, its titles and sequence values read ahead.
  Processo(db::Connection& conn, const DadosRetorno& r, double empresa, bool servicoWeb, bool exato)
      : conn_(conn),
        r_(r),
        empresa_(empresa),
        servicoWeb_(servicoWeb),
        exato_(exato || servicoWeb),
        usuario_(UsuarioBanco(conn)),
        codigoUsuario_(std::to_string(CodigoUsuarioBanco(conn))) {}

  std::vector<Falha> falhas;
  int postados = 0, retidos = 0, excluidos = 0;
  double idLog = 0;
  // A write of the lots sent together failed: which line it was is known only running again
  // statement by statement.
  bool falhaNoBanco = false;
  bool Falhou() const { return falhaNoBanco || !falhas.empty(); }

  void CarregaParametros() {
    auto q = conn_.Prepare(
        "SELECT INSTRUCAO_ABATIMENTO_COBRANCA, UPPER(TIPO_DESCONTO_COBRANCA), "
        "UPPER(TIPO_ACRESCIMO_COBRANCA) FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
    q->SetParam("EMPRESA", Inteiro(empresa_));
    q->Execute();
    if (!q->Next()) return;
    p_.abatimento = q->AsFloat(0);
    p_.tipoDesconto = q->AsString(1);
    p_.tipoAcrescimo = q->AsString(2);
  }

  // A row of the return: an excluded line of a file is only logged; any other is posted, and a
  // line that fails is kept for the rejection.
  void Processa(Linha& l) {
    if (!servicoWeb_ && l.N("EXCLUIDO") != 0) {
      Ignorada(l);
      return;
    }
    try {
      Posta(l);
    } catch (const std::exception& e) {
      if (!exato_ && dynamic_cast<const EDatabaseError*>(&e)) falhaNoBanco = true;
      falhas.push_back({l.N("ID_ARQUIVO_RETORNO"), l.N("LINHA"),
                        std::string(Apara(l.T("OBS_IMPORTACAO"))) + " Chave Tit(" +
                            Chave(l.N("SEQUENCIAL_TITULO_RECEBER")) + ")" + e.what()});
    }
  }

  // Has the reader read each row's title with it (kept for the lot while no line of the run
  // posted to the title).
  void LeTitulosCom(LotesDeLinhas& leitor) {
    if (exato_) return;
    leitor.ComTitulos(ColunasTitulo("T.") + ", T.SEQUENCIAL_TITULO_RECEBER", kColunasLidas + 1,
                      [this](const Linha& l, db::Statement& q, int primeira) {
                        const double titulo = l.N("SEQUENCIAL_TITULO_RECEBER");
                        if (titulo <= 0 || tocados_.count(titulo) || titulos_.count(titulo)) return;
                        titulos_[titulo] = q.IsNull(primeira + kColunasLidas)
                                               ? EstadoTitulo{}
                                               : LeEstado(q, primeira);
                      });
  }

  // The next lot of the reader and its titles, and the sequence values it will draw if it
  // draws what the lot before drew; empty at the end or when the writes sent before failed.
  std::vector<Linha> LeLote(LotesDeLinhas& leitor) {
    try {
      // What is missing drawn in whole kPorConsulta, by a statement that goes with the read
      // where there is one (gaps when no lot follows).
      const auto guarda = [](std::vector<double>& reserva, const std::vector<double>& mais) {
        reserva.insert(reserva.begin(), mais.rbegin(), mais.rend());
      };
      std::vector<std::pair<std::vector<double>*, std::unique_ptr<db::Statement>>> comLeitura;
      std::vector<db::Statement*> junto;
      for (const auto& [sequencia, usados] : usados_) {
        std::vector<double>& reserva = reservas_[sequencia];
        if (reserva.size() >= usados) continue;
        const size_t falta =
            (usados - reserva.size() + kPorConsulta - 1) / kPorConsulta * kPorConsulta;
        if (auto st = db::NextValuesStatement(conn_, sequencia, falta)) {
          junto.push_back(st.get());
          comLeitura.emplace_back(&reserva, std::move(st));
        } else {
          guarda(reserva, ProximosSequenciais(conn_, sequencia, falta));
        }
      }
      usados_.clear();
      std::vector<Linha> lote = leitor.Proximo(junto);
      for (const auto& [reserva, st] : comLeitura) {
        std::vector<double> mais;
        while (st->Next()) mais.push_back(st->AsFloat(0));
        guarda(*reserva, mais);
      }
      return lote;
    } catch (const EDatabaseError&) {
      if (exato_) throw;
      falhaNoBanco = true;
      return {};
    }
  }

  // The lot's inserts.
  void InsereLote() {
    if (exato_) return;
    try {
      std::vector<db::CopiedRows> tabelas;
      for (Insercao* tabela : {&instrucoesTitulo_, &movimentos_, &recebimentos_, &itensLog_})
        tabelas.push_back({tabela->insercao, tabela->linha, tabela->linhas});
      db::ExecCopiedRows(conn_, tabelas);
      for (Insercao* tabela : {&instrucoesTitulo_, &movimentos_, &recebimentos_, &itensLog_})
        tabela->linhas.clear();
    } catch (const EDatabaseError&) {
      falhaNoBanco = true;
    }
  }

  // The lot's row marks and title updates queued.
  void FimDoLote() {
    if (exato_ || falhaNoBanco) return;
    try {
      MarcaLinhas();
      EnviaTitulos();
    } catch (const EDatabaseError&) {
      falhaNoBanco = true;
    }
  }

  // Sends the lot's writes; with a lot after it (read already), without waiting for them, so
  // that its lines run while the server writes.
  void EnviaLote(bool outroLote) {
    if (exato_) return;
    try {
      if (outroLote)
        db::SendBatchAhead(conn_);
      else
        db::SendBatch(conn_);
    } catch (const EDatabaseError&) {
      falhaNoBanco = true;
    }
  }

 private:
  // What a line reads of its title: whether it exists and is settled, its bordereau and what
  // stays open.
  struct EstadoTitulo {
    bool lido = false, baixado = false;
    double bordero = 0, aberto = 0;
    // The bank correspondent's number is filled; the wallet its return gave.
    bool correspondente = false;
    std::optional<double> carteira;
  };
  static constexpr int kColunasLidas = 5;
  static std::string ColunasTitulo(const std::string& t) {
    return t + "DATA_BAIXA, " + t + "SEQUENCIAL_BORDERO, " + SqlValorAberto(t) + ", " + t +
           "NOSSO_NUMERO_BCOCORRESPONDENTE, " + t + "CARTEIRA_RETORNO_BANCO";
  }
  // The title's columns from the statement's column `c` on.
  static EstadoTitulo LeEstado(db::Statement& q, int c = 0) {
    EstadoTitulo e;
    e.lido = true;
    e.baixado = !q.IsNull(c);
    e.bordero = q.IsNull(c + 1) ? 0 : q.AsFloat(c + 1);
    e.aberto = q.AsFloat(c + 2);
    e.correspondente = !q.IsNull(c + 3);
    if (!q.IsNull(c + 4)) e.carteira = q.AsFloat(c + 4);
    return e;
  }

  // The title as the lines before left it: read ahead for the lot while no line of the run
  // posted to it, else read now (after the writes so far).
  EstadoTitulo Titulo(double titulo) {
    const bool tocado = !tocados_.insert(titulo).second;
    if (!tocado) {
      auto it = titulos_.find(titulo);
      if (it != titulos_.end()) {
        const EstadoTitulo e = it->second;
        titulos_.erase(it);
        return e;
      }
    }
    if (!titulo_)
      titulo_ =
          conn_.Prepare("SELECT " + ColunasTitulo("") +
                        " FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T");
    titulo_->SetParam(0, Inteiro(titulo));
    titulo_->Execute();
    const EstadoTitulo e = titulo_->Next() ? LeEstado(*titulo_) : EstadoTitulo{};
    titulo_->Close();
    return e;
  }

  // A write of the line: at once, or with the lot's.
  void Escreve(const std::string& sql, const std::vector<Variant>& valores) {
    if (exato_)
      conn_.ExecSQL(sql, valores);
    else
      db::ExecBatched(conn_, sql, valores);
  }

  // The rows a line inserts into a table: at once, or kept for the lot's statements of many rows.
  struct Insercao {
    std::string insercao;  // "INSERT INTO T (A, B) VALUES "
    std::string linha;     // "(:A, :B)"
    std::vector<std::vector<Variant>> linhas;
  };
  void Insere(Insercao& tabela, std::vector<Variant> valores) {
    if (exato_)
      conn_.ExecSQL(tabela.insercao + tabela.linha, valores);
    else
      tabela.linhas.push_back(std::move(valores));
  }

  void Ignorada(const Linha& l) {
    ++excluidos;
    if (l.N("SEQUENCIAL_TITULO_RECEBER") <= 0) return;
    ItemLog item = Item(l);
    item.motivo = "Linha Ignorada";
    item.liquidado = 0;
    GravaItem(item);
  }

  void Posta(Linha& l) {
    const double titulo = l.N("SEQUENCIAL_TITULO_RECEBER");
    // A title a line before wrote to in this lot is read and written after that write.
    if (atualizados_.count(titulo)) EnviaTitulos();
    if (servicoWeb_ && titulo > 0) ValoresDoServico(l, titulo);
    ItemLog item = Item(l);
    // The title as the lines before left it: settled, of a bordereau, its open value.
    const EstadoTitulo estado = Titulo(titulo);
    const bool baixado = titulo > 0 && estado.baixado;
    const double bordero = servicoWeb_ ? 0 : estado.bordero;
    const double aberto = estado.aberto;

    // Decision of the line. A line that settles with nothing paid (the bank wrote the title
    // off) moves no money: it records the bank's occurrence on the title only.
    const double acrescimo = l.N("VALOR_ACRESCIMO"), desconto = l.N("VALOR_DESCONTO");
    const bool movimento = l.N("EXECUTA_MOV_BANCARIO") == 1 && l.N("VALOR_PAGO") > 0;
    // Paid more than twice what the title holds open: no charge of the title comes near it, so
    // the line is held for the clerk whatever the company's rules.
    const bool alemDoTitulo =
        titulo > 0 && l.N("VALOR_PAGO") - l.N("VALOR_TITULO") > l.N("VALOR_TITULO");
    const bool retida =
        movimento &&
        (alemDoTitulo || (p_.tipoDesconto == "N" && l.N("VALOR_TITULO") > l.N("VALOR_PAGO")) ||
         (p_.tipoAcrescimo == "N" && acrescimo > 0 && l.N("VENCIDO") == 0) ||
         (p_.tipoAcrescimo == "T" && acrescimo > 0));
    int insereInstrucao = 0, insereRecebimento = 0, insereAbatimento = 0, parcial = 0;
    if (alemDoTitulo && movimento) {
      item.motivo = kMotivoRetidaConferencia;
    } else if (retida) {
      item.motivo = acrescimo <= 0 ? "Titulo com desconto" : "Titulo com acréscimo";
    } else {
      insereInstrucao = static_cast<int>(l.N("EXECUTA_RET_INSTRUCAO"));
      insereRecebimento = movimento ? 1 : 0;
      insereAbatimento = p_.tipoDesconto == "I" ? 1 : 0;
      // Only a line that settles settles in part.
      parcial = p_.tipoDesconto == "P" && desconto > 0 && movimento ? 1 : 0;
      if (parcial) item.motivo = "Liquidação Parcial";
    }
    // A title settled already (by a line before this one too) is not settled again.
    item.liquidado = baixado || (p_.tipoDesconto == "P" && desconto > 0) ? 0 : insereRecebimento;
    // A line without its title cannot record an instruction nor settle anything.
    if (titulo <= 0 && (insereInstrucao || insereRecebimento))
      throw Exception("Título não localizado: a linha não pode ser processada.");
    const int ocorrencia = static_cast<int>(l.N("CODIGO_OCORRENCIA"));
    // The web service's rows carry the system's instruction already.
    const int instrucao = servicoWeb_ ? ocorrencia : Instrucao(ocorrencia);
    if (servicoWeb_ && InstrucaoJaRegistrada(l, ocorrencia)) {
      insereInstrucao = 0;
      insereAbatimento = 0;
    }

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
      if (Conta(l).dataCredito) {
        dataCredito = l["DATA_CREDITO"];
        dataOperacao = l["DATA_OPERACAO"];
      } else {
        dataCredito = l["DATA_MOVIMENTO"];
      }
      bruto = l.N("VALOR_BRUTO");
      if (servicoWeb_ || Conta(l).valorPago) {
        pago = l.N("VALOR_PAGO");
        valorDesconto = desconto;
        valorAcrescimo = acrescimo;
      } else {
        pago = aberto;
      }
    }
    // A bank movement needs the account the bank credited: a line whose account was not found
    // moves no money.
    if (insereRecebimento && recebimentoFatura == 0 && !baixado &&
        l.N("SEQUENCIAL_CONTA_CORRENTE") <= 0)
      throw Exception("Chave Conta Corrente(" + Chave(l.N("SEQUENCIAL_CONTA_CORRENTE")) +
                      ") não encontrados!");
    if (l.N("EXECUTA_RET_INSTRUCAO") == 1) ValidaComplemento(instrucao, l.T("COMPLEMENTO"));

    // The database block of the line.
    const Variant chave = Inteiro(titulo);
    if (l.N("ATUALIZA_NOSSO_NUMERO") == 1)
      Escreve(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :NN "
          "WHERE SEQUENCIAL_TITULO_RECEBER = :T AND NVL(NUMERO_TITULO_BANCO, '.') = '.' "
          "AND DATA_BAIXA IS NULL",
          {l["NOSSO_NUMERO"], chave});
    if (!baixado) {
      // The correspondent's number and wallet change only a title without the number whose
      // wallet differs from the line's (the statement's own condition, read with the title).
      if (!estado.correspondente && estado.carteira && !l["CARTEIRA_BANCO"].IsNullOrEmpty() &&
          *estado.carteira != l.N("CARTEIRA_BANCO"))
        Escreve(
            "UPDATE KAPRO_FIN.TITULO_RECEBER SET NOSSO_NUMERO_BCOCORRESPONDENTE = :NN, "
            "CARTEIRA_RETORNO_BANCO = :CARTEIRA WHERE SEQUENCIAL_TITULO_RECEBER = :T "
            "AND NOSSO_NUMERO_BCOCORRESPONDENTE IS NULL AND DATA_BAIXA IS NULL "
            "AND (NOSSO_NUMERO_BCOCORRESPONDENTE <> :NN OR CARTEIRA_RETORNO_BANCO <> :CARTEIRA)",
            {l["NOSSO_NUMERO_CORRESPONDENTE"], l["CARTEIRA_BANCO"], chave});
      const double identificador = servicoWeb_ ? 0 : l.N("IDENTIFICADOR_TITULO_BANCO");
      if (identificador != 0)
        Escreve(
            "UPDATE KAPRO_FIN.TITULO_RECEBER SET IDENTIFICADOR_TITULO_BANCO = :ID "
            "WHERE SEQUENCIAL_TITULO_RECEBER = :T AND IDENTIFICADOR_TITULO_BANCO IS NULL",
            {Variant(Chave(identificador)), chave});
      if (!retornaCarteira.IsNull())
        Escreve(
            "UPDATE KAPRO_FIN.TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = :R, "
            "USUARIO_RETORNO_CARTEIRA = :U, DATA_RETORNO_CARTEIRA = SYSDATE "
            "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
            {retornaCarteira, Variant(usuario_), chave});
    }
    // Every row of the title is marked by its first line: the lines after it find them marked.
    if (marcados_.insert(titulo).second) {
      if (exato_)
        conn_.ExecSQL(std::string(kMarcaLinhas) +
                          " WHERE SEQUENCIAL_TITULO_RECEBER = :T AND SEQUENCIAL_RETORNO = :R",
                      {chave, Inteiro(r_.SEQUENCIAL_RETORNO)});
      else
        marcas_.push_back(chave);
    }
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
      bool recebe = false, abate = false;
      if (recebimentoFatura == 1) {
        Escreve(
            "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
            "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, "
            "ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, "
            "DATA_BASE, CONTA_DESCONTO1, CONTA_DESCONTO2) VALUES (:ID, :T, :TIPO, :DATA, :BRUTO, "
            ":LIQUIDO, :ACRESCIMO, 0, :DESCONTO, 0, :CONTA_ACRESCIMO, NULL, :DATA, "
            ":CONTA_DESCONTO, NULL)",
            {Inteiro(Proximo("KAPRO_FIN.SQ_RECEBIMENTO_FATURA")), chave, Inteiro(tipoBaixa), data,
             Variant(brutoRecebido), Variant(pago), Variant(valorAcrescimo), Variant(desconto1),
             contaAcrescimo, contaDesconto});
        recebe = true;
      } else if (insereRecebimento) {
        const double movimentoBancario = Proximo("KAPRO_FIN.SQ_MOVIMENTO_BANCARIO");
        Insere(movimentos_,
               {Inteiro(movimentoBancario), Variant("R"), NuloSeZero(l.N("CODIGO_HISTORICO")),
                Variant(pago), Inteiro(l.N("SEQUENCIAL_CONTA_CORRENTE")),
                dataCredito.IsNullOrEmpty() ? dataOperacao : dataCredito, l["NUMERO_TITULO"],
                l["CODIGO_ESPECIE_MOVIMENTO"], Inteiro(l.N("CODIGO_EMPRESA"))});
        Insere(recebimentos_,
               {Inteiro(ultimoRecebimento_ = Proximo("KAPRO_FIN.SQ_RECEB_TITULO")), chave,
                Inteiro(movimentoBancario), NuloSeZero(tipoBaixa), data, Variant(brutoRecebido),
                Variant(pago), Variant(valorAcrescimo), contaAcrescimo, Variant(desconto1),
                contaDesconto, Variant(usuario_)});
        recebe = true;
      }
      if (insereAbatimento == 1 && valorDesconto > 0) {
        const double abatimento = InsereInstrucao(p_.abatimento, titulo,
                                                  FormatFloat("0.##", Centavos(valorDesconto)), "");
        // The rebate goes with the run's last receipt (the sequence's current value).
        Escreve(
            "INSERT INTO KAPRO_FIN.RELAC_ABATIMENTO_COBRANCA (ID_RELAC_ABATIMENTO_COBRANCA, "
            "SEQUENCIAL_INSTRUCAO_RECEBER, ID_RECEBIMENTO_TITULO) VALUES (:ID, :I, " +
                std::string(ultimoRecebimento_ > 0 ? ":R)" : "KAPRO_FIN.SQ_RECEB_TITULO.CURRVAL)"),
            ultimoRecebimento_ > 0
                ? std::vector<Variant>{Inteiro(Proximo("KAPRO_FIN.SQ_RELAC_ABATIMENTO_COBRANCA")),
                                       Inteiro(abatimento), Inteiro(ultimoRecebimento_)}
                : std::vector<Variant>{Inteiro(Proximo("KAPRO_FIN.SQ_RELAC_ABATIMENTO_COBRANCA")),
                                       Inteiro(abatimento)});
        abate = true;
      }
      if (recebe || abate)
        AtualizaTitulo(chave, recebe ? std::optional(brutoRecebido) : std::nullopt,
                       abate ? std::optional(valorDesconto) : std::nullopt, data);
    }
    item.acrescimo = valorAcrescimo;
    item.desconto = p_.tipoDesconto == "P" ? 0 : std::max(0.0, valorDesconto);
    item.pago = pago;
    if (!insereRecebimento) {
      item.acrescimo = acrescimo;
      item.desconto = p_.tipoDesconto == "P" ? 0 : std::max(0.0, desconto);
      item.pago = l.N("VALOR_PAGO");
    }
    GravaItem(item);
    ++(alemDoTitulo && movimento ? retidos : postados);
  }

  ItemLog Item(const Linha& l) {
    ItemLog item;
    item.titulo = l.N("SEQUENCIAL_TITULO_RECEBER");
    item.ocorrencia = l["CODIGO_OCORRENCIA"];
    item.descricao = l["DESCRICAO_OCORRENCIA"];
    item.vencimento = l["DATA_VENCIMENTO"];
    item.valorTitulo = l["VALOR_TITULO"];
    item.liquidacao = Conta(l).dataCredito ? l["DATA_CREDITO"] : l["DATA_MOVIMENTO"];
    item.carteira = servicoWeb_ ? l["CARTEIRA_TITULO"] : l["CARTEIRA_BANCO"];
    return item;
  }

  void GravaItem(const ItemLog& i) {
    Insere(itensLog_, {Inteiro(Proximo("KAPRO_FIN.SQ_LOG_RETORNO_ITEM")), Inteiro(idLog),
                       Inteiro(i.titulo), i.ocorrencia, i.descricao, i.vencimento, i.valorTitulo,
                       i.liquidacao, Variant(i.acrescimo), Variant(i.desconto), Variant(i.pago),
                       Variant(i.motivo), Variant(i.liquidado), i.carteira});
  }

  // The amounts of a web-service row worked out again from its title: what stays open, the
  // title's own discount while it lasts, and the title's posting data.
  void ValoresDoServico(Linha& l, double titulo) {
    auto q = conn_.Prepare(
        "SELECT " + SqlValorAberto("T.") +
        ", T.DATA_DESCONTO, NVL(T.DESCONTO, 0), "
        "(SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO R "
        "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER), "
        "P.REC_ACRESCIMO1, P.REC_DESCONTO1, NVL(R1.CODIGO_TIPO_BAIXA, P.CODIGO_TIPO_BAIXA), "
        "NVL(R1.CODIGO_HISTORICO_BANCARIO, P.CODIGO_HISTORICO), H.CODIGO_ESPECIE_MOVIMENTO "
        "FROM KAPRO_FIN.TITULO_RECEBER T "
        "LEFT JOIN KAPRO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL "
        "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE_RETORNO R1 "
        "ON R1.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND R1.CODIGO_CARTEIRA = :CARTEIRA "
        "LEFT JOIN KAPRO_FIN.HISTORICO_BANCARIO H "
        "ON H.CODIGO_HISTORICO_BANCARIO = NVL(R1.CODIGO_HISTORICO_BANCARIO, P.CODIGO_HISTORICO) "
        "WHERE T.SEQUENCIAL_TITULO_RECEBER = :T");
    q->SetParam("CONTA", Inteiro(l.N("SEQUENCIAL_CONTA_CORRENTE")));
    q->SetParam("CARTEIRA", Inteiro(l.N("CARTEIRA_TITULO")));
    q->SetParam("T", Inteiro(titulo));
    q->Execute();
    if (!q->Next()) return;
    const double aberto = q->AsFloat(0);
    const Variant movimento = l["DATA_MOVIMENTO"];
    const bool noPrazo =
        !q->IsNull(1) && q->AsInteger(3) == 0 &&
        (movimento.IsNullOrEmpty() || movimento.AsDateTime().Value <= q->AsFloat(1));
    const ValoresPagamento v =
        ValoresDoPagamento(aberto, l.N("VALOR_PAGO"), noPrazo ? q->AsFloat(2) : 0);
    l.Define("CONTA_ACRESCIMO1", q->Value(4));
    l.Define("CONTA_DESCONTO1", q->Value(5));
    l.Define("CODIGO_TIPO_BAIXA", q->Value(6));
    l.Define("CODIGO_HISTORICO", q->Value(7));
    l.Define("CODIGO_ESPECIE_MOVIMENTO", q->Value(8));
    l.Define("VALOR_TITULO", Variant(aberto));
    l.Define("VALOR_DESCONTO", Variant(v.desconto));
    l.Define("VALOR_ACRESCIMO", Variant(v.acrescimo));
    l.Define("VALOR_BRUTO", Variant(v.bruto));
  }

  // An instruction the service returned that the title found by the row's nosso número
  // already holds: its date is refreshed and the line records no instruction again.
  bool InstrucaoJaRegistrada(const Linha& l, int ocorrencia) {
    if (!interface_) interface_ = std::make_unique<TInterfaceRetorno>(conn_, r_);
    const double titulo =
        interface_->LocalizaSequencialTitulo(r_.CODIGO_BANCO, 0, l.T("NOSSO_NUMERO"), 0);
    if (titulo <= 0 ||
        Numero(conn_.SelectValue(
            "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :T "
            "AND CODIGO_INSTRUCAO_COBRANCA = :I",
            {Inteiro(titulo), Variant(ocorrencia)})) == 0)
      return false;
    Escreve(
        "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET DATA = SYSDATE WHERE SEQUENCIAL_INSTRUCAO_RECEBER = "
        "(SELECT MIN(SEQUENCIAL_INSTRUCAO_RECEBER) FROM KAPRO_FIN.INSTRUCAO_TITULO "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T AND CODIGO_INSTRUCAO_COBRANCA = :I)",
        {Inteiro(l.N("SEQUENCIAL_TITULO_RECEBER")), Variant(ocorrencia)});
    return true;
  }

  // What the processing reads of accounts and instructions, which it does not change, is read
  // once per run.
  template <typename K, typename V, typename F>
  static const V& UmaVez(std::map<K, V>& lidos, const K& chave, F le) {
    auto it = lidos.find(chave);
    if (it == lidos.end()) it = lidos.emplace(chave, le()).first;
    return it->second;
  }

  const ContaRetorno& Conta(const Linha& l) {
    const double conta = l.N("SEQUENCIAL_CONTA_CORRENTE");
    return UmaVez(contas_, conta, [&] {
      ContaRetorno c;
      auto q = conn_.Prepare(
          "SELECT UPPER(RETORNO_DATA_BAIXA_TITULO), VALOR_LIQUIDAR_RETORNO "
          "FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C");
      q->SetParam("C", Inteiro(conta));
      q->Execute();
      if (q->Next()) {
        c.dataCredito = q->AsString(0) == "C";
        c.valorPago = q->IsNull(1) || q->AsString(1) == "P";
      }
      return c;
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
    Insere(instrucoesTitulo_,
           {Inteiro(id), Inteiro(instrucao), Inteiro(titulo),
            Variant(TDateTime(std::floor(conn_.SysDate().Value))), Variant(codigoUsuario_),
            Variant(complemento), Inteiro(r_.SEQUENCIAL_RETORNO), Variant(observacao)});
    return id;
  }

  // What a line does to its title, in one statement: a receipt's received value grows by the
  // part of the title it settles, its gross value, which holds the discount the bank granted
  // (the discount is not counted again); a rebate the bank granted comes off what the title
  // owes; the title is settled, on the receipt's date, once nothing of it stays open (the
  // statement's values before its changes, less what it adds). With the lot's writes, the
  // titles' updates of each form go together at the lot's end.
  void AtualizaTitulo(const Variant& chave, std::optional<double> recebido,
                      std::optional<double> abatido, const Variant& data) {
    std::vector<Variant> valores = {Variant(Centavos(recebido.value_or(0))),
                                    Variant(Centavos(abatido.value_or(0))), data};
    if (exato_) {
      valores.push_back(chave);
      conn_.ExecSQL(
          AtualizacaoTitulo(recebido.has_value(), abatido.has_value(), ":V", ":A", ":DATA") +
              " WHERE SEQUENCIAL_TITULO_RECEBER = :T",
          valores);
      return;
    }
    valores.insert(valores.begin(), chave);
    atualizacoes_[{recebido.has_value(), abatido.has_value()}].push_back(std::move(valores));
    atualizados_.insert(Numero(chave));
  }
  static std::string AtualizacaoTitulo(bool recebido, bool abatido, const std::string& valor,
                                       const std::string& abatimento, const std::string& data) {
    std::string sql =
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = CASE WHEN DATA_BAIXA IS "
        "NULL AND " +
        SqlValorAberto("") + " - " + valor + " - " + abatimento + " < 0.005 THEN " + data +
        " ELSE DATA_BAIXA END";
    if (recebido) sql += ", VALOR_RECEBIDO = NVL(VALOR_RECEBIDO, 0) + " + valor;
    if (abatido) sql += ", ABATIMENTO = NVL(ABATIMENTO, 0) + " + abatimento;
    return sql;
  }
  // The rows of the lot's titles marked by one statement, of a lot's count of keys (a short list
  // repeats its last key).
  void MarcaLinhas() {
    std::string sql = std::string(kMarcaLinhas) +
                      " WHERE SEQUENCIAL_RETORNO = :R AND SEQUENCIAL_TITULO_RECEBER IN (";
    for (size_t k = 0; k < kLinhasPorLote; ++k) sql += (k ? ", :T" : ":T") + std::to_string(k);
    sql += ")";
    for (size_t inicio = 0; inicio < marcas_.size(); inicio += kLinhasPorLote) {
      std::vector<Variant> valores = {Inteiro(r_.SEQUENCIAL_RETORNO)};
      for (size_t k = 0; k < kLinhasPorLote; ++k)
        valores.push_back(marcas_[std::min(inicio + k, marcas_.size() - 1)]);
      db::ExecBatched(conn_, sql, valores);
    }
    marcas_.clear();
  }
  // The titles' updates kept for the lot, each title's row read once.
  void EnviaTitulos() {
    for (auto& [forma, linhas] : atualizacoes_)
      db::ExecBatchedUpdate(
          conn_,
          AtualizacaoTitulo(forma.first, forma.second, "V.COLUMN2", "V.COLUMN3", "V.COLUMN4"),
          "SEQUENCIAL_TITULO_RECEBER", linhas);
    atualizacoes_.clear();
    atualizados_.clear();
  }

  // The next value of a sequence (a statement of the connection's cache); with the lot's
  // writes, drawn kPorConsulta at a time (the values a run leaves unused are gaps, never
  // given again).
  double Proximo(const char* sequencia) {
    if (exato_)
      return conn_.SelectValue(std::string("SELECT ") + sequencia + ".NEXTVAL FROM DUAL").AsFloat();
    ++usados_[sequencia];
    std::vector<double>& reserva = reservas_[sequencia];
    if (reserva.empty()) {
      reserva = ProximosSequenciais(conn_, sequencia, kPorConsulta);
      std::reverse(reserva.begin(), reserva.end());
    }
    const double valor = reserva.back();
    reserva.pop_back();
    return valor;
  }

  db::Connection& conn_;
  const DadosRetorno& r_;
  double empresa_;
  bool servicoWeb_, exato_;
  std::string usuario_, codigoUsuario_;
  Parametros p_;
  std::map<double, ContaRetorno> contas_;
  std::map<int, int> instrucoes_;            // occurrence -> instruction
  std::map<int, std::string> complementos_;  // instruction -> kind of its complement
  std::set<double> marcados_;                // titles whose rows are marked processed
  std::set<double> tocados_;                 // titles a line of the run read
  std::map<double, EstadoTitulo> titulos_;   // titles of the lot read ahead
  std::map<std::string, std::vector<double>, std::less<>> reservas_;  // sequence values drawn
  std::map<std::string, size_t, std::less<>> usados_;  // sequence values the lot took
  double ultimoRecebimento_ = 0;
  // With the lot's writes: the rows of the titles to mark processed, and the titles' updates
  // by their form (received, rebated) and the titles they reach.
  std::vector<Variant> marcas_;
  std::map<std::pair<bool, bool>, std::vector<std::vector<Variant>>> atualizacoes_;
  std::set<double> atualizados_;
  std::unique_ptr<db::Statement> titulo_;
  Insercao instrucoesTitulo_{
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, "
      "SEQUENCIAL_RETORNO, OBSERVACAO) VALUES ",
      "(:ID, :I, :T, :DATA, :U, :C, :R, :O)",
      {}};
  Insercao movimentos_{
      "INSERT INTO KAPRO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, "
      "CODIGO_HISTORICO, VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, DOCUMENTO, "
      "CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPRESA) VALUES ",
      "(:ID, :ORIGEM, :HISTORICO, :VALOR, :CONTA, :DATA, :DOCUMENTO, :ESPECIE, :EMPRESA)",
      {}};
  Insercao recebimentos_{
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, "
      "VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, CONTA_ACRESCIMO1, DESCONTO1, "
      "CONTA_DESCONTO1, USUARIO) VALUES ",
      "(:ID, :T, :MOVIMENTO, :TIPO, :DATA, :BRUTO, :LIQUIDO, :ACRESCIMO, :CONTA_ACRESCIMO, "
      ":DESCONTO, :CONTA_DESCONTO, :USUARIO)",
      {}};
  Insercao itensLog_{
      "INSERT INTO KAPRO_FIN.LOG_RETORNO_ITEM (ID_LOG_RETORNO_ITEM, ID_LOG_RETORNO, "
      "SEQUENCIAL_TITULO_RECEBER, CODIGO_OCORRENCIA, DESCRICAO_OCORRENCIA, DATA_VENCIMENTO, "
      "VALOR_TITULO, DATA_LIQUIDACAO, ACRESCIMO, DESCONTO, VALOR_PAGO, MOTIVO, LIQUIDADO, "
      "CARTEIRA_BANCO) VALUES ",
      "(:ID, :LOG, :T, :O, :D, :V, :VT, :DL, :A, :DE, :P, :M, :L, :C)",
      {}};
  std::unique_ptr<TInterfaceRetorno> interface_;  // the nosso-número search of the web rows
};

// The SHA-256 of a file's bytes in hexadecimal, read a block at a time; empty when the file
// cannot be read.
std::string ResumoDoArquivo(const std::string& arquivo) {
  try {
    return DigestDoArquivoRetorno(arquivo);
  } catch (const std::exception&) {
    return {};
  }
}

// The other return that holds a file of this content; 0 when none. A return whose run was
// cancelled keeps its file's content for the run that goes on.
double RetornoDoArquivo(db::Connection& conn, const std::string& resumo, const Variant& retorno) {
  if (resumo.empty()) return 0;
  return Numero(
      conn.SelectValue("SELECT MIN(SEQUENCIAL_RETORNO) FROM KAPRO_FIN.RETORNO "
                       "WHERE HASH_ARQUIVO = :H AND SEQUENCIAL_RETORNO <> :R",
                       {Variant(resumo), retorno}));
}

std::string MensagemArquivoProcessado(double retorno) {
  return "ATENÇÃO: Este arquivo de retorno já foi processado no retorno " + Chave(retorno) +
         "! Nada foi lançado.";
}

// A closing step of a run (its commit or rollback, the log and the marks), whose error is told
// with what the user is to do.
template <class Passo>
void Fechamento(Passo&& passo) {
  try {
    passo();
  } catch (const std::exception& e) {
    throw Exception(std::string(e.what()) +
                    "\rProblemas ao executar processo.\rVerifique os erros e tente processar "
                    "novamente!");
  }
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
                                       double empresa, const MensageiroProcesso& mensageiro,
                                       const ProgressoProcesso& progresso) {
  ResultadoProcessamento resultado;
  if (!mensageiro("Deseja realmente processar os títulos importados?", TtipoMensagem::confirmacao,
                  kConfirmar))
    return resultado;
  const DadosRetorno r = LeRetorno(conn, sequencialRetorno);
  const std::string tipo = Texto(conn.SelectValue(
      "SELECT TIPO_REMESSA FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
      {Inteiro(r.SEQUENCIAL_CONTA_CORRENTE)}));
  const bool servicoWeb = tipo == "PM" || tipo == "PA";
  if (tipo != "SM" && !servicoWeb) return resultado;
  if (r.PROCESSADO > 0 || r.EXCLUIDO > 0) {
    mensageiro(r.PROCESSADO > 0 ? kJaProcessado : "ATENÇÃO: Esse Retoro já esta Excluído/Ignorado!",
               TtipoMensagem::alerta, kAdvertencia);
    return resultado;
  }
  const Variant retorno = Inteiro(sequencialRetorno);
  const int linhas = static_cast<int>(Numero(conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R", {retorno})));
  if (linhas == 0) {
    mensageiro(
        "Não existe nenhum título importado para processar o retorno.\r\rImporte algum "
        "\"arquivo retorno\" para poder processá-lo !",
        TtipoMensagem::alerta, kAdvertencia);
    return resultado;
  }
  std::string arquivo, resumo;
  if (!servicoWeb) {
    const Variant idLog = conn.SelectValue(
        "SELECT MIN(ID_LOG_RETORNO) FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
        {retorno});
    arquivo = Texto(conn.SelectValue(
        "SELECT ARQUIVO FROM KAPRO_FIN.LOG_RETORNO WHERE ID_LOG_RETORNO = :ID", {idLog}));
    if (!arquivo.empty())
      conn.ExecSQL("UPDATE KAPRO_FIN.RETORNO SET NOME_ARQUIVO = :A WHERE SEQUENCIAL_RETORNO = :R",
                   {Variant(arquivo), retorno});
    if (Numero(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO "
                                "WHERE SEQUENCIAL_RETORNO = :R AND NVL(EXCLUIDO, 0) = 0",
                                {retorno})) == 0) {
      mensageiro(
          "Não existe item Ativo para ser processado.\r\rVerifique se não foram todos "
          "Ignorados/Excluído!",
          TtipoMensagem::alerta, kAdvertencia);
      return resultado;
    }
    if (Numero(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO A "
                                "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
                                "ON T.SEQUENCIAL_TITULO_RECEBER = A.SEQUENCIAL_TITULO_RECEBER "
                                "WHERE A.SEQUENCIAL_RETORNO = :R AND NVL(A.EXCLUIDO, 0) = 0 "
                                "AND NVL(A.PROCESSADO, 0) = 0 AND T.DATA_BAIXA IS NOT NULL",
                                {retorno})) > 0 &&
        !mensageiro("O arquivo de retorno contém títulos já liquidados (títulos destacados em "
                    "vermelho)! Deseja continuar o processamento?",
                    TtipoMensagem::confirmacao, kConfirmar))
      return resultado;
    std::error_code erro;
    if (!arquivo.empty() && std::filesystem::is_regular_file(arquivo, erro))
      resumo = ResumoDoArquivo(arquivo);
    if (const double outro = RetornoDoArquivo(conn, resumo, retorno); outro > 0) {
      mensageiro(MensagemArquivoProcessado(outro), TtipoMensagem::alerta, kAdvertencia);
      return resultado;
    }
  }

  std::unique_ptr<Processo> corrida;
  bool cancelado = false;
  // The lots' writes go to the database together; when one of them fails, the run is rolled
  // back and made again statement by statement, which names the line that failed.
  for (const bool exato : {false, true}) {
    corrida = std::make_unique<Processo>(conn, r, empresa, servicoWeb, exato);
    Processo& processo = *corrida;
    cancelado = false;
    int lotes = 0;
    {
      db::Transaction tx(conn);
      // The return, and its file's content, are claimed by the run's first write: a desk that
      // processed the same return, or another copy of the file, meanwhile holds them, and this
      // run then writes nothing.
      int64_t reivindicado = 0;
      try {
        reivindicado = conn.ExecSQL(
            "UPDATE KAPRO_FIN.RETORNO SET PROCESSADO = 1, HASH_ARQUIVO = :H "
            "WHERE SEQUENCIAL_RETORNO = :R AND NVL(PROCESSADO, 0) = 0 AND NVL(EXCLUIDO, 0) = 0",
            {resumo.empty() ? Variant::Null() : Variant(resumo), retorno});
      } catch (const EDatabaseError&) {
        const double outro = RetornoDoArquivo(conn, resumo, retorno);
        if (outro <= 0) throw;
        tx.Commit();  // nothing written: the transaction ends before the message shows
        mensageiro(MensagemArquivoProcessado(outro), TtipoMensagem::alerta, kAdvertencia);
        return resultado;
      }
      if (reivindicado == 0) {
        tx.Commit();  // nothing written
        mensageiro(
            "ATENÇÃO: Este retorno foi processado em outra estação enquanto esta o processava! "
            "Nada foi lançado por esta estação.",
            TtipoMensagem::alerta, kAdvertencia);
        return resultado;
      }
      // A return of many lines was just imported: the server plans its lots' statements on
      // what the tables now hold.
      if (static_cast<size_t>(linhas) > kLinhasPorLote)
        db::RefreshStatistics(conn, {"KAPRO_FIN.ARQUIVO_RETORNO (SEQUENCIAL_RETORNO, LINHA, "
                                     "SEQUENCIAL_TITULO_RECEBER)",
                                     "KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER)"});
      processo.CarregaParametros();
      processo.idLog = LogDoRetorno(conn, sequencialRetorno);
      // The lines a cancelled run posted or held count with this run's.
      const int tomadas = static_cast<int>(Numero(conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R AND "
          "PROCESSADO = 1" +
              std::string(servicoWeb ? "" : " AND NVL(EXCLUIDO, 0) = 0"),
          {retorno})));
      processo.retidos = static_cast<int>(Numero(conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO_ITEM WHERE ID_LOG_RETORNO = :L AND "
          "MOTIVO = :M",
          {Inteiro(processo.idLog), Variant(kMotivoRetidaConferencia)})));
      processo.postados = tomadas - processo.retidos;
      int feitas = static_cast<int>(Numero(conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R AND "
          "PROCESSADO = 1",
          {retorno})));
      processo.excluidos = feitas - tomadas;
      LotesDeLinhas leitor(conn, sequencialRetorno);
      processo.LeTitulosCom(leitor);
      cancelado = progresso && !progresso(feitas, linhas);
      // A lot's inserts go first (their rows made while the server still writes the lot
      // before), then the next lot is read, and the lot's marks and updates go without waiting,
      // so that the next lot's lines run while the server writes them.
      for (std::vector<Linha> lote = cancelado ? std::vector<Linha>() : processo.LeLote(leitor);
           !lote.empty();) {
        for (Linha& l : lote) processo.Processa(l);
        feitas += static_cast<int>(lote.size());
        ++lotes;
        cancelado = progresso && !progresso(feitas, linhas);
        processo.InsereLote();
        std::vector<Linha> proximo =
            cancelado || processo.falhaNoBanco ? std::vector<Linha>() : processo.LeLote(leitor);
        processo.FimDoLote();
        processo.EnviaLote(!proximo.empty());
        lote = std::move(proximo);
      }
      // A cancel between lots keeps the lots finished, when none failed: their rows are marked
      // processed, the rest left as before, and the return stays open for the rest.
      if (cancelado && lotes > 0 && !processo.Falhou()) {
        const int guardadas = leitor.GuardaLotesLidos();
        conn.ExecSQL("UPDATE KAPRO_FIN.RETORNO SET PROCESSADO = 0 WHERE SEQUENCIAL_RETORNO = :R",
                     {retorno});
        tx.Commit();
        resultado.Lotes = lotes;
        resultado.Postados = processo.postados;
        resultado.Retidos = processo.retidos;
        resultado.Excluidos = processo.excluidos;
        mensageiro("Processamento cancelado! " +
                       (lotes == 1 ? std::string("1 lote foi processado")
                                   : std::to_string(lotes) + " lotes foram processados") +
                       " (" + std::to_string(guardadas) + " de " + std::to_string(linhas) +
                       " linhas); as demais linhas ficam para o próximo processamento.",
                   TtipoMensagem::alerta, kAdvertencia);
        return resultado;
      }
      if (!cancelado && !processo.Falhou()) {
        Fechamento([&] {
          // IMPORTADOS: the lines the run took in, the held with the posted, as the list's total
          // of the return counts them.
          conn.ExecSQL(
              "UPDATE KAPRO_FIN.LOG_RETORNO SET IMPORTADOS = :P, REJEITADOS = 0, PROCESSADO = 1, "
              "EXCLUIDO = :E WHERE ID_LOG_RETORNO = :ID",
              {Variant(processo.postados + processo.retidos), Variant(processo.excluidos),
               Inteiro(processo.idLog)});
          if (!resumo.empty()) {
            // The file's bytes bound straight from where they were read (no further copy).
            auto guarda = conn.Prepare(
                "UPDATE KAPRO_FIN.RETORNO SET ARQUIVO_RETORNO = :A WHERE SEQUENCIAL_RETORNO = :R");
            guarda->SetParam("A", Variant(ReadFileBytes(arquivo)));
            guarda->SetParam("R", retorno);
            guarda->Execute();
          }
          if (servicoWeb)
            conn.ExecSQL(
                "UPDATE KAPRO_FIN.RETORNO SET SITUACAO_PLUGBOLETO = 'Processado' "
                "WHERE SEQUENCIAL_RETORNO = :R",
                {retorno});
          tx.Commit();
        });
        if (!resumo.empty()) {
          std::filesystem::path bak(arquivo);
          bak.replace_extension(".BAK");
          std::error_code erro;
          std::filesystem::rename(arquivo, bak, erro);  // a failed rename is not reported
        }
        resultado.Processado = true;
        resultado.Postados = processo.postados;
        resultado.Retidos = processo.retidos;
        resultado.Excluidos = processo.excluidos;
        mensageiro("Processamento concluído!\rForam processadas " +
                       std::to_string(processo.postados + processo.retidos) + " linhas." +
                       (processo.retidos > 0
                            ? "\r" + std::to_string(processo.retidos) +
                                  " linha(s) retida(s) para conferência: valor pago acima do "
                                  "dobro do valor do título, nada foi baixado."
                            : std::string()),
                   TtipoMensagem::informacao, ".:: Confirma Processamento Retorno ::.");
        return resultado;
      }
    }
    if (cancelado || !processo.falhaNoBanco) break;
  }
  const Processo& processo = *corrida;
  // A run stopped before its first lot ended, or with a line failed, is rolled back whole; the
  // return may be processed again.
  if (cancelado) {
    mensageiro("Processamento cancelado! Nada foi lançado.", TtipoMensagem::alerta, kAdvertencia);
    return resultado;
  }
  // Rolled back: the failed lines, their errors and the log are written after the rollback.
  Fechamento([&] {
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
  });
  resultado.Rejeitados = static_cast<int>(processo.falhas.size());
  resultado.Excluidos = processo.excluidos;
  mensageiro("Existe " + std::to_string(resultado.Rejeitados) +
                 " linha(s) com inconsistência no Retorno.\rAcerte essas inconsistências e tente "
                 "processar novamente.",
             TtipoMensagem::alerta, ".:: Inconsistências no Processamento de Retorno ::.");
  return resultado;
}

}  // namespace kapro
