/*
 * Voids a range of CT-e numbers for a chosen emitter and lists the voidings already accepted for
 * it. FormShow fills the company list and settles the emitter, from a preset code or from the
 * company's own entity; idEmitente then drives the history query, the request and the stored row.
 * The button asks for confirmation and calls inutiliza, which checks the entry and runs
 * inutilizarFaixa under ExecutaInutilizacao, so a standard exception raised there becomes a
 * message and a false result. A reply that passes ValidaRespostaInutilizacao goes to
 * validaRetornoInutilizacao, which inserts the row, clears the entry and reopens the history.
 */
#include "edoc/U_Inutilizacao_CTe.h"

#include <QString>

#include "core/format.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

using edoc::Trim;

namespace {

// The unit's default emitter: the company's own carrier entity (0: the company has none).
double g_emitentePadrao = 0;

// Carrier entities that issue CT-e.
const char* const kEmitentes =
    "FROM KAPRO_VEN.ENTIDADE EN WHERE EXISTS (SELECT 1 FROM KAPRO_VEN.TRANSPORTADORA T WHERE "
    "T.ID_ENTIDADE = EN.ID_ENTIDADE AND T.GERAR_CONHECIMENTO_TRANSPORTE = 1)";

void Mensagem(const std::string& texto, ui::MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
}

}  // namespace

// Members are built in declaration order, so Q_Historico exists when DS_Historico takes its
// address. conn_ is declared after both, which is why the query is given the parameter conn and
// not the member.
TF_Inutilizacao_CTe::TF_Inutilizacao_CTe(db::Connection& conn, QWidget* owner)
    : TCF_Global_Form7(owner), Q_Historico(&conn), DS_Historico(&Q_Historico), conn_(conn) {
  setObjectName("F_Inutilizacao_CTe");
  SetCaption("Inutilização CTe");
  B_Inutilizar = ToolBar1->AddButton("B_Inutilizar", "&Inutilizar", "Inutiliza faixa de numeração");
  B_Inutilizar->OnClick = [this] {
    if (ui::MessageDlg("Deseja realmente Inutilizar essa faixa de numeração?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
      inutiliza();
  };
  cbxEmpresa = new ui::ComboBox("cbxEmpresa", Client());
  // Qt emits activated for a choice made by the user, not for SetItemIndex, so FormShow can select
  // the current company without setting off cbxEmpresaChange and has to settle the emitter itself.
  QObject::connect(cbxEmpresa, QOverload<int>::of(&QComboBox::activated),
                   [this](int) { cbxEmpresaChange(); });
  edtEmitente = new ui::Edit("edtEmitente", Client());
  btnPesquisaEmitente = new ui::Button("btnPesquisaEmitente", "...", Client());
  btnPesquisaEmitente->setFixedWidth(32);
  btnPesquisaEmitente->OnClick = [this] { PesquisaEmitente(); };
  // editingFinished comes from Enter or loss of focus; setText does not raise it. The methods that
  // write the code into the field therefore call edtEmitenteExit themselves.
  QObject::connect(edtEmitente, &QLineEdit::editingFinished, [this] { edtEmitenteExit(); });
  lblNomeEmitente = new ui::Label("lblNomeEmitente", "", Client());
  edtSerie = new ui::Edit("edtSerie", Client());
  edtFaixaInicial = new ui::Edit("edtFaixaInicial", Client());
  edtFaixaFinal = new ui::Edit("edtFaixaFinal", Client());
  edtMotivo = new ui::Edit("edtMotivo", Client());
  edtMotivo->setMaxLength(60);
  gridHistorico = new ui::DBGrid("gridHistorico", Client());
  gridHistorico->SetDataSource(&DS_Historico);
  gridHistorico->SetColumns({ui::GridColumn::Of("colSerie", "SERIE", "Série"),
                             ui::GridColumn::Of("colIni", "NUMERO_INICIAL", "Faixa Inicial"),
                             ui::GridColumn::Of("colFim", "NUMERO_FINAL", "Faixa Final"),
                             ui::GridColumn::Of("colMotivo", "MOTIVO_FORMATADO", "Motivo"),
                             ui::GridColumn::Of("colData", "DATA_CRIACAO", "Data"),
                             ui::GridColumn::Of("colProtocolo", "NUMERO_PROTOCOLO", "Protocolo"),
                             ui::GridColumn::Of("colUsuario", "USUARIO_CRIACAO", "Usuário")});
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"Label6", "Empresa", {ui::Grow(cbxEmpresa)}},
                                  {"Label7",
                                   "Emitente",
                                   {ui::Chars(edtEmitente, 10), btnPesquisaEmitente,
                                    ui::Grow(lblNomeEmitente)}},
                                  {"Label1", "Série", {ui::Chars(edtSerie, 5)}},
                                  {"Label2", "Faixa Inicial", {ui::Chars(edtFaixaInicial, 10)}},
                                  {"Label3", "Faixa Final", {ui::Chars(edtFaixaFinal, 10)}},
                                  {"Label4", "Motivo", {ui::Grow(edtMotivo)}}}),
                      ui::Grow(gridHistorico)}));
  // Only set here; AbreHistorico binds EMITENTE and opens it once an emitter is known. Rows
  // without a protocol are left out.
  Q_Historico.SQL.SetText(
      "SELECT SERIE, NUMERO_INICIAL, NUMERO_FINAL, SUBSTR(MOTIVO, 1, 250) MOTIVO_FORMATADO, "
      "DATA_CRIACAO, NUMERO_PROTOCOLO, USUARIO_CRIACAO FROM KAPRO_FIS.CTE_INUTILIZACAO "
      "WHERE ID_ENTIDADE_EMIT = :EMITENTE AND NUMERO_PROTOCOLO IS NOT NULL "
      "ORDER BY DATA_CRIACAO DESC");
  resize(760, 460);
  OnShow = [this] { FormShow(); };
}

TF_Inutilizacao_CTe::~TF_Inutilizacao_CTe() {
  // Has to run in this destructor: the members are destroyed before the base class, and
  // gridHistorico was given the address of DS_Historico.
  DestroyControls();
}

double TF_Inutilizacao_CTe::EmpresaEscolhida() const {
  const int i = cbxEmpresa->ItemIndex();
  // empresas_ runs parallel to the combo rows, so the row index picks the code. No selection (-1)
  // or an index past the end gives 0, which stands for no company.
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : 0;
}

void TF_Inutilizacao_CTe::FormShow() {
  data::Query q(&conn_);
  // Column 2 is the label, which starts with the zero-padded code, so companies numbered up to 99
  // are listed by code.
  q.SQL.SetText(
      "SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL "
      "RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM "
      "KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");
  q.Open();
  std::vector<std::string> nomes;
  empresas_.clear();
  const double atual = EmpresaAtual(conn_).AsFloat();
  int indice = -1;
  for (q.First(); !q.Eof(); q.Next()) {
    // The size before push_back is the index this row is about to take: with companies 1, 3 and 7
    // and 3 as the current one, the vector holds one element on reaching 3, so indice becomes 1.
    // If the current company is not among the permitted ones indice stays -1 and nothing is
    // selected.
    if (q.FieldByName("CODIGO_EMPRESA").AsFloat() == atual)
      indice = static_cast<int>(empresas_.size());
    empresas_.push_back(q.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(q.FieldByName("RAZAO_SOCIAL").AsString());
  }
  cbxEmpresa->SetItems(nomes);
  cbxEmpresa->SetItemIndex(indice);
  // A preset code skips the company's own emitter: it is resolved like a typed one, and the focus
  // goes on to the series, the next thing to fill in.
  if (vEmitente > 0) {
    edtEmitente->setText(QString::fromStdString(FormatFloat("0", vEmitente)));
    edtEmitenteExit();
    edtSerie->setFocus();
  } else {
    emitentePadrao();
  }
}

void TF_Inutilizacao_CTe::emitentePadrao() {
  // MIN makes the query return one row even when several entities share the company's CNPJ, or a
  // null when none does.
  const Variant id = conn_.SelectValue(
      std::string("SELECT MIN(EN.ID_ENTIDADE) ") + kEmitentes +
          " AND KAPRO.SO_NUMERO(EN.CPF_CNPJ) = (SELECT KAPRO.SO_NUMERO(E.CGC) FROM "
          "KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :EMPRESA)",
      {Variant(EmpresaEscolhida())});
  // Written before the early return so that zero is recorded too: validaRetornoInutilizacao reads
  // it to decide whether the row gets a company code.
  g_emitentePadrao = id.IsNullOrEmpty() ? 0 : id.AsFloat();
  if (g_emitentePadrao == 0) return;
  idEmitente = g_emitentePadrao;
  // A code already in the field is kept. With 120 typed and a default emitter whose code is 45,
  // idEmitente first takes the default's id, then edtEmitenteExit replaces it with the id of
  // entity 120, or with 0 if no CT-e issuer has that code.
  if (StrToFloatDef(Trim(edtEmitente->text().toStdString()), 0) == 0) {
    const Variant codigo = conn_.SelectValue(
        "SELECT CODIGO_ENTIDADE FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID", {id});
    edtEmitente->setText(
        QString::fromStdString(codigo.IsNullOrEmpty() ? "" : FormatFloat("0", codigo.AsFloat())));
  }
  edtEmitenteExit();
}

void TF_Inutilizacao_CTe::cbxEmpresaChange() {
  emitentePadrao();
  // Needed for the case where emitentePadrao finds no entity and returns before reaching
  // edtEmitenteExit, which would have reopened the history.
  AbreHistorico();
}

void TF_Inutilizacao_CTe::edtEmitenteExit() {
  const double codigo = StrToFloatDef(Trim(edtEmitente->text().toStdString()), 0);
  // An empty, non-numeric or zero code leaves idEmitente and the name as they are. That keeps the
  // id set by emitentePadrao or PesquisaEmitente when the entity has no code to show. A code that
  // matches no CT-e issuer does clear both.
  if (codigo != 0) {
    data::Query q(&conn_);
    q.SQL.SetText(std::string("SELECT EN.ID_ENTIDADE, EN.NOME ") + kEmitentes +
                  " AND EN.CODIGO_ENTIDADE = :CODIGO");
    q.ParamByName("CODIGO").SetValue(Variant(codigo));
    q.Open();
    lblNomeEmitente->setText(
        q.IsEmpty() ? QString() : QString::fromStdString(q.FieldByName("NOME").AsString()));
    idEmitente = q.IsEmpty() ? 0 : q.FieldByName("ID_ENTIDADE").AsFloat();
  }
  AbreHistorico();
}

void TF_Inutilizacao_CTe::AbreHistorico() {
  // Closed first so that Open runs the query again with the new emitter.
  Q_Historico.Close();
  Q_Historico.ParamByName("EMITENTE").SetValue(Variant(idEmitente));
  Q_Historico.Open();
}

void TF_Inutilizacao_CTe::PesquisaEmitente() {
  edtEmitente->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = std::string(
              "SELECT EN.CODIGO_ENTIDADE \"Emitente\", EN.NOME \"Razão Social\", "
              "EN.ID_ENTIDADE ") +
          kEmitentes + " ORDER BY EN.NOME";
  // The third selected column, ID_ENTIDADE, is what the search returns; it is used as the id just
  // below.
  a.ResultField = 3;
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant id = pesquisa.Open(a);
  // With nothing picked the emitter stays unchanged, and the call at the end merely resolves again
  // the code already in the field.
  if (!id.IsNullOrEmpty()) {
    idEmitente = id.AsFloat();
    const Variant codigo = conn_.SelectValue(
        "SELECT CODIGO_ENTIDADE FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID", {id});
    edtEmitente->setText(
        QString::fromStdString(codigo.IsNullOrEmpty() ? "" : FormatFloat("0", codigo.AsFloat())));
  }
  edtEmitenteExit();
}

bool TF_Inutilizacao_CTe::inutiliza() {
  // Passing a value for the last argument, even false, switches on the emitter check that the NF-e
  // dialog leaves out.
  if (!edoc::ValidaEntradaInutilizacao(edtSerie->Text(), edtFaixaInicial->Text(),
                                       edtFaixaFinal->Text(), edtMotivo->Text(), idEmitente > 0))
    return false;
  return edoc::ExecutaInutilizacao([this] { inutilizarFaixa(); });
}

void TF_Inutilizacao_CTe::inutilizarFaixa() {
  const double empresa = EmpresaEscolhida();
  data::Query p(&conn_);
  p.SQL.SetText(
      "SELECT TO_CHAR(SYSDATE, 'YY') ANO, P.XML_USUARIO EDOC_USUARIO, P.XML_HOST EDOC_HOST, "
      "P.XML_PORTA EDOC_PORTA, P.XML_GRUPO EDOC_GRUPO, P.XML_SENHA EDOC_SENHA, P.EDOC_DELIMITADOR, "
      "P.MENSAGEIRO, KAPRO.SO_NUMERO(EN.CPF_CNPJ) CNPJ FROM KAPRO_NFE.PARAMETROS P, "
      "KAPRO_VEN.ENTIDADE EN WHERE P.CODIGO_EMPRESA = :EMPRESA AND EN.ID_ENTIDADE = "
      ":ID_ENTIDADE");
  p.ParamByName("EMPRESA").SetValue(Variant(empresa));
  p.ParamByName("ID_ENTIDADE").SetValue(Variant(idEmitente));
  p.Open();
  // The two tables are filtered independently, so either a company without parameters or an
  // unknown emitter id leaves no row.
  if (p.IsEmpty()) {
    Mensagem("Parâmetros não cadastrados para empresa " + FormatFloat("0", empresa) +
                 "! Por Favor verifique!",
             ui::MsgDlgType::Error);
    Abort();
  }
  // Only a company whose MENSAGEIRO is "M" gets past this point; null counts as a different mode.
  // Abort ends the voiding without a second message, as the user has just read one.
  if (p.FieldByName("MENSAGEIRO").IsNull() || p.FieldByName("MENSAGEIRO").AsString() != "M") {
    Mensagem(
        "A partir de 24/04/2023 para ambientes de homologação e 26/06/2023 para ambientes de "
        "produção o serviço de Inutilização de CT-e será desativado pela SEFAZ conforme Norma "
        "Técnica 2023.001",
        ui::MsgDlgType::Error);
    Abort();
  }
  const edoc::ConfiguracaoServidor c = edoc::ConfiguracaoDosParametros(p);
  edoc::ClienteEdoc cliente;
  cliente.Configura(c);
  ServerURL = cliente.ServerURL();
  const std::vector<std::pair<std::string, std::string>> campos = {
      {"Ano", FormatFloat("0", StrToFloatDef(p.FieldByName("ANO").AsString(), 0))},
      {"cnpj", c.Cnpj},
      {"Serie", Trim(edtSerie->Text())},
      {"CTIni", Trim(edtFaixaInicial->Text())},
      {"CTFin", Trim(edtFaixaFinal->Text())},
      {"Justificativa", edtMotivo->Text()}};
  std::string arquivo;
  // The same values travel twice: as separate form fields and, one "name=value" line each, inside
  // the encoded field arquivo. Series 1 gives the line "Serie=1" followed by CR LF.
  for (const auto& [nome, valor] : campos) arquivo += nome + "=" + valor + "\r\n";
  std::vector<std::pair<std::string, std::string>> formulario = campos;
  formulario.emplace_back("arquivo", net::FormEncode(arquivo));
  const std::string resposta = cliente.Post("/ManagerAPIWeb/cte/inutiliza", formulario);
  // Throws on a refusal, so the parsing and the insert below are reached only with an accepted
  // answer.
  edoc::ValidaRespostaInutilizacao(resposta);
  validaRetornoInutilizacao(resposta);
}

void TF_Inutilizacao_CTe::validaRetornoInutilizacao(const std::string& retorno) {
  std::string protocolo, texto;
  edoc::LeRespostaInutilizacao(retorno, true, protocolo, texto);
  // The values are read from the form again, so the insert must come before the fields are
  // cleared. If it throws, the entry stays on screen. The reason is cut to 60 on a QString, which
  // counts characters and not UTF-8 bytes, so an accented letter is not split. CODIGO_EMPRESA is
  // null when the last default lookup found no emitter.
  conn_.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, SERIE, NUMERO_INICIAL, "
      "NUMERO_FINAL, DATA_CRIACAO, USUARIO_CRIACAO, MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO, "
      "ID_ENTIDADE_EMIT) VALUES (:ID, :SERIE, :INI, :FIM, SYSDATE, USER, :MOTIVO, :EMPRESA, "
      ":PROTOCOLO, :EMITENTE)",
      {Variant(ProximoSequencial(conn_, "KAPRO_FIS.SQ_CTE_INUTILIZACAO")),
       Variant(Trim(edtSerie->Text())), Variant(StrToFloatDef(Trim(edtFaixaInicial->Text()), 0)),
       Variant(StrToFloatDef(Trim(edtFaixaFinal->Text()), 0)),
       Variant(QString::fromStdString(edtMotivo->Text()).left(60).toStdString()),
       g_emitentePadrao == 0 ? Variant::Null() : Variant(EmpresaEscolhida()), Variant(protocolo),
       Variant(idEmitente)});
  Mensagem(texto, ui::MsgDlgType::Information);
  edtSerie->SetText("");
  edtFaixaInicial->SetText("");
  edtFaixaFinal->SetText("");
  edtMotivo->SetText("");
  AbreHistorico();
}

}  // namespace kapro
