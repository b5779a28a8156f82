/*
 * Shows which tax rules were missing for an item, in a modal dialog of plain read-only edits that
 * are filled by hand, not bound to the data. The constructor builds the groups for all three
 * taxes, `Preenche` copies the values from the two datasets and hides the groups not needed, and
 * `ChamaTela` adds the modal loop. The registration at the end opens the same dialog from an
 * invoice number, running its own queries under the column names that `Preenche` looks up.
 */
#include "inbound/forms/U_MsgRegraNaoLocalizada.h"

#include <QStyle>

#include "core/format.h"
#include "framework/app/form_registry.h"
#include "inbound/forms/formularios_entrada.h"
#include "inbound/regra_imposto_entrada.h"
#include "platform/data/query.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// A column the dataset does not have reads as empty, just like a null, so a row with fewer columns
// still fills the dialog. Unlike FieldByName, FindField answers nullptr here.
std::string Texto(const data::DataSet& d, const char* coluna) {
  const data::Field* f = d.FindField(coluna);
  return f == nullptr || f->IsNull() ? std::string() : f->AsString();
}

// Null and absent both come back as 0, so the caller cannot tell them from a stored 0.
int Inteiro(const data::DataSet& d, const char* coluna) {
  const data::Field* f = d.FindField(coluna);
  return f == nullptr || f->IsNull() ? 0 : static_cast<int>(f->AsInteger());
}

// "123" and "PARAFUSO" give "123 - PARAFUSO"; without a name the code stands alone, with no
// trailing dash.
std::string Par(const std::string& codigo, const std::string& nome) {
  return nome.empty() ? codigo : codigo + " - " + nome;
}

}  // namespace

// Keeps references to both datasets, not copies, and reads them only in Preenche. They must stay
// alive and on the wanted row until then.
TF_MsgRegraNaoLocalizada::TF_MsgRegraNaoLocalizada(const data::DataSet& nota,
                                                   const data::DataSet& item, QWidget* owner)
    : ui::Form(owner), nota_(nota), item_(item) {
  setObjectName("F_MsgRegraNaoLocalizada");
  SetCaption("ATENÇÃO");
  // Returns the edit already set to a width in characters, so it can be both stored in its member
  // and placed in the layout.
  auto leitura = [this](const char* nome, int largura, QWidget* pai) {
    auto* e = new ui::Edit(nome, pai);
    e->SetReadOnly(true);
    return ui::Chars(e, largura);
  };
  auto* aviso = new ui::Label("lblAviso",
                              "Não foram localizadas todas as Regras de Impostos necessárias "
                              "para realizar a entrada desse produto.",
                              this);
  aviso->setWordWrap(true);
  auto* imagem = new ui::Label("imgAviso", "", this);
  imagem->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  GroupBoxItem = new ui::GroupBox("GroupBoxItem", " Ítem da Nota Entrada ", this);
  edtProduto = leitura("edtProduto", 50, GroupBoxItem);
  edtCategoria = leitura("edtCategoria", 50, GroupBoxItem);
  edtDataEntrada = leitura("edtDataEntrada", 10, GroupBoxItem);
  ui::Lay(GroupBoxItem, ui::Fields({{"lblProduto", "Produto", {edtProduto}},
                                    {"lblCategoria", "Categoria", {edtCategoria}},
                                    {"lblDataEntrada", "Data Entrada", {edtDataEntrada}}}));
  // The three tax groups are always built, whatever is missing, so their member pointers can be
  // used before and after Preenche chooses which to show.
  GroupBoxICMS = new ui::GroupBox("GroupBoxICMS", " Regra de ICMS não localizada ", this);
  edtUFOrigem = leitura("edtUFOrigem", 3, GroupBoxICMS);
  edtUFDestino = leitura("edtUFDestino", 3, GroupBoxICMS);
  edtNatureza = leitura("edtNatureza", 20, GroupBoxICMS);
  edtEnquadramentoICMS = leitura("edtEnquadramentoICMS", 20, GroupBoxICMS);
  edtNCM_ICMS = leitura("edtNCM_ICMS", 10, GroupBoxICMS);
  ui::Lay(GroupBoxICMS,
          ui::Fields({{"lblUFOrigem", "UF Origem", {edtUFOrigem}},
                      {"lblUFDestino", "UF Destino", {edtUFDestino}},
                      {"lblNatureza", "Natureza", {edtNatureza}},
                      {"lblEnquadramentoICMS", "Enquadramento", {edtEnquadramentoICMS}},
                      {"lblNCM_ICMS", "NCM", {edtNCM_ICMS}}}));
  GroupBoxIPI = new ui::GroupBox("GroupBoxIPI", " Regra de IPI não localizada ", this);
  edtFornecedorIPI = leitura("edtFornecedorIPI", 50, GroupBoxIPI);
  edtNCM_IPI = leitura("edtNCM_IPI", 10, GroupBoxIPI);
  ui::Lay(GroupBoxIPI, ui::Fields({{"lblFornecedorIPI", "Fornecedor", {edtFornecedorIPI}},
                                   {"lblNCM_IPI", "NCM", {edtNCM_IPI}}}));
  GroupBoxPISCOFINS =
      new ui::GroupBox("GroupBoxPISCOFINS", " Regra de PIS/COFINS não localizada ", this);
  edtFornecedorPISCOFINS = leitura("edtFornecedorPISCOFINS", 50, GroupBoxPISCOFINS);
  edtNCM_PISCOFINS = leitura("edtNCM_PISCOFINS", 10, GroupBoxPISCOFINS);
  edtEnquadramentoPISCOFINS = leitura("edtEnquadramentoPISCOFINS", 20, GroupBoxPISCOFINS);
  ui::Lay(
      GroupBoxPISCOFINS,
      ui::Fields({{"lblFornecedorPISCOFINS", "Fornecedor", {edtFornecedorPISCOFINS}},
                  {"lblNCM_PISCOFINS", "NCM", {edtNCM_PISCOFINS}},
                  {"lblEnquadramentoPISCOFINS", "Enquadramento", {edtEnquadramentoPISCOFINS}}}));
  btnOK = new ui::Button("btnOK", "OK", this);
  // The button needs no handler: its result ends the modal loop that ChamaTela starts.
  btnOK->ResultOnClick = ui::ModalResult::Ok;
  ui::Lay(this,
          ui::Column({ui::Row({imagem, ui::Grow(aviso)}), GroupBoxItem, GroupBoxICMS, GroupBoxIPI,
                      GroupBoxPISCOFINS, ui::Stretch(), ui::Row({ui::Stretch(), btnOK})}));
}

// Every edit is filled, even in groups that end up hidden; the flags decide only what is visible.
void TF_MsgRegraNaoLocalizada::Preenche(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS) {
  edtProduto->SetText(Par(Texto(item_, "CODIGO_MATERIAL"), Texto(item_, "NOME_MATERIAL")));
  edtCategoria->SetText(
      Par(Texto(nota_, "SEQUENCIAL_CATEGORIA_ENTRADA"), Texto(nota_, "NOME_CATEGORIA")));
  // The date does not go through Texto because it needs its own format; a null or absent date
  // leaves the edit blank.
  const data::Field* entrada = nota_.FindField("DATA_ENTRADA");
  edtDataEntrada->SetText(entrada == nullptr || entrada->IsNull()
                              ? std::string()
                              : FormatDateTime("dd/mm/yyyy", entrada->AsDateTime()));
  const std::string ncm = Texto(item_, "CODIGO_NCM");
  const std::string fornecedor =
      Par(Texto(nota_, "CODIGO_FORNECEDOR"), Texto(nota_, "RAZAO_SOCIAL_FORNECEDOR"));
  // One code feeds two descriptions, one worded for ICMS and one for PIS/COFINS, so the two edits
  // can show different texts for the same value.
  const int enquadramento = Inteiro(nota_, "ENQUADRAMENTO");
  edtUFOrigem->SetText(Texto(nota_, "UF_CLIENTE_FORNECEDOR"));
  edtUFDestino->SetText(Texto(nota_, "UF_EMPRESA"));
  edtNatureza->SetText(
      entrada::DescricaoNaturezaEstabelecimento(Inteiro(nota_, "NATUREZA_ESTABELECIMENTO")));
  edtEnquadramentoICMS->SetText(entrada::DescricaoEnquadramentoICMS(enquadramento));
  edtNCM_ICMS->SetText(ncm);
  edtFornecedorIPI->SetText(fornecedor);
  edtNCM_IPI->SetText(ncm);
  edtFornecedorPISCOFINS->SetText(fornecedor);
  edtNCM_PISCOFINS->SetText(ncm);
  edtEnquadramentoPISCOFINS->SetText(entrada::DescricaoEnquadramentoPISCOFINS(enquadramento));
  GroupBoxICMS->setVisible(FaltaICMS);
  GroupBoxIPI->setVisible(FaltaIPI);
  GroupBoxPISCOFINS->setVisible(FaltaPISCOFINS);
  // Comes after the groups are shown or hidden, so that the hidden ones take no room. Fixing the
  // size first would pin the dialog at its earlier size.
  adjustSize();
  setFixedSize(size());
}

void TF_MsgRegraNaoLocalizada::ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS) {
  Preenche(FaltaICMS, FaltaIPI, FaltaPISCOFINS);
  ShowModal();
}

namespace {

// The invoice's first item; FALTA_ICMS, FALTA_IPI and FALTA_PISCOFINS (1 or 0) name the
// missing rules, as the item form passes them.
const RegistraForm kAviso(
    "TF_MsgRegraNaoLocalizada",
    {"SEQUENCIAL_NOTA_ENTRADA", "FALTA_ICMS", "FALTA_IPI", "FALTA_PISCOFINS"},
    [](db::Connection& conn, const ArgumentosForm& a) {
      // The queries are declared before the dialog and so destroyed after it, which its references
      // need. ChamaTela blocks until the dialog closes, so they stay open all that time.
      data::Query nota(&conn), item(&conn);
      // The aliases must match the names Preenche asks for, since a misspelt one would only show
      // as an empty edit. The outer joins keep the invoice row when its category, supplier or
      // company has no match.
      nota.SQL.SetText(
          "SELECT N.SEQUENCIAL_CATEGORIA_ENTRADA, C.DESCRICAO NOME_CATEGORIA, N.DATA_ENTRADA, "
          "F.UF UF_CLIENTE_FORNECEDOR, E.UF UF_EMPRESA, N.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL "
          "RAZAO_SOCIAL_FORNECEDOR FROM KAPRO_MAT.NOTA_ENTRADA N LEFT JOIN "
          "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
          "N.SEQUENCIAL_CATEGORIA_ENTRADA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
          "F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIS.EMPRESA E ON "
          "E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA");
      // There may be several items; the order makes the first row, where the query stands after
      // Open, the one with the lowest sequence.
      item.SQL.SetText(
          "SELECT I.CODIGO_MATERIAL, M.DESCRICAO NOME_MATERIAL FROM KAPRO_MAT.ITEM_ENTRADA I "
          "LEFT JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL WHERE "
          "I.SEQUENCIAL_NOTA_ENTRADA = :NOTA ORDER BY I.SEQUENCIAL_ITEM_ENTRADA");
      const double chave = ArgumentoNumero(a, "SEQUENCIAL_NOTA_ENTRADA");
      nota.ParamByName("NOTA").SetAsFloat(chave);
      item.ParamByName("NOTA").SetAsFloat(chave);
      nota.Open();
      item.Open();
      TF_MsgRegraNaoLocalizada aviso(nota, item);
      // Only a value of exactly 1 shows a group.
      aviso.ChamaTela(ArgumentoNumero(a, "FALTA_ICMS") == 1, ArgumentoNumero(a, "FALTA_IPI") == 1,
                      ArgumentoNumero(a, "FALTA_PISCOFINS") == 1);
    });

}  // namespace

// Empty on purpose: a call to it makes the linker keep this unit when it sits in a static library,
// and with it the static object that registers the form.
void LigaFormMsgRegraNaoLocalizada() {}

}  // namespace kapro
