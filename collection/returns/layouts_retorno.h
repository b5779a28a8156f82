#pragma once
// The return importers as data: per layout, the record kinds (their tests and their role), the
// cuts of each record (field, conversion, destination), the credit-date rule, the occurrences
// that settle a title and the motive table. The engine (importador_retorno.h) reads every
// importer through these tables; only the pairing of CNAB 240 segments T and U is code.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "collection/returns/linha_retorno.h"
#include "core/registro_fixo.h"

namespace kapro {

enum class Conversao : uint8_t {
  Texto,          // trimmed text
  Numero,         // a number; 0 when the text is none
  NumeroTexto,    // that number in digits, for a text column
  Dinheiro,       // a number with two implied decimals
  DataCurta,      // DDMMYY; "000000" or no date: Null
  DataLonga,      // DDMMYYYY; "00000000" or no date: Null
  DataAnoMesDia,  // YYYYMMDD; "00000000" or no date: Null
};

// Where a value cut from a record goes.
enum class Destino : uint8_t {
  Coluna,            // the row's column `coluna`
  SomaColuna,        // added to the row's money column `coluna`
  ChaveTitulo,       // the title key of the title lookup
  ChaveConta,        // the account key the account lookup starts from
  NumeroConta,       // the account number of the account lookup
  Identificacao,     // the company's identification at the bank (account lookup)
  CreditoCabecalho,  // the header's credit date, kept for the records after it
  TextoCredito,      // the record's credit date (credit-date rule)
  TextoOcorrencia,   // the record's occurrence date (credit date of a pledged account)
  Motivos,           // motive codes, two characters each, turned into MOTIVO_REJEICAO
  BancoArquivo,      // the bank code the file says it is from
  // A second nosso número, tried when the first finds no title; with `coluna` NOSSO_NUMERO
  // the row then shows it.
  SegundoNossoNumero,
  IdentificadorTitulo,  // the title's identifier at the firm, tried before the nosso número
  ContaArquivo,         // the account number of the whole file (the last such record's)
};

struct Corte {
  std::string_view campo;  // a field of the record's layout; empty: the constant below
  Destino destino;
  Conversao conversao = Conversao::Texto;
  Col coluna = Col::Quantidade;
  // A piece of the field: first character (1-based) and width; 0: the whole field.
  int desde = 0;
  int largura = 0;
  std::string_view constante = {};
};

enum class Papel : uint8_t {
  Arquivo,      // file header: its bank code is checked
  Cabecalho,    // header whose credit date the records after it may take
  Detalhe,      // opens a row
  Complemento,  // completes the row of the last Detalhe (CNAB 240 segment U)
  Trailer,      // file trailer: its absence means a truncated file
};

// A record is of a kind when each of the fields named holds the value (trimmed).
struct Teste {
  std::string_view campo;
  std::string_view valor;
};

struct RegistroRetorno {
  const LayoutFixo* layout;
  std::span<const Teste> testes;
  Papel papel;
  std::span<const Corte> cortes;
  // Occurrences that settle the title; with `consultaLiquidacao` the bank's instruction table
  // decides instead.
  std::span<const int> liquida = {};
  bool consultaLiquidacao = false;
  // A header or trailer the bank's files may lack: the file is read without it.
  bool opcional = false;
};

// The records a layout item reads, and the width of every line of such a file.
struct VarianteRetorno {
  int item;   // rgLayout item
  int banco;  // 0: any bank; else only for that return bank (tried first)
  int largura;
  std::span<const RegistroRetorno> registros;
};

// Credit date of a row.
enum class RegraCredito : uint8_t {
  // The record's credit date, or its occurrence date for a pledged account; blank: the header's.
  CaucionadaOcorrencia,
  // As CaucionadaOcorrencia, and a credit date "000000" takes the occurrence date too.
  CaucionadaOcorrenciaSemZeros,
  // The record's credit date; for a pledged account the occurrence date, else the header's.
  CaucionadaMovimento,
  // The occurrence date for the occurrences of `ocorrenciasCredito`; no credit date otherwise.
  SoOcorrencias,
};

struct Motivo {
  int ocorrencia;
  std::string_view codigo;
  std::string_view texto;
};
// Motive tables: the later table's rows replace or add to the earlier's. Rows of this occurrence
// serve every occurrence that has no rows of its own; a row of this code matches any code.
inline constexpr int kQualquerOcorrencia = -1;
inline constexpr std::string_view kQualquerCodigo = "*";
using TabelaMotivos = std::span<const std::span<const Motivo>>;

enum class Juncao : uint8_t {
  Sempre,    // ", " before each code once a text was written, whether the code has a text
  ComTexto,  // ", " only before a text
};
// How a motive field becomes codes.
struct FormaMotivos {
  int largura = 2;  // each code's width; 0: one flag a position, "1" at i reporting code i
  int desde = 1;    // the code is the piece from this character on
  Juncao juncao = Juncao::Sempre;
  int segundaLargura = 0;            // a second reading of the field in codes of this width,
  TabelaMotivos segundaTabela = {};  // whose texts are these
};

// An error row an importer adds for a posted line of that occurrence whose motive text begins
// with `motivo`.
struct ErroInstrucao {
  int ocorrencia;
  std::string_view motivo;
  std::string_view mensagem;
};

struct ImportadorRetorno {
  std::string_view exportacao = {};  // the exported name
  // Bank codes given to the file-name check (and the file's own bank code), the title lookup,
  // the account lookup and the liquidation lookup; 0: the return's bank.
  int bancoArquivo = 0;
  int bancoTitulo = 0;
  int bancoConta = 0;
  int bancoLiquida = 0;
  // "Nome do arquivo fora do padrão para o <nomeArquivo>." and the layout message of item 0;
  // an empty name is the return bank's name, or "Banco <code>" with `nomePorCodigo`.
  std::string_view nomeArquivo = {};
  std::string_view mensagemLayout = {};  // empty: none; "{banco}" takes the bank's name
  bool nomePorCodigo = false;
  std::span<const VarianteRetorno> variantes = {};
  RegraCredito credito = RegraCredito::CaucionadaMovimento;
  TabelaMotivos motivos = {};
  bool linhaPorContagem = false;  // LINHA counts the Detalhe records (CNAB 240)
  const ErroInstrucao* erroInstrucao = nullptr;
  // The whole file-name message, when it is not the usual one.
  std::string_view mensagemArquivo = {};
  FormaMotivos formaMotivos = {};
  std::span<const int> ocorrenciasMotivo = {};   // only these occurrences have motive texts
  std::span<const int> ocorrenciasCredito = {};  // RegraCredito::SoOcorrencias
  bool carteiraNaConta = false;  // the row's CARTEIRA_BANCO goes to the account lookup
  bool tituloPelaChave = false;  // the title is the file's key alone, never its nosso número
  bool semConta = false;         // no account lookup
  // The file's account (ContaArquivo) is checked against the return's before anything is
  // read, the user deciding when they differ; the titles are looked up in that account.
  bool confereContaArquivo = false;
};

// Every importer of the library, by exported name; null when there is none.
const ImportadorRetorno* ImportadorPorNome(std::string_view exportacao);
std::vector<const ImportadorRetorno*> Importadores();
// The importers of the banks of layouts_retorno_bancos.cpp.
std::span<const ImportadorRetorno> ImportadoresBancos();
// Every record layout the importers read (for the layout test).
std::vector<const LayoutFixo*> LayoutsRetorno();

// The motive text of an occurrence and a code in a table; empty when it has none.
std::string_view TextoMotivo(TabelaMotivos tabela, int ocorrencia, std::string_view codigo);

}  // namespace kapro
