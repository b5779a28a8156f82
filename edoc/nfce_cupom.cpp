/*
 * Keeps the coupon rows of KAPRO_PDV.CUPOM in step with the e-document server and turns the
 * server's delimited text into TRetornoManager. Each function works on the connection it is given
 * and keeps no state of the coupon between calls. Three-field replies are split by Divide, for the
 * readers and for the rejection check, while consult rows are matched to the requested field names
 * by lerCamposConsulta. GravarXMLRetornoSefaz and marcarCupomNaoTransmitido commit;
 * registrarCancelamentoCupom leaves that to the caller's transaction.
 */
#include "edoc/nfce_cupom.h"

#include <filesystem>
#include <functional>
#include <map>

#include "core/exceptions.h"
#include "core/pasta_privada.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"

namespace kapro::edoc {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The three fields of a delimited reply, found by first occurrence.
struct TresCampos {
  std::string primeiro, segundo, resto;
};
// With "|" as delimiter, "135|101|Cancelado|ok" gives "135", "101" and "Cancelado|ok". A reply
// without the delimiter stays whole in `resto`, so a plain error text still ends up in the
// description.
TresCampos Divide(std::string texto, const std::string& d) {
  TresCampos c;
  const auto corta = [&texto, &d]() {
    // An empty delimiter would be found at position 0 each time; it counts as not found, and the
    // text stays in one piece.
    const size_t onde = d.empty() ? std::string::npos : texto.find(d);
    if (onde == std::string::npos) return std::string();
    std::string campo = texto.substr(0, onde);
    texto.erase(0, onde + d.size());
    return campo;
  };
  c.primeiro = corta();
  c.segundo = corta();
  c.resto = texto;
  return c;
}

// `coluna` becomes part of the statement, so it must be a fixed column name from the code; only
// the category travels as a parameter.
std::string Categoria(db::Connection& conn, const char* coluna, double categoria) {
  return Texto(conn.SelectValue(std::string("SELECT ") + coluna +
                                    " FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                                    "SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA",
                                {Variant(categoria)}));
}

}  // namespace

void registrarCancelamentoCupom(db::Connection& conn, const std::string& dataHora,
                                const std::string& motivo, const std::string& usuario,
                                double idCupom) {
  try {
    // The date arrives as text and is read by the mask in the statement, day before month:
    // "05/03/2024 14:07:09" is 5 March.
    conn.ExecSQL(
        "UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'C', CANCELAMENTO_DATA = "
        "TO_DATE(:CANCELAMENTO_DATA, "
        "'DD/MM/YYYY HH24:MI:SS'), CANCELAMENTO_MOTIVO = :MOTIVO, CANCELAMENTO_USER = :USERNAME, "
        "SITUACAO_WS_OFFLINE = 'P' WHERE ID_CUPOM = :P_ID_CUPOM",
        {Variant(dataHora), Variant(motivo), Variant(usuario), Variant(idCupom)});
    // Only the payments of the store-credit form (code 05) go back to the terminals.
    conn.ExecSQL(
        "UPDATE KAPRO_PDV.CUPOM_RECEBIMENTO SET RECEBIMENTO_ENVIADO = 0 WHERE ID_CUPOM = "
        ":P_ID_CUPOM AND ID_FORMA_PAGAMENTO IN (SELECT F.ID_FORMA_PAGAMENTO FROM "
        "KAPRO_PDV.FORMA_PAGAMENTO F WHERE F.CODIGO_FORMA_PGTO_SEFAZ = '05' AND NVL(F.ATIVO, 1) = "
        "1)",
        {Variant(idCupom)});
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

std::string LimpaXmlNFCe(const std::string& texto) {
  std::string xml = texto;
  // "<![CDATA[" has nine characters; the tenth of the text searched for is the XML's own "<",
  // which stays. "<![CDATA[<a/>]]>" ends as "<a/>".
  if (Contem(Maiusculas(xml), "<![CDATA[<")) xml.erase(0, std::min<size_t>(9, xml.size()));
  // The longer marker goes first: with "]]>" taken out before it, "\linedelimiter" would be left
  // in the XML. One occurrence of each is removed.
  for (const std::string marca : {"\\linedelimiter]]>", "]]>"})
    if (const size_t onde = xml.find(marca); onde != std::string::npos)
      xml.erase(onde, marca.size());
  return xml;
}

void GravarXMLRetornoSefaz(db::Connection& conn, const std::string& XMLEnvio_RetornadoSEFAZ,
                           const std::string& RetornoSEFAZ, double id_cupom) {
  try {
    // Only the XML is unwrapped; the return is stored as received. The commit that follows also
    // closes whatever the caller had open on `conn`.
    conn.ExecSQL(
        "UPDATE KAPRO_PDV.CUPOM SET XML_SEFAZ = :XML, RETORNO_SEFAZ = :RETORNO WHERE ID_CUPOM = "
        ":ID",
        {Variant(LimpaXmlNFCe(XMLEnvio_RetornadoSEFAZ)), Variant(RetornoSEFAZ), Variant(id_cupom)});
    conn.Commit();
  } catch (const std::exception& e) {
    throw Exception(std::string("Ocorreu o seguinte erro ao gravar o XML de retorno: ") + e.what());
  }
}

bool caixaFechadoCupom(db::Connection& conn, double idCupom) {
  // A coupon without a creation date is compared by its issue date. An unknown coupon joins
  // nothing, so the count is 0 and the answer false.
  const Variant fechamentos = conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_PDV.FECHAMENTO F JOIN KAPRO_PDV.CUPOM C ON C.SEQUENCIAL_PDV = "
      "F.SEQUENCIAL_PDV WHERE C.ID_CUPOM = :ID AND F.DATA_FECHAMENTO >= NVL(C.CRIACAO_DATA, "
      "C.DATA_EMISSAO)",
      {Variant(idCupom)});
  return !fechamentos.IsNullOrEmpty() && fechamentos.AsInteger() > 0;
}

void marcarCupomNaoTransmitido(db::Connection& conn, double idCupom) {
  try {
    conn.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'B' WHERE ID_CUPOM = :ID",
                 {Variant(idCupom)});
    conn.Commit();
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao setar a situação da NFCe para Não Transmitido\r") +
                    e.what());
  }
}

TDateTime fDataServidor(db::Connection& conn) {
  try {
    return DataServidor(conn);
  } catch (const std::exception&) {
    throw Exception("Erro ao buscar a Data Servidor");
  }
}

TDateTime ServerDate(db::Connection& conn) {
  return DataServidor(conn);
}

double obterCategoriaCupom(db::Connection& conn, double idCupom) {
  const Variant v = conn.SelectValue(
      "SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :CUPOM",
      {Variant(idCupom)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

std::string obterIntermediadorCategoriaPDV(db::Connection& conn, double categoria) {
  return Categoria(conn, "CNPJ_INTERMEDIADOR", categoria);
}

std::string obterPerfilCategoriaPDV(db::Connection& conn, double categoria) {
  return Categoria(conn, "IDENTIFICACAO_PERFIL", categoria);
}

std::string GetNomeDiretorioTemp() {
  // Empty when the system has no temporary folder to give.
  try {
    return PastaTemporariaPrivada();
  } catch (const std::exception&) {
    return {};
  }
}

TRetornoManager lerRetornoCancelamentoManager(const std::string& retorno,
                                              const std::string& delimitador) {
  const TresCampos c = Divide(retorno, delimitador);
  TRetornoManager r;
  r.protocoloCancelamento = c.primeiro;
  r.codigoRetorno = c.segundo;
  r.descricaoRetorno = c.resto;
  return r;
}

void lerRetornoManager(const std::string& retorno, const std::string& delimitador,
                       TRetornoManager& r) {
  // Only three fields of `r` are written and the others keep their values. The first one is the
  // authorization protocol here, and the cancellation protocol in lerRetornoCancelamentoManager.
  const TresCampos c = Divide(retorno, delimitador);
  r.protocolo = c.primeiro;
  r.codigoRetorno = c.segundo;
  r.descricaoRetorno = c.resto;
}

void validarRejeicaoManager(const std::string& retorno, const std::string& delimitador) {
  // "EXCEPTION" must appear in capitals, while the rejection word matches in any case. With "|",
  // the reply "0|225|Rejeicao: x" raises "Rejeicao: x".
  if (Contem(retorno, "EXCEPTION") || Contem(Maiusculas(retorno), "REJEICAO") ||
      Contem(retorno, "|102|"))
    throw Exception(Divide(retorno, delimitador).resto);
}

void lerCamposConsulta(const std::string& linha, const std::string& delimitador,
                       const std::vector<std::string>& campos, TRetornoManager& r) {
  using Destino = std::function<void(TRetornoManager&, const std::string&)>;
  // The keys are in capitals because the requested names are trimmed and upper-cased before the
  // lookup; a name that is not here is skipped without an error.
  static const std::map<std::string, Destino> kDestinos = {
      {"NPROTENVIO", [](TRetornoManager& x, const std::string& v) { x.protocolo = v; }},
      {"CHAVE",
       [](TRetornoManager& x, const std::string& v) {
         x.chaveAcesso = v;
         x.digitoChaveAcesso = v.empty() ? "" : v.substr(v.size() - 1);
       }},
      {"CSTAT", [](TRetornoManager& x, const std::string& v) { x.codigoRetorno = v; }},
      {"XMOTIVO", [](TRetornoManager& x, const std::string& v) { x.descricaoRetorno = v; }},
      {"SITUACAO", [](TRetornoManager& x, const std::string& v) { x.situacao = v; }},
      {"ENVEMAIL", [](TRetornoManager& x, const std::string& v) { x.eMailEnviado = v; }},
      {"EMAIL", [](TRetornoManager& x, const std::string& v) { x.destinatariosEmail = v; }},
      {"DTCANCELAMENTO", [](TRetornoManager& x, const std::string& v) { x.dataCancelamento = v; }},
      {"DTAUTORIZACAO", [](TRetornoManager& x, const std::string& v) { x.dataAutorizacao = v; }},
      {"NNF", [](TRetornoManager& x, const std::string& v) { x.numero_documento = v; }},
      {"SERIE", [](TRetornoManager& x, const std::string& v) { x.serie_documento = v; }},
      {"NPROTCANC", [](TRetornoManager& x, const std::string& v) { x.protocoloCancelamento = v; }},
      {"XMLDESTINATARIO",
       [](TRetornoManager& x, const std::string& v) {
         // A blank XML does not replace one already in the record.
         if (!Trim(v).empty()) x.xmlDestinatario = v;
       }},
  };
  const std::vector<std::string> valores = Campos(linha, delimitador);
  // Stops at the shorter list, so the fields a short row lacks keep what `r` already had.
  for (size_t i = 0; i < campos.size() && i < valores.size(); ++i) {
    std::string valor = valores[i];
    // The last field gets back the pieces the split made of it: with two names requested and the
    // row "AUTORIZADA|<a>|</a>", the second one receives "<a>|</a>".
    if (i + 1 == campos.size())
      for (size_t j = i + 1; j < valores.size(); ++j) valor += delimitador + valores[j];
    const auto destino = kDestinos.find(Maiusculas(Trim(campos[i])));
    if (destino != kDestinos.end()) destino->second(r, valor);
  }
}

}  // namespace kapro::edoc
