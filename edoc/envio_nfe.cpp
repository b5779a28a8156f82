#include "edoc/envio_nfe.h"

#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "edoc/grava_edoc.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

std::string Situacao(db::Connection& conn, int64_t id) {
  const Variant v = conn.SelectValue(
      "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
  return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

void Registra(const PassosEnvioNFe& passos, const std::string& texto) {
  if (passos.Log) passos.Log(texto);
}

}  // namespace

bool Respondida(const std::string& situacao) {
  return situacao == "A" || situacao == "G" || situacao == "C" || situacao == "E";
}

void RecusaReenvio(const DocumentoEnviado& documento, const Variant& numero,
                   const std::string& situacao) {
  if (!Respondida(situacao)) return;
  const char* descricao = situacao == "A"   ? "autorizad"
                          : situacao == "G" ? "denegad"
                          : situacao == "C" ? "cancelad"
                                            : "encerrad";
  const std::string genero = documento.Feminino ? "a" : "o";
  throw Exception("Atenção! " + std::string(documento.Feminino ? "A " : "O ") + documento.Nome +
                  " " + (numero.IsNullOrEmpty() ? std::string() : numero.AsString()) + " já está " +
                  descricao + genero + " e não pode ser enviad" + genero + " novamente.");
}

namespace {

// Puts the first `quantas` notes of the batch back in the situations they had before the send.
void RestauraSituacoes(db::Connection& conn, const std::vector<int64_t>& ids,
                       const std::vector<std::string>& anteriores, size_t quantas) {
  for (size_t i = 0; i < quantas; ++i)
    Grava(conn, "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL = :ID",
          {anteriores[i].empty() ? Variant::Null() : Variant(anteriores[i]), Variant(ids[i])},
          "Problemas ao restaurar a situação da NFe\r");
}

}  // namespace

ConfiguracaoServidor ConfiguracaoServidorEmpresa(db::Connection& conn, double empresa) {
  data::Query q(&conn);
  q.SQL.SetText(
      "SELECT P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_USUARIO, P.XML_SENHA, "
      "P.EDOC_DELIMITADOR, KAPRO.SO_NUMERO(E.CGC) CNPJ FROM KAPRO_FIS.EMPRESA E "
      "LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
      "WHERE E.CODIGO_EMPRESA = :E");
  q.ParamByName("E").SetAsFloat(empresa);
  q.Open();
  const std::pair<const char*, const char*> exigidos[] = {
      {"XML_HOST", "Atenção! Host não configurado!"},
      {"XML_PORTA", "Atenção! Porta não configurada!"},
      {"XML_GRUPO", "Atenção! Grupo não configurado!"},
      {"XML_USUARIO", "Atenção! Usuario não configurado!"},
      {"XML_SENHA", "Atenção! Senha não configurada!"},
      {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
  for (const auto& [campo, mensagem] : exigidos)
    if (q.IsEmpty() || q.FieldByName(campo).IsNull()) throw Exception(mensagem);
  ConfiguracaoServidor c;
  c.Host = q.FieldByName("XML_HOST").AsString();
  c.Porta = std::to_string(q.FieldByName("XML_PORTA").AsInteger());
  c.Grupo = q.FieldByName("XML_GRUPO").AsString();
  c.Usuario = q.FieldByName("XML_USUARIO").AsString();
  c.Senha = q.FieldByName("XML_SENHA").AsString();
  c.Delimitador = q.FieldByName("EDOC_DELIMITADOR").AsString();
  c.Cnpj = q.FieldByName("CNPJ").IsNull() ? std::string() : q.FieldByName("CNPJ").AsString();
  c.TimeoutMs = TimeoutServidorEdoc();
  return c;
}

void SituacaoProcessamentoNFe(db::Connection& conn, int64_t id) {
  Grava(conn,
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', USUARIO_TRANSMISSAO = :U "
        "WHERE ID_NOTA_FISCAL = :ID",
        {Variant(Trim(UsuarioBanco(conn))), Variant(id)},
        "Problemas ao setar a NFe em processamento\r");
}

void SituacaoDigitacaoNFe(db::Connection& conn, int64_t id) {
  Grava(conn, "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :ID",
        {Variant(id)}, "Problemas ao setar a NFe em digitação\r");
}

void GravaXmlNFe(db::Connection& conn, const ClienteEdoc& cliente, const TRetornoManager& r) {
  std::string xml = r.xmlDestinatario;
  if (xml.empty()) {
    xml = cliente.Get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + r.chaveAcesso);
    if (validaExceptionSemRetornarExcecao(xml)) xml = "  ";
  }
  Grava(conn, "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = :X WHERE ID_NOTA_FISCAL = :ID",
        {Variant(xml), Variant(static_cast<int64_t>(r.id_documento))},
        "Problemas ao gravar o XML da NFe\r");
}

void DescartaNFe(const ClienteEdoc& cliente, const std::string& chave) {
  try {
    validaException(cliente.Post("/ManagerAPIWeb/nfe/descarta", {{"chaveNota", chave}}),
                    cliente.Delimitador());
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao descartar NFe do Manager e-Doc!") + e.what());
  }
}

std::vector<RespostaNFe> EnviaLoteNFe(db::Connection& conn, const ClienteEdoc& cliente,
                                      const std::vector<int64_t>& ids, const OpcoesTx2& opcoes,
                                      const PassosEnvioNFe& passos) {
  const std::string d = cliente.Delimitador();
  // The situations before the send: what a server that refuses the batch leaves.
  std::vector<std::string> anteriores;
  for (int64_t id : ids) {
    anteriores.push_back(Situacao(conn, id));
    RecusaReenvio(
        {"NFe", true},
        conn.SelectValue(
            "SELECT NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
            {Variant(id)}),
        anteriores.back());
  }
  if (!passos.Reenvio) {
    const std::string config = cliente.Get("/ManagerAPIWeb/nfe/modo?GetConfig=1");
    for (const std::string& l : Campos(SubstituiTexto(config, "\r", ""), "\n"))
      if (Trim(l) == "NumeroAutomatico=1")
        throw Exception(
            "Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      "
            "automática ativa no ManagerEdoc.");
  }
  std::vector<std::string> lote;
  gerarNumeroLoteNFe(conn, lote);
  const std::string numeroLote = lote.front().substr(8);
  lote.push_back("Formato=tx2");
  std::vector<RespostaNFe> respostas;
  // A note the build refuses stops the batch before anything is sent: the notes already marked
  // in process go back to where they were, and the refusal to the caller.
  size_t marcadas = 0;
  try {
    for (int64_t id : ids) {
      SituacaoProcessamentoNFe(conn, id);
      ++marcadas;
      Grava(conn, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA(:ID); END;",
            {Variant(id)}, "Problemas na Validação\r");
      if (passos.AntesDoTexto) passos.AntesDoTexto(id);
      TNFe fe;
      fe.id_nota = id;
      montarTx2NFe(conn, fe, opcoes);
      Grava(conn, "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :T WHERE ID_NOTA_FISCAL = :ID",
            {Variant(TextoTx2(fe.NFe)), Variant(id)}, "Problemas ao gravar o TX2 da NFe\r");
      lote.insert(lote.end(), fe.NFe.begin(), fe.NFe.end());
      respostas.push_back({id, fe.chave_acesso, {}});
      if (passos.NoLote) passos.NoLote(id);
    }
  } catch (const ENFeVoltaDigitacao&) {
    RestauraSituacoes(conn, ids, anteriores, marcadas - 1);
    SituacaoDigitacaoNFe(conn, ids[marcadas - 1]);
    throw;
  } catch (...) {
    RestauraSituacoes(conn, ids, anteriores, marcadas);
    throw;
  }
  if (passos.Reenvio) lote.push_back("ignorarmodo=true");
  Registra(passos, passos.Reenvio ? "Enviando NFe...aguardando retorno da SEFAZ"
                                  : "Enviando Lote...aguardando retorno da SEFAZ");
  const std::string envio = cliente.Post("/ManagerAPIWeb/nfe/envia", {{"arquivo", TextoTx2(lote)}});
  try {
    validaException(envio, d);
  } catch (const std::exception&) {
    // Nothing was sent: each note goes back to where it was, and the answer to the caller.
    RestauraSituacoes(conn, ids, anteriores, ids.size());
    throw;
  }
  Registra(passos, "Processando retorno...");
  const std::string consulta = cliente.Get(
      "/ManagerAPIWeb/nfe/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,"
      "dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro="
      "lote=" +
      numeroLote);
  validaException(consulta, d);
  for (const std::string& bruta : Campos(SubstituiTexto(consulta, "\r", ""), "\n")) {
    const std::vector<std::string> campos = Campos(bruta, d);
    if (campos.size() < 2) continue;
    for (RespostaNFe& r : respostas)
      if (r.linha.empty() && r.chave == campos[1]) {
        r.linha = bruta;
        break;
      }
  }
  return respostas;
}

void GravaRetornoNFe(db::Connection& conn, const TRetornoManager& r, const AcoesRetornoNFe& acoes) {
  const auto id = static_cast<int64_t>(r.id_documento);
  // An answer in process or to type again (a duplicate, say) leaves a note the authority
  // answered as it is.
  if ((r.situacao == "P" || r.situacao == "D") && Respondida(Situacao(conn, id))) return;
  if (r.situacao == "A") {
    Grava(conn,
          "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', "
          "DATA_AUTORIZACAO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS'), NUMERO_PROTOCOLO = :P "
          "WHERE ID_NOTA_FISCAL = :ID",
          {r.dataAutorizacao.empty() ? Variant::Null() : Variant(r.dataAutorizacao),
           Variant(r.protocolo), Variant(id)},
          "Problemas ao setar a NFe para Autorizada\r");
    acoes.GravaXml(r);
  } else if (r.situacao == "G") {
    Grava(conn, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE(:ID); END;", {Variant(id)},
          "Problemas ao setar a situação da NFe para Denegada!\r");
  } else if (r.situacao == "C") {
    if (acoes.Cancelada) acoes.Cancelada(r);
  } else if (r.situacao == "P") {
    if (acoes.Processando) acoes.Processando(r);
  } else if (r.situacao == "D") {
    acoes.Descarta(r.chaveAcesso);
    SituacaoDigitacaoNFe(conn, id);
    Grava(conn, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO(:ID, 1, NULL); END;",
          {Variant(id)}, "Problemas ao setar a forma de Emissão! ");
  }
}

EnvioNFe EnviaNFe(db::Connection& conn, const ClienteEdoc& cliente, int64_t id,
                  const OpcoesTx2& opcoes) {
  const RespostaNFe resposta = EnviaLoteNFe(conn, cliente, {id}, opcoes, {}).front();
  EnvioNFe envio{resposta.chave, {}, {}};
  if (!resposta.linha.empty()) {
    TRetornoManager r;
    lerRetornoManager(resposta.linha, cliente.Delimitador(), static_cast<double>(id), AbaEdoc::NFe,
                      r, [&conn](const std::string& s) {
                        const Variant v = conn.SelectValue(
                            "SELECT KAPRO_NFE.DESCRICAO_SITUACAO(:S) FROM DUAL", {Variant(s)});
                        return v.IsNullOrEmpty() ? std::string() : v.AsString();
                      });
    r.id_documento = static_cast<double>(id);
    GravaRetornoNFe(conn, r,
                    {[&](const TRetornoManager& a) { GravaXmlNFe(conn, cliente, a); },
                     [&](const std::string& chave) { DescartaNFe(cliente, chave); },
                     {},
                     {}});
    envio.resposta = Trim(r.codigoRetorno) + " " + r.descricaoRetorno;
  }
  envio.situacao = Situacao(conn, id);
  return envio;
}

}  // namespace kapro::edoc
