/*
 * Supplies the two queries of the local XML export and writes the picked documents to disk.
 * kSqlEmpresasExportacao feeds the company choice and kSqlNotasExportacao the invoices to pick;
 * the picked ones reach ExportaXmlPasta as TXmlNota records, where ChaveDeArquivo checks each key
 * before it becomes part of a path. The functions work on the file system alone and open no
 * connection.
 */
#include "inbound/caixa/exporta_xml.h"

#include <filesystem>
#include <fstream>

#include "core/exceptions.h"
#include "core/format.h"
#include "inbound/importacao/sql_importacao.h"
#include "inbound/nota_entrada.h"

namespace kapro::entrada::caixa {

// The '09' mask pads the code to two digits, so ordering by the name also puts '(02) ' before
// '(10) '. Row 0 carries neither base folder nor CNPJ.
const char* const kSqlEmpresasExportacao =
    "SELECT CODIGO_EMPRESA, NOME, CAMINHO_BASE, CGC FROM (SELECT /* PRG# 1753 */ "
    "E.CODIGO_EMPRESA, '(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || ') ' || E.RAZAO_SOCIAL "
    "NOME, PL.CAMINHO_BASE, E.CGC FROM KAPRO_FIS.EMPRESA E LEFT JOIN KAPRO_FIS.PARAMETRO_LIVROS "
    "PL ON PL.CODIGO_EMPRESA = E.CODIGO_EMPRESA WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA "
    "FROM KAPRO.EMPRESAS_PERMITIDAS) UNION ALL SELECT 0, '<Todas>', NULL, NULL FROM DUAL) ORDER "
    "BY 2";

// The inner join to MDE_XMLNFE drops invoices without a stored document, while the outer joins
// keep a row whose category, supplier or own NF-e is missing. DATA_BAIXA_DIVERGENCIA is tested
// first, so a settled invoice still in situation 'D' shows FECHADA. With company 0 the first
// condition lets each company through and EMPRESAS_PERMITIDAS still limits the list.
const std::string kSqlNotasExportacao =
    std::string(
        "SELECT /* PRG# 1753 */ 0 CHECK_, N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_EMPRESA, "
        "NVL(N.CODIGO_MODELO_DOCUMENTO, T.CODIGO_MODELO_DOCUMENTO) CODIGO_MODELO_DOC, N.ESPECIE, "
        "N.SERIE, N.NOTA_ENTRADA, N.SITUACAO, "
        "CASE WHEN N.DATA_BAIXA_DIVERGENCIA IS NOT NULL THEN 'FECHADA' "
        "WHEN N.SITUACAO = 'A' THEN 'ABERTA' WHEN N.SITUACAO = 'C' THEN 'CANCELADA' "
        "WHEN N.SITUACAO = 'R' THEN 'DENEGADA' WHEN N.SITUACAO = 'D' THEN 'DIVERGÊNCIAS' "
        "WHEN N.SITUACAO = 'V' THEN 'ADVERTÊNCIAS' WHEN N.SITUACAO = 'O' THEN 'AG. ANÁLISE' "
        "WHEN N.SITUACAO = 'L' THEN 'ANALISADO' ELSE 'FECHADA' END DESCRICAO_SITUACAO, "
        // The issue mode of the company's own NF-e of the invoice, as the list shows it.
        "CASE WHEN NFE.EMITENTE = 0 THEN KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(NVL(NFE.FORMA_EMISSAO, "
        "1)) END DESCRICAO_FORMA_EMISSAO, "
        "SUBSTR(T.DESCRICAO, 1, 40) NOME_CATEGORIA, N.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, "
        "F.CGC CGC_FORNECEDOR, N.DATA_EMISSAO, N.DATA_ENTRADA, N.VALOR_TOTAL, N.CHAVE_ACESSO_NFE, "
        "CASE WHEN NVL(N.IMPORTADA, 0) = 1 THEN 'Sim' ELSE 'Não' END IMPORTADA_D, "
        "N.DATA_CRIACAO CRIACAO, "
        "(SELECT H.EVENTO FROM KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.CHAVE_ACESSO = X.CHAVE AND "
        "H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO) FROM "
        "KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO = X.CHAVE)) MDE, (SELECT ") +
    kSqlDescricaoEvento +
    " FROM KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.CHAVE_ACESSO = X.CHAVE AND "
    "H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO) FROM "
    "KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO = X.CHAVE)) ULTIMO_EVENTO, "
    "X.ARQUIVO_XML DOWNLOAD, X.CHAVE "
    "FROM KAPRO_MAT.NOTA_ENTRADA N "
    "JOIN KAPRO_FIS.MDE_XMLNFE X ON X.CHAVE = N.CHAVE_ACESSO_NFE "
    "LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "N.SEQUENCIAL_CATEGORIA_ENTRADA "
    "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
    "LEFT JOIN KAPRO_NFE.NOTA_FISCAL NFE ON NFE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "WHERE (N.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0) "
    "AND N.ORIGEM IN ('M', 'D', 'R', 'A') "
    "AND N.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.DEVOLUCAO_CLIENTE DC WHERE "
    "DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
    "AND N.DATA_ENTRADA BETWEEN :DATA_INICIAL AND :DATA_FINAL "
    "ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA";

// A key is compared with its own digits: "35/12" gives "3512" and is refused. The empty key would
// equal its digits, hence the separate test.
bool ChaveDeArquivo(const std::string& chave) {
  return !chave.empty() && importacao::sql::Digitos(chave) == chave;
}

int ExportaXmlPasta(const std::string& caminhoBase, const std::string& cnpj,
                    const std::vector<TXmlNota>& notas) {
  namespace fs = std::filesystem;
  using importacao::sql::Digitos;
  int escritos = 0;
  for (const TXmlNota& n : notas) {
    if (!ChaveDeArquivo(n.Chave)) continue;
    // The month comes from the entry date, not the issue date: an invoice entered on 5 March 2024
    // goes to the folder 2024-03.
    const fs::path pasta =
        fs::path(caminhoBase) / Digitos(cnpj) / FormatDateTime("yyyy-mm", n.DataEntrada);
    const fs::path arquivo = pasta / ("NF" + n.Chave + ".xml");
    fs::create_directories(pasta);
    if (fs::exists(arquivo)) continue;
    // Binary mode keeps the stored bytes; text mode on Windows would rewrite the line ends.
    std::ofstream f(arquivo, std::ios::binary);
    f.write(n.Xml.data(), static_cast<std::streamsize>(n.Xml.size()));
    f.close();
    // Tested after close, which flushes, so a failed open, a failed write and a full disk all show
    // here. Files written before the failure stay.
    if (!f) throw Exception("Não foi possível gravar o arquivo " + arquivo.string());
    ++escritos;
  }
  return escritos;
}

}  // namespace kapro::entrada::caixa
