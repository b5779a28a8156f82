/*
 * Prints boletos for a list of receivable titles through a layout export. The titles' keys go into
 * KAPRO.CLAUSULA_IN under key 0, and a query on the same session joins that list to the title,
 * species, payer and company data. The query is run once to see whether it yields a row, then
 * handed to the export with the printer already set up. The list must be filled before the query
 * is opened.
 */
#include "host/imprimir_boletos.h"

#include "core/datetime.h"
#include "framework/db/clausula_in.h"
#include "platform/data/query.h"

namespace kapro::host {
namespace {

// The callers' boleto data set: one row per open title of a boleto species ('CO'), the payer's
// billing address when it has one, the value by the title's index at the base date.
constexpr const char* kSqlBoletos = R"SQL(
SELECT :numero_primeiro_boleto NUMERO_PRIMEIRO_BOLETO, TR.SEQUENCIAL_TITULO_RECEBER,
  CASE WHEN E.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN NVL(TR.DATA_VENCIMENTO_ORIGINAL, TR.DATA_VENCIMENTO)
       ELSE TR.DATA_VENCIMENTO END DATA_VENCIMENTO,
  TR.DATA_EMISSAO, TR.NUMERO_TITULO, TR.NUMERO_TITULO_BANCO,
  CASE WHEN NVL(TR.CODIGO_INDICE, 1) = 1 THEN TR.VALOR
       ELSE TR.VALOR * KAPRO_FIN.VALOR_INDICE(TR.CODIGO_INDICE, :data_base) END VALOR,
  ROUND(TR.VALOR * NVL(TR.DESCONTO, 0) / 100, 2) VALOR_DESCONTO, TR.DATA_DESCONTO, TR.MORA_DIARIA,
  TR.CODIGO_EMPRESA, EMP.CGC CNPJ, EMP.RAZAO_SOCIAL NOME_EMPRESA,
  CLI.RAZAO_SOCIAL, KAPRO.FORMATA_CNPJ(CLI.CGC) CNPJ_CLIENTE,
  CLI.RAZAO_SOCIAL || ', ' || KAPRO.FORMATA_CNPJ(CLI.CGC) NOME_CGC_CLIENTE,
  CASE WHEN COB.COBRANCA = 1 THEN CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA
       ELSE CLI.ENDERECO || ' ' || CLI.NUMERO END ENDERECO,
  CASE WHEN COB.COBRANCA = 1 THEN CLI.BAIRRO_COBRANCA ELSE CLI.BAIRRO END BAIRRO,
  CASE WHEN COB.COBRANCA = 1 THEN CLI.CEP_COBRANCA ELSE CLI.CEP END CEP,
  NVL(CID.DESCRICAO, CASE WHEN COB.COBRANCA = 1 THEN CLI.CIDADE_COBRANCA END) CIDADE,
  NVL(CID.UF, CASE WHEN COB.COBRANCA = 1 THEN CLI.UF_COBRANCA ELSE CLI.UF END) UF,
  TR.CODIGO_CLIENTE, TR.CODIGO_REPRESENTANTE,
  TR.CODIGO_CLIENTE || '/' || TR.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,
  E.VALOR_MINIMO VALOR_MINIMO_BOLETO, E.TAXA_ADICIONAL, ' ' OBSERVACAO_ESPECIE,
  CASE WHEN CLI.UTILIZA_MORA_DIARIA = 1 THEN CLI.PERCENTUAL_MORA_DIARIA
       ELSE E.PERCENTUAL_MORA_DIARIA END / 100 MORA
FROM KAPRO_FIN.TITULO_RECEBER TR
JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA AND E.TIPO = 'CO'
JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = TR.CODIGO_CLIENTE
JOIN (SELECT C.CODIGO_CLIENTE,
             CASE WHEN TRIM(C.ENDERECO_COBRANCA || ' ' || C.NUMERO_COBRANCA) IS NOT NULL THEN 1
                  ELSE 0 END COBRANCA
        FROM KAPRO_FIN.CLIENTE C) COB ON COB.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE
JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = TR.CODIGO_EMPRESA
LEFT JOIN KAPRO_FIN.CEP CEP
  ON CEP.CEP = CASE WHEN COB.COBRANCA = 1 THEN CLI.CEP_COBRANCA ELSE CLI.CEP END
LEFT JOIN KAPRO_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE
WHERE TR.DATA_BAIXA IS NULL
  AND TR.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY TR.NUMERO_TITULO)SQL";

}  // namespace

// Returns the query with its parameters set but not opened. It works on `sessao`, which must
// outlive it, and reads key 0 when opened, so that list must not be refilled before then. Rows
// come in NUMERO_TITULO order, not in the order of `titulos`.
std::unique_ptr<data::Query> DadosBoletos(db::Connection& sessao,
                                          const std::vector<double>& titulos,
                                          double primeiroNumero) {
  // Keys left under 0 by an earlier use would otherwise be selected along with these titles.
  LimpaClausulaIn(sessao, 0);
  for (double id : titulos) InsereClausulaIn(sessao, 0, Variant(id));
  auto boletos = std::make_unique<data::Query>(&sessao);
  boletos->SQL.SetText(kSqlBoletos);
  // A constant column: with 100 as first number, three titles give three rows that all carry 100
  // in NUMERO_PRIMEIRO_BOLETO.
  boletos->ParamByName("numero_primeiro_boleto").SetValue(Variant(primeiroNumero));
  // Today's date matters only for titles whose CODIGO_INDICE is neither null nor 1; the others
  // keep VALOR as stored.
  boletos->ParamByName("data_base").SetValue(Variant(Date()));
  return boletos;
}

// Returns false, without calling the export, when no title listed qualifies.
bool ImprimeBoletos(ExportaBoleto exporta, db::Connection& sessao,
                    const std::vector<double>& titulos, double primeiroNumero, print::TRDprint& rd,
                    std::ostream& err) {
  auto boletos = DadosBoletos(sessao, titulos, primeiroNumero);
  boletos->Open();
  // Only a wholly empty result is refused. Of three titles with one already settled, the other two
  // are printed and the settled one is left out without a message.
  const bool vazio = boletos->Eof();
  boletos->Close();
  if (vazio) {
    err << "erp-host: nenhum dos títulos é um título aberto de espécie de boleto\n";
    return false;
  }
  // The callers' printer component as designed: 24 lines of 82 columns, 6 lines per inch, 12 cpi.
  rd.TamanhoQteLinhas = 24;
  rd.TamanhoQteColunas = 82;
  rd.TamanhoQteLPP = print::TLinha::Seis;
  rd.FonteTamanhoPadrao = print::TSize::S12cpp;
  // The export takes the addresses of both pointers, hence these locals. The query stays owned by
  // `boletos` and ends with this call, so the export can use it only while it runs.
  data::DataSet* dados = boletos.get();
  print::TRDprint* impressora = &rd;
  exporta(&dados, &impressora);
  return true;
}

}  // namespace kapro::host
