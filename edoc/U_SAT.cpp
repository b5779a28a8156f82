/*
 * Sends, queries, cancels and prints electronic coupons through the HTTP interface of a SAT
 * manager. A send turns the coupon's rows into name=value lines, posts them, checks the status in
 * the reply and stores the text sent; it then queries the device, which updates the coupon row,
 * and prints. Replies are delimited text read by position, and each operation has its own field
 * layout. Key, status, number and date of the last reply stay in members, and AtualizaCupom writes
 * from them, so it has to run after ConsultarCFeSAT has parsed a reply.
 */
#include "edoc/U_SAT.h"

#include <QString>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/servidor_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/app/session_setup.h"
#include "platform/data/query.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

namespace kapro {

namespace {

// The CPF value treated as a customer not identified: the address tags are left out and the
// constructor skips its address checks.
const char* const kAnonimo = "00000000000";
// Statuses are compared as text, leading zero included. The first leads to situation "A" and code
// "100", the second to "C" and "101".
const char* const kStatusAutorizado = "06000";
const char* const kStatusCancelado = "07000";

std::string Texto(const Variant& v) {
  return v.IsNull() ? std::string() : v.AsString();
}
// Null and empty both count as 0, so callers that must tell a missing value from zero test the
// Variant themselves.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}
using edoc::Contem;
using edoc::IniciaisMaiusculas;
using edoc::Maiusculas;
using edoc::Trim;
bool Contido(const std::string& valor, std::initializer_list<const char*> lista) {
  for (const char* item : lista)
    if (valor == item) return true;
  return false;
}

// A number with `casas` decimals and a point; none for a null value.
std::optional<std::string> Decimal(const Variant& v, int casas) {
  // A missing value gives no text rather than "0.00", and GerarTags then leaves the whole line
  // out.
  if (v.IsNullOrEmpty()) return std::nullopt;
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.*f", casas, v.AsFloat());
  return std::string(texto);
}
std::optional<std::string> Decimal(double v, int casas) {
  return Decimal(Variant(v), casas);
}
// A number as plain text: its shortest form with a point.
std::string NumeroSimples(double v) {
  // Four decimals are printed first and the trailing zeros cut: 2.5 goes from "2.5000" to "2.5".
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.4f", v);
  std::string s = texto;
  while (s.back() == '0') s.pop_back();
  // The zeros stop at the point, so whole numbers keep their own zeros: "100.0000" becomes "100."
  // and then "100".
  if (s.back() == '.') s.pop_back();
  return s;
}
// Gives the text the optional type, so it can stand opposite std::nullopt in a conditional
// expression. Unlike SeNaoVazio it keeps an empty text, which is written as a tag with nothing
// after the equals sign.
std::optional<std::string> Valor(const std::string& s) {
  return s;
}
// An empty text becomes "no value", which drops the tag from the file instead of writing it blank.
std::optional<std::string> SeNaoVazio(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return s;
}

// The coupon with its checkout, the company's point-of-sale parameters and the address of its
// rural property, when it names one, else of its customer (the town through the postal code).
const char* const kSqlCupom =
    "SELECT C.ID_CUPOM, C.NUMERO_CUPOM, C.CHAVE_ACESSO, C.SITUACAO, C.CRIACAO_USER, "
    "C.TIPO_EMISSAO_NFCE, C.CPF, C.VALOR_APROXIMADO_TRIBUTOS, C.VALOR_TOTAL_TRIBUTOS, "
    "P.SEQUENCIAL_PDV, P.NFCE_IMPRESSORA, P.SAT_SERIE, P.SAT_PORTA, P.SAT_IP, P.SAT_VERSAO, "
    "P.SAT_SIGN_AC, P.FORMA_IMPRESSAO, PA.SAT_DELIMITADOR, PA.CNPJ_SOFTWARE_HOUSE, "
    "PA.IDENTIFICACAO_AMBIENTE_NFCE, PE.SAT_ID_MODELO_DOCUMENTO, E.CGC, E.INSCRICAO_ESTADUAL, "
    "CL.RAZAO_SOCIAL, CL.UF CLIENTE_UF, PR.ID_PROPRIEDADE_RURAL, PR.CNPJ_PROPRIEDADE, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.ENDERECO ELSE PR.ENDERECO END CLI_END, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.NUMERO ELSE PR.NUMERO END CLI_NUMERO, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.BAIRRO ELSE PR.BAIRRO END CLI_BAIRRO, "
    "CI.DESCRICAO CLI_MUNI, CI.UF CLI_UF "
    "FROM KAPRO_PDV.CUPOM C "
    "LEFT JOIN KAPRO_PDV.PDV P ON P.SEQUENCIAL_PDV = C.SEQUENCIAL_PDV "
    "LEFT JOIN KAPRO_PDV.PARAMETROS PA ON PA.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_PDV.PARAMETRO_EMPRESA PE ON PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_PDV.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_PDV.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL "
    "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.CEP "
    "ELSE PR.CEP END "
    "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE "
    "WHERE C.ID_CUPOM = :ID_CUPOM";

// Products and tax classes are left joined, so an item stays in the coupon even when they are
// missing. The order decides the item numbers that GerarTX2Sat gives out, and the second sort key
// settles ties.
const char* const kSqlItens =
    "SELECT I.CODIGO_PRODUTO, PR.DESCRICAO, CF.CODIGO_NCM, PR.CEST, I.CODIGO_OPERACAO, "
    "PR.UNIDADE, I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_DESCONTO, I.VALOR_DESCONTO_VENDA, "
    "I.VALOR_ACRESCIMO, I.VALOR_ACRESCIMO_VENDA, I.VALOR_APROXIMADO_TRIBUTOS, "
    "I.VALOR_TOTAL_TRIBUTOS, I.ORIGEM, I.CODIGO_ICMS, I.ALIQUOTA_ICMS, I.CST_PIS, I.BASE_PIS, "
    "I.ALIQUOTA_PIS, I.VALOR_PIS, I.CST_COFINS, I.BASE_COFINS, I.ALIQUOTA_COFINS, "
    "I.VALOR_COFINS FROM KAPRO_PDV.CUPOM_ITEM I "
    "LEFT JOIN KAPRO_PDV.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
    "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
    "PR.ID_CLASSIFICACAO_FISCAL "
    "WHERE I.ID_CUPOM = :ID_CUPOM ORDER BY I.SEQUENCIAL_INS, I.ID_CUPOM_ITEM";

// The terminal operations are counted in subqueries rather than joined, so a payment with several
// operations still gives one row. VALOR_TROCO belongs to the coupon and is repeated on each of its
// payments.
const char* const kSqlPagamentos =
    "SELECT F.CODIGO_FORMA_PGTO_SEFAZ, R.VALOR, R.ORIGEM, C.VALOR_TROCO, "
    "(SELECT COUNT(*) FROM KAPRO_PDV.CUPOM_RECEBIMENTO_TEF T WHERE T.ID_CUPOM_RECEBIMENTO = "
    "R.ID_CUPOM_RECEBIMENTO AND T.TIPO_OPERACAO = 'CRT') VENDAS, "
    "(SELECT COUNT(*) FROM KAPRO_PDV.CUPOM_RECEBIMENTO_TEF T WHERE T.ID_CUPOM_RECEBIMENTO = "
    "R.ID_CUPOM_RECEBIMENTO AND T.TIPO_OPERACAO = 'CNC') CANCELAMENTOS "
    "FROM KAPRO_PDV.CUPOM_RECEBIMENTO R "
    "JOIN KAPRO_PDV.FORMA_PAGAMENTO F ON F.ID_FORMA_PAGAMENTO = R.ID_FORMA_PAGAMENTO "
    "JOIN KAPRO_PDV.CUPOM C ON C.ID_CUPOM = R.ID_CUPOM "
    "WHERE R.ID_CUPOM = :ID_CUPOM ORDER BY R.ID_CUPOM_RECEBIMENTO";

// Shared by the constructor, which checks the settings, and by GerarTX2Sat, which writes the
// header. The query is left open, and is empty when the coupon does not exist.
void AbreCupom(data::Query& q, double idCupom) {
  q.SQL.SetText(kSqlCupom);
  q.ParamByName("ID_CUPOM").SetAsFloat(idCupom);
  q.Open();
}

// The coupon's header fields, in the layout's order.
std::vector<CampoTx2> CamposCabecalho(data::Query& q) {
  const auto campo = [&q](const char* nome) { return Texto(q.FieldByName(nome).Value()); };
  // In environment 2 the two CNPJs and the IE are replaced by fixed values, whatever the company's
  // records hold.
  const bool homologacao = Numero(q.FieldByName("IDENTIFICACAO_AMBIENTE_NFCE").Value()) == 2;
  const std::string cpf = campo("CPF");
  const bool anonimo = cpf == kAnonimo;
  const bool exterior = campo("CLIENTE_UF") == "EX";
  const std::string cnpjPropriedade = campo("CNPJ_PROPRIEDADE");
  // Without a property CNPJ, a document of 14 characters goes to CNPJ_E02 and a shorter one to
  // CPF_E03. With a property CNPJ, its digits go to CNPJ_E02 if the coupon has a document at all,
  // and CPF_E03 is dropped.
  std::optional<std::string> cnpjDestinatario, cpfDestinatario;
  if (cnpjPropriedade.empty()) {
    // The single blank is deliberate in effect: GerarTags trims it, so the tag is written empty,
    // whereas std::nullopt would remove the line.
    cnpjDestinatario = cpf.size() == 14 && !anonimo && !exterior ? cpf : " ";
    if (cpf.size() < 14 && !cpf.empty() && !anonimo && !exterior) cpfDestinatario = cpf;
  } else if (!cpf.empty()) {
    cnpjDestinatario = SoNumeros(cnpjPropriedade);
  }
  // Drops every address tag for an unidentified customer, including the "S/N" that would otherwise
  // stand in for a missing number.
  const auto endereco = [&](std::optional<std::string> valor) {
    return anonimo ? std::nullopt : valor;
  };
  const std::string numero = Trim(campo("CLI_NUMERO"));
  const Variant aproximado = q.FieldByName("VALOR_APROXIMADO_TRIBUTOS").Value();
  const std::string ie = SoNumeros(campo("INSCRICAO_ESTADUAL"));
  // The order of the entries is the order of the lines in the file. The approximate tax total is
  // used when above zero; otherwise the coupon's total taxes take its place.
  return {
      {"versaoDadosEnt_A03", Trim(campo("SAT_VERSAO"))},
      {"CNPJ_B11", homologacao ? "22222222222222" : campo("CNPJ_SOFTWARE_HOUSE")},
      {"signAC_B12", Trim(campo("SAT_SIGN_AC"))},
      {"numeroCaixa_B14",
       CompletaZeros(FormatFloat("0", Numero(q.FieldByName("SEQUENCIAL_PDV").Value())), 3)},
      {"CNPJ_C02", homologacao ? "11111111111111" : CompletaZeros(SoNumeros(campo("CGC")), 14)},
      {"IE_C12", homologacao ? "111111111111" : (ie.empty() ? " " : ie)},
      {"IM_C13", " "},
      {"cRegTribISSQN_C15", " "},
      {"indRatISSQN_C16", "N"},
      {"CNPJ_E02", cnpjDestinatario},
      {"CPF_E03", cpfDestinatario},
      {"XNOME_E04", SeNaoVazio(campo("RAZAO_SOCIAL"))},
      {"xLgr_G02", endereco(SeNaoVazio(campo("CLI_END")))},
      {"nro_G03", endereco(numero.empty() ? "S/N" : numero)},
      {"xCpl_G04", std::nullopt},
      {"xBairro_G05", endereco(SeNaoVazio(campo("CLI_BAIRRO")))},
      {"xMun_G06", endereco(SeNaoVazio(IniciaisMaiusculas(campo("CLI_MUNI"))))},
      {"UF_G07", endereco(SeNaoVazio(campo("CLI_UF")))},
      {"vCFeLei12741_W22", Numero(aproximado) > 0
                               ? Decimal(aproximado, 2)
                               : Decimal(q.FieldByName("VALOR_TOTAL_TRIBUTOS").Value(), 2)},
  };
}

// One item's fields, numbered `numero`.
std::vector<CampoTx2> CamposItem(data::Query& q, int numero) {
  const auto valor = [&q](const char* nome) { return q.FieldByName(nome).Value(); };
  const auto campo = [&](const char* nome) { return Texto(valor(nome)); };
  // Adds two amounts of the item: 1.50 and 0.25 give "1.75". The tag is left out only when both
  // are zero or missing, not when they happen to cancel out.
  const auto soma = [&](const char* a, const char* b) -> std::optional<std::string> {
    const double total = Numero(valor(a)) + Numero(valor(b));
    if (Numero(valor(a)) == 0 && Numero(valor(b)) == 0) return std::nullopt;
    return Decimal(total, 2);
  };
  const std::string icms = campo("CODIGO_ICMS");
  // Three-character codes from "000" to "290", compared as text, which works as a numeric range
  // because the length is fixed.
  const bool normal = icms.size() == 3 && icms >= "000" && icms <= "290";
  const bool simples = Contido(icms, {"101", "102", "201", "202", "500", "900"});
  // The codes for which the ICMS rate is written. "060", for one, lies in the range above but not
  // in this list, so its item goes out without pICMS_N08.
  const bool comAliquota =
      Contido(icms, {"000", "010", "020", "051", "070", "090", "100", "110", "120", "151", "170",
                     "190", "200", "210", "220", "251", "270", "290", "900"});
  const double origem = Numero(valor("ORIGEM"));
  std::string ncm = campo("CODIGO_NCM");
  // The dots are removed and the code completed to 8 digits, so "1006.30.21" becomes "10063021".
  // "99" and an empty code are kept as they are; the empty one is then dropped.
  if (ncm != "99" && !ncm.empty()) ncm = CompletaZeros(SubstituiTexto(ncm, ".", ""), 8);
  const std::string cest = campo("CEST");
  const Variant aproximado = valor("VALOR_APROXIMADO_TRIBUTOS");
  // Builds the five values of a PIS or COFINS group, in the order in which the field list below
  // takes them by index: code, base, rate, quantity, value. Code "03" fills the last two and
  // leaves out base and rate; the other codes in the comBase list carry the code alone.
  const auto contribuicao = [&](const std::string& cst, const char* base, const char* aliquota,
                                const char* total, int casasQuantidade) {
    const bool comBase = !Contido(cst, {"03", "04", "06", "07", "08", "09"});
    const bool porQuantidade = cst == "03";
    const Variant taxa = valor(aliquota);
    return std::vector<std::optional<std::string>>{
        SeNaoVazio(cst),
        comBase ? Decimal(valor(base), 2) : std::nullopt,
        comBase && !taxa.IsNullOrEmpty() ? Decimal(taxa.AsFloat() / 100, 4) : std::nullopt,
        porQuantidade && !valor("QUANTIDADE").IsNullOrEmpty()
            ? (casasQuantidade == 0 ? Valor(NumeroSimples(valor("QUANTIDADE").AsFloat()))
                                    : Decimal(valor("QUANTIDADE"), casasQuantidade))
            : std::nullopt,
        porQuantidade ? Decimal(valor(total), 2) : std::nullopt,
    };
  };
  const auto pis = contribuicao(campo("CST_PIS"), "BASE_PIS", "ALIQUOTA_PIS", "VALOR_PIS", 0);
  const auto cofins =
      contribuicao(campo("CST_COFINS"), "BASE_COFINS", "ALIQUOTA_COFINS", "VALOR_COFINS", 2);
  // Entries without a value are skipped by GerarTags, so an item shows only the tags that apply to
  // it; the sequence of the others still follows this list.
  return {
      {"nItem_H02", std::to_string(numero)},
      {"cProd_I02", SeNaoVazio(campo("CODIGO_PRODUTO"))},
      {"cEAN_I03", std::nullopt},
      {"xProd_I04", SeNaoVazio(campo("DESCRICAO"))},
      {"NCM_I05", SeNaoVazio(ncm)},
      {"CEST_I05C",
       cest.empty() ? std::nullopt : Valor(CompletaZeros(SubstituiTexto(cest, ".", ""), 7))},
      {"CFOP_I06", SeNaoVazio(campo("CODIGO_OPERACAO"))},
      {"uCom_I07", SeNaoVazio(campo("UNIDADE"))},
      {"qCom_I08", Decimal(valor("QUANTIDADE"), 4)},
      {"vUnCom_I09", Decimal(valor("VALOR_UNITARIO"), 2)},
      {"indRegra_I11", "A"},
      {"vDesc_I12", soma("VALOR_DESCONTO", "VALOR_DESCONTO_VENDA")},
      {"vOutro_I13", soma("VALOR_ACRESCIMO", "VALOR_ACRESCIMO_VENDA")},
      {"VITEM12741_M02",
       Numero(aproximado) > 0 ? Decimal(aproximado, 2) : Decimal(valor("VALOR_TOTAL_TRIBUTOS"), 2)},
      {"Orig_N06",
       normal || simples ? Valor(FormatFloat("0", origem == 9 ? 0 : origem)) : std::nullopt},
      {"CST_N07", normal ? Valor(icms.substr(1, 2)) : std::nullopt},
      {"pICMS_N08", comAliquota ? Decimal(valor("ALIQUOTA_ICMS"), 2) : std::nullopt},
      {"CSOSN_N10", simples ? Valor(icms.substr(1, 2)) : std::nullopt},
      {"CST_Q07", pis[0]},
      {"vBC_Q08", pis[1]},
      {"pPIS_Q09", pis[2]},
      {"qBCProd_Q11", pis[3]},
      {"vAliqProd_Q12", pis[4]},
      {"CST_S07", cofins[0]},
      {"vBC_S08", cofins[1]},
      {"pCOFINS_S09", cofins[2]},
      {"qBCProd_S11", cofins[3]},
      {"vAliqProd_S12", cofins[4]},
  };
}

// The coupon's payments in the layout's order: the terminal's card sales not cancelled, the
// typed payments but cash, then the cash with the change given.
std::vector<std::vector<CampoTx2>> CamposPagamentos(db::Connection& conn, double idCupom) {
  data::Query q(&conn);
  q.SQL.SetText(kSqlPagamentos);
  q.ParamByName("ID_CUPOM").SetAsFloat(idCupom);
  q.Open();
  // Three lists keep the groups apart while the rows arrive in id order; they are joined at the
  // end.
  std::vector<std::vector<CampoTx2>> terminal, digitados, dinheiro;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string codigo = Texto(q.FieldByName("CODIGO_FORMA_PGTO_SEFAZ").Value());
    const std::string origem = Trim(Texto(q.FieldByName("ORIGEM").Value()));
    double valor = Numero(q.FieldByName("VALOR").Value());
    std::vector<std::vector<CampoTx2>>* parte = nullptr;
    if (origem == "T") {
      // A terminal payment counts only with at least one 'CRT' operation and no 'CNC'. One
      // cancellation excludes the whole payment, however many sales it has.
      if (codigo != "01" && Numero(q.FieldByName("VENDAS").Value()) > 0 &&
          Numero(q.FieldByName("CANCELAMENTOS").Value()) == 0)
        parte = &terminal;
    } else if (origem.empty() || origem == "M") {
      if (codigo == "01") {
        // The change is added back, so the amount is what the customer handed over: 46.50 received
        // with 3.50 of change is sent as 50.00.
        valor += Numero(q.FieldByName("VALOR_TROCO").Value());
        parte = &dinheiro;
      } else {
        parte = &digitados;
      }
    }
    // Payments with another origin, and terminal rows that failed the test above, are not sent.
    if (!parte) continue;
    parte->push_back(
        {{"cMP_WA03", SeNaoVazio(codigo)}, {"vMP_WA04", Decimal(valor, 2)}, {"cAdmC_WA05", {}}});
  }
  terminal.insert(terminal.end(), digitados.begin(), digitados.end());
  terminal.insert(terminal.end(), dinheiro.begin(), dinheiro.end());
  return terminal;
}

// The answer's text past the delimiter that follows its status, the delimiter included.
std::string Resto(const std::vector<std::string>& campos, size_t desde, const std::string& d) {
  // The delimiter goes before each piece, so the text starts with one. With "|" as delimiter,
  // pieces "a" and "b" give "|a|b"; when no pieces are left the result is empty.
  std::string resto;
  for (size_t i = desde; i < campos.size(); ++i) resto += d + campos[i];
  return resto;
}

}  // namespace

// The four values are filled in by position, so their order must stay that of the CredenciaisSat
// members.
CredenciaisSat LeCredenciaisSat() {
  return {ReadSetting("KAPRO_SAT_CNPJ", "Cnpj", "SAT"),
          ReadSetting("KAPRO_SAT_GRUPO", "Grupo", "SAT"),
          ReadSetting("KAPRO_SAT_USUARIO", "Usuario", "SAT"),
          ReadSetting("KAPRO_SAT_SENHA", "Senha", "SAT")};
}

// Replaces whole strings, not single characters, because an accented letter takes more than one
// byte in UTF-8: "ação" becomes "acao" and "nº" becomes "n.". Letters not in the table pass
// through unchanged.
std::string ReplaceCaracteres(const std::string& value) {
  static const char* const kTroca[][2] = {
      {"á", "a"}, {"ç", "c"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"}, {"à", "a"},
      {"è", "e"}, {"ì", "i"}, {"ò", "o"}, {"ù", "u"}, {"â", "a"}, {"ê", "e"}, {"î", "i"},
      {"ô", "o"}, {"û", "u"}, {"ã", "a"}, {"õ", "o"}, {"ë", "e"}, {"ü", "u"}, {"Á", "A"},
      {"Ç", "C"}, {"É", "E"}, {"Í", "I"}, {"Ó", "O"}, {"Ú", "U"}, {"À", "A"}, {"È", "E"},
      {"Ì", "I"}, {"Ò", "O"}, {"Ù", "U"}, {"Â", "A"}, {"Ê", "E"}, {"Î", "I"}, {"Ô", "O"},
      {"Û", "U"}, {"Ã", "A"}, {"Õ", "O"}, {"Ë", "E"}, {"Ü", "U"}, {"º", "."}, {"ª", "."},
  };
  std::string texto = value;
  for (const auto& [acentuada, simples] : kTroca) texto = SubstituiTexto(texto, acentuada, simples);
  return texto;
}

// Appends one "name=value" line per field to the lines already there. A field named FIM, in any
// case, ends the list, and a field without a value gives no line.
void GerarTags(std::vector<std::string>& arquivo, const std::vector<CampoTx2>& campos) {
  for (const auto& [nome, valor] : campos) {
    if (Maiusculas(nome) == "FIM") return;
    if (!valor) continue;
    // Each tag must stay on a single line, since the lines are later joined by line breaks; a
    // break inside a value would start a false tag.
    arquivo.push_back(nome + "=" + Trim(RemoveQuebraLinha(ReplaceCaracteres(*valor))));
  }
}

// Writes each column of the current row under its own field name. Null columns are left out, while
// empty texts are kept.
void GerarTags(std::vector<std::string>& arquivo, data::DataSet& q) {
  std::vector<CampoTx2> campos;
  for (int i = 0; i < q.FieldCount(); ++i) {
    const Variant v = q.Fields(i).Value();
    campos.emplace_back(q.Fields(i).FieldName(), v.IsNull() ? std::nullopt : Valor(v.AsString()));
  }
  GerarTags(arquivo, campos);
}

// Loads the coupon's settings and refuses to go on while one that a send needs is missing, so the
// failure comes before any contact with the device.
TSAT::TSAT(db::Connection& conn, double id_cupom, TTipoConexao, CredenciaisSat credenciais)
    : conn_(conn), credenciais_(std::move(credenciais)) {
  data::Query q(&conn_);
  AbreCupom(q, id_cupom);
  const auto campo = [&q](const char* nome) {
    // A coupon that does not exist reads as all empty, so it is rejected by the first check below,
    // with the message about communication settings.
    return q.IsEmpty() ? std::string() : Trim(Texto(q.FieldByName(nome).Value()));
  };
  portaSat_ = campo("SAT_PORTA");
  ipSat_ = campo("SAT_IP");
  sequencialPdv_ = q.IsEmpty() ? 0 : Numero(q.FieldByName("SEQUENCIAL_PDV").Value());
  numeroCupom_ = campo("NUMERO_CUPOM");
  // Read without trimming, unlike the other texts, because blanks may be part of the delimiter.
  delimitador_ = q.IsEmpty() ? std::string() : Texto(q.FieldByName("SAT_DELIMITADOR").Value());
  nomeImpressora_ = campo("NFCE_IMPRESSORA");
  serie_ = campo("SAT_SERIE");
  formaImpressao_ = campo("FORMA_IMPRESSAO");
  // This text is the integration id: it is sent with the coupon and later used by ConsultarCFeSAT
  // to find it again.
  idCupom_ = FloatToStr(id_cupom);
  const auto exige = [](bool falta, const char* mensagem) {
    if (falta) throw Exception(mensagem);
  };
  exige(portaSat_.empty() || ipSat_.empty(),
        "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba "
        "SAT.");
  exige(delimitador_.empty(),
        "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado "
        "na kapro_pdv.parametros campo sat_delimitador.");
  exige(campo("CNPJ_SOFTWARE_HOUSE").empty(), "O CNPJ da Software House não está parametrizado.");
  exige(campo("SAT_VERSAO").empty(), "A versão do SAT utilizado não está parametrizada.");
  exige(campo("SAT_ID_MODELO_DOCUMENTO").empty(),
        "O modelo de documento utilizado para o SAT não está parametrizado.");
  exige(campo("SAT_SIGN_AC").empty(), "A assinatura do SAT não está parametrizada.");
  // The checks that follow concern the customer's address, which CamposCabecalho does not send in
  // this case.
  if (campo("CPF") == kAnonimo) return;
  exige(campo("CLI_UF").empty(),
        "A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está "
        "cadastrado.");
  exige(campo("CLI_MUNI").empty(),
        "O município do cliente não foi informado. Por favor verifique se o município está "
        "informado no cadastro do cliente.");
  exige(campo("CLI_BAIRRO").empty(),
        "O bairro do cliente não foi informado. Por favor verifique se o bairro está informado "
        "no cadastro do cliente.");
  exige(campo("CLI_END").empty(),
        "O endereço do cliente não foi informado. Por favor verifique se o endereço está "
        "informado no cadastro do cliente.");
}

// Loads only the checkout's connection and printing settings. The delimiter, the coupon id and the
// coupon number are not read here, so operations that parse a reply or look a coupon up need the
// other constructor.
TSAT::TSAT(db::Connection& conn, double sequencialPDV, CredenciaisSat credenciais)
    : conn_(conn), credenciais_(std::move(credenciais)) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT SAT_PORTA, SAT_IP, SEQUENCIAL_PDV, NFCE_IMPRESSORA, SAT_SERIE, FORMA_IMPRESSAO "
      "FROM KAPRO_PDV.PDV WHERE SEQUENCIAL_PDV = :SEQUENCIAL_PDV");
  q.ParamByName("SEQUENCIAL_PDV").SetAsFloat(sequencialPDV);
  q.Open();
  if (!q.IsEmpty()) {
    portaSat_ = Trim(Texto(q.FieldByName("SAT_PORTA").Value()));
    ipSat_ = Trim(Texto(q.FieldByName("SAT_IP").Value()));
    sequencialPdv_ = Numero(q.FieldByName("SEQUENCIAL_PDV").Value());
    nomeImpressora_ = Trim(Texto(q.FieldByName("NFCE_IMPRESSORA").Value()));
    serie_ = Trim(Texto(q.FieldByName("SAT_SERIE").Value()));
    formaImpressao_ = Trim(Texto(q.FieldByName("FORMA_IMPRESSAO").Value()));
  }
  // Also covers a checkout that was not found, since the members are then not filled.
  if (portaSat_.empty() || ipSat_.empty())
    throw Exception(
        "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba "
        "SAT.");
}

// Trailing slashes are cut so that the port follows the host directly; with one left in, the port
// would become part of the path.
std::string TSAT::Base() const {
  std::string base = net::WithScheme(ipSat_);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + ":" + portaSat_ + "/ManagerAPIWeb/nfce/";
}

namespace {

net::HttpRequest Pedido(const CredenciaisSat& c) {
  net::HttpRequest pedido;
  const long limite = edoc::TimeoutServidorEdoc();
  pedido.TimeoutMs = limite;
  // Connecting gets at most 10 seconds, or less if the general limit is shorter: a limit of 30000
  // ms gives 10000, one of 5000 gives 5000.
  pedido.ConnectTimeoutMs = std::min(limite, 10000L);
  pedido.Headers = {
      {"Content-Type", "text/html"},
      {"Accept", "*/*"},
      {"Content-Language", "pt-br"},
      {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
      {"Cookie",
       "ManagerAPIWeb=cnpj=" + net::FormEncode(c.Cnpj) + "&grupo=" + net::FormEncode(c.Grupo) +
           "&usuario=" + net::FormEncode(c.Usuario) + "&senha=" + net::FormEncode(c.Senha) + ";"},
  };
  return pedido;
}

}  // namespace

std::string TSAT::Get(const std::string& caminho) const {
  net::HttpRequest pedido = Pedido(credenciais_);
  pedido.Url = Base() + caminho;
  return net::SendOk(pedido).Body;
}

std::string TSAT::Post(const std::string& caminho, const std::string& corpo) const {
  net::HttpRequest pedido = Pedido(credenciais_);
  pedido.Method = "POST";
  pedido.Url = Base() + caminho;
  pedido.Body = corpo;
  return net::SendOk(pedido).Body;
}

// A reply without the delimiter is refused before it is split, because reading it by position
// would put the whole text in the first field.
std::vector<std::string> TSAT::Campos(const std::string& resposta) const {
  if (resposta.find(delimitador_) == std::string::npos)
    throw Exception(
        "O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está "
        "diferente do Delimitador configurado no NeverStop, por favor verifique.");
  return edoc::Campos(resposta, delimitador_);
}

// Protocol, key and status, then the rest from the delimiter after the status.
void TSAT::LeResposta(const std::string& resposta) {
  const std::vector<std::string> campos = Campos(resposta);
  // With "|" as delimiter, "12|K|06000|Ok" gives protocol "12", key "K", status "06000" and
  // description "|Ok". Fields missing at the end become empty texts, not errors.
  protocolo_ = campos[0];
  chave_ = campos.size() > 1 ? campos[1] : std::string();
  stat_ = campos.size() > 2 ? campos[2] : std::string();
  descricao_ = Resto(campos, 3, delimitador_);
}

// Fills rCFe.NFCe with the coupon's lines: the opening, the header, one block per item, one per
// payment, then the closing line. The rows come from rCFe.id_NFCe but IdIntegracao from the
// constructor, so both must name the same coupon.
void TSAT::GerarTX2Sat(int, TNFCe& rCFe, data::DataSet& q_Parametros) {
  rCFe.NFCe.clear();
  std::vector<std::string>& linhas = rCFe.NFCe;
  try {
    linhas = {"Formato=tx2", "IdIntegracao=" + idCupom_, "INCLUIR"};
    data::Query cabecalho(&conn_);
    AbreCupom(cabecalho, rCFe.id_NFCe);
    if (cabecalho.IsEmpty())
      throw Exception("Cupom " + FloatToStr(rCFe.id_NFCe) + " não encontrado.");
    GerarTags(linhas, CamposCabecalho(cabecalho));
    data::Query itens(&conn_);
    itens.SQL.SetText(kSqlItens);
    itens.ParamByName("ID_CUPOM").SetAsFloat(rCFe.id_NFCe);
    itens.Open();
    // Items are numbered from 1 in the order of the query, not by any number stored with them.
    int numero = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
      linhas.push_back("INCLUIRITEM");
      GerarTags(linhas, CamposItem(itens, ++numero));
      linhas.push_back("SALVARITEM");
    }
    for (const auto& pagamento : CamposPagamentos(conn_, rCFe.id_NFCe)) {
      linhas.push_back("INCLUIRPARTE=PAGAMENTO");
      GerarTags(linhas, pagamento);
      linhas.push_back("SALVARPARTE=PAGAMENTO");
    }
    // The printer is named only when the form of printing is "E" and a printer is set.
    // q_Parametros must be on a row that has both fields.
    const std::string impressora = Trim(Texto(q_Parametros.FieldByName("NFCE_IMPRESSORA").Value()));
    if (Texto(q_Parametros.FieldByName("FORMA_IMPRESSAO").Value()) == "E" && !impressora.empty())
      linhas.push_back("Impressora=" + impressora);
    linhas.push_back("SALVAR");
  } catch (const std::exception& e) {
    // Whatever standard exception was raised leaves as the application's Exception, with the same
    // message.
    throw Exception(e.what());
  }
}

// The order matters: the text is stored only after the device has authorized the coupon, and the
// coupon row is updated by the query before printing starts. Any failure on the way is raised
// again under one heading, so the original exception type is lost to the caller.
TRetornoManager TSAT::enviarCFESat(int vExisteCST900, TNFCe& rCFe, data::DataSet& q_Parametros) {
  try {
    GerarTX2Sat(vExisteCST900, rCFe, q_Parametros);
    std::string texto;
    // Lines are joined by CR LF with none after the last one; the same text is posted and then
    // stored in TXT2.
    for (const std::string& linha : rCFe.NFCe) texto += (texto.empty() ? "" : "\r\n") + linha;
    // The whole text is encoded as one value, so its equals signs and line breaks are escaped as
    // well.
    const std::string resposta = Post("envia", net::FormEncode(texto));
    edoc::validaException(resposta, delimitador_);
    if (resposta.empty())
      throw Exception("Problema ao Enviar CFe ao SAT: O retorno não foi preenchido pelo SAT");
    LeResposta(resposta);
    if (stat_ != kStatusAutorizado) throw Exception("Problema ao Enviar CFe ao SAT: " + resposta);
    // The text is kept once the device took the coupon.
    try {
      conn_.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET TXT2 = :TXT2 WHERE ID_CUPOM = :ID_CUPOM",
                    {Variant(texto), Variant(rCFe.id_NFCe)});
      // Commits on the connection received by the constructor, so other work pending there is
      // committed too.
      conn_.Commit();
    } catch (const std::exception& e) {
      throw Exception(std::string("Erro ao atualizar o TX2!\r") + e.what());
    }
    TRetornoManager r = ConsultarCFeSAT();
    // The key used here is the one just read again from the query's reply.
    ImprimirCFE(chave_);
    return r;
  } catch (const std::exception& e) {
    throw Exception(
        std::string("Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r") +
        e.what());
  }
}

// Asks the device for the coupon by its integration id, turns the status into a result and, for an
// authorized or cancelled coupon, writes it to the database.
TRetornoManager TSAT::ConsultarCFeSAT() {
  const std::string resposta =
      Get("consultaoffline?consulta=sat&filtro=idintegracao=" + net::FormEncode(idCupom_));
  if (resposta.empty())
    throw Exception("Problema ao Consultar CFe no SAT: O retorno não foi preenchido pelo SAT");
  // Tested before the general error check and the split, so that "not found" has its own exception
  // type, which callers can tell from a failure.
  if (Contem(Maiusculas(resposta), Maiusculas("Nenhum registro foi encontrado")))
    throw TRegistroNaoEncontrado("O Cupom Consultado não foi encontrado no SAT.");
  edoc::validaException(resposta, delimitador_);
  const std::vector<std::string> campos = Campos(resposta);
  // Counts fields from 1 and gives an empty text beyond the last one, so a short reply does not
  // read out of bounds.
  const auto campo = [&campos](size_t n) {
    return n <= campos.size() ? campos[n - 1] : std::string();
  };
  chave_ = campo(1);
  stat_ = campo(3);
  // Without its dashes the date is cut by position: YYYY-MM-DD becomes YYYYMMDD and then
  // DD/MM/YYYY. With fewer than 8 characters the date is left empty.
  const std::string data = SubstituiTexto(campo(5), "-", "");
  dataEmissao_ = data.size() >= 8
                     ? data.substr(6, 2) + "/" + data.substr(4, 2) + "/" + data.substr(0, 4)
                     : std::string();
  horaEmissao_ = campo(6);
  numeroCupomConsulta_ = numeroCupom_ = campo(7);
  descricao_ = campo(10);

  TRetornoManager r;
  r.numero_documento = numeroCupomConsulta_;
  r.chaveAcesso = chave_;
  if (stat_ == kStatusAutorizado) {
    r.situacao = "A";
    r.codigoRetorno = "100";
    r.descricaoRetorno = "Autorizado o uso da CFe pelo SAT.";
  } else if (stat_ == kStatusCancelado) {
    r.situacao = "C";
    r.codigoRetorno = "101";
    r.descricaoRetorno = "Cancelamento Homologado pelo SAT.";
  } else {
    // Any other state is reported as the device gives it; the coupon is left as it is.
    r.codigoRetorno = stat_;
    r.descricaoRetorno = stat_ + ": " + descricao_;
    return r;
  }
  // Reached only with situation "A" or "C", since the other statuses have returned above.
  AtualizaCupom(r);
  return r;
}

// Copies the result of a query to the coupon row, taking key, number, series and date from the
// members.
void TSAT::AtualizaCupom(const TRetornoManager& r) {
  Variant numero = Variant::Null();
  double valor = 0;
  // A number or a date that cannot be converted is bound as null instead of stopping the update.
  if (TryStrToFloat(numeroCupomConsulta_, valor)) numero = Variant(valor);
  Variant autorizacao = Variant::Null();
  TDateTime quando;
  if (TryStrToDateTime(dataEmissao_ + " " + horaEmissao_, quando)) autorizacao = Variant(quando);
  try {
    // The row changes only if its situation differs, so querying an authorized coupon again
    // rewrites nothing. NVL matters there: a null situation compared directly would match no row.
    // The authorization date is set once, on "A", and a cancellation keeps it. Values are listed
    // in the order of the parameters, which is why the situation appears three times.
    conn_.ExecSQL(
        "UPDATE KAPRO_PDV.CUPOM SET SITUACAO = :SITUACAO, CHAVE_ACESSO = :CHAVE, "
        "NUMERO_DOCUMENTO = :NUMERO, SERIE_NFE = :SERIE, DATA_AUTORIZACAO = CASE WHEN "
        ":SITUACAO2 = 'A' THEN NVL(DATA_AUTORIZACAO, :DATA) ELSE DATA_AUTORIZACAO END "
        "WHERE NVL(SITUACAO, ' ') <> :SITUACAO3 AND ID_CUPOM = :ID_CUPOM",
        {Variant(r.situacao), Variant(chave_), numero, Variant(serie_), Variant(r.situacao),
         autorizacao, Variant(r.situacao), Variant(idCupom_)});
    conn_.Commit();
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao atualizar o cupom! ") + e.what());
  }
}

// Returns the outcome without touching the coupon row; it is ConsultarCFeSAT that records a
// cancelled status. The situation is set to "C" only when the device confirms.
TRetornoManager TSAT::CancelarCFESAT(const std::string& Chave_Acesso,
                                     const std::string& justificativa) {
  const std::string resposta = Post(
      "cancela", net::FormEncode("chavenota=" + Chave_Acesso + "&justificativa=" + justificativa));
  edoc::validaException(resposta, delimitador_);
  const std::vector<std::string> campos = Campos(resposta);
  // This reply carries no key: the status is the second field here, not the third as in
  // LeResposta, and the description starts at the next one.
  protocolo_ = campos[0];
  stat_ = campos.size() > 1 ? campos[1] : std::string();
  descricao_ = Resto(campos, 2, delimitador_);
  TRetornoManager r;
  if (stat_ == kStatusCancelado) {
    r.situacao = "C";
    r.descricaoRetorno = descricao_;
  } else {
    r.descricaoRetorno = "\r Problema ao Cancelar CFe pelo SAT. \r" + stat_ + ": " + descricao_;
  }
  return r;
}

std::string TSAT::ImprimirCFE(const std::string& chaveAcesso) {
  try {
    const std::string caminho = "imprime?ChaveNota=" + net::FormEncode(chaveAcesso);
    // With "E" the manager prints by itself, on the named printer or, without a name, on whichever
    // it chooses, and its reply is returned. Otherwise it answers with the address of a PDF, which
    // is fetched and printed from here, and that address is returned.
    if (formaImpressao_ == "E") {
      return Get(caminho + "&Url=0&ModoImpressao=impressora" +
                 (nomeImpressora_.empty() ? std::string()
                                          : "&Impressora=" + net::FormEncode(nomeImpressora_)) +
                 "&quantidade=1");
    }
    const std::string endereco = Trim(Get(caminho + "&Url=1&ModoImpressao=PDF&quantidade=1"));
    // Only a PDF of the SAT manager's own host is fetched, under a name of the key's digits.
    const QUrl url(QString::fromStdString(endereco));
    const QUrl servidor(QString::fromStdString(Base()));
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") ||
        url.host() != servidor.host())
      throw Exception("O endereço do PDF do CF-e não é do gerenciador do SAT: " + endereco);
    // The key becomes the file name below, so it may hold digits only; a separator in it would
    // change the folder.
    if (chaveAcesso.empty() || SoNumeros(chaveAcesso) != chaveAcesso)
      throw Exception("Chave de acesso inválida: " + chaveAcesso);
    net::HttpRequest pedido = Pedido(credenciais_);
    pedido.Url = endereco;
    const std::string pdf = net::SendOk(pedido).Body;
    // An error page sent in place of the document would lack this signature and is stopped before
    // it is saved or printed.
    if (!pdf.starts_with("%PDF-")) throw Exception("O arquivo do CF-e recebido não é um PDF.");
    const std::filesystem::path destino =
        std::filesystem::path(ui::Env().TempFolder()) / (chaveAcesso + ".pdf");
    // A file left by an earlier print of the same key is overwritten.
    std::ofstream saida(destino, std::ios::binary | std::ios::trunc);
    saida << pdf;
    // Closed before the test, because a write that fails only when the buffer is flushed shows up
    // here. It also leaves the file complete before it goes to the printer.
    saida.close();
    if (!saida) throw Exception("Não foi possível gravar " + destino.string());
    ui::Dialogs().PrintDocument(destino.string());
    return endereco;
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

}  // namespace kapro
