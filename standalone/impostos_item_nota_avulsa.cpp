/*
 * Works out the taxes of one item of a stand-alone invoice: ICMS with its substitution, relief,
 * monophasic and DIFAL parts, IPI, PIS/COFINS and ISS. A field's exit handler looks up the rules
 * of the typed code by SQL and opens or closes the edits it affects. The row is then copied into
 * an ItemNotaAvulsa, an engine function changes that copy, and GravaItem, GravaIcms or PoeNumero
 * put the figures back. The handlers share state: the V_ members describe the current ICMS
 * situation and must be refreshed by VerificaSituacaoIcms before relief is calculated, while the
 * old_ members tell a real change from a mere pass through a field. Recalcula leads to the totals,
 * which end by running the monophasic tax again over the row just written.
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

namespace {

// Writes a figure the taxes give the item; 0 over an empty figure is the figure as read, not a
// change of the item.
void PoeNumero(data::DataSet& q, const char* campo, double valor) {
  data::Field& f = q.FieldByName(campo);
  // The exception holds only in the Edit state. An empty IPI on a stored row given 0 goes through
  // SetAsRead; the same 0 on a row being inserted, or a 5 in either state, goes through
  // SetAsFloat.
  if (valor == 0 && f.IsNull() && q.State() == data::DataSetState::Edit)
    f.SetAsRead(Variant(0.0));
  else
    f.SetAsFloat(valor);
}

// The item row back from the engine.
void GravaItem(data::DataSet& q, const ItemNotaAvulsa& i) {
  // The engine changes a copy of the row, so a column it calculates reaches the row only if it is
  // listed here or in GravaIcms. Unlike PoeNumero, this writes 0 over an empty column as an
  // ordinary value.
  const std::pair<const char*, double> valores[] = {
      {"VALOR_UNITARIO", i.VALOR_UNITARIO},
      {"VALOR_TOTAL", i.VALOR_TOTAL},
      {"DESCONTO_PERCENTUAL", i.DESCONTO_PERCENTUAL},
      {"DESCONTO_VALOR", i.DESCONTO_VALOR},
      {"DESPESAS_ACESSORIAS", i.DESPESAS_ACESSORIAS},
      {"IPI_VALOR", i.IPI_VALOR},
      {"BASE_CALCULO_IPI", i.BASE_CALCULO_IPI},
      {"BASE_CALCULO_ICMS", i.BASE_CALCULO_ICMS},
      {"VALOR_ICMS_NFE", i.VALOR_ICMS_NFE},
      {"BASE_CALCULO_PIS", i.BASE_CALCULO_PIS},
      {"BASE_CALCULO_COFINS", i.BASE_CALCULO_COFINS},
      {"VALOR_PIS_NFE", i.VALOR_PIS_NFE},
      {"VALOR_COFINS_NFE", i.VALOR_COFINS_NFE},
      {"BASE_CALCULO_ICMS_UF_DESTINO", i.BASE_CALCULO_ICMS_UF_DESTINO},
      {"BASE_CALCULO_ISS", i.BASE_CALCULO_ISS},
      {"VALOR_ISS", i.VALOR_ISS},
  };
  for (const auto& [campo, valor] : valores) q.FieldByName(campo).SetAsFloat(valor);
}

// The ICMS family's columns back into the row: relief, monophasic and DIFAL; no motive and no
// code are written as empty.
void GravaIcms(data::DataSet& q, const ItemNotaAvulsa& i) {
  // BASE_CALCULO_ICMS, VALOR_ICMS_NFE and BASE_CALCULO_ICMS_UF_DESTINO are also written by
  // GravaItem, so the later of the two wins. The callers therefore read the row with LeItem just
  // before their calculation; a struct kept from earlier would bring old figures back.
  const std::pair<const char*, double> valores[] = {
      {"ICMS", i.ICMS},
      {"REDUCAO_BASE_ICMS", i.REDUCAO_BASE_ICMS},
      {"ICMS_DIFERIDO", i.ICMS_DIFERIDO},
      {"BASE_CALCULO_ICMS", i.BASE_CALCULO_ICMS},
      {"VALOR_ICMS_NFE", i.VALOR_ICMS_NFE},
      {"ALIQUOTA_DESONERACAO", i.ALIQUOTA_DESONERACAO},
      {"VALOR_DESONERACAO", i.VALOR_DESONERACAO},
      {"QBCMONORETEN", i.QBCMONORETEN},
      {"ADREMICMSRETEN", i.ADREMICMSRETEN},
      {"VICMSMONORETEN", i.VICMSMONORETEN},
      {"QBCMONORET", i.QBCMONORET},
      {"ADREMICMSRET", i.ADREMICMSRET},
      {"VICMSMONORET", i.VICMSMONORET},
      {"VICMSMONOOP", i.VICMSMONOOP},
      {"VICMSMONODIF", i.VICMSMONODIF},
      {"PERCENTUAL_INDICE_MISTURA", i.PERCENTUAL_INDICE_MISTURA},
      {"PERCENTUAL_DESTINO", i.PERCENTUAL_DESTINO},
      {"MOTREDADREM", i.MOTREDADREM},
      {"BASE_CALCULO_ICMS_UF_DESTINO", i.BASE_CALCULO_ICMS_UF_DESTINO},
      {"ALIQ_ICMS_INTERNA_UF_DESTINO", i.ALIQ_ICMS_INTERNA_UF_DESTINO},
      {"ALIQ_INT_REDUCAO_DEST_DIFAL", i.ALIQ_INT_REDUCAO_DEST_DIFAL},
      {"ALIQUOTA_ICMS_INTER", i.ALIQUOTA_ICMS_INTER},
      {"PERCENTUAL_ICMS_INTER_PART", i.PERCENTUAL_ICMS_INTER_PART},
      {"PERCENTUAL_COMBATE_POBREZA", i.PERCENTUAL_COMBATE_POBREZA},
      {"VALOR_COMBATE_POBREZA", i.VALOR_COMBATE_POBREZA},
      {"VALOR_ICMS_INTER_UF_DESTINO", i.VALOR_ICMS_INTER_UF_DESTINO},
      {"VALOR_ICMS_INTER_UF_REM", i.VALOR_ICMS_INTER_UF_REM},
  };
  for (const auto& [campo, valor] : valores) q.FieldByName(campo).SetAsFloat(valor);
  auto texto = [&q](const char* campo, const std::string& valor) {
    q.FieldByName(campo).SetValue(valor.empty() ? Variant() : Variant(valor));
  };
  q.FieldByName("MOTIVO_DESONERACAO_ICMS")
      .SetValue(i.MOTIVO_DESONERACAO_ICMS == 0 ? Variant()
                                               : Variant(double(i.MOTIVO_DESONERACAO_ICMS)));
  texto("COD_AJUSTE_ICMS_DESONERADO", i.COD_AJUSTE_ICMS_DESONERADO);
  texto("CODIGO_PRODUTO_ANP", i.CODIGO_PRODUTO_ANP);
  texto("FORMA_CALCULO_DIFAL", i.FORMA_CALCULO_DIFAL);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ICMS family of the item

Variant TF_Nota_Avulsa_Detalhe_Item::ValorGrupoIcms(const std::string& coluna) {
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  return conn_.SelectValue(
      "SELECT /*PRG# 4489*/ " + coluna +
          " FROM KAPRO_VEN.ITEM_GRUPO_ICMS I INNER JOIN KAPRO_VEN.PRODUTO P ON "
          "P.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS WHERE P.CODIGO_PRODUTO = :PRODUTO "
          "AND I.DESTINO = :DESTINO AND I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA",
      {Variant(Numero(*MainTable, "CODIGO_PRODUTO")), Destino(conn_, nota),
       Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO"))});
}

// Returns the highest operation code among the ICMS group rows for the invoice's region and order
// category, or 0 when none matches, since MAX over no rows is null. Without PorProduto the group
// is not restricted, so the code may come from the group of another product. Region and category
// come from the stored NOTA_SAIDA row, not from the form's dataset. The parameter list must follow
// the text: :PRODUTO exists only in the longer query.
double TF_Nota_Avulsa_Detalhe_Item::BuscaNaturezaOperacaoGrupoICMS(bool PorProduto,
                                                                   double SequencialNotaSaida) {
  return Numero(conn_.SelectValue(
      std::string("SELECT /*PRG# 4489*/ NVL(MAX(IG.CODIGO_NATUREZA_OPERACAO), 0) FROM "
                  "KAPRO_VEN.ITEM_GRUPO_ICMS IG INNER JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
                  "NS.SEQUENCIAL_NOTA_SAIDA = :NOTA INNER JOIN KAPRO_MAT.ESTADO E ON E.UF = NS.UF "
                  "WHERE IG.DESTINO = E.CODIGO_REGIAO_UF AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = "
                  "NS.SEQUENCIAL_CATEGORIA_PEDIDO") +
          (PorProduto ? " AND IG.SEQUENCIAL_GRUPO_ICMS = (SELECT P.SEQUENCIAL_GRUPO_ICMS FROM "
                        "KAPRO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :PRODUTO)"
                      : ""),
      PorProduto ? std::vector<Variant>{Variant(SequencialNotaSaida),
                                        Variant(Numero(*MainTable, "CODIGO_PRODUTO"))}
                 : std::vector<Variant>{Variant(SequencialNotaSaida)}));
}

// Has three outcomes. A rule with a situation fills the PIS/COFINS columns; no rule leaves the
// item as it is; a product without fiscal classification, or a rule without a situation, shows a
// message, clears the columns and aborts. Complementary invoices and other methods leave at once.
void TF_Nota_Avulsa_Detalhe_Item::parametros_pis_cofins_metodo_b() {
  if (Texto(LeConfiguracao(conn_, "METODO_PIS_COFINS")) != "METODO_B" || v_nota_complementar == 1)
    return;
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  const Variant classificacao = q.FieldByName("ID_CLASSIFICACAO_FISCAL").Value();
  // The optional keeps two cases apart: empty means that no rule was found or looked up, while a
  // rule with an empty Situacao exists but is incomplete and is reported to the user.
  std::optional<RegraPisCofins> regra;
  if (!classificacao.IsNullOrEmpty())
    regra = RegraPisCofinsMetodoB(conn_, Numero(nota, "CODIGO_CLIENTE"),
                                  Numero(q, "CODIGO_NATUREZA_OPERACAO"), classificacao.AsFloat());
  if (regra && !regra->Situacao.empty()) {
    q.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString(regra->Situacao);
    q.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString(regra->Situacao);
    q.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(regra->AliquotaPis);
    q.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetAsFloat(regra->AliquotaCofins);
    q.FieldByName("ID_NATUREZA_RECEITA_PIS_COFINS").SetValue(regra->NaturezaReceita);
    q.FieldByName("ID_OBSERVACAO_PIS_COFINS").SetValue(regra->Observacao);
    // Filling the fields by code moves no focus, so the exits of the two situation fields are
    // called by hand, after all the rule's columns are in the row.
    DBEdit29Exit();
    DBEdit40Exit();
    return;
  }
  // Used by both refusals below, so that the item does not keep the situations and rates of an
  // earlier rule when the current one cannot be applied.
  auto limpa = [&q] {
    for (const char* c :
         {"SITUACAO_TRIBUTARIA_PIS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
          "DESCRICAO_SITUACAO_PIS", "ID_NATUREZA_RECEITA_PIS_COFINS", "SITUACAO_TRIBUTARIA_COFINS"})
      q.FieldByName(c).SetValue(Variant());
  };
  if (Texto(q, "TIPO") == "P" && classificacao.IsNullOrEmpty()) {
    ui::MessageDlg(
        "Classificação Fiscal não informada para o produto selecionado, deve ser informada no "
        "Cadastro do produto! Verifique também se o almoxarifado padrão está preenchido!",
        MsgDlgType::Information, {ModalResult::Ok});
    old_produto = "0";
    limpa();
    Abort();
  }
  // Reached without a rule by a classified item that has none, and by an item of a type other than
  // "P" without classification. Neither is an error.
  if (!regra) return;
  const AvisoRegraPisCofins aviso =
      RegraSemSituacao(*regra, Texto(classificacao), Texto(nota, "CODIGO_CLIENTE"),
                       Texto(q, "CODIGO_NATUREZA_OPERACAO"));
  ui::MessageDlg(aviso.Mensagem, aviso.Advertencia ? MsgDlgType::Warning : MsgDlgType::Information,
                 {ModalResult::Ok});
  limpa();
  // DBEdit15Exit has already stored the current CFOP in old_cfop. Putting "0" back makes the next
  // exit from the same CFOP, say "5102", count as a change and look the rule up again; otherwise
  // the refusal would appear once and then be skipped.
  old_produto = old_cfop = "0";
  Abort();
}

// Takes the taxes from one item of the referenced e-invoice: the one with the same product, else
// the one with the lowest number. With product A as item 1 and B as item 2, asking for B reads
// item 2 and asking for C reads item 1. Without a reference or without items nothing happens. The
// columns are copied only into an item being inserted, but the exits at the end run for an
// existing item too.
void TF_Nota_Avulsa_Detalhe_Item::CopiaImpostosNotaReferenciada(const std::string& CodigoProduto) {
  data::DataSet& q = *MainTable;
  // The e-invoice's columns and the item's they go to, after the CFOP.
  static const std::pair<const char*, const char*> kColunas[] = {
      {"CST_ICMS", "CODIGO_SITUACAO_TRIBUTARIA"},
      {"ALIQUOTA_ICMS", "ICMS"},
      {"ALIQUOTA_REDUCAO", "REDUCAO_BASE_ICMS"},
      {"MODALIDADE_ICMS", "MODALIDADE_ICMS"},
      {"ICMS_DIFERIDO", "ICMS_DIFERIDO"},
      {"MODALIDADE_ICMS_ST", "MODALIDADE_ICMS_ST"},
      {"ALIQUOTA_ICMS_ST", "ALIQUOTA_ICMS_ST"},
      {"ALIQUOTA_REDUCAO_ST", "REDUCAO_BASE_ICMS_ST"},
      {"CST_IPI", "SITUACAO_TRIBUTARIA_IPI"},
      {"ALIQUOTA_IPI", "IPI"},
      {"CST_PIS", "SITUACAO_TRIBUTARIA_PIS"},
      {"CST_COFINS", "SITUACAO_TRIBUTARIA_COFINS"},
      {"ALIQUOTA_PIS", "ALIQUOTA_PERCENTUAL_PIS"},
      {"ALIQUOTA_COFINS", "ALIQUOTA_PERCENTUAL_COFINS"},
      {"IVA_INCISO", "IVA_INCISO"},
      {"ALIQ_ICMS_INTERNA_UF_DESTINO", "ALIQ_ICMS_INTERNA_UF_DESTINO"},
      {"PERCENTUAL_ICMS_INTER_PART", "PERCENTUAL_ICMS_INTER_PART"},
      {"ALIQ_INT_REDUCAO_DEST_DIFAL", "ALIQ_INT_REDUCAO_DEST_DIFAL"},
      {"ALIQUOTA_ICMS_INTER", "ALIQUOTA_ICMS_INTER"},
      {"PERCENTUAL_COMBATE_POBREZA", "PERCENTUAL_COMBATE_POBREZA"}};
  const Variant referenciada =
      nota_.Lista().Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL_REFERENCIA").Value();
  if (referenciada.IsNullOrEmpty()) return;
  std::string colunas = "CFOP";
  for (const auto& [origem, destino] : kColunas) colunas += std::string(", ") + origem;
  auto p = conn_.Prepare("SELECT /*PRG# 4489*/ " + colunas +
                         " FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :ID ORDER BY CASE WHEN "
                         "CODIGO_PRODUTO = :PRODUTO THEN 0 ELSE 1 END, NUMERO_ITEM");
  p->SetParam("ID", referenciada);
  p->SetParam("PRODUTO", Variant(CodigoProduto));
  p->Execute();
  if (!p->Next()) {
    p->Close();
    return;
  }
  const Variant cfop = p->Value(0);
  // CFOP holds position 0, so entry i of kColunas is read from i + 1: CST_ICMS, entry 0, comes
  // from position 1. The values are kept in memory so that the statement can be closed before the
  // exits run queries of their own.
  std::vector<Variant> valores;
  for (size_t i = 0; i < std::size(kColunas); ++i)
    valores.push_back(p->Value(static_cast<int>(i) + 1));
  p->Close();
  if (q.State() == data::DataSetState::Insert) {
    q.FieldByName("CODIGO_NATUREZA_OPERACAO")
        .SetValue(cfop.IsNullOrEmpty() ? Variant() : Variant(cfop.AsFloat()));
    // The CFOP exit comes before the other columns because it may fill PIS and COFINS through
    // parametros_pis_cofins_metodo_b. Copied afterwards, the referenced invoice's values win.
    DBEdit15Exit();
    for (size_t i = 0; i < std::size(kColunas); ++i)
      q.FieldByName(kColunas[i].second).SetValue(valores[i]);
  }
  // The exits run for the tax pages in use, CFOP first. For an inserted item this second
  // DBEdit15Exit finds the CFOP equal to old_cfop and stops before the method B rule, so the
  // copied PIS and COFINS columns are not replaced by it.
  if (PaginaVisivel(PageControl1->findChild<QWidget*>("tsICMS"))) {
    DBEdit15Exit();
    DBEdit25Exit();
    DBEdit18Exit();
    DBEdit43Exit();
  } else if (PaginaVisivel(TabSheetComplemento)) {
    DBEdit25Exit();
    DBEdit48Exit();
    DBEdit29Exit();
    DBEdit40Exit();
    edtRubroExit();
  }
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraCamposDesoneracao() {
  V_exige_beneficio_fiscal_icms = static_cast<int>(Numero(
      conn_.SelectValue("SELECT /*PRG# 4489*/ NVL(P.EXIGE_BENEFICIO_FISCAL_ICMS, 0) FROM "
                        "KAPRO_FIS.EMPRESA P WHERE P.CODIGO_EMPRESA = :EMPRESA",
                        {nota_.Lista().Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value()})));
  // These visibilities also steer a calculation: CalculaValorDesoneracao asks whether
  // pnlDesoneracao and edtAliquotaDesoneracao are hidden before it chooses the base of the relief.
  // The flag itself goes to CalculaDesoneracaoResolucao as ExigeBeneficio.
  pnlDesoneracao->setVisible(V_exige_beneficio_fiscal_icms == 1);
  for (const char* nome : {"lblAliquotaDesoneracao", "lblValorDesoneracao"})
    if (QWidget* rotulo = tsICMSComplemento->findChild<QWidget*>(nome))
      rotulo->setVisible(V_exige_beneficio_fiscal_icms == 1);
  for (ui::DBEdit* e : {edtAliquotaDesoneracao, edtValorDesoneracao})
    e->setVisible(V_exige_beneficio_fiscal_icms == 1);
}

// Loads two sets of deductions, the company's and the ICMS group's. ContextoItem later uses the
// group's set when v_grupo_icms_possui_excecao_base_pis_cofins is 1 and the company's otherwise.
void TF_Nota_Avulsa_Detalhe_Item::CarregaDeducoesBasePisCofins() {
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  // Cleared first, so that a company or group without a row leaves zeros and not the deductions
  // loaded for an earlier item.
  v_empresa_deduz = v_grupo_icms_deduz = {};
  v_grupo_icms_possui_excecao_base_pis_cofins = 0;
  auto inteiro = [](const Variant& v) { return static_cast<int>(Numero(v)); };
  auto empresa = conn_.Prepare(
      "SELECT /*PRG# 4489*/ DEDUZ_ICMS_PIS, DEDUZ_ICMS_COFINS, DEDUZ_FECP_BASE_PIS, "
      "DEDUZ_FECP_BASE_COFINS FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA");
  empresa->SetParam("EMPRESA", nota.FieldByName("CODIGO_EMPRESA").Value());
  empresa->Execute();
  if (empresa->Next())
    v_empresa_deduz = {inteiro(empresa->Value(0)), inteiro(empresa->Value(1)),
                       inteiro(empresa->Value(2)), inteiro(empresa->Value(3))};
  empresa->Close();
  // The treatment of the ICMS group of a product of the item's product's material.
  auto grupo = conn_.Prepare(
      "SELECT /*PRG# 4489*/ IG.POSSUI_EXCECAO_BASE_PIS_COFINS, IG.DEDUZ_ICMS_BASE_PIS, "
      "IG.DEDUZ_ICMS_BASE_COFINS, IG.DEDUZ_FECP_BASE_PIS, IG.DEDUZ_FECP_BASE_COFINS FROM "
      "KAPRO_VEN.ITEM_GRUPO_ICMS IG INNER JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_GRUPO_ICMS = "
      "IG.SEQUENCIAL_GRUPO_ICMS WHERE P.CODIGO_MATERIAL = (SELECT PR.CODIGO_MATERIAL FROM "
      "KAPRO_VEN.PRODUTO PR WHERE PR.CODIGO_PRODUTO = :PRODUTO) AND IG.DESTINO = :DESTINO AND "
      "IG.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA ORDER BY P.CODIGO_PRODUTO, "
      "IG.SEQUENCIAL_ITEM_GRUPO_ICMS");
  grupo->SetParam("PRODUTO", Variant(Numero(*MainTable, "CODIGO_PRODUTO")));
  grupo->SetParam("DESTINO", Destino(conn_, nota));
  grupo->SetParam("CATEGORIA", Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO")));
  grupo->Execute();
  // Several products can share the material, and only the first row is used. The ORDER BY makes
  // that choice repeatable: lowest product code, then lowest group item.
  if (grupo->Next()) {
    v_grupo_icms_possui_excecao_base_pis_cofins = inteiro(grupo->Value(0));
    // The braces fill the struct by position, so the column order of this SELECT, and of the
    // company's above, must stay in step with the members of DeducoesPisCofins.
    v_grupo_icms_deduz = {inteiro(grupo->Value(1)), inteiro(grupo->Value(2)),
                          inteiro(grupo->Value(3)), inteiro(grupo->Value(4))};
  }
  grupo->Close();
}

// Loads the 'ID' benefit of the product's ICMS group for the invoice's destination and category.
// The resolution flag decides in CalculaValorDesoneracao between the plain percentage and the
// resolution's calculation, and DBEdit25Exit offers the reduction. The SQL returns the adjustment
// code only when the flag is not 0, so a code stored without the resolution does not reach the
// relief.
void TF_Nota_Avulsa_Detalhe_Item::CarregaBeneficioIcmsDesonerado() {
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(B.POSSUI_RESOLUCAO_SEFAZ_33, 0), B.ALIQUOTA_BENEFICIO_FISCAL, "
      "B.REDUCAO_BENEFICIO_FISCAL, CASE WHEN NVL(B.POSSUI_RESOLUCAO_SEFAZ_33, 0) <> 0 THEN "
      "B.CODIGO_AJUSTE END FROM KAPRO_VEN.ITEM_GRUPO_ICMS I INNER JOIN "
      "KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL B ON B.SEQUENCIAL_ITEM_GRUPO_ICMS = "
      "I.SEQUENCIAL_ITEM_GRUPO_ICMS AND B.TIPO_BENEFICIO = 'ID' INNER JOIN KAPRO_VEN.PRODUTO P "
      "ON P.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS WHERE P.CODIGO_PRODUTO = :PRODUTO "
      "AND I.DESTINO = :DESTINO AND I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
  st->SetParam("PRODUTO", Variant(Numero(*MainTable, "CODIGO_PRODUTO")));
  st->SetParam("DESTINO", Destino(conn_, nota));
  st->SetParam("CATEGORIA", Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO")));
  st->Execute();
  if (st->Next()) {
    V_PossuiResolucaoSefaz_33 = static_cast<int>(Numero(st->Value(0)));
    V_AliquotaBeneficioFiscal = Numero(st->Value(1));
    V_ReducaoBeneficioFiscal = Numero(st->Value(2));
    V_CodigoAjusteIcmsDesonerado = Texto(st->Value(3));
  }
  st->Close();
}

// Reads the ICMS situation of the row, keeps its kind in the V_ members and opens the edits that
// fit it. The edits are set in any state of the dataset; the row is changed only past the Editando
// test. Relief and deferral read the V_ members later, so a new situation code must pass through
// here before them.
void TF_Nota_Avulsa_Detalhe_Item::VerificaSituacaoIcms() {
  data::DataSet& q = *MainTable;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ DESCRICAO, NVL(DIFERIMENTO, 0), NVL(CODIGO_TIPO_TRIBUTACAO, 0), "
      "NVL(CODIGO_TIPO_REDUCAO, 0), NVL(SUBSTITUICAO_TRIBUTARIA, 0) FROM "
      "KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
      "CODIGO_SITUACAO_TRIBUTARIA = :CST");
  // Kept in a member because CalculaDesoneracaoResolucao uses this same code to look for the
  // company's ICMS benefit.
  V_CodigoSituacaoTributaria = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  st->SetParam("CST", Variant(V_CodigoSituacaoTributaria));
  st->Execute();
  Variant descricao;
  // An empty or unknown code finds no row and leaves these zeros. It then counts as untaxed: the
  // rate edits are closed and, outside an ICMS transfer, the rate and value are set to 0 below.
  V_Diferimento = V_CodigoTipoTributacao = V_CodigoTipoReducao = 0;
  bool substituicao = false;
  if (st->Next()) {
    descricao = st->Value(0);
    V_Diferimento = static_cast<int>(Numero(st->Value(1)));
    V_CodigoTipoTributacao = static_cast<int>(Numero(st->Value(2)));
    V_CodigoTipoReducao = static_cast<int>(Numero(st->Value(3)));
    substituicao = Numero(st->Value(4)) == 1;
  }
  st->Close();
  const bool tributado = V_CodigoTipoTributacao == 1;
  // The reduction needs a taxed situation that also has a reduction type. Tax type 1 with
  // reduction type 0 opens the rate DBEdit6 but leaves DBEdit10 closed.
  DBEdit10->setEnabled(tributado && V_CodigoTipoReducao != 0);
  DBEdit6->setEnabled(tributado);
  DBEdit4icmsdiferido->setEnabled(V_Diferimento == 1);
  for (QWidget* e : std::initializer_list<QWidget*>{
           cxBaseICMS, edtBaseC, edtAliquotaP, edtAliquotaR, edtValor, cxFormato, edtBaseCS,
           edtAliquotaRS, edtAliquotaS, edtValorS, cxDBRadioGroup1})
    e->setEnabled(substituicao);
  // The complement ST: its values on a taxed ICMS, its reduction only with a reduction type.
  for (QWidget* e : {DBEdit22, DBEdit41, DBEdit23}) e->setEnabled(substituicao && tributado);
  DBEdit42->setEnabled(substituicao && tributado && V_CodigoTipoReducao != 0);
  // The retained-ST formats, read again for a situation with substitution.
  if (substituicao) Q_ICMSST.Close();
  if (!Q_ICMSST.Active()) Q_ICMSST.Open();
  if (!Editando(q)) return;
  ItemNotaAvulsa item = LeItem(q);
  AplicaSubstituicao(item, substituicao, tributado, V_CodigoTipoReducao != 0);
  // The ICMS modality is only a first suggestion for ST; a modality already in the row is kept.
  if (substituicao && q.FieldByName("MODALIDADE_ICMS_ST").IsNull())
    q.FieldByName("MODALIDADE_ICMS_ST").SetValue(q.FieldByName("MODALIDADE_ICMS").Value());
  for (const auto& [campo, valor] :
       {std::pair<const char*, double>{"BASE_CALCULO_ICMS_ST", item.BASE_CALCULO_ICMS_ST},
        {"ALIQUOTA_ICMS_ST", item.ALIQUOTA_ICMS_ST},
        {"REDUCAO_BASE_ICMS_ST", item.REDUCAO_BASE_ICMS_ST},
        {"VALOR_ICMS_ST", item.VALOR_ICMS_ST},
        {"BASE_CALCULO_ICMS_ST_RETIDO", item.BASE_CALCULO_ICMS_ST_RETIDO},
        {"ALIQUOTA_RED_ICMS_ST_RETIDO", item.ALIQUOTA_RED_ICMS_ST_RETIDO},
        {"ALIQUOTA_ICMS_ST_RETIDO", item.ALIQUOTA_ICMS_ST_RETIDO},
        {"VALOR_ICMS_ST_RETIDO", item.VALOR_ICMS_ST_RETIDO}})
    PoeNumero(q, campo, valor);
  q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(descricao);
  DBText14->setText(QString::fromStdString(Texto(descricao)));
  lblSituacaoIcms2->setText(DBText14->text());
  // An item of an ICMS transfer keeps its rate, value and reduction under any situation.
  const bool transferencia = NFE_transferencia_icms == 1 && Numero(q, "ICMS") > 0;
  // For a taxed situation the reduction is cleared when there is no reduction type; for an untaxed
  // one, unless the item is a transfer with a rate above 0. The remembered values go to 0 with it,
  // so that DBEdit10Exit does not take the clearing for something the user typed.
  if (tributado ? V_CodigoTipoReducao == 0 : !transferencia) {
    PoeNumero(q, "REDUCAO_BASE_ICMS", 0);
    old_reducao_base_icms = 0;
    old_aliquota_desoneracao = 0;
  }
  if (!tributado) {
    // The manual base mark is dropped even on a transfer; only the rate and value are spared
    // there.
    PoeNumero(q, "BASE_ICMS_MANUAL", 0);
    if (!transferencia)
      for (const char* c : {"ICMS", "VALOR_ICMS_NFE", "ALIQUOTA_ICMS_NFE"}) PoeNumero(q, c, 0);
  }
}

// Brings the edits and figures into line with the four situation codes, and is run after a change
// of any of them. ICMS comes first because the box that releases its base depends on
// V_CodigoTipoTributacao. AplicaSituacoes then takes the IPI, PIS and COFINS types and tells which
// rates and bases may be edited.
void TF_Nota_Avulsa_Detalhe_Item::verifica_situacao() {
  VerificaSituacaoIcms();
  data::DataSet& q = *MainTable;
  // One query serves both tables: table and key names are fixed text from the calls below, and the
  // code is bound. A code without a row gives type 0 and no zero rate.
  auto tipo = [this](const char* tabela, const char* chave, const std::string& codigo, int& t,
                     bool& zero) {
    auto st = conn_.Prepare(std::string("SELECT /*PRG# 4489*/ NVL(CODIGO_TIPO_TRIBUTACAO, 0), "
                                        "NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) FROM ") +
                            tabela + " WHERE " + chave + " = :CODIGO");
    st->SetParam("CODIGO", Variant(codigo));
    st->Execute();
    t = 0;
    zero = false;
    if (st->Next()) {
      t = static_cast<int>(Numero(st->Value(0)));
      zero = Numero(st->Value(1)) == 1;
    }
    st->Close();
  };
  TiposSituacao t;
  tipo("KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI",
       Texto(q, "SITUACAO_TRIBUTARIA_IPI"), t.Ipi, t.IpiAliquotaZero);
  tipo("KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS",
       Texto(q, "SITUACAO_TRIBUTARIA_PIS"), t.Pis, t.PisAliquotaZero);
  tipo("KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS",
       Texto(q, "SITUACAO_TRIBUTARIA_COFINS"), t.Cofins, t.CofinsAliquotaZero);
  const bool metodoA = Texto(LeConfiguracao(conn_, "METODO_PIS_COFINS")) == "METODO_A";
  ItemNotaAvulsa item = LeItem(q);
  const EdicaoSituacao e = AplicaSituacoes(item, t, metodoA);
  DBEdit1->setEnabled(e.AliquotaIpi);
  DBEdit13->setEnabled(e.AliquotaIpi);
  DBEdit44->setEnabled(e.AliquotaPis);
  DBEdit45->setEnabled(e.AliquotaCofins);
  // Under METODO_B the PIS situation comes from the rule applied by
  // parametros_pis_cofins_metodo_b, so the edit and its button are open only under METODO_A.
  DBEdit43->setEnabled(metodoA);
  SpeedButton7->setEnabled(metodoA);
  // The bases are released only on an invoice not yet closed (situation empty or divergent).
  const std::string situacao = Texto(nota_.Lista().Q_Nota_Saida, "SITUACAO");
  const bool aberta = situacao.empty() || situacao == "D";
  chkLiberadaBaseICMS->setEnabled(aberta && V_CodigoTipoTributacao == 1);
  chkLiberadaBasePIS->setEnabled(aberta && e.BasePis);
  chkLiberadaBaseCofins->setEnabled(aberta && e.BaseCofins);
  chkLiberadaBasePIS2->setEnabled(aberta && e.BasePis);
  chkLiberadaBaseCofins2->setEnabled(aberta && e.BaseCofins);
  LiberaBases();
  // The special-regime situation 090 of an ICMS transfer takes its base, rate and value by hand.
  const bool transferencia090 =
      NFE_transferencia_icms == 1 && Texto(q, "CODIGO_SITUACAO_TRIBUTARIA") == "090";
  DBEdit20->SetReadOnly(!transferencia090);
  if (transferencia090) {
    // LiberaBases looks at whether the box is enabled, so it must run again once the box has been
    // opened here. It has the last word on DBEdit19, which ends up open only if the box is also
    // ticked.
    for (QWidget* c : {static_cast<QWidget*>(DBEdit19), static_cast<QWidget*>(DBEdit6),
                       static_cast<QWidget*>(DBEdit20), static_cast<QWidget*>(chkLiberadaBaseICMS)})
      c->setEnabled(true);
    LiberaBases();
    RecalculaMonofasico();
  }
  if (Texto(q, "TIPO") == "P" && CSTTributacaoMonofasica(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA"))) {
    ConfiguraTributacaoMonofasica(ProdutoMonofasico());
    // isHidden is used, not isVisible: in Qt a widget on a tab behind another one is not visible
    // even though it was never hidden, and the tax would then be skipped depending on the page on
    // screen.
    if (!Pn_TributacaoMonofasica->isHidden()) CalculaTributacaoMonofasica();
  }
  if (!Editando(q)) return;
  // item was read before the monophasic calculation above, so only its IPI, PIS and COFINS columns
  // are written. Adding ICMS columns here would put back the figures from before that calculation.
  for (const auto& [campo, valor] :
       {std::pair<const char*, double>{"IPI", item.IPI},
        {"IPI_VALOR", item.IPI_VALOR},
        {"ALIQUOTA_PERCENTUAL_PIS", item.ALIQUOTA_PERCENTUAL_PIS},
        {"VALOR_PIS_NFE", item.VALOR_PIS_NFE},
        {"BASE_CALCULO_PIS", item.BASE_CALCULO_PIS},
        {"ALIQUOTA_PERCENTUAL_COFINS", item.ALIQUOTA_PERCENTUAL_COFINS},
        {"VALOR_COFINS_NFE", item.VALOR_COFINS_NFE},
        {"BASE_CALCULO_COFINS", item.BASE_CALCULO_COFINS}})
    PoeNumero(q, campo, valor);
  if (!e.AliquotaIpi) {
    PoeNumero(q, "VALOR_IPI_NFE", 0);
    PoeNumero(q, "ALIQUOTA_IPI_NFE", 0);
    // Dropping the IPI can change the totals, and the ICMS base as well when
    // V_SomaIpiBaseCalculoIcms is 1.
    Recalcula();
  }
}

// A base can be typed only while its box is both ticked and enabled. A ticked box that
// verifica_situacao has disabled keeps its tick but closes the edit, so the boxes must be enabled
// or disabled before this runs.
void TF_Nota_Avulsa_Detalhe_Item::LiberaBases() {
  for (auto [c, e] :
       {std::pair{chkLiberadaBaseICMS, DBEdit19},
        std::pair{chkLiberadaBasePIS, DBEdt_BaseCalculoPIS},
        std::pair{chkLiberadaBaseCofins, DBEdt_BaseCalculoCOFINS},
        std::pair{chkLiberadaBasePIS2, DBEdit31}, std::pair{chkLiberadaBaseCofins2, DBEdit34}}) {
    const bool liberada = c->isChecked() && c->isEnabled();
    e->setEnabled(liberada);
    ui::SetColor(e, liberada ? QColor(Qt::white) : ui::MenuColor());
  }
}

// Only the description is looked up here, among the rows of operation 'S'. A code without a row in
// the IPI table is not refused by this handler itself; verifica_situacao gives it type 0.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit18Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  q.FieldByName("DESCRICAO_SITUACAO_IPI")
      .SetValue(BuscaValorCampo(conn_, "kapro_fis.situacao_tributaria_ipi", "Descricao",
                                "codigo_situacao_ipi", "operacao = 'S'",
                                Variant(Texto(q, "SITUACAO_TRIBUTARIA_IPI"))));
  lblSituacaoIpi->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_IPI")));
  verifica_situacao();
}

// PIS leads COFINS: the code and its description are written to both, so a different COFINS
// situation has to be set after this exit. An empty code skips the lookup but still goes through
// verifica_situacao.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit43Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  const std::string codigo = Texto(q, "SITUACAO_TRIBUTARIA_PIS");
  if (!codigo.empty()) {
    const Variant descricao = conn_.SelectValue(
        " select /*PRG #1501*/ descricao from kapro_fis.situacao_tributaria_pis_cofins "
        " where codigo_situacao_pis_cofins = :CODIGO_SITUACAO_PIS_COFINS ",
        {Variant(codigo)});
    // The check comes before any write, so a refused code leaves the COFINS columns and the
    // descriptions as they were.
    if (descricao.IsNull()) {
      ui::MessageDlg("Situação Tributária não cadastrada!", MsgDlgType::Error, {ModalResult::Ok});
      if (DBEdit43->isVisible()) DBEdit43->setFocus();
      Abort();
    }
    q.FieldByName("DESCRICAO_SITUACAO_PIS").SetValue(descricao);
    q.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString(codigo);
    q.FieldByName("DESCRICAO_SITUACAO_COFINS").SetValue(descricao);
    lblSituacaoPis->setText(QString::fromStdString(Texto(descricao)));
  }
  verifica_situacao();
  // Asked after verifica_situacao, since that call decides whether the PIS rate is open under the
  // new situation.
  if (DBEdit44->isVisible() && DBEdit44->isEnabled()) DBEdit44->setFocus();
}

void TF_Nota_Avulsa_Detalhe_Item::CalculaISS() {
  data::DataSet& q = *MainTable;
  if (nota_servico_eletronica != 1 || !Editando(q)) return;
  ItemNotaAvulsa item = LeItem(q);
  ContextoItemAvulsa ctx;
  ctx.NotaServicoEletronica = true;
  // The qualifier is needed: inside the class the bare name finds this method, which takes no
  // arguments. The context carries only the service invoice flag; its other members keep their
  // defaults.
  avulsa::CalculaISS(item, ctx);
  q.FieldByName("BASE_CALCULO_ISS").SetAsFloat(item.BASE_CALCULO_ISS);
  q.FieldByName("VALOR_ISS").SetAsFloat(item.VALOR_ISS);
}

// The same edits serve both kinds of ICMS. A monophasic situation has an amount per unit in place
// of a percentage, so the % sign goes away with the label. Without a MainTable the ordinary labels
// are used.
void TF_Nota_Avulsa_Detalhe_Item::RotulosIcms() {
  const bool monofasico =
      MainTable && CSTTributacaoMonofasica(Texto(*MainTable, "CODIGO_SITUACAO_TRIBUTARIA"));
  Label11->setText(monofasico ? "Valor ad rem" : "Alíquota");
  Label12->setText(monofasico ? "" : "%");
  Label90->setText(monofasico ? "Base ICMS Monofásico" : "Base Cálculo");
  Label84->setText(monofasico ? "Valor ICMS" : "Valor Imposto");
}

bool TF_Nota_Avulsa_Detalhe_Item::ProdutoMonofasico() {
  data::DataSet& q = *MainTable;
  // The empty sequence is tested first, so a row without a product answers false without a query.
  return !Texto(q, "SEQUENCIAL_PRODUTO").empty() &&
         ProdutoTributacaoMonofasica(conn_, "P", Numero(q, "SEQUENCIAL_PRODUTO")) == 1;
}

// The panel follows the product, while the labels and open edits follow the situation code, so
// both must be set again when either changes.
void TF_Nota_Avulsa_Detalhe_Item::ConfiguraTributacaoMonofasica(bool ProdutoMonofasico) {
  Pn_TributacaoMonofasica->setVisible(ProdutoMonofasico);
  RotulosIcms();
  if (!ProdutoMonofasico) return;
  const std::string cst = Texto(*MainTable, "CODIGO_SITUACAO_TRIBUTARIA");
  // An ordinary situation on a monophasic product passes an empty suffix. That matches none of the
  // cases, so the panel stays visible with all its edits closed.
  HabilitaCamposMonofasico(SituacaoTributariaMonofasica(conn_, cst) ? SufixoCST(cst) : "");
}

// Opens the edits by the last two digits of the situation. Suffix 15 opens BEdt_adRemICMSReten, 61
// opens Edt_adRemICMSRet and 53 the deferral; 02 opens none of these. The monophasic bases and
// values stay closed in every case, as they are results of the calculation.
void TF_Nota_Avulsa_Detalhe_Item::HabilitaCamposMonofasico(const std::string& SufixoCST) {
  const bool s15 = SufixoCST == "15", s53 = SufixoCST == "53", s61 = SufixoCST == "61";
  const bool monofasico = s15 || s53 || s61 || SufixoCST == "02";
  // Three effects on the rate: 61 closes it, a suffix outside the four opens it, and 02, 15 or 53
  // leave it as VerificaSituacaoIcms set it.
  if (!monofasico || s61) DBEdit6->setEnabled(!monofasico);
  if (monofasico) {
    DBEdit10->setEnabled(false);
    DBEdit4icmsdiferido->setEnabled(s53);
    DBEditaliqdeson->setEnabled(false);
    DBEditvldeson->setEnabled(false);
  }
  for (ui::DBEdit* e : {BEdt_qBCMonoReten, Edt_vICMSMonoReten, Edt_qBCMonoRet, Edt_vICMSMonoRet})
    e->setEnabled(false);
  BEdt_adRemICMSReten->setEnabled(s15);
  Edt_adRemICMSRet->setEnabled(s61);
}

// Loads the monophasic parameters of the product's ICMS group and writes them into the item. The
// row is chosen by situation code and destination, not by order category as in ValorGrupoIcms, and
// the lowest group item wins when several match.
void TF_Nota_Avulsa_Detalhe_Item::CarregaParametrosMonofasico() {
  data::DataSet& q = *MainTable;
  const std::string cst = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  // Starts from the defaults, so a situation without a row in the group does not inherit the
  // parameters of the one before.
  V_ParametrosMonofasico = ParametrosMonofasico{};
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(I.ADREMICMSRET, 0), NVL(I.REDUCAO, 0), I.ALIQUOTA, "
      "NVL(I.MOTREDADREM, 9), NVL(I.ICMS_DIFERIDO, 0), NVL(I.ALIQUOTA_DESTINO, 0), "
      "NVL(P.INDICE_MISTURA, 0), P.CODIGO_PRODUTO_ANP FROM KAPRO_VEN.PRODUTO P INNER JOIN "
      "KAPRO_VEN.ITEM_GRUPO_ICMS I ON I.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS WHERE "
      "P.CODIGO_PRODUTO = :PRODUTO AND I.CODIGO_SITUACAO_TRIBUTARIA = :CST AND I.DESTINO = "
      ":DESTINO ORDER BY I.SEQUENCIAL_ITEM_GRUPO_ICMS");
  st->SetParam("PRODUTO", Variant(Numero(q, "CODIGO_PRODUTO")));
  st->SetParam("CST", Variant(cst));
  st->SetParam("DESTINO", Destino(conn_, nota_.Lista().Q_Nota_Saida));
  st->Execute();
  if (st->Next()) {
    ParametrosMonofasico& p = V_ParametrosMonofasico;
    p.AdRemRetidoAnteriormente = Numero(st->Value(0));
    p.ReducaoAdRem = Numero(st->Value(1));
    p.AliquotaAdRem = Numero(st->Value(2));
    p.MotivoReducaoAdRem = static_cast<int>(Numero(st->Value(3)));
    p.IcmsDiferido = Numero(st->Value(4));
    p.AliquotaDestino = Numero(st->Value(5));
    p.IndiceMistura = Numero(st->Value(6));
    p.CodigoProdutoAnp = Texto(st->Value(7));
  }
  st->Close();
  ConfiguraTributacaoMonofasica(ProdutoMonofasico());
  ItemNotaAvulsa item = LeItem(q);
  AplicaParametrosMonofasico(item, V_ParametrosMonofasico,
                             SituacaoTributariaMonofasica(conn_, cst));
  GravaIcms(q, item);
}

// Callers need not check the conditions themselves: nothing happens outside editing, without a
// product or with a situation that is not monophasic. The tax is charged on a quantity, so the
// item's unit and the product's taxable unit both go into finding the base.
void TF_Nota_Avulsa_Detalhe_Item::CalculaTributacaoMonofasica() {
  data::DataSet& q = *MainTable;
  const std::string cst = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  if (!Editando(q) || Texto(q, "SEQUENCIAL_PRODUTO").empty() ||
      !SituacaoTributariaMonofasica(conn_, cst))
    return;
  ConfiguraTributacaoMonofasica(ProdutoMonofasico());
  ItemNotaAvulsa item = LeItem(q);
  avulsa::CalculaTributacaoMonofasica(
      item, QuantidadeBaseMonofasica(
                item.CODIGO_UNIDADE_MEDIDA,
                UnidadeTributavelProduto(conn_, Numero(q, "SEQUENCIAL_PRODUTO")),
                QuantidadeItem(item, EmpresaAgri(conn_, nota_.Lista().Q_Nota_Saida))));
  GravaIcms(q, item);
}

// Last step of Valor_Total and Valor_Unitario. It must follow GravaItem, for two reasons: it reads
// the new quantity from the row, and GravaItem has just written the ordinary ICMS base and value,
// which the monophasic ones have to replace.
void TF_Nota_Avulsa_Detalhe_Item::RecalculaMonofasico() {
  data::DataSet& q = *MainTable;
  if (Texto(q, "TIPO") == "P" && !Pn_TributacaoMonofasica->isHidden() &&
      CSTTributacaoMonofasica(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA")) &&
      !Texto(q, "SEQUENCIAL_PRODUTO").empty())
    CalculaTributacaoMonofasica();
}

// Decides afresh from the product whether the panel is shown, whereas RecalculaMonofasico goes by
// the panel as it stands.
void TF_Nota_Avulsa_Detalhe_Item::MonofasicoDoProduto() {
  ConfiguraTributacaoMonofasica(Texto(*MainTable, "TIPO") == "P" && ProdutoMonofasico());
  if (!Pn_TributacaoMonofasica->isHidden()) CalculaTributacaoMonofasica();
}

// Serves both ad rem edits; the reference makes the last line update the remembered value of the
// edit that was left. Going from 0 to 1.5 recalculates, and leaving the field again at 1.5 does
// not. A negative entry is remembered as 0, so the next exit counts it as a change again.
void TF_Nota_Avulsa_Detalhe_Item::AdRemExit(bool retencao) {
  data::DataSet& q = *MainTable;
  double& anterior = retencao ? old_adRemICMSReten : old_adRemICMSRet;
  const double novo = Numero(q, retencao ? "ADREMICMSRETEN" : "ADREMICMSRET");
  if (novo != anterior) CalculaTributacaoMonofasica();
  anterior = std::max(0.0, novo);
}

// Exit from the ICMS situation. The deferral and the totals are handled each time, while the
// suggested reduction, the relief and the monophasic columns are touched only when the code
// differs from situacaoTributariaICMSAnterior. Merely passing through the field therefore does not
// overwrite them.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit25Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  // A new situation on an ICMS transfer starts without the rate and value.
  if (NFE_transferencia_icms == 1)
    for (const char* c : {"ICMS", "VALOR_ICMS_NFE"}) q.FieldByName(c).SetAsFloat(0);
  // Must precede the rest, which depends on V_Diferimento, on the other V_ members and on whether
  // DBEdit10 is enabled.
  verifica_situacao();
  if (V_Diferimento != 1) {
    q.FieldByName("ICMS_DIFERIDO").SetAsFloat(0);
  } else {
    // The ICMS group's figures are offered only over a 0. With a group deferral of 30, an item at
    // 0 gets 30 and an item already at 20 keeps its 20.
    if (Numero(q, "ICMS_DIFERIDO") == 0)
      q.FieldByName("ICMS_DIFERIDO").SetAsFloat(vicmsDiferidoGrupoICMS);
    if (Numero(q, "ICMS") == 0) q.FieldByName("ICMS").SetAsFloat(V_aliquota_ICMS);
  }
  const std::string cst = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  if (cst != situacaoTributariaICMSAnterior) {
    // The benefit's reduction is suggested only where the situation lets one be typed and none is
    // there yet. It has to be in the row before the relief below, which reads the item from the
    // row.
    if (V_PossuiResolucaoSefaz_33 == 1 && Numero(q, "REDUCAO_BASE_ICMS") == 0 &&
        V_ReducaoBeneficioFiscal > 0 && DBEdit10->isEnabled())
      q.FieldByName("REDUCAO_BASE_ICMS").SetAsFloat(V_ReducaoBeneficioFiscal);
    CalculaDesoneracaoResolucao();
    situacaoTributariaICMSAnterior = cst;
    RotulosIcms();
    // Monophasic columns stay only with a product of a monophasic situation.
    if (Texto(q, "TIPO") != "P" || !SituacaoTributariaMonofasica(conn_, cst)) {
      ItemNotaAvulsa item = LeItem(q);
      // Empty parameters with false as the last argument mark the item as not monophasic;
      // GravaIcms then carries the result to the row.
      AplicaParametrosMonofasico(item, {}, false);
      GravaIcms(q, item);
      for (ui::DBEdit* e : {BEdt_qBCMonoReten, BEdt_adRemICMSReten, Edt_vICMSMonoReten,
                            Edt_qBCMonoRet, Edt_adRemICMSRet, Edt_vICMSMonoRet})
        e->setEnabled(false);
    } else if (!Pn_TributacaoMonofasica->isHidden()) {
      // Cleared before the calculation, so that the monophasic base is worked out without a manual
      // ICMS base left from the former situation.
      q.FieldByName("BASE_ICMS_MANUAL").SetAsFloat(0);
      CarregaParametrosMonofasico();
      CalculaTributacaoMonofasica();
    } else {
      CarregaParametrosMonofasico();
    }
  }
  Recalcula();
  // Remembers the reduction as it stands now, including one suggested above, so that DBEdit10Exit
  // recalculates the relief only if the user then changes it.
  old_reducao_base_icms = std::max(0.0, Numero(q, "REDUCAO_BASE_ICMS"));
}

// Totals come first, so the relief is worked out on the item as the new reduction left it. On a
// complementary invoice Recalcula does nothing, but a changed reduction still recalculates the
// relief.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit10Exit() {
  data::DataSet& q = *MainTable;
  Recalcula();
  const double reducao = Numero(q, "REDUCAO_BASE_ICMS");
  if (reducao != old_reducao_base_icms) {
    if (Editando(q)) CalculaDesoneracaoResolucao();
    old_reducao_base_icms = std::max(0.0, reducao);
  }
}

void TF_Nota_Avulsa_Detalhe_Item::DBEditaliqdesonExit() {
  data::DataSet& q = *MainTable;
  if (Editando(q)) CalculaValorDesoneracao();
  old_aliquota_desoneracao = std::max(0.0, Numero(q, "ALIQUOTA_DESONERACAO"));
}

// Chooses between a plain percentage and the resolution's calculation. The plain way is taken when
// the benefit has no resolution, when the client has a valid SUFRAMA registration, or when the
// client is a public body; one of these is enough.
void TF_Nota_Avulsa_Detalhe_Item::CalculaValorDesoneracao() {
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ SUFRAMA, DATA_VALIDADE_SUFRAMA, NVL(ORGAO_PUBLICO, 0) FROM "
      "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE");
  st->SetParam("CLIENTE", Variant(Numero(nota, "CODIGO_CLIENTE")));
  st->Execute();
  bool simples = V_PossuiResolucaoSefaz_33 == 0;
  if (st->Next()) {
    const Variant validade = st->Value(1);
    // The registration counts when it is filled in, has a validity date that is not before the
    // invoice's exit date, and the operation is not "B". A validity equal to the exit date still
    // counts.
    const bool suframa = !Texto(st->Value(0)).empty() && !validade.IsNullOrEmpty() &&
                         !(validade.AsDateTime() < nota.FieldByName("DATA_SAIDA").AsDateTime()) &&
                         v_operacao != "B";
    simples = simples || suframa || Numero(st->Value(2)) == 1;
  }
  st->Close();
  if (!simples) {
    CalculaDesoneracaoResolucao();
    return;
  }
  // The goods panel applies the rate to the item's total, the complement edits to the ICMS base. A
  // rate of 12 on a total of 250.00 gives 30.00; on a base of 200.00 it gives 24.00. The second
  // branch is also tried when the total is 0 or DBEditvldeson is closed. If neither fits, the
  // value in the row stays.
  if (!pnlDesoneracao->isHidden() && DBEditvldeson->isEnabled() && Numero(q, "VALOR_TOTAL") > 0)
    q.FieldByName("VALOR_DESONERACAO")
        .SetAsFloat(
            RedondaValores(Numero(q, "ALIQUOTA_DESONERACAO") * Numero(q, "VALOR_TOTAL") / 100, 2));
  else if (!edtAliquotaDesoneracao->isHidden() && edtValorDesoneracao->isEnabled())
    q.FieldByName("VALOR_DESONERACAO")
        .SetAsFloat(RedondaValores(
            Numero(q, "ALIQUOTA_DESONERACAO") * Numero(q, "BASE_CALCULO_ICMS") / 100, 2));
}

// Gathers where the invoice came from and what the situation allows, then leaves the relief to the
// engine. The rule is built from the V_ members, so they must belong to the situation now in the
// row.
void TF_Nota_Avulsa_Detalhe_Item::CalculaDesoneracaoResolucao() {
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  NotaDesoneracao n;
  n.EmpresaAgri = EmpresaAgri(conn_, nota);
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(N.SEQUENCIAL_PDV, N.SEQUENCIAL_PONTO_VENDA) PONTO_VENDA, "
      "N.ID_CUPOM, NVL(C.NOTA_COMPLEMENTO, 0) FROM KAPRO_MAT.NOTA_SAIDA N LEFT JOIN "
      "KAPRO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "N.SEQUENCIAL_CATEGORIA_PEDIDO WHERE N.SEQUENCIAL_NOTA_SAIDA = :NOTA");
  st->SetParam("NOTA", nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  st->Execute();
  // An invoice with no stored row yet leaves Encontrada and the other flags at their defaults. A
  // point of sale counts from either of its two columns, as the NVL takes the first one filled.
  if (st->Next()) {
    n.Encontrada = true;
    n.PontoVenda = !st->Value(0).IsNullOrEmpty();
    n.Cupom = !st->Value(1).IsNullOrEmpty();
    n.NotaComplemento = Numero(st->Value(2)) == 1;
  }
  st->Close();
  RegraDesoneracao regra;
  regra.TipoTributacao = V_CodigoTipoTributacao;
  regra.Diferimento = V_Diferimento;
  regra.TipoReducao = V_CodigoTipoReducao;
  regra.ExigeBeneficio = V_exige_beneficio_fiscal_icms == 1;
  regra.Resolucao33 = V_PossuiResolucaoSefaz_33 == 1;
  regra.CodigoAjuste = V_CodigoAjusteIcmsDesonerado;
  // A row for this company and situation counts as a benefit only if its code is not null.
  regra.EmpresaPossuiBeneficio =
      !conn_
           .SelectValue(
               "SELECT /*PRG# 4489*/ CODIGO_BENEFICIO FROM KAPRO_FIS.EMPRESA_BENEFICIO_ICMS "
               "WHERE CODIGO_EMPRESA = :EMPRESA AND CODIGO_SITUACAO_TRIBUTARIA = :CST",
               {nota.FieldByName("CODIGO_EMPRESA").Value(), Variant(V_CodigoSituacaoTributaria)})
           .IsNull();
  ItemNotaAvulsa item = LeItem(q);
  avulsa::CalculaDesoneracaoResolucao(item, ValorBaseDesoneracao(item, n), regra);
  GravaIcms(q, item);
}

void TF_Nota_Avulsa_Detalhe_Item::btnCalculoDifal1Click() {
  data::DataSet& q = *MainTable;
  // The question is asked only if one of the three amounts is above 0, since only then would the
  // recalculation replace something. The first calculation runs without asking.
  const bool vazio = Numero(q, "VALOR_ICMS_INTER_UF_REM") <= 0 &&
                     Numero(q, "VALOR_ICMS_INTER_UF_DESTINO") <= 0 &&
                     Numero(q, "VALOR_COMBATE_POBREZA") <= 0;
  if (!vazio && ui::MessageDlg("Deseja recalcular o DIFAL? Os valores da aba DIFAL serão "
                               "atualizados.",
                               MsgDlgType::Confirmation,
                               {ModalResult::Yes, ModalResult::No}) != ModalResult::Yes)
    return;
  // A row that is only being viewed is put into the Edit state, as the calculation writes to it
  // without testing the state.
  if (!Editando(q)) q.Edit();
  CalculaDifalConsumidorFinal();
}

void TF_Nota_Avulsa_Detalhe_Item::CalculaDifalConsumidorFinal() {
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  const Destinatario d = LeDestinatario(conn_, nota);
  ContextoDifal ctx;
  ctx.Forma = Texto(ValorGrupoIcms("NVL(I.FORMA_DIFAL_CONSUMIDOR_FINAL, 'N')"));
  // The NVL in the query covers a null column; this covers a product whose group has no row for
  // the destination and category.
  if (ctx.Forma.empty()) ctx.Forma = "N";
  ctx.NaoContribuinte = d.NaoContribuinte;
  ctx.ConsumidorFinalContribuinte = d.Indicador == 1 && d.ConsumidorFinal;
  ItemNotaAvulsa item = LeItem(q);
  const bool mensagem = avulsa::CalculaDifalConsumidorFinal(item, ctx);
  GravaIcms(q, item);
  q.FieldByName("FORMA_CALCULO_DIFAL").SetAsString(item.FORMA_CALCULO_DIFAL);
  if (mensagem) ui::MessageDlg(kDifalNaoConfigurado, MsgDlgType::Information, {ModalResult::Ok});
}

// Tells whether the tab is offered, not whether it is the page in front. A null page, as findChild
// gives for an unknown name, counts as not visible, and so does a widget that is not a page of
// PageControl1.
bool TF_Nota_Avulsa_Detalhe_Item::PaginaVisivel(QWidget* pagina) const {
  return pagina && PageControl1->isTabVisible(PageControl1->indexOf(pagina));
}

avulsa::PaginaImpostos TF_Nota_Avulsa_Detalhe_Item::PaginasDeImpostos() const {
  // The goods page is asked first and settles the answer. The IVA tab matters only when that page
  // is hidden, and the complement is what remains.
  if (PaginaVisivel(PageControl1->findChild<QWidget*>("tsICMS")))
    return avulsa::PaginaImpostos::Unica;
  return pcImpostosComplemento->isTabVisible(pcImpostosComplemento->indexOf(tsIVA))
             ? avulsa::PaginaImpostos::Iva
             : avulsa::PaginaImpostos::Complemento;
}

// Finds the edit of a refused column on the tax pages in use, so that the user is sent to a field
// that can be reached. Deferral, rubro and COFINS have a single edit for all pages. The caller
// must be ready for the null returned for a value outside the cases.
QWidget* TF_Nota_Avulsa_Detalhe_Item::EditDoCampo(avulsa::CampoRecusado campo) const {
  const bool unica = PaginasDeImpostos() == avulsa::PaginaImpostos::Unica;
  switch (campo) {
    case avulsa::CampoRecusado::Diferido:
      return DBEdit4icmsdiferido;
    case avulsa::CampoRecusado::SituacaoIcms:
      return unica ? static_cast<QWidget*>(edtCst) : DBEdit47;
    case avulsa::CampoRecusado::Rubro:
      return edtRubro;
    case avulsa::CampoRecusado::SituacaoIpi:
      return unica ? DBEdit18 : DBEdit48;
    case avulsa::CampoRecusado::SituacaoPis:
      return unica ? DBEdit43 : DBEdit29;
    case avulsa::CampoRecusado::SituacaoCofins:
      return DBEdit40;
  }
  return nullptr;
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraAbaDifal() {
  const std::string cfop = Texto(*MainTable, "CODIGO_NATUREZA_OPERACAO");
  // The first digit of the CFOP decides: "6108" shows the DIFAL tab, "5102" hides it, and so does
  // an empty code.
  const bool interestadual = !cfop.empty() && (cfop[0] == '6' || cfop[0] == '7');
  // The DIFAL tab of the tax pages in use: the goods pages, else the complement page.
  ui::PageControl* paginas = nullptr;
  QWidget* difal = nullptr;
  if (PaginaVisivel(PageControl1->findChild<QWidget*>("tsICMS"))) {
    paginas = PageControl1;
    difal = TabDIFAL;
  } else if (PaginaVisivel(TabSheetComplemento)) {
    paginas = pcImpostosComplemento;
    difal = TabSheetDifal;
  }
  if (!paginas) return;
  paginas->setTabEnabled(paginas->indexOf(difal), interestadual);
  paginas->setTabVisible(paginas->indexOf(difal), interestadual);
}

// Validates the CFOP against the states of the company and the invoice on each exit, but applies
// the method B rule only when the code has changed. A refused code aborts before old_cfop is
// updated, so it is not remembered as the accepted one.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit15Exit() {
  data::DataSet& q = *MainTable;
  if (Editando(q) && !q.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull()) {
    const NaturezaVerificada n =
        VerificaNatureza(conn_, q.FieldByName("CODIGO_NATUREZA_OPERACAO").Value(),
                         nota_.Lista().UfEmpresaLista(), nota_.UfNota());
    if (!n.Mensagem.empty()) {
      // The tab is set before the message as well, because Abort skips the call further down and
      // the tab would still follow the former CFOP.
      ConfiguraAbaDifal();
      ui::MessageDlg(n.Mensagem, MsgDlgType::Error, {ModalResult::Ok});
      if (edtCfop->isVisible()) edtCfop->setFocus();
      Abort();
    }
    q.FieldByName("DESCRICAO_NATUREZA_OPERACAO").SetAsString(n.NomeMaiusculo);
    ConfiguraAbaDifal();
  }
  const std::string cfop = Texto(q, "CODIGO_NATUREZA_OPERACAO");
  if (cfop == old_cfop) return;
  // Stored before the call, since parametros_pis_cofins_metodo_b puts "0" back when it refuses and
  // that has to be the last word.
  old_cfop = cfop;
  parametros_pis_cofins_metodo_b();
}

// Common entry to the totals for handlers that did not edit a price. When items are entered by
// their total, the unit price is the figure to derive; otherwise the total is. Complementary
// invoices keep their figures as typed.
void TF_Nota_Avulsa_Detalhe_Item::Recalcula() {
  if (v_nota_complementar != 0 || !Editando(*MainTable)) return;
  if (v_lancar_item_valor_total == 1)
    Valor_Unitario();
  else
    Valor_Total();
}

namespace {

// What the engine reads of the invoice, the item form and the company.
ContextoItemAvulsa ContextoItem(db::Connection& conn, data::DataSet& notaRow,
                                const TF_Nota_Avulsa_Detalhe_Item& item, data::DataSet& linha,
                                double oldQuantidade, double oldPeso, double oldUnitario) {
  ContextoItemAvulsa ctx;
  ctx.EmpresaAgri = EmpresaAgri(conn, notaRow);
  ctx.TotalProdutosNota = Numero(notaRow, "TOTAL_PRODUTOS");
  ctx.DespesasAcessoriasNota = Numero(notaRow, "DESPESAS_ACESSORIAS");
  const Variant pdv = notaRow.FieldByName("NOTA_PDV").Value();
  // The number becomes text without decimals, 12.0 giving "12", and a null becomes an empty text.
  ctx.NotaPdv = pdv.IsNullOrEmpty() ? std::string() : FormatFloat("0", pdv.AsFloat());
  ctx.NotaComplementar = item.v_nota_complementar == 1;
  ctx.NotaServicoEletronica = item.nota_servico_eletronica == 1;
  const Destinatario destinatario = LeDestinatario(conn, notaRow);
  ctx.ConsumidorFinalContribuinte = destinatario.Indicador == 1 && destinatario.ConsumidorFinal;
  ctx.CampoDesconto = item.campoDesconto;
  ctx.SomaIpiBaseCalculoIcms = item.V_SomaIpiBaseCalculoIcms == 1;
  ctx.TransferenciaIcms = item.NFE_transferencia_icms == 1;
  // One set replaces the other whole; they are not combined. If the company deducts ICMS from the
  // PIS base but a group with an exception has 0 there, nothing is deducted.
  const TF_Nota_Avulsa_Detalhe_Item::DeducoesPisCofins& deduz =
      item.v_grupo_icms_possui_excecao_base_pis_cofins == 1 ? item.v_grupo_icms_deduz
                                                            : item.v_empresa_deduz;
  ctx.DeduzIcmsPis = deduz.IcmsPis == 1;
  ctx.DeduzFecpPis = deduz.FecpPis == 1;
  ctx.DeduzIcmsCofins = deduz.IcmsCofins == 1;
  ctx.DeduzFecpCofins = deduz.FecpCofins == 1;
  // Any of the three figures differing from the one the form remembers is enough: a quantity going
  // from 10 to 12, or a new unit price alone. Valor_Unitario uses this to decide whether an
  // existing DIFAL needs recalculating.
  ctx.QuantidadeAlterada = Numero(linha, "QUANTIDADE") != oldQuantidade ||
                           Numero(linha, "PESO") != oldPeso ||
                           Numero(linha, "VALOR_UNITARIO") != oldUnitario;
  const double pais = Numero(LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA"));
  // Both the country and the invoice's currency must match for rounding to whole units; IvaVisivel
  // depends on the country alone.
  const bool moedaNacional = pais == 5860 && notaRow.FieldByName("CODIGO_INDICE").Value() ==
                                                 LeConfiguracao(conn, "MOEDA_NACIONAL");
  ctx.IvaVisivel = pais == 5860;
  // The places are part of the text: a bound count has no type the server can resolve.
  ctx.ArredondaMoeda = [&conn, moedaNacional](double valor) {
    // The database does the rounding: 1234.56 becomes 1235 in the national currency and stays
    // 1234.56 otherwise. The function holds the connection by reference, so the context must not
    // outlive it.
    return Numero(conn.SelectValue(moedaNacional
                                       ? "SELECT ROUND(:VALOR, 0) VALOR_ARREDONDADO FROM DUAL"
                                       : "SELECT ROUND(:VALOR, 2) VALOR_ARREDONDADO FROM DUAL",
                                   {Variant(valor)}));
  };
  return ctx;
}

}  // namespace

// Derives the price that was not typed: the unit price after a typed total, the total after a
// typed unit price. ISS and relief follow because they read the row that the totals have just
// written.
void TF_Nota_Avulsa_Detalhe_Item::ValorEditado(bool total) {
  data::DataSet& q = *MainTable;
  if (Editando(q)) {
    if (total)
      Valor_Unitario();
    else
      Valor_Total();
    CalculaISS();
    CalculaValorDesoneracao();
  }
  // Without quantity nor weight either value can be typed.
  if (Numero(q, "QUANTIDADE") == 0 && Numero(q, "PESO") == 0)
    (total ? edtUnitario : edtTotal)->setEnabled(true);
}

// An empty or negative discount is left alone. campoDesconto records which of the two fields was
// typed, and ContextoItem passes it to the engine.
void TF_Nota_Avulsa_Detalhe_Item::DescontoEditado(bool percentual) {
  data::DataSet& q = *MainTable;
  const char* campo = percentual ? "DESCONTO_PERCENTUAL" : "DESCONTO_VALOR";
  if (q.FieldByName(campo).IsNull() || Numero(q, campo) < 0) return;
  campoDesconto = percentual ? "PERC" : "VALOR";
  if (!Editando(q)) return;
  // A 0 in one field clears the other too. Otherwise a discount typed as 0 percent could still
  // stand beside an earlier 15.00 in DESCONTO_VALOR.
  if (Numero(q, campo) == 0)
    q.FieldByName(percentual ? "DESCONTO_VALOR" : "DESCONTO_PERCENTUAL").SetAsFloat(0);
  Recalcula();
  CalculaValorDesoneracao();
}

void TF_Nota_Avulsa_Detalhe_Item::Valor_Total() {
  data::DataSet& q = *MainTable;
  ItemNotaAvulsa item = LeItem(q);
  // These two figures live in the form between calls: they go into the engine with the item and
  // are taken back below, so the next calculation starts from them.
  EstadoItemAvulsa estado{valorTotalProdutosNota, v_base_cheia};
  avulsa::Valor_Total(item,
                      ContextoItem(conn_, nota_.Lista().Q_Nota_Saida, *this, q, old_quantidade,
                                   old_peso, old_unitario),
                      estado);
  valorTotalProdutosNota = estado.ValorTotalProdutosNota;
  v_base_cheia = estado.BaseCheia;
  GravaItem(q, item);
  RecalculaMonofasico();
}

void TF_Nota_Avulsa_Detalhe_Item::Valor_Unitario() {
  data::DataSet& q = *MainTable;
  ItemNotaAvulsa item = LeItem(q);
  EstadoItemAvulsa estado{valorTotalProdutosNota, v_base_cheia};
  const ContextoItemAvulsa ctx = ContextoItem(conn_, nota_.Lista().Q_Nota_Saida, *this, q,
                                              old_quantidade, old_peso, old_unitario);
  // Taken before the engine runs, as the test is about the destination base the item already had.
  // A changed quantity refreshes a DIFAL that exists but does not start one on an item without it.
  const bool difal =
      item.BASE_CALCULO_ICMS_UF_DESTINO > 0 && ctx.QuantidadeAlterada && !ctx.TransferenciaIcms;
  avulsa::Valor_Unitario(item, ctx, estado);
  valorTotalProdutosNota = estado.ValorTotalProdutosNota;
  GravaItem(q, item);
  RecalculaMonofasico();
  // Runs after GravaItem because CalculaDifalConsumidorFinal reads the item from the row again;
  // called earlier, it would work on the figures from before this change.
  if (difal && item.ALIQ_ICMS_INTERNA_UF_DESTINO > 0 && item.VALOR_ICMS_INTER_UF_DESTINO > 0)
    CalculaDifalConsumidorFinal();
}

}  // namespace kapro::avulsa
