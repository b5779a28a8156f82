#include "edoc/prompts_edoc.h"

#include <QString>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/session_setup.h"
#include "platform/db/sqlite_connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

void Mensagem(const std::string& texto, ui::MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
}

bool Identificador(const std::string& nome) {
  if (nome.empty() || std::isdigit(static_cast<unsigned char>(nome[0]))) return false;
  for (const char c : nome)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

// ---- Delivery receipts ----

TF_eDoc_Impressao_Comprovantes::TF_eDoc_Impressao_Comprovantes(QWidget* owner)
    : TF_Print_Form5(owner) {
  setObjectName("F_eDoc_Impressao_Comprovantes");
  SetCaption("Impressão Comprovantes");
  B_Imprime->setText("Im&prime");
  cbxComprovanteEntrega =
      new ui::CheckBox("cbxComprovanteEntrega", "Comprovante de Entrega", Client());
  cbxRelacaoCanhotos = new ui::CheckBox("cbxRelacaoCanhotos", "Relação de Canhotos", Client());
  cbxComprovanteEntrega->setChecked(true);
  cbxRelacaoCanhotos->setChecked(true);
  ui::Lay(Client(), ui::Column({cbxComprovanteEntrega, cbxRelacaoCanhotos, ui::Stretch()}));
  B_Imprime->OnClick = [this] { Confirma(false); };
  B_Visualiza->OnClick = [this] { Confirma(true); };
  B_Sair->OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
  OnShow = [this] { FormShow(); };
  resize(320, 160);
}

TF_eDoc_Impressao_Comprovantes::~TF_eDoc_Impressao_Comprovantes() {
  DestroyControls();
}

void TF_eDoc_Impressao_Comprovantes::FormShow() {
  SetModalResult(ui::ModalResult::None);
  vVisualiza = false;
}

void TF_eDoc_Impressao_Comprovantes::Confirma(bool visualiza) {
  if (!cbxComprovanteEntrega->isChecked() && !cbxRelacaoCanhotos->isChecked()) {
    Mensagem("Não foi selecionado uma opção para impressão!", ui::MsgDlgType::Warning);
    return;
  }
  vVisualiza = visualiza;
  SetModalResult(ui::ModalResult::Ok);
}

// ---- NFS-e key ----

std::string TabelaNFSe(db::Connection& conn) {
  const std::string banco = ReadSetting("KAPRO_EDOC_NFSE_BANCO", "NfseBanco", "eDoc");
  if (dynamic_cast<db::SqliteConnection*>(&conn) == nullptr) {
    const std::string esquema = banco.empty() ? "EDOCNFSE" : banco;
    if (!Identificador(esquema))
      throw Exception("O esquema do serviço de NFS-e (" + esquema + ") não é um nome válido.");
    return esquema + ".TSPDNFSE";
  }
  if (banco.empty())
    throw Exception(
        "O banco de dados do serviço de NFS-e não está configurado (KAPRO_EDOC_NFSE_BANCO).");
  const Variant anexado =
      conn.SelectValue("SELECT COUNT(*) FROM PRAGMA_DATABASE_LIST WHERE UPPER(NAME) = 'EDOCNFSE'");
  if (anexado.IsNullOrEmpty() || anexado.AsInteger() == 0)
    conn.ExecSQL("ATTACH DATABASE :ARQUIVO AS EDOCNFSE", {Variant(banco)});
  return "EDOCNFSE.TSPDNFSE";
}

TF_eDocSetaChaveNFSe::TF_eDocSetaChaveNFSe(db::Connection& conn, QWidget* owner)
    : TFilter(owner), conn_(conn) {
  setObjectName("F_eDocSetaChaveNFSe");
  SetCaption("Informe Chave NFSe");
  edNFSe = new ui::Edit("edNFSe", Client());
  edNFSe->setReadOnly(true);
  edChave = new ui::Edit("edChave", Client());
  edChave->SetCharCase(ui::CharCase::ecUpperCase);
  ui::SetChars(edNFSe, 12);
  ui::SetChars(edChave, 20);
  auto* explicacao = new ui::Label(
      "LabelExplicacao",
      "É necessário informar manualmente a chave da nota consultada na prefeitura. Porque por "
      "algum motivo a prefeitura não retornou essa chave da nota que é composta por 8 letras "
      "separadas por um hifen, por exemplo: ABCD-XYZW",
      Client());
  explicacao->setWordWrap(true);
  explicacao->setStyleSheet("color: red;");
  ui::Lay(
      Client(),
      ui::Column({ui::Fields({{"LabelNFSe", "NFSe", {edNFSe}},
                              {"LabelChave", "Informe Chave Consultada na Prefeitura", {edChave}}}),
                  explicacao, ui::Stretch()}));
  resize(460, 220);
}

TF_eDocSetaChaveNFSe::~TF_eDocSetaChaveNFSe() {
  DestroyControls();
}

void TF_eDocSetaChaveNFSe::B_OKClick() {
  const std::string chave = edChave->text().toStdString();
  const std::string numero = edNFSe->text().toStdString();
  if (edChave->text().size() < 8 || numero.empty()) {
    Mensagem("Informe a chave!", ui::MsgDlgType::Warning);
    return;
  }
  const TDateTime hoje = Date();
  const int64_t gravadas = conn_.ExecSQL(
      "UPDATE " + TabelaNFSe(conn_) +
          " SET NPROTOCOLO = :PROTOCOLO, DTAUTORIZACAO = :HOJE, NNOTA = :NUMERO, "
          "CODVERIFICACAO = '', SITUACAO = 'ENVIADA' "
          "WHERE NRPS = :RPS AND SITUACAO = 'REJEITADA'",
      {Variant(chave + "_" + FormatDateTime("dd/mm/yyyy", hoje) + " 00:00:00_1_2705101"),
       Variant(hoje), Variant(numero), Variant(numero)});
  if (gravadas == 0) {
    Mensagem("Nenhuma NFSe " + numero +
                 " rejeitada foi encontrada no serviço de NFS-e! A chave "
                 "não foi aplicada.",
             ui::MsgDlgType::Warning);
    return;
  }
  Mensagem("Ok, chave aplicada!", ui::MsgDlgType::Information);
  SetModalResult(ui::ModalResult::Ok);
}

// ---- Invoice number ----

TF_eDocValidaNumeroNota::TF_eDocValidaNumeroNota(QWidget* owner) : TFilter5(owner) {
  setObjectName("F_eDocValidaNumeroNota");
  SetCaption("Formulário de Confirmação");
  auto* grupo = new ui::GroupBox("GroupBox1", "Informe o Número da Nota", Client());
  Edit1 = new ui::Edit("Edit1", grupo);
  ui::SetChars(Edit1, 12);
  ui::Lay(grupo, ui::Column({ui::Fields({{"Label1", "Número", {Edit1}}})}));
  ui::Lay(Client(), ui::Column({grupo, ui::Stretch()}));
  resize(300, 140);
}

TF_eDocValidaNumeroNota::~TF_eDocValidaNumeroNota() {
  DestroyControls();
}

void TF_eDocValidaNumeroNota::SpeedButton2Click() {
  const std::string texto = Edit1->text().toStdString();
  if (texto.empty()) {
    Mensagem("É necessário informar o número da Nota!", ui::MsgDlgType::Error);
    Edit1->setFocus();
    return;
  }
  if (StrToFloat(texto) != v_numero_nota) {
    Mensagem("O Número de Documento informado (" + texto +
                 ") não corresponde com a Sequencia correta de Numeração das Notas (" +
                 FormatFloat("0", v_numero_nota) + "). Por favor, verifique!",
             ui::MsgDlgType::Error);
    return;
  }
  TFilter5::SpeedButton2Click();
}

}  // namespace kapro
