/*
 * Gathers the shared steps of an invoice import: strict text parsing, null-tolerant row reading,
 * checks that refuse a document, and writes that remember the user's mappings for the next import.
 * Primeira turns a query's first row into a map by column name, and S and F read that map without
 * failing on nulls. Recusa stops a refused import by throwing, so a check that returns has passed.
 * The Aprende functions store the pairs that Para later looks up by category. No state is kept
 * between calls and no commit or rollback is issued here, so the caller's transaction decides what
 * stays.
 */
#include "inbound/importacao/sql_importacao.h"

#include <algorithm>
#include <charconv>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/nao_converte.h"
#include "framework/db/helpers.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/titulos_nota_entrada.h"
#include "platform/db/oracle_format.h"

namespace kapro::entrada::importacao::sql {

double Num(const std::string& texto) {
  if (texto.empty()) return 0;
  double v = 0;
  const auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  if (ec != std::errc() || p != texto.data() + texto.size()) throw NaoENumero(texto);
  return v;
}

double R2(double v) {
  return db::RoundHalfAway(v, 2);
}

// Spreads the header's discount, freight and other expenses over the lines, giving three vectors
// indexed like itens. An amount is spread only when no line carries its own value of that kind; a
// single nonzero line value switches the spreading off for that kind alone, so nothing is counted
// twice.
PartesCabecalho PartesDoCabecalho(const TDocumentoXml& d,
                                  const std::vector<TItemImportacao>& itens) {
  std::vector<double> valores;
  double soma = 0;
  for (const TItemImportacao& it : itens) {
    valores.push_back(it.ProdutoValor);
    soma += it.ProdutoValor;
  }
  // Takes a pointer to member so that one test serves discount, freight and expenses. It is also
  // true for an empty list, where the later loops and the soma test leave nothing to spread.
  auto semProprio = [&](double TItemImportacao::*proprio) {
    return std::none_of(itens.begin(), itens.end(),
                        [&](const TItemImportacao& l) { return l.*proprio != 0; });
  };
  // Starting from one zero per line lets the caller index the parts by line even when an amount is
  // not spread.
  const std::vector<double> zeros(itens.size(), 0.0);
  PartesCabecalho p{zeros, zeros, zeros};
  // The discount share is each line's own rounding, as the stock cost's routine takes it.
  const double produtos = Num(d.TotalProdutos);
  // The divisor is the document's own product total, not the sum of the lines, and a zero total
  // skips the division. Three lines of 10.00 under a total of 30.00 with a discount of 10.00 get
  // 3.33 each, 9.99 together.
  if (semProprio(&TItemImportacao::DescontoItem) && produtos != 0)
    for (size_t i = 0; i < itens.size(); ++i)
      p.Desconto[i] = R2(Num(d.Descontos) * itens[i].ProdutoValor / produtos);
  // The charges are read from the lines as they are: the last line takes the cents left.
  auto cobranca = [&](const std::string& cabecalho, double TItemImportacao::*proprio,
                      std::vector<double>& partes) {
    // Here the weights are the line values themselves, so their sum must not be zero. A zero or
    // empty header amount leaves the zeros in place.
    if (semProprio(proprio) && soma != 0 && Num(cabecalho) != 0)
      partes = fiscal::RateiaProporcional(Num(cabecalho), valores);
  };
  cobranca(d.ValorFrete, &TItemImportacao::ValorFrete, p.Frete);
  cobranca(d.DespesasAcessorias, &TItemImportacao::DespesasAcessorias, p.Despesas);
  return p;
}

// Removes each occurrence of parte, searching again from the start after an erase, so a match
// formed by the joined ends goes too: "NNFeFe" without "NFe" becomes "NFe" and then empty.
std::string Sem(std::string texto, const std::string& parte) {
  for (size_t p; (p = texto.find(parte)) != std::string::npos;) texto.erase(p, parte.size());
  return texto;
}

// Pads with zeros on the left up to three characters: "49" becomes "049" and empty text becomes
// "000". Longer text is returned unchanged.
std::string Tres(std::string texto) {
  while (texto.size() < 3) texto.insert(texto.begin(), '0');
  return texto;
}

std::string Digitos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

// Reads day, month and year by position from a ten-character text; the separators themselves are
// not checked. A wrong length or an impossible day such as 31/02 gives the default TDateTime,
// which ChecaDatas and NotaDoProdutor treat as not informed.
TDateTime DataTexto(const std::string& ddmmaaaa) {
  TDateTime d;
  if (ddmmaaaa.size() != 10 || !TryEncodeDate(std::atoi(ddmmaaaa.substr(6, 4).c_str()),
                                              std::atoi(ddmmaaaa.substr(3, 2).c_str()),
                                              std::atoi(ddmmaaaa.substr(0, 2).c_str()), d))
    return TDateTime();
  return d;
}

// Empty text is bound as NULL, so optional columns get one single form of "no value".
Variant Texto(const std::string& t) {
  return t.empty() ? Variant::Null() : Variant(t);
}
// For columns where 0 means not informed; a real zero cannot be stored through this.
Variant NumOuNulo(double v) {
  return v == 0 ? Variant::Null() : Variant(v);
}

// Values are bound by position. A name repeated in a statement is given once, at its first
// appearance, so the order of ps must follow the order in which the names first occur in the text.
// An empty map means that no row was found.
Linha Primeira(db::Connection& conn, std::string_view sql, const std::vector<Variant>& ps) {
  auto st = conn.Prepare(sql);
  for (size_t i = 0; i < ps.size(); ++i) st->SetParam(static_cast<int>(i), ps[i]);
  st->Execute();
  Linha r;
  // The column names become the map's keys, so an alias changed in a statement must change in the
  // S, F and at calls that read it.
  if (st->Next())
    for (int c = 0; c < st->ColumnCount(); ++c) r[st->ColumnAt(c).Name] = st->Value(c);
  st->Close();
  return r;
}

// A missing column, a null and an empty value all read as empty text, which also hides a mistyped
// column name. Use the map's at when null must stay null or a missing column must fail.
std::string S(const Linha& l, const char* c) {
  const auto it = l.find(c);
  return it == l.end() || it->second.IsNullOrEmpty() ? std::string() : it->second.AsString();
}
// Null and 0 look the same to the caller, which suits flags and codes where 0 means none.
double F(const Linha& l, const char* c) {
  const auto it = l.find(c);
  return it == l.end() || it->second.IsNullOrEmpty() ? 0 : it->second.AsFloat();
}

void ChecaChaveNaoImportada(db::Connection& conn, double empresa, const std::string& chaveXml) {
  // The document's key may carry the "NFe" mark, while the lookup compares the bare key, so the
  // mark is removed first. The message shows the bare key as well.
  const std::string chave = Sem(chaveXml, "NFe");
  const Linha ja = Primeira(conn,
                            "SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                            "CODIGO_EMPRESA = :E AND CHAVE_ACESSO_NFE = :K",
                            {Variant(empresa), Variant(chave)});
  if (!ja.empty())
    Recusa(
        "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\r"
        "Documento: " +
        S(ja, "NOTA_ENTRADA") +
        "\rData de Entrada: " + FormatDateTime("dd/mm/yyyy", ja.at("DATA_ENTRADA").AsDateTime()) +
        "\rChave de Acesso: " + chave);
}

// Runs grava only when the company has no invoice with this key. The check alone cannot exclude
// another session storing the same key before grava does, so the unique key in the database has
// the last word and its error is turned into the same readable refusal.
double GravaNotaUnica(db::Connection& conn, double empresa, const std::string& chaveXml,
                      const std::function<double()>& grava) {
  ChecaChaveNaoImportada(conn, empresa, chaveXml);
  try {
    return grava();
  } catch (const EDatabaseError& e) {
    // Other database errors, including those of other unique keys, go up unchanged.
    if (db::UniqueKey(e) != "KAPRO_MAT.UX_NOTA_ENTRADA_CHAVE") throw;
    // This second lookup normally finds the competing invoice and throws the friendly message. If
    // it finds none for this company, the rethrow below keeps the database error from being lost.
    ChecaChaveNaoImportada(conn, empresa, chaveXml);
    throw;
  }
}

// Reads the carrier's instalment plan for the category. Parcelas is filled only when Automatico is
// true, which takes a freight category, a rule set on the carrier and the configuration switch
// together. An unknown carrier returns the defaults.
TPlanoTransportador PlanoTransportador(db::Connection& conn, double entidade, double categoria) {
  TPlanoTransportador p;
  // The LEFT JOIN keeps the carrier's name and criterion available even when the category is not
  // found; its FRETE then counts as 0 and the plan is not automatic.
  const Linha t = Primeira(
      conn,
      "SELECT T.RAZAO_SOCIAL, T.ID_TRANSP_PARAMETROS_REGRAS, NVL(T.CRITERIO_APROVACAO_PARCELAS, "
      "'T') CRITERIO, CASE WHEN NVL(C.FRETE, 0) = 1 AND NVL(T.ID_TRANSP_PARAMETROS_REGRAS, 0) > 0 "
      "AND (SELECT NVL(MAX(K.UTILIZA_FECHAMENTO_FIN_FRETE), 0) FROM KAPRO.CONFIG_KAPRO K) = 1 "
      "THEN 1 ELSE 0 END AUTOMATICO FROM KAPRO_VEN.TRANSPORTADORA T LEFT JOIN "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = :CAT WHERE "
      "T.ID_ENTIDADE = :E",
      {Variant(categoria), Variant(entidade)});
  if (t.empty()) return p;
  p.RazaoSocial = S(t, "RAZAO_SOCIAL");
  p.Criterio = S(t, "CRITERIO");
  p.Automatico = F(t, "AUTOMATICO") == 1;
  if (!p.Automatico) return p;
  // ORDER BY NUMERO matters beyond display: ParcelasDoPlano takes the last entry's number as the
  // highest one.
  auto st = conn.Prepare(
      "SELECT NUMERO, PERCENTUAL, NVL(DIAS_VENCIMENTO, 0) DIAS FROM "
      "KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS WHERE ID_TRANSP_PARAMETROS_REGRAS = :R ORDER BY "
      "NUMERO");
  st->SetParam(0, t.at("ID_TRANSP_PARAMETROS_REGRAS"));
  st->Execute();
  while (st->Next())
    p.Parcelas.push_back(
        {static_cast<int>(st->AsFloat(0)), st->AsFloat(1), static_cast<int>(st->AsFloat(2))});
  st->Close();
  return p;
}

// Turns the plan's percentages into amounts for the given total, rounded to two places. A plan
// without instalments gives an empty list, so a carrier that is not automatic needs no special
// case.
std::vector<TParcelaCalculada> ParcelasDoPlano(const TPlanoTransportador& plano, double total,
                                               bool aprovacaoPeloCriterio) {
  std::vector<TParcelaCalculada> r;
  if (plano.Parcelas.empty()) return r;
  const int ultima = plano.Parcelas.back().Numero;
  std::vector<double> percentuais;
  for (const TParcelaPlano& p : plano.Parcelas) percentuais.push_back(p.Percentual);
  const std::vector<double> valores =
      ValoresParcelas(percentuais, total, [](double v) { return db::RoundHalfAway(v, 2); });
  for (size_t i = 0; i < plano.Parcelas.size(); ++i) {
    const TParcelaPlano& p = plano.Parcelas[i];
    // Only instalment 1 of a plan with more than one can be marked for approval. With instalments
    // 1 and 2 and criterion "T", the first is marked when aprovacaoPeloCriterio is false and none
    // when it is true; criterion "S" marks it either way.
    const bool aprova =
        p.Numero == 1 && ultima > 1 && (!aprovacaoPeloCriterio || plano.Criterio == "S");
    // Instalments that come out at zero or below are left out, so the result may be shorter than
    // the plan.
    if (valores[i] > 0) r.push_back({valores[i], p.Dias, aprova ? 1 : 0});
  }
  return r;
}

// Only the exact texts "06", "28" and "29" lead to a lookup; "6" would not match. For other
// models, or a company without parameters, the default TLigacao is returned.
TLigacao LigacaoDoModelo(db::Connection& conn, const std::string& modelo, double empresa) {
  TLigacao l;
  if (modelo != "06" && modelo != "28" && modelo != "29") return l;
  const Linha p = Primeira(conn,
                           "SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO FROM "
                           "KAPRO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E",
                           {Variant(empresa)});
  if (p.empty()) return l;
  // Taken with at and not through F, so a null parameter stays null instead of becoming 0.
  l.Tipo = p.at("CODIGO_TIPO_LIGACAO");
  l.Grupo = p.at("CODIGO_GRUPO_TENSAO");
  return l;
}

// Prefers the registered document model. Failing that, it returns the category's model code with a
// null id, and empty text for the code when the category is missing too, since S accepts an empty
// map.
TModeloImportado ModeloImportado(db::Connection& conn, const std::string& modelo,
                                 double categoria) {
  const Linha m = Primeira(conn,
                           "SELECT ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO FROM "
                           "KAPRO_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO_MODELO = :C",
                           {Variant(modelo)});
  if (!m.empty()) return {m.at("ID_MODELO_DOCUMENTO_EFD"), S(m, "CODIGO_MODELO")};
  const Linha c = Primeira(conn,
                           "SELECT CODIGO_MODELO_DOCUMENTO FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA "
                           "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                           {Variant(categoria)});
  return {Variant::Null(), S(c, "CODIGO_MODELO_DOCUMENTO")};
}

// An unknown category gives an empty map, which F reads as 0 for each flag, the same as a flag
// switched off. Columns without NVL keep their null for callers that must tell it apart.
Linha Categoria(db::Connection& conn, double categoria) {
  return Primeira(conn,
                  "SELECT NVL(DEVOLUCAO, 0) DEVOLUCAO, NVL(NOTA_COMPLEMENTO, 0) "
                  "NOTA_COMPLEMENTO, NVL(RELACIONAR_DOCUMENTOS, 0) RELACIONAR_DOCUMENTOS, "
                  "NVL(OBRIGATORIO_ORDEM_COMPRA, 0) OBRIGATORIO_ORDEM_COMPRA, "
                  "SEQUENCIAL_ESPECIE_TITULO, NVL(FRETE, 0) FRETE, EMPENHO_FRETE, "
                  "OBJETO_CUSTO_FRETE, NVL(OBTER_CONTA_DOC_REFERENCIADO, 0) "
                  "OBTER_CONTA_DOC_REFERENCIADO, NVL(SERVICOS, 0) SERVICOS, "
                  "ID_MODALIDADE_TRANSPORTE, NVL(IMPRIME_NOTA_DEVOLUCAO, 0) "
                  "IMPRIME_NOTA_DEVOLUCAO FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
                  "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                  {Variant(categoria)});
}

// Looks up one PARA value with one of the kPara statements below, which all expect the category
// first and the DE code second. Empty text means that no mapping is known.
std::string Para(db::Connection& conn, const char* sql, double categoria, const std::string& de) {
  const Variant v = conn.SelectValue(sql, {Variant(categoria), Variant(de)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

const char* const kParaCfop =
    "SELECT CODIGO_NATUREZA_OPERACAO_PARA FROM KAPRO_MAT.DEPARA_NATUREZA_OPERACAO WHERE "
    "SEQUENCIAL_CATEGORIA_ENTRADA = :C AND CODIGO_NATUREZA_OPERACAO_DE = :D";
const char* const kParaIcms =
    "SELECT CODIGO_ST_PARA FROM KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA WHERE "
    "SEQUENCIAL_CATEGORIA_ENTRADA = :C AND CODIGO_ST_DE = :D";
// Both sides are padded to three digits, so a document's "49" finds a mapping stored as "049".
const char* const kParaIpi =
    "SELECT CODIGO_SITUACAO_IPI_PARA FROM KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI WHERE "
    "SEQUENCIAL_CATEGORIA_ENTRADA = :C AND LPAD(CODIGO_SITUACAO_IPI_DE, 3, '0') = LPAD(:D, 3, "
    "'0')";
const char* const kParaPisCofins =
    "SELECT CODIGO_ST_PIS_COFINS_PARA FROM KAPRO_MAT.DEPARA_ST_PIS_COFINS WHERE "
    "SEQUENCIAL_CATEGORIA_ENTRADA = :C AND CODIGO_ST_PIS_COFINS_DE = :D";

std::string SituacaoIpi(db::Connection& conn, const std::string& codigo) {
  if (codigo.empty()) return codigo;
  // MIN returns one value even when several rows match after padding, and null when none does; the
  // code then comes back as it was given.
  const Variant v = conn.SelectValue(
      "SELECT MIN(CODIGO_SITUACAO_IPI) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE "
      "LPAD(CODIGO_SITUACAO_IPI, 3, '0') = LPAD(:C, 3, '0') AND OPERACAO = 'E'",
      {Variant(codigo)});
  return v.IsNullOrEmpty() ? codigo : v.AsString();
}

// Only builds the text, naming the item and both places where the material can be supplied;
// refusing the import is left to the caller.
std::string ProdutoSemPara(const TItemImportacao& linha) {
  return "Existe campo Para do produto que deve ser informado: item " +
         std::to_string(linha.id_item) + ", código " + linha.ProdutoDe + " - " +
         linha.ProdutoDescricao +
         ". Informe o material na coluna Para da importação, ou ligue o código do fornecedor ao "
         "material no Cadastro de Materiais (Material x Fornecedor).";
}

std::string IpiSemPara(const TItemImportacao& linha) {
  return "Existe campo Para do IPI que deve ser informado: item " + std::to_string(linha.id_item) +
         ", situação " + linha.IpiDe +
         ". Informe a situação na coluna Para da importação, ou no DE-PARA de situação do IPI da "
         "categoria de entrada.";
}

// Makes sure that no item of the document got lost on the way to the import lines. For a CTe it is
// enough that lines exist; otherwise each XML item needs a line with its number. Lines without a
// matching XML item are not reported.
void ChecaItensDoDocumento(const TDocumentoXml& d, const std::vector<TItemImportacao>& linhas) {
  if (d.CTe) {
    if (linhas.empty()) Recusa("Operação não realizada! O documento não possui itens.");
    return;
  }
  if (d.Itens.empty()) Recusa("Operação não realizada! O documento não possui itens.");
  std::string faltam;
  size_t quantos = 0;
  for (const TItemXml& x : d.Itens) {
    // Matching goes by item number and not by count, so two lines for one item cannot hide another
    // that is missing. With items 1, 2 and 3 and lines for 1 and 3, the message says 3 items, 2
    // kept, and lists item 2.
    const bool mantido = std::any_of(linhas.begin(), linhas.end(), [&](const TItemImportacao& it) {
      return it.id_item == x.nItem;
    });
    if (mantido) continue;
    ++quantos;
    faltam += "\r Item " + std::to_string(x.nItem) + ": " + x.cProd + " - " + x.xProd;
  }
  if (quantos == 0) return;
  Recusa("Operação não realizada! O documento tem " + std::to_string(d.Itens.size()) +
         " itens e a importação manteve " + std::to_string(d.Itens.size() - quantos) +
         ". Itens não mapeados:" + faltam);
}

// Being noreturn, it lets callers go on after a failed check without a return or else.
[[noreturn]] void Recusa(const std::string& texto) {
  throw Exception(texto);
}

// The first failing rule throws, so the order decides which message is seen. prefixo goes in front
// of each text to let the caller say which document is meant.
void ChecaDatas(TDateTime entrada, TDateTime emissao, TDateTime hoje, const std::string& prefixo) {
  if (entrada == TDateTime())
    Recusa(prefixo + "Operação não realizada! Data Entrada deve ser informada");
  // DateOf drops the time, so an entry dated today at 18:00 passes even when hoje reads 09:00.
  if (DateOf(entrada) > DateOf(hoje))
    Recusa(prefixo + "Operação não realizada! Data Entrada não pode ser superior a data atual.");
  if (emissao == TDateTime() || DateOf(emissao) > DateOf(hoje))
    Recusa(prefixo +
           "Operação não realizada! Data Emissão não pode ser superior a data atual ou Data "
           "Emissão não informada.");
}

// Returns the number of rows changed, which the learning code uses to choose between update and
// insert.
int64_t Exec(db::Connection& conn, std::string_view sql, const std::vector<Variant>& ps) {
  return conn.ExecSQL(sql, ps);
}

namespace {

// One DE-PARA row of a category: the PARA replaced when the DE is known, else inserted.
void Aprende(db::Connection& conn, const std::string& tabela, const std::string& id,
             const std::string& sequencia, const std::string& de, const std::string& para,
             double categoria, const std::string& valorDe, const std::string& valorPara) {
  // Table and column names cannot be bound, so they are joined into the text and must be the fixed
  // names passed by the code; the values are bound. The sequence is drawn only when the update
  // touched no row.
  const int64_t n = Exec(conn,
                         "UPDATE " + tabela + " SET " + para + " = :P WHERE " + de +
                             " = :D AND SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                         {Texto(valorPara), Variant(valorDe), Variant(categoria)});
  if (n > 0) return;
  Exec(conn,
       "INSERT INTO " + tabela + " (" + id + ", SEQUENCIAL_CATEGORIA_ENTRADA, " + de + ", " + para +
           ") VALUES (:I, :C, :D, :P)",
       {Variant(ProximoSequencial(conn, sequencia)), Variant(categoria), Variant(valorDe),
        Texto(valorPara)});
}

}  // namespace

// Stores what this import used: unit factors per material, and the CFOP, ICMS, IPI and PIS/COFINS
// mappings per category. Lines are taken in order, so when two share a DE code the later one's
// PARA remains.
void AprendeConversoesEDePara(db::Connection& conn, double categoria,
                              const std::vector<TItemImportacao>& itens) {
  for (const TItemImportacao& it : itens) {
    const std::string unidade = MaiusculasAscii(it.UnidadeMedida);
    if (!unidade.empty() && it.ProdutoPara != 0) {
      // The default unit's factor is left alone. Zero changed rows therefore means either no row
      // or a default one, and the NOT EXISTS in the insert tells them apart: a default row stays
      // as it is and no second row is added.
      const int64_t n =
          Exec(conn,
               "UPDATE KAPRO_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = :F WHERE "
               "CODIGO_MATERIAL = :M AND UNIDADE_MEDIDA_CONVERSAO = :U AND "
               "NVL(UNIDADE_DEFAULT, 0) <> 1",
               {Variant(it.FatorConversao), Variant(it.ProdutoPara), Variant(unidade)});
      if (n == 0)
        Exec(conn,
             "INSERT INTO KAPRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
             "FATOR_CONVERSAO, UNIDADE_DEFAULT) SELECT :M, :U, :F, 0 FROM DUAL WHERE NOT EXISTS "
             "(SELECT 1 FROM KAPRO_MAT.CONVERSAO_UNIDADE X WHERE X.CODIGO_MATERIAL = :M AND "
             "X.UNIDADE_MEDIDA_CONVERSAO = :U)",
             {Variant(it.ProdutoPara), Variant(unidade), Variant(it.FatorConversao)});
    }
    // A grouped line has taught its unit factor above but leaves the category's mappings
    // untouched.
    if (it.AgruparMaterial) continue;
    Aprende(conn, "KAPRO_MAT.DEPARA_NATUREZA_OPERACAO", "ID_DEPARA_NATUREZA_OPERACAO",
            "KAPRO_MAT.SQ_DEPARA_NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO_DE",
            "CODIGO_NATUREZA_OPERACAO_PARA", categoria, it.CfopDe, it.CfopPara);
    // An empty DE code is learned under a fixed one, "000" here and "049" for the IPI below, so
    // the row has a code to be found by.
    Aprende(conn, "KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA", "ID_DEPARA_ST",
            "KAPRO_MAT.SQ_DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_DE", "CODIGO_ST_PARA", categoria,
            it.IcmsDe.empty() ? "000" : it.IcmsDe, it.IcmsPara);
    Aprende(conn, "KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI", "ID_DEPARA_ST_IPI",
            "KAPRO_MAT.SQ_DEPARA_ST_IPI", "CODIGO_SITUACAO_IPI_DE", "CODIGO_SITUACAO_IPI_PARA",
            categoria, it.IpiDe.empty() ? "049" : Tres(it.IpiDe), Tres(it.IpiPara));
    if (!it.CofinsDe.empty())
      Aprende(conn, "KAPRO_MAT.DEPARA_ST_PIS_COFINS", "ID_DEPARA_ST_PIS_COFINS",
              "KAPRO_MAT.SQ_DEPARA_ST_PIS_COFINS", "CODIGO_ST_PIS_COFINS_DE",
              "CODIGO_ST_PIS_COFINS_PARA", categoria, it.CofinsDe, it.CofinsPara);
  }
}

// Resolves the entity to a supplier for a normal entry or to a customer for a return, and fills
// only that side of TParte. The activity check comes last and applies to both; fimInativa is added
// to its message alone.
TParte ParteDaEntidade(db::Connection& conn, double entidade, bool devolucao,
                       const std::string& prefixo, const std::string& fimInativa) {
  TParte parte;
  if (!devolucao) {
    const Variant f = conn.SelectValue(
        "SELECT CODIGO_FORNECEDOR FROM KAPRO_MAT.FORNECEDOR WHERE ID_ENTIDADE = :E",
        {Variant(entidade)});
    if (f.IsNullOrEmpty())
      Recusa(prefixo +
             "Atenção! Para notas de entrada a entidade cadastrada deve ser um Fornecedor.");
    parte.Fornecedor = f.AsFloat();
  } else {
    const Variant c = conn.SelectValue(
        "SELECT CODIGO_CLIENTE FROM KAPRO_FIN.CLIENTE WHERE ID_ENTIDADE = :E", {Variant(entidade)});
    if (c.IsNullOrEmpty())
      Recusa(prefixo +
             "Atenção! Para notas de devolução a entidade cadastrada deve ser um Cliente.");
    parte.Cliente = c.AsFloat();
  }
  if (EntidadeAtiva(conn, entidade) == 0)
    Recusa(prefixo +
           "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
           "Entidades!" +
           fimInativa);
  return parte;
}

// The warehouse must be linked to the material in ESTOQUE, and the unit must exist. The second
// failure has its own exception type, so a caller can tell it from the refusal thrown for the
// warehouse.
void ChecaAlmoxarifadoEUnidade(db::Connection& conn, double material, double almoxarifado,
                               const std::string& unidade) {
  if (conn.SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = :A "
                       "AND CODIGO_MATERIAL = :M",
                       {Variant(almoxarifado), Variant(material)})
          .AsInteger() == 0)
    Recusa("ATENÇÃO: O almoxarifado " + FormatFloat("0", almoxarifado) +
           " não está permitido para o material/produto " + FormatFloat("0", material) +
           "!\r\nVerifique no Cadastro de Materiais, aba Estoque, os almoxarifados permitidos.");
  if (conn.SelectValue(
              "SELECT COUNT(*) FROM KAPRO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :U",
              {Variant(unidade)})
          .AsInteger() == 0)
    throw UnidadeInexistente();
}

// Remembers the supplier's own code for a material. When several links exist, the one with the
// lowest sequence is the one compared and updated.
void AprendeCodigoFornecedor(db::Connection& conn, double fornecedor, double material,
                             const std::string& descricao, const std::string& codigo) {
  const Linha link = Primeira(conn,
                              "SELECT SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR "
                              "FROM KAPRO_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = :M AND "
                              "CODIGO_FORNECEDOR = :F ORDER BY 1",
                              {Variant(material), Variant(fornecedor)});
  if (link.empty()) {
    // Selecting from MATERIAL supplies the unit of measure and inserts nothing when the material
    // does not exist.
    Exec(conn,
         "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
         "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
         "CODIGO_MATERIAL_FORNECEDOR) SELECT :S, :F, M.CODIGO_MATERIAL, :D, M.UNIDADE, :C FROM "
         "KAPRO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :M",
         {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_MATERIAL_FORNECEDOR")), Variant(fornecedor),
          Texto(descricao), Texto(codigo), Variant(material)});
    return;
  }
  if (S(link, "CODIGO_MATERIAL_FORNECEDOR") == codigo) return;
  // The NOT EXISTS avoids giving two links the same code. With link 10 holding A and link 12
  // holding B, importing B reads link 10, sees a difference, and changes nothing because 12
  // already has it.
  Exec(conn,
       "UPDATE KAPRO_MAT.MATERIAL_FORNECEDOR SET CODIGO_MATERIAL_FORNECEDOR = :C WHERE "
       "SEQUENCIAL_MATERIAL_FORNECEDOR = :S AND NOT EXISTS (SELECT 1 FROM "
       "KAPRO_MAT.MATERIAL_FORNECEDOR X WHERE X.CODIGO_MATERIAL = :M AND X.CODIGO_FORNECEDOR = :F "
       "AND X.CODIGO_MATERIAL_FORNECEDOR = :C)",
       {Texto(codigo), link.at("SEQUENCIAL_MATERIAL_FORNECEDOR"), Variant(material),
        Variant(fornecedor)});
}

// Splits at the first slash: "24/15" gives "24" and "15", both still text. Without a slash it
// returns false and leaves the outputs untouched.
bool AnoNumeroOrdem(const std::string& ordem, Variant& ano, Variant& numero) {
  const size_t barra = ordem.find('/');
  if (barra == std::string::npos) return false;
  ano = Variant(ordem.substr(0, barra));
  numero = Variant(ordem.substr(barra + 1));
  return true;
}

// Records the purchase orders that the invoice delivers. Texts without a slash and orders not
// found are skipped without an error. Date and total are copied from the order, so the row keeps
// the values of this moment.
void GravaOrdensCompraEntregues(db::Connection& conn, const std::vector<std::string>& ordens,
                                double nota) {
  for (const std::string& oc : ordens) {
    Variant ano, numero;
    if (!AnoNumeroOrdem(oc, ano, numero)) continue;
    const Linha o = Primeira(conn,
                             "SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, DATA_EMISSAO, "
                             "VALOR_TOTAL FROM KAPRO_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A "
                             "AND NUMERO_ORDEM_COMPRA = :N",
                             {ano, numero});
    if (o.empty()) continue;
    Exec(conn,
         "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
         "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, DATA_EMISSAO, "
         "VALOR_ORDEM) VALUES (:I, :N, :A, :O, :D, :V)",
         {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_ORDEM_COMPRA_ENTREGUE")), Variant(nota),
          o.at("ANO_ORDEM_COMPRA"), o.at("NUMERO_ORDEM_COMPRA"), o.at("DATA_EMISSAO"),
          o.at("VALOR_TOTAL")});
  }
}

std::string EspecieNotaPapel(const std::string& modelo) {
  return modelo == "1" || modelo == "01" ? "NF" : modelo == "4" || modelo == "04" ? "NFP" : "";
}

// Finds the producer's paper invoice that has no access key, by day, kind, number and series. The
// highest id is returned, or null when nothing matches.
Variant NotaDoProdutor(db::Connection& conn, const std::string& nota, const std::string& especie,
                       const std::string& serie, const std::string& valor, TDateTime dia) {
  const std::string numero = Digitos(nota);
  // A number with anything but digits is not searched: "12-A" reduces to "12", which differs from
  // the input. The comparison in the statement is numeric, so "00012" finds invoice 12.
  if (numero.empty() || numero != nota || dia == TDateTime()) return Variant::Null();
  std::string sql =
      "SELECT MAX(ID_NOTA_FISCAL_PRODUTOR) FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR WHERE "
      "TRUNC(DATA_EMISSAO) = :D AND ESPECIE = :E AND NUMERO_NOTA_FISCAL_PRODUTOR = :N AND "
      "NVL(SERIE, ' ') = NVL(:S, ' ') AND (CHAVE_ACESSO IS NULL OR CHAVE_ACESSO = '')";
  std::vector<Variant> ps{Variant(dia), Variant(especie), Variant(Num(numero)), Texto(serie)};
  // The total narrows the search only when it is informed. Its condition is added at the end so
  // that its value stays last in the list, as binding goes by position.
  if (!valor.empty() && valor != "0") {
    sql += " AND VALOR_TOTAL = :V";
    ps.push_back(Variant(Num(valor)));
  }
  return conn.SelectValue(sql, ps);
}

// Acts only on invoices that already have rows in ORDEM_COMPRA_ENTREGUE, so
// GravaOrdensCompraEntregues must run first.
void RecebeOrdensCompra(db::Connection& conn, double nota, TDateTime entrada) {
  if (conn.SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = :N",
                       {Variant(nota)})
          .AsInteger() == 0)
    return;
  const Variant inicio =
      conn.SelectValue("SELECT MAX(INICIO_BAIXA_OC_FECHAMENTO) FROM KAPRO.CONFIG_KAPRO");
  // From the configured start date on, the orders are not updated here. With a start on the 10th,
  // an entry on the 9th calls the package and one on the 10th does not; without a date the package
  // is called.
  if (!inicio.IsNullOrEmpty() && !(entrada < inicio.AsDateTime())) return;
  Exec(conn, "BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.ATUALIZAORDEMCOMPRA(:N); END;", {Variant(nota)});
}

// USER is the Oracle session's user, so the answer depends on who opened the connection. MAX gives
// null when that user has no row for the company.
Variant EmpresaLocalCobranca(db::Connection& conn, double empresa) {
  return conn.SelectValue(
      "SELECT MAX(CODIGO_EMPRESA_LOCAL) FROM KAPRO_FIN.PARAMETRO_LOCAL_COBRANCA WHERE "
      "UPPER(USUARIO) = UPPER(TRIM(USER)) AND CODIGO_EMPRESA = :E",
      {Variant(empresa)});
}

// Keeps the first parameter learned for a category and service description; a later import returns
// false and changes nothing. The item must already be stored, because its material, unit and tax
// data are copied from ITEM_ENTRADA.
bool AprendeParametroCte(db::Connection& conn, double categoria, const std::string& descricao,
                         double item) {
  const std::string servico = MaiusculasAscii(descricao);
  if (conn.SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE WHERE "
                       "SEQUENCIAL_CATEGORIA_ENTRADA = :C AND UPPER(MATERIAL_DESCRICAO_DE) = :D",
                       {Variant(categoria), Variant(servico)})
          .AsInteger() != 0)
    return false;
  Exec(conn,
       "INSERT INTO KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
       "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, "
       "CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
       "ALIQUOTA_COFINS) SELECT :ID, :C, :D, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, "
       "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_ICMS_NFE, SITUACAO_TRIBUTARIA_IPI, ALIQUOTA_IPI_NFE, "
       "SITUACAO_TRIBUTARIA_PIS, ALIQUOTA_PIS, ALIQUOTA_COFINS FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
       "SEQUENCIAL_ITEM_ENTRADA = :I",
       {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_PARAMETRO_IMPORT_XML_CTE")),
        Variant(categoria), Variant(servico), Variant(item)});
  return true;
}

// The statement passed in takes the code as its only parameter. A code without an answer counts as
// taxed; otherwise only the value 1 does.
bool Tributado(db::Connection& conn, const std::string& sql, const std::string& codigo) {
  const Variant v = conn.SelectValue(sql, {Variant(codigo)});
  return v.IsNullOrEmpty() || v.AsInteger() == 1;
}

}  // namespace kapro::entrada::importacao::sql
