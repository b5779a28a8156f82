/*
 * Imports the freight platform's CT-e rows with no user present and holds the query that lists
 * them. LeLinhaMultiCTe reads one row into a TLinhaMultiCTe, which ImportaMultiCTe takes through
 * settings, parameters, XML checks, loading, mapping and saving. Its checks raise, and one outer
 * try turns what was raised into the row's CTE_LOG_ERROS text and a result of 0. The row's Tipo
 * picks the table for reading and logging and the category for the invoice, so it must travel
 * unchanged from the list to the import.
 */
#include "inbound/caixa/multicte.h"

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/importacao/importacao_xml.h"
#include "inbound/regra_imposto_entrada.h"

namespace kapro::entrada::caixa {

namespace {

// Only ASCII letters are folded and the whole text must match: "MultiCTe Complementar" gives true,
// while "MultiCTe" or any other text gives false and so leads to ITEM_MULTICTE.
bool Complementar(const std::string& tipo) {
  std::string t = tipo;
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t == "MULTICTE COMPLEMENTAR";
}

}  // namespace

// The halves of the UNION ALL match by position and take their column names from the first, so a
// column added to one must be added at the same place in the other. A null CTE_FINALIZADO counts
// as unfinished, and a bill without an emission date shows only when the date filter is off. The
// left joins keep bills that have no invoice yet. ORDER BY 2 sorts by the id column, and WHERE 1 =
// 1 lets a condition put at the FILTRO mark start with AND.
const char* const kSqlMultiCTE =
    "SELECT /* PRG# 1753 */ * FROM (SELECT 'MultiCTe' TIPO, I.ID_ITEM_MULTICTE, "
    "I.PROTOCOLO_INTEGRACAO, I.CTE_NUMERO, I.CTE_SERIE, I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO, "
    "CASE I.CTE_SITUACAO WHEN 'A' THEN 'Autorizada' WHEN 'C' THEN 'Cancelada' WHEN 'G' THEN "
    "'Denegada' WHEN 'D' THEN 'Digitação' WHEN 'P' THEN 'Processamento' WHEN 'R' THEN "
    "'Rejeitada' WHEN 'T' THEN 'Transmitida' WHEN 'V' THEN 'Validada' WHEN 'I' THEN "
    "'Incompleta' END DESCRICAO_CTE_SITUACAO, I.CTE_LOG_ERROS, N.SEQUENCIAL_NOTA_ENTRADA, "
    "N.SITUACAO SITUACAO_NOTA_ENTRADA, N.NOTA_ENTRADA DOCUMENTO_NOTA_ENTRADA, N.DATA_EMISSAO "
    "EMISSAO_NOTA_ENTRADA, N.SERIE SERIE_NOTA_ENTRADA FROM KAPRO_VEN.ITEM_MULTICTE I LEFT JOIN "
    "KAPRO_MAT.NOTA_ENTRADA N ON N.CHAVE_ACESSO_NFE = I.CTE_CHAVE_ACESSO WHERE "
    "NVL(I.CTE_FINALIZADO, 0) = 0 AND (:ELIMINAR_FILTRO_DATA = 1 OR TRUNC(I.CTE_DATA_EMISSAO) "
    "BETWEEN :DATA_INICIAL AND :DATA_FINAL) UNION ALL SELECT 'MultiCTe Complementar', "
    "C.ID_MULTICTE_COMPLEMENTAR, C.PROTOCOLO_INTEGRACAO, C.CTE_NUMERO, C.CTE_SERIE, "
    "C.CTE_CHAVE_ACESSO, C.CTE_DATA_EMISSAO, NULL, C.CTE_LOG_ERROS, N.SEQUENCIAL_NOTA_ENTRADA, "
    "N.SITUACAO, N.NOTA_ENTRADA, N.DATA_EMISSAO, N.SERIE FROM KAPRO_VEN.MULTICTE_COMPLEMENTAR C "
    "LEFT JOIN KAPRO_MAT.NOTA_ENTRADA N ON N.CHAVE_ACESSO_NFE = C.CTE_CHAVE_ACESSO WHERE "
    "NVL(C.CTE_FINALIZADO, 0) = 0 AND (:ELIMINAR_FILTRO_DATA = 1 OR TRUNC(C.CTE_DATA_EMISSAO) "
    "BETWEEN :DATA_INICIAL AND :DATA_FINAL)) LISTA WHERE 1 = 1 /*FILTRO*/ ORDER BY 2 DESC";

// The type and protocol are kept in the result as they were passed in, so that
// GravaLogErroMultiCTE later reaches the same row of the same table.
TLinhaMultiCTe LeLinhaMultiCTe(db::Connection& conn, const std::string& tipo,
                               const std::string& protocolo) {
  auto st = conn.Prepare(Complementar(tipo)
                             ? "SELECT CTE_CHAVE_ACESSO, CTE_DATA_EMISSAO, CTE_XML FROM "
                               "KAPRO_VEN.MULTICTE_COMPLEMENTAR WHERE PROTOCOLO_INTEGRACAO = :P"
                             : "SELECT CTE_CHAVE_ACESSO, CTE_DATA_EMISSAO, CTE_XML FROM "
                               "KAPRO_VEN.ITEM_MULTICTE WHERE PROTOCOLO_INTEGRACAO = :P");
  st->SetParam("P", Variant(protocolo));
  st->Execute();
  if (!st->Next()) throw Exception("Multi CTe " + protocolo + " não encontrado.");
  TLinhaMultiCTe l{tipo, protocolo, st->AsString(0), st->AsDateTime(1), st->AsString(2)};
  st->Close();
  return l;
}

// An empty message is stored as NULL, which is how ImportaMultiCTe wipes the error of an earlier
// attempt. Other texts go through Utf8Prefix with a limit of 4000.
void GravaLogErroMultiCTE(db::Connection& conn, const TLinhaMultiCTe& linha,
                          const std::string& mensagem) {
  conn.ExecSQL(
      Complementar(linha.Tipo)
          ? "UPDATE KAPRO_VEN.MULTICTE_COMPLEMENTAR SET CTE_LOG_ERROS = :M WHERE "
            "PROTOCOLO_INTEGRACAO = :P"
          : "UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_LOG_ERROS = :M WHERE "
            "PROTOCOLO_INTEGRACAO = :P",
      {mensagem.empty() ? Variant::Null() : Variant(std::string(Utf8Prefix(mensagem, 4000))),
       Variant(linha.ProtocoloIntegracao)});
}

const char* const kMsgNotaEntradaUnificadaDesligada =
    "É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro "
    "\"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!";

bool NotaEntradaUnificadaDesligada(db::Connection& conn) {
  return LeConfiguracao(conn, "ATIVA_NOTA_ENTRADA_UNIFICADA") == Variant(0);
}

// A result of 0 does not prove that no invoice was saved: when the closing check after Grava
// refuses, the invoice is already committed and the row still gets an error and a 0.
double ImportaMultiCTe(db::Connection& conn, double empresa, const TLinhaMultiCTe& linha,
                       TDateTime hoje) {
  // Runs outside the try, so a failure to clear the log reaches the caller instead of becoming a
  // 0.
  GravaLogErroMultiCTE(conn, linha, "");
  try {
    // The import works on the unified inbound invoice form, which this setting turns off.
    if (NotaEntradaUnificadaDesligada(conn)) throw Exception(kMsgNotaEntradaUnificadaDesligada);
    if (!usaImpostoEntradaAutomatico(conn))
      throw Exception(
          "É necessário ativar as Regras de Imposto Automático para realizar a importação do "
          "Multi Cte");
    // Both sides are cut to the day, so a bill issued at 08:00 on the activation day passes even
    // if the activation is stamped 14:00.
    if (DateOf(linha.Emissao) < DateOf(inicioImpostoEntradaAutomatico(conn).AsDateTime()))
      throw Exception(
          "Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático");
    // Parameters and account may belong to the company itself or to one that has it as a branch in
    // FILIAL. The columns are read by index below, so their order matters. With no row the numbers
    // stay 0 and the category check is the one that raises.
    auto st = conn.Prepare(
        "SELECT NVL(P.MULTICTE_CATEGORIA, 0) MULTICTE_CATEGORIA, NVL(P.MULTICTE_COMP_CATEGORIA, "
        "0) MULTICTE_COMP_CATEGORIA, NVL(P.MULTICTE_CONTA_CONTABIL, 0) MULTICTE_CONTA_CONTABIL, "
        "CC_MC.CONTA, NVL(P.MULTICTE_OBJETO_CUSTO, 0) MULTICTE_OBJETO_CUSTO, "
        "NVL(CC_MC.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO, CC_MC.DESCRICAO, OC_MC.DESCRICAO "
        "DESCRICAO_OBJETO FROM KAPRO_VEN.PARAMETROS P JOIN "
        "KAPRO_FIS.CONTA_CONTABIL CC_MC ON CC_MC.CONTA = P.MULTICTE_CONTA_CONTABIL LEFT JOIN "
        "KAPRO_GER.OBJETO_CUSTO OC_MC ON OC_MC.CODIGO_OBJETO_CUSTO = P.MULTICTE_OBJETO_CUSTO "
        "WHERE (P.CODIGO_EMPRESA = :E OR P.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM "
        "KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :E)) AND (CC_MC.CODIGO_EMPRESA = :E "
        "OR CC_MC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F WHERE "
        "F.CODIGO_EMPRESA_FILIAL = :E))");
    st->SetParam("E", Variant(empresa));
    st->Execute();
    double categoria = 0, conta = 0, objeto = 0, possuiCentro = 0, contaParametro = 0;
    std::string descricaoConta, descricaoObjeto;
    if (st->Next()) {
      // Column 1 is the category of complementary bills and column 0 that of the others.
      categoria = st->AsFloat(Complementar(linha.Tipo) ? 1 : 0);
      contaParametro = st->AsFloat(2);
      conta = st->AsFloat(3);
      objeto = st->AsFloat(4);
      possuiCentro = st->AsFloat(5);
      if (!st->Value(6).IsNullOrEmpty()) descricaoConta = st->AsString(6);
      if (!st->Value(7).IsNullOrEmpty()) descricaoObjeto = st->AsString(7);
    }
    st->Close();
    if (categoria == 0)
      throw Exception(
          "Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\r"
          "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\".");
    if (contaParametro == 0)
      throw Exception(
          "Não foi configurado uma \"Conta Contábil\" para a importação do Multi Cte!\rVerifique "
          "em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> "
          "\"Conta Contábil\".");
    // The cost object is required only by accounts that keep cost centres: flag 1 with object 0
    // raises, flag 0 with object 0 goes on.
    if (possuiCentro == 1 && objeto == 0)
      throw Exception(
          "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\rVerifique "
          "em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> "
          "\"Objeto de Custo\".");
    if (linha.Xml.empty())
      throw Exception("Erro ao importar XML do CTe: Chave de Acesso: " + linha.Chave +
                      " não encontrada!");
    importacao::TImportacao imp;
    imp.CodigoEmpresa = empresa;
    imp.nChaveAcesso = linha.Chave;
    imp.nEspecie = "CTE";
    imp.Xml = linha.Xml;
    // The inner try adds the access key to parsing errors and to the document type and version
    // refusals, so the logged text tells which CT-e failed.
    try {
      imp.Documento = importacao::LeDocumentoXml(linha.Xml);
      if (!imp.Documento.CTe)
        throw Exception(importacao::EhGTVe(linha.Xml) ? "Erro ao importar XML - Tipo GTVe!"
                                                      : "o documento não é um CT-e");
      if (imp.Documento.Versao != "3.00" && imp.Documento.Versao != "4.00")
        throw Exception(
            "Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe!");
    } catch (const Exception& e) {
      throw Exception("Erro ao importar XML: " + std::string(e.what()) +
                      " - Chave de Acesso: " + linha.Chave);
    }
    // The check above lets only 3.00 and 4.00 through, so this is true just for 4.00.
    imp.GeracaoAnterior = imp.Documento.Versao != "3.00";
    // The entry date is the bill's emission day; the current date goes only to Grava.
    imp.DataEmissao = imp.DataEntrada = DateOf(linha.Emissao);
    imp.Categoria = categoria;
    importacao::Carrega(conn, imp);
    importacao::MapeiaItens(conn, imp);
    // The current generation's save distributes the whole freight to the parameters' account.
    imp.ImportacaoAutomatica = true;
    imp.MultiCte_CONTA = conta;
    imp.MultiCte_OBJETO_CUSTO = objeto;
    imp.MultiCte_DESCR_CONTA_CONTABIL_MC = descricaoConta;
    imp.MultiCte_DESCR_OBJETO_CUSTO_MC = descricaoObjeto;
    const double nota = importacao::Grava(conn, imp, hoje);
    // The invoice is committed; a refused closing check fails the row all the same.
    if (!importacao::ConfereNotaImportada(conn, nota, ComponentesDaInstalacao()))
      throw Exception("Erro ao importar nota " + imp.Documento.NumeroNota +
                      " - Multi CTe importado com inconsistências");
    return nota;
  } catch (const importacao::FalhaRegraImposto& e) {
    // What the form would have warned of comes first, as its two dialogs would.
    GravaLogErroMultiCTE(conn, linha, e.Aviso.empty() ? e.what() : e.Aviso + "\r" + e.what());
    return 0;
  } catch (const std::exception& e) {
    // Also receives the refusals raised above, so their messages are what a reader of the list
    // sees.
    GravaLogErroMultiCTE(conn, linha, e.what());
    return 0;
  }
}

}  // namespace kapro::entrada::caixa
