/*
 * Holds the steps the outgoing-invoice layouts share: selecting invoices, numbering them,
 * composing the body and committing the result. Statements go through Executa, which turns rows
 * into Registro records that the print blocks read by column name. PaginaPorNota and NotaModelo
 * drive a run: they fix the number, call the layout's own composition and write the update, all
 * inside NaTransacao. That function commits or rolls back and, on failure, discards the pages of
 * the current invoice. CorpoFixo takes part in this by throwing LimiteExcedido when the body has
 * too many lines.
 */
#include "prints/outgoing/notas_saida.h"

#include <algorithm>
#include <cctype>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/dialogs.h"
#include "prints/layout/consulta.h"
#include "prints/returns/devolucao.h"

namespace kapro::prints::saida {

// A position whose line is zero or less means the form has no such field, so layouts can leave a
// position unset instead of testing for it.
void Em(print::TRDprint& rd, Pos p, const std::string& texto) {
  if (p.l > 0) rd.Imp(p.l, p.c, texto);
}

namespace {

// Appended as text to the form's statement, which must therefore end inside a WHERE clause and
// have no ORDER BY of its own. The invoice ids are read from the rows with key 0 of CLAUSULA_IN,
// which have to be there before the query runs.
const char* const kFiltroChave =
    "\n AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE "
    "= 0)\n ORDER BY NOTA_SAIDA.NOTA_SAIDA";

const char* const kSqlClassificacoes = R"(SELECT /*PRG#7592*/ DISTINCT CF.CODIGO_CLASSIFICACAO,
  CF.CODIGO_NCM AS CLASSIFICACAO_FISCAL
FROM KAPRO_FIS.CLASSIFICACAO_FISCAL CF
JOIN KAPRO_VEN.PRODUTO P ON P.ID_CLASSIFICACAO_FISCAL = CF.ID_CLASSIFICACAO_FISCAL
JOIN KAPRO_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
ORDER BY 1, 2)";

// InscricaoFormatada passes its values by position, so the order of the three parameters matters
// here.
const char* const kSqlInscricao =
    "Select kapro.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) "
    "INSCRICAO_ESTADUAL_CLIENTE From DUAL ";

const char* const kSqlPauta = "SELECT C.TABELA_PAUTA FROM KAPRO.CONFIG_KAPRO C";

const char* const kSqlEmpresa = R"(SELECT RAZAO_SOCIAL, SIF FROM KAPRO_FIS.EMPRESA
WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// PRG#0000 in this and the next two statements is a placeholder that Programa replaces with the
// calling layout's tag.
const char* const kSqlPorta =
    R"(SELECT /*PRG#0000*/ PORTA_IMPRESSORA FROM KAPRO_VEN.TIPO_FATURAMENTO
WHERE ID_TIPO_FATURAMENTO = :TIPO_FATURAMENTO)";

const char* const kSqlSerie = R"(SELECT /*PRG#0000*/ CONTROLA_NUMERACAO_NOTA, SERIE
FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)";

// Two statements in one text; Executa splits them at the semicolon and runs them in order.
const char* const kSqlMarcaImpressa = R"(UPDATE /*PRG#0000*/ KAPRO_MAT.NOTA_SAIDA
SET SITUACAO = 'I', SERIE = :SERIE WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA;
UPDATE /*PRG#0000*/ KAPRO_VEN.PEDIDO SET DATA_IMPRESSAO_NOTA = SYSDATE
WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// A printer queue by its name only: a port that names a path or a device file is refused.
bool FilaValida(const std::string& porta) {
  if (porta.empty() || porta[0] == '.') return false;
  // Letters, digits, underscore, hyphen and dot are accepted, so LASER_02 passes while a name with
  // a slash, backslash, colon or space does not. The unsigned type matters: isalnum is undefined
  // for negative values, which accented bytes would give where char is signed.
  for (unsigned char c : porta)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// Species and category must match together: NS with 99 gives 4, NA with 150 gives 5, and a mixed
// pair such as NS with 150 falls to 3.
int TipoFaturamento(const Registro& n) {
  const std::string especie = n.Texto("ESPECIE");
  const std::string categoria = n.Texto("CATEGORIA_PEDIDO_NOTA");
  if (especie == "NS" && categoria == "99") return 4;
  if (especie == "NA" && categoria == "150") return 5;
  return 3;
}

}  // namespace

std::string Programa(const char* sql, const char* programa) {
  return SubstituiTexto(sql, "PRG#0000", programa);
}

// Returns a usable queue name or does not return. A billing type without a row and a port name
// that FilaValida refuses get the same warning, and Abort then ends the run by an exception.
std::string FilaDoFaturamento(db::Connection& conn, const Registro& nota, const char* programa) {
  const auto porta = Executa(conn, Programa(kSqlPorta, programa),
                             {{"TIPO_FATURAMENTO", Variant(int64_t{TipoFaturamento(nota)})}});
  if (porta.empty() || !FilaValida(porta[0].Texto("PORTA_IMPRESSORA"))) {
    ui::MessageDlg("Não há cadastro de porta para impressão para o tipo de faturamento.",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  return porta[0].Texto("PORTA_IMPRESSORA");
}

// May come back empty when the company has no parameters row, so callers must check before reading
// the first record.
std::vector<Registro> SerieDaEmpresa(db::Connection& conn, const Variant& empresa,
                                     const char* programa) {
  return Executa(conn, Programa(kSqlSerie, programa), {{"EMPRESA", empresa}});
}

// Opens no transaction; the invoice and the order stand or fall together only inside one held by
// the caller.
void MarcaImpressa(db::Connection& conn, const Registro& nota, const Variant& serie,
                   const char* programa) {
  Executa(conn, Programa(kSqlMarcaImpressa, programa),
          {{"SERIE", serie},
           {"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")},
           {"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")}});
}

// Lists the items sold below their reference price, in side-by-side columns under a heading. An
// invoice without such items prints nothing, not even the title.
void Pauta(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const FormaPauta& p,
           const std::vector<Registro>& itens) {
  const Variant tabela = conn.SelectValue(kSqlPauta);
  int linha = p.cabecalho;
  int entradas = 0;
  bool titulo = false;
  int colCodigo = p.codigo;
  int colPreco = p.preco;
  for (const Registro& item : itens) {
    const auto preco = Executa(conn, form, TF_Nota_Faturada::Comando::VerificaPauta,
                               {{"SEQUENCIAL_PRODUTO", item.Valor("SEQUENCIAL_PRODUTO")},
                                {"SEQUENCIAL_TABELA_PRECO", tabela}});
    // Items without a reference price, or sold at or above it, are passed over: a reference of
    // 10.00 lists a sale at 9.50 but not one at 10.00.
    if (preco.empty() || preco[0].Numero("PRECO") <= item.Numero("VALOR_UNITARIO")) continue;
    ++entradas;
    // At most twelve entries are printed, and none once the line has reached the last one allowed;
    // later items are skipped without notice on the paper.
    if (linha >= p.ultima || entradas > 12) continue;
    // True at the start, and again in a new column if reinicio equals cabecalho. The column
    // heading then repeats, while the titulo flag keeps the title to a single print.
    if (linha == p.cabecalho) {
      if (!titulo) rd.Imp(p.cabecalho - 1, p.colunaTitulo, "Pauta Fiscal:");
      titulo = true;
      rd.Imp(p.cabecalho, colCodigo, "Produto   Valor Pauta");
    }
    ++linha;
    rd.Imp(linha, colCodigo, AlinhaDireita(item.Texto("CODIGO_PRODUTO"), 7));
    rd.Imp(linha, colPreco,
           AlinhaDireita(FormatFloat("#,###,##0.00", preco[0].Numero("PRECO")), 12));
    if (linha + 1 > (p.quebra > 0 ? p.quebra : p.ultima)) {
      linha = p.reinicio;
      colCodigo += p.passo;
      colPreco += p.passo;
    }
  }
}

// Gives an empty text when the company is not found or has no SIF number, so the caller can tell
// that there is no line to print.
std::string LinhaProdutor(db::Connection& conn, const Registro& nota, bool tessimo) {
  const auto empresa =
      Executa(conn, kSqlEmpresa, {{"CODIGO_EMPRESA", nota.Valor("CODIGO_EMPRESA")}});
  if (empresa.empty() || empresa[0].Nulo("SIF")) return {};
  const double codigo = nota.Numero("CODIGO_EMPRESA");
  // Companies 2 and 6, and 9 when tessimo is set, print a fixed name; the rest use the registered
  // one. The SIF number comes from the table in all cases.
  const std::string nome = codigo == 2              ? "FRIGORIFICO VARENZO S/A"
                           : codigo == 6            ? "IND. COM. ALIM. PELMORO LTDA"
                           : tessimo && codigo == 9 ? "TESSIMO IND. COM. ALIM. LTDA."
                                                    : empresa[0].Texto("RAZAO_SOCIAL");
  return "MERCADORIA PRODUZIDA POR " + nome + " SIF " + empresa[0].Texto("SIF");
}

std::vector<Registro> ClassificacoesDaNota(db::Connection& conn, const Variant& nota) {
  return Executa(conn, kSqlClassificacoes, {{"SEQ_NOTA", nota}});
}

// Runs the statements of the text in order and returns the rows of the last one, so a script
// ending in an update gives an empty result. It neither commits nor rolls back.
std::vector<Registro> Executa(db::Connection& conn, const std::string& sql,
                              const Parametros& params) {
  std::vector<Registro> linhas;
  for (const std::string& comando : db::SplitStatements(sql)) {
    auto st = conn.Prepare(comando);
    for (const auto& [nome, valor] : params)
      if (st->FindParam(nome) >= 0) st->SetParam(nome, valor);
    st->Execute();
    linhas.clear();
    // Updates have no columns, and the test keeps Next from being called on them.
    while (st->ColumnCount() > 0 && st->Next()) {
      Registro r;
      for (int c = 0; c < st->ColumnCount(); ++c) r.Define(st->ColumnAt(c).Name, st->Value(c));
      linhas.push_back(std::move(r));
    }
  }
  return linhas;
}

std::vector<Registro> Executa(db::Connection& conn, const TF_Nota_Faturada& form,
                              TF_Nota_Faturada::Comando comando, const Parametros& params) {
  return Executa(conn, form.Sql(comando), params);
}

std::vector<Registro> NotasDaChave(db::Connection& conn, const TF_Nota_Faturada& form) {
  return Executa(conn, form.sql_impressao + kFiltroChave);
}

// Runs the given query once per id in clausula_in. The ids are bound as parameters and not pasted
// into the SQL.
std::vector<Registro> NotasDaLista(db::Connection& conn, const TF_Nota_Faturada& form,
                                   const char* sql) {
  std::vector<Registro> notas;
  if (RetiraEspacos(form.clausula_in).empty()) return notas;
  for (const std::string& id : SeparaTexto(form.clausula_in, ",")) {
    const std::string numero = RetiraEspacos(id);
    // One entry that is blank or not all digits cancels the whole selection, including invoices
    // already read: 12,x3,15 returns nothing instead of printing part of the list.
    if (numero.empty() || SoNumeros(numero) != numero) return {};
    for (Registro& r : Executa(conn, sql, {{"SEQUENCIAL_NOTA_SAIDA", Variant(std::stod(numero))}}))
      notas.push_back(std::move(r));
  }
  // Compares the numbers as text. Invoices with equal text, such as those still without a number,
  // keep the order of the list because the sort is stable.
  std::stable_sort(notas.begin(), notas.end(), [](const Registro& a, const Registro& b) {
    return a.Texto("NOTA_SAIDA") < b.Texto("NOTA_SAIDA");
  });
  return notas;
}

double ProximaNota(db::Connection& conn, const Variant& empresa) {
  return ProximaNotaEmpresa(conn, empresa);
}

std::string DocumentoCliente(const Registro& r, bool estrangeiro) {
  const std::string tipo = r.Texto("TIPO_PESSOA");
  // The zero-filled document is for layouts that ask for it through estrangeiro; otherwise type E
  // follows the same path as other customers.
  if (estrangeiro && tipo == "E") return "00.000.000/0000-00";
  return devolucao::DocumentoDestinatario(r);
}

std::string InscricaoCliente(const Registro& r) {
  return r.Texto("TIPO_PESSOA") == "E" ? "ISENTO" : r.Texto("INSCRICAO_ESTADUAL_CLIENTE");
}

std::string InscricaoFormatada(db::Connection& conn, const Registro& r) {
  const Variant inscricao = conn.SelectValue(
      kSqlInscricao,
      {r.Valor("INSCRICAO_ESTADUAL_CLIENTE"), r.Valor("TIPO_PESSOA"), r.Valor("UF_CLIENTE")});
  return inscricao.IsNull() ? std::string() : inscricao.AsString();
}

// Puts a point after the first character, so 5102 becomes 5.102. An empty code still yields the
// point alone.
std::string NaturezaComPonto(const Registro& r) {
  const std::string codigo = r.Texto("CODIGO_NATUREZA_OPERACAO");
  return RetiraEspacos(Trecho(codigo, 1, 1)) + "." + RetiraEspacos(Trecho(codigo, 2, 15));
}

// Needs the validation flag and a registration. A missing expiry date counts as no expiry, and an
// issue date equal to the expiry is still accepted.
bool Suframa(const Registro& r) {
  if (r.Numero("VALIDA_SUFRAMA") == 0 || r.Nulo("SUFRAMA")) return false;
  return r.Nulo("DATA_VALIDADE_SUFRAMA") ||
         r.Valor("DATA_EMISSAO").AsDateTime() <= r.Valor("DATA_VALIDADE_SUFRAMA").AsDateTime();
}

// Wraps at blanks without cutting words, so a word longer than largura gives a line wider than the
// limit. Empty text returns no lines.
std::vector<std::string> QuebraEmLinhas(const std::string& texto, int largura) {
  std::vector<std::string> linhas;
  std::string resto = RemoveQuebraLinha(texto);
  auto branco = [](char c) { return c == ' ' || c == '\t'; };
  while (!resto.empty()) {
    if (Comprimento(resto) <= largura) {
      linhas.push_back(resto);
      break;
    }
    // The last blank within the line's width; a longer word goes whole to the next blank.
    size_t corte = Primeiros(resto, largura + 1).find_last_of(" \t");
    // The search covers one character more than the width, so a line that fits exactly and is
    // followed by a blank stays whole: width 3 splits ABC DEF into ABC and DEF. A blank at
    // position 0 would give an empty line and is ignored in favour of the next one.
    if (corte == std::string::npos || corte == 0) corte = resto.find_first_of(" \t", 1);
    if (corte == std::string::npos) {
      linhas.push_back(resto);
      break;
    }
    const std::string linha = resto.substr(0, corte);
    while (corte < resto.size() && branco(resto[corte])) ++corte;
    // The whole run of blanks goes with the line, so the next one starts on a word. The cut is at
    // least one character in, which guarantees that the loop ends.
    resto.erase(0, corte);
    linhas.push_back(linha);
  }
  return linhas;
}

// Forms show the last six digits, and a number such as 2000000 would appear as 000000; it becomes
// 2000001. Numbers of six digits or fewer are left as they are, zero included.
double PulaMilhao(double numero) {
  const std::string texto = FloatToStr(numero);
  if (texto.size() > 6 && std::stod(texto.substr(texto.size() - 6)) == 0) return numero + 1;
  return numero;
}

std::string TextoNumero(double numero) {
  const std::string texto = FloatToStr(numero);
  return texto.size() > 6 ? texto.substr(texto.size() - 6) : texto;
}

// Differs from TextoNumero in short numbers: 123 gives 000123 here and 123 there. Longer ones are
// cut alike, 1234567 to 234567.
std::string NumeroSeisDigitos(double numero) {
  const std::string texto = FloatToStr(numero);
  return texto.size() > 6 ? texto.substr(texto.size() - 6) : FormatFloat("000000", numero);
}

// Prints at most three pieces: with pedaco 60 they start at characters 1, 61 and 121, and text
// past 180 is left out. pedaco must be positive or the loop would not advance. Each printed piece
// moves on, so linha ends on the next free line.
void Corpo::TextoEmPartes(const std::string& texto, int pedaco, int coluna) {
  const std::string junto = RemoveQuebraLinha(texto);
  for (int inicio = 1; inicio <= 2 * pedaco + 1; inicio += pedaco) {
    const std::string parte = Trecho(junto, inicio, pedaco);
    if (parte.empty()) continue;
    rd.Imp(linha, coluna, parte);
    Avanca();
  }
}

// Breaks at carriage returns and, unlike TextoEmPartes, does not advance after the final piece:
// two lines starting on 10 leave linha at 11, where the caller can still add an amount beside the
// text.
void Corpo::TextoPorLinha(const std::string& texto, int coluna) {
  std::string resto = RemoveAcentos(texto);
  if (resto.find('\r') == std::string::npos) {
    rd.Imp(linha, coluna, resto);
    return;
  }
  resto = SubstituiTexto(resto, "\n", "");
  for (size_t cr = resto.find('\r'); cr != std::string::npos; cr = resto.find('\r')) {
    rd.Imp(linha, coluna, resto.substr(0, cr + 1));
    resto.erase(0, cr + 1);
    Avanca();
  }
  if (!resto.empty()) rd.Imp(linha, coluna, resto);
}

// Composes the item rows, observations and freight clause of a body with a fixed number of lines.
// Returns the freight type of the last item, or a null value when there are no items.
Variant CorpoFixo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                  const Registro& nota, const FormaCorpo& forma, std::vector<Registro>* itens) {
  const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
  const std::string valor = "###,###,##0.00";
  // Starts on the line before the body because the loop advances before printing each row.
  Corpo corpo{rd, forma.linhaAntes, 0};
  Variant tipoFrete;
  auto linhas = Executa(conn, form, TF_Nota_Faturada::Comando::ItemNotaFrig,
                        {{"SEQUENCIAL_NOTA_SAIDA", seq}});
  for (Registro& item : linhas) {
    corpo.Avanca();
    tipoFrete = item.Valor("TIPO_FRETE");
    if (!item.Nulo("CODIGO_PRODUTO")) {
      // The product block reads from the item record alone, so the invoice's value is copied into
      // it.
      item.Define("SUFRAMA_NOTA", nota.Valor("SUFRAMA_NOTA"));
      Imprime(rd, *forma.produto, item, corpo.linha);
    } else if (item.Nulo("OBSERVACAO_CORPO")) {
      rd.Imp(corpo.linha, forma.colunaTexto, Primeiros(item.Texto("DESCRICAO"), forma.corteTexto));
      if (item.Numero("TOTAL_ITEM") > 0)
        rd.Imp(corpo.linha, forma.colunaValor,
               AlinhaDireita(FormatFloat(valor, item.Numero("TOTAL_ITEM")), 10));
    } else {
      corpo.TextoPorLinha(item.Texto("OBSERVACAO_CORPO"), forma.colunaObservacao);
      if (item.Numero("DESCONTO_SUFRAMA") != 0)
        rd.Imp(corpo.linha, forma.colunaValor,
               AlinhaDireita(FormatFloat(valor, item.Numero("DESCONTO_SUFRAMA")), 10));
    }
  }
  // Leaves the last item line without adding to contagem, which is compared with the limit at the
  // end.
  ++corpo.linha;
  const bool marchant = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
  using Comando = TF_Nota_Faturada::Comando;
  for (const Registro& o :
       Executa(conn, form, marchant ? Comando::ObservacaoMarchant : Comando::ObservacaoMetodoC,
               {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
    corpo.TextoEmPartes(o.Texto("OBSERVACAO"), forma.pedaco, forma.colunaObservacao);
  // The spacing line is given up when the body is nearly full: with a limit of 30 it is added at a
  // count of 28 but not at 29.
  if (corpo.contagem < forma.limite - 1) ++corpo.linha;
  if (nota.Numero("FRETE") > 0) {
    ++corpo.contagem;
    rd.Imp(corpo.linha, forma.colunaObservacao,
           kClausulaFrete + FormatFloat("#,###,##0.00", nota.Numero("FRETE")));
  }
  // Tested after everything has been sent to the page, and a count equal to the limit is accepted.
  // The excess pages are removed by NaTransacao, so this function should run inside it.
  if (corpo.contagem > forma.limite) throw LimiteExcedido{};
  // Handed over only on success; itens may be null when the caller has no use for the rows.
  if (itens) *itens = std::move(linhas);
  return tipoFrete;
}

// Runs compoe as one unit of work. A true result commits and a false one rolls back. paginasAntes
// is the number of finished pages in the document that must survive a failure.
void NaTransacao(db::Connection& conn, print::TRDprint& rd, const std::function<bool()>& compoe,
                 size_t paginasAntes) {
  // The pages of the invoices before this one are theirs: they were marked, so they go out.
  auto fechaAntes = [&] {
    if (!rd.Aberto()) return;
    rd.Descarta(paginasAntes);
    if (rd.Aberto()) rd.Fechar();
  };
  // When the caller already holds a transaction, nothing is committed or rolled back here: the
  // result of compoe is ignored and the outcome is left to that caller.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    const bool imprime = compoe();
    if (propria) {
      if (imprime)
        conn.Commit();
      else
        conn.Rollback();
    }
  } catch (const LimiteExcedido&) {
    // The rollback precedes the message, so no transaction of this function stays open while the
    // dialog waits for an answer.
    if (propria) conn.Rollback();
    fechaAntes();
    ui::MessageDlg(kMensagemLimite, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  } catch (...) {
    if (propria) conn.Rollback();
    fechaAntes();
    // Passes on whatever was thrown, including a cancel from the printer, so the caller's loop
    // stops too.
    throw;
  }
}

// Prints one invoice per page on a document that the caller opens and closes. The loop index
// serves as the count of earlier pages, so compoe must stay within a single page.
void PaginaPorNota(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                   const std::vector<Registro>& notas, TF_Nota_Faturada::Comando atualiza,
                   bool pulaMilhao,
                   const std::function<void(Registro& nota, double numero)>& compoe) {
  for (size_t k = 0; k < notas.size(); ++k) {
    // A copy, so columns that compoe defines on the record do not reach the caller's list.
    Registro n = notas[k];
    NaTransacao(
        conn, rd,
        [&] {
          if (form.controla_formulario == 0) {
            const double proxima = ProximaNota(conn, n.Valor("CODIGO_EMPRESA"));
            form.numero_nota_inicial = pulaMilhao ? PulaMilhao(proxima) : proxima;
          }
          const double numero = form.numero_nota_inicial;
          compoe(n, numero);
          // Skips the update in a preview, and the false result also undoes whatever was written
          // while numbering or composing.
          if (rd.OpcoesPreview.Preview) return false;
          Executa(conn, form, atualiza,
                  {{"NOTA", Variant(static_cast<int64_t>(numero))},
                   {"EMPRESA", n.Valor("CODIGO_EMPRESA")},
                   {"SEQUENCIAL_PEDIDO", n.Valor("SEQUENCIAL_PEDIDO")},
                   {"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")},
                   {"SERIE", n.Valor("SERIE_CATEGORIA")},
                   {"ESPECIE", n.Valor("ESPECIE_CATEGORIA")}});
          return true;
        },
        k);
    if (form.controla_formulario > 0 && !rd.OpcoesPreview.Preview) form.numero_nota_inicial += 1;
    if (k + 1 < notas.size()) rd.Novapagina();
  }
}

// Prints a single invoice as a document of its own, opening and closing it here. The order is
// fixed: titles are updated, the layout composes, and the invoice is updated last.
void NotaModelo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, Registro& nota,
                const std::function<void(double numero)>& compoe) {
  rd.Abrir();
  rd.Setup();
  // The preview's print button is disabled because a preview is rolled back; printing from it
  // would put a number on paper that the database does not hold.
  rd.OpcoesPreview.BotaoImprimir =
      rd.OpcoesPreview.Preview ? print::TBotaoPreview::Inativo : print::TBotaoPreview::Ativo;
  // A reprint prints the run's number on the sheet and writes nothing: the invoice, its titles
  // and the numbering stay as its first print left them.
  const bool primeira = nota.Texto("SITUACAO") != "I";
  NaTransacao(conn, rd, [&] {
    if (form.controla_formulario == 0)
      form.numero_nota_inicial = ProximaNota(conn, nota.Valor("CODIGO_EMPRESA"));
    const double numero = form.numero_nota_inicial;
    const Variant numeroFolha(static_cast<int64_t>(numero));
    // Comes before compoe, so titles read during the composition already have this update.
    if (primeira)
      Executa(conn, form, TF_Nota_Faturada::Comando::AtualizaTitulo,
              {{"NOTA", numeroFolha},
               {"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")},
               {"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")}});
    compoe(numero);
    // A reprint also returns false, which releases anything done while asking for the next number.
    if (rd.OpcoesPreview.Preview || !primeira) return false;
    Executa(conn, form, TF_Nota_Faturada::Comando::AtualizaNotaC,
            {{"NOTA", numeroFolha},
             {"EMPRESA", nota.Valor("CODIGO_EMPRESA")},
             {"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")},
             {"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")},
             {"SERIE", nota.Valor("SERIE_CATEGORIA")},
             {"ESPECIE", nota.Valor("ESPECIE_CATEGORIA")}});
    return true;
  });
  // Typed numbering advances only for a first print that was really made; a failure has already
  // left by exception.
  if (!rd.OpcoesPreview.Preview && primeira && form.controla_formulario > 0)
    form.numero_nota_inicial += 1;
  rd.Fechar();
}

}  // namespace kapro::prints::saida
