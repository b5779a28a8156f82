#include "freight/gerenciador_multicte.h"

#include "core/exceptions.h"
#include "core/format.h"

namespace kapro::frete::multicte {

const char* const kSqlCabecalhoCarga =
    "SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_EMPRESA, R.SEQUENCIAL_TRANSPORTADORA, "
    "REPLACE(R.PLACA_VEICULO, ' ', '') PLACA_VEICULO, "
    "R.SEQUENCIAL_TRANSPORTADORA || ' - ' || T.RAZAO_SOCIAL DESCRICAO_TRANSPORTADOR, "
    "M.ID_ROMANEIO_MULTICTE, M.PROTOCOLO_INTEGRACAO, M.SITUACAO_CARGA_MULTICTE, "
    "M.SITUACAO_CANCELAMENTO, M.MDFE_NUMERO, M.MDFE_SERIE, M.MDFE_SITUACAO, "
    "CASE WHEN M.MDFE_NUMERO IS NULL THEN NULL ELSE M.MDFE_NUMERO || ' - ' || M.MDFE_SERIE END "
    "MDFE_DESCRICAO_NUMERO "
    "FROM KAPRO_VEN.ROMANEIO R "
    "LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
    "R.SEQUENCIAL_TRANSPORTADORA "
    "LEFT JOIN KAPRO_VEN.ROMANEIO_MULTICTE M ON M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO "
    "WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
    "AND COALESCE(M.SITUACAO_CANCELAMENTO, ' ') <> 'C'";

const char* const kSqlNotasCarga =
    "SELECT CASE WHEN NF.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, NF.MODELO_NF MODELO, "
    "NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, NF.SITUACAO, "
    "CASE NF.SITUACAO WHEN 'D' THEN 'Digitação' WHEN 'P' THEN 'Processamento' WHEN 'A' THEN "
    "'Autorizada' WHEN 'G' THEN 'Denegada' WHEN 'C' THEN 'Cancelada' WHEN 'E' THEN 'Encerrada' "
    "WHEN 'R' THEN 'Rejeitada' ELSE NF.SITUACAO END SITUACAO_NOTA, "
    "NF.ID_ENTIDADE_DEST CODIGO_ENTIDADE_DEST, NF.NOME_DEST, NF.VALOR_TOTAL, NF.ID_NOTA_FISCAL, "
    "NF.CODIGO_EMPRESA, NS.SEQUENCIAL_ROMANEIO, NS.SEQUENCIAL_PEDIDO, "
    "I.ID_ITEM_MULTICTE, COALESCE(I.INTEGRADO, 0) INTEGRADO, "
    "CASE WHEN I.INTEGRADO = 1 THEN 'SIM' ELSE 'NÃO' END CTE_INTEGRADO, "
    "I.PROTOCOLO_INTEGRACAO, I.PROTOCOLO_INTEGRACAO_CARGA, I.TOKEN_NF, I.CTE_NUMERO, "
    "I.CTE_SERIE, I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO, I.CTE_SITUACAO "
    "FROM KAPRO_MAT.NOTA_SAIDA NS "
    "JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.ITEM_MULTICTE I ON I.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
    "AND I.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO AND NOT EXISTS (SELECT 1 FROM "
    "KAPRO_VEN.ROMANEIO_MULTICTE C WHERE C.SEQUENCIAL_ROMANEIO = I.SEQUENCIAL_ROMANEIO AND "
    "C.SITUACAO_CANCELAMENTO = 'C' AND C.PROTOCOLO_INTEGRACAO = I.PROTOCOLO_INTEGRACAO_CARGA) "
    "WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
    "ORDER BY NF.NUMERO_DOCUMENTO";

namespace {

std::string Texto(const db::Statement& q, const char* coluna) {
  const int i = q.FindColumn(coluna);
  return q.IsNull(i) ? std::string() : q.Value(i).AsString();
}

double Numero(const db::Statement& q, const char* coluna) {
  const int i = q.FindColumn(coluna);
  return q.IsNull(i) ? 0 : q.AsFloat(i);
}

std::string Linha(const std::string& mensagem) {
  return "(\r\n" + mensagem + "\r\n)";
}

}  // namespace

Gerenciador::Gerenciador(db::Connection& conn, double romaneio, Progresso log)
    : conn_(conn), romaneio_(romaneio), log_(std::move(log)) {}

std::string Gerenciador::Romaneio() const {
  return FormatFloat("0", romaneio_);
}

CabecalhoCarga Gerenciador::LeCabecalho() const {
  auto q = conn_.Prepare(kSqlCabecalhoCarga);
  q->SetParam("SEQUENCIAL_ROMANEIO", Variant(romaneio_));
  q->Execute();
  CabecalhoCarga c;
  if (!q->Next()) return c;
  c.Existe = true;
  c.CodigoEmpresa = Numero(*q, "CODIGO_EMPRESA");
  c.Protocolo = Texto(*q, "PROTOCOLO_INTEGRACAO");
  c.SituacaoCarga = Texto(*q, "SITUACAO_CARGA_MULTICTE");
  c.SituacaoCancelamento = Texto(*q, "SITUACAO_CANCELAMENTO");
  c.SituacaoMDFe = Texto(*q, "MDFE_SITUACAO");
  return c;
}

std::vector<NotaCarga> Gerenciador::LeNotas() const {
  auto q = conn_.Prepare(kSqlNotasCarga);
  q->SetParam("SEQUENCIAL_ROMANEIO", Variant(romaneio_));
  q->Execute();
  std::vector<NotaCarga> notas;
  while (q->Next()) {
    NotaCarga n;
    n.IdNotaFiscal = Numero(*q, "ID_NOTA_FISCAL");
    n.SequencialPedido = Numero(*q, "SEQUENCIAL_PEDIDO");
    n.IdItem = Numero(*q, "ID_ITEM_MULTICTE");
    n.CteNumero = Numero(*q, "CTE_NUMERO");
    n.NumeroDocumento = Texto(*q, "NUMERO_DOCUMENTO");
    n.Situacao = Texto(*q, "SITUACAO");
    n.Integrado = Numero(*q, "INTEGRADO") == 1;
    n.ProtocoloPedido = Texto(*q, "PROTOCOLO_INTEGRACAO");
    n.ProtocoloCarga = Texto(*q, "PROTOCOLO_INTEGRACAO_CARGA");
    n.CteSituacao = Texto(*q, "CTE_SITUACAO");
    notas.push_back(std::move(n));
  }
  return notas;
}

Cliente Gerenciador::NovoCliente() const {
  const Variant api = conn_.SelectValue(
      "SELECT P.ID_INTEGRACAO_API_MULTI_CTE FROM KAPRO_VEN.PARAMETROS P JOIN KAPRO_VEN.ROMANEIO R "
      "ON R.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE R.SEQUENCIAL_ROMANEIO = :R",
      {Variant(romaneio_)});
  return Cliente(conn_, api.IsNullOrEmpty() ? 0 : api.AsFloat(),
                 [this](const std::string& texto, bool vermelho) {
                   log_(texto, vermelho ? Cor::Vermelho : Cor::Preto);
                 });
}

std::string Gerenciador::EnviaXMLNFe(const NotaCarga& nota) {
  auto q = conn_.Prepare(
      "SELECT ARQUIVO_NFE, NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID");
  q->SetParam("ID", Variant(nota.IdNotaFiscal));
  q->Execute();
  const bool achou = q->Next();
  const std::string arquivo = achou ? Texto(*q, "ARQUIVO_NFE") : std::string();
  const std::string numero = achou ? Texto(*q, "NUMERO_DOCUMENTO") : nota.NumeroDocumento;
  q->Close();
  if (arquivo.empty()) throw Exception("Não encontrado o Arquivo XML para a NFe: " + numero);
  Cliente cliente = NovoCliente();
  const std::string token =
      cliente.EnviarArquivoXMLNFe(arquivo, FormatFloat("0", nota.IdNotaFiscal), Romaneio(), numero);
  // A 500 says the platform holds the file already: its token is used, not stored.
  if (cliente.UltimoCodigo == 500) return token;
  log_("Envio do XML da NFe: " + numero + " realizado com sucesso!", Cor::Verde);
  GravaTokenNF(conn_, romaneio_, nota.SequencialPedido, token);
  return token;
}

void Gerenciador::IntegraNotaFiscal(const NotaCarga& nota, const std::string& token) {
  NovoCliente().IntegrarNotasFiscais({nota.ProtocoloCarga, nota.ProtocoloPedido}, token,
                                     FormatFloat("0", nota.SequencialPedido), Romaneio());
  log_("Token NFe integrado com sucesso!", Cor::Verde);
  MarcaIntegrado(conn_, romaneio_, nota.SequencialPedido);
}

void Gerenciador::BuscaCTesPorCarga(const std::string& protocolo, int limite) {
  log_("Iniciando Busca de CTEs por Carga.", Cor::Preto);
  log_(" ", Cor::Preto);
  const std::vector<Documento> ctes =
      NovoCliente().BuscarCTesPorCarga(protocolo, limite, Romaneio());
  log_("Busca de CTEs por Carga realizada com sucesso!", Cor::Verde);
  log_(" ", Cor::Preto);
  GravaCTes(conn_, ctes);
}

void Gerenciador::BuscaMDFesPorCarga(const std::string& protocolo, int limite) {
  log_("Iniciando Busca de MDFes por Carga.", Cor::Preto);
  log_(" ", Cor::Preto);
  const std::vector<Documento> mdfes =
      NovoCliente().BuscarMDFesPorCarga(protocolo, limite, Romaneio());
  log_("Busca de MDFes por Carga realizada com sucesso!", Cor::Verde);
  log_(" ", Cor::Preto);
  GravaMDFes(conn_, protocolo, mdfes);
}

void Gerenciador::SolicitaCancelamentoCarga(const std::string& protocolo, const std::string& motivo,
                                            const std::string& usuario) {
  log_("Iniciando o Cancelamento da Carga.", Cor::Preto);
  NovoCliente().SolicitarCancelamentoDaCarga(protocolo, motivo, usuario, Romaneio());
  log_("Cancelamento de Carga realizada com sucesso!", Cor::Verde);
  log_(" ", Cor::Preto);
  GravaCancelamentoSolicitado(conn_, romaneio_);
  ConsultaCancelamentoCarga(protocolo);
}

void Gerenciador::ConsultaCancelamentoCarga(const std::string& protocolo) {
  log_("Iniciando a Consulta do Cancelamento da Carga.", Cor::Preto);
  const Cancelamento c = NovoCliente().ConsultarDetalhesCancelamentoDaCarga(protocolo, Romaneio());
  log_("Consulta do Cancelamento de Carga realizada com sucesso!", Cor::Verde);
  log_(" ", Cor::Preto);
  GravaCancelamento(conn_, romaneio_, c);
}

void Gerenciador::AtualizaSituacaoCarga(const std::string& protocolo) {
  try {
    // Only a live load of that protocol takes the situation: a load just cancelled, or a send
    // that never closed its load, must not come back as a sent load.
    if (conn_
            .SelectValue(
                "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO_MULTICTE WHERE SEQUENCIAL_ROMANEIO = :R "
                "AND PROTOCOLO_INTEGRACAO = :P AND COALESCE(SITUACAO_CANCELAMENTO, ' ') <> 'C'",
                {Variant(romaneio_), Variant(protocolo)})
            .AsInteger() == 0)
      return;
    const std::string situacao = NovoCliente().BuscarSituacaoCarga(protocolo);
    if (!situacao.empty()) GravaSituacaoCarga(conn_, romaneio_, situacao);
  } catch (const std::exception&) {
    // The refresh never reports: the next button tries again.
  }
}

void Gerenciador::Resolve() {
  const CabecalhoCarga cabecalho = LeCabecalho();
  try {
    if (cabecalho.SituacaoCancelamento == "E") {
      ConsultaCancelamentoCarga(cabecalho.Protocolo);
    } else {
      const std::vector<NotaCarga> notas = LeNotas();
      for (const NotaCarga& n : notas) {
        if ((n.Situacao != "A" && n.Situacao != "T") || n.Integrado) continue;
        IntegraNotaFiscal(n, EnviaXMLNFe(n));
      }
      BuscaCTesPorCarga(cabecalho.Protocolo, static_cast<int>(notas.size()));
      BuscaMDFesPorCarga(cabecalho.Protocolo, static_cast<int>(notas.size()));
    }
  } catch (const std::exception& e) {
    log_(" ", Cor::Preto);
    log_("Erro ao resolver a Carga. " + Linha(e.what()), Cor::Vermelho);
  }
  AtualizaSituacaoCarga(cabecalho.Protocolo);
}

void Gerenciador::Cancela(const std::string& motivo, const std::string& usuario) {
  const std::string protocolo = LeCabecalho().Protocolo;
  try {
    SolicitaCancelamentoCarga(protocolo, motivo, usuario);
  } catch (const std::exception& e) {
    log_(" ", Cor::Preto);
    log_("Erro no cancelamento da Carga. " + Linha(e.what()), Cor::Vermelho);
  }
  AtualizaSituacaoCarga(protocolo);
}

}  // namespace kapro::frete::multicte
