// The Ravex trip operations of the trip-monitoring integration: a billed load list sent as a
// billed trip, one delivery per order and one invoice per authorised NF-e with its items, each
// id the partner returns stored where it belongs; and the trip's cancellation, which clears
// them all.
#include <algorithm>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "freight/ravex.h"

namespace kapro::frete {

namespace ravex {

std::string DataIso(TDateTime t) {
  return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz\"Z\"", t);
}

std::vector<LinhaRavex> LeLinhas(db::Connection& conn, const std::string& sql,
                                 const std::vector<std::pair<const char*, Variant>>& params) {
  auto q = conn.Prepare(sql);
  for (const auto& [nome, valor] : params)
    if (q->FindParam(nome) >= 0) q->SetParam(nome, valor);
  q->Execute();
  std::vector<LinhaRavex> linhas;
  while (q->Next()) {
    LinhaRavex linha;
    for (int i = 0; i < q->ColumnCount(); ++i) {
      std::string nome = q->ColumnAt(i).Name;
      std::transform(nome.begin(), nome.end(), nome.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      const Variant v = q->Value(i);
      linha[nome] = v.IsNull()                  ? std::string()
                    : v.Type() == VarType::Date ? DataIso(v.AsDateTime())
                                                : v.AsString();
    }
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

std::string Campo(const LinhaRavex& linha, const char* nome) {
  const auto it = linha.find(nome);
  return it == linha.end() ? std::string() : it->second;
}

std::string Ponto(const std::string& texto) {
  std::string saida = texto;
  std::replace(saida.begin(), saida.end(), ',', '.');
  return saida;
}

double Numero(const std::string& texto) {
  return texto.empty() ? 0 : StrToFloat(texto);
}

std::string SemMudar(const std::string& url) {
  return url;
}

json Texto(const LinhaRavex& linha, const char* coluna) {
  return Campo(linha, coluna);
}

json ComPonto(const LinhaRavex& linha, const char* coluna) {
  return Ponto(Campo(linha, coluna));
}

}  // namespace ravex

using namespace ravex;

namespace {

constexpr const char* kFiltroRomaneio =
    "(:CODIGO_EMPRESA = 0 OR R.CODIGO_EMPRESA = :CODIGO_EMPRESA) AND NVL(R.SITUACAO, ' ') <> 'C'";

std::string SqlViagemFaturada() {
  return std::string(
             "SELECT R.SEQUENCIAL_ROMANEIO AS identificador, R.DATA_SAIDA AS estimativainicio, "
             "R.DATA_SAIDA + 1 AS estimativafim, 0 AS temperaturaminima, 0 AS "
             "temperaturamaxima, 'DIS' AS tipo, "
             "(SELECT SUM(NS.PESO_BRUTO) FROM KAPRO_MAT.NOTA_SAIDA NS "
             "WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) AS pesobrutototal, "
             "(SELECT SUM(NS.PESO_LIQUIDO) FROM KAPRO_MAT.NOTA_SAIDA NS "
             "WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) AS pesoliquidototal, "
             "(SELECT SUM(NS.VALOR_TOTAL) FROM KAPRO_MAT.NOTA_SAIDA NS "
             "WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) AS valor, "
             "(SELECT SUM(NS.QUANTIDADE_VOLUMES) FROM KAPRO_MAT.NOTA_SAIDA NS "
             "WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) AS quantidadecaixas, "
             "R.KM_FINAL AS kmestimado, 0 AS possuemordemespecial, 0 AS divisaoempresarial, "
             "0 AS origemid, 0 AS destinoid, 0 AS tabelafreteid, 0 AS motoristaid, "
             "0 AS viagemplanejadaid, 0 AS projetoid, "
             "PAR.ID_EMBARCADOR_RAVEX AS id_embarcador_ravex, PAR.ID_EMPRESA_RAVEX AS unidadeid, "
             "PRO.ID_INTEGRACAO_RAVEX AS cooperativaid, PRO.ID_INTEGRACAO_RAVEX AS "
             "transportadoraid, EQ.ID_INTEGRACAO_RAVEX AS veiculoid, "
             "NVL(R.ID_VIAGEM_MONITORAMENTO, '0') AS id_monitoramento "
             "FROM KAPRO_VEN.ROMANEIO R "
             "LEFT JOIN KAPRO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO "
             "LEFT JOIN KAPRO_FRO.PROPRIETARIO PRO ON PRO.CODIGO_PROPRIETARIO = "
             "EQ.CODIGO_PROPRIETARIO "
             "LEFT JOIN KAPRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
             "WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND ") +
         kFiltroRomaneio +
         " AND NVL(R.TRANSBORDO_CARGA, 0) = 0 AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.PEDIDO P "
         "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
         "JOIN KAPRO_MAT.NOTA_DEVOLUCAO ND ON ND.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA "
         "WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)";
}

std::string SqlEntregas() {
  return std::string(
             "SELECT P.SEQUENCIAL_PEDIDO AS sequencial_pedido, "
             "1 AS quantidadeestimadanotasfiscais, "
             "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CLI.LATITUDE ELSE LOC.LATITUDE "
             "END AS latitude, "
             "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CLI.LONGITUDE ELSE "
             "LOC.LONGITUDE END AS longitude, "
             "(SELECT SUM(NS.PESO_BRUTO) FROM KAPRO_MAT.NOTA_SAIDA NS "
             "WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AS peso_bruto, "
             "(SELECT SUM(NS.PESO_LIQUIDO) FROM KAPRO_MAT.NOTA_SAIDA NS "
             "WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AS peso_liquido, "
             "TCL.DESCRICAO AS tipocliente, "
             "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CLI.CIDADE || '/' || CLI.UF "
             "ELSE LOC.CIDADE || '/' || LOC.UF END AS cidade, "
             "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CLI.BAIRRO ELSE LOC.BAIRRO END "
             "AS bairro, "
             "CLI.ID_INTEGRACAO_RAVEX AS pontoreferenciaid, "
             "P.ID_ENTREGA_MONITORAMENTO AS id_entrega_monitoramento "
             "FROM KAPRO_VEN.PEDIDO P "
             "JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
             "LEFT JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
             "LEFT JOIN KAPRO_FIN.TIPO_CLIENTE TCL ON TCL.SEQUENCIAL_TIPO_CLIENTE = "
             "CLI.SEQUENCIAL_TIPO_CLIENTE "
             "LEFT JOIN KAPRO_VEN.LOCAL_ENTREGA LOC ON LOC.SEQUENCIAL_LOCAL_ENTREGA = "
             "P.SEQUENCIAL_LOCAL_ENTREGA "
             "WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND ") +
         kFiltroRomaneio + " ORDER BY P.ORDEM_CARREGAMENTO DESC, P.SEQUENCIAL_PEDIDO";
}

std::string SqlNotasFiscais() {
  return std::string(
             "SELECT 1 AS sequencia, 'E' AS tipoocorrencia, NF.NUMERO_DOCUMENTO AS numero, "
             "NF.SERIE AS serie, NF.PESO_BRUTO AS pesobruto, NF.PESO_LIQUIDO AS pesoliquido, "
             "NF.VALOR_TOTAL AS valor, NF.QUANTIDADE_VOLUMES AS quantidadecaixas, "
             "CT.NUMERO_DOCUMENTO AS numerocte, CT.DATA_EMISSAO AS dataemissaocte, "
             "NVL(CT.VALOR_TOTAL_CARGA, 0) AS valorcte, PAR.ID_EMBARCADOR_RAVEX AS remetendeid, "
             "NF.QUANTIDADE_VOLUMES AS quantidadeestimadaitens, "
             "R.ID_VIAGEM_MONITORAMENTO AS id_viagem_monitoramento, "
             "NS.SEQUENCIAL_NOTA_SAIDA AS sequencial_nota_saida, "
             "P.ID_ENTREGA_MONITORAMENTO AS numeropedido, "
             "NF.ID_INTEGRACAO_MONITORAMENTO AS id_monitoramento_nota, "
             "NF.ID_NOTA_FISCAL AS id_nota_fiscal "
             "FROM KAPRO_MAT.NOTA_SAIDA NS "
             "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "
             "AND P.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
             "JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
             "JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
             "AND NF.SITUACAO = 'A' "
             "LEFT JOIN KAPRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
             "LEFT JOIN KAPRO_FIS.CTE CT ON CT.ID_CTE = (SELECT MAX(CTA.ID_CTE) "
             "FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO CVP "
             "JOIN KAPRO_FIS.CTE_VIAGEM CVI ON CVI.ID_CTE_VIAGEM = CVP.ID_CTE_VIAGEM "
             "JOIN KAPRO_FIS.CTE CTA ON CTA.ID_CTE = CVI.ID_CTE AND CTA.SITUACAO = 'A' "
             "WHERE CVP.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) "
             "WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND ") +
         kFiltroRomaneio + " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, NF.ID_NOTA_FISCAL";
}

constexpr const char* kItensNotasFiscais =
    "SELECT IT.CODIGO_PRODUTO AS referenciaitem, IT.DESCRICAO AS descricaoitem, "
    "IT.UNIDADE AS unidade, IT.VALOR_UNITARIO AS valorunitario, "
    "IT.QUANTIDADE_VOLUMES AS quantidade, "
    "CASE WHEN UPPER(IT.UNIDADE) = 'KG' THEN IT.QUANTIDADE ELSE IT.QUANTIDADE * PR.PESO_BRUTO "
    "END AS pesobruto, "
    "CASE WHEN UPPER(IT.UNIDADE) = 'KG' THEN IT.QUANTIDADE ELSE IT.QUANTIDADE * PR.PESO_BRUTO "
    "END AS pesoliquido, "
    "IT.ID_ITEM_NOTA AS id_item_nota, "
    "IT.ID_INTEGRACAO_MONITORAMENTO AS id_integracao_monitoramento, "
    "IT.ID_NOTA_FISCAL AS id_nota_fiscal, PR.ID_INTEGRACAO_RAVEX AS produtoid "
    "FROM KAPRO_NFE.ITEM_NOTA IT "
    "LEFT JOIN KAPRO_VEN.PRODUTO PR ON TO_CHAR(PR.CODIGO_PRODUTO) = IT.CODIGO_PRODUTO "
    "WHERE IT.ID_NOTA_FISCAL = :ID_NOTA_FISCAL ORDER BY IT.ID_ITEM_NOTA";

}  // namespace

bool IntegracaoMonitoramento::ChamaRavex(double idApi, const std::string& recurso,
                                         const PassoRavex& passo,
                                         const std::function<std::string(const std::string&)>& url,
                                         const std::string& corpo, const std::string& chave,
                                         const std::function<void(ResultadoRavex&)>& aoSucesso,
                                         std::string* respostaLida) {
  using Pre = PassoRavex::Pre;
  using Recusa = PassoRavex::Recusa;
  if (passo.Inicio && !passo.InicioAposPrecondicoes) exibirLog(passo.Inicio, CorLog::Preto);
  RecursoIntegracao r = LeRecurso(conn_, idApi, recurso);
  vNomeRecursoAberto = r.NomeRecurso;
  vNomeRecursoPedido_ = recurso;
  bool ok = true;
  if (passo.Precondicao == Pre::A) {
    if (!Precondicoes(r, passo.NomeFalha, idApi, false)) Abort();
  } else if (!Precondicoes(r, passo.NomeFalha, idApi, true)) {
    if (passo.Precondicao == Pre::BSemEnvio) return false;
    ok = false;
  }
  if (passo.Inicio && passo.InicioAposPrecondicoes) exibirLog(passo.Inicio, CorLog::Preto);
  Resposta resposta;
  try {
    resposta = Pede(passo.Metodo, url(r.Recurso), corpo);
    if (respostaLida) *respostaLida = resposta.Corpo;
    const json documento = json::parse(resposta.Corpo, nullptr, false);
    if (!documento.is_discarded() && !documento.is_object()) throw Exception(resposta.Corpo);
    const bool sucesso =
        resposta.Status == 200 && getCamposJsonString(resposta.Corpo, "success") == "true";
    if (!sucesso) {
      switch (passo.AoRecusar) {
        case Recusa::Nada:
          return ok;
        case Recusa::NadaFalso:
          return false;
        case Recusa::Vermelho:
          exibirLog(resposta.Corpo, CorLog::Vermelho);
          return ok;
        case Recusa::VermelhoErro:
          exibirLog(resposta.Corpo, CorLog::Vermelho);
          vErro = true;
          return ok;
        case Recusa::VermelhoFalso:
          exibirLog(resposta.Corpo, CorLog::Vermelho);
          return false;
        case Recusa::Destaque:
          exibirLog(passo.Destaque, CorLog::Destaque);
          return ok;
        case Recusa::FalsoVermelho:
          if (getCamposJsonString(resposta.Corpo, "success") == "false")
            exibirLog(resposta.Corpo, CorLog::Vermelho);
          return ok;
        case Recusa::Excecao:
          throw Exception(resposta.Corpo);
      }
    }
    vStatusCode = resposta.Status;
    ResultadoRavex resultado{getCamposJsonString(resposta.Corpo, passo.Membro), passo.Identificador,
                             chave};
    aoSucesso(resultado);
    if (passo.Sucesso) exibirLog(passo.Sucesso, CorLog::Verde);
    GravaLogIntegracao(recurso, 0, resultado.Identificador, resposta.Corpo, corpo, resultado.Chave,
                       vStatusCode, idApi);
    return ok;
  } catch (const std::exception& e) {
    vStatusCode = ultimoStatus_;
    Falha(passo.NomeFalha, corpo,
          passo.Pendente ? std::string(passo.Pendente)
                         : std::string(passo.Identificador) + " Pendente");
    exibirLog(std::string(passo.Falha) + RespostaDaFalha(e, resposta) + passo.Console,
              CorLog::Vermelho);
    if (passo.ErroNaExcecao) vErro = true;
    if (passo.ParaNaExcecao) Abort();
    return false;
  }
}

void IntegracaoMonitoramento::openQuerys(const std::string& vProcesso) {
  if (vLetra != "X" || vProcesso != "MonitoramentoRavex") return;
  const std::vector<std::pair<const char*, Variant>> params = {
      {"SEQUENCIAL_ROMANEIO", Variant(vSequencialRomaneio)},
      {"CODIGO_EMPRESA", Variant(vCodigoEmpresa)}};
  const std::vector<LinhaRavex> viagem = LeLinhas(conn_, SqlViagemFaturada(), params);
  Q_ViagemFaturada = viagem.empty() ? LinhaRavex() : viagem.front();
  Q_Entregas = LeLinhas(conn_, SqlEntregas(), params);
  for (size_t i = 0; i < Q_Entregas.size(); ++i) Q_Entregas[i]["sequencia"] = std::to_string(i + 1);
  Q_NotasFiscais = LeLinhas(conn_, SqlNotasFiscais(), params);
  entregaAtual_ = 0;
  notaAtual_ = 0;
}

void IntegracaoMonitoramento::LeItensNotasFiscais(double idNotaFiscal) {
  Q_ItensNotasFiscais =
      LeLinhas(conn_, kItensNotasFiscais, {{"ID_NOTA_FISCAL", Variant(idNotaFiscal)}});
  for (size_t i = 0; i < Q_ItensNotasFiscais.size(); ++i) {
    Q_ItensNotasFiscais[i]["sequencia"] = std::to_string(i + 1);
    Q_ItensNotasFiscais[i]["prioridade"] = std::to_string(i + 1);
  }
  itemAtual_ = 0;
}

bool IntegracaoMonitoramento::localizarViagemFaturadaIdentificador(double AIdAPI,
                                                                   const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "localizarViagemFaturadaIdentificador",
                                .Inicio = "Localizando Viagem Faturada",
                                .Metodo = "GET",
                                .Precondicao = PassoRavex::Pre::B,
                                .Sucesso = "Viagem Faturada encontrada",
                                .Identificador = "Localiza Viagem Faturada",
                                .Falha = "Atenção! Falha no Localiza Viagem Faturada - ",
                                .Console = kVerifique,
                                .AoRecusar = PassoRavex::Recusa::Destaque,
                                .Destaque = "Viagem Faturada não encontrada",
                                .ErroNaExcecao = true};
  const std::string identificador = Campo(Q_ViagemFaturada, "identificador");
  return ChamaRavex(
      AIdAPI, ARecurso, passo, [&](const std::string& u) { return u + identificador; }, "{}",
      Chave(), [](ResultadoRavex&) {});
}

bool IntegracaoMonitoramento::enviarViagemFaturada(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{
      .NomeFalha = "enviarViagemFaturada",
      .Inicio = "Enviando Viagem Faturada",
      .Precondicao = PassoRavex::Pre::B,
      .Sucesso = "Viagem Faturada enviada com sucesso",
      .Identificador = "Confirmação de Envio de Viagem Faturada Concluído",
      .Falha = "Atenção! Falha no Envio de Viagem Faturada - ",
      .AoRecusar = PassoRavex::Recusa::VermelhoErro,
      .ErroNaExcecao = true};
  const LinhaRavex& v = Q_ViagemFaturada;
  const TDateTime agora = conn_.SysDate();
  json corpo;
  corpo["identificador"] = Campo(v, "identificador");
  corpo["estimativaInicio"] = DataIso(agora);
  corpo["estimativaFim"] = DataIso(TDateTime(agora.Value + 1));
  corpo["temperaturaMinima"] = Campo(v, "temperaturaminima");
  corpo["temperaturaMaxima"] = Campo(v, "temperaturamaxima");
  corpo["produto"] = "";
  corpo["observacoes"] = "";
  corpo["tipo"] = Campo(v, "tipo");
  corpo["pesoBrutoTotal"] = Ponto(Campo(v, "pesobrutototal"));
  corpo["pesoLiquidoTotal"] = Ponto(Campo(v, "pesoliquidototal"));
  corpo["valor"] = Ponto(Campo(v, "valor"));
  corpo["numeroOrdemCarregamento"] = "";
  corpo["kmEstimado"] = Campo(v, "kmestimado");
  corpo["quantidadeCaixas"] = Campo(v, "quantidadecaixas");
  corpo["possuiOrdemEspecial"] = false;
  corpo["divisaoEmpresarial"] = Campo(v, "divisaoempresarial");
  corpo["computarIndicador"] = true;
  corpo["origemId"] = Campo(v, "origemid");
  corpo["destinoId"] = Campo(v, "destinoid");
  corpo["tabelaFreteId"] = Campo(v, "tabelafreteid");
  corpo["motoristaId"] = Campo(v, "motoristaid");
  corpo["embarcadorId"] = Campo(v, "id_embarcador_ravex");
  corpo["unidadeId"] = Campo(v, "unidadeid");
  corpo["cooperativaId"] = Campo(v, "cooperativaid");
  corpo["transportadoraId"] = Campo(v, "transportadoraid");
  corpo["veiculoId"] = Campo(v, "veiculoid");
  corpo["viagemPlanejadaId"] = Campo(v, "viagemplanejadaid");
  corpo["projetoId"] = Campo(v, "projetoid");
  return ChamaRavex(AIdAPI, ARecurso, passo, SemMudar, corpo.dump(), "", [this](ResultadoRavex& r) {
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = :ID "
        "WHERE SEQUENCIAL_ROMANEIO = :S",
        {Variant(r.Dado), Variant(vSequencialRomaneio)});
  });
}

std::string IntegracaoMonitoramento::IdViagem() const {
  return Campo(Q_ViagemFaturada, "id_monitoramento");
}

bool IntegracaoMonitoramento::localizarEntrega(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "localizarEntrega",
                                .Metodo = "GET",
                                .Precondicao = PassoRavex::Pre::B,
                                .Sucesso = "Entrega encontrada",
                                .Identificador = "Localiza Entrega",
                                .Falha = "Atenção! Falha no Localiza Entrega - ",
                                .Console = kVerifique,
                                .AoRecusar = PassoRavex::Recusa::Destaque,
                                .Destaque = "Entrega não encontrada",
                                .ErroNaExcecao = true};
  const std::string ponto = entregaAtual_ < Q_Entregas.size()
                                ? Campo(Q_Entregas[entregaAtual_], "pontoreferenciaid")
                                : std::string();
  return ChamaRavex(
      AIdAPI, ARecurso, passo,
      [&](const std::string& u) {
        return SubstituiTexto(SubstituiTexto(u, ":id_viagem_monitoramento", IdViagem()),
                              ":id_integracao_ravex_pedido", ponto);
      },
      "{}", Campo(Q_ViagemFaturada, "identificador"), [](ResultadoRavex&) {});
}

bool IntegracaoMonitoramento::enviarEntrega(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "enviarEntrega",
                                .Precondicao = PassoRavex::Pre::B,
                                .Sucesso = "Entrega enviada com sucesso",
                                .Identificador = "Confirmação de Envio de Entrega Concluído",
                                .Falha = "Atenção! Falha no Envio de Entrega - ",
                                .AoRecusar = PassoRavex::Recusa::VermelhoErro,
                                .ErroNaExcecao = true};
  const LinhaRavex& e = Q_Entregas.at(entregaAtual_);
  json corpo;
  corpo["sequencia"] = Texto(e, "sequencia");
  corpo["quantidadeEstimadaNotasFiscais"] = Texto(e, "quantidadeestimadanotasfiscais");
  corpo["latitude"] = Texto(e, "latitude");
  corpo["longitude"] = Texto(e, "longitude");
  corpo["dataEstimadaInicioEntrega"] = nullptr;
  corpo["dataEstimadaFimEntrega"] = nullptr;
  corpo["pesoBruto"] = ComPonto(e, "peso_bruto");
  corpo["pesoLiquido"] = ComPonto(e, "peso_liquido");
  corpo["cubagem"] = 0;
  corpo["tipoCliente"] = Texto(e, "tipocliente");
  corpo["cidade"] = Texto(e, "cidade");
  corpo["bairro"] = Texto(e, "bairro");
  corpo["pontoReferenciaId"] = Texto(e, "pontoreferenciaid");
  corpo["agendamentoDataHora"] = nullptr;
  return ChamaRavex(
      AIdAPI, ARecurso, passo,
      [&](const std::string& u) {
        return SubstituiTexto(u, ":id_viagem_monitoramento", IdViagem());
      },
      corpo.dump(), TextoNumero(vSequencialPedido),
      [this](ResultadoRavex& r) {
        conn_.ExecSQL(
            "UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = :ID WHERE "
            "SEQUENCIAL_PEDIDO = :P",
            {Variant(r.Dado), Variant(vSequencialPedido)});
      });
}

// The invoice and item URLs: the invoice's trip and delivery (its own order's), and the NF-e's
// id at the partner.
std::string IntegracaoMonitoramento::UrlNota(const std::string& url) const {
  const LinhaRavex nota =
      notaAtual_ < Q_NotasFiscais.size() ? Q_NotasFiscais[notaAtual_] : LinhaRavex();
  return SubstituiTexto(SubstituiTexto(SubstituiTexto(url, ":id_viagem_monitoramento",
                                                      Campo(nota, "id_viagem_monitoramento")),
                                       ":id_entrega_monitoramento", Campo(nota, "numeropedido")),
                        ":id_integracao_monitoramento_nota", Campo(nota, "id_monitoramento_nota"));
}

// Sends the NF-e's items without an id; false when one could not be sent.
bool IntegracaoMonitoramento::EnviaItensPendentes(double AIdAPI, const char* cabecalho) {
  LeItensNotasFiscais(vSequencialNota);
  exibirLog(cabecalho, CorLog::Preto);
  for (itemAtual_ = 0; itemAtual_ < Q_ItensNotasFiscais.size(); ++itemAtual_) {
    const LinhaRavex& item = Q_ItensNotasFiscais[itemAtual_];
    const std::string id = Campo(item, "id_item_nota");
    if (!Campo(item, "id_integracao_monitoramento").empty()) {
      exibirLog("Item Nota Fiscal: " + id + " já está integrado com Ravex", CorLog::Destaque);
      continue;
    }
    vSequencialItemNota = Numero(id);
    exibirLog("Item Nota Fiscal: " + id, CorLog::Preto);
    if (!enviarItensNotasFiscais(AIdAPI, "enviarItensNotasFiscais")) return false;
  }
  return true;
}

bool IntegracaoMonitoramento::enviarNotasFiscais(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "enviarNotasFiscais",
                                .Sucesso = "Nota Fiscal enviada com sucesso",
                                .Identificador = "Confirmação de Envio de Nota Fiscal Concluído",
                                .Falha = "Atenção! Falha no Envio de Notas Fiscais - "};
  const LinhaRavex n = Q_NotasFiscais.at(notaAtual_);
  json corpo;
  corpo["sequencia"] = Texto(n, "sequencia");
  corpo["numero"] = Texto(n, "numero");
  corpo["serie"] = Texto(n, "serie");
  corpo["tipoOperacao"] = Texto(n, "tipoocorrencia");
  corpo["estimativaInicio"] = nullptr;
  corpo["estimativaFim"] = nullptr;
  corpo["pesoBruto"] = ComPonto(n, "pesobruto");
  corpo["pesoLiquido"] = ComPonto(n, "pesoliquido");
  corpo["cubagem"] = 0;
  corpo["valor"] = ComPonto(n, "valor");
  corpo["quantidadeCaixas"] = ComPonto(n, "quantidadecaixas");
  corpo["observacoes"] = nullptr;
  corpo["numeroOrdem"] = nullptr;
  corpo["ordemEspecial"] = false;
  if (!Campo(n, "numerocte").empty()) {
    corpo["numeroCte"] = Texto(n, "numerocte");
    corpo["dataEmissaoCte"] = Texto(n, "dataemissaocte");
    corpo["valorCte"] = ComPonto(n, "valorcte");
  }
  corpo["remetenteId"] = Texto(n, "remetendeid");
  corpo["quantidadeEstimadaItens"] = ComPonto(n, "quantidadeestimadaitens");
  corpo["gerenteId"] = 0;
  corpo["supervisorId"] = 0;
  corpo["vendedorId"] = 0;
  corpo["numeroPedido"] = Texto(n, "numeropedido");
  std::string resposta;
  const bool ok = ChamaRavex(
      AIdAPI, ARecurso, passo, [this](const std::string& u) { return UrlNota(u); }, corpo.dump(),
      TextoNumero(vSequencialNota),
      [&](ResultadoRavex& r) {
        conn_.ExecSQL(
            "UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = :ID WHERE "
            "ID_NOTA_FISCAL = :N",
            {Variant(r.Dado), Variant(vSequencialNota)});
      },
      &resposta);
  if (!ok) return false;
  // The stored ids are read again, the invoice loop standing on the NF-e just sent.
  try {
    const std::string id = Campo(n, "id_nota_fiscal");
    openQuerys("MonitoramentoRavex");
    for (notaAtual_ = 0; notaAtual_ < Q_NotasFiscais.size(); ++notaAtual_)
      if (Campo(Q_NotasFiscais[notaAtual_], "id_nota_fiscal") == id) break;
    // An item refused leaves the item loop; the invoice counts as sent.
    EnviaItensPendentes(AIdAPI, "Enviando Itens da Nota Fiscal");
  } catch (const std::exception&) {
    Falha(passo.NomeFalha, corpo.dump(), std::string(passo.Identificador) + " Pendente");
    exibirLog(std::string(passo.Falha) + resposta + passo.Console, CorLog::Vermelho);
    return false;
  }
  return true;
}

bool IntegracaoMonitoramento::enviarItensNotasFiscais(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "enviarItensNotasFiscais",
                                .Sucesso = "Itens da Nota Fiscal enviado com sucesso...",
                                .Identificador = "Envio Itens da Nota Fiscal Concluído",
                                .Falha = "Atenção! Falha no Envio de Itens da Nota Fiscal - ",
                                .AoRecusar = PassoRavex::Recusa::Vermelho};
  const LinhaRavex& i = Q_ItensNotasFiscais.at(itemAtual_);
  json corpo;
  corpo["sequencia"] = Texto(i, "sequencia");
  corpo["referenciaItem"] = Texto(i, "referenciaitem");
  corpo["descricaoItem"] = Texto(i, "descricaoitem");
  corpo["unidade"] = Texto(i, "unidade");
  corpo["valorUnitario"] = ComPonto(i, "valorunitario");
  corpo["quantidade"] = ComPonto(i, "quantidade");
  corpo["pesoBruto"] = ComPonto(i, "pesobruto");
  corpo["pesoLiquido"] = ComPonto(i, "pesoliquido");
  corpo["prioridade"] = Texto(i, "prioridade");
  corpo["validoAte"] = nullptr;
  corpo["dataFabricacao"] = nullptr;
  corpo["produtoId"] = Texto(i, "produtoid");
  return ChamaRavex(
      AIdAPI, ARecurso, passo, [this](const std::string& u) { return UrlNota(u); }, corpo.dump(),
      TextoNumero(vSequencialItemNota),
      [this](ResultadoRavex& r) {
        conn_.ExecSQL(
            "UPDATE KAPRO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = :ID WHERE "
            "ID_ITEM_NOTA = :I",
            {Variant(r.Dado), Variant(vSequencialItemNota)});
      });
}

bool IntegracaoMonitoramento::cancelarViagemFaturada(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "cancelarViagemFaturada",
                                .Inicio = "Cancelando Viagem Faturada",
                                .Metodo = "PUT",
                                .Sucesso = "Viagem Faturada cancelada com sucesso",
                                .Identificador = "Cancelamento Viagem Faturada Concluído",
                                .Falha = "Atenção! Falha no Cancelamento da Viagem Faturada - ",
                                .AoRecusar = PassoRavex::Recusa::FalsoVermelho};
  openQuerys("MonitoramentoRavex");
  json corpo;
  corpo["motivoId"] = 20020;
  const std::string viagem = IdViagem();
  return ChamaRavex(
      AIdAPI, ARecurso, passo,
      [&](const std::string& u) { return SubstituiTexto(u, ":id_viagem_monitoramento", viagem); },
      corpo.dump(), "",
      [this](ResultadoRavex&) {
        conn_.ExecSQL(
            "UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL WHERE "
            "SEQUENCIAL_ROMANEIO = :S",
            {Variant(vSequencialRomaneio)});
        openQuerys("MonitoramentoRavex");
        for (const LinhaRavex& e : Q_Entregas)
          conn_.ExecSQL(
              "UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = NULL WHERE "
              "SEQUENCIAL_PEDIDO = :P",
              {Variant(Numero(Campo(e, "sequencial_pedido")))});
        for (const LinhaRavex& n : Q_NotasFiscais) {
          const double nota = Numero(Campo(n, "id_nota_fiscal"));
          conn_.ExecSQL(
              "UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = NULL WHERE "
              "ID_NOTA_FISCAL = :N",
              {Variant(nota)});
          conn_.ExecSQL(
              "UPDATE KAPRO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = NULL WHERE "
              "ID_NOTA_FISCAL = :N",
              {Variant(nota)});
        }
      });
}

void IntegracaoMonitoramento::OperacaoEnviaRavex(double AIdAPI) {
  openQuerys("MonitoramentoRavex");
  if (!localizarViagemFaturadaIdentificador(AIdAPI, "localizarViagemFaturadaIdentificador")) return;
  if (IdViagem() == "0" || IdViagem().empty()) {
    if (!enviarViagemFaturada(AIdAPI, "enviarViagemFaturada")) return;
  } else {
    exibirLog("Viagem já está integrado com Ravex", CorLog::Destaque);
  }
  if (vErro) return;
  openQuerys("MonitoramentoRavex");
  for (entregaAtual_ = 0; entregaAtual_ < Q_Entregas.size(); ++entregaAtual_) {
    const LinhaRavex& e = Q_Entregas[entregaAtual_];
    vSequencialPedido = Numero(Campo(e, "sequencial_pedido"));
    const std::string pedido = TextoNumero(vSequencialPedido);
    exibirLog("Localizando Entrega: " + pedido, CorLog::Preto);
    if (!localizarEntrega(AIdAPI, "localizarEntrega")) return;
    exibirLog("Enviando Entrega", CorLog::Preto);
    if (Campo(e, "id_entrega_monitoramento").empty() && !vErro) {
      exibirLog("Entrega do pedido: " + pedido, CorLog::Preto);
      if (!enviarEntrega(AIdAPI, "enviarEntregas")) return;
    } else {
      exibirLog(vSequencialPedido == 0
                    ? std::string("Entrega já está integrado com Ravex")
                    : "Entrega do pedido: " + pedido + " já está integrado com Ravex",
                CorLog::Destaque);
    }
  }
  if (vErro) return;
  openQuerys("MonitoramentoRavex");
  exibirLog("Enviando Notas Fiscais", CorLog::Preto);
  // The rows as read now: each invoice once, whatever a re-read after a send brings.
  const std::vector<LinhaRavex> notas = Q_NotasFiscais;
  for (const LinhaRavex& n : notas) {
    const std::string documento =
        "Nota Fiscal Documento: " + Campo(n, "numero") + " Série: " + Campo(n, "serie");
    vSequencialNota = Numero(Campo(n, "id_nota_fiscal"));
    notaAtual_ = static_cast<size_t>(&n - notas.data());
    for (size_t i = 0; i < Q_NotasFiscais.size(); ++i)
      if (Campo(Q_NotasFiscais[i], "id_nota_fiscal") == Campo(n, "id_nota_fiscal")) notaAtual_ = i;
    if (Campo(n, "id_monitoramento_nota").empty()) {
      exibirLog(documento, CorLog::Preto);
      if (!enviarNotasFiscais(AIdAPI, "enviarNotasFiscais")) return;
    } else {
      exibirLog(documento + " já está integrado com Ravex", CorLog::Destaque);
      if (!EnviaItensPendentes(AIdAPI, "Verificando Itens Pendentes de Nota Fiscal Integrada"))
        return;
    }
  }
  exibirLog("Notas Fiscal Concluída", CorLog::Verde);
  // The managers read the send's outcome from this flag, as for the other partners.
  vViagemFaturada = true;
}

}  // namespace kapro::frete
