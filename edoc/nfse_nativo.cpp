#include "edoc/nfse_nativo.h"

#include <cstdio>

#include "core/exceptions.h"
#include "core/extenso.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro {

namespace {

// Sums of the note's service items: each tax's base (else the item's value) times its rate.
std::string Imposto(const char* rate, const char* base) {
  return std::string("TO_CHAR(NVL((SELECT SUM(ROUND(NVL(") + base + ", I.VALOR_TOTAL) * NVL(" +
         rate +
         ", 0) / 100, 2)) FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
         "S.SEQUENCIAL_NOTA_SAIDA), 0), 'FM999999999990.00')";
}

// The IBGE code of a city named `cidade` in the state `uf`.
std::string CodigoCidade(const char* cidade, const char* uf) {
  return std::string(
             "(SELECT MAX(C.CODIGO_MUNICIPIO_IBGE) FROM KAPRO_FIN.CIDADE C WHERE "
             "UPPER(C.DESCRICAO) = UPPER(") +
         cidade + ") AND C.UF = " + uf + ")";
}

const std::string kDeNota =
    " FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
    "N.CODIGO_EMPRESA LEFT JOIN KAPRO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL LEFT JOIN "
    "KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST LEFT JOIN KAPRO_FIS.PAIS P ON "
    "P.ID_PAIS = D.ID_PAIS WHERE N.ID_NOTA_FISCAL = :ID";

// The issuer's municipal registration: the test one in homologation.
const std::string kInscricaoPrestador =
    "CASE WHEN NVL(PN.IDENTIFICACAO_AMBIENTE_NFE, 2) = 2 THEN '555555' ELSE "
    "E.INSCRICAO_MUNICIPAL END";

std::string MaiorItem(const char* coluna, const char* formato) {
  return std::string("(SELECT TO_CHAR(MAX(I.") + coluna + "), '" + formato +
         "') FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
         "S.SEQUENCIAL_NOTA_SAIDA)";
}

// The general layout's RPS; the last column is the key and is not written.
std::string SqlTags() {
  return "SELECT N.NUMERO_DOCUMENTO \"NumeroRps\", N.SERIE \"SerieRps\", TO_CHAR(N.DATA_EMISSAO, "
         "'YYYY-MM-DD') \"DataEmissao\", '6' \"TipoTributacao\", " +
         CodigoCidade("E.CIDADE", "E.UF") +
         " \"CodigoCidadePrestador\", N.NOME_DEST \"RazaoSocialTomador\", D.ENDERECO "
         "\"EnderecoTomador\", D.NUMERO \"NumeroTomador\", D.CIDADE \"DescricaoCidadeTomador\", " +
         CodigoCidade("D.CIDADE", "S.UF") +
         " \"CodigoCidadeTomador\", S.UF \"UfTomador\", P.NOME \"PaisTomador\", "
         "KAPRO.SO_NUMERO(D.FONE) \"TelefoneTomador\", KAPRO.SO_NUMERO(D.CEP) \"CepTomador\", "
         "D.BAIRRO \"BairroTomador\", KAPRO.SO_NUMERO(D.CPF_CNPJ) \"CpfCnpjTomador\", "
         "D.RG_INSCRICAO \"InscricaoEstadualTomador\", " +
         kInscricaoPrestador +
         " \"InscricaoMunicipalPrestador\", E.RAZAO_SOCIAL \"RazaoSocialPrestador\", "
         "S.CODIGO_ATIVIDADE_SERVICO \"CodigoItemListaServico\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_PIS", "I.BASE_CALCULO_PIS") + " \"ValorPis\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_COFINS", "I.BASE_CALCULO_COFINS") + " \"ValorCofins\", " +
         Imposto("I.IRRF", "NULL") + " \"ValorIr\", " + Imposto("I.INSS", "NULL") +
         " \"ValorInss\", (SELECT TO_CHAR(SUM(I.QUANTIDADE), 'FM999999999990.00') FROM "
         "KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA) "
         "\"QuantidadeServicos\", (SELECT MAX(I.DESCRICAO) FROM KAPRO_MAT.ITEM_NOTA_SERVICO I "
         "WHERE I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA) \"DiscriminacaoServico\", " +
         MaiorItem("VALOR_UNITARIO", "FM999999999990.00") + " \"ValorUnitarioServico\", " +
         MaiorItem("ISS", "FM990.00") +
         " \"AliquotaISS\", '2' \"IssRetido\", N.ID_NOTA_FISCAL \"idIntegracao\", :DADOS "
         "\"dadosimpressao\", N.ID_NOTA_FISCAL" +
         kDeNota;
}

// Birigui's RPS; the last column is the key and is not written.
std::string SqlTagsBirigui() {
  return "SELECT N.NUMERO_DOCUMENTO \"Numerort\", N.SERIE \"codigoseriert\", "
         "TO_CHAR(N.DATA_EMISSAO, 'DD/MM/YYYY') \"DataEmissaoRT\", '0' \"NumeroNfd\", N.SERIE "
         "\"CodSerieDocumento\", (SELECT MAX(I.CODIGO_NATUREZA_OPERACAO) FROM "
         "KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA) "
         "\"NaturezaOperacao\", " +
         CodigoCidade("E.CIDADE", "E.UF") + " \"CodigoCidade\", " + kInscricaoPrestador +
         " \"InscricaoMunicipalEmissor\", TO_CHAR(N.DATA_EMISSAO, 'DD/MM/YYYY') \"DataEmissao\", "
         "N.NOME_DEST \"RazaoSocialTomador\", N.NOME_DEST \"NomeFantasiaTomador\", D.ENDERECO "
         "\"EnderecoTomador\", D.NUMERO \"NumeroTomador\", D.CIDADE \"CidadeTomador\", S.UF "
         "\"EstadoTomador\", P.NOME \"PaisTomador\", KAPRO.SO_NUMERO(D.FONE) \"FoneTomador\", "
         "KAPRO.SO_NUMERO(D.FONE) \"FaxTomador\", KAPRO.SO_NUMERO(D.CEP) \"CepTomador\", D.BAIRRO "
         "\"BairroTomador\", E.EMAIL_FINANCEIRO \"EmailTomador\", D.TIPO_ENTIDADE "
         "\"TPessoa\", KAPRO.SO_NUMERO(D.CPF_CNPJ) \"CPFCNPJTomador\", D.RG_INSCRICAO "
         "\"InscricaoEstadualTomador\", S.OBSERVACOES_CORPO \"Observacao\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_PIS", "I.BASE_CALCULO_PIS") + " \"ValorPIS\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_COFINS", "I.BASE_CALCULO_COFINS") + " \"ValorCOFINS\", " +
         Imposto("I.IRRF", "NULL") + " \"ValorIRRF\", " + Imposto("I.INSS", "NULL") +
         " \"ValorINSS\", '0' \"TotalDeducoes\", 'True' \"TributadoNoMunicipio\", :DADOS "
         "\"DADOSIMPRESSAO\", N.ID_NOTA_FISCAL \"idIntegracao\", N.ID_NOTA_FISCAL" +
         kDeNota;
}

// The note's receivable titles, by due date.
const char* const kSqlFaturas =
    "SELECT TO_CHAR(T.VALOR, 'FM999999999990.00') VALOR, T.NUMERO_TITULO, "
    "TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') VENCIMENTO, T.VALOR VALOR_NUMERO, T.CODIGO_CLIENTE "
    "FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = "
    "N.ID_NOTA_FISCAL JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON "
    "R.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_RECEBER T ON "
    "T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER WHERE N.ID_NOTA_FISCAL = :ID "
    "ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO";

// Birigui's service lines, in the items' order; the last column is the key.
const char* const kSqlItensBirigui =
    "SELECT TO_CHAR(I.QUANTIDADE, 'FM999999999990.00') \"Quantidade\", I.DESCRICAO "
    "\"Descricao\", S.CODIGO_ATIVIDADE_SERVICO \"CodigoAtividade\", TO_CHAR(I.VALOR_UNITARIO, "
    "'FM999999999990.00') \"ValorUnitario\", TO_CHAR(NVL(I.ISS, 0), 'FM990.00') "
    "\"AliquotaISS\", 'False' \"ImpostoRetido\", I.SEQUENCIAL_ITEM_NOTA_SERVICO FROM "
    "KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "JOIN KAPRO_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA "
    "WHERE N.ID_NOTA_FISCAL = :ID AND NVL(I.TIPO, 'S') = 'S' ORDER BY "
    "I.SEQUENCIAL_ITEM_NOTA_SERVICO";

// The recipients' lines of the note (addresses joined with ";"), its subject and its text.
void LinhasEmail(db::Connection& conn, std::vector<std::string>& linhas, int64_t id,
                 const std::string& numero) {
  if (!edoc::MontarDestinatariosEmail(conn, linhas, id, ";")) return;
  linhas.push_back("Assunto=NOTA FISCAL DE SERVICO ELETRONICA : " + numero);
  linhas.push_back("Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica ");
}

}  // namespace

TNFSeNativo::TNFSeNativo(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade,
                         Log log)
    : TNFSeEdoc(conn, cliente, std::move(cidade), std::move(log)) {
  resolucaoParaNaFalha_ = false;
}

std::string TNFSeNativo::dadosImpressaoNFSe(int64_t id) {
  data::Query t(&conn_);
  t.SQL.SetText(kSqlFaturas);
  t.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  t.Open();
  if (t.IsEmpty()) return {};
  double total = 0;
  int titulos = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    total += t.FieldByName("VALOR_NUMERO").AsFloat();
    ++titulos;
  }
  t.First();
  data::Query c(&conn_);
  c.SQL.SetText(
      "SELECT NVL(ENDERECO_COBRANCA, ENDERECO) ENDERECO FROM KAPRO_FIN.CLIENTE WHERE "
      "CODIGO_CLIENTE = :C");
  c.ParamByName("C").SetValue(t.FieldByName("CODIGO_CLIENTE").Value());
  c.Open();
  TExtenso extenso;
  extenso.Value = total;
  char valor[32];
  std::snprintf(valor, sizeof valor, "%.2f", total);
  return "NumeroFatura=" + t.FieldByName("NUMERO_TITULO").AsString() +
         "|ValorTotalLiquido=" + valor + "|DataVencimentoFatura=" +
         (titulos > 1 ? std::string("Parcelado") : t.FieldByName("VENCIMENTO").AsString()) +
         "|PrestacaoServ=xxxxx|ValorExtenso=" + extenso.Text() +
         "|EndCobranca=" + (c.IsEmpty() ? std::string() : c.FieldByName("ENDERECO").AsString());
}

std::string TNFSeNativo::linhaImpressora() {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT NVL(P.UTILIZA_IMPRESSAO_EDOC, 0) UTILIZA_IMPRESSAO_EDOC, P.IMPRESSORA FROM "
      "KAPRO.USUARIO_PREFERENCIAS P JOIN KAPRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = "
      "P.ID_ENTIDADE WHERE UPPER(F.USERNAME) = :U");
  q.ParamByName("U").SetValue(Variant(edoc::Maiusculas(edoc::Trim(UsuarioBanco(conn_)))));
  q.Open();
  if (q.IsEmpty()) return {};
  const int utiliza = q.FieldByName("UTILIZA_IMPRESSAO_EDOC").AsInteger();
  if (utiliza == 0 || utiliza == 1) return {};
  return "IMPRESSORA=" + q.FieldByName("IMPRESSORA").AsString();
}

std::vector<std::string> TNFSeNativo::gerarNFSe(int64_t id) {
  const bool birigui = edoc::Maiusculas(edoc::Trim(cidade_)) == "BIRIGUI";
  const std::string dados = dadosImpressaoNFSe(id);
  data::Query tags(&conn_);
  tags.SQL.SetText(birigui ? SqlTagsBirigui() : SqlTags());
  tags.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  if (birigui) {
    tags.ParamByName("DADOS").SetValue(dados.empty() ? Variant::Null() : Variant(dados));
  } else {
    const Variant observacao = conn_.SelectValue(
        "SELECT S.OBSERVACOES_CORPO FROM KAPRO_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL = :ID",
        {Variant(id)});
    tags.ParamByName("DADOS").SetValue(Variant(
        (dados.empty() ? std::string(" ") : dados) +
        "|Observacao=" + (observacao.IsNullOrEmpty() ? std::string() : observacao.AsString())));
  }
  tags.Open();
  if (tags.IsEmpty()) throw Exception("NFS-e " + std::to_string(id) + " não encontrada.");
  const std::string numero = tags.Fields(0).AsString();
  std::vector<std::string> linhas = {"INCLUIRRPS"};
  edoc::incluirTagsTx2(linhas, tags);
  const std::string impressora = linhaImpressora();
  if (!impressora.empty()) linhas.push_back(impressora);
  if (!birigui) {
    LinhasEmail(conn_, linhas, id, numero);
    linhas.push_back("SALVARRPS");
  } else {
    linhas.push_back("SALVARRPS");
    data::Query faturas(&conn_);
    faturas.SQL.SetText(kSqlFaturas);
    faturas.ParamByName("ID").SetAsFloat(static_cast<double>(id));
    faturas.Open();
    if (faturas.RecordCount() > 1)
      for (faturas.First(); !faturas.Eof(); faturas.Next()) {
        linhas.push_back("INCLUIRFATURA");
        linhas.push_back("NumFatura=" + faturas.FieldByName("NUMERO_TITULO").AsString());
        linhas.push_back("VencimentoFatura=" + faturas.FieldByName("VENCIMENTO").AsString());
        linhas.push_back("ValorFatura=" + faturas.FieldByName("VALOR").AsString());
        linhas.push_back("SALVARFATURA");
      }
    data::Query itens(&conn_);
    itens.SQL.SetText(kSqlItensBirigui);
    itens.ParamByName("ID").SetAsFloat(static_cast<double>(id));
    itens.Open();
    for (itens.First(); !itens.Eof(); itens.Next()) {
      linhas.push_back("INCLUIRSERVICO");
      edoc::incluirTagsTx2(linhas, itens);
      linhas.push_back("SALVARSERVICO");
    }
    LinhasEmail(conn_, linhas, id, numero);
  }
  try {
    gravarTx2(id, linhas);
  } catch (const std::exception&) {
    // The stored batch is a copy for the user; the send goes on without it.
  }
  return linhas;
}

}  // namespace kapro
