#include "servicos/U_SEFAZ.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <map>

#include "core/digest.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "framework/app/form_registry.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

ConsultaCadastroComponente& Componente() {
  static ConsultaCadastroComponente consulta;
  return consulta;
}

const std::vector<std::string> kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                       "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                       "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

std::string SoDigitos(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

std::string Minusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Every occurrence of `marca`, whatever its case.
void RemoveSemCaixa(std::string& texto, const std::string& marca) {
  const std::string procurada = Minusculas(marca);
  for (size_t p = Minusculas(texto).find(procurada); p != std::string::npos;
       p = Minusculas(texto).find(procurada, p))
    texto.erase(p, marca.size());
}

// "12345678" -> "12345-678".
std::string ComHifen(const std::string& cep) {
  return cep.size() > 5 ? cep.substr(0, 5) + "-" + cep.substr(5) : cep;
}

struct ParametrosEdoc {
  std::string Cgc, Host, Porta, Grupo, Usuario, Senha, Mensageiro, Certificado, SenhaCertificado,
      UF;
};

}  // namespace

void DefineConsultaCadastroComponente(ConsultaCadastroComponente consulta) {
  Componente() = std::move(consulta);
}

TF_SEFAZ::TF_SEFAZ(db::Connection& conn, QWidget* owner)
    : ui::Form(owner), consulta_(conn), _F_CEP(std::make_unique<TF_CEP>(conn)) {
  consulta_.Progresso = [this](const std::string& texto) { Progresso(texto); };
  consulta_.CadastroLido = [this] { MostraCadastro(); };
  setObjectName("F_SEFAZ");
  SetCaption("Consulta Cadastro");
  cmbUF = new ui::ComboBox("cmbUF", this);
  cmbUF->SetItems(kUFs);
  cmbUF->SetItemIndex(-1);
  cmbUF->setEditable(false);
  LTipoDocumento = new ui::Label("LTipoDocumento", "CNPJ", this);
  edDocumento = ui::Chars(new ui::Edit("edDocumento", this), 18);
  edDocumento->SetReadOnly(true);
  btnProsseguir = new ui::Button("btnProsseguir", "&Prosseguir", this);
  LProgresso = new ui::Label("LProgresso",
                             "Selecione a UF do cadastro que deseja consultar e clique em "
                             "\"Prosseguir\".",
                             this);
  LProgresso->setWordWrap(true);
  Panel1 = new ui::Panel("Panel1", this);
  L_nome = new ui::Label("L_nome", "", Panel1);
  R_endereco1 = new ui::RadioButton("R_endereco1", "", Panel1);
  R_endereco1->setChecked(true);
  auto* lblCep = new ui::Label("lblCep", "Endereço referente ao CEP:", Panel1);
  L_cep = new ui::Label("L_cep", "", Panel1);
  R_endereco2 = new ui::RadioButton("R_endereco2", "", Panel1);
  btnConfirmar = new ui::Button("btnConfirmar", "C&onfirmar", Panel1);
  ui::Lay(Panel1, ui::Column({L_nome, R_endereco1, ui::Row({lblCep, L_cep, ui::Stretch()}),
                              R_endereco2, ui::Row({ui::Stretch(), btnConfirmar})}));
  ui::Lay(this, ui::Column({ui::Fields({{"lblUF", "UF", {cmbUF, ui::Stretch()}},
                                        {LTipoDocumento, {edDocumento, btnProsseguir}}}),
                            new ui::Label("lblProgresso", "Progresso da Consulta:", this),
                            LProgresso, Panel1}));
  resize(520, 300);
  v_Height = height();
  btnProsseguir->OnClick = [this] { Prosseguir(); };
  btnConfirmar->OnClick = [this] { Confirmar(); };
  OnShow = [this] {
    LTipoDocumento->setText(QString::fromStdString(NomeDocumento()));
    edDocumento->SetText(_Documento);
    Panel1->hide();
    resize(width(), v_Height - Panel1->sizeHint().height());
  };
}

TF_SEFAZ::~TF_SEFAZ() {
  DestroyControls();
}

std::string TF_SEFAZ::NomeDocumento() const {
  switch (_TipoDocumento) {
    case TTipoDocumentoConsulta::tdIE:
      return "IE";
    case TTipoDocumentoConsulta::tdCPF:
      return "CPF";
    default:
      return "CNPJ";
  }
}

void TF_SEFAZ::Inicializa(double) {
  consulta_.Inicializa();
  _Resultado = -1;
}

void TF_SEFAZ::Progresso(const std::string& texto) {
  LProgresso->setText(QString::fromStdString(texto));
  QCoreApplication::processEvents();
}

std::string ConsultaCadastroContribuinte::CidadePorCodigo(const std::string& cMun,
                                                          const std::string& UF) {
  const Variant d = conn_.SelectValue(
      "SELECT DESCRICAO FROM KAPRO_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :c AND UF = :uf",
      {Variant(cMun), Variant(UF)});
  return d.IsNull() ? std::string() : d.AsString();
}

// The address fields of a registration block (or of the whole answer).
void ConsultaCadastroContribuinte::LeEndereco(const std::string& bloco, TXMLCadastro& c) {
  c.Endereco = DecodificaEntidadesHtml(GetValueTag("xLgr", bloco));
  if (const std::string cpl = DecodificaEntidadesHtml(GetValueTag("xCpl", bloco)); !cpl.empty())
    c.Endereco += ", " + cpl;
  c.Numero = GetValueTag("nro", bloco);
  c.Bairro = DecodificaEntidadesHtml(GetValueTag("xBairro", bloco));
  c.Cidade.clear();
  if (FindString("<xMun>", bloco)) c.Cidade = DecodificaEntidadesHtml(GetValueTag("xMun", bloco));
  if ((c.Cidade.empty() || c.Cidade == "-") && FindString("<cMun>", bloco))
    c.Cidade = CidadePorCodigo(GetValueTag("cMun", bloco), GetValueTag("UF", bloco));
}

void ConsultaCadastroContribuinte::ConsultaCadastro(const std::string& Documento,
                                                    const std::string& UF, TXMLCadastro& Cadastro) {
  ParametrosEdoc p;
  {
    auto q = conn_.Prepare(
        "SELECT E.CGC, P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_USUARIO, P.XML_SENHA, "
        "P.MENSAGEIRO, P.CAMINHO_CERTIFICADO, P.SENHA_CERTIFICADO, E.UF "
        "FROM KAPRO_FIS.EMPRESA E JOIN KAPRO_NFE.PARAMETROS P "
        "ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
        "WHERE E.CODIGO_EMPRESA = KAPRO.PKG_KAPRO.GET_EMPRESA");
    q->Execute();
    if (!q->Next()) {
      Cadastro.SituacaoCadastro.clear();
      Cadastro.SituacaoRetorno.clear();
      Cadastro.MotivoRetorno = "Parametros NFE não configurado para a empresa";
      return;
    }
    p = {q->AsString(0), q->AsString(1), q->AsString(2), q->AsString(3), q->AsString(4),
         q->AsString(5), q->AsString(6), q->AsString(7), q->AsString(8), q->AsString(9)};
  }
  std::string host = p.Host;
  host.erase(0, host.find_first_not_of(" \t"));
  host.erase(host.find_last_not_of(" \t") + 1);
  const std::string base = (host.rfind("http", 0) == 0 ? host : "http://" + host) + ":" + p.Porta;

  std::string cache;
  {
    const Variant v = conn_.SelectValue(
        "SELECT XML FROM KAPRO.CACHE_CADASTRO WHERE CNPJ = :c AND UF = :uf "
        "AND DATA >= SYSDATE - 1",
        {Variant(Documento), Variant(UF)});
    if (!v.IsNull() && !GetValueTag("cStat", v.AsString()).empty()) cache = v.AsString();
  }

  try {
    if (!cache.empty()) {
      Cadastro.XML = cache;
    } else {
      if (p.Mensageiro == "N") {
        if (!Componente())
          throw Exception(
              "O componente fiscal de NF-e não está disponível nesta instalação: a consulta "
              "de cadastro não foi feita.");
        ParametrosConsultaComponente pc;
        const std::string pasta = QCoreApplication::applicationDirPath().toStdString();
        const std::string arquivo = pasta + "/nfeConfig.ini";
        if (QFileInfo::exists(QString::fromStdString(arquivo)))
          pc = {p.Cgc, p.UF, p.Certificado, p.SenhaCertificado, arquivo};
        Cadastro.XML = Componente()(pc, Documento, UF);
      } else {
        net::HttpRequest pedido;
        pedido.Url = base + "/ManagerAPIWeb/nfe/conscad?grupo=" + net::FormEncode(p.Grupo) +
                     "&cnpj=" + net::FormEncode(p.Cgc) +
                     "&CNPJConsCad=" + net::FormEncode(Documento) + "&UF=" + net::FormEncode(UF);
        pedido.Headers = {
            {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}};
        if (p.Mensageiro == "M") {
          pedido.Headers.push_back({"encode", "true"});
          pedido.Headers.push_back({"cnpj", p.Cgc});
          pedido.Headers.push_back({"grupo", p.Grupo});
          pedido.Headers.push_back(
              {"Authorization", "Basic " + CodificaBase64(p.Usuario + ":" + p.Senha)});
          pedido.TimeoutMs = 12000;
        }
        const net::HttpResponse resposta = net::Send(pedido);
        if (!resposta.Ok() && !FindString("EXCEPTION", resposta.Body) &&
            !FindString("EspdManNFeException", resposta.Body))
          throw Exception("O servidor e-Doc respondeu HTTP " + std::to_string(resposta.Status) +
                          (resposta.Body.empty() ? std::string() : ": " + resposta.Body));
        Cadastro.XML = resposta.Body;
      }
      if (Cadastro.XML.size() <= 4000 && !GetValueTag("cStat", Cadastro.XML).empty()) {
        const bool propria = !conn_.InTransaction();
        if (propria) conn_.StartTransaction();
        try {
          conn_.ExecSQL("DELETE FROM KAPRO.CACHE_CADASTRO WHERE DATA <= TRUNC(SYSDATE - 2)");
          conn_.ExecSQL("DELETE FROM KAPRO.CACHE_CADASTRO WHERE CNPJ = :c AND UF = :uf",
                        {Variant(Documento), Variant(UF)});
          conn_.ExecSQL(
              "INSERT INTO KAPRO.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES (:c, :uf, :x, "
              "SYSDATE)",
              {Variant(Documento), Variant(UF), Variant(Cadastro.XML)});
          if (propria) conn_.Commit();
        } catch (const std::exception& e) {
          // The fresh answer stands; only its cache is lost.
          if (propria) conn_.Rollback();
          qWarning("Consulta Cadastro: o cache de %s/%s não foi gravado: %s", Documento.c_str(),
                   UF.c_str(), e.what());
        }
      }
    }

    const std::string& xml = Cadastro.XML;
    if (!FindString("EXCEPTION", xml) && !FindString("EspdManNFeException", xml)) {
      const std::string inf = GetValueTag("infCad", xml);
      Cadastro.SituacaoRetorno = GetValueTag("cStat", xml);
      Cadastro.MotivoRetorno = GetValueTag("xMotivo", xml);
      Cadastro.SituacaoCadastro = GetValueTag("cSit", inf);
      Cadastro.Nome = DecodificaEntidadesHtml(GetValueTag("xNome", inf));
      Cadastro.Fantasia = DecodificaEntidadesHtml(GetValueTag("xFant", inf));
      Cadastro.CNPJ = GetValueTag("CNPJ", inf);
      Cadastro.IE = GetValueTag("IE", inf);
      Cadastro.UF = GetValueTag("UF", inf);
      Cadastro.RegimeApuracao = GetValueTag("xRegApur", inf);
      Cadastro.CNAE = GetValueTag("CNAE", inf);
      LeEndereco(inf, Cadastro);
      Cadastro.CEP = SoDigitos(GetValueTag("CEP", inf));
    } else {
      std::string motivo = xml;
      for (const char* marca : {"EspdManNFeException", "EXCEPTION", "|", ";"})
        RemoveSemCaixa(motivo, marca);
      Cadastro.SituacaoCadastro.clear();
      Cadastro.SituacaoRetorno.clear();
      Cadastro.MotivoRetorno = motivo;
    }
  } catch (const std::exception& e) {
    Cadastro.SituacaoCadastro.clear();
    Cadastro.SituacaoRetorno.clear();
    Cadastro.MotivoRetorno = e.what();
  }
}

void TF_SEFAZ::MostraCadastro() {
  L_nome->setText(QString::fromStdString(XMLCadastro.Nome));
  R_endereco1->setText(QString::fromStdString(XMLCadastro.Endereco + " " + XMLCadastro.Numero +
                                              " " + XMLCadastro.Bairro + " " + XMLCadastro.Cidade +
                                              "-" + XMLCadastro.UF));
  L_cep->setText(QString::fromStdString(XMLCadastro.CEP));
}

int ConsultaCadastroContribuinte::ConsultaCNPJ(double, const std::string& CNPJ,
                                               const std::string& UF) {
  Avisa("Incializando variáveis de ambiente");
  Inicializa();
  TXMLCadastro local;
  try {
    Avisa("Manager eDoc Consultando Sefaz");
    ConsultaCadastro(CNPJ, UF, local);
    XMLCadastro.XML = local.XML;
    XMLCadastro.SituacaoRetorno = local.SituacaoRetorno;
    XMLCadastro.MotivoRetorno = local.MotivoRetorno;
    Avisa("Analisando retorno");
    Avisa("Retorno: " + XMLCadastro.SituacaoRetorno + " - " + XMLCadastro.MotivoRetorno);
  } catch (const std::exception& e) {
    XMLCadastro.SituacaoRetorno.clear();
    XMLCadastro.MotivoRetorno = e.what();
    Avisa("Conexão com eDoc falhou");
  }

  if (XMLCadastro.SituacaoRetorno == "111") {
    const std::string xml = XMLCadastro.XML, status = XMLCadastro.SituacaoRetorno,
                      motivo = XMLCadastro.MotivoRetorno;
    XMLCadastro = local;
    XMLCadastro.XML = xml;
    XMLCadastro.SituacaoRetorno = status;
    XMLCadastro.MotivoRetorno = motivo;
    if (!XMLCadastro.CEP.empty()) XMLCadastro.CEP = ComHifen(XMLCadastro.CEP);
    if (CadastroLido) CadastroLido();
    return XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
  }
  if (XMLCadastro.SituacaoRetorno == "112") {
    const Variant ie = conn_.SelectValue(
        "SELECT KAPRO.SO_NUMERO(INSCRICAO_ESTADUAL) FROM KAPRO_FIN.CLIENTE "
        "WHERE KAPRO.SO_NUMERO(CGC) = :c ORDER BY CODIGO_CLIENTE",
        {Variant(SoDigitos(CNPJ))});
    const std::string ieCliente = ie.IsNull() ? std::string() : ie.AsString();
    // A "112" answer without any registration block says nothing of the taxpayer.
    int resultado = -1;
    std::string resto = XMLCadastro.XML;
    while (!resto.empty()) {
      const size_t fim = resto.find("</infCad>");
      if (fim == std::string::npos) break;
      const size_t inicio = resto.find("<infCad>");
      const std::string bloco = inicio != std::string::npos && inicio < fim
                                    ? resto.substr(inicio, fim + 9 - inicio)
                                    : std::string();
      resto.erase(0, fim + 9);
      if (!FindString("<infCad>", bloco)) continue;
      TXMLCadastro& c = XMLCadastro;
      c.SituacaoCadastro = GetValueTag("cSit", bloco);
      c.Nome = DecodificaEntidadesHtml(GetValueTag("xNome", bloco));
      c.Fantasia = DecodificaEntidadesHtml(GetValueTag("xFant", bloco));
      c.CNPJ = GetValueTag("CNPJ", bloco);
      c.IE = GetValueTag("IE", bloco);
      c.RegimeApuracao = GetValueTag("xRegApur", bloco);
      c.CNAE = GetValueTag("CNAE", bloco);
      c.UF = GetValueTag("UF", bloco);
      if (FindString("<ender>", bloco)) {
        LeEndereco(bloco, c);
        c.CEP = GetValueTag("CEP", bloco);
        if (!c.CEP.empty()) c.CEP = ComHifen(c.CEP);
        if (CadastroLido) CadastroLido();
      }
      resultado = c.SituacaoCadastro == "1" ? 0 : 1;
      if (resultado == 0 || c.IE == ieCliente) break;
    }
    return resultado;
  }
  return -1;
}

int ConsultaCadastroContribuinte::ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ,
                                               const std::string& UF, std::string& xml) {
  const int resultado = ConsultaCNPJ(CodigoEmpresa, CNPJ, UF);
  xml = XMLCadastro.XML;
  return resultado;
}

int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF) {
  _Resultado = -1;
  _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
  _Documento = CNPJ;
  return consulta_.ConsultaCNPJ(CodigoEmpresa, CNPJ, UF);
}

int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF,
                           std::string& xml) {
  const int resultado = ConsultaCNPJ(CodigoEmpresa, CNPJ, UF);
  xml = XMLCadastro.XML;
  return resultado;
}

int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ) {
  _CodigoEmpresa = CodigoEmpresa;
  _Documento = CNPJ;
  _Resultado = -1;
  ShowModal();
  return _Resultado;
}

void TF_SEFAZ::Prosseguir() {
  if (cmbUF->ItemIndex() < 0) return;
  _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->Text());
  if (_Resultado < 2) {
    Progresso("Validando CEP...");
    if (!XMLCadastro.CEP.empty()) {
      switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
        case -1:
          Progresso("CEP não encontrado!");
          R_endereco2->setEnabled(false);
          R_endereco2->setText("CEP não encontrado!");
          _Resultado = 3;
          break;
        case 0: {
          const TDadosCEP& d = _F_CEP->Dados;
          Progresso("Escolha o endereço e clique em \"Confirmar\".");
          R_endereco2->setText(
              QString::fromStdString(d.Endereco + " " + d.Bairro + " " + d.Municipio + "-" + d.UF));
          _Resultado = 0;
          break;
        }
        case 9:
          Progresso(
              "Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet "
              "e tente consultar novamente.");
          _Resultado = 9;
          break;
        default:
          break;
      }
    }
  }
  if (_Resultado == 0 || _Resultado == 1 || _Resultado == 3) {
    resize(width(), v_Height);
    Panel1->show();
    btnConfirmar->setEnabled(true);
    return;
  }
  if (ui::MessageDlg("Deseja efetuar nova consulta?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    cmbUF->setFocus();
  } else {
    SetModalResult(ui::ModalResult::Cancel);
  }
}

void TF_SEFAZ::Confirmar() {
  if (R_endereco2->isChecked()) {
    const TDadosCEP& d = _F_CEP->Dados;
    XMLCadastro.Endereco = d.Endereco;
    XMLCadastro.Bairro = d.Bairro;
    XMLCadastro.Cidade = d.Municipio;
    XMLCadastro.UF = d.UF;
    XMLCadastro.Numero.clear();
  }
  SetModalResult(ui::ModalResult::Ok);
}

namespace {

const RegistraForm kRegistro("TF_SEFAZ", {"CODIGO_EMPRESA", "CNPJ"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               TF_SEFAZ tela(conn);
                               tela.ConsultaNovoCNPJ(ArgumentoNumero(argumentos, "CODIGO_EMPRESA"),
                                                     argumentos.at("CNPJ"));
                             });

}  // namespace

}  // namespace kapro
