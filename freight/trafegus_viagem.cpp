// The Trafegus trip of a load list: the trip document (carrier, vehicle, driver, forecasts,
// route, origin, delivery places with their freight bills and invoices, last delivery) and its
// insertion, which stores the partner's trip code on the load list.
#include <QString>
#include <ctime>
#include <set>
#include <tuple>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "freight/json_texto.h"
#include "freight/monitoramento_viagens.h"

namespace kapro::frete {

namespace {

// A column as the partner receives it: "" for null, numbers in the workstation's format.
std::string Folha(const Variant& v) {
  if (v.IsNullOrEmpty()) return {};
  return v.IsNumeric() ? FloatToStr(v.AsFloat()) : v.AsString();
}

// The first `n` characters of a text.
std::string Primeiros(const std::string& texto, int n) {
  return QString::fromStdString(texto).left(std::max(n, 0)).toStdString();
}

int Tamanho(const std::string& texto) {
  return static_cast<int>(QString::fromStdString(texto).size());
}

std::string SemCedilhaETil(std::string texto) {
  for (const auto& [de, para] : {std::pair{"Ç", "C"}, std::pair{"Ã", "A"}, std::pair{"Õ", "O"}})
    texto = SubstituiTexto(texto, de, para);
  return texto;
}

// "yyyy-mm-ddThh:nn:ss.zzz" and the local offset ("Z" at UTC).
std::string DataIsoLocal(TDateTime t) {
  const DateParts d = DecodeDate(t);
  const TimeParts h = DecodeTime(t);
  std::tm tm{};
  tm.tm_year = d.Year - 1900;
  tm.tm_mon = d.Month - 1;
  tm.tm_mday = d.Day;
  tm.tm_hour = h.Hour;
  tm.tm_min = h.Minute;
  tm.tm_sec = h.Second;
  tm.tm_isdst = -1;
  std::tm utc = tm;
  const std::time_t local = std::mktime(&tm);
  const long offset = static_cast<long>(timegm(&utc) - local) / 60;
  std::string texto = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz", t);
  if (offset == 0) return texto + "Z";
  const int minutos = static_cast<int>((offset < 0 ? -offset : offset) % (24 * 60));
  return texto + (offset < 0 ? "-" : "+") + FormatFloat("00", minutos / 60) + ":" +
         FormatFloat("00", minutos % 60);
}

// The customer, place and address of an order: the delivery place's when it has one.
const char* const kLocalPedido =
    "SELECT NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) AS CLIENTE, "
    "P.SEQUENCIAL_LOCAL_ENTREGA AS LOCAL, P.ORDEM_CARREGAMENTO AS ORDEM, C.NOME_FANTAZIA, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE LOC.ENDERECO END, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE LOC.NUMERO END, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE LOC.BAIRRO END, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE LOC.CIDADE END, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE LOC.UF END AS ESTADO, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE LOC.CEP END, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LATITUDE ELSE LOC.LATITUDE END, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LONGITUDE ELSE LOC.LONGITUDE END, "
    "C.CGC FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
    "P.SEQUENCIAL_ROMANEIO JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) LEFT JOIN KAPRO_VEN.LOCAL_ENTREGA LOC ON "
    "LOC.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA WHERE R.CODIGO_EMPRESA = :E AND "
    "R.SEQUENCIAL_ROMANEIO = :S ORDER BY P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO";

// The authorised CT-e of the load list's invoices, one row per CT-e and invoice.
const char* const kConhecimentos =
    "SELECT CT.NUMERO_DOCUMENTO, CT.VALOR_PRESTACAO_SERVICO_TOTAL, CT.ID_CTE FROM KAPRO_FIS.CTE "
    "CT JOIN KAPRO_FIS.CTE_VIAGEM CV ON CV.ID_CTE = CT.ID_CTE JOIN KAPRO_FIS.CTE_VIAGEM_PEDIDO "
    "CVP ON CVP.ID_CTE_VIAGEM = CV.ID_CTE_VIAGEM JOIN KAPRO_MAT.NOTA_SAIDA N ON "
    "N.SEQUENCIAL_NOTA_SAIDA = CVP.SEQUENCIAL_NOTA_SAIDA ";

}  // namespace

std::string IntegracaoMonitoramento::DocumentoViagemTrafegus() {
  const Variant E(vCodigoEmpresa), S(vSequencialRomaneio);
  auto consulta = [this](const std::string& sql,
                         const std::vector<std::pair<const char*, Variant>>& parametros) {
    auto q = conn_.Prepare(sql);
    for (const auto& [nome, valor] : parametros) q->SetParam(nome, valor);
    q->Execute();
    return q;
  };
  json viagem = json::object();
  auto cabecalho = consulta(
      "SELECT R.SEQUENCIAL_ROMANEIO, CASE WHEN EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA N2 JOIN "
      "KAPRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = N2.CODIGO_EMPRESA WHERE "
      "N2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND N2.UF <> EM.UF) THEN '2' ELSE '1' END, "
      "PA.CODIGO_PGR_PADRAO, T.CGC, CAST(SUM(NVL(N.VALOR_TOTAL, 0)) AS NUMBER(15,2)) FROM "
      "KAPRO_VEN.ROMANEIO R JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_ROMANEIO = "
      "R.SEQUENCIAL_ROMANEIO LEFT JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = "
      "R.CODIGO_EMPRESA LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
      "R.SEQUENCIAL_TRANSPORTADORA WHERE R.SEQUENCIAL_ROMANEIO = :S AND (R.CODIGO_EMPRESA = :E "
      "OR :E2 = 0) AND NVL(R.SITUACAO, 'A') <> 'C' GROUP BY R.SEQUENCIAL_ROMANEIO, "
      "R.CODIGO_EMPRESA, PA.CODIGO_PGR_PADRAO, T.CGC",
      {{"S", S}, {"E", E}, {"E2", E}});
  while (cabecalho->Next()) {
    viagem["viag_codigo_externo"] = Folha(cabecalho->Value(0));
    viagem["viag_ttra_codigo"] = Folha(cabecalho->Value(1));
    viagem["viag_pgpg_codigo"] = Folha(cabecalho->Value(2));
    viagem["documento_transportador"] = Folha(cabecalho->Value(3));
    viagem["viag_valor_carga"] = SubstituiTexto(Folha(cabecalho->Value(4)), ",", ".");
    json veiculos = json::array();
    auto v = consulta(
        "SELECT V.PLACA, V.UF_PLACA FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_FRO.EQUIPAMENTO V ON "
        "V.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO WHERE R.CODIGO_EMPRESA = :E AND "
        "R.SEQUENCIAL_ROMANEIO = :S",
        {{"E", E}, {"S", S}});
    while (v->Next()) veiculos.push_back({{"placa", Folha(v->Value(0))}});
    viagem["veiculos"] = veiculos;
    json motoristas = json::array();
    auto m = consulta(
        "SELECT F.NOME, EN.CPF_CNPJ FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_RH.FUNCIONARIO F ON "
        "F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA LEFT JOIN KAPRO_VEN.ENTIDADE EN ON "
        "EN.ID_ENTIDADE = F.ID_ENTIDADE WHERE R.CODIGO_EMPRESA = :E AND R.SEQUENCIAL_ROMANEIO = :S",
        {{"E", E}, {"S", S}});
    while (m->Next()) motoristas.push_back({{"cpf_moto", Folha(m->Value(1))}});
    viagem["motoristas"] = motoristas;
    const TDateTime agora = conn_.SysDate();
    viagem["viag_previsao_inicio"] = DataIsoLocal(agora + 600.0 / 86400.0);
    viagem["viag_previsao_fim"] = DataIsoLocal(agora + 1.0);
    viagem["coordenadas"] = Folha(conn_.SelectValue(
        "SELECT POLYLINE_ROTEIRIZADOR FROM KAPRO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = :E AND "
        "SEQUENCIAL_ROMANEIO = :S",
        {E, S}));
    auto local = [](const std::string& descricao, const std::string& logradouro,
                    const std::string& cep, const std::string& numero, const std::string& bairro,
                    const std::string& cidade, const std::string& estado,
                    const std::string& latitude, const std::string& longitude) {
      return json{{"vloc_descricao", descricao},
                  {"logradouro", logradouro},
                  {"complemento", ""},
                  {"cep", cep},
                  {"numero", numero},
                  {"bairro", bairro},
                  {"cida_descricao_ibge", cidade},
                  {"sigla_estado", estado},
                  {"pais", ""},
                  {"refe_latitude", latitude},
                  {"refe_longitude", longitude}};
    };
    auto o = consulta(
        "SELECT EM.NOME_FANTASIA, EM.ENDERECO, EM.CEP, EM.NUMERO, EM.BAIRRO, EM.CIDADE, EM.UF, "
        "C.LATITUDE, C.LONGITUDE FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_FIS.EMPRESA EM ON "
        "EM.CODIGO_EMPRESA = R.CODIGO_EMPRESA LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CGC = EM.CGC "
        "WHERE R.CODIGO_EMPRESA = :E AND R.SEQUENCIAL_ROMANEIO = :S ORDER BY C.CODIGO_CLIENTE",
        {{"E", E}, {"S", S}});
    if (o->Next())
      viagem["origem"] = local(Folha(o->Value(0)), Folha(o->Value(1)), Folha(o->Value(2)),
                               Folha(o->Value(3)), Folha(o->Value(4)), Folha(o->Value(5)),
                               Folha(o->Value(6)), Folha(o->Value(7)), Folha(o->Value(8)));
    // The invoices of one CT-e within the load list.
    auto notas = [&](const Variant& idCte) {
      json lista = json::array();
      auto n = consulta(
          "SELECT NF.NUMERO_DOCUMENTO, N.SEQUENCIAL_PEDIDO, NF.VALOR_TOTAL FROM "
          "KAPRO_FIS.CTE_VIAGEM CV JOIN KAPRO_FIS.CTE_VIAGEM_PEDIDO CVP ON CVP.ID_CTE_VIAGEM = "
          "CV.ID_CTE_VIAGEM JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = "
          "CVP.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = "
          "N.ID_NOTA_FISCAL WHERE CV.ID_CTE = :C AND N.SEQUENCIAL_ROMANEIO = :S ORDER BY "
          "NF.NUMERO_DOCUMENTO",
          {{"C", idCte}, {"S", S}});
      while (n->Next())
        lista.push_back({{"vnfi_numero", Folha(n->Value(0))},
                         {"vnfi_pedido", Folha(n->Value(1))},
                         {"vnfi_valor", Folha(n->Value(2))}});
      return lista;
    };
    auto conhecimento = [&](db::Statement& c) {
      return json{{"vlco_numero", Folha(c.Value(0))},
                  {"vlco_valor", Folha(c.Value(1))},
                  {"notas_fiscais", notas(c.Value(2))}};
    };
    // The delivery places: one per customer, place and loading order, abroad and stateless
    // places left out.
    json locais = json::array();
    json destino;
    std::set<std::tuple<std::string, std::string, std::string>> vistos;
    auto p = consulta(kLocalPedido, {{"E", E}, {"S", S}});
    while (p->Next()) {
      const std::string estado = Folha(p->Value(8));
      if (estado.empty() || estado == "EX") continue;
      const std::string cliente = Folha(p->Value(0));
      const std::string rua = RetiraEspacos(SemCedilhaETil(Folha(p->Value(4))));
      const std::string numero = RetiraEspacos(Folha(p->Value(5)));
      const std::string cidade = Folha(p->Value(7));
      const std::string ibge = Folha(conn_.SelectValue(
          "SELECT CODIGO_MUNICIPIO_IBGE FROM KAPRO_FIN.CIDADE WHERE UPPER(DESCRICAO) = UPPER(:C) "
          "AND UF = :U ORDER BY ID_CIDADE",
          {Variant(cidade), Variant(estado)}));
      auto lugar = [&](const std::string& logradouro) {
        return local(Primeiros(SemCedilhaETil(Folha(p->Value(3))), 30), logradouro,
                     SoNumeros(Folha(p->Value(9))), Folha(p->Value(5)),
                     Primeiros(Folha(p->Value(6)), 30), ibge, estado,
                     Primeiros(Folha(p->Value(10)), 10), Primeiros(Folha(p->Value(11)), 10));
      };
      if (destino.is_null()) {
        destino = lugar(SemCedilhaETil(Folha(p->Value(4))));
        auto c = consulta(std::string(kConhecimentos) +
                              "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
                              "N.SEQUENCIAL_PEDIDO WHERE CT.SITUACAO = 'A' AND "
                              "N.SEQUENCIAL_ROMANEIO = :S ORDER BY P.ORDEM_CARREGAMENTO, "
                              "CT.ID_CTE",
                          {{"S", S}});
        if (c->Next()) destino["conhecimentos"] = json::array({conhecimento(*c)});
      }
      if (!vistos.insert({cliente, Folha(p->Value(1)), Folha(p->Value(2))}).second) continue;
      std::string logradouro = rua + "," + numero;
      if (Tamanho(logradouro) > 50)
        logradouro = Primeiros(rua, 49 - Tamanho(numero)) + "," + numero;
      json lugarEntrega = lugar(logradouro);
      json conhecimentos = json::array();
      auto c = consulta(std::string(kConhecimentos) +
                            "WHERE CT.SITUACAO = 'A' AND N.SEQUENCIAL_ROMANEIO = :S AND "
                            "N.CODIGO_CLIENTE = :C ORDER BY CT.ID_CTE, N.SEQUENCIAL_NOTA_SAIDA",
                        {{"S", S}, {"C", p->Value(0)}});
      while (c->Next()) conhecimentos.push_back(conhecimento(*c));
      if (!conhecimentos.empty()) lugarEntrega["conhecimentos"] = conhecimentos;
      locais.push_back(lugarEntrega);
    }
    viagem["locais"] = locais;
    if (!destino.is_null()) viagem["destino"] = destino;
  }
  return json{{"viagem", json::array({viagem})}}.dump(2);
}

bool IntegracaoMonitoramento::InserirViagem(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "Enviando Viagem", r, "InserirViagem");
  const std::string documento = DocumentoViagemTrafegus();
  const std::string identificador = "InserirViagem Romaneio: " + Chave();
  vMsgRetorno.clear();
  Resposta resposta;
  std::string recusa;
  try {
    resposta = Pede("POST", r.Recurso, documento);
    const json o = json::parse(resposta.Corpo, nullptr, false);
    if (!o.is_discarded() && !o.is_object()) throw Exception(resposta.Corpo);
    if (o.is_object()) {
      if (o.contains("mensagem"))
        recusa = o["mensagem"].dump();
      else if (o.contains("error"))
        recusa = o["error"].dump();
    }
    const std::string codigo = getCamposJsonString(resposta.Corpo, "cod_viagem");
    if (codigo.empty()) {
      exibirLog(recusa, CorLog::Vermelho);
      vErro = true;
      vMsgRetorno = "Falha";
      GravaLogIntegracao(ARecurso, 0, identificador, resposta.Corpo, documento, Chave(),
                         kSemResposta, AIdAPI);
      return true;
    }
    vStatusCode = resposta.Status;
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '1', ID_VIAGEM_TRAFEGUS = :V WHERE "
        "SEQUENCIAL_ROMANEIO = :S",
        {Variant(codigo), Variant(vSequencialRomaneio)});
    exibirLog("Viagem enviado com sucesso!", CorLog::Verde);
    vMsgRetorno = "Sucesso";
    vViagemFaturada = true;
    GravaLogIntegracao(ARecurso, 0, identificador, resposta.Corpo, documento, Chave(),
                       resposta.Status, AIdAPI);
    return true;
  } catch (const std::exception&) {
    vStatusCode = ultimoStatus_ == kSemResposta ? 0 : ultimoStatus_;
    Falha("enviarViagem", documento, identificador);
    vMsgRetorno = "Falha";
    exibirLog("Atenção! Falha no Envio de Viagem - " + recusa, CorLog::Vermelho);
    throw;
  }
}

}  // namespace kapro::frete
