#include "collection/remittance/U_GeraArquivoRemessa.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <set>

#include "collection/frame/utilitarios.h"
#include "collection/remittance/U_ValidacaoHomologacaoRemessa.h"
#include "collection/remittance/acoes_remessa.h"
#include "collection/remittance/servico_web_remessa.h"
#include "collection/remittance/sql_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/db/boleto_liberacao.h"

namespace kapro {

namespace {

std::string Zeros4(int n) {
  std::string s = std::to_string(n);
  return s.size() >= 4 ? s : std::string(4 - s.size(), '0') + s;
}

// The file-name part of a stored path, whichever separator it was written with.
std::string ParteNome(const std::string& caminho) {
  const size_t barra = caminho.find_last_of("/\\");
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

struct Remessa {
  double Empresa = 0, Conta = 0;
  int Banco = 0, Numero = 0;
  TDateTime Data;
  std::string NomeArquivo;
  bool Enviada = false;
};

bool LeRemessa(db::Connection& conn, double seq, Remessa& r) {
  auto st = conn.Prepare(
      "SELECT CODIGO_EMPRESA, CODIGO_BANCO, NVL(SEQUENCIAL_CONTA_CORRENTE, 0), DATA, "
      "NUMERO_REMESSA, NOME_ARQUIVO, DATA_ENVIO FROM KAPRO_FIN.REMESSA "
      "WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA");
  st->SetParam("SEQUENCIAL_REMESSA", Variant(seq));
  st->Execute();
  if (!st->Next()) return false;
  r.Empresa = st->AsFloat(0);
  r.Banco = static_cast<int>(st->AsInteger(1));
  r.Conta = st->AsFloat(2);
  r.Data = st->AsDateTime(3);
  r.Numero = static_cast<int>(st->AsInteger(4));
  r.NomeArquivo = st->AsString(5);
  r.Enviada = !st->IsNull(6);
  st->Close();
  return true;
}

// Instructions whose code has no translation for the bank: "code-description" lines, and the
// keys of those instructions.
std::string InstrucoesSemDePara(db::Connection& conn, double seq, int banco,
                                std::vector<double>& instrucoes) {
  auto st = conn.Prepare(
      "SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER, I.CODIGO_INSTRUCAO_COBRANCA, IC.DESCRICAO "
      "FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
      "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
      "WHERE I.SEQUENCIAL_REMESSA = :SEQ AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO "
      "IB WHERE IB.CODIGO_BANCO = :BANCO "
      "AND IB.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA) ORDER BY 2, 1");
  st->SetParam("SEQ", Variant(seq));
  st->SetParam("BANCO", Variant(banco));
  st->Execute();
  std::string linhas, ultima;
  while (st->Next()) {
    instrucoes.push_back(st->AsFloat(0));
    const std::string linha = st->AsString(1) + "-" + st->AsString(2);
    if (linha != ultima) linhas += "\n" + linha;
    ultima = linha;
  }
  return linhas;
}

// Whether an instruction of the remittance may stop one of the two checks around: one without
// the bank's code, or of a title not homologated. One walk of the instructions, the bank's codes
// read once for it (both columns are never Null); the checks, with their messages, run only
// when one is found.
bool PodeFalharVerificacoes(db::Connection& conn, double seq, int banco) {
  return conn.SelectValue(
                 "SELECT COUNT(*) FROM (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO I "
                 "LEFT JOIN KAPRO_FIN.TITULO_RECEBER T "
                 "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
                 "WHERE I.SEQUENCIAL_REMESSA = :SEQ AND (T.HOMOLOGACAO = 0 OR "
                 "I.CODIGO_INSTRUCAO_COBRANCA NOT IN (SELECT IB.CODIGO_INSTRUCAO_COBRANCA "
                 "FROM KAPRO_FIN.INSTRUCAO_BANCO IB WHERE IB.CODIGO_BANCO = :BANCO)) LIMIT 1)",
                 {Variant(seq), Variant(banco)})
             .AsInteger() > 0;
}

// Species of titles not homologated for their account: "id - description" lines, each once,
// and the keys of the instructions of those titles.
std::string EspeciesNaoHomologadas(db::Connection& conn, double seq,
                                   std::vector<double>& instrucoes) {
  auto st = conn.Prepare(
      "SELECT NVL(T.SEQ_CONTA_CORRESPONDENTE, T.SEQUENCIAL_CONTA_CORRENTE), "
      "T.ID_ESPECIE_COBRANCA, EC.DESCRICAO, I.SEQUENCIAL_INSTRUCAO_RECEBER "
      "FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
      "INNER JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
      "WHERE I.SEQUENCIAL_REMESSA = :SEQ AND T.HOMOLOGACAO = 0 ORDER BY 2, 1, 4");
  st->SetParam("SEQ", Variant(seq));
  st->Execute();
  std::vector<std::vector<Variant>> grupos;
  while (st->Next()) grupos.push_back({st->Value(0), st->Value(1), st->Value(2), st->Value(3)});
  std::string linhas;
  std::set<std::string> listadas;
  for (const auto& g : grupos) {
    if (ExisteHomologacaoBoleto(conn, g[0].AsFloat(), g[1].AsFloat())) continue;
    instrucoes.push_back(g[3].AsFloat());
    const std::string linha = g[1].AsString() + " - " + g[2].AsString();
    if (listadas.insert(linha).second) linhas += "\n" + linha;
  }
  return linhas;
}

// The two checks before the writer, where the walk that finds whether an instruction may stop
// them (`podeFalhar`) found one: instructions without the bank's code, titles of a species not
// homologated. The message of the first that stops the generation, and the keys of the
// instructions it names.
struct Verificacao {
  std::string Mensagem;
  std::vector<double> Instrucoes;
};

Verificacao Verifica(db::Connection& conn, double seq, int banco, bool podeFalhar) {
  Verificacao v;
  if (!podeFalhar) return v;
  if (const std::string linhas = InstrucoesSemDePara(conn, seq, banco, v.Instrucoes);
      !linhas.empty()) {
    v.Mensagem =
        "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de "
        "Instrução de Cobrança para o Banco " +
        std::to_string(banco) + ". Por favor verifique!" + linhas;
  } else if (const std::string especies = EspeciesNaoHomologadas(conn, seq, v.Instrucoes);
             !especies.empty()) {
    v.Mensagem =
        "Não foi possível Gerar a Remessa porque ela contém títulos da Espécie de "
        "Cobrança \n" +
        especies.substr(1) +
        ",\nnão homologada para esta Conta Corrente! Por favor, exclua os títulos "
        "destacados em vermelho ou verifique\nos Parametros de Cobrança!";
  }
  return v;
}

// The checks' outcome, which comes before anything the generation shows, asks, sends or writes:
// computed when first asked. From Antecipa on, the walk that finds whether they may stop the
// generation runs on a connection of its own while the writer walks the rows (outside a
// transaction of the caller's, whose rows that connection would not see, and with a database
// that gives one); the checks themselves, when it finds an instruction, run here once the writer
// no longer reads the rows.
class Verificacoes {
 public:
  Verificacoes(db::Connection& conn, double seq, int banco)
      : conn_(conn), seq_(seq), banco_(banco) {}

  void Antecipa() {
    if (resultado_ || conn_.InTransaction()) return;
    auto abre = conn_.ReaderOpener();
    if (!abre) return;
    antecipada_ =
        std::async(std::launch::async, [abre = std::move(abre), seq = seq_, banco = banco_] {
          return PodeFalharVerificacoes(*abre(), seq, banco);
        });
  }

  const Verificacao& Resultado() {
    if (resultado_) return *resultado_;
    std::optional<bool> podeFalhar;
    if (antecipada_.valid()) {
      try {
        podeFalhar = antecipada_.get();
      } catch (const std::exception&) {
        // the connection of its own failed: the walk runs here
      }
    }
    resultado_ = Verifica(conn_, seq_, banco_,
                          podeFalhar ? *podeFalhar : PodeFalharVerificacoes(conn_, seq_, banco_));
    return *resultado_;
  }
  bool Recusa() { return !Resultado().Mensagem.empty(); }

 private:
  db::Connection& conn_;
  const double seq_;
  const int banco_;
  std::optional<Verificacao> resultado_;
  std::future<bool> antecipada_;
};

// While it lives, the form's messages wait for the checks and are dropped when they refuse.
class MensagensAposVerificacoes {
 public:
  MensagensAposVerificacoes(TInterfaceRemessa& form, Verificacoes& verificacoes)
      : form_(form), anterior_(form.Mensageiro) {
    form_.Mensageiro = [this, &verificacoes](const std::string& texto, TtipoMensagem tipo) {
      if (verificacoes.Recusa()) return false;
      return anterior_ ? anterior_(texto, tipo) : true;
    };
  }
  ~MensagensAposVerificacoes() { form_.Mensageiro = anterior_; }
  MensagensAposVerificacoes(const MensagensAposVerificacoes&) = delete;
  MensagensAposVerificacoes& operator=(const MensagensAposVerificacoes&) = delete;

 private:
  TInterfaceRemessa& form_;
  const std::function<bool(const std::string&, TtipoMensagem)> anterior_;
};

}  // namespace

const char* const kNomeArquivoInseguro =
    "Nome de Arquivo inválido! O nome não pode conter \"/\", \"\\\", \":\" nem \"..\". Por "
    "favor Verifique.";

bool NomeArquivoSeguro(std::string_view nome) {
  return !nome.empty() && nome != "." && nome.find("..") == std::string_view::npos &&
         nome.find_first_of("/\\:") == std::string_view::npos;
}

std::string MontaCaminhoArquivo(const std::string& pasta, const std::string& nome) {
  if (pasta.empty() || !std::filesystem::is_directory(pasta)) return {};
  const char fim = pasta.back();
  return pasta + (fim == '/' || fim == '\\' ? "" : "/") + nome;
}

bool ComponenteBoletoAusente::GeraRemessa(TInterfaceRemessa& form) {
  form.ExibeMensagem(
      "Esta conta corrente gera remessas pelo componente externo de boletos, que "
      "não está instalado.",
      TtipoMensagem::erro);
  return false;
}

void IdentificadoresRemessa(int banco, int numero, TDateTime data, bool numeracaoAnual,
                            std::string& identificador, std::string& identificadorSemExt) {
  const std::string nb = banco == 707 ? std::to_string(numero) : Zeros4(numero);
  const std::string ddmm = FormatDateTime("ddmm", data);
  const std::string dd = FormatDateTime("dd", data);
  if (banco == 348) {
    identificador = ddmm;
  } else if (banco == 623) {
    identificador = ddmm + ".REM";
  } else if (!numeracaoAnual && banco != 748) {
    identificador = ddmm + nb;
  } else if (!numeracaoAnual) {
    static const char kMeses[] = "123456789OND";
    const int mes = std::stoi(FormatDateTime("m", data));
    identificador = std::string(1, kMeses[mes - 1]) + dd;
  } else {
    identificador = nb;
  }
  identificadorSemExt = numeracaoAnual ? nb : dd + nb;
}

std::string TrocaTexto(std::string_view Texto, std::string_view Antigo, std::string_view Novo,
                       bool IgnoraCaixa) {
  if (Antigo.empty()) return std::string(Texto);
  const auto igual = [IgnoraCaixa](char a, char b) {
    const auto maiuscula = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return IgnoraCaixa ? maiuscula(a) == maiuscula(b) : a == b;
  };
  std::string resultado;
  size_t i = 0;
  while (i < Texto.size()) {
    const auto resto = Texto.substr(i);
    if (resto.size() >= Antigo.size() &&
        std::equal(Antigo.begin(), Antigo.end(), resto.begin(), igual)) {
      resultado.append(Novo);
      i += Antigo.size();
    } else {
      resultado.push_back(Texto[i++]);
    }
  }
  return resultado;
}

int NumeradorRemessa(db::Connection& conn, double sequencialRemessa) {
  if (sequencialRemessa <= 0) return 1;
  try {
    return static_cast<int>(
        conn.SelectValue(
                "SELECT COUNT(*) FROM KAPRO_FIN.REMESSA A INNER JOIN KAPRO_FIN.REMESSA R "
                "ON R.CODIGO_EMPRESA = A.CODIGO_EMPRESA AND R.CODIGO_BANCO = A.CODIGO_BANCO "
                "AND NVL(R.SEQUENCIAL_CONTA_CORRENTE, 0) = NVL(A.SEQUENCIAL_CONTA_CORRENTE, 0) "
                "AND TRUNC(R.DATA) = TRUNC(A.DATA) WHERE A.SEQUENCIAL_REMESSA = "
                ":SEQUENCIAL_REMESSA",
                {Variant(sequencialRemessa)})
            .AsInteger());
  } catch (const std::exception&) {
    return 1;
  }
}

std::string AplicaMascaraArquivo(db::Connection& conn, std::string_view mascara,
                                 double sequencialRemessa, TDateTime data) {
  const auto doisDigitos = [](const std::string& valor) {
    return TInterfaceRemessa::FormataCampo(valor, 'N', 2, true);
  };
  std::string nome = TrocaTexto(mascara, "<DIA>", doisDigitos(FormatDateTime("d", data)), true);
  nome = TrocaTexto(nome, "<MES>", doisDigitos(FormatDateTime("m", data)), true);
  return TrocaTexto(nome, "<NUMERADOR>",
                    doisDigitos(std::to_string(NumeradorRemessa(conn, sequencialRemessa))), true);
}

std::string NomeArquivoRemessa(db::Connection& conn, const data::Query& banco,
                               double sequencialRemessa, TDateTime data,
                               const std::string& identificador,
                               const std::string& identificadorSemExt) {
  const std::string prefixo = banco.FieldByName("PREFIXO_REMESSA").AsString();
  const std::string extensao = RetiraEspacos(banco.FieldByName("EXTENSAO_REMESSA").AsString());
  const std::string semPonto = banco.FieldByName("PREFIXO_REMESSA_SEM_PONTO").AsString();
  const bool ignoraPrefixo = banco.FieldByName("IGNORAR_PREFIXO_REMESSA").AsInteger() != 0;
  const bool ignoraExtensao = banco.FieldByName("IGNORAR_EXTENSAO_REMESSA").AsInteger() != 0;
  std::string nome;
  if (!ignoraPrefixo && !ignoraExtensao) {
    if (!extensao.empty()) {
      nome = prefixo + identificador + "." + extensao;
    } else if (!RetiraEspacos(semPonto).empty()) {
      nome = semPonto + "." + identificadorSemExt;
    } else {
      nome = identificador + "." + identificadorSemExt;
    }
  } else {
    const auto mascara = [&](const std::string& modelo) {
      return AplicaMascaraArquivo(conn, modelo, sequencialRemessa, data);
    };
    nome = (ignoraPrefixo ? mascara(prefixo) : prefixo + identificador) + "." +
           (ignoraExtensao ? mascara(extensao) : extensao);
  }
  if (!NomeArquivoSeguro(nome)) throw Exception(kNomeArquivoInseguro);
  return nome;
}

namespace {

// Where the file goes. With the account's folder (or the caller's) the file-name dialog may
// change the name; without one the save dialog, proposed the company's folder, chooses the
// whole path. An empty path: the folder is missing or the save dialog was cancelled.
struct Destino {
  std::string Caminho;
  bool Confirmado = false;
  bool PelaCaixaSalvar = false;
  bool NomeInseguro = false;
};

Destino EscolheDestino(const TInterfaceRemessa& form, const OpcoesGeracao& opcoes,
                       std::string nome) {
  Destino d;
  const std::string pastaConta =
      !opcoes.Pasta.empty() ? opcoes.Pasta.string()
                            : form.Q_Banco.FieldByName("DIRETORIO_REMESSA_CONTA").AsString();
  d.PelaCaixaSalvar = pastaConta.empty();
  if (!d.PelaCaixaSalvar) {
    d.Confirmado = !opcoes.EscolheNome || opcoes.EscolheNome(pastaConta, nome);
    d.NomeInseguro = d.Confirmado && !NomeArquivoSeguro(nome);
    d.Caminho = MontaCaminhoArquivo(pastaConta, nome);
    return d;
  }
  const std::string pastaPadrao = form.Q_Parametros.FieldByName("DIRETORIO_REMESSA").AsString();
  const std::optional<std::string> escolhido =
      opcoes.EscolheArquivo ? opcoes.EscolheArquivo(pastaPadrao, nome)
                            : std::optional(MontaCaminhoArquivo(pastaPadrao, nome));
  if (escolhido && !escolhido->empty()) {
    d.NomeInseguro = !NomeArquivoSeguro(ParteNome(*escolhido));
    d.Caminho = *escolhido;
    d.Confirmado = true;
  }
  return d;
}

// The columns of the writer query read here: the CobreBemX flag, and the pair of account and
// species of each instruction for the homologation check that follows the writer's walk.
constexpr const char* kColunasGeracao[] = {"UTILIZA_COBREBEMX", "SEQUENCIAL_INSTRUCAO_RECEBER",
                                           "SEQUENCIAL_CONTA_CORRENTE", "ID_ESPECIE_COBRANCA"};

// Follows a writer's one walk of the query, noting where the pair of account and species
// changes; the writer may walk the rest of the rows in a data set of the same columns, whose
// AfterScroll it sets to the query's. A walk left before the last row is completed by a walk of
// its own.
class HomologacaoNaLeitura {
 public:
  explicit HomologacaoNaLeitura(data::Query& q) : q_(q) {
    q_.AfterScroll = [this](data::DataSet& linhas) { Nota(linhas); };
    Nota(q_);  // the row the query opened on
  }
  ~HomologacaoNaLeitura() { q_.AfterScroll = nullptr; }
  HomologacaoNaLeitura(const HomologacaoNaLeitura&) = delete;
  HomologacaoNaLeitura& operator=(const HomologacaoNaLeitura&) = delete;

  std::vector<double> Mudancas(db::Connection& conn, double sequencialRemessa, int banco) const {
    return completa_ ? mudancas_.Instrucoes() : MudancasRemessa(conn, sequencialRemessa, banco);
  }

 private:
  // A row seen again (First on the first row) repeats its pair and changes nothing.
  void Nota(const data::DataSet& linhas) {
    if (&linhas != linhas_) {
      linhas_ = &linhas;
      instrucao_ = &linhas.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER");
      conta_ = &linhas.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
      especie_ = &linhas.FieldByName("ID_ESPECIE_COBRANCA");
    }
    completa_ = linhas.Eof();
    if (!completa_) mudancas_.Linha(instrucao_->AsFloat(), conta_->AsFloat(), especie_->AsFloat());
  }

  data::Query& q_;
  const data::DataSet* linhas_ = nullptr;
  const data::Field *instrucao_ = nullptr, *conta_ = nullptr, *especie_ = nullptr;
  bool completa_ = false;
  MudancasHomologacao mudancas_;
};

// Opens the writer query: with the writer's declared use, only its columns and those read
// here, forward-only when it walks the rows once.
void AbreConsultaRemessa(TInterfaceRemessa& form, double sequencialRemessa, int banco,
                         const UsoConsultaRotina* uso) {
  data::Query& q = form.qryRemessaCNAB400;
  q.Close();
  q.UniDirectional = uso != nullptr && uso->UmaPassada;
  if (uso == nullptr) {
    q.SQL.SetText(SqlRemessaCNAB400());
  } else {
    std::vector<std::string> colunas(std::begin(kColunasGeracao), std::end(kColunasGeracao));
    const bool cnab240 = form.rgLayout == kLayoutCnab240 && !uso->ColunasCnab240.empty();
    for (const std::string& c : cnab240 ? uso->ColunasCnab240 : uso->Colunas)
      if (std::find(colunas.begin(), colunas.end(), c) == colunas.end()) colunas.push_back(c);
    q.SQL.SetText(SqlRemessaCNAB400(colunas));
  }
  q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa));
  q.ParamByName("CODIGO_BANCO").SetValue(Variant(banco));
  q.Open();
}

// Stamps the remittance, with the homologation keys the check noted, in one transaction that
// claims it first: when another desk stamped it meanwhile, false with the message, no file
// written and nothing changed. The temporaries an earlier write of the same file left when it
// stopped midway are removed (but `temporario`, the file being put); `grava` then writes the file,
// its bytes on the disk, and only then is the stamp committed. When it refuses (false, having said
// why) the transaction rolls back and the result is false. An error rolls the transaction back and
// removes the file once written (never what stood in its place).
bool CarimbaRemessa(TInterfaceRemessa& form, db::Connection& conn, double sequencialRemessa,
                    const std::vector<ChaveHomologacaoPendente>& chaves,
                    const std::function<bool()>& grava,
                    const std::filesystem::path& temporario = {}) {
  bool escrito = false;
  try {
    db::Transaction escrita(conn);
    if (conn.ExecSQL(
            "UPDATE KAPRO_FIN.REMESSA SET NOME_ARQUIVO = :NOME, USUARIO = USER, "
            "DATA_ENVIO = :DATA WHERE SEQUENCIAL_REMESSA = :SEQ AND DATA_ENVIO IS NULL",
            {Variant(form.nome_arquivo), Variant(TDateTime(std::floor(conn.SysDate().Value))),
             Variant(sequencialRemessa)}) == 0) {
      form.ExibeMensagem(
          "Esta remessa foi gerada em outra estação enquanto esta a gerava. O arquivo desta "
          "estação não foi gravado.",
          TtipoMensagem::alerta);
      return false;
    }
    GravaChavesHomologacao(conn, chaves);
    RemoveStaleTemporaries(form.nome_arquivo, temporario);
    if (!grava()) return false;
    escrito = true;
    escrita.Commit();
    return true;
  } catch (...) {
    std::error_code ignorado;
    if (escrito) std::filesystem::remove(form.nome_arquivo, ignorado);
    throw;
  }
}

}  // namespace

ResultadoGeracao GeraArquivoRemessa(db::Connection& conn, double sequencialRemessa,
                                    const OpcoesGeracao& opcoes) {
  ResultadoGeracao resultado;
  TInterfaceRemessa form(conn);
  form.Mensageiro = opcoes.Mensageiro;
  auto fim = [&](const std::string& mensagem, TtipoMensagem tipo) {
    if (!mensagem.empty()) form.ExibeMensagem(mensagem, tipo);
    resultado.Mensagens = form.Mensagens;
    return resultado;
  };

  Remessa r;
  if (!LeRemessa(conn, sequencialRemessa, r)) {
    return fim("Remessa " + FormatFloat("0", sequencialRemessa) + " não encontrada.",
               TtipoMensagem::erro);
  }
  if (r.Enviada) {
    return fim("Esta remessa já foi gerada. Desfaça a remessa para gerá-la novamente.",
               TtipoMensagem::alerta);
  }
  Verificacoes verificacoes(conn, sequencialRemessa, r.Banco);
  // The checks' refusal, in place of whatever the generation did since: the only message.
  const auto recusa = [&] {
    const Verificacao& v = verificacoes.Resultado();
    resultado.InstrucoesAdvertencia = v.Instrucoes;
    form.Mensagens.clear();
    return fim(v.Mensagem, TtipoMensagem::alerta);
  };
  // Ends the generation before the writer: the checks' message comes first.
  const auto para = [&](const std::string& mensagem, TtipoMensagem tipo) {
    return verificacoes.Recusa() ? recusa() : fim(mensagem, tipo);
  };
  try {
    form.Q_Parametros.SQL.SetText(kSqlParametros);
    form.Q_Parametros.ParamByName("EMPRESA").SetValue(Variant(r.Empresa));
    form.Q_Parametros.Open();
    form.Q_Banco.SQL.SetText(kSqlBanco);
    form.Q_Banco.ParamByName("CODIGO_BANCO").SetValue(Variant(r.Banco));
    form.Q_Banco.ParamByName("SEQUENCIAL_CONTA").SetValue(Variant(r.Conta));
    form.Q_Banco.Open();
    if (form.Q_Banco.Eof()) {
      return para("É necessário configurar a Remessa no Cadastro de Bancos!",
                  TtipoMensagem::alerta);
    }
    const std::string tipo = form.Q_Banco.FieldByName("TIPO_REMESSA").AsString();
    if (tipo == "PM" || tipo == "PA") {
      if (verificacoes.Recusa()) return recusa();
      OpcoesGeracao servico = opcoes;
      servico.Mensageiro = [&form](const std::string& texto, TtipoMensagem t) {
        return form.ExibeMensagem(texto, t);
      };
      resultado.Gerada = EnviaRemessaServicoWeb(conn, sequencialRemessa, r.Empresa, tipo, servico);
      if (resultado.Gerada) {
        resultado.NomeArquivo =
            conn.SelectValue(
                    "SELECT NOME_ARQUIVO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(sequencialRemessa)})
                .AsString();
      }
      return fim({}, TtipoMensagem::informacao);
    }
    const data::Field& layout = form.Q_Banco.FieldByName("LAYOUT_REMESSA");
    form.rgLayout = layout.IsNull() ? kLayoutCnab400 : static_cast<int>(layout.AsInteger());
    const UsoConsultaRotina* uso = UsoConsultaDeclarado(NomeRotinaRemessa(form));
    AbreConsultaRemessa(form, sequencialRemessa, r.Banco, uso);
    // The older Itaú layout and Banco Real read rows of their own.
    data::Query* propria = r.Banco == 356                                      ? &form.Q_ArquivoReal
                           : r.Banco == 341 && form.rgLayout == kLayoutCnab240 ? &form.Q_ArquivoItau
                                                                               : nullptr;
    if (propria != nullptr) {
      propria->ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa));
      propria->Open();
    }
    if (form.qryRemessaCNAB400.Eof()) {
      return para("A remessa não tem instruções a enviar ao banco.", TtipoMensagem::alerta);
    }

    // The name stored by an earlier generation, when it is a safe name; else a new one.
    std::string nome = ParteNome(r.NomeArquivo);
    if (!NomeArquivoSeguro(nome)) {
      std::string id, idSemExt;
      IdentificadoresRemessa(r.Banco, r.Numero, r.Data,
                             form.Q_Banco.FieldByName("NUMERACAO_REMESSA_ANUAL").AsInteger() == 1,
                             id, idSemExt);
      nome = NomeArquivoRemessa(conn, form.Q_Banco, sequencialRemessa, r.Data, id, idSemExt);
    }
    // A dialog comes after the checks' message.
    if ((opcoes.EscolheNome || opcoes.EscolheArquivo) && verificacoes.Recusa()) return recusa();
    const Destino destino = EscolheDestino(form, opcoes, nome);
    if (destino.NomeInseguro) return para(kNomeArquivoInseguro, TtipoMensagem::alerta);
    form.nome_arquivo = destino.Caminho;
    if (form.nome_arquivo.empty()) {
      return para("Diretório Inválido! Por favor Verifique no Cadastro de Conta Corrente",
                  TtipoMensagem::alerta);
    }
    if (!destino.Confirmado) {
      if (verificacoes.Recusa()) return recusa();
      resultado.Cancelada = true;
      return fim({}, TtipoMensagem::informacao);
    }

    std::vector<ChaveHomologacaoPendente> chaves;
    if (form.qryRemessaCNAB400.FieldByName("UTILIZA_COBREBEMX").AsInteger() != 0) {
      if (verificacoes.Recusa()) return recusa();
      // The component reads the rows as it likes: every column.
      if (uso != nullptr) AbreConsultaRemessa(form, sequencialRemessa, r.Banco, nullptr);
      ComponenteBoletoAusente ausente;
      IComponenteBoleto& componente = opcoes.Componente ? *opcoes.Componente : ausente;
      // The component writes its file once the remittance is claimed, in the stamp's
      // transaction, as the writers do.
      if (!CarimbaRemessa(form, conn, sequencialRemessa, chaves,
                          [&] { return componente.GeraRemessa(form); }))
        return fim({}, TtipoMensagem::erro);
    } else {
      // The homologation check, before the file is written: after a one-pass writer's walk,
      // over the rows it walked; else before the writer runs, by a walk of its own.
      bool divergencia = false;
      const auto confere = [&](const std::vector<double>& mudancas) {
        if (!ValidaHomologacaoRemessa(form, sequencialRemessa, r.Banco, mudancas, chaves)) {
          return false;
        }
        divergencia = ExisteDivergenciaHomologacao(conn, sequencialRemessa);
        return !divergencia;
      };
      // The writer's file (its bytes, or the temporary it streamed them to) is put in place,
      // synced, once the remittance is claimed, in the stamp's transaction.
      form.Grava = [&](const std::function<void()>& poe, const std::filesystem::path& temporario) {
        return CarimbaRemessa(
            form, conn, sequencialRemessa, chaves,
            [&] {
              poe();
              return true;
            },
            temporario);
      };
      bool gerado = false;
      if (uso != nullptr && uso->UmaPassada) {
        const HomologacaoNaLeitura leitura(form.qryRemessaCNAB400);
        // The checks run beside the walk; the writer's messages, the homologation check and
        // the stamp wait for them, and give way to their refusal.
        verificacoes.Antecipa();
        const MensagensAposVerificacoes aposVerificacoes(form, verificacoes);
        form.AntesDeGravar = [&] {
          return !verificacoes.Recusa() &&
                 confere(leitura.Mudancas(conn, sequencialRemessa, r.Banco));
        };
        gerado = ExecutaRotinaRemessa(form, opcoes.Resolvedor);
        form.AntesDeGravar = nullptr;
      } else {
        if (verificacoes.Recusa()) return recusa();
        gerado = confere(MudancasRemessa(conn, sequencialRemessa, r.Banco)) &&
                 ExecutaRotinaRemessa(form, opcoes.Resolvedor);
      }
      if (verificacoes.Recusa()) return recusa();
      if (divergencia) {
        fim("Chave inválida! Não é possível gerar a remessa porque a parametrização "
            "homologada foi alterada!",
            TtipoMensagem::erro);
        if (opcoes.MostraDivergencias) opcoes.MostraDivergencias();
        return resultado;
      }
      if (!gerado) return fim({}, TtipoMensagem::erro);
    }
    if (destino.PelaCaixaSalvar) {
      const Variant pasta(std::filesystem::path(form.nome_arquivo).parent_path().string());
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.PARAMETROS SET DIRETORIO_REMESSA = :DIRETORIO "
          "WHERE CODIGO_EMPRESA = :EMPRESA",
          {pasta, Variant(r.Empresa)});
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.CONTA_CORRENTE SET DIRETORIO_REMESSA_CONTA = :DIRETORIO "
          "WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA",
          {pasta, Variant(r.Conta)});
    }
    resultado.Gerada = true;
    resultado.NomeArquivo = form.nome_arquivo;
    return fim({}, TtipoMensagem::informacao);
  } catch (...) {
    if (verificacoes.Recusa()) return recusa();
    throw;
  }
}

}  // namespace kapro
