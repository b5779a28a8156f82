/*
 * Checks made on a document before it is built or sent, each self-contained and reporting in its
 * own way. The CT-e check logs its failures as it meets them and sums them up in its result, the
 * series check raises, and the load-list check answers yes or no and turns a database error into a
 * log line. The numbering lookup reads one setting out of the text configuration the e-document
 * server returns. Database fields go through one helper that makes null and blank the same empty
 * string.
 */
#include "edoc/verificacoes_edoc.h"

#include <sstream>

#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

// The country's states, two letters each; a state is one when found at an odd position.
const std::string kUFs = "SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO";

std::string Texto(const data::Field& f) {
  return f.IsNull() ? std::string() : Trim(f.AsString());
}

}  // namespace

// Works on zero-based positions, where each state starts at an even one: "MG" is found at 2 and
// passes, while "RE" is found only at 11, across the end of "PR" and the start of "ES", and fails.
// The search goes on after an odd hit, since a later one may be even.
bool UFValida(const std::string& uf) {
  if (uf.empty()) return true;
  const std::string u = Maiusculas(uf);
  for (size_t p = kUFs.find(u); p != std::string::npos; p = kUFs.find(u, p + 1))
    if (p % 2 == 0) return true;
  return false;
}

bool ValidaTagsCTe(db::Connection& conn, const std::string& numero, double id,
                   const LinhaLogVerificacao& log) {
  bool falhou = false;
  // Every failure must go through here: it sets the result and puts the empty red line before the
  // first message only.
  const auto erro = [&](const std::string& texto) {
    if (!falhou) log("", kCorVermelho);
    falhou = true;
    log("ERRO TAG CTe " + numero + texto, kCorVermelho);
  };
  data::Query veiculos(&conn);
  veiculos.SQL.SetText(
      "SELECT PLACA_VEICULO, TO_CHAR(CAPACIDADE_KG) CAPACIDADE_KG, UF, UF_PROPRIETARIO FROM "
      "KAPRO_FIS.CTE_VEICULO WHERE ID_CTE = :ID ORDER BY ID_CTE_VEICULO");
  veiculos.ParamByName("ID").SetValue(Variant(id));
  veiculos.Open();
  if (veiculos.IsEmpty())
    log("ERRO CTE: " + numero + ". É necessário informar um veículo.", kCorPreto);
  for (; !veiculos.Eof(); veiculos.Next()) {
    const std::string placa = Texto(veiculos.FieldByName("PLACA_VEICULO"));
    // The length is that of the number as text, so a decimal separator and decimals count too:
    // 123456 fits, 12345.5 has 7 characters and fails.
    if (Texto(veiculos.FieldByName("CAPACIDADE_KG")).size() > 6)
      erro(".O campo Capacidade (KG) do Veículo " + placa + " ultrapassou 6 caracteres.");
    if (!UFValida(Texto(veiculos.FieldByName("UF"))))
      erro(".O campo UF Placa do Veículo " + placa + " está incorreto.");
    if (!UFValida(Texto(veiculos.FieldByName("UF_PROPRIETARIO"))))
      erro(".O campo UF do Proprietário do Veículo " + placa + " está incorreto.");
  }
  // The ICMS group the batch writes: none under the simple national regime.
  data::Query cte(&conn);
  // The situation comes back null under the simple national regime, which skips all the ICMS
  // checks below. The left join with NVL keeps a CT-e whose company has no parameter row and
  // treats it as outside that regime.
  cte.SQL.SetText(
      "SELECT CASE WHEN NVL(P.ICMS_SIMPLES_NACIONAL, 0) <> 1 THEN C.CST_ICMS END CST, "
      "TO_CHAR(C.BASE_ICMS, 'FM999999999990.00') BASE, TO_CHAR(C.ALIQUOTA_ICMS, 'FM990.00') "
      "ALIQUOTA, TO_CHAR(C.VALOR_ICMS, 'FM999999999990.00') VALOR, "
      "TO_CHAR(C.PERCENTUAL_REDUCAO_BC, 'FM990.00') REDUCAO FROM KAPRO_FIS.CTE C LEFT JOIN "
      "KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA WHERE C.ID_CTE = :ID");
  cte.ParamByName("ID").SetValue(Variant(id));
  cte.Open();
  if (!cte.IsEmpty()) {
    const std::string cst = Texto(cte.FieldByName("CST"));
    // Only a null value counts as unfilled: a zero base arrives as "0.00" and passes.
    const auto exige = [&](const char* campo, const char* texto) {
      if (Texto(cte.FieldByName(campo)).empty())
        erro(std::string(".O campo ") + texto + " deverá ser preenchido.");
    };
    if (cst == "20") {
      const std::string reducao = Texto(cte.FieldByName("REDUCAO"));
      // Unlike the other values, a zero reduction is refused too; the comparison relies on the
      // query's two-decimal format.
      if (reducao.empty() || reducao == "0.00")
        erro(".O campo Alíquota Redução ICMS deverá ser preenchido.");
    }
    if (cst == "00" || cst == "20" || cst == "60") {
      exige("BASE", "Base de Cálculo ICMS");
      // Situation 60 asks for the same two fields as the others; only the order of the logged
      // lines differs.
      if (cst == "60") {
        exige("VALOR", "Valor Imposto ICMS");
        exige("ALIQUOTA", "Alíquota ICMS");
      } else {
        exige("ALIQUOTA", "Alíquota ICMS");
        exige("VALOR", "Valor Imposto ICMS");
      }
    }
  }
  return !falhou;
}

void ValidaSeriePessoaFisica(int serie, bool pessoaFisica) {
  if (pessoaFisica && (serie < 920 || serie > 969))
    throw Exception("Atenção! Série " + std::to_string(serie) +
                    " não permitida para emitente Pessoa Física. Para este tipo de emitente "
                    "utilize série entre 920 e 969");
}

bool RomaneioSemChaveAdquirente(db::Connection& conn, int romaneio,
                                const LinhaLogVerificacao& log) {
  try {
    // An order of a shipment still open counts at once; in a closed one it counts only if an
    // acquirer invoice row exists with a null key. The NVL on SITUACAO keeps orders with no
    // status, which NOT IN would otherwise drop.
    const Variant n = conn.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON "
        "C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO JOIN KAPRO_VEN.ROMANEIO R "
        "ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO WHERE P.SEQUENCIAL_ROMANEIO = :R AND "
        "NVL(C.EXIGIR_CHAVE_ADIQUIRENTE_ROMAN, 0) = 1 AND NVL(P.SITUACAO, ' ') NOT IN ('C', 'R') "
        "AND (R.DATA_FECHAMENTO_REMESSA IS NULL OR EXISTS (SELECT 1 FROM "
        "KAPRO_VEN.NOTA_VENDA_ADQUIRENTE A WHERE A.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
        "AND A.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND A.CHAVE_ACESSO_NOTA_VENDA IS NULL))",
        {Variant(romaneio)});
    return n.AsInteger() > 0;
  } catch (const std::exception& e) {
    log(TraduzMensagemErro(conn, e.what()), kCorVermelho);
    return false;
  }
}

// The kind must match in capitals; any other returns before a request is made. The reply is read
// as NAME=VALUE lines and the first match wins, its value untrimmed apart from a final CR. An
// absent setting also gives "".
std::string LeNumeroAutomatico(const ClienteEdoc& cliente, const std::string& tipo) {
  std::string documento;
  for (const auto& [t, d] :
       {std::pair{"NFCE", "nfce"}, {"NFE", "nfe"}, {"MDFE", "mdfe"}, {"CTE", "cte"}})
    if (tipo == t) documento = d;
  if (documento.empty()) return {};
  std::istringstream linhas(cliente.Get("/ManagerAPIWeb/" + documento + "/modo?GetConfig=1"));
  for (std::string linha; std::getline(linhas, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const size_t igual = linha.find('=');
    if (igual != std::string::npos && Trim(linha.substr(0, igual)) == "NumeroAutomatico")
      return linha.substr(igual + 1);
  }
  return {};
}

}  // namespace kapro::edoc
