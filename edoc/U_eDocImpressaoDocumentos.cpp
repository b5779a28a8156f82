/*
 * Builds the list of documents that the CT-e of list key 16 can print and delivers the kinds the
 * user leaves ticked. The form runs one query when it shows and turns its rows into ticked boxes;
 * both buttons then walk that same open result, so it must stay open between showing and clicking.
 * Contracts and declarations go row by row through the template engine, with list key 17 rewritten
 * for each row, while freight letters and fuel orders are handed whole to the manager. A
 * registered entry at the end fills key 15, marks the whole list in a manager and opens this
 * screen from it.
 */
#include "edoc/U_eDocImpressaoDocumentos.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/texto_edoc.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "servicos/U_ImprimeDocumento.h"
#include "servicos/modelo_texto.h"

namespace kapro {

namespace {

const char* const kAdvertencia = ".:: Advertência ::.";

// A subcontracted carrier that is not one of the companies (the freight letter's own rule).
constexpr const char* kSubcontratadoDeFora =
    "NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ENTIDADE E, KAPRO_FIS.EMPRESA EMP WHERE E.ID_ENTIDADE = "
    "S.ID_ENTIDADE_SUBCONTRATADO AND KAPRO.SO_NUMERO(E.CPF_CNPJ) = KAPRO.SO_NUMERO(EMP.CGC))";

// Templates of a folder whose document group has the session's user.
constexpr const char* kModeloDoUsuario =
    "EXISTS (SELECT 1 FROM KAPRO.GRUPO_DOCUMENTO_PASTA P, KAPRO.GRUPO_DOCUMENTO_USUARIO G WHERE "
    "P.ID_GRUPO_DOCUMENTO_PASTA = M.ID_GRUPO_DOCUMENTO_PASTA AND G.ID_GRUPO_DOCUMENTO = "
    "P.ID_GRUPO_DOCUMENTO AND TRIM(G.USUARIO) = TRIM(USER))";

// Four SELECTs joined by UNION ALL, one per kind: CO through the company's contract template, DE
// through the templates registered for the party that pays the freight, CA for CT-e with a freight
// letter and an outside carrier, AB for trips with fuel records. CO and DE also need a template
// folder open to the session's user, so a user without that right gets no row and the box stays
// disabled.
std::string SqlDocumentos() {
  const std::string cte = "C.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 16)";
  const std::string colunasCte = "C.ID_CTE, C.SITUACAO, C.FORMA_EMISSAO, C.NUMERO_DOCUMENTO";
  // The CT-e id is appended to the template name, so a template named CONTRATO for CT-e 120 gives
  // CONTRATO-120 and two CT-e sharing a template do not share a file name.
  const std::string modelo =
      "M.ID_MODELO_DOCUMENTO, M.NOME_ARQUIVO || '-' || C.ID_CTE "
      "NOME_ARQUIVO, M.TIPO TIPO_DOCUMENTO, ";
  // The kinds without a template fill the same three columns with constants, because the branches
  // of a UNION must agree in number and type of columns.
  const std::string semModelo =
      "0 ID_MODELO_DOCUMENTO, '' NOME_ARQUIVO, '' "
      "TIPO_DOCUMENTO, ";
  // The outer SELECT exists so the ORDER BY covers the joined result: documents come out grouped
  // by CT-e, and within a CT-e as AB, CA, CO, DE.
  return "SELECT * FROM (SELECT " + modelo + "'CO' TIPO, " + colunasCte +
         " FROM KAPRO_FIS.CTE C, KAPRO_FIS.CTE_SUBCONTRATACAO S, KAPRO_VEN.PARAMETROS PAR, "
         "KAPRO.MODELO_DOCUMENTO M WHERE " +
         cte + " AND NVL(C.TIPO_CTE, 0) IN (0, 3) AND S.ID_CTE = C.ID_CTE AND " +
         kSubcontratadoDeFora +
         " AND PAR.CODIGO_EMPRESA = C.CODIGO_EMPRESA AND M.ID_MODELO_DOCUMENTO = "
         "PAR.ID_MODELO_DOCUMENTO_CONTRATO AND " +
         kModeloDoUsuario + " UNION ALL SELECT " + modelo + "'DE' TIPO, " + colunasCte +
         " FROM KAPRO_FIS.CTE C, KAPRO_VEN.DOCUMENTOS_TRANSPORTADORA DT, KAPRO.MODELO_DOCUMENTO M "
         "WHERE " +
         cte +
         " AND NVL(C.TIPO_CTE, 0) IN (0, 3) AND DT.CODIGO_EMPRESA = C.CODIGO_EMPRESA AND "
         "DT.ID_ENTIDADE = CASE NVL(C.TOMADOR_PAPEL, 0) WHEN 0 THEN C.REMETENTE_ID_ENTIDADE WHEN 1 "
         "THEN C.EXPEDIDOR_ID_ENTIDADE WHEN 2 THEN C.RECEBEDOR_ID_ENTIDADE WHEN 3 THEN "
         "C.DESTINATARIO_ID_ENTIDADE WHEN 4 THEN C.TOMADOR_ID_ENTIDADE END AND "
         "M.ID_MODELO_DOCUMENTO = DT.ID_MODELO_DOCUMENTO AND NOT EXISTS (SELECT 1 FROM "
         "KAPRO_FIS.CTE SUB WHERE SUB.ID_CTE_SUBSTITUIDO = C.ID_CTE) AND " +
         kModeloDoUsuario + " UNION ALL SELECT DISTINCT " + semModelo + "'CA' TIPO, " + colunasCte +
         " FROM KAPRO_FIS.CTE C, KAPRO_FIS.CTE_CARTA_FRETE CF, KAPRO_FIS.CTE_SUBCONTRATACAO S "
         "WHERE " +
         cte +
         " AND NVL(C.TIPO_CTE, 0) IN (0, 3) AND CF.ID_CTE = C.ID_CTE AND S.ID_CTE = C.ID_CTE AND " +
         kSubcontratadoDeFora + " UNION ALL SELECT DISTINCT " + semModelo + "'AB' TIPO, " +
         colunasCte + " FROM KAPRO_FIS.CTE C WHERE " + cte +
         " AND EXISTS (SELECT 1 FROM KAPRO_FIS.CTE_VIAGEM V, KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO A "
         "WHERE V.ID_CTE = C.ID_CTE AND A.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM)) DOCUMENTOS ORDER BY "
         "ID_CTE, TIPO";
}

}  // namespace

// The template engine is created for the CT-e screen kind and shares the caller's connection,
// which matters because the list keys it reads are written through that connection. The manager is
// held by reference and must outlive this form.
TF_eDocImpressaoDocumentos::TF_eDocImpressaoDocumentos(db::Connection& conn, TF_eDoc& gerenciador,
                                                       QWidget* owner)
    : TF_Print_Form5(owner),
      ppQ_Reports(&conn),
      conn_(conn),
      gerenciador_(gerenciador),
      motor_(conn, servicos::TelaModelo::CTe) {
  setObjectName("F_eDocImpressaoDocumentos");
  SetCaption("Impressão de Documentos");
  chkContrato = new ui::CheckBox("chkContrato", "Contrato Prestação Serviço", Client());
  chkDeclaracao = new ui::CheckBox("chkDeclaracao", "Declaração", Client());
  chkCartaFrete = new ui::CheckBox("chkCartaFrete", "Carta Frete", Client());
  chkAbastecimento = new ui::CheckBox("chkAbastecimento", "Abastecimento Viagem", Client());
  for (ui::CheckBox* c : {chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento})
    c->setEnabled(false);
  ui::Lay(Client(),
          ui::Column({chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento, ui::Stretch()}));
  // Sets the text without running it; FormShow opens the query, once the caller has filled key 16.
  ppQ_Reports.SQL.SetText(SqlDocumentos());
  // Both buttons share one handler, which tells preview from print by comparing the pointer it
  // receives with B_Imprime.
  B_Visualiza->OnClick = [this] { B_VisualizaClick(B_Visualiza); };
  B_Imprime->OnClick = [this] { B_VisualizaClick(B_Imprime); };
  OnShow = [this] { FormShow(); };
  FormCreate();
  resize(360, 200);
}

TF_eDocImpressaoDocumentos::~TF_eDocImpressaoDocumentos() {
  ppQ_Reports.Close();
}

void TF_eDocImpressaoDocumentos::FormShow() {
  // Closing before opening runs the query again, so a second showing reflects what key 16 holds by
  // then.
  ppQ_Reports.Close();
  ppQ_Reports.Open();
  // Boxes are reset before the rows are read, otherwise a kind ticked at the previous showing
  // would stay ticked with no row behind it.
  for (ui::CheckBox* c : {chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento}) {
    c->setEnabled(false);
    c->setChecked(false);
  }
  for (ppQ_Reports.First(); !ppQ_Reports.Eof(); ppQ_Reports.Next()) {
    const std::string tipo = ppQ_Reports.FieldByName("TIPO").AsString();
    // The last branch takes whatever is not CO, DE or CA. The query yields four kinds, so that is
    // AB; a fifth kind added to the SQL would tick the fuel box until it gets its own test here.
    ui::CheckBox* c = tipo == "CO"   ? chkContrato
                      : tipo == "DE" ? chkDeclaracao
                      : tipo == "CA" ? chkCartaFrete
                                     : chkAbastecimento;
    c->setEnabled(true);
    c->setChecked(true);
  }
}

void TF_eDocImpressaoDocumentos::B_VisualizaClick(QObject* comando) {
  if (!chkContrato->isChecked() && !chkDeclaracao->isChecked() && !chkCartaFrete->isChecked() &&
      !chkAbastecimento->isChecked()) {
    ui::MessageDlg("É Necessário Informar um Tipo de Documento!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  // Stops the whole command at the first CT-e that has emission form 1 and is not authorised, even
  // if its own kind is unticked. For example, situation P with form 1 stops here, while P with
  // form 5 goes through.
  for (ppQ_Reports.First(); !ppQ_Reports.Eof(); ppQ_Reports.Next())
    if (ppQ_Reports.FieldByName("SITUACAO").AsString() != "A" &&
        ppQ_Reports.FieldByName("FORMA_EMISSAO").AsInteger() == 1) {
      ui::MessageDlg("O CT-e " + ppQ_Reports.FieldByName("NUMERO_DOCUMENTO").AsString() +
                         " Não esta com situação Autorizada! Por favor Verifique.",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      return;
    }
  const bool imprimir = comando == B_Imprime;
  // One call to Modelo serves both template kinds, since it filters the rows by box itself;
  // calling it once per box would deliver the documents twice.
  if (chkContrato->isChecked() || chkDeclaracao->isChecked()) Modelo(comando);
  if (chkCartaFrete->isChecked()) gerenciador_.imprimeCartaFrete(imprimir);
  if (chkAbastecimento->isChecked()) gerenciador_.previewAbastecimentoViagem(imprimir);
  ui::MessageBox("Processo Concluído!", ".:: Aviso ::.", ui::MsgIcon::Information);
}

// Walks the list again and delivers the CO and DE rows whose box is ticked. A row whose
// preparation fails is reported and skipped, so the remaining documents still come out.
void TF_eDocImpressaoDocumentos::Modelo(QObject* comando) {
  cont = 0;
  for (ppQ_Reports.First(); !ppQ_Reports.Eof(); ppQ_Reports.Next()) {
    const std::string tipo = ppQ_Reports.FieldByName("TIPO").AsString();
    if (!(tipo == "CO" && chkContrato->isChecked()) &&
        !(tipo == "DE" && chkDeclaracao->isChecked()))
      continue;
    const double id = ppQ_Reports.FieldByName("ID_MODELO_DOCUMENTO").AsFloat();
    std::string kind;
    try {
      // The template's queries take their CT-e from key 17, so the previous row's id has to go
      // before this one is inserted; otherwise two CT-e would be mixed in one document.
      LimpaClausulaIn(conn_, 17);
      InsereClausulaIn(conn_, 17, Variant(ppQ_Reports.FieldByName("ID_CTE").AsInteger()));
      ++cont;
      kind = ppQ_Reports.FieldByName("TIPO_DOCUMENTO").AsString();
    } catch (const std::exception&) {
      ui::MessageBox("Problemas ao buscar o modelo. Verifique o cadastro de modelos!", kAdvertencia,
                     ui::MsgIcon::Error);
      continue;
    }
    // Type R is a report the engine prints or shows by itself; other types are treated as text
    // templates and merged in Texto.
    if (kind == "R") {
      if (comando == B_Imprime)
        motor_.ImprimeRelatorio(id);
      else
        motor_.VisualizaRelatorio(id);
    } else {
      Texto(comando, id);
    }
    // The next row may use the same template for another CT-e, so the queries opened for this one
    // are released before key 17 changes.
    motor_.LiberaQuerys(id);
  }
}

// Runs the template's queries, reads its file and merges the two into one text per copy. A failure
// up to that point is shown as a warning and nothing is delivered for this row.
void TF_eDocImpressaoDocumentos::Texto(QObject* comando, double id) {
  std::vector<std::string> copias;
  try {
    // Starts from released queries, then creates them and fills their parameters in that order,
    // since the merge below reads the records they return.
    motor_.LiberaQuerys(id);
    motor_.CriaQuerys('D', id);
    motor_.PreencheParametros('D', id, {});
    auto modelo =
        conn_.Prepare("SELECT MODELO FROM KAPRO.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID");
    modelo->SetParam(0, Variant(id));
    modelo->Execute();
    // A missing template row and a null file take the same path: the exception is caught below and
    // its text becomes the warning.
    if (!modelo->Next() || modelo->IsNull(0)) throw Exception("O modelo não tem arquivo.");
    const std::string bytes = modelo->AsBlob(0);
    modelo->Close();
    copias = servicos::CopiasModeloTexto(
        bytes,
        ui::Env().TempFolder() + NomeNaPasta(ppQ_Reports.FieldByName("NOME_ARQUIVO").AsString()),
        motor_.Registros(id).value_or(std::vector<servicos::CamposTexto>{}));
  } catch (const std::exception& e) {
    ui::MessageBox(e.what(), kAdvertencia, ui::MsgIcon::Warning);
    return;
  }
  // Stands outside the try, so an error while delivering goes up to the caller instead of being
  // shown as a template problem.
  EntregaCopias(copias, comando == B_Imprime);
}

namespace {

// The server-mode manager on the CT-e tab over the CT-e CTE (ids joined by ","), all marked,
// and the screen over them.
const RegistraForm kRegistro("TF_eDocImpressaoDocumentos", {"CODIGO_EMPRESA", "CTE"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // Key 15 must be filled before the manager opens its grid, because
                               // the grid's query reads it. A CTE argument of "12,,15" inserts 12
                               // and 15, the empty piece being skipped; a piece that is not a
                               // number makes std::stod throw.
                               LimpaClausulaIn(conn, 15);
                               const auto ctes = argumentos.find("CTE");
                               if (ctes != argumentos.end())
                                 for (const std::string& id : edoc::Campos(ctes->second, ","))
                                   if (!edoc::Trim(id).empty())
                                     InsereClausulaIn(conn, 15, Variant(std::stod(id)));
                               TF_eDoc tela(conn);
                               if (!tela.PreparaCTe()) return;
                               // The grid's own query ticks just the CT-e in typing or processing,
                               // so the others, authorised ones among them, have to be marked here
                               // to enter the selection.
                               for (tela.Q_Cte.First(); !tela.Q_Cte.Eof(); tela.Q_Cte.Next()) {
                                 tela.Q_Cte.Edit();
                                 tela.Q_Cte.FieldByName("SEL").SetValue(Variant(1));
                                 tela.Q_Cte.Post();
                               }
                               tela.imprimeDocumentosCTe();
                               LimpaClausulaIn(conn, 15);
                             });

}  // namespace

}  // namespace kapro
