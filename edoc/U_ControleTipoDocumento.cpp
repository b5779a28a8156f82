#include "edoc/U_ControleTipoDocumento.h"

#include <QCoreApplication>

#include "edoc/U_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "platform/data/query.h"

namespace kapro {

namespace {

ParametrosEdoc& Parametros() {
  static ParametrosEdoc p;
  return p;
}

const char* const kSqlParametros =
    "SELECT E.UF, KAPRO.SO_NUMERO(E.CGC) \"CNPJ\", P.ARQUIVO_SERVIDORES_HOM, "
    "P.ARQUIVO_SERVIDORES_PROD, P.DIRETORIO_ESQUEMAS, P.DIRETORIO_TEMPLATES, P.DIRETORIO_LOG, "
    "P.DIRETORIO_XML_DEST, P.TIPO_CERTIFICADO, P.CAMINHO_CERTIFICADO \"CaminhoCertificado\", "
    "P.SENHA_CERTIFICADO \"SenhaCertificado\", P.IDENTIFICACAO_AMBIENTE_NFE, P.MENSAGEIRO, "
    "P.ARQUIVO_LOGO FROM KAPRO_NFE.PARAMETROS P JOIN KAPRO_FIS.EMPRESA E "
    "ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.ESTADO ES ON E.UF = ES.UF "
    "WHERE P.CODIGO_EMPRESA = :P_CODIGO_EMPRESA";

// A manager of the previous call is freed when the next one is created, unless it is still
// showing; the one left is freed when the application ends.
// The manager the previous call created is freed when the next one is created, unless it is
// still showing; the one left is freed when the application ends.
template <class T>
void Substitui(T*& criado, T* novo) {
  if (criado && !criado->isVisible()) delete criado;
  criado = novo;
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, novo,
                   [novo] { delete novo; });
}

TF_eDoc* criadoEdoc = nullptr;
TF_eDoc_Nativo* criadoNativo = nullptr;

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

void obterMensageiro(db::Connection& conn, int CodigoEmpresa, std::string& Mensageiro) {
  carregarParametrosEdoc(conn, CodigoEmpresa);
  Mensageiro = Parametros().MENSAGEIRO;
}

void obterTelaEdoc(unsigned char, IImplementsEdoc*& Tela, db::Connection& conn,
                   double CodigoEmpresa) {
  carregarParametrosEdoc(conn, CodigoEmpresa);
  if (Parametros().MENSAGEIRO == "M") {
    auto* tela = new TF_eDoc(conn);
    Substitui(criadoEdoc, tela);
    Tela = tela;
    return;
  }
  auto* tela = new TF_eDoc_Nativo(conn);
  F_eDoc_Nativo = tela;
  Substitui(criadoNativo, tela);
  Tela = tela;
}

}  // namespace kapro
