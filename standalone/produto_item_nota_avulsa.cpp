/*
 * Fills an invoice item from the product or service code typed or searched on the item form.
 * Leaving the code validates it, then a service takes a short path (description, unit, NCM) while
 * a product also loads the ICMS treatment of its group, its fiscal class, its warehouse and its
 * guideline price. The tax fields are taken from the group just while the item is being inserted,
 * so an existing item keeps its own. Steps share the current record of MainTable and the form's
 * `old_produto`, which tells a changed code from one merely left again. Refusals end in Abort(),
 * which also stops the calling step.
 */
#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
#include <cmath>
#include <span>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tela_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"

namespace kapro::avulsa {

using namespace tela;

// One edit serves both kinds of item: it is bound to the material code for a service and to the
// product code for a product, so label and binding have to change together with TIPO.
void TF_Nota_Avulsa_Detalhe_Item::LigaCodigo(bool servico) {
  lblProduto->setText(QString::fromUtf8(servico ? "Serviço" : "Produto"));
  edtProduto->SetDataField(servico ? "CODIGO_MATERIAL" : "CODIGO_PRODUTO");
}

void TF_Nota_Avulsa_Detalhe_Item::RadiveDBRadioGroup1Click() {
  data::DataSet& q = *MainTable;
  const bool servico = RadiveDBRadioGroup1->ItemIndex() == 1;
  if (!Editando(q)) q.Edit();
  q.FieldByName("TIPO").SetAsString(servico ? "S" : "P");
  LigaCodigo(servico);
  // Both codes are emptied, whichever one the edit shows, because ValidaProdutoServico and the
  // later lookups read both columns. Unit, tax situation and operation go as well, as they came
  // from the item of the other type.
  for (const char* c : {"CODIGO_PRODUTO", "CODIGO_MATERIAL", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA",
                        "UNIDADE_MEDIDA", "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_NATUREZA_OPERACAO"})
    q.FieldByName(c).SetValue(Variant());
  for (const char* c : {"QUANTIDADE", "PESO", "VALOR_UNITARIO", "DESCONTO_PERCENTUAL"})
    q.FieldByName(c).SetAsFloat(0);
}

void TF_Nota_Avulsa_Detalhe_Item::b_produtoClick() {
  if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
  const bool servico = Texto(*MainTable, "TIPO") == "S";
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      servico ? "SELECT /*PRG# 4489*/ M.CODIGO_MATERIAL \"Código\", M.DESCRICAO \"Descrição\" "
                "FROM KAPRO_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = 'S' AND UPPER(M.DESCRICAO) "
                "LIKE :wordsearch ORDER BY 2"
              : "SELECT /*PRG# 4489*/ NVL(P.DESCRICAO_FATURAMENTO, P.NOME) \"Descrição\", "
                "P.CODIGO_PRODUTO \"Código\" FROM KAPRO_VEN.PRODUTO P WHERE "
                "UPPER(NVL(P.DESCRICAO_FATURAMENTO, P.NOME)) LIKE :wordsearch ORDER BY 1");
  // The position of the code column differs between the two queries: first for services, second
  // for products, whose list begins with the description. Changing a SELECT list means changing
  // this number too.
  pesquisa.ResultField = servico ? 1 : 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNull()) return;
  data::DataSet& q = *MainTable;
  if (!Editando(q)) q.Edit();
  q.FieldByName(servico ? "CODIGO_MATERIAL" : "CODIGO_PRODUTO").SetValue(v);
  // Runs the same path as leaving the edit by hand, so a searched code is validated and fills the
  // item like a typed one.
  edtProdutoExit();
}

// Checks that the code exists and may be invoiced, and keeps SEQUENCIAL_PRODUTO in step with it.
// With both codes blank it returns false without a message; the other refusals show one and put
// the focus back on the code. edtProdutoExit aborts on false.
bool TF_Nota_Avulsa_Detalhe_Item::ValidaProdutoServico() {
  data::DataSet& q = *MainTable;
  if (RetiraEspacos(Texto(q, "CODIGO_PRODUTO")).empty() &&
      RetiraEspacos(Texto(q, "CODIGO_MATERIAL")).empty())
    return false;
  const bool servico = Texto(q, "TIPO") == "S";
  // Product and service are looked up together, the product row first. Products count as enabled;
  // a service is refused only when HABILITA_FATURAMENTO is 0, since a null is read as 1.
  auto st = conn_.Prepare(
      "SELECT /*4488*/ 1 ORDEM, P.SEQUENCIAL_PRODUTO, 1 HABILITA FROM KAPRO_VEN.PRODUTO P WHERE "
      "P.CODIGO_PRODUTO = :PRODUTO UNION ALL SELECT 2, 1, NVL(M.HABILITA_FATURAMENTO, 1) FROM "
      "KAPRO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :MATERIAL AND M.TIPO_MATERIAL = 'S' ORDER "
      "BY 1");
  st->SetParam("PRODUTO", q.FieldByName("CODIGO_PRODUTO").Value());
  st->SetParam("MATERIAL", q.FieldByName("CODIGO_MATERIAL").Value());
  st->Execute();
  const bool achou = st->Next();
  const Variant sequencial = achou ? st->Value(1) : Variant();
  const bool habilitado = achou && Numero(st->Value(2)) != 0;
  st->Close();
  auto recusa = [this](const char* mensagem) {
    ui::MessageDlg(mensagem, MsgDlgType::Error, {ModalResult::Ok});
    if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
    return false;
  };
  if (!achou)
    return recusa(servico ? "Código de serviço inexistente. Por favor informe um serviço válido!"
                          : "Código de produto inexistente. Por favor informe um produto válido!");
  if (!habilitado)
    return recusa(
        "Este produto / material não está habilitado para faturamento. Por favor verificar no "
        "cadastro correspondente!");
  // Only a changed key touches the record (leaving the code unchanged saves nothing).
  const Variant chave = servico ? Variant() : sequencial;
  // A service has no product key, so a key left by an earlier product is emptied here and the
  // constant 1 of the second branch is not stored for it.
  if (Texto(q, "SEQUENCIAL_PRODUTO") != Texto(chave)) {
    if (!Editando(q)) q.Edit();
    q.FieldByName("SEQUENCIAL_PRODUTO").SetValue(chave);
  }
  return true;
}

// Called by edtProdutoExit after validation. The description is written first and stays on the
// record even if the missing unit then aborts; the unit and the NCM are written only past that
// check.
void TF_Nota_Avulsa_Detalhe_Item::ServicoExit() {
  data::DataSet& q = *MainTable;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ M.DESCRICAO, U.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO FROM "
      "KAPRO_MAT.MATERIAL M LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
      "M.UNIDADE WHERE M.CODIGO_MATERIAL = :MATERIAL");
  st->SetParam("MATERIAL", q.FieldByName("CODIGO_MATERIAL").Value());
  st->Execute();
  const bool achou = st->Next();
  const Variant nome = achou ? st->Value(0) : Variant(), unidade = achou ? st->Value(1) : Variant(),
                descricao = achou ? st->Value(2) : Variant();
  st->Close();
  q.FieldByName("DESCRICAO").SetValue(nome);
  // The left join keeps a service whose unit is blank or unknown, so both cases arrive here as a
  // null unit.
  if (unidade.IsNullOrEmpty()) {
    ui::MessageDlg(
        "ATENÇÃO: O serviço informado não possui unidade de medida cadastrado. Por favor "
        "verifique no cadastro de serviços!",
        MsgDlgType::Warning, {ModalResult::Ok});
    Abort();
  }
  q.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(unidade);
  q.FieldByName("UNIDADE_MEDIDA").SetValue(descricao);
  // The NCM only of a material kept in a warehouse.
  auto c = conn_.Prepare(
      "SELECT /*PRG# 4489*/ CF.CODIGO_NCM, M.ID_CLASSIFICACAO_FISCAL FROM KAPRO_MAT.MATERIAL M "
      "INNER JOIN KAPRO_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO "
      "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
      "M.ID_CLASSIFICACAO_FISCAL WHERE M.CODIGO_MATERIAL = :MATERIAL");
  c->SetParam("MATERIAL", q.FieldByName("CODIGO_MATERIAL").Value());
  c->Execute();
  const bool classe = c->Next();
  q.FieldByName("CODIGO_NCM").SetValue(classe ? c->Value(0) : Variant());
  q.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(classe ? c->Value(1) : Variant());
  c->Close();
}

// Runs for new and existing items alike; `inserindo` limits just the choice of the operation and
// the DIFAL setup. Fiscal class and NCM are rewritten on each run, and are emptied when the
// product has no material in a known warehouse, because those joins are inner.
void TF_Nota_Avulsa_Detalhe_Item::DadosDoProduto(bool inserindo) {
  data::DataSet& q = *MainTable;
  const Variant produto = q.FieldByName("CODIGO_PRODUTO").Value();
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ CF.CODIGO_NCM, P.ID_CLASSIFICACAO_FISCAL, P.CODIGO_MATERIAL, "
      "M.CODIGO_ALMOXARIFADO, A.NOME FROM KAPRO_VEN.PRODUTO P INNER JOIN KAPRO_MAT.MATERIAL M ON "
      "M.CODIGO_MATERIAL = P.CODIGO_MATERIAL INNER JOIN KAPRO_MAT.V_ALMOXARIFADO A ON "
      "A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
      "ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL WHERE P.CODIGO_PRODUTO = "
      ":PRODUTO");
  st->SetParam("PRODUTO", produto);
  st->Execute();
  if (st->Next()) {
    q.FieldByName("CODIGO_NCM").SetValue(st->Value(0));
    q.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(st->Value(1));
    q.FieldByName("CODIGO_MATERIAL").SetValue(st->Value(2));
    q.FieldByName("CODIGO_ALMOXARIFADO").SetValue(st->Value(3));
    q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(st->Value(4));
  } else {
    q.FieldByName("CODIGO_NCM").SetValue(Variant());
    q.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(Variant());
  }
  st->Close();
  // Under METODO_C the item's type, IPI rate and operation are left as they are.
  if (Texto(LeConfiguracao(conn_, "CALCULO_FATURAMENTO")) != "METODO_C") {
    const double natureza =
        BuscaNaturezaOperacaoGrupoICMS(true, Numero(q, "SEQUENCIAL_NOTA_SAIDA"));
    auto p = conn_.Prepare(
        "SELECT /*PRG# 4489*/ P.NATUREZA, NVL(P.TRIBUTA_IPI, 0), NVL(CF.ALIQUOTA_IPI, 0) FROM "
        "KAPRO_VEN.PRODUTO P LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON "
        "CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL WHERE P.CODIGO_PRODUTO = "
        ":PRODUTO");
    p->SetParam("PRODUTO", produto);
    p->Execute();
    if (p->Next()) {
      // The product's NATUREZA has the last word on the type: a code entered as a product becomes
      // type S here when NATUREZA is S.
      q.FieldByName("TIPO").SetAsString(Texto(p->Value(0)) == "S" ? "S" : "P");
      if (Numero(p->Value(1)) == 1) q.FieldByName("IPI").SetAsFloat(Numero(p->Value(2)));
    }
    p->Close();
    // The operation found by the first search replaces whatever the item has. When that search
    // gives 0, an operation already on the item is kept, and the second search is made only for an
    // item without one. For example, with 0 from the first search and 5102 on the item, 5102
    // stays.
    if (inserindo) {
      if (natureza != 0)
        q.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(natureza);
      else if (Numero(q, "CODIGO_NATUREZA_OPERACAO") == 0)
        q.FieldByName("CODIGO_NATUREZA_OPERACAO")
            .SetAsFloat(BuscaNaturezaOperacaoGrupoICMS(false, Numero(q, "SEQUENCIAL_NOTA_SAIDA")));
      ConfiguraAbaDifal();
    }
  }
  // The guideline value: the product's positive price in the configured guideline table.
  const Variant pauta = conn_.SelectValue(
      "SELECT /*PRG# 4489*/ MAX(IP.PRECO_TABELA) FROM KAPRO_VEN.ITEM_PRECO IP INNER JOIN "
      "KAPRO.CONFIG_KAPRO C ON C.TABELA_PAUTA = IP.SEQUENCIAL_TABELA_PRECO WHERE "
      "IP.SEQUENCIAL_PRODUTO = :PRODUTO AND IP.PRECO_TABELA > 0",
      {produto});
  // MAX returns one row in any case: the highest price when several rows fit, or a null when none
  // is positive.
  q.FieldByName("VALOR_UNITARIO_PAUTA").SetAsFloat(Numero(pauta));
}

namespace {

const char* const kSemMaterial = "É Necessário Informar o Produtos!";

// The warehouses of the company that hold a stock row of the material, with the columns
// "Código" and "Descrição" (all numbers, formatted into the text).
std::string SqlAlmoxarifadosMaterial(double empresa, double material) {
  return "SELECT /*PRG# 4489*/ A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\" FROM "
         "KAPRO_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = " +
         FormatFloat("0", empresa) +
         " AND EXISTS (SELECT 1 FROM KAPRO_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = "
         "A.CODIGO_ALMOXARIFADO AND E.CODIGO_MATERIAL = " +
         FormatFloat("0", material) + ") ORDER BY 2";
}

}  // namespace

// Offers the warehouses that stock the item's material, so a material must be known first; without
// one the click warns and aborts. A chosen code goes through edtAlmoxarifadoExit, which fills in
// the name and applies the same conditions as the list.
void TF_Nota_Avulsa_Detalhe_Item::btnAlmoxarifadoEstoqueClick() {
  data::DataSet& q = *MainTable;
  if (Texto(q, "CODIGO_MATERIAL").empty()) {
    ui::MessageDlg(kSemMaterial, MsgDlgType::Warning, {ModalResult::Ok});
    if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
    Abort();
  }
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = SqlAlmoxarifadosMaterial(nota_.Lista().EmpresaLista(), Numero(q, "CODIGO_MATERIAL"));
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 1;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  // The record must be in edit state before the exit handler is called, because that handler
  // returns at once otherwise and the name would not follow the code.
  if (!Editando(q)) q.Edit();
  q.FieldByName("CODIGO_ALMOXARIFADO").SetValue(v);
  if (edtAlmoxarifado->isVisible() && edtAlmoxarifado->isEnabled()) edtAlmoxarifado->setFocus();
  edtAlmoxarifadoExit();
}

void TF_Nota_Avulsa_Detalhe_Item::edtAlmoxarifadoExit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  // The checks below read the dataset, so the text still in the control has to reach the record
  // first.
  edtAlmoxarifado->UpdateRecord();
  // An empty or zero code is accepted as "no warehouse": only the name is cleared, and no material
  // is asked for.
  if (Numero(q, "CODIGO_ALMOXARIFADO") == 0) {
    q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(Variant());
    return;
  }
  if (Texto(q, "CODIGO_MATERIAL").empty()) {
    ui::MessageDlg(kSemMaterial, MsgDlgType::Warning, {ModalResult::Ok});
    if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
    Abort();
  }
  // Company and stock row are tested as in SqlAlmoxarifadosMaterial; if the two conditions drift
  // apart, a warehouse picked from the list could be refused here.
  const Variant nome = conn_.SelectValue(
      "SELECT /*PRG# 4489*/ A.NOME FROM KAPRO_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = "
      ":EMPRESA AND A.CODIGO_ALMOXARIFADO = :ALMOXARIFADO AND EXISTS (SELECT 1 FROM "
      "KAPRO_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND "
      "E.CODIGO_MATERIAL = :MATERIAL)",
      {Variant(nota_.Lista().EmpresaLista()), Variant(Numero(q, "CODIGO_ALMOXARIFADO")),
       Variant(Numero(q, "CODIGO_MATERIAL"))});
  if (nome.IsNullOrEmpty()) {
    ui::MessageBox(
        "Almoxarifado não localizado ou inativo!\rVerifique se o código foi digitado "
        "corretamente.",
        " Atenção ", ui::MsgIcon::Warning);
    // Unlike the missing material, an unknown warehouse does not abort: the focus returns to the
    // edit and both code and name are emptied, so the record holds no code without a name.
    if (edtAlmoxarifado->isVisible() && edtAlmoxarifado->isEnabled()) edtAlmoxarifado->setFocus();
    q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(Variant());
    q.FieldByName("CODIGO_ALMOXARIFADO").SetValue(Variant());
    return;
  }
  q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(nome);
}

// Entry point for a typed or searched code. Each path that finishes without Abort() ends in
// MonofasicoDoProduto: the service, the unchanged product and the changed product.
void TF_Nota_Avulsa_Detalhe_Item::edtProdutoExit() {
  data::DataSet& q = *MainTable;
  edtProduto->UpdateRecord();
  if (!ValidaProdutoServico()) Abort();
  if (Texto(q, "TIPO") == "S") {
    ServicoExit();
    MonofasicoDoProduto();
    return;
  }
  const std::string produto = Texto(q, "CODIGO_PRODUTO");
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  // Computed before the test for an unchanged code, since it also depends on the invoice's
  // category and customer, which can differ while the product stays the same.
  V_SomaIpiBaseCalculoIcms = static_cast<int>(SomaIPIBaseCalculoICMS(
      conn_, produto, Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO"), Numero(nota, "CODIGO_CLIENTE")));
  // Leaving the edit without changing the code must not reload the item, or descriptions and taxes
  // adjusted since would be overwritten.
  if (produto == old_produto) {
    MonofasicoDoProduto();
    return;
  }
  auto p = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(P.DESCRICAO_FATURAMENTO, P.NOME), P.CODIGO_UNIDADE_MEDIDA, "
      "P.SEQUENCIAL_GRUPO_ICMS, U.DESCRICAO, CF.CODIGO_SITUACAO_IPI, NVL(P.INDICE_MISTURA, 0), "
      "P.CODIGO_PRODUTO_ANP FROM "
      "KAPRO_VEN.PRODUTO P INNER JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
      "P.CODIGO_UNIDADE_MEDIDA LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON "
      "CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL WHERE P.CODIGO_PRODUTO = :PRODUTO");
  p->SetParam("PRODUTO", Variant(Numero(q, "CODIGO_PRODUTO")));
  p->Execute();
  // The product is already known to exist, so no row here means that the inner join found no unit
  // of measure.
  if (!p->Next()) {
    p->Close();
    ui::MessageDlg(
        "ATENÇÃO: O produto informado não possui unidade de medida cadastrado. Por favor "
        "verifique no cadastro de produtos!",
        MsgDlgType::Warning, {ModalResult::Ok});
    Abort();
  }
  const Variant descricao = p->Value(0), unidade = p->Value(1), grupo = p->Value(2),
                nomeUnidade = p->Value(3), situacaoIpi = p->Value(4), indiceMistura = p->Value(5),
                produtoAnp = p->Value(6);
  p->Close();
  q.FieldByName("DESCRICAO").SetValue(descricao);
  q.FieldByName("PERCENTUAL_INDICE_MISTURA").SetValue(indiceMistura);
  q.FieldByName("CODIGO_PRODUTO_ANP").SetValue(produtoAnp);
  q.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(unidade);
  q.FieldByName("UNIDADE_MEDIDA").SetValue(nomeUnidade);
  // The treatment of the group of the product of the same material sold by the unit (the
  // product's own when it has no material), for the customer's region and the category.
  const Variant destino = Destino(conn_, nota);
  // P is the item's product and PGR the one whose ICMS group is used. If product 100 is a box of
  // 12 of material 7 and product 101 is the same material with QUANTIDADE_CAIXA 1, item 100 takes
  // the group of 101. Several rows can match; the lowest SEQUENCIAL_ITEM_GRUPO_ICMS wins. The
  // credit benefit is a left join limited to the invoice's company, so a treatment without one is
  // still found.
  auto t = conn_.Prepare(
      "SELECT /*PRG# 4489*/ I.CODIGO_SITUACAO_TRIBUTARIA, I.CST_SIMPLES_NACIONAL, "
      "I.CST_CONSUMIDOR_FINAL, I.ALIQUOTA, I.ALIQUOTA_SIMPLES_NACIONAL, "
      "I.ALIQUOTA_CONSUMIDOR_FINAL, I.REDUCAO, I.REDUCAO_SIMPLES_NACIONAL, "
      "I.REDUCAO_CONSUMIDOR_FINAL, I.ICMS_DIFERIDO, I.ICMS_DIFERIDO_SIMPLES_NACIONAL, "
      "I.ICMS_DIFERIDO_CONSUMIDOR_FINAL, NVL(I.POSSUI_EXCEC_SIMPLES_NACIONAL, 0), "
      "NVL(I.ADREMICMSRETEN, 0), (SELECT MAX(B.ALIQUOTA_BENEFICIO_FISCAL) FROM "
      "KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL B WHERE B.SEQUENCIAL_ITEM_GRUPO_ICMS = "
      "I.SEQUENCIAL_ITEM_GRUPO_ICMS AND B.TIPO_BENEFICIO = 'ID'), I.ALIQUOTA_INTERNA_DEST_DIFAL, "
      "I.ALIQ_INT_REDUCAO_DEST_DIFAL, CASE WHEN I.TIPO_FUNDO_POBREZA_DIFAL = 'G' THEN "
      "I.ALIQUOTA_FUNDO_POBREZA_DIFAL ELSE (SELECT MAX(F.PERCENTUAL_FUNDO_POBREZA) FROM "
      "KAPRO_VEN.ALIQUOTA_FUNDO_POBREZA F WHERE F.UF = :UF AND F.ID_CLASSIFICACAO_FISCAL = "
      "P.ID_CLASSIFICACAO_FISCAL) END, I.REDUCAO_SUBSTITUICAO, I.ICMS_INTERNO, I.IVA_INCISO, "
      "(SELECT MAX(B.ALIQUOTA_DESONERACAO) FROM KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL B WHERE "
      "B.SEQUENCIAL_ITEM_GRUPO_ICMS = I.SEQUENCIAL_ITEM_GRUPO_ICMS AND B.TIPO_BENEFICIO = 'ID'), "
      "CP.TIPO_BENEFICIO, CP.ALIQUOTA_CREDITO_PRESUMIDO, CP.ALIQUOTA_CUSTO_ICMS, "
      "CP.ALIQUOTA_RETENCAO, NVL(CP.GERAR_TITULO_PAGAR_RETENCAO, 0), CP.UF, CP.CODIGO_AJUSTE, "
      "CP.CODIGO_AJUSTE_APURACAO, CP.ID_HISTORICO_ICMS, CP.OBSERVACAO, NVL(I.ADREMICMSRET, 0), "
      "NVL(I.MOTREDADREM, 9), NVL(I.ALIQUOTA_DESTINO, 0) "
      "FROM KAPRO_VEN.ITEM_GRUPO_ICMS I "
      "INNER JOIN KAPRO_VEN.PRODUTO PGR ON PGR.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS "
      "INNER JOIN KAPRO_VEN.PRODUTO P ON ((P.CODIGO_MATERIAL IS NULL AND PGR.CODIGO_PRODUTO = "
      "P.CODIGO_PRODUTO) OR (PGR.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND PGR.QUANTIDADE_CAIXA = "
      "1)) LEFT JOIN KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL CP ON CP.SEQUENCIAL_ITEM_GRUPO_ICMS = "
      "I.SEQUENCIAL_ITEM_GRUPO_ICMS AND CP.TIPO_BENEFICIO = 'CP' AND CP.CODIGO_EMPRESA = :EMPRESA "
      "WHERE P.CODIGO_PRODUTO = :PRODUTO AND I.DESTINO = :DESTINO AND "
      "I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA ORDER BY I.SEQUENCIAL_ITEM_GRUPO_ICMS");
  t->SetParam("UF", Variant(nota_.UfNota()));
  t->SetParam("EMPRESA", Variant(Numero(nota, "CODIGO_EMPRESA")));
  t->SetParam("PRODUTO", Variant(Numero(q, "CODIGO_PRODUTO")));
  t->SetParam("DESTINO", destino);
  t->SetParam("CATEGORIA", Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO")));
  t->Execute();
  // Without a treatment for this destination and category the entry stops before any tax field is
  // written, though description and unit are already on the record.
  if (!t->Next()) {
    t->Close();
    ui::MessageDlg("Verifique o Grupo de ICMS: " + Texto(grupo) +
                       ". Não localizado Item para o Destino: " + Texto(destino) +
                       " e Categoria: " + Texto(nota, "SEQUENCIAL_CATEGORIA_PEDIDO"),
                   MsgDlgType::Warning, {ModalResult::Ok});
    Abort();
  }
  // Keeps a null apart from a zero, so that IcmsDoGrupo can tell a rate that was not filled in
  // from a rate of 0.
  auto numero = [&](int c) {
    return t->IsNull(c) ? std::optional<double>() : std::optional<double>(t->AsFloat(c));
  };
  auto texto = [&](int c) { return t->IsNull(c) ? std::string() : RetiraEspacos(t->AsString(c)); };
  TratamentoGrupoIcms g;
  // The column numbers from here to the close follow the SELECT list above. A column added in the
  // middle shifts all later ones, so new columns belong at the end.
  g.Cst = texto(0);
  g.CstSimplesNacional = texto(1);
  g.CstConsumidorFinal = texto(2);
  g.Aliquota = numero(3);
  g.AliquotaSimplesNacional = numero(4);
  g.AliquotaConsumidorFinal = numero(5);
  g.Reducao = numero(6);
  g.ReducaoSimplesNacional = numero(7);
  g.ReducaoConsumidorFinal = numero(8);
  g.Diferido = numero(9);
  g.DiferidoSimplesNacional = numero(10);
  g.DiferidoConsumidorFinal = numero(11);
  g.ExcecaoSimplesNacional = t->AsFloat(12) == 1;
  g.AdRemIcmsReten = t->AsFloat(13);
  g.AliquotaBeneficioFiscal = numero(14).value_or(0);
  // The DIFAL, ST, relief and crédito-presumido rules of the treatment.
  const Variant internaDestino = t->Value(15), reducaoDestino = t->Value(16),
                reducaoSt = t->Value(18), icmsInterno = t->Value(19);
  // A treatment without poverty fund or relief benefit counts as 0 for both. The relief rate of
  // column 21 and the benefit rate of column 14 are separate maxima over the same kind of benefit
  // row.
  const double fundoPobreza = numero(17).value_or(0), desoneracao = numero(21).value_or(0);
  const std::string ivaInciso = texto(20);
  const bool creditoPresumido = texto(22) == "CP";
  const Variant aliquotaCredito = t->Value(23), custoIcms = t->Value(24), retencao = t->Value(25),
                historico = t->Value(30);
  const bool tituloRetencao = t->AsFloat(26) == 1;
  const CreditoPresumido contabil{texto(27), texto(28), texto(29), texto(30), texto(31)};
  const double adRemRetido = t->AsFloat(32), motivoAdRem = t->AsFloat(33),
               aliquotaDestino = t->AsFloat(34);
  t->Close();
  // Set once both lookups have succeeded. If either of them aborts, the code still counts as
  // changed and the next exit runs them again.
  old_produto = produto;
  // On an item being edited the whole block below is skipped, which keeps its stored ICMS, IPI,
  // DIFAL and credit values even though the product changed.
  const bool inserindo = q.State() == data::DataSetState::Insert;
  if (inserindo) {
    // The recipient's two traits are added before IcmsDoGrupo runs, since the treatment carries
    // separate rates, reductions and deferrals for a final consumer and for Simples Nacional.
    g.ConsumidorFinal = LeDestinatario(conn_, nota).ConsumidorFinal;
    g.SimplesNacional =
        Numero(conn_.SelectValue(
            "SELECT /*PRG# 4489*/ NVL(E.SIMPLES_NACIONAL, 0) FROM KAPRO_FIN.CLIENTE C INNER JOIN "
            "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = :C",
            {Variant(Numero(nota, "CODIGO_CLIENTE"))})) == 1;
    const IcmsGrupoItem r = IcmsDoGrupo(g);
    q.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(r.CODIGO_SITUACAO_TRIBUTARIA);
    q.FieldByName("ICMS").SetAsFloat(r.ICMS);
    q.FieldByName("REDUCAO_BASE_ICMS").SetAsFloat(r.REDUCAO_BASE_ICMS);
    q.FieldByName("ICMS_DIFERIDO").SetAsFloat(r.ICMS_DIFERIDO);
    q.FieldByName("ADREMICMSRETEN").SetAsFloat(r.ADREMICMSRETEN);
    // The group's monophasic rules; the values are computed again from the quantity.
    q.FieldByName("ADREMICMSRET").SetAsFloat(adRemRetido);
    for (const char* campo : {"QBCMONORETEN", "VICMSMONORETEN", "QBCMONORET", "VICMSMONORET"})
      q.FieldByName(campo).SetAsFloat(0);
    q.FieldByName("MOTREDADREM").SetAsFloat(motivoAdRem);
    // The destination percentage is written for situation 015 alone; other situations leave the
    // field untouched.
    if (r.CODIGO_SITUACAO_TRIBUTARIA == "015")
      q.FieldByName("PERCENTUAL_DESTINO").SetAsFloat(aliquotaDestino);
    const Variant nome = conn_.SelectValue(
        "SELECT /*PRG# 4489*/ DESCRICAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
        "CODIGO_SITUACAO_TRIBUTARIA = :CST",
        {Variant(r.CODIGO_SITUACAO_TRIBUTARIA)});
    q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(nome);
    DBText14->setText(QString::fromStdString(Texto(nome)));
    situacaoTributariaICMSAnterior = r.CODIGO_SITUACAO_TRIBUTARIA;
    // The IPI situation of the product's fiscal class.
    q.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetValue(situacaoIpi);
    const Variant nomeIpi = conn_.SelectValue(
        "SELECT /*PRG# 4489*/ DESCRICAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE "
        "CODIGO_SITUACAO_IPI = :CST AND OPERACAO = 'S'",
        {situacaoIpi});
    q.FieldByName("DESCRICAO_SITUACAO_IPI").SetValue(nomeIpi);
    lblSituacaoIpi->setText(QString::fromStdString(Texto(nomeIpi)));
    q.FieldByName("IVA_INCISO").SetAsString(ivaInciso);
    q.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(desoneracao);
    q.FieldByName("ALIQ_ICMS_INTERNA_UF_DESTINO").SetValue(internaDestino);
    q.FieldByName("ALIQ_INT_REDUCAO_DEST_DIFAL").SetValue(reducaoDestino);
    q.FieldByName("PERCENTUAL_COMBATE_POBREZA").SetAsFloat(fundoPobreza);
    q.FieldByName("REDUCAO_BASE_ICMS_ST").SetValue(reducaoSt);
    q.FieldByName("ALIQUOTA_ICMS_ST").SetValue(icmsInterno);
    q.FieldByName("ALIQUOTA_CREDITO_PRESUMIDO").SetValue(aliquotaCredito);
    q.FieldByName("ALIQUOTA_CREDITO_PRESUMIDO_MT").SetValue(custoIcms);
    // The retention rate reaches the item only when the benefit asks for a payable title.
    if (tituloRetencao) q.FieldByName("ALIQUOTA_RETENCAO").SetValue(retencao);
    q.FieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").SetAsString(contabil.CodigoAjuste);
    q.FieldByName("ID_HISTORICO_CRED_PRESUMIDO").SetValue(historico);
    q.FieldByName("COD_AJUSTE_PRESUMIDO_APURACAO").SetAsString(contabil.CodigoAjusteApuracao);
    // The accounting data are demanded only when a credit benefit row was joined; an empty answer
    // from FaltaCreditoPresumido means that nothing is missing.
    if (creditoPresumido) {
      const std::string falta = FaltaCreditoPresumido(contabil);
      if (!falta.empty()) {
        ui::MessageDlg(falta, MsgDlgType::Warning, {ModalResult::Ok});
        Abort();
      }
    }
    // An internal destination rate above 0, such as 18, sets the share to 100; a null or 0 leaves
    // the field as it is.
    if (!internaDestino.IsNullOrEmpty() && Numero(internaDestino) > 0)
      q.FieldByName("PERCENTUAL_ICMS_INTER_PART").SetAsFloat(100);
    // The relief benefit's switches, its resolution-33 flag stored on the item; a product
    // without the benefit keeps none of the last product's.
    V_PossuiResolucaoSefaz_33 = 0;
    V_AliquotaBeneficioFiscal = V_ReducaoBeneficioFiscal = 0;
    V_CodigoAjusteIcmsDesonerado.clear();
    // Has to run between the resets above and the line below, which copies the flag it may have
    // set onto the item.
    CarregaBeneficioIcmsDesonerado();
    q.FieldByName("POSSUI_RESOLUCAO_ICMS_SEFAZ").SetAsFloat(V_PossuiResolucaoSefaz_33);
    vicmsDiferidoGrupoICMS = r.DiferidoGrupo;
    V_aliquota_ICMS = r.AliquotaGrupo;
    RotulosIcms();
  }
  // `inserindo` is passed on as read before the fields were filled. This step stores the fiscal
  // class, material and operation on the record, ahead of the remaining tax steps that work on the
  // same item.
  DadosDoProduto(inserindo);
  parametros_pis_cofins_metodo_b();
  CopiaImpostosNotaReferenciada(produto);
  MonofasicoDoProduto();
}

}  // namespace kapro::avulsa
