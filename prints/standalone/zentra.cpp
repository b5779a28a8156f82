// The Zentra firm's standalone-invoice form: goods and services in blocks of their own, ten goods
// lines and five service lines a sheet; an invoice that does not fit goes on over further
// sheets, each block carrying its amount forward. More than 20 remark lines refuse it.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

constexpr int kLimiteObservacoes = 20;
constexpr int kBensPorFolha = 10;
constexpr int kServicosPorFolha = 5;

// SUM over no rows gives one row holding null, so the body tests for null before it uses the
// result.
const char* const kSqlIss = R"(SELECT SUM(NVL(IMPOSTO_DEBITADO, 0)) AS VALOR_ISS
FROM KAPRO_FIS.TRIBUTACAO_SAIDA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND CODIGO_TIPO_IMPOSTO = 11)";

const PosCabecalho kPosCabecalho = {{7, 102},  {5, 100}, {12, 12},  {12, 58},  {15, 12},  {15, 110},
                                    {15, 144}, {17, 12}, {17, 86},  {17, 120}, {17, 144}, {19, 12},
                                    {19, 80},  {19, 97}, {19, 104}, {}};

// Only the first 45 characters of the description go on the goods row itself; ImprimeBem prints
// the rest, from character 46, on the lines below.
const Bloco kBem = {Txt(0, 7, "CODIGO_PRODUTO").Alinha(7),
                    Calc(0, 16, [](const Registro& r) { return Trecho(Descricao(r), 1, 45); }),
                    Num(0, 64, "QUANTIDADE", "00#.###").Alinha(7),
                    Txt(0, 73, "CODIGO_CLASSIFICACAO").Corta(4),
                    Txt(0, 78, "CODIGO_SITUACAO_TRIBUTARIA"),
                    Txt(0, 84, "CODIGO_UNIDADE_MEDIDA").Corta(3),
                    Num(0, 91, "PESO", "#####.00").Alinha(6),
                    Num(0, 104, "VALOR_UNITARIO", "###,###,##0.00").Alinha(9),
                    Num(0, 125, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
                    Num(0, 139, "ICMS", "#0"),
                    Num(0, 144, "IPI", "#0.0")};

const Bloco kServico = {Num(0, 8, "QUANTIDADE", "00#.###").Alinha(7),
                        Num(0, 108, "VALOR_UNITARIO", "###,###,##0.00").Alinha(9),
                        Num(0, 125, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)};

// The boxes only the last sheet fills, blocked with asterisks on a sheet that continues.
Bloco Bloqueios() {
  const std::string dez(10, '*'), vinte(20, '*');
  return Repete(47, {2, 20, 36, 50, 67}, dez) + Repete(49, {2, 20, 36, 50, 67}, dez) +
         Bloco{Lit(52, 2, vinte), Lit(52, 53, dez),  Lit(52, 63, "**"),
               Lit(52, 67, dez),  Lit(54, 2, vinte), Lit(54, 44, vinte),
               Lit(54, 63, "**"), Lit(54, 67, dez),  Lit(56, 2, "**")} +
         Repete(56, {15, 33, 44, 57, 71}, dez);
}

// One invoice's goods and services over as many sheets as they need.
class Folhas {
 public:
  // Two lists taken from the same invoice, P for goods and S for services, each walked by its own
  // cursor, bem_ and servico_.
  explicit Folhas(Nota& n) : n_(n), bens_(n.Itens(false, "P")), servicos_(n.Itens(false, "S")) {
    // The line estimate: a line per goods row and the slices of the long descriptions.
    for (const Registro& b : bens_) {
      ++estimativa_;
      const int tamanho = Comprimento(Descricao(b));
      // A description of 100 characters adds (100 + 44) / 45 = 3 to the row's own 1. The cap of 4
      // matches the four slices of 45 that can be printed. ImprimeBem takes off only one per goods
      // row, so a long description keeps the estimate above 1 to the end.
      if (tamanho > 45) estimativa_ += std::min((tamanho + 44) / 45, 4);
    }
    for (const Registro& s : servicos_) {
      const int tamanho = Comprimento(Descricao(s));
      if (tamanho > 45) estimativa_ += (tamanho + 44) / 45;
    }
    // Turns of the loop in PassaServicos still expected, starting at one per service.
    voltasServicos_ = static_cast<int>(servicos_.size());
  }

  void Percorre() {
    // Each turn prints at most one goods row and then lets VerificaQuebraPagina decide whether to
    // go on, print services or change the sheet. The loop ends when both cursors have reached
    // their ends.
    while (bem_ < bens_.size() || servico_ < servicos_.size()) {
      // A last goods row waits while many services are left, unless nothing else can move.
      const bool espera = estimativa_ == 1 && voltasServicos_ > 12;
      if (bem_ < bens_.size() && (estimativa_ > 1 || !espera || bensNaFolha_ < kBensPorFolha))
        ImprimeBem();
      VerificaQuebraPagina();
    }
    // linhaItem_ is already the next free line, so this leaves one blank line between goods and
    // remarks.
    ++linhaItem_;
  }

  int LinhaItem() const { return linhaItem_; }
  bool TemServicos() const { return !servicos_.empty(); }
  const std::vector<Registro>& Servicos() const { return servicos_; }

 private:
  void ImprimeBem() {
    const Registro& b = bens_[bem_];
    // Added before anything is printed, so a sheet change in the middle of this description
    // already carries the row's amount.
    transporteBens_ += b.Numero("VALOR_TOTAL");
    ++bensNaFolha_;
    Imprime(n_.rd, kBem, b, linhaItem_);
    const std::string descricao = Descricao(b);
    // Slices start at 46, 91 and 136, so at most 180 characters are printed. bem_ moves on only
    // after the loop, which lets a sheet change in here see that goods are still left.
    for (int inicio = 46; inicio <= 136 && inicio <= Comprimento(descricao); inicio += 45) {
      ++linhaItem_;
      ++bensNaFolha_;
      // Must come before the print, because a sheet change moves linhaItem_ to the top of the new
      // sheet.
      VerificaQuebraPagina();
      n_.rd.Imp(linhaItem_, 16, Trecho(descricao, inicio, 45));
    }
    ++bem_;
    ++linhaItem_;
    --estimativa_;
  }

  // Prints service lines until the sheet's five are used or the services end. A non-empty
  // pendente_ means the current service is already begun: its amounts are printed and added, and
  // only the rest of its description follows.
  void PassaServicos() {
    print::TRDprint& rd = n_.rd;
    servicosNaFolha_ = 0;
    // While goods remain, the last service turn is held back, so the service block still has
    // something to print on a later sheet.
    while (servico_ < servicos_.size() && servicosNaFolha_ < kServicosPorFolha &&
           !(bem_ < bens_.size() && voltasServicos_ == 1)) {
      const Registro& s = servicos_[servico_];
      ++servicosNaFolha_;
      if (pendente_.empty()) {
        transporteServicos_ += s.Numero("VALOR_TOTAL");
        Imprime(rd, kServico, s, linhaServico_);
        pendente_ = Descricao(s);
      }
      rd.Imp(linhaServico_, 20, Trecho(pendente_, 1, 80));
      // A description of 200 characters prints 80, then 80 on a second line, and the last 40 on
      // the next turn of the loop, without repeating quantity and amounts.
      pendente_ = Trecho(pendente_, 81, Comprimento(pendente_));
      if (Comprimento(pendente_) >= 2) {
        ++linhaServico_;
        if (servicosNaFolha_ == kServicosPorFolha) return;  // it goes on on the next sheet
        ++servicosNaFolha_;
        rd.Imp(linhaServico_, 20, Trecho(pendente_, 1, 80));
        pendente_ = Trecho(pendente_, 81, Comprimento(pendente_));
      }
      if (pendente_.empty()) {
        const double irrf = s.Numero("IRRF");
        if (irrf > 0) {
          ++linhaServico_;
          // A running sum over the services: two of 1,000.00 and 2,000.00 at 1% print 10.00 and
          // then 30.00.
          somaIrrf_ += s.Numero("VALOR_TOTAL") * irrf / 100;
          rd.ImpF(linhaServico_, 8,
                  "Imposto de Renda Retido na Fonte " + FormatFloat("#0", irrf) +
                      "% : " + FormatFloat("###,###,##0.00", somaIrrf_),
                  TTipoFonte::comp12);
        }
        ++servico_;
      }
      ++linhaServico_;
      --voltasServicos_;
    }
  }

  // Does nothing while goods are left and the sheet has room for them. Otherwise it prints
  // services, stops if nothing at all is left, and else closes the sheet with carried amounts and
  // blocked boxes and sets up the next one.
  void VerificaQuebraPagina() {
    if (bem_ < bens_.size() && bensNaFolha_ < kBensPorFolha) return;
    PassaServicos();
    if (bem_ >= bens_.size() && servico_ >= servicos_.size() && pendente_.empty()) return;
    print::TRDprint& rd = n_.rd;
    const Registro& r = n_.r;
    // Both carried amounts run from the start of the invoice and are not reset per sheet.
    if (transporteBens_ > 0)
      rd.Imp(linhaItem_, 28,
             "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", transporteBens_));
    if (transporteServicos_ > 0)
      rd.Imp(linhaServico_, 28,
             "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", transporteServicos_));
    if (!servicos_.empty()) {
      rd.Imp(42, 70, "******");
      rd.Imp(44, 70, "******");
    }
    static const Bloco kBloqueios = Bloqueios();
    Imprime(rd, kBloqueios, r);
    rd.ImpF(69, 71, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")), TTipoFonte::expandido);
    rd.Novapagina();
    Imprime(rd, Zentra.cabecalho, r);
    rd.Imp(19, 114, FormatDateTime("hh:nn:ss", DataServidor(n_.conn)));
    linhaItem_ = 26;
    linhaServico_ = 52;
    // A new sheet counts its own goods lines, also when no amount was carried.
    bensNaFolha_ = 0;
    if (transporteBens_ > 0) {
      rd.Imp(26, 8, "DE TRANSPORTE ..... " + FormatFloat("###,###,##0.00", transporteBens_));
      // The carried-amount line takes one of the ten goods lines.
      bensNaFolha_ = 1;
      linhaItem_ = 27;
    }
    if (transporteServicos_ > 0) {
      rd.Imp(52, 2, "DE TRANSPORTE ..... " + FormatFloat("###,###,##0.00", transporteServicos_));
      servicosNaFolha_ = 1;
      linhaServico_ = 53;
    }
  }

  // Held by reference, so the Nota must outlive this object.
  Nota& n_;
  std::vector<Registro> bens_, servicos_;
  size_t bem_ = 0, servico_ = 0;
  int linhaItem_ = 30, linhaServico_ = 52;
  int bensNaFolha_ = 0, servicosNaFolha_ = 0;
  int estimativa_ = 0, voltasServicos_ = 0;
  double transporteBens_ = 0, transporteServicos_ = 0, somaIrrf_ = 0;
  std::string pendente_;
};

void CorpoZentra(Nota& n) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // Four title slots, each column right-aligned in 20: number, due date, value.
  const auto titulos = n.Duplicatas();
  static constexpr int kColunas[] = {59, 85, 113, 139};
  for (size_t k = 0; k < titulos.size() && k < 4; ++k) {
    rd.Imp(26, kColunas[k], CompletaEsquerda(titulos[k].Texto("NUMERO_TITULO"), 20));
    rd.Imp(28, kColunas[k], CompletaEsquerda(titulos[k].Texto("DATA_VENCIMENTO"), 20));
    rd.Imp(29, kColunas[k],
           CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 20));
  }

  // Remarks and totals belong to the last sheet, so all goods and services must be through first;
  // LinhaItem then gives the line to go on from under the goods.
  Folhas folhas(n);
  folhas.Percorre();
  int linha = folhas.LinhaItem();
  int observacoes = 0;
  auto pedacos = [&](const std::string& texto, int quantos) {
    for (int k = 0; k < quantos; ++k) {
      const std::string parte = Trecho(texto, k * 133 + 1, 133);
      if (parte.empty()) continue;
      rd.Imp(linha++, 16, parte);
      ++observacoes;
    }
  };
  pedacos(RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO")), 2);
  for (const Registro& o : n.ObservacoesGrupo())
    pedacos(RemoveQuebraLinha(o.Texto("OBSERVACAO")), 3);
  if (observacoes > kLimiteObservacoes) n.ItensDemais();

  if (folhas.TemServicos()) {
    double total = 0, aliquota = 0;
    for (const Registro& s : folhas.Servicos()) {
      total += s.Numero("VALOR_TOTAL");
      // One rate is printed for the whole invoice: the highest ISS rate among its services.
      aliquota = std::max(aliquota, s.Numero("ISS"));
    }
    const Variant iss = n.conn.SelectValue(kSqlIss, {r.Valor("SEQUENCIAL_NOTA_SAIDA")});
    rd.Imp(56, 144, AlinhaDireita(FormatFloat("#0.0", aliquota), 10));
    rd.Imp(59, 144,
           AlinhaDireita(FormatFloat("###,###,##0.00", iss.IsNull() ? 0 : iss.AsFloat()), 10));
    rd.Imp(62, 144, AlinhaDireita(FormatFloat("###,###,##0.00", total), 10));
  }
  Imprime(
      rd,
      Totais({{66, 23},  {66, 52},  {66, 83}, {66, 111}, {66, 141}, {68, 23},  {68, 52}, {68, 83},
              {68, 111}, {68, 141}, {71, 12}, {71, 93},  {71, 98},  {71, 130}, {73, 12}, {73, 87},
              {73, 114}, {73, 133}, {75, 15}, {75, 30},  {75, 116}, {75, 141}},
             {0, "###.000", false, false}),
      r);
  const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
  for (int k = 0; k < 6; ++k) {
    const std::string parte = Trecho(adicionais, k * 70 + 1, 70);
    if (!parte.empty()) rd.Imp(78 + k, 12, parte);
  }
  const auto icms = n.IcmsPorCfop();
  if (!icms.empty()) rd.Imp(80, 92, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
  int linhaIcms = 79;
  for (const Registro& i : icms) ImprimeIcms(rd, i, linhaIcms++, {93, 97, 111, 129, 146});
  const auto classes = n.Classificacoes();
  static constexpr int kColunasClasse[] = {91, 107, 123, 139};
  for (size_t k = 0; k < classes.size() && k < 8; ++k)
    rd.Imp(
        85 + static_cast<int>(k / 4), kColunasClasse[k % 4],
        classes[k].Texto("CODIGO_CLASSIFICACAO") + "-" + classes[k].Texto("CLASSIFICACAO_FISCAL"));
}

LayoutAvulsa CriaZentra() {
  LayoutAvulsa l;
  l.nome = "Zentra";
  l.pagina = {100, 165, print::TLinha::Oito, print::TSize::S20cpp};
  l.preview = true;
  l.antes = Antes::DialogoImpressao;
  // VerificaQuebraPagina prints this same header block again at the top of each further sheet.
  l.cabecalho = Cabecalho(kPosCabecalho, TTipoFonte::expandido);
  l.corpo = CorpoZentra;
  return l;
}

}  // namespace

const LayoutAvulsa Zentra = CriaZentra();

void ImprimeNotaAvulsaZentra(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Zentra, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
