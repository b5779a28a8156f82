#include "edoc/nfse_edoc.h"

#include <cstdio>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "platform/net/http.h"

namespace kapro {

namespace {

constexpr int kVerde = 0x8000;
constexpr int kVermelho = 255;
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

const char* const kSqlServicos =
    "SELECT SUM(QUANTIDADE) QUANTIDADE, MAX(DESCRICAO) DESCRICAO, MAX(VALOR_UNITARIO) UNITARIO "
    "FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :ID";

// Birigui's RPS: the note with its company, recipient and sale note; the provider's municipal
// registration is 555555 in homologation.
const char* const kSqlNotaBirigui =
    "SELECT N.NUMERO_DOCUMENTO, N.SERIE, TO_CHAR(N.DATA_EMISSAO, 'YYYY-MM-DD') DATA_EMISSAO, "
    "N.NOME_DEST, CASE WHEN NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2) = 2 THEN '555555' ELSE "
    "E.INSCRICAO_MUNICIPAL END INSCRICAO_MUNICIPAL, E.EMAIL_FINANCEIRO, D.TIPO_ENTIDADE, "
    "D.CPF_CNPJ, D.ENDERECO, D.NUMERO, D.BAIRRO, D.CEP, D.CIDADE, D.FONE, D.RG_INSCRICAO, "
    "PA.NOME PAIS, S.OBSERVACOES, S.CODIGO_ATIVIDADE_SERVICO, "
    "(SELECT MAX(I.CFOP) FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL) "
    "CFOP, (SELECT SUM(ROUND(I.VALOR_TOTAL * NVL(I.ALIQUOTA_PIS, 0) / 100, 2)) FROM "
    "KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL) PIS, (SELECT "
    "SUM(ROUND(I.VALOR_TOTAL * NVL(I.ALIQUOTA_COFINS, 0) / 100, 2)) FROM KAPRO_NFE.ITEM_NOTA I "
    "WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL) COFINS "
    "FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
    "N.CODIGO_EMPRESA LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "LEFT JOIN KAPRO_FIS.PAIS PA ON PA.ID_PAIS = D.ID_PAIS "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "WHERE N.ID_NOTA_FISCAL = :ID";

// The receivable titles of the note's sale note.
const char* const kSqlFaturasNota =
    "SELECT T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR FROM KAPRO_MAT.NOTA_SAIDA S "
    "JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = "
    "S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
    "R.SEQUENCIAL_TITULO_RECEBER WHERE S.ID_NOTA_FISCAL = :ID "
    "ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER";

const char* const kSqlServicosBirigui =
    "SELECT QUANTIDADE, DESCRICAO, VALOR_UNITARIO FROM KAPRO_NFE.ITEM_NOTA WHERE "
    "ID_NOTA_FISCAL = :ID ORDER BY NUMERO_ITEM, ID_ITEM_NOTA";

// A value as the batch's text: the point as decimal mark, no trailing zeros.
std::string TextoNumero(const Variant& v) {
  FormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = '.';
  return FloatToStr(v.IsNullOrEmpty() ? 0.0 : v.AsFloat(), fs);
}

void Tags(std::vector<std::string>& linhas,
          std::initializer_list<std::pair<const char*, std::string>> tags) {
  for (const auto& [nome, valor] : tags)
    if (!valor.empty()) linhas.push_back(std::string(nome) + "=" + valor);
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

std::string Decimal(const Variant& v, int casas) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.*f", casas, v.IsNullOrEmpty() ? 0.0 : v.AsFloat());
  return texto;
}

// The text between `abre` (after `desde`) and the next `fecha`.
std::string Entre(const std::string& texto, const std::string& abre, const std::string& fecha,
                  size_t& desde) {
  const size_t inicio = texto.find(abre, desde);
  if (inicio == std::string::npos) return {};
  const size_t fim = texto.find(fecha, inicio + abre.size());
  desde = fim == std::string::npos ? texto.size() : fim;
  return texto.substr(inicio + abre.size(), fim - inicio - abre.size());
}

}  // namespace

TNFSeEdoc::TNFSeEdoc(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade,
                     Log log)
    : conn_(conn), cliente_(cliente), cidade_(std::move(cidade)), log_(std::move(log)) {}

void TNFSeEdoc::Grava(const std::string& sql, int64_t id, const std::string& falha) {
  try {
    conn_.ExecSQL(sql, {Variant(id)});
    conn_.Commit();
  } catch (const std::exception& e) {
    throw Exception(falha + e.what());
  }
}

void TNFSeEdoc::validaSelecaoNFe(const std::vector<int64_t>& notas, const std::string& operacao) {
  if (notas.empty()) throw Exception("Atenção! Selecione uma NFS-e para prosseguir! ");
  if (notas.size() > 50) throw Exception("Atenção! Selecione no máximo 50 NFS-e por vez! ");
  const std::string exigida = operacao == "E" ? "D" : "P";
  for (const int64_t id : notas) {
    const Variant s = conn_.SelectValue(
        "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
    if (Texto(s) != exigida)
      throw Exception(operacao == "E"
                          ? "Atenção! Somente é permitido enviar NFS-e em Digitação!"
                          : "Atenção! Somente é permitido resolver NFS-e em Processamento!");
  }
}

void TNFSeEdoc::gerenciaEnvioNFSe(const std::vector<int64_t>& notas) {
  try {
    validaSelecaoNFe(notas, "E");
    enviarLoteNFSe(notas);
    log_("", 0);
  } catch (const std::exception& e) {
    log_(e.what(), kVermelho);
  }
}

void TNFSeEdoc::gerenciaResolucaoNFSe(const std::vector<int64_t>& notas) {
  try {
    validaSelecaoNFe(notas, "R");
    resolverNFSe(notas);
    log_("", 0);
  } catch (const std::exception& e) {
    log_(e.what(), kVermelho);
  }
}

std::vector<std::string> TNFSeEdoc::gerarNFSe(int64_t id) {
  data::Query n(&conn_);
  n.SQL.SetText(kSqlNota);
  n.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  n.Open();
  if (n.IsEmpty()) throw Exception("NFS-e " + std::to_string(id) + " não encontrada.");
  const auto campo = [&n](const char* nome) {
    return edoc::Trim(Texto(n.FieldByName(nome).Value()));
  };
  data::Query s(&conn_);
  s.SQL.SetText(kSqlServicos);
  s.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  s.Open();
  if (layoutBirigui()) return gravarTx2(id, gerarNFSeBirigui(id));
  std::vector<std::string> linhas = {"INCLUIRRPS"};
  Tags(linhas, {
                   {"NumeroRps", campo("NUMERO_DOCUMENTO")},
                   {"SerieRps", campo("SERIE")},
                   {"DataEmissao", campo("DATA_EMISSAO")},
                   {"TipoTributacao", "6"},
                   {"RazaoSocialTomador", campo("NOME_DEST")},
                   {"EnderecoTomador", campo("ENDERECO")},
                   {"NumeroTomador", campo("NUMERO")},
                   {"DescricaoCidadeTomador", campo("CIDADE")},
                   {"TelefoneTomador", SoNumeros(campo("FONE"))},
                   {"CepTomador", SoNumeros(campo("CEP"))},
                   {"BairroTomador", campo("BAIRRO")},
                   {"CpfCnpjTomador", SoNumeros(campo("CPF_CNPJ"))},
                   {"InscricaoEstadualTomador", campo("RG_INSCRICAO")},
                   {"InscricaoMunicipalPrestador", campo("INSCRICAO_MUNICIPAL")},
                   {"razaoSocialPrestador", campo("RAZAO_SOCIAL")},
                   {"QuantidadeServicos", Decimal(s.FieldByName("QUANTIDADE").Value(), 2)},
                   {"DiscriminacaoServico", edoc::Trim(Texto(s.FieldByName("DESCRICAO").Value()))},
                   {"ValorUnitarioServico", Decimal(s.FieldByName("UNITARIO").Value(), 2)},
                   {"IssRetido", "2"},
                   {"idIntegracao", std::to_string(id)},
               });
  if (!edoc::Trim(impressora).empty()) linhas.push_back("IMPRESSORA=" + impressora);
  linhas.push_back("SALVARRPS");
  return gravarTx2(id, linhas);
}

bool TNFSeEdoc::layoutBirigui() const {
  return edoc::Maiusculas(edoc::Trim(cidade_)) == "BIRIGUI";
}

std::vector<std::string> TNFSeEdoc::gerarNFSeBirigui(int64_t id) {
  data::Query n(&conn_);
  n.SQL.SetText(kSqlNotaBirigui);
  n.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  n.Open();
  if (n.IsEmpty()) throw Exception("NFS-e " + std::to_string(id) + " não encontrada.");
  const auto campo = [&n](const char* nome) {
    return edoc::Trim(Texto(n.FieldByName(nome).Value()));
  };
  const std::string dinheiro[] = {Decimal(n.FieldByName("PIS").Value(), 2),
                                  Decimal(n.FieldByName("COFINS").Value(), 2)};
  std::vector<std::string> linhas = {"INCLUIRRPS"};
  Tags(linhas, {
                   {"Numerort", campo("NUMERO_DOCUMENTO")},
                   {"codigoseriert", campo("SERIE")},
                   {"DataEmissaoRT", campo("DATA_EMISSAO")},
                   {"NumeroNfd", "0"},
                   {"CodSerieDocumento", campo("SERIE")},
                   {"CodNaturezaOperacao", campo("CFOP")},
                   {"InscricaoMunicipalEmissor", campo("INSCRICAO_MUNICIPAL")},
                   {"DataEmissao", campo("DATA_EMISSAO")},
                   {"RazaoTomador", campo("NOME_DEST")},
                   {"NomeFantasiaTomador", campo("NOME_DEST")},
                   {"EnderecoTomador", campo("ENDERECO")},
                   {"NumeroEnderecoTomador", campo("NUMERO")},
                   {"CidadeTomador", campo("CIDADE")},
                   {"PaisTomador", campo("PAIS")},
                   {"FoneTomador", SoNumeros(campo("FONE"))},
                   {"FaxTomador", SoNumeros(campo("FONE"))},
                   {"CepTomador", SoNumeros(campo("CEP"))},
                   {"BairroTomador", campo("BAIRRO")},
                   {"EmailTomador", campo("EMAIL_FINANCEIRO")},
                   {"tppessoa", campo("TIPO_ENTIDADE")},
                   {"CpfCnpjTomador", SoNumeros(campo("CPF_CNPJ"))},
                   {"InscricaoEstadualTomador", campo("RG_INSCRICAO")},
                   {"Observacao", edoc::Trim(RemoveQuebraLinha(campo("OBSERVACOES")))},
                   {"Pis", dinheiro[0]},
                   {"Cofins", dinheiro[1]},
                   {"TotalDeducoesConstrucao", "0"},
                   {"TributadoNoMunicipio", "True"},
                   {"idIntegracao", std::to_string(id)},
               });
  if (!edoc::Trim(impressora).empty()) linhas.push_back("IMPRESSORA=" + impressora);
  linhas.push_back("SALVARRPS");
  data::Query faturas(&conn_);
  faturas.SQL.SetText(kSqlFaturasNota);
  faturas.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  faturas.Open();
  // A single title is the note's own payment: no invoice group.
  if (faturas.RecordCount() > 1)
    for (faturas.First(); !faturas.Eof(); faturas.Next()) {
      const Variant vencimento = faturas.FieldByName("DATA_VENCIMENTO").Value();
      linhas.push_back("INCLUIRFATURA");
      linhas.push_back("NumFatura=" +
                       edoc::Trim(Texto(faturas.FieldByName("NUMERO_TITULO").Value())));
      linhas.push_back("VencimentoFatura=" + (vencimento.IsNullOrEmpty()
                                                  ? std::string()
                                                  : DateToStr(vencimento.AsDateTime())));
      linhas.push_back("ValorFatura=" + TextoNumero(faturas.FieldByName("VALOR").Value()));
      linhas.push_back("SALVARFATURA");
    }
  data::Query servicos(&conn_);
  servicos.SQL.SetText(kSqlServicosBirigui);
  servicos.ParamByName("ID").SetAsFloat(static_cast<double>(id));
  servicos.Open();
  for (servicos.First(); !servicos.Eof(); servicos.Next()) {
    linhas.push_back("INCLUIRSERVICO");
    Tags(linhas, {{"Quantidade", TextoNumero(servicos.FieldByName("QUANTIDADE").Value())},
                  {"Descricao", edoc::Trim(Texto(servicos.FieldByName("DESCRICAO").Value()))},
                  {"Codatividade", campo("CODIGO_ATIVIDADE_SERVICO")},
                  {"ValorUnitario", TextoNumero(servicos.FieldByName("VALOR_UNITARIO").Value())}});
    linhas.push_back("SALVARSERVICO");
  }
  return linhas;
}

std::vector<std::string> TNFSeEdoc::gravarTx2(int64_t id, const std::vector<std::string>& linhas) {
  try {
    std::string texto;
    for (const std::string& l : linhas) texto += l + "\r\n";
    conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :T WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(texto), Variant(id)});
    conn_.Commit();
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao gravar o TX2 da NFS-e!\r") + e.what());
  }
  return linhas;
}

void TNFSeEdoc::enviarLoteNFSe(const std::vector<int64_t>& notas) {
  log_("Montando lote de envio NFSe...", 0);
  std::vector<std::string> lote = {"formato=tx2"};
  if (!layoutBirigui()) lote.push_back("padrao=TecnoNFSe");
  lote.push_back("nomecidade=" + cidade_);
  // The server answers one line per RPS, in the batch's order.
  std::vector<std::string> numeros;
  for (const int64_t id : notas) {
    Grava("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', USUARIO_TRANSMISSAO = '" +
              edoc::Trim(UsuarioBanco(conn_)) + "' WHERE ID_NOTA_FISCAL = :ID",
          id, "Problemas ao setar a NFe em processamento\r");
    const std::vector<std::string> rps = gerarNFSe(id);
    lote.insert(lote.end(), rps.begin(), rps.end());
    numeros.push_back(Texto(conn_.SelectValue(
        "SELECT NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
        {Variant(id)})));
    log_("NFSe " + numeros.back() + " adicionada ao lote.", 0);
  }
  log_("Enviando Lote...aguardando retorno...", 0);
  std::string texto;
  for (const std::string& l : lote) texto += l + "\r\n";
  const std::string resposta = cliente_.Post("/ManagerAPIWeb/nfse/envia", {{"arquivo", texto}});
  const std::string& d = cliente_.Delimitador();
  size_t ordem = 0;
  for (std::string linha : edoc::Campos(resposta, "\n")) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const std::string numero = ordem < numeros.size() ? numeros[ordem] : std::string();
    ++ordem;
    try {
      std::string retorno;
      if (edoc::Contem(edoc::Maiusculas(linha), "ESPDMANNFSEJAEXISTE")) {
        retorno = consultarNFSeExistente(linha);
      } else {
        const std::string handle =
            linha.find(d) == std::string::npos ? std::string() : edoc::Antes(linha, d);
        if (edoc::Trim(handle).empty()) break;
        edoc::validaException(linha, d);
        if (informaChave) informaChave(numero);
        cliente_.PostCorpo("/ManagerAPIWeb/nfse/resolve",
                           "NomeCidade=BiriguiSP\r\nHandle=" + handle);
        retorno = consultarNFSeHandle(handle);
      }
      edoc::validaException(retorno, d);
      const TRetornoManager r = lerRetornoNFSe(retorno);
      gerenciaResultadoNFSe(r);
      log_("NFS-e " + r.numero_documento + ": " + r.descricaoRetorno,
           r.situacao == "A" ? kVerde : (r.situacao == "P" ? 0 : kVermelho));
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
        log_("NFS-e " + r.numero_documento + ": " + r.descricaoRetorno,
             r.situacao == "A" ? kVerde : 0);
      } else {
        Grava("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :ID", id,
              "Problemas ao setar a NFe em digitação\r");
        log_("  NFSe não localizada, envie-a novamente...", 0);
      }
    } catch (const std::exception& e) {
      // The run stops after the note that failed.
      log_(e.what(), kVermelho);
      return;
    }
  }
}

bool TNFSeEdoc::nfseLocalizada(const std::string& resposta) {
  return !edoc::Contem(edoc::Maiusculas(resposta), "NENHUM");
}

TRetornoManager TNFSeEdoc::lerRetornoNFSe(const std::string& linha) {
  TRetornoManager r;
  edoc::lerRetornoManager(linha, cliente_.Delimitador(), 0, edoc::AbaEdoc::NFSe, r,
                          [](const std::string& s) { return s; });
  if (!r.chaveAcesso.empty()) r.id_documento = StrToIntDef(r.chaveAcesso, 0);
  const std::string s = edoc::Maiusculas(r.situacao);
  if (s == "REGISTRADA" || s == "PENDENTE") r.situacao = "D";
  if (r.descricaoRetorno.empty()) r.descricaoRetorno = r.descricaoSituacao;
  return r;
}

void TNFSeEdoc::gerenciaResultadoNFSe(const TRetornoManager& r) {
  const auto id = static_cast<int64_t>(r.id_documento);
  if (r.situacao == "A") {
    try {
      conn_.ExecSQL(
          "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', DATA_AUTORIZACAO = TO_DATE(:D, "
          "'DD/MM/YYYY HH24:MI:SS'), NUMERO_PROTOCOLO = :P WHERE ID_NOTA_FISCAL = :ID",
          {r.dataAutorizacao.empty() ? Variant::Null() : Variant(r.dataAutorizacao),
           Variant(r.protocolo), Variant(id)});
      conn_.Commit();
    } catch (const std::exception& e) {
      throw Exception(std::string("Problemas ao setar a NFe para Autorizada\r") + e.what());
    }
  } else if (r.situacao == "G") {
    Grava("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'G' WHERE ID_NOTA_FISCAL = :ID", id,
          "Problemas ao setar a situação da NFe para Denegada!\r");
  } else if (r.situacao == "C") {
    try {
      conn_.ExecSQL(
          "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C', NUMERO_PROTOCOLO_CANCELAMENTO = :P, "
          "DATA_CANCELAMENTO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS') WHERE ID_NOTA_FISCAL = :ID",
          {Variant(r.protocoloCancelamento),
           r.dataCancelamento.empty() ? Variant::Null() : Variant(r.dataCancelamento),
           Variant(id)});
      conn_.Commit();
    } catch (const std::exception& e) {
      throw Exception(std::string("Problemas ao setar a NFe para Cancelada\r") + e.what());
    }
  } else if (r.situacao == "P") {
    Grava("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', USUARIO_TRANSMISSAO = '" +
              edoc::Trim(UsuarioBanco(conn_)) + "' WHERE ID_NOTA_FISCAL = :ID",
          id, "Problemas ao setar a NFe em processamento\r");
  } else if (r.situacao == "D") {
    // Discarded at the server first: a failed discard leaves the note as it is.
    descartarNFSe(id);
    Grava("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :ID", id,
          "Problemas ao setar a NFe em digitação\r");
  }
}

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

void TNFSeEdoc::descartarNFSe(int64_t id) {
  try {
    const std::string handle = obterHandleNFSe(id);
    const std::string resposta = cliente_.Post("/ManagerAPIWeb/nfse/descarta",
                                               {{"NomeCidade", "Birigui"}, {"handle", handle}});
    edoc::validaException(resposta, cliente_.Delimitador());
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao descartar NFse do Manager e-Doc!") + e.what());
  }
}

std::string TNFSeEdoc::Consulta(const std::string& filtro, const std::string& visao) {
  return cliente_.Get("/ManagerAPIWeb/nfse/consulta?" + std::string(kCampos) + "&" + visao +
                      "=TspdNFSe&Filtro=" + filtro);
}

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
      log_(SubstituiTexto(resposta, "OK,", "") + "! Nota: " + numero + " ! Destinatário :" + nome,
           kVerde);
    }
  } catch (const std::exception& e) {
    log_(e.what(), kVermelho);
  }
}

}  // namespace kapro
