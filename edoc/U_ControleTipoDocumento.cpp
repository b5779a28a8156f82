/*
 * Loads a company's e-document parameters into one process-wide record, configures the fiscal
 * components from it and creates the manager its messenger code selects. The configurar functions
 * use whatever company was loaded last, so a load must come before them; the criar functions and
 * obterTelaEdoc do that themselves. Managers are freed by the hooks set here, while components
 * made by the criar functions belong to the caller.
 */
#include "edoc/U_ControleTipoDocumento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "edoc/U_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/componente_fiscal.h"
#include "framework/app/U_Library.h"
#include "framework/app/session_setup.h"
#include "inbound/componente_fiscal.h"
#include "platform/data/query.h"

namespace kapro {

namespace {

ParametrosEdoc& Parametros() {
  static ParametrosEdoc p;
  return p;
}

// The quoted aliases keep the mixed case by which carregarParametrosEdoc reads these fields. A
// company without a PARAMETROS row yields no row at all.
const char* const kSqlParametros =
    "SELECT E.UF, KAPRO.SO_NUMERO(E.CGC) \"CNPJ\", P.ARQUIVO_SERVIDORES_HOM, "
    "P.ARQUIVO_SERVIDORES_PROD, P.DIRETORIO_ESQUEMAS, P.DIRETORIO_TEMPLATES, P.DIRETORIO_LOG, "
    "P.DIRETORIO_XML_DEST, P.TIPO_CERTIFICADO, P.CAMINHO_CERTIFICADO \"CaminhoCertificado\", "
    "P.SENHA_CERTIFICADO \"SenhaCertificado\", P.IDENTIFICACAO_AMBIENTE_NFE, P.MENSAGEIRO, "
    "P.ARQUIVO_LOGO FROM KAPRO_NFE.PARAMETROS P JOIN KAPRO_FIS.EMPRESA E "
    "ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.ESTADO ES ON E.UF = ES.UF "
    "WHERE P.CODIGO_EMPRESA = :P_CODIGO_EMPRESA";

// The manager the previous call created is freed when the next one is created, unless it is
// still showing; each is freed at the latest when the application ends or the library exits.
template <class T>
void Substitui(QPointer<T>& criado, T* novo) {
  // QPointer turns null when its object is destroyed elsewhere, which prevents a second delete. A
  // manager still showing only loses its place in the slot; its own exit hooks free it later.
  if (criado && !criado->isVisible()) delete criado.data();
  criado = novo;
  // Whichever exit hook runs first wins: this one then finds a null pointer, and the connection
  // below ends with the manager, its context object.
  AoSairDaBiblioteca([vivo = QPointer<T>(novo)] { delete vivo.data(); });
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, novo,
                   [novo] { delete novo; });
}

// The kind's configuration file, empty when it does not exist.
std::string ArquivoConfiguracao(const char* nome) {
  const QString arquivo =
      QDir(QString::fromStdString(edoc::pastaConfiguracaoComponentes())).filePath(nome);
  return QFileInfo::exists(arquivo) ? arquivo.toStdString() : std::string();
}

// The company values of the last load, and the printed document's logo when there is one.
void ConfiguraEmpresa(edoc::TspdComponente& c) {
  const ParametrosEdoc& p = Parametros();
  c.CNPJ = p.CNPJ;
  c.UF = p.UF;
  c.CaminhoCertificado = p.CaminhoCertificado;
  c.SenhaCertificado = p.SenhaCertificado;
  // Without a logo in the parameters, the component keeps the one it already has.
  if (!p.arquivo_logo.empty()) c.Impressao.LogotipoEmitente = p.arquivo_logo;
}

// CT-e, MDF-e and NFC-e: the servers' list first, then the software house.
void ConfiguraOutros(edoc::TspdComponente& c, const char* nome) {
  const std::string arquivo = ArquivoConfiguracao(nome);
  if (arquivo.empty()) return;
  c.AtualizarArquivoServidores = false;
  const edoc::TSoftwareHouse sh = edoc::LeSoftwareHouse();
  c.CnpjSoftwareHouse = sh.Cnpj;
  c.TokenSoftwareHouse = sh.Token;
  // The company values are written after the file is loaded, so they prevail over any the file
  // sets.
  c.LoadConfig(arquivo);
  ConfiguraEmpresa(c);
}

// The load must come before Configura, which takes the company from the shared record. The
// configuring function is a template argument, so each criar function binds its own.
template <class T, void (*Configura)(T&)>
std::unique_ptr<T> Cria(db::Connection& conn, int CodigoEmpresa) {
  auto c = std::make_unique<T>();
  carregarParametrosEdoc(conn, CodigoEmpresa);
  Configura(*c);
  return c;
}

// One slot per kind, so creating a manager of one kind never frees one of the other.
QPointer<TF_eDoc> criadoEdoc;
QPointer<TF_eDoc_Nativo> criadoNativo;

}  // namespace

const ParametrosEdoc& ParametrosEdocCarregados() {
  return Parametros();
}

void carregarParametrosEdoc(db::Connection& conn, double CodigoEmpresa) {
  data::Query q(&conn);
  q.SQL.SetText(kSqlParametros);
  q.ParamByName("P_CODIGO_EMPRESA").SetAsFloat(CodigoEmpresa);
  q.Open();
  const auto campo = [&q](const char* nome) {
    // No row and a null column both give an empty string, so each load overwrites every field and
    // nothing of the previous company remains.
    return q.IsEmpty() || q.FieldByName(nome).IsNull() ? std::string()
                                                       : q.FieldByName(nome).AsString();
  };
  ParametrosEdoc& p = Parametros();
  p.MENSAGEIRO = campo("MENSAGEIRO");
  p.CNPJ = campo("CNPJ");
  p.UF = campo("UF");
  p.CaminhoCertificado = campo("CaminhoCertificado");
  p.SenhaCertificado = campo("SenhaCertificado");
  p.arquivo_logo = campo("ARQUIVO_LOGO");
}

namespace edoc {

std::string pastaConfiguracaoComponentes() {
  return entrada::PastaComponentesFiscais();
}

void configurarNFe(TspdNFe& c) {
  const std::string arquivo = ArquivoConfiguracao("nfeConfig.ini");
  if (arquivo.empty()) return;
  const TSoftwareHouse sh = LeSoftwareHouse();
  c.ConfigurarSoftwareHouse(sh.Cnpj, sh.Token);
  c.AtualizarArquivoServidores = false;
  c.LoadConfig(arquivo);
  ConfiguraEmpresa(c);
}

void configurarCTe(TspdCTe& c) {
  ConfiguraOutros(c, "cteConfig.ini");
}

void configurarMDFe(TspdMDFe& c) {
  ConfiguraOutros(c, "mdfeConfig.ini");
}

void configurarNFCe(TspdNFCe& c) {
  ConfiguraOutros(c, "nfceConfig.ini");
}

std::unique_ptr<TspdNFe> criarNFe(db::Connection& conn, int CodigoEmpresa) {
  return Cria<TspdNFe, configurarNFe>(conn, CodigoEmpresa);
}

std::unique_ptr<TspdCTe> criarCTe(db::Connection& conn, int CodigoEmpresa) {
  return Cria<TspdCTe, configurarCTe>(conn, CodigoEmpresa);
}

std::unique_ptr<TspdNFCe> criarNFCe(db::Connection& conn, int CodigoEmpresa) {
  return Cria<TspdNFCe, configurarNFCe>(conn, CodigoEmpresa);
}

}  // namespace edoc

void obterMensageiro(db::Connection& conn, int CodigoEmpresa, std::string& Mensageiro) {
  // This replaces the shared record too, so components configured afterwards take this company's
  // values.
  carregarParametrosEdoc(conn, CodigoEmpresa);
  Mensageiro = Parametros().MENSAGEIRO;
}

void obterTelaEdoc(unsigned char, IImplementsEdoc*& Tela, db::Connection& conn,
                   double CodigoEmpresa) {
  carregarParametrosEdoc(conn, CodigoEmpresa);
  // An empty code, as when the company has no parameters, leads to the native manager, and so does
  // a lower-case "m".
  if (Parametros().MENSAGEIRO == "M") {
    auto* tela = new TF_eDoc(conn);
    Substitui(criadoEdoc, tela);
    Tela = tela;
    return;
  }
  // The unique_ptr owns the manager while it is configured, so an exception there frees it and
  // leaves the previous manager in place.
  auto tela = std::make_unique<TF_eDoc_Nativo>(conn);
  edoc::configurarNFe(*tela->spdNFe);
  edoc::configurarCTe(*tela->spdCTe);
  edoc::configurarMDFe(*tela->spdMDFe);
  // This pointer moves to the new manager before Substitui can delete the old one.
  F_eDoc_Nativo = tela.get();
  Substitui(criadoNativo, tela.get());
  // Ownership is given up only now, once the hooks in Substitui are there to free the manager.
  Tela = tela.release();
}

}  // namespace kapro
