/*
 * Edits the cost distribution of the imported items and runs the code searches of the import
 * grids. A code picked for the distribution is posted into RxMDistribuicaoCusto and handed to
 * DistribuicaoEditada, which fills in its description or restores the earlier code. New rows take
 * their id_item from the current row of RxMemoryData, which also supplies the product many
 * searches are narrowed by. LeDistribuicao copies the edited rows into imp_.Custos.
 */
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <QShortcut>
#include <algorithm>
#include <tuple>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/caixa/caixa_entrada.h"
#include "inbound/caixa/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "inbound/caixa/forms/danfe_servidor.h"
#include "inbound/caixa/forms/formularios_caixa.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/importacao/primeira_geracao.h"
#include "inbound/importacao/secoes_importacao.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using entrada::importacao::TItemImportacao;

}  // namespace

// The new row inherits item, product and warehouse from the current import line, so nothing is
// added while there are no lines. The value starts at 0 and the account is left for the user.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::BIncluirDistribuicaoClick() {
  if (RxMemoryData.IsEmpty()) return;
  RxMDistribuicaoCusto.Append();
  RxMDistribuicaoCusto.FieldByName("Valor").SetAsFloat(0);
  RxMDistribuicaoCusto.FieldByName("id_item").SetAsInteger(
      static_cast<int>(RxMemoryData.FieldByName("id_item").AsFloat()));
  RxMDistribuicaoCusto.FieldByName("ProdutoPara")
      .SetAsString(RxMemoryData.FieldByName("ProdutoPara").AsString());
  // The warehouse goes through text and atof, so an empty one becomes 0 and "12" becomes 12.
  RxMDistribuicaoCusto.FieldByName("CodigoAlmoxarifado")
      .SetAsFloat(std::atof(RxMemoryData.FieldByName("CodigoAlmoxarifado").AsString().c_str()));
  RxMDistribuicaoCusto.Post();
  cxGridDBDistribuicaoFinanceira->SetSelectedIndex(0);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::BExcluirDistribuicaoClick() {
  if (RxMDistribuicaoCusto.Active() && !RxMDistribuicaoCusto.IsEmpty())
    RxMDistribuicaoCusto.Delete();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_PesquisaClick() {
  Variant escolha;
  const std::string codigo = AbrePesquisa(entrada::importacao::SqlPesquisaCategoria(), escolha, 2);
  if (codigo.empty()) return;
  // Setting the text does not make the user leave the edit, so its exit handler is called by hand
  // to process the new code.
  edt_CategoriaEntrada->SetText(codigo);
  edt_CategoriaEntradaExit();
}

// Opens one search window and returns the picked code as text, with the raw value in `resultado`.
// An empty string means nothing was picked, which callers test before they touch their data.
// `coluna` sets only the field searched by default: the category search starts on field 2 and
// still returns field 1.
std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AbrePesquisa(const std::string& sql,
                                                                   Variant& resultado, int coluna,
                                                                   int operador) {
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = 1;
  a.DefaultField = coluna;
  a.DefaultOperator = operador;
  a.Style = pgWordSearch;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  resultado = pesquisa.Open(a);
  return resultado.IsNullOrEmpty() ? std::string() : resultado.AsString();
}

// Linha holds the item's zero-based position in imp_.Itens, so a row with Linha 2 leads to the
// third item. at() raises for a position outside the list.
TItemImportacao& TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ItemAtual() {
  return imp_.Itens.at(static_cast<size_t>(RxMemoryData.FieldByName("Linha").AsFloat()));
}

// `Tipo` selects the search and has nothing to do with the grid's column order. The code is both
// stored in `Valor` and returned; an unknown `Tipo` empties it, which looks to the caller like a
// cancelled search.
std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::PesquisaCampoGrade(int Tipo,
                                                                         std::string& Valor) {
  Variant resultado;
  // A null field, or text that does not start with a number, gives 0.
  const auto numero = [](const data::Field& f) {
    return f.IsNull() ? 0.0 : std::atof(f.AsString().c_str());
  };
  switch (Tipo) {
    case 8:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaContaMaterial(
                               numero(RxMemoryData.FieldByName("ProdutoPara"))),
                           resultado, 2);
      break;
    case 0:
      Valor =
          AbrePesquisa(entrada::importacao::SqlPesquisaMaterial(OrdensListadas()), resultado, 2);
      break;
    case 1:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaCfop(conn_, imp_, ItemAtual()),
                           resultado, 2);
      break;
    case 2:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaSituacaoIcms(), resultado, 2);
      break;
    case 3:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaSituacaoIpi(), resultado, 2);
      break;
    case 4:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaSituacaoPisCofins(), resultado, 2);
      break;
    case 5:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaAlmoxarifado(
                               CodigoEmpresa, numero(RxMemoryData.FieldByName("ProdutoPara"))),
                           resultado, 2);
      break;
    case 6:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaFornecedor(), resultado, 2);
      break;
    case 7:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaUnidadeMaterial(
                               numero(RxMemoryData.FieldByName("ProdutoPara"))),
                           resultado, 2);
      break;
    case 10:
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaNotaRemessa(
                               imp_, numero(RxMemoryData.FieldByName("ProdutoPara"))),
                           resultado, 2);
      break;
    case 9:
      // Cost objects are looked up for the account of the distribution row, so this case reads
      // RxMDistribuicaoCusto where the others rely on the import line. Without an account the
      // search gets 0.
      Valor = AbrePesquisa(entrada::importacao::SqlPesquisaObjetoCusto(
                               conn_, CodigoEmpresa,
                               numero(RxMDistribuicaoCusto.FieldByName("CodigoContaContabil"))),
                           resultado, 2);
      break;
    default:
      Valor.clear();
  }
  return Valor;
}

// `coluna`, `campo` and `Tipo` have to agree, because DistribuicaoEditada finds its field from the
// column alone: 0 is the account and 2 the cost object.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::EscolheNaDistribuicao(int coluna, const char* campo,
                                                                     int Tipo) {
  if (!RxMDistribuicaoCusto.Active() || RxMDistribuicaoCusto.IsEmpty()) return;
  // A value still open in the grid's editor is committed first, so that the search and `antes`
  // below work with what the user sees.
  cxGridDBDistribuicaoFinanceira->CommitEdit();
  std::string codigo;
  if (PesquisaCampoGrade(Tipo, codigo).empty()) return;
  data::Field& f = RxMDistribuicaoCusto.FieldByName(campo);
  // Copied before the write: this is the value DistribuicaoEditada puts back when the new code is
  // refused.
  const Variant antes = f.Value();
  RxMDistribuicaoCusto.Edit();
  // The account is stored as a number, the cost object as text.
  if (coluna == 0)
    f.SetAsFloat(std::atof(codigo.c_str()));
  else
    f.SetAsString(codigo);
  RxMDistribuicaoCusto.Post();
  DistribuicaoEditada(coluna, antes);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::cxGrid5DBCodigoContaContabilPropertiesButtonClick() {
  EscolheNaDistribuicao(0, "CodigoContaContabil", 8);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::cxGrid5DBCodObjetoCustoPropertiesButtonClick() {
  EscolheNaDistribuicao(2, "CodigoObjetoCusto", 9);
}

// An account or cost object typed: its description, or the code taken back when it does not
// exist (an import without a user raises instead).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuicaoEditada(int coluna,
                                                                   const Variant& antes) {
  // Only columns 0 and 2 carry a code with a description; an edit in another column, such as 1,
  // ends here.
  const char* campo = coluna == 0 ? "CodigoContaContabil" : coluna == 2 ? "CodigoObjetoCusto" : "";
  if (!*campo) return;
  data::Field& f = RxMDistribuicaoCusto.FieldByName(campo);
  const std::string codigo = f.IsNull() ? std::string() : f.AsString();
  // The previous generation looks the account 0 up like any other.
  if (codigo.empty() || (coluna == 0 && f.AsFloat() == 0 && !GeracaoAnterior)) return;
  std::string descricao;
  try {
    descricao = coluna == 0
                    ? entrada::importacao::DescricaoContaContabil(conn_, CodigoEmpresa, f.AsFloat())
                    : entrada::importacao::DescricaoObjetoCusto(conn_, std::atof(codigo.c_str()));
  } catch (const Exception& e) {
    // The old code is posted back before a message is displayed or the exception travels on, so
    // the refused code is out of the row whichever way the method is left.
    RxMDistribuicaoCusto.Edit();
    f.SetValue(antes);
    RxMDistribuicaoCusto.Post();
    if (GeracaoAnterior) {
      ui::MessageBox(std::string(" - ") + e.what(), "Distribuição de Custo",
                     ui::MsgIcon::Information);
      Abort();
    }
    if (imp_.ImportacaoAutomatica) throw;
    ui::MessageBox(e.what(), ".:: Informação ::.", ui::MsgIcon::Information);
    Abort();
  }
  RxMDistribuicaoCusto.Edit();
  // An account description is cut to 100 characters and a cost object's to 19; substr returns
  // shorter texts whole.
  RxMDistribuicaoCusto.FieldByName(coluna == 0 ? "ContaContabil" : "ObjetoCusto")
      .SetAsString(descricao.substr(0, coluna == 0 ? 100 : 19));
  RxMDistribuicaoCusto.Post();
}

// The typed row of the distribution must carry a value once it has an account.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaDistribuicaoDigitada() {
  if (!DistribuicaoDigitada || RxMDistribuicaoCusto.IsEmpty()) return;
  // Only the current row is tested, and only its account and value are handed to the check; the
  // other members keep their defaults.
  entrada::importacao::TCustoImportacao c;
  c.CodigoContaContabil = RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").AsFloat();
  c.Valor = RxMDistribuicaoCusto.FieldByName("Valor").AsFloat();
  try {
    entrada::importacao::ChecaLinhaCusto(c);
  } catch (const Exception& e) {
    // The caller gets the exception itself, except in the previous generation, where the message
    // is displayed here and the command ends with Abort.
    if (!GeracaoAnterior) throw;
    ui::MessageDlg(e.what(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeDistribuicao() {
  cxGridDBDistribuicaoFinanceira->CommitEdit();
  // The list is rebuilt from nothing, so reading the distribution twice does not double its lines.
  imp_.Custos.clear();
  // The loop has to see the rows of all items. With the filter on, the rows it hides would be
  // missing from imp_.Custos.
  RxMDistribuicaoCusto.SetFiltered(false);
  for (RxMDistribuicaoCusto.First(); !RxMDistribuicaoCusto.Eof(); RxMDistribuicaoCusto.Next()) {
    auto num = [&](const char* c) {
      const data::Field& f = RxMDistribuicaoCusto.FieldByName(c);
      return f.IsNull() ? 0.0 : std::atof(f.AsString().c_str());
    };
    entrada::importacao::TCustoImportacao c;
    c.ProdutoPara = num("ProdutoPara");
    c.CodigoAlmoxarifado = num("CodigoAlmoxarifado");
    c.CodigoContaContabil = num("CodigoContaContabil");
    c.CodigoObjetoCusto = num("CodigoObjetoCusto");
    // The value is read directly as a number, without the detour through text that `num` takes for
    // the codes; null still counts as 0.
    c.Valor = RxMDistribuicaoCusto.FieldByName("Valor").IsNull()
                  ? 0
                  : RxMDistribuicaoCusto.FieldByName("Valor").AsFloat();
    c.id_item = static_cast<int>(num("id_item"));
    c.ContaContabil = RxMDistribuicaoCusto.FieldByName("ContaContabil").AsString();
    c.ObjetoCusto = RxMDistribuicaoCusto.FieldByName("ObjetoCusto").AsString();
    imp_.Custos.push_back(std::move(c));
  }
  // The loop leaves the filter off and the cursor past the last row, so the scroll handler of the
  // import lines is run by hand although the line itself has not moved.
  RxMemoryDataAfterScroll();
}

// What the user typed over the proposal goes back into the import's lines.
}  // namespace kapro
