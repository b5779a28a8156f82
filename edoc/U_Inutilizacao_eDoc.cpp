/*
 * Holds the checks, answer parsing and error handling shared by the voiding dialogs, and the
 * dialog for NF-e and NFS-e. Here the emitter is the current company, and tipo_ with the company's
 * MENSAGEIRO picks the route: a POST to the e-document server or the OnInutilizarNFe handler. Both
 * routes end in registraInutilizacao, which stores the row, clears the entry and reloads the
 * history. Refusals travel as exceptions up to ExecutaInutilizacao, which turns them into a false
 * result. setarTipoInutilizacao has to come before the form is shown, as FormShow filters by that
 * type.
 */
#include "edoc/U_Inutilizacao_eDoc.h"

#include <QString>

#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/servidor_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

using edoc::Trim;

namespace {

void Mensagem(const std::string& texto, ui::MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
}

}  // namespace

namespace edoc {

void ValidaRespostaInutilizacao(const std::string& retorno) {
  const std::string maiusculas = Maiusculas(retorno);
  // "|102|" has to appear with both bars, so a 102 inside a protocol number does not count as
  // acceptance. The rejection words are looked for as well, and either one fails the answer even
  // if that mark is present.
  if (Contem(retorno, "EXCEPTION") || Contem(maiusculas, "REJEICAO") ||
      Contem(maiusculas, "REJEIÇÃO") || !Contem(maiusculas, "|102|")) {
    // Drops the first two comma-separated fields: "a,b,c,d" is reported as "c,d", later commas
    // included. With fewer than two commas the whole answer becomes the error text.
    const size_t primeira = retorno.find(',');
    const size_t segunda =
        primeira == std::string::npos ? primeira : retorno.find(',', primeira + 1);
    throw Exception(segunda == std::string::npos ? retorno : retorno.substr(segunda + 1));
  }
}

void LeRespostaInutilizacao(const std::string& retorno, bool cte, std::string& protocolo,
                            std::string& texto) {
  // Expects an answer that ValidaRespostaInutilizacao has let through. For CT-e, "123|102|Range
  // voided" becomes "123 102 Range voided": the protocol is 123, and dropping the next word, 102,
  // leaves "Range voided". For NF-e, "123|102|x,Range voided" gives the same protocol and the text
  // after the comma.
  std::string s = SubstituiTexto(SubstituiTexto(Trim(retorno), "|", " "), ";", " ");
  protocolo = Antes(s, " ");
  s = Depois(s, " ");
  texto = cte ? Depois(s, " ") : Depois(s, ",");
}

ConfiguracaoServidor ConfiguracaoDosParametros(data::DataSet& p) {
  // An empty data set or a null column reads as an empty string, so a partly filled parameters row
  // still yields a configuration.
  const auto campo = [&p](const char* nome) {
    return p.IsEmpty() || p.FieldByName(nome).IsNull() ? std::string()
                                                       : p.FieldByName(nome).AsString();
  };
  ConfiguracaoServidor c;
  c.Host = campo("EDOC_HOST");
  // Read as an integer and turned back into text, so the port carries no decimals; a null stays
  // empty and does not become "0".
  c.Porta = p.IsEmpty() || p.FieldByName("EDOC_PORTA").IsNull()
                ? std::string()
                : std::to_string(p.FieldByName("EDOC_PORTA").AsInteger());
  c.Grupo = campo("EDOC_GRUPO");
  c.Usuario = campo("EDOC_USUARIO");
  c.Senha = campo("EDOC_SENHA");
  c.Delimitador = campo("EDOC_DELIMITADOR");
  c.Cnpj = campo("CNPJ");
  // The one setting that does not come from the parameters row.
  c.TimeoutMs = TimeoutServidorEdoc();
  return c;
}

bool ValidaEntradaInutilizacao(const std::string& serie, const std::string& inicial,
                               const std::string& final, const std::string& motivo,
                               std::optional<bool> temEmitente) {
  // Shows the message and returns false, so each check can report and leave in a single statement.
  // The first failure ends the checks, and the user sees one message at a time.
  const auto erro = [](const char* texto) {
    Mensagem(texto, ui::MsgDlgType::Error);
    return false;
  };
  if (Trim(inicial).empty()) return erro("O Campo faixa inicial deve ser preenchido!");
  if (Trim(final).empty()) return erro("O Campo faixa final deve ser preenchido!");
  if (Trim(serie).empty()) return erro("O Campo Série deve ser preenchido!");
  // An empty optional means the dialog has no emitter field, and the check is skipped; only a
  // present false is refused.
  if (temEmitente && !*temEmitente) return erro("O Emitente deve ser preenchido!");
  double ini = 0, fim = 0;
  if (!TryStrToFloat(Trim(inicial), ini) || !TryStrToFloat(Trim(final), fim))
    return erro("O Campo faixa inicial deve ser preenchido!");
  // Equal ends pass, so 10 to 10 voids a single number, while 10 to 9 is refused.
  if (fim < ini) {
    Mensagem("O campo faixa inicial não pode ser maior que o campo faixa final!",
             ui::MsgDlgType::Warning);
    return false;
  }
  // Measured on a QString so that an accented letter counts as one character; in UTF-8 bytes "ção"
  // would count as 5 instead of 3.
  if (QString::fromStdString(motivo).size() < 15)
    return erro("O Campo motivo deve ser preenchido e ter mais de 15 caracteres!");
  return true;
}

bool ExecutaInutilizacao(const std::function<void()>& inutilizar) {
  try {
    inutilizar();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    Mensagem(std::string("Problemas ao inutilizar faixa de numeração!\r") + e.what(),
             ui::MsgDlgType::Error);
    return false;
  }
}

}  // namespace edoc

// DS_Historico takes the address of Q_Historico, which is declared and therefore built before it.
// conn_ is built last, so the query is given the parameter conn.
TF_Inutilizacao_eDoc::TF_Inutilizacao_eDoc(db::Connection& conn, QWidget* owner)
    : TCF_Global_Form7(owner), Q_Historico(&conn), DS_Historico(&Q_Historico), conn_(conn) {
  setObjectName("F_Inutilizacao_eDoc");
  SetCaption("Inutilização");
  B_Inutilizar = ToolBar1->AddButton("B_Inutilizar", "&Inutilizar", "Inutiliza faixa de numeração");
  B_Inutilizar->OnClick = [this] {
    if (ui::MessageDlg("Deseja realmente Inutilizar essa faixa de numeração?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
      inutiliza();
  };
  edtSerie = new ui::Edit("edtSerie", Client());
  edtFaixaInicial = new ui::Edit("edtFaixaInicial", Client());
  edtFaixaFinal = new ui::Edit("edtFaixaFinal", Client());
  edtMotivo = new ui::Edit("edtMotivo", Client());
  edtMotivo->setMaxLength(60);
  cbxOperacao = new ui::ComboBox("cbxOperacao", Client());
  cbxOperacao->SetItems({"0 - Entrada", "1 - Saída"});
  // Starts on "1 - Saída"; the row index equals the number at the start of each label, and
  // registraInutilizacao relies on that when it stores the operation.
  cbxOperacao->SetItemIndex(1);
  gridHistorico = new ui::DBGrid("gridHistorico", Client());
  gridHistorico->SetDataSource(&DS_Historico);
  gridHistorico->SetColumns({ui::GridColumn::Of("colSerie", "SERIE", "Série"),
                             ui::GridColumn::Of("colIni", "NUMERO_INICIAL", "Faixa Inicial"),
                             ui::GridColumn::Of("colFim", "NUMERO_FINAL", "Faixa Final"),
                             ui::GridColumn::Of("colMotivo", "MOTIVO_FORMATADO", "Motivo"),
                             ui::GridColumn::Of("colData", "DATA_CRIACAO", "Data"),
                             ui::GridColumn::Of("colProtocolo", "NUMERO_PROTOCOLO", "Protocolo"),
                             ui::GridColumn::Of("colUsuario", "USUARIO_CRIACAO", "Usuário"),
                             ui::GridColumn::Of("colOperacao", "INDICADOR_OPERACAO", "Operação")});
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"Label1", "Série", {ui::Chars(edtSerie, 5)}},
                                  {"Label2", "Faixa Inicial", {ui::Chars(edtFaixaInicial, 10)}},
                                  {"Label3", "Faixa Final", {ui::Chars(edtFaixaFinal, 10)}},
                                  {"Label4", "Motivo", {ui::Grow(edtMotivo)}},
                                  {"Label5", "Operação", {ui::Chars(cbxOperacao, 14)}}}),
                      ui::Grow(gridHistorico)}));
  // TIPO 0 lets every series through, while 1 keeps only the series set as SERIE_NFSE for the
  // company. TIPO_M picks the source of the MENSAGEIRO column: the company's parameters for 0, a
  // fixed 'M' otherwise. Company and type are each bound under two names, and FormShow has to fill
  // all four before opening.
  Q_Historico.SQL.SetText(
      "SELECT SERIE, NUMERO_INICIAL, NUMERO_FINAL, SUBSTR(MOTIVO, 1, 250) MOTIVO_FORMATADO, "
      "DATA_CRIACAO, NUMERO_PROTOCOLO, USUARIO_CRIACAO, INDICADOR_OPERACAO, CASE WHEN :TIPO_M = "
      "0 THEN (SELECT P.MENSAGEIRO FROM KAPRO_NFE.PARAMETROS P WHERE P.CODIGO_EMPRESA = "
      "I.CODIGO_EMPRESA) ELSE 'M' END MENSAGEIRO "
      "FROM KAPRO_MAT.INUTILIZACAO_NFE I WHERE I.CODIGO_EMPRESA = :EMPRESA AND "
      "I.NUMERO_PROTOCOLO IS NOT NULL AND (:TIPO = 0 OR I.SERIE = (SELECT V.SERIE_NFSE FROM "
      "KAPRO_VEN.PARAMETROS V WHERE V.CODIGO_EMPRESA = :EMPRESA_NFSE)) "
      "ORDER BY I.DATA_CRIACAO DESC");
  resize(720, 420);
  OnShow = [this] { FormShow(); };
}

TF_Inutilizacao_eDoc::~TF_Inutilizacao_eDoc() {
  // Called while Q_Historico and DS_Historico are still alive; they are destroyed before the base
  // class, and the grid was given the address of DS_Historico.
  DestroyControls();
}

void TF_Inutilizacao_eDoc::setarTipoInutilizacao(double tipo) {
  tipo_ = tipo;
}

void TF_Inutilizacao_eDoc::FormShow() {
  // Also serves as the refresh after a voiding is stored, so the query may be open already and is
  // closed before it gets its parameters.
  Q_Historico.Close();
  // NF-e: the company's voidings with its mode; NFS-e: those of its NFS-e series, at the server.
  Q_Historico.ParamByName("EMPRESA").SetValue(EmpresaAtual(conn_));
  Q_Historico.ParamByName("EMPRESA_NFSE").SetValue(EmpresaAtual(conn_));
  Q_Historico.ParamByName("TIPO").SetValue(Variant(tipo_ == 0 ? 0 : 1));
  Q_Historico.ParamByName("TIPO_M").SetValue(Variant(tipo_ == 0 ? 0 : 1));
  Q_Historico.Open();
}

bool TF_Inutilizacao_eDoc::inutiliza() {
  // No emitter is passed because the voiding is made under the current company's own CNPJ.
  if (!edoc::ValidaEntradaInutilizacao(edtSerie->Text(), edtFaixaInicial->Text(),
                                       edtFaixaFinal->Text(), edtMotivo->Text(), std::nullopt))
    return false;
  return edoc::ExecutaInutilizacao([this] { inutilizarFaixa(); });
}

void TF_Inutilizacao_eDoc::inutilizarFaixa() {
  const Variant empresa = EmpresaAtual(conn_);
  data::Query p(&conn_);
  // The left join keeps the company's row when it has no parameters: year and CNPJ are still
  // filled, and MENSAGEIRO is null. campo turns that null into an empty string, which is not "M",
  // so an NF-e then takes the handler route.
  p.SQL.SetText(
      "SELECT TO_CHAR(SYSDATE, 'YY') ANO, P.XML_USUARIO EDOC_USUARIO, P.XML_HOST EDOC_HOST, "
      "P.XML_PORTA EDOC_PORTA, P.XML_GRUPO EDOC_GRUPO, P.XML_SENHA EDOC_SENHA, P.EDOC_DELIMITADOR, "
      "P.MENSAGEIRO, KAPRO.SO_NUMERO(E.CGC) CNPJ "
      "FROM KAPRO_FIS.EMPRESA E LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = "
      "E.CODIGO_EMPRESA WHERE E.CODIGO_EMPRESA = :EMPRESA");
  p.ParamByName("EMPRESA").SetValue(empresa);
  p.Open();
  const auto campo = [&p](const char* nome) {
    return p.IsEmpty() || p.FieldByName(nome).IsNull() ? std::string()
                                                       : p.FieldByName(nome).AsString();
  };
  const std::string ano = FormatFloat("0", StrToFloatDef(campo("ANO"), 0));
  // The company's mode decides: "M" voids at the e-document server, any other through the
  // native manager's component (NF-e); an NFS-e always at the server.
  if (tipo_ == 0 && campo("MENSAGEIRO") != "M") {
    // Calling an empty std::function would throw std::bad_function_call; this check gives the user
    // a readable cause instead, shown by ExecutaInutilizacao.
    if (!OnInutilizarNFe)
      throw Exception("O componente fiscal da emissão própria não está disponível neste sistema.");
    const TRetornoManager r = OnInutilizarNFe(ano, campo("CNPJ"), "55", Trim(edtSerie->Text()),
                                              Trim(edtFaixaInicial->Text()),
                                              Trim(edtFaixaFinal->Text()), edtMotivo->Text());
    // The authority's answer is shown whatever it is; only 102 (voided) is kept, with the
    // return's XML.
    ultimoProtocolo = r.protocolo;
    ultimoRetorno = r.descricaoRetorno;
    Mensagem(r.codigoRetorno + " - " + r.descricaoRetorno, ui::MsgDlgType::Information);
    // Must follow the message and the two assignments above: the refusal has been shown and stays
    // readable in ultimoRetorno, while Abort prevents the row from being stored.
    if (r.codigoRetorno != "102") Abort();
    std::string xml;
    // Each line gets its own CR LF, the last one included. A return without lines leaves xml
    // empty, and registraInutilizacao then skips the XML update.
    for (const std::string& linha : r.XML) xml += linha + "\r\n";
    registraInutilizacao(r.protocolo, xml);
    return;
  }
  const edoc::ConfiguracaoServidor c = edoc::ConfiguracaoDosParametros(p);
  edoc::ClienteEdoc cliente;
  cliente.Configura(c);
  ServerURL = cliente.ServerURL();
  const std::string resposta =
      cliente.Post(tipo_ == 0 ? "/ManagerAPIWeb/nfe/inutiliza" : "/ManagerAPIWeb/nfse/inutiliza",
                   {{"Grupo", c.Grupo},
                    {"CNPJ", c.Cnpj},
                    {"Ano", ano},
                    {"Serie", Trim(edtSerie->Text())},
                    {"NFIni", Trim(edtFaixaInicial->Text())},
                    {"NFFin", Trim(edtFaixaFinal->Text())},
                    {"Justificativa", edtMotivo->Text()}});
  // Has to precede the parsing, which takes the first word of whatever it is given as a protocol;
  // a refused answer throws here and no row is written.
  validaException(resposta);
  validaRetornoInutilizacao(resposta);
}

void TF_Inutilizacao_eDoc::validaException(const std::string& retorno) {
  edoc::ValidaRespostaInutilizacao(retorno);
}

void TF_Inutilizacao_eDoc::validaRetornoInutilizacao(const std::string& retorno) {
  std::string protocolo, s;
  edoc::LeRespostaInutilizacao(retorno, false, protocolo, s);
  ultimoProtocolo = protocolo;
  ultimoRetorno = s;
  // Stored before the message, so the user reads the server's text only once the row is in. The
  // server route has no XML to keep, hence the empty second argument.
  registraInutilizacao(protocolo, {});
  Mensagem(s, ui::MsgDlgType::Information);
}

void TF_Inutilizacao_eDoc::registraInutilizacao(const std::string& protocolo,
                                                const std::string& xml) {
  // Kept in a variable because the XML update further down must address the row inserted with this
  // id.
  const Variant id = Variant(ProximoSequencial(conn_, "KAPRO_MAT.SQ_INUTILIZACAO_NFE"));
  // Runs while the fields still hold the entry, since the values are taken from them and not from
  // the request. The operation is stored as 0 for the first combo row and as 1 for anything else,
  // including no selection.
  conn_.ExecSQL(
      "INSERT INTO KAPRO_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, "
      "NUMERO_FINAL, DATA_CRIACAO, USUARIO_CRIACAO, MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO, "
      "INDICADOR_OPERACAO) VALUES (:ID, :SERIE, :INI, :FIM, SYSDATE, USER, :MOTIVO, :EMPRESA, "
      ":PROTOCOLO, :OPERACAO)",
      {id, Variant(Trim(edtSerie->Text())),
       Variant(StrToFloatDef(Trim(edtFaixaInicial->Text()), 0)),
       Variant(StrToFloatDef(Trim(edtFaixaFinal->Text()), 0)),
       Variant(QString::fromStdString(edtMotivo->Text()).left(60).toStdString()),
       EmpresaAtual(conn_), Variant(protocolo), Variant(cbxOperacao->ItemIndex() == 0 ? 0 : 1)});
  if (!xml.empty()) {
    // The XML goes in through a second statement once the row exists. A failure is thrown again
    // with its own heading, which skips the clearing below and leaves the entry on screen.
    try {
      conn_.ExecSQL(
          "UPDATE KAPRO_MAT.INUTILIZACAO_NFE SET XML = :XML WHERE ID_INUTILIZACAO_NFE = :ID",
          {Variant(xml), id});
    } catch (const std::exception& e) {
      throw Exception(std::string("Problemas ao setar o XML da inutilizacao!\r") + e.what());
    }
  }
  edtSerie->SetText("");
  edtFaixaInicial->SetText("");
  edtFaixaFinal->SetText("");
  edtMotivo->SetText("");
  // Reloads the grid so that the new voiding appears, first in the list because the newest date
  // leads.
  FormShow();
}

}  // namespace kapro
