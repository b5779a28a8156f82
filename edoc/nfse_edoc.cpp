/*
 * Sends service notes to a local e-document server as a TX2 batch, reads its answers and stores
 * each outcome in the note's row. A send checks the selection, puts each note in process, turns it
 * into RPS lines, posts the batch once and then consults and stores the result line by line.
 * Resolving starts from notes already in process and asks the server what became of them,
 * returning to typing those it cannot find. Both ways meet in the same reader, the same storing
 * step and the same log line. The situation column is the shared state: "D" is typing, "P" in
 * process, and the answer letters A, G and C close the note.
 */
#include "edoc/nfse_edoc.h"

#include <algorithm>
#include <cstdio>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/extenso.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/envio_nfe.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "platform/net/http.h"

namespace kapro {

namespace {

// The colours keep red in the lowest byte, so 255 is pure red and 0x8000 sets the middle byte,
// green. Plain messages are logged with 0.
constexpr int kVerde = 0x8000;
constexpr int kVermelho = 255;
// The order of these fields is a contract with lerRetornoNFSe, which reads the answer by position.
// A field added, removed or moved here shifts what the reader takes as protocol, integration id,
// reason and situation.
const char* const kCampos =
    "Campos=nprotocolo,idintegracao,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,"
    "nrps,serie,nprotcanc";

// The note with its company and recipient, the RPS fields of the general layout.
const char* const kSqlNota =
    "SELECT N.NUMERO_DOCUMENTO, N.SERIE, N.SITUACAO, N.ID_ENTIDADE_DEST, N.NOME_DEST, "
    "TO_CHAR(N.DATA_EMISSAO, 'YYYY-MM-DD') DATA_EMISSAO, N.VALOR_TOTAL, E.RAZAO_SOCIAL, "
    "E.INSCRICAO_MUNICIPAL, KAPRO.SO_NUMERO(E.CGC) CNPJ, D.CPF_CNPJ, D.ENDERECO, D.NUMERO, "
    "D.BAIRRO, D.CEP, D.CIDADE, D.FONE, D.RG_INSCRICAO "
    "FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
    "N.CODIGO_EMPRESA LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "WHERE N.ID_NOTA_FISCAL = :ID";

// Sums of the note's service items: each tax's base (else the item's value) times its rate.
std::string Imposto(const char* rate, const char* base) {
  // Each item is rounded to cents before the sum: two items of 10.00 at 0.65 give 0.065 each,
  // rounded to 0.07, so 0.14 and not 0.13. Passing "NULL" as the base makes the inner NVL fall to
  // the item's total. A note without items yields 0.00. Both arguments are pasted in as SQL text,
  // so they must be column expressions over I, and the outer query must expose S.
  return std::string("TO_CHAR(NVL((SELECT SUM(ROUND(NVL(") + base + ", I.VALOR_TOTAL) * NVL(" +
         rate +
         ", 0) / 100, 2)) FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
         "S.SEQUENCIAL_NOTA_SAIDA), 0), 'FM999999999990.00')";
}

// The IBGE code of a city named `cidade` in the state `uf`.
std::string CodigoCidade(const char* cidade, const char* uf) {
  // Both arguments are SQL expressions and not values: they are pasted in without quotes. MAX
  // keeps the subquery to a single row when a name is registered twice in a state, and gives null
  // when the city is not found.
  return std::string(
             "(SELECT MAX(C.CODIGO_MUNICIPIO_IBGE) FROM KAPRO_FIN.CIDADE C WHERE "
             "UPPER(C.DESCRICAO) = UPPER(") +
         cidade + ") AND C.UF = " + uf + ")";
}

// Shared tail of both layouts' queries, so its aliases (N, E, PN, S, D, P, T) are what the column
// lists may use. The left joins keep the row when the outgoing note, recipient, country, carrier
// or parameters are absent; just a missing note or company leaves the result empty. A company
// without parameters counts as homologation through the NVL below.
const std::string kDeNota =
    " FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
    "N.CODIGO_EMPRESA LEFT JOIN KAPRO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL LEFT JOIN "
    "KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST LEFT JOIN KAPRO_FIS.PAIS P ON "
    "P.ID_PAIS = D.ID_PAIS LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
    "S.SEQUENCIAL_TRANSPORTADORA WHERE N.ID_NOTA_FISCAL = :ID";

// The issuer's municipal registration: the test one in homologation.
const std::string kInscricaoPrestador =
    "CASE WHEN NVL(PN.IDENTIFICACAO_AMBIENTE_NFE, 2) = 2 THEN '555555' ELSE "
    "E.INSCRICAO_MUNICIPAL END";

// The greatest of an item column, as `formato`.
std::string MaiorItem(const char* coluna, const char* formato) {
  // The RPS has room for one value where the note may have several items, so the highest is taken:
  // unit prices of 80 and 120 give 120.00. With no items the result is null.
  return std::string("(SELECT TO_CHAR(MAX(I.") + coluna + "), '" + formato +
         "') FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
         "S.SEQUENCIAL_NOTA_SAIDA)";
}

// The general layout's RPS; the last column is the key and is not written.
std::string SqlTags() {
  // The quoted aliases become the tag names, and the quotes keep their upper and lower case. The
  // document number must stay the first column, since gerarNFSe reads it by position for the
  // e-mail subject. :DADOS is bound by gerarNFSe, and :ID comes from the shared tail.
  return "SELECT N.NUMERO_DOCUMENTO \"NumeroRps\", N.SERIE \"SerieRps\", TO_CHAR(N.DATA_EMISSAO, "
         "'YYYY-MM-DD') \"DataEmissao\", '6' \"TipoTributacao\", " +
         CodigoCidade("E.CIDADE", "E.UF") +
         " \"CodigoCidadePrestacao\", N.NOME_DEST \"RazaoSocialTomador\", D.ENDERECO "
         "\"EnderecoTomador\", D.NUMERO \"NumeroTomador\", D.CIDADE \"DescricaoCidadeTomador\", " +
         CodigoCidade("D.CIDADE", "S.UF") +
         " \"CodigoCidadeTomador\", S.UF \"UfTomador\", P.NOME \"PaisTomador\", "
         "KAPRO.SO_NUMERO(D.FONE) \"TelefoneTomador\", KAPRO.SO_NUMERO(D.CEP) \"CepTomador\", "
         "D.BAIRRO \"BairroTomador\", KAPRO.SO_NUMERO(D.CPF_CNPJ) \"CpfCnpjTomador\", "
         "D.RG_INSCRICAO \"InscricaoEstadualTomador\", " +
         kInscricaoPrestador +
         " \"InscricaoMunicipalPrestador\", E.RAZAO_SOCIAL \"razaoSocialPrestador\", "
         "S.CODIGO_ATIVIDADE_SERVICO \"CodigoTributacaoMunicipio\", D.INSCRICAO_MUNICIPAL "
         "\"InscricaoMunicipalTomador\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_PIS", "I.BASE_CALCULO_PIS") + " \"ValorPis\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_COFINS", "I.BASE_CALCULO_COFINS") + " \"ValorCofins\", " +
         Imposto("I.CSLL", "NULL") + " \"ValorCsll\", " + Imposto("I.IRRF", "NULL") +
         " \"ValorIr\", " + Imposto("I.INSS", "NULL") +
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
  // Same contract as SqlTags: document number first, key last, and the two parameters :DADOS and
  // :ID. The tag names differ, and items and instalments are not summed up here alone, as
  // gerarNFSe appends a group for each of them.
  return "SELECT N.NUMERO_DOCUMENTO \"Numerort\", N.SERIE \"codigoseriert\", "
         "TO_CHAR(N.DATA_EMISSAO, 'YYYY-MM-DD') \"DataEmissaoRT\", '0' \"NumeroNfd\", N.SERIE "
         "\"CodSerieDocumento\", " +
         MaiorItem("CODIGO_NATUREZA_OPERACAO", "FM999999999990") + " \"CodNaturezaOperacao\", " +
         CodigoCidade("E.CIDADE", "E.UF") + " \"CodigoCidade\", " + kInscricaoPrestador +
         " \"InscricaoMunicipalEmissor\", TO_CHAR(N.DATA_EMISSAO, 'YYYY-MM-DD') \"DataEmissao\", "
         "N.NOME_DEST \"RazaoTomador\", N.NOME_DEST \"NomeFantasiaTomador\", D.ENDERECO "
         "\"EnderecoTomador\", D.NUMERO \"NumeroEnderecoTomador\", D.CIDADE \"CidadeTomador\", "
         "S.UF \"EstadoTomador\", P.NOME \"PaisTomador\", KAPRO.SO_NUMERO(D.FONE) \"FoneTomador\", "
         "KAPRO.SO_NUMERO(D.FONE) \"FaxTomador\", KAPRO.SO_NUMERO(D.CEP) \"CepTomador\", D.BAIRRO "
         "\"BairroTomador\", E.EMAIL_FINANCEIRO \"EmailTomador\", D.TIPO_ENTIDADE \"tppessoa\", "
         "KAPRO.SO_NUMERO(D.CPF_CNPJ) \"CpfCnpjTomador\", D.RG_INSCRICAO "
         "\"InscricaoEstadualTomador\", D.INSCRICAO_MUNICIPAL \"InscricaoMunicipalTomador\", "
         "S.OBSERVACOES_CORPO \"Observacao\", T.RAZAO_SOCIAL \"RazaoTransportadora\", "
         "KAPRO.SO_NUMERO(T.CGC) \"CpfCnpjTransportadora\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_PIS", "I.BASE_CALCULO_PIS") + " \"Pis\", " +
         Imposto("I.ALIQUOTA_PERCENTUAL_COFINS", "I.BASE_CALCULO_COFINS") + " \"Cofins\", " +
         Imposto("I.CSLL", "NULL") + " \"Csll\", " + Imposto("I.IRRF", "NULL") + " \"Irrf\", " +
         Imposto("I.INSS", "NULL") +
         " \"Inss\", '0' \"TotalDeducoesConstrucao\", 'True' \"TributadoNoMunicipio\", :DADOS "
         "\"DADOSIMPRESSAO\", N.ID_NOTA_FISCAL \"idIntegracao\", N.ID_NOTA_FISCAL" +
         kDeNota;
}

// The note's receivable titles, by due date.
const char* const kSqlFaturas =
    "SELECT T.VALOR, T.NUMERO_TITULO, TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') VENCIMENTO, "
    "T.CODIGO_CLIENTE FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON "
    "S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON "
    "R.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_RECEBER T ON "
    "T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER WHERE N.ID_NOTA_FISCAL = :ID "
    "ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO";

// Birigui's service lines, in the items' order.
const char* const kSqlItensBirigui =
    "SELECT I.QUANTIDADE, I.DESCRICAO, S.CODIGO_ATIVIDADE_SERVICO, I.VALOR_UNITARIO, I.ISS FROM "
    "KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "JOIN KAPRO_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA "
    "WHERE N.ID_NOTA_FISCAL = :ID AND NVL(I.TIPO, 'S') = 'S' ORDER BY "
    "I.SEQUENCIAL_ITEM_NOTA_SERVICO";
// A value as the batch's text: the point as decimal mark, no trailing zeros.
std::string TextoNumero(const Variant& v) {
  // The mark is set explicitly so that the machine's regional settings cannot put a comma in the
  // batch. 1500.50 becomes "1500.5", and null becomes "0".
  FormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = '.';
  return FloatToStr(v.IsNullOrEmpty() ? 0.0 : v.AsFloat(), fs);
}

// Leaves out a tag whose value is empty. So an item with a null ISS rate gets no Aliquota line,
// while a rate of zero gets "Aliquota=0".
void Tags(std::vector<std::string>& linhas,
          std::initializer_list<std::pair<const char*, std::string>> tags) {
  for (const auto& [nome, valor] : tags)
    if (!valor.empty()) linhas.push_back(std::string(nome) + "=" + valor);
}

// Null and empty both become an empty string, so callers can trim, join and compare without
// testing for null first.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Unlike TextoNumero this keeps a fixed number of decimals: 1234.5 with two gives "1234.50", and
// null gives "0.00".
std::string Decimal(const Variant& v, int casas) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.*f", casas, v.IsNullOrEmpty() ? 0.0 : v.AsFloat());
  return texto;
}

// The text between `abre` (after `desde`) and the next `fecha`.
std::string Entre(const std::string& texto, const std::string& abre, const std::string& fecha,
                  size_t& desde) {
  // Without an opening mark the result is empty and `desde` does not move. Without a closing mark
  // the rest of the text is returned and `desde` goes to the end, so a following search finds
  // nothing.
  const size_t inicio = texto.find(abre, desde);
  if (inicio == std::string::npos) return {};
  const size_t fim = texto.find(fecha, inicio + abre.size());
  desde = fim == std::string::npos ? texto.size() : fim;
  return texto.substr(inicio + abre.size(), fim - inicio - abre.size());
}

// The recipients' lines of the note (addresses joined with ";"), its subject and its text.
void LinhasEmail(db::Connection& conn, std::vector<std::string>& linhas, int64_t id,
                 const std::string& numero) {
  // The recipients' lines are added by the called function itself; when it returns false the
  // subject and the text are left out too.
  if (!edoc::MontarDestinatariosEmail(conn, linhas, id, ";")) return;
  linhas.push_back("Assunto=NOTA FISCAL DE SERVICO ELETRONICA : " + numero);
  linhas.push_back("Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica ");
}

}  // namespace

TNFSeEdoc::TNFSeEdoc(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade,
                     Log log)
    : conn_(conn), cidade_(std::move(cidade)), cliente_(cliente), log_(std::move(log)) {}

// Runs and commits one statement at once, so it must not be used inside a transaction that has to
// stay whole; the cancellation in gerenciaResultadoNFSe calls ExecSQL directly for that reason.
// `falha` is put before the database's message, and callers end it with a carriage return to
// separate the two.
void TNFSeEdoc::Grava(const std::string& sql, const std::vector<Variant>& parametros,
                      const std::string& falha) {
  try {
    conn_.ExecSQL(sql, parametros);
    conn_.Commit();
  } catch (const std::exception& e) {
    throw Exception(falha + e.what());
  }
}

// Also replaces the transmitting user with the current database user, so an answer that says "in
// process" renews that name as well as the situation.
void TNFSeEdoc::MarcaEmProcessamento(int64_t id) {
  Grava(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', USUARIO_TRANSMISSAO = :USUARIO WHERE "
      "ID_NOTA_FISCAL = :ID",
      {Variant(edoc::Trim(UsuarioBanco(conn_))), Variant(id)},
      "Problemas ao setar a NFe em processamento\r");
}

void TNFSeEdoc::exibirResultadoNFSe(const TRetornoManager& r) {
  const edoc::LinhaResultado linha = edoc::LinhaResultadoNFe(r, "NFS-e", canceladaEmVerde_);
  log_(linha.Texto, linha.Cor);
}

// Read from the database at each call, so callers see what another desk has stored in the
// meantime. A null situation comes back empty, which equals neither "D" nor "P" and so fails the
// selection check.
std::string TNFSeEdoc::SituacaoNota(int64_t id) {
  return edoc::Trim(Texto(conn_.SelectValue(
      "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)})));
}

void TNFSeEdoc::validaSelecaoNFe(const std::vector<int64_t>& notas, const std::string& operacao) {
  if (notas.empty()) throw Exception("Atenção! Selecione uma NFS-e para prosseguir! ");
  if (notas.size() > 50) throw Exception("Atenção! Selecione no máximo 50 NFS-e por vez! ");
  // Operation "E" asks for notes in typing; any other value asks for notes in process.
  const std::string exigida = operacao == "E" ? "D" : "P";
  for (const int64_t id : notas) {
    // One note in another situation refuses the whole selection, before anything has been changed
    // or sent.
    if (SituacaoNota(id) != exigida)
      throw Exception(operacao == "E"
                          ? "Atenção! Somente é permitido enviar NFS-e em Digitação!"
                          : "Atenção! Somente é permitido resolver NFS-e em Processamento!");
  }
}

// Nothing is thrown to the caller: a refused selection or a failure of the whole batch ends as a
// red log line. Failures of a single answer are logged inside enviarLoteNFSe and do not reach this
// catch, so the closing empty line may follow them.
void TNFSeEdoc::gerenciaEnvioNFSe(const std::vector<int64_t>& notas) {
  try {
    validaSelecaoNFe(notas, "E");
    enviarLoteNFSe(notas);
    log_("", 0);
  } catch (const std::exception& e) {
    log_(e.what(), kVermelho);
  }
}

// Same frame as the send, but "R" makes the check demand notes in process.
void TNFSeEdoc::gerenciaResolucaoNFSe(const std::vector<int64_t>& notas) {
  try {
    validaSelecaoNFe(notas, "R");
    resolverNFSe(notas);
    log_("", 0);
  } catch (const std::exception& e) {
    log_(e.what(), kVermelho);
  }
}

std::string TNFSeEdoc::dadosImpressaoNFSe(int64_t id) {
  data::Query t(&conn_);
  t.SQL.SetText(kSqlFaturas);
  t.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  t.Open();
  // Without receivable titles there is no print data; gerarNFSe tells the empty string apart and
  // binds a null or a blank in its place.
  if (t.IsEmpty()) return {};
  double total = 0;
  int titulos = 0;
  std::string maior;
  for (t.First(); !t.Eof(); t.Next()) {
    total += t.FieldByName("VALOR").AsFloat();
    // The titles come by due date, so the number shown has to be searched for; the comparison is
    // between trimmed texts.
    maior = std::max(maior, edoc::Trim(Texto(t.FieldByName("NUMERO_TITULO").Value())));
    ++titulos;
  }
  // The loop left the query past its last row. Going back to the first makes the customer code and
  // the due date below come from the title that falls due earliest.
  t.First();
  data::Query c(&conn_);
  c.SQL.SetText(
      "SELECT NVL(ENDERECO_COBRANCA, ENDERECO) ENDERECO FROM KAPRO_FIN.CLIENTE WHERE "
      "CODIGO_CLIENTE = :C");
  c.ParamByName("C").SetValue(t.FieldByName("CODIGO_CLIENTE").Value());
  c.Open();
  TExtenso extenso;
  extenso.Value = total;
  // Pieces are parted by "|" inside a single tag value. Titles of 100.00 and 50.50 give
  // ValorTotalLiquido=150.50 and DataVencimentoFatura=Parcelado; a single title shows its own due
  // date instead. A customer that is not found leaves the address empty.
  return "NumeroFatura=" + maior + "|ValorTotalLiquido=" + Decimal(Variant(total), 2) +
         "|DataVencimentoFatura=" +
         (titulos > 1 ? std::string("Parcelado") : t.FieldByName("VENCIMENTO").AsString()) +
         "|PrestacaoServ=xxxxx|ValorExtenso=" + extenso.Text() +
         "|EndCobranca=" + (c.IsEmpty() ? std::string() : c.FieldByName("ENDERECO").AsString());
}

// An empty result means that no printer line goes into the RPS; a name made of blanks counts as
// none.
std::string TNFSeEdoc::linhaImpressora() {
  return edoc::Trim(impressora).empty() ? std::string() : "IMPRESSORA=" + impressora;
}

// The comparison ignores case and outer blanks. The answer decides the tag query, the order of the
// groups and whether the batch header names a standard, so all three must keep asking here.
bool TNFSeEdoc::layoutBirigui() const {
  return edoc::Maiusculas(edoc::Trim(cidade_)) == "BIRIGUI";
}

std::vector<std::string> TNFSeEdoc::gerarNFSe(int64_t id) {
  const bool birigui = layoutBirigui();
  const std::string dados = dadosImpressaoNFSe(id);
  data::Query tags(&conn_);
  tags.SQL.SetText(birigui ? SqlTagsBirigui() : SqlTags());
  tags.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  if (birigui) {
    // Birigui gets a null when there are no titles. The other layout gets text in any case, since
    // the note's remarks are appended to it: with no titles the value starts as " |Observacao=".
    tags.ParamByName("DADOS").SetValue(dados.empty() ? Variant::Null() : Variant(dados));
  } else {
    const Variant observacao = conn_.SelectValue(
        "SELECT S.OBSERVACOES_CORPO FROM KAPRO_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL = :ID",
        {Variant(id)});
    tags.ParamByName("DADOS").SetValue(
        Variant((dados.empty() ? std::string(" ") : dados) + "|Observacao=" + Texto(observacao)));
  }
  tags.Open();
  if (tags.IsEmpty()) throw Exception("NFS-e " + std::to_string(id) + " não encontrada.");
  // Position 0 is the document number in both queries, under a different alias in each; reading it
  // by position spares the distinction.
  const std::string numero = tags.Fields(0).AsString();
  std::vector<std::string> linhas = {"INCLUIRRPS"};
  edoc::incluirTagsTx2(linhas, tags);
  const std::string linha = linhaImpressora();
  if (!linha.empty()) linhas.push_back(linha);
  // The two layouts close the RPS at different points. Birigui saves it first and then lists
  // invoices, services and e-mail lines as further blocks; the general layout keeps the e-mail
  // lines inside, before SALVARRPS.
  if (birigui) {
    linhas.push_back("SALVARRPS");
    data::Query faturas(&conn_);
    faturas.SQL.SetText(kSqlFaturas);
    faturas.ParamByName("ID").SetAsFloat(static_cast<double>(id));
    faturas.Open();
    // A single title is the note's own payment: no invoice group.
    if (faturas.RecordCount() > 1)
      for (faturas.First(); !faturas.Eof(); faturas.Next()) {
        linhas.push_back("INCLUIRFATURA");
        linhas.push_back("NumFatura=" +
                         edoc::Trim(Texto(faturas.FieldByName("NUMERO_TITULO").Value())));
        linhas.push_back("VencimentoFatura=" + Texto(faturas.FieldByName("VENCIMENTO").Value()));
        linhas.push_back("ValorFatura=" + TextoNumero(faturas.FieldByName("VALOR").Value()));
        linhas.push_back("SALVARFATURA");
      }
    data::Query itens(&conn_);
    itens.SQL.SetText(kSqlItensBirigui);
    itens.ParamByName("ID").SetAsFloat(static_cast<double>(id));
    itens.Open();
    for (itens.First(); !itens.Eof(); itens.Next()) {
      // Read apart because TextoNumero would turn a null rate into "0", and the tag would then be
      // written instead of left out.
      const Variant aliquota = itens.FieldByName("ISS").Value();
      linhas.push_back("INCLUIRSERVICO");
      Tags(linhas,
           {{"Quantidade", TextoNumero(itens.FieldByName("QUANTIDADE").Value())},
            {"Descricao", edoc::Trim(Texto(itens.FieldByName("DESCRICAO").Value()))},
            {"Codatividade", Texto(itens.FieldByName("CODIGO_ATIVIDADE_SERVICO").Value())},
            {"ValorUnitario", TextoNumero(itens.FieldByName("VALOR_UNITARIO").Value())},
            {"Aliquota", aliquota.IsNullOrEmpty() ? std::string() : TextoNumero(aliquota)}});
      linhas.push_back("SALVARSERVICO");
    }
    LinhasEmail(conn_, linhas, id, numero);
  } else {
    LinhasEmail(conn_, linhas, id, numero);
    linhas.push_back("SALVARRPS");
  }
  // The lines are stored before the caller posts them. Whether a failure here stops the send
  // depends on tx2Obrigatorio_.
  try {
    gravarTx2(id, linhas);
  } catch (const std::exception& e) {
    if (tx2Obrigatorio_)
      throw Exception(std::string("Problemas ao gravar o TX2 da NFS-e!\r") + e.what());
    // The native copy is for the user; the send goes on without it.
  }
  return linhas;
}
// Writes the same CRLF-ended lines that go into the batch, without the batch header, and commits
// on its own.
void TNFSeEdoc::gravarTx2(int64_t id, const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\r\n";
  conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :T WHERE ID_NOTA_FISCAL = :ID",
                {Variant(texto), Variant(id)});
  conn_.Commit();
}

void TNFSeEdoc::enviarLoteNFSe(const std::vector<int64_t>& notas) {
  log_("Montando lote de envio NFSe...", 0);
  // The header lines come once, ahead of the RPS blocks. Birigui's batch goes without the "padrao"
  // line.
  std::vector<std::string> lote = {"formato=tx2"};
  if (!layoutBirigui()) lote.push_back("padrao=TecnoNFSe");
  lote.push_back("nomecidade=" + cidade_);
  // The server answers one line per RPS, in the batch's order.
  std::vector<std::string> numeros;
  // A note enters `numeros` after its lines are in the batch, and a refused one enters neither, so
  // both lists stay in step. With notes 10, 11 and 12 and 11 refused, the second answer line
  // belongs to 12.
  for (const int64_t id : notas) {
    const Variant numero = conn_.SelectValue(
        "SELECT NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
        {Variant(id)});
    // In process only while still in typing, as the check read it: a note another desk sent
    // meanwhile stays out of the batch.
    if (!edoc::SituacaoProcessamentoNFe(conn_, id, std::string("D"))) {
      log_(edoc::RecusaEnvio({"NFS-e", true}, numero, SituacaoNota(id)), kVermelho);
      continue;
    }
    const std::vector<std::string> rps = gerarNFSe(id);
    lote.insert(lote.end(), rps.begin(), rps.end());
    numeros.push_back(Texto(numero));
    log_("NFSe " + numeros.back() + " adicionada ao lote.", 0);
  }
  // When every note was refused there is nothing to post, and the header alone is not sent.
  if (numeros.empty()) return;
  log_("Enviando Lote...aguardando retorno...", 0);
  std::string texto;
  for (const std::string& l : lote) texto += l + "\r\n";
  const std::string resposta = cliente_.Post("/ManagerAPIWeb/nfse/envia", {{"arquivo", texto}});
  const std::string& d = cliente_.Delimitador();
  size_t ordem = 0;
  for (std::string linha : edoc::Campos(resposta, "\n")) {
    // The answer is split at the line feed, so a CRLF answer leaves a carriage return that would
    // otherwise stick to the last field.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    // Lines are matched to notes by position alone. The counter moves before the try, so a line
    // that fails does not shift the numbers of those after it; a line beyond the last note gets an
    // empty number.
    const std::string numero = ordem < numeros.size() ? numeros[ordem] : std::string();
    ++ordem;
    try {
      std::string retorno;
      // The server already holds this RPS, so its stored result is fetched by number and series
      // and then handled like that of a new note.
      if (edoc::Contem(edoc::Maiusculas(linha), "ESPDMANNFSEJAEXISTE")) {
        retorno = consultarNFSeExistente(linha);
      } else {
        const std::string handle =
            linha.find(d) == std::string::npos ? std::string() : edoc::Antes(linha, d);
        // A line with no delimiter or with a blank first field carries no handle and ends the
        // reading of the answer.
        if (edoc::Trim(handle).empty()) break;
        // Checked before the handle is used: an error line raises here, is logged below, and the
        // loop goes on with the next line.
        edoc::validaException(linha, d);
        if (informaChave) informaChave(numero);
        // The reply to the resolve request is not read; the outcome is taken from the consult by
        // handle that follows, so this order matters.
        cliente_.PostCorpo("/ManagerAPIWeb/nfse/resolve",
                           "NomeCidade=" + CidadeResolucao() + "\r\nHandle=" + handle);
        retorno = consultarNFSeHandle(handle);
      }
      edoc::validaException(retorno, d);
      const TRetornoManager r = lerRetornoNFSe(retorno);
      gerenciaResultadoNFSe(r);
      exibirResultadoNFSe(r);
    } catch (const std::exception& e) {
      log_(e.what(), kVermelho);
    }
  }
}

void TNFSeEdoc::resolverNFSe(const std::vector<int64_t>& notas) {
  log_("Resolvendo...", 0);
  const std::string& d = cliente_.Delimitador();
  for (const int64_t id : notas) {
    try {
      data::Query n(&conn_);
      n.SQL.SetText(kSqlNota);
      n.ParamByName("ID").SetAsFloat(static_cast<double>(id));
      n.Open();
      const std::string numero = Texto(n.FieldByName("NUMERO_DOCUMENTO").Value());
      log_("NFSe " + numero, 0);
      log_("Consultando primeira tentativa...", 0);
      // The integration id sent in the RPS is the note's own id, so it is the most direct key. The
      // second attempt uses the company's CNPJ, the number and the series.
      std::string retorno = consultarNFSeIntegracao(std::to_string(id));
      edoc::validaException(retorno, d);
      if (!nfseLocalizada(retorno)) {
        log_("  NFSe não localizada...", 0);
        log_("Consultando segunda tentativa......", 0);
        retorno = consultarNFSeRps(Texto(n.FieldByName("CNPJ").Value()), numero,
                                   Texto(n.FieldByName("SERIE").Value()));
        edoc::validaException(retorno, d);
      }
      if (nfseLocalizada(retorno)) {
        log_("Resolvendo NFSe...", 0);
        const TRetornoManager r = lerRetornoNFSe(retorno);
        gerenciaResultadoNFSe(r);
        exibirResultadoNFSe(r);
      } else {
        // Unknown to the server by either key, the note goes back to typing, the situation a new
        // send demands.
        Grava("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :ID",
              {Variant(id)}, "Problemas ao setar a NFe em digitação\r");
        log_("  NFSe não localizada, envie-a novamente...", 0);
      }
    } catch (const std::exception& e) {
      // Logged; the next note is resolved all the same.
      log_(e.what(), kVermelho);
    }
  }
}

// Tells just whether the server reported no match, in any mix of case. resolverNFSe runs
// validaException first, so that an error answer is not taken for a note that was found.
bool TNFSeEdoc::nfseLocalizada(const std::string& resposta) {
  return !edoc::Contem(edoc::Maiusculas(resposta), "NENHUM");
}

TRetornoManager TNFSeEdoc::lerRetornoNFSe(const std::string& linha) {
  // The consult asks for no return code: the row reader's third position is left empty.
  const std::string& d = cliente_.Delimitador();
  // With "," as delimiter, "123,45,ok,X" becomes "123,45,,ok,X": protocol and integration id keep
  // their places and the reason moves to the fourth. Answers of one or two fields are passed on as
  // they are.
  std::vector<std::string> campos = edoc::Campos(linha, d);
  if (campos.size() > 2) campos.insert(campos.begin() + 2, std::string());
  std::string padrao;
  for (size_t i = 0; i < campos.size(); ++i) padrao += (i ? d : std::string()) + campos[i];
  TRetornoManager r;
  edoc::lerRetornoManager(padrao, d, 0, edoc::AbaEdoc::NFSe, r,
                          [](const std::string& s) { return s; });
  r.retorno_completo = linha;
  // In a service note's answer this field carries the integration id, which is the key of the
  // note's row. Text that is not a number gives 0.
  if (!r.chaveAcesso.empty()) r.id_documento = StrToIntDef(r.chaveAcesso, 0);
  const std::string s = edoc::Maiusculas(r.situacao);
  // Both states mean that the server holds the RPS without a final answer. As "D" they lead
  // gerenciaResultadoNFSe to discard it there and reopen the note for typing.
  if (s == "REGISTRADA" || s == "PENDENTE") r.situacao = "D";
  if (r.descricaoRetorno.empty()) r.descricaoRetorno = r.descricaoSituacao;
  return r;
}

// Each situation letter has its own way of being stored; a letter outside A, G, C, P and D changes
// nothing in the database.
void TNFSeEdoc::gerenciaResultadoNFSe(const TRetornoManager& r) {
  const auto id = static_cast<int64_t>(r.id_documento);
  // An answer in process or to type again comes too late for a note another desk stored
  // answered: it stays, and its RPS is not discarded.
  if ((r.situacao == "P" || r.situacao == "D") && edoc::Respondida(SituacaoNota(id))) return;
  if (r.situacao == "A") {
    edoc::SituacaoAutorizadaNFe(conn_, r);
  } else if (r.situacao == "G") {
    edoc::SituacaoDenegadaNFe(conn_, id);
  } else if (r.situacao == "C") {
    const Variant data = r.dataCancelamento.empty() ? Variant::Null() : Variant(r.dataCancelamento);
    try {
      // The cancellation procedure and the change of situation are committed together, so a
      // failure in either leaves the note as it was.
      db::Transaction t(conn_);
      cancelarNFSeBanco(id, data);
      conn_.ExecSQL(
          "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C', NUMERO_PROTOCOLO_CANCELAMENTO = :P, "
          "DATA_CANCELAMENTO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS') WHERE ID_NOTA_FISCAL = :ID",
          {Variant(r.protocoloCancelamento), data, Variant(id)});
      t.Commit();
    } catch (const std::exception& e) {
      throw Exception(std::string("Problemas ao setar a NFe para Cancelada\r") + e.what());
    }
  } else if (r.situacao == "P") {
    MarcaEmProcessamento(id);
  } else if (r.situacao == "D") {
    // Discarded at the server first: a failed discard leaves the note as it is.
    descartarNFSe(id);
    Grava("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :ID",
          {Variant(id)}, "Problemas ao setar a NFe em digitação\r");
  }
}

// Opens no transaction and does not commit: the caller's transaction covers it.
void TNFSeEdoc::cancelarNFSeBanco(int64_t id, const Variant& data) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT USUARIO_CANCELAMENTO, JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
      "ID_NOTA_FISCAL = :ID");
  q.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  q.Open();
  // A note that already has a cancelling user is left alone, so a repeated "cancelled" answer does
  // not run the procedure twice.
  if (q.IsEmpty() || !q.FieldByName("USUARIO_CANCELAMENTO").IsNull()) return;
  const std::string guardada =
      edoc::Trim(Texto(q.FieldByName("JUSTIFICATIVA_CANCELAMENTO").Value()));
  // The user is set in the same block, ahead of the procedure. The stored justification is
  // preferred over the standard text, and a null date makes the procedure receive the database's
  // current time.
  conn_.ExecSQL(
      "BEGIN KAPRO.PKG_KAPRO.SET_USUARIO(USER); KAPRO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE(:ID, 0, "
      ":J, NVL(TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS'), SYSDATE), NULL, NULL, NULL); END;",
      {Variant(id), Variant(guardada.empty() ? "Erro na Digitação da Nota Fiscal" : guardada),
       data});
}

// The handle is the one field requested and the limit is one row, so the trimmed answer is the
// handle itself. No match raises, which stops the discard or the e-mail that needed it.
std::string TNFSeEdoc::obterHandleNFSe(int64_t id) {
  const std::string resposta = cliente_.Get(
      "/ManagerAPIWeb/nfse/consulta?limite=1&Campos=handle&Visao=TspdNFSe&Filtro="
      "cnpj=" +
      cliente_.Cnpj() + "+and+idintegracao=" + std::to_string(id));
  if (edoc::Contem(edoc::Maiusculas(resposta), "NENHUM"))
    throw Exception("NFSe não encontrada no Manager e-Doc! CNPJ " + cliente_.Cnpj() +
                    "Código Integração: " + std::to_string(id));
  return edoc::Trim(resposta);
}

// Failures of the lookup, the request and the server's own answer all leave as one exception, and
// gerenciaResultadoNFSe relies on it to keep the note's situation unchanged.
void TNFSeEdoc::descartarNFSe(int64_t id) {
  try {
    const std::string handle = obterHandleNFSe(id);
    const std::string resposta = cliente_.Post(
        "/ManagerAPIWeb/nfse/descarta", {{"NomeCidade", CidadeDescarte()}, {"handle", handle}});
    edoc::validaException(resposta, cliente_.Delimitador());
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao descartar NFse do Manager e-Doc!") + e.what());
  }
}

// `filtro` is added as it stands because its "=" and "+and+" must reach the server unencoded;
// callers encode the values they put in it. `visao` is the name of the query parameter and not its
// value.
std::string TNFSeEdoc::Consulta(const std::string& filtro, const std::string& visao) {
  return cliente_.Get("/ManagerAPIWeb/nfse/consulta?" + std::string(kCampos) + "&" + visao +
                      "=TspdNFSe&Filtro=" + filtro);
}

// Takes number and series from the server's message: "rps(123) série(1)" gives 123 and 1. The
// search for the series starts where the number ended, so the two must come in that order.
std::string TNFSeEdoc::consultarNFSeExistente(const std::string& linha) {
  size_t desde = 0;
  const std::string rps = Entre(linha, "rps(", ")", desde);
  const std::string serie = Entre(linha, "série(", ")", desde);
  return consultarNFSeRps(cliente_.Cnpj(), rps, serie);
}

std::string TNFSeEdoc::consultarNFSeRps(const std::string& cnpj, const std::string& rps,
                                        const std::string& serie) {
  return Consulta("cnpj=" + net::FormEncode(cnpj) + "+and+nrps=" + net::FormEncode(rps) +
                      "+and+serie=" + net::FormEncode(serie),
                  "Visao");
}

std::string TNFSeEdoc::consultarNFSeIntegracao(const std::string& id) {
  return Consulta("idintegracao=" + net::FormEncode(id));
}

std::string TNFSeEdoc::consultarNFSeHandle(const std::string& handle) {
  return Consulta("handle=" + net::FormEncode(handle));
}

// Sends one request per registered address of type 'FA'. With no address it logs that and the loop
// has nothing to do. The catch lies outside the loop, so a failure at one address ends the sending
// for those after it.
void TNFSeEdoc::enviarEmailNFSe(int64_t id, const std::string& nome, const std::string& numero,
                                int64_t entidade) {
  try {
    const std::string assunto = "Envio de Nota de Serviço Eletronica - " + numero;
    const std::string texto =
        "Segue em anexo o XML e o PDF da Nota de Servico Eletronica, numero documento: " + numero;
    log_("Configurando envio de email...", 0);
    log_("Carregando parâmetros...", 0);
    data::Query emails(&conn_);
    emails.SQL.SetText(
        "SELECT DISTINCT EMAIL FROM KAPRO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID AND "
        "TIPO_MAIL = 'FA' ORDER BY EMAIL");
    emails.ParamByName("ID").SetValue(Variant(entidade));
    emails.Open();
    if (emails.IsEmpty())
      log_("Não existe email cadastrado para destinatário: " + nome + ", nota :" + numero,
           kVermelho);
    for (emails.First(); !emails.Eof(); emails.Next()) {
      const std::string corpo =
          edoc::CorpoLinhas({{"EmailTomador", Texto(emails.FieldByName("EMAIL").Value())},
                             {"Handle", obterHandleNFSe(id)},
                             {"CNPJ", cliente_.Cnpj()},
                             {"NomeCidade", cidade_},
                             {"Assunto", assunto},
                             {"Texto", texto}});
      log_("Enviando email...", 0);
      const std::string resposta = cliente_.PostCorpo("/ManagerAPIWeb/nfse/email", corpo);
      log_("Recuperando retorno...", 0);
      edoc::validaException(resposta, cliente_.Delimitador());
      // The leading "OK," of the answer is taken out so that the user reads just the server's
      // message.
      log_(SubstituiTexto(resposta, "OK,", "") + "! Nota: " + numero + " ! Destinatário :" + nome,
           kVerde);
    }
  } catch (const std::exception& e) {
    log_(e.what(), kVermelho);
  }
}

}  // namespace kapro
