/*
 * Joins three tables by bank code into one read-only registry: the names and file handlers of
 * kBancos, the free-field and digit rules of TabelaRegrasBoleto, and the box formatting of
 * TabelaFaceBoleto. ObterRegistro builds it at the first lookup and keeps it, so the pointers and
 * spans handed out stay valid while the program runs. ProcurarBanco turns a three-digit code into
 * a position through an index array. A bank without file support still gets handlers, which answer
 * false or throw, so no entry holds a null file handler.
 */
#include "boleto/bkBancos.h"

#include <array>
#include <stdexcept>

#include "boleto/bkArquivosBanco.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

using Remessa = bool (*)(const TbkBancoRegras&, TbkCobranca&, std::vector<std::string>&);
using Retorno = bool (*)(const TbkBancoRegras&, TbkCobranca&, const std::vector<std::string>&);

// Banks without files answer false and write or read nothing.
bool RemessaSilenciosa(const TbkBancoRegras&, TbkCobranca&, std::vector<std::string>&) {
  return false;
}
bool RetornoSilencioso(const TbkBancoRegras&, TbkCobranca&, const std::vector<std::string>&) {
  return false;
}

std::string CodigoENome(const TbkBancoRegras& b) {
  return std::string(b.Codigo) + " - " + std::string(b.Nome);
}
// Throws where RemessaSilenciosa answers false, so the user reads a reason ending in, for example,
// "001 - Banco do Brasil SA".
bool RecusarRemessa(const TbkBancoRegras& b, TbkCobranca&, std::vector<std::string>&) {
  throw Exception("Geração de arquivo remessa não está disponível para o banco " + CodigoENome(b));
}
bool RecusarRetorno(const TbkBancoRegras& b, TbkCobranca&, const std::vector<std::string>&) {
  throw Exception("Processamento de arquivo retorno não está disponível para o banco " +
                  CodigoENome(b));
}
// The reader of banks 347 and 604 names the remittance in its message.
bool RecusarRetornoComoRemessa(const TbkBancoRegras& b, TbkCobranca&,
                               const std::vector<std::string>&) {
  throw Exception("Processamento de arquivo remessa não está disponível para o banco " +
                  CodigoENome(b));
}

struct Banco {
  std::string_view codigo, nome;
  Remessa remessa;
  Retorno retorno;
};

// The row order is the order BancosRegistrados shows. A code added here also needs a row in
// TabelaRegrasBoleto and in TabelaFaceBoleto, or building the registry throws.
constexpr Banco kBancos[] = {
    {"001", "Banco do Brasil SA", RecusarRemessa, RecusarRetorno},
    {"004", "BANCO DO NORDESTE", RecusarRemessa, RecusarRetorno},
    {"021", "BANESTES", RecusarRemessa, RecusarRetorno},
    {"033", "Santander", RecusarRemessa, RecusarRetorno},
    {"094", "Banco FINAXIS", RemessaSilenciosa, RetornoSilencioso},
    {"104", "Caixa Econ. Federal", GerarRemessa104, LerRetorno104},
    {"133", "CRESOL", RemessaSilenciosa, RetornoSilencioso},
    {"212", " Banco Original S/A", RecusarRemessa, RecusarRetorno},
    {"224", "BANCO FIBRA", RemessaSilenciosa, RetornoSilencioso},
    {"237", "BRADESCO S.A.", RemessaSilenciosa, RetornoSilencioso},
    {"246", "ABC do Brasil", RecusarRemessa, RecusarRetorno},
    {"274", "Banco BMP", RemessaSilenciosa, RetornoSilencioso},
    {"275", "Banco Real S.A.", RecusarRemessa, RecusarRetorno},
    {"329", "QI SCD", RemessaSilenciosa, RetornoSilencioso},
    {"341", "Banco Itaú S.A.", GerarRemessaCnab400Itau, LerRetornoCnab400Itau},
    {"347", "SUDAMERIS", RecusarRemessa, RecusarRetornoComoRemessa},
    {"356", "Banco Real ABN AMRO", RecusarRemessa, RecusarRetorno},
    {"399", "HSBC", RecusarRemessa, RecusarRetorno},
    {"409", "UNIBANCO", RecusarRemessa, RecusarRetorno},
    {"422", "Banco Safra", RecusarRemessa, RecusarRetorno},
    {"453", "BANCO RURAL", RecusarRemessa, RecusarRetorno},
    {"457", "UY3", RemessaSilenciosa, RetornoSilencioso},
    {"479", "Bank Boston", RecusarRemessa, RecusarRetorno},
    {"594", "ASA SCD.", RecusarRemessa, RecusarRetorno},
    {"604", "BANCO INDUSTRIAL DO BRASIL", RecusarRemessa, RecusarRetornoComoRemessa},
    {"643", "Banco Pine S/A", RecusarRemessa, RecusarRetorno},
    {"653", "Banco Indusval S. A. - Voiter", GerarRemessaCnab400Itau, LerRetornoCnab400Itau},
    {"707", "DAYCOVAL", RemessaSilenciosa, RetornoSilencioso},
    {"745", "CITIBANK", RecusarRemessa, RecusarRetorno},
    {"748", "SICREDI", RemessaSilenciosa, RetornoSilencioso},
    {"756", "SICOOB", RemessaSilenciosa, RetornoSilencioso},
};
constexpr size_t kQuantidade = std::size(kBancos);

struct Registro {
  std::array<TbkBancoRegras, kQuantidade> regras;
  // The int8_t holds positions up to 127, far above the present number of banks.
  std::array<int8_t, 1000> indice;  // code -> position in regras, -1 when absent
};

template <typename Linha>
const Linha& Procurar(std::span<const Linha> tabela, std::string_view codigo) {
  // A linear search is enough, as it runs just while the registry is built.
  for (const Linha& l : tabela) {
    if (l.codigo == codigo) return l;
  }
  throw std::logic_error("bank " + std::string(codigo) + " missing from a rules table");
}

// The static local is initialised once even when several threads arrive together. If Procurar
// throws, nothing is kept and the next call tries again.
const Registro& ObterRegistro() {
  static const Registro registro = [] {
    Registro r;
    // Zero is a real position (bank 001), so absent codes need -1 before the rows are entered.
    r.indice.fill(-1);
    for (size_t i = 0; i < kQuantidade; ++i) {
      const Banco& b = kBancos[i];
      r.regras[i] = {b.codigo,
                     b.nome,
                     &Procurar(TabelaRegrasBoleto(), b.codigo),
                     Procurar(TabelaFaceBoleto(), b.codigo).face,
                     b.remessa,
                     b.retorno};
      // std::stoi reads base 10, so "094" gives index 94 despite its leading zero.
      r.indice[std::stoi(std::string(b.codigo))] = static_cast<int8_t>(i);
    }
    return r;
  }();
  return registro;
}

}  // namespace

std::string TbkBancoRegras::GetCampoLivreCodigoBarra(const TbkTitulo& t) const {
  char campo[kCampoLivre];
  return std::string(campo, CampoLivreEm(t, campo, sizeof campo));
}

size_t TbkBancoRegras::CampoLivreEm(const TbkTitulo& t, char* destino, size_t capacidade) const {
  // The bank's function receives no capacity, so the room has to be checked before it writes.
  if (capacidade < kCampoLivre) throw std::logic_error("a free field wider than its place");
  return static_cast<size_t>(Boleto->campo(t, destino) - destino);
}

std::string CodigoBanco3(std::string_view codigo) {
  return FormatarCampo(codigo, 3, false, '0');
}

// Answers nullptr for a wrong length or a non-digit; three digits keep n within 0 to 999, the
// bounds of indice. "1" is therefore not found until CodigoBanco3 makes it "001".
const TbkBancoRegras* ProcurarBanco(std::string_view codigo) {
  if (codigo.size() != 3) return nullptr;
  int n = 0;
  for (char c : codigo) {
    if (c < '0' || c > '9') return nullptr;
    n = n * 10 + (c - '0');
  }
  // Bank 229's boletos follow bank 237's rules: its bar code carries the code 237.
  if (n == 229) n = 237;
  const Registro& r = ObterRegistro();
  return r.indice[n] < 0 ? nullptr : &r.regras[r.indice[n]];
}

// Views the registry's own array, so callers may keep the span.
std::span<const TbkBancoRegras> BancosRegistrados() {
  return ObterRegistro().regras;
}

}  // namespace kapro
