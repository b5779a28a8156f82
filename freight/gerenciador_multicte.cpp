/*
 * Takes a load list through the freight platform and records the results in the database. Envia
 * adds the invoices to a platform load, Resolve sends and integrates their XML files, fetches the
 * CT-e and MDF-e and imports the CT-e as entry invoices, and Cancela requests the cancellation.
 * The object keeps only the connection, the load list's number and the log callback; progress is
 * read back from ROMANEIO_MULTICTE and ITEM_MULTICTE at each operation. These three operations log
 * a failed platform step and still finish by asking for the load's situation. The PDF methods
 * write stored documents to the temporary folder and merge them.
 */
#include "freight/gerenciador_multicte.h"

#include <algorithm>
#include <memory>

#include <fstream>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "freight/colunas.h"
#include "inbound/caixa/multicte.h"
#include "inbound/regra_imposto_entrada.h"
#include "platform/ui/environment.h"

namespace kapro::frete::multicte {

// The left joins keep a load list that has no platform record yet. Its cancellation is then null,
// and COALESCE turns it into a blank that passes the test against 'C'; a bare comparison with null
// would drop the row. A load list whose only platform record is cancelled returns no row.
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

// Feeds both the form's grid and LeNotas. Items belong to an order on a load list, and an item
// whose load protocol is that of a cancelled load is not joined, so its invoice appears as never
// sent: no item id, no protocols and INTEGRADO 0. The sort by document number also sets the order
// in which Envia sends.
const char* const kSqlNotasCarga =
    "SELECT CASE WHEN NF.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, NF.MODELO_NF MODELO, "
    "NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, NF.SITUACAO, "
    "CASE NF.SITUACAO WHEN 'D' THEN 'Digitação' WHEN 'P' THEN 'Processamento' WHEN 'A' THEN "
    "'Autorizada' WHEN 'G' THEN 'Denegada' WHEN 'C' THEN 'Cancelada' WHEN 'E' THEN 'Encerrada' "
    "WHEN 'R' THEN 'Rejeitada' ELSE NF.SITUACAO END SITUACAO_NOTA, "
    "NF.ID_ENTIDADE_DEST CODIGO_ENTIDADE_DEST, NF.NOME_DEST, NF.VALOR_TOTAL, NF.ID_NOTA_FISCAL, "
    "NF.CODIGO_EMPRESA, NS.SEQUENCIAL_ROMANEIO, PD.SEQUENCIAL_PEDIDO, "
    "I.ID_ITEM_MULTICTE, COALESCE(I.INTEGRADO, 0) INTEGRADO, "
    "CASE WHEN I.INTEGRADO = 1 THEN 'SIM' ELSE 'NÃO' END CTE_INTEGRADO, "
    "I.PROTOCOLO_INTEGRACAO, I.PROTOCOLO_INTEGRACAO_CARGA, I.TOKEN_NF, I.CTE_NUMERO, "
    "I.CTE_SERIE, I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO, I.CTE_SITUACAO "
    "FROM KAPRO_MAT.NOTA_SAIDA NS "
    "JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
    // The order is the remittance-to-order one when the invoice has it.
    "JOIN (SELECT N2.ID_NOTA_FISCAL, COALESCE(N2.SQ_PEDIDO_REMESSA_CONTA_ORDEM, "
    "N2.SEQUENCIAL_PEDIDO) SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA N2) PD ON "
    "PD.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO "
    "LEFT JOIN KAPRO_VEN.ITEM_MULTICTE I ON I.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
    "AND I.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO AND NOT EXISTS (SELECT 1 FROM "
    "KAPRO_VEN.ROMANEIO_MULTICTE C WHERE C.SEQUENCIAL_ROMANEIO = I.SEQUENCIAL_ROMANEIO AND "
    "C.SITUACAO_CANCELAMENTO = 'C' AND C.PROTOCOLO_INTEGRACAO = I.PROTOCOLO_INTEGRACAO_CARGA) "
    "WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
    // A redelivered order only once its redelivery on this load list is billed.
    "AND (COALESCE(PE.REENTREGA, 0) = 0 OR EXISTS (SELECT 1 FROM "
    "KAPRO_VEN.CONTROLE_PEDIDO_ENTREGAS CE WHERE CE.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO AND "
    "CE.SEQUENCIAL_ROMANEIO_REENTREGA = NS.SEQUENCIAL_ROMANEIO AND CE.SITUACAO = 'F')) "
    "ORDER BY NF.NUMERO_DOCUMENTO";

namespace {

// A decimal as the platform reads it: a point, no thousands.
std::string Decimal(double valor) {
  // Copies the default settings and changes only the decimal sign, so the result does not depend
  // on the regional one. Up to ten decimals are kept and trailing zeros dropped: 1234.50 gives
  // 1234.5 and 2 gives 2.
  FormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = '.';
  return FormatFloat("0.##########", valor, fs);
}

// A null column comes out as "0", because Numero reads it as 0.
std::string Decimal(const db::Statement& q, const char* coluna) {
  return Decimal(Numero(q, coluna));
}

// A register's code "01".."06" as its number; anything else 0.
int Codigo(const std::string& texto, int maximo) {
  // The length is tested first so that both characters exist when they are read. With maximo 6,
  // "06" gives 6, while "07", "6" and an empty text give 0. maximo can be 9 at most, since the
  // limit is compared as a single character.
  if (texto.size() != 2 || texto[0] != '0' || texto[1] < '1' || texto[1] > '0' + maximo) return 0;
  return texto[1] - '0';
}

std::string SemSeparadores(std::string placa) {
  // Removes the same characters that kSqlEquipamento strips from EQ.PLACA, so the two sides
  // compare alike: "ABC-1D23" becomes "ABC1D23".
  std::erase_if(placa, [](char c) { return c == ' ' || c == '-'; });
  return placa;
}

// ORDEM_ENTREGA turns the loading order round: with 5 distinct orders on the load list, loading
// position 5 is delivery 1 and position 1 is delivery 5. TOTAL_KM is the difference between the
// two KM readings, or DISTANCIA_KM when that difference is 0. The order comes in as :PEDIDO
// because kSqlNotasCarga may have chosen the remittance order instead of the invoice's own.
const char* const kSqlDadosNota =
    "SELECT NF.NUMERO_DOCUMENTO, NF.PESO_BRUTO, NF.PESO_LIQUIDO, COALESCE(E.NOME, NF.NOME_DEST) "
    "NOME_DEST, E.CPF_CNPJ, E.TIPO_ENTIDADE, E.RG_INSCRICAO, TRIM(E.ENDERECO) LOGRADOURO, "
    "E.NUMERO, E.BAIRRO, E.CEP, E.CIDADE, CI.CODIGO_MUNICIPIO_IBGE, "
    "R.CODIGO_EMPRESA, R.SEQUENCIAL_TRANSPORTADORA, R.TIPO_TRANSPORTE, "
    "OP.CODIGO_INTEGRACAO_MULTICTE, OP.DESCRICAO DESCRICAO_TIPO_OPERACAO, "
    "(SELECT COUNT(DISTINCT P2.SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO P2 WHERE "
    "P2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) - COALESCE(P.ORDEM_CARREGAMENTO, 0) + 1 "
    "ORDEM_ENTREGA, "
    "CASE WHEN ABS(COALESCE(R.KM_FINAL, 0) - COALESCE(R.KM_INICIAL, 0)) = 0 THEN "
    "COALESCE(R.DISTANCIA_KM, 0) ELSE ABS(COALESCE(R.KM_FINAL, 0) - COALESCE(R.KM_INICIAL, 0)) "
    "END TOTAL_KM, "
    "MOT.NOME NOME_MOTORISTA, EM.CPF_CNPJ CPF_MOTORISTA "
    "FROM KAPRO_MAT.NOTA_SAIDA NS "
    "JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
    "JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
    "LEFT JOIN KAPRO_VEN.TIPO_OPERACAO_TRANSP OP ON OP.ID_TIPO_OPERACAO_TRANSP = "
    "R.ID_TIPO_OPERACAO_TRANSP "
    "LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = :PEDIDO "
    "LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = NF.ID_ENTIDADE_DEST "
    "LEFT JOIN KAPRO_FIN.CEP CP ON CP.CEP = E.CEP "
    "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE "
    "LEFT JOIN KAPRO_RH.FUNCIONARIO MOT ON MOT.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = MOT.ID_ENTIDADE "
    "WHERE NS.ID_NOTA_FISCAL = :ID";

// The sort matters beyond appearance: MontaCarga takes the load type from the last row. The
// conservation is returned in capitals because it is compared with capital words there.
const char* const kSqlItensNota =
    "SELECT I.CODIGO_PRODUTO, I.DESCRICAO, PR.PESO_LIQUIDO, PR.PESO_BRUTO, I.QUANTIDADE, "
    "I.UNIDADE, I.VALOR_UNITARIO, UPPER(TC.DESCRICAO) CONSERVACAO "
    "FROM KAPRO_NFE.ITEM_NOTA I "
    "LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
    "LEFT JOIN KAPRO_VEN.TIPO_CONSERVACAO TC ON TC.ID_TIPO_CONSERVACAO = PR.ID_TIPO_CONSERVACAO "
    "WHERE I.ID_NOTA_FISCAL = :ID ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA";

// Used by MontaCarga and RegistraCTe. The municipality code is found through the postal code, and
// the left joins keep the company when that code is not registered.
const char* const kSqlRemetente =
    "SELECT EM.CGC, EM.ENDERECO, EM.NUMERO, EM.BAIRRO, EM.CIDADE, EM.CEP, "
    "CI.CODIGO_MUNICIPIO_IBGE, EM.NOME_FANTASIA, EM.RAZAO_SOCIAL, EM.TIPO_PESSOA, "
    "EM.INSCRICAO_ESTADUAL FROM KAPRO_FIS.EMPRESA EM "
    "LEFT JOIN KAPRO_FIN.CEP CP ON CP.CEP = EM.CEP "
    "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE "
    "WHERE EM.CODIGO_EMPRESA = :ID";

// Returns the address columns under the same names as kSqlRemetente, so that EnderecoDe can read
// either result.
const char* const kSqlTransportadora =
    "SELECT T.CGC, T.ENDERECO, T.NUMERO, T.BAIRRO, T.CIDADE, T.CEP, T.INSCRICAO_ESTADUAL, "
    "T.RNTRC, COALESCE(T.LIBERACAO_PAGAMENTO, 0) LIBERACAO_PAGAMENTO, CI.CODIGO_MUNICIPIO_IBGE, "
    "E.FANTASIA NOME_FANTASIA, T.RAZAO_SOCIAL FROM KAPRO_VEN.TRANSPORTADORA T "
    "LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE "
    "LEFT JOIN KAPRO_FIN.CEP CP ON CP.CEP = T.CEP "
    "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE "
    "WHERE T.SEQUENCIAL_TRANSPORTADORA = :ID";

// The fleet equipment of a plate, blanks and hyphens ignored, with its fleet type.
const char* const kSqlEquipamento =
    "SELECT EQ.PLACA, EQ.RENAVAM, EQ.RNTRC, EQ.CAPACIDADE_CARGA, EQ.UF_PLACA, EQ.TIPO_RODADO, "
    "EQ.TIPO_CARROCERIA, TF.CODIGO_MODELO_VEICULAR, TF.DESCRICAO_MODELO_VEICULAR "
    "FROM KAPRO_FRO.EQUIPAMENTO EQ LEFT JOIN KAPRO_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = "
    "EQ.CODIGO_TIPO WHERE REPLACE(REPLACE(EQ.PLACA, ' ', ''), '-', '') = :PLACA "
    "ORDER BY EQ.CODIGO_EQUIPAMENTO";

// Binds id to the first parameter whatever its name, so it fits statements with a single
// parameter, such as :ID or :PLACA. The statement comes back executed but not yet on a row: the
// caller must call Next before reading.
std::unique_ptr<db::Statement> Abre(db::Connection& conn, const char* sql, const Variant& id) {
  auto q = conn.Prepare(sql);
  q->SetParam(q->ParamName(0), id);
  q->Execute();
  return q;
}

// The values are matched by position, so they must follow the order of the fields in Endereco. The
// statement has to return each column named here.
Endereco EnderecoDe(const db::Statement& q, const char* logradouro) {
  return {Texto(q, logradouro),
          Texto(q, "NUMERO"),
          Texto(q, "BAIRRO"),
          Texto(q, "CEP"),
          Texto(q, "INSCRICAO_ESTADUAL"),
          Texto(q, "CIDADE"),
          Texto(q, "CODIGO_MUNICIPIO_IBGE")};
}

std::string Linha(const std::string& mensagem) {
  return "(\r\n" + mensagem + "\r\n)";
}

}  // namespace

// Keeps a reference to the connection, which must therefore outlive this object. Nothing is read
// until an operation runs.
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
  // Without a row the caller gets a default-built header and no exception. A load list that was
  // never sent does have a row, with Existe true and its platform texts empty.
  if (!q->Next()) return c;
  c.Existe = true;
  c.CodigoEmpresa = Numero(*q, "CODIGO_EMPRESA");
  c.Protocolo = Texto(*q, "PROTOCOLO_INTEGRACAO");
  c.SituacaoCarga = Texto(*q, "SITUACAO_CARGA_MULTICTE");
  c.SituacaoCancelamento = Texto(*q, "SITUACAO_CANCELAMENTO");
  c.SituacaoMDFe = Texto(*q, "MDFE_SITUACAO");
  return c;
}

// Null numbers read as 0 and null texts as empty, so an invoice without a platform item has IdItem
// 0, empty protocols and Integrado false.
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
    n.SituacaoNota = Texto(*q, "SITUACAO_NOTA");
    n.Integrado = Numero(*q, "INTEGRADO") == 1;
    n.ProtocoloPedido = Texto(*q, "PROTOCOLO_INTEGRACAO");
    n.ProtocoloCarga = Texto(*q, "PROTOCOLO_INTEGRACAO_CARGA");
    n.CteSituacao = Texto(*q, "CTE_SITUACAO");
    n.CodigoEmpresa = Numero(*q, "CODIGO_EMPRESA");
    n.ValorTotal = Numero(*q, "VALOR_TOTAL");
    n.CteChave = Texto(*q, "CTE_CHAVE_ACESSO");
    n.CteSerie = Texto(*q, "CTE_SERIE");
    // The date has no helper that deals with null, so it is tested here; a null leaves CteEmissao
    // at its default.
    const int emissao = q->FindColumn("CTE_DATA_EMISSAO");
    if (!q->IsNull(emissao)) n.CteEmissao = q->AsDateTime(emissao);
    notas.push_back(std::move(n));
  }
  return notas;
}

// The API to use is a parameter of the load list's company, and an empty one is passed on as 0.
// The client's log callback captures this, so the client must not outlive this object; the methods
// here use it within a single call.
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

// Sends the stored XML of one invoice and returns the token that IntegraNotaFiscal needs. A
// missing invoice and an empty file end in the same exception; the number in its message then
// comes from the table if the row was found, else from nota.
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
  // A named client instead of a temporary, because UltimoCodigo is read from the same object after
  // the call.
  Cliente cliente = NovoCliente();
  const std::string token =
      cliente.EnviarArquivoXMLNFe(arquivo, FormatFloat("0", nota.IdNotaFiscal), Romaneio(), numero);
  // A 500 says the platform holds the file already: its token is used, not stored.
  if (cliente.UltimoCodigo == 500) return token;
  log_("Envio do XML da NFe: " + numero + " realizado com sucesso!", Cor::Verde);
  // The token is stored by load list and order, the same pair that identifies the item in
  // kSqlNotasCarga.
  GravaTokenNF(conn_, romaneio_, nota.SequencialPedido, token);
  return token;
}

void Gerenciador::IntegraNotaFiscal(const NotaCarga& nota, const std::string& token) {
  NovoCliente().IntegrarNotasFiscais({nota.ProtocoloCarga, nota.ProtocoloPedido}, token,
                                     FormatFloat("0", nota.SequencialPedido), Romaneio());
  log_("Token NFe integrado com sucesso!", Cor::Verde);
  // Marked only after the platform call has returned without an exception. Resolve passes over
  // marked invoices, so marking earlier would leave out an invoice whose integration failed.
  MarcaIntegrado(conn_, romaneio_, nota.SequencialPedido);
}

// limite is the number of documents asked for. An exception from the client leaves before
// GravaCTes, so nothing is stored, and in Resolve it also skips the search for MDF-e.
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
  // Unlike GravaCTes, this needs the load's protocol besides the documents.
  GravaMDFes(conn_, protocolo, mdfes);
}

void Gerenciador::SolicitaCancelamentoCarga(const std::string& protocolo, const std::string& motivo,
                                            const std::string& usuario) {
  log_("Iniciando o Cancelamento da Carga.", Cor::Preto);
  NovoCliente().SolicitarCancelamentoDaCarga(protocolo, motivo, usuario, Romaneio());
  log_("Cancelamento de Carga realizada com sucesso!", Cor::Verde);
  log_(" ", Cor::Preto);
  // The request is recorded before its outcome is consulted, so a consultation that fails does not
  // lose the fact that the platform took the request.
  GravaCancelamentoSolicitado(conn_, romaneio_);
  ConsultaCancelamentoCarga(protocolo);
}

// Runs right after a request and again from Resolve while the stored cancellation situation is
// "E", since the outcome may not be known at the first consultation.
void Gerenciador::ConsultaCancelamentoCarga(const std::string& protocolo) {
  log_("Iniciando a Consulta do Cancelamento da Carga.", Cor::Preto);
  const Cancelamento c = NovoCliente().ConsultarDetalhesCancelamentoDaCarga(protocolo, Romaneio());
  log_("Consulta do Cancelamento de Carga realizada com sucesso!", Cor::Verde);
  log_(" ", Cor::Preto);
  GravaCancelamento(conn_, romaneio_, c);
}

// No std::exception leaves this method, so it can serve as the last step of an operation and can
// be called from a catch block, as Resolve does, without replacing the exception being handled.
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
    // An empty answer leaves the stored situation as it is.
    if (!situacao.empty()) GravaSituacaoCarga(conn_, romaneio_, situacao);
  } catch (const std::exception&) {
    // The refresh never reports: the next button tries again.
  }
}

// Builds the request for one invoice. NumeroCarga is the load list's number and so the same for
// each of its invoices, while NumeroPedidoEmbarcador names the order. Only a missing invoice
// raises an exception; if the sender or the carrier is not found, that part keeps its defaults.
Carga Gerenciador::MontaCarga(const NotaCarga& nota, const DadosAPI& api, bool fechaCarga) const {
  Carga c;
  auto q = conn_.Prepare(kSqlDadosNota);
  q->SetParam("ID", Variant(nota.IdNotaFiscal));
  q->SetParam("PEDIDO", Variant(nota.SequencialPedido));
  q->Execute();
  if (!q->Next()) throw Exception("NFe não encontrada: " + nota.NumeroDocumento);
  const std::string tipo = Texto(*q, "TIPO_ENTIDADE");
  Pessoa& d = c.Destinatario;
  d.CPFCNPJ = Texto(*q, "CPF_CNPJ");
  d.CodigoAtividade = "3";
  d.NumeroCartaoCIOT = "0";
  d.RGIE = Texto(*q, "RG_INSCRICAO");
  d.RazaoSocial = Texto(*q, "NOME_DEST");
  // Type F sets neither flag and type J only Juridica. Any other type, an empty one included, sets
  // both Juridica and ClienteExterior.
  d.Juridica = tipo != "F";
  d.ClienteExterior = tipo != "F" && tipo != "J";
  // Filled by hand instead of through EnderecoDe, because this statement names the street
  // LOGRADOURO and has RG_INSCRICAO in place of INSCRICAO_ESTADUAL. The order of the values must
  // match the fields of Endereco.
  d.Endereco = {Texto(*q, "LOGRADOURO"),
                Texto(*q, "NUMERO"),
                Texto(*q, "BAIRRO"),
                Texto(*q, "CEP"),
                d.RGIE,
                Texto(*q, "CIDADE"),
                Texto(*q, "CODIGO_MUNICIPIO_IBGE")};
  c.CodigoFilial = FormatFloat("0", api.CodigoFilial);
  // The driver's name decides, not the CPF: a driver without a stored CPF still counts as present.
  c.TemMotorista = !Texto(*q, "NOME_MOTORISTA").empty();
  c.CPFMotorista = Texto(*q, "CPF_MOTORISTA");
  c.NumeroCarga = Romaneio();
  c.NumeroPedidoEmbarcador = FormatFloat("0", nota.SequencialPedido);
  c.PesoBruto = Decimal(*q, "PESO_BRUTO");
  c.PesoLiquido = Decimal(*q, "PESO_LIQUIDO");
  c.OrdemEntrega = Decimal(*q, "ORDEM_ENTREGA");
  c.Distancia = Decimal(*q, "TOTAL_KM");
  c.TipoOperacao = Texto(*q, "CODIGO_INTEGRACAO_MULTICTE");
  c.DescricaoTipoOperacao = Texto(*q, "DESCRICAO_TIPO_OPERACAO");
  c.FecharCargaAutomaticamente = fechaCarga;
  // These values are copied out because the statement is closed before they are used further down.
  // propriedade is 0 for "PR" and 1 for anything else, and applies to each vehicle of the load.
  const double empresa = Numero(*q, "CODIGO_EMPRESA");
  const double transportadora = Numero(*q, "SEQUENCIAL_TRANSPORTADORA");
  const int propriedade = Texto(*q, "TIPO_TRANSPORTE") == "PR" ? 0 : 1;
  q->Close();

  auto itens = Abre(conn_, kSqlItensNota, Variant(nota.IdNotaFiscal));
  while (itens->Next()) {
    Produto p;
    p.CodigoProduto = Texto(*itens, "CODIGO_PRODUTO");
    p.DescricaoProduto = Texto(*itens, "DESCRICAO");
    p.PesoLiquidoUnitario = Decimal(*itens, "PESO_LIQUIDO");
    p.PesoUnitario = Decimal(*itens, "PESO_BRUTO");
    p.Quantidade = Decimal(*itens, "QUANTIDADE");
    p.UnidadeMedida = Texto(*itens, "UNIDADE");
    p.ValorUnitario = Decimal(*itens, "VALOR_UNITARIO");
    c.Produtos.push_back(std::move(p));
    // The load type is the last item's, by its product's conservation.
    const std::string conservacao = Texto(*itens, "CONSERVACAO");
    // Each item overwrites the type set by the one before: "RESFRIADO" followed by "CONGELADO"
    // gives "2". Any other conservation, or none, gives "3" with the description "MISTA". An
    // invoice without items leaves both fields at their defaults.
    c.TipoCarga = conservacao == "RESFRIADO" ? "1" : conservacao == "CONGELADO" ? "2" : "3";
    c.DescricaoTipoCarga =
        conservacao == "RESFRIADO" || conservacao == "CONGELADO" ? conservacao : "MISTA";
  }

  auto r = Abre(conn_, kSqlRemetente, Variant(empresa));
  if (r->Next()) {
    Pessoa& p = c.Remetente;
    // Only the sender is marked for updating; the recipient filled above leaves these flags at
    // their defaults.
    p.ComAtualizar = p.AtualizarEnderecoPessoa = true;
    p.CPFCNPJ = Texto(*r, "CGC");
    p.CodigoAtividade = "2";
    p.NumeroCartaoCIOT = "0";
    p.RGIE = Texto(*r, "INSCRICAO_ESTADUAL");
    p.RazaoSocial = Texto(*r, "RAZAO_SOCIAL");
    p.NomeFantasia = Texto(*r, "NOME_FANTASIA");
    p.Juridica = Texto(*r, "TIPO_PESSOA") == "J";
    p.Endereco = EnderecoDe(*r, "ENDERECO");
  }
  r->Close();

  auto t = Abre(conn_, kSqlTransportadora, Variant(transportadora));
  if (t->Next()) {
    Transportadora tr;
    tr.CNPJ = Texto(*t, "CGC");
    tr.LiberacaoParaPagamentoAutomatico = Numero(*t, "LIBERACAO_PAGAMENTO") == 1;
    tr.NomeFantasia = Texto(*t, "NOME_FANTASIA");
    tr.RNTRC = Texto(*t, "RNTRC");
    tr.RazaoSocial = Texto(*t, "RAZAO_SOCIAL");
    tr.Endereco = EnderecoDe(*t, "ENDERECO");
    c.Transportadora = tr;
  }
  t->Close();

  // The tractor, the first trailer and a second trailer registered as equipment.
  auto placas = conn_.Prepare(
      "SELECT PLACA_VEICULO, PLACA_CARRETA, PLACA_CARRETA2 FROM KAPRO_VEN.ROMANEIO WHERE "
      "SEQUENCIAL_ROMANEIO = :R");
  placas->SetParam("R", Variant(romaneio_));
  placas->Execute();
  // Blank plates stay in the list because the index tells the vehicle's role: 0 for PLACA_VEICULO,
  // 1 for PLACA_CARRETA and 2 for PLACA_CARRETA2. Dropping them here would turn a second trailer
  // into the first one.
  std::vector<std::string> lista;
  if (placas->Next())
    for (const char* coluna : {"PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2"})
      lista.push_back(SemSeparadores(Texto(*placas, coluna)));
  placas->Close();
  for (size_t i = 0; i < lista.size(); ++i) {
    if (lista[i].empty()) continue;
    auto eq = Abre(conn_, kSqlEquipamento, Variant(lista[i]));
    const bool registrado = eq->Next();
    // The first two plates are sent even when they are not registered, with just the plate, order,
    // type and ownership set here. An unregistered third plate is left out.
    if (i == 2 && !registrado) continue;
    Veiculo v;
    // The order follows the column and not the count of vehicles sent: with PLACA_CARRETA blank,
    // the other two get 1 and 3.
    v.Ordem = static_cast<int>(i) + 1;
    v.TipoVeiculo = i == 0 ? 0 : 1;
    v.Modelo.TipoModeloVeicular = i == 0 ? 4 : 3;
    v.Placa = lista[i];
    v.TipoPropriedadeVeiculo = propriedade;
    if (registrado) {
      v.Renavam = Texto(*eq, "RENAVAM");
      v.RNTC = Texto(*eq, "RNTRC");
      // The cast drops decimals: 27500.9 becomes 27500.
      v.CapacidadeKG = static_cast<long long>(Numero(*eq, "CAPACIDADE_CARGA"));
      v.UF = Texto(*eq, "UF_PLACA");
      v.TipoRodado = Codigo(Texto(*eq, "TIPO_RODADO"), 6);
      const int carroceria = Codigo(Texto(*eq, "TIPO_CARROCERIA"), 5);
      // Register codes "01" to "04" keep their number, "05" is sent as 6, and any other text gives
      // 0.
      v.TipoCarroceria = carroceria == 5 ? 6 : carroceria;
      v.Modelo.CodigoIntegracao = Texto(*eq, "CODIGO_MODELO_VEICULAR");
      v.Modelo.Descricao = Texto(*eq, "DESCRICAO_MODELO_VEICULAR");
    }
    c.Veiculos.push_back(std::move(v));
  }
  return c;
}

// Sends the invoices in situation A or T, one request each. On a resend, invoices that are already
// integrated are sent again. An exception ends the loop, but invoices sent before it have already
// been passed to GravaItemEnviado, so their protocols are recorded one at a time and not at the
// end.
void Gerenciador::Envia(bool reenvio) {
  const std::string modo = reenvio ? "reenvio" : "envio";
  try {
    // Stands inside the try block so that a configuration error is logged like any other failure
    // of the send.
    const DadosAPI api = ValidaConfiguracaoAPI(conn_, LeCabecalho().CodigoEmpresa, log_);
    log_("Iniciando o Envio da Carga.", Cor::Preto);
    const std::vector<NotaCarga> notas = LeNotas();
    std::vector<SituacaoNota> situacoes;
    for (const NotaCarga& n : notas) situacoes.push_back({n.Situacao, n.SituacaoNota});
    ValidaSituacaoNFe(situacoes, log_);
    // The authorised NF-e still to integrate; the one at which it reaches 1 closes the load. A
    // cancelled or denied NF-e is never sent, so it is not counted either.
    long contador = std::count_if(notas.begin(), notas.end(), [](const NotaCarga& n) {
      return (n.Situacao == "A" || n.Situacao == "T") && !n.Integrado;
    });
    for (const NotaCarga& n : notas) {
      if (n.Situacao != "A" && n.Situacao != "T") continue;
      if (!n.Integrado || reenvio) {
        log_("Preparando o " + modo + " da NFe: " + n.NumeroDocumento, Cor::Preto);
        const bool fecha = contador == 1;
        const Protocolos p = NovoCliente().AdicionarCarga(MontaCarga(n, api, fecha),
                                                          FormatFloat("0", n.IdNotaFiscal),
                                                          Romaneio(), n.NumeroDocumento);
        log_("NFe: " + n.NumeroDocumento + " adicionada a carga com sucesso!", Cor::Verde);
        log_(" ", Cor::Preto);
        // Recorded before the next invoice is sent: the item's protocols are what
        // IntegraNotaFiscal later passes to the platform.
        GravaItemEnviado(conn_, romaneio_, n.SequencialPedido, p);
        // The header's protocol is taken only from the answer to the request that closes the load.
        // A send that stops earlier leaves the stored protocol unchanged.
        if (fecha) GravaProtocoloCarga(conn_, romaneio_, p.Carga);
      }
      --contador;
    }
  } catch (const std::exception& e) {
    log_(" ", Cor::Preto);
    log_("Erro no " + modo + " da Carga. (\r\n" + std::string(e.what()) + ")", Cor::Vermelho);
  }
  // The header is read again here because the loop may just have stored the load's protocol. The
  // call is outside the try block, so it also follows a failed send.
  AtualizaSituacaoCarga(LeCabecalho().Protocolo);
}

// The statement must take :ID and return the file name in column 0 and the PDF in column 1. A
// missing row or a null PDF gives an empty name, which JuntaArquivos leaves out. CT-e number 123
// is written as CTe_123.PDF in the temporary folder, over any file of that name.
std::string Gerenciador::GravaArquivoPDF(const char* sql, double id) const {
  auto q = conn_.Prepare(sql);
  q->SetParam("ID", Variant(id));
  q->Execute();
  if (!q->Next() || q->IsNull(1)) return "";
  const std::string bytes = q->AsBlob(1);
  const std::string arquivo = ui::Env().TempFolder() + "/" + q->AsString(0) + ".PDF";
  q->Close();
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Covers a file that could not be opened as well as a failed write, since either leaves the
  // stream in an error state.
  if (!saida) throw Exception("Falha ao gravar o arquivo PDF. " + arquivo);
  return arquivo;
}

// Documents without a PDF are passed over as long as one remains: of three names with one empty,
// the other two are merged. An empty list and a merge that returns no file name raise the same
// error.
std::string Gerenciador::JuntaArquivos(const std::vector<std::string>& arquivos) {
  std::vector<std::string> gravados;
  for (const std::string& a : arquivos)
    if (!a.empty()) gravados.push_back(a);
  if (gravados.empty()) throw Exception("Nenhum arquivo pdf foi gerado.");
  const std::string junto = JuntaPDFs(gravados, "Merge.pdf");
  if (junto.empty()) throw Exception("Nenhum arquivo pdf foi gerado.");
  return junto;
}

// The files are handed over in the order of itens, which the form fills in the row order of its
// invoice list.
std::string Gerenciador::PDFCTes(const std::vector<double>& itens) const {
  std::vector<std::string> arquivos;
  for (double item : itens)
    arquivos.push_back(GravaArquivoPDF(
        "SELECT TRIM('CTe_' || CTE_NUMERO), CTE_PDF FROM KAPRO_VEN.ITEM_MULTICTE WHERE "
        "ID_ITEM_MULTICTE = :ID",
        item));
  return JuntaArquivos(arquivos);
}

// Uses JuntaArquivos for a single file too, so a missing MDF-e PDF raises the same error as a
// missing CT-e PDF.
std::string Gerenciador::PDFMDFe(double idRomaneioMultiCTe) const {
  return JuntaArquivos({GravaArquivoPDF(
      "SELECT TRIM('MDFe_' || MDFE_NUMERO), MDFE_PDF FROM KAPRO_VEN.ROMANEIO_MULTICTE WHERE "
      "ID_ROMANEIO_MULTICTE = :ID",
      idRomaneioMultiCTe)});
}

// Works in two stages. The first talks to the platform, and its failures are logged; the second
// imports the CT-e that are stored by then. The second also runs after a failed first stage,
// because earlier runs may have stored CT-e that are still to be imported.
void Gerenciador::Resolve() {
  const CabecalhoCarga cabecalho = LeCabecalho();
  try {
    // While the cancellation situation is "E" only its outcome is asked for: no XML is sent and no
    // document is fetched.
    if (cabecalho.SituacaoCancelamento == "E") {
      ConsultaCancelamentoCarga(cabecalho.Protocolo);
    } else {
      const std::vector<NotaCarga> notas = LeNotas();
      for (const NotaCarga& n : notas) {
        if ((n.Situacao != "A" && n.Situacao != "T") || n.Integrado) continue;
        // The file is sent first, because its token is the argument of the integration. An
        // exception here skips the remaining invoices and both searches, but the invoices
        // integrated so far are marked and will be passed over next time.
        IntegraNotaFiscal(n, EnviaXMLNFe(n));
      }
      // The limit is the number of rows read, cancelled invoices included: 10 invoices on the load
      // list ask for up to 10 CT-e and up to 10 MDF-e.
      BuscaCTesPorCarga(cabecalho.Protocolo, static_cast<int>(notas.size()));
      BuscaMDFesPorCarga(cabecalho.Protocolo, static_cast<int>(notas.size()));
    }
  } catch (const std::exception& e) {
    log_(" ", Cor::Preto);
    log_("Erro ao resolver a Carga. " + Linha(e.what()), Cor::Vermelho);
  }
  try {
    // The invoices are read again because the search above may have stored CT-e numbers, keys and
    // situations that the first list does not have. The loop ends early when ImportaCTe returns
    // false.
    for (const NotaCarga& n : LeNotas())
      if ((n.Situacao == "A" || n.Situacao == "T") && n.CteSituacao == "A" &&
          !ImportaCTe(n, cabecalho.CodigoEmpresa))
        break;
  } catch (...) {
    // The situation is refreshed on this path too before the exception goes on to the caller.
    AtualizaSituacaoCarga(cabecalho.Protocolo);
    throw;
  }
  AtualizaSituacaoCarga(cabecalho.Protocolo);
}

// Adds the CT-e to MDE_CONSULTARETORNO under its access key, the column that ImportaCTe searches
// to see whether it is there already. If the company is not found, the CNPJ and the name go in
// empty.
void Gerenciador::RegistraCTe(const NotaCarga& nota) {
  auto remetente = Abre(conn_, kSqlRemetente, Variant(nota.CodigoEmpresa));
  std::string cnpj, razao;
  if (remetente->Next()) {
    cnpj = Texto(*remetente, "CGC");
    razao = Texto(*remetente, "RAZAO_SOCIAL");
  }
  remetente->Close();
  conn_.ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CHAVE, CODIGO_EMPRESA, "
      "DHEMI, TIPO_CONSULTA, SERIE, NNF, SITUACAO_NFE, VALOR_TOTAL, CNPJ_EMITENTE, "
      "NOME_EMITENTE, CIENCIAOPERACAO_CONFIRMADA, XML_DOWNLOAD, XML_EXPORTADO, "
      "ARQUIVO_XML_INVALIDO, CHAVE_IMPORTADAMANUAL, WEBSERVICE_RETORNO, DATA_HORA_CRIACAO) "
      "VALUES (:I, :C, :E, :D, 'CTE', :S, :N, :T, :V, :J, :R, 'S', 'S', 'S', 'N', 'N', "
      "'Inserção Multi Cte', :H)",
      {Variant(ProximoSequencial(conn_, "KAPRO_FIS.SQ_MDECONSULTARETORNO")), Variant(nota.CteChave),
       Variant(nota.CodigoEmpresa), Variant(nota.CteEmissao), Variant(nota.CteSerie),
       Variant(FormatFloat("0", nota.CteNumero)), Variant("A"), Variant(nota.ValorTotal),
       Variant(cnpj), Variant(razao), Variant(DataServidor(conn_))});
}

// Returns the text of the first obstacle found, or an empty text when the import may go ahead.
// ImportaCTe stores the text on the item, so the wording is meant for the user.
std::string Gerenciador::ConfereImportacaoCTe(double codigoEmpresa, TDateTime emissao) const {
  if (!entrada::usaImpostoEntradaAutomatico(conn_))
    return "É necessário ativar as Regras de Imposto Automático para realizar a importação do "
           "Multi Cte";
  // Only the dates are compared: a CT-e issued at 08:00 on the day the rules start is accepted
  // even if they start at 10:00 that day.
  if (DateOf(emissao) < DateOf(entrada::inicioImpostoEntradaAutomatico(conn_).AsDateTime()))
    return "Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático";
  // Q_ParametroMultiCte
  auto q = conn_.Prepare(
      "SELECT COALESCE(P.MULTICTE_CATEGORIA, 0) MULTICTE_CATEGORIA, "
      "COALESCE(P.MULTICTE_CONTA_CONTABIL, 0) MULTICTE_CONTA_CONTABIL, "
      "COALESCE(P.MULTICTE_OBJETO_CUSTO, 0) MULTICTE_OBJETO_CUSTO, "
      "COALESCE(CC.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO FROM KAPRO_VEN.PARAMETROS P "
      "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CC ON CC.CONTA = P.MULTICTE_CONTA_CONTABIL AND "
      "CC.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE P.CODIGO_EMPRESA = :E");
  q->SetParam("E", Variant(codigoEmpresa));
  q->Execute();
  // A company without a parameter row is treated like one with nothing configured: all four values
  // are 0 and the message about the category is returned.
  const bool existe = q->Next();
  const double categoria = existe ? Numero(*q, "MULTICTE_CATEGORIA") : 0;
  const double conta = existe ? Numero(*q, "MULTICTE_CONTA_CONTABIL") : 0;
  const double objeto = existe ? Numero(*q, "MULTICTE_OBJETO_CUSTO") : 0;
  const double centroCusto = existe ? Numero(*q, "POSSUI_CENTRO_CUSTO") : 0;
  q->Close();
  if (categoria == 0)
    return "Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\r"
           "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\".";
  if (conta == 0)
    return "Não foi configurado uma \"Conta Contábil\" para a importação do Multi Cte!\r"
           "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição "
           "Financeira -> \"Conta Contábil\".";
  // The cost object is required only when the account uses cost centres. An account without them
  // passes with the object at 0.
  if (centroCusto == 1 && objeto == 0)
    return "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\r"
           "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição "
           "Financeira -> \"Objeto de Custo\".";
  return "";
}

// The result tells Resolve whether to go on with the next CT-e, not whether this one was imported.
// It is true for a CT-e already registered, a failed registration and a failed import, and false
// only when ConfereImportacaoCTe reports an obstacle.
bool Gerenciador::ImportaCTe(const NotaCarga& nota, double codigoEmpresa) {
  if (conn_
          .SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :C",
                       {Variant(nota.CteChave)})
          .AsFloat() > 0)
    return true;
  try {
    // Registration comes before the import, so from here on the key test above makes later runs
    // pass over this CT-e.
    RegistraCTe(nota);
  } catch (const std::exception& e) {
    // The failure is kept with the order's protocol and not written to the progress log, and the
    // remaining CT-e still get their turn.
    GravaLogErroMultiCTE(conn_, nota.ProtocoloPedido, e.what());
    return true;
  }
  try {
    log_("Iniciando importação da Nota Fiscal de Entrada.", Cor::Preto);
    log_(" ", Cor::Preto);
    GravaLogErroMultiCTE(conn_, nota.ProtocoloPedido, "");
    const std::string falta = ConfereImportacaoCTe(codigoEmpresa, nota.CteEmissao);
    if (!falta.empty()) {
      GravaLogErroMultiCTE(conn_, nota.ProtocoloPedido, falta);
      return false;
    }
    // The import keeps its own problems (an empty XML among them) on the item.
    const double notaEntrada = entrada::caixa::ImportaMultiCTe(
        conn_, codigoEmpresa,
        entrada::caixa::LeLinhaMultiCTe(conn_, "MultiCTe", nota.ProtocoloPedido),
        DateOf(DataServidor(conn_)));
    // Only a number above 0 counts as an imported invoice. Any other result falls through to the
    // same red message that follows an exception.
    if (notaEntrada > 0) {
      log_("Nota Fiscal de Entrada importada com sucesso.", Cor::Verde);
      log_(" ", Cor::Preto);
      return true;
    }
  } catch (const std::exception& e) {
    GravaLogErroMultiCTE(conn_, nota.ProtocoloPedido, e.what());
  }
  log_("Houveram inconsistências na importação da Nota Fiscal de Entrada.", Cor::Vermelho);
  log_(" ", Cor::Preto);
  return true;
}

void Gerenciador::Cancela(const std::string& motivo, const std::string& usuario) {
  // Read before the request and kept for the refresh: once the cancellation is stored as 'C', the
  // header query no longer returns that platform record.
  const std::string protocolo = LeCabecalho().Protocolo;
  try {
    SolicitaCancelamentoCarga(protocolo, motivo, usuario);
  } catch (const std::exception& e) {
    log_(" ", Cor::Preto);
    log_("Erro no cancelamento da Carga. " + Linha(e.what()), Cor::Vermelho);
  }
  // Also runs after a failed request. It changes nothing when the load is already stored as
  // cancelled, because the live-record test in AtualizaSituacaoCarga then finds no row.
  AtualizaSituacaoCarga(protocolo);
}

}  // namespace kapro::frete::multicte
