// The item form's stock destination: the warehouse search, "Aplicação Direta", the
// remittance note of a storage return and the account of a distribution line.
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/item_entrada.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"

namespace kapro {

using entrada::tela::EmEdicao;

void TF_Nota_Entrada_Detalhe_Item_Novo::b_almoxarifadoClick() {
  if (auto* e = findChild<ui::DBEdit*>("DBEdit11")) e->setFocus();
  data::DataSet& item = *ds_.GetDataSet();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      entrada::SqlPesquisaAlmoxarifado(nota_.FieldByName("CODIGO_EMPRESA").AsFloat(),
                                       item.FieldByName("CODIGO_MATERIAL").AsFloat()));
  pesquisa.ResultField = 2;
  const Variant codigo = pesquisa.Open();
  // Nothing chosen leaves before Edit(), so a cancelled search does not put the item in edit.
  if (codigo.IsNullOrEmpty()) return;
  if (!EmEdicao(item)) item.Edit();
  item.FieldByName("CODIGO_ALMOXARIFADO").SetValue(codigo);
  // The exit is called by hand so that a picked warehouse gets the same treatment as a typed one.
  DBEdit11Exit();
}

// Applies the rule's answer in two independent parts: whether the box can be used, and whether the
// item is refused. A refusal ends in Abort(), which also stops the caller, so cbTipoAplicacaoClick
// gets no further than this call.
void TF_Nota_Entrada_Detalhe_Item_Novo::verificaAplicacaoDireta() {
  data::DataSet& item = *ds_.GetDataSet();
  const entrada::AplicacaoDireta a = entrada::VerificaAplicacaoDireta(conn_, item, nota_);
  // Habilitada is optional: when unset the box keeps its state, and the dereference is valid only
  // behind this test. It is applied before the refusal so that it holds even when Abort() follows.
  if (a.Habilitada) cbTipoAplicacao->setEnabled(*a.Habilitada);
  if (!a.Recusa.empty()) {
    ExibeMensagem(a.Recusa, TtipoMensagem::erro);
    Abort();
  }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::cbTipoAplicacaoClick() {
  data::DataSet& item = *ds_.GetDataSet();
  // Lines already in the distribution keep the item a direct application. The isVisible() test
  // limits this to a form on screen, so a click handler fired while it is hidden neither warns nor
  // aborts.
  if (Q_Objeto_Custo_Empenho.Active() && !Q_Objeto_Custo_Empenho.IsEmpty() && isVisible()) {
    // The click has already changed the field, so 1 is written back, and only in edit or insert,
    // where the dataset takes a value.
    if (EmEdicao(item)) item.FieldByName("APLICACAO_DIRETA").SetAsFloat(1);
    ExibeMensagem(
        "Não é possível desabilitar esta opção, pois existe uma ou mais distribuições "
        "financeiras relacionadas !",
        TtipoMensagem::erro);
    Abort();
  }
  // Runs before the delete below, so a refused change removes no distribution lines. With the
  // category flag other than "1" and APLICACAO_DIRETA at 0, the lines of this invoice, material
  // and warehouse go; with APLICACAO_DIRETA at 1 they stay.
  verificaAplicacaoDireta();
  const bool exigeObjeto =
      BuscaValorCampo(conn_, "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA", "OBJETO_CUSTO_ITEM_NOTA_ENTRADA",
                      "SEQUENCIAL_CATEGORIA_ENTRADA", "",
                      nota_.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsVariant())
          .AsString() == "1";
  // Without the category's cost objects an item that is no longer a direct application keeps
  // no distribution.
  if (!exigeObjeto && item.FieldByName("APLICACAO_DIRETA").AsFloat() != 1)
    conn_.ExecSQL(
        "DELETE FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND "
        "CODIGO_MATERIAL = :M AND CODIGO_ALMOXARIFADO = :A",
        {nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant(),
         item.FieldByName("CODIGO_MATERIAL").AsVariant(),
         item.FieldByName("CODIGO_ALMOXARIFADO").AsVariant()});
  AbreDistribuicao();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaAlmoxarifado() {
  // The warehouse is part of what the item's distribution lines and stock hang on: chosen on a
  // new item, kept on an existing one (an invoice of occurrence reports leaves it as it is).
  if (entrada::CategoriaSolicitaBoletim(conn_, nota_)) return;
  // Only Insert counts as new; an existing item put in Edit keeps its warehouse closed, and the
  // search button follows the edit so that it offers no way around.
  const bool novo = ds_.GetDataSet()->State() == data::DataSetState::Insert;
  if (auto* e = findChild<ui::DBEdit*>("DBEdit11")) e->setEnabled(novo);
  b_almoxarifado->setEnabled(novo);
}

// The edit, its button and its label appear together, and only when the category's flag reads
// exactly "1".
void TF_Nota_Entrada_Detalhe_Item_Novo::MostraNotaRemessa() {
  const bool mostra =
      BuscaValorCampo(conn_, "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA", "REALIZAR_APONTAMENTO_RET_REM",
                      "SEQUENCIAL_CATEGORIA_ENTRADA", "",
                      nota_.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsVariant())
          .AsString() == "1";
  // The casts give the list a single element type. The label is looked up by name and may be null,
  // hence the test in the loop.
  for (QWidget* w : {static_cast<QWidget*>(edtNotaRemessa), static_cast<QWidget*>(btnNotaRemessa),
                     findChild<QWidget*>("lblNotaRemessa")})
    if (w != nullptr) w->setVisible(mostra);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::btnNotaRemessaClick() {
  // A call that does not come from a mouse click still respects a disabled button.
  if (!btnNotaRemessa->isEnabled()) return;
  edtNotaRemessa->setFocus();
  data::DataSet& item = *ds_.GetDataSet();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = entrada::SqlPesquisaNotaRemessa(nota_.FieldByName("CODIGO_FORNECEDOR").AsFloat(),
                                          item.FieldByName("CODIGO_MATERIAL").AsFloat());
  a.ResultField = 1;
  const Variant numero = pesquisa.Open(a);
  if (numero.IsNullOrEmpty()) return;
  if (!EmEdicao(item)) item.Edit();
  item.FieldByName("NOTA_REMESSA").SetValue(numero);
  // The choice wrote only the note's number; the exit resolves it to SEQUENCIAL_NOTA_SAIDA, which
  // would otherwise still point to the previous note.
  edtNotaRemessaExit();
}

// Keeps SEQUENCIAL_NOTA_SAIDA in step with the number in NOTA_REMESSA: an empty number clears it,
// a number found for this supplier and material sets it.
void TF_Nota_Entrada_Detalhe_Item_Novo::edtNotaRemessaExit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  const std::string numero = item.FieldByName("NOTA_REMESSA").AsString();
  data::Field& nota = item.FieldByName("SEQUENCIAL_NOTA_SAIDA");
  if (numero.empty()) {
    nota.Clear();
    return;
  }
  const double remessa =
      entrada::NotaRemessa(conn_, nota_.FieldByName("CODIGO_FORNECEDOR").AsFloat(),
                           item.FieldByName("CODIGO_MATERIAL").AsFloat(), numero);
  // 0 means no such note. The key is cleared before Abort(), so the key of an earlier note does
  // not stay beside a number that was not found.
  if (remessa == 0) {
    ExibeMensagem("Atenção! Nota Remessa não localizada. Por favor verifique.",
                  TtipoMensagem::informacao);
    nota.Clear();
    Abort();
  }
  nota.SetAsFloat(remessa);
}

// The line's account under the unified chart: the dialog's account check, then the cost object
// one the account allows and the account one the company's financial module sees.
std::string TF_Nota_Entrada_Detalhe_Item_Novo::ChecaContaDaLinha(data::DataSet& linha) {
  // The result is the refusal's text, and an empty string accepts the line. The checks run in
  // order and the first one that fails gives the message.
  const Variant empresa = nota_.FieldByName("CODIGO_EMPRESA").AsVariant();
  const Variant empenho = linha.FieldByName("CODIGO_EMPENHO").AsVariant();
  const pagar::ContaEmpenho conta =
      F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->verifica_conta_contabil(linha,
                                                                                     empresa);
  // An account with 0 cost objects restricts nothing; from 1 up, the line's cost object has to be
  // among the account's own.
  if (conta.Objetos >= 1 &&
      !pagar::ObjetoDaConta(conn_, conta.Codigo,
                            linha.FieldByName("CODIGO_OBJETO_CUSTO").AsVariant()))
    return "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ";
  // A line without a commitment has no account to look for, so this check is skipped.
  if (!empenho.IsNullOrEmpty() && !pagar::ContaVisivelFinanceiro(conn_, empenho, empresa, true))
    return "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
           "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ";
  return {};
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton1Click() {
  Edit2->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT /*PRG #1757*/ ID_TABELA_RATEIO \"Tabela\", DESCRICAO \"Descrição\" FROM "
      "KAPRO_GER.TABELA_RATEIO";
  a.ResultField = 1;
  // The search starts on the description, column 2, while ResultField 1 returns the table's id,
  // which is what Edit2 holds.
  a.DefaultField = 2;
  a.DefaultOperator = 1;  // "Contendo"
  const Variant tabela = pesquisa.Open(a);
  if (tabela.IsNullOrEmpty()) return;
  Edit2->SetText(tabela.AsString());
  // Setting the text from code does not go through the exit, so it is called here to show the
  // description in Label29.
  Edit2Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Edit2Exit() {
  const std::string texto = RetiraEspacos(Edit2->Text());
  if (texto.empty()) return;
  const Variant descricao =
      conn_.SelectValue("SELECT DESCRICAO FROM KAPRO_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :T",
                        {Variant(texto)});
  // An id that is not found blanks the label, so the description of another table does not stay
  // beside it.
  Label29->setText(QString::fromStdString(descricao.IsNullOrEmpty() ? "" : descricao.AsString()));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton2Click() {
  // The item is saved before the table is even looked at, so it stays saved when Edit2 is empty or
  // the answer is No. The procedure below receives only keys and works on what the database holds.
  GravaItem();
  if (RetiraEspacos(Edit2->Text()).empty()) return;
  if (ui::MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " +
                         Label29->text().toStdString() + "?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  const data::DataSet& item = *ds_.GetDataSet();
  conn_.ExecSQL(
      "BEGIN /*PRG #1757*/ KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA("
      ":P_ID_TABELA_RATEIO, :P_CODIGO_ALMOXARIFADO, :P_CODIGO_MATERIAL, "
      ":P_SEQUENCIAL_NOTA_ENTRADA); END;",
      {Variant(StrToFloat(RetiraEspacos(Edit2->Text()))),
       item.FieldByName("CODIGO_ALMOXARIFADO").AsVariant(),
       item.FieldByName("CODIGO_MATERIAL").AsVariant(),
       nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant()});
  // The commit ends the connection's whole transaction, not just the procedure's rows. It comes
  // before AbreDistribuicao, which then opens the distribution with the new lines already in
  // place.
  if (conn_.InTransaction()) conn_.Commit();
  AbreDistribuicao();
  HabilitaMaterial();
}

}  // namespace kapro
