/*
 * Sends freight loads and their NF-e files to the Multi CTe SOAP service, reads back the CT-e and
 * MDF-e it issues, and stores the outcome in the load-list tables. Each Cliente operation builds
 * an XML body, passes it through Chama, and, except for the plain situation query, lets Julga log
 * the exchange and raise on a refusal. The protocols AdicionarCarga returns are the keys of the
 * rest: IntegrarNotasFiscais needs them together with the token from EnviarArquivoXMLNFe. The free
 * functions after the client map situations to letters and write rows; they never call the
 * service.
 */
#include "freight/multicte.h"

#include <pugixml.hpp>

#include <initializer_list>
#include <sstream>
#include <utility>

#include "core/digest.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "freight/xml_soap.h"
#include "platform/net/http.h"

namespace kapro::frete::multicte {

namespace {

// kServico is the namespace of the operations and their plain parameters. kContrato is only a
// stem: joined to kCarga or kPedido it gives the namespace of the load or order data members, so
// none of the three works as a namespace alone.
const char* const kServico = "http://tempuri.org/";
const char* const kContrato = "http://schemas.datacontract.org/2004/07/";
const char* const kCarga = "Dominio.ObjetosDeValor.Embarcador.Carga";
const char* const kPedido = "Dominio.ObjetosDeValor.Embarcador.Pedido";

using soap::Busca;
using soap::Filho;

// A missing child gives an empty string instead of an error, because pugixml answers a null node
// with empty text. The readers below rely on this for optional members.
std::string TextoDe(pugi::xml_node no, const char* nome) {
  return Filho(no, nome).text().get();
}

// A data member, in the data contract's namespace (prefix "a"); an empty value is not sent.
void Campo(pugi::xml_node no, const char* nome, const std::string& valor) {
  // Leaving the element out differs from sending it empty, so callers can pass unset text without
  // testing it first. The "a:" prefix written below is only bound when an ancestor declares it, as
  // CorpoCarga does on its root.
  if (valor.empty()) return;
  no.append_child((std::string("a:") + nome).c_str()).text().set(valor.c_str());
}

// Unlike an empty text, a false value is still sent, since "false" is not empty. A flag that must
// be absent has to be skipped by the caller, as EscrevePessoa does.
void Logico(pugi::xml_node no, const char* nome, bool valor) {
  Campo(no, nome, valor ? "true" : "false");
}

// The element is created even when nothing is written inside it afterwards, so a group whose
// members are all empty still reaches the service as an empty element.
pugi::xml_node Objeto(pugi::xml_node no, const char* nome) {
  return no.append_child((std::string("a:") + nome).c_str());
}

// The position in each of these three tables is the numeric code held in Veiculo or
// ModeloVeicular, so entries must not be reordered or inserted in the middle. Code 3 of
// kTipoRodado, for example, is sent as CavaloMecanico.
const char* const kTipoRodado[] = {"NaoAplicavel", "Truck",      "Toco",  "CavaloMecanico",
                                   "VAN",          "Utilitario", "Outros"};
const char* const kTipoCarroceria[] = {"NaoAplicavel",   "Aberta",     "FechadaBau", "Graneleira",
                                       "PortaContainer", "Utilitario", "Sider"};
const char* const kTipoModelo[] = {"SemModeloVeicular", "Todos", "Geral", "Reboque", "Tracao"};

// Turns a numeric code into its name, with the table size deduced from the array itself. A code
// outside the table falls back to the first entry: for kTipoRodado, which has 7 names, both -1 and
// 7 give NaoAplicavel. The sign is tested before the cast, because a negative number cast to
// size_t would become huge.
template <size_t N>
const char* Nome(const char* const (&nomes)[N], int indice) {
  return indice >= 0 && static_cast<size_t>(indice) < N ? nomes[indice] : nomes[0];
}

// Shared by persons and by the carrier. The city is a nested object of its own, and both it and
// the address are written even when their fields are blank.
void EscreveEndereco(pugi::xml_node no, const Endereco& e) {
  pugi::xml_node end = Objeto(no, "Endereco");
  Campo(end, "Bairro", e.Bairro);
  Campo(end, "CEP", e.CEP);
  pugi::xml_node cidade = Objeto(end, "Cidade");
  Campo(cidade, "Descricao", e.CidadeDescricao);
  Campo(cidade, "IBGE", e.CidadeIBGE);
  Campo(end, "InscricaoEstadual", e.InscricaoEstadual);
  Campo(end, "Logradouro", e.Logradouro);
  Campo(end, "Numero", e.Numero);
}

// Two flags are optional in different ways. AtualizarEnderecoPessoa goes out only when
// ComAtualizar is set, and ClienteExterior has three states: absent, false and true. Leaving a
// flag out keeps it distinct from sending false.
void EscrevePessoa(pugi::xml_node no, const char* nome, const Pessoa& p) {
  pugi::xml_node pessoa = Objeto(no, nome);
  if (p.ComAtualizar) Logico(pessoa, "AtualizarEnderecoPessoa", p.AtualizarEnderecoPessoa);
  Campo(pessoa, "CPFCNPJ", p.CPFCNPJ);
  if (p.ClienteExterior) Logico(pessoa, "ClienteExterior", *p.ClienteExterior);
  Campo(pessoa, "CodigoAtividade", p.CodigoAtividade);
  EscreveEndereco(pessoa, p.Endereco);
  Campo(pessoa, "NomeFantasia", p.NomeFantasia);
  Campo(pessoa, "NumeroCartaoCIOT", p.NumeroCartaoCIOT);
  Campo(pessoa, "RGIE", p.RGIE);
  Campo(pessoa, "RazaoSocial", p.RazaoSocial);
  Campo(pessoa, "TipoPessoa", p.Juridica ? "Juridica" : "Fisica");
}

void EscreveModelo(pugi::xml_node no, const ModeloVeicular& m) {
  pugi::xml_node modelo = Objeto(no, "ModeloVeicular");
  Campo(modelo, "CodigoIntegracao", m.CodigoIntegracao);
  Campo(modelo, "Descricao", m.Descricao);
  Campo(modelo, "TipoModeloVeicular", Nome(kTipoModelo, m.TipoModeloVeicular));
}

// Writes a tractor or a trailer. The model comes as a separate argument because the tractor may
// carry the model of a trailer instead of its own. A non-null reboques always produces the
// Reboques element, even for an empty list.
void EscreveVeiculo(pugi::xml_node no, const char* nome, const Veiculo& v,
                    const ModeloVeicular& modelo, const std::vector<Veiculo>* reboques) {
  pugi::xml_node veiculo = Objeto(no, nome);
  Logico(veiculo, "Ativo", true);
  // A capacity of zero is sent as "0": the converted number is never empty, so Campo does not drop
  // it.
  Campo(veiculo, "CapacidadeKG", std::to_string(v.CapacidadeKG));
  EscreveModelo(veiculo, modelo);
  Campo(veiculo, "Placa", v.Placa);
  Campo(veiculo, "RNTC", v.RNTC);
  if (reboques) {
    pugi::xml_node lista = Objeto(veiculo, "Reboques");
    // Each trailer is written with its own model and a null list, which ends the recursion after
    // one level.
    for (const Veiculo& r : *reboques) EscreveVeiculo(lista, "Veiculo", r, r.Modelo, nullptr);
  }
  Campo(veiculo, "Renavam", v.Renavam);
  Campo(veiculo, "TipoCarroceria", Nome(kTipoCarroceria, v.TipoCarroceria));
  // Code 1 is the only one that means third-party ownership, and every other value is sent as
  // Proprio. TipoVeiculo below follows the same pattern, with 1 for a trailer and anything else
  // for a tractor.
  Campo(veiculo, "TipoPropriedadeVeiculo", v.TipoPropriedadeVeiculo == 1 ? "Terceiros" : "Proprio");
  Campo(veiculo, "TipoRodado", Nome(kTipoRodado, v.TipoRodado));
  Campo(veiculo, "TipoVeiculo", v.TipoVeiculo == 1 ? "Reboque" : "Tracao");
  Campo(veiculo, "UF", v.UF);
}

// The products carry no "a:" prefix because ReescreveRequisicao puts the order namespace on each
// Produto tag, and the unprefixed members inherit it. That rewrite looks for the bare opening tag,
// so Produto must keep having no attributes and at least one child; the fixed Altura guarantees
// the child, since an empty element would be written self-closed and not be found.
void EscreveProdutos(pugi::xml_node no, const std::vector<Produto>& produtos) {
  pugi::xml_node lista = Objeto(no, "Produtos");
  for (const Produto& p : produtos) {
    // The platform reads the product in its order namespace (set by the request rewrite).
    pugi::xml_node produto = lista.append_child("Produto");
    const auto membro = [&](const char* nome, const std::string& valor) {
      if (!valor.empty()) produto.append_child(nome).text().set(valor.c_str());
    };
    membro("Altura", "0");
    membro("CodigoGrupoProduto", p.CodigoGrupoProduto);
    membro("CodigoProduto", p.CodigoProduto);
    membro("DescricaoGrupoProduto", p.DescricaoGrupoProduto);
    membro("DescricaoProduto", p.DescricaoProduto);
    membro("Largura", "0");
    membro("MetroCubito", "0");
    membro("PesoLiquidoUnitario", p.PesoLiquidoUnitario);
    membro("PesoUnitario", p.PesoUnitario);
    // Written empty on purpose of structure, not through membro, which would drop it. The rewrite
    // does not touch it, because its search text includes the closing bracket right after the name
    // Produto.
    produto.append_child("ProdutoLotes");
    membro("Quantidade", p.Quantidade);
    membro("UnidadeMedida", p.UnidadeMedida);
    membro("ValorUnitario", p.ValorUnitario);
  }
}

// A part of the load whose building fails names itself.
template <class F>
void Parte(const char* parte, F escreve) {
  // The step runs inside the try so that its error text is kept and wrapped with the name of the
  // part. A failure in the recipient reads "Erro na geração do Destinatário. (", then the original
  // message on its own line, then ")".
  try {
    escreve();
  } catch (const std::exception& e) {
    throw Exception(std::string("Erro na geração do ") + parte + ". (\r\n" + e.what() + ")");
  }
}

// Builds the parameter of AdicionarCarga as an XML fragment without a declaration, because
// Envelope embeds it in a larger document. Elements with the "a:" prefix belong to the namespace
// declared on the root here; those without it take the namespace of the operation element unless
// the rewrite gives them one.
std::string CorpoCarga(const Carga& c) {
  // Checked before anything is built, since the carrier part further down dereferences this
  // optional value without another test.
  if (!c.Transportadora) throw Exception("Transportadora não informada ou não localizada.");
  pugi::xml_document doc;
  pugi::xml_node carga = doc.append_child("cargaIntegracao");
  carga.append_attribute("xmlns:a") = (std::string(kContrato) + kCarga).c_str();
  Parte("Destinatário", [&] { EscrevePessoa(carga, "Destinatario", c.Destinatario); });
  Logico(carga, "FecharCargaAutomaticamente", c.FecharCargaAutomaticamente);
  Campo(Objeto(carga, "Filial"), "CodigoIntegracao", c.CodigoFilial);
  // Created here to hold its place among the siblings and filled only in the vehicle part, once
  // the model is known. Without a tractor it stays empty.
  pugi::xml_node modeloCarga = Objeto(carga, "ModeloVeicular");
  if (c.TemMotorista) {
    // The platform reads the driver in its load namespace (set by the request rewrite).
    carga.append_child("Motoristas")
        .append_child("Motorista")
        .append_child("CPF")
        .text()
        .set(c.CPFMotorista.c_str());
  }
  Campo(carga, "NumeroCarga", c.NumeroCarga);
  Campo(carga, "NumeroPedidoEmbarcador", c.NumeroPedidoEmbarcador);
  Campo(carga, "OrdemEntrega", c.OrdemEntrega);
  Campo(carga, "Distancia", c.Distancia);
  Campo(carga, "PesoBruto", c.PesoBruto);
  Campo(carga, "PesoLiquido", c.PesoLiquido);
  EscreveProdutos(carga, c.Produtos);
  Parte("Remetente", [&] { EscrevePessoa(carga, "Remetente", c.Remetente); });
  pugi::xml_node tipoCarga = Objeto(carga, "TipoCargaEmbarcador");
  Campo(tipoCarga, "CodigoIntegracao", c.TipoCarga);
  Campo(tipoCarga, "Descricao", c.DescricaoTipoCarga);
  pugi::xml_node tipoOperacao = Objeto(carga, "TipoOperacao");
  Campo(tipoOperacao, "CodigoIntegracao", c.TipoOperacao);
  Campo(tipoOperacao, "Descricao", c.DescricaoTipoOperacao);
  Campo(carga, "TipoPagamento", "Pago");
  Campo(carga, "TipoTomador", "Remetente");
  Parte("Transportadora", [&] {
    const Transportadora& t = *c.Transportadora;
    pugi::xml_node empresa = Objeto(carga, "TransportadoraEmitente");
    Campo(empresa, "CNPJ", t.CNPJ);
    EscreveEndereco(empresa, t.Endereco);
    Logico(empresa, "LiberacaoParaPagamentoAutomatico", t.LiberacaoParaPagamentoAutomatico);
    Campo(empresa, "NomeFantasia", t.NomeFantasia);
    Campo(empresa, "RNTRC", t.RNTRC);
    Campo(empresa, "RazaoSocial", t.RazaoSocial);
  });
  // Splits the vehicles by Ordem: 1 is the tractor, anything else a trailer in list order. With
  // orders 1, 2 and 3, the first is written as Veiculo, the other two go under Reboques, and the
  // model of the third is used for both the tractor and the load. If several had order 1, the last
  // one would be taken.
  Parte("Veiculo", [&] {
    const Veiculo* tracao = nullptr;
    std::vector<Veiculo> reboques;
    for (const Veiculo& v : c.Veiculos) {
      if (v.Ordem == 1)
        tracao = &v;
      else
        reboques.push_back(v);
    }
    // A load without a tractor is sent with no vehicle at all, and its trailers are left out too.
    if (!tracao) return;
    // With trailers the vehicle carries the model of the last one.
    const ModeloVeicular modelo = reboques.empty() ? tracao->Modelo : reboques.back().Modelo;
    EscreveVeiculo(carga, "Veiculo", *tracao, modelo, &reboques);
    Campo(modeloCarga, "CodigoIntegracao", modelo.CodigoIntegracao);
  });
  std::ostringstream saida;
  doc.save(saida, "", pugi::format_raw | pugi::format_no_declaration);
  return saida.str();
}

// Wraps the parameters in a SOAP 1.2 envelope with the token in the header. The default namespace
// set on the operation element is what gives the unprefixed parameters theirs, so the fragments
// passed in corpo do not have to declare it.
std::string Envelope(const char* operacao, const std::string& token, const std::string& corpo) {
  pugi::xml_document doc;
  pugi::xml_node env = doc.append_child("SOAP-ENV:Envelope");
  env.append_attribute("xmlns:SOAP-ENV") = "http://www.w3.org/2003/05/soap-envelope";
  env.append_child("SOAP-ENV:Header").append_child("SOAP-ENV:Token").text().set(token.c_str());
  pugi::xml_node op = env.append_child("SOAP-ENV:Body").append_child(operacao);
  op.append_attribute("xmlns") = kServico;
  pugi::xml_document parametros;
  // An operation can have several parameters side by side, so they are parsed under a temporary
  // parent and its children are copied one by one. The parent itself is not sent.
  parametros.load_string(("<p>" + corpo + "</p>").c_str());
  for (pugi::xml_node p : parametros.first_child().children()) op.append_copy(p);
  std::ostringstream saida;
  // Without the no-declaration flag pugixml writes the XML declaration first, which is wanted here
  // and suppressed in the embedded fragments.
  doc.save(saida, "", pugi::format_raw);
  return saida.str();
}

// Goes through pugixml rather than plain concatenation so that special characters in the value,
// such as an ampersand in a cancellation reason, are escaped. Several results can be joined end to
// end to make a parameter list.
std::string Parametro(const char* nome, const std::string& valor) {
  pugi::xml_document doc;
  doc.append_child(nome).text().set(valor.c_str());
  std::ostringstream saida;
  doc.save(saida, "", pugi::format_raw | pugi::format_no_declaration);
  return saida.str();
}

// The protocol is an object of the load contract here, so it needs its own "a" prefix. Other
// operations take the same number as a plain parameter through Parametro.
std::string ProtocoloCarga(const std::string& protocolo) {
  return std::string("<protocolo xmlns:a=\"") + kContrato + kCarga +
         "\"><a:protocoloIntegracaoCarga>" + protocolo +
         "</a:protocoloIntegracaoCarga></protocolo>";
}

// The NF-e file as the platform reads it: its characters as UTF-16LE code units, no BOM.
std::string Utf16(const std::string& arquivo) {
  std::string bytes;
  const auto unidade = [&](char32_t u) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>((u >> 8) & 0xFF);
  };
  // Works on code points, not on UTF-8 bytes, so that one character gives one or two complete
  // units. The letters "NF" become the bytes 4E 00 46 00.
  for (char32_t c : Utf8ToU32(arquivo)) {
    if (c < 0x10000) {
      unidade(c);
    } else {
      // Characters beyond the first 65536 need a surrogate pair. For U+1F600 the offset is F600:
      // its upper bits give D83D and its lower ten bits DE00, written as the bytes 3D D8 00 DE.
      unidade(0xD800 + ((c - 0x10000) >> 10));
      unidade(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

// Reads the CT-e and the MDF-e lists alike. The two differ in the name of the situation element,
// passed in situacao, and in whether the XML is read.
std::vector<Documento> LeDocumentos(pugi::xml_node objeto, const char* situacao, bool comXml) {
  std::vector<Documento> lista;
  const pugi::xml_node itens = Filho(objeto, "Itens");
  // The announced total caps the list. With a total of 2 and three items, the third is ignored; a
  // missing or non-numeric total reads as 0 and gives an empty list.
  const long total = std::atol(TextoDe(objeto, "NumeroTotalDeRegistro").c_str());
  for (pugi::xml_node item : itens.children()) {
    if (static_cast<long>(lista.size()) >= total) break;
    Documento d;
    d.Chave = TextoDe(item, "Chave");
    d.DataEmissao = TextoDe(item, "DataEmissao");
    d.Numero = TextoDe(item, "Numero");
    d.Serie = TextoDe(item, "Serie");
    d.Situacao = TextoDe(item, situacao);
    if (comXml) d.Xml = TextoDe(item, "XML");
    d.Pdf = TextoDe(item, "PDF");
    for (pugi::xml_node p : Filho(item, "ProtocolosDePedidos").children())
      d.ProtocolosDePedidos.push_back(p.text().get());
    lista.push_back(std::move(d));
  }
  return lista;
}

}  // namespace

// Decides on the service's own message code, not on the HTTP status. Code 0 passes for the NF-e
// upload and the three queries named here but not for AdicionarCarga, IntegrarNotasFiscais or the
// cancellation operations. A 500 passes for the three sending operations, and Julga then demands
// more proof for it.
bool CodigoAceito(const std::string& operacao, long codigo) {
  if (operacao == "AdicionarCarga" || operacao == "IntegrarNotasFiscais")
    return (codigo >= 200 && codigo <= 299) || codigo == 500;
  if (operacao == "EnviarArquivoXMLNFe") return (codigo >= 0 && codigo <= 299) || codigo == 500;
  if (operacao == "BuscarSituacaoCarga" || operacao == "BuscarCTesPorCarga" ||
      operacao == "BuscarMDFesPorCarga")
    return codigo >= 0 && codigo <= 299;
  return codigo >= 200 && codigo <= 299;
}

// Works on the finished text because the namespaces are placed on single tags after serialisation.
// Values cannot be mistaken for tags, since pugixml has already escaped their opening brackets.
// The searches need the exact bare tags, so adding an attribute to Token, Produto or Motorista in
// the builders would stop the rewrite from matching.
std::string ReescreveRequisicao(const std::string& xml) {
  std::string texto = SubstituiTexto(xml, "<SOAP-ENV:Token>", "<Token xmlns=\"Token\">");
  texto = SubstituiTexto(texto, "</SOAP-ENV:Token>", "</Token>");
  texto = SubstituiTexto(texto, "<Produto>",
                         std::string("<Produto xmlns=\"") + kContrato + kPedido + "\">");
  texto = SubstituiTexto(texto, "<Motorista>",
                         std::string("<Motorista xmlns=\"") + kContrato + kCarga + "\">");
  std::string linhas;
  size_t inicio = 0;
  // Gives every line a CRLF ending, including a last line that had none: "a", LF, "b" becomes "a",
  // CRLF, "b", CRLF. A text that already ends in LF gains no extra blank line, because inicio then
  // equals the size and the loop stops.
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas += linha + "\r\n";
    inicio = fim + 1;
  }
  return linhas;
}

// The address and the token are read once, so a change in INTEGRACAO_API takes effect only in a
// new Cliente. No error is raised here when the API has no row.
Cliente::Cliente(db::Connection& conn, double idApi,
                 std::function<void(const std::string&, bool)> log)
    : conn_(conn), idApi_(idApi), log_(std::move(log)) {
  auto q = conn_.Prepare(
      "SELECT TRIM(URL), TRIM(TOKEN) FROM KAPRO_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID");
  q->SetParam("ID", Variant(idApi));
  q->Execute();
  if (q->Next()) {
    url_ = q->IsNull(0) ? "" : q->AsString(0);
    token_ = q->IsNull(1) ? "" : q->AsString(1);
  }
}

// Runs one exchange and returns the service's code, message and raw answer. It raises on an
// unreadable answer, a SOAP fault or a missing result element, but not on a refusing code: judging
// that is left to the caller.
Resposta Cliente::Chama(const char* servico, const char* interfaceServico, const char* operacao,
                        const std::string& corpo) {
  // The request is stored before sending and the response and code are reset, so after a failure
  // the public fields describe this call and not the one before it.
  FXMLRequest = ReescreveRequisicao(Envelope(operacao, token_, corpo));
  FXMLResponse.clear();
  UltimoCodigo = 0;
  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = url_ + "/" + servico;
  pedido.Body = FXMLRequest;
  pedido.TimeoutMs = 60000;
  // SOAP 1.2 carries the action inside the content type instead of in a separate header. It is
  // made of the service namespace, the interface and the operation, so interfaceServico and
  // operacao must belong to the same service.
  pedido.Headers = {{"Content-Type", std::string("application/soap+xml; charset=utf-8; action=\"") +
                                         kServico + interfaceServico + "/" + operacao + "\""}};
  const net::HttpResponse resposta = net::Send(pedido);
  FXMLResponse = resposta.Body;
  pugi::xml_document doc;
  if (!doc.load_string(XmlEmUtf8(resposta.Body).c_str()))
    throw Exception("Resposta inválida do serviço Multi CTe (HTTP " +
                    std::to_string(resposta.Status) + ")");
  // The fault is looked for before the result because a fault answer has no result element and
  // would otherwise be reported as merely invalid. Text is where SOAP 1.2 puts the reason;
  // faultstring, the SOAP 1.1 name, is the fallback.
  if (pugi::xml_node falha = Busca(doc, "Fault")) {
    const std::string texto = Busca(falha, "Text").text().get();
    throw Exception(texto.empty() ? std::string(Busca(falha, "faultstring").text().get()) : texto);
  }
  const pugi::xml_node resultado = Busca(doc, (std::string(operacao) + "Result").c_str());
  if (!resultado)
    throw Exception("Resposta inválida do serviço Multi CTe (HTTP " +
                    std::to_string(resposta.Status) + ")");
  Resposta r;
  // A missing or non-numeric code becomes 0, which CodigoAceito takes as success for some
  // operations and as a refusal for others.
  r.CodigoMensagem = std::atol(TextoDe(resultado, "CodigoMensagem").c_str());
  r.Mensagem = TextoDe(resultado, "Mensagem");
  r.Xml = resposta.Body;
  UltimoCodigo = r.CodigoMensagem;
  return r;
}

// Produces the request text meant for the log. The search text repeats the tag as
// ReescreveRequisicao leaves it, so a change to the token tag has to be made in both places. With
// no token there is nothing to replace, and the request is returned as it is.
std::string Cliente::RequisicaoMascarada() const {
  return token_.empty()
             ? FXMLRequest
             : SubstituiTexto(FXMLRequest, "<Token xmlns=\"Token\">" + token_ + "</Token>",
                              "<Token xmlns=\"Token\">********</Token>");
}

// Keeps at most one open row per key and resource while calls are refused. A first refusal inserts
// a row with RESOLVE_INTEGRACAO 1, a second one updates it, and a later success updates it to 0.
// The next call finds no open row and inserts again.
void Cliente::GravaLog(const std::string& recurso, const std::string& chave,
                       const std::string& identificador, const Resposta& r, bool aceito,
                       const std::string& envio, const std::string& retorno) {
  // A failure to log, including a resource that is not registered, is only reported through log_
  // and never raised, so it cannot undo or hide the result of an exchange that has already
  // happened.
  try {
    const Variant idRecurso = conn_.SelectValue(
        "SELECT MIN(ID_INTEGRACAO_RECURSO) FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
        "ID_INTEGRACAO_API = :API AND UPPER(NOME_RECURSO) = UPPER(:NOME)",
        {Variant(idApi_), Variant(recurso)});
    if (idRecurso.IsNull())
      throw Exception("Não foi possível gerar log do recurso:" + recurso +
                      ". Verifique se está cadastrado no Console de Integração.");
    const std::string situacao = aceito ? "Integração Concluída" : "Integração Pendente";
    // The stored message pairs code and text. An accepted answer with no message of its own gives,
    // for code 200, "200 - Integração realizada com sucesso!"; a refusal keeps the message as
    // received, even when empty.
    const std::string mensagem =
        std::to_string(r.CodigoMensagem) + " - " +
        (aceito && r.Mensagem.empty() ? "Integração realizada com sucesso!" : r.Mensagem);
    const Variant resolve(aceito ? 0 : 1);
    // Oracle stores an empty string as NULL, so a single blank takes its place in both text
    // columns.
    const Variant envioTexto(envio.empty() ? " " : envio);
    const Variant retornoTexto(retorno.empty() ? " " : retorno);
    const Variant pendente = conn_.SelectValue(
        "SELECT MIN(ID_INTEGRACAO_LOG) FROM KAPRO_MAT.INTEGRACAO_LOG WHERE RESOLVE_INTEGRACAO = 1 "
        "AND CHAVE = :CHAVE AND ID_INTEGRACAO_RECURSO = :RECURSO",
        {Variant(chave), idRecurso});
    if (!pendente.IsNull()) {
      // The reused row gets a new TIMESTAMP_LOG, while DATA_CRIACAO_LOG is left alone and still
      // tells the day of the first attempt.
      conn_.ExecSQL(
          "UPDATE KAPRO_MAT.INTEGRACAO_LOG SET TIMESTAMP_LOG = SYSDATE, IDENTIFICADOR = :IDENT, "
          "SITUACAO = :SITUACAO, JSON_RETORNO = :RETORNO, MENSAGEM_RETORNO = :MENSAGEM, "
          "RESOLVE_INTEGRACAO = :RESOLVE, JSON_ENVIO = :ENVIO WHERE ID_INTEGRACAO_LOG = :ID",
          {Variant(identificador), Variant(situacao), retornoTexto, Variant(mensagem), resolve,
           envioTexto, pendente});
      return;
    }
    conn_.ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, "
        "TIMESTAMP_LOG, IDENTIFICADOR, SITUACAO, CAMPO1, JSON_RETORNO, MENSAGEM_RETORNO, "
        "RESOLVE_INTEGRACAO, ID_RESOLVE_INTEGRACAO, JSON_ENVIO, CHAVE, DATA_CRIACAO_LOG) VALUES "
        "(KAPRO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL, :RECURSO, SYSDATE, :IDENT, :SITUACAO, NULL, "
        ":RETORNO, :MENSAGEM, :RESOLVE, NULL, :ENVIO, :CHAVE, TRUNC(SYSDATE))",
        {idRecurso, Variant(identificador), Variant(situacao), retornoTexto, Variant(mensagem),
         resolve, envioTexto, Variant(chave)});
  } catch (const std::exception& e) {
    log_(" ", false);
    log_("Erro na Geração do Log. (\r\n" + std::string(e.what()) + "\r\n)", true);
  }
}

// Turns the answer's code into either a normal return or an exception, logging in both cases.
// aceito and recusado are the identifiers of the log row for each outcome. comObjeto matters only
// for code 500, so operations for which CodigoAceito rejects 500 do not need it.
void Cliente::Julga(const char* operacao, const Resposta& r, const std::string& chave,
                    const std::string& aceito, const std::string& recusado, bool limpaRetorno,
                    bool comObjeto) {
  // A 500 stands for "already there" only when the answer carries what a success returns.
  const bool valido =
      CodigoAceito(operacao, r.CodigoMensagem) && (r.CodigoMensagem != 500 || comObjeto);
  if (!valido) {
    // The row is written before raising, since the exception leaves the operation and the caller
    // no longer has the answer.
    GravaLog(operacao, chave, recusado, r, false, RequisicaoMascarada(), FXMLResponse);
    throw Exception("Código Retorno: " + std::to_string(r.CodigoMensagem) +
                    " Mensagem: " + r.Mensagem);
  }
  // With limpaRetorno an accepted answer is logged without its text, which the CT-e and MDF-e
  // queries use because theirs carries whole documents. A refused answer is always kept for
  // diagnosis.
  GravaLog(operacao, chave, aceito, r, true, RequisicaoMascarada(),
           limpaRetorno ? "" : FXMLResponse);
}

// Sends the load for one invoice and logs under idNotaFiscal. The protocols are read before
// judging because both the log identifier and the test of a 500 depend on them: the 500 counts as
// success only when the load and the order protocol are both present.
Protocolos Cliente::AdicionarCarga(const Carga& carga, const std::string& idNotaFiscal,
                                   const std::string& romaneio, const std::string& numeroNota) {
  const Resposta r = Chama("Cargas.svc", "ICargas", "AdicionarCarga", CorpoCarga(carga));
  pugi::xml_document doc;
  doc.load_string(r.Xml.c_str());
  const pugi::xml_node objeto = Filho(Busca(doc, "AdicionarCargaResult"), "Objeto");
  Protocolos p{TextoDe(objeto, "protocoloIntegracaoCarga"),
               TextoDe(objeto, "protocoloIntegracaoPedido")};
  const std::string base =
      "Adicionar Cargar: Romaneio(" + romaneio + ") Nota Fiscal (" + numeroNota;
  Julga("AdicionarCarga", r, idNotaFiscal, base + ") Protocolo Integracao (" + p.Pedido + ")",
        base + ") )", false, !p.Carga.empty() && !p.Pedido.empty());
  return p;
}

// The one query that skips Julga: it writes no log row, and a refusing code gives an empty string
// instead of an exception. Faults and unreadable answers still raise from Chama. Only the first
// entry of the result is read.
std::string Cliente::BuscarSituacaoCarga(const std::string& protocoloCarga) {
  const Resposta r =
      Chama("Cargas.svc", "ICargas", "BuscarSituacaoCarga", ProtocoloCarga(protocoloCarga));
  if (!CodigoAceito("BuscarSituacaoCarga", r.CodigoMensagem)) return "";
  pugi::xml_document doc;
  doc.load_string(r.Xml.c_str());
  const pugi::xml_node objeto = Filho(Busca(doc, "BuscarSituacaoCargaResult"), "Objeto");
  return TextoDe(objeto.first_child(), "SituacaoCarga");
}

// Returning normally means the request was accepted, not that the load is cancelled. The outcome
// comes later from ConsultarDetalhesCancelamentoDaCarga.
void Cliente::SolicitarCancelamentoDaCarga(const std::string& protocoloCarga,
                                           const std::string& motivo, const std::string& usuario,
                                           const std::string& romaneio) {
  const Resposta r = Chama("Cargas.svc", "ICargas", "SolicitarCancelamentoDaCarga",
                           Parametro("protocoloIntegracaoCarga", protocoloCarga) +
                               Parametro("motivoDoCancelamento", motivo) +
                               Parametro("usuarioERPSolicitouCancelamento", usuario));
  const std::string ident = "SolicitarCancelamentoDaCarga: Romaneio(" + romaneio +
                            ") Protocolo Integracao (" + protocoloCarga + ")";
  Julga("SolicitarCancelamentoDaCarga", r, romaneio, ident, ident);
}

Cancelamento Cliente::ConsultarDetalhesCancelamentoDaCarga(const std::string& protocoloCarga,
                                                           const std::string& romaneio) {
  const Resposta r = Chama("Cargas.svc", "ICargas", "ConsultarDetalhesCancelamentoDaCarga",
                           Parametro("protocoloIntegracaoCarga", protocoloCarga));
  const std::string ident = "ConsultarDetalhesCancelamentoDaCarga: Romaneio(" + romaneio +
                            ") Protocolo Integracao (" + protocoloCarga + ")";
  Julga("ConsultarDetalhesCancelamentoDaCarga", r, romaneio, ident, ident);
  pugi::xml_document doc;
  doc.load_string(r.Xml.c_str());
  const pugi::xml_node o =
      Filho(Busca(doc, "ConsultarDetalhesCancelamentoDaCargaResult"), "Objeto");
  // The braces fill Cancelamento by position, so this order has to follow the order of its fields.
  return {TextoDe(o, "DataCancelamento"), TextoDe(o, "MotivoCancelamento"),
          TextoDe(o, "MotivoRejeicaoCancelamento"), TextoDe(o, "SituacaoCancelamento"),
          TextoDe(o, "UsuarioERP")};
}

std::string Cliente::EnviarArquivoXMLNFe(const std::string& arquivoNfe,
                                         const std::string& idNotaFiscal,
                                         const std::string& romaneio,
                                         const std::string& numeroNota) {
  // The file is turned into UTF-16LE bytes first and only then into Base64: the text "NF" is sent
  // as TgBGAA==, not as the Base64 of its two UTF-8 bytes.
  const Resposta r = Chama("NFe.svc", "INFe", "EnviarArquivoXMLNFe",
                           Parametro("arquivo", CodificaBase64Bytes(Utf16(arquivoNfe))));
  pugi::xml_document doc;
  doc.load_string(r.Xml.c_str());
  const std::string token = TextoDe(Busca(doc, "EnviarArquivoXMLNFeResult"), "Objeto");
  // A 500 with a token: the platform holds the file already; nothing is logged.
  if (r.CodigoMensagem == 500 && !token.empty()) return token;
  const std::string ident =
      "EnviarArquivoXMLNFe: Romaneio(" + romaneio + ") Nota Fiscal(" + numeroNota + ")";
  // A 500 that gets this far has no token, since the case with one has already returned, so it
  // ends as a refusal.
  Julga("EnviarArquivoXMLNFe", r, idNotaFiscal, ident, ident, false, !token.empty());
  return token;
}

// Links the uploaded NF-e, named by its token, to the order within the load. It therefore needs
// the results of both AdicionarCarga and EnviarArquivoXMLNFe, and logs under the order number.
void Cliente::IntegrarNotasFiscais(const Protocolos& protocolos, const std::string& tokenNfe,
                                   const std::string& pedido, const std::string& romaneio) {
  // Two parameters stand side by side, and each declares the "a" prefix itself because neither is
  // inside the other.
  const std::string corpo =
      std::string("<protocolo xmlns:a=\"") + kContrato + kCarga +
      "\"><a:protocoloIntegracaoCarga>" + protocolos.Carga +
      "</a:protocoloIntegracaoCarga><a:protocoloIntegracaoPedido>" + protocolos.Pedido +
      "</a:protocoloIntegracaoPedido></protocolo><TokensXMLNotasFiscais xmlns:a=\"" + kContrato +
      kCarga + "\"><a:TokenNF><a:TipoNotaFiscalIntegrada>Faturamento</a:TipoNotaFiscalIntegrada>" +
      "<a:Token>" + tokenNfe + "</a:Token></a:TokenNF></TokensXMLNotasFiscais>";
  const Resposta r = Chama("NFe.svc", "INFe", "IntegrarNotasFiscais", corpo);
  pugi::xml_document doc;
  doc.load_string(r.Xml.c_str());
  const std::string integrado = TextoDe(Busca(doc, "IntegrarNotasFiscaisResult"), "Objeto");
  const std::string ident = "IntegrarNotasFiscais: Romaneio(" + romaneio + ") Pedido(" + pedido +
                            ") Protocolo Integracao (" + protocolos.Pedido + ")";
  // For a 500 the proof of success is the text "true" in the result object, where the other two
  // sending operations look for protocols or a token.
  Julga("IntegrarNotasFiscais", r, pedido, ident, ident, false, integrado == "true");
}

// Asks for one page starting at record 0, so at most limite documents are requested. Julga runs
// before the list is read, so a refusal raises and is not mistaken for a load without documents.
std::vector<Documento> Cliente::BuscarCTesPorCarga(const std::string& protocoloCarga, int limite,
                                                   const std::string& romaneio) {
  const Resposta r =
      Chama("CTe.svc", "ICTe", "BuscarCTesPorCarga",
            Parametro("protocoloIntegracaoCarga", protocoloCarga) +
                Parametro("tipoDocumentoRetorno", "Todos") + Parametro("inicio", "0") +
                Parametro("limite", std::to_string(limite)));
  const std::string ident = "BuscarCTesPorCarga: Romaneio(" + romaneio +
                            ") Protocolo Integracao (" + protocoloCarga + ")";
  Julga("BuscarCTesPorCarga", r, romaneio, ident, ident, true);
  pugi::xml_document doc;
  doc.load_string(r.Xml.c_str());
  return LeDocumentos(Filho(Busca(doc, "BuscarCTesPorCargaResult"), "Objeto"), "SituacaoCTeSefaz",
                      true);
}

// Works like the CT-e query but asks for the PDF only, so Xml stays empty in the returned
// documents. The situation comes from a differently named element, StatusMDFe.
std::vector<Documento> Cliente::BuscarMDFesPorCarga(const std::string& protocoloCarga, int limite,
                                                    const std::string& romaneio) {
  const Resposta r = Chama("MDFe.svc", "IMDFe", "BuscarMDFesPorCarga",
                           Parametro("protocoloIntegracaoCarga", protocoloCarga) +
                               Parametro("tipoDocumentoRetorno", "PDF") + Parametro("inicio", "0") +
                               Parametro("limite", std::to_string(limite)));
  const std::string ident = "BuscarMDFesPorCarga: Romaneio(" + romaneio +
                            ") Protocolo Integracao (" + protocoloCarga + ")";
  Julga("BuscarMDFesPorCarga", r, romaneio, ident, ident, true);
  pugi::xml_document doc;
  doc.load_string(r.Xml.c_str());
  return LeDocumentos(Filho(Busca(doc, "BuscarMDFesPorCargaResult"), "Objeto"), "StatusMDFe",
                      false);
}

namespace {

using Tabela = std::initializer_list<std::pair<const char*, const char*>>;

// Compares exactly, with upper and lower case distinct, and returns the first match or padrao. The
// table is a temporary initializer list that lives only during the call, so it must not be kept.
std::string Procura(Tabela tabela, const std::string& chave, const char* padrao = "") {
  for (const auto& [de, para] : tabela)
    if (chave == de) return para;
  return padrao;
}

}  // namespace

// Reduces the service's CT-e situations to the letter kept in CTE_SITUACAO. The two annulled names
// part ways: AnuladoGerencialmente counts as C, Anulado as R. An unlisted name gives an empty
// string, which GravaCTes then stores over the earlier letter.
std::string SituacaoCTe(const std::string& situacao) {
  return Procura({{"Autorizada", "A"},
                  {"Cancelada", "C"},
                  {"Inutilizada", "C"},
                  {"AnuladoGerencialmente", "C"},
                  {"Denegada", "G"},
                  {"Rejeitada", "R"},
                  {"Anulado", "R"},
                  {"Pendente", "P"},
                  {"EmCancelamento", "P"},
                  {"EmInutilizacao", "P"},
                  {"AguardandoAssinatura", "P"},
                  {"AguardandoAssinaturaCancelamento", "P"},
                  {"AguardandoAssinaturaInutilizacao", "P"},
                  {"AguardandoEmissaoEmail", "P"},
                  {"AguardandoNFSe", "P"},
                  {"ContingenciaFSDA", "P"},
                  {"Enviada", "T"},
                  {"EmDigitacao", "I"}},
                 situacao);
}

// Encerrado shares the letter A with Autorizado, so a closed MDF-e cannot be told from an
// authorised one by the stored letter. Rejeicao goes to D, the same letter as a document still
// being typed.
std::string SituacaoMDFe(const std::string& status) {
  return Procura({{"Todos", "P"},
                  {"Pendente", "P"},
                  {"Enviado", "P"},
                  {"EmEncerramento", "P"},
                  {"EmCancelamento", "P"},
                  {"EmitidoContingencia", "P"},
                  {"AguardandoCompraValePedagio", "P"},
                  {"EventoInclusaoMotoristaEnviado", "P"},
                  {"EmDigitacao", "D"},
                  {"Rejeicao", "D"},
                  {"Autorizado", "A"},
                  {"Encerrado", "A"},
                  {"Cancelado", "C"}},
                 status);
}

// Covers letters that SituacaoCTe does not produce, such as D and V. An unknown or empty letter
// has no description here.
std::string DescricaoSituacaoCTe(const std::string& letra) {
  return Procura({{"A", "Autorizada"},
                  {"C", "Cancelada"},
                  {"G", "Denegada"},
                  {"D", "Digitação"},
                  {"P", "Processamento"},
                  {"R", "Rejeitada"},
                  {"T", "Transmitida"},
                  {"V", "Validada"},
                  {"I", "Incompleta"}},
                 letra);
}

// Unlike the CT-e version, an unknown or empty letter reads "Não Emitido", which covers a load
// that has no MDF-e yet.
std::string DescricaoSituacaoMDFe(const std::string& letra) {
  return Procura({{"D", "Digitação"},
                  {"A", "Autorizada"},
                  {"G", "Denegada"},
                  {"C", "Cancelada"},
                  {"E", "Encerrada"},
                  {"P", "Processamento"}},
                 letra, "Não Emitido");
}

std::string DescricaoSituacaoCarga(const std::string& situacao) {
  // No situation at all is read as not yet sent, apart from a name missing in the table, which
  // gives an empty description.
  if (situacao.empty()) return "Aguardando Envio";
  return Procura({{"NaLogistica", "Na Logística"},
                  {"Nova", "Nova"},
                  {"CalculoFrete", "Cálculo de Frete"},
                  {"AgTransportador", "Aguardando Transportador"},
                  {"AgNFe", "Aguardando NFe"},
                  {"PendeciaDocumentos", "Pendência de Documentos"},
                  {"AgImpressaoDocumentos", "Aguardando Impressão dos Documentos"},
                  {"ProntoTransporte", "Pronto para Transporte"},
                  {"EmTransporte", "Em Transporte"},
                  {"LiberadoPagamento", "Liberado para Pagamento"},
                  {"Encerrada", "Encerrada"},
                  {"Cancelada", "Cancelada"},
                  {"AgIntegracao", "Aguardando Integração"},
                  {"EmTransbordo", "Em Transbordo"},
                  {"Anulada", "Anulada"},
                  {"Todas", "Todas"},
                  {"PermiteCTeManual", "Permite CTe Manual"}},
                 situacao);
}

// Matches on the order protocol, so an item that was never accepted by the service has no row to
// receive the message. An empty message writes null and so clears an earlier error.
void GravaLogErroMultiCTE(db::Connection& conn, const std::string& protocoloIntegracao,
                          const std::string& mensagem) {
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_LOG_ERROS = :M WHERE PROTOCOLO_INTEGRACAO = :P",
      {mensagem.empty() ? Variant() : Variant(mensagem), Variant(protocoloIntegracao)});
}

// Checks the company's setup and returns it. The tests run in the order API, branch code, token,
// and the first one that fails is the only one reported.
DadosAPI ValidaConfiguracaoAPI(db::Connection& conn, double codigoEmpresa, const Progresso& log) {
  log("Iniciando Validação das configurações da API.", Cor::Preto);
  // The left join keeps the parameter row when its API id matches no API. The id is then still
  // read as set, but the token comes back empty and the last test stops the process.
  auto q = conn.Prepare(
      "SELECT P.CODIGO_FILIAL_INTEG_MULTI_CTE, P.ID_INTEGRACAO_API_MULTI_CTE, A.NOME, A.URL, "
      "A.TOKEN FROM KAPRO_VEN.PARAMETROS P LEFT JOIN KAPRO_MAT.INTEGRACAO_API A ON "
      "A.ID_INTEGRACAO_API = P.ID_INTEGRACAO_API_MULTI_CTE WHERE P.CODIGO_EMPRESA = :E");
  q->SetParam("E", Variant(codigoEmpresa));
  q->Execute();
  DadosAPI d;
  if (q->Next()) {
    d.CodigoFilial = q->Value(0).IsNull() ? 0 : q->Value(0).AsFloat();
    d.IdApi = q->Value(1).IsNull() ? 0 : q->Value(1).AsFloat();
    d.Nome = q->Value(2).AsString();
    d.Url = q->Value(3).AsString();
    d.Token = q->Value(4).AsString();
  }
  if (d.IdApi <= 0)
    throw Exception("Processo abortado! É necessário configurar a API de Integração Multi CTe.");
  if (d.CodigoFilial <= 0)
    throw Exception(
        "Processo abortado! É necessário configurar o Código Filial da Integração Multi CTe.");
  if (d.Token.empty())
    throw Exception(
        "Processo abortado! É necessário configurar o Token de Integração Multi CTe na API " +
        d.Nome + ".");
  log("Validação das configurações da API concluído.", Cor::Verde);
  return d;
}

void ValidaSituacaoNFe(const std::vector<SituacaoNota>& notas, const Progresso& log) {
  log("Realizando validação da situação das NFe(s).", Cor::Preto);
  for (const SituacaoNota& n : notas)
    if (n.Situacao == "P" || n.Situacao == "V" || n.Situacao == "I" || n.Situacao == "D")
      throw Exception("Existe(m) Nota(s) com a situação \"" + n.Descricao +
                      "\". Para o envio do Multi CTe todas as notas deverão estar com a situação "
                      "\"Autorizada\".");
  log("Validação da situação das NFe(s) concluída.", Cor::Verde);
}

// Counts characters, not bytes, so accented text is not favoured: "não" counts as 3 although it
// takes 4 bytes in UTF-8. Blanks count as well, and exactly 20 is enough.
bool MotivoCancelamentoValido(const std::string& motivo) {
  return Utf8Length(motivo) >= 20;
}

namespace {

// The load list's platform-load row that is not cancelled, null when there is none.
Variant CargaViva(db::Connection& conn, double romaneio) {
  // The COALESCE is needed because comparing NULL with 'C' is never true in SQL; without it, a
  // load that was never up for cancellation would not be found.
  return conn.SelectValue(
      "SELECT ID_ROMANEIO_MULTICTE FROM KAPRO_VEN.ROMANEIO_MULTICTE WHERE SEQUENCIAL_ROMANEIO = :R "
      "AND COALESCE(SITUACAO_CANCELAMENTO, ' ') <> 'C'",
      {Variant(romaneio)});
}

// Edits the live platform-load row's column, or inserts the row with it.
void GravaNaCarga(db::Connection& conn, double romaneio, const char* coluna,
                  const std::string& valor) {
  // Once a load is cancelled its row no longer counts as live, so the next write for the same load
  // list starts a new row and the cancelled one stays as history. The column name is joined into
  // the SQL text, so it must be a fixed name from the code; only the value is bound.
  const Variant id = CargaViva(conn, romaneio);
  if (!id.IsNull()) {
    conn.ExecSQL(std::string("UPDATE KAPRO_VEN.ROMANEIO_MULTICTE SET ") + coluna +
                     " = :V WHERE ID_ROMANEIO_MULTICTE = :I",
                 {Variant(valor), id});
    return;
  }
  conn.ExecSQL(std::string("INSERT INTO KAPRO_VEN.ROMANEIO_MULTICTE (ID_ROMANEIO_MULTICTE, "
                           "SEQUENCIAL_ROMANEIO, ") +
                   coluna + ") VALUES (:I, :R, :V)",
               {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_ROMANEIO_MULTICTE")),
                Variant(romaneio), Variant(valor)});
}

// The order's item of the load list that is not on a cancelled load, null when there is none.
Variant ItemVivo(db::Connection& conn, double romaneio, double pedido) {
  // An item is tied to its load by the load protocol, so cancelling one load retires only the
  // items sent with it. An item without a load protocol still counts as live, because the
  // comparison with NULL finds no cancelled load.
  return conn.SelectValue(
      "SELECT I.ID_ITEM_MULTICTE FROM KAPRO_VEN.ITEM_MULTICTE I WHERE I.SEQUENCIAL_ROMANEIO = :R "
      "AND I.SEQUENCIAL_PEDIDO = :P AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ROMANEIO_MULTICTE C "
      "WHERE C.SEQUENCIAL_ROMANEIO = I.SEQUENCIAL_ROMANEIO AND C.SITUACAO_CANCELAMENTO = 'C' AND "
      "C.PROTOCOLO_INTEGRACAO = I.PROTOCOLO_INTEGRACAO_CARGA)",
      {Variant(romaneio), Variant(pedido)});
}

}  // namespace

// Records the protocols of an accepted load. Sending an order again reuses its live item and sets
// INTEGRADO back to 0, so MarcaIntegrado has to run after this for the new protocols. If the
// earlier load was cancelled, a new item is inserted.
void GravaItemEnviado(db::Connection& conn, double romaneio, double pedido,
                      const Protocolos& protocolos) {
  const Variant id = ItemVivo(conn, romaneio, pedido);
  if (!id.IsNull()) {
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_MULTICTE SET INTEGRADO = 0, PROTOCOLO_INTEGRACAO = :P, "
        "PROTOCOLO_INTEGRACAO_CARGA = :C WHERE ID_ITEM_MULTICTE = :I",
        {Variant(protocolos.Pedido), Variant(protocolos.Carga), id});
    return;
  }
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, SEQUENCIAL_ROMANEIO, "
      "SEQUENCIAL_PEDIDO, INTEGRADO, PROTOCOLO_INTEGRACAO, PROTOCOLO_INTEGRACAO_CARGA) VALUES (:I, "
      ":R, :O, 0, :P, :C)",
      {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_ITEM_MULTICTE")), Variant(romaneio),
       Variant(pedido), Variant(protocolos.Pedido), Variant(protocolos.Carga)});
}

void GravaProtocoloCarga(db::Connection& conn, double romaneio, const std::string& protocoloCarga) {
  GravaNaCarga(conn, romaneio, "PROTOCOLO_INTEGRACAO", protocoloCarga);
}

void GravaSituacaoCarga(db::Connection& conn, double romaneio, const std::string& situacao) {
  GravaNaCarga(conn, romaneio, "SITUACAO_CARGA_MULTICTE", situacao);
}

// The letter E leaves the row live, which lets GravaCancelamento find it later and record the
// outcome.
void GravaCancelamentoSolicitado(db::Connection& conn, double romaneio) {
  GravaNaCarga(conn, romaneio, "SITUACAO_CANCELAMENTO", "E");
}

// Stores what the service reported about a cancellation. Writing C retires the row for every later
// lookup of a live load, while E and R leave it live, so a rejected request can be followed by
// another.
void GravaCancelamento(db::Connection& conn, double romaneio, const Cancelamento& c) {
  const Variant id = CargaViva(conn, romaneio);
  if (id.IsNull()) return;
  const std::string situacao = Procura({{"Cancelada", "C"},
                                        {"EmCancelamento", "E"},
                                        {"AguardandoAprovacao", "E"},
                                        {"CancelamentoRejeitado", "R"}},
                                       c.SituacaoCancelamento);
  const Variant data =
      c.DataCancelamento.empty() ? Variant::Null() : Variant(StrToDateTime(c.DataCancelamento));
  // These three values are bound by position, in the order of the placeholders in kDetalhes.
  // Whatever is appended below must follow the rest of each statement, with the row id last.
  const std::vector<Variant> detalhes{data, Variant(c.UsuarioERP), Variant(c.MotivoCancelamento)};
  const char* const kDetalhes =
      "UPDATE KAPRO_VEN.ROMANEIO_MULTICTE SET DATA_CANCELAMENTO = :D, USUARIO_CANCELAMENTO = :U, "
      "MOTIVO_CANCELAMENTO = :M";
  if (situacao.empty()) {  // a situation the platform did not name keeps the stored one
    std::vector<Variant> p = detalhes;
    p.push_back(id);
    conn.ExecSQL(std::string(kDetalhes) + " WHERE ID_ROMANEIO_MULTICTE = :I", p);
    return;
  }
  std::vector<Variant> p = detalhes;
  p.push_back(Variant(situacao));
  // The rejection reason is kept only for R. Any other known situation writes null, which removes
  // the reason left by an earlier rejection.
  p.push_back(situacao == "R" ? Variant(c.MotivoRejeicaoCancelamento) : Variant::Null());
  p.push_back(id);
  conn.ExecSQL(std::string(kDetalhes) +
                   ", SITUACAO_CANCELAMENTO = :S, MOTIVO_REJEICAO_CANCELAMENTO = :R WHERE "
                   "ID_ROMANEIO_MULTICTE = :I",
               p);
}

// Needs the item GravaItemEnviado created. If no live item exists the id is null, the condition
// matches no row, and the token is not stored and no error is raised.
void GravaTokenNF(db::Connection& conn, double romaneio, double pedido, const std::string& token) {
  conn.ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET TOKEN_NF = :T WHERE ID_ITEM_MULTICTE = :I",
               {Variant(token), ItemVivo(conn, romaneio, pedido)});
}

// Finds the item in the same way as GravaTokenNF, so it too changes nothing when the order has no
// live item.
void MarcaIntegrado(db::Connection& conn, double romaneio, double pedido) {
  conn.ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET INTEGRADO = 1 WHERE ID_ITEM_MULTICTE = :I",
               {ItemVivo(conn, romaneio, pedido)});
}

namespace {

// The issue day of a document ("dd/mm/yyyy hh:mm:ss"); null when the platform sent none.
Variant DiaEmissao(const std::string& data) {
  return data.empty() ? Variant::Null() : Variant(DateOf(StrToDateTime(data)));
}

// The service sends the PDF as Base64 text; it is decoded here so that the column holds the file's
// own bytes. A document without one stores null, which also replaces a PDF saved earlier.
Variant Pdf(const std::string& base64) {
  return base64.empty() ? Variant::Null() : Variant(DecodificaBase64(base64));
}

// The empty case is handled first because an empty text is not a number that could be converted.
Variant Numero(const std::string& numero) {
  return numero.empty() ? Variant::Null() : Variant(StrToFloat(numero));
}

}  // namespace

// Matches each CT-e to its item through the first order protocol it lists. A later run overwrites
// every CT-e column, so repeating the query refreshes situation, XML and PDF.
void GravaCTes(db::Connection& conn, const std::vector<Documento>& ctes) {
  for (const Documento& d : ctes) {
    // Without an order protocol there is no item to update, and front() on an empty list would be
    // undefined behaviour.
    if (d.ProtocolosDePedidos.empty()) continue;
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_NUMERO = :N, CTE_SERIE = :S, CTE_CHAVE_ACESSO = "
        ":C, CTE_DATA_EMISSAO = :D, CTE_SITUACAO = :T, CTE_XML = :X, CTE_PDF = :F WHERE "
        "PROTOCOLO_INTEGRACAO = :P",
        {Numero(d.Numero), Variant(d.Serie), Variant(d.Chave), DiaEmissao(d.DataEmissao),
         Variant(SituacaoCTe(d.Situacao)), Variant(d.Xml), Pdf(d.Pdf),
         Variant(d.ProtocolosDePedidos.front())});
  }
}

// The MDF-e belongs to the whole load, so every document in the list writes to the row of the same
// load protocol. With several, the values of the last one remain.
void GravaMDFes(db::Connection& conn, const std::string& protocoloCarga,
                const std::vector<Documento>& mdfes) {
  for (const Documento& d : mdfes)
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO_MULTICTE SET MDFE_NUMERO = :N, MDFE_SERIE = :S, "
        "MDFE_CHAVE_ACESSO = :C, MDFE_DATA_EMISSAO = :D, MDFE_SITUACAO = :T, MDFE_PDF = :F WHERE "
        "PROTOCOLO_INTEGRACAO = :P",
        {Numero(d.Numero), Variant(d.Serie), Variant(d.Chave), DiaEmissao(d.DataEmissao),
         Variant(SituacaoMDFe(d.Situacao)), Pdf(d.Pdf), Variant(protocoloCarga)});
}

}  // namespace kapro::frete::multicte
