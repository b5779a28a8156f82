// The Trafegus master data of a trip: the load list's vehicle, driver, first deliveryman and
// carrier, each searched by its key (a GET) and created (a POST) when the partner does not know
// it, and the send sequence that runs them, then inserts and activates the trip.
#include "core/exceptions.h"
#include "freight/json_texto.h"
#include "freight/monitoramento_viagens.h"

namespace kapro::frete {

namespace {

using CadastroT = IntegracaoMonitoramento::CadastroT;

// The partner's vehicle type of a fleet wheel type; "" for any other.
std::string TipoVeiculoTrafegus(const std::string& rodado) {
  static const std::pair<const char*, const char*> kTipos[] = {
      {"00", "1"}, {"03", "2"}, {"01", "3"}, {"04", "5"}, {"05", "6"}, {"02", "7"}};
  for (const auto& [fleet, tipo] : kTipos)
    if (rodado == fleet) return tipo;
  return {};
}

std::string Texto(const Variant& v) {
  if (v.IsNullOrEmpty()) return {};
  return v.IsNumeric() ? TextoNumero(v.AsFloat()) : v.AsString();
}

// What differs between the four registers.
struct Cadastro {
  const char* nomeBusca;  // the operation names of the failure context
  const char* nomeEnvio;
  const char* inicioBusca;  // progress lines
  const char* achou;
  CorLog corAchou;
  const char* naoAchou;
  CorLog corNaoAchou;
  const char* falhaBusca;
  const char* inicioEnvio;
  const char* enviado;
  const char* falhaEnvio;
  const char* membroEnvio;  // the code member of a creation's answer
};

const Cadastro& De(CadastroT tipo) {
  static const Cadastro kVeiculo{"BuscarVeiculo",
                                 "EnviarVeiculo",
                                 "Buscando veículo",
                                 "Veículo encontrado, iniciando atualização do veículo",
                                 CorLog::Verde,
                                 "Veículo não encontrado, iniciando inclusão do veículo",
                                 CorLog::Preto,
                                 "Atenção! Falha na Busca de Veículo - ",
                                 "Enviando veículo",
                                 "Veículo enviado com sucesso!",
                                 "Atenção! Falha no Envio de Veículo - ",
                                 "codigo_veiculo"};
  static const Cadastro kMotorista{"BuscarMotorista",
                                   "EnviarMotorista",
                                   "Buscando motorista",
                                   "Motorista encontrado, iniciando atualização do motorista",
                                   CorLog::Verde,
                                   "Motorista não encontrado, iniciando inclusão do motorista",
                                   CorLog::Preto,
                                   "Atenção! Falha na Busca de Motorista - ",
                                   "Enviando Motorista",
                                   "Motorista enviado com sucesso!",
                                   "Atenção! Falha no Envio do Motorista - ",
                                   "codigo_motorista"};
  static const Cadastro kAjudante{"BuscarAjudante",
                                  "EnviarAjudante",
                                  "Buscando Ajudante",
                                  "Ajudante encontrado, iniciando atualização do ajudante",
                                  CorLog::Preto,
                                  "Ajudante não encontrado, iniciando inclusão do ajudante",
                                  CorLog::Verde,
                                  "Atenção! Falha na Busca do Ajudante - ",
                                  "Enviando ajudante",
                                  "Ajudante enviado com sucesso!",
                                  "Atenção! Falha no Envio do Ajudante - ",
                                  "codigo_embarcador"};
  static const Cadastro kTransportador{
      "BuscarTransportador",
      "EnviarTransportador",
      "Buscando Transportador",
      "Transportador encontrado",
      CorLog::Verde,
      "Transportador não encontrado, iniciando inclusão do transportador",
      CorLog::Verde,
      "Atenção! Falha na Busca do Transportador - ",
      "Enviando Transportador",
      "Transportador enviado com sucesso!",
      "Atenção! Falha no Envio do Transportador - ",
      "codigo_transportador"};
  switch (tipo) {
    case CadastroT::Veiculo:
      return kVeiculo;
    case CadastroT::Motorista:
      return kMotorista;
    case CadastroT::Ajudante:
      return kAjudante;
    case CadastroT::Transportador:
      break;
  }
  return kTransportador;
}

// The answer as a JSON object; any other JSON value is a failure, a text that is not JSON
// reads as an empty object.
json Objeto(const std::string& corpo) {
  json documento = json::parse(corpo, nullptr, false);
  if (documento.is_discarded()) return json::object();
  if (!documento.is_object()) throw Exception(corpo);
  return documento;
}

}  // namespace

void IntegracaoMonitoramento::LeCadastroTrafegus() {
  Q_CadastroTrafegus = {};
  auto st = conn_.Prepare(
      "SELECT REPLACE(R.PLACA_VEICULO, ' ', ''), R.CODIGO_VEICULO, V.TIPO_RODADO, EM.CPF_CNPJ, "
      "FM.NOME, FM.ID_ENTIDADE, EA.CPF_CNPJ, FA.NOME, FA.ID_ENTIDADE, CASE WHEN "
      "R.CODIGO_ENTREGADOR IS NOT NULL OR R.CODIGO_ENTREGADOR2 IS NOT NULL THEN 1 ELSE 0 END "
      "FROM KAPRO_VEN.ROMANEIO R LEFT JOIN KAPRO_FRO.EQUIPAMENTO V ON V.CODIGO_EQUIPAMENTO = "
      "R.CODIGO_VEICULO LEFT JOIN KAPRO_RH.FUNCIONARIO FM ON FM.CODIGO_FUNCIONARIO = "
      "R.CODIGO_MOTORISTA LEFT JOIN KAPRO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = FM.ID_ENTIDADE "
      "LEFT JOIN KAPRO_RH.FUNCIONARIO FA ON FA.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR LEFT "
      "JOIN KAPRO_VEN.ENTIDADE EA ON EA.ID_ENTIDADE = FA.ID_ENTIDADE WHERE R.CODIGO_EMPRESA = :E "
      "AND R.SEQUENCIAL_ROMANEIO = :S");
  st->SetParam("E", Variant(vCodigoEmpresa));
  st->SetParam("S", Variant(vSequencialRomaneio));
  st->Execute();
  CadastroTrafegus& c = Q_CadastroTrafegus;
  if (st->Next()) {
    c.placa = Texto(st->Value(0));
    c.codigoVeiculo = Texto(st->Value(1));
    c.tipoRodado = TipoVeiculoTrafegus(Texto(st->Value(2)));
    c.cpfMotorista = Texto(st->Value(3));
    c.nomeMotorista = Texto(st->Value(4));
    c.entidadeMotorista = Texto(st->Value(5));
    c.cpfAjudante = Texto(st->Value(6));
    c.nomeAjudante = Texto(st->Value(7));
    c.entidadeAjudante = Texto(st->Value(8));
    c.possuiAjudante = Texto(st->Value(9)) == "1";
  }
  st->Close();
  // The carrier of a live load list with outgoing invoices; none leaves both texts empty.
  auto t = conn_.Prepare(
      "SELECT T.CGC, T.RAZAO_SOCIAL FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_VEN.TRANSPORTADORA T ON "
      "T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA WHERE R.SEQUENCIAL_ROMANEIO = :S "
      "AND (R.CODIGO_EMPRESA = :E OR :E2 = 0) AND NVL(R.SITUACAO, 'A') <> 'C' AND EXISTS (SELECT "
      "1 FROM KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)");
  t->SetParam("S", Variant(vSequencialRomaneio));
  t->SetParam("E", Variant(vCodigoEmpresa));
  t->SetParam("E2", Variant(vCodigoEmpresa));
  t->Execute();
  if (t->Next()) {
    c.documentoTransportador = Texto(t->Value(0));
    c.razaoSocial = Texto(t->Value(1));
  }
}

void IntegracaoMonitoramento::GravaCodigoTrafegus(CadastroT tipo, const std::string& codigo) {
  const CadastroTrafegus& c = Q_CadastroTrafegus;
  if (tipo == CadastroT::Veiculo)
    conn_.ExecSQL(
        "UPDATE KAPRO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :C WHERE CODIGO_EQUIPAMENTO = "
        ":V",
        {Variant(codigo), Variant(c.codigoVeiculo)});
  else if (tipo != CadastroT::Transportador)
    conn_.ExecSQL(
        "UPDATE KAPRO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :C WHERE ID_ENTIDADE = :E",
        {Variant(codigo),
         Variant(tipo == CadastroT::Motorista ? c.entidadeMotorista : c.entidadeAjudante)});
}

bool IntegracaoMonitoramento::BuscaTrafegus(double AIdAPI, const std::string& ARecurso,
                                            CadastroT tipo) {
  const Cadastro& d = De(tipo);
  const CadastroTrafegus& c = Q_CadastroTrafegus;
  const bool ajudante = tipo == CadastroT::Ajudante;
  RecursoIntegracao r;
  if (tipo == CadastroT::Motorista) {
    // The driver's search raises a resource that is not configured instead of stopping.
    exibirLog(d.inicioBusca, CorLog::Preto);
    r = LeRecurso(conn_, AIdAPI, ARecurso);
    vNomeRecursoAberto = r.NomeRecurso;
    vNomeRecursoPedido_ = ARecurso;
    const bool login = !r.Usuario.IsNullOrEmpty() && !r.Senha.IsNullOrEmpty();
    if (login && (!r.Existe || !IgualSemCaixa(r.NomeRecurso, ARecurso)))
      throw Exception("Atenção, recurso " + ARecurso + " não parametrizado na API " +
                      TextoNumero(AIdAPI) + ", verifique no console de Integração.");
    if (!Precondicoes(r, d.nomeBusca, AIdAPI, false)) Abort();
  } else {
    PreparaPasso(AIdAPI, ARecurso, d.inicioBusca, r, d.nomeBusca);
  }
  std::string chaveBusca, identificador, chaveLog;
  switch (tipo) {
    case CadastroT::Veiculo:
      chaveBusca = c.placa;
      identificador = "BuscarVeiculo Placa: " + c.placa;
      chaveLog = Chave();
      break;
    case CadastroT::Motorista:
      chaveBusca = c.cpfMotorista;
      identificador = "BuscarMotorista Romaneio: " + Chave();
      chaveLog = c.entidadeMotorista;
      break;
    case CadastroT::Ajudante:
      chaveBusca = c.cpfAjudante;
      identificador = "BuscarAjudante Romaneio:" + Chave();
      chaveLog = c.entidadeAjudante;
      break;
    case CadastroT::Transportador:
      chaveBusca = c.documentoTransportador;
      identificador = "BuscarTransportador Romaneio: " + Chave();
      chaveLog = c.documentoTransportador;
      break;
  }
  if (!ajudante) vMsgRetorno.clear();
  const std::string url = r.Recurso + chaveBusca;
  Resposta resposta;
  std::string codigo;
  try {
    resposta = Pede("GET", url, "{}");
    Objeto(resposta.Corpo);
    TrataStatusHTTP(resposta.Status);
    if (ajudante)
      GravaLogIntegracao(ARecurso, 2, identificador, resposta.Corpo, url, chaveLog, resposta.Status,
                         AIdAPI);
    codigo = getCamposJsonString(resposta.Corpo, "codigo");
    if (!codigo.empty()) {
      GravaCodigoTrafegus(tipo, codigo);
      exibirLog(d.achou, d.corAchou);
      if (!ajudante) {
        vMsgRetorno = "Sucesso";
        GravaLogIntegracao(ARecurso, 2, identificador, resposta.Corpo, url, chaveLog,
                           resposta.Status, AIdAPI);
      }
    }
  } catch (const std::exception& e) {
    vStatusCode = ultimoStatus_ == kSemResposta ? 0 : ultimoStatus_;
    const std::string texto = RespostaDaFalha(e, resposta);
    Falha(d.nomeBusca, ajudante || tipo == CadastroT::Transportador ? "{}" : "", identificador);
    if (!ajudante) vMsgRetorno = "Falha";
    exibirLog(d.falhaBusca + texto, CorLog::Vermelho);
    throw;
  }
  if (!codigo.empty()) return true;
  exibirLog(d.naoAchou, d.corNaoAchou);
  switch (tipo) {
    case CadastroT::Veiculo:
      return EnviarVeiculoTrafegus(AIdAPI, "EnviarVeiculo");
    case CadastroT::Motorista:
      EnviarMotorista(AIdAPI, "EnviarMotorista");
      break;
    case CadastroT::Ajudante:
      EnviarAjudante(AIdAPI, "EnviarAjudante");
      break;
    case CadastroT::Transportador:
      EnviarTransportador(AIdAPI, "EnviarTransportador");
      break;
  }
  return true;
}

bool IntegracaoMonitoramento::EnviaTrafegus(double AIdAPI, const std::string& ARecurso,
                                            CadastroT tipo) {
  const Cadastro& d = De(tipo);
  const CadastroTrafegus& c = Q_CadastroTrafegus;
  const bool ajudante = tipo == CadastroT::Ajudante;
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, d.inicioEnvio, r, d.nomeEnvio);
  json registro = json::object();
  std::string identificador, chaveLog;
  const char* membro = "";
  switch (tipo) {
    case CadastroT::Veiculo:
      membro = "veiculo";
      registro["placa"] = c.placa;
      registro["tipo_veiculo"] = c.tipoRodado;
      identificador = "EnviarVeiculo Placa: " + c.placa;
      chaveLog = Chave();
      break;
    case CadastroT::Motorista:
      membro = "motorista";
      registro["cpf_motorista"] = c.cpfMotorista;
      registro["nome"] = c.nomeMotorista;
      identificador = "EnviarMotorista Romaneio: " + Chave();
      chaveLog = c.entidadeMotorista;
      break;
    case CadastroT::Ajudante:
      membro = "ajudante";
      registro["cpf_ajudante"] = c.cpfAjudante;
      registro["nome"] = c.nomeAjudante;
      identificador = "EnviarAjudante Romaneio: " + Chave();
      chaveLog = c.entidadeAjudante;
      break;
    case CadastroT::Transportador:
      membro = "transportador";
      registro["documento_transportador"] = c.documentoTransportador;
      registro["tipo_pessoa"] = "pjur";
      registro["nome"] = c.razaoSocial;
      registro["razao_social"] = c.razaoSocial;
      identificador = "EnviarTransportador Romaneio: " + Chave();
      chaveLog = c.documentoTransportador;
      break;
  }
  json documento = json::object();
  documento[membro] = json::array({registro});
  const std::string corpo = documento.dump();
  if (!ajudante) vMsgRetorno.clear();
  // The vehicle's and the driver's refusals show the JSON text of "error", the others the
  // value the answer-field search finds.
  auto erro = [tipo](const std::string& resposta) -> std::string {
    if (tipo == CadastroT::Ajudante || tipo == CadastroT::Transportador)
      return getCamposJsonString(resposta, "error");
    const json o = json::parse(resposta, nullptr, false);
    return o.is_object() && o.contains("error") ? o["error"].dump() : std::string();
  };
  Resposta resposta;
  try {
    resposta = Pede("POST", r.Recurso, corpo);
    Objeto(resposta.Corpo);
    if (ajudante)
      GravaLogIntegracao(ARecurso, 0, identificador, resposta.Corpo, corpo, chaveLog,
                         resposta.Status, AIdAPI);
    const std::string codigo = getCamposJsonString(resposta.Corpo, d.membroEnvio);
    if (!codigo.empty()) {
      GravaCodigoTrafegus(tipo, codigo);
      exibirLog(d.enviado, CorLog::Verde);
      if (!ajudante) {
        vMsgRetorno = "Sucesso";
        GravaLogIntegracao(ARecurso, 0, identificador, resposta.Corpo, corpo, chaveLog,
                           resposta.Status, AIdAPI);
      }
      return true;
    }
    exibirLog("Falha! " + erro(resposta.Corpo), CorLog::Vermelho);
    if (ajudante) {
      GravaLogIntegracao(ARecurso, 0, identificador, resposta.Corpo, corpo, chaveLog, kSemResposta,
                         AIdAPI);
      return true;
    }
    vErro = true;
    vMsgRetorno = "Falha";
    if (tipo != CadastroT::Veiculo)
      GravaLogIntegracao(ARecurso, 0, identificador, resposta.Corpo, corpo, chaveLog, kSemResposta,
                         AIdAPI);
    return true;
  } catch (const std::exception& e) {
    vStatusCode = ultimoStatus_ == kSemResposta ? 0 : ultimoStatus_;
    Falha(d.nomeEnvio, corpo, identificador);
    if (!ajudante) vMsgRetorno = "Falha";
    exibirLog(d.falhaEnvio + erro(resposta.Corpo), CorLog::Vermelho);
  }
  Abort();
}

bool IntegracaoMonitoramento::BuscarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso) {
  return BuscaTrafegus(AIdAPI, ARecurso, CadastroT::Veiculo);
}
bool IntegracaoMonitoramento::EnviarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso) {
  return EnviaTrafegus(AIdAPI, ARecurso, CadastroT::Veiculo);
}
bool IntegracaoMonitoramento::BuscarMotorista(double AIdAPI, const std::string& ARecurso) {
  return BuscaTrafegus(AIdAPI, ARecurso, CadastroT::Motorista);
}
bool IntegracaoMonitoramento::EnviarMotorista(double AIdAPI, const std::string& ARecurso) {
  return EnviaTrafegus(AIdAPI, ARecurso, CadastroT::Motorista);
}
bool IntegracaoMonitoramento::BuscarAjudante(double AIdAPI, const std::string& ARecurso) {
  return BuscaTrafegus(AIdAPI, ARecurso, CadastroT::Ajudante);
}
bool IntegracaoMonitoramento::EnviarAjudante(double AIdAPI, const std::string& ARecurso) {
  return EnviaTrafegus(AIdAPI, ARecurso, CadastroT::Ajudante);
}
bool IntegracaoMonitoramento::BuscarTransportador(double AIdAPI, const std::string& ARecurso) {
  return BuscaTrafegus(AIdAPI, ARecurso, CadastroT::Transportador);
}
bool IntegracaoMonitoramento::EnviarTransportador(double AIdAPI, const std::string& ARecurso) {
  return EnviaTrafegus(AIdAPI, ARecurso, CadastroT::Transportador);
}

void IntegracaoMonitoramento::OperacaoEnviaTrafegus(double AIdAPI) {
  LeCadastroTrafegus();
  if (!BuscarVeiculoTrafegus(AIdAPI, "BuscarVeiculo") || vErro) return;
  if (!BuscarMotorista(AIdAPI, "BuscarMotorista") || vErro) return;
  if (Q_CadastroTrafegus.possuiAjudante && (!BuscarAjudante(AIdAPI, "BuscarAjudante") || vErro))
    return;
  if (!BuscarTransportador(AIdAPI, "BuscarTransportador") || vErro) return;
  if (!InserirViagem(AIdAPI, "InserirViagem") || vErro) return;
  AtualizarViagem(AIdAPI, "AtualizarViagem");
}

}  // namespace kapro::frete
