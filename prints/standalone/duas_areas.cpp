/*
 * Prints an invoice's goods and services in two separate blocks of each sheet, turning sheets
 * until both lists run out, and sums its goods, services and tax from the database. Goods drive
 * the loop: after each goods row, and before each further piece of its description, the service
 * block gets a chance to print, which it takes once the sheet's goods are full or finished. Row
 * positions, running totals and the unprinted rest of a service description are shared state that
 * survives a change of sheet. The form supplies the positions, limits and callbacks.
 */
#include "prints/standalone/duas_areas.h"

#include <algorithm>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"

namespace kapro::prints::avulsa {
namespace {

const char* const kSqlTotalServicos = R"(SELECT SUM(I.VALOR_TOTAL)
FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND I.TIPO = 'S')";
const char* const kSqlTotalProdutos = R"(SELECT SUM(I.VALOR_TOTAL)
FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND I.TIPO = 'P')";
const char* const kSqlIss = R"(SELECT SUM(NVL(IMPOSTO_DEBITADO, 0))
FROM KAPRO_FIS.TRIBUTACAO_SAIDA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND CODIGO_TIPO_IMPOSTO = 11)";

// SUM over no rows gives NULL, which counts here as 0.
double Soma(Nota& n, const char* sql) {
  const Variant v = n.conn.SelectValue(sql, {n.r.Valor("SEQUENCIAL_NOTA_SAIDA")});
  return v.IsNull() ? 0 : v.AsFloat();
}

class DuasAreas {
 public:
  DuasAreas(Nota& n, const FormaDuasAreas& f, const std::vector<Registro>& produtos,
            const std::vector<Registro>& servicos)
      : n_(n), f_(f), produtos_(produtos), servicos_(servicos) {
    // A product weighs 1 to 5: at 45 a piece, 100 characters give 1 + 3 = 4.
    for (const Registro& p : produtos)
      estimativa_ += 1 + std::min(4, PedacosEstimados(p.Texto("DESCRICAO"), f.estimativaPedaco));
    for (const Registro& s : servicos)
      estimativa_ += PedacosEstimados(s.Texto("DESCRICAO"), f.estimativaPedaco);
    restantes_ = static_cast<int>(servicos.size());
  }

  int Imprime() {
    bool forca = false;
    while (p_ < produtos_.size() || s_ < servicos_.size()) {
      bool andou = false;
      // The estimate drops by one a product, so it reaches 1 only at the last product, when no
      // description was estimated to wrap. A turn that does nothing forces the product on the
      // next, so the loop cannot stall.
      if (p_ < produtos_.size() &&
          (estimativa_ > 1 || (estimativa_ == 1 && restantes_ <= 12) || forca)) {
        Produto(produtos_[p_]);
        ++p_;
        ++linha_;
        --estimativa_;
        andou = true;
      }
      andou = Servicos() || andou;
      forca = !andou;
    }
    return linha_;
  }

 private:
  void Produto(const Registro& p) {
    print::TRDprint& rd = n_.rd;
    soma_ += p.Numero("VALOR_TOTAL");
    // Other rows take a line but no place in the sheet's count.
    if (p.Texto("TIPO") != "I") {
      if (f_.outroProduto) f_.outroProduto(n_, p, linha_);
      return;
    }
    f_.itemProduto(n_, p, linha_);
    ++naFolha_;
    const auto pedacos = f_.pedacos(p);
    for (size_t k = 0; k < pedacos.size(); ++k) {
      if (k > 0) {
        ++linha_;
        ++naFolha_;
        // This may turn the sheet and reset linha_, so it must run before the piece prints. p_
        // still points at this product, so goods count as left.
        Servicos();
      }
      if (f_.fonteDescricao)
        rd.ImpF(linha_, f_.colunaDescricao, pedacos[k], *f_.fonteDescricao);
      else
        rd.Imp(linha_, f_.colunaDescricao, pedacos[k]);
    }
  }

  void ImprimeServico(int linha, const std::string& texto) {
    if (f_.fonteServico)
      n_.rd.ImpF(linha, f_.colunaServico, texto, *f_.fonteServico);
    else
      n_.rd.Imp(linha, f_.colunaServico, texto);
  }

  std::string Tira() {
    const std::string parte = Trecho(pendente_, 1, f_.pedacoServico);
    pendente_ = Trecho(pendente_, f_.pedacoServico + 1, Comprimento(pendente_));
    return parte;
  }

  // One pass of the service block when the sheet's goods are full or done; then the sheet
  // changes while anything is left. True when it printed or turned the sheet.
  bool Servicos() {
    const bool produtos = p_ < produtos_.size();
    if (produtos && naFolha_ < f_.produtosFolha) return false;
    bool andou = false;
    int naPassada = 0;
    while (s_ < servicos_.size() && naPassada < f_.linhasServico) {
      // While goods are left, the last service waits for a later sheet.
      if (produtos && restantes_ == 1) break;
      const Registro& s = servicos_[s_];
      ++naPassada;
      andou = true;
      if (s.Texto("TIPO") != "I") {
        // Printed one row lower, so these rows must follow the items: from 44, two print at 45 and
        // 46, but an item next would land on 45.
        if (f_.outroServico) f_.outroServico(n_, s, servico_ + 1);
        ++s_;
      } else {
        // Text still pending means the same service continues, so its value is not added again.
        if (pendente_.empty()) {
          retencaoFeita_ = false;
          somaServicos_ += s.Numero("VALOR_TOTAL");
          pendente_ = RemoveQuebraLinha(RemoveAcentos(s.Texto("DESCRICAO")));
          if (f_.valoresServico) f_.valoresServico(n_, s, servico_);
        }
        ImprimeServico(servico_, Tira());
        // A pass prints up to two pieces: 100 characters at 45 print as 45 and 45, and the last 10
        // on the next pass.
        if (Comprimento(pendente_) > 1) {
          if (f_.paraNoLimite && naPassada >= f_.linhasServico) {
            ++servico_;
            break;
          }
          ++servico_;
          ++naPassada;
          ImprimeServico(servico_, SubstituiAcentos(Tira()));
        }
        // The tax withheld joins the total once, on the service's first pass that gets this far.
        if (!retencaoFeita_ && f_.retencao && s.Numero("IRRF") > 0) {
          retencaoFeita_ = true;
          ++servico_;
          // The line shows the running sum: 1.5% of 1000 prints 15.00, then 1.5% of 2000 prints
          // 45.00.
          retido_ += s.Numero("IRRF") / 100 * s.Numero("VALOR_TOTAL");
          ImprimeServico(servico_, "Imposto de Renda Retido na Fonte " +
                                       FormatFloat("###,###,##0.00", retido_));
        }
        if (pendente_.empty()) ++s_;
      }
      ++servico_;
      --restantes_;
    }
    // The callback may move servico_, which places the carried total below its text.
    if (f_.aposServicos) f_.aposServicos(n_, servico_);
    if (p_ < produtos_.size() || s_ < servicos_.size() || !pendente_.empty()) {
      MudaFolha();
      andou = true;
    }
    return andou;
  }

  void MudaFolha() {
    print::TRDprint& rd = n_.rd;
    // The totals run over the whole invoice and are not reset between sheets.
    if (soma_ > 0)
      rd.Imp(linha_, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma_));
    if (somaServicos_ > 0)
      rd.Imp(servico_, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", somaServicos_));
    f_.folhaContinua(n_);
    rd.Novapagina();
    f_.cabecalhoSeguinte(n_);
    linha_ = f_.linhaProdutos;
    servico_ = f_.linhaServicos;
    naFolha_ = 0;
    if (soma_ > 0) {
      rd.Imp(linha_, f_.colunaDeTransporteProdutos,
             "DE TRANSPORTE ..... " + FormatFloat("###,###,##0.00", soma_));
      // The carried total uses up one of the new sheet's goods lines.
      naFolha_ = 1;
      ++linha_;
    }
    if (somaServicos_ > 0) {
      rd.Imp(servico_, f_.colunaDeTransporteServicos,
             "DE TRANSPORTE ..... " + FormatFloat("###,###,##0.00", somaServicos_));
      ++servico_;
    }
  }

  Nota& n_;
  const FormaDuasAreas& f_;
  const std::vector<Registro>& produtos_;
  const std::vector<Registro>& servicos_;
  size_t p_ = 0, s_ = 0;
  // Reads f_, which must stay declared above.
  int linha_ = f_.linhaProdutos;
  int servico_ = f_.linhaServicos;
  int naFolha_ = 0;
  int estimativa_ = 0;
  int restantes_ = 0;
  double soma_ = 0, somaServicos_ = 0, retido_ = 0;
  std::string pendente_;
  bool retencaoFeita_ = false;
};

}  // namespace

double TotalProdutos(Nota& n) {
  return Soma(n, kSqlTotalProdutos);
}
double TotalServicos(Nota& n) {
  return Soma(n, kSqlTotalServicos);
}
double TotalIss(Nota& n) {
  return Soma(n, kSqlIss);
}

// Gives 0 when the text fits, else the pieces rounded up: at 45, 45 characters give 0 and 46 give
// 2. The piece size must be above zero.
int PedacosEstimados(const std::string& texto, int pedaco) {
  const int tamanho = Comprimento(texto);
  return tamanho > pedaco ? (tamanho + pedaco - 1) / pedaco : 0;
}

// Returns the goods row after the last one used on the final sheet, where the caller can go on
// printing.
int ImprimeDuasAreas(Nota& n, const FormaDuasAreas& f, const std::vector<Registro>& produtos,
                     const std::vector<Registro>& servicos) {
  return DuasAreas(n, f, produtos, servicos).Imprime();
}

}  // namespace kapro::prints::avulsa
