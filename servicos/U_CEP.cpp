#include "servicos/U_CEP.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "core/nao_converte.h"
#include "framework/app/form_registry.h"
#include "framework/app/library_database.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/menu.h"
#include "servicos/md4.h"
#include "servicos/resposta_cep.h"

namespace kapro {

namespace {

std::string SoDigitos(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// "12345678" -> "12345-678".
std::string ComHifen(const std::string& cep) {
  return cep.size() > 5 ? cep.substr(0, 5) + "-" + cep.substr(5) : cep;
}

// The value of `nome` in a libpq connection text ("host=x dbname=y").
std::string ValorConexao(const std::string& texto, const std::string& nome) {
  std::istringstream in(texto);
  std::string par;
  while (in >> par)
    if (par.rfind(nome + "=", 0) == 0) return par.substr(nome.size() + 1);
  return {};
}

std::string HostLocal() {
  char nome[256] = {};
  return gethostname(nome, sizeof nome - 1) == 0 ? std::string(nome) : std::string();
}

struct Banco {
  std::string Servidor, Nome;
};

// The database and its server as the connection names them: a server's host and database,
// or the file's name on this machine.
Banco LeBanco(db::Connection& conn) {
  Banco b;
  const std::string cliente = HostLocal();
  auto* biblioteca = dynamic_cast<LibraryDatabase*>(&conn);
  const std::string servidor = biblioteca ? biblioteca->Param("SERVER NAME") : std::string();
  if (servidor.empty()) {
    b.Servidor = cliente;
  } else if (!db::IsServerDatabase(servidor)) {
    std::string nome = servidor.substr(servidor.find_last_of("/\\") + 1);
    b.Nome = nome.substr(0, nome.find('.'));
    b.Servidor = cliente;
  } else if (servidor.find("://") != std::string::npos) {
    std::string resto = servidor.substr(servidor.find("://") + 3);
    const size_t barra = resto.find('/');
    std::string hospedeiro = resto.substr(0, barra);
    hospedeiro = hospedeiro.substr(hospedeiro.find('@') + 1);
    b.Servidor = hospedeiro.substr(0, hospedeiro.find(':'));
    if (barra != std::string::npos) b.Nome = resto.substr(barra + 1, resto.find('?') - barra - 1);
  } else {
    b.Servidor = ValorConexao(servidor, "host");
    b.Nome = ValorConexao(servidor, "dbname");
  }
  b.Nome = MaiusculasAscii(b.Nome.substr(0, 100));
  return b;
}

std::string UsuarioSistema() {
  for (const char* nome : {"USER", "USERNAME", "LOGNAME"})
    if (const char* v = std::getenv(nome); v != nullptr && *v != '\0') return v;
  return {};
}

}  // namespace

ConfiguracaoServicoCep LeConfiguracaoServicoCep() {
  return {ReadSetting("KAPRO_CEP_URL", "Endereco", "CEP"),
          ReadSetting("KAPRO_CEP_PREFIXO", "Prefixo", "CEP"),
          ReadSetting("KAPRO_CEP_SUFIXO", "Sufixo", "CEP"),
          ReadSetting("KAPRO_CEP_CHAMADOR", "Chamador", "CEP")};
}

IJXQCep::IJXQCep(std::string endereco) {
  if (endereco.empty()) throw Exception("O endereço do serviço de CEP não está configurado.");
  while (!endereco.empty() && endereco.back() == '/') endereco.pop_back();
  url_ = net::WithScheme(endereco) + kCaminho;
}

CepStructArray IJXQCep::Chama(
    const std::string& operacao,
    const std::vector<std::pair<std::string, std::string>>& argumentos) const {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto env = doc.append_child("SOAP-ENV:Envelope");
  env.append_attribute("xmlns:SOAP-ENV") = "http://schemas.xmlsoap.org/soap/envelope/";
  env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  env.append_attribute("xmlns:SOAP-ENC") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto body = env.append_child("SOAP-ENV:Body");
  body.append_attribute("SOAP-ENV:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto op = body.append_child(("NS1:" + operacao).c_str());
  op.append_attribute("xmlns:NS1") = kNamespace;
  for (const auto& [nome, valor] : argumentos) {
    auto a = op.append_child(nome.c_str());
    a.append_attribute("xsi:type") = nome == "limit" ? "xsd:int" : "xsd:string";
    a.text() = valor.c_str();
  }
  std::ostringstream corpo;
  doc.save(corpo, "", pugi::format_raw);

  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = url_;
  pedido.Headers = {{"Content-Type", "text/xml; charset=utf-8"},
                    {"SOAPAction", std::string("\"") + kNamespace + "#" + operacao + "\""}};
  pedido.Body = corpo.str();
  const net::HttpResponse resposta = net::Send(pedido);
  pugi::xml_document r;
  if (!r.load_string(XmlEmUtf8(resposta.Body).c_str()))
    throw Exception("Resposta inválida do serviço de CEP (HTTP " + std::to_string(resposta.Status) +
                    ").");
  if (pugi::xml_node falha = cep::Busca(r, "Fault"))
    throw Exception("Serviço de CEP: " +
                    std::string(cep::Filho(falha, "faultstring").text().get()));
  if (!resposta.Ok())
    throw net::EHttpStatus(resposta.Status, resposta.Body,
                           "Serviço de CEP: HTTP " + std::to_string(resposta.Status));
  return LeRespostaCep(resposta.Body);
}

CepStructArray IJXQCep::ConsultaCep(const std::string& pHashAut, const std::string& cep,
                                    const std::string& pInfo) const {
  return Chama("ConsultaCep", {{"pHashAut", pHashAut}, {"cep", cep}, {"pInfo", pInfo}});
}

CepStructArray IJXQCep::ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                         const std::string& bairro, const std::string& nome_munic,
                                         const std::string& uf, int limit,
                                         const std::string& pInfo) const {
  return Chama("ConsultaEndereco", {{"pHashAut", pHashAut},
                                    {"endereco", endereco},
                                    {"bairro", bairro},
                                    {"nome_munic", nome_munic},
                                    {"uf", uf},
                                    {"limit", std::to_string(limit)},
                                    {"pInfo", pInfo}});
}

std::string GeraTokenConsulta(const std::string& Valor, const ConfiguracaoServicoCep& c) {
  const TMD4Digest d = CalculaMD4(c.Prefixo + Valor + c.Sufixo);
  std::string hexa;
  char par[3];
  for (uint8_t b : d) {
    std::snprintf(par, sizeof par, "%02X", b);
    hexa += par;
  }
  return hexa;
}

std::string IdentificacaoEmpresa(db::Connection& conn) {
  const Variant cgc = conn.SelectValue(
      "SELECT CGC FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = KAPRO.PKG_KAPRO.GET_EMPRESA");
  if (cgc.IsNull()) return {};
  return LeBanco(conn).Nome + SoDigitos(cgc.AsString()).substr(0, 100);
}

std::string ContextoSessao(db::Connection& conn) {
  const Banco b = LeBanco(conn);
  return "SR:" + b.Servidor + " CL:" + HostLocal() + " DB:" + b.Nome + " U:" + UsuarioSistema() +
         " UC:" + conn.Session().User;
}

TF_CEP::TF_CEP(db::Connection& conn, QWidget* owner)
    : ui::Form(owner), Configuracao(LeConfiguracaoServicoCep()), conn_(conn) {
  setObjectName("F_CEP");
  SetCaption("Pesquisa CEP");
  auto* barra = new ui::ToolBar("ToolBar1", this);
  btnOK = barra->AddButton("btnOK", "&OK");
  btnCancela = barra->AddButton("btnCancela", "&Cancela");
  btnLocalizar = barra->AddButton("btnLocalizar", "&Localizar");
  auto filtro = [this](const char* nome, int largura) {
    auto* e = new ui::Edit(nome, this);
    e->SetCharCase(ui::CharCase::ecUpperCase);
    return ui::Chars(e, largura);
  };
  edtUf = filtro("edtUf", 4);
  edtMunic = filtro("edtMunic", 30);
  edtEnd = filtro("edtEnd", 40);
  edtBairro = filtro("edtBairro", 30);
  spnLimite = new QSpinBox(this);
  spnLimite->setObjectName("spnLimite");
  spnLimite->setRange(1, 9999);
  spnLimite->setValue(30);
  mtCep.AddFieldDef("Cep", data::FieldType::String, 20);
  mtCep.AddFieldDef("Endereco", data::FieldType::String, 100);
  mtCep.AddFieldDef("Bairro", data::FieldType::String, 100);
  mtCep.AddFieldDef("Municipio", data::FieldType::String, 100);
  mtCep.AddFieldDef("Uf", data::FieldType::String, 20);
  mtCep.CreateDataSet();
  dsCep.SetDataSet(&mtCep);
  grdResultado = new ui::DBGrid("grdResultado", this);
  grdResultado->SetReadOnly(true);
  grdResultado->SetDataSource(&dsCep);
  auto coluna = [](const char* nome, const char* campo, const char* titulo, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
    c.Width = largura;
    return c;
  };
  grdResultado->SetColumns(
      {coluna("colCep", "Cep", "CEP", 80), coluna("colEndereco", "Endereco", "Endereco", 220),
       coluna("colBairro", "Bairro", "Bairro", 120),
       coluna("colMunicipio", "Municipio", "Municipio", 120), coluna("colUf", "Uf", "UF", 40)});
  ui::Lay(this,
          ui::Column({barra,
                      ui::Fields({{"lblUf", "UF", {edtUf}},
                                  {"lblMunic", "Município", {edtMunic}},
                                  {"lblEnd", "Endereço", {edtEnd}},
                                  {"lblBairro", "Bairro", {edtBairro}},
                                  {"lblLimite",
                                   "Limitar ao máximo",
                                   {spnLimite, new ui::Label("lblResultados", "Resultados", this),
                                    ui::Stretch()}}}),
                      ui::Grow(grdResultado)}));
  resize(640, 440);

  auto* menu = new ui::PopupMenu("PopupMenu1", this);
  menu->Add("Localizar1", "&Localizar", QKeySequence(Qt::Key_F3), [this] { Localizar(); });
  menu->Add("OK1", "OK", QKeySequence(Qt::Key_Return),
            [this] { SetModalResult(ui::ModalResult::Ok); });
  menu->Add("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape),
            [this] { SetModalResult(ui::ModalResult::Cancel); });
  Popup = menu;
  btnLocalizar->OnClick = [this] { Localizar(); };
  btnOK->OnClick = [this] { SetModalResult(ui::ModalResult::Ok); };
  btnCancela->OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
  grdResultado->OnDblClick = [this] { SetModalResult(ui::ModalResult::Ok); };
}

TF_CEP::~TF_CEP() {
  DestroyControls();
}

std::string TF_CEP::Token() {
  return GeraTokenConsulta(IdentificacaoEmpresa(conn_) + Configuracao.Chamador, Configuracao);
}

void TF_CEP::Inicializa() {
  Dados = TDadosCEP{};
}

int TF_CEP::Consulta(const std::string& pCEP) {
  if (pCEP.size() != 9 || pCEP[5] != '-') return -1;
  Inicializa();
  try {
    const std::string codigo = pCEP.substr(0, 5) + pCEP.substr(6);
    const IJXQCep servico(Configuracao.Endereco);
    const CepStructArray enderecos = servico.ConsultaCep(Token(), codigo, ContextoSessao(conn_));
    if (enderecos.empty()) return -1;
    const CepStruct& e = enderecos.front();
    Dados.CodigoMunicipio = e.cod_munic;
    Dados.CEP = ComHifen(e.cep);
    Dados.Endereco = e.endereco;
    Dados.UF = e.uf;
    Dados.Municipio = e.nome_munic;
    Dados.Bairro = e.bairro;
    SincronizaTabelas();
    return 0;
  } catch (const std::exception&) {
    return 9;
  }
}

void TF_CEP::SincronizaTabelas() {
  const Variant cidade =
      conn_.SelectValue("SELECT ID_CIDADE FROM KAPRO_FIN.CIDADE WHERE UF = :uf AND DESCRICAO = :d",
                        {Variant(Dados.UF), Variant(Dados.Municipio)});
  if (!cidade.IsNull()) {
    Dados.IDCidade = cidade.AsFloat();
  } else {
    const std::string& ibge = Dados.CodigoMunicipio;
    if (ibge.empty() || !std::all_of(ibge.begin(), ibge.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; }))
      throw NaoEInteiro(ibge);
    Dados.IDCidade = ProximoSequencial(conn_, "KAPRO_FIN.SQ_CIDADE");
    conn_.ExecSQL(
        "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
        "VALUES (:id, :id, :d, :uf, :ibge)",
        {Variant(Dados.IDCidade), Variant(Dados.Municipio), Variant(Dados.UF),
         Variant(std::stod(ibge))});
  }
  if (conn_.SelectValue("SELECT 1 FROM KAPRO_FIN.CEP WHERE CEP = :cep", {Variant(Dados.CEP)})
          .IsNull())
    conn_.ExecSQL(
        "INSERT INTO KAPRO_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO) "
        "VALUES (:cep, :l, :c, :b)",
        {Variant(Dados.CEP), Variant(Dados.Endereco), Variant(Dados.IDCidade),
         Variant(Dados.Bairro)});
}

void TF_CEP::Localizar() {
  const IJXQCep servico(Configuracao.Endereco);
  const CepStructArray enderecos =
      servico.ConsultaEndereco(Token(), edtEnd->Text(), edtBairro->Text(), edtMunic->Text(),
                               edtUf->Text(), spnLimite->value(), ContextoSessao(conn_));
  mtCep.EmptyDataSet();
  for (const CepStruct& e : enderecos) {
    mtCep.Append();
    mtCep.FieldByName("Cep").SetValue(Variant(ComHifen(e.cep)));
    mtCep.FieldByName("Endereco").SetValue(Variant(e.endereco));
    mtCep.FieldByName("Bairro").SetValue(Variant(e.bairro));
    mtCep.FieldByName("Municipio").SetValue(Variant(e.nome_munic));
    mtCep.FieldByName("Uf").SetValue(Variant(e.uf));
    mtCep.Post();
  }
  mtCep.First();
  grdResultado->setFocus();
}

int TF_CEP::Pesquisa() {
  if (ShowModal() != ui::ModalResult::Ok) return -2;
  return Consulta(mtCep.IsEmpty() ? std::string() : mtCep.FieldByName("Cep").AsString());
}

namespace {

const RegistraForm kRegistro("TF_CEP", {}, [](db::Connection& conn, const ArgumentosForm&) {
  TF_CEP tela(conn);
  tela.Pesquisa();
});

}  // namespace

}  // namespace kapro
